/* vdm_nasop2hist.cpp - SORT2 grid-point tables described as histories. */
#include "vdm_nasop2hist.h"

#include "vdm_nasop2grid.h"
#include "vdm_nasop2elem.h"
#include "vdm_nasop2items.h"
#include "vis_connect.h"
#include "vdm_naslibio.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_resultdef.h"
#include "vdm_describe.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_vector.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdm_nasop2hist
{
/* the step and step-value tables declared so far, owned here */
struct Tables
{
    // Each dictionary holds one kind of object, and the destructor relies on it: steps and comps
    // hold vsy_IntVec, values holds vsy_DblVec, elemindex holds vis_IdTran. An object entered
    // under the wrong dictionary would be freed with the wrong function.
    vsy_Dictionary* steps = vsy_DictionaryBegin();
    vsy_Dictionary* values = vsy_DictionaryBegin();
    vsy_Dictionary* comps = vsy_DictionaryBegin();
    vsy_Dictionary* elemindex = vsy_DictionaryBegin(); /* the element index sets */
    // These counters go by address to the library's definition calls together with their
    // dictionary, so a dictionary and its counter have to stay paired for as long as this object
    // lives.
    int numsteps = 0, numvalues = 0, numcomps = 0, numelemindex = 0;
    // The dictionary walk hands out untyped pointers, so these adapters cast each entry back to
    // its real type before ending it.
    static void endIndex(void* v) { vis_IdTranEnd((vis_IdTran*)v); }
    static void endSteps(void* v) { vsy_IntVecEnd((vsy_IntVec*)v); }
    static void endValues(void* v) { vsy_DblVecEnd((vsy_DblVec*)v); }
    // The entries are ended before their dictionary, because once the dictionary is gone nothing
    // here still leads to them.
    ~Tables()
    {
        if (steps)
        {
            vsy_DictionaryForEach(steps, endSteps);
            vsy_DictionaryEnd(steps);
        }
        if (values)
        {
            vsy_DictionaryForEach(values, endValues);
            vsy_DictionaryEnd(values);
        }
        if (comps)
        {
            // Component lists are integer vectors like the step lists, so endSteps frees them as
            // well.
            vsy_DictionaryForEach(comps, endSteps);
            vsy_DictionaryEnd(comps);
        }
        if (elemindex)
        {
            vsy_DictionaryForEach(elemindex, endIndex);
            vsy_DictionaryEnd(elemindex);
        }
    }
};

// Makes the tables on first use. The results object keeps them as an untyped shared pointer, so
// the deleter given here is what casts back to Tables and runs its destructor. Each superelement's
// results object gets its own set.
Tables* tablesOf(vdm_NASOP2Results* r)
{
    if (!r->histtables)
        r->histtables = std::shared_ptr<void>(new Tables, [](void* t) { delete (Tables*)t; });
    return (Tables*)r->histtables.get();
}

// A run of neighbouring subtables that become one dataset, or two when real and imaginary (or
// magnitude and phase) are kept apart. The walk fills it and declare turns it into datasets.
struct Group
{
    // The IDENT record of the group's first subtable. With count, the number of subtables from
    // there on, it is what the descriptor keeps to find the values again.
    int64_t pos = 0;
    int kind = 0, slot = 1, ncomp = 0, cplx = 0, subcase = 0, layout = 3100;
    int category = 0, linktype = 0, random = 0;
    int count = 0;
    // Grid indices in the order their subtables were met. The node index set is made from this
    // list in the same order, so it must not be sorted on its own.
    std::vector<int> nodes;
    /* whether each subtable of the group gave an entity */
    std::vector<bool> takes;
    /* random functions: six slots per grid, the grid's index where the
       block holds that component */
    std::vector<int> comps;
    char titles[3][129] = {"", "", ""};
    /* the rotor speed of a rotor-dynamics run, told in the name */
    std::string text;
};

void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}

/* the links of a history dataset: its entities, steps, components and
   step values, and its titles */
void histLinks(vdm_Dataset* d, const char* indexname, const char* stepname, const char* compname,
               int linktype, const char* linkname, const char (*titles)[129])
{
    // Index and step links are always set. The component link is left out when its name is empty,
    // and the value link when there is no value table or the link type has no attribute name.
    vdm_DatasetAddAttributec(d, "Link.Index", indexname);
    vdm_DatasetAddAttributec(d, "Link.Step", stepname);
    if (compname[0])
        vdm_DatasetAddAttributec(d, "Link.Component", compname);
    if (linkname[0] && vdm_NASOP2HistLinkName(linktype))
        vdm_DatasetAddAttributec(d, vdm_NASOP2HistLinkName(linktype), linkname);
    vdm_DatasetSetTitles(d, titles[0], titles[1], titles[2], "");
}

// Turns a finished group into datasets: first the shared tables (node index, steps, step values),
// then the datasets that link to them by name. With random set, g.comps must hold six entries per
// node of g.nodes.
void declare(vdm_NASOP2Results* r, const Group& g, vsy_IntVec* steps, vsy_DblVec* values,
             const char* table, int random = 0)
{
    // The steps were read once for the whole block and serve each of its groups, so their number
    // comes from the vector and not from the group.
    int nsteps = 0;
    vsy_IntVecMaxIndex(steps, &nsteps);
    // A group whose grids are all unknown to the model, or a block that gave no steps, declares
    // nothing.
    if (g.nodes.empty() || nsteps <= 0)
        return;
    Tables* t = tablesOf(r);
    char indexname[VDM_NAME_MAX] = "", stepname[VDM_NAME_MAX] = "", linkname[VDM_NAME_MAX] = "";
    vis_IdTran* list = vis_IdTranBegin();
    if (!list)
        return;
    vis_IdTranSetIdEnts(list, (int)g.nodes.size(), g.nodes.data(), nullptr);
    // Node index sets go into the dictionary of the results object, not into Tables, so this code
    // must neither own nor free them.
    if (!r->nodeindexdict)
        r->nodeindexdict = vsy_DictionaryBegin();
    vdm_LibraryDefIndex(r->library, r->nodeindexdict, &r->numnodeindex, 1, list, indexname);
    vis_IdTranEnd(list);
    vdm_LibraryDefHistSteps(r->library, t->steps, &t->numsteps, steps, stepname);
    // Without a link type the values vector is empty; linkname then stays empty and histLinks
    // leaves the attribute out.
    if (g.linktype)
        vdm_LibraryDefHistAbscissa(r->library, t->values, &t->numvalues, g.linktype, values,
                                   linkname);
    // The grid kind table may add qualifiers of its own to q, so PSD and the other random
    // qualifiers are appended after them. A kind outside the table gives no prefix and no dataset.
    vdm_NASOP2Quals q;
    const char* prefixtext = vdm_NASOP2GridKind(g.kind, &q);
    if (!prefixtext)
        return;
    char compname[VDM_NAME_MAX] = "";
    if (random)
    {
        // The component vector is needed only for the definition call and is ended right after it.
        vsy_IntVec* c = vsy_IntVecBegin();
        for (int v : g.comps)
            vsy_IntVecAppend(c, v);
        vdm_LibraryDefComp(r->library, t->comps, &t->numcomps, 1, 0, c, (int64_t)g.comps.size(), 6,
                           (int)g.nodes.size(), indexname, compname);
        vsy_IntVecEnd(c);
        q.add(vdm_NASOP2Qual("PSD"));
    }
    else if (g.random >= 1 && g.random <= 5)
    {
        // The random kind is the index into this list, so 2 adds ATO and 3 adds RMS. The range
        // check above keeps 0, the null entry, from being used.
        static const char* const rq[6] = {nullptr, "PSD", "ATO", "RMS", "NOZ", "CRM"};
        q.add(vdm_NASOP2Qual(rq[g.random]));
    }
    int prefix = -1;
    vdm_DatasetPrefixCode(prefixtext, &prefix);
    int nent = (int)g.nodes.size();
    char imag[VDM_NAME_MAX] = "";
    // Forms 1 and 2 need two datasets; form 0 and the single complex forms 5 and 6 need one. The
    // first round must come first because it produces the name used by the second.
    for (int half = 0; half < (g.cplx == 1 || g.cplx == 2 ? 2 : 1); half++)
    {
        // The first dataset of a pair has part 0 and the second has form + 2. For form 2
        // (magnitude and phase) the parts are 0 and then 4, while the descriptor carries 2 and
        // then 4.
        int part = half ? g.cplx + 2 : (g.cplx == 5 || g.cplx == 6 ? g.cplx : 0);
        vdm_Dataset* d = nullptr;
        vdm_DatasetDefResult(nsteps, prefix, q.n, q.code, g.text.c_str(), 0, part, g.category, 0,
                             g.ncomp, nent, g.subcase, 0, 0, &d);
        if (!d)
            return;
        // Only the first half asks for a unique name. The second takes the name derived from it,
        // which keeps the two recognisable as a pair.
        if (half)
            vdm_DatasetSetName(d, imag);
        else
            vdm_NASOP2UniqueName(r, d);
        // Must follow the naming of the first half, since the partner's name is derived from the
        // name the dataset has at this moment.
        if (!half && (g.cplx == 1 || g.cplx == 2))
            vdm_DatasetImagName(d, imag);
        vdm_NASOP2Desc desc;
        desc.pos = g.pos;
        desc.layout = g.layout;
        desc.slot = g.slot;
        desc.ncomp = g.ncomp;
        desc.cplx = half ? g.cplx + 2 : g.cplx;
        desc.kind = g.kind;
        desc.index = 0;
        // Counts all subtables from pos, including those that gave no grid; a reader needs the
        // full number to step through the file.
        desc.records = g.count;
        // There is one takes entry per subtable and one node per true entry, so equal sizes mean
        // that all were taken. The list then stays empty, which the descriptor reads as "all".
        // Random functions keep no takes, so an empty list is copied there with the same meaning.
        if (g.nodes.size() != g.takes.size())
            desc.takes = g.takes;
        vdm_NASOP2AddDataset(r, d, desc);
        histLinks(d, indexname, stepname, compname, g.linktype, linkname, g.titles);
        if (part == 0 && (g.cplx == 1 || g.cplx == 2))
            vdm_DatasetSetComplex(d, half ? g.cplx + 2 : g.cplx, half ? 0 : 1);
        vdm_DatasetSetDataSource(d, table);
    }
}

