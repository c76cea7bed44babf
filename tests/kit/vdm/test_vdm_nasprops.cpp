#include "vdm_nasfilprops.h"
#include "vis_eprop.h"
#include "vsy_dictionary.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_vdm_nasprops
{
// A property dictionary pair that frees what it holds, as the reader does.
struct Dicts
{
    vsy_Dictionary* props = vsy_DictionaryBegin();
    vsy_Dictionary* implicit = vsy_DictionaryBegin();
    ~Dicts()
    {
        vdm_NASFilPropsFree(props, implicit);
        vsy_DictionaryEnd(props);
        vsy_DictionaryEnd(implicit);
    }
    int count()
    {
        int n = 0;
        vsy_DictionaryCount(props, &n);
        return n;
    }
};

bool isSet(vis_EProp* e, int type)
{
    int flag = 0;
    vis_EPropValueFlag(e, type, &flag);
    return flag != 0;
}

double value(vis_EProp* e, int type)
{
    double v[40] = {0};
    vis_EPropValueDouble(e, type, v);
    return v[0];
}

int eclass(vis_EProp* e)
{
    int c = 0;
    vis_EPropInq(e, &c);
    return c;
}

TEST(NASProps, GapFrictionStiffnessAndPenetrationByTmax)
{
    // KA 1000, KB 1e-11, KT 300, MU1 0.3, MU2 0.2, MAR 100
    struct Case
    {
        double tmax;
        double f39, f40, f41, f42, pen, kmax;
    } cases[] = {
        {0.0, 0.3, 0.3, 0.2, 0.2, 0.0, 1000.0 * 100.0},
        {2.5, 0.3, 0.3, 0.2, 0.2, 2.5, 1000.0 * 100.0},
        // between -0.99999 and 0 the values are those of TMAX 0
        {-0.5, 0.3, 0.3, 0.2, 0.2, 0.0, 1000.0 * 100.0},
        {-1.0, 0.3, 0.2, 0.3, 0.2, 0.0, 0.0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.tmax);
        Dicts d;
        vdm_NASFilStorePGAP(d.props, 4, 0.01, 5.0, 1000.0, 1e-11, 300.0, 0.3, 0.2, k.tmax, 100.0);
        vis_EProp* e = vdm_NASFilDictFind(d.props, "PGAP    ", 4);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(eclass(e), 7);
        EXPECT_EQ(value(e, 34), 0.01);
        EXPECT_EQ(value(e, 36), 1000.0);
        EXPECT_EQ(value(e, 38), 300.0);
        const int types[6] = {39, 40, 41, 42, 43, 44};
        const double want[6] = {k.f39, k.f40, k.f41, k.f42, k.pen, k.kmax};
        for (int i = 0; i < 6; i++)
        {
            ASSERT_TRUE(isSet(e, types[i])) << types[i];
            EXPECT_DOUBLE_EQ(value(e, types[i]), want[i]) << types[i];
        }
    }
}

TEST(NASProps, ReplacedPropertyIsFreedAndTheNewOneFound)
{
    Dicts d;
    // a PROD and a second PROD of the same id: the second replaces the
    // first (the first one must not leak: the sanitizer build checks)
    vdm_NASFilStorePROD(d.props, 3, 1, 2.0, 0.0, 0.0, 0.0);
    vdm_NASFilStorePROD(d.props, 3, 1, 5.0, 7.0, 0.0, 0.0);
    EXPECT_EQ(d.count(), 1);
    vis_EProp* e = vdm_NASFilDictFind(d.props, "PROD    ", 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(eclass(e), 4);
    EXPECT_EQ(value(e, 14), 5.0);
    EXPECT_EQ(value(e, 18), 7.0);
    // registering the same property again keeps it alive
    vdm_NASFilDictKey(d.props, "PROD    ", 0, 3, e);
    EXPECT_EQ(vdm_NASFilDictFind(d.props, "PROD    ", 3), e);
    EXPECT_EQ(value(e, 14), 5.0);
}

TEST(NASProps, ProdWithoutTorsionIsATruss)
{
    Dicts d;
    vdm_NASFilStorePROD(d.props, 8, 2, 1.5, 0.0, 0.0, 0.25);
    vis_EProp* e = vdm_NASFilDictFind(d.props, "PROD    ", 8);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(eclass(e), 5);
    EXPECT_EQ(value(e, 14), 1.5);
    EXPECT_EQ(value(e, 11), 0.25);
    EXPECT_FALSE(isSet(e, 18));
    EXPECT_FALSE(isSet(e, 29));
}

// A tube's section: outer radius and wall at each end; without a second
// diameter end B is end A.
TEST(NASProps, TubeSectionsAtBothEnds)
{
    Dicts d;
    vdm_NASFilStorePTUBE(d.props, 4, 1, 2.0, 0.1, 0.0, 0.0);
    vdm_NASFilStorePTUBE(d.props, 5, 1, 2.0, 0.1, 3.0, 0.0);
    struct Case
    {
        int pid;
        double endb;
    } cases[] = {{4, 1.0}, {5, 1.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pid);
        vis_EProp* e = vdm_NASFilDictFind(d.props, "PTUBE   ", c.pid);
        ASSERT_NE(e, nullptr);
        double dims[40] = {0};
        vis_EPropValueDouble(e, 82, dims);
        EXPECT_EQ(dims[0], 1.0);
        EXPECT_EQ(dims[1], 0.1);
        EXPECT_EQ(dims[20], c.endb);
        EXPECT_EQ(dims[21], 0.1);
    }
}

TEST(NASProps, ShellDefaultsAndSharedBarProperties)
{
    Dicts d;
    // the composite stand-in makes no property
    vdm_NASFilStorePSHELL(d.props, 5, 100000005, 200000005, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(vdm_NASFilDictFind(d.props, "PSHELL  ", 5), nullptr);
    vdm_NASFilStorePSHELL(d.props, 6, 1, 1, 1, 0, 0.5, 0, 0.0, 0.0, 0, 0, 0, 0);
    vis_EProp* s = vdm_NASFilDictFind(d.props, "PSHELL  ", 6);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(value(s, 10), 1.0);
    EXPECT_EQ(value(s, 9), 0.8333333333333334);
    int wall[40] = {-1};
    vis_EPropValueInteger(s, 89, wall);
    EXPECT_EQ(wall[0], 0);
    // a second PBAR of the same id fills the same property
    vdm_NASFilStorePBAR(d.props, 9, 1, 2.0, 1.0, 1.0, 0, 0.5, 0, 0, 0, nullptr);
    vis_EProp* b = vdm_NASFilDictFind(d.props, "PBAR    ", 9);
    vdm_NASFilStorePBAR(d.props, 9, 1, 3.0, 1.0, 1.0, 0, 0.5, 0, 0, 0, nullptr);
    EXPECT_EQ(vdm_NASFilDictFind(d.props, "PBAR    ", 9), b);
    EXPECT_EQ(value(b, 14), 3.0);
}

TEST(NASProps, ImplicitPropertiesShareEqualValues)
{
    Dicts d;
    const double x0[3] = {0, 0, 0};
    const double in0[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(vdm_NASFilStoreCONM2(d.props, d.implicit, nullptr, 5.0, x0, in0), 1);
    EXPECT_EQ(vdm_NASFilStoreCONM2(d.props, d.implicit, nullptr, 5.0, x0, in0), 1);
    EXPECT_EQ(vdm_NASFilStoreCONM2(d.props, d.implicit, nullptr, 7.0, x0, in0), 2);
    // rigid elements agreeing in their flags share one property
    const int indep[2] = {63, 0}, dep[2] = {0, 7};
    EXPECT_EQ(vdm_NASFilStoreRigidProp(d.props, d.implicit, nullptr, "RBE2", 2, indep, dep,
                                       nullptr),
              3);
    EXPECT_EQ(vdm_NASFilStoreRigidProp(d.props, d.implicit, nullptr, "RBE2", 2, indep, dep,
                                       nullptr),
              3);
    // a CMASS3 has only its property card
    EXPECT_EQ(vdm_NASFilStoreScalarProp(d.props, d.implicit, nullptr, "CMASS3", 4, 0, 0, 0, 0, 0),
              0);
    // a CELAS1 registers under its PID
    int id = vdm_NASFilStoreScalarProp(d.props, d.implicit, nullptr, "CELAS1", 12, 1, 0, 0, 0, 2);
    EXPECT_EQ(id, 4);
    char key[64];
    snprintf(key, sizeof key, "CELAS1   %d 12", id);
    void* v = nullptr;
    vsy_DictionaryLookup(d.props, key, &v);
    EXPECT_NE(v, nullptr);
}
} // namespace test_vdm_nasprops
