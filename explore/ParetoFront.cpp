#include "ParetoFront.h"

#include <algorithm>

namespace tarvex::explore {

bool ParetoFront::Insert(const DesignPoint& p)
{
    // Along a front, efficiency rises strictly from one diameter to the next, and designs of
    // one diameter share one efficiency. So the only kept design that can dominate p is the
    // widest one no wider than p, and those p dominates follow each other from p's diameter on.
    const auto byDiameter = [](const DesignPoint& a, double d) { return a.Diameter < d; };
    auto wider = std::upper_bound(points_.begin(), points_.end(), p.Diameter,
                                  [](double d, const DesignPoint& a) { return d < a.Diameter; });
    if (wider != points_.begin()) {
        const DesignPoint& q = *(wider - 1);
        if (q.Efficiency > p.Efficiency || (q.Efficiency == p.Efficiency && q.Diameter < p.Diameter))
            return false;
    }
    auto first = std::lower_bound(points_.begin(), points_.end(), p.Diameter, byDiameter);
    auto last = first;
    while (last != points_.end() && last->Efficiency <= p.Efficiency && Dominates(p, *last))
        ++last;
    first = points_.erase(first, last);
    // Among designs equal to p, the place by index keeps the order independent of arrival.
    const auto place = std::find_if(first, points_.end(),
                                    [&](const DesignPoint& a) { return a.Diameter > p.Diameter || a.Index > p.Index; });
    points_.insert(place, p);
    return true;
}

void ParetoFront::Merge(const ParetoFront& other)
{
    for (const DesignPoint& p : other.points_)
        Insert(p);
}

}  // namespace tarvex::explore
