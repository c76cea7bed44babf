/* vdm_abafilprop.cpp - materials, sections and named systems of an ABAQUS
 * input deck: *MATERIAL and its property keywords, *SOLID, *SHELL,
 * *SHELL GENERAL, *MEMBRANE and *COHESIVE SECTION, *ORIENTATION.
 *
 * Materials and systems live in the deck object even when a part names
 * them, so every section of the model shares one set of ids.
 */
#include "vdm_abafil.h"
#include "vdm_abafilhist.h"

#include "vdm_abascan.h"
#include "vdm_connorder.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_gridfun.h"
#include "vis_mprop.h"
#include "vis_shape.h"
#include "vis_tcurve.h"
#include "vsy_csystem.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_propset.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_abafilpropimpl
{
// Follows parent links up to the object that has none. A part object therefore ends at its deck,
// and a deck returns itself. Materials, systems and table curves are created through this, while
// section properties stay in the object passed in. p must not be null.
vdm_ABAFil* deckOf(vdm_ABAFil* p)
{
    while (p->parent)
        p = p->parent;
    return p;
}

// Keywords may be abbreviated, so names match on their first n characters. With n = 2, "TY" and
// "TYPE" both match "TYPE", but "T" does not, because its terminator takes part in the comparison.
// Callers must pick n large enough to keep the accepted names apart, and the order of their
// else-if tests decides when two could match.
bool propParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

/* The records of a material keyword: k leading values (the last one the
   temperature) and `deps` field variables, eight values to a line. Only
   the leading values are kept; the lines of the field variables are
   consumed unread. */
struct PropRecords
{
    // Number of leading values per record, temperature included; at() uses it as the row length of
    // v.
    int k = 0;
    int count = 0;
    // False when the data ended in the middle of a record that spans several lines. A keyword
    // without data gives count 0 and complete true, so callers cannot take this flag as proof that
    // there are values.
    bool complete = true;
    // Row after row: value i of record r sits at r * k + i. With k = 3, the temperature of record
    // 1 is v[5].
    std::vector<double> v;
    double at(int r, int i) const
    {
        return v[(size_t)r * (size_t)k + (size_t)i];
    }
    double temperature(int r) const
    {
        return at(r, k - 1);
    }
};

// Reads data lines until the keyword's data ends and groups them into records by counting lines,
// not values. Blank lines do not count, since vdm_ABAFil_NextDataLine skips them.
void propReadRecords(vdm_ABAFil* p, int k, long deps, PropRecords& r)
{
    r.k = k;
    if (deps < 0)
        deps = 0;
    // Lines per record, rounded up. Ten leading values without field variables give (10 + 0 + 7) /
    // 8 = 2 lines, and three leading values with six field variables also give 2. A negative count
    // was set to 0 above, so this is at least 1 and the modulo below cannot divide by zero.
    long lines = (k + deps + 7) / 8;
    long m = 0;
    for (int nt; (nt = vdm_ABAFil_NextDataLine(p)) > 0;)
    {
        long off = m % lines;
        m++;
        if (off == 0)
        {
            r.count++;
            // A new record starts as zeros, so values left off the end of a line stay 0. Growing
            // the vector may move it, which is why the scan below forms its target address afresh
            // each time.
            r.v.resize((size_t)r.count * (size_t)k, 0.);
        }
        // The last condition stops at the leading values. For k = 10 the second line (off = 1)
        // fills positions 8 and 9 and ignores the rest, and a line holding just field variables
        // stores nothing.
        for (int j = 0; j < 8 && j < nt && off * 8 + j < k; j++)
            vdm_ABAScanDouble(p->reader, j, &r.v[(size_t)(r.count - 1) * k + off * 8 + j]);
    }
    r.complete = m % lines == 0;
}

/* A temperature table as a curve of the deck; its id, 0 when it could not
   be made. */
int propTableCurve(vdm_ABAFil* d, int npts, int nval, const double* t, const double* f)
{
    vis_TCurve* c = vis_TCurveBegin();
    if (!c)
        return 0;
    vis_TCurveDef(c, 0, nval);
    vis_TCurveSetPWLineardv(c, npts, t, f);
    int id = d->numtcurve + 1;
    vis_TCurveSetId(c, id);
    d->numtcurve = id;
    vsy_HashTableInsert(d->tcurves, id, c);
    return id;
}

/* One value of every record: a single record is stored as it is, several
   as a curve over their temperatures. 1 when a curve was made. */
template <class Extract>
int propStore(vdm_ABAFil* d, vis_MProp* m, int type, int nval, const PropRecords& r, Extract extract)
{
    if (r.count == 0)
        return 0;
    std::vector<double> f((size_t)r.count * (size_t)nval, 0.), t((size_t)r.count);
    for (int i = 0; i < r.count; i++)
    {
        extract(i, &f[(size_t)i * (size_t)nval]);
        t[(size_t)i] = r.temperature(i);
    }
    // With a single record the value is constant and its temperature is dropped.
    if (r.count == 1)
    {
        if (nval == 1)
            vis_MPropSetValued(m, type, f[0]);
        else
            vis_MPropSetValuedv(m, type, f.data());
        return 0;
    }
    int id = propTableCurve(d, r.count, nval, t.data(), f.data());
    if (id)
        vis_MPropSetValueId(m, type, id);
    return id != 0;
}

// Redefines the material only when its type really changes, so a keyword that fits the present
// type leaves the definition untouched.
void propRetype(vis_MProp* m, int mtype)
{
    int now = -1;
    vis_MPropInq(m, &now);
    if (now != mtype)
        vis_MPropReDef(m, mtype);
}

/* TYPE and DEPENDENCIES of a material keyword; the TYPE value's index in
   `values` (2 characters compared), -1 when it is none of them (logged). */
int propTypeParams(vdm_ABAFil* p, const char* const* values, int nvalues, long* deps, double* zero,
                   int* user)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    int type = 0;
    *deps = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (nvalues && propParam(pname, "TYPE", 2))
        {
            vdm_ABAScanValue(p->reader, i, value);
            type = -1;
            // Two characters suffice because the lists used here differ there: IS, EN, LA, OR and
            // AN for elasticity.
            for (int v = 0; v < nvalues; v++)
                if (propParam(value, values[v], 2))
                    type = v;
            if (type < 0)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return -1;
            }
        }
        else if (propParam(pname, "DEPENDENCIES", 2))
        {
            int dv = 0;
            vdm_ABAScanIntegerAt(p->reader, i, &dv);
            *deps = dv;
        }
        else if (zero && propParam(pname, "ZERO", 4))
            vdm_ABAScanDoubleAt(p->reader, i, zero);
        else if (user && propParam(pname, "USER", 4))
            *user = 1;
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    return type;
}

/* the lower-triangle term (1-based) of each value of a stiffness record */
const int orthoTerms[9] = {1, 2, 3, 4, 5, 6, 10, 21, 15};
// The same exchange for a full matrix: the deck's fifth row (13) becomes the kit's sixth, terms 16
// to 21, and its sixth row (23) becomes the kit's fifth, terms 11 to 15. The value that couples
// the two rows is the deck's twentieth and stays at term 20.
const int anisoTerms[21] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 21, 11, 12, 13, 14, 20, 15};

