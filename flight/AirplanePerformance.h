#pragma once

// The airplane the propeller pulls: its drag in level flight, and what the propeller's thrust
// gives it at full throttle: the level top speed, the rate and angle of climb, the service
// ceiling and the take-off distance. The propeller enters as a function of air density and
// airspeed giving the full-throttle thrust, so that this core needs nothing of the analysis;
// every quantity is in coherent SI units (N, m, m/s, kg/m^3).
//
// The drag polar is the parabolic one, CD = CD0 + CL^2 / (pi e AR), e Oswald's efficiency.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::flight {

inline constexpr double StandardGravity = 9.80665;  ///< m/s^2

struct Airplane {
    double GrossWeight = 0;      ///< N
    double WingArea = 0;         ///< m^2
    double Span = 0;             ///< m
    double Oswald = 0.8;         ///< span efficiency e
    double ZeroLiftDrag = 0;     ///< CD0, on the wing area
    double ClMaxTakeoff = 0;     ///< the lift coefficient at the stall in the take-off configuration
    double RollingFriction = 0.02;  ///< rolling friction coefficient on the runway
    /// Lift coefficient of the wing at its attitude on the ground during the roll.
    double GroundRunLift = 0.3;

    double AspectRatio() const;
    /// K of CD = CD0 + K CL^2.
    double InducedFactor() const;
    /// What is wrong with the airplane's figures, empty when every one is usable.
    std::string Problem() const;
};

/// Full-throttle thrust (N) at an air density (kg/m^3) and airspeed (m/s).
using ThrustAvailable = std::function<double(double density, double airspeed)>;

/// Drag (N) in level, unaccelerated flight at `airspeed` (> 0).
double LevelDrag(const Airplane& a, double density, double airspeed);

/// Stall speed in the take-off configuration.
double StallSpeed(const Airplane& a, double density);

/// A normally aspirated piston engine's power at altitude over its power at sea level, by Gagg
/// and Farrar's law P/P0 = sigma - (1 - sigma) / 7.55, sigma the density ratio.
double PistonPowerRatio(double densityRatio);

/// One airspeed of the full-throttle climb.
struct ClimbPoint {
    double Airspeed = 0;
    double Thrust = 0;
    double Drag = 0;
    double ClimbRate = 0;       ///< m/s, (T - D) V / W
    double ClimbAngleRad = 0;   ///< asin((T - D) / W), where |T - D| <= W
};

/// The climb at each of `airspeeds`.
std::vector<ClimbPoint> ClimbCurve(const Airplane& a, double density, const ThrustAvailable& thrust,
                                   const std::vector<double>& airspeeds);

/// The level top speed: the highest airspeed from `lowest` up to `highest` at which the thrust
/// equals the drag, found by stepping down from `highest` to the first balance and refining it
/// by bisection; nothing when the thrust falls short of the drag everywhere.
std::optional<double> LevelTopSpeed(const Airplane& a, double density, const ThrustAvailable& thrust, double lowest,
                                    double highest);

/// The best rate of climb (Vy) and best angle of climb (Vx) among the speeds of `curve`,
/// refined by a parabola through the best point and its neighbours.
struct BestClimb {
    double VyAirspeed = 0, VyRate = 0;
    double VxAirspeed = 0, VxAngleRad = 0;
};
BestClimb BestClimbSpeeds(const std::vector<ClimbPoint>& curve);

/// Take-off on a level runway in calm air, lift-off at 1.1 times the stall speed (Raymer's
/// rule for a light airplane), then the distance to clear a 50 ft (15.24 m) obstacle by
/// Raymer's transition arc (at 1.15 times the stall speed and a load factor of 1.2) and climb
/// (D. P. Raymer, Aircraft Design: A Conceptual Approach, section 17.8).
struct Takeoff {
    bool LiftsOff = false;        ///< false when the airplane stops accelerating before lift-off
    double LiftOffSpeed = 0;
    double GroundRoll = 0;        ///< m
    double ObstacleDistance = 0;  ///< m, ground roll included; 0 when it cannot climb
};

/// The ground roll integrates the equation of motion m dV/dt = T - D - mu (W - L) over the
/// airspeed (ds = V dV / a) with the thrust at each speed.
Takeoff TakeoffDistance(const Airplane& a, double density, const ThrustAvailable& thrust);

/// The service ceiling: the altitude (m) at which the best rate of climb falls to 100 ft/min
/// (0.508 m/s), by bisection between sea level and `highest`; `density` gives the air density at
/// an altitude (m), and the thrust function is asked at that density. Nothing when the airplane
/// cannot climb at 100 ft/min at sea level; `highest` when it still can there.
std::optional<double> ServiceCeiling(const Airplane& a, const ThrustAvailable& thrust,
                                     const std::function<double(double altitude)>& density,
                                     const std::vector<double>& airspeeds, double highest);

/// The rate of climb that defines the service ceiling: 100 ft/min in m/s.
inline constexpr double ServiceCeilingClimbRate = 0.508;

/// Height of the obstacle the take-off distance clears, m (50 ft).
inline constexpr double TakeoffObstacleHeight = 15.24;

}  // namespace tarvex::flight
