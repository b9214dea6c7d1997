// The ReadMe window: its fixed text line by line and laid out as flowing paragraphs, the drawing and the program icon,
// every way of closing it (each only hides it) and what it keeps from one showing to the next.

#include "ReadMeForm.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QSvgRenderer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The tables hold plain char pointers so that they can be constexpr. They are read as UTF-8
// because the no-break space takes two bytes there, which a Latin-1 reading would turn into two
// characters.
QString Text(const char* text) { return QString::fromUtf8(text); }

// ---- the text -----------------------------------------------------------------------------------

enum class Match { Exact, Prefix, Suffix };

// One row of the table below. Exact compares the whole line, while Prefix and Suffix also demand
// that the line is longer than the given words, so a line cut down to its fixed part fails.
struct LineCase {
    int line;  // counted from 1
    Match match;
    const char* text;
};

// Every line whose words are fixed, with its spaces; the lines that stand for people and places
// are held to what they must begin or end with.
constexpr std::array ReadMeLines = {
    LineCase{1, Match::Exact,
             "NOTE: this is taken largely unchanged from the ReadMe file that accompanied the DOS version of Tarvex."},
    LineCase{2, Match::Exact, ""},
    LineCase{3, Match::Exact,
             "This program can be used to design an aircraft propeller based upon aircraft and engine performance "
             "data.  The "},
    LineCase{4, Match::Suffix, "in "},
    LineCase{5, Match::Exact,
             "October 1990.  The extensions allow the user to vary the angle of attack (alpha), which affects the "
             "blade chord, and "},
    LineCase{6, Match::Exact,
             "the tip velocity, which affects the prop diameter.  Several blade planforms are also provided for "
             "variety.  In addition, an "},
    LineCase{7, Match::Prefix,
             "effort is made to allow for degradation due to tip-loss. The approach is substantially the same as one "
             "used by "},
    LineCase{8, Match::Suffix, "and material garnered from a variety of "},
    LineCase{9, Match::Exact, "aerodynamic textbooks in which the defining equations were:"},
    LineCase{10, Match::Exact, ""},
    LineCase{11, Match::Exact, "        Lift          L = 1/2(rho)(b)(Cl)(Vro)^2(l)(chord)"},
    LineCase{12, Match::Exact, "        Thrust    T = Lcos(Phi0) - Dsin(Phi0)"},
    LineCase{13, Match::Exact, "        Drag      D = 1/2(rho)(b)(Cd)(Vro)^2(l)(chord)"},
    LineCase{14, Match::Exact, "        Torque  Q = [Lsin(Phi0) + Dcos(Phi0)](Omega)"},
    LineCase{15, Match::Exact, "        Alpha     a = angle of attack"},
    LineCase{16, Match::Exact, "        Theta    0 = angle of induced velocity"},
    LineCase{17, Match::Exact, "        Phi           = Tan^-1[(V/Omega)(r)]"},
    LineCase{18, Match::Exact, "        rho           = air density"},
    LineCase{19, Match::Exact, "        r               = radius"},
    LineCase{20, Match::Exact, "        V              = forward speed "},
    LineCase{21, Match::Exact, "        b              = Number of blades"},
    LineCase{22, Match::Exact, "        Beta     B = a + 0 + Phi   (PITCH ANGLE)"},
    LineCase{23, Match::Exact, "        Pitch        = 2 PI( r)[Tan(Beta)]"},
    LineCase{24, Match::Exact, "        "},
    LineCase{25, Match::Exact,
             "The program has been distributed world-wide and has not been subjected to any harsh criticism to "
             "date.  It has also "},
    LineCase{26, Match::Suffix, "However; no guarantees are offered or implied.  The design "},
    LineCase{27, Match::Exact,
             "procedure is based upon sound engineering fundamentals and is offered to the fraternity in the spirit "
             "of comradeship.  I "},
    LineCase{28, Match::Exact,
             "would be pleased to receive any helpful suggestions, results achieved, or errors uncovered,  whether "
             "they be "},
    LineCase{29, Match::Exact,
             "typographical or a result of faulty reasoning on my part.  In any event, good luck to all."},
    LineCase{30, Match::Exact, ""},
    LineCase{33, Match::Exact, "5-14-99"},
    LineCase{34, Match::Exact, ""},
    LineCase{35, Match::Exact, "ported to Windows:"},
};

