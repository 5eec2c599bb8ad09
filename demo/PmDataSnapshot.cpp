// Renders the demonstration's main window to PNG files, for machines without
// a display. Usage: PmDataSnapshot <output folder>
#include "demo/PmDataUnit.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so the offscreen default must be
    // set before it. A platform the caller already names is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The headless platform has no desktop font of its own.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("snapshots");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }

    InitDemoApplication();
    TPmDataMainForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    // Queued layout and paint events run here, so the grab shows the finished window.
    Application->ProcessMessages();
    const QString file = QDir(folder).absoluteFilePath(QStringLiteral("page00.png"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image is rendered into memory and the form is deleted before anything is written. A
    // failed render throws before any file is touched.
    const bool rendered = form->Widget()->grab().save(&buffer, "PNG");
    delete form;
    try {
        if (!rendered)
            throw EWriteError(QStringLiteral("cannot render %1").arg(file));
        WriteFileAtomically(file, png);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The written path is printed on stdout only after a successful write.
    std::printf("%s\n", qPrintable(file));
    return 0;
}
