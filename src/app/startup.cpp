// What the main window fetches right after login, on the start-up batch's worker: the
// scrolling text, the three banners, the number of opening advertisements and the notice counts
// in the tab captions; and, after the batch, the opening advertisements window.

#include "Unit1.h"
#include "catalogue/acilisreklamu.h"
#include "platform/dataset/table.h"
#include "platform/datasnap/streamcopy.h"
#include "platform/ui/uithread.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/htmlmarquee.h"
#include "platform/widgets/picturemarquee.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/servercalls.h"
#include "shared/tabpage.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// The scrolling text's line under the lower banner.
constexpr int TextLineHeight = 40;
// A lower banner of 10 bytes or fewer is no picture.
constexpr qsizetype SmallestLowerBanner = 11;

// Runs a change of controls on the user-interface thread and waits for it. An error raised
// there comes back to the worker instead of unwinding through the event loop.
template <typename Fn> void onUiThread(Fn &&fn)
{
    std::exception_ptr failure;
    uithread::runOnUiThread([&] {
        try {
            fn();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

// One step's connection: a clone of the template, taken on the user-interface thread (the
// session is touched only there), opened with the reconnect routine's own error box, and
// closed when the step ends, also when its call throws.
class StepConnection
{
public:
    explicit StepConnection(const ClientSession &session)
    {
        onUiThread([&] { m_connection = session.bagc.Clone(); });
    }
    ~StepConnection()
    {
        if (m_connection)
            m_connection->Close();
    }
    StepConnection(const StepConnection &) = delete;
    StepConnection &operator=(const StepConnection &) = delete;

    /// False when it could not be opened (the reconnect routine has said so): the step is
    /// skipped.
    bool open() { return m_connection && BaglantiAc(*m_connection, ConnectFailure::ShowBox); }
    datasnap::DataSnapConnection *get() const { return m_connection.get(); }

private:
    std::unique_ptr<datasnap::DataSnapConnection> m_connection;
};

// A banner's transfer: the bytes when the stream is exactly as long as announced. `none` is
// set when the dealer has no such picture (size 0).
using BannerCall = QByteArray (TServerMethods1Client::*)(qint64 &);
std::optional<QByteArray> receiveBanner(datasnap::DataSnapConnection *connection, BannerCall call, bool &none)
{
    TServerMethods1Client proxy(connection);
    qint64 size = 0;
    const QByteArray stream = (proxy.*call)(size);
    none = size == 0;
    return datasnap::CopyStream(stream, size);
}

// The balances' notice as the general number format writes it: the fewest digits that give
// the value back, the user's decimal separator, no thousands separator, and an exponent only
// for values from 10^15 up or below 10^-5 (1E15, 2,5E-6).
QString generalNumber(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::abs(value);
    if (!std::isfinite(value) || value == 0 || (magnitude >= 1e-5 && magnitude < 1e15))
        return locale.toString(value, 'f', QLocale::FloatingPointShortest);
    const QString scientific = locale.toString(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = scientific.lastIndexOf(locale.exponential(), -1, Qt::CaseInsensitive);
    if (e < 0)
        return scientific;
    const int exponent = QLocale::c().toInt(QString(scientific.mid(e + 1)).remove(u'+'));
    return scientific.left(e) + u'E' + QString::number(exponent);
}

} // namespace

void TForm1::addStartupSteps()
{
    startupSteps.insert(startupSteps.end(), {
                                                [this] { KayanYaziAl(); },
                                                [this] { BannerREsimAl(); },
                                                [this] { BannerREsimAlUst(); },
                                                [this] { BannerREsimAlAlt(); },
                                                [this] { AcilisReklamAdetAl(); },
                                                [this] { BalonYaz(); },
                                            });
    startupFinished = [this] { AcilisReklamGoster(); };
}

void TForm1::KayanYaziAl()
{
    StepConnection connection(session());
    if (!connection.open())
        return;
    // An error of the call ends the batch; it is not caught here.
    const QString text = TServerMethods1Client(connection.get()).KayanYaziGetir();
    onUiThread([&] {
        kayanyazi->stop();
        kayanyazi->clearItems();
        if (!text.trimmed().isEmpty())
            kayanyazi->addItem(text);
        kayanyazi->start();
    });
}

void TForm1::BannerREsimAl()
{
    StepConnection connection(session());
    if (!connection.open())
        return;
    try {
        bool none = false;
        const std::optional<QByteArray> gif =
            receiveBanner(connection.get(), &TServerMethods1Client::BannerResimVer, none);
        if (gif)
            onUiThread([&] { RxGIFAnimator1->setData(*gif); });
    } catch (...) {
        // A banner that cannot be received or shown stays as it was.
    }
}

void TForm1::BannerREsimAlUst()
{
    StepConnection connection(session());
    if (!connection.open())
        return;
    try {
        bool none = false;
        const std::optional<QByteArray> gif =
            receiveBanner(connection.get(), &TServerMethods1Client::BannerResimVer2, none);
        if (none) {
            onUiThread([&] {
                RxGIFAnimator2->clear();
                RxGIFAnimator2->setFixedHeight(0);
            });
        } else if (gif) {
            // The strip takes the picture's height.
            onUiThread([&] { RxGIFAnimator2->setData(*gif); });
        }
    } catch (...) {
        // A banner that cannot be received or shown stays as it was.
    }
}

void TForm1::BannerREsimAlAlt()
{
    StepConnection connection(session());
    if (!connection.open())
        return;
    try {
        bool none = false;
        const std::optional<QByteArray> bmp =
            receiveBanner(connection.get(), &TServerMethods1Client::BannerResimVer3, none);
        if (none) {
            onUiThread([&] { Panel5->setFixedHeight(TextLineHeight); });
            return;
        }
        if (!bmp || bmp->size() < SmallestLowerBanner)
            return;
        // Decoded here, off the user-interface thread; only a Windows bitmap is a lower banner.
        QImage bitmap;
        if (!bitmap.loadFromData(*bmp, "BMP"))
            return;
        onUiThread([&] {
            Image3 = QPixmap::fromImage(bitmap);
            RealTimeMarquee1->setDrawItem(
                [this](QPainter *painter, const QRect &item) { RealTimeMarquee1DrawItem(painter, item); });
            RealTimeMarquee1->setItemWidth(Image3.width());
            RealTimeMarquee1->setFixedHeight(Image3.height());
            RealTimeMarquee1->show();
            RealTimeMarquee1->start();
            // The picture scrolls above the text line.
            Panel5->setFixedHeight(Image3.height() + TextLineHeight);
        });
    } catch (...) {
        // A banner that cannot be received or shown stays as it was.
    }
}

void TForm1::RealTimeMarquee1DrawItem(QPainter *painter, const QRect &item)
{
    painter->drawPixmap(item.topLeft(), Image3);
}

void TForm1::AcilisReklamAdetAl()
{
    onUiThread([this] { _acilisadet = 0; });
    StepConnection connection(session());
    if (!connection.open())
        return;
    try {
        const qint32 count = TServerMethods1Client(connection.get()).AcilisReklamAdet();
        onUiThread([&] {
            _acilisadet = count;
            if (TabPage *announcements = page(u"sTabSheetduyuru"))
                announcements->setCaption(QString::number(count) + QStringLiteral("=Duyurular"));
        });
    } catch (...) {
        // Without a count no advertisements window opens.
        onUiThread([this] { _acilisadet = 0; });
    }
}

void TForm1::BalonYaz()
{
    TSonucBilgisi bilgi;
    onUiThread([&] { bilgi = session().sbilgi; });
    StepConnection connection(session());
    if (!connection.open())
        return;
    // An error of the call ends the batch; it is not caught here.
    const dataset::Table notices = TServerMethods1Client(connection.get()).BalonGetir(bilgi);
    if (notices.rowCount() > 0 && notices.columnCount() < 5)
        throw std::runtime_error(
            QStringLiteral("Bildirimler eksik geldi: %1 sütun").arg(notices.columnCount()).toStdString());
    for (int row = 0; row < notices.rowCount(); ++row) {
        const auto count = [&](int column) { return QString::number(notices.value(row, column).toLongLong()); };
        const QString captions[] = {count(0) + QStringLiteral("=Sepet"), count(1) + QStringLiteral("=Yeni Stoklar"),
                                    count(2) + QStringLiteral("=Kampanyalı"), count(3) + QStringLiteral("=Duyurular"),
                                    generalNumber(notices.value(row, 4).toDouble()) + QStringLiteral("=Bakiyeler")};
        onUiThread([&] {
            const char16_t *const pages[] = {u"ssepet", u"syeniler", u"skampanyali", u"sTabSheetduyuru",
                                             u"sTabbakiyeler"};
            for (int i = 0; i < 5; ++i)
                if (TabPage *tab = page(pages[i]))
                    tab->setCaption(captions[i]);
        });
    }
}

void TForm1::AcilisReklamGoster()
{
    if (_acilisadet <= 0)
        return;
    QString link;
    {
        Tacilisreklam window(this);
        window.Ac(session().sbilgi, session().bagc);
        if (window.exec() != QDialog::Accepted)
            return;
        link = window.arama;
    }
    AramaYonlendir(link);
}
