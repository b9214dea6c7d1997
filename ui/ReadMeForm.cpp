#include "ReadMeForm.h"

TReadMeForm::TReadMeForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tarvex ReadMe"));
}
