/*
 * Builds the request window as a web view above a close button, composes the request address by
 * joining the given parts, and shows that address. When the build has no embedded browser, it also
 * shows a notice carrying the HTML-escaped address and opens the address in the outside browser.
 */
#include "formistekyeniu.h"

#include "platform/ui/uihooks.h"
#include "platform/widgets/webview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tformistekyeni::Tformistekyeni(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formistekyeni"));
    resize(780, 555);
    sitem = new widgets::WebView(this);
    sitem->setObjectName(QStringLiteral("sitem"));

    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(131, 39);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sitem, 1);
    layout->addLayout(bottom);
}

QString Tformistekyeni::requestAddress(const QString &webAddress, const QString &machineId)
{
    // No encoding or separator is added. A web address ending in "/" with machine "ABC" gives
    // ".../formmailgonder.aspx?carino=0&kullanici= &id=ABC", so the caller supplies the trailing
    // slash.
    return webAddress + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") + machineId;
}

void Tformistekyeni::Navigate(const QString &address)
{
    // Stored before either branch runs, so address() reports the last requested page whether or
    // not a browser is embedded.
    m_address = address;
    if (widgets::WebView::embedded()) {
        sitem->navigate(QUrl::fromEncoded(address.toUtf8()));
        return;
    }
    // Without an embedded browser the page opens in the outside one; this window stays until
    // the user closes it, as the embedded page would.
    sitem->setPlaceholderText(QStringLiteral("İstek formu tarayıcınızda açıldı.<br><br><small>%1</small><br><br>"
                                             "Formu gönderdikten sonra bu pencereyi kapatınız.")
                                  .arg(address.toHtmlEscaped()));
    sitem->navigate(QUrl::fromEncoded(address.toUtf8()));
    uihooks::shellOpen(address);
}
