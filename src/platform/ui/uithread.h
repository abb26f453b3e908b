#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <utility>

namespace uithread {

/// Runs `fn` on the thread of `target` and returns after it has run: directly when already
/// there, otherwise handed over and waited for. A worker that must change controls uses this;
/// it holds no lock while it waits, and the user-interface thread never waits for a worker.
template <typename Fn> void runBlocking(QObject *target, Fn &&fn)
{
    if (!target || QThread::currentThread() == target->thread()) {
        std::forward<Fn>(fn)();
        return;
    }
    QMetaObject::invokeMethod(target, std::forward<Fn>(fn), Qt::BlockingQueuedConnection);
}

/// The same on the user-interface thread (the application object's thread).
template <typename Fn> void runOnUiThread(Fn &&fn)
{
    runBlocking(QCoreApplication::instance(), std::forward<Fn>(fn));
}

} // namespace uithread
