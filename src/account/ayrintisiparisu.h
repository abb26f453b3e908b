#pragma once

#include "server/baglantiu.h"

#include <QDialog>

namespace datasnap {
class DataSnapConnection;
}
namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}
class QLabel;
class QPlainTextEdit;
class TotalsBlock;

/// "Sipariş Ayrıntısı": the lines of one order sent earlier, its totals (a flat 20 % tax on the
/// net amount) and its footer — state, delivery, cargo, the two notes with the seller's note
/// appended. Filled on the user-interface thread on the main connection before it is shown.
class Tayrinti_siparis final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tayrinti_siparis)

public:
    explicit Tayrinti_siparis(QWidget *owner = nullptr);
    ~Tayrinti_siparis() override;

    /// The order's lines (`sepet`) and footer (`asagi`), fetched by the opener.
    dataset::ClientDataSet *sepet() const { return m_sepet; }
    TSiparisDipAyrinti asagi;

    /// Computes the totals, fills the footer and places the window (screen width − 100, height
    /// − 150, 50 px from the left).
    void SepetHesapla();

    grid::Grid *grid() const { return cxGrid2; }

    /// "Siparişi İncele": fetches the lines and the footer of order `idno` on `connection` and
    /// shows the window modally. Errors of the calls reach the error report and the window is
    /// not shown.
    static void open(QWidget *owner, datasnap::DataSnapConnection &connection, int carino, int idno);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    dataset::ClientDataSet *m_sepet;
    grid::Grid *cxGrid2;
    QLabel *_sipdurun;
    QLabel *_teslimcinsi;
    QLabel *_kargocinsi;
    QLabel *_kargo;
    QLabel *_veren;
    QPlainTextEdit *_sizin;
    QPlainTextEdit *_bizim;
    TotalsBlock *m_totals;
};
