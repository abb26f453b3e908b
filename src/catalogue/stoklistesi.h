#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QTabWidget;
class QToolButton;
class TForm1;

namespace grid {
class Grid;
}

/// The stock list page of the main window: the search box's letter folding, the search on a
/// background task, the stock grid with its columns, icons, drawn price cell and the column
/// arrangement by window width, "Temizle", and the hand-over of a row to the cart dialog.
class StockListPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockListPage)

public:
    /// Builds the grid `cxGrid1` on the page `sstoklistesi` of `form` and takes over the
    /// search strip's box and buttons.
    explicit StockListPage(TForm1 &form);

    grid::Grid *grid() const { return cxGrid1; }

    /// Enter in the search box, or the search button: checks the text and starts the search.
    void SpeedButton2Click();
    /// "Temizle".
    void SpeedButton1Click();
    /// The column arrangement for the window's width (narrow up to 1152 px, wide from 1153).
    void StokKolonDuzenle();
    /// The text of the drawn price cell for a row's prices.
    static QString priceText(double list, double campaign, double net, double withVat);
    /// Folds a typed character: ğüşöç/ĞÜŞİÖÇ to their plain letters, ı to I.
    static QChar foldKey(QChar c);

    /// Opens the cart dialog for a stock number (add or update mode is decided by the caller).
    std::function<void(int stokno)> openCartDialog;
    /// Opens the order movements of a stock.
    std::function<void(int stokno)> openOrderMovements;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrid(QWidget *page);
    void setCaption(const QString &caption);
    void cxGrid1DBTableView1DblClick();
    void S3Click();

    TForm1 &m_form;
    QLineEdit *araedit;
    QTabWidget *sPageControl1;
    QWidget *sstoklistesi;
    QWidget *gifstokara;
    grid::Grid *cxGrid1;
};
