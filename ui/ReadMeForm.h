#pragma once

#include <QWidget>

#include <memory>

class QImage;
class QMenu;
class QRect;
class QString;

namespace Ui {
class ReadMeForm;
}

/// The ReadMe text as the window lays it out. The file keeps the line breaks of a text whose
/// writer broke his paragraphs by hand and left a space before every such break; at any other
/// window width those breaks would strand single words. So a line that ends in a space runs on
/// into the next when both are prose (not empty, not indented), and every paragraph becomes
/// one line of its own that wraps at the window's width. The last two words of a paragraph are
/// joined by no-break spaces, so its last line never holds one word alone. Indented lines (the
/// equations), empty lines and lines without a trailing space keep their breaks.
QString FlowReadMeText(const QString& text);

/// The drawing of the velocities, angles and forces, 581 x 400 pixels at 100 %, drawn for a
/// screen of the given device pixel ratio.
QImage RenderReadMeDrawing(qreal devicePixelRatio);

/// Where the window's frame goes the first time it is shown: centred on the screen's free area,
/// and cut down to that area where it would not fit (at 200 % on a 1280 x 1024 screen the free
/// area is 640 x 512 and the window 578 x 545), so that its title bar is never off the screen.
QRect FirstPlaceOnScreen(const QRect& frame, const QRect& available);

/// The ReadMe window: the method's text and equations above a drawing of the
/// velocities, angles and forces at a blade section. One instance lives for the
/// whole run; every way of closing it only hides it, so it keeps its size,
/// place, splitter and scroll position between showings.
class TReadMeForm : public QWidget {
    Q_OBJECT
public:
    explicit TReadMeForm(QWidget* parent = nullptr);
    ~TReadMeForm() override;

    /// The hint of the text and the drawing.
    static const char* const HintText;

    void FormClick();
    void mnCloseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// True when the key closed the window; other keys go on to their control.
    bool FormKeyPress(const QKeyEvent* event);
    void RichEditMouseDown();

    /// Narrow enough to be dragged small, wide enough that an equation never wraps and no
    /// line of a paragraph is left with a single word.
    void SetNarrowestTextWidth();
    void ShowDrawingSharp();

    std::unique_ptr<Ui::ReadMeForm> ui;
    QMenu* PopupMenu = nullptr;
    bool PlacedOnScreen = false;
};
