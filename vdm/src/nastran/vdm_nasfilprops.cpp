/* vdm_nasfilprops.cpp - NASTRAN property values into kit element
 * properties: the property dictionary, the property cards' storing
 * routines and the implicit properties of elements that carry their own
 * values. Every reader of a NASTRAN model calls the same routines, so one
 * card gives the same property whatever file it came from. */
#include "vdm_nasfilprops.h"

#include "vis_connect.h"
#include "vis_eprop.h"
#include "vsy_dictionary.h"

#include <stdio.h>
#include <string.h>

#include <cmath>
#include <set>

namespace vdm_nasfilpropsimpl
{
// Builds the key under which a property is entered and found: PSHELL 7 gives "PSHELL   0 7", the
// callers having padded the name to 8 characters. Property cards use 0 for the first number, while
// implicit properties put their own id there and the element's PID second.
void key(char* text, size_t size, const char* name, int a, int b)
{
    snprintf(text, size, "%s %d %d", name, a, b);
}

vis_EProp* makeProp(int eclass)
{
    vis_EProp* e = vis_EPropBegin();
    if (e)
        vis_EPropDef(e, eclass);
    return e;
}

/* the property of this card and id to fill: the one registered already,
   else a new one registered now */
vis_EProp* shared(vsy_Dictionary* dict, const char* name, int pid, int eclass)
{
    // Used for PSHELL, PBAR and PBEAM, where a second card with the same id writes into the
    // property already registered. The id is set and the key entered here, before the values are
    // filled in, so those routines do not call vdm_NASFilDictKey themselves.
    vis_EProp* e = vdm_NASFilDictFind(dict, name, pid);
    if (e)
        return e;
    e = makeProp(eclass);
    if (e)
    {
        vis_EPropSetId(e, pid);
        vdm_NASFilDictKey(dict, name, 0, pid, e);
    }
    return e;
}

// Makes a property that no dictionary holds yet. The caller fills it and then hands it to
// vdm_NASFilDictKey, which ends a property registered earlier under the same key, so the last card
// of an id wins.
vis_EProp* fresh(int pid, int eclass)
{
    vis_EProp* e = makeProp(eclass);
    if (e)
        vis_EPropSetId(e, pid);
    return e;
}

void setIfNonZero(vis_EProp* e, int type, double v)
{
    if (v != 0.0)
        vis_EPropSetValued(e, type, v);
}

bool anyNonZero(const double* v, int n)
{
    for (int k = 0; k < n; k++)
        if (v[k] != 0.0)
            return true;
    return false;
}

void setTriple(vis_EProp* e, int type, const double v[3])
{
    if (anyNonZero(v, 3))
        vis_EPropSetValuedv(e, type, v);
}
} // namespace vdm_nasfilpropsimpl

using namespace vdm_nasfilpropsimpl;

void vdm_NASFilDictKey(vsy_Dictionary* dict, const char* name, int a, int b, vis_EProp* prop)
{
    if (!dict || !prop)
        return;
    char text[256];
    key(text, sizeof text, name, a, b);
    // The old entry is looked up before the insert, which puts the new pointer in its place;
    // afterwards the old property could no longer be reached to end it. When the same property is
    // entered again, as implicitProp does for a repeated element, old equals prop and nothing is
    // ended.
    void* old = nullptr;
    vsy_DictionaryLookup(dict, text, &old);
    vsy_DictionaryInsert(dict, text, prop);
    /* a property card's property sits under one key only, so the one it
       replaces is held by nothing else */
    if (old && old != prop)
        vis_EPropEnd((vis_EProp*)old);
}

vis_EProp* vdm_NASFilDictFind(vsy_Dictionary* dict, const char* name, int b)
{
    if (!dict)
        return nullptr;
    char text[256];
    key(text, sizeof text, name, 0, b);
    void* v = nullptr;
    vsy_DictionaryLookup(dict, text, &v);
    return (vis_EProp*)v;
}

