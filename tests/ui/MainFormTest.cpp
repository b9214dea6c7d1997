// The main window: its controls as the user meets them, the rules that enable and disable them,
// and the Calculate command with each way it can end.

#include "MainForm.h"

#include "AboutForm.h"
#include "AirfoilData.h"
#include "Application.h"
#include "DesignSession.h"
#include "MessageRecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::array ResultEdits = {"PitchEdit",         "DiameterEdit", "HubChordEdit",
                                    "Radius34ChordEdit", "ThrustEdit",   "EfficiencyEdit"};

QString Text(const char* text) { return QString::fromUtf8(text); }

class MainFormTest : public ::testing::Test {
public:
    void SetUp() override { form->show(); }

    template <class T = QWidget>
    T* Find(const char* name) const
    {
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QAction* Action(const char* name) const { return Find<QAction>(name); }

    void SetText(const char* edit, const char* text) const { Edit(edit)->setText(Text(text)); }
    void SelectTapered() const { Find<QComboBox>("PlanformComboBox")->setCurrentIndex(1); }

    /// The results controls are switched only together; this reads them all and insists on that.
    bool ResultsEnabled() const
    {
        const bool enabled = Find("PrintButton")->isEnabled();
        EXPECT_EQ(Find("GraphButton")->isEnabled(), enabled);
        EXPECT_EQ(Action("PrintAll")->isEnabled(), enabled);
        EXPECT_EQ(Action("Graph")->isEnabled(), enabled);
        for (const char* name : ResultEdits)
            EXPECT_EQ(Edit(name)->isEnabled(), enabled) << name;
        return enabled;
    }

    std::vector<std::string> ResultTexts() const
    {
        std::vector<std::string> texts;
        for (const char* name : ResultEdits)
            texts.push_back(Edit(name)->text().toStdString());
        return texts;
    }

    static std::vector<std::string> EmptyResults() { return std::vector<std::string>(ResultEdits.size()); }

    static QString InvalidInputMessage(const char* label, const char* low, const char* high)
    {
        return Text("You have entered an invalid value for ") + Text(label) +
               Text(".\r\n\nValid inputs are in the range of ") + Text(low) + Text(" to ") + Text(high) +
               Text(".\r\n\nPlease press 'OK' and re-enter ") + Text(label) + Text(".");
    }

    MessageRecorder recorder;
    DesignSession session;
    TMainForm mainForm{session, tarvex::SettingsFilePath};
    TMainForm* const form = &mainForm;
};

TEST_F(MainFormTest, StartsWithTheDefaultInputsAndNoResults)
{
    struct EditCase {
        const char* Name;
        const char* Text;
    };
    constexpr std::array edits = {
        EditCase{"AircraftNameMaskEdit", "sample data for a cruise prop"},
        EditCase{"TipHubChordRatioMaskEdit", ".25"},
        EditCase{"AlphaMaskEdit", "0"},
        EditCase{"MaxTipSpeedMaskEdit", "800"},
        EditCase{"CruiseAirspeedMaskEdit", "200"},
        EditCase{"CruiseAltitudeMaskEdit", "7500"},
        EditCase{"CruisePowerMaskEdit", "120"},
        EditCase{"CruiseRPMMaskEdit", "2700"},
    };
    for (const EditCase& c : edits)
        EXPECT_EQ(Edit(c.Name)->text(), Text(c.Text)) << c.Name;

    struct ListCase {
        const char* Name;
        int Index;
        const char* Item;
        int Count;
    };
    constexpr std::array lists = {
        ListCase{"NumberBladesComboBox", 0, "2", 5},
        ListCase{"AirfoilComboBox", 11, "NACA 4415/Clark Y", 15},
        ListCase{"PlanformComboBox", 0, "Rectangular Chord", 4},
    };
    for (const ListCase& c : lists) {
        const auto* list = Find<QComboBox>(c.Name);
        EXPECT_EQ(list->currentIndex(), c.Index) << c.Name;
        EXPECT_EQ(list->currentText(), Text(c.Item)) << c.Name;
        EXPECT_EQ(list->count(), c.Count) << c.Name;
        EXPECT_FALSE(list->isEditable()) << c.Name;
    }
    EXPECT_EQ(Find<QComboBox>("PlanformComboBox")->itemText(1), "Tapered Chord");
    EXPECT_EQ(Find<QComboBox>("PlanformComboBox")->itemText(2), "Elliptical Chord");
    EXPECT_EQ(Find<QComboBox>("PlanformComboBox")->itemText(3), "Minimum Induced Loss");
    EXPECT_EQ(Find<QComboBox>("NumberBladesComboBox")->itemText(4), "6");

    EXPECT_TRUE(Find<QCheckBox>("AllowTipLossCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("AllowTipLossCheckBox")->text().isEmpty());
    EXPECT_FALSE(Edit("TipHubChordRatioMaskEdit")->isEnabled());
    EXPECT_FALSE(Find("TipHubChordRatioStaticText")->isEnabled());

    EXPECT_EQ(ResultTexts(), EmptyResults());
    EXPECT_FALSE(ResultsEnabled());
    EXPECT_TRUE(Action("Table")->isEnabled());
    for (const char* name : ResultEdits) {
        EXPECT_TRUE(Edit(name)->isReadOnly()) << name;
        EXPECT_EQ(Edit(name)->focusPolicy(), Qt::NoFocus) << name;
    }
}

TEST_F(MainFormTest, WindowIsFixedAtItsClientSizeWithoutMaximizeButton)
{
    EXPECT_EQ(form->windowTitle(), "Tarvex");
    EXPECT_EQ(form->pos(), QPoint(10, 10));
    EXPECT_EQ(Find("ClientArea")->size(), QSize(553, 360));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->size(), form->minimumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
}

TEST_F(MainFormTest, ControlsSitWhereTheLayoutPutsThem)
{
    struct Place {
        const char* Name;
        QRect Rect;
    };
    const std::array places = {
        Place{"AircraftNameMaskEdit", {8, 24, 289, 21}},
        Place{"PropPanel", {8, 56, 289, 177}},
        Place{"CruisePanel", {8, 240, 289, 113}},
        Place{"ButtonPanel", {304, 240, 241, 113}},
        Place{"GroupBox1", {304, 51, 241, 163}},
        Place{"AuthorPanel", {304, 8, 240, 41}},
        // rows of the blade panel, 24 pixels apart
        Place{"StaticText6", {8, 8, 145, 17}},
        Place{"NumberBladesComboBox", {160, 8, 121, 21}},
        Place{"AirfoilComboBox", {160, 32, 121, 21}},
        Place{"TipHubChordRatioStaticText", {8, 80, 145, 17}},
        Place{"TipHubChordRatioMaskEdit", {160, 80, 121, 21}},
        Place{"MaxTipSpeedMaskEdit", {160, 128, 121, 21}},
        Place{"StaticText12", {8, 152, 145, 17}},
        Place{"AllowTipLossCheckBox", {160, 152, 25, 17}},
        // rows of the cruise panel
        Place{"StaticText2", {8, 8, 145, 17}},
        Place{"CruiseRPMMaskEdit", {160, 80, 121, 21}},
        // buttons
        Place{"CalculateButton", {6, 8, 75, 25}},
        Place{"PrintButton", {6, 80, 75, 25}},
        Place{"ReadMeButton", {158, 8, 75, 25}},
        Place{"ExitButton", {158, 80, 75, 25}},
        // results
        Place{"StaticText13", {16, 13, 129, 17}},
        Place{"PitchEdit", {152, 13, 80, 24}},
        Place{"StaticText18", {16, 133, 129, 17}},
        Place{"EfficiencyEdit", {152, 133, 80, 24}},
        // credits
        Place{"StaticText11", {4, 6, 186, 17}},
        Place{"StaticText19", {4, 22, 186, 17}},
        Place{"ProgramIcon", {198, 4, 32, 32}},
    };
    for (const Place& p : places)
        EXPECT_EQ(Find(p.Name)->geometry(), p.Rect) << p.Name;
}

TEST_F(MainFormTest, NoTextIsClipped)
{
    // The caption above the name is sized to its text; everything else keeps its size.
    const QRect caption = Find("StaticText1")->geometry();
    EXPECT_EQ(caption.topLeft(), QPoint(8, 8));
    EXPECT_EQ(caption.height(), 17);
    EXPECT_GE(caption.width(), 163);

    for (const QLabel* label : form->findChildren<QLabel*>()) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(needed, label->contentsRect().width()) << label->objectName().toStdString();
    }
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        const int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
        EXPECT_LE(needed + 8, button->width()) << button->objectName().toStdString();
    }
    for (const QComboBox* list : form->findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i) {
            // the item's text is drawn one pixel in from each side of the field
            const int needed = list->fontMetrics().horizontalAdvance(list->itemText(i));
            EXPECT_LE(needed, field.width() - 2) << list->itemText(i).toStdString();
        }
    }
}

