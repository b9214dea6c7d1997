// The printed report: the drawing rules of the labelled lines and data tables on a recording
// page, the whole report as a PDF read back with poppler's tools, Print All with and without a
// printer, and tarvex-design --report.

#include "PdfCheck.h"
#include "PrintReport.h"
#include "StationTablePage.h"
#include "StrengthPage.h"

#include "Application.h"
#include "DesignCalculation.h"
#include "DesignReport.h"
#include "DesignSession.h"
#include "GraphPicture.h"
#include "MainForm.h"
#include "MessageRecorder.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tarvex;
using namespace tarvex::report;

// ---------------------------------------------------------------------------------------------
// A page that records what is drawn on it, with a fixed line height and a width per character.

struct DrawnText {
    int Page;
    int X;
    int Y;
    bool Bold;
    QString Text;
};

struct DrawnLine {
    int Page;
    int X1;
    int Y1;
    int X2;
    int Y2;
};

class RecordingPage final : public PrintPage {
public:
    static constexpr int LineHeight = 10;
    static constexpr int CharacterWidth = 5;

    explicit RecordingPage(int pageHeight) : pageHeight_(pageHeight) {}

    int PageHeight() const override { return pageHeight_; }
    void NewPage() override { ++page_; }
    bool Bold() const override { return bold_; }
    void SetBold(bool bold) override { bold_ = bold; }
    int TextWidth(const QString& text) const override { return CharacterWidth * static_cast<int>(text.size()); }
    int TextHeight(const QString&) const override { return LineHeight; }
    void TextOut(int x, int y, const QString& text) override { Texts.push_back({page_, x, y, bold_, text}); }
    void DrawLine(int x1, int y1, int x2, int y2) override { Lines.push_back({page_, x1, y1, x2, y2}); }

    std::vector<DrawnText> Texts;
    std::vector<DrawnLine> Lines;

private:
    int pageHeight_;
    int page_ = 0;
    bool bold_ = false;
};

// ---------------------------------------------------------------------------------------------

TEST(PrintLabelledLineTest, LabelEndsOnTheRightEdgeUnlessTooWideAndTheValueFollowsIt)
{
    struct Case {
        const char* Name;
        const char* Label;
        int LabelRight;
        int LabelX;
        int ValueX;
    };
    constexpr std::array cases = {
        Case{"right-aligned", "Cruise RPM: ", 100, 40, 100},
        Case{"exactly as wide starts at the edge", "12345678901234567890", 100, 0, 100},
        Case{"wider starts at the edge", "Aircraft or Propeller Type or Name: ", 100, 0, 180},
        Case{"one pixel narrower", "1234567890123456789", 96, 1, 96},
    };
    for (const Case& c : cases) {
        RecordingPage page(1000);
        int y = 37;
        PrintLabelledLine(page, c.LabelRight, y, QString::fromLatin1(c.Label), QStringLiteral("2700"));
        ASSERT_EQ(page.Texts.size(), 2u) << c.Name;
        EXPECT_EQ(page.Texts[0].X, c.LabelX) << c.Name;
        EXPECT_EQ(page.Texts[1].X, c.ValueX) << c.Name;
        EXPECT_EQ(page.Texts[0].Y, 37) << c.Name;
        EXPECT_EQ(page.Texts[1].Y, 37) << c.Name;
        EXPECT_TRUE(page.Texts[0].Bold) << c.Name;
        EXPECT_FALSE(page.Texts[1].Bold) << c.Name;
        EXPECT_FALSE(page.Bold()) << c.Name;
        EXPECT_EQ(y, 37 + RecordingPage::LineHeight) << c.Name;
    }
}

// ---------------------------------------------------------------------------------------------
// Page breaks of a data table. The page is 200 high and a line 10, so the last top that still
// fits is 200 - 10 - 10 = 180.

constexpr int SmallPageHeight = 200;
constexpr int ColumnWidth = 70;

