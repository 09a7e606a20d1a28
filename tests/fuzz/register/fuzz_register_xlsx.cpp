// Arbitrary bytes as an .xlsx register, read the way the data-management page reads it.
#include "registerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return registerfuzz::fuzzOne("fuzz_register_xlsx", data, size, QStringLiteral("xlsx"));
}
