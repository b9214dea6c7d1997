/*
 * Turns the build-sheet flags into checked geometry and then into files. The Add functions bind
 * the flags to a BuildSheetFlags; once parsed, KeepThicknessSetting and ApplyBuildSheetSettings
 * fill in what the design file supplies. PrepareBuildSheet then resolves and checks everything
 * into a PreparedBuildSheet, and WriteBuildSheetOutputs writes from that, so the settings must be
 * applied before preparing and preparing must come before writing. Functions that return text
 * report success with an empty one, and the two main steps return exit statuses.
 */
#include "BuildSheetOutput.h"

#include "AtomicFile.h"
#include "BladeMesh.h"
#include "BuildSheetSettings.h"
#include "BuildSheetTable.h"
#include "CliText.h"
#include "DesignCommand.h"
#include "DesignFileFlags.h"
#include "DxfWriter.h"
#include "PathFlags.h"
#include "ReadFile.h"
#include "ThicknessSettings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace tarvex::cli {

namespace {

/// A length flag in millimetres: "40mm", "1.5in" or a bare number of `bareScale` millimetres;
/// false if unreadable.
bool ReadLengthMm(std::string text, double& mm, double bareScale = geometry::MillimetresPerInch)
{
    // The suffix overrides `bareScale` and is cut from the local copy, leaving just the number.
    // "40mm" gives 40, "1.5in" gives 1.5 × 25.4 = 38.1, and a bare "3" gives 76.2 or, with a scale
    // of 1, 3.
    double scale = bareScale;
    if (text.ends_with("mm")) {
        scale = 1;
        text.resize(text.size() - 2);
    } else if (text.ends_with("in")) {
        scale = geometry::MillimetresPerInch;
        text.resize(text.size() - 2);
    }
    double value = 0;
    // from_chars ignores the locale and stops at the first character it cannot use, so `end` must
    // reach the end of the text: "3 in" fails on the space left behind. It also accepts "inf" and
    // "nan", hence the finite test. On failure `mm` keeps its earlier value.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return false;
    mm = value * scale;
    return true;
}

bool WriteFile(const std::string& path, const std::string& data, const char* what, std::ostream& err)
{
    const std::string problem = WriteFileAtomically(path, data);
    if (problem.empty())
        return true;
    err << ErrorDisplayText("Cannot write the " + std::string(what) + " to '" + path + "': " + problem) << '\n';
    return false;
}

}  // namespace

bool BuildSheetFlags::Wanted() const
{
    // Only flags that ask for an output count. The sheet size, hub cylinder, thickness and
    // rotation merely shape a sheet and do not cause one to be made; the templates' path is not
    // counted either.
    return !Stations.empty() || !HubEnd.empty() || !CsvPath.empty() || !DxfPath.empty() || !StlPath.empty() ||
           !StepPath.empty() || !Dxf3dPath.empty();
}

namespace {

/// --root and --thickness-table: the blade's thickness, which its strength depends on too.
void AddThicknessFlags(CLI::App& app, BuildSheetFlags& flags)
{
    app.add_option("--root", flags.Root,
                   "blade root: carved (default; thickens towards the hub as NACA propeller 5868-9) or straight "
                   "(the design section's thickness to the hub end)")
        ->check(CLI::IsMember({"carved", "straight"}, CLI::ignore_case));
    app.add_option("--thickness-table", flags.ThicknessTablePath,
                   "the blade's thickness from this file: r/R and t/c a line, such as 0.25 0.68")
        ->check(FileNameGiven());
    // capture_default_str takes the value held at this moment for the help text, so a different
    // default has to be set before the flags are added.
    app.add_option("--rotation", flags.Rotation,
                   "which way the propeller turns seen from behind: right (clockwise) or left; a left-hand "
                   "propeller's STL, STEP and 3-D DXF are the right-hand one's mirror images")
        ->check(CLI::IsMember({"right", "left"}, CLI::ignore_case))
        ->capture_default_str();
}

}  // namespace

