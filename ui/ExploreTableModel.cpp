#include "ExploreTableModel.h"

#include "AirfoilData.h"
#include "DesignInputTexts.h"
#include "NumberFormat.h"

#include <cmath>

void ExploreTableModel::SetFront(const tarvex::explore::DesignGrid& grid,
                                 const std::vector<tarvex::explore::DesignPoint>& front)
{
    beginResetModel();
    rows_.clear();
    for (const tarvex::explore::DesignPoint& p : front)
        rows_.push_back({grid.Inputs(p.Index), p});
    endResetModel();
}

int ExploreTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ExploreTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ExploreTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::UserRole && role != Qt::TextAlignmentRole))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const tarvex::DesignInputs& in = row.Inputs;
    const tarvex::explore::DesignPoint& p = row.Point;
    const auto number = [role](double value, const char* picture) -> QVariant {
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
        return role == Qt::UserRole
                   ? QVariant(in.Airfoil)
                   : QVariant(QString::fromLatin1(tarvex::AirfoilTable[static_cast<std::size_t>(in.Airfoil)].Name));
    case BladesColumn: return in.NumberBlades;
    case PlanformColumn:
        return role == Qt::UserRole
                   ? QVariant(static_cast<int>(in.Planform))
                   : QVariant(QString::fromStdString(tarvex::PlanformItems[static_cast<std::size_t>(in.Planform)]));
    case RatioColumn:
        if (in.Planform != tarvex::PlanformType::TaperedChord)
            return role == Qt::UserRole ? QVariant(0.0) : QVariant(QString());
        return role == Qt::UserRole ? QVariant(in.TipHubChordRatio)
                                    : QVariant(QString::fromStdString(tarvex::FloatToStr(in.TipHubChordRatio)));
    case AlphaColumn:
        return role == Qt::UserRole ? QVariant(in.Alpha)
                                    : QVariant(QString::fromStdString(tarvex::FloatToStr(in.Alpha)));
    case TipSpeedColumn:
        return role == Qt::UserRole ? QVariant(in.MaxTipSpeed)
                                    : QVariant(QString::fromStdString(tarvex::FloatToStr(in.MaxTipSpeed)));
    case DiameterColumn: return number(p.Diameter * 12, "0.0");
    case PitchColumn: return number(p.Pitch, "0.0");
    case ChordColumn: return number(p.HubChord * 12, "0.00");
    case ThrustColumn: return number(p.ThrustTotal, "0");
    case EfficiencyColumn: return number(p.Efficiency * 100, "0.00");
    case StaticThrustColumn: return number(p.StaticThrust, "0");
    default: return {};
    }
}

QVariant ExploreTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[ColumnCount] = {
        "Airfoil",       "Blades",     "Planform",       "Ratio",       "Alpha (deg)",    "Tip speed (ft/s)",
        "Diameter (in)", "Pitch (in)", "Hub chord (in)", "Thrust (lb)", "Efficiency (%)", "Static thrust (lb)"};
    return section >= 0 && section < ColumnCount ? QVariant(QString::fromLatin1(titles[section])) : QVariant();
}
