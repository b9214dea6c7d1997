#pragma once

#include "BladeAnalysis.h"
#include "Engine.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class DesignSession;
class QCheckBox;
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

/// What the window shows besides its curves, worked out from one sweep.
struct PerformanceNumbers {
    double StaticThrust = 0;  ///< lb
    double StaticRpm = 0;
    double TopSpeed = 0;  ///< mph
    double TopTipMach = 0;
    double OverSpeed = 0;  ///< engine RPM beyond the rated RPM; 0 if none
    double DeltaBetaDegrees = 0;
    bool RepitchFound = true;
};

/// The performance window: what the designed fixed-pitch propeller does from brake release to
/// top speed at full throttle (thrust, RPM, shaft power and efficiency against airspeed), and
/// its thrust and power coefficients and efficiency against advance ratio, with the design and
/// static points marked, a read-out under the pointer, the key numbers, the engine model, rated
/// RPM, CLmax and a re-pitch target to change, and exports. It follows every new design of the
/// session. Created once, hidden; closing it only hides it.
class TPerformanceForm : public QWidget {
    Q_OBJECT
public:
    TPerformanceForm(DesignSession& session, std::string settingsPath, QWidget* parent = nullptr);
    ~TPerformanceForm() override;

    /// Works the sweeps out again from the session's results and the window's settings, and
    /// redraws; runs after every new design and every change of a setting.
    void Refresh();

    const std::vector<tarvex::analysis::MatchedPoint>& Sweep() const { return sweep_; }
    const std::vector<tarvex::analysis::PointResult>& AdvanceSweep() const { return advance_; }
    const PerformanceNumbers& Numbers() const { return numbers_; }
    /// The numbers as the window shows them.
    QString NumbersText() const;
    /// The read-out for the airspeed nearest `mph` on the airspeed tab, or for the advance
    /// ratio nearest `j` on the other.
    QString AirspeedReadout(double mph) const;
    QString AdvanceReadout(double j) const;

    QComboBox* EngineBox() const { return engineBox_; }
    QSpinBox* RatedRpmBox() const { return ratedRpmBox_; }
    QDoubleSpinBox* ClmaxBox() const { return clmaxBox_; }
    QCheckBox* RepitchCheck() const { return repitchCheck_; }
    QSpinBox* RepitchRpmBox() const { return repitchRpmBox_; }
    QTabWidget* Tabs() const { return tabs_; }
    QLabel* ReadoutLabel() const { return readout_; }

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
    void Compute();
    void Draw();
    void AskAndExport(const QString& caption, const QString& filter, bool (TPerformanceForm::*write)(const QString&));
    bool WriteFile(const QString& path, const std::string& data);

    DesignSession& session_;
    std::string settingsPath_;
    PerformanceWindowPlace readPlace_;
    bool everShown_ = false;
    bool ready_ = false;

    tarvex::analysis::Blade blade_;
    tarvex::analysis::Air air_;
    tarvex::analysis::Engine engine_;
    double designSpeed_ = 0;  ///< m/s
    double deltaBeta_ = 0;
    std::vector<tarvex::analysis::MatchedPoint> sweep_;
    std::vector<tarvex::analysis::PointResult> advance_;
    tarvex::analysis::PointResult designPoint_;
    PerformanceNumbers numbers_;

    QComboBox* engineBox_ = nullptr;
    QSpinBox* ratedRpmBox_ = nullptr;
    QDoubleSpinBox* clmaxBox_ = nullptr;
    QCheckBox* repitchCheck_ = nullptr;
    QSpinBox* repitchRpmBox_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* numbersLabel_ = nullptr;
    QLabel* readout_ = nullptr;
    std::vector<QChartView*> airspeedViews_;
    QChartView* advanceView_ = nullptr;
};
