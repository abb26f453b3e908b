#pragma once

// Private to the transport: exposes simdjson types.

#include "platform/dataset/table.h"

#include <simdjson.h>

namespace datasnap {

/// Decodes one table value (an element of a response's `result` array, say) while the
/// caller walks the response with simdjson on-demand. The value is consumed whole: the
/// parser is left positioned after it. Accepts the "table" member in any position and column
/// names with \u escapes. Throws DataSnapError like `decodeTable(QByteArrayView)`.
dataset::Table decodeTable(simdjson::ondemand::value value);

/// The same for a value still wrapped in its simdjson result; its error becomes a
/// DataSnapError.
dataset::Table decodeTable(simdjson::simdjson_result<simdjson::ondemand::value> value);

} // namespace datasnap
