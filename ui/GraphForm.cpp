#include "GraphForm.h"

#include "Application.h"
#include "DesignSummary.h"
#include "MainForm.h"
#include "MessageSeam.h"
#include "SettingsFile.h"
#include "TableForm.h"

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
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

/// Qt does not tell how tall the pointer's image is; this is the usual size of the default one.
constexpr int PointerHeight = 32;
/// Room for the read-out's one-pixel border and the two pixels above its text.
constexpr int HintBorderAllowance = 4;
constexpr int HintTextLeft = 3;
constexpr int HintTextTop = 3;
constexpr double StationIntervals = 50.0;
/// The titles are 12-point Courier New on a 96-dpi screen; Liberation Mono has its metrics.
constexpr int TitleFontPixels = 16;
/// The window's own 8-point sans font.
constexpr int WindowFontPixels = 11;

QFont TitleFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(TitleFontPixels);
    // The bitmap is also printed: its text stays as crisp as its one-pixel lines.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

std::string DecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

/// Shows the graph window's bitmap at its top left, pixel for pixel.
class GraphImage : public QWidget {
public:
    GraphImage(const QImage& bitmap, QWidget* parent) : QWidget(parent), bitmap_(bitmap)
    {
        setObjectName(QStringLiteral("Image"));
        setFixedSize(bitmap.size());
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), bitmap_, event->rect());
    }

private:
    const QImage& bitmap_;
};

}  // namespace

TReadoutHint::TReadoutHint(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ReadoutHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(QToolTip::font());
    QPalette colours = QToolTip::palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
}

QSize TReadoutHint::TextExtent(const QString& text) const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void TReadoutHint::ActivateHint(const QRect& rect, const QString& text)
{
    const QRect bounds = rect.adjusted(0, 0, 0, HintBorderAllowance);
    if (isVisible() && text == text_ && geometry() == bounds)
        return;
    text_ = text;
    setGeometry(bounds);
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    painter.drawText(HintTextLeft, HintTextTop + metrics.ascent(), text_);
}

TGraphForm::TGraphForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      bitmap_(GraphImageWidth, GraphImageHeight, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("GraphForm"));
    setWindowTitle(QStringLiteral("Calculated Results vs. Prop Radius"));
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(WindowFontPixels);
    setFont(windowFont);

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
}

TGraphForm::~TGraphForm() = default;

void TGraphForm::FormCreate()
{
    readoutHint_ = new TReadoutHint(this);

    // Outer size, as stored; the frame is only known once the window system has framed the window.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const GraphWindowPlace place = readPlace_ = ReadGraphPlace();
    move(x(), place.Top);
    move(place.Left, y());
    resize(width(), place.Height - frameExtra.height());
    resize(place.Width - frameExtra.width(), height());
}

GraphWindowPlace TGraphForm::ReadGraphPlace()
{
    const tarvex::GraphPlace place = tarvex::ReadGraphPlace(tarvex::SettingsFilePath);
    return {place.Top, place.Left, place.Height, place.Width};
}

GraphWindowPlace TGraphForm::SavedPlace() const
{
    // The size is applied before the window system frames the window, so it is kept as applied:
    // a window framed by a window manager then keeps its size from run to run instead of
    // growing by its frame each time.
    if (!everShown_)
        return readPlace_;
    const QRect bounds = isMinimized() ? normalGeometry() : geometry();
    return {pos().y(), pos().x(), bounds.height(), bounds.width()};
}

QRect TGraphForm::ReadoutRect(QPoint anchor, QSize textExtent, int screenRight)
{
    const int width = textExtent.width() + 10;
    const int left = anchor.x() + width > screenRight ? anchor.x() - width : anchor.x();
    return {left, anchor.y(), width, textExtent.height()};
}

void TGraphForm::BuildGraphs()
{
    if (MainForm)
        BuildGraphs(MainForm->Results());
}

void TGraphForm::BuildGraphs(const tarvex::DesignResults& results)
{
    ClearImage();
    for (auto& slot : graphs_)
        slot.reset();
    int left = FirstGraphLeft;
    int bottom = FirstGraphBottom;
    for (std::size_t k = 0; k < graphs_.size(); ++k) {
        const tarvex::GraphSeries& series = tarvex::GraphSet[k];
        graphs_[k] = std::make_unique<CGraph>(series.Name, series.Units, series.Picture, left, bottom, GraphWidth,
                                              GraphHeight, StationIntervals, results.*series.Values);
        DrawGraph(*graphs_[k]);
        if (k == 5) {
            left += GraphColumnStep;
            bottom = FirstGraphBottom;
        } else {
            bottom += GraphRowStep;
        }
    }
    image_->update();
}

