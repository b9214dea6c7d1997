#include "BuildSheetForm.h"

#include "AtomicFile.h"
#include "BladeMesh.h"
#include "BladeStep.h"
#include "BuildSheetPicture.h"
#include "BuildSheetSettings.h"
#include "DesignSession.h"
#include "DxfWriter.h"
#include "MessageSeam.h"
#include "SettingsFile.h"
#include "StrengthPicture.h"
#include "StrengthSettings.h"
#include "StrengthTable.h"
#include "ThicknessSettings.h"
#include "ToolWindowKeys.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

using namespace tarvex;

namespace {

const char* const PlaceSection = BuildSheetWindow.Name;
const QString Caption = QStringLiteral("Build Sheet");
const QString DefaultSpacing = QStringLiteral("10%");

/// What the spacing box's entries add to the number typed beside them; a list is taken as typed.
const char* const StepSuffix[] = {"%", "in", "mm"};
/// What the edit holds when its entry is chosen.
const char* const KindDefault[] = {"10", "2", "50", "25%,50%,75%,100%"};

/// A drawing that fills its widget: the report's picture code on a white ground.
class TPicture : public QWidget {
public:
    explicit TPicture(std::function<void(QPainter&, const QRectF&)> draw) : draw_(std::move(draw))
    {
        setMinimumSize(220, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        draw_(painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> draw_;
};

geometry::LengthUnit SessionUnit(const DesignSession& session)
{
    return session.Units() == UnitSystem::SI ? geometry::LengthUnit::Millimetres : geometry::LengthUnit::Inches;
}

}  // namespace

TBuildSheetForm::TBuildSheetForm(DesignSession& session, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), settingsPath_(std::move(settingsPath))
{
    setWindowTitle(Caption);
    const tarvex::WindowPlace unset = tarvex::BuildSheetWindow.Default;
    readPlace_ = tarvex::ReadWindowPlace(settingsPath_, tarvex::BuildSheetWindow);
    readPlace_.Height = std::clamp(readPlace_.Height, 300, 4000);
    readPlace_.Width = std::clamp(readPlace_.Width, 480, 8000);
    BuildControls();
    const QPoint at =
        ReachablePlace(*this, {readPlace_.Left, readPlace_.Top}, readPlace_.Width, {unset.Left, unset.Top});
    readPlace_.Left = at.x();
    readPlace_.Top = at.y();
    move(readPlace_.Left, readPlace_.Top);
    resize(readPlace_.Width, readPlace_.Height);
    FitOnScreen(*this);

    // A file written from the design before is no file of this one: its line goes too.
    for (const auto signal : {&DesignSession::resultsChanged, &DesignSession::resultsCleared}) {
        connect(&session_, signal, this, [this] {
            RunHandler([this] {
                sheetIsCurrent_ = false;
                exportStatus_->clear();
                Refresh();
            });
        });
    }
    connect(&session_, &DesignSession::designSettingsLoaded, this,
            [this] { RunHandler([this] { ShowDesignSettings(); }); });
    connect(&session_, &DesignSession::unitsChanged, this, [this] {
        RunHandler([this] {
            {
                const QSignalBlocker block(unitBox_);
                unitBox_->setCurrentIndex(SessionUnit(session_) == geometry::LengthUnit::Millimetres ? 1 : 0);
            }
            ShowHubUnit();
            ShowMaterial(material_);
            ShowSheet();
            // A design that names its unit names the one now shown.
            if (session_.DesignSettings(BuildSheetSettingsKey).contains("units"))
                StoreDesignSettings();
        });
    });
    ShowDesignSettings();
}

TBuildSheetForm::~TBuildSheetForm() = default;

void TBuildSheetForm::BuildControls()
{
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    auto* choices = new QHBoxLayout;
    spacingKind_ = new QComboBox;
    spacingKind_->addItems({QStringLiteral("Every N % of the radius"), QStringLiteral("Every N inches"),
                            QStringLiteral("Every N millimetres"), QStringLiteral("At the radii")});
    spacingKind_->setToolTip(QStringLiteral("Where the build stations go, from the hub end to the tip"));
    spacingEdit_ = new QLineEdit;
    spacingEdit_->setToolTip(QStringLiteral("The step, or for a list the radii with their units, such as "
                                            "30%,8in,250mm; applied on Enter or on leaving the field"));
    spacingEdit_->setMinimumWidth(110);
    problemLabel_ = new QLabel;
    problemLabel_->setStyleSheet(QStringLiteral("color: #b00000"));
    problemLabel_->setWordWrap(true);
    unitBox_ = new QComboBox;
    unitBox_->addItems({QStringLiteral("Inches"), QStringLiteral("Millimetres")});
    paperBox_ = new QComboBox;
    paperBox_->addItems({QStringLiteral("Letter"), QStringLiteral("A4")});
    paperBox_->setToolTip(QStringLiteral("Paper of the templates PDF"));
    choices->addWidget(new QLabel(QStringLiteral("Stations")));
    choices->addWidget(spacingKind_);
    choices->addWidget(spacingEdit_);
    choices->addWidget(problemLabel_, 1);
    layout->addLayout(choices);
    // Lengths, paper and root on a row of their own: on one row with the stations they made the
    // window wider than a screen scaled to 200 % holds.
    choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Lengths")));
    choices->addWidget(unitBox_);
    choices->addWidget(new QLabel(QStringLiteral("Paper")));
    choices->addWidget(paperBox_);
    rootBox_ = new QComboBox;
    rootBox_->addItems({QStringLiteral("Carved"), QStringLiteral("Straight")});
    rootBox_->setToolTip(QStringLiteral("Carved: the root thickens towards the hub as NACA propeller 5868-9's; "
                                        "straight: the design section's thickness to the hub end"));
    choices->addWidget(new QLabel(QStringLiteral("Root")));
    choices->addWidget(rootBox_);
    choices->addStretch(1);
    layout->addLayout(choices);

    table_ = new QTableWidget;
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MakeOneTabStop(*table_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setColumnCount(static_cast<int>(geometry::StationColumns().size()) + 1);

    planform_ = new TPicture([this](QPainter& painter, const QRectF& area) {
        report::DrawPlanformPicture(painter, area, sheet_, selected_, Unit());
    });
    section_ = new TPicture([this](QPainter& painter, const QRectF& area) {
        report::DrawSectionPicture(painter, area, sheet_, selected_, Unit());
    });
    auto* drawings = new QSplitter(Qt::Horizontal);
    drawings->addWidget(planform_);
    drawings->addWidget(section_);
    drawings->setStretchFactor(0, 3);
    drawings->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(table_);
    split->addWidget(drawings);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setSizes({200, 300});
    // The stations and the strength on a page each: the three parts one above the other made
    // the window taller and wider than a screen scaled to 200 % holds.
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pages"));
    pages->addTab(split, QStringLiteral("Stations"));
    pages->addTab(BuildStrengthPart(), QStringLiteral("Strength"));
    layout->addWidget(pages, 1);

    auto* meshRow = new QHBoxLayout;
    allBlades_ = new QCheckBox(QStringLiteral("STL and STEP: all blades around a hub"));
    meshRow->addWidget(allBlades_);
    for (QDoubleSpinBox** box : {&hubRadius_, &hubHeight_}) {
        *box = new QDoubleSpinBox;
        (*box)->setSpecialValueText(QStringLiteral("default"));
        (*box)->setEnabled(false);
    }
    hubRadius_->setToolTip(QStringLiteral("Radius of the hub cylinder; default half the hub end's radius"));
    hubHeight_->setToolTip(QStringLiteral("Height of the hub cylinder along the axis; default the root section's "
                                          "depth and a tenth more"));
    meshRow->addWidget(new QLabel(QStringLiteral("radius")));
    meshRow->addWidget(hubRadius_);
    meshRow->addWidget(new QLabel(QStringLiteral("height")));
    meshRow->addWidget(hubHeight_);
    meshRow->addStretch();
    layout->addLayout(meshRow);
    connect(allBlades_, &QCheckBox::toggled, this, [this](bool on) {
        hubRadius_->setEnabled(on);
        hubHeight_->setEnabled(on);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [&](const QString& text, const QString& caption, const QString& name, const QString& filter,
                            bool (TBuildSheetForm::*write)(const QString&)) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, [=, this] { AskAndExport(caption, name, filter, write); });
        buttons->addWidget(b);
        exportButtons_.push_back(b);
    };
    button(QStringLiteral("Templates PDF..."), QStringLiteral("Save Templates"), QStringLiteral("templates.pdf"),
           QStringLiteral("PDF files (*.pdf)"), &TBuildSheetForm::ExportTemplates);
    button(QStringLiteral("DXF..."), QStringLiteral("Save DXF Drawing"), QStringLiteral("sections.dxf"),
           QStringLiteral("DXF files (*.dxf)"), &TBuildSheetForm::ExportDxf);
    button(QStringLiteral("STL..."), QStringLiteral("Save STL Solid"), QStringLiteral("blade.stl"),
           QStringLiteral("STL files (*.stl)"), &TBuildSheetForm::ExportStl);
    button(QStringLiteral("STEP..."), QStringLiteral("Save STEP Solid"), QStringLiteral("blade.step"),
           QStringLiteral("STEP files (*.step *.stp)"), &TBuildSheetForm::ExportStep);
    button(QStringLiteral("CSV..."), QStringLiteral("Save Station Table"), QStringLiteral("stations.csv"),
           QStringLiteral("CSV files (*.csv)"), &TBuildSheetForm::ExportCsv);
    AddCloseKeys(*this, *buttons);
    layout->addLayout(buttons);
    exportStatus_ = new QLabel;
    exportStatus_->setObjectName(QStringLiteral("exportStatus"));
    layout->addWidget(exportStatus_);

    connect(spacingKind_, &QComboBox::currentIndexChanged, this,
            [this] { RunHandler([this] { SpacingKindChosen(); }); });
    // A text that reads clears the old message at once; it applies on Enter or leaving the field.
    connect(spacingEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        typedPerKind_[static_cast<std::size_t>(std::max(0, spacingKind_->currentIndex()))] = text;
        if (!problem_.isEmpty() && SpacingProblem().empty())
            problemLabel_->clear();
    });
    connect(spacingEdit_, &QLineEdit::editingFinished, this, [this] {
        RunHandler([this] {
            typedPerKind_[static_cast<std::size_t>(std::max(0, spacingKind_->currentIndex()))] = spacingEdit_->text();
            Refresh();
            StoreDesignSettings();
        });
    });
    connect(unitBox_, &QComboBox::currentIndexChanged, this, [this] {
        RunHandler([this] {
            ShowHubUnit();
            ShowSheet();
            StoreDesignSettings();
        });
    });
    connect(paperBox_, &QComboBox::currentIndexChanged, this,
            [this] { RunHandler([this] { StoreDesignSettings(); }); });
    connect(rootBox_, &QComboBox::currentIndexChanged, this, [this] {
        RunHandler([this] {
            thicknessProblem_.clear();
            Refresh();
            StoreDesignSettings();
        });
    });
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row) { RunHandler([this, row] { SelectStation(row); }); });
}

QString TBuildSheetForm::SpacingText() const
{
    const int kind = spacingKind_->currentIndex();
    const QString typed = spacingEdit_->text().trimmed();
    if (kind < 0 || kind == RadiusList)
        return typed;
    // A step typed with its unit is taken as it is.
    const QString suffix = QString::fromLatin1(StepSuffix[kind]);
    return typed.endsWith(suffix, Qt::CaseInsensitive) ? typed : typed + suffix;
}

geometry::LengthUnit TBuildSheetForm::Unit() const
{
    return unitBox_->currentIndex() == 1 ? geometry::LengthUnit::Millimetres : geometry::LengthUnit::Inches;
}

report::Paper TBuildSheetForm::Paper() const
{
    return paperBox_->currentIndex() == 1 ? report::Paper::A4 : report::Paper::Letter;
}

QString TBuildSheetForm::Problem() const { return problem_; }

void TBuildSheetForm::SpacingKindChosen()
{
    {
        // Each way of placing stations keeps what was typed for it; the first time, its example.
        const int kind = std::max(0, spacingKind_->currentIndex());
        const QSignalBlocker block(spacingEdit_);
        spacingEdit_->setText(typedPerKind_[static_cast<std::size_t>(kind)].isEmpty()
                                  ? QString::fromLatin1(KindDefault[kind])
                                  : typedPerKind_[static_cast<std::size_t>(kind)]);
    }
    Refresh();
    StoreDesignSettings();
}

std::string TBuildSheetForm::SpacingProblem(geometry::StationSpacing* spacing) const
{
    geometry::StationSpacing read;
    const std::string text = SpacingText().toStdString();
    std::string problem;
    const int kind = spacingKind_->currentIndex();
    // A single radius would read as a step: a list has two or more, and says so before anything.
    if (kind == RadiusList && !text.empty() && text.find(',') == std::string::npos)
        problem = "A list of stations has two radii or more, separated by commas, such as 30%,8in,250mm";
    if (problem.empty() && kind >= 0 && kind != RadiusList) {
        // The step box holds a number: say so in its own terms, not in those of a spacing text.
        const QString number = SpacingText().chopped(static_cast<int>(std::strlen(StepSuffix[kind])));
        bool isNumber = false;
        QLocale::c().toDouble(number.trimmed(), &isNumber);
        if (!isNumber)
            problem = "'" + number.toStdString() + "' is not a number: type the step, such as " + KindDefault[kind];
    }
    if (problem.empty())
        problem = geometry::ParseStationSpacing(text, read);
    // A single radius would read as a step: a list has two or more.
    if (problem.empty() && spacingKind_->currentIndex() == RadiusList &&
        read.Type != geometry::StationSpacing::Kind::List)
        problem = "A list of stations has two radii or more, separated by commas, such as 30%,8in,250mm";
    if (spacing)
        *spacing = read;
    return problem;
}

tarvex::ThicknessLaw TBuildSheetForm::Thickness() const
{
    ThicknessLaw law;
    law.Root = static_cast<ThicknessLaw::Kind>(std::max(0, rootBox_->currentIndex()));
    if (law.Root == ThicknessLaw::Kind::Table)
        law.Table = fileTable_;
    return law;
}

void TBuildSheetForm::Refresh()
{
    geometry::BuildSheetOptions options;
    options.Thickness = Thickness();
    std::string problem = SpacingProblem(&options.Stations);
    if (!session_.HasResults()) {
        sheet_ = {};
        problem_ = QString::fromStdString(problem);
        if (problem.empty())
            goodSpacing_ = SpacingText();
        ShowSheet();
        return;
    }
    // The drawings stay at the same place along the blade when the stations move.
    const double keptPercent = selected_ >= 0 && selected_ < static_cast<int>(sheet_.Stations.size())
                                   ? sheet_.Stations[static_cast<std::size_t>(selected_)].RadiusPercent
                                   : -1;
    geometry::BuildSheet sheet;
    if (problem.empty())
        problem = geometry::MakeBuildSheet(session_.Inputs(), session_.Results(), options, sheet);
    problem_ = QString::fromStdString(problem);
    if (problem_.isEmpty())
        problem_ = thicknessProblem_;
    if (problem.empty()) {
        sheet_ = std::move(sheet);
        sheetIsCurrent_ = true;
        goodSpacing_ = SpacingText();
    } else if (!sheetIsCurrent_) {
        // The last good sheet belongs to another design: show this one at the default spacing
        // rather than stations of a blade that is gone.
        sheet = {};
        geometry::BuildSheetOptions fallback;
        fallback.Thickness = options.Thickness;
        if (geometry::MakeBuildSheet(session_.Inputs(), session_.Results(), fallback, sheet).empty()) {
            sheet_ = std::move(sheet);
            sheetIsCurrent_ = true;
            problem_ += QStringLiteral(" (showing every 10 %)");
        } else {
            sheet_ = {};
        }
    }
    if (keptPercent >= 0 && !sheet_.Stations.empty()) {
        const auto nearest =
            std::min_element(sheet_.Stations.begin(), sheet_.Stations.end(), [&](const auto& a, const auto& b) {
                return std::abs(a.RadiusPercent - keptPercent) < std::abs(b.RadiusPercent - keptPercent);
            });
        selected_ = static_cast<int>(nearest - sheet_.Stations.begin());
    }
    ShowSheet();
}

void TBuildSheetForm::ShowSheet()
{
    problemLabel_->setText(problem_.isEmpty() ? QString() : DefaultErrorText(problem_));
    const geometry::LengthUnit unit = Unit();
    const auto& columns = geometry::StationColumns();
    QStringList headings{QStringLiteral("Station")};
    for (const geometry::StationColumn& column : columns) {
        const char* unitText =
            column.IsLength ? (unit == geometry::LengthUnit::Millimetres ? "mm" : "in") : column.Unit;
        headings << QStringLiteral("%1\n%2").arg(QString::fromLatin1(column.Name), QString::fromLatin1(unitText));
    }
    const QSignalBlocker block(table_);
    table_->setHorizontalHeaderLabels(headings);
    table_->setRowCount(static_cast<int>(sheet_.Stations.size()));
    for (std::size_t r = 0; r < sheet_.Stations.size(); ++r) {
        const geometry::BuildStation& station = sheet_.Stations[r];
        const auto put = [&](int c, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), c, item);
        };
        put(0, QString::number(station.Number));
        for (std::size_t c = 0; c < columns.size(); ++c)
            put(static_cast<int>(c) + 1, QString::fromStdString(geometry::StationValueText(station, columns[c], unit)));
    }
    table_->resizeColumnsToContents();
    RefreshStrength();
    const int rows = table_->rowCount();
    selected_ = rows == 0 ? -1 : std::clamp(selected_, 0, rows - 1);
    table_->setCurrentCell(selected_, 0);
    for (QPushButton* b : exportButtons_)
        b->setEnabled(rows > 0);
    planform_->update();
    section_->update();
}

