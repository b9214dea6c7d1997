/*
 * Tests the way from typed text to usable inputs: ReadDesignInputs converts the window's texts
 * into DesignInputs and throws ConvertError on a bad number, then ValidateInputs checks the
 * numbers against their ranges and returns the first failure with its message, or nothing.
 * DefaultInputTexts supplies the start-up texts in the locale's notation. Both steps depend on a
 * fixed order of fields, which several tests pin down, and both treat the tip/hub chord ratio as a
 * special case.
 */
#include "DesignInputTexts.h"
#include "InputValidation.h"
#include "NumberFormat.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using testing::StartUpInputs;

// Spells out the expected text independently of the validator, including its uneven line ends of
// \r\n followed by a lone \n.
std::string Message(const std::string& label, const std::string& low, const std::string& high)
{
    return "You have entered an invalid value for " + label + ".\r\n\nValid inputs are in the range of " + low +
           " to " + high + ".\r\n\nPlease press 'OK' and re-enter " + label + ".";
}

// One row per checked input. Set writes the value into its member, which lets a single test body
// serve the whole table. LowBound and HighBound are the numbers the failure must carry, Low and
// High the same bounds as the message prints them.
struct RangeCase {
    void (*Set)(DesignInputs&, double);
    double Bad;
    double LowBound;
    double HighBound;
    InputField Field;
    const char* Label;
    const char* Low;
    const char* High;
};

// Several bad values sit just outside their range, such as 199.9 against 200 and 1199 against
// 1200, so a slightly shifted bound would show.
const RangeCase RangeCases[] = {
    {[](DesignInputs& in, double v) { in.TipHubChordRatio = v; }, 0.05, 0.1, 5, InputField::TipHubChordRatio,
     "Tip/Hub Chord Ratio", "0.1", "5"},
    {[](DesignInputs& in, double v) { in.Alpha = v; }, 9, -2, 8, InputField::Alpha, "Alpha (degrees)", "-2", "8"},
    {[](DesignInputs& in, double v) { in.MaxTipSpeed = v; }, 199.9, 200, 1000, InputField::MaxTipSpeed,
     "Max Tip Speed (feet per second)", "200", "1000"},
    {[](DesignInputs& in, double v) { in.CruiseAirspeed = v; }, 500, 25, 400, InputField::CruiseAirspeed,
     "Cruise Airspeed (MPH)", "25", "400"},
    {[](DesignInputs& in, double v) { in.CruiseAltitude = v; }, -1, 0, 15000, InputField::CruiseAltitude,
     "Cruise Altitude (feet)", "0", "15000"},
    {[](DesignInputs& in, double v) { in.CruisePower = v; }, 501, 10, 500, InputField::CruisePower, "Cruise Power (HP)",
     "10", "500"},
    {[](DesignInputs& in, double v) { in.CruiseRPM = v; }, 1199, 1200, 5000, InputField::CruiseRPM, "Cruise RPM",
     "1200", "5000"},
};

class RangeCheckTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeCheckTest, OutOfRangeNamesTheInputAndItsRange)
{
    const RangeCase& c = GetParam();
    DesignInputs in = StartUpInputs();
    // The ratio check is switched on for each row, so the ratio needs a valid value; otherwise it
    // could be reported in place of the input under test. The ratio's own row overwrites it in the
    // next line.
    in.TipHubChordRatio = 0.25;
    c.Set(in, c.Bad);
    const auto failure = ValidateInputs(in, true);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Field, c.Field);
    EXPECT_EQ(failure->Label, c.Label);
    EXPECT_EQ(failure->Low, c.LowBound);
    EXPECT_EQ(failure->High, c.HighBound);
    EXPECT_EQ(failure->Message, Message(c.Label, c.Low, c.High));
}

