#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace dealer {

/// One HTTP request as the handlers see it.
struct HttpRequest
{
    std::string verb;   ///< "GET", "POST", …
    std::string target; ///< as sent: path and query, still percent-encoded
    std::string path;   ///< the target without its query
    std::string body;
    std::string remoteAddress;
    std::map<std::string, std::string> headers; ///< names in lower case

    std::string header(const std::string &lowerCaseName) const;
    /// A query or (url-encoded form body) parameter, decoded; empty when absent.
    std::string param(const std::string &name) const;
    bool hasParam(const std::string &name) const;
};

struct HttpResponse
{
    int status = 200;
    std::string reason; ///< empty: the status's usual phrase
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;
    std::string body;
    std::string logName; ///< what the request log calls it (a method name); empty: the path
};

/// The event-driven HTTP layer of the dealer server (Boost.Beast on Asio). Connections and
/// reads cost no thread: a few I/O threads wait on every socket at once, and only a complete
/// request goes to the bounded pool of worker threads that run the handlers.
///
/// Limits: the whole request head must arrive within `headTimeout` of its first byte; the body
/// within `headTimeout` plus one second per `bodyBytesPerSecond` it announces; a body announced
/// over `maxBodyBytes` is refused (413) as soon as its length is known; a keep-alive connection
/// idle for `idleTimeout` is closed; past `maxConnectionsPerAddress` from one address or
/// `maxConnections` in all, and when `maxQueuedRequests` wait for a worker, the answer is 503.
class HttpServer
{
public:
    struct Limits
    {
        int workers = 8;
        int ioThreads = 1;
        std::chrono::milliseconds headTimeout{10000};
        std::chrono::milliseconds idleTimeout{10000};
        std::size_t bodyBytesPerSecond = 32 * 1024;
        std::chrono::milliseconds writeTimeout{30000}; ///< plus one second per 64 KiB of answer
        std::size_t maxBodyBytes = 1 << 20;
        std::size_t maxHeadBytes = 16 * 1024;
        int maxConnectionsPerAddress = 64;
        int maxConnections = 2000;
        int maxQueuedRequests = 1000;
        bool requestLog = true; ///< one line per request on stderr
    };
    using Handler = std::function<void(const HttpRequest &, HttpResponse &)>;

    HttpServer(const Limits &limits, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    /// Binds and listens; port 0 picks a free port. False when the address cannot be used.
    bool bind(const std::string &host, int port);
    int port() const;
    /// Serves until stop(), on the calling thread and `ioThreads - 1` more.
    void run();
    /// Serves on threads of its own; returns once it accepts connections.
    void start();
    void stop();

    /// Connections open now (tests).
    int openConnections() const;

    struct Impl; // the implementation's, shared with its connections

private:
    std::shared_ptr<Impl> d;
};

} // namespace dealer
