#include "request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dealer {
namespace {

const char *const ServerClass = "TServerMethods1";

QString decodeSegment(const std::string &raw)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray::fromStdString(raw)));
}

std::vector<std::string> splitPath(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The body of a POST: one value as it is, several as {"_parameters":[...]}.
std::vector<QJsonValue> bodyValues(const std::string &body)
{
    if (body.empty())
        return {};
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
    const std::string path = target.substr(0, target.find('?'));
    const std::vector<std::string> parts = splitPath(path); // "", datasnap, rest, class, method, args…
    if (parts.size() < 2 || parts[1] != "datasnap")
        throw RequestError(404, QStringLiteral("Expected datasnap context in request ") + QString::fromStdString(path));
    if (parts.size() < 3 || parts[2] != "rest")
        throw RequestError(501, QStringLiteral("Protocol not supported"));
    if (parts.size() < 5 || parts[4].empty())
        throw CallError(QStringLiteral("Yöntem adı yok"));
    const QString className = decodeSegment(parts[3]);
    if (className.compare(QLatin1StringView(ServerClass), Qt::CaseInsensitive) != 0)
        throw CallError(className + QStringLiteral(" sınıfı sunucuda yok"));

    // A quoted name is the method itself; otherwise the verb adds its prefix.
    QString name = decodeSegment(parts[4]);
    const bool quoted = name.size() >= 2 && (name.startsWith(u'"') || name.startsWith(u'\''));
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
        segments.push_back(decodeSegment(parts[i]));
    // Every segment is followed by '/', so the last (empty) one is not an input.
    if (!segments.empty() && segments.back().isEmpty() && parts.size() > 5)
        segments.pop_back();
    DataSnapRequest request{method, MethodCall(method->name, std::move(segments), bodyValues(body))};
    if (request.call.inputCount() != method->inputs)
        throw CallError(QStringLiteral("%1: %2 parametre bekleniyordu, %3 geldi")
                            .arg(method->name)
                            .arg(method->inputs)
                            .arg(request.call.inputCount()));
    return request;
}

} // namespace dealer
