#include "WeickRule.h"

#include "OperatingCases.h"
#include "Strength.h"
#include "StrengthTable.h"
#include "TestDesigns.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>

namespace tarvex::structure {
namespace {

constexpr double Inch = 0.0254;  // m

// The rule as a builder quotes Weick 1925: below 170,000 spruce, from there to 210,000 walnut,
// mahogany or white oak, 210,000-240,000 birch or hickory; hard maple and ash not named. Each
// product at or beside an edge, for a 60 in propeller, and per material what the rule says:
// N named, W too weak, - not named, B beyond the rule.
TEST(WeickRule, BandsAtTheirEdgesAndEveryWood)
{
    struct Product {
        double Value;
        WeickBand Band;
        std::size_t Woods;
    };
    constexpr std::array<Product, 6> products = {{
        {169999, WeickBand::Below170000, 6},
        {170000, WeickBand::To210000, 5},
        {209999, WeickBand::To210000, 5},
        {210000, WeickBand::To240000, 2},
        {240000, WeickBand::To240000, 2},
        {240001, WeickBand::Beyond, 0},
    }};
    const std::array<std::pair<Material, const char*>, 9> materials = {{
        {*FindWood("spruce"), "NWWWWB"},
        {*FindWood("walnut"), "NNNWWB"},
        {*FindWood("mahogany"), "NNNWWB"},
        {*FindWood("oak"), "NNNWWB"},
        {*FindWood("birch"), "NNNNNB"},
        {*FindWood("hickory"), "NNNNNB"},
        {*FindWood("maple"), "------"},
        {*FindWood("ash"), "------"},
        {*UserMaterial(700, 120e6, 60e6), "------"},  // as strong as birch, still not named
    }};
    const auto code = [](WeickVerdict v) {
        switch (v) {
        case WeickVerdict::Named: return 'N';
        case WeickVerdict::TooWeak: return 'W';
        case WeickVerdict::NotNamed: return '-';
        case WeickVerdict::Beyond: return 'B';
        }
        return '?';
    };
    for (std::size_t p = 0; p < products.size(); ++p) {
        const Product& product = products[p];
        for (const auto& [material, verdicts] : materials) {
            const WeickOpinion w = WeickRule(60 * Inch, product.Value / 60, material);
            ASSERT_TRUE(w.Found);
            EXPECT_NEAR(w.DiameterInches, 60, 1e-12);
            EXPECT_EQ(w.Product, product.Value);
            EXPECT_EQ(w.Band, product.Band) << product.Value;
            EXPECT_EQ(w.Woods.size(), product.Woods) << product.Value;
            EXPECT_EQ(code(w.Verdict), verdicts[p]) << material.Name << " at " << product.Value;
            // Every wood the band names is one the table has, and the material is among them
            // exactly when the rule names it for the band.
            bool listed = false;
            for (const std::string& name : w.Woods) {
                EXPECT_TRUE(FindWood(name)) << name;
                listed = listed || name == material.Name;
            }
            EXPECT_EQ(listed, w.Verdict == WeickVerdict::Named) << material.Name << " at " << product.Value;
        }
    }
    EXPECT_EQ(WeickRule(60 * Inch, 169999.0 / 60, *FindWood("birch")).Woods,
              (std::vector<std::string>{"spruce", "walnut", "mahogany", "oak", "birch", "hickory"}));
    EXPECT_EQ(WeickRule(60 * Inch, 210000.0 / 60, *FindWood("birch")).Woods,
              (std::vector<std::string>{"birch", "hickory"}));
}

// The RPM is the highest of the cases found; with none found, or no usable diameter, the rule
// says nothing.
TEST(WeickRule, TakesTheHighestRpmFound)
{
    const Material birch = *FindWood("birch");
    std::vector<CaseStrength> cases(3);
    const std::array<std::tuple<const char*, double, bool>, 3> given = {
        {{"Brake release", 2000, true}, {"Design point", 2700, true}, {"Highest RPM", 3215, false}}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].Case.Name = std::get<0>(given[i]);
        cases[i].Case.Rpm = std::get<1>(given[i]);
        cases[i].Case.Found = std::get<2>(given[i]);
    }
    WeickOpinion w = WeickRuleOfCases(68 * Inch, cases, birch);
    EXPECT_EQ(w.RpmCase, "Design point");
    EXPECT_EQ(w.Product, 68 * 2700);
    cases[2].Case.Found = true;
    w = WeickRuleOfCases(68 * Inch, cases, birch);
    EXPECT_EQ(w.RpmCase, "Highest RPM");
    EXPECT_EQ(w.Product, 68 * 3215);
    for (CaseStrength& c : cases)
        c.Case.Found = false;
    EXPECT_FALSE(WeickRuleOfCases(68 * Inch, cases, birch).Found);
    EXPECT_EQ(WeickText(WeickRuleOfCases(68 * Inch, cases, birch), UnitSystem::US), "no operating point found");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [d, rpm] : {std::pair{nan, 2700.0}, {0.0, 2700.0}, {1.7, nan}, {1.7, -1.0}})
        EXPECT_FALSE(WeickRule(d, rpm, birch).Found);
}

