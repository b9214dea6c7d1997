#include "MainForm.h"

#include "ui_MainForm.h"

#include "AboutForm.h"
#include "AirfoilData.h"
#include "DesignFileCommands.h"
#include "DesignSession.h"
#include "DesignSummary.h"
#include "DocumentSettings.h"
#include "GraphPicture.h"
#include "InputCaptions.h"
#include "MessageSeam.h"
#include "PrintReport.h"
#include "PrinterStatus.h"
#include "StrengthSettings.h"
#include "WindowPlacement.h"
#include "Fonts.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QProxyStyle>
#include <QTimer>

#include <array>

namespace {

constexpr int ClientWidth = 553;
constexpr int ClientHeight = 360;
constexpr int TooltipMilliseconds = 5000;
// The window's 8-point sans font is 11 pixels high, the result edits' 10-point font 13. A .ui
// font holds points only, which would scale with the screen's DPI, so the sizes are set here.
constexpr int WindowFontPixels = 11;
constexpr int ResultFontPixels = 13;

const QString IconResource = QStringLiteral(":/tarvex.svg");

std::string DecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

std::string ToStd(const QString& text) { return text.toStdString(); }

void SetBaseColour(QWidget* widget, QPalette::ColorRole from)
{
    // From the application's palette: the widget's own may already carry an earlier choice.
    const QColor colour = QApplication::palette(widget).color(QPalette::Active, from);
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    widget->setPalette(palette);
}

/// The window's lists are as narrow as in the original layout; the platform style's wide arrow
/// button would clip "NACA 4415/Clark Y". This gives the text the room of a narrower button.
class CompactComboStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control == CC_ComboBox && sub == SC_ComboBoxEditField)
            rect.setRight(rect.right() + ArrowSaving);
        else if (control == CC_ComboBox && sub == SC_ComboBoxArrow)
            rect.setLeft(rect.left() + ArrowSaving);
        return rect;
    }

private:
    static constexpr int ArrowSaving = 5;
};

// The caption sits in the frame's top line, as the layout's row places assume; the platform style
// would put it above the frame and push the frame down over the first result row.
const char* const ResultsGroupStyle =
    "QGroupBox#GroupBox1 { border: 2px groove palette(mid); margin-top: 6px; }"
    "QGroupBox#GroupBox1::title { subcontrol-origin: border; subcontrol-position: top left;"
    " left: 6px; top: -7px; padding: 0px 2px; background-color: palette(window); }";

}  // namespace

TMainForm::TMainForm(DesignSession& session, std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>()), session_(session),
      settingsPath_(std::move(settingsPath))
{
    ui_->setupUi(this);
    SetUpControls();
    FormCreate();
    UpdateTipHubChordRatio();
    ConnectHandlers();
    AddDocumentMenus();
}

TMainForm::~TMainForm()
{
    // The lists outlive this body (Qt deletes child widgets later); hand them back the
    // application's style before their own goes.
    for (QComboBox* list : {ui_->NumberBladesComboBox, ui_->AirfoilComboBox, ui_->PlanformComboBox})
        list->setStyle(nullptr);
}