// An implicit property is held by both dictionaries, so ending properties while walking them would
// end it twice. The set keeps each pointer once, and the properties are ended only after both
// dictionaries are cleared. Either dictionary may be null. The dictionaries themselves are emptied
// but not ended.
void vdm_NASFilPropsFree(vsy_Dictionary* dict, vsy_Dictionary* implicit)
{
    std::set<void*> props;
    vsy_Dictionary* both[2] = {dict, implicit};
    for (vsy_Dictionary* d : both)
    {
        if (!d)
            continue;
        vsy_DictionaryInitIter(d);
        for (;;)
        {
            char* k = nullptr;
            void* v = nullptr;
            vsy_DictionaryNextIter(d, &k, &v);
            if (!k)
                break;
            if (v)
                props.insert(v);
        }
        vsy_DictionaryClear(d);
    }
    for (void* v : props)
        vis_EPropEnd((vis_EProp*)v);
}

// Serves PSOLID, PSOLCZ, PLSOLID and PLPLANE. cordmgiven separates a card that has the CORDM
// field, where even 0 is stored, from one without it. thickness and nsm have no such flag, and 0
// leaves them out.
void vdm_NASFilStoreSolidProp(vsy_Dictionary* dict, const char* name, int pid, int mid,
                              int cordmgiven, int cordm, double thickness, double nsm)
{
    vis_EProp* e = fresh(pid, 1);
    if (!e)
        return;
    vis_EPropSetValuei(e, 0, mid);
    if (cordmgiven)
        vis_EPropSetValuei(e, 5, cordm);
    setIfNonZero(e, 7, thickness);
    setIfNonZero(e, 11, nsm);
    vdm_NASFilDictKey(dict, name, 0, pid, e);
}

// Nothing is stored when MID1 and MID2 are the property id plus 100000000 and plus 200000000, as
// for PID 7 with 100000007 and 200000007. The sums are made in long long because a large id would
// overflow an int.
void vdm_NASFilStorePSHELL(vsy_Dictionary* dict, int pid, int mid1, int mid2, int mid3, int mid4,
                           double t, double nsm, double bend, double tst, double z1, double z2,
                           int z1given, int z2given)
{
    /* the solver's own stand-in for a composite: no property of its own */
    if ((long long)mid1 == (long long)pid + 100000000 &&
        (long long)mid2 == (long long)pid + 200000000)
        return;
    vis_EProp* e = shared(dict, "PSHELL  ", pid, 2);
    if (!e)
        return;
    // Value 89 is 0 only when MID1, MID2 and MID3 are the same and MID4 is 0; otherwise it is 4.
    // MID1 5 with MID2 and MID3 both 0 therefore gives 4, since 0 differs from 5.
    vis_EPropSetValuei(e, 89, (mid2 != mid1 || mid3 != mid1 || mid4 != 0) ? 4 : 0);
    vis_EPropSetValuei(e, 0, mid1);
    setIfNonZero(e, 7, t);
    vis_EPropSetValued(e, 10, bend == 0.0 ? 1.0 : bend);
    vis_EPropSetValued(e, 9, tst == 0.0 ? 0.8333333333333334 : tst);
    setIfNonZero(e, 11, nsm);
    if (z1given)
        vis_EPropSetValued(e, 12, z1);
    if (z2given)
        vis_EPropSetValued(e, 13, z2);
    vis_EPropSetValuei(e, 1, mid2);
    vis_EPropSetValuei(e, 2, mid3);
    vis_EPropSetValuei(e, 3, mid4);
}

void vdm_NASFilStorePSHEAR(vsy_Dictionary* dict, int pid, int mid, double t, double nsm,
                           double f1, double f2)
{
    vis_EProp* e = fresh(pid, 3);
    if (!e)
        return;
    vis_EPropSetValuei(e, 0, mid);
    vis_EPropSetValued(e, 7, t);
    vis_EPropSetValued(e, 11, nsm);
    vis_EPropSetValued(e, 87, f1);
    vis_EPropSetValued(e, 88, f2);
    vdm_NASFilDictKey(dict, "PSHEAR  ", 0, pid, e);
}

