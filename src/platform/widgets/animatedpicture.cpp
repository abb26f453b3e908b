/*
 * Decodes picture bytes into either one still image or a looping movie, and paints the current
 * frame. setData probes the bytes with an image reader and keeps the first frame as m_still; for a
 * multi-frame picture it also builds a movie over a buffer that it then owns. Show and hide events
 * set m_shown and resume or pause the movie. The movie's finished signal restarts it while the
 * widget is shown.
 */
#include "animatedpicture.h"

#include <QImageReader>
#include <QPainter>

namespace widgets {

AnimatedPicture::AnimatedPicture(QWidget *parent) : QWidget(parent) {}

bool AnimatedPicture::setData(const QByteArray &bytes)
{
    // Clearing first means any early return below leaves the widget empty.
    clear();
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);

    // The first frame proves the bytes decode, and stands in until the animation runs.
    QImageReader reader(buffer.get());
    const QByteArray format = reader.format();
    // Any count other than exactly 1 is taken as animated.
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    QImage first = reader.read();
    if (first.isNull())
        return false;
    if (animated) {
        // The reader has consumed the buffer, so the movie must read it again from the start.
        buffer->seek(0);
        auto movie = std::make_unique<QMovie>(buffer.get(), format);
        movie->setCacheMode(QMovie::CacheAll);
        if (!movie->isValid())
            return false;
        // The movie keeps reading from the buffer, so both move into the members together; on the
        // failure path above, the locals are destroyed movie first.
        m_buffer = std::move(buffer);
        m_movie = std::move(movie);
        connect(m_movie.get(), &QMovie::frameChanged, this, [this](int frame) {
            update();
            emit frameChanged(frame);
        });
        // Banners loop for as long as they are shown, whatever loop count the file carries.
        connect(m_movie.get(), &QMovie::finished, this, [this] {
            if (m_shown)
                m_movie->start();
        });
        if (m_shown)
            m_movie->start();
    }
    // Kept for animations too, because currentImage falls back to it until the movie has a frame.
    m_still = std::move(first);
    applyAutoHeight();
    updateGeometry();
    update();
    return true;
}

void AnimatedPicture::clear()
{
    m_movie.reset();
    m_buffer.reset();
    m_still = QImage();
    applyAutoHeight();
    updateGeometry();
    update();
}

QSize AnimatedPicture::pictureSize() const
{
    return currentImage().size();
}

int AnimatedPicture::currentFrame() const
{
    return m_movie ? m_movie->currentFrameNumber() : 0;
}

QImage AnimatedPicture::currentImage() const
{
    if (m_movie && !m_movie->currentImage().isNull())
        return m_movie->currentImage();
    return m_still;
}

void AnimatedPicture::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void AnimatedPicture::setAutoHeight(bool autoHeight)
{
    m_autoHeight = autoHeight;
    applyAutoHeight();
}

void AnimatedPicture::applyAutoHeight()
{
    if (m_autoHeight)
        setFixedHeight(pictureSize().height());
}

QSize AnimatedPicture::sizeHint() const
{
    const QSize picture = pictureSize();
    return picture.isEmpty() ? QSize(0, 0) : picture;
}

void AnimatedPicture::showEvent(QShowEvent *event)
{
    m_shown = true;
    if (m_movie) {
        if (m_movie->state() == QMovie::Paused)
            m_movie->setPaused(false);
        else if (m_movie->state() == QMovie::NotRunning)
            m_movie->start();
    }
    QWidget::showEvent(event);
}

void AnimatedPicture::hideEvent(QHideEvent *event)
{
    m_shown = false;
    if (m_movie && m_movie->state() == QMovie::Running)
        m_movie->setPaused(true);
    QWidget::hideEvent(event);
}

void AnimatedPicture::paintEvent(QPaintEvent *)
{
    const QImage image = currentImage();
    if (image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch) {
        p.drawImage(rect(), image);
    } else {
        // Centred at its own size: a 100 × 30 image in a 200 × 50 widget lands at (50, 10), and a
        // larger image is cut off at the widget's edges.
        QRect target(QPoint(), image.size());
        target.moveCenter(rect().center());
        p.drawImage(target, image);
    }
}

} // namespace widgets