void AddBuildSheetFlags(CLI::App& app, BuildSheetFlags& flags)
{
    // CLI11 keeps references to these fields and fills them while parsing, so `flags` must outlive
    // the parse and must not be moved before it.
    app.add_option("--stations", flags.Stations,
                   "build stations: every 10%, 2in or 50mm from the hub end, or a list such as 30%,8in,250mm; "
                   "prints the station table");
    // No check is attached because a bare number depends on --units and the limits on the blade's
    // radius, neither of which is known here. BuildSheetOptionsFromFlags reads and checks it
    // later.
    app.add_option("--hub-end", flags.HubEnd,
                   "radius where the blade leaves the hub, in the length unit of --units (inches or mm) or with "
                   "its own such as 3in or 80mm (default the design's 22 % station)");
    app.add_option("--build-sheet", flags.CsvPath, "write the station table to this CSV file")->check(FileNameGiven());
    app.add_option("--dxf", flags.DxfPath,
                   "write the section outlines and planform to this DXF file (mm), laid out apart for cutting")
        ->check(FileNameGiven());
    app.add_option("--sheet", flags.Sheet,
                   "DXF: lay the drawings out on sheets of this size, such as 600x400 (mm) or 24x16in "
                   "(default the paper of the templates)")
        ->check(TextGiven());
    app.add_option("--dxf-3d", flags.Dxf3dPath,
                   "write each station's outline in place on the blade, for lofting, to this DXF file (mm)")
        ->check(FileNameGiven());
    app.add_option("--stl", flags.StlPath, "write the blade as a solid to this binary STL file (mm)")
        ->check(FileNameGiven());
    app.add_option("--step", flags.StepPath, "write the blade as a smooth solid to this STEP file (mm)")
        ->check(FileNameGiven());
    app.add_flag("--all-blades", flags.AllBlades, "STL and STEP: every blade around a hub cylinder");
    app.add_option("--hub-radius", flags.HubRadius,
                   "STL and STEP hub cylinder radius, e.g. 1.5in or 40mm (default half the hub end)");
    app.add_option("--hub-height", flags.HubHeight,
                   "STL and STEP hub cylinder height along the axis, e.g. 2in or 50mm");
    AddThicknessFlags(app, flags);
}

std::string ThicknessFromFlags(const BuildSheetFlags& flags, ThicknessLaw& law, bool& given)
{
    // `given` is settled before anything can fail, so it is meaningful on an error return too.
    // `law` is not: it may be half filled then and should be ignored.
    given = !flags.Root.empty() || !flags.ThicknessTablePath.empty();
    law = {};
    if (!flags.Root.empty() && !ParseRootKind(flags.Root, law.Root))
        return "The root '" + flags.Root + "' is not carved or straight";
    // With no table file the work ends here, and a law of kind Table is refused because it would
    // have no thickness values. Having neither flag is a success that leaves the default law.
    if (flags.ThicknessTablePath.empty())
        return law.Root == ThicknessLaw::Kind::Table ? "A table root needs --thickness-table" : "";
    if (!flags.Root.empty())
        return "--root and --thickness-table are two ways of giving the thickness: give one";
    // A table of a few hundred short lines; anything much larger is not one.
    constexpr std::size_t tableLimit = 64u << 10;
    std::string text;
    if (std::string problem = ReadRegularFile(flags.ThicknessTablePath, tableLimit, text); !problem.empty())
        return "Cannot read the thickness table '" + flags.ThicknessTablePath + "': " + problem;
    // The kind is set by the presence of the file, so --thickness-table works without any --root.
    law.Root = ThicknessLaw::Kind::Table;
    if (std::string problem = ParseThicknessTable(text, law.Table); !problem.empty())
        return "'" + flags.ThicknessTablePath + "': " + problem;
    return {};
}

