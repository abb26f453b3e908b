/*
 * Tests the machine-identity helpers: the id built from a disk serial or an adapter MAC, MAC
 * formatting, disk serial discovery under a fake root, URL percent-encoding, the data folder
 * lookup, the browser search on PATH and the live address readers. initTestCase points
 * TARVEL_CONFIG at an ini file inside a temporary folder. init rewrites that file before each test
 * and calls appconfig::reload, and cleanup puts back XDG_CONFIG_HOME, which dataFolder may change.
 * Each data-driven slot is fed by its _data slot, whose rows reach it through QFETCH.
 */
#include "platform/config/appconfig.h"
#include "platform/machine/machineinfo.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <stdexcept>

// QtTest runs the private slots in declaration order, with init before and cleanup after each test
// function (once per data row).
class TestMachine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void machineId_data();
    void machineId();
    void adapterMac_data();
    void adapterMac();
    void diskSerial_data();
    void diskSerial();
    void urlEncode_data();
    void urlEncode();
    void dataFolder_data();
    void dataFolder();
    void browserOnPath();
    void systemReaders();

private:
    void writeConfig(const QString &dataFolder);

    // Lives for the whole run and holds the ini file, the default data folder and the documents
    // folder; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Value of XDG_CONFIG_HOME at start. qgetenv gives a null array when the variable is unset,
    // and cleanup relies on that to choose between removing and restoring it.
    QByteArray m_xdgConfigHome;
};

void TestMachine::initTestCase()
{
    // Stops the whole run if the temporary folder could not be made, because every later path is
    // built inside it.
    QVERIFY(m_dir.isValid());
    m_xdgConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Set once, before any test runs; writeConfig reads the path back from this variable, so every
    // config write lands inside m_dir.
    qputenv("TARVEL_CONFIG", QFile::encodeName(m_dir.filePath(QStringLiteral("tarvel.ini"))));
}

void TestMachine::init()
{
    // Resets the configuration before every test, so a dataFolder row that cleared VeriKlasoru
    // doesn't carry over into the next test.
    writeConfig(m_dir.filePath(QStringLiteral("veri")));
}

void TestMachine::cleanup()
{
    // A null saved value means the variable was unset at start, so it is removed rather than set
    // to an empty string.
    if (m_xdgConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_xdgConfigHome);
}

// Every test runs with both folders redirected into the temporary folder, so that nothing
// reaches the real home folder.
void TestMachine::writeConfig(const QString &dataFolder)
{
    {
        // The inner block destroys the QSettings object, which releases the file before
        // appconfig::reload runs.
        QSettings ini(qEnvironmentVariable("TARVEL_CONFIG"), QSettings::IniFormat);
        // clear drops keys left by earlier tests, so each test starts from exactly these values.
        ini.clear();
        ini.beginGroup(QStringLiteral("ayarlar"));
        ini.setValue(QStringLiteral("VeriKlasoru"), dataFolder);
        ini.setValue(QStringLiteral("BelgelerKlasoru"), m_dir.filePath(QStringLiteral("belgeler")));
        // The two serials and OrtakBilgisayarId below are what machineId's special-serial rows
        // rely on: either serial is expected to map to ORTAK-PC.
        ini.setValue(QStringLiteral("DiskSeri1"), QStringLiteral("WD-WX11A"));
        ini.setValue(QStringLiteral("DiskSeri2"), QStringLiteral("S3Z9NB0K"));
        ini.setValue(QStringLiteral("OrtakBilgisayarId"), QStringLiteral("ORTAK-PC"));
        ini.endGroup();
        ini.sync();
        // A failing QCOMPARE only returns from writeConfig; the failure is recorded, but the
        // calling test keeps running.
        QCOMPARE(ini.status(), QSettings::NoError);
    }
    appconfig::reload();
}

