#pragma once

#include "platform/datasnap/dsconnection.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>

namespace dataset {
class ClientDataSet;
}

/// The one failure text of background fetches and of the reconnect routine.
inline const QString BaglantiKurulamiyor = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

/// Closes the connection and opens it again: at most 11 attempts, each failure's own text in
/// a plain message window and a 500 ms wait after it. With `flag` 1 the error box
/// "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!" follows the last failure; with 0 the
/// caller reports. True when the connection is open.
bool BaglantiAc(datasnap::DataSnapConnection &connection, int flag);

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
    bool catchErrors = true;                   ///< errors become the failure flag instead of an error report
    int connectFlag = 0;                       ///< BaglantiAc's flag on the clone
    bool reportFailure = true;                 ///< show "Bağlantı Kurulamıyor…" when the fetch failed
    /// The page's own finishing work in the completion; receives the failure flag.
    std::function<void(bool failed)> finish;
};

/// Starts a background fetch on a clone of `connection` and returns at once; false when a fetch
/// into the same target is still running (the show is ignored: the pending fetch delivers
/// fresh data). The target gets the new rows in the completion, with a single reset; after a
/// failure it keeps its old rows.
bool StartBackgroundFetch(const datasnap::DataSnapConnection &connection, BackgroundFetch fetch);

/// True while a background fetch into this data set runs.
bool FetchPending(const dataset::ClientDataSet *target);

/// A foreground call on the user-interface thread: opens `connection` with BaglantiAc (flag 1),
/// runs `call` on it and closes it again. Returns the call's result, or nothing when the
/// connection could not be opened or the call failed; a failure of the call itself is shown
/// by the application's error report, and the program goes on.
template <typename Call>
auto ForegroundCall(datasnap::DataSnapConnection &connection, Call &&call)
    -> std::conditional_t<std::is_void_v<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>, bool,
                          std::optional<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>>;

namespace servercalls_detail {
void reportCurrentException();
}

template <typename Call>
auto ForegroundCall(datasnap::DataSnapConnection &connection, Call &&call)
    -> std::conditional_t<std::is_void_v<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>, bool,
                          std::optional<std::invoke_result_t<Call, datasnap::DataSnapConnection &>>>
{
    using Result = std::invoke_result_t<Call, datasnap::DataSnapConnection &>;
    if (!BaglantiAc(connection, 1))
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
