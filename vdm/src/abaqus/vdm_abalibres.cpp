/* vdm_abalibres.cpp - the result datasets of an ABAQUS results file: their
 * declaration at the end of each increment or mode, and the reading of
 * their values from the records their locators point to.
 */
#include "vdm_abalib.h"
#include "vdm_abalib_impl.h"
#include "vdm_abalibio.h"
#include "vdm_abaloc.h"

#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vdm_auxtab.h"
#include "vdm_gather.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace vdm_abalib_detail
{
/* a direct table from id to index when the largest id is not far above
   the count; else the id translation answers */
static void denseTable(const std::vector<int>& id, int count, std::vector<int>& at)
{
    // An empty table is the sign for tableIndex to go through the id translation instead, so each
    // early return below leaves at empty. Entry 0 of id is unused, hence the count + 1 entries it
    // must have.
    at.clear();
    if (count <= 0 || id.size() < (size_t)count + 1)
        return;
    int maxid = 0;
    for (int i = 1; i <= count; i++)
    {
        if (id[(size_t)i] <= 0)
            return;
        if (id[(size_t)i] > maxid)
            maxid = id[(size_t)i];
    }
    // Bounds the table's memory: 1000 entities may have ids up to 5024, while a single id of a
    // million makes the translation answer.
    if ((int64_t)maxid > 4 * (int64_t)count + 1024)
        return;
    at.assign((size_t)maxid + 1, 0);
    /* the first index of an id repeated wins, as in the translation */
    for (int i = count; i >= 1; i--)
        at[(size_t)id[(size_t)i]] = i;
}

int translatedIndex(vis_IdTran* ids, int id)
{
    int index = 0;
    vis_IdTranIndex(ids, id, &index);
    return index;
}

void makeIdTables(vdm_ABALib* p)
{
    Impl* m = impl(p);
    denseTable(m->nodeIdOf, p->numnode, m->nodeAt);
    denseTable(m->elemIdOf, p->numelem, m->elemAt);
    // Set even when both tables stayed empty, so that the attempt is made once and not at each
    // read.
    m->idTables = true;
}

// Counts the flags below sp. With points 1, 3 and 5 flagged, point 5 has rank 2; sp itself need
// not be flagged. An sp outside 1 to 255 or an element beyond the flags gives 0.
int sectionRank(const Impl* m, int e, int sp)
{
    if (sp < 1 || sp > 255 || m->spflags.empty() || (size_t)e * 4 + 3 >= m->spflags.size())
        return 0;
    const uint64_t* f = &m->spflags[(size_t)e * 4];
    int rank = 0;
    for (int b = 0; b < sp; b++)
        if (f[b / 64] >> (b % 64) & 1)
            rank++;
    return rank;
}

static void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}

static void endCVect(void* t)
{
    vsy_CVectEnd((vsy_CVect*)t);
}

// Each entry is ended before its dictionary, which holds them as plain pointers. The pointers are
// cleared afterwards, so a second call finds nothing to free.
void freeSectionTables(Impl* m)
{
    if (m->sectdict)
    {
        vsy_DictionaryForEach(m->sectdict, endIdTran);
        vsy_DictionaryEnd(m->sectdict);
    }
    if (m->laysdict)
    {
        vsy_DictionaryForEach(m->laysdict, endCVect);
        vsy_DictionaryEnd(m->laysdict);
    }
    m->sectdict = m->laysdict = nullptr;
    m->numsect = m->numlays = 0;
    m->spflags.clear();
    m->spcount.clear();
    m->shellnode.clear();
    m->nodespmin.clear();
    m->nodespmax.clear();
}

