// Any bytes as the deck that node results are appended to: the search for
// its closing ENDDATA line reads the file backwards. Whatever the deck, what
// stood before the cards is kept, only a closing ENDDATA line with blank
// lines behind it gives way, and the file ends with one ENDDATA line.
#include "fuzz_scratch.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_nasfwt.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <strings.h>

namespace FuzzKitNasfwtstate
{
void Quiet(const char*, int, const char*) {}

std::string Read(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

bool Blank(const std::string& s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}
} // namespace FuzzKitNasfwtstate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitNasfwtstate;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_nasfwtstate", ".bdf");
    }();
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    static vis_Connect* c = nullptr;
    static vis_Model* m = nullptr;
    static vis_State* s = nullptr;
    static vis_RProp* rp = nullptr;
    if (!c)
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, 1, 0);
        const double x[3] = {0, 0, 0};
        vis_ConnectSetCoordsdv(c, 1, x);
        m = vis_ModelBegin();
        vis_ModelSetObject(m, 2080, c);
        void* gf = nullptr;
        vis_ModelGetObject(m, 2070, &gf);
        s = vis_StateBegin();
        vis_StateDef(s, 1, 1, 0, 0);
        const double v[1] = {2.5};
        vis_StateSetDatadv(s, 1, v);
        vis_StateSetObject(s, 2070, gf);
        rp = vis_RPropBegin();
        vis_RPropDef(rp, 1, 0);
        vis_RPropSetValuec(rp, 9, "fuzz");
    }
    vis_NASFwt* w = vis_NASFwtBegin();
    vis_NASFwtWriteState(w, rp, s, path.c_str());
    const int err = vis_NASFwtError(w);
    vis_NASFwtEnd(w);
    if (err == 0)
    {
        const std::string in((const char*)data, size), out = Read(path);
        const std::string tail = "ENDDATA\n";
        if (out.size() < tail.size() ||
            out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
            abort();
        const size_t at = out.rfind("$          Node scalar, fuzz\n");
        if (at == std::string::npos)
            abort();
        const size_t kept = at < in.size() ? at : in.size();
        if (out.compare(0, kept, in, 0, kept) != 0)
            abort();
        // a last line without its line feed gets one
        if (at > kept && (at != kept + 1 || out[kept] != '\n'))
            abort();
        // what the cards replaced: nothing, a line feed added, or the old
        // closing line with blanks after it
        const std::string gone = in.substr(at < in.size() ? at : in.size());
        if (!(gone.empty() || (gone.size() >= 7 && strncasecmp(gone.c_str(), "ENDDATA", 7) == 0 &&
                               Blank(gone.substr(7)))))
            abort();
    }
    remove(path.c_str());
    return 0;
}