void TMainForm::SetUpControls()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(tarvex::report::SansPixelFont(WindowFontPixels));
    ui_->ClientArea->setFixedSize(ClientWidth, ClientHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // "sized to its text": the caption is as wide as it needs, from its place at the left.
    ui_->StaticText1->resize(ui_->StaticText1->sizeHint().width(), ui_->StaticText1->height());
    ui_->GroupBox1->setStyleSheet(QString::fromLatin1(ResultsGroupStyle));
    comboStyle_ = std::make_unique<CompactComboStyle>();
    for (QComboBox* list : {ui_->NumberBladesComboBox, ui_->AirfoilComboBox, ui_->PlanformComboBox})
        list->setStyle(comboStyle_.get());

    for (QLineEdit* edit : {ui_->PitchEdit, ui_->DiameterEdit, ui_->HubChordEdit, ui_->Radius34ChordEdit,
                            ui_->ThrustEdit, ui_->EfficiencyEdit}) {
        edit->setFont(tarvex::report::SansPixelFont(ResultFontPixels));
        SetBaseColour(edit, QPalette::Button);
    }

    setToolTipDuration(TooltipMilliseconds);
    for (QWidget* child : findChildren<QWidget*>())
        child->setToolTipDuration(TooltipMilliseconds);

    ui_->Exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // The tool windows from the keyboard; the File menu holds Ctrl+N, O and S.
    ui_->Performance->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    ui_->BuildSheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // Ctrl+E would go to the end of the focused edit instead.
    ui_->Explore->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // Alt+C would be claimed both by the "Calculate" menu and by this button, and Qt does neither
    // when a shortcut is ambiguous; the menu keeps it, and its first item is Calculate.
    ui_->CalculateButton->setShortcut(QKeySequence());

    for (const std::string& item : tarvex::NumberBladesItems)
        ui_->NumberBladesComboBox->addItem(FromStd(item));
    for (const tarvex::AirfoilRow& row : tarvex::AirfoilTable)
        ui_->AirfoilComboBox->addItem(QString::fromLatin1(row.Name));
    for (const std::string& item : tarvex::PlanformItems)
        ui_->PlanformComboBox->addItem(FromStd(item));

    // In the locale's notation, so that Calculate reads its own defaults (",25" in German).
    const tarvex::DesignInputTexts defaults = tarvex::DefaultInputTexts(DecimalSeparator());
    ui_->AircraftNameMaskEdit->setText(FromStd(defaults.AircraftName));
    ui_->TipHubChordRatioMaskEdit->setText(FromStd(defaults.TipHubChordRatio));
    ui_->AlphaMaskEdit->setText(FromStd(defaults.Alpha));
    ui_->MaxTipSpeedMaskEdit->setText(FromStd(defaults.MaxTipSpeed));
    ui_->AllowTipLossCheckBox->setChecked(defaults.AllowTipLoss);
    ui_->CruiseAirspeedMaskEdit->setText(FromStd(defaults.CruiseAirspeed));
    ui_->CruiseAltitudeMaskEdit->setText(FromStd(defaults.CruiseAltitude));
    ui_->CruisePowerMaskEdit->setText(FromStd(defaults.CruisePower));
    ui_->CruiseRPMMaskEdit->setText(FromStd(defaults.CruiseRPM));

    if (QFile::exists(IconResource)) {
        const QIcon icon(IconResource);
        setWindowIcon(icon);
        ui_->ProgramIcon->setPixmap(icon.pixmap(ui_->ProgramIcon->size()));
    }
    for (QWidget* clickable : {static_cast<QWidget*>(ui_->AuthorPanel), static_cast<QWidget*>(ui_->StaticText11),
                               static_cast<QWidget*>(ui_->StaticText19), static_cast<QWidget*>(ui_->ProgramIcon)})
        clickable->installEventFilter(this);
}