namespace
{
// One dataset to make from the element records of one key. A key may have several entries: record
// 12 gives S.VONMISES from its first value and S.TRESCA from its second, and record 22 a tensor
// and the scalar behind it.
struct ElemEntry
{
    int key;
    const char* prefix;
    const char* qual[2];
    const char* text;
    int ncomp; /* -1 as the record holds, -2 the active degrees of freedom */
    int first; /* 7: the value after the tensor components */
    int strain;
    int cplx; /* 1 real and imaginary, 2 magnitude and phase */
};

const ElemEntry kElem[] = {
    {2, "TEMP", {0, 0}, 0, 1, 1, 0, 0},
    {5, "SDV", {0, 0}, 0, -1, 1, 0, 0},
    {6, "VOID_RATIO", {0, 0}, 0, 1, 1, 0, 0},
    {10, "EN_FLUX", {0, 0}, 0, -2, 1, 0, 0},
    {11, "S", {0, 0}, 0, 6, 1, 0, 1},
    {12, "S", {"VONMISES", 0}, 0, 1, 1, 0, 0},
    {12, "S", {"TRESCA", 0}, 0, 1, 2, 0, 0},
    {13, "SFM", {0, 0}, 0, 8, 1, 0, 0},
    {14, "SE_DENSITY", {0, 0}, 0, 1, 1, 0, 0},
    {15, "EN_FORC", {0, 0}, 0, -2, 1, 0, 0},
    {18, "PRES", {"PORE", 0}, 0, 1, 1, 0, 0},
    {19, "KE", {0, 0}, 0, 1, 1, 0, 0},
    {19, "SE", {0, 0}, 0, 1, 2, 0, 0},
    {21, "E", {0, 0}, 0, 6, 1, 2, 1},
    {22, "E", {"PLAST", 0}, 0, 6, 1, 2, 0},
    {22, "E", {"EQUIV", "PLAST"}, 0, 1, 7, 0, 0},
    {23, "E", {"CREEP", 0}, 0, 6, 1, 2, 0},
    {23, "E", {"EQUIV", "CREEP"}, 0, 1, 7, 0, 0},
    {24, "E", {"TOT", "INELAST"}, 0, 6, 1, 2, 1},
    {25, "E", {"ELAST", 0}, 0, 6, 1, 2, 0},
    {27, "THICKNESS", {0, 0}, 0, 1, 1, 0, 0},
    {28, "HEAT_FLUX", {0, 0}, 0, 3, 2, 0, 0},
    {29, "SEK", {0, 0}, 0, 8, 1, 2, 0},
    {44, "FAIL_INDEX", {"PLY", 0}, 0, 1, 1, 0, 0},
    {62, "S", {0, 0}, 0, 6, 1, 0, 2},
    {63, "S", {"RMS", 0}, 0, 6, 1, 0, 0},
    {65, "E", {0, 0}, 0, 6, 1, 0, 2},
    {66, "E", {"RMS", 0}, 0, 6, 1, 0, 0},
    {73, "E", {"EQUIV", "PLAST"}, 0, 1, 1, 0, 0},
    {74, "S", {"MEAMPRES", 0}, 0, 1, 1, 0, 0},
    {75, "S", {"VONMISES", 0}, 0, 1, 1, 0, 0},
    {78, "VOLUME", {0, 0}, 0, 1, 1, 0, 0},
    {88, "E", {"THERMAL", 0}, 0, 6, 1, 2, 0},
    {89, "E", {"LOG", 0}, 0, 6, 1, 2, 0},
    {90, "E", {"NOM", 0}, 0, 6, 1, 2, 0},
    {91, "E_RATE", {0, 0}, 0, 6, 1, 2, 0},
    {401, "S", {"PRINCIPAL", 0}, 0, 3, 1, 0, 0},
    {402, "S", {"PRINCIPAL", 0}, "Back", 3, 1, 0, 0},
    {403, "E", {"PRINCIPAL", 0}, 0, 3, 1, 0, 0},
    {404, "E", {"PRINCIPAL", "NOM"}, 0, 3, 1, 0, 0},
    {405, "E", {"PRINCIPAL", "LOG"}, 0, 3, 1, 0, 0},
};

struct NodeEntry
{
    int key;
    const char* prefix;
    int ncomp;
    // 1 for a quantity with directions: it gets six components when the nodes have six degrees of
    // freedom, and may be split into a real and an imaginary dataset.
    int vector;
};

const NodeEntry kNode[] = {
    {101, "D", 3, 1},         {102, "V", 3, 1},          {103, "A", 3, 1},
    {104, "R", 3, 1},         {105, "ELEC_POT", 1, 0},   {106, "XF", 3, 1},
    {107, "X", 3, 1},         {108, "PRES", 1, 0},       {109, "VOLUME_FLUX", 1, 0},
    {146, "TF", 3, 1},        {201, "TEMP", 1, 0},       {204, "R_HEAT_FLOW", 1, 0},
    {206, "XF_HEAT_FLOW", 1, 0},
};

int prefixCode(const char* name)
{
    int code = -1;
    vdm_DatasetPrefixCode(name, &code);
    return code;
}

/* what one declaration needs besides the numbers of the increment */
struct Decl
{
    int ent;  /* 1 node, 2 element, 3 element node */
    int prefix;
    int nqual;
    int qual[2];
    // Borrowed, and needed until declareOne returns; the bottom and top datasets point it at a
    // local buffer.
    const char* text;
    int ncomp;
    // Picks the reader in vdm_ABALib_ReadFIL: 2000, 4000 and 2002 readElement, 2001
    // readNodalAveraged, 3000 readNode, -1 readContact and -2 readRotation.
    int kind;
    int key;
    // First value to take, counted from 1; -1 and -2 instead ask place for the first or second
    // half of a record of magnitudes and phases.
    int first;
    int strain;
    int count;
    int position;
    int64_t blockoff;
    // 1 takes the values in record order, without sorting them into tensor rows.
    int plain;
    int rotlink;
    int section; /* 0, -4 sectioned, -1 bottom, -2 top */
};

int64_t elemNodeTotal(vdm_ABALib* p)
{
    int64_t lng = 0;
    vis_ConnectLngElemNode(p->connect, &lng);
    return lng;
}

/* makes, names, describes and appends one dataset; code is its complex
   part (0 none, 1 real, 2 magnitude, 3 imaginary, 4 phase), n3 its third
   number; the number made unique with, or -1 when it was not appended */
int declareOne(vdm_ABALib* p, const Increment& inc, const Decl& d, int code, int n3, bool partner)
{
    Impl* m = impl(p);
    int ids1 = inc.ids[0], ids2 = inc.ids[1];
    const char* text = d.text;
    int link = (m->anycsys && d.ncomp > 1) ? 1 : 0;
    /* the partner carries its code in its name; the first of a pair gets
       its Complex attributes once its name is final */
    int ccode = partner ? code : 0;
    vdm_Dataset* ds = NULL;
    if (d.ent == 1)
        vdm_DatasetDefResult(0, d.prefix, d.nqual, d.qual, text, 0, ccode, inc.category, 0,
                             d.ncomp, p->numnode, ids1, ids2, n3, &ds);
    else if (d.ent == 2)
        vdm_DatasetDefResultE(0, d.prefix, d.nqual, d.qual, text, 0, ccode, inc.category, link,
                              d.section, d.ncomp, p->numelem, ids1, ids2, n3, &ds);
    else
        vdm_DatasetDefResultEL(0, d.prefix, d.nqual, d.qual, text, 0, ccode, inc.category,
                               d.kind == 2002 ? 0 : link, d.section, elemNodeTotal(p) * d.ncomp,
                               d.ncomp, p->numelem, ids1, ids2, n3, &ds);
    if (!ds)
        return -1;
    int n = n3;
    // Only the first of a pair is made unique. The number it ends up with is returned and comes
    // back as n3 for the partner, so that both names carry the same number.
    if (!partner)
    {
        vdm_LibraryUniqueName(p->library, ds, &n);
        if (code)
            vdm_DatasetSetComplex(ds, code, 1);
    }
    vdm_DatasetAddAttributefv(ds, "Time", 1, &inc.time);
    vdm_DatasetAddAttributefv(ds, "StepTime", 1, &inc.steptime);
    vdm_DatasetAddAttributefv(ds, "MaxStrain", 1, &inc.maxstrain);
    vdm_DatasetAddAttributefv(ds, "Amplitude", 1, &inc.amplitude);
    if (inc.attkind == 1)
        vdm_DatasetAddAttributefv(ds, "LoadFactor", 1, &inc.loadfactor);
    else if (inc.attkind == 2)
    {
        vdm_DatasetAddAttributefv(ds, "Frequency", 1, &inc.frequency);
        vdm_DatasetAddAttributefv(ds, "GeneralizedMass", 1, &inc.genmass);
    }
    else if (inc.attkind == 3)
        vdm_DatasetAddAttributefv(ds, "Frequency", 1, &inc.frequency);
    vdm_DatasetSetTitles(ds, p->heading, "", p->subheading, "");
    vdm_DatasetSetStrainType(ds, d.strain);
    char source[16];
    snprintf(source, sizeof source, "%d", d.key);
    vdm_DatasetSetDataSource(ds, source);
    if (d.rotlink)
        vdm_DatasetAddAttributec(ds, "Link.RotAng", "ROT_ANG.N");
    // Besides the links this sets the record length from the section points, so the length given
    // at the definition above does not stand for sectioned data.
    if (d.section == -4 && d.ent != 1)
        vdm_ABALib_DatasetLinks(p, ds);
    vdm_ABALoc* loc = vdm_ABALocBegin();
    if (!loc)
    {
        vdm_DatasetEnd(ds);
        return -1;
    }
    // The locator keeps all that a later read needs. No value is read while datasets are declared.
    vdm_ABALocSet(loc, d.position, d.blockoff, d.count, d.kind, d.section, d.key, d.first,
                  d.ncomp, d.plain);
    vdm_DatasetSetObject(ds, loc);
    vdm_LibraryAppendDataset(p->library, ds);
    vdm_LibraryNumDataset(p->library, &p->numdataset);
    return n;
}

/* a dataset and, for complex output, its partner */
bool declarePair(vdm_ABALib* p, const Increment& inc, Decl d, int cplx, int partnerfirst)
{
    // Nothing to declare, for example a force record in a model without active degrees of freedom.
    // It returns true because false would stop the whole increment.
    if (d.ncomp <= 0)
        return true;
    if (cplx == 0)
        return declareOne(p, inc, d, 0, 0, false) >= 0;
    // cplx 1 makes the codes 1 and 3, cplx 2 the codes 2 and 4. d is a copy, so the new first
    // value for the partner does not reach the caller.
    int n = declareOne(p, inc, d, cplx == 2 ? 2 : 1, 0, false);
    if (n < 0)
        return false;
    d.first = partnerfirst;
    return declareOne(p, inc, d, cplx == 2 ? 4 : 3, n, true) >= 0;
}
} // namespace