TEST_F(MainFormTest, CaptionsAndMenuTextsCarryTheirAccelerators)
{
    struct Caption {
        const char* Name;
        const char* Text;
    };
    constexpr std::array buttons = {
        Caption{"CalculateButton", "&Calculate"}, Caption{"GraphButton", "&Graphs"},
        Caption{"PrintButton", "&Print All"},     Caption{"ReadMeButton", "&Read Me"},
        Caption{"AboutButton", "&About"},         Caption{"ExitButton", "E&xit"},
    };
    for (const Caption& c : buttons)
        EXPECT_EQ(Find<QPushButton>(c.Name)->text(), Text(c.Text)) << c.Name;

    constexpr std::array actions = {
        Caption{"PrintAll", "&Print All"}, Caption{"Exit", "E&xit"},   Caption{"Calculate", "&Calculate"},
        Caption{"Graph", "&Graph"},        Caption{"Table", "&Table"}, Caption{"ReadMe", "&ReadMe"},
        Caption{"About", "&About"},
    };
    for (const Caption& c : actions)
        EXPECT_EQ(Action(c.Name)->text(), Text(c.Text)) << c.Name;
    EXPECT_EQ(Action("Exit")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));

    constexpr std::array labels = {
        Caption{"StaticText1", "Aircraft or Propeller Type or Name"},
        Caption{"StaticText10", "Max Tip Speed (feet per sec.)"},
        Caption{"TipHubChordRatioStaticText", "Tip/Hub Chord Ratio"},
        Caption{"StaticText5", "Cruise RPM"},
        Caption{"StaticText16", "3/4 Radius Chord (inches)"},
    };
    for (const Caption& c : labels)
        EXPECT_EQ(Find<QLabel>(c.Name)->text(), Text(c.Text)) << c.Name;
    EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), "Results");
}

