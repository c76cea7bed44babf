/* vdm_lmanhist.cpp - history datasets into vis_History objects and back,
 * sharing entity, step and independent-variable lists between histories
 * of one library.
 */
#include "vdm_lman.h"

#include "vdm_lman_impl.h"

#include "vdm_auxtab.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"

#include "vis_gridfun.h"
#include "vis_history.h"
#include "vis_idtran.h"
#include "vis_rprop.h"
#include "vsy_dictionary.h"
#include "vsy_vector.h"
#include "vut_err.h"

#include <string.h>

#include <string>
#include <vector>

using namespace vdm_lmanimpl;

namespace vdm_lmanhist
{
// Resolves an attribute that holds a dataset name and reads that dataset whole into v, reporting
// the name when the lookup, the shape or the read fails. The test of the column count against
// v.size() is what lets callers use *ncol as a loop bound: index[k] for k < nent and steps[j] for
// j < nstep stay inside the vectors. Callers that pass NULL for ncol check the length themselves.
// An optional link must be tested with hasAtt or attText first, because a missing attribute leaves
// the name empty and goes on to the lookup.
bool link(vdm_LMan* p, const char* fn, vdm_Library* lib, vdm_Dataset* d, const char* att,
          std::vector<int>& v, int* ncol)
{
    std::string name;
    attText(d, att, name);
    int i = lmanFind(lib, name.c_str());
    vdm_natio::Shape s;
    if (i < 0 || !vdm_natio::shape(lib, i, &s) || !lmanReadInts(p->datafun, lib, i, v) || s.ncol < 0 ||
        (size_t)s.ncol > v.size())
    {
        lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset not found= %s", name.c_str());
        return false;
    }
    if (ncol)
        *ncol = s.ncol;
    return true;
}
} // namespace vdm_lmanhist

