// The records exchanged with the dealer's server: defaults, Kopyala, and the marshalled JSON form
// in both directions. Checks that apply to every record walk the record's properties through its
// meta-object, so a property missing from a wire table or mapped to the wrong field shows up.

#include "platform/datasnap/datasnaperror.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QTest>
#include <cmath>
#include <functional>

using Check = std::function<void()>;
// Lets a std::function sit in a QTest data column, so one slot can run a different template check
// for each record type.
Q_DECLARE_METATYPE(Check)

namespace {

/// A value for property index i that differs from every default (and from the other properties),
/// with characters that need escaping and Turkish letters in texts.
QVariant sampleValue(const QMetaProperty &property, int i)
{
    // Ints alternate in sign with the index, so index 0 gives -1000 and index 1 gives 1001.
    // Doubles get the index plus a third, so index 2 gives 2.333..., which needs full precision to
    // survive a round trip.
    switch (property.metaType().id()) {
    case QMetaType::QString:
        // Appending the property name keeps every text property different from the others, so a
        // value written to the wrong member is caught.
        return QStringLiteral("Çağrı Şeker İĞÜ ıöç \"/\\\n\t%1").arg(QLatin1StringView(property.name()));
    case QMetaType::Int:
        return i % 2 ? 1000 + i : -1000 - i;
    case QMetaType::Double:
        return i + 1.0 / 3.0;
    case QMetaType::Bool:
        // A bool can differ from its false default only by being true, so every bool property
        // shares this value.
        return true;
    }
    return {};
}

template <class T> int propertyCount()
{
    // Counts only the properties T declares itself, leaving out any that belong to a base
    // meta-object.
    return T::staticMetaObject.propertyCount() - T::staticMetaObject.propertyOffset();
}

template <class T> QMetaProperty propertyAt(int i)
{
    // i is relative to T's own properties, on the same base as propertyCount.
    return T::staticMetaObject.property(T::staticMetaObject.propertyOffset() + i);
}

/// A record with every property set through its setter to a non-default value.
template <class T> T filledRecord()
{
    T record;
    for (int i = 0; i < propertyCount<T>(); ++i) {
        const QMetaProperty property = propertyAt<T>(i);
        // Writing through the meta-object goes through the property's setter. A failure is fatal
        // because every later check assumes all fields were filled.
        if (!property.writeOnGadget(&record, sampleValue(property, i)))
            qFatal("cannot write %s.%s", T::TypeName, property.name());
    }
    return record;
}

/// Every property of a new record is zero, empty or false, except those named in exceptions.
template <class T> void checkDefaults(const QVariantMap &exceptions)
{
    const T record;
    for (int i = 0; i < propertyCount<T>(); ++i) {
        const QMetaProperty property = propertyAt<T>(i);
        const QString name = QLatin1StringView(property.name());
        // QVariant(metaType) holds the default-constructed value of the property's type: 0, 0.0,
        // false or an empty string.
        const QVariant expected = exceptions.contains(name) ? exceptions.value(name) : QVariant(property.metaType());
        QVERIFY2(property.readOnGadget(&record) == expected, qPrintable(name));
    }
}

template <class T> void checkKopyala()
{
    T source; // all defaults: empty texts must overwrite filled ones
    T target = filledRecord<T>();
    // Guards the check itself: if the filled record already equalled the defaults, the copy below
    // would prove nothing.
    QVERIFY(!(target == source));
    target.Kopyala(source);
    QVERIFY(target == source);

    // The second copy goes the other way, from filled values onto a record that now holds
    // defaults.
    const T filled = filledRecord<T>();
    target.Kopyala(filled);
    QVERIFY(target == filled);
}

/// Each property travels as member "F" + its name with its own value, nothing else travels, and
/// the text reads back into an equal record.
template <class T> void checkRoundTrip()
{
    const T record = filledRecord<T>();
    const QByteArray json = record.toJson();

    QJsonParseError error;
    const QJsonObject top = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(top.value(QLatin1StringView("type")).toString(), QLatin1StringView(T::TypeName));
    // A record written on its own gets id 1.
    QCOMPARE(top.value(QLatin1StringView("id")).toInt(), 1);
    const QJsonObject fields = top.value(QLatin1StringView("fields")).toObject();
    // Equal sizes, together with every expected member being present below, mean that no extra
    // member travels.
    QCOMPARE(fields.size(), propertyCount<T>());
    for (int i = 0; i < propertyCount<T>(); ++i) {
        const QMetaProperty property = propertyAt<T>(i);
        const QString member = QLatin1Char('F') + QLatin1StringView(property.name());
        const QJsonValue value = fields.value(member);
        QVERIFY2(!value.isUndefined(), qPrintable(member));
        // JSON numbers come back as doubles, so each value is converted to the property's own type
        // before it is compared.
        QVariant travelled = value.toVariant();
        QVERIFY2(travelled.convert(property.metaType()) && travelled == property.readOnGadget(&record),
                 qPrintable(member));
    }

    // Both fromJson overloads, one from text and one from an already parsed value, must give back
    // the same record.
    const std::optional<T> fromText = T::fromJson(QByteArrayView(json));
    QVERIFY(fromText);
    QVERIFY(*fromText == record);
    const std::optional<T> fromValue = T::fromJson(QJsonValue(top));
    QVERIFY(fromValue);
    QVERIFY(*fromValue == record);
}

// Fixed prefix for hand-written TSonucBilgisi inputs.
const char sessionType[] = R"("type":"baglantiu.TSonucBilgisi","id":1)";

QByteArray sessionJson(const QByteArray &fields)
{
    // Wraps raw member text as the fields object: "FCARINO":3 gives
    // {"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":3}}.
    return QByteArray("{") + sessionType + ",\"fields\":{" + fields + "}}";
}

QByteArray holderJson(const QByteArray &screens)
{
    // The screens text is pasted in unchecked, so malformed values such as {} or [null] can be
    // placed in FEkranlar.
    return R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":)" + screens + "}}";
}

TSonucBilgisi session(const std::function<void(TSonucBilgisi &)> &change)
{
    // Starts from a default record and applies change, so an expected row names only the fields it
    // alters.
    TSonucBilgisi record;
    change(record);
    return record;
}

} // namespace

