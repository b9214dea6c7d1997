// The analysis against QPROP 1.22's published results for its "Graupner CAM 6x3" example:
// 14020 RPM, rho 1.225 kg/m^3, mu 1.81e-5 kg/(m s), a 340 m/s.
#include "BladeAnalysis.h"
#include "Cam6x3.h"
#include "PropFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tarvex::analysis {
namespace {

constexpr double Pi = 3.141592653589793;

struct Published {
    double Airspeed, Thrust, Torque;  // m/s, N, N m
};
constexpr std::array<Published, 2> QpropRuns = {{{5.0, 2.644, 0.02880}, {0.01, 3.273, 0.03001}}};

const Air QpropAir{1.225, 1.81e-5, 340};

TEST(QpropReference, ThrustAndTorqueOfTheCam6x3)
{
    // QPROP's own file gives no R, so R is the tip station's 3.00 in.
    const Blade blade = QpropBlade(ReadQpropPropeller(testing::Cam6x3File()));
    for (const Published& run : QpropRuns) {
        const PointResult p = AnalyzePoint(blade, QpropAir, QpropModelOptions(), run.Airspeed, 14020);
        ASSERT_TRUE(p.Solved);
        EXPECT_NEAR(p.Thrust / run.Thrust, 1, 0.015) << run.Airspeed << " m/s: " << p.Thrust << " N";
        EXPECT_NEAR(p.Torque / run.Torque, 1, 0.015) << run.Airspeed << " m/s: " << p.Torque << " N m";
        // Same formulation, same elements: far closer than the tolerance.
        EXPECT_NEAR(p.Thrust / run.Thrust, 1, 0.002);
        EXPECT_NEAR(p.Torque / run.Torque, 1, 0.002);
    }
}

TEST(QpropReference, WithTheRadiusOfTheIssueStillWithinTolerance)
{
    // R = 3.05 in weakens the tip loss: about 1 % more thrust than QPROP's run.
    const Blade blade = QpropBlade(ReadQpropPropeller(testing::Cam6x3File(" 2  3.05  ! Nblades  R")));
    for (const Published& run : QpropRuns) {
        const PointResult p = AnalyzePoint(blade, QpropAir, QpropModelOptions(), run.Airspeed, 14020);
        ASSERT_TRUE(p.Solved);
        EXPECT_NEAR(p.Thrust / run.Thrust, 1, 0.015);
        EXPECT_NEAR(p.Torque / run.Torque, 1, 0.015);
        EXPECT_GT(p.Thrust, run.Thrust);
    }
}

TEST(QpropReference, ElementsAndSplineAsQpropListsThem)
{
    // QPROP's user guide lists its interpolated geometry (radius m, chord m, beta deg) for this
    // propeller; the first elements, where the spline's end condition shows most:
    struct Row {
        double Radius, Chord, Beta;
    };
    constexpr std::array<Row, 5> listed = {{{0.0202, 0.0170, 26.380},
                                            {0.0225, 0.0173, 24.311},
                                            {0.0248, 0.0175, 22.471},
                                            {0.0271, 0.0175, 20.856},
                                            {0.0293, 0.0173, 19.442}}};
    const Blade blade = QpropBlade(ReadQpropPropeller(testing::Cam6x3File()));
    ASSERT_EQ(blade.Elements.size(), 25u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_NEAR(blade.Elements[i].Radius, listed[i].Radius, 5e-5);
        EXPECT_NEAR(blade.Elements[i].Chord, listed[i].Chord, 5e-5);
        EXPECT_NEAR(blade.Elements[i].BetaRad * 180 / Pi, listed[i].Beta, 5e-4);
    }
    // Straight lines between the stations would miss the second of them by far more.
    const double linearBeta = 27.5 + (22.0 - 27.5) * (0.0225 / 0.0254 - 0.75) / 0.25;
    EXPECT_GT(std::fabs(linearBeta - listed[1].Beta), 0.05);
}

}  // namespace
}  // namespace tarvex::analysis
