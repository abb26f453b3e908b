/*
 * Serves HTTP/1.1 on Boost.Beast. The acceptor hands each admitted socket to a Connection, which
 * reads the head and body under deadlines, copies the message into an HttpRequest and posts it to
 * the worker pool. There the handler fills an HttpResponse, which is posted back to the
 * connection's strand to be written. Impl holds the limits, the handler and the connection counts,
 * which admit() raises on accept and the Connection destructor lowers through release(). Refusals
 * answer with a JSON error and then drain what the client still sends before closing. bind() comes
 * before run() or start(); stop() ends the I/O threads, then the workers.
 */
#include "httpserver.h"

#include <QByteArray>
#include <QDateTime>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace dealer {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Casts each char to unsigned char first, since std::tolower on a negative char value is
// undefined; header names are keyed through this.
std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A query or form text: '+' is a blank, %XX a byte.
std::string formDecode(const std::string &text)
{
    // '+' becomes a blank before percent-decoding, so an encoded %2B still comes out as '+':
    // "a+b%2Bc" decodes to "a b+c".
    std::string plus = text;
    for (char &c : plus)
        if (c == '+')
            c = ' ';
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(plus)).toStdString();
}

// Returns the decoded value of the first pair whose decoded name equals name, setting found; a
// pair with no '=' counts as present with an empty value. With "x=1&y&z=a+b", y gives found and
// "", and z gives "a b". found is only ever set, never cleared, so callers start it at false.
std::string findParam(const std::string &pairs, const std::string &name, bool &found)
{
    std::size_t start = 0;
    while (start <= pairs.size() && !pairs.empty()) {
        std::size_t end = pairs.find('&', start);
        if (end == std::string::npos)
            end = pairs.size();
        const std::string pair = pairs.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (formDecode(pair.substr(0, eq)) == name) {
            found = true;
            return eq == std::string::npos ? std::string() : formDecode(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return {};
}

} // namespace

std::string HttpRequest::header(const std::string &lowerCaseName) const
{
    const auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
}

// The query wins: the body is searched only when the name is absent from the query and the content
// type starts with the form type, so "; charset=..." after it still qualifies.
std::string HttpRequest::param(const std::string &name) const
{
    bool found = false;
    const std::size_t q = target.find('?');
    std::string value = q == std::string::npos ? std::string() : findParam(target.substr(q + 1), name, found);
    if (!found && header("content-type").rfind("application/x-www-form-urlencoded", 0) == 0)
        value = findParam(body, name, found);
    return value;
}

// Same order and content-type rule as param(), but reports presence, so "?flag" and "?flag=" both
// count although param() gives "" for either.
bool HttpRequest::hasParam(const std::string &name) const
{
    bool found = false;
    const std::size_t q = target.find('?');
    if (q != std::string::npos)
        findParam(target.substr(q + 1), name, found);
    if (!found && header("content-type").rfind("application/x-www-form-urlencoded", 0) == 0)
        findParam(body, name, found);
    return found;
}

struct HttpServer::Impl
{
    Limits limits;
    Handler handler;
    // Declared before the I/O context: connections still queued in it when it goes count
    // themselves out here.
    mutable std::mutex countMutex;
    std::map<std::string, int> perAddress;
    int total = 0;
    std::atomic<int> queued{0};

    asio::thread_pool workers;
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    std::vector<std::thread> threads;
    std::atomic<bool> running{false};
    int port = 0;

    // The pool gets at least one thread, so a workers limit of zero or below still runs handlers.
    Impl(const Limits &l, Handler h)
        : limits(l), handler(std::move(h)), workers(static_cast<std::size_t>(std::max(1, l.workers)))
    {}

    void accept();
    bool admit(const std::string &address);
    void release(const std::string &address);
    void log(const std::string &verb, const std::string &name, int status, Clock::time_point started,
             std::size_t size) const;
};

namespace {

const char *const Busy = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: "
                         "38\r\nConnection: close\r\n\r\n{\"error\":\"Sunucu meşgul, bekleyiniz\"}";

// Keeps itself alive through shared_from_this in each pending handler; when the last one ends
// without re-arming, it is destroyed and its destructor returns its slot through release(). Its
// socket was accepted on its own strand, to which every write is posted back.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    Connection(HttpServer::Impl *server, tcp::socket socket, std::string address)
        : m_server(server), m_stream(std::move(socket)), m_address(std::move(address))
    {}
    ~Connection() { m_server->release(m_address); }

    void start() { waitForRequest(); }

private:
    const HttpServer::Limits &limits() const { return m_server->limits; }

    // Idle: nothing of the next request yet. The head's own deadline starts with its first byte.
    void waitForRequest()
    {
        // Bytes left from the previous read may already hold the next pipelined request, so
        // parsing starts without waiting.
        if (m_buffer.size() > 0) {
            readHead();
            return;
        }
        // Only the idle time-out runs until a first byte arrives; readHead() then restarts the
        // clock with the head time-out.
        m_stream.expires_after(limits().idleTimeout);
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     if (ec)
                                         return self->close();
                                     self->m_buffer.commit(n);
                                     self->readHead();
                                 });
    }

    void readHead()
    {
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(limits().maxHeadBytes));
        m_parser->body_limit(limits().maxBodyBytes);
        m_started = Clock::now();
        m_stream.expires_after(limits().headTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
    }

    void onHead(beast::error_code ec)
    {
        if (ec == http::error::header_limit)
            return refuse(431, "İstek başlığı çok büyük");
        if (ec == http::error::body_limit)
            return refuse(413, "İstek çok büyük");
        // A time-out with bytes still buffered means a request was begun and stalled, which gets a
        // 408; with nothing buffered the connection just closes.
        if (ec == beast::error::timeout && m_buffer.size() > 0)
            return refuse(408, "İstek zamanında gelmedi");
        // Parser syntax errors get a 400; any other error, such as the peer closing, closes
        // without an answer.
        if (ec == http::error::bad_method || ec == http::error::bad_target || ec == http::error::bad_version ||
            ec == http::error::bad_field || ec == http::error::bad_value || ec == http::error::bad_line_ending)
            return refuse(400, "Geçersiz istek");
        if (ec)
            return close();
        // Refused as soon as the announced length is known, before any of the body is read.
        const auto length = m_parser->content_length();
        if (length && *length > limits().maxBodyBytes)
            return refuse(413, "İstek çok büyük");
        if (m_parser->is_done())
            return dispatch();
        // A chunked body announces no length, so its deadline assumes the largest allowed body.
        // With the defaults, 1 MiB at 32 KiB per second gives 32 s, plus the 10 s head time-out:
        // 42 s.
        const std::uint64_t announced = length.value_or(limits().maxBodyBytes);
        m_stream.expires_after(limits().headTimeout +
                               std::chrono::seconds(announced / std::max<std::size_t>(1, limits().bodyBytesPerSecond)));
        http::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec == http::error::body_limit)
                return self->refuse(413, "İstek çok büyük");
            if (ec == beast::error::timeout)
                return self->refuse(408, "İstek zamanında gelmedi");
            if (ec)
                return self->close();
            self->dispatch();
        });
    }

    // A complete request goes to a worker; the connection waits without a thread meanwhile.
    void dispatch()
    {
        http::request<http::string_body> message = m_parser->release();
        m_keepAlive = message.keep_alive();
        auto request = std::make_shared<HttpRequest>();
        request->verb = std::string(message.method_string());
        request->target = std::string(message.target());
        request->path = request->target.substr(0, request->target.find('?'));
        request->body = std::move(message.body());
        request->remoteAddress = m_address;
        for (const auto &field : message)
            request->headers[lower(std::string(field.name_string()))] = std::string(field.value());
        m_verb = request->verb;

        // fetch_add returns the count before this request, so with 1000 allowed the 1001st is
        // refused and its increment undone. The count drops only after the handler ends, so it
        // covers requests both waiting for and running in a worker.
        if (m_server->queued.fetch_add(1) >= limits().maxQueuedRequests) {
            m_server->queued.fetch_sub(1);
            return refuse(503, "Sunucu meşgul, bekleyiniz");
        }
        // No deadline runs while the worker works.
        m_stream.expires_never();
        asio::post(m_server->workers, [self = shared_from_this(), request] {
            auto response = std::make_shared<HttpResponse>();
            // Any exception discards whatever the handler had filled in and becomes a fixed 500
            // answer, so the client still gets a reply and keep-alive carries on.
            try {
                self->m_server->handler(*request, *response);
            } catch (...) {
                *response = HttpResponse();
                response->status = 500;
                response->body = R"({"error":"Sunucu hatası, işlem yapılmadı"})";
            }
            if (response->logName.empty())
                response->logName = request->path;
            self->m_server->queued.fetch_sub(1);
            // The write is posted back to the socket's strand rather than run on the worker
            // thread, so socket operations stay on one executor.
            asio::post(self->m_stream.get_executor(), [self, response] { self->write(*response); });
        });
    }

    // Every refusal ends the connection: keep-alive is dropped, and m_linger makes the write's
    // completion drain the rest of the request instead of closing outright.
    void refuse(int status, const char *text)
    {
        HttpResponse response;
        response.status = status;
        response.body = std::string(R"({"error":")") + text + "\"}";
        response.logName = "-";
        m_keepAlive = false;
        m_linger = true;
        write(response);
    }

    void write(const HttpResponse &answer)
    {
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(11);
        response->result(static_cast<unsigned>(answer.status));
        if (!answer.reason.empty())
            response->reason(answer.reason);
        response->set(http::field::content_type, answer.contentType);
        for (const auto &[name, value] : answer.headers)
            response->set(name, value);
        response->body() = answer.body;
        response->keep_alive(m_keepAlive);
        response->prepare_payload();
        const std::string name = answer.logName;
        const std::size_t size = answer.body.size();
        // The deadline grows by one second per whole 64 KiB: a 200 KiB answer gets 30 s + 3 s = 33
        // s with the default.
        m_stream.expires_after(limits().writeTimeout + std::chrono::seconds(size / (64 * 1024)));
        http::async_write(m_stream, *response,
                          [self = shared_from_this(), response, name, size](beast::error_code ec, std::size_t) {
                              self->m_server->log(self->m_verb, name, response->result_int(), self->m_started, size);
                              // A successful refusal lingers; a failed write or a non-keep-alive
                              // answer closes; otherwise the next request is read on the same
                              // connection.
                              if (!ec && self->m_linger)
                                  return self->linger();
                              if (ec || !self->m_keepAlive)
                                  return self->close();
                              self->waitForRequest();
                          });
    }

    // After a refusal the client may still be sending what it announced: closing at once would
    // reset the connection under the refusal (and kill a client that does not ignore SIGPIPE).
    // The rest is read and dropped, for a few seconds and a few megabytes at most.
    void linger()
    {
        beast::error_code ignored;
        // Only the sending half is shut, so the client sees the answer end while its remaining
        // upload is still read.
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.expires_after(std::chrono::seconds(5));
        drain();
    }
    void drain()
    {
        m_buffer.clear();
        m_stream.async_read_some(m_buffer.prepare(64 * 1024),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     self->m_drained += n;
                                     // The drain ends on any error, the 5-second deadline or the
                                     // client closing among them, or past 16 times maxBodyBytes,
                                     // 16 MiB with the defaults.
                                     if (ec || self->m_drained > 16 * self->limits().maxBodyBytes)
                                         return self->close();
                                     self->drain();
                                 });
    }

    void close()
    {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

    HttpServer::Impl *m_server;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::string m_address;
    std::string m_verb = "-";
    bool m_keepAlive = false;
    bool m_linger = false;
    std::size_t m_drained = 0;
    Clock::time_point m_started = Clock::now();
};

} // namespace

