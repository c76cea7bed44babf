// Dataset names as readers take them from files: each line is parsed,
// defined as a dataset (name parts, qualifier values, partner name) and
// stored in one library; the first line is then used as a search pattern.
// The last line also goes through the dataset header stream loader.
// Layout: a byte with the search maximum, then the lines.
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vut_err.h"

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace fuzzdsname
{
void quiet(const char*, int, const char*) {}
} // namespace fuzzdsname

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vut_setErrorHandler(fuzzdsname::quiet);
    if (size < 1 || size > 8192)
        return 0;
    int maximum = data[0] % 16;
    std::string rest((const char*)data + 1, size - 1);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= rest.size() && lines.size() < 64)
    {
        size_t nl = rest.find('\n', start);
        if (nl == std::string::npos)
            nl = rest.size();
        lines.push_back(std::string(rest.c_str() + start, rest.c_str() + nl).c_str());
        start = nl + 1;
    }

    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "fuzz", 55);
    for (const std::string& line : lines)
    {
        char pt[VDM_NAME_MAX], oq[VDM_NAME_MAX], mid[VDM_NAME_MAX];
        int q[VDM_MAXQUAL], hist, prefix, nqual, imag, section, et, st, i1, i2, i3;
        vdm_DatasetParseName(line.c_str(), pt, &hist, &prefix, &nqual, q, oq, &imag, &section, mid,
                             &et, &st, &i1, &i2, &i3);
        if (nqual < 0 || nqual > VDM_MAXQUAL)
            __builtin_trap();
        char rebuilt[VDM_NAME_MAX];
        vdm_DatasetMakeName(hist, prefix, nqual, q, oq, imag, et, st, i1, i2, i3, rebuilt);

        vdm_Dataset* d = vdm_DatasetBegin();
        vdm_DatasetDef(d, line.c_str(), 4, 1, 4, 2);
        char text[VDM_NAME_MAX], base[VDM_NAME_MAX];
        vdm_DatasetImagName(d, text);
        vdm_DatasetNameQual(d, base, &i1, &i2, &i3);
        int num, kinds[13], types[13], iv[13];
        float fv[13];
        vdm_DatasetQualValues(d, &num, kinds, types, iv, fv);
        vdm_DatasetSetComplex(d, 1, 1);
        vdm_DatasetGetDataType(d, text, &num);
        if (vdm_DatasetError(d) == 0)
            vdm_LibraryAppendDataset(lib, d);
        else
            vdm_DatasetEnd(d);
        if (vdm_LibraryError(lib))
            vdm_DatasetEnd(d);
    }
    // The wildcard matcher backtracks by design (polynomial of high degree in
    // the repeats); its own target covers that. Keep these units fast.
    size_t repeats = 0, longest = 0;
    for (char ch : lines[0])
        repeats += (ch == '*' || ch == '+');
    for (const std::string& line : lines)
        longest = line.size() > longest ? line.size() : longest;
    if (repeats <= 4 && longest <= 48)
    {
        std::vector<int> indices(16, -1);
        int count = 0;
        vdm_LibrarySearchDataset(lib, lines[0].c_str(), maximum, indices.data(), &count);
        if (count < 0 || (maximum > 0 && count > maximum))
            __builtin_trap();
    }
    vdm_LibraryEnd(lib);

    const std::string& last = lines.back();
    vdm_Dataset* s = vdm_DatasetBegin();
    vdm_DatasetStreamLoad(s, last.data(), (int64_t)last.size());
    vdm_DatasetEnd(s);
    return 0;
}
