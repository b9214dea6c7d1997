#include "DxfWriter.h"

#include "BladeMesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvex::geometry {

namespace {

class DxfText {
public:
    void Pair(int code, const std::string& value)
    {
        text_ += std::to_string(code);
        text_ += '\n';
        text_ += value;
        text_ += '\n';
    }
    void Pair(int code, int value) { Pair(code, std::to_string(value)); }
    void Number(int code, double value)
    {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.6f", value);
        Pair(code, buffer);
    }
    void Point(int code, double x, double y, double z = 0)
    {
        Number(code, x);
        Number(code + 10, y);
        Number(code + 20, z);
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

/// Header and tables of an R12 drawing with the given layers, ready for entities.
DxfText Begin(const std::string& comment, const std::vector<std::string>& layers)
{
    DxfText dxf;
    dxf.Pair(999, comment);
    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "HEADER");
    dxf.Pair(9, "$ACADVER");
    dxf.Pair(1, "AC1009");
    dxf.Pair(9, "$INSBASE");
    dxf.Point(10, 0, 0);
    dxf.Pair(0, "ENDSEC");

    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "TABLES");
    dxf.Pair(0, "TABLE");
    dxf.Pair(2, "LTYPE");
    dxf.Pair(70, 1);
    dxf.Pair(0, "LTYPE");
    dxf.Pair(2, "CONTINUOUS");
    dxf.Pair(70, 0);
    dxf.Pair(3, "Solid line");
    dxf.Pair(72, 65);
    dxf.Pair(73, 0);
    dxf.Number(40, 0);
    dxf.Pair(0, "ENDTAB");
    dxf.Pair(0, "TABLE");
    dxf.Pair(2, "LAYER");
    dxf.Pair(70, static_cast<int>(layers.size()));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        dxf.Pair(0, "LAYER");
        dxf.Pair(2, layers[i]);
        dxf.Pair(70, 0);
        dxf.Pair(62, i == 0 ? 7 : 1 + static_cast<int>((i - 1) % 6));
        dxf.Pair(6, "CONTINUOUS");
    }
    dxf.Pair(0, "ENDTAB");
    dxf.Pair(0, "ENDSEC");

    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "ENTITIES");
    return dxf;
}

std::string End(DxfText& dxf)
{
    dxf.Pair(0, "ENDSEC");
    dxf.Pair(0, "EOF");
    return dxf.Take();
}

void Polyline(DxfText& dxf, const std::string& layer, const std::vector<Point2>& points)
{
    dxf.Pair(0, "POLYLINE");
    dxf.Pair(8, layer);
    dxf.Pair(66, 1);
    dxf.Point(10, 0, 0);
    dxf.Pair(70, 1);  // closed
    for (const Point2& p : points) {
        dxf.Pair(0, "VERTEX");
        dxf.Pair(8, layer);
        dxf.Point(10, p.X, p.Y);
    }
    dxf.Pair(0, "SEQEND");
    dxf.Pair(8, layer);
}

void Line(DxfText& dxf, const std::string& layer, const Vec3& a, const Vec3& b)
{
    dxf.Pair(0, "LINE");
    dxf.Pair(8, layer);
    dxf.Point(10, a.X, a.Y, a.Z);
    dxf.Point(11, b.X, b.Y, b.Z);
}

void Line(DxfText& dxf, const std::string& layer, Point2 a, Point2 b)
{
    Line(dxf, layer, {a.X, a.Y, 0}, {b.X, b.Y, 0});
}

constexpr double TextHeight = 2.5;
constexpr double LineSpacing = 1.6;  // between two lines of a label
/// Room a text is given along its line per character: at least what the common CAD fonts take
/// (about 0.6 to 0.9 of the height), so no label reaches past its drawing's box.
constexpr double CharacterWidth = TextHeight;
constexpr double LabelGap = 2;  // between a label and its outline
constexpr double Pad = 3;       // kept clear round each drawing, so neighbours stay 2 Pad apart
constexpr double SheetGap = 20;
/// What a drawing may pass a sheet's edge by through rounding: a planform length is made to fill
/// the sheet's width exactly.
constexpr double Slack = 1e-6;