/* Reads a subtable's data record of entries of len words. Each entry is a
   step, or, in a layered table, one ply at one step, the plies of a step
   in turn: a step is a run of entries with the same step word, and the
   element's ply ids (ids, when given) are those of its first step. Only
   the first subtable of the call gives the steps (first): its number k
   with the value of its first word when the steps carry values, else the
   first word. False when a read failed or the block ended early. */
bool readEntries(vdm_NASOP2Results* r, int len, bool first, int linktype, vsy_IntVec* steps,
                 vsy_DblVec* values, bool layered, std::vector<int>* ids)
{
    // One buffer of len words is reused for all entries, so callers must have checked that len is
    // positive and within a sensible limit.
    std::vector<int> e((size_t)len);
    int status = 0, failed = 0, nread = 0, k = 0;
    bool firststep = true;
    int word = 0;
    while (status == 0)
    {
        vdm_NASLibioReadData(r->io, e.data(), len, 0, &nread, &status, &failed);
        if (failed)
            break;
        // A read that delivers fewer words than an entry has is not taken as an entry. The loop
        // goes on and ends through the status.
        if (nread != len)
            continue;
        // Outside layered tables each entry is a step. In layered ones a step goes on while the
        // first word stays the same, compared as raw bits. Entries (0.0, ply 1), (0.0, ply 2),
        // (0.1, ply 1), (0.1, ply 2) give two steps and the ids 1 and 2.
        const bool next = !layered || k == 0 || e[0] != word;
        // The second step begins here, so from now on no more ply ids are collected; later steps
        // repeat the same plies.
        if (next && k > 0)
            firststep = false;
        // This stands before the test that skips further plies of a step, since each ply of the
        // first step must be noted. An entry of one word has no ply id and gives 0.
        if (firststep && ids)
            ids->push_back(len > 1 ? e[1] : 0);
        if (!next)
            continue;
        word = e[0];
        k++;
        // When steps carry values, the step list holds 1, 2, 3 and so on, and the value goes into
        // the parallel vector at the same place. Both are appended together so their lengths stay
        // equal.
        if (first && linktype)
        {
            float v = 0.0f;
            // The value is taken through the getter from the words just delivered, so it has to be
            // fetched before the next read replaces them.
            vdm_NASLibioGetFloat(r->io, 0, 1, &v);
            vsy_IntVecAppend(steps, k);
            vsy_DblVecAppend(values, v);
        }
        else if (first)
            vsy_IntVecAppend(steps, e[0]);
    }
    return !failed && status != 2;
}

// The plain form of readEntries: one step per entry, no plies, and the steps are always recorded.
// Callers use it on one subtable of a block only, or the steps would be appended twice.
bool readSteps(vdm_NASOP2Results* r, int len, int linktype, vsy_IntVec* steps, vsy_DblVec* values)
{
    return readEntries(r, len, true, linktype, steps, values, false, nullptr);
}
} // namespace vdm_nasop2hist

using namespace vdm_nasop2hist;

