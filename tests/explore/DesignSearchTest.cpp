#include "DesignSearch.h"

#include "DesignCalculation.h"
#include "ParetoFront.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <new>
#include <random>
#include <vector>

namespace tarvex::explore {
namespace {

/// A grid that reaches success and each early failure: NoLift at alpha -2 for the low-camber
/// sections, TipSpeedTooLow at 200 ft/s, successes elsewhere. 1,440 designs.
SearchRequest SmallRequest()
{
    SearchRequest request;
    request.Fixed = testing::StartUpInputs();
    request.Space.Airfoils = {0, 5, 11};
    request.Space.Blades = {2, 4};
    request.Space.Planforms = {PlanformType::RectangularChord, PlanformType::TaperedChord,
                               PlanformType::EllipticalChord};
    request.Space.TaperRatios = {0.3, 0.8};
    request.Space.Alphas = {-2, -0.5, 1, 3, 6};
    request.Space.TipSpeeds = {200, 350, 500, 650, 800, 950};
    request.Constraints.MaxDiameterInches = 80;
    request.Constraints.MinHubChordInches = 3;
    request.Constraints.MaxTipMach = 0.8;
    return request;
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

/// Index, outcome, violations and every number, compared bit for bit.
bool SamePoint(const DesignPoint& a, const DesignPoint& b)
{
    return a.Index == b.Index && a.Outcome == b.Outcome && a.Violations == b.Violations &&
           SameBits(a.Diameter, b.Diameter) && SameBits(a.HubChord, b.HubChord) && SameBits(a.Chord34, b.Chord34) &&
           SameBits(a.Pitch, b.Pitch) && SameBits(a.ThrustTotal, b.ThrustTotal) &&
           SameBits(a.Efficiency, b.Efficiency) && SameBits(a.TipMach, b.TipMach) &&
           SameBits(a.StaticThrust, b.StaticThrust);
}

void ExpectSamePoints(const std::vector<DesignPoint>& a, const std::vector<DesignPoint>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(SamePoint(a[i], b[i])) << what << " " << i << ": index " << a[i].Index << " / " << b[i].Index;
}

/// The inputs of the small grid written out in the grid's documented order, independently of
/// DesignGrid: airfoil, blades, planform (tapered once per ratio), alpha, tip speed.
std::vector<DesignInputs> OneByOneInputs(const SearchRequest& request)
{
    std::vector<DesignInputs> all;
    const SearchSpace& s = request.Space;
    for (int airfoil : s.Airfoils)
        for (int blades : s.Blades)
            for (PlanformType planform : s.Planforms)
                for (double ratio : planform == PlanformType::TaperedChord ? s.TaperRatios : std::vector<double>{0})
                    for (double alpha : s.Alphas)
                        for (double tip : s.TipSpeeds) {
                            DesignInputs in = request.Fixed;
                            in.Airfoil = airfoil;
                            in.NumberBlades = blades;
                            in.Planform = planform;
                            in.TipHubChordRatio = ratio;
                            in.Alpha = alpha;
                            in.MaxTipSpeed = tip;
                            all.push_back(in);
                        }
    return all;
}

TEST(DesignSearch, EqualsTheDesignsDoneOneByOneOnAnyNumberOfThreads)
{
    const SearchRequest request = SmallRequest();
    const std::vector<DesignInputs> inputs = OneByOneInputs(request);
    std::vector<DesignPoint> expected;
    std::array<std::uint64_t, OutcomeCount> outcomes{};
    std::uint64_t feasible = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        DesignResults r;  // a fresh model for each: nothing left from the design before
        const DesignOutcome outcome = ComputeDesign(inputs[i], r);
        expected.push_back(MeasureDesign(i, inputs[i], outcome, r, request.Constraints));
        ++outcomes[static_cast<std::size_t>(outcome)];
        feasible += expected.back().Feasible();
        if (outcome == DesignOutcome::Success) {
            // The kept numbers are the design's own.
            EXPECT_TRUE(SameBits(expected.back().Efficiency, r.Efficiency));
            EXPECT_TRUE(SameBits(expected.back().Pitch, r.Pitch));
        }
    }
    for (DesignOutcome o : {DesignOutcome::Success, DesignOutcome::TipSpeedTooLow, DesignOutcome::NoLift})
        ASSERT_GT(outcomes[static_cast<std::size_t>(o)], 0U) << OutcomeName(o);
    ASSERT_GT(feasible, 10U);

    SearchResult first;
    for (unsigned threads : {1U, 2U, 3U, 8U}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        SearchOptions options;
        options.Threads = threads;
        options.KeepAllPoints = true;
        options.ScatterColumns = 16;
        options.ScatterRows = 16;
        const SearchResult result = SearchDesigns(request, options);
        EXPECT_FALSE(result.Cancelled);
        EXPECT_EQ(result.Total, inputs.size());
        EXPECT_EQ(result.Done, inputs.size());
        EXPECT_EQ(result.Outcomes, outcomes);
        EXPECT_EQ(result.Feasible, feasible);
        ExpectSamePoints(result.AllPoints, expected, "all points");
        if (threads == 1) {
            first = result;
            continue;
        }
        ExpectSamePoints(result.Front, first.Front, "front");
        ASSERT_EQ(result.Scatter.size(), first.Scatter.size());
        for (std::size_t i = 0; i < result.Scatter.size(); ++i)
            EXPECT_EQ(result.Scatter[i].Index, first.Scatter[i].Index);
        EXPECT_EQ(result.TooWide, first.TooWide);
        EXPECT_EQ(result.HubChordTooSmall, first.HubChordTooSmall);
        EXPECT_EQ(result.TipMachTooHigh, first.TipMachTooHigh);
    }
    // Each constraint of the small grid turns designs away.
    EXPECT_GT(first.TooWide, 0U);
    EXPECT_GT(first.HubChordTooSmall, 0U);
    EXPECT_GT(first.TipMachTooHigh, 0U);
}

/// Checked against the definition on every pair: nothing kept is dominated, and every
/// feasible design left out is dominated by one kept. Then the same front from the designs
/// fed in other orders.
TEST(DesignSearch, FrontIsTheParetoSetOfTheFeasibleDesigns)
{
    SearchRequest request = SmallRequest();
    request.Space.Airfoils = {1, 3, 6, 8, 11, 13};
    request.Space.Blades = {2, 3, 4};
    request.Space.Alphas = {0, 1, 2, 3, 4, 5, 6};
    request.Space.TipSpeeds = {500, 560, 620, 680, 740, 800, 860};
    request.Constraints.MaxDiameterInches = 1e9;
    request.Constraints.MaxTipMach = 0.85;
    SearchOptions options;
    options.KeepAllPoints = true;
    options.Threads = 2;
    const SearchResult result = SearchDesigns(request, options);
    ASSERT_GT(result.Feasible, 1000U);

    const auto dominates = [](const DesignPoint& a, const DesignPoint& b) {
        return a.Efficiency >= b.Efficiency && a.Diameter <= b.Diameter &&
               (a.Efficiency > b.Efficiency || a.Diameter < b.Diameter);
    };
    std::vector<std::uint64_t> kept;
    for (const DesignPoint& p : result.Front) {
        ASSERT_TRUE(p.Feasible());
        kept.push_back(p.Index);
    }
    ASSERT_TRUE(std::is_sorted(result.Front.begin(), result.Front.end(),
                               [](const DesignPoint& a, const DesignPoint& b) { return a.Diameter < b.Diameter; }));
    for (const DesignPoint& p : result.AllPoints) {
        if (!p.Feasible())
            continue;
        const bool onFront = std::find(kept.begin(), kept.end(), p.Index) != kept.end();
        bool dominatedByAny = false;
        bool dominatedByKept = false;
        for (const DesignPoint& q : result.AllPoints) {
            if (!q.Feasible() || !dominates(q, p))
                continue;
            dominatedByAny = true;
            dominatedByKept = dominatedByKept || std::find(kept.begin(), kept.end(), q.Index) != kept.end();
        }
        EXPECT_EQ(onFront, !dominatedByAny) << "design " << p.Index;
        if (!onFront) {
            EXPECT_TRUE(dominatedByKept) << "design " << p.Index;
        }
    }

    std::vector<DesignPoint> feasible;
    for (const DesignPoint& p : result.AllPoints) {
        if (p.Feasible())
            feasible.push_back(p);
    }
    std::mt19937 shuffle(7);
    for (int order = 0; order < 3; ++order) {
        if (order == 1)
            std::reverse(feasible.begin(), feasible.end());
        if (order == 2)
            std::shuffle(feasible.begin(), feasible.end(), shuffle);
        ParetoFront front;
        for (const DesignPoint& p : feasible)
            front.Insert(p);
        ExpectSamePoints(front.Points(), result.Front, "front in another order");
    }
}

/// Designs equal in both objectives all stay; one a hair better in either removes the rest.
TEST(DesignSearch, FrontKeepsTiesAndDropsOnTheSmallestDifference)
{
    const auto point = [](std::uint64_t index, double diameter, double efficiency) {
        DesignPoint p;
        p.Index = index;
        p.Diameter = diameter;
        p.Efficiency = efficiency;
        return p;
    };
    ParetoFront front;
    EXPECT_TRUE(front.Insert(point(5, 6, 0.8)));
    EXPECT_TRUE(front.Insert(point(2, 6, 0.8)));
    EXPECT_TRUE(front.Insert(point(9, 5, 0.7)));
    EXPECT_FALSE(front.Insert(point(1, 6, std::nextafter(0.8, 0.0))));
    EXPECT_FALSE(front.Insert(point(3, std::nextafter(5.0, 9.0), 0.7)));
    ASSERT_EQ(front.Points().size(), 3U);
    EXPECT_EQ(front.Points()[1].Index, 2U);
    EXPECT_EQ(front.Points()[2].Index, 5U);
    EXPECT_TRUE(front.Insert(point(4, std::nextafter(6.0, 0.0), 0.8)));
    ASSERT_EQ(front.Points().size(), 2U);
    EXPECT_EQ(front.Points()[1].Index, 4U);
}

/// A bound equal to the design's value keeps the design; one step of a double tighter turns
/// it away, counted under its constraint.
TEST(DesignSearch, ConstraintsHoldExactlyAtTheirBounds)
{
    SearchRequest request;
    request.Fixed = testing::StartUpInputs();
    request.Space = {{11}, {2}, {PlanformType::RectangularChord}, {}, {0}, {800}};
    DesignResults r;
    ASSERT_EQ(ComputeDesign(request.Fixed, r), DesignOutcome::Success);
    const DesignPoint own = MeasureDesign(0, request.Fixed, DesignOutcome::Success, r, {});

    struct Case {
        const char* Name;
        double SearchConstraints::*Bound;
        double Value;
        double Tighter;
        std::uint64_t SearchResult::*Count;
    };
    const double diameter = own.Diameter * 12;
    const double hubChord = own.HubChord * 12;
    const std::array<Case, 3> cases = {{
        {"diameter", &SearchConstraints::MaxDiameterInches, diameter, std::nextafter(diameter, 0.0),
         &SearchResult::TooWide},
        {"hub chord", &SearchConstraints::MinHubChordInches, hubChord, std::nextafter(hubChord, 1e9),
         &SearchResult::HubChordTooSmall},
        {"tip Mach", &SearchConstraints::MaxTipMach, own.TipMach, std::nextafter(own.TipMach, 0.0),
         &SearchResult::TipMachTooHigh},
    }};
    for (const Case& c : cases) {
        request.Constraints = {};
        request.Constraints.MaxTipMach = 1;
        request.Constraints.*c.Bound = c.Value;
        SearchResult atBound = SearchDesigns(request);
        EXPECT_EQ(atBound.Feasible, 1U) << c.Name;
        EXPECT_EQ(atBound.Front.size(), 1U) << c.Name;
        request.Constraints.*c.Bound = c.Tighter;
        SearchResult beyond = SearchDesigns(request);
        EXPECT_EQ(beyond.Feasible, 0U) << c.Name;
        EXPECT_EQ(beyond.*c.Count, 1U) << c.Name;
        EXPECT_TRUE(beyond.Front.empty()) << c.Name;
    }
    // Sanity of the design used: the start-up propeller (67.9 inch diameter, 5.2 inch hub chord).
    EXPECT_NEAR(diameter, 67.9, 0.05);
    EXPECT_NEAR(hubChord, 5.2, 0.05);
}

/// A stop request ends the search early with what was done so far, whole and consistent.
TEST(DesignSearch, StopEndsTheSearchWithThePartResult)
{
    const SearchRequest request{testing::StartUpInputs(), DefaultSearchSpace(), {}};
    std::stop_source source;
    std::vector<std::uint64_t> reports;
    SearchOptions options;
    options.Threads = 2;
    options.ProgressInterval = std::chrono::milliseconds(1);
    options.KeepAllPoints = true;
    options.Progress = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 1199250U);
        reports.push_back(done);
        if (reports.size() == 3)
            source.request_stop();
    };
    const SearchResult result = SearchDesigns(request, options, source.get_token());
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(reports.size(), 3U);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_LT(result.Done, result.Total);
    std::uint64_t counted = 0;
    for (std::uint64_t n : result.Outcomes)
        counted += n;
    EXPECT_EQ(counted, result.Done);
    EXPECT_TRUE(result.AllPoints.empty());
    for (const DesignPoint& p : result.Front)
        EXPECT_TRUE(p.Feasible());

