#include "BuildSheetSettings.h"

#include "BuildStations.h"

#include <algorithm>
#include <cctype>

namespace tarvex {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* KeyStations = "stations";
constexpr const char* KeyUnits = "units";
constexpr const char* KeyPaper = "paper";

/// One reading of the section: `fail` is told of each value that is there but cannot be used
/// and either throws or lets the default stand.
template <typename Fail>
BuildSheetSettings Read(const Json& section, Fail fail)
{
    BuildSheetSettings s;
    if (!section.is_object())
        return s;
    // The words in any case, as the command's --paper takes them.
    const auto text = [&](const char* key, auto usable, const char* expected, bool word) -> std::string {
        const auto found = section.find(key);
        if (found == section.end())
            return {};
        std::string value = found->is_string() ? found->get<std::string>() : std::string();
        if (word)
            std::transform(value.begin(), value.end(), value.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!found->is_string() || !usable(value)) {
            fail(key, expected);
            return {};
        }
        return value;
    };
    const std::string stations = text(
        KeyStations,
        [](const std::string& t) {
            geometry::StationSpacing spacing;
            return geometry::ParseStationSpacing(t, spacing).empty();
        },
        "expected a station spacing such as \"10%\", \"2in\", \"50mm\" or a list of radii", false);
    if (!stations.empty())
        s.Stations = stations;
    s.LengthUnit = text(
        KeyUnits, [](const std::string& t) { return t == "in" || t == "mm"; }, "expected \"in\" or \"mm\"", true);
    s.Paper = text(
        KeyPaper, [](const std::string& t) { return t == "letter" || t == "a4"; }, "expected \"letter\" or \"a4\"",
        true);
    return s;
}

}  // namespace

BuildSheetSettings ReadBuildSheetSettings(const Json& section)
{
    return Read(section, [](const char*, const char*) {});
}

BuildSheetSettings ReadBuildSheetSettingsStrictly(const Json& section)
{
    return Read(section, [](const char* key, const char* what) {
        throw BuildSheetSettingsError(std::string("key \"buildSheet.") + key + "\": " + what + ".");
    });
}

void WriteBuildSheetSettings(const BuildSheetSettings& s, Json& section)
{
    if (!section.is_object())
        section = Json::object();
    section[KeyStations] = s.Stations;
    for (const auto& [key, value] : {std::pair{KeyUnits, &s.LengthUnit}, std::pair{KeyPaper, &s.Paper}}) {
        if (value->empty())
            section.erase(key);
        else
            section[key] = *value;
    }
}

std::string PaperOf(const BuildSheetSettings& s, UnitSystem units)
{
    if (!s.Paper.empty())
        return s.Paper;
    return units == UnitSystem::SI ? "a4" : "letter";
}

}  // namespace tarvex
