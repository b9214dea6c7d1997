#pragma once

#include <QWidget>

class TGraphForm : public QWidget {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget* parent = nullptr);

    /// Rebuilds the graphs from the main window's newest results; called after each successful
    /// calculation.
    void BuildGraphs();
};
