#pragma once

#include <QWidget>

class TReadMeForm : public QWidget {
    Q_OBJECT
public:
    explicit TReadMeForm(QWidget* parent = nullptr);
};
