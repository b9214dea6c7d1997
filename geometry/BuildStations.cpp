#include "BuildStations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvex::geometry {

namespace {

struct Length {
    double Value = 0;
    StationSpacing::Kind Unit = StationSpacing::Kind::PercentStep;
};

bool ReadLength(std::string_view text, Length& length)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.ends_with("%")) {
        length.Unit = StationSpacing::Kind::PercentStep;
        text.remove_suffix(1);
    } else if (text.ends_with("in")) {
        length.Unit = StationSpacing::Kind::InchStep;
        text.remove_suffix(2);
    } else if (text.ends_with("mm")) {
        length.Unit = StationSpacing::Kind::MillimetreStep;
        text.remove_suffix(2);
    } else {
        return false;
    }
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length.Value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(length.Value);
}

std::string InchText(double inches)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", inches);
    return text;
}

double ToInches(const Length& length, double tipInches)
{
    switch (length.Unit) {
    case StationSpacing::Kind::PercentStep: return length.Value / 100 * tipInches;
    case StationSpacing::Kind::MillimetreStep: return length.Value / MillimetresPerInch;
    default: return length.Value;
    }
}

/// 'text', built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted += '\'';
    return quoted;
}

}  // namespace

std::string ParseStationSpacing(std::string_view text, StationSpacing& spacing)
{
    const std::string quoted = Quoted(text);
    if (text.find(',') == std::string_view::npos) {
        Length step;
        if (!ReadLength(text, step))
            return quoted + " is not a station spacing: write 10%, 2in, 50mm or a list such as 30%,50%,8in";
        if (!(step.Value > 0))
            return "The station spacing " + quoted + " must be more than zero";
        spacing.Type = step.Unit;
        spacing.Step = step.Value;
        spacing.Entries.clear();
        return {};
    }
    StationSpacing list;
    list.Type = StationSpacing::Kind::List;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view entry = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        Length length;
        if (!ReadLength(entry, length))
            return Quoted(entry) + " in the station list is not a radius such as 30%, 8in or 250mm";
        list.Entries.emplace_back(entry);
        if (list.Entries.size() > static_cast<std::size_t>(MaxBuildStations))
            return "The station list has more than " + std::to_string(MaxBuildStations) + " stations";
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    spacing = std::move(list);
    return {};
}

std::string BuildStationRadii(const StationSpacing& spacing, double hubEndInches, double tipInches,
                              std::vector<double>& radii)
{
    radii.clear();
    if (spacing.Type == StationSpacing::Kind::List) {
        for (const std::string& entry : spacing.Entries) {
            Length length;
            ReadLength(entry, length);
            const double r = ToInches(length, tipInches);
            // Rounding of a typed millimetre or percent value must not refuse the tip itself.
            const double slack = 1e-9 * tipInches;
            if (r < hubEndInches - slack || r > tipInches + slack)
                return "The station " + Quoted(entry) + " lies off the blade, which runs from " +
                       InchText(hubEndInches) + " to " + InchText(tipInches) + " inches";
            radii.push_back(std::clamp(r, hubEndInches, tipInches));
        }
        std::sort(radii.begin(), radii.end());
        radii.erase(std::unique(radii.begin(), radii.end()), radii.end());
        return {};
    }
    const double step = ToInches({spacing.Step, spacing.Type}, tipInches);
    if ((tipInches - hubEndInches) / step > MaxBuildStations)
        return "The station spacing gives more than " + std::to_string(MaxBuildStations) + " stations";
    radii.push_back(hubEndInches);
    for (double k = std::floor(hubEndInches / step) + 1;; k += 1) {
        const double r = k * step;
        if (r > tipInches - 0.1 * step)
            break;
        if (r > hubEndInches + 0.1 * step)
            radii.push_back(r);
    }
    radii.push_back(tipInches);
    return {};
}

}  // namespace tarvex::geometry
