#pragma once

#include <QString>

/// The dealer's fixed settings of the build (server host, addresses, web pages, folders), with
/// compiled-in defaults that an INI file named by the environment variable TARVEL_CONFIG
/// overrides (section [ayarlar]). Tests and the demo always name such a file.
namespace appconfig {

enum class Key {
    SunucuAdresi,      ///< public host name of the dealer's server
    Port,              ///< the server's DataSnap port
    BayiDisIp,         ///< the dealer's own public address
    BayiLanAdresi,     ///< the server's address inside the dealer's network
    DisIpServisi,      ///< plain-text service answering the caller's public address
    OdemeSayfasi,      ///< payment page of the payment provider
    IndirmeSunucusu,   ///< download server of the setup program
    WebSitesi,         ///< the dealer's web site
    VeriKlasoru,       ///< overrides the data folder (empty: the user's application-data folder)
    BelgelerKlasoru,   ///< overrides the Documents folder (empty: the user's Documents folder)
    DiskSeri1,         ///< first of the two disk serials that share one machine identifier
    DiskSeri2,         ///< second of them
    OrtakBilgisayarId, ///< the identifier both of them present to the server
};

/// The INI key of a setting, e.g. "SunucuAdresi".
QString keyName(Key key);

/// The compiled-in default of a setting.
QString defaultValue(Key key);

/// The setting's value: the file's value when TARVEL_CONFIG names a file that has the key,
/// otherwise the default. The file is read once; `reload()` reads it again.
QString value(Key key);

/// Reads TARVEL_CONFIG's file again (tests change the file or the variable).
void reload();

} // namespace appconfig
