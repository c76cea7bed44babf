// Decodes one input as JPEG bytes from memory, the way snapshots and logos
// stored in archives are read.
#include "XJOJPEG.h"
#include "XJORGBImage.h"

#include <cstddef>
#include <cstdint>

namespace FuzzJpeg
{
// A few bytes can declare a picture of billions of pixels that a cut stream
// then "decodes" in full. That is memory and time, not a fault; such inputs
// are passed over. Any frame header the bytes seem to hold counts.
bool DeclaresHugePicture(const uint8_t* data, size_t size)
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
} // namespace FuzzJpeg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FuzzJpeg::DeclaresHugePicture(data, size))
        return 0;
    XJRGBImage image;
    if (XJImageLoadJPEGFromMemory(&image, data, size) && image.GetDataConst())
    {
        const size_t bytes = size_t(image.GetWidth()) * image.GetHeight() * 3;
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; ++i)
            sum += image.GetDataConst()[i];
        (void)sum;
        // What was read must write back out.
        size_t length = 0;
        delete[] XJImageSaveJPEGToMemory(&image, length);
    }
    return 0;
}
