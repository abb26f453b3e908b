/*
 * Builds and sends calls to server methods over the DataSnap REST protocol and reads their
 * answers. RestCall keeps each input in two encodings and derives the URL path from them; once a
 * JSON input is added, it also builds a POST body. execute() sends the call on the connection's
 * open channel with the shared session id, stores any new id the answer names, and turns failures
 * into DataSnapError or SessionExpired. ResultReader parses the success envelope with simdjson's
 * on-demand parser and hands out the result array's values one at a time, each read advancing a
 * position that error texts report.
 */
#include "restcall.h"

#include "datasnaperror.h"
#include "dsconnection.h"
#include "httpchannel.h"
#include "tablecodec_p.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <simdjson.h>

namespace datasnap {
namespace {

// Adds the host and port parameters to every message so the user sees which server failed.
QString transportText(httplib::Error error, const DataSnapConnection &connection)
{
    const QString where =
        connection.param(DataSnapConnection::HostName) + u':' + connection.param(DataSnapConnection::Port);
    switch (error) {
    case httplib::Error::Connection:
        return QStringLiteral("Sunucuya bağlanılamadı (%1)").arg(where);
    case httplib::Error::Read:
        return QStringLiteral("Sunucunun cevabı alınamadı: bağlantı kesildi ya da zaman aşımı (%1)").arg(where);
    case httplib::Error::Write:
        return QStringLiteral("İstek sunucuya gönderilemedi (%1)").arg(where);
    default:
        return QStringLiteral("İletişim hatası: %1 (%2)").arg(QString::fromStdString(httplib::to_string(error)), where);
    }
}

} // namespace

// The text of an error answer: {"error":"..."} or {"SessionExpired":"..."}, else the status.
QString errorAnswerText(int status, const std::string &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body));
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        // SessionExpired is checked before error, so a body holding both shows the SessionExpired
        // text.
        for (const auto key : {QLatin1StringView("SessionExpired"), QLatin1StringView("error")})
            if (o.value(key).isString())
                return o.value(key).toString();
    }
    QString text = QStringLiteral("Sunucu hatası (HTTP %1)").arg(status);
    // A body that is not such JSON is shown after the status, trimmed and cut to 200 characters.
    const QString plain = QString::fromUtf8(body).trimmed().left(200);
    if (!plain.isEmpty())
        text += QStringLiteral(": ") + plain;
    return text;
}

bool isSessionExpiredAnswer(int status, const std::string &body)
{
    // Only a 403 can mean an expired session; a body that is not a JSON object yields an empty
    // object and so false.
    if (status != 403)
        return false;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
    return o.contains(QLatin1StringView("SessionExpired")) ||
           o.value(QLatin1StringView("error")).toString() == QLatin1StringView("SessionExpired");
}

std::string sessionFromPragma(const std::string &pragma)
{
    std::size_t start = 0;
    while (start < pragma.size()) {
        std::size_t end = pragma.find(',', start);
        if (end == std::string::npos)
            end = pragma.size();
        std::string part = pragma.substr(start, end - start);
        // Only leading blanks are removed, so ' dssession=ab' after a comma still gives 'ab'.
        while (!part.empty() && part.front() == ' ')
            part.erase(0, 1);
        if (part.rfind("dssession=", 0) == 0)
            return part.substr(10);
        start = end + 1;
    }
    return {};
}

namespace {

[[noreturn]] void badAnswer(simdjson::error_code error)
{
    throw DataSnapError(QStringLiteral("Sunucu cevabı okunamadı: ") +
                        QString::fromUtf8(simdjson::error_message(error)));
}

[[noreturn]] void wrongKind(int position, const char *expected)
{
    throw DataSnapError(QStringLiteral("Sunucu cevabının %1. değeri beklenen türde değil (%2)")
                            .arg(position + 1)
                            .arg(QLatin1StringView(expected)));
}

} // namespace

// ---------------------------------------------------------------- encoding

QByteArray encodeSegment(const QString &value)
{
    return value.toUtf8().toPercentEncoding();
}