/* ---- sections ---- */

struct Layer
{
    double thickness = 0.;
    int points = 0;
    int material = 0;
    double angle = 0.;
};

// The class is taken from the first element of the set and stands for the whole set. An empty set
// gives 0, which matches none of the class tests in the section readers.
int secClass(vdm_ABAFil* p, vis_IdTran* set)
{
    int n = 0, e = 0, cls = 0;
    vis_IdTranInq(set, &n);
    if (n > 0)
        vis_IdTranGetId(set, 1, &e);
    if (e > 0)
        vis_ConnectElemAssoc(p->connect, 0, 1, &e, &cls);
    return cls;
}

// Creates a property in p's own table, numbered from p's counter, and names it after the current
// keyword and set. The elements are not tied to it here: the section readers do that at their end
// with vdm_ABAFil_SetGroupAssoc.
vis_EProp* secMake(vdm_ABAFil* p, int eclass, const char* setname)
{
    vis_EProp* e = vis_EPropBegin();
    if (!e)
        return nullptr;
    vis_EPropDef(e, eclass);
    int id = p->numeprop + 1;
    p->numeprop = id;
    vdm_ABAFil_NameProp(e, p->keyword, setname, id);
    vsy_HashTableInsert(p->eprops, id, e);
    return e;
}

int secEPropId(vis_EProp* e)
{
    int id = 0;
    vis_EPropGetId(e, &id);
    return id;
}


/* A material parameter; 0 when no material results (logged). */
int secMaterial(vdm_ABAFil* p, int i, int* id)
{
    char value[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanValue(p->reader, i, value);
    vdm_ABAFil_FindMaterial(p, value, id, nullptr);
    if (!*id)
        vdm_ABAFil_LogBadValue(p, i);
    return *id != 0;
}

// As with materials, an unknown name gets an empty system that *ORIENTATION fills later. An id of
// 0 is returned without a log entry.
int secSystem(vdm_ABAFil* p, int i)
{
    char value[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanValue(p->reader, i, value);
    int id = 0;
    vdm_ABAFil_FindCoordSys(p, value, &id, nullptr);
    return id;
}

/* An OFFSET value as a fraction of the thickness; 0 for a text value
   (logged). */
int secOffset(vdm_ABAFil* p, int i, double* offset)
{
    char value[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanValue(p->reader, i, value);
    int kind = 0;
    vdm_ABAScanKind(p->reader, i, &kind);
    if (strcmp(value, "SPOS") == 0)
        *offset = 0.5;
    else if (strcmp(value, "SNEG") == 0)
        *offset = -0.5;
    else if (kind == 1 || kind == 4)
        vdm_ABAScanDoubleAt(p->reader, i, offset);
    else
    {
        vdm_ABAFil_LogBadValue(p, i);
        return 0;
    }
    return 1;
}

/* STACK DIRECTION: 1..3 (or above), -1 for the ORIENTATION form */
int secStack(vdm_ABAFil* p, int i)
{
    char value[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanValue(p->reader, i, value);
    if (propParam(value, "ORIENTATION", 3))
        return -1;
    int s = 0;
    vdm_ABAScanIntegerAt(p->reader, i, &s);
    return s;
}

// Writes the same value for all elements of the set. Positions in the set start at 1, and ids that
// are not positive are passed over.
void secElemAssoc(vdm_ABAFil* p, vis_IdTran* set, int type, int value)
{
    int n = 0;
    vis_IdTranInq(set, &n);
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId(set, k, &id);
        if (id > 0)
            vis_ConnectSetElemAssoc(p->connect, type, id, value);
    }
}

// Attaches a system to the elements of a set and, if given, to their property; e may be null, as
// for cohesive sections, which make no property. The elements must already be in the connectivity,
// since directions from element nodes are computed here at once.
void secOrient(vdm_ABAFil* p, vis_IdTran* set, vis_EProp* e, int system)
{
    /* an orientation given by element nodes: a direction per element */
    void* v = nullptr;
    vsy_HashTableLookup(deckOf(p)->coordsys, system, &v);
    void* ps = nullptr;
    // Object 1060 is the property set that vdm_ABAFil_ReadOrientation attaches for
    // DEFINITION=OFFSET TO NODES. Its presence is what tells such a system from one with a fixed
    // triad.
    if (v)
        vis_CoordSysGetObject((vis_CoordSys*)v, 1060, &ps);
    if (ps)
    {
        int n1 = 0, n2 = 0, idir = 1, code = 0;
        double alpha = 0.;
        vsy_PropSetLookupi((vsy_PropSet*)ps, "n1", &n1);
        vsy_PropSetLookupi((vsy_PropSet*)ps, "n2", &n2);
        vsy_PropSetLookupi((vsy_PropSet*)ps, "idir", &idir);
        vsy_PropSetLookupd((vsy_PropSet*)ps, "alpha", &alpha);
        vdm_ABAFil_NodeDirections(p, set, n1, n2, idir, &code, alpha);
        // A nonzero code is negative (-9 or -4) and takes the place of the positive system id in
        // the property and in the element associations. When no element gave a direction, the
        // system id stays.
        if (code)
            system = code;
    }
    if (e)
        vis_EPropSetValuei(e, 5, system);
    secElemAssoc(p, set, 13, system);
    secElemAssoc(p, set, 14, 1);
    secElemAssoc(p, set, 4, system);
    p->hasorient = 1;
}

// Overwrites association 4, which secOrient also writes, so it has to run after secOrient. STACK
// DIRECTION=3 stores -23. Zero (none given) and -1 (the ORIENTATION form) write nothing, so a
// system stored by secOrient remains in force.
void secApplyStack(vdm_ABAFil* p, vis_IdTran* set, int stack, int system)
{
    if (stack >= 1 && stack <= 3)
        secElemAssoc(p, set, 4, -20 - stack);
    else if (stack > 3)
        secElemAssoc(p, set, 4, system);
}

/* The parameters of a section keyword. `accept` says which it takes
   (SEC_*); MATERIAL, COMPOSITE, ORIENTATION and OFFSET are compared on
   `len` characters. false when the keyword is abandoned (logged). */
enum
{
    SEC_MATERIAL = 1,
    SEC_COMPOSITE = 2,
    SEC_SYMMETRIC = 4,
    SEC_STACK = 8,
    SEC_ORIENT = 16,
    SEC_OFFSET = 32,
    SEC_RULE = 64,
    SEC_NOUSER = 128
};

// Result of secParams, holding the defaults for parameters that are absent. A null set or a mat of
// 0 means that the parameter was not given, and the readers check these themselves. hassystem
// records that ORIENTATION was present, whatever id it produced.
struct SecParams
{
    vis_IdTran* set = nullptr;
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    // The default rule 3 is the one that SIMPSON selects below.
    int mat = 0, composite = 0, symmetric = 0, stack = 0, system = 0, hassystem = 0, rule = 3;
    double offset = 0.;
};

// On a false return the reader has to stop at once: s may be half filled, and the keyword's data
// lines have not been read. Unknown parameters are logged and do not stop the loop.
bool secParams(vdm_ABAFil* p, int accept, int len, SecParams& s)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (propParam(pname, "ELSET", 4))
        {
            if (!vdm_ABAFil_ElsetParam(p, i, s.setname, &s.set))
                return false;
        }
        else if ((accept & SEC_MATERIAL) && propParam(pname, "MATERIAL", len))
        {
            if (!secMaterial(p, i, &s.mat))
                return false;
        }
        else if ((accept & SEC_COMPOSITE) && propParam(pname, "COMPOSITE", len))
            s.composite = 1;
        else if ((accept & SEC_SYMMETRIC) && propParam(pname, "SYMMETRIC", 3))
            s.symmetric = 1;
        else if ((accept & SEC_STACK) && propParam(pname, "STACKDIRECTION", 3))
            s.stack = secStack(p, i);
        else if ((accept & SEC_ORIENT) && propParam(pname, "ORIENTATION", len))
        {
            s.system = secSystem(p, i);
            s.hassystem = 1;
        }
        else if ((accept & SEC_OFFSET) && propParam(pname, "OFFSET", len))
        {
            if (!secOffset(p, i, &s.offset))
                return false;
        }
        else if ((accept & SEC_RULE) && propParam(pname, "SECTIONINTEGRATION", 4))
        {
            vdm_ABAScanValue(p->reader, i, value);
            if (strcmp(value, "GAUSS") == 0)
                s.rule = 1;
            else if (strcmp(value, "SIMPSON") == 0)
                s.rule = 3;
            else
                vdm_ABAFil_LogBadValue(p, i);
        }
        else if ((accept & SEC_NOUSER) &&
                 (propParam(pname, "USER", 4) || propParam(pname, "DEPENDENCIES", 4)))
        {
            vdm_ABAFil_LogBadParam(p, i);
            return false;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    return true;
}

/* One layer a line: thickness, integration points, material name and an
   angle or the name of an orientation (angle 0). */
void secReadLayers(vdm_ABAFil* p, std::vector<Layer>& layers)
{
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        Layer l;
        vdm_ABAScanDouble(p->reader, 0, &l.thickness);
        vdm_ABAScanInteger(p->reader, 1, &l.points);
        char name[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanText(p->reader, 2, name);
        vdm_ABAFil_FindMaterial(p, name, &l.material, nullptr);
        int kind = 0;
        vdm_ABAScanKind(p->reader, 3, &kind);
        if (kind == 3)
        {
            vdm_ABAScanText(p->reader, 3, name);
            int id = 0;
            // The lookup gives the name an id in the deck even if *ORIENTATION has not been met
            // yet. The layer itself keeps no system.
            vdm_ABAFil_FindCoordSys(p, name, &id, nullptr);
        }
        else
            vdm_ABAScanDouble(p->reader, 3, &l.angle);
        layers.push_back(l);
    }
}

/* layer values; the sum of the thicknesses */
double secStoreLayers(vis_EProp* e, const std::vector<Layer>& layers, bool points)
{
    int n = (int)layers.size();
    // The array setters below are given no length, so the layer count goes in first. With no
    // layers the arrays are skipped, since data() of an empty vector may be null.
    vis_EPropSetValuei(e, 96, n);
    double sum = 0.;
    if (!n)
        return sum;
    std::vector<double> t, a;
    std::vector<int> m, ip;
    for (const Layer& l : layers)
    {
        t.push_back(l.thickness);
        a.push_back(l.angle);
        m.push_back(l.material);
        ip.push_back(l.points);
        sum += l.thickness;
    }
    vis_EPropSetValuedv(e, 97, t.data());
    vis_EPropSetValueiv(e, 99, m.data());
    vis_EPropSetValuedv(e, 98, a.data());
    if (points)
        vis_EPropSetValueiv(e, 100, ip.data());
    return sum;
}

/* the first value of the first data line, all lines consumed */
double secFirstValue(vdm_ABAFil* p)
{
    double t = 0.;
    int first = 1;
    for (;;)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        // Status 2 is the one that all readers here take as a data line; anything else ends the
        // keyword's data.
        if (st != 2)
            break;
        if (first && vdm_ABAScanNumTokens(p->reader, nullptr) > 0)
        {
            vdm_ABAScanDouble(p->reader, 0, &t);
            first = 0;
        }
    }
    return t;
}

/* exactly one data line; 0 (kind 3 error) when there is none */
int secOneLine(vdm_ABAFil* p)
{
    int st = 0;
    vdm_ABAScanReadLine(p->reader, 1, &st);
    if (st != 2)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return 0;
    }
    return 1;
}
} // namespace vdm_abafilpropimpl

