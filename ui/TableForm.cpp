#include "TableForm.h"

TTableForm::TTableForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral(""));
}