std::string KeepThicknessSetting(BuildSheetFlags& flags, nlohmann::ordered_json& settings)
{
    ThicknessLaw law;
    bool given = false;
    if (std::string problem = ThicknessFromFlags(flags, law, given); !problem.empty())
        return problem;
    // A law from the flags replaces the one in the settings and is not copied to FileThickness, as
    // BuildSheetOptionsFromFlags will work it out from the flags again. Without such flags the
    // settings are only read.
    if (given) {
        WriteThicknessSetting(settings, law);
        return {};
    }
    if (std::string problem = ReadThicknessSetting(settings, law); !problem.empty())
        return problem;
    flags.FileThickness = law;
    return {};
}

void AddTemplateFlags(CLI::App& app, BuildSheetFlags& flags)
{
    app.add_option("--templates", flags.TemplatesPath, "write full-size section templates to this PDF file")
        ->check(FileNameGiven());
    app.add_option("--paper", flags.Paper, "paper of the templates: letter or a4")
        ->check(CLI::IsMember({"letter", "a4"}, CLI::ignore_case))
        ->capture_default_str();
}

bool ApplyBuildSheetSettings(const CLI::App& app, const DesignFileFlags& fileFlags, UnitSystem units,
                             BuildSheetFlags& flags, std::ostream& err)
{
    // Without an input file there is nothing to merge, and the flags keep their parsed or default
    // values.
    if (fileFlags.InputPath.empty())
        return true;
    BuildSheetSettings saved;
    try {
        // Only the settings' own error type becomes a message here; any other exception passes on
        // to the caller.
        saved = ReadBuildSheetSettingsStrictly(fileFlags.Loaded.BuildSheet);
    } catch (const BuildSheetSettingsError& e) {
        err << TerminalText(ErrorDisplayText(fileFlags.InputPath + ": " + e.what())) << '\n';
        return false;
    }
    // The file's spacing is kept apart from Stations, because a value there would make Wanted()
    // true and print the station table though no flag had asked for it.
    flags.SavedStations = saved.Stations;
    // The option is null in a program that never called AddTemplateFlags. Paper starts as
    // "letter", so an empty test could not tell a default from a choice; the option's count can,
    // and an explicit --paper wins over the file.
    const CLI::Option* paper = app.get_option_no_throw("--paper");
    if (!paper || paper->count() == 0)
        flags.Paper = PaperOf(saved, units);
    return true;
}

