#pragma once

#include "DesignSearch.h"

#include <QAbstractTableModel>

#include <optional>

/// The Pareto front of the last search as a table: one row per design, narrowest first. The
/// display role gives the text, Qt::UserRole the number a column sorts by.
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
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    /// Shows the front of `result`, whose indices number the designs of `grid`.
    void SetFront(const tarvex::explore::DesignGrid& grid, const std::vector<tarvex::explore::DesignPoint>& front);

    const tarvex::explore::DesignPoint& Point(int row) const { return rows_.at(static_cast<std::size_t>(row)).Point; }
    const tarvex::DesignInputs& Inputs(int row) const { return rows_.at(static_cast<std::size_t>(row)).Inputs; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        tarvex::DesignInputs Inputs;
        tarvex::explore::DesignPoint Point;
    };
    std::vector<Row> rows_;
};