class tst_records : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void kopyala_data();
    void kopyala();
    void roundTrip_data();
    void roundTrip();

    void sessionPropertyOrder();
    void sessionWireOrder();
    void sessionReads_data();
    void sessionReads();
    void nullGivesNoRecord();
    void nonFiniteNumbersStayValid();

    void screensHolder();
    void screensHolderWithoutScreens_data();
    void screensHolderWithoutScreens();

    void readErrors_data();
    void readErrors();
};

void tst_records::defaults_data()
{
    QTest::addColumn<Check>("check");
    QTest::newRow("TSonucBilgisi") << Check([] {
        // TSonucBilgisi starts with MusteriTipi and Version at 1, and TMobilStok with Birim "ADET"
        // and KDV 20.0; every other field starts at its type's default.
        checkDefaults<TSonucBilgisi>({{QStringLiteral("MusteriTipi"), 1}, {QStringLiteral("Version"), 1}});
    });
    QTest::newRow("TSiparisDipAyrinti") << Check([] { checkDefaults<TSiparisDipAyrinti>({}); });
    QTest::newRow("TTusSonuclari") << Check([] { checkDefaults<TTusSonuclari>({}); });
    QTest::newRow("TMobilCariBilgisi") << Check([] { checkDefaults<TMobilCariBilgisi>({}); });
    QTest::newRow("TAcilisEkran") << Check([] { checkDefaults<TAcilisEkran>({}); });
    QTest::newRow("TMobilStok") << Check([] {
        checkDefaults<TMobilStok>({{QStringLiteral("Birim"), QStringLiteral("ADET")}, {QStringLiteral("KDV"), 20.0}});
    });
    QTest::newRow("TMobilSepet") << Check([] { checkDefaults<TMobilSepet>({}); });
}

