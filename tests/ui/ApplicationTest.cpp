// Start-up, the end of the program, and the default error display that catches what the event
// handlers throw.

#include "Application.h"

#include "DesignDocument.h"
#include "DesignFileCommands.h"
#include "DesignSession.h"
#include "FileDialogQueue.h"
#include "MessageRecorder.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "SettingsFile.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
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

/// Whether a window shows or exports the design of the session, as a user sees it.
struct WindowsShowing {
    bool MainResults;
    bool Performance;
    bool BuildSheet;
    bool Graphs;
    bool operator==(const WindowsShowing&) const = default;
};

WindowsShowing Showing(TForms& forms)
{
    const auto anyEnabled = [](QWidget& window, const QStringList& texts) {
        bool enabled = false;
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (texts.contains(button->text()))
                enabled = enabled || button->isEnabled();
        }
        return enabled;
    };
    auto* pitch = forms.MainForm.findChild<QLineEdit*>(QStringLiteral("PitchEdit"));
    return {
        pitch->isEnabled() || !pitch->text().isEmpty(),
        forms.PerformanceForm.NumbersText() != QStringLiteral("Calculate a design first.") ||
            anyEnabled(forms.PerformanceForm, {QStringLiteral("Export CSV..."), QStringLiteral("JSBSim File..."),
                                               QStringLiteral("QPROP File...")}),
        forms.BuildSheetForm.Table()->rowCount() > 0 ||
            anyEnabled(forms.BuildSheetForm, {QStringLiteral("Templates PDF..."), QStringLiteral("DXF..."),
                                              QStringLiteral("STL..."), QStringLiteral("CSV...")}),
        forms.GraphForm.isVisible(),
    };
}

// Whenever the design changes, no window goes on showing or exporting the one before.
TEST(Application, EveryWindowShowsTheCurrentDesignOrNothing)
{
    struct Change {
        const char* What;
        std::function<void(TForms&, DesignSession&)> Make;
        std::size_t Messages;
    };
    const auto typed = [](const char* tipSpeed) {
        return [tipSpeed](TForms& forms, DesignSession& session) {
            tarvex::DesignInputTexts texts = session.InputTexts();
            texts.MaxTipSpeed = tipSpeed;
            session.SetInputTexts(texts);
            forms.MainForm.CalculateButtonClick();
        };
    };
    const std::array<Change, 4> changes = {{
        {"File > New", [](TForms& forms, DesignSession&) { forms.MainForm.FileCommands().NewDesign(); }, 0},
        {"a calculation with no design", typed("300"), 1},
        {"an input out of range", typed("10"), 1},
        {"an input that is no number", typed("fast"), 1},
    }};
    const WindowsShowing all{true, true, true, true};
    const WindowsShowing none{false, false, false, false};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        MessageRecorder recorder;
        DesignSession session;
        TForms forms(session, tarvex::SettingsFilePath);
        forms.MainForm.show();
        forms.MainForm.CalculateButtonClick();
        forms.PerformanceForm.show();
        forms.BuildSheetForm.show();
        forms.GraphForm.show();
        ASSERT_EQ(Showing(forms), all);
        change.Make(forms, session);
        EXPECT_FALSE(session.HasResults());
        EXPECT_EQ(Showing(forms), none);
        EXPECT_EQ(recorder.Messages.size(), change.Messages);

        // The next design shows everywhere again; the graphs come back when asked for.
        forms.MainForm.FileCommands().NewDesign();
        forms.MainForm.CalculateButtonClick();
        forms.GraphForm.show();
        EXPECT_EQ(Showing(forms), all);
    }
}

/// Draws every window shown, as the screen does at its next paint.
void DrawShownWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            EXPECT_FALSE(window->grab().isNull()) << window->metaObject()->className();
        }
    }
}

