// Arbitrary bytes as an .xls register (converted in this process, so that a fault in the conversion reaches the fuzzer), read the way the data-management page reads it.
#include "registerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return registerfuzz::fuzzOne("fuzz_register_xls", data, size, QStringLiteral("xls"));
}
