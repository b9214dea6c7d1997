// One application object for all GUI tests of this program, headless unless told otherwise.

#include "Application.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    SetUpApplication(application);
    // Expected texts are written with a decimal point; a test that wants another locale sets it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Tests close the main window many times; only the start-up test runs a real message loop.
    application.setQuitOnLastWindowClosed(false);
    // Closing the main window writes ./Tarvex.ini: keep that out of the build tree and away from
    // other tests running at the same time.
    QTemporaryDir workDir;
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path()))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