void TMainForm::ConnectHandlers()
{
    connect(ui_->CalculateButton, &QPushButton::clicked, this, &TMainForm::CalculateButtonClick);
    connect(ui_->GraphButton, &QPushButton::clicked, this, &TMainForm::GraphButtonClick);
    connect(ui_->PrintButton, &QPushButton::clicked, this, &TMainForm::PrintButtonClick);
    connect(ui_->ReadMeButton, &QPushButton::clicked, this, &TMainForm::ReadMeButtonClick);
    connect(ui_->AboutButton, &QPushButton::clicked, this, &TMainForm::AboutButtonClick);
    connect(ui_->ExitButton, &QPushButton::clicked, this, &TMainForm::ExitButtonClick);

    connect(ui_->PrintAll, &QAction::triggered, this, &TMainForm::PrintButtonClick);
    connect(ui_->Exit, &QAction::triggered, this, &TMainForm::ExitButtonClick);
    connect(ui_->Calculate, &QAction::triggered, this, &TMainForm::CalculateButtonClick);
    connect(ui_->Graph, &QAction::triggered, this, &TMainForm::GraphButtonClick);
    connect(ui_->Table, &QAction::triggered, this, &TMainForm::TableClick);
    connect(ui_->Explore, &QAction::triggered, this, &TMainForm::exploreWindowRequested);
    connect(ui_->Performance, &QAction::triggered, this,
            [this] { RunHandler([this] { emit performanceWindowRequested(); }); });
    connect(ui_->BuildSheet, &QAction::triggered, this,
            [this] { RunHandler([this] { emit buildSheetWindowRequested(); }); });
    connect(ui_->ReadMe, &QAction::triggered, this, &TMainForm::ReadMeButtonClick);
    connect(ui_->About, &QAction::triggered, this, &TMainForm::AboutButtonClick);

    // The aircraft name is not a design input: editing it leaves the results valid.
    for (QLineEdit* edit :
         {ui_->TipHubChordRatioMaskEdit, ui_->AlphaMaskEdit, ui_->MaxTipSpeedMaskEdit, ui_->CruiseAirspeedMaskEdit,
          ui_->CruiseAltitudeMaskEdit, ui_->CruisePowerMaskEdit, ui_->CruiseRPMMaskEdit})
        connect(edit, &QLineEdit::textChanged, this, &TMainForm::ParameterChange);
    connect(ui_->NumberBladesComboBox, &QComboBox::currentIndexChanged, this, &TMainForm::ParameterChange);
    connect(ui_->PlanformComboBox, &QComboBox::currentIndexChanged, this, &TMainForm::ParameterChange);
    connect(ui_->PlanformComboBox, &QComboBox::currentIndexChanged, this,
            [this] { RunHandler([this] { UpdateTipHubChordRatio(); }); });
    connect(ui_->AirfoilComboBox, &QComboBox::currentIndexChanged, this, &TMainForm::AirfoilComboBoxChange);
    connect(ui_->AllowTipLossCheckBox, &QCheckBox::toggled, this, &TMainForm::ParameterChange);
    connect(ui_->AircraftNameMaskEdit, &QLineEdit::textChanged, this,
            [this] { RunHandler([this] { StoreInputTexts(); }); });

    connect(&session_, &DesignSession::inputsChanged, this, [this] { RunHandler([this] { ShowInputTexts(); }); });
    connect(&session_, &DesignSession::resultsChanged, this, [this] {
        RunHandler([this] {
            ShowDesignResults();
            EnableResults(true);
        });
    });
    connect(&session_, &DesignSession::resultsCleared, this, [this] {
        RunHandler([this] {
            for (QLineEdit* edit : {ui_->PitchEdit, ui_->DiameterEdit, ui_->HubChordEdit, ui_->Radius34ChordEdit,
                                    ui_->ThrustEdit, ui_->EfficiencyEdit})
                edit->clear();
            EnableResults(false);
        });
    });
    connect(&session_, &DesignSession::calculationRequested, this, &TMainForm::CalculateButtonClick);
}

