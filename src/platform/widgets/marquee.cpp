/*
 * Scrolls content right to left by a pixel offset that a 30 ms timer advances from the time that
 * really passed. Subclasses supply the content width and paint at the x they are given. Each state
 * change goes through updateTimer, which decides whether the timer runs.
 */
#include "marquee.h"

#include <QPainter>

namespace widgets {

Marquee::Marquee(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &Marquee::tick);
}

void Marquee::start()
{
    m_active = true;
    updateTimer();
}

void Marquee::stop()
{
    m_active = false;
    updateTimer();
}

void Marquee::setSpeed(int pixelsPerSecond)
{
    m_speed = qMax(0, pixelsPerSecond);
}

void Marquee::contentChanged()
{
    m_offset = 0;
    updateTimer();
    update();
}

void Marquee::updateTimer()
{
    const bool run = m_active && m_shown && !m_hovered && contentWidth() > 0;
    // The clock restarts only when the timer starts, so the first tick measures from this point.
    if (run && !m_timer.isActive()) {
        m_clock.start();
        m_timer.start();
    } else if (!run) {
        m_timer.stop();
    }
}

void Marquee::tick()
{
    // Advance by the time that really passed, so a late timer does not slow the text down;
    // a long stall (a blocked window) does not make it jump.
    const qint64 elapsed = qMin<qint64>(m_clock.restart(), 200);
    // At 60 pixels per second, a 30 ms tick moves 1.8 pixels.
    m_offset += m_speed * elapsed / 1000.0;
    // At this offset the content's left edge is at minus its width, wholly off to the left; a
    // widget 300 wide with content 500 wide wraps at 800.
    if (m_offset >= contentWidth() + width())
        m_offset = 0;
    update();
}

void Marquee::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shown = true;
    updateTimer();
}

void Marquee::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_shown = false;
    updateTimer();
}

void Marquee::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateTimer();
    QWidget::enterEvent(event);
}

void Marquee::leaveEvent(QEvent *event)
{
    m_hovered = false;
    updateTimer();
    QWidget::leaveEvent(event);
}

void Marquee::paintEvent(QPaintEvent *)
{
    if (contentWidth() <= 0)
        return;
    QPainter p(this);
    p.setClipRect(rect());
    // Offset 0 puts the content's left edge at the widget's right edge.
    paintContent(p, width() - m_offset);
}

} // namespace widgets