DataTable SmallTable()
{
    DataTable table;
    for (std::size_t k = 0; k < 8; ++k) {
        table.Names[k] = "N" + std::to_string(k);
        table.Units[k] = "U" + std::to_string(k);
    }
    for (int row = 0; row < 3; ++row) {
        DataTable::Row cells;
        for (std::size_t k = 0; k < 8; ++k)
            cells[k] = std::string(1, 'R').append(std::to_string(row)).append(1, 'C').append(std::to_string(k));
        table.Rows.push_back(cells);
    }
    return table;
}

struct Place {
    int Page;
    int Y;
    friend bool operator==(const Place&, const Place&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Place& p)
    {
        return out << "page " << p.Page << " y " << p.Y;
    }
};

struct BreakCase {
    const char* Name;
    int StartY;
    /// First header row, second header row, rule, then the three data rows.
    std::array<Place, 6> Expected;
    int EndY;
    friend void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.Name; }
};

class DataTableBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(DataTableBreakTest, RowsMoveWholeAndHeadersAreNotRepeated)
{
    const BreakCase& c = GetParam();
    RecordingPage page(SmallPageHeight);
    // The table leaves the font regular whatever it was before.
    page.SetBold(true);
    int y = c.StartY;
    PrintDataTable(page, ColumnWidth, y, SmallTable());

    ASSERT_EQ(page.Texts.size(), 5u * 8u);
    ASSERT_EQ(page.Lines.size(), 1u);
    const auto rowPlace = [&](std::size_t row) {
        const DrawnText& first = page.Texts[row * 8];
        for (std::size_t k = 0; k < 8; ++k) {
            const DrawnText& t = page.Texts[row * 8 + k];
            EXPECT_EQ(t.Page, first.Page) << "row " << row << " column " << k;
            EXPECT_EQ(t.Y, first.Y) << "row " << row << " column " << k;
            EXPECT_EQ(t.X, static_cast<int>(k) * ColumnWidth) << "row " << row << " column " << k;
            EXPECT_EQ(t.Bold, row < 2) << "row " << row << " column " << k;
        }
        return Place{first.Page, first.Y};
    };
    EXPECT_EQ(rowPlace(0), c.Expected[0]) << "first header row";
    EXPECT_EQ(rowPlace(1), c.Expected[1]) << "second header row";
    const DrawnLine& rule = page.Lines[0];
    EXPECT_EQ((Place{rule.Page, rule.Y1}), c.Expected[2]) << "rule";
    EXPECT_EQ(rule.Y2, rule.Y1);
    EXPECT_EQ(rule.X1, 0);
    EXPECT_EQ(rule.X2, 8 * ColumnWidth);
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(rowPlace(row + 2), c.Expected[row + 3]) << "data row " << row;
    EXPECT_EQ(page.Texts[16].Text, "R0C0");
    EXPECT_EQ(y, c.EndY);
    EXPECT_FALSE(page.Bold());
}

INSTANTIATE_TEST_SUITE_P(
    PageBreaks, DataTableBreakTest,
    ::testing::Values(
        BreakCase{"FitsOnOnePage", 0, {{{0, 0}, {0, 10}, {0, 25}, {0, 30}, {0, 40}, {0, 50}}}, 60},
        BreakCase{"RowExactlyAtTheLimitStays", 150, {{{0, 150}, {0, 160}, {0, 175}, {0, 180}, {1, 0}, {1, 10}}}, 20},
        BreakCase{"RowOnePixelLowerMovesWhole", 151, {{{0, 151}, {0, 161}, {0, 176}, {1, 0}, {1, 10}, {1, 20}}}, 30},
        BreakCase{"FirstHeaderRowThatDoesNotFitTakesTheHeaderAlong",
                  181,
                  {{{1, 0}, {1, 10}, {1, 25}, {1, 30}, {1, 40}, {1, 50}}},
                  60},
        BreakCase{"BreakBetweenTheHeaderRows", 180, {{{0, 180}, {1, 0}, {1, 15}, {1, 20}, {1, 30}, {1, 40}}}, 50},
        BreakCase{"RuleIsDrawnWithoutTheTest", 170, {{{0, 170}, {0, 180}, {0, 195}, {1, 0}, {1, 10}, {1, 20}}}, 30}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.Name); });

