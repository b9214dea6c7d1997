// Start-up, the end of the program, and the default error display that catches what the event
// handlers throw.

#include "Application.h"

#include "DesignSession.h"
#include "MessageRecorder.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "SettingsFile.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The program's windows that exist now, in the order of their creation.
std::vector<QWidget*> Forms()
{
    std::vector<QWidget*> forms;
    for (const char* name : {"TMainForm", "TAboutForm", "TGraphForm", "TTableForm", "TReadMeForm"}) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qstrcmp(window->metaObject()->className(), name) == 0)
                forms.push_back(window);
        }
    }
    return forms;
}

TEST(Application, CreatesFiveHiddenWindowsAndDestroysThemAll)
{
    {
        DesignSession session;
        const TForms forms(session, tarvex::SettingsFilePath);
        ASSERT_EQ(Forms().size(), 5u);
        for (QWidget* form : Forms()) {
            EXPECT_TRUE(form->isWindow());
            EXPECT_FALSE(form->isVisible()) << form->metaObject()->className();
        }
        // Only closing the main window may end the program.
        for (QWidget* form : Forms())
            EXPECT_EQ(form->testAttribute(Qt::WA_QuitOnClose), form == &forms.MainForm)
                << form->metaObject()->className();
    }
    EXPECT_TRUE(Forms().empty());
}

TEST(Application, WindowsMayGoInAnyOrder)
{
    // Each window holds only the session; a window that is gone is simply no longer told.
    // (A sanitizer build turns any reference left behind into a failure here.)
    MessageRecorder recorder;
    DesignSession session;
    auto main = std::make_unique<TMainForm>(session, tarvex::SettingsFilePath);
    auto graph = std::make_unique<TGraphForm>(session, tarvex::SettingsFilePath);
    auto table = std::make_unique<TTableForm>(session, tarvex::SettingsFilePath);
    ConnectTable(*graph, *table);
    main->CalculateButtonClick();
    emit graph->tableRequested(2, 30);
    ASSERT_TRUE(table->isVisible());

    main.reset();
    table->ShowGraph(0, 11);
    graph.reset();
    session.SetResults(session.Inputs(), session.Results());
    table->Repaint();
    EXPECT_EQ(table->windowTitle(), "Lift vs. Prop Radius");

    graph = std::make_unique<TGraphForm>(session, tarvex::SettingsFilePath);
    EXPECT_NE(graph->Graphs()[0], nullptr) << "a late window draws the results already there";
    table.reset();
    emit graph->tableRequested(0, 11);
    session.SetResults(session.Inputs(), session.Results());
    EXPECT_TRUE(recorder.Messages.empty());
}

TEST(Application, TheTitleIsTarvex) { EXPECT_EQ(QCoreApplication::applicationName(), "Tarvex"); }

/// The face and size that the font resolves to on this machine, not merely the one asked for.
std::pair<std::string, int> Resolved(const QWidget& widget)
{
    const QFontInfo info(widget.font());
    return {info.family().toStdString(), info.pixelSize()};
}

TEST(Application, MenusMessageBoxesAndTooltipsUseTheWindowsFont)
{
    // The windows' own 8-point Liberation Sans, 11 pixels at 96 dpi.
    const std::pair<std::string, int> windows = {"Liberation Sans", 11};

    // A popup menu is a window of its own: it takes the application's font, not its parent's.
    QMenu menu;
    menu.addAction(QStringLiteral("&Close"));
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(Resolved(menu), windows);
    menu.close();

    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    EXPECT_EQ(Resolved(*file), windows);

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tarvex"), QStringLiteral("Something failed."),
                    QMessageBox::Ok);
    box.show();  // not exec(): nothing may wait for a click here
    const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Resolved(*text), windows);
    EXPECT_EQ(Resolved(*box.button(QMessageBox::Ok)), windows);
    box.close();

    QWidget owner;
    owner.setGeometry(0, 0, 100, 100);
    owner.show();
    QToolTip::showText(owner.mapToGlobal(QPoint(50, 50)), QStringLiteral("a hint"), &owner);
    const QWidgetList windowsShown = QApplication::topLevelWidgets();
    const auto tip = std::find_if(windowsShown.begin(), windowsShown.end(),
                                  [](const QWidget* w) { return w->inherits("QTipLabel") && w->isVisible(); });
    ASSERT_NE(tip, windowsShown.end());
    EXPECT_EQ(Resolved(**tip), windows);
    QToolTip::hideText();
}

