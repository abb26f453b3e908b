// libFuzzer target: fuzzentry::result (entries.h).
#include "entries.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The whole input goes to the entry as one view over the fuzzer's bytes; the result is always
    // 0.
    fuzzentry::result(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