// The ranges are closed: a value equal to either bound passes.
TEST_P(RangeCheckTest, BothBoundsAreValid)
{
    const RangeCase& c = GetParam();
    for (double bound : {c.LowBound, c.HighBound}) {
        DesignInputs in = StartUpInputs();
        in.TipHubChordRatio = 0.25;
        c.Set(in, bound);
        EXPECT_FALSE(ValidateInputs(in, true)) << c.Label << " " << bound;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RangeCheckTest, ::testing::ValuesIn(RangeCases));

TEST(ValidateInputs, AlphaNineGivesTheThreeParagraphMessage)
{
    DesignInputs in = StartUpInputs();
    in.Alpha = 9;
    const auto failure = ValidateInputs(in, false);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message, "You have entered an invalid value for Alpha (degrees).\r\n\n"
                                "Valid inputs are in the range of -2 to 8.\r\n\n"
                                "Please press 'OK' and re-enter Alpha (degrees).");
    in.Alpha = -1.5;  // below the edit's hint, inside the range
    EXPECT_FALSE(ValidateInputs(in, false));
}

// Only one failure is reported even when two inputs are wrong. Alpha is checked before the
// airspeed, and the airspeed before the RPM, so the user is sent to the earliest faulty field.
TEST(ValidateInputs, FirstCheckInOrderWins)
{
    DesignInputs in = StartUpInputs();
    in.CruiseAirspeed = 500;
    in.Alpha = 10;
    EXPECT_EQ(ValidateInputs(in, false)->Field, InputField::Alpha);
    in.Alpha = 0;
    in.CruiseRPM = 100;
    EXPECT_EQ(ValidateInputs(in, false)->Field, InputField::CruiseAirspeed);
}

// The second argument tells whether the ratio counts. It must be false for planforms without a
// taper, whose ratio of 0 lies below the minimum of 0.1 and would block a valid design.
TEST(ValidateInputs, RatioIsCheckedOnlyWhileItsEditIsEnabled)
{
    DesignInputs in = StartUpInputs();
    in.TipHubChordRatio = 0.05;
    EXPECT_FALSE(ValidateInputs(in, false));
    EXPECT_EQ(ValidateInputs(in, true)->Field, InputField::TipHubChordRatio);
    in.TipHubChordRatio = 0;  // what the model holds for the other planforms
    EXPECT_FALSE(ValidateInputs(in, false));
}

TEST(ValidateInputs, BoundsUseTheLocaleSeparator)
{
    DesignInputs in = StartUpInputs();
    in.TipHubChordRatio = 6;
    // The separator affects only bounds with a fraction: 0.1 prints as 0,1 while 5 stays as it is.
    EXPECT_EQ(ValidateInputs(in, true, ",")->Message, Message("Tip/Hub Chord Ratio", "0,1", "5"));
}

TEST(ReadDesignInputs, FillsInOrderAndStopsAtTheFirstBadText)
{
    DesignInputs in = StartUpInputs();
    // Values that differ from those in the texts, so that it shows which members the interrupted
    // read has reached.
    in.CruiseAirspeed = 111;
    in.CruisePower = 222;
    in.Airfoil = 3;
    DesignInputTexts texts;
    texts.AircraftName = "Test";
    texts.Alpha = "2";
    texts.CruiseAltitude = "";  // an empty edit is no number
    // Blanks around a number are accepted.
    texts.CruiseAirspeed = " 150 ";
    texts.Airfoil = 5;
    try {
        ReadDesignInputs(texts, in);
        FAIL() << "an empty altitude must not convert";
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    }
    // A failed read leaves the inputs half updated, new up to the bad text and old after it, so
    // they are not to be used for a design until a later read succeeds.
    EXPECT_EQ(in.AircraftName, "Test");
    EXPECT_EQ(in.Alpha, 2);
    EXPECT_EQ(in.CruiseAirspeed, 150);  // read before the altitude
    EXPECT_EQ(in.CruisePower, 222);     // read after it: untouched
    EXPECT_EQ(in.Airfoil, 3);           // lists are taken only when every text converted
}

