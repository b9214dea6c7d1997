/*
 * Checks that design files are read and written faithfully, first as text in memory and then on
 * disk. The in-memory tests send a DesignDocument through DesignDocumentText and back through
 * ParseDesignDocument, comparing both the input texts and the rewritten file text. Texts that must
 * be refused come from a table of hostile cases, run one by one as a parameterized test that
 * inspects the message of the DesignFileError. The disk test works in a temporary folder that
 * TempDir removes again. Reading reports trouble by throwing, writing by returning a text that is
 * empty on success.
 */
#include "DesignDocument.h"

#include "AirfoilData.h"
#include "DesignCalculation.h"
#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace tarvex {
namespace {

namespace fs = std::filesystem;

bool SameTexts(const DesignInputTexts& a, const DesignInputTexts& b)
{
    // Texts are compared as typed, not as numbers, so "200" and "2e2" count as different. Units
    // and the other windows' sections are left out and need their own checks. An input added to
    // DesignInputTexts must be added here too, or its loss would go unnoticed.
    return a.AircraftName == b.AircraftName && a.NumberBlades == b.NumberBlades && a.Airfoil == b.Airfoil &&
           a.Planform == b.Planform && a.TipHubChordRatio == b.TipHubChordRatio && a.Alpha == b.Alpha &&
           a.MaxTipSpeed == b.MaxTipSpeed && a.AllowTipLoss == b.AllowTipLoss && a.CruiseAirspeed == b.CruiseAirspeed &&
           a.CruiseAltitude == b.CruiseAltitude && a.CruisePower == b.CruisePower && a.CruiseRPM == b.CruiseRPM;
}

DesignDocument RoundTrip(const DesignDocument& doc)
{
    // The name is only a label here, since the text is passed in directly. A refused text throws
    // DesignFileError, which no round-trip test catches, so it fails the calling test.
    return ParseDesignDocument(DesignDocumentText(doc), "round.tarvex");
}

// Owns a folder for the length of one test. The process id in its name keeps test programs running
// at the same time apart, but two instances alive in one process would share the folder, and the
// second would empty it.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("tarvex-doc-" + std::to_string(::getpid())))
    {
        // Clears what a killed run with the same process id may have left; a folder that does not
        // exist is no error for remove_all.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Every list item, both unit systems and texts a user may type (numbers in any spelling, texts
// that are no numbers, quotes, backslashes, non-ASCII): the file gives them back unchanged, and
// the design calculated from them is the same to the last bit.
TEST(DesignDocument, RoundTripKeepsEveryTextAndTheDesign)
{
    // "200.0000000000000284" reads as the double next above 200, so a file that stored rounded
    // numbers instead of the texts would lose it.
    const char* const numberTexts[] = {"200", " 200 ", "2e2", "200.0000000000000284", ".25",      "-0",
                                       "abc", "",      "1,5", "\"quoted\" \\ back",   "ñ 速度 \t"};
    // Counts the combinations and picks the remaining values by remainder, so they vary without
    // more nested loops. At n = 0 the units are US, tip loss is off, the name is "Prop 200", alpha
    // is " 200 " and the chord ratio "2e2".
    int n = 0;
    for (int airfoil = 0; airfoil < AirfoilCount; ++airfoil) {
        for (int planform = 0; planform < static_cast<int>(PlanformItems.size()); ++planform) {
            DesignDocument doc;
            doc.Units = (n % 2) ? UnitSystem::SI : UnitSystem::US;
            DesignInputTexts& t = doc.Texts;
            t.Airfoil = airfoil;
            t.Planform = static_cast<PlanformType>(planform);
            t.NumberBlades = NumberBladesItems[static_cast<std::size_t>(n) % NumberBladesItems.size()];
            t.AllowTipLoss = n % 3 != 0;
            t.AircraftName = std::string("Prop ") + numberTexts[static_cast<std::size_t>(n) % std::size(numberTexts)];
            t.Alpha = numberTexts[static_cast<std::size_t>(n + 1) % std::size(numberTexts)];
            t.TipHubChordRatio = numberTexts[static_cast<std::size_t>(n + 2) % std::size(numberTexts)];
            ++n;
            const DesignDocument back = RoundTrip(doc);
            EXPECT_TRUE(SameTexts(back.Texts, doc.Texts)) << DesignDocumentText(doc);
            EXPECT_EQ(back.Units, doc.Units);
            // Comparing the whole written text also covers what SameTexts leaves out, such as the
            // sections and the order of members.
            EXPECT_EQ(DesignDocumentText(back), DesignDocumentText(doc));
        }
    }

    DesignDocument doc;
    doc.Texts.Planform = PlanformType::TaperedChord;
    doc.Texts.TipHubChordRatio = "0.6180339887498949";
    // Needs 17 significant digits: rounded to 15 it would become 187.3, a different double, and
    // the comparison of bits below would fail.
    doc.Texts.CruiseAirspeed = "187.29999999999998";
    const DesignDocument back = RoundTrip(doc);
    DesignInputs a;
    DesignInputs b;
    ReadDesignInputs(doc.Texts, a);
    ReadDesignInputs(back.Texts, b);
    DesignResults ra;
    DesignResults rb;
    ASSERT_EQ(ComputeDesign(a, ra), DesignOutcome::Success);
    ASSERT_EQ(ComputeDesign(b, rb), DesignOutcome::Success);
    EXPECT_EQ(std::memcmp(&a.CruiseAirspeed, &b.CruiseAirspeed, sizeof(double)), 0);
    EXPECT_EQ(ra.Chord, rb.Chord);
    EXPECT_EQ(ra.StationPitch, rb.StationPitch);
    EXPECT_EQ(ra.Efficiency, rb.Efficiency);
}

// The other windows' sections and members of a later Tarvex survive a round trip unchanged, and
// a hand-written file that leaves out inputs takes the start-up values for them.
TEST(DesignDocument, KeepsSectionsItDoesNotKnowAndDefaultsMissingInputs)
{
    // The sections hold values this program has no use for, such as the "future" list and the
    // "noise" section. They must pass through unjudged, whereas an unknown key inside "design" is
    // refused, as the "unknown input" case shows.
    const std::string text = R"({
  "format": "tarvex-design", "version": 1, "units": "si",
  "design": {"cruiseAirspeed": "320", "airfoil": "NACA 2415"},
  "performance": {"engineModel": "constant power", "ratedRPM": "2700", "future": [1, {"x": null}]},
  "buildSheet": {"stations": 12, "paper": "A4", "margins": {"top": 10}},
  "noise": {"observer": "ground"}
})";
    const DesignDocument doc = ParseDesignDocument(text, "hand.tarvex");
    EXPECT_EQ(doc.Units, UnitSystem::SI);
    EXPECT_EQ(doc.Texts.CruiseAirspeed, "320");
    EXPECT_EQ(AirfoilTable[static_cast<std::size_t>(doc.Texts.Airfoil)].Name, std::string("NACA 2415"));
    EXPECT_EQ(doc.Texts.CruiseRPM, DesignInputTexts{}.CruiseRPM);
    EXPECT_EQ(doc.Texts.AircraftName, DesignInputTexts{}.AircraftName);

