// Pictures of every window in the states a user meets, to be looked at: the program's windows
// over one session, shown on a real display under its window manager, driven from state to
// state, and each window shown saved with its frame as the screen has it:
//   OUTDIR/<state>-<window>.png
// The states: empty (before any design), designed (each Performance tab, both Build Sheet
// pages, the graphs), new (File > New), failed (a Calculate that designs nothing), again (a design once
// more), searching and searched (Explore), hover (a design described under the plot) and chosen
// (that design double-clicked, through xdotool).
// Boxes the program would show are written to standard output instead, one line each.
//
// Usage: tarvex_window_shots OUTDIR   (window_shots.sh runs it on Xvfb under openbox)

#include "Application.h"
#include "DesignFileCommands.h"
#include "DesignSession.h"
#include "ExploreForm.h"
#include "MessageSeam.h"
#include "SettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <initializer_list>

namespace {

/// Lets the window manager place, frame and draw what was shown.
void Settle(int milliseconds = 400) { QTest::qWait(milliseconds); }

void Shoot(const QDir& out, const QString& state, QWidget& window)
{
    if (!window.isVisible())
        return;
    window.raise();
    window.activateWindow();
    Settle();
    const QRect frame = window.frameGeometry();
    QScreen* screen = window.screen();
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString name = QStringLiteral("%1-%2.png").arg(state, QString::fromLatin1(window.metaObject()->className()));
    if (!shot.save(out.filePath(name)))
        std::printf("CANNOT SAVE %s\n", qPrintable(name));
    std::printf("SHOT %s %dx%d at %d,%d\n", qPrintable(name), frame.width(), frame.height(), frame.x(), frame.y());
    std::fflush(stdout);
}

void ShootAll(const QDir& out, const QString& state, TForms& forms)
{
    for (QWidget* window : std::initializer_list<QWidget*>{&forms.MainForm, &forms.GraphForm, &forms.TableForm,
                                                            &forms.PerformanceForm, &forms.BuildSheetForm,
                                                            &forms.ExploreForm})
        Shoot(out, state, *window);
}

}  // namespace

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvex_window_shots OUTDIR\n");
        return 2;
    }
    SetUpApplication(application);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    SetMessageHandler([](QWidget*, const QString& caption, const QString& text, MessageIcon) {
        std::printf("MESSAGE [%s] %s\n", qPrintable(caption), qPrintable(QString(text).replace('\n', '|')));
        std::fflush(stdout);
    });

    DesignSession session;
    TForms forms(session, tarvex::SettingsFilePath);
    TMainForm& main = forms.MainForm;
    main.show();
    for (QWidget* window :
         std::initializer_list<QWidget*>{&forms.PerformanceForm, &forms.BuildSheetForm, &forms.ExploreForm})
        window->show();
    Settle(1000);
    ShootAll(out, QStringLiteral("empty"), forms);

    auto* tipSpeed = main.findChild<QLineEdit*>(QStringLiteral("MaxTipSpeedMaskEdit"));
    main.CalculateButtonClick();
    forms.GraphForm.show();
    emit forms.GraphForm.tableRequested(0, 11);
    Settle();
    ShootAll(out, QStringLiteral("designed"), forms);
    QTabWidget* tabs = forms.PerformanceForm.Tabs();
    for (int tab = 1; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        Shoot(out, QStringLiteral("designed-tab%1").arg(tab), forms.PerformanceForm);
    }
    tabs->setCurrentIndex(0);
    Shoot(out, QStringLiteral("designed-tab0"), forms.PerformanceForm);
    if (auto* pages = forms.BuildSheetForm.findChild<QTabWidget*>(QStringLiteral("pages"))) {
        pages->setCurrentIndex(1);
        Shoot(out, QStringLiteral("designed-strength"), forms.BuildSheetForm);
        pages->setCurrentIndex(0);
    }

    main.FileCommands().NewDesign();
    ShootAll(out, QStringLiteral("new"), forms);
    tipSpeed->setText(QStringLiteral("300"));
    main.CalculateButtonClick();
    ShootAll(out, QStringLiteral("failed"), forms);
    tipSpeed->setText(QStringLiteral("800"));
    main.CalculateButtonClick();
    ShootAll(out, QStringLiteral("again"), forms);

    // A search of a few tens of thousands of designs: long enough to be seen under way.
    TExploreForm& explore = forms.ExploreForm;
    explore.findChild<QLineEdit*>(QStringLiteral("alphas"))->setText(QStringLiteral("0:6:0.5"));
    explore.findChild<QLineEdit*>(QStringLiteral("tipSpeeds"))->setText(QStringLiteral("500:900:25"));
    QSignalSpy finished(&explore, &TExploreForm::searchFinished);
    explore.findChild<QPushButton*>(QStringLiteral("searchButton"))->click();
    QTest::qWait(300);
    Shoot(out, QStringLiteral("searching"), explore);
    if (!finished.wait(600000))
        std::printf("SEARCH DID NOT END\n");
    Shoot(out, QStringLiteral("searched"), explore);
    if (explore.FrontSeries()->count() > 0) {
        const QPointF point = explore.FrontSeries()->at(explore.FrontSeries()->count() / 2);
        QTest::mouseMove(explore.PlotViewport(), explore.ViewportPosition(point));
        Shoot(out, QStringLiteral("hover"), explore);
        // A double-click on the point as the window system delivers it, window manager and all:
        // the design chosen is to be seen in the main window, in front.
        const QPointF device = QPointF(explore.PlotViewport()->mapToGlobal(explore.ViewportPosition(point))) *
                               explore.devicePixelRatioF();
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(qRound(device.x())),
                           QString::number(qRound(device.y())), QStringLiteral("click"), QStringLiteral("--repeat"),
                           QStringLiteral("2"), QStringLiteral("1")});
        Settle(1000);
        QWidget* active = QApplication::activeWindow();
        std::printf("ACTIVE AFTER DOUBLE-CLICK %s\n", active ? active->metaObject()->className() : "none");
        ShootAll(out, QStringLiteral("chosen"), forms);
    }
    std::printf("DONE\n");
    return 0;
}
