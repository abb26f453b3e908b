// Load and crash check of the dealer server. Each client works for its own customer through the
// client's own connection and proxy: it adds, changes, marks and unmarks, and deletes cart lines
// and sends orders, and after every step compares the cart the server returns with the cart it
// expects; every order's lines must be the lines that were marked when it was sent. At the end
// the database itself is checked (integrity, foreign keys, orders without lines, cart lines of
// missing customers, every order sent read back).
//
// With --server-binary the server runs as its own process; --kill-after S kills it with SIGKILL
// S seconds into the load (which ends there), restarts it on the same file, and checks that every
// step the clients saw answered survived, and that the step the kill cut off was either applied
// whole or not at all. Bounded in time, never run by CI:
//
//   dealer_load [--seconds 60] [--clients 32] [--items 5000] [--pause MS] [--db FILE|postgresql://…]
//               [--server-binary PATH [--servers N] [--kill-after S]]
//
// On PostgreSQL several server processes may share the database (--servers; the kill then hits
// the first, the others go on). scripts/with-postgres makes a throwaway cluster for a run:
//
//   scripts/with-postgres sh -c 'build/bench/dealer_load --db "$TARVEL_TEST_DATABASE" …'

#include "dealer/server/db.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/dsconnection.h"
#include "server/proxim.h"
#include "stats.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace Qt::StringLiterals;
using datasnap::DataSnapConnection;
using datasnap::DataSnapError;
using Clock = std::chrono::steady_clock;

using bench::percentile;

