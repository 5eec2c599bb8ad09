// Renders each page of the demonstration's main window to a PNG file, for
// machines without a display. Usage: PmDataSnapshot <output folder>
#include "demo/PmDataUnit.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QBuffer>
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
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        try {
            if (!form.grab().save(&buffer, "PNG"))
                throw EWriteError(QStringLiteral("cannot render %1").arg(file));
            WriteFileAtomically(file, png);
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
