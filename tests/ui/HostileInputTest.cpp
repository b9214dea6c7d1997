// Hostile texts typed into every input edit: each is refused with the conversion message or the
// range box, nothing is computed, nothing of the last design is lost, and the next valid
// Calculate works.

#include "MainForm.h"

#include "DesignSession.h"
#include "MessageRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct EditCase {
    const char* Edit;
    // Has to give the same pitch as the text the form starts with, because the test ends by
    // comparing the two.
    const char* Valid;
};

// Every edit whose text becomes a number; the ratio edit counts only for the tapered planform.
const EditCase Edits[] = {
    {"TipHubChordRatioMaskEdit", ".25"}, {"AlphaMaskEdit", "0"},
    {"MaxTipSpeedMaskEdit", "800"},      {"CruiseAirspeedMaskEdit", "200"},
    {"CruiseAltitudeMaskEdit", "7500"},  {"CruisePowerMaskEdit", "120"},
    {"CruiseRPMMaskEdit", "2700"},
};

std::vector<QString> HostileTexts()
{
    // The list covers empty and blank text, words strtod-like parsers accept, overflow and
    // underflow, foreign separators and digits, and an embedded NUL. In the last entry the octal
    // escape ends after three digits, so the text is 200, NUL, 1; the explicit length 5 keeps what
    // follows the NUL.
    std::vector<QString> texts = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("abc"),
        QStringLiteral("nan"),
        QStringLiteral("inf"),
        QStringLiteral("-inf"),
        QStringLiteral("1e999"),
        QStringLiteral("1e-999"),
        QStringLiteral("0x10"),
        QStringLiteral("1,5"),
        QStringLiteral("1.5.5"),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QString(10000, QLatin1Char('9')),
        QString::fromUtf8("\xD9\xA2\xD9\xA0\xD9\xA0"),              // Arabic-Indic 200
        QString::fromUtf8("\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x90"),  // full-width 200
        QString::fromUtf8("200\0001", 5),
    };
    return texts;
}

class HostileInputTest : public ::testing::TestWithParam<EditCase> {
public:
    void SetUp() override
    {
        MainForm->show();
        // With another planform the ratio edit would not count, and its case would wait for a
        // refusal that never comes.
        MainForm->findChild<QComboBox*>(QStringLiteral("PlanformComboBox"))->setCurrentIndex(1);
    }
    QLineEdit* Edit(const char* name) const { return MainForm->findChild<QLineEdit*>(QString::fromLatin1(name)); }

    bool ResultsEmpty() const
    {
        for (const char* name :
             {"PitchEdit", "DiameterEdit", "HubChordEdit", "Radius34ChordEdit", "ThrustEdit", "EfficiencyEdit"}) {
            if (!Edit(name)->text().isEmpty())
                return false;
        }
        return true;
    }

    // The form holds on to the session, so the session is declared first and destroyed last.
    DesignSession session;
    TMainForm form{session, tarvex::SettingsFilePath};
    TMainForm* const MainForm = &form;
};

TEST_P(HostileInputTest, RefusedWithoutHarm)
{
    const EditCase& c = GetParam();
    QLineEdit* edit = Edit(c.Edit);
    ASSERT_NE(edit, nullptr);

    // In place before the first Calculate, so that a message from the form's own starting values
    // would fail the test at once.
    MessageRecorder recorder;
    MainForm->CalculateButtonClick();
    ASSERT_TRUE(recorder.Messages.empty());
    // A copy, not a reference: it has to keep the first design while later calculations run.
    const tarvex::DesignResults good = MainForm->Results();
    const QString pitch = Edit("PitchEdit")->text();
    ASSERT_FALSE(pitch.isEmpty());

    for (const QString& text : HostileTexts()) {
        // Cut to 20 characters so that the text of 10000 digits does not flood a failure report.
        SCOPED_TRACE(text.left(20).toStdString());
        recorder.Messages.clear();
        edit->setText(text);
        // Focus starts on an edit that is not under test. Only then does the check below show
        // whether a refusal moved it to the faulty edit or left it alone.
        Edit("AircraftNameMaskEdit")->setFocus();
        QWidget* focusBefore = QApplication::focusWidget();

        MainForm->CalculateButtonClick();

        ASSERT_EQ(recorder.Messages.size(), 1u);
        const ShownMessage& shown = recorder.Messages.front();
        // The caption tells the two refusals apart: the range box moves the focus to the edit, the
        // conversion message leaves it where it was.
        if (shown.Caption == QStringLiteral("Invalid Input")) {
            EXPECT_EQ(shown.Icon, MessageIcon::Error);
            EXPECT_TRUE(shown.Text.startsWith(QStringLiteral("You have entered an invalid value for ")));
            EXPECT_EQ(QApplication::focusWidget(), edit);
        } else {
            EXPECT_EQ(shown.Caption, QStringLiteral("Tarvex"));
            EXPECT_EQ(shown.Icon, MessageIcon::Stop);
            EXPECT_TRUE(shown.Text.startsWith(QLatin1Char('\'')));
            // A number nearer zero than any double is refused with its own words.
            EXPECT_TRUE(shown.Text.endsWith(QStringLiteral("' is not a valid floating point value.")) ||
                        shown.Text.contains(QStringLiteral("' is too close to zero: ")))
                << shown.Text.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), focusBefore);
        }
        EXPECT_TRUE(ResultsEmpty());
        // Compared byte for byte, so even a change from 0 to -0, which == would miss, counts as a
        // change.
        EXPECT_EQ(std::memcmp(&MainForm->Results(), &good, sizeof good), 0) << "the last design was changed";
    }

    recorder.Messages.clear();
    edit->setText(QString::fromLatin1(c.Valid));
    MainForm->CalculateButtonClick();
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(Edit("PitchEdit")->text(), pitch);
}

// The edit's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, HostileInputTest, ::testing::ValuesIn(Edits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.Edit); });

}  // namespace
