// Design files and units in the desktop program: the File menu's commands, the caption, the
// question before unsaved changes are lost, dropped files, and View > Units. Every dialog and
// question goes through the seams, answered from a queue.

#include "DesignFileCommands.h"

#include "Application.h"
#include "DesignCommand.h"
#include "DesignDocument.h"
#include "DesignSession.h"
#include "DesignSummary.h"
#include "DocumentSettings.h"
#include "GraphForm.h"
#include "MainForm.h"
#include "MessageRecorder.h"
#include "NumberFormat.h"
#include "TableForm.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <sstream>

namespace {

using tarvex::UnitSystem;

// Drives the main window as a user would, through menu actions, edits, drops and closing, and
// checks the window, the shared session and the files written. The fixture puts its own handlers
// in place of the file dialog and the save question: they record each call and take the next entry
// from a queue, so a test has to queue its paths and answers before it triggers a command. Design
// files and settings live in a temporary folder. For results, the command-line program is run on
// the same file and compared with the session. The start-up test stands apart and runs the
// program's real event loop.
struct DialogCall {
    FileDialogKind Kind;
    QString Start;
    QString Filter;
};

/// tarvex-design's results for the design file at `file`, in SI units, are the session's bit for bit.
void ExpectDesignOfFile(const std::string& file, const DesignSession& session)
{
    // Kept in a named string because argv holds a pointer into it during the run.
    const std::string input = "--input=" + file;
    const char* argv[] = {"tarvex-design", input.c_str(), "--format", "json"};
    std::ostringstream out;
    std::ostringstream err;
    // A failed ASSERT leaves this helper only; the calling test is marked failed but goes on.
    ASSERT_EQ(tarvex::cli::RunDesignCommand(4, argv, out, err), tarvex::cli::ExitDesigned) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    // The session keeps its results in US units, so they are converted before the comparison. The
    // caller must have saved the file in SI units and the session must have results.
    const tarvex::DesignResults shown = tarvex::ResultsInUnits(session.Results(), UnitSystem::SI);
    // Compared as exact doubles, so even a last-digit difference in the input texts or the
    // conversion is caught.
    EXPECT_EQ(json["results"]["Diameter"].get<double>(), shown.Diameter);
    EXPECT_EQ(json["results"]["ThrustTotal"].get<double>(), shown.ThrustTotal);
    EXPECT_EQ(json["results"]["Efficiency"].get<double>(), shown.Efficiency);
    EXPECT_EQ(json["stations"]["Chord"][38].get<double>(), shown.Chord[38]);
}

// The order of the members matters. The queues come first, then the handlers are swapped, and the
// session and the window are built last, so the window never meets the real dialogs. Destruction
// runs the other way, with the window going before the session and the folder.
class DesignFileCommandsTest : public ::testing::Test {
protected:
    DesignFileCommandsTest()
        : previousQuestion_(SetSaveQuestionHandler([this](QWidget*, const QString& name) {
              Questions.push_back(name);
              EXPECT_FALSE(Answers.empty()) << "unexpected question about " << name.toStdString();
              // EXPECT_FALSE does not stop the handler, and front() on an empty deque is
              // undefined. Cancel is the answer that neither writes nor drops the design.
              if (Answers.empty())
                  return SaveChoice::Cancel;
              const SaveChoice answer = Answers.front();
              Answers.pop_front();
              return answer;
          })),
          previousDialog_(SetFileDialogHandler(
              [this](QWidget*, FileDialogKind kind, const QString&, const QString& start, const QString& filter) {
                  Dialogs.push_back({kind, start, filter});
                  // An empty path is what a cancelled dialog gives. Unlike an unexpected question
                  // it is no failure, and some tests leave the queue empty on purpose.
                  if (Paths.empty())
                      return QString();
                  const QString path = Paths.front();
                  Paths.pop_front();
                  return path;
              }))
    {
        form->show();
    }
    ~DesignFileCommandsTest() override
    {
        // The handlers hold a pointer to this fixture, so they must be taken out before it goes;
        // otherwise the next dialog would call into a dead object.
        SetFileDialogHandler(previousDialog_);
        SetSaveQuestionHandler(previousQuestion_);
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // An unknown object name gives null, and the callers use the result unchecked, so the names
    // must match those set in the form.
    QLineEdit* Edit(const char* name) const { return form->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QLabel* Label(const char* name) const { return form->findChild<QLabel*>(QString::fromLatin1(name)); }
    QString EditText(const char* name) const { return Edit(name)->text(); }

    /// The File or View menu's action with this text.
    QAction* MenuAction(const QString& text) const
    {
        // The whole text has to match, including the ampersand and the dots, and the first match
        // among all the window's descendants is taken.
        for (QAction* action : form->findChildren<QAction*>()) {
            if (action->text() == text)
                return action;
        }
        // This records a failure but does not stop the test, so null reaches the caller. Check the
        // result first where the action may be absent, as for a recent file.
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    TDesignFileCommands& Commands() const { return form->FileCommands(); }

    QTemporaryDir dir;
    // Built from dir, so it must be declared after it. Each test gets a fresh folder and so starts
    // with no saved units or recent files.
    const std::string ini = dir.filePath(QStringLiteral("Tarvex.ini")).toStdString();
    MessageRecorder recorder;
    std::deque<SaveChoice> Answers;
    std::vector<QString> Questions;
    std::deque<QString> Paths;
    std::vector<DialogCall> Dialogs;

private:
    // Placed before the window on purpose: initialising these two members is what installs the
    // handlers.
    SaveQuestionHandler previousQuestion_;
    FileDialogHandler previousDialog_;

protected:
    // Must stay ahead of mainForm, which is constructed from it and has to be destroyed first.
    DesignSession session;
    TMainForm mainForm{session, ini};
    TMainForm* const form = &mainForm;
};

TEST_F(DesignFileCommandsTest, MenuHasTheUsualCommandsAndShortcuts)
{
    EXPECT_EQ(MenuAction(QStringLiteral("&New"))->shortcut(), QKeySequence(QKeySequence::New));
    EXPECT_EQ(MenuAction(QStringLiteral("&Open..."))->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(MenuAction(QStringLiteral("&Save"))->shortcut(), QKeySequence(QKeySequence::Save));
    // Written out because the keys behind QKeySequence::SaveAs depend on the platform.
    EXPECT_EQ(MenuAction(QStringLiteral("Save &As..."))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // Above Print All and Exit, in that order.
    const QList<QAction*> file = form->findChild<QMenu*>(QStringLiteral("File"))->actions();
    EXPECT_EQ(file.front()->text(), QStringLiteral("&New"));
    EXPECT_EQ(file.back()->objectName(), QStringLiteral("Exit"));
    // With no settings saved yet, the window starts in US units.
    EXPECT_TRUE(MenuAction(QStringLiteral("&US customary"))->isChecked());
}

// With no document nothing changes: the caption is the program's name and closing asks nothing.
TEST_F(DesignFileCommandsTest, WithoutADocumentCaptionAndCloseAreAsBefore)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex"));
    Edit("AlphaMaskEdit")->setText(QStringLiteral("3"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex"));
    EXPECT_FALSE(form->isWindowModified());
    // close() returns true only if the window accepted it. A question here would find the queue
    // empty, fail the test and be answered with Cancel.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(Questions.empty());
}

TEST_F(DesignFileCommandsTest, SaveAsThenSaveKeepTheTextsTyped)
{
    // Quotes and a letter outside ASCII have to survive the escaping and encoding of the file.
    Edit("AircraftNameMaskEdit")->setText(QStringLiteral("Wing \"Ü\" 2"));
    Edit("AlphaMaskEdit")->setText(QStringLiteral(" 2.50 "));
    Edit("CruiseRPMMaskEdit")->setText(QStringLiteral("2,600"));  // not a number: kept as typed
    form->findChild<QComboBox*>(QStringLiteral("PlanformComboBox"))->setCurrentIndex(1);
    // Given without an extension: the save has to add .tarvex, as the file name checked below
    // shows.
    Paths.push_back(Path("wing"));
    MenuAction(QStringLiteral("&Save"))->trigger();  // no document yet: Save asks for a name

    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, FileDialogKind::Save);
    EXPECT_EQ(Dialogs[0].Filter, QStringLiteral("Tarvex designs (*.tarvex)"));
    ASSERT_TRUE(QFile::exists(Path("wing.tarvex")));
    const tarvex::DesignDocument saved = tarvex::ReadDesignFile(Path("wing.tarvex").toStdString());
    EXPECT_TRUE(saved.Texts == form->ControlTexts());
    EXPECT_EQ(saved.Texts.Alpha, " 2.50 ");
    EXPECT_EQ(saved.Texts.CruiseRPM, "2,600");
    // The [*] is Qt's placeholder: windowTitle() returns it as it is, and the user sees a star
    // there only while the window is marked modified.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex - wing.tarvex[*]"));
    EXPECT_FALSE(form->isWindowModified());

    Edit("AlphaMaskEdit")->setText(QStringLiteral("4"));
    EXPECT_TRUE(form->isWindowModified());
    MenuAction(QStringLiteral("&Save"))->trigger();
    EXPECT_EQ(Dialogs.size(), 1u);  // saved under its name without asking
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(tarvex::ReadDesignFile(Path("wing.tarvex").toStdString()).Texts.Alpha, "4");

    // Save As starts at the file; Open in its folder.
    MenuAction(QStringLiteral("Save &As..."))->trigger();
    // No path is queued any more, so this dialog and the next are cancelled. The calls are
    // recorded all the same, and cancelling must not bring up a message.
    EXPECT_EQ(Dialogs.back().Start, Path("wing.tarvex"));
    MenuAction(QStringLiteral("&Open..."))->trigger();
    EXPECT_EQ(Dialogs.back().Kind, FileDialogKind::Open);
    EXPECT_EQ(Dialogs.back().Start, dir.path());
    EXPECT_TRUE(recorder.Messages.empty());
}

// A design opened shows its texts, its units and its results, the same results that
// tarvex-design --input gives for the same file.
TEST_F(DesignFileCommandsTest, OpenShowsTheDesignAndCalculatesIt)
{
    tarvex::DesignDocument doc;
    // The window is still in US units, so opening this file has to switch it. The texts below are
    // already metric and must appear as written, not converted.
    doc.Units = UnitSystem::SI;
    doc.Texts.AircraftName = "Metric";
    doc.Texts.NumberBlades = "3";
    doc.Texts.Airfoil = 7;
    doc.Texts.Planform = tarvex::PlanformType::TaperedChord;
    doc.Texts.TipHubChordRatio = "0.6";
    doc.Texts.CruiseAirspeed = "290";
    doc.Texts.CruiseAltitude = "1500";
    doc.Texts.CruisePower = "100";
    doc.Texts.MaxTipSpeed = "240";
    doc.Performance["ratedRPM"] = 2800;
    const std::string file = Path("metric.tarvex").toStdString();
    ASSERT_EQ(tarvex::WriteDesignFile(file, doc), "");

    Paths.push_back(Path("metric.tarvex"));
    MenuAction(QStringLiteral("&Open..."))->trigger();
    // The streamed part is evaluated only if the assertion fails, when there is a message, so
    // front() is not called on an empty list.
    ASSERT_TRUE(recorder.Messages.empty()) << recorder.Messages.front();
    EXPECT_TRUE(form->ControlTexts() == doc.Texts);
    EXPECT_EQ(session.Units(), UnitSystem::SI);
    EXPECT_TRUE(MenuAction(QStringLiteral("&SI"))->isChecked());
    EXPECT_EQ(Label("StaticText2")->text(), QStringLiteral("Cruise Airspeed (km/h)"));
    EXPECT_EQ(Label("StaticText14")->text(), QStringLiteral("Diameter (mm)"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex - metric.tarvex[*]"));
    EXPECT_FALSE(form->isWindowModified());
    // Nobody pressed Calculate: opening the file has to produce the results itself. ASSERT is used
    // because the lines below read them.
    ASSERT_TRUE(session.HasResults());
    const tarvex::DesignSummary summary = tarvex::SummarizeDesign(session.Results(), ".", UnitSystem::SI);
    EXPECT_EQ(EditText("DiameterEdit").toStdString(), summary.Diameter);

    ExpectDesignOfFile(file, session);

    // The other windows find their settings in the session; a change there is an unsaved
    // change of the design, and saving keeps both windows' sections.
    EXPECT_EQ(session.DesignSettings(PerformanceSettingsKey)["ratedRPM"], 2800);
    // A copy, so editing it changes nothing in the session until it is handed back with
    // SetDesignSettings.
    nlohmann::ordered_json sheet = session.DesignSettings(BuildSheetSettingsKey);
    sheet["paper"] = "a4";
    session.SetDesignSettings(BuildSheetSettingsKey, sheet);
    EXPECT_TRUE(form->isWindowModified());
    MenuAction(QStringLiteral("&Save"))->trigger();
    const tarvex::DesignDocument saved = tarvex::ReadDesignFile(file);
    EXPECT_EQ(saved.Performance["ratedRPM"], 2800);
    EXPECT_EQ(saved.BuildSheet["paper"], "a4");

    // A new design starts every window from its defaults.
    MenuAction(QStringLiteral("&New"))->trigger();
    // The design had just been saved, so New went ahead without a question; no answer was queued
    // for one.
    EXPECT_TRUE(session.DesignSettings(PerformanceSettingsKey).empty());
    EXPECT_TRUE(session.DesignSettings(BuildSheetSettingsKey).empty());
}

TEST_F(DesignFileCommandsTest, UnsavedChangesAreAskedAbout)
{
    Paths.push_back(Path("a.tarvex"));
    MenuAction(QStringLiteral("Save &As..."))->trigger();
    // The design now has a file, so this edit counts as an unsaved change. Without a file the same
    // edit would raise no question.
    Edit("AlphaMaskEdit")->setText(QStringLiteral("5"));

    // Cancel: nothing happens.
    Answers.push_back(SaveChoice::Cancel);
    MenuAction(QStringLiteral("&New"))->trigger();
    // The question gives the file's name without its folder.
    ASSERT_EQ(Questions, std::vector<QString>{QStringLiteral("a.tarvex")});
    EXPECT_EQ(EditText("AlphaMaskEdit"), QStringLiteral("5"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex - a.tarvex[*]"));

    // Cancel on closing: the window stays.
    Answers.push_back(SaveChoice::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    // Save on closing: written, then closed.
    Answers.push_back(SaveChoice::Save);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(tarvex::ReadDesignFile(Path("a.tarvex").toStdString()).Texts.Alpha, "5");
    // Closing only hid the window, which belongs to the fixture, so it can be shown again for the
    // next step.
    form->show();

    // Discard on New: the start-up design, no document.
    Edit("AlphaMaskEdit")->setText(QStringLiteral("6"));
    Answers.push_back(SaveChoice::Discard);
    MenuAction(QStringLiteral("&New"))->trigger();
    EXPECT_EQ(EditText("AlphaMaskEdit"), QStringLiteral("0"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex"));
    // The 6 was dropped, so the file still has the 5 written when the window was closed with Save.
    EXPECT_EQ(tarvex::ReadDesignFile(Path("a.tarvex").toStdString()).Texts.Alpha, "5");
    // One question for each step: New cancelled, close cancelled, close with Save, New with
    // Discard.
    EXPECT_EQ(Questions.size(), 4u);
    EXPECT_TRUE(Answers.empty());
}

// A file that is no design is reported with its name, and the window keeps its design.
TEST_F(DesignFileCommandsTest, BadFileLeavesTheDesignAsItWas)
{
    {
        // The inner block closes the file at its end, so its content is on disk before the window
        // reads it.
        QFile bad(Path("bad.tarvex"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("{\"format\": \"tarvex-design\", \"version\": 9}");
    }
    // Makes the design differ from the start-up one, so a window reset by the failed open would be
    // noticed. With no file behind the design, Open asks no question.
    Edit("CruisePowerMaskEdit")->setText(QStringLiteral("140"));
    const tarvex::DesignInputTexts before = form->ControlTexts();
    Paths.push_back(Path("bad.tarvex"));
    MenuAction(QStringLiteral("&Open..."))->trigger();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Icon, MessageIcon::Error);
    // Only the start of the message is fixed: the path, the key at fault and the reason.
    EXPECT_TRUE(recorder.Messages[0].Text.startsWith(Path("bad.tarvex") +
                                                     QStringLiteral(": key \"version\": written by a newer Tarvex")))
        << recorder.Messages[0];
    EXPECT_TRUE(form->ControlTexts() == before);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex"));
    // A file that could not be opened must not enter the recent list.
    EXPECT_TRUE(tarvex::ReadDocumentSettings(ini).RecentFiles.empty());
}

TEST_F(DesignFileCommandsTest, RecentFilesAndDroppedFilesOpen)
{
    for (const char* name : {"one.tarvex", "two.tarvex"}) {
        // Each file stores its own name as the aircraft name, so the edit tells later which file
        // was really loaded.
        Edit("AircraftNameMaskEdit")->setText(QString::fromLatin1(name));
        Paths.push_back(Path(name));
        MenuAction(QStringLiteral("Save &As..."))->trigger();
    }
    // The newest file comes first, so one.tarvex, saved first, is number 2 in the menu.
    EXPECT_EQ(tarvex::ReadDocumentSettings(ini).RecentFiles,
              (std::vector<std::string>{Path("two.tarvex").toStdString(), Path("one.tarvex").toStdString()}));
    QAction* second = MenuAction(QStringLiteral("&2 one.tarvex"));
    ASSERT_NE(second, nullptr);
    second->trigger();
    EXPECT_EQ(EditText("AircraftNameMaskEdit"), QStringLiteral("one.tarvex"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex - one.tarvex[*]"));
    // Opening the file moved it to the front, so the action is looked up again under its new
    // number. The text has just the name, while the action's data has the full path.
    EXPECT_EQ(MenuAction(QStringLiteral("&1 one.tarvex"))->data().toString(), Path("one.tarvex"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("two.tarvex"))});
    // The events are sent straight to the window, so no real mouse drag is needed.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &drop);
    EXPECT_EQ(EditText("AircraftNameMaskEdit"), QStringLiteral("two.tarvex"));

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(Path("notes.txt"))});
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so if the event were accepted afterwards, that could only come from the
    // window.
    other.setAccepted(false);
    QCoreApplication::sendEvent(form, &other);
    EXPECT_FALSE(other.isAccepted());
}

// View > Units: every input caption, result label, result and message in SI; switching back
// gives the texts typed; the choice outlives the window.
TEST_F(DesignFileCommandsTest, UnitsSwitchShowsEverythingInSI)
{
    form->CalculateButtonClick();
    // Kept as text because the switch below replaces what the edit shows.
    const QString usDiameter = EditText("DiameterEdit");
    MenuAction(QStringLiteral("&SI"))->trigger();
    EXPECT_EQ(session.Units(), UnitSystem::SI);
    EXPECT_EQ(Label("StaticText10")->text(), QStringLiteral("Max Tip Speed (m/s)"));
    EXPECT_EQ(Label("StaticText4")->text(), QStringLiteral("Cruise Power (kW)"));
    EXPECT_EQ(Label("StaticText17")->text(), QStringLiteral("Thrust (N)"));
    EXPECT_EQ(Edit("CruiseAltitudeMaskEdit")->toolTip(),
              QStringLiteral("0 - 4572 m; cruise altitude at airspeed specified above"));
    // 200 MPH times 1.609344 is 321.8688, shown with two decimals; the altitude below is 7500 feet
    // times 0.3048, exactly 2286.
    EXPECT_EQ(EditText("CruiseAirspeedMaskEdit"), QStringLiteral("321.87"));
    EXPECT_EQ(EditText("CruiseAltitudeMaskEdit"), QStringLiteral("2286"));
    // The results stay, in millimetres: 67.9 in is 1724.7 mm.
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("PrintButton"))->isEnabled());
    // The tolerance is a tenth of an inch in millimetres. It is needed because the US figure is a
    // rounded text and the SI results come from rounded inputs.
    EXPECT_NEAR(EditText("DiameterEdit").toDouble(), usDiameter.toDouble() * 25.4, 2.54);

    form->CalculateButtonClick();
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(EditText("DiameterEdit").toStdString(),
              tarvex::SummarizeDesign(session.Results(), ".", UnitSystem::SI).Diameter);

    // Just above the limit: the US range of 200 to 1000 feet per second is 60.96 to 304.8 m/s, and
    // the message has to give the limits in the units shown.
    Edit("MaxTipSpeedMaskEdit")->setText(QStringLiteral("320"));
    form->CalculateButtonClick();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral("Max Tip Speed (m/s)")));
    EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral("range of 60.96 to 304.8.")));
    // 800 feet per second in metres, the start-up speed, put back so that the comparison after the
    // switch can hold.
    Edit("MaxTipSpeedMaskEdit")->setText(QStringLiteral("243.84"));

    MenuAction(QStringLiteral("&US customary"))->trigger();
    // The original texts must return instead of being converted a second time: 321.87 km/h divided
    // by 1.609344 is 200.0007, not 200.
    EXPECT_TRUE(form->ControlTexts() == tarvex::DesignInputTexts{});

    // A text changed in SI comes back converted, to its digits and two more: 90 kW is 120.7 HP.
    MenuAction(QStringLiteral("&SI"))->trigger();
    Edit("CruisePowerMaskEdit")->setText(QStringLiteral("90"));
    MenuAction(QStringLiteral("&US customary"))->trigger();
    EXPECT_EQ(EditText("CruisePowerMaskEdit"), QStringLiteral("120.7"));
    // Only the text that was changed is converted; the untouched airspeed comes back as first
    // typed.
    EXPECT_EQ(EditText("CruiseAirspeedMaskEdit"), QStringLiteral("200"));
    Edit("CruisePowerMaskEdit")->setText(QStringLiteral("120"));
    EXPECT_EQ(Label("StaticText10")->text(), QStringLiteral("Max Tip Speed (feet per sec.)"));
    EXPECT_EQ(Label("StaticText13")->text(), QStringLiteral("Pitch (inches)"));

    MenuAction(QStringLiteral("&SI"))->trigger();
    EXPECT_EQ(tarvex::ReadDocumentSettings(ini).Units, "si");
    {
        // A design in US units opened in an SI view shows in US units, and the next run starts
        // in them: the settings say what the windows show.
        DesignSession other;
        TMainForm opener(other, ini);
        // A new window with its own session takes its units from the shared settings file, which
        // the switch above had set to SI.
        ASSERT_EQ(other.Units(), UnitSystem::SI);
        tarvex::DesignDocument us;
        us.Units = UnitSystem::US;
        ASSERT_EQ(tarvex::WriteDesignFile(Path("us.tarvex").toStdString(), us), "");
        opener.FileCommands().OpenDesignFile(Path("us.tarvex"));
        EXPECT_EQ(other.Units(), UnitSystem::US);
        EXPECT_EQ(tarvex::ReadDocumentSettings(ini).Units, "us");
        // Opening the US design had written US units to the settings, so SI is chosen again for
        // the next window to find.
        opener.SetUnits(UnitSystem::SI);
    }
    DesignSession next;
    TMainForm again(next, ini);
    EXPECT_EQ(next.Units(), UnitSystem::SI);
    // A fresh session starts from the start-up design shown in SI: 120 HP times 0.7457 is 89.484
    // kW.
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("CruisePowerMaskEdit"))->text(), QStringLiteral("89.484"));
}

// A switch of units rounds the texts (200 MPH is 321.87 km/h); the results shown are then made
// again from them, so a file saved in the new units gives tarvex-design what the windows show,
// bit for bit, and switching back gives the design as first typed.
TEST_F(DesignFileCommandsTest, AfterAUnitsSwitchTheResultsAreThoseOfTheTextsShown)
{
    form->CalculateButtonClick();
    // A copy, as the session's results are replaced at each switch of units.
    const tarvex::DesignResults typed = session.Results();
    MenuAction(QStringLiteral("&SI"))->trigger();
    ASSERT_TRUE(session.HasResults());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("PrintButton"))->isEnabled());
    Paths.push_back(Path("si.tarvex"));
    // Called directly instead of through the menu, so that a save that did not happen stops the
    // test here.
    ASSERT_TRUE(Commands().SaveDesignAs());

    ExpectDesignOfFile(Path("si.tarvex").toStdString(), session);
    EXPECT_EQ(EditText("DiameterEdit").toStdString(),
              tarvex::SummarizeDesign(session.Results(), ".", UnitSystem::SI).Diameter);
    // Guards the test itself: if rounding made no difference, results merely carried over could
    // not be told from results calculated again.
    EXPECT_TRUE(session.Results().ThrustTotal != typed.ThrustTotal || session.Results().Efficiency != typed.Efficiency)
        << "the rounded texts give another design";

    MenuAction(QStringLiteral("&US customary"))->trigger();
    // Equality can be exact because the texts first typed return and the same calculation runs on
    // them again.
    EXPECT_EQ(session.Results().ThrustTotal, typed.ThrustTotal);
    EXPECT_EQ(session.Results().Efficiency, typed.Efficiency);
    EXPECT_EQ(session.Results().Chord[38], typed.Chord[38]);
    EXPECT_TRUE(recorder.Messages.empty());
}

// The graph window's titles and read-outs and the table window follow the units, with the
// values of the design converted: the chord at 3/4 radius in mm is the inches times 25.4.
TEST_F(DesignFileCommandsTest, GraphsAndTablesFollowTheUnits)
{
    // Both windows share only the session with the main window and are opened before anything is
    // calculated, so what they show later has to reach them through it.
    TGraphForm graph(session, ini);
    TTableForm table(session, ini);
    form->CalculateButtonClick();
    table.ShowGraph(5, 38);
    MenuAction(QStringLiteral("&SI"))->trigger();

    const CGraph& chord = *graph.Graphs()[5];
    EXPECT_EQ(chord.Name, "Chord");
    EXPECT_EQ(chord.Units, "mm");
    // The session's chord stays in inches whatever units are shown. The comparison allows for a
    // last-digit difference in the product.
    EXPECT_DOUBLE_EQ(chord.Values[38], session.Results().Chord[38] * 25.4);
    EXPECT_EQ(graph.Graphs()[7]->Units, "N·m");
    // Each station is 2 percent of the radius, so station 38 reads as 76 percent; the chord is
    // shown in whole millimetres.
    EXPECT_EQ(ReadoutText(chord, 38), " Chord: " + tarvex::FormatFloat("#####0", session.Results().Chord[38] * 25.4) +
                                          " mm at 76 percent of prop radius ");

    const auto* grid = table.findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->item(0, 1)->text().trimmed(), QStringLiteral("mm"));
    // The point gives the column as x and the row as y, while item() takes the row first. The
    // value stands one column to the right of the station's cell.
    const QPoint cell = TTableForm::StationCell(38);
    EXPECT_EQ(grid->item(cell.y(), cell.x() + 1)->text().trimmed().toStdString(),
              tarvex::FormatFloat("#####0", session.Results().Chord[38] * 25.4));

    MenuAction(QStringLiteral("&US customary"))->trigger();
    // Fetched again instead of read through chord, so the check does not rely on that object
    // having survived the switch.
    EXPECT_EQ(graph.Graphs()[5]->Units, "inches");
    EXPECT_EQ(grid->item(0, 1)->text().trimmed(), QStringLiteral("inches"));
}

// "tarvex FILE.tarvex": the design is open once the main window shows.
TEST(StartUp, OpensTheDesignFileGiven)
{
    QTemporaryDir dir;
    tarvex::DesignDocument doc;
    doc.Texts.Alpha = "3.5";
    const QString file = dir.filePath(QStringLiteral("start.tarvex"));
    ASSERT_EQ(tarvex::WriteDesignFile(file.toStdString(), doc), "");

    MessageRecorder recorder;
    // Closing the last window is what ends the event loop inside RunForms. It is turned off again
    // afterwards so that windows closed in other tests do not quit the application.
    qApp->setQuitOnLastWindowClosed(true);
    QString title;
    QString alpha;
    // Queued now but run only once RunForms starts the event loop. The captured locals stay valid
    // because RunForms returns before they go out of scope.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The program may have several top-level windows, so the cast picks out the main one.
            // Its texts are read before Exit is clicked, while the window surely exists.
            if (auto* main = qobject_cast<TMainForm*>(window)) {
                title = main->windowTitle();
                alpha = main->findChild<QLineEdit*>(QStringLiteral("AlphaMaskEdit"))->text();
                main->findChild<QPushButton*>(QStringLiteral("ExitButton"))->click();
            }
        }
    });
    // A way out if the window never appears or Exit does not end the loop: after 10 seconds the
    // loop is stopped, and texts that were never read fail the comparisons below.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    RunForms(*qApp, file);
    guard.stop();
    qApp->setQuitOnLastWindowClosed(false);
    EXPECT_EQ(title, QStringLiteral("Tarvex - start.tarvex[*]"));
    EXPECT_EQ(alpha, QStringLiteral("3.5"));
    EXPECT_TRUE(recorder.Messages.empty());
}

}  // namespace
