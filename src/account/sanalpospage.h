#pragma once

#include "shared/tabpage.h"

namespace widgets {
class WebView;
}

/// The "Sanal Pos" page (`ss`): paying the account balance by card on the dealer's payment page.
/// Every show asks the server for the customer's balance and opens the payment page (the
/// OdemeSayfasi setting) with the customer's number, name and balance: inside the page when the program has a browser
/// engine new enough, otherwise in the user's browser, otherwise not at all, with a warning.
class VirtualPosPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VirtualPosPage)

public:
    explicit VirtualPosPage(ClientSession &session, QWidget *parent = nullptr);

    widgets::WebView *browser() const { return sitem; }

    /// The payment address: `base` + "?carino=" + the customer number + "&sube=MERKEZ&firmasi="
    /// + the name + "&bakiye=" + the balance text. The name and the balance are percent-encoded
    /// as UTF-8, so a name such as "A & B OTOMOTİV" or a balance with "+" arrives as it is.
    static QString paymentAddress(const QString &base, int carino, const QString &name, const QString &balance);

    /// `ssShow`: asks the server for the balance on a worker (a show while the question runs is
    /// ignored); the answer opens the page.
    void pageShown() override;
    /// True while the balance is being asked.
    bool isAsking() const { return m_asking; }

signals:
    /// The balance could not be had: the stock list should become the current page.
    void stockListRequested();

private:
    /// With the balance as the server wrote it (empty on any failure): the payment page, or the
    /// connection message and back to the stock list.
    void CariDurumAlindi(const QString &balance);

    widgets::WebView *sitem;
    bool m_asking = false;
};
