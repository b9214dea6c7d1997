#pragma once

#include "DesignPoint.h"

#include <vector>

namespace tarvex::explore {

/// The designs no other design dominates (more efficient and no wider, or narrower and no less
/// efficient), kept as designs arrive. Designs equal in both are all kept, so the front is the
/// same set whatever the order of arrival, and fronts gathered apart merge into the front of
/// them all.
class ParetoFront {
public:
    /// Adds `point` unless a kept design dominates it, dropping the kept designs it dominates.
    /// True when it was kept.
    bool Insert(const DesignPoint& point);

    void Merge(const ParetoFront& other);

    /// By diameter, narrowest first; designs of equal diameter (and so equal efficiency) by index.
    const std::vector<DesignPoint>& Points() const { return points_; }
    std::vector<DesignPoint>& Points() { return points_; }

private:
    std::vector<DesignPoint> points_;
};

}  // namespace tarvex::explore
