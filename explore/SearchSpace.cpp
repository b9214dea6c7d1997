#include "SearchSpace.h"

#include "AirfoilData.h"
#include "GridText.h"
#include "InputValidation.h"
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace tarvex::explore {

std::vector<double> GridValues(double first, double last, double step)
{
    std::vector<double> values;
    if (!(std::isfinite(first) && std::isfinite(last) && std::isfinite(step)) || last < first)
        return values;
    if (step <= 0 || first == last) {
        values.push_back(first);
        return values;
    }
    // The tolerance takes in the rounding of (last - first) / step, so a last value that the
    // step reaches in decimal is never lost to binary rounding.
    const double span = (last - first) / step;
    if (span >= static_cast<double>(MaxAxisValues))
        return std::vector<double>(MaxAxisValues + 1, first);  // refused by ValidateSearch
    const auto intervals = static_cast<std::size_t>(std::floor(span + 1e-9));
    // Each value is the one its 15-digit text reads back to (0.1 + 2 * 0.1 is 0.3, not
    // 0.30000000000000004), so a design loaded into the main window from its texts is the
    // very design the search made.
    for (std::size_t i = 0; i <= intervals; ++i)
        values.push_back(StrToFloat(FloatToStr(first + static_cast<double>(i) * step)));
    if (std::abs(values.back() - last) <= 1e-9 * step)
        values.back() = last;
    return values;
}

double MemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGE_SIZE);
    // Unknown: as much as allows the largest search.
    if (pages <= 0 || size <= 0)
        return MaxDesigns * BytesPerDesign * 2;
    return static_cast<double>(pages) * static_cast<double>(size);
}

double DesignLimitForMemory(double memoryBytes) { return std::min(MaxDesigns, 0.5 * memoryBytes / BytesPerDesign); }

SearchSpace DefaultSearchSpace()
{
    SearchSpace space;
    for (int a = 0; a < AirfoilCount; ++a)
        space.Airfoils.push_back(a);
    space.Blades = ParseWholeNumbersText(DefaultBladesText);
    space.Planforms = {PlanformType::RectangularChord, PlanformType::TaperedChord, PlanformType::EllipticalChord,
                       PlanformType::MinimumInducedLoss};
    space.TaperRatios = ParseGridText(DefaultRatiosText);
    space.Alphas = ParseGridText(DefaultAlphasText);
    space.TipSpeeds = ParseGridText(DefaultTipSpeedsText);
    return space;
}