TEST_F(MainFormTest, CreditLinesFitTheirLabels)
{
    for (const char* name : {"StaticText11", "StaticText19"}) {
        const QString credit = Find<QLabel>(name)->text();
        EXPECT_TRUE(credit.contains("Tarvex")) << name;
        EXPECT_LE(QFontMetrics(Find(name)->font()).horizontalAdvance(credit), 186) << name;
    }
}

TEST_F(MainFormTest, InputsAndButtonsShowTheirHintsForFiveSeconds)
{
    struct Hint {
        const char* Name;
        const char* Text;
    };
    constexpr std::array hints = {
        Hint{"AircraftNameMaskEdit", "anything entered here will only be used for identification on the printout"},
        Hint{"NumberBladesComboBox", "choose one from the drop-down list"},
        Hint{"PlanformComboBox", "choose one from the drop-down list"},
        Hint{"TipHubChordRatioMaskEdit", "<1.0 for a tapered prop; > 1.0 for a bow-tie prop shape"},
        Hint{"AlphaMaskEdit", "-1 to +8 degrees (typical 0)"},
        Hint{"MaxTipSpeedMaskEdit", "200 to 1000 fps (typical 800)"},
        Hint{"AllowTipLossCheckBox", "if checked, will allow for degradation due to tip-loss"},
        Hint{"CruiseAirspeedMaskEdit", "25 - 400 MPH; cruise airspeed at altitude specified below"},
        Hint{"CruiseAltitudeMaskEdit", "0 - 15000 feet; cruise altitude at airspeed specified above"},
        Hint{"CruisePowerMaskEdit", "10 to 500 HP; use 75% of engine sea-level HP rating"},
        Hint{"CruiseRPMMaskEdit", "1200 - 5000 RPM; maximum rated RPM (typical 2700 for a Lycoming)"},
        Hint{"CalculateButton", "calculates all results based on input parameters"},
        Hint{"GraphButton", "displays graphs of results as they vary along the prop radius"},
        Hint{"PrintButton", "prints hardcopy of all input parameters and the resulting tables and graphs"},
        Hint{"ReadMeButton", "displays ReadMe info"},
        Hint{"AboutButton", "displays information about this program"},
        Hint{"ExitButton", "ends this program"},
        Hint{"PitchEdit", "referenced to blade bottom"},
        // the airfoil list shows the coefficients of row 11 instead of a general hint
        Hint{"AirfoilComboBox", "NACA 4415/Clark Y: CL0=.4,  CL8=1.1,  CDCL0=.0115,  CDMIN=.0106,  CD8=.0155"},
    };
    for (const Hint& h : hints) {
        EXPECT_EQ(Find(h.Name)->toolTip(), Text(h.Text)) << h.Name;
        EXPECT_EQ(Find(h.Name)->toolTipDuration(), 5000) << h.Name;
    }
    for (const char* silent : {"DiameterEdit", "ThrustEdit", "StaticText9", "StaticText11", "AuthorPanel",
                               "ProgramIcon", "GroupBox1", "PropPanel"})
        EXPECT_TRUE(Find(silent)->toolTip().isEmpty()) << silent;
}

