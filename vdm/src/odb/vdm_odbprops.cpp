/* vdm_odbprops.cpp - materials and section properties of an output
 * database become the kit's material and element property objects. */
#include "vdm_odb_impl.h"

#include "vdm_abalib_impl.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"

#include <string.h>
#include <string>
#include <vector>

namespace vdm_odbprops_detail
{
using vdm_odbapi::Table;

/* the material behaviour as a set of values or, over temperature, curves */
struct Setter
{
    // The table is borrowed by reference, so the behaviour a Setter was made from must outlive it.
    // When curves is false the first row alone is used; when true each row becomes one point of a
    // temperature curve.
    vdm_OdbState* s;
    vis_MProp* m;
    const Table& table;
    bool curves;

    /* values v of each row (computed from the row) under type; single
       precision for a plain scalar when asked */
    template <class F> void set(int type, int n, bool single, F row) const
    {
        // The buffer is shared by all rows of a curve and is not cleared between them, so a row
        // function must write all n entries. One that skipped an entry would carry the previous
        // row's value into the next point.
        std::vector<double> v((size_t)n);
        if (!curves)
        {
            row(table[0], v.data());
            if (n == 1 && single)
                vis_MPropSetValuef(m, type, (float)v[0]);
            else if (n == 1)
                vis_MPropSetValued(m, type, v[0]);
            else
                vis_MPropSetValuedv(m, type, v.data());
            return;
        }
        const int npts = (int)table.size();
        std::vector<double> t((size_t)npts), f((size_t)npts * n);
        for (int i = 0; i < npts; i++)
        {
            row(table[(size_t)i], v.data());
            const std::vector<double>& r = table[(size_t)i];
            // The last column of a row is its temperature, the abscissa of the curve; an empty row
            // counts as temperature 0. Values are stored point by point, so with n = 3 component 1
            // of row 2 lands at f[7].
            t[(size_t)i] = r.empty() ? 0.0 : r.back();
            for (int c = 0; c < n; c++)
                f[(size_t)i * n + c] = v[(size_t)c];
        }
        int id = 0;
        vdm_odb_MakeCurve(&s->numTCurves, s->tcurves, n, npts, t.data(), f.data(), &id);
        vis_MPropSetValueId(m, type, id);
    }
};

/* column c of a row, 0 past its end */
double col(const std::vector<double>& r, size_t c)
{
    return c < r.size() ? r[c] : 0.0;
}

bool usable(const vdm_odbapi::Behaviour& b)
{
    return b.present && !b.table.empty();
}

Setter setter(vdm_OdbState* s, vis_MProp* m, const vdm_odbapi::Behaviour& b)
{
    // Curves need at least two rows as well as the dependency flag: a single row gives constants
    // even when it is marked temperature dependent, and several rows without the flag give the
    // constants of the first.
    return Setter{s, m, b.table, b.table.size() > 1 && b.temperatureDependency == 1};
}

void elastic(vdm_OdbState* s, vis_MProp* m, int mtype, const vdm_odbapi::Behaviour& b, bool single)
{
    // The numbers, temperatures included, pass through single precision before anything is
    // derived, so the shear modulus and the stiffness terms agree with the moduli stored as
    // floats. The rounded rows live in a copy because the setter refers to its table; the copy has
    // to stay alive until the last set call.
    Table rounded = b.table;
    if (single)
        for (auto& r : rounded)
            for (double& x : r)
                x = (float)x;
    vdm_odbapi::Behaviour copy = b;
    copy.table = rounded;
    Setter st = setter(s, m, copy);
    if (b.type == "ISOTROPIC")
    {
        auto shear = [](const std::vector<double>& r) { return col(r, 0) / (2 * (1 + col(r, 1))); };
        // The material type chosen by materialType decides the form: two scalars for 0, sets of
        // three equal values for 2 and the full 21-entry stiffness for the rest. An isotropic
        // elasticity meets type 2 or 3 only when the conductivity raised it.
        if (mtype == 0)
        {
            st.set(1, 1, true, [](const std::vector<double>& r, double* v) { v[0] = col(r, 0); });
            st.set(2, 1, true, [](const std::vector<double>& r, double* v) { v[0] = col(r, 1); });
        }
        else if (mtype == 2)
        {
            st.set(7, 3, false, [](const std::vector<double>& r, double* v)
                   { v[0] = v[1] = v[2] = col(r, 0); });
            st.set(8, 3, false, [](const std::vector<double>& r, double* v)
                   { v[0] = v[1] = v[2] = col(r, 1); });
            st.set(9, 3, false, [&](const std::vector<double>& r, double* v)
                   { v[0] = v[1] = v[2] = shear(r); });
        }
        else
            st.set(11, 21, false,
                   [&](const std::vector<double>& r, double* v)
                   {
                       double e = col(r, 0), nu = col(r, 1);
                       // Entries are the lower triangle of a symmetric 6 by 6 matrix, row by row,
                       // so the diagonal sits at 0, 2, 5, 9, 14 and 20. With E = 100 and nu = 0.25
                       // the direct terms are 75 / (1.25 * 0.5) = 120, the coupling terms 120 *
                       // 0.25 / 0.75 = 40 and the shear terms 100 / 2.5 = 40.
                       double d = e * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
                       for (int i = 0; i < 21; i++)
                           v[i] = 0;
                       v[0] = v[2] = v[5] = d;
                       v[1] = v[3] = v[4] = d * nu / (1 - nu);
                       v[9] = v[14] = v[20] = shear(r);
                   });
    }
    else if (b.type == "ORTHOTROPIC")
        st.set(11, 21, false,
               [](const std::vector<double>& r, double* v)
               {
                   // The nine constants come as six of the direct block, then three shear terms.
                   // The last two change places: constant 8 goes to entry 20 and constant 9 to
                   // entry 14. The other twelve entries must be written as 0, because the buffer
                   // still holds the previous row.
                   static const int at[9] = {0, 1, 2, 3, 4, 5, 9, 20, 14};
                   for (int i = 0; i < 21; i++)
                       v[i] = 0;
                   for (int i = 0; i < 9; i++)
                       v[at[i]] = col(r, (size_t)i);
               });
    else if (b.type == "ANISOTROPIC")
        st.set(11, 21, false,
               [](const std::vector<double>& r, double* v)
               {
                   /* constant k (1-based) goes to entry at[k - 1] */
                   static const int at[21] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 15,
                                              16, 17, 18, 20, 10, 11, 12, 13, 19, 14};
                   // The table is a permutation of 0 to 20, so each entry is written exactly once
                   // and no clearing is needed. For example constant 11 goes to entry 15 and
                   // constant 21 to entry 14.
                   for (int i = 0; i < 21; i++)
                       v[at[i]] = col(r, (size_t)i);
               });
}

