/*
 * Keeps one replaceable handler for each blocking or process-ending action and sends every call
 * either to the installed handler or to a default. The handlers sit in one mutex-guarded record:
 * the set functions write a slot, and the call functions copy a slot out before calling it.
 * Message windows, the error report and the save dialog run on the user-interface thread through
 * runOnUiThread, whether a handler is installed or not. Exit, sleep and an installed shell handler
 * run on the calling thread.
 */
#include "uihooks.h"

#include "messagedialog.h"
#include "platform/machine/machineinfo.h"
#include "uithread.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstdlib>

namespace uihooks {
namespace {

// An empty function in a slot means the default applies; the mutex guards only the reading and
// writing of the slots.
struct Handlers
{
    QMutex mutex;
    std::function<int(const Message &)> message;
    std::function<void(const QString &)> plainMessage;
    std::function<void(const QString &)> errorReport;
    std::function<void(int)> exit;
    std::function<bool(const QString &, const QString &)> shellOpen;
    std::function<QString(const QString &)> saveFile;
    std::function<void(int)> sleep;
};

Handlers &handlers()
{
    // A function-local static, built on first use, which C++ makes thread-safe.
    static Handlers h;
    return h;
}

template <typename F> void install(F Handlers::*slot, F handler)
{
    Handlers &h = handlers();
    QMutexLocker lock(&h.mutex);
    h.*slot = std::move(handler);
}

// Returns a copy, so the caller invokes the handler after the lock is released, and a handler may
// install handlers itself without deadlocking on the non-recursive mutex.
template <typename F> F installed(F Handlers::*slot)
{
    Handlers &h = handlers();
    QMutexLocker lock(&h.mutex);
    return h.*slot;
}

// An executable file is started detached, with its parameters split like a command line. Anything
// else goes to the desktop: as a file URL when the path exists, otherwise as user input such as a
// web address. The parameters are used only for executables.
void defaultShellOpen(const QString &target, const QString &params, bool &ok)
{
    const QFileInfo file(target);
    if (file.isFile() && file.isExecutable()) {
        ok = QProcess::startDetached(target, QProcess::splitCommand(params));
        return;
    }
    const QUrl url = file.exists() ? QUrl::fromLocalFile(file.absoluteFilePath()) : QUrl::fromUserInput(target);
    ok = QDesktopServices::openUrl(url);
}

} // namespace

void setMessageHandler(std::function<int(const Message &)> h)
{
    install(&Handlers::message, std::move(h));
}

void setPlainMessageHandler(std::function<void(const QString &)> h)
{
    install(&Handlers::plainMessage, std::move(h));
}

void setErrorReportHandler(std::function<void(const QString &)> h)
{
    install(&Handlers::errorReport, std::move(h));
}

void setExitHandler(std::function<void(int)> h)
{
    install(&Handlers::exit, std::move(h));
}

void setShellOpenHandler(std::function<bool(const QString &, const QString &)> h)
{
    install(&Handlers::shellOpen, std::move(h));
}

void setSaveFileHandler(std::function<QString(const QString &)> h)
{
    install(&Handlers::saveFile, std::move(h));
}

void setSleepHandler(std::function<void(int)> h)
{
    install(&Handlers::sleep, std::move(h));
}

// Windows and their handlers live on the user-interface thread: a worker that shows one hands
// the call over and waits until it has run.

int showMessage(const Message &message)
{
    // Stays 0 when the hand-over is dropped because the program is quitting.
    int result = 0;
    uithread::runOnUiThread([&] {
        const auto handler = installed(&Handlers::message);
        result = handler ? handler(message) : messagedialog::exec(message);
    });
    return result;
}

void showPlainMessage(const QString &text)
{
    uithread::runOnUiThread([&] {
        const auto handler = installed(&Handlers::plainMessage);
        handler ? handler(text) : messagedialog::execPlain(text);
    });
}

void reportError(const QString &text)
{
    uithread::runOnUiThread([&] {
        const auto handler = installed(&Handlers::errorReport);
        handler ? handler(text) : messagedialog::execErrorReport(text);
    });
}

void exitProcess(int code)
{
    // When an installed handler returns, this function returns too and the process goes on.
    if (const auto handler = installed(&Handlers::exit)) {
        handler(code);
        return;
    }
    std::_Exit(code);
}

bool shellOpen(const QString &target, const QString &params)
{
    // An installed handler runs on the calling thread; only the default is handed to the
    // user-interface thread.
    if (const auto handler = installed(&Handlers::shellOpen))
        return handler(target, params);
    bool ok = false;
    uithread::runOnUiThread([&] { defaultShellOpen(target, params, ok); });
    return ok;
}

QString askSaveFileName(const QString &filter)
{
    QString name;
    uithread::runOnUiThread([&] {
        const auto handler = installed(&Handlers::saveFile);
        name = handler ? handler(filter)
                       : QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), BelgelerKlasoruAl(),
                                                      filter);
    });
    return name;
}

void sleep(int ms)
{
    if (const auto handler = installed(&Handlers::sleep)) {
        handler(ms);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace uihooks
