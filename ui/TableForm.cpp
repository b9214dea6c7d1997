#include "TableForm.h"

#include "DesignSession.h"
#include "DesignSummary.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "SettingsFile.h"
#include "WindowPlacement.h"
#include "Fonts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int ColumnCount = 8;
constexpr int RowCount = 11;
constexpr int GridLeft = 2;
constexpr int GridTop = 0;
constexpr int GridLine = 1;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
/// Cell texts start this far from the cell's left and top edges.
constexpr int CellTextOffset = 2;
/// The window's 10-point Courier New (height -13) and the grid's 8-point sans (height -11).
constexpr int WindowFontPixels = 13;
constexpr int GridFontPixels = 11;

/// Draws a cell as a plain string grid does: its text from the top left, on the grid's colour
/// or the selection colour, whether or not the grid has the focus.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& colours = option.palette;
        painter->save();
        painter->fillRect(option.rect,
                          colours.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Window));
        painter->setClipRect(option.rect);
        painter->setFont(option.font);
        painter->setPen(colours.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::WindowText));
        const QFontMetrics metrics(option.font);
        painter->drawText(option.rect.left() + CellTextOffset, option.rect.top() + CellTextOffset + metrics.ascent(),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

}  // namespace

TTableForm::TTableForm(DesignSession& session, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session_(session), settingsPath_(std::move(settingsPath))
{
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QString());
    setFont(tarvex::report::MonoPixelFont(WindowFontPixels));

    Grid = new QTableWidget(RowCount, ColumnCount, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFont(tarvex::report::SansPixelFont(GridFontPixels));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setFrameShape(QFrame::NoFrame);
    Grid->setFocusPolicy(Qt::NoFocus);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setShowGrid(true);
    Grid->setCornerButtonEnabled(false);
    Grid->setItemDelegate(new CellDelegate(Grid));
    Grid->viewport()->installEventFilter(this);
    QPalette gridColours = Grid->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        gridColours.setColor(group, QPalette::Base, gridColours.color(QPalette::Active, QPalette::Window));
        gridColours.setColor(group, QPalette::Highlight, gridColours.color(QPalette::Active, QPalette::Highlight));
        gridColours.setColor(group, QPalette::HighlightedText,
                             gridColours.color(QPalette::Active, QPalette::HighlightedText));
    }
    Grid->setPalette(gridColours);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem();
            // Row 0 is the fixed header row: it cannot be selected.
            item->setFlags(row == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Grid->setItem(row, column, item);
        }
    }

    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TTableForm::OKButtonClick);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    mnClose = PopupMenu->addAction(QStringLiteral("&Close"));
    mnClose->setObjectName(QStringLiteral("mnClose"));
    connect(mnClose, &QAction::triggered, this, &TTableForm::OKButtonClick);

    FormCreate();
    connect(&session_, &DesignSession::resultsChanged, this, &TTableForm::Repaint);
    // A table of a design that is gone has nothing left to show.
    connect(&session_, &DesignSession::resultsCleared, this, [this] { RunHandler([this] { hide(); }); });
    // The graph shown stays; its units and picture become those of the new units.
    connect(&session_, &DesignSession::unitsChanged, this, [this] {
        RunHandler([this] {
            for (const tarvex::GraphSeries& series : tarvex::GraphSetFor(session_.Units())) {
                if (graphValues_ && series.Values == graphValues_) {
                    graphUnits_ = series.Units;
                    graphPicture_ = series.Picture;
                }
            }
            Repaint();
        });
    });
}

TTableForm::~TTableForm() = default;

void TTableForm::FormCreate()
{
    // A section of the grid holds its cell and the one-pixel line to its right or below it.
    const QFontMetrics metrics(Grid->font());
    Grid->horizontalHeader()->setMinimumSectionSize(0);
    Grid->verticalHeader()->setMinimumSectionSize(0);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    int gridWidth = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        const QString sample = column % 2 == 0 ? QStringLiteral("123") : QStringLiteral("123456.78");
        const int columnWidth = metrics.horizontalAdvance(sample) + 10;
        Grid->horizontalHeader()->resizeSection(column, columnWidth + GridLine);
        gridWidth += columnWidth + GridLine;
    }
    int gridHeight = 0;
    for (int row = 0; row < RowCount; ++row) {
        const int rowHeight = metrics.height() + 6 + (row == 0 ? 3 : 0);
        Grid->verticalHeader()->resizeSection(row, rowHeight + GridLine);
        gridHeight += rowHeight + GridLine;
    }
    Grid->setGeometry(GridLeft, GridTop, gridWidth, gridHeight);

    const int clientWidth = gridWidth + GridLeft;
    const int buttonTop = GridTop + gridHeight + 10;
    OKButton->setGeometry((clientWidth - ButtonWidth) / 2, buttonTop, ButtonWidth, ButtonHeight);
    setFixedSize(clientWidth, buttonTop + ButtonHeight + 10);

    const tarvex::WindowPlace place = ReadTablePlace();
    const tarvex::WindowPlace unset = tarvex::TableWindow.Default;
    const QPoint at = ReachablePlace(*this, {place.Left, place.Top}, frameGeometry().width(), {unset.Left, unset.Top});
    move(x(), at.y());
    move(at.x(), y());
    FitOnScreen(*this);
}

