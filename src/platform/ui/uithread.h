#pragma once

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <utility>

namespace uithread {

namespace detail {
void handOver(QObject *target, std::function<void()> fn);
}

/// Runs `fn` on the thread of `target` and returns after it has run: directly when already
/// there, otherwise handed over and waited for. A worker that must change controls uses this;
/// it holds no lock while it waits, and the user-interface thread never waits for a worker.
/// Once the program is quitting (`setQuitting`), a hand-over that has not started yet is
/// dropped and the worker goes on: no event loop would ever run it.
template <typename Fn> void runBlocking(QObject *target, Fn &&fn)
{
    if (!target || QThread::currentThread() == target->thread()) {
        std::forward<Fn>(fn)();
        return;
    }
    detail::handOver(target, std::function<void()>(std::forward<Fn>(fn)));
}

/// The same on the user-interface thread (the application object's thread).
template <typename Fn> void runOnUiThread(Fn &&fn)
{
    runBlocking(QCoreApplication::instance(), std::forward<Fn>(fn));
}

/// Marks the program as quitting (its main event loop has ended) or, for tests, as running again.
void setQuitting(bool quitting);
bool quitting();

} // namespace uithread
