#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Facts about this machine and its user (names, addresses, disk serial, machine identifier),
// the program's folders, URL encoding and the location of an outside browser. None of them
// keeps state between calls; all except the folder routines may run on worker threads.

/// The computer's host name, whole; empty when the system does not give one.
QString BilgisayarAdiAl();

/// The name of the user the program runs as, whole; empty when it cannot be determined.
QString KullaniciAdiAl();

/// The local IPv4 address in dotted-decimal form: the first non-loopback IPv4 address the host
/// name resolves to, else the first non-loopback IPv4 address of an interface that is up, else
/// "127.0.0.1". Blocking; needs no event loop.
QString IcIpAl();

/// The first network adapter's MAC address as "AA-BB-CC-DD-EE-FF" (adapters by interface index,
/// loopback left out, an all-zero address passed over for the next); empty when there is none.
QString MacAdresiAl();

/// The first disk's serial number in upper case. Throws std::runtime_error when there is no disk
/// or its serial cannot be read.
QString DiskSeriNoAl();

/// The machine identifier sent at login: the disk serial, or the MAC address when there is none,
/// without spaces; the two configured special serials become the configured shared identifier.
QString BilgisayarIdAl();

/// BilgisayarIdAl with its two sources given. An exception from either source counts as an
/// empty text.
QString BilgisayarIdAl(const std::function<QString()> &diskSerial, const std::function<QString()> &macAddress);

/// The data folder (the configured one, else "tarveloto" under the user's settings folder),
/// created when missing.
QString VeriKlasoruAl();

/// The Documents folder (the configured one, else the user's); empty when it is unknown.
QString BelgelerKlasoruAl();

/// Percent-encodes a complete address: structure characters and unreserved ones stay, every other
/// character is encoded as UTF-8 bytes ("ÇAKIR OTO" → "%C3%87AKIR%20OTO"); an existing "%XX"
/// stays as it is.
QString UrlKodla(const QString &address);

/// The path of an installed outside browser program (Chromium, Chrome, then Firefox); empty when
/// none is found.
QString ChromeYolu();

/// The embedded browser engine's major version; 0 when the program is built without one.
int IESurumu();

/// The readers behind the routines above, open to tests.
namespace machineinfo {

/// A 6-byte hardware address as "AA-BB-CC-DD-EE-FF".
QString macText(const QByteArray &address);

/// The MAC text of the first adapter of `addresses` (hardware addresses in adapter order): an
/// adapter without a 6-byte address is left out, an all-zero one is passed over in favour of the
/// next. When only all-zero addresses remain, "00-00-00-00-00-00"; empty when none remains.
QString firstAdapterMac(const QList<QByteArray> &addresses);

/// The serial of the first disk found under the file-system root `root` ("/" for the real
/// system), which holds sys/block and run/udev/data. Throws std::runtime_error when there is
/// no disk or no serial.
QString diskSerialUnder(const QString &root);

} // namespace machineinfo
