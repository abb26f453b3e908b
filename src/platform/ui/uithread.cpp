#include "uithread.h"

#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace uithread {
namespace {

std::atomic<bool> quittingNow{false};

// One hand-over: the worker waits until the user-interface thread has run it, or drops it while
// it has not started and the program is quitting. Once started it always runs to the end.
struct HandOver
{
    enum class Stage { Waiting, Running, Done, Dropped };
    std::mutex mutex;
    std::condition_variable changed;
    Stage stage = Stage::Waiting;

    void set(Stage next)
    {
        {
            const std::lock_guard lock(mutex);
            stage = next;
        }
        changed.notify_all();
    }
};

} // namespace

void setQuitting(bool q)
{
    quittingNow = q;
}

bool quitting()
{
    return quittingNow;
}

namespace detail {

void handOver(QObject *target, std::function<void()> fn)
{
    if (quittingNow)
        return;
    auto state = std::make_shared<HandOver>();
    QMetaObject::invokeMethod(
        target,
        [state, fn = std::move(fn)] {
            {
                const std::lock_guard lock(state->mutex);
                if (state->stage == HandOver::Stage::Dropped)
                    return;
                state->stage = HandOver::Stage::Running;
            }
            // Done even when `fn` throws: the worker must not wait for ever.
            struct Finish
            {
                HandOver &state;
                ~Finish() { state.set(HandOver::Stage::Done); }
            } finish{*state};
            fn();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(state->mutex);
    while (state->stage != HandOver::Stage::Done) {
        if (state->stage == HandOver::Stage::Waiting && quittingNow) {
            state->stage = HandOver::Stage::Dropped;
            return;
        }
        state->changed.wait_for(lock, std::chrono::milliseconds(50));
    }
}

} // namespace detail
} // namespace uithread