void TestMachine::machineId_data()
{
    QTest::addColumn<QString>("disk");
    // A true throws flag makes that source throw, and the expected id then treats the source as if
    // it gave nothing.
    QTest::addColumn<bool>("diskThrows");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<bool>("macThrows");
    QTest::addColumn<QString>("expected");

    const QString mac = QStringLiteral("00-1A-2B-3C-4D-5E");
    // Whitespace is removed everywhere in the serial, not just at the ends: " WD-WCC 4N12 34 \n"
    // becomes "WD-WCC4N1234".
    QTest::newRow("serial with inner spaces")
        << QStringLiteral(" WD-WCC 4N12 34 \n") << false << mac << false << QStringLiteral("WD-WCC4N1234");
    // A serial of only spaces counts as missing. The MAC is trimmed at its ends, so "
    // 00-1A-2B-3C-4D-5E\t" gives the bare address.
    QTest::newRow("blank serial gives the MAC")
        << QStringLiteral("  ") << false << QStringLiteral(" 00-1A-2B-3C-4D-5E\t") << false << mac;
    QTest::newRow("failing serial gives the MAC") << QStringLiteral("IGNORED") << true << mac << false << mac;
    // With no usable source, whether empty or throwing, the result is an empty string rather than
    // an exception.
    QTest::newRow("neither source") << QString() << false << QString() << false << QString();
    QTest::newRow("both sources fail") << QString() << true << QString() << true << QString();
    // Serials equal to DiskSeri1 or DiskSeri2 give OrtakBilgisayarId instead. The next row shows
    // that the comparison is made after spaces are removed.
    QTest::newRow("first special serial")
        << QStringLiteral("WD-WX11A") << false << mac << false << QStringLiteral("ORTAK-PC");
    QTest::newRow("second special serial, spaced")
        << QStringLiteral(" S3Z9 NB0K") << false << mac << false << QStringLiteral("ORTAK-PC");
    // The match is exact: one extra character gives the serial itself back.
    QTest::newRow("near a special serial")
        << QStringLiteral("S3Z9NB0K1") << false << mac << false << QStringLiteral("S3Z9NB0K1");
}

void TestMachine::machineId()
{
    QFETCH(QString, disk);
    QFETCH(bool, diskThrows);
    QFETCH(QString, mac);
    QFETCH(bool, macThrows);
    QFETCH(QString, expected);

    // Builds a callable that returns text or throws std::runtime_error, so both the success and
    // failure paths of each source can be driven from table columns.
    const auto source = [](const QString &text, bool throws) {
        return [text, throws]() -> QString {
            if (throws)
                throw std::runtime_error("source failed");
            return text;
        };
    };
    QCOMPARE(BilgisayarIdAl(source(disk, diskThrows), source(mac, macThrows)), expected);
}

void TestMachine::adapterMac_data()
{
    QTest::addColumn<QList<QByteArray>>("addresses");
    QTest::addColumn<QString>("expected");

    // Each row lists raw hardware addresses in adapter order.
    const QByteArray zero(6, '\0');
    const QByteArray first = QByteArray::fromHex("001a2bfc4d5e");
    const QByteArray second = QByteArray::fromHex("aabbccddeeff");
    QTest::newRow("no adapter") << QList<QByteArray>{} << QString();
    // The first adapter wins. Each byte becomes two upper-case hex digits joined by dashes, so
    // bytes 00 1a 2b fc 4d 5e read "00-1A-2B-FC-4D-5E".
    QTest::newRow("upper-case pairs with dashes")
        << QList<QByteArray>{first, second} << QStringLiteral("00-1A-2B-FC-4D-5E");
    // An all-zero address is skipped in favour of the next non-zero one, so the later "first"
    // entry is not reached.
    QTest::newRow("all-zero adapter passed over")
        << QList<QByteArray>{zero, second, first} << QStringLiteral("AA-BB-CC-DD-EE-FF");
    // When every address is zero, a zero MAC is still returned rather than an empty string.
    QTest::newRow("only all-zero adapters") << QList<QByteArray>{zero, zero} << QStringLiteral("00-00-00-00-00-00");
    // An empty address and a 4-byte address are both passed over, leaving the 6-byte one.
    QTest::newRow("links without a 6-byte address")
        << QList<QByteArray>{QByteArray(), QByteArray(4, '\1'), second} << QStringLiteral("AA-BB-CC-DD-EE-FF");
}

