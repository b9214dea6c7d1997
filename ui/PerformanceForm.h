#pragma once

#include "BladeAnalysis.h"
#include "Engine.h"
#include "Units.h"

#include <QString>
#include <QStringList>
#include <QWidget>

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

/// Place of the performance window at start-up, screen pixels: outer top-left corner and size.
struct PerformanceWindowPlace {
    int Top = 70;
    int Left = 70;
    int Height = 620;
    int Width = 760;
};

/// What the window shows besides its curves, worked out from one sweep; in the analysis' SI
/// units, converted only where they are shown.
struct PerformanceNumbers {
    double StaticThrust = 0;  ///< N
    double StaticRpm = 0;     ///< propeller RPM
    double TopSpeed = 0;      ///< m/s
    double TopTipMach = 0;
    double OverSpeed = 0;  ///< engine RPM beyond the rated RPM; 0 if none
    double DeltaBetaDegrees = 0;
    bool RepitchFound = true;
};

/// Which full-throttle RPM a re-pitch aims at, if any.
enum class RepitchAim {
    None,
    StaticRpm,  ///< engine RPM at brake release
    CruiseRpm,  ///< engine RPM at the design's cruise airspeed
};

/// The performance window: what the designed fixed-pitch propeller does from brake release to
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

    /// Works the sweeps out again from the session's results and the window's settings, and
    /// redraws; runs after every new design and every change of a setting.
    void Refresh();

    const std::vector<tarvex::analysis::MatchedPoint>& Sweep() const { return sweep_; }
    /// CT, CP and efficiency against advance ratio at the rated RPM; worked out when first
    /// asked for after a change (on showing its tab, at the latest).
    const std::vector<tarvex::analysis::PointResult>& AdvanceSweep() const;
    const PerformanceNumbers& Numbers() const { return numbers_; }
    /// The numbers as the window shows them.
    QString NumbersText() const;
    /// The read-out for the airspeed nearest `shownSpeed` (in the units shown) on the airspeed
    /// tab, or for the advance ratio nearest `j` on the other.
    QString AirspeedReadout(double shownSpeed) const;
    QString AdvanceReadout(double j) const;

    /// The engine of the curves shown, as the analysis takes it.
    const tarvex::analysis::Engine& CurrentEngine() const { return engine_; }
    /// The power table's file while the engine is the table engine; empty otherwise.
    const QString& EngineTablePath() const { return tablePath_; }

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
    QLabel* ReadoutLabel() const { return readout_; }
    /// Axis titles of the airspeed charts, in their order, and of the advance-ratio chart once
    /// its tab has been shown.
    QStringList AxisTitles() const;

    /// Exports; each writes its file whole or not at all and shows why it could not.
    bool ExportCsv(const QString& path);
    bool ExportJsbsim(const QString& path);
    bool ExportQprop(const QString& path);

    PerformanceWindowPlace ReadPlace() const { return readPlace_; }
    /// Place to keep for the next run: as read, while the window has never been shown.
    PerformanceWindowPlace SavedPlace() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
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
    /// The rows of a power table file, power in W, `wattsPerUnit` watts to its unit of power;
    /// nothing when the file cannot be used, and a message naming the file and the line, ending
    /// with `consequence`.
    std::optional<std::vector<std::pair<double, double>>> ReadTableFile(const QString& path, double wattsPerUnit,
                                                                        const QString& consequence);
    tarvex::UnitSystem Units() const;
    /// A value of the analysis (coherent SI) as shown: number and unit symbol.
    QString Shown(tarvex::Quantity quantity, double siValue) const;
    QString Symbol(tarvex::Quantity quantity) const;
    void Compute();
    void Draw();
    void DrawAdvance();
    void AskAndExport(const QString& caption, const QString& filter, bool (TPerformanceForm::*write)(const QString&));
    bool WriteFile(const QString& path, const std::string& data);

    DesignSession& session_;
    std::string settingsPath_;
    /// Set while the code itself sets the controls: no change of the user's.
    bool showingSettings_ = false;
    /// The rated RPM was set by the user or the design file; otherwise it follows the design's
    /// cruise RPM.
    bool ratedRpmSet_ = false;
    int engineIndex_ = 0;  ///< the engine in use, its item in engineBox_
    QString tablePath_;
    std::string tablePowerUnit_;  ///< "hp" or "W"
    std::vector<std::pair<double, double>> tableRows_;
    PerformanceWindowPlace readPlace_;
    bool everShown_ = false;
    bool ready_ = false;

    tarvex::analysis::Blade blade_;
    tarvex::analysis::Air air_;
    tarvex::analysis::Engine engine_;
    double designSpeed_ = 0;  ///< m/s
    double deltaBeta_ = 0;
    std::vector<tarvex::analysis::MatchedPoint> sweep_;
    mutable std::vector<tarvex::analysis::PointResult> advance_;
    mutable bool advanceStale_ = false;
    bool advanceDrawn_ = false;
    tarvex::analysis::PointResult designPoint_;
    PerformanceNumbers numbers_;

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
    std::vector<QChartView*> airspeedViews_;
    QChartView* advanceView_ = nullptr;
};