    const DesignDocument back = RoundTrip(doc);
    EXPECT_EQ(back.Performance, doc.Performance);
    // A null must come back as a null member, not be dropped as if it were absent.
    EXPECT_EQ(back.Performance["future"][1]["x"], nullptr);
    EXPECT_EQ(back.BuildSheet["margins"]["top"], 10);
    EXPECT_EQ(back.Other["noise"]["observer"], "ground");
    // Members keep their order too, so a file read and written again changes no line.
    EXPECT_EQ(DesignDocumentText(back), DesignDocumentText(doc));
}

// The example the manual gives is a file this program reads.
TEST(DesignDocument, ReadmeExampleReads)
{
    std::ifstream readme(TARVEX_SOURCE_DIR "/docs/files-and-units.md");
    ASSERT_TRUE(readme);
    std::stringstream all;
    all << readme.rdbuf();
    const std::string text = all.str();
    // The search text includes the first lines of the design, so other JSON blocks in the manual
    // are passed over.
    const auto start = text.find("```json\n{\n  \"format\": \"tarvex-design\"");
    ASSERT_NE(start, std::string::npos);
    // The opening fence "```json" and its newline take 8 characters. Searching from start + 7
    // skips that fence, and the example begins at start + 8 with its brace. It keeps the newline
    // before the closing fence, which the written text must end with as well.
    const auto end = text.find("```", start + 7);
    const std::string example = text.substr(start + 8, end - start - 8);
    const DesignDocument doc = ParseDesignDocument(example, "files-and-units.md");
    // The example is the start-up design, written as this program writes it.
    EXPECT_TRUE(SameTexts(doc.Texts, DesignInputTexts{}));
    // Compared character for character, so a change to the file layout or to a start-up value
    // needs the same change in the manual.
    EXPECT_EQ(example, DesignDocumentText(doc));
}

// Expected is searched for as a part of the message and may stop in mid-sentence. One that begins
// with ": " ties the problem directly to the file name, with no line or key between them.
struct HostileCase {
    const char* Name;
    std::string Text;
    const char* Expected;  // the place and the problem the message gives
};