void TestMachine::adapterMac()
{
    QFETCH(QList<QByteArray>, addresses);
    QFETCH(QString, expected);
    QCOMPARE(machineinfo::firstAdapterMac(addresses), expected);
}

void TestMachine::diskSerial_data()
{
    // Each entry is "path=content" (a file) or "path->target" (a symbolic link), relative to
    // the fake root. An empty expectation means the reader must throw.
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("expected");

    // A serial file directly under the block device is used even though a dev file exists. It is
    // upper-cased and trimmed only at the ends, so "bhyve-12ab cd\n" gives "BHYVE-12AB CD" with
    // its inner space kept.
    QTest::newRow("virtio serial on the disk") << QStringList{QStringLiteral("sys/block/vda/serial=bhyve-12ab cd\n"),
                                                              QStringLiteral("sys/block/vda/dev=254:0\n")}
                                               << QStringLiteral("BHYVE-12AB CD");
    // dm, loop, md, ram, sr and zram devices are ignored. Of the rest, sda is taken over sdb, and
    // its device/serial is read because no serial sits on the block folder itself.
    QTest::newRow("first disk, pseudo devices skipped")
        << QStringList{QStringLiteral("sys/block/dm-0/serial=DM"),
                       QStringLiteral("sys/block/loop0/serial=LOOP"),
                       QStringLiteral("sys/block/md0/serial=MD"),
                       QStringLiteral("sys/block/ram0/serial=RAM"),
                       QStringLiteral("sys/block/sdb/device/serial=SDB"),
                       QStringLiteral("sys/block/sda/device/serial=  sda1 \n"),
                       QStringLiteral("sys/block/sr0/device/serial=CD"),
                       QStringLiteral("sys/block/zram0/serial=ZRAM")}
        << QStringLiteral("SDA1");
    // Names are taken in sorted order, so nvme0n1 comes before sda.
    QTest::newRow("nvme sorts before sda") << QStringList{QStringLiteral("sys/block/sda/device/serial=SATA"),
                                                          QStringLiteral("sys/block/nvme0n1/device/serial=S4EWNX0R")}
                                           << QStringLiteral("S4EWNX0R");
    // A block entry that is a symbolic link into devices/virtual is skipped even though it has a
    // serial, which leaves vda.
    QTest::newRow("virtual device under another name")
        << QStringList{QStringLiteral("sys/devices/virtual/block/bcache0/serial=VIRTUAL"),
                       QStringLiteral("sys/block/bcache0->../devices/virtual/block/bcache0"),
                       QStringLiteral("sys/block/vda/serial=REAL")}
        << QStringLiteral("REAL");
    // With no serial file, the dev number names the udev database entry, "8:0" giving
    // run/udev/data/b8:0. Its ID_SERIAL_SHORT value is upper-cased; the b8:16 entry belongs to
    // another device and must not be read.
    QTest::newRow("SATA serial from the udev database")
        << QStringList{QStringLiteral("sys/block/sda/dev=8:0\n"),
                       QStringLiteral("run/udev/data/b8:0=S:disk/by-id/ata-Samsung\nE:ID_SERIAL=Samsung_SSD_s3z9\n"
                                      "E:ID_SERIAL_SHORT=s3z9nb0k\nE:ID_TYPE=disk\n"),
                       QStringLiteral("run/udev/data/b8:16=E:ID_SERIAL_SHORT=OTHER\n")}
        << QStringLiteral("S3Z9NB0K");
    // Only the first disk is tried: when sda has no serial anywhere, the reader throws instead of
    // moving on to sdb.
    QTest::newRow("first disk has no serial")
        << QStringList{QStringLiteral("sys/block/sda/dev=8:0\n"), QStringLiteral("sys/block/sdb/device/serial=SDB")}
        << QString();
    QTest::newRow("blank serial") << QStringList{QStringLiteral("sys/block/vda/serial= \n")} << QString();
    QTest::newRow("pseudo devices only") << QStringList{QStringLiteral("sys/block/loop0/dev=7:0"),
                                                        QStringLiteral("sys/block/zram0/dev=252:0")}
                                         << QString();
    // With no sys/block folder at all, the reader throws.
    QTest::newRow("no block folder") << QStringList{} << QString();
}

