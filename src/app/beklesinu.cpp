/*
 * Runs a job on Qt's global thread pool and its completion on the owner's thread. AsyncRun makes a
 * TAwait holding the owner (the application object when none is given) and the job, and Await
 * starts the job and links the completion to its finish. Exceptions from the job are kept and
 * reported after the completion; exceptions from the completion are reported at once.
 */
#include "beklesinu.h"

#include "platform/ui/uihooks.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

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
    // The job is copied into the task because callers such as AsyncRun(...)->Await(...) drop the
    // TAwait when the statement ends, before the task runs.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [async = FAsync, failure] {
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

// Standard exceptions are reported with their what() text; anything else gets a fixed message.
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
