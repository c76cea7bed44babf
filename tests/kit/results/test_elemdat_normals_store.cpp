// Face normals written into a store that already holds records, records
// made by the normals then copied, overwritten and freed, and groups kept
// as chains: each must give what a fresh store and a plain group give.
#include "elemdat_normal_meshes.h"

#include <gtest/gtest.h>

#include <functional>

namespace test_elemdat_normals_store
{
using namespace elemdat_normal_meshes;

vis_Group* skinOf(Mesh& m)
{
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, m.ne, SYS_ELEM, SYS_FACE);
    vis_ConnectFaceGroup(m.c, 1, nullptr, g);
    return g;
}

/* the first face the group holds (every face without a group) */
void firstFace(Mesh& m, vis_Group* g, int* e, int* f)
{
    for (int i = 1; i <= m.ne; i++)
        for (int k = 1; k <= 6; k++)
            if (!g || vis_GroupTestEntFlag(g, i, k))
            {
                *e = i;
                *f = k;
                return;
            }
}

/* every face's record: element, face, then its values, or -1 for none */
std::vector<double> records(Mesh& m, vis_ElemDat* ed)
{
    std::vector<double> out;
    double v[27 * 3];
    for (int e = 1; e <= m.ne; e++)
    {
        int nf = 0;
        vis_ConnectElemNum(m.c, SYS_FACE, e, &nf);
        for (int f = 1; f <= nf; f++)
        {
            int flag = 0;
            vis_ElemDatDataStat(ed, e, f, &flag);
            out.push_back(e);
            out.push_back(f);
            if (!flag)
            {
                out.push_back(-1);
                continue;
            }
            int nix = 0, ix[27];
            vis_ConnectElemCon(m.c, SYS_FACE, e, f, &nix, ix);
            memset(v, 0, sizeof v);
            vis_ElemDatDatadv(ed, e, f, v);
            out.insert(out.end(), v, v + 3 * nix);
        }
    }
    return out;
}

struct Out
{
    std::vector<double> values;
    int total = 0, count = 0, err = -1;
};

/* the normals of a run; `before` may store records first */
Out run(Mesh& m, const Run& r, vis_Group* g, const std::function<void(vis_ElemDat*)>& before)
{
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, m.ne, SYS_FACE, 1, SYS_VECTOR);
    vis_ElemDatPre(ed, r.ipre);
    vis_ElemDatSetParamf(ed, 1, r.angle);
    vis_ElemDatSetParami(ed, 2, r.keepSharp);
    vis_ElemDatSetParami(ed, 3, r.cornerFit);
    if (before)
        before(ed);
    vis_ElemDatNormal(ed, g);
    Out o;
    o.err = vis_ElemDatError(ed);
    vis_ElemDatGetNum(ed, &o.total, &o.count);
    o.values = records(m, ed);
    vis_ElemDatEnd(ed);
    return o;
}

struct Case
{
    bool quadratic;
    Run run;
};

const Case kCases[] = {
    {false, {false, 30, 0, 0, 2}}, {false, {true, 30, 0, 0, 2}}, {false, {true, 60, 1, 0, 4}},
    {false, {true, 0, 0, 0, 2}},   {true, {false, 60, 0, 1, 2}}, {true, {false, 20, 0, 1, 4}},
};

void build(Mesh& m, bool quadratic)
{
    if (quadratic)
        warpedQuadraticBrick(m);
    else
        mixedBlock(m);
}

// A record the store holds already (junk on a face the normals write) is
// overwritten with the same values a fresh store receives, and counted once.
TEST(KitElemDatNormalsStore, RecordsHeldBeforeGiveTheSameNormals)
{
    for (const Case& c : kCases)
    {
        Mesh m;
        build(m, c.quadratic);
        vis_Group* g = c.run.skin ? skinOf(m) : nullptr;
        SCOPED_TRACE(testing::Message() << (c.quadratic ? "brick" : "block") << " skin "
                                        << c.run.skin << " angle " << c.run.angle
                                        << " precision " << c.run.ipre);
        Out fresh = run(m, c.run, g, nullptr);
        int e = 0, f = 0;
        firstFace(m, g, &e, &f);
        Out held = run(m, c.run, g, [&](vis_ElemDat* ed) {
            std::vector<double> junk(27 * 3, 7.5);
            vis_ElemDatSetDatadv(ed, e, f, junk.data());
        });
        EXPECT_EQ(fresh.err, 0);
        EXPECT_EQ(held.err, 0);
        EXPECT_GT(fresh.count, 0);
        EXPECT_EQ(held.count, fresh.count);
        EXPECT_EQ(held.total, fresh.total);
        EXPECT_EQ(digest(held.values), digest(fresh.values));
        if (g)
            vis_GroupEnd(g);
    }
}

