#include "BladeStructure.h"

#include "AtomicFile.h"
#include "BladeMesh.h"
#include "Strength.h"
#include "TestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <regex>

namespace tarvex::structure {
namespace {

using testing::DesignWith;

constexpr double Birch = 694.4;  // kg/m^3

/// Volume integrals of the solid the STL writer makes, by the divergence theorem: each facet
/// with the origin is a tetrahedron. Millimetres.
struct SolidIntegrals {
    double Volume = 0, X = 0, AxialR2 = 0;  ///< integrals of 1, x and x^2 + y^2
};

SolidIntegrals Integrate(const std::vector<geometry::Triangle>& facets)
{
    SolidIntegrals s;
    const auto second = [](double a, double b, double c) { return a * a + b * b + c * c + a * b + a * c + b * c; };
    for (const geometry::Triangle& t : facets) {
        const auto& [a, b, c] = std::tie(t.A, t.B, t.C);
        const double v =
            (a.X * (b.Y * c.Z - b.Z * c.Y) - a.Y * (b.X * c.Z - b.Z * c.X) + a.Z * (b.X * c.Y - b.Y * c.X)) / 6;
        s.Volume += v;
        s.X += v * (a.X + b.X + c.X) / 4;
        s.AxialR2 += v / 10 * (second(a.X, b.X, c.X) + second(a.Y, b.Y, c.Y));
    }
    return s;
}

double AdmeshVolume(const std::filesystem::path& path)
{
    int status = 0;
    const std::string text = testing::RunCommand(ADMESH_PROGRAM " '" + path.string() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << text;
    std::smatch m;
    return std::regex_search(text, m, std::regex(R"(Volume\s*:\s*([-0-9.e+]+))")) ? std::stod(m[1]) : -1.0;
}

// The mass of the blade against admesh's volume of the STL of the same blade, and its moment of
// inertia and first moment about the axis against the same integrals over the solid's facets.
TEST(BladeStructure, MassAndInertiaAgreeWithTheSolid)
{
    testing::TempDir dir;
    for (const PlanformType planform :
         {PlanformType::RectangularChord, PlanformType::TaperedChord, PlanformType::EllipticalChord}) {
        const testing::PlanformDesign d = DesignWith(planform);
        const geometry::BuildSheet sheet = testing::SheetOf(d);
        const std::vector<geometry::Triangle> facets = geometry::BladeMesh(sheet);
        const std::filesystem::path path = dir.Path() / "blade.stl";
        ASSERT_EQ(WriteFileAtomically(path, geometry::StlBytes(facets, "test blade")), "");
        const double admeshKg = AdmeshVolume(path) * 1e-9 * Birch;
        const SolidIntegrals solid = Integrate(facets);

        const BladeStructure blade = BladeOfSheet(sheet, Birch);
        EXPECT_NEAR(blade.BladeMass / admeshKg, 1, 0.005);
        EXPECT_NEAR(blade.BladeInertia / (solid.AxialR2 * 1e-15 * Birch), 1, 0.005);
        // Equilibrium at the root: the centrifugal force is the integral of omega^2 r dm.
        OperatingCase spin;
        spin.Found = true;
        spin.Rpm = 2700;
        const double omega = spin.Rpm * std::numbers::pi / 30;
        const CaseStrength spun = StressesAt(blade, spin, *FindWood("birch"));
        EXPECT_NEAR(spun.Stations.front().CentrifugalForce / (omega * omega * solid.X * 1e-12 * Birch), 1, 0.005);
        std::cout << static_cast<int>(planform) << ": blade " << blade.BladeMass << " kg against admesh " << admeshKg
                  << " kg (" << 100 * (blade.BladeMass / admeshKg - 1) << " %), inertia "
                  << 100 * (blade.BladeInertia / (solid.AxialR2 * 1e-15 * Birch) - 1) << " %\n";
    }
}

// The whole propeller: blades, the root carried into the hub, and the hub cylinder's closed form.
TEST(BladeStructure, PropellerAddsTheHubCylinder)
{
    const geometry::BuildSheet sheet = testing::SheetOf(DesignWith(PlanformType::RectangularChord, 3));
    const HubCylinder hub{0.05, 0.1};
    const BladeStructure full = BladeOfSheet(sheet, Birch, hub);
    const double hubMass = Birch * std::numbers::pi * hub.Radius * hub.Radius * hub.Height;
    const BeamStation& root = full.Stations.front();
    const double r0 = hub.Radius, r1 = root.Radius;
    const double rootMass = Birch * root.Area * (r1 - r0);
    EXPECT_NEAR(full.PropellerMass, 3 * full.BladeMass + hubMass + 3 * rootMass, 1e-9);
    // The root prism as a slender bar from r0 to r1; its section's own spread is small.
    const double rootInertia = rootMass * (r1 * r1 + r1 * r0 + r0 * r0) / 3;
    EXPECT_NEAR(full.PropellerInertia / (3 * full.BladeInertia + 0.5 * hubMass * r0 * r0 + 3 * rootInertia), 1, 0.01);
    // The solid's own hub: half the hub end's radius.
    EXPECT_NEAR(BladeOfSheet(sheet, Birch).Hub.Radius, 0.5 * sheet.HubEndInches * 0.0254, 1e-12);
}

}  // namespace
}  // namespace tarvex::structure
