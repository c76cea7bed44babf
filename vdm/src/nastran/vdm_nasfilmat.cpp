/* vdm_nasfilmat.cpp - materials, their temperature tables and the tabular
 * functions of a NASTRAN deck. */
#include "vdm_nasfilmat.h"

#include "vdm_nascard.h"
#include "vis_mprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"

#include <string.h>

#include <vector>

namespace vdm_nasfilmatimpl
{
// Finds the material with id mid, or makes one and enters it in the table, so that cards sharing
// an id add to the same object. The type counts only when the material is made here; one already
// in the table keeps its own. Null comes back only when a new material cannot be begun. The
// table's entries are ended by vdm_NASFilMatTableClear.
vis_MProp* material(vsy_HashTable* mat, int mid, int type)
{
    void* v = nullptr;
    vsy_HashTableLookup(mat, mid, &v);
    if (v)
        return (vis_MProp*)v;
    vis_MProp* m = vis_MPropBegin();
    if (!m)
        return nullptr;
    vis_MPropDef(m, type);
    vis_MPropSetId(m, mid);
    vsy_HashTableInsert(mat, mid, m);
    return m;
}

// A zero is not stored: the property stays unset, or keeps the value an earlier card of the same
// id gave it.
void setIf(vis_MProp* m, int type, double v)
{
    if (v != 0.0)
        vis_MPropSetValued(m, type, v);
}

// Lets the store functions write an expansion vector and its reference temperature together or not
// at all.
bool anyNonZero(const double* v, int n)
{
    for (int i = 0; i < n; i++)
        if (v[i] != 0.0)
            return true;
    return false;
}

double real(vdm_NASCard* c, int n)
{
    return vdm_NASCardReal(c, n);
}

/* the 21 values G11..G66 of a MAT9 as a packed lower triangle */
void mat9Matrix(vdm_NASCard* c, bool substitute, double d[21])
{
    // The card lists the upper triangle row by row from field 1 (G11 to G16, then G22 on), so f
    // ends past field 21 and the lower half of g stays zero.
    double g[6][6] = {};
    int f = 1;
    for (int i = 0; i < 6; i++)
        for (int j = i; j < 6; j++)
            g[i][j] = real(c, f++);
    if (substitute)
    {
        // The order matters, since G66 falls back on G55 after G55 itself was filled. With G44 =
        // 80 and the other two zero, both become 80; with G55 = 60 given, a zero G66 becomes 60.
        if (g[4][4] == 0.0)
            g[4][4] = g[3][3];
        if (g[5][5] == 0.0)
            g[5][5] = g[4][4];
    }
    // Row i of the lower triangle is column i of the upper one, hence g[j][i]. The result runs
    // G11, G12, G22, G13, G23, G33 and so on, with the diagonal at 0, 2, 5, 9, 14 and 20.
    int k = 0;
    for (int i = 0; i < 6; i++)
        for (int j = 0; j <= i; j++)
            d[k++] = g[j][i];
}

/* a blank thermal density defaults to 1, but never over the density a
   structural card of the same id gave */
double thermalDensity(vdm_NASCard* c, vsy_HashTable* mat, int mid, int field)
{
    if (!vdm_NASCardIsBlank(c, field))
        return vdm_NASCardReal(c, field);
    void* v = nullptr;
    vsy_HashTableLookup(mat, mid, &v);
    int flag = 0;
    if (v)
        vis_MPropValueFlag((vis_MProp*)v, 0, &flag);
    // The 0 is no density but a signal: the MAT4 and MAT5 store functions hand it to setIf, which
    // skips it, so the density already held survives.
    return flag ? 0.0 : 1.0;
}

// Reads one card of the given kind and passes its values to the matching store function. With
// plain set, values go through as written, with no defaults or derived values and, where a
// reference temperature is passed, 0 for it. That suits a set whose values are table ids, as
// bindMaterial reads them: a default of 1 would name table 1 there. Other kinds are ignored.
void storeMat(vdm_NASCard* c, vsy_HashTable* mat, int kind, bool plain)
{
    int mid = vdm_NASCardInt(c, 0);
    switch (kind)
    {
    case 1:
    {
        double e = real(c, 1), g = real(c, 2), nu = real(c, 3);
        if (!plain)
        {
            // Only one of the two is derived, and a blank E comes first. G = 80 and NU = 0.25 give
            // E = 200; E = 200 and G = 80 with a blank NU give back 0.25. Without G the ratio
            // becomes 0 rather than a division by zero.
            if (vdm_NASCardIsBlank(c, 1))
                e = 2.0 * (1.0 + nu) * g;
            else if (vdm_NASCardIsBlank(c, 3))
                nu = g != 0.0 ? e / (2.0 * g) - 1.0 : 0.0;
        }
        vdm_NASFilStoreMAT1(mat, mid, e, nu, real(c, 4), real(c, 5), plain ? 0.0 : real(c, 6),
                            real(c, 7), real(c, 8), real(c, 9), real(c, 10));
        break;
    }
    case 2:
    {
        // The card holds a 3 by 3 plane matrix, the kit a packed 6 by 6 one whose fourth row is
        // the in-plane shear. The card's third row therefore lands in row 4, at slots 6, 7 and 9.
        double d[21] = {};
        d[0] = real(c, 1);  /* D11 */
        d[1] = real(c, 2);  /* D21 */
        d[2] = real(c, 4);  /* D22 */
        d[6] = real(c, 3);  /* D41 */
        d[7] = real(c, 5);  /* D42 */
        d[9] = real(c, 6);  /* D44 */
        if (!plain)
        {
            d[5] = 1.0;                    /* D33 */
            d[14] = (d[2] + 1.0) / 4.0;    /* D55 */
            d[20] = (d[0] + 1.0) / 4.0;    /* D66 */
        }
        // The third coefficient on the card belongs to the in-plane shear and so goes to the
        // fourth slot, like the stiffness.
        double a[6] = {real(c, 8), real(c, 9), 0.0, real(c, 10), 0.0, 0.0};
        vdm_NASFilStoreMAT2(mat, mid, d, a, real(c, 7), plain ? 0.0 : real(c, 11), real(c, 12),
                            real(c, 13), real(c, 14), real(c, 15));
        break;
    }
    case 3:
    {
        double e[3] = {real(c, 1), real(c, 2), real(c, 3)};
        double nuzx = real(c, 6);
        /* NUZX converts to the xz ratio through EX / EZ; a blank EZ has no
           such ratio, and 0 stands for the value not given */
        double third = plain ? nuzx : (e[2] != 0.0 ? nuzx * e[0] / e[2] : 0.0);
        // With NUZX = 0.3, EX = 200 and EZ = 100 the third ratio stored is 0.6.
        double nu[3] = {real(c, 4), real(c, 5), third};
        double g[3] = {0.0, 0.0, real(c, 10)};
        double al[3] = {real(c, 11), real(c, 12), real(c, 13)};
        vdm_NASFilStoreOrthoMat(mat, mid, e, nu, g, al, real(c, 7), plain ? 0.0 : real(c, 14),
                                real(c, 15));
        break;
    }
    case 4:
    {
        double rho = plain ? real(c, 3) : thermalDensity(c, mat, mid, 3);
        vdm_NASFilStoreMAT4(mat, mid, real(c, 1), real(c, 2), rho, real(c, 4));
        break;
    }
    case 5:
    {
        // The card gives the upper triangle by rows, the store wants the lower one packed, so
        // fields 3 and 4 change places.
        double k[6] = {real(c, 1), real(c, 2), real(c, 4), real(c, 3), real(c, 5), real(c, 6)};
        double rho = plain ? real(c, 8) : thermalDensity(c, mat, mid, 8);
        vdm_NASFilStoreMAT5(mat, mid, k, real(c, 7), rho);
        break;
    }
    case 8:
    {
        double g12 = real(c, 4), g1z = real(c, 5), g2z = real(c, 6);
        if (!plain)
        {
            // A transverse modulus of zero, blank or written, takes the in-plane one.
            if (g1z == 0.0)
                g1z = g12;
            if (g2z == 0.0)
                g2z = g12;
        }
        // The card has no modulus for the third direction; 1 fills the slot so that it is not
        // zero, except in a plain set, where 0 means no table.
        double e[3] = {real(c, 1), real(c, 2), plain ? 0.0 : 1.0};
        double nu[3] = {real(c, 3), 0.0, 0.0};
        // The order is xy, yz, zx, so G2Z comes before G1Z.
        double g[3] = {g12, g2z, g1z};
        double al[3] = {real(c, 8), real(c, 9), 0.0};
        vdm_NASFilStoreOrthoMat(mat, mid, e, nu, g, al, real(c, 7), plain ? 0.0 : real(c, 10),
                                real(c, 16));
        break;
    }
    case 9:
    {
        double d[21];
        mat9Matrix(c, !plain, d);
        double a[6];
        // Fields 1 to 21 are the matrix and 22 the density, so the six expansion terms start at
        // 23.
        for (int i = 0; i < 6; i++)
            a[i] = real(c, 23 + i);
        vdm_NASFilStoreMAT2(mat, mid, d, a, real(c, 22), plain ? 0.0 : real(c, 29), real(c, 30),
                            0.0, 0.0, 0.0);
        break;
    }
    case 10:
        // Kinds 10 and 11 store nothing from a plain card, not even an empty material.
        if (!plain)
            vdm_NASFilStoreMAT10(mat, mid, real(c, 1), real(c, 2), real(c, 3), real(c, 4));
        break;
    case 11:
        if (!plain)
        {
            /* the kit's ratios and moduli run xy, yz, zx: the card gives
               12, 13, 23 */
            double e[3] = {real(c, 1), real(c, 2), real(c, 3)};
            double nu[3] = {real(c, 4), real(c, 6), real(c, 5)};
            double g[3] = {real(c, 7), real(c, 9), real(c, 8)};
            double al[3] = {real(c, 11), real(c, 12), real(c, 13)};
            vdm_NASFilStoreOrthoMat(mat, mid, e, nu, g, al, real(c, 10), real(c, 14),
                                    real(c, 15));
        }
        break;
    default:
        break;
    }
}

void endMaterial(void* v)
{
    vis_MPropEnd((vis_MProp*)v);
}

void endCurve(void* v)
{
    vis_TCurveEnd((vis_TCurve*)v);
}

vis_TCurve* curveOf(vsy_HashTable* curves, int id)
{
    void* v = nullptr;
    vsy_HashTableLookup(curves, id, &v);
    return (vis_TCurve*)v;
}

// Reads back the kind that vdm_NASFil_bdTABLE stored, which decides whether the curve takes a
// material's value as a factor.
int curveKind(vis_TCurve* t)
{
    int k = 0;
    vis_TCurveGetParami(t, 3, &k);
    return k;
}

/* a table id kept as a real number */
int tableId(double v)
{
    // The small addition keeps an id that sits a hair below its whole number from being cut to the
    // one before: 6.9999999999995 still gives 7. Negative values, NaN and those too large for an
    // int give 0, which callers take as no table.
    double r = v + 1e-12;
    if (!(r >= 0.0) || r > 2147483647.0)
        return 0;
    return (int)r;
}

/* one new curve of n components from n component curves, under the next
   free id; 0 when it could not be made */
int addMerged(vsy_HashTable* curves, int* maxid, int n, vis_TCurve** comps)
{
    vis_TCurve* m = vis_TCurveBegin();
    if (!m)
        return 0;
    vis_TCurveDef(m, 0, n);
    vis_TCurveMerge(m, n, comps);
    // The id is drawn only after the merge has succeeded, so a failure uses up no number and
    // leaves nothing in the table.
    if (vis_TCurveError(m))
    {
        vis_TCurveEnd(m);
        return 0;
    }
    int id = ++*maxid;
    vis_TCurveSetId(m, id);
    vsy_HashTableInsert(curves, id, m);
    return id;
}

// Reusable one-component curves that stand for the constant components of a merge, one per
// component position. They are ended here and must never enter the curve table, whose clearing
// would end them again. Pass it by reference: a copy would end the same curves twice.
struct Scratch
{
    std::vector<vis_TCurve*> curves;
    explicit Scratch(int n)
    {
        for (int i = 0; i < n; i++)
            curves.push_back(vis_TCurveBegin());
    }
    ~Scratch()
    {
        // An entry is null when its curve could not be begun.
        for (vis_TCurve* t : curves)
            if (t)
                vis_TCurveEnd(t);
    }
};

/* the plane form of the Poisson ratios: the third ratio scaled by the
   first modulus over the third, at each abscissa of the merged curves */
int planePoisson(vsy_HashTable* curves, int* maxid, int n, vis_TCurve** comps, vis_TCurve* moduli)
{
    // The ratios and moduli may be tabulated at different abscissas, so they are merged into one
    // curve first and then read at common points. The moduli curve adds three components, which
    // gives n + 3 columns per point.
    std::vector<vis_TCurve*> all(comps, comps + n);
    all.push_back(moduli);
    vis_TCurve* m = vis_TCurveBegin();
    if (!m)
        return 0;
    vis_TCurveDef(m, 0, n + 3);
    vis_TCurveMerge(m, n + 1, all.data());
    int npts = 0;
    vis_TCurveNum(m, &npts);
    if (vis_TCurveError(m) || npts < 1 || n < 3)
    {
        vis_TCurveEnd(m);
        return 0;
    }
    std::vector<int> pts(npts);
    // The curve's points are numbered from 1.
    for (int i = 0; i < npts; i++)
        pts[i] = i + 1;
    std::vector<double> x(npts), f((size_t)npts * (n + 3));
    vis_TCurveIndepdv(m, npts, pts.data(), x.data());
    vis_TCurveDepdv(m, npts, pts.data(), f.data());
    vis_TCurveEnd(m);
    std::vector<double> y((size_t)npts * 3);
    for (int i = 0; i < npts; i++)
    {
        // A row holds the n ratios and then the three moduli. A third ratio of 0.3 with moduli 200
        // and 100 becomes 0.6, the conversion the MAT3 card gets for its constants; a zero third
        // modulus gives 0.
        const double* r = &f[(size_t)i * (n + 3)];
        double e1 = r[n], e3 = r[n + 2];
        y[3 * i] = r[0];
        y[3 * i + 1] = r[1];
        y[3 * i + 2] = e3 != 0.0 ? r[2] * e1 / e3 : 0.0;
    }
    vis_TCurve* p = vis_TCurveBegin();
    if (!p)
        return 0;
    vis_TCurveDef(p, 0, 3);
    vis_TCurveSetPWLineardv(p, npts, x.data(), y.data());
    if (vis_TCurveError(p))
    {
        vis_TCurveEnd(p);
        return 0;
    }
    int id = ++*maxid;
    vis_TCurveSetId(p, id);
    vsy_HashTableInsert(curves, id, p);
    return id;
}

/* binds one material; false when a table it names is missing */
bool bindMaterial(vis_MProp* m, vis_MProp* t, vsy_HashTable* curves, int* maxid, Scratch& scratch,
                  int dimension)
{
    int ntypes = 0;
    vis_MPropNumValue(t, &ntypes);
    if (ntypes < 1)
        return true;
    std::vector<int> types(ntypes);
    vis_MPropValueTypes(t, &ntypes, types.data());
    int moduli = 0;
    // In t each value is a table id, in m the number itself. For each property of t, the value in
    // m is replaced by a reference to a curve. A missing table ends the loop at once, but
    // properties bound before it stay bound.
    for (int k = 0; k < ntypes; k++)
    {
        int type = types[k], n = 0, dtype = 0;
        vis_MPropGetParams(t, type, &n, &dtype);
        // A property with more components than there are scratch curves is passed over, since each
        // constant component needs its own.
        if (n < 1 || n > (int)scratch.curves.size())
            continue;
        std::vector<double> ids(n, 0.0), vals(n, 0.0);
        vis_MPropValueDouble(t, type, ids.data());
        int flag = 0;
        vis_MPropValueFlag(m, type, &flag);
        if (flag)
            vis_MPropValueDouble(m, type, vals.data());
        if (n == 1)
        {
            int id = tableId(ids[0]);
            if (id == 0)
                continue;
            vis_TCurve* cv = curveOf(curves, id);
            /* a missing table leaves the value a number rather than a
               reference to nothing */
            if (!cv)
                return false;
            int kind = curveKind(cv);
            // Curves of kinds 2 and 3 take the material's own number as factor 1. It must be set
            // before the reference replaces that number in m.
            if (kind == 2 || kind == 3)
                vis_TCurveSetFactord(cv, 1, vals[0]);
            vis_MPropSetValueId(m, type, id);
            continue;
        }
        std::vector<vis_TCurve*> comps(n);
        bool tabulated = false;
        for (int i = 0; i < n; i++)
        {
            int id = tableId(ids[i]);
            if (id)
            {
                vis_TCurve* cv = curveOf(curves, id);
                if (!cv)
                    return false;
                int kind = curveKind(cv);
                if (kind == 2 || kind == 3)
                    vis_TCurveSetFactord(cv, 1, vals[i]);
                comps[i] = cv;
                tabulated = true;
            }
            else
            {
                // A component without a table becomes a curve of one point at 0 holding the
                // constant, so that it can be merged with the tabulated ones.
                vis_TCurve* s = scratch.curves[i];
                double x0 = 0.0;
                vis_TCurveDef(s, 0, 1);
                vis_TCurveSetPWLineardv(s, 1, &x0, &vals[i]);
                comps[i] = s;
            }
        }
        // With constants alone there is nothing to bind, and m keeps its numbers.
        if (!tabulated)
            continue;
        // In the plane case the ratios need the merged moduli, so type 7 must have been bound
        // earlier in this loop. If it was not, or the conversion fails, the ratios stay constants.
        if (dimension == 2 && type == 8)
        {
            vis_TCurve* mc = moduli ? curveOf(curves, moduli) : nullptr;
            int id = mc ? planePoisson(curves, maxid, n, comps.data(), mc) : 0;
            if (id)
                vis_MPropSetValueId(m, type, id);
            continue;
        }
        int id = addMerged(curves, maxid, n, comps.data());
        if (!id)
            continue;
        vis_MPropSetValueId(m, type, id);
        if (dimension == 2 && type == 7)
            moduli = id;
    }
    return true;
}
} // namespace vdm_nasfilmatimpl

