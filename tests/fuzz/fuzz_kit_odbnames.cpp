// Names and texts an output database hands the reader: version texts,
// dotted names, element type names and section-point descriptions, straight
// into their parsers and once through a whole open of a small in-memory
// database.
#include "../kit/vdm/odb_double.h"
#include "vdm_abalib.h"
#include "vdm_odb_impl.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_kit_odbnames
{
void Quiet(const char*, int, const char*) {}

std::vector<std::string> fields(const uint8_t* data, size_t size)
{
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size && out.size() < 40; i++)
    {
        if (data[i] == '\n')
            out.emplace_back();
        else
            out.back().push_back((char)data[i]);
    }
    return out;
}
} // namespace fuzz_kit_odbnames

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        vut_setErrorHandler(fuzz_kit_odbnames::Quiet);
        vdm_ABAOdbFuns funs = vdm_odbFuns();
        vdm_ABALibSetOdbFuns(&funs);
        return true;
    }();
    (void)quiet;
    std::vector<std::string> f = fuzz_kit_odbnames::fields(data, size);
    while (f.size() < 3)
        f.emplace_back();

    char product[81], release[17];
    vdm_odbSplitVersion(f[0].c_str(), product, release);
    std::string dotted = f[1];
    vdm_odb_LastName(&dotted[0]);
    std::vector<std::string> points(f.begin() + 3, f.end());
    vdm_odb_SectionCodes(points, false);
    vdm_odb_SectionCodes(points, true);

    odbdouble::Double d;
    odbdouble::FakeDatabase& db = d.add("fuzz.odb", f[0]);
    odbdouble::FakeEntity& inst = db.m_root.addInstance(f[1]);
    const int nodes = (int)(size % 30);
    std::vector<int> labels;
    for (int n = 1; n <= nodes; n++)
    {
        inst.addNode(n, (float)n, 0, 0);
        /* some labels repeat and some are 0, as damaged lists would have */
        labels.push_back(n % 7 == 0 ? 0 : (n % 5 == 0 ? n - 1 : n));
    }
    inst.addElement(1, f[2], labels, {f[1], points});
    vdm_ABALib* lib = vdm_ABALibBegin();
    vdm_ABALibSetConvention(lib, (size & 1) ? 0x400000 : 0);
    vdm_ABALibOpen(lib, 0, "fuzz.odb", VDM_ABALIB_ODB);
    if (lib->opentype)
        vdm_ABALibClose(lib);
    vdm_ABALibEnd(lib);
    return 0;
}