bool declareIncrement(vdm_ABALib* p, Increment& inc)
{
    Impl* m = impl(p);
    for (int r = 1; r < kElemRows; r++)
    {
        const ElemRow& row = inc.elem[r];
        if (row.count == 0)
            continue;
        int key = r <= 98 ? r + 1 : r + 301;
        for (const ElemEntry& e : kElem)
        {
            if (e.key != key)
                continue;
            if (inc.proc == 17 && key == 22 && e.first == 7)
                continue;
            snprintf(p->progtext, sizeof p->progtext, "step %d, incr %d record %d", inc.step,
                     inc.incr, key);
            // On an interrupt the datasets declared so far stay in the library and the rows are
            // not cleared.
            if (!progress(p))
                return false;
            Decl d = {};
            d.prefix = prefixCode(e.prefix);
            if (d.prefix < 0)
                continue;
            for (int q = 0; q < 2; q++)
                if (e.qual[q])
                    d.qual[d.nqual++] = vdm_QualCodeOf(e.qual[q]);
            d.text = e.text;
            // -1 follows the record, so SDV records of 4 values give 4 components; -2 follows the
            // model's active degrees of freedom.
            d.ncomp = e.ncomp == -1 ? row.nval : (e.ncomp == -2 ? p->numdof : e.ncomp);
            d.plain = e.ncomp < 0 ? 1 : 0;
            d.key = key;
            d.first = e.first;
            d.strain = e.strain;
            d.count = row.count;
            d.position = row.position;
            d.blockoff = row.blockoff;
            int cplx = 0, partnerfirst = 0;
            // row.cplx is the place of the first imaginary value: with 6 components the real part
            // starts at value 1 and the imaginary part at 7.
            if (e.cplx == 1 && row.cplx)
            {
                cplx = 1;
                partnerfirst = row.cplx;
            }
            else if (e.cplx == 2)
            {
                cplx = 2;
                d.first = -1;
                partnerfirst = -2;
            }
            // One section point needs no tables. From two on, the dataset is sectioned and its
            // layout comes from the Link tables, which sectionInfo reads back.
            d.section = (row.spshell >= 2 || row.spbeam >= 2) ? -4 : 0;
            // The location word of the headers decides the entity: 4 gives node values, 2 values
            // at element nodes, 5 with a force record also element nodes, and the rest one set per
            // element.
            if (row.loc == 4)
            {
                d.ent = 1;
                d.kind = 2001;
                d.section = 0;
                d.rotlink = m->rotation && d.ncomp > 1;
                if (!declarePair(p, inc, d, 0, 0))
                    return false;
                if (row.spshell < 2)
                    continue;
                /* the bottom and top section points of shells, under the
                   prefix and the section alone */
                for (int side = -1; side >= -2; side--)
                {
                    Decl b = d;
                    char sec[64] = "";
                    vdm_QualString(7, side, sec, 0.0);
                    b.nqual = 0;
                    b.text = sec;
                    b.section = side;
                    if (!declarePair(p, inc, b, 0, 0))
                        return false;
                }
                continue;
            }
            else if (row.loc == 5 && e.ncomp == -2)
            {
                d.ent = 3;
                d.kind = 2002;
                d.section = 0;
                cplx = 0;
            }
            else if (row.loc == 2)
            {
                d.ent = 3;
                d.kind = 4000;
            }
            else
            {
                d.ent = 2;
                d.kind = 2000;
            }
            if (!declarePair(p, inc, d, cplx, partnerfirst))
                return false;
        }
    }
    // With the sixteenth degree-of-freedom word set, numdof covers the real and the imaginary
    // half, so 12 stands for 6.
    int realdof = m->dof16 ? p->numdof / 2 : p->numdof;
    for (const NodeEntry& e : kNode)
    {
        const NodeRow& row = inc.node[e.key - 101];
        if (row.count == 0)
            continue;
        Decl d = {};
        d.ent = 1;
        d.prefix = prefixCode(e.prefix);
        if (d.prefix < 0)
            continue;
        d.ncomp = (e.vector && realdof == 6) ? 6 : e.ncomp;
        d.kind = 3000;
        d.key = e.key;
        d.first = 1;
        d.count = row.count;
        d.position = row.position;
        d.blockoff = row.blockoff;
        int cplx = 0;
        // A vector is complex when the model says so or when its record holds both halves: 12
        // values with 6 degrees of freedom. The imaginary part then starts at value realdof + 1,
        // here 7.
        if (e.vector && (m->dof16 || (realdof > 0 && row.nval == 2 * realdof)))
            cplx = 1;
        if (!declarePair(p, inc, d, cplx, realdof + 1))
            return false;
    }
    for (int r = 0; r < kContactRows; r++)
    {
        const NodeRow& row = inc.contact[r];
        // Of the contact records, 1511 and 1521 become datasets; the rows between them are dropped
        // by clearRows.
        if (row.count == 0 || (r != 0 && r != 10))
            continue;
        Decl d = {};
        d.ent = 1;
        d.prefix = prefixCode(r == 0 ? "PRES" : "SD");
        if (r == 0)
            d.qual[d.nqual++] = vdm_QualCodeOf("CONTACT");
        d.ncomp = 1;
        d.kind = -1;
        d.key = 1511 + r;
        d.first = 1;
        d.count = row.count;
        d.position = row.position;
        d.blockoff = row.blockoff;
        if (!declarePair(p, inc, d, 0, 0))
            return false;
    }
    // The counts and positions belong to this increment alone. Left in place, they would declare
    // its records again under the next one's numbers.
    inc.clearRows();
    return true;
}