void TestMachine::diskSerial()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Each entry is split at its first "=" for a file, or otherwise at "->" for a link. Parent
    // folders are made first because neither QFile::open nor QFile::link creates them.
    for (const QString &entry : std::as_const(tree)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const qsizetype arrow = entry.indexOf(QLatin1StringView("->"));
        const QString path = root.filePath(entry.left(eq >= 0 ? eq : arrow));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (eq < 0) {
            // The target stays relative, so it resolves against the link's own folder inside the
            // fake root rather than against the real /sys.
            QVERIFY(QFile::link(entry.mid(arrow + 2), path));
            continue;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope at the end of this iteration, before the
        // reader runs.
        file.write(entry.mid(eq + 1).toUtf8());
    }

    // An empty expectation means the reader must throw std::runtime_error.
    if (expected.isEmpty())
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, machineinfo::diskSerialUnder(root.path()));
    else
        QCOMPARE(machineinfo::diskSerialUnder(root.path()), expected);
}

void TestMachine::urlEncode_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");

    // Non-ASCII letters travel as their UTF-8 bytes in percent form, so Ç becomes %C3%87, and a
    // space becomes %20; dots and commas stay as they are.
    QTest::newRow("Turkish text and a space")
        << QStringLiteral("http://x/odeme?firmasi=ÇAKIR OTO&bakiye=1.234,50")
        << QStringLiteral("http://x/odeme?firmasi=%C3%87AKIR%20OTO&bakiye=1.234,50");
    QTest::newRow("every Turkish letter")
        << QStringLiteral("ğüşıöçĞÜŞİÖÇ")
        << QStringLiteral("%C4%9F%C3%BC%C5%9F%C4%B1%C3%B6%C3%A7%C4%9E%C3%9C%C5%9E%C4%B0%C3%96%C3%87");
    // Reserved and unreserved characters pass through unchanged, including user info, port, path
    // parameters, brackets, sub-delimiters and the fragment.
    const QString structure = QStringLiteral("https://u:p@h:9090/a;b=c/~d_e.f-g?x=[1]&y=!$'()*+,#frag");
    QTest::newRow("structure and unreserved characters") << structure << structure;
    // Valid escapes are not encoded a second time, and their hex case is kept, so %2f stays lower
    // case.
    const QString encoded = QStringLiteral("http://x/a%20b%C3%87?q=%2f");
    QTest::newRow("existing escapes") << encoded << encoded;
    // A percent sign not followed by two hex digits becomes %25: "%5" gives "%255", "%zz" gives
    // "%25zz", and a trailing "%" gives "%25".
    QTest::newRow("lone percent signs") << QStringLiteral("http://x/?oran=%5&k=%zz%")
                                        << QStringLiteral("http://x/?oran=%255&k=%25zz%25");
    // Characters outside the allowed ASCII set get upper-case escapes, including control
    // characters: tab becomes %09 and newline becomes %0A.
    QTest::newRow("unsafe ASCII") << QStringLiteral("http://x/?a=<b>\"c\"{d}|e\\f^g`h\ti\n")
                                  << QStringLiteral("http://x/?a=%3Cb%3E%22c%22%7Bd%7D%7Ce%5Cf%5Eg%60h%09i%0A");
    QTest::newRow("empty") << QString() << QString();
}

void TestMachine::urlEncode()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(UrlKodla(address), expected);
}

