// The extraction of single OUTPUT2 element entries and the rotation of
// their values into the basic system.
#include "vdm_nasop2extract.h"
#include "vdm_nasop2xform.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace test_vdm_nasop2readx
{
// an entry given as floats, with chosen words set to ints
struct Entry
{
    std::vector<int> i;
    std::vector<float> f;
    explicit Entry(int len) : i((size_t)len, 0), f((size_t)len, 0.0f) {}
    void real(int k, float v)
    {
        f[(size_t)k] = v;
        std::memcpy(&i[(size_t)k], &v, 4);
    }
    void integer(int k, int v)
    {
        i[(size_t)k] = v;
        std::memcpy(&f[(size_t)k], &v, 4);
    }
    vdm_NASOP2Entry view(int etype) const
    {
        vdm_NASOP2Entry e;
        e.etype = etype;
        e.len = (int)i.size();
        e.i = i.data();
        e.f = f.data();
        return e;
    }
};

TEST(NASOP2ReadX, RotTensorOfTheExamples)
{
    // a system whose x axis is the basic y axis
    const float R90[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    float t[6] = {1, 2, 3, 4, 0, 0};
    vdm_NASLibRotTensor(t, 0, R90);
    const float want[6] = {2, 1, 3, -4, 0, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(t[k], want[k], 1e-6) << k;
    // an engineering shear strain turned by 45 degrees about the third axis
    const float c = (float)std::cos(M_PI / 4), s = (float)std::sin(M_PI / 4);
    const float R45[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    float e[6] = {0, 0, 0, 2e-3f, 0, 0};
    vdm_NASLibRotTensor(e, 1, R45);
    EXPECT_NEAR(e[0], -1e-3, 1e-9);
    EXPECT_NEAR(e[1], 1e-3, 1e-9);
    EXPECT_NEAR(e[3], 0.0, 1e-9);
    // the same strain taken as a plain tensor turns twice as far
    float p[6] = {0, 0, 0, 2e-3f, 0, 0};
    vdm_NASLibRotTensor(p, 0, R45);
    EXPECT_NEAR(p[0], -2e-3, 1e-9);
}

TEST(NASOP2ReadX, NegateByComplexPart)
{
    struct Case
    {
        int part;
        float in, out;
    } cases[] = {{4, 270, 90}, {4, 90, 270}, {2, 3, 3}, {1, 3, -3}, {0, 3, -3}, {3, -2, 2}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(vdm_NASLibNegate(c.part, c.in), c.out) << c.part << " " << c.in;
}

// A plane element's angle turns its values; magnitude and phase pairs are
// turned through their real and imaginary parts.
TEST(NASOP2ReadX, TransformOfPairsThroughRectangularParts)
{
    std::vector<float> angles = {30.0f, 0.0f};
    vdm_NASOP2Xform x;
    x.elemangles = &angles;
    // real and imaginary pairs of a vector
    float ri[6] = {1, 2, 3, -1, 0.5f, 4};
    float mp[6];
    for (int k = 0; k < 3; k++)
    {
        float re = ri[2 * k], im = ri[2 * k + 1];
        mp[2 * k] = std::sqrt(re * re + im * im);
        mp[2 * k + 1] = (float)(std::atan2(im, re) * 180.0 / M_PI);
    }
    vdm_NASLibTransform(&x, 1, 53, 0, 0, 0, 21, 3, 0, 5, ri);
    vdm_NASLibTransform(&x, 1, 53, 0, 0, 0, 21, 3, 0, 6, mp);
    for (int k = 0; k < 3; k++)
    {
        float re = ri[2 * k], im = ri[2 * k + 1];
        EXPECT_NEAR(mp[2 * k], std::sqrt(re * re + im * im), 1e-5) << k;
        float ph = mp[2 * k + 1] * (float)(M_PI / 180.0);
        EXPECT_NEAR(mp[2 * k] * std::cos(ph), re, 1e-5) << k;
        EXPECT_NEAR(mp[2 * k] * std::sin(ph), im, 1e-5) << k;
    }
    // the rotation about the third axis by minus 30 degrees: the local x
    // axis (cos, -sin) in basic components
    float v[3] = {1, 0, 0};
    vdm_NASLibTransform(&x, 1, 53, 0, 0, 0, 21, 3, 0, 0, v);
    EXPECT_NEAR(v[0], std::cos(M_PI / 6), 1e-6);
    EXPECT_NEAR(v[1], -std::sin(M_PI / 6), 1e-6);
    // no angle, or results kept in the element systems: nothing turns
    float w[3] = {1, 0, 0};
    vdm_NASLibTransform(&x, 2, 53, 0, 0, 0, 21, 3, 0, 0, w);
    EXPECT_FLOAT_EQ(w[0], 1.0f);
    x.rotanglinks = 1;
    vdm_NASLibTransform(&x, 1, 53, 0, 0, 0, 21, 3, 0, 0, w);
    EXPECT_FLOAT_EQ(w[0], 1.0f);
}

TEST(NASOP2ReadX, StressEntriesByElementType)
{
    vdm_NASOP2Xform x; // no mesh: nothing is rotated
    // CQUAD4 centre output: fibres at words 2-4 and 10-12, von Mises 8, 16
    Entry q(17);
    q.real(2, 10), q.real(3, 20), q.real(4, 5), q.real(8, 7);
    q.real(10, 11), q.real(11, 21), q.real(12, 6), q.real(16, 9);
    // CHEXA: 4 head words, then 21 words per location
    Entry h(4 + 21 * 9);
    for (int k = 0; k < (int)h.i.size(); k++)
        h.real(k, (float)k);
    // CBAR: margins of safety in tension at word 8, in compression at 15
    Entry bar(16);
    bar.real(8, 0.25f);
    bar.integer(15, 1);
    bar.real(1, 3), bar.real(5, 100), bar.real(9, 4);
    struct Case
    {
        const char* what;
        const Entry* e;
        int etype, section, location, slot, ncomp;
        std::vector<float> want; // empty: no values
    };
    const Case cases[] = {
        {"quad fibre 1", &q, 33, 1, 0, 1, 6, {10, 20, 0, 5, 0, 0}},
        {"quad fibre 2", &q, 33, 2, 0, 1, 6, {11, 21, 0, 6, 0, 0}},
        {"quad von Mises 2", &q, 33, 2, 0, 4, 1, {9}},
        {"hexa centre", &h, 67, 1, 0, 1, 6, {5, 13, 19, 6, 14, 20}},
        {"hexa corner 1", &h, 67, 1, 1, 1, 6, {26, 34, 40, 27, 35, 41}},
        {"hexa principal", &h, 67, 1, 0, 2, 3, {7, 15, 21}},
        {"bar tension safety", &bar, 34, 1, 1, 2, 1, {1.25f}},
        {"bar compression safety of int 1", &bar, 34, 1, 1, 3, 1, {0}},
        {"bar end A point plus axial", &bar, 34, 1, 1, 1, 6, {103, 0, 0, 0, 0, 0}},
        {"bar end B point plus axial", &bar, 34, 1, 2, 1, 6, {104, 0, 0, 0, 0, 0}},
        {"bar axial alone", &bar, 34, 0, 0, 1, 6, {100, 0, 0, 0, 0, 0}},
        {"element type without a rule", &q, 9999, 1, 0, 1, 6, {}},
        {"entry too short for its type", &q, 67, 1, 0, 1, 6, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vdm_NASOP2ItemAsk a;
        a.elem = 1;
        a.section = c.section;
        a.location = c.location;
        a.slot = c.slot;
        a.ncomp = c.ncomp;
        std::vector<float> v((size_t)c.ncomp, -1.0f);
        bool ok = vdm_NASLibStressItem(&x, c.e->view(c.etype), a, v.data());
        EXPECT_EQ(ok, !c.want.empty());
        if (ok)
        {
            for (int k = 0; k < c.ncomp; k++)
                EXPECT_FLOAT_EQ(v[(size_t)k], c.want[(size_t)k]) << k;
        }
    }
}

// A hexahedron whose material system is turned 45 degrees about z: its
// complex stress asked as magnitudes or as phases turns as the complex
// numbers do (xx' = (xx + yy) / 2 for xy 0), not as two real tensors.
TEST(NASOP2ReadX, TurnedMagnitudesAndPhasesOfASolid)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 8, 1);
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 1; i <= 8; i++)
        vis_ConnectSetCoordsdv(c, i, x[i - 1]);
    const int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    vis_ConnectSetElemAssoc(c, 2, 1, 4); // property 4
    vis_EProp* ep = vis_EPropBegin();
    vis_EPropDef(ep, 1);
    vis_EPropSetValuei(ep, 5, 7); // material system 7
    vsy_HashTable* eprops = vsy_HashTableBegin();
    vsy_HashTableInsert(eprops, 4, ep);
    const double h = std::sqrt(0.5);
    const double o[3] = {0, 0, 0}, t[9] = {h, h, 0, -h, h, 0, 0, 0, 1};
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 1);
    vis_CoordSysSetOriginTriad(cs, o, t);
    vis_CoordSysSetId(cs, 7);
    vsy_HashTable* systems = vsy_HashTableBegin();
    vsy_HashTableInsert(systems, 7, cs);
    vdm_NASOP2Xform xf;
    xf.connect = c;
    xf.eprop = eprops;
    xf.coordsys = systems;

    // CHEXA centre: first parts at words 5.., second parts at 11..
    Entry e(4 + 21 * 9);
    e.real(5, 100), e.real(6, 50); // magnitudes of xx, yy
    e.real(11, 0), e.real(12, 90); // their phases
    float got[2][6];
    for (int part : {2, 4})
    {
        vdm_NASOP2ItemAsk a;
        a.elem = 1;
        a.section = 1;
        a.location = 0;
        a.slot = 1;
        a.ncomp = 6;
        a.part = part;
        ASSERT_TRUE(vdm_NASLibStressItem(&xf, e.view(67), a, got[part == 2 ? 0 : 1])) << part;
    }
    // xx' = yy' = (100 + 50i) / 2, xy' = -+(100 - 50i) / 2
    EXPECT_NEAR(got[0][0], std::sqrt(50.0 * 50 + 25 * 25), 1e-3);
    EXPECT_NEAR(got[1][0], std::atan2(25.0, 50.0) * 180 / M_PI, 1e-3);
    EXPECT_NEAR(got[0][1], got[0][0], 1e-3);
    EXPECT_NEAR(got[0][3], std::sqrt(50.0 * 50 + 25 * 25), 1e-3);
    EXPECT_NEAR(got[0][2], 0.0f, 1e-4);

    vsy_HashTableEnd(systems);
    vis_CoordSysEnd(cs);
    vsy_HashTableEnd(eprops);
    vis_EPropEnd(ep);
    vis_ConnectEnd(c);
}

TEST(NASOP2ReadX, ForcesWithTheirSignConventions)
{
    vdm_NASOP2Xform x;
    Entry s(9);
    for (int k = 1; k < 9; k++)
        s.real(k, (float)k);
    float v[8];
    ASSERT_TRUE(vdm_NASLibElemForce(&x, s.view(33), 0, 0, v));
    const float want[8] = {1, 2, 3, -4, -5, -6, 7, 8};
    for (int k = 0; k < 8; k++)
        EXPECT_FLOAT_EQ(v[k], want[k]) << k;
    // a phase turns by half a circle instead of changing sign
    Entry c(17);
    for (int k = 1; k < 17; k++)
        c.real(k, 10.0f * k);
    ASSERT_TRUE(vdm_NASLibElemForce(&x, c.view(33), 0, 4, v));
    EXPECT_FLOAT_EQ(v[0], 90.0f);   // word 9
    EXPECT_FLOAT_EQ(v[3], 300.0f);  // word 12 turned: 120 + 180
    EXPECT_FLOAT_EQ(v[4], 310.0f);
    // bar ends: axial, the two moments negated, torque and shears
    Entry b(9);
    for (int k = 1; k < 9; k++)
        b.real(k, (float)k);
    ASSERT_TRUE(vdm_NASLibElemForce(&x, b.view(34), 2, 0, v));
    const float endb[8] = {7, -4, -3, 8, 5, 6, 0, 0};
    for (int k = 0; k < 8; k++)
        EXPECT_FLOAT_EQ(v[k], endb[k]) << k;
}
TEST(NASOP2ReadX, ItemCodesOfRandomFunctions)
{
    struct Force
    {
        int etype, code;
        bool ok;
        int location, component;
    } forces[] = {
        {2, 164, true, 2, 3},  // beam end B, first resultant
        {2, 4, true, 1, 3},    // end A
        {2, 8, true, 1, 1},    // end A, r 4
        {2, 100, false, 0, 0}, // between the ends: no item
        {34, 2, true, 1, 3},   // bar
        {34, 42, true, 0, 6},  // bar d 5: d + 1
        {33, 5, true, 0, 4},   // shell: (c - 2) mod 8 + 1
        {1, 4, true, 0, 1},    // rod axial
        {1, 5, true, 0, 4},    // rod torque
        {9999, 4, false, 0, 0},
    };
    for (const Force& f : forces)
    {
        SCOPED_TRACE(std::to_string(f.etype) + " " + std::to_string(f.code));
        int loc = -9, comp = -9;
        EXPECT_EQ(vdm_NASLibDecodeForceItem(2, f.etype, f.code, &loc, &comp), f.ok);
        if (f.ok)
        {
            EXPECT_EQ(loc, f.location);
            EXPECT_EQ(comp, f.component);
        }
    }
    int layer = 0, loc = 0, comp = 0;
    // shell fibres: codes 2.. first fibre, 9.. second
    ASSERT_TRUE(vdm_NASLibDecodeStressItem(2, 33, 3, &layer, &loc, &comp));
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(comp, 1);
    ASSERT_TRUE(vdm_NASLibDecodeStressItem(2, 33, 10, &layer, &loc, &comp));
    EXPECT_EQ(layer, -2);
    // beam stress points at end B
    ASSERT_TRUE(vdm_NASLibDecodeStressItem(2, 2, 105, &layer, &loc, &comp));
    EXPECT_EQ(loc, 2);
    EXPECT_EQ(layer, 2);
    EXPECT_FALSE(vdm_NASLibDecodeStressItem(2, 33, 30, &layer, &loc, &comp));
}

// Entries whose values lie at the element's nodes only (layered shells,
// element-node output marked GRID, hyperelastic and nonlinear continuum
// elements), bars with stations and nonlinear solids: what one location
// takes of one entry of a family-7 file.
TEST(NASOP2ReadX, NodeOutputStationsAndNonlinearSolids)
{
    vdm_NASOP2Xform x; // no mesh: nothing is rotated
    x.family = 7;
    auto counting = [](int len) {
        Entry e(len);
        for (int k = 1; k < len; k++)
            e.real(k, (float)k);
        return e;
    };
    // the text GRID in word 2, as either byte order reads it
    auto marked = [&](int len, const char* text) {
        Entry e = counting(len);
        int g;
        std::memcpy(&g, text, 4);
        e.integer(2, g);
        return e;
    };
    // layered shell: word 1 no system, word 2 set
    Entry layered = counting(35);
    layered.integer(1, 0);
    layered.integer(2, 1);
    Entry unlayered = layered;
    unlayered.integer(2, 0);
    const Entry grid7 = marked(3 + 7 * 4, "GRID"), dirg7 = marked(3 + 7 * 4, "DIRG"),
                grid20 = marked(3 + 20 * 8, "GRID"), grid15 = marked(3 + 15 * 8, "GRID"),
                grid11 = marked(3 + 11 * 4, "GRID"), cen7 = marked(3 + 7 * 4, "CEN/");
    // bar with stations: station, four point stresses, axial, max, min, margin
    auto station = [](float s) {
        Entry e(10);
        e.real(1, s);
        for (int k = 2; k < 10; k++)
            e.real(k, 10.0f * k);
        return e;
    };
    const Entry endA = station(0.0f), middle = station(0.5f), endB = station(1.0f);
    Entry complexEnd(15); // first halves at words 2-6, second at 9-13
    complexEnd.real(1, 0.0f);
    for (int k = 2; k < 15; k++)
        complexEnd.real(k, (float)k);
    // nonlinear solids: 16 words a location from word 2; the long layout
    // two words later, with its system in word 1 (none here)
    const Entry tetra = counting(2 + 16 * 5);
    Entry tetraLong = counting(84);
    tetraLong.integer(1, 0);
    struct Case
    {
        const char* what;
        const Entry* e;
        int etype, section, location, slot, ncomp, part, plane;
        std::vector<float> want; // empty: no values
    };
    const Case cases[] = {
        {"layered shell node 1", &layered, 300, 1, 1, 1, 6, 0, 13, {4, 5, 6, 7, 8, 9}},
        {"layered shell node 2, second fibre alike", &layered, 312, 2, 2, 1, 6, 0, 13,
         {12, 13, 14, 15, 16, 17}},
        {"layered shell von Mises at node 2", &layered, 301, 1, 2, 4, 1, 0, 13, {18}},
        {"layered shell centre", &layered, 300, 1, 0, 1, 6, 0, 13, {}},
        {"layered shell of word 2 zero", &unlayered, 337, 1, 1, 1, 6, 0, 13, {}},
        {"layered shell second half", &layered, 328, 1, 2, 1, 6, 3, 13,
         {24, 25, 26, 27, 28, 29}},
        {"node output of a quad node 2", &grid7, 139, 1, 2, 1, 6, 0, 13, {10, 11, 0, 12, 0, 0}},
        {"node output in the other byte order", &dirg7, 162, 1, 1, 1, 6, 0, 13,
         {3, 4, 0, 5, 0, 0}},
        {"node output not marked GRID", &cen7, 139, 1, 1, 1, 6, 0, 13, {}},
        {"node output at the centre", &grid7, 139, 1, 0, 1, 6, 0, 13, {}},
        {"plane node output, shear in xz", &grid7, 250, 1, 1, 1, 6, 0, 13, {3, 4, 0, 0, 0, 5}},
        {"plane node output, shear in xy", &grid7, 250, 1, 1, 1, 6, 0, 21, {3, 4, 0, 5, 0, 0}},
        {"solid node output node 2", &grid20, 140, 1, 2, 1, 6, 0, 13,
         {23, 30, 36, 24, 31, 37}},
        {"hyperelastic stress node 2", &grid15, 201, 1, 2, 1, 6, 0, 13,
         {18, 19, 20, 21, 22, 23}},
        {"hyperelastic strain node 1", &grid15, 257, 1, 1, 10, 6, 0, 13,
         {11, 12, 13, 14, 15, 16}},
        {"nonlinear plane node 2, shear in xz", &grid11, 261, 1, 2, 1, 6, 0, 13,
         {14, 15, 16, 0, 0, 17}},
        {"nonlinear continuum node 1 strain, shear in xy", &grid11, 291, 1, 1, 10, 6, 0, 13,
         {9, 10, 11, 12, 0, 0}},
        {"bar station 0 at end A, point 2", &endA, 100, 2, 1, 1, 6, 0, 13,
         {30 + 60, 0, 0, 0, 0, 0}},
        {"bar station 1 at end B, point 4", &endB, 100, 4, 2, 1, 6, 0, 13,
         {50 + 60, 0, 0, 0, 0, 0}},
        {"bar station 0 asked at end B", &endA, 100, 1, 2, 1, 6, 0, 13, {}},
        {"bar station between the ends", &middle, 100, 1, 1, 1, 6, 0, 13, {}},
        {"bar axial section", &endA, 100, 0, 1, 1, 6, 0, 13, {}},
        {"bar second half", &complexEnd, 100, 1, 1, 1, 6, 3, 13, {9 + 13, 0, 0, 0, 0, 0}},
        {"bar safety in tension", &endB, 100, 1, 2, 2, 1, 0, 13, {91}},
        {"bar safety between the ends", &middle, 100, 1, 2, 3, 1, 0, 13, {}},
        {"nonlinear tetra stresses", &tetra, 85, 1, 0, 1, 6, 0, 13, {3, 4, 5, 6, 7, 8}},
        {"nonlinear tetra strains", &tetra, 85, 1, 0, 10, 6, 0, 13, {12, 13, 14, 15, 16, 17}},
        {"nonlinear tetra plastic strain", &tetra, 85, 1, 0, 8, 1, 0, 13, {10}},
        {"nonlinear tetra creep strain", &tetra, 85, 1, 0, 9, 1, 0, 13, {11}},
        {"nonlinear tetra long layout", &tetraLong, 85, 1, 0, 1, 6, 0, 13, {5, 6, 7, 8, 9, 10}},
        {"nonlinear tetra long plastic strain", &tetraLong, 85, 1, 0, 8, 1, 0, 13, {12}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vdm_NASOP2ItemAsk a;
        a.elem = 1;
        a.section = c.section;
        a.location = c.location;
        a.slot = c.slot;
        a.ncomp = c.ncomp;
        a.part = c.part;
        a.plane = c.plane;
        std::vector<float> v((size_t)c.ncomp, -1.0f);
        bool ok = vdm_NASLibStressItem(&x, c.e->view(c.etype), a, v.data());
        EXPECT_EQ(ok, !c.want.empty());
        if (ok)
        {
            for (int k = 0; k < c.ncomp; k++)
                EXPECT_FLOAT_EQ(v[(size_t)k], c.want[(size_t)k]) << k;
        }
    }
    // the magnitude of the sum of a point stress and the axial stress
    Entry polar(15);
    polar.real(1, 1.0f);
    polar.real(2, 3), polar.real(9, 0);  // point stress 1: 3 at 0 degrees
    polar.real(6, 4), polar.real(13, 90); // axial: 4 at 90 degrees
    vdm_NASOP2ItemAsk a;
    a.elem = 1;
    a.section = 1;
    a.location = 2;
    a.part = 2;
    std::vector<float> v(6, -1.0f);
    ASSERT_TRUE(vdm_NASLibStressItem(&x, polar.view(100), a, v.data()));
    EXPECT_NEAR(v[0], 5.0f, 1e-5);
    a.part = 4;
    ASSERT_TRUE(vdm_NASLibStressItem(&x, polar.view(100), a, v.data()));
    EXPECT_NEAR(v[0], std::atan2(4.0, 3.0) * 180 / M_PI, 1e-4);
}

// The resultants of bends, bars with stations, the family-7 beam types 347
// and 348 and welds, and a composite shell's stress entry, which holds the
// ply its word 1 names.
TEST(NASOP2ReadX, ForcesOfBendsStationsBeamsAndWelds)
{
    vdm_NASOP2Xform x;
    x.family = 7;
    auto counting = [](int len, float first = 0.0f) {
        Entry e(len);
        for (int k = 1; k < len; k++)
            e.real(k, (float)k);
        if (first != 0.0f)
            e.real(1, first);
        return e;
    };
    const Entry bend = counting(27), beam = counting(25), bar = counting(9);
    Entry endA = counting(9), endB = counting(9), middle = counting(9);
    endA.real(1, 0.0f), endB.real(1, 1.0f), middle.real(1, 0.5f);
    struct Case
    {
        const char* what;
        const Entry* e;
        int etype, location, part;
        std::vector<float> want; // empty: no values
    };
    const Case cases[] = {
        {"bend end A", &bend, 69, 1, 0, {6, 2, 3, 7, 4, 5, 0, 0}},
        {"bend end B", &bend, 69, 2, 0, {13, 9, 10, 14, 11, 12, 0, 0}},
        {"bend end B, first complex half", &bend, 69, 2, 1, {19, 15, 16, 20, 17, 18, 0, 0}},
        {"bend end A, second complex half", &bend, 69, 1, 3, {12, 8, 9, 13, 10, 11, 0, 0}},
        {"bend end B, second complex half", &bend, 69, 2, 3, {25, 21, 22, 26, 23, 24, 0, 0}},
        {"beam of family 7, location 1", &beam, 347, 1, 0, {14, -11, -10, 15, 12, 13, 16, 0}},
        {"beam of family 7, location 2", &beam, 348, 2, 0, {22, -19, -18, 23, 20, 21, 24, 0}},
        {"station 0 at end A", &endA, 100, 1, 0, {6, -3, -2, 7, 4, 5, 0, 0}},
        {"station 0 as the only location", &endA, 100, 0, 0, {6, -3, -2, 7, 4, 5, 0, 0}},
        {"station 1 at end B", &endB, 100, 2, 0, {6, -3, -2, 7, 4, 5, 0, 0}},
        {"station 0 asked at end B", &endA, 100, 2, 0, {}},
        {"station between the ends", &middle, 100, 1, 0, {}},
        {"weld without a mesh: node 2 is end B", &bar, 117, 2, 0, {7, -4, -3, 8, 5, 6, 0, 0}},
        {"weld without a mesh: node 1 is end A", &bar, 200, 1, 0, {7, -2, -1, 8, 5, 6, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        float v[8];
        std::fill(v, v + 8, -99.0f);
        bool ok = vdm_NASLibElemForce(&x, c.e->view(c.etype), c.location, c.part, v, 1);
        EXPECT_EQ(ok, !c.want.empty());
        if (ok)
        {
            for (int k = 0; k < 8; k++)
                EXPECT_FLOAT_EQ(v[k], c.want[(size_t)k]) << k;
        }
    }

    // a weld whose end A holds two grids: its second node is still end A
    vis_Connect* mesh = vis_ConnectBegin();
    vis_ConnectDef(mesh, 3, 1);
    vis_ConnectSetTopology(mesh, 1, SYS_SHAPE_POINT, 3, 0, 0);
    const int nodes[3] = {1, 2, 3};
    vis_ConnectSetElemNode(mesh, 1, nodes);
    int topo = 0;
    vis_ElemPackTopology(SYS_SHAPE_POINT, 2, 0, 0, &topo);
    vis_ConnectSetElemAssoc(mesh, 26, 1, topo);
    vis_ElemPackTopology(SYS_SHAPE_POINT, 1, 0, 0, &topo);
    vis_ConnectSetElemAssoc(mesh, 27, 1, topo);
    vdm_NASOP2Xform xm;
    xm.connect = mesh;
    for (int loc = 1; loc <= 3; loc++)
    {
        float v[8];
        ASSERT_TRUE(vdm_NASLibElemForce(&xm, bar.view(118), loc, 0, v, 1)) << loc;
        EXPECT_FLOAT_EQ(v[1], loc <= 2 ? -2.0f : -4.0f) << loc;
    }
    vis_ConnectEnd(mesh);

    // a composite shell: the tensor of the ply that word 1 names
    Entry ply = counting(12);
    ply.integer(1, 3);
    vdm_NASOP2ItemAsk a;
    a.elem = 1;
    a.section = 3;
    float t[6];
    ASSERT_TRUE(vdm_NASLibStressItem(&x, ply.view(95), a, t));
    const float want[6] = {2, 3, 0, 4, 6, 5};
    for (int k = 0; k < 6; k++)
        EXPECT_FLOAT_EQ(t[k], want[k]) << k;
    a.section = 2;
    EXPECT_FALSE(vdm_NASLibStressItem(&x, ply.view(95), a, t));
}
} // namespace test_vdm_nasop2readx