// perAddress[address] inserts a zero entry, which is erased again on refusal so refused addresses
// do not pile up in the map.
bool HttpServer::Impl::admit(const std::string &address)
{
    std::lock_guard lock(countMutex);
    int &mine = perAddress[address];
    if (total >= limits.maxConnections || mine >= limits.maxConnectionsPerAddress) {
        if (mine == 0)
            perAddress.erase(address);
        return false;
    }
    ++mine;
    ++total;
    return true;
}

// Called once per admitted connection from the Connection destructor; an address's entry goes when
// its count reaches zero.
void HttpServer::Impl::release(const std::string &address)
{
    std::lock_guard lock(countMutex);
    const auto it = perAddress.find(address);
    if (it != perAddress.end() && --it->second <= 0)
        perAddress.erase(it);
    --total;
}

void HttpServer::Impl::log(const std::string &verb, const std::string &name, int status, Clock::time_point started,
                           std::size_t size) const
{
    if (!limits.requestLog)
        return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    const std::string when = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    std::fprintf(stderr, "%s %s %s %d %.1f ms %zu B\n", when.c_str(), verb.c_str(), name.c_str(), status, ms, size);
}

// Each socket gets its own strand, so one connection's handlers never overlap even with several
// I/O threads. An error re-arms the accept unless the acceptor is closed or the operation aborted,
// which ends the loop.
void HttpServer::Impl::accept()
{
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (acceptor.is_open() && ec != asio::error::operation_aborted)
                accept();
            return;
        }
        beast::error_code ignored;
        const std::string address = socket.remote_endpoint(ignored).address().to_string();
        // The answer goes out as headers and body; without this the body waits for the
        // client's delayed acknowledgement of the headers, about 40 ms per call.
        socket.set_option(tcp::no_delay(true), ignored);
        if (!admit(address)) {
            // Too many connections: a short answer written at once (the socket's buffer is
            // empty), then closed.
            socket.non_blocking(true, ignored);
            socket.write_some(asio::buffer(Busy, std::strlen(Busy)), ignored);
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
            log("-", "-", 503, Clock::now(), 0);
        } else {
            std::make_shared<Connection>(this, std::move(socket), address)->start();
        }
        accept();
    });
}

