#include "DesignFileCommands.h"

#include "DesignSession.h"
#include "InputCaptions.h"
#include "MessageSeam.h"
#include "SettingsFile.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

const QString FileFilter = QStringLiteral("Tarvex designs (*.tarvex)");
const QString Suffix = QStringLiteral(".tarvex");

std::string ToStd(const QString& text) { return text.toStdString(); }
QString FromStd(const std::string& text) { return QString::fromStdString(text); }

/// The .tarvex file among what is dragged, if there is exactly one.
QString DroppedDesign(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(Suffix, Qt::CaseInsensitive))
        return {};
    return url.toLocalFile();
}

}  // namespace

TDesignFileCommands::TDesignFileCommands(QWidget& window, QMenu& fileMenu, QAction* before, DesignSession& session,
                                         std::string settingsPath)
    : QObject(&window), window_(window), session_(session), settingsPath_(std::move(settingsPath)),
      settings_(tarvex::ReadDocumentSettings(settingsPath_))
{
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, void (TDesignFileCommands::*slot)()) {
        auto* action = new QAction(text, this);
        action->setShortcut(key);
        fileMenu.insertAction(before, action);
        connect(action, &QAction::triggered, this, [this, slot] { RunHandler([this, slot] { (this->*slot)(); }); });
        return action;
    };
    new_ = add(QStringLiteral("&New"), QKeySequence::New, &TDesignFileCommands::NewDesign);
    open_ = add(QStringLiteral("&Open..."), QKeySequence::Open, &TDesignFileCommands::OpenDesign);
    save_ = new QAction(QStringLiteral("&Save"), this);
    save_->setShortcut(QKeySequence::Save);
    fileMenu.insertAction(before, save_);
    connect(save_, &QAction::triggered, this, [this] { RunHandler([this] { SaveDesign(); }); });
    saveAs_ = new QAction(QStringLiteral("Save &As..."), this);
    saveAs_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    fileMenu.insertAction(before, saveAs_);
    connect(saveAs_, &QAction::triggered, this, [this] { RunHandler([this] { SaveDesignAs(); }); });
    fileMenu.insertSeparator(before);
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        recent_[i] = new QAction(this);
        fileMenu.insertAction(before, recent_[i]);
        connect(recent_[i], &QAction::triggered, this,
                [this, i] { RunHandler([this, i] { OpenDesignFile(recent_[i]->data().toString()); }); });
    }
    recentSeparator_ = fileMenu.insertSeparator(before);

    connect(&session_, &DesignSession::inputsChanged, this, [this] {
        if (!loading_)
            MarkModified();
    });
    connect(&session_, &DesignSession::designSettingsChanged, this, [this] {
        if (!loading_)
            MarkModified();
    });
    window_.setAcceptDrops(true);
    window_.installEventFilter(this);
    UpdateRecentMenu();
    UpdateCaption();
}

void TDesignFileCommands::MarkModified()
{
    if (modified_)
        return;
    modified_ = true;
    UpdateCaption();
}

void TDesignFileCommands::NewDesign()
{
    if (!MayLeaveDocument())
        return;
    // The start-up design, in the units the user works in.
    loading_ = true;
    session_.ClearResults();
    const tarvex::UnitSystem units = session_.Units();
    session_.LoadInputTexts(tarvex::ConvertInputTexts(tarvex::DesignInputTexts{}, tarvex::UnitSystem::US, units),
                            units);
    session_.LoadDesignSettings({});
    loading_ = false;
    path_.clear();
    loaded_ = {};
    modified_ = false;
    UpdateCaption();
}

void TDesignFileCommands::OpenDesign()
{
    if (!MayLeaveDocument())
        return;
    const QString path = AskFileName(&window_, FileDialogKind::Open, QStringLiteral("Open Design"),
                                     FromStd(settings_.LastFolder), FileFilter);
    if (!path.isEmpty())
        Load(path);
}

void TDesignFileCommands::OpenDesignFile(const QString& path)
{
    if (MayLeaveDocument())
        Load(path);
}

