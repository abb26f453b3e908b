#pragma once

// The three ways the client calls the dealer's server. Every page and window uses one of them;
// none opens connections or starts threads by hand.
//
// - Background fetch (StartBackgroundFetch): a page's data. On a worker of the client's own
//   pool, on a clone of the connection; the rows reach the page's data set in the completion,
//   on the user-interface thread. One fetch per data set at a time: a show while a fetch into
//   the same data set is pending is ignored, the pending fetch delivers fresh data.
// - Foreground call (ForegroundCall): an action the user waits for, on the user-interface
//   thread, on the template connection opened for the call and closed after it.
// - Background action (StartBackgroundAction): several calls in a row (marking every cart
//   line, the start-up batch) on one worker and one opened clone, with the page's busy
//   indicator; the window stays responsive and the completion sees what was done.

#include "platform/datasnap/dsconnection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>

namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}

/// The one failure text of background fetches and of the reconnect routine.
inline const QString BaglantiKurulamiyor = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

/// What the reconnect routine does after its last failed attempt.
enum class ConnectFailure {
    Silent,  ///< nothing more: the caller reports
    ShowBox, ///< the error box "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"
};

/// Closes the connection and opens it again: at most 11 attempts, each failure's own text in
/// a plain message window and a 500 ms wait after it; then `onFailure`. True when the
/// connection is open.
bool BaglantiAc(datasnap::DataSnapConnection &connection, ConnectFailure onFailure);

/// What becomes of an error raised by a background fetch's call.
enum class FetchErrors {
    Caught,   ///< the fetch counts as failed
    Reported, ///< the completion runs as after success, then the error report shows the error
};

/// Whether a failed background fetch shows "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!".
enum class FailureMessage { Show, None };

/// What one page's background fetch consists of; the rest is the same for every page.
struct BackgroundFetch
{
    QWidget *window = nullptr;                ///< the starting window; the completion needs it alive
    QWidget *indicator = nullptr;             ///< busy indicator, shown while the fetch runs
    QWidget *disabledControl = nullptr;       ///< the page's grid (or the search box), disabled meanwhile
    dataset::ClientDataSet *target = nullptr; ///< the data set the fetch fills (may be null)
    std::function<void()> detach;             ///< on the UI thread before the start: detach and freeze the view
    std::function<void()> reattach;           ///< in the completion: re-attach the view and resume it
    /// The worker's call on the opened clone. It loads the answer into `into`, a data set of the
    /// worker's own; the completion hands that table to `target` in one piece. The worker never
    /// touches `target`, which may go with its window while the call runs.
    std::function<void(datasnap::DataSnapConnection &, dataset::ClientDataSet &into)> call;
    bool formatNumbers = false;                ///< give the target's float fields the amount format
    std::function<void(int rowCount)> caption; ///< sets the page caption, on the UI thread
    FetchErrors errors = FetchErrors::Caught;
    ConnectFailure connectFailure = ConnectFailure::Silent; ///< the reconnect routine's final box on the clone
    FailureMessage failureMessage = FailureMessage::Show;
    /// The page's own finishing work in the completion; receives the failure flag.
    std::function<void(bool failed)> finish;
};

/// Sets `fetch.detach` and `fetch.reattach` for a page whose grid shows the target: the grid is
/// frozen and let go of its data set before the start, and re-attached and resumed in the
/// completion, so it lays itself out once.
void detachGridDuringFetch(BackgroundFetch &fetch, grid::Grid *grid);

/// Starts a background fetch on a clone of `connection` and returns at once; false when a fetch
/// into the same target is still running (the show is ignored: the pending fetch delivers
/// fresh data). The target gets the new rows in the completion, with a single reset; after a
/// failure it keeps its old rows.
bool StartBackgroundFetch(const datasnap::DataSnapConnection &connection, BackgroundFetch fetch);

/// True while a background fetch into this data set runs.
bool FetchPending(const dataset::ClientDataSet *target);

/// Several server calls in a row on one worker.
struct BackgroundAction
{
    QObject *owner = nullptr;          ///< the completion runs only while it lives (null: the application)
    QWidget *indicator = nullptr;      ///< busy indicator, shown while the action runs
    QList<QWidget *> disabledControls; ///< disabled while the action runs
    ConnectFailure connectFailure = ConnectFailure::ShowBox;
    /// On the worker, with a clone of the connection already opened (closed afterwards). It
    /// must not touch widgets or the session: it gets copies of what it needs. An error that
    /// leaves it reaches the error report after `finish`.
    std::function<void(datasnap::DataSnapConnection &)> work;
    /// On the user-interface thread afterwards; `opened` is false when the connection could not
    /// be opened (the reconnect routine has spoken) and `work` did not run.
    std::function<void(bool opened)> finish;
};

/// Starts a background action on a clone of `connection` and returns at once.
void StartBackgroundAction(const datasnap::DataSnapConnection &connection, BackgroundAction action);

/// A foreground call on the user-interface thread: opens `connection` with BaglantiAc (by default
/// with its box after the last failure), runs `call` on it and closes it again. Returns the
/// call's result, or nothing when the connection could not be opened or the call failed; a
/// failure of the call itself is shown by the application's error report, and the program goes
/// on.
template <typename Call>
auto ForegroundCall(datasnap::DataSnapConnection &connection, Call &&call,
                    ConnectFailure onFailure = ConnectFailure::ShowBox)
    -> std::conditional_t<std::is_void_v<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>, bool,
                          std::optional<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>>;

namespace servercalls_detail {
void reportCurrentException();
}

template <typename Call>
auto ForegroundCall(datasnap::DataSnapConnection &connection, Call &&call, ConnectFailure onFailure)
    -> std::conditional_t<std::is_void_v<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>, bool,
                          std::optional<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>>
{
    using Result = std::invoke_result_t<Call, datasnap::DataSnapConnection &>;
    if (!BaglantiAc(connection, onFailure))
        return {};
    try {
        if constexpr (std::is_void_v<Result>) {
            call(connection);
            connection.Close();
            return true;
        } else {
            auto result = call(connection);
            connection.Close();
            return std::optional<Result>(std::move(result));
        }
    } catch (...) {
        connection.Close();
        servercalls_detail::reportCurrentException();
        return {};
    }
}
