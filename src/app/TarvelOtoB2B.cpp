// The program: applies the visual style, creates the main window and runs until the process
// is ended. `--machine-id` prints this machine's identifier (for registering it with the
// dealer) and exits.

#include "Unit1.h"
#include "platform/ui/uithread.h"
#include "platform/widgets/webview.h"
#include "shared/appicon.h"
#include "shared/style.h"
#include "shared/utils.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char *argv[])
{
    widgets::WebView::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TarvelOtoB2B"));
    if (QApplication::arguments().contains(QStringLiteral("--machine-id"))) {
        QTextStream(stdout) << BilgisayarIdAl() << '\n';
        return 0;
    }
    // The desktop entry's name ties the windows to the menu entry; the installed theme icon is
    // preferred, the drawn one stands in (the program run from its build folder).
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvel-oto-b2b"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tarvel-oto-b2b"), shared::appIcon()));
    // Qt's own windows (file dialogs, the menus of edit boxes) speak Turkish like the rest.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    applyVisualStyle(app);
    // After the main event loop no hand-over to the user-interface thread can run: workers
    // still busy at quitting drop theirs instead of waiting for ever.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { uithread::setQuitting(true); });
    TForm1 window;
    window.FormCreate();
    window.showMaximized();
    return QApplication::exec();
}
