#include "PropFiles.h"

#include "Units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace tarvex::analysis {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::size_t StationLimit = 1000;
constexpr std::size_t RowLimit = 100000;

struct Line {
    int Number;
    std::string_view Text;
};

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back({++number, line});
        if (end == text.size())
            break;
        start = end + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

/// A piece of the file as a message can quote it: printable ASCII, others as \xNN, cut short.
std::string Quoted(std::string_view s)
{
    std::string out = "'";
    for (std::size_t i = 0; i < s.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    if (s.size() > 40)
        out += "...";
    return out + "'";
}

[[noreturn]] void Fail(int line, const std::string& what)
{
    throw FileFormatError("line " + std::to_string(line) + ": " + what);
}

bool ParseNumber(std::string_view token, double& value)
{
    std::string t(token);
    for (char& c : t) {
        if (c == 'd' || c == 'D')
            c = 'e';  // Fortran's double-precision exponent
    }
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && std::isfinite(value);
}

std::vector<std::string_view> Tokens(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
    while (i < s.size()) {
        while (i < s.size() && separator(s[i]))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !separator(s[i]))
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

/// The numbers of a data line; FileFormatError if any word is not one.
std::vector<double> Numbers(const Line& line, std::string_view content)
{
    std::vector<double> values;
    for (std::string_view token : Tokens(content)) {
        double v = 0;
        if (!ParseNumber(token, v))
            Fail(line.Number, Quoted(token) + " is not a number");
        values.push_back(v);
    }
    return values;
}

std::string_view WithoutComment(std::string_view s)
{
    const std::size_t bang = s.find('!');
    return Trim(bang == std::string_view::npos ? s : s.substr(0, bang));
}

}  // namespace

QpropPropeller ReadQpropPropeller(std::string_view text)
{
    const std::vector<Line> lines = SplitLines(text);
    std::size_t next = 0;
    // The next line with content: blank lines, '#' lines and comments after '!' are skipped.
    const auto nextData = [&](const char* what) -> std::pair<Line, std::string_view> {
        while (next < lines.size()) {
            const Line& l = lines[next++];
            const std::string_view content = WithoutComment(l.Text);
            if (!content.empty() && content.front() != '#')
                return {l, content};
        }
        throw FileFormatError("line " + std::to_string(lines.empty() ? 1 : lines.back().Number) +
                              ": the file ends before " + what);
    };
    const auto fixedLine = [&](const char* what, std::size_t least, std::size_t most) {
        const auto [line, content] = nextData(what);
        std::vector<double> v = Numbers(line, content);
        if (v.size() < least || v.size() > most) {
            Fail(line.Number,
                 std::string("expected ") + what + " (" +
                     (least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most)) +
                     " numbers), found " + std::to_string(v.size()));
        }
        return std::make_pair(line, v);
    };

    QpropPropeller prop;
    while (next < lines.size()) {
        const Line& l = lines[next++];
        const std::string_view content = Trim(l.Text);
        if (!content.empty() && content.front() != '#') {
            prop.Name = std::string(content);
            break;
        }
    }
    if (prop.Name.empty())
        throw FileFormatError("line 1: the file has no name line");

    const auto [bladeLine, blades] = fixedLine("the number of blades and optionally the radius R", 1, 2);
    if (blades[0] != std::floor(blades[0]) || blades[0] < 1 || blades[0] > 20)
        Fail(bladeLine.Number, "the number of blades must be a whole number from 1 to 20");
    prop.BladeCount = static_cast<int>(blades[0]);
    const bool radiusGiven = blades.size() == 2;
    const double radius = radiusGiven ? blades[1] : 0;

    QpropPolarData& p = prop.DefaultPolar;
    // Each check names the line of the values it concerns (a station line for its own values).
    const auto checkLift = [](const QpropPolarData& q, int line) {
        if (!(q.CLa > 0))
            Fail(line, "CL_a must be above 0");
    };
    const auto checkLimits = [](const QpropPolarData& q, int line) {
        if (!(q.CLmin < q.CLmax))
            Fail(line, "CLmin must be below CLmax");
    };
    const auto checkDrag = [](const QpropPolarData& q, int line) {
        if (q.CD0 < 0 || q.CD2u < 0 || q.CD2l < 0)
            Fail(line, "CD0, CD2u and CD2l must not be negative");
    };
    const auto checkReynolds = [](const QpropPolarData& q, int line) {
        if (!(q.REref > 0))
            Fail(line, "REref must be above 0");
        if (std::fabs(q.REexp) > 5)
            Fail(line, "REexp must lie between -5 and 5");
    };
    const auto checkPolar = [&](const QpropPolarData& q, int line) {
        checkLift(q, line);
        checkLimits(q, line);
        checkDrag(q, line);
        checkReynolds(q, line);
    };
    const auto [l3, lift] = fixedLine("CL0 and CL_a", 2, 2);
    p.CL0 = lift[0];
    p.CLa = lift[1];
    checkLift(p, l3.Number);
    const auto [l4, limits] = fixedLine("CLmin and CLmax", 2, 2);
    p.CLmin = limits[0];
    p.CLmax = limits[1];
    checkLimits(p, l4.Number);
    const auto [l5, drag] = fixedLine("CD0, CD2u, CD2l and CLCD0", 4, 4);
    p.CD0 = drag[0];
    p.CD2u = drag[1];
    p.CD2l = drag[2];
    p.CLCD0 = drag[3];
    checkDrag(p, l5.Number);
    const auto [l6, re] = fixedLine("REref and REexp", 2, 2);
    p.REref = re[0];
    p.REexp = re[1];
    checkReynolds(p, l6.Number);
    const auto [l7, factors] = fixedLine("Rfac, Cfac and Bfac", 3, 3);
    const auto [l8, adds] = fixedLine("Radd, Cadd and Badd", 3, 3);

    for (;;) {
        while (next < lines.size() && [&] {
            const std::string_view c = WithoutComment(lines[next].Text);
            return c.empty() || c.front() == '#';
        }())
            ++next;
        if (next >= lines.size())
            break;
        const auto [line, content] = nextData("a station");
        const std::vector<double> v = Numbers(line, content);
        if (v.size() < 3 || v.size() > 13)
            Fail(line.Number, "a station has r, chord and beta, then up to 10 values of its own polar; found " +
                                  std::to_string(v.size()) + " numbers");
        if (prop.Stations.size() >= StationLimit)
            Fail(line.Number, "more than " + std::to_string(StationLimit) + " stations");
        QpropPropeller::Station s;
        s.Radius = v[0] * factors[0] + adds[0];
        s.Chord = v[1] * factors[1] + adds[1];
        const double betaDegrees = v[2] * factors[2] + adds[2];
        s.BetaRad = betaDegrees * Pi / 180;
        s.Polar = p;
        double* fields[] = {&s.Polar.CL0,  &s.Polar.CLa,  &s.Polar.CLmin, &s.Polar.CLmax, &s.Polar.CD0,
                            &s.Polar.CD2u, &s.Polar.CD2l, &s.Polar.CLCD0, &s.Polar.REref, &s.Polar.REexp};
        for (std::size_t k = 3; k < v.size(); ++k)
            *fields[k - 3] = v[k];
        checkPolar(s.Polar, line.Number);
        if (!std::isfinite(s.Radius) || s.Radius < 0)
            Fail(line.Number, "the radius must not be negative");
        if (!std::isfinite(s.Chord) || !(s.Chord > 0))
            Fail(line.Number, "the chord must be above 0");
        if (!(std::fabs(betaDegrees) < 180))
            Fail(line.Number, "the blade angle must lie between -180 and 180 degrees");
        if (!prop.Stations.empty() && !(s.Radius > prop.Stations.back().Radius))
            Fail(line.Number, "the radii must increase from station to station");
        prop.Stations.push_back(s);
    }
    if (prop.Stations.size() < 2)
        throw FileFormatError("line " + std::to_string(lines.back().Number) + ": the file needs two stations or more");
    prop.TipRadius = radiusGiven ? radius * factors[0] + adds[0] : prop.Stations.back().Radius;
    if (!(prop.TipRadius >= prop.Stations.back().Radius) || !(prop.TipRadius > 0))
        Fail(bladeLine.Number, "the radius R must reach the last station");
    return prop;
}

