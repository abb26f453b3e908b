#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QThreadPool;

/// The client's own pool for workers that call the server (never Qt's global pool).
QThreadPool &ServerCallPool();

/// A worker started on the client's own thread pool whose completion runs afterwards on the
/// user-interface thread. `AsyncRun` wraps the worker; `Await` starts it with its completion:
///
///     AsyncRun(this, [=] { /* on a pooled thread */ })->Await([=] { /* on the UI thread */ });
class IAwait
{
public:
    virtual ~IAwait() = default;
    /// Starts the worker and returns at once. When the worker has ended, normally or by an
    /// error, `completion` runs on the owner's thread; then an error that left the worker is
    /// shown by the application's error report. Nothing runs if the owner is gone by then.
    virtual void Await(std::function<void()> completion) = 0;
};

class TAwait final : public IAwait
{
public:
    TAwait(QObject *owner, std::function<void()> async);
    void Await(std::function<void()> completion) override;

private:
    QObject *FOwner;
    std::function<void()> FAsync;
};

/// Wraps a worker; nothing runs until `Await`. `owner` (the starting window, living on the
/// user-interface thread) carries the completion: if it is destroyed first, the completion
/// does not run. A null owner means the application object.
std::shared_ptr<IAwait> AsyncRun(QObject *owner, std::function<void()> async);

/// Reports an error to the application's error report, with the text of the exception.
void ReportException(std::exception_ptr error);
