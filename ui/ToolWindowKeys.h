#pragma once

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

/// The keys every tool window (Performance, Build Sheet, Explore) shares with a dialog: Esc
/// closes it, and a Close button at the end of `row` says so for the mouse. The window only
/// hides, as its own close does.
inline QPushButton* AddCloseKeys(QWidget& window, QBoxLayout& row)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(QStringLiteral("Close this window (Esc)"));
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    row.addWidget(close);
    return close;
}

/// A table is one Tab stop: the arrows move inside it, Tab goes on to the next control.
inline void MakeOneTabStop(QAbstractItemView& view) { view.setTabKeyNavigation(false); }