using namespace vdm_abafilpropimpl;

// Returns the token count of the next line that has any, or 0 when the data ends. A blank line
// therefore never looks like the end of the data, and loops can simply test for a result above 0.
int vdm_ABAFil_NextDataLine(vdm_ABAFil* p)
{
    for (;;)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            return 0;
        int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        if (nt > 0)
            return nt;
    }
}

// Finds or creates. The first mention of a name, whether in a section or in *MATERIAL, fixes its
// id, and later mentions get the same object. On failure id is 0 and mprop, if asked for, is null.
// mprop may be passed as null when the id is enough.
void vdm_ABAFil_FindMaterial(vdm_ABAFil* p, const char* name, int* id, vis_MProp** mprop)
{
    vdm_ABAFil* d = deckOf(p);
    *id = 0;
    if (mprop)
        *mprop = nullptr;
    if (!name || !name[0] || !d->mpropnames)
        return;
    void* v = nullptr;
    vsy_DictionaryLookup(d->mpropnames, name, &v);
    vis_MProp* m = (vis_MProp*)v;
    if (!m)
    {
        m = vis_MPropBegin();
        if (!m)
            return;
        // Type 0 is a starting point; the property keywords retype the material when they need
        // another.
        vis_MPropDef(m, 0);
        int n = d->nummprop + 1;
        d->nummprop = n;
        vis_MPropSetId(m, n);
        vis_MPropSetName(m, name);
        // Both tables must hold the new material: one serves lookups by id, the other lookups by
        // name. If the name were missing, the next mention would create a second material.
        vsy_HashTableInsert(d->mprops, n, m);
        vsy_DictionaryInsert(d->mpropnames, name, m);
    }
    vis_MPropGetId(m, id);
    if (mprop)
        *mprop = m;
}

// Makes the named material current, and the property keywords that follow add to it. The pointer
// lives in the deck, so this also holds when a part object does the reading. A name used before
// reopens its existing material.
void vdm_ABAFil_ReadMaterial(vdm_ABAFil* p)
{
    vdm_ABAFil* d = deckOf(p);
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], name[VDM_ABASCAN_TEXTLEN] = "";
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (propParam(pname, "NAME", 2))
            vdm_ABAScanValue(p->reader, i, name);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    // Without a usable name the current material stays null, and the property keywords then return
    // at once instead of adding to the previous material.
    d->curmaterial = nullptr;
    int id = 0;
    vdm_ABAFil_FindMaterial(p, name, &id, &d->curmaterial);
}

