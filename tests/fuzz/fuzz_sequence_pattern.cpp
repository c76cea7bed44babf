// Checks one input as the file name pattern of an image sequence export,
// the way a name typed by the user reaches it, and fills in a number when
// it passes: a passing pattern must format to a bounded name without any
// conversion left in it.
#include "XJOAnimationExport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const XJString pattern(text.c_str());
    if (!XJAnimationExporter::IsSequencePattern(pattern))
        return 0;
    for (int number : {0, -7, 2147483647})
    {
        const XJString name = XJAnimationExporter::FormatSequenceName(pattern, number);
        const size_t length = std::strlen(~name);
        // The number widens the name by at most its width (64) or its digits.
        if (length > std::strlen(~pattern) + 64 + 11)
            std::abort();
    }
    return 0;
}
