/*
 * Tests how a finished design is turned into text: SummarizeDesign formats the headline figures,
 * ReportLabelledLines combines them with the input texts into a printable report, and
 * MakeDataTable lays out station values in columns named after GraphSet. Two tests run
 * ComputeDesign first, because these functions expect the inches and degrees of a successful
 * design; the others use hand-made values to isolate the formatting.
 */
#include "DesignCalculation.h"
#include "DesignSummary.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

TEST(DesignSummary, StartUpDesignAsTheWindowShowsIt)
{
    DesignResults r;
    ASSERT_EQ(ComputeDesign(testing::StartUpInputs(), r), DesignOutcome::Success);
    const DesignSummary s = SummarizeDesign(r);
    EXPECT_EQ(s.Pitch, "81.1");
    EXPECT_EQ(s.Diameter, "67.9");
    EXPECT_EQ(s.HubChord, "5.2");
    EXPECT_EQ(s.Radius34Chord, "5.2");
    EXPECT_EQ(s.Thrust, "200");
    EXPECT_EQ(s.Efficiency, "89");  // 89.0 under "###.#" drops its point
    EXPECT_EQ(SummarizeDesign(r, ",").Pitch, "81,1");
}

// Diameter and HubChord come in feet and are multiplied by 12, Efficiency is a fraction multiplied
// by 100, and the station chord is already in inches. Thus 7.02 inches shows as 7, because a zero
// decimal is dropped with its point, and 0.8905 shows as 89.1.
TEST(DesignSummary, PicturesDropLeadingZeroAndRoundHalvesAway)
{
    DesignResults r;
    r.Pitch = 0.25;
    r.Diameter = 7.02 / 12;
    r.HubChord = 0;
    // The double nearest to 12.35 lies slightly below it, so rounding the stored binary value
    // would give 12.3. The expected 12.4 needs rounding on the decimal value.
    r.Chord[ReferenceStation] = 12.35;
    r.ThrustTotal = 199.5;
    r.Efficiency = 0.8905;
    const DesignSummary s = SummarizeDesign(r);
    EXPECT_EQ(s.Pitch, ".3");
    EXPECT_EQ(s.Diameter, "7");
    EXPECT_EQ(s.Radius34Chord, "12.4");
    EXPECT_EQ(s.Thrust, "200");
    EXPECT_EQ(s.Efficiency, "89.1");
}

TEST(ReportLabelledLines, RatioLineOnlyForTheTaperedPlanform)
{
    DesignInputTexts texts;
    const DesignSummary summary{"81.1", "67.9", "5.2", "5.2", "200", "89"};
    const auto rectangular = ReportLabelledLines("Cub", texts, summary);
    texts.Planform = PlanformType::TaperedChord;
    const auto tapered = ReportLabelledLines("Cub", texts, summary);
    // The size is asserted first so that index 6 below is known to exist.
    ASSERT_EQ(tapered.size(), rectangular.size() + 1);
    EXPECT_EQ(tapered[6].Label, "Tip/Hub Chord Ratio: ");
    EXPECT_EQ(tapered[6].Value, ".25");
    EXPECT_EQ(rectangular[6].Label, "Alpha (degrees): ");

    // Order and spacing are part of the report: the empty pairs are blank lines between the
    // blocks, and the labels keep their trailing space because the value follows directly.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Aircraft or Propeller Type or Name: ", "Cub"},
        {"", ""},
        {"", ""},
        {"Number of blades: ", "2"},
        {"Airfoil: ", "NACA 4415/Clark Y"},
        {"Planform: ", "Rectangular Chord"},
        {"Alpha (degrees): ", "0"},
        {"Max Tip Speed (feet per second): ", "800"},
        {"Allow Tip Loss: ", "yes"},
        {"", ""},
        {"Cruise Airspeed Speed (MPH): ", "200"},
        {"Cruise Altitude (feet): ", "7500"},
        {"Cruise Power (HP): ", "120"},
        {"Cruise RPM: ", "2700"},
        {"", ""},
        {"Pitch (inches): ", "81.1"},
        {"Diameter (inches): ", "67.9"},
        {"HubChord (inches): ", "5.2"},
        {"Radius34Chord (inches): ", "5.2"},
        {"Thrust (pounds): ", "200"},
        {"Efficiency (percent): ", "89"},
        {"", ""},
    };
    ASSERT_EQ(rectangular.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rectangular[i].Label, expected[i].first) << i;
        EXPECT_EQ(rectangular[i].Value, expected[i].second) << i;
    }
}

TEST(GraphSet, TwelveSeriesInWindowOrder)
{
    const char* names[] = {"Lift", "Thrust", "Theta", "Phi",  "Vr",  "Chord",
                           "Drag", "Torque", "Beta",  "Phi0", "Vr0", "Pitch"};
    for (int k = 0; k < GraphCount; ++k)
        EXPECT_STREQ(GraphSet[k].Name, names[k]);
    // Values is a pointer to a member of DesignResults, so one list serves any design.
    EXPECT_EQ(GraphSet[0].Values, &DesignResults::StationLift);
    EXPECT_EQ(GraphSet[11].Values, &DesignResults::StationPitch);
}

TEST(DataTable, StartUpDesignColumns)
{
    DesignResults r;
    ASSERT_EQ(ComputeDesign(testing::StartUpInputs(), r), DesignOutcome::Success);
    const DataTable first = MakeDataTable(r, 0);
    EXPECT_EQ(first.Names,
              (DataTable::Row{"Prop Radius", "Prop Radius", "Lift", "Thrust", "Theta", "Phi", "Vr", "Chord"}));
    EXPECT_EQ(first.Units, (DataTable::Row{"(percent)", "(inches)", "(pounds)", "(pounds)", "(degrees)", "(degrees)",
                                           "(feet per sec.)", "(inches)"}));
    // Rows run from 22 to 100 percent of the radius in steps of 2, one per station: (100 - 22) / 2
    // + 1 = 40.
    ASSERT_EQ(first.Rows.size(), 40u);
    EXPECT_EQ(first.Rows.front()[0], "22");
    EXPECT_EQ(first.Rows.back()[0], "100");
    // Station radius in inches: 22 percent of the 33.95 inch tip radius.
    EXPECT_EQ(first.Rows.front()[1], "7.5");
    // Unlike the summary, the table keeps a zero decimal, so 33.95 shows as 34.0.
    EXPECT_EQ(first.Rows.back()[1], "34.0");
    EXPECT_EQ(first.Rows.back()[7], "5.2");  // the rectangular chord at the tip
    // The second argument is the first GraphSet series to show. Six series follow the two radius
    // columns, so 6 puts Drag in column 2 and Pitch in column 7.
    const DataTable second = MakeDataTable(r, 6);
    EXPECT_EQ(second.Names[2], "Drag");
    EXPECT_EQ(second.Units[3], "(foot-pounds)");
    EXPECT_EQ(second.Names[7], "Pitch");
}

}  // namespace
}  // namespace tarvex
