/*
 * Draws the session's graphs into one bitmap and shows it in a scrolling window, with a read-out
 * at the pointer and clicks that ask for a graph's table. New results or other units lead to
 * BuildGraphs, which replaces graphs_, redraws bitmap_ and repaints the image. Mouse events on the
 * image come in through eventFilter and go to ImageMouseMove and ImageClick, which look up the
 * graph under the pointer in graphs_. A move leaves its station in currentStation_, and a later
 * click sends that station on with tableRequested. Picture and hit testing agree only while
 * graphs_ and bitmap_ come from the same build.
 */
#include "GraphForm.h"

#include "DesignSession.h"
#include "GraphPicture.h"
#include "MessageSeam.h"
#include "SettingsFile.h"
#include "WindowPlacement.h"
#include "Fonts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

/// Qt does not tell how tall the pointer's image is; this is the usual size of the default one.
constexpr int PointerHeight = 32;
/// Room for the read-out's one-pixel border and the two pixels above its text.
constexpr int HintBorderAllowance = 4;
// Measured from the pop-up's corner: one pixel of border and two of space. With the bottom border
// this makes the 4 of HintBorderAllowance.
constexpr int HintTextLeft = 3;
constexpr int HintTextTop = 3;
/// The window's own 8-point sans font.
constexpr int WindowFontPixels = 11;

std::string DecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

/// Shows the graph window's bitmap at its top left, pixel for pixel.
class GraphImage : public QWidget {
public:
    // Keeps a reference, not a copy, so a picture redrawn in place appears at the next paint. The
    // bitmap must exist for as long as this widget can be painted.
    GraphImage(const QImage& bitmap, QWidget* parent) : QWidget(parent), bitmap_(bitmap)
    {
        setObjectName(QStringLiteral("Image"));
        // Logical pixels: the bitmap holds as many device pixels per logical one as the screen.
        setFixedSize(GraphImageWidth, GraphImageHeight);
        // Without tracking, moves would arrive only while a button is held and the read-out would
        // not follow the pointer.
        setMouseTracking(true);
        // Qt then skips erasing the background, which requires paintEvent to cover the whole
        // exposed area, as it does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect area = event->rect();
        const qreal ratio = bitmap_.devicePixelRatio();
        // The target is in logical pixels, the source in device pixels: at a ratio of 1.5, an area
        // at x 10 and 20 wide is read from x 15, 30 wide.
        painter.drawImage(area, bitmap_,
                          QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    }

private:
    const QImage& bitmap_;
};

}  // namespace

TReadoutHint::TReadoutHint(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ReadoutHint"));
    // The graph window keeps the keyboard focus while the read-out comes and goes, and the pop-up
    // takes no mouse events for itself.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(QToolTip::font());
    // paintEvent draws with the Window and WindowText roles, so the tooltip colours are copied
    // into those two.
    QPalette colours = QToolTip::palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
}

QSize TReadoutHint::TextExtent(const QString& text) const
{
    // Uses the same font as paintEvent, so the measured width fits the text drawn.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void TReadoutHint::ActivateHint(const QRect& rect, const QString& text)
{
    const QRect bounds = rect.adjusted(0, 0, 0, HintBorderAllowance);
    // A repeated call with the same text and place changes nothing, which avoids needless
    // repaints. The comparison uses the enlarged bounds, since that is what geometry() returns
    // afterwards.
    if (isVisible() && text == text_ && geometry() == bounds)
        return;
    text_ = text;
    setGeometry(bounds);
    // A change of text alone, at the same size, would not cause a repaint, so one is asked for.
    if (isVisible())
        update();
    else
        show();
}

void TReadoutHint::ReleaseHint()
{
    if (isVisible())
        hide();
}

void TReadoutHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size;
    // without the -1 they would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    // drawText takes the baseline, hence the ascent added to the top margin.
    painter.drawText(HintTextLeft, HintTextTop + metrics.ascent(), text_);
}