// Every tool window stays open and drawn while the design goes (File > New, a Calculate that
// fails, a file that designs nothing) and comes back (Open, Calculate). The Build Sheet drew the
// blade of the empty sheet after New and crashed; without a design it says what to do, as the
// Performance window does.
TEST(Application, ToolWindowsStayOpenWhileTheDesignGoesAndComes)
{
    MessageRecorder recorder;
    QTemporaryDir dir;
    DesignSession session;
    TForms forms(session, tarvex::SettingsFilePath);
    const auto file = [&](const char* name, const char* tipSpeed) {
        tarvex::DesignDocument doc;
        doc.Texts.MaxTipSpeed = tipSpeed;
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(tarvex::WriteDesignFile(path.toStdString(), doc), "");
        return path;
    };
    const QString designs = file("designs.tarvex", "750"), designsNothing = file("nothing.tarvex", "300");
    auto* tipSpeed = forms.MainForm.findChild<QLineEdit*>(QStringLiteral("MaxTipSpeedMaskEdit"));
    forms.MainForm.show();
    forms.MainForm.CalculateButtonClick();
    for (QWidget* window : std::initializer_list<QWidget*>{&forms.PerformanceForm, &forms.BuildSheetForm,
                                                           &forms.ExploreForm, &forms.GraphForm, &forms.ReadMeForm})
        window->show();
    emit forms.GraphForm.tableRequested(0, 11);
    ASSERT_TRUE(forms.TableForm.isVisible());
    DrawShownWindows();

    struct Step {
        const char* What;
        std::function<void()> Make;
        bool Designs;
        std::size_t Messages;
    };
    const std::array<Step, 6> steps = {{
        {"File > New", [&] { forms.MainForm.FileCommands().NewDesign(); }, false, 0},
        {"Calculate", [&] { forms.MainForm.CalculateButtonClick(); }, true, 0},
        {"a Calculate that fails",
         [&] {
             tipSpeed->setText(QStringLiteral("300"));
             QTest::keyClick(tipSpeed, Qt::Key_Return);
         },
         false, 1},
        {"Open", [&] { forms.MainForm.FileCommands().OpenDesignFile(designs); }, true, 0},
        {"Open of a file that designs nothing", [&] { forms.MainForm.FileCommands().OpenDesignFile(designsNothing); },
         false, 1},
        {"Calculate again",
         [&] {
             tipSpeed->setText(QStringLiteral("800"));
             QTest::keyClick(tipSpeed, Qt::Key_Return);
         },
         true, 0},
    }};
    const QString first = QStringLiteral("Calculate a design first.");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        recorder.Messages.clear();
        step.Make();
        ASSERT_EQ(session.HasResults(), step.Designs);
        EXPECT_EQ(recorder.Messages.size(), step.Messages);
        for (QWidget* window : std::initializer_list<QWidget*>{&forms.PerformanceForm, &forms.BuildSheetForm,
                                                               &forms.ExploreForm, &forms.ReadMeForm})
            EXPECT_TRUE(window->isVisible()) << window->metaObject()->className();
        EXPECT_EQ(forms.PerformanceForm.NumbersText() == first, !step.Designs);
        EXPECT_EQ(forms.BuildSheetForm.StrengthSummaryLabel()->text() == first, !step.Designs);
        EXPECT_EQ(forms.BuildSheetForm.Table()->rowCount() > 0, step.Designs);
        DrawShownWindows();
    }
}

// What a window says of the design it showed goes with that design: the file last written from
// the Performance window and the Build Sheet, the read-out of the curves on another tab, and in
// the main window the focus on a results button that New greys (Read Me took it, and Enter).
TEST(Application, NothingStaleStaysWhenTheDesignChanges)
{
    MessageRecorder recorder;
    FileDialogQueue dialogs;
    QTemporaryDir dir;
    DesignSession session;
    TForms forms(session, tarvex::SettingsFilePath);
    forms.MainForm.show();
    forms.MainForm.CalculateButtonClick();
    const auto button = [](const QWidget& window, const QString& text) {
        for (QPushButton* b : window.findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        ADD_FAILURE() << text.toStdString();
        return static_cast<QPushButton*>(nullptr);
    };
    const auto status = [](const QWidget& window) {
        return window.findChild<QLabel*>(QStringLiteral("exportStatus"))->text();
    };
    for (const auto& [window, text] : {std::pair<QWidget*, const char*>{&forms.PerformanceForm, "Export CSV..."},
                                       {&forms.BuildSheetForm, "CSV..."}}) {
        SCOPED_TRACE(text);
        window->show();
        dialogs.Answers.push_back(dir.filePath(QStringLiteral("%1.csv").arg(window->metaObject()->className())));
        button(*window, QString::fromLatin1(text))->click();
        EXPECT_TRUE(status(*window).startsWith(QStringLiteral("Wrote "))) << status(*window).toStdString();
    }
    auto* alpha = forms.MainForm.findChild<QLineEdit*>(QStringLiteral("AlphaMaskEdit"));
    alpha->setText(QStringLiteral("4"));
    forms.MainForm.CalculateButtonClick();
    ASSERT_TRUE(session.HasResults());
    EXPECT_EQ(status(forms.PerformanceForm), QString());
    EXPECT_EQ(status(forms.BuildSheetForm), QString());

    auto* graph = forms.MainForm.findChild<QPushButton*>(QStringLiteral("GraphButton"));
    graph->setFocus();
    ASSERT_EQ(forms.MainForm.focusWidget(), graph);
    const QSignalSpy readMe(&forms.MainForm, &TMainForm::readMeWindowRequested);
    forms.MainForm.FileCommands().NewDesign();
    ASSERT_FALSE(session.HasResults());
    EXPECT_EQ(forms.MainForm.focusWidget(), forms.MainForm.findChild<QPushButton*>(QStringLiteral("CalculateButton")));
    QTest::keyClick(forms.MainForm.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(session.HasResults()) << "Enter calculates";
    EXPECT_EQ(readMe.count(), 0);
    EXPECT_TRUE(recorder.Messages.empty());
}

/// The controls of `window` that Tab should stop at: shown, enabled, taking focus by Tab, and
/// not the inner edit of a list or number box.
std::vector<QWidget*> TabStops(QWidget& window)
{
    std::vector<QWidget*> stops;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QWidget* parent = w->parentWidget();
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent))
            stops.push_back(w);
    }
    return stops;
}

