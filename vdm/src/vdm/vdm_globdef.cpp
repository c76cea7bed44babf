/*
 * Moves four streams of a vis_GProp to and from native datasets, each laid out as a length
 * followed by that many values. One table ties dataset name, kind and stream number together, and
 * the declare, read, load and write functions all work from it. The search yields the index of
 * GLOB.T that the load takes for the reals, while the load finds the other datasets by name.
 * Writing fills its buffers through the same read function that answers by kind.
 */
#include "vdm_globdef.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vis_gprop.h"
#include "vut_err.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace vdm_globdefimpl
{
const int kGroup = 2674;
// One row per stream. The row position must equal stype, because the load and the write index the
// table by stream number; reordering the rows would pair streams with the wrong datasets.
struct Family
{
    const char* name;
    int kind;
    int stype;
    int type;
    const char* text;
};
/* in the order they are declared */
const Family kFamily[4] = {{"GLOB.FLAG.T", 1285, 0, SYS_INTEGER, "Global Property Type Flag"},
                           {"GLOB.INT.T", 1283, 1, SYS_INTEGER, "Global Property Integer Data"},
                           {"GLOB.T", 1280, 2, SYS_DOUBLE, "Global Property Real Data"},
                           {"GLOB.HOL.T", 1284, 3, SYS_TEXT, "Global Property Char Data"}};

int length(vis_GProp* g, int stype)
{
    // A negative count becomes 0, so the c + 1 sizes used below are at least 1.
    int n = 0;
    vis_GPropStreamNum(g, stype, &n);
    return n > 0 ? n : 0;
}

void report(const char* name)
{
    char msg[VDM_NAME_MAX + 32];
    snprintf(msg, sizeof(msg), "Short dataset, dataset= %s", name);
    vut_reportError("vdm_LibraryLoadGProp", SYS_ERROR_FORMAT, msg);
}
} // namespace vdm_globdefimpl

void vdm_LibraryDefGProp(vis_GProp* gprop, vdm_Library* lib)
{
    using namespace vdm_globdefimpl;
    if (!gprop || !lib)
        return;
    for (const Family& f : kFamily)
    {
        int c = length(gprop, f.stype);
        // Only the character dataset is left out when empty; the others are still declared with
        // their length word alone.
        if (f.stype == 3 && c == 0)
            continue;
        // The extra word is for the length: a stream of 5 values declares 6.
        vdm_natio::declare(lib, f.name, c + 1, 1, c + 1, f.type, f.kind, kGroup, f.text);
    }
}

void vdm_LibraryReadGProp(vis_GProp* gprop, int kind, int* ibuf, double* dbuf)
{
    using namespace vdm_globdefimpl;
    if (!gprop)
        return;
    for (const Family& f : kFamily)
    {
        // A kind outside the table matches no row and leaves both buffers untouched.
        if (f.kind != kind)
            continue;
        int c = length(gprop, f.stype);
        // The buffer must hold the stream length plus one. Reals go to dbuf and the rest to ibuf;
        // a null buffer for the matching kind means nothing is written.
        if (f.stype == 2 && dbuf)
        {
            dbuf[0] = c;
            vis_GPropStreamSave(gprop, 2, dbuf + 1);
        }
        else if (f.stype != 2 && ibuf)
        {
            ibuf[0] = c;
            vis_GPropStreamSave(gprop, f.stype, ibuf + 1);
        }
    }
}

// The index is set only together with count 1, so callers must test count first.
void vdm_LibrarySearchGProp(vdm_Library* lib, int* idst, int* count)
{
    *count = 0;
    int i = vdm_natio::find(lib, "GLOB.T");
    vdm_natio::Shape s;
    if (i < 0 || !vdm_natio::shape(lib, i, &s) || s.type == SYS_SINGLE)
        return;
    *idst = i;
    *count = 1;
}

void vdm_LibraryLoadGProp(vdm_DataFun* df, vdm_Library* lib, vis_GProp* gprop, int idst)
{
    using namespace vdm_globdefimpl;
    if (!df || !lib || !gprop)
        return;
    std::vector<double> reals;
    // The reals act as the gate: if they can't be read or are empty, none of the four streams is
    // loaded.
    if (!vdm_natio::readReals(df, lib, idst, reals) || reals.empty())
        return;
    for (int stype : {0, 1, 2, 3})
    {
        const Family& f = kFamily[stype];
        if (stype == 2)
        {
            double len = reals[0];
            // Written as a negated test so that a NaN length is refused too. With 4 values read, a
            // length of 3 passes and 4 is reported.
            if (!(len >= 0. && len <= (double)(reals.size() - 1)))
            {
                report(f.name);
                continue;
            }
            // Rounds to the nearest integer. The upper bound is a whole number, so rounding cannot
            // pass it: 2.6 with a bound of 3 gives 3.
            int n = (int)floor(len + 0.5);
            if (n > 0)
                vis_GPropStreamLoad(gprop, 2, n, reals.data() + 1);
            continue;
        }
        std::vector<int> v;
        // A dataset that can't be read is skipped without a report, which suits GLOB.HOL.T, as it
        // is not written when empty.
        if (!vdm_natio::readInts(df, lib, vdm_natio::find(lib, f.name), v) || v.empty())
            continue;
        /* the stated length must fit the words the dataset holds */
        if (v[0] < 0 || (size_t)v[0] > v.size() - 1)
        {
            report(f.name);
            continue;
        }
        if (v[0] > 0)
            vis_GPropStreamLoad(gprop, stype, v[0], v.data() + 1);
    }
}

void vdm_DataFunWriteGProp(vdm_DataFun* df, vis_GProp* gprop)
{
    using namespace vdm_globdefimpl;
    if (!df || !gprop)
        return;
    // Nothing returns between here and the end call, so the group is closed on every path.
    vdm_DataFunBeginGroup(df, "Global Properties");
    /* written reals first, as the load starts from GLOB.T */
    const int order[4] = {2, 0, 1, 3};
    for (int o : order)
    {
        const Family& f = kFamily[o];
        int c = length(gprop, f.stype);
        if (f.stype == 3 && c == 0)
            continue;
        std::vector<int> ibuf;
        std::vector<double> dbuf;
        const void* values;
        if (f.stype == 2)
        {
            dbuf.assign((size_t)c + 1, 0.);
            vdm_LibraryReadGProp(gprop, f.kind, NULL, dbuf.data());
            values = dbuf.data();
        }
        else
        {
            ibuf.assign((size_t)c + 1, 0);
            vdm_LibraryReadGProp(gprop, f.kind, ibuf.data(), NULL);
            values = ibuf.data();
        }
        // The buffers live for one pass of the loop, and values points into one of them, so the
        // write has to happen here. Its index is then needed for the description.
        int idst = vdm_natio::write(df, f.name, c + 1, 1, c + 1, f.type, values);
        vdm_natio::describe(df, idst, kGroup, f.text);
    }
    vdm_DataFunEndGroup(df);
}
