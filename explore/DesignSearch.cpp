#include "DesignSearch.h"

#include "Atmosphere.h"
#include "DesignCalculation.h"
#include "ParetoFront.h"
#include "SectionPolar.h"

#include "AirfoilData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <system_error>
#include <thread>

namespace tarvex::explore {

namespace {

/// Designs taken by a worker at a time: about a millisecond of work, so the shared counter is
/// touched a thousand times a second.
constexpr std::uint64_t ChunkDesigns = 512;
/// Designs between two looks at the stop request: well under a millisecond even when every
/// one of them runs the power match to its pass limit.
constexpr std::uint64_t StopCheckDesigns = 32;
constexpr std::uint64_t NoIndex = std::numeric_limits<std::uint64_t>::max();
/// Candidates a worker gathers before it first drops those its front has left behind.
constexpr std::size_t MinPruneDesigns = 4096;

/// Cells of the thinned scatter over the grid's diameter range and efficiency 0 to 1.
class ScatterGrid {
public:
    ScatterGrid(int columns, int rows, double minDiameter, double maxDiameter)
        : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)), minDiameter_(minDiameter),
          diameterSpan_(maxDiameter - minDiameter),
          cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), ScatterPoint{NoIndex, 0, 0})
    {
    }

    void Add(const DesignPoint& p)
    {
        if (cells_.empty())
            return;
        ScatterPoint& cell = cells_[CellOf(p.Diameter, p.Efficiency)];
        if (p.Index < cell.Index)
            cell = {p.Index, p.Diameter, p.Efficiency};
    }

    /// The lowest index wins a cell whatever the order, so merging is order-free.
    void Merge(const ScatterGrid& other)
    {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (other.cells_[i].Index < cells_[i].Index)
                cells_[i] = other.cells_[i];
        }
    }

    std::vector<ScatterPoint> Points() const
    {
        std::vector<ScatterPoint> points;
        for (const ScatterPoint& c : cells_) {
            if (c.Index != NoIndex)
                points.push_back(c);
        }
        std::sort(points.begin(), points.end(),
                  [](const ScatterPoint& a, const ScatterPoint& b) { return a.Index < b.Index; });
        return points;
    }

private:
    std::size_t CellOf(double diameter, double efficiency) const
    {
        const auto bin = [](double fraction, int n) {
            const double scaled = std::floor(fraction * n);
            return static_cast<std::size_t>(std::clamp(scaled, 0.0, static_cast<double>(n - 1)));
        };
        const double x = diameterSpan_ > 0 ? (diameter - minDiameter_) / diameterSpan_ : 0.0;
        return bin(efficiency, rows_) * static_cast<std::size_t>(columns_) + bin(x, columns_);
    }

    int columns_;
    int rows_;
    double minDiameter_;
    double diameterSpan_;
    std::vector<ScatterPoint> cells_;
};

/// What one worker gathers; merged in any order into the same result.
struct Tally {
    std::array<std::uint64_t, OutcomeCount> Outcomes{};
    std::uint64_t TooWide = 0;
    std::uint64_t HubChordTooSmall = 0;
    std::uint64_t TipMachTooHigh = 0;
    std::uint64_t ChordTooWide = 0;
    std::uint64_t Feasible = 0;
    ParetoFront Front;
    /// The front of the designs that may be strong enough (CandidateMaxRootStress), which the
    /// candidates are chosen near.
    ParetoFront StrongFront;
    double StressLimit = std::numeric_limits<double>::infinity();
    std::unique_ptr<ScatterGrid> Scatter;
    /// With a candidate rule: every design this worker has seen that met the rule against its
    /// own front at the time. That front lies at or below the final one everywhere, so this
    /// holds every design that meets the rule in the end, and some more.
    const CandidateRule* Rule = nullptr;
    std::vector<DesignPoint> Near;
    std::size_t PruneAt = MinPruneDesigns;

