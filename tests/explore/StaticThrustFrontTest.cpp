// The three-way front of cruise efficiency, diameter and static thrust: its candidates by
// their rule, and the front checked pair by pair against static thrust worked out for every
// feasible design of a small grid.
#include "DesignSearch.h"

#include "DesignCalculation.h"
#include "StaticThrust.h"
#include "StaticThrustFront.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <vector>

namespace tarvex::explore {
namespace {

/// 2 airfoils x 3 blade counts x 3 planforms x 7 alphas x 9 tip speeds: 378 designs, a few
/// hundred of them feasible, static thrust for each within a second.
SearchRequest SmallRequest()
{
    SearchRequest request;
    request.Fixed = testing::StartUpInputs();
    request.Space.Airfoils = {5, 11};
    request.Space.Blades = {2, 3, 4};
    request.Space.Planforms = {PlanformType::RectangularChord, PlanformType::TaperedChord,
                               PlanformType::EllipticalChord};
    request.Space.TaperRatios = {0.5};
    request.Space.Alphas = {0, 1, 2, 3, 4, 5, 6};
    request.Space.TipSpeeds = {500, 550, 600, 650, 700, 750, 800, 850, 900};
    request.Constraints.MinHubChordInches = 2;
    return request;
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

std::vector<std::uint64_t> Indices(const std::vector<DesignPoint>& points)
{
    std::vector<std::uint64_t> indices;
    for (const DesignPoint& p : points)
        indices.push_back(p.Index);
    return indices;
}

/// Every feasible design with its static thrust, done one by one without the search.
std::vector<DesignPoint> BruteForce(const SearchRequest& request)
{
    const DesignGrid grid(request.Fixed, request.Space);
    std::vector<DesignPoint> feasible;
    for (std::uint64_t i = 0; i < grid.Count(); ++i) {
        const DesignInputs in = grid.Inputs(i);
        DesignResults r;
        DesignPoint p = MeasureDesign(i, in, ComputeDesign(in, r), r, request.Constraints);
        if (!p.Feasible())
            continue;
        p.StaticThrust = analysis::DesignStaticThrustPounds(in, r);
        feasible.push_back(p);
    }
    return feasible;
}

bool DominatesByDefinition(const DesignPoint& a, const DesignPoint& b)
{
    const auto thrust = [](const DesignPoint& p) { return std::isnan(p.StaticThrust) ? -HUGE_VAL : p.StaticThrust; };
    const bool noWorse = a.Efficiency >= b.Efficiency && a.Diameter <= b.Diameter && thrust(a) >= thrust(b);
    const bool better = a.Efficiency > b.Efficiency || a.Diameter < b.Diameter || thrust(a) > thrust(b);
    return noWorse && better;
}

TEST(StaticThrustFront, IsTheParetoSetOfItsCandidatesOnAnyNumberOfThreads)
{
    const SearchRequest request = SmallRequest();
    const std::vector<DesignPoint> all = BruteForce(request);
    ASSERT_GT(all.size(), 200U);
    std::map<std::uint64_t, const DesignPoint*> byIndex;
    for (const DesignPoint& p : all)
        byIndex[p.Index] = &p;

    // The efficiency-diameter front by its definition, and the rule's candidates from it.
    std::vector<DesignPoint> front2;
    for (const DesignPoint& p : all) {
        if (std::none_of(all.begin(), all.end(), [&](const DesignPoint& q) { return Dominates(q, p); }))
            front2.push_back(p);
    }
    std::sort(front2.begin(), front2.end(), [](const DesignPoint& a, const DesignPoint& b) {
        return a.Diameter < b.Diameter || (a.Diameter == b.Diameter && a.Index < b.Index);
    });

    const std::vector<std::uint64_t> onFront2 = Indices(front2);

    struct Case {
        double Margin;
        std::size_t MaxCount;
    };
    for (const Case c : {Case{0.02, 100000}, Case{0.05, 100000}, Case{1, 100000}, Case{0.05, 40}}) {
        SCOPED_TRACE("margin " + std::to_string(c.Margin) + ", at most " + std::to_string(c.MaxCount));
        // Candidates by the rule, worked out apart: within the margin of the best design no
        // wider; if too many, the nearest (the front's own first, then by grid index).
        std::vector<std::pair<double, std::uint64_t>> near;
        for (const DesignPoint& p : all) {
            double best = -HUGE_VAL;
            for (const DesignPoint& q : all) {
                if (q.Diameter <= p.Diameter)
                    best = std::max(best, q.Efficiency);
            }
            const bool onFront = std::find(onFront2.begin(), onFront2.end(), p.Index) != onFront2.end();
            if (best - p.Efficiency <= c.Margin)
                near.push_back({onFront ? -1.0 : best - p.Efficiency, p.Index});
        }
        std::sort(near.begin(), near.end());
        if (near.size() > c.MaxCount)
            near.resize(std::max(c.MaxCount, front2.size()));
        std::vector<std::uint64_t> expectedCandidates;
        for (const auto& n : near)
            expectedCandidates.push_back(n.second);
        std::sort(expectedCandidates.begin(), expectedCandidates.end());
        ASSERT_GT(expectedCandidates.size(), front2.size());

        SearchResult first;
        for (unsigned threads : {1U, 2U, 3U}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            SearchOptions options;
            options.Threads = threads;
            options.StaticThrust = analysis::DesignStaticThrustPounds;
            options.StaticThrustCandidates = {c.Margin, c.MaxCount};
            const SearchResult result = SearchDesigns(request, options);
            ASSERT_FALSE(result.Cancelled);
            EXPECT_EQ(Indices(result.Front), Indices(front2));
            ASSERT_EQ(Indices(result.StaticThrustCandidates), expectedCandidates);
            for (const DesignPoint& p : result.StaticThrustCandidates)
                EXPECT_TRUE(SameBits(p.StaticThrust, byIndex.at(p.Index)->StaticThrust)) << p.Index;
            for (const DesignPoint& p : result.Front)
                EXPECT_TRUE(SameBits(p.StaticThrust, byIndex.at(p.Index)->StaticThrust)) << p.Index;

            // The Pareto set of the candidates, pair by pair: nothing kept is dominated by a
            // candidate, and every candidate left out is dominated by one kept.
            const std::vector<std::uint64_t> kept = Indices(result.StaticThrustFront);
            std::vector<std::uint64_t> expectedKept;
            for (const DesignPoint& p : result.StaticThrustCandidates) {
                const DesignPoint& own = *byIndex.at(p.Index);
                bool dominated = false;
                bool dominatedByKept = false;
                for (const std::uint64_t q : expectedCandidates) {
                    if (DominatesByDefinition(*byIndex.at(q), own)) {
                        dominated = true;
                        dominatedByKept = dominatedByKept || std::find(kept.begin(), kept.end(), q) != kept.end();
                    }
                }
                if (!dominated)
                    expectedKept.push_back(p.Index);
                else
                    EXPECT_TRUE(dominatedByKept) << p.Index;
            }
            std::vector<std::uint64_t> sortedKept = kept;
            std::sort(sortedKept.begin(), sortedKept.end());
            EXPECT_EQ(sortedKept, expectedKept);
            // It holds designs the efficiency-diameter front lacks: those giving static thrust.
            EXPECT_GT(kept.size(), result.Front.size());
            ASSERT_TRUE(
                std::is_sorted(result.StaticThrustFront.begin(), result.StaticThrustFront.end(),
                               [](const DesignPoint& a, const DesignPoint& b) { return a.Diameter < b.Diameter; }));
            if (threads == 1) {
                first = result;
                continue;
            }
            EXPECT_EQ(kept, Indices(first.StaticThrustFront));
            for (std::size_t i = 0; i < kept.size(); ++i)
                EXPECT_TRUE(
                    SameBits(result.StaticThrustFront[i].StaticThrust, first.StaticThrustFront[i].StaticThrust));
        }
    }
}

/// A design with no static thrust found counts as the least, so it stays only on efficiency or
/// diameter; designs equal in all three stay together.
TEST(StaticThrustFront, NoStaticThrustCountsLeastAndTiesStay)
{
    const auto point = [](std::uint64_t index, double diameter, double efficiency, double thrust) {
        DesignPoint p;
        p.Index = index;
        p.Diameter = diameter;
        p.Efficiency = efficiency;
        p.StaticThrust = thrust;
        return p;
    };
    const std::vector<DesignPoint> kept = StaticThrustParetoSet({
        point(1, 5, 0.80, NAN),                          // the most efficient: stays without a static thrust
        point(2, 5, 0.70, 300), point(3, 5, 0.70, 300),  // equal to 2 in all three
        point(4, 6, 0.70, NAN),                          // dominated by 2
        point(5, 6, 0.70, 310), point(6, 6, 0.69, 310),  // dominated by 5
        point(7, 4, 0.50, NAN),                          // the narrowest
    });
    EXPECT_EQ(Indices(kept), (std::vector<std::uint64_t>{7, 1, 2, 3, 5}));
}

}  // namespace
}  // namespace tarvex::explore

namespace tarvex::explore {
namespace {

/// The front by the analysis, its checks run on the front alone round after round, against
/// the Pareto set of every candidate that passes them all, worked out pair by pair; with stand-in
/// figures (each design's own numbers, made up) so that every branch of the checks is taken.
TEST(AnalysedFrontChecks, IsTheParetoSetOfTheCandidatesThatPassEveryCheck)
{
    SearchRequest request = SmallRequest();
    request.Constraints.MinCruiseEfficiency = 0.6;
    request.Constraints.MinSafetyFactor = 1.5;
    request.Constraints.MaxOverflightDba = 80;
    SearchOptions options;
    options.Threads = 2;
    options.StaticThrustCandidates = {0.05, 200};
    options.Analyse = [](const DesignInputs& in, const DesignResults& r, DesignPoint& p) {
        p.StaticThrust = r.Diameter * 50 + in.NumberBlades;
        p.CruiseThrust = in.Alpha == 3 ? std::nan("") : r.ThrustTotal * (1 - 0.02 * in.NumberBlades);
        p.CruiseEfficiency = r.Efficiency - 0.5 * (in.Alpha == 6);
        p.CruiseRpm = 2600;
    };
    options.Check = [](const DesignInputs& in, const DesignResults& r, const SearchConstraints&, DesignPoint& p) {
        p.SafetyFactor = r.HubChord * 12 * (in.NumberBlades == 2 ? 0.5 : 1);
        p.OverflightDba = 70 + r.Diameter * 2;
    };
    const SearchResult result = SearchDesigns(request, options);

    std::vector<DesignPoint> passing;
    std::uint64_t noBalance = 0, lowEfficiency = 0;
    for (DesignPoint p : result.StaticThrustCandidates) {
        if (std::isnan(p.CruiseThrust)) {
            ++noBalance;
            continue;
        }
        if (p.CruiseEfficiency < 0.6) {
            ++lowEfficiency;
            continue;
        }
        const DesignInputs in = DesignGrid(request.Fixed, request.Space).Inputs(p.Index);
        DesignResults r;
        ComputeDesign(in, r);
        options.Check(in, r, request.Constraints, p);
        if (p.SafetyFactor >= 1.5 && p.OverflightDba <= 80)
            passing.push_back(p);
    }
    ASSERT_GT(noBalance, 0U);
    ASSERT_GT(lowEfficiency, 0U);
    EXPECT_EQ(result.Analysis.NoCruiseBalance, noBalance);
    EXPECT_EQ(result.Analysis.LowCruiseEfficiency, lowEfficiency);
    EXPECT_GT(result.Analysis.LowSafetyFactor, 0U);
    EXPECT_GT(result.Analysis.LoudOverflight, 0U);
    EXPECT_LT(result.Analysis.Checked, result.Analysis.Candidates - noBalance - lowEfficiency);

    std::vector<std::uint64_t> expected;
    for (const DesignPoint& p : passing) {
        if (std::none_of(passing.begin(), passing.end(), [&](const DesignPoint& q) { return DominatesAnalysed(q, p); }))
            expected.push_back(p.Index);
    }
    std::vector<std::uint64_t> got = Indices(result.AnalysedFront);
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(got, expected);
    for (const DesignPoint& p : result.AnalysedFront)
        EXPECT_TRUE(MeetsCheckedConstraints(p, request.Constraints)) << p.Index;
}

}  // namespace
}  // namespace tarvex::explore