// Names are compared whole, with their blanks up to eight characters; a name without the padding
// does not match.
bool vdm_NASOP2IsGridSort2(const char* name)
{
    static const char* const names[] = {
        "OUGV2   ", "OUGF2   ", "OUGPSD2 ", "OUGRMS2 ", "OUGNO2  ", "OUGATO2 ", "OUGCRM2 ",
        "OPRPSD2 ", "OACVELO2", "OPRRMS2 ", "OPRNO2  ", "OPRATO2 ", "OPRCRM2 ", "OPG2    ",
        "OPGPSD2 ", "OPGRMS2 ", "OPGNO2  ", "OPGATO2 ", "OPGCRM2 ", "OQG2    ", "OQGPSD2 ",
        "OQGRMS2 ", "OQGNO2  ", "OQGATO2 ", "OQGCRM2 ", "OQMG2   ", "OQMPSD2 ", "OQMRMS2 ",
        "OQMNO2  ", "OQMATO2 ", "OQMCRM2 "};
    for (const char* n : names)
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

namespace vdm_nasop2hist
{
/* One SORT2 grid-point block, pass 0 the structure's grids, pass 1 the
   fluid's points; a subtable of a superelement another object has hands
   the rest of the block over to it (next). False on a read error. */
bool defGridSort2(vdm_NASOP2Results* r, int pass, const char* name, vdm_NASOP2Results** next)
{
    *next = nullptr;
    // Kept so that the second pass, over the fluid's points, can start again at the block's first
    // IDENT record.
    int64_t blockstart = 0;
    vdm_NASLibioTell(r->io, &blockstart);
    /* a model of structure and fluid: the fluid's points are described by
       a second pass over the block */
    const bool fluid = r->numfluid > 0;
    const int numstruct = r->numnode - r->numfluid;
    // A second pass needs two things: a table kind that has a fluid counterpart (secondpass) and
    // at least one point that belongs to the fluid (secondpoints).
    bool secondpass = false;
    int secondpoints = 0;
    vsy_IntVec* steps = vsy_IntVecBegin();
    vsy_DblVec* values = vsy_DblVecBegin();
    Group g;
    // declared is false while the open group has subtables not yet turned into datasets. It keeps
    // the code after the loop from declaring a group twice.
    bool started = false, first = true, declared = true;
    for (;;)
    {
        // Taken before the IDENT is read, so that pos names the IDENT record itself. Group start,
        // read-ahead and hand-over all depend on this.
        int64_t pos = 0;
        vdm_NASLibioTell(r->io, &pos);
        int ident[VDM_NASOP2_IDENT];
        float reals[VDM_NASOP2_IDENT];
        int count = 0;
        // Both the normal end of the block and a read error leave the loop here; the error test
        // after the loop tells them apart.
        if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
            break;
        vdm_NASOP2GridClass c;
        vdm_NASOP2ClassifyGrid(r, name, ident, &c);
        // A triple is kind, first value slot and number of values. Only the first triple of the
        // classification is used for histories.
        const int k0 = c.ntriple > 0 ? c.triple[0][0] : 0;
        if (k0 == 1 || k0 == 5 || k0 == 6)
        {
            if (pass == 1)
            {
                // In the fluid pass kinds 1, 5 and 6 become 29, 33 and 34 with a single value in
                // slot 1. This happens before the group test below, which then compares the kinds
                // already replaced.
                c.triple[0][0] = k0 == 1 ? 29 : (k0 == 5 ? 33 : 34);
                c.triple[0][1] = 1;
                c.triple[0][2] = 1;
            }
            else
                secondpass = true;
        }
        /* a subtable of another superelement: its object takes the rest of
           the block; when no object has it, the block ends here */
        int seid = 0;
        if (r->owner && vdm_NASOP2SuperelementOf(r, ident, &seid) && seid != r->seid)
        {
            // The open group belongs to this object, so it is declared here before the owner takes
            // over with its own steps and values.
            if (started && !declared)
                declare(r, g, steps, values, name);
            declared = true;
            vdm_NASOP2Results* o = r->owner(seid);
            // The owner must really carry the id asked for. Otherwise it would meet the same
            // subtable as foreign, and the hand-over would not come to rest.
            if (o && o != r && o->seid == seid)
            {
                // Back to the IDENT record, because the owner has to read and classify this
                // subtable itself.
                vdm_NASLibioSeek(r->io, pos);
                *next = o;
            }
            else
                vdm_NASOP2SkipRecord(r->io);
            break;
        }
        int kind = c.ntriple > 0 ? c.triple[0][0] : 0;
        int subcase = ident[3];
        vdm_NASOP2SolutionType(r, subcase, c.approach, c.thermal);
        // The speed is picked from the words delivered last, so this call has to come before any
        // further read. Its place in the IDENT is word 11 for OQG and OQM tables and word 23 for
        // the others.
        vdm_NASOP2RotorLabel(r, !strncmp(name, "OQG", 3) || !strncmp(name, "OQM", 3) ? 11 : 23);
        // Groups are runs: a change of kind or subcase closes the open group and begins a new one
        // at this subtable.
        if (!started || kind != g.kind || subcase != g.subcase)
        {
            if (started)
                declare(r, g, steps, values, name);
            g = Group();
            g.pos = pos;
            g.kind = kind;
            g.ncomp = c.ntriple > 0 ? c.triple[0][2] : 0;
            g.slot = c.ntriple > 0 ? c.triple[0][1] : 1;
            g.cplx = c.cplx;
            // When the convention bit or word 13 asks for it, form 1 becomes 5 and form 2 becomes
            // 6. declare then makes one complex dataset instead of a pair.
            if ((g.cplx == 1 || g.cplx == 2) && ((r->convention & 0x100000) || c.word13))
                g.cplx += 4;
            g.subcase = subcase;
            g.layout = c.layout == -59 ? -68 : 3100;
            vdm_NASOP2Titles(r, ident, g.titles);
            started = true;
        }
        // Counted before it is known whether the grid is wanted, so that count and takes both
        // cover each subtable from pos.
        g.count++;
        vdm_NASOP2Approach ap = vdm_NASOP2ApproachOf(c.approach);
        g.category = ap.category;
        g.linktype = ap.linktype;
        g.random = c.random;
        g.text = r->rotorflag ? r->rotortext : std::string();
        // The word normally holds ten times the grid id plus a device code, so 1012 means grid
        // 101. In layout -68 it is the plain id.
        int id = g.layout == -68 ? ident[4] : ident[4] / 10;
        int len = ident[9];
        bool take = true;
        if (fluid && c.layout == -42)
        {
            /* the point type, the second word of the first entry: read
               ahead, then the subtable again from its IDENT record */
            int ptype = 0;
            // The limit keeps a damaged entry length from asking for a huge buffer. If nothing can
            // be read, ptype stays 0 and the point counts as structural in pass 0.
            if (len > 1 && len <= 100000)
            {
                std::vector<int> e((size_t)len);
                int status = 0, failed = 0, nread = 0;
                vdm_NASLibioReadData(r->io, e.data(), len, 0, &nread, &status, &failed);
                if (!failed && nread == len)
                    ptype = e[1];
                // The read-ahead consumed part of the data record. Seeking back and reading the
                // IDENT again puts the reader at the start of the data, where the step reading or
                // the skip below expects it.
                vdm_NASLibioSeek(r->io, pos);
                if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
                    break;
            }
            // Type 2 points wait for the fluid pass. In a model without structural grids all
            // points do, whatever their type.
            const bool later = ptype == 2 || numstruct == 0;
            if (later)
                secondpoints++;
            // Pass 1 takes just the points put off. Pass 0 takes types 0 and 1, and any point when
            // word 14 is set.
            take = pass == 1 ? later : (ptype == 0 || ptype == 1 || c.word14 != 0);
        }
        bool taken = false;
        if (take && r->nodeindex)
        {
            // A grid the model lacks adds no node, but its subtable still gets a false entry in
            // takes below, so the places stay in step with the file.
            auto it = r->nodeindex->find(id);
            taken = it != r->nodeindex->end();
            if (taken)
                g.nodes.push_back(it->second);
        }
        g.takes.push_back(taken);
        declared = false;
        // The first subtable's entries give the steps for the whole block, even when its own grid
        // is not taken; the data of later ones is passed over.
        if (first && len > 0 && len <= 100000)
        {
            /* the steps, once for the block */
            if (!readSteps(r, len, g.linktype, steps, values))
                break;
        }
        else if (!vdm_NASOP2SkipRecord(r->io))
        {
            // A failed skip leaves the open group undeclared, because its last subtable is not
            // whole.
            declared = true;
            break;
        }
        first = false;
    }
    if (started && !declared)
        declare(r, g, steps, values, name);
    vsy_IntVecEnd(steps);
    vsy_DblVecEnd(values);
    if (vdm_NASLibioError(r->io))
        return false;
    // Only pass 0 can start pass 1, so the recursion goes one level deep. It is left out after a
    // hand-over, since the reader's place then belongs to the next object.
    if (pass == 0 && !*next && secondpass && secondpoints > 0)
    {
        vdm_NASLibioSeek(r->io, blockstart);
        return defGridSort2(r, 1, name, next);
    }
    return true;
}
} // namespace vdm_nasop2hist

bool vdm_NASOP2DefGridSort2(vdm_NASOP2Results* r, const char* name)
{
    /* a hand-over starts the owner at the subtable that names it, so the
       walk always moves on */
    while (r)
    {
        // Each object starts with pass 0 from the reader's present place. The chain ends when an
        // object reaches the end without naming a successor.
        vdm_NASOP2Results* next = nullptr;
        if (!defGridSort2(r, 0, name, &next))
            return false;
        r = next;
    }
    return true;
}

// Lets other code enter step values in the dictionary used here, so that vdm_NASOP2HistTableValues
// finds them by name. The name is written to the caller's buffer.
void vdm_NASOP2DefHistValues(vdm_NASOP2Results* r, int linktype, vsy_DblVec* values, char* name)
{
    Tables* t = tablesOf(r);
    vdm_LibraryDefHistAbscissa(r->library, t->values, &t->numvalues, linktype, values, name);
}

namespace vdm_nasop2hist
{
/* stresses whose header tells SORT1 from SORT2 */
const char* const bySort[] = {"OES2    ", "OESVM2  ", "OESATO2 ", "OESCRM2 ",
                              "OESNO2  ", "OESPSD2 ", "OESRMS2 "};
// Unlike the names above, these are taken as SORT2 from the name alone, and so are the force and
// composite lists.
const char* const strains2[] = {"OSTR2   ", "OSTRPSD2", "OSTRATO2", "OSTRRMS2",
                                "OSTRNO2 ", "OSTRCRM2", "OSTRVM2 "};
const char* const forces2[] = {"OEF2    ", "OEFNL3  ", "OEFATO2 ", "OEFCRM2 ",
                               "OEFNO2  ", "OEFPSD2 ", "OEFRMS2 "};
/* layered elements' ply stresses and strains */
const char* const composites2[] = {"OES2C   ", "OSTR2C  ", "OESVM2C ", "OESATO2C",
                                   "OESCRM2C", "OESNO2C ", "OESPSD2C", "OSTRVM2C"};

bool named(const char* name, const char* const* list, size_t n)
{
    for (size_t k = 0; k < n; k++)
        if (strcmp(name, list[k]) == 0)
            return true;
    return false;
}
} // namespace vdm_nasop2hist

// Tells from the name alone what a table holds: 1 for stresses and strains, 2 for forces, the
// balance code for grid point force balances, 0 when this code does not handle it.
// vdm_NASOP2ElemSort2Route settles the names that need a look at the header.
int vdm_NASOP2ElemSort2Code(const char* name)
{
    using namespace vdm_nasop2hist;
    if (named(name, bySort, sizeof bySort / sizeof *bySort) ||
        named(name, strains2, sizeof strains2 / sizeof *strains2) ||
        named(name, composites2, sizeof composites2 / sizeof *composites2))
        return 1;
    if (named(name, forces2, sizeof forces2 / sizeof *forces2))
        return 2;
    if (strcmp(name, "OGPFB2  ") == 0)
        return VDM_NASOP2_BALANCE2;
    return 0;
}

// Gives the code to pass on to the SORT2 reading, or 0 when the table is not to be read that way.
// The header is read only for the names in bySort; in that case the reader is left at pos.
int vdm_NASOP2ElemSort2Route(vdm_NASOP2Results* r, const char* name, int64_t pos)
{
    using namespace vdm_nasop2hist;
    const int second = vdm_NASOP2ElemSort2Code(name);
    if (!second)
        return 0;
    /* the nonlinear force table of this name is another producer's */
    if (strcmp(name, "OEFNL3  ") == 0 && r->family != 2)
        return 0;
    if (!named(name, bySort, sizeof bySort / sizeof *bySort))
        return second;
    /* the sort code of the first header: 0, 1 and 4 are SORT1 forms */
    vdm_NASLibioSeek(r->io, pos);
    // Looking into an empty block may set the reader's error, which would then count against the
    // whole file; the state is kept so it can be put back.
    const int saved = r->io->ierr;
    int ident[VDM_NASOP2_IDENT];
    float reals[VDM_NASOP2_IDENT];
    int count = 0;
    // At least two words are required because the sort code is taken from the second.
    const bool read = vdm_NASOP2ReadIdent(r->io, ident, reals, &count) && count >= 2;
    // Done whether or not the read succeeded, so that the following walk begins at the IDENT
    // record.
    vdm_NASLibioSeek(r->io, pos);
    if (!read)
    {
        /* an empty or cut block: left to the SORT2 reading, as before */
        r->io->ierr = saved;
        return second;
    }
    // The sort code is the thousands of the word: 2005 gives 2 and stays with SORT2, while 1005
    // gives 1 and 5 gives 0, both of which return 0 here.
    const int sortcode = ident[1] / 1000;
    return sortcode == 0 || sortcode == 1 || sortcode == 4 ? 0 : second;
}

// Fills the same classification as vdm_NASOP2ClassifyElem does for the other tables, so the walk
// in vdm_NASOP2DefElemSort2 can treat a force balance like them.
void vdm_NASOP2ClassifyBalance2(const vdm_NASOP2Results* r, const int* ident,
                                vdm_NASOP2ElemClassOut* c)
{
    *c = vdm_NASOP2ElemClassOut();
    c->approach = ident[0] / 10;
    const int sortcode = ident[1] / 1000;
    // Only sort codes 4 and 5 carry a random kind in this word; for the others it is left at its
    // default.
    if (sortcode == 4 || sortcode == 5)
        c->random = ident[7];
    c->sort = sortcode == 2 || sortcode == 3 || sortcode == 5 ? 2 : 1;
    // A local copy, because vdm_NASOP2ComplexForm may rewrite the format and the IDENT must stay
    // as read.
    int format = ident[8];
    c->cplx = vdm_NASOP2ComplexForm(sortcode, &format);
    c->thermal = ident[22];
    // A header that names no thermal kind in a heat-transfer model, or after a heat-flux table was
    // met, is treated as thermal.
    if (c->thermal == 0 && (r->heat || r->heatflux))
        c->thermal = 1;
    /* a SORT2 subtable is one element's forces at one grid: the lines of
       constraints, loads and totals have no element and no history */
    const bool structural = c->thermal == 0 || c->thermal == 2 || c->thermal == 3;
    // Structural balances give six values from slot 1 under kind 10; thermal ones give a single
    // value under kind 31.
    c->descs.push_back(structural ? vdm_NASOP2ElemDesc(10, 1, 6) : vdm_NASOP2ElemDesc(31, 1, 1));
    // The caller subtracts 7 from the layout, so -5 arrives there as -12, the layout of force
    // balance histories.
    c->layout = -5;
}

namespace vdm_nasop2hist
{
// The element counterpart of Group. It carries a list of descriptions because one subtable can
// hold several results, each of which becomes its own dataset or pair.
struct ElemGroup
{
    int64_t pos = 0;
    int subcase = 0, layout = 0, cplx = 0, curv = 0, random = 0, vonmises = 0;
    int category = 0, linktype = 0, count = 0;
    // The nodes of all listed elements summed up, which sets the length of element-node datasets.
    // It must grow with each element added to elems.
    int64_t elemnodes = 0;
    std::vector<vdm_NASOP2ElemDesc> descs;
    std::vector<int> elems;
    char titles[3][129] = {"", "", ""};
    /* layered histories: each element's plies, and whether an element
       with interlaminar values was seen */
    std::vector<vdm_NASOP2HistPlies> plies;
    // Elements already listed in this group, by index. Used for layered tables, where one element
    // can come in several subtables.
    std::set<int> listed;
    bool interlaminar = false;
    /* -4 when stresses and strains are given by the elements' sections
       (a shell's two fibres), else 0 */
    int section = 0;
    /* entries of fluid elements seen, and one of them with a pressure */
    bool acoustic = false, pressure = false;
    /* the rotor speed of a rotor-dynamics run, told in the name */
    std::string text;
};

/* the layered elements with ply stresses beside interlaminar ones */
bool layeredShell(int etype)
{
    return (etype >= 95 && etype <= 98) || etype == 232 || etype == 233;
}

/* the element index set, step and step-value datasets of an element
   history group; false when no index set can be made */
bool elemHistTables(vdm_NASOP2Results* r, const std::vector<int>& elems, int linktype,
                    vsy_IntVec* steps, vsy_DblVec* values, char* indexname, char* stepname,
                    char* linkname)
{
    // The element index sets go into this object's own dictionary, which vdm_NASOP2HistTableValues
    // reads for kind 2101. The three names must come in empty, since linkname is written only when
    // there is a link type.
    Tables* t = tablesOf(r);
    vis_IdTran* list = vis_IdTranBegin();
    if (!list)
        return false;
    vis_IdTranSetIdEnts(list, (int)elems.size(), elems.data(), nullptr);
    vdm_LibraryDefIndex(r->library, t->elemindex, &t->numelemindex, 4, list, indexname);
    vis_IdTranEnd(list);
    vdm_LibraryDefHistSteps(r->library, t->steps, &t->numsteps, steps, stepname);
    if (linktype)
        vdm_LibraryDefHistAbscissa(r->library, t->values, &t->numvalues, linktype, values,
                                   linkname);
    return true;
}

// The group comes by value: the elements are sorted, descriptions may be added and the section
// flag may be cleared, all without touching the caller's group.
void declareElem(vdm_NASOP2Results* r, ElemGroup g, vsy_IntVec* steps, vsy_DblVec* values,
                 const char* table)
{
    int nsteps = 0;
    vsy_IntVecMaxIndex(steps, &nsteps);
    if (g.elems.empty() || nsteps <= 0)
        return;
    /* a layered history holds each element's plies over the steps, the
       elements in index order as the section table takes them */
    const bool layered = g.layout == -15;
    std::string sectname, laysname;
    int64_t points = 0;
    if (layered)
    {
        // Plies can be told apart only with the mesh description, so without it a layered group is
        // dropped.
        if (!r->emesh)
            return;
        // From here on the index set and the section table list the elements in the same order.
        // The plies need no sorting along with them, as each entry names its element.
        std::sort(g.elems.begin(), g.elems.end());
        vdm_NASOP2HistSections(r, r->emesh, g.plies, &sectname, &laysname, &points);
        if (points <= 0 || sectname.empty())
            return;
        // Interlaminar values are added as a further six-value result from slot 4, kind 47 beside
        // kind 36 and kind 48 otherwise, unless convention bit 1 is set.
        if (!(r->convention & 0x1) && g.interlaminar && !g.descs.empty())
            g.descs.push_back({g.descs[0].kind == 36 ? 47 : 48, 4, 6});
    }
    else if (g.section == -4 && r->emesh)
    {
        // Unlike a layered group, one whose sections cannot be made is still declared, with plain
        // element-node values.
        vdm_NASOP2HistElemSections(r, r->emesh, g.elems, &sectname, &laysname, &points);
        if (points <= 0 || sectname.empty())
            g.section = 0;
    }
    // Waits until now because the kinds depend on whether any fluid entry of the group had a
    // pressure, which is known only after the whole group was walked.
    if (g.acoustic)
        vdm_NASOP2AcousticKinds(g.pressure, &g.descs);
    char indexname[VDM_NAME_MAX] = "", stepname[VDM_NAME_MAX] = "", linkname[VDM_NAME_MAX] = "";
    if (!elemHistTables(r, g.elems, g.linktype, steps, values, indexname, stepname, linkname))
        return;
    int nent = (int)g.elems.size();
    // Each description is declared on its own; one that does not fit is passed over and the rest
    // still go ahead.
    for (const vdm_NASOP2ElemDesc& e : g.descs)
    {
        // In stress and layered histories only results of 1, 6 or 8 values have a dataset form
        // here.
        if ((g.layout == -10 || layered) && e.ncomp != 1 && e.ncomp != 6 && e.ncomp != 8)
            continue;
        /* plies have sections, and so have the fibres of shells; eight
           values a ply do not */
        const bool sectioned =
            (layered && e.ncomp != 8) || (g.layout == -10 && g.section == -4 && e.ncomp != 8);
        // Takes out the eight-value results of layered tables, which have no section form; 1 and 6
        // values remain.
        if (layered && !sectioned)
            continue;
        /* of a force balance only the element contributions have a history */
        if (g.layout == -12 && e.kind != 10 && e.kind != 31)
            continue;
        /* acoustic values and heat fluxes are the element's own */
        bool perelem = (g.layout == -11 && e.kind >= 60 && e.kind <= 62) || g.layout == -13;
        vdm_NASOP2Quals q;
        const char* prefixtext = vdm_NASOP2ElemKind(e.kind, &q);
        if (!prefixtext)
            continue;
        if (g.random >= 1 && g.random <= 5)
        {
            static const char* const rq[6] = {nullptr, "PSD", "ATO", "RMS", "NOZ", "CRM"};
            q.add(vdm_NASOP2Qual(rq[g.random]));
        }
        int prefix = -1;
        vdm_DatasetPrefixCode(prefixtext, &prefix);
        /* engineering shear strains, as the SORT1 tables say of theirs */
        const int straintype =
            (e.ncomp == 6 && strcmp(prefixtext, "E") == 0) || strcmp(prefixtext, "SEK") == 0 ? 2
                                                                                             : 0;
        /* pressures of fluids and the von Mises values of a von Mises
           table are magnitudes: no imaginary part */
        const bool single =
            e.kind == 62 || ((e.kind == 2 || (e.kind >= 63 && e.kind <= 65)) && g.vonmises == 2);
        // Magnitudes make a single dataset even in a table of form 1 or 2. The descriptor still
        // keeps the group's form, so a reader knows how the entries are laid out.
        int pair = !single && (g.cplx == 1 || g.cplx == 2);
        char imag[VDM_NAME_MAX] = "";
        for (int half = 0; half < (pair ? 2 : 1); half++)
        {
            int part = half ? g.cplx + 2 : (!single && (g.cplx == 5 || g.cplx == 6) ? g.cplx : 0);
            vdm_Dataset* d = nullptr;
            // Element-level results are sized by the number of elements, the others by their
            // points. Six components on two four-node shells over 10 steps give 6 * 8 * 10 = 480
            // values; with sections, points replaces the 8. The product is formed in 64 bits
            // because long histories can exceed an int.
            if (perelem)
                vdm_DatasetDefResultE(nsteps, prefix, q.n, q.code, g.text.c_str(), 0, part,
                                      g.category, 0, 0, e.ncomp, nent, g.subcase, 0, 0, &d);
            else
                vdm_DatasetDefResultEL(nsteps, prefix, q.n, q.code, g.text.c_str(), 0, part,
                                       g.category, 0, sectioned ? -4 : 0,
                                       (int64_t)e.ncomp * (sectioned ? points : g.elemnodes) *
                                           nsteps,
                                       e.ncomp, nent, g.subcase, 0, 0, &d);
            if (!d)
                break;
            if (sectioned)
            {
                // The record length has to count section points over all steps, and the layer link
                // is added only when a layer table exists.
                vdm_DatasetSetLenRec(d, (int64_t)e.ncomp * points * nsteps);
                vdm_DatasetAddAttributec(d, "Link.Section", sectname.c_str());
                if (!laysname.empty())
                    vdm_DatasetAddAttributec(d, "Link.Layers", laysname.c_str());
            }
            if (half)
                vdm_DatasetSetName(d, imag);
            else
                vdm_NASOP2UniqueName(r, d);
            if (!half && pair)
                vdm_DatasetImagName(d, imag);
            vdm_NASOP2Desc desc;
            desc.pos = g.pos;
            desc.layout = g.layout;
            desc.slot = e.slot;
            desc.ncomp = e.ncomp;
            desc.cplx = half ? g.cplx + 2 : g.cplx;
            desc.kind = e.kind;
            desc.curv = g.curv;
            desc.random = g.random;
            desc.vonmises = g.vonmises;
            desc.elem = perelem ? 1 : 0;
            desc.records = g.count;
            /* a force balance history places each element by its steps, a
               layered one each element's plies */
            if (g.layout == -12 || sectioned)
                desc.value = nsteps;
            if (sectioned)
                desc.section = -4;
            vdm_NASOP2AddDataset(r, d, desc);
            histLinks(d, indexname, stepname, "", g.linktype, linkname, g.titles);
            if (part == 0 && pair)
                vdm_DatasetSetComplex(d, half ? g.cplx + 2 : g.cplx, half ? 0 : 1);
            vdm_DatasetSetStrainType(d, straintype);
            vdm_DatasetSetDataSource(d, table);
        }
    }
}
} // namespace vdm_nasop2hist

bool vdm_NASOP2DefElemSort2(vdm_NASOP2Results* r, vis_Connect* connect, const char* name,
                            int second)
{
    vsy_IntVec* steps = vsy_IntVecBegin();
    vsy_DblVec* values = vsy_DblVecBegin();
    // Maps element ids to indices. Without a connect object it stays empty: the block is still
    // walked to its end, but no element is listed and nothing is declared.
    std::unordered_map<int, int> elemnum;
    int nn = 0, ne = 0;
    if (connect)
        vis_ConnectInq(connect, &nn, &ne);
    for (int i = 1; i <= ne; i++)
    {
        int id = 0;
        vis_ConnectElemAssoc(connect, 10, 1, &i, &id);
        elemnum.emplace(id, i);
    }
    ElemGroup g;
    bool started = false, first = true;
    vdm_NASOP2Results* handover = nullptr;
    /* fluid elements among the entries, told by each subtable's first */
    const bool fluid = r->numfluid > 0;
    /* a force balance subtable is one element node: each element is
       listed once */
    const bool balance = second == VDM_NASOP2_BALANCE2;
    std::set<int> seen;
    for (;;)
    {
        int64_t pos = 0;
        vdm_NASLibioTell(r->io, &pos);
        int ident[VDM_NASOP2_IDENT];
        float reals[VDM_NASOP2_IDENT];
        int count = 0;
        if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
            break;
        // Points to the ply list of the element added by this subtable. It is set anew each round,
        // because a later push onto g.plies may move the lists.
        std::vector<int>* plies = nullptr;
        vdm_NASOP2ElemClassOut c;
        if (balance)
            vdm_NASOP2ClassifyBalance2(r, ident, &c);
        else
            vdm_NASOP2ClassifyElem(r, name, ident, second, &c);
        /* a subtable of another superelement: its object takes the rest of
           the block; when no object has it, the block ends here */
        int seid = 0;
        // As with grids, the rest of the block goes to the owner. Here the owner must also have a
        // mesh with a connect object, since the call after the loop uses it.
        if (r->owner && vdm_NASOP2SuperelementOf(r, ident, &seid) && seid != r->seid)
        {
            if (started)
                declareElem(r, g, steps, values, name);
            // The group has just been declared, so this keeps the code after the loop from
            // declaring it again.
            started = false;
            vdm_NASOP2Results* o = r->owner(seid);
            if (o && o != r && o->seid == seid && o->emesh && o->emesh->connect)
            {
                handover = o;
                vdm_NASLibioSeek(r->io, pos);
            }
            else
                vdm_NASOP2SkipRecord(r->io);
            break;
        }
        vdm_NASOP2SolutionType(r, ident[3], c.approach, c.thermal);
        vdm_NASOP2RotorLabel(r, 19);
        // History layouts lie 7 below those of the classification: -3 becomes -10, -4 becomes -11
        // and -5 becomes -12.
        int layout = c.layout - 7;
        // Subtables in SORT1 form, with another layout or without results are passed over and do
        // not open, close or lengthen a group.
        bool usable =
            c.sort == 2 &&
            (layout == -10 || layout == -11 || layout == -12 || layout == -13 || layout == -15) &&
            !c.descs.empty();
        if (usable && (!started || ident[3] != g.subcase || layout != g.layout))
        {
            if (started)
                declareElem(r, g, steps, values, name);
            g = ElemGroup();
            g.pos = pos;
            g.subcase = ident[3];
            g.layout = layout;
            /* shells and beams give their stresses and strains by section */
            if (layout == -10 && r->emesh && r->emesh->sectioned)
                g.section = -4;
            g.cplx = c.cplx;
            // One complex dataset instead of a pair: form 1 becomes 5 and form 2 becomes 6.
            if ((g.cplx == 1 || g.cplx == 2) && (r->convention & 0x100000))
                g.cplx += 4;
            g.curv = c.curv;
            g.random = c.random;
            g.vonmises = c.vonmises;
            g.descs = c.descs;
            vdm_NASOP2Titles(r, ident, g.titles);
            started = true;
        }
        if (usable)
        {
            g.count++;
            vdm_NASOP2Approach ap = vdm_NASOP2ApproachOf(c.approach);
            g.category = ap.category;
            g.linktype = ap.linktype;
            g.text = r->rotorflag ? r->rotortext : std::string();
            // A force balance has the plain element id in word 5, as each of its subtables is one
            // element at one grid. The other tables have ten times the id plus a device code in
            // word 4.
            auto it = elemnum.find(balance ? ident[5] : ident[4] / 10);
            /* a layered element is listed once, its plies from its first
               subtable; only the layered shells' ply entries are read */
            std::set<int>& listed = balance ? seen : g.listed;
            const bool once = balance || layout == -15;
            // The insertion comes last on purpose: an element enters the set only after it was
            // found in the mesh and its type accepted, and for tables without the once rule the
            // set is not touched.
            if (it != elemnum.end() && (layout != -15 || layeredShell(ident[2])) &&
                (!once || listed.insert(it->second).second))
            {
                if (layout == -15)
                {
                    g.plies.push_back(vdm_NASOP2HistPlies());
                    g.plies.back().elem = it->second;
                    // Handed to readEntries below, which fills it with the ply ids of the
                    // element's first step. For a repeated element it stays null and no ids are
                    // collected.
                    plies = &g.plies.back().ids;
                    g.interlaminar = true;
                }
                g.elems.push_back(it->second);
                int nix = 0;
                vis_ConnectNumElemNode(connect, it->second, &nix);
                g.elemnodes += nix;
            }
            const int etype = ident[2];
            const int elen = ident[9];
            if (fluid && etype >= 76 && etype <= 79)
                g.acoustic = true;
            // The entry must have more than nine words because word 9 is looked at; a value other
            // than -1 there means a pressure. One such entry marks the whole group.
            if (fluid && etype >= 76 && etype <= 79 && elen > 9 && elen <= 100000)
            {
                /* the first entry says whether the fluid has a pressure:
                   read ahead, then the subtable again from its IDENT */
                std::vector<int> e((size_t)elen);
                int status = 0, failed = 0, nread = 0;
                vdm_NASLibioReadData(r->io, e.data(), elen, 0, &nread, &status, &failed);
                if (!failed && nread == elen && e[9] != -1)
                    g.pressure = true;
                // Puts the reader back behind the IDENT record, so the step reading below gets the
                // first entry again.
                vdm_NASLibioSeek(r->io, pos);
                if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
                    break;
            }
        }
        int len = ident[9];
        bool ok;
        // Layered records are all read, not just the first, because each element's plies come from
        // its own record. The steps are still taken only once, through first.
        if (usable && layout == -15 && len > 0 && len <= 100000)
        {
            ok = readEntries(r, len, first, g.linktype, steps, values, true, plies);
            first = false;
        }
        else if (usable && first && len > 0 && len <= 100000)
        {
            // first stays set over unusable subtables, so the steps come from the first usable
            // one. Later records are skipped without being read.
            ok = readSteps(r, len, g.linktype, steps, values);
            first = false;
        }
        else
            ok = vdm_NASOP2SkipRecord(r->io);
        plies = nullptr;
        if (!ok)
            break;
    }
    if (started)
        declareElem(r, g, steps, values, name);
    vsy_IntVecEnd(steps);
    vsy_DblVecEnd(values);
    if (vdm_NASLibioError(r->io))
        return false;
    // The owner goes on with its own connect object, steps and values. The vectors of this call
    // are already ended, and the reader stands at the subtable that names the owner.
    if (handover)
        return vdm_NASOP2DefElemSort2(handover, handover->emesh->connect, name, second);
    return true;
}

namespace vdm_nasop2hist
{
/* the element types of the force and stress tables described so far, by
   element index: their entries are walked once, the reader's place kept */
void elemTypes(vdm_NASOP2Results* r)
{
    // The flag is set before anything can go wrong, so a model without a mesh or a failed walk is
    // not tried again for each item.
    if (r->elemtypesmade)
        return;
    r->elemtypesmade = true;
    if (!r->emesh || !r->emesh->connect)
        return;
    /* the element numbers by id, unless the element tables made them */
    if (r->elemindex.empty())
    {
        int nn = 0, ne = 0;
        vis_ConnectInq(r->emesh->connect, &nn, &ne);
        for (int i = 1; i <= ne; i++)
        {
            int id = 0;
            vis_ConnectElemAssoc(r->emesh->connect, 10, 1, &i, &id);
            // The map belongs to the results object and is shared with the element tables, so it
            // is filled only when they left it empty.
            r->elemindex[id] = i;
        }
    }
    // Place and error state are kept because this walk happens in the middle of another block's
    // reading, which must go on as if nothing had moved.
    int64_t here = 0;
    vdm_NASLibioTell(r->io, &here);
    const int saved = r->io->ierr;
    // Several datasets can describe the same subtable, such as the halves of a complex pair. Each
    // position is walked once for forces and once for stresses.
    std::set<int64_t> seen[2];
    for (const auto& dp : r->descs)
    {
        const vdm_NASOP2Desc& d = *dp;
        // Layout -4 marks force tables, and -3 and -28 stress tables. Datasets of any other layout
        // give no element types.
        int which = d.layout == -4 ? 0 : (d.layout == -3 || d.layout == -28 ? 1 : -1);
        if (which < 0)
            continue;
        // A dataset's state can be spread over several subtables, each with its own element type,
        // so the further positions are walked too.
        std::vector<int64_t> all = {d.pos};
        all.insert(all.end(), d.more.begin(), d.more.end());
        for (int64_t pos : all)
        {
            if (!seen[which].insert(pos).second)
                continue;
            vdm_NASLibioSeek(r->io, pos);
            int ident[VDM_NASOP2_IDENT];
            float reals[VDM_NASOP2_IDENT];
            int count = 0;
            if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
                continue;
            int len = ident[9];
            if (len <= 0 || len > 100000)
                continue;
            std::vector<int> e((size_t)len);
            int status = 0, failed = 0, nread = 0;
            while (status == 0)
            {
                vdm_NASLibioReadData(r->io, e.data(), len, 0, &nread, &status, &failed);
                if (failed)
                    break;
                auto it = r->elemindex.find(e[0] / 10);
                // The first type met for an element is kept. The type comes from the subtable's
                // IDENT, the element from the entry's first word without its device code.
                if (nread == len && it != r->elemindex.end())
                    r->elemtypes[which].emplace(it->second, ident[2]);
            }
        }
    }
    /* a failed walk leaves the lists as far as they got, not its error */
    r->io->ierr = saved;
    vdm_NASLibioSeek(r->io, here);
}

/* A group of element items: the elements met, and per position (the
   element level, the two shell fibres, the beam layers 1 to 4) its own
   component list, each aligned on the elements' blocks */
struct ElemItems
{
    // tables counts the subtables from pos, and count the items that found a place in a list. The
    // first goes into the descriptor, the second decides whether anything is declared.
    int64_t pos = 0;
    int kind = 0, layout = 0, ncomp = 0, slot = 1, count = 0, tables = 0;
    int category = 0, linktype = 0;
    std::vector<int> elems;
    int64_t elemnodes = 0;
    // Each list has ncomp entries for each node of each listed element, 0 where the block holds
    // nothing and the element's index where it does.
    std::vector<int> lists[7];
    bool noted[7] = {false, false, false, false, false, false, false};
    char titles[3][129] = {"", "", ""};
};

// Declares one dataset per position that received an item. All of them share the element index and
// steps, while each has its own component table.
void declareItems(vdm_NASOP2Results* r, const ElemItems& g, vsy_IntVec* steps, vsy_DblVec* values,
                  const char* table)
{
    int nsteps = 0;
    vsy_IntVecMaxIndex(steps, &nsteps);
    if (g.elems.empty() || nsteps <= 0 || g.count == 0)
        return;
    Tables* t = tablesOf(r);
    char indexname[VDM_NAME_MAX] = "", stepname[VDM_NAME_MAX] = "", linkname[VDM_NAME_MAX] = "";
    if (!elemHistTables(r, g.elems, g.linktype, steps, values, indexname, stepname, linkname))
        return;
    // The section code of each position as the descriptor keeps it: position 0 is the element
    // level, 1 and 2 the fibres -1 and -2, and 3 to 6 the layers 1 to 4. The order must match the
    // position chosen in addItem.
    static const int sections[7] = {0, -1, -2, 1, 2, 3, 4};
    for (int p = 0; p < 7; p++)
    {
        if (!g.noted[p])
            continue;
        vdm_NASOP2Quals q;
        const char* prefixtext = vdm_NASOP2ElemKind(g.kind, &q);
        if (!prefixtext)
            return;
        q.add(vdm_NASOP2Qual("PSD"));
        /* each position links to its own components */
        char compname[VDM_NAME_MAX] = "";
        vsy_IntVec* c = vsy_IntVecBegin();
        for (int v : g.lists[p])
            vsy_IntVecAppend(c, v);
        // The component table is laid out by element nodes, so it is given their total number,
        // where the grid form gives the number of grids.
        vdm_LibraryDefComp(r->library, t->comps, &t->numcomps, 4, 1, c, (int64_t)g.lists[p].size(),
                           g.ncomp, (int)g.elemnodes, indexname, compname);
        vsy_IntVecEnd(c);
        int prefix = -1;
        vdm_DatasetPrefixCode(prefixtext, &prefix);
        vdm_Dataset* d = nullptr;
        vdm_DatasetDefResultEL(nsteps, prefix, q.n, q.code, "", 0, 0, g.category, 0, 0,
                               (int64_t)g.ncomp * g.elemnodes * nsteps, g.ncomp,
                               (int)g.elems.size(), 1, 0, 0, &d);
        if (!d)
            return;
        vdm_NASOP2UniqueName(r, d);
        vdm_NASOP2Desc desc;
        desc.pos = g.pos;
        desc.layout = g.layout;
        desc.slot = g.slot;
        desc.ncomp = g.ncomp;
        desc.cplx = 0;
        desc.kind = g.kind;
        desc.index = 0;
        desc.random = 1;
        desc.section = sections[p];
        desc.records = g.tables;
        vdm_NASOP2AddDataset(r, d, desc);
        histLinks(d, indexname, stepname, compname, g.linktype, linkname, g.titles);
        // Kind 5 holds strains, whose shears are engineering values; the other kinds get type 0.
        vdm_DatasetSetStrainType(d, g.kind == 5 ? 2 : 0);
        vdm_DatasetSetDataSource(d, table);
    }
}

/* one item of an element subtable into the group; an element the model
   lacks, or whose type no element table gave, adds nothing */
void addItem(vdm_NASOP2Results* r, ElemItems& g, const int* ident, bool force)
{
    const vdm_NASOP2ElemMesh* mesh = r->emesh;
    if (!mesh || !mesh->connect)
        return;
    auto it = r->elemindex.find(ident[4] / 10);
    if (it == r->elemindex.end())
        return;
    int number = it->second;
    // The type decides how the item code is decoded, so an element without a known type is left
    // out before a block is opened for it.
    auto ty = r->elemtypes[force ? 0 : 1].find(number);
    if (ty == r->elemtypes[force ? 0 : 1].end())
        return;
    int nn = 0, feature = 0;
    vis_ConnectNumElemNode(mesh->connect, number, &nn);
    vis_ConnectElemAssoc(mesh->connect, 0, 1, &number, &feature);
    if (nn <= 0)
        return;
    int layer = 0, location = 0, comp = 0;
    bool known =
        force
            ? vdm_NASLibDecodeForceItem(r->family, ty->second, ident[5], &location, &comp)
            : vdm_NASLibDecodeStressItem(r->family, ty->second, ident[5], &layer, &location, &comp);
    // Fibres count only for feature 2 and beam layers only for feature 4. Layer -2 of a shell
    // gives position 2, layer 3 of a beam gives 5, and any other mix gives -1 and is dropped
    // below.
    int p = layer == 0                                     ? 0
            : (layer == -1 || layer == -2) && feature == 2 ? -layer
            : layer >= 1 && layer <= 4 && feature == 4     ? 2 + layer
                                                           : -1;
    // An element's items are expected one after the other, so a change of element opens a new
    // block. All seven lists grow by nn * ncomp zeros, even those this item does not touch, which
    // keeps them aligned with each other and with elemnodes.
    if (g.elems.empty() || g.elems.back() != number)
    {
        g.elems.push_back(number);
        g.elemnodes += nn;
        for (std::vector<int>& l : g.lists)
            l.resize(l.size() + (size_t)nn * (size_t)g.ncomp, 0);
    }
    // Checked after the block was opened: an element whose item cannot be placed is still listed,
    // with zeros. These bounds are also what keeps the index below inside the last block.
    if (!known || p < 0 || comp < 1 || comp > g.ncomp || location < 0 || location > nn)
        return;
    std::vector<int>& l = g.lists[p];
    size_t block = l.size() - (size_t)nn * (size_t)g.ncomp;
    // Location 0 stands for all nodes of the element, otherwise one node is marked. With 6
    // components, node 3 and component 2 fall on block + 2 * 6 + 2 - 1 = block + 13.
    for (int k = location ? location : 1; k <= (location ? location : nn); k++)
        l[block + (size_t)(k - 1) * (size_t)g.ncomp + (size_t)comp - 1] = number;
    g.noted[p] = true;
    g.slot = comp;
    g.count++;
}
} // namespace vdm_nasop2hist

// Gives null for link types without an attribute name, both inside the table and outside 1 to 8;
// histLinks then adds no value link.
const char* vdm_NASOP2HistLinkName(int linktype)
{
    static const char* const links[9] = {nullptr,           "Link.Time",       "Link.Frequency",
                                         "Link.LoadFactor", "Link.Eigenvalue", nullptr,
                                         nullptr,           nullptr,           "Link.ArcLength"};
    return linktype >= 1 && linktype <= 8 ? links[linktype] : nullptr;
}

bool vdm_NASOP2DefRandomFunctions(vdm_NASOP2Results* r, const char* name)
{
    vsy_IntVec* steps = vsy_IntVecBegin();
    vsy_DblVec* values = vsy_DblVecBegin();
    Group g;
    ElemItems eg;
    bool started = false, first = true;
    for (;;)
    {
        int64_t pos = 0;
        vdm_NASLibioTell(r->io, &pos);
        int ident[VDM_NASOP2_IDENT];
        float reals[VDM_NASOP2_IDENT];
        int count = 0;
        if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
            break;
        // Turns the table code into the grid kind: 1, 2 and 3 stay, 10 becomes 5 and 11 becomes 6.
        // The other codes give 0, which means no grid result.
        static const int bytable[12] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 5, 6};
        // The remainder can be negative for a negative word, so the lower bound is tested before
        // the table is used.
        int tcode = ident[1] % 100;
        int kind = tcode >= 0 && tcode < 12 ? bytable[tcode] : 0;
        bool ok = true;
        vdm_NASOP2SolutionType(r, 0, ident[0] / 10, 0);
        /* element forces and stresses: their element types come from the
           element tables described before */
        int ekind = 0;
        if (tcode == 4 || tcode == 5)
        {
            elemTypes(r);
            kind = 0;
            // Without element types the items cannot be decoded, so ekind stays 0 and the subtable
            // is passed over. Forces are kind 8; in stress tables bit 2 of word 10 tells strains
            // (5) from stresses (1).
            if (!r->elemtypes[tcode == 4 ? 0 : 1].empty())
                ekind = tcode == 4 ? 8 : ((ident[10] & 2) ? 5 : 1);
        }
        // An open element group ends when another element kind or a grid result follows. A
        // subtable of neither sort leaves it open.
        if (ekind != 0 || (eg.kind != 0 && kind != 0))
        {
            if (eg.kind != 0 && ekind != eg.kind)
            {
                declareItems(r, eg, steps, values, name);
                eg = ElemItems();
            }
            if (ekind != 0 && eg.kind == 0)
            {
                eg.pos = pos;
                eg.kind = ekind;
                eg.layout = tcode == 4 ? -18 : -17;
                // Forces have eight components and stresses or strains six. This must be set
                // before addItem runs, which sizes its blocks by it.
                eg.ncomp = tcode == 4 ? 8 : 6;
            }
        }
        if (ekind != 0)
        {
            // At most one of the two groups is open at a time, so an element item first closes the
            // grid group.
            if (started)
            {
                if (!g.nodes.empty())
                    declare(r, g, steps, values, name, 1);
                started = false;
            }
            // Counted before addItem, which may turn the item down: a reader has to step over this
            // subtable as well.
            eg.tables++;
            vdm_NASOP2Approach ap = vdm_NASOP2ApproachOf(ident[0] / 10);
            eg.category = ap.category;
            eg.linktype = ap.linktype;
            vdm_NASOP2Titles(r, ident, eg.titles);
            addItem(r, eg, ident, tcode == 4);
            // The step reading below asks for a kind other than 0, so a block that begins with an
            // element item can still give its steps.
            kind = ekind;
        }
        else if (kind != 0)
        {
            if (!started || kind != g.kind)
            {
                if (started)
                    declare(r, g, steps, values, name, 1);
                g = Group();
                g.pos = pos;
                g.kind = kind;
                g.ncomp = 6;
                g.layout = -16;
                g.subcase = 1;
                vdm_NASOP2Titles(r, ident, g.titles);
                started = true;
            }
            g.count++;
            vdm_NASOP2Approach ap = vdm_NASOP2ApproachOf(ident[0] / 10);
            g.category = ap.category;
            g.linktype = ap.linktype;
            // Item codes 3 to 8 are the six grid components, so code 3 gives slot 1. Any other
            // code lies outside 1 to 6 and adds nothing.
            int slot = ident[5] - 2;
            int node = 0;
            if (r->nodeindex)
            {
                auto it = r->nodeindex->find(ident[4] / 10);
                if (it != r->nodeindex->end())
                    node = it->second;
            }
            if (node > 0 && slot >= 1 && slot <= 6)
            {
                // The components of one grid are expected in neighbouring subtables. A change of
                // grid adds a node and six zero slots together, so comps always has six entries
                // per node.
                if (g.nodes.empty() || g.nodes.back() != node)
                {
                    g.nodes.push_back(node);
                    g.comps.resize(g.comps.size() + 6, 0);
                }
                // Addresses the last grid's six slots: slot 4 is the entry at size - 6 + 3. It
                // gets the grid's index, while components the block lacks stay 0.
                g.comps[g.comps.size() - 6 + (size_t)slot - 1] = node;
            }
        }
        int len = ident[9];
        if (first && kind != 0 && len > 0 && len <= 100000)
        {
            std::vector<int> e((size_t)len);
            int status = 0, failed = 0, nread = 0, k = 0;
            while (status == 0)
            {
                vdm_NASLibioReadData(r->io, e.data(), len, 0, &nread, &status, &failed);
                if (failed)
                    break;
                if (nread != len)
                    continue;
                float v = 0.0f;
                vdm_NASLibioGetFloat(r->io, 0, 1, &v);
                // Steps are numbered from 1 and always carry a value here, whatever the link type,
                // so both vectors grow together.
                vsy_IntVecAppend(steps, ++k);
                vsy_DblVecAppend(values, v);
            }
            ok = !failed && status != 2;
        }
        else
            ok = vdm_NASOP2SkipRecord(r->io);
        first = false;
        if (!ok)
            break;
    }
    if (started && !g.nodes.empty())
        declare(r, g, steps, values, name, 1);
    if (eg.kind != 0)
        declareItems(r, eg, steps, values, name);
    vsy_IntVecEnd(steps);
    vsy_DblVecEnd(values);
    return vdm_NASLibioError(r->io) == 0;
}