    void Count(const DesignPoint& p)
    {
        ++Outcomes[static_cast<std::size_t>(p.Outcome)];
        if (p.Outcome != DesignOutcome::Success)
            return;
        TooWide += (p.Violations & ViolatesDiameter) != 0;
        HubChordTooSmall += (p.Violations & ViolatesHubChord) != 0;
        TipMachTooHigh += (p.Violations & ViolatesTipMach) != 0;
        ChordTooWide += (p.Violations & ViolatesChord) != 0;
        if (!p.Feasible())
            return;
        ++Feasible;
        Front.Insert(p);
        if (Scatter)
            Scatter->Add(p);
        if (!Rule || !(p.RootBendingStress <= StressLimit))
            return;
        const ParetoFront& near = std::isinf(StressLimit) ? Front : StrongFront;
        if (!std::isinf(StressLimit))
            StrongFront.Insert(p);
        if (EfficiencyShortfall(near.Points(), p) <= Rule->Margin) {
            Near.push_back(p);
            if (Near.size() >= PruneAt) {
                // The front has risen since most of them came: drop those now out of reach.
                std::erase_if(Near, [&](const DesignPoint& q) {
                    return !(EfficiencyShortfall(near.Points(), q) <= Rule->Margin);
                });
                PruneAt = std::max(MinPruneDesigns, 2 * Near.size());
            }
        }
    }

    void Merge(const Tally& other)
    {
        for (std::size_t i = 0; i < Outcomes.size(); ++i)
            Outcomes[i] += other.Outcomes[i];
        TooWide += other.TooWide;
        HubChordTooSmall += other.HubChordTooSmall;
        TipMachTooHigh += other.TipMachTooHigh;
        ChordTooWide += other.ChordTooWide;
        Feasible += other.Feasible;
        Front.Merge(other.Front);
        StrongFront.Merge(other.StrongFront);
        Near.insert(Near.end(), other.Near.begin(), other.Near.end());
        if (Scatter && other.Scatter)
            Scatter->Merge(*other.Scatter);
    }
};

/// Diameter of the design core for a tip speed, feet: the same expression, so the scatter's
/// range holds every design's diameter.
double GridDiameter(double tipSpeed, double rpm)
{
    constexpr double Pi = std::numbers::pi;
    return tipSpeed / (rpm * Pi) * 60;
}

/// Calls work(i) for i from 0 to count - 1 on up to `threads` threads (this one among them),
/// each i once, until `halted` says stop. `keep` takes an exception of any of them.
template <class Work, class Halted, class Keep>
void ForEachOnThreads(std::size_t count, unsigned threads, Work work, Halted halted, Keep keep)
{
    std::atomic<std::size_t> next{0};
    const auto run = [&]() noexcept {
        try {
            while (!halted()) {
                const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
                if (i >= count)
                    break;
                work(i);
            }
        } catch (...) {
            keep(std::current_exception());
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < std::min<std::size_t>(threads, count) && !halted(); ++t) {
        try {
            workers.emplace_back(run);
        } catch (const std::system_error& e) {
            keep(std::make_exception_ptr(ThreadStartError(threads, e.what())));
        }
    }
    run();
}

/// Thickness over chord of each row of the airfoil table, from its NACA four-digit name.
const std::array<double, AirfoilCount>& ThicknessRatios()
{
    static const std::array<double, AirfoilCount> ratios = [] {
        std::array<double, AirfoilCount> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = analysis::SectionThicknessRatio(AirfoilTable[i].Name);
        return t;
    }();
    return ratios;
}

double RootBendingStressPsi(const DesignInputs& in, const DesignResults& r)
{
    constexpr std::size_t Hub = FirstShownStation;
    double moment = 0;  // foot-pounds, one blade
    for (std::size_t k = Hub + 1; k < StationCount; ++k)
        moment += r.ThrustPerFoot[k] * (r.Radius[k] - r.Radius[Hub]) * r.StationSpacing;
    moment /= std::max(in.NumberBlades, 1);
    const double chord = r.Chord[Hub] / 12;
    const double thickness = ThicknessRatios()[static_cast<std::size_t>(in.Airfoil)] * chord;
    const double modulus = 0.08 * chord * thickness * thickness;  // cubic feet
    return modulus > 0 ? moment / modulus / 144 : std::numeric_limits<double>::infinity();
}

}  // namespace