void TBuildSheetForm::ShowHubUnit()
{
    const bool mm = Unit() == geometry::LengthUnit::Millimetres;
    const QString suffix = mm ? QStringLiteral(" mm") : QStringLiteral(" in");
    for (QDoubleSpinBox* box : {hubRadius_, hubHeight_}) {
        if (box->suffix() == suffix)
            continue;
        const double value = box->value();
        const QSignalBlocker block(box);
        box->setDecimals(mm ? 1 : 3);
        box->setRange(0, mm ? 2000 : 2000 / geometry::MillimetresPerInch);
        box->setSingleStep(mm ? 1 : 0.125);
        box->setSuffix(suffix);
        box->setValue(mm ? value * geometry::MillimetresPerInch : value / geometry::MillimetresPerInch);
    }
}

void TBuildSheetForm::SelectStation(int index)
{
    if (index < 0 || index >= static_cast<int>(sheet_.Stations.size()))
        return;
    selected_ = index;
    planform_->update();
    section_->update();
}

void TBuildSheetForm::ShowDesignSettings()
{
    const nlohmann::ordered_json& settings = session_.DesignSettings(BuildSheetSettingsKey);
    const BuildSheetSettings kept = ReadBuildSheetSettings(settings);
    QString stations = QString::fromStdString(kept.Stations).trimmed();
    geometry::StationSpacing spacing;
    if (stations.isEmpty() || !geometry::ParseStationSpacing(stations.toStdString(), spacing).empty())
        stations = DefaultSpacing;
    int kind = PercentStep;
    QString typed = stations;
    switch (spacing.Type) {
    case geometry::StationSpacing::Kind::PercentStep: kind = PercentStep; break;
    case geometry::StationSpacing::Kind::InchStep: kind = InchStep; break;
    case geometry::StationSpacing::Kind::MillimetreStep: kind = MillimetreStep; break;
    case geometry::StationSpacing::Kind::List: kind = RadiusList; break;
    }
    if (kind != RadiusList)
        typed = stations.chopped(static_cast<int>(std::strlen(StepSuffix[kind]))).trimmed();
    const QString units = QString::fromStdString(kept.LengthUnit);
    const bool si = session_.Units() == UnitSystem::SI;
    {
        const QSignalBlocker blockKind(spacingKind_), blockEdit(spacingEdit_), blockUnit(unitBox_),
            blockPaper(paperBox_);
        spacingKind_->setCurrentIndex(kind);
        spacingEdit_->setText(typed);
        typedPerKind_ = {};
        typedPerKind_[static_cast<std::size_t>(kind)] = typed;
        goodSpacing_ = stations;
        unitBox_->setCurrentIndex(units == QLatin1String("mm") || (units != QLatin1String("in") && si) ? 1 : 0);
        paperBox_->setCurrentIndex(PaperOf(kept, session_.Units()) == "a4" ? 1 : 0);
    }
    {
        // A design file's table is offered as a third root; a law it cannot hold opens as the
        // carved root, and says so.
        ThicknessLaw law;
        thicknessProblem_ = QString::fromStdString(ReadThicknessSetting(settings, law));
        fileTable_ = law.Table;
        const QSignalBlocker blockRoot(rootBox_);
        while (rootBox_->count() > 2)
            rootBox_->removeItem(2);
        if (!fileTable_.empty())
            rootBox_->addItem(QStringLiteral("Design file's table"));
        rootBox_->setCurrentIndex(static_cast<int>(law.Root));
    }
    ShowHubUnit();
    ShowMaterial(ReadMaterialSetting(settings));
    Refresh();
}

