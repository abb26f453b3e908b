#include "servercalls.h"

#include "beklesinu.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/grid/grid.h"
#include "platform/ui/uihooks.h"
#include "platform/ui/uithread.h"
#include "utils.h"

#include <QCoreApplication>
#include <QSet>
#include <optional>

namespace {

constexpr int MaxAttempts = 11;
constexpr int WaitAfterFailureMs = 500;

// Data sets with a fetch running. Touched only on the user-interface thread (start and
// completion), so it needs no lock.
QSet<const dataset::ClientDataSet *> &pendingTargets()
{
    static QSet<const dataset::ClientDataSet *> pending;
    return pending;
}

// Marks a target as pending for as long as it lives. It is a child of the starting window
// and is deleted by the completion, or with the window if that goes first, so a target is
// never left blocked.
class PendingMark final : public QObject
{
public:
    PendingMark(const dataset::ClientDataSet *target, QObject *parent) : QObject(parent), m_target(target)
    {
        pendingTargets().insert(target);
    }
    ~PendingMark() override { pendingTargets().remove(m_target); }

private:
    const dataset::ClientDataSet *m_target;
};

} // namespace

bool BaglantiAc(datasnap::DataSnapConnection &connection, ConnectFailure onFailure)
{
    connection.Close();
    bool open = false;
    // No further attempts once the program is quitting: nobody waits for the answer.
    for (int attempt = 0; attempt < MaxAttempts && !open && !uithread::quitting(); ++attempt) {
        try {
            connection.Open();
            open = true;
        } catch (const std::exception &e) {
            uihooks::showPlainMessage(datasnap::errorText(e));
            connection.Close();
            uihooks::sleep(WaitAfterFailureMs);
        }
    }
    if (!open && onFailure == ConnectFailure::ShowBox)
        MesajGoster(BaglantiKurulamiyor, mtHata, mbTamamSet, mbTamam);
    return open;
}

bool FetchPending(const dataset::ClientDataSet *target)
{
    return target && pendingTargets().contains(target);
}

bool StartBackgroundFetch(const datasnap::DataSnapConnection &connection, BackgroundFetch fetch)
{
    if (FetchPending(fetch.target))
        return false;
    QObject *owner = fetch.window ? static_cast<QObject *>(fetch.window) : QCoreApplication::instance();
    QPointer<PendingMark> mark = fetch.target ? new PendingMark(fetch.target, owner) : nullptr;

    if (fetch.indicator)
        fetch.indicator->show();
    if (fetch.disabledControl)
        fetch.disabledControl->setEnabled(false);
    if (fetch.detach)
        fetch.detach();

    // The worker owns its clone and loads into a data set of its own; the hata flag and the
    // loaded table are read by the completion only after the worker has ended, so they need
    // no lock.
    std::shared_ptr<datasnap::DataSnapConnection> clone = connection.Clone();
    auto hata = std::make_shared<bool>(false);
    auto loaded = std::make_shared<std::optional<dataset::Table>>();

    auto worker = [clone, hata, loaded, call = fetch.call, errors = fetch.errors, onFailure = fetch.connectFailure] {
        if (!BaglantiAc(*clone, onFailure)) {
            *hata = true;
            return;
        }
        try {
            dataset::ClientDataSet into;
            if (call)
                call(*clone, into);
            if (into.Active())
                *loaded = into.TakeTable();
            clone->Close();
        } catch (...) {
            clone->Close();
            if (errors == FetchErrors::Reported)
                throw;
            *hata = true;
        }
    };

    // Runs only while the window lives: a window closed during the call gets nothing.
    auto completion = [fetch, hata, loaded, mark] {
        delete mark.data();
        if (fetch.target && loaded->has_value()) {
            // The rows and their formats reach the views as one reset.
            fetch.target->DisableControls();
            fetch.target->LoadTable(std::move(**loaded));
            if (fetch.formatNumbers)
                SayiFormatla(*fetch.target);
            fetch.target->EnableControls();
            if (fetch.caption)
                fetch.caption(fetch.target->RecordCount());
        }
        if (fetch.reattach)
            fetch.reattach();
        if (fetch.disabledControl)
            fetch.disabledControl->setEnabled(true);
        if (fetch.finish)
            fetch.finish(*hata);
        if (fetch.indicator)
            fetch.indicator->hide();
        if (*hata && fetch.failureMessage == FailureMessage::Show)
            MesajGoster(BaglantiKurulamiyor, mtHata, mbTamamSet, mbTamam);
    };

    AsyncRun(owner, std::move(worker))->Await(std::move(completion));
    return true;
}

void StartBackgroundAction(const datasnap::DataSnapConnection &connection, BackgroundAction action)
{
    if (action.indicator)
        action.indicator->show();
    // Controls are re-enabled only if they still exist when the action ends.
    QList<QPointer<QWidget>> disabled;
    for (QWidget *control : std::as_const(action.disabledControls)) {
        control->setEnabled(false);
        disabled << control;
    }
    std::shared_ptr<datasnap::DataSnapConnection> clone = connection.Clone();
    auto opened = std::make_shared<bool>(false);
    auto worker = [clone, opened, work = std::move(action.work), onFailure = action.connectFailure] {
        *opened = BaglantiAc(*clone, onFailure);
        if (!*opened)
            return;
        try {
            if (work)
                work(*clone);
        } catch (...) {
            clone->Close();
            throw;
        }
        clone->Close();
    };
    QPointer<QWidget> indicator = action.indicator;
    auto completion = [opened, disabled, indicator, finish = std::move(action.finish)] {
        for (const QPointer<QWidget> &control : disabled)
            if (control)
                control->setEnabled(true);
        if (finish)
            finish(*opened);
        if (indicator)
            indicator->hide();
    };
    AsyncRun(action.owner, std::move(worker))->Await(std::move(completion));
}

namespace servercalls_detail {
void reportCurrentException()
{
    ReportException(std::current_exception());
}
} // namespace servercalls_detail

void detachGridDuringFetch(BackgroundFetch &fetch, grid::Grid *grid)
{
    fetch.detach = [grid] {
        grid->beginUpdate();
        grid->detach();
    };
    fetch.reattach = [grid] {
        grid->attach();
        grid->endUpdate();
    };
}
