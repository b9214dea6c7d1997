#pragma once

#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "InputValidation.h"
#include "Units.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include <optional>
#include <string_view>

/// Names of the windows' settings that a design file keeps (its "performance" and "buildSheet").
inline const std::string PerformanceSettingsKey = "performance";
inline const std::string BuildSheetSettingsKey = "buildSheet";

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

    /// The units the input texts are typed in and the results are shown in.
    tarvex::UnitSystem Units() const { return units_; }
    /// Switches the units: the number texts are converted (as ConvertInputTexts does); switching
    /// back gives each text as it was typed, unless its converted text was changed meanwhile.
    /// Then inputsChanged() if they changed, and unitsChanged(). The results stay; ShownResults()
    /// follows.
    void SetUnits(tarvex::UnitSystem units, std::string_view decimalSeparator);
    /// Takes the texts and units of a loaded design as they are, without converting; emits
    /// inputsChanged() and unitsChanged() as far as either changed.
    void LoadInputTexts(const tarvex::DesignInputTexts& texts, tarvex::UnitSystem units);

    /// Inputs of the last calculation, as far as they were read; in US units once they have
    /// passed the range checks.
    const tarvex::DesignInputs& Inputs() const { return inputs_; }
    /// Results of the last successful calculation (all zero before any). Their address never
    /// changes, so a graph may keep references into the arrays.
    const tarvex::DesignResults& Results() const { return results_; }
    /// Results() in Units(), for every window that shows them: Results() itself in US units.
    /// Its address changes only with the units.
    const tarvex::DesignResults& ShownResults() const
    {
        return units_ == tarvex::UnitSystem::US ? results_ : shownResults_;
    }
    /// How the last calculation ended; none before the first.
    std::optional<tarvex::DesignOutcome> Outcome() const { return outcome_; }
    /// True while the results are those of the current design: from a successful calculation
    /// until the design is replaced (New, Open) or a calculation fails. Results() keeps the last
    /// success all the same, so a graph's references stay valid.
    bool HasResults() const { return hasResults_; }
    /// The results belong to no design the user has now: HasResults() turns false and
    /// resultsCleared() tells every window to show nothing, so none shows or exports them.
    void ClearResults();

    /// Calculates the design of InputTexts(). A text that is not a number throws ConvertError
    /// (Inputs() then holds the fields read before it); an input out of range is returned and
    /// nothing is calculated. Otherwise the design is computed: Outcome() tells how it ended,
    /// and on success the results are replaced and resultsChanged() emitted. Any failure clears
    /// the results (ClearResults): the inputs shown are no longer those of the last design.
    std::optional<tarvex::RangeFailure> Calculate(std::string_view decimalSeparator);

    /// Takes results made elsewhere (a loaded design, a test's own curves) as the newest, with
    /// the inputs they belong to; emits resultsChanged().
    void SetResults(const tarvex::DesignInputs& inputs, const tarvex::DesignResults& results);

    /// Asks whoever runs calculations for the user (the main window) to calculate now, with its
    /// messages: what a window that has just loaded input texts calls.
    void RequestCalculation() { emit calculationRequested(); }

    /// The settings of a window that belong to the design and are kept in its file
    /// ("performance", "buildSheet"): one JSON object each, an empty object when the design has
    /// none. A window keeps the keys it does not know, so a newer file loses nothing here.
    const nlohmann::ordered_json& DesignSettings(const std::string& window) const;
    /// A window's settings as the user changed them; emits designSettingsChanged() when they
    /// differ from the ones held (the design then has unsaved changes).
    void SetDesignSettings(const std::string& window, const nlohmann::ordered_json& settings);
    /// The settings of every window from a loaded (or new) design, replacing all held ones;
    /// emits designSettingsLoaded() so each window shows them.
    void LoadDesignSettings(std::map<std::string, nlohmann::ordered_json> settings);

signals:
    /// The input texts changed; the results no longer need belong to them.
    void inputsChanged();
    /// New results: after every successful calculation and every SetResults.
    void resultsChanged();
    /// A calculation ended without a design; the results were cleared first.
    void calculationFailed(tarvex::DesignOutcome outcome);
    /// The results belong to no current design any more (see ClearResults).
    void resultsCleared();
    void calculationRequested();
    /// Units() changed; everything shown in units is to be shown again.
    void unitsChanged();
    /// A window changed its settings that belong to the design.
    void designSettingsChanged(const QString& window);
    /// A design was opened or started anew: every window takes its settings from
    /// DesignSettings() again (its defaults where they are empty).
    void designSettingsLoaded();

private:
    tarvex::DesignInputTexts inputTexts_;
    tarvex::DesignInputs inputs_;
    tarvex::DesignResults results_;
    tarvex::DesignResults shownResults_;
    tarvex::UnitSystem units_ = tarvex::UnitSystem::US;
    std::optional<tarvex::DesignOutcome> outcome_;
    bool hasResults_ = false;
    std::map<std::string, nlohmann::ordered_json> designSettings_;
    /// The texts before the last switch of units, in the units they were typed in, and what
    /// the switch made of them.
    struct TypedTexts {
        tarvex::UnitSystem Units;
        tarvex::DesignInputTexts Typed;
        tarvex::DesignInputTexts Converted;
    };
    std::optional<TypedTexts> typedBefore_;
};
