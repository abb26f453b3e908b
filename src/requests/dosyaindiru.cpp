/*
 * Downloads a setup program from the configured server, showing progress, then runs it silently
 * and ends the process. Showing the window calls FormActivate, which starts the download only
 * once, guarded by basladi. The HTTP request runs on a worker thread; progress callbacks are
 * posted back to the dialog's thread, where the progress label and bar are updated. On completion,
 * a non-empty body is written into the data folder, marked executable and launched with "/silent".
 * An empty body, a transfer error or a write error shows a message instead. Either way, the
 * process exits with code 0.
 */
#include "dosyaindiru.h"

#include "platform/config/appconfig.h"
#include "platform/datasnap/plainhttp.h"
#include "platform/ui/uihooks.h"
#include "shared/beklesinu.h"
#include "shared/style.h"
#include "shared/utils.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int OwnVersion = TARVEL_CLIENT_VERSION;
constexpr int TimeoutMs = 60000;

} // namespace

Tdosyaindir::Tdosyaindir(QWidget *AOwner, int _y) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("dosyaindir"));
    setWindowTitle(QStringLiteral("Dosya İndir"));
    setWindowFlag(Qt::Tool);
    setFixedSize(543, 309);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("mesaj"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setFont(tahoma(27));
    m_message->setStyleSheet(QStringLiteral("color: rgb(67, 76, 88);"));
    // Shows the version passed in as _y next to this build's version.
    m_message->setText(QStringLiteral("Tarvel Otomotiv B2B Programının\r\nYeni versiyonu indirilecektir\r\nLütfen "
                                      "Bekleyiniz...!\r\nVersion: %1-%2")
                           .arg(_y)
                           .arg(OwnVersion));

    bilgi = new QLabel(this);
    bilgi->setObjectName(QStringLiteral("bilgi"));
    QFont bold = bilgi->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    bilgi->setFont(bold);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setFixedHeight(33);
    m_progress->setValue(0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message, 1);
    layout->addWidget(bilgi);
    layout->addWidget(m_progress);

    m_address = appconfig::value(appconfig::Key::IndirmeSunucusu);
    // Trailing slashes are removed, so the joined address has exactly one slash before "exe".
    while (m_address.endsWith(u'/'))
        m_address.chop(1);
    m_address += QStringLiteral("/exe/TarvelSetup.exe");
}

QString Tdosyaindir::targetPath()
{
    return QDir(VeriKlasoruAl()).filePath(QStringLiteral("TarvelSetup.exe"));
}

QString Tdosyaindir::progressText(qint64 received, qint64 total)
{
    // An unknown or zero total gives empty text, which also keeps the division below from dividing
    // by zero.
    if (total <= 0)
        return QString();
    const QLocale locale;
    const double percent = double(received) / double(total) * 100.0;
    // 5 MiB received of 20 MiB gives a percentage of 25 and sizes 5.00/20.00, formatted with the
    // default locale's separators.
    return QStringLiteral("Bilgi: %") +
           QStringLiteral("%1  İndirilen: %2/%3")
               .arg(locale.toString(percent, 'f', 2), locale.toString(received / 1024.0 / 1024.0, 'f', 2),
                    locale.toString(total / 1024.0 / 1024.0, 'f', 2)) +
           QStringLiteral(" Mb");
}

void Tdosyaindir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Tdosyaindir::FormActivate()
{
    // Once per window, however often it is activated.
    if (basladi)
        return;
    basladi = true;
    // Any earlier download at the target path is deleted before the new one starts.
    QFile::remove(targetPath());

    // The download runs on a worker so the window keeps painting; progress comes back queued.
    QPointer<Tdosyaindir> self(this);
    const QUrl url(m_address);
    // The result and error text are shared between the worker and the completion callback, and
    // they outlive this method.
    auto body = std::make_shared<std::optional<QByteArray>>();
    auto error = std::make_shared<QString>();
    AsyncRun(this, [self, url, body, error] {
        *body = datasnap::httpGet(url, TimeoutMs, TimeoutMs, error.get(), [self](qint64 received, qint64 total) {
            // The progress callback runs on the worker thread, so it only posts the update to the
            // dialog's thread.
            QMetaObject::invokeMethod(
                self.data(),
                [self, received, total] {
                    if (self)
                        self->NetHTTPClient1ReceiveData(total, received);
                },
                Qt::QueuedConnection);
            return true;
        });
    })->Await([self, body, error] {
        if (!self)
            return;
        // Only a real answer is started as the setup: an error page or nothing is not.
        if (*body && !(*body)->isEmpty())
            self->downloaded(**body);
        else if (*body)
            self->NetHTTPClient1RequestError(QStringLiteral("Boş cevap"));
        else
            self->NetHTTPClient1RequestError(*error);
    });
}

void Tdosyaindir::NetHTTPClient1ReceiveData(qint64 contentLength, qint64 readCount)
{
    if (contentLength <= 0)
        return;
    bilgi->setText(progressText(readCount, contentLength));
    // The bar counts kilobytes so that large files stay within its int range.
    m_progress->setMaximum(static_cast<int>(contentLength / 1024 + 1));
    m_progress->setValue(static_cast<int>(readCount / 1024));
}

void Tdosyaindir::NetHTTPClient1RequestError(const QString &error)
{
    uihooks::showPlainMessage(QStringLiteral("Hata Oluştu !\r\nHata: ") + error);
    // Exits the process after the message, so an error ends the program with code 0.
    uihooks::exitProcess(0);
}

void Tdosyaindir::downloaded(const QByteArray &body)
{
    QFile file(targetPath());
    // A failed open or a short write takes the error path, which also exits.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size()) {
        NetHTTPClient1RequestError(file.errorString());
        return;
    }
    file.close();
    // Adds execute permission for the owner and user before the file is launched.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    uihooks::shellOpen(targetPath(), QStringLiteral("/silent"));
    uihooks::exitProcess(0);
}