TEST(Application, RunsWithOnlyTheMainWindowShownUntilItIsClosed)
{
    MessageRecorder recorder;
    qApp->setQuitOnLastWindowClosed(true);
    std::vector<bool> visibleWhileRunning;
    bool closedByExit = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* form : Forms())
            visibleWhileRunning.push_back(form->isVisible());
        Forms().front()->findChild<QPushButton*>("ExitButton")->click();
        closedByExit = true;
    });
    // Keeps a broken Exit from hanging the test run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);

    const int exitCode = RunForms(*qApp);
    const bool guardFired = !guard.isActive();
    guard.stop();
    qApp->setQuitOnLastWindowClosed(false);

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(closedByExit);
    EXPECT_FALSE(guardFired) << "the loop did not end when the main window closed";
    EXPECT_EQ(visibleWhileRunning, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_TRUE(Forms().empty()) << "the windows are gone with the loop";
    EXPECT_TRUE(recorder.Messages.empty());
}

TEST(DefaultErrorDisplay, AddsAFullStopAfterACharacterAboveIt)
{
    struct Case {
        const char* Message;
        const char* Shown;
    };
    constexpr std::array cases = {
        Case{"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        Case{"", ""},
        Case{"ends with a stop.", "ends with a stop."},
        Case{"Unable to write to .\\Tarvex.ini", "Unable to write to .\\Tarvex.ini."},
        Case{"closing bracket)", "closing bracket)"},  // ')' comes before '.'
        Case{"dash -", "dash -"},                      // '-' comes just before '.'
        Case{"slash /", "slash /."},                   // '/' comes just after '.'
        Case{"digit 7", "digit 7."},
        Case{"space ", "space "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultErrorText(QString::fromUtf8(c.Message)), QString::fromUtf8(c.Shown)) << c.Message;
}

TEST(MessageBoxText, EndsLinesWithLineFeedsAndKeepsTheLastTwoWordsOfEachTogether)
{
    struct Case {
        const char* Message;
        const char* Shown;  // U+00A0 is the no-break space
    };
    constexpr std::array cases = {
        Case{"Click on a Graph to display a corresponding table of data.",
             "Click on a Graph to display a corresponding table of\u00a0data."},
        Case{"The program is unable to calculate.\r\nTry other inputs.",
             "The program is unable to\u00a0calculate.\nTry other\u00a0inputs."},
        Case{"first line\r\n\r\nafter an empty one", "first\u00a0line\n\nafter an empty\u00a0one"},
        Case{"'x' is not a valid floating point value.", "'x' is not a valid floating point\u00a0value."},
        Case{"Word", "Word"},
        Case{"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxText(QString::fromUtf8(c.Message)).toStdString(), c.Shown) << c.Message;
}

TEST(DefaultErrorDisplay, AnErrorInAHandlerIsShownAndStopsOnlyThatHandler)
{
    MessageRecorder recorder;
    bool finished = false;
    RunHandler([&] {
        throw tarvex::ConvertError("'x' is not a valid floating point value");
        finished = true;
    });
    EXPECT_FALSE(finished);
    const std::vector<ShownMessage> expected = {
        {"Tarvex", "'x' is not a valid floating point value.", MessageIcon::Stop}};
    EXPECT_EQ(recorder.Messages, expected);

    RunHandler([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(recorder.Messages.size(), 1u);
}

/// An object whose event handler fails, as a window's handler might.
class FailingObject : public QObject {
protected:
    bool event(QEvent*) override { throw std::runtime_error("Unable to write to .\\Tarvex.ini"); }
};

TEST(DefaultErrorDisplay, TheApplicationCatchesWhatAnEventHandlerThrows)
{
    ASSERT_NE(qobject_cast<TApplication*>(qApp), nullptr);
    MessageRecorder recorder;
    FailingObject failing;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&failing, &event));
    const std::vector<ShownMessage> expected = {{"Tarvex", "Unable to write to .\\Tarvex.ini.", MessageIcon::Stop}};
    EXPECT_EQ(recorder.Messages, expected);
}

}  // namespace