TEST(ReadDesignInputs, RatioIgnoredUnlessTapered)
{
    DesignInputTexts texts;
    texts.TipHubChordRatio = "not a number";
    DesignInputs in;
    // A leftover ratio, which a read for a planform without taper must reset to 0. The unreadable
    // text is not even converted then; it throws only once the planform is tapered.
    in.TipHubChordRatio = 7;
    ReadDesignInputs(texts, in);
    EXPECT_EQ(in.TipHubChordRatio, 0);
    texts.Planform = PlanformType::TaperedChord;
    EXPECT_THROW(ReadDesignInputs(texts, in), ConvertError);
    texts.TipHubChordRatio = ".25";
    ReadDesignInputs(texts, in);
    EXPECT_EQ(in.TipHubChordRatio, 0.25);
    EXPECT_EQ(in.Planform, PlanformType::TaperedChord);
}

TEST(ReadDesignInputs, DefaultsAreTheStartUpInputs)
{
    DesignInputs in;
    ReadDesignInputs(DesignInputTexts{}, in);
    const DesignInputs expected = StartUpInputs();
    EXPECT_EQ(in.AllowTipLoss, expected.AllowTipLoss);
    EXPECT_EQ(in.NumberBlades, expected.NumberBlades);
    EXPECT_EQ(in.CruiseAltitude, expected.CruiseAltitude);
    EXPECT_EQ(in.CruiseAirspeed, expected.CruiseAirspeed);
    EXPECT_EQ(in.CruisePower, expected.CruisePower);
    EXPECT_EQ(in.CruiseRPM, expected.CruiseRPM);
    EXPECT_EQ(in.MaxTipSpeed, expected.MaxTipSpeed);
    EXPECT_EQ(in.Alpha, expected.Alpha);
    EXPECT_EQ(in.AircraftName, expected.AircraftName);
    // Compared with 0 and not with the text's .25, since the default planform is not tapered.
    EXPECT_EQ(in.TipHubChordRatio, 0);
    EXPECT_EQ(in.Airfoil, expected.Airfoil);
    EXPECT_EQ(in.Planform, expected.Planform);
}

// The window shows its start-up texts in the locale's notation and must read them back: in a
// comma locale the ratio ".25" was refused as "not a valid floating point value".
TEST(DefaultInputTexts, ReadBackInEveryNotation)
{
    // The separator is a string because it may take several bytes, as the middle dot does in
    // UTF-8. Its literal is split before 25 since a hex escape would otherwise swallow the digits
    // that follow.
    const std::pair<std::string, std::string> notations[] = {{".", ".25"},
                                                             {",", ",25"},
                                                             {"\xC2\xB7", "\xC2\xB7"
                                                                          "25"}};
    for (const auto& [separator, ratio] : notations) {
        SCOPED_TRACE(separator);
        DesignInputTexts texts = DefaultInputTexts(separator);
        EXPECT_EQ(texts.TipHubChordRatio, ratio);
        // Without the tapered planform the ratio text would be skipped and its notation left
        // untested.
        texts.Planform = PlanformType::TaperedChord;
        DesignInputs in;
        ASSERT_NO_THROW(ReadDesignInputs(texts, in, separator));
        EXPECT_EQ(in.TipHubChordRatio, 0.25);
        EXPECT_EQ(in.CruiseAltitude, StartUpInputs().CruiseAltitude);
    }
    // With a point as separator, the function must agree with the member defaults of
    // DesignInputTexts, which state the same start-up texts a second time.
    const DesignInputTexts point = DefaultInputTexts(".");
    const DesignInputTexts members;
    EXPECT_EQ(point.TipHubChordRatio, members.TipHubChordRatio);
    EXPECT_EQ(point.Alpha, members.Alpha);
    EXPECT_EQ(point.CruiseRPM, members.CruiseRPM);
}

}  // namespace
}  // namespace tarvex
