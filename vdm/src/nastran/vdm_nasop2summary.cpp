/* vdm_nasop2summary.cpp - flutter, buckling path and acoustic power tables. */
#include "vdm_nasop2summary.h"
#include "vdm_nasop2hist.h"

#include "vdm_nasop2grid.h"
#include "vdm_naslibio.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_resultdef.h"
#include "vsy_vector.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"

#include <stdio.h>
#include <string.h>

#include <unordered_map>
#include <vector>

// Recognises modal contribution, panel and grid contribution, flutter, buckling path and acoustic
// power tables by name and turns their subtables into dataset definitions. The code returned here
// is what the caller passes on as which to vdm_NASOP2DefSummary, which handles codes 1 to 3 itself
// and hands 4 to 7 to the helpers in the namespace. Each of these routines walks the table once
// through vdm_NASOP2EachSubtable with three lambdas sharing captured locals: head copies the
// identification words and resets the per-subtable state, entry collects ids or step values, and
// tail defines the dataset. The descriptor stored with a dataset records the subtable's position
// and a layout code rather than the result values.
int vdm_NASOP2SummaryTable(const char* name)
{
    // Names are compared with their blank padding to eight characters, so a trimmed "OVG" matches
    // nothing and yields 0.
    if (strcmp(name, "OVG     ") == 0)
        return 1;
    if (strcmp(name, "OBCKL   ") == 0)
        return 2;
    if (strcmp(name, "OACPWR2 ") == 0)
        return 3;
    if (strcmp(name, "OQGMC1  ") == 0 || strcmp(name, "OUGMC1  ") == 0)
        return 4;
    for (const char* n : {"OUGPC1  ", "OUGPCX1 ", "OUGRC1  ", "OUGGC1  ", "OUGRCX1 "})
        if (strcmp(name, n) == 0)
            return 5;
    if (strcmp(name, "OUGMC2  ") == 0 || strcmp(name, "OQGMC2  ") == 0)
        return 6;
    for (const char* n : {"OUGPC2  ", "OUGRC2  ", "OUGGC2  "})
        if (strcmp(name, n) == 0)
            return 7;
    return 0;
}

