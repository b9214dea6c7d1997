// Every window's start-up place, from a settings file however it came to hold what it holds:
// each window is brought into what a window system can hold (16 bits) and opens with its title
// bar on a screen, where the user can grab it.

#include "Application.h"
#include "DesignSession.h"
#include "MessageRecorder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<const char*, QWidget*>> EveryWindow(TForms& forms)
{
    return {
        {"Main", &forms.MainForm},
        {"Graph", &forms.GraphForm},
        {"Table", &forms.TableForm},
        {"ReadMe", &forms.ReadMeForm},
        {"About", &forms.AboutForm},
        {"Performance", &forms.PerformanceForm},
        {"Build Sheet", &forms.BuildSheetForm},
        {"Explore", &forms.ExploreForm},
    };
}

TEST(WindowPlaces, EveryWindowOpensOnAScreen)
{
    struct Row {
        const char* Name;
        long long Top, Left, Height, Width;
    };
    const Row rows[] = {
        {"huge", 2147483647, 2147483647, 2147483647, 2147483647},
        {"beyond an int", 99999999999, -99999999999, 99999999999, 99999999999},
        {"negative", -2147483648LL, -2147483648LL, -2147483648LL, -5},
        {"off every screen", 20000, -20000, 500, 700},
        {"half off to the left", 100, -300, 400, 500},
    };
    const char* const sections[] = {"Main", "Graph", "Table", "Explore", "Performance", "Build Sheet"};
    MessageRecorder messages;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        const std::string ini = dir.filePath(QStringLiteral("Tarvex.ini")).toStdString();
        {
            std::ofstream file(ini);
            for (const char* section : sections)
                file << '[' << section << "]\nTop=" << row.Top << "\nLeft=" << row.Left << "\nHeight=" << row.Height
                     << "\nWidth=" << row.Width << '\n';
        }
        DesignSession session;
        TForms forms(session, ini);
        forms.MainForm.CalculateButtonClick();
        for (const auto& [name, window] : EveryWindow(forms)) {
            SCOPED_TRACE(name);
            window->show();
            QCoreApplication::processEvents();
            const QRect frame = window->frameGeometry();
            EXPECT_GE(frame.width(), 1);
            EXPECT_LE(frame.width(), 32767);
            EXPECT_GE(frame.height(), 1);
            EXPECT_LE(frame.height(), 32767);
            // The top row of the frame, where the title bar is, meets a screen.
            const QRect top(frame.left(), frame.top(), frame.width(), 1);
            bool onScreen = false;
            for (const QScreen* screen : QGuiApplication::screens())
                onScreen = onScreen || screen->geometry().intersects(top);
            EXPECT_TRUE(onScreen) << frame.left() << ',' << frame.top() << ' ' << frame.width() << 'x'
                                  << frame.height();
            window->hide();
        }
        forms.MainForm.hide();
    }
    EXPECT_TRUE(messages.Messages.empty());
}

// The offscreen screen (800 x 600, the room a 1600 x 1200 screen gives at 200 %) is smaller than
// several windows' start-up sizes: each opens within it all the same, at the start-up places and
// at places a larger screen left in the settings file.
TEST(WindowPlaces, EveryWindowOpensWithinTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    MessageRecorder messages;
    for (const bool fromLargerScreen : {false, true}) {
        SCOPED_TRACE(fromLargerScreen ? "places of a larger screen" : "start-up places");
        QTemporaryDir dir;
        const std::string ini = dir.filePath(QStringLiteral("Tarvex.ini")).toStdString();
        if (fromLargerScreen) {
            std::ofstream file(ini);
            for (const char* section : {"Main", "Graph", "Table", "Explore", "Performance", "Build Sheet"})
                file << '[' << section << "]\nTop=300\nLeft=500\nHeight=1100\nWidth=1500\n";
        }
        DesignSession session;
        TForms forms(session, ini);
        forms.MainForm.CalculateButtonClick();
        for (const auto& [name, window] : EveryWindow(forms)) {
            window->show();
            QCoreApplication::processEvents();
            const QRect frame = window->frameGeometry();
            EXPECT_TRUE(area.contains(frame))
                << name << ": " << frame.left() << ',' << frame.top() << ' ' << frame.width() << 'x' << frame.height()
                << " on " << area.width() << 'x' << area.height();
            window->hide();
        }
        forms.MainForm.hide();
    }
    EXPECT_TRUE(messages.Messages.empty());
}

}  // namespace
