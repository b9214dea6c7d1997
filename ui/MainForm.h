#pragma once

#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "InputValidation.h"
#include "SettingsFile.h"
#include "Units.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>

class DesignSession;
class TDesignFileCommands;

class QAction;
class QLineEdit;
class QStyle;

namespace Ui {
class TMainForm;
}

/// The main window: the design inputs, the Calculate command, the six results and the way to
/// every other window. The design lives in the session; the window keeps its input texts in
/// step with the controls and shows whatever texts are loaded into it. Other windows are
/// reached through its signals only.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    /// Reads its place from the settings file at `settingsPath` and writes every place there as
    /// it closes.
    TMainForm(DesignSession& session, std::string settingsPath, QWidget* parent = nullptr);
    ~TMainForm() override;

    /// Inputs of the last Calculate command, as far as they were read.
    const tarvex::DesignInputs& Inputs() const;
    /// Results of the last successful calculation.
    const tarvex::DesignResults& Results() const;

    /// The inputs as the controls hold them now.
    tarvex::DesignInputTexts ControlTexts() const;

    /// Enables or disables all results controls together: Print All and Graphs, as buttons and
    /// menu items, and the six result edits.
    void EnableResults(bool enabled);

    /// Writes the summary of Results() into the result edits.
    void ShowDesignResults();
    /// Puts the session's input texts into the controls, unless they already hold them.
    void ShowInputTexts();

    /// New, Open..., Save, Save As... and the recent files of the File menu.
    TDesignFileCommands& FileCommands() const { return *fileCommands_; }
    /// View > Units: shows every input and result in `units` from now on, and keeps the choice
    /// in the settings file. Results shown are made again from the converted input texts, the
    /// ones a design file saved next holds.
    void SetUnits(tarvex::UnitSystem units);

    // Commands. Each runs inside RunHandler, so an error stops it and is shown, nothing more.
    void CalculateButtonClick();
    void GraphButtonClick();
    void PrintButtonClick();
    void ReadMeButtonClick();
    void AboutButtonClick();
    void ExitButtonClick();
    void TableClick();
    void ParameterChange();
    void AirfoilComboBoxChange();

signals:
    void graphWindowRequested();
    /// Calculate > Performance: the performance window of the design.
    void performanceWindowRequested();
    /// Calculate > Build Sheet: the station table, drawings and shop files of the design.
    void buildSheetWindowRequested();
    void readMeWindowRequested();
    void exploreWindowRequested();
    /// Emitted as the window closes, before the settings file is written: `places` holds this
    /// window's place and, for the graph and table windows, the places as the file has them;
    /// whoever owns those windows and the version text puts theirs in.
    void settingsWanted(tarvex::WindowPlaces& places, std::string& versionText);
    /// Emitted once the whole settings file has been written as the window closes: windows with
    /// sections of their own write them now.
    void settingsWritten();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpControls();
    void ConnectHandlers();
    void FormCreate();
    /// Runs as the main window closes, before the program ends.
    void FormClose();
    /// The ratio is an input of the tapered planform only: its edit and label follow the planform.
    void UpdateTipHubChordRatio();
    void Calculate();
    QLineEdit* EditOf(tarvex::InputField field) const;
    /// The controls' texts into the session, unless the controls are being filled from it.
    void StoreInputTexts();
    /// The File menu's design-file commands and the View menu.
    void AddDocumentMenus();
    /// Captions, hints and results in the session's units.
    void ShowUnits();

    /// The lists' style; the destructor takes it back from them.
    std::unique_ptr<QStyle> comboStyle_;
    std::unique_ptr<Ui::TMainForm> ui_;
    DesignSession& session_;
    const std::string settingsPath_;
    bool showingInputTexts_ = false;
    TDesignFileCommands* fileCommands_ = nullptr;
    QAction* usUnitsAction_ = nullptr;
    QAction* siUnitsAction_ = nullptr;
    /// Where the window's frame was placed at start-up, until it has been shown there.
    std::optional<QPoint> startPlace_;

    /// Print All only: the right edge of the printed labels, and the current line's top, in
    /// device pixels of the printable area.
    int PrintLabelRight = 0;
    int PrintY = 0;
};
