#pragma once

#include "DesignDocument.h"
#include "DocumentSettings.h"

#include <QObject>
#include <QString>

#include <array>
#include <string>

class DesignSession;
class QAction;
class QMenu;
class QWidget;

/// The File menu's design-file commands over the session's design: New, Open..., Save,
/// Save As..., the recent files, the main window's caption with its modified marker, the
/// Save / Discard / Cancel question before a document with changes is left, and design files
/// dropped on the window.
///
/// With no document (nothing opened or saved yet) the caption is "Tarvex" and closing asks
/// nothing, as the program always did.
class TDesignFileCommands : public QObject {
    Q_OBJECT
public:
    /// Adds the commands to `fileMenu` before `before` and watches `window` for closing and
    /// drops. The recent files and the dialogs' folder are kept in the settings file at
    /// `settingsPath`.
    TDesignFileCommands(QWidget& window, QMenu& fileMenu, QAction* before, DesignSession& session,
                        std::string settingsPath);

    /// The open document's path; empty with none.
    const QString& DocumentPath() const { return path_; }
    bool IsModified() const { return modified_; }

    // Commands. Each runs inside RunHandler.
    void NewDesign();
    void OpenDesign();
    /// Opens `path` unless the user cancels the question about unsaved changes. A file that
    /// cannot be read is reported; the window keeps its design.
    void OpenDesignFile(const QString& path);
    /// False when nothing was saved (cancelled or refused).
    bool SaveDesign();
    bool SaveDesignAs();

    /// True when the current document may be left: no document, no changes, or the user saved or
    /// discarded them.
    bool MayLeaveDocument();

    QAction* NewAction() const { return new_; }
    QAction* OpenAction() const { return open_; }
    QAction* SaveAction() const { return save_; }
    QAction* SaveAsAction() const { return saveAs_; }
    const std::array<QAction*, tarvex::RecentFileCount>& RecentActions() const { return recent_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Load(const QString& path);
    bool WriteTo(const QString& path);
    void Remember(const QString& path);
    void UpdateCaption();
    void UpdateRecentMenu();
    void MarkModified();

    QWidget& window_;
    DesignSession& session_;
    std::string settingsPath_;
    QString path_;
    bool modified_ = false;
    /// Set while a document's texts go into the session: that is no change of the user's.
    bool loading_ = false;
    /// The sections of other windows in the open file, written back as they were.
    tarvex::DesignDocument loaded_;
    tarvex::DocumentSettings settings_;

    QAction* new_ = nullptr;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* saveAs_ = nullptr;
    std::array<QAction*, tarvex::RecentFileCount> recent_{};
    QAction* recentSeparator_ = nullptr;
};
