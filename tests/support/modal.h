#pragma once

// Acting on a modal window of the program from the test: the window's exec() blocks the test,
// so a timer looks for it while its event loop runs.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

namespace testsupport {

/// Runs `act` once on the first active modal window of type W, within about five seconds.
template <typename W> void onModal(QObject *owner, std::function<void(W &)> act)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, tries, act] {
        auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!w && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (w)
            act(*w);
    });
    timer->start();
}

} // namespace testsupport
