/* vdm_odbhist.cpp - the history outputs of a step: each output named as a
 * kit result, its curves collected per dataset and entity, one time (or
 * frequency) axis per distinct set of points, then declared as "HIST"
 * datasets with their index, step and time links. */
#include "vdm_odb_impl.h"

#include "vdm_abaresult.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_idtran.h"
#include "vis_tcurve.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_vector.h"
#include "vut_err.h"
#include "vut_string.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace vdm_odbhist_detail
{
// Each row is one way of numbering components, and the column is the zero-based component. For a
// row named X with six components, "X12" is found in the third list at column 3.
const char* const suffixes[10][9] = {
    {"", "", "", "", "", "", "", ",", ","},
    {"1", "2", "3", "", "", "", "", ",", ","},
    {"11", "22", "33", "12", "23", "13", "", ",", ","},
    {"", "", "", "", "", "", "", ",", ","},
    {"", "", "", "", "", "", "", ",", ","},
    {"", "", "", "", "", "", "", ",", ","},
    {"", "", "", "", "", "", "", ",", ","},
    {"", "", "", "", "", "", "", ",", ","},
    {"", "", "", "", "", "", "", ",", ","},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
};

/* the first row, list and component whose name with the suffix is the
   given name; the row index, -1 when none */
int match(const vdm_OdbVariable* rows, int n, const std::string& name, int* j)
{
    // Table rows are tried in order and the first hit wins, so row order decides between names
    // that could both fit. The bound of 9 keeps k inside a suffix list when a row has more
    // components. *j is written on a hit alone.
    for (int r = 0; r < n; r++)
        for (const auto& list : suffixes)
            for (int k = 0; k < rows[r].ncomp && k < 9; k++)
                if (name == std::string(rows[r].name) + list[k])
                {
                    *j = k;
                    return r;
                }
    return -1;
}

void appendText(char text[81], const char* piece)
{
    // Pieces are parted by commas: "a" followed by "b" gives "a,b". The size left shrinks with the
    // text, so a long piece is cut at 80 characters.
    const size_t t = strlen(text);
    snprintf(text + t, 81 - t, "%s%s", t ? "," : "", piece);
}

vis_TCurve* newCurve(int ncomp, int n, const std::vector<float>& t)
{
    // Component 0 takes the points in t; the values of components 1 to ncomp are filled in later
    // by setComponent, one output at a time.
    vis_TCurve* c = vis_TCurveBegin();
    vis_TCurveDef(c, 0, ncomp);
    vis_TCurveSetCompPWLinear(c, n, 0, t.data());
    return c;
}

int points(vis_TCurve* c)
{
    int n = 0;
    vis_TCurveNum(c, &n);
    return n;
}

void setComponent(vis_TCurve* c, int n, int comp, const float* v)
{
    // The curve is asked for its own component count because it may have been made by an earlier
    // output of the same set, whose width need not be that of this one.
    int type = 0, ncomp = 0;
    vis_TCurveInq(c, &type, &ncomp);
    /* a curve made for other points takes nothing */
    if (comp >= 1 && comp <= ncomp && n <= points(c))
        vis_TCurveSetCompPWLinear(c, n, comp, v);
}

// Returns the set of that name, making it when absent. New names also go into g.order, which
// vdm_odb_DeclareHistory walks, so datasets are declared in the order their first output was met.
vdm_OdbHistSet& findOrMake(vdm_OdbHistGroup& g, const std::string& name, bool* made)
{
    auto it = g.sets.find(name);
    *made = it == g.sets.end();
    if (*made)
        g.order.push_back(name);
    return g.sets[name];
}

// Entity 0 stands for the set's single curve; other entities each have their own entry in
// set.hash. Only the first call for an entity uses ncomp, n and t, so later components join the
// curve that is already there.
vis_TCurve* curveOf(vdm_OdbHistSet& set, int entity, int ncomp, int n, const std::vector<float>& t)
{
    if (entity == 0)
    {
        if (!set.data)
            set.data = newCurve(ncomp, n, t);
        return set.data;
    }
    vis_TCurve* c = set.curve(entity);
    if (!c)
    {
        c = newCurve(ncomp, n, t);
        set.hash.push_back({entity, c});
    }
    return c;
}
} // namespace vdm_odbhist_detail