// The start-up design: its diameter (68 in) times the study's highest RPM, and the line the
// summaries show, in US units and in SI with the diameter in millimetres beside the inches the
// rule is stated in.
TEST(WeickRule, StartUpDesignAndItsLine)
{
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    const geometry::BuildSheet sheet = testing::SheetOf(d);
    const StrengthReport birch = DesignStrength(d.Inputs, d.Results, sheet, *FindWood("birch"));
    ASSERT_EQ(birch.Cases.size(), 3u);
    ASSERT_TRUE(birch.Cases[2].Case.Found);
    const WeickOpinion& w = birch.Weick;
    ASSERT_TRUE(w.Found);
    EXPECT_EQ(w.RpmCase, std::string(HighestRpmCase));
    EXPECT_EQ(w.Rpm, birch.Cases[2].Case.Rpm);
    EXPECT_NEAR(w.DiameterInches, d.Results.Diameter * 12, 1e-9);
    EXPECT_EQ(w.Product, std::round(d.Results.Diameter * 12 * w.Rpm));
    const std::string us = WeickText(w, UnitSystem::US);
    const std::string si = WeickText(w, UnitSystem::SI);
    std::cout << us << '\n' << si << '\n';
    const std::string product = " = " + StrengthNumber(w.Product) + " in x RPM, ";
    for (const std::string& line : {us, si}) {
        EXPECT_NE(line.find(product), std::string::npos) << line;
        EXPECT_NE(line.find(" RPM (Highest RPM)"), std::string::npos) << line;
    }
    EXPECT_EQ(us.rfind(StrengthNumber(w.DiameterInches) + " in x ", 0), 0u) << us;
    EXPECT_EQ(si.rfind(StrengthNumber(w.Diameter * 1000) + " mm (" + StrengthNumber(w.DiameterInches) + " in) x ", 0),
              0u)
        << si;
    bool shown = false;
    for (const StrengthLine& line : StrengthSummary(birch, UnitSystem::SI))
        shown = shown || (line.Label == "Weick's rule" && line.Value == si);
    EXPECT_TRUE(shown);
    const StrengthReport maple = DesignStrength(d.Inputs, d.Results, sheet, *FindWood("maple"));
    EXPECT_NE(WeickText(maple.Weick, UnitSystem::US).find("; maple is not named by Weick's rule"), std::string::npos);
    const StrengthReport own = DesignStrength(d.Inputs, d.Results, sheet, *UserMaterial(700, 120e6, 60e6));
    EXPECT_NE(WeickText(own.Weick, UnitSystem::US).find("; a material of your own is not named by Weick's rule"),
              std::string::npos);
}

}  // namespace
}  // namespace tarvex::structure