TEST_F(MainFormTest, FontsAreTheSansAtElevenPixelsAndTheResultsAtThirteen)
{
    for (const char* name : {"AlphaMaskEdit", "AirfoilComboBox", "StaticText1", "CalculateButton", "StaticText13"}) {
        const QFont font = Find(name)->font();
        EXPECT_EQ(font.pixelSize(), 11) << name;
        EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans") << name;
    }
    for (const char* name : ResultEdits)
        EXPECT_EQ(Edit(name)->font().pixelSize(), 13) << name;
}

TEST_F(MainFormTest, TabOrderRunsDownTheInputsThenTheButtons)
{
    const std::vector<std::string> expected = {
        "AircraftNameMaskEdit",
        "NumberBladesComboBox",
        "AirfoilComboBox",
        "PlanformComboBox",
        "TipHubChordRatioMaskEdit",
        "AlphaMaskEdit",
        "MaxTipSpeedMaskEdit",
        "AllowTipLossCheckBox",
        "CruiseAirspeedMaskEdit",
        "CruiseAltitudeMaskEdit",
        "CruisePowerMaskEdit",
        "CruiseRPMMaskEdit",
        "CalculateButton",
        "GraphButton",
        "PrintButton",
        "ReadMeButton",
        "AboutButton",
        "ExitButton",
    };
    std::vector<std::string> order;
    QWidget* first = Find("AircraftNameMaskEdit");
    QWidget* widget = first;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
    } while (widget != first && order.size() < 100);
    EXPECT_EQ(order, expected);
}

TEST_F(MainFormTest, AKeystrokeInAnInputDisablesTheResultsButTheNameDoesNot)
{
    struct KeystrokeCase {
        const char* Edit;
        bool ResultsStayEnabled;
    };
    constexpr std::array cases = {
        KeystrokeCase{"AircraftNameMaskEdit", true},    KeystrokeCase{"TipHubChordRatioMaskEdit", false},
        KeystrokeCase{"AlphaMaskEdit", false},          KeystrokeCase{"MaxTipSpeedMaskEdit", false},
        KeystrokeCase{"CruiseAirspeedMaskEdit", false}, KeystrokeCase{"CruiseAltitudeMaskEdit", false},
        KeystrokeCase{"CruisePowerMaskEdit", false},    KeystrokeCase{"CruiseRPMMaskEdit", false},
    };
    SelectTapered();
    for (const KeystrokeCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        form->EnableResults(true);
        Edit("PitchEdit")->setText("81.1");
        QTest::keyClick(Edit(c.Edit), Qt::Key_1);
        EXPECT_EQ(ResultsEnabled(), c.ResultsStayEnabled);
        EXPECT_EQ(Edit("PitchEdit")->text(), "81.1");  // greyed, not cleared
    }
    EXPECT_TRUE(recorder.Messages.empty());
}

TEST_F(MainFormTest, ANewSelectionOrATickDisablesTheResults)
{
    struct ChangeCase {
        const char* What;
        void (*Change)(const MainFormTest&);
    };
    const std::array cases = {
        ChangeCase{"blades",
                   [](const MainFormTest& t) { t.Find<QComboBox>("NumberBladesComboBox")->setCurrentIndex(2); }},
        ChangeCase{"airfoil", [](const MainFormTest& t) { t.Find<QComboBox>("AirfoilComboBox")->setCurrentIndex(3); }},
        ChangeCase{"planform",
                   [](const MainFormTest& t) { t.Find<QComboBox>("PlanformComboBox")->setCurrentIndex(2); }},
        ChangeCase{"tip loss",
                   [](const MainFormTest& t) { QTest::mouseClick(t.Find("AllowTipLossCheckBox"), Qt::LeftButton); }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.What);
        form->EnableResults(true);
        c.Change(*this);
        EXPECT_FALSE(ResultsEnabled());
    }
    EXPECT_FALSE(Find<QCheckBox>("AllowTipLossCheckBox")->isChecked());
}

TEST_F(MainFormTest, ChangingTheAirfoilShowsItsCoefficientsAsTheHint)
{
    auto* list = Find<QComboBox>("AirfoilComboBox");
    for (int row : {0, 14, 11}) {
        list->setCurrentIndex(row);
        EXPECT_EQ(list->toolTip().toStdString(), tarvex::AirfoilReadout(row)) << row;
    }
    EXPECT_TRUE(list->toolTip().startsWith("NACA 4415/Clark Y: CL0=.4,"));
}

