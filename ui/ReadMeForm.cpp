#include "ReadMeForm.h"

#include "ui_ReadMeForm.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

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

QImage RenderDrawing()
{
    QImage image(DrawingSize, QImage::Format_RGB32);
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

} // namespace

const char* const TReadMeForm::HintText = "grab splitter above drawing to resize; click on drawing to close";

TReadMeForm::TReadMeForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::ReadMeForm>())
{
    ui->setupUi(this);
    // A parent makes a child widget by default; this is a window of its own.
    setWindowFlags(windowFlags() | Qt::Window);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11); // "MS Sans Serif" 8 points at 96 dpi
    setFont(font);

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    ui->Splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: palette(button-text); }"));
    ui->Splitter->setStretchFactor(0, 0);
    ui->Splitter->setStretchFactor(1, 1);

    ui->RichEdit->setPlainText(LoadText());
    ui->RichEdit->setToolTip(QString::fromLatin1(HintText));
    ui->RichEdit->installEventFilter(this);
    ui->RichEdit->viewport()->installEventFilter(this);

    ui->Image->setPixmap(QPixmap::fromImage(RenderDrawing()));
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
    default:
        break;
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
    // Centred the first time only; afterwards it opens where the user left it.
    if (!PlacedOnScreen) {
        if (const QScreen* where = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(where->availableGeometry().center());
            move(frame.topLeft());
        }
        PlacedOnScreen = true;
    }
    QWidget::showEvent(event);
}