void conductivity(vdm_OdbState* s, vis_MProp* m, int mtype, const vdm_odbapi::Behaviour& b)
{
    Setter st = setter(s, m, b);
    if (b.type == "ISOTROPIC")
    {
        if (mtype == 0)
            st.set(19, 1, true, [](const std::vector<double>& r, double* v) { v[0] = col(r, 0); });
        else if (mtype == 2)
            st.set(25, 3, false, [](const std::vector<double>& r, double* v)
                   { v[0] = v[1] = v[2] = col(r, 0); });
        else
            st.set(26, 6, false,
                   [](const std::vector<double>& r, double* v)
                   {
                       // Six entries are the lower triangle of a symmetric 3 by 3 matrix, row by
                       // row, so 0, 2 and 5 form the diagonal.
                       v[0] = v[2] = v[5] = col(r, 0);
                       v[1] = v[3] = v[4] = 0;
                   });
    }
    else if (b.type == "ORTHOTROPIC")
    {
        // Three directional values fit type 2 as they are; under type 3, which an orthotropic or
        // anisotropic elasticity brings about, they go to the diagonal of the six-entry form.
        if (mtype == 3)
            st.set(26, 6, false,
                   [](const std::vector<double>& r, double* v)
                   {
                       v[0] = col(r, 0);
                       v[2] = col(r, 1);
                       v[5] = col(r, 2);
                       v[1] = v[3] = v[4] = 0;
                   });
        else
            st.set(25, 3, false,
                   [](const std::vector<double>& r, double* v)
                   {
                       for (int i = 0; i < 3; i++)
                           v[i] = col(r, (size_t)i);
                   });
    }
    else if (b.type == "ANISOTROPIC")
        st.set(26, 6, false,
               [](const std::vector<double>& r, double* v)
               {
                   for (int i = 0; i < 6; i++)
                       v[i] = col(r, (size_t)i);
               });
}

