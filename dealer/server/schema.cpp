#include "schema.h"

#include "db.h"
#include "methodcall.h"
#include "sessions.h"

#include <QFile>

namespace dealer {
namespace {

const char *const Schema[] = {
    "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT, data BLOB)",
    "CREATE TABLE representatives (saticino INTEGER PRIMARY KEY, adi TEXT NOT NULL, telefon TEXT, mail TEXT)",
    "CREATE TABLE customers (carino INTEGER PRIMARY KEY, carikod TEXT NOT NULL UNIQUE, cariadi TEXT NOT NULL,"
    " ozelkod TEXT, anagrup TEXT, altgrup TEXT, kod1 TEXT, kod2 TEXT, kod3 TEXT, kod4 TEXT, kod5 TEXT,"
    " adres1 TEXT, adres2 TEXT, ilce TEXT, il TEXT, ulke TEXT, tel1 TEXT, tel2 TEXT, gsm TEXT, fax1 TEXT,"
    " fax2 TEXT, email TEXT, yetkili TEXT, vergidairesi TEXT, vergino TEXT,"
    " ind1 REAL NOT NULL DEFAULT 0, ind2 REAL NOT NULL DEFAULT 0, ind3 REAL NOT NULL DEFAULT 0,"
    " ind4 REAL NOT NULL DEFAULT 0, vade INTEGER NOT NULL DEFAULT 30,"
    " saticino INTEGER REFERENCES representatives(saticino),"
    " arama TEXT NOT NULL DEFAULT '')", // code and name folded, for the customer search
    "CREATE TABLE machines (sirano INTEGER PRIMARY KEY, bilgisayarid TEXT NOT NULL UNIQUE, adi TEXT NOT NULL,"
    " sifre TEXT NOT NULL, musteritipi INTEGER NOT NULL, carino INTEGER NOT NULL DEFAULT 0,"
    " saticino INTEGER NOT NULL DEFAULT 0, aktif INTEGER NOT NULL DEFAULT 1, version INTEGER NOT NULL DEFAULT 5,"
    " kullanicimail TEXT)",
    "CREATE TABLE stock (stokno INTEGER PRIMARY KEY, barkod TEXT NOT NULL, adi TEXT NOT NULL, digeradi TEXT,"
    " marka TEXT, model TEXT, anagrup TEXT, pkod TEXT, dpkod TEXT, ozelkod TEXT, oem1 TEXT, oem2 TEXT,"
    " oem3 TEXT, oem4 TEXT, oemno TEXT, finishkod TEXT, ureticikodu TEXT, barkodno INTEGER,"
    " ozelkod1 INTEGER NOT NULL DEFAULT 1, birim TEXT NOT NULL DEFAULT 'ADET', kdv REAL NOT NULL DEFAULT 20,"
    " durum INTEGER NOT NULL DEFAULT 1, resim INTEGER NOT NULL DEFAULT 0, yeni INTEGER NOT NULL DEFAULT 0,"
    " kampanya INTEGER NOT NULL DEFAULT 0, kalan REAL NOT NULL DEFAULT 0, alinansiparis REAL NOT NULL DEFAULT 0,"
    " verilensiparis REAL NOT NULL DEFAULT 0, listefiyat REAL NOT NULL, kampfiyat REAL NOT NULL DEFAULT 0)",
    "CREATE INDEX stock_new ON stock(yeni) WHERE yeni = 1",
    "CREATE INDEX stock_campaign ON stock(kampanya) WHERE kampanya = 1",
    // Substring search over folded descriptions and codes (codes also without blanks and
    // punctuation); the trigram tokenizer answers "contains" queries from the index.
    "CREATE VIRTUAL TABLE stock_search USING fts5(txt, tokenize='trigram')",
    "CREATE TABLE stock_pictures (stokno INTEGER PRIMARY KEY REFERENCES stock(stokno), jpeg BLOB NOT NULL)",
    "CREATE TABLE delivery_kinds (id INTEGER PRIMARY KEY, adi TEXT NOT NULL)",
    "CREATE TABLE cargo_kinds (id INTEGER PRIMARY KEY, adi TEXT NOT NULL)",
    "CREATE TABLE cargo_companies (sirano INTEGER PRIMARY KEY, kind INTEGER NOT NULL REFERENCES cargo_kinds(id),"
    " adi TEXT NOT NULL, uyari TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE cart (sirano INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES customers(carino),"
    " stokno INTEGER NOT NULL REFERENCES stock(stokno), miktar REAL NOT NULL, birimfiyat REAL NOT NULL,"
    " ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,"
    " netbirimfiyat REAL NOT NULL, kdv REAL NOT NULL, tutar REAL NOT NULL, indirimtutar REAL NOT NULL,"
    " vergitutari REAL NOT NULL, nettutar REAL NOT NULL, sec INTEGER NOT NULL DEFAULT 1, verenid INTEGER,"
    " k INTEGER NOT NULL DEFAULT 0, indirimyazi TEXT NOT NULL DEFAULT '', tarih TEXT NOT NULL)",
    "CREATE INDEX cart_customer ON cart(carino)",
    "CREATE TABLE orders (idno INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES customers(carino),"
    " tarih TEXT NOT NULL, teslimid INTEGER REFERENCES delivery_kinds(id),"
    " kargoid INTEGER REFERENCES cargo_kinds(id), kargofirma INTEGER REFERENCES cargo_companies(sirano),"
    " aciklama TEXT NOT NULL DEFAULT '', alannotu TEXT NOT NULL DEFAULT '', saticinotu TEXT NOT NULL DEFAULT '',"
    " verenid INTEGER, durum TEXT NOT NULL)",
    "CREATE INDEX orders_customer ON orders(carino, tarih)",
    "CREATE TABLE order_lines (stokhar_no INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES orders(idno),"
    " sepetsirano INTEGER NOT NULL, stokno INTEGER NOT NULL REFERENCES stock(stokno), miktar REAL NOT NULL,"
    " teslimedilen REAL NOT NULL DEFAULT 0, iptal REAL NOT NULL DEFAULT 0, birimfiyat REAL NOT NULL,"
    " ilkfiyat REAL NOT NULL, ind1 REAL NOT NULL, ind2 REAL NOT NULL, ind3 REAL NOT NULL, ind4 REAL NOT NULL,"
    " netbirimfiyat REAL NOT NULL, kdv REAL NOT NULL, tutar REAL NOT NULL, indirimtutar REAL NOT NULL,"
    " vergitutari REAL NOT NULL, nettutar REAL NOT NULL, indirimyazi TEXT NOT NULL DEFAULT '',"
    " tarih TEXT NOT NULL)",
    "CREATE INDEX order_lines_order ON order_lines(idno)",
    "CREATE INDEX order_lines_stock ON order_lines(stokno)",
    "CREATE TABLE documents (idno INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES customers(carino),"
    " tarih TEXT NOT NULL, turadi TEXT NOT NULL, evrak TEXT NOT NULL, borc REAL NOT NULL DEFAULT 0,"
    " alacak REAL NOT NULL DEFAULT 0, kur TEXT NOT NULL DEFAULT 'TL', aciklama TEXT NOT NULL DEFAULT '',"
    " vade INTEGER NOT NULL DEFAULT 0, saticino INTEGER)",
    "CREATE INDEX documents_customer ON documents(carino, tarih)",
    "CREATE TABLE invoice_lines (id INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES documents(idno),"
    " stokno INTEGER NOT NULL REFERENCES stock(stokno), miktar REAL NOT NULL, birimfiyat REAL NOT NULL,"
    " ind1 REAL NOT NULL, ind2 REAL NOT NULL, kdv REAL NOT NULL, irsaliyeno TEXT)",
    "CREATE INDEX invoice_lines_doc ON invoice_lines(idno)",
    "CREATE TABLE collections (id INTEGER PRIMARY KEY, idno INTEGER NOT NULL REFERENCES documents(idno),"
    " turu TEXT NOT NULL, cins TEXT NOT NULL, evrakno TEXT, vade TEXT, tutar REAL NOT NULL, aciklama TEXT,"
    " saat TEXT)",
    "CREATE INDEX collections_doc ON collections(idno)",
    "CREATE TABLE pos_payments (sirano INTEGER PRIMARY KEY, idno INTEGER NOT NULL UNIQUE REFERENCES documents(idno),"
    " kart TEXT NOT NULL, onaykodu TEXT NOT NULL, tarih TEXT NOT NULL, tutar REAL NOT NULL)",
    "CREATE TABLE announcements (sirano INTEGER PRIMARY KEY, resim TEXT NOT NULL, baslik TEXT NOT NULL,"
    " arama TEXT NOT NULL)",
    "CREATE TABLE advertisements (sira INTEGER PRIMARY KEY, resim TEXT NOT NULL, baslik TEXT NOT NULL,"
    " arama TEXT NOT NULL)",
    "CREATE TABLE notices (carino INTEGER PRIMARY KEY REFERENCES customers(carino), sepet INTEGER NOT NULL,"
    " yeni INTEGER NOT NULL, kampanya INTEGER NOT NULL, duyuru INTEGER NOT NULL, bakiye REAL NOT NULL)",
    "CREATE TABLE mail_requests (id INTEGER PRIMARY KEY, tur TEXT NOT NULL, bilgisayarid TEXT, baslik TEXT,"
    " firmaadi TEXT, adres1 TEXT, adres2 TEXT, ilce TEXT, sehir TEXT, telefon TEXT, fax TEXT, vd TEXT, vn TEXT,"
    " yetkili TEXT, kullaniciadi TEXT, sifre TEXT, mail TEXT, kargoambar TEXT, konu TEXT, tarih TEXT NOT NULL)",
    "CREATE TABLE web_requests (id INTEGER PRIMARY KEY, bilgisayarid TEXT, carino TEXT, kullanici TEXT,"
    " icerik TEXT, tarih TEXT NOT NULL)",
    "CREATE TABLE cart_log (id INTEGER PRIMARY KEY, carino INTEGER, sirano INTEGER, aciklama TEXT, tarih TEXT)",
};

} // namespace

void createDatabase(const QString &file)
{
    for (const QString &f : QStringList{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
        if (QFile::exists(f) && !QFile::remove(f))
            throw CallError(QStringLiteral("Dosya silinemedi: ") + f);
    Db::setPath(file);
    Db &db = Db::current();
    db.transaction([&] {
        for (const char *statement : Schema)
            db.exec(QString::fromUtf8(statement));
        sessions::ensureTable();
    });
}

void registerMachine(const QString &file, const MachineRegistration &m)
{
    Db::setPath(file);
    Db &db = Db::current();
    db.exec(
        QStringLiteral("INSERT INTO machines (bilgisayarid, adi, sifre, musteritipi, carino, saticino, aktif, version)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(bilgisayarid) DO UPDATE SET adi = excluded.adi,"
                       " sifre = excluded.sifre, musteritipi = excluded.musteritipi, carino = excluded.carino,"
                       " saticino = excluded.saticino, aktif = excluded.aktif, version = excluded.version"),
        {m.machineId.trimmed(), m.userName.toUpper(), m.password.toUpper(), m.userType, m.customer, m.representative,
         m.active ? 1 : 0, m.version});
}

} // namespace dealer
