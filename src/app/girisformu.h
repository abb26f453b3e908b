#pragma once

#include "server/baglantiu.h"
#include "shared/utils.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ClientSession;
namespace widgets {
class BusyIndicator;
}

namespace datasnap {
class DataSnapConnection;
}

/// The login window: finds the public address, chooses the server host, fetches this machine's
/// record, compares name and password, and hands over to the update window, the request form
/// or the customer selection. Closes with Accepted after a successful login; every other way
/// out ends the process.
class Tgirisform final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tgirisform)

public:
    /// Logs in on the client session: its connection template `bagim` and session record
    /// `Bilgim`, and the dealer addresses the login chooses.
    explicit Tgirisform(ClientSession &session, QWidget *parent = nullptr);

    /// The settings file: the data folder + "/ayar.ini".
    static QString settingsFile();

    /// The windows the decision opens; tests replace them. Defaults: the update window, the
    /// request form and the customer selection.
    std::function<void(int serverVersion)> GuncellemeAc;
    std::function<void(const QString &address)> IstekFormuAc;
    std::function<bool()> CariSecimAc;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void AyarOku();
    void AyarKaydet();
    bool adiKeyDown();
    bool sifreKeyDown();
    void Button1Click();
    void Button2Click();
    void Devamet(const QString &i);
    void decide(bool dogrusonuc);
    void refuse(const QString &text, MesajTipi kind);
    /// On a worker, on an opened connection: this machine's record from the server with the
    /// machine fields filled; nothing when the call fails or the server has no record.
    static std::optional<TSonucBilgisi> GirisKontrol(datasnap::DataSnapConnection &connection, const QString &id);

    ClientSession &m_session;
    datasnap::DataSnapConnection *bagim;
    TSonucBilgisi *Bilgim;
    QString idsi;

    QLabel *Image1;
    QCheckBox *benihatirla;
    QLineEdit *adi;
    QLineEdit *sifre;
    QPushButton *Button1;
    QPushButton *Button2;
    widgets::BusyIndicator *RxGIFAnimator1;
    QLabel *RxLabel1;
};

/// The caller's public address from the public-address service, trimmed: asks until an
/// answer arrives, waiting 1000 ms after each failure (read time-out 1500 ms, connect 15000 ms).
QString DisIpAl();