DesignPoint MeasureDesign(std::uint64_t index, const DesignInputs& in, DesignOutcome outcome, const DesignResults& r,
                          const SearchConstraints& c)
{
    DesignPoint p;
    p.Index = index;
    p.Outcome = outcome;
    if (outcome != DesignOutcome::Success)
        return p;
    p.Diameter = r.Diameter;
    p.HubChord = r.HubChord;
    p.Chord34 = r.Chord[ReferenceStation];
    p.Pitch = r.Pitch;
    p.ThrustTotal = r.ThrustTotal;
    p.Efficiency = r.Efficiency;
    p.TipMach = HelicalTipMach(in, r);
    for (int k = FirstShownStation; k < StationCount; ++k)
        p.WidestChord = std::max(p.WidestChord, r.Chord[static_cast<std::size_t>(k)]);
    p.RootBendingStress = RootBendingStressPsi(in, r);
    // Written as "the bound holds", so a NaN fails every constraint instead of passing it.
    if (!(p.Diameter * 12 <= c.MaxDiameterInches))
        p.Violations |= ViolatesDiameter;
    if (!(p.HubChord * 12 >= c.MinHubChordInches))
        p.Violations |= ViolatesHubChord;
    if (!(p.TipMach <= c.MaxTipMach))
        p.Violations |= ViolatesTipMach;
    if (!(p.WidestChord <= c.MaxChordFraction * r.TipRadius * 12))
        p.Violations |= ViolatesChord;
    return p;
}

