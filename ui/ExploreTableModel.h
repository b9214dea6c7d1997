#pragma once

#include "DesignSearch.h"
#include "Units.h"

#include <QAbstractTableModel>

#include <optional>

/// Designs of the last search as a table, one a row: the Pareto front, or the front with
/// static thrust. The display role gives the text, Qt::UserRole the number a column sorts by;
/// lengths, thrust and tip speed are in the units given.
class ExploreTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        AirfoilColumn,
        BladesColumn,
        PlanformColumn,
        RatioColumn,
        AlphaColumn,
        TipSpeedColumn,
        DiameterColumn,
        PitchColumn,
        ChordColumn,
        ThrustColumn,
        EfficiencyColumn,
        StaticThrustColumn,
        Chord34Column,  ///< at 3/4 of the radius, as tarvex-explore gives it
        TipMachColumn,
        // The analysis at full throttle at the cruise airspeed, beside the design method's.
        CruiseRpmColumn,
        CruiseThrustColumn,
        CruiseEfficiencyColumn,
        SafetyFactorColumn,
        OverflightColumn,
        ColumnCount
    };

    /// One design: its inputs (US units), what the search kept of it, and its tip speed as the
    /// user typed it.
    struct Row {
        tarvex::DesignInputs Inputs;
        tarvex::explore::DesignPoint Point;
        double ShownTipSpeed = 0;
    };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<Row> rows, tarvex::UnitSystem units);

    const tarvex::explore::DesignPoint& Point(int row) const { return rows_.at(static_cast<std::size_t>(row)).Point; }
    const tarvex::DesignInputs& Inputs(int row) const { return rows_.at(static_cast<std::size_t>(row)).Inputs; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Row> rows_;
    tarvex::UnitSystem units_ = tarvex::UnitSystem::US;
};
