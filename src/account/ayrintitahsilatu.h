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
class QPushButton;

/// "Evrak Ayrıntı": the rows of one collection or payment, with "PDF Al" for a collection paid
/// by the virtual POS: its receipt is fetched into the Documents folder and opened.
class Tayrinti_tahsilat final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tayrinti_tahsilat)

public:
    /// `con`: the main connection, used by "PDF Al"; `sirano`: the virtual POS payment number
    /// (0: none, no "PDF Al").
    Tayrinti_tahsilat(QWidget *owner, datasnap::DataSnapConnection &con, int sirano);
    ~Tayrinti_tahsilat() override;

    dataset::ClientDataSet *TAH() const { return m_tah; }
    grid::Grid *grid() const { return cxGrid2; }

    /// The receipt's file: the Documents folder + "sanalposodeme<number>.pdf".
    static QString receiptPath(int sirano);
    /// "PDF Al": fetches the receipt and writes it only when the whole stream arrived; an
    /// earlier file of the same name is replaced, and when it cannot be, the error box says so
    /// and nothing is opened. A written file is opened with the user's PDF viewer.
    void belgeyazClick();

    /// `TahsilatGoster`: the collection's rows and payment number on `connection` (with the
    /// reconnect routine's messages; a connection that cannot be opened leaves the window
    /// empty), then the window, modal. Errors of the calls reach the error report and the
    /// window is not shown.
    static void show(QWidget *owner, datasnap::DataSnapConnection &connection, int idno);

private:
    datasnap::DataSnapConnection &con;
    int sirano;
    dataset::ClientDataSet *m_tah;
    grid::Grid *cxGrid2;
    QPushButton *belgeyaz;
};