// Collects the step's history outputs into sets by dataset name and declares them at the end. Each
// region picks a group and an entity, each output then gets a name, a component and a time axis,
// and its values go into the curve of that entity. The step is read by st, while sn numbers the
// names and selects the collected state.
void vdm_odb_History(vdm_ABALib* p, int st, int sn, int eigen)
{
    using namespace vdm_odbhist_detail;
    vdm_OdbState* s = vdm_odbState(p);
    std::vector<vdm_odbapi::HistoryRegion> regions;
    try
    {
        regions = s->odb->historyRegions(st);
    }
    catch (...)
    {
        /* the step's history is passed over */
        return;
    }
    if (regions.empty())
        return;
    vdm_OdbHistStep& hs = s->histSteps[sn];
    int counter = -1;
    // This bit chooses the layout of complex outputs: real and imaginary parts alternating in one
    // set, or two sets linked by name.
    const bool interleaved = (p->convention & 0x100000) != 0;
    int nrows = 0, nwhole = 0, nmodel = 0;
    const vdm_OdbVariable* rows = vdm_odbVariableTable(&nrows);
    const vdm_OdbVariable* whole = vdm_odbWholeElemTable(&nwhole);
    const vdm_OdbVariable* model = vdm_odbWholeModelTable(&nmodel);
    for (const vdm_odbapi::HistoryRegion& region : regions)
    {
        const vdm_odbapi::HistoryPoint& pt = region.point;
        const int k = vdm_odb_PartOf(s, pt.instanceName);
        // Entity stays 0 for position 11, which is how curveOf later knows to use the single curve
        // of the set.
        int entity = 0, ip = 0, sp = 0, enttype = 0;
        vdm_OdbHistGroup* group = nullptr;
        switch (pt.position)
        {
        case 1:
            entity = vdm_odb_LabelId(s, k, pt.nodeLabel, true);
            enttype = 1;
            group = &hs.node;
            break;
        case 3:
            ip = pt.integrationPoint;
            // A negative section point counts as 0, and 0 adds no piece to the name below.
            sp = pt.sectionPoint < 0 ? 0 : pt.sectionPoint;
            /* fall through */
        case 8:
            entity = vdm_odb_LabelId(s, k, pt.elementLabel, false);
            enttype = 4;
            group = &hs.elem;
            break;
        case 11:
            enttype = 14;
            group = &hs.model;
            break;
        default:
            continue;
        }
        for (const vdm_odbapi::HistoryOutput& out : region.outputs)
        {
            // Empty outputs are dropped here, so n is at least 1 in all that follows.
            if (out.data.empty())
                continue;
            const int n = (int)out.data.size();
            const int m = (int)out.conjugateData.size();
            const bool complex = m > 0;
            const std::string oname = out.name.substr(0, 255);
            snprintf(p->progtext, sizeof p->progtext, "%s", oname.c_str());
            snprintf(s->histSubtitle, sizeof s->histSubtitle, "%s", out.description.c_str());

            // These values stand when no table row matches: a single component of type 28, with
            // the output's own name as text so that unknown outputs stay apart by name.
            int type = 28, ncmp = 1, comp = 1, nqual = 0;
            int qual[2] = {0, 0};
            char text[81] = "";
            int j = 0, r = -1;
            if (pt.position == 1)
            {
                std::string var = oname;
                // A blank at index 7 of a longer name splits it: the first eight characters, less
                // trailing blanks, are the variable, index 8 is dropped and the rest becomes the
                // text. "ABC", five blanks, "-" and "xyz" give variable "ABC" and text "xyz".
                if (var.size() > 8 && var[7] == ' ')
                {
                    snprintf(text, sizeof text, "%s", var.substr(9).c_str());
                    var = var.substr(0, 8);
                    while (!var.empty() && var.back() == ' ')
                        var.pop_back();
                }
                r = match(rows, nrows, var, &j);
                if (r >= 0)
                {
                    type = rows[r].prefix;
                    ncmp = rows[r].ncomp;
                    // Nodal rows carry their own starting component, so j = 2 with first = 4 gives
                    // 6; the other two branches count from 1.
                    comp = j + rows[r].first;
                }
                else
                    snprintf(text, sizeof text, "%s", oname.c_str());
            }
            else if (pt.position == 8 || pt.position == 11)
            {
                const vdm_OdbVariable* t = pt.position == 8 ? whole : model;
                r = match(t, pt.position == 8 ? nwhole : nmodel, oname, &j);
                if (r >= 0)
                {
                    type = t[r].prefix;
                    ncmp = t[r].ncomp;
                    comp = j + 1;
                }
                else
                    snprintf(text, sizeof text, "%s", oname.c_str());
            }
            else
            {
                r = match(rows, nrows, oname, &j);
                if (r >= 0)
                {
                    type = rows[r].prefix;
                    ncmp = rows[r].ncomp;
                    comp = j + 1;
                    snprintf(text, sizeof text, "%s", rows[r].text);
                    // Negative entries are skipped, so the qualifiers that remain are packed to
                    // the front and nqual counts them.
                    for (int q : rows[r].qual)
                        if (q >= 0)
                            qual[nqual++] = q;
                }
                else
                    snprintf(text, sizeof text, "%s", oname.c_str());
                char piece[64] = "";
                // The entity is just the element, so the integration and section points must be
                // part of the name; without them, curves from different points of one element
                // would land in the same set and overwrite each other.
                if (ip > 0)
                {
                    vdm_QualString(8, ip, piece, 0.0);
                    appendText(text, piece);
                }
                if (sp != 0)
                {
                    vdm_QualString(7, sp, piece, 0.0);
                    appendText(text, piece);
                }
            }
            char rname[VDM_NAME_MAX], iname[VDM_NAME_MAX] = "";
            // The component is not passed to the name, so the outputs of one quantity share a name
            // and each fills its own component of the same curve. The real and imaginary names
            // differ in the sixth argument, 0 or 1.
            vdm_DatasetMakeName(1, type, nqual, qual, text, 0, enttype, 0, sn, 0, 0, rname);
            if (complex)
                vdm_DatasetMakeName(1, type, nqual, qual, text, 1, enttype, 0, sn, 0, 0, iname);

            // With interleaving, re holds pairs: three points take six places, with real parts at
            // 0, 2, 4 and imaginary parts at 1, 3, 5. Otherwise the imaginary parts go to im.
            std::vector<float> t((size_t)n), re((size_t)n * (complex && interleaved ? 2 : 1)),
                im((size_t)n);
            for (int i = 0; i < n; i++)
            {
                t[(size_t)i] = out.data[(size_t)i].first;
                re[(size_t)(complex && interleaved ? 2 * i : i)] = out.data[(size_t)i].second;
            }
            // The loop stops at the shorter of the two lists. Points without a conjugate value
            // keep an imaginary part of 0, and where there is one, its abscissa replaces that of
            // the real data.
            for (int i = 0; i < m && i < n; i++)
            {
                t[(size_t)i] = out.conjugateData[(size_t)i].first;
                if (interleaved)
                    re[(size_t)(2 * i + 1)] = out.conjugateData[(size_t)i].second;
                else
                    im[(size_t)i] = out.conjugateData[(size_t)i].second;
            }

            /* a time axis of the step with the same points, or a new one */
            std::string dtname;
            int ntim = -1;
            // Axes are shared within this step only. The point count is compared first, which
            // keeps the point by point test within both lists; the curve's points are numbered
            // from 1 and t from 0.
            for (const auto& axis : hs.time)
            {
                if (points(axis.second) != n)
                    continue;
                bool same = true;
                for (int i = 1; i <= n && same; i++)
                {
                    float x = 0;
                    vis_TCurveIndep(axis.second, 1, &i, &x);
                    same = fabs((double)x - t[(size_t)i - 1]) <= 1e-12;
                }
                if (same)
                {
                    dtname = axis.first;
                    char base[VDM_NAME_MAX];
                    // The axis number is the second qualifier of the axis name, and is read back
                    // from there because hs.time stores just the name and the curve.
                    int i1 = 0, i2 = 0, i3 = 0;
                    vdm_NameQual(dtname.c_str(), base, &i1, &i2, &i3);
                    ntim = i2;
                    break;
                }
            }
            if (ntim < 0)
            {
                // The counter starts at -1, so the first axis is number 0 and its name carries no
                // number: with sn = 3 the names run "HIST.TIME.T:3", then "HIST.TIME.T:3:1".
                ntim = ++counter;
                const char* base = s->globalKind == 2 ? "HIST.FREQUENCY.T" : "HIST.TIME.T";
                char buf[VDM_NAME_MAX];
                if (ntim == 0)
                    snprintf(buf, sizeof buf, "%s:%d", base, sn);
                else
                    snprintf(buf, sizeof buf, "%s:%d:%d", base, sn, ntim);
                dtname = buf;
                // The axis is remembered before its dataset is declared, so later outputs with the
                // same points find it even if the record below could not be made.
                hs.time.push_back({dtname, newCurve(1, n, t)});
                vdm_Dataset* ds = vdm_DatasetBegin();
                vdm_DatasetDef(ds, dtname.c_str(), n, 1, n, SYS_SINGLE);
                vdm_ABAResult* rec = vdm_ABAResultBegin();
                if (!rec)
                {
                    vut_reportError("vdm_odbOpen", SYS_ERROR_MEMORY, "vdm_ABAResult");
                    // The dataset was not handed to vdm_odb_AddDataset on this path, so it is
                    // ended here.
                    vdm_DatasetEnd(ds);
                }
                else
                {
                    vdm_ABAResultDef(rec, sn, nullptr, 0, 5101, 0, 0, 0, 0, 0);
                    vdm_odb_AddDataset(p, rec, ds);
                }
            }
            std::string real = rname, imag = iname;
            // A curve has one set of points, so outputs on different axes need different names.
            // Axis 0 leaves the name alone; axis 2 adds ":2".
            if (ntim > 0)
            {
                real += ":" + std::to_string(ntim);
                if (complex)
                    imag += ":" + std::to_string(ntim);
            }
            // Blanks must go before the names are used below, since they serve as the keys of the
            // sets, as the link in cplxds and as the names looked up among the pending datasets.
            for (std::string* nm : {&real, &imag})
                for (char& ch : *nm)
                    if (ch == ' ')
                        ch = '_';

            /* the steps of the points, declared once for all steps */
            vsy_IntVec* steps = vsy_IntVecBegin();
            vsy_IntVecDef(steps, n);
            // The vector is simply 1 to n, so outputs of equal length describe the same steps
            // whatever their times are; three points give 1, 2, 3.
            for (int i = 1; i <= n; i++)
                vsy_IntVecSet(steps, i, i);
            if (!s->histStepVectors)
                s->histStepVectors = vsy_DictionaryBegin();
            char stname[VDM_NAME_MAX] = "";
            vdm_LibraryDefHistSteps(p->library, s->histStepVectors, &s->histStepCounter, steps,
                                    stname);
            vdm_LibraryNumDataset(p->library, &p->numdataset);
            vsy_IntVecEnd(steps);

            // An interleaved curve needs two components for each one of the quantity. set.ncmp
            // keeps the undoubled count, and the doubling shows up as the complex type when the
            // set is declared.
            const int width = complex && interleaved ? 2 * ncmp : ncmp;
            auto describe = [&](vdm_OdbHistSet& set, bool made)
            {
                // Only the output that creates a set describes it; later outputs that share the
                // name leave its subtitle, type and axis as they are.
                if (!made)
                    return;
                set.hasHash = entity != 0;
                set.ntyp = type;
                set.ncmp = ncmp;
                set.ieig = eigen;
                set.iglv = s->globalKind;
                set.ntim = ntim;
                set.dtname = dtname;
                set.subtitle = s->histSubtitle;
                set.label = s->stepName;
                set.cplx = complex ? 1 : 0;
            };
            bool made = false;
            vdm_OdbHistSet& set = findOrMake(*group, real, &made);
            group->present = true;
            describe(set, made);
            vis_TCurve* curve = curveOf(set, entity, width, n, t);
            set.stname = stname;
            if (complex && interleaved)
            {
                std::vector<float> part((size_t)n);
                for (int h = 0; h < 2; h++)
                {
                    for (int i = 0; i < n; i++)
                        part[(size_t)i] = re[(size_t)(2 * i + h)];
                    // Component comp takes the curve's components 2 * comp - 1 and 2 * comp: comp
                    // = 2 writes its real part to 3 and its imaginary part to 4.
                    setComponent(curve, n, 2 * comp - 1 + h, part.data());
                }
                set.cplx = 1;
            }
            else
                setComponent(curve, n, comp, re.data());
            if (complex && !interleaved)
            {
                // The real set names its partner here, before the imaginary set is looked up,
                // because the reference may not be used after that lookup. The marks are 1 for the
                // real set and 3 for the imaginary one.
                set.cplxds = imag;
                bool imade = false;
                vdm_OdbHistSet& iset = findOrMake(*group, imag, &imade);
                describe(iset, imade);
                iset.cplx = 3;
                iset.stname = stname;
                vis_TCurve* ic = curveOf(iset, entity, ncmp, n, t);
                setComponent(ic, n, comp, im.data());
                /* the lookup may have moved the real set */
                vdm_OdbHistSet* back = group->find(real);
                if (back)
                    back->cplx = 1;
            }
            else if (!complex)
                set.cplx = 0;
        }
    }
    // Declaring waits until all regions are read, since a dataset spans all entities of its set
    // and its size is not known earlier.
    if (hs.node.present)
        vdm_odb_DeclareHistory(p, hs.node, 1, sn);
    if (hs.elem.present)
        vdm_odb_DeclareHistory(p, hs.elem, 4, sn);
    if (hs.model.present)
        vdm_odb_DeclareHistory(p, hs.model, 0, sn);
}

