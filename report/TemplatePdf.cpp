#include "TemplatePdf.h"

#include "PdfCheck.h"

#include "AtomicFile.h"
#include "Fonts.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tarvex::report {

namespace {

constexpr int Resolution = 1200;  // dots per inch of the PDF's device space
constexpr double DotsPerMm = Resolution / 25.4;
constexpr double HeaderHeight = 8;
constexpr double FooterHeight = 26;
// Room round an outline inside its box: left and right for the edge marks, above for the label.
constexpr double SidePad = 10;
constexpr double LabelHeight = 12;
constexpr double BelowPad = 8;
constexpr double ItemGap = 6;

QString Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return QString::fromUtf8(text);
}

/// Draws in millimetres of the page, (0, 0) at its top left; text in points.
class MmPainter {
public:
    explicit MmPainter(QPainter& painter) : p_(painter) {}

    void Pen(double widthMm, Qt::PenStyle style = Qt::SolidLine, QColor colour = Qt::black)
    {
        QPen pen(colour, widthMm * DotsPerMm, style, Qt::FlatCap, Qt::MiterJoin);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
    }
    void Line(double x1, double y1, double x2, double y2)
    {
        p_.drawLine(QPointF(x1 * DotsPerMm, y1 * DotsPerMm), QPointF(x2 * DotsPerMm, y2 * DotsPerMm));
    }
    void Polygon(const std::vector<QPointF>& pointsMm)
    {
        QPolygonF polygon;
        for (const QPointF& q : pointsMm)
            polygon << q * DotsPerMm;
        p_.drawPolygon(polygon);
    }
    void Circle(double x, double y, double r)
    {
        p_.drawEllipse(QPointF(x * DotsPerMm, y * DotsPerMm), r * DotsPerMm, r * DotsPerMm);
    }
    /// Text with its baseline's left end at (x, y).
    void Text(double x, double y, const QString& text, double points, bool bold = false)
    {
        QFont font = SansPointFont(points);
        font.setBold(bold);
        p_.setFont(font);
        p_.drawText(QPointF(x * DotsPerMm, y * DotsPerMm), text);
    }
    void Clip(double x, double y, double w, double h)
    {
        p_.setClipRect(QRectF(x * DotsPerMm, y * DotsPerMm, w * DotsPerMm, h * DotsPerMm));
    }
    void NoClip() { p_.setClipping(false); }

private:
    QPainter& p_;
};

/// One station's drawing: its box and where the outline sits in it.
struct Item {
    const geometry::BuildStation* Station = nullptr;
    std::vector<geometry::Point2> Outline;  // section frame, mm, y up
    double Width = 0, Height = 0;           // of the box
    double OriginX = 0, OriginY = 0;        // leading edge in the box, y down
};

Item MakeItem(const geometry::BuildSheet& sheet, const geometry::BuildStation& station)
{
    Item item;
    item.Station = &station;
    item.Outline = geometry::StationOutlineMm(sheet, station);
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (const geometry::Point2& q : item.Outline) {
        xMin = std::min(xMin, q.X);
        xMax = std::max(xMax, q.X);
        yMin = std::min(yMin, q.Y);
        yMax = std::max(yMax, q.Y);
    }
    item.OriginX = SidePad - xMin;
    item.OriginY = LabelHeight + yMax;
    item.Width = SidePad + (xMax - xMin) + SidePad;
    item.Height = LabelHeight + (yMax - yMin) + BelowPad;
    return item;
}

/// Draws an item with its box's top left at (left, top) on the page.
void DrawItem(MmPainter& mm, const geometry::BuildSheet& sheet, const Item& item, double left, double top)
{
    const geometry::BuildStation& s = *item.Station;
    const double x0 = left + item.OriginX, y0 = top + item.OriginY;
    const auto at = [&](double x, double y) { return QPointF(x0 + x, y0 - y); };
    const double chord = s.ChordInches * geometry::MillimetresPerInch;

    mm.Text(left + 1, top + 4.5,
            Format("Station %d   r = %.2f mm (%.3f in), %.1f %% of the radius", s.Number,
                   s.RadiusInches * geometry::MillimetresPerInch, s.RadiusInches, s.RadiusPercent),
            9, true);
    mm.Text(left + 1, top + 9,
            Format("chord %.2f mm (%.3f in)   face angle %.2f\u00b0   blade angle %.2f\u00b0   %s, t/c %.1f %%", chord,
                   s.ChordInches, s.FaceAngleDegrees, s.BetaDegrees, sheet.AirfoilName.c_str(), s.ThicknessPercent),
            8);

    mm.Pen(0.25);
    std::vector<QPointF> outline;
    for (const geometry::Point2& q : item.Outline)
        outline.push_back(at(q.X, q.Y));
    mm.Polygon(outline);

    // Chord line, leading edge to trailing edge.
    mm.Pen(0.12, Qt::DashLine);
    const QPointF le = at(0, 0), te = at(chord, 0);
    mm.Line(le.x(), le.y(), te.x(), te.y());
    // Face line, across the whole chord: where the bench or a straight edge lies.
    const geometry::SectionProperties& f = s.Properties;
    const double slope = (f.FaceTo.Y - f.FaceFrom.Y) / (f.FaceTo.X - f.FaceFrom.X);
    const auto faceY = [&](double x) { return chord * (f.FaceFrom.Y + slope * (x - f.FaceFrom.X)); };
    const QPointF faceStart = at(-0.04 * chord, faceY(-0.04)), faceEnd = at(1.04 * chord, faceY(1.04));
    mm.Pen(0.12, Qt::DashDotLine);
    mm.Line(faceStart.x(), faceStart.y(), faceEnd.x(), faceEnd.y());
    mm.Text(faceEnd.x() - 14, faceEnd.y() + 3.5, QStringLiteral("face line"), 6);

    // Edge marks square to the chord line.
    mm.Pen(0.2);
    for (const QPointF& edge : {le, te})
        mm.Line(edge.x(), edge.y() - 3, edge.x(), edge.y() + 3);
    mm.Text(le.x() - 8.5, le.y() + 1.2, QStringLiteral("LE"), 7, true);
    mm.Text(te.x() + 2, te.y() + 1.2, QStringLiteral("TE"), 7, true);
}

