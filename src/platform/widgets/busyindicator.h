#pragma once

#include <QTimer>
#include <QWidget>

namespace widgets {

/// The busy animation shown while a page loads: a ring of dots with a bright spot that turns,
/// drawn on the fly. It runs exactly while it is visible, so a hidden indicator costs nothing;
/// callers only show and hide it. Default size 28 × 27; any other size scales the ring.
class BusyIndicator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyIndicator)

public:
    /// Steps of one turn.
    static constexpr int FrameCount = 12;

    explicit BusyIndicator(QWidget *parent = nullptr);

    /// 28 × 27.
    QSize sizeHint() const override;
    /// True while the animation timer runs (the indicator is visible).
    bool isRunning() const { return m_timer.isActive(); }
    /// The step shown, 0 to FrameCount - 1.
    int frame() const { return m_frame; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};

} // namespace widgets
