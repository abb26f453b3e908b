#pragma once

#include "dealerserver.h"

#include <QString>
#include <QStringList>

namespace dealer {

/// The server's settings file (the service reads /etc/tarvel-dealer/server.ini):
///
///   [server]
///   address=127.0.0.1          an IPv4 or IPv6 address to listen on (0.0.0.0: every one)
///   port=9090                  0 picks a free port (printed when listening)
///   database=/var/lib/tarvel-dealer/dealer.sqlite   relative: to the file's folder
///   database=postgresql://tarvel:parola@db.example/tarvel   (several servers on one database;
///                              ?host=/run/postgresql for a local socket, other libpq options too)
///   threads=8                  worker threads for the method calls
///   [limits]
///   request_timeout=10         seconds a request may take to arrive or its answer to leave
///   max_request_size=1M        larger requests are refused; bytes, or with a k, M or G suffix
///   [log]
///   level=info                 error | warning | info | debug
///
/// Lines starting with # or ; are comments. Every key is optional; the values above are the
/// defaults, except database, which has none.
struct ServerConfig
{
    QString address = QStringLiteral("127.0.0.1");
    int port = 9090;
    QString database;
    DealerServer::Options options; // threads, request time-out, request size
    QString logLevel = QStringLiteral("info");
};

/// Reads a settings file over the defaults. Every problem is appended to `problems` as
/// "file:line: what is wrong"; a key with a wrong value keeps its default.
ServerConfig readServerConfig(const QString &file, QStringList &problems);

/// Makes Qt's logging show messages of `level` (error, warning, info, debug) and above;
/// Qt's own debug messages stay off.
void applyLogLevel(const QString &level);

} // namespace dealer
