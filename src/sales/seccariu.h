#pragma once

#include "platform/dataset/table.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSonucBilgisi;

namespace dataset {
class ClientDataSet;
}
namespace datasnap {
class DataSnapConnection;
}
namespace grid {
class Grid;
}

/// The customer selection of sales staff ("Cari Seçimi"): lists, searches and chooses the
/// customer the representative works for, shows the order-status counts and opens customer
/// reports. Choosing writes the customer into the session record and closes with Accepted.
class Tseccari final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tseccari)

public:
    explicit Tseccari(QWidget *parent = nullptr);

    /// Set by the opener before the window is shown: the shared connection and the session
    /// record itself (not a copy).
    datasnap::DataSnapConnection *bag = nullptr;
    TSonucBilgisi *bilgim = nullptr;

    /// The cart count on `sepettus` (empty below 1).
    void SepetSayisiYaz();
    /// The six order-status counts on their buttons.
    void TusSonuclari();

    /// The report file of a report number and customer: Documents + "/rapor<raporno+carino>.pdf".
    static QString reportPath(int raporno, int carino);

    dataset::ClientDataSet *CARILER;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CariBul();
    void CariDurumListele(int n);
    void CariSec();
    /// "Bakiyelerini Göster": the focused customer's balance orders, maximised and modal.
    void B1Click();
    void focusedRecordChanged();
    void RaporAc(int raporno, int carino, const QString &saticiadi, const QDate &tarih1, const QDate &tarih2);
    void report(int raporno, bool needsRow, bool single, bool sessionCustomer);
    void load(std::optional<dataset::Table> table);

    QPushButton *statusButton(const char *name, const char *tooltip);
    QLabel *detail(const char *name);

    /// The status buttons and the detail labels by their names.
    QHash<QByteArray, QPushButton *> m_statusButtons;
    QHash<QByteArray, QLabel *> m_details;
    QLineEdit *NEdit1;
    grid::Grid *cxGrid1;
    QGroupBox *groupBox;
    QPushButton *Button1;
    QPushButton *Button2;
};