// The session is held by reference and must outlive this window. The widgets and the menu are
// built first, then FormCreate sets the place, and only then are the session's signals connected.
TGraphForm::TGraphForm(DesignSession& session, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      session_(session), settingsPath_(std::move(settingsPath)),
      bitmap_(GraphImageWidth, GraphImageHeight, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("GraphForm"));
    setWindowTitle(QStringLiteral("Calculated Results vs. Prop Radius"));
    setFont(tarvex::report::SansPixelFont(WindowFontPixels));

    // Never shown before the first rebuild, but a defined picture all the same.
    bitmap_.fill(Qt::black);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("ScrollArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->setBackgroundRole(QPalette::Window);
    image_ = new GraphImage(bitmap_, scrollArea_);
    scrollArea_->setWidget(image_);
    scrollArea_->horizontalScrollBar()->setTracking(true);
    scrollArea_->verticalScrollBar()->setTracking(true);
    // Two widgets are watched through eventFilter: the viewport for its resizes, the image for the
    // mouse.
    scrollArea_->viewport()->installEventFilter(this);
    image_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
    mnClose_ = popupMenu_->addAction(QStringLiteral("&Close"));
    mnClose_->setObjectName(QStringLiteral("mnClose"));
    mnTable_ = popupMenu_->addAction(QStringLiteral("&Table"));
    mnTable_->setObjectName(QStringLiteral("mnTable"));
    connect(popupMenu_, &QMenu::aboutToShow, this, &TGraphForm::PopupMenuPopup);
    connect(mnClose_, &QAction::triggered, this, &TGraphForm::mnCloseClick);
    connect(mnTable_, &QAction::triggered, this, &TGraphForm::mnTableClick);

    FormCreate();
    connect(&session_, &DesignSession::resultsChanged, this, [this] { RunHandler([this] { BuildGraphs(); }); });
    // Graphs of a design that is gone have nothing left to show; Graphs opens them again.
    connect(&session_, &DesignSession::resultsCleared, this, [this] { RunHandler([this] { hide(); }); });
    connect(&session_, &DesignSession::unitsChanged, this, [this] {
        RunHandler([this] {
            if (session_.HasResults())
                BuildGraphs();
        });
    });
    // Results made before this window existed were signalled before it could listen, so they are
    // drawn now.
    if (session_.HasResults())
        BuildGraphs();
}

TGraphForm::~TGraphForm() = default;

void TGraphForm::FormCreate()
{
    readoutHint_ = new TReadoutHint(this);

    // Outer size, as stored; the frame is only known once the window system has framed the window.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    tarvex::WindowPlace place = ReadGraphPlace();
    const tarvex::WindowPlace unset = tarvex::GraphWindow.Default;
    const QPoint at = ReachablePlace(*this, {place.Left, place.Top}, place.Width, {unset.Left, unset.Top});
    place.Left = at.x();
    place.Top = at.y();
    // Kept after the reachability correction; SavedPlace returns this until the window is first
    // shown.
    readPlace_ = place;
    move(x(), place.Top);
    move(place.Left, y());
    resize(width(), place.Height - frameExtra.height());
    resize(place.Width - frameExtra.width(), height());
    FitOnScreen(*this);
}

tarvex::WindowPlace TGraphForm::ReadGraphPlace() const
{
    return tarvex::ReadWindowPlace(settingsPath_, tarvex::GraphWindow);
}

tarvex::WindowPlace TGraphForm::SavedPlace() const
{
    // The size is applied before the window system frames the window, so it is kept as applied:
    // a window framed by a window manager then keeps its size from run to run instead of
    // growing by its frame each time.
    if (!everShown_)
        return readPlace_;
    // A minimized window reports the size it will have once restored. The values below go in the
    // order top, left, height, width.
    const QRect bounds = isMinimized() ? normalGeometry() : geometry();
    return {pos().y(), pos().x(), bounds.height(), bounds.width()};
}

QRect TGraphForm::ReadoutRect(QPoint anchor, QSize textExtent, int screenRight)
{
    // Leaves 3 pixels before the text and 7 after it. With the anchor at x 1900, a text 60 wide
    // and the screen ending at 1920, the width is 70; 1970 would pass the edge, so left becomes
    // 1830 and the right edge stands at 1900. The height is the text's alone, as ActivateHint adds
    // the border.
    const int width = textExtent.width() + 10;
    const int left = anchor.x() + width > screenRight ? anchor.x() - width : anchor.x();
    return {left, anchor.y(), width, textExtent.height()};
}

void TGraphForm::BuildGraphs()
{
    graphs_ = tarvex::report::MakeGraphs(session_.ShownResults(), session_.Units());
    // Draws into the same QImage object the image widget refers to. The widget cannot notice that
    // its pixels changed, so update() must follow.
    tarvex::report::DrawGraphPicture(bitmap_, graphs_, devicePixelRatioF());
    image_->update();
}

void TGraphForm::ImageMouseMove(int x, int y)
{
    RunHandler([&] {
        const int index = HitGraph(graphs_, x, y);
        // Between graphs the Table command is switched off and the read-out goes, but
        // currentStation_ keeps its last value.
        if (index < 0) {
            mnTable_->setEnabled(false);
            readoutHint_->ReleaseHint();
            return;
        }
        const CGraph& g = *graphs_[static_cast<std::size_t>(index)];
        currentStation_ = StationUnderPointer(g, x);
        const QString text = QString::fromStdString(ReadoutText(g, currentStation_, DecimalSeparator()));

        const QPoint anchor = image_->mapToGlobal(QPoint(x, y + PointerHeight));
        const QScreen* screen = QGuiApplication::screenAt(image_->mapToGlobal(QPoint(x, y)));
        // screenAt gives null for a point on no screen; the window's own screen then serves.
        if (!screen)
            screen = this->screen();
        const QRect area = screen->geometry();
        // Left plus width is the first x beyond the screen, whereas QRect::right() would be one
        // less. A second screen starting at 1920 and 1920 wide gives 3840.
        readoutHint_->ActivateHint(ReadoutRect(anchor, readoutHint_->TextExtent(text), area.x() + area.width()), text);
        mnTable_->setEnabled(true);
    });
}

void TGraphForm::ImageClick(QPoint screenPos)
{
    RunHandler([&] { OpenTableAt(image_->mapFromGlobal(screenPos)); });
}

void TGraphForm::OpenTableAt(QPoint imagePos)
{
    const int index = HitGraph(graphs_, imagePos.x(), imagePos.y());
    // A click between graphs asks for nothing. The station is not computed here: it is the one
    // left by the last pointer move or by mnTableClick, which must run first.
    if (index >= 0)
        emit tableRequested(index, currentStation_);
}

void TGraphForm::PopupMenuPopup()
{
    // Once the menu has the mouse the image gets no more moves, and nothing else would take the
    // read-out away from beside it.
    RunHandler([this] { readoutHint_->ReleaseHint(); });
}

void TGraphForm::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Esc closes; with a modifier the key goes the usual way.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        mnCloseClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TGraphForm::mnCloseClick()
{
    RunHandler([this] {
        readoutHint_->ReleaseHint();
        close();
    });
}

void TGraphForm::mnTableClick()
{
    RunHandler([this] {
        // Looked up again rather than remembered, because the graphs can be rebuilt after the menu
        // was opened.
        const int index = HitGraph(graphs_, menuPoint_.x(), menuPoint_.y());
        if (index < 0)
            return;
        // Replaces the station of the last pointer move, so that graph and station both belong to
        // the spot where the menu was opened.
        currentStation_ = StationUnderPointer(*graphs_[static_cast<std::size_t>(index)], menuPoint_.x());
        OpenTableAt(menuPoint_);
    });
}

void TGraphForm::UpdateMaximumSize()
{
    // Window size less viewport size is what surrounds the picture, scroll bars included. With
    // 15-pixel scroll bars the limit is 426 x 635; once they vanish the viewport resizes, this
    // runs again, and the limit falls to 411 x 620.
    setMaximumSize(size() - scrollArea_->viewport()->size() + QSize(GraphImageWidth, GraphImageHeight));
}

bool TGraphForm::event(QEvent* event)
{
    // The read-out belongs to the pointer over this window: once the pointer is elsewhere,
    // whichever window is active, it goes.
    if (event->type() == QEvent::Leave)
        readoutHint_->ReleaseHint();
    // From here on SavedPlace reports the actual window instead of the place that was read.
    if (event->type() == QEvent::Show)
        everShown_ = true;
    // On a screen of another scale the picture is drawn anew for it, with the same layout.
    if ((event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) && graphs_[0] &&
        bitmap_.devicePixelRatio() != devicePixelRatioF())
        RunHandler([this] { BuildGraphs(); });
    return QWidget::event(event);
}

bool TGraphForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize) {
        UpdateMaximumSize();
    } else if (watched == image_) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // Relative to the image widget, not the viewport, so the point is right however far
            // the picture is scrolled.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            ImageMouseMove(at.x(), at.y());
            break;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                pressedOnImage_ = true;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            // A click needs the left button pressed on the image and released over it; dragging
            // off before the release cancels it. In a double click the second press arrives as
            // another event type and does not set the flag, so the table is asked for once.
            const bool click = pressedOnImage_ && image_->rect().contains(mouse->position().toPoint());
            pressedOnImage_ = false;
            if (click)
                ImageClick(mouse->globalPosition().toPoint());
            break;
        }
        default: break;
        }
    }
    // The events are only observed; the base class lets them go on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

void TGraphForm::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() returns at once, so the point is stored for the command that may come later. Away
    // from a graph the menu still opens, with Table disabled.
    menuPoint_ = image_->mapFromGlobal(event->globalPos());
    mnTable_->setEnabled(HitGraph(graphs_, menuPoint_.x(), menuPoint_.y()) >= 0);
    popupMenu_->popup(event->globalPos());
    event->accept();
}

void TGraphForm::hideEvent(QHideEvent* event)
{
    // The read-out is a window of its own, and hiding by way of resultsCleared does not pass
    // through mnCloseClick, so it is released here as well.
    readoutHint_->ReleaseHint();
    QWidget::hideEvent(event);
}

void TGraphForm::changeEvent(QEvent* event)
{
    // A minimized window stays "visible" to Qt, and the pointer may never be seen leaving it.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        readoutHint_->ReleaseHint();
    QWidget::changeEvent(event);
}