namespace nasmat = vdm_nasfilmatimpl;

void vdm_NASFilStoreMAT1(vsy_HashTable* mat, int mid, double e, double nu, double rho, double a,
                         double tref, double ge, double st, double sc, double ss)
{
    vis_MProp* m = nasmat::material(mat, mid, 0);
    if (!m)
        return;
    // Modulus and ratio are stored even when zero, unlike the values that go through setIf.
    vis_MPropSetValued(m, 1, e);
    vis_MPropSetValued(m, 2, nu);
    nasmat::setIf(m, 0, rho);
    // The reference temperature has a use only with an expansion coefficient, so it is dropped
    // when that is zero.
    if (a != 0.0)
    {
        vis_MPropSetValued(m, 4, a);
        vis_MPropSetValued(m, 6, tref);
    }
    nasmat::setIf(m, 5, ge);
    // The card has one tension and one compression limit; each is written to two properties.
    nasmat::setIf(m, 13, st);
    nasmat::setIf(m, 15, st);
    nasmat::setIf(m, 14, sc);
    nasmat::setIf(m, 16, sc);
    nasmat::setIf(m, 17, ss);
}

void vdm_NASFilStoreMAT2(vsy_HashTable* mat, int mid, const double d[21], const double a[6],
                         double rho, double tref, double ge, double st, double sc, double ss)
{
    vis_MProp* m = nasmat::material(mat, mid, 3);
    if (!m)
        return;
    vis_MPropSetValuedv(m, 11, d);
    nasmat::setIf(m, 0, rho);
    if (nasmat::anyNonZero(a, 6))
    {
        vis_MPropSetValuedv(m, 12, a);
        vis_MPropSetValued(m, 6, tref);
    }
    nasmat::setIf(m, 5, ge);
    nasmat::setIf(m, 13, st);
    nasmat::setIf(m, 15, st);
    nasmat::setIf(m, 14, sc);
    nasmat::setIf(m, 16, sc);
    nasmat::setIf(m, 17, ss);
}

