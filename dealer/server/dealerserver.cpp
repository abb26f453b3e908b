#include "dealerserver.h"

#include "db.h"
#include "request.h"
#include "webpages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <httplib.h>
#include <sys/socket.h>
#include <thread>

namespace dealer {
namespace {

std::string errorBody(const QString &text)
{
    QJsonObject o;
    o.insert(QStringLiteral("error"), text);
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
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
        const DataSnapRequest request = readDataSnapRequest(target, verb, body);
        ResultWriter result;
        request.method->run(request.call, result);
        answer = result.finish();
        status = verb == "PUT" ? 201 : 200;
    } catch (const RequestError &e) {
        status = e.status();
        answer = errorBody(e.text());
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