namespace {

QString machineId(int client)
{
    return u"YUK-%1"_s.arg(client + 1, 2, 10, QLatin1Char('0'));
}

std::unique_ptr<DataSnapConnection> connectTo(int port)
{
    auto connection = std::make_unique<DataSnapConnection>();
    connection->setParam(DataSnapConnection::HostName, u"127.0.0.1"_s);
    connection->setParam(DataSnapConnection::Port, QString::number(port));
    connection->Open();
    return connection;
}

int columnOf(const dataset::Table &t, const char *name)
{
    const int c = t.findColumn(QString::fromLatin1(name));
    if (c < 0)
        throw DataSnapError(u"answer without column %1"_s.arg(QLatin1StringView(name)));
    return c;
}

// A cart line as the client knows it; the server keeps one line per item and customer.
struct Line
{
    int sirano = 0; // 0 until the server has said it
    double quantity = 0;
    bool marked = true;
};
using Cart = std::map<int, Line>; // by stock number

// An order line as sent: cart line number, stock number, quantity.
using OrderLine = std::tuple<int, int, double>;

struct SentOrder
{
    int idno = 0;
    std::vector<OrderLine> lines;
};

std::vector<OrderLine> markedLines(const Cart &cart)
{
    std::vector<OrderLine> lines;
    for (const auto &[stokno, line] : cart)
        if (line.marked)
            lines.emplace_back(line.sirano, stokno, line.quantity);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Differences between the cart the client expects and the server's; empty when they agree. A
// line whose number the client does not know yet matches any number.
QString cartDifference(const Cart &expected, const Cart &actual)
{
    QStringList problems;
    for (const auto &[stokno, want] : expected) {
        const auto it = actual.find(stokno);
        if (it == actual.end()) {
            problems << u"item %1 missing"_s.arg(stokno);
            continue;
        }
        const Line &have = it->second;
        if ((want.sirano && want.sirano != have.sirano) || want.quantity != have.quantity || want.marked != have.marked)
            problems << u"item %1: expected line %2 ×%3 mark %4, server line %5 ×%6 mark %7"_s.arg(stokno)
                            .arg(want.sirano)
                            .arg(want.quantity)
                            .arg(int(want.marked))
                            .arg(have.sirano)
                            .arg(have.quantity)
                            .arg(int(have.marked));
    }
    for (const auto &[stokno, line] : actual)
        if (!expected.count(stokno))
            problems << u"unexpected item %1 (line %2)"_s.arg(stokno).arg(line.sirano);
    return problems.join(u"; "_s);
}

enum class Step { Add, Change, Mark, Delete, Order };
QString stepName(Step step)
{
    static const char *const names[] = {"add", "change", "mark", "delete", "order"};
    return QString::fromLatin1(names[int(step)]);
}

// The step a client was in when its requests began to fail: what the cart was before, what it
// becomes when the step is applied, and how far the client got.
struct Pending
{
    Step step = Step::Add;
    Cart before, after;
    std::vector<OrderLine> orderLines; // the marked lines an order carries
    bool answered = false;             // the server answered the changing call
    bool orderKnown = false;           // an order: its number was learnt
};

struct Figures
{
    qint64 requests = 0;
    std::vector<double> latencyMs;
    int failures = 0;    // requests that failed while the server was up
    int cartChecks = 0;  // carts compared
    int orderChecks = 0; // orders whose lines were compared
    std::array<int, 5> steps{};
    int ordersRecorded = 0, ordersEmpty = 0;
    QStringList problems;

    void add(const Figures &o)
    {
        requests += o.requests;
        latencyMs.insert(latencyMs.end(), o.latencyMs.begin(), o.latencyMs.end());
        failures += o.failures;
        cartChecks += o.cartChecks;
        orderChecks += o.orderChecks;
        for (std::size_t i = 0; i < steps.size(); ++i)
            steps[i] += o.steps[i];
        ordersRecorded += o.ordersRecorded;
        ordersEmpty += o.ordersEmpty;
        problems << o.problems;
    }
};

// One client: its own connection, its own customer, its own idea of the cart and its orders.
class LoadClient
{
public:
    LoadClient(int index, int items, std::chrono::microseconds pause)
        : m_index(index), m_items(items), m_pause(pause), m_random(7919u * (index + 1))
    {}

    /// Works until the deadline; stops at the first failed request once `killed` is set.
    void run(int port, Clock::time_point deadline, const std::atomic<bool> &killed)
    {
        try {
            m_connection = connectTo(port);
            const std::optional<TSonucBilgisi> session = proxy().BuyukGetir(machineId(m_index));
            if (!session || !session->Varmi())
                throw DataSnapError(u"no login for "_s + machineId(m_index));
            m_session = *session;
            m_carino = m_session.CARINO();
            counted([&] { return proxy().SepetHepsiniSil(m_session); });
            m_cart.clear();
            verifyCart(m_cart);
            m_knownOrders = orderNumbers();
        } catch (const DataSnapError &e) {
            failed(u"start: "_s + e.text(), killed);
            return;
        }
        while (Clock::now() < deadline) {
            try {
                step();
            } catch (const DataSnapError &e) {
                if (killed)
                    return; // m_pending holds the step the kill cut off
                failed(e.text(), killed);
                if (!resynchronise())
                    return;
            }
        }
        m_pending.reset();
    }

    /// After a restart: the server must hold what the client saw answered, and the step the kill
    /// cut off must be there whole or not at all. Returns whether the cut step was applied.
    std::optional<bool> reconcile(int port)
    {
        try {
            m_connection = connectTo(port);
            proxy().BuyukGetir(machineId(m_index)); // every call needs the login's session
            const Cart actual = serverCart();
            std::vector<int> fresh;
            for (const int idno : orderNumbers())
                if (!m_knownOrders.count(idno))
                    fresh.push_back(idno);
            if (!m_pending) {
                expect(fresh.empty(), u"orders nobody sent: %1"_s.arg(fresh.size()));
                const QString diff = cartDifference(m_cart, actual);
                expect(diff.isEmpty(), u"cart after restart: "_s + diff);
                return std::nullopt;
            }
            const Pending &p = *m_pending;
            // An order adds one order when it is applied, unless its number was already learnt.
            const int freshIfApplied = p.step == Step::Order && !p.orderLines.empty() && !p.orderKnown ? 1 : 0;
            const bool applied = cartDifference(p.after, actual).isEmpty() && int(fresh.size()) == freshIfApplied;
            const bool notApplied = cartDifference(p.before, actual).isEmpty() && fresh.empty();
            if (!applied && !notApplied) {
                problem(u"step %1 cut by the kill is neither applied nor absent: cart vs applied: %2; vs before: %3;"
                        " new orders %4"_s
                            .arg(stepName(p.step), cartDifference(p.after, actual), cartDifference(p.before, actual))
                            .arg(fresh.size()));
                return std::nullopt;
            }
            expect(applied || !p.answered, u"step %1 answered before the kill is lost"_s.arg(stepName(p.step)));
            if (applied && freshIfApplied)
                checkOrder(fresh.front(), p.orderLines);
            return applied;
        } catch (const DataSnapError &e) {
            problem(u"reconcile: "_s + e.text());
            return std::nullopt;
        }
    }

    /// Closes the connection: an idle keep-alive connection holds a server thread for seconds.
    void disconnect() { m_connection.reset(); }

    const Figures &figures() const { return m_figures; }
    const std::vector<SentOrder> &orders() const { return m_orders; }
    bool cutByKill() const { return m_pending.has_value(); }

private:
    TServerMethods1Client proxy() { return TServerMethods1Client(m_connection.get()); }

    template <typename F> std::invoke_result_t<F> counted(F &&call)
    {
        // A user thinks between calls: with a pause the server is measured below saturation,
        // where a call's time is its own work and not the queue of 32 others.
        if (m_pause.count() > 0)
            std::this_thread::sleep_for(m_pause);
        const auto start = Clock::now();
        ++m_figures.requests;
        auto result = call();
        m_figures.latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return result;
    }

    void problem(const QString &text)
    {
        m_figures.problems << u"client %1 (customer %2): %3"_s.arg(m_index + 1).arg(m_carino).arg(text);
    }
    void expect(bool ok, const QString &text)
    {
        if (!ok)
            problem(text);
    }
    void failed(const QString &text, const std::atomic<bool> &killed)
    {
        if (killed)
            return;
        ++m_figures.failures;
        problem(u"failed request: "_s + text);
    }

    Cart serverCart()
    {
        const dataset::Table t = counted([&] { return proxy().SepetVer2(m_carino); });
        const int sirano = columnOf(t, "SIRANO"), stokno = columnOf(t, "STOKNO"), quantity = columnOf(t, "MIKTAR"),
                  mark = columnOf(t, "SEC");
        Cart cart;
        for (int r = 0; r < t.rowCount(); ++r) {
            const Line line{t.value(r, sirano).toInt(), t.value(r, quantity).toDouble(), t.value(r, mark).toInt() == 1};
            if (!cart.emplace(t.value(r, stokno).toInt(), line).second)
                problem(u"two lines for item %1"_s.arg(t.value(r, stokno).toInt()));
        }
        return cart;
    }

    // Compares the server's cart with `expected`, learns the numbers of new lines, and goes on
    // from the server's cart.
    void verifyCart(const Cart &expected)
    {
        const Cart actual = serverCart();
        ++m_figures.cartChecks;
        const QString diff = cartDifference(expected, actual);
        expect(diff.isEmpty(), u"cart: "_s + diff);
        m_cart = actual;
    }

    std::set<int> orderNumbers()
    {
        const dataset::Table t = counted([&] { return proxy().OncekiSiparisler(m_carino); });
        const int idno = columnOf(t, "IDNO");
        std::set<int> numbers;
        for (int r = 0; r < t.rowCount(); ++r)
            numbers.insert(t.value(r, idno).toInt());
        return numbers;
    }

    void checkOrder(int idno, const std::vector<OrderLine> &expected)
    {
        const dataset::Table t = counted([&] { return proxy().SiparisAyrintisi2(m_carino, idno); });
        const int sirano = columnOf(t, "SIRANO"), stokno = columnOf(t, "STOKNO"), quantity = columnOf(t, "MIKTAR");
        std::vector<OrderLine> lines;
        for (int r = 0; r < t.rowCount(); ++r)
            lines.emplace_back(t.value(r, sirano).toInt(), t.value(r, stokno).toInt(), t.value(r, quantity).toDouble());
        std::sort(lines.begin(), lines.end());
        ++m_figures.orderChecks;
        expect(lines == expected, u"order %1 has %2 lines, %3 were marked (or they differ)"_s.arg(idno)
                                      .arg(lines.size())
                                      .arg(expected.size()));
        m_knownOrders.insert(idno);
        m_orders.push_back({idno, expected});
    }

    int anyItem() { return 1 + int(m_random() % quint32(m_items)); }
    int anyLine()
    {
        auto it = m_cart.begin();
        std::advance(it, m_random() % m_cart.size());
        return it->first;
    }

    Step chooseStep()
    {
        if (m_cart.empty())
            return Step::Add;
        const quint32 roll = m_random() % 100;
        if (roll < 35 && m_cart.size() < 12)
            return Step::Add;
        if (roll < 55)
            return Step::Change;
        if (roll < 75)
            return Step::Mark;
        if (roll < 85)
            return Step::Delete;
        return Step::Order;
    }

    void step()
    {
        Pending p;
        p.step = chooseStep();
        p.before = p.after = m_cart;
        ++m_figures.steps[int(p.step)];
        m_pending = p;
        const int verenid = m_session.Sirano();
        switch (p.step) {
        case Step::Add: {
            // Now and then an item already in the cart: the server adds the quantities up.
            const int stokno = !m_cart.empty() && m_random() % 4 == 0 ? anyLine() : anyItem();
            const double quantity = 1 + m_random() % 12;
            Line &line = m_pending->after[stokno];
            line.quantity += quantity;
            m_pending->answered = counted([&] {
                                      return proxy().SepetEkle2(m_session, m_carino, stokno, u"YUK"_s, u"YUK"_s,
                                                                quantity, 20, 1, 0, verenid, 0, 0, 0, 0);
                                  }) == 1;
            break;
        }
        case Step::Change: {
            const int stokno = anyLine();
            Line &line = m_pending->after[stokno];
            line.quantity = 1 + m_random() % 40;
            m_pending->answered =
                counted([&] {
                    return proxy().SepetGuncelle2(m_session, m_carino, 0, u"YUK"_s, u"YUK"_s, line.quantity, 20, 1, 0,
                                                  verenid, line.sirano, 0, 0, 0);
                }) == 1;
            break;
        }
        case Step::Mark: {
            Line &line = m_pending->after[anyLine()];
            line.marked = !line.marked;
            counted([&] {
                proxy().SepetSecimGuncelle(line.sirano, line.marked ? 1 : 0);
                return 0;
            });
            m_pending->answered = true;
            break;
        }
        case Step::Delete: {
            const int stokno = anyLine();
            const int sirano = m_cart.at(stokno).sirano;
            m_pending->after.erase(stokno);
            m_pending->answered = counted([&] { return proxy().SepetSatirSil(m_session, sirano, u"YUK-SIL"_s); }) == 1;
            break;
        }
        case Step::Order: {
            m_pending->orderLines = markedLines(m_cart);
            std::erase_if(m_pending->after, [](const auto &entry) { return entry.second.marked; });
            const bool recorded = counted(
                [&] { return proxy().SiparisKaydet(m_session, m_carino, 2, 1, u"Yük denemesi"_s, verenid, 1); });
            m_pending->answered = true;
            expect(recorded == !m_pending->orderLines.empty(),
                   u"order with %1 marked lines answered %2"_s.arg(m_pending->orderLines.size()).arg(recorded));
            if (recorded) {
                ++m_figures.ordersRecorded;
                std::vector<int> fresh;
                for (const int idno : orderNumbers())
                    if (!m_knownOrders.count(idno))
                        fresh.push_back(idno);
                expect(fresh.size() == 1, u"%1 new orders after one was sent"_s.arg(fresh.size()));
                if (!fresh.empty())
                    checkOrder(fresh.front(), m_pending->orderLines);
                m_pending->orderKnown = true;
            } else {
                ++m_figures.ordersEmpty;
            }
            break;
        }
        }
        expect(m_pending->answered, u"%1 answered other than 1"_s.arg(stepName(p.step)));
        verifyCart(m_pending->after);
        m_pending.reset();
    }

    // After a failed request nobody knows whether the step was applied: go on from the
    // server's cart.
    bool resynchronise()
    {
        m_pending.reset();
        try {
            m_connection->Open();
            m_cart = serverCart();
            m_knownOrders = orderNumbers();
            return true;
        } catch (const DataSnapError &e) {
            problem(u"cannot go on: "_s + e.text());
            return false;
        }
    }

    int m_index;
    int m_items;
    std::chrono::microseconds m_pause;
    std::mt19937 m_random;
    std::unique_ptr<DataSnapConnection> m_connection;
    TSonucBilgisi m_session;
    int m_carino = 0;
    Cart m_cart;
    std::set<int> m_knownOrders;
    std::vector<SentOrder> m_orders;
    std::optional<Pending> m_pending;
    Figures m_figures;
};

// The server under load: in this process, or tarvel-dealer-server as a process of its own.
class ServerUnderLoad
{
public:
    ServerUnderLoad(QString file, QString binary) : m_file(std::move(file)), m_binary(std::move(binary)) {}
    ~ServerUnderLoad() { stop(); }

    /// Starts the server; returns its port, or 0 with the reason on stderr.
    int start()
    {
        if (m_binary.isEmpty()) {
            m_inProcess = std::make_unique<dealer::DealerServer>(m_file);
            if (!m_inProcess->bind(u"127.0.0.1"_s, 0))
                return 0;
            m_inProcess->start();
            return m_inProcess->port();
        }
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(m_binary, {u"serve"_s, u"--db"_s, m_file, u"--port"_s, u"0"_s});
        // It says "Dinleniyor: http://127.0.0.1:PORT/" once it listens.
        static const QRegularExpression listening(u"Dinleniyor: http://[^:]+:(\\d+)/"_s);
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && m_process->waitForReadyRead(1000)) {
            said += m_process->readAllStandardOutput();
            if (const auto match = listening.match(QString::fromUtf8(said)); match.hasMatch())
                return match.captured(1).toInt();
        }
        std::fprintf(stderr, "the server did not start: %s %s\n", qPrintable(m_process->errorString()),
                     said.constData());
        return 0;
    }

    /// Ends the server process at once, as a crash would.
    void kill()
    {
        ::kill(static_cast<pid_t>(m_process->processId()), SIGKILL);
        m_process->waitForFinished(10000);
        m_process.reset();
    }

    void stop()
    {
        if (m_inProcess)
            m_inProcess->stop();
        m_inProcess.reset();
        if (m_process) {
            m_process->terminate();
            if (!m_process->waitForFinished(10000))
                m_process->kill();
            m_process->waitForFinished(10000);
            m_process.reset();
        }
    }

private:
    QString m_file, m_binary;
    std::unique_ptr<dealer::DealerServer> m_inProcess;
    std::unique_ptr<QProcess> m_process;
};

// Creates and seeds the database and registers one machine per client. Runs on a thread of its
// own, so that the thread's database connection is closed before any server opens the file.
bool prepareDatabase(const QString &file, int items, int clients)
{
    bool ok = false;
    std::thread([&] {
        try {
            dealer::createDatabase(file);
            dealer::seedDatabase(file, dealer::SeedOptions{items, 7});
            for (int c = 0; c < clients; ++c) {
                dealer::MachineRegistration m;
                m.machineId = machineId(c);
                m.userName = m.machineId;
                m.password = u"1234"_s;
                m.customer = c + 1;
                dealer::registerMachine(file, m);
            }
            ok = true;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "cannot prepare the database: %s\n", e.what());
        }
    }).join();
    return ok;
}

