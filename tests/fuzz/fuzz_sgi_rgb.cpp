// Reads one input as an SGI RGB file into an image, the way a logo or a
// texture from anywhere is loaded: detection first, then the reader.
#include "XJOError.h"
#include "XJORGBImage.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"

namespace FuzzSgiRgb
{
const std::string& ScratchPath()
{
    static const std::string path = corvex_fuzz::MakeScratchPath("corvex_fuzz_sgi_rgb", ".rgb");
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    return corvex_fuzz::WriteScratch(ScratchPath(), data, size);
}
} // namespace FuzzSgiRgb

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Refusals are expected by the thousand; their log would be most of the work.
    XJSetErrorLogEnabled(false);
    if (!FuzzSgiRgb::WriteScratch(data, size))
        return 0;
    const XJString path(FuzzSgiRgb::ScratchPath().c_str());
    XJRGBImage image;
    if (image.Load(path) && image.GetDataConst())
    {
        // Touch every pixel, so a short buffer shows under the sanitizer.
        const size_t bytes = size_t(image.GetWidth()) * image.GetHeight() * 3;
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; ++i)
            sum += image.GetDataConst()[i];
        (void)sum;
    }
    XJRGBAImage rgba;
    rgba.Load(path, XJ_IMAGE_FORMAT_SGI_RGB);
    // The run may end after any input: leave nothing behind.
    std::remove(FuzzSgiRgb::ScratchPath().c_str());
    return 0;
}
