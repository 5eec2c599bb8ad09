// Renders each page of the demonstration's main window to a PNG file, for
// machines without a display. Usage: PmDataSnapshot <output folder>
#include "demo/PmDataUnit.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("snapshots");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }

    TPmDataMainForm form;
    form.show();
    QTabWidget* pages = form.PageControl();
    const int count = qMax(1, pages->count());
    for (int i = 0; i < count; ++i) {
        if (i < pages->count())
            pages->setCurrentIndex(i);
        app.processEvents();
        const QString file = QDir(folder).absoluteFilePath(QStringLiteral("page%1.png").arg(i, 2, 10, QLatin1Char('0')));
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