void vdm_NASFilStorePBAR(vsy_Dictionary* dict, int pid, int mid, double a, double i1, double i2,
                         double i12, double j, double k1, double k2, double nsm,
                         const double cdef[8])
{
    vis_EProp* e = shared(dict, "PBAR    ", pid, 4);
    if (!e)
        return;
    vis_EPropSetValuei(e, 81, 0);
    vis_EPropSetValuei(e, 0, mid);
    vis_EPropSetValued(e, 14, a);
    // The two inertias change places: I2 goes to value 15 and I1 to value 16. vdm_NASFilStorePBEAM
    // does the same, and the two routines must stay alike.
    vis_EPropSetValued(e, 15, i2);
    vis_EPropSetValued(e, 16, i1);
    vis_EPropSetValued(e, 17, i12);
    vis_EPropSetValued(e, 18, j);
    vis_EPropSetValued(e, 19, k1);
    vis_EPropSetValued(e, 20, k2);
    setIfNonZero(e, 11, nsm);
    if (cdef && anyNonZero(cdef, 8))
        for (int k = 0; k < 4; k++)
        {
            /* y and z of the point at end A, then the same at end B */
            double v[4] = {cdef[2 * k], cdef[2 * k + 1], cdef[2 * k], cdef[2 * k + 1]};
            vis_EPropSetValuedv(e, 30 + k, v);
        }
}

void vdm_NASFilStorePTUBE(vsy_Dictionary* dict, int pid, int mid, double od, double t, double od2,
                          double nsm)
{
    vis_EProp* e = fresh(pid, 4);
    if (!e)
        return;
    vis_EPropSetValuei(e, 0, mid);
    vis_EPropSetValuei(e, 81, 5);
    // The dimensions of end A start at index 0 and those of end B at 20, each as radius and wall
    // thickness. A diameter of 50 with a wall of 2 gives 25 and 2 at both ends; a second diameter
    // of 30 makes end B 15 and 2.
    double dims[40] = {0};
    dims[0] = od / 2;
    dims[1] = t;
    /* a tube with no second diameter is uniform: end B is end A (read as
       0 it was a tube narrowing to a point) */
    dims[20] = (od2 != 0.0 ? od2 : od) / 2;
    dims[21] = t;
    vis_EPropSetValuedv(e, 82, dims);
    vis_EPropSetValued(e, 11, nsm);
    vdm_NASFilDictKey(dict, "PTUBE   ", 0, pid, e);
}

namespace vdm_nasfilpropsimpl
{
/* PROD and CONROD: a beam with torsion, else a truss */
void rodValues(vis_EProp* e, int mid, double a, double j, double c, double nsm)
{
    // The caller must have defined e with class 4 when j is not 0 and class 5 when it is 0, by the
    // same test as here, because the values stored differ with it. The beam form gets zero
    // inertias, as these cards give torsion but no bending values.
    vis_EPropSetValuei(e, 0, mid);
    if (j != 0.0)
    {
        vis_EPropSetValuei(e, 81, 0);
        vis_EPropSetValued(e, 14, a);
        vis_EPropSetValued(e, 18, j);
        vis_EPropSetValued(e, 15, 0.0);
        vis_EPropSetValued(e, 16, 0.0);
        vis_EPropSetValued(e, 17, 0.0);
    }
    else
        vis_EPropSetValued(e, 14, a);
    setIfNonZero(e, 29, c);
    setIfNonZero(e, 11, nsm);
}
} // namespace vdm_nasfilpropsimpl

void vdm_NASFilStorePROD(vsy_Dictionary* dict, int pid, int mid, double a, double j, double c,
                         double nsm)
{
    vis_EProp* e = fresh(pid, j != 0.0 ? 4 : 5);
    if (!e)
        return;
    rodValues(e, mid, a, j, c, nsm);
    vdm_NASFilDictKey(dict, "PROD    ", 0, pid, e);
}

void vdm_NASFilStorePDAMP(vsy_Dictionary* dict, int pid, double b)
{
    vis_EProp* e = fresh(pid, 9);
    if (!e)
        return;
    vis_EPropSetValued(e, 48, b);
    vdm_NASFilDictKey(dict, "PDAMP   ", 0, pid, e);
}

void vdm_NASFilStorePELAS(vsy_Dictionary* dict, int pid, double k, double ge, double s)
{
    vis_EProp* e = fresh(pid, 9);
    if (!e)
        return;
    vis_EPropSetValued(e, 47, k);
    setIfNonZero(e, 137, ge);
    setIfNonZero(e, 65, s);
    vdm_NASFilDictKey(dict, "PELAS   ", 0, pid, e);
}

void vdm_NASFilStorePMASS(vsy_Dictionary* dict, int pid, double m)
{
    vis_EProp* e = fresh(pid, 13);
    if (!e)
        return;
    vis_EPropSetValued(e, 51, m);
    vdm_NASFilDictKey(dict, "PMASS   ", 0, pid, e);
}