void tst_records::defaults()
{
    QFETCH(Check, check);
    check();
    // The holder has no row of its own: its list property is not one of the four sampled types, so
    // its empty default is checked here in every row.
    QVERIFY(TAcilisEkranlariki().Ekranlar().isEmpty());
}

void tst_records::kopyala_data()
{
    QTest::addColumn<Check>("check");
    QTest::newRow("TSonucBilgisi") << Check(checkKopyala<TSonucBilgisi>);
    QTest::newRow("TSiparisDipAyrinti") << Check(checkKopyala<TSiparisDipAyrinti>);
    QTest::newRow("TTusSonuclari") << Check(checkKopyala<TTusSonuclari>);
    QTest::newRow("TMobilCariBilgisi") << Check(checkKopyala<TMobilCariBilgisi>);
    QTest::newRow("TMobilStok") << Check(checkKopyala<TMobilStok>);
    QTest::newRow("TMobilSepet") << Check(checkKopyala<TMobilSepet>);
}

void tst_records::kopyala()
{
    QFETCH(Check, check);
    check();
}

void tst_records::roundTrip_data()
{
    QTest::addColumn<Check>("check");
    QTest::newRow("TSonucBilgisi") << Check(checkRoundTrip<TSonucBilgisi>);
    QTest::newRow("TSiparisDipAyrinti") << Check(checkRoundTrip<TSiparisDipAyrinti>);
    QTest::newRow("TTusSonuclari") << Check(checkRoundTrip<TTusSonuclari>);
    QTest::newRow("TMobilCariBilgisi") << Check(checkRoundTrip<TMobilCariBilgisi>);
    QTest::newRow("TAcilisEkran") << Check(checkRoundTrip<TAcilisEkran>);
    QTest::newRow("TMobilStok") << Check(checkRoundTrip<TMobilStok>);
    QTest::newRow("TMobilSepet") << Check(checkRoundTrip<TMobilSepet>);
}

void tst_records::roundTrip()
{
    QFETCH(Check, check);
    check();
}

void tst_records::sessionPropertyOrder()
{
    QStringList names;
    for (int i = 0; i < propertyCount<TSonucBilgisi>(); ++i)
        names << QLatin1StringView(propertyAt<TSonucBilgisi>(i).name());
    // The declared property order is fixed here. The order in which members travel is different
    // and is checked by sessionWireOrder.
    QCOMPARE(names.join(QLatin1Char(' ')),
             QStringLiteral("Sirano BILGISAYARID ADI SIFRE CARINO AKTIF Kullanicimail carikod CariAdi SaticiNo "
                            "SaticiTelefon SaticiMail Varmi SaticiAdi BilgiSayarAdi Disip Icip BilgisayarKullanici "
                            "MusteriTipi Version"));
}

void tst_records::sessionWireOrder()
{
    // Members must appear in the output in this order, which differs from the declared property
    // order.
    const QByteArrayList wireOrder =
        QByteArray("FBILGISAYARID FSaticiMail FSirano FCariAdi FSIFRE FSaticiNo FCARINO "
                   "FAKTIF FKullanicimail FADI FSaticiTelefon Fcarikod FVarmi FSaticiAdi "
                   "FBilgiSayarAdi FDisip FIcip FBilgisayarKullanici FMusteriTipi FVersion")
            .split(' ');
    // Guards the list itself against a lost or doubled name, since the loop below only checks
    // relative order.
    QCOMPARE(wireOrder.size(), 20);
    const QByteArray json = filledRecord<TSonucBilgisi>().toJson();

    // The output must start with exactly this text: type, then id, then fields, with FBILGISAYARID
    // first and no whitespace anywhere.
    QVERIFY(json.startsWith(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FBILGISAYARID":)"));
    QCOMPARE(QJsonDocument::fromJson(json)[QLatin1StringView("fields")].toObject().size(), 20);
    qsizetype previous = -1;
    for (const QByteArray &member : wireOrder) {
        // Each member must come after the one before it; a missing member gives -1 and so fails
        // too.
        const qsizetype at = json.indexOf(QByteArray('"' + member + "\":"));
        QVERIFY2(at > previous, member.constData());
        previous = at;
    }
    QVERIFY(json.indexOf(",", previous) < 0); // FVersion is the last member
}

