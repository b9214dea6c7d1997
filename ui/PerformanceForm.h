#pragma once

#include "BladeAnalysis.h"
#include "Engine.h"
#include "StudySettings.h"
#include "PerformanceStudy.h"
#include "SettingsFile.h"
#include "Units.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DesignSession;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QVBoxLayout;
class TNoisePanel;

using RepitchAim = tarvex::analysis::RepitchAim;

/// The performance window over the off-design study (analysis/PerformanceStudy) that
/// tarvex-analyze shows too: what the designed fixed-pitch propeller does from brake release to
/// top speed at full throttle (thrust, RPM, shaft power and efficiency against airspeed), and
/// its thrust and power coefficients and efficiency against advance ratio, with the design and
/// static points marked, a read-out under the pointer, the key numbers, the engine model, rated
/// RPM, gear ratio, CLmax and a re-pitch target to change, and exports. It follows every new
/// design of the session and its units, and keeps its settings in the design (the session's
/// "performance" settings, so they are saved and opened with the design file). Created once,
/// hidden; closing it only hides it.
class TPerformanceForm : public QWidget {
    Q_OBJECT
public:
    TPerformanceForm(DesignSession& session, std::string settingsPath, QWidget* parent = nullptr);
    ~TPerformanceForm() override;

    /// Makes the study again from the session's results and the window's settings, and
    /// redraws; runs after every new design and every change of a setting.
    void Refresh();

    /// The study shown; empty before the session has a design.
    const tarvex::analysis::PerformanceStudy& Study() const { return study_; }
    const std::vector<tarvex::analysis::MatchedPoint>& Sweep() const { return study_.Points; }
    /// CT, CP and efficiency against advance ratio at the rated RPM; worked out when first
    /// asked for after a change (on showing its tab, at the latest).
    const std::vector<tarvex::analysis::PointResult>& AdvanceSweep() const;
    /// The numbers as the window shows them.
    QString NumbersText() const;
    /// The read-out for the airspeed nearest `shownSpeed` (in the units shown) on the airspeed
    /// tab, or for the advance ratio nearest `j` on the other.
    QString AirspeedReadout(double shownSpeed) const;
    QString AdvanceReadout(double j) const;

    /// The engine of the curves shown, as the analysis takes it.
    const tarvex::analysis::Engine& CurrentEngine() const { return study_.Motor; }
    /// The power table's file while the engine is the table engine; empty otherwise.
    QString EngineTablePath() const { return QString::fromStdString(settings_.EngineTableFile); }

    /// Combo items: constant torque, constant power, power table from a file (choosing it asks
    /// for the file).
    QComboBox* EngineBox() const { return engineBox_; }
    /// Asks for another power table file; the engine stays as it was when none is read.
    QPushButton* EngineTableButton() const { return tableButton_; }
    QDoubleSpinBox* GearRatioBox() const { return gearBox_; }
    QSpinBox* RatedRpmBox() const { return ratedRpmBox_; }
    QDoubleSpinBox* ClmaxBox() const { return clmaxBox_; }
    /// Combo items in the order of RepitchAim.
    QComboBox* RepitchBox() const { return repitchBox_; }
    QSpinBox* RepitchRpmBox() const { return repitchRpmBox_; }
    QTabWidget* Tabs() const { return tabs_; }
    TNoisePanel* Noise() const { return noise_; }
    QLabel* ReadoutLabel() const { return readout_; }
    /// Axis titles of the airspeed charts, in their order, and of the advance-ratio chart once
    /// its tab has been shown.
    QStringList AxisTitles() const;

    /// Exports; each writes its file whole or not at all and shows why it could not.
    bool ExportCsv(const QString& path);
    bool ExportJsbsim(const QString& path);
    bool ExportQprop(const QString& path);

    tarvex::WindowPlace ReadPlace() const { return readPlace_; }
    /// Place to keep for the next run: as read, while the window has never been shown.
    tarvex::WindowPlace SavedPlace() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    /// The engine's and the blade's settings, two rows of boxes.
    void BuildSettingRows(QVBoxLayout& layout);
    /// The charts against airspeed and advance ratio and the Noise tab.
    void BuildTabs(QVBoxLayout& layout);
    void BuildExportRow(QVBoxLayout& layout);
    /// Each settings box's change into the settings and the study.
    void ConnectSettings();
    /// The session's settings for this window into the controls, the defaults for what is
    /// missing or unusable there; no change of the design.
    void ShowDesignSettings();
    /// The controls into the session's settings (the design then has unsaved changes), and the
    /// curves worked out again.
    void ControlsChanged();
    void EngineChosen(int index);
    /// Asks for a power table file and reads it; false, with the engine as it was, when the
    /// user cancels or the file cannot be used (the user is told why).
    bool ChooseEngineTable();
    /// The rows of the power table of `settings`; nothing when the file cannot be used, and a
    /// message naming the file and the line, ending with `consequence`.
    std::optional<std::vector<std::pair<double, double>>> ReadTableFile(const tarvex::analysis::StudySettings& settings,
                                                                        const QString& consequence);
    tarvex::UnitSystem Units() const;
    void Draw();
    void DrawAdvance();
    void DrawNoise();
    /// Asks where to write, starting in the last export's folder with a name from the design's
    /// and `suffix`, writes, and says in the window which file was written.
    void AskAndExport(const QString& caption, const QString& filter, const QString& suffix,
                      bool (TPerformanceForm::*write)(const QString&));
    bool WriteFile(const QString& path, const std::string& data);

    DesignSession& session_;
    std::string settingsPath_;
    /// Set while the code itself sets the controls: no change of the user's.
    bool showingSettings_ = false;
    /// The settings shown (a rated RPM only when the user or the design file set it; the rated
    /// RPM then follows the design's cruise RPM), with the rows of the engine table they name.
    tarvex::analysis::StudySettings settings_;
    tarvex::WindowPlace readPlace_;
    bool everShown_ = false;
    bool ready_ = false;

    tarvex::analysis::PerformanceStudy study_;
    mutable std::vector<tarvex::analysis::PointResult> advance_;
    mutable bool advanceStale_ = false;
    bool advanceDrawn_ = false;

    QComboBox* engineBox_ = nullptr;
    QPushButton* tableButton_ = nullptr;
    QDoubleSpinBox* gearBox_ = nullptr;
    QSpinBox* ratedRpmBox_ = nullptr;
    QDoubleSpinBox* clmaxBox_ = nullptr;
    QComboBox* repitchBox_ = nullptr;
    QSpinBox* repitchRpmBox_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* numbersLabel_ = nullptr;
    QLabel* readout_ = nullptr;
    /// Which file the last export wrote.
    QLabel* status_ = nullptr;
    /// Export CSV, JSBSim and QPROP: enabled while there is a study to export.
    std::array<QPushButton*, 3> exportButtons_{};
    std::vector<QChartView*> airspeedViews_;
    QChartView* advanceView_ = nullptr;
    /// The Noise tab: the tones of the design point and the overflight, worked out when shown.
    TNoisePanel* noise_ = nullptr;
    bool noiseStale_ = true;
};
