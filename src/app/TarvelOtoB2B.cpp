// The program: applies the visual style, creates the main window and runs until the process
// is ended.

#include "Unit1.h"
#include "style.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TarvelOtoB2B"));
    applyVisualStyle(app);
    TForm1 window;
    window.FormCreate();
    window.showMaximized();
    return QApplication::exec();
}
