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
#include <memory>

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

void VirtualPosPage::pageShown()
{
    if (m_asking)
        return; // the answer on its way opens the page
    m_asking = true;
    // The balance is asked on a worker: a server that is slow to answer leaves the window
    // responsive meanwhile.
    const int carino = session().sbilgi.CARINO();
    auto balance = std::make_shared<QString>();
    BackgroundAction action;
    action.owner = this;
    action.disabledControls = {sitem};
    action.connectFailure = ConnectFailure::Silent;
    action.work = [carino, balance](datasnap::DataSnapConnection &c) {
        try {
            *balance = TServerMethods1Client(&c).CariDurumVer(carino);
        } catch (...) {
            balance->clear(); // said as a connection failure, once
        }
    };
    action.finish = [this, balance](bool) {
        m_asking = false;
        CariDurumAlindi(*balance);
    };
    StartBackgroundAction(session().bagc, std::move(action));
}

void VirtualPosPage::CariDurumAlindi(const QString &balance)
{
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
