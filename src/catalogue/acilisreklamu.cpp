/*
 * Shows the opening advertisements one at a time in a fixed-size dialog, with a zoomable picture
 * widget above a button bar. Ac clones the caller's connection, resets the position to 1 and calls
 * REsimGoster. REsimGoster runs the server calls on a background task and applies the result in
 * its completion. Button1Click and Button2Click step the position and start the next load. While a
 * load runs, m_loading makes a button or arrow key only record the wanted move in m_pending, and
 * the completion replays that move. A click on the picture or a key ends the dialog with OK or
 * Cancel.
 */
#include "acilisreklamu.h"

#include "platform/datasnap/dsconnection.h"
#include "platform/widgets/busyindicator.h"
#include "server/proxim.h"
#include "shared/beklesinu.h"
#include "shared/hexpicture.h"
#include "shared/pictures.h"
#include "shared/servercalls.h"
#include "shared/style.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <optional>

namespace {

// The previous and next buttons' pictures: a chevron pointing left or right.
QIcon chevron(bool left)
{
    // Draws on a transparent 24×24 pixmap. For left, the arm ends sit at x 15 and the tip at x 7,
    // so the chevron points left; for right they sit at 9 and 17.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3D, 0x41, 0x4A), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal tip = left ? 7 : 17, back = left ? 15 : 9;
    p.drawPolyline(QPolygonF{QPointF(back, 4), QPointF(tip, 12), QPointF(back, 20)});
    return QIcon(pm);
}

// The picture of an advertisement: JPEG bytes only, as the dealer sends them.
std::optional<QImage> readJpeg(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // With auto-detection off, the reader tries only the JPEG decoder, so bytes of any other
    // format fail and give nullopt.
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image))
        return std::nullopt;
    return image;
}

// What one load brought: the count, the record, and its picture when it could be read.
struct Loaded
{
    // Each part stays empty when the worker failed or stopped before reaching it, so the
    // completion changes only what actually arrived.
    std::optional<int> adet;
    std::optional<TAcilisEkran> record;
    std::optional<QImage> picture;
};

} // namespace

// ---------------------------------------------------------------- the picture

AdvertisementPicture::AdvertisementPicture(QWidget *parent) : QWidget(parent), m_zoom(new QSlider(Qt::Horizontal, this))
{
    setCursor(Qt::PointingHandCursor);
    // paintEvent fills the whole area with white, so the opaque-paint attribute lets Qt skip
    // erasing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    // The slider's value is a percentage of the fit-to-area scale, and each change repaints the
    // picture through update.
    m_zoom->setRange(100, 400);
    m_zoom->setSingleStep(10);
    m_zoom->setPageStep(50);
    m_zoom->setFixedSize(120, 20);
    m_zoom->setCursor(Qt::ArrowCursor);
    m_zoom->setToolTip(QStringLiteral("Yakınlaştır"));
    connect(m_zoom, &QSlider::valueChanged, this, qOverload<>(&QWidget::update));
}

void AdvertisementPicture::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect AdvertisementPicture::pictureRect() const
{
    if (m_image.isNull())
        return {};
    // fit is the largest scale at which the whole picture fits, and zoom multiplies it. Example: a
    // 600×400 area and a 1200×400 image give fit = min(0.5, 1.0) = 0.5; at zoom 200 the scale is
    // 1.0, so the 1200×400 rectangle centred on the area reaches 300 px past each side.
    const qreal fit = std::min(qreal(width()) / m_image.width(), qreal(height()) / m_image.height());
    const qreal scale = fit * m_zoom->value() / 100.0;
    QRect r(0, 0, qRound(m_image.width() * scale), qRound(m_image.height() * scale));
    r.moveCenter(rect().center());
    return r;
}

void AdvertisementPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

void AdvertisementPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_zoom->move(width() - m_zoom->width() - 6, height() - m_zoom->height() - 6);
}

void AdvertisementPicture::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void AdvertisementPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press on the picture itself and a left release inside its area, so
    // releasing after dragging outside counts as no click. Presses on the slider go to the slider,
    // a child widget, and never reach here.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

// ---------------------------------------------------------------- the window

