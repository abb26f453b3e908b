// The program: applies the visual style, creates the main window and runs until the process
// is ended. `--machine-id` prints this machine's identifier (for registering it with the
// dealer) and exits.

#include "Unit1.h"
#include "style.h"
#include "utils.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TarvelOtoB2B"));
    if (QApplication::arguments().contains(QStringLiteral("--machine-id"))) {
        QTextStream(stdout) << BilgisayarIdAl() << '\n';
        return 0;
    }
    applyVisualStyle(app);
    TForm1 window;
    window.FormCreate();
    window.showMaximized();
    return QApplication::exec();
}
