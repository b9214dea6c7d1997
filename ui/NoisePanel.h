#pragma once

#include "NoiseStudy.h"
#include "Units.h"

#include <QWidget>

class QBarSet;
class QChartView;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QCheckBox;

/// The Noise tab of the Performance window: where the observer stands and how high and fast the
/// overflight is, typed in the design's units, and the tones of the chosen point as a bar chart
/// of the harmonics with their overall and A-weighted levels and the overflight's level. It
/// holds no calculation: the window reads Settings(), runs the noise study and hands the
/// result to ShowResult().
class TNoisePanel : public QWidget {
    Q_OBJECT
public:
    explicit TNoisePanel(QWidget* parent = nullptr);

    /// The typed settings in SI units; an overflight airspeed of 0 means the window's own.
    tarvex::acoustics::NoiseSettings Settings() const;
    /// Shows `settings` (SI) in `units`, without emitting settingsChanged().
    void SetSettings(const tarvex::acoustics::NoiseSettings& settings, tarvex::UnitSystem units);
    /// Converts what is typed to `units`, keeping the settings themselves.
    void SetUnits(tarvex::UnitSystem units);
    tarvex::UnitSystem Units() const { return units_; }

    /// Shows the noise of the chosen point and its overflight.
    void ShowResult(const tarvex::acoustics::NoiseStudyResult& result);
    /// Clears the chart and the levels, saying why in the summary (`reason`).
    void ShowNothing(const QString& reason);

    // What the tests read.
    QString SummaryText() const;
    QString OverflightText() const;
    QChartView* Chart() const { return chart_; }
    QDoubleSpinBox* DistanceBox() const { return distance_; }
    QDoubleSpinBox* AngleBox() const { return angle_; }
    QDoubleSpinBox* HeightBox() const { return height_; }
    QDoubleSpinBox* OverflightSpeedBox() const { return overflightSpeed_; }
    QSpinBox* HarmonicsBox() const { return harmonics_; }

signals:
    /// The user changed a setting.
    void settingsChanged();

private:
    void ShowUnits();

    tarvex::UnitSystem units_ = tarvex::UnitSystem::US;
    QDoubleSpinBox* distance_ = nullptr;
    QDoubleSpinBox* angle_ = nullptr;
    QCheckBox* overflight_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QDoubleSpinBox* overflightSpeed_ = nullptr;
    QSpinBox* harmonics_ = nullptr;
    QLabel* distanceUnit_ = nullptr;
    QLabel* heightUnit_ = nullptr;
    QLabel* speedUnit_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* overflightLevel_ = nullptr;
    QChartView* chart_ = nullptr;
};