TEST_F(MainFormTest, TheRatioEditFollowsThePlanform)
{
    struct PlanformCase {
        int Index;
        bool RatioEnabled;
    };
    constexpr std::array cases = {PlanformCase{1, true}, PlanformCase{2, false}, PlanformCase{1, true},
                                  PlanformCase{0, false}};
    QLineEdit* ratio = Edit("TipHubChordRatioMaskEdit");
    const QPalette standard = Edit("AlphaMaskEdit")->palette();
    for (const PlanformCase& c : cases) {
        SCOPED_TRACE(c.Index);
        Find<QComboBox>("PlanformComboBox")->setCurrentIndex(c.Index);
        EXPECT_EQ(ratio->isEnabled(), c.RatioEnabled);
        EXPECT_EQ(Find("TipHubChordRatioStaticText")->isEnabled(), c.RatioEnabled);
        const QColor expected = standard.color(QPalette::Active, c.RatioEnabled ? QPalette::Base : QPalette::Button);
        EXPECT_EQ(ratio->palette().color(ratio->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base),
                  expected);
        if (c.RatioEnabled)
            ratio->setText("1.5");
        EXPECT_EQ(ratio->text(), "1.5") << "the edit keeps what was typed";
    }
}

TEST_F(MainFormTest, CalculateWithTheStartUpInputsShowsTheWorkedExample)
{
    form->CalculateButtonClick();
    EXPECT_TRUE(recorder.Messages.empty()) << recorder.Messages.front();
    EXPECT_EQ(ResultTexts(), (std::vector<std::string>{"81.1", "67.9", "5.2", "5.2", "200", "89"}));
    EXPECT_TRUE(ResultsEnabled());
    EXPECT_EQ(form->Inputs().AircraftName, "sample data for a cruise prop");
    EXPECT_EQ(form->Inputs().Airfoil, 11);
    EXPECT_EQ(form->Inputs().TipHubChordRatio, 0.0);
    EXPECT_NEAR(form->Results().Diameter * 12, 67.9, 0.05);

    const std::vector<std::string> first = ResultTexts();
    const double pitch = form->Results().Pitch;
    Action("Calculate")->trigger();
    EXPECT_EQ(ResultTexts(), first);
    EXPECT_EQ(form->Results().Pitch, pitch);
}

TEST_F(MainFormTest, CalculateFollowsTheLocaleDecimalSeparator)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetText("AlphaMaskEdit", "0,0");
    form->CalculateButtonClick();
    const std::vector<std::string> results = ResultTexts();
    const std::vector<ShownMessage> messages = recorder.Messages;
    SetText("AlphaMaskEdit", "0.0");
    form->CalculateButtonClick();
    QLocale::setDefault(saved);

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(results[0], "81,1");
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages.back().Text, "'0.0' is not a valid floating point value.");
}

// A window made in a comma locale shows its start-up ratio as ",25" and reads it back; in a
// point locale the text stays exactly ".25".
TEST(MainFormLocale, StartUpRatioIsShownInTheLocalesNotationAndAccepted)
{
    const QLocale saved;
    struct LocaleCase {
        QLocale Locale;
        const char* Ratio;
    };
    const LocaleCase cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), ",25"},
        {QLocale(QLocale::English, QLocale::UnitedStates), ".25"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.Ratio);
        QLocale::setDefault(c.Locale);
        MessageRecorder recorder;
        DesignSession session;
        TMainForm form(session, tarvex::SettingsFilePath);
        form.findChild<QComboBox*>(QStringLiteral("PlanformComboBox"))->setCurrentIndex(1);  // Tapered Chord
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("TipHubChordRatioMaskEdit"))->text(),
                  QString::fromUtf8(c.Ratio));
        form.CalculateButtonClick();
        EXPECT_TRUE(recorder.Messages.empty()) << (recorder.Messages.empty() ? ShownMessage{} : recorder.Messages[0]);
        EXPECT_EQ(form.Inputs().TipHubChordRatio, 0.25);
        EXPECT_TRUE(session.HasResults());
    }
    QLocale::setDefault(saved);
}

