#include "dealerserver.h"

#include "db.h"
#include "request.h"
#include "sessions.h"
#include "webpages.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <sys/socket.h>
#include <thread>

namespace dealer {
namespace {

const char *const LoginMethod = "BuyukGetir";

std::string errorBody(const QString &text)
{
    QJsonObject o;
    o.insert(QStringLiteral("error"), text);
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// The session a request names: "Pragma: dssession=<id>[,…]" or ?sid=<id> / ?SESSIONID=<id>.
std::string requestSession(const std::string &target, const std::string &pragma)
{
    std::size_t start = 0;
    while (start < pragma.size()) {
        std::size_t end = pragma.find(',', start);
        if (end == std::string::npos)
            end = pragma.size();
        std::string part = pragma.substr(start, end - start);
        while (!part.empty() && part.front() == ' ')
            part.erase(0, 1);
        if (part.rfind("dssession=", 0) == 0)
            return part.substr(10);
        start = end + 1;
    }
    const std::size_t query = target.find('?');
    if (query == std::string::npos)
        return {};
    const std::string q = target.substr(query + 1);
    start = 0;
    while (start < q.size()) {
        std::size_t end = q.find('&', start);
        if (end == std::string::npos)
            end = q.size();
        const std::string part = q.substr(start, end - start);
        for (const char *key : {"sid=", "SESSIONID="})
            if (part.rfind(key, 0) == 0)
                return QByteArray::fromPercentEncoding(QByteArray::fromStdString(part.substr(std::strlen(key))))
                    .toStdString();
        start = end + 1;
    }
    return {};
}

// The answer DataSnap clients know for a missing, unknown or expired session: the JavaScript
// client looks for the SessionExpired key, others read the error text.
std::string sessionExpiredBody()
{
    return R"({"error":"SessionExpired","SessionExpired":"The specified session has expired due to inactivity or)"
           R"( was an invalid Session ID"})";
}

// One line on stderr for a fault the caller is not told about. The request is named by its
// method (or path) only: path inputs may hold a password.
void logFault(const std::string &request, const char *detail)
{
    const std::string when = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    std::fprintf(stderr, "%s HATA %s: %s\n", when.c_str(), request.c_str(), detail);
}

bool isCloseSession(const std::string &target)
{
    const std::string path = target.substr(0, target.find('?'));
    return path == "/datasnap/rest/CloseSession" || path == "/datasnap/rest/CloseSession/";
}

} // namespace

DataSnapAnswer answerDataSnap(const std::string &target, const std::string &verb, const std::string &body,
                              const std::string &pragma)
{
    DataSnapAnswer answer;
    const std::string session = requestSession(target, pragma);
    try {
        if (isCloseSession(target)) {
            answer.method = "CloseSession";
            if (session.empty() || !sessions::close(session)) {
                answer.status = 400;
                answer.body = errorBody(QStringLiteral("Oturum yok"));
                return answer;
            }
            answer.status = 200;
            answer.reason = R"({"result":[true]})";
            answer.body = answer.reason;
            return answer;
        }
        DataSnapRequest request = readDataSnapRequest(target, verb, body);
        answer.method = request.method->name.toStdString();
        const bool login = request.method->name == QLatin1StringView(LoginMethod);
        if (!login) {
            const std::optional<Caller> caller = sessions::find(session);
            if (!caller) {
                answer.status = 403;
                answer.body = sessionExpiredBody();
                return answer;
            }
            request.call.setCaller(*caller);
            answer.session = session;
        }
        ResultWriter result;
        request.method->run(request.call, result);
        if (login)
            answer.session = sessions::open(request.call.text(0));
        answer.body = result.finish();
        answer.status = verb == "PUT" ? 201 : 200;
    } catch (const RequestError &e) {
        answer.status = e.status();
        answer.body = errorBody(e.text());
    } catch (const CallError &e) {
        answer.status = 500;
        answer.body = errorBody(e.text());
    } catch (const std::exception &e) {
        // The database's or the library's own words stay in the server's log.
        logFault(answer.method.empty() ? target.substr(0, target.find('?')) : answer.method, e.what());
        answer.status = 500;
        answer.body = errorBody(QStringLiteral("Sunucu hatası, işlem yapılmadı"));
    }
    return answer;
}