// Checks of the database file itself, through a connection of this program.
class DatabaseCheck
{
public:
    explicit DatabaseCheck(const QString &file)
        : m_name(u"dealer-load-check"_s), m_db(dealer::Db::open(file, m_name)),
          m_postgres(dealer::Db::engineOf(file) == dealer::Engine::Postgres)
    {}
    ~DatabaseCheck()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    DatabaseCheck(const DatabaseCheck &) = delete;
    DatabaseCheck &operator=(const DatabaseCheck &) = delete;

    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(m_db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

    std::vector<OrderLine> orderLines(int idno)
    {
        QSqlQuery q(m_db);
        q.prepare(u"SELECT sepetsirano, stokno, miktar FROM order_lines WHERE idno = ?"_s);
        q.addBindValue(idno);
        std::vector<OrderLine> lines;
        if (q.exec())
            while (q.next())
                lines.emplace_back(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble());
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    /// SQLite's own check of the file; PostgreSQL keeps its pages itself.
    QString integrity() { return m_postgres ? u"(PostgreSQL)"_s : scalar(u"PRAGMA integrity_check"_s).toString(); }

    /// Rows whose reference points nowhere (SQLite enforces foreign keys per connection only).
    int foreignKeyViolations()
    {
        if (!m_postgres)
            return scalar(u"SELECT count(*) FROM pragma_foreign_key_check"_s).toInt();
        return scalar(u"SELECT (SELECT count(*) FROM order_lines l LEFT JOIN orders o ON o.idno = l.idno"
                      " WHERE o.idno IS NULL) + (SELECT count(*) FROM cart c LEFT JOIN stock s"
                      " ON s.stokno = c.stokno WHERE s.stokno IS NULL)"_s)
            .toInt();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
    bool m_postgres;
};

} // namespace

int main(int argc, char *argv[])
{
    // Seeding draws the banners with QPainter: a GUI application, no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Load and crash check of the dealer server"_s);
    parser.addHelpOption();
    const QCommandLineOption secondsOption(u"seconds"_s, u"length of the load"_s, u"s"_s, u"60"_s);
    const QCommandLineOption clientsOption(u"clients"_s, u"concurrent clients"_s, u"n"_s, u"32"_s);
    const QCommandLineOption itemsOption(u"items"_s, u"stock items to seed"_s, u"n"_s, u"5000"_s);
    const QCommandLineOption dbOption(
        u"db"_s, u"database to create: a file or postgresql://… (default: a temporary file)"_s, u"database"_s);
    const QCommandLineOption serversOption(u"servers"_s, u"server processes on the one database (PostgreSQL)"_s, u"n"_s,
                                           u"1"_s);
    const QCommandLineOption binaryOption(u"server-binary"_s, u"run this tarvel-dealer-server as a process"_s,
                                          u"path"_s);
    const QCommandLineOption killOption(u"kill-after"_s, u"SIGKILL the server after s seconds, restart, check"_s,
                                        u"s"_s);
    const QCommandLineOption pauseOption(u"pause"_s, u"each client's pause before a call (think time)"_s, u"ms"_s,
                                         u"0"_s);
    parser.addOptions(
        {secondsOption, clientsOption, itemsOption, dbOption, binaryOption, killOption, pauseOption, serversOption});
    parser.process(app);

    const auto number = [&](const QCommandLineOption &o) {
        bool ok = false;
        const double v = parser.value(o).toDouble(&ok);
        return ok ? v : -1.0;
    };
    const double seconds = number(secondsOption);
    const int clients = int(number(clientsOption));
    const int items = int(number(itemsOption));
    const double killAfter = parser.isSet(killOption) ? number(killOption) : 0;
    const double pauseMs = number(pauseOption);
    const int serverCount = int(number(serversOption));
    const QString binary = parser.value(binaryOption);
    const int customers = std::clamp(items / 40, 20, 400); // as many as the seed makes
    QString error;
    if (seconds <= 0 || seconds > 3600)
        error = u"--seconds must be more than 0 and at most 3600"_s;
    else if (clients < 1 || clients > 60)
        error = u"--clients must be between 1 and 60"_s;
    else if (serverCount < 1 || serverCount > 8)
        error = u"--servers must be between 1 and 8"_s;
    else if (serverCount > 1 && (parser.value(binaryOption).isEmpty() ||
                                 dealer::Db::engineOf(parser.value(dbOption)) != dealer::Engine::Postgres))
        error = u"--servers above 1 needs --server-binary and a postgresql:// --db"_s;
    else if (pauseMs < 0 || pauseMs > 10000)
        error = u"--pause must be between 0 and 10000 ms"_s;
    else if (items < 1000)
        error = u"--items must be at least 1000"_s;
    else if (clients > customers)
        error = u"%1 items give %2 customers, fewer than --clients"_s.arg(items).arg(customers);
    else if (parser.isSet(killOption) && (binary.isEmpty() || killAfter <= 0 || killAfter >= seconds))
        error = u"--kill-after needs --server-binary and a time within --seconds"_s;
    else if (!binary.isEmpty() && !QFileInfo(binary).isExecutable())
        error = u"not a program: "_s + binary;
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    }

    QTemporaryDir dir;
    const QString file = parser.isSet(dbOption) ? parser.value(dbOption) : dir.filePath(u"dealer.sqlite"_s);
    if (!prepareDatabase(file, items, clients))
        return 1;
    // Client c works through server c % servers; the kill hits server 0, the others go on.
    std::vector<std::unique_ptr<ServerUnderLoad>> servers;
    std::vector<int> ports;
    for (int s = 0; s < serverCount; ++s) {
        servers.push_back(std::make_unique<ServerUnderLoad>(file, binary));
        ports.push_back(servers.back()->start());
        if (!ports.back())
            return 1;
    }
    ServerUnderLoad &server = *servers.front();
    std::printf("load: %d clients (pause %.1f ms) for %.0f s%s against %s, %d items, %s\n", clients, pauseMs,
                killAfter > 0 ? killAfter : seconds, killAfter > 0 ? " until the kill" : "",
                binary.isEmpty()   ? "an in-process server"
                : serverCount == 1 ? "a server process"
                                   : qPrintable(u"%1 server processes"_s.arg(serverCount)),
                items, qPrintable(dealer::Db::withoutPassword(file)));
    std::fflush(stdout);

    std::vector<std::unique_ptr<LoadClient>> load;
    for (int c = 0; c < clients; ++c)
        load.push_back(std::make_unique<LoadClient>(c, items, std::chrono::microseconds(qint64(pauseMs * 1000))));
    std::atomic<bool> killed{false};
    const Clock::time_point begin = Clock::now();
    const Clock::time_point deadline = begin + std::chrono::milliseconds(qint64(seconds * 1000));
    std::vector<std::thread> threads;
    for (auto &client : load)
        threads.emplace_back(
            [&, c = client.get(), i = threads.size()] { c->run(ports[i % ports.size()], deadline, killed); });

    qint64 ordersBeforeKill = -1;
    if (killAfter > 0) {
        std::this_thread::sleep_until(begin + std::chrono::milliseconds(qint64(killAfter * 1000)));
        // Counted with a connection of our own that is closed again before the kill, so that the
        // restarted server is the first to open the file after the crash.
        ordersBeforeKill = DatabaseCheck(file).scalar(u"SELECT count(*) FROM orders"_s).toLongLong();
        killed = true;
        server.kill();
    }
    for (std::thread &t : threads)
        t.join();
    for (auto &client : load)
        client->disconnect();
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - begin).count();

