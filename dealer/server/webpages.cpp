/*
 * Answers the plain HTTP pages served beside the DataSnap calls by matching the verb and the exact
 * path in turn, then filling the response through setContent. Every HTML answer is wrapped in the
 * same shell built by page. The request form comes in two halves: GET renders FormFields with
 * hidden carino, kullanici and id copied from the query, and POST reads those same keys back and
 * stores one row in web_requests. Values from the request pass through html() before they go into
 * HTML, and answerWebPage returns false for any other request.
 */
#include "webpages.h"

#include "db.h"
#include "httpserver.h"

#include <QDateTime>
#include <QString>

namespace dealer {
namespace {

// QString::toHtmlEscaped turns &, <, > and the double quote into entities, so a request value can
// neither add tags nor break out of a value="…" attribute.
QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

QString param(const HttpRequest &req, const char *key)
{
    // The request's std::string is read as UTF-8.
    return QString::fromStdString(req.param(key));
}

void setContent(HttpResponse &res, const std::string &body, const char *type)
{
    res.body = body;
    res.contentType = type;
}

std::string page(const QString &title, const QString &body)
{
    // Only the title is escaped here, and the body goes in unchanged, so callers must escape
    // request values themselves. The multi-argument arg fills both %1 places, the title and the
    // heading, in one pass.
    const QString text =
        QStringLiteral("<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\"><title>%1</title>"
                       "<style>body{font-family:sans-serif;margin:2em;color:#333}h1{color:#3D414A}"
                       "label{display:block;margin-top:.6em}input,textarea{width:24em}"
                       "table{border-collapse:collapse}td{padding:.2em .8em;border-bottom:1px solid #ddd}"
                       "</style></head><body><h1>%1</h1>%2</body></html>")
            .arg(html(title), body);
    return text.toStdString();
}

// Holds pairs of form field name and Turkish label. Labels are UTF-8 and read with fromUtf8, while
// names are ASCII and read as Latin-1. Both form handlers walk this table, so a field added here
// shows up in the form and also in the stored text.
const char *const FormFields[][2] = {
    {"firma", "Firma Adı"}, {"yetkili", "Yetkili"}, {"telefon", "Telefon"},   {"mail", "E-posta"},
    {"sehir", "Şehir"},     {"adres", "Adres"},     {"aciklama", "Açıklama"},
};

} // namespace

bool answerWebPage(const HttpRequest &req, HttpResponse &res)
{
    const bool get = req.verb == "GET", post = req.verb == "POST";
    if (get && req.path == "/ip") {
        setContent(res, req.remoteAddress, "text/plain");
        return true;
    }

    if (get && req.path == "/formmailgonder.aspx") {
        QString body = QStringLiteral("<p>Bu bilgisayar bayi sisteminde kayıtlı değil. Kayıt isteğinizi "
                                      "aşağıdaki formla gönderebilirsiniz.</p><form method=\"post\">");
        // These identifiers from the query are echoed back as hidden inputs, so the POST returns
        // them to be stored with the request.
        for (const char *key : {"carino", "kullanici", "id"})
            body += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
                        .arg(QLatin1StringView(key), html(param(req, key)));
        body += QStringLiteral("<p>Bilgisayar kimliği: <b>%1</b></p>").arg(html(param(req, "id")));
        for (const auto &field : FormFields)
            body += QStringLiteral("<label>%1<br><input name=\"%2\"></label>")
                        .arg(QString::fromUtf8(field[1]), QLatin1StringView(field[0]));
        body += QStringLiteral("<p><button type=\"submit\">Gönder</button></p></form>");
        setContent(res, page(QStringLiteral("Tarvel Otomotiv B2B İstek Formu"), body), "text/html; charset=utf-8");
        return true;
    }

    if (post && req.path == "/formmailgonder.aspx") {
        QStringList lines;
        for (const auto &field : FormFields)
            lines << QString::fromUtf8(field[1]) + QStringLiteral(": ") + param(req, field[0]);
        // The submission time is kept as local-time text in the form yyyy-MM-dd HH:mm:ss, which
        // sorts in time order.
        Db::current().exec(QStringLiteral("INSERT INTO web_requests (bilgisayarid, carino, kullanici, icerik, tarih) "
                                          "VALUES (?, ?, ?, ?, ?)"),
                           {param(req, "id"), param(req, "carino"), param(req, "kullanici"), lines.join(u'\n'),
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        setContent(res,
                   page(QStringLiteral("İsteğiniz alındı"),
                        QStringLiteral("<p>Kayıt isteğiniz bayimize ulaştı. En kısa sürede size dönüş "
                                       "yapılacaktır.</p>")),
                   "text/html; charset=utf-8");
        return true;
    }

    if (get && req.path == "/odeme") {
        QString rows;
        // The four payment keys are shown under their raw names, with the values exactly as
        // received; this page neither charges nor stores anything.
        for (const char *key : {"carino", "sube", "firmasi", "bakiye"})
            rows += QStringLiteral("<tr><td>%1</td><td><b>%2</b></td></tr>")
                        .arg(QLatin1StringView(key), html(param(req, key)));
        setContent(res,
                   page(QStringLiteral("Sanal POS Ödeme"),
                        QStringLiteral("<p>Ödeme sayfasına gelen bilgiler:</p><table>%1</table>"
                                       "<p>(Deneme ortamı: kart bilgisi alınmaz.)</p>")
                            .arg(rows)),
                   "text/html; charset=utf-8");
        return true;
    }

    if (get && req.path == "/") {
        setContent(res,
                   page(QStringLiteral("Tarvel Oto Yedek Parça"),
                        QStringLiteral("<p>Binlerce kalem otomotiv yedek parçası, bayilerimize özel fiyatlarla.</p>"
                                       "<p>Sipariş için Tarvel Oto B2B programını kullanınız.</p>")),
                   "text/html; charset=utf-8");
        return true;
    }

    if (get && req.path == "/exe/TarvelSetup.exe") {
        // A harmless stand-in for the setup program: a script that only says what it is.
        setContent(res, "#!/bin/sh\necho \"Tarvel Oto B2B kurulum programi (deneme)\"\nexit 0\n",
                   "application/octet-stream");
        return true;
    }
    // Any verb and path pair not matched above, such as POST /ip or "/odeme/" with a trailing
    // slash, ends up here, because paths are compared exactly.
    return false;
}

} // namespace dealer