void RegistrationMark(MmPainter& mm, double x, double y)
{
    mm.Pen(0.15);
    mm.Circle(x, y, 3);
    mm.Line(x - 5, y, x + 5, y);
    mm.Line(x, y - 5, x, y + 5);
}

void DrawPageFrame(MmPainter& mm, const TemplateLayout& l, int pageNumber, const QString& header)
{
    mm.Text(l.Margin, l.Margin + 4, header, 9, true);
    mm.Text(l.PageWidth - l.Margin - 18, l.Margin + 4, Format("page %d", pageNumber), 8);

    // The check bars: print at 100 % and both must measure true.
    mm.Pen(0.3);
    const double metric = 100, inch = 4 * geometry::MillimetresPerInch;
    mm.Line(l.BarLeft, l.MetricBarY, l.BarLeft + metric, l.MetricBarY);
    mm.Line(l.BarLeft, l.InchBarY, l.BarLeft + inch, l.InchBarY);
    mm.Pen(0.15);
    for (double y : {l.MetricBarY, l.InchBarY}) {
        const double length = y == l.MetricBarY ? metric : inch;
        mm.Line(l.BarLeft, y - 2.5, l.BarLeft, y + 2.5);
        mm.Line(l.BarLeft + length, y - 2.5, l.BarLeft + length, y + 2.5);
    }
    mm.Text(l.BarLeft + inch + 4, l.MetricBarY + 1.2, QStringLiteral("100 mm"), 7);
    mm.Text(l.BarLeft + inch + 4, l.InchBarY + 1.2, QStringLiteral("4 in"), 7);
    mm.Text(l.BarLeft, l.MetricBarY - 6,
            QStringLiteral("Print at 100 % (no fit to page): both bars must measure true. Quarter chord on the pitch "
                           "axis; angles from the plane of rotation."),
            7);
}

}  // namespace

TemplateLayout LayoutFor(Paper paper)
{
    TemplateLayout l;
    const QSizeF size = QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter).size(QPageSize::Millimeter);
    l.PageWidth = size.width();
    l.PageHeight = size.height();
    l.ContentLeft = l.Margin;
    l.ContentTop = l.Margin + HeaderHeight;
    l.ContentWidth = l.PageWidth - 2 * l.Margin;
    l.ContentHeight = l.PageHeight - 2 * l.Margin - HeaderHeight - FooterHeight;
    l.BarLeft = l.Margin + 4;
    l.MetricBarY = l.PageHeight - l.Margin - 16;
    l.InchBarY = l.PageHeight - l.Margin - 6;
    return l;
}

bool ParsePaper(const std::string& text, Paper& paper)
{
    std::string lower;
    for (const char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "letter")
        paper = Paper::Letter;
    else if (lower == "a4")
        paper = Paper::A4;
    else
        return false;
    return true;
}

namespace {

// In doubles: a chord of a few kilometres must not overflow the count.
double TileColumns(const TemplateLayout& l, double width)
{
    return std::max(1.0, std::ceil((width - l.TileOverlap) / (l.ContentWidth - l.TileOverlap)));
}

double TileRows(const TemplateLayout& l, double height)
{
    return std::max(1.0, std::ceil((height - l.TileOverlap) / (l.ContentHeight - l.TileOverlap)));
}

}  // namespace

