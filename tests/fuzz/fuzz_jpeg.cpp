// Decodes one input as JPEG bytes from memory, the way snapshots and logos
// stored in archives are read.
#include "XJOJPEG.h"
#include "XJORGBImage.h"
#include "fuzz_jpeg_guard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (corvex_fuzz::DeclaresHugeJpeg(data, size))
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
