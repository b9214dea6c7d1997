#include "DesignCalculation.h"
#include "DesignInputTexts.h"
#include "DesignSummary.h"
#include "InputCaptions.h"
#include "InputValidation.h"
#include "NumberFormat.h"
#include "TestInputs.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace tarvex {
namespace {

using testing::StartUpInputs;

bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

std::string Shortest(double value)
{
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

// Each factor against its definition worked out in long double, and the ones with a
// published value against that value.
TEST(UnitTable, FactorsFollowTheirDefinitions)
{
    const long double ft = 0.3048L;
    const long double lbf = 0.45359237L * 9.80665L;
    struct Row {
        Quantity What;
        long double Expected;
    };
    const std::array<Row, 18> rows = {{
        {Quantity::Airspeed, 5280 * ft / 1000},
        {Quantity::Altitude, ft},
        {Quantity::Power, 550 * ft * lbf / 1000},
        {Quantity::Speed, ft},
        {Quantity::Length, ft},
        {Quantity::ShortLength, ft / 12 * 1000},
        {Quantity::Force, lbf},
        {Quantity::Torque, ft * lbf},
        {Quantity::ForcePerLength, lbf / ft},
        {Quantity::TorquePerLength, lbf},
        {Quantity::MechanicalPower, ft * lbf},
        {Quantity::Density, lbf / ft / (ft * ft * ft)},
        {Quantity::Viscosity, lbf / (ft * ft)},
        {Quantity::Stress, lbf / (ft / 12 * ft / 12) / 1000000},
        {Quantity::Mass, 0.45359237L},
        {Quantity::RotaryInertia, ft * lbf},
        {Quantity::MaterialDensity, 0.45359237L / (ft * ft * ft)},
        {Quantity::BendingMoment, ft / 12 * lbf},
    }};
    for (const Row& row : rows) {
        const double factor = UnitOf(row.What).SIPerUS;
        EXPECT_TRUE(Near(factor, static_cast<double>(row.Expected), 2e-16)) << UnitOf(row.What).SISymbol;
        EXPECT_EQ(ToUS(row.What, FromUS(row.What, 1, UnitSystem::SI), UnitSystem::SI), 1);
        EXPECT_EQ(FromUS(row.What, 123.25, UnitSystem::US), 123.25);
    }
    // The factors the analysis and the command-line programs share, by the same rule.
    using namespace unit_definitions;
    for (const auto& [factor, expected] : std::array<std::pair<double, long double>, 9>{{
             {MetresPerSecondPerMph, 5280 * ft / 3600},
             {NewtonMetresPerFootPound, ft * lbf},
             {KilogramsPerSlug, lbf / ft},
             {KgPerM3PerSlugPerFt3, lbf / (ft * ft * ft * ft)},
             {PaSecondsPerSlugPerFootSecond, lbf / (ft * ft)},
             {MetresPerInch, ft / 12},
             {RadiansPerDegree, 3.14159265358979323846264338L / 180},
             {PascalsPerPsi, lbf / (ft / 12 * ft / 12)},
             {KgPerM3PerPoundPerFt3, 0.45359237L / (ft * ft * ft)},
         }})
        EXPECT_TRUE(Near(factor, static_cast<double>(expected), 2e-16)) << factor;
    // Published: 1 hp = 745.69987158227022 W (NIST SP 811), 1 lbf = 4.4482216152605 N, and the
    // US Standard Atmosphere's sea-level density, 0.0023769 slug/ft^3 = 1.2250 kg/m^3.
    EXPECT_DOUBLE_EQ(FromUS(Quantity::Power, 1, UnitSystem::SI), 0.74569987158227022);
    EXPECT_DOUBLE_EQ(FromUS(Quantity::Force, 1, UnitSystem::SI), 4.4482216152605);
    EXPECT_NEAR(FromUS(Quantity::Density, 0.0023769, UnitSystem::SI), 1.2250, 5e-5);
    // The coherent factors the analysis results arrive in.
    EXPECT_TRUE(Near(CoherentSIPerUS(Quantity::Airspeed), static_cast<double>(5280 * ft / 3600), 2e-16));
    EXPECT_TRUE(Near(CoherentSIPerUS(Quantity::Power), static_cast<double>(550 * ft * lbf), 2e-16));
    EXPECT_TRUE(Near(CoherentSIPerUS(Quantity::ShortLength), static_cast<double>(ft / 12), 2e-16));
    EXPECT_EQ(CoherentSIPerUS(Quantity::Force), UnitOf(Quantity::Force).SIPerUS);
    EXPECT_NEAR(FromCoherentSI(Quantity::Airspeed, 10, UnitSystem::SI), 36, 1e-13);  // m/s to km/h
    EXPECT_NEAR(FromCoherentSI(Quantity::Power, 1500, UnitSystem::SI), 1.5, 1e-15);  // W to kW
    EXPECT_EQ(ParseUnitSystem("SI"), UnitSystem::SI);
    EXPECT_EQ(ParseUnitSystem("us"), UnitSystem::US);
    EXPECT_FALSE(ParseUnitSystem("metric"));
}

struct BoundCase {
    double DesignInputs::*Field;
    double USLow;
    double USHigh;
    const char* SILow;  // the exact SI image of the US bound, as a user would type it
    const char* SIHigh;
    const char* Label;
    const char* ShownLow;  // the bounds the SI message names
    const char* ShownHigh;
};

const std::array<BoundCase, 4> BoundCases = {{
    {&DesignInputs::MaxTipSpeed, 200, 1000, "60.96", "304.8", "Max Tip Speed (m/s)", "60.96", "304.8"},
    {&DesignInputs::CruiseAirspeed, 25, 400, "40.2336", "643.7376", "Cruise Airspeed (km/h)", "40.24", "643.7"},
    {&DesignInputs::CruiseAltitude, 0, 15000, "0", "4572", "Cruise Altitude (m)", "0", "4572"},
    {&DesignInputs::CruisePower, 10, 500, "7.4569987158227022", "372.84993579113511", "Cruise Power (kW)", "7.457",
     "372.8"},
}};

bool Accepted(double DesignInputs::*field, double value, UnitSystem units)
{
    DesignInputs in = InputsFromUS(StartUpInputs(), units);
    in.*field = value;
    return !ValidateInputs(InputsToUS(in, units), false, ".", units);
}

// Values a few units in the last place either side of each bound, and a little further out and
// in: SI refuses a value exactly when it lies outside the SI image of the US range, as the US
// check does with the US range.
TEST(UnitValidation, BothSystemsRefuseTheSameInputs)
{
    for (const BoundCase& c : BoundCases) {
        const double siLow = StrToFloat(c.SILow);
        const double siHigh = StrToFloat(c.SIHigh);
        for (const auto& [usBound, siBound] : {std::pair{c.USLow, siLow}, std::pair{c.USHigh, siHigh}}) {
            const auto probe = [&](double usValue, double siValue) {
                EXPECT_EQ(Accepted(c.Field, usValue, UnitSystem::US), c.USLow <= usValue && usValue <= c.USHigh)
                    << c.Label << " US " << Shortest(usValue);
                EXPECT_EQ(Accepted(c.Field, siValue, UnitSystem::SI), siLow <= siValue && siValue <= siHigh)
                    << c.Label << " SI " << Shortest(siValue);
            };
            probe(usBound, siBound);
            double us = usBound;
            double si = siBound;
            double usDown = usBound;
            double siDown = siBound;
            for (int k = 0; k < 4; ++k) {
                us = std::nextafter(us, 1e9);
                si = std::nextafter(si, 1e9);
                usDown = std::nextafter(usDown, -1e9);
                siDown = std::nextafter(siDown, -1e9);
                probe(us, si);
                probe(usDown, siDown);
            }
            for (double step : {1e-9, 1e-3, 0.5}) {
                probe(usBound + step, siBound + step);
                probe(usBound - step, siBound - step);
            }
        }
    }
}

// The SI message names SI bounds that are themselves accepted, and every value it refuses lies
// outside the range it names.
TEST(UnitValidation, MessageNamesRoundedSIBoundsThatAreAccepted)
{
    for (const BoundCase& c : BoundCases) {
        DesignInputs in = InputsFromUS(StartUpInputs(), UnitSystem::SI);
        in.*c.Field = StrToFloat(c.SIHigh) * 1.01 + 1;
        const auto failure = ValidateInputs(InputsToUS(in, UnitSystem::SI), false, ".", UnitSystem::SI);
        ASSERT_TRUE(failure) << c.Label;
        EXPECT_EQ(failure->Label, c.Label);
        EXPECT_EQ(FloatToStr(failure->Low), c.ShownLow);
        EXPECT_EQ(FloatToStr(failure->High), c.ShownHigh);
        EXPECT_NE(failure->Message.find(std::string("range of ") + c.ShownLow + " to " + c.ShownHigh + "."),
                  std::string::npos);
        EXPECT_TRUE(Accepted(c.Field, failure->Low, UnitSystem::SI)) << c.Label;
        EXPECT_TRUE(Accepted(c.Field, failure->High, UnitSystem::SI)) << c.Label;
        EXPECT_LE(StrToFloat(c.SILow), failure->Low);
        EXPECT_GE(StrToFloat(c.SIHigh), failure->High);
    }
    // Inputs without a unit keep their label and bounds.
    DesignInputs in = StartUpInputs();
    in.Alpha = 9;
    const auto failure = ValidateInputs(in, false, ".", UnitSystem::SI);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Label, "Alpha (degrees)");
    EXPECT_EQ(failure->Low, -2);
}

// Designs typed in SI and the same designs typed in US units: the same propeller. The SI
// results also satisfy efficiency = thrust x airspeed / power in SI units, which holds only if
// thrust, airspeed and power were converted consistently.
TEST(UnitDesign, SIAndUSGiveTheSamePropeller)
{
    struct Row {
        const char* Airspeed;  // km/h
        const char* Altitude;  // m
        const char* Power;     // kW
        const char* TipSpeed;  // m/s
        const char* Rpm;
        int Blades;
        PlanformType Planform;
    };
    const std::array<Row, 5> rows = {{
        {"320", "2300", "90", "245", "2700", 2, PlanformType::RectangularChord},
        {"150", "0", "30", "200", "3200", 2, PlanformType::EllipticalChord},
        {"500", "4000", "250", "290", "2400", 3, PlanformType::TaperedChord},
        {"40.2336", "4572", "7.4569987158227022", "60.96", "1200", 4, PlanformType::RectangularChord},
        {"643.7376", "1000", "372.84993579113511", "304.8", "5000", 6, PlanformType::RectangularChord},
    }};
    int successes = 0;
    for (const Row& row : rows) {
        DesignInputTexts si;
        si.CruiseAirspeed = row.Airspeed;
        si.CruiseAltitude = row.Altitude;
        si.CruisePower = row.Power;
        si.MaxTipSpeed = row.TipSpeed;
        si.CruiseRPM = row.Rpm;
        si.NumberBlades = std::to_string(row.Blades);
        si.Planform = row.Planform;
        si.TipHubChordRatio = "0.6";
        DesignInputs siRead;
        ReadDesignInputs(si, siRead);
        const DesignInputs siUS = InputsToUS(siRead, UnitSystem::SI);
        ASSERT_FALSE(ValidateInputs(siUS, RatioEnabled(si.Planform), ".", UnitSystem::SI)) << row.Airspeed;

        DesignInputTexts us = si;
        us.CruiseAirspeed = Shortest(StrToFloat(row.Airspeed) / 1.609344);
        us.CruiseAltitude = Shortest(StrToFloat(row.Altitude) / 0.3048);
        us.CruisePower = Shortest(StrToFloat(row.Power) / 0.74569987158227022);
        us.MaxTipSpeed = Shortest(StrToFloat(row.TipSpeed) / 0.3048);
        DesignInputs usRead;
        ReadDesignInputs(us, usRead);
        ASSERT_FALSE(ValidateInputs(usRead, RatioEnabled(us.Planform))) << row.Airspeed;

        DesignResults fromSI;
        DesignResults fromUS;
        const DesignOutcome a = ComputeDesign(siUS, fromSI);
        ASSERT_EQ(a, ComputeDesign(usRead, fromUS)) << row.Airspeed;
        if (a != DesignOutcome::Success)
            continue;
        ++successes;
        const DesignResults siShown = ResultsInUnits(fromSI, UnitSystem::SI);
        const DesignResults usShown = ResultsInUnits(fromUS, UnitSystem::SI);
        EXPECT_TRUE(Near(siShown.Diameter, usShown.Diameter, 1e-12)) << row.Airspeed;
        EXPECT_TRUE(Near(siShown.ThrustTotal, usShown.ThrustTotal, 1e-12)) << row.Airspeed;
        EXPECT_TRUE(Near(siShown.Pitch, usShown.Pitch, 1e-12)) << row.Airspeed;
        EXPECT_TRUE(Near(siShown.Efficiency, usShown.Efficiency, 1e-12)) << row.Airspeed;
        for (int s = FirstShownStation; s < StationCount; ++s) {
            EXPECT_TRUE(Near(siShown.Chord[s], usShown.Chord[s], 1e-12)) << row.Airspeed << " station " << s;
            EXPECT_TRUE(Near(siShown.StationTorque[s], usShown.StationTorque[s], 1e-12)) << s;
        }
        // The calculation takes 1.466 ft/s per mph (22/15 rounded), the airspeed in m/s as well.
        const double airspeedMetresPerSecond = StrToFloat(row.Airspeed) / 1.609344 * 1.466 * 0.3048;
        const double powerWatts = StrToFloat(row.Power) * 1000;
        EXPECT_TRUE(Near(siShown.ThrustTotal * airspeedMetresPerSecond / powerWatts, fromSI.Efficiency, 1e-12))
            << row.Airspeed;
        // The chord at 3/4 radius in mm is the inches times 25.4, the tip radius in metres the
        // diameter in mm over 2000.
        EXPECT_TRUE(Near(siShown.Chord[ReferenceStation], fromSI.Chord[ReferenceStation] * 25.4, 1e-15));
        EXPECT_TRUE(Near(siShown.TipRadius * 2000, siShown.Diameter * 1000, 1e-15));
    }
    EXPECT_GE(successes, 3);
}

// An SI picture's last digit steps by the largest power of ten not above the US step
// converted: never coarser than the US value, at most one significant digit more.
TEST(UnitDisplay, SIPicturesKeepTheResolutionOfTheUSOnes)
{
    const auto step = [](const char* picture) {
        const std::string p(picture);
        const std::string first = p.substr(0, p.find(';'));
        const auto point = first.find('.');
        return point == std::string::npos ? 1.0 : std::pow(10.0, -static_cast<double>(first.size() - point - 1));
    };
    const Quantity quantities[GraphCount] = {
        Quantity::Force, Quantity::Force,  Quantity::None, Quantity::None, Quantity::Speed, Quantity::ShortLength,
        Quantity::Force, Quantity::Torque, Quantity::None, Quantity::None, Quantity::Speed, Quantity::ShortLength};
    for (int k = 0; k < GraphCount; ++k) {
        const double usStep = FromUS(quantities[k], step(GraphSet[k].Picture), UnitSystem::SI);
        const double siStep = step(SIGraphSet[k].Picture);
        EXPECT_LE(siStep, usStep * (1 + 1e-12)) << GraphSet[k].Name;
        EXPECT_GT(siStep * 10, usStep) << GraphSet[k].Name;
        EXPECT_STREQ(SIGraphSet[k].Units,
                     quantities[k] == Quantity::None ? GraphSet[k].Units : UnitSymbol(quantities[k], UnitSystem::SI));
    }
}

TEST(UnitDisplay, SummaryAndTablesInSI)
{
    DesignResults r;
    ASSERT_EQ(ComputeDesign(StartUpInputs(), r), DesignOutcome::Success);
    const DesignSummary us = SummarizeDesign(r);
    const DesignSummary si = SummarizeDesign(r, ".", UnitSystem::SI);
    // The US texts read back and converted by hand give the SI texts to the SI step.
    EXPECT_NEAR(StrToFloat(si.Diameter), StrToFloat(us.Diameter) * 25.4, 2.54);
    EXPECT_NEAR(StrToFloat(si.Pitch), StrToFloat(us.Pitch) * 25.4, 2.54);
    EXPECT_NEAR(StrToFloat(si.Thrust), StrToFloat(us.Thrust) * 4.4482216152605, 2.3);
    EXPECT_EQ(si.Efficiency, us.Efficiency);
    EXPECT_EQ(si.Diameter, FormatFloat("0", r.Diameter * 304.8));

    const DataTable table = MakeDataTable(r, 0, ".", UnitSystem::SI);
    EXPECT_EQ(table.Units[1], "(mm)");
    EXPECT_EQ(table.Units[2], "(N)");
    EXPECT_EQ(table.Units[7], "(mm)");
    const DataTable::Row& tip = table.Rows.back();  // station 50: the tip, half the diameter
    EXPECT_EQ(tip[1], FormatFloat("0", r.Diameter * 304.8 / 2));
    EXPECT_EQ(tip[7], FormatFloat("0", r.Chord[50] * 25.4));

    const auto lines = ReportLabelledLines("x", DesignInputTexts{}, si, UnitSystem::SI);
    int metric = 0;
    for (const LabelledLine& line : lines)
        metric += line.Label.find("(mm)") != std::string::npos || line.Label.find("(km/h)") != std::string::npos;
    EXPECT_EQ(metric, 5);
    EXPECT_EQ(ResultLabels(UnitSystem::SI)[4], "Thrust (N)");
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

// Switching units converts what the user typed to its digits and two more, and converting back
// gives the typed value to its digits (the session restores the very texts typed).
TEST(UnitTexts, ConvertingTextsThereAndBack)
{
    const DesignInputTexts us;
    const DesignInputTexts si = ConvertInputTexts(us, UnitSystem::US, UnitSystem::SI);
    EXPECT_EQ(si.MaxTipSpeed, "243.84");
    EXPECT_EQ(si.CruiseAirspeed, "321.87");  // 321.8688
    EXPECT_EQ(si.CruiseAltitude, "2286");
    EXPECT_EQ(si.CruisePower, "89.484");  // 89.4839845898724
    EXPECT_EQ(si.CruiseRPM, us.CruiseRPM);
    EXPECT_EQ(si.Alpha, us.Alpha);

    const char* const typed[] = {"200", "7500", "165.5", "0.1", "1e3", "99.99", "433"};
    for (const char* t : typed) {
        DesignInputTexts texts;
        texts.CruiseAirspeed = texts.CruiseAltitude = texts.CruisePower = texts.MaxTipSpeed = t;
        const DesignInputTexts back =
            ConvertInputTexts(ConvertInputTexts(texts, UnitSystem::US, UnitSystem::SI), UnitSystem::SI, UnitSystem::US);
        const int digits = SignificantDigits(t);
        const std::string typedValue = FormatSignificant(StrToFloat(t), digits);
        for (const std::string& text : {back.CruisePower, back.CruiseAirspeed, back.CruiseAltitude, back.MaxTipSpeed})
            EXPECT_EQ(FormatSignificant(StrToFloat(text), digits), typedValue) << t << " came back as " << text;
    }
    DesignInputTexts odd;
    odd.CruisePower = "12x";
    odd.CruiseAltitude = "1,5";
    const DesignInputTexts oddSI = ConvertInputTexts(odd, UnitSystem::US, UnitSystem::SI, ",");
    EXPECT_EQ(oddSI.CruisePower, "12x");
    EXPECT_EQ(oddSI.CruiseAltitude, "0,4572");
}

// The numbers an SI hint suggests are all accepted.
TEST(UnitTexts, SIHintsSuggestAcceptedValues)
{
    for (const InputCaption& c : InputCaptions(UnitSystem::SI)) {
        std::string hint = c.Hint;
        int numbers = 0;
        for (std::size_t i = 0; i < hint.size();) {
            const std::size_t end = hint.find_first_not_of("0123456789.", i);
            if (end != i && std::isdigit(static_cast<unsigned char>(hint[i]))) {
                const double value = StrToFloat(hint.substr(i, end - i));
                if (value != 75) {  // "75% of engine sea-level kW rating"
                    DesignInputs in = InputsFromUS(StartUpInputs(), UnitSystem::SI);
                    double DesignInputs::*field =
                        c.Field == InputField::MaxTipSpeed      ? &DesignInputs::MaxTipSpeed
                        : c.Field == InputField::CruiseAirspeed ? &DesignInputs::CruiseAirspeed
                        : c.Field == InputField::CruiseAltitude ? &DesignInputs::CruiseAltitude
                                                                : &DesignInputs::CruisePower;
                    in.*field = value;
                    EXPECT_FALSE(ValidateInputs(InputsToUS(in, UnitSystem::SI), false, ".", UnitSystem::SI))
                        << c.Hint << ": " << value;
                    ++numbers;
                }
                i = end == std::string::npos ? hint.size() : end;
            } else {
                ++i;
            }
        }
        EXPECT_GE(numbers, 2) << c.Hint;
    }
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

TEST(FileStemOf, DesignNamesBecomePlainFileNames)
{
    struct Case {
        const char* Name;
        const char* Stem;
    };
    constexpr std::array cases = {
        Case{"sample data for a cruise prop", "sample-data-for-a-cruise-prop"},
        Case{"  RV-7 / O-360  ", "RV-7-O-360"},
        Case{"../../etc/passwd", "etc-passwd"},
        Case{"", "design"},
        Case{"\xc3\xa9t\xc3\xa9", "t"},
        Case{"a:b*c?d", "a-b-c-d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileStemOf(c.Name), c.Stem) << c.Name;
    EXPECT_EQ(FileStemOf(std::string(200, 'x')).size(), 60u);
}

}  // namespace
}  // namespace tarvex