// Turns the sets of one group into pending datasets in two passes: the first defines each with its
// links and titles, the second marks the complex ones. Mode 1 is for nodes, 4 for elements and 0
// for the whole model, which has one curve and no index list.
void vdm_odb_DeclareHistory(vdm_ABALib* p, vdm_OdbHistGroup& group, int mode, int sn)
{
    using namespace vdm_odbhist_detail;
    vdm_OdbState* s = vdm_odbState(p);
    const bool interleaved = (p->convention & 0x100000) != 0;
    for (const std::string& name : group.order)
    {
        vdm_OdbHistSet& set = group.sets[name];
        if (set.cplx == 3 && interleaved)
            continue;
        int npts = 0, count = 1;
        char index[VDM_NAME_MAX] = "";
        vdm_ABAResult* r = vdm_ABAResultBegin();
        if (!r)
        {
            vut_reportError("vdm_odbOpen", SYS_ERROR_MEMORY, "vdm_ABAResult");
            // Without a record the set is passed over and the others still go through; the second
            // pass then does not find its name and skips it too.
            continue;
        }
        vdm_Dataset* ds = vdm_DatasetBegin();
        if (mode == 0)
        {
            // A set without a curve keeps npts at 0 and is declared with size 0.
            if (set.data)
                npts = points(set.data);
            vdm_DatasetAddAttributec(ds, "Link.Step", set.stname.c_str());
            vdm_DatasetDescribeElem(ds, set.ntyp, 0, nullptr, "", set.ieig, 0, 0, set.ncmp);
            vdm_ABAResultDef(r, sn, nullptr, 0, 5100, 0, 0, 0, set.ncmp, 0);
        }
        else
        {
            count = (int)set.hash.size();
            vis_IdTran* list = vis_IdTranBegin();
            vis_IdTranDef(list, count);
            int k = 0;
            // Identifiers are listed in the order the curves were added, so place k in the list
            // belongs to the k-th curve of the set. The point count is taken from the curves
            // themselves; the axis number in the set's name keeps differing axes apart.
            for (const auto& e : set.hash)
            {
                vis_IdTranSetId(list, ++k, e.first);
                npts = points(e.second);
            }
            if (!s->idLists)
                s->idLists = vsy_DictionaryBegin();
            /* an equal list of any step, or of a field output, is shared */
            vsy_DictionaryInitIterOrder(s->idLists);
            for (;;)
            {
                char* key = nullptr;
                void* v = nullptr;
                vsy_DictionaryNextIter(s->idLists, &key, &v);
                if (!key)
                    break;
                int equal = 0;
                vis_IdTranEqual((vis_IdTran*)v, list, &equal);
                if (equal)
                {
                    snprintf(index, sizeof index, "%s", key);
                    break;
                }
            }
            // An index still blank means that no known list was equal, so this one is registered
            // under a new name.
            if (!index[0])
            {
                // One counter serves nodes and elements and lives in the state, not in the step,
                // so numbers do not restart: "HIST.NODE.T:4" may be followed by "HIST.ELEM.T:5".
                s->indexCounter++;
                snprintf(index, sizeof index, "%s:%d", mode == 1 ? "HIST.NODE.T" : "HIST.ELEM.T",
                         s->indexCounter);
                // The dictionary receives a copy because the working list is ended below, whether
                // or not it was new.
                vis_IdTran* copy = vis_IdTranBegin();
                vis_IdTranCopy(copy, list);
                vsy_DictionaryInsert(s->idLists, index, copy);
                vdm_Dataset* x = vdm_DatasetBegin();
                vdm_DatasetDef(x, index, count, 1, count, SYS_INTEGER);
                vdm_DatasetSetKind(x, mode == 1 ? 3101 : 2101);
                vdm_odb_Pend(s, x);
                p->numdataset += 1;
            }
            vis_IdTranEnd(list);
            vdm_DatasetAddAttributec(ds, "Link.Step", set.stname.c_str());
            if (mode == 1)
                vdm_DatasetDescribeNode(ds, set.ntyp, 0, nullptr, "", set.ieig, 0, set.ncmp);
            else
                vdm_DatasetDescribeElem(ds, set.ntyp, 0, nullptr, "", set.ieig, 0, 0, set.ncmp);
            vdm_ABAResultDef(r, sn, nullptr, 0, mode == 1 ? 3100 : 2100, 0, 0, 0, set.ncmp, 0);
        }
        // The cast comes first so that the product is formed in 64 bits: 100000 points, 6
        // components and 10000 nodes make 6000000000 values, too many for a 32-bit int. An
        // interleaved complex set keeps this count and changes the type instead of doubling it.
        vdm_DatasetDef(ds, name.c_str(), (int64_t)npts * set.ncmp * count, set.ncmp, count,
                       (set.cplx == 1 && interleaved) ? SYS_COMPLEX : SYS_SINGLE);
        vdm_odb_AddDataset(p, r, ds);
        if (mode != 0)
            vdm_DatasetAddAttributec(ds, "Link.Index", index);
        // The value 2 is the same test that gave the axis its "HIST.FREQUENCY.T" name in
        // vdm_odb_History, so the kind of link agrees with the name it points to.
        vdm_DatasetAddAttributec(ds, set.iglv == 2 ? "Link.Frequency" : "Link.Time",
                                 set.dtname.c_str());
        vdm_DatasetSetTitles(ds, s->title, set.subtitle.c_str(), set.label.c_str(), "");
    }
    // Marking waits for a second pass because a real set looks up its imaginary partner among the
    // pending datasets, and that partner may come later in the order.
    for (const std::string& name : group.order)
    {
        vdm_OdbHistSet& set = group.sets[name];
        if (set.cplx != 1 && set.cplx != 3)
            continue;
        int index = 0, found = 0;
        // Sets are found again by name, as the first pass keeps no pointer to the datasets it
        // handed over.
        vdm_odb_FindPending(s, name.c_str(), &index, &found);
        if (!found)
            continue;
        vdm_Dataset* ds = s->pending[(size_t)index];
        if (set.cplx == 3)
            vdm_DatasetSetComplex(ds, 3, 0);
        else if (interleaved)
            vdm_DatasetSetComplex(ds, 5, 0);
        else
        {
            int pi = 0, pf = 0;
            vdm_odb_FindPending(s, set.cplxds.c_str(), &pi, &pf);
            vdm_DatasetSetComplex(ds, 1, pf);
        }
    }
}
