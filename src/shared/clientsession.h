#pragma once

#include "platform/datasnap/dsconnection.h"
#include "server/baglantiu.h"

#include <QObject>
#include <QString>

namespace dataset {
class ClientDataSet;
}

/// What every page and window of one logged-in client shares, handed to each by reference: the
/// connection template `bagc`, the session record `sbilgi`, the dealer's addresses the login
/// chose and the data sets that more than one page reads.
///
/// The session lives on the user-interface thread and is touched only there. A worker never
/// reads it: what a call needs (a clone of `bagc`, a copy of `sbilgi`, a customer number) is
/// taken when the call starts.
class ClientSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientSession)

public:
    /// A session with the connection set to the dealer's port and the record's machine fields
    /// (computer, user, local address, machine identifier) filled; nobody is logged in yet.
    explicit ClientSession(QObject *parent = nullptr);
    ~ClientSession() override;

    /// The connection template: every server call clones it or opens it for one call.
    datasnap::DataSnapConnection bagc;
    /// The session record of the logged-in user, filled by the login.
    TSonucBilgisi sbilgi;

    /// Host name or address of the dealer's server, chosen by the login (empty until then).
    QString sunucuAdresi;
    /// Base address of the dealer's web forms, ending in "/" (empty until the login).
    QString webAdresi;

    /// The stock search result: filled by the stock list, read by the add-to-cart dialog.
    dataset::ClientDataSet *const stok;
    /// The last fetched copy of the cart: filled by the cart page, read by the stock list, the
    /// add-to-cart dialog and the order.
    dataset::ClientDataSet *const sepet;
};
