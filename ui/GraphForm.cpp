#include "GraphForm.h"

TGraphForm::TGraphForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Calculated Results vs. Prop Radius"));
}

void TGraphForm::BuildGraphs() {}
