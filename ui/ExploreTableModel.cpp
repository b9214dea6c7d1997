/*
 * Serves a list of propeller designs to Qt views as a read-only table, one design a row and one
 * quantity a column. SetRows swaps in the whole list together with its unit system inside a model
 * reset; after that the views only read, through rowCount, columnCount, data and headerData. The
 * stored values stay in US units, and data converts lengths and forces whenever a cell is asked
 * for, so cells and headings follow the same units_.
 */
#include "ExploreTableModel.h"

#include "AirfoilData.h"
#include "DesignInputTexts.h"
#include "NumberFormat.h"

#include <cmath>

void ExploreTableModel::SetRows(std::vector<Row> rows, tarvex::UnitSystem units)
{
    // Rows and units change between the two reset calls, so a view discards its old indexes and
    // never pairs new numbers with old headings.
    beginResetModel();
    rows_ = std::move(rows);
    units_ = units;
    endResetModel();
}

int ExploreTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children; only the root has
    // rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// ColumnCount closes the Column enumeration, so a column added before it is counted here at once.
// It then needs a case in data and an entry at the same position in both title arrays.
int ExploreTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ExploreTableModel::data(const QModelIndex& index, int role) const
{
    // An empty answer for other roles lets the view use its defaults. The row is checked because
    // it indexes rows_ directly below; an unknown column falls through to the switch's default.
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::UserRole && role != Qt::TextAlignmentRole))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const tarvex::DesignInputs& in = row.Inputs;
    const tarvex::explore::DesignPoint& p = row.Point;
    const bool si = units_ == tarvex::UnitSystem::SI;
    // Takes inches, so a value held in feet is multiplied by 12 at the call: a diameter of 5 ft is
    // passed as 60 and shows as 60.0 in or 1524 mm.
    const auto length = [this](double inches) { return tarvex::FromUS(tarvex::Quantity::ShortLength, inches, units_); };
    const auto force = [this](double pounds) { return tarvex::FromUS(tarvex::Quantity::Force, pounds, units_); };
    const auto number = [role](double value, const char* picture) -> QVariant {
        // Sorting gets the converted value at full precision, NaN included; only the displayed
        // text turns NaN into an empty cell.
        if (role == Qt::UserRole)
            return value;
        if (std::isnan(value))
            return QString();
        return QString::fromStdString(tarvex::FormatFloat(picture, value));
    };
    if (role == Qt::TextAlignmentRole) {
        const bool text = index.column() == AirfoilColumn || index.column() == PlanformColumn;
        return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
    }
    switch (index.column()) {
    case AirfoilColumn:
        // Sorts by position in AirfoilTable, not by name. The position is used unchecked, so a
        // row's Airfoil must be a valid index of that table.
        return role == Qt::UserRole
                   ? QVariant(in.Airfoil)
                   : QVariant(QString::fromLatin1(tarvex::AirfoilTable[static_cast<std::size_t>(in.Airfoil)].Name));
    case BladesColumn: return in.NumberBlades;
    case PlanformColumn:
        return role == Qt::UserRole
                   ? QVariant(static_cast<int>(in.Planform))
                   : QVariant(QString::fromStdString(tarvex::PlanformItems[static_cast<std::size_t>(in.Planform)]));
    case RatioColumn:
        // The ratio applies to a tapered chord alone. Other planforms show an empty cell and all
        // sort as 0, which keeps them together.
        if (in.Planform != tarvex::PlanformType::TaperedChord)
            return role == Qt::UserRole ? QVariant(0.0) : QVariant(QString());
        return role == Qt::UserRole ? QVariant(in.TipHubChordRatio)
                                    : QVariant(QString::fromStdString(tarvex::FloatToStr(in.TipHubChordRatio)));
    case AlphaColumn:
        return role == Qt::UserRole ? QVariant(in.Alpha)
                                    : QVariant(QString::fromStdString(tarvex::FloatToStr(in.Alpha)));
    case TipSpeedColumn:
        // Already in the units on show, as typed, so it is not passed through a conversion.
        return role == Qt::UserRole ? QVariant(row.ShownTipSpeed)
                                    : QVariant(QString::fromStdString(tarvex::FloatToStr(row.ShownTipSpeed)));
    // Millimetres and newtons with the pictures that show the digits the inches and pounds show.
    case DiameterColumn: return number(length(p.Diameter * 12), si ? "0" : "0.0");
    // Pitch, like Chord34 below, is already in inches and needs no factor of 12, unlike the
    // diameter and hub chord.
    case PitchColumn: return number(length(p.Pitch), si ? "0" : "0.0");
    case ChordColumn: return number(length(p.HubChord * 12), si ? "0.0" : "0.00");
    case ThrustColumn: return number(force(p.ThrustTotal), "0");
    // Held as a fraction: 0.8512 is shown, and sorted, as 85.12.
    case EfficiencyColumn: return number(p.Efficiency * 100, "0.00");
    case StaticThrustColumn: return number(force(p.StaticThrust), "0");
    case Chord34Column: return number(length(p.Chord34), si ? "0.0" : "0.00");
    case TipMachColumn: return number(p.TipMach, "0.000");
    case CruiseRpmColumn: return number(p.CruiseRpm, "0");
    case CruiseThrustColumn: return number(force(p.CruiseThrust), "0");
    case CruiseEfficiencyColumn: return number(p.CruiseEfficiency * 100, "0.00");
    case SafetyFactorColumn: return number(p.SafetyFactor, "0.00");
    case OverflightColumn: return number(p.OverflightDba, "0.0");
    default: return {};
    }
}

QVariant ExploreTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class answers the vertical header, numbering the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The entries must stand in the order of Column. One too many fails to compile, but one too
    // few leaves a null pointer at the end without an error.
    static const char* const titles[ColumnCount] = {"Airfoil",
                                                    "Blades",
                                                    "Planform",
                                                    "Ratio",
                                                    "Alpha (deg)",
                                                    "Tip speed (ft/s)",
                                                    "Diameter (in)",
                                                    "Pitch (in)",
                                                    "Hub chord (in)",
                                                    "Thrust (lb)",
                                                    "Efficiency (%)",
                                                    "Static thrust (lb)",
                                                    "3/4 chord (in)",
                                                    "Tip Mach",
                                                    "Cruise RPM",
                                                    "Cruise thrust (lb)",
                                                    "Cruise efficiency (%)",
                                                    "Safety factor",
                                                    "Overflight (dB(A))"};
    // Same order as above; only the tip speed, length and force titles differ.
    static const char* const siTitles[ColumnCount] = {"Airfoil",
                                                      "Blades",
                                                      "Planform",
                                                      "Ratio",
                                                      "Alpha (deg)",
                                                      "Tip speed (m/s)",
                                                      "Diameter (mm)",
                                                      "Pitch (mm)",
                                                      "Hub chord (mm)",
                                                      "Thrust (N)",
                                                      "Efficiency (%)",
                                                      "Static thrust (N)",
                                                      "3/4 chord (mm)",
                                                      "Tip Mach",
                                                      "Cruise RPM",
                                                      "Cruise thrust (N)",
                                                      "Cruise efficiency (%)",
                                                      "Safety factor",
                                                      "Overflight (dB(A))"};
    // A section out of range fails this test too and gets an empty QVariant from the last line.
    if (units_ == tarvex::UnitSystem::SI && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(siTitles[section]);
    return section >= 0 && section < ColumnCount ? QVariant(QString::fromLatin1(titles[section])) : QVariant();
}