namespace {

template <class T>
std::optional<std::string> CheckAxis(const std::vector<T>& values, const char* name, double low, double high,
                                     Quantity quantity = Quantity::None, UnitSystem units = UnitSystem::US)
{
    if (values.empty())
        return std::string("The search needs at least one value of ") + name + ".";
    if (values.size() > MaxAxisValues)
        return std::string("The search takes at most ") + std::to_string(MaxAxisValues) + " values of " + name + ".";
    for (const T v : values) {
        const double x = static_cast<double>(v);
        if (low <= x && x <= high)
            continue;
        // Refused in US units; in SI the message gives the value as typed and the bounds as the
        // main window's message gives them.
        const bool si = units == UnitSystem::SI && quantity != Quantity::None;
        return FloatToStr(FromUS(quantity, x, units)) + " is not a valid value of " + name +
               ": valid values are in the range of " + FloatToStr(si ? SIBound(quantity, low, true) : low) + " to " +
               FloatToStr(si ? SIBound(quantity, high, false) : high) + ".";
    }
    // A value twice would be the same designs twice, listed twice on the front.
    std::vector<T> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    if (const auto twice = std::adjacent_find(sorted.begin(), sorted.end()); twice != sorted.end())
        return "The search lists " + FloatToStr(FromUS(quantity, static_cast<double>(*twice), units)) + " of " + name +
               " more than once.";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ValidateSearch(const SearchRequest& request, UnitSystem units)
{
    // The fixed inputs get the checks and messages of a single design; the open inputs are
    // set to valid values so that only the fixed ones can fail.
    DesignInputs probe = request.Fixed;
    probe.Alpha = 0;
    probe.MaxTipSpeed = 800;
    if (const auto failure = ValidateInputs(probe, false, ".", units))
        return failure->Message;

    const SearchSpace& s = request.Space;
    if (auto p = CheckAxis(s.Airfoils, "the airfoil row", 0, AirfoilCount - 1))
        return p;
    if (auto p = CheckAxis(s.Blades, "the number of blades", 2, 6))
        return p;
    if (s.Planforms.empty())
        return std::string("The search needs at least one planform.");
    {
        std::vector<PlanformType> planforms = s.Planforms;
        std::sort(planforms.begin(), planforms.end());
        if (std::adjacent_find(planforms.begin(), planforms.end()) != planforms.end())
            return std::string("The search lists a planform more than once.");
    }
    if (std::find(s.Planforms.begin(), s.Planforms.end(), PlanformType::TaperedChord) != s.Planforms.end()) {
        if (auto p = CheckAxis(s.TaperRatios, "the Tip/Hub Chord Ratio", 0.1, 5))
            return p;
    }
    if (auto p = CheckAxis(s.Alphas, "Alpha (degrees)", -2, 8))
        return p;
    const char* tipSpeedName = units == UnitSystem::SI ? "Max Tip Speed (m/s)" : "Max Tip Speed (feet per second)";
    if (auto p = CheckAxis(s.TipSpeeds, tipSpeedName, 200, 1000, Quantity::Speed, units))
        return p;

    double planforms = 0;
    for (const PlanformType p : s.Planforms)
        planforms += p == PlanformType::TaperedChord ? static_cast<double>(s.TaperRatios.size()) : 1.0;
    const double designs = static_cast<double>(s.Airfoils.size()) * static_cast<double>(s.Blades.size()) * planforms *
                           static_cast<double>(s.Alphas.size()) * static_cast<double>(s.TipSpeeds.size());
    if (designs > MaxDesigns)
        return "The search would hold more than " + FloatToStr(MaxDesigns) + " designs; narrow a range.";
    if (const double memory = MemoryBytes(); designs > DesignLimitForMemory(memory))
        return "The search would hold more than " + FloatToStr(std::floor(DesignLimitForMemory(memory))) +
               " designs, what this computer's memory of " + FormatFloat("0.0", memory / (1 << 30)) +
               " GB allows; narrow a range.";

    const SearchConstraints& c = request.Constraints;
    const std::string lengths = units == UnitSystem::SI ? "millimetres" : "inches";
    if (std::isnan(c.MaxDiameterInches) || !(c.MaxDiameterInches > 0))
        return "The maximum diameter must be a number of " + lengths + " above 0.";
    if (!(c.MinHubChordInches >= 0))
        return "The minimum hub chord must be a number of " + lengths + ", 0 or more.";
    if (std::isnan(c.MaxTipMach) || !(c.MaxTipMach > 0))
        return std::string("The maximum tip Mach number must be a number above 0.");
    if (std::isnan(c.MaxChordFraction) || !(c.MaxChordFraction > 0))
        return std::string("The widest chord must be a fraction of the radius above 0.");
    if (!(c.MinCruiseEfficiency >= 0 && c.MinCruiseEfficiency <= 1))
        return std::string("The smallest cruise efficiency must be a number from 0 to 100 percent.");
    if (!(c.MinSafetyFactor >= 0) || std::isinf(c.MinSafetyFactor))
        return std::string("The smallest safety factor must be a number, 0 or more.");
    if (std::isnan(c.MaxOverflightDba) || !(c.MaxOverflightDba > 0))
        return std::string("The loudest overflight must be a number of dB(A) above 0.");
    return std::nullopt;
}

DesignGrid::DesignGrid(const DesignInputs& fixed, const SearchSpace& space) : fixed_(fixed), space_(space)
{
    for (const PlanformType p : space_.Planforms) {
        if (p == PlanformType::TaperedChord) {
            for (const double ratio : space_.TaperRatios)
                planforms_.push_back({p, ratio});
        } else {
            planforms_.push_back({p, 0});
        }
    }
    count_ = static_cast<std::uint64_t>(space_.Airfoils.size()) * space_.Blades.size() * planforms_.size() *
             space_.Alphas.size() * space_.TipSpeeds.size();
}

void DesignGrid::Fill(std::uint64_t index, DesignInputs& in) const
{
    const auto take = [&index](std::size_t n) {
        const std::uint64_t i = index % n;
        index /= n;
        return static_cast<std::size_t>(i);
    };
    const std::size_t tip = take(space_.TipSpeeds.size());
    const std::size_t alpha = take(space_.Alphas.size());
    const std::size_t planform = take(planforms_.size());
    const std::size_t blades = take(space_.Blades.size());
    const std::size_t airfoil = static_cast<std::size_t>(index);
    in.AllowTipLoss = fixed_.AllowTipLoss;
    in.CruiseAirspeed = fixed_.CruiseAirspeed;
    in.CruiseAltitude = fixed_.CruiseAltitude;
    in.CruisePower = fixed_.CruisePower;
    in.CruiseRPM = fixed_.CruiseRPM;
    in.Airfoil = space_.Airfoils[airfoil];
    in.NumberBlades = space_.Blades[blades];
    in.Planform = planforms_[planform].Planform;
    in.TipHubChordRatio = planforms_[planform].Ratio;
    in.Alpha = space_.Alphas[alpha];
    in.MaxTipSpeed = space_.TipSpeeds[tip];
}

DesignInputs DesignGrid::Inputs(std::uint64_t index) const
{
    DesignInputs in = fixed_;
    Fill(index, in);
    return in;
}

}  // namespace tarvex::explore