// Nested(3) is "[[[]]]". The brackets balance, so the text is valid JSON and only the depth limit
// can refuse it; the 65th bracket is the first beyond 64 levels, hence column 65 in the expected
// message.
std::string Nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// The member starts at column 54 of the result, which puts the NaN of the "alpha" case at column
// 63. Rewording this wrapper moves that expected column.
std::string WithDesign(const std::string& member)
{
    return R"({"format": "tarvex-design", "version": 1, "design": {)" + member + "}}";
}

// Built when the tests are registered, after every table of the program exists.
std::vector<HostileCase> HostileCases()
{
    // The half-way cut used for the truncated case shifts with the start-up values, so that case
    // expects no line or column.
    const std::string valid = DesignDocumentText(DesignDocument{});
    // The version cases straddle the 64-bit limit: 18446744073709551615 still fits an unsigned
    // integer and is called newer, while one more is read as a floating-point number and is
    // refused as not whole.
    return {
        {"empty", "", "line 1, column 1: this is not JSON (syntax error while parsing value - unexpected end of input"},
        {"blank", "\n\n  ", "line 3, column 3: this is not JSON"},
        {"truncated", valid.substr(0, valid.size() / 2), "this is not JSON (syntax error while parsing"},
        {"trailing comma", "{\n  \"format\": \"tarvex-design\",\n}", "line 3, column 1: this is not JSON"},
        {"NaN", WithDesign(R"("alpha": NaN)"), "line 1, column 63: this is not JSON"},
        {"huge number", R"({"format": "tarvex-design", "version": 1e999})",
         "this is not JSON (number overflow parsing '1e999')"},
        {"invalid UTF-8", "{\"format\": \"tarvex-design\", \"version\": 1, \"design\": {\"aircraftName\": \"\xff\"}}",
         "this is not JSON (syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
        {"deep nesting", Nested(100000), "line 1, column 65: nested deeper than 64 levels"},
        {"nesting in a section", R"({"format": "tarvex-design", "version": 1, "performance": )" + Nested(70) + "}",
         "nested deeper than 64 levels"},
        {"array", "[1, 2]", ": this is not a Tarvex design (it holds an array"},
        {"number", "5", ": this is not a Tarvex design (it holds a number"},
        {"other format", R"({"format": "tarvex-settings", "version": 1})",
         "key \"format\": this is not a Tarvex design"},
        {"no format", R"({"version": 1})", "key \"format\": this is not a Tarvex design"},
        {"no version", R"({"format": "tarvex-design"})", "key \"version\": missing"},
        {"newer version", R"({"format": "tarvex-design", "version": 2})",
         "key \"version\": written by a newer Tarvex (design file version 2; this Tarvex reads versions up to 1)"},
        {"version as text", R"({"format": "tarvex-design", "version": "1"})",
         "key \"version\": expected a whole number from 1, found a text"},
        {"fractional version", R"({"format": "tarvex-design", "version": 1.5})",
         "key \"version\": expected a whole number from 1, found 1.5"},
        {"version beyond 64 bits", R"({"format": "tarvex-design", "version": 18446744073709551616})",
         "key \"version\": expected a whole number from 1, found 1.8446744073709552e+19"},
        {"version zero", R"({"format": "tarvex-design", "version": 0})",
         "key \"version\": expected a whole number from 1, found 0"},
        {"negative version", R"({"format": "tarvex-design", "version": -1})",
         "key \"version\": expected a whole number from 1, found -1"},
        {"version of 64 bits", R"({"format": "tarvex-design", "version": 18446744073709551615})",
         "key \"version\": written by a newer Tarvex (design file version 18446744073709551615;"},
        {"number for a text", WithDesign(R"("alpha": 5)"), "key \"design.alpha\": expected a text, found a number"},
        {"huge number for a text", WithDesign(R"("cruisePower": 1e308)"),
         "key \"design.cruisePower\": expected a text, found a number"},
        {"text for a check box", WithDesign(R"("allowTipLoss": "yes")"),
         "key \"design.allowTipLoss\": expected true or false, found a text"},
        {"unknown airfoil", WithDesign(R"("airfoil": "NACA 0012")"),
         "key \"design.airfoil\": 'NACA 0012' is not an airfoil of the list"},
        {"airfoil by row", WithDesign(R"("airfoil": 11)"), "key \"design.airfoil\": expected a text, found a number"},
        {"unknown planform", WithDesign(R"("planform": "Swept")"),
         "key \"design.planform\": 'Swept' is not a planform"},
        {"blade count off the list", WithDesign(R"("numberOfBlades": "7")"),
         "key \"design.numberOfBlades\": '7' is not a blade count of the list (2 to 6)"},
        {"unknown input", WithDesign(R"("cruiseAirspeedKnots": "200")"),
         "key \"design.cruiseAirspeedKnots\": not an input of a Tarvex design"},
        {"design not an object", R"({"format": "tarvex-design", "version": 1, "design": null})",
         "key \"design\": expected an object, found null"},
        {"unknown units", R"({"format": "tarvex-design", "version": 1, "units": "metric"})",
         "key \"units\": expected \"us\" or \"si\", found \"metric\""},
        {"section not an object", R"({"format": "tarvex-design", "version": 1, "buildSheet": [1]})",
         "key \"buildSheet\": expected an object, found an array"},
    };
}

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFileTest, RefusedWithFilePlaceAndProblem)
{
    const HostileCase& c = GetParam();
    try {
        // Only DesignFileError is caught, so an exception of another type, such as one from the
        // JSON parser itself, also fails the case.
        ParseDesignDocument(c.Text, "bad.tarvex");
        FAIL() << c.Name << " was read";
    } catch (const DesignFileError& e) {
        const std::string message = e.what();
        // With position 0, rfind matches only at the start of the message.
        EXPECT_EQ(message.rfind("bad.tarvex: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Name << ": " << message;
        EXPECT_EQ(message.back(), '.') << message;
    }
}

// GoogleTest allows only letters, digits and underscores in these names and requires them to be
// unique. "invalid UTF-8" becomes "invalid_UTF_8"; two case names that differ only in punctuation
// would collide.
INSTANTIATE_TEST_SUITE_P(Cases, HostileFileTest, ::testing::ValuesIn(HostileCases()), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Files on disk: a 100 MB file is refused without being read, a missing file and a folder give
// their reason, and a design written and read again is the same.
TEST(DesignFile, ReadsWritesAndRefusesOnDisk)
{
    const TempDir dir;
    const fs::path big = dir.Path() / "big.tarvex";
    {
        // The inner block closes the stream, so its text is on disk before the file is resized.
        std::ofstream out(big);
        out << "{\"format\": \"tarvex-design\", \"version\": 1, \"design\": {\"aircraftName\": \"";
    }
    // Extends the file with zero bytes to 104857600, far beyond the 4 MB limit, without writing
    // them out here.
    fs::resize_file(big, 100u * 1024 * 1024);
    try {
        ReadDesignFile(big);
        FAIL();
    } catch (const DesignFileError& e) {
        EXPECT_EQ(std::string(e.what()), big.string() + ": larger than 4 MB, which no Tarvex design is.");
    }

    // A plain open of a FIFO for reading waits for a writer, and /dev/zero never ends, so a reader
    // that did not refuse such paths could hang here instead of failing.
    const fs::path fifo = dir.Path() / "fifo.tarvex";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& p :
         {dir.Path() / "missing.tarvex", dir.Path(), fs::path("/dev/null"), fs::path("/dev/zero"), fifo}) {
        try {
            ReadDesignFile(p);
            FAIL() << p;
        } catch (const DesignFileError& e) {
            // Only the part up to the bracket is compared, because the reason inside it differs
            // from path to path.
            EXPECT_EQ(std::string(e.what()).rfind(p.string() + ": cannot be opened (", 0), 0u) << e.what();
        }
    }

    DesignDocument doc;
    doc.Units = UnitSystem::SI;
    doc.Texts.CruiseAltitude = "2286";
    doc.Performance["ratedRPM"] = "2700";
    const fs::path file = dir.Path() / "wing.tarvex";
    EXPECT_EQ(WriteDesignFile(file, doc), "");
    const DesignDocument back = ReadDesignFile(file);
    EXPECT_TRUE(SameTexts(back.Texts, doc.Texts));
    EXPECT_EQ(back.Performance, doc.Performance);

    // A table named relative to the design is the one beside it, wherever the reader runs.
    doc.Performance["engineTable"] = "engines/rotax.txt";
    // Asserted, because after a failed write the next read could find the previous design and
    // mislead.
    ASSERT_EQ(WriteDesignFile(file, doc), "");
    // No "engines" folder is created, so the path is resolved by name alone, without the table
    // having to exist.
    EXPECT_EQ(ReadDesignFile(file).Performance["engineTable"], (dir.Path() / "engines" / "rotax.txt").string());
    doc.Performance["engineTable"] = "/opt/rotax.txt";
    ASSERT_EQ(WriteDesignFile(file, doc), "");
    EXPECT_EQ(ReadDesignFile(file).Performance["engineTable"], "/opt/rotax.txt");

    // The writer does not create missing folders; it returns the problem, led by the full path,
    // instead of throwing.
    const std::string problem = WriteDesignFile(dir.Path() / "no-such-folder" / "x.tarvex", doc);
    EXPECT_EQ(problem.rfind((dir.Path() / "no-such-folder" / "x.tarvex").string() + ": cannot be written (", 0), 0u)
        << problem;
}

}  // namespace
}  // namespace tarvex