TEST(PrintTableTextTest, BreaksOnTheLimitOfItsOwnLine)
{
    // With no room at all every text starts a page of its own: the test is made before drawing.
    RecordingPage page(15);
    int y = 0;
    PrintTableText(page, 3, QStringLiteral("a"), y);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(page.Texts.size(), 1u);
    EXPECT_EQ(page.Texts[0].Page, 1);
    EXPECT_EQ(page.Texts[0].X, 3);
}

// ---------------------------------------------------------------------------------------------
// Tools and helpers for the PDF.

struct ToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

ToolRun RunTool(const QString& program, const QStringList& arguments,
                const std::optional<QProcessEnvironment>& environment = std::nullopt)
{
    QProcess process;
    if (environment)
        process.setProcessEnvironment(*environment);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool HaveTools()
{
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

/// A field of pdfinfo's answer, such as "Pages" or "Title".
QString PdfInfo(const QString& pdf, const QString& field)
{
    const ToolRun run = RunTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : run.Out.split(u'\n')) {
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

/// The text of `pdf` laid out as on the page, each line's runs of spaces made single.
QStringList PdfLines(const QString& pdf)
{
    const ToolRun run = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lines;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (QString line : run.Out.split(u'\n')) {
        line = line.replace(spaces, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString JoinRow(const DataTable::Row& row)
{
    QStringList cells;
    for (const std::string& cell : row)
        cells << QString::fromStdString(cell);
    return cells.join(u' ');
}

struct Design {
    DesignInputTexts Texts;
    DesignInputs Inputs;
    DesignResults Results;
    DesignSummary Summary;
};

Design StartUpDesign()
{
    Design d;
    ReadDesignInputs(d.Texts, d.Inputs);
    EXPECT_EQ(ComputeDesign(d.Inputs, d.Results), DesignOutcome::Success);
    d.Summary = SummarizeDesign(d.Results);
    return d;
}

// ---------------------------------------------------------------------------------------------

class ReportPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveTools())
            GTEST_SKIP() << "poppler-utils are not installed";
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("report.pdf"));
    }

    QTemporaryDir dir;
    QString pdf;
};

TEST_F(ReportPdfTest, StartUpDesignPrintsItsLinesTablesAndPicture)
{
    const Design d = StartUpDesign();
    ASSERT_EQ(WriteDesignReport(pdf.toStdString(), d.Inputs.AircraftName, d.Texts, d.Summary, d.Results), "");

    // Letter at 1200 dpi: the lines and the first table's start on page 1, the tables end on
    // page 2, the build stations are page 3, the blade's strength page 4, the picture page 5.
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "5");
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), "Tarvex Print for sample data for a cruise prop");
    EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).startsWith("612 x 792 pts"));

    const QStringList lines = PdfLines(pdf);
    QStringList expected;
    for (const LabelledLine& line : ReportLabelledLines(d.Inputs.AircraftName, d.Texts, d.Summary)) {
        if (!line.Label.empty())
            expected << QString::fromStdString(line.Label + line.Value).simplified();
    }
    EXPECT_FALSE(expected.join(u'|').contains("Tip/Hub"));
    const std::array tables = {MakeDataTable(d.Results, 0), MakeDataTable(d.Results, 6)};
    QStringList percents;
    for (const DataTable& table : tables) {
        expected << JoinRow(table.Names) << JoinRow(table.Units);
        for (const DataTable::Row& row : table.Rows) {
            expected << JoinRow(row);
            percents << QString::fromStdString(row[0]);
        }
    }
    const std::vector<std::string> stations = StationTableLines(d.Texts, d.Results);
    ASSERT_FALSE(stations.empty());
    for (const std::string& line : stations)
        if (!line.empty())
            expected << QString::fromStdString(line).simplified();
    const std::vector<std::string> strength =
        StrengthPageLines(d.Texts, d.Results, UnitSystem::US, *structure::FindWood("birch"));
    ASSERT_FALSE(strength.empty());
    EXPECT_EQ(std::count_if(strength.begin(), strength.end(),
                            [](const std::string& line) { return line.starts_with("Weick's rule: "); }),
              1);
    for (const std::string& line : strength)
        if (!line.empty())
            expected << QString::fromStdString(line).simplified();
    EXPECT_EQ(percents.first(), "22");
    EXPECT_EQ(percents[39], "100");
    EXPECT_EQ(expected.filter(QRegularExpression(QStringLiteral("^Prop Radius Prop Radius Lift "))).size(), 1);

    // Every expected line, in order, and nothing between them but the page's own text.
    for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
        if (lines[i] != expected[i]) {
            ADD_FAILURE() << "line " << i << ": '" << lines[i].toStdString() << "' where '"
                          << expected[i].toStdString() << "' was expected";
            break;
        }
    ASSERT_EQ(lines.size(), expected.size());
}