void TMainForm::AddDocumentMenus()
{
    fileCommands_ = new TDesignFileCommands(*this, *ui_->File, ui_->PrintAll, session_, settingsPath_);

    auto* view = new QMenu(QStringLiteral("&View"), this);
    menuBar()->insertMenu(ui_->Calcul->menuAction(), view);
    QMenu* units = view->addMenu(QStringLiteral("&Units"));
    auto* group = new QActionGroup(this);
    usUnitsAction_ = units->addAction(QStringLiteral("&US customary"));
    siUnitsAction_ = units->addAction(QStringLiteral("&SI"));
    for (QAction* action : {usUnitsAction_, siUnitsAction_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(usUnitsAction_, &QAction::triggered, this, [this] { SetUnits(tarvex::UnitSystem::US); });
    connect(siUnitsAction_, &QAction::triggered, this, [this] { SetUnits(tarvex::UnitSystem::SI); });
    connect(&session_, &DesignSession::unitsChanged, this, [this] {
        RunHandler([this] {
            ShowUnits();
            // The units on show, however they came (the menu, or a design file opened in its
            // own), are those of the next run.
            try {
                tarvex::WriteUnits(settingsPath_, tarvex::UnitSystemName(session_.Units()));
            } catch (const tarvex::SettingsWriteError&) {
                // Reported when the window closes and writes its places, not at every switch.
            }
        });
    });

    // The units of the last run; a design opened later brings its own.
    if (tarvex::ReadDocumentSettings(settingsPath_).Units == "si")
        session_.SetUnits(tarvex::UnitSystem::SI, DecimalSeparator());
    ShowUnits();
}

void TMainForm::SetUnits(tarvex::UnitSystem units)
{
    RunHandler([this, units] {
        const bool resultsShown = ui_->PrintButton->isEnabled() && session_.HasResults();
        session_.SetUnits(units, DecimalSeparator());
        // The switch rounds the texts a little (200 MPH is 321.87 km/h). The results are made
        // again from the texts now shown, so that what every window shows and exports is what
        // the design file saved next gives, in this program and in tarvex-analyze alike.
        if (resultsShown)
            Calculate();
    });
}

void TMainForm::ShowUnits()
{
    const tarvex::UnitSystem units = session_.Units();
    usUnitsAction_->setChecked(units == tarvex::UnitSystem::US);
    siUnitsAction_->setChecked(units == tarvex::UnitSystem::SI);
    for (const tarvex::InputCaption& caption : tarvex::InputCaptions(units)) {
        QLabel* label = caption.Field == tarvex::InputField::MaxTipSpeed      ? ui_->StaticText10
                        : caption.Field == tarvex::InputField::CruiseAirspeed ? ui_->StaticText2
                        : caption.Field == tarvex::InputField::CruiseAltitude ? ui_->StaticText3
                                                                              : ui_->StaticText4;
        label->setText(QString::fromUtf8(caption.Caption));
        EditOf(caption.Field)->setToolTip(QString::fromUtf8(caption.Hint));
    }
    const std::array<std::string, 6> labels = tarvex::ResultLabels(units);
    const std::array<QLabel*, 6> resultLabels = {ui_->StaticText13, ui_->StaticText14, ui_->StaticText15,
                                                 ui_->StaticText16, ui_->StaticText17, ui_->StaticText18};
    for (std::size_t row = 0; row < labels.size(); ++row)
        resultLabels[row]->setText(FromStd(labels[row]));
    // Results on show are shown again in the new units; emptied ones stay empty.
    if (session_.HasResults() && !ui_->PitchEdit->text().isEmpty())
        ShowDesignResults();
}

void TMainForm::FormCreate()
{
    const tarvex::WindowPlace place = tarvex::ReadWindowPlace(settingsPath_, tarvex::MainWindow);
    const tarvex::WindowPlace unset = tarvex::MainWindow.Default;
    move(ReachablePlace(*this, {place.Left, place.Top}, frameGeometry().width(), {unset.Left, unset.Top}));
    FitOnScreen(*this);
    startPlace_ = pos();
    const tarvex::DesignInputTexts defaults;
    ui_->NumberBladesComboBox->setCurrentIndex(ui_->NumberBladesComboBox->findText(FromStd(defaults.NumberBlades)));
    ui_->AirfoilComboBox->setCurrentIndex(defaults.Airfoil);
    ui_->PlanformComboBox->setCurrentIndex(static_cast<int>(defaults.Planform));
    AirfoilComboBoxChange();
    EnableResults(false);
    StoreInputTexts();
}

void TMainForm::FormClose()
{
    tarvex::WindowPlaces places;
    places.Main = {pos().y(), pos().x()};
    places.Graph = tarvex::ReadWindowPlace(settingsPath_, tarvex::GraphWindow);
    places.Table = tarvex::ReadWindowPlace(settingsPath_, tarvex::TableWindow);
    std::string version;
    emit settingsWanted(places, version);
    // A refused write reaches the default error display through RunHandler; the close goes on
    // all the same, so an unwritable directory can never keep the program from ending.
    tarvex::WriteAllSettings(settingsPath_, places, version);
    emit settingsWritten();
}

const tarvex::DesignInputs& TMainForm::Inputs() const { return session_.Inputs(); }

const tarvex::DesignResults& TMainForm::Results() const { return session_.Results(); }

void TMainForm::StoreInputTexts()
{
    if (!showingInputTexts_)
        session_.SetInputTexts(ControlTexts());
}

void TMainForm::ShowInputTexts()
{
    const tarvex::DesignInputTexts texts = session_.InputTexts();
    if (texts == ControlTexts())
        return;
    // Each control's change would store the half-filled texts; they are stored once, whole.
    showingInputTexts_ = true;
    ui_->AircraftNameMaskEdit->setText(FromStd(texts.AircraftName));
    ui_->NumberBladesComboBox->setCurrentIndex(ui_->NumberBladesComboBox->findText(FromStd(texts.NumberBlades)));
    ui_->AirfoilComboBox->setCurrentIndex(texts.Airfoil);
    ui_->PlanformComboBox->setCurrentIndex(static_cast<int>(texts.Planform));
    ui_->TipHubChordRatioMaskEdit->setText(FromStd(texts.TipHubChordRatio));
    ui_->AlphaMaskEdit->setText(FromStd(texts.Alpha));
    ui_->MaxTipSpeedMaskEdit->setText(FromStd(texts.MaxTipSpeed));
    ui_->AllowTipLossCheckBox->setChecked(texts.AllowTipLoss);
    ui_->CruiseAirspeedMaskEdit->setText(FromStd(texts.CruiseAirspeed));
    ui_->CruiseAltitudeMaskEdit->setText(FromStd(texts.CruiseAltitude));
    ui_->CruisePowerMaskEdit->setText(FromStd(texts.CruisePower));
    ui_->CruiseRPMMaskEdit->setText(FromStd(texts.CruiseRPM));
    showingInputTexts_ = false;
    StoreInputTexts();
}

tarvex::DesignInputTexts TMainForm::ControlTexts() const
{
    tarvex::DesignInputTexts texts;
    texts.AircraftName = ToStd(ui_->AircraftNameMaskEdit->text());
    texts.NumberBlades = ToStd(ui_->NumberBladesComboBox->currentText());
    texts.Airfoil = ui_->AirfoilComboBox->currentIndex();
    texts.Planform = static_cast<tarvex::PlanformType>(ui_->PlanformComboBox->currentIndex());
    texts.TipHubChordRatio = ToStd(ui_->TipHubChordRatioMaskEdit->text());
    texts.Alpha = ToStd(ui_->AlphaMaskEdit->text());
    texts.MaxTipSpeed = ToStd(ui_->MaxTipSpeedMaskEdit->text());
    texts.AllowTipLoss = ui_->AllowTipLossCheckBox->isChecked();
    texts.CruiseAirspeed = ToStd(ui_->CruiseAirspeedMaskEdit->text());
    texts.CruiseAltitude = ToStd(ui_->CruiseAltitudeMaskEdit->text());
    texts.CruisePower = ToStd(ui_->CruisePowerMaskEdit->text());
    texts.CruiseRPM = ToStd(ui_->CruiseRPMMaskEdit->text());
    return texts;
}

void TMainForm::EnableResults(bool enabled)
{
    // A focused button that is disabled would hand the focus on down the row to Read Me, which
    // then takes Enter for itself; Calculate takes it instead, so Enter still calculates.
    const bool focusLeaves = !enabled && (focusWidget() == ui_->GraphButton || focusWidget() == ui_->PrintButton);
    if (focusLeaves)
        ui_->CalculateButton->setFocus(Qt::OtherFocusReason);
    ui_->PrintButton->setEnabled(enabled);
    ui_->GraphButton->setEnabled(enabled);
    ui_->PrintAll->setEnabled(enabled);
    ui_->Graph->setEnabled(enabled);
    ui_->Performance->setEnabled(enabled);
    ui_->BuildSheet->setEnabled(enabled);
    for (QLineEdit* edit : {ui_->PitchEdit, ui_->DiameterEdit, ui_->HubChordEdit, ui_->Radius34ChordEdit,
                            ui_->ThrustEdit, ui_->EfficiencyEdit})
        edit->setEnabled(enabled);
}

void TMainForm::ShowDesignResults()
{
    const tarvex::DesignSummary summary =
        tarvex::SummarizeDesign(session_.Results(), DecimalSeparator(), session_.Units());
    ui_->PitchEdit->setText(FromStd(summary.Pitch));
    ui_->DiameterEdit->setText(FromStd(summary.Diameter));
    ui_->HubChordEdit->setText(FromStd(summary.HubChord));
    ui_->Radius34ChordEdit->setText(FromStd(summary.Radius34Chord));
    ui_->ThrustEdit->setText(FromStd(summary.Thrust));
    ui_->EfficiencyEdit->setText(FromStd(summary.Efficiency));
}

void TMainForm::CalculateButtonClick()
{
    RunHandler([this] { Calculate(); });
}

void TMainForm::Calculate()
{
    for (QLineEdit* edit : {ui_->PitchEdit, ui_->DiameterEdit, ui_->HubChordEdit, ui_->Radius34ChordEdit,
                            ui_->ThrustEdit, ui_->EfficiencyEdit})
        edit->clear();

    StoreInputTexts();
    // A text that is not a number throws here; RunHandler shows it and the command ends.
    if (const auto failure = session_.Calculate(DecimalSeparator())) {
        ShowMessage(this, QString::fromLatin1(tarvex::InvalidInputCaption), FromStd(failure->Message),
                    MessageIcon::Error);
        EditOf(failure->Field)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A success has shown itself through resultsChanged, in this window and every other.
    const tarvex::DesignOutcome outcome = *session_.Outcome();
    if (outcome != tarvex::DesignOutcome::Success)
        ShowMessage(this, QString::fromLatin1(tarvex::UnableToCalculateCaption),
                    QString::fromLatin1(tarvex::OutcomeMessage(outcome)), MessageIcon::Error);
}

QLineEdit* TMainForm::EditOf(tarvex::InputField field) const
{
    switch (field) {
    case tarvex::InputField::TipHubChordRatio: return ui_->TipHubChordRatioMaskEdit;
    case tarvex::InputField::Alpha: return ui_->AlphaMaskEdit;
    case tarvex::InputField::MaxTipSpeed: return ui_->MaxTipSpeedMaskEdit;
    case tarvex::InputField::CruiseAirspeed: return ui_->CruiseAirspeedMaskEdit;
    case tarvex::InputField::CruiseAltitude: return ui_->CruiseAltitudeMaskEdit;
    case tarvex::InputField::CruisePower: return ui_->CruisePowerMaskEdit;
    case tarvex::InputField::CruiseRPM: return ui_->CruiseRPMMaskEdit;
    }
    return ui_->AlphaMaskEdit;
}

void TMainForm::GraphButtonClick()
{
    RunHandler([this] { emit graphWindowRequested(); });
}

void TMainForm::PrintButtonClick()
{
    RunHandler([this] {
        // No default printer: the error display says so and nothing is printed.
        const std::unique_ptr<QPrinter> printer = tarvex::report::OpenDefaultPrinter();
        // A queue that rejects jobs would lose the report without a word; a stopped one keeps it.
        const std::string queue = ToStd(printer->printerName());
        const tarvex::report::PrinterStatus queueStatus = tarvex::report::QueryPrinterStatus(queue);
        if (const std::string refused = tarvex::report::RefusedJobMessage(queue, queueStatus); !refused.empty())
            throw tarvex::report::PrintError(refused);
        // The results as the edits show them, and the name of the calculation that made them:
        // editing the name afterwards does not make them another design's.
        const tarvex::DesignSummary shown{
            ToStd(ui_->PitchEdit->text()),         ToStd(ui_->DiameterEdit->text()), ToStd(ui_->HubChordEdit->text()),
            ToStd(ui_->Radius34ChordEdit->text()), ToStd(ui_->ThrustEdit->text()),   ToStd(ui_->EfficiencyEdit->text()),
        };
        const tarvex::DesignResults& results = session_.Results();
        const tarvex::report::ReportContent content = tarvex::report::MakeReportContent(
            session_.Inputs().AircraftName, ControlTexts(), shown, results,
            tarvex::report::GraphPicture(results, session_.Units()), DecimalSeparator(), session_.Units(),
            tarvex::ReadMaterialSetting(session_.DesignSettings(BuildSheetSettingsKey)));
        tarvex::report::PrintReport(*printer, content, PrintLabelRight, PrintY);
        if (const std::string stopped = tarvex::report::StoppedQueueMessage(queue, queueStatus); !stopped.empty())
            ShowMessage(this, QStringLiteral("Info"), FromStd(stopped), MessageIcon::None);
    });
}

void TMainForm::ReadMeButtonClick()
{
    RunHandler([this] { emit readMeWindowRequested(); });
}

void TMainForm::AboutButtonClick()
{
    // A fresh window each time, gone once it is closed.
    RunHandler([this] {
        const auto about = std::make_unique<TAboutForm>(this);
        RunModalWindow(*about);
    });
}

void TMainForm::ExitButtonClick()
{
    RunHandler([this] { close(); });
}

void TMainForm::TableClick()
{
    RunHandler([this] {
        ShowMessage(this, QStringLiteral("Info"),
                    QStringLiteral("Click on a Graph to display a corresponding table of data."), MessageIcon::None);
    });
}

void TMainForm::ParameterChange()
{
    RunHandler([this] {
        EnableResults(false);
        StoreInputTexts();
    });
}

void TMainForm::AirfoilComboBoxChange()
{
    RunHandler([this] {
        ui_->AirfoilComboBox->setToolTip(
            FromStd(tarvex::AirfoilReadout(ui_->AirfoilComboBox->currentIndex(), DecimalSeparator())));
        ParameterChange();
    });
}

void TMainForm::UpdateTipHubChordRatio()
{
    const bool enabled = tarvex::RatioEnabled(static_cast<tarvex::PlanformType>(ui_->PlanformComboBox->currentIndex()));
    ui_->TipHubChordRatioMaskEdit->setEnabled(enabled);
    ui_->TipHubChordRatioStaticText->setEnabled(enabled);
    SetBaseColour(ui_->TipHubChordRatioMaskEdit, enabled ? QPalette::Base : QPalette::Button);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    RunHandler([this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Before the window was shown its frame was not known, and some window managers put the
    // client area where the frame was asked to go: the title bar then stood a bar's height
    // above the place kept, and went up by as much at every start. Once the frame is known the
    // window is moved so that the frame stands there.
    if (!startPlace_)
        return;
    QTimer::singleShot(100, this, [this] {
        if (startPlace_ && frameGeometry().topLeft() != *startPlace_ && frameGeometry() != geometry())
            move(*startPlace_);
        startPlace_.reset();
    });
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    // Qt has no default button outside dialogs. Enter that no control took for itself (a focused
    // button clicks itself) comes up here from the edits, lists and check box and runs Calculate.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        event->accept();
        CalculateButtonClick();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return QMainWindow::eventFilter(watched, event);
    // The icon does nothing, and its clicks must not reach the panel underneath either.
    if (watched == ui_->ProgramIcon)
        return true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* widget = static_cast<QWidget*>(watched);
    if (release && mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
        AboutButtonClick();
    return true;
}