void declareRotation(vdm_ABALib* p)
{
    Impl* m = impl(p);
    vdm_Dataset* ds = NULL;
    vdm_DatasetDefResult(0, prefixCode("ROT_ANG"), 0, NULL, NULL, 0, 0, 0, 0, 3, p->numnode, 0, 0,
                         0, &ds);
    if (!ds)
        return;
    vdm_DatasetSetTitles(ds, p->heading, "", "", "");
    vdm_DatasetSetDataSource(ds, "1901");
    vdm_ABALoc* loc = vdm_ABALocBegin();
    if (!loc)
    {
        vdm_DatasetEnd(ds);
        return;
    }
    vdm_ABALocSet(loc, m->rotpos, m->rotoff, p->numnode, -2, 0, 1901, 3, 3, 0);
    vdm_DatasetSetObject(ds, loc);
    vdm_LibraryAppendDataset(p->library, ds);
    vdm_LibraryNumDataset(p->library, &p->numdataset);
}

namespace
{
/* the values of one record placed into rows of one entity; v(k) is the
   k-th value, from 1; nodal tells the nodal-averaged sign of the second
   moment */
struct Place
{
    const vdm_ABALib* p;
    const Impl* m;
    int len;
    int base; /* word holding v(1) */
    int nv;
    double v(int k) const
    {
        if (k < 1 || k > nv)
            return 0.0;
        return wordDouble(m, len, base + k - 1);
    }
    bool has(int k) const { return k >= 1 && k <= nv; }
};

void place(const Place& r, int rows, int f, int plain, int ndi, int nshr, int nsf, bool nodal,
           float* out, bool add)
{
    double t[64];
    bool set[64];
    int nr = rows < 64 ? rows : 64;
    for (int k = 0; k < nr; k++)
    {
        t[k] = 0.0;
        set[k] = false;
    }
    auto put = [&](int row, int k, double sign) {
        // A row outside the dataset or a value outside the record is passed over, so the cases
        // below may ask for more than a short record holds.
        if (row >= 1 && row <= nr && r.has(k))
        {
            t[row - 1] = sign * r.v(k);
            set[row - 1] = true;
        }
    };
    // The two counts come from the file's element headers. Beyond 3 they would run past shear and
    // past the tensor rows.
    if (ndi < 0)
        ndi = 0;
    if (nshr < 0)
        nshr = 0;
    if (ndi > 3)
        ndi = 3;
    if (nshr > 3)
        nshr = 3;
    // Records give the shears in the order 12, 13, 23, the rows hold 12, 23, 13. A plane stress
    // record with ndi 2 and nshr 1 fills rows 1, 2 and 4, and row 3 stays 0.
    const int shear[3] = {4, 6, 5};
    // For a single row, first 7 means the value right after the tensor, wherever that ends: with
    // ndi 2 and nshr 1 it is value 4.
    if (plain)
        for (int k = 0; k < nr; k++)
            put(k + 1, f + k, 1.0);
    else if (nr == 1)
        put(1, f == 7 ? ndi + nshr + 1 : f, 1.0);
    else if (nr == 3)
        for (int k = 0; k < 3; k++)
            put(k + 1, f + k, 1.0);
    else if (nr == 6)
    {
        if (f == -1 || f == -2)
        {
            // The record holds the magnitudes of all components, then their phases. With ndi 3 and
            // nshr 3 the phases start at value 7 for the direct and 10 for the shear components.
            int d0 = f == -1 ? 1 : ndi + nshr + 1;
            int s0 = f == -1 ? ndi + 1 : 2 * ndi + nshr + 1;
            for (int k = 0; k < ndi; k++)
                put(k + 1, d0 + k, 1.0);
            for (int k = 0; k < nshr; k++)
                put(4 + k, s0 + k, 1.0);
        }
        else
        {
            for (int k = 0; k < ndi; k++)
                put(k + 1, f + k, 1.0);
            for (int k = 0; k < nshr; k++)
                put(shear[k], f + ndi + k, 1.0);
        }
    }
    else if (nr == 8)
    {
        int M = r.nv - nsf;
        // One direct component means a beam. With nsf 3 and six values, the forces 1, 2, 3 go to
        // rows 1, 6, 5 and the moments 4, 5, 6 to rows 2, 3, 4; the second moment changes sign
        // unless the values are nodal averages.
        if (ndi == 1)
        {
            put(1, f, 1.0);
            if (nsf >= 2)
                put(6, f + 1, 1.0);
            if (nsf >= 3)
                put(5, f + 2, 1.0);
            if (M >= 1)
                put(2, f + nsf, 1.0);
            if (M >= 2)
                put(3, f + nsf + 1, nodal ? 1.0 : -1.0);
            if (M >= 3)
                put(4, f + nsf + 2, 1.0);
        }
        else
        {
            // Shells: with nsf 5 and eight values, the first three go to rows 1 to 3, values 4 and
            // 5 to rows 7 and 8, and the moments 6 to 8 to rows 4 to 6.
            for (int k = 0; k < 3 && k < nsf; k++)
                put(k + 1, f + k, 1.0);
            if (nsf >= 4)
                put(7, f + 3, 1.0);
            if (nsf >= 5)
                put(8, f + 4, 1.0);
            put(4, f + nsf, 1.0);
            if (M >= 2)
                put(5, f + nsf + 1, 1.0);
            if (M >= 3)
                put(6, f + nsf + 2, 1.0);
        }
    }
    else
        for (int k = 0; k < nr; k++)
            put(k + 1, f + k, 1.0);
    for (int k = 0; k < nr; k++)
    {
        // Adding serves the averages of readElement and leaves rows without a value alone. Without
        // it every row is overwritten, gaps with 0.
        if (add)
        {
            if (set[k])
                out[k] += (float)t[k];
        }
        else
            out[k] = (float)t[k];
    }
}

struct Reader
{
    vdm_ABALib* p;
    Impl* m;
    int len = 0, key = 0, status = 0;
    bool next()
    {
        vdm_ABALibioNext(p->io, &len, &key, &m->rec, &status);
        return status == 0;
    }
    int I(int k) const { return wordInt(m, len, k); }
    double D(int k) const { return wordDouble(m, len, k); }
};

bool endOfIncrement(int key)
{
    // These keys mark the bounds of an increment or mode. A reader stops at them even when it has
    // met fewer records than its locator counts, and so takes nothing from the next increment.
    return key == 2001 || key == 1980 || key == 2000;
}

/* what a sectioned dataset's tables say: per element its number of
   sections, its first value and its section points when they are not 1
   to its number */
struct SectInfo
{
    std::vector<int> count;
    // Has one entry more than the elements, so that offset[e + 1] - offset[e] is the number of
    // values of element e, the last one included.
    std::vector<int64_t> offset;
    vsy_CVect* lays = nullptr;
};

std::string attributeText(vdm_Dataset* ds, const char* name)
{
    int idx = -1, n = 0;
    vdm_DatasetSearchAttribute(ds, name, 1, &idx, &n);
    if (!n)
        return "";
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(ds, idx, &a);
    char text[VDM_NAME_MAX * 4] = "";
    int len = 0, type = 0;
    char aname[VDM_NAME_MAX];
    vdm_AttributeInq(a, aname, &len, &type);
    if (type != SYS_TEXT || len <= 0 || len >= (int)sizeof text)
        return "";
    vdm_AttributeString(a, text);
    return text;
}

bool sectionInfo(vdm_ABALib* p, vdm_Dataset* ds, bool elemnode, int rows, int64_t lrec,
                 SectInfo& si)
{
    Impl* m = impl(p);
    void* v = NULL;
    std::string name = attributeText(ds, "Link.Section");
    if (m->sectdict && !name.empty())
        vsy_DictionaryLookup(m->sectdict, name.c_str(), &v);
    // Without its table the layout is unknown; vdm_ABALib_ReadFIL then leaves the dataset at its
    // fill values.
    if (!v)
        return false;
    vis_IdTran* sect = (vis_IdTran*)v;
    int ne = p->numelem;
    si.count.assign((size_t)ne + 1, 0);
    si.offset.assign((size_t)ne + 2, 0);
    int64_t at = 0;
    for (int e = 1; e <= ne; e++)
    {
        int word = 0, type = 0, c = 0;
        vis_IdTranGetId(sect, e, &word);
        vut_unpackTypeId(word, &type, &c);
        int nn = 1;
        if (elemnode)
            vis_ConnectNumElemNode(p->connect, e, &nn);
        si.count[(size_t)e] = c;
        si.offset[(size_t)e] = at;
        at += (int64_t)c * nn * rows;
    }
    si.offset[(size_t)ne + 1] = at;
    if (at > lrec)
        return false;
    name = attributeText(ds, "Link.Layers");
    v = NULL;
    if (m->laysdict && !name.empty())
        vsy_DictionaryLookup(m->laysdict, name.c_str(), &v);
    si.lays = (vsy_CVect*)v;
    return true;
}

/* the slot of a section point among the element's sections, -1 when the
   dataset has none for it */
int sectionSlot(const SectInfo& si, int e, int sp)
{
    int c = si.count[(size_t)e];
    if (sp > 255)
        return -1;
    // A header without a section point belongs to the first section, if there is one.
    if (sp < 1)
        return c > 0 ? 0 : -1;
    if (si.lays)
    {
        int n = 0;
        vsy_CVectNum(si.lays, e, &n);
        for (int k = 0; k < n; k++)
        {
            int v = 0;
            vsy_CVectGetOne(si.lays, e, k, &v);
            if (v == sp)
                return k;
        }
        return -1;
    }
    // Without a layer table the points run 1 to c, so point 3 is slot 2. With a table of points 1,
    // 3 and 5 the search above gives slot 1 for it.
    return sp <= c ? sp - 1 : -1;
}

void readElement(Reader& rd, const vdm_ABALoc& loc, int rows, int64_t lrec, float* out,
                 const SectInfo* si)
{
    vdm_ABALib* p = rd.p;
    Impl* m = rd.m;
    int ne = p->numelem;
    Averaging& a = m->avg;
    a.count.assign((size_t)ne + 1, 0);
    a.firstsp.assign((size_t)ne + 1, -1);
    a.offset.assign((size_t)ne + 1, 0);
    a.nvalues.assign((size_t)ne + 1, 0);
    bool elemnode = loc.kind == 4000 || loc.kind == 2002;
    // -100 stands for no header seen yet. The first header fixes the location, and records under
    // headers of another location are passed over uncounted.
    int used = 0, firstloc = -100;
    int e = 0;
    bool skip = true, unknown = false;
    int ndi = 0, nshr = 0, nsf = 0, nn = 0;
    int preve = 0, previp = 0, nodeslot = 0;
    int64_t target = 0;
    while (used < loc.count && rd.next())
    {
        if (endOfIncrement(rd.key))
            break;
        if (rd.key == 1)
        {
            // Words of the header: 3 the element, 4 its integration point or node, 5 the section
            // point, 6 the location, 8 and 9 the numbers of direct and shear components, 11 that
            // of section forces. The value records that follow rely on them until the next header.
            int hloc = rd.I(6);
            if (firstloc == -100)
                firstloc = hloc;
            skip = true;
            unknown = false;
            if (hloc != firstloc)
                continue;
            e = elemIndex(m, rd.I(3));
            int ip = rd.I(4);
            ndi = rd.I(8);
            nshr = rd.I(9);
            nsf = rd.I(11);
            /* an element the model lacks: its values have no place */
            if (e < 1 || e > ne)
            {
                e = 0;
                unknown = true;
                continue;
            }
            skip = false;
            vis_ConnectNumElemNode(p->connect, e, &nn);
            int64_t offset = 0;
            int64_t nvals = elemnode ? (int64_t)rows * nn : rows;
            int slot = 0;
            if (si)
            {
                offset = si->offset[(size_t)e];
                nvals = si->offset[(size_t)e + 1] - offset;
                slot = sectionSlot(*si, e, rd.I(5));
                if (slot < 0 || nvals <= 0)
                {
                    skip = true;
                    unknown = true;
                    continue;
                }
            }
            else if (elemnode)
            {
                int64_t ind = 0;
                vis_ConnectIndElemNodeLong(p->connect, e, &ind);
                offset = ind * rows;
            }
            else
                offset = (int64_t)(e - 1) * rows;
            if (offset < 0 || offset + nvals > lrec)
            {
                skip = true;
                unknown = true;
                continue;
            }
            // The first header of an element sets its range to 0, because the values are added up
            // below and the array may hold another fill. Elements without records keep that fill.
            if (a.firstsp[e] == -1)
            {
                a.firstsp[e] = rd.I(5);
                a.offset[e] = offset;
                a.nvalues[e] = (int)nvals;
                memset(out + offset, 0, sizeof(float) * (size_t)nvals);
            }
            // A node's slot follows the order of the headers: it moves on when the point number
            // changes within the same element, and stays for further section points of the same
            // node. An element's headers must therefore come in one run.
            if (e != preve)
                nodeslot = 0;
            else if (elemnode && hloc == 2 && ip != previp)
                nodeslot++;
            preve = e;
            previp = ip;
            // Sections are the outer order, nodes the inner one. With 6 rows, 4 nodes, slot 1 and
            // nodeslot 2 the target lies 24 + 12 = 36 values past the element's first.
            target = offset + (int64_t)slot * (elemnode ? nn : 1) * rows + (int64_t)nodeslot * rows;
            if (target + rows > offset + nvals)
            {
                skip = true;
                unknown = true;
            }
            continue;
        }
        if (rd.key != loc.key || firstloc == -100)
            continue;
        if (skip)
        {
            /* an unknown element's records were counted by the scan */
            if (unknown)
                used++;
            continue;
        }
        used++;
        if (elemnode && nodeslot >= nn)
            continue;
        // Records of kind 2002 have one word before their values, so these start at word 4 and
        // number len - 3.
        Place pl = {p, m, rd.len, loc.kind == 2002 ? 4 : 3, loc.kind == 2002 ? rd.len - 3 : rd.len - 2};
        if (loc.kind == 2002)
        {
            /* element nodal output: one record per node, in node order */
            float* o = out + a.offset[e] + (int64_t)nodeslot * rows;
            for (int k = 0; k < rows; k++)
            {
                double v = pl.v(k + 1);
                o[k] = (v > -1e-37 && v < 1e-37) ? 0.0f : (float)v;
            }
            // Here each record is a node of its own, so the slot advances with the record and not
            // with the header.
            nodeslot++;
            continue;
        }
        // Counted at the element's first slot alone: with 4 integration points and 2 sections the
        // count is 4, not 8. The one count then divides every slot of the element.
        if (target == a.offset[e])
            a.count[e]++;
        place(pl, rows, loc.first, loc.plain, ndi, nshr, nsf, false, out + target, true);
    }
    for (int k = 1; k <= ne; k++)
    {
        if (a.count[k] > 1 && loc.kind != 2002)
        {
            float s = 1.0f / (float)a.count[k];
            float* o = out + a.offset[k];
            for (int i = 0; i < a.nvalues[k]; i++)
                o[i] *= s;
        }
    }
}

void readNodalAveraged(Reader& rd, const vdm_ABALoc& loc, int rows, float* out)
{
    Impl* m = rd.m;
    int nnode = rd.p->numnode;
    int used = 0, firstloc = -100, node = 0, ndi = 0, nshr = 0, nsf = 0;
    while (used < loc.count && rd.next())
    {
        if (endOfIncrement(rd.key))
            break;
        if (rd.key == 1)
        {
            int hloc = rd.I(6);
            if (firstloc == -100)
                firstloc = hloc;
            // -1 marks a header of another location, whose records are not counted. 0 marks a node
            // the model lacks, whose records count without being stored.
            node = hloc == firstloc ? nodeIndex(m, rd.I(3)) : -1;
            int sp = rd.I(5);
            /* the bottom or top dataset takes its side's section point only */
            if (node >= 1 && node <= nnode && sp != 0 && loc.section < 0 &&
                !m->nodespmin.empty() && m->nodespmax[(size_t)node] > 0)
            {
                // The smallest section point is the bottom and the largest the top. A record for
                // another point still counts, since the locator's count covers all points.
                int want = loc.section == -1 ? m->nodespmin[(size_t)node]
                                             : m->nodespmax[(size_t)node];
                if (sp != want)
                    node = 0;
            }
            ndi = rd.I(8);
            nshr = rd.I(9);
            nsf = rd.I(11);
            continue;
        }
        if (rd.key != loc.key || node < 0)
            continue;
        used++;
        if (node < 1 || node > nnode)
            continue;
        Place pl = {rd.p, m, rd.len, 3, rd.len - 2};
        // Stored, not added: when several records reach one node, the last stays.
        place(pl, rows, loc.first, loc.plain, ndi, nshr, nsf, true,
              out + (int64_t)(node - 1) * rows, false);
    }
}

void readNode(Reader& rd, const vdm_ABALoc& loc, int rows, float* out)
{
    Impl* m = rd.m;
    int nnode = rd.p->numnode;
    int used = 0;
    // From 0: an imaginary part with first 7 starts at word 4 + 6 = 10, past the node id in word 3
    // and six real values.
    const int first = loc.first - 1;
    const bool dof3 = rd.p->dofwords[2] != 0;
    while (used < loc.count && rd.next())
    {
        if (endOfIncrement(rd.key))
            break;
        if (rd.key != loc.key)
            continue;
        used++;
        int node = nodeIndex(m, rd.I(3));
        /* a node the model lacks: its record is passed over */
        if (node < 1 || node > nnode)
            continue;
        int nv = rd.len - 3;
        float* o = out + (int64_t)(node - 1) * rows;
        for (int k = 0; k < rows; k++)
        {
            // Beyond the record the component is 0. The third one is also 0 when the third degree
            // of freedom is not active, whatever the record holds.
            double v = (first + k < nv) ? rd.D(4 + first + k) : 0.0;
            if ((v > -1e-20 && v < 1e-20) || (k == 2 && !dof3))
                v = 0.0;
            o[k] = (float)v;
        }
    }
}

void readContact(Reader& rd, const vdm_ABALoc& loc, float* out)
{
    Impl* m = rd.m;
    int used = 0, node = 0;
    while (used < loc.count && rd.next())
    {
        if (endOfIncrement(rd.key))
            break;
        // Record 1504 names the node for the value records after it, so they cannot be read on
        // their own.
        if (rd.key == 1504)
        {
            node = nodeIndex(m, rd.I(3));
            continue;
        }
        if (rd.key != loc.key)
            continue;
        used++;
        if (node >= 1 && node <= rd.p->numnode)
            out[node - 1] = (float)rd.D(3);
    }
}

void readRotation(Reader& rd, const vdm_ABALoc& loc, float* out)
{
    vdm_ABALib* p = rd.p;
    // The i-th record is taken as node index i without looking at its id, so the node records must
    // follow one another in the order of the scan. Another record ends the loop.
    for (int i = 1; i <= p->numnode && rd.next() && rd.key == 1901; i++)
    {
        double axis[3] = {0, 0, 0};
        for (int k = 0; k < 3; k++)
        {
            double v = rd.D(7 + k);
            axis[k] = (v > -1e-20 && v < 1e-20) ? 0.0 : v;
        }
        if (p->dofwords[2] == 0)
            axis[2] = 0.0;
        (void)loc;
        double t[9], r[3];
        // The axis becomes a full set of axes, that a rotation vector in radians, stored in
        // degrees: 1.5708 becomes 90.
        vut_triadFromAxis(t, axis);
        vut_rotMatToVec(t, r);
        for (int k = 0; k < 3; k++)
            out[(int64_t)(i - 1) * 3 + k] = (float)(r[k] * 180.0 / M_PI);
    }
}

void modelParameters(vdm_ABALib* p, int kind, void* values)
{
    if (kind == 1012)
    {
        int* w = (int*)values;
        w[0] = p->numnode;
        w[1] = p->numelem;
        w[2] = p->dimension;
        w[3] = p->numdof;
        w[8] = p->anakind;
        w[9] = p->soltype;
        w[10] = p->planekind;
        w[11] = p->severalincr;
        w[13] = VDM_ABALIB_FIL;
        return;
    }
    char* c = (char*)values;
    auto copy = [&](int at, int width, const char* text) {
        // Cuts the text at the field's width and pads with zeros. A text that fills its field has
        // no closing zero.
        memset(c + at, 0, (size_t)width);
        size_t n = strnlen(text, (size_t)width);
        memcpy(c + at, text, n);
    };
    copy(0, 80, p->heading);
    copy(80, 16, "ABAQUS");
    copy(96, 16, p->release);
    copy(112, 16, p->time);
    copy(128, 16, p->date);
}
} // namespace
} // namespace vdm_abalib_detail

