#include "PrintReport.h"

#include "AtomicFile.h"
#include "PdfCheck.h"
#include "StationTablePage.h"
#include "StrengthPage.h"
#include "Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

namespace tarvex::report {

namespace {

constexpr int LabelPoints = 12;
constexpr int TablePoints = 10;
constexpr double LabelRightInches = 3.5;
constexpr int PointsPerInch = 72;
/// Room kept free at the bottom of a page, above the height of one row.
constexpr int BottomAllowance = 10;
constexpr int TableColumns = 8;
constexpr double PdfMarginInches = 0.25;
constexpr int PdfResolution = 1200;

const QString LineHeightSample = QStringLiteral("X");

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

PrinterFactory& CurrentPrinterFactory()
{
    static PrinterFactory factory;
    return factory;
}

std::unique_ptr<QPrinter> SystemDefaultPrinter()
{
    // QPrinter::isValid() answers true even without any printer; the lookup itself says.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

/// The character height of the painter's font in device pixels: its em height at the device's
/// resolution, as a font set by its point size gets it. Not QFontMetrics::height(), which adds
/// the descent and leading the face asks for.
int CharacterHeight(const QPainter& painter) { return painter.fontInfo().pixelSize(); }

void DrawGraphPage(QPainter& painter, const QRect& area, const QImage& picture)
{
    // Qt's PDF output, which printing on Linux goes through as well, knows no raster operations
    // and would store the picture as JPEG; the negative is made here, kept lossless and
    // stretched without smoothing, so that its one-pixel lines print sharp and dark.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(area, NegativePicture(picture));
    painter.restore();
}

}  // namespace

int PrinterPage::PageHeight() const { return printer_.height(); }

void PrinterPage::NewPage()
{
    if (!printer_.newPage())
        throw PrintError("The printer could not start a new page");
}

bool PrinterPage::Bold() const { return painter_.font().bold(); }

void PrinterPage::SetBold(bool bold)
{
    QFont font = painter_.font();
    font.setBold(bold);
    painter_.setFont(font);
}

int PrinterPage::TextWidth(const QString& text) const { return painter_.fontMetrics().horizontalAdvance(text); }

int PrinterPage::TextHeight(const QString&) const { return painter_.fontMetrics().height(); }

void PrinterPage::TextOut(int x, int y, const QString& text)
{
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), text);
}

