// The performance window: its sweeps against the analysis core and tarvex-analyze, its engine
// models and gear, its units, its settings kept in the design, the numbers and read-out it
// shows, following new designs, exports, the menu command and its place.

#include "PerformanceForm.h"

#include "AnalyzeCommand.h"
#include "Application.h"
#include "DesignDocument.h"
#include "DesignFileCommands.h"
#include "DesignSession.h"
#include "FileDialogQueue.h"
#include "MainForm.h"
#include "MessageRecorder.h"
#include "NoisePanel.h"
#include "NoiseStudy.h"
#include "PropFiles.h"
#include "SettingsFile.h"
#include "StudySettingsSection.h"
#include "Units.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using namespace tarvex::analysis;
using tarvex::Quantity;
using tarvex::UnitSystem;
using Json = nlohmann::ordered_json;

/// The published definitions, written out here rather than taken from the program's table.
constexpr double NewtonsPerPound = 4.4482216152605;
constexpr double WattsPerHp = 745.69987158227022;
constexpr double KmhPerMph = 1.609344;

std::string Read(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const QString& path, const std::string& text)
{
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

bool NearRelative(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

/// The first number after `label` in `text`.
double NumberAfter(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral("\\s*(-?[0-9.]+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    EXPECT_TRUE(match.hasMatch()) << label.toStdString() << " in " << text.toStdString();
    return match.captured(1).toDouble();
}

/// A piston engine behind a 2:1 reduction: engine RPM and horsepower.
const std::string EngineTable = "# engine RPM, hp\n3000 70\n4000 100\n5000 118\n5400 120  # rated\n6000 122\n";

class PerformanceFormTest : public ::testing::Test {
protected:
    PerformanceFormTest() { session.Calculate("."); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    MessageRecorder messages;
    FileDialogQueue dialogs;
    DesignSession session;
    TPerformanceForm form{session, "./Tarvex.ini"};
};

TEST_F(PerformanceFormTest, SweepIsTheCoresFullThrottleSweepOfTheDesign)
{
    ASSERT_TRUE(session.HasResults());
    ASSERT_EQ(form.Sweep().size(), 41u);
    // The same blade (from the build sheet's hub end, where the window starts it), air and engine
    // through the core directly.
    const Air air = DesignAir(session.Inputs().CruiseAltitude);
    const Blade blade =
        BladeFromDesign(session.Inputs(), session.Results(), DefaultCLmin, DefaultCLmax, air.Density, air.Viscosity);
    Engine engine;
    engine.RatedPower = 120 * WattsPerHp;
    engine.RatedRpm = 2700;
    const MatchedPoint stationary = MatchEngine(blade, air, {}, engine, 0);
    ASSERT_TRUE(stationary.Matched);
    EXPECT_NEAR(form.Study().StaticPoint->Point.Thrust, stationary.Point.Thrust, 1e-6);
    EXPECT_NEAR(form.Study().StaticPoint->Point.Rpm, stationary.Point.Rpm, 1e-6);
    for (const MatchedPoint& m : form.Sweep())
        EXPECT_TRUE(m.Matched);
    // The sweep ends at the tip Mach limit for this design, and says so with a warning.
    EXPECT_NEAR(form.Study().TopSpeedPoint->Point.TipMach, MachLimit, 1e-6);
    const QString text = form.NumbersText();
    EXPECT_TRUE(text.contains(QStringLiteral("above 0.85"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Engine: 120.0 HP at 2700 RPM, constant torque.")));
    // The design point where the design put it (200 mph at its 1.466 ft/s per mph), with the power
    // its blade absorbs.
    EXPECT_TRUE(
        text.contains(QStringLiteral("Design point: 199.9 MPH, 2700 RPM: the design gives thrust 200.4 lbf, power 120.1 HP")))
        << text.toStdString();
    // And the blade as designed, told honestly: what it absorbs there and the re-pitch to the
    // design's power, as the core's check says it.
    const DesignPointCheck check = CheckDesignPoint(session.Inputs(), session.Results());
    EXPECT_TRUE(text.contains(QStringLiteral("As designed: ") +
                              QString::fromStdString(DesignPointMessage(check, UnitSystem::US)) + QStringLiteral(".")))
        << text.toStdString();
    // The tip section's critical Mach number beside the tip Mach number, in the read-out too.
    EXPECT_TRUE(text.contains(QStringLiteral("(tip Mcrit 0."))) << text.toStdString();
    EXPECT_TRUE(form.AirspeedReadout(100).contains(QStringLiteral(" (tip Mcrit 0.")));
    EXPECT_EQ(form.AdvanceSweep().size(), 41u);
    EXPECT_NEAR(form.AdvanceSweep().front().AdvanceRatio, 0, 1e-12);
    EXPECT_LT(form.AdvanceSweep().back().CT, 0);  // a little past zero thrust
}

TEST_F(PerformanceFormTest, SettingsChangeTheCurvesAtOnce)
{
    const double staticThrust = form.Study().StaticPoint->Point.Thrust;
    form.ClmaxBox()->setValue(1.1);
    EXPECT_LT(form.Study().StaticPoint->Point.Thrust, staticThrust - 40);  // a blade stalled at 1.1 pulls less
    form.ClmaxBox()->setValue(1.4);
    EXPECT_NEAR(form.Study().StaticPoint->Point.Thrust, staticThrust, 1e-9);

    const double staticRpm = form.Study().StaticPoint->Point.Rpm;
    form.EngineBox()->setCurrentIndex(1);  // constant power: more torque below the rated RPM, turning faster
    EXPECT_EQ(form.CurrentEngine().Kind, EngineKind::ConstantPower);
    EXPECT_GT(form.Study().StaticPoint->Point.Rpm, staticRpm);
    form.EngineBox()->setCurrentIndex(0);

    form.RatedRpmBox()->setValue(2500);  // the same power at a lower RPM: more torque
    EXPECT_GT(form.Study().StaticPoint->Point.Thrust, staticThrust);
    form.RatedRpmBox()->setValue(2700);

    // A 1.5:1 gear with the engine rated at 1.5 times the RPM gives the propeller the same
    // torque at every propeller RPM: the same curves.
    form.GearRatioBox()->setValue(1.5);
    EXPECT_GT(form.Study().StaticPoint->Point.Thrust, staticThrust + 100);  // the gear multiplies the engine's torque
    form.RatedRpmBox()->setValue(4050);
    EXPECT_TRUE(NearRelative(form.Study().StaticPoint->Point.Thrust, staticThrust, 1e-9));
    EXPECT_TRUE(NearRelative(form.Study().StaticPoint->Point.Rpm, staticRpm, 1e-9));
    EXPECT_TRUE(form.NumbersText().contains(QStringLiteral("gear ratio 1.500")));
    form.GearRatioBox()->setValue(1);
    form.RatedRpmBox()->setValue(2700);

    // More pitch slows the blade at rest: the angles grow when it turned faster than 2200 RPM.
    const double unpitched = form.Study().StaticPoint->Point.Rpm;
    form.RepitchRpmBox()->setValue(2200);
    form.RepitchBox()->setCurrentIndex(static_cast<int>(RepitchAim::StaticRpm));
    EXPECT_TRUE(form.Study().Repitched->Found);
    EXPECT_NEAR(form.Study().StaticPoint->Point.Rpm, 2200, 1e-3);
    EXPECT_EQ(form.Study().DeltaBeta > 0, unpitched > 2200);
    EXPECT_TRUE(form.NumbersText().contains(QStringLiteral("Re-pitch: for static 2200 RPM: every blade angle ")));
    EXPECT_TRUE(messages.Messages.empty());
}

// The window and tarvex-analyze show one study: for the same design, settings and units, the
// window's CSV, JSBSim and QPROP files are byte for byte those of the command.
TEST_F(PerformanceFormTest, ExportsAreTarvexAnalyzesByteForByte)
{
    const QString table = Path("engine.txt");
    Write(table, EngineTable);
    struct Row {
        const char* Name;
        UnitSystem Units;
        Json Settings;
        Json BuildSheet = Json::object();  // the wood of the JSBSim file's moment of inertia
    };
    const std::array<Row, 7> rows = {{
        {"start-up", UnitSystem::US, Json::object()},
        {"start-up carved in spruce", UnitSystem::US, Json::object(), Json{{"material", "spruce"}}},
        {"start-up in SI", UnitSystem::SI, Json::object()},
        {"torque behind a gear, cruise re-pitch", UnitSystem::US,
         Json{{"engineModel", "torque"}, {"ratedRPM", 4050}, {"gearRatio", 1.5}, {"repitchTarget", "cruise-rpm=3900"}}},
        {"constant power, static re-pitch, SI", UnitSystem::SI,
         Json{{"engineModel", "power"}, {"ratedRPM", 2600}, {"clMax", 1.2}, {"repitchTarget", "static-rpm=2300"}}},
        {"table behind a 2:1 gear, SI", UnitSystem::SI,
         Json{{"engineModel", "table"},
              {"engineTable", table.toStdString()},
              {"engineTablePower", "hp"},
              {"ratedRPM", 5400},
              {"gearRatio", 2}}},
        {"QPROP's drag rise, lift held, stall delay", UnitSystem::US,
         Json{{"mcrit", 0.7}, {"postStall", "hold"}, {"stallDelay", true}}},
    }};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The design as the window has it from its inputs typed in these units, as the command
        // has it from the design file.
        session.SetUnits(row.Units, ".");
        session.Calculate(".");
        session.LoadDesignSettings({{PerformanceSettingsKey, row.Settings}, {BuildSheetSettingsKey, row.BuildSheet}});
        ASSERT_TRUE(messages.Messages.empty()) << messages.Messages.front();
        ASSERT_TRUE(form.ExportCsv(Path("window.csv")));
        ASSERT_TRUE(form.ExportJsbsim(Path("window.xml")));
        ASSERT_TRUE(form.ExportQprop(Path("window.txt")));

        tarvex::DesignDocument doc;
        doc.Texts = session.InputTexts();
        doc.Units = session.Units();
        doc.Performance = row.Settings;
        doc.BuildSheet = row.BuildSheet;
        ASSERT_EQ(tarvex::WriteDesignFile(Path("design.tarvex").toStdString(), doc), "");
        const std::vector<std::string> args = {"tarvex-analyze",
                                               "--input",
                                               Path("design.tarvex").toStdString(),
                                               "--format",
                                               "json",
                                               "--csv",
                                               Path("command.csv").toStdString(),
                                               "--jsbsim",
                                               Path("command.xml").toStdString(),
                                               "--write-prop",
                                               Path("command.txt").toStdString()};
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        std::ostringstream out, err;
        ASSERT_EQ(tarvex::cli::RunAnalyzeCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
        for (const char* suffix : {".csv", ".xml", ".txt"}) {
            const std::string window = Read(Path("window") + QLatin1String(suffix));
            EXPECT_FALSE(window.empty());
            EXPECT_EQ(window, Read(Path("command") + QLatin1String(suffix))) << suffix;
        }
        // The numbers shown are the study's, in the units shown.
        const nlohmann::json shown = nlohmann::json::parse(out.str());
        const auto& study = form.Study();
        EXPECT_EQ(shown["topSpeed"].get<double>(),
                  tarvex::FromCoherentSI(Quantity::Airspeed, study.TopSpeed, row.Units));
        EXPECT_EQ(shown["overSpeed"].get<double>(), study.OverSpeed);
        EXPECT_TRUE(form.NumbersText().contains(
            QStringLiteral("Static: thrust %1 %2")
                .arg(QString::number(shown["staticThrust"].get<double>(), 'f', row.Units == UnitSystem::SI ? 0 : 1),
                     QString::fromUtf8(tarvex::UnitSymbol(Quantity::Force, row.Units)))))
            << form.NumbersText().toStdString();
    }
}

TEST_F(PerformanceFormTest, EngineTableChosenThroughTheFileDialog)
{
    const QString good = Path("engine.txt");
    Write(good, EngineTable);
    const QString bad = Path("broken.txt");
    Write(bad, "3000 70\n4000 100\n3500 90\n");

    form.GearRatioBox()->setValue(2);
    form.RatedRpmBox()->setValue(5400);
    dialogs.Answers = {good};
    form.EngineBox()->setCurrentIndex(2);
    ASSERT_EQ(form.CurrentEngine().Kind, EngineKind::Table);
    EXPECT_EQ(form.EngineTablePath(), good);
    EXPECT_TRUE(form.EngineTableButton()->isVisibleTo(&form));
    ASSERT_EQ(form.CurrentEngine().Table.size(), 5u);
    EXPECT_DOUBLE_EQ(form.CurrentEngine().Table[3].second, 120 * WattsPerHp);  // horsepower in US units
    EXPECT_EQ(session.DesignSettings(PerformanceSettingsKey)["engineTable"], good.toStdString());
    EXPECT_TRUE(form.NumbersText().contains(QStringLiteral("Engine: power table engine.txt")));
    const double staticThrust = form.Study().StaticPoint->Point.Thrust;

    // A broken file: the message names the file and the line; the last good engine stays.
    dialogs.Answers = {bad};
    form.EngineTableButton()->click();
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_TRUE(messages.Messages[0].Text.contains(bad)) << messages.Messages[0];
    EXPECT_TRUE(messages.Messages[0].Text.contains(QStringLiteral("line 3: the RPM must increase")))
        << messages.Messages[0];
    EXPECT_EQ(form.EngineTablePath(), good);
    EXPECT_EQ(form.CurrentEngine().Kind, EngineKind::Table);
    EXPECT_EQ(form.Study().StaticPoint->Point.Thrust, staticThrust);

    // Leaving the table and choosing it again, once cancelled and once broken: the engine before
    // stays, and so does the combo.
    form.EngineBox()->setCurrentIndex(1);
    EXPECT_TRUE(form.EngineTablePath().isEmpty());
    EXPECT_FALSE(session.DesignSettings(PerformanceSettingsKey).contains("engineTable"));
    dialogs.Answers = {};
    form.EngineBox()->setCurrentIndex(2);
    EXPECT_EQ(form.EngineBox()->currentIndex(), 1);
    EXPECT_EQ(form.CurrentEngine().Kind, EngineKind::ConstantPower);
    dialogs.Answers = {Path("missing.txt")};
    form.EngineBox()->setCurrentIndex(2);
    EXPECT_EQ(form.EngineBox()->currentIndex(), 1);
    ASSERT_EQ(messages.Messages.size(), 2u);
    EXPECT_TRUE(messages.Messages[1].Text.contains(QStringLiteral("missing.txt: cannot be read")))
        << messages.Messages[1];
    EXPECT_EQ(dialogs.Starts.size(), 4u);
}

// The same design shows the same quantities in US and SI units, converted by the published
// factors, in the numbers, the axes, the read-out and the CSV file.
TEST_F(PerformanceFormTest, NoiseTabIsTheCoresNoiseOfTheDesignPoint)
{
    TNoisePanel* noise = form.Noise();
    ASSERT_NE(noise, nullptr);
    form.Tabs()->setCurrentWidget(noise);
    // What tarvex-analyze prints for the same design point and settings.
    const PerformanceStudy& study = form.Study();
    const tarvex::acoustics::NoiseStudyResult expected = tarvex::acoustics::RunNoiseStudy(
        study.Analysed,
        tarvex::acoustics::NoiseBladeOf(study.Analysed, tarvex::acoustics::AirfoilThicknessRatio(study.Inputs.Airfoil)),
        study.Atmosphere, study.Options, study.DesignPoint, noise->Settings(), &study.Motor, study.DesignSpeed);
    ASSERT_EQ(expected.AtObserver.Outcome, tarvex::acoustics::ToneOutcome::Success);
    EXPECT_TRUE(
        noise->SummaryText().contains(QStringLiteral("A-weighted %1 dB(A)").arg(expected.AtObserver.LevelA, 0, 'f', 1)))
        << noise->SummaryText().toStdString();
    EXPECT_TRUE(noise->OverflightText().contains(QStringLiteral("%1 dB(A)").arg(expected.Overflight.LevelA, 0, 'f', 1)))
        << noise->OverflightText().toStdString();
    // A farther observer is heard at once, and quieter.
    noise->DistanceBox()->setValue(200);
    EXPECT_TRUE(noise->SummaryText().contains(
        QStringLiteral("A-weighted %1 dB(A)").arg(expected.AtObserver.LevelA - 20 * std::log10(2.0), 0, 'f', 1)))
        << noise->SummaryText().toStdString();
    // The units follow the session.
    session.SetUnits(UnitSystem::SI, ".");
    EXPECT_NEAR(noise->DistanceBox()->value(), 61.0, 1e-9);
}

TEST_F(PerformanceFormTest, UnitsFollowTheSession)
{
    const QString us = form.NumbersText();
    const QString usReadout = form.AirspeedReadout(0);
    ASSERT_TRUE(form.ExportCsv(Path("us.csv")));
    session.SetUnits(UnitSystem::SI, ".");
    const QString si = form.NumbersText();
    EXPECT_TRUE(si.contains(QStringLiteral("Engine: 89.5 kW at 2700 RPM"))) << si.toStdString();
    // Display rounding: 0.05 lbf against 0.5 N, 0.05 of a mile per hour or horsepower against
    // 0.05 of a kilometre per hour or kilowatt.
    EXPECT_NEAR(NumberAfter(us, QStringLiteral("Static: thrust")) * NewtonsPerPound,
                NumberAfter(si, QStringLiteral("Static: thrust")), 0.05 * NewtonsPerPound + 0.5);
    EXPECT_EQ(NumberAfter(us, QStringLiteral(" lbf at")), NumberAfter(si, QStringLiteral(" N at")));  // RPM
    EXPECT_NEAR(NumberAfter(us, QStringLiteral("Top speed:")) * KmhPerMph,
                NumberAfter(si, QStringLiteral("Top speed:")), 0.05 * KmhPerMph + 0.05);
    EXPECT_NEAR(NumberAfter(us, QStringLiteral("Analysed there: thrust")) * NewtonsPerPound,
                NumberAfter(si, QStringLiteral("Analysed there: thrust")), 0.05 * NewtonsPerPound + 0.5);
    const QString siReadout = form.AirspeedReadout(0);
    EXPECT_TRUE(siReadout.startsWith(QStringLiteral("0.0 km/h: thrust "))) << siReadout.toStdString();
    EXPECT_TRUE(siReadout.contains(QStringLiteral(" N·m, "))) << siReadout.toStdString();
    EXPECT_NEAR(NumberAfter(usReadout, QStringLiteral("torque")) * 0.3048 * NewtonsPerPound,
                NumberAfter(siReadout, QStringLiteral("torque")), 0.05 * 1.36 + 0.05);
    const QStringList axes = form.AxisTitles();
    for (const char* title : {"Airspeed, km/h", "N", "RPM", "kW", "%"})
        EXPECT_TRUE(axes.contains(QString::fromUtf8(title))) << title;
    EXPECT_FALSE(axes.contains(QStringLiteral("Airspeed, MPH")));

    ASSERT_TRUE(form.ExportCsv(Path("si.csv")));
    std::istringstream usCsv(Read(Path("us.csv"))), siCsv(Read(Path("si.csv")));
    std::string usLine, siLine;
    std::getline(usCsv, usLine);
    std::getline(siCsv, siLine);
    EXPECT_EQ(usLine, "Solved,Airspeed_MPH,RPM,EngineRPM,Thrust_lbf,Torque_ft_lbf,Power_HP,Efficiency,AdvanceRatio,CT,"
                      "CP,TipMach,StalledElements,TipCriticalMach");
    EXPECT_EQ(siLine, "Solved,Airspeed_km/h,RPM,EngineRPM,Thrust_N,Torque_N_m,Power_kW,Efficiency,AdvanceRatio,CT,CP,"
                      "TipMach,StalledElements,TipCriticalMach");
    const std::array<double, 6> factors = {KmhPerMph,        1, 1, NewtonsPerPound, 0.3048 * NewtonsPerPound,
                                           WattsPerHp / 1000};
    int rowsRead = 0;
    while (std::getline(usCsv, usLine) && std::getline(siCsv, siLine)) {
        std::istringstream a(usLine), b(siLine);
        std::string x, y;
        std::getline(a, x, ',');  // Solved
        std::getline(b, y, ',');
        EXPECT_EQ(x, y);
        for (double factor : factors) {
            std::getline(a, x, ',');
            std::getline(b, y, ',');
            EXPECT_TRUE(NearRelative(std::stod(x) * factor, std::stod(y), 1e-13)) << x << " " << y;
        }
        ++rowsRead;
    }
    EXPECT_EQ(rowsRead, 41);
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
    // The curves against advance ratio are drawn for the new design when their tab comes up.
    auto* advance = qobject_cast<QChartView*>(form.Tabs()->widget(1));
    ASSERT_NE(advance, nullptr);
    EXPECT_FALSE(form.AxisTitles().contains(QStringLiteral("Advance ratio J = V/(nD)")));
    form.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(form.AxisTitles().contains(QStringLiteral("Advance ratio J = V/(nD)")));
    EXPECT_TRUE(advance->chart()->title().contains(QStringLiteral("propeller 2400 RPM")));
    ASSERT_EQ(form.AdvanceSweep().size(), 41u);
    EXPECT_EQ(form.AdvanceSweep().front().Rpm, 2400);
    form.GearRatioBox()->setValue(2);  // a change on this tab redraws it at once
    EXPECT_TRUE(advance->chart()->title().contains(QStringLiteral("propeller 1200 RPM")));
    EXPECT_EQ(form.AdvanceSweep().front().Rpm, 1200);
    form.GearRatioBox()->setValue(1);
    // Once set, the rated RPM is the user's and stays.
    form.RatedRpmBox()->setValue(2500);
    session.SetResults(session.Inputs(), session.Results());
    EXPECT_EQ(form.RatedRpmBox()->value(), 2500);
}

TEST_F(PerformanceFormTest, ReadoutUnderThePointer)
{
    EXPECT_TRUE(form.AirspeedReadout(0).startsWith(QStringLiteral("0.0 MPH: thrust ")));
    EXPECT_TRUE(form.AdvanceReadout(0.5).startsWith(QStringLiteral("J 0.")));
    form.resize(760, 620);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* view = form.findChildren<QChartView*>().front();
    QTest::mouseMove(view->viewport(), view->viewport()->rect().center());
    QTest::qWait(20);
    EXPECT_TRUE(form.ReadoutLabel()->text().contains(QStringLiteral(" MPH: thrust ")))
        << form.ReadoutLabel()->text().toStdString();

    // Whatever the read-out read changes: it no longer stands, until the pointer moves again.
    const std::array<std::pair<const char*, std::function<void()>>, 4> changes = {{
        {"a setting", [&] { form.ClmaxBox()->setValue(form.ClmaxBox()->value() - 0.1); }},
        {"the units", [&] { session.SetUnits(UnitSystem::SI, "."); }},
        {"a new design", [&] { session.SetResults(session.Inputs(), session.Results()); }},
        {"no design", [&] { session.ClearResults(); }},
    }};
    int step = 0;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        QTest::mouseMove(view->viewport(), view->viewport()->rect().center() + QPoint(5 * ++step, 0));
        QTest::qWait(20);
        ASSERT_TRUE(form.ReadoutLabel()->text().contains(QStringLiteral(": thrust ")) || !session.HasResults());
        change();
        EXPECT_EQ(form.ReadoutLabel()->text().trimmed(), QString());
    }
    form.hide();
}

// The read-out names a point of the curves under the pointer: another tab, the Noise tab
// among them, shows none.
TEST_F(PerformanceFormTest, ReadoutGoesWithItsTab)
{
    form.resize(760, 620);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Tabs()->setCurrentIndex(1);
    auto* advance = qobject_cast<QChartView*>(form.Tabs()->currentWidget());
    ASSERT_NE(advance, nullptr);
    QTest::mouseMove(advance->viewport(), advance->viewport()->rect().center());
    QTest::qWait(20);
    ASSERT_TRUE(form.ReadoutLabel()->text().startsWith(QStringLiteral("J "))) << form.ReadoutLabel()->text().toStdString();
    form.Tabs()->setCurrentWidget(form.Noise());
    EXPECT_EQ(form.ReadoutLabel()->text().trimmed(), QString());
    form.hide();
}

// Each export suggests a name from the design's, starts in the folder of the last one, and says
// which file it wrote.
TEST_F(PerformanceFormTest, ExportsSuggestANameRememberTheFolderAndSayWhatTheyWrote)
{
    struct Export {
        const char* Button;
        const char* Suffix;
    };
    constexpr std::array exports = {
        Export{"Export CSV...", "-performance.csv"},
        Export{"JSBSim File...", "-jsbsim.xml"},
        Export{"QPROP File...", "-qprop.txt"},
    };
    const auto button = [&](const char* text) {
        for (QPushButton* b : form.findChildren<QPushButton*>()) {
            if (b->text() == QString::fromLatin1(text))
                return b;
        }
        return static_cast<QPushButton*>(nullptr);
    };
    auto* status = form.findChild<QLabel*>(QStringLiteral("exportStatus"));
    ASSERT_NE(status, nullptr);
    for (const Export& e : exports) {
        SCOPED_TRACE(e.Button);
        const QString path = Path(e.Suffix + 1);
        dialogs.Answers = {path};
        button(e.Button)->click();
        ASSERT_FALSE(dialogs.Starts.empty());
        EXPECT_EQ(QFileInfo(dialogs.Starts.back()).fileName(),
                  QStringLiteral("sample-data-for-a-cruise-prop") + QString::fromLatin1(e.Suffix));
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(status->text(), QStringLiteral("Wrote ") + QDir::toNativeSeparators(path));
        dialogs.Answers = {};
        button(e.Button)->click();  // cancelled: the dialog opens in the folder just used
        EXPECT_EQ(QFileInfo(dialogs.Starts.back()).absolutePath(), QFileInfo(path).absolutePath());
    }
}

/// True when `step` is 1, 2 or 5 times a power of ten.
bool OneTwoFive(double step)
{
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 5) < 1e-6;
}

// Every marker lies within its chart's axes, whose ticks are evenly spaced round numbers; on the
// advance-ratio tab each curve's marker has its curve's colour.
TEST_F(PerformanceFormTest, MarkersInsideTheAxesOnNiceTicks)
{
    struct Case {
        const char* What;
        UnitSystem Units;
        RepitchAim Aim;
        int RepitchRpm;
    };
    constexpr std::array cases = {
        Case{"as designed", UnitSystem::US, RepitchAim::None, 2700},
        Case{"re-pitched for a high static RPM", UnitSystem::US, RepitchAim::StaticRpm, 2700},
        Case{"in SI", UnitSystem::SI, RepitchAim::None, 2700},
        Case{"re-pitched in SI", UnitSystem::SI, RepitchAim::CruiseRpm, 2300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        session.SetUnits(c.Units, ".");
        form.RepitchRpmBox()->setValue(c.RepitchRpm);
        form.RepitchBox()->setCurrentIndex(static_cast<int>(c.Aim));
        form.Tabs()->setCurrentIndex(1);
        int markers = 0;
        for (QChartView* view : form.findChildren<QChartView*>()) {
            QChart* chart = view->chart();
            for (QAbstractAxis* axis : chart->axes()) {
                if (!qobject_cast<QValueAxis*>(axis))
                    continue;
                // A plain value axis would print its own numbers, zero as "-0.0" when reached from below.
                auto* value = qobject_cast<QCategoryAxis*>(axis);
                ASSERT_NE(value, nullptr) << axis->titleText().toStdString();
                const QStringList labels = value->categoriesLabels();
                ASSERT_GE(labels.size(), 2);
                const double step = value->endValue(labels[1]) - value->endValue(labels[0]);
                EXPECT_TRUE(OneTwoFive(step)) << step;
                EXPECT_NEAR(std::remainder(value->min(), step), 0, 1e-9 * step) << value->min();
                EXPECT_DOUBLE_EQ(value->endValue(labels.front()), value->min());
                EXPECT_DOUBLE_EQ(value->endValue(labels.back()), value->max());
                // Each label reads as the value it stands on, and zero never as "-0" or "-0.0".
                for (const QString& label : labels) {
                    EXPECT_NEAR(label.toDouble(), value->endValue(label), 1e-9 * step) << label.toStdString();
                    EXPECT_FALSE(label.startsWith(QStringLiteral("-")) && label.toDouble() == 0) << label.toStdString();
                }
            }
            for (QAbstractSeries* series : chart->series()) {
                auto* marks = qobject_cast<QScatterSeries*>(series);
                if (!marks)
                    continue;
                const auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal, marks).front());
                const auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical, marks).front());
                for (const QPointF& p : marks->points()) {
                    ++markers;
                    EXPECT_GE(p.x(), x->min());
                    EXPECT_LE(p.x(), x->max());
                    EXPECT_GE(p.y(), y->min()) << chart->title().toStdString();
                    EXPECT_LE(p.y(), y->max()) << chart->title().toStdString();
                }
            }
        }
        EXPECT_EQ(markers, 4 * 2 + 3) << "static and design point on four charts, the design point on three curves";

        // One marker per curve against advance ratio, in the curve's colour, with no legend entry.
        QChart* advance = qobject_cast<QChartView*>(form.Tabs()->widget(1))->chart();
        std::vector<QColor> lines, dots;
        for (QAbstractSeries* series : advance->series()) {
            if (auto* line = qobject_cast<QLineSeries*>(series); line && !qobject_cast<QScatterSeries*>(series))
                lines.push_back(line->color());
            if (auto* dot = qobject_cast<QScatterSeries*>(series)) {
                dots.push_back(dot->color());
                for (QLegendMarker* entry : advance->legend()->markers(dot))
                    EXPECT_FALSE(entry->isVisible());
            }
        }
        EXPECT_EQ(dots, lines);
        EXPECT_EQ(std::set<QRgb>({lines.at(0).rgb(), lines.at(1).rgb(), lines.at(2).rgb()}).size(), 3u);
        form.Tabs()->setCurrentIndex(0);
    }
}

TEST_F(PerformanceFormTest, ExportsWriteWholeFilesOrSayWhy)
{
    ASSERT_TRUE(form.ExportCsv(Path("sweep.csv")));
    const std::string csv = Read(Path("sweep.csv"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 42);
    ASSERT_TRUE(form.ExportJsbsim(Path("prop.xml")));
    EXPECT_NE(Read(Path("prop.xml")).find("<table name=\"C_THRUST\""), std::string::npos);
    ASSERT_TRUE(form.ExportQprop(Path("prop.txt")));
    // Stations 11 to 50: the file starts at the build sheet's hub end, as the analysis does.
    EXPECT_EQ(ReadQpropPropeller(Read(Path("prop.txt"))).Stations.size(), 40u);
    EXPECT_TRUE(messages.Messages.empty());

    EXPECT_FALSE(form.ExportCsv(Path("no/such/dir/sweep.csv")));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_TRUE(messages.Messages[0].Text.startsWith(QStringLiteral("Unable to write "))) << messages.Messages[0];

    // The buttons ask for a file through the file-dialog seam: nothing blocks, nothing is written.
    const std::size_t asked = dialogs.Starts.size();
    for (const char* text : {"Export CSV...", "JSBSim File...", "QPROP File..."}) {
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            if (button->text() == QString::fromLatin1(text))
                button->click();
        }
    }
    EXPECT_EQ(dialogs.Starts.size(), asked + 3);
    EXPECT_TRUE(messages.ModalWindows.empty());
}

// The window's settings are the design's: saved with it, opened with it, a change there an
// unsaved change of the document, and a bad value in a file its key's default.
class PerformanceSettingsTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    TDesignFileCommands& Commands() { return forms.MainForm.FileCommands(); }
    TPerformanceForm& Form() { return forms.PerformanceForm; }

    QTemporaryDir dir;
    MessageRecorder messages;
    FileDialogQueue dialogs;
    DesignSession session;
    TForms forms{session, dir.filePath(QStringLiteral("Tarvex.ini")).toStdString()};
};

TEST_F(PerformanceSettingsTest, SavedAndOpenedWithTheDesign)
{
    forms.MainForm.CalculateButtonClick();
    const QString table = Path("engine.txt");
    Write(table, EngineTable);
    dialogs.Answers = {Path("kept.tarvex")};
    ASSERT_TRUE(Commands().SaveDesignAs());
    ASSERT_FALSE(forms.MainForm.isWindowModified());

    // Every control changed; each change is an unsaved change of the document.
    Form().ClmaxBox()->setValue(1.25);
    EXPECT_TRUE(forms.MainForm.isWindowModified());
    dialogs.Answers = {table};
    Form().EngineBox()->setCurrentIndex(2);
    Form().GearRatioBox()->setValue(2);
    Form().RatedRpmBox()->setValue(5400);
    Form().RepitchBox()->setCurrentIndex(static_cast<int>(RepitchAim::CruiseRpm));
    Form().RepitchRpmBox()->setValue(5300);
    Form().Noise()->DistanceBox()->setValue(200);  // ft
    Form().Noise()->AngleBox()->setValue(120);
    Form().Noise()->HarmonicsBox()->setValue(6);
    const Json& settings = session.DesignSettings(PerformanceSettingsKey);
    EXPECT_NEAR(settings["noise"]["observerDistanceM"].get<double>(), 200 * 0.3048, 1e-9);
    EXPECT_EQ(settings["noise"]["observerAngleDeg"], 120);
    EXPECT_EQ(settings["noise"]["harmonics"], 6);
    EXPECT_EQ(settings["engineModel"], "table");
    EXPECT_EQ(settings["gearRatio"], 2.0);
    EXPECT_EQ(settings["ratedRPM"], 5400);
    EXPECT_EQ(settings["clMax"], 1.25);
    EXPECT_EQ(settings["repitchTarget"], "cruise-rpm=5300");
    const PerformanceStudy numbers = Form().Study();
    ASSERT_TRUE(Commands().SaveDesign());
    const tarvex::DesignDocument saved = tarvex::ReadDesignFile(Path("kept.tarvex").toStdString());
    EXPECT_TRUE(saved.Performance["gearRatio"].is_number());

    // A new design shows the defaults; opening the file again every control as it was.
    Commands().NewDesign();
    EXPECT_EQ(Form().EngineBox()->currentIndex(), 0);
    EXPECT_EQ(Form().GearRatioBox()->value(), 1);
    EXPECT_EQ(Form().ClmaxBox()->value(), DefaultCLmax);
    EXPECT_EQ(Form().RepitchBox()->currentIndex(), 0);
    EXPECT_EQ(Form().Noise()->DistanceBox()->value(), 100);
    Commands().OpenDesignFile(Path("kept.tarvex"));
    ASSERT_TRUE(messages.Messages.empty()) << messages.Messages.front();
    EXPECT_EQ(Form().EngineBox()->currentIndex(), 2);
    EXPECT_EQ(Form().EngineTablePath(), table);
    EXPECT_EQ(Form().GearRatioBox()->value(), 2);
    EXPECT_EQ(Form().RatedRpmBox()->value(), 5400);  // not the design's cruise RPM
    EXPECT_EQ(Form().ClmaxBox()->value(), 1.25);
    EXPECT_EQ(Form().RepitchBox()->currentIndex(), static_cast<int>(RepitchAim::CruiseRpm));
    EXPECT_EQ(Form().RepitchRpmBox()->value(), 5300);
    EXPECT_NEAR(Form().Noise()->DistanceBox()->value(), 200, 1e-9);
    EXPECT_EQ(Form().Noise()->AngleBox()->value(), 120);
    EXPECT_EQ(Form().Noise()->HarmonicsBox()->value(), 6);
    EXPECT_FALSE(forms.MainForm.isWindowModified());
    EXPECT_EQ(Form().Study().StaticPoint->Point.Thrust, numbers.StaticPoint->Point.Thrust);
    EXPECT_EQ(Form().Study().DeltaBeta, numbers.DeltaBeta);
}

// Whatever the window keeps in the design file is read back: every box at either end of its
// range, in either unit system, saved, then read strictly as tarvex-analyze --input reads it and
// opened again by the window with every box as it was.
TEST_F(PerformanceSettingsTest, EveryBoxAtEitherEndOfItsRangeReadsBack)
{
    forms.MainForm.CalculateButtonClick();
    Form().Tabs()->setCurrentWidget(Form().Noise());  // the Noise tab follows the units when shown
    Form().RepitchBox()->setCurrentIndex(static_cast<int>(RepitchAim::StaticRpm));
    for (const UnitSystem units : {UnitSystem::US, UnitSystem::SI}) {
        session.SetUnits(units, ".");
        for (const bool atLow : {true, false}) {
            SCOPED_TRACE(std::string(units == UnitSystem::US ? "US" : "SI") + (atLow ? " low" : " high"));
            std::vector<QDoubleSpinBox*> reals = {Form().GearRatioBox(), Form().ClmaxBox(),
                                                   Form().Noise()->DistanceBox(), Form().Noise()->AngleBox(),
                                                   Form().Noise()->HeightBox(), Form().Noise()->OverflightSpeedBox()};
            std::vector<QSpinBox*> wholes = {Form().RatedRpmBox(), Form().RepitchRpmBox(),
                                             Form().Noise()->HarmonicsBox()};
            for (QDoubleSpinBox* box : reals)
                box->setValue(atLow ? box->minimum() : box->maximum());
            for (QSpinBox* box : wholes)
                box->setValue(atLow ? box->minimum() : box->maximum());
            std::vector<double> shown;
            for (QDoubleSpinBox* box : reals)
                shown.push_back(box->value());
            for (QSpinBox* box : wholes)
                shown.push_back(box->value());

            const QString file = Path("ends.tarvex");
            dialogs.Answers = {file};
            ASSERT_TRUE(Commands().SaveDesignAs());
            const tarvex::DesignDocument saved = tarvex::ReadDesignFile(file.toStdString());
            EXPECT_NO_THROW((void)tarvex::ReadStudySettingsStrictly(saved.Performance)) << saved.Performance.dump();
            std::ostringstream out, err;
            const std::string path = file.toStdString();
            const char* argv[] = {"tarvex-analyze", "--input", path.c_str(), "--at-rpm", "2700", "--format", "csv"};
            EXPECT_NE(tarvex::cli::RunAnalyzeCommand(7, argv, out, err), 2) << err.str();

            Commands().NewDesign();
            Commands().OpenDesignFile(file);
            ASSERT_TRUE(messages.Messages.empty()) << messages.Messages.front();
            std::vector<double> opened;
            for (QDoubleSpinBox* box : reals)
                opened.push_back(box->value());
            for (QSpinBox* box : wholes)
                opened.push_back(box->value());
            EXPECT_EQ(opened, shown);
        }
    }
}

TEST_F(PerformanceSettingsTest, BadValuesInAFileFallBackToTheirDefaults)
{
    tarvex::DesignDocument doc;
    doc.Performance =
        Json{{"engineModel", "diesel"},           {"ratedRPM", "2800"},           {"gearRatio", -3}, {"clMax", 1e300},
             {"repitchTarget", "static-rpm=abc"}, {"futureKey", {{"kept", true}}}};
    ASSERT_EQ(tarvex::WriteDesignFile(Path("bad.tarvex").toStdString(), doc), "");
    Json table = doc.Performance;
    table["engineModel"] = "table";
    table["engineTable"] = Path("broken.txt").toStdString();
    table["gearRatio"] = 1.2;
    Write(Path("broken.txt"), "2000 90\n\n2700 x\n");
    doc.Performance = table;
    ASSERT_EQ(tarvex::WriteDesignFile(Path("table.tarvex").toStdString(), doc), "");

    Commands().OpenDesignFile(Path("bad.tarvex"));
    EXPECT_TRUE(messages.Messages.empty());
    ASSERT_TRUE(session.HasResults());
    EXPECT_EQ(Form().EngineBox()->currentIndex(), 0);
    EXPECT_EQ(Form().RatedRpmBox()->value(), 2700);  // the design's cruise RPM
    EXPECT_EQ(Form().GearRatioBox()->value(), 1);
    EXPECT_EQ(Form().ClmaxBox()->value(), DefaultCLmax);
    EXPECT_EQ(Form().RepitchBox()->currentIndex(), 0);
    EXPECT_EQ(Form().Sweep().size(), 41u);

    // A table that cannot be read: said with its file and line, the default engine, the rest kept.
    Commands().OpenDesignFile(Path("table.tarvex"));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_TRUE(messages.Messages[0].Text.contains(QStringLiteral("broken.txt: line 3: "))) << messages.Messages[0];
    EXPECT_EQ(Form().EngineBox()->currentIndex(), 0);
    EXPECT_EQ(Form().GearRatioBox()->value(), 1.2);

    // A change keeps the keys this version does not know.
    Form().ClmaxBox()->setValue(1.3);
    const Json& settings = session.DesignSettings(PerformanceSettingsKey);
    EXPECT_EQ(settings["futureKey"]["kept"], true);
    EXPECT_EQ(settings["engineModel"], "torque");
    EXPECT_FALSE(settings.contains("ratedRPM"));
    EXPECT_FALSE(settings.contains("repitchTarget"));
    EXPECT_TRUE(forms.MainForm.isWindowModified());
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
