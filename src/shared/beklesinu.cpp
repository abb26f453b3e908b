#include "beklesinu.h"

#include "platform/ui/uihooks.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

QThreadPool &ServerCallPool()
{
    // Server calls mostly wait on the network, so the pool is sized for waiting, not for the
    // cores. It is never Qt's global pool: Qt's own painting queues work there, and a few
    // calls stuck on a dead server would freeze the window.
    // Never destroyed: destroying a pool waits for its threads, and a call still waiting on a
    // dead server must not hold up the end of the process.
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(32);
        return p;
    }();
    return *pool;
}

TAwait::TAwait(QObject *owner, std::function<void()> async)
    : FOwner(owner ? owner : QCoreApplication::instance()), FAsync(std::move(async))
{}

void TAwait::Await(std::function<void()> completion)
{
    // The watcher is a child of the owner: destroying the owner destroys the watcher and with
    // it the connection, so a completion never runs for a window that is gone.
    auto *watcher = new QFutureWatcher<void>(FOwner);
    auto failure = std::make_shared<std::exception_ptr>();
    QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher,
                     [watcher, failure, completion = std::move(completion)] {
                         watcher->deleteLater();
                         try {
                             if (completion)
                                 completion();
                         } catch (...) {
                             ReportException(std::current_exception());
                         }
                         if (*failure)
                             ReportException(*failure);
                     });
    watcher->setFuture(QtConcurrent::run(&ServerCallPool(), [async = FAsync, failure] {
        try {
            async();
        } catch (...) {
            *failure = std::current_exception();
        }
    }));
}

std::shared_ptr<IAwait> AsyncRun(QObject *owner, std::function<void()> async)
{
    return std::make_shared<TAwait>(owner, std::move(async));
}

void ReportException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        uihooks::reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        uihooks::reportError(QStringLiteral("Bilinmeyen hata"));
    }
}