void tst_records::sessionReads_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<TSonucBilgisi>("expected");

    const auto adi = [](const QString &text) { return session([&](TSonucBilgisi &r) { r.SetADI(text); }); };
    QTest::newRow("raw UTF-8") << QByteArray(R"("FADI":"Şükrü Işık")") << adi(QStringLiteral("Şükrü Işık"));
    QTest::newRow("escapes") << QByteArray(R"("FADI":"\u015E\u00fckr\u00FC I\u015f\u0131k \/")")
                             << adi(QStringLiteral("Şükrü Işık /"));
    // Members are matched by name, not by position.
    QTest::newRow("any order") << QByteArray(R"("FVersion":5,"FVarmi":true,"FBILGISAYARID":"B-1")")
                               << session([](TSonucBilgisi &r) {
                                      r.SetVersion(5);
                                      r.SetVarmi(true);
                                      r.SetBILGISAYARID(QStringLiteral("B-1"));
                                  });
    // An empty fields object gives a default record.
    QTest::newRow("missing members keep defaults") << QByteArray() << TSonucBilgisi();
    // A null leaves the default in place, including MusteriTipi's default of 1 rather than 0.
    QTest::newRow("null keeps the default")
        << QByteArray(R"("FMusteriTipi":null,"FADI":null,"FVarmi":null)") << TSonucBilgisi();
    // Unknown members are skipped whatever their value, even an array.
    QTest::newRow("unknown members ignored")
        << QByteArray(R"("FYeni":[1],"FCARINO":3)") << session([](TSonucBilgisi &r) { r.SetCARINO(3); });
    // Integer fields accept any number with no fraction inside the 32-bit range: 12.0 and 1e0 read
    // as 12 and 1, and both limits are accepted.
    QTest::newRow("whole numbers in any spelling")
        << QByteArray(R"("FCARINO":12.0,"FSirano":-2147483648,"FSaticiNo":2147483647,"FAKTIF":1e0)")
        << session([](TSonucBilgisi &r) {
               r.SetCARINO(12);
               r.SetSirano(std::numeric_limits<qint32>::min());
               r.SetSaticiNo(std::numeric_limits<qint32>::max());
               r.SetAKTIF(1);
           });
}

void tst_records::sessionReads()
{
    QFETCH(QByteArray, fields);
    QFETCH(TSonucBilgisi, expected);
    const std::optional<TSonucBilgisi> record = TSonucBilgisi::fromJson(QByteArrayView(sessionJson(fields)));
    QVERIFY(record);
    // ADI is compared on its own first so that a text mismatch prints both values, which the
    // equality check below cannot do.
    QCOMPARE(record->ADI(), expected.ADI());
    QVERIFY(*record == expected);
}

void tst_records::nullGivesNoRecord()
{
    // A top-level null, even with whitespace around it, gives an empty optional rather than an
    // error.
    QVERIFY(!TSonucBilgisi::fromJson(QByteArrayView(" null\n")));
    QVERIFY(!TSonucBilgisi::fromJson(QJsonValue(QJsonValue::Null)));
    QVERIFY(!TTusSonuclari::fromJson(QByteArrayView("null")));
    QVERIFY(!TAcilisEkranlariki::fromJson(QByteArrayView("null")));
}

