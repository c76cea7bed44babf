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

namespace FuzzSgiRgb
{
// The reader opens files by name; one scratch file per process.
const std::string& ScratchPath()
{
    static const std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/corvex_fuzz_sgi_rgb_" +
               std::to_string(getpid()) + ".rgb";
    }();
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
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
    return 0;
}