tarvex::WindowPlace TTableForm::ReadTablePlace() const
{
    return tarvex::ReadWindowPlace(settingsPath_, tarvex::TableWindow);
}

QPoint TTableForm::StationCell(int station)
{
    // Only stations 11 to 50 have cells; anything past the tip would walk off the grid.
    const int last = std::min(station, tarvex::StationCount - 1);
    int column = 0;
    int row = 1;
    for (int s = tarvex::FirstShownStation; s < last; ++s) {
        ++row;
        if (row == RowCount) {
            row = 1;
            column += 2;
        }
    }
    return {column, row};
}

void TTableForm::SetGraph(const std::string& name, const std::string& units, const std::string& picture,
                          tarvex::StationArray tarvex::DesignResults::*values, int station)
{
    graphName_ = name;
    graphUnits_ = units;
    graphPicture_ = picture;
    graphValues_ = values;
    tableCaption_ = QString::fromStdString(name) + QStringLiteral(" vs. Prop Radius");
    setWindowTitle(tableCaption_);

    const QPoint cell = StationCell(station);
    const QModelIndex percentCell = Grid->model()->index(cell.y(), cell.x());
    const QModelIndex valueCell = Grid->model()->index(cell.y(), cell.x() + 1);
    Grid->selectionModel()->setCurrentIndex(percentCell, QItemSelectionModel::NoUpdate);
    Grid->selectionModel()->select(QItemSelection(percentCell, valueCell), QItemSelectionModel::ClearAndSelect);
    Repaint();
}

void TTableForm::ShowGraph(int graphIndex, int station)
{
    RunHandler([&] {
        const tarvex::GraphSeries& series =
            tarvex::GraphSetFor(session_.Units()).at(static_cast<std::size_t>(graphIndex));
        SetGraph(series.Name, series.Units, series.Picture, series.Values, station);
        show();
        raise();
        // Active at once, so that Enter and Esc close it without a click into it first.
        activateWindow();
    });
}

void TTableForm::Repaint()
{
    RunHandler([this] {
        FillCells();
        update();
    });
}

void TTableForm::OKButtonClick()
{
    RunHandler([this] { close(); });
}

QString TTableForm::RightJustified(const QString& text, int column) const
{
    const QFontMetrics metrics(Grid->font());
    const int width = Grid->horizontalHeader()->sectionSize(column) - GridLine - 10;
    QString justified = text;
    while (metrics.horizontalAdvance(justified) < width)
        justified.prepend(QLatin1Char(' '));
    return justified;
}

void TTableForm::SetCell(int column, int row, const QString& text)
{
    QTableWidgetItem* cell = Grid->item(row, column);
    if (cell->text() != text)
        cell->setText(text);
}

void TTableForm::FillCells()
{
    if (!graphValues_)
        return;
    const std::string separator = QLocale().decimalPoint().toStdString();
    int station = tarvex::FirstShownStation;
    for (int pair = 0; pair < 4; ++pair) {
        const int percentColumn = 2 * pair;
        const int valueColumn = percentColumn + 1;
        SetCell(percentColumn, 0, QStringLiteral("  %"));
        SetCell(valueColumn, 0, RightJustified(QString::fromStdString(graphUnits_), valueColumn));
        for (int row = 1; row < RowCount; ++row, ++station) {
            const double value = (session_.ShownResults().*graphValues_)[static_cast<std::size_t>(station)];
            SetCell(percentColumn, row,
                    RightJustified(QString::fromStdString(tarvex::FormatFloat("###", 2.0 * station, separator)),
                                   percentColumn));
            SetCell(valueColumn, row,
                    RightJustified(QString::fromStdString(tarvex::FormatFloat(graphPicture_, value, separator)),
                                   valueColumn));
        }
    }
}

void TTableForm::paintEvent(QPaintEvent*)
{
    RunHandler([this] {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Disabled, QPalette::Text), 1, Qt::SolidLine, Qt::FlatCap));
        const QRect grid = Grid->geometry();
        painter.drawLine(grid.left() - 1, grid.top(), grid.left() - 1, grid.top() + grid.height());
    });
}

void TTableForm::keyPressEvent(QKeyEvent* event)
{
    // Qt has no default or cancel button outside dialogs: Enter and Esc come up here.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        OKButtonClick();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void TTableForm::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu->popup(event->globalPos());
    event->accept();
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event)
{
    // A right click opens the popup menu only: the grid would otherwise mark the cell under it
    // as a left click does, and lose the station the graph click marked.
    if (watched == Grid->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                return true;
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(event)->buttons().testFlag(Qt::RightButton))
                return true;
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