void tst_records::nonFiniteNumbersStayValid()
{
    // JSON has no NaN; the member goes out as null and reads back as the default.
    TMobilCariBilgisi account;
    account.SetTLBORC(std::nan(""));
    account.SetTLALACAK(INFINITY);
    // A finite member shows that the rest of the record still reads back normally.
    account.SetCARINO(7);
    const std::optional<TMobilCariBilgisi> back = TMobilCariBilgisi::fromJson(QByteArrayView(account.toJson()));
    QVERIFY(back);
    // Both NaN and infinity come back as 0.0.
    QCOMPARE(back->TLBORC(), 0.0);
    QCOMPARE(back->TLALACAK(), 0.0);
    QCOMPARE(back->CARINO(), 7);
}

void tst_records::screensHolder()
{
    TAcilisEkran first;
    first.SetSiraNo(1);
    first.SetBaslik(QStringLiteral("Kampanya"));
    first.SetArama(QStringLiteral("FREN BALATASI"));
    TAcilisEkran second;
    second.SetSiraNo(2);
    second.SetResim(QStringLiteral("R0lGODlh"));
    second.SetBaslik(QStringLiteral("Yeni ürünler"));
    TAcilisEkranlariki holder;
    holder.SetEkranlar({first, second});

    const QByteArray json = holder.toJson();
    const QJsonObject top = QJsonDocument::fromJson(json).object();
    QCOMPARE(top[QLatin1StringView("type")].toString(), QStringLiteral("mobilstokunit.TAcilisEkranlariki"));
    QCOMPARE(top[QLatin1StringView("id")].toInt(), 1);
    // Each screen travels as a nested record with its own type and id.
    const QJsonArray items = top[QLatin1StringView("fields")][QLatin1StringView("FEkranlar")].toArray();
    QCOMPARE(items.size(), 2);
    // Ids are numbered across the whole output: the holder takes 1 and the screens take 2 and 3 in
    // list order.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(items[i][QLatin1StringView("type")].toString(), QStringLiteral("mobilstokunit.TAcilisEkran"));
        QCOMPARE(items[i][QLatin1StringView("id")].toInt(), i + 2);
    }

    const std::optional<TAcilisEkranlariki> back = TAcilisEkranlariki::fromJson(QByteArrayView(json));
    QVERIFY(back);
    QCOMPARE(back->Ekranlar().size(), 2);
    QCOMPARE(back->Ekranlar().at(1).Baslik(), QStringLiteral("Yeni ürünler"));
    QVERIFY(*back == holder);
}

void tst_records::screensHolderWithoutScreens_data()
{
    QTest::addColumn<QByteArray>("json");
    // An empty array, a null, a missing member and the holder's own empty output must all read as
    // an empty list, not as an error.
    QTest::newRow("empty array") << holderJson("[]");
    QTest::newRow("null array") << holderJson("null");
    QTest::newRow("no member") << QByteArray(R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{}})");
    QTest::newRow("own output") << TAcilisEkranlariki().toJson();
}

void tst_records::screensHolderWithoutScreens()
{
    QFETCH(QByteArray, json);
    const std::optional<TAcilisEkranlariki> holder = TAcilisEkranlariki::fromJson(QByteArrayView(json));
    QVERIFY(holder);
    QVERIFY(holder->Ekranlar().isEmpty());
}