// Reads the table in the layout of its TYPE, retypes the material to fit and stores the constants
// in the kit's order. Nothing in the material changes until the table has passed its check.
void vdm_ABAFil_ReadElastic(vdm_ABAFil* p)
{
    vdm_ABAFil* d = deckOf(p);
    vis_MProp* m = d->curmaterial;
    if (!m)
        return;
    static const char* const types[] = {"ISOTROPIC", "ENGINEERINGCONSTANTS", "LAMINA", "ORTHOTROPIC",
                                        "ANISOTROPIC"};
    long deps = 0;
    int type = propTypeParams(p, types, 5, &deps, nullptr, nullptr);
    if (type < 0)
        return;
    // Constants per record plus one for the temperature: isotropic has two constants and so 3, the
    // full matrix has 21 and so 22.
    static const int leading[] = {3, 10, 7, 10, 22};
    PropRecords r;
    propReadRecords(p, leading[type], deps, r);
    // These two types fit on one line unless field variables lengthen the record. Isotropic with
    // six of them needs two lines per record, so three data lines leave a broken record and the
    // keyword is dropped.
    if (!r.complete && (type == 0 || type == 2))
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    static const int mtypes[] = {0, 2, 2, 3, 3};
    propRetype(m, mtypes[type]);
    switch (type)
    {
    case 0:
        propStore(d, m, 1, 1, r, [&](int i, double* f) { f[0] = r.at(i, 0); });
        propStore(d, m, 2, 1, r, [&](int i, double* f) { f[0] = r.at(i, 1); });
        break;
    case 1:
        propStore(d, m, 7, 3, r, [&](int i, double* f)
        {
            f[0] = r.at(i, 0);
            f[1] = r.at(i, 1);
            f[2] = r.at(i, 2);
        });
        // The deck lists the shear pairs as 12, 13, 23 and the kit as xy, yz, zx, so the last two
        // change places: values 3, 5, 4 here and 6, 8, 7 for the shear moduli.
        propStore(d, m, 8, 3, r, [&](int i, double* f)
        {
            f[0] = r.at(i, 3);
            f[1] = r.at(i, 5);
            f[2] = r.at(i, 4);
        });
        propStore(d, m, 9, 3, r, [&](int i, double* f)
        {
            f[0] = r.at(i, 6);
            f[1] = r.at(i, 8);
            f[2] = r.at(i, 7);
        });
        break;
    case 2:
        // A lamina has no constants for its third direction; the places the deck does not supply
        // are filled with 0 so that the property still has three entries.
        propStore(d, m, 7, 3, r, [&](int i, double* f)
        {
            f[0] = r.at(i, 0);
            f[1] = r.at(i, 1);
            f[2] = 0.;
        });
        propStore(d, m, 8, 3, r, [&](int i, double* f)
        {
            f[0] = r.at(i, 2);
            f[1] = f[2] = 0.;
        });
        propStore(d, m, 9, 3, r, [&](int i, double* f)
        {
            f[0] = r.at(i, 3);
            f[1] = r.at(i, 5);
            f[2] = r.at(i, 4);
        });
        break;
    default:
    {
        // Both matrix types are stored as the full 21-term lower triangle. The term tables count
        // from 1, hence the - 1 below, and terms that an orthotropic record does not mention
        // remain 0.
        const int* terms = type == 3 ? orthoTerms : anisoTerms;
        int nterm = type == 3 ? 9 : 21;
        propStore(d, m, 11, 21, r, [&](int i, double* f)
        {
            for (int t = 0; t < 21; t++)
                f[t] = 0.;
            for (int t = 0; t < nterm; t++)
                f[terms[t] - 1] = r.at(i, t);
        });
        break;
    }
    }
}

// Serves the keywords that have one value and a temperature per record; the caller chooses the
// kit's property type.
void vdm_ABAFil_ReadMaterialScalar(vdm_ABAFil* p, int type)
{
    vdm_ABAFil* d = deckOf(p);
    vis_MProp* m = d->curmaterial;
    if (!m)
        return;
    long deps = 0;
    propTypeParams(p, nullptr, 0, &deps, nullptr, nullptr);
    PropRecords r;
    propReadRecords(p, 2, deps, r);
    // propStore returns 1 only when it made a curve, so a property with one record does not mark
    // the model as nonlinear in its materials.
    if (propStore(d, m, type, 1, r, [&](int i, double* f) { f[0] = r.at(i, 0); }))
        d->matnonlin = 1;
}

void vdm_ABAFil_ReadConductivity(vdm_ABAFil* p)
{
    vdm_ABAFil* d = deckOf(p);
    vis_MProp* m = d->curmaterial;
    if (!m)
        return;
    static const char* const types[] = {"ISO", "ORTHO", "ANISO"};
    long deps = 0;
    int type = propTypeParams(p, types, 3, &deps, nullptr, nullptr);
    if (type < 0)
        return;
    // Three tables indexed by the TYPE: record length, property type and material type. The record
    // length less the temperature gives 1, 3 or 6 values, stored in the deck's own order.
    static const int leading[] = {2, 4, 7}, vtypes[] = {19, 25, 26}, mtypes[] = {0, 2, 3};
    PropRecords r;
    propReadRecords(p, leading[type], deps, r);
    propRetype(m, mtypes[type]);
    int nval = leading[type] - 1;
    if (propStore(d, m, vtypes[type], nval, r, [&](int i, double* f)
        {
            for (int t = 0; t < nval; t++)
                f[t] = r.at(i, t);
        }))
        d->matnonlin = 1;
}

void vdm_ABAFil_ReadExpansion(vdm_ABAFil* p)
{
    vdm_ABAFil* d = deckOf(p);
    vis_MProp* m = d->curmaterial;
    if (!m)
        return;
    static const char* const types[] = {"ISO", "ORTHO", "ANISO"};
    long deps = 0;
    double zero = 0.;
    int user = 0;
    int type = propTypeParams(p, types, 3, &deps, &zero, &user);
    if (type < 0)
        return;
    // The reference temperature is stored before the USER test, so it is kept even when the
    // coefficients come from a user routine and no table is read.
    if (zero != 0.)
        vis_MPropSetValued(m, 6, zero);
    if (user)
        return;
    static const int leading[] = {2, 4, 7}, vtypes[] = {4, 10, 12};
    /* the deck gives a12, a13, a23; the kit keeps xy, yz, zx */
    static const int order[] = {0, 1, 2, 3, 5, 4};
    PropRecords r;
    propReadRecords(p, leading[type], deps, r);
    int nval = leading[type] - 1;
    propStore(d, m, vtypes[type], nval, r, [&](int i, double* f)
    {
        // For the full tensor, kit position 4 takes deck value 5 (a23) and position 5 takes deck
        // value 4 (a13). The other two types are copied straight through.
        for (int t = 0; t < nval; t++)
            f[t] = r.at(i, type == 2 ? order[t] : t);
    });
}

void vdm_ABAFil_ReadFailLimits(vdm_ABAFil* p, int strain)
{
    vdm_ABAFil* d = deckOf(p);
    vis_MProp* m = d->curmaterial;
    if (!m)
        return;
    int mtype = 0;
    vis_MPropInq(m, &mtype);
    // Limits apply to a material of type 2, which *ELASTIC sets for engineering constants and
    // lamina. That keyword must therefore come before this one in the material; otherwise the
    // limits are passed over without a message.
    if (mtype != 2)
        return;
    long deps = 0;
    propTypeParams(p, nullptr, 0, &deps, nullptr, nullptr);
    PropRecords r;
    propReadRecords(p, 8, deps, r);
    if (!r.complete)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    // The five limits go to consecutive property types: 13 to 17 for stress, 34 to 38 for strain.
    // The sixth and seventh values of a record are read but not stored, and the eighth is the
    // temperature.
    int base = strain ? 34 : 13;
    for (int v = 0; v < 5; v++)
        propStore(d, m, base + v, 1, r, [&](int i, double* f) { f[0] = r.at(i, v); });
}

