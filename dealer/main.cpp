// tarvel-dealer-server: create and seed a dealer database, register a machine, serve.
//
//   tarvel-dealer-server create   --db dealer.sqlite [--stock-items 5000]
//   tarvel-dealer-server register --db dealer.sqlite --id MACHINE --user NAME --password PW
//                                 [--type 5] [--customer 1] [--rep 0] [--inactive] [--version 5]
//   tarvel-dealer-server serve    --db dealer.sqlite [--address 127.0.0.1] [--port 9090]
//   tarvel-dealer-server serve    --config server.ini      (the service: create --if-missing first)
//   tarvel-dealer-server --check-config [--config server.ini]

#include "dealer/server/cli.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // Pictures and PDFs are drawn with QPainter, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tarvel-dealer-server"));
    return dealer::runCommandLine(QGuiApplication::arguments(), QStringLiteral(TARVEL_DEALER_CONFIG));
}
