/*
 * Shows the program's message boxes, modal windows, save question and file dialogs, each through a
 * replaceable handler. A call looks in a static slot first: a handler set there takes the call,
 * and an empty slot leads to the real Qt window. The setters swap the slot's content and hand back
 * the old one, so a caller can put it back later. Errors take the same path: RunHandler catches
 * what a command throws and shows it through ShowMessage, so a set message handler receives errors
 * too.
 */
#include "MessageSeam.h"

#include "TextFlow.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The slot is built on first use, so a handler can be set without regard to the order in which
// static objects are initialized.
MessageHandler& CurrentMessageHandler()
{
    static MessageHandler handler;
    return handler;
}

ModalWindowHandler& CurrentModalWindowHandler()
{
    static ModalWindowHandler handler;
    return handler;
}

QMessageBox::Icon QtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Error:
    case MessageIcon::Stop: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

void ShowMessageBox(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon)
{
    QMessageBox box(QtIcon(icon), caption, MessageBoxText(text), QMessageBox::Ok, parent);
    // Without this Qt guesses the format, and a message holding something like <b> could be
    // rendered as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

/// Ends a local event loop when the watched window is closed or hidden.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is only watched, not consumed: the window still gets it. Hide counts as well,
        // because a window can be hidden without a close event.
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide)
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

void RunWindowModally(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->exec();
        return;
    }
    // Modality works on windows only, so an embedded child widget has to become one before it is
    // shown.
    if (!window.isWindow())
        window.setWindowFlag(Qt::Dialog, true);
    // Must come before show(): a change of modality has no effect on a window already visible.
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    CloseWatcher watcher(loop);
    // The window may be deleted while the loop runs. The guard then turns null and the clean-up
    // below is skipped; the destroyed signal ends the loop in that case.
    QPointer<QWidget> guard(&window);
    window.installEventFilter(&watcher);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->hide();
    }
}

}  // namespace

QString MessageBoxText(const QString& text)
{
    // The messages keep the CR LF pairs of their original wording; a label wants plain LF.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // A box no wider than half the screen (at 200 % on a 1280-pixel screen, 320 pixels) wraps
    // a one-line message; its last word must not be left alone.
    for (QString& line : lines)
        KeepLastTwoWordsTogether(line);
    return lines.join(QLatin1Char('\n'));
}

// A handler gets the text as passed, CR LF pairs included; only the real box applies
// MessageBoxText.
void ShowMessage(QWidget* parent, const QString& caption, const QString& text, MessageIcon icon)
{
    if (const MessageHandler& handler = CurrentMessageHandler())
        handler(parent, caption, text, icon);
    else
        ShowMessageBox(parent, caption, text, icon);
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(CurrentMessageHandler(), std::move(handler));
}

void RunModalWindow(QWidget& window)
{
    if (const ModalWindowHandler& handler = CurrentModalWindowHandler())
        handler(window);
    else
        RunWindowModally(window);
}

ModalWindowHandler SetModalWindowHandler(ModalWindowHandler handler)
{
    return std::exchange(CurrentModalWindowHandler(), std::move(handler));
}

// Adds a full stop when the last character's code is above that of '.': "Disk full" becomes "Disk
// full.", while "Done." and "Stop!" stay as they are. The empty check comes first because back()
// needs at least one character.
QString DefaultErrorText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowDefaultError(const std::exception& error)
{
    ShowMessage(QApplication::activeWindow(), QCoreApplication::applicationName(),
                DefaultErrorText(QString::fromUtf8(error.what())), MessageIcon::Stop);
}

// Returns normally after an error, so the caller cannot tell that the body stopped halfway.
void RunHandler(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        ShowDefaultError(error);
    } catch (...) {
        // Nothing in the program throws anything else; still, it must not reach the event loop.
        ShowDefaultError(std::runtime_error(std::string()));
    }
}

namespace {

SaveQuestionHandler& CurrentSaveQuestionHandler()
{
    static SaveQuestionHandler handler;
    return handler;
}

FileDialogHandler& CurrentFileDialogHandler()
{
    static FileDialogHandler handler;
    return handler;
}

}  // namespace

SaveChoice AskSaveChanges(QWidget* parent, const QString& documentName)
{
    if (const SaveQuestionHandler& handler = CurrentSaveQuestionHandler())
        return handler(parent, documentName);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    QStringLiteral("The design \"%1\" has changes that are not saved.").arg(documentName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(QStringLiteral("Do you want to save them?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    // Escape or closing the box counts as its Cancel button and ends here, so changes are
    // discarded only on an explicit choice.
    default: return SaveChoice::Cancel;
    }
}

SaveQuestionHandler SetSaveQuestionHandler(SaveQuestionHandler handler)
{
    return std::exchange(CurrentSaveQuestionHandler(), std::move(handler));
}

QString AskFileName(QWidget* parent, FileDialogKind kind, const QString& caption, const QString& start,
                    const QString& filter)
{
    if (const FileDialogHandler& handler = CurrentFileDialogHandler())
        return handler(parent, kind, caption, start, filter);
    // Both dialogs return an empty string when the user cancels.
    return kind == FileDialogKind::Open ? QFileDialog::getOpenFileName(parent, caption, start, filter)
                                        : QFileDialog::getSaveFileName(parent, caption, start, filter);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(CurrentFileDialogHandler(), std::move(handler));
}
