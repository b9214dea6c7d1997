#include "Application.h"

#include "AboutForm.h"
#include "GraphForm.h"
#include "MainForm.h"
#include "MessageSeam.h"
#include "ReadMeForm.h"
#include "TableForm.h"

#include <QFile>
#include <QFont>
#include <QIcon>

TMainForm* MainForm = nullptr;
TAboutForm* AboutForm = nullptr;
TGraphForm* GraphForm = nullptr;
TTableForm* TableForm = nullptr;
TReadMeForm* ReadMeForm = nullptr;

namespace {

const QString IconResource = QStringLiteral(":/tarvex.svg");

// Only closing the main window ends the program: a graph, table or ReadMe window left open must
// neither keep the loop running nor end it when closed on its own.
void KeepFromQuitting(QWidget* window) { window->setAttribute(Qt::WA_QuitOnClose, false); }

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void SetUpApplication(QApplication& application)
{
    // The name, not the display name: Qt would append a display name to every window caption.
    application.setApplicationName(QString::fromLatin1(ApplicationTitle));
    // Menus, message boxes and tooltips are windows of their own: they take the application's
    // font, not that of the window they belong to, and would fall back to the desktop's face.
    // The windows' 8 points at 96 dpi, set in pixels as the windows set theirs.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    QApplication::setFont(font);
    if (QFile::exists(IconResource))
        application.setWindowIcon(QIcon(IconResource));
}

void CreateForms()
{
    MainForm = new TMainForm();
    AboutForm = new TAboutForm();
    KeepFromQuitting(AboutForm);
    GraphForm = new TGraphForm();
    KeepFromQuitting(GraphForm);
    TableForm = new TTableForm();
    KeepFromQuitting(TableForm);
    ReadMeForm = new TReadMeForm();
    KeepFromQuitting(ReadMeForm);
}

void DestroyForms()
{
    delete ReadMeForm;
    ReadMeForm = nullptr;
    delete TableForm;
    TableForm = nullptr;
    delete GraphForm;
    GraphForm = nullptr;
    delete AboutForm;
    AboutForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

int RunForms(QApplication& application)
{
    RunHandler([&] {
        SetUpApplication(application);
        CreateForms();
        MainForm->show();
        application.exec();
    });
    DestroyForms();
    return 0;
}

int RunApplication(int& argc, char** argv)
{
    TApplication application(argc, argv);
    return RunForms(application);
}