// All data of this keyword is in its parameters. Names other than the two known here are passed
// over without a log entry.
void vdm_ABAFil_ReadPhysicalConstants(vdm_ABAFil* p)
{
    vdm_ABAFil* d = deckOf(p);
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN];
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        double v = 0.;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        int type = propParam(pname, "STEFAN", 6) ? 13 : propParam(pname, "ABSOLU", 6) ? 14 : 0;
        if (!type || !d->gprop)
            continue;
        vdm_ABAScanDoubleAt(p->reader, i, &v);
        vis_GPropSetValued(d->gprop, type, v);
    }
}

// Resolves an ELSET parameter among the sets of p. An unknown set is logged and gives 0 with *set
// null, but setname is filled either way. The set remains the property of the name table.
int vdm_ABAFil_ElsetParam(vdm_ABAFil* p, int i, char* setname, vis_IdTran** set)
{
    vdm_ABAScanValue(p->reader, i, setname);
    void* v = nullptr;
    vdm_ABAFil_FindNamed(p, p->elsetnames, setname, &v);
    *set = (vis_IdTran*)v;
    if (!v)
        vdm_ABAFil_LogBadValue(p, i);
    return v != nullptr;
}

// An id of 0 leaves the property's id alone and changes the name only. A set WEB under keyword K
// gives "K ELSET_WEB"; longer names are cut at 255 characters.
void vdm_ABAFil_NameProp(vis_EProp* eprop, const char* keyword, const char* setname, int id)
{
    if (id)
        vis_EPropSetId(eprop, id);
    char name[256];
    snprintf(name, sizeof name, "%s ELSET_%s", keyword ? keyword : "", setname ? setname : "");
    vis_EPropSetName(eprop, name);
}

// The element class is not fixed by the keyword, since solid sections also serve elements of lower
// dimension. It is taken from the set and decides where the optional first data value goes.
void vdm_ABAFil_ReadSolidSection(vdm_ABAFil* p)
{
    SecParams sp;
    if (!secParams(p, SEC_MATERIAL | SEC_COMPOSITE | SEC_ORIENT, 3, sp))
        return;
    vis_IdTran* set = sp.set;
    int mat = sp.mat, composite = sp.composite, system = sp.system, hassystem = sp.hassystem;
    const char* setname = sp.setname;
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 2, "ELSET");
        return;
    }
    if (!composite && !mat)
    {
        vdm_ABAFil_ReportError(p, 2, "MATERIAL");
        return;
    }
    int cls = secClass(p, set);
    vis_EProp* e = secMake(p, cls, setname);
    if (!e)
        return;
    if (composite)
    {
        std::vector<Layer> layers;
        secReadLayers(p, layers);
        secStoreLayers(e, layers, true);
    }
    else
    {
        vis_EPropSetValuei(e, 0, mat);
        // The value is read for all classes, so that the data lines are consumed, but it is stored
        // for classes 5 and 1 alone. A value of 0 counts as not given.
        double t = secFirstValue(p);
        if (t != 0. && cls == 5)
            vis_EPropSetValued(e, 14, t);
        else if (t != 0. && cls == 1)
            vis_EPropSetValued(e, 7, t);
    }
    if (hassystem)
        secOrient(p, set, e, system);
    vdm_ABAFil_SetGroupAssoc(p, set, 2, secEPropId(e));
}

void vdm_ABAFil_ReadShellSection(vdm_ABAFil* p)
{
    SecParams sp;
    if (!secParams(p,
                   SEC_MATERIAL | SEC_COMPOSITE | SEC_SYMMETRIC | SEC_STACK | SEC_ORIENT |
                       SEC_OFFSET | SEC_RULE,
                   3, sp))
        return;
    vis_IdTran* set = sp.set;
    int mat = sp.mat, composite = sp.composite, symmetric = sp.symmetric, stack = sp.stack;
    int system = sp.system, hassystem = sp.hassystem, rule = sp.rule;
    double offset = sp.offset;
    const char* setname = sp.setname;
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 2, "ELSET");
        return;
    }
    if (!composite && !mat)
    {
        vdm_ABAFil_ReportError(p, 2, "MATERIAL/COMPOSITE");
        return;
    }
    vis_EProp* e = secMake(p, 2, setname);
    if (!e)
        return;
    // Left for keywords that follow and refer to the section just read.
    p->cursection = e;
    p->lasteprop = e;
    vis_EPropSetValuei(e, 6, rule);
    if (composite)
    {
        vis_EPropSetValuei(e, 89, 2);
        std::vector<Layer> layers;
        secReadLayers(p, layers);
        // Mirrors the stack before it is stored, so layers A, B become A, B, B, A and the
        // thickness sum covers the whole shell. k starts from the old size and counts down, so the
        // layers appended on the way are not visited.
        if (symmetric)
            for (size_t k = layers.size(); k-- > 0;)
                layers.push_back(layers[k]);
        double sum = secStoreLayers(e, layers, true);
        vis_EPropSetValued(e, 101, sum * offset);
    }
    else
    {
        if (!secOneLine(p))
            return;
        double t = 0.;
        vdm_ABAScanDouble(p->reader, 0, &t);
        vis_EPropSetValuei(e, 89, 0);
        vis_EPropSetValuei(e, 0, mat);
        vis_EPropSetValued(e, 7, t);
        vis_EPropSetValued(e, 101, t * offset);
    }
    if (hassystem)
        secOrient(p, set, e, system);
    // The closing order matters: secOrient may write association 4 for the elements, and
    // secApplyStack must come last to override it.
    vdm_ABAFil_SetGroupAssoc(p, set, 2, secEPropId(e));
    secApplyStack(p, set, stack, system);
}

