/* vdm_lmansave.cpp - a vis_State written as a result dataset with its
 * attributes and companion link datasets, or handed to a writer that takes
 * states whole.
 */
#include "vdm_lman.h"

#include "vdm_lman_impl.h"

#include "vdm_datafun.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"

#include "vis_idtran.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vut_err.h"

#include <string.h>

#include <vector>

using namespace vdm_lmanimpl;

namespace vdm_lmansave
{
/* values per entity a DataType code stands for */
int typeRows(int datatype)
{
    // Code 1 gives 3 rows and code 9 gives 6, while code 4 has no count here and gives 0. The save
    // uses the result as the row count of the dataset it defines.
    static const int rows[11] = {1, 3, 6, 9, 0, 8, 1, 1, 1, 6, 1};
    if (datatype >= 0 && datatype <= 10)
        return rows[datatype];
    // Codes above 10 carry their row count in themselves, so 16 stands for 6 rows; lookup on the
    // loading side builds them the same way, as 10 plus the dataset's rows. A negative code gives
    // 0.
    return datatype > 10 ? datatype - 10 : 0;
}

// Writes one companion integer dataset, provided the request flags this type and gives it a name.
// A dataset already in the library under that name is left alone and its contents are not
// compared, so results that name the same link share the first one written. Having nothing to
// write is not an error.
void linkDataset(vdm_LMan* p, vdm_Library* lib, vis_RProp* rprop, int type,
                 const std::vector<int>& values)
{
    int flag = 0;
    vis_RPropValueFlag(rprop, type, &flag);
    if (!flag || values.empty())
        return;
    char name[VIS_RPROP_STRING] = "";
    vis_RPropValueString(rprop, type, name);
    if (!name[0] || lmanFind(lib, name) >= 0)
        return;
    int idst = -1;
    // One row with a column per value; type 1 is the integer type, matching the int vector that is
    // written.
    vdm_DataFunDefDataset(p->datafun, name, (int64_t)values.size(), 1, (int)values.size(), 1,
                          &idst);
    if (idst >= 0)
        vdm_DataFunWriteDataset(p->datafun, idst, values.data());
}
} // namespace vdm_lmansave

