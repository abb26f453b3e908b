// Login: the record the server keeps for a machine.

#include "methodsupport.h"

namespace dealer {

// Registers three one-input methods on the catalogue. BuyukGetir looks up the machine whose
// bilgisayarid equals the trimmed input. It joins that machine's customer and a representative:
// the machine's own saticino, or the customer's when the machine's is 0 or null. It answers a
// TSonucBilgisi as raw JSON. EchoString returns its input unchanged, and ReverseString returns it
// reversed character by character.
void addSessionMethods(Catalogue &c)
{
    c.add(QStringLiteral("BuyukGetir"), 1, [](const MethodCall &call, ResultWriter &out) {
        TSonucBilgisi b;
        b.SetBILGISAYARID(call.text(0));
        // An unknown machine reports version 5, while a found machine has this overwritten from
        // its row.
        b.SetVersion(5);
        Result q = Db::current().exec(
            QStringLiteral("SELECT m.sirano, m.adi, m.sifre, m.musteritipi, m.carino, m.saticino, m.aktif, m.version,"
                           " m.kullanicimail, c.cariadi, c.carikod, r.adi, r.telefon, r.mail"
                           " FROM machines m LEFT JOIN customers c ON c.carino = m.carino"
                           " LEFT JOIN representatives r ON r.saticino = COALESCE(NULLIF(m.saticino, 0), c.saticino)"
                           " WHERE m.bilgisayarid = ?"),
            {call.text(0).trimmed()});
        // An unknown machine still gets a record, with Varmi false: the client then offers the
        // request form instead of a connection error.
        if (q.next()) {
            // Columns are read by position, so this order must match the SELECT list. A
            // representative or customer missing from the LEFT JOIN yields null values here.
            b.SetVarmi(true);
            b.SetSirano(q.value(0).toInt());
            b.SetADI(q.value(1).toString());
            b.SetSIFRE(q.value(2).toString());
            b.SetMusteriTipi(q.value(3).toInt());
            b.SetCARINO(q.value(4).toInt());
            b.SetSaticiNo(q.value(5).toInt());
            b.SetAKTIF(q.value(6).toInt());
            b.SetVersion(q.value(7).toInt());
            b.SetKullanicimail(q.value(8).toString());
            b.SetCariAdi(q.value(9).toString());
            b.Setcarikod(q.value(10).toString());
            b.SetSaticiAdi(q.value(11).toString());
            b.SetSaticiTelefon(q.value(12).toString());
            b.SetSaticiMail(q.value(13).toString());
        }
        out.rawJson(b.toJson());
    });
    c.add(QStringLiteral("EchoString"), 1, [](const MethodCall &call, ResultWriter &out) { out.text(call.text(0)); });
    c.add(QStringLiteral("ReverseString"), 1, [](const MethodCall &call, ResultWriter &out) {
        QString s = call.text(0);
        std::reverse(s.begin(), s.end());
        out.text(s);
    });
}

} // namespace dealer