void vdm_NASFilStoreOrthoMat(vsy_HashTable* mat, int mid, const double e[3], const double nu[3],
                             const double g[3], const double alpha[3], double rho, double tref,
                             double ge)
{
    vis_MProp* m = nasmat::material(mat, mid, 2);
    if (!m)
        return;
    vis_MPropSetValuedv(m, 7, e);
    vis_MPropSetValuedv(m, 8, nu);
    vis_MPropSetValuedv(m, 9, g);
    if (nasmat::anyNonZero(alpha, 3))
    {
        vis_MPropSetValuedv(m, 10, alpha);
        vis_MPropSetValued(m, 6, tref);
    }
    nasmat::setIf(m, 0, rho);
    nasmat::setIf(m, 5, ge);
}

void vdm_NASFilStoreMAT4(vsy_HashTable* mat, int mid, double k, double cp, double rho, double h)
{
    vis_MProp* m = nasmat::material(mat, mid, 0);
    if (!m)
        return;
    // The conductivity is stored even when zero. The rest is skipped when zero, which is how the 0
    // from thermalDensity leaves an earlier density alone.
    vis_MPropSetValued(m, 19, k);
    nasmat::setIf(m, 20, cp);
    nasmat::setIf(m, 0, rho);
    nasmat::setIf(m, 21, h);
}

