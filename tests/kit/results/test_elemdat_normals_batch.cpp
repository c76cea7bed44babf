// Face normals whose records are made in blocks and entered into the store
// all at once: raw normals (angle 0), groups that leave faces out, a point
// per face, and a skin the store holds without growing must give the
// values and the store order of records made one at a time.
#include "elemdat_normal_meshes.h"

#include "vis_idtran.h"
#include "vut_mem.h"

#include "kit/kit_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace test_elemdat_normals_batch
{
using namespace elemdat_normal_meshes;

struct Options
{
    bool skin;     /* the free faces, else every face of every element */
    float angle;   /* feature angle */
    int keepSharp; /* integer parameter 2 */
    int cornerFit; /* integer parameter 3 */
    int ipre;      /* 2 single, 4 double */
    int drop;      /* > 0: faces with (element + face) % drop == 0 left out */
    int perFace;   /* 1: one point per face record, else one per node */
};

/* the group of a run, NULL for all faces */
vis_Group* groupOf(Mesh& m, const Options& r)
{
    if (!r.skin && r.drop <= 0)
        return nullptr;
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, m.ne, SYS_ELEM, SYS_FACE);
    if (r.skin)
        vis_ConnectFaceGroup(m.c, 1, nullptr, g);
    for (int e = 1; e <= m.ne; e++)
    {
        int nf = 0;
        vis_ConnectElemNum(m.c, SYS_FACE, e, &nf);
        for (int f = 1; f <= nf; f++)
        {
            int on = r.skin ? vis_GroupTestEntFlag(g, e, f) : 1;
            if (r.drop > 0 && (e + f) % r.drop == 0)
                on = 0;
            vis_GroupSetEntFlag(g, e, f, on);
        }
    }
    return g;
}

vis_ElemDat* made(Mesh& m, const Options& r, vis_Group* g)
{
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, m.ne, SYS_FACE, r.perFace ? 0 : 1, SYS_VECTOR);
    vis_ElemDatPre(ed, r.ipre);
    vis_ElemDatSetParamf(ed, 1, r.angle);
    vis_ElemDatSetParami(ed, 2, r.keepSharp);
    vis_ElemDatSetParami(ed, 3, r.cornerFit);
    vis_ElemDatNormal(ed, g);
    return ed;
}

/* every face record: element, face, then its values (three a face node),
   or -1 for none */
std::vector<double> records(Mesh& m, const Options& r, int* err)
{
    vis_Group* g = groupOf(m, r);
    vis_ElemDat* ed = made(m, r, g);
    *err = vis_ElemDatError(ed);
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
    if (g)
        vis_GroupEnd(g);
    vis_ElemDatEnd(ed);
    return out;
}

/* An n x n x n block of jittered hexahedra with quadrilateral shells on
   the top over its first two rows: fewer skin faces than elements, so
   that the store a data object lays out for its elements holds them
   without growing. */
void shelledBlock(Mesh& m, int n)
{
    const int s = n + 1;
    auto node = [s](int i, int j, int k) { return 1 + i + s * (j + s * k); };
    for (int k = 0; k <= n; k++)
        for (int j = 0; j <= n; j++)
            for (int i = 0; i <= n; i++)
            {
                int id = node(i, j, k);
                double x[3] = {i + 0.3 * wobble(id, 0), j + 0.3 * wobble(id, 1),
                               k + 0.3 * wobble(id, 2) + 0.1 * i * j};
                vis_ConnectSetCoordsdv(m.c, id, x);
            }
    int e = 0;
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
            {
                const int h[8] = {node(i, j, k),         node(i + 1, j, k),
                                  node(i + 1, j + 1, k), node(i, j + 1, k),
                                  node(i, j, k + 1),     node(i + 1, j, k + 1),
                                  node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
                vis_ConnectSetElemNode(m.c, e, h);
            }
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < n; i++)
        {
            const int q[4] = {node(i, j, n), node(i + 1, j, n), node(i + 1, j + 1, n),
                              node(i, j + 1, n)};
            vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
            vis_ConnectSetElemNode(m.c, e, q);
        }
    m.finish();
}

enum Shape
{
    BLOCK,
    BRICK,
    SHELLED
};

struct Case
{
    Shape shape;
    Options run;
    size_t count;
    uint64_t digest;
};

// The digests are those of the records made one at a time, each through
// the store's own insertion.
const Case kCases[] = {
    {BLOCK, {false, 0, 0, 0, 2, 0, 0}, 1623, 0x4ade45c6ccb65f16ull},
    {BLOCK, {true, 0, 0, 0, 4, 0, 0}, 837, 0x01bbb530f9219731ull},
    {BLOCK, {false, 30, 1, 0, 2, 3, 0}, 1197, 0x88596021b9316200ull},
    {BLOCK, {true, 45, 0, 0, 4, 4, 0}, 727, 0x5869976c12fac5deull},
    {BLOCK, {false, 45, 1, 0, 4, 5, 0}, 1362, 0x49215a38e76d8f72ull},
    {BRICK, {false, 60, 0, 1, 2, 2, 0}, 87, 0x1b76463d25c37e10ull},
    {BRICK, {false, 20, 0, 1, 4, 3, 0}, 110, 0xd2353b345500c91cull},
    {BLOCK, {false, 30, 0, 0, 2, 0, 1}, 1623, 0x6e8aa7af64ff7c36ull},
    {BLOCK, {true, 30, 1, 0, 4, 0, 1}, 837, 0x3146dcf0cdbf7d93ull},
    {SHELLED, {true, 30, 0, 0, 2, 0, 0}, 13312, 0x1db2dc973d48524eull},
    {SHELLED, {true, 30, 1, 0, 4, 0, 0}, 13312, 0x5a052be1167e1d2cull},
    {SHELLED, {true, 0, 0, 0, 2, 0, 0}, 13312, 0x45c49d6427b235deull},
    {SHELLED, {true, 45, 1, 0, 2, 3, 0}, 11970, 0xedf1616c2aa06a6aull},
    {SHELLED, {true, 60, 0, 0, 4, 4, 0}, 12652, 0xed85ebfb27fe1b98ull},
    {SHELLED, {true, 30, 0, 0, 4, 0, 1}, 13312, 0xeaf70ddd22eafa76ull},
};