using namespace vdm_abalib_detail;

void vdm_ABALib_DatasetLinks(vdm_ABALib* p, vdm_Dataset* ds)
{
    int enttype = 0, subtype = 0;
    if (ds)
        vdm_DatasetEntType(ds, &enttype, &subtype);
    Impl* m = impl(p);
    if (enttype != SYS_ELEM || !m)
    {
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError("vdm_ABALib_DatasetLinks", SYS_ERROR_VALUE, "Element dataset expected");
        return;
    }
    /* element-node values hold a section of each of the element's nodes */
    const bool elemnode = subtype == SYS_NODE;
    int rows = 0;
    vdm_DatasetNumRow(ds, &rows);
    int ne = p->numelem;
    vis_IdTran* sect = vis_IdTranBegin();
    vsy_CVect* lays = vsy_CVectBegin();
    if (!sect || !lays)
    {
        if (sect)
            vis_IdTranEnd(sect);
        if (lays)
            vsy_CVectEnd(lays);
        return;
    }
    vis_IdTranDef(sect, ne);
    vsy_CVectDef(lays, ne);
    int64_t total = 0;
    bool irregular = false;
    for (int e = 1; e <= ne; e++)
    {
        // No counts exist when the file gave no section points; the elements then have 0 sections
        // and the dataset's length becomes 0.
        int c = m->spcount.empty() ? 0 : m->spcount[(size_t)e];
        int word = 0;
        vut_packTypeId(0, c, &word);
        vis_IdTranSetId(sect, e, word);
        int nn = 1;
        if (elemnode)
            vis_ConnectNumElemNode(p->connect, e, &nn);
        total += (int64_t)c * nn;
        int k = 0;
        for (int sp = 1; sp <= 255 && c > 0; sp++)
            if (m->spflags[(size_t)e * 4 + (size_t)(sp / 64)] >> (sp % 64) & 1)
            {
                vsy_CVectAppend(lays, e, sp);
                // k counts the flagged points. Points 1, 2, 3 match it; with 1, 3, 5 the second
                // point, 3, differs from 2 and the layer table is needed.
                if (sp != ++k)
                    irregular = true;
            }
    }
    char name[VDM_NAME_MAX];
    vdm_LibraryDefElemSect(p->library, m->sectdict, &m->numsect, sect, ne, 0, name, NULL, NULL);
    vdm_DatasetAddAttributec(ds, "Link.Section", name);
    if (irregular)
    {
        int flag = 0;
        vdm_LibraryDefElemLays(p->library, m->laysdict, &m->numlays, lays, name, &flag);
        if (flag)
            vdm_DatasetAddAttributec(ds, "Link.Layers", name);
    }
    // total counts sections, times nodes for element-node values. Ten elements of 4 nodes with 3
    // points and 6 rows make 120 * 6 = 720 values, the same sum that sectionInfo checks.
    vdm_DatasetSetLenRec(ds, total * rows);
    vis_IdTranEnd(sect);
    vsy_CVectEnd(lays);
}

