#include "dealerserver.h"

#include "catalogue.h"
#include "db.h"
#include "webpages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <httplib.h>
#include <sys/socket.h>
#include <thread>

namespace dealer {
namespace {

const char *const ServerClass = "TServerMethods1";

std::string errorBody(const QString &text)
{
    QJsonObject o;
    o.insert(QStringLiteral("error"), text);
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

QString decodeSegment(const std::string &raw)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray::fromStdString(raw)));
}

std::vector<std::string> splitPath(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The body of a POST: one value as it is, several as {"_parameters":[...]}.
std::vector<QJsonValue> bodyValues(const std::string &body)
{
    if (body.empty())
        return {};
    QJsonParseError error;
    // Wrapped so that a bare value (a number, null) parses too.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + QByteArray::fromStdString(body) + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw CallError(QStringLiteral("İstek gövdesi okunamadı: ") + error.errorString());
    const QJsonValue value = doc.array().at(0);
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        if (o.size() == 1 && o.value(QStringLiteral("_parameters")).isArray()) {
            std::vector<QJsonValue> list;
            for (const QJsonValue &v : o.value(QStringLiteral("_parameters")).toArray())
                list.push_back(v);
            return list;
        }
    }
    return {value};
}

std::string newSessionId()
{
    QRandomGenerator *r = QRandomGenerator::global();
    return std::to_string(r->bounded(1000000)) + '.' + std::to_string(r->bounded(1000000)) + '.' +
           std::to_string(r->bounded(1000000));
}

} // namespace

void answerDataSnap(const std::string &target, const std::string &verb, const std::string &body, int &status,
                    std::string &answer)
{
    status = 500;
    try {
        const std::string path = target.substr(0, target.find('?'));
        const std::vector<std::string> parts = splitPath(path); // "", datasnap, rest, class, method, args…
        if (parts.size() < 2 || parts[1] != "datasnap") {
            status = 404;
            answer = errorBody(QStringLiteral("Expected datasnap context in request ") + QString::fromStdString(path));
            return;
        }
        if (parts.size() < 3 || parts[2] != "rest") {
            status = 501;
            answer = errorBody(QStringLiteral("Protocol not supported"));
            return;
        }
        if (parts.size() < 5 || parts[4].empty())
            throw CallError(QStringLiteral("Yöntem adı yok"));
        const QString className = decodeSegment(parts[3]);
        if (className.compare(QLatin1StringView(ServerClass), Qt::CaseInsensitive) != 0)
            throw CallError(className + QStringLiteral(" sınıfı sunucuda yok"));

        // A quoted name is the method itself; otherwise the verb adds its prefix.
        QString name = decodeSegment(parts[4]);
        const bool quoted = name.size() >= 2 && (name.startsWith(u'"') || name.startsWith(u'\''));
        if (quoted)
            name = name.mid(1, name.size() - 2);
        else if (verb == "POST")
            name.prepend(QStringLiteral("update"));
        else if (verb == "PUT")
            name.prepend(QStringLiteral("accept"));
        else if (verb == "DELETE")
            name.prepend(QStringLiteral("cancel"));

        const Method *method = Catalogue::instance().find(name);
        if (!method)
            throw CallError(QLatin1StringView(ServerClass) + u'.' + name +
                            QStringLiteral(" method not found in the server method list"));

        std::vector<QString> segments;
        for (std::size_t i = 5; i < parts.size(); ++i)
            segments.push_back(decodeSegment(parts[i]));
        // Every segment is followed by '/', so the last (empty) one is not an input.
        if (!segments.empty() && segments.back().isEmpty() && parts.size() > 5)
            segments.pop_back();
        MethodCall call(method->name, std::move(segments), bodyValues(body));
        if (call.inputCount() != method->inputs)
            throw CallError(QStringLiteral("%1: %2 parametre bekleniyordu, %3 geldi")
                                .arg(method->name)
                                .arg(method->inputs)
                                .arg(call.inputCount()));
        ResultWriter result;
        method->run(call, result);
        answer = result.finish();
        status = verb == "PUT" ? 201 : 200;
    } catch (const CallError &e) {
        answer = errorBody(e.text());
    } catch (const std::exception &e) {
        answer = errorBody(QString::fromUtf8(e.what()));
    }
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
        int status = 500;
        std::string answer;
        answerDataSnap(req.target, req.method, req.body, status, answer);
        res.status = status;
        if (status >= 200 && status < 300) {
            std::string session;
            const std::string pragma = req.get_header_value("Pragma");
            if (const auto at = pragma.find("dssession="); at != std::string::npos)
                session = pragma.substr(at + 10, pragma.find(',', at) - at - 10);
            if (session.empty())
                session = newSessionId();
            res.set_header("Pragma", "dssession=" + session + ",dssessionexpires=1200000");
        }
        // A broad search answers tens of megabytes: handed over, not copied.
        res.body = std::move(answer);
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
