// Output databases: materials, sections, sets, assignments, orientations,
// analytic surfaces and the model datasets, all through the in-memory
// backend of odb_double.h.
#include "../kit_test_util.h"
#include "odb_test.h"
#include "vdm_abalib.h"
#include "vdm_abalib_impl.h"
#include "vdm_dataset.h"
#include "vdm_odb_impl.h"
#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vis_mprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace test_vdm_odbmodel
{
using odbdouble::Double;
using odbdouble::FakeDatabase;
using odbdouble::FakeEntity;
using vdm_odbapi::Behaviour;
using vdm_odbapi::Material;
using vdm_odbapi::Section;
using vdm_odbapi::Set;

// Checks what an open makes of the model data: materials, sections, sets, assignments,
// orientations, surfaces and the datasets declared for them. Tests fill a fake database, open it
// by path, and read the results from the library's database state, where tables hold the objects
// under numbers from 1, or from the dataset list. The static helpers fetch an object by number or
// name and turn it into plain vectors for comparison. The phase hook is shared by all libraries,
// so it has to be cleared after every test.
class VdmOdbModel : public odbtest::Fixture
{
  protected:
    void TearDown() override
    {
        odbtest::Fixture::TearDown();
        // The hook is set without naming a library and would otherwise run in the opens of later
        // tests. It is cleared after the base class has done its own clean-up.
        vdm_odbSetPhase(11, nullptr);
    }
    vdm_ABALib* open(const char* path, int convention = 0, int status = 1)
    {
        return openLib(path, convention, status);
    }
    static vdm_OdbState* st(vdm_ABALib* lib) { return vdm_odbState(lib); }
    // Gives null both for a table that was never made and for a key that is not in it, so a test
    // can assert on the object alone.
    static void* at(vsy_HashTable* t, int k)
    {
        void* v = nullptr;
        if (t)
            vsy_HashTableLookup(t, k, &v);
        return v;
    }
    static vis_MProp* mprop(vdm_ABALib* lib, int k) { return (vis_MProp*)at(st(lib)->mprops, k); }
    static vis_EProp* eprop(vdm_ABALib* lib, int k) { return (vis_EProp*)at(st(lib)->eprops, k); }
    static std::vector<std::string> datasets(vdm_ABALib* lib) { return names(lib); }
    static bool hasDataset(vdm_ABALib* lib, const std::string& name) { return has(lib, name); }
    static int countPrefix(vdm_ABALib* lib, const std::string& prefix)
    {
        return (int)starting(lib, prefix).size();
    }
    static int elemAssoc(vdm_ABALib* lib, int type, int e)
    {
        vis_Connect* c = nullptr;
        vdm_ABALibGetConnect(lib, &c);
        int v = -99;
        vis_ConnectElemAssoc(c, type, 1, &e, &v);
        return v;
    }
    static int nodeAssoc(vdm_ABALib* lib, int type, int n)
    {
        vis_Connect* c = nullptr;
        vdm_ABALibGetConnect(lib, &c);
        int v = -99;
        vis_ConnectNodeAssoc(c, type, 1, &n, &v);
        return v;
    }
    // a group of the named set kind by its name, null when none
    static vis_IdTran* group(vsy_HashTable* t, int n, const std::string& name)
    {
        // Relies on the sets being numbered from 1 to n without gaps, so n must be the matching
        // count from the state: numElemSets for elemSets, and so on.
        for (int k = 1; k <= n; k++)
        {
            vis_IdTran* g = (vis_IdTran*)at(t, k);
            // The buffer is cleared in each pass, so a group that writes no name cannot be taken
            // for the one before it.
            char buf[256] = "";
            vis_IdTranGetName(g, buf);
            if (name == buf)
                return g;
        }
        return nullptr;
    }
    static std::vector<int> ids(vis_IdTran* g)
    {
        std::vector<int> v;
        int n = 0;
        vis_IdTranCount(g, 0, &n);
        // Entries are counted from 1 and returned in stored order, not sorted, so the comparisons
        // also check the order in which members were added.
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            vis_IdTranGetId(g, i, &id);
            v.push_back(id);
        }
        return v;
    }
};

using odbtest::Closer;

// one instance of two quadrilaterals, nodes 1..6
FakeEntity& plate(FakeEntity& inst)
{
    // The two quadrilaterals share the edge between nodes 2 and 5. The same instance comes back,
    // so that a test can go on adding sets or assignments to it.
    inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 2, 0, 0);
    inst.addNode(4, 0, 1, 0).addNode(5, 1, 1, 0).addNode(6, 2, 1, 0);
    inst.addElement(1, "S4R", {1, 2, 5, 4}).addElement(2, "S4R", {2, 3, 6, 5});
    return inst;
}

FakeDatabase& base(Double& d, const char* path)
{
    FakeDatabase& db = d.add(path, "prod x 2024");
    plate(db.m_root.addInstance("I1"));
    return db;
}

Behaviour behaviour(const std::string& type, vdm_odbapi::Table rows, int dependency = 0)
{
    // In a table row the constants come first and the temperature last, as in {210000, 0.3, 20}.
    // The dependency flag, not the number of rows, decides whether the rows become a curve.
    Behaviour b;
    b.present = true;
    b.type = type;
    b.table = std::move(rows);
    b.temperatureDependency = dependency;
    return b;
}

std::vector<double> values(vis_MProp* m, int type, int n)
{
    // The query gets no size, so n must be at least the number of values the property type holds:
    // 1 for a modulus, 3 for directions, 21 for a stiffness. Entries left unwritten stay at -1.
    std::vector<double> v((size_t)n, -1);
    vis_MPropValueDouble(m, type, v.data());
    return v;
}

int flag(vis_MProp* m, int type)
{
    // A property that is not set leaves or gives 0, so tests can use this to show that a value is
    // absent.
    int f = 0;
    vis_MPropValueFlag(m, type, &f);
    return f;
}

