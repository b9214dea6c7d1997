#pragma once

// Start-up and end of the desktop program: the application object, the five windows and the
// message loop.

#include <QApplication>

class TMainForm;
class TAboutForm;
class TGraphForm;
class TTableForm;
class TReadMeForm;

/// The program's windows, one each, created hidden by CreateForms in this order and destroyed by
/// DestroyForms in the reverse order. Null before CreateForms and after DestroyForms.
extern TMainForm* MainForm;
extern TAboutForm* AboutForm;
extern TGraphForm* GraphForm;
extern TTableForm* TableForm;
extern TReadMeForm* ReadMeForm;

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

/// Creates the five windows, each completely before the next, all hidden. If one of them throws,
/// the ones already made stay made (DestroyForms releases them) and the error propagates.
void CreateForms();

/// Destroys the windows in the reverse order of their creation and clears the references.
void DestroyForms();

/// Start-up after the application object exists: title, windows, main window shown, message loop
/// until the main window has been closed, windows destroyed. An error during start-up is shown by
/// the default error display. Always returns 0.
int RunForms(QApplication& application);

/// The whole program: the application object, then RunForms. Arguments other than Qt's own are
/// ignored. Returns 0.
int RunApplication(int& argc, char** argv);