void vdm_NASFilStoreMAT5(vsy_HashTable* mat, int mid, const double k[6], double cp, double rho)
{
    vis_MProp* m = nasmat::material(mat, mid, 3);
    if (!m)
        return;
    /* an existing material becomes anisotropic and keeps what it holds */
    vis_MPropReDef(m, 3);
    vis_MPropSetValuedv(m, 26, k);
    // The heat capacity is stored even when zero, so here it replaces an earlier one, whereas a
    // MAT4 card would leave that in place.
    vis_MPropSetValued(m, 20, cp);
    nasmat::setIf(m, 0, rho);
}

void vdm_NASFilStoreMAT10(vsy_HashTable* mat, int mid, double bulk, double rho, double c, double)
{
    vis_MProp* m = nasmat::material(mat, mid, 0);
    if (!m)
        return;
    vis_MPropSetValued(m, 27, bulk);
    vis_MPropSetValued(m, 28, c);
    nasmat::setIf(m, 0, rho);
}

void vdm_NASFil_bdMAT(vdm_NASCard* c, vsy_HashTable* mat, int kind)
{
    nasmat::storeMat(c, mat, kind, false);
}

void vdm_NASFil_bdMATPlain(vdm_NASCard* c, vsy_HashTable* mat, int kind)
{
    nasmat::storeMat(c, mat, kind, true);
}

