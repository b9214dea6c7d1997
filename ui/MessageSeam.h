#pragma once

// Every message box and every modal window of the program goes through this seam, so that the
// tests can replace it and record what would have been shown instead of blocking on it.

#include <QString>

#include <exception>
#include <functional>

class QWidget;

enum class MessageIcon {
    None,   ///< the "Info" box
    Error,  ///< "Invalid Input", "Unable to Calculate"
    Stop,   ///< the default error display
};

/// Shows a modal box with one OK button. By default a QMessageBox; see SetMessageHandler.
void ShowMessage(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon);

/// The text as the default box shows it: plain line feeds, and the last two words of every line
/// held together by no-break spaces.
QString MessageBoxText(const QString& text);

using MessageHandler =
    std::function<void(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon)>;

/// Replaces what ShowMessage does and returns the handler that was in place (empty for the
/// default). An empty handler restores the default QMessageBox.
MessageHandler SetMessageHandler(MessageHandler handler);

/// Shows `window` modally and returns once it has been closed. A QDialog runs its own exec();
/// any other widget is made an application-modal window for the time.
void RunModalWindow(QWidget& window);

using ModalWindowHandler = std::function<void(QWidget& window)>;

/// Replaces what RunModalWindow does; same rules as SetMessageHandler.
ModalWindowHandler SetModalWindowHandler(ModalWindowHandler handler);

/// Text of the default error display: the message, with a full stop added when it is not empty
/// and its last character's code is above that of '.'.
QString DefaultErrorText(const QString& message);

/// The default error display: DefaultErrorText of the error, the application's name as caption,
/// the stop icon.
void ShowDefaultError(const std::exception& error);

/// Runs one event handler. An exception that leaves it is shown by the default error display and
/// goes no further: the handler stops, the program goes on, and nothing crosses Qt's event loop.
void RunHandler(const std::function<void()>& body);

/// The answers of the question asked before unsaved changes would be lost.
enum class SaveChoice {
    Save,
    Discard,
    Cancel,
};

/// Asks whether to save `documentName` before it is closed: Save, Discard or Cancel. By
/// default a QMessageBox; see SetSaveQuestionHandler.
SaveChoice AskSaveChanges(QWidget* parent, const QString& documentName);

using SaveQuestionHandler = std::function<SaveChoice(QWidget* parent, const QString& documentName)>;

/// Replaces what AskSaveChanges does; same rules as SetMessageHandler.
SaveQuestionHandler SetSaveQuestionHandler(SaveQuestionHandler handler);

enum class FileDialogKind {
    Open,
    Save,
};

/// Asks for a file to open or a name to save under, starting at `start` (a folder, or a file
/// name in a folder), offering `filter`. Empty when the user cancels. By default the platform's
/// own dialog; see SetFileDialogHandler.
QString AskFileName(QWidget* parent, FileDialogKind kind, const QString& caption, const QString& start,
                    const QString& filter);

using FileDialogHandler = std::function<QString(QWidget* parent, FileDialogKind kind, const QString& caption,
                                                const QString& start, const QString& filter)>;

/// Replaces what AskFileName does; same rules as SetMessageHandler.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
