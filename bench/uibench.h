#pragma once

// What the benchmark programs that drive windows share: their command-line numbers, messages
// printed instead of shown, and the probe that measures stalls of the user-interface thread.

#include "platform/ui/uihooks.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace bench {

/// The number after `name` on the command line, or `fallback`.
inline int argument(const QStringList &args, const QString &name, int fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

/// Message boxes are printed on stderr and answered at once.
inline void printMessages()
{
    uihooks::setMessageHandler([](const uihooks::Message &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return 1;
    });
}

/// The longest gap between the ticks of a 5 ms timer on the user-interface thread, from
/// `start` until `worstMs` is asked.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_last = m_worst = 0;
        m_clock.start();
        m_timer.start();
    }
    /// Stops the probe; the gap still open counts too.
    double worstMs()
    {
        m_timer.stop();
        return double(std::max(m_worst, m_clock.elapsed() - m_last));
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

} // namespace bench
