#include "dealerserver.h"

#include "db.h"
#include "httpserver.h"
#include "platform/datasnap/restcall.h"
#include "request.h"
#include "sessions.h"
#include "webpages.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstring>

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
    if (std::string id = datasnap::sessionFromPragma(pragma); !id.empty())
        return id;
    const std::size_t query = target.find('?');
    if (query == std::string::npos)
        return {};
    const std::string q = target.substr(query + 1);
    std::size_t start = 0;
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

namespace {

// A /datasnap request through the HTTP layer.
void answerDataSnapRequest(const HttpRequest &request, HttpResponse &response)
{
    DataSnapAnswer answer = answerDataSnap(request.target, request.verb, request.body, request.header("pragma"));
    response.status = answer.status;
    response.reason = std::move(answer.reason);
    if (answer.status >= 200 && answer.status < 300 && !answer.session.empty())
        response.headers["Pragma"] =
            "dssession=" + answer.session + ",dssessionexpires=" + std::to_string(sessions::TimeoutMs);
    // A broad search answers tens of megabytes: handed over, not copied.
    response.body = std::move(answer.body);
    // Logged by method name: the path may carry a password as an input.
    response.logName = answer.method.empty() ? std::string("/datasnap") : answer.method;
}

// 200 "ok" while the database answers a trivial query, 503 otherwise.
void answerHealth(HttpResponse &response)
{
    response.contentType = "text/plain";
    try {
        if (Db::current().scalar(QStringLiteral("SELECT 1")).toInt() == 1) {
            response.body = "ok";
            return;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s HATA /health: %s\n",
                     QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString().c_str(), e.what());
    }
    response.status = 503;
    response.body = "veritabanı cevap vermiyor";
}

HttpServer::Limits limitsOf(const DealerServer::Options &o)
{
    HttpServer::Limits l;
    l.workers = o.workers;
    l.ioThreads = o.ioThreads;
    l.headTimeout = std::chrono::milliseconds(o.headTimeoutMs);
    l.idleTimeout = std::chrono::milliseconds(o.idleTimeoutMs);
    l.bodyBytesPerSecond = o.bodyBytesPerSecond;
    l.writeTimeout = std::chrono::milliseconds(o.writeTimeoutMs);
    l.maxBodyBytes = o.maxBodyBytes;
    l.maxConnectionsPerAddress = o.maxConnectionsPerAddress;
    l.maxConnections = o.maxConnections;
    l.maxQueuedRequests = o.maxQueuedRequests;
    l.requestLog = o.requestLog;
    return l;
}

} // namespace

struct DealerServer::Impl
{
    explicit Impl(const Options &options)
        : http(limitsOf(options), [](const HttpRequest &request, HttpResponse &response) {
              if (request.path == "/datasnap" || request.path.rfind("/datasnap/", 0) == 0)
                  return answerDataSnapRequest(request, response);
              if (request.path == "/health" && request.verb == "GET")
                  return answerHealth(response);
              if (answerWebPage(request, response))
                  return;
              response.status = 404;
              response.body = errorBody(QStringLiteral("Sayfa bulunamadı: ") + QString::fromStdString(request.path));
          })
    {}
    HttpServer http;
};

DealerServer::DealerServer(const QString &databasePath) : DealerServer(databasePath, Options()) {}

DealerServer::DealerServer(const QString &databasePath, const Options &options)
{
    Db::setPath(databasePath);
    sessions::ensureTable();
    d = std::make_unique<Impl>(options);
}

DealerServer::~DealerServer()
{
    stop();
}

bool DealerServer::bind(const QString &host, int port)
{
    return d->http.bind(host.toStdString(), port);
}

int DealerServer::port() const
{
    return d->http.port();
}

void DealerServer::run()
{
    d->http.run();
}

void DealerServer::start()
{
    d->http.start();
}

void DealerServer::stop()
{
    d->http.stop();
}

int DealerServer::openConnections() const
{
    return d->http.openConnections();
}

} // namespace dealer
