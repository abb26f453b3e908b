#pragma once

#include "server/baglantiu.h"

#include <QDialog>
#include <memory>

namespace datasnap {
class DataSnapConnection;
}
namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}
class QDateEdit;
class QPushButton;
class QTabWidget;

/// "Raporlar": two period reports the server computes for the logged-in sales user — the orders
/// received, grouped by representative ("Alınan Siparişler"), and the stock items sold
/// ("Satılan Stoklar"). "Göster" runs the report of the current tab only, with the two dates as
/// whole days (an end before the start is sent as it is); the other tab keeps what it showed.
/// The calls run on the window's own connection, on the user-interface thread.
class Traporform final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Traporform)

public:
    /// The window with a clone of `connection` (`bag`) and the session record it reads (`sbilgi`).
    Traporform(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session);
    ~Traporform() override;

    void Button1Click();

private:
    grid::Grid *makeGrid(QWidget *page, const char *name);

    std::unique_ptr<datasnap::DataSnapConnection> bag;
    const TSonucBilgisi &sbilgi;
    dataset::ClientDataSet *siparis;
    dataset::ClientDataSet *stok;
    QDateEdit *tarih1;
    QDateEdit *tarih2;
    QPushButton *Button1;
    QTabWidget *pages;
    grid::Grid *siparisGrid;
    grid::Grid *stokGrid;
};