// Works in two phases. The first resolves the dataset, follows its Link attributes to the entity,
// step, section, layer, component and abscissa lists, and checks that the values the lists imply
// are present. The second defines the history and fills it by one sequential walk over the values.
// New checks on the file's contents belong before vis_HistoryPre, while the caller's history is
// still undefined.
void vdm_LManLoadHistory(vdm_LMan* p, vis_History* history, vis_RProp* rprop)
{
    using namespace vdm_lmanhist;
    static const char* fn = "vdm_LManLoadHistory";
    if (!objectsOk(p, fn, history, "History object", rprop))
        return;
    int parent = 0, child = 0;
    vis_RPropInq(rprop, &parent, &child);
    if ((parent != 1 && parent != 4) || (child != 0 && child != 1))
        return lmanFail(p, fn, SYS_ERROR_ENUM, "Improper entity types");
    vdm_Library* lib = lmanLibrary(p);
    // A request that carries a dataset index skips this block, and with it the result type check.
    // Without an index the name is looked up first, so an absent dataset is reported ahead of a
    // missing result type.
    int idx = -1;
    vis_RPropGetDatasetIndex(rprop, &idx);
    if (idx < 0)
    {
        char name[VDM_NAME_MAX] = "";
        vis_RPropDatasetName(rprop, name);
        int num = 0;
        if (lib)
            vdm_LibraryNumDataset(lib, &num);
        if ((num > 0 ? lmanFind(lib, name) : -1) < 0)
            return lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset not found= %s", name);
        if (!resultTypeOk(p, fn, rprop))
            return;
    }
    int idst = requestDataset(p, fn, lib, rprop);
    if (idst < 0)
        return;
    vdm_Dataset* d = lmanDataset(lib, idst);
    int pt = 0, ct = 0, hist = 0;
    vdm_DatasetEntType(d, &pt, &ct);
    // The request's entity types must equal those of the dataset, since parent and child steer the
    // node counts below and are passed on to the history definition.
    if (pt != parent || ct != child)
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Non matching entity types");
    vdm_DatasetHistFlag(d, &hist);
    if (!hist)
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Not History dataset");
    char dsname[VDM_NAME_MAX] = "";
    vdm_DatasetGetName(d, dsname);
    vis_RPropSetDatasetName(rprop, dsname);
    std::string dt;
    if (!attText(d, "DataType", dt))
        return;
    int datatype = 0;
    vdm_DataTypeCode(dt.c_str(), &datatype);
    // Passing false leaves the request's integer value types as the caller set them.
    copyRequestValues(d, rprop, false);
    vdm_natio::Shape s;
    vdm_natio::shape(lib, idst, &s);

    // The first match wins, so a dataset linked to both Time and Frequency loads with Time. With
    // none of the three, indep stays NULL and the history gets no independent variable.
    const char* indep = hasAtt(d, "Link.Time")        ? "Time"
                        : hasAtt(d, "Link.Frequency")  ? "Frequency"
                        : hasAtt(d, "Link.LoadFactor") ? "LoadFactor"
                                                       : NULL;
    if (!hasAtt(d, "Link.Index"))
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Missing Link.Index");
    std::vector<int> index, steps, sect, layers, comp;
    int nent = 0, nstep = 0;
    if (!link(p, fn, lib, d, "Link.Index", index, &nent))
        return;
    if (!hasAtt(d, "Link.Step"))
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Missing Link.Step");
    if (!link(p, fn, lib, d, "Link.Step", steps, &nstep))
        return;
    if (hasAtt(d, "Link.Section") && !link(p, fn, lib, d, "Link.Section", sect, NULL))
        return;
    if (hasAtt(d, "Link.Layers") && !link(p, fn, lib, d, "Link.Layers", layers, NULL))
        return;
    // Two dataset codes change on the way in: 10 becomes 0, and 1 becomes 9 when the dataset has
    // six rows. The save's row table agrees with this, giving one row to codes 0 and 10 and six
    // rows to code 9.
    if (datatype == 10)
        datatype = 0;
    else if (datatype == 1 && s.nrow == 6)
        datatype = 9;
    // Complex types 6 and 7 hold two reals per value. From here on sizes are counted in reals, so
    // c enters each product.
    int c = s.type == 6 || s.type == 7 ? 2 : 1;
    int p9 = p->iparam[9];
    // Parameter 9 overrides the precision: 2 gives single, any other nonzero value gives double.
    // Zero follows the dataset, where types 1, 2 and 6 load as single and the rest as double.
    int pre = p9 == 2 ? 2 : p9 ? 4 : (s.type == 1 || s.type == 2 || s.type == 6 ? 2 : 4);
    // The smaller of the two counts bounds the walk, so neither the entity list nor the dataset's
    // columns are overrun when they disagree.
    nent = s.ncol < nent ? s.ncol : nent;
    void* gfv = NULL;
    vis_HistoryGetObject(history, 2070, &gfv);
    vis_GridFun* gf = (vis_GridFun*)gfv;
    if (!gf)
        return lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "GridFun object");

    /* the walk's extent, checked before the history is defined */
    std::vector<int> nsec((size_t)nent, 1), nloc((size_t)nent, 1);
    // total counts the reals the fill loop will consume, and laysneeded the layer words it will
    // take. For example, 6 rows of real values with 3 sections, 4 nodes and 2 steps add 6 * 1 * 3
    // * 4 * 2 = 144 for one entity. The fill loop recomputes the same product without the step
    // factor, so a change to one must be made to the other.
    int64_t total = 0, laysneeded = 0;
    for (int k = 0; k < nent; k++)
    {
        int e = index[(size_t)k];
        if (!sect.empty())
        {
            // The section list is addressed by entity number, counted from 1, and not by position
            // in the entity list. This check also covers the unchecked sect[e - 1] in the second
            // pass.
            if (e < 1 || (size_t)e > sect.size())
                return lmanFail(p, fn, SYS_ERROR_VALUE, "index= %d", e);
            int w = sect[(size_t)e - 1];
            if (w)
            {
                // A section word packs a count in its low 24 bits and a layer position in its top
                // 8. For example, 0x02000003 means 3 sections at position 2. A zero word keeps the
                // default of one section and consumes no layer words.
                nsec[(size_t)k] = w & 0xffffff;
                laysneeded += nsec[(size_t)k];
            }
        }
        if (child == 1)
        {
            int m = 0;
            // Node counts come from the history's GridFun, not from the dataset, so the grid must
            // already be attached and must describe the same elements. An element without nodes
            // adds nothing to the total.
            vis_GridFunNumElemNode(gf, e, &m);
            nloc[(size_t)k] = m > 0 ? m : 0;
        }
        total += (int64_t)s.nrow * c * nsec[(size_t)k] * nloc[(size_t)k] * nstep;
    }
    // lrec counts values, with a complex one counted whole, so it is multiplied by c before it is
    // compared with a total in reals.
    if (s.nrow < 0 || total > s.lrec * c || (!layers.empty() && (int64_t)layers.size() < laysneeded))
        return lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset too short= %s", dsname);
    std::vector<double> values;
    // The size is tested again on what was really read, because the fill loop takes pointers and
    // iterators into values without further bounds checks.
    if (!vdm_natio::readReals(p->datafun, lib, idst, values) || (int64_t)values.size() < total)
        return lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset too short= %s", dsname);
    std::vector<int> comps;
    std::string compname;
    if (attText(d, "Link.Component", compname) && !link(p, fn, lib, d, "Link.Component", comp, NULL))
        return;
    std::vector<double> indepv;
    std::string indepname;
    if (indep)
    {
        attText(d, (std::string("Link.") + indep).c_str(), indepname);
        int ii = lmanFind(lib, indepname.c_str());
        // One abscissa value is needed per step, as indepv[j] is paired by position with steps[j]
        // at the end.
        if (ii < 0 || !vdm_natio::readReals(p->datafun, lib, ii, indepv) ||
            indepv.size() < (size_t)nstep)
            return lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset not found= %s", indepname.c_str());
    }

    vis_HistoryPre(history, pre);
    vis_HistoryDef(history, nstep, nent, parent, child, datatype);
    vis_HistorySetSystem(history, hasAtt(d, "Link.Cid") ? 1 : 0);
    std::string strain;
    if (attText(d, "StrainType", strain) && strain == "Engineering")
        vis_HistorySetEngStrain(history, 1);
    if (indep)
        vis_HistorySetIndepName(history, indep);
    if (c == 2)
        vis_HistorySetComplexMode(history, 5);
    if (!sect.empty())
    {
        // lay runs on across entities and is not reset, because the layer list is one stream in
        // entity list order. Skipping an entity with a zero word must leave lay alone, exactly as
        // the first pass left laysneeded alone.
        size_t lay = 0;
        for (int k = 0; k < nent; k++)
        {
            int e = index[(size_t)k];
            int w = sect[(size_t)e - 1];
            if (!w)
                continue;
            int ns = w & 0xffffff;
            vis_HistorySetDataSect(history, e, ns);
            vis_HistorySetDataLayPos(history, e, (int)((unsigned)w >> 24));
            if (!layers.empty())
            {
                std::vector<int> kinds((size_t)ns), nums((size_t)ns);
                for (int j = 0; j < ns; j++, lay++)
                {
                    // Layer words are packed like section words: 0x01000005 splits into kind 1 and
                    // number 5. The unsigned cast keeps a set top bit from being carried down as a
                    // sign.
                    kinds[(size_t)j] = (int)((unsigned)layers[lay] >> 24);
                    nums[(size_t)j] = layers[lay] & 0xffffff;
                }
                vis_HistorySetDataLayers(history, e, kinds.data(), nums.data());
            }
            int herr = vis_HistoryError(history);
            // An error raised by the history becomes the manager's own code, so the caller sees it
            // through vdm_LManError.
            if (herr)
            {
                p->ierr = herr;
                return;
            }
        }
    }
    // Values are stored entity by entity, with all steps of one entity side by side. With 6 reals
    // per entity and 2 steps, entity one takes positions 0 to 11, its second step starts at 6, and
    // entity two starts at 12. Swapping the two loops would mix steps with entities.
    size_t pos = 0;
    std::vector<float> f;
    for (int k = 0; k < nent; k++)
    {
        int e = index[(size_t)k];
        size_t cnt = (size_t)s.nrow * (size_t)c * (size_t)nsec[(size_t)k] * (size_t)nloc[(size_t)k];
        for (int j = 0; j < nstep; j++)
        {
            if (pre == 2)
            {
                // readReals delivers doubles, so a single precision history needs this narrowed
                // copy, while a double one is fed straight from values.
                f.assign(values.begin() + (long)pos, values.begin() + (long)(pos + cnt));
                vis_HistorySetData(history, steps[(size_t)j], e, f.data());
            }
            else
                vis_HistorySetDatadv(history, steps[(size_t)j], e, values.data() + pos);
            pos += cnt;
        }
    }
    if (!comp.empty())
    {
        size_t at = 0;
        for (int k = 0; k < nent; k++)
        {
            // Component words are stored per row and node, without a factor for steps, sections or
            // complex parts. A list that runs short ends the loop, and the remaining entities get
            // no component data.
            size_t cnt = (size_t)s.nrow * (size_t)nloc[(size_t)k];
            if (at + cnt > comp.size())
                break;
            vis_HistorySetDataStat(history, index[(size_t)k], comp.data() + at);
            at += cnt;
        }
    }
    if (indep)
        for (int j = 0; j < nstep; j++)
        {
            // The setter follows the dataset's stored type and not pre, so a type 4 dataset forced
            // to single by parameter 9 still passes its abscissa as double.
            if (s.type == 2)
                vis_HistorySetIndep(history, steps[(size_t)j], (float)indepv[(size_t)j]);
            else
                vis_HistorySetIndepdv(history, steps[(size_t)j], indepv[(size_t)j]);
        }
}

