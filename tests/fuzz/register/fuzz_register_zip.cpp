// Arbitrary bytes as a ZIP archive holding a register, read the way the data-management page reads it.
#include "registerfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return registerfuzz::fuzzOne("fuzz_register_zip", data, size, QStringLiteral("zip"));
}
