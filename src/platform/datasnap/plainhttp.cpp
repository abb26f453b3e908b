/*
 * Performs one blocking HTTP GET with its own short-lived client, following redirects. It collects
 * the body through a content receiver and passes byte counts to the optional progress callback.
 */
#include "plainhttp.h"

#include <httplib.h>

namespace datasnap {

std::optional<QByteArray> httpGet(const QUrl &url, int connectTimeoutMs, int readTimeoutMs, QString *error,
                                  const std::function<bool(qint64, qint64)> &progress)
{
    const auto fail = [error](const QString &why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Only http URLs with a host are accepted, so an https URL is rejected here.
    if (!url.isValid() || url.scheme() != u"http" || url.host().isEmpty())
        return fail(QStringLiteral("Geçersiz adres: ") + url.toString());

    httplib::Client client(url.host().toStdString(), url.port(80));
    client.set_connection_timeout(std::chrono::milliseconds(connectTimeoutMs));
    client.set_read_timeout(std::chrono::milliseconds(readTimeoutMs));
    client.set_follow_location(true);
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toUtf8();

    QByteArray body;
    httplib::Progress onProgress;
    if (progress)
        onProgress = [&progress](uint64_t received, uint64_t total) {
            return progress(static_cast<qint64>(received), static_cast<qint64>(total));
        };
    const httplib::Headers headers{{"User-Agent", "Mozilla/5.0 (compatible; TarvelOtoB2B)"}, {"Accept", "*/*"}};
    httplib::Result result = client.Get(
        target.toStdString(), headers,
        [&body](const char *data, size_t length) {
            body.append(data, static_cast<qsizetype>(length));
            return true;
        },
        onProgress);
    // A transport failure, or a progress callback that returned false, gives the library's error
    // name. Any status other than 200, including other 2xx codes, is also an error.
    if (!result)
        return fail(QString::fromStdString(httplib::to_string(result.error())));
    if (result->status != 200)
        return fail(QStringLiteral("HTTP %1").arg(result->status));
    return body;
}

} // namespace datasnap