TEST_F(MainFormTest, AnInputOutOfRangeIsReportedAndTakesTheFocus)
{
    struct RangeCase {
        const char* Edit;
        const char* Value;
        const char* Label;
        const char* Low;
        const char* High;
    };
    constexpr std::array cases = {
        RangeCase{"AlphaMaskEdit", "9", "Alpha (degrees)", "-2", "8"},
        RangeCase{"TipHubChordRatioMaskEdit", "0.05", "Tip/Hub Chord Ratio", "0.1", "5"},
        RangeCase{"MaxTipSpeedMaskEdit", "1001", "Max Tip Speed (feet per second)", "200", "1000"},
        RangeCase{"CruiseAirspeedMaskEdit", "24", "Cruise Airspeed (MPH)", "25", "400"},
        RangeCase{"CruiseAltitudeMaskEdit", "-1", "Cruise Altitude (feet)", "0", "15000"},
        RangeCase{"CruisePowerMaskEdit", "500.5", "Cruise Power (HP)", "10", "500"},
        RangeCase{"CruiseRPMMaskEdit", "5001", "Cruise RPM", "1200", "5000"},
    };
    SelectTapered();
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        recorder.Messages.clear();
        const QString good = Edit(c.Edit)->text();
        Find("CalculateButton")->setFocus();
        Edit("PitchEdit")->setText("stale");
        SetText(c.Edit, c.Value);
        QTest::mouseClick(Find("CalculateButton"), Qt::LeftButton);

        const std::vector<ShownMessage> expected = {
            {"Invalid Input", InvalidInputMessage(c.Label, c.Low, c.High), MessageIcon::Error}};
        EXPECT_EQ(recorder.Messages, expected);
        EXPECT_EQ(form->focusWidget(), Edit(c.Edit));
        EXPECT_EQ(ResultTexts(), EmptyResults());
        EXPECT_FALSE(ResultsEnabled());
        Edit(c.Edit)->setText(good);
    }
}

TEST_F(MainFormTest, OnlyTheFirstFailingCheckIsReported)
{
    SetText("CruiseAirspeedMaskEdit", "500");
    SetText("AlphaMaskEdit", "10");
    form->CalculateButtonClick();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Text, InvalidInputMessage("Alpha (degrees)", "-2", "8"));
    EXPECT_EQ(form->focusWidget(), Edit("AlphaMaskEdit"));
}

TEST_F(MainFormTest, TheRatioIsNeitherReadNorCheckedUnlessTheBladeIsTapered)
{
    SetText("TipHubChordRatioMaskEdit", "none");
    form->CalculateButtonClick();
    EXPECT_TRUE(recorder.Messages.empty()) << recorder.Messages.front();
    EXPECT_EQ(form->Inputs().TipHubChordRatio, 0.0);
    EXPECT_EQ(Edit("PitchEdit")->text(), "81.1");
}

TEST_F(MainFormTest, TextThatIsNotANumberGoesToTheDefaultErrorDisplay)
{
    struct ConvertCase {
        const char* Edit;
        const char* Text;
        const char* Message;
    };
    constexpr std::array cases = {
        ConvertCase{"CruiseAltitudeMaskEdit", "", "'' is not a valid floating point value."},
        ConvertCase{"AlphaMaskEdit", "abc", "'abc' is not a valid floating point value."},
        ConvertCase{"CruisePowerMaskEdit", "1,5", "'1,5' is not a valid floating point value."},
        ConvertCase{"TipHubChordRatioMaskEdit", "x", "'x' is not a valid floating point value."},
    };
    SelectTapered();
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        recorder.Messages.clear();
        const QString good = Edit(c.Edit)->text();
        Edit("PitchEdit")->setText("stale");
        SetText(c.Edit, c.Text);
        form->CalculateButtonClick();
        const std::vector<ShownMessage> expected = {{"Tarvex", Text(c.Message), MessageIcon::Stop}};
        EXPECT_EQ(recorder.Messages, expected);
        EXPECT_EQ(ResultTexts(), EmptyResults());
        EXPECT_FALSE(ResultsEnabled());
        Edit(c.Edit)->setText(good);
    }
}

TEST_F(MainFormTest, ReadingStopsAtTheTextThatIsNotANumber)
{
    SetText("AircraftNameMaskEdit", "Cub");
    SetText("AlphaMaskEdit", "3");
    SetText("CruiseAirspeedMaskEdit", "150");
    SetText("CruiseAltitudeMaskEdit", "high");
    SetText("CruisePowerMaskEdit", "99");
    Find("CruiseRPMMaskEdit")->setFocus();
    form->CalculateButtonClick();
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(form->Inputs().AircraftName, "Cub");
    EXPECT_EQ(form->Inputs().Alpha, 3.0);
    EXPECT_EQ(form->Inputs().CruiseAirspeed, 150.0);
    EXPECT_EQ(form->Inputs().CruisePower, 0.0) << "read after the failing field";
    EXPECT_EQ(form->focusWidget(), Find("CruiseRPMMaskEdit")) << "focus does not move";
    EXPECT_EQ(form->Results().Pitch, 0.0);
}

TEST_F(MainFormTest, ATipSpeedTooLowIsUnableToCalculate)
{
    SetText("MaxTipSpeedMaskEdit", "300");
    form->CalculateButtonClick();
    const std::vector<ShownMessage> expected = {
        {"Unable to Calculate",
         "The Max Tip Speed is so low that it would produce an inefficient prop.\r\n"
         "Please increase the Max Tip Speed and try another calculation.",
         MessageIcon::Error}};
    EXPECT_EQ(recorder.Messages, expected);
    EXPECT_EQ(ResultTexts(), EmptyResults());
    EXPECT_FALSE(ResultsEnabled());
}

