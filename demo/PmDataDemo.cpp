// The demonstration program. It takes no command-line options.
#include "demo/PmDataUnit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitDemoApplication();
    TPmDataMainForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    Application->Run();
    return 0;
}
