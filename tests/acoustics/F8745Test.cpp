// The F8745-D4 propeller in the wind tunnel (Weir and Powers): its blade analysed by Tarvex's
// blade-element/vortex solution at the measured speeds, and the first three blade-passage
// harmonics of its tonal noise against the levels measured 4 m from the hub. The geometry and the
// measurements are data files in validation/F8745-D4, whose README names their source.
#include "ToneNoise.h"

#include "AirfoilData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tarvex::acoustics {
namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Degree = Pi / 180;

/// The rows of numbers of a CSV file: lines that are neither comments nor the header.
std::vector<std::vector<double>> Rows(const std::string& name)
{
    std::ifstream in(std::string(F8745_DIR) + "/" + name);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || !(std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '.'))
            continue;
        std::vector<double> row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(std::stod(cell));
        rows.push_back(row);
    }
    return rows;
}

/// The blade angle the tests were run at, degrees at 3/4 of the radius.
constexpr double BladeAngle75 = 21;
constexpr double TipRadius = 2.03 / 2;
/// The air the measurements are reduced to: sea level.
const analysis::Air Tunnel{1.225, 1.81e-5, 343.376};

struct F8745 {
    analysis::Blade Blade;
    NoiseBlade Noise;
    F8745()
    {
        const std::vector<std::vector<double>> g = Rows("geometry.csv");
        std::vector<double> r, t, c, beta;
        for (const std::vector<double>& row : g) {
            r.push_back(row.at(0));
            t.push_back(row.at(1));
            c.push_back(row.at(2));
            beta.push_back(row.at(3));
        }
        const analysis::CubicSpline betaAt(r, beta), thicknessAt(r, t);
        const double setting = BladeAngle75 - betaAt(0.75);
        // Clark Y sections: Tarvex's NACA 4415/Clark Y line and polar, held at its own drag.
        const auto polar = std::make_shared<analysis::TarvexSectionPolar>(
            LookUpAirfoil(DefaultAirfoil), analysis::DefaultCLmin, analysis::DefaultCLmax, 1e6);
        std::vector<analysis::BladeStation> stations;
        for (std::size_t i = 0; i < r.size(); ++i)
            stations.push_back({r[i] * TipRadius, c[i] * TipRadius, (beta[i] + setting) * Degree, polar});
        Blade = analysis::ResampleBlade("F8745-D4", 2, TipRadius, stations, 50);
        Noise = NoiseBladeOf(Blade, 0);
        for (NoiseSection& s : Noise.Sections)
            s.ThicknessRatio = thicknessAt(s.Radius / TipRadius);
    }
};

TEST(F8745, FirstThreeHarmonicsAsMeasured)
{
    const F8745 prop;
    analysis::ModelOptions options;
    options.ReynoldsCorrection = false;
    const std::vector<std::vector<double>> measured = Rows("harmonics.csv");
    ASSERT_EQ(measured.size(), 6u);
    std::printf("case  rpm   angle  harmonic  measured  Tarvex  difference   (dB)\n");
    double worst60 = 0, worst90 = 0;
    for (const std::vector<double>& row : measured) {
        const int caseNumber = static_cast<int>(row.at(0));
        const double rpm = row.at(1), airspeed = row.at(2), angle = row.at(3);
        const analysis::PointResult point = analysis::AnalyzePoint(prop.Blade, Tunnel, options, airspeed, rpm);
        ASSERT_TRUE(point.Solved);
        // A wind-tunnel microphone stays where it is beside the propeller: no Doppler shift.
        const ToneResult tones = ToneNoise(prop.Noise, point, Tunnel, {4.0, angle * Degree, false}, 3);
        ASSERT_EQ(tones.Outcome, ToneOutcome::Success);
        for (int m = 0; m < 3; ++m) {
            const double level = tones.Harmonics[m].Level, data = row.at(4 + m);
            std::printf("%4d  %4.0f  %5.0f  %8d  %8.1f  %6.1f  %+10.1f\n", caseNumber, rpm, angle, m + 1, data, level,
                        level - data);
            double& worst = angle < 75 ? worst60 : worst90;
            worst = std::max(worst, std::fabs(level - data));
        }
        std::printf("      thrust %.0f N, power %.0f kW, CP %.3f, J %.3f, helical tip Mach %.3f\n", point.Thrust,
                    point.Power / 1000, point.CP, point.AdvanceRatio, tones.HelicalTipMach);
    }
    std::printf("largest difference %.1f dB at 60 degrees, %.1f dB at 90 degrees\n", worst60, worst90);
    // 14 of the 18 levels are within 3 dB, all of them low. Beside the disk all but the third
    // harmonic of the third run (3.9 dB) are; ahead of it, where thrust and torque noise partly
    // cancel, the first harmonic of the faster runs comes out 5 to 6 dB low. The microphones
    // stand two diameters from the hub, where the far-field solution's straight rays from the
    // hub are only a first approximation to the paths from the blade. The analysis' post-stall
    // and drag-rise models (not fitted to these data) moved the worst one ahead of the disk from
    // 6.0 to 7.0 dB.
    EXPECT_LT(worst90, 4.0);
    EXPECT_LT(worst60, 7.5);
}

}  // namespace
}  // namespace tarvex::acoustics