TEST_F(ReportPdfTest, LastPageIsTheGraphPictureInDarkOnWhite)
{
    const Design d = StartUpDesign();
    ASSERT_EQ(WriteDesignReport(pdf.toStdString(), d.Inputs.AircraftName, d.Texts, d.Summary, d.Results), "");
    ASSERT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "5");
    EXPECT_TRUE(PdfLines(pdf).filter(QStringLiteral("Lift")).size() == 1) << "the picture's titles are no text";

    // 300 dpi: each picture pixel covers several page pixels, so a one-pixel line shows whole.
    constexpr int Dpi = 300;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    ASSERT_EQ(
        RunTool(QStringLiteral("pdftoppm"), {"-f", "5", "-l", "5", "-r", QString::number(Dpi), "-png", pdf, prefix})
            .ExitCode,
        0);
    const QImage page(prefix + QStringLiteral("-5.png"));
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.size(), QSize(612 * Dpi / 72, 792 * Dpi / 72));

    // The printable area lies a quarter inch in from every edge and the picture fills it.
    const double margin = 0.25 * Dpi;
    const double sx = (page.width() - 2 * margin) / 411.0;
    const double sy = (page.height() - 2 * margin) / 620.0;
    const auto at = [&](int x, int y) {
        return page.pixelColor(static_cast<int>(margin + (x + 0.5) * sx), static_cast<int>(margin + (y + 0.5) * sy));
    };
    const auto dark = [](const QColor& c) { return c.lightness() < 100; };
    const auto white = [](const QColor& c) { return c.lightness() > 240; };

    struct Sample {
        const char* Name;
        int X;
        int Y;
        bool Dark;
    };
    constexpr std::array samples = {
        Sample{"background", 30, 30, false},
        Sample{"first horizontal axis", 150, 90, true},
        Sample{"just above it", 150, 89, false},
        Sample{"just below it", 150, 91, false},
        Sample{"first vertical axis", 75, 50, true},
        Sample{"right column's last horizontal axis", 300, 590, true},
        Sample{"right column's last vertical axis", 255, 550, true},
        Sample{"below every graph", 200, 610, false},
    };
    for (const Sample& s : samples) {
        const QColor c = at(s.X, s.Y);
        EXPECT_TRUE(s.Dark ? dark(c) : white(c)) << s.Name << ": " << c.name().toStdString();
    }
    EXPECT_TRUE(white(page.pixelColor(5, 5))) << "outside the printable area";

    // Mostly white paper, with dark lines and text.
    int whiteCount = 0;
    int darkCount = 0;
    for (int y = 0; y < page.height(); y += 3) {
        for (int x = 0; x < page.width(); x += 3) {
            const QColor c = page.pixelColor(x, y);
            whiteCount += white(c) ? 1 : 0;
            darkCount += c.lightness() < 160 ? 1 : 0;
        }
    }
    const int total = (page.height() / 3 + 1) * (page.width() / 3 + 1);
    EXPECT_GT(whiteCount, total * 9 / 10);
    EXPECT_GT(darkCount, total / 200);
}

