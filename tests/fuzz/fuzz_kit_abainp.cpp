// ABAQUS input decks from anywhere: open as a deck, then read every dataset
// the deck declared. Includes and INPUT= files stay inside a scratch folder
// of the target's own: the input loses its path separators before it is
// written, and the reader finds relative names beside the deck, so every
// name a deck gives is a file in that folder.
#include "vdm_abafil.h"
#include "vdm_dataset.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace fuzz_kit_abainp
{
void Quiet(const char*, int, const char*) {}

std::string Folder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string t = std::string(dir && *dir ? dir : "/tmp") + "/fuzz_kit_abainp_XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return std::string();
    return std::string(buf.data());
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
} // namespace fuzz_kit_abainp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = []
    {
        vut_setErrorHandler(fuzz_kit_abainp::Quiet);
        return fuzz_kit_abainp::Folder();
    }();
    if (folder.empty())
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    for (uint8_t& b : bytes)
        if (b == '/' || b == '\\')
            b = '_';
    // the deck, and a copy that an *INCLUDE or INPUT= of "sub.inp" finds
    const std::string deck = folder + "/deck.inp";
    if (!fuzz_kit_abainp::Write(deck, bytes) || !fuzz_kit_abainp::Write(folder + "/sub.inp", bytes))
        return 0;
    vdm_ABAFil* p = vdm_ABAFilBegin();
    // odd sizes: double precision, part ids by deck, internal sets kept
    if (size & 1)
        vdm_ABAFilSetConvention(p, 0x4018);
    vdm_ABAFilOpen(p, 0, deck.c_str(), VDM_ABAFIL_TYPE);
    vdm_ABAFilError(p);
    int num = 0;
    vdm_ABAFilNumDataset(p, &num);
    for (int idst = 0; idst < num; idst++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ABAFilInqDataset(p, idst, name, &lrec, &nrow, &ncol, &type);
        if (lrec < 0 || lrec > (int64_t)1 << 22)
            continue;
        size_t width = (size_t)vdm_DataTypeSize(type);
        // guard bytes after the record catch a write past its end
        std::vector<unsigned char> buf((size_t)lrec * width + 64, 0xa5);
        vdm_ABAFilReadDataset(p, idst, buf.data());
        for (size_t i = (size_t)lrec * width; i < buf.size(); i++)
            if (buf[i] != 0xa5)
                __builtin_trap();
        vdm_ABAFilError(p);
    }
    int n = 0;
    vdm_ABAFilGetInteger(p, -1, &n);
    if (n > 0)
    {
        std::vector<int> lines((size_t)n);
        std::vector<char*> texts((size_t)n);
        vdm_ABAFilGetInteger(p, -2, lines.data());
        vdm_ABAFilGetStringPtr(p, -4, texts.data());
    }
    if (p->type)
        vdm_ABAFilClose(p);
    vdm_ABAFilEnd(p);
    std::remove(deck.c_str());
    std::remove((folder + "/sub.inp").c_str());
    return 0;
}