// Gathers all values into one buffer, writes them as a dataset, then attaches the entity, step and
// abscissa lists by name. Each list is looked up in a dictionary kept by the manager, and a
// dataset is written for it only when the dictionary had to add it, so histories with equal lists
// share one. The history's derive, section and the open groups are changed on the way and put back
// at the end, so a return added in between must do the same.
void vdm_LManSaveHistory(vdm_LMan* p, vis_History* history, vis_RProp* rprop)
{
    static const char* fn = "vdm_LManSaveHistory";
    if (!writeOk(p, fn, history, "History object", rprop))
        return;
    vdm_DataFun* df = p->datafun;
    vdm_Library* lib = lmanLibrary(p);
    /* the shared lists start from what the library already holds */
    if (!p->idtrandict)
    {
        p->idtrandict = vsy_DictionaryBegin();
        vdm_DataFunLoadIndex(df, lib, p->idtrandict, &p->nidtran);
    }
    if (!p->intvecdict)
    {
        p->intvecdict = vsy_DictionaryBegin();
        vdm_DataFunLoadHistSteps(df, lib, p->intvecdict, &p->nintvec);
    }
    if (!p->dblvecdict)
    {
        p->dblvecdict = vsy_DictionaryBegin();
        int total = 0;
        // The three abscissa kinds, numbered as in the name test further down, share one
        // dictionary, so their counts are added into one running number.
        for (int t = 1; t <= 3; t++)
        {
            int cnt = 0;
            vdm_DataFunLoadHistAbscissa(df, lib, p->dblvecdict, t, &cnt);
            total += cnt;
        }
        p->ndblvec = total;
    }
    int pre = 2, nstep = 0, nent = 0, parent = 0, child = 0, datatype = 0;
    vis_HistoryGetPre(history, &pre);
    vis_HistoryInq(history, &nstep, &nent, &parent, &child, &datatype);
    vdm_DataFunBeginGroup(df, "Results");
    // Rows per data type, for codes 0 to 10. Larger codes carry their row count as an offset, so
    // code 13 has 3 rows.
    static const int typerows[11] = {1, 3, 6, 9, 0, 8, 1, 1, 1, 6, 1};
    int rows = datatype >= 0 && datatype <= 10 ? typerows[datatype] : datatype - 10;
    // These two settings are the caller's. They are remembered here, set to the history's own data
    // type and section 0 for the extraction, and restored after the writing.
    int derive = 0, section = 0;
    vis_HistoryGetDerive(history, &derive);
    vis_HistoryGetSection(history, &section);
    vis_HistorySetDerive(history, datatype);
    vis_HistorySetSection(history, 0);
    std::vector<int> ids((size_t)nent), stepnums((size_t)nstep);
    std::vector<int> per((size_t)nent);
    int64_t total = 0;
    for (int k = 0; k < nent; k++)
    {
        vis_HistoryGetIndex(history, k + 1, &ids[(size_t)k]);
        int num = 0, nc = 0, ns = 0;
        vis_HistoryDataNum(history, ids[(size_t)k], &num, &nc, &ns);
        per[(size_t)k] = num;
        // num is the length of one entity at one step and may differ between entities. Lengths 6
        // and 12 over 2 steps give 12 + 24 = 36.
        total += (int64_t)num * nstep;
    }
    for (int j = 0; j < nstep; j++)
        vis_HistoryGetStep(history, j + 1, &stepnums[(size_t)j]);
    int p17 = p->iparam[17];
    // Parameter 17 picks the stored precision: 2 forces single, 0 follows the history, and
    // anything else gives double. Only the matching buffer gets memory; the other stays empty.
    bool single = p17 == 2 || (p17 == 0 && pre == 2);
    std::vector<float> fv(single ? (size_t)total : 0);
    std::vector<double> dv(single ? 0 : (size_t)total);
    int64_t at = 0;
    // Entity outside, step inside: the order the load walks. The offset advances by each entity's
    // own length.
    for (int k = 0; k < nent; k++)
        for (int j = 0; j < nstep; j++)
        {
            if (single)
                vis_HistoryData(history, stepnums[(size_t)j], 1, &ids[(size_t)k], fv.data() + at);
            else
                vis_HistoryDatadv(history, stepnums[(size_t)j], 1, &ids[(size_t)k], dv.data() + at);
            at += per[(size_t)k];
        }
    bool caseOpen = p->iparam[16] && openCase(df, rprop);
    char name[VIS_RPROP_TEXT] = "";
    vis_RPropDatasetName(rprop, name);
    int idst = -1;
    int cplx = 0;
    vis_HistoryGetComplex(history, &cplx);
    // The dataset length is in values while total is in reals, so a complex history passes half:
    // 36 reals are 18 complex values.
    vdm_DataFunDefDataset(df, name, cplx ? total / 2 : total, rows, nent,
                          cplx ? (single ? 6 : 7) : (single ? 2 : 4), &idst);
    if (idst >= 0)
    {
        vdm_DataFunWriteDataset(df, idst, single ? (const void*)fv.data() : dv.data());
        if (child == 1)
            vdm_DataFunAddAttribute(df, idst, "Structure", 0, 3, "ElementNode");
        writeRequestValues(df, idst, rprop);
        writeDescription(df, idst, rprop, datatype);
        int f = 0, eng = 0;
        // A strain type given by the request has already been written, so the history's
        // engineering flag is used only when the request has none.
        vis_RPropValueFlag(rprop, RPROP_STRAINTYPE, &f);
        vis_HistoryGetEngStrain(history, &eng);
        if (!f && eng)
            vdm_DataFunAddAttribute(df, idst, "StrainType", 0, 3, "Engineering");

        /* entity list */
        vis_IdTran* list = vis_IdTranBegin();
        vis_IdTranDef(list, nent);
        vis_IdTranSetEntType(list, parent, 0);
        for (int k = 0; k < nent; k++)
            vis_IdTranSetId(list, k + 1, ids[(size_t)k]);
        char lname[VDM_NAME_MAX] = "";
        // A changed count after the call is the sign that the list was new and its dataset must be
        // written under lname. With the count unchanged, only the link attribute is added. The
        // step and abscissa lists below use the same test.
        int before = p->nidtran;
        vdm_LibraryDefIndex(NULL, p->idtrandict, &p->nidtran, parent, list, lname);
        if (p->nidtran != before && lname[0])
        {
            int li = -1;
            vdm_DataFunDefDataset(df, lname, nent, 1, nent, 1, &li);
            if (li >= 0)
            {
                vdm_DataFunWriteDataset(df, li, ids.data());
                int sum = 0;
                vis_IdTranCheckSum(list, &sum);
                vdm_DataFunAddAttribute(df, li, "CheckSum", 1, 1, &sum);
            }
        }
        vis_IdTranEnd(list);
        if (lname[0])
            vdm_DataFunAddAttribute(df, idst, "Link.Index", 0, 3, lname);

        /* step list */
        vsy_IntVec* sv = vsy_IntVecBegin();
        vsy_IntVecDef(sv, nstep);
        for (int j = 0; j < nstep; j++)
            vsy_IntVecSet(sv, j + 1, stepnums[(size_t)j]);
        char sname[VDM_NAME_MAX] = "";
        before = p->nintvec;
        vdm_LibraryDefHistSteps(NULL, p->intvecdict, &p->nintvec, sv, sname);
        if (p->nintvec != before && sname[0])
        {
            int si = -1;
            vdm_DataFunDefDataset(df, sname, nstep, 1, nstep, 1, &si);
            if (si >= 0)
                vdm_DataFunWriteDataset(df, si, stepnums.data());
        }
        vsy_IntVecEnd(sv);
        if (sname[0])
            vdm_DataFunAddAttribute(df, idst, "Link.Step", 0, 3, sname);

        /* independent variable */
        char iname[64] = "";
        vis_HistoryIndepName(history, iname);
        // Any other name gives kind 0, and the history is saved without an abscissa. These three
        // names are also the ones the load looks for after "Link.".
        int kind = strcmp(iname, "Time") == 0        ? 1
                   : strcmp(iname, "Frequency") == 0  ? 2
                   : strcmp(iname, "LoadFactor") == 0 ? 3
                                                      : 0;
        if (kind)
        {
            std::vector<double> iv((size_t)nstep);
            vsy_DblVec* vv = vsy_DblVecBegin();
            vsy_DblVecDef(vv, nstep);
            for (int j = 0; j < nstep; j++)
            {
                vis_HistoryIndepdv(history, stepnums[(size_t)j], &iv[(size_t)j]);
                vsy_DblVecSet(vv, j + 1, iv[(size_t)j]);
            }
            char vname[VDM_NAME_MAX] = "";
            before = p->ndblvec;
            vdm_LibraryDefHistAbscissa(NULL, p->dblvecdict, &p->ndblvec, kind, vv, vname);
            if (p->ndblvec != before && vname[0])
            {
                int vi = -1;
                // The abscissa takes the precision of the values. The dictionary compares the
                // double values, so a list already known is linked in whatever precision it was
                // first written.
                if (single)
                {
                    std::vector<float> ff(iv.begin(), iv.end());
                    vdm_DataFunDefDataset(df, vname, nstep, 1, nstep, 2, &vi);
                    if (vi >= 0)
                        vdm_DataFunWriteDataset(df, vi, ff.data());
                }
                else
                {
                    vdm_DataFunDefDataset(df, vname, nstep, 1, nstep, 4, &vi);
                    if (vi >= 0)
                        vdm_DataFunWriteDataset(df, vi, iv.data());
                }
            }
            vsy_DblVecEnd(vv);
            if (vname[0])
            {
                char att[64];
                snprintf(att, sizeof att, "Link.%s", iname);
                vdm_DataFunAddAttribute(df, idst, att, 0, 3, vname);
            }
        }
    }
    // Runs even when the dataset could not be defined, so the caller's settings and the group
    // nesting are restored. The case group was opened last and is closed first.
    vis_HistorySetDerive(history, derive);
    vis_HistorySetSection(history, section);
    if (caseOpen)
        vdm_DataFunEndGroup(df);
    vdm_DataFunEndGroup(df);
}