TEST_F(MainFormTest, AFailedCalculationAfterASuccessLeavesTheResultsEmpty)
{
    form->CalculateButtonClick();
    const double pitch = form->Results().Pitch;
    SetText("MaxTipSpeedMaskEdit", "300");
    form->CalculateButtonClick();
    EXPECT_EQ(ResultTexts(), EmptyResults());
    EXPECT_FALSE(ResultsEnabled());
    EXPECT_EQ(form->Results().Pitch, pitch) << "kept from the last success";
}

TEST_F(MainFormTest, TheSessionHoldsTheControlsTextsAndShowsTextsLoadedIntoIt)
{
    // Every edit reaches the session, and the session says so.
    QSignalSpy inputs(&session, &DesignSession::inputsChanged);
    SetText("CruisePowerMaskEdit", "150");
    EXPECT_EQ(session.InputTexts().CruisePower, "150");
    SetText("AircraftNameMaskEdit", "renamed");
    EXPECT_EQ(session.InputTexts().AircraftName, "renamed");
    EXPECT_EQ(inputs.count(), 2);

    // Texts loaded from elsewhere (a design file, say) appear in the controls as one change,
    // and a requested calculation runs as Calculate does.
    form->CalculateButtonClick();
    ASSERT_TRUE(ResultsEnabled());
    tarvex::DesignInputTexts loaded;
    loaded.AircraftName = "loaded prop";
    loaded.NumberBlades = "3";
    loaded.Planform = tarvex::PlanformType::TaperedChord;
    loaded.TipHubChordRatio = "0.5";
    loaded.CruiseRPM = "2500";
    inputs.clear();
    session.SetInputTexts(loaded);
    EXPECT_EQ(inputs.count(), 1) << "the controls were filled without storing half of the texts";
    EXPECT_EQ(form->ControlTexts(), loaded);
    EXPECT_EQ(session.InputTexts(), loaded);
    EXPECT_TRUE(Edit("TipHubChordRatioMaskEdit")->isEnabled());
    EXPECT_FALSE(ResultsEnabled()) << "the results belong to the texts before";

    QSignalSpy results(&session, &DesignSession::resultsChanged);
    session.RequestCalculation();
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(results.count(), 1);
    EXPECT_TRUE(ResultsEnabled());
    EXPECT_EQ(form->Inputs().NumberBlades, 3);
    EXPECT_EQ(form->Inputs().TipHubChordRatio, 0.5);
    EXPECT_EQ(form->Inputs().CruiseRPM, 2500.0);
    EXPECT_EQ(session.Outcome(), tarvex::DesignOutcome::Success);

    // A failure is announced, and the last design stays.
    QSignalSpy failed(&session, &DesignSession::calculationFailed);
    const double pitch = session.Results().Pitch;
    SetText("MaxTipSpeedMaskEdit", "300");
    session.RequestCalculation();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(results.count(), 1);
    EXPECT_EQ(session.Outcome(), tarvex::DesignOutcome::TipSpeedTooLow);
    EXPECT_EQ(session.Results().Pitch, pitch);
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Caption, "Unable to Calculate");
}

TEST_F(MainFormTest, EnterRunsCalculateUnlessAnotherButtonHasTheFocus)
{
    struct EnterCase {
        const char* Widget;
        Qt::Key Key;
        bool Calculates;
    };
    constexpr std::array cases = {
        EnterCase{"AlphaMaskEdit", Qt::Key_Return, true},        EnterCase{"CruiseRPMMaskEdit", Qt::Key_Enter, true},
        EnterCase{"AircraftNameMaskEdit", Qt::Key_Return, true}, EnterCase{"AirfoilComboBox", Qt::Key_Return, true},
        EnterCase{"AllowTipLossCheckBox", Qt::Key_Return, true}, EnterCase{"CalculateButton", Qt::Key_Return, true},
        EnterCase{"ReadMeButton", Qt::Key_Return, false},
    };
    const QSignalSpy readMe(form, &TMainForm::readMeWindowRequested);
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.Widget);
        SetText("AlphaMaskEdit", "9");
        recorder.Messages.clear();
        QTest::keyClick(Find(c.Widget), c.Key);
        EXPECT_EQ(recorder.Messages.size(), c.Calculates ? 1u : 0u);
    }
    EXPECT_EQ(readMe.count(), 1) << "the focused Read Me button took Enter for itself";
}

