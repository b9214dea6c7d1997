/*
 * Turns a finished performance study into aligned text or a single JSON document. Both forms pass
 * their dimensional values through Shown, which converts coherent SI to the run's units, while
 * angles go from radians to degrees. WriteStudyText prints the StudySummary lines, then the table
 * of points, and adds the radial stations when the study is one matched point. StudyJson assembles
 * its document from the smaller JSON builders, with PointJson serving both the design point and
 * the list of points. No state is kept between calls, so either form can be produced first, or
 * both.
 */
#include "AnalyzeOutput.h"

#include "NumberFormat.h"
#include "StudySummary.h"

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <ostream>

namespace tarvex::cli {

namespace {

using namespace tarvex::analysis;

constexpr double DegreesPerRadian = 180 / std::numbers::pi;

/// A value of the analysis (coherent SI) in the run's units.
struct Shown {
    // One unit system picks both the conversion and the symbol, so a number and the unit named
    // beside it stay in step. Take both from the same Shown.
    UnitSystem Units;
    double operator()(Quantity q, double si) const { return FromCoherentSI(q, si, Units); }
    const char* Name(Quantity q) const { return UnitSymbol(q, Units); }
};

nlohmann::ordered_json StationJson(const StationResult& s, const Shown& u)
{
    return {{"Radius", u(Quantity::ShortLength, s.Radius)},
            {"AlphaDegrees", s.AlphaRad * DegreesPerRadian},
            {"CL", s.CL},
            {"CD", s.CD},
            {"Reynolds", s.Reynolds},
            {"Mach", s.Mach},
            {"Circulation", s.Circulation},
            {"ThrustPerSpan", u(Quantity::ForcePerLength, s.ThrustPerSpan)},
            {"TorquePerSpan", u(Quantity::TorquePerLength, s.TorquePerSpan)},
            {"TipLossFactor", s.TipLossFactor},
            {"Stalled", s.Stalled}};
}

// `solved` is passed in because the two callers decide it differently: the design point uses its
// own Solved field, while a point of the study goes by MatchedPoint::Matched.
nlohmann::ordered_json PointJson(const PointResult& p, bool solved, const Shown& u, bool withStations,
                                 double engineRpm = 0)
{
    nlohmann::ordered_json j = {{"Solved", solved}, {"Airspeed", u(Quantity::Airspeed, p.Airspeed)}, {"RPM", p.Rpm}};
    // An unsolved point ends here with just Solved, Airspeed and RPM. Readers have to test Solved
    // before they look for any later key.
    if (!solved)
        return j;
    // Zero, the default, means there is no engine speed to report, and the key is then left out
    // instead of being written as 0.
    if (engineRpm > 0)
        j["EngineRPM"] = engineRpm;
    j["Thrust"] = u(Quantity::Force, p.Thrust);
    j["Torque"] = u(Quantity::Torque, p.Torque);
    j["Power"] = u(Quantity::Power, p.Power);
    // Efficiency stays a fraction in the JSON, whereas the text table multiplies it by 100: 0.85
    // is written as 0.85 here and as 85.0 there.
    j["Efficiency"] = p.Efficiency;
    j["AdvanceRatio"] = p.AdvanceRatio;
    j["CT"] = p.CT;
    j["CP"] = p.CP;
    j["TipMach"] = p.TipMach;
    j["TipCriticalMach"] = p.TipCriticalMach;
    j["DragRiseElements"] = p.DragRiseElements;
    j["StalledElements"] = p.StalledElements;
    if (withStations) {
        nlohmann::ordered_json stations = nlohmann::ordered_json::array();
        for (const StationResult& s : p.Stations)
            stations.push_back(StationJson(s, u));
        j["Stations"] = std::move(stations);
    }
    return j;
}

nlohmann::ordered_json ModelJson(const ModelOptions& o)
{
    nlohmann::ordered_json j = {
        {"Compressibility", o.Compressibility}, {"ReynoldsCorrection", o.ReynoldsCorrection}, {"DragRise", o.DragRise}};
    // Mcrit has two JSON types: a number when a fixed value above zero is set, otherwise the word
    // "korn". A reader must accept both.
    if (o.FixedMcrit > 0)
        j["Mcrit"] = o.FixedMcrit;
    else
        j["Mcrit"] = "korn";
    j["PostStall"] = PostStallWord(o.PostStall);
    // The stall-delay model is reduced to a boolean, true for Snel alone. A further model added to
    // the enum would read as false here.
    j["StallDelay"] = o.StallDelay == StallDelayModel::Snel;
    return j;
}

/// The blade as designed at its design point: what it absorbs there and the re-pitch to the
/// design's power, as fields and as the sentence the text and the window show.
nlohmann::ordered_json DesignCheckJson(const DesignPointCheck& c, const Shown& u)
{
    nlohmann::ordered_json j = {
        {"Solved", c.Solved}, {"RPM", c.Rpm}, {"DesignPower", u(Quantity::Power, c.DesignPower)}};
    // The keys come in stages: AbsorbedPower and RepitchFound need a solved point, and Repitch
    // also needs a re-pitch to have been found. Message is written in each case, so an unsolved
    // check still explains itself.
    if (c.Solved) {
        j["AbsorbedPower"] = u(Quantity::Power, c.AbsorbedPower);
        j["RepitchFound"] = c.RepitchFound;
        if (c.RepitchFound)
            j["Repitch"] = c.RepitchRad * DegreesPerRadian;
    }
    j["Message"] = DesignPointMessage(c, u.Units);
    return j;
}

nlohmann::ordered_json DesignPointJson(const PerformanceStudy& r, const Shown& u)
{
    // The design point appears twice, analysed with the run's model and without compressibility.
    // Each carries its own Solved flag, so one can fail while the other has results, and neither
    // lists its stations.
    return {
        {"Airspeed", u(Quantity::Airspeed, r.DesignSpeed)},
        {"RPM", r.DesignRpm},
        {"DesignThrust", u(Quantity::Force, r.DesignThrust)},
        {"DesignPower", u(Quantity::Power, r.DesignPower)},
        {"DesignEfficiency", r.DesignEfficiency},
        {"Analysis", PointJson(r.DesignPoint, r.DesignPoint.Solved, u, false)},
        {"AnalysisWithoutCompressibility",
         PointJson(r.DesignPointIncompressible, r.DesignPointIncompressible.Solved, u, false)},
        {"AsDesigned", DesignCheckJson(r.DesignCheck, u)},
    };
}

// Right-aligns by byte count, so it suits plain ASCII text. "Airspeed" in a width of 11 gets three
// leading spaces. Text that fills or exceeds the width is never cut; it gets one trailing space,
// so it cannot run into the next column, though the rest of the row shifts.
std::string Column(const std::string& s, std::size_t width)
{
    return s.size() >= width ? s + ' ' : std::string(width - s.size(), ' ') + s;
}

/// Width of a text in columns: a UTF-8 continuation byte takes none.
std::size_t TextWidth(const std::string& s)
{
    // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them and
    // they are skipped. "N·m" is four bytes but counts as three columns.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Works as Column does but pads by displayed width, since a unit symbol may hold characters of
// several bytes. Padding "N·m" by its bytes would leave it one column short of the heading above.
std::string UnitColumn(const char* unit, std::size_t width)
{
    const std::string s = unit;
    const std::size_t w = TextWidth(s);
    return w >= width ? s + ' ' : std::string(width - w, ' ') + s;
}

void WritePoints(std::ostream& out, const PerformanceStudy& r, const Shown& u)
{
    const std::size_t w = 11;
    out << Column("Airspeed", w) << Column("RPM", w) << Column("Thrust", w) << Column("Torque", w) << Column("Power", w)
        << Column("Eff", w) << Column("J", w) << Column("CT", w) << Column("CP", w) << Column("TipMach", w)
        << Column("TipMcrit", w) << Column("Stalled", w) << '\n';
    // The second heading row stops after the efficiency's percent sign because the remaining
    // columns have no unit. The blank RPM cell must stay, or the later units would slide under the
    // wrong headings.
    out << UnitColumn(u.Name(Quantity::Airspeed), w) << Column("", w) << UnitColumn(u.Name(Quantity::Force), w)
        << UnitColumn(u.Name(Quantity::Torque), w) << UnitColumn(u.Name(Quantity::Power), w) << Column("%", w) << '\n';
    for (const MatchedPoint& m : r.Points) {
        const PointResult& p = m.Point;
        out << Column(FixedText(u(Quantity::Airspeed, p.Airspeed), 1), w);
        // Without a match only the airspeed is printed, so the row still shows which speed failed
        // and the other results are not presented as an answer.
        if (!m.Matched) {
            out << "   no solution at this point\n";
            continue;
        }
        out << Column(FixedText(p.Rpm, 0), w) << Column(FixedText(u(Quantity::Force, p.Thrust), 1), w)
            << Column(FixedText(u(Quantity::Torque, p.Torque), 1), w)
            << Column(FixedText(u(Quantity::Power, p.Power), 1), w) << Column(FixedText(p.Efficiency * 100, 1), w)
            << Column(FixedText(p.AdvanceRatio, 4), w) << Column(FixedText(p.CT, 5), w)
            << Column(FixedText(p.CP, 5), w) << Column(FixedText(p.TipMach, 3), w)
            << Column(FixedText(p.TipCriticalMach, 3), w) << Column(std::to_string(p.StalledElements), w) << '\n';
    }
}

void WriteStations(std::ostream& out, const PointResult& p, const Shown& u)
{
    const std::size_t w = 11;
    // The two per-span columns are 13 wide because their headings are 11 characters long: at a
    // width of 11 they would have no leading gap and would touch the column before. The unit row
    // and the data rows must use the same widths.
    out << Column("Radius", w) << Column("Alpha", w) << Column("CL", w) << Column("CD", w) << Column("Re", w)
        << Column("Mach", w) << Column("Thrust/span", 13) << Column("Torque/span", 13) << Column("Stalled", w) << '\n';
    // One blank cell of 44 characters stands in for the four columns CL, CD, Re and Mach, which
    // have no unit.
    out << UnitColumn(u.Name(Quantity::ShortLength), w) << Column("deg", w) << Column("", w * 4)
        << UnitColumn(u.Name(Quantity::ForcePerLength), 13) << UnitColumn(u.Name(Quantity::TorquePerLength), 13)
        << '\n';
    const int radiusDecimals = u.Units == UnitSystem::US ? 2 : 1;
    for (const StationResult& s : p.Stations) {
        out << Column(FixedText(u(Quantity::ShortLength, s.Radius), radiusDecimals), w)
            << Column(FixedText(s.AlphaRad * DegreesPerRadian, 2), w) << Column(FixedText(s.CL, 4), w)
            << Column(FixedText(s.CD, 5), w) << Column(FixedText(s.Reynolds, 0), w) << Column(FixedText(s.Mach, 3), w)
            << Column(FixedText(u(Quantity::ForcePerLength, s.ThrustPerSpan), 3), 13)
            << Column(FixedText(u(Quantity::TorquePerLength, s.TorquePerSpan), 3), 13)
            << Column(s.Stalled ? "yes" : "", w) << '\n';
    }
}

}  // namespace

std::string Printable(const std::string& s)
{
    std::string out;
    for (char c : s) {
        // Plain char may be signed, in which case the bytes of a UTF-8 character would be negative
        // and fall below 0x20. As unsigned values they pass through unchanged, while a tab becomes
        // \x09.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            // An escape is four characters and a terminating null, so eight bytes are enough.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

const char* RepitchWord(RepitchAim aim) { return aim == RepitchAim::CruiseRpm ? "cruise-rpm" : "static-rpm"; }

void WriteStudyText(std::ostream& out, const PerformanceStudy& r, UnitSystem units)
{
    const Shown u{units};
    constexpr std::size_t LabelWidth = 15;
    for (const LabelledLine& line : StudySummary(r, units)) {
        // Labels are padded on the right to 15 characters so that the values line up. A label of
        // 15 or more gets a single space and pushes its value along.
        const std::string label = line.Label.size() < LabelWidth
                                      ? line.Label + std::string(LabelWidth - line.Label.size(), ' ')
                                      : line.Label + ' ';
        out << label << Printable(line.Value) << '\n';
    }
    out << '\n';
    WritePoints(out, r, u);
    // Stations are printed only for a lone matched point; a study of several points has them in
    // the JSON instead.
    if (r.Points.size() == 1 && r.Points[0].Matched) {
        out << '\n';
        WriteStations(out, r.Points[0].Point, u);
    }
}

nlohmann::ordered_json StudyJson(const PerformanceStudy& r, UnitSystem units)
{
    const Shown u{units};
    nlohmann::ordered_json doc;
    doc["units"] = {{"Airspeed", u.Name(Quantity::Airspeed)},
                    {"RPM", "1/min"},
                    {"Thrust", u.Name(Quantity::Force)},
                    {"Torque", u.Name(Quantity::Torque)},
                    {"Power", u.Name(Quantity::Power)},
                    {"Length", u.Name(Quantity::ShortLength)},
                    {"ThrustPerSpan", u.Name(Quantity::ForcePerLength)},
                    {"TorquePerSpan", u.Name(Quantity::TorquePerLength)},
                    {"Density", u.Name(Quantity::Density)},
                    {"Viscosity", u.Name(Quantity::Viscosity)},
                    {"SpeedOfSound", u.Name(Quantity::Speed)},
                    {"Angles", "deg"}};
    // The study holds the tip radius, so it is doubled for the diameter before conversion.
    // Elements is the number of blade elements, not the elements themselves.
    doc["propeller"] = {{"Name", r.Analysed.Name},
                        {"Blades", r.Analysed.BladeCount},
                        {"Diameter", u(Quantity::ShortLength, 2 * r.Analysed.TipRadius)},
                        {"Elements", r.Analysed.Elements.size()}};
    doc["air"] = {{"Density", u(Quantity::Density, r.Atmosphere.Density)},
                  {"Viscosity", u(Quantity::Viscosity, r.Atmosphere.Viscosity)},
                  {"SpeedOfSound", u(Quantity::Speed, r.Atmosphere.SpeedOfSound)}};
    doc["model"] = ModelJson(r.Options);
    // Optional sections are left out altogether when they do not apply, so a missing key means
    // "not part of this run", not a failure.
    if (r.Designed)
        doc["designPoint"] = DesignPointJson(r, u);
    if (r.EngineUsed) {
        doc["engine"] = {{"RatedPower", u(Quantity::Power, r.Motor.RatedPower)},
                         {"RatedRPM", r.Motor.RatedRpm},
                         {"GearRatio", r.Motor.GearRatio}};
        // At a fixed operating point the engine's ratings are still listed, but the static thrust
        // and over-speed are not. Static thrust also needs a static point to be present.
        if (r.Mode != StudyMode::Fixed) {
            if (r.StaticPoint)
                doc["staticThrust"] = u(Quantity::Force, r.StaticPoint->Point.Thrust);
            doc["overSpeed"] = r.OverSpeed;
        }
    }
    // The section is written even when the search failed, so DeltaBeta has to be read together
    // with Found.
    if (r.Repitched) {
        doc["repitch"] = {{"Target", RepitchWord(r.Aim)},
                          {"RPM", r.RepitchRpm},
                          {"Found", r.Repitched->Found},
                          {"DeltaBeta", r.DeltaBeta * DegreesPerRadian}};
    }
    doc["mode"] = r.Mode == StudyMode::Sweep ? "sweep" : r.Mode == StudyMode::Engine ? "engine" : "fixed";
    if (r.Mode == StudyMode::Sweep)
        doc["topSpeed"] = u(Quantity::Airspeed, r.TopSpeed);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // Unmatched points are kept, with Solved false, so the array has the same length and order as
    // the study's points.
    for (const MatchedPoint& m : r.Points)
        points.push_back(PointJson(m.Point, m.Matched, u, true, m.EngineRpm));
    doc["points"] = std::move(points);
    return doc;
}

}  // namespace tarvex::cli