namespace vdm_nasop2summary
{
/* The prefix and qualifiers of a modal contribution subtable: table code
   44 pressures (all components) or motions of one component, 48 the
   residual; 0 for a table code no rule names, which declares nothing. */
/* the histories' own naming: pressures when all components, else the
   motion of one component, and their forms */
const char* contribPrefix2(const int* ident, vdm_NASOP2Quals* q)
{
    static const char* const pressures[3] = {"PRES", "PRES_DOT", "PRES_DOTDOT"};
    static const char* const motions[3] = {"D", "V", "A"};
    static const char* const comps[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    // Word 4 packs the response point and its component as ten times the point plus the component.
    // A value of 1013 gives component 3, TZ, here and "Node=101" in the callers' text.
    const int c = ident[4] % 10, quantity = ident[7];
    // The quantity indexes the three-entry name arrays as quantity - 1, so anything outside 1 to 3
    // has to leave before the final return. Leaving here also keeps q free of qualifiers.
    if (quantity < 1 || quantity > 3)
        return nullptr;
    if (c >= 1 && c <= 6)
        q->add(vdm_NASOP2Qual(comps[c - 1]));
    // The sign of the form decides MODAL while its size decides ABS or NORM: form 1 adds ABS and
    // MODAL, form -1 adds ABS alone, and form -2 adds NORM alone.
    const int form = ident[2];
    if (form == 1 || form == -1)
        q->add(vdm_NASOP2Qual("ABS"));
    if (form == 2 || form == -2)
        q->add(vdm_NASOP2Qual("NORM"));
    if (form == 1 || form == 2)
        q->add(vdm_NASOP2Qual("MODAL"));
    return c == 0 ? pressures[quantity - 1] : motions[quantity - 1];
}

// Picks the prefix from the table code first and adds qualifiers only once a prefix is found, so a
// null return leaves q untouched. The panels flag selects both the accepted table codes (49, 50
// and 51, or else 44 and 48) and the reading of the form word.
const char* contribPrefix(const int* ident, bool panels, vdm_NASOP2Quals* q)
{
    static const char* const pressures[3] = {"PRES", "PRES_DOT", "PRES_DOTDOT"};
    static const char* const motions[3] = {"D", "V", "A"};
    static const char* const comps[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    const int table = ident[1] % 100, c = ident[4] % 10, quantity = ident[7];
    const char* prefix = nullptr;
    // Tables addressed by response point can carry pressures. Table 51 is accepted below but is
    // not one of them, so it takes a motion name even when its component digit is 0.
    const bool bypoint = panels ? table == 49 || table == 50 : table == 44;
    // The quantity is range-checked before it indexes the arrays. Table 48 needs no quantity, so
    // its "R" does not depend on word 7.
    if (quantity >= 1 && quantity <= 3 && (bypoint || (panels && table == 51)))
        prefix = c == 0 && bypoint ? pressures[quantity - 1] : motions[quantity - 1];
    else if (!panels && table == 48)
        prefix = "R";
    if (!prefix)
        return nullptr;
    /* pressures are the all-components case: no component to name */
    if (c >= 1 && c <= 6)
        q->add(vdm_NASOP2Qual(comps[c - 1]));
    const int form = ident[2];
    // Panel and grid tables treat forms 11 and 12 like 1 and 2, and negative forms lose only
    // MODAL: 12 gives NORM and MODAL, -12 gives NORM. This branch returns early because the modal
    // tables below read 11 and 12 as FLUID and may add PANEL from word 12.
    if (panels)
    {
        if (form == 1 || form == -1 || form == 11 || form == -11)
            q->add(vdm_NASOP2Qual("ABS"));
        if (form == 2 || form == -2 || form == 12 || form == -12)
            q->add(vdm_NASOP2Qual("NORM"));
        if (form == 1 || form == 2 || form == 11 || form == 12)
            q->add(vdm_NASOP2Qual("MODAL"));
        return prefix;
    }
    if (form == 1 || form == 11)
        q->add(vdm_NASOP2Qual("ABS"));
    if (form == 2 || form == 12)
        q->add(vdm_NASOP2Qual("NORM"));
    if (form == 11 || form == 12)
        q->add(vdm_NASOP2Qual("FLUID"));
    if (ident[12] != 0)
        q->add(vdm_NASOP2Qual("PANEL"));
    return prefix;
}

/* the step of a subtable's link value: distinct values numbered in order
   of appearance, 0 for none */
int contribStep(std::unordered_map<uint32_t, int>& steps, float value)
{
    // Callers use step 0 to mean that the subtable is skipped. Negative zero also compares equal
    // to 0.0f, so it cannot slip through as a separate bit pattern.
    if (value == 0.0f)
        return 0;
    // The key is the exact bit pattern, so two values share a step only if they are bitwise equal;
    // no tolerance is applied.
    uint32_t bits = 0;
    memcpy(&bits, &value, 4);
    // The candidate number is computed from the size before insertion, and emplace ignores it when
    // the key is already there. Values 10, 20, 10 therefore give steps 1, 2, 1.
    return steps.emplace(bits, (int)steps.size() + 1).first->second;
}

/* the index set of modes (14), grids (1) or panels (15, two name words
   each) of a contribution subtable; name receives it */
void indexSet(vdm_NASOP2Results* r, int enttype, const std::vector<int>& ids, char* name)
{
    vis_IdTran* list = vis_IdTranBegin();
    // On this return name is left as the caller set it. Callers start it as an empty string and
    // test its first character before linking the index.
    if (!list)
        return;
    // The count passed is the number of words in ids, so for panels it is twice the number of
    // panels.
    vis_IdTranSetIdEnts(list, (int)ids.size(), ids.data(), nullptr);
    vsy_Dictionary** dict = enttype == 14  ? &r->modeindexdict
                            : enttype == 1 ? &r->nodeindexdict
                                           : &r->panelindexdict;
    int* num = enttype == 14  ? &r->nummodeindex
               : enttype == 1 ? &r->numnodeindex
                              : &r->numpanelindex;
    // The dictionaries and their counters live in r and are created on first use, so index sets
    // from different subtables and tables accumulate in the same place.
    if (!*dict)
        *dict = vsy_DictionaryBegin();
    vdm_LibraryDefIndex(r->library, *dict, num, enttype, list, name);
    vis_IdTranEnd(list);
}

/* SORT1 modal contributions: one dataset per subtable, the modes of its
   first entries in its index set, the frequency's step numbered in order
   of appearance */
bool defModalContrib1(vdm_NASOP2Results* r, const char* name)
{
    // Declared outside the lambdas so that a frequency keeps its step number across all subtables
    // of this call, while modes is emptied for each one.
    std::unordered_map<uint32_t, int> steps;
    int64_t pos = 0;
    int ident[VDM_NASOP2_IDENT];
    float reals[VDM_NASOP2_IDENT];
    int step = 0;
    std::vector<int> modes;
    auto head = [&](int64_t at, const int* w, const float* f)
    {
        pos = at;
        // The words are copied because tail runs after the entries have been read and still needs
        // them.
        memcpy(ident, w, sizeof ident);
        memcpy(reals, f, sizeof reals);
        step = contribStep(steps, reals[5]);
        modes.clear();
    };
    auto entry = [&](const int* e, int)
    {
        // Word 10 caps how many modes are kept. With word 10 equal to 3 and entries 4, 5, 6, 4, 5,
        // 6, the list stays at 4, 5, 6 and the repeats are not added to the index set.
        if (step && (int)modes.size() < ident[10] && e[0] > 0)
            modes.push_back(e[0]);
    };
    auto tail = [&]()
    {
        vdm_NASOP2Quals q;
        const char* prefixtext = contribPrefix(ident, false, &q);
        // A subtable without a step, modes or a known prefix defines nothing. Word 11 is one less
        // than the component count, so the range 0 to 63 accepted here gives 1 to 64 components.
        if (!step || modes.empty() || !prefixtext || ident[11] < 0 || ident[11] >= 64)
            return;
        char text3[3][129];
        vdm_NASOP2Titles(r, ident, text3);
        // A copy is passed by address, so the call cannot alter the saved identification word.
        int format = ident[8];
        // The thousands of word 1 feed the complex form. Forms 1 and 2 become 5 and 6, which stand
        // for one dataset holding both parts of the value, in place of a pair of datasets.
        int cplx = vdm_NASOP2ComplexForm(ident[1] / 1000, &format);
        if (cplx == 1 || cplx == 2)
            cplx += 4;
        char indexname[VDM_NAME_MAX] = "";
        indexSet(r, 14, modes, indexname);
        char text[64];
        snprintf(text, sizeof text, "Node=%d", ident[4] / 10);
        int prefix = -1;
        vdm_DatasetPrefixCode(prefixtext, &prefix);
        const int ncomp = ident[11] + 1;
        vdm_Dataset* d = nullptr;
        vdm_DatasetDefModeData(prefix, q.n, q.code, text, cplx ? 6 : 2, ncomp, (int)modes.size(),
                               ident[3], step, 0, &d);
        if (!d)
            return;
        vdm_NASOP2UniqueName(r, d);
        vdm_NASOP2Desc desc;
        desc.pos = pos;
        desc.layout = 5108;
        desc.slot = 0;
        desc.ncomp = ncomp;
        desc.cplx = cplx;
        desc.kind = -1;
        desc.index = indexname[0] ? 1 : 0;
        vdm_NASOP2AddDataset(r, d, desc);
        vdm_NASOP2LinkAttributes(vdm_NASOP2ApproachOf(ident[0] / 10).linktype, reals + 5, ident + 5,
                                 d);
        vdm_DatasetSetTitles(d, text3[0], text3[1], text3[2], "");
        if (cplx)
            vdm_DatasetSetComplex(d, cplx, 0);
        vdm_DatasetSetDataSource(d, name);
        if (indexname[0])
            vdm_DatasetAddAttributec(d, "Link.Index", indexname);
    };
    vdm_NASOP2EachSubtable(r->io, head, entry, tail);
    return vdm_NASLibioError(r->io) == 0;
}

/* SORT1 panel and grid contributions: one dataset per subtable over the
   panels (two name words each) or model grids of its entries */
bool defPanelContrib1(vdm_NASOP2Results* r, const char* name)
{
    std::unordered_map<uint32_t, int> steps;
    int64_t pos = 0;
    int ident[VDM_NASOP2_IDENT];
    float reals[VDM_NASOP2_IDENT];
    int step = 0;
    bool grids = false;
    std::vector<int> ents;
    auto head = [&](int64_t at, const int* w, const float* f)
    {
        pos = at;
        memcpy(ident, w, sizeof ident);
        memcpy(reals, f, sizeof reals);
        // Table 50 lists grids and the other tables handled here list panels. The flag steers how
        // entry reads its words and how tail counts them, so it must be set before the first entry
        // arrives.
        grids = ident[1] % 100 == 50;
        step = contribStep(steps, reals[5]);
        ents.clear();
    };
    auto entry = [&](const int* e, int len)
    {
        if (len < 2 || !step || e[0] == 0)
            return;
        if (grids)
        {
            if (!r->nodeindex)
                return;
            // Grid ids are translated through the model's node index, and grids the model does not
            // have are dropped. If no node index exists nothing is collected, and tail then
            // defines no dataset.
            auto it = r->nodeindex->find(e[0]);
            if (it != r->nodeindex->end())
                ents.push_back(it->second);
            return;
        }
        char c[8];
        // Each call delivers the four characters of one word, so the name fills c from words 0 and
        // 1 with no terminator. A first word that is just a character zero, left or right
        // justified, marks an entry without a panel.
        vdm_NASLibioGetChars(r->io, 0, c);
        if (!memcmp(c, "0   ", 4) || !memcmp(c, "   0", 4))
            return;
        /* the panel's name as the file lays its characters down, whatever
           the word size and byte order: the index reads back as the name */
        vdm_NASLibioGetChars(r->io, 1, c + 4);
        int name[2];
        memcpy(name, c, 8);
        ents.push_back(name[0]);
        ents.push_back(name[1]);
    };
    auto tail = [&]()
    {
        vdm_NASOP2Quals q;
        const char* prefixtext = contribPrefix(ident, true, &q);
        // A panel takes two ints in ents, so six collected words mean three panels, while each
        // grid takes one.
        const int nent = grids ? (int)ents.size() : (int)ents.size() / 2;
        if (!step || nent <= 0 || !prefixtext)
            return;
        char text3[3][129];
        vdm_NASOP2Titles(r, ident, text3);
        int format = ident[8];
        int cplx = vdm_NASOP2ComplexForm(ident[1] / 1000, &format);
        /* grid contributions keep the two-dataset forms */
        if (!grids && (cplx == 1 || cplx == 2))
            cplx += 4;
        const int enttype = grids ? 1 : 15;
        char indexname[VDM_NAME_MAX] = "";
        indexSet(r, enttype, ents, indexname);
        char text[64];
        snprintf(text, sizeof text, "Node=%d", ident[4] / 10);
        int prefix = -1;
        vdm_DatasetPrefixCode(prefixtext, &prefix);
        const int linktype = vdm_NASOP2ApproachOf(ident[0] / 10).linktype;
        // Forms 1 and 2 survive only for grids and produce two datasets; every other case produces
        // one.
        const int parts = cplx == 1 || cplx == 2 ? 2 : 1;
        for (int k = 0; k < parts; k++)
        {
            // The second dataset's form is two above the first: 1 pairs with 3, and 2 with 4. Only
            // the second one passes its form to the name, which keeps the two names apart. Both
            // descriptors share the same position and differ in cplx.
            const int part = cplx + 2 * k;
            char dname[VDM_NAME_MAX];
            vdm_DatasetMakeName(0, prefix, q.n, q.code, text, k ? part : 0, enttype, 0, ident[3],
                                step, 0, dname);
            vdm_Dataset* d = vdm_DatasetBegin();
            if (!d)
                return;
            vdm_DatasetDef(d, dname, nent, 1, nent, cplx == 5 || cplx == 6 ? 6 : 2);
            vdm_NASOP2UniqueName(r, d);
            vdm_NASOP2Desc desc;
            desc.pos = pos;
            desc.layout = 5111;
            desc.slot = 0;
            desc.ncomp = 1;
            desc.cplx = part;
            desc.kind = -1;
            desc.index = indexname[0] ? 1 : 0;
            vdm_NASOP2AddDataset(r, d, desc);
            vdm_DatasetSetContents(d, prefix, q.n, q.code, text, 0);
            vdm_DatasetAddAttributec(d, "DataType", "Scalar");
            vdm_NASOP2LinkAttributes(linktype, reals + 5, ident + 5, d);
            if (indexname[0])
                vdm_DatasetAddAttributec(d, "Link.Index", indexname);
            vdm_DatasetSetTitles(d, text3[0], text3[1], text3[2], "");
            if (cplx)
                vdm_DatasetSetComplex(d, part, parts == 2 ? 1 : 0);
            vdm_DatasetSetDataSource(d, name);
        }
    };
    vdm_NASOP2EachSubtable(r->io, head, entry, tail);
    return vdm_NASLibioError(r->io) == 0;
}

/* SORT2 contributions, one history per subtable: modal ones (5110) of a
   response point at a frequency or of a panel, panel and grid ones (5113)
   of one panel or grid; each subtable's steps are its own */
bool defContrib2(vdm_NASOP2Results* r, const char* name, bool modal)
{
    // Panel numbers persist over the whole call, so a panel that returns in a later subtable gets
    // the same number again. The step values do not persist; head clears them.
    std::unordered_map<uint64_t, int> panelnumbers;
    int linktype = 0;
    int64_t pos = 0;
    int ident[VDM_NASOP2_IDENT];
    float reals[VDM_NASOP2_IDENT];
    int cplx = 0, entity = 0;
    bool grids = false, panel = false, counts = false;
    char pname[9] = "";
    std::vector<double> steps;
    auto head = [&](int64_t at, const int* w, const float* f)
    {
        pos = at;
        memcpy(ident, w, sizeof ident);
        memcpy(reals, f, sizeof reals);
        int format = ident[8];
        cplx = vdm_NASOP2ComplexForm(ident[1] / 1000, &format);
        if (cplx == 1 || cplx == 2)
            cplx += 4;
        // The link type follows the approach, and for approach 9 it depends on cplx, which must
        // therefore be worked out first. Type 5 stores two values per step, the others one.
        const int approach = ident[0] / 10;
        if (approach == 5)
            linktype = 2;
        else if (approach == 6)
            linktype = 1;
        else if (approach == 9)
            linktype = cplx ? 5 : 4;
        /* the entity of the subtable: a panel by its name, numbered in
           order of first appearance, or a grid */
        grids = !modal && ident[1] % 100 == 50;
        panel = modal ? ident[12] != 0 : !grids;
        entity = 0;
        pname[0] = '\0';
        if (panel)
        {
            // The name is fetched in head, while the reader still holds the identification words;
            // once entries are being read the same call would address entry words. The eight name
            // characters are then reused as a 64-bit key.
            vdm_NASLibioGetChars(r->io, 5, pname);
            vdm_NASLibioGetChars(r->io, 6, pname + 4);
            pname[8] = '\0';
            bool zero = !memcmp(pname, "0   ", 4) || !memcmp(pname, "   0", 4);
            uint64_t key = 0;
            memcpy(&key, pname, 8);
            if (!zero)
                entity = panelnumbers.emplace(key, (int)panelnumbers.size() + 1).first->second;
        }
        else if (grids)
            entity = ident[5];
        // Subtables with no usable entity are dropped here: a modal one needs a named panel or a
        // nonzero word 5, the others a nonzero entity. With counts false entry collects nothing,
        // and the empty step list makes tail return.
        counts = modal ? (panel ? entity != 0 : ident[5] != 0) : entity != 0;
        steps.clear();
    };
    auto entry = [&](const int*, int len)
    {
        if (!counts)
            return;
        // Presetting both values to zero gives a one-word entry a defined second value, so type 5
        // still appends whole pairs. Entries whose first value is zero are not counted as steps.
        float v[2] = {0.0f, 0.0f};
        vdm_NASLibioGetFloat(r->io, 0, len >= 2 ? 2 : 1, v);
        if (v[0] == 0.0f)
            return;
        steps.push_back(v[0]);
        if (linktype == 5)
            steps.push_back(v[1]);
    };
    auto tail = [&]()
    {
        vdm_NASOP2Quals q;
        const char* prefixtext =
            modal ? contribPrefix(ident, false, &q) : contribPrefix2(ident, &q);
        // Three entries of link type 5 leave six numbers in steps, which is three steps; for other
        // types the size is the count itself.
        const int nsteps = (int)steps.size() / (linktype == 5 ? 2 : 1);
        if (nsteps <= 0 || !prefixtext)
            return;
        char text3[3][129];
        vdm_NASOP2Titles(r, ident, text3);
        char link[VDM_NAME_MAX] = "";
        // Paired steps get no link to a value list. With linkattr null, link stays empty, and the
        // test before the attribute is added keeps the null name from being used.
        const char* linkattr = linktype != 5 ? vdm_NASOP2HistLinkName(linktype) : nullptr;
        if (linkattr)
        {
            vsy_DblVec* values = vsy_DblVecBegin();
            for (double v : steps)
                vsy_DblVecAppend(values, v);
            vdm_NASOP2DefHistValues(r, linktype, values, link);
            vsy_DblVecEnd(values);
        }
        char text[64];
        snprintf(text, sizeof text, "Node=%d", ident[4] / 10);
        int prefix = -1;
        vdm_DatasetPrefixCode(prefixtext, &prefix);
        const int enttype = modal ? 14 : (grids ? 1 : 15);
        // The two id slots of the name keep the cases apart: modal by panel uses 0 and the panel
        // number, modal by point uses word 5 and 0, and panel or grid histories use the entity and
        // 0.
        const int id2 = modal ? (panel ? 0 : ident[5]) : entity;
        const int id3 = modal && panel ? entity : 0;
        char dname[VDM_NAME_MAX];
        vdm_DatasetMakeName(1, prefix, q.n, q.code, text, 0, enttype, 0, ident[3], id2, id3, dname);
        vdm_Dataset* d = vdm_DatasetBegin();
        if (!d)
            return;
        vdm_DatasetDef(d, dname, nsteps, 1, nsteps, cplx ? 6 : 2);
        vdm_NASOP2UniqueName(r, d);
        vdm_NASOP2Desc desc;
        desc.pos = pos;
        desc.layout = modal ? 5110 : 5113;
        desc.slot = 0;
        desc.ncomp = 1;
        desc.cplx = cplx;
        desc.kind = -1;
        desc.index = 0;
        vdm_NASOP2AddDataset(r, d, desc);
        vdm_DatasetSetContents(d, prefix, q.n, q.code, text, 0);
        vdm_DatasetAddAttributec(d, "DataType", "Scalar");
        if (panel)
            vdm_DatasetAddAttributec(d, "PanelName", pname);
        else if (grids)
            vdm_DatasetAddAttributeiv(d, "GridId", 1, &entity);
        else
            vdm_DatasetAddAttributefv(d, "Frequency", 1, &reals[6]);
        if (link[0])
            vdm_DatasetAddAttributec(d, linkattr, link);
        vdm_DatasetSetTitles(d, text3[0], text3[1], text3[2], "");
        if (cplx)
            vdm_DatasetSetComplex(d, cplx, 0);
        vdm_DatasetSetDataSource(d, name);
    };
    vdm_NASOP2EachSubtable(r->io, head, entry, tail);
    return vdm_NASLibioError(r->io) == 0;
}
} // namespace vdm_nasop2summary

// The value of which must come from vdm_NASOP2SummaryTable and be nonzero, since anything other
// than 1, 2 or 4 to 7 is largely treated as the acoustic power case. The result is false when the
// reader reports an error after the walk; datasets already added to r are not withdrawn here.
bool vdm_NASOP2DefSummary(vdm_NASOP2Results* r, const char* name, int which)
{
    if (which == 4)
        return vdm_nasop2summary::defModalContrib1(r, name);
    if (which == 5)
        return vdm_nasop2summary::defPanelContrib1(r, name);
    // Both second-sort codes share one routine, and the flag passed is true for 6, the modal
    // tables, and false for 7.
    if (which == 6 || which == 7)
        return vdm_nasop2summary::defContrib2(r, name, which == 6);
    int64_t pos = 0;
    int ident[VDM_NASOP2_IDENT];
    float reals[VDM_NASOP2_IDENT];
    /* the entries: counted, and for the paths and power their step values,
       this subtable's own */
    std::vector<double> steps;
    int entries = 0;
    char desc48[49] = "";
    auto head = [&](int64_t at, const int* w, const float* f)
    {
        pos = at;
        memcpy(ident, w, sizeof ident);
        memcpy(reals, f, sizeof reals);
        steps.clear();
        entries = 0;
        /* the description words, while they are the words delivered */
        if (which == 3)
            for (int k = 0; k < 12; k++)
                vdm_NASLibioGetChars(r->io, 10 + k, desc48 + 4 * k);
        desc48[48] = '\0';
    };
    auto entry = [&](const int*, int len)
    {
        entries++;
        float v[2] = {0.0f, 0.0f};
        vdm_NASLibioGetFloat(r->io, 0, len >= 2 ? 2 : 1, v);
        // The buckling path takes its step from the second word of an entry and acoustic power
        // from the first. A one-word entry on the path contributes 0.
        steps.push_back(which == 2 ? v[1] : v[0]);
    };
    auto tail = [&]()
    {
        char text3[3][129];
        vdm_NASOP2Titles(r, ident, text3);
        if (entries > 0)
        {
            int format = ident[8];
            // Only acoustic power can be complex here; for the other two cplx stays 0, so they get
            // the real data type and no complex setting.
            int cplx = which == 3 ? vdm_NASOP2ComplexForm(ident[1] / 1000, &format) : 0;
            if (cplx == 1 || cplx == 2)
                cplx += 4;
            char link[VDM_NAME_MAX] = "";
            // Flutter has no step list of its own to link to, so the values entry collected are
            // used only for the other two tables.
            if (which != 1)
            {
                vsy_DblVec* values = vsy_DblVecBegin();
                for (double s : steps)
                    vsy_DblVecAppend(values, s);
                vdm_NASOP2DefHistValues(r, which == 2 ? 8 : 2, values, link);
                vsy_DblVecEnd(values);
            }
            vdm_NASOP2Quals q;
            const char* prefixtext = which == 1 ? "SCALARS" : which == 2 ? "LOAD_FACT" : "POWER";
            if (which == 1)
                q.add(vdm_NASOP2Qual("AERO"));
            else if (which == 3)
                q.add(vdm_NASOP2Qual("ACOUSTIC"));
            char other[64] = "";
            if (which == 3)
                snprintf(other, sizeof other, "Set=%d", ident[4]);
            int prefix = -1;
            vdm_DatasetPrefixCode(prefixtext, &prefix);
            char dname[VDM_NAME_MAX];
            // Flutter tables are told apart by the number in word 4 without its last digit, so 23
            // gives 2. Power tables instead carry word 4 whole, in the "Set=" text.
            vdm_DatasetMakeName(which != 1, prefix, q.n, q.code, other, 0, 0, 0,
                                ident[3], which == 1 ? ident[4] / 10 : 0, 0, dname);
            // Flutter stores three scalars per entry, so 5 entries make 15 values. The product is
            // widened to 64 bits before multiplying, which keeps a long table from overflowing an
            // int.
            int nrow = which == 1 ? 3 : 1;
            vdm_Dataset* d = vdm_DatasetBegin();
            if (d)
            {
                vdm_DatasetDef(d, dname, (int64_t)nrow * entries, nrow, entries,
                               cplx == 5 || cplx == 6 ? 6 : 2);
                vdm_NASOP2UniqueName(r, d);
                vdm_NASOP2Desc desc;
                desc.pos = pos;
                desc.layout = which == 1 ? -69 : which == 2 ? -67 : -61;
                desc.slot = which == 1 ? 1 : 0;
                desc.ncomp = nrow;
                desc.cplx = cplx;
                desc.kind = -1;
                desc.index = 0;
                desc.value = which == 3 ? ident[4] : 0;
                vdm_NASOP2AddDataset(r, d, desc);
                if (which != 1)
                    vdm_DatasetSetContents(d, prefix, q.n, q.code, other, 0);
                vdm_DatasetAddAttributec(d, "DataType", which == 1 ? "Scalars" : "Scalar");
                if (which == 1)
                {
                    // The method is taken from the integer copy of the words and the three ratios
                    // from the float copy. The scalar names that follow are numbered from 1 and
                    // must match the three rows set in nrow.
                    vdm_DatasetAddAttributeiv(d, "Method", 1, &ident[2]);
                    vdm_DatasetAddAttributefv(d, "Mach Number", 1, &reals[5]);
                    vdm_DatasetAddAttributefv(d, "Density Ratio", 1, &reals[6]);
                    vdm_DatasetAddAttributefv(d, "Reduced Frequency", 1, &reals[7]);
                    vdm_DatasetAddScalarName(d, 1, "Velocity");
                    vdm_DatasetAddScalarName(d, 2, "Damping");
                    vdm_DatasetAddScalarName(d, 3, "Frequency");
                }
                else if (link[0])
                    vdm_DatasetAddAttributec(d, which == 2 ? "Link.ArcLength" : "Link.Frequency",
                                             link);
                if (which == 3)
                    vdm_DatasetAddAttributec(d, "Description", desc48);
                vdm_DatasetSetTitles(d, text3[0], text3[1], text3[2], "");
                if (cplx)
                    vdm_DatasetSetComplex(d, cplx, 0);
                vdm_DatasetSetDataSource(d, name);
            }
        }
    };
    vdm_NASOP2EachSubtable(r->io, head, entry, tail);
    // The walk itself returns nothing that is checked, so a read failure shows up only through the
    // reader's error state, as in the helper routines.
    return vdm_NASLibioError(r->io) == 0;
}