void vdm_NASFilStorePBUSH(vsy_Dictionary* dict, int pid, const double k[6], const double b[6],
                          double sa, double st, double ea, double et, const double ge[6])
{
    vis_EProp* e = fresh(pid, 9);
    if (!e)
        return;
    // Each set of six is split into its first three and last three components, translations and
    // rotations, held as separate values. A triple of zeros is left out, but a triple such as
    // 1000, 0, 0 is stored with its zeros.
    setTriple(e, 74, k);
    setTriple(e, 75, k + 3);
    setTriple(e, 76, b);
    setTriple(e, 77, b + 3);
    setTriple(e, 138, ge);
    setTriple(e, 139, ge + 3);
    vis_EPropSetValued(e, 78, sa);
    vis_EPropSetValued(e, 29, st);
    vis_EPropSetValued(e, 79, ea);
    vis_EPropSetValued(e, 80, et);
    vdm_NASFilDictKey(dict, "PBUSH   ", 0, pid, e);
}

void vdm_NASFilStorePWELD(vsy_Dictionary* dict, int pid, int mid, double d)
{
    vis_EProp* e = fresh(pid, 4);
    if (!e)
        return;
    vis_EPropSetValuei(e, 0, mid);
    vis_EPropSetValued(e, 26, 0.0);
    vis_EPropSetValued(e, 27, d);
    vdm_NASFilDictKey(dict, "PWELD   ", 0, pid, e);
}

void vdm_NASFilStorePFAST(vsy_Dictionary* dict, int pid, double d, int mcid, int mflag,
                          const double kt[3], const double kr[3], double mass, double ge)
{
    (void)d;
    (void)mcid;
    (void)mflag;
    vis_EProp* e = fresh(pid, 9);
    if (!e)
        return;
    vis_EPropSetValuedv(e, 74, kt);
    vis_EPropSetValuedv(e, 75, kr);
    setIfNonZero(e, 51, mass);
    setIfNonZero(e, 137, ge);
    vdm_NASFilDictKey(dict, "PFAST   ", 0, pid, e);
}

void vdm_NASFilStorePGAP(vsy_Dictionary* dict, int pid, double u0, double f0, double ka,
                         double kb, double kt, double mu1, double mu2, double tmax, double mar)
{
    vis_EProp* e = fresh(pid, 7);
    if (!e)
        return;
    vis_EPropSetValued(e, 34, u0);
    vis_EPropSetValued(e, 35, f0);
    vis_EPropSetValued(e, 36, ka);
    vis_EPropSetValued(e, 37, kb);
    vis_EPropSetValued(e, 38, kt);
    // A TMAX of -1 selects the first form, and the limit of -0.99999 allows for rounding. Friction
    // is then stored in the order mu1, mu2, mu1, mu2, while the other form stores mu1, mu1, mu2,
    // mu2, so the two blocks cannot be merged.
    if (tmax < -0.99999)
    {
        vis_EPropSetValued(e, 39, mu1);
        vis_EPropSetValued(e, 40, mu2);
        vis_EPropSetValued(e, 41, mu1);
        vis_EPropSetValued(e, 42, mu2);
        vis_EPropSetValued(e, 43, 0.0);
        vis_EPropSetValued(e, 44, 0.0);
    }
    else
    {
        /* a TMAX between -0.99999 and 0 has no meaning of its own: it is
           taken as 0, the solver's default, so that no value is left out */
        vis_EPropSetValued(e, 39, mu1);
        vis_EPropSetValued(e, 40, mu1);
        vis_EPropSetValued(e, 41, mu2);
        vis_EPropSetValued(e, 42, mu2);
        vis_EPropSetValued(e, 43, tmax < 0.0 ? 0.0 : tmax);
        // MAR is a ratio, so it is stored multiplied by KA: KA 1e6 and MAR 100 give 1e8.
        vis_EPropSetValued(e, 44, ka * mar);
    }
    vdm_NASFilDictKey(dict, "PGAP    ", 0, pid, e);
}

void vdm_NASFilStorePVISC(vsy_Dictionary* dict, int pid, double ce, double cr)
{
    vis_EProp* e = fresh(pid, 9);
    if (!e)
        return;
    double c[3] = {ce, ce, ce}, r[3] = {cr, cr, cr};
    vis_EPropSetValuedv(e, 76, c);
    vis_EPropSetValuedv(e, 77, r);
    vdm_NASFilDictKey(dict, "PVISC   ", 0, pid, e);
}

