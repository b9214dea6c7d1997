// Sections of any thickness: the section table's families between their rows, Hoerner's
// thickness drag beyond them, and the carved blade against the design's straight one.
#include "AirfoilData.h"
#include "DesignPoint.h"
#include "DesignedProp.h"
#include "TestInputs.h"
#include "ThickSections.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace tarvex::analysis {
namespace {

constexpr int Naca4412 = 10, Naca4415 = 11, Naca4418 = 12, Naca4424 = 14, Naca2408 = 3, Naca1412 = 2;

void ExpectSame(const AirfoilCoefficients& a, const AirfoilCoefficients& b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.CL0, b.CL0, tolerance) << what;
    EXPECT_NEAR(a.CL8, b.CL8, tolerance) << what;
    EXPECT_NEAR(a.CDCL0, b.CDCL0, tolerance) << what;
    EXPECT_NEAR(a.CDMIN, b.CDMIN, tolerance) << what;
    EXPECT_NEAR(a.CD8, b.CD8, tolerance) << what;
}

TEST(ThickSections, WithinAFamilyTheTableRowsAndStraightBetweenThem)
{
    // Each row at its own thickness, from any row of its family.
    const std::array<std::array<int, 2>, 4> same = {{{Naca4415, Naca4424}, {Naca4424, Naca4412}, {Naca2408, 9}, {Naca1412, 0}}};
    for (const auto& [row, from] : same) {
        const double t = SectionThicknessRatio(AirfoilTable[static_cast<std::size_t>(row)].Name);
        const FamilySection s = SectionOfThickness(from, t);
        ExpectSame(s.Coefficients, LookUpAirfoil(row), 0, AirfoilTable[static_cast<std::size_t>(row)].Name);
        EXPECT_EQ(s.LiftFactor, 1);
        EXPECT_EQ(s.CriticalMachThickness, t);
    }
    // A third of the way from the 4415 to the 4418.
    const AirfoilCoefficients a = LookUpAirfoil(Naca4415), b = LookUpAirfoil(Naca4418);
    const AirfoilCoefficients third{a.CL0 + (b.CL0 - a.CL0) / 3, a.CL8 + (b.CL8 - a.CL8) / 3,
                                    a.CDCL0 + (b.CDCL0 - a.CDCL0) / 3, a.CDMIN + (b.CDMIN - a.CDMIN) / 3,
                                    a.CD8 + (b.CD8 - a.CD8) / 3};
    ExpectSame(SectionOfThickness(Naca4415, 0.16).Coefficients, third, 1e-12, "NACA 4416");
    // Thinner than the family's thinnest: that row (the 44xx family starts at 12 %).
    ExpectSame(SectionOfThickness(Naca4415, 0.09).Coefficients, LookUpAirfoil(Naca4412), 0, "NACA 4409");
}

TEST(ThickSections, BeyondTheTableHoernersThicknessDragAndLiftFadingToARoundShank)
{
    const AirfoilCoefficients thickest = LookUpAirfoil(Naca4424);
    // Hoerner's factor at its two ends: 1 + 2 t + 60 t^4.
    EXPECT_NEAR(HoernerThicknessFactor(0.24), 1.6790656, 1e-8);
    EXPECT_EQ(HoernerThicknessFactor(1), 63);
    const FamilySection shank = SectionOfThickness(Naca4415, 1.0);
    // The minimum drag in Hoerner's proportion to the 24 % section's, about 0.5: between a
    // circular cylinder's 0.3 and 1.2 either side of its critical Reynolds number.
    EXPECT_NEAR(shank.Coefficients.CDMIN, thickest.CDMIN * 63 / 1.6790656, 1e-9);
    EXPECT_GT(shank.Coefficients.CDMIN, 0.3);
    EXPECT_LT(shank.Coefficients.CDMIN, 1.2);
    // The polar keeps its shape: every drag value moved by as much.
    EXPECT_NEAR(shank.Coefficients.CD8 - shank.Coefficients.CDMIN, thickest.CD8 - thickest.CDMIN, 1e-12);
    EXPECT_NEAR(shank.Coefficients.CDCL0 - shank.Coefficients.CDMIN, thickest.CDCL0 - thickest.CDMIN, 1e-12);
    // No lift worth the name, and the stall limits shrunk with it.
    EXPECT_EQ(shank.LiftFactor, MinThickLiftFactor);
    EXPECT_LT(std::fabs(shank.Coefficients.CL8), 0.01);
    EXPECT_EQ(shank.CriticalMachThickness, 0.24);
    // Half-way to the shank, half the lift.
    const FamilySection half = SectionOfThickness(Naca4415, 0.62);
    EXPECT_NEAR(half.LiftFactor, 0.5, 1e-12);
    EXPECT_NEAR(half.Coefficients.CL8, 0.5 * thickest.CL8, 1e-12);
    // Continuous where the table ends.
    ExpectSame(SectionOfThickness(Naca4415, 0.24 + 1e-9).Coefficients, thickest, 1e-7, "just past 24 %");
}