// Three forms share this keyword: layers, a material with one thickness, or the section stiffness
// itself. Giving neither MATERIAL nor COMPOSITE is therefore no error here but selects the
// stiffness form.
void vdm_ABAFil_ReadShellGeneralSection(vdm_ABAFil* p)
{
    SecParams sp;
    if (!secParams(p, SEC_MATERIAL | SEC_COMPOSITE | SEC_STACK | SEC_ORIENT | SEC_OFFSET | SEC_NOUSER,
                   4, sp))
        return;
    vis_IdTran* set = sp.set;
    int mat = sp.mat, composite = sp.composite, stack = sp.stack;
    int system = sp.system, hassystem = sp.hassystem;
    double offset = sp.offset;
    const char* setname = sp.setname;
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 2, "ELSET");
        return;
    }
    vis_EProp* e = secMake(p, 2, setname);
    if (!e)
        return;
    p->cursection = e;
    p->lasteprop = e;
    if (composite)
    {
        vis_EPropSetValuei(e, 89, 2);
        std::vector<Layer> layers;
        secReadLayers(p, layers);
        double sum = secStoreLayers(e, layers, false);
        vis_EPropSetValued(e, 101, sum * offset);
    }
    else if (mat)
    {
        if (!secOneLine(p))
            return;
        double t = 0.;
        vdm_ABAScanDouble(p->reader, 0, &t);
        vis_EPropSetValuei(e, 89, 0);
        vis_EPropSetValuei(e, 0, mat);
        vis_EPropSetValued(e, 7, t);
        vis_EPropSetValued(e, 101, t * offset);
    }
    else
    {
        /* the section stiffness: three lines of the wall matrix, the
           alpha line, then one line per temperature point */
        vis_EPropSetValuei(e, 89, 1);
        double wall[21] = {0.}, shear[3] = {0.}, alpha[8] = {0.};
        int line = 0, hasalpha = 0;
        std::vector<double> temps, walls, shears, alphas;
        for (int nt; (nt = vdm_ABAFil_NextDataLine(p)) > 0;)
        {
            line++;
            if (line <= 3)
            {
                // The 21 terms of the triangle arrive as 8 + 8 + 5: the third line starts at
                // position 16 and stops after five values.
                int first = (line - 1) * 8, count = line == 3 ? 5 : 8;
                for (int k = 0; k < count; k++)
                    vdm_ABAScanDouble(p->reader, k, &wall[first + k]);
                if (line == 1)
                {
                    // The shear terms are not in the deck and are estimated from the first wall
                    // line. Wall terms 0, 2 and 5 of 6, 6 and 3 give 12 / 6 + 3 / 3 = 3 for both
                    // diagonal terms, and the coupling term stays 0.
                    shear[0] = shear[2] = (wall[0] + wall[2]) / 6. + wall[5] / 3.;
                    shear[1] = 0.;
                }
            }
            else if (line == 4)
            {
                for (int k = 0; k < 6; k++)
                    vdm_ABAScanDouble(p->reader, k, &alpha[k]);
                hasalpha = 1;
            }
            else
            {
                double fw = 0., fs = 0., t = 0.;
                vdm_ABAScanDouble(p->reader, 0, &fw);
                vdm_ABAScanDouble(p->reader, 1, &fs);
                vdm_ABAScanDouble(p->reader, 2, &t);
                temps.push_back(t);
                // The wall terms of the first three lines are a base that the first value of each
                // further line scales for its temperature: 0.8 stores 0.8 times all 21 terms at
                // that point.
                for (double w : wall)
                    walls.push_back(w * fw);
                for (double s : shear)
                    shears.push_back(s * fs);
                for (int k = 0; k < 8; k++)
                    alphas.push_back(k < 6 ? alpha[k] * fs : 0.);
            }
        }
        vdm_ABAFil* d = deckOf(p);
        int npts = (int)temps.size();
        // A curve needs at least two temperature points. The curves belong to the deck even if the
        // section is in a part, and a curve that could not be made leaves its property unset.
        if (npts > 1)
        {
            int c = propTableCurve(d, npts, 21, temps.data(), walls.data());
            if (c)
                vis_EPropSetValueId(e, 90, c);
            c = propTableCurve(d, npts, 3, temps.data(), shears.data());
            if (c)
                vis_EPropSetValueId(e, 92, c);
            c = propTableCurve(d, npts, 8, temps.data(), alphas.data());
            if (c)
                vis_EPropSetValueId(e, 91, c);
        }
        else
        {
            vis_EPropSetValuedv(e, 90, wall);
            vis_EPropSetValuedv(e, 92, shear);
            /* the kit keeps six wall alpha terms: the two the deck leaves
               at 0 have no place */
            if (hasalpha)
                vis_EPropSetValuedv(e, 91, alpha);
        }
    }
    if (hassystem)
        secOrient(p, set, e, system);
    vdm_ABAFil_SetGroupAssoc(p, set, 2, secEPropId(e));
    secApplyStack(p, set, stack, system);
}

void vdm_ABAFil_ReadMembraneSection(vdm_ABAFil* p)
{
    SecParams sp;
    if (!secParams(p, SEC_MATERIAL | SEC_ORIENT, 4, sp))
        return;
    vis_IdTran* set = sp.set;
    int mat = sp.mat, system = sp.system, hassystem = sp.hassystem;
    const char* setname = sp.setname;
    if (!set || !mat)
    {
        vdm_ABAFil_ReportError(p, 2, set ? "MATERIAL" : "ELSET");
        return;
    }
    int cls = secClass(p, set);
    vis_EProp* e = secMake(p, cls, setname);
    if (!e)
        return;
    vis_EPropSetValuei(e, 0, mat);
    // Called for all classes so that the data lines are consumed, though the thickness is stored
    // for class 3 alone.
    double t = secFirstValue(p);
    if (cls == 3)
        vis_EPropSetValued(e, 7, t);
    if (hassystem)
        secOrient(p, set, e, system);
    vdm_ABAFil_SetGroupAssoc(p, set, 2, secEPropId(e));
}

// Makes no property: the keyword just sets the orientation and stack direction of the elements in
// the set, hence the null passed to secOrient.
void vdm_ABAFil_ReadCohesiveSection(vdm_ABAFil* p)
{
    SecParams sp;
    if (!secParams(p, SEC_STACK | SEC_ORIENT, 3, sp))
        return;
    vis_IdTran* set = sp.set;
    int stack = sp.stack, system = sp.system, hassystem = sp.hassystem;
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 2, "ELSET");
        return;
    }
    if (hassystem)
        secOrient(p, set, nullptr, system);
    secApplyStack(p, set, stack, system);
}

// The counterpart of vdm_ABAFil_FindMaterial for coordinate systems, with the same find-or-create
// rule and the same results on failure. A system made here has an id and a name but no geometry
// until vdm_ABAFil_ReadOrientation fills it.
void vdm_ABAFil_FindCoordSys(vdm_ABAFil* p, const char* name, int* id, vis_CoordSys** cs)
{
    vdm_ABAFil* d = deckOf(p);
    *id = 0;
    if (cs)
        *cs = nullptr;
    if (!name || !name[0] || !d->coordsysnames)
        return;
    void* v = nullptr;
    vsy_DictionaryLookup(d->coordsysnames, name, &v);
    vis_CoordSys* c = (vis_CoordSys*)v;
    if (!c)
    {
        c = vis_CoordSysBegin();
        if (!c)
            return;
        int n = d->numcoordsys + 1;
        d->numcoordsys = n;
        vis_CoordSysSetId(c, n);
        vis_CoordSysSetName(c, name);
        vsy_HashTableInsert(d->coordsys, n, c);
        vsy_DictionaryInsert(d->coordsysnames, name, c);
    }
    vis_CoordSysGetId(c, id);
    if (cs)
        *cs = c;
}

