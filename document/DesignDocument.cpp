#include "DesignDocument.h"

#include "AirfoilData.h"
#include "AtomicFile.h"
#include "ReadFile.h"
#include "StrengthSettings.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace tarvex {

namespace {

using Json = nlohmann::ordered_json;

struct TextKey {
    const char* Key;
    std::string DesignInputTexts::*Text;
};

// The order in which a file lists the inputs: the main window's, top to bottom.
const std::array<TextKey, 8> TextKeys = {{
    {"aircraftName", &DesignInputTexts::AircraftName},
    {"tipHubChordRatio", &DesignInputTexts::TipHubChordRatio},
    {"alpha", &DesignInputTexts::Alpha},
    {"maxTipSpeed", &DesignInputTexts::MaxTipSpeed},
    {"cruiseAirspeed", &DesignInputTexts::CruiseAirspeed},
    {"cruiseAltitude", &DesignInputTexts::CruiseAltitude},
    {"cruisePower", &DesignInputTexts::CruisePower},
    {"cruiseRPM", &DesignInputTexts::CruiseRPM},
}};

constexpr const char* SectionPerformance = "performance";
constexpr const char* SectionBuildSheet = "buildSheet";

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

const char* KindName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "a value of another kind";
    }
}

class Reader {
public:
    explicit Reader(const std::string& fileName) : fileName_(fileName) {}

    [[noreturn]] void Fail(const std::string& place, const std::string& problem) const
    {
        throw DesignFileError(fileName_ + ": " + (place.empty() ? "" : place + ": ") + problem + ".");
    }

    [[noreturn]] void FailAtKey(std::string_view key, const std::string& problem) const
    {
        Fail("key " + Quoted(key), problem);
    }

    [[noreturn]] void FailAt(std::string_view text, std::size_t offset, const std::string& problem) const
    {
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        Fail("line " + std::to_string(line) + ", column " + std::to_string(column), problem);
    }

    const Json& Expect(const Json& value, std::string_view key, Json::value_t kind, const char* wanted) const
    {
        if (value.type() != kind)
            FailAtKey(key, std::string("expected ") + wanted + ", found " + KindName(value));
        return value;
    }

private:
    const std::string& fileName_;
};

// Arrays and objects nested deeper than the limit, found before the parser builds anything.
// Brackets inside strings do not count; up to the first syntax error this walk and the parser
// agree on what is inside a string, and past it the parser stops anyway.
std::optional<std::size_t> TooDeepAt(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > DesignFileDepthLimit)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The library's DOM builder, with the place of a syntax error or of a number too large for a
// double (which the library reports without one) kept for the message.
class DomBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DomBuilder(Json& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex)
    {
        Position = position;
        Problem = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." or
        // "[json.exception.out_of_range.406] number overflow parsing '1e999'": the place is
        // given separately, so only the words after it are kept.
        if (const auto bracket = Problem.find("] "); bracket != std::string::npos)
            Problem.erase(0, bracket + 2);
        if (Problem.starts_with("parse error")) {
            if (const auto colon = Problem.find(": ", Problem.find("column")); colon != std::string::npos)
                Problem.erase(0, colon + 2);
        }
        return json_sax_dom_parser::parse_error(position, token, ex);
    }

    std::size_t Position = 0;
    std::string Problem;
};

void ReadDesignSection(const Reader& reader, const Json& design, DesignInputTexts& texts)
{
    for (const auto& [key, value] : design.items()) {
        const std::string where = "design." + key;
        if (key == "numberOfBlades") {
            const std::string& blades =
                reader.Expect(value, where, Json::value_t::string, "a text").get_ref<const std::string&>();
            bool listed = false;
            for (const std::string& item : NumberBladesItems)
                listed = listed || item == blades;
            if (!listed)
                reader.FailAtKey(where, "'" + blades + "' is not a blade count of the list (2 to 6)");
            texts.NumberBlades = blades;
        } else if (key == "airfoil") {
            const std::string& name =
                reader.Expect(value, where, Json::value_t::string, "a text").get_ref<const std::string&>();
            int found = -1;
            for (int i = 0; i < AirfoilCount; ++i) {
                if (name == AirfoilTable[static_cast<std::size_t>(i)].Name)
                    found = i;
            }
            if (found < 0)
                reader.FailAtKey(where, "'" + name + "' is not an airfoil of the list");
            texts.Airfoil = found;
        } else if (key == "planform") {
            const std::string& name =
                reader.Expect(value, where, Json::value_t::string, "a text").get_ref<const std::string&>();
            int found = -1;
            for (std::size_t i = 0; i < PlanformItems.size(); ++i) {
                if (name == PlanformItems[i])
                    found = static_cast<int>(i);
            }
            if (found < 0)
                reader.FailAtKey(where, "'" + name +
                                            "' is not a planform of the list (\"Rectangular Chord\", "
                                            "\"Tapered Chord\", \"Elliptical Chord\" or "
                                            "\"Minimum Induced Loss\")");
            texts.Planform = static_cast<PlanformType>(found);
        } else if (key == "allowTipLoss") {
            texts.AllowTipLoss = reader.Expect(value, where, Json::value_t::boolean, "true or false").get<bool>();
        } else {
            const TextKey* text = nullptr;
            for (const TextKey& k : TextKeys) {
                if (key == k.Key)
                    text = &k;
            }
            if (!text)
                reader.FailAtKey(where, "not an input of a Tarvex design");
            texts.*text->Text = reader.Expect(value, where, Json::value_t::string, "a text").get<std::string>();
        }
    }
}

}  // namespace