QByteArray jsonNumber(double value)
{
    // JSON has no NaN or infinity, so those become null.
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    char buffer[32];
    // to_chars without a format gives the shortest round-trip text, independent of the locale: 0.1
    // gives '0.1' and 1e300 gives '1e+300'.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, static_cast<int>(result.ptr - buffer));
}

QByteArray jsonString(const QString &value)
{
    QByteArray out;
    out.reserve(value.size() + 2);
    out += '"';
    for (const char c : value.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20)
                out += "\\u00" + QByteArray::number(u, 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
    return out;
}

// ---------------------------------------------------------------- RestCall

RestCall::RestCall(DataSnapConnection &connection, const QString &className, const QString &method)
    : m_connection(connection), m_className(className), m_method(method)
{}

void RestCall::addString(const QString &value)
{
    // Each input keeps both forms because whether it lands in the path or the body is known only
    // once a JSON input is, or is not, added.
    m_inputs.push_back({encodeSegment(value), jsonString(value)});
}

void RestCall::addInt(qint32 value)
{
    const QByteArray text = QByteArray::number(value);
    m_inputs.push_back({text, text});
}

void RestCall::addDouble(double value)
{
    const QByteArray text = jsonNumber(value);
    m_inputs.push_back({text, text});
}

void RestCall::addBool(bool value)
{
    const QByteArray text = value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    m_inputs.push_back({text, text});
}

void RestCall::addJson(const QByteArray &json)
{
    // Only the first JSON input is recorded; every input from there on, simple ones included, goes
    // into the body.
    if (m_firstBodyInput < 0)
        m_firstBodyInput = static_cast<int>(m_inputs.size());
    m_inputs.push_back({QByteArray(), json});
}

QByteArray RestCall::path() const
{
    QByteArray context = m_connection.param(DataSnapConnection::DatasnapContext).toUtf8();
    // The context is normalized to one leading and one trailing slash: 'datasnap' becomes
    // '/datasnap/'.
    if (!context.startsWith('/'))
        context.prepend('/');
    if (!context.endsWith('/'))
        context.append('/');
    QByteArray p = context + "rest/" + encodeSegment(m_className) + '/';
    if (isPost())
        p += "%22" + encodeSegment(m_method) + "%22/"; // quoted: no verb prefix on the server
    else
        p += encodeSegment(m_method) + '/';
    // A GET puts every input in the path: with context 'datasnap/', class C, method M and
    // addString("a b"), the path is '/datasnap/rest/C/M/a%20b/'. A POST puts only the inputs
    // before the first JSON input in the path.
    const int urlInputs = isPost() ? m_firstBodyInput : static_cast<int>(m_inputs.size());
    for (int i = 0; i < urlInputs; ++i)
        p += m_inputs[static_cast<std::size_t>(i)].segment + '/';
    return p;
}

QByteArray RestCall::body() const
{
    if (!isPost())
        return {};
    const auto first = static_cast<std::size_t>(m_firstBodyInput);
    // A single body input is sent bare: addString("x") then addJson("{}") posts {}. Adding
    // addInt(5) after that posts {"_parameters":[{},5]}.
    if (first + 1 == m_inputs.size())
        return m_inputs[first].json;
    QByteArray b = "{\"_parameters\":[";
    for (std::size_t i = first; i < m_inputs.size(); ++i) {
        if (i > first)
            b += ',';
        b += m_inputs[i].json;
    }
    b += "]}";
    return b;
}

ResultReader RestCall::execute()
{
    HttpChannel *channel = m_connection.channel();
    if (!channel)
        throw DataSnapError(QStringLiteral("Sunucu bağlantısı açık değil"));

    httplib::Headers headers{
        {"Accept", "application/json"},
        {"If-Modified-Since", "Mon, 1 Oct 1990 05:00:00 GMT"},
    };
    // The id is read once and kept, so SessionExpired reports the id this call actually sent even
    // if a clone renews the session meanwhile.
    const QByteArray session = m_connection.sessionId();
    if (!session.isEmpty())
        headers.emplace("Pragma", "dssession=" + session.toStdString());

    const std::string target = path().toStdString();
    httplib::Result result = [&] {
        if (isPost()) {
            const QByteArray payload = body();
            return channel->Post(target, headers, payload.constData(), static_cast<size_t>(payload.size()),
                                 "text/plain;charset=UTF-8");
        }
        // Only the GET sets Content-Type as a header here; Post takes its content type as an
        // argument.
        headers.emplace("Content-Type", "text/plain;charset=UTF-8");
        return channel->Get(target, headers);
    }();
    if (!result)
        throw DataSnapError(transportText(result.error(), m_connection));

    httplib::Response &response = result.value();
    // Checked before the 2xx test, since the expired-session 403 must surface as SessionExpired
    // rather than as a plain DataSnapError.
    if (isSessionExpiredAnswer(response.status, response.body))
        throw SessionExpired(errorAnswerText(response.status, response.body), session);
    if (response.status < 200 || response.status > 299)
        throw DataSnapError(errorAnswerText(response.status, response.body));
    if (response.has_header("Pragma")) {
        const std::string id = sessionFromPragma(response.get_header_value("Pragma"));
        if (!id.empty())
            m_connection.setSessionId(QByteArray::fromStdString(id));
    }
    // The body is moved into the reader, which parses it in place.
    return ResultReader(std::move(response.body));
}

// ---------------------------------------------------------------- ResultReader

struct ResultReader::Impl
{
    // The on-demand parser reads directly from this text, so body must stay alive and unmoved
    // while the reader is in use. Because Impl lives on the heap, moving a ResultReader moves only
    // the pointer.
    std::string body;
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::array result;
    simdjson::ondemand::array_iterator current;
    simdjson::ondemand::array_iterator end;
    int position = 0;

    // Hands the next value to `read` and moves past it.
    template <typename Read> auto next(Read &&read)
    {
        // Positions are 0-based internally; messages add 1.
        if (current == end)
            throw DataSnapError(QStringLiteral("Sunucu cevabında beklenen %1. değer yok").arg(position + 1));
        simdjson::ondemand::value value;
        if (const auto error = (*current).get(value))
            badAnswer(error);
        auto out = read(value);
        // The position advances only after read returns, so a failed read leaves it on the
        // offending value.
        ++current;
        ++position;
        return out;
    }
};

ResultReader::ResultReader(std::string body) : d(std::make_unique<Impl>())
{
    d->body = std::move(body);
    // Reserving the padding lets simdjson parse the string in place without making a padded copy.
    d->body.reserve(d->body.size() + simdjson::SIMDJSON_PADDING);
    const simdjson::padded_string_view view(d->body.data(), d->body.size(), d->body.capacity());
    if (const auto error = d->parser.iterate(view).get(d->document))
        badAnswer(error);
    simdjson::ondemand::object envelope;
    if (const auto error = d->document.get_object().get(envelope))
        badAnswer(error);
    bool found = false;
    // Envelope keys are scanned in order: the first 'result' or 'error' decides, other keys are
    // skipped, and an error value that is not a string gets a generic text.
    for (auto field : envelope) {
        std::string_view key;
        if (const auto error = field.unescaped_key().get(key))
            badAnswer(error);
        if (key == "result") {
            if (const auto error = field.value().get_array().get(d->result))
                badAnswer(error);
            found = true;
            break;
        }
        if (key == "error") {
            std::string_view text;
            if (field.value().get_string().get(text))
                throw DataSnapError(QStringLiteral("Sunucu hatası"));
            throw DataSnapError(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
    if (!found)
        throw DataSnapError(QStringLiteral("Sunucu cevabında sonuç yok"));
    if (const auto error = d->result.begin().get(d->current))
        badAnswer(error);
    if (const auto error = d->result.end().get(d->end))
        badAnswer(error);
}

ResultReader::~ResultReader() = default;
ResultReader::ResultReader(ResultReader &&) noexcept = default;
ResultReader &ResultReader::operator=(ResultReader &&) noexcept = default;

int ResultReader::position() const
{
    return d->position;
}

QString ResultReader::readString()
{
    const int at = d->position;
    return d->next([at](simdjson::ondemand::value &v) {
        std::string_view text;
        if (v.get_string().get(text))
            wrongKind(at, "metin");
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    });
}

qint64 ResultReader::readInt64()
{
    const int at = d->position;
    return d->next([at](simdjson::ondemand::value &v) -> qint64 {
        int64_t number = 0;
        if (!v.get_int64().get(number))
            return number;
        // A whole number written with a fraction ("42.0") still counts.
        double real = 0;
        // 2^53 bounds the magnitude because beyond it not every whole number is exactly
        // representable as a double: 1e16 fails, as does 42.5.
        if (v.get_double().get(real) || real != std::floor(real) || std::fabs(real) > 9.007199254740992e15)
            wrongKind(at, "tam sayı");
        return static_cast<qint64>(real);
    });
}

qint32 ResultReader::readInt()
{
    const int at = d->position;
    // at is captured first because readInt64 advances the position. A value such as 3000000000 is
    // then reported at its own index, although the reader has already moved past it.
    const qint64 value = readInt64();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        wrongKind(at, "32 bitlik tam sayı");
    return static_cast<qint32>(value);
}

double ResultReader::readDouble()
{
    const int at = d->position;
    return d->next([at](simdjson::ondemand::value &v) {
        double real = 0;
        if (v.get_double().get(real))
            wrongKind(at, "sayı");
        return real;
    });
}

bool ResultReader::readBool()
{
    const int at = d->position;
    return d->next([at](simdjson::ondemand::value &v) {
        bool flag = false;
        if (v.get_bool().get(flag))
            wrongKind(at, "mantıksal değer");
        return flag;
    });
}

std::optional<QByteArray> ResultReader::readJson()
{
    const int at = d->position;
    return d->next([at](simdjson::ondemand::value &v) -> std::optional<QByteArray> {
        simdjson::ondemand::json_type type;
        if (const auto error = v.type().get(type))
            badAnswer(error);
        std::string_view raw;
        // Objects and arrays return their full raw text; a scalar returns its token as written, so
        // a string keeps its quotes.
        switch (type) {
        case simdjson::ondemand::json_type::null:
            return std::nullopt;
        case simdjson::ondemand::json_type::object: {
            simdjson::ondemand::object o;
            if (v.get_object().get(o) || o.raw_json().get(raw))
                wrongKind(at, "nesne");
            break;
        }
        case simdjson::ondemand::json_type::array: {
            simdjson::ondemand::array a;
            if (v.get_array().get(a) || a.raw_json().get(raw))
                wrongKind(at, "dizi");
            break;
        }
        default:
            raw = v.raw_json_token();
        }
        return QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
    });
}

dataset::Table ResultReader::readTable()
{
    return d->next([](simdjson::ondemand::value &v) {
        bool null = false;
        // An error from is_null counts as not null, and the value goes to the table decoder.
        if (!v.is_null().get(null) && null)
            return dataset::Table();
        return decodeTable(v);
    });
}

QByteArray ResultReader::readBytes()
{
    const int at = d->position;
    return d->next([at](simdjson::ondemand::value &v) {
        QByteArray bytes;
        bool null = false;
        if (!v.is_null().get(null) && null)
            return bytes;
        simdjson::ondemand::array array;
        if (v.get_array().get(array))
            wrongKind(at, "bayt dizisi");
        for (auto element : array) {
            int64_t byte = 0;
            // Each element must be an integer from 0 to 255: [0,255] gives two bytes, while [256]
            // or [1.5] throws.
            if (element.get_int64().get(byte) || byte < 0 || byte > 255)
                wrongKind(at, "bayt dizisi");
            bytes.append(static_cast<char>(byte));
        }
        return bytes;
    });
}

} // namespace datasnap
