// Mesh files from anywhere, read by every file code of the mesh reader: the
// first byte picks the code, the rest is the file. The pair formats take
// the rest up to its first NUL byte as the first file and what follows as
// the second. The mesh read is then walked through its queries.
#include "fuzz_scratch.h"
#include "vis_connect.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace FuzzKitMeshRead
{
void Quiet(const char*, int, const char*) {}

const int kCodes[9] = {-1, -2, -4, -5, -6, -10, -11, -19, -20};

bool Write(const std::string& path, const uint8_t* data, size_t size)
{
    return corvex_fuzz::WriteScratch(path, data, size);
}
} // namespace FuzzKitMeshRead

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitMeshRead;
    static const std::string base = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_meshread", "");
    }();
    if (size < 1)
        return 0;
    int code = kCodes[data[0] % 9];
    const uint8_t* body = data + 1;
    size_t n = size - 1;
    const uint8_t* cut = (const uint8_t*)std::memchr(body, 0, n);
    size_t first = cut ? (size_t)(cut - body) : n;
    const uint8_t* second = cut ? cut + 1 : body + n;
    size_t secondSize = (size_t)(body + n - second);

    std::string arg = base;
    std::vector<std::string> made;
    bool ok = true;
    if (code == -10)
    {
        made = {base + ".points", base + ".faces"};
        ok = Write(made[0], body, first) && Write(made[1], second, secondSize);
    }
    else if (code == -20)
    {
        made = {base + ".node", base + ".ele"};
        ok = Write(made[0], body, first) && Write(made[1], second, secondSize);
        arg = made[0];
    }
    else if (code == -11)
    {
        made = {base + ".noboite"};
        ok = Write(made[0], body, n);
    }
    else
    {
        made = {base};
        ok = Write(base, body, n);
    }
    if (ok)
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, code, arg.c_str());
        if (!vis_ConnectIsValid(c))
            __builtin_trap();
        int nn = 0, ne = 0;
        vis_ConnectNumber(c, SYS_NODE, &nn);
        vis_ConnectNumber(c, SYS_ELEM, &ne);
        // nothing the reader made can outgrow the bytes it was given
        if (nn > 0 && (size_t)nn > 8 * size + 64)
            __builtin_trap();
        int maxn = 0;
        vis_ConnectMaxElemNode(c, &maxn);
        std::vector<int> ix((size_t)maxn + 1);
        for (int e = 1; e <= ne; e++)
        {
            int m = 0;
            vis_ConnectNumElemNode(c, e, &m);
            if (m > maxn)
                __builtin_trap();
            vis_ConnectElemNode(c, e, &m, ix.data());
            int flag = 0;
            vis_ConnectHasFaceNormal(c, e, 1, &flag);
        }
        float ext[6] = {0, 0, 0, 0, 0, 0};
        vis_ConnectExtent(c, nullptr, ext);
        if (!vis_ConnectIsValid(c))
            __builtin_trap();
        vis_ConnectEnd(c);
    }
    for (const std::string& p : made)
        std::remove(p.c_str());
    return 0;
}