HttpServer::HttpServer(const Limits &limits, Handler handler) : d(std::make_shared<Impl>(limits, std::move(handler))) {}

HttpServer::~HttpServer()
{
    stop();
}

bool HttpServer::bind(const std::string &host, int port)
{
    beast::error_code ec;
    // make_address parses literal addresses only, so the name localhost is mapped to the IPv4
    // loopback; other names fail and bind returns false.
    const asio::ip::address address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec)
        return false;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    // Each step runs only if the previous one succeeded; on failure the acceptor is closed so a
    // later bind can start over.
    d->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        d->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        d->acceptor.bind(endpoint, ec);
    if (!ec)
        d->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        d->acceptor.close(ec);
        return false;
    }
    d->port = d->acceptor.local_endpoint(ec).port();
    // Every connection is a file descriptor: allow as many as the system lets this process have.
    rlimit files{};
    // Only the soft limit is raised, up to the hard one; a failure to raise it is ignored.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    return true;
}

int HttpServer::port() const
{
    return d->port;
}

// running blocks a second run or start. The calling thread is one of the ioThreads, so with 1 no
// thread is added and this blocks until stop().
void HttpServer::run()
{
    if (d->running.exchange(true))
        return;
    d->accept();
    for (int i = 1; i < d->limits.ioThreads; ++i)
        d->threads.emplace_back([this] { d->ioc.run(); });
    d->ioc.run();
}

void HttpServer::start()
{
    if (d->running.exchange(true))
        return;
    d->accept();
    for (int i = 0; i < std::max(1, d->limits.ioThreads); ++i)
        d->threads.emplace_back([this] { d->ioc.run(); });
}

// Returns at once when not running. ioc.stop() makes each run() return. A thread calling stop()
// from inside the I/O context is skipped in the join, since a thread joining itself throws. The
// workers are stopped last, and join waits for their threads to end.
void HttpServer::stop()
{
    if (!d->running.exchange(false))
        return;
    asio::post(d->ioc, [this] {
        beast::error_code ignored;
        d->acceptor.close(ignored);
    });
    d->ioc.stop();
    for (std::thread &t : d->threads)
        if (t.joinable() && t.get_id() != std::this_thread::get_id())
            t.join();
    d->threads.clear();
    d->workers.stop();
    d->workers.join();
}

int HttpServer::openConnections() const
{
    std::lock_guard lock(d->countMutex);
    return d->total;
}

} // namespace dealer