Blade QpropBlade(const QpropPropeller& prop, double hubRadius)
{
    std::vector<BladeStation> stations;
    for (const QpropPropeller::Station& s : prop.Stations)
        stations.push_back({s.Radius, s.Chord, s.BetaRad, std::make_shared<QpropPolar>(s.Polar)});
    return ResampleBlade(prop.Name, prop.BladeCount, prop.TipRadius, stations, QpropElementCount, hubRadius);
}

namespace {

std::string Number(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

/// One line of text for a file: control characters and line breaks become blanks.
std::string OneLine(std::string s)
{
    for (char& c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    return s;
}

}  // namespace

std::string WriteQpropPropeller(const QpropPropeller& prop, bool inches, const std::vector<std::string>& comment)
{
    std::ostringstream out;
    for (const std::string& c : comment)
        out << "# " << OneLine(c) << '\n';
    const std::string name = OneLine(prop.Name);
    out << '\n' << (Trim(name).empty() || Trim(name).front() == '#' ? "Propeller" : name) << "\n\n";
    const double scale = inches ? unit_definitions::MetresPerInch : 1.0;
    const QpropPolarData& p = prop.DefaultPolar;
    out << ' ' << prop.BladeCount << "  " << Number(prop.TipRadius / scale) << "   ! Nblades  R\n\n";
    out << ' ' << Number(p.CL0) << "  " << Number(p.CLa) << "   ! CL0  CL_a\n";
    out << ' ' << Number(p.CLmin) << "  " << Number(p.CLmax) << "   ! CLmin  CLmax\n\n";
    out << ' ' << Number(p.CD0) << "  " << Number(p.CD2u) << "  " << Number(p.CD2l) << "  " << Number(p.CLCD0)
        << "   ! CD0  CD2u  CD2l  CLCD0\n";
    out << ' ' << Number(p.REref) << "  " << Number(p.REexp) << "   ! REref  REexp\n\n";
    out << ' ' << Number(scale) << "  " << Number(scale) << "  1.0   ! Rfac  Cfac  Bfac\n";
    out << " 0.0  0.0  0.0   ! Radd  Cadd  Badd\n\n";
    out << "#  r  chord  beta  [CL0  CL_a  CLmin  CLmax  CD0  CD2u  CD2l  CLCD0  REref  REexp]\n";
    for (const QpropPropeller::Station& s : prop.Stations) {
        const QpropPolarData& q = s.Polar;
        out << ' ' << Number(s.Radius / scale) << "  " << Number(s.Chord / scale) << "  "
            << Number(s.BetaRad * 180 / Pi) << "  " << Number(q.CL0) << "  " << Number(q.CLa) << "  " << Number(q.CLmin)
            << "  " << Number(q.CLmax) << "  " << Number(q.CD0) << "  " << Number(q.CD2u) << "  " << Number(q.CD2l)
            << "  " << Number(q.CLCD0) << "  " << Number(q.REref) << "  " << Number(q.REexp) << '\n';
    }
    return out.str();
}

PolarTable ReadPolarFile(std::string_view text)
{
    const std::vector<Line> lines = SplitLines(text);
    PolarTable table;
    bool haveRe = false;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const std::string_view l = lines[i].Text;
        const std::size_t rePos = l.find("Re =");
        if (rePos != std::string_view::npos && !haveRe) {
            const std::vector<std::string_view> after = Tokens(l.substr(rePos + 4));
            double re = 0;
            if (after.empty() || !ParseNumber(after[0], re))
                Fail(lines[i].Number, "no Reynolds number after 'Re ='");
            if (after.size() >= 3 && (after[1] == "e" || after[1] == "E")) {
                double exponent = 0;
                if (!ParseNumber(after[2], exponent) || exponent != std::floor(exponent) || std::fabs(exponent) > 12)
                    Fail(lines[i].Number,
                         "the Reynolds number's exponent " + Quoted(after[2]) + " is not a whole number");
                re *= std::pow(10.0, exponent);
            }
            if (!(re > 0) || !std::isfinite(re))
                Fail(lines[i].Number, "the Reynolds number must be above 0");
            table.Reynolds = re;
            haveRe = true;
            const std::size_t machPos = l.find("Mach =");
            if (machPos != std::string_view::npos) {
                const std::vector<std::string_view> m = Tokens(l.substr(machPos + 6));
                double mach = 0;
                if (m.empty() || !ParseNumber(m[0], mach) || mach < 0 || mach >= 1)
                    Fail(lines[i].Number, "the Mach number must lie from 0 to below 1");
                table.Mach = mach;
            }
            continue;
        }
        const std::string_view t = Trim(l);
        if (t.size() >= 3 && t.find_first_not_of("- ") == std::string_view::npos)
            break;
    }
    if (!haveRe)
        throw FileFormatError("line " + std::to_string(lines.size()) +
                              ": no 'Re =' header line, so no Reynolds number");
    if (i >= lines.size())
        throw FileFormatError("line " + std::to_string(lines.size()) + ": no line of dashes before the data rows");
    struct Row {
        double Alpha, CL, CD;
    };
    std::vector<Row> rows;
    for (++i; i < lines.size(); ++i) {
        const std::string_view t = Trim(lines[i].Text);
        if (t.empty())
            continue;
        const std::vector<double> v = Numbers(lines[i], t);
        if (v.size() < 3)
            Fail(lines[i].Number, "a data row needs alpha, CL and CD; found " + std::to_string(v.size()) + " numbers");
        if (std::fabs(v[0]) > 180)
            Fail(lines[i].Number, "alpha must lie between -180 and 180 degrees");
        if (v[2] < 0)
            Fail(lines[i].Number, "CD must not be negative");
        if (rows.size() >= RowLimit)
            Fail(lines[i].Number, "more than " + std::to_string(RowLimit) + " rows");
        rows.push_back({v[0], v[1], v[2]});
    }
    if (rows.empty())
        throw FileFormatError("line " + std::to_string(lines.size()) + ": no data rows after the line of dashes");
    // XFOIL appends the points of each sequence as it runs them, so a polar can go down and up.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Alpha < b.Alpha; });
    for (const Row& r : rows) {
        if (!table.AlphaRad.empty() && r.Alpha * Pi / 180 <= table.AlphaRad.back())
            continue;  // the first point at a repeated angle
        table.AlphaRad.push_back(r.Alpha * Pi / 180);
        table.CL.push_back(r.CL);
        table.CD.push_back(r.CD);
    }
    return table;
}

QpropPolarData FitQpropPolar(const TarvexSectionPolar& s)
{
    QpropPolarData q;
    q.CL0 = s.CL0();
    q.CLa = s.SlopePerRad();
    q.CLmin = s.CLmin();
    q.CLmax = s.CLmax();
    q.CD0 = s.CDmin();
    q.CLCD0 = s.CL0();
    // Least squares of c d^2 against k d^n over 0..D: c = 5 k D^(n-2) / (n + 3).
    const double k = s.PolarFactor(), n = s.PolarExponent();
    const auto branch = [&](double span) { return span > 0 ? 5 * k * std::pow(span, n - 2) / (n + 3) : 0.0; };
    q.CD2u = branch(s.CLmax() - s.CL0());
    q.CD2l = branch(s.CL0() - s.CLmin());
    q.REref = s.ReynoldsRef() > 0 ? s.ReynoldsRef() : 1e6;
    q.REexp = s.ReynoldsRef() > 0 ? s.ReynoldsExp() : 0;
    return q;
}

std::string WriteJsbsimPropeller(const JsbsimPropeller& p)
{
    const auto xml = [](const std::string& s) {
        std::string out;
        for (char c : OneLine(s)) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
        return out;
    };
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n";
    for (const std::string& c : p.Comment) {
        std::string text = xml(c);
        // "--" may not appear inside an XML comment.
        for (std::size_t k = text.find("--"); k != std::string::npos; k = text.find("--"))
            text.replace(k, 2, "- -");
        out << "<!-- " << text << " -->\n";
    }
    out << "<propeller name=\"" << xml(p.Name) << "\">\n";
    out << "  <ixx unit=\"SLUG*FT2\"> " << Number(p.IxxSlugFt2) << " </ixx>\n";
    out << "  <diameter unit=\"IN\"> " << Number(p.DiameterInches) << " </diameter>\n";
    out << "  <numblades> " << p.BladeCount << " </numblades>\n";
    out << "  <gearratio> " << Number(p.GearRatio) << " </gearratio>\n";
    const auto table = [&](const char* name, const std::vector<double>& values) {
        out << "  <table name=\"" << name << "\" type=\"internal\">\n    <tableData>\n";
        for (std::size_t k = 0; k < p.J.size() && k < values.size(); ++k) {
            char row[64];
            std::snprintf(row, sizeof row, "      %8.4f  %10.6f\n", p.J[k], values[k]);
            out << row;
        }
        out << "    </tableData>\n  </table>\n";
    };
    table("C_THRUST", p.CThrust);
    table("C_POWER", p.CPower);
    out << "</propeller>\n";
    return out.str();
}

double BladeInertia(const Blade& blade, double thicknessRatio, double density)
{
    double sum = 0;
    for (const BladeElement& e : blade.Elements)
        sum += 0.685 * e.Chord * e.Chord * thicknessRatio * e.Radius * e.Radius * e.Weight;
    return sum * density * blade.BladeCount;
}

}  // namespace tarvex::analysis
