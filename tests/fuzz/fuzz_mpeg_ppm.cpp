// Any bytes as a frame file of the MPEG encoder: the PPM header (magic,
// comments, sizes, maxval) and the picture after it, at the size the first
// two bytes ask for and at the size the header names.
#include "XJMpeg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[1] % 64;
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    XJMpegParsePPM(data + 2, long(size - 2), width, height, rgb.data());
    std::vector<unsigned char> small(3 * 4);
    XJMpegParsePPM(data, long(size), 2, 2, small.data());
    return 0;
}
