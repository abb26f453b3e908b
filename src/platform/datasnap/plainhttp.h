#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace datasnap {

/// A plain HTTP GET outside the DataSnap protocol (the public-address service, the setup
/// download). Blocking, usable from any thread. Gives the body of the answer, or nothing
/// with the reason in `error`. Only an HTTP 200 answer counts. `progress` (received, total; total 0 when unknown) is
/// called as the body arrives and may return false to stop.
std::optional<QByteArray> httpGet(const QUrl &url, int connectTimeoutMs, int readTimeoutMs, QString *error = nullptr,
                                  const std::function<bool(qint64, qint64)> &progress = {});

} // namespace datasnap
