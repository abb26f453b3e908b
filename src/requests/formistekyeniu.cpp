#include "formistekyeniu.h"

#include "platform/ui/uihooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifdef TARVEL_WEBENGINE
#include <QWebEngineView>
#endif

Tformistekyeni::Tformistekyeni(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formistekyeni"));
    resize(780, 555);
#ifdef TARVEL_WEBENGINE
    sitem = new QWebEngineView(this);
#else
    sitem = new QWidget(this);
    m_info = new QLabel(sitem);
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setTextInteractionFlags(Qt::TextBrowserInteraction);
    auto *inner = new QVBoxLayout(sitem);
    inner->addWidget(m_info);
#endif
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
    return webAddress + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") + machineId;
}

void Tformistekyeni::Navigate(const QString &address)
{
    m_address = address;
#ifdef TARVEL_WEBENGINE
    static_cast<QWebEngineView *>(sitem)->setUrl(QUrl(address));
#else
    // Without an embedded browser the page opens in the outside one; this window stays until
    // the user closes it, as the embedded page would.
    m_info->setText(QStringLiteral("İstek formu tarayıcınızda açıldı.<br><br><small>%1</small><br><br>"
                                   "Formu gönderdikten sonra bu pencereyi kapatınız.")
                        .arg(address.toHtmlEscaped()));
    uihooks::shellOpen(address);
#endif
}