void build(Mesh& m, Shape s)
{
    if (s == BLOCK)
        mixedBlock(m);
    else if (s == BRICK)
        warpedQuadraticBrick(m);
    else
        shelledBlock(m, 8);
}

TEST(KitElemDatNormalsBatch, GroupsAnglesAndPointsKeepEveryValue)
{
    for (const Case& c : kCases)
    {
        Mesh m;
        build(m, c.shape);
        int err = -1;
        std::vector<double> v = records(m, c.run, &err);
        SCOPED_TRACE(testing::Message()
                     << "mesh " << c.shape << " skin " << c.run.skin << " angle " << c.run.angle
                     << " keep " << c.run.keepSharp << " fit " << c.run.cornerFit << " precision "
                     << c.run.ipre << " drop " << c.run.drop << " per face " << c.run.perFace);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(v.size(), c.count);
        EXPECT_EQ(digest(v), c.digest);
    }
}

/* the store's keys in its own order (element, face) */
std::vector<std::pair<int, int>> keysOf(vis_ElemDat* ed)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_ElemDatIdTran(ed, 1, t);
    int n = 0;
    vis_IdTranInq(t, &n);
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= n; i++)
    {
        int id = 0, no = 0;
        vis_IdTranGetId(t, i, &id);
        vis_IdTranGetEnt(t, i, &no);
        out.push_back({id, no});
    }
    vis_IdTranEnd(t);
    return out;
}

// The records the normals make lie in the store in the order they would
// had each been stored one after another, face by face: the order its
// copies, prints and key lists follow.
TEST(KitElemDatNormalsBatch, RecordsLieInTheStoreAsStoredOneByOne)
{
    for (int n : {3, 8})
        for (int drop : {0, 3})
        {
            SCOPED_TRACE(testing::Message() << "block " << n << " drop " << drop);
            Mesh m;
            shelledBlock(m, n);
            const Options r = {true, 30, 0, 0, 2, drop, 0};
            vis_Group* g = groupOf(m, r);
            vis_ElemDat* normals = made(m, r, g);
            ASSERT_EQ(vis_ElemDatError(normals), 0);
            vis_ElemDat* one = vis_ElemDatBegin();
            vis_ElemDatSetObject(one, VIS_GRIDFUN, m.gf);
            vis_ElemDatDef(one, m.ne, SYS_FACE, 1, SYS_VECTOR);
            double v[27 * 3];
            for (int e = 1; e <= m.ne; e++)
                for (int f = 1; f <= 6; f++)
                {
                    int flag = 0;
                    vis_ElemDatDataStat(normals, e, f, &flag);
                    if (!flag)
                        continue;
                    vis_ElemDatDatadv(normals, e, f, v);
                    vis_ElemDatSetDatadv(one, e, f, v);
                }
            const auto keys = keysOf(normals);
            EXPECT_GT(keys.size(), 0u);
            EXPECT_EQ(keys, keysOf(one));
            int t1 = 0, c1 = 0, t2 = 0, c2 = 0;
            vis_ElemDatGetNum(normals, &t1, &c1);
            vis_ElemDatGetNum(one, &t2, &c2);
            EXPECT_EQ(c1, (int)keys.size());
            EXPECT_EQ(c1, c2);
            EXPECT_EQ(t1, t2);
            vis_ElemDatEnd(one);
            vis_ElemDatEnd(normals);
            if (g)
                vis_GroupEnd(g);
        }
}
/* the records' room, taken in one piece, is the one request this large */
void* noLargeBlock(size_t n)
{
    return n >= 16384 ? nullptr : std::malloc(n);
}

// When the records' room cannot be had the normals stop with a memory
// error, store nothing and leave the object as it was: the same call
// afterwards makes every record.
TEST(KitElemDatNormalsBatch, RecordsWithoutRoomStopWithAMemoryError)
{
    Mesh m;
    shelledBlock(m, 8);
    const Options r = {true, 30, 0, 0, 2, 0, 0};
    vis_Group* g = groupOf(m, r);
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, m.ne, SYS_FACE, 1, SYS_VECTOR);
    vis_ElemDatSetParamf(ed, 1, r.angle);
    {
        kittest::ReportCapture cap;
        vut_setMemFunctions(noLargeBlock, nullptr, nullptr);
        vis_ElemDatNormal(ed, g);
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vis_ElemDatNormal");
        EXPECT_EQ(cap.reports().back().code, SYS_ERROR_MEMORY);
        EXPECT_EQ(cap.reports().back().text, "Malloc data pointer");
    }
    EXPECT_EQ(vis_ElemDatError(ed), SYS_ERROR_MEMORY);
    int total = -1, count = -1;
    vis_ElemDatGetNum(ed, &total, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(total, 0);
    vis_ElemDatNormal(ed, g);
    EXPECT_EQ(vis_ElemDatError(ed), 0);
    vis_ElemDatGetNum(ed, &total, &count);
    int faces = 0, ents = 0;
    vis_GroupCount(g, &ents, &faces);
    EXPECT_EQ(count, faces);
    EXPECT_GT(count, 0);
    vis_ElemDatEnd(ed);
    vis_GroupEnd(g);
}
} // namespace test_elemdat_normals_batch
