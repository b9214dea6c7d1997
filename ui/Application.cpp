#include "Application.h"

#include "DesignSession.h"
#include "MessageSeam.h"
#include "SettingsFile.h"

#include <QFile>
#include <QIcon>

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
    if (QFile::exists(IconResource))
        application.setWindowIcon(QIcon(IconResource));
}

void ConnectTable(TGraphForm& graph, TTableForm& table)
{
    QObject::connect(&graph, &TGraphForm::tableRequested, &table, &TTableForm::ShowGraph);
}

TForms::TForms(DesignSession& session, const std::string& settingsPath)
    : MainForm(session, settingsPath), GraphForm(session, settingsPath), TableForm(session, settingsPath)
{
    KeepFromQuitting(AboutForm);
    KeepFromQuitting(GraphForm);
    KeepFromQuitting(TableForm);
    KeepFromQuitting(ReadMeForm);
    QObject::connect(&MainForm, &TMainForm::graphWindowRequested, &GraphForm, [this] { ShowInFront(GraphForm); });
    QObject::connect(&MainForm, &TMainForm::readMeWindowRequested, &ReadMeForm, [this] { ShowInFront(ReadMeForm); });
    QObject::connect(&MainForm, &TMainForm::settingsWanted, &GraphForm,
                     [this](tarvex::WindowPlaces& places, std::string& versionText) {
                         const GraphWindowPlace graph = GraphForm.SavedPlace();
                         places.Graph = {graph.Top, graph.Left, graph.Height, graph.Width};
                         const TableWindowPlace table = TableForm.SavedPlace();
                         places.Table = {table.Top, table.Left};
                         versionText = AboutForm.GetVersionText().toStdString();
                     });
    ConnectTable(GraphForm, TableForm);
}

int RunForms(QApplication& application)
{
    RunHandler([&] {
        SetUpApplication(application);
        DesignSession session;
        TForms forms(session, tarvex::SettingsFilePath);
        forms.MainForm.show();
        application.exec();
    });
    return 0;
}

int RunApplication(int& argc, char** argv)
{
    TApplication application(argc, argv);
    return RunForms(application);
}