TEST(ThickSections, TheCarvedBladeThrustsLessForItsPowerAtTheDesignPoint)
{
    const testing::DesignedProp straight(testing::StartUpInputs());
    ASSERT_FALSE(straight.Prop.Elements.empty());
    const ThicknessLaw carvedLaw;
    const Blade carved = BladeFromDesign(straight.Inputs, straight.Results, DefaultCLmin, DefaultCLmax,
                                         straight.Cruise.Density, straight.Cruise.Viscosity, BuildSheetHubEnd,
                                         &carvedLaw);
    ASSERT_EQ(carved.Elements.size(), straight.Prop.Elements.size());
    // Only the root's elements change; outboard of 0.75 R the section is the design's own.
    int changed = 0;
    for (std::size_t k = 0; k < carved.Elements.size(); ++k) {
        const bool own = carved.Elements[k].Polar->ThicknessRatio() == 0.15;
        EXPECT_EQ(own, carved.Elements[k].Radius > 0.75 * carved.TipRadius) << k;
        changed += own ? 0 : 1;
    }
    EXPECT_EQ(changed, 27);  // 0.22 to 0.74 R

    const PointResult a = AnalyzePoint(straight.Prop, straight.Cruise, {}, straight.CruiseSpeed,
                                       straight.Inputs.CruiseRPM, 0);
    const PointResult b =
        AnalyzePoint(carved, straight.Cruise, {}, straight.CruiseSpeed, straight.Inputs.CruiseRPM, 0);
    ASSERT_TRUE(a.Solved);
    ASSERT_TRUE(b.Solved);
    std::printf("[ carved vs straight ] thrust %.2f N vs %.2f N (%+.2f %%), power %.0f W vs %.0f W (%+.2f %%), "
                "efficiency %.4f vs %.4f\n",
                b.Thrust, a.Thrust, 100 * (b.Thrust / a.Thrust - 1), b.Power, a.Power, 100 * (b.Power / a.Power - 1),
                b.Efficiency, a.Efficiency);
    // The thicker sections lift less at the same angle (the table's thicker rows have less lift
    // at zero angle and a flatter lift line) and the root drags more: less thrust, less
    // efficiency; re-pitched to absorb the design power it keeps most of its efficiency.
    EXPECT_LT(b.Thrust, a.Thrust);
    EXPECT_LT(b.Efficiency, a.Efficiency);
    EXPECT_GT(b.Efficiency, a.Efficiency - 0.10);
    const DesignPointCheck repitched = CheckDesignPoint(carved, straight.Cruise, {}, straight.CruiseSpeed,
                                                        straight.Inputs.CruiseRPM, straight.DesignPowerWatts());
    const DesignPointCheck plain = CheckDesignPoint(straight.Prop, straight.Cruise, {}, straight.CruiseSpeed,
                                                    straight.Inputs.CruiseRPM, straight.DesignPowerWatts());
    ASSERT_TRUE(repitched.RepitchFound && plain.RepitchFound);
    std::printf("[ at the design power ] carved re-pitched %+.2f deg: thrust %.2f N, efficiency %.4f; straight "
                "%+.2f deg: thrust %.2f N, efficiency %.4f\n",
                repitched.RepitchRad * 180 / 3.141592653589793, repitched.Repitched.Thrust,
                repitched.Repitched.Efficiency, plain.RepitchRad * 180 / 3.141592653589793, plain.Repitched.Thrust,
                plain.Repitched.Efficiency);
    EXPECT_GT(repitched.RepitchRad, plain.RepitchRad);
    EXPECT_LT(repitched.Repitched.Thrust, plain.Repitched.Thrust);
}

}  // namespace
}  // namespace tarvex::analysis
