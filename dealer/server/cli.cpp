#include "cli.h"

#include "config.h"
#include "db.h"
#include "dealerserver.h"
#include "schema.h"
#include "seed.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace dealer {
namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage(const QCommandLineParser &parser, const QString &defaultConfig)
{
    err() << parser.helpText()
          << "\nKomutlar:\n"
             "  create    veritabanını kurar ve örnek bayi verisiyle doldurur\n"
             "  register  bir bilgisayar kimliğini kullanıcıya bağlar\n"
             "  serve     sunucuyu başlatır\n"
             "--check-config, --config dosyasını (verilmezse "
          << defaultConfig << ") denetler: sorunları yazar ya da \"ok\".\n";
    return 2;
}

// A new database in the file's place only when the whole of it was written: it is built under
// another name on a thread of its own (the thread's connection closes with it, leaving no
// journal) and then renamed. A start cut short leaves no half-seeded file that a later start
// would take for a finished one.
void createIfMissing(const QString &file, const SeedOptions &options)
{
    const QString building = file + QStringLiteral(".yeni");
    std::exception_ptr failure;
    std::thread([&] {
        try {
            createDatabase(building);
            seedDatabase(building, options);
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure)
        std::rethrow_exception(failure);
    if (!QFile::rename(building, file))
        throw std::runtime_error(QStringLiteral("Veritabanı yerine konamadı: %1").arg(file).toStdString());
}

} // namespace

int runCommandLine(const QStringList &arguments, const QString &defaultConfig)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarvel Oto bayi sunucusu (deneme)"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("komut"), QStringLiteral("create | register | serve"));
    const QCommandLineOption db(
        QStringLiteral("db"),
        QStringLiteral("veritabanı: SQLite dosyası ya da postgresql://kullanıcı:parola@sunucu/ad"),
        QStringLiteral("veritabanı"));
    const QCommandLineOption stockItems(QStringLiteral("stock-items"), QStringLiteral("stok kalemi sayısı"),
                                        QStringLiteral("n"), QString::number(SeedOptions().stockItems));
    const QCommandLineOption orders(QStringLiteral("orders"),
                                    QStringLiteral("geçmiş sipariş sayısı (0: cari başına 2-6)"), QStringLiteral("n"),
                                    QStringLiteral("0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("rastgele sayı tohumu"),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption id(QStringLiteral("id"), QStringLiteral("bilgisayar kimliği"), QStringLiteral("kimlik"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("kullanıcı adı"), QStringLiteral("ad"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("şifre"), QStringLiteral("şifre"));
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("kullanıcı tipi (1,2 satıcı; 3,4,5 müşteri)"),
                                  QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption customer(QStringLiteral("customer"), QStringLiteral("cari numarası"), QStringLiteral("n"),
                                      QStringLiteral("1"));
    const QCommandLineOption rep(QStringLiteral("rep"), QStringLiteral("satıcı numarası"), QStringLiteral("n"),
                                 QStringLiteral("0"));
    const QCommandLineOption inactive(QStringLiteral("inactive"), QStringLiteral("hesap pasif"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("beklenen program sürümü"),
                                     QStringLiteral("n"), QString::number(TARVEL_CLIENT_VERSION));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("dinlenecek adres"),
                                     QStringLiteral("adres"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("port"), QStringLiteral("n"),
                                  QStringLiteral("9090"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("ayar dosyası (komut satırında verilenler onu geçersiz kılar)"),
                                    QStringLiteral("dosya"));
    const QCommandLineOption checkConfig(QStringLiteral("check-config"),
                                         QStringLiteral("ayar dosyasını denetler: sorunları ya da \"ok\" yazar"));
    const QCommandLineOption ifMissing(QStringLiteral("if-missing"),
                                       QStringLiteral("create: veritabanı zaten varsa dokunmaz"));
    parser.addOptions({db, stockItems, orders, seedOption, id, user, password, type, customer, rep, inactive, version,
                       address, port, config, checkConfig, ifMissing});
    parser.process(arguments);

    // The settings file, then what the command line gives on top of it.
    ServerConfig settings;
    QStringList problems;
    const bool withConfig = parser.isSet(config) || parser.isSet(checkConfig);
    const QString configFile = parser.isSet(config) ? parser.value(config) : defaultConfig;
    if (withConfig && configFile.isEmpty())
        problems << QStringLiteral("--config ile bir ayar dosyası verilmeli");
    else if (withConfig)
        settings = readServerConfig(configFile, problems);
    if (parser.isSet(db))
        settings.database = parser.value(db);
    if (parser.isSet(address))
        settings.address = parser.value(address);
    if (parser.isSet(port))
        settings.port = parser.value(port).toInt();
    if (withConfig && problems.isEmpty() && settings.database.isEmpty())
        problems << configFile + QStringLiteral(": [server] database verilmemiş");
    if (!problems.isEmpty()) {
        for (const QString &p : problems)
            err() << p << "\n";
        return 1;
    }
    if (parser.isSet(checkConfig)) {
        out() << "ok\n";
        return 0;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1 || settings.database.isEmpty())
        return usage(parser, defaultConfig);
    const QString command = positional.first();
    const QString file = settings.database;

    try {
        if (command == u"create") {
            SeedOptions options;
            options.stockItems = parser.value(stockItems).toInt();
            options.seed = parser.value(seedOption).toUInt();
            options.orders = parser.value(orders).toInt();
            if (options.stockItems < 10) {
                err() << "--stock-items en az 10 olmalı\n";
                return 2;
            }
            const QString shown = Db::withoutPassword(file);
            if (parser.isSet(ifMissing)) {
                bool made = false;
                createUnlessExists(file, [&] {
                    if (Db::engineOf(file) == Engine::Sqlite) {
                        createIfMissing(file, options);
                    } else {
                        // One transaction makes the tables and one the data; a half-made
                        // database counts as missing and is made again.
                        createDatabase(file);
                        seedDatabase(file, options);
                    }
                    made = true;
                });
                if (!made) {
                    out() << "Veritabanı zaten var: " << shown << "\n";
                    return 0;
                }
            } else {
                createDatabase(file);
                seedDatabase(file, options);
            }
            out() << "Veritabanı hazır: " << shown << " (" << options.stockItems << " stok)\n";
            return 0;
        }
        if (command == u"register") {
            if (!parser.isSet(id) || !parser.isSet(user) || !parser.isSet(password))
                return usage(parser, defaultConfig);
            MachineRegistration m;
            m.machineId = parser.value(id);
            m.userName = parser.value(user);
            m.password = parser.value(password);
            m.userType = parser.value(type).toInt();
            m.customer = parser.value(customer).toInt();
            m.representative = parser.value(rep).toInt();
            m.active = !parser.isSet(inactive);
            m.version = parser.value(version).toInt();
            registerMachine(file, m);
            out() << "Kayıt tamam: " << m.machineId << " → " << m.userName << "\n";
            return 0;
        }
        if (command == u"serve") {
            if (!databaseExists(file)) {
                err() << "Veritabanı yok: " << Db::withoutPassword(file) << " (önce: create)\n";
                return 1;
            }
            applyLogLevel(settings.logLevel);
            DealerServer server(file, settings.options);
            const QString host = settings.address;
            const int p = settings.port;
            if (!server.bind(host, p)) {
                err() << "Adres kullanılamıyor: " << host << ":" << p << "\n";
                return 1;
            }
            out() << "Dinleniyor: http://" << host << ":" << server.port() << "/\n";
            out().flush();
            server.run();
            return 0;
        }
    } catch (const std::exception &e) {
        err() << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return usage(parser, defaultConfig);
}

} // namespace dealer
