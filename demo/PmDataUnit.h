#pragma once
// The demonstration program's main window: one page control whose pages each
// show one way of feeding a grid.

#include <QMainWindow>

class QTabWidget;

class TPmDataMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TPmDataMainForm(QWidget* parent = nullptr);

    QTabWidget* PageControl() const { return FPageControl; }

private:
    QTabWidget* FPageControl;
};
