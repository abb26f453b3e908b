// The CPU the logged-in client takes while the user does nothing: the scrolling text and the
// lower banner scroll, the header and strip banners animate. The process's CPU time (user +
// system) over a stretch of idle wall time, as a share of one core (goal ≤ 5 %). Baseline in the
// same run: the same client against the same dealer without banners (the scrolling text still
// runs). Paints per second of each moving control are printed beside it, to see where the time
// goes. The dealer server runs in the same process and is idle meanwhile.
//
//   idle_cpu [--seconds 10] [--settle 5] [--items 2000]
//
// Offscreen by default; QT_QPA_PLATFORM=xcb (under Xvfb) measures with a real window system.

#include "app/Unit1.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "uibench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

using bench::argument;

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `ms` milliseconds.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts paint events of the moving controls.
class PaintCounter final : public QObject
{
public:
    QHash<QString, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched->objectName()];
        return false;
    }
};

const char *const Moving[] = {"kayanyazi", "RealTimeMarquee1", "RxGIFAnimator1", "RxGIFAnimator2"};

struct Result
{
    double coreShare = 0;
    QHash<QString, int> paints;
};

Result measure(int port, const TSonucBilgisi &customer, int settleMs, int seconds)
{
    TForm1 window;
    window.session().bagc.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    window.session().bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(port));
    window.session().sbilgi = customer;
    window.resize(1350, 700);
    window.show();
    bool finished = false;
    window.startupFinished = [&] { finished = true; }; // no advertisements window
    window.startStartupBatch();
    QEventLoop loop;
    while (!finished)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    // The animations run their first loop (decoding frames) before the idle stretch.
    idle(settleMs);

    PaintCounter counter;
    for (const char *name : Moving)
        if (QWidget *w = window.findChild<QWidget *>(QString::fromLatin1(name)))
            w->installEventFilter(&counter);
    QElapsedTimer wall;
    const double before = cpuSeconds();
    wall.start();
    idle(seconds * 1000);
    const double cpu = cpuSeconds() - before;
    Result r;
    r.coreShare = cpu / (wall.nsecsElapsed() / 1e9);
    r.paints = counter.paints;
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int seconds = argument(args, QStringLiteral("--seconds"), 10);
    const int settle = argument(args, QStringLiteral("--settle"), 5);
    const int items = argument(args, QStringLiteral("--items"), 2000);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::printMessages();

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dealer.sqlite"));
    dealer::createDatabase(db);
    dealer::seedDatabase(db, {items, 1});
    dealer::DealerServer server(db);
    server.bind(QStringLiteral("127.0.0.1"), 0);
    server.start();
    TSonucBilgisi customer;
    {
        datasnap::DataSnapConnection c;
        c.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
        c.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
        c.Open();
        customer = *TServerMethods1Client(&c).BuyukGetir(QStringLiteral("DEMO-MUSTERI"));
    }

    // Baseline first: the same dealer with its three banners taken away.
    QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    sql.setDatabaseName(db);
    sql.open();
    QHash<QString, QByteArray> banners;
    {
        QSqlQuery q(QStringLiteral("SELECT key, data FROM settings WHERE key LIKE 'banner_%'"), sql);
        while (q.next())
            banners.insert(q.value(0).toString(), q.value(1).toByteArray());
        QSqlQuery(QStringLiteral("UPDATE settings SET data = x'' WHERE key LIKE 'banner_%'"), sql);
    }
    const Result without = measure(server.port(), customer, settle * 1000, seconds);
    for (auto it = banners.cbegin(); it != banners.cend(); ++it) {
        QSqlQuery q(sql);
        q.prepare(QStringLiteral("UPDATE settings SET data = ? WHERE key = ?"));
        q.addBindValue(it.value());
        q.addBindValue(it.key());
        q.exec();
    }
    const Result with = measure(server.port(), customer, settle * 1000, seconds);

    std::printf("idle logged-in client, %d s after %d s settling (%s)\n", seconds, settle,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-28s %12s", "", "CPU % core");
    for (const char *name : Moving)
        std::printf(" %17s", name);
    std::printf("\n");
    for (const auto &[label, r] : {std::pair{"without banners (baseline)", &without}, {"with banners", &with}}) {
        std::printf("%-28s %12.2f", label, r->coreShare * 100);
        for (const char *name : Moving)
            std::printf(" %11.1f pnt/s", r->paints.value(QString::fromLatin1(name)) / double(seconds));
        std::printf("\n");
    }
    std::printf("\nwith / without = %.2f; with banners %.2f %% of one core (goal ≤ 5 %%)\n",
                with.coreShare / std::max(without.coreShare, 1e-9), with.coreShare * 100);
    server.stop();
    return 0;
}