void TBuildSheetForm::StoreDesignSettings()
{
    nlohmann::ordered_json settings = session_.DesignSettings(BuildSheetSettingsKey);
    if (!settings.is_object())
        settings = nlohmann::ordered_json::object();
    BuildSheetSettings kept;
    // Stations that give no sheet stay out of the file: it keeps the last that did.
    kept.Stations = goodSpacing_.toStdString();
    kept.LengthUnit = Unit() == geometry::LengthUnit::Millimetres ? "mm" : "in";
    kept.Paper = Paper() == report::Paper::A4 ? "a4" : "letter";
    WriteBuildSheetSettings(kept, settings);
    WriteMaterialSetting(settings, Material());
    WriteThicknessSetting(settings, Thickness());
    session_.SetDesignSettings(BuildSheetSettingsKey, settings);
}

QWidget* TBuildSheetForm::BuildStrengthPart()
{
    auto* part = new QWidget;
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QHBoxLayout;
    materialBox_ = new QComboBox;
    for (const structure::Material& m : structure::Woods())
        materialBox_->addItem(QString::fromStdString(m.Name), QString::fromStdString(m.Name));
    materialBox_->addItem(QStringLiteral("your own"),
                          QString::fromLatin1(structure::UserMaterialName.data(), structure::UserMaterialName.size()));
    materialBox_->setToolTip(QStringLiteral("The wood of the blade, clear and straight-grained at 12 % moisture"));
    densityBox_ = new QDoubleSpinBox;
    tensionBox_ = new QDoubleSpinBox;
    compressionBox_ = new QDoubleSpinBox;
    densityBox_->setToolTip(QStringLiteral("Density of your own material"));
    tensionBox_->setToolTip(QStringLiteral("Its tensile strength along the grain"));
    compressionBox_->setToolTip(QStringLiteral("Its compressive strength along the grain"));
    caseBox_ = new QComboBox;
    caseBox_->setToolTip(QStringLiteral("The operating point whose stresses the table and the picture show"));
    choices->addWidget(new QLabel(QStringLiteral("Strength in")));
    choices->addWidget(materialBox_);
    choices->addWidget(new QLabel(QStringLiteral("Case")));
    choices->addWidget(caseBox_);
    choices->addStretch(1);
    layout->addLayout(choices);
    auto* values = new QHBoxLayout;
    for (auto [label, box] :
         {std::pair{"density", densityBox_}, {"tension", tensionBox_}, {"compression", compressionBox_}}) {
        values->addWidget(new QLabel(QString::fromLatin1(label)));
        values->addWidget(box);
    }
    values->addStretch(1);
    layout->addLayout(values);
    strengthSummary_ = new QLabel;
    strengthSummary_->setTextFormat(Qt::RichText);
    strengthSummary_->setWordWrap(true);
    // A wrapped label asks for less height than its lines take, so the splitter gave it more than
    // it had and pushed the table and the picture out at the bottom, the radius title cut off.
    // The summary scrolls in a box of a few lines instead, and every row below keeps its room.
    auto* summaryBox = new QScrollArea;
    summaryBox->setWidget(strengthSummary_);
    summaryBox->setWidgetResizable(true);
    summaryBox->setFrameShape(QFrame::NoFrame);
    summaryBox->setFocusPolicy(Qt::NoFocus);
    summaryBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int lineHeight = strengthSummary_->fontMetrics().lineSpacing();
    summaryBox->setMinimumHeight(3 * lineHeight);
    summaryBox->setMaximumHeight(8 * lineHeight);
    layout->addWidget(summaryBox);
    strengthTable_ = new QTableWidget;
    strengthTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MakeOneTabStop(*strengthTable_);
    strengthTable_->verticalHeader()->hide();
    strengthTable_->verticalHeader()->setDefaultSectionSize(strengthTable_->fontMetrics().height() + 6);
    strengthPlot_ = new TPicture([this](QPainter& painter, const QRectF& area) {
        report::DrawStrengthPicture(painter, area, strength_, caseBox_->currentIndex(), session_.Units());
    });
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(strengthTable_);
    split->addWidget(strengthPlot_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    ShowMaterial(*structure::FindWood(structure::DefaultWood));

    connect(materialBox_, &QComboBox::currentIndexChanged, this, [this] {
        // The greyed boxes show the wood chosen, the one the strength is worked out in; a wood
        // of the user's own starts from the values shown last.
        ShowMaterial(MaterialOfControls());
        RefreshStrength();
        StoreDesignSettings();
    });
    for (QDoubleSpinBox* box : {densityBox_, tensionBox_, compressionBox_}) {
        connect(box, &QDoubleSpinBox::editingFinished, this, [this] {
            material_ = MaterialOfControls();
            RefreshStrength();
            StoreDesignSettings();
        });
    }
    connect(caseBox_, &QComboBox::currentIndexChanged, this, [this] { ShowStrength(); });
    return part;
}

structure::Material TBuildSheetForm::MaterialOfControls() const
{
    const std::string name = materialBox_->currentData().toString().toStdString();
    if (name != structure::UserMaterialName)
        return structure::FindWood(name).value_or(*structure::FindWood(structure::DefaultWood));
    const UnitSystem units = session_.Units();
    const auto si = [&](Quantity q, double v) { return ToUS(q, v, units) * CoherentSIPerUS(q); };
    return structure::UserMaterial(si(Quantity::MaterialDensity, densityBox_->value()),
                                   si(Quantity::Stress, tensionBox_->value()),
                                   si(Quantity::Stress, compressionBox_->value()))
        .value_or(*structure::FindWood(structure::DefaultWood));
}

void TBuildSheetForm::ShowMaterial(const structure::Material& material)
{
    material_ = material;
    const UnitSystem units = session_.Units();
    const bool si = units == UnitSystem::SI;
    const QSignalBlocker block(materialBox_);
    materialBox_->setCurrentIndex(std::max(materialBox_->findData(QString::fromStdString(material.Name)), 0));
    const struct {
        QDoubleSpinBox* Box;
        Quantity What;
        double Value;
        analysis::ValueRange Range;
        int Decimals;
    } boxes[] = {
        {densityBox_, Quantity::MaterialDensity, material.Density, structure::UserDensityRange, si ? 0 : 2},
        {tensionBox_, Quantity::Stress, material.TensionParallel, structure::UserStrengthRange, si ? 1 : 0},
        {compressionBox_, Quantity::Stress, material.CompressionParallel, structure::UserStrengthRange, si ? 1 : 0},
    };
    for (const auto& b : boxes) {
        const QSignalBlocker blockBox(b.Box);
        b.Box->setDecimals(b.Decimals);
        // The core's range, its ends rounded inward to the field's decimals: every value the
        // field can show is one the strength takes, and every value a design file may hold is
        // shown as it is, not clamped to another the strength would not be worked out in.
        // A unit factor's last bit can carry an end just outside; a step further in then.
        const double step = std::pow(10.0, -b.Decimals);
        double low = std::ceil(FromCoherentSI(b.What, b.Range.Low, units) / step) * step;
        double high = std::floor(FromCoherentSI(b.What, b.Range.High, units) / step) * step;
        if (!b.Range.Contains(ToCoherentSI(b.What, low, units)))
            low += step;
        if (!b.Range.Contains(ToCoherentSI(b.What, high, units)))
            high -= step;
        b.Box->setRange(low, high);
        b.Box->setSuffix(QStringLiteral(" ") + QString::fromUtf8(UnitSymbol(b.What, units)));
        b.Box->setValue(FromCoherentSI(b.What, b.Value, units));
        b.Box->setEnabled(material.Name == structure::UserMaterialName);
    }
}

void TBuildSheetForm::RefreshStrength()
{
    strength_ = {};
    if (session_.HasResults() && sheetIsCurrent_ && !sheet_.Stations.empty()) {
        const bool mm = Unit() == geometry::LengthUnit::Millimetres;
        const double metres = mm ? 0.001 : 0.0254;
        strength_ = structure::DesignStrength(session_.Inputs(), session_.Results(), sheet_, Material(),
                                              {hubRadius_->value() * metres, hubHeight_->value() * metres});
    }
    const QSignalBlocker block(caseBox_);
    const int kept = caseBox_->currentIndex();
    caseBox_->clear();
    for (const structure::CaseStrength& c : strength_.Cases)
        caseBox_->addItem(QString::fromStdString(
            c.Case.Name + (c.Case.Found ? ", " + structure::StrengthNumber(c.Case.Rpm) + " RPM" : ", not found")));
    caseBox_->setCurrentIndex(kept >= 0 && kept < caseBox_->count() ? kept : std::max(strength_.WeakestCase, 0));
    ShowStrength();
}

void TBuildSheetForm::ShowStrength()
{
    const UnitSystem units = session_.Units();
    // One line each, the cases first: whether the blade holds is read at a glance, and a case
    // in which it would break stands out in red, one below the required factor in bold.
    QStringList cases, lines, sources;
    for (const structure::StrengthLine& line : structure::StrengthSummary(strength_, units)) {
        const QString text = QString::fromStdString(line.Label + ": " + line.Value).toHtmlEscaped();
        const auto found = std::find_if(strength_.Cases.begin(), strength_.Cases.end(), [&](const auto& c) {
            return c.Case.Name == line.Label;
        });
        if (line.Source)
            sources << QString::fromStdString(line.Label + ": " + line.Value);
        else if (found == strength_.Cases.end())
            lines << text;
        else if (found->Weakest >= 0 && structure::SafetyFactorBreaks(found->MinSafetyFactor))
            cases << QStringLiteral("<b><font color=\"#b00000\">%1</font></b>").arg(text);
        else if (found->Weakest >= 0 && structure::SafetyFactorBelowRequired(found->MinSafetyFactor))
            cases << QStringLiteral("<b>%1</b>").arg(text);
        else
            cases << text;
    }
    strengthSummary_->setText(!strength_.Cases.empty() ? (cases + lines).join(QStringLiteral("<br>"))
                              : session_.HasResults() ? QString()
                                                      : QStringLiteral("Calculate a design first."));
    // Where the values come from is long and read once: a tip, not the line itself.
    strengthSummary_->setToolTip(strength_.Cases.empty() ? QString() : sources.join(QStringLiteral("\n")));
    const auto& columns = structure::StrengthColumns();
    QStringList headings;
    for (const structure::StrengthColumn& column : columns)
        headings << QStringLiteral("%1\n%2").arg(QString::fromLatin1(column.Heading),
                                                 QString::fromUtf8(UnitSymbol(column.What, units)));
    strengthTable_->setColumnCount(static_cast<int>(columns.size()));
    strengthTable_->setHorizontalHeaderLabels(headings);
    const int index = caseBox_->currentIndex();
    std::vector<std::size_t> rows;
    if (index >= 0 && index < static_cast<int>(strength_.Cases.size()) &&
        strength_.Cases[static_cast<std::size_t>(index)].Case.Found) {
        const structure::CaseStrength& c = strength_.Cases[static_cast<std::size_t>(index)];
        for (std::size_t k = 0; k < c.Stations.size(); k += 10)
            rows.push_back(k);
        if (c.Weakest >= 0)
            rows.push_back(static_cast<std::size_t>(c.Weakest));
    }
    strengthTable_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const structure::CaseStrength& c = strength_.Cases[static_cast<std::size_t>(index)];
        const std::vector<std::string> texts =
            structure::StrengthRowTexts(strength_.Blade.Stations[rows[r]], c.Stations[rows[r]], units);
        const bool weakest = r + 1 == rows.size() && c.Weakest >= 0;
        for (std::size_t col = 0; col < texts.size(); ++col) {
            auto* item = new QTableWidgetItem(QString::fromStdString(texts[col]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (weakest) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setToolTip(QStringLiteral("The weakest station"));
            }
            strengthTable_->setItem(static_cast<int>(r), static_cast<int>(col), item);
        }
    }
    strengthTable_->resizeColumnsToContents();
    strengthPlot_->update();
}

QString TBuildSheetForm::LastFolder() const
{
    const std::optional<std::string> folder = ReadSettingString(settingsPath_, PlaceSection, "Folder");
    if (folder && !folder->empty() && QFileInfo(QString::fromStdString(*folder)).isDir())
        return QString::fromStdString(*folder);
    return QDir::homePath();
}

void TBuildSheetForm::RememberFolder(const QString& path)
{
    try {
        WriteSettingString(settingsPath_, PlaceSection, "Folder", QFileInfo(path).absolutePath().toStdString());
    } catch (const std::exception&) {
        // The folder only saves the user a few clicks next time; the file itself is written.
    }
}

bool TBuildSheetForm::WriteFile(const QString& path, const std::string& data, const QString& what)
{
    const std::string problem = WriteFileAtomically(path.toStdString(), data);
    if (problem.empty())
        return true;
    ShowMessage(this, Caption,
                DefaultErrorText(
                    QStringLiteral("Cannot write the %1 to '%2': %3").arg(what, path, QString::fromStdString(problem))),
                MessageIcon::Error);
    return false;
}

bool TBuildSheetForm::ExportCsv(const QString& path)
{
    return !sheet_.Stations.empty() &&
           WriteFile(path, geometry::StationTableCsv(sheet_), QStringLiteral("station table"));
}

bool TBuildSheetForm::ExportDxf(const QString& path)
{
    if (sheet_.Stations.empty())
        return false;
    // Laid out on the templates' paper, as tarvex-design lays it out for --paper.
    std::string dxf;
    const std::string problem =
        geometry::BuildSheetDxf(sheet_, geometry::PaperSheet(Paper() == report::Paper::A4 ? "a4" : "letter"), dxf);
    if (!problem.empty()) {
        ShowMessage(this, Caption, DefaultErrorText(QString::fromStdString(problem)), MessageIcon::Error);
        return false;
    }
    return WriteFile(path, dxf, QStringLiteral("DXF drawing"));
}

geometry::BladeMeshOptions TBuildSheetForm::MeshOptions() const
{
    geometry::BladeMeshOptions mesh;
    mesh.AllBlades = allBlades_->isChecked();
    const double toMm = Unit() == geometry::LengthUnit::Millimetres ? 1 : geometry::MillimetresPerInch;
    mesh.HubRadiusMm = hubRadius_->value() * toMm;
    mesh.HubHeightMm = hubHeight_->value() * toMm;
    return mesh;
}

bool TBuildSheetForm::ExportStl(const QString& path)
{
    if (sheet_.Stations.empty())
        return false;
    const geometry::BladeMeshOptions mesh = MeshOptions();
    if (const std::string problem = geometry::BladeMeshProblem(sheet_, mesh); !problem.empty()) {
        ShowMessage(this, Caption, DefaultErrorText(QString::fromStdString(problem)), MessageIcon::Error);
        return false;
    }
    return WriteFile(path, geometry::BladeStl(sheet_, mesh), QStringLiteral("STL solid"));
}

bool TBuildSheetForm::ExportStep(const QString& path)
{
    if (sheet_.Stations.empty())
        return false;
    const geometry::BladeMeshOptions mesh = MeshOptions();
    std::string step;
    // Fusing every blade with the hub takes seconds.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string problem = cad::BladeStep(sheet_, mesh, step);
    QApplication::restoreOverrideCursor();
    if (!problem.empty()) {
        ShowMessage(
            this, Caption,
            DefaultErrorText(QStringLiteral("Cannot make the STEP solid: %1").arg(QString::fromStdString(problem))),
            MessageIcon::Error);
        return false;
    }
    return WriteFile(path, step, QStringLiteral("STEP solid"));
}

bool TBuildSheetForm::ExportTemplates(const QString& path)
{
    if (sheet_.Stations.empty())
        return false;
    const std::string problem = report::WriteTemplatesPdf(path.toStdString(), sheet_, Paper());
    if (problem.empty())
        return true;
    ShowMessage(this, Caption, DefaultErrorText(QString::fromStdString(problem)), MessageIcon::Error);
    return false;
}

void TBuildSheetForm::AskAndExport(const QString& caption, const QString& name, const QString& filter,
                                   bool (TBuildSheetForm::*write)(const QString&))
{
    RunHandler([&] {
        if (!problem_.isEmpty()) {
            ShowMessage(this, Caption,
                        DefaultErrorText(QStringLiteral("The stations do not fit the blade: %1").arg(problem_)),
                        MessageIcon::Error);
            return;
        }
        const QString path =
            AskFileName(this, FileDialogKind::Save, caption, QDir(LastFolder()).filePath(name), filter);
        if (path.isEmpty())
            return;
        if (!(this->*write)(path))
            return;
        RememberFolder(path);
        exportStatus_->setText(QStringLiteral("Wrote %1").arg(QDir::toNativeSeparators(path)));
    });
}

void TBuildSheetForm::showEvent(QShowEvent* event)
{
    everShown_ = true;
    QWidget::showEvent(event);
}

tarvex::WindowPlace TBuildSheetForm::SavedPlace() const
{
    if (!everShown_)
        return readPlace_;
    return {frameGeometry().top(), frameGeometry().left(), height(), width()};
}