void vdm_NASFil_bdMATHP(vdm_NASCard* c, vsy_HashTable* mat)
{
    int mid = vdm_NASCardInt(c, 0);
    vis_MProp* m = nasmat::material(mat, mid, 4);
    if (!m)
        return;
    double cij[27] = {}, d[6] = {};
    cij[0] = nasmat::real(c, 1);
    cij[1] = nasmat::real(c, 2);
    // A blank D1 makes the material nearly incompressible: constants 80 and 20 give 100000.
    d[0] = vdm_NASCardIsBlank(c, 3) ? (cij[0] + cij[1]) * 1000.0 : nasmat::real(c, 3);
    double rho = nasmat::real(c, 4), av = nasmat::real(c, 5), tref = nasmat::real(c, 6), ge = nasmat::real(c, 7);
    int na = vdm_NASCardIsBlank(c, 9) ? 1 : vdm_NASCardInt(c, 9);
    // Fields of the higher order constants, in the order of slots 2 to 19 of cij. The gaps at 19,
    // 28, 37 and 46 are the volumetric terms read into d below. Slots that no field fills stay
    // zero.
    static const int higher[] = {16, 17, 18, 24, 25, 26, 27, 32, 33, 34,
                                 35, 36, 40, 41, 42, 43, 44, 45};
    for (size_t i = 0; i < sizeof higher / sizeof higher[0]; i++)
        cij[2 + i] = nasmat::real(c, higher[i]);
    d[1] = nasmat::real(c, 19);
    d[2] = nasmat::real(c, 28);
    d[3] = nasmat::real(c, 37);
    d[4] = nasmat::real(c, 46);
    nasmat::setIf(m, 0, rho);
    if (av != 0.0)
    {
        vis_MPropSetValued(m, 4, av);
        vis_MPropSetValued(m, 6, tref);
    }
    vis_MPropSetValued(m, 5, ge);
    vis_MPropSetValuei(m, 31, na);
    vis_MPropSetValuedv(m, 29, cij);
    vis_MPropSetValuedv(m, 30, d);
}