double TemplatePageCount(const geometry::BuildSheet& sheet, Paper paper)
{
    const TemplateLayout l = LayoutFor(paper);
    double pages = 0;
    double y = l.ContentTop + l.ContentHeight;  // full: the first outline starts a page
    for (const geometry::BuildStation& station : sheet.Stations) {
        const Item item = MakeItem(sheet, station);
        if (item.Outline.empty())
            continue;
        if (item.Width <= l.ContentWidth && item.Height <= l.ContentHeight) {
            if (y + item.Height > l.ContentTop + l.ContentHeight) {
                pages += 1;
                y = l.ContentTop;
            }
            y += item.Height + ItemGap;
            continue;
        }
        pages += TileColumns(l, item.Width) * TileRows(l, item.Height);
        y = l.ContentTop + l.ContentHeight;
    }
    return std::max(pages, 1.0);
}

std::string WriteTemplatesPdf(const std::string& path, const geometry::BuildSheet& sheet, Paper paper)
{
    const auto failure = [&](const std::string& why) { return "Cannot write the templates to '" + path + "': " + why; };
    // Counted before the file is begun: a huge blade in fine stations would take hours and
    // gigabytes to draw.
    if (const double pages = TemplatePageCount(sheet, paper); !(pages <= MaxTemplatePages))
        return failure(Format("they would take %.0f pages, more than %d; take fewer stations", pages, MaxTemplatePages)
                           .toStdString());
    AtomicFile file(path);
    if (!file.Ok())
        return failure(file.Error());
    const TemplateLayout l = LayoutFor(paper);
    {
        const ReproducibleHashOrder sameFontOrder;
        QPdfWriter writer(QString::fromStdString(file.TempPath()));
        writer.setResolution(Resolution);
        writer.setPageSize(QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setTitle(QString::fromStdString("Tarvex templates, " + sheet.AirfoilName));
        writer.setCreator(QStringLiteral("Tarvex"));
        QPainter painter;
        if (!painter.begin(&writer))
            return failure("the PDF could not be started");
        MmPainter mm(painter);
        int page = 1;
        const QString title = QString::fromStdString("Tarvex full-size templates, " + sheet.AirfoilName);
        bool pageStarted = false;
        double y = l.ContentTop;
        const auto newPage = [&](const QString& header) {
            if (pageStarted && !writer.newPage())
                return false;
            if (pageStarted)
                ++page;
            pageStarted = true;
            DrawPageFrame(mm, l, page, header);
            y = l.ContentTop;
            return true;
        };

        for (const geometry::BuildStation& station : sheet.Stations) {
            const Item item = MakeItem(sheet, station);
            if (item.Outline.empty())
                continue;
            if (item.Width <= l.ContentWidth && item.Height <= l.ContentHeight) {
                if (!pageStarted || y + item.Height > l.ContentTop + l.ContentHeight)
                    if (!newPage(title))
                        return failure("a page could not be added");
                DrawItem(mm, sheet, item, l.ContentLeft, y);
                y += item.Height + ItemGap;
                continue;
            }
            // Too large for one page: tiles that share an overlap strip, each a page of its own.
            const double stepX = l.ContentWidth - l.TileOverlap, stepY = l.ContentHeight - l.TileOverlap;
            // At most MaxTemplatePages each, as counted above.
            const int columns = static_cast<int>(TileColumns(l, item.Width));
            const int rows = static_cast<int>(TileRows(l, item.Height));
            // Marks in the strips that neighbouring tiles share; along a strip, one above the
            // outline (beside the label) and one below it.
            std::vector<double> markX, markY;
            for (int c = 1; c < columns; ++c)
                markX.push_back(c * stepX + 0.5 * l.TileOverlap);
            for (int r = 1; r < rows; ++r)
                markY.push_back(r * stepY + 0.5 * l.TileOverlap);
            if (markX.empty())
                markX = {0.25 * item.Width, 0.75 * item.Width};
            if (markY.empty())
                markY = {LabelHeight - 6, item.Height - 3};
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    if (!newPage(Format("Station %d, tile %d of %d (column %d of %d, row %d of %d): overlap the "
                                        "tiles by %.0f mm and line up the marks",
                                        station.Number, r * columns + c + 1, rows * columns, c + 1, columns, r + 1,
                                        rows, l.TileOverlap)))
                        return failure("a page could not be added");
                    const double left = l.ContentLeft - c * stepX, top = l.ContentTop - r * stepY;
                    mm.Clip(l.ContentLeft, l.ContentTop, l.ContentWidth, l.ContentHeight);
                    DrawItem(mm, sheet, item, left, top);
                    for (const double mx : markX)
                        for (const double my : markY)
                            RegistrationMark(mm, left + mx, top + my);
                    mm.NoClip();
                    y = l.ContentTop + l.ContentHeight;  // the next station starts a new page
                }
            }
        }
        if (!pageStarted)
            newPage(title);
        if (!painter.end())
            return failure("the PDF could not be completed");
    }
    // Qt does not report a failed write; only a file read back whole replaces the target.
    if (const std::string problem = CommitWholePdf(file); !problem.empty())
        return failure(problem);
    return {};
}

}  // namespace tarvex::report