void TGraphForm::ClearImage() { bitmap_.fill(Qt::black); }

void TGraphForm::DrawGraph(const CGraph& g)
{
    const QRgb white = qRgb(255, 255, 255);
    const QRgb yellow = qRgb(255, 255, 0);
    LineTo(bitmap_, {g.Left, g.Bottom}, {g.Left + g.Width, g.Bottom}, white);
    LineTo(bitmap_, {g.Left, g.Bottom}, {g.Left, g.Bottom - g.Height}, white);

    {
        QPainter painter(&bitmap_);
        painter.setFont(TitleFont());
        const QFontMetrics metrics = painter.fontMetrics();
        const QString name = QString::fromStdString(g.Name);
        const int textHeight = metrics.height();
        const int textWidth = metrics.horizontalAdvance(name);
        const int textLeft = g.Left - textWidth - 10;
        const int textTop = g.Bottom - (g.Height - textHeight) / 2 - textHeight;
        // Opaque: the title covers whatever an earlier graph drew behind it.
        painter.fillRect(textLeft, textTop, textWidth, textHeight, Qt::black);
        painter.setPen(QColor(yellow));
        painter.drawText(textLeft, textTop + metrics.ascent(), name);
    }

    QPoint from(g.StationX(tarvex::FirstShownStation), g.StationY(tarvex::FirstShownStation));
    for (int station = tarvex::FirstShownStation + 1; station < tarvex::StationCount; ++station) {
        const QPoint to(g.StationX(station), g.StationY(station));
        LineTo(bitmap_, from, to, yellow);
        from = to;
    }
}

void LineTo(QImage& image, QPoint from, QPoint to, QRgb colour)
{
    const int width = image.width();
    const int height = image.height();
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    int x = from.x();
    int y = from.y();
    while (x != to.x() || y != to.y()) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void TGraphForm::ImageMouseMove(int x, int y)
{
    RunHandler([&] {
        const int index = HitGraph(graphs_, x, y);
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
        if (!screen)
            screen = this->screen();
        const QRect area = screen->geometry();
        readoutHint_->ActivateHint(ReadoutRect(anchor, readoutHint_->TextExtent(text), area.x() + area.width()),
                                   text);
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
    if (index < 0 || !TableForm)
        return;
    const CGraph& g = *graphs_[static_cast<std::size_t>(index)];
    TableForm->SetGraph(g.Name, g.Units, g.Picture, g.Values, currentStation_);
    TableForm->Repaint();
    TableForm->show();
    TableForm->raise();
}

void TGraphForm::PopupMenuPopup()
{
    RunHandler([this] { readoutHint_->ReleaseHint(); });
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
        currentStation_ = tarvex::FirstShownStation;
        OpenTableAt(image_->mapFromGlobal(QCursor::pos()));
    });
}

void TGraphForm::UpdateMaximumSize()
{
    setMaximumSize(size() - scrollArea_->viewport()->size() + bitmap_.size());
}

bool TGraphForm::event(QEvent* event)
{
    // The read-out belongs to the pointer over this window: once the pointer is elsewhere,
    // whichever window is active, it goes.
    if (event->type() == QEvent::Leave)
        readoutHint_->ReleaseHint();
    if (event->type() == QEvent::Show)
        everShown_ = true;
    return QWidget::event(event);
}

bool TGraphForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize) {
        UpdateMaximumSize();
    } else if (watched == image_) {
        switch (event->type()) {
        case QEvent::MouseMove: {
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
            const bool click = pressedOnImage_ && image_->rect().contains(mouse->position().toPoint());
            pressedOnImage_ = false;
            if (click)
                ImageClick(mouse->globalPosition().toPoint());
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TGraphForm::contextMenuEvent(QContextMenuEvent* event)
{
    popupMenu_->popup(event->globalPos());
    event->accept();
}

void TGraphForm::hideEvent(QHideEvent* event)
{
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
