#include "AboutForm.h"

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("About Tarvex"));
}
