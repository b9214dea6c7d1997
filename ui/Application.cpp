#include "Application.h"

#include "DesignFileCommands.h"
#include "DesignSession.h"
#include "MessageSeam.h"
#include "SettingsFile.h"
#include "Fonts.h"

#include <QFile>
#include <QFont>
#include <QIcon>

#include <string>
#include <utility>

namespace {

const QString IconResource = QStringLiteral(":/tarvex.svg");

// Only closing the main window ends the program: a graph, table or ReadMe window left open must
// neither keep the loop running nor end it when closed on its own.
void KeepFromQuitting(QWidget& window) { window.setAttribute(Qt::WA_QuitOnClose, false); }

void ShowInFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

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
    QApplication::setFont(tarvex::report::SansPixelFont(11));
    if (QFile::exists(IconResource))
        application.setWindowIcon(QIcon(IconResource));
}

void ConnectTable(TGraphForm& graph, TTableForm& table)
{
    QObject::connect(&graph, &TGraphForm::tableRequested, &table, &TTableForm::ShowGraph);
}

TForms::TForms(DesignSession& session, const std::string& settingsPath)
    : MainForm(session, settingsPath), GraphForm(session, settingsPath), TableForm(session, settingsPath),
      ExploreForm(session, settingsPath), PerformanceForm(session, settingsPath), BuildSheetForm(session, settingsPath)
{
    KeepFromQuitting(ExploreForm);
    QObject::connect(&MainForm, &TMainForm::exploreWindowRequested, &ExploreForm, [this] { ShowInFront(ExploreForm); });
    // A design chosen in the explorer is seen where it was loaded, not behind the explorer.
    QObject::connect(&ExploreForm, &TExploreForm::designLoaded, &MainForm, [this] { ShowInFront(MainForm); });
    // An explorer still open closes with the program, so its place is kept for the next run.
    QObject::connect(&MainForm, &TMainForm::settingsWanted, &ExploreForm, [this] {
        if (ExploreForm.isVisible())
            ExploreForm.close();
    });
    KeepFromQuitting(AboutForm);
    KeepFromQuitting(GraphForm);
    KeepFromQuitting(TableForm);
    KeepFromQuitting(ReadMeForm);
    KeepFromQuitting(PerformanceForm);
    KeepFromQuitting(BuildSheetForm);
    QObject::connect(&MainForm, &TMainForm::graphWindowRequested, &GraphForm, [this] { ShowInFront(GraphForm); });
    QObject::connect(&MainForm, &TMainForm::readMeWindowRequested, &ReadMeForm, [this] { ShowInFront(ReadMeForm); });
    QObject::connect(&MainForm, &TMainForm::performanceWindowRequested, &PerformanceForm,
                     [this] { ShowInFront(PerformanceForm); });
    QObject::connect(&MainForm, &TMainForm::settingsWritten, &PerformanceForm, [this, settingsPath] {
        tarvex::WriteWindowPlace(settingsPath, tarvex::PerformanceWindow, PerformanceForm.SavedPlace());
    });
    QObject::connect(&MainForm, &TMainForm::buildSheetWindowRequested, &BuildSheetForm,
                     [this] { ShowInFront(BuildSheetForm); });
    QObject::connect(&MainForm, &TMainForm::settingsWritten, &BuildSheetForm, [this, settingsPath] {
        tarvex::WriteWindowPlace(settingsPath, tarvex::BuildSheetWindow, BuildSheetForm.SavedPlace());
    });
    QObject::connect(&MainForm, &TMainForm::settingsWanted, &GraphForm,
                     [this](tarvex::WindowPlaces& places, std::string& versionText) {
                         places.Graph = GraphForm.SavedPlace();
                         places.Table = TableForm.SavedPlace();
                         versionText = AboutForm.GetVersionText().toStdString();
                     });
    ConnectTable(GraphForm, TableForm);
}

int RunForms(QApplication& application, const QString& designFile)
{
    RunHandler([&] {
        SetUpApplication(application);
        DesignSession session;
        TForms forms(session, tarvex::SettingsFilePath);
        forms.MainForm.show();
        if (!designFile.isEmpty())
            forms.MainForm.FileCommands().OpenDesignFile(designFile);
        application.exec();
    });
    return 0;
}

int RunApplication(int& argc, char** argv)
{
    TApplication application(argc, argv);
    // "tarvex FILE.tarvex", as a file manager starts it: the design opens with the window.
    const QStringList arguments = QCoreApplication::arguments();
    return RunForms(application, arguments.size() > 1 ? arguments.at(1) : QString());
}