void Text(DxfText& dxf, const std::string& layer, double x, double y, const std::string& text)
{
    dxf.Pair(0, "TEXT");
    dxf.Pair(8, layer);
    dxf.Point(10, x, y);
    dxf.Number(40, TextHeight);
    dxf.Pair(1, text);
}

double TextWidth(const std::string& text) { return static_cast<double>(text.size()) * CharacterWidth; }

std::vector<std::string> StationLabel(const BuildStation& s)
{
    char first[96], second[96];
    std::snprintf(first, sizeof first, "Station %d  r = %.1f mm (%.3f in)", s.Number,
                  s.RadiusInches * MillimetresPerInch, s.RadiusInches);
    std::snprintf(second, sizeof second, "chord %.1f mm  face %.2f deg  t/c %.1f %%", s.ChordInches * MillimetresPerInch,
                  s.FaceAngleDegrees, s.ThicknessPercent);
    return {first, second};
}

std::vector<std::string> PlanformLabel(const FlatPiece& piece)
{
    char text[96];
    std::snprintf(text, sizeof text, "Planform %d/%d  r = %.1f to %.1f mm", piece.PlanformPart, piece.PlanformParts,
                  piece.FromRadiusMm, piece.ToRadiusMm);
    return {text};
}

std::vector<std::string> LabelOf(const FlatPiece& piece)
{
    return piece.Station ? StationLabel(*piece.Station) : PlanformLabel(piece);
}

Box BoundsOf(const std::vector<Point2>& points)
{
    Box box{points.front().X, points.front().Y, points.front().X, points.front().Y};
    for (const Point2& p : points) {
        box.Left = std::min(box.Left, p.X);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::min(box.Bottom, p.Y);
        box.Top = std::max(box.Top, p.Y);
    }
    return box;
}

/// The box a drawing takes in its own frame: its outline, the label above it, the border.
Box ItemBox(const FlatPiece& piece)
{
    Box box = BoundsOf(piece.Outline);
    double labelWidth = 0;
    const std::vector<std::string> label = LabelOf(piece);
    for (const std::string& line : label)
        labelWidth = std::max(labelWidth, TextWidth(line));
    const double labelHeight = static_cast<double>(label.size()) * (TextHeight + LineSpacing) - LineSpacing;
    box.Right = std::max(box.Right, box.Left + labelWidth);
    box.Top += LabelGap + labelHeight;
    return {box.Left - Pad, box.Bottom - Pad, box.Right + Pad, box.Top + Pad};
}

/// The planform between two radii, x from the hub end, y about the pitch axis: the leading
/// edge out, the trailing edge back, closed across both ends. Sampled finely so that an
/// elliptical tip is drawn round.
std::vector<Point2> PlanformOutline(const BuildSheet& sheet, double fromInches, double toInches)
{
    const double stack = sheet.Options.StackingChordFraction;
    const double span = sheet.TipInches - sheet.HubEndInches;
    constexpr int samples = 200;
    std::vector<double> radii{fromInches};
    for (int k = 1; k < samples; ++k) {
        const double r = sheet.HubEndInches + span * k / samples;
        if (r > fromInches && r < toInches)
            radii.push_back(r);
    }
    radii.push_back(toInches);
    std::vector<Point2> leading, trailing;
    for (const double r : radii) {
        const double c = sheet.Blade.ChordInches(r) * MillimetresPerInch;
        const double x = (r - sheet.HubEndInches) * MillimetresPerInch;
        leading.push_back({x, stack * c});
        trailing.push_back({x, -(1 - stack) * c});
    }
    std::vector<Point2> outline = leading;
    // A pointed tip meets itself: one point there, not two on top of each other.
    if (trailing.back().Y == leading.back().Y)
        trailing.pop_back();
    outline.insert(outline.end(), trailing.rbegin(), trailing.rend());
    return outline;
}

