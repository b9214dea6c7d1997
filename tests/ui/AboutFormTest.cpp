// The About window and the version block it reads: the labels as each lookup fills them, the link
// through a recorded opener, and the window as a dialog that Enter and Esc close.

#include "AboutForm.h"
#include "VersionInfo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Checks the lookup VersionValue by itself first, then builds TAboutForm windows and reads their
// labels back by object name. The form gets its texts and opens its link through two static hooks,
// VersionReader and UrlOpener, which the fixture saves, replaces and restores around a test. The
// texts are read while the form is being constructed, so a test that wants another reader must
// install it before creating the form; the opener is looked up at the click and can be changed
// later. Widgets need a running QApplication, which main creates before the tests start and keeps
// until they end.
QString Text(const char* text) { return QString::fromUtf8(text); }
// The key is appended with nothing in between, so VersionStringTablePath has to bring its own
// trailing backslash.
QString Key(const char* key) { return QString::fromLatin1(VersionStringTablePath) + Text(key); }

// ---- the version block ----------------------------------------------------------------------

struct VersionCase {
    const char* path;
    const char* expected;
};

// The whole path has to match: a bare "FileVersion" and a path with one backslash too many both
// give an empty string. LegalTrademarks and ProductName give the same empty string as an absent
// key, so a caller cannot tell an empty value from a missing one.
TEST(VersionValueTest, AnswersKeysOfTheStringTableAndNothingElse)
{
    constexpr std::array cases = {
        VersionCase{"\\StringFileInfo\\040904E4\\FileVersion", "1.01"},
        VersionCase{"\\StringFileInfo\\040904E4\\OriginalFilename", "tarvex"},
        VersionCase{"\\StringFileInfo\\040904E4\\InternalName", "Tarvex"},
        VersionCase{"\\StringFileInfo\\040904E4\\ProductVersion", "1.01, April 2000"},
        VersionCase{"\\StringFileInfo\\040904E4\\Author", "the Tarvex authors"},
        VersionCase{"\\StringFileInfo\\040904E4\\CompanyName", "the Tarvex authors"},
        VersionCase{"\\StringFileInfo\\040904E4\\LegalTrademarks", ""},
        VersionCase{"\\StringFileInfo\\040904E4\\ProductName", ""},
        // missing key, empty key, another string table, no table at all, another case
        VersionCase{"\\StringFileInfo\\040904E4\\NoSuchKey", ""},
        VersionCase{"\\StringFileInfo\\040904E4\\", ""},
        VersionCase{"\\StringFileInfo\\040904B0\\FileVersion", ""},
        VersionCase{"FileVersion", ""},
        VersionCase{"", ""},
        VersionCase{"\\VarFileInfo\\Translation", ""},
        VersionCase{"\\StringFileInfo\\040904E4\\FileVersion\\", ""},
    };
    for (const VersionCase& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(VersionValue(Text(row.path)), Text(row.expected));
    }
}

