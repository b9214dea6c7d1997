#include "SearchSpace.h"

#include "AirfoilData.h"
#include "GridText.h"
#include "InputValidation.h"
#include "NumberFormat.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tarvex::explore {
namespace {

TEST(SearchSpace, GridValuesEndOnTheLastValueTheStepReaches)
{
    struct Row {
        double First, Last, Step;
        std::size_t Count;
        double Back;
    };
    const std::array<Row, 6> rows = {{
        {-2, 8, 0.25, 41, 8},
        {200, 1000, 12.5, 65, 1000},
        {0.1, 5, 0.1, 50, 5},      // 0.1 + 49 * 0.1 rounds above 5; the bound is kept
        {0.1, 0.75, 0.3, 3, 0.7},  // a step that misses the end stops below it
        {3, 3, 0.5, 1, 3},
        {2, 6, 0, 1, 2},  // no step: the first value alone
    }};
    for (const Row& row : rows) {
        const std::vector<double> v = GridValues(row.First, row.Last, row.Step);
        ASSERT_EQ(v.size(), row.Count) << row.First << ":" << row.Last << ":" << row.Step;
        EXPECT_EQ(v.front(), row.First);
        EXPECT_NEAR(v.back(), row.Back, 1e-15);
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i], row.First + static_cast<double>(i) * row.Step, 1e-12);
            // A value shown as text reads back to itself.
            EXPECT_EQ(StrToFloat(FloatToStr(v[i])), v[i]);
        }
    }
    EXPECT_TRUE(GridValues(5, 1, 1).empty());
    EXPECT_TRUE(GridValues(0, NAN, 1).empty());
}