TEST_F(VdmOdbModel, MaterialsTakeTheirTypeAndValuesFromTheirBehaviours)
{
    Double d;
    FakeDatabase& db = base(d, "m.odb");
    Material steel;
    steel.name = "STEEL";
    steel.elastic = behaviour("ISOTROPIC", {{210000, 0.3, 20}});
    Material hot = steel;
    hot.name = "HOT";
    hot.conductivity = behaviour("ORTHOTROPIC", {{7, 9, 25, 20}});
    Material aniso = steel;
    aniso.name = "ANISO";
    aniso.conductivity = behaviour("ANISOTROPIC", {{1, 2, 3, 4, 5, 6, 20}});
    Material lamina;
    lamina.name = "PLY";
    lamina.elastic = behaviour("LAMINA", {{1, 2, 3, 4, 5, 6}});
    Material bare;
    bare.name = "BARE";
    db.m_materials = {steel, hot, aniso, lamina, bare};
    vdm_ABALib* lib = open("m.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);

    struct Case
    {
        int id, type;
        const char* name;
    };
    // The type is the most general that any behaviour needs. HOT and ANISO have the same isotropic
    // elasticity as STEEL but become 2 and 3 through their conductivity; PLY becomes 2 through its
    // lamina table, and BARE, without behaviours, stays at 0.
    for (const Case& c : {Case{1, 0, "STEEL"}, Case{2, 2, "HOT"}, Case{3, 3, "ANISO"},
                          Case{4, 2, "PLY"}, Case{5, 0, "BARE"}})
    {
        SCOPED_TRACE(c.name);
        vis_MProp* m = mprop(lib, c.id);
        ASSERT_NE(m, nullptr);
        int type = -1, id = 0;
        char name[256] = "";
        vis_MPropInq(m, &type);
        vis_MPropGetId(m, &id);
        vis_MPropGetName(m, name);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(id, c.id);
        EXPECT_STREQ(name, c.name);
    }
    EXPECT_NEAR(values(mprop(lib, 1), 1, 1)[0], 210000, 1e-6);
    EXPECT_NEAR(values(mprop(lib, 1), 2, 1)[0], 0.3, 1e-6);
    EXPECT_EQ(flag(mprop(lib, 1), 7), 0);

    // In an orthotropic material the single modulus is repeated for the three directions, and the
    // shear modulus follows from it: 210000 / (2 * 1.3) = 80769.23. The isotropic entry is not set
    // as well.
    EXPECT_EQ(values(mprop(lib, 2), 7, 3), (std::vector<double>{210000, 210000, 210000}));
    for (double g : values(mprop(lib, 2), 9, 3))
        EXPECT_NEAR(g, 80769.23, 0.01);
    EXPECT_EQ(values(mprop(lib, 2), 25, 3), (std::vector<double>{7, 9, 25}));
    EXPECT_EQ(flag(mprop(lib, 2), 1), 0);

    // an isotropic solid as an anisotropic stiffness, conductivity as given
    std::vector<double> c = values(mprop(lib, 3), 11, 21);
    // The diagonal term is E(1 - v) / ((1 + v)(1 - 2v)) = 147000 / 0.52, about 282692; the
    // coupling between two normal directions is 0.3 / 0.7 of it, about 121154, and the shear term
    // is 210000 / 2.6.
    const double lam = 210000 * 0.7 / (1.3 * 0.4);
    EXPECT_NEAR(c[0], lam, 0.05);
    EXPECT_NEAR(c[1], lam * 0.3 / 0.7, 0.05);
    EXPECT_NEAR(c[20], 210000 / 2.6, 0.05);
    // The 21 values are one triangle of the symmetric 6 by 6 matrix, row by row. Index 6 begins
    // the fourth row and couples the first normal direction with a shear, which is zero for an
    // isotropic solid; index 20 is the last diagonal term.
    EXPECT_EQ(c[6], 0);
    EXPECT_EQ(values(mprop(lib, 3), 26, 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));

    // The lamina's constants are not spread over other entries: the material has the orthotropic
    // type but neither a full stiffness nor three direct moduli.
    EXPECT_EQ(flag(mprop(lib, 4), 11), 0);
    EXPECT_EQ(flag(mprop(lib, 4), 7), 0);
    int n = -1;
    vis_MPropNumValue(mprop(lib, 5), &n);
    // A material without behaviours still gets its number and name, so that later materials keep
    // their place, but it holds no values.
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(hasDataset(lib, "MATL.ID.T"));
}

TEST_F(VdmOdbModel, TemperatureTablesBecomeCurvesOnlyWhenTheyDependOnIt)
{
    // The same three rows are opened with and without the dependency flag, each time with a new
    // fake and a new library, so no curve of the first pass can remain.
    for (int dependency : {1, 0})
    {
        SCOPED_TRACE(dependency);
        Double d;
        FakeDatabase& db = base(d, "t.odb");
        Material m;
        m.name = "M";
        m.elastic =
            behaviour("ISOTROPIC", {{200, 0.25, 20}, {150, 0.3, 100}, {100, 0.35, 300}}, dependency);
        db.m_materials = {m};
        vdm_ABALib* lib = open("t.odb");
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_OdbState* s = st(lib);
        vis_MProp* mp = mprop(lib, 1);
        // Without the flag only the first row counts: the values are 200 and 0.25 as plain
        // numbers, and the rows at 100 and 300 degrees are ignored.
        if (dependency == 0)
        {
            EXPECT_EQ(s->numTCurves, 0);
            EXPECT_NEAR(values(mp, 1, 1)[0], 200, 1e-9);
            EXPECT_NEAR(values(mp, 2, 1)[0], 0.25, 1e-6);
            continue;
        }
        // Each column of constants gives its own curve, so one elastic table makes two, numbered
        // in column order. The property then holds the curve's number in place of a value: 1 for
        // the modulus and 2 for the ratio.
        ASSERT_EQ(s->numTCurves, 2);
        int eId = 0, nuId = 0;
        vis_MPropValueId(mp, 1, &eId);
        vis_MPropValueId(mp, 2, &nuId);
        EXPECT_EQ(eId, 1);
        EXPECT_EQ(nuId, 2);
        vis_TCurve* e = (vis_TCurve*)at(s->tcurves, 1);
        int npts = 0;
        vis_TCurveNum(e, &npts);
        ASSERT_EQ(npts, 3);
        // Points of a curve are asked for by numbers from 1. The temperature, last in each table
        // row, is the independent value, and the modulus, first in the row, the dependent one.
        int pts[3] = {1, 2, 3};
        double t[3], f[3];
        vis_TCurveIndepdv(e, 3, pts, t);
        vis_TCurveDepdv(e, 3, pts, f);
        EXPECT_EQ(std::vector<double>(t, t + 3), (std::vector<double>{20, 100, 300}));
        EXPECT_EQ(std::vector<double>(f, f + 3), (std::vector<double>{200, 150, 100}));
        EXPECT_TRUE(hasDataset(lib, "FUNC.ID.T"));
    }
}

Section section(const std::string& name, const std::string& kind, const std::string& material = "")
{
    Section s;
    s.name = name;
    s.kind = kind;
    s.material = material;
    return s;
}

// the first n values; the kit may write more (values at both beam ends)
std::vector<double> dv(vis_EProp* e, int type, int n)
{
    std::vector<double> v(64, -1);
    vis_EPropValueDouble(e, type, v.data());
    v.resize((size_t)n);
    return v;
}

int iv(vis_EProp* e, int type)
{
    // Only the first of possibly several values is returned, but the buffer is large because the
    // query writes the whole list. Just the first entry starts at -1; the others are 0.
    int v[64] = {-1};
    vis_EPropValueInteger(e, type, v);
    return v[0];
}

int eflag(vis_EProp* e, int type)
{
    int f = 0;
    vis_EPropValueFlag(e, type, &f);
    return f;
}

TEST_F(VdmOdbModel, SectionsBecomeNumberedElementProperties)
{
    Double d;
    FakeDatabase& db = base(d, "s.odb");
    Material steel;
    steel.name = "STEEL";
    db.m_materials = {steel};
    Section comp = section("COMP", "CompositeShell");
    // The three layers given are one half of the stack. The open mirrors them, so six layers are
    // expected, with thicknesses 1, 2, 3, 3, 2, 1.
    comp.symmetric = true;
    for (int i = 1; i <= 3; i++)
    {
        vdm_odbapi::SectionLayer l;
        // Only the middle layer names a material that exists. The others give material number 0,
        // which after mirroring reads 0, 1, 0, 0, 1, 0.
        l.material = i == 2 ? "STEEL" : "NONE";
        l.thickness = i;
        l.orientAngle.value = 15.0f * (float)i;
        // The angles would be 15, 30 and 45, but the third is marked as not a number and must come
        // out as 0, not as 45.
        l.orientAngle.isNumber = i != 3; // a distribution, not a number
        l.numIntPts = i + 2;
        comp.layup.push_back(l);
    }
    Section shell = section("SHELL", "HomogeneousShell", "STEEL");
    shell.thickness = 0.5;
    shell.thicknessType = "UNIFORM";
    shell.numIntPts = 5;
    Section nodal = section("NODAL", "HomogeneousShell", "STEEL");
    nodal.thickness = 0.5;
    // Same thickness as the shell before it, but given by a nodal field, so the number does not
    // hold for the whole section. The test expects the thickness entry to be unset.
    nodal.thicknessType = "NODAL_ANALYTICAL_FIELD";
    Section beam = section("BEAM", "Beam", "STEEL");
    beam.profile = "BOX";
    beam.outputPts = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    vdm_odbapi::Profile box;
    box.kind = "Box";
    box.a = 10;
    box.b = 20;
    box.t1 = 1;
    box.t2 = 2;
    // With a uniform thickness all four walls take t1. The dimensions become 10, 20 and four times
    // 1, although t2 is set to 2.
    box.uniformThickness = true;
    db.m_profiles["BOX"] = box;
    // The gasket is skipped and takes no number, so the ids do not follow the list positions:
    // shell is 2, the nodal shell 3, beam 4 and solid 5. Adding a section in front shifts all the
    // ids used below.
    db.m_sections = {comp, section("GASKET", "Gasket", "STEEL"), shell, nodal, beam,
                     section("SOLID", "HomogeneousSolid", "MISSING")};
    vdm_ABALib* lib = open("s.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    ASSERT_EQ(st(lib)->numEProps, 5); // the gasket class is unknown

    vis_EProp* c = eprop(lib, 1);
    int eclass = 0;
    vis_EPropInq(c, &eclass);
    EXPECT_EQ(eclass, 2);
    // Starts as "x" so that the check proves the empty name was written and not just left over.
    char name[256] = "x";
    vis_EPropGetName(c, name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(iv(c, 89), 2);
    EXPECT_EQ(iv(c, 96), 6);
    EXPECT_EQ(dv(c, 97, 6), (std::vector<double>{1, 2, 3, 3, 2, 1}));
    EXPECT_EQ(dv(c, 98, 6), (std::vector<double>{15, 30, 0, 0, 30, 15}));
    int mats[64], ips[64];
    vis_EPropValueInteger(c, 99, mats);
    vis_EPropValueInteger(c, 100, ips);
    EXPECT_EQ(std::vector<int>(mats, mats + 6), (std::vector<int>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(std::vector<int>(ips, ips + 6), (std::vector<int>{3, 4, 5, 5, 4, 3}));

    vis_EProp* s = eprop(lib, 2);
    vis_EPropGetName(s, name);
    EXPECT_STREQ(name, "SHELL");
    EXPECT_EQ(iv(s, 0), 1);
    // A homogeneous shell is written as a stack of one layer too, with its five integration points
    // as that layer's count.
    EXPECT_EQ(iv(s, 96), 1);
    EXPECT_EQ(iv(s, 100), 5);
    EXPECT_EQ(dv(s, 7, 1)[0], 0.5);
    EXPECT_EQ(eflag(eprop(lib, 3), 7), 0);

    vis_EProp* b = eprop(lib, 4);
    EXPECT_EQ(iv(b, 81), 2);
    EXPECT_EQ(dv(b, 82, 6), (std::vector<double>{10, 20, 1, 1, 1, 1}));
    // a point at each end of the beam, five points given, four kept
    EXPECT_EQ(dv(b, 30, 4), (std::vector<double>{1, 2, 1, 2}));
    // Types 30 to 33 hold one output point each, so 33 is the fourth, (7, 8), given once for each
    // beam end. The fifth point, (9, 10), has no place and is dropped.
    EXPECT_EQ(dv(b, 33, 4), (std::vector<double>{7, 8, 7, 8}));
    EXPECT_EQ(eflag(b, 104), 0);
    EXPECT_EQ(eflag(b, 23), 0);

    EXPECT_EQ(eflag(eprop(lib, 5), 0), 0); // its material is not there
    EXPECT_TRUE(hasDataset(lib, "PROP.ID.T"));
}

TEST_F(VdmOdbModel, BeamProfilesGiveShapesDimensionsAnglesAndOffsets)
{
    struct Case
    {
        const char* what;
        vdm_odbapi::Profile pr;
        int shape;
        std::vector<double> dims;
        double angle, offset;
    };
    // Height 10 and web thickness 0.5 are fixed, so the cases differ only in flange widths, flange
    // thicknesses and the distance l that gives the offset.
    auto I = [](double b1, double b2, double t1, double t2, double l)
    {
        vdm_odbapi::Profile p;
        p.kind = "I";
        p.b1 = b1;
        p.b2 = b2;
        p.t1 = t1;
        p.t2 = t2;
        p.t3 = 0.5;
        p.h = 10;
        p.l = l;
        return p;
    };
    vdm_odbapi::Profile pipe;
    pipe.kind = "Pipe";
    pipe.r = 3;
    pipe.t = 0.2;
    vdm_odbapi::Profile trap;
    trap.kind = "Trapezoidal";
    trap.a = 1;
    trap.b = 2;
    trap.c = 3;
    const Case cases[] = {
        {"I without the first flange", I(0, 4, 0, 1, 2), 11, {4, 10, 1, 0.5, 0, 0}, 0, 3},
        {"I without the second flange", I(4, 0, 1, 0, 2), 11, {4, 10, 1, 0.5, 0, 0}, 180, 3},
        {"I with both, centred", I(4, 6, 1, 2, 5), 4, {4, 6, 10, 1, 2, 0.5}, 0, 0},
        {"pipe", pipe, 6, {3, 0.2, 0, 0, 0, 0}, 0, 0},
        {"trapezoid", trap, 9, {1, 3, 2, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Double d;
        FakeDatabase& db = base(d, "b.odb");
        Section s = section("B", "Beam");
        s.profile = "P";
        db.m_profiles["P"] = c.pr;
        db.m_sections = {s};
        vdm_ABALib* lib = open("b.odb");
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vis_EProp* e = eprop(lib, 1);
        EXPECT_EQ(iv(e, 81), c.shape);
        EXPECT_EQ(dv(e, 82, 6), c.dims);
        // The angle and offset entries exist only when they differ from zero, so for the other
        // cases the flag must be 0 and no value is read.
        EXPECT_EQ(eflag(e, 104), c.angle != 0);
        if (c.angle != 0)
        {
            EXPECT_EQ(dv(e, 104, 1)[0], c.angle);
        }
        EXPECT_EQ(eflag(e, 23), c.offset != 0);
        if (c.offset != 0)
        {
            EXPECT_EQ(dv(e, 23, 2), (std::vector<double>{c.offset, c.offset}));
        }
    }
}

TEST_F(VdmOdbModel, ArbitraryAndGeneralProfiles)
{
    Double d;
    FakeDatabase& db = base(d, "a.odb");
    vdm_odbapi::Profile arb;
    arb.kind = "Arbitrary";
    // The first row is just the starting point. Each later row gives a point and the thickness of
    // the segment that leads to it, so three rows make two segments with thicknesses 0.1 and 0.2.
    arb.table = {{0, 0}, {1, 0, 0.1}, {1, 2, 0.2}};
    vdm_odbapi::Profile gen;
    gen.kind = "Generalized";
    gen.area = 5;
    gen.i11 = 6;
    gen.j = 9;
    db.m_profiles["ARB"] = arb;
    db.m_profiles["GEN"] = gen;
    Section a = section("A", "Beam");
    a.profile = "ARB";
    Section g = section("G", "Beam");
    g.profile = "GEN";
    Section none = section("N", "Beam");
    // The section names a profile that the database does not have. It still becomes property 3,
    // but without a shape entry.
    none.profile = "ABSENT";
    db.m_sections = {a, g, none};
    vdm_ABALib* lib = open("a.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vis_EProp* e = eprop(lib, 1);
    EXPECT_EQ(iv(e, 81), 23);
    EXPECT_EQ(iv(e, 118), 2);
    EXPECT_EQ(dv(e, 119, 2), (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(dv(e, 120, 6), (std::vector<double>{0, 0, 1, 0, 1, 2}));
    vis_EProp* ge = eprop(lib, 2);
    // A generalized profile has no outline, so its shape is 0 and its area, moment and torsion
    // constant are stored directly as 5, 6 and 9.
    EXPECT_EQ(iv(ge, 81), 0);
    EXPECT_EQ(dv(ge, 14, 1)[0], 5);
    EXPECT_EQ(dv(ge, 15, 1)[0], 6);
    EXPECT_EQ(dv(ge, 18, 1)[0], 9);
    EXPECT_EQ(eflag(eprop(lib, 3), 81), 0);
}

// Fills elements and nodes with the same labels so that one helper serves both kinds of set; the
// test decides which list it is put into. The outer index of the members pairs with the instance
// names, which stay empty for a set that belongs to an instance.
Set set(const std::string& name, std::vector<std::vector<int>> members,
        std::vector<std::string> instances = {}, bool internal = false)
{
    Set s;
    s.name = name;
    s.elements = members;
    s.nodes = members;
    s.instanceNames = std::move(instances);
    s.isInternal = internal;
    return s;
}

// two instances I1 and I2 of the plate: elements 1-2 and 3-4, nodes 1-6, 7-12
FakeDatabase& twoPlates(Double& d, const char* path)
{
    FakeDatabase& db = d.add(path, "prod x 2024");
    plate(db.m_root.addInstance("I1"));
    plate(db.m_root.addInstance("I2"));
    return db;
}

TEST_F(VdmOdbModel, SetsAreNamedByInstanceAndJoinByName)
{
    Double d;
    FakeDatabase& db = twoPlates(d, "sets.odb");
    // The fake's instances are handed out through the interface type; the cast back is valid
    // because addInstance makes them as FakeEntity, and it gives access to the lists that a test
    // fills.
    FakeEntity& i1 = static_cast<FakeEntity&>(db.m_root.instance(0));
    FakeEntity& i2 = static_cast<FakeEntity&>(db.m_root.instance(1));
    // A set of an instance gets the instance's name in front, so the two sets named TOP stay apart
    // as I1_TOP and I2_TOP.
    i1.m_elementSets = {set("TOP", {{1}}), set("zidElemSet40", {{2}})};
    i2.m_elementSets = {set("TOP", {{2}})};
    i1.m_nodeSets = {set("TOP", {{4, 5}})};
    // The root's set is already called I1_TOP and therefore joins the one made from I1's TOP:
    // element 1 from the instance and label 2 from the root give ids 1 and 2. Label 1 in I2 is id
    // 3, since I1 has two elements.
    db.m_root.m_elementSets = {set("I1_TOP", {{2}}, {"I1"}), set("zidElemSet7", {{1}}, {"I2"}),
                               set("SPAN", {{1}, {2}}, {"I2", "NOSUCH"}),
                               set("EMPTY", {}, {})};
    db.m_root.m_nodeSets = {set("zidNodeSet9", {{6}}, {"I2"})};
    vdm_ABALib* lib = open("sets.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbState* s = st(lib);
    EXPECT_EQ(s->maxZidSet, 9); // the instance's zidElemSet40 does not count
    vis_IdTran* top1 = group(s->elemSets, s->numElemSets, "I1_TOP");
    ASSERT_NE(top1, nullptr);
    EXPECT_EQ(ids(top1), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(group(s->elemSets, s->numElemSets, "I2_TOP")), (std::vector<int>{4}));
    EXPECT_EQ(ids(group(s->elemSets, s->numElemSets, "zidElemSet7")), (std::vector<int>{3}));
    // a name we do not know falls back to the root assembly, which has none
    EXPECT_EQ(ids(group(s->elemSets, s->numElemSets, "SPAN")), (std::vector<int>{3}));
    EXPECT_EQ(ids(group(s->nodeSets, s->numNodeSets, "I1_TOP")), (std::vector<int>{4, 5}));
    EXPECT_EQ(ids(group(s->nodeSets, s->numNodeSets, "zidNodeSet9")), (std::vector<int>{12}));
    // the empty set takes a number but no dataset
    ASSERT_NE(group(s->elemSets, s->numElemSets, "EMPTY"), nullptr);
    // The six are I1_TOP, I1's zidElemSet40 under its longer name, I2_TOP, zidElemSet7, SPAN and
    // EMPTY. The joined set counts once, and the dataset count is one lower because EMPTY has
    // none.
    EXPECT_EQ(s->numElemSets, 6);
    EXPECT_EQ(countPrefix(lib, "SET.ELEM.T:"), 5);
    EXPECT_EQ(countPrefix(lib, "SET.NODE.T:"), 2);
}

TEST_F(VdmOdbModel, SurfacesGiveFaceAndEdgeGroupsAndSurviveSkippedSets)
{
    // Convention 0x200 leaves out the datasets of the element sets. The surfaces must come out the
    // same in both passes, so their numbering cannot depend on the sets having been written.
    for (int convention : {0, 0x200})
    {
        SCOPED_TRACE(convention);
        Double d;
        FakeDatabase& db = d.add("surf.odb", "prod x 2024");
        FakeEntity& blk = db.m_root.addInstance("B");
        for (int i = 1; i <= 8; i++)
            blk.addNode(i, (float)(i & 1), (float)((i >> 1) & 1), (float)((i >> 2) & 1));
        blk.addElement(1, "C3D8", {1, 2, 4, 3, 5, 6, 8, 7});
        plate(db.m_root.addInstance("P"));
        blk.m_elementSets = {set("ALL", {{1}})};
        Set s1;
        s1.name = "ASSEMBLY_S1";
        s1.instanceNames = {"B", "P"};
        s1.elements = {{1}, {1, 2}};
        // The face codes run parallel to the element lists, one per element and instance. In the
        // second list, 101 is edge 1 of the plate's first element and 12 is face 2 of its second,
        // so a single surface feeds two groups.
        s1.faces = {{14}, {101, 12}}; // a solid's fourth face, a shell edge and face
        Set other;
        other.name = "S2";
        other.instanceNames = {"B"};
        other.elements = {{1}};
        other.faces = {{0}}; // no side: no group at all
        db.m_root.m_surfaces = {s1, other};
        vdm_ABALib* lib = open("surf.odb", convention);
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_OdbState* s = st(lib);
        // One group for the faces and one for the edges of ASSEMBLY_S1; S2 adds none. The edge
        // group has its own name, so a search by the surface's name finds the faces.
        ASSERT_EQ(s->numFaceSets, 2);
        vis_IdTran* face = group(s->faceSets, 2, "ASSEMBLY_S1");
        vis_IdTran* edge = group(s->faceSets, 2, "ASSEMBLY_ASSEMBLY_S1 EDGE");
        ASSERT_NE(face, nullptr);
        ASSERT_NE(edge, nullptr);
        // numbered in the order of the instance names
        EXPECT_EQ(ids(face), (std::vector<int>{1, 3}));
        int no = 0;
        vis_IdTranGetEnt(face, 1, &no);
        EXPECT_EQ(no, 6); // the hexahedron's fourth database face
        vis_IdTranGetEnt(face, 2, &no);
        EXPECT_EQ(no, 2);
        // The brick is element 1, so the plate's elements are 2 and 3. The edge code belonged to
        // the plate's first element, hence id 2.
        EXPECT_EQ(ids(edge), (std::vector<int>{2}));
        vis_IdTranGetEnt(edge, 1, &no);
        EXPECT_EQ(no, 1);
        EXPECT_EQ(countPrefix(lib, "SET.ELEM.FACE.T:"), 1);
        EXPECT_EQ(countPrefix(lib, "SET.ELEM.EDGE.T:"), 1);
        EXPECT_EQ(countPrefix(lib, "SET.ELEM.T:"), convention ? 0 : 1);
    }
}

TEST_F(VdmOdbModel, SectionAssignmentsLinkElementsToProperties)
{
    for (int convention : {0, 0x8})
    {
        SCOPED_TRACE(convention);
        Double d;
        FakeDatabase& db = twoPlates(d, "as.odb");
        db.m_sections = {section("SEC", "HomogeneousShell")};
        FakeEntity& i1 = static_cast<FakeEntity&>(db.m_root.instance(0));
        FakeEntity& i2 = static_cast<FakeEntity&>(db.m_root.instance(1));
        i1.m_elementSets = {set("LEFT", {{1}})};
        vdm_odbapi::SectionAssignment onSet;
        onSet.region = set("LEFT", {{1}});
        // The first eight characters are dropped before the section is looked up. "PREFIX__" is
        // exactly eight long, which leaves SEC, the section that already exists as property 1.
        onSet.sectionName = "PREFIX__SEC";
        vdm_odbapi::SectionAssignment internal;
        internal.region = set("_I1", {{2}}, {}, true);
        // Leaves NEW, which is no section of the database, so a property is added for it as number
        // 2. The assignment in I2 has another prefix but the same rest and shares this property.
        internal.sectionName = "XXXXXXXXNEW";
        i1.m_assignments = {onSet, internal};
        vdm_odbapi::SectionAssignment same;
        same.region = set("ALL", {{1, 2}});
        same.sectionName = "YYYYYYYYNEW";
        i2.m_assignments = {same};
        vdm_ABALib* lib = open("as.odb", convention);
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_OdbState* s = st(lib);
        EXPECT_EQ(s->numEProps, 2); // NEW shared after the first eight characters
        EXPECT_EQ(elemAssoc(lib, 2, 1), 1);
        EXPECT_EQ(elemAssoc(lib, 2, 2), 2);
        EXPECT_EQ(elemAssoc(lib, 2, 3), 2);
        EXPECT_EQ(elemAssoc(lib, 2, 4), 2);
        // Without 0x8 the part goes with the assigned property: I2's element 3 has property 2 and
        // lands in part 2, which is named after the region that first brought the property, I1 and
        // its set _I1. With 0x8 the same number 2 means the second instance.
        if (convention == 0)
        {
            EXPECT_EQ(elemAssoc(lib, 3, 3), 2);
            vis_Connect* c = nullptr;
            vdm_ABALibGetConnect(lib, &c);
            char name[256] = "";
            vis_ConnectPartName(c, 2, name);
            EXPECT_STREQ(name, "I1__I1");
        }
        else
        {
            EXPECT_EQ(elemAssoc(lib, 3, 3), 2); // the instance's part
            EXPECT_EQ(elemAssoc(lib, 3, 1), 1);
        }
        // the internal region's dataset carries both attributes
        vis_IdTran* g = group(s->elemSets, s->numElemSets, "I1__I1");
        ASSERT_NE(g, nullptr);
        bool found = false;
        int n = 0;
        vdm_ABALibNumDataset(lib, &n);
        for (int i = 0; i < n; i++)
        {
            char dname[256] = "";
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_ABALibInqDataset(lib, i, dname, &lrec, &nrow, &ncol, &type);
            // Searching backwards from position 0 can only match at the start, so this keeps just
            // the datasets of element sets.
            if (std::string(dname).rfind("SET.ELEM.T:", 0) != 0)
                continue;
            int na = 0;
            vdm_ABALibNumAttribute(lib, i, &na);
            std::set<std::string> atts;
            for (int a = 0; a < na; a++)
            {
                char an[256] = "";
                int len = 0, at = 0;
                vdm_ABALibInqAttribute(lib, i, a, an, &len, &at);
                atts.insert(an);
            }
            // The three names must be found on one dataset; spread over several they would prove
            // nothing. The set of names is therefore built anew for each dataset.
            if (atts.count("Internal") && atts.count("Section") && atts.count("Name"))
                found = true;
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(VdmOdbModel, OrientationsAndDatumSystems)
{
    Double d;
    FakeDatabase& db = twoPlates(d, "or.odb");
    FakeEntity& i1 = static_cast<FakeEntity&>(db.m_root.instance(0));
    i1.m_elementSets = {set("BEAMS", {{2}}), set("MAT", {{1}})};
    i1.m_nodeSets = {set("PINS", {{3, 6}})};
    vdm_odbapi::BeamOrientation bo;
    bo.method = 0;
    bo.vector = {0, 0, 1};
    bo.regionName = "BEAMS";
    vdm_odbapi::BeamOrientation other = bo;
    // Method 1 is not turned into a beam orientation. Its region is the element that has the
    // material orientation, and the test expects something other than -4 there, while method 0
    // gives -4.
    other.method = 1;
    other.regionName = "MAT";
    i1.m_beams = {bo, other};
    vdm_odbapi::MaterialOrientation mo;
    mo.regionName = "MAT";
    mo.axis = 2;
    mo.angle = 30;
    i1.m_materialOrientations = {mo};
    // A datum system is tied to nodes through a node set of the same name. PINS is found and its
    // nodes 3 and 6 get system 2, as the material orientation already took number 1; nodes outside
    // the set keep 0.
    db.m_root.m_datums = {{"PINS", vdm_odbapi::DatumCsys()}, {"NOWHERE", vdm_odbapi::DatumCsys()}};
    vdm_ABALib* lib = open("or.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbState* s = st(lib);
    EXPECT_NE(elemAssoc(lib, 4, 1), -4);
    EXPECT_EQ(elemAssoc(lib, 4, 2), -4);
    EXPECT_EQ(s->hasMaterialOrientations, 1);
    EXPECT_EQ(elemAssoc(lib, 13, 1), 1);
    EXPECT_EQ(elemAssoc(lib, 14, 1), 1);
    EXPECT_EQ(s->lastCsysId, 2); // NOWHERE names no node set
    EXPECT_EQ(nodeAssoc(lib, 4, 3), 2);
    EXPECT_EQ(nodeAssoc(lib, 4, 6), 2);
    EXPECT_EQ(nodeAssoc(lib, 4, 1), 0);
    EXPECT_EQ(s->elemWord, 0x417);
    // the beam's orientation vector reads back; the other element has none
    const std::vector<std::string> all = datasets(lib);
    // The position in the list of names is also the dataset's number for reading, so the iterator
    // is turned into an index below and must not be the end.
    const auto ers = std::find(all.begin(), all.end(), "ERS.VEC.E");
    ASSERT_NE(ers, all.end());
    // Three floats per element, in id order. Starting at -1 shows that zeros are written for
    // element 1, which has no vector, and (0, 0, 1) for element 2.
    std::vector<float> vectors(3 * (size_t)lib->numelem, -1);
    vdm_ABALibReadDataset(lib, (int)(ers - all.begin()), vectors.data());
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(std::vector<float>(vectors.begin(), vectors.begin() + 6),
              (std::vector<float>{0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(hasDataset(lib, "EMT.CID.E"));
    EXPECT_TRUE(hasDataset(lib, "DOF.CID.N"));
}

// Labels and integration points run in parallel, one pair per value, so an element appears once
// for each of its points. Labels 7, 7, 7, 7 with points 1 to 4 describe one element with four
// points, which is why the element count is passed separately.
vdm_odbapi::BulkBlock ivolBlock(const std::string& instance, std::vector<int> labels,
                                std::vector<int> ips, int nelem)
{
    vdm_odbapi::BulkBlock b;
    b.position = 3;
    b.instanceName = instance;
    b.elementLabels = std::move(labels);
    b.integrationPoints = std::move(ips);
    b.numberOfElements = nelem;
    return b;
}

TEST_F(VdmOdbModel, DeclarationWordsAndIntegrationPointCounts)
{
    struct Case
    {
        int convention;
        bool orient, ivol;
        int nodeWord, elemWord;
    };
    // The element words differ bit by bit: the two cases with a material orientation have bit 4
    // set and the third has not, and the case with integration point data adds 0x200000. The third
    // shows that asking for the counts with 0x800 is not enough when the frames are empty.
    const Case cases[] = {
        {0x10, true, false, 17, 0x437},
        {0x10 | 0x800, true, true, 17, 0x437 | 0x200000},
        {0x8 | 0x800, false, false, 0x401, 0x433}, // frames without IVOL
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.convention);
        Double d;
        FakeDatabase& db = d.add("w.odb", "prod x 2024");
        FakeEntity& inst = db.m_root.addInstance("I1");
        inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 1, 1, 0).addNode(4, 0, 1, 0);
        inst.addElement(7, "CPS4", {1, 2, 3, 4});
        inst.m_elementSets = {set("ALL", {{7}})};
        if (c.orient)
        {
            vdm_odbapi::MaterialOrientation mo;
            mo.regionName = "ALL";
            inst.m_materialOrientations = {mo};
        }
        // Two steps, the first with one frame and the second with two, all without fields. The
        // block goes into the last frame of the last step, so the counts are not found by looking
        // at the first frame alone.
        db.m_frames = {{{}}, {{}, {}}};
        if (c.ivol)
            db.m_frames[1][1] = {ivolBlock("I1", {7, 7, 7, 7}, {1, 2, 3, 4}, 1)};
        vdm_ABALib* lib = open("w.odb", c.convention);
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_EQ(st(lib)->nodeWord, c.nodeWord);
        EXPECT_EQ(st(lib)->elemWord, c.elemWord);
        vis_Connect* con = nullptr;
        vdm_ABALibGetConnect(lib, &con);
        int n = -1;
        vis_ConnectNumEIP(con, 1, &n);
        EXPECT_EQ(n, c.ivol ? 4 : 0);
        EXPECT_EQ(hasDataset(lib, "ELEM.TWOD.E"), true);
        EXPECT_EQ(hasDataset(lib, "ELEM.EIPS.E"), c.ivol);
    }
}

// Stands in for a phase of the open: it gives element 1 the provisional code -18 and queues two
// datasets of the same name. The open has to replace the code and take over the queue, which the
// test checks afterwards.
void markMinus18(vdm_ABALib* p)
{
    vis_ConnectSetElemAssoc(p->connect, 4, 1, -18);
    for (int i = 0; i < 2; i++)
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        vdm_DatasetDef(d, "D.N:1", 3, 1, 3, SYS_SINGLE);
        vdm_odbState(p)->pending.push_back(d);
    }
}

TEST_F(VdmOdbModel, TheEndOfTheOpenAppendsPendingDatasetsAndSettlesElementSystems)
{
    Double d;
    base(d, "e.odb");
    // The hook has to be in place before the open, since the phases run inside it.
    vdm_odbSetPhase(11, markMinus18);
    vdm_ABALib* lib = open("e.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(elemAssoc(lib, 4, 1), -19);
    // the second of two pending datasets of one name takes the count
    std::vector<std::string> names = datasets(lib);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "D.N:1");
    // A name that is already taken gets the number of datasets before it as a suffix. With ten
    // datasets in all, the last would be called "D.N:1:9"; the first of the pair keeps its plain
    // name.
    EXPECT_EQ(names.back(), "D.N:1:" + std::to_string(names.size() - 1));
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("D.N:1")), 1);
    EXPECT_TRUE(st(lib)->pending.empty());
    int level = 0;
    vdm_ABALibGetInteger(lib, 1, &level);
    // A complete open ends at level 3. A model-only open ends at 2, and one stopped during the
    // sets stays at 1.
    EXPECT_EQ(level, 3);
}

vdm_odbapi::AnalyticSegment seg(const std::string& type, std::vector<std::vector<float>> data)
{
    vdm_odbapi::AnalyticSegment s;
    s.type = type;
    s.data = std::move(data);
    return s;
}

TEST_F(VdmOdbModel, AnalyticSurfacesOfSegmentsCylindersAndRevolutions)
{
    Double d;
    FakeDatabase& db = base(d, "an.odb");
    vdm_odbapi::AnalyticSurface segs;
    segs.name = "RIGID";
    segs.type = "SEGMENTS";
    segs.filletRadius = 0.25;
    // The spline is ignored along with its point (7, 7). The rest gives four points: the start,
    // the line's end, and the circle's end and centre, as its arc runs from (1, 0) to (2, 1) about
    // (1, 1).
    segs.segments = {seg("START", {{0, 0}}), seg("SPLINE", {{7, 7}}), seg("LINE", {{1, 0}}),
                     seg("CIRCLE", {{2, 1}, {1, 1}})};
    // The other surfaces are copies with the same segments, so differences in the results come
    // from the type and the local coordinates alone.
    vdm_odbapi::AnalyticSurface rev = segs;
    rev.name = "REV";
    rev.type = "REVOLUTION";
    rev.localCoordData = {{0, 0, 0}, {0, 0, 5}, {1, 0, 0}};
    vdm_odbapi::AnalyticSurface cyl = segs;
    cyl.name = "CYL";
    cyl.type = "CYLINDER";
    cyl.localCoordData = {{1, 2, 3}, {4, 5, 6}, {0, 0, 2}};
    vdm_odbapi::AnalyticSurface odd = segs;
    // An unknown type makes no surface, so four instances give three surfaces. No report or error
    // is expected for it, only the lower count.
    odd.type = "NURBS";
    const vdm_odbapi::AnalyticSurface* surfs[] = {&segs, &rev, &cyl, &odd};
    const char* names[] = {"R1", "R2", "R3", "R4"};
    for (int i = 0; i < 4; i++)
    {
        FakeEntity& r = db.m_root.addInstance(names[i]);
        r.m_hasAnalyticSurface = true;
        r.m_analyticSurface = *surfs[i];
    }
    vdm_ABALib* lib = open("an.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbState* s = st(lib);
    ASSERT_EQ(s->numASurfs, 3);
    vis_ASurf* a = (vis_ASurf*)at(s->asurfs, 1);
    char name[256] = "";
    vis_ASurfGetName(a, name);
    EXPECT_STREQ(name, "R1_RIGID");
    int np = 0, ns = 0;
    vis_ASurfGetNumPoint(a, &np);
    vis_ASurfGetNumSegment(a, &ns);
    EXPECT_EQ(np, 4);
    EXPECT_EQ(ns, 2);
    const float want[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    for (int i = 0; i < 4; i++)
    {
        float x[3];
        vis_ASurfGetPoint(a, i + 1, x);
        EXPECT_EQ(std::vector<float>(x, x + 3), std::vector<float>(want[i], want[i] + 3));
    }
    int kind = 0, ix[3] = {0, 0, 0};
    vis_ASurfGetSegment(a, 1, &kind, ix);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(ix[0], 1);
    EXPECT_EQ(ix[1], 2);
    vis_ASurfGetSegment(a, 2, &kind, ix);
    // Segments refer to points by number from 1 and start where the last one ended. The line uses
    // points 1 and 2; the circle uses 2, 3 and 4, for start, end and centre.
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(std::vector<int>(ix, ix + 3), (std::vector<int>{2, 3, 4}));
    float f = 0;
    vis_ASurfGetFillet(a, &f);
    EXPECT_EQ(f, 0.25f);

    float p1[3], p2[3], p3[3];
    vis_ASurfGetSegmentRev((vis_ASurf*)at(s->asurfs, 2), p1, p2, p3);
    EXPECT_EQ(std::vector<float>(p2, p2 + 3), (std::vector<float>{-5, 0, 0}));
    EXPECT_EQ(std::vector<float>(p3, p3 + 3), (std::vector<float>{0, 0, 5}));
    vis_ASurfGetSegmentRule((vis_ASurf*)at(s->asurfs, 3), p1, p2, p3);
    // For the cylinder the third local entry is a direction and is added to the first: (1, 2, 3) +
    // (0, 0, 2) = (1, 2, 5).
    EXPECT_EQ(std::vector<float>(p3, p3 + 3), (std::vector<float>{1, 2, 5}));
    EXPECT_GT(countPrefix(lib, "ASURF."), 0);
}

TEST_F(VdmOdbModel, ASegmentShortOfItsPairsEndsTheOpen)
{
    Double d;
    FakeDatabase& db = base(d, "short.odb");
    FakeEntity& r = db.m_root.addInstance("R");
    r.m_hasAnalyticSurface = true;
    r.m_analyticSurface.type = "SEGMENTS";
    // A circle needs two pairs, its end and its centre, and has only one here. The open must fail
    // with a file error and give the database back instead of reading past the data.
    r.m_analyticSurface.segments = {seg("START", {{0, 0}}), seg("CIRCLE", {{1, 1}})};
    kittest::ReportCapture cap;
    vdm_ABALib* lib = open("short.odb");
    Closer closer{lib};
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
    EXPECT_EQ(d.count("close short.odb"), 1);
}

TEST_F(VdmOdbModel, AnExceptionInAnyPhaseEndsTheOpenWithItsMessage)
{
    // The calls belong to different stages of the open, so the same clean end is checked early and
    // late: one close and the message of the exception in the last report, under the name of the
    // open.
    for (const char* call : {"materials", "sections", "steps"})
    {
        SCOPED_TRACE(call);
        Double d;
        FakeDatabase& db = base(d, "x.odb");
        db.m_throwIn = call;
        db.m_throwMessage = std::string("broken ") + call;
        kittest::ReportCapture cap;
        vdm_ABALib* lib = open("x.odb", 0x800);
        Closer closer{lib};
        EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, db.m_throwMessage);
        EXPECT_EQ(cap.reports().back().name, "vdm_odbOpen");
        EXPECT_EQ(d.count("close x.odb"), 1);
    }
}

TEST_F(VdmOdbModel, ModelOnlyOpenStopsAtReadLevelTwo)
{
    Double d;
    FakeDatabase& db = twoPlates(d, "mo.odb");
    Material m;
    m.name = "M";
    m.elastic = behaviour("ISOTROPIC", {{1, 0.2, 0}});
    db.m_materials = {m};
    db.m_sections = {section("SEC", "HomogeneousShell", "M")};
    static_cast<FakeEntity&>(db.m_root.instance(0)).m_elementSets = {set("TOP", {{1}})};
    static_cast<FakeEntity&>(db.m_root.instance(1)).m_nodeSets = {set("N", {{1}})};
    Set surf;
    surf.name = "S";
    surf.elements = {{1}};
    surf.faces = {{101}};
    static_cast<FakeEntity&>(db.m_root.instance(1)).m_surfaces = {surf};
    // Three steps with one frame each are there to be read, so the absence of result datasets
    // below comes from the model-only status and not from an empty database.
    db.m_frames = {{{}}, {{}}, {{}}};
    int stepsCalls = 0;
    // Repeats the provisional code of the earlier test, which a full open turns into -19. Here
    // that value must not appear.
    vdm_odbSetPhase(11, [](vdm_ABALib* p) { vis_ConnectSetElemAssoc(p->connect, 4, 1, -18); });
    vdm_ABALib* lib = open("mo.odb", 0, 3);
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    int level = 0;
    vdm_ABALibGetInteger(lib, 1, &level);
    EXPECT_EQ(level, 2);
    EXPECT_NE(elemAssoc(lib, 4, 1), -19); // the step phase never ran
    (void)stepsCalls;
    const std::vector<std::string> names = datasets(lib);
    // One dataset of each model kind is expected, numbered from 1 within its own prefix. Face code
    // 101 is a shell edge, so the surface appears under the edge prefix.
    for (const char* want : {"X.N", "PID.E", "PARTID.E", "SET.ELEM.T:1", "SET.NODE.T:1",
                             "SET.ELEM.EDGE.T:1", "MATL.ID.T", "PROP.ID.T"})
        EXPECT_TRUE(hasDataset(lib, want)) << want;
    for (const std::string& n : names)
    {
        EXPECT_NE(n.rfind("D.N:", 0), 0u) << n;
        EXPECT_EQ(n.find("SOLN"), std::string::npos) << n;
    }
}
// An interrupt at a phase text ends the open without an error, keeping the
// datasets declared before it.
TEST_F(VdmOdbModel, InterruptKeepsWhatWasDeclared)
{
    struct Case
    {
        const char* at;
        int elemSets, nodeSets, faceSets, level;
    };
    // The sets are handled in the order elements, nodes, surfaces, analytic surfaces. An interrupt
    // at one of these texts stops before that stage's own work, so each row keeps one more kind of
    // dataset than the row above.
    const Case cases[] = {
        {"Node sets", 1, 0, 0, 1},
        {"Surface sets", 1, 1, 0, 1},
        {"Analytic surfaces", 1, 1, 1, 1},
        {"", 1, 1, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.at);
        Double d;
        FakeDatabase& db = base(d, "int.odb");
        FakeEntity& i1 = static_cast<FakeEntity&>(db.m_root.instance(0));
        i1.m_elementSets = {set("E", {{1}})};
        i1.m_nodeSets = {set("N", {{1}})};
        Set surf;
        surf.name = "S";
        surf.elements = {{1}};
        surf.faces = {{101}};
        i1.m_surfaces = {surf};
        vdm_ABALib* lib = vdm_ABALibBegin();
        m_libs.push_back(lib);
        Closer closer{lib};
        // Has to be set before the open, which is why the library is begun by hand here and not
        // through the open helper.
        odbtest::interruptAt(lib, c.at);
        kittest::ReportCapture cap;
        vdm_ABALibOpen(lib, 0, "int.odb", VDM_ABALIB_ODB);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(countPrefix(lib, "SET.ELEM.T:"), c.elemSets);
        EXPECT_EQ(countPrefix(lib, "SET.NODE.T:"), c.nodeSets);
        EXPECT_EQ(countPrefix(lib, "SET.ELEM.EDGE.T:"), c.faceSets);
        EXPECT_TRUE(hasDataset(lib, "X.N"));
        int level = 0;
        vdm_ABALibGetInteger(lib, 1, &level);
        EXPECT_EQ(level, c.level);
    }
}
} // namespace test_vdm_odbmodel