int materialType(const vdm_odbapi::Material& mat)
{
    // Elasticity sets the starting type and conductivity can raise it but not lower it: an
    // orthotropic conductivity lifts 0 to 2 and leaves 3 alone, an anisotropic one gives 3. The
    // behaviours of a material share one type, so elastic and conductivity both write in the form
    // of the higher one.
    int t = 0;
    if (mat.elastic.present)
    {
        const std::string& e = mat.elastic.type;
        if (e == "ENGINEERING_CONSTANTS" || e == "LAMINA")
            t = 2;
        else if (e == "ORTHOTROPIC" || e == "ANISOTROPIC")
            t = 3;
    }
    if (mat.conductivity.present)
    {
        if (mat.conductivity.type == "ORTHOTROPIC" && t < 2)
            t = 2;
        else if (mat.conductivity.type == "ANISOTROPIC")
            t = 3;
    }
    return t;
}

int materialId(vdm_OdbState* s, const std::string& name)
{
    // An unknown material name gives id 0, not an error. The map is filled by vdm_odb_Materials,
    // which therefore has to run before the sections are converted.
    auto it = s->mpropByName.find(name);
    if (it == s->mpropByName.end())
        return 0;
    int id = 0;
    vis_MPropGetId(it->second, &id);
    return id;
}
} // namespace vdm_odbprops_detail

using namespace vdm_odbprops_detail;

void vdm_odb_MakeCurve(int* counter, vsy_HashTable* table, int ncomp, int npts, const double* t,
                       const double* f, int* id)
{
    // The counter is raised first, so a counter at 0 hands out id 1, and the same number is the
    // key in the table and the id returned. A table must keep to one counter; a second one would
    // reuse its keys.
    ++*counter;
    vis_TCurve* c = vis_TCurveBegin();
    vsy_HashTableInsert(table, *counter, c);
    vis_TCurveDef(c, 0, ncomp);
    vis_TCurveSetPWLineardv(c, npts, t, f);
    *id = *counter;
}

void vdm_odb_Materials(vdm_ABALib* p)
{
    vdm_OdbState* s = vdm_odbState(p);
    if (!s || !s->odb)
        return;
    for (const vdm_odbapi::Material& mat : s->odb->materials())
    {
        vis_MProp* m = vis_MPropBegin();
        // Two materials of one name both get an id and a table entry, but the name leads to the
        // later one, as the map entry is overwritten.
        s->mpropByName[mat.name] = m;
        ++s->numMProps;
        vsy_HashTableInsert(s->mprops, s->numMProps, m);
        vis_MPropSetId(m, s->numMProps);
        vis_MPropSetName(m, mat.name.c_str());
        const int t = materialType(mat);
        vis_MPropDef(m, t);
        if (usable(mat.elastic))
            elastic(s, m, t, mat.elastic, true);
        if (usable(mat.density))
            setter(s, m, mat.density)
                .set(0, 1, false, [](const std::vector<double>& r, double* v) { v[0] = col(r, 0); });
        if (usable(mat.specificHeat))
            setter(s, m, mat.specificHeat)
                .set(20, 1, false, [](const std::vector<double>& r, double* v) { v[0] = col(r, 0); });
        if (usable(mat.conductivity))
            conductivity(s, m, t, mat.conductivity);
    }
}