void vdm_ABALib_ReadFIL(vdm_ABALib* p, int idst, int ncols, const int* cols, void* values,
                        int64_t* offsets)
{
    Impl* m = impl(p);
    vdm_Dataset* ds = NULL;
    vdm_LibraryGetDataset(p->library, idst, &ds);
    if (!ds || !m || !values)
        return;
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0, kind = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    vdm_DatasetKind(ds, &kind);
    void* obj = NULL;
    vdm_DatasetGetObject(ds, &obj);
    vdm_ABALoc* loc = (vdm_ABALoc*)obj;
    // Datasets without a locator describe the model and are answered from the tables kept in
    // memory, without moving the record input.
    if (!loc)
    {
        if (kind == 1012 || kind == 1013)
        {
            /* text values are 4-byte cells: the characters fill the front */
            vdm_DataTypeFill(values, (int)lrec, type, 0);
            modelParameters(p, kind, values);
            return;
        }
        if (kind == 5105 || kind == 5106)
        {
            /* the tables of sectioned datasets, whole or for the columns */
            int m0 = offsets ? ncols : 0;
            if (offsets)
                vdm_PositionsInit(offsets, ncols);
            if (kind == 5105)
                vdm_IdTranDictGetIds(m->sectdict, name, p->numelem, m0, cols, (int*)values,
                                     offsets);
            else
                vdm_CVectDictGetValues(m->laysdict, name, p->numelem, m0, cols, (int*)values,
                                       offsets);
            return;
        }
        int base = 0, id1 = 0, id2 = 0, id3 = 0;
        char basename[VDM_NAME_MAX];
        vdm_NameQual(name, basename, &id1, &id2, &id3);
        (void)base;
        int filled = 0;
        vdm_LibraryReadModelDataset(p->connect, NULL, m->elemsets, m->nodesets, NULL, NULL, NULL,
                                    NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, m->gprop,
                                    NULL, kind, id1, (p->convention & 0x10) != 0, values,
                                    &filled);
        return;
    }
    // Filled before reading, so that entities without a record have a defined value. The locator's
    // reader then overwrites what the file gives.
    vdm_DataTypeFill(values, (int)lrec, type, p->mode1 ? 1 : 0);
    if (!m->idTables)
        makeIdTables(p);
    // The position must lie at or before the header of the first value record, since readElement
    // ignores values that come before a header.
    vdm_ABALibioSetPos(p->io, loc->position, loc->blockoff);
    Reader rd;
    rd.p = p;
    rd.m = m;
    float* out = (float*)values;
    switch (loc->kind)
    {
    case 2000:
    case 4000:
    case 2002:
    {
        SectInfo si;
        bool sectioned = loc->section == -4 && loc->kind != 2002 &&
                         sectionInfo(p, ds, loc->kind == 4000, nrow, lrec, si);
        if (loc->section == -4 && !sectioned)
            break;
        readElement(rd, *loc, nrow, lrec, out, sectioned ? &si : NULL);
    }
        break;
    case 2001:
        readNodalAveraged(rd, *loc, nrow, out);
        break;
    case 3000:
        readNode(rd, *loc, nrow, out);
        break;
    case -1:
        readContact(rd, *loc, out);
        break;
    case -2:
        readRotation(rd, *loc, out);
        break;
    default:
        break;
    }
}