void Move(FlatPiece& piece, double dx, double dy)
{
    for (Point2& p : piece.Outline) {
        p.X += dx;
        p.Y += dy;
    }
    piece.Origin.X += dx;
    piece.Origin.Y += dy;
    piece.Extent.Left += dx;
    piece.Extent.Right += dx;
    piece.Extent.Bottom += dy;
    piece.Extent.Top += dy;
}

std::string Millimetres(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f mm", value);
    return text;
}

}  // namespace

std::string StationLayerName(const BuildStation& station)
{
    char name[32];
    std::snprintf(name, sizeof name, "STATION_%02d", station.Number);
    return name;
}

DxfSheet PaperSheet(std::string_view paper)
{
    DxfSheet sheet;
    if (paper.size() == 2 && (paper[0] == 'a' || paper[0] == 'A') && paper[1] == '4') {
        sheet.WidthMm = 210;
        sheet.HeightMm = 297;
    }
    return sheet;
}

std::string ParseDxfSheet(const std::string& text, DxfSheet& sheet)
{
    std::string body = text;
    double scale = 1;
    if (body.ends_with("mm")) {
        body.resize(body.size() - 2);
    } else if (body.ends_with("in")) {
        scale = MillimetresPerInch;
        body.resize(body.size() - 2);
    }
    const std::size_t by = body.find_first_of("xX");
    double size[2] = {0, 0};
    bool read = by != std::string::npos;
    for (int k = 0; read && k < 2; ++k) {
        const char* first = body.data() + (k == 0 ? 0 : by + 1);
        const char* last = body.data() + (k == 0 ? by : body.size());
        const auto [end, ec] = std::from_chars(first, last, size[k]);
        read = first != last && ec == std::errc() && end == last && std::isfinite(size[k]) && size[k] > 0;
    }
    // Beyond a few metres no cutter has a bed; and an absurd size would only make empty sheets.
    if (!read || size[0] * scale > 10000 || size[1] * scale > 10000)
        return "The sheet '" + text + "' is not a size such as 600x400 (millimetres), 600x400mm or 24x16in";
    sheet.WidthMm = size[0] * scale;
    sheet.HeightMm = size[1] * scale;
    sheet.Stated = true;
    return {};
}

