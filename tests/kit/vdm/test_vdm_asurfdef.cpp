/*
 * Checks that spheres, NURBS and segment profiles survive being written to an in-memory library
 * and read back. A test fills a hash table with surfaces under integer ids, vdm_DataFunWriteASurf
 * turns the table into ASURF datasets whose names end in the id, and vdm_LibraryLoadASurf fills a
 * second, empty table from them. The datasets in between are checked as well as the loaded
 * surfaces. One test puts in datasets made by hand instead, to see how the loader and the search
 * treat data that does not fit.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_asurfdef.h"
#include "vis_asurf.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_asurfdef
{
using natlib::MemLib;

// Owns the table and the surfaces in it: whatever a test inserts or a load adds is ended here, so
// a test must not end an inserted surface itself.
struct Surfaces
{
    vsy_HashTable* h = vsy_HashTableBegin();
    ~Surfaces()
    {
        vsy_HashTableInitIter(h);
        for (;;)
        {
            // Both start afresh on each pass, so a v still null after the call marks the end of
            // the table.
            int key = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(h, &key, &v);
            if (!v)
                break;
            vis_ASurfEnd((vis_ASurf*)v);
        }
        vsy_HashTableEnd(h);
    }
    // Gives null for an id the table lacks, which is why the tests assert on it before using the
    // surface.
    vis_ASurf* get(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(h, id, &v);
        return (vis_ASurf*)v;
    }
};

TEST(VdmASurfDef, SphereAndNurbsRoundTrip)
{
    Surfaces s;
    vis_ASurf* sphere = vis_ASurfBegin();
    vis_ASurfDef(sphere, 6);
    const double c[3] = {1, 2, 3};
    vis_ASurfSetSpheredv(sphere, c, 0.5);
    vsy_HashTableInsert(s.h, 7, sphere);

    vis_ASurf* nurbs = vis_ASurfBegin();
    vis_ASurfDef(nurbs, 10);
    vis_ASurfSetName(nurbs, "hood");
    for (int i = 1; i <= 4; i++)
    {
        const double x[3] = {(double)i, 0, 0};
        vis_ASurfSetPointdv(nurbs, i, x);
    }
    const int ix[4] = {1, 2, 3, 4};
    // Four points of order 2 need 4 + 2 = 6 knots; with the 4 weights that makes the 10 doubles
    // expected in ASURF.DBL.T:2.
    const double w[4] = {1, 1, 1, 1}, k[6] = {0, 0, 0.5, 1, 1, 1};
    vis_ASurfSetNURBSdv(nurbs, 1, 1, 4, 2, 0, 0, ix, w, k, 0, nullptr);
    vsy_HashTableInsert(s.h, 2, nurbs);

    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "decl", 1);
    vdm_LibraryDefASurf(lib, s.h);
    std::vector<std::string> shapes = natlib::shapes(lib, true);
    // Surface 2 comes first in the list although 7 was inserted before it. The last entry's 4
    // values are the sphere's centre and radius.
    EXPECT_EQ(shapes.front(), "ASURF.NAME.T:2 20 1 20 3 6005");
    EXPECT_EQ(shapes.back(), "ASURF.DBL.T:7 4 1 4 4 6004");
    vdm_LibraryEnd(lib);

    MemLib m;
    vdm_DataFunWriteASurf(m.df, s.h);
    EXPECT_EQ(m.ints("ASURF.TYPE.T:7"), std::vector<int>({6}));
    EXPECT_EQ(m.doubles("ASURF.DBL.T:7"), std::vector<double>({1, 2, 3, 0.5}));
    // The sphere was given no name, so no name dataset is written for it.
    EXPECT_EQ(m.find("ASURF.NAME.T:7"), -1);
    EXPECT_EQ(m.ints("ASURF.NURBSNUM.T:2"), std::vector<int>({1, 4, 2, 0, 0, 0}));
    EXPECT_EQ(m.doubles("ASURF.DBL.T:2").size(), 4u + 6u);

    Surfaces back;
    int idst = -1, n = 0;
    vdm_LibrarySearchASurf(m.lib(), &idst, &n);
    // Two surfaces are stored and n is still 1, so n must not be read as the number of surfaces.
    EXPECT_EQ(n, 1);
    vdm_LibraryLoadASurf(m.df, m.lib(), back.h);
    ASSERT_NE(back.get(7), nullptr);
    double centre[3], r = 0;
    vis_ASurfGetSpheredv(back.get(7), centre, &r);
    EXPECT_EQ(centre[2], 3.);
    EXPECT_EQ(r, 0.5);
    ASSERT_NE(back.get(2), nullptr);
    int kind = 0, a = 0, b = 0, cc = 0, d = 0, t = 0, gix[4];
    double gw[4], gk[6];
    vis_ASurfGetNURBSdv(back.get(2), 1, &kind, &a, &b, &cc, &d, gix, gw, gk, &t, nullptr);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(gix[3], 4);
    EXPECT_EQ(gk[2], 0.5);
    char name[81];
    vis_ASurfGetName(back.get(2), name);
    EXPECT_STREQ(name, "hood");
}

TEST(VdmASurfDef, CountsBeyondTheDataAreSkipped)
{
    MemLib m;
    m.put("ASURF.TYPE.T:1", 1, 1, 1, std::vector<int>({10}));
    // The counts claim 100 points in each of two directions, while the index dataset below holds 4
    // and the doubles number 4.
    m.put("ASURF.NURBSNUM.T:1", 6, 1, 1, std::vector<int>({2, 100, 3, 100, 3, 0}));
    m.put("ASURF.NURBS.T:1", 1, 4, 1, std::vector<int>({1, 2, 3, 4}));
    m.put("ASURF.DBL.T:1", 1, 4, 4, std::vector<double>({1, 1, 1, 1}));
    kittest::ReportCapture cap;
    Surfaces back;
    vdm_LibraryLoadASurf(m.df, m.lib(), back.h);
    // The surface itself still loads; just its NURBS is dropped, with a single format report.
    ASSERT_NE(back.get(1), nullptr);
    int n = -1;
    vis_ASurfGetNumNURBS(back.get(1), &n);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);

    MemLib single;
    // The type dataset holds a float here instead of an integer, and the search does not count it.
    single.put("ASURF.TYPE.T:1", 1, 1, 2, std::vector<float>({6.f}));
    int idst = -1, count = -1;
    vdm_LibrarySearchASurf(single.lib(), &idst, &count);
    EXPECT_EQ(count, 0);
}
} // namespace test_vdm_asurfdef

namespace test_vdm_asurfdef
{
// Ruled and revolved surfaces are profiles of segments: a save and load
// keeps the segments of all three segment types, with the axis points.
TEST(VdmASurfDef, SegmentProfilesOfEveryTypeRoundTrip)
{
    for (int type : {1, 2, 3})
    {
        Surfaces s;
        vis_ASurf* p = vis_ASurfBegin();
        vis_ASurfDef(p, type);
        for (int i = 1; i <= 3; i++)
        {
            // The points (1,1), (2,4) and (3,9) do not lie on one line, so the three-point segment
            // has a real curve to follow.
            const double x[3] = {(double)i, (double)(i * i), 0};
            vis_ASurfSetPointdv(p, i, x);
        }
        const int line[2] = {1, 2}, arc[3] = {1, 2, 3};
        vis_ASurfSegSegment(p, 1, 1, line);
        vis_ASurfSegSegment(p, 2, 2, arc);
        vis_ASurfSetFilletdv(p, 0.25);
        const double a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, c[3] = {1, 0, 0};
        // Type 1 has no such points to set; types 2 and 3 each have their own setter, and the
        // matching getter is used after the load.
        if (type == 2)
            vis_ASurfSetSegmentRuledv(p, a, b, c);
        if (type == 3)
            vis_ASurfSetSegmentRevdv(p, a, b, c);
        // Checked before the write, so a refused setter shows up here and not as a loss in the
        // round trip.
        ASSERT_EQ(vis_ASurfError(p), 0);
        vsy_HashTableInsert(s.h, 4, p);

        MemLib m;
        vdm_DataFunWriteASurf(m.df, s.h);
        Surfaces back;
        vdm_LibraryLoadASurf(m.df, m.lib(), back.h);
        vis_ASurf* q = back.get(4);
        ASSERT_NE(q, nullptr) << type;
        int n = 0;
        vis_ASurfGetNumSegment(q, &n);
        ASSERT_EQ(n, 2) << type;
        int t = 0, ix[3] = {0, 0, 0};
        vis_ASurfGetSegment(q, 1, &t, ix);
        EXPECT_EQ(t, 1) << type;
        EXPECT_EQ(ix[1], 2) << type;
        vis_ASurfGetSegment(q, 2, &t, ix);
        EXPECT_EQ(t, 2) << type;
        EXPECT_EQ(ix[2], 3) << type;
        double r = 0;
        vis_ASurfGetFilletdv(q, &r);
        EXPECT_EQ(r, 0.25) << type;
        if (type > 1)
        {
            double ga[3], gb[3], gc[3];
            if (type == 2)
                vis_ASurfGetSegmentRuledv(q, ga, gb, gc);
            else
                vis_ASurfGetSegmentRevdv(q, ga, gb, gc);
            EXPECT_EQ(gb[2], 1.) << type;
            EXPECT_EQ(gc[0], 1.) << type;
        }
        EXPECT_EQ(vis_ASurfError(q), 0) << type;
    }
}
} // namespace test_vdm_asurfdef
