#include "demo/PmDataUnit.h"

#include <QTabWidget>

TPmDataMainForm::TPmDataMainForm(QWidget* parent)
    : QMainWindow(parent)
    , FPageControl(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("PmData Demo"));
    setCentralWidget(FPageControl);
    resize(1000, 700);
}