TEST_F(ReportPdfTest, TaperedPlanformAddsTheRatioLineAfterThePlanform)
{
    Design d;
    d.Texts.Planform = PlanformType::TaperedChord;
    d.Texts.TipHubChordRatio = "0.50";
    ReadDesignInputs(d.Texts, d.Inputs);
    ASSERT_EQ(ComputeDesign(d.Inputs, d.Results), DesignOutcome::Success);
    d.Summary = SummarizeDesign(d.Results);
    ASSERT_EQ(WriteDesignReport(pdf.toStdString(), "taper", d.Texts, d.Summary, d.Results), "");

    const QStringList lines = PdfLines(pdf);
    const auto planform = lines.indexOf(QStringLiteral("Planform: Tapered Chord"));
    ASSERT_GE(planform, 0);
    EXPECT_EQ(lines.value(planform + 1), "Tip/Hub Chord Ratio: 0.50");
    EXPECT_EQ(lines.value(planform + 2), "Alpha (degrees): 0");
}

TEST_F(ReportPdfTest, UnwritablePathIsAnErrorAndLeavesNoFile)
{
    const Design d = StartUpDesign();
    const QString missing = dir.filePath(QStringLiteral("no such folder/report.pdf"));
    const std::string problem =
        WriteDesignReport(missing.toStdString(), d.Inputs.AircraftName, d.Texts, d.Summary, d.Results);
    EXPECT_NE(problem.find("Cannot write the report to"), std::string::npos) << problem;
    EXPECT_FALSE(QFile::exists(missing));
}

// The check that stands between Qt's PDF output, which hides failed writes, and the rename over
// an old report: a whole report passes; cut short, or with a piece missing inside, it fails.
TEST_F(ReportPdfTest, OnlyAWholePdfCountsAsWritten)
{
    const Design d = StartUpDesign();
    ASSERT_EQ(WriteDesignReport(pdf.toStdString(), d.Inputs.AircraftName, d.Texts, d.Summary, d.Results), "");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string whole = file.readAll().toStdString();
    ASSERT_GT(whole.size(), 16384u);
    EXPECT_TRUE(PdfIsWhole(whole));
    EXPECT_FALSE(PdfIsWhole(whole.substr(0, 8192)));                       // a file-size limit of 8 KB
    EXPECT_FALSE(PdfIsWhole(whole.substr(0, whole.size() - 7)));           // the end lost
    EXPECT_FALSE(PdfIsWhole(whole.substr(0, 4096) + whole.substr(8192)));  // a block lost inside
    EXPECT_FALSE(PdfIsWhole(std::string(whole.size(), '\0')));             // space reserved, never filled
    EXPECT_FALSE(PdfIsWhole(""));
}

TEST_F(ReportPdfTest, PrinterFieldsFollowThePrintersResolution)
{
    // 3.5 inches of the 12-point font's character height at 72 points an inch.
    const Design d = StartUpDesign();
    const ReportContent content =
        MakeReportContent(d.Inputs.AircraftName, d.Texts, d.Summary, d.Results, GraphPicture(d.Results));
    for (const int dpi : {300, 600, 1200}) {
        const std::unique_ptr<QPrinter> printer = MakePdfPrinter();
        printer->setOutputFileName(pdf);
        printer->setResolution(dpi);
        int labelRight = -1;
        int y = -1;
        PrintReport(*printer, content, labelRight, y);
        EXPECT_EQ(labelRight, dpi * 7 / 2) << dpi;
        EXPECT_GT(y, 0) << dpi;
        EXPECT_LT(y, printer->height()) << dpi;
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "5") << dpi;
    }
}

// ---------------------------------------------------------------------------------------------
// Print All from the main window.

class PrintAllTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { SetPrinterFactory(previous); }

    void UsePdfPrinter(const QString& path)
    {
        previous = SetPrinterFactory([this, path] {
            ++printersMade;
            std::unique_ptr<QPrinter> printer = MakePdfPrinter();
            printer->setOutputFileName(path);
            return printer;
        });
    }

    template <class T>
    T* Find(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    MessageRecorder recorder;
    DesignSession session;
    TMainForm mainForm{session, tarvex::SettingsFilePath};
    TMainForm* const form = &mainForm;
    PrinterFactory previous;
    int printersMade = 0;
};

TEST_F(PrintAllTest, WithoutDefaultPrinterSaysSoAndPrintsNothing)
{
    previous = SetPrinterFactory([this]() -> std::unique_ptr<QPrinter> {
        ++printersMade;
        return nullptr;
    });
    form->CalculateButtonClick();
    ASSERT_TRUE(recorder.Messages.empty());
    form->PrintButtonClick();
    EXPECT_EQ(printersMade, 1);
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0],
              (ShownMessage{QString::fromLatin1(ApplicationTitle),
                            QStringLiteral("There is no default printer currently selected."), MessageIcon::Stop}));
}

TEST_F(PrintAllTest, JobIsTitledWithTheNameOfTheLastCalculation)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    UsePdfPrinter(pdf);
    Find<QLineEdit>("AircraftNameMaskEdit")->setText(QStringLiteral("Tapered test prop"));
    Find<QComboBox>("PlanformComboBox")->setCurrentIndex(1);
    form->CalculateButtonClick();
    // The name is no design input: editing it keeps Print All, and the print keeps the old name.
    Find<QLineEdit>("AircraftNameMaskEdit")->setText(QStringLiteral("renamed since"));
    ASSERT_TRUE(Find<QWidget>("PrintButton")->isEnabled());
    form->PrintButtonClick();

    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(printersMade, 1);
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), "Tarvex Print for Tapered test prop");
    const QStringList lines = PdfLines(pdf);
    EXPECT_EQ(lines.value(0), "Aircraft or Propeller Type or Name: Tapered test prop");
    EXPECT_TRUE(lines.contains(QStringLiteral("Tip/Hub Chord Ratio: .25")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Pitch (inches): ") + Find<QLineEdit>("PitchEdit")->text()));
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "5");
}

TEST_F(PrintAllTest, JobThatCannotStartIsReported)
{
    UsePdfPrinter(dir.filePath(QStringLiteral("no such folder/print.pdf")));
    form->CalculateButtonClick();
    form->PrintButtonClick();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Text, "The print job could not be started.");
    EXPECT_EQ(recorder.Messages[0].Icon, MessageIcon::Stop);
}

// ---------------------------------------------------------------------------------------------
// tarvex-design --report, as a script runs it: no display, no platform named.

class DesignCommandReportTest : public ReportPdfTest {
protected:
    static QProcessEnvironment Headless()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }
    static QString Program() { return QString::fromUtf8(TARVEX_DESIGN_PROGRAM); }
};

TEST_F(DesignCommandReportTest, WritesTheReportWithTheTextsAsGiven)
{
    const ToolRun run = RunTool(
        Program(), {"--airspeed", "200.0", "--planform", "tapered", "--name", "cli prop", "--report", pdf}, Headless());
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), "5");
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), "Tarvex Print for cli prop");
    const QStringList lines = PdfLines(pdf);
    EXPECT_TRUE(lines.contains(QStringLiteral("Cruise Airspeed Speed (MPH): 200.0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Tip/Hub Chord Ratio: .25")));
}

TEST_F(DesignCommandReportTest, UnwritablePathEndsWithStatusThree)
{
    const QString missing = dir.filePath(QStringLiteral("missing/report.pdf"));
    const ToolRun run = RunTool(Program(), {"--report", missing}, Headless());
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Cannot write the report to '") + missing + u'\''))
        << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
