#pragma once

#include <QWidget>

class TGraphForm : public QWidget {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget* parent = nullptr);
};
