#pragma once

#include "shared/tabpage.h"
#include "stokayarintiU.h"

#include <QSet>

class QLabel;
class TotalsBlock;
class QMenu;
class QPushButton;

namespace dataset {
class ClientDataSet;
}
namespace grid {
class Grid;
}

/// The cart page (`ssepet`): the cart grid over the session's `sepet`, the selection buttons and
/// the overdue warning, the totals block, "Gönder" and "Excel Kaydet", the line menu, the fetch
/// each time the page is shown and the refresh after every change.
class CartPage final : public TabPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CartPage)

public:
    explicit CartPage(ClientSession &session, QWidget *parent = nullptr);

    grid::Grid *grid() const { return cxGrid2; }
    QMenu *popupMenu() const { return PopupMenu1; }

    /// The page was shown (`ssepetShow`): fetches the cart on a background fetch and the
    /// overdue warning beside it.
    void pageShown() override;
    /// Fetches the cart now, on the user-interface thread, and refreshes caption and totals.
    void SepetYukle();
    /// Recomputes the totals over the marked lines.
    void SepetToplamHesapla();
    /// Stores one line's mark on the server; false when the call did not go through (the user
    /// has been told why).
    bool SepetSecimKaydet(int sirano, int mark);
    /// "Hepsini Seç" (1) and "Seçimleri Kaldır" (0): one server call per line, in the grid's
    /// order, on a background action; the window stays responsive. A line the server did not
    /// take keeps the mark it had, and the user is told.
    void markAll(int mark);
    /// True while marking every line runs.
    bool isMarking() const { return m_marking; }
    void Deitir1Click();
    void SatrSil1Click();
    void HepsiniSil1Click();
    void Button1Click();
    void Button2Click();
    /// Column widths: proportional from 1153 px of screen width, best fit below.
    void cxGrid2Resize();

    /// The add-to-cart dialog for the row `rows` stands on (stock number `stokno`): update mode
    /// when the cart holds the stock, otherwise add mode for where the row comes from (the cart
    /// is fetched first when it has never been).
    void openAddToCart(int stokno, const dataset::ClientDataSet &rows, Tstokayarinti::Source source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    void CariBakiyeUyariBak();
    void refresh();
    bool focusLine();
    /// Sets the mark of the lines with these numbers in `sepet`.
    void setMarks(const QSet<int> &siranos, int mark);

    grid::Grid *cxGrid2;
    QMenu *PopupMenu1;
    QPushButton *Button1;
    QPushButton *Button4;
    QPushButton *Button5;
    QLabel *lbluyarbakiye;
    TotalsBlock *m_totals;
    double m_grandTotal = 0;
    bool m_marking = false;
};