/// The file's lines, as the window's text counts them.
QStringList SourceLines()
{
    // Read from the program's own resources, so the tests don't depend on the working directory.
    // The checks here are not fatal: if the file can't be opened, the result is a list with one
    // empty line, and the callers' comparisons fail on that.
    QFile file(QStringLiteral(":/ReadMe.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    // The newline that ends the last line must go before the split, otherwise split would add an
    // empty 39th entry after the 38 lines.
    text.chop(1);
    return text.split(QLatin1Char('\n'));
}

TEST(ReadMeTextTest, TheFileHoldsTheThirtyEightLinesWithTheirSpaces)
{
    const QStringList lines = SourceLines();
    // Fatal, because the code below indexes the list up to entry 37 without any further check of
    // the range.
    ASSERT_EQ(lines.size(), 38);
    for (const LineCase& row : ReadMeLines) {
        SCOPED_TRACE(row.line);
        const QString& actual = lines[row.line - 1];
        const QString expected = Text(row.text);
        switch (row.match) {
        case Match::Exact: EXPECT_EQ(actual, expected); break;
        // The size comparison needs "greater than", not "at least": startsWith alone would accept
        // a line that stops right after the fixed words.
        case Match::Prefix:
            EXPECT_TRUE(actual.startsWith(expected) && actual.size() > expected.size()) << actual.toStdString();
            break;
        case Match::Suffix:
            EXPECT_TRUE(actual.endsWith(expected) && actual.size() > expected.size()) << actual.toStdString();
            break;
        }
    }
    // The signature and the port credit: filled in, and no address of anyone.
    for (const int line : {31, 32, 36, 37, 38}) {
        // The 33 rows of the table and these five numbers together cover all 38 lines. Only the
        // presence of some text is asked for here, not its wording.
        EXPECT_FALSE(lines[line - 1].trimmed().isEmpty()) << line;
        EXPECT_FALSE(lines[line - 1].contains(QLatin1Char('@'))) << line;
    }
}

// The lines of the file that the window joins into one paragraph, counted from 1; every other
// line is shown as a paragraph of its own.
struct LineRun {
    // Both ends belong to the run, so {3, 9} stands for seven lines.
    int first;
    int last;
};
constexpr std::array ParagraphRuns = {LineRun{3, 9}, LineRun{25, 29}};

TEST(ReadMeTextTest, TheWindowJoinsTheLinesOfEachParagraphAndKeepsEveryOtherLine)
{
    // Builds the expected text from the file itself, so the words are not repeated here. Of the 38
    // lines, the run 3 to 9 becomes one entry instead of seven and the run 25 to 29 one instead of
    // five, which leaves 28 paragraphs.
    const QStringList lines = SourceLines();
    QStringList expected;
    for (int line = 1; line <= lines.size(); ++line) {
        // Looks only for a run that begins at this line. That is enough because the loop jumps
        // past the rest of a run once it has been joined.
        const auto* run = std::find_if(ParagraphRuns.begin(), ParagraphRuns.end(),
                                       [line](const LineRun& r) { return r.first == line; });
        if (run == ParagraphRuns.end()) {
            expected.append(lines[line - 1]);
            continue;
        }
        // For {3, 9} this is mid(2, 7), entries 2 to 8 counted from 0. They are joined with
        // nothing between them, since the space at the end of a line is already the gap between
        // its last word and the next line's first.
        expected.append(lines.mid(run->first - 1, run->last - run->first + 1).join(QString()));
        // Leaves the counter on the last line of the run, and the loop's own increment then moves
        // to the line after it: 9 becomes 10.
        line = run->last;
    }
    // The window is not shown here, so the text has to be in place as soon as the form is
    // constructed.
    const TReadMeForm form;
    const auto* edit = form.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit"));
    ASSERT_NE(edit, nullptr);
    // Blocks are paragraphs, not the lines they wrap into, so this count does not depend on the
    // width of the window.
    EXPECT_EQ(edit->document()->blockCount(), expected.size());
    // Plain text, as a copy gives it: the no-break spaces that hold last words together read
    // as the spaces they stand for, so every word and space of the file is there unchanged.
    EXPECT_EQ(edit->toPlainText(), expected.join(QLatin1Char('\n')));
}

// One call of FlowReadMeText: the text handed in and the text expected back, with the name printed
// when they differ.
struct FlowCase {
    const char* name;
    const char* text;
    const char* shown;  // U+00A0 is the no-break space
};

TEST(ReadMeTextTest, FlowsProseLinesEndingInASpaceAndKeepsTheLastTwoWordsTogether)
{
    // Two rules meet in the first row: the newline after "two " is dropped while its space stays,
    // and the gap before the last word "four" becomes a no-break space. A paragraph that begins
    // with a space is exempt from both, because its spaces line up the equations. Spaces at the
    // very end are kept and are not counted as a gap between words.
    constexpr std::array cases = {
        FlowCase{"a line ending in a space runs on", "one two \nthree four", "one two three\u00a0four"},
        FlowCase{"a line without a trailing space keeps its break", "one two\nthree four",
                 "one\u00a0two\nthree\u00a0four"},
        FlowCase{"an empty line ends the paragraph", "one two \n\nthree", "one\u00a0two \n\nthree"},
        FlowCase{"the last line of the text", "last words ", "last\u00a0words "},
        FlowCase{"indented lines stay as they are", "  a = b c \n  d = e ", "  a = b c \n  d = e "},
        FlowCase{"prose does not run on into an indented line", "where: \n  a = b", "where: \n  a = b"},
        FlowCase{"an indented line does not run on into prose", "  a = b \nnext line", "  a = b \nnext\u00a0line"},
        FlowCase{"a sentence gap is held whole", "It ends.  Then", "It ends.\u00a0\u00a0Then"},
        FlowCase{"a lone word", "5-14-99", "5-14-99"},
        FlowCase{"a blank line of spaces", "        ", "        "},
        FlowCase{"nothing", "", ""},
    };
    for (const FlowCase& row : cases)
        EXPECT_EQ(FlowReadMeText(Text(row.text)), Text(row.shown)) << row.name;
}

// ---- the window ---------------------------------------------------------------------------------

// Public: the tables of actions below reach into the fixture.
class ReadMeFormTest : public ::testing::Test {
public:
    // The window is shown before each test because clicks, geometry and scroll bars only mean
    // something once it is laid out and exposed. If the wait fails, the fatal check keeps the test
    // body from running.
    void SetUp() override
    {
        form = std::make_unique<TReadMeForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        edit = Find<QPlainTextEdit>("RichEdit");
        image = Find<QLabel>("Image");
        splitter = Find<QSplitter>("Splitter");
    }

    // Finds a child by object name and type, so the names are part of what the tests hold the form
    // to. The check can't be a fatal one, as those need a function returning void; a missing child
    // is reported and null is returned.
    template <class T>
    T* Find(const char* name) const
    {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    /// A click as the window system delivers it: to the widget under the point, in window coordinates.
    void ClickAt(const QWidget* where, QPoint local, Qt::MouseButton button) const
    {
        // Sending the click to the window rather than to the widget lets Qt choose the receiver,
        // so a child that covers the point or passes the event on behaves as it would for a user.
        // The widget given must lie inside the form, as mapTo requires.
        QTest::mouseClick(form->windowHandle(), button, {}, where->mapTo(form.get(), local));
    }

    // Owns the window, and with it the three children below, which are plain pointers valid only
    // as long as the form lives.
    std::unique_ptr<TReadMeForm> form;
    QPlainTextEdit* edit = nullptr;
    QLabel* image = nullptr;
    QSplitter* splitter = nullptr;
};

TEST_F(ReadMeFormTest, IsLaidOutAsAWhiteSizeableWindowOfTextAboveDrawing)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarvex ReadMe"));
    EXPECT_EQ(form->size(), QSize(578, 545));
    // Differing limits are what make the window sizeable; equal ones would fix its size.
    EXPECT_NE(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form->font().pixelSize(), 11);

    // The heights add up to the window's 545 pixels: 225 for the text, 4 for the splitter handle
    // and 316 for the drawing, which therefore starts at 229.
    EXPECT_EQ(edit->geometry(), QRect(0, 0, 578, 225));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    EXPECT_EQ(splitter->handleWidth(), 4);
    // Handle 1 is the one between the two panes. QSplitter also has a handle 0, before the first
    // pane, but keeps it hidden.
    EXPECT_EQ(splitter->handle(1)->cursor().shape(), Qt::SplitVCursor);
    EXPECT_EQ(image->geometry(), QRect(0, 229, 578, 545 - 229));
    EXPECT_EQ(image->alignment(), Qt::AlignLeft | Qt::AlignTop);

    const QString hint = QStringLiteral("grab splitter above drawing to resize; click on drawing to close");
    EXPECT_EQ(edit->toolTip(), hint);
    EXPECT_EQ(image->toolTip(), hint);
    EXPECT_EQ(Find<QAction>("mnClose")->text(), QStringLiteral("&Close"));
}

TEST_F(ReadMeFormTest, SplitterLeavesAtLeastAHundredPixelsOnEitherSide)
{
    // Asks for one pane to vanish. QSplitter would hide a collapsible pane that is given size 0,
    // so this covers both the minimum height and the ban on collapsing; the visibility checks
    // below confirm the latter.
    splitter->setSizes({0, 1000});
    EXPECT_GE(edit->height(), 100);
    splitter->setSizes({1000, 0});
    EXPECT_GE(image->height(), 100);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(image->isVisible());
}

TEST_F(ReadMeFormTest, EveryClosingActionHidesTheWindowWithoutDestroyingIt)
{
    // An action is a function taking the fixture, so that a row can reach the form, its children
    // and the helpers.
    struct CloseCase {
        const char* name;
        std::function<void(ReadMeFormTest&)> act;
    };
    const std::array<CloseCase, 9> cases = {{
        {"left click on the drawing",
         [](ReadMeFormTest& t) {
             t.ClickAt(t.image, {300, 100}, Qt::LeftButton);
         }},
        {"left click on the window",
         [](ReadMeFormTest& t) {
             // Sent straight to the form, although the drawing covers this point. That exercises
             // the form's own handling of a click, where the row above goes through the drawing.
             QTest::mouseClick(t.form.get(), Qt::LeftButton, {}, {300, 400});
         }},
        {"left button in the text",
         [](ReadMeFormTest& t) {
             t.ClickAt(t.edit, {100, 50}, Qt::LeftButton);
         }},
        {"right button in the text",
         [](ReadMeFormTest& t) {
             t.ClickAt(t.edit, {100, 50}, Qt::RightButton);
         }},
        {"middle button in the text",
         [](ReadMeFormTest& t) {
             t.ClickAt(t.edit, {100, 50}, Qt::MiddleButton);
         }},
        {"Esc in the text",
         [](ReadMeFormTest& t) {
             // The key goes to the text pane itself, so this row shows that Esc works from there
             // too and is not swallowed by the editor.
             t.edit->setFocus();
             QTest::keyClick(t.edit, Qt::Key_Escape);
         }},
        {"Esc on the window", [](ReadMeFormTest& t) { QTest::keyClick(t.form.get(), Qt::Key_Escape); }},
        {"popup menu Close", [](ReadMeFormTest& t) { t.Find<QAction>("mnClose")->trigger(); }},
        {"close box", [](ReadMeFormTest& t) { t.form->close(); }},
    }};
    for (const CloseCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The row before has hidden the window, so each round has to bring it back; otherwise the
        // check for a hidden window would pass without the action doing anything.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Turns null if the form is destroyed. The fixture still owns the form and the next round
        // shows it again, so closing must not delete it.
        QPointer<TReadMeForm> alive(form.get());
        row.act(*this);
        QApplication::processEvents();
        ASSERT_FALSE(alive.isNull());
        EXPECT_FALSE(form->isVisible());
        // No menu may be left open either, in particular after the right button in the text, which
        // has to close the window instead of offering the editor's context menu.
        EXPECT_FALSE(QApplication::activePopupWidget());
    }
}

TEST_F(ReadMeFormTest, ScrollingKeysAndTheSplitterLeaveItOpen)
{
    QScrollBar* bar = edit->verticalScrollBar();
    // Fatal, because the first row clicks on this bar and the last checks need something to
    // scroll.
    ASSERT_TRUE(bar->isVisible()) << "the text is longer than its 225 pixels";
    const QString text = edit->toPlainText();
    struct OpenCase {
        const char* name;
        std::function<void(ReadMeFormTest&)> act;
    };
    const std::array<OpenCase, 4> cases = {{
        {"click on the scroll bar",
         [bar](ReadMeFormTest& t) {
             // The point is in the middle of the bar's width and 20 pixels above its lower end, so
             // the click can scroll the text down from the top.
             t.ClickAt(bar, {bar->width() / 2, bar->height() - 20}, Qt::LeftButton);
         }},
        {"a key in the text",
         [](ReadMeFormTest& t) {
             t.edit->setFocus();
             QTest::keyClick(t.edit, Qt::Key_PageDown);
             // Typing a letter must neither close the window nor alter the read-only text, which
             // is compared with its earlier copy at the end.
             QTest::keyClick(t.edit, 'x');
         }},
        {"drag of the splitter",
         [](ReadMeFormTest& t) {
             QSplitterHandle* handle = t.splitter->handle(1);
             // The handle is 4 pixels high, so y = 2 grabs it in the middle; the move to y = 40
             // then drags it 38 pixels down.
             QTest::mousePress(handle, Qt::LeftButton, {}, {100, 2});
             QTest::mouseMove(handle, {100, 40});
             QTest::mouseRelease(handle, Qt::LeftButton, {}, {100, 40});
         }},
        {"right button on the drawing",
         [](ReadMeFormTest& t) {
             t.ClickAt(t.image, {300, 100}, Qt::RightButton);
         }},
    }};
    for (const OpenCase& row : cases) {
        SCOPED_TRACE(row.name);
        row.act(*this);
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        // The right click on the drawing opens a menu. It is closed here so that it doesn't stay
        // up, holding mouse and keyboard, after the row that opened it.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // Shows that the scrolling rows really moved the text, and so were more than events that went
    // nowhere.
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(edit->toPlainText(), text);
}

TEST_F(ReadMeFormTest, RightClickOnTheDrawingOpensThePopupMenu)
{
    ClickAt(image, {300, 100}, Qt::RightButton);
    QApplication::processEvents();
    // The menu is looked up after the click and must be visible by then, while the window behind
    // it stays open: unlike the left button, the right one does not close it.
    const auto* menu = Find<QMenu>("PopupMenu");
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("&Close"));

    menu->actions().front()->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReadMeFormTest, IsCentredOnlyTheFirstTimeAndKeepsWhatTheUserLeft)
{
    const QPoint centre = form->screen()->availableGeometry().center();
    // Centres are rounded to whole pixels, so a distance of 2 allows one pixel on each axis.
    EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 2);

    form->move(40, 50);
    form->resize(600, 500);
    // The two panes share the 500 pixels of height less the 4 of the handle: 300 + 196 = 496.
    // Sizes that fit exactly are not redistributed by the splitter.
    splitter->setSizes({300, 196});
    QApplication::processEvents();  // lets the text settle to its new width before it is scrolled
    edit->verticalScrollBar()->setValue(5);
    const QRect place = form->geometry();
    const QList<int> sizes = splitter->sizes();
    // Read back rather than taken as 5, because the bar limits a value to its range. It must be
    // above 0, or a window that forgot its scroll position would pass as well.
    const int scrolled = edit->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    // Hides and shows the same form. Its place at (40, 50) would be lost if showing it centred it
    // again.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_FALSE(form->isVisible());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    EXPECT_EQ(form->geometry(), place);
    EXPECT_EQ(splitter->sizes(), sizes);
    EXPECT_EQ(edit->verticalScrollBar()->value(), scrolled);
}

/// Words in a piece of text; no-break spaces part words as ordinary spaces do.
int WordCount(QStringView text)
{
    // Counts the changes from space to non-space, so a run of spaces parts words only once: "It
    // ends.", two no-break spaces and "Then" give 3. Empty or blank text gives 0.
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace())
            inWord = false;
        else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

TEST_F(ReadMeFormTest, NoLineOfAParagraphHoldsOneWordAloneAtAnyWidth)
{
    const int narrowest = form->minimumWidth();
    ASSERT_GT(narrowest, 0);
    ASSERT_LT(narrowest, 578) << "the window still opens at its own size";
    // Asks for half the minimum width, which Qt must raise to the minimum. This proves that the
    // sweep below starts at the narrowest width a user can reach.
    form->resize(narrowest / 2, form->height());
    QApplication::processEvents();
    EXPECT_EQ(form->width(), narrowest);

    QTextDocument* document = edit->document();
    // Faults are gathered instead of checked one by one, because the same fault can turn up at
    // hundreds of widths; a single message then gives their number and the first of them.
    QStringList faults;
    for (int width = narrowest; width <= 1280; ++width) {
        form->resize(width, form->height());
        QApplication::processEvents();
        ASSERT_EQ(form->width(), width);
        // The bar takes width away from the text, so the measurements count only while it is
        // there.
        ASSERT_TRUE(edit->verticalScrollBar()->isVisible());
        // The width left for the words: the viewport, which already excludes the scroll bar, less
        // the document's margin on the left and on the right.
        const qreal room = edit->viewport()->width() - 2 * document->documentMargin();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            document->documentLayout()->blockBoundingRect(block);  // lays the block out at this width
            const QTextLayout* layout = block.layout();
            // The equations are the blocks that begin with a space. They must stay on one line, or
            // their columns would fall apart.
            const bool equation = block.text().startsWith(QLatin1Char(' '));
            if (equation && layout->lineCount() > 1)
                faults.append(QStringLiteral("%1 px: an equation wraps: %2").arg(width).arg(block.text()));
            // Blocks of a single word, such as the date line, and blank ones can't hold two words
            // on a line, so they are exempt from the last check.
            const bool paragraph = WordCount(block.text()) > 1;
            for (int i = 0; i < layout->lineCount(); ++i) {
                // A line here is one as wrapped at the present width. Its start and length index
                // the block's text, which gives the words that stand on it.
                const QTextLine line = layout->lineAt(i);
                const QString shown = block.text().mid(line.textStart(), line.textLength());
                if (line.naturalTextWidth() > room)
                    faults.append(QStringLiteral("%1 px: runs under the scroll bar: %2").arg(width).arg(shown));
                if (paragraph && WordCount(shown) < 2)
                    faults.append(QStringLiteral("%1 px: one word alone: %2").arg(width).arg(shown));
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first: " << faults.value(0).toStdString();
}

TEST(ReadMeFirstPlaceTest, IsCentredInTheFreeAreaAndCutDownToIt)
{
    struct PlaceCase {
        const char* name;
        // The place depends only on the frame's size: its position is (10, 10) in the second row
        // and leaves no trace in the result.
        QRect frame;
        QRect available;
        QRect place;
    };
    // A frame that fits gets half of the spare room on either side: (1280 - 586) / 2 = 347 and
    // (1024 - 572) / 2 = 226. The area's own origin is added, so below the panel the top is 30 +
    // 211 = 241, and on the second screen the left is 1280 + 27 = 1307. A side that is too long is
    // cut to the area's and starts at its edge, as 572 becomes 512 in the third row.
    const std::array cases = {
        PlaceCase{"fits", QRect(0, 0, 586, 572), QRect(0, 0, 1280, 1024), QRect(347, 226, 586, 572)},
        PlaceCase{"fits below a panel", QRect(10, 10, 586, 572), QRect(0, 30, 1280, 994), QRect(347, 241, 586, 572)},
        PlaceCase{"too tall at 200 %", QRect(0, 0, 586, 572), QRect(0, 0, 640, 512), QRect(27, 0, 586, 512)},
        PlaceCase{"too wide and too tall", QRect(0, 0, 586, 572), QRect(0, 20, 500, 400), QRect(0, 20, 500, 400)},
        PlaceCase{"second screen", QRect(0, 0, 586, 572), QRect(1280, 0, 640, 480), QRect(1307, 0, 586, 480)},
    };
    for (const PlaceCase& row : cases)
        EXPECT_EQ(FirstPlaceOnScreen(row.frame, row.available), row.place) << row.name;
}

// ---- the pictures -------------------------------------------------------------------------------

TEST_F(ReadMeFormTest, ShowsTheDrawingAtItsNaturalSizeBlackOnWhite)
{
    // The size of the image is in its own pixels, so the 581 by 400 below holds for a screen with
    // a pixel ratio of 1.
    const QImage drawing = image->pixmap().toImage();
    ASSERT_EQ(drawing.size(), QSize(581, 400));
    int white = 0;
    int dark = 0;
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QColor pixel = drawing.pixelColor(x, y);
            // No saturation means pure grey, so a tint anywhere in the drawing is reported with
            // its position.
            EXPECT_EQ(pixel.hslSaturation(), 0) << x << "," << y;
            // The greys between, as on smoothed edges, count as neither white nor dark. Of the
            // 232400 pixels more than 174300 must be white.
            if (pixel.lightness() == 255)
                ++white;
            else if (pixel.lightness() < 64)
                ++dark;
        }
    }
    EXPECT_GT(white, drawing.width() * drawing.height() * 3 / 4);
    EXPECT_GT(dark, 2000) << "lines and lettering";
}

TEST(ProgramIconTest, IsAValid32PixelPictureOfGreyBladesAndADarkRedHub)
{
    QSvgRenderer renderer(QStringLiteral(":/tarvex.svg"));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(32, 32));

    QImage icon(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Clearing it first is what lets the corner check at the
    // end tell untouched ground from painted ground.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    renderer.render(&painter);
    painter.end();

    // The colours are held to ranges, not exact values: a hub with much red and little else, and a
    // blade that is opaque, nearly without colour and not dark.
    const QColor hub = icon.pixelColor(17, 21);
    EXPECT_GT(hub.red(), 100);
    EXPECT_LT(hub.green(), 60);
    EXPECT_LT(hub.blue(), 60);
    const QColor blade = icon.pixelColor(16, 9);
    EXPECT_EQ(blade.alpha(), 255);
    EXPECT_LE(blade.hslSaturation(), 10);
    EXPECT_GT(blade.lightness(), 100);
    EXPECT_EQ(icon.pixelColor(1, 1).alpha(), 0) << "the corners stay clear";
}

TEST(ReadMeDrawingTest, IsDrawnForTheScreensPixelsNotEnlarged)
{
    const QImage once = RenderReadMeDrawing(1.0);
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage drawing = RenderReadMeDrawing(ratio);
        EXPECT_EQ(drawing.devicePixelRatio(), ratio);
        // At 1.5 the width comes to 871.5, which toSize rounds to 872, so the picture has 872 by
        // 600 pixels; at 2.0 it has 1162 by 800.
        EXPECT_EQ(drawing.size(), (QSizeF(581, 400) * ratio).toSize());
        // The same picture: brought back to 100 %, it differs little from the one drawn there.
        const QImage back = drawing.scaled(once.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Sums the differences in grey, each from 0 to 255, and divides by the number of pixels. A
        // small mean is allowed because scaling down smooths edges differently from drawing them
        // at that size.
        double difference = 0;
        for (int y = 0; y < once.height(); ++y)
            for (int x = 0; x < once.width(); ++x)
                difference += std::abs(qGray(back.pixel(x, y)) - qGray(once.pixel(x, y)));
        EXPECT_LT(difference / (once.width() * once.height()), 8.0) << "mean grey difference";
    }
    // Not the 100 % picture enlarged: at twice the pixels, edges fall inside the 2 x 2 blocks
    // that an enlargement would fill with one grey.
    const QImage twice = RenderReadMeDrawing(2.0);
    // Counts the blocks whose upper left pixel differs by more than 64 greys from its right or
    // lower neighbour. The 1162 by 800 pixels make 232400 blocks, and a plain doubling of each
    // pixel would split none of them.
    int splitBlocks = 0;
    for (int y = 0; y + 1 < twice.height(); y += 2)
        for (int x = 0; x + 1 < twice.width(); x += 2) {
            const int grey = qGray(twice.pixel(x, y));
            if (std::abs(qGray(twice.pixel(x + 1, y)) - grey) > 64 ||
                std::abs(qGray(twice.pixel(x, y + 1)) - grey) > 64)
                ++splitBlocks;
        }
    EXPECT_GT(splitBlocks, 2000);
}

TEST_F(ReadMeFormTest, ShowsTheDrawingForItsScreensPixelRatio)
{
    // Compared with the form's own ratio instead of a fixed number, so the test holds on whatever
    // platform it runs. The size in device-independent pixels stays the same: 1162 by 800 at a
    // ratio of 2 is still 581 by 400.
    EXPECT_EQ(image->pixmap().devicePixelRatio(), form->devicePixelRatio());
    EXPECT_EQ(image->pixmap().deviceIndependentSize(), QSizeF(581, 400));
}

TEST(ReadMeDrawingTest, IsDrawnForItsNaturalSize)
{
    // Checks the source picture itself: its default size equals the size it is shown at, so at a
    // ratio of 1 it is drawn without scaling.
    const QSvgRenderer renderer(QStringLiteral(":/readme-drawing.svg"));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(581, 400));
}

}  // namespace

int main(int argc, char** argv)
{
    // Lets the tests run without a display, but leaves a platform chosen by the caller alone. It
    // has to come before the QApplication, which loads the platform plugin when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a living application, so it is created before the tests run and outlasts them
    // all.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvex"));
    // By default Qt quits once the last window is closed. The tests close their only window again
    // and again and go on using it, so that must be switched off.
    application.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
