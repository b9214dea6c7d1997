// The desktop program as it ships (the application object, the eight windows, the message loop
// of RunForms), driven by a script of user actions instead of a person, so that a test can
// print on a real print system. Each argument is one action, done in order once the loop runs:
//   calculate   clicks Calculate
//   print       chooses File > Print All
//   close       closes the main window, which ends the program as it always does
// Boxes the program would show are written to standard output instead, one line each:
// "MESSAGE [caption] text" (line breaks as "|"); every action done is followed by "DONE action".

#include "Application.h"
#include "MainForm.h"
#include "MessageSeam.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const std::vector<std::string> actions(argv + 1, argv + argc);

    SetMessageHandler([](QWidget*, const QString& caption, const QString& text, MessageIcon) {
        QString oneLine = text;
        oneLine.replace(QStringLiteral("\r\n"), QStringLiteral("|")).replace(QLatin1Char('\n'), QLatin1Char('|'));
        std::printf("MESSAGE [%s] %s\n", caption.toUtf8().constData(), oneLine.toUtf8().constData());
        std::fflush(stdout);
    });

    QTimer::singleShot(0, &application, [&actions] {
        // The main window lives on RunForms' stack: it is the one shown top-level window of its class.
        TMainForm* MainForm = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<TMainForm*>(window); main && main->isVisible())
                MainForm = main;
        }
        if (!MainForm) {
            std::printf("NO MAIN WINDOW\n");
            QApplication::exit(1);
        }
        for (const std::string& action : actions) {
            if (!MainForm)
                break;
            if (action == "calculate") {
                MainForm->findChild<QPushButton*>(QStringLiteral("CalculateButton"))->click();
            } else if (action == "print") {
                QAction* printAll = MainForm->findChild<QAction*>(QStringLiteral("PrintAll"));
                if (!printAll->isEnabled()) {
                    std::printf("DISABLED %s\n", action.c_str());
                    continue;
                }
                printAll->trigger();
            } else if (action == "close") {
                MainForm->close();
                MainForm = nullptr;
            } else {
                std::printf("UNKNOWN %s\n", action.c_str());
                continue;
            }
            std::printf("DONE %s\n", action.c_str());
            std::fflush(stdout);
        }
    });
    return RunForms(application);
}
