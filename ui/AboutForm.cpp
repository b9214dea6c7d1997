#include "AboutForm.h"

#include "VersionInfo.h"
#include "ui_AboutForm.h"
#include "Fonts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

namespace {

const QColor LinkBlue(0, 0, 255);
const QColor VisitedPurple(128, 0, 128);

// Two paragraphs, a line break and one empty line between them; sized to fit
// the 289 x 168 label in the window's 11-pixel font.
const char* const LongDescriptionText =
    "Tarvex is an extended version of a propeller design technique that its author "
    "presented to a chapter of an aviation association in October 1990.\n"
    "\n"
    "The extensions allow the user to vary the angle of attack (alpha), which affects "
    "the blade chord, and the tip velocity, which affects the prop diameter.  Several "
    "blade planforms are also provided for variety.  In addition, an effort is made to "
    "allow for degradation due to tip-loss.  The approach is substantially the same as "
    "one an aerodynamicist presented at an air-show forum some years back, together "
    "with material garnered from a variety of aerodynamic textbooks.";

}  // namespace

std::function<QString(const QString&)> TAboutForm::VersionReader = VersionValue;
std::function<bool(const QUrl&)> TAboutForm::UrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::AboutForm>())
{
    ui->setupUi(this);

    // "MS Sans Serif" 8 and 10 points at 96 dpi are 11 and 13 pixels high;
    // the .ui format can only store point sizes.
    setFont(tarvex::report::SansPixelFont(11));
    ui->ProgramName->setFont(tarvex::report::SansPixelFont(13));
    QFont linkFont = tarvex::report::SansPixelFont(11);
    linkFont.setUnderline(true);
    ui->URLLabel->setFont(linkFont);
    SetLinkColour(LinkBlue);
    ui->URLLabel->installEventFilter(this);

    ui->ProgramIcon->setPixmap(QIcon(QStringLiteral(":/tarvex.svg")).pixmap(32, 32));

    setFixedSize(321, 396);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);

    connect(ui->OKButton, &QPushButton::clicked, this, &TAboutForm::OKButtonClick);

    for (QLabel* label : {ui->ProgramName, ui->Version, ui->Copyright})
        label->adjustSize();

    FormCreate();
}

TAboutForm::~TAboutForm() = default;

QString TAboutForm::GetVersionText() const { return VersionText; }

void TAboutForm::FormCreate()
{
    if (const QCursor* cursor = QApplication::overrideCursor())
        SavedCursor = cursor->shape();

    setWindowTitle(QStringLiteral("About ") + QGuiApplication::applicationDisplayName());

    // Without a version block every label keeps its placeholder.
    if (!VersionReader)
        return;
    const auto query = [](const char* key) {
        return VersionReader(QLatin1StringView(VersionStringTablePath) + QLatin1StringView(key));
    };

    ui->ProgramName->setText(query("OriginalFilename"));
    ui->ProgramName->adjustSize();

    VersionText = query("FileVersion");
    ui->Version->setText(QStringLiteral("Version: ") + VersionText);
    ui->Version->adjustSize();

    ui->Copyright->setText(query("LegalCopyright"));
    ui->Copyright->adjustSize();

    ui->Description->setText(query("FileDescription"));

    ui->LongDescription->setText(QString::fromUtf8(LongDescriptionText));

    ui->URLLabel->setText(query("URL"));
}

void TAboutForm::OKButtonClick() { accept(); }

void TAboutForm::URLLabelClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (UrlOpener)
        UrlOpener(QUrl(ui->URLLabel->text(), QUrl::TolerantMode));
    // Popping the hourglass gives back the cursor that was in force before the
    // click, which is SavedCursor unless something else changed it meanwhile.
    QApplication::restoreOverrideCursor();
    SetLinkColour(VisitedPurple);
}

void TAboutForm::SetLinkColour(const QColor& colour)
{
    QPalette palette = ui->URLLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    ui->URLLabel->setPalette(palette);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->URLLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && ui->URLLabel->rect().contains(mouse->position().toPoint())) {
            URLLabelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::showEvent(QShowEvent* event)
{
    // Centred on the screen, not over the main window as a dialog would be.
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
