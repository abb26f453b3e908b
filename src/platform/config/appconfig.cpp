/*
 * Keeps a table of each setting's INI name and compiled-in default, indexed by Key. Next to it is
 * a process-wide map of values read from the section [ayarlar] of the file named by TARVEL_CONFIG.
 * `value` loads that file on first use under a mutex, then returns the file's value when there is
 * one and the default otherwise. `reload` reads the file again under the same mutex.
 */
#include "appconfig.h"

#include <QHash>
#include <QMutex>
#include <QSettings>
#include <array>

namespace appconfig {
namespace {

struct Entry
{
    Key key;
    QLatin1StringView name;
    QLatin1StringView defaultValue;
};

// Defaults point at a dealer server on this machine, so that a build without a settings file
// still talks to the substitute server of the demo.
constexpr std::array entries{
    Entry{Key::SunucuAdresi, QLatin1StringView("SunucuAdresi"), QLatin1StringView("127.0.0.1")},
    Entry{Key::Port, QLatin1StringView("Port"), QLatin1StringView("9090")},
    Entry{Key::BayiDisIp, QLatin1StringView("BayiDisIp"), QLatin1StringView("")},
    Entry{Key::BayiLanAdresi, QLatin1StringView("BayiLanAdresi"), QLatin1StringView("127.0.0.1")},
    Entry{Key::DisIpServisi, QLatin1StringView("DisIpServisi"), QLatin1StringView("http://127.0.0.1:9090/ip")},
    Entry{Key::OdemeSayfasi, QLatin1StringView("OdemeSayfasi"), QLatin1StringView("http://127.0.0.1:9090/odeme")},
    Entry{Key::IndirmeSunucusu, QLatin1StringView("IndirmeSunucusu"), QLatin1StringView("http://127.0.0.1:9090")},
    Entry{Key::WebSitesi, QLatin1StringView("WebSitesi"), QLatin1StringView("http://127.0.0.1:9090/")},
    Entry{Key::VeriKlasoru, QLatin1StringView("VeriKlasoru"), QLatin1StringView("")},
    Entry{Key::BelgelerKlasoru, QLatin1StringView("BelgelerKlasoru"), QLatin1StringView("")},
    Entry{Key::DiskSeri1, QLatin1StringView("DiskSeri1"), QLatin1StringView("")},
    Entry{Key::DiskSeri2, QLatin1StringView("DiskSeri2"), QLatin1StringView("")},
    Entry{Key::OrtakBilgisayarId, QLatin1StringView("OrtakBilgisayarId"), QLatin1StringView("")},
};

const Entry &entry(Key key)
{
    // Indexes by the enum's number. The static_assert below keeps each entry at its Key's
    // position.
    return entries[static_cast<std::size_t>(key)];
}

struct Overrides
{
    QMutex mutex;
    bool loaded = false;
    QHash<Key, QString> values;
};

Overrides &overrides()
{
    // Created on the first call. Its mutex guards both `loaded` and `values`.
    static Overrides o;
    return o;
}

// The caller must hold the mutex. Values are cleared first, so after a reload a removed key or an
// unset variable falls back to the defaults. `loaded` is set even when no file is named, so the
// variable is read only once until reload.
void loadLocked(Overrides &o)
{
    o.values.clear();
    o.loaded = true;
    const QString path = qEnvironmentVariable("TARVEL_CONFIG");
    if (path.isEmpty())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("ayarlar"));
    for (const Entry &e : entries) {
        const QString name = e.name;
        // Only keys present in the file override their defaults. A missing or unreadable file
        // contains nothing, so every setting keeps its default.
        if (file.contains(name))
            o.values.insert(e.key, file.value(name).toString());
    }
}

} // namespace

// Checked at compile time: adding a Key without placing its entry at the same position fails the
// build instead of returning another setting's name or default.
static_assert(
    [] {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (static_cast<std::size_t>(entries[i].key) != i)
                return false;
        return true;
    }(),
    "entries must follow the order of Key");

QString keyName(Key key)
{
    return entry(key).name;
}

QString defaultValue(Key key)
{
    return entry(key).defaultValue;
}

QString value(Key key)
{
    Overrides &o = overrides();
    QMutexLocker lock(&o.mutex);
    if (!o.loaded)
        loadLocked(o);
    const auto it = o.values.constFind(key);
    return it != o.values.cend() ? *it : defaultValue(key);
}

void reload()
{
    Overrides &o = overrides();
    QMutexLocker lock(&o.mutex);
    loadLocked(o);
}

} // namespace appconfig
