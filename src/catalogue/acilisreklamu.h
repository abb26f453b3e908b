#pragma once

#include "server/baglantiu.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QPushButton;
class QSlider;

namespace datasnap {
class DataSnapConnection;
}
namespace widgets {
class BusyIndicator;
}

/// The picture of an opening advertisement: drawn whole into the area, centred, enlarged by the
/// zoom slider in its lower right corner (100 to 400 %, about the centre). Read-only; a click on
/// the picture (not on the slider) is reported by `clicked`.
class AdvertisementPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdvertisementPicture)

public:
    explicit AdvertisementPicture(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    QSlider *zoomSlider() const { return m_zoom; }
    /// Where the picture is drawn now (may reach past the area when zoomed).
    QRect pictureRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QSlider *m_zoom;
    bool m_pressed = false;
};

/// The opening advertisements window (form `acilisreklam`): the dealer's advertisements one at a
/// time, with their title, picture and position, previous and next by the buttons or the arrow
/// keys. A click on a picture with a link closes the window with OK, and the caller follows
/// `arama`; "Kapat" or any other key closes it with Cancel.
///
/// Each advertisement is loaded on a background task on the window's own connection `con`.
/// One load runs at a time: while it runs the buttons are disabled, and an arrow key pressed
/// meanwhile is remembered and acts once the load has ended; of several such keys the last
/// pressed wins. So two loads never change the window at once, and the window never shows an
/// advertisement the user already moved past.
class Tacilisreklam final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tacilisreklam)

public:
    explicit Tacilisreklam(QWidget *owner = nullptr);
    ~Tacilisreklam() override;

    /// Takes a clone of the connection and a copy of the session record, and loads
    /// advertisement 1.
    void Ac(const TSonucBilgisi &bilgi, const datasnap::DataSnapConnection &connection);
    /// Loads advertisement `n` (1-based) on a background task; the window changes when it ends.
    void REsimGoster(int n);
    /// Previous advertisement (nothing on the first).
    void Button1Click();
    /// Next advertisement (nothing on the last).
    void Button2Click();
    /// Closes with OK when the advertisement has a link, with Cancel otherwise.
    void cxImage1Click();
    /// "Kapat": closes with Cancel.
    void Button1xxxClick();
    /// Left and right arrows move; any other key closes with Cancel.
    void FormKeyDown(int key);

    /// True while a load runs.
    bool isLoading() const { return m_loading; }

    std::shared_ptr<datasnap::DataSnapConnection> con; ///< the window's own connection, opened per load
    TSonucBilgisi Bilgim;                              ///< the window's copy of the session record
    int sirasi = 1;                                    ///< the advertisement shown, from 1
    int adet = 0;                                      ///< how many there are, as of the last load
    QString arama;                                     ///< link of the advertisement loaded last

signals:
    /// A load has ended and its result is on the window.
    void loadFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Move { None, Previous, Next };

    void writePosition();

    QLabel *Label1;
    AdvertisementPicture *cxImage1;
    QPushButton *Button1;
    QPushButton *Button2;
    widgets::BusyIndicator *gifstokara;
    QLabel *Label2;
    QPushButton *Button1xxx;
    bool m_loading = false;
    Move m_pending = Move::None;
};