// The one grid syntax of the windows and the command lines (tarvex-explore's grids,
// tarvex-analyze's points), and "none" for a bound: no maximum is infinite, no minimum 0.
TEST(SearchSpace, GridAndBoundTexts)
{
    EXPECT_EQ(ParseGridText("0,60,120"), (std::vector<double>{0, 60, 120}));
    EXPECT_EQ(ParseGridText("0:10:5,12"), (std::vector<double>{0, 5, 10, 12}));
    for (const char* bad : {"", "1,,2", "10:0:5", "0:10:0", "0:10", "a"})
        EXPECT_THROW(ParseGridText(bad), ConvertError) << bad;
    EXPECT_EQ(ParseBoundText("none", HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(ParseBoundText("None", 0), 0);
    EXPECT_EQ(ParseBoundText("12.5", HUGE_VAL), 12.5);
    EXPECT_THROW(ParseBoundText("nothing", 0), ConvertError);
}

TEST(SearchSpace, DefaultSpaceHoldsAboutAMillionDesigns)
{
    const DesignGrid grid(testing::StartUpInputs(), DefaultSearchSpace());
    EXPECT_EQ(grid.Count(), 15U * 5 * (2 + 3) * 41 * 65);
}

/// Every combination once, tip speed fastest, and the fixed inputs untouched.
TEST(SearchSpace, GridNumbersEveryCombinationInOrder)
{
    SearchSpace space;
    space.Airfoils = {14, 3};
    space.Blades = {6, 2};
    space.Planforms = {PlanformType::EllipticalChord, PlanformType::TaperedChord, PlanformType::RectangularChord};
    space.TaperRatios = {0.2, 4};
    space.Alphas = {1, -2};
    space.TipSpeeds = {900, 300, 600};
    DesignInputs fixed = testing::StartUpInputs();
    fixed.CruiseAirspeed = 123;
    fixed.AllowTipLoss = false;
    const DesignGrid grid(fixed, space);
    std::uint64_t index = 0;
    for (int airfoil : space.Airfoils)
        for (int blades : space.Blades)
            for (const auto& [planform, ratio] :
                 std::vector<std::pair<PlanformType, double>>{{PlanformType::EllipticalChord, 0},
                                                              {PlanformType::TaperedChord, 0.2},
                                                              {PlanformType::TaperedChord, 4},
                                                              {PlanformType::RectangularChord, 0}})
                for (double alpha : space.Alphas)
                    for (double tip : space.TipSpeeds) {
                        const DesignInputs in = grid.Inputs(index++);
                        EXPECT_EQ(in.Airfoil, airfoil);
                        EXPECT_EQ(in.NumberBlades, blades);
                        EXPECT_EQ(in.Planform, planform);
                        EXPECT_EQ(in.TipHubChordRatio, ratio);
                        EXPECT_EQ(in.Alpha, alpha);
                        EXPECT_EQ(in.MaxTipSpeed, tip);
                        EXPECT_EQ(in.CruiseAirspeed, 123);
                        EXPECT_FALSE(in.AllowTipLoss);
                        EXPECT_EQ(in.CruiseRPM, fixed.CruiseRPM);
                    }
    EXPECT_EQ(index, grid.Count());
}

TEST(SearchSpace, ValidationRefusesWhatNoDesignCouldTake)
{
    const SearchRequest good{testing::StartUpInputs(), DefaultSearchSpace(), {}};
    EXPECT_EQ(ValidateSearch(good), std::nullopt);

    struct Case {
        const char* Name;
        void (*Change)(SearchRequest&);
        const char* MessagePart;
    };
    const std::array<Case, 12> cases = {{
        {"rpm", [](SearchRequest& r) { r.Fixed.CruiseRPM = 1199; }, "invalid value for Cruise RPM"},
        {"airspeed", [](SearchRequest& r) { r.Fixed.CruiseAirspeed = 401; }, "Cruise Airspeed (MPH)"},
        {"no airfoil", [](SearchRequest& r) { r.Space.Airfoils.clear(); }, "at least one value of the airfoil"},
        {"airfoil 15", [](SearchRequest& r) { r.Space.Airfoils = {15}; }, "15 is not a valid value of the airfoil"},
        {"one blade",
         [](SearchRequest& r) {
             r.Space.Blades = {1, 2};
         },
         "number of blades"},
        {"no planform", [](SearchRequest& r) { r.Space.Planforms.clear(); }, "at least one planform"},
        {"ratio", [](SearchRequest& r) { r.Space.TaperRatios = {0.05}; }, "Tip/Hub Chord Ratio"},
        {"alpha", [](SearchRequest& r) { r.Space.Alphas = {8.25}; }, "range of -2 to 8"},
        {"tip speed", [](SearchRequest& r) { r.Space.TipSpeeds = {199}; }, "Max Tip Speed"},
        {"diameter", [](SearchRequest& r) { r.Constraints.MaxDiameterInches = NAN; }, "maximum diameter"},
        {"hub chord", [](SearchRequest& r) { r.Constraints.MinHubChordInches = -1; }, "minimum hub chord"},
        {"too many",
         [](SearchRequest& r) {
             r.Space.TipSpeeds = GridValues(200, 1000, 0.01);
             r.Space.Alphas = GridValues(-2, 8, 0.001);
         },
         "more than"},
    }};
    for (const Case& c : cases) {
        SearchRequest request = good;
        c.Change(request);
        const auto message = ValidateSearch(request);
        ASSERT_TRUE(message.has_value()) << c.Name;
        EXPECT_NE(message->find(c.MessagePart), std::string::npos) << c.Name << ": " << *message;
    }

    // The ratio is an input of the tapered planform only.
    SearchRequest untapered = good;
    untapered.Space.Planforms = {PlanformType::RectangularChord};
    untapered.Space.TaperRatios = {0.05};
    EXPECT_EQ(ValidateSearch(untapered), std::nullopt);
    // A fixed input gets the message of a single design.
    SearchRequest slow = good;
    slow.Fixed.CruiseRPM = 1199;
    DesignInputs single = testing::StartUpInputs();
    single.CruiseRPM = 1199;
    EXPECT_EQ(ValidateSearch(slow), ValidateInputs(single, false)->Message);
}

}  // namespace
}  // namespace tarvex::explore
