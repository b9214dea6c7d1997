// The tool windows on the screens users reported, scaled to 200 % (this program sets
// QT_SCALE_FACTOR=2 and gives the headless platform a 1280x1024 and a 1600x1200 screen): each
// window, placed on either screen, fits it whole, and its own controls need no scrolling; only a
// long table scrolls, within itself.

#include "Application.h"
#include "DesignSession.h"
#include "MessageRecorder.h"
#include "SettingsFile.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

/// Shows `window` on `screen`, fitted as at start-up, and checks that all of it is usable there.
void ExpectUsable(QWidget& window, QScreen& screen, const std::string& what)
{
    SCOPED_TRACE(what + " on the " + screen.name().toStdString() + " screen");
    window.move(screen.availableGeometry().topLeft() + QPoint(20, 20));
    FitOnScreen(window);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.availableGeometry().contains(window.frameGeometry()))
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();
    const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("contentScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "the window's controls scroll up and down";
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "the window's controls scroll sideways";
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->parentWidget() || w->minimumSize().isEmpty())
            continue;
        EXPECT_GE(w->height(), w->minimumHeight()) << w->metaObject()->className();
        EXPECT_GE(w->width(), w->minimumWidth()) << w->metaObject()->className();
    }
}

TEST(WindowsAt200Percent, FitTheScreenWithoutScrollingTheirControls)
{
    MessageRecorder recorder;
    DesignSession session;
    TForms forms(session, tarvex::SettingsFilePath);
    ASSERT_EQ(forms.MainForm.devicePixelRatioF(), 2.0);
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    forms.MainForm.show();
    forms.MainForm.CalculateButtonClick();

    // The explorer with a result: the long summary and the front in the table.
    TExploreForm& explore = forms.ExploreForm;
    auto* airfoils = explore.findChild<QListWidget*>(QStringLiteral("airfoils"));
    for (int i = 0; i < airfoils->count(); ++i)
        airfoils->item(i)->setCheckState(i == 5 ? Qt::Checked : Qt::Unchecked);
    explore.findChild<QLineEdit*>(QStringLiteral("alphas"))->setText(QStringLiteral("0:6:2"));
    explore.findChild<QLineEdit*>(QStringLiteral("tipSpeeds"))->setText(QStringLiteral("600:800:100"));
    QSignalSpy finished(&explore, &TExploreForm::searchFinished);
    explore.SearchButtonClick();
    ASSERT_TRUE(finished.wait(60000));

    for (QScreen* screen : screens) {
        QTabWidget* tabs = forms.PerformanceForm.Tabs();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            ExpectUsable(forms.PerformanceForm, *screen, "Performance, " + tabs->tabText(tab).toStdString());
        }
        tabs->setCurrentIndex(0);
        ExpectUsable(forms.PerformanceForm, *screen, "Performance, back on the first tab");
        ExpectUsable(forms.BuildSheetForm, *screen, "Build Sheet");
        ExpectUsable(explore, *screen, "Explore");
        for (QWidget* window : std::initializer_list<QWidget*>{&forms.PerformanceForm, &forms.BuildSheetForm, &explore})
            window->hide();
    }
    EXPECT_TRUE(recorder.Messages.empty());
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir workDir;
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path()))
        return 1;
    // Two screens side by side, as the headless platform reads them from a file; the window
    // system's frame around each window is simulated.
    QFile screens(QStringLiteral("screens.json"));
    if (!screens.open(QIODevice::WriteOnly))
        return 1;
    screens.write(R"({"windowFrameMargins": true, "screens": [
        {"name": "small", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "large", "x": 1280, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + workDir.filePath(QStringLiteral("screens.json")).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    TApplication application(argc, argv);
    SetUpApplication(application);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    application.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