// The library listens with a backlog of 5: when more clients connect at once, the kernel drops
// the surplus connections after the client believes it is connected, and their first request
// fails. Listening again on the bound socket only widens the queue.
class HttpServer final : public httplib::Server
{
public:
    void widenListenQueue() { ::listen(svr_sock_, SOMAXCONN); }
};

struct DealerServer::Impl
{
    HttpServer http;
    std::thread thread;
    int port = 0;
};

DealerServer::DealerServer(const QString &databasePath) : DealerServer(databasePath, Options()) {}

DealerServer::DealerServer(const QString &databasePath, const Options &options) : d(std::make_unique<Impl>())
{
    Db::setPath(databasePath);
    sessions::ensureTable();
    const int threads = options.threads;
    d->http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    d->http.set_read_timeout(options.timeoutSeconds, 0);
    d->http.set_write_timeout(options.timeoutSeconds, 0);
    d->http.set_keep_alive_timeout(10);
    // The answer goes out as two writes (headers, then body); with Nagle's algorithm the body
    // waits for the client's delayed acknowledgement of the headers, about 40 ms per call.
    d->http.set_tcp_nodelay(true);
    d->http.set_payload_max_length(options.maxBodyBytes);

    const auto datasnap = [](const httplib::Request &req, httplib::Response &res) {
        DataSnapAnswer answer = answerDataSnap(req.target, req.method, req.body, req.get_header_value("Pragma"));
        res.status = answer.status;
        if (answer.status >= 200 && answer.status < 300 && !answer.session.empty())
            res.set_header("Pragma",
                           "dssession=" + answer.session + ",dssessionexpires=" + std::to_string(sessions::TimeoutMs));
        // A broad search answers tens of megabytes: handed over, not copied.
        res.body = std::move(answer.body);
        res.set_header("Content-Type", "application/json");
    };
    for (const char *pattern : {"/datasnap/.*", "/datasnap"}) {
        d->http.Get(pattern, datasnap);
        d->http.Post(pattern, datasnap);
        d->http.Put(pattern, datasnap);
        d->http.Delete(pattern, datasnap);
    }
    addWebPages(d->http);

    // Requests refused by the HTTP layer itself (too large, malformed) still get a clear text.
    d->http.set_error_handler([](const httplib::Request &req, httplib::Response &res) {
        if (!res.body.empty())
            return;
        QString text = QStringLiteral("HTTP %1").arg(res.status);
        if (res.status == 413)
            text = QStringLiteral("İstek çok büyük");
        else if (res.status == 404)
            text = QStringLiteral("Sayfa bulunamadı: ") + QString::fromStdString(req.path);
        res.set_content(errorBody(text), "application/json");
    });
    d->http.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr ep) {
        QString text = QStringLiteral("Sunucu hatası");
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception &e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
        }
        res.status = 500;
        res.set_content(errorBody(text), "application/json");
    });
}

DealerServer::~DealerServer()
{
    stop();
}

bool DealerServer::bind(const QString &host, int port)
{
    const std::string h = host.toStdString();
    if (port == 0)
        d->port = d->http.bind_to_any_port(h);
    else
        d->port = d->http.bind_to_port(h, port) ? port : 0;
    if (d->port <= 0)
        return false;
    d->http.widenListenQueue();
    return true;
}

int DealerServer::port() const
{
    return d->port;
}

void DealerServer::run()
{
    d->http.listen_after_bind();
}

void DealerServer::start()
{
    d->thread = std::thread([this] { run(); });
    while (!d->http.is_running())
        std::this_thread::yield();
}

void DealerServer::stop()
{
    d->http.stop();
    if (d->thread.joinable())
        d->thread.join();
}

} // namespace dealer