Tacilisreklam::Tacilisreklam(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("acilisreklam"));
    // No title. An empty one would show the program's name instead (the window system's
    // fallback); a single blank shows nothing.
    setWindowTitle(QStringLiteral(" "));
    setFont(tahoma(11));
    setFixedSize(606, 480);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setContentsMargins(0, 10, 0, 10);
    Label1->setFont(tahoma(11, true));
    column->addWidget(Label1);

    cxImage1 = new AdvertisementPicture(this);
    cxImage1->setObjectName(QStringLiteral("cxImage1"));
    // Stretch factor 1 gives the picture all the height that the title and the 41 px bar leave.
    column->addWidget(cxImage1, 1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1xx"));
    panel->setFixedHeight(41);
    auto *bar = new QHBoxLayout(panel);
    bar->setContentsMargins(3, 3, 3, 3);
    bar->setSpacing(3);
    Button1 = new QPushButton(panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setIcon(chevron(true));
    Button1->setToolTip(QStringLiteral("Önceki"));
    Button2 = new QPushButton(panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setIcon(chevron(false));
    Button2->setToolTip(QStringLiteral("Sonraki"));
    for (QPushButton *b : {Button1, Button2}) {
        b->setFixedSize(49, 35);
        b->setIconSize(QSize(24, 24));
        bar->addWidget(b);
    }
    gifstokara = new widgets::BusyIndicator(panel);
    gifstokara->setObjectName(QStringLiteral("gifstokara"));
    gifstokara->setFixedSize(35, 41);
    gifstokara->hide();
    bar->addWidget(gifstokara);
    Label2 = new QLabel(panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    bar->addWidget(Label2, 1);
    Button1xxx = new QPushButton(pictures::glyph("clear"), QStringLiteral("Kapat"), panel);
    Button1xxx->setObjectName(QStringLiteral("Button1xxx"));
    Button1xxx->setFixedSize(131, 35);
    bar->addWidget(Button1xxx);
    column->addWidget(panel);

    connect(Button1, &QPushButton::clicked, this, &Tacilisreklam::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tacilisreklam::Button2Click);
    connect(Button1xxx, &QPushButton::clicked, this, &Tacilisreklam::Button1xxxClick);
    connect(cxImage1, &AdvertisementPicture::clicked, this, &Tacilisreklam::cxImage1Click);

    // The window sees every key before its controls do: the filter sits on every control that
    // can hold the focus (the others pass their keys up to the window anyway).
    for (QWidget *control :
         std::initializer_list<QWidget *>{cxImage1, cxImage1->zoomSlider(), Button1, Button2, Button1xxx})
        control->installEventFilter(this);
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::Ac(const TSonucBilgisi &bilgi, const datasnap::DataSnapConnection &connection)
{
    // The window keeps its own clone in con, and every load opens and closes that clone rather
    // than the connection passed in.
    con = connection.Clone();
    Bilgim = bilgi;
    sirasi = 1;
    REsimGoster(sirasi);
}

void Tacilisreklam::REsimGoster(int n)
{
    // Disabling both buttons and setting m_loading before the task starts is what turns clicks and
    // arrow keys into a remembered move until the completion runs.
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    gifstokara->show();
    m_loading = true;

    // The worker keeps the connection alive itself and touches nothing of the window: the
    // window may be closed while it runs, and then the completion does not run.
    auto loaded = std::make_shared<Loaded>();
    std::shared_ptr<datasnap::DataSnapConnection> connection = con;
    AsyncRun(this, [connection, loaded, n] {
        if (!connection || !BaglantiAc(*connection, ConnectFailure::ShowBox))
            return;
        try {
            TServerMethods1Client proxy(connection.get());
            loaded->adet = proxy.AcilisReklamAdet();
            // The server counts advertisements from 0 while n counts from 1, so advertisement 1 is
            // index 0.
            loaded->record = proxy.AcilisREklamVer(n - 1);
            if (loaded->record)
                if (const std::optional<QByteArray> bytes = HexResimCoz(loaded->record->Resim()))
                    loaded->picture = readJpeg(*bytes);
        } catch (...) {
            // A load that fails changes only what it had received before the failure.
        }
        // Reached after success and after a caught exception alike, so such a load leaves the
        // clone closed.
        connection->Close();
    })->Await([this, loaded, n] {
        // The count is applied even when the record or picture failed, so the bound that
        // Button2Click checks reflects the latest load.
        if (loaded->adet)
            adet = *loaded->adet;
        if (loaded->record) {
            Label1->setText(loaded->record->Baslik());
            // A picture that cannot be read leaves the previous picture and position under
            // the new title, with the new link.
            if (loaded->picture) {
                cxImage1->setImage(*loaded->picture);
                Label2->setText(QStringLiteral("%1 / %2").arg(n).arg(adet));
            }
            arama = loaded->record->Arama();
        }
        Button1->setEnabled(true);
        Button2->setEnabled(true);
        gifstokara->hide();
        m_loading = false;
        emit loadFinished();
        // m_pending is cleared before the move is replayed, and m_loading is already false, so the
        // replayed click starts the next load instead of being remembered again. Example: while 3
        // of 5 loads, Right, Left, Right leave Next pending, and the window then moves to 4.
        const Move pending = std::exchange(m_pending, Move::None);
        if (pending == Move::Previous)
            Button1Click();
        else if (pending == Move::Next)
            Button2Click();
    });
}

void Tacilisreklam::Button1Click()
{
    if (m_loading) {
        m_pending = Move::Previous;
        return;
    }
    if (sirasi <= 1)
        return;
    --sirasi;
    REsimGoster(sirasi);
    // Shows the new position at once while its load is still running; the completion writes it
    // again once the picture has been read.
    writePosition();
}

void Tacilisreklam::Button2Click()
{
    if (m_loading) {
        m_pending = Move::Next;
        return;
    }
    // Until a count has arrived adet is 0, so Next does nothing until a load has brought the
    // count.
    if (sirasi >= adet)
        return;
    ++sirasi;
    REsimGoster(sirasi);
    writePosition();
}

void Tacilisreklam::writePosition()
{
    Label2->setText(QStringLiteral("%1 / %2").arg(sirasi).arg(adet));
}

void Tacilisreklam::cxImage1Click()
{
    // A link made only of blanks counts as no link and closes with Cancel.
    done(arama.trimmed().isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void Tacilisreklam::Button1xxxClick()
{
    reject();
}

void Tacilisreklam::FormKeyDown(int key)
{
    // Every key other than the two arrows closes with Cancel, including Escape, Enter, Space and
    // Tab.
    if (key == Qt::Key_Left)
        Button1Click();
    else if (key == Qt::Key_Right)
        Button2Click();
    else
        reject();
}

bool Tacilisreklam::eventFilter(QObject *watched, QEvent *event)
{
    // Every key press on a watched control is swallowed and routed through FormKeyDown, so a
    // focused button never handles Space or Enter itself.
    if (event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent *>(event)->key());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tacilisreklam::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the dialog itself, rather than through a watched control, take the same
    // route.
    FormKeyDown(event->key());
}
