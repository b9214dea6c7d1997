#include "DesignSession.h"

#include "DesignCalculation.h"
#include "InputCaptions.h"

DesignSession::DesignSession(QObject* parent) : QObject(parent) {}

void DesignSession::SetInputTexts(const tarvex::DesignInputTexts& texts)
{
    if (texts == inputTexts_)
        return;
    inputTexts_ = texts;
    emit inputsChanged();
}

void DesignSession::SetUnits(tarvex::UnitSystem units, std::string_view decimalSeparator)
{
    if (units == units_)
        return;
    const tarvex::UnitSystem from = units_;
    units_ = units;
    shownResults_ = tarvex::ResultsInUnits(results_, units_);
    tarvex::DesignInputTexts converted = tarvex::ConvertInputTexts(inputTexts_, from, units_, decimalSeparator);
    // Back in the units a number was typed in, it reads as typed, as long as its converted text
    // was left alone: a conversion there and back would only come near it.
    if (typedBefore_ && typedBefore_->Units == units_) {
        for (std::string tarvex::DesignInputTexts::*text :
             {&tarvex::DesignInputTexts::MaxTipSpeed, &tarvex::DesignInputTexts::CruiseAirspeed,
              &tarvex::DesignInputTexts::CruiseAltitude, &tarvex::DesignInputTexts::CruisePower}) {
            if (inputTexts_.*text == typedBefore_->Converted.*text)
                converted.*text = typedBefore_->Typed.*text;
        }
    }
    typedBefore_ = TypedTexts{from, inputTexts_, converted};
    SetInputTexts(converted);
    emit unitsChanged();
}

void DesignSession::LoadInputTexts(const tarvex::DesignInputTexts& texts, tarvex::UnitSystem units)
{
    const bool newUnits = units != units_;
    units_ = units;
    typedBefore_.reset();
    shownResults_ = tarvex::ResultsInUnits(results_, units_);
    SetInputTexts(texts);
    if (newUnits)
        emit unitsChanged();
}

void DesignSession::ClearResults()
{
    if (!hasResults_)
        return;
    hasResults_ = false;
    emit resultsCleared();
}

std::optional<tarvex::RangeFailure> DesignSession::Calculate(std::string_view decimalSeparator)
{
    try {
        tarvex::ReadDesignInputs(inputTexts_, inputs_, decimalSeparator);
    } catch (...) {
        ClearResults();
        throw;
    }
    // The calculation and the range checks take US units; an SI message still names SI bounds.
    inputs_ = tarvex::InputsToUS(inputs_, units_);
    if (auto failure =
            tarvex::ValidateInputs(inputs_, tarvex::RatioEnabled(inputTexts_.Planform), decimalSeparator, units_)) {
        ClearResults();
        return failure;
    }

    // A failed calculation leaves one unfinished pass in its arrays; results_ keeps the last
    // success, which no window shows once the results are cleared.
    tarvex::DesignResults results;
    outcome_ = tarvex::ComputeDesign(inputs_, results);
    if (*outcome_ != tarvex::DesignOutcome::Success) {
        ClearResults();
        emit calculationFailed(*outcome_);
        return std::nullopt;
    }
    results_ = results;
    shownResults_ = tarvex::ResultsInUnits(results_, units_);
    hasResults_ = true;
    emit resultsChanged();
    return std::nullopt;
}

void DesignSession::SetResults(const tarvex::DesignInputs& inputs, const tarvex::DesignResults& results)
{
    inputs_ = inputs;
    results_ = results;
    shownResults_ = tarvex::ResultsInUnits(results_, units_);
    hasResults_ = true;
    emit resultsChanged();
}

const nlohmann::ordered_json& DesignSession::DesignSettings(const std::string& window) const
{
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const auto found = designSettings_.find(window);
    return found == designSettings_.end() ? none : found->second;
}

void DesignSession::SetDesignSettings(const std::string& window, const nlohmann::ordered_json& settings)
{
    if (DesignSettings(window) == settings)
        return;
    designSettings_[window] = settings;
    emit designSettingsChanged(QString::fromStdString(window));
}

void DesignSession::LoadDesignSettings(std::map<std::string, nlohmann::ordered_json> settings)
{
    designSettings_ = std::move(settings);
    emit designSettingsLoaded();
}
