#include "AnalyzeCommand.h"

#include "Strength.h"

#include "AnalyzeOutput.h"
#include "AtomicFile.h"
#include "CliText.h"
#include "DesignCalculation.h"
#include "DesignCommand.h"
#include "DesignDocument.h"
#include "NumberFormat.h"
#include "PathFlags.h"
#include "PerformanceStudy.h"
#include "PropFiles.h"
#include "StudyFlags.h"
#include "StudySettingsSection.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace tarvex::cli {

namespace {

using namespace tarvex::analysis;

int WriteOut(const std::string& flag, const std::string& path, const std::string& data, std::ostream& err)
{
    const std::string problem = WriteFileAtomically(path, data);
    if (problem.empty())
        return ExitDesigned;
    err << ErrorDisplayText(flag + ": cannot write '" + Printable(path) + "': " + Printable(problem)) << '\n';
    return ExitCalculationFailed;
}

/// The flags a design file's performance settings stand for.
constexpr const char* PerformanceFlags[] = {"--engine",    "--rated-rpm", "--gear-ratio", "--clmax",      "--repitch",
                                            "--drag-rise", "--mcrit",     "--post-stall", "--stall-delay"};

/// The flags of the Noise tab's settings.
constexpr const char* NoiseSettingFlags[] = {"--observer", "--overflight", "--overflight-airspeed", "--harmonics"};

PerformanceStudy StudyPropellerFile(const StudyRun& run, StudySettings& st)
{
    const AnalyzeFlags& f = run.Flags;
    for (const char* flag : {"--blades", "--airfoil", "--planform", "--ratio", "--alpha", "--tip-speed", "--airspeed",
                             "--power", "--rpm", "--tip-loss", "--no-tip-loss", "--name", "--input", "--save"}) {
        if (run.Given(flag))
            throw BadInput{std::string("--prop: a propeller file cannot be combined with the design flag ") + flag};
    }
    QpropPropeller prop;
    try {
        prop = ReadQpropPropeller(ReadInputFile(f.PropPath, "--prop"));
    } catch (const FileFormatError& e) {
        throw BadInput{"--prop " + Printable(f.PropPath) + ": " + e.what()};
    }
    // The air of a propeller file: sea level unless an altitude is given.
    if (run.Given("--altitude")) {
        st.AltitudeFeet = ToUS(Quantity::Altitude, FlagNumber("--altitude", f.Design.Texts.CruiseAltitude), run.Units());
        if (!(st.AltitudeFeet >= 0 && st.AltitudeFeet <= 40000))
            throw BadInput{run.Units() == UnitSystem::US ? "--altitude: from 0 to 40000 feet"
                                                         : "--altitude: from 0 to 12192 m"};
    }
    return StudyPropeller(prop, st);
}

/// The --save file: the design as given and the settings whose flags were typed. A file that
/// cannot be written is exit 3, as every other output: nullopt when it was written.
std::optional<std::string> SaveRunFile(const StudyRun& run, const DesignInputTexts& texts, const StudySettings& st)
{
    AnalyzeFlags& f = run.Flags;
    DesignDocument doc = f.File.Loaded;
    doc.Texts = texts;
    doc.Units = run.Units();
    if (std::any_of(std::begin(PerformanceFlags), std::end(PerformanceFlags),
                    [&](const char* flag) { return run.Given(flag); }))
        WriteStudySettings(st, doc.Performance);
    if (std::any_of(std::begin(NoiseSettingFlags), std::end(NoiseSettingFlags),
                    [&](const char* flag) { return run.Given(flag); })) {
        NoiseSettings kept;
        try {
            kept = ReadNoiseFlags(f.Noise, run.Units());
        } catch (const std::invalid_argument& e) {
            throw BadInput{e.what()};
        }
        kept.Overflight = run.AnyGiven({"--overflight", "--overflight-airspeed"}) ||
                          (f.Noise.FromFile && f.Noise.FromFile->Overflight);
        WriteNoiseSettings(kept, doc.Performance);
    }
    const std::string problem = WriteDesignFile(f.File.SavePath, doc);
    if (problem.empty())
        return std::nullopt;
    return problem;
}

/// Why a study cannot be made, as the flag that asks for it names it.
BadInput StudyErrorMessage(const StudyRun& run, const StudyError& e, const StudySettings& st)
{
    switch (e.Why) {
    case StudyError::Reason::NoAir: return {"--altitude: the design's density law gives no air there"};
    case StudyError::Reason::NothingOutsideHub: return {"--hub-radius: nothing of the blade lies outside it"};
    case StudyError::Reason::EngineNotRated:
        return {st.Rpms.empty()
                    ? "--rated-power and --rated-rpm: a propeller file needs them for the engine-matched points"
                    : "--repitch: needs --rated-power and --rated-rpm with a propeller file"};
    case StudyError::Reason::CruiseAirspeedNeeded:
        return {"--repitch cruise-rpm: give the cruise airspeed as one --at-airspeed value"};
    case StudyError::Reason::EmptyEngineTable:
        return {SettingSource(run.Given("--engine"), "--engine", run.Flags.File.InputPath, "engineTable") +
                ": the table has no rows"};
    }
    return {e.what()};
}

/// The study the run asks for: nullopt after a message on `err` with the exit status in
/// `status`.
std::optional<PerformanceStudy> MakeStudy(const StudyRun& run, StudySettings& st, std::ostream& err, int& status)
{
    AnalyzeFlags& f = run.Flags;
    try {
        try {
            st = ReadStudySettingsOfRun(run);
            if (!f.PropPath.empty())
                return StudyPropellerFile(run, st);
            DesignInputTexts texts;
            DesignInputs inputs;
            std::ostringstream messages;
            if (!ReadDesignFlags(f.Design, texts, inputs, messages))
                throw BadInput{messages.str().substr(0, messages.str().size() - 1)};
            // Kept before the design is tried, as tarvex-design keeps it: a design that fails
            // is worth keeping to mend.
            if (!f.File.SavePath.empty()) {
                if (const auto problem = SaveRunFile(run, texts, st)) {
                    err << ErrorDisplayText(*problem) << '\n';
                    status = ExitCalculationFailed;
                    return std::nullopt;
                }
            }
            DesignResults results;
            const DesignOutcome outcome = ComputeDesign(inputs, results);
            if (outcome != DesignOutcome::Success) {
                err << TerminalText(OutcomeMessage(outcome)) << '\n';
                status = ExitCalculationFailed;
                return std::nullopt;
            }
            return StudyDesign(inputs, results, st);
        } catch (const StudyError& e) {
            throw StudyErrorMessage(run, e, st);
        }
    } catch (const BadInput& bad) {
        err << ErrorDisplayText(bad.Message) << '\n';
        status = ExitBadInput;
        return std::nullopt;
    }
}

/// The results on `out`, with the noise when asked (with --noise, CSV output is the table of
/// tones; the points stay available through --csv FILE).
int WriteResults(const StudyRun& run, const PerformanceStudy& study, std::ostream& out, std::ostream& err)
{
    NoiseFlags& noise = run.Flags.Noise;
    const std::string& format = run.Flags.Format;
    const bool noiseAsked = noise.Noise || run.AnyGiven({"--observer", "--overflight"});
    if (noiseAsked) {
        // Refused before anything is written, as every other flag is.
        try {
            const acoustics::NoiseSettings settings = ReadNoiseFlags(noise, run.Units());
            NoiseThickness(noise, 0);
            CheckToneCount(study.Points.size(), settings);
        } catch (const std::invalid_argument& e) {
            err << ErrorDisplayText(e.what()) << '\n';
            return ExitBadInput;
        }
        if (run.Given("--overflight") && !study.Designed && noise.OverflightAirspeed.empty()) {
            err << "--overflight: a propeller file needs --overflight-airspeed\n";
            return ExitBadInput;
        }
    }
    std::vector<PointResult> noisePoints;
    for (const MatchedPoint& m : study.Points)
        noisePoints.push_back(m.Point);
    const auto writeNoise = [&](nlohmann::ordered_json* doc) {
        return WriteNoise(noise, run.Units(), format, study.Analysed,
                          study.Designed ? acoustics::AirfoilThicknessRatio(study.Inputs.Airfoil) : 0, study.Atmosphere,
                          study.Options, noisePoints, &study.Motor, study.Designed ? study.DesignSpeed : 0, doc, out,
                          err, study.DeltaBeta);
    };
    int status = ExitDesigned;
    if (format == "json") {
        nlohmann::ordered_json doc = StudyJson(study, run.Units());
        if (noiseAsked && (status = writeNoise(&doc)) == ExitBadInput)
            return ExitBadInput;
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else if (format == "csv" && noiseAsked) {
        status = writeNoise(nullptr);
    } else if (format == "csv") {
        out << StudyCsv(study, run.Units());
    } else {
        WriteStudyText(out, study, run.Units());
        if (noiseAsked)
            status = writeNoise(nullptr);
    }
    if (status == ExitBadInput)
        return ExitBadInput;
    out.flush();
    if (!out) {
        err << "write error\n";
        return ExitCalculationFailed;
    }
    return status;
}

/// The files asked for beside the output, and what the study could not do.
int WriteFiles(const StudyRun& run, const PerformanceStudy& study, const StudySettings& st, int status, std::ostream& err)
{
    const AnalyzeFlags& f = run.Flags;
    if (!f.CsvPath.empty())
        status = std::max(status, WriteOut("--csv", f.CsvPath, StudyCsv(study, run.Units()), err));
    if (!f.WritePropPath.empty())
        status = std::max(status, WriteOut("--write-prop", f.WritePropPath, StudyQprop(study, run.Units()), err));
    if (!f.JsbsimPath.empty()) {
        bool complete = true;
        // A designed propeller's inertia from its carved sections, in the design file's wood.
        status = std::max(status,
                          WriteOut("--jsbsim", f.JsbsimPath, structure::StudyJsbsimFile(study, st.Wood, &complete), err));
        if (!complete) {
            err << "--jsbsim: some advance ratios had no solution and are left out of the tables\n";
            status = ExitCalculationFailed;
        }
    }
    if (!std::all_of(study.Points.begin(), study.Points.end(), [](const MatchedPoint& m) { return m.Matched; })) {
        err << "no solution at some operating points\n";
        status = ExitCalculationFailed;
    }
    if (study.Repitched && !study.Repitched->Found) {
        err << SettingSource(run.Given("--repitch"), "--repitch", f.File.InputPath, "repitchTarget")
            << ": no blade-angle change within 15 degrees gives " << FixedText(study.RepitchRpm, 0) << " RPM\n";
        status = ExitCalculationFailed;
    }
    return status;
}

}  // namespace

int RunAnalyzeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    AnalyzeFlags f;
    CLI::App app{"Analyses a propeller off its design point: thrust, torque, power and efficiency from static to "
                 "top speed.",
                 "tarvex-analyze"};
    app.set_version_flag("--version", std::string("tarvex-analyze ") + TARVEX_VERSION);
    AddDesignFlags(app, f.Design);
    AddDesignFileFlags(app, f.File, false);
    AddStudyFlags(app, f);
    AddOutputFlags(app, f);
    AddNoiseFlags(app, f.Noise);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        app.exit(e, out, err);
        // --help or --version to a full disk has not answered.
        if (!out.flush()) {
            err << "write error\n";
            return ExitCalculationFailed;
        }
        return ExitDesigned;
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return ExitBadInput;
    }

    if (const std::string problem = SameOutputFile({{"--save", f.File.SavePath},
                                                    {"--csv", f.CsvPath},
                                                    {"--jsbsim", f.JsbsimPath},
                                                    {"--write-prop", f.WritePropPath}});
        !problem.empty()) {
        err << TerminalText(problem) << '\n';
        return ExitBadInput;
    }

    const StudyRun run{app, f};
    if (run.Given("--units"))
        f.File.Units = f.Units;
    if (f.PropPath.empty()) {
        if (!ApplyDesignFile(app, f.File, f.Design, err))
            return ExitBadInput;
    } else {
        f.Design.Units = f.Units == "si" ? UnitSystem::SI : UnitSystem::US;
    }

    StudySettings st;
    int status = ExitDesigned;
    const std::optional<PerformanceStudy> study = MakeStudy(run, st, err, status);
    if (!study)
        return status;
    status = WriteResults(run, *study, out, err);
    if (status == ExitBadInput || (status != ExitDesigned && !out))
        return status;
    return WriteFiles(run, *study, st, status, err);
}

}  // namespace tarvex::cli
