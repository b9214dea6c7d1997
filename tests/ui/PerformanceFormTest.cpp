// The performance window: its sweeps against the analysis core, its settings, the numbers and
// read-out it shows, following new designs, exports, the menu command and its place.

#include "PerformanceForm.h"

#include "Application.h"
#include "DesignSession.h"
#include "MessageRecorder.h"
#include "PropFiles.h"
#include "SettingsFile.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace tarvex::analysis;

constexpr double NewtonsPerPound = 4.4482216152605;

std::string Read(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PerformanceFormTest : public ::testing::Test {
protected:
    PerformanceFormTest() { session.Calculate("."); }
    DesignSession session;
    TPerformanceForm form{session, "./Tarvex.ini"};
    MessageRecorder messages;
};

TEST_F(PerformanceFormTest, SweepIsTheCoresFullThrottleSweepOfTheDesign)
{
    ASSERT_TRUE(session.HasResults());
    ASSERT_EQ(form.Sweep().size(), 41u);
    // The same blade, air and engine through the core directly.
    const Air air = DesignAir(session.Inputs().CruiseAltitude);
    const Blade blade =
        BladeFromDesign(session.Inputs(), session.Results(), DefaultCLmin, DefaultCLmax, air.Density, air.Viscosity);
    Engine engine;
    engine.RatedPower = 120 * 745.69987158227022;
    engine.RatedRpm = 2700;
    const MatchedPoint stationary = MatchEngine(blade, air, {}, engine, 0);
    ASSERT_TRUE(stationary.Matched);
    EXPECT_NEAR(form.Numbers().StaticThrust, stationary.Point.Thrust / NewtonsPerPound, 1e-6);
    EXPECT_NEAR(form.Numbers().StaticRpm, stationary.Point.Rpm, 1e-6);
    for (const MatchedPoint& m : form.Sweep())
        EXPECT_TRUE(m.Matched);
    // The sweep ends at the tip Mach limit for this design, and says so with a warning.
    EXPECT_NEAR(form.Numbers().TopTipMach, MachLimit, 1e-6);
    EXPECT_TRUE(form.NumbersText().contains(QStringLiteral("above 0.85")));
    EXPECT_TRUE(
        form.NumbersText().contains(QStringLiteral("Design point (200 mph, 2700 RPM): the design gives 200.4 lb")));
    EXPECT_EQ(form.AdvanceSweep().size(), 41u);
    EXPECT_NEAR(form.AdvanceSweep().front().AdvanceRatio, 0, 1e-12);
    EXPECT_LT(form.AdvanceSweep().back().CT, 0);  // a little past zero thrust
}

TEST_F(PerformanceFormTest, SettingsChangeTheCurvesAtOnce)
{
    const double staticThrust = form.Numbers().StaticThrust;
    form.ClmaxBox()->setValue(1.1);
    EXPECT_LT(form.Numbers().StaticThrust, staticThrust - 10);  // a blade stalled at 1.1 pulls less
    form.ClmaxBox()->setValue(1.4);
    EXPECT_NEAR(form.Numbers().StaticThrust, staticThrust, 1e-9);

    const double staticRpm = form.Numbers().StaticRpm;
    form.EngineBox()->setCurrentIndex(1);  // constant power: more torque below the rated RPM, turning faster
    EXPECT_GT(form.Numbers().StaticRpm, staticRpm);
    form.EngineBox()->setCurrentIndex(0);

    form.RatedRpmBox()->setValue(2500);  // the same power at a lower RPM: more torque
    EXPECT_GT(form.Numbers().StaticThrust, staticThrust);
    form.RatedRpmBox()->setValue(2700);

    form.RepitchRpmBox()->setValue(2200);
    form.RepitchCheck()->setChecked(true);
    EXPECT_TRUE(form.Numbers().RepitchFound);
    EXPECT_NEAR(form.Numbers().StaticRpm, 2200, 1e-3);
    EXPECT_LT(form.Numbers().DeltaBetaDegrees, 0);
    EXPECT_TRUE(form.NumbersText().contains(QStringLiteral("Re-pitch: every blade angle -")));
}

TEST_F(PerformanceFormTest, FollowsEveryNewDesign)
{
    tarvex::DesignInputTexts texts = session.InputTexts();
    texts.CruiseRPM = "2400";
    texts.MaxTipSpeed = "750";
    session.SetInputTexts(texts);
    session.Calculate(".");
    ASSERT_EQ(session.Inputs().CruiseRPM, 2400);
    EXPECT_EQ(form.RatedRpmBox()->value(), 2400);  // the new design's own rated RPM
    EXPECT_TRUE(form.NumbersText().contains(QStringLiteral("2400 RPM")));
    for (const MatchedPoint& m : form.Sweep())
        EXPECT_TRUE(m.Matched);
}

TEST_F(PerformanceFormTest, ReadoutUnderThePointer)
{
    EXPECT_TRUE(form.AirspeedReadout(0).startsWith(QStringLiteral("0.0 mph: thrust ")));
    EXPECT_TRUE(form.AdvanceReadout(0.5).startsWith(QStringLiteral("J 0.")));
    form.resize(760, 620);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* view = form.findChildren<QChartView*>().front();
    QTest::mouseMove(view->viewport(), view->viewport()->rect().center());
    QTest::qWait(20);
    EXPECT_TRUE(form.ReadoutLabel()->text().contains(QStringLiteral(" mph: thrust ")))
        << form.ReadoutLabel()->text().toStdString();
    form.hide();
}

TEST_F(PerformanceFormTest, ExportsWriteWholeFilesOrSayWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(form.ExportCsv(dir.filePath(QStringLiteral("sweep.csv"))));
    const std::string csv = Read(dir.filePath(QStringLiteral("sweep.csv")));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 42);
    ASSERT_TRUE(form.ExportJsbsim(dir.filePath(QStringLiteral("prop.xml"))));
    EXPECT_NE(Read(dir.filePath(QStringLiteral("prop.xml"))).find("<table name=\"C_THRUST\""), std::string::npos);
    ASSERT_TRUE(form.ExportQprop(dir.filePath(QStringLiteral("prop.txt"))));
    EXPECT_EQ(ReadQpropPropeller(Read(dir.filePath(QStringLiteral("prop.txt")))).Stations.size(), 50u);
    EXPECT_TRUE(messages.Messages.empty());

    EXPECT_FALSE(form.ExportCsv(dir.filePath(QStringLiteral("no/such/dir/sweep.csv"))));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_TRUE(messages.Messages[0].Text.startsWith(QStringLiteral("Unable to write "))) << messages.Messages[0];

    // The buttons ask for a file through the seam: nothing blocks, nothing is written.
    for (QPushButton* button : form.findChildren<QPushButton*>())
        button->click();
    EXPECT_EQ(messages.ModalWindows.size(), 3u);
}