// Gives the contents of a table declared here by name, written to the caller's buffer. The kind
// picks the dictionary and with it the type of the object found, so the casts below must follow
// the same choice. False when no table was made yet or the name is unknown.
bool vdm_NASOP2HistTableValues(const vdm_NASOP2Results* r, int kind, const char* name, int type,
                               int64_t lrec, void* values)
{
    const Tables* t = (const Tables*)r->histtables.get();
    if (!t)
        return false;
    void* v = nullptr;
    vsy_DictionaryLookup(kind == 5102                   ? t->steps
                         : kind == 5103 || kind == 5104 ? t->comps
                         : kind == 2101                 ? t->elemindex
                                                        : t->values,
                         name, &v);
    if (!v)
        return false;
    if (kind == 2101)
    {
        int* out = (int*)values;
        int n = 0;
        vis_IdTranInq((vis_IdTran*)v, &n);
        // Stops at the shorter of the record length asked for and the set itself, so a longer
        // buffer keeps its remaining entries as they were.
        for (int64_t i = 1; i <= lrec && i <= n; i++)
            vis_IdTranGetId((vis_IdTran*)v, (int)i, &out[i - 1]);
        return true;
    }
    if (kind == 5102 || kind == 5103 || kind == 5104)
    {
        int* out = (int*)values;
        for (int64_t i = 1; i <= lrec; i++)
            vsy_IntVecGet((vsy_IntVec*)v, (int)i, &out[i - 1]);
        return true;
    }
    float* out = (float*)values;
    vsy_DblVec* d = (vsy_DblVec*)v;
    for (int64_t i = 1; i <= lrec; i++)
    {
        double a = 0.0, b = 0.0;
        // Type 6 has two numbers per entry, so the buffer needs room for 2 * lrec floats. Entry 2
        // takes the vector's places 3 and 4 into out[2] and out[3].
        if (type == 6)
        {
            vsy_DblVecGet(d, (int)(2 * i - 1), &a);
            vsy_DblVecGet(d, (int)(2 * i), &b);
            out[2 * i - 2] = (float)a;
            out[2 * i - 1] = (float)b;
        }
        else if (type == 2)
        {
            vsy_DblVecGet(d, (int)i, &a);
            out[i - 1] = (float)a;
        }
    }
    return true;
}
