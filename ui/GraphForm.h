#pragma once

#include "CGraph.h"
#include "DesignModel.h"
#include "SettingsFile.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

class DesignSession;
class QAction;
class QMenu;
class QScrollArea;

/// The small pop-up that shows the read-out beside the pointer: a frameless tooltip-style window
/// that draws its text in its own font on the tooltip colours, inside a one-pixel border.
class TReadoutHint : public QWidget {
    Q_OBJECT
public:
    explicit TReadoutHint(QWidget* owner);

    /// Width and height of `text` in the hint's font.
    QSize TextExtent(const QString& text) const;
    /// Shows `text` with the window covering `rect` (screen pixels).
    void ActivateHint(const QRect& rect, const QString& text);
    /// Hides the pop-up; hiding one that is not shown does nothing.
    void ReleaseHint();

    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

/// The graph window: the twelve graphs of the session's results against prop radius on one
/// 411 x 620 bitmap, with a read-out under the pointer and a click that asks for the table of
/// the graph under it. Created once, hidden; closing it only hides it.
class TGraphForm : public QWidget {
    Q_OBJECT
public:
    /// Follows `session`'s results; reads its place and size from the settings file at
    /// `settingsPath`.
    TGraphForm(DesignSession& session, std::string settingsPath, QWidget* parent = nullptr);
    ~TGraphForm() override;

    /// Rebuilds the graphs from the session's results and redraws the bitmap; runs after each
    /// new result, whether the window is shown or not.
    void BuildGraphs();

    /// What the window shows, and what the printed report prints on its last page.
    const QImage& Bitmap() const { return bitmap_; }
    const GraphSlots& Graphs() const { return graphs_; }
    /// Station of the last read-out, or of the popup menu's Table, 11 to 50; 0 before any.
    int CurrentStation() const { return currentStation_; }
    TReadoutHint* ReadoutHint() const { return readoutHint_; }

    /// Place and size read from the settings file at creation.
    tarvex::WindowPlace ReadGraphPlace() const;
    /// Place and size to keep for the next run: as read, while the window has never been shown.
    tarvex::WindowPlace SavedPlace() const;

    /// Where the read-out goes: below-right of `anchor` (screen pixels, one pointer height below
    /// the pointer), or with its right edge at the anchor's x when it would pass `screenRight`.
    static QRect ReadoutRect(QPoint anchor, QSize textExtent, int screenRight);

    /// Pointer movement over the image at image pixel (x, y).
    void ImageMouseMove(int x, int y);
    /// A left click on the image with the pointer at `screenPos`.
    void ImageClick(QPoint screenPos);
    void PopupMenuPopup();
    void mnCloseClick();
    void mnTableClick();

signals:
    /// The table of graph `graphIndex` (of GraphSet) is wanted, with `station` marked.
    void tableRequested(int graphIndex, int station);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Esc closes the graphs, as it closes the table and every tool window.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    /// Steps 2 and 3 of a click: the graph under image point `imagePos` goes to the table window.
    void OpenTableAt(QPoint imagePos);
    /// The window may grow until its viewport holds the whole image, and no further.
    void UpdateMaximumSize();

    DesignSession& session_;
    const std::string settingsPath_;
    QImage bitmap_;
    GraphSlots graphs_;
    int currentStation_ = 0;
    TReadoutHint* readoutHint_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* image_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QAction* mnClose_ = nullptr;
    QAction* mnTable_ = nullptr;
    bool pressedOnImage_ = false;
    /// Image point where the popup menu was last opened: its Table command belongs there, not
    /// wherever the pointer is once it has travelled to the menu item.
    QPoint menuPoint_{-1, -1};
    tarvex::WindowPlace readPlace_;
    bool everShown_ = false;
};