TEST(PerformanceWindow, MenuCommandAndPlaceInTheSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string settings = dir.filePath(QStringLiteral("Tarvex.ini")).toStdString();
    MessageRecorder messages;
    DesignSession session;
    {
        TForms forms(session, settings);
        auto* command = forms.MainForm.findChild<QAction*>(QStringLiteral("Performance"));
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(command->isEnabled());  // nothing to analyse before a design
        forms.MainForm.CalculateButtonClick();
        EXPECT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_TRUE(forms.PerformanceForm.isVisible());
        EXPECT_EQ(forms.PerformanceForm.Sweep().size(), 41u);
        forms.PerformanceForm.move(123, 145);
        forms.MainForm.close();
        EXPECT_EQ(tarvex::ReadSettingInt(settings, "Performance", "Left", -1),
                  forms.PerformanceForm.frameGeometry().left());
        EXPECT_EQ(tarvex::ReadSettingInt(settings, "Performance", "Width", -1), forms.PerformanceForm.width());
    }
    // The next run opens it where it was.
    TPerformanceForm again(session, settings);
    EXPECT_EQ(again.ReadPlace().Left, tarvex::ReadSettingInt(settings, "Performance", "Left", -1));
    EXPECT_TRUE(messages.Messages.empty());
}

}  // namespace