void vdm_NASFilStorePHBDY(vsy_Dictionary* dict, int pid, double af)
{
    vis_EProp* e = fresh(pid, 14);
    if (!e)
        return;
    vis_EPropSetValued(e, 14, af);
    vis_EPropSetValued(e, 64, 1.0);
    vdm_NASFilDictKey(dict, "PHBDY   ", 0, pid, e);
}

/* ---- implicit properties ---- */

namespace vdm_nasfilpropsimpl
{
// Pads on the right to 8 characters, CONM2 becoming CONM2 and three blanks, so that implicit
// properties get keys of the same shape as the padded names of the property cards. A longer name
// is cut to 8.
void padName(char out[9], const char* name)
{
    snprintf(out, 9, "%-8s", name);
}

/* the implicit property of this value text: found, or made by `make` and
   numbered; registered under the card name with its id and the element's
   PID, and named by the last element's miscid */
template <class Make>
int implicitProp(vsy_Dictionary* dict, vsy_Dictionary* implicit, vis_Connect* mesh,
                 const char* card, int pid, const char* text, Make make)
{
    // The text is the identity of the property: an element whose text is already known gets the
    // existing property, and make is not run. Two CONM2 elements with the same mass, offset and
    // inertia thus share one id.
    if (!dict || !implicit)
        return 0;
    void* v = nullptr;
    vsy_DictionaryLookup(implicit, text, &v);
    vis_EProp* e = (vis_EProp*)v;
    int id = 0;
    if (e)
        vis_EPropGetId(e, &id);
    else
    {
        e = vis_EPropBegin();
        if (!e)
            return 0;
        make(e);
        vsy_DictionaryInsert(implicit, text, e);
        // The id is the count after the insert, so the first implicit property gets 1 and the next
        // 2. This needs the insert before the count, and ids stay distinct only while no single
        // entry is removed from implicit.
        vsy_DictionaryCount(implicit, &id);
        vis_EPropSetId(e, id);
    }
    char name[9];
    padName(name, card);
    vdm_NASFilDictKey(dict, name, id, pid, e);
    if (mesh)
    {
        // The number of elements serves as the number of the current element, so the reader must
        // have added the element to mesh before calling. With no mesh or no elements the id is
        // still returned but is attached to nothing.
        int n = 0;
        vis_ConnectNumber(mesh, 4, &n);
        if (n > 0)
            vis_ConnectSetElemAssoc(mesh, 15, n, id);
    }
    return id;
}
} // namespace vdm_nasfilpropsimpl

int vdm_NASFilStoreCONROD(vsy_Dictionary* dict, vsy_Dictionary* implicit, vis_Connect* mesh,
                          int mid, double a, double j, double c, double nsm)
{
    char text[256];
    snprintf(text, sizeof text, "CONROD %d %e %e %e %e", mid, a, j, c, nsm);
    return implicitProp(dict, implicit, mesh, "CONROD", 0, text, [&](vis_EProp* e) {
        vis_EPropDef(e, j != 0.0 ? 4 : 5);
        rodValues(e, mid, a, j, c, nsm);
    });
}

int vdm_NASFilStoreCONM1(vsy_Dictionary* dict, vsy_Dictionary* implicit, vis_Connect* mesh,
                         const double m[21])
{
    char text[1024];
    // len is where the next number goes. A number takes at most 15 characters with its blank, so
    // 21 of them after the name end at 320 at most, and the room left in text cannot drop below 0.
    int len = snprintf(text, sizeof text, "CONM1");
    for (int k = 0; k < 21; k++)
        len += snprintf(text + len, sizeof text - (size_t)len, " %e", m[k]);
    return implicitProp(dict, implicit, mesh, "CONM1", 0, text, [&](vis_EProp* e) {
        vis_EPropDef(e, 13);
        vis_EPropSetValuedv(e, 54, m);
    });
}

int vdm_NASFilStoreCONM2(vsy_Dictionary* dict, vsy_Dictionary* implicit, vis_Connect* mesh,
                         double m, const double x[3], const double inertia[6])
{
    char text[512];
    snprintf(text, sizeof text, "CONM2 %e %e %e %e %e %e %e %e %e %e", m, x[0], x[1], x[2],
             inertia[0], inertia[1], inertia[2], inertia[3], inertia[4], inertia[5]);
    return implicitProp(dict, implicit, mesh, "CONM2", 0, text, [&](vis_EProp* e) {
        vis_EPropDef(e, 13);
        vis_EPropSetValued(e, 51, m);
        if (anyNonZero(x, 3))
            vis_EPropSetValuedv(e, 52, x);
        if (anyNonZero(inertia, 6))
            vis_EPropSetValuedv(e, 53, inertia);
    });
}

