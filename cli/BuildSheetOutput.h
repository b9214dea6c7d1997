#pragma once

#include "BladeMesh.h"
#include "BuildSheet.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tarvex::cli {

struct DesignFileFlags;

struct DesignRun;

/// The build-sheet flags of tarvex-design.
struct BuildSheetFlags {
    std::string Stations;  ///< "10%", "2in", "50mm" or a list; empty for the default 10 %
    /// The --input file's station spacing, for a sheet without --stations (empty: 10 %).
    std::string SavedStations;
    /// Radius of the blade's hub end: a number in the command's length unit (inches in US,
    /// millimetres in SI) or with its own ("3in", "80mm"); empty for the design's 22 % station.
    std::string HubEnd;
    std::string CsvPath;
    std::string DxfPath;
    std::string StlPath;
    std::string StepPath;
    std::string Dxf3dPath;
    std::string Sheet;  ///< what the flat DXF is laid out on: "600x400", "24x16in"; empty for the paper
    bool AllBlades = false;
    std::string HubRadius;  ///< with its unit ("1.5in", "40mm"); a bare number is inches
    std::string HubHeight;
    std::string TemplatesPath;  ///< written by tarvex-report, which draws with Qt
    std::string Paper = "letter";
    std::string Root;                ///< "carved" or "straight"; empty for the design file's
    std::string ThicknessTablePath;  ///< r/R and t/c a line
    std::string Rotation = "right";  ///< seen from behind: "right" (clockwise) or "left"
    /// The design file's thickness law, where neither --root nor --thickness-table is given.
    std::optional<ThicknessLaw> FileThickness;

    /// True when any flag asks for the build sheet.
    bool Wanted() const;
};

/// Makes the STEP file of the blade (or of all blades and the hub): its bytes, or why not. Only
/// the programs that link the CAD library have one; the others take --step and leave it alone.
using StepWriter = std::function<std::string(const geometry::BuildSheet& sheet,
                                             const geometry::BladeMeshOptions& options, std::string& bytes)>;

/// Adds --stations, --hub-end, --build-sheet, --dxf, --sheet, --dxf-3d, --stl, --step, --all-blades,
/// --hub-radius, --hub-height and the thickness flags.
void AddBuildSheetFlags(CLI::App& app, BuildSheetFlags& flags);

/// The thickness law --root and --thickness-table give (false in `given` when neither is).
/// Returns an empty text, or what is wrong with them or the table's file.
std::string ThicknessFromFlags(const BuildSheetFlags& flags, ThicknessLaw& law, bool& given);

/// The thickness flags kept in a design file's build-sheet settings `settings` when given (so a
/// saved file keeps them), else the file's own law taken into `flags`. Returns an empty text or
/// what is wrong with the flags or the file's law.
std::string KeepThicknessSetting(BuildSheetFlags& flags, nlohmann::ordered_json& settings);

/// Adds --templates and --paper: only where a program can draw them (tarvex-report, and
/// tarvex-design when it has tarvex-report beside it).
void AddTemplateFlags(CLI::App& app, BuildSheetFlags& flags);

/// The --input file's build-sheet settings (its stations and paper) for the flags not given, as
/// the Build Sheet window shows them. False after writing the message, naming the file and the
/// key, to `err`.
bool ApplyBuildSheetSettings(const CLI::App& app, const DesignFileFlags& fileFlags, UnitSystem units,
                             BuildSheetFlags& flags, std::ostream& err);

/// The build-sheet options of the flags --stations, --hub-end, --root and --thickness-table (or
/// the design file's thickness) for a design whose tip radius
/// is `tipInches`, lengths without a unit read in `units`. Returns an empty text, or what is
/// wrong with a flag.
std::string BuildSheetOptionsFromFlags(const BuildSheetFlags& flags, UnitSystem units, double tipInches,
                                       geometry::BuildSheetOptions& options);

/// The build sheet of a successful run as the flags cut it (--stations, --hub-end), and the
/// solid's options (--all-blades, --hub-radius, --hub-height). Returns an empty text, or what is
/// wrong with a flag or why the sheet does not fit the blade.
std::string SheetFromFlags(const BuildSheetFlags& flags, const DesignRun& run, geometry::BuildSheet& sheet,
                           geometry::BladeMeshOptions& mesh);

/// The build sheet and solid that the flags ask for, worked out before anything is printed.
struct PreparedBuildSheet {
    bool Ready = false;  ///< false when no flag asks for the build sheet
    geometry::BuildSheet Sheet;
    geometry::BladeMeshOptions Mesh;
    std::string Dxf;  ///< the flat DXF laid out on its sheet, when --dxf asks for it
};

/// Works out the build sheet of a successful run and checks every build-sheet flag against the
/// blade (stations, hub end, the STL's hub), so that a command refuses a flag before it prints
/// the design. --step needs `stepWriter`. Returns 0, or ExitBadInput after the message on `err`.
int PrepareBuildSheet(const BuildSheetFlags& flags, const DesignRun& run, PreparedBuildSheet& prepared,
                      std::ostream& err, const StepWriter& stepWriter = {});

/// Writes what the flags ask for: the station table on `out` (text output only, when --stations
/// or --hub-end is given) and each file whole or not at all. Returns 0, or
/// ExitCalculationFailed when a file (or the STEP solid) cannot be made or written; messages go
/// to `err`.
int WriteBuildSheetOutputs(const BuildSheetFlags& flags, const PreparedBuildSheet& prepared, bool textOutput,
                           std::ostream& out, std::ostream& err, const StepWriter& stepWriter = {});

}  // namespace tarvex::cli
