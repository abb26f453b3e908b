#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QTabWidget;
class TForm1;

namespace grid {
class Grid;
}

/// The cart page of the main window: the cart grid over `sepet`, the selection buttons and
/// the overdue warning, the totals block, "Gönder" and "Excel Kaydet", the line menu, the
/// fetch when the page is shown and the refresh after every change.
class CartPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CartPage)

public:
    /// Builds the page `ssepet` of `form`.
    explicit CartPage(TForm1 &form);

    grid::Grid *grid() const { return cxGrid2; }

    /// The page was shown: fetches the cart on a background task and the overdue warning on a
    /// thread of its own.
    void ssepetShow();
    /// Fetches the cart now, on the user-interface thread, and refreshes caption and totals.
    void SepetYukle();
    /// Recomputes the totals over the marked lines.
    void SepetToplamHesapla();
    /// Stores one line's mark on the server; false when the call did not go through.
    bool SepetSecimKaydet(int sirano, int mark);
    /// Marks all lines (1) or none (0), one server call per line.
    void markAll(int mark);
    void Deitir1Click();
    void SatrSil1Click();
    void HepsiniSil1Click();
    void Button1Click();
    void Button2Click();
    /// Column widths: proportional from 1153 px of screen width, best fit below.
    void cxGrid2Resize();

    /// The cart dialog for the stock row `stok` stands on: update mode when the cart holds the
    /// stock, add mode otherwise (the cart is fetched first when it has never been).
    void openForStock(int stokno);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage(QWidget *page);
    void refresh();
    bool focusLine();

    TForm1 &m_form;
    QTabWidget *sPageControl1;
    QWidget *ssepet;
    grid::Grid *cxGrid2;
    QLabel *lbluyarbakiye;
    QLabel *aratoplaml;
    QLabel *indiriml;
    QLabel *nettutarl;
    QLabel *vergil;
    QLabel *geneltoplaml;
};
