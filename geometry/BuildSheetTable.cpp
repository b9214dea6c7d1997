#include "BuildSheetTable.h"

#include <cstdio>

namespace tarvex::geometry {

const std::vector<StationColumn>& StationColumns()
{
    static const std::vector<StationColumn> columns = {
        {"Radius", "in", true, &BuildStation::RadiusInches},
        {"Radius", "%", false, &BuildStation::RadiusPercent},
        {"Chord", "in", true, &BuildStation::ChordInches},
        {"Thickness", "in", true, &BuildStation::MaxThicknessInches},
        {"ThickRatio", "%", false, &BuildStation::ThicknessPercent},
        {"ThickAt", "in", true, &BuildStation::MaxThicknessFromLeInches},
        {"Beta", "deg", false, &BuildStation::BetaDegrees},
        {"Face", "deg", false, &BuildStation::FaceAngleDegrees},
        {"Gauge", "in", true, &BuildStation::PitchGaugeInches},
        {"Pitch", "in", true, &BuildStation::GeometricPitchInches},
        {"LEHeight", "in", true, &BuildStation::LeadingEdgeHeightInches},
        {"TEHeight", "in", true, &BuildStation::TrailingEdgeHeightInches},
    };
    return columns;
}

double StationValue(const BuildStation& station, const StationColumn& column, LengthUnit unit)
{
    const double value = station.*column.Value;
    return column.IsLength && unit == LengthUnit::Millimetres ? value * MillimetresPerInch : value;
}

namespace {

std::string Fixed(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // "-0.000" says nothing a builder could use.
    std::string s = text;
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

const char* UnitText(const StationColumn& column, LengthUnit unit)
{
    return column.IsLength ? (unit == LengthUnit::Millimetres ? "mm" : "in") : column.Unit;
}

std::string PadLeft(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string StationValueText(const BuildStation& station, const StationColumn& column, LengthUnit unit)
{
    const double value = StationValue(station, column, unit);
    if (column.IsLength)
        return Fixed(value, unit == LengthUnit::Millimetres ? 2 : 3);
    return Fixed(value, column.Unit[0] == '%' ? 1 : 2);
}

std::string StationTableText(const BuildSheet& sheet, LengthUnit unit)
{
    constexpr std::size_t width = 11;
    std::string text = "Build stations (" + std::string(unit == LengthUnit::Millimetres ? "millimetres" : "inches") +
                       "): " + sheet.AirfoilName +
                       ", quarter chord on the pitch axis, angles from the plane of rotation\n";
    std::string names = PadLeft("Station", 8), units = PadLeft("", 8);
    for (const StationColumn& column : StationColumns()) {
        names += PadLeft(column.Name, width);
        units += PadLeft(UnitText(column, unit), width);
    }
    text += names + '\n' + units + '\n' + std::string(names.size(), '-') + '\n';
    for (const BuildStation& station : sheet.Stations) {
        std::string row = PadLeft(std::to_string(station.Number), 8);
        for (const StationColumn& column : StationColumns())
            row += PadLeft(StationValueText(station, column, unit), width);
        text += row + '\n';
    }
    return text;
}

std::string StationTableCsv(const BuildSheet& sheet)
{
    std::string csv = "Station";
    for (const StationColumn& column : StationColumns()) {
        if (column.IsLength)
            csv += ',' + std::string(column.Name) + "_in," + column.Name + "_mm";
        else
            csv += ',' + std::string(column.Name) + (column.Unit[0] == '%' ? "_percent" : "_deg");
    }
    csv += '\n';
    for (const BuildStation& station : sheet.Stations) {
        csv += std::to_string(station.Number);
        for (const StationColumn& column : StationColumns()) {
            if (column.IsLength)
                csv += ',' + Fixed(StationValue(station, column, LengthUnit::Inches), 4) + ',' +
                       Fixed(StationValue(station, column, LengthUnit::Millimetres), 3);
            else
                csv += ',' + Fixed(station.*column.Value, column.Unit[0] == '%' ? 2 : 3);
        }
        csv += '\n';
    }
    return csv;
}

}  // namespace tarvex::geometry
