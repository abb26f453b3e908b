#pragma once

#include <QString>
#include <memory>

namespace dealer {

/// The substitute dealer server: DataSnap REST calls under /datasnap/rest/TServerMethods1/
/// and the dealer's web addresses (/ip, /formmailgonder.aspx, /odeme, /, /exe/TarvelSetup.exe),
/// on a pool of threads with read/write time-outs and a request-size limit.
class DealerServer
{
public:
    struct Options
    {
        int threads = 64;                   // keep-alive clients each hold a thread while connected
        int timeoutSeconds = 30;            // read and write time-out per request
        std::size_t maxBodyBytes = 1 << 20; // larger requests are refused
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
