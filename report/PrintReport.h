#pragma once

// The printed report: the labelled lines of the inputs and results, two data tables of the
// graphs, the build stations on a page of their own and the graph picture on a page of its own. Print All sends it to
// the default printer; tarvex-design --report writes the same pages to a PDF file.
//
// Every position is in device pixels of the page's printable area, (0, 0) at its top left.

#include "DesignSummary.h"
#include "Materials.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace tarvex::report {

/// What the report's text drawing needs from a page: its height, a way to the next page, the
/// current font's bold style and measures, text and one straight line. The printer's page is
/// one; the tests use a recording one, so that every position can be checked exactly.
class PrintPage {
public:
    virtual ~PrintPage() = default;
    /// Height of the printable area, device pixels.
    virtual int PageHeight() const = 0;
    virtual void NewPage() = 0;
    virtual bool Bold() const = 0;
    virtual void SetBold(bool bold) = 0;
    virtual int TextWidth(const QString& text) const = 0;
    virtual int TextHeight(const QString& text) const = 0;
    /// Draws `text` with the top left of its box at (x, y), left-aligned, never clipped.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    /// A straight line from (x1, y1) to (x2, y2) with the current pen.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
};

/// A page of a printer (or PDF file) with an active painter on it.
class PrinterPage final : public PrintPage {
public:
    PrinterPage(QPrinter& printer, QPainter& painter) : printer_(printer), painter_(painter) {}
    int PageHeight() const override;
    /// Throws PrintError when the printer cannot start another page.
    void NewPage() override;
    bool Bold() const override;
    void SetBold(bool bold) override;
    int TextWidth(const QString& text) const override;
    int TextHeight(const QString& text) const override;
    void TextOut(int x, int y, const QString& text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;

private:
    QPrinter& printer_;
    QPainter& painter_;
};

/// A printing failure: no printer, a job that cannot be started, a page that cannot be added.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Draws one line of the report at `y`: the label in bold, right-aligned on `labelRight` (or
/// from the left edge when it is wider than that), the value in regular type straight after it.
/// Moves `y` down by the height of "X". No page-break test: the lines fit on the first page.
void PrintLabelledLine(PrintPage& page, int labelRight, int& y, const QString& label, const QString& value);

/// Draws `text` at (x, y), first moving to the top of a new page (y = 0) when y is below
/// page height - 10 - the height of "X".
void PrintTableText(PrintPage& page, int x, const QString& text, int& y);

/// Draws a data table below `y` in eight columns `columnWidth` apart: the two header rows in
/// bold, a rule, then the station rows in regular type. A row that does not fit goes whole to
/// the next page; the headers are not repeated there. Leaves `y` just below the last row and
/// the font not bold.
void PrintDataTable(PrintPage& page, int columnWidth, int& y, const DataTable& table);

/// Everything the report prints.
struct ReportContent {
    /// Name of the last calculation: the job's title and the first labelled line.
    QString AircraftName;
    /// The labelled lines in print order, blank lines as an empty label and value.
    std::vector<LabelledLine> Lines;
    /// Graphs 0 to 5, then graphs 6 to 11.
    DataTable FirstTable;
    DataTable SecondTable;
    /// The build stations, a page of their own after the tables (none when empty).
    std::vector<std::string> StationTableLines;
    /// The blade's strength, a page of its own after the stations (none when empty).
    std::vector<std::string> StrengthLines;
    /// The graph window's picture: light lines on black, printed as its negative.
    QImage GraphPicture;
};

/// The report of one design: labelled lines from `texts` and `summary`, the two tables from
/// `results` (the calculation's own), the blade's strength in `material`, and `graphPicture`;
/// labels and tables in `units`, which `texts` and `summary` are in as well.
ReportContent MakeReportContent(const std::string& aircraftName, const DesignInputTexts& texts,
                                const DesignSummary& summary, const DesignResults& results, const QImage& graphPicture,
                                std::string_view decimalSeparator = ".", UnitSystem units = UnitSystem::US,
                                const structure::Material& material = *structure::FindWood(structure::DefaultWood));

/// "Tarvex Print for " and the aircraft name.
QString JobTitle(const QString& aircraftName);

/// Report fonts: the sans face the program uses everywhere, at a size in points.
QFont ReportFont(int points);

/// The graph picture as printed: the colour negative of `picture`, so that its black
/// background prints white and its light lines dark.
QImage NegativePicture(const QImage& picture);

/// Prints the whole report as one job on `printer`: portrait, titled JobTitle, labels 3.5
/// inches wide in the 12-point font, tables in the 10-point font, the picture stretched over
/// the whole printable area of the last page. `labelRight` and `y` are the caller's print
/// fields, set and advanced as the report goes. Throws PrintError when the job cannot be
/// started; a failure once it has started aborts the job and is thrown on.
void PrintReport(QPrinter& printer, const ReportContent& content, int& labelRight, int& y);

/// Supplies the printer that Print All prints on: the system's default printer, or null when
/// there is none.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;

/// The default printer as Print All uses it. Throws PrintError when no default printer is set.
std::unique_ptr<QPrinter> OpenDefaultPrinter();

/// Replaces the printer lookup of OpenDefaultPrinter and returns the one in place (empty for
/// the system's). An empty factory restores the system's default printer.
PrinterFactory SetPrinterFactory(PrinterFactory factory);

/// A printer set up for the report as a PDF file: Letter paper, quarter-inch margins, 1200 dots
/// per inch. The caller names the file it writes (WriteReportPdf a temporary one).
std::unique_ptr<QPrinter> MakePdfPrinter();

/// Writes the report to a PDF file at `path`, whole or not at all: the pages go to a temporary
/// file beside it that replaces it once complete. Returns an error text, empty on success; on
/// failure an existing file at `path` stays as it was.
std::string WriteReportPdf(const QString& path, const ReportContent& content);

inline constexpr const char* NoDefaultPrinterMessage = "There is no default printer currently selected";

}  // namespace tarvex::report
