// A few bytes of JPEG header can declare a picture of billions of pixels
// that a cut stream then "decodes" in full. That is memory and time, not a
// fault; targets pass such inputs over. Any frame header the bytes seem to
// hold counts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvex_fuzz
{
inline bool DeclaresHugeJpeg(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 8 < size; ++i)
    {
        if (data[i] != 0xFF || data[i + 1] < 0xC0 || data[i + 1] > 0xCF || data[i + 1] == 0xC4 ||
            data[i + 1] == 0xC8 || data[i + 1] == 0xCC)
            continue;
        const unsigned height = unsigned(data[i + 5]) << 8 | data[i + 6];
        const unsigned width = unsigned(data[i + 7]) << 8 | data[i + 8];
        if (uint64_t(width) * height > 4u * 1024 * 1024)
            return true;
    }
    return false;
}
} // namespace corvex_fuzz
