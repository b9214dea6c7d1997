#include "DesignSummary.h"

#include "AirfoilData.h"
#include "NumberFormat.h"

namespace tarvex {

DesignSummary SummarizeDesign(const DesignResults& r, std::string_view sep, UnitSystem units)
{
    if (units == UnitSystem::US) {
        return {
            FormatFloat("###.#", r.Pitch, sep),         FormatFloat("###.#", r.Diameter * 12, sep),
            FormatFloat("###.#", r.HubChord * 12, sep), FormatFloat("###.#", r.Chord[ReferenceStation], sep),
            FormatFloat("###", r.ThrustTotal, sep),     FormatFloat("###.#", r.Efficiency * 100, sep),
        };
    }
    const auto mm = [&](double inches) {
        return FormatFloat("###0", FromUS(Quantity::ShortLength, inches, units), sep);
    };
    return {
        mm(r.Pitch),
        mm(r.Diameter * 12),
        mm(r.HubChord * 12),
        mm(r.Chord[ReferenceStation]),
        FormatFloat("###0", FromUS(Quantity::Force, r.ThrustTotal, units), sep),
        FormatFloat("###.#", r.Efficiency * 100, sep),
    };
}

std::array<std::string, 6> ResultLabels(UnitSystem units)
{
    if (units == UnitSystem::US)
        return {"Pitch (inches)",  "Diameter (inches)",   "Hub Chord (inches)", "3/4 Radius Chord (inches)",
                "Thrust (pounds)", "Efficiency (percent)"};
    return {"Pitch (mm)", "Diameter (mm)",       "Hub Chord (mm)", "3/4 Radius Chord (mm)",
            "Thrust (N)", "Efficiency (percent)"};
}

std::vector<LabelledLine> ReportLabelledLines(const std::string& aircraftName, const DesignInputTexts& t,
                                              const DesignSummary& s, UnitSystem units)
{
    const bool si = units == UnitSystem::SI;
    std::vector<LabelledLine> lines;
    const auto blank = [&] { lines.push_back({}); };
    lines.push_back({"Aircraft or Propeller Type or Name: ", aircraftName});
    blank();
    blank();
    lines.push_back({"Number of blades: ", t.NumberBlades});
    lines.push_back({"Airfoil: ", AirfoilTable.at(static_cast<std::size_t>(t.Airfoil)).Name});
    lines.push_back({"Planform: ", PlanformItems.at(static_cast<std::size_t>(t.Planform))});
    if (t.Planform == PlanformType::TaperedChord)
        lines.push_back({"Tip/Hub Chord Ratio: ", t.TipHubChordRatio});
    lines.push_back({"Alpha (degrees): ", t.Alpha});
    lines.push_back({si ? "Max Tip Speed (m/s): " : "Max Tip Speed (feet per second): ", t.MaxTipSpeed});
    lines.push_back({"Allow Tip Loss: ", t.AllowTipLoss ? "yes" : "no"});
    blank();
    lines.push_back({si ? "Cruise Airspeed (km/h): " : "Cruise Airspeed Speed (MPH): ", t.CruiseAirspeed});
    lines.push_back({si ? "Cruise Altitude (m): " : "Cruise Altitude (feet): ", t.CruiseAltitude});
    lines.push_back({si ? "Cruise Power (kW): " : "Cruise Power (HP): ", t.CruisePower});
    lines.push_back({"Cruise RPM: ", t.CruiseRPM});
    blank();
    lines.push_back({si ? "Pitch (mm): " : "Pitch (inches): ", s.Pitch});
    lines.push_back({si ? "Diameter (mm): " : "Diameter (inches): ", s.Diameter});
    lines.push_back({si ? "HubChord (mm): " : "HubChord (inches): ", s.HubChord});
    lines.push_back({si ? "Radius34Chord (mm): " : "Radius34Chord (inches): ", s.Radius34Chord});
    lines.push_back({si ? "Thrust (N): " : "Thrust (pounds): ", s.Thrust});
    lines.push_back({"Efficiency (percent): ", s.Efficiency});
    blank();
    return lines;
}

const std::array<GraphSeries, GraphCount> GraphSet = {{
    {"Lift", "pounds", "####0.00;####0.00;0", &DesignResults::StationLift},
    {"Thrust", "pounds", "####0.00;####0.00;0", &DesignResults::StationThrust},
    {"Theta", "degrees", "##0.00;##0.00;0", &DesignResults::Theta},
    {"Phi", "degrees", "##0.0;##0.0;0", &DesignResults::Phi},
    {"Vr", "feet per sec.", "#####0;#####0;0", &DesignResults::Vr},
    {"Chord", "inches", "#####0.0;#####0.0;0", &DesignResults::Chord},
    {"Drag", "pounds", "#####0.00;#####0.00;0", &DesignResults::StationDrag},
    {"Torque", "foot-pounds", "#####0.00;#####0.00;0", &DesignResults::StationTorque},
    {"Beta", "degrees", "##0.0;##0.0;0", &DesignResults::Beta},
    {"Phi0", "degrees", "##0.0;##0.0;0", &DesignResults::Phi0},
    {"Vr0", "feet per sec.", "#####0;#####0;0", &DesignResults::Vr0},
    {"Pitch", "inches", "#####0.0;#####0.0;0", &DesignResults::StationPitch},
}};

const std::array<GraphSeries, GraphCount> SIGraphSet = {{
    {"Lift", "N", "####0.00;####0.00;0", &DesignResults::StationLift},
    {"Thrust", "N", "####0.00;####0.00;0", &DesignResults::StationThrust},
    {"Theta", "degrees", "##0.00;##0.00;0", &DesignResults::Theta},
    {"Phi", "degrees", "##0.0;##0.0;0", &DesignResults::Phi},
    {"Vr", "m/s", "#####0.0;#####0.0;0", &DesignResults::Vr},
    {"Chord", "mm", "#####0;#####0;0", &DesignResults::Chord},
    {"Drag", "N", "#####0.00;#####0.00;0", &DesignResults::StationDrag},
    {"Torque", "N·m", "#####0.00;#####0.00;0", &DesignResults::StationTorque},
    {"Beta", "degrees", "##0.0;##0.0;0", &DesignResults::Beta},
    {"Phi0", "degrees", "##0.0;##0.0;0", &DesignResults::Phi0},
    {"Vr0", "m/s", "#####0.0;#####0.0;0", &DesignResults::Vr0},
    {"Pitch", "mm", "#####0;#####0;0", &DesignResults::StationPitch},
}};

const std::array<GraphSeries, GraphCount>& GraphSetFor(UnitSystem units)
{
    return units == UnitSystem::SI ? SIGraphSet : GraphSet;
}

DataTable MakeDataTable(const DesignResults& usResults, int firstGraph, std::string_view sep, UnitSystem units)
{
    const DesignResults r = ResultsInUnits(usResults, units);
    const auto& graphs = GraphSetFor(units);
    DataTable table;
    table.Names[0] = table.Names[1] = "Prop Radius";
    table.Units[0] = "(percent)";
    table.Units[1] = units == UnitSystem::SI ? "(mm)" : "(inches)";
    for (int k = 0; k < 6; ++k) {
        const GraphSeries& g = graphs.at(static_cast<std::size_t>(firstGraph + k));
        table.Names[static_cast<std::size_t>(2 + k)] = g.Name;
        table.Units[static_cast<std::size_t>(2 + k)] = std::string("(") + g.Units + ")";
    }
    for (int s = FirstShownStation; s < StationCount; ++s) {
        DataTable::Row row;
        row[0] = FormatFloat("##", 2.0 * s, sep);
        // TipRadius is feet in US and metres in SI.
        row[1] = units == UnitSystem::SI ? FormatFloat("###0", r.TipRadius * 0.02 * s * 1000, sep)
                                         : FormatFloat("###.0", r.TipRadius * 0.02 * s * 12, sep);
        for (int k = 0; k < 6; ++k) {
            const GraphSeries& g = graphs.at(static_cast<std::size_t>(firstGraph + k));
            row[static_cast<std::size_t>(2 + k)] =
                FormatFloat(g.Picture, (r.*g.Values)[static_cast<std::size_t>(s)], sep);
        }
        table.Rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace tarvex