void PrinterPage::DrawLine(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void PrintLabelledLine(PrintPage& page, int labelRight, int& y, const QString& label, const QString& value)
{
    page.SetBold(true);
    const int labelWidth = page.TextWidth(label);
    int x = labelRight - labelWidth;
    if (x <= 0)
        x = 0;
    page.TextOut(x, y, label);
    x += labelWidth;
    page.SetBold(false);
    page.TextOut(x, y, value);
    y += page.TextHeight(LineHeightSample);
}

void PrintTableText(PrintPage& page, int x, const QString& text, int& y)
{
    const int h = page.TextHeight(LineHeightSample);
    if (page.PageHeight() - BottomAllowance - h < y) {
        page.NewPage();
        y = 0;
    }
    page.TextOut(x, y, text);
}

void PrintDataTable(PrintPage& page, int columnWidth, int& y, const DataTable& table)
{
    const auto printRow = [&](const DataTable::Row& row) {
        for (std::size_t k = 0; k < row.size(); ++k)
            PrintTableText(page, static_cast<int>(k) * columnWidth, FromStd(row[k]), y);
        y += page.TextHeight(LineHeightSample);
    };

    page.SetBold(true);
    printRow(table.Names);
    printRow(table.Units);

    y += page.TextHeight(LineHeightSample) / 2;
    page.DrawLine(0, y, TableColumns * columnWidth, y);
    y += page.TextHeight(LineHeightSample) / 2;

    for (const DataTable::Row& row : table.Rows) {
        page.SetBold(false);
        printRow(row);
    }
    // Also for a table without rows: the font is never left bold.
    page.SetBold(false);
}

ReportContent MakeReportContent(const std::string& aircraftName, const DesignInputTexts& texts,
                                const DesignSummary& summary, const DesignResults& results, const QImage& graphPicture,
                                std::string_view decimalSeparator, UnitSystem units,
                                const structure::Material& material)
{
    ReportContent content;
    content.AircraftName = FromStd(aircraftName);
    content.Lines = ReportLabelledLines(aircraftName, texts, summary, units);
    content.FirstTable = MakeDataTable(results, 0, decimalSeparator, units);
    content.SecondTable = MakeDataTable(results, 6, decimalSeparator, units);
    content.StationTableLines = StationTableLines(texts, results, units);
    content.StrengthLines = StrengthPageLines(texts, results, units, material, decimalSeparator);
    content.GraphPicture = graphPicture;
    return content;
}

QString JobTitle(const QString& aircraftName) { return QStringLiteral("Tarvex Print for ") + aircraftName; }

QFont ReportFont(int points) { return SansPointFont(points); }

QImage NegativePicture(const QImage& picture)
{
    QImage negative = picture.convertToFormat(QImage::Format_RGB32);
    negative.invertPixels();
    return negative;
}

void PrintReport(QPrinter& printer, const ReportContent& content, int& labelRight, int& y)
{
    printer.setFullPage(false);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(JobTitle(content.AircraftName));

    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError("The print job could not be started");
    try {
        PrinterPage page(printer, painter);
        painter.setFont(ReportFont(LabelPoints));
        labelRight = static_cast<int>(CharacterHeight(painter) * PointsPerInch * LabelRightInches / LabelPoints);
        // Text takes the pen's colour in Qt: one black pen serves the texts and the rules.
        painter.setPen(QPen(Qt::black, 1));

        y = 0;
        for (const LabelledLine& line : content.Lines) {
            if (line.Label.empty() && line.Value.empty())
                y += page.TextHeight(LineHeightSample);
            else
                PrintLabelledLine(page, labelRight, y, FromStd(line.Label), FromStd(line.Value));
        }

        painter.setFont(ReportFont(TablePoints));
        const int columnWidth = CharacterHeight(painter) * PointsPerInch / TablePoints;
        PrintDataTable(page, columnWidth, y, content.FirstTable);
        y += 2 * page.TextHeight(LineHeightSample);
        PrintDataTable(page, columnWidth, y, content.SecondTable);
        if (!content.StationTableLines.empty()) {
            page.NewPage();
            y = 0;
            painter.setFont(StationTableFont());
            for (const std::string& line : content.StationTableLines) {
                if (!line.empty())
                    PrintTableText(page, 0, FromStd(line), y);
                y += page.TextHeight(LineHeightSample);
            }
        }
        if (!content.StrengthLines.empty()) {
            page.NewPage();
            y = 0;
            painter.setFont(StationTableFont());
            for (const std::string& line : content.StrengthLines) {
                if (!line.empty())
                    PrintTableText(page, 0, FromStd(line), y);
                y += page.TextHeight(LineHeightSample);
            }
        }

        page.NewPage();
        DrawGraphPage(painter, QRect(0, 0, printer.width(), printer.height()), content.GraphPicture);

        if (!painter.end() || printer.printerState() == QPrinter::Error)
            throw PrintError("The print job could not be completed");
    } catch (...) {
        // Half a report is no use on paper: the job goes, not to the printer.
        printer.abort();
        if (painter.isActive())
            painter.end();
        throw;
    }
}

std::unique_ptr<QPrinter> OpenDefaultPrinter()
{
    const PrinterFactory& factory = CurrentPrinterFactory();
    std::unique_ptr<QPrinter> printer = factory ? factory() : SystemDefaultPrinter();
    if (!printer)
        throw PrintError(NoDefaultPrinterMessage);
    return printer;
}

PrinterFactory SetPrinterFactory(PrinterFactory factory)
{
    return std::exchange(CurrentPrinterFactory(), std::move(factory));
}

std::unique_ptr<QPrinter> MakePdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(PdfResolution);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageMargins(QMarginsF(PdfMarginInches, PdfMarginInches, PdfMarginInches, PdfMarginInches),
                            QPageLayout::Inch);
    return printer;
}

std::string WriteReportPdf(const QString& path, const ReportContent& content)
{
    if (path.isEmpty())
        return "No file name was given for the report";
    const std::string target = path.toStdString();
    const auto failure = [&](const std::string& why) { return "Cannot write the report to '" + target + "': " + why; };
    // Pages go to a temporary file beside the target, which replaces it only once complete: a
    // report that fails half way leaves the old file, or none, never a broken one.
    AtomicFile file(target);
    if (!file.Ok())
        return failure(file.Error());
    const ReproducibleHashOrder sameFontOrder;
    const std::unique_ptr<QPrinter> printer = MakePdfPrinter();
    printer->setOutputFileName(QString::fromStdString(file.TempPath()));
    int labelRight = 0;
    int y = 0;
    try {
        PrintReport(*printer, content, labelRight, y);
    } catch (const std::exception& error) {
        // Qt's PDF output stops at the next page once its file can take no more (a file-size
        // limit, a full disk): the file, not the printer, says why.
        return failure(WriteLimitReason(file.TempPath()).value_or(error.what()));
    }
    // Qt's PDF output says nothing of a write that failed (a full disk, a file-size limit): only
    // a file read back whole replaces the target.
    if (const std::string problem = CommitWholePdf(file); !problem.empty())
        return failure(problem);
    return {};
}

}  // namespace tarvex::report