    // Stopped before it starts: nothing done, nothing reported as done.
    std::stop_source stopped;
    stopped.request_stop();
    const SearchResult none = SearchDesigns(request, {}, stopped.get_token());
    EXPECT_TRUE(none.Cancelled);
    EXPECT_EQ(none.Done, 0U);
    EXPECT_TRUE(none.Front.empty());
}

/// Progress rises to the total; the static thrust is asked for the candidates only, with each
/// one's own inputs and results, and the front's designs are among them.
TEST(DesignSearch, ReportsProgressAndAsksStaticThrustForTheCandidatesOnly)
{
    const SearchRequest request = SmallRequest();
    const DesignGrid grid(request.Fixed, request.Space);
    std::vector<std::uint64_t> reports;
    std::atomic<int> calls = 0;
    SearchOptions options;
    options.Threads = 2;
    options.Progress = [&](std::uint64_t done, std::uint64_t) { reports.push_back(done); };
    options.StaticThrust = [&](const DesignInputs& in, const DesignResults& r) {
        ++calls;
        return in.MaxTipSpeed + r.Efficiency;  // identifies the design it was given
    };
    const SearchResult result = SearchDesigns(request, options);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), result.Total);
    ASSERT_FALSE(result.Front.empty());
    EXPECT_EQ(calls, static_cast<int>(result.StaticThrustCandidates.size()));
    EXPECT_LT(result.StaticThrustCandidates.size(), result.Feasible);
    for (const DesignPoint& p : result.Front)
        EXPECT_EQ(p.StaticThrust, grid.Inputs(p.Index).MaxTipSpeed + p.Efficiency);
    for (const DesignPoint& p : result.StaticThrustCandidates)
        EXPECT_EQ(p.StaticThrust, grid.Inputs(p.Index).MaxTipSpeed + p.Efficiency);

    // Without the calculation there is no static thrust to show, and no front of it.
    const SearchResult plain = SearchDesigns(request);
    for (const DesignPoint& p : plain.Front)
        EXPECT_TRUE(std::isnan(p.StaticThrust));
    EXPECT_TRUE(plain.StaticThrustCandidates.empty());
    EXPECT_TRUE(plain.StaticThrustFront.empty());
}

