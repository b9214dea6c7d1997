#include "Materials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvex::structure {
namespace {

TEST(Materials, EveryWoodHasItsValuesAndSource)
{
    ASSERT_EQ(Woods().size(), 8u);
    for (const Material& m : Woods()) {
        // Propeller woods at 12 % moisture: between about 400 and 850 kg/m^3, their crushing
        // strength about half their modulus of rupture.
        EXPECT_GT(m.Density, 400) << m.Name;
        EXPECT_LT(m.Density, 850) << m.Name;
        EXPECT_GT(m.CompressionParallel, 0.4 * m.ModulusOfRupture) << m.Name;
        EXPECT_LT(m.CompressionParallel, 0.6 * m.ModulusOfRupture) << m.Name;
        EXPECT_EQ(m.TensionParallel, m.ModulusOfRupture) << m.Name;
        EXPECT_NE(m.Source.find("FPL-GTR-190"), std::string::npos) << m.Name;
        EXPECT_EQ(FindWood(m.Name)->Name, m.Name);
    }
    // Yellow birch: specific gravity 0.62 at 12 %, modulus of rupture 16,600 psi.
    const Material birch = *FindWood("Birch");
    EXPECT_NEAR(birch.Density, 694.4, 1e-9);
    EXPECT_NEAR(birch.ModulusOfRupture / 1e6, 114.45, 0.01);
    EXPECT_FALSE(FindWood("balsa"));
}

TEST(Materials, UserMaterialHoldsToItsRanges)
{
    const auto user = UserMaterial(600, 90e6, 45e6);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Name, UserMaterialName);
    EXPECT_EQ(user->CompressionParallel, 45e6);
    // Balsa at its lightest and a strong aluminium alloy lie inside.
    EXPECT_TRUE(UserMaterial(60, 10e6, 8e6));
    EXPECT_TRUE(UserMaterial(2800, 570e6, 500e6));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [d, t, c] : {std::tuple{0.0, 90e6, 45e6},
                                  {600.0, -1.0, 45e6},
                                  {600.0, 90e6, nan},
                                  {inf, 90e6, 45e6},
                                  {1e308, 90e6, 45e6},  // an overflow waiting in the mass
                                  {600.0, 1e303, 45e6},
                                  {600.0, 90e6, 1.0}})  // 1 Pa: a safety factor of millionths
        EXPECT_FALSE(UserMaterial(d, t, c)) << d << " " << t << " " << c;
}

}  // namespace
}  // namespace tarvex::structure
