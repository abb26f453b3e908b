#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace widgets {

/// A line whose content scrolls from right to left: it enters at the right edge, leaves at the
/// left and starts again. The scroll timer runs only while the marquee is started, visible,
/// has content and is not under the mouse (hovering pauses it).
class Marquee : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Marquee)

public:
    /// Starts scrolling (when there is content and the marquee is visible).
    void start();
    /// Stops scrolling; the content stays where it is.
    void stop();
    /// True between start() and stop().
    bool isActive() const { return m_active; }
    /// True while the scroll timer runs.
    bool isScrolling() const { return m_timer.isActive(); }

    /// Scroll speed in pixels per second (default 60).
    void setSpeed(int pixelsPerSecond);
    int speed() const { return m_speed; }
    /// How far the content has moved in from the right edge, in pixels.
    qreal offset() const { return m_offset; }

    /// Width of the whole content in pixels; 0 means there is nothing to scroll.
    virtual int contentWidth() const = 0;

protected:
    explicit Marquee(QWidget *parent);

    /// Paints the content with its left edge at `x`.
    virtual void paintContent(QPainter &painter, qreal x) = 0;
    /// To be called when the content changed: it enters from the right edge again.
    void contentChanged();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();
    void updateTimer();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qreal m_offset = 0;
    int m_speed = 60;
    bool m_active = false;
    bool m_shown = false; // between show and hide events (also those of a minimised window)
    bool m_hovered = false;
};

} // namespace widgets
