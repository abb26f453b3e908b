// Draws the program's icon (shared::appIconImage) into a hicolor theme folder, one PNG per size:
//
//   tarvel-appicon OUTDIR     writes OUTDIR/<n>x<n>/apps/tarvel-oto-b2b.png

#include "shared/appicon.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Edge lengths in pixels, from 16 to 512; each one gets its own <n>x<n>/apps folder and its own
// PNG drawn at exactly that size.
constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the tool draw and save images without a display. A platform the
    // caller already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Exactly one argument, the output folder, is accepted; anything else prints the usage line
    // and exits with 2.
    if (args.size() != 2) {
        QTextStream(stderr) << "kullanım: tarvel-appicon KLASÖR\n";
        return 2;
    }
    const QDir out(args[1]);
    for (const int size : Sizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/tarvel-oto-b2b.png"));
        // The folder is created under OUTDIR before the save. The first size that fails either
        // step stops the run with exit code 1, and sizes already written stay on disk.
        if (!out.mkpath(folder) || !shared::appIconImage(size).save(file, "PNG")) {
            QTextStream(stderr) << "yazılamadı: " << file << '\n';
            return 1;
        }
    }
    return 0;
}
