/*
 * Turns the command line's noise options into settings, runs a noise study for each operating
 * point and writes the tones found as text, JSON or CSV. AddNoiseFlags must bind the options
 * before the command line is parsed; WriteNoise then reads them, runs the studies and hands the
 * results to one of three writers. Settings and results stay in SI units inside, and lengths and
 * airspeeds are converted only on the way in and out. At most the first result carries the
 * overflight, and the writers rely on that. Bad option values travel as std::invalid_argument,
 * whose text already starts with the flag's name.
 */
#include "NoiseOutput.h"

#include "AnalyzeOutput.h"
#include "InputRanges.h"
#include "NumberFormat.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <ostream>
#include <stdexcept>

namespace tarvex::cli {

namespace {

using acoustics::NoiseSettings;
using acoustics::NoiseStudyResult;
using acoustics::ToneResult;

constexpr double Pi = std::numbers::pi;

// Rethrows a conversion failure as std::invalid_argument, the one type WriteNoise catches, with
// the flag in front so the user sees which option was at fault.
double Number(const std::string& flag, const std::string& text)
{
    try {
        return StrToFloat(text);
    } catch (const ConvertError& e) {
        throw std::invalid_argument(flag + ": " + e.what());
    }
}


std::string Column(const std::string& s, std::size_t width)
{
    // Right-aligns by padding on the left: "Harmonic" in a width of 11 gets three spaces. Text as
    // wide as the column or wider is never cut; it gets one space after it and pushes the rest of
    // its row to the right.
    return s.size() >= width ? s + ' ' : std::string(width - s.size(), ' ') + s;
}

double LengthIn(double metres, UnitSystem units) { return FromCoherentSI(Quantity::Length, metres, units); }
double SpeedIn(double metresPerSecond, UnitSystem units)
{
    return FromCoherentSI(Quantity::Airspeed, metresPerSecond, units);
}

// Does not look at t.Outcome, so callers check for success first. Points and the overflight's
// loudest moment both go through here, which gives them the same keys.
nlohmann::ordered_json TonesJson(const ToneResult& t)
{
    nlohmann::ordered_json j;
    j["Level"] = t.Level;
    j["LevelA"] = t.LevelA;
    j["HelicalTipMach"] = t.HelicalTipMach;
    nlohmann::ordered_json harmonics = nlohmann::ordered_json::array();
    for (const acoustics::ToneHarmonic& h : t.Harmonics)
        harmonics.push_back({{"Harmonic", h.Number},
                             {"Frequency", h.FrequencyHz},
                             {"Level", h.Level},
                             {"LevelA", h.LevelA},
                             {"LoadingPressure", h.LoadingPa},
                             {"ThicknessPressure", h.ThicknessPa}});
    j["Harmonics"] = std::move(harmonics);
    return j;
}

void HarmonicsText(std::ostream& out, const ToneResult& t)
{
    // Titles, units and values share this one width, which is what lines them up. The longest
    // title, "A-weighted", has 10 characters, so 11 leaves one space before it; a longer title
    // needs a larger width.
    const std::size_t w = 11;
    out << Column("Harmonic", w) << Column("Frequency", w) << Column("Level", w) << Column("A-weighted", w)
        << Column("Loading", w) << Column("Thickness", w) << '\n'
        << Column("", w) << Column("Hz", w) << Column("dB", w) << Column("dB(A)", w) << Column("Pa", w)
        << Column("Pa", w) << '\n';
    // Pressures get four decimals because they are small in pascals; one of 0.00002 Pa still shows
    // as 0.0000 here.
    for (const acoustics::ToneHarmonic& h : t.Harmonics)
        out << Column(std::to_string(h.Number), w) << Column(FixedText(h.FrequencyHz, 1), w) << Column(FixedText(h.Level, 1), w)
            << Column(FixedText(h.LevelA, 1), w) << Column(FixedText(h.LoadingPa, 4), w) << Column(FixedText(h.ThicknessPa, 4), w)
            << '\n';
}

// Writes one row per harmonic, with `point` repeated in the first column so that each row stands
// on its own. `point` is not quoted, so it must hold no comma.
void CsvRows(std::ostream& out, const std::string& point, const ToneResult& t)
{
    for (const acoustics::ToneHarmonic& h : t.Harmonics)
        out << point << ',' << h.Number << ',' << FloatToStr(h.FrequencyHz) << ',' << FloatToStr(h.Level) << ','
            << FloatToStr(h.LevelA) << ',' << FloatToStr(h.LoadingPa) << ',' << FloatToStr(h.ThicknessPa) << '\n';
}

}  // namespace

// CLI11 keeps references to the fields of `flags` and fills them when the app parses, so `flags`
// must outlive that parse. The values are kept as typed text: an empty one means the option was
// not given, and the conversion can wait until the unit system is known.
void AddNoiseFlags(CLI::App& app, NoiseFlags& flags)
{
    app.add_flag("--noise", flags.Noise, "also the tonal noise of each point (Hanson's far-field harmonics)");
    app.add_option("--observer", flags.Observer,
                   "noise observer DISTANCE,ANGLE: distance from the hub (ft, m with --units si) and degrees "
                   "from the direction of flight (default 100 ft, 90)");
    app.add_option("--overflight", flags.Overflight,
                   "height of a level overflight at full throttle (ft, m with --units si; default 150 m)");
    app.add_option("--overflight-airspeed", flags.OverflightAirspeed,
                   "airspeed of the overflight (default: the design's cruise airspeed)");
    app.add_option("--thickness", flags.Thickness,
                   "thickness ratio of a propeller file's sections for the noise (default 0.12; a design's is its "
                   "section's)");
    app.add_option("--harmonics", flags.Harmonics, "harmonics of the blade-passage frequency (default 10)");
}

NoiseSettings ReadNoiseFlags(const NoiseFlags& flags, UnitSystem units)
{
    // Values from the design file are the starting point when there are any, otherwise the
    // defaults; each option typed below then replaces just its own value.
    NoiseSettings s = flags.FromFile.value_or(NoiseSettings{});
    // Each held to the range the design file keeps it in, so that a run's --save reads back.
    const auto ranged = [&](const char* flag, const std::string& text, Quantity q, const analysis::ValueRange& range) {
        // Converts from the user's units and tests the range in one step, giving back the SI value
        // or nothing. The message quotes the range in the user's own units, so it can be compared
        // with what was typed.
        const std::optional<double> si = analysis::TypedInRange(q, Number(flag, text), units, range);
        if (!si)
            throw std::invalid_argument(std::string(flag) + ": '" + Printable(text) + "' must be " + RangeText(q, range, units));
        return *si;
    };
    if (!flags.Observer.empty()) {
        // Splits at the first comma: "100,90" gives a distance of "100", read as feet or metres by
        // the unit system, and an angle of "90", which is in degrees under either and so passes as
        // Quantity::None.
        const std::size_t comma = flags.Observer.find(',');
        if (comma == std::string::npos)
            throw std::invalid_argument("--observer: give DISTANCE,ANGLE, as 100,90");
        s.ObserverDistance =
            ranged("--observer", flags.Observer.substr(0, comma), Quantity::Length, analysis::ObserverDistanceRange);
        s.ObserverAngleDeg = ranged("--observer", flags.Observer.substr(comma + 1), Quantity::None,
                                    analysis::ObserverAngleRange);
    }
    if (!flags.Overflight.empty())
        s.OverflightHeight = ranged("--overflight", flags.Overflight, Quantity::Length, analysis::OverflightHeightRange);
    if (!flags.OverflightAirspeed.empty()) {
        s.OverflightAirspeed =
            ranged("--overflight-airspeed", flags.OverflightAirspeed, Quantity::Airspeed, analysis::AirspeedRange);
        // Refuses a typed 0 whatever the range itself admits. The comparison is written negated so
        // that a NaN fails it too.
        if (!(s.OverflightAirspeed > 0))
            throw std::invalid_argument("--overflight-airspeed: must be above 0");
    }
    if (!flags.Harmonics.empty()) {
        const double h = Number("--harmonics", flags.Harmonics);
        // The floor test refuses fractions: 12.5 fails because its floor is 12. The range is
        // tested first, and once both hold the cast to int below loses nothing.
        if (!analysis::HarmonicsRange.Contains(h) || h != std::floor(h))
            throw std::invalid_argument("--harmonics: a whole number " +
                                        RangeText(Quantity::None, analysis::HarmonicsRange, units));
        s.Harmonics = static_cast<int>(h);
    }
    // Checks the settings as a whole, including values that came from the file or the defaults and
    // so passed none of the tests above.
    const std::string problem = acoustics::NoiseSettingsProblem(s);
    if (!problem.empty()) {
        // The flag to blame is found from words in the message, tried in this order, with
        // --harmonics for whatever matches none. Rewording a message of NoiseSettingsProblem can
        // therefore change the flag named here.
        const char* flag = problem.find("observer") != std::string::npos   ? "--observer"
                           : problem.find("height") != std::string::npos   ? "--overflight"
                           : problem.find("airspeed") != std::string::npos ? "--overflight-airspeed"
                                                                           : "--harmonics";
        throw std::invalid_argument(std::string(flag) + ": " + problem);
    }
    return s;
}

void CheckToneCount(std::size_t points, const NoiseSettings& settings)
{
    // Each point costs one tone per harmonic: 50 points of 10 harmonics are 500 tones. A count
    // below 1 is taken as 1, which also keeps a negative one from becoming huge when cast to an
    // unsigned type. A total equal to the limit still passes.
    const std::size_t tones = points * static_cast<std::size_t>(std::max(settings.Harmonics, 1));
    if (tones > ToneLimit)
        throw std::invalid_argument("--harmonics: " + std::to_string(points) + " points of " +
                                    std::to_string(settings.Harmonics) + " harmonics are " + std::to_string(tones) +
                                    " tones, more than " + std::to_string(ToneLimit) +
                                    ": ask for fewer points (--at-airspeed, --at-rpm) or harmonics");
}

double NoiseThickness(const NoiseFlags& flags, double designed)
{
    // The typed value wins, then the design's, then the default. A typed 0 is kept as it is, while
    // a design value of 0 or less counts as not known and falls through to the default.
    if (!flags.Thickness.empty()) {
        const double t = Number("--thickness", flags.Thickness);
        if (!(t >= 0 && t <= 0.5))
            throw std::invalid_argument("--thickness: a thickness ratio from 0 to 0.5");
        return t;
    }
    return designed > 0 ? designed : DefaultThickness;
}

nlohmann::ordered_json NoiseJson(const std::vector<NoiseStudyResult>& results, const NoiseSettings& settings,
                                 UnitSystem units)
{
    nlohmann::ordered_json j;
    j["Observer"] = {{"Distance", LengthIn(settings.ObserverDistance, units)},
                     {"AngleDegrees", settings.ObserverAngleDeg}};
    j["units"] = {{"Distance", UnitSymbol(Quantity::Length, units)},
                  {"Airspeed", UnitSymbol(Quantity::Airspeed, units)},
                  {"Frequency", "Hz"},
                  {"Level", "dB re 20 uPa"},
                  {"LevelA", "dB(A)"},
                  {"Pressure", "Pa rms"}};
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // A failed point still gets an entry, holding just its error, so entry i of the array keeps
    // matching point i of the run.
    for (const NoiseStudyResult& r : results)
        points.push_back(r.AtObserver.Outcome == acoustics::ToneOutcome::Success
                             ? TonesJson(r.AtObserver)
                             : nlohmann::ordered_json{{"Error", acoustics::ToneOutcomeMessage(r.AtObserver.Outcome)}});
    j["Points"] = std::move(points);
    // With no overflight the key is still written, as null, so a reader can count on finding it.
    if (!results.empty() && results.front().HaveOverflight) {
        const NoiseStudyResult& r = results.front();
        nlohmann::ordered_json o = {{"Height", LengthIn(settings.OverflightHeight, units)},
                                    {"Airspeed", SpeedIn(r.OverflightAirspeed, units)}};
        if (r.Overflight.Outcome == acoustics::ToneOutcome::Success) {
            o["RPM"] = r.OverflightPoint.Point.Rpm;
            o["LevelA"] = r.Overflight.LevelA;
            // The study gives radians: an angle of Pi/2 is written as 90.
            o["AngleDegrees"] = r.Overflight.AngleRad * 180 / Pi;
            o["Loudest"] = TonesJson(r.Overflight.Loudest);
        } else {
            o["Error"] = acoustics::ToneOutcomeMessage(r.Overflight.Outcome);
        }
        j["Overflight"] = std::move(o);
    } else {
        j["Overflight"] = nullptr;
    }
    return j;
}

void WriteNoiseText(std::ostream& out, const std::vector<NoiseStudyResult>& results, const NoiseSettings& settings,
                    UnitSystem units)
{
    // Whole feet are fine enough, but metres get a decimal: an observer at 100 ft is 30.48 m away
    // and shows as 30.5.
    const int digits = units == UnitSystem::US ? 0 : 1;
    out << "\nNoise          observer " << FixedText(LengthIn(settings.ObserverDistance, units), digits) << ' '
        << UnitSymbol(Quantity::Length, units) << " from the hub, " << FixedText(settings.ObserverAngleDeg, 1)
        << " deg from the direction of flight; Hanson's far-field tones, free field\n";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ToneResult& t = results[i].AtObserver;
        out << "\nPoint " << i + 1 << "        ";
        if (t.Outcome != acoustics::ToneOutcome::Success) {
            out << acoustics::ToneOutcomeMessage(t.Outcome) << '\n';
            // The reason takes the place of the table, and the points after it keep their own
            // numbers.
            continue;
        }
        out << "overall " << FixedText(t.Level, 1) << " dB, A-weighted " << FixedText(t.LevelA, 1)
            << " dB(A), helical tip Mach " << FixedText(t.HelicalTipMach, 3) << '\n';
        HarmonicsText(out, t);
    }
    if (results.empty() || !results.front().HaveOverflight)
        return;
    const NoiseStudyResult& r = results.front();
    out << "\nOverflight     " << FixedText(LengthIn(settings.OverflightHeight, units), digits) << ' '
        << UnitSymbol(Quantity::Length, units) << " high at " << FixedText(SpeedIn(r.OverflightAirspeed, units), 1) << ' '
        << UnitSymbol(Quantity::Airspeed, units) << ", full throttle: ";
    if (r.Overflight.Outcome != acoustics::ToneOutcome::Success) {
        out << acoustics::ToneOutcomeMessage(r.Overflight.Outcome) << '\n';
        return;
    }
    out << FixedText(r.OverflightPoint.Point.Rpm, 0) << " RPM, loudest " << FixedText(r.Overflight.LevelA, 1)
        << " dB(A) on the ground below, the propeller " << FixedText(r.Overflight.AngleRad * 180 / Pi, 0)
        << " deg from ahead\n";
}

