#pragma once

#include "DesignInputTexts.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A design kept in a file: the inputs as the user typed them, the units they were typed in and
// the settings of the windows that belong to the design. Results are never stored; whoever
// opens the file calculates them again. The format is described in the README.

namespace tarvex {

inline constexpr char DesignFileFormat[] = "tarvex-design";
/// The version this program writes. It reads every version up to this one.
inline constexpr int DesignFileVersion = 1;
inline constexpr char DesignFileSuffix[] = ".tarvex";
/// A design is a few hundred bytes. A larger file is refused before it is parsed, so opening
/// a wrong file never costs more than this much memory.
inline constexpr std::size_t DesignFileSizeLimit = 4 * 1024 * 1024;
/// Deepest nesting of arrays and objects accepted; a design needs three levels.
inline constexpr int DesignFileDepthLimit = 64;

/// One design as a file holds it.
struct DesignDocument {
    /// The main window's inputs as typed, in `Units`. Number texts are kept as they are, even
    /// when they are not numbers: the file shows what the window showed.
    DesignInputTexts Texts;
    UnitSystem Units = UnitSystem::US;
    /// The off-design performance window's settings ("engineModel", "ratedRPM", "clMax",
    /// "repitchTarget", ...) and the build sheet's ("stations", "paper", ...). Each is an object
    /// kept as read, keys this program does not know included, and written back unchanged.
    nlohmann::ordered_json Performance = nlohmann::ordered_json::object();
    nlohmann::ordered_json BuildSheet = nlohmann::ordered_json::object();
    /// Top-level members this program does not know, kept for the same reason.
    nlohmann::ordered_json Other = nlohmann::ordered_json::object();
};

/// A design file that cannot be read. what() names the file, the place (line and column, or
/// the key) and the problem, e.g.
/// `wing.tarvex: key "design.alpha": expected a text, found a number.`
class DesignFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a design from the text of a file; `fileName` is only used in messages. Throws
/// DesignFileError when the text is larger than DesignFileSizeLimit, nested deeper than
/// DesignFileDepthLimit, not JSON, not a Tarvex design, of a newer version, or has a value of
/// the wrong kind, an unknown input or an item that no list holds.
DesignDocument ParseDesignDocument(std::string_view text, const std::string& fileName);

/// The text of a design file: JSON, two-space indents, keys in a fixed order, a final newline.
std::string DesignDocumentText(const DesignDocument& document);

/// Reads a design file; throws DesignFileError as ParseDesignDocument does, and when the file
/// cannot be read or is not a regular file. Never reads more than DesignFileSizeLimit bytes.
/// A relative "engineTable" of the performance section is made absolute, beside the file.
DesignDocument ReadDesignFile(const std::filesystem::path& path);

/// Writes a design file whole or not at all (the old file stays as it was on any failure).
/// Returns an empty string on success, or the message for the user.
std::string WriteDesignFile(const std::filesystem::path& path, const DesignDocument& document);

}  // namespace tarvex
