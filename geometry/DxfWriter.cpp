#include "DxfWriter.h"

#include <algorithm>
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
    void Point(int code, double x, double y)
    {
        Number(code, x);
        Number(code + 10, y);
        Number(code + 20, 0);
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

void Polyline(DxfText& dxf, const std::string& layer, const std::vector<Point2>& points, double dy)
{
    dxf.Pair(0, "POLYLINE");
    dxf.Pair(8, layer);
    dxf.Pair(66, 1);
    dxf.Point(10, 0, 0);
    dxf.Pair(70, 1);  // closed
    for (const Point2& p : points) {
        dxf.Pair(0, "VERTEX");
        dxf.Pair(8, layer);
        dxf.Point(10, p.X, p.Y + dy);
    }
    dxf.Pair(0, "SEQEND");
    dxf.Pair(8, layer);
}

void Text(DxfText& dxf, const std::string& layer, double x, double y, double height, const std::string& text)
{
    dxf.Pair(0, "TEXT");
    dxf.Pair(8, layer);
    dxf.Point(10, x, y);
    dxf.Number(40, height);
    dxf.Pair(1, text);
}

std::string Label(const BuildStation& s)
{
    char text[160];
    std::snprintf(text, sizeof text, "Station %d  r = %.1f mm (%.3f in)  chord %.1f mm  face %.2f deg", s.Number,
                  s.RadiusInches * MillimetresPerInch, s.RadiusInches, s.ChordInches * MillimetresPerInch,
                  s.FaceAngleDegrees);
    return text;
}

}  // namespace

std::string StationLayerName(const BuildStation& station)
{
    char name[32];
    std::snprintf(name, sizeof name, "STATION_%02d", station.Number);
    return name;
}

double PlanformAxisYMm(const BuildSheet& sheet)
{
    double chord = 0;
    for (const BuildStation& s : sheet.Stations)
        chord = std::max(chord, s.ChordInches * MillimetresPerInch);
    // Sections reach at most their thickness above the chord line; the planform's trailing edge
    // hangs (1 - stacking fraction) of the chord below its axis.
    return chord * (sheet.Properties.MaxThickness + sheet.Section.Camber + 1.0) + 40;
}

std::string BuildSheetDxf(const BuildSheet& sheet)
{
    std::vector<const BuildStation*> drawn;
    for (const BuildStation& s : sheet.Stations)
        if (s.ChordInches > 0)
            drawn.push_back(&s);

    DxfText dxf;
    dxf.Pair(999, "Tarvex build sheet, " + sheet.AirfoilName + ", millimetres");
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
    dxf.Pair(70, static_cast<int>(drawn.size()) + 1);
    const auto layer = [&](const std::string& name, int colour) {
        dxf.Pair(0, "LAYER");
        dxf.Pair(2, name);
        dxf.Pair(70, 0);
        dxf.Pair(62, colour);
        dxf.Pair(6, "CONTINUOUS");
    };
    layer(PlanformLayerName, 7);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        layer(StationLayerName(*drawn[i]), 1 + static_cast<int>(i % 6));
    dxf.Pair(0, "ENDTAB");
    dxf.Pair(0, "ENDSEC");

    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "ENTITIES");
    for (const BuildStation* s : drawn) {
        const std::string name = StationLayerName(*s);
        const std::vector<Point2> outline = StationOutlineMm(sheet, *s);
        Polyline(dxf, name, outline, 0);
        const double chord = s->ChordInches * MillimetresPerInch;
        Text(dxf, name, 0, -chord * 0.12 - 6, 3.5, Label(*s));
    }

    // The planform: leading edge out to the tip, trailing edge back to the hub end. Sampled
    // finely, not just at the stations, so an elliptical tip is drawn round.
    const double axis = PlanformAxisYMm(sheet);
    const double stack = sheet.Options.StackingChordFraction;
    constexpr int samples = 200;
    std::vector<Point2> leading, trailing;
    for (int k = 0; k <= samples; ++k) {
        const double r = sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * k / samples;
        const double c = sheet.Blade.ChordInches(r) * MillimetresPerInch;
        const double x = r * MillimetresPerInch;
        leading.push_back({x, stack * c});
        trailing.push_back({x, -(1 - stack) * c});
    }
    std::vector<Point2> planform = leading;
    // A pointed tip meets itself: one point there, not two on top of each other.
    if (trailing.back().Y == leading.back().Y)
        trailing.pop_back();
    planform.insert(planform.end(), trailing.rbegin(), trailing.rend());
    Polyline(dxf, PlanformLayerName, planform, axis);
    Text(dxf, PlanformLayerName, sheet.HubEndInches * MillimetresPerInch, axis + leading.front().Y + 6, 5,
         "Planform seen from the face, " + sheet.AirfoilName + ", quarter chord on the pitch axis");
    dxf.Pair(0, "ENDSEC");
    dxf.Pair(0, "EOF");
    return dxf.Take();
}

}  // namespace tarvex::geometry