std::string LayOutFlatDxf(const BuildSheet& sheet, const DxfSheet& paper, FlatLayout& layout)
{
    layout = {};
    for (const BuildStation& s : sheet.Stations) {
        if (!(s.ChordInches > 0))
            continue;
        FlatPiece piece;
        piece.Station = &s;
        piece.Outline = StationOutlineMm(sheet, s);
        layout.Pieces.push_back(std::move(piece));
    }
    const double margin = std::max(paper.MarginMm, 0.0);
    const double innerWidth = paper.WidthMm - 2 * margin, innerHeight = paper.HeightMm - 2 * margin;
    // The planform in as few equal lengths as fit across the sheet.
    const double spanMm = (sheet.TipInches - sheet.HubEndInches) * MillimetresPerInch;
    const double longest = innerWidth - 2 * Pad;
    const int parts = longest > 0 ? std::clamp(static_cast<int>(std::ceil(spanMm / longest - 1e-9)), 1, 1000) : 1;
    for (int k = 0; k < parts; ++k) {
        FlatPiece piece;
        piece.PlanformPart = k + 1;
        piece.PlanformParts = parts;
        const double from = sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * k / parts;
        const double to = k + 1 == parts
                              ? sheet.TipInches
                              : sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * (k + 1) / parts;
        piece.FromRadiusMm = from * MillimetresPerInch;
        piece.ToRadiusMm = to * MillimetresPerInch;
        piece.Outline = PlanformOutline(sheet, from, to);
        // The outline runs from the hub end; this length starts at 0.
        const double shift = piece.FromRadiusMm - sheet.HubEndInches * MillimetresPerInch;
        for (Point2& p : piece.Outline)
            p.X -= shift;
        piece.Origin = {-shift, 0};
        layout.Pieces.push_back(std::move(piece));
    }

    double x = 0, rowTop = 0, rowBottom = 0;
    bool sheetEmpty = true;
    // A new sheet after the last, or in place of the last while it is still empty.
    const auto startSheet = [&](double width, double height, bool enlarged) {
        if (!layout.Sheets.empty() && sheetEmpty) {
            layout.Sheets.pop_back();
            layout.Enlarged.pop_back();
        }
        const double left = layout.Sheets.empty() ? 0 : layout.Sheets.back().Right + SheetGap;
        layout.Sheets.push_back({left, 0, left + width, height});
        layout.Enlarged.push_back(enlarged);
        x = left + margin;
        rowTop = rowBottom = height - margin;
        sheetEmpty = true;
    };
    startSheet(paper.WidthMm, paper.HeightMm, false);
    for (FlatPiece& piece : layout.Pieces) {
        const Box box = ItemBox(piece);
        if (box.Width() > innerWidth + Slack || box.Height() > innerHeight + Slack) {
            const std::string what = piece.Station ? "The outline of station " + std::to_string(piece.Station->Number)
                                                   : std::string("The planform");
            if (paper.Stated)
                return what + " with its label takes " + Millimetres(box.Width()) + " x " + Millimetres(box.Height()) +
                       ": more than the sheet holds inside its margins (" + Millimetres(std::max(innerWidth, 0.0)) +
                       " x " + Millimetres(std::max(innerHeight, 0.0)) + ")";
            // On paper, a sheet of its own as large as it needs.
            startSheet(std::max(paper.WidthMm, box.Width() + 2 * margin),
                       std::max(paper.HeightMm, box.Height() + 2 * margin), true);
        } else if (layout.Enlarged.back() && !sheetEmpty) {
            startSheet(paper.WidthMm, paper.HeightMm, false);
        }
        const Box sheetBox = layout.Sheets.back();
        if (!sheetEmpty && x + box.Width() > sheetBox.Right - margin + Slack) {
            x = sheetBox.Left + margin;
            rowTop = rowBottom;
        }
        if (!sheetEmpty && rowTop - box.Height() < sheetBox.Bottom + margin - Slack)
            startSheet(paper.WidthMm, paper.HeightMm, false);
        piece.Extent = box;
        Move(piece, x - box.Left, rowTop - box.Top);
        piece.Sheet = static_cast<int>(layout.Sheets.size()) - 1;
        x += box.Width();
        rowBottom = std::min(rowBottom, rowTop - box.Height());
        sheetEmpty = false;
    }
    return {};
}