    Figures all;
    for (const auto &client : load)
        all.add(client->figures());
    // The mean is printed beside the percentiles: with clients that never pause, the mean is fixed
    // by the throughput (clients / requests per second), and p50 and p99 only show how fairly
    // the waiting is shared.
    std::printf("  %lld requests in %.1f s%s: %.1f requests/s; latency mean %.2f ms, p50 %.2f ms, p99 %.2f ms,"
                " max %.2f ms\n",
                all.requests, loadSeconds, killAfter > 0 && serverCount == 1 ? " (until the kill)" : "",
                double(all.requests) / loadSeconds, bench::mean(all.latencyMs), percentile(all.latencyMs, 0.5),
                percentile(all.latencyMs, 0.99), percentile(all.latencyMs, 1.0));
    std::printf("  steps: %d add, %d change, %d mark/unmark, %d delete, %d order (%d recorded, %d with nothing"
                " marked)\n",
                all.steps[0], all.steps[1], all.steps[2], all.steps[3], all.steps[4], all.ordersRecorded,
                all.ordersEmpty);
    std::printf("  carts compared with the server %d times, orders' lines compared %d times\n", all.cartChecks,
                all.orderChecks);
    std::printf("  failed requests while the server was up: %d\n", all.failures);

    if (killAfter > 0) {
        ports.front() = server.start();
        if (!ports.front())
            return 1;
        int cut = 0, applied = 0;
        for (std::size_t i = 0; i < load.size(); ++i) {
            const auto &client = load[i];
            cut += client->cutByKill();
            if (client->reconcile(ports[i % ports.size()]).value_or(false))
                ++applied;
            client->disconnect();
        }
        std::printf("kill: SIGKILL after %.1f s with %lld orders in the database; restarted on the same database;"
                    " %d clients had a step cut off, %d of them applied whole, the rest not at all\n",
                    killAfter, ordersBeforeKill, cut, applied);
    }
    // Every client's problems, those found on reconciling after the restart included.
    QStringList problems;
    for (const auto &client : load)
        problems << client->figures().problems;

