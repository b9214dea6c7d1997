/*
 * Turns a case file into a blade and its measured points, and scores the analysis against them.
 * LoadCase reads the text through ReadCase, takes the size from a QPROP file if one is named, and
 * converts dimensional runs to J, CT and CP. XfoilJobs names one polar per section and Reynolds
 * number; RunXfoil makes a missing one in the polar folder, and CaseBlade reads the same names
 * back, so any run must come before it. Compare and Sweep both compute their points through
 * Analyse. Bad input is thrown as FileFormatError, while RunXfoil returns its reason as text.
 */
#include "ValidationCase.h"

#include "AtomicFile.h"
#include "InputRanges.h"
#include "InterruptCleanup.h"
#include "ReadFile.h"
#include "Units.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this; RunInFolder copies the inherited environment
// from it.
extern char** environ;

namespace tarvex::validation {

using analysis::FileFormatError;
using unit_definitions::InchesPerFoot;
using unit_definitions::MetresPerFoot;
using unit_definitions::MetresPerInch;
using unit_definitions::RadiansPerDegree;

namespace {

constexpr double Pi = 3.141592653589793;
// Far above any real case; they keep a damaged or hostile file from taking the memory.
constexpr std::size_t FileSizeLimit = 1 << 20;
// Holds separately for the stations, points and runs of a case and for the points of an airfoil
// file.
constexpr std::size_t RowLimit = 2000;
constexpr std::size_t SectionLimit = 50;
constexpr std::size_t ReynoldsLimit = 10;
// XFOIL keeps a file name in 64 characters; a polar's name adds some 30 to the airfoil's.
constexpr std::size_t NameLengthLimit = 32;

// It never returns, so callers use the value they have just checked without an else branch. The
// line number counts from 1 in whichever file is being parsed, a case or an airfoil.
[[noreturn]] void Fail(int line, const std::string& what)
{
    throw FileFormatError("line " + std::to_string(line) + ": " + what);
}

// The pieces are views into the given text, which must outlive them. A carriage return counts as a
// blank, so files with Windows line ends read the same: "0.5  0.1\r" gives "0.5" and "0.1".
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole token must be a finite number: "12in" fails because characters are left over, and
// "inf" or "nan", which from_chars accepts, fail the last test. from_chars takes no leading plus
// sign, so it is stepped over first.
double Number(std::string_view token, int line)
{
    double v = 0;
    const char* first = token.data();
    if (!token.empty() && token.front() == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v))
        Fail(line, "'" + std::string(token) + "' is not a number");
    return v;
}

double Positive(std::string_view token, int line, const char* what)
{
    const double v = Number(token, line);
    if (!(v > 0))
        Fail(line, std::string(what) + " must be above 0");
    return v;
}

// The count includes the keyword itself: "blades 3" is checked with 2, and the message then speaks
// of 1 value.
void NeedCount(const std::vector<std::string_view>& t, std::size_t n, int line)
{
    if (t.size() != n)
        Fail(line, "'" + std::string(t[0]) + "' takes " + std::to_string(n - 1) + " values, found " +
                       std::to_string(t.size() - 1));
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::string text;
    if (const std::string problem = ReadRegularFile(path, FileSizeLimit, text); !problem.empty())
        throw FileFormatError(path.filename().string() + ": cannot be read (" + problem + ")");
    return text;
}

/// A file the case names: read from the case's folder, and only from there. A link could lead
/// anywhere, so none is followed; the name itself was held to SafeName when the case was read.
std::string ReadBeside(const std::filesystem::path& dir, const std::string& name)
{
    // lstat looks at the link itself where stat would follow it. A file that does not exist passes
    // this test and gets its error from ReadWhole.
    struct stat info {};
    if (::lstat((dir / name).c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        throw FileFormatError(name + ": a symbolic link; only files in the folder itself are read");
    return ReadWhole(dir / name);
}

// Six significant digits without trailing zeros: 100000 stays "100000", 1000000 becomes "1e+06".
// XfoilJobs builds polar file names from this, so another format would no longer find the polars
// already written.
std::string Compact(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

/// What a name in a case file may be: it becomes a file name in the polar folder and a word of
/// XFOIL's input, so letters, digits, '.', '_' and '-' only, not starting with '.' or '-' (no
/// hidden file, no option, no way out of the folder), and short enough for XFOIL's file names.
bool SafeName(std::string_view name)
{
    const auto plain = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    return !name.empty() && name.size() <= NameLengthLimit && plain(name.front()) &&
           std::all_of(name.begin(), name.end(),
                       [&](char ch) { return plain(ch) || ch == '.' || ch == '_' || ch == '-'; });
}

std::string SafeNameRule(const char* what)
{
    return std::string(what) + " is 1 to " + std::to_string(NameLengthLimit) +
           " letters, digits, '.', '_' or '-', starting with a letter or digit";
}

void CheckRange(double v, const analysis::ValueRange& range, int line, const std::string& what)
{
    if (!range.Contains(v))
        Fail(line, what + " lies from " + Compact(range.Low) + " to " + Compact(range.High));
}

/// The ranges of a measured point, whether the file gives it as coefficients or as forces.
void CheckPoint(const MeasuredPoint& p, int line)
{
    // The tests are written as "not inside" rather than "outside", because every comparison with
    // NaN is false and a NaN is refused this way. LoadCase needs that, since it passes in values
    // it has divided itself.
    if (!(p.J >= 0 && p.J <= 10) || !(p.Rpm > 0 && p.Rpm <= analysis::RpmRange.High) || !(std::fabs(p.CT) <= 10) ||
        !(std::fabs(p.CP) <= 10))
        Fail(line, "J lies from 0 to 10, RPM above 0 to " + Compact(analysis::RpmRange.High) + ", CT and CP within 10");
}

// Exactly "naca" in lower case and four digits, such as "naca2412". For these XFOIL makes the
// shape from the digits, so RunXfoil copies no coordinate file.
bool IsNaca4(const std::string& airfoil)
{
    return airfoil.size() == 8 && airfoil.compare(0, 4, "naca") == 0 &&
           std::all_of(airfoil.begin() + 4, airfoil.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

/// The airfoil's maximum thickness ratio, which XFOIL's scaling factor is worked from.
double MaxThickness(std::string_view coordinates);

struct Point2 {
    double X, Y;
};

// Reads an airfoil file: a first line that is skipped whatever it holds, then one x and y per
// line, blank lines allowed. Errors carry the line number of the airfoil file.
std::vector<Point2> Coordinates(std::string_view text)
{
    std::vector<Point2> points;
    std::size_t start = 0;
    int number = 0;
    // The last line may lack its newline: end is then the text's size, start becomes one more than
    // that and the loop stops. A text that does end in a newline gives one extra empty line, which
    // is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        const std::vector<std::string_view> t = Tokens(text.substr(start, end - start));
        start = end + 1;
        if (number == 1 || t.empty())
            continue;  // the name
        if (t.size() != 2)
            Fail(number, "a coordinate line holds x and y");
        if (points.size() >= RowLimit)
            Fail(number, "more than " + std::to_string(RowLimit) + " points");
        points.push_back({Number(t[0], number), Number(t[1], number)});
    }
    if (points.size() < 10)
        throw FileFormatError("an airfoil needs ten points or more");
    return points;
}

/// The lower surface: from the point nearest the nose to the end, in Selig's order.
std::vector<Point2> LowerSurface(const std::vector<Point2>& p)
{
    // Selig's order runs from the trailing edge over the upper surface to the nose and back along
    // the lower one, so everything from the smallest x onwards is the lower side, the nose point
    // included.
    const auto nose = std::min_element(p.begin(), p.end(), [](const Point2& a, const Point2& b) { return a.X < b.X; });
    return {nose, p.end()};
}

// Finds the first segment that spans x, in either direction, because the upper surface runs from
// tail to nose. Between (0.4, 0.06) and (0.2, 0.05), x = 0.3 gives 0.055. A vertical segment
// returns its first point's y to avoid dividing by 0, and an x that no segment spans gets the last
// point's y.
double Interpolate(const std::vector<Point2>& surface, double x)
{
    for (std::size_t i = 1; i < surface.size(); ++i) {
        const Point2 &a = surface[i - 1], &b = surface[i];
        if ((a.X <= x && x <= b.X) || (b.X <= x && x <= a.X))
            return b.X == a.X ? a.Y : a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
    }
    return surface.back().Y;
}

// Takes the largest vertical gap between the surfaces at 1 %, 2 % and so on to 99 % of the chord,
// with x expected to run from 0 to 1. The nose point belongs to both halves, so that each of them
// reaches the front.
double MaxThickness(std::string_view coordinates)
{
    const std::vector<Point2> p = Coordinates(coordinates);
    const auto nose = std::min_element(p.begin(), p.end(), [](const Point2& a, const Point2& b) { return a.X < b.X; });
    std::vector<Point2> upper(p.begin(), nose + 1);
    const std::vector<Point2> lower = LowerSurface(p);
    double t = 0;
    for (int i = 1; i < 100; ++i)
        t = std::max(t, Interpolate(upper, i / 100.0) - Interpolate(lower, i / 100.0));
    return t;
}

// The factor that brings the airfoil to the thickness the case asks for; a thickness of 0 keeps
// the airfoil as it is and gives 1. A four-digit NACA name carries its thickness in the last two
// digits: "naca4412" at 0.09 gives 0.09 / 0.12 = 0.75. Other airfoils are measured from their
// coordinates.
double ThicknessFactor(const SectionSpec& s, const std::filesystem::path& caseDir)
{
    if (s.Thickness <= 0)
        return 1;
    if (IsNaca4(s.Airfoil))
        return s.Thickness / (std::stoi(s.Airfoil.substr(6)) / 100.0);
    return s.Thickness / MaxThickness(ReadBeside(caseDir, s.Airfoil));
}

}  // namespace

// Reads line by line. The first word is tried as a keyword before the line is taken as a row of
// the current table, so a keyword line may stand between rows without ending the table.
// "stations", "points" and "runs" switch tables. The result is a complete case or an exception;
// runs are still dimensional here and become points in LoadCase.
ValidationCase ReadCase(std::string_view text)
{
    if (text.size() > FileSizeLimit)
        throw FileFormatError("line 1: a case file is at most " + std::to_string(FileSizeLimit) + " bytes");
    ValidationCase c;
    enum class Table { None, Stations, Points, Runs } table = Table::None;
    std::vector<ValidationCase::Run>& runs = c.Runs;
    bool haveDiameter = false;
    std::size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++line;
        std::string_view l = text.substr(start, end - start);
        start = end + 1;
        // A '#' starts a comment anywhere on the line, even inside the case's name.
        if (const std::size_t hash = l.find('#'); hash != std::string_view::npos)
            l = l.substr(0, hash);
        const std::vector<std::string_view> t = Tokens(l);
        if (t.empty())
            continue;
        const std::string_view key = t[0];
        if (key == "name") {
            // The key is the line's first word, so the first "name" found is the key itself, even
            // if the text after it contains the word again.
            const std::size_t at = l.find("name") + 4;
            c.Name = std::string(l.substr(at));
            // With nothing but blanks left, the search returns npos and the whole string is
            // erased, so an empty name comes out empty.
            c.Name.erase(0, c.Name.find_first_not_of(" \t"));
            c.Name.erase(c.Name.find_last_not_of(" \t\r") + 1);
            // The name is printed in a table and in a picture's title: no terminal controls.
            if (std::any_of(c.Name.begin(), c.Name.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }))
                Fail(line, "the name holds a control character");
        } else if (key == "blades") {
            NeedCount(t, 2, line);
            const double n = Number(t[1], line);
            // The number is read as a double, so 2.5 can be refused instead of being cut to 2; the
            // cast below is reached only with a whole number from 1 to 20.
            if (n != std::floor(n) || n < 1 || n > 20)
                Fail(line, "the blade count is a whole number from 1 to 20");
            c.BladeCount = static_cast<int>(n);
        } else if (key == "diameter") {
            NeedCount(t, 3, line);
            const double d = Positive(t[1], line, "the diameter");
            double metres = 0;
            if (t[2] == "in")
                metres = d * MetresPerInch;
            else if (t[2] == "ft")
                metres = d * MetresPerFoot;
            else if (t[2] == "m")
                metres = d;
            else
                Fail(line, "the diameter's unit is in, ft or m");
            // The file gives a diameter but the case keeps the radius in metres: 10 in is 0.254 m
            // and is stored as 0.127 m.
            CheckRange(metres / 2, analysis::PropRadiusRange, line, "the tip radius (m)");
            c.TipRadius = metres / 2;
            haveDiameter = true;
        } else if (key == "air") {
            NeedCount(t, 4, line);
            c.Air = {Number(t[1], line), Number(t[2], line), Number(t[3], line)};
            CheckRange(c.Air.Density, analysis::AirDensityRange, line, "the density (kg/m^3)");
            CheckRange(c.Air.Viscosity, analysis::AirViscosityRange, line, "the viscosity (kg/(m s))");
            CheckRange(c.Air.SpeedOfSound, analysis::SpeedOfSoundRange, line, "the speed of sound (m/s)");
        } else if (key == "section") {
            NeedCount(t, 5, line);
            if (c.Sections.size() >= SectionLimit)
                Fail(line, "more than " + std::to_string(SectionLimit) + " sections");
            if (!SafeName(t[1]))
                Fail(line, SafeNameRule("a section's name"));
            // The datum is filled in as false and set only after its word has been checked; any
            // word but "face" or "chord" ends the reading.
            SectionSpec s{std::string(t[1]), std::string(t[2]), Number(t[3], line), false};
            if (s.Thickness < 0 || s.Thickness > 0.5)
                Fail(line, "the thickness ratio lies from 0 (the airfoil's own) to 0.5");
            if (t[4] != "face" && t[4] != "chord")
                Fail(line, "the blade angle's datum is face or chord");
            s.FaceDatum = t[4] == "face";
            if (!SafeName(s.Airfoil))
                Fail(line, "a coordinate file lies beside the case file: its name " + SafeNameRule(""));
            c.Sections.push_back(std::move(s));
        } else if (key == "reynolds") {
            // The keyword is among the tokens, hence the 2 and the limit plus one. Values are
            // added to those of an earlier "reynolds" line.
            if (t.size() < 2 || t.size() > ReynoldsLimit + 1)
                Fail(line, "'reynolds' takes 1 to " + std::to_string(ReynoldsLimit) + " values");
            for (std::size_t i = 1; i < t.size(); ++i) {
                const double re = Positive(t[i], line, "a Reynolds number");
                if (re < 1000 || re > 1e8)
                    Fail(line, "a Reynolds number lies from 1000 to 1e8");
                c.Reynolds.push_back(re);
            }
        } else if (key == "ncrit") {
            NeedCount(t, 2, line);
            c.Ncrit = Positive(t[1], line, "Ncrit");
            if (c.Ncrit > 20)
                Fail(line, "Ncrit lies from above 0 to 20");
        } else if (key == "qprop") {
            NeedCount(t, 2, line);
            if (!SafeName(t[1]))
                Fail(line, "a QPROP file lies beside the case file: its name " + SafeNameRule(""));
            c.QpropFile = std::string(t[1]);
        } else if (key == "stations") {
            table = Table::Stations;
        } else if (key == "points") {
            table = Table::Points;
        } else if (key == "runs") {
            table = Table::Runs;
        } else if (table == Table::Stations) {
            if (t.size() != 4)
                Fail(line, "a station is r/R, c/R, blade angle and section");
            if (c.Stations.size() >= RowLimit)
                Fail(line, "more than " + std::to_string(RowLimit) + " stations");
            CaseStation s{Number(t[0], line), Number(t[1], line), Number(t[2], line), std::string(t[3])};
            if (!(s.RadiusRatio > 0 && s.RadiusRatio <= 1) || s.ChordRatio < 0 || s.ChordRatio > 1 ||
                std::fabs(s.BetaDeg) > 90)
                Fail(line, "r/R lies above 0 to 1, c/R from 0 to 1, the blade angle within 90 degrees");
            // Equal radii are refused too, so the stations run strictly from the hub outwards.
            if (!c.Stations.empty() && s.RadiusRatio <= c.Stations.back().RadiusRatio)
                Fail(line, "the stations' radii must increase");
            // Sections must be declared above the stations that use them. CaseBlade later looks
            // the polar up by this name and relies on its being there.
            if (std::none_of(c.Sections.begin(), c.Sections.end(),
                             [&](const SectionSpec& x) { return x.Name == s.Section; }))
                Fail(line, "no section named '" + s.Section + "' before this line");
            c.Stations.push_back(std::move(s));
        } else if (table == Table::Points) {
            if (t.size() != 4)
                Fail(line, "a point is J, CT, CP and RPM");
            if (c.Points.size() >= RowLimit)
                Fail(line, "more than " + std::to_string(RowLimit) + " points");
            MeasuredPoint p{Number(t[0], line), Number(t[1], line), Number(t[2], line), Number(t[3], line)};
            CheckPoint(p, line);
            c.Points.push_back(p);
        } else if (table == Table::Runs) {
            if (t.size() != 4)
                Fail(line, "a run is airspeed, RPM, thrust and torque");
            if (runs.size() >= RowLimit)
                Fail(line, "more than " + std::to_string(RowLimit) + " runs");
            // The run keeps its line number, because its J, CT and CP can be checked only in
            // LoadCase, when the text is no longer at hand.
            const ValidationCase::Run r{Number(t[0], line), Positive(t[1], line, "the RPM"), Number(t[2], line),
                                        Number(t[3], line), line};
            if (r.Airspeed < 0 || r.Rpm > analysis::RpmRange.High)
                Fail(line, "the airspeed is not negative and the RPM at most " + Compact(analysis::RpmRange.High));
            runs.push_back(r);
        } else {
            // Reached only before the first table begins. Inside a table an unknown word is read
            // as a row instead and fails on the column count or as a number.
            Fail(line, "'" + std::string(key) + "' is not a keyword of a case file");
        }
    }
    // A QPROP file brings its own blade, so diameter, stations and Reynolds numbers are required
    // only without one. Measured points or runs are needed either way. These errors name the last
    // line read, as nothing in particular is wrong there.
    if (c.QpropFile.empty()) {
        if (!haveDiameter)
            throw FileFormatError("line " + std::to_string(line) + ": no diameter");
        if (c.Stations.size() < 2)
            throw FileFormatError("line " + std::to_string(line) + ": a blade needs two stations or more");
        if (c.Reynolds.empty())
            throw FileFormatError("line " + std::to_string(line) + ": no Reynolds numbers for the polars");
    }
    if (c.Points.empty() && runs.empty())
        throw FileFormatError("line " + std::to_string(line) + ": no measured points");
    return c;
}

// The propeller's size must be known before the runs are converted, so the QPROP file is read
// first and replaces the blade count and radius from the case file.
ValidationCase LoadCase(const std::filesystem::path& path)
{
    ValidationCase c = ReadCase(ReadWhole(path));
    if (!c.QpropFile.empty()) {
        const analysis::QpropPropeller prop = analysis::ReadQpropPropeller(ReadBeside(path.parent_path(), c.QpropFile));
        c.BladeCount = prop.BladeCount;
        c.TipRadius = prop.TipRadius;
    }
    const double d = 2 * c.TipRadius, rho = c.Air.Density;
    for (const ValidationCase::Run& r : c.Runs) {
        // Revolutions per second, as the coefficients need. At 6000 RPM n is 100; with a diameter
        // of 0.25 m an airspeed of 10 m/s gives J = 10 / 25 = 0.4, and in air of 1.225 kg/m^3 a
        // thrust of 4.785 N gives CT = 4.785 / 47.85 = 0.1. The torque becomes power through 2 pi
        // n.
        const double n = r.Rpm / 60;
        const MeasuredPoint p{r.Airspeed / (n * d), r.Thrust / (rho * n * n * std::pow(d, 4)),
                              2 * Pi * n * r.Torque / (rho * n * n * n * std::pow(d, 5)), r.Rpm};
        // A run is held to a point's ranges once it is one: a slow run on a small propeller would
        // otherwise give a J or CT of hundreds of digits.
        CheckPoint(p, r.Line);
        c.Points.push_back(p);
    }
    // The runs now live on as points, after those the file gave directly. Clearing them leaves one
    // list of measurements.
    c.Runs.clear();
    return c;
}

// One job for each pair of section and Reynolds number. CaseBlade calls this again to find the
// files, so names must depend on nothing but the case.
std::vector<XfoilJob> XfoilJobs(const ValidationCase& c)
{
    std::vector<XfoilJob> jobs;
    for (const SectionSpec& s : c.Sections) {
        for (double re : c.Reynolds) {
            XfoilJob job;
            job.Section = s;
            job.Reynolds = re;
            job.Ncrit = c.Ncrit;
            const std::string stem = s.Airfoil.substr(0, s.Airfoil.rfind('.'));
            // The name carries the values the polar depends on, so cases that share them share the
            // file: "naca4412" at thickness 0, Reynolds number 100000 and Ncrit 9 gives
            // "naca4412-t0-re100000-n9.pol". RunXfoil counts on the four-character ending.
            job.PolarFile = stem + "-t" + Compact(s.Thickness) + "-re" + Compact(re) + "-n" + Compact(c.Ncrit) + ".pol";
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

XfoilCommand ParseXfoilCommand(std::string_view text)
{
    XfoilCommand command;
    for (const std::string_view word : Tokens(text)) {
        const std::size_t equals = word.find('=');
        // Settings are taken only in front of the program: "A=1 xfoil B=2" sets A and passes B=2
        // as an argument. A slash before the '=' marks a path, so "./x=y" is the program. Quotes
        // have no meaning here.
        if (command.Arguments.empty() && equals != std::string_view::npos && equals > 0 &&
            word.substr(0, equals).find('/') == std::string_view::npos)
            command.Environment.emplace_back(word);
        else
            command.Arguments.emplace_back(word);
    }
    return command;
}

namespace {

/// Why Tarvex may not write `path` in the polar folder, or nothing: a link or anything but a
/// regular file there would carry the write to some other place.
std::string WriteRefusal(const std::filesystem::path& path)
{
    // A file that does not exist yet is fine and gives an empty answer; any other failure to look
    // at it is a refusal.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : path.string() + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return path.string() + ": a symbolic link; only plain files are written in the polar folder";
    if (!S_ISREG(info.st_mode))
        return path.string() + ": not a regular file";
    return {};
}

/// Runs `command` in `dir`, its input from `input`, its output and messages to `log`, in a
/// process group of its own that is ended whole after `timeLimitSeconds`. No shell: every
/// argument reaches the program as it is. Returns why it failed, or nothing.
std::string RunInFolder(const XfoilCommand& command, const std::filesystem::path& dir, const std::string& input,
                        const std::string& log, int timeLimitSeconds)
{
    if (command.Arguments.empty())
        return "no XFOIL program given";
    // The command's own settings come first, and an inherited variable of the same name is left
    // out, so the program sees one value per name given here.
    std::vector<std::string> environment = command.Environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        if (std::none_of(command.Environment.begin(), command.Environment.end(), [&](const std::string& own) {
                return std::string_view(own).substr(0, own.find('=')) == name;
            }))
            environment.emplace_back(entry);
    }
    // These arrays hold bare pointers into the strings of command and environment. The list of
    // strings is finished before the first pointer is taken, since growing it could move them.
    std::vector<char*> argv, envp;
    for (const std::string& a : command.Arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions are carried out in the order they were added: the folder is entered first, so
    // the bare names of input and log are found inside it.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY | O_NOFOLLOW, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    // Error messages join the output in the same log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 means a new group numbered as the child's own process ID, which is why kill(-child)
    // below reaches the child and whatever it started in that group.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not promise to set errno.
    if (spawned != 0)
        return command.Arguments[0] + ": " + std::strerror(spawned);
    const int slot = RegisterChildProcess(child);

    // XFOIL can loop for ever once its boundary layer has diverged (a thin cambered section past
    // its stall at Re 100 000 does): past the limit its whole group is asked to end, and five
    // seconds later made to.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto limit = std::chrono::seconds(std::max(1, timeLimitSeconds));
    bool asked = false;
    siginfo_t info{};
    for (;;) {
        // Seen ended but not yet waited for: its process ID, and so its group's, stays taken
        // until the group is ended below.
        info.si_pid = 0;
        // With WNOHANG the call returns 0 whether or not the child has ended; only si_pid tells,
        // which is why it is zeroed before each try. WNOWAIT leaves the ended child to be
        // collected further down.
        const int seen = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((seen == 0 && info.si_pid == child) || (seen < 0 && errno != EINTR))
            break;
        const auto spent = Clock::now() - start;
        // With a limit of 60 s, SIGTERM goes out once after 60 s and SIGKILL from 65 s on,
        // repeated on each round until the child is seen to have ended.
        if (!asked && spent > limit) {
            ::kill(-child, SIGTERM);
            asked = true;
        } else if (asked && spent > limit + std::chrono::seconds(5)) {
            ::kill(-child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Whatever the program started in its group goes with it.
    ::kill(-child, SIGKILL);
    int status = 0;
    // Collects the child and frees its process ID, so no signal may be sent to the group after
    // this. A wait broken by a signal is tried again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ForgetChildProcess(slot);
    // A program that ended politely with code 0 after the request still counts as cut short, so
    // this test comes before the exit code.
    if (asked)
        return "ended after " + std::to_string(std::max(1, timeLimitSeconds)) + " s";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "XFOIL failed (see " + log + ")";
    return {};
}

}  // namespace

// Returns nothing when the polar is there at the end, whether XFOIL has just written it or it
// already existed. Everything goes on in the polar folder under bare names, because XFOIL runs
// there and its own file names are short.
std::string RunXfoil(const XfoilJob& job, const std::filesystem::path& caseDir, const std::filesystem::path& polarDir,
                     const XfoilCommand& xfoil, int timeLimitSeconds)
{
    namespace fs = std::filesystem;
    const std::string base = job.PolarFile.substr(0, job.PolarFile.size() - 4);
    const fs::path polar = polarDir / job.PolarFile;
    // Every file this job may write is checked before the first is touched, so a refusal leaves
    // the folder as it was.
    std::vector<fs::path> written = {polar, polarDir / (base + ".in"), polarDir / (base + ".log")};
    if (!IsNaca4(job.Section.Airfoil))
        written.push_back(polarDir / job.Section.Airfoil);
    for (const fs::path& path : written) {
        if (std::string refusal = WriteRefusal(path); !refusal.empty())
            return refusal;
    }
    std::error_code ec;
    // An existing polar is kept as it is. To have one computed again, its file must be removed
    // first.
    if (fs::exists(polar, ec))
        return {};
    fs::create_directories(polarDir, ec);
    if (ec)
        return polarDir.string() + ": " + ec.message();
    try {
        std::ostringstream commands;
        // Plotting off first, so XFOIL runs without a display.
        commands << "PLOP\nG F\n\n";
        if (IsNaca4(job.Section.Airfoil)) {
            commands << "NACA " << job.Section.Airfoil.substr(4) << "\n";
        } else {
            // XFOIL loads the airfoil by its bare name from the folder it runs in, so the case's
            // coordinate file is copied there.
            if (std::string problem =
                    WriteFileAtomically(polarDir / job.Section.Airfoil, ReadBeside(caseDir, job.Section.Airfoil));
                !problem.empty())
                return job.Section.Airfoil + ": " + problem;
            commands << "LOAD " << job.Section.Airfoil << "\n";
        }
        const double factor = ThicknessFactor(job.Section, caseDir);
        // TFAC asks for two factors, thickness and camber. Giving both the same one scales all
        // heights alike, and CaseBlade scales the face angle on that footing.
        if (factor != 1)
            commands << "GDES\nTFAC\n" << factor << "\n" << factor << "\nEXEC\n\n";
        // The first PACC opens the polar and the second closes it; the empty line after the file
        // name declines a dump file. The angles run from 0 up to 16 degrees and then from -1 down
        // to -8. INIT between them makes the boundary layer start afresh rather than from its
        // state at 16 degrees.
        commands << "PANE\nOPER\nVISC " << job.Reynolds << "\nVPAR\nN " << job.Ncrit << "\n\nITER 200\nPACC\n"
                 << job.PolarFile << "\n\nASEQ 0 16 1\nINIT\nASEQ -1 -8 1\nPACC\n\nQUIT\n";
        // A command file cut short would run XFOIL on half a script: it is written whole or not at all.
        if (std::string problem = WriteFileAtomically(polarDir / (base + ".in"), commands.str()); !problem.empty())
            return base + ".in: " + problem;
    } catch (const FileFormatError& e) {
        return e.what();
    }
    if (std::string problem = RunInFolder(xfoil, polarDir, base + ".in", base + ".log", timeLimitSeconds);
        !problem.empty()) {
        // A run cut short leaves a polar with only the angles it reached; kept, it would be taken
        // for a finished one by the next run.
        fs::remove(polar, ec);
        return problem;
    }
    // A clean exit code does not prove that a polar was saved, so the file itself is looked for.
    if (!fs::is_regular_file(polar, ec))
        return "XFOIL wrote no polar " + job.PolarFile;
    return {};
}

// Fits a straight line by least squares to the lower surface from 30 % of the chord to the tail,
// leaving out the rounded nose, and returns its slope as an angle. Points (0.5, -0.02) and (1.0,
// 0) give 0.01 / 0.25 = 0.04, about 2.3 degrees.
double FaceAngleRad(std::string_view coordinates)
{
    const std::vector<Point2> lower = LowerSurface(Coordinates(coordinates));
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Point2& p : lower) {
        if (p.X < 0.3)
            continue;
        n += 1;
        sx += p.X;
        sy += p.Y;
        sxx += p.X * p.X;
        sxy += p.X * p.Y;
    }
    // The second term is the divisor of the slope; it is 0 when all the points share one x, and no
    // line can then be fitted.
    if (n < 2 || n * sxx - sx * sx <= 0)
        throw FileFormatError("no lower surface aft of 30 % of the chord");
    return std::atan((n * sxy - sx * sy) / (n * sxx - sx * sx));
}

// Reads the polars but never runs XFOIL: a missing or unreadable file is thrown as an error. Each
// section becomes one polar over its Reynolds numbers, and the stations are then given real
// lengths and resampled to a fixed number of elements.
analysis::Blade CaseBlade(const ValidationCase& c, const std::filesystem::path& caseDir,
                          const std::filesystem::path& polarDir)
{
    // The blade comes wholly from the QPROP file here, so no XFOIL polar is looked for.
    if (!c.QpropFile.empty())
        return analysis::QpropBlade(analysis::ReadQpropPropeller(ReadBeside(caseDir, c.QpropFile)));
    std::map<std::string, std::shared_ptr<const analysis::SectionPolar>> polars;
    std::map<std::string, std::vector<analysis::PolarTable>> tables;
    for (const XfoilJob& job : XfoilJobs(c)) {
        analysis::PolarTable table;
        try {
            table = analysis::ReadPolarFile(ReadBeside(polarDir, job.PolarFile));
        } catch (const FileFormatError& e) {
            throw FileFormatError(job.PolarFile + ": " + e.what());
        }
        if (table.AlphaRad.size() < 5)
            throw FileFormatError(job.PolarFile + ": XFOIL converged at fewer than five angles");
        // XFOIL's angles are from the chord line; the blade angle may be to the flat face.
        if (job.Section.FaceDatum) {
            // Scaling the heights by k scales the tangent of the face angle, not the angle itself.
            // With k = 0.5 a slope of 0.04 becomes 0.02, about 1.15 degrees, and an XFOIL angle of
            // 5 degrees is stored as about 3.85.
            const double k = ThicknessFactor(job.Section, caseDir);
            const double face = std::atan(k * std::tan(FaceAngleRad(ReadBeside(caseDir, job.Section.Airfoil))));
            for (double& a : table.AlphaRad)
                a -= face;
        }
        tables[job.Section.Name].push_back(std::move(table));
    }
    // Stations with the same section share one polar object. The tables are moved out, so they are
    // empty after this loop.
    for (auto& [name, t] : tables)
        polars[name] = std::make_shared<analysis::TabulatedPolar>(std::move(t));
    std::vector<analysis::BladeStation> stations;
    // Both ratios are to the tip radius, the chord's too: with a radius of 0.127 m, r/R of 0.5 is
    // 0.0635 m. The lookup finds its section because ReadCase checked the name and asked for at
    // least one Reynolds number.
    for (const CaseStation& s : c.Stations)
        stations.push_back({s.RadiusRatio * c.TipRadius, s.ChordRatio * c.TipRadius, s.BetaDeg * RadiansPerDegree,
                            polars.at(s.Section)});
    return analysis::ResampleBlade(c.Name, c.BladeCount, c.TipRadius, stations, CaseElementCount);
}

namespace {

// Turns J back into an airspeed, J n D: 0.4 at 6000 RPM and 0.25 m is 10 m/s. A result with an
// infinite or NaN coefficient counts as unsolved, whatever the solver reports, so it cannot spoil
// the sums in Compare.
PointComparison Analyse(const ValidationCase& c, const analysis::Blade& blade, const analysis::ModelOptions& options,
                        const MeasuredPoint& m)
{
    const double n = m.Rpm / 60, d = 2 * c.TipRadius;
    const analysis::PointResult r = analysis::AnalyzePoint(blade, c.Air, options, m.J * n * d, m.Rpm);
    PointComparison p;
    p.Measured = m;
    p.Solved = r.Solved && std::isfinite(r.CT) && std::isfinite(r.CP);
    if (p.Solved) {
        p.CT = r.CT;
        p.CP = r.CP;
        p.Efficiency = r.CP > 0 ? m.J * r.CT / r.CP : 0;
    }
    return p;
}

}  // namespace

// Every measured point gets an entry in Points, in the same order, solved or not. The RMS figures
// take in only solved points with enough thrust, as a relative error grows without bound when the
// measured CT nears 0. CT errors of 10 % and 20 % give sqrt((0.01 + 0.04) / 2), about 15.8 %.
CaseResult Compare(const ValidationCase& c, const analysis::Blade& blade, const analysis::ModelOptions& options)
{
    CaseResult result;
    double sumCT = 0, sumCP = 0;
    for (const MeasuredPoint& m : c.Points) {
        const PointComparison p = Analyse(c, blade, options, m);
        result.Points.push_back(p);
        if (!p.Solved) {
            ++result.Unsolved;
            continue;
        }
        if (m.CT > CountedCTMin) {
            ++result.Counted;
            sumCT += std::pow((p.CT - m.CT) / m.CT, 2);
            sumCP += std::pow((p.CP - m.CP) / m.CP, 2);
        }
    }
    // Without a counted point there is nothing to average, and the RMS values keep what CaseResult
    // starts with.
    if (result.Counted > 0) {
        result.RmsCT = std::sqrt(sumCT / result.Counted);
        result.RmsCP = std::sqrt(sumCP / result.Counted);
    }
    return result;
}

// The RPM stays fixed, so J is varied through the airspeed alone. Both ends are computed; a count
// of 1 gives jFirst only and avoids a division by 0. The measured CT and CP in the results are 0
// and carry no measurement.
std::vector<PointComparison> Sweep(const ValidationCase& c, const analysis::Blade& blade,
                                   const analysis::ModelOptions& options, double jFirst, double jLast, double rpm,
                                   int count)
{
    std::vector<PointComparison> out;
    for (int i = 0; i < count; ++i) {
        const double j = count > 1 ? jFirst + (jLast - jFirst) * i / (count - 1) : jFirst;
        out.push_back(Analyse(c, blade, options, {j, 0, 0, rpm}));
    }
    return out;
}

// The order is part of the contract: the program takes the first entry as today's models and finds
// the new defaults by the index NewDefaultsVariant. A variant added before that one shifts the
// index.
std::vector<ModelVariant> ModelVariants()
{
    using analysis::ModelOptions;
    using analysis::PostStallModel;
    using analysis::StallDelayModel;
    // These three settings are written out rather than left to ModelOptions, so a change of their
    // defaults does not move the baseline. The next three variants each change one thing from it,
    // which shows the effect of that change alone.
    ModelOptions today;
    today.DragRise = false;
    today.PostStall = PostStallModel::HoldAtLimit;
    today.StallDelay = StallDelayModel::None;
    ModelOptions dragRise = today;
    dragRise.DragRise = true;
    ModelOptions viterna = today;
    viterna.PostStall = PostStallModel::ViternaCorrigan;
    ModelOptions snel = today;
    snel.StallDelay = StallDelayModel::Snel;
    ModelOptions all = ModelOptions{};
    all.DragRise = true;
    all.PostStall = PostStallModel::ViternaCorrigan;
    all.StallDelay = StallDelayModel::Snel;
    // "new defaults" is whatever ModelOptions holds when nothing is set, so it follows the
    // defaults as they change, while "all changes" switches on all three models whatever the
    // defaults are.
    return {{"one-root rule alone", today}, {"+ drag rise", dragRise},        {"+ Viterna-Corrigan", viterna},
            {"+ Snel stall delay", snel},   {"new defaults", ModelOptions{}}, {"all changes", all}};
}

}  // namespace tarvex::validation