// Called with a reading number. Reading 1 records orientations given by element nodes as a
// property set on the system; reading 2 computes the triad of the others, which may need node
// coordinates. In the remaining combinations the data lines are consumed and only the system type
// is set.
void vdm_ABAFil_ReadOrientation(vdm_ABAFil* p, int reading)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "";
    vis_CoordSys* cs = nullptr;
    int definition = 0, system = 1, zrect = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        // Remembers the last parameter name, which the error below reports when no NAME gave a
        // system.
        snprintf(last, sizeof last, "%s", pname);
        vdm_ABAScanValue(p->reader, i, value);
        if (propParam(pname, "NAME", 4))
        {
            int id = 0;
            vdm_ABAFil_FindCoordSys(p, value, &id, &cs);
        }
        else if (propParam(pname, "DEFINITION", 4))
        {
            if (propParam(value, "COORDINATES", 2))
                definition = 0;
            else if (propParam(value, "NODES", 2))
                definition = 1;
            else if (propParam(value, "OFFSETTONODES", 2))
                definition = 2;
            else
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (propParam(pname, "SYSTEM", 4))
        {
            // A repeated SYSTEM parameter starts afresh, so an earlier ZRECTANGULAR does not
            // linger.
            zrect = 0;
            if (propParam(value, "RECTANGULAR", 2))
                system = 1;
            else if (propParam(value, "CYLINDRICAL", 2))
                system = 2;
            else if (propParam(value, "SPHERICAL", 2))
                system = 3;
            else if (propParam(value, "ZRECTANGULAR", 2))
            {
                system = 1;
                zrect = 1;
            }
            else
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!cs)
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    double a[3] = {0., 0., 0.}, b[3] = {0., 0., 0.}, c[3] = {0., 0., 0.}, alpha = 0.;
    int idir = 0, line = 0;
    vsy_PropSet* ps = nullptr;
    if (reading == 1 && definition == 2)
    {
        void* old = nullptr;
        // If the orientation was read before, the system still holds an earlier set. It is
        // released only after the new one has replaced it, so the system never points to freed
        // memory.
        vis_CoordSysGetObject(cs, 1060, &old);
        ps = vsy_PropSetBegin();
        if (ps)
        {
            vis_CoordSysSetObject(cs, 1060, ps);
            if (old)
                vsy_PropSetEnd((vsy_PropSet*)old);
        }
    }
    int nodes[3] = {0, 0, 0};
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        line++;
        if (ps)
        {
            if (line == 1)
                for (int k = 0; k < 3; k++)
                    vdm_ABAScanInteger(p->reader, k, &nodes[k]);
            else
            {
                vdm_ABAScanInteger(p->reader, 0, &idir);
                vdm_ABAScanDouble(p->reader, 1, &alpha);
            }
            // Inserted after each line, so a deck that stops after the node line still leaves a
            // complete set, with idir 1 and alpha 0. A second line then replaces those two.
            // secOrient reads the set back under the same names.
            vsy_PropSetInserti(ps, "n1", nodes[0]);
            vsy_PropSetInserti(ps, "n2", nodes[1]);
            vsy_PropSetInserti(ps, "n3", nodes[2]);
            vsy_PropSetInserti(ps, "idir", idir ? idir : 1);
            vsy_PropSetInsertd(ps, "alpha", alpha);
            continue;
        }
        if (reading != 2 || definition == 2)
            continue;
        if (line == 1 && definition == 0)
        {
            // Nine coordinates: points a and b, then the origin c. Coordinates left out keep their
            // 0, so a line of six values puts the origin at the global one.
            vdm_ABAScanDouble3(p->reader, 0, a);
            vdm_ABAScanDouble3(p->reader, 3, b);
            vdm_ABAScanDouble3(p->reader, 6, c);
        }
        else if (line == 1)
        {
            // The same three points given by node labels, which are translated to internal node
            // numbers before the coordinates are fetched.
            double* pts[3] = {a, b, c};
            for (int k = 0; k < 3; k++)
            {
                int label = 0, node = 0;
                vdm_ABAScanInteger(p->reader, k, &label);
                if (k == 2 && label == 0)
                    break; /* the origin */
                if (p->nodelabels)
                    vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &node);
                if (node > 0)
                    vis_ConnectCoordsdv(p->connect, 1, &node, (double(*)[3])pts[k]);
            }
        }
        else
        {
            vdm_ABAScanInteger(p->reader, 0, &idir);
            vdm_ABAScanDouble(p->reader, 1, &alpha);
        }
    }
    vis_CoordSysDef(cs, system);
    if (reading != 2 || definition == 2)
        return;
    // csysgen is a working object shared with other readers: it is defined, turned and read out
    // here, and then reset at the end. zrect changes how the two points are taken, not the system
    // type.
    vsy_CSystem* g = p->csysgen;
    vsy_CSystemDefPoints(g, zrect ? 2 : 0, system, c, a, b);
    if (idir == 0)
        idir = 1;
    /* a right-hand turn by alpha about the local axis, as the directions
       of element-node orientations turn: the kit's turn is the other way */
    if (alpha != 0.)
        vsy_CSystemRotate(g, idir, -alpha * 0.017453292519943295);
    int type = 0;
    double origin[3], triad[9];
    vsy_CSystemGetOriginTriad(g, &type, origin, triad);
    vis_CoordSysSetOriginTriad(cs, origin, triad);
    /* *NODE with SYSTEM takes this system afresh: leave it as it was */
    vsy_CSystemDef(g, 1);
}

