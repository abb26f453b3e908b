#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace datasnap {
class DataSnapConnection;
}

/// The update window: when the server expects another program version, downloads the new
/// setup program, starts it with "/silent" and ends this program.
class Tdosyaindir final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tdosyaindir)

public:
    /// `_y` is the version the server reported.
    Tdosyaindir(QWidget *AOwner, int _y);

    /// The connection handed in by the login window (not used here).
    datasnap::DataSnapConnection *bag = nullptr;

    /// The download address (the download server's "/exe/TarvelSetup.exe").
    QString downloadAddress() const { return m_address; }
    /// Where the setup is saved: the local data folder + "/TarvelSetup.exe".
    static QString targetPath();
    /// The status text for a progress report; empty when the length is unknown (0 or less).
    static QString progressText(qint64 received, qint64 total);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void NetHTTPClient1ReceiveData(qint64 contentLength, qint64 readCount);
    void NetHTTPClient1RequestError(const QString &error);
    void downloaded(const QByteArray &body);

    QLabel *m_message;
    QLabel *bilgi;
    QProgressBar *m_progress;
    QString m_address;
    bool basladi = false;
};