void vdm_NASFil_bdRADM(vdm_NASCard* c, vsy_HashTable* mat)
{
    vis_MProp* m = nasmat::material(mat, vdm_NASCardInt(c, 0), 0);
    // With no material of this id yet, one is made that holds this value alone; a later card of
    // the same id then adds to it.
    if (m)
        vis_MPropSetValued(m, 24, nasmat::real(c, 2));
}

// Fills the curve with this id, making it when there is none. A repeated id refills the curve in
// place, so pointers and references to it stay good.
void vdm_NASFil_bdTABLE(vdm_NASCard* c, vsy_HashTable* curves, int kind)
{
    int id = vdm_NASCardInt(c, 0);
    vis_TCurve* t = nasmat::curveOf(curves, id);
    bool made = false;
    if (!t)
    {
        t = vis_TCurveBegin();
        if (!t)
            return;
        vis_TCurveDef(t, 0, 1);
        made = true;
    }
    if (kind == 2 || kind == 3)
        vis_TCurveSetFactord(t, 4, nasmat::real(c, 1));
    /* the curve itself refuses a zero divisor */
    if (kind == 3)
        vis_TCurveSetFactord(t, 3, nasmat::real(c, 2));
    std::vector<double> x, y;
    int nf = vdm_NASCardNumFields(c);
    for (int f = 8; f < nf; f += 2)
    {
        // The table ends at ENDT in either half of a pair, and that pair is not stored. Without
        // one, reading stops at the last field.
        if (strstr(vdm_NASCardText(c, f), "ENDT") || strstr(vdm_NASCardText(c, f + 1), "ENDT"))
            break;
        x.push_back(nasmat::real(c, f));
        y.push_back(nasmat::real(c, f + 1));
    }
    if (!x.empty())
        vis_TCurveSetPWLineardv(t, (int)x.size(), x.data(), y.data());
    vis_TCurveSetParami(t, 3, kind);
    vis_TCurveSetId(t, id);
    // A curve that was found is in the table already; only a new one is entered, even when it has
    // no points.
    if (made)
        vsy_HashTableInsert(curves, id, t);
}