namespace vdm_odbprops_detail
{
void layers(vdm_OdbState* s, vis_EProp* e, const vdm_odbapi::Section& sec, bool mirror)
{
    const int n = (int)sec.layup.size();
    // A symmetric layup is stored as half of its layers. With n = 3 mirrored to m = 6, layer 0
    // fills places 0 and 5, layer 1 places 1 and 4, and layer 2 places 2 and 3.
    const int m = mirror ? 2 * n : n;
    vis_EPropSetValuei(e, 89, 2);
    vis_EPropSetValuei(e, 96, m);
    if (m == 0)
        return;
    std::vector<int> mats((size_t)m), ips((size_t)m);
    std::vector<double> thick((size_t)m), angle((size_t)m);
    for (int i = 0; i < n; i++)
    {
        const vdm_odbapi::SectionLayer& l = sec.layup[(size_t)i];
        double a = 0;
        try
        {
            a = l.orientAngle.getFloat();
        }
        catch (const vdm_odbapi::Exception&)
        {
            a = 0; /* an angle given by a distribution, not a number */
        }
        for (int at : {i, mirror ? 2 * n - 1 - i : -1})
        {
            if (at < 0)
                continue;
            mats[(size_t)at] = materialId(s, l.material);
            thick[(size_t)at] = l.thickness;
            angle[(size_t)at] = a;
            ips[(size_t)at] = l.numIntPts;
        }
    }
    vis_EPropSetValueiv(e, 99, mats.data());
    vis_EPropSetValueiv(e, 100, ips.data());
    vis_EPropSetValuedv(e, 97, thick.data());
    vis_EPropSetValuedv(e, 98, angle.data());
}

void profile(vis_EProp* e, const vdm_odbapi::Profile& pr)
{
    /* the kit keeps the dimensions at each end of the beam: room for them
       all, the rest 0 */
    double d[40] = {0};
    double angle = 0, offset = 0;
    int shape = -1;
    const std::string& k = pr.kind;
    auto dims = [&](std::initializer_list<double> v)
    {
        int i = 0;
        for (double x : v)
            d[i++] = x;
    };
    if (k == "Circular")
    {
        shape = 5;
        dims({pr.r});
    }
    else if (k == "Box")
    {
        shape = 2;
        if (pr.uniformThickness)
            dims({pr.a, pr.b, pr.t1, pr.t1, pr.t1, pr.t1});
        else
            dims({pr.a, pr.b, pr.t4, pr.t2, pr.t3, pr.t1});
    }
    else if (k == "I")
    {
        offset = pr.h / 2 - pr.l;
        if (pr.t1 == 0 && pr.b1 == 0)
        {
            shape = 11;
            dims({pr.b2, pr.h, pr.t2, pr.t3});
        }
        else if (pr.t2 == 0 && pr.b2 == 0)
        {
            shape = 11;
            dims({pr.b1, pr.h, pr.t1, pr.t3});
            angle = 180;
        }
        else
        {
            shape = 4;
            dims({pr.b1, pr.b2, pr.h, pr.t1, pr.t2, pr.t3});
        }
    }
    else if (k == "Pipe")
    {
        shape = 6;
        dims({pr.r, pr.t});
    }
    else if (k == "Rectangular")
    {
        shape = 8;
        dims({pr.a, pr.b});
    }
    else if (k == "Trapezoidal")
    {
        shape = 9;
        dims({pr.a, pr.c, pr.b});
    }
    else if (k == "Hexagonal")
    {
        shape = 10;
        dims({pr.r, pr.t});
    }
    else if (k == "L")
    {
        shape = 3;
        dims({pr.a, pr.b, pr.t1, pr.t2});
    }
    else if (k == "T")
    {
        shape = 11;
        dims({pr.b, pr.h, pr.tf, pr.tw});
        offset = pr.h / 2 - pr.l;
    }
    else if (k == "Arbitrary")
    {
        const int n = (int)pr.table.size();
        if (n < 1)
            return;
        // Points are stored for both beam ends, the n points twice, and each of the n - 1 segments
        // has its thickness twice likewise. A segment's thickness is column 2 of the row that ends
        // it, so the first row's is unused. With n = 3, rows 1 and 2 fill th[0] and th[1], then
        // th[2] and th[3].
        std::vector<double> pts((size_t)4 * n, 0.0), th((size_t)2 * n, 0.0);
        for (int i = 0; i < n; i++)
        {
            const std::vector<double>& r = pr.table[(size_t)i];
            for (int c = 0; c < 2; c++)
            {
                pts[(size_t)2 * i + c] = col(r, (size_t)c);
                pts[(size_t)2 * (n + i) + c] = col(r, (size_t)c);
            }
            if (i > 0)
            {
                th[(size_t)i - 1] = col(r, 2);
                th[(size_t)(n - 1) + i - 1] = col(r, 2);
            }
        }
        vis_EPropSetValuei(e, 81, 23);
        vis_EPropSetValuei(e, 118, n - 1);
        vis_EPropSetValuedv(e, 119, th.data());
        vis_EPropSetValuedv(e, 120, pts.data());
        return;
    }
    if (shape < 0)
    {
        /* a general profile, or one of no known kind with zero values */
        const bool general = k == "Generalized";
        vis_EPropSetValuei(e, 81, 0);
        vis_EPropSetValued(e, 14, general ? pr.area : 0);
        vis_EPropSetValued(e, 15, general ? pr.i11 : 0);
        vis_EPropSetValued(e, 16, general ? pr.i22 : 0);
        vis_EPropSetValued(e, 17, general ? pr.i12 : 0);
        vis_EPropSetValued(e, 18, general ? pr.j : 0);
        vis_EPropSetValued(e, 25, general ? pr.gammaW : 0);
        return;
    }
    vis_EPropSetValuei(e, 81, shape);
    vis_EPropSetValuedv(e, 82, d);
    if (angle != 0)
        vis_EPropSetValued(e, 104, angle);
    if (offset != 0)
    {
        double o[2] = {offset, offset};
        vis_EPropSetValuedv(e, 23, o);
    }
}

int sectionClass(const std::string& kind)
{
    static const char* const kinds[6] = {"HomogeneousSolid", "Beam",           "Membrane",
                                         "HomogeneousShell", "CompositeShell", "CompositeSolid"};
    static const int classes[6] = {1, 4, 3, 2, 2, 1};
    // The two arrays run in step, entry i of one belonging to entry i of the other. A kind outside
    // the list gives 0, and vdm_odb_Sections then creates no property for it.
    for (int i = 0; i < 6; i++)
        if (kind == kinds[i])
            return classes[i];
    return 0;
}
} // namespace vdm_odbprops_detail

