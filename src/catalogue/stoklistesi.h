#pragma once

#include "shared/tabpage.h"

namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}

class QMenu;

/// The stock list page (`sstoklistesi`): the search on a background fetch into the session's
/// `stok`, the stock grid with its columns, icons, drawn price cell and the column arrangement
/// by window width, "Temizle", and the row's hand-over to the add-to-cart dialog.
///
/// The search box belongs to the main window's search strip: the window passes its text to
/// `search` and follows `searchRunning` (the box is disabled while a search runs, then gets the
/// focus back with its text selected).
class StockListPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockListPage)

public:
    explicit StockListPage(ClientSession &session, QWidget *parent = nullptr);

    grid::Grid *grid() const { return cxGrid1; }
    QMenu *popupMenu() const { return popstok; }

    /// Enter in the search box, or the search button: makes the page current, checks the text
    /// (at least 3 letters, blanks aside) and starts the search with the text as typed. False
    /// when no search started (one is running, or the text is too short).
    bool search(const QString &text);
    /// True while a search runs.
    bool isSearching() const { return m_searching; }
    /// "Temizle": empties the list and its filters and makes the page current. Does nothing
    /// while a search runs.
    void clear();
    /// The column arrangement for the window's width (narrow up to 1152 px, wide from 1153).
    void StokKolonDuzenle();
    /// The text of the drawn price cell for a row's prices.
    static QString priceText(double list, double campaign, double net, double withVat);

signals:
    /// A search started (true) or ended (false).
    void searchRunning(bool running);
    /// Double-click or "Sepete Ekle": `rows` (the session's `stok`) stands on the row of stock
    /// `stokno`; the add-to-cart dialog opens for it.
    void addToCartRequested(int stokno, const dataset::ClientDataSet &rows);
    /// "Siparişleri Göster" on a row: the order movements of that stock.
    void orderMovementsRequested(int stokno);
    /// "Sipariş Bakiyeleriniz": the customer's open balance lines.
    void balancesRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrid();
    void cxGrid1DBTableView1DblClick();
    void S3Click();

    grid::Grid *cxGrid1;
    QMenu *popstok;
    bool m_searching = false;
};
