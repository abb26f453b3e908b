#pragma once

#include <QBuffer>
#include <QImage>
#include <QMovie>
#include <QWidget>
#include <memory>

namespace widgets {

/// A picture area for banners: plays an animated GIF (endlessly, like a banner should) or shows
/// a still JPEG, PNG or BMP, from bytes received from the server. Bytes that are no picture
/// leave it empty. The animation pauses while the widget is hidden.
class AnimatedPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimatedPicture)

public:
    explicit AnimatedPicture(QWidget *parent = nullptr);

    /// Loads a picture from its file bytes, replacing the previous one. Returns false, and
    /// shows nothing, when the bytes cannot be read as a picture.
    bool setData(const QByteArray &bytes);
    /// Removes the picture.
    void clear();

    /// True while a picture is loaded.
    bool hasPicture() const { return !pictureSize().isEmpty(); }
    /// True when the loaded picture has more than one frame.
    bool isAnimated() const { return m_movie != nullptr; }
    /// Size of the loaded picture; empty without one.
    QSize pictureSize() const;
    /// The frame shown (0 for a still picture).
    int currentFrame() const;
    /// The image shown now; null without a picture.
    QImage currentImage() const;
    /// True while the animation advances.
    bool isPlaying() const { return m_movie && m_movie->state() == QMovie::Running; }

    /// Stretch the picture over the whole area (default); otherwise it is drawn at its own
    /// size. Either way it is centred.
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    /// Let the widget's height follow the picture: fixed to the picture's height, 0 without a
    /// picture.
    void setAutoHeight(bool autoHeight);
    bool autoHeight() const { return m_autoHeight; }

    QSize sizeHint() const override;

signals:
    /// A new frame of an animation is shown.
    void frameChanged(int frame);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyAutoHeight();

    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QMovie> m_movie; // reads from m_buffer, so it is destroyed first
    QImage m_still;                  // the picture, or the first frame of the animation
    bool m_shown = false;            // between show and hide events (also those of a minimised window)
    bool m_stretch = true;
    bool m_autoHeight = false;
};

} // namespace widgets
