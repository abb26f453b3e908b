#pragma once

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
class TotalsBlock;

/// "Evrak Ayrıntısı": the lines of one invoice (`fatura`), its header — date, kind,
/// representative, number, payment term — and the invoice's own totals (`alt`), which are shown
/// as the dealer's accounting computed them.
class Tayrinti_fatura final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tayrinti_fatura)

public:
    explicit Tayrinti_fatura(QWidget *owner = nullptr);
    ~Tayrinti_fatura() override;

    dataset::ClientDataSet *fatura() const { return m_fatura; }
    dataset::ClientDataSet *alt() const { return m_alt; }
    grid::Grid *grid() const { return cxGrid2; }

    /// Fits the columns to their content (they keep filling the grid's width), fills the header
    /// labels from the current line and the totals from `alt`, places the window (40 px from the
    /// screen's left, the screen's width − 80 and height − 150) and gives the amounts
    /// "#,###,##0.00".
    void EnIyile();

    /// `FaturaGoster`: the invoice's lines and totals on `connection`, opened once with the
    /// reconnect routine's messages (a connection that cannot be opened leaves the window
    /// empty), then the window, modal. Errors of the calls reach the error report and the window is not shown.
    static void show(QWidget *owner, datasnap::DataSnapConnection &connection, int carino, int idno);

private:
    dataset::ClientDataSet *m_fatura;
    dataset::ClientDataSet *m_alt;
    grid::Grid *cxGrid2;
    QLabel *_tarih;
    QLabel *_evrakcinsi;
    QLabel *_saticiadi;
    QLabel *_evrakno;
    QLabel *_vadegun;
    TotalsBlock *m_totals;
};