TEST_F(MainFormTest, TheTableItemOnlyTellsWhereTablesComeFrom)
{
    ASSERT_TRUE(Action("Table")->isEnabled());
    Action("Table")->trigger();
    const std::vector<ShownMessage> expected = {
        {"Info", "Click on a Graph to display a corresponding table of data.", MessageIcon::None}};
    EXPECT_EQ(recorder.Messages, expected);
    EXPECT_FALSE(ResultsEnabled());
}

// The program's windows together: the main window reaches the graph and ReadMe windows only
// through its signals, as the program connects them.
TEST(ProgramWindows, GraphAndReadMeCommandsShowTheirWindows)
{
    MessageRecorder recorder;
    DesignSession session;
    TForms forms(session, tarvex::SettingsFilePath);
    TMainForm& form = forms.MainForm;
    form.show();
    const auto find = [&form](const char* name) { return form.findChild<QObject*>(QString::fromLatin1(name)); };
    struct ShowCase {
        const char* What;
        std::function<void()> Command;
        QWidget* Window;
    };
    const std::array cases = {
        ShowCase{"Graphs button",
                 [&] { QTest::mouseClick(qobject_cast<QWidget*>(find("GraphButton")), Qt::LeftButton); },
                 &forms.GraphForm},
        ShowCase{"Graph item", [&] { qobject_cast<QAction*>(find("Graph"))->trigger(); }, &forms.GraphForm},
        ShowCase{"Read Me button",
                 [&] { QTest::mouseClick(qobject_cast<QWidget*>(find("ReadMeButton")), Qt::LeftButton); },
                 &forms.ReadMeForm},
        ShowCase{"ReadMe item", [&] { qobject_cast<QAction*>(find("ReadMe"))->trigger(); }, &forms.ReadMeForm},
    };
    form.EnableResults(true);
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.What);
        c.Window->hide();
        c.Command();
        EXPECT_TRUE(c.Window->isVisible());
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_FALSE(forms.TableForm.isVisible());
    EXPECT_FALSE(forms.AboutForm.isVisible()) << "the start-up instance is never shown";
    EXPECT_TRUE(recorder.Messages.empty());
}

TEST_F(MainFormTest, EachAboutCommandMakesAFreshWindowAndTheIconDoesNothing)
{
    struct AboutCase {
        const char* What;
        void (*Command)(const MainFormTest&);
        bool OpensAbout;
    };
    const std::array cases = {
        AboutCase{"button", [](const MainFormTest& t) { QTest::mouseClick(t.Find("AboutButton"), Qt::LeftButton); },
                  true},
        AboutCase{"menu item", [](const MainFormTest& t) { t.Action("About")->trigger(); }, true},
        AboutCase{"first credit line",
                  [](const MainFormTest& t) { QTest::mouseClick(t.Find("StaticText11"), Qt::LeftButton); }, true},
        AboutCase{"second credit line",
                  [](const MainFormTest& t) { QTest::mouseClick(t.Find("StaticText19"), Qt::LeftButton); }, true},
        AboutCase{"credit panel",
                  [](const MainFormTest& t) {
                      QTest::mouseClick(t.Find("AuthorPanel"), Qt::LeftButton, {}, QPoint(236, 38));
                  },
                  true},
        AboutCase{"icon", [](const MainFormTest& t) { QTest::mouseClick(t.Find("ProgramIcon"), Qt::LeftButton); },
                  false},
        AboutCase{"right button on a credit line",
                  [](const MainFormTest& t) { QTest::mouseClick(t.Find("StaticText11"), Qt::RightButton); }, false},
    };
    for (const AboutCase& c : cases) {
        SCOPED_TRACE(c.What);
        recorder.ModalWindows.clear();
        c.Command(*this);
        EXPECT_EQ(recorder.ModalWindows,
                  c.OpensAbout ? std::vector<std::string>{"TAboutForm"} : std::vector<std::string>{});
        EXPECT_TRUE(form->findChildren<TAboutForm*>().isEmpty()) << "nothing of it remains";
    }
}

TEST_F(MainFormTest, ExitClosesTheMainWindowEveryWay)
{
    struct ExitCase {
        const char* What;
        void (*Command)(const MainFormTest&);
    };
    const std::array cases = {
        ExitCase{"button", [](const MainFormTest& t) { QTest::mouseClick(t.Find("ExitButton"), Qt::LeftButton); }},
        ExitCase{"menu item", [](const MainFormTest& t) { t.Action("Exit")->trigger(); }},
        ExitCase{"close box", [](const MainFormTest& t) { t.form->close(); }},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.What);
        form->show();
        ASSERT_TRUE(form->isVisible());
        c.Command(*this);
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_TRUE(recorder.Messages.empty());
}

}  // namespace