// Each tool window is worked with the keyboard alone: Tab reaches every control (a table is one
// stop, a chart none), Esc closes it, and the Calculate menu opens it by a shortcut.
TEST(Application, ToolWindowsAreWorkedWithTheKeyboard)
{
    MessageRecorder recorder;
    DesignSession session;
    TForms forms(session, tarvex::SettingsFilePath);
    forms.MainForm.show();
    forms.MainForm.CalculateButtonClick();
    struct Window {
        const char* Action;
        QWidget* Form;
    };
    const std::array<Window, 3> windows = {{
        {"Performance", &forms.PerformanceForm},
        {"BuildSheet", &forms.BuildSheetForm},
        {"Explore", &forms.ExploreForm},
    }};
    std::set<QKeySequence> shortcuts;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.Action);
        auto* action = forms.MainForm.findChild<QAction*>(QString::fromLatin1(w.Action));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->shortcut().isEmpty());
        shortcuts.insert(action->shortcut());
        // Pressed where the focus usually is, in an edit of the main window, which keeps
        // some keys for itself (Ctrl+E goes to the end of the line).
        auto* name = forms.MainForm.findChild<QLineEdit*>(QStringLiteral("AircraftNameMaskEdit"));
        forms.MainForm.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&forms.MainForm));
        name->setFocus();
        const QKeyCombination key = action->shortcut()[0];
        QTest::keyClick(name, key.key(), key.keyboardModifiers());
        ASSERT_TRUE(w.Form->isVisible()) << action->shortcut().toString().toStdString();
        w.Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.Form));

        const std::vector<QWidget*> stops = TabStops(*w.Form);
        ASSERT_FALSE(stops.empty());
        stops.front()->setFocus(Qt::TabFocusReason);
        std::set<QWidget*> reached;
        for (std::size_t press = 0; press < 2 * stops.size() + 4; ++press) {
            for (QWidget* at = QApplication::focusWidget(); at && at != w.Form; at = at->parentWidget())
                reached.insert(at);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* stop : stops) {
            const QString name = stop->objectName().isEmpty() ? QString::fromLatin1(stop->metaObject()->className())
                                                              : stop->objectName();
            EXPECT_TRUE(reached.count(stop)) << name.toStdString();
        }
        for (QWidget* at : reached)
            EXPECT_FALSE(at->inherits("QChartView")) << "a chart took the focus";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(w.Form->isVisible()) << "Esc closes the window";
        action->trigger();
        auto* close = w.Form->findChild<QPushButton*>(QStringLiteral("closeButton"));
        ASSERT_NE(close, nullptr);
        close->click();
        EXPECT_FALSE(w.Form->isVisible()) << "and so does its Close button";
    }
    EXPECT_EQ(shortcuts.size(), windows.size());

    // Enter in an explorer field starts the search: here one that cannot read its alphas.
    forms.ExploreForm.show();
    auto* alphas = forms.ExploreForm.findChild<QLineEdit*>(QStringLiteral("alphas"));
    ASSERT_NE(alphas, nullptr);
    alphas->setText(QStringLiteral("steep"));
    recorder.Messages.clear();
    QTest::keyClick(alphas, Qt::Key_Return);
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Caption, "Invalid Input");
    forms.ExploreForm.close();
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
