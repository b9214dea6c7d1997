// The build sheet window: its table against the geometry core in both units, its answer to
// stations that do not fit, its files against tarvex-design's own, the folder it remembers, its
// choices kept in the design file, the menu command and its place.

#include "BuildSheetForm.h"

#include "Application.h"
#include "DesignCommand.h"
#include "DesignDocument.h"
#include "DesignFileCommands.h"
#include "DesignSession.h"
#include "FileDialogQueue.h"
#include "MessageRecorder.h"
#include "SettingsFile.h"
#include "StrengthSettings.h"
#include "StrengthTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

namespace {

using namespace tarvex;

std::string Read(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunDesign(std::vector<std::string> args, std::string& err, std::string* printed = nullptr)
{
    args.insert(args.begin(), "tarvex-design");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, errors;
    const int status = cli::RunDesignCommand(static_cast<int>(argv.size()), argv.data(), out, errors);
    err = errors.str();
    if (printed)
        *printed = out.str();
    return status;
}

/// Sets the spacing as a user does: the kind from its box, then the text typed and left.
void ChooseSpacing(TBuildSheetForm& form, int kind, const QString& text)
{
    form.SpacingKindBox()->setCurrentIndex(kind);
    form.SpacingEdit()->setText(text);
    emit form.SpacingEdit()->editingFinished();
}

/// The strength summary as a user reads it, without its markup.
QString SummaryText(const TBuildSheetForm& form)
{
    return QTextDocumentFragment::fromHtml(form.StrengthSummaryLabel()->text()).toPlainText();
}

QPushButton* Button(const QWidget& form, const QString& text)
{
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

class BuildSheetFormTest : public ::testing::Test {
protected:
    BuildSheetFormTest() { session.Calculate("."); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    MessageRecorder messages;
    FileDialogQueue dialogs;
    DesignSession session;
    TBuildSheetForm form{session, dir.filePath(QStringLiteral("Tarvex.ini")).toStdString()};
};

TEST_F(BuildSheetFormTest, TableIsTheCoresStationTableInEitherUnit)
{
    ASSERT_TRUE(session.HasResults());
    geometry::BuildSheet core;
    ASSERT_EQ(geometry::MakeBuildSheet(session.Inputs(), session.Results(), {}, core), "");
    ASSERT_EQ(form.Table()->rowCount(), static_cast<int>(core.Stations.size()));
    EXPECT_EQ(form.SpacingText(), QStringLiteral("10%"));
    const auto& columns = geometry::StationColumns();
    for (const auto& [index, unit, heading] : {std::tuple{0, geometry::LengthUnit::Inches, "Radius\nin"},
                                               std::tuple{1, geometry::LengthUnit::Millimetres, "Radius\nmm"}}) {
        form.UnitBox()->setCurrentIndex(index);
        EXPECT_EQ(form.Table()->horizontalHeaderItem(1)->text(), QString::fromLatin1(heading));
        for (int r = 0; r < form.Table()->rowCount(); ++r) {
            EXPECT_EQ(form.Table()->item(r, 0)->text(), QString::number(r + 1));
            for (std::size_t c = 0; c < columns.size(); ++c)
                EXPECT_EQ(form.Table()->item(r, static_cast<int>(c) + 1)->text().toStdString(),
                          geometry::StationValueText(core.Stations[std::size_t(r)], columns[c], unit))
                    << r << ' ' << columns[c].Name;
        }
    }
    // The hub boxes keep their length through a change of unit.
    form.UnitBox()->setCurrentIndex(0);
    form.HubRadiusBox()->setValue(1.5);
    form.UnitBox()->setCurrentIndex(1);
    EXPECT_EQ(form.HubRadiusBox()->suffix(), QStringLiteral(" mm"));
    EXPECT_DOUBLE_EQ(form.HubRadiusBox()->value(), 38.1);
    // The window's unit follows the session's; a design that names none starts in the
    // session's unit and on its paper.
    session.SetUnits(UnitSystem::SI, ".");
    EXPECT_EQ(form.Unit(), geometry::LengthUnit::Millimetres);
    DesignSession metricSession;
    metricSession.SetUnits(UnitSystem::SI, ".");
    TBuildSheetForm metric(metricSession, Path("Tarvex.ini").toStdString());
    EXPECT_EQ(metric.Unit(), geometry::LengthUnit::Millimetres);
    EXPECT_EQ(metric.Paper(), report::Paper::A4);
    EXPECT_TRUE(messages.Messages.empty());
}

// The Strength part shows the core's strength of the shown sheet in the chosen wood: the case
// table's rows are the core's, the weakest station last; the wood goes into the design file and
// a wood of the user's own keeps its values through a change of units.
TEST_F(BuildSheetFormTest, StrengthPartShowsTheCoresStressesAndKeepsTheWood)
{
    ASSERT_EQ(form.Strength().Cases.size(), 3u);
    EXPECT_EQ(form.Material().Name, "birch");
    const structure::StrengthReport expected =
        structure::DesignStrength(session.Inputs(), session.Results(), form.Sheet(), *structure::FindWood("birch"));
    EXPECT_EQ(form.Strength().MinSafetyFactor, expected.MinSafetyFactor);
    ASSERT_EQ(form.CaseBox()->count(), 3);
    form.CaseBox()->setCurrentIndex(0);
    const structure::CaseStrength& brake = expected.Cases[0];
    ASSERT_GE(brake.Weakest, 0);
    QTableWidget* table = form.StrengthTable();
    ASSERT_EQ(table->rowCount(), 12);  // every tenth station and the weakest
    const auto weakest = static_cast<std::size_t>(brake.Weakest);
    const std::vector<std::string> row =
        structure::StrengthRowTexts(expected.Blade.Stations[weakest], brake.Stations[weakest], UnitSystem::US);
    for (int c = 0; c < table->columnCount(); ++c)
        EXPECT_EQ(table->item(11, c)->text().toStdString(), row[static_cast<std::size_t>(c)]);
    EXPECT_TRUE(table->item(11, 0)->font().bold());
    // The cases first, each with its smallest safety factor: whether the blade holds comes first.
    EXPECT_TRUE(SummaryText(form).startsWith(QStringLiteral("Brake release: "))) << SummaryText(form).toStdString();
    // Weick's rule as the command prints it for the same design, its source and the wood's in
    // the tip.
    std::string err, printed;
    ASSERT_EQ(RunDesign({"--strength"}, err, &printed), 0) << err;
    const std::size_t weick = printed.find("Weick's rule: ");
    ASSERT_NE(weick, std::string::npos);
    const std::string line = printed.substr(weick, printed.find('\n', weick) - weick);
    EXPECT_EQ(line, "Weick's rule: " + structure::WeickText(expected.Weick, UnitSystem::US));
    // Every summary line the command prints, warnings and notes too, stands in the window as
    // printed, except the sources, which are in the tip.
    for (const structure::StrengthLine& summary : structure::StrengthSummary(expected, UnitSystem::US)) {
        const std::string printedLine = summary.Label + ": " + summary.Value;
        EXPECT_NE(printed.find(printedLine + '\n'), std::string::npos) << printedLine;
        EXPECT_EQ(SummaryText(form).contains(QString::fromStdString(printedLine)), !summary.Source)
            << printedLine;
    }
    EXPECT_TRUE(SummaryText(form).contains(QStringLiteral("birch is named for it")));
    EXPECT_TRUE(form.StrengthSummaryLabel()->toolTip().contains(QString::fromUtf8(structure::WeickRuleSource)));
    EXPECT_TRUE(form.StrengthSummaryLabel()->toolTip().contains(QString::fromStdString(expected.Wood.Source)));
    EXPECT_FALSE(SummaryText(form).contains(QStringLiteral("homebuiltairplanes")));

    form.MaterialBox()->setCurrentIndex(form.MaterialBox()->findData(QStringLiteral("spruce")));
    EXPECT_EQ(form.Strength().Wood.Name, "spruce");
    EXPECT_LT(form.Strength().MinSafetyFactor, expected.MinSafetyFactor);
    EXPECT_EQ(session.DesignSettings(BuildSheetSettingsKey)[MaterialKey], "spruce");
    EXPECT_FALSE(form.DensityBox()->isEnabled());

    form.MaterialBox()->setCurrentIndex(form.MaterialBox()->findData(QStringLiteral("user")));
    EXPECT_TRUE(form.DensityBox()->isEnabled());
    form.DensityBox()->setValue(40);        // lb/ft^3
    form.CompressionBox()->setValue(6000);  // psi
    emit form.CompressionBox()->editingFinished();
    EXPECT_NEAR(form.Material().Density, 40 * 16.018463373960138, 1e-9);
    session.SetUnits(UnitSystem::SI, ".");
    EXPECT_EQ(form.DensityBox()->value(), 641);               // kg/m^3, whole
    EXPECT_NEAR(form.CompressionBox()->value(), 41.4, 0.05);  // MPa
    EXPECT_NEAR(form.Material().Density, 40 * 16.018463373960138, 1e-9);
    EXPECT_NEAR(ReadMaterialSetting(session.DesignSettings(BuildSheetSettingsKey)).Density, 40 * 16.018463373960138,
                1e-6);

    // A material far too weak: the cases in which the blade would break are the summary's first
    // lines, in red.
    form.TensionBox()->setValue(0.1);      // MPa
    form.CompressionBox()->setValue(0.1);  // MPa
    emit form.CompressionBox()->editingFinished();
    ASSERT_LT(form.Strength().MinSafetyFactor, 1);
    EXPECT_TRUE(SummaryText(form).section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("would break")))
        << SummaryText(form).toStdString();
    EXPECT_TRUE(form.StrengthSummaryLabel()->text().contains(QStringLiteral("#b00000")));
}

// The greyed boxes show the wood the strength is worked out in, in either unit, with the Wood
// Handbook's figures for Sitka spruce; a wood of the user's own starts from the one shown.
TEST_F(BuildSheetFormTest, TheWoodShownIsTheWoodUsed)
{
    for (const UnitSystem units : {UnitSystem::US, UnitSystem::SI}) {
        session.SetUnits(units, ".");
        for (const structure::Material& wood : structure::Woods()) {
            SCOPED_TRACE(wood.Name);
            form.MaterialBox()->setCurrentIndex(form.MaterialBox()->findData(QString::fromStdString(wood.Name)));
            ASSERT_EQ(form.Material().Name, wood.Name);
            EXPECT_EQ(form.Strength().Wood.Name, wood.Name);
            for (const auto& [box, what, value] :
                 {std::tuple{form.DensityBox(), Quantity::MaterialDensity, wood.Density},
                  std::tuple{form.TensionBox(), Quantity::Stress, wood.TensionParallel},
                  std::tuple{form.CompressionBox(), Quantity::Stress, wood.CompressionParallel}}) {
                EXPECT_NEAR(box->value(), FromCoherentSI(what, value, units), 0.5 * std::pow(10.0, -box->decimals()))
                    << box->toolTip().toStdString();
                EXPECT_FALSE(box->isEnabled());
            }
        }
    }
    session.SetUnits(UnitSystem::US, ".");
    form.MaterialBox()->setCurrentIndex(form.MaterialBox()->findData(QStringLiteral("spruce")));
    EXPECT_EQ(form.DensityBox()->text(), QStringLiteral("27.97 lb/ft\u00b3"));
    EXPECT_EQ(form.TensionBox()->text(), QStringLiteral("10200 psi"));
    EXPECT_EQ(form.CompressionBox()->text(), QStringLiteral("5610 psi"));

    form.MaterialBox()->setCurrentIndex(form.MaterialBox()->findData(QStringLiteral("user")));
    EXPECT_TRUE(form.DensityBox()->isEnabled());
    EXPECT_EQ(form.DensityBox()->text(), QStringLiteral("27.97 lb/ft\u00b3"));
    EXPECT_EQ(form.Material().Name, structure::UserMaterialName);
    EXPECT_NEAR(form.Material().CompressionParallel, structure::FindWood("spruce")->CompressionParallel, 1e-6);
    EXPECT_TRUE(messages.Messages.empty());
}

// A wood of the user's own takes in its fields only what a design file keeps: the fields' ends
// are the core's range in either unit system, so the window never computes with a value the
// file would refuse on opening, nor shows one it does not compute with.
TEST_F(BuildSheetFormTest, MaterialFieldsHoldOnlyWhatADesignFileKeeps)
{
    form.MaterialBox()->setCurrentIndex(form.MaterialBox()->findData(QStringLiteral("user")));
    for (const UnitSystem units : {UnitSystem::US, UnitSystem::SI}) {
        session.SetUnits(units, ".");
        for (const bool top : {false, true}) {
            for (QDoubleSpinBox* box : {form.DensityBox(), form.TensionBox(), form.CompressionBox()}) {
                box->setValue(top ? box->maximum() : box->minimum());
                emit box->editingFinished();
            }
            EXPECT_EQ(form.Material().Name, structure::UserMaterialName);
            DesignDocument document;
            document.BuildSheet = session.DesignSettings(BuildSheetSettingsKey);
            EXPECT_NO_THROW(ParseDesignDocument(DesignDocumentText(document), "own.tarvex"))
                << document.BuildSheet.dump();
        }
    }
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(BuildSheetFormTest, EveryPartKeepsItsRoomInASmallWindow)
{
    // The room of a screen at 200 %, and a roomy one: a part squeezed below its smallest size
    // (the strength picture under the long summary) would be cut off at the bottom.
    for (const QSize size : {QSize(780, 560), QSize(1000, 720)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        form.resize(size);
        form.show();
        QCoreApplication::processEvents();
        for (const QWidget* w : form.findChildren<QWidget*>()) {
            if (!w->isVisible() || w->minimumHeight() == 0 || !w->parentWidget())
                continue;
            EXPECT_GE(w->height(), w->minimumHeight()) << w->metaObject()->className();
            EXPECT_LE(w->geometry().bottom(), w->parentWidget()->rect().bottom()) << w->metaObject()->className();
        }
        form.hide();
    }
}

TEST_F(BuildSheetFormTest, FollowsEveryNewDesignAndKeepsTheSelectedStation)
{
    form.Table()->setCurrentCell(4, 2);
    EXPECT_EQ(form.SelectedStation(), 4);
    const double tip = form.Sheet().TipInches;
    DesignInputTexts texts = session.InputTexts();
    texts.MaxTipSpeed = "700";
    session.SetInputTexts(texts);
    session.Calculate(".");
    EXPECT_LT(form.Sheet().TipInches, tip - 1);
    geometry::BuildSheet core;
    ASSERT_EQ(geometry::MakeBuildSheet(session.Inputs(), session.Results(), {}, core), "");
    ASSERT_EQ(form.Table()->rowCount(), 9);  // the hub end at 22 %, then every 10 % from 30 %
    EXPECT_EQ(form.Table()->item(8, 1)->text().toStdString(),
              geometry::StationValueText(core.Stations[8], geometry::StationColumns()[0], form.Unit()));
    EXPECT_EQ(form.SelectedStation(), 4);
    // New stations: the drawings stay nearest the same place along the blade, 60 %.
    ChooseSpacing(form, TBuildSheetForm::PercentStep, QStringLiteral("5"));
    EXPECT_NEAR(form.Sheet().Stations.at(std::size_t(form.SelectedStation())).RadiusPercent, 60, 1e-9);
    EXPECT_EQ(form.Table()->currentRow(), form.SelectedStation());
}

TEST_F(BuildSheetFormTest, StationsThatDoNotFitAreShownBesideTheSpacingAndTheLastGoodTableStays)
{
    // A step may be typed with its unit, or without.
    ChooseSpacing(form, TBuildSheetForm::InchStep, QStringLiteral("4in"));
    EXPECT_EQ(form.SpacingText(), QStringLiteral("4in"));
    ChooseSpacing(form, TBuildSheetForm::InchStep, QStringLiteral("4"));
    ASSERT_EQ(form.Problem(), QString());
    struct Case {
        int Kind;
        const char* Text;
        const char* Message;
    };
    const std::array<Case, 5> cases = {{
        {TBuildSheetForm::PercentStep, "ten", "'ten' is not a number: type the step, such as 10"},
        {TBuildSheetForm::MillimetreStep, "0", "must be more than zero"},
        {TBuildSheetForm::InchStep, "0.001", "more than 500 stations"},
        {TBuildSheetForm::RadiusList, "10in,200in", "The station '200in' lies off the blade, which runs from 7.47"},
        {TBuildSheetForm::RadiusList, "8in", "two radii or more"},
    }};
    for (const Case& c : cases) {
        // Choosing the kind shows its default spacing; then the text typed does not fit.
        form.SpacingKindBox()->setCurrentIndex(c.Kind);
        const std::string good = geometry::StationTableCsv(form.Sheet());
        const int rows = form.Table()->rowCount();
        const nlohmann::ordered_json stored = session.DesignSettings(BuildSheetSettingsKey)["stations"];
        ASSERT_GT(rows, 0);
        form.SpacingEdit()->setText(QString::fromLatin1(c.Text));
        emit form.SpacingEdit()->editingFinished();
        EXPECT_TRUE(form.Problem().contains(QString::fromLatin1(c.Message))) << form.Problem().toStdString();
        bool shown = false;
        for (const QLabel* l : form.findChildren<QLabel*>())
            shown = shown || l->text().contains(QString::fromLatin1(c.Message));
        EXPECT_TRUE(shown) << c.Text;
        EXPECT_EQ(form.Table()->rowCount(), rows) << c.Text;
        EXPECT_EQ(geometry::StationTableCsv(form.Sheet()), good) << c.Text;
        // The design keeps the stations that worked.
        EXPECT_EQ(session.DesignSettings(BuildSheetSettingsKey)["stations"], stored) << c.Text;
    }
    // Exports refuse with the reason rather than write stations other than those asked for.
    Button(form, QStringLiteral("CSV..."))->click();
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_TRUE(messages.Messages[0].Text.contains(QStringLiteral("two radii or more")));
    EXPECT_TRUE(dialogs.Starts.empty());
    ChooseSpacing(form, TBuildSheetForm::RadiusList, QStringLiteral("30%,8in,250mm"));
    EXPECT_EQ(form.Problem(), QString());
    EXPECT_EQ(form.Table()->rowCount(), 3);
}

// The window's files are tarvex-design's files of the same design, byte for byte.
// The station text as a user types it: each kind keeps its own text, a single radius in the list
// says a list wants two, and a text that reads clears the old message before it is applied.
TEST_F(BuildSheetFormTest, StationTextKeptPerKindAndMessagesFollowTheTyping)
{
    auto* problem = form.findChildren<QLabel*>().front();
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->styleSheet().contains(QStringLiteral("color")))
            problem = label;
    ChooseSpacing(form, TBuildSheetForm::RadiusList, QStringLiteral("20%,60%,100%"));
    ChooseSpacing(form, TBuildSheetForm::PercentStep, QStringLiteral("5"));
    form.SpacingKindBox()->setCurrentIndex(TBuildSheetForm::RadiusList);
    EXPECT_EQ(form.SpacingEdit()->text(), QStringLiteral("20%,60%,100%"));
    form.SpacingKindBox()->setCurrentIndex(TBuildSheetForm::PercentStep);
    EXPECT_EQ(form.SpacingEdit()->text(), QStringLiteral("5"));

    ChooseSpacing(form, TBuildSheetForm::RadiusList, QStringLiteral("50"));
    EXPECT_TRUE(form.Problem().startsWith(QStringLiteral("A list of stations has two radii or more")))
        << form.Problem().toStdString();
    EXPECT_FALSE(problem->text().isEmpty());
    // Typed: the edit says so as it changes.
    form.SpacingEdit()->setText(QStringLiteral("50%,90%"));
    emit form.SpacingEdit()->textEdited(form.SpacingEdit()->text());
    EXPECT_TRUE(problem->text().isEmpty()) << "the text reads: the old message goes";
    emit form.SpacingEdit()->editingFinished();
    EXPECT_TRUE(form.Problem().isEmpty());
    EXPECT_EQ(form.Table()->rowCount(), 2);
}

TEST_F(BuildSheetFormTest, ExportsAreTheCommandLinesFilesAndTheFolderIsRemembered)
{
    ChooseSpacing(form, TBuildSheetForm::InchStep, QStringLiteral("2"));
    QDir(dir.path()).mkdir(QStringLiteral("window"));
    QDir(dir.path()).mkdir(QStringLiteral("cli"));
    struct Case {
        const char* Button;
        const char* Name;
        const char* Flag;
        bool AllBlades;
        double HubRadius, HubHeight;  ///< in the window's unit, inches; 0 for the default
        std::vector<std::string> HubFlags;
    };
    const std::array<Case, 5> cases = {{
        {"CSV...", "sheet.csv", "--build-sheet", false, 0, 0, {}},
        {"DXF...", "sheet.dxf", "--dxf", false, 0, 0, {}},
        {"STL...", "blade.stl", "--stl", false, 0, 0, {}},
        {"STL...", "prop.stl", "--stl", true, 0, 0, {"--all-blades"}},
        {"STL...", "hub.stl", "--stl", true, 1.5, 2, {"--all-blades", "--hub-radius", "1.5in", "--hub-height", "2in"}},
    }};
    for (const Case& c : cases) {
        const QString mine = Path("window/") + QString::fromLatin1(c.Name);
        const QString theirs = Path("cli/") + QString::fromLatin1(c.Name);
        form.AllBladesCheck()->setChecked(c.AllBlades);
        form.HubRadiusBox()->setValue(c.HubRadius);
        form.HubHeightBox()->setValue(c.HubHeight);
        dialogs.Answers.push_back(mine);
        Button(form, QString::fromLatin1(c.Button))->click();
        std::vector<std::string> args = {"--stations", "2in", c.Flag, theirs.toStdString()};
        args.insert(args.end(), c.HubFlags.begin(), c.HubFlags.end());
        std::string err;
        ASSERT_EQ(RunDesign(args, err), cli::ExitDesigned) << err;
        const std::string bytes = Read(mine);
        EXPECT_GT(bytes.size(), 200u) << c.Name;
        EXPECT_TRUE(bytes == Read(theirs)) << c.Name;
    }
    // The first dialog starts in the home folder, every later one where the last file went.
    ASSERT_EQ(dialogs.Starts.size(), cases.size());
    EXPECT_EQ(dialogs.Starts[0], QDir(QDir::homePath()).filePath(QStringLiteral("stations.csv")));
    EXPECT_EQ(dialogs.Starts[1], Path("window/sections.dxf"));
    EXPECT_EQ(form.LastFolder(), Path("window"));
    // A cancelled dialog writes nothing and says nothing.
    Button(form, QStringLiteral("DXF..."))->click();

    // Templates on the chosen paper, read back by poppler: the pages and every text on them as
    // tarvex-design draws them (the files differ in their creation dates).
    form.PaperBox()->setCurrentIndex(1);
    dialogs.Answers.push_back(Path("window/templates.pdf"));
    Button(form, QStringLiteral("Templates PDF..."))->click();
    QProcess design;
    design.start(QString::fromUtf8(TARVEX_DESIGN_PROGRAM),
                 {QStringLiteral("--stations"), QStringLiteral("2in"), QStringLiteral("--templates"),
                  Path("cli/templates.pdf"), QStringLiteral("--paper"), QStringLiteral("a4")});
    ASSERT_TRUE(design.waitForFinished(60000));
    ASSERT_EQ(design.exitCode(), 0) << design.readAllStandardError().toStdString();
    const auto poppler = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString info = poppler(QStringLiteral("pdfinfo"), {Path("window/templates.pdf")});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    const QString mine = poppler(QStringLiteral("pdftotext"), {Path("window/templates.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(mine.contains(QStringLiteral("Station 15")));
    EXPECT_EQ(mine, poppler(QStringLiteral("pdftotext"), {Path("cli/templates.pdf"), QStringLiteral("-")}));
    EXPECT_TRUE(messages.Messages.empty()) << messages.Messages.front();
}

// The STEP button writes what tarvex-design --step writes for the same blade, all blades and
// hub included, apart from the time stamp in the file's header.
TEST_F(BuildSheetFormTest, TheStepSolidIsTheCommandLines)
{
    // The file's date from the environment, which the command inherits: the same bytes.
    ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "1700000000", 1), 0);
    for (const bool all : {false, true}) {
        form.AllBladesCheck()->setChecked(all);
        const QString mine = Path(all ? "window-all.step" : "window.step");
        const QString theirs = Path(all ? "cli-all.step" : "cli.step");
        dialogs.Answers.push_back(mine);
        Button(form, QStringLiteral("STEP..."))->click();
        QStringList args{QStringLiteral("--step"), theirs};
        if (all)
            args << QStringLiteral("--all-blades");
        QProcess design;
        design.start(QString::fromUtf8(TARVEX_DESIGN_PROGRAM), args);
        ASSERT_TRUE(design.waitForFinished(300000));
        ASSERT_EQ(design.exitCode(), 0) << design.readAllStandardError().toStdString();
        const std::string bytes = Read(mine);
        EXPECT_TRUE(bytes.starts_with("ISO-10303-21;")) << bytes.substr(0, 40);
        // Not EXPECT_EQ: the message of a difference would print megabytes.
        EXPECT_TRUE(bytes == Read(theirs)) << all;
    }
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_TRUE(messages.Messages.empty()) << messages.Messages.front();
}

TEST_F(BuildSheetFormTest, AFileThatCannotBeWrittenIsNamedWithTheReasonAndLeftOut)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const std::array<std::pair<const char*, const char*>, 5> cases = {{
        {"CSV...", "station table"},
        {"DXF...", "DXF drawing"},
        {"STL...", "STL solid"},
        {"STEP...", "STEP solid"},
        {"Templates PDF...", "templates"},
    }};
    for (const auto& [button, what] : cases) {
        for (const QString& path : {Path("missing/out"), Path("folder")}) {
            messages.Messages.clear();
            dialogs.Answers.push_back(path);
            Button(form, QString::fromLatin1(button))->click();
            ASSERT_EQ(messages.Messages.size(), 1u) << button;
            EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Error);
            EXPECT_TRUE(messages.Messages[0].Text.contains(path)) << messages.Messages[0];
            EXPECT_TRUE(messages.Messages[0].Text.startsWith(
                QStringLiteral("Cannot write the %1 to '%2': ").arg(QString::fromLatin1(what), path)))
                << messages.Messages[0];
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("folder")});
    EXPECT_TRUE(QDir(Path("folder")).isEmpty());
}

// The choices belong to the design: saved with it, brought back when it is opened, a change
// is an unsaved change, and what this version does not know is kept.
TEST(BuildSheetWindow, ChoicesTravelWithTheDesignFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string settings = dir.filePath(QStringLiteral("Tarvex.ini")).toStdString();
    const QString file = dir.filePath(QStringLiteral("sheet.tarvex"));
    MessageRecorder messages;
    FileDialogQueue dialogs;
    DesignSession session;
    TForms forms(session, settings);
    TBuildSheetForm& form = forms.BuildSheetForm;
    forms.MainForm.CalculateButtonClick();
    dialogs.Answers.push_back(file);
    ASSERT_TRUE(forms.MainForm.FileCommands().SaveDesignAs());
    EXPECT_FALSE(forms.MainForm.FileCommands().IsModified());

    nlohmann::ordered_json future = session.DesignSettings(BuildSheetSettingsKey);
    future["hubEnd"] = "3in";  // a key of a later version
    session.SetDesignSettings(BuildSheetSettingsKey, future);
    ASSERT_TRUE(forms.MainForm.FileCommands().SaveDesign());
    ChooseSpacing(form, TBuildSheetForm::MillimetreStep, QStringLiteral("50"));
    EXPECT_TRUE(forms.MainForm.FileCommands().IsModified());
    ASSERT_TRUE(forms.MainForm.FileCommands().SaveDesign());
    form.UnitBox()->setCurrentIndex(1);
    EXPECT_TRUE(forms.MainForm.FileCommands().IsModified());
    form.PaperBox()->setCurrentIndex(1);
    ASSERT_TRUE(forms.MainForm.FileCommands().SaveDesign());
    EXPECT_EQ(ReadDesignFile(file.toStdString()).BuildSheet,
              nlohmann::ordered_json::parse(
                  R"({"hubEnd":"3in","stations":"50mm","units":"mm","paper":"a4","material":"birch","root":"carved"})"));

    // A new design starts from the defaults; opening the file brings its choices back.
    forms.MainForm.FileCommands().NewDesign();
    EXPECT_EQ(form.SpacingText(), QStringLiteral("10%"));
    EXPECT_EQ(form.Unit(), geometry::LengthUnit::Inches);
    EXPECT_EQ(form.Paper(), report::Paper::Letter);
    forms.MainForm.FileCommands().OpenDesignFile(file);
    EXPECT_EQ(form.SpacingKindBox()->currentIndex(), TBuildSheetForm::MillimetreStep);
    EXPECT_EQ(form.SpacingEdit()->text(), QStringLiteral("50"));
    EXPECT_EQ(form.Unit(), geometry::LengthUnit::Millimetres);
    EXPECT_EQ(form.Paper(), report::Paper::A4);
    EXPECT_FALSE(forms.MainForm.FileCommands().IsModified());
    EXPECT_EQ(form.Table()->item(1, 1)->text(), QStringLiteral("200.00"));

    // Values this version cannot use fall back to the defaults, and stay in the file as read.
    DesignDocument odd = ReadDesignFile(file.toStdString());
    odd.BuildSheet = nlohmann::ordered_json::parse(R"({"stations":"lots","units":"furlong","paper":7})");
    ASSERT_EQ(WriteDesignFile(file.toStdString(), odd), "");
    forms.MainForm.FileCommands().OpenDesignFile(file);
    EXPECT_EQ(form.SpacingText(), QStringLiteral("10%"));
    EXPECT_EQ(form.Unit(), geometry::LengthUnit::Inches);
    EXPECT_EQ(form.Paper(), report::Paper::Letter);
    EXPECT_GT(form.Table()->rowCount(), 0);
    EXPECT_EQ(session.DesignSettings(BuildSheetSettingsKey), odd.BuildSheet);
    EXPECT_TRUE(messages.Messages.empty()) << messages.Messages.front();
}

TEST(BuildSheetWindow, MenuCommandAfterADesignAndPlaceInTheSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string settings = dir.filePath(QStringLiteral("Tarvex.ini")).toStdString();
    MessageRecorder messages;
    DesignSession session;
    {
        TForms forms(session, settings);
        auto* command = forms.MainForm.findChild<QAction*>(QStringLiteral("BuildSheet"));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->text(), QStringLiteral("&Build Sheet\u2026"));
        EXPECT_FALSE(command->isEnabled());
        EXPECT_EQ(forms.BuildSheetForm.Table()->rowCount(), 0);
        forms.MainForm.CalculateButtonClick();
        // Enabled with the other windows of a design's results.
        EXPECT_EQ(command->isEnabled(), forms.MainForm.findChild<QAction*>(QStringLiteral("Performance"))->isEnabled());
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_TRUE(forms.BuildSheetForm.isVisible());
        EXPECT_EQ(forms.BuildSheetForm.Table()->rowCount(), 9);
        forms.BuildSheetForm.move(131, 147);
        forms.BuildSheetForm.resize(1200, 900);
        forms.MainForm.close();
        EXPECT_EQ(ReadSettingInt(settings, "Build Sheet", "Left", -1), forms.BuildSheetForm.frameGeometry().left());
        EXPECT_EQ(ReadSettingInt(settings, "Build Sheet", "Width", -1), 1200);
    }
    TBuildSheetForm again(session, settings);
    EXPECT_EQ(again.ReadPlace().Left, ReadSettingInt(settings, "Build Sheet", "Left", -1));
    EXPECT_EQ(again.ReadPlace().Height, 900);
    // A place on no screen, or of no size, is not taken.
    WriteSettingString(settings, "Build Sheet", "Left", "2000000000");
    WriteSettingString(settings, "Build Sheet", "Height", "-5");
    TBuildSheetForm lost(session, settings);
    EXPECT_EQ(lost.ReadPlace().Left, tarvex::BuildSheetWindow.Default.Left);
    EXPECT_GE(lost.ReadPlace().Height, 300);
}

}  // namespace
