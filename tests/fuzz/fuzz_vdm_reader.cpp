// The kit reader base over a kit memory library stream: open, metadata,
// geometry, sets, results, displacements and queries. The input is the
// stream; a seed is any stream the kit's memory library saved.
// Kept beside the fuzz targets or one folder below them until it is listed
// among the application's targets.
#if __has_include("../app/vdm_reader_fixture.h")
#include "../app/vdm_reader_fixture.h"
#else
#include "../../app/vdm_reader_fixture.h"
#endif

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vdm_reader_fixture::exerciseStream(std::vector<char>(data, data + size));
    return 0;
}
