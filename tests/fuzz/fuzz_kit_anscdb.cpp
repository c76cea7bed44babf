// Input files from anywhere read for their components beside a small
// results model of our own: open, then read every set the file gave. The
// same bytes then go to the input-file reader as a model of their own:
// open, read every dataset, close.
#include "fuzz_scratch.h"
#include "vdm_ansinp.h"
#include "vdm_anslib.h"
#include "vdm_library.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz_kit_anscdb
{
void Quiet(const char*, int, const char*) {}

// results of release 18.2 with nodes 1..12 located in reverse order and
// links 1..8 of materials 1 and 2, no result sets
struct Writer
{
    std::vector<int> w;
    int record(int flags, const std::vector<int>& data)
    {
        int at = (int)w.size();
        w.push_back((int)data.size());
        w.push_back(flags);
        w.insert(w.end(), data.begin(), data.end());
        w.push_back(0);
        return at;
    }
    void reals(const std::vector<double>& v)
    {
        std::vector<int> d(v.size() * 2);
        std::memcpy(d.data(), v.data(), v.size() * 8);
        record(0, d);
    }
    bool save(const std::string& path)
    {
        const int kInt = (int)0x80000000u, nodes = 12, elems = 8;
        std::vector<int> head(100, 0);
        std::memcpy(&head[9], "18.2", 4);
        record(kInt, head);
        std::vector<int> res(80, 0);
        res[0] = 12;
        res[2] = nodes;
        res[4] = 3;
        res[6] = elems;
        int resAt = record(kInt, res);
        record(kInt, {1, 2, 3});
        std::vector<int> nod, elm;
        for (int i = 1; i <= nodes; i++)
            nod.push_back(i);
        for (int e = 1; e <= elems; e++)
            elm.push_back(e);
        int nodAt = record(kInt, nod), elmAt = record(kInt, elm);
        std::vector<int> geo(80, 0);
        geo[1] = 1;
        geo[3] = nodes;
        int geoAt = record(kInt, geo);
        int etyTable = record(kInt, {0});
        std::vector<int> ety(200, 0);
        ety[0] = 1;
        ety[1] = 180;
        ety[60] = 2;
        ety[93] = 2;
        w[(size_t)etyTable + 2] = record(kInt, ety) - etyTable;
        int eidTable = record(kInt, std::vector<int>(2 * elems, 0));
        for (int e = 0; e < elems; e++)
        {
            std::vector<int> rec(12, 0);
            rec[0] = 1 + e % 2;
            rec[1] = 1;
            rec[8] = e + 1;
            rec[10] = e + 1;
            rec[11] = e + 2;
            w[(size_t)eidTable + 2 + 2 * (size_t)e] = record(kInt, rec) - eidTable;
        }
        int loc = (int)w.size();
        for (int i = nodes; i >= 1; i--)
            reals({(double)i, (double)i, 0, 0, 0, 0, 0});
        w[(size_t)resAt + 2 + 14] = nodAt;
        w[(size_t)resAt + 2 + 13] = elmAt;
        w[(size_t)resAt + 2 + 15] = geoAt;
        w[(size_t)geoAt + 2 + 20] = etyTable;
        w[(size_t)geoAt + 2 + 26] = loc;
        w[(size_t)geoAt + 2 + 28] = eidTable;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == NULL)
            return false;
        bool ok = std::fwrite(w.data(), 4, w.size(), f) == w.size();
        return std::fclose(f) == 0 && ok;
    }
};

// the input-file reader on the bytes: every dataset it declares is read
// into a buffer with a guard that must stay untouched
void ReadAsInput(const std::string& path)
{
    static vdm_ANSFil* fil = vdm_ANSFilBegin();
    vdm_ANSFilOpen(fil, 0, path.c_str(), VDM_ANSFIL_TYPE);
    vdm_ANSFilGetErr(fil);
    int num = fil->frame.numdataset;
    for (int idst = 0; idst < num && fil->frame.library; idst++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(fil->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        if (lrec < 0 || lrec > (1 << 20))
            continue;
        // 16 bytes a value holds every data type, double complex too
        std::vector<unsigned char> buf((size_t)lrec * 16 + 64, 0xA5);
        vdm_ANSFilReadDataset(fil, idst, buf.data());
        vdm_ANSFilGetErr(fil);
        for (size_t i = (size_t)lrec * 16; i < buf.size(); i++)
            if (buf[i] != 0xA5)
                __builtin_trap();
    }
    if (fil->frame.open)
        vdm_ANSFilClose(fil);
    vdm_ANSFilGetErr(fil);
}
} // namespace fuzz_kit_anscdb

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string model = []
    {
        vut_setErrorHandler(fuzz_kit_anscdb::Quiet);
        std::string p = corvex_fuzz::MakeScratchPath("fuzz_kit_anscdb_model", ".rst");
        fuzz_kit_anscdb::Writer w;
        return w.save(p) ? p : std::string();
    }();
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_anscdb", ".cdb");
    if (model.empty() || !corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    // one reader for every input: Close leaves it as Begin made it, and its
    // record buffers need not be made again each time
    static vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibSetSearch(lib, 1);
    vdm_ANSLibSetSearchPath(lib, 1, path.c_str());
    vdm_ANSLibOpen(lib, 0, model.c_str(), VDM_ANSLIB_TYPE);
    vdm_ANSLibError(lib);
    int num = 0;
    vdm_ANSLibNumDataset(lib, &num);
    for (int idst = 0; idst < num; idst++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        if (std::strncmp(name, "SET.", 4) != 0 || lrec < 0 || lrec > 4096)
            continue;
        // a set holds indices of the model's 12 nodes or 8 elements
        std::vector<int> buf((size_t)lrec + 16, -1);
        vdm_ANSLibReadDataset(lib, idst, buf.data());
        for (int64_t i = 0; i < lrec; i++)
            if (buf[(size_t)i] < 1 || buf[(size_t)i] > 12)
                __builtin_trap();
        for (size_t i = (size_t)lrec; i < buf.size(); i++)
            if (buf[i] != -1)
                __builtin_trap();
    }
    if (lib->frame.type)
        vdm_ANSLibClose(lib);
    vdm_ANSLibError(lib);
    fuzz_kit_anscdb::ReadAsInput(path);
    std::remove(path.c_str());
    return 0;
}
