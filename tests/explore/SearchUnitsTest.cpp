// What a user types in SI reaches the search in US units and selects what the same bound in
// US units selects, at the bound itself.
#include "SearchUnits.h"

#include "DesignSearch.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tarvex::explore {
namespace {

/// For every feasible design of a small grid, the constraint set exactly at its diameter (and
/// at its hub chord) in millimetres selects the very designs that the bound in inches selects,
/// the design itself included; the next double inside turns it away. The millimetres are the
/// design's own, converted as the table shows them.
TEST(SearchUnits, BoundsInMillimetresSelectWhatTheSameBoundsInInchesSelect)
{
    SearchRequest request;
    request.Fixed = testing::StartUpInputs();
    request.Space = {{5, 11}, {2, 3},    {PlanformType::RectangularChord, PlanformType::EllipticalChord},
                     {},      {0, 2, 4}, GridValues(500, 900, 25)};
    request.Constraints.MaxTipMach = HUGE_VAL;
    SearchOptions options;
    options.KeepAllPoints = true;
    const SearchResult all = SearchDesigns(request, options);
    ASSERT_GT(all.Feasible, 100U);

    const auto selected = [&](double maxDiameterInches, double minHubChordInches) {
        std::vector<std::uint64_t> kept;
        for (const DesignPoint& p : all.AllPoints) {
            if (p.Outcome == DesignOutcome::Success && p.Diameter * 12 <= maxDiameterInches &&
                p.HubChord * 12 >= minHubChordInches)
                kept.push_back(p.Index);
        }
        return kept;
    };
    int checked = 0;
    for (const DesignPoint& p : all.AllPoints) {
        if (!p.Feasible())
            continue;
        const double inches = p.Diameter * 12;
        const double mm = FromUS(Quantity::ShortLength, inches, UnitSystem::SI);
        const double bound = UpperBoundToUS(Quantity::ShortLength, mm, UnitSystem::SI);
        EXPECT_EQ(selected(bound, 0), selected(inches, 0)) << p.Index;
        EXPECT_GE(bound, inches);
        EXPECT_LT(UpperBoundToUS(Quantity::ShortLength, std::nextafter(mm, 0.0), UnitSystem::SI), inches);

        const double hub = p.HubChord * 12;
        const double hubMm = FromUS(Quantity::ShortLength, hub, UnitSystem::SI);
        const double low = LowerBoundToUS(Quantity::ShortLength, hubMm, UnitSystem::SI);
        EXPECT_EQ(selected(HUGE_VAL, low), selected(HUGE_VAL, hub)) << p.Index;
        EXPECT_GT(LowerBoundToUS(Quantity::ShortLength, std::nextafter(hubMm, 1e9), UnitSystem::SI), hub);
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(all.Feasible));

    // Through the search itself, at the widest design's diameter typed in millimetres.
    const DesignPoint& widest = all.Front.back();
    const double mm = FromUS(Quantity::ShortLength, widest.Diameter * 12, UnitSystem::SI);
    request.Constraints.MaxDiameterInches = UpperBoundToUS(Quantity::ShortLength, mm, UnitSystem::SI);
    EXPECT_EQ(SearchDesigns(request).Front.back().Index, widest.Index);
    request.Constraints.MaxDiameterInches =
        UpperBoundToUS(Quantity::ShortLength, std::nextafter(mm, 0.0), UnitSystem::SI);
    EXPECT_NE(SearchDesigns(request).Front.back().Index, widest.Index);
}

TEST(SearchUnits, BoundsConvertOnlyInSI)
{
    for (double v : {0.0, 1.0, 66.9, HUGE_VAL}) {
        EXPECT_EQ(UpperBoundToUS(Quantity::ShortLength, v, UnitSystem::US), v);
        EXPECT_EQ(LowerBoundToUS(Quantity::ShortLength, v, UnitSystem::US), v);
    }
    EXPECT_EQ(UpperBoundToUS(Quantity::ShortLength, HUGE_VAL, UnitSystem::SI), HUGE_VAL);
    EXPECT_EQ(UpperBoundToUS(Quantity::ShortLength, 0, UnitSystem::SI), 0);
    EXPECT_EQ(UpperBoundToUS(Quantity::ShortLength, 1778, UnitSystem::SI), 70);  // 70 inches, exactly
    EXPECT_EQ(ValuesToUS(Quantity::Speed, {60.96, 304.8}, UnitSystem::SI), (std::vector<double>{200, 1000}));
}

TEST(SearchUnits, GridTextsConvertNumberByNumber)
{
    struct Case {
        const char* Text;
        Quantity What;
        UnitSystem From;
        UnitSystem To;
        const char* Expected;
    };
    const std::array<Case, 6> cases = {{
        {"200:1000:12.5", Quantity::Speed, UnitSystem::US, UnitSystem::SI, "60.96:304.8:3.81"},
        {"60.96:304.8:3.81", Quantity::Speed, UnitSystem::SI, UnitSystem::US, "200:1000:12.5"},
        {"500,600:700:50", Quantity::Speed, UnitSystem::US, UnitSystem::SI, "152.4,182.88:213.36:15.24"},
        {"70", Quantity::ShortLength, UnitSystem::US, UnitSystem::SI, "1778"},
        {"none", Quantity::ShortLength, UnitSystem::US, UnitSystem::SI, "none"},
        {"7x", Quantity::ShortLength, UnitSystem::US, UnitSystem::SI, "7x"},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(ConvertGridText(c.Text, c.What, c.From, c.To), c.Expected) << c.Text;
}

}  // namespace
}  // namespace tarvex::explore
