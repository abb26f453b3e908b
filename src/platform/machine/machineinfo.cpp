#include "machineinfo.h"

#include "platform/config/appconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#ifdef Q_OS_UNIX
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#endif

#ifdef TARVEL_WEBENGINE
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#endif

namespace {

QString firstUsableIpv4(const QList<QHostAddress> &addresses)
{
    for (const QHostAddress &address : addresses) {
        // Debian and others map the host name to 127.0.1.1 in /etc/hosts; the server wants the
        // address the machine has on its network, so loopback answers do not count.
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return {};
}

// The addresses the host name resolves to, in the resolver's order. A plain blocking lookup, so
// that worker threads (the login worker) can ask without an event loop or Qt's lookup thread.
QList<QHostAddress> hostAddresses(const QString &hostName)
{
    if (hostName.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *answer = nullptr;
    if (getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &answer) != 0)
        return {};
    QList<QHostAddress> addresses;
    for (const addrinfo *entry = answer; entry; entry = entry->ai_next)
        addresses.append(QHostAddress(entry->ai_addr));
    freeaddrinfo(answer);
    return addresses;
#else
    return QHostInfo::fromName(hostName).addresses();
#endif
}

QList<QNetworkInterface> interfacesByIndex()
{
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    std::stable_sort(interfaces.begin(), interfaces.end(),
                     [](const QNetworkInterface &a, const QNetworkInterface &b) { return a.index() < b.index(); });
    return interfaces;
}

QString readTrimmed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool isDiskName(const QString &name)
{
    // Optical drives and the kernel's own block devices never carry the machine's disk serial.
    static constexpr std::string_view skipped[] = {"loop", "ram", "zram", "dm-", "sr", "md", "nbd", "fd"};
    return std::none_of(std::begin(skipped), std::end(skipped), [&name](std::string_view prefix) {
        return name.startsWith(QLatin1StringView(prefix.data(), qsizetype(prefix.size())));
    });
}

// The first disk in name order, so that the choice is the same at every start ("nvme0n1" before
// "sda", "sda" before "sdb").
QString firstDisk(const QDir &blockDir)
{
    QStringList names = blockDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        if (!isDiskName(name))
            continue;
        // Every virtual block device (whatever its name) links into devices/virtual.
        if (QFileInfo(blockDir.filePath(name)).canonicalFilePath().contains(QLatin1StringView("/devices/virtual/")))
            continue;
        return name;
    }
    return {};
}

// udev keeps the serial it read from the drive (for SATA disks the kernel offers none in sysfs)
// in its database, one "E:KEY=value" line per property.
QString udevSerial(const QString &udevDataDir, const QString &majorMinor)
{
    if (majorMinor.isEmpty())
        return {};
    QFile file(udevDataDir + QLatin1StringView("/b") + majorMinor);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static constexpr QByteArrayView key("E:ID_SERIAL_SHORT=");
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).trimmed();
    }
    return {};
}

bool isUnreservedOrStructure(uchar c)
{
    static constexpr std::string_view kept = ":/?#[]@!$&'()*+,;=-._~";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != 0 && kept.find(char(c)) != std::string_view::npos);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

namespace machineinfo {

QString macText(const QByteArray &address)
{
    return QString::fromLatin1(address.toHex('-').toUpper());
}

QString firstAdapterMac(const QList<QByteArray> &addresses)
{
    static const QByteArray zero(6, '\0');
    QString text;
    for (const QByteArray &address : addresses) {
        // Tunnels and other links without an Ethernet-style address are no adapters of a LAN.
        if (address.size() != 6)
            continue;
        text = macText(address);
        if (address != zero)
            break;
    }
    return text;
}

QString diskSerialUnder(const QString &root)
{
    const QDir rootDir(root);
    const QDir blockDir(rootDir.filePath(QStringLiteral("sys/block")));
    const QString disk = firstDisk(blockDir);
    if (disk.isEmpty())
        throw std::runtime_error("no disk found in " + blockDir.path().toStdString());

    // nvme, mmc and SCSI drivers show the serial on the device, virtio on the disk itself.
    const QString diskDir = blockDir.filePath(disk);
    QString serial = readTrimmed(diskDir + QLatin1StringView("/device/serial"));
    if (serial.isEmpty())
        serial = readTrimmed(diskDir + QLatin1StringView("/serial"));
    if (serial.isEmpty())
        serial = udevSerial(rootDir.filePath(QStringLiteral("run/udev/data")),
                            readTrimmed(diskDir + QLatin1StringView("/dev")));
    if (serial.isEmpty())
        throw std::runtime_error("no serial number readable for disk " + disk.toStdString());
    return serial.toUpper();
}

} // namespace machineinfo

QString BilgisayarAdiAl()
{
    return QSysInfo::machineHostName();
}