// The unit system is left unnamed because it changes nothing here: hertz, decibels and pascals are
// the same in both.
void WriteNoiseCsv(std::ostream& out, const std::vector<NoiseStudyResult>& results, UnitSystem)
{
    out << "Point,Harmonic,Frequency (Hz),Level (dB),LevelA (dB(A)),LoadingPressure (Pa),ThicknessPressure (Pa)\n";
    for (std::size_t i = 0; i < results.size(); ++i)
        CsvRows(out, std::to_string(i + 1), results[i].AtObserver);
    // These rows carry the word "overflight" where the others have a point number, so a script
    // must not assume that the first column is numeric.
    if (!results.empty() && results.front().HaveOverflight &&
        results.front().Overflight.Outcome == acoustics::ToneOutcome::Success)
        CsvRows(out, "overflight", results.front().Overflight.Loudest);
}

// Returns 0 when every tone calculation asked for succeeded, 2 for options that cannot be used and
// 3 when some calculation failed. A return of 2 comes before anything is written to `out` or
// `document`; with 3 the results that did succeed are written all the same.
int WriteNoise(const NoiseFlags& flags, UnitSystem units, const std::string& format, const analysis::Blade& blade,
               double thicknessRatio, const analysis::Air& air, const analysis::ModelOptions& options,
               const std::vector<analysis::PointResult>& points, const analysis::Engine* engine,
               double levelFlightAirspeed, nlohmann::ordered_json* document, std::ostream& out, std::ostream& err,
               double deltaBetaRad)
{
    NoiseSettings settings;
    double thickness = 0;
    try {
        settings = ReadNoiseFlags(flags, units);
        thickness = NoiseThickness(flags, thicknessRatio);
    } catch (const std::invalid_argument& e) {
        err << e.what() << '\n';
        return 2;
    }
    // Either overflight option switches the overflight on, as does the design file. With
    // --overflight-airspeed alone, the height stays the one from the file or the default.
    settings.Overflight = !flags.Overflight.empty() || !flags.OverflightAirspeed.empty() ||
                          (flags.FromFile && flags.FromFile->Overflight);
    const acoustics::NoiseBlade noise = acoustics::NoiseBladeOf(blade, thickness);
    std::vector<NoiseStudyResult> results;
    bool all = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        NoiseSettings one = settings;
        one.Overflight = settings.Overflight && i == 0;  // one overflight for the whole run
        results.push_back(acoustics::RunNoiseStudy(blade, noise, air, options, points[i], one, engine,
                                                   levelFlightAirspeed, deltaBetaRad));
        // A failure is remembered but does not end the loop, so the remaining points are still
        // studied and results[i] stays paired with points[i].
        all = all && results.back().AtObserver.Outcome == acoustics::ToneOutcome::Success;
    }
    if (settings.Overflight && !results.empty()) {
        // An overflight that was asked for but could not be set up is bad input, hence 2. One that
        // was set up and then failed in the calculation counts as a failed result, hence 3.
        if (!results.front().HaveOverflight) {
            err << "--overflight: needs an engine at full throttle and an airspeed (--overflight-airspeed)\n";
            return 2;
        }
        all = all && results.front().Overflight.Outcome == acoustics::ToneOutcome::Success;
    }
    // JSON goes into the caller's document and leaves `out` untouched. When `document` is null,
    // the json format ends up in the text branch, as does any format other than csv.
    if (format == "json" && document)
        (*document)["Noise"] = NoiseJson(results, settings, units);
    else if (format == "csv")
        WriteNoiseCsv(out, results, units);
    else
        WriteNoiseText(out, results, settings, units);
    // Text and JSON say why in their place; a CSV table has none, and a status of 3 without a
    // word would leave a script guessing.
    if (format == "csv") {
        // Counts failures by reason, so each reason gives one line however many points share it:
        // two points of five failing alike are reported as "2 of 5".
        std::map<acoustics::ToneOutcome, std::size_t> failed;
        for (const NoiseStudyResult& r : results) {
            if (r.AtObserver.Outcome != acoustics::ToneOutcome::Success)
                ++failed[r.AtObserver.Outcome];
        }
        for (const auto& [outcome, count] : failed)
            err << "--noise: " << count << " of " << results.size()
                << " points without noise: " << acoustics::ToneOutcomeMessage(outcome) << '\n';
        if (settings.Overflight && !results.empty() &&
            results.front().Overflight.Outcome != acoustics::ToneOutcome::Success)
            err << "--overflight: " << acoustics::ToneOutcomeMessage(results.front().Overflight.Outcome) << '\n';
    }
    return all ? 0 : 3;
}

}  // namespace tarvex::cli
