#pragma once

#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "InputValidation.h"

#include <QMainWindow>

#include <memory>

class QLineEdit;
class QStyle;

namespace Ui {
class TMainForm;
}

/// The main window: the design inputs, the Calculate command, the six results and the way to
/// every other window. It owns the program's one design model.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    /// Inputs of the last Calculate command, as far as they were read.
    const tarvex::DesignInputs& Inputs() const { return inputs_; }
    /// Results of the last calculation; the graphs keep references into these arrays.
    const tarvex::DesignResults& Results() const { return results_; }

    /// The inputs as the controls hold them now.
    tarvex::DesignInputTexts ControlTexts() const;

    /// Enables or disables all results controls together: Print All and Graphs, as buttons and
    /// menu items, and the six result edits.
    void EnableResults(bool enabled);

    /// Writes the summary of Results() into the result edits.
    void ShowDesignResults();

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

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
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

    /// The lists' style; the destructor takes it back from them.
    std::unique_ptr<QStyle> comboStyle_;
    std::unique_ptr<Ui::TMainForm> ui_;
    tarvex::DesignInputs inputs_;
    tarvex::DesignResults results_;

    /// Print All only: the right edge of the printed labels, and the current line's top, in
    /// device pixels of the printable area.
    int PrintLabelRight = 0;
    int PrintY = 0;
};
