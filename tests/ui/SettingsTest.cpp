// Window places kept from run to run in ./Tarvex.ini: read as each window is created, written
// when the main window closes. The test program runs in a temporary directory of its own.

#include "MainForm.h"

#include "Application.h"
#include "DesignSession.h"
#include "MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString IniPath = QStringLiteral("Tarvex.ini");

void WriteIni(const char* text)
{
    QFile file(IniPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

std::string ReadIni()
{
    QFile file(IniPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

class SettingsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QFile::remove(IniPath);
        QDir().rmdir(IniPath);
    }
    void TearDown() override
    {
        forms.reset();
        QFile::remove(IniPath);
        QDir().rmdir(IniPath);
    }
    /// One run of the program: the windows made, the main window shown and closed.
    void Run(const std::function<void()>& whileOpen = {})
    {
        CreateForms();
        forms->MainForm.show();
        if (whileOpen)
            whileOpen();
        forms->MainForm.close();
        forms.reset();
    }

    /// The program's windows as it makes them, over the settings file in the current folder.
    void CreateForms()
    {
        forms.reset();
        forms = std::make_unique<TForms>(session, tarvex::SettingsFilePath);
        MainForm = &forms->MainForm;
        GraphForm = &forms->GraphForm;
        TableForm = &forms->TableForm;
    }

    DesignSession session;
    std::unique_ptr<TForms> forms;
    TMainForm* MainForm = nullptr;
    TGraphForm* GraphForm = nullptr;
    TTableForm* TableForm = nullptr;
};

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndCreatesEveryKey)
{
    CreateForms();
    EXPECT_EQ(MainForm->pos(), QPoint(10, 10));
    EXPECT_EQ(GraphForm->pos(), QPoint(30, 30));
    EXPECT_EQ(GraphForm->height(), 300);
    EXPECT_EQ(TableForm->pos(), QPoint(50, 50));
    MainForm->show();
    MainForm->close();
    EXPECT_EQ(ReadIni(), "[Version]\n"
                         "Note1:=Automatically created settings file for Tarvex.\n"
                         "Note2:=(You may delete it but it will be recreated next time it runs.)\n"
                         "Version=1.01\n"
                         "\n"
                         "[Main]\n"
                         "Top=10\n"
                         "Left=10\n"
                         "\n"
                         "[Graph]\n"
                         "Top=30\n"
                         "Left=30\n"
                         "Height=300\n"
                         "Width=437\n"  // never shown: written back as read
                         "\n"
                         "[Table]\n"
                         "Top=50\n"
                         "Left=50\n"
                         "\n"
                         "[Performance]\n"  // written after the others, by the performance window
                         "Top=70\n"
                         "Left=70\n"
                         "Height=620\n"
                         "Width=760\n"
                         "\n"
                         "[Build Sheet]\n"  // and by the build sheet window
                         "Top=90\n"
                         "Left=90\n"
                         "Height=680\n"
                         "Width=1000\n");
}

TEST_F(SettingsTest, ValuesAreReadKeyByKeyWithDefaultsForTheRest)
{
    WriteIni("; kept\n[MAIN]\nTOP=abc\nleft=0x20\n[Graph]\nTop=-8\nWidth=400\n[Table]\nLeft=77\n[Mine]\nx=1\n");
    CreateForms();
    EXPECT_EQ(MainForm->pos(), QPoint(32, 10));
    EXPECT_EQ(GraphForm->pos(), QPoint(30, 0));  // moved in by the 8 pixels it stood above the screen
    EXPECT_EQ(GraphForm->width(), 400);
    EXPECT_EQ(TableForm->pos(), QPoint(77, 50));
    MainForm->show();
    MainForm->close();
    const std::string ini = ReadIni();
    // Updated in place, in the file's own spelling, with no second line for either key.
    EXPECT_EQ(ini.rfind("; kept\n[MAIN]\nTOP=10\nleft=32\n[Graph]\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("[Mine]\nx=1\n"), std::string::npos) << ini;
}

TEST_F(SettingsTest, ASecondRunReadsWhatTheFirstWrote)
{
    Run([this] {
        MainForm->move(123, 45);
        GraphForm->show();
        GraphForm->move(300, 200);
        GraphForm->resize(380, 250);
        TableForm->move(5, 6);
    });
    CreateForms();
    EXPECT_EQ(MainForm->pos(), QPoint(123, 45));
    EXPECT_EQ(GraphForm->pos(), QPoint(300, 200));
    EXPECT_EQ(GraphForm->size(), QSize(380, 250));
    EXPECT_EQ(TableForm->pos(), QPoint(5, 6));
}

TEST_F(SettingsTest, ARefusedWriteIsShownAndTheProgramStillEnds)
{
    ASSERT_TRUE(QDir().mkdir(IniPath));  // a directory where the file should be: no write can succeed
    MessageRecorder recorder;
    CreateForms();
    MainForm->show();
    EXPECT_TRUE(MainForm->close());
    EXPECT_FALSE(MainForm->isVisible());
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0],
              (ShownMessage{QStringLiteral("Tarvex"), QStringLiteral("Unable to write to ./Tarvex.ini."),
                            MessageIcon::Stop}));
}

// A settings file from another machine, or written with a monitor that is gone: a window whose
// title bar would be on no screen goes where it goes without a settings file; one with any part
// of its title bar on a screen is moved in just far enough to lie whole within it. Values as
// large as an int go through the same way, clamped before any arithmetic (the sanitizer build
// aborted on them at start-up).
TEST_F(SettingsTest, PlacesOffEveryScreenFallBackAndPlacesOnOneStay)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const std::string ini = "[Main]\nTop=" + std::to_string(screen.bottom() + 1) + "\nLeft=10\n" +
                            "[Graph]\nTop=2147483647\nLeft=2147483647\nHeight=2147483647\nWidth=-2147483648\n" +
                            "[Table]\nTop=" + std::to_string(screen.bottom()) +
                            "\nLeft=" + std::to_string(screen.right()) + "\n";
    WriteIni(ini.c_str());
    CreateForms();
    EXPECT_EQ(MainForm->pos(), QPoint(10, 10)) << "below the screen";
    // As tall as an int: the start-up place, then no taller than the screen, so at its top.
    EXPECT_EQ(GraphForm->pos(), QPoint(30, 0)) << "as far as an int goes";
    EXPECT_TRUE(screen.contains(GraphForm->geometry()));
    // One pixel of the title bar on the screen: moved up and left until the window is whole on it.
    EXPECT_TRUE(screen.contains(TableForm->geometry()));
    EXPECT_GT(TableForm->pos().x(), screen.center().x()) << "moved in, not to its start-up place";

    WriteIni("[Main]\nTop=10\nLeft=-100000\n[Graph]\nTop=-5000\nLeft=10\n[Table]\nTop=-2147483648\nLeft=0x80000000\n");
    CreateForms();
    EXPECT_EQ(MainForm->pos(), QPoint(10, 10)) << "left of the screen";
    EXPECT_EQ(GraphForm->pos(), QPoint(30, 30)) << "above the screen";
    EXPECT_EQ(TableForm->pos(), QPoint(50, 50));
    MainForm->show();
    MainForm->close();
    // What the next run finds is the place the windows went to.
    const std::string written = ReadIni();
    EXPECT_NE(written.find("[Main]\nTop=10\nLeft=10\n"), std::string::npos) << written;
    EXPECT_NE(written.find("[Graph]\nTop=30\nLeft=30\n"), std::string::npos) << written;
}

}  // namespace
