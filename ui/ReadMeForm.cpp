#include "ReadMeForm.h"

#include "TextFlow.h"
#include "ui_ReadMeForm.h"
#include "Fonts.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSize DrawingSize(581, 400);
constexpr int TextHeight = 225;

QString LoadText()
{
    QFile file(QStringLiteral(":/ReadMe.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The file ends its last line with a newline; the text control would read
    // that as one more, empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

/// Prose starts at the left margin; the equations are indented.
bool IsProse(QStringView line) { return !line.isEmpty() && !line.front().isSpace(); }

/// The widest run of text the layout may not break: a whole equation line, or a paragraph's
/// word with its neighbour (a line that could not take the neighbour would hold one word).
qreal WidestUnbreakableRun(const QString& paragraph, const QFontMetricsF& metrics)
{
    if (!IsProse(paragraph)) {
        // The indent takes room; trailing spaces hang past the edge.
        qsizetype end = paragraph.size();
        while (end > 0 && paragraph[end - 1].isSpace())
            --end;
        return metrics.horizontalAdvance(paragraph.left(end));
    }
    // Words as the layout sees them: no-break spaces hold their neighbours together.
    qreal widest = 0;
    qsizetype previousStart = -1;
    qsizetype i = 0;
    while (i < paragraph.size()) {
        if (paragraph[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < paragraph.size() && paragraph[i] != QLatin1Char(' '))
            ++i;
        const qsizetype from = previousStart < 0 ? start : previousStart;
        widest = std::max(widest, metrics.horizontalAdvance(paragraph.mid(from, i - from)));
        previousStart = start;
    }
    return widest;
}

}  // namespace

QString FlowReadMeText(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList paragraphs;
    QString paragraph;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        paragraph += line;
        const bool runsOn =
            IsProse(line) && line.endsWith(QLatin1Char(' ')) && i + 1 < lines.size() && IsProse(lines[i + 1]);
        if (runsOn)
            continue;
        if (IsProse(paragraph))
            KeepLastTwoWordsTogether(paragraph);
        paragraphs.append(paragraph);
        paragraph.clear();
    }
    return paragraphs.join(QLatin1Char('\n'));
}

QImage RenderReadMeDrawing(qreal devicePixelRatio)
{
    QImage image((QSizeF(DrawingSize) * devicePixelRatio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/readme-drawing.svg"));
    if (renderer.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), DrawingSize));
    }
    return image;
}

QRect FirstPlaceOnScreen(const QRect& frame, const QRect& available)
{
    QRect place(QPoint(0, 0), frame.size().boundedTo(available.size()));
    place.moveCenter(available.center());
    return place;
}

const char* const TReadMeForm::HintText = "grab splitter above drawing to resize; click on drawing to close";

TReadMeForm::TReadMeForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ReadMeForm>())
{
    ui->setupUi(this);
    // A parent makes a child widget by default; this is a window of its own.
    setWindowFlags(windowFlags() | Qt::Window);

    setFont(tarvex::report::SansPixelFont(11));  // "MS Sans Serif" 8 points at 96 dpi

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    ui->Splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: palette(button-text); }"));
    ui->Splitter->setStretchFactor(0, 0);
    ui->Splitter->setStretchFactor(1, 1);

    // Whole words only: a word cut in two is worse than one that moves down a line.
    ui->RichEdit->setWordWrapMode(QTextOption::WordWrap);
    ui->RichEdit->setPlainText(FlowReadMeText(LoadText()));
    SetNarrowestTextWidth();
    ui->RichEdit->setToolTip(QString::fromLatin1(HintText));
    ui->RichEdit->installEventFilter(this);
    ui->RichEdit->viewport()->installEventFilter(this);

    ShowDrawingSharp();
    ui->Image->setToolTip(QString::fromLatin1(HintText));
    ui->Image->installEventFilter(this);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(ui->mnClose);
    connect(ui->mnClose, &QAction::triggered, this, &TReadMeForm::mnCloseClick);

    resize(578, 545);
    ui->Splitter->setSizes({TextHeight, height() - TextHeight - ui->Splitter->handleWidth()});
}

TReadMeForm::~TReadMeForm() = default;

void TReadMeForm::SetNarrowestTextWidth()
{
    const QFontMetricsF metrics(ui->RichEdit->font());
    qreal widest = 0;
    const QTextDocument* document = ui->RichEdit->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        widest = std::max(widest, WidestUnbreakableRun(block.text(), metrics));
    // The text is laid out inside the document's margins, beside the scroll bar that a narrow
    // window shows; the extra pixel absorbs the rounding of fractional advances.
    const int margins = static_cast<int>(std::ceil(2 * document->documentMargin())) + 2 * ui->RichEdit->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->RichEdit->verticalScrollBar());
    ui->RichEdit->setMinimumWidth(static_cast<int>(std::ceil(widest)) + 1 + margins + scrollBar);
}

void TReadMeForm::ShowDrawingSharp()
{
    // Drawn for the screen's pixels: a picture drawn at 100 % and enlarged would be blurred.
    const qreal ratio = devicePixelRatio();
    if (ui->Image->pixmap().isNull() || ui->Image->pixmap().devicePixelRatio() != ratio)
        ui->Image->setPixmap(QPixmap::fromImage(RenderReadMeDrawing(ratio)));
}

void TReadMeForm::FormClick() { hide(); }

void TReadMeForm::mnCloseClick() { hide(); }

void TReadMeForm::RichEditMouseDown() { hide(); }

bool TReadMeForm::FormKeyPress(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    hide();
    return true;
}

bool TReadMeForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Any button in the text closes; the scroll bar is a widget of its own
        // and never comes through here.
        if (watched == ui->RichEdit->viewport()) {
            RichEditMouseDown();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == ui->Image) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && ui->Image->rect().contains(mouse->position().toPoint())) {
                FormClick();
                return true;
            }
        }
        break;
    case QEvent::KeyPress:
        // The window sees keys before its text does, so Esc closes even there.
        if (watched == ui->RichEdit && FormKeyPress(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TReadMeForm::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyPress(event))
        QWidget::keyPressEvent(event);
}

void TReadMeForm::mousePressEvent(QMouseEvent* event)
{
    // Taking the press makes the release come here too, for a click on the background.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void TReadMeForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FormClick();
    else
        QWidget::mouseReleaseEvent(event);
}

void TReadMeForm::contextMenuEvent(QContextMenuEvent* event)
{
    // popup(), not exec(): the menu must not hold a nested event loop open.
    PopupMenu->popup(event->globalPos());
    event->accept();
}

void TReadMeForm::showEvent(QShowEvent* event)
{
    ShowDrawingSharp();  // the window may have moved to a screen of another scale since
    // Centred the first time only; afterwards it opens where the user left it.
    if (!PlacedOnScreen) {
        if (const QScreen* where = screen()) {
            const QRect frame = frameGeometry();
            const QRect place = FirstPlaceOnScreen(frame, where->availableGeometry());
            if (place.size() != frame.size())
                resize(size() - (frame.size() - place.size()));
            move(place.topLeft());
        }
        PlacedOnScreen = true;
    }
    QWidget::showEvent(event);
}
