#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace assets {

/// A report as an A4 PDF: the dealer's letterhead, `title`, the `subtitleLines` (customer, date
/// range…) and a table whose header row is repeated on every page, with "Sayfa n / total" at
/// every foot. Columns take the width their texts need and wrap long texts; a table too wide for
/// a portrait page is laid out in landscape. The columns are those of `headers` (or, without
/// headers, of the longest row); missing cells are blank and extra cells are left out. Columns
/// whose index is in `rightAligned` (amounts) are aligned right. No rows print "Kayıt bulunamadı.".
/// The same arguments give the same bytes; callable from any thread.
QByteArray tablePdf(const QString &title, const QStringList &subtitleLines, const QStringList &headers,
                    const QList<QStringList> &rows, const QList<int> &rightAligned = {});

} // namespace assets
