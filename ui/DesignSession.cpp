#include "DesignSession.h"

#include "DesignCalculation.h"

DesignSession::DesignSession(QObject* parent) : QObject(parent) {}

void DesignSession::SetInputTexts(const tarvex::DesignInputTexts& texts)
{
    if (texts == inputTexts_)
        return;
    inputTexts_ = texts;
    emit inputsChanged();
}

std::optional<tarvex::RangeFailure> DesignSession::Calculate(std::string_view decimalSeparator)
{
    tarvex::ReadDesignInputs(inputTexts_, inputs_, decimalSeparator);
    if (auto failure = tarvex::ValidateInputs(inputs_, tarvex::RatioEnabled(inputTexts_.Planform), decimalSeparator))
        return failure;

    // A failed calculation leaves one unfinished pass in its arrays; the graphs and tables keep
    // showing the last design instead.
    tarvex::DesignResults results;
    outcome_ = tarvex::ComputeDesign(inputs_, results);
    if (*outcome_ != tarvex::DesignOutcome::Success) {
        emit calculationFailed(*outcome_);
        return std::nullopt;
    }
    results_ = results;
    hasResults_ = true;
    emit resultsChanged();
    return std::nullopt;
}

void DesignSession::SetResults(const tarvex::DesignInputs& inputs, const tarvex::DesignResults& results)
{
    inputs_ = inputs;
    results_ = results;
    hasResults_ = true;
    emit resultsChanged();
}
