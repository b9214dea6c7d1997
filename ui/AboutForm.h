#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QUrl;

namespace Ui {
class AboutForm;
}

/// The About window: program name, version, description and web address, most
/// of it read from the program's version block each time a window is created.
/// The main window keeps one hidden instance for its version text and makes a
/// fresh one, shown modally with exec(), for every About command.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    /// The "FileVersion" value read at creation; empty when the block could not be read.
    QString GetVersionText() const;

    /// Answers a version-block query by path. Empty (no target) stands for a
    /// program without version information. Tests replace it before creating a window.
    static std::function<QString(const QString& path)> VersionReader;

    /// Hands an address to the desktop. Tests replace it so that no browser starts.
    static std::function<bool(const QUrl& url)> UrlOpener;

    void OKButtonClick();
    void URLLabelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void SetLinkColour(const QColor& colour);

    std::unique_ptr<Ui::AboutForm> ui;
    /// The application's override cursor when the window was created; none means
    /// the ordinary per-widget cursors were in force.
    std::optional<Qt::CursorShape> SavedCursor;
    QString VersionText;
};