int vdm_NASFilStoreScalarProp(vsy_Dictionary* dict, vsy_Dictionary* implicit, vis_Connect* mesh,
                              const char* card, int pid, int c1, double value, double ge, double s,
                              int c2)
{
    /* CELAS, CMASS or CDAMP in forms 1, 2 and 4 (form 3 has only its
       property card) */
    if (strlen(card) != 6)
        return 0;
    int form = card[5] - '0';
    int family = !strncmp(card, "CELAS", 5) ? 0 : !strncmp(card, "CMASS", 5) ? 1 : 2;
    if (form < 1 || form > 4 || form == 3)
        return 0;
    char text[256];
    // Form 1 is known by its PID and components, as its value comes from the property card. Form 2
    // carries value and components, and form 4 the value alone. CELAS2 adds GE and S to the text
    // because they are stored with it below.
    if (form == 1)
        snprintf(text, sizeof text, "%s %d %d %d", card, pid, c1, c2);
    else if (form == 2 && family == 0)
        snprintf(text, sizeof text, "%s %e %e %e %d %d", card, value, ge, s, c1, c2);
    else if (form == 2)
        snprintf(text, sizeof text, "%s %e %d %d", card, value, c1, c2);
    else
        snprintf(text, sizeof text, "%s %e", card, value);
    // Indexed by family in the order CELAS, CMASS, CDAMP. The types and classes are those of
    // vdm_NASFilStorePELAS, vdm_NASFilStorePMASS and vdm_NASFilStorePDAMP, so an element's own
    // value sits in the same place as one from a card.
    static const int valueType[3] = {47, 51, 48};
    static const int eclass[3] = {9, 13, 9};
    return implicitProp(dict, implicit, mesh, card, form == 1 ? pid : 0, text, [&](vis_EProp* e) {
        vis_EPropDef(e, eclass[family]);
        if (form != 1)
            vis_EPropSetValued(e, valueType[family], value);
        if (form == 2 && family == 0)
        {
            vis_EPropSetValued(e, 137, ge);
            vis_EPropSetValued(e, 65, s);
        }
        if (form <= 2)
        {
            vis_EPropSetValuei(e, 49, c1);
            vis_EPropSetValuei(e, 50, c2);
        }
    });
}

int vdm_NASFilStoreRigidProp(vsy_Dictionary* dict, vsy_Dictionary* implicit, vis_Connect* mesh,
                             const char* card, int n, const int* indep, const int* dep,
                             const double* weights)
{
    if (n <= 0)
        return 0;
    char text[1024];
    int len = snprintf(text, sizeof text, "%s %d", card, n);
    for (int k = 0; k < n && k < 10; k++)
        len += snprintf(text + len, sizeof text - (size_t)len, " %d %d", indep[k], dep[k]);
    bool rbe3 = !strcmp(card, "RBE3") && weights;
    for (int k = 0; rbe3 && k < n && k < 10; k++)
        len += snprintf(text + len, sizeof text - (size_t)len, " %e", weights[k]);
    return implicitProp(dict, implicit, mesh, card, 0, text, [&](vis_EProp* e) {
        vis_EPropDef(e, 10);
        vis_EPropSetValuei(e, 83, n);
        vis_EPropSetValueiv(e, 85, indep);
        vis_EPropSetValueiv(e, 86, dep);
        if (rbe3)
            vis_EPropSetValuedv(e, 84, weights);
    });
}

