#include "WindowPlacement.h"

#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

QPoint ReachablePlace(const QWidget& window, QPoint stored, int frameWidth, QPoint fallback)
{
    std::vector<tarvex::ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    // Before the window is shown its frame is not known; the style's title bar height stands
    // in for the window manager's, which is of the same size.
    const int titleBarHeight = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const tarvex::ScreenRect titleBar = tarvex::TitleBarRect(stored.x(), stored.y(), frameWidth, titleBarHeight);
    return tarvex::OnSomeScreen(titleBar, screens) ? stored : fallback;
}

namespace {

const QString ContentScrollName = QStringLiteral("contentScroll");

/// The layout of a scrolled window's content. Once a wrapped label is among the controls, the
/// scroll area sizes the content to the height its layout gives for the width, and a box
/// layout gives the height every control would like (a chart view likes the size it last had,
/// a list its ten rows): the content then grew past the window, the window's own controls
/// went below the fold, and a stretching list took the height in between. This layout gives
/// the least height its controls take at that width instead, the wrapped labels' lines
/// included, so the content scrolls only where the window is really too small for them.
class LeastHeightLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    int heightForWidth(int width) const override
    {
        // The box layout's least height asks its own height for the width first, which fills
        // both in; that inner call is the box layout's.
        if (asking_)
            return QVBoxLayout::heightForWidth(width);
        asking_ = true;
        const int least = QVBoxLayout::minimumHeightForWidth(width);
        asking_ = false;
        return least;
    }

private:
    mutable bool asking_ = false;
};

}  // namespace

QWidget* ScrolledContent(QWidget& window)
{
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(ContentScrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* frame = new QWidget;
    auto* least = new LeastHeightLayout(frame);
    least->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    least->addWidget(content);
    scroll->setWidget(frame);
    outer->addWidget(scroll);
    return content;
}

void FitOnScreen(QWidget& window)
{
    QSize size = window.size();
    if (const auto* scroll = window.findChild<QScrollArea*>(ContentScrollName, Qt::FindDirectChildrenOnly)) {
        if (const QWidget* content = scroll->widget()) {
            size = size.expandedTo(content->minimumSizeHint());
            // Wrapped labels take the height of their lines at the width the window has.
            if (content->hasHeightForWidth())
                size.setHeight(std::max(size.height(), content->heightForWidth(size.width())));
        }
    }
    const QPoint at = window.pos();
    QScreen* screen = QGuiApplication::screenAt(at + QPoint(size.width() / 2, 1));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the window is shown its frame is not known; the style's title bar and window
    // border stand in for the window manager's, as in ReachablePlace.
    QSize extra = window.frameGeometry().size() - window.geometry().size();
    if (!window.isVisible() || extra.isEmpty()) {
        const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
        extra =
            QSize(2 * border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2 * border);
    }
    const QRect area = screen->availableGeometry();
    const tarvex::ScreenRect fit =
        tarvex::FitWithin({at.x(), at.y(), size.width() + extra.width(), size.height() + extra.height()},
                          {area.x(), area.y(), area.width(), area.height()});
    window.move(fit.Left, fit.Top);
    window.resize(fit.Width - extra.width(), fit.Height - extra.height());
}
