#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TSonucBilgisi;

namespace dataset {
class ClientDataSet;
}
namespace datasnap {
class DataSnapConnection;
}

/// The order confirmation ("Sipariş Onay"): the user picks the delivery kind, the cargo kind
/// and the cargo company of the chosen kind and may write a note. "Evet" checks the three
/// choices and closes with Accepted, leaving their ids in `td`, `kt` and `KN`; "Hayır" and the
/// close box close with Rejected.
class TONAYSIP final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TONAYSIP)

public:
    /// Creates the window as a child of `owner` (centred on it) for one order: keeps the
    /// connection and the session record (not copied) for the window's lifetime, shows the
    /// overdue warning and the summary of user, customer and total, and fills the delivery
    /// and cargo kinds from the server. A connection that cannot be opened leaves both groups
    /// empty; the window opens all the same.
    static std::unique_ptr<TONAYSIP> Ac(QWidget *owner, datasnap::DataSnapConnection &connection, const QString &uyari,
                                        TSonucBilgisi &bilgi, double toplam);

    /// The note as it is sent: the lines of the note box joined with "\r\n".
    QString aciklama() const;

    datasnap::DataSnapConnection *bagc = nullptr;
    TSonucBilgisi *sbilgi = nullptr;
    QString toplam; ///< the order total as the summary shows it
    qint32 td = 0;  ///< id of the chosen delivery kind, set by "Evet"
    qint32 kt = 0;  ///< id of the chosen cargo kind, set by "Evet"
    qint32 KN = 0;  ///< SIRANO of the chosen cargo company, set by "Evet"
    /// The cargo companies of the chosen cargo kind ("ADI", "SIRANO", "UYARI").
    dataset::ClientDataSet *kargo;

private:
    explicit TONAYSIP(QWidget *parent);

    void TeslimKargoDoldur();
    void KargolarDoldur(qint32 kargoTuru);
    void boxkargoClick();
    void kargocomboChange();
    void Button1Click();
    /// The row of `kargo` behind the drop-down's chosen entry; -1 for the blank entry or none.
    int chosenCompanyRow() const;

    QGroupBox *teslimbox;
    QButtonGroup *teslimButtons;
    QGroupBox *boxkargo;
    QButtonGroup *kargoButtons;
    QComboBox *kargocombo;
    QLabel *uyarikargo;
    QPlainTextEdit *aciklamagir;
    QLabel *summaryLabel;
    QLabel *warningLabel;
    QPushButton *Button1;
    QPushButton *Button2;
};

/// "Gönder" on the cart tab: when the cart data set holds a marked line, opens the order
/// confirmation over `owner` with the overdue warning and the order total; after "Evet" asks
/// the server to turn the customer's marked lines into an order with the chosen delivery,
/// cargo kind, cargo company and note, tells the user the outcome and, when the order was
/// recorded, fetches the cart again through `sepetYukle`. True when the order was recorded.
bool SiparisGonder(QWidget *owner, dataset::ClientDataSet &sepet, datasnap::DataSnapConnection &bagc,
                   TSonucBilgisi &sbilgi, const QString &uyari, double toplam, const std::function<void()> &sepetYukle);
