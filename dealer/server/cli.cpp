#include "cli.h"

#include "dealerserver.h"
#include "schema.h"
#include "seed.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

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

int usage(const QCommandLineParser &parser)
{
    err() << parser.helpText()
          << "\nKomutlar:\n"
             "  create    veritabanını kurar ve örnek bayi verisiyle doldurur\n"
             "  register  bir bilgisayar kimliğini kullanıcıya bağlar\n"
             "  serve     sunucuyu başlatır\n";
    return 2;
}

} // namespace

int runCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarvel Oto bayi sunucusu (deneme)"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("komut"), QStringLiteral("create | register | serve"));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite veritabanı dosyası"),
                                QStringLiteral("dosya"));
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
                                     QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("dinlenecek adres"),
                                     QStringLiteral("adres"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("port"), QStringLiteral("n"),
                                  QStringLiteral("9090"));
    parser.addOptions({db, stockItems, orders, seedOption, id, user, password, type, customer, rep, inactive, version,
                       address, port});
    parser.process(arguments);

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1 || !parser.isSet(db))
        return usage(parser);
    const QString command = positional.first();
    const QString file = parser.value(db);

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
            createDatabase(file);
            seedDatabase(file, options);
            out() << "Veritabanı hazır: " << file << " (" << options.stockItems << " stok)\n";
            return 0;
        }
        if (command == u"register") {
            if (!parser.isSet(id) || !parser.isSet(user) || !parser.isSet(password))
                return usage(parser);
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
            if (!QFileInfo::exists(file)) {
                err() << "Veritabanı yok: " << file << " (önce: create)\n";
                return 1;
            }
            DealerServer server(file);
            const QString host = parser.value(address);
            const int p = parser.value(port).toInt();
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
    return usage(parser);
}

} // namespace dealer
