// The graph window on a screen scaled to 200 % (this program sets QT_SCALE_FACTOR=2): the
// picture is drawn at the screen's resolution, with the logical layout, places and read-out
// hit areas of 100 %.

#include "GraphForm.h"

#include "Application.h"
#include "DesignSession.h"
#include "DesignSummary.h"
#include "GraphPicture.h"
#include "MessageRecorder.h"
#include "SettingsFile.h"
#include "StationArrays.h"

#include <QDir>
#include <QLocale>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(GraphFormAt200Percent, DrawsTheSameLayoutAtTheScreensResolution)
{
    MessageRecorder recorder;
    DesignSession session;
    TGraphForm form(session, tarvex::SettingsFilePath);
    // Every doubled size below rests on this ratio, so the test stops here if the scale factor did
    // not take effect.
    ASSERT_EQ(form.devicePixelRatioF(), 2.0);

    tarvex::DesignResults results;
    // The ramp gives station i the value i, so the number in the read-out tells which station was
    // hit.
    for (const tarvex::GraphSeries& series : tarvex::GraphSet)
        results.*series.Values = Ramp();
    session.SetResults({}, results);
    form.resize(2000, 2000);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Twice the logical 411 by 620: the bitmap counts device pixels, while the widget sizes below
    // stay logical.
    EXPECT_EQ(form.Bitmap().size(), QSize(822, 1240));
    EXPECT_EQ(form.Bitmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(form.Bitmap(), tarvex::report::DrawGraphPicture(form.Graphs(), 2.0));
    auto* image = form.findChild<QWidget*>(QStringLiteral("Image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(411, 620));
    EXPECT_EQ(form.size(), QSize(411, 620)) << "the window still grows no larger than the picture";

    // The window shows the picture device pixel for device pixel.
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(822, 1240));
    EXPECT_EQ(shown, form.Bitmap());

    // Places and read-out as at 100 %.
    const CGraph& lift = *form.Graphs()[0];
    EXPECT_EQ(lift.Left, 75);
    EXPECT_EQ(lift.Bottom, 90);
    // The axis spans 120 logical pixels for 50 stations, 2.4 each, so 60 pixels right of the
    // origin is station 25, or 50 percent of the radius.
    const QPoint at(lift.Left + 60, lift.Bottom - 10);
    QMouseEvent move(QEvent::MouseMove, at, image->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(image, &move);
    EXPECT_EQ(form.CurrentStation(), 25);
    EXPECT_EQ(form.ReadoutHint()->Text(), " Lift: 25.00 pounds at 50 percent of prop radius ");
    EXPECT_TRUE(recorder.Messages.empty());
}

}  // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept; otherwise the test runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the factor while the application object is constructed, so it has to be in the
    // environment before that.
    qputenv("QT_SCALE_FACTOR", "2");
    TApplication application(argc, argv);
    SetUpApplication(application);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    application.setQuitOnLastWindowClosed(false);
    QTemporaryDir workDir;
    // Relative paths now resolve inside a temporary folder, which is deleted with workDir once the
    // tests have run.
    if (!workDir.isValid() || !QDir::setCurrent(workDir.path()))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