SearchResult SearchDesigns(const SearchRequest& request, const SearchOptions& options, std::stop_token stop)
{
    const DesignGrid grid(request.Fixed, request.Space);
    const std::uint64_t total = grid.Count();
    const unsigned threads = options.Threads > 0 ? options.Threads : std::max(1U, std::thread::hardware_concurrency());

    SearchResult result;
    result.Total = total;
    if (options.KeepAllPoints)
        result.AllPoints.resize(static_cast<std::size_t>(total));

    const auto [minTip, maxTip] = std::minmax_element(request.Space.TipSpeeds.begin(), request.Space.TipSpeeds.end());
    std::vector<Tally> tallies(threads);
    for (Tally& t : tallies) {
        if (options.StaticThrust || options.Analyse)
            t.Rule = &options.StaticThrustCandidates;
        if (options.Analyse)
            t.StressLimit = options.CandidateMaxRootStress;
        if (options.ScatterColumns > 0 && options.ScatterRows > 0) {
            t.Scatter = std::make_unique<ScatterGrid>(options.ScatterColumns, options.ScatterRows,
                                                      GridDiameter(*minTip, request.Fixed.CruiseRPM),
                                                      GridDiameter(*maxTip, request.Fixed.CruiseRPM));
        }
    }

    // Workers take chunks in turn from one counter, so slow chunks (long power matches) and
    // fast ones (early failures) even out across threads; every merge below is free of order,
    // so which thread took which chunk never shows in the result.
    std::atomic<std::uint64_t> nextChunk{0};
    std::atomic<std::uint64_t> done{0};
    std::mutex mutex;
    std::condition_variable_any wake;
    unsigned running = threads;
    // The first exception of any worker (memory running out, say) stops the others and is
    // thrown again on this thread once they are joined: an exception must not leave a thread.
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    const auto keep = [&](std::exception_ptr e) {
        const std::lock_guard lock(mutex);
        if (!failure)
            failure = std::move(e);
        failed = true;
    };
    const auto halted = [&] { return stop.stop_requested() || failed.load(std::memory_order_relaxed); };

    const auto work = [&](Tally& tally) noexcept {
        try {
            DesignInputs in = request.Fixed;
            DesignResults r;
            while (!halted()) {
                const std::uint64_t begin = nextChunk.fetch_add(1, std::memory_order_relaxed) * ChunkDesigns;
                if (begin >= total)
                    break;
                std::uint64_t end = std::min(total, begin + ChunkDesigns);
                for (std::uint64_t i = begin; i < end; ++i) {
                    if ((i - begin) % StopCheckDesigns == 0 && i != begin && halted()) {
                        end = i;
                        break;
                    }
                    grid.Fill(i, in);
                    const DesignOutcome outcome = ComputeDesign(in, r);
                    const DesignPoint p = MeasureDesign(i, in, outcome, r, request.Constraints);
                    tally.Count(p);
                    if (options.KeepAllPoints)
                        result.AllPoints[static_cast<std::size_t>(i)] = p;
                }
                done.fetch_add(end - begin, std::memory_order_relaxed);
            }
        } catch (...) {
            keep(std::current_exception());
        }
        const std::lock_guard lock(mutex);
        --running;
        wake.notify_all();
    };

    {
        std::vector<std::jthread> workers;
        workers.reserve(threads);
        for (unsigned t = 0; t < threads && !failed; ++t) {
            try {
                workers.emplace_back(work, std::ref(tallies[t]));
            } catch (const std::system_error& e) {
                keep(std::make_exception_ptr(ThreadStartError(threads, e.what())));
            }
        }
        std::unique_lock lock(mutex);
        // Wakes at once on a stop request, when the last worker ends, and otherwise to report.
        while (!wake.wait_for(lock, stop, options.ProgressInterval, [&] { return running == 0 || failed.load(); })) {
            if (stop.stop_requested())
                break;
            if (options.Progress) {
                lock.unlock();
                options.Progress(done.load(std::memory_order_relaxed), total);
                lock.lock();
            }
        }
        lock.unlock();
    }  // the workers are joined here; after a stop each ends its chunk first
    if (failure)
        std::rethrow_exception(failure);

    result.Done = done.load();
    result.Cancelled = result.Done < total;
    Tally all;
    all.Scatter = std::move(tallies[0].Scatter);
    all.Merge(tallies[0]);
    for (std::size_t t = 1; t < tallies.size(); ++t)
        all.Merge(tallies[t]);
    if (options.Progress && !result.Cancelled)
        options.Progress(result.Done, total);

    result.Outcomes = all.Outcomes;
    result.TooWide = all.TooWide;
    result.HubChordTooSmall = all.HubChordTooSmall;
    result.TipMachTooHigh = all.TipMachTooHigh;
    result.ChordTooWide = all.ChordTooWide;
    result.Feasible = all.Feasible;
    result.Front = std::move(all.Front.Points());
    if (all.Scatter)
        result.Scatter = all.Scatter->Points();
    if (result.Cancelled)
        result.AllPoints.clear();

    if ((options.StaticThrust || options.Analyse) && !result.Cancelled) {
        const bool strongOnly = options.Analyse && !std::isinf(options.CandidateMaxRootStress);
        std::vector<DesignPoint> candidates = ChooseCandidates(
            all.Near, strongOnly ? all.StrongFront.Points() : result.Front, options.StaticThrustCandidates);
        if (strongOnly) {
            // The design method's own front is analysed too, so that its figures by the
            // analysis stand beside its own, whether or not it may be strong enough.
            const auto byIndex = [](const DesignPoint& a, const DesignPoint& b) { return a.Index < b.Index; };
            std::vector<DesignPoint> front = result.Front;
            std::sort(front.begin(), front.end(), byIndex);
            std::vector<DesignPoint> merged;
            std::set_union(candidates.begin(), candidates.end(), front.begin(), front.end(), std::back_inserter(merged),
                           byIndex);
            candidates = std::move(merged);
        }
        all.Near = {};
        // Each candidate's figures land in its own place, so the threads' shares do not
        // matter; the candidates and their fronts are the same on any number of threads.
        std::vector<char> finished(candidates.size(), 0);
        ForEachOnThreads(
            candidates.size(), threads,
            [&](std::size_t i) {
                const DesignInputs in = grid.Inputs(candidates[i].Index);
                DesignResults r;
                ComputeDesign(in, r);
                if (options.Analyse)
                    options.Analyse(in, r, candidates[i]);
                else
                    candidates[i].StaticThrust = options.StaticThrust(in, r);
                finished[i] = 1;
            },
            halted, keep);
        if (failure)
            std::rethrow_exception(failure);
        // Stopped here, the candidates finished so far are kept, as the designs done are when
        // the search is stopped: their fronts are marked partial, not thrown away.
        const bool stopped = stop.stop_requested();
        if (stopped) {
            result.Cancelled = true;
            std::vector<DesignPoint> done;
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (finished[i])
                    done.push_back(candidates[i]);
            }
            candidates = std::move(done);
        }
        const auto byIndex = [](const DesignPoint& a, std::uint64_t index) { return a.Index < index; };
        for (DesignPoint& p : result.Front) {
            const auto c = std::lower_bound(candidates.begin(), candidates.end(), p.Index, byIndex);
            if (c != candidates.end() && c->Index == p.Index)
                p = *c;
        }
        result.StaticThrustFront = StaticThrustParetoSet(candidates);
        if (options.Analyse) {
            result.Analysis.Candidates = candidates.size();
            std::vector<DesignPoint> pool;
            for (const DesignPoint& p : candidates) {
                if (!std::isfinite(p.CruiseThrust))
                    ++result.Analysis.NoCruiseBalance;
                else if (!MeetsCruiseConstraints(p, request.Constraints))
                    ++result.Analysis.LowCruiseEfficiency;
                else
                    pool.push_back(p);
            }
            result.AnalysedFront = AnalysedParetoSet(pool);
            // Stopped before any check: a front of designs that may fail one is not shown.
            if (stopped && options.Check && ChecksAsked(request.Constraints))
                result.AnalysedFront.clear();
            if (!stopped && options.Check && ChecksAsked(request.Constraints)) {
                // Check the front; drop the designs that fail and take the front of the rest,
                // until every design of the front passes. A passing candidate off this front
                // is dominated by a design of it (every design of a finite set is dominated
                // by one of its front), so this is the front of all candidates that would pass.
                std::vector<std::uint64_t> checked;
                for (;;) {
                    std::vector<DesignPoint*> unchecked;
                    for (DesignPoint& p : result.AnalysedFront) {
                        if (!std::binary_search(checked.begin(), checked.end(), p.Index))
                            unchecked.push_back(&p);
                    }
                    if (unchecked.empty())
                        break;
                    ForEachOnThreads(
                        unchecked.size(), threads,
                        [&](std::size_t i) {
                            DesignPoint& p = *unchecked[i];
                            const DesignInputs in = grid.Inputs(p.Index);
                            DesignResults r;
                            ComputeDesign(in, r);
                            options.Check(in, r, request.Constraints, p);
                        },
                        halted, keep);
                    if (failure)
                        std::rethrow_exception(failure);
                    if (stop.stop_requested()) {
                        result.Cancelled = true;
                        result.AnalysedFront.clear();
                        return result;
                    }
                    std::vector<std::uint64_t> failed;
                    for (const DesignPoint* p : unchecked) {
                        checked.push_back(p->Index);
                        ++result.Analysis.Checked;
                        if (request.Constraints.MinSafetyFactor > 0 &&
                            !(p->SafetyFactor >= request.Constraints.MinSafetyFactor))
                            ++result.Analysis.LowSafetyFactor;
                        else if (!MeetsCheckedConstraints(*p, request.Constraints))
                            ++result.Analysis.LoudOverflight;
                        if (!MeetsCheckedConstraints(*p, request.Constraints))
                            failed.push_back(p->Index);
                    }
                    std::sort(checked.begin(), checked.end());
                    std::sort(failed.begin(), failed.end());
                    // The checked figures go back into the pool, so the front keeps them.
                    for (DesignPoint& q : pool) {
                        const auto f = std::find_if(result.AnalysedFront.begin(), result.AnalysedFront.end(),
                                                    [&](const DesignPoint& p) { return p.Index == q.Index; });
                        if (f != result.AnalysedFront.end())
                            q = *f;
                    }
                    std::erase_if(pool, [&](const DesignPoint& q) {
                        return std::binary_search(failed.begin(), failed.end(), q.Index);
                    });
                    result.AnalysedFront = AnalysedParetoSet(pool);
                }
            }
        }
        result.StaticThrustCandidates = std::move(candidates);
    }
    return result;
}

}  // namespace tarvex::explore
