/*
 * Reads a DataSnap REST request from its raw target, verb and body. The path is split at '/'. The
 * class and method segments are percent-decoded and checked, and the method name gets the verb's
 * prefix before it is looked up in the Catalogue. The remaining segments become path inputs, and
 * the body becomes further values. The body is parsed twice: rapidjson enforces valid UTF-8 and a
 * single root and gives a byte offset for errors, then QJsonDocument produces the values
 * themselves. The input count is checked only after both are read.
 */
#include "request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace dealer {
namespace {

const char *const ServerClass = "TServerMethods1";

// Returns -1 for anything that is not a hex digit, so the caller can test both digits of an escape
// together.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A path segment percent-decoded strictly: every '%' followed by two hex digits, the bytes
// valid UTF-8 without NUL. `what` names the segment in the refusal.
QString decodeSegment(const std::string &raw, const QString &what)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(raw.size()));
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            bytes += raw[i];
            continue;
        }
        // A '%' too close to the end gets -1 instead of reading past the string. For example,
        // "ab%4" is refused.
        const int h = i + 1 < raw.size() ? hexDigit(raw[i + 1]) : -1;
        const int l = i + 2 < raw.size() ? hexDigit(raw[i + 2]) : -1;
        if (h < 0 || l < 0)
            throw CallError(what + QStringLiteral(": geçersiz yüzde kodlaması (%XX bekleniyordu)"));
        // Example: "%41" gives 4 × 16 + 1 = 65, the byte 'A'.
        bytes += char(h * 16 + l);
        i += 2;
    }
    // Decoding happens only after all escapes are resolved, so a multi-byte character may be split
    // across several %XX escapes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        throw CallError(what + QStringLiteral(": geçersiz UTF-8"));
    // Checked after decoding because "%00" passes both the escape and the UTF-8 checks.
    if (text.contains(QChar(0)))
        throw CallError(what + QStringLiteral(": NUL karakteri olamaz"));
    return text;
}

std::vector<std::string> splitPath(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The "<=" makes a trailing '/' produce a final empty segment. For example, "/a/" gives "",
    // "a", "". The path "/datasnap" gives "", "datasnap".
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The body of a POST: one value as it is, several as {"_parameters":[...]}. Exactly one JSON
// value of valid UTF-8: anything after it is refused, not dropped.
std::vector<QJsonValue> bodyValues(const std::string &body)
{
    // An empty body adds no values, so the inputs come from the path alone.
    if (body.empty())
        return {};
    rapidjson::Document check;
    check.Parse<rapidjson::kParseValidateEncodingFlag>(body.data(), body.size());
    if (check.HasParseError()) {
        // A trailing-content error gets its own message, with the 1-based byte where the extra
        // content starts.
        if (check.GetParseError() == rapidjson::kParseErrorDocumentRootNotSingular)
            throw CallError(QStringLiteral("İstek gövdesi okunamadı: tek bir JSON değeri bekleniyordu, %1. baytta"
                                           " fazlası var")
                                .arg(check.GetErrorOffset() + 1));
        throw CallError(QStringLiteral("İstek gövdesi okunamadı: %1 (%2. bayt)")
                            .arg(QString::fromUtf8(rapidjson::GetParseError_En(check.GetParseError())))
                            .arg(check.GetErrorOffset() + 1));
    }
    QJsonParseError error;
    // Wrapped so that a bare value (a number, null) parses too.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + QByteArray::fromStdString(body) + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw CallError(QStringLiteral("İstek gövdesi okunamadı: ") + error.errorString());
    // "1,2" or blanks alone also read as an array once wrapped: not one value.
    if (doc.array().size() != 1)
        throw CallError(QStringLiteral("İstek gövdesi okunamadı: tek bir JSON değeri bekleniyordu"));
    const QJsonValue value = doc.array().at(0);
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        // Only an object whose single key is an array "_parameters" is unwrapped. Any other
        // object, including one with extra keys, is one value.
        if (o.size() == 1 && o.value(QStringLiteral("_parameters")).isArray()) {
            std::vector<QJsonValue> list;
            for (const QJsonValue &v : o.value(QStringLiteral("_parameters")).toArray())
                list.push_back(v);
            return list;
        }
    }
    return {value};
}

} // namespace

DataSnapRequest readDataSnapRequest(const std::string &target, const std::string &verb, const std::string &body)
{
    // The query string is dropped before splitting and is never decoded.
    const std::string path = target.substr(0, target.find('?'));
    const std::vector<std::string> parts = splitPath(path); // "", datasnap, rest, class, method, args…
    if (parts.size() < 2 || parts[1] != "datasnap")
        throw RequestError(404, QStringLiteral("Expected datasnap context in request ") + QString::fromStdString(path));
    if (parts.size() < 3 || parts[2] != "rest")
        throw RequestError(501, QStringLiteral("Protocol not supported"));
    if (parts.size() < 5 || parts[4].empty())
        throw CallError(QStringLiteral("Yöntem adı yok"));
    const QString className = decodeSegment(parts[3], QStringLiteral("Sınıf adı"));
    if (className.compare(QLatin1StringView(ServerClass), Qt::CaseInsensitive) != 0)
        throw CallError(className + QStringLiteral(" sınıfı sunucuda yok"));

    // A quoted name is the method itself; otherwise the verb adds its prefix.
    QString name = decodeSegment(parts[4], QStringLiteral("Yöntem adı"));
    const bool quoted = name.size() >= 2 && (name.startsWith(u'"') || name.startsWith(u'\''));
    // Any other verb, such as GET, uses the name as sent.
    if (quoted)
        name = name.mid(1, name.size() - 2);
    else if (verb == "POST")
        name.prepend(QStringLiteral("update"));
    else if (verb == "PUT")
        name.prepend(QStringLiteral("accept"));
    else if (verb == "DELETE")
        name.prepend(QStringLiteral("cancel"));

    const Method *method = Catalogue::instance().find(name);
    if (!method)
        throw CallError(QLatin1StringView(ServerClass) + u'.' + name +
                        QStringLiteral(" method not found in the server method list"));

    std::vector<QString> segments;
    for (std::size_t i = 5; i < parts.size(); ++i)
        segments.push_back(decodeSegment(parts[i], QStringLiteral("%1: %2. parametre").arg(method->name).arg(i - 4)));
    // Every segment is followed by '/', so the last (empty) one is not an input.
    if (!segments.empty() && segments.back().isEmpty() && parts.size() > 5)
        segments.pop_back();
    DataSnapRequest request{method, MethodCall(method->name, std::move(segments), bodyValues(body))};
    // The count is compared after the body is parsed, so an unreadable body is reported before a
    // wrong count.
    if (request.call.inputCount() != method->inputs)
        throw CallError(QStringLiteral("%1: %2 parametre bekleniyordu, %3 geldi")
                            .arg(method->name)
                            .arg(method->inputs)
                            .arg(request.call.inputCount()));
    return request;
}

} // namespace dealer
