#include "TestDesigns.h"

#include "DesignCalculation.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvex::testing {

PlanformDesign DesignWith(PlanformType planform, int blades, int airfoil)
{
    PlanformDesign d;
    d.Inputs = StartUpInputs();
    d.Inputs.Planform = planform;
    d.Inputs.NumberBlades = blades;
    d.Inputs.Airfoil = airfoil;
    if (planform == PlanformType::TaperedChord)
        d.Inputs.TipHubChordRatio = 0.5;
    EXPECT_EQ(ComputeDesign(d.Inputs, d.Results), DesignOutcome::Success);
    return d;
}

geometry::BuildSheet SheetOf(const PlanformDesign& design, const std::string& stations)
{
    geometry::BuildSheetOptions options;
    EXPECT_EQ(geometry::ParseStationSpacing(stations, options.Stations), "");
    geometry::BuildSheet sheet;
    EXPECT_EQ(geometry::MakeBuildSheet(design.Inputs, design.Results, options, sheet), "");
    return sheet;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-geometry-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        ADD_FAILURE() << "no temporary directory";
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

double PublishedSectionArea(double m, double p, double t)
{
    const auto integrand = [&](double s) {
        const double x = s * s;
        const double yt =
            t / 0.2 * (0.2969 * s - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
        const double slope = m == 0 ? 0 : x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
        return 2 * yt * std::sqrt(1 + slope * slope) * 2 * s;  // dx = 2 s ds
    };
    // The slope has a kink at x = p: integrate on both sides of it separately.
    const auto simpson = [&](double a, double b) {
        constexpr int n = 2000;
        const double h = (b - a) / n;
        double sum = integrand(a) + integrand(b);
        for (int i = 1; i < n; ++i)
            sum += integrand(a + i * h) * (i % 2 ? 4 : 2);
        return sum * h / 3;
    };
    const double sp = std::sqrt(p > 0 ? p : 0.5);
    return simpson(0, sp) + simpson(sp, 1);
}

}  // namespace tarvex::testing
