#pragma once

#include <QWidget>

class TTableForm : public QWidget {
    Q_OBJECT
public:
    explicit TTableForm(QWidget* parent = nullptr);
};
