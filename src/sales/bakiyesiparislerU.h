#pragma once

#include "server/baglantiu.h"

#include <QDialog>
#include <QTimer>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TotalsBlock;

namespace dataset {
class ClientDataSet;
}
namespace datasnap {
class DataSnapConnection;
}
namespace grid {
class Grid;
}

/// "Bakiye Siparişler": the open balance lines of one customer (ordered, not yet delivered in
/// full) with their totals and the details of the focused line's order. The user may delete a
/// line's balance ("Bakiyeyi Sil"), change it ("Bakiye Değiştir") or, where the opener offers
/// it, change its price and discount ("Fiyat Değiştir"); every change goes to the server at
/// once and the list is fetched again. A change the server refuses leaves the list as it was.
///
/// Used three ways: inside the main window's "Bakiyeler" tab, from the customer selection for
/// the chosen customer, and modally for the session's customer (`openModal`). All calls are
/// foreground calls on the connection handed in.
class Tbakiyesiparisler final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tbakiyesiparisler)

public:
    /// Who opened the window: decides the columns and items offered beyond the defaults.
    enum class Opener {
        BalancesTab,       ///< the main window's "Bakiyeler" tab
        PreviousOrders,    ///< "Sipariş Bakiyeleriniz" of the previous orders
        CustomerSelection, ///< "Bakiyelerini Göster" of the customer selection
    };

    /// The window on `bagim` (used directly, opened for each call) for the customer of `bilgi`
    /// (`CARINO`). `bilgi` must outlive the window; every change sends a copy of it.
    Tbakiyesiparisler(QWidget *owner, datasnap::DataSnapConnection &bagim, TSonucBilgisi &bilgi);
    ~Tbakiyesiparisler() override;

    /// Opens the window modally for the session's customer (previous orders' "Sipariş
    /// Bakiyeleriniz"): set up for the user type, loaded, placed by `Goster`, freed afterwards.
    static void openModal(QWidget *owner, datasnap::DataSnapConnection &connection, TSonucBilgisi &session);

    /// The columns and menu items the opener offers for the session's user type: type 2 sees
    /// the first price and "Fiyat Değiştir"; sales staff (1, 2) the stock on hand and, in the
    /// tab, the ordered and given quantities; type 3 never the stock status. The customer
    /// selection always shows on hand, ordered and given.
    void prepareFor(Opener opener);
    /// Makes the window a borderless part of its owner (the "Bakiyeler" tab) without "Kapat".
    void embed();
    /// Shows a column and offers it in the column menu.
    void showColumn(const QString &field);
    /// Hides a column and withdraws it from the column menu.
    void hideColumn(const QString &field);

    /// Fetches the lines of the customer and recomputes the totals; after a failed call the
    /// list stays as it was.
    void BakiyeAlalim();
    /// Placement of the modal use: 50 px from the left, the screen's width less 100 and its
    /// height less 150, centred vertically.
    void Goster();
    /// The column widths for a screen this wide: above 1152 px the visible columns share the
    /// grid's width by weight, otherwise they fit their content. Run on every resize of the
    /// grid with the screen's width.
    void arrangeColumns(int screenWidth);

    /// "Bakiyeyi Sil", "Bakiye Değiştir", "Fiyat Değiştir" on the focused line.
    void B1Click();
    void B2Click();
    void F1Click();
    /// "Kapat", "Excel Kaydet".
    void Button1Click();
    void Button2Click();

    /// The order footer of the focused line as last fetched.
    const TSiparisDipAyrinti &orderDetails() const { return asagi; }
    grid::Grid *grid() const { return cxGrid2; }

signals:
    /// The order details of order `idno` were fetched and shown.
    void orderDetailsShown(int idno);

public slots:
    /// Escape and "Kapat" close the window; inside the tab nothing closes it.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildBottom();
    void ToplamHesapla();
    void showOrderDetails();
    void cxGridDBTableView1FocusedRecordChanged();
    /// Runs a foreground call on `bagim`; a focus change met meanwhile is fetched afterwards.
    template <typename Call> auto call(Call &&c);

    datasnap::DataSnapConnection *bagim;
    TSonucBilgisi *bilgi;
    TSiparisDipAyrinti asagi;
    dataset::ClientDataSet *bakiyesepet;
    grid::Grid *cxGrid2;
    QMenu *PopupMenu1;
    QAction *B1;
    QAction *B2;
    QAction *F1;
    QLabel *_sipdurun;
    QLabel *_teslimcinsi;
    QLabel *_kargocinsi;
    QLabel *_kargo;
    QLabel *_veren;
    QPlainTextEdit *_sizin;
    QPlainTextEdit *_bizim;
    TotalsBlock *m_totals;
    QPushButton *Button1;
    QPushButton *Button2;
    /// Focus changes are fetched when the event loop is next free: see the constructor.
    QTimer m_focusTimer;
    bool m_inCall = false;
    bool m_embedded = false;
    bool m_focusPending = false;
};