TEST(VersionValueTest, DescriptiveTextsAreFilledAndNeutral)
{
    const QString description = VersionValue(Key("FileDescription"));
    EXPECT_FALSE(description.isEmpty());
    // The label that shows this text is 15 pixels high, room for a single line, hence no line
    // feed.
    EXPECT_TRUE(description.endsWith(QLatin1Char('.'))) << description.toStdString();
    EXPECT_FALSE(description.contains(QLatin1Char('\n')));

    // The licence the package ships (LICENSE, debian/copyright), not a dedication to the public domain.
    EXPECT_TRUE(VersionValue(Key("LegalCopyright")).contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_FALSE(VersionValue(Key("LegalCopyright")).contains(QStringLiteral("public domain")));
    EXPECT_FALSE(VersionValue(Key("Comments")).isEmpty());

    // The default tolerant mode would quietly repair a malformed address; strict mode makes
    // isValid() report it.
    const QUrl url(VersionValue(Key("URL")), QUrl::StrictMode);
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
}

// ---- the window ---------------------------------------------------------------------------------

/// Replaces the version reader and the URL opener for one test and puts the real ones back.
class AboutFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are static and outlive the fixture, while the opener installed below captures
        // this. They are kept here so that TearDown can put them back before the fixture object is
        // gone.
        savedReader = TAboutForm::VersionReader;
        savedOpener = TAboutForm::UrlOpener;
        TAboutForm::UrlOpener = [this](const QUrl& url) {
            opened.push_back(url.toString());
            // The cursor has to be sampled inside the call, because the form takes its hourglass
            // away again before the click returns.
            const QCursor* cursor = QApplication::overrideCursor();
            cursorWhileOpening = cursor ? std::optional(cursor->shape()) : std::nullopt;
            return true;
        };
    }
    void TearDown() override
    {
        TAboutForm::VersionReader = savedReader;
        TAboutForm::UrlOpener = savedOpener;
        // Override cursors form a stack, and overrideCursor() is null once it is empty. Popping
        // until then keeps a cursor left by a test that stopped at a failed ASSERT from reaching
        // the next test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    static QLabel* Label(const TAboutForm& form, const char* name)
    {
        auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
        // An ASSERT cannot be used in a function that returns a value, so a missing label is
        // recorded as a failure and null is still returned.
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
    static QString LabelText(const TAboutForm& form, const char* name) { return Label(form, name)->text(); }
    static QColor LinkColour(const TAboutForm& form)
    {
        const QLabel* link = Label(form, "URLLabel");
        return link->palette().color(link->foregroundRole());
    }

    std::function<QString(const QString&)> savedReader;
    std::function<bool(const QUrl&)> savedOpener;
    std::vector<QString> opened;
    // Empty both before the opener has run and when it ran with no override cursor, so comparing
    // it with WaitCursor proves the call and the cursor together.
    std::optional<Qt::CursorShape> cursorWhileOpening;
};

// The link's colour before a click, and below it the one after. QColor is a plain value, so these
// can be built before main creates the application.
const QColor Blue(0, 0, 255);
const QColor Purple(128, 0, 128);

TEST_F(AboutFormTest, FillsItsLabelsFromTheProgramsVersionBlock)
{
    const TAboutForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About Tarvex"));
    EXPECT_EQ(LabelText(form, "ProgramName"), QStringLiteral("tarvex"));
    EXPECT_EQ(LabelText(form, "Version"), QStringLiteral("Version: 1.01"));
    EXPECT_EQ(form.GetVersionText(), QStringLiteral("1.01"));
    // Compared with the lookup's own answer instead of a literal, so the wording can change in the
    // version block without touching this test.
    EXPECT_EQ(LabelText(form, "Description"), VersionValue(Key("FileDescription")));
    EXPECT_EQ(LabelText(form, "Copyright"), VersionValue(Key("LegalCopyright")));
    EXPECT_EQ(LabelText(form, "URLLabel"), VersionValue(Key("URL")));
    EXPECT_EQ(LabelText(form, "StaticText1"), QStringLiteral("Visit this web site to obtain the latest version:"));
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("OKButton"))->text(), QStringLiteral("&OK"));

    const QString longText = LabelText(form, "LongDescription");
    const QStringList paragraphs = longText.split(QStringLiteral("\n\n"));
    // Stops the test here if the split gave another number of parts, since both are indexed below.
    ASSERT_EQ(paragraphs.size(), 2) << longText.toStdString();
    EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("October 1990")));
    // The comparison is exact, so the double spaces after the full stops count as part of the
    // text.
    EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral(
        "The extensions allow the user to vary the angle of attack (alpha), which affects the blade chord, "
        "and the tip velocity, which affects the prop diameter.  Several blade planforms are also provided "
        "for variety.  In addition, an effort is made to allow for degradation due to tip-loss.  ")));
    EXPECT_TRUE(paragraphs[1].endsWith(QStringLiteral("aerodynamic textbooks.")));
}

TEST_F(AboutFormTest, ThePortCreditIsThisProgramsOwnAndNamesTheAuthorsAsAWhole)
{
    const TAboutForm form;
    const QString credit = LabelText(form, "PortedLabel");
    EXPECT_TRUE(credit.contains(QStringLiteral("the Tarvex authors"))) << credit.toStdString();
#ifndef Q_OS_WIN
    // The credit of the Windows port belongs to the ReadMe's history, not to this program.
    EXPECT_FALSE(credit.contains(QStringLiteral("Windows"))) << credit.toStdString();
    // kernelType() answers in lower case, such as "linux", while the credit may write the name
    // with a capital.
    EXPECT_TRUE(credit.contains(QSysInfo::kernelType(), Qt::CaseInsensitive)) << credit.toStdString();
#endif
}