std::string BuildSheetOptionsFromFlags(const BuildSheetFlags& flags, UnitSystem units, double tipInches,
                                       geometry::BuildSheetOptions& options)
{
    options = {};
    bool given = false;
    if (std::string problem = ThicknessFromFlags(flags, options.Thickness, given); !problem.empty())
        return problem;
    // The order of preference is the flags, then the design file's law, then the default that
    // `options` was reset to.
    if (!given && flags.FileThickness)
        options.Thickness = *flags.FileThickness;
    std::string rotation = flags.Rotation;
    // The flag is accepted in any letter case, so "Left" is lowered before it is compared. The
    // lambda takes an unsigned char because std::tolower is undefined for negative values.
    std::transform(rotation.begin(), rotation.end(), rotation.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (rotation != "right" && rotation != "left")
        return "The rotation '" + flags.Rotation + "' is not right or left";
    options.LeftHand = rotation == "left";
    // --stations wins over the file's spacing. If both are empty, the default spacing in `options`
    // stands.
    const std::string& stations = flags.Stations.empty() ? flags.SavedStations : flags.Stations;
    if (!stations.empty()) {
        if (std::string problem = geometry::ParseStationSpacing(stations, options.Stations); !problem.empty())
            return problem;
    }
    if (flags.HubEnd.empty())
        return {};
    const bool si = units == UnitSystem::SI;
    double mm = 0;
    // A bare number follows the command's units: "80" is 80 mm in SI, while "3" is 3 in, or 76.2
    // mm, in US units. Whatever the input unit, the result is stored in inches, and the range test
    // below works in inches.
    if (!ReadLengthMm(flags.HubEnd, mm, si ? 1 : geometry::MillimetresPerInch))
        return "The hub end '" + flags.HubEnd + "' is not a length above zero such as " + (si ? "80" : "3") +
               " or 3in or 80mm";
    options.HubEndInches = mm / geometry::MillimetresPerInch;
    // The lower limit is allowed but the tip itself is not, since a hub end there would leave no
    // blade: with a 36 in tip radius, exactly 36 is refused.
    if (options.HubEndInches < geometry::MinHubEndFraction * tipInches || options.HubEndInches >= tipInches) {
        // The limits in the unit the command works in, so the message can be acted on.
        const double scale = si ? geometry::MillimetresPerInch : 1;
        char limits[160];
        // Each `%.*f` takes its number of decimals from the argument before the value: one for
        // millimetres, two for inches.
        std::snprintf(limits, sizeof limits, "%.*f %s (%g %% of the radius) and the tip at %.*f %s", si ? 1 : 2,
                      geometry::MinHubEndFraction * tipInches * scale, si ? "mm" : "in",
                      geometry::MinHubEndFraction * 100, si ? 1 : 2, tipInches * scale, si ? "mm" : "in");
        return "The hub end '" + flags.HubEnd + "' lies off the blade: it must lie between " + limits;
    }
    return {};
}

std::string SheetFromFlags(const BuildSheetFlags& flags, const DesignRun& run, geometry::BuildSheet& sheet,
                           geometry::BladeMeshOptions& mesh)
{
    geometry::BuildSheetOptions options;
    // The tip radius of the results is in feet, so it is scaled first: 3 ft becomes the 36 in that
    // the hub-end limits are tested against.
    if (std::string problem = BuildSheetOptionsFromFlags(
            flags, run.Units, run.Results.TipRadius * unit_definitions::InchesPerFoot, options);
        !problem.empty())
        return problem;
    mesh = {};
    mesh.AllBlades = flags.AllBlades;
    // Unlike --hub-end, a bare number is inches here even in an SI run, because the default scale
    // is used. An empty flag leaves the mesh's own default in place.
    if ((!flags.HubRadius.empty() && !ReadLengthMm(flags.HubRadius, mesh.HubRadiusMm)) ||
        (!flags.HubHeight.empty() && !ReadLengthMm(flags.HubHeight, mesh.HubHeightMm)))
        return "The hub radius and height are lengths above zero such as 1.5in or 40mm";
    sheet = {};
    return geometry::MakeBuildSheet(run.Inputs, run.Results, options, sheet);
}

int PrepareBuildSheet(const BuildSheetFlags& flags, const DesignRun& run, PreparedBuildSheet& prepared,
                      std::ostream& err, const StepWriter& stepWriter)
{
    // Clearing first means a reused object cannot carry over an earlier sheet. Ready stays false
    // on each early return, so a caller that goes on regardless writes nothing.
    prepared = {};
    if (!flags.Wanted())
        return ExitDesigned;
    // An empty std::function tests false, and calling it would throw. WriteBuildSheetOutputs calls
    // its writer without testing it, so pass that function the same writer as this one.
    if (!flags.StepPath.empty() && !stepWriter) {
        err << ErrorDisplayText("This program does not write STEP files: tarvex-design does") << '\n';
        return ExitBadInput;
    }
    // --sheet, when given, replaces the size taken from --paper. It is parsed even if no DXF was
    // asked for, so an unreadable size is refused with any build-sheet output.
    geometry::DxfSheet paper = geometry::PaperSheet(flags.Paper);
    if (!flags.Sheet.empty()) {
        if (const std::string problem = geometry::ParseDxfSheet(flags.Sheet, paper); !problem.empty()) {
            err << ErrorDisplayText(problem) << '\n';
            return ExitBadInput;
        }
    }
    geometry::BuildSheet& sheet = prepared.Sheet;
    geometry::BladeMeshOptions& mesh = prepared.Mesh;
    if (const std::string problem = SheetFromFlags(flags, run, sheet, mesh); !problem.empty()) {
        err << ErrorDisplayText(problem) << '\n';
        return ExitBadInput;
    }
    // The hub cylinder matters only to the solids, so its fit to the blade is tested for STL and
    // STEP alone. A CSV by itself is not refused for a hub radius that does not fit.
    if (!flags.StlPath.empty() || !flags.StepPath.empty()) {
        if (const std::string problem = geometry::BladeMeshProblem(sheet, mesh); !problem.empty()) {
            err << ErrorDisplayText(problem) << '\n';
            return ExitBadInput;
        }
    }
    // The layout is worked out before the design is printed: a drawing too large for a stated
    // sheet is a flag that does not fit the blade.
    if (!flags.DxfPath.empty()) {
        if (const std::string problem = geometry::BuildSheetDxf(sheet, paper, prepared.Dxf); !problem.empty()) {
            err << ErrorDisplayText(problem) << '\n';
            return ExitBadInput;
        }
    }
    // Set last, once every check has passed, because WriteBuildSheetOutputs takes it as permission
    // to write.
    prepared.Ready = true;
    return ExitDesigned;
}

int WriteBuildSheetOutputs(const BuildSheetFlags& flags, const PreparedBuildSheet& prepared, bool textOutput,
                           std::ostream& out, std::ostream& err, const StepWriter& stepWriter)
{
    if (!prepared.Ready)
        return ExitDesigned;
    const geometry::BuildSheet& sheet = prepared.Sheet;
    const geometry::BladeMeshOptions& mesh = prepared.Mesh;
    // The table is printed in inches and again in millimetres, whatever the run's units. Asking
    // for a file alone, such as --build-sheet, does not print it, and output that is not text is
    // left undisturbed.
    if (textOutput && (!flags.Stations.empty() || !flags.HubEnd.empty()))
        out << geometry::StationTableText(sheet, geometry::LengthUnit::Inches) << '\n'
            << geometry::StationTableText(sheet, geometry::LengthUnit::Millimetres) << '\n';

    // The files are written one after another and the first failure ends the run. Files already
    // finished stay on disk, so a failed status does not mean that nothing was written.
    if (!flags.CsvPath.empty() && !WriteFile(flags.CsvPath, geometry::StationTableCsv(sheet), "station table", err))
        return ExitCalculationFailed;
    // These bytes were laid out during preparation, so the drawing written is the one that was
    // checked against the sheet.
    if (!flags.DxfPath.empty() && !WriteFile(flags.DxfPath, prepared.Dxf, "DXF drawing", err))
        return ExitCalculationFailed;
    if (!flags.Dxf3dPath.empty() &&
        !WriteFile(flags.Dxf3dPath, geometry::BuildSheetDxf3d(sheet), "DXF section curves", err))
        return ExitCalculationFailed;
    if (!flags.StlPath.empty()) {
        if (!WriteFile(flags.StlPath, geometry::BladeStl(sheet, mesh), "STL solid", err))
            return ExitCalculationFailed;
    }
    if (!flags.StepPath.empty()) {
        std::string step;
        // The STEP solid is first built here, not while preparing, so a failure is reported as a
        // failed calculation and not as bad input. By then the other requested files have been
        // written.
        if (const std::string problem = stepWriter(sheet, mesh, step); !problem.empty()) {
            err << ErrorDisplayText("Cannot make the STEP solid: " + problem) << '\n';
            return ExitCalculationFailed;
        }
        if (!WriteFile(flags.StepPath, step, "STEP solid", err))
            return ExitCalculationFailed;
    }
    return ExitDesigned;
}

}  // namespace tarvex::cli