// The same skin kept as chained words (a flag past a byte's width) selects
// the same faces as the skin kept a byte per element.
TEST(KitElemDatNormalsStore, ChainedGroupGivesTheSameNormals)
{
    Mesh m;
    mixedBlock(m);
    vis_Group* bytes = skinOf(m);
    vis_Group* chained = skinOf(m);
    int e = 0, f = 0;
    firstFace(m, bytes, &e, &f);
    vis_GroupSetEntFlag(chained, e, 9, 1);
    ASSERT_EQ(chained->length, 32);
    ASSERT_EQ(bytes->length, 8);
    const elemdat_normal_meshes::Run r = {true, 30, 0, 0, 2};
    Out a = run(m, r, bytes, nullptr), b = run(m, r, chained, nullptr);
    EXPECT_EQ(a.err, 0);
    EXPECT_EQ(b.err, 0);
    EXPECT_GT(a.count, 0);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(digest(b.values), digest(a.values));
    vis_GroupEnd(bytes);
    vis_GroupEnd(chained);
}

// Records the normals made take a copy, a clear, a new value and an
// imaginary part like any other record (a sanitizer build sees every free).
TEST(KitElemDatNormalsStore, RecordsTheNormalsMadeBehaveAsOthers)
{
    for (int ipre : {2, 4})
    {
        SCOPED_TRACE(ipre);
        Mesh m;
        mixedBlock(m);
        vis_Group* g = skinOf(m);
        vis_ElemDat* ed = vis_ElemDatBegin();
        vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
        vis_ElemDatDef(ed, m.ne, SYS_FACE, 1, SYS_VECTOR);
        vis_ElemDatPre(ed, ipre);
        vis_ElemDatNormal(ed, g);
        ASSERT_EQ(vis_ElemDatError(ed), 0);
        const std::vector<double> made = records(m, ed);

        vis_ElemDat* copy = vis_ElemDatBegin();
        vis_ElemDatSetObject(copy, VIS_GRIDFUN, m.gf);
        vis_ElemDatCopy(copy, ed);
        EXPECT_EQ(digest(records(m, copy)), digest(made));
        vis_ElemDatEnd(copy);

        int e = 0, f = 0;
        firstFace(m, g, &e, &f);
        vis_ElemDatClear(ed);
        int total = -1, count = -1, flag = 1;
        vis_ElemDatGetNum(ed, &total, &count);
        vis_ElemDatDataStat(ed, e, f, &flag);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(flag, 0);
        /* made again into the cleared store */
        vis_ElemDatNormal(ed, g);
        EXPECT_EQ(vis_ElemDatError(ed), 0);
        EXPECT_EQ(digest(records(m, ed)), digest(made));

        int nix = 0, ix[27];
        vis_ConnectElemCon(m.c, SYS_FACE, e, f, &nix, ix);
        double before[27 * 3] = {0}, set[27 * 3], pairs[2 * 27 * 3], back[27 * 3];
        vis_ElemDatDatadv(ed, e, f, before);
        for (int k = 0; k < 3 * nix; k++)
            set[k] = 0.25 * (k + 1);
        vis_ElemDatSetComplexMode(ed, 3);
        vis_ElemDatSetDatadv(ed, e, f, set);
        vis_ElemDatSetComplexMode(ed, 5);
        vis_ElemDatDatadv(ed, e, f, pairs);
        for (int k = 0; k < 3 * nix; k++)
        {
            EXPECT_EQ(pairs[2 * k], before[k]) << k;
            EXPECT_EQ(pairs[2 * k + 1], set[k]) << k;
        }
        vis_ElemDatSetComplexMode(ed, 1);
        vis_ElemDatSetDatadv(ed, e, f, set);
        vis_ElemDatDatadv(ed, e, f, back);
        for (int k = 0; k < 3 * nix; k++)
            EXPECT_EQ(back[k], set[k]) << k;

        vis_ElemDatEnd(ed);
        vis_GroupEnd(g);
    }
}
} // namespace test_elemdat_normals_store
