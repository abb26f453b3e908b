#include "config.h"

#include "db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <functional>
#include <optional>

namespace dealer {
namespace {

// One key of the file: its section, its name and what reads its value into the config (an
// empty answer) or says what is wrong with it.
struct Key
{
    const char *section;
    const char *name;
    std::function<QString(const QString &value, ServerConfig &config)> read;
};

// An IPv4 or IPv6 address written out (no host name: nothing is looked up at start).
bool isIpAddress(const QString &value)
{
    const QByteArray text = value.toLatin1();
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.constData(), buffer) == 1 || inet_pton(AF_INET6, text.constData(), buffer) == 1;
}

// A whole number in [low, high], or nothing.
std::optional<qint64> number(const QString &value, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

// "1048576", "512k", "1M", "1G" (powers of 1024).
std::optional<qint64> byteSize(const QString &value)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,10})\\s*([kKmMgG]?)$"));
    const QRegularExpressionMatch m = form.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    qint64 n = m.captured(1).toLongLong();
    const QString suffix = m.captured(2).toLower();
    if (suffix == u"k")
        n <<= 10;
    else if (suffix == u"m")
        n <<= 20;
    else if (suffix == u"g")
        n <<= 30;
    return n;
}

const QList<Key> &keys()
{
    static const QList<Key> all{
        {"server", "address",
         [](const QString &v, ServerConfig &c) -> QString {
             if (!isIpAddress(v))
                 return QStringLiteral("address bir IP adresi olmalı (127.0.0.1, 0.0.0.0, ::): ") + v;
             c.address = v;
             return QString();
         }},
        {"server", "port",
         [](const QString &v, ServerConfig &c) -> QString {
             const auto n = number(v, 0, 65535);
             if (!n)
                 return QStringLiteral("port 0 ile 65535 arasında bir sayı olmalı: ") + v;
             c.port = int(*n);
             return QString();
         }},
        {"server", "database",
         [](const QString &v, ServerConfig &c) -> QString {
             if (v.isEmpty())
                 return QStringLiteral("database boş");
             if (v.contains(u"://") && Db::engineOf(v) != Engine::Postgres)
                 return QStringLiteral("database bir SQLite dosyasının yolu ya da postgresql://… olmalı: ") +
                        Db::withoutPassword(v);
             if (Db::engineOf(v) == Engine::Postgres && !QUrl(v, QUrl::StrictMode).isValid())
                 return QStringLiteral("database geçerli bir postgresql:// adresi değil: ") + Db::withoutPassword(v);
             c.database = v;
             return QString();
         }},
        {"server", "threads",
         [](const QString &v, ServerConfig &c) -> QString {
             const auto n = number(v, 1, 1024);
             if (!n)
                 return QStringLiteral("threads 1 ile 1024 arasında olmalı: ") + v;
             c.options.workers = int(*n);
             return QString();
         }},
        {"limits", "request_timeout",
         [](const QString &v, ServerConfig &c) -> QString {
             const auto n = number(v, 1, 3600);
             if (!n)
                 return QStringLiteral("request_timeout 1 ile 3600 saniye arasında olmalı: ") + v;
             c.options.headTimeoutMs = c.options.writeTimeoutMs = int(*n) * 1000;
             return QString();
         }},
        {"limits", "max_request_size",
         [](const QString &v, ServerConfig &c) -> QString {
             const auto n = byteSize(v);
             if (!n || *n < 1024 || *n > (qint64(1) << 30))
                 return QStringLiteral("max_request_size 1k ile 1G arasında olmalı (bayt; k, M, G ekleriyle): ") + v;
             c.options.maxBodyBytes = std::size_t(*n);
             return QString();
         }},
        {"log", "level",
         [](const QString &v, ServerConfig &c) -> QString {
             static const QStringList levels{QStringLiteral("error"), QStringLiteral("warning"), QStringLiteral("info"),
                                             QStringLiteral("debug")};
             if (!levels.contains(v))
                 return QStringLiteral("level error, warning, info ya da debug olmalı: ") + v;
             c.logLevel = v;
             return QString();
         }},
    };
    return all;
}

} // namespace

ServerConfig readServerConfig(const QString &file, QStringList &problems)
{
    ServerConfig config;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("%1: okunamadı (%2)").arg(file, f.errorString());
        return config;
    }
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) // written by an editor that marks UTF-8
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n'); // a \r before it goes with trimmed()
    QString section;
    bool knownSection = false;
    QSet<QString> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const auto problem = [&](const QString &text) {
            problems << QStringLiteral("%1:%2: %3").arg(file).arg(i + 1).arg(text);
        };
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) {
                problem(QStringLiteral("bölüm adı ] ile bitmeli: ") + line);
                continue;
            }
            section = line.mid(1, line.size() - 2).trimmed();
            knownSection = std::any_of(keys().begin(), keys().end(),
                                       [&](const Key &k) { return section == QLatin1String(k.section); });
            if (!knownSection)
                problem(QStringLiteral("bilinmeyen bölüm [%1] (server, limits, log)").arg(section));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            problem(QStringLiteral("anahtar=değer bekleniyordu: ") + line);
            continue;
        }
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section.isEmpty()) {
            problem(QStringLiteral("%1 bir bölümün içinde olmalı ([server], [limits] ya da [log])").arg(name));
            continue;
        }
        if (!knownSection)
            continue; // said once, at the section
        const auto key = std::find_if(keys().begin(), keys().end(), [&](const Key &k) {
            return section == QLatin1String(k.section) && name == QLatin1String(k.name);
        });
        if (key == keys().end()) {
            problem(QStringLiteral("[%1] bölümünde bilinmeyen anahtar: %2").arg(section, name));
            continue;
        }
        if (seen.contains(section + u'.' + name)) {
            problem(QStringLiteral("%1 ikinci kez verilmiş").arg(name));
            continue;
        }
        seen.insert(section + u'.' + name);
        if (const QString wrong = key->read(value, config); !wrong.isEmpty())
            problem(wrong);
    }
    if (!config.database.isEmpty() && Db::engineOf(config.database) == Engine::Sqlite)
        config.database = QDir::cleanPath(QFileInfo(file).absoluteDir().absoluteFilePath(config.database));
    return config;
}

void applyLogLevel(const QString &level)
{
    QString rules = QStringLiteral("qt.*.debug=false\n");
    if (level != u"debug")
        rules += QStringLiteral("*.debug=false\n");
    if (level == u"warning" || level == u"error")
        rules += QStringLiteral("*.info=false\n");
    if (level == u"error")
        rules += QStringLiteral("*.warning=false\n");
    QLoggingCategory::setFilterRules(rules);
}

} // namespace dealer