TEST_F(AboutFormTest, AsksForTheValuesInItsOrderAndShowsAMissingKeyAsEmpty)
{
    std::vector<QString> asked;
    const std::map<QString, QString> block = {
        {Key("OriginalFilename"), QStringLiteral("prog")},
        {Key("FileVersion"), QStringLiteral("9.9")},
        {Key("FileDescription"), QStringLiteral("Short.")},
    };
    // The reader refers to locals of this test and stays installed until TearDown, so the form has
    // to be created within this body.
    TAboutForm::VersionReader = [&](const QString& path) {
        asked.push_back(path);
        const auto found = block.find(path);
        return found == block.end() ? QString() : found->second;
    };
    const TAboutForm form;

    const std::vector<QString> order = {Key("OriginalFilename"), Key("FileVersion"), Key("LegalCopyright"),
                                        Key("FileDescription"), Key("URL")};
    // Comparing whole vectors also proves that no key is asked for twice and no further key is
    // asked for. LegalCopyright and URL are not in the block, yet they do not end the sequence.
    EXPECT_EQ(asked, order);
    EXPECT_EQ(LabelText(form, "ProgramName"), QStringLiteral("prog"));
    EXPECT_EQ(LabelText(form, "Version"), QStringLiteral("Version: 9.9"));
    EXPECT_EQ(form.GetVersionText(), QStringLiteral("9.9"));
    EXPECT_EQ(LabelText(form, "Description"), QStringLiteral("Short."));
    // A reader that answers with an empty string clears the label; the placeholder stays only when
    // there is no reader at all.
    EXPECT_EQ(LabelText(form, "Copyright"), QString());
    EXPECT_EQ(LabelText(form, "URLLabel"), QString());
    EXPECT_FALSE(LabelText(form, "LongDescription").contains(QStringLiteral("supplied at run-time")));
}

TEST_F(AboutFormTest, WithoutAVersionBlockKeepsEveryPlaceholder)
{
    // An empty std::function stands for a program without a version block, which differs from a
    // reader that finds nothing.
    TAboutForm::VersionReader = nullptr;
    const TAboutForm form;
    const std::array<std::pair<const char*, const char*>, 5> placeholders = {{
        {"ProgramName", "Program Name supplied at run-time"},
        {"Version", "Version supplied at run-time"},
        {"Copyright", "Copyright supplied at run-time"},
        {"Description", "Description supplied at run-time"},
        {"URLLabel", "URL supplied at run-time"},
    }};
    for (const auto& [name, text] : placeholders)
        EXPECT_EQ(LabelText(form, name), Text(text)) << name;
    EXPECT_TRUE(LabelText(form, "LongDescription").endsWith(QStringLiteral("supplied at run-time")));
    EXPECT_TRUE(form.GetVersionText().isEmpty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About Tarvex"));
}

TEST_F(AboutFormTest, LinkClickOpensTheAddressUnderTheHourglassAndTurnsPurple)
{
    TAboutForm form;
    form.show();
    QLabel* link = Label(form, "URLLabel");
    EXPECT_EQ(LinkColour(form), Blue);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->font().underline());

    QTest::mouseClick(link, Qt::RightButton);
    EXPECT_TRUE(opened.empty()) << "only the left button follows the link";
    EXPECT_EQ(LinkColour(form), Blue);

    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front(), VersionValue(Key("URL")));
    EXPECT_EQ(cursorWhileOpening, std::optional(Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(LinkColour(form), Purple);

    // An opener that fails changes nothing of that.
    TAboutForm::UrlOpener = [](const QUrl&) { return false; };
    // This opener records nothing, so what remains to check is that the hourglass is gone and the
    // link is still purple.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(LinkColour(form), Purple);
}

TEST_F(AboutFormTest, LinkClickGivesBackACursorThatWasInForceAtCreation)
{
    // Set before the form exists. The click pushes the hourglass on top and pops it again: cross,
    // then wait, then cross.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    TAboutForm form;
    form.URLLabelClick();
    EXPECT_EQ(cursorWhileOpening, std::optional(Qt::WaitCursor));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AboutFormTest, EachWindowIsItsOwnWithABlueLink)
{
    TAboutForm first;
    first.URLLabelClick();
    // Created after the first link was clicked, so a colour shared between windows would show up
    // here as purple.
    const TAboutForm second;
    EXPECT_NE(&first, &second);
    EXPECT_EQ(LinkColour(first), Purple);
    EXPECT_EQ(LinkColour(second), Blue);
    EXPECT_EQ(second.GetVersionText(), first.GetVersionText());
}

TEST_F(AboutFormTest, EnterEscAndOKCloseTheWindow)
{
    struct CloseCase {
        const char* name;
        std::function<void(TAboutForm&)> act;
        QDialog::DialogCode result;
    };
    const std::array<CloseCase, 3> cases = {{
        {"Enter", [](TAboutForm& form) { QTest::keyClick(&form, Qt::Key_Return); }, QDialog::Accepted},
        {"Esc", [](TAboutForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }, QDialog::Rejected},
        {"OK",
         [](TAboutForm& form) {
             QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
         },
         QDialog::Accepted},
    }};
    for (const CloseCase& row : cases) {
        SCOPED_TRACE(row.name);
        TAboutForm form;
        // open() returns at once, where exec() would wait inside its own loop for a click that
        // never comes.
        form.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        row.act(form);
        // The form lives on the stack and is read after closing, so closing may hide it but must
        // not delete it.
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), row.result);
    }
}