    // The database itself.
    {
        DatabaseCheck db(file);
        const QString integrity = db.integrity();
        const int foreignKeys = db.foreignKeyViolations();
        const int emptyOrders = db.scalar(u"SELECT count(*) FROM orders o WHERE NOT EXISTS (SELECT 1 FROM order_lines l"
                                          " WHERE l.idno = o.idno)"_s)
                                    .toInt();
        const int strayLines =
            db.scalar(u"SELECT count(*) FROM cart WHERE carino NOT IN (SELECT carino FROM customers)"_s).toInt();
        const qint64 ordersNow = db.scalar(u"SELECT count(*) FROM orders"_s).toLongLong();
        int sent = 0, equal = 0;
        for (const auto &client : load) {
            for (const SentOrder &o : client->orders()) {
                ++sent;
                equal += db.orderLines(o.idno) == o.lines;
            }
        }
        std::printf("database: integrity_check %s; foreign key violations %d; orders without lines %d; cart lines"
                    " of missing customers %d; orders now %lld; orders sent read back %d of %d equal\n",
                    qPrintable(integrity), foreignKeys, emptyOrders, strayLines, ordersNow, equal, sent);
        if (integrity != u"ok" && integrity != u"(PostgreSQL)")
            problems << u"integrity_check: "_s + integrity;
        if (foreignKeys)
            problems << u"%1 foreign key violations"_s.arg(foreignKeys);
        if (emptyOrders)
            problems << u"%1 orders without lines"_s.arg(emptyOrders);
        if (strayLines)
            problems << u"%1 cart lines of missing customers"_s.arg(strayLines);
        if (equal != sent)
            problems << u"%1 orders sent differ in the database"_s.arg(sent - equal);
        if (ordersBeforeKill > ordersNow)
            problems << u"orders before the kill %1, after the restart %2"_s.arg(ordersBeforeKill).arg(ordersNow);
    }
    for (auto &s : servers)
        s->stop();

    for (const QString &p : problems.mid(0, 20))
        std::printf("  problem: %s\n", qPrintable(p));
    if (problems.size() > 20)
        std::printf("  … and %lld more problems\n", qlonglong(problems.size() - 20));
    std::printf("result: %s\n", problems.isEmpty() ? "all checks passed" : "FAILED");
    return problems.isEmpty() ? 0 : 1;
}
