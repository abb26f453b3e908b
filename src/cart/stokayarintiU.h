#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TSonucBilgisi;

namespace dataset {
class ClientDataSet;
}
namespace datasnap {
class DataSnapConnection;
}
namespace widgets {
class NumberEdit;
class SpinEdit;
} // namespace widgets

/// The item's picture: centred, scaled down proportionally to fit, never scaled up.
class ItemPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemPicture)

public:
    explicit ItemPicture(QWidget *parent = nullptr);

    /// Shows an image; a null image brings the placeholder back.
    void setImage(const QImage &image);
    /// What is shown: the item's picture or the placeholder.
    QImage image() const { return m_image; }
    bool showsPlaceholder() const { return m_placeholder; }

    /// The fixed picture shown until an item's own picture has arrived.
    static QImage placeholder();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    bool m_placeholder = true;
};

/// The add-to-cart dialog ("Sepete Ekle"): one stock item with its picture, codes and prices,
/// a quantity in whole packs and the resulting line total. The dialog only shows and
/// recomputes; the class-level opening routines fill it from the row the user picked, show it
/// modally and, on "Sipariş ekle", send the line to the server's cart.
class Tstokayarinti final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tstokayarinti)

public:
    /// Reloads the cart page after a change (the cart fetch `SepetYukle`).
    using CartReload = std::function<void()>;

    /// Where an add-mode row comes from; the captions and the VAT-inclusive price differ.
    enum class Source { StockList, NewItems, CampaignItems };

    explicit Tstokayarinti(QWidget *parent = nullptr);

    /// Pack quantity: becomes the quantity's step, proposed value and lower limit. A value
    /// below 1 counts as 1, and the upper limit is brought down to a whole number of packs.
    void Setkoliadet(int v);
    int koliadet() const { return m_koliadet; }

    /// VAT-inclusive unit price the first line total is computed from.
    double kdvlifiyat = 0;

    /// Line total from `kdvlifiyat` and the quantity (1 when the box cannot be read).
    void TutarHesapla();
    /// Line total from the VAT-inclusive box and the quantity.
    void TutarYenile();
    /// Pack rounding: the quantity becomes the next whole number of packs, within the limits.
    void adetExit();

    /// Fills the dialog in add mode from the current row of a stock-list, new-items or
    /// campaign data set.
    void fillFromStockRow(const dataset::ClientDataSet &row, Source source);
    /// Fills the dialog in update mode from the current cart line; the pack quantity comes
    /// from `stockRow` when it stands on the same item, 1 otherwise.
    void fillFromCartLine(const dataset::ClientDataSet &line, const dataset::ClientDataSet *stockRow);

    /// The quantity as it will be sent: the box's value after pack rounding and the limits.
    int quantity();

    // Opening routines. Each opens a dialog for the data set's current row, loads the item's
    // picture on `bagc`, shows the dialog modally and, on OK, sends the line on `bagc` with a
    // fresh copy of `session`; `reload` runs after a successful change.

    /// Update mode for the cart line `sepet` stands on. `stockRow` is the stock, new-items or
    /// campaign data set the user started from (for the pack quantity), or null from the cart.
    static void SepetSatirDegistir(QWidget *parent, datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                                   const dataset::ClientDataSet &sepet, const dataset::ClientDataSet *stockRow,
                                   const CartReload &reload);
    /// Add mode from the stock list row `stok` stands on.
    static void StokSepeteEkle(QWidget *parent, datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                               const dataset::ClientDataSet &stok, const CartReload &reload);
    /// Add mode from the new-items row `YENILER` stands on.
    static void YeniSepeteEkle(QWidget *parent, datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                               const dataset::ClientDataSet &YENILER, const CartReload &reload);
    /// Add mode from the campaign row `kampstok` stands on.
    static void KampanyaliSepeteEkle(QWidget *parent, datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                                     const dataset::ClientDataSet &kampstok, const CartReload &reload);

    /// Loads a stock item's picture into `picture`. An empty or incomplete stream keeps the
    /// placeholder silently; a transfer or decoding error is shown as "kind: text" in a plain
    /// message window. The connection is closed afterwards.
    static void StokResmiYukle(datasnap::DataSnapConnection &bagc, int stokno, ItemPicture *picture);
    /// Sends a new cart line built from the row's current values (`SepetEkle2`); reloads the
    /// cart when the server answers 1. Returns the server's answer (0 when nothing was sent).
    static int SepetSatirEkle(datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                              const dataset::ClientDataSet &row, double miktar, const CartReload &reload);
    /// Sends the changed cart line `sepet` stands on (`SepetGuncelle2`); reloads the cart when
    /// the server answers 1. Returns the server's answer (0 when nothing was sent).
    static int SepetSatirGuncelle(datasnap::DataSnapConnection &bagc, const TSonucBilgisi &session,
                                  const dataset::ClientDataSet &sepet, int sirano, double fiyat, double miktar,
                                  const CartReload &reload);

    ItemPicture *picture() const { return m_picture; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormActivate();
    void adetChange();
    void ParcaliTus1Click();
    void ParcaliTus2Click();

    int m_koliadet = 1;
    QLabel *barkod;
    QLabel *adi;
    QLabel *finishkod;
    QLabel *marka;
    QLabel *model;
    ItemPicture *m_picture;
    widgets::SpinEdit *adet;
    QLabel *Label2;
    QLabel *indirimoran;
    widgets::NumberEdit *birimfiyat;
    widgets::NumberEdit *indtutar;
    widgets::NumberEdit *kdvdahiltutar;
    widgets::NumberEdit *geneltutar;
    QPushButton *ParcaliTus1;
    QPushButton *ParcaliTus2;
};