QString KullaniciAdiAl()
{
#ifdef Q_OS_UNIX
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

QString IcIpAl()
{
    const QString resolved = firstUsableIpv4(hostAddresses(QSysInfo::machineHostName()));
    if (!resolved.isEmpty())
        return resolved;
    for (const QNetworkInterface &interface : interfacesByIndex()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QList<QHostAddress> addresses;
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            addresses.append(entry.ip());
        const QString address = firstUsableIpv4(addresses);
        if (!address.isEmpty())
            return address;
    }
    return QStringLiteral("127.0.0.1");
}

QString MacAdresiAl()
{
    QList<QByteArray> addresses;
    for (const QNetworkInterface &interface : interfacesByIndex()) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // Qt writes the address as colon-separated hexadecimal pairs.
        addresses.append(QByteArray::fromHex(interface.hardwareAddress().toLatin1()));
    }
    return machineinfo::firstAdapterMac(addresses);
}

QString DiskSeriNoAl()
{
    return machineinfo::diskSerialUnder(QStringLiteral("/"));
}

QString BilgisayarIdAl(const std::function<QString()> &diskSerial, const std::function<QString()> &macAddress)
{
    const auto read = [](const std::function<QString()> &source) -> QString {
        if (!source)
            return {};
        try {
            return source().trimmed();
        } catch (...) {
            // A source that fails simply gives nothing; the next source (or an empty
            // identifier) takes its place.
            return {};
        }
    };

    QString id = read(diskSerial);
    if (id.isEmpty())
        id = read(macAddress);
    id.remove(QLatin1Char(' '));

    // Two of the dealer's machines must present one identifier to the server.
    const QString shared = appconfig::value(appconfig::Key::OrtakBilgisayarId).trimmed();
    if (id.isEmpty() || shared.isEmpty())
        return id;
    for (const appconfig::Key key : {appconfig::Key::DiskSeri1, appconfig::Key::DiskSeri2}) {
        const QString special = appconfig::value(key).remove(QLatin1Char(' '));
        if (!special.isEmpty() && id == special)
            return shared;
    }
    return id;
}

QString BilgisayarIdAl()
{
    return BilgisayarIdAl(DiskSeriNoAl, MacAdresiAl);
}

QString VeriKlasoruAl()
{
    QString folder = appconfig::value(appconfig::Key::VeriKlasoru);
    if (folder.isEmpty()) {
        // The folder holds the remembered login (ayar.ini): per-user settings that follow the
        // user. On Windows that is the roaming application-data folder (%APPDATA%, which Qt's
        // generic locations do not name); elsewhere it is the user's settings folder
        // (~/.config), not the data folder (~/.local/share) meant for bulk data.
#ifdef Q_OS_WIN
        const QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
        // Without a base folder this becomes "/tarveloto", a folder at the root.
        folder = base + QLatin1StringView("/tarveloto");
    }
    QDir().mkpath(folder);
    return folder;
}

QString BelgelerKlasoruAl()
{
    const QString folder = appconfig::value(appconfig::Key::BelgelerKlasoru);
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString UrlKodla(const QString &address)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = address.toUtf8();
    QByteArray encoded;
    encoded.reserve(utf8.size() * 3);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = uchar(utf8[i]);
        const bool alreadyEncoded =
            c == '%' && i + 2 < utf8.size() && isHexDigit(utf8[i + 1]) && isHexDigit(utf8[i + 2]);
        if (alreadyEncoded || isUnreservedOrStructure(c)) {
            encoded.append(char(c));
        } else {
            // A lone "%" is encoded too: left alone it would make the address invalid.
            encoded.append('%');
            encoded.append(hex[c >> 4]);
            encoded.append(hex[c & 0xF]);
        }
    }
    return QString::fromLatin1(encoded);
}

QString ChromeYolu()
{
#ifdef Q_OS_WIN
    const QStringList candidates{
        QStringLiteral("C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files (x86)\\Google\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files\\Google\\Chrome\\chrome.exe"),
        QLatin1StringView("C:\\Users\\") + KullaniciAdiAl() +
            QLatin1StringView("\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe"),
    };
    for (const QString &path : candidates) {
        if (QFile::exists(path))
            return path;
    }
    return {};
#else
    // In order of preference; each is looked for in /usr/bin first (where the distribution
    // installs it, even when PATH is odd), then anywhere on PATH.
    static constexpr std::string_view names[] = {"chromium", "chromium-browser", "google-chrome",
                                                 "google-chrome-stable", "firefox"};
    for (std::string_view name : names) {
        const QString program = QString::fromLatin1(name.data(), qsizetype(name.size()));
        const QFileInfo installed(QLatin1StringView("/usr/bin/") + program);
        if (installed.isFile() && installed.isExecutable())
            return installed.filePath();
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return found;
    }
    return {};
#endif
}

int IESurumu()
{
#ifdef TARVEL_WEBENGINE
    // The embedded engine is Qt WebEngine's Chromium: its major version (102 for Qt 6.4) is the
    // one a page's needs are measured against.
    return QByteArray(qWebEngineChromiumVersion()).split('.').value(0).toInt(); // "102.0.5005.177"
#else
    return 0;
#endif
}
