#pragma once

#include "BladeMesh.h"
#include "BuildSheet.h"
#include "BuildSheetTable.h"
#include "SettingsFile.h"
#include "Strength.h"
#include "TemplatePdf.h"

#include <QString>
#include <QWidget>

#include <array>

#include <string>

class DesignSession;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

/// The build sheet window: what a builder needs to make the blade of the session's design. The
/// station table, the planform seen from the face with the stations across it, the section at
/// the selected station against the plane of rotation, the choice of stations, length unit and
/// template paper, and the shop files (templates PDF, DXF, STL, STEP, CSV) written exactly as
/// tarvex-design writes them. The choices belong to the design and go into its file. It follows
/// every new design of the session. Created once, hidden; closing it only hides it.
class TBuildSheetForm : public QWidget {
    Q_OBJECT
public:
    /// How the stations are chosen, in the order of the spacing box.
    enum SpacingKind { PercentStep, InchStep, MillimetreStep, RadiusList };

    TBuildSheetForm(DesignSession& session, std::string settingsPath, QWidget* parent = nullptr);
    ~TBuildSheetForm() override;

    /// Works the build sheet out again from the session's results and the window's choices and
    /// shows it; a choice that does not fit the blade is shown beside the spacing, and the last
    /// good sheet stays.
    void Refresh();

    /// The sheet the window shows (no stations before a design).
    const tarvex::geometry::BuildSheet& Sheet() const { return sheet_; }
    /// The spacing as ParseStationSpacing reads it ("10%", "2in", "50mm", "6in,12in").
    QString SpacingText() const;
    tarvex::geometry::LengthUnit Unit() const;
    tarvex::report::Paper Paper() const;
    /// Why the choices give no sheet; empty when they do.
    QString Problem() const;
    /// Why the station text does not read for the kind chosen, empty when it does; what it
    /// reads to goes to `spacing` when given.
    std::string SpacingProblem(tarvex::geometry::StationSpacing* spacing = nullptr) const;

    QComboBox* SpacingKindBox() const { return spacingKind_; }
    QLineEdit* SpacingEdit() const { return spacingEdit_; }
    QComboBox* UnitBox() const { return unitBox_; }
    QComboBox* PaperBox() const { return paperBox_; }
    QComboBox* RootBox() const { return rootBox_; }
    QCheckBox* AllBladesCheck() const { return allBlades_; }
    /// The hub cylinder of an all-blades STL, in the window's length unit; 0 takes the default.
    QDoubleSpinBox* HubRadiusBox() const { return hubRadius_; }
    QDoubleSpinBox* HubHeightBox() const { return hubHeight_; }
    QTableWidget* Table() const { return table_; }
    /// Index of the station the drawings show; -1 with none.
    int SelectedStation() const { return selected_; }

    /// The Strength part: the wood (the table's woods, then one of the user's own with its
    /// density and strengths along the grain in the session's units), the case shown, its table
    /// every tenth of the blade and the weakest station, and its picture.
    QComboBox* MaterialBox() const { return materialBox_; }
    QDoubleSpinBox* DensityBox() const { return densityBox_; }
    QDoubleSpinBox* TensionBox() const { return tensionBox_; }
    QDoubleSpinBox* CompressionBox() const { return compressionBox_; }
    QComboBox* CaseBox() const { return caseBox_; }
    QTableWidget* StrengthTable() const { return strengthTable_; }
    QLabel* StrengthSummaryLabel() const { return strengthSummary_; }
    /// The strength the part shows (no cases before a design).
    const tarvex::structure::StrengthReport& Strength() const { return strength_; }
    /// The material chosen.
    const tarvex::structure::Material& Material() const { return material_; }

    /// Exports of the shown sheet; each writes its file whole or not at all, with the functions
    /// tarvex-design uses, and shows why it could not.
    bool ExportCsv(const QString& path);
    bool ExportDxf(const QString& path);
    /// The STL and STEP choices: one blade or all around a hub, the hub in millimetres.
    tarvex::geometry::BladeMeshOptions MeshOptions() const;
    bool ExportStl(const QString& path);
    bool ExportStep(const QString& path);
    bool ExportTemplates(const QString& path);
    /// Folder the file dialogs start in: the one last written to from this window.
    QString LastFolder() const;

    tarvex::WindowPlace ReadPlace() const { return readPlace_; }
    /// Place to keep for the next run: as read, while the window has never been shown.
    tarvex::WindowPlace SavedPlace() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowSheet();
    /// Shows the hub boxes in the window's length unit, converting what they hold.
    void ShowHubUnit();
    void ShowDesignSettings();
    void StoreDesignSettings();
    void SpacingKindChosen();
    void SelectStation(int index);
    QWidget* BuildStrengthPart();
    /// Works the strength out again for the shown sheet and the chosen wood, and shows it.
    void RefreshStrength();
    void ShowStrength();
    /// Shows `material` in the material controls, in the session's units.
    void ShowMaterial(const tarvex::structure::Material& material);
    /// The material the controls hold, read in the session's units.
    tarvex::structure::Material MaterialOfControls() const;
    void AskAndExport(const QString& caption, const QString& name, const QString& filter,
                      bool (TBuildSheetForm::*write)(const QString&));
    bool WriteFile(const QString& path, const std::string& data, const QString& what);
    void RememberFolder(const QString& path);

    DesignSession& session_;
    std::string settingsPath_;
    tarvex::WindowPlace readPlace_;
    bool everShown_ = false;

    tarvex::geometry::BuildSheet sheet_;
    QString problem_;
    /// The last spacing that gave a sheet (or, before a design, that could be read).
    QString goodSpacing_;
    /// False from a new design until a sheet of it is shown.
    bool sheetIsCurrent_ = false;
    int selected_ = -1;

    QComboBox* spacingKind_ = nullptr;
    QLineEdit* spacingEdit_ = nullptr;
    QLabel* problemLabel_ = nullptr;
    /// Which file the last export wrote.
    QLabel* exportStatus_ = nullptr;
    /// What was typed for each SpacingKind, kept while another is chosen.
    std::array<QString, 4> typedPerKind_;
    QComboBox* unitBox_ = nullptr;
    QComboBox* paperBox_ = nullptr;
    /// Carved, straight, or the design file's table (offered only when the file has one).
    QComboBox* rootBox_ = nullptr;
    /// The design file's thickness table, kept while another root is chosen.
    std::vector<tarvex::ThicknessPoint> fileTable_;
    /// Why the design file's thickness could not be taken, until another root is chosen.
    QString thicknessProblem_;
    tarvex::ThicknessLaw Thickness() const;
    QCheckBox* allBlades_ = nullptr;
    QDoubleSpinBox* hubRadius_ = nullptr;
    QDoubleSpinBox* hubHeight_ = nullptr;
    QTableWidget* table_ = nullptr;
    QWidget* planform_ = nullptr;
    QWidget* section_ = nullptr;
    std::vector<QPushButton*> exportButtons_;

    tarvex::structure::StrengthReport strength_;
    tarvex::structure::Material material_;
    QComboBox* materialBox_ = nullptr;
    QDoubleSpinBox* densityBox_ = nullptr;
    QDoubleSpinBox* tensionBox_ = nullptr;
    QDoubleSpinBox* compressionBox_ = nullptr;
    QComboBox* caseBox_ = nullptr;
    QTableWidget* strengthTable_ = nullptr;
    QLabel* strengthSummary_ = nullptr;
    QWidget* strengthPlot_ = nullptr;
};
