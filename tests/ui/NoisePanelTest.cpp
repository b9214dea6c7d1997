// The Noise tab: its settings typed in US and SI units, and the tones of the start-up design
// shown as the study gives them.
#include "NoisePanel.h"

#include "DesignCalculation.h"
#include "TestInputs.h"

#include <QAbstractAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace tarvex;

acoustics::NoiseStudyResult StartUpNoise(const acoustics::NoiseSettings& settings)
{
    const DesignInputs inputs = tarvex::testing::StartUpInputs();
    DesignResults results;
    ComputeDesign(inputs, results);
    const analysis::Air air = analysis::DesignAir(inputs.CruiseAltitude);
    const analysis::Blade blade = analysis::BladeFromDesign(inputs, results, analysis::DefaultCLmin,
                                                            analysis::DefaultCLmax, air.Density, air.Viscosity);
    analysis::Engine engine;
    engine.RatedPower = inputs.CruisePower * unit_definitions::WattsPerHorsepower;
    engine.RatedRpm = inputs.CruiseRPM;
    const double speed = inputs.CruiseAirspeed * unit_definitions::MetresPerSecondPerMph;
    const analysis::PointResult point = analysis::AnalyzePoint(blade, air, {}, speed, inputs.CruiseRPM);
    return acoustics::RunNoiseStudy(blade,
                                    acoustics::NoiseBladeOf(blade, acoustics::AirfoilThicknessRatio(inputs.Airfoil)),
                                    air, {}, point, settings, &engine, speed);
}

TEST(NoisePanel, SettingsInEitherUnits)
{
    TNoisePanel panel;
    EXPECT_DOUBLE_EQ(panel.DistanceBox()->value(), 100);   // 100 ft
    EXPECT_NEAR(panel.HeightBox()->value(), 492.1, 0.05);  // 150 m
    QSignalSpy changed(&panel, &TNoisePanel::settingsChanged);
    panel.DistanceBox()->setValue(200);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NEAR(panel.Settings().ObserverDistance, 60.96, 1e-9);
    panel.SetUnits(UnitSystem::SI);
    EXPECT_NEAR(panel.DistanceBox()->value(), 61.0, 1e-9);  // shown to 0.1 m
    EXPECT_NEAR(panel.HeightBox()->value(), 150, 1e-9);
    EXPECT_EQ(changed.count(), 1);  // a change of units is no change of settings
    panel.HeightBox()->setValue(300);
    EXPECT_NEAR(panel.Settings().OverflightHeight, 300, 1e-9);
    panel.OverflightSpeedBox()->setValue(180);  // km/h
    EXPECT_NEAR(panel.Settings().OverflightAirspeed, 50, 1e-9);
}

TEST(NoisePanel, ShowsTheTonesAndTheOverflight)
{
    TNoisePanel panel;
    const acoustics::NoiseStudyResult r = StartUpNoise(panel.Settings());
    ASSERT_EQ(r.AtObserver.Outcome, acoustics::ToneOutcome::Success);
    panel.ShowResult(r);
    EXPECT_TRUE(panel.SummaryText().contains(QStringLiteral("A-weighted %1 dB(A)").arg(r.AtObserver.LevelA, 0, 'f', 1)))
        << panel.SummaryText().toStdString();
    EXPECT_TRUE(panel.OverflightText().contains(QStringLiteral("%1 dB(A)").arg(r.Overflight.LevelA, 0, 'f', 1)))
        << panel.OverflightText().toStdString();
    const QList<QAbstractSeries*> series = panel.Chart()->chart()->series();
    ASSERT_EQ(series.size(), 1);
    const QList<QBarSet*> sets = static_cast<QBarSeries*>(series[0])->barSets();
    ASSERT_EQ(sets.size(), 2);
    ASSERT_EQ(sets[0]->count(), 10);
    for (int m = 0; m < 10; ++m) {
        EXPECT_DOUBLE_EQ(sets[0]->at(m), r.AtObserver.Harmonics[m].Level);
        EXPECT_DOUBLE_EQ(sets[1]->at(m), r.AtObserver.Harmonics[m].LevelA);
    }
    // Every axis title fits along its axis, also in the chart's smallest size.
    panel.Chart()->resize(panel.Chart()->minimumSize());
    panel.show();
    QCoreApplication::processEvents();
    const QChart* chart = panel.Chart()->chart();
    for (QAbstractAxis* axis : chart->axes()) {
        const double room =
            axis->orientation() == Qt::Vertical ? chart->plotArea().height() : chart->plotArea().width();
        EXPECT_LE(QFontMetricsF(axis->titleFont()).horizontalAdvance(axis->titleText()), room)
            << axis->titleText().toStdString();
    }
    EXPECT_TRUE(chart->title().contains(QStringLiteral("dB re 20 µPa"))) << chart->title().toStdString();
    // An unsolved point clears what was shown and says why.
    acoustics::NoiseStudyResult unsolved;
    unsolved.AtObserver.Outcome = acoustics::ToneOutcome::UnsolvedPoint;
    panel.ShowResult(unsolved);
    EXPECT_TRUE(panel.Chart()->chart()->series().isEmpty());
    EXPECT_TRUE(panel.SummaryText().contains(QStringLiteral("no solution")));
    EXPECT_TRUE(panel.OverflightText().isEmpty());
}

}  // namespace