TEST_F(AboutFormTest, IsAFixedWindowWithItsControlsInPlace)
{
    TAboutForm form;
    EXPECT_EQ(form.size(), QSize(321, 396));
    // Equal limits are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OKButton"))->isDefault());

    // Positions are relative to the parent widget. In the 321-pixel window the panel leaves 8
    // pixels on both sides (8 + 305 + 8), and the OK button is centred with 123 (123 + 75 + 123).
    const std::array<std::pair<const char*, QRect>, 9> places = {{
        {"Panel1", QRect(8, 8, 305, 349)},
        {"ProgramIcon", QRect(10, 11, 32, 32)},
        {"Description", QRect(8, 57, 289, 15)},
        {"PortedLabel", QRect(8, 99, 289, 15)},
        {"LongDescription", QRect(8, 120, 289, 168)},
        {"Bevel", QRect(28, 295, 250, 2)},
        {"StaticText1", QRect(8, 304, 289, 17)},
        {"URLLabel", QRect(8, 325, 289, 13)},
        {"OKButton", QRect(123, 364, 75, 25)},
    }};
    for (const auto& [name, place] : places) {
        const auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->geometry(), place) << name;
    }
    // These size themselves to their text; only their corner is fixed.
    const std::array<std::pair<const char*, QPoint>, 3> corners = {{
        {"ProgramName", QPoint(88, 8)},
        {"Version", QPoint(88, 33)},
        {"Copyright", QPoint(8, 78)},
    }};
    for (const auto& [name, corner] : corners)
        EXPECT_EQ(Label(form, name)->pos(), corner) << name;

    // pixelSize() is -1 for a font set in points, so these checks also require sizes given in
    // pixels.
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(Label(form, "ProgramName")->font().pixelSize(), 13);
    EXPECT_EQ(Label(form, "URLLabel")->font().pixelSize(), 11);
    EXPECT_FALSE(Label(form, "ProgramIcon")->pixmap().isNull());
}

TEST_F(AboutFormTest, EveryTextFitsItsLabel)
{
    TAboutForm form;
    for (const char* name : {"Description", "PortedLabel", "LongDescription", "StaticText1", "URLLabel"}) {
        const QLabel* label = Label(form, name);
        // The text is wrapped at the label's width in a rectangle far taller than needed, so the
        // result is its true height. The width check below catches a single word too long to wrap.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.width(), label->width()) << name;
        EXPECT_LE(needed.height(), label->height()) << name << ": " << label->text().toStdString();
    }
    // The self-sizing labels stay inside the panel.
    const int panelWidth = form.findChild<QWidget*>(QStringLiteral("Panel1"))->width();
    for (const char* name : {"ProgramName", "Version", "Copyright"}) {
        const QLabel* label = Label(form, name);
        EXPECT_EQ(label->size(), label->sizeHint()) << name;
        // right() is the last column inside the label, x + width - 1. With a panel 305 wide the
        // limit is 302, so a label at x = 88 may be at most 215 pixels wide.
        EXPECT_LE(label->geometry().right(), panelWidth - 3) << name;
    }
}

TEST_F(AboutFormTest, IsCentredOnTheScreenWhenShown)
{
    QWidget owner;
    // The owner sits in the top left corner because a dialog is by default centred over its
    // parent; a form placed that way would miss the screen's centre by far.
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    TAboutForm form(&owner);
    form.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint centre = form.screen()->availableGeometry().center();
    // Centres are whole pixels, so halving odd sizes can shift them slightly; a combined offset of
    // 2 is allowed.
    EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 2);
    form.reject();
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this must come first. A
    // value already set by the caller is kept, which lets the tests run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvex"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
