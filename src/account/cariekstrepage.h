#pragma once

#include "shared/tabpage.h"

namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}
class QMenu;

/// The account statement tab (`sccariekstre`, "Cari Ekstre"): the customer's account movements
/// in the server's order, fetched on every show into `EKSTRE`, with a running balance and a
/// debtor/creditor marker added to every row. The rows cannot be sorted, so the balance reads
/// down the list; a header filter hides rows but never changes the balances of the others.
/// "Hareket İncele" (or a double-click) asks for the document behind the row.
class StatementPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatementPage)

public:
    /// The kind of document behind a row, from its "Tür Adı".
    enum class DocumentKind {
        None = 0,
        Collection = 1, ///< exactly "Tediye" or "Tahsilat"
        Invoice = 2,    ///< any other text containing "Fatura" (case-sensitive)
    };

    explicit StatementPage(ClientSession &session, QWidget *parent = nullptr);

    grid::Grid *grid() const { return cxGrid5; }
    QMenu *popupMenu() const { return popekstre; }

    /// Every show fetches the statement again; a show while the fetch runs is ignored.
    void pageShown() override;
    bool isFetching() const;

    /// The running balance: down the rows, BAKIYE = the sum so far of BORC − ALACAK (not
    /// rounded) and D = "B" above 0, "A" below 0, a single blank at exactly 0.
    static void EkstreBakiyeHesapla(dataset::ClientDataSet &ekstre);
    static DocumentKind EvrakTuruBul(const QString &kind);

signals:
    /// "Hareket İncele" on a row whose document is an invoice or a collection.
    void documentRequested(StatementPage::DocumentKind kind, int idno);

private:
    void H1Click();

    dataset::ClientDataSet *EKSTRE;
    grid::Grid *cxGrid5;
    QMenu *popekstre;
};
