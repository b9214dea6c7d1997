#pragma once

#include <QWidget>

#include <memory>

class QMenu;

namespace Ui {
class ReadMeForm;
}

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

    std::unique_ptr<Ui::ReadMeForm> ui;
    QMenu* PopupMenu = nullptr;
    bool PlacedOnScreen = false;
};
