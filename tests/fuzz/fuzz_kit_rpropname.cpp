// Dataset names as readers take them from files, through a result property
// object: each line is stored as the dataset name, read back, then a name
// field is changed and the name rebuilt from the parsed fields. The first
// byte picks the ids and whether qualifiers are set anew.
#include "vis_rprop.h"
#include "vut_err.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <string>

namespace fuzzrpropname
{
void quiet(const char*, int, const char*) {}

// The object's name outputs take 256 bytes; a guard after them must survive.
void checkedName(vis_RProp* p)
{
    char name[256 + 16];
    memset(name, 0x5a, sizeof name);
    vis_RPropGetDatasetName(p, name);
    for (size_t i = 256; i < sizeof name; i++)
        if (name[i] != 0x5a)
            __builtin_trap();
    if (strlen(name) > 255)
        __builtin_trap();
}
} // namespace fuzzrpropname

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vut_setErrorHandler(fuzzrpropname::quiet);
    if (size < 1 || size > 4096)
        return 0;
    const int knobs = data[0];
    std::string rest((const char*)data + 1, size - 1);
    vis_RProp* p = vis_RPropBegin();
    if (!p)
        return 0;
    size_t start = 0;
    for (int lines = 0; start <= rest.size() && lines < 32; lines++)
    {
        size_t nl = rest.find('\n', start);
        if (nl == std::string::npos)
            nl = rest.size();
        const std::string line = std::string(rest.c_str() + start, rest.c_str() + nl).c_str();
        start = nl + 1;

        vis_RPropSetDatasetName(p, line.c_str());
        fuzzrpropname::checkedName(p);
        int nqua = -1, iqua[4];
        char cqua[256];
        vis_RPropGetQual(p, &nqua, iqua, cqua);
        if (nqua < 0 || nqua > 4 || strlen(cqua) > 255)
            __builtin_trap();
        vis_RPropSetIds(p, knobs & 7, (knobs >> 3) & 3, 0);
        if (knobs & 0x20)
            vis_RPropSetQual(p, nqua, iqua, line.c_str());
        if (knobs & 0x40)
            vis_RPropSetType(p, knobs % 186);
        fuzzrpropname::checkedName(p);
        vis_RPropSetName(p, line.c_str());
        char name[81];
        vis_RPropGetName(p, name);
    }
    vis_RProp* copy = vis_RPropBegin();
    if (copy)
    {
        vis_RPropCopy(copy, p);
        fuzzrpropname::checkedName(copy);
        vis_RPropEnd(copy);
    }
    vis_RPropEnd(p);
    return 0;
}