void TestMachine::dataFolder_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("expected");

    // A configured folder is used exactly as given and is created if it is missing.
    QTest::newRow("configured folder") << QStringLiteral("veri/alt/tarveloto") << QString()
                                       << QStringLiteral("veri/alt/tarveloto");
    // With no configured folder, the result is tarveloto under XDG_CONFIG_HOME.
    QTest::newRow("under the user's settings folder")
        << QString() << QStringLiteral("xdg") << QStringLiteral("xdg/tarveloto");
}

void TestMachine::dataFolder()
{
    QFETCH(QString, configured);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty value writes an empty VeriKlasoru, which forces the fallback path.
    writeConfig(configured.isEmpty() ? QString() : dir.filePath(configured));
    // Only rows that name a folder change XDG_CONFIG_HOME; cleanup restores the saved value
    // afterwards.
    if (!xdgConfigHome.isEmpty())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(xdgConfigHome)));

    const QString folder = VeriKlasoruAl();
    QCOMPARE(folder, dir.filePath(expected));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(VeriKlasoruAl(), folder); // an existing folder is simply used again
}

void TestMachine::browserOnPath()
{
    // ChromeYolu evidently looks at these /usr/bin paths before PATH, so the test cannot give a
    // meaningful result on a machine that has one of them.
    for (const char *name : {"chromium", "chromium-browser", "google-chrome", "google-chrome-stable", "firefox"}) {
        if (QFileInfo(QLatin1StringView("/usr/bin/") + QLatin1StringView(name)).isExecutable())
            QSKIP("a browser installed in /usr/bin takes precedence");
    }
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    // An empty file named chromium that is not executable must be passed over; only executable
    // files count.
    QFile notAProgram(bin.filePath(QStringLiteral("chromium")));
    QVERIFY(notAProgram.open(QIODevice::WriteOnly));
    notAProgram.close();
    QFile firefox(bin.filePath(QStringLiteral("firefox")));
    QVERIFY(firefox.open(QIODevice::WriteOnly));
    firefox.write("#!/bin/sh\n");
    firefox.close();
    // Only the owner execute bit is added, which is enough for the current user to run the file.
    QVERIFY(firefox.setPermissions(firefox.permissions() | QFile::ExeOwner));

    const QByteArray path = qgetenv("PATH");
    // PATH holds only the temporary folder while ChromeYolu runs. It is restored before the
    // comparison, so a failing QCOMPARE cannot leave PATH changed for later tests.
    qputenv("PATH", QFile::encodeName(bin.path()));
    const QString found = ChromeYolu();
    qputenv("PATH", path);
    QCOMPARE(found, firefox.fileName());
}

void TestMachine::systemReaders()
{
    // The text must be four dotted decimal groups and must also parse as IPv4, which rules out
    // groups above 255.
    const auto isDottedQuad = [](const QString &text) {
        static const QRegularExpression form(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
        return form.match(text).hasMatch() && QHostAddress(text).protocol() == QAbstractSocket::IPv4Protocol;
    };
    // Reads the live machine, so only the form of the result is checked, never a particular
    // address.
    const QString address = IcIpAl();
    QVERIFY2(isDottedQuad(address), qPrintable(address));

    // The login worker asks for the address on a pool thread, without an event loop.
    QString fromWorker;
    std::unique_ptr<QThread> worker(QThread::create([&fromWorker] { fromWorker = IcIpAl(); }));
    worker->start();
    // Waits at most 60 seconds, so a hang in the worker fails the test instead of blocking the
    // run.
    QVERIFY(worker->wait(60000));
    QVERIFY2(isDottedQuad(fromWorker), qPrintable(fromWorker));

    const QString mac = MacAdresiAl();
    static const QRegularExpression macForm(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$"));
    // An empty result is allowed for a host with no qualifying adapter. Otherwise it must have the
    // dashed upper-case pairs seen in the adapterMac rows.
    QVERIFY2(mac.isEmpty() || macForm.match(mac).hasMatch(), qPrintable(mac));
}

QTEST_GUILESS_MAIN(TestMachine)
#include "tst_machine.moc"
