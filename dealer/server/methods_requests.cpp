// Requests: the account's contact data for the mail forms, and the mails themselves (stored).

#include "methodsupport.h"
#include "server/mobilstokunit.h"

namespace dealer {
namespace {

// A machine asks for its own account only.
void requireOwnMachine(const MethodCall &call, const QString &machineId)
{
    if (machineId.trimmed() != call.caller().machineId)
        throw NotAllowed();
}

// The position of `sifre` among the mail methods' values.
constexpr int PasswordValue = 13;

// A mail keeps the user's password out of the stored text: only whether one came. A password
// change request keeps the wanted password: the dealer's staff read it from these rows.
void storeMail(const MethodCall &call, const QString &kind, bool withSubject)
{
    requireOwnMachine(call, call.text(0));
    QVariantList values{kind};
    for (int i = 0; i < 16; ++i) {
        const QString value = call.text(i);
        if (i == PasswordValue && kind == u"mail")
            values << (value.isEmpty() ? QString() : QStringLiteral("(var)"));
        else
            values << value;
    }
    values << (withSubject ? call.text(16) : QString()) << nowText();
    Db::current().exec(QStringLiteral("INSERT INTO mail_requests (tur, bilgisayarid, baslik, firmaadi, adres1, adres2,"
                                      " ilce, sehir, telefon, fax, vd, vn, yetkili, kullaniciadi, sifre, mail,"
                                      " kargoambar, konu, tarih) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                      " ?, ?, ?, ?)"),
                       values);
}

} // namespace

void addRequestMethods(Catalogue &c)
{
    c.add(QStringLiteral("MobilCariBilgisiGetir"), 2, [](const MethodCall &call, ResultWriter &out) {
        // Found by the machine identifier; an unknown machine gets an empty record, never none,
        // and so does any machine but the session's own.
        TMobilCariBilgisi m;
        m.SetBILGISAYARID(call.text(1));
        const bool own = call.text(1).trimmed() == call.caller().machineId;
        Result q = Db::current().exec(
            QStringLiteral("SELECT cu.carino, cu.carikod, cu.cariadi, cu.ozelkod, cu.anagrup, cu.altgrup, cu.adres1,"
                           " cu.adres2, cu.ilce, cu.il, cu.ulke, cu.tel1, cu.tel2, cu.fax1, cu.fax2, cu.gsm, cu.email,"
                           " cu.yetkili, cu.vergidairesi, cu.vergino, COALESCE(r.adi, ''), COALESCE(r.telefon, ''),"
                           " COALESCE(r.mail, ''), m.adi, m.sifre, COALESCE(m.kullanicimail, cu.email),"
                           " (SELECT COALESCE(SUM(borc), 0) FROM documents d WHERE d.carino = cu.carino),"
                           " (SELECT COALESCE(SUM(alacak), 0) FROM documents d WHERE d.carino = cu.carino)"
                           " FROM machines m JOIN customers cu ON cu.carino = m.carino LEFT JOIN representatives r"
                           " ON r.saticino = cu.saticino WHERE m.bilgisayarid = ?"),
            {call.text(1).trimmed()});
        if (own && q.next()) {
            const auto s = [&q](int i) { return q.value(i).toString(); };
            m.SetCARINO(q.value(0).toInt());
            m.SetCARIKOD(s(1));
            m.SetCARIADI(s(2));
            m.SetOzelKod(s(3));
            m.SetAnaGrup(s(4));
            m.SetAltGrup(s(5));
            m.SetADRES1(s(6));
            m.SetADRES2(s(7));
            m.SetILCE(s(8));
            m.SetSEHIR(s(9));
            m.SetULKE(s(10));
            m.SetTEL1(s(11));
            m.SetTEL2(s(12));
            m.SetFAX1(s(13));
            m.SetFAX2(s(14));
            m.SetGSM(s(15));
            m.SetEMAIL(s(16));
            m.SetYETKILI(s(17));
            m.SetVERGIDAIRESI(s(18));
            m.SetVERGINO(s(19));
            m.SetSATICIADI(s(20));
            m.SetSATICITELEFON(s(21));
            m.SetSATICIMAIL(s(22));
            m.SetKULLANICIADI(s(23));
            m.SetSIFRE(s(24));
            m.SetMAIL(s(25));
            m.SetTLBORC(q.value(26).toDouble());
            m.SetTLALACAK(q.value(27).toDouble());
            m.SetTLBAKIYE(q.value(26).toDouble() - q.value(27).toDouble());
        }
        out.rawJson(m.toJson());
    });
    c.add(QStringLiteral("MailGonserCariNormal"), 17, [](const MethodCall &call, ResultWriter &out) {
        storeMail(call, QStringLiteral("mail"), true);
        out.integer(1);
    });
    c.add(QStringLiteral("MailGonserCari"), 16, [](const MethodCall &call, ResultWriter &out) {
        storeMail(call, QStringLiteral("sifre"), false);
        out.integer(1);
    });
}

} // namespace dealer
