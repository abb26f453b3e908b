/*
 * Draws a ring of FrameCount dots whose fading marks a turning step. An 80 ms timer advances the
 * step and runs only between show and hide events.
 */
#include "busyindicator.h"

#include <QPainter>
#include <QtMath>

namespace widgets {

BusyIndicator::BusyIndicator(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % FrameCount;
        update();
    });
}

QSize BusyIndicator::sizeHint() const
{
    return {28, 27};
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Sized from the shorter side: at the default 28 × 27, side 27 gives dots of radius 3 on a
    // ring of radius 9.5.
    const qreal side = qMin(width(), height());
    const qreal dot = side / 9.0;
    const qreal radius = side / 2.0 - dot - 1;
    const QPointF centre = QRectF(rect()).center();
    for (int i = 0; i < FrameCount; ++i) {
        // The dot of the current step is darkest; the ones behind it fade out.
        const int age = (m_frame - i + FrameCount) % FrameCount;
        QColor colour(0x3D, 0x41, 0x4A);
        // Alpha falls linearly from 1.0 at age 0 to 0.2 at age 11.
        colour.setAlphaF(1.0 - 0.8 * age / (FrameCount - 1));
        p.setBrush(colour);
        // Dot 0 sits at the top, and the index runs clockwise because y grows downwards.
        const qreal angle = 2 * M_PI * i / FrameCount - M_PI / 2;
        p.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), dot, dot);
    }
}

} // namespace widgets