std::string BuildSheetDxf(const BuildSheet& sheet, const DxfSheet& paper, std::string& dxfText)
{
    FlatLayout layout;
    if (std::string problem = LayOutFlatDxf(sheet, paper, layout); !problem.empty())
        return problem;

    std::vector<std::string> layers{PlanformLayerName, MarksLayerName, SheetLayerName};
    for (const FlatPiece& piece : layout.Pieces)
        if (piece.Station)
            layers.push_back(StationLayerName(*piece.Station));
    DxfText dxf = Begin("Tarvex build sheet, " + sheet.AirfoilName + ", millimetres, laid out for cutting", layers);

    for (std::size_t k = 0; k < layout.Sheets.size(); ++k) {
        const Box& s = layout.Sheets[k];
        Polyline(dxf, SheetLayerName, {{s.Left, s.Bottom}, {s.Right, s.Bottom}, {s.Right, s.Top}, {s.Left, s.Top}});
        char name[160];
        std::snprintf(name, sizeof name, "Sheet %zu of %zu, %.1f x %.1f mm%s  %s", k + 1, layout.Sheets.size(),
                      s.Width(), s.Height(), layout.Enlarged[k] ? " (larger than the paper)" : "",
                      sheet.AirfoilName.c_str());
        Text(dxf, SheetLayerName, s.Left + paper.MarginMm, s.Top - paper.MarginMm + 2, name);
    }

    const double stack = sheet.Options.StackingChordFraction;
    for (const FlatPiece& piece : layout.Pieces) {
        const std::string layer = piece.Station ? StationLayerName(*piece.Station) : std::string(PlanformLayerName);
        Polyline(dxf, layer, piece.Outline);
        const Box outline = BoundsOf(piece.Outline);
        const std::vector<std::string> label = LabelOf(piece);
        double baseline = outline.Top + LabelGap + static_cast<double>(label.size() - 1) * (TextHeight + LineSpacing);
        for (const std::string& line : label) {
            Text(dxf, layer, outline.Left, baseline, line);
            baseline -= TextHeight + LineSpacing;
        }
        const Point2 o = piece.Origin;
        if (piece.Station) {
            // The chord line, and a cross on the stacking point: where the pitch axis passes.
            const double chord = piece.Station->ChordInches * MillimetresPerInch;
            Line(dxf, MarksLayerName, o, Point2{o.X + chord, o.Y});
            const Point2 axis{o.X + stack * chord, o.Y};
            constexpr double arm = 2.5;
            Line(dxf, MarksLayerName, Point2{axis.X - arm, axis.Y}, Point2{axis.X + arm, axis.Y});
            Line(dxf, MarksLayerName, Point2{axis.X, axis.Y - arm}, Point2{axis.X, axis.Y + arm});
        } else {
            // The pitch axis along the length, and a tick across it at each station it holds.
            const double hubEndMm = sheet.HubEndInches * MillimetresPerInch;
            const double from = o.X + piece.FromRadiusMm - hubEndMm, to = o.X + piece.ToRadiusMm - hubEndMm;
            Line(dxf, MarksLayerName, Point2{from, o.Y}, Point2{to, o.Y});
            for (const BuildStation& s : sheet.Stations) {
                const double r = s.RadiusInches * MillimetresPerInch;
                if (r < piece.FromRadiusMm || r > piece.ToRadiusMm)
                    continue;
                const double tick = std::min(2.5, 0.25 * s.ChordInches * MillimetresPerInch);
                Line(dxf, MarksLayerName, Point2{o.X + r - hubEndMm, o.Y - tick},
                     Point2{o.X + r - hubEndMm, o.Y + tick});
            }
        }
    }
    dxfText = End(dxf);
    return {};
}

std::string BuildSheetDxf3d(const BuildSheet& sheet)
{
    std::vector<std::string> layers{"PITCH_AXIS"};
    for (const BuildStation& s : sheet.Stations)
        if (s.ChordInches > 0)
            layers.push_back(StationLayerName(s));
    DxfText dxf = Begin("Tarvex blade sections for lofting, " + sheet.AirfoilName +
                            ", millimetres: the blade along +x, turning about z, flying towards +z",
                        layers);
    Line(dxf, "PITCH_AXIS", {sheet.HubEndInches * MillimetresPerInch, 0, 0},
         {sheet.TipInches * MillimetresPerInch, 0, 0});
    for (const BuildStation& s : sheet.Stations) {
        if (!(s.ChordInches > 0))
            continue;
        const std::string layer = StationLayerName(s);
        dxf.Pair(0, "POLYLINE");
        dxf.Pair(8, layer);
        dxf.Pair(66, 1);
        dxf.Point(10, 0, 0);
        dxf.Pair(70, 1 + 8);  // closed, 3-D
        for (const Vec3& p : SectionRingMm(sheet, s.RadiusInches * MillimetresPerInch,
                                           s.ChordInches * MillimetresPerInch, s.BetaDegrees)) {
            dxf.Pair(0, "VERTEX");
            dxf.Pair(8, layer);
            dxf.Point(10, p.X, p.Y, p.Z);
            dxf.Pair(70, 32);  // a vertex of a 3-D polyline
        }
        dxf.Pair(0, "SEQEND");
        dxf.Pair(8, layer);
    }
    return End(dxf);
}

}  // namespace tarvex::geometry