bool TDesignFileCommands::Load(const QString& path)
{
    tarvex::DesignDocument doc;
    try {
        doc = tarvex::ReadDesignFile(ToStd(path));
    } catch (const tarvex::DesignFileError& error) {
        ShowMessage(&window_, QStringLiteral("Cannot Open Design"), QString::fromUtf8(error.what()),
                    MessageIcon::Error);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    loaded_ = doc;
    loading_ = true;
    session_.LoadInputTexts(doc.Texts, doc.Units);
    // The windows show nothing of the design left behind, should the calculation fail.
    session_.ClearResults();
    session_.LoadDesignSettings({{PerformanceSettingsKey, doc.Performance}, {BuildSheetSettingsKey, doc.BuildSheet}});
    loading_ = false;
    modified_ = false;
    Remember(path_);
    UpdateCaption();
    // Results are never stored: the design is calculated again, with the usual messages.
    session_.RequestCalculation();
    return true;
}

bool TDesignFileCommands::SaveDesign()
{
    if (path_.isEmpty())
        return SaveDesignAs();
    return WriteTo(path_);
}

bool TDesignFileCommands::SaveDesignAs()
{
    QString start = FromStd(settings_.LastFolder);
    if (!path_.isEmpty())
        start = path_;
    QString path = AskFileName(&window_, FileDialogKind::Save, QStringLiteral("Save Design As"), start, FileFilter);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(Suffix, Qt::CaseInsensitive))
        path += Suffix;
    return WriteTo(path);
}

bool TDesignFileCommands::WriteTo(const QString& path)
{
    tarvex::DesignDocument doc;
    doc.Texts = session_.InputTexts();
    doc.Units = session_.Units();
    doc.Performance = session_.DesignSettings(PerformanceSettingsKey);
    doc.BuildSheet = session_.DesignSettings(BuildSheetSettingsKey);
    doc.Other = loaded_.Other;
    const std::string problem = tarvex::WriteDesignFile(ToStd(path), doc);
    if (!problem.empty()) {
        ShowMessage(&window_, QStringLiteral("Cannot Save Design"), FromStd(problem), MessageIcon::Error);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    Remember(path_);
    UpdateCaption();
    return true;
}

bool TDesignFileCommands::MayLeaveDocument()
{
    if (path_.isEmpty() || !modified_)
        return true;
    switch (AskSaveChanges(&window_, QFileInfo(path_).fileName())) {
    case SaveChoice::Save: return SaveDesign();
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    }
    return false;
}

void TDesignFileCommands::Remember(const QString& path)
{
    settings_.RecentFiles = tarvex::WithRecentFile(settings_.RecentFiles, ToStd(path));
    settings_.LastFolder = ToStd(QFileInfo(path).absolutePath());
    try {
        tarvex::WriteRecentFiles(settingsPath_, settings_.RecentFiles, settings_.LastFolder);
    } catch (const std::exception&) {
        // The list is a convenience; a settings file that cannot be written is reported when the
        // program closes, not at every save.
    }
    UpdateRecentMenu();
}

void TDesignFileCommands::UpdateCaption()
{
    // "[*]" is where Qt shows the modified marker while windowModified is set.
    window_.setWindowTitle(path_.isEmpty() ? QStringLiteral("Tarvex")
                                           : QStringLiteral("Tarvex - %1[*]").arg(QFileInfo(path_).fileName()));
    window_.setWindowModified(!path_.isEmpty() && modified_);
}

void TDesignFileCommands::UpdateRecentMenu()
{
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        const bool used = i < settings_.RecentFiles.size();
        recent_[i]->setVisible(used);
        if (!used)
            continue;
        const QString path = FromStd(settings_.RecentFiles[i]);
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        recent_[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        recent_[i]->setData(path);
        recent_[i]->setToolTip(path);
        recent_[i]->setStatusTip(path);
    }
    recentSeparator_->setVisible(!settings_.RecentFiles.empty());
}

bool TDesignFileCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        if (!MayLeaveDocument()) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!DroppedDesign(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedDesign(drop->mimeData());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            RunHandler([this, path] { OpenDesignFile(path); });
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
