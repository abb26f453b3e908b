#include "sanalpospage.h"

#include "platform/config/appconfig.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/machine/machineinfo.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/webview.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "shared/servercalls.h"
#include "shared/utils.h"

#include <QUrl>
#include <QVBoxLayout>

namespace {

// The embedded engine must be at least this new for the payment provider's page.
constexpr int OldestUsableEngine = 15;

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

VirtualPosPage::VirtualPosPage(ClientSession &session, QWidget *parent)
    : TabPage(session, "ss", QStringLiteral("Sanal Pos"), nullptr, parent), sitem(new widgets::WebView(this))
{
    sitem->setObjectName(QStringLiteral("sitem"));
    sitem->setPlaceholderText(QStringLiteral("Ödeme sayfası tarayıcınızda açılır."));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sitem);
}

QString VirtualPosPage::paymentAddress(const QString &base, int carino, const QString &name, const QString &balance)
{
    return base + QStringLiteral("?carino=") + QString::number(carino) + QStringLiteral("&sube=MERKEZ&firmasi=") +
           encoded(name) + QStringLiteral("&bakiye=") + encoded(balance);
}

QString VirtualPosPage::CariDurumAl()
{
    const std::unique_ptr<datasnap::DataSnapConnection> clone = session().bagc.Clone();
    const int carino = session().sbilgi.CARINO();
    const std::optional<QString> balance = ForegroundCall(
        *clone,
        [carino](datasnap::DataSnapConnection &c) {
            try {
                return TServerMethods1Client(&c).CariDurumVer(carino);
            } catch (...) {
                return QString(); // said below as a connection failure, once
            }
        },
        ConnectFailure::Silent);
    return balance.value_or(QString());
}

void VirtualPosPage::pageShown()
{
    const QString balance = CariDurumAl();
    if (balance.isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"), mtHata, mbTamamSet, mbTamam);
        emit stockListRequested();
        return;
    }
    const QString address = paymentAddress(appconfig::value(appconfig::Key::OdemeSayfasi), session().sbilgi.CARINO(),
                                           session().sbilgi.CariAdi(), balance);
    if (widgets::WebView::embedded() && IESurumu() >= OldestUsableEngine) {
        sitem->navigate(QUrl::fromEncoded(address.toUtf8()));
        return;
    }
    // The outside browser gets the address as it is: its values are encoded already.
    const QString browser = ChromeYolu().trimmed();
    if (!browser.isEmpty()) {
        uihooks::shellOpen(browser, address);
        return;
    }
    MesajGoster(QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz"),
                mtUyari, mbTamamSet, mbTamam);
}