vis_EProp* vdm_odb_NewEProp(vdm_ABALib* p, int eclass, const char* name, const char* partName)
{
    vdm_OdbState* s = vdm_odbState(p);
    vis_EProp* e = vis_EPropBegin();
    vis_EPropDef(e, eclass);
    if (name)
        vis_EPropSetName(e, name);
    ++s->numEProps;
    vis_EPropSetId(e, s->numEProps);
    if (partName && p->connect)
        vis_ConnectSetPartName(p->connect, s->numEProps, partName);
    vsy_HashTableInsert(s->eprops, s->numEProps, e);
    return e;
}

void vdm_odb_Sections(vdm_ABALib* p)
{
    vdm_OdbState* s = vdm_odbState(p);
    if (!s || !s->odb)
        return;
    for (const vdm_odbapi::Section& sec : s->odb->sections())
    {
        const int eclass = sectionClass(sec.kind);
        if (eclass == 0)
            continue;
        const bool composite = sec.kind == "CompositeShell" || sec.kind == "CompositeSolid";
        vis_EProp* e =
            vdm_odb_NewEProp(p, eclass, composite ? nullptr : sec.name.c_str(), sec.name.c_str());
        s->epropBySection[sec.name] = e;
        auto material = [&]
        {
            auto it = s->mpropByName.find(sec.material);
            if (it == s->mpropByName.end())
                return;
            int id = 0;
            vis_MPropGetId(it->second, &id);
            vis_EPropSetValuei(e, 0, id);
        };
        if (sec.kind == "Membrane")
        {
            material();
            vis_EPropSetValued(e, 7, sec.thickness);
        }
        else if (sec.kind == "HomogeneousShell")
        {
            material();
            // A homogeneous shell is written as one layer with its own integration point count,
            // under the same types that layers() uses for the layer count and the points of each
            // layer.
            vis_EPropSetValuei(e, 96, 1);
            int ip = sec.numIntPts;
            vis_EPropSetValueiv(e, 100, &ip);
            if (sec.thicknessType.substr(0, 255) == "UNIFORM")
                vis_EPropSetValued(e, 7, sec.thickness);
            vis_EPropSetValuei(e, 89, 0);
        }
        else if (sec.kind == "CompositeShell")
            layers(s, e, sec, sec.symmetric);
        else if (sec.kind == "CompositeSolid")
            layers(s, e, sec, false);
        else if (sec.kind == "Beam")
        {
            const vdm_odbapi::Profile* pr = s->odb->profile(sec.profile);
            if (pr)
                profile(e, *pr);
            material();
            static const int outputTypes[4] = {30, 31, 32, 33};
            // Up to four points are kept, one for each output type; further ones are dropped, and
            // a missing coordinate reads as 0.
            for (size_t i = 0; i < sec.outputPts.size() && i < 4; i++)
            {
                /* the kit keeps a point per beam end: the same at both */
                const double x = col(sec.outputPts[i], 0), y = col(sec.outputPts[i], 1);
                double xy[4] = {x, y, x, y};
                vis_EPropSetValuedv(e, outputTypes[i], xy);
            }
        }
        else
            material();
    }
}