/// A stop request while the static thrust is being worked out ends the search too: every
/// design counted, the front kept, and of the candidates those whose static thrust was worked
/// out before the stop, with their front: a partial result, not nothing.
TEST(DesignSearch, StopDuringTheStaticThrustKeepsTheCandidatesFinished)
{
    const SearchRequest request = SmallRequest();
    std::stop_source source;
    SearchOptions options;
    options.Threads = 2;
    std::atomic<int> calls{0};
    options.StaticThrust = [&](const DesignInputs&, const DesignResults&) {
        if (++calls == 3)
            source.request_stop();
        return 100.0 + calls;
    };
    const SearchResult result = SearchDesigns(request, options, source.get_token());
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.Done, result.Total);
    EXPECT_FALSE(result.Front.empty());
    // Every call that returned is kept; a worker stops before its next candidate.
    EXPECT_GE(result.StaticThrustCandidates.size(), 3u);
    EXPECT_LE(result.StaticThrustCandidates.size(), static_cast<std::size_t>(calls.load()));
    EXPECT_FALSE(result.StaticThrustFront.empty());
    for (const DesignPoint& p : result.StaticThrustCandidates)
        EXPECT_GT(p.StaticThrust, 100);
    for (const DesignPoint& p : result.StaticThrustFront)
        EXPECT_TRUE(std::any_of(result.StaticThrustCandidates.begin(), result.StaticThrustCandidates.end(),
                                [&](const DesignPoint& c) { return c.Index == p.Index; }));
}

/// An exception on a worker (memory running out in the static thrust, say) comes out of the
/// search on the caller's thread, on one thread or several, rather than ending the program.
TEST(DesignSearch, AWorkersExceptionIsThrownToTheCaller)
{
    const SearchRequest request = SmallRequest();
    for (const unsigned threads : {1u, 3u}) {
        SearchOptions options;
        options.Threads = threads;
        options.StaticThrust = [](const DesignInputs&, const DesignResults&) -> double { throw std::bad_alloc(); };
        EXPECT_THROW(SearchDesigns(request, options), std::bad_alloc) << threads;
    }
}

}  // namespace
}  // namespace tarvex::explore
