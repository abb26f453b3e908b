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

/// "Sipariş Hareketleri": order lines across all orders of the customer, of every stock (stock
/// number 0, "Tüm Siparişler") or of one stock ("Siparişleri Göster"), with what was delivered
/// and what remains. Fetched on the window's own connection before it is shown.
class Ttumsiparisler final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ttumsiparisler)

public:
    Ttumsiparisler(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session,
                   int stokno);
    ~Ttumsiparisler() override;

    /// Fetches the movements (`TumSiparislerVer` with the customer and the stock number); errors
    /// are thrown to the caller.
    void Getir();
    /// Places the window 50 px from the screen's left and top, its width the screen's less 100 and
    /// its height less 150.
    void Goster();

    grid::Grid *grid() const { return cxGrid1; }
    int stokno() const { return m_stokno; }

    /// `SiparisHareketleriGoster`: the window for that stock (0: all), with the user type's
    /// columns, fetched and shown modally; a failed fetch reaches the error report and nothing
    /// is shown.
    static void show(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session,
                     int stokno);

private:
    std::unique_ptr<datasnap::DataSnapConnection> m_connection;
    TSonucBilgisi m_session;
    int m_stokno;
    dataset::ClientDataSet *bakiyesepet;
    grid::Grid *cxGrid1;
};
