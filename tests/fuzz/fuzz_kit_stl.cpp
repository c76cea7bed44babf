// Binary STL files from anywhere, read into a mesh and merged; the mesh is
// then measured and its connectivity checked against its node count.
#include "fuzz_scratch.h"
#include "vis_connect.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace FuzzKitStl
{
void Quiet(const char*, int, const char*) {}
} // namespace FuzzKitStl

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitStl;
    static const std::string path = [] {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_stl", ".stl");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vis_Connect* c = vis_ConnectBegin();
    int status = -1;
    vis_Connect_ReadBinarySTL(c, path.c_str(), &status);
    if (status < 0 || status > 2 || !vis_ConnectIsValid(c))
        __builtin_trap();
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    // every facet that was read fits in the bytes given
    if ((size_t)ne * 50 + 84 > size && ne > 0)
        __builtin_trap();
    float ext[6] = {0, 0, 0, 0, 0, 0};
    vis_ConnectExtent(c, nullptr, ext);
    for (int e = 1; e <= ne; e++)
    {
        int nix = 0, ix[3] = {0, 0, 0};
        vis_ConnectElemNode(c, e, &nix, ix);
        for (int k = 0; k < nix; k++)
            if (ix[k] < 1 || ix[k] > nn)
                __builtin_trap();
    }
    vis_ConnectEnd(c);
    return 0;
}