void tst_records::readErrors_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    // Errors are expected as datasnap::DataSnapError, and only part of the text is compared.
    QTest::addColumn<QString>("message"); // what the error text must name

    const QString session = QStringLiteral("TSonucBilgisi");
    const QString holder = QStringLiteral("TAcilisEkranlariki");
    const QString account = QStringLiteral("TMobilCariBilgisi");

    // chopped(2) removes the two closing braces, leaving text that does not parse.
    QTest::newRow("cut-off text") << session << sessionJson("").chopped(2) << session;
    QTest::newRow("empty text") << session << QByteArray() << session;
    // Two values in a row are not one JSON document, even though each is a valid null.
    QTest::newRow("two values") << session << QByteArray("null,null") << session;
    // A top-level value that is neither an object nor null is refused with the record's own name.
    QTest::newRow("array") << session << QByteArray("[1]") << session;
    QTest::newRow("string") << session << QByteArray(R"("TSonucBilgisi")") << session;
    // A wrong type tag is reported by the tag found, not by the record that was expected.
    QTest::newRow("other record") << session << QByteArray(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{}})")
                                  << QStringLiteral("baglantiu.TTusSonuclari");
    QTest::newRow("no type") << session << QByteArray(R"({"id":1,"fields":{}})") << session;
    // Errors in the structure or in members are named as Record.member, such as
    // "TSonucBilgisi.fields".
    QTest::newRow("fields not an object")
        << session << QByteArray(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":[]})")
        << QStringLiteral("TSonucBilgisi.fields");
    // Integer members are not read from strings, and the next rows refuse fractions and
    // 2147483648, one past the largest 32-bit value.
    QTest::newRow("string for Integer") << session << sessionJson(R"("FCARINO":"5")")
                                        << QStringLiteral("TSonucBilgisi.FCARINO");
    QTest::newRow("fraction for Integer")
        << session << sessionJson(R"("FCARINO":1.5)") << QStringLiteral("TSonucBilgisi.FCARINO");
    QTest::newRow("Integer out of range")
        << session << sessionJson(R"("FSirano":2147483648)") << QStringLiteral("TSonucBilgisi.FSirano");
    QTest::newRow("number for text") << session << sessionJson(R"("FADI":5)") << QStringLiteral("TSonucBilgisi.FADI");
    // Boolean members must be JSON true or false; 1 is refused.
    QTest::newRow("number for Boolean") << session << sessionJson(R"("FVarmi":1)")
                                        << QStringLiteral("TSonucBilgisi.FVarmi");
    QTest::newRow("string for Double")
        << account << QByteArray(R"({"type":"mobilstokunit.TMobilCariBilgisi","id":1,"fields":{"FTLBORC":"1.5"}})")
        << QStringLiteral("TMobilCariBilgisi.FTLBORC");
    QTest::newRow("screens not an array")
        << holder << holderJson("{}") << QStringLiteral("TAcilisEkranlariki.FEkranlar");
    // null is accepted for the whole list but refused as a single element.
    QTest::newRow("null screen") << holder << holderJson("[null]") << QStringLiteral("TAcilisEkranlariki.FEkranlar");
    // A nested record with the wrong type is reported under the expected element type.
    QTest::newRow("screen of another type")
        << holder << holderJson(R"([{"type":"mobilstokunit.TMobilStok","id":2,"fields":{}}])")
        << QStringLiteral("TAcilisEkran");
    // Errors inside a nested screen name the screen's type and member, not the holder's.
    QTest::newRow("screen member of wrong kind")
        << holder << holderJson(R"([{"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":"1"}}])")
        << QStringLiteral("TAcilisEkran.FSiraNo");
}

void tst_records::readErrors()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // The row's name picks which record type reads the text. Reaching QFAIL means nothing was
    // thrown, and an exception of any other type escapes the catch and fails the test.
    try {
        if (record == QLatin1StringView("TSonucBilgisi"))
            TSonucBilgisi::fromJson(QByteArrayView(json));
        else if (record == QLatin1StringView("TAcilisEkranlariki"))
            TAcilisEkranlariki::fromJson(QByteArrayView(json));
        else
            TMobilCariBilgisi::fromJson(QByteArrayView(json));
        QFAIL("no error");
    } catch (const datasnap::DataSnapError &error) {
        // Only containment is checked, so wording around the name can change without breaking the
        // test.
        QVERIFY2(error.text().contains(message), qPrintable(error.text()));
    }
}

QTEST_GUILESS_MAIN(tst_records)
#include "tst_records.moc"
