#pragma once

// Start-up and end of the desktop program: the application object, the design session, the
// windows over it and the message loop.

#include "AboutForm.h"
#include "BuildSheetForm.h"
#include "ExploreForm.h"
#include "GraphForm.h"
#include "MainForm.h"
#include "PerformanceForm.h"
#include "ReadMeForm.h"
#include "TableForm.h"

#include <QApplication>

#include <string>

class DesignSession;

/// Task-bar text, caption of the default error display, name in the About window.
inline constexpr const char* ApplicationTitle = "Tarvex";

/// The application object. Anything thrown by an event handler that was not caught nearer is
/// caught here, shown by the default error display, and the loop goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

/// Title, icon and font of the application object; the program's windows rely on them.
void SetUpApplication(QApplication& application);

/// A click on a graph of `graph` shows its table in `table`.
void ConnectTable(TGraphForm& graph, TTableForm& table);

/// The program's eight windows over one session, each made completely before the next, all
/// hidden, and connected: the main window's commands show the graph, ReadMe, explorer,
/// performance and build sheet windows, a graph click shows the table, and the main window's
/// close writes every place. They are destroyed in
/// the reverse order, and none refers to another, so that order does not matter either. If one
/// of them throws, the ones already made are destroyed and the error propagates.
struct TForms {
    TForms(DesignSession& session, const std::string& settingsPath);

    TMainForm MainForm;
    /// Never shown: it lends its version text to the settings file.
    TAboutForm AboutForm;
    TGraphForm GraphForm;
    TTableForm TableForm;
    TReadMeForm ReadMeForm;
    TExploreForm ExploreForm;
    TPerformanceForm PerformanceForm;
    TBuildSheetForm BuildSheetForm;
};

/// Start-up after the application object exists: title, session and windows, main window shown,
/// message loop until the main window has been closed, windows destroyed. An error during
/// start-up is shown by the default error display. A `designFile` given is opened once the main
/// window is shown. Always returns 0.
int RunForms(QApplication& application, const QString& designFile = QString());

/// The whole program: the application object, then RunForms. The first argument other than
/// Qt's own is a design file to open at start-up; the rest are ignored. Returns 0.
int RunApplication(int& argc, char** argv);
