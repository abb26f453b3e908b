#pragma once

#include <QString>
#include <memory>

namespace dealer {

/// The substitute dealer server: DataSnap REST calls under /datasnap/rest/TServerMethods1/,
/// GET /health and the dealer's web addresses (/ip, /formmailgonder.aspx, /odeme, /,
/// /exe/TarvelSetup.exe), on an event-driven HTTP layer (a connection costs no thread) with the
/// method calls on a bounded pool of worker threads. One line per request on stderr.
class DealerServer
{
public:
    /// The HTTP layer's limits and threads (see HttpServer for what each bounds).
    struct Options
    {
        int workers = 8;   ///< method calls at once: SQLite has one writer, readers in WAL
        int ioThreads = 1; ///< threads that wait on every connection
        int headTimeoutMs = 10000;
        int idleTimeoutMs = 10000;
        std::size_t bodyBytesPerSecond = 32 * 1024; ///< the body's time: head time-out + size / this
        int writeTimeoutMs = 30000;                 ///< plus one second per 64 KiB of answer
        std::size_t maxBodyBytes = 1 << 20;
        int maxConnectionsPerAddress = 64;
        int maxConnections = 2000;
        int maxQueuedRequests = 1000;
        bool requestLog = true;
    };

    explicit DealerServer(const QString &databasePath);
    DealerServer(const QString &databasePath, const Options &options);
    ~DealerServer();
    DealerServer(const DealerServer &) = delete;
    DealerServer &operator=(const DealerServer &) = delete;

    /// Binds to the address; port 0 picks a free port. False when the address cannot be used.
    bool bind(const QString &host, int port);
    int port() const;
    /// Serves until stop(); blocks the calling thread.
    void run();
    /// Serves on a thread of its own (tests).
    void start();
    void stop();
    /// Connections open now (tests).
    int openConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

/// The answer to one DataSnap REST request.
struct DataSnapAnswer
{
    int status = 500;
    std::string reason; ///< a reason phrase of its own (CloseSession's), else empty
    std::string body;   ///< {"result":[...]} or {"error":...}
    std::string method; ///< the method called, for the log ("" when the request named none)
    /// The session the answer names in "Pragma: dssession=…" (successful calls only).
    std::string session;
};

/// Answers one DataSnap REST request: the raw request target (path as sent, query included),
/// the HTTP verb, the body and the request's Pragma header. Every call but the login
/// (BuyukGetir, which issues a session) must name a valid session, in Pragma or as ?sid= /
/// ?SESSIONID=; otherwise the answer is 403 {"error":"SessionExpired"}. /datasnap/rest/CloseSession/
/// ends the named session. Exposed for tests of the protocol without sockets.
DataSnapAnswer answerDataSnap(const std::string &target, const std::string &verb, const std::string &body,
                              const std::string &pragma);

} // namespace dealer