void vdm_NASFilBindMatTables(vsy_HashTable* mat, vsy_HashTable* matt, vsy_HashTable* curves,
                             int dimension)
{
    int n = 0;
    vsy_HashTableCount(matt, &n);
    // With no table sets there is nothing to bind, and no scratch curves are made.
    if (n == 0)
        return;
    int maxid = 0;
    vsy_HashTableMaxKey(curves, &maxid);
    // Merged curves take the ids above the highest one in use, so they cannot replace a table of
    // the deck. All tables must therefore be read before this runs.
    if (maxid < 0)
        maxid = 0;
    // A symmetric 6 by 6 matrix has 21 packed components.
    nasmat::Scratch scratch(21);
    // bindMaterial uses these curves without a check, so one that is missing stops the work before
    // any material is changed.
    for (vis_TCurve* s : scratch.curves)
        if (!s)
            return;
    vsy_HashTableInitIterOrder(mat);
    for (;;)
    {
        int mid = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(mat, &mid, &v);
        if (!v)
            break;
        void* tv = nullptr;
        vsy_HashTableLookup(matt, mid, &tv);
        if (!tv)
            continue;
        int type = 0;
        vis_MPropInq((vis_MProp*)tv, &type);
        // Type 4 is what the MATHP card creates; its values are not bound to tables.
        if (type == 4)
            continue;
        // The result is not needed: a missing table stops the binding of this material only, and
        // the next ones go on.
        nasmat::bindMaterial((vis_MProp*)v, (vis_MProp*)tv, curves, &maxid, scratch, dimension);
    }
}

void vdm_NASFilMatTableClear(vsy_HashTable* mat)
{
    if (!mat)
        return;
    // The objects must be ended while the table still holds their pointers. The table itself
    // stays, empty and ready for use; a null one is accepted.
    vsy_HashTableForEach(mat, nasmat::endMaterial);
    vsy_HashTableClear(mat);
}

void vdm_NASFilCurveTableClear(vsy_HashTable* curves)
{
    if (!curves)
        return;
    // This ends the merged curves too, since addMerged and planePoisson enter them in the same
    // table. Materials bound to these curves hold only their ids, which find nothing here
    // afterwards.
    vsy_HashTableForEach(curves, nasmat::endCurve);
    vsy_HashTableClear(curves);
}