DesignDocument ParseDesignDocument(std::string_view text, const std::string& fileName)
{
    const Reader reader(fileName);
    if (text.size() > DesignFileSizeLimit)
        reader.Fail("", "larger than " + std::to_string(DesignFileSizeLimit / (1024 * 1024)) +
                            " MB, which no Tarvex design is");
    if (const auto deep = TooDeepAt(text))
        reader.FailAt(text, *deep,
                      "nested deeper than " + std::to_string(DesignFileDepthLimit) +
                          " levels, which no Tarvex design is");

    Json root;
    DomBuilder builder(root);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        // The library counts the characters read including the offending one.
        reader.FailAt(text, builder.Position > 0 ? builder.Position - 1 : 0,
                      "this is not JSON (" + builder.Problem + ")");
    }

    if (!root.is_object())
        reader.Fail("", "this is not a Tarvex design (it holds " + std::string(KindName(root)) +
                            ", not an object with \"format\": \"tarvex-design\")");
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != DesignFileFormat)
        reader.FailAtKey("format", "this is not a Tarvex design (\"format\" is not \"tarvex-design\")");
    const auto version = root.find("version");
    if (version == root.end())
        reader.FailAtKey("version", "missing");
    // The parser gives a whole number of zero or more as unsigned, a negative one as signed.
    if (!version->is_number_unsigned() || version->get<std::uint64_t>() < 1) {
        if (version->is_number())
            reader.FailAtKey("version", "expected a whole number from 1, found " + version->dump());
        reader.FailAtKey("version", std::string("expected a whole number from 1, found ") + KindName(*version));
    }
    if (version->get<std::uint64_t>() > static_cast<std::uint64_t>(DesignFileVersion))
        reader.FailAtKey("version", "written by a newer Tarvex (design file version " + version->dump() +
                                        "; this Tarvex reads versions up to " + std::to_string(DesignFileVersion) +
                                        ")");

    DesignDocument doc;
    for (const auto& [key, value] : root.items()) {
        if (key == "format" || key == "version")
            continue;
        if (key == "units") {
            const auto units = ParseUnitSystem(
                reader.Expect(value, key, Json::value_t::string, "a text").get_ref<const std::string&>());
            if (!units)
                reader.FailAtKey(key, "expected \"us\" or \"si\", found " + value.dump());
            doc.Units = *units;
        } else if (key == "design") {
            ReadDesignSection(reader, reader.Expect(value, key, Json::value_t::object, "an object"), doc.Texts);
        } else if (key == SectionPerformance) {
            doc.Performance = reader.Expect(value, key, Json::value_t::object, "an object");
        } else if (key == SectionBuildSheet) {
            doc.BuildSheet = reader.Expect(value, key, Json::value_t::object, "an object");
        } else {
            doc.Other[key] = value;
        }
    }
    // The wood is checked as the file opens, so that no window or command works out a strength
    // in another wood than the one the file names.
    try {
        ReadMaterialSetting(doc.BuildSheet);
    } catch (const std::invalid_argument& e) {
        reader.Fail("", e.what());
    }
    return doc;
}

std::string DesignDocumentText(const DesignDocument& doc)
{
    const DesignInputTexts& t = doc.Texts;
    Json design = Json::object();
    design["aircraftName"] = t.AircraftName;
    design["numberOfBlades"] = t.NumberBlades;
    design["airfoil"] = AirfoilTable.at(static_cast<std::size_t>(t.Airfoil)).Name;
    design["planform"] = PlanformItems.at(static_cast<std::size_t>(t.Planform));
    for (const TextKey& k : TextKeys) {
        if (k.Text != &DesignInputTexts::AircraftName)
            design[k.Key] = t.*k.Text;
        if (k.Text == &DesignInputTexts::MaxTipSpeed)
            design["allowTipLoss"] = t.AllowTipLoss;
    }

    Json root = Json::object();
    root["format"] = DesignFileFormat;
    root["version"] = DesignFileVersion;
    root["units"] = UnitSystemName(doc.Units);
    root["design"] = std::move(design);
    root[SectionPerformance] = doc.Performance.is_object() ? doc.Performance : Json::object();
    root[SectionBuildSheet] = doc.BuildSheet.is_object() ? doc.BuildSheet : Json::object();
    if (doc.Other.is_object()) {
        for (const auto& [key, value] : doc.Other.items()) {
            if (!root.contains(key))
                root[key] = value;
        }
    }
    // A text that is not UTF-8 (a command-line argument, say) is written with replacement
    // characters rather than not at all.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

DesignDocument ReadDesignFile(const std::filesystem::path& path)
{
    const std::string name = path.string();
    // A folder, a device or a pipe is no design, and reading a pipe could wait for ever.
    std::string text;
    if (const std::string problem = ReadRegularFile(path, DesignFileSizeLimit, text); !problem.empty()) {
        if (problem.starts_with("it is larger than"))
            throw DesignFileError(name + ": larger than " + ByteLimitText(DesignFileSizeLimit) +
                                  ", which no Tarvex design is.");
        throw DesignFileError(name + ": cannot be opened (" + problem + ").");
    }
    DesignDocument doc = ParseDesignDocument(text, name);
    // A table file named relative to the design lies beside the design, wherever the program
    // was started: the two travel together.
    if (const auto table = doc.Performance.find("engineTable"); table != doc.Performance.end() && table->is_string()) {
        const std::filesystem::path tablePath(table->get<std::string>());
        if (!tablePath.empty() && tablePath.is_relative()) {
            std::error_code ec;
            const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
            if (!ec)
                *table = (folder / tablePath).lexically_normal().string();
        }
    }
    return doc;
}

std::string WriteDesignFile(const std::filesystem::path& path, const DesignDocument& document)
{
    const std::string problem = WriteFileAtomically(path, DesignDocumentText(document));
    if (problem.empty())
        return {};
    return path.string() + ": cannot be written (" + problem + ").";
}

}  // namespace tarvex
