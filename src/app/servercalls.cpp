#include "servercalls.h"

#include "beklesinu.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/ui/uihooks.h"
#include "platform/ui/uithread.h"
#include "utils.h"

#include <QSet>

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

bool BaglantiAc(datasnap::DataSnapConnection &connection, int flag)
{
    connection.Close();
    bool open = false;
    for (int attempt = 0; attempt < MaxAttempts && !open; ++attempt) {
        try {
            connection.Open();
            open = true;
        } catch (const std::exception &e) {
            uihooks::showPlainMessage(datasnap::errorText(e));
            connection.Close();
            uihooks::sleep(WaitAfterFailureMs);
        }
    }
    if (!open && flag == 1)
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

    // The worker owns its clone; the hata flag is read by the completion only after the worker
    // has ended, so it needs no lock.
    std::shared_ptr<datasnap::DataSnapConnection> clone = connection.Clone();
    auto hata = std::make_shared<bool>(false);
    QPointer<QWidget> window = fetch.window;

    auto worker = [clone, hata, window, target = fetch.target, call = fetch.call, format = fetch.formatNumbers,
                   caption = fetch.caption, catchErrors = fetch.catchErrors, flag = fetch.connectFlag] {
        if (!BaglantiAc(*clone, flag)) {
            *hata = true;
            return;
        }
        try {
            if (target)
                target->DisableControls();
            if (call)
                call(*clone);
            if (target && format)
                SayiFormatla(*target);
            if (target && caption) {
                const int rows = target->RecordCount();
                uithread::runOnUiThread([&] {
                    if (window)
                        caption(rows);
                });
            }
            if (target)
                target->EnableControls();
            clone->Close();
        } catch (...) {
            if (target)
                target->EnableControls();
            clone->Close();
            if (!catchErrors)
                throw;
            *hata = true;
        }
    };

    auto completion = [fetch, hata, mark] {
        delete mark.data();
        if (fetch.reattach)
            fetch.reattach();
        if (fetch.disabledControl)
            fetch.disabledControl->setEnabled(true);
        if (fetch.finish)
            fetch.finish(*hata);
        if (fetch.indicator)
            fetch.indicator->hide();
        if (*hata && fetch.reportFailure)
            MesajGoster(BaglantiKurulamiyor, mtHata, mbTamamSet, mbTamam);
    };

    AsyncRun(owner, std::move(worker))->Await(std::move(completion));
    return true;
}

namespace servercalls_detail {
void reportCurrentException()
{
    ReportException(std::current_exception());
}
} // namespace servercalls_detail
