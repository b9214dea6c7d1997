#pragma once

#include "DesignModel.h"
#include "SettingsFile.h"

#include <QString>
#include <QWidget>

#include <string>

class DesignSession;
class QAction;
class QMenu;
class QPushButton;
class QTableWidget;

/// The table window: one graph's values at stations 11 to 50 in four pairs of columns (percent
/// of radius, value), the station under the pointer at the click selected. Created once, hidden;
/// its size follows from the grid font alone. Its cells follow the session's results and the
/// graph it is given, and are filled then, never while painting.
class TTableForm : public QWidget {
    Q_OBJECT
public:
    /// Follows `session`'s results; reads its place from the settings file at `settingsPath`.
    TTableForm(DesignSession& session, std::string settingsPath, QWidget* parent = nullptr);
    ~TTableForm() override;

    /// Takes the graph to show: copies of its texts, which of the session's result arrays holds
    /// its values, and the station to select, 11 to 50. Fills the caption and cells; does not
    /// show the window.
    void SetGraph(const std::string& name, const std::string& units, const std::string& picture,
                  tarvex::StationArray tarvex::DesignResults::*values, int station);

    /// Shows the table of graph `graphIndex` of GraphSet with `station` selected, in front.
    void ShowGraph(int graphIndex, int station);

    /// Refills every cell from the stored graph, reading its values now, and repaints.
    void Repaint();

    void OKButtonClick();

    /// "<graph name> vs. Prop Radius" since the last SetGraph.
    const QString& TableCaption() const { return tableCaption_; }

    /// Column and row of station `station`'s percent cell; its value cell is one column right.
    static QPoint StationCell(int station);

    /// Position read from the settings file at creation.
    tarvex::WindowPlace ReadTablePlace() const;
    /// Position to keep for the next run.
    tarvex::WindowPlace SavedPlace() const { return {pos().y(), pos().x()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    /// The cells from the stored graph and the session's results.
    void FillCells();
    void SetCell(int column, int row, const QString& text);
    /// Leading spaces until the text is as wide as its column less 10 pixels.
    QString RightJustified(const QString& text, int column) const;

    QTableWidget* Grid = nullptr;
    QPushButton* OKButton = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* mnClose = nullptr;

    DesignSession& session_;
    const std::string settingsPath_;
    std::string graphName_;
    std::string graphUnits_;
    std::string graphPicture_;
    tarvex::StationArray tarvex::DesignResults::*graphValues_ = nullptr;
    QString tableCaption_;
};
