/*
 * Exercises the client's connection layer against local TCP servers and ports where nothing
 * listens. It covers connection defaults and cloning, the Turkish socket and name-lookup error
 * texts, the retry loop of BaglantiAc, AsyncRun/Await hand-offs between threads, background
 * fetches into a ClientDataSet, hand-overs to the user-interface thread while quitting, and
 * ForegroundCall. Before each test, init installs uihooks handlers that record plain messages,
 * boxes, error reports and sleeps in the class's lists instead of showing or waiting, so
 * assertions can count them and their order. Afterwards, cleanup first drains pending work and
 * events, then removes the handlers, so late callbacks still land in the lists.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/datasnap/httpchannel.h"
#include "platform/datasnap/restcall.h"
#include "platform/ui/uihooks.h"
#include "platform/ui/uithread.h"
#include "shared/beklesinu.h"
#include "shared/servercalls.h"
#include "shared/utils.h"
#include "support/loopback.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <netdb.h>
#include <thread>

using datasnap::DataSnapConnection;
using namespace Qt::StringLiterals;
using testsupport::connectionTo;

namespace {

// A port on which nothing listens: bound once to get a free number, then released.
quint16 closedPort()
{
    // Listening on port 0 lets the system pick a free port; the server is destroyed on return, so
    // the number is free again with nothing listening on it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

    QStringList plainMessages;
    // Every box the code asked for, with its text, kind and buttons, in the order asked.
    QList<uihooks::Message> boxes;
    // Texts handed to the error-report hook, which the code uses for exceptions it did not turn
    // into a failure box.
    QStringList errorReports;
    // Each delay asked for through the sleep hook; recording instead of sleeping keeps the
    // eleven-attempt retry tests fast.
    QList<int> sleeps;
    QStringList events; // order of completions and reports

private slots:
    // Runs before every test function, so counts in one test never include messages from an
    // earlier one.
    void init()
    {
        plainMessages.clear();
        boxes.clear();
        errorReports.clear();
        sleeps.clear();
        events.clear();
        uihooks::setPlainMessageHandler([this](const QString &t) { plainMessages << t; });
        uihooks::setMessageHandler([this](const uihooks::Message &m) {
            boxes << m;
            events << u"box"_s;
            // The handler's answer stands for the button the user pressed; no test here looks at
            // which one.
            return 1;
        });
        uihooks::setErrorReportHandler([this](const QString &t) {
            errorReports << t;
            events << u"report"_s;
        });
        uihooks::setSleepHandler([this](int ms) { sleeps << ms; });
    }
    void cleanup()
    {
        // Waits for work still running on Qt's global pool, then delivers queued completions, so
        // their reports reach this test's lists rather than the next test's.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // Empty handlers leave no lambda holding this once the test object is gone.
        uihooks::setPlainMessageHandler({});
        uihooks::setMessageHandler({});
        uihooks::setErrorReportHandler({});
        uihooks::setSleepHandler({});
    }

    void defaultParameters();
    void cloneCopiesParametersClosed();
    void openFailsWithTheSocketText();
    void socketErrorTexts_data();
    void socketErrorTexts();
    void baglantiAcGivesUpAfterElevenAttempts_data();
    void baglantiAcGivesUpAfterElevenAttempts();
    void baglantiAcReopensAnOpenConnection();
    void awaitRunsCompletionAfterWorkerOnUiThread();
    void awaitReportsWorkerErrorAfterCompletion();
    void awaitSkipsCompletionWhenOwnerIsGone();
    void backgroundFetchFillsTarget();
    void backgroundFetchFailureKeepsTheUiUsable();
    void backgroundFetchErrors_data();
    void backgroundFetchErrors();
    void backgroundFetchIgnoresSecondStartWhilePending();
    void windowClosedDuringTheFetch();
    void serverThatNeverAnswersNeverStallsTheWindow();
    void handOverWhileQuitting();
    void foregroundCall();
};

// A fresh connection, before any setParam, carries these defaults, has no login prompt and is not
// connected.
void TestConnection::defaultParameters()
{
    DataSnapConnection c;
    QCOMPARE(c.param(u"Port"_s), u"9090"_s);
    QCOMPARE(c.param(u"DatasnapContext"_s), u"datasnap/"_s);
    QCOMPARE(c.param(u"CommunicationProtocol"_s), u"tcp/ip"_s);
    QCOMPARE(c.param(u"Filters"_s), u"{}"_s);
    QCOMPARE(c.param(u"DSProxyPort"_s), u"8090"_s);
    QCOMPARE(c.connectionName(), u"DataSnapCONNECTION"_s);
    QCOMPARE(c.driverName(), u"DataSnap"_s);
    QVERIFY(!c.loginPrompt());
    QVERIFY(!c.Connected());
}

// The clone copies every parameter of an open connection but starts closed; opening it makes its
// own connection to the same server.
void TestConnection::cloneCopiesParametersClosed()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto c = connectionTo(server.serverPort());
    c->Open();
    const auto clone = c->Clone();
    QCOMPARE(clone->params(), c->params());
    QVERIFY(!clone->Connected());
    clone->Open();
    QVERIFY(clone->Connected());
}

// A failed Open throws a std::exception whose text starts with the host, then the port for a
// refused connection, then the Turkish reason.
void TestConnection::openFailsWithTheSocketText()
{
    const quint16 port = closedPort();
    auto c = connectionTo(port);
    // Returns the exception text, or a marker text when Open succeeds, so an unexpected success
    // shows up in the comparison.
    const auto openError = [&] {
        try {
            c->Open();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return u"açıldı"_s;
    };
    QCOMPARE(openError(), u"127.0.0.1:%1: Bağlantı reddedildi"_s.arg(port));
    QVERIFY(!c->Connected());

    // The .invalid top-level domain is reserved and never resolves, so the lookup step fails
    // before any connect.
    c->setParam(DataSnapConnection::HostName, u"no-such-host.invalid"_s);
    const QString lookup = openError();
    // Only the prefix is checked: both lookup texts in socketErrorTexts begin with these words,
    // and which one appears depends on the system's resolver.
    QVERIFY2(lookup.startsWith(u"no-such-host.invalid: Sunucu adı"_s), qPrintable(lookup));
}

// Every connection error the transport can meet reads in Turkish.
void TestConnection::socketErrorTexts_data()
{
    // When lookup is true, the code is a getaddrinfo EAI_ value and goes to lookupErrorText;
    // otherwise it is an errno value for socketErrorText. The two are separate code spaces, so
    // each has its own function.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("lookup");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused") << ECONNREFUSED << false << u"Bağlantı reddedildi"_s;
    QTest::newRow("time-out") << ETIMEDOUT << false << u"Bağlantı zaman aşımına uğradı"_s;
    QTest::newRow("reset") << ECONNRESET << false << u"Bağlantı karşı taraftan kesildi"_s;
    QTest::newRow("network unreachable") << ENETUNREACH << false << u"Ağa ulaşılamıyor"_s;
    QTest::newRow("host unreachable") << EHOSTUNREACH << false << u"Sunucuya ulaşılamıyor"_s;
    // An errno without its own text falls back to a generic text that carries the number.
    QTest::newRow("other") << EMFILE << false << u"Bağlantı hatası (kod %1)"_s.arg(EMFILE);
    QTest::newRow("no such host") << EAI_NONAME << true << u"Sunucu adı bulunamadı"_s;
    QTest::newRow("no name server") << EAI_AGAIN << true << u"Sunucu adı şu anda çözülemiyor"_s;
}

void TestConnection::socketErrorTexts()
{
    QFETCH(int, code);
    QFETCH(bool, lookup);
    QFETCH(QString, text);
    const std::string found = lookup ? datasnap::lookupErrorText(code) : datasnap::socketErrorText(code);
    QCOMPARE(QString::fromStdString(found), text);
}

void TestConnection::baglantiAcGivesUpAfterElevenAttempts_data()
{
    // The final box is shown only with ShowBox; with Silent, the eleven per-attempt messages are
    // all the user sees.
    QTest::addColumn<ConnectFailure>("onFailure");
    QTest::addColumn<int>("finalBoxes");
    QTest::newRow("the final box") << ConnectFailure::ShowBox << 1;
    QTest::newRow("silent") << ConnectFailure::Silent << 0;
}

void TestConnection::baglantiAcGivesUpAfterElevenAttempts()
{
    QFETCH(ConnectFailure, onFailure);
    QFETCH(int, finalBoxes);
    auto c = connectionTo(closedPort());
    // Against a port where nothing listens, every attempt fails: eleven plain messages and eleven
    // recorded 500 ms sleeps, 11 × 500 = 5.5 s of waiting that the hook skips.
    QVERIFY(!BaglantiAc(*c, onFailure));
    QCOMPARE(plainMessages.size(), 11);
    QVERIFY(plainMessages.first().endsWith(u": Bağlantı reddedildi"_s)); // the error's own text
    QCOMPARE(sleeps, QList<int>(11, 500));
    QCOMPARE(boxes.size(), finalBoxes);
    // Kind and buttons are checked only when a box is expected, since boxes[0] does not exist in
    // the silent row.
    if (finalBoxes) {
        QCOMPARE(boxes[0].text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
        QCOMPARE(boxes[0].kind, int(mtHata));
        QCOMPARE(boxes[0].buttons, int(mbTamamSet));
    }
    QVERIFY(!c->Connected());
}

// BaglantiAc on a connection that is already open closes it and connects again; succeeding on the
// first attempt posts no messages and asks for no sleeps.
void TestConnection::baglantiAcReopensAnOpenConnection()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto c = connectionTo(server.serverPort());
    c->Open();
    // The accept becomes visible only once the server's events are processed, hence the retrying
    // macro.
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *first = server.nextPendingConnection();

    QVERIFY(BaglantiAc(*c, ConnectFailure::ShowBox));
    QVERIFY(c->Connected());
    // The server side of the first socket reaching UnconnectedState shows that the client closed
    // it.
    QTRY_COMPARE(first->state(), QAbstractSocket::UnconnectedState); // the old connection was closed
    QTRY_VERIFY(server.hasPendingConnections());                     // and a new one opened
    QVERIFY(plainMessages.isEmpty());
    QVERIFY(sleeps.isEmpty());
}

// AsyncRun runs the first lambda on another thread; Await returns at once and later runs the
// completion on the calling thread, strictly after the worker ended.
void TestConnection::awaitRunsCompletionAfterWorkerOnUiThread()
{
    QThread *workerThread = nullptr;
    bool workerDone = false;
    bool completionSawWorkerDone = false;
    QThread *completionThread = nullptr;
    QObject owner;
    AsyncRun(&owner, [&] {
        workerThread = QThread::currentThread();
        // The pause widens the window in which a completion run too early would still see
        // workerDone false.
        QThread::msleep(20);
        workerDone = true;
    })->Await([&] {
        completionThread = QThread::currentThread();
        completionSawWorkerDone = workerDone;
    });
    QVERIFY(!completionThread); // Await returns at once
    QTRY_VERIFY(completionThread);
    QVERIFY(workerThread != QThread::currentThread());
    QCOMPARE(completionThread, QThread::currentThread());
    QVERIFY(completionSawWorkerDone);
}

// The worker's exception is caught; the completion still runs, and only then does the exception's
// text go to the error-report hook.
void TestConnection::awaitReportsWorkerErrorAfterCompletion()
{
    QObject owner;
    bool done = false;
    AsyncRun(&owner, [] { throw std::runtime_error("Sunucu hatası: ğüşİöç"); })->Await([&] {
        events << u"completion"_s;
        done = true;
    });
    QTRY_VERIFY(done);
    QTRY_COMPARE(events, (QStringList{u"completion"_s, u"report"_s}));
    // The non-ASCII text arrives unchanged, so what() is read as UTF-8 on the way to the report.
    QCOMPARE(errorReports, QStringList{u"Sunucu hatası: ğüşİöç"_s});
}

// Deleting the owner while the worker is blocked must stop the completion from ever running.
void TestConnection::awaitSkipsCompletionWhenOwnerIsGone()
{
    QSemaphore release;
    bool completed = false;
    auto *owner = new QObject;
    AsyncRun(owner, [&] { release.acquire(); })->Await([&] { completed = true; });
    delete owner;
    release.release();
    // The pool wait ensures the worker has ended; the short qWait then processes events, giving a
    // wrongly queued completion its chance to run.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
    QVERIFY(!completed);
}

// In a successful fetch, StartBackgroundFetch shows the indicator and disables the control at
// once, and runs call on another thread with an open connection and a separate data set. Back on
// the user-interface thread, it detaches, fills target, reattaches, sets the caption from the row
// count, applies AmountFormat to the float field and calls finish(false).
void TestConnection::backgroundFetchFillsTarget()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto bagc = connectionTo(server.serverPort());

    QWidget window;
    QLabel indicator(&window);
    QWidget grid(&window);
    dataset::ClientDataSet target;
    QSignalSpy resets(&target, &dataset::ClientDataSet::contentReset);
    QString caption;
    // failed starts true, so the assertion proves that finish passed false.
    bool finished = false, failed = true;
    QThread *callThread = nullptr;
    QStringList order;

    BackgroundFetch fetch;
    fetch.window = &window;
    fetch.indicator = &indicator;
    fetch.disabledControl = &grid;
    fetch.target = &target;
    fetch.detach = [&] { order << u"detach"_s; };
    fetch.reattach = [&] { order << u"reattach"_s; };
    fetch.call = [&](DataSnapConnection &c, dataset::ClientDataSet &into) {
        QVERIFY(c.Connected());
        // The worker fills its own data set, never target itself, so views on target never see a
        // half-filled table.
        QVERIFY(&into != &target);
        callThread = QThread::currentThread();
        into.CreateDataSet({{u"STOKADI"_s, dataset::FieldType::String}, {u"FIYAT"_s, dataset::FieldType::Float}});
        for (int i = 0; i < 3; ++i) {
            into.Append();
            into.Fields(0).SetValue(u"Fren balatası"_s);
            // Three rows holding 0, 1234.5 and 2469.
            into.Fields(1).SetValue(1234.5 * i);
        }
    };
    fetch.formatNumbers = true;
    fetch.caption = [&](int rows) { caption = QString::number(rows) + u"=Stok Listesi"_s; };
    fetch.finish = [&](bool f) {
        order << u"finish"_s;
        failed = f;
        finished = true;
    };

    QVERIFY(StartBackgroundFetch(*bagc, fetch));
    // Checked straight after the start, before any event has run: the indicator and the disabled
    // grid are set synchronously.
    QVERIFY(indicator.isVisibleTo(&window));
    QVERIFY(!grid.isEnabled());
    QTRY_VERIFY(finished);
    QVERIFY(!failed);
    QVERIFY(callThread != QThread::currentThread());
    QCOMPARE(order, (QStringList{u"detach"_s, u"reattach"_s, u"finish"_s}));
    QCOMPARE(caption, u"3=Stok Listesi"_s);
    QCOMPARE(target.RecordCount(), 3);
    QCOMPARE(target.Fields(1).DisplayFormat(), dataset::AmountFormat);
    // A single reset for three rows shows the load reaches target in one step, not row by row.
    QTRY_COMPARE(resets.size(), 1); // one reset for the whole load
    QVERIFY(!indicator.isVisibleTo(&window));
    QVERIFY(grid.isEnabled());
    QVERIFY(boxes.isEmpty());
    QVERIFY(!FetchPending(&target));
}

// Here the connection attempts themselves fail on the worker. The test expects eleven plain
// messages handed back to the user-interface thread, call never run, finish(true), one failure
// box, target's old row kept and the indicator and grid restored.
void TestConnection::backgroundFetchFailureKeepsTheUiUsable()
{
    auto bagc = connectionTo(closedPort());
    QWidget window;
    QLabel indicator(&window);
    QWidget grid(&window);
    dataset::ClientDataSet target;
    target.CreateDataSet({{u"A"_s, dataset::FieldType::Integer}});
    target.Append();
    bool finished = false, failed = false, called = false;

    BackgroundFetch fetch;
    fetch.window = &window;
    fetch.indicator = &indicator;
    fetch.disabledControl = &grid;
    fetch.target = &target;
    fetch.call = [&](DataSnapConnection &, dataset::ClientDataSet &) { called = true; };
    fetch.finish = [&](bool f) {
        failed = f;
        finished = true;
    };
    QVERIFY(StartBackgroundFetch(*bagc, fetch));
    QTRY_VERIFY(finished);
    QVERIFY(failed);
    QVERIFY(!called);
    QCOMPARE(plainMessages.size(), 11); // one per attempt, handed to the UI thread
    // The box may come after finish has run, so the count is awaited.
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    QCOMPARE(target.RecordCount(), 1); // the old rows stay
    QVERIFY(!indicator.isVisibleTo(&window));
    QVERIFY(grid.isEnabled());
}

// Caught turns the exception from call into a failed fetch: finish(true), then a box. Reported
// lets the fetch end as not failed, with finish(false) and then the exception's text sent to the
// error-report hook.
void TestConnection::backgroundFetchErrors_data()
{
    QTest::addColumn<FetchErrors>("errors");
    QTest::addColumn<QStringList>("expectedEvents");
    QTest::addColumn<bool>("expectedFailure");
    QTest::newRow("caught: failure box") << FetchErrors::Caught << QStringList{u"finish"_s, u"box"_s} << true;
    QTest::newRow("not caught: error report after the completion")
        << FetchErrors::Reported << QStringList{u"finish"_s, u"report"_s} << false;
}

void TestConnection::backgroundFetchErrors()
{
    QFETCH(FetchErrors, errors);
    QFETCH(QStringList, expectedEvents);
    QFETCH(bool, expectedFailure);

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto bagc = connectionTo(server.serverPort());
    QWidget window;
    dataset::ClientDataSet target;
    // Starts opposite to the expected value, so the comparison proves that finish set it.
    bool failed = !expectedFailure;

    BackgroundFetch fetch;
    fetch.window = &window;
    fetch.target = &target;
    fetch.errors = errors;
    target.CreateDataSet({{u"A"_s, dataset::FieldType::Integer}});
    target.Append();
    fetch.call = [&](DataSnapConnection &, dataset::ClientDataSet &into) {
        into.CreateDataSet({{u"B"_s, dataset::FieldType::Integer}}); // half a load, then the error
        throw std::runtime_error("bozuk cevap");
    };
    fetch.finish = [&](bool f) {
        failed = f;
        events << u"finish"_s;
    };
    QVERIFY(StartBackgroundFetch(*bagc, fetch));
    QTRY_COMPARE(events, expectedEvents);
    QCOMPARE(failed, expectedFailure);
    // target keeps its one column A and its one row; nothing of the worker's field B reaches it.
    QCOMPARE(target.FieldCount(), 1); // the old rows stay, nothing of the half load
    QCOMPARE(target.fieldDef(0).name, u"A"_s);
    QCOMPARE(target.RecordCount(), 1);
    if (errors == FetchErrors::Reported)
        QCOMPARE(errorReports, QStringList{u"bozuk cevap"_s});
}

// While a fetch for a target is pending, a second start for the same target returns false and
// starts nothing; once finish has run, the same fetch can start again.
void TestConnection::backgroundFetchIgnoresSecondStartWhilePending()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto bagc = connectionTo(server.serverPort());
    QWidget window;
    dataset::ClientDataSet target;
    QSemaphore release;
    int calls = 0, finishes = 0;

    BackgroundFetch fetch;
    fetch.window = &window;
    fetch.target = &target;
    fetch.call = [&](DataSnapConnection &, dataset::ClientDataSet &) {
        ++calls;
        // Blocking here keeps the first fetch pending while the second start is tried.
        release.acquire();
    };
    fetch.finish = [&](bool) { ++finishes; };
    QVERIFY(StartBackgroundFetch(*bagc, fetch));
    QVERIFY(FetchPending(&target));
    QVERIFY(!StartBackgroundFetch(*bagc, fetch));
    release.release();
    QTRY_COMPARE(finishes, 1);
    QCOMPARE(calls, 1);
    QVERIFY(!FetchPending(&target));
    // Released ahead of time, so the third call's acquire returns at once.
    release.release();
    QVERIFY(StartBackgroundFetch(*bagc, fetch)); // a later show fetches again
    QTRY_COMPARE(finishes, 2);
}

// A window closed while its fetch runs (the program quitting during a search): the worker ends
// on its own data set, and nothing reaches the window or its data set, which are gone.
void TestConnection::windowClosedDuringTheFetch()
{
    // The data set is a child of the window, so resetting the window deletes both while the worker
    // still holds its own data set.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto bagc = connectionTo(server.serverPort());
    auto window = std::make_unique<QWidget>();
    auto *target = new dataset::ClientDataSet(window.get());
    QSemaphore started, release;
    // Atomic because the worker writes it and the test thread reads it.
    std::atomic<bool> loadedAfterClose = false;
    bool finished = false;

    BackgroundFetch fetch;
    fetch.window = window.get();
    fetch.target = target;
    fetch.call = [&](DataSnapConnection &, dataset::ClientDataSet &into) {
        // This handshake makes the test close the window only once call is really running.
        started.release();
        release.acquire();
        into.CreateDataSet({{u"A"_s, dataset::FieldType::Integer}});
        for (int i = 0; i < 1000; ++i)
            into.Append();
        loadedAfterClose = true;
    };
    // Both caption and finish set the flag, so any completion that reached the closed window would
    // be caught.
    fetch.caption = [&](int) { finished = true; };
    fetch.finish = [&](bool) { finished = true; };
    QVERIFY(StartBackgroundFetch(*bagc, fetch));
    QVERIFY(started.tryAcquire(1, 5000));
    // Server calls wait on the client's own pool: Qt's global pool, which its painting uses,
    // stays free.
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    window.reset(); // the data set goes with it
    release.release();
    // Waits on the client's own server-call pool, where the worker runs.
    QVERIFY(ServerCallPool().waitForDone(5000));
    // Delivers any completion queued by the worker; none may run against the deleted window.
    QCoreApplication::processEvents();
    QVERIFY(loadedAfterClose);
    QVERIFY(!finished);
}

// A server that accepts and then never answers (a paused process, a dead link): every fetch
// waits until the read time-out. Meanwhile the window keeps painting, and Qt converts large
// images on its global pool and waits for the pieces; with the calls on that pool the user-
// interface thread would stand still until the time-out.
void TestConnection::serverThatNeverAnswersNeverStallsTheWindow()
{
    QTcpServer server; // the kernel accepts; nobody ever reads or answers
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto bagc = connectionTo(server.serverPort());
    // A read time-out of 1500 ms makes every call fail well inside the 20 s the test waits.
    bagc->setParam(DataSnapConnection::CommunicationTimeout, u"1500"_s);
    QWidget window;
    // One fetch more than the global pool has threads, and at least 3: had the calls used that
    // pool, they would fill it and the image conversion would wait behind them.
    const int fetchCount = std::max(3, QThreadPool::globalInstance()->maxThreadCount() + 1);
    std::vector<std::unique_ptr<dataset::ClientDataSet>> targets;
    int finished = 0;
    for (int i = 0; i < fetchCount; ++i) {
        targets.push_back(std::make_unique<dataset::ClientDataSet>());
        BackgroundFetch fetch;
        fetch.window = &window;
        fetch.target = targets.back().get();
        fetch.call = [](DataSnapConnection &c, dataset::ClientDataSet &) {
            // Blocks until the server answers, which it never does, or the read time-out ends the
            // call with an error.
            datasnap::RestCall(c, u"TServerMethods1"_s, u"SepetVer2"_s).execute();
        };
        fetch.finish = [&](bool) { ++finished; };
        QVERIFY(StartBackgroundFetch(*bagc, fetch));
    }

    QImage picture(1024, 1024, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QTimer tick;
    tick.setInterval(10);
    // Each tick records the gap since the previous one; with a 10 ms interval, a gap above 50 ms
    // means the user-interface thread stood still.
    connect(&tick, &QTimer::timeout, [&] {
        const QImage converted = picture.convertToFormat(QImage::Format_RGB888); // in pieces on the global pool
        Q_UNUSED(converted);
        const qint64 now = clock.elapsed();
        // The first gap is measured from the clock's start, since last begins at 0.
        longestGap = std::max(longestGap, now - last);
        last = clock.elapsed();
    });
    clock.start();
    tick.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished, fetchCount, 20000);
    tick.stop();
    QCOMPARE(boxes.size(), fetchCount); // each ran into the read time-out and said so
    QVERIFY2(longestGap <= 50, qPrintable(u"longest gap between ticks: %1 ms"_s.arg(longestGap)));
}

// A worker handing a call to the user-interface thread waits until it has run there; once the
// program is quitting (no event loop will run it) a hand-over not yet started is dropped and the
// worker goes on instead of waiting for ever; one already running is finished first.
void TestConnection::handOverWhileQuitting()
{
    // The guard clears the quitting flag even when an assertion leaves the function early, so
    // later tests hand over normally.
    const auto cleanup = qScopeGuard([] { uithread::setQuitting(false); });
    int ran = 0;
    // runOnUiThread blocks this plain std::thread until the test thread's event processing has run
    // the lambda.
    std::thread worker([&] { uithread::runOnUiThread([&] { ++ran; }); });
    QTRY_COMPARE(ran, 1); // the test's event loop runs it; the worker then ends
    worker.join();

    std::atomic<bool> workerDone = false;
    std::thread stuck([&] {
        uithread::runOnUiThread([&] { ++ran; });
        workerDone = true;
    });
    QThread::msleep(100); // the user-interface thread runs no events: the worker waits
    QVERIFY(!workerDone);
    uithread::setQuitting(true);
    // This join would never return if setting quitting left the pending hand-over waiting.
    stuck.join(); // returns: the hand-over was dropped
    // Processing events afterwards shows the dropped call does not run late either.
    QCoreApplication::processEvents();
    QCOMPARE(ran, 1);

    // Asked after quitting began: dropped at once, the worker is not blocked.
    std::thread late([&] { uithread::runOnUiThread([&] { ++ran; }); });
    late.join();
    QCoreApplication::processEvents();
    QCOMPARE(ran, 1);

    // BaglantiAc makes no attempts once quitting.
    auto down = connectionTo(closedPort());
    // Quitting is still set at this point; the scope guard clears it only when the function ends.
    QVERIFY(!BaglantiAc(*down, ConnectFailure::Silent));
    QVERIFY(plainMessages.isEmpty());
}

// ForegroundCall connects, runs the lambda and closes the connection afterwards. A thrown
// exception goes to the error-report hook and gives a result that tests false; a failed connection
// gives the usual eleven messages and one box without running the lambda.
void TestConnection::foregroundCall()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    auto bagc = connectionTo(server.serverPort());

    const std::optional<int> answer =
        ForegroundCall(*bagc, [](DataSnapConnection &c) { return c.Connected() ? 1 : 0; });
    QCOMPARE(answer, std::optional<int>(1));
    QVERIFY(!bagc->Connected()); // closed after the call

    const bool ok = ForegroundCall(*bagc, [](DataSnapConnection &) { throw std::runtime_error("Sepet bulunamadı"); });
    QVERIFY(!ok);
    QCOMPARE(errorReports, QStringList{u"Sepet bulunamadı"_s});
    QVERIFY(!bagc->Connected());

    auto down = connectionTo(closedPort());
    bool called = false;
    // Same eleven attempts and single box as the BaglantiAc retry test with ShowBox.
    QVERIFY(!ForegroundCall(*down, [&](DataSnapConnection &) { called = true; }));
    QVERIFY(!called);
    QCOMPARE(plainMessages.size(), 11);
    QCOMPARE(boxes.size(), 1);
}

// QTEST_MAIN creates a GUI application object, which the widget-based fetch tests need.
QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