// Finds, for each element of the set, the direction from its first node to its node n1, where n1
// is a position in the element's node list and not a label. The code reports the form: -9 when
// that is the element's own first edge, -4 when a vector was stored in matdirs. It is left alone
// if no element qualifies.
void vdm_ABAFil_NodeDirections(vdm_ABAFil* p, vis_IdTran* set, int n1, int n2, int idir, int* code,
                               double alpha)
{
    (void)n2; /* the direction runs from the first node to n1 alone */
    int n = 0;
    vis_IdTranInq(set, &n);
    // Name of the element type that rec describes. Neighbouring elements are mostly alike in type,
    // so the lookup is repeated only when the name changes.
    char last[9] = "";
    vdm_ABAFilElemType rec;
    memset(&rec, 0, sizeof rec);
    for (int k = 1; k <= n; k++)
    {
        int el = 0;
        vis_IdTranGetId(set, k, &el);
        if (el <= 0 || el > p->numelem)
            continue;
        int shape = 0, mi = 0, mj = 0, mk = 0, nn = 0, w[2] = {0, 0};
        vis_ConnectTopology(p->connect, el, &shape, &mi, &mj, &mk);
        vis_ConnectElemAssoc(p->connect, 31, 1, &el, &w[0]);
        vis_ConnectElemAssoc(p->connect, 32, 1, &el, &w[1]);
        char tname[9];
        // The type name is packed into two integers, four characters each with the lowest byte
        // first, padded with blanks. 0x20203353 followed by four blanks unpacks to "S3".
        for (int b = 0; b < 8; b++)
            tname[b] = (char)(((unsigned)w[b / 4] >> (8 * (b % 4))) & 0xff);
        tname[8] = '\0';
        for (int b = 7; b >= 0 && tname[b] == ' '; b--)
            tname[b] = '\0';
        if (strcmp(tname, last) != 0)
        {
            int key = -1;
            vdm_ABAFil_FindElemType(p->uelkeys, p->ueltypes, tname, &key, &rec);
            // Clears the record of an unknown type so that the variant of the previous type is not
            // used for it.
            if (key < 0)
                memset(&rec, 0, sizeof rec);
            snprintf(last, sizeof last, "%s", tname);
        }
        std::vector<int> ix(512);
        vis_ConnectElemNode(p->connect, el, &nn, ix.data());
        if (nn <= 0 || n1 < 1 || n1 > nn || nn > 512)
            continue;
        // The variant tells vdm_ConnOrderApply which node ordering the element type uses in the
        // deck. The block below replaces it, along with the node count, for elements of 27 or 15
        // nodes with extents 3, 0, 0.
        int variant = rec.variant;
        if (mi == 3 && mj == 0 && mk == 0 && (nn == 27 || nn == 15))
        {
            vis_ElemNodeNum(shape, 3, 0, 0, &nn);
            variant = 1;
        }
        /* the kit position of each deck position */
        std::vector<int> deck((size_t)nn), kit((size_t)nn);
        for (int j = 0; j < nn; j++)
            deck[(size_t)j] = j + 1;
        // Sends the positions 1 to nn through the same reordering as the nodes. kit[j] then tells
        // which deck position ended up at kit position j, and the loop below inverts this for
        // positions 1 and n1. If kit starts 1, 5, 2 and n1 is 2, far becomes 2.
        vdm_ConnOrderApply(p->connorder, nn, shape, variant, deck.data(), kit.data());
        int first = 0, far = 0;
        for (int j = 0; j < nn; j++)
        {
            if (kit[(size_t)j] == 1)
                first = j;
            if (kit[(size_t)j] == n1)
                far = j;
        }
        int ne = 0, edge[32] = {0};
        vis_ElemEdgeNodes(shape, mi, mj, mk, 0, &ne, edge);
        // The edge list runs from end to end with any midside nodes between, so its first and last
        // entries are compared. A turn by alpha leaves the edge, so a nonzero angle always needs a
        // stored vector.
        if (ne >= 2 && first == edge[0] && far == edge[ne - 1] && alpha == 0.)
        {
            *code = -9;
            continue;
        }
        // The array is made on first need, so a set whose elements all follow their first edge
        // allocates nothing.
        if (!vdm_ABAFil_MatDirs(p))
            return;
        double x0[3], x1[3];
        vis_ConnectCoordsdv(p->connect, 1, &ix[(size_t)first], &x0);
        vis_ConnectCoordsdv(p->connect, 1, &ix[(size_t)far], &x1);
        double d[3] = {x1[0] - x0[0], x1[1] - x0[1], x1[2] - x0[2]};
        // The vector is brought to unit length when it is turned; otherwise it is stored with the
        // length between the two nodes. A zero vector is not divided.
        if (alpha != 0.)
        {
            double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (len > 0.)
                for (double& c : d)
                    c /= len;
            double a = alpha * 0.017453292519943295, cs = cos(a), sn = sin(a);
            // The component pairs are cyclic, (1,2), (2,0) and (0,1), which keeps the turn
            // right-handed for each axis. With idir 3 and alpha 90, the vector (1,0,0) becomes
            // (0,1,0). Values other than 1 and 2 act as 3.
            int u = idir == 1 ? 1 : idir == 2 ? 2 : 0, v = idir == 1 ? 2 : idir == 2 ? 0 : 1;
            double du = d[u], dv = d[v];
            d[u] = cs * du - sn * dv;
            d[v] = sn * du + cs * dv;
        }
        vis_ElemDatSetDatadv(p->matdirs, el, 0, d);
        *code = -4;
    }
}

namespace vdm_abafilpropimpl
{
// Creates an element vector array on first use and returns the same one afterwards. It is sized by
// numelem at that moment, so the elements have to be counted before the first call. Null is
// returned when creation fails, and a later call tries again.
vis_ElemDat* propElemVectors(vdm_ABAFil* p, vis_ElemDat** dirs)
{
    if (!*dirs)
    {
        *dirs = vis_ElemDatBegin();
        if (!*dirs)
            return nullptr;
        vis_ElemDatPre(*dirs, 4);
        vis_ElemDatDef(*dirs, p->numelem, 4, 0, 1);
        vis_ElemDatSetObject(*dirs, VIS_GRIDFUN, p->gridfun);
    }
    return *dirs;
}
} // namespace vdm_abafilpropimpl

vis_ElemDat* vdm_ABAFil_ElemDirs(vdm_ABAFil* p)
{
    return vdm_abafilpropimpl::propElemVectors(p, &p->elemdirs);
}

vis_ElemDat* vdm_ABAFil_MatDirs(vdm_ABAFil* p)
{
    return vdm_abafilpropimpl::propElemVectors(p, &p->matdirs);
}

// Like secMake but without a name, which the caller can add through vdm_ABAFil_NameProp. Both draw
// on the same counter, so ids do not collide within p. On failure *id is 0.
vis_EProp* vdm_ABAFil_NewProp(vdm_ABAFil* p, int eclass, int* id)
{
    vis_EProp* e = vis_EPropBegin();
    *id = 0;
    if (!e)
        return nullptr;
    vis_EPropDef(e, eclass);
    *id = ++p->numeprop;
    vis_EPropSetId(e, *id);
    vsy_HashTableInsert(p->eprops, *id, e);
    return e;
}

vdm_ABAFil* vdm_ABAFil_DeckOf(vdm_ABAFil* p)
{
    return deckOf(p);
}

// Lets other readers pass a part object: the curve still goes to the deck, where its id is unique.
int vdm_ABAFil_TableCurve(vdm_ABAFil* p, int npts, int nval, const double* t, const double* f)
{
    return propTableCurve(deckOf(p), npts, nval, t, f);
}

void vdm_ABAFil_Hyperelastic(vdm_ABAFil* p)
{
    /* materials are the deck's, also when a part names them */
    vis_MProp* m = deckOf(p)->curmaterial;
    if (!m)
        return;
    int form = 0, order = 1; /* 0 polynomial, 1 neo-Hooke, 2 Mooney-Rivlin */
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN];
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (propParam(pname, "NEOHOOKE", 4))
            form = 1;
        else if (propParam(pname, "MOONEY_RIVLIN", 4))
            form = 2;
        else if (propParam(pname, "POLYNOMIAL", 4))
            form = 0;
        else if (strcmp(pname, "N") == 0)
            vdm_ABAScanIntegerAt(p->reader, i, &order);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    double c[27] = {0.}, dv[6] = {0.};
    if (vdm_ABAFil_NextDataLine(p) > 0)
    {
        // The two named forms have fixed layouts on the first line: neo-Hooke one coefficient and
        // one volumetric value, Mooney-Rivlin two coefficients and then the volumetric value.
        // Further lines are consumed unread.
        if (form == 1)
        {
            c[0] = vdm_ABAFil_FieldReal(p, 0);
            dv[0] = vdm_ABAFil_FieldReal(p, 1);
        }
        else if (form == 2)
        {
            c[0] = vdm_ABAFil_FieldReal(p, 0);
            c[1] = vdm_ABAFil_FieldReal(p, 1);
            dv[0] = vdm_ABAFil_FieldReal(p, 2);
        }
        while (vdm_ABAFil_NextDataLine(p) > 0)
            ;
    }
    // The named forms are of first order by definition, so an N given beside them has no effect.
    if (form != 0)
        order = 1;
    /* retyped, not redefined: the material keeps what its other keywords
       gave it */
    propRetype(m, 4);
    vis_MPropSetValuei(m, 31, order);
    vis_MPropSetValuedv(m, 29, c);
    vis_MPropSetValuedv(m, 30, dv);
}
