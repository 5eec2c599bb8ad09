// The demonstration program. It takes no command-line options.
#include "demo/PmDataUnit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TPmDataMainForm form;
    form.show();
    return app.exec();
}