void vdm_NASFilStorePCOMP(vsy_Dictionary* dict, int eclass, int pid, int variant, int n,
                          const int* gplyids, double total, double ecc, double nsm,
                          const int* mids, const double* t, const double* theta, int cordm,
                          int psdir)
{
    if (n < 0)
        n = 0;
    // Variant 0 gives PCOMP whatever the class. Otherwise a class other than 2 gives PCOMPS, and
    // class 2 gives PCOMPG for variant 1 and PCOMPG1 for variant 2. The order of the tests
    // matters, since PCOMPS also arrives with variant 1.
    const char* name = variant == 0   ? "PCOMP   "
                       : eclass != 2  ? "PCOMPS  "
                       : variant == 1 ? "PCOMPG  "
                       : variant == 2 ? "PCOMPG1 "
                                      : nullptr;
    /* a property no key would hold is not made at all */
    if (!name)
        return;
    vis_EProp* e = fresh(pid, eclass);
    if (!e)
        return;
    vis_EPropSetValuei(e, 89, 2);
    vis_EPropSetValued(e, 7, total);
    if (eclass == 1)
        vis_EPropSetValuei(e, 5, cordm);
    else
    {
        // NaN is the caller's sign for a blank Z0, while an eccentricity of 0 is a real value to
        // be stored, so setIfNonZero would not do here.
        if (!std::isnan(ecc))
            vis_EPropSetValued(e, 101, ecc);
        setIfNonZero(e, 11, nsm);
    }
    // The array calls below pass no length: mids, t and theta must hold n entries, the count
    // stored just before them. An empty laminate skips them, as its pointers may be null.
    vis_EPropSetValuei(e, 96, n);
    if (n > 0)
    {
        vis_EPropSetValueiv(e, 99, mids);
        vis_EPropSetValuedv(e, 97, t);
        vis_EPropSetValuedv(e, 98, theta);
        if (variant != 0 && gplyids)
            vis_EPropSetValueiv(e, 130, gplyids);
    }
    if (variant != 0 && eclass != 2 && psdir != 0)
        {
        int one = 1;
        vis_EPropAddUserValue(e, 1, "PSDIR", &one, 1, &psdir);
    }
    vdm_NASFilDictKey(dict, name, 0, pid, e);
}

void vdm_NASFilStorePBEAM(vsy_Dictionary* dict, int pid, int mid, const double a[2],
                          const double i1[2], const double i2[2], const double i12[2],
                          const double j[2], const double k1[2], const double k2[2],
                          const double cw[2], const double n1[2], const double n2[2],
                          const double nsm[2], const double cdef[16])
{
    vis_EProp* e = shared(dict, "PBEAM   ", pid, 4);
    if (!e)
        return;
    vis_EPropSetValuei(e, 81, 0);
    vis_EPropSetValuei(e, 0, mid);
    vis_EPropSetValuedv(e, 14, a);
    vis_EPropSetValuedv(e, 15, i2);
    vis_EPropSetValuedv(e, 16, i1);
    vis_EPropSetValuedv(e, 17, i12);
    vis_EPropSetValuedv(e, 18, j);
    if (anyNonZero(k1, 2) || anyNonZero(k2, 2))
    {
        vis_EPropSetValuedv(e, 19, k1);
        vis_EPropSetValuedv(e, 20, k2);
    }
    if (anyNonZero(cw, 2))
        vis_EPropSetValuedv(e, 25, cw);
    // The offsets N1 and N2 go in as read to values 23 and 24, and with their signs turned to 21
    // and 22: an N1 of 0.5 at both ends gives 0.5 in 23 and -0.5 in 21.
    if (anyNonZero(n1, 2) || anyNonZero(n2, 2))
    {
        vis_EPropSetValuedv(e, 23, n1);
        vis_EPropSetValuedv(e, 24, n2);
        const double m1[2] = {-n1[0], -n1[1]}, m2[2] = {-n2[0], -n2[1]};
        vis_EPropSetValuedv(e, 21, m1);
        vis_EPropSetValuedv(e, 22, m2);
    }
    if (anyNonZero(nsm, 2))
    {
        /* the value holds four node values: ends A and B, then again */
        const double four[4] = {nsm[0], nsm[1], nsm[0], nsm[1]};
        vis_EPropSetValuedv(e, 11, four);
    }
    // For k = 1, end A is cdef[2] and cdef[3], and end B is cdef[10] and cdef[11].
    // vdm_NASFilStorePBAR has only one set of points and repeats it for end B instead.
    if (cdef && anyNonZero(cdef, 16))
        for (int k = 0; k < 4; k++)
        {
            /* y and z of the point at end A, then at end B */
            double v[4] = {cdef[2 * k], cdef[2 * k + 1], cdef[8 + 2 * k], cdef[8 + 2 * k + 1]};
            vis_EPropSetValuedv(e, 30 + k, v);
        }
}
