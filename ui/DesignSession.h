#pragma once

#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "InputValidation.h"

#include <QObject>

#include <optional>
#include <string_view>

/// The program's one design: the input texts, the inputs of the last calculation, the results
/// of the last successful one and how the last one ended. Windows read it and follow its
/// signals; none reaches into another window for the design. The program makes one, before its
/// windows, and hands it to each by reference, so it outlives them all.
class DesignSession : public QObject {
    Q_OBJECT
public:
    explicit DesignSession(QObject* parent = nullptr);

    /// The design inputs as the user last entered them (or as they were loaded).
    const tarvex::DesignInputTexts& InputTexts() const { return inputTexts_; }
    /// Replaces the input texts; emits inputsChanged() when they differ from the ones held. The
    /// results stay until the next calculation: the main window decides what they are worth.
    void SetInputTexts(const tarvex::DesignInputTexts& texts);

    /// Inputs of the last calculation, as far as they were read.
    const tarvex::DesignInputs& Inputs() const { return inputs_; }
    /// Results of the last successful calculation (all zero before any). Their address never
    /// changes, so a graph may keep references into the arrays.
    const tarvex::DesignResults& Results() const { return results_; }
    /// How the last calculation ended; none before the first.
    std::optional<tarvex::DesignOutcome> Outcome() const { return outcome_; }
    /// True once any calculation has succeeded.
    bool HasResults() const { return hasResults_; }

    /// Calculates the design of InputTexts(). A text that is not a number throws ConvertError
    /// (Inputs() then holds the fields read before it); an input out of range is returned and
    /// nothing is calculated. Otherwise the design is computed: Outcome() tells how it ended,
    /// and on success the results are replaced and resultsChanged() emitted. A failed design
    /// keeps the last successful results.
    std::optional<tarvex::RangeFailure> Calculate(std::string_view decimalSeparator);

    /// Takes results made elsewhere (a loaded design, a test's own curves) as the newest, with
    /// the inputs they belong to; emits resultsChanged().
    void SetResults(const tarvex::DesignInputs& inputs, const tarvex::DesignResults& results);

    /// Asks whoever runs calculations for the user (the main window) to calculate now, with its
    /// messages: what a window that has just loaded input texts calls.
    void RequestCalculation() { emit calculationRequested(); }

signals:
    /// The input texts changed; the results no longer need belong to them.
    void inputsChanged();
    /// New results: after every successful calculation and every SetResults.
    void resultsChanged();
    /// A calculation ended without a design; the last results stay.
    void calculationFailed(tarvex::DesignOutcome outcome);
    void calculationRequested();

private:
    tarvex::DesignInputTexts inputTexts_;
    tarvex::DesignInputs inputs_;
    tarvex::DesignResults results_;
    std::optional<tarvex::DesignOutcome> outcome_;
    bool hasResults_ = false;
};
