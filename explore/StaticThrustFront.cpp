#include "StaticThrustFront.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvex::explore {

double ComparedStaticThrust(const DesignPoint& p)
{
    return std::isnan(p.StaticThrust) ? -std::numeric_limits<double>::infinity() : p.StaticThrust;
}

bool DominatesWithStaticThrust(const DesignPoint& a, const DesignPoint& b)
{
    const double sa = ComparedStaticThrust(a);
    const double sb = ComparedStaticThrust(b);
    return a.Efficiency >= b.Efficiency && a.Diameter <= b.Diameter && sa >= sb &&
           (a.Efficiency > b.Efficiency || a.Diameter < b.Diameter || sa > sb);
}

double BestEfficiencyNoWider(const std::vector<DesignPoint>& front, double diameter)
{
    // Along the front efficiency rises with diameter, so the widest design no wider is the best.
    const auto wider = std::upper_bound(front.begin(), front.end(), diameter,
                                        [](double d, const DesignPoint& a) { return d < a.Diameter; });
    return wider == front.begin() ? -std::numeric_limits<double>::infinity() : (wider - 1)->Efficiency;
}

double EfficiencyShortfall(const std::vector<DesignPoint>& front, const DesignPoint& p)
{
    return BestEfficiencyNoWider(front, p.Diameter) - p.Efficiency;
}

std::vector<DesignPoint> ChooseCandidates(const std::vector<DesignPoint>& designs,
                                          const std::vector<DesignPoint>& front, const CandidateRule& rule)
{
    std::vector<std::uint64_t> onFront;
    for (const DesignPoint& p : front)
        onFront.push_back(p.Index);
    std::sort(onFront.begin(), onFront.end());
    struct Near {
        double Shortfall;
        const DesignPoint* Point;
    };
    std::vector<Near> near;
    for (const DesignPoint& p : designs) {
        const double shortfall = EfficiencyShortfall(front, p);
        if (shortfall <= rule.Margin && !std::binary_search(onFront.begin(), onFront.end(), p.Index))
            near.push_back({shortfall, &p});
    }
    // The front first, whatever the count; then the nearest others.
    std::vector<DesignPoint> chosen = front;
    const std::size_t room = rule.MaxCount > front.size() ? rule.MaxCount - front.size() : 0;
    if (near.size() > room) {
        std::nth_element(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(room), near.end(),
                         [](const Near& a, const Near& b) {
                             return a.Shortfall < b.Shortfall ||
                                    (a.Shortfall == b.Shortfall && a.Point->Index < b.Point->Index);
                         });
        near.resize(room);
    }
    for (const Near& n : near)
        chosen.push_back(*n.Point);
    std::sort(chosen.begin(), chosen.end(),
              [](const DesignPoint& a, const DesignPoint& b) { return a.Index < b.Index; });
    return chosen;
}

std::vector<DesignPoint> StaticThrustParetoSet(std::vector<DesignPoint> points)
{
    // In this order a design can be dominated only by one before it; and one dominated by a
    // design dropped earlier is dominated by the kept design that dropped that one, so only
    // the kept designs need comparing.
    std::sort(points.begin(), points.end(), [](const DesignPoint& a, const DesignPoint& b) {
        if (a.Diameter != b.Diameter)
            return a.Diameter < b.Diameter;
        if (a.Efficiency != b.Efficiency)
            return a.Efficiency > b.Efficiency;
        const double sa = ComparedStaticThrust(a);
        const double sb = ComparedStaticThrust(b);
        if (sa != sb)
            return sa > sb;
        return a.Index < b.Index;
    });
    std::vector<DesignPoint> kept;
    for (const DesignPoint& p : points) {
        const bool dominated = std::any_of(kept.begin(), kept.end(),
                                           [&](const DesignPoint& k) { return DominatesWithStaticThrust(k, p); });
        if (!dominated)
            kept.push_back(p);
    }
    return kept;
}

double ComparedCruiseThrust(const DesignPoint& p)
{
    return std::isnan(p.CruiseThrust) ? -std::numeric_limits<double>::infinity() : p.CruiseThrust;
}

bool DominatesAnalysed(const DesignPoint& a, const DesignPoint& b)
{
    const double ta = ComparedCruiseThrust(a), tb = ComparedCruiseThrust(b);
    const double sa = ComparedStaticThrust(a), sb = ComparedStaticThrust(b);
    return ta >= tb && a.Diameter <= b.Diameter && sa >= sb && (ta > tb || a.Diameter < b.Diameter || sa > sb);
}

std::vector<DesignPoint> AnalysedParetoSet(std::vector<DesignPoint> points)
{
    // As StaticThrustParetoSet: in this order only a design before can dominate, and only the
    // kept ones need comparing.
    std::sort(points.begin(), points.end(), [](const DesignPoint& a, const DesignPoint& b) {
        if (a.Diameter != b.Diameter)
            return a.Diameter < b.Diameter;
        const double ta = ComparedCruiseThrust(a), tb = ComparedCruiseThrust(b);
        if (ta != tb)
            return ta > tb;
        const double sa = ComparedStaticThrust(a), sb = ComparedStaticThrust(b);
        if (sa != sb)
            return sa > sb;
        return a.Index < b.Index;
    });
    std::vector<DesignPoint> kept;
    for (const DesignPoint& p : points) {
        if (std::none_of(kept.begin(), kept.end(), [&](const DesignPoint& k) { return DominatesAnalysed(k, p); }))
            kept.push_back(p);
    }
    return kept;
}

bool MeetsCruiseConstraints(const DesignPoint& p, const SearchConstraints& c)
{
    return std::isfinite(p.CruiseThrust) && p.CruiseEfficiency >= c.MinCruiseEfficiency;
}

bool ChecksAsked(const SearchConstraints& c) { return c.MinSafetyFactor > 0 || std::isfinite(c.MaxOverflightDba); }

bool MeetsCheckedConstraints(const DesignPoint& p, const SearchConstraints& c)
{
    // Written as "the bound holds", so a NaN fails.
    if (c.MinSafetyFactor > 0 && !(p.SafetyFactor >= c.MinSafetyFactor))
        return false;
    if (std::isfinite(c.MaxOverflightDba) && !(p.OverflightDba <= c.MaxOverflightDba))
        return false;
    return true;
}

}  // namespace tarvex::explore
