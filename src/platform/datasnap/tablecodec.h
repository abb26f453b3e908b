#pragma once

#include "platform/dataset/table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace datasnap {

// Tables travel in DataSnap's column-major form:
//   {"table":[[name, typeCode, ordinal, subType, scale, size, precision, childPosition,
//              nullable, hidden, paramDirection, valueParameter, literal], ...],
//    "<column 0>":[cell, ...], "<column 1>":[cell, ...], ...}
// Only the name and the type code decide anything; the other metadata are informational.
// Dates travel as text: "YYYY-MM-DD", "hh:nn:ss", "YYYY-MM-DD hh:nn:ss.<ms>".

/// Decodes a table from its JSON text (copied once into a padded buffer). Throws
/// DataSnapError with a readable text when the JSON is malformed, is not a table, or a cell
/// does not fit its column. A server answer is decoded in place by the transport with the
/// simdjson overload of tablecodec_p.h instead.
dataset::Table decodeTable(QByteArrayView json);

/// Encodes a table in the same form. Type codes written: String 26, Memo 3 (sub type
/// WideMemo 32, cells as UTF-8 byte arrays), Integer 6, LargeInt 18, Boolean 4, Float 7,
/// Currency 25, Bcd 8, Date 2, Time 10, DateTime 11, Blob 3 (byte arrays). Date-times are
/// always written in full, midnight included ("2024-01-16 00:00:00.0"), a form every reader
/// accepts; times are written to the second, as DataSnap does. Non-finite numbers become null.
QByteArray encodeTable(const dataset::Table &table);

/// The same, written as the next value of `writer`: a server answer carries its table without
/// an intermediate copy.
void writeTable(rapidjson::Writer<rapidjson::StringBuffer> &writer, const dataset::Table &table);

} // namespace datasnap
