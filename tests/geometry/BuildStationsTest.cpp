#include "BuildStations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace tarvex::geometry {
namespace {

constexpr double Hub = 7.47;  // inches, as the start-up design's 22 % station
constexpr double Tip = 33.95;

struct SpacingCase {
    const char* Text;
    double HubEnd;
    std::vector<double> Radii;  // inches
};

TEST(BuildStations, SpacingsAndLists)
{
    const double mm = 1 / MillimetresPerInch;
    const std::array<SpacingCase, 5> cases = {{
        {"10%", Hub, {Hub, 0.3 * Tip, 0.4 * Tip, 0.5 * Tip, 0.6 * Tip, 0.7 * Tip, 0.8 * Tip, 0.9 * Tip, Tip}},
        {"5in", Hub, {Hub, 10, 15, 20, 25, 30, Tip}},
        // 200 mm lies within a tenth of a step of the hub end (189.7 mm) and is left out.
        {"250mm", Hub, {Hub, 250 * mm, 500 * mm, 750 * mm, Tip}},
        {"8in,30%, 250mm,100%", Hub, {8.0, 250 * mm, 0.3 * Tip, Tip}},
        // A list entry at the hub end itself, and a repeated one, give one station each.
        {"22%,100%,22%", 0.22 * Tip, {0.22 * Tip, Tip}},
    }};
    for (const SpacingCase& c : cases) {
        StationSpacing spacing;
        ASSERT_EQ(ParseStationSpacing(c.Text, spacing), "") << c.Text;
        std::vector<double> radii;
        ASSERT_EQ(BuildStationRadii(spacing, c.HubEnd, Tip, radii), "") << c.Text;
        std::vector<double> expected = c.Radii;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(radii.size(), expected.size()) << c.Text;
        for (std::size_t i = 0; i < radii.size(); ++i)
            EXPECT_NEAR(radii[i], expected[i], 1e-12) << c.Text << " station " << i + 1;
    }
}

TEST(BuildStations, RefusedTextsSayWhy)
{
    std::string longList = "30%";
    for (int k = 0; k < MaxBuildStations; ++k)
        longList += ",50%";
    const std::array<std::pair<const char*, const char*>, 9> cases = {{
        {"3", "is not a station spacing"},
        {"", "is not a station spacing"},
        {"0%", "must be more than zero"},
        {"-2in", "must be more than zero"},
        {"2 ft", "is not a station spacing"},
        {"nan%", "is not a station spacing"},
        {"30%,abc", "'abc' in the station list"},
        {"30%,,40%", "'' in the station list"},
        {longList.c_str(), "The station list has more than 500 stations"},
    }};
    for (const auto& [text, why] : cases) {
        StationSpacing spacing;
        EXPECT_NE(ParseStationSpacing(text, spacing).find(why), std::string::npos) << text;
    }
    StationSpacing spacing;
    std::vector<double> radii;
    ASSERT_EQ(ParseStationSpacing("5in,20in", spacing), "");
    EXPECT_EQ(BuildStationRadii(spacing, Hub, Tip, radii),
              "The station '5in' lies off the blade, which runs from 7.47 to 33.95 inches");
    ASSERT_EQ(ParseStationSpacing("101%,50%", spacing), "");
    EXPECT_NE(BuildStationRadii(spacing, Hub, Tip, radii), "");
    ASSERT_EQ(ParseStationSpacing("0.01mm", spacing), "");
    EXPECT_NE(BuildStationRadii(spacing, Hub, Tip, radii).find("more than 500 stations"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::geometry