// The state is read through its own settings, which are changed for the duration of the save and
// put back at the end. The early returns all come before those changes, so a new early return
// placed after them would have to restore the settings itself.
void vdm_LManSaveState(vdm_LMan* p, vis_State* state, vis_RProp* rprop)
{
    using namespace vdm_lmansave;
    static const char* fn = "vdm_LManSaveState";
    if (!objectsOk(p, fn, state, "State object", rprop) || !resultTypeOk(p, fn, rprop))
        return;
    vdm_DataFun* df = p->datafun;
    vdm_Library* lib = lmanLibrary(p);
    int libtype = libraryType(p);
    static const int whole[] = {8, 9, 10, 14, 18, 21, 23, 26, 28};
    for (int t : whole)
        if (t == libtype)
        {
            // These library types take the state in one call, so none of the checks, groups or
            // link datasets below apply to them; the writer's error becomes the error of this
            // call.
            vdm_DataFunWriteState(df, rprop, state);
            p->ierr = vdm_DataFunError(df);
            return;
        }
    if (!writableType(libtype))
    {
        lmanFail(p, fn, SYS_ERROR_OPERATION, "Library type not writeable");
        return;
    }
    int pre = 2, n = 0, parent = 0, child = 0, datatype = 0;
    vis_StateGetPre(state, &pre);
    vis_StateInq(state, &n, &parent, &child, &datatype);
    if (parent != 1 && parent != 4 && parent != 13 && parent != 14)
    {
        lmanFail(p, fn, SYS_ERROR_OPERATION, "Improper state entity type= %d", parent);
        return;
    }
    int rows = typeRows(datatype);
    // Keeps the caller's settings for the restore at the end of the function.
    int complex = 0, cmode = 0, derive = 0, section = 0;
    vis_StateGetComplex(state, &complex);
    vis_StateGetComplexMode(state, &cmode);
    vis_StateGetDerive(state, &derive);
    vis_StateGetSection(state, &section);
    // Must precede the vis_StateDataNum calls: the counts size the buffer and the later reads fill
    // it, so both have to run under the same settings.
    vis_StateSetDerive(state, datatype);
    vis_StateSetSection(state, 0);
    if (complex)
        vis_StateSetComplexMode(state, 5);

    // Type 29 is the index link. With it flagged, entities for which vis_StateDataStat reports no
    // data are left out; without it stat stays 1 and entities 1 to n are all written.
    int flagIndex = 0;
    vis_RPropValueFlag(rprop, 29, &flagIndex);
    std::vector<int> ents;
    std::vector<int> stat((size_t)n, 1);
    if (n > 0 && flagIndex)
    {
        std::vector<int> all((size_t)n);
        for (int i = 0; i < n; i++)
            all[(size_t)i] = i + 1;
        vis_StateDataStat(state, n, all.data(), stat.data());
    }
    int64_t total = 0;
    for (int i = 1; i <= n; i++)
        if (stat[(size_t)i - 1])
        {
            ents.push_back(i);
            int ndat = 0, nchild = 0, nsec = 0;
            vis_StateDataNum(state, i, &ndat, &nchild, &nsec);
            total += ndat;
        }
    // Remember which groups were really opened, so that the closing code ends exactly those.
    bool opened = false, caseOpen = false, modeOpen = false;
    if (!ents.empty() && total > 0)
    {
        opened = true;
        vdm_DataFunBeginGroup(df, "Results");
        int p17 = p->iparam[17];
        // Parameter 17 set to 2 forces single precision, 0 follows the state's own precision, and
        // another value gives double.
        bool single = p17 == 2 || (p17 == 0 && pre == 2);
        int dtype = complex ? (single ? 6 : 7) : (single ? 2 : 4);
        std::vector<float> fv;
        std::vector<double> dv;
        if (single)
            fv.resize((size_t)total);
        else
            dv.resize((size_t)total);
        // With parameter 7 on, entities without data are written as marker blocks instead of being
        // read from the state.
        std::vector<int> dstat((size_t)n, 1);
        if (p->iparam[7] && n > 0)
        {
            std::vector<int> all((size_t)n);
            for (int i = 0; i < n; i++)
                all[(size_t)i] = i + 1;
            vis_StateDataStat(state, n, all.data(), dstat.data());
        }
        int64_t at = 0;
        std::vector<double> tmp;
        for (int e : ents)
        {
            int ndat = 0, nchild = 0, nsec = 0;
            vis_StateDataNum(state, e, &ndat, &nchild, &nsec);
            // Bytes of 0xff read as NaN in both float widths. The block keeps its full length, so
            // the entities after it stay in their columns.
            if (p->iparam[7] && !dstat[(size_t)e - 1])
            {
                if (single)
                    memset(fv.data() + at, 0xff, (size_t)ndat * 4);
                else
                    memset(dv.data() + at, 0xff, (size_t)ndat * 8);
            }
            else if (single)
                vis_StateData(state, 1, &e, fv.data() + at);
            else
                vis_StateDatadv(state, 1, &e, dv.data() + at);
            // Advances by the same count that went into total, which keeps the blocks contiguous
            // and the last one inside the buffer.
            at += ndat;
        }
        char name[VIS_RPROP_TEXT] = "";
        vis_RPropDatasetName(rprop, name);
        int id1 = 0, id2 = 0, id3 = 0;
        vis_RPropGetIds(rprop, &id1, &id2, &id3);
        caseOpen = p->iparam[16] > 0 && openCase(df, rprop);
        // The record length counts complex pairs, not single numbers: 600 stored values make 300
        // records.
        int64_t lrec = complex ? total / 2 : total;
        int idst = -1;
        vdm_DataFunDefDataset(df, name, lrec, rows, (int)ents.size(), dtype, &idst);
        if (idst >= 0)
        {
            vdm_DataFunWriteDataset(df, idst, single ? (const void*)fv.data() : dv.data());
            if (child == 1)
                vdm_DataFunAddAttribute(df, idst, "Structure", 0, 3, "ElementNode");
            writeRequestValues(df, idst, rprop);
            writeDescription(df, idst, rprop, datatype);
            int f = 0;
            vis_RPropValueFlag(rprop, RPROP_STRAINTYPE, &f);
            if (f)
            {
                int eng = 0;
                vis_StateGetEngStrain(state, &eng);
                vdm_DataFunAddAttribute(df, idst, "StrainType", 0, 3, eng ? "Engineering" : "Tensor");
            }
            if (complex)
            {
                int mp = 0;
                vis_StateGetMagPhase(state, &mp);
                vdm_DataFunAddAttribute(df, idst, "Complex", 0, 3,
                                        mp ? "MagnitudePhase" : "RealImaginary");
            }
        }
        char cat[VIS_RPROP_STRING] = "";
        int cf = 0;
        vis_RPropValueFlag(rprop, RPROP_CATEGORY, &cf);
        if (cf)
            vis_RPropValueString(rprop, RPROP_CATEGORY, cat);
        // Opened after the result dataset is defined, so only the companion datasets below are
        // defined inside the "Mode n" group; n is the second id of the request.
        if (p->iparam[16] > 1 && (strcmp(cat, "Buckling") == 0 || strcmp(cat, "Vibration") == 0 ||
                                  strcmp(cat, "RigidMode") == 0))
        {
            char g[64];
            snprintf(g, sizeof g, "Mode %d", id2);
            vdm_DataFunBeginGroup(df, g);
            modeOpen = true;
        }
        /* companions */
        std::vector<int> cids, words, layers, index;
        void* sys = NULL;
        vis_StateGetObject(state, 2110, &sys);
        // One id for each of the n entities, in entity order, whether or not the entity has data.
        if (sys)
            for (int i = 1; i <= n; i++)
            {
                int id = 0;
                vis_IdTranGetId((vis_IdTran*)sys, i, &id);
                cids.push_back(id);
            }
        int wantSect = 0, wantLay = 0;
        vis_RPropValueFlag(rprop, 23, &wantSect);
        vis_RPropValueFlag(rprop, 24, &wantLay);
        // Runs over all n entities rather than the written ones, because the loader looks section
        // words up by entity number.
        for (int i = 1; i <= n && (wantSect || wantLay); i++)
        {
            int ns = 0, lp = 0;
            vis_StateDataSect(state, 1, &i, &ns);
            vis_StateDataLayPos(state, 1, &i, &lp);
            // Layer position in the top byte, section count in the low 24 bits: position 2 with 5
            // sections packs to 33554437. An entity without sections gets 0, which the loader
            // takes as no values.
            words.push_back(ns ? (int)(((unsigned)lp << 24) | (unsigned)ns) : 0);
            /* a state without layer positions still has the layers its
               sections take: the request names the dataset, and loading
               needs it */
            if (ns > 0 && wantLay)
            {
                std::vector<int> kinds((size_t)ns), nums((size_t)ns);
                vis_StateDataLayers(state, i, kinds.data(), nums.data());
                // Layer words are simply appended, entity after entity; the loader finds where an
                // entity's run starts by adding up the section counts before it.
                for (int j = 0; j < ns; j++)
                    layers.push_back((int)(((unsigned)kinds[(size_t)j] << 24) |
                                           ((unsigned)nums[(size_t)j] & 0xffffffu)));
            }
        }
        index = ents;
        // Vectors that stayed empty are dropped by linkDataset, so no test is needed here.
        linkDataset(p, lib, rprop, 21, cids);
        linkDataset(p, lib, rprop, 23, words);
        linkDataset(p, lib, rprop, 24, layers);
        linkDataset(p, lib, rprop, 29, index);
    }
    // Reached also when there was no data to write, since the settings were changed before that
    // was known.
    vis_StateSetDerive(state, derive);
    vis_StateSetSection(state, section);
    if (complex)
        vis_StateSetComplexMode(state, cmode);
    // Groups close innermost first: mode, then case, then "Results".
    if (modeOpen)
        vdm_DataFunEndGroup(df);
    if (caseOpen)
        vdm_DataFunEndGroup(df);
    if (opened)
        vdm_DataFunEndGroup(df);
}
