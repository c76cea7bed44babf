// Writing OUTPUT2 files: a model saved through the function table, read
// back word by word and by the kit's own OUTPUT2 reader.
#include "../kit_test_util.h"
#include "vdm_casedef.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_h5.h"
#include "vdm_lman.h"
#include "vdm_loaddef.h"
#include "vdm_library.h"
#include "vdm_nasentry.h"
#include "vdm_naslib.h"
#include "vdm_naslib_impl.h"
#include "vdm_nametab.h"
#include "vdm_nasop2io.h"
#include "vdm_nasop2write.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_nasop2write
{
// One data block of a written file: its name and its logical records
// (the header record first), each the words of its pieces joined.
struct Block
{
    std::string name;
    std::vector<int32_t> trailer;
    std::vector<std::vector<int32_t>> recs;
};

std::vector<std::vector<int32_t>> framed(const std::string& path)
{
    std::vector<std::vector<int32_t>> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    for (;;)
    {
        int32_t len = 0, back = 0;
        if (std::fread(&len, 4, 1, f) != 1)
            break;
        std::vector<int32_t> w((size_t)len / 4);
        if (len < 0 || (len && std::fread(w.data(), 4, w.size(), f) != w.size()) ||
            std::fread(&back, 4, 1, f) != 1 || back != len)
        {
            out.push_back({});
            break;
        }
        out.push_back(w);
    }
    std::fclose(f);
    return out;
}

std::vector<Block> blocks(const std::string& path)
{
    std::vector<std::vector<int32_t>> r = framed(path);
    std::vector<Block> out;
    size_t i = 0;
    // the label ends with the keys -1 and 0
    while (i + 1 < r.size() &&
           !(r[i] == std::vector<int32_t>{-1} && r[i + 1] == std::vector<int32_t>{0}))
        i++;
    i += 2;
    while (i + 6 < r.size() && r[i] == std::vector<int32_t>{2})
    {
        Block b;
        b.name.assign((const char*)r[i + 1].data(), 8);
        b.trailer = r[i + 4];
        i += 6; // 2, name, -1, 7, trailer, -2
        for (;;)
        {
            if (i + 2 >= r.size() || r[i] != std::vector<int32_t>{1} ||
                r[i + 1] != std::vector<int32_t>{0})
                return out;
            i += 2;
            std::vector<int32_t> rec;
            bool end = false;
            for (;;)
            {
                int32_t k = r[i++][0];
                if (k > 0)
                {
                    rec.insert(rec.end(), r[i].begin(), r[i].end());
                    i++;
                }
                else
                {
                    end = k == 0;
                    break;
                }
            }
            if (end)
                break;
            b.recs.push_back(rec);
        }
        out.push_back(b);
    }
    return out;
}

const Block* find(const std::vector<Block>& bs, const char* name)
{
    for (const Block& b : bs)
        if (b.name == name)
            return &b;
    return nullptr;
}

float fl(int32_t w)
{
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

std::string op2Path(const char* name)
{
    return ::testing::TempDir() + "nasop2write_" + name + ".op2";
}

// nodes 1..n on a line, ids 100 + index
vis_Connect* mesh(vis_Model* model, int nn, int ne)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, 4);
    vis_ConnectDef(c, nn, ne);
    for (int i = 1; i <= nn; i++)
    {
        const double x[3] = {0.5 * i, (double)(i % 3), (double)(i % 5)};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
    }
    vis_ModelSetObject(model, VIS_CONNECT, c);
    return c;
}

void freeModel(vis_Model* model)
{
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
}

// saves the model through slot 15 and closes
int save(vis_Model* model, const std::string& path)
{
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASLibDataFun(lib, df);
    vdm_DataFunSetStatus(df, 2);
    vdm_DataFunOpen(df, 0, path.c_str(), 10);
    int err = vdm_DataFunError(df);
    if (!err)
    {
        vdm_DataFunWriteModel(df, model, 0);
        err = vdm_DataFunError(df);
        vdm_DataFunClose(df);
        if (!err)
            err = vdm_DataFunError(df);
    }
    vdm_DataFunEnd(df);
    vdm_NASLibEnd(lib);
    return err;
}

// saves the model (checked), frees it and reads back the file's blocks
std::vector<Block> savedBlocks(vis_Model* model, const std::string& path)
{
    EXPECT_EQ(save(model, path), 0);
    freeModel(model);
    return blocks(path);
}

// the model's only element property: beam 6 of material 9, areas 2 and 3 at
// its ends
vis_EProp* beamProperty(vis_Model* model)
{
    vsy_HashTable* props = vsy_HashTableBegin();
    vis_EProp* ep = vis_EPropBegin();
    vis_EPropDef(ep, 4);
    vis_EPropSetValuei(ep, 0, 9);
    const double area[2] = {2.0, 3.0};
    vis_EPropSetValuedv(ep, 14, area);
    vsy_HashTableInsert(props, 6, ep);
    vis_ModelSetHashTable(model, VIS_EPROP, props);
    return ep;
}

vis_CoordSys* system(int type, double ox)
{
    vis_CoordSys* s = vis_CoordSysBegin();
    vis_CoordSysDef(s, type);
    const double o[3] = {ox, 1, 2};
    const double t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(s, o, t);
    return s;
}
} // namespace test_vdm_nasop2write

using namespace test_vdm_nasop2write;

// A model with nothing but its mesh gives the two geometry tables only;
// the kit's reader opens it to the same nodes.
TEST(NASop2Write, BareModelGivesGeom1AndGeom2Only)
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = mesh(model, 4, 1);
    const int quad[4] = {1, 2, 3, 4};
    vis_ConnectSetTopology(c, 1, 3, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    vis_ConnectSetElemAssoc(c, 0, 1, 2);
    vis_ConnectSetElemAssoc(c, 10, 1, 77);
    std::string path = op2Path("bare");
    std::vector<Block> bs = savedBlocks(model, path);
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(bs[0].name, "GEOM1S  ");
    EXPECT_EQ(bs[1].name, "GEOM2S  ");
    EXPECT_EQ(bs[0].trailer, (std::vector<int32_t>{101, 0, 2048, 8, 0, 0, 0}));
    // header, GRID, end key
    ASSERT_EQ(bs[0].recs.size(), 3u);
    const std::vector<int32_t>& grid = bs[0].recs[1];
    ASSERT_EQ(grid.size(), 3u + 4 * 8);
    EXPECT_EQ(grid[0], 4501);
    EXPECT_EQ(grid[3], 101);
    EXPECT_EQ(grid[4], 0);
    EXPECT_FLOAT_EQ(fl(grid[5]), 0.5f);
    EXPECT_EQ(bs[0].recs[2], (std::vector<int32_t>{65535, 65535, 65535}));
    // the shell quadrilateral of unit thickness
    const std::vector<int32_t>& q4 = bs[1].recs[1];
    ASSERT_EQ(q4.size(), 3u + 14);
    EXPECT_EQ(q4[0], 2958);
    EXPECT_EQ(q4[3], 77);
    EXPECT_EQ(std::vector<int32_t>(q4.begin() + 5, q4.begin() + 9),
              (std::vector<int32_t>{101, 102, 103, 104}));

    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_NASLibOpen(r, path.c_str());
    ASSERT_EQ(vdm_NASLibError(r), 0);
    vis_Connect* rc = vdm_NASLibGetConnect(r);
    ASSERT_NE(rc, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectNumber(rc, 1, &nn);
    vis_ConnectNumber(rc, 4, &ne);
    EXPECT_EQ(nn, 4);
    EXPECT_EQ(ne, 1);
    vdm_NASLibEnd(r);
    std::remove(path.c_str());
}

// Systems of alternating type go in one record per run; the points are
// the origin, the origin plus the third axis and plus the first axis.
TEST(NASop2Write, CoordinateSystemsInRunsOfOneType)
{
    vis_Model* model = vis_ModelBegin();
    mesh(model, 1, 0);
    vsy_HashTable* cs = vsy_HashTableBegin();
    vsy_HashTableInsert(cs, 1, system(1, 1));
    vsy_HashTableInsert(cs, 2, system(2, 2));
    vsy_HashTableInsert(cs, 3, system(1, 3));
    vis_ModelSetHashTable(model, VIS_COORDSYS, cs);
    std::string path = op2Path("cord");
    std::vector<Block> bs = savedBlocks(model, path);
    const Block* g1 = find(bs, "GEOM1S  ");
    ASSERT_NE(g1, nullptr);
    std::vector<int> keys, ids;
    for (size_t k = 1; k + 1 < g1->recs.size(); k++)
    {
        keys.push_back(g1->recs[k][0]);
        if (g1->recs[k][0] != 4501)
            for (size_t w = 3; w + 13 <= g1->recs[k].size(); w += 13)
                ids.push_back(g1->recs[k][w]);
    }
    // the middle system of the table's order is the cylindrical one
    EXPECT_EQ(keys, (std::vector<int>{2101, 2001, 2101, 4501}));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[1], 2);
    const std::vector<int32_t>& c2 = g1->recs[2];
    EXPECT_EQ(std::vector<int32_t>(c2.begin() + 3, c2.begin() + 7),
              (std::vector<int32_t>{2, 2, 2, 0}));
    const float want[9] = {2, 1, 2, 2, 1, 3, 2, 2, 2};
    for (int k = 0; k < 9; k++)
        EXPECT_FLOAT_EQ(fl(c2[7 + (size_t)k]), want[k]) << k;

    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_NASLibOpen(r, path.c_str());
    ASSERT_EQ(vdm_NASLibError(r), 0);
    EXPECT_EQ(vdm_NASLibNumCoordSys(r), 3);
    vdm_NASLibEnd(r);
    std::remove(path.c_str());
}

// A system of the polar spherical form (what every NASTRAN reader makes of a
// CORD2S) goes out as a CORD2S, so a grid naming it as its displacement
// system keeps it when the file is read again; it was left out.
TEST(NASop2Write, PolarSphericalSystemIsACord2s)
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = mesh(model, 1, 0);
    vis_ConnectSetNodeAssoc(c, 4, 1, 9);
    vsy_HashTable* cs = vsy_HashTableBegin();
    vsy_HashTableInsert(cs, 9, system(4, 5));
    vis_ModelSetHashTable(model, VIS_COORDSYS, cs);
    std::string path = op2Path("cord2s");
    std::vector<Block> bs = savedBlocks(model, path);
    const Block* g1 = find(bs, "GEOM1S  ");
    ASSERT_NE(g1, nullptr);
    ASSERT_EQ(g1->recs.size(), 4u); // header, CORD2S, GRID, end key
    const std::vector<int32_t>& s2 = g1->recs[1];
    ASSERT_EQ(s2.size(), 3u + 13);
    EXPECT_EQ(std::vector<int32_t>(s2.begin(), s2.begin() + 7),
              (std::vector<int32_t>{2201, 22, 10, 9, 3, 2, 0}));
    EXPECT_FLOAT_EQ(fl(s2[7]), 5.0f);
    const std::vector<int32_t>& grid = g1->recs[2];
    ASSERT_EQ(grid.size(), 3u + 8);
    EXPECT_EQ(grid[8], 9); // CD

    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_NASLibOpen(r, path.c_str());
    ASSERT_EQ(vdm_NASLibError(r), 0);
    EXPECT_EQ(vdm_NASLibNumCoordSys(r), 1);
    vis_Connect* rc = vdm_NASLibGetConnect(r);
    ASSERT_NE(rc, nullptr);
    int one = 1, cd = 0;
    vis_ConnectNodeAssoc(rc, 4, 1, &one, &cd);
    EXPECT_EQ(cd, 9);
    vdm_NASLibEnd(r);
    std::remove(path.c_str());
}

// A 20-node hexahedron goes out in file order and the reader brings it
// back in the kit's order; an element of 27 nodes is left out.
TEST(NASop2Write, QuadraticHexahedronNodeOrderRoundTrips)
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = mesh(model, 27, 2);
    std::vector<int> hex(20), big(27);
    for (int k = 0; k < 20; k++)
        hex[(size_t)k] = k + 1;
    for (int k = 0; k < 27; k++)
        big[(size_t)k] = k + 1;
    vis_ConnectSetTopology(c, 1, 7, 3, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex.data());
    vis_ConnectSetElemAssoc(c, 0, 1, 1);
    vis_ConnectSetElemAssoc(c, 10, 1, 9);
    vis_ConnectSetElemAssoc(c, 2, 1, 4);
    vis_ConnectSetTopology(c, 2, 7, 3, 3, 3);
    vis_ConnectSetElemNode(c, 2, big.data());
    vis_ConnectSetElemAssoc(c, 0, 2, 1);
    std::string path = op2Path("hexa20");
    std::vector<Block> bs = savedBlocks(model, path);
    const Block* g2 = find(bs, "GEOM2S  ");
    ASSERT_NE(g2, nullptr);
    ASSERT_EQ(g2->recs.size(), 3u); // header, one CHEXA, end key
    ASSERT_EQ(g2->recs[1].size(), 3u + 22);
    EXPECT_EQ(g2->recs[1][0], 7308);
    EXPECT_EQ(g2->recs[1][3], 9);
    EXPECT_EQ(g2->recs[1][4], 4);

    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_NASLibOpen(r, path.c_str());
    ASSERT_EQ(vdm_NASLibError(r), 0);
    vis_Connect* rc = vdm_NASLibGetConnect(r);
    ASSERT_NE(rc, nullptr);
    int ne = 0, nix = 0, ix[32];
    vis_ConnectNumber(rc, 4, &ne);
    ASSERT_EQ(ne, 1);
    vis_ConnectElemNode(rc, 1, &nix, ix);
    ASSERT_EQ(nix, 20);
    std::vector<int> ids((size_t)nix);
    vis_ConnectNodeAssoc(rc, 10, nix, ix, ids.data());
    for (int k = 0; k < 20; k++)
        EXPECT_EQ(ids[(size_t)k], 101 + k) << k;
    vdm_NASLibEnd(r);
    std::remove(path.c_str());
}

// Constraints, gravity, materials and properties, word by word.
TEST(NASop2Write, CasesMaterialsAndProperties)
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = mesh(model, 4, 1);
    const int quad[4] = {1, 2, 3, 4};
    vis_ConnectSetTopology(c, 1, 3, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    vis_ConnectSetElemAssoc(c, 0, 1, 2);
    vis_ConnectSetElemAssoc(c, 2, 1, 8);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, VIS_GRIDFUN, gf);

    vsy_HashTable* rest = vsy_HashTableBegin();
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(rest, 3, &rc);
    for (int tag : {6, 4, 5})
        vis_RCaseSetSPCdv(rc, 2, tag, 1, nullptr, 0);
    vis_RCaseSetSPCdv(rc, 3, 3, 1, nullptr, 0);
    vis_ModelSetHashTable(model, VIS_RCASE, rest);

    vsy_HashTable* load = vsy_HashTableBegin();
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(load, gf, 5, &lc);
    const double g[3] = {0, 0, -9.81}, z[3] = {0, 0, 0};
    vis_LCaseSetAcceldv(lc, g, z, z, z);
    vis_ModelSetHashTable(model, VIS_LCASE, load);

    vsy_HashTable* mats = vsy_HashTableBegin();
    vis_MProp* m = vis_MPropBegin();
    vis_MPropDef(m, 0);
    vis_MPropSetValued(m, 1, 200000.0);
    vis_MPropSetValued(m, 2, 0.3);
    vis_MPropSetValued(m, 0, 7.85e-9);
    vsy_HashTableInsert(mats, 2, m);
    vis_ModelSetHashTable(model, VIS_MPROP, mats);

    vsy_HashTable* props = vsy_HashTableBegin();
    vis_EProp* ep = vis_EPropBegin();
    vis_EPropDef(ep, 2);
    vis_EPropSetValuei(ep, 0, 2);
    vis_EPropSetValued(ep, 7, 1.5);
    vsy_HashTableInsert(props, 8, ep);
    vis_ModelSetHashTable(model, VIS_EPROP, props);

    std::string path = op2Path("cases");
    std::vector<Block> bs = savedBlocks(model, path);
    std::vector<std::string> names;
    for (const Block& b : bs)
        names.push_back(b.name);
    EXPECT_EQ(names, (std::vector<std::string>{"GEOM1S  ", "GEOM2S  ", "GEOM3S  ", "GEOM4S  ",
                                               "EPTS    ", "MPT     "}));
    const Block* g3 = find(bs, "GEOM3S  ");
    ASSERT_NE(g3, nullptr);
    ASSERT_EQ(g3->recs[1].size(), 3u + 7);
    EXPECT_EQ(g3->recs[1][0], 4401);
    EXPECT_EQ(g3->recs[1][3], 5);
    EXPECT_FLOAT_EQ(fl(g3->recs[1][5]), 9.81f);
    EXPECT_FLOAT_EQ(fl(g3->recs[1][6]), 0.0f);
    EXPECT_FLOAT_EQ(fl(g3->recs[1][8]), -1.0f);
    EXPECT_EQ(g3->recs[1][9], -1);

    const Block* g4 = find(bs, "GEOM4S  ");
    ASSERT_NE(g4, nullptr);
    const std::vector<int32_t>& spc = g4->recs[1];
    ASSERT_EQ(spc.size(), 3u + 8);
    EXPECT_EQ(std::vector<int32_t>(spc.begin() + 3, spc.begin() + 6),
              (std::vector<int32_t>{3, 102, 456}));
    EXPECT_FLOAT_EQ(fl(spc[6]), 0.0f);
    EXPECT_EQ(std::vector<int32_t>(spc.begin() + 7, spc.begin() + 10),
              (std::vector<int32_t>{3, 103, 3}));

    const Block* mpt = find(bs, "MPT     ");
    ASSERT_NE(mpt, nullptr);
    ASSERT_EQ(mpt->recs[1].size(), 3u + 12);
    EXPECT_EQ(mpt->recs[1][3], 2);
    EXPECT_FLOAT_EQ(fl(mpt->recs[1][5]), 76923.08f);

    const Block* ept = find(bs, "EPTS    ");
    ASSERT_NE(ept, nullptr);
    ASSERT_EQ(ept->recs[1].size(), 3u + 11);
    EXPECT_EQ(ept->recs[1][0], 2302);
    EXPECT_EQ(ept->recs[1][3], 8);
    EXPECT_FLOAT_EQ(fl(ept->recs[1][5]), 1.5f);
    EXPECT_FLOAT_EQ(fl(ept->recs[1][7]), 1.0f);

    // the kit's reader takes the constraints and the material back
    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_NASLibOpen(r, path.c_str());
    ASSERT_EQ(vdm_NASLibError(r), 0);
    vsy_HashTable* rm = vdm_NASLibGetMProp(r);
    ASSERT_NE(rm, nullptr);
    vis_MProp* back = nullptr;
    vsy_HashTableLookup(rm, 2, (void**)&back);
    ASSERT_NE(back, nullptr);
    double e = 0;
    vis_MPropValueDouble(back, 1, &e);
    EXPECT_DOUBLE_EQ(e, 200000.0);
    vdm_NASLibEnd(r);
    std::remove(path.c_str());
}

// Writing needs a file open for writing and a mesh; a path that cannot
// be created fails the open.
TEST(NASop2Write, Refusals)
{
    vdm_NASLib* lib = vdm_NASLibBegin();
    vis_Model* model = vis_ModelBegin();
    mesh(model, 1, 0);
    vdm_NASLibWriteModel(lib, model);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_OPERATION);

    vdm_NASLibSetStatus(lib, 2);
    vdm_NASLibOpen(lib, 0, (::testing::TempDir() + "no/such/dir/x.op2").c_str(), 10);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_FILE);
    EXPECT_EQ(lib->libtype, 0);

    std::string path = op2Path("refuse");
    std::remove(path.c_str());
    vdm_NASLibOpen(lib, 0, path.c_str(), 33);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_OPERATION);
    EXPECT_STREQ(lib->errtext, "XDB not supported for writing");
    FILE* none = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(none, nullptr);
    if (none)
        std::fclose(none);
    vdm_NASLibOpen(lib, 0, path.c_str(), 10);
    ASSERT_EQ(vdm_NASLibError(lib), 0);
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASLibDataFun(lib, df);
    vdm_DataFunAppend(df, path.c_str(), 10);
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_OPERATION);
    EXPECT_STREQ(lib->errtext, "Library not appendable");
    vdm_DataFunEnd(df);
    vis_Model* empty = vis_ModelBegin();
    vdm_NASLibWriteModel(lib, empty);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_NULLOBJECT);
    vis_ModelEnd(empty);
    vdm_NASLibClose(lib);
    vdm_NASLibEnd(lib);
    freeModel(model);
    std::remove(path.c_str());
}

// The writer frames its records and refuses what it cannot use.
TEST(NASop2Write, WriterFramingAndRefusals)
{
    std::string path = op2Path("framing");
    vdm_NASop2io* w = vdm_NASop2ioBegin();
    vdm_NASop2ioOpen(w, path.c_str(), 3);
    EXPECT_EQ(vdm_NASop2ioError(w), SYS_ERROR_ENUM);
    vdm_NASop2ioOpen(w, path.c_str(), 2);
    ASSERT_EQ(vdm_NASop2ioError(w), 0);
    vdm_NASop2ioOpen(w, path.c_str(), 2);
    EXPECT_EQ(vdm_NASop2ioError(w), SYS_ERROR_OPERATION);
    vdm_NASop2ioWriteLabel(w, 19, 12, 2026);
    const int tr[7] = {101, 0, 144, 0, 0, 0, 0};
    const int extra[5] = {12, 18, 3, 0, 1};
    vdm_NASop2ioWriteDBHead(w, "OUGV1", tr, "OUGV1", 5, extra);
    vdm_NASop2ioDataInit(w);
    std::vector<int32_t> big(5000);
    for (size_t k = 0; k < big.size(); k++)
        big[k] = (int32_t)k;
    vdm_NASop2ioDataAdd(w, (int)big.size(), big.data());
    vdm_NASop2ioDataTerm(w);
    vdm_NASop2ioWriteDBTail(w);
    vdm_NASop2ioWriteEOD(w);
    vdm_NASop2ioClose(w);
    EXPECT_EQ(vdm_NASop2ioError(w), 0);

    std::vector<Block> bs = blocks(path);
    ASSERT_EQ(bs.size(), 1u);
    ASSERT_EQ(bs[0].recs.size(), 2u);
    EXPECT_EQ(bs[0].recs[0].size(), 7u);
    EXPECT_EQ(std::vector<int32_t>(bs[0].recs[0].begin() + 2, bs[0].recs[0].end()),
              (std::vector<int32_t>(extra, extra + 5)));
    EXPECT_EQ(bs[0].recs[1], big);

    // reopened for update it sits before the end-of-file mark
    vdm_NASop2ioOpen(w, path.c_str(), 1);
    ASSERT_EQ(vdm_NASop2ioError(w), 0);
    vdm_NASop2ioWriteDBHead(w, "OPG1", tr, "OPG1", 5, extra);
    vdm_NASop2ioWriteDBTail(w);
    vdm_NASop2ioWriteEOD(w);
    vdm_NASop2ioClose(w);
    bs = blocks(path);
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(bs[1].name, "OPG1    ");

    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not an output2 file", f);
    std::fclose(f);
    vdm_NASop2ioOpen(w, path.c_str(), 1);
    EXPECT_EQ(vdm_NASop2ioError(w), SYS_ERROR_FILE);
    vdm_NASop2ioEnd(w);
    std::remove(path.c_str());
}

// This build has no HDF5 layer: type 34 is refused by the open before any
// file is touched, and the layer hands out no object.
TEST(NASop2Write, Hdf5RefusedWithoutTheLayer)
{
    EXPECT_EQ(vdm_H5Begin(), nullptr);
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_NASLibOpen(lib, 0, "/nonexistent/file.h5", 34);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_OPERATION);
    EXPECT_STREQ(lib->errtext, "ZID_LIBAPI_HDF5 support not compiled");
    EXPECT_EQ(lib->libtype, 0);
    vdm_NASLibEnd(lib);
    int out = 7;
    vdm_H5GetInt(nullptr, -1, &out);
    EXPECT_EQ(out, 7);
}

namespace test_vdm_nasop2write
{
int prefixCode(const char* text)
{
    int code = -1;
    vdm_DatasetPrefixCode(text, &code);
    return code;
}

// hexahedron 1 on nodes 1..8 and a shell quadrilateral 2 on nodes 1..4
vis_Model* hexAndShell()
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = mesh(model, 8, 2);
    const int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8}, quad[4] = {1, 2, 3, 4};
    vis_ConnectSetTopology(c, 1, 7, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    vis_ConnectSetElemAssoc(c, 0, 1, 1);
    vis_ConnectSetElemAssoc(c, 10, 1, 31);
    vis_ConnectSetTopology(c, 2, 3, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, quad);
    vis_ConnectSetElemAssoc(c, 0, 2, 2);
    vis_ConnectSetElemAssoc(c, 10, 2, 32);
    for (int n = 1; n <= 8; n++)
        vis_ConnectSetNodeAssoc(c, 0, n, 1);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, VIS_GRIDFUN, gf);
    return model;
}

vis_GridFun* gridfun(vis_Model* model)
{
    vis_GridFun* gf = nullptr;
    vis_ModelGetObject(model, VIS_GRIDFUN, (void**)&gf);
    return gf;
}

struct Saved
{
    vis_State* s;
    vis_RProp* r;
};

Saved nodeState(vis_Model* model, const char* prefix, int id, bool complex)
{
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, 8, 1, 0, 1);
    vis_StateSetObject(s, VIS_GRIDFUN, gridfun(model));
    if (complex)
        vis_StateSetComplexMode(s, 5);
    for (int n = 1; n <= 8; n++)
    {
        const float v[6] = {(float)n, 2.0f * n, 3.0f * id, -1.0f * n, -2.0f, -3.0f};
        vis_StateSetData(s, n, v);
    }
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, 1, 0);
    vis_RPropSetType(r, prefixCode(prefix));
    vis_RPropSetIds(r, id, 0, 0);
    return {s, r};
}

Saved elemState(vis_Model* model, const char* prefix, bool tensor)
{
    vis_State* s = vis_StateBegin();
    vis_StateSetObject(s, VIS_GRIDFUN, gridfun(model));
    vis_StateDef(s, 2, 4, tensor ? 1 : 0, tensor ? 2 : 0);
    for (int e = 1; e <= 2; e++)
    {
        std::vector<float> v(tensor ? 8 * 6 : 1);
        for (size_t k = 0; k < v.size(); k++)
            v[k] = tensor ? (float)(k % 6 + 1) * e : 3.0f * e;
        vis_StateSetData(s, e, v.data());
    }
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, 4, tensor ? 1 : 0);
    vis_RPropSetType(r, prefixCode(prefix));
    vis_RPropSetIds(r, 1, 0, 0);
    return {s, r};
}

// the model and the states through the library manager into one file
int saveAll(vis_Model* model, const std::vector<Saved>& states, const std::string& path)
{
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASLibDataFun(lib, df);
    vdm_DataFunSetStatus(df, 2);
    vdm_DataFunOpen(df, 0, path.c_str(), 10);
    int err = vdm_DataFunError(df);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    if (!err)
    {
        vdm_LManSaveModel(lm, model);
        err = vdm_LManError(lm);
        for (const Saved& st : states)
        {
            vdm_LManSaveState(lm, st.s, st.r);
            if (!err)
                err = vdm_LManError(lm);
        }
        vdm_DataFunClose(df);
    }
    for (const Saved& st : states)
    {
        vis_StateEnd(st.s);
        vis_RPropEnd(st.r);
    }
    vdm_LManEnd(lm);
    vdm_DataFunEnd(df);
    vdm_NASLibEnd(lib);
    return err;
}

std::vector<std::string> blockNames(const std::vector<Block>& bs)
{
    std::vector<std::string> out;
    for (const Block& b : bs)
        out.push_back(b.name);
    return out;
}

// files in the output's directory whose name starts with its own plus ".vdm"
std::vector<std::string> storesBeside(const std::string& path)
{
    std::vector<std::string> out;
    std::string dir = path.substr(0, path.rfind('/') + 1);
    std::string base = path.substr(dir.size()) + ".vdm";
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(base, 0) == 0)
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}
} // namespace test_vdm_nasop2write

// Grid-point results give a node the point type of a scalar point only when
// the node is one (kind 2): the nodes of a mesh that carries no node kinds,
// as most formats' meshes, are grids, and read back as such (written as
// scalar points, the kit's own reader took their values for none).
TEST(NASop2Write, NodesWithoutAKindAreGridPoints)
{
    std::string path = op2Path("pointtypes");
    vis_Model* model = hexAndShell();
    vis_Connect* c = nullptr;
    vis_ModelGetObject(model, VIS_CONNECT, (void**)&c);
    ASSERT_NE(c, nullptr);
    for (int n = 1; n <= 8; n++)
        vis_ConnectSetNodeAssoc(c, 0, n, n == 8 ? 2 : 0);
    ASSERT_EQ(saveAll(model, {nodeState(model, "D", 1, false)}, path), 0);
    freeModel(model);

    std::vector<Block> bs = blocks(path);
    const Block* d = find(bs, "OUGV1   ");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->recs.size(), 3u);
    ASSERT_EQ(d->recs[2].size(), 8u * 8);
    std::vector<int32_t> types;
    for (size_t k = 0; k < 8; k++)
        types.push_back(d->recs[2][8 * k + 1]);
    EXPECT_EQ(types, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 2}));

    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASLibDataFun(r, df);
    vdm_DataFunOpen(df, 0, path.c_str(), 10);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int n = 0, at = -1;
    vdm_DataFunNumDataset(df, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        if (std::string(name) == "D.N:1:1")
            at = i;
    }
    ASSERT_GE(at, 0);
    std::vector<float> v(8 * 6, 0.0f);
    vdm_DataFunReadDataset(df, at, v.data());
    EXPECT_FLOAT_EQ(v[0], 1.0f); // node 101: (1, 2, 3, ...)
    EXPECT_FLOAT_EQ(v[1], 2.0f);
    EXPECT_FLOAT_EQ(v[6 * 6], 7.0f); // node 107
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_NASLibEnd(r);
    std::remove(path.c_str());
}

// Two displacement states share one table, velocities get their own
// after it; stresses come in ascending element-type groups; strain energy
// ends each group with its total; the state store goes away with Close and
// a file that already had the plain store name is left alone.
TEST(NASop2Write, ResultTablesOfSavedStates)
{
    std::string path = op2Path("results");
    std::string plain = path + ".vdm";
    FILE* f = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("keep me", f);
    std::fclose(f);

    vis_Model* model = hexAndShell();
    std::vector<Saved> st = {nodeState(model, "D", 1, false), nodeState(model, "D", 2, false),
                             nodeState(model, "V", 1, false), elemState(model, "S", true),
                             elemState(model, "SE", false)};
    ASSERT_EQ(saveAll(model, st, path), 0);
    freeModel(model);

    std::vector<Block> bs = blocks(path);
    EXPECT_EQ(blockNames(bs), (std::vector<std::string>{"GEOM1S  ", "GEOM2S  ", "OUGV1   ",
                                                        "OUGV1   ", "OES1X   ", "ONRGY1  "}));
    ASSERT_EQ(bs.size(), 6u);
    const Block& d = bs[2];
    EXPECT_EQ(d.trailer, (std::vector<int32_t>{101, 0, 144, 0, 0, 0, 0}));
    // header, then IDENT and data for each of the two states
    ASSERT_EQ(d.recs.size(), 5u);
    EXPECT_EQ(d.recs[0], (std::vector<int32_t>{0x5647554f, 0x20202031, 12, 18, 3, 0, 1}));
    ASSERT_EQ(d.recs[1].size(), 146u);
    EXPECT_EQ(d.recs[1][0], 12); // statics
    EXPECT_EQ(d.recs[1][1], 1);
    EXPECT_EQ(d.recs[1][3], 1);
    EXPECT_EQ(d.recs[1][8], 1);
    EXPECT_EQ(d.recs[1][9], 8);
    EXPECT_EQ(d.recs[3][3], 2);
    ASSERT_EQ(d.recs[2].size(), 8u * 8);
    EXPECT_EQ(d.recs[2][0], 101 * 10 + 2);
    EXPECT_EQ(d.recs[2][1], 1);
    EXPECT_FLOAT_EQ(fl(d.recs[2][2]), 1.0f);
    EXPECT_FLOAT_EQ(fl(d.recs[2][3]), 2.0f);
    EXPECT_FLOAT_EQ(fl(d.recs[4][4]), 6.0f); // third component of state 2
    EXPECT_EQ(bs[3].recs[1][1], 10);

    const Block& s = bs[4];
    ASSERT_EQ(s.recs.size(), 5u);
    EXPECT_EQ(s.recs[1][2], 67);
    EXPECT_EQ(s.recs[1][9], 193);
    EXPECT_EQ(s.recs[1][10], 1);
    EXPECT_EQ(s.recs[2].size(), 193u);
    EXPECT_EQ(s.recs[2][0], 31 * 10 + 2);
    EXPECT_FLOAT_EQ(fl(s.recs[2][5]), 1.0f); // mean SX of the hexahedron
    EXPECT_EQ(s.recs[3][2], 144);
    EXPECT_EQ(s.recs[3][9], 87);
    EXPECT_EQ(s.recs[4].size(), 87u);

    const Block& e = bs[5];
    ASSERT_EQ(e.recs.size(), 5u);
    EXPECT_EQ(e.recs[1][1], 18);
    EXPECT_FLOAT_EQ(fl(e.recs[1][2]), 9.0f);
    ASSERT_EQ(e.recs[2].size(), 8u);
    EXPECT_EQ(e.recs[2][0], 31 * 10 + 2);
    EXPECT_FLOAT_EQ(fl(e.recs[2][1]), 3.0f);
    EXPECT_FLOAT_EQ(fl(e.recs[2][2]), 100.0f / 3.0f);
    // the group's total entry
    EXPECT_EQ(e.recs[2][4], 1000000000);
    EXPECT_FLOAT_EQ(fl(e.recs[2][5]), 3.0f);
    EXPECT_EQ(e.recs[2][6], 0);
    EXPECT_EQ(e.recs[2][7], -1);
    EXPECT_FLOAT_EQ(fl(e.recs[4][5]), 6.0f);

    EXPECT_EQ(storesBeside(path),
              (std::vector<std::string>{path.substr(path.rfind('/') + 1) + ".vdm"}));
    f = std::fopen(plain.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char back[16] = "";
    EXPECT_NE(std::fgets(back, sizeof back, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(back, "keep me");

    // the kit's reader walks the written file
    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_NASLibOpen(r, path.c_str());
    ASSERT_EQ(vdm_NASLibError(r), 0);
    EXPECT_GE(vdm_NASLibFindBlock(r, "OUGV1   "), 0);
    EXPECT_GE(vdm_NASLibFindBlock(r, "ONRGY1  "), 0);
    vis_Connect* rc = vdm_NASLibGetConnect(r);
    int ne = 0;
    vis_ConnectNumber(rc, 4, &ne);
    EXPECT_EQ(ne, 2);
    vdm_Library* rl = vdm_NASLibGetLibrary(r);
    int nd = 0;
    vdm_LibraryNumDataset(rl, &nd);
    std::vector<std::string> dn;
    for (int i = 0; i < nd; i++)
    {
        vdm_Dataset* ds = nullptr;
        vdm_LibraryGetDataset(rl, i, &ds);
        char nm[256] = "";
        vdm_DatasetGetName(ds, nm);
        dn.push_back(nm);
    }
    // the reader finds the two displacement states, the velocity, the
    // stress and the strain energy in the tables written
    auto count = [&](const char* prefix)
    {
        int k = 0;
        for (const std::string& x : dn)
            k += x.rfind(prefix, 0) == 0;
        return k;
    };
    EXPECT_EQ(count("D.N:"), 2);
    EXPECT_EQ(count("V.N:"), 1);
    EXPECT_GE(count("S.E"), 1);
    EXPECT_EQ(count("SE.E:"), 1);
    // and reads back the values written, state by state: node n held
    // (n, 2n, 3 x state id)
    for (int id = 1; id <= 2; id++)
    {
        const std::string want = "D.N:" + std::to_string(id) + ":1";
        int idst = -1;
        for (int i = 0; i < nd; i++)
            if (dn[(size_t)i] == want)
                idst = i;
        ASSERT_GE(idst, 0) << want;
        char nm[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(rl, idst, nm, &lrec, &nrow, &ncol, &type);
        ASSERT_EQ(ncol, 8);
        ASSERT_GE(nrow, 3);
        std::vector<float> v((size_t)lrec, -99.0f);
        vdm_NASLibReadDataset(r, idst, v.data());
        ASSERT_EQ(vdm_NASLibError(r), 0) << want;
        for (int n = 1; n <= 8; n++)
        {
            SCOPED_TRACE(want + " node " + std::to_string(n));
            const size_t at = (size_t)(n - 1) * (size_t)nrow;
            EXPECT_FLOAT_EQ(v[at], (float)n);
            EXPECT_FLOAT_EQ(v[at + 1], 2.0f * n);
            EXPECT_FLOAT_EQ(v[at + 2], 3.0f * id);
        }
    }
    vdm_NASLibEnd(r);
    std::remove(path.c_str());
    std::remove(plain.c_str());
}

// A complex displacement goes out with table code 1001, format 2 and 14
// words per entry, imaginary parts after the real ones.
TEST(NASop2Write, ComplexDisplacement)
{
    std::string path = op2Path("complex");
    vis_Model* model = hexAndShell();
    ASSERT_EQ(saveAll(model, {nodeState(model, "D", 1, true)}, path), 0);
    freeModel(model);
    std::vector<Block> bs = blocks(path);
    ASSERT_EQ(bs.size(), 3u);
    const Block& d = bs[2];
    ASSERT_EQ(d.recs.size(), 3u);
    EXPECT_EQ(d.recs[1][1], 1001);
    EXPECT_EQ(d.recs[1][8], 2);
    EXPECT_EQ(d.recs[1][9], 14);
    ASSERT_EQ(d.recs[2].size(), 8u * 14);
    // node 1 holds the pairs (1, 2), (3, -1), (-2, -3)
    const float re[3] = {1, 3, -2}, im[3] = {2, -1, -3};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_FLOAT_EQ(fl(d.recs[2][2 + (size_t)k]), re[k]) << k;
        EXPECT_FLOAT_EQ(fl(d.recs[2][8 + (size_t)k]), im[k]) << k;
    }
    std::remove(path.c_str());
}

// A state without its grid function is refused and nothing is kept.
TEST(NASop2Write, StateWithoutGridFunction)
{
    std::string path = op2Path("nogf");
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_NASLibSetStatus(lib, 2);
    vdm_NASLibOpen(lib, 0, path.c_str(), 10);
    ASSERT_EQ(vdm_NASLibError(lib), 0);
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, 1, 1, 0, 0);
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, 1, 0);
    vdm_NASLibWriteState(lib, r, s);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_NULLOBJECT);
    EXPECT_STREQ(lib->errtext, "GridFun object");
    EXPECT_TRUE(storesBeside(path).empty());
    vdm_NASLibClose(lib);
    vdm_NASLibEnd(lib);
    vis_StateEnd(s);
    vis_RPropEnd(r);
    std::remove(path.c_str());
}

namespace test_vdm_nasop2write
{
std::string nastranData()
{
    return corvex_test::DataPath("nastran/");
}
} // namespace test_vdm_nasop2write

// The entry-point group reaches the reader's operations as the front-end
// uses them: allocate, initialise, open, query, close, terminate, free.
TEST(NASLibGroup, EntriesForwardToTheOperations)
{
    const vdm_NASLibGroup* g = vdm_NASLibGroupGet();
    vdm_NASLib* p = g->Alloc();
    ASSERT_NE(p, nullptr);
    g->Init(p);
    EXPECT_EQ(p->status, 1);
    std::string path = nastranData() + "unit_pload4_chexa/chexa.op2";

    g->Open(p, 0, path.c_str(), 34);
    EXPECT_EQ(g->Error(p), SYS_ERROR_OPERATION);
    EXPECT_EQ(g->Error(p), 0);
    g->SetMode(p, 1, 1);
    EXPECT_EQ(p->markundef, 1);
    g->SetConvention(p, 16);
    EXPECT_EQ(p->convention, 16);
    g->SetParams(p, 1, 2, 3, 4);
    EXPECT_EQ(p->params[3], 4);
    g->Open(p, 0, path.c_str(), 10);
    ASSERT_EQ(g->Error(p), 0);
    int nn = 0, phase = 0, nd = 0, direct = 0, zero = 5;
    g->GetNumEntities(p, 1, &nn);
    EXPECT_EQ(nn, 8);
    g->GetInteger(p, 1, &phase);
    EXPECT_EQ(phase, 3);
    g->NumDataset(p, &nd);
    vdm_Library* lib = nullptr;
    g->GetLibrary(p, &lib);
    ASSERT_NE(lib, nullptr);
    vdm_LibraryNumDataset(lib, &direct);
    EXPECT_EQ(nd, direct);
    ASSERT_GT(nd, 0);
    char name[256] = "", att[256] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = -1, na = -1, alen = 0, atype = 0;
    g->InqDataset(p, 0, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STRNE(name, "");
    g->NumAttribute(p, 0, &na);
    EXPECT_GE(na, 0);
    if (na > 0)
    {
        g->InqAttribute(p, 0, 0, att, &alen, &atype);
        EXPECT_STRNE(att, "");
    }
    g->NoOp(p, 1, 2, &zero);
    EXPECT_EQ(zero, 0);
    vis_Connect* c = nullptr;
    g->GetConnect(p, &c);
    EXPECT_EQ(c, vdm_NASLibGetConnect(p));
    vdm_DataFun* df = vdm_DataFunBegin();
    g->DataFun(p, df);
    int viaTable = 0;
    vdm_DataFunGetNumEntities(df, 4, &viaTable);
    EXPECT_EQ(viaTable, 1);
    vdm_DataFunEnd(df);
    g->Close(p);
    EXPECT_EQ(p->libtype, 0);

    // the writing side through the group
    std::string out = op2Path("group");
    g->SetStatus(p, 2);
    g->Open(p, 0, out.c_str(), 10);
    ASSERT_EQ(g->Error(p), 0);
    vis_Model* model = vis_ModelBegin();
    mesh(model, 2, 0);
    g->WriteModel(p, model);
    vis_State* s = vis_StateBegin();
    vis_RProp* r = vis_RPropBegin();
    g->WriteState(p, r, s);
    EXPECT_EQ(g->Error(p), SYS_ERROR_NULLOBJECT);
    g->Term(p);
    EXPECT_EQ(p->writer, nullptr);
    EXPECT_EQ(p->status, 1);
    g->Free(p);
    vis_StateEnd(s);
    vis_RPropEnd(r);
    freeModel(model);
    EXPECT_EQ(blockNames(blocks(out)), (std::vector<std::string>{"GEOM1S  ", "GEOM2S  "}));
    std::remove(out.c_str());
}

namespace test_vdm_nasop2write
{
void countCalls(void*, void* data)
{
    ++*(int*)data;
}

int datasetIndex(const vdm_NASLibGroup* g, vdm_NASLib* p, const char* want)
{
    int nd = 0;
    g->NumDataset(p, &nd);
    for (int i = 0; i < nd; i++)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        g->InqDataset(p, i, name, &lrec, &nrow, &ncol, &type);
        if (strcmp(name, want) == 0)
            return i;
    }
    return -1;
}

std::string textAttribute(const vdm_NASLibGroup* g, vdm_NASLib* p, int idst, const char* want)
{
    int na = 0;
    g->NumAttribute(p, idst, &na);
    for (int k = 0; k < na; k++)
    {
        char name[256] = "";
        int len = 0, type = 0;
        g->InqAttribute(p, idst, k, name, &len, &type);
        if (strcmp(name, want) != 0)
            continue;
        std::vector<char> v((size_t)len + 8, 0);
        g->AttValue(p, idst, k, v.data());
        return std::string(v.data());
    }
    return "";
}
} // namespace test_vdm_nasop2write

// The one-hexahedron file with its element given a material system turned
// 45 degrees about z: a complex stress handed over as a magnitude or
// a phase part turns as the complex numbers do (xx' = (xx + yy) / 2 for xy
// 0), whichever part the caller holds, not as a real tensor of magnitudes
// or of angles.
TEST(NASLibGroup, TransformStressTurnsMagnitudesAndPhasesAsComplexNumbers)
{
    const vdm_NASLibGroup* g = vdm_NASLibGroupGet();
    vdm_NASLib* p = g->Alloc();
    ASSERT_NE(p, nullptr);
    g->Init(p);
    std::string path = nastranData() + "unit_pload4_chexa/chexa.op2";
    g->Open(p, 0, path.c_str(), 10);
    ASSERT_EQ(g->Error(p), 0);
    vis_Connect* c = nullptr;
    g->GetConnect(p, &c);
    ASSERT_NE(c, nullptr);
    // the element's material system, as the file's solid records give it
    vis_ConnectSetElemAssoc(c, 14, 1, 1);
    vis_ConnectSetElemAssoc(c, 13, 1, 7);
    vdm_NASLibImpl* m = (p->current ? p->current : p)->impl; // the open file's tables
    const double h = std::sqrt(0.5);
    const double o[3] = {0, 0, 0}, t[9] = {h, h, 0, -h, h, 0, 0, 0, 1};
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 1);
    vis_CoordSysSetOriginTriad(cs, o, t);
    vis_CoordSysSetId(cs, 7);
    vsy_HashTableInsert(m->systems, 7, cs); // the reader frees it

    // real values turn as a tensor
    float real[6] = {100, 50, 0, 0, 0, 0};
    g->TransformStress(p, 1, 67, 6, 0, 0, real);
    ASSERT_EQ(g->Error(p), 0);
    EXPECT_NEAR(real[0], 75.0, 1e-3);
    EXPECT_NEAR(real[1], 75.0, 1e-3);
    EXPECT_NEAR(std::fabs(real[3]), 25.0, 1e-3);

    // xx = 100 at 0 degrees, yy = 50 at 90: xx' = yy' = (100 + 50i) / 2 and
    // |xy'| = |100 - 50i| / 2, the same for the pairs, a magnitude and a phase
    const double mag = std::sqrt(50.0 * 50 + 25 * 25), deg = std::atan2(25.0, 50.0) * 180 / M_PI;
    for (int part : {2, 4, 6})
    {
        SCOPED_TRACE(part);
        float v[12] = {100, 0, 50, 90, 0, 0, 0, 0, 0, 0, 0, 0};
        g->TransformStress(p, 1, 67, 6, 0, part, v);
        ASSERT_EQ(g->Error(p), 0);
        EXPECT_NEAR(v[0], mag, 1e-3);
        EXPECT_NEAR(v[1], deg, 1e-3);
        EXPECT_NEAR(v[2], mag, 1e-3);
        EXPECT_NEAR(v[3], deg, 1e-3);
        EXPECT_NEAR(v[4], 0.0, 1e-4); // zz
        EXPECT_NEAR(v[6], mag, 1e-3); // |xy'|
    }
    g->Close(p);
    g->Term(p);
    g->Free(p);
}

// The slots that forward to the reader's model and dataset operations, on
// a closed reader and then on the one-hexahedron file.
TEST(NASLibGroup, ModelAndDatasetSlots)
{
    const vdm_NASLibGroup* g = vdm_NASLibGroupGet();
    vdm_NASLib* p = g->Alloc();
    ASSERT_NE(p, nullptr);
    g->Init(p);
    kittest::ReportCapture cap;

    // closed: every slot but the callback and the counts refuses
    int calls = 0;
    g->SetCallback(p, countCalls, &calls);
    EXPECT_EQ(p->progressdata, &calls);
    int nn = -1, ne = -1, mx = -1;
    int64_t len = -1;
    g->ModelInit(p, &nn, &ne, &mx, &len);
    EXPECT_EQ(nn + ne + mx + len, 0);
    int ids[4] = {0, 0, 0, 0};
    float tensor[6] = {1, 2, 3, 0, 0, 0};
    vdm_Dataset* loose = vdm_DatasetBegin();
    const struct
    {
        const char* what;
        std::function<void()> call;
    } closed[] = {
        {"vdm_NASLibLastAppended", [&] { g->LastAppended(p); }},
        {"vdm_NASLib_AddDataset", [&] { g->AddDataset(p, loose, nullptr); }},
        {"vdm_NASLibElemEntIds", [&] { g->ElemEntIds(p, ids); }},
        {"vdm_NASLibDefModel", [&] { g->DefModel(p, &len); }},
        {"vdm_NASLibSetSection", [&] { g->SetSection(p, 0, "S", nullptr, -1); }},
        {"vdm_NASLib_TransformStress", [&] { g->TransformStress(p, 1, 67, 6, 0, 0, tensor); }}};
    for (const auto& c : closed)
    {
        size_t before = cap.reports().size();
        c.call();
        EXPECT_EQ(g->Error(p), SYS_ERROR_OPERATION) << c.what;
        ASSERT_EQ(cap.reports().size(), before + 1) << c.what;
        EXPECT_EQ(cap.reports().back().name, c.what);
        EXPECT_EQ(cap.reports().back().text, "Library not open");
    }
    vdm_DatasetEnd(loose);
    EXPECT_EQ(tensor[0], 1.0f);

    std::string path = nastranData() + "unit_pload4_chexa/chexa.op2";
    g->Open(p, 0, path.c_str(), 10);
    ASSERT_EQ(g->Error(p), 0);
    EXPECT_GT(calls, 0); // the callback saw the scan

    g->ModelInit(p, &nn, &ne, &mx, &len);
    EXPECT_EQ(nn, 8);
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(mx, 8);
    EXPECT_EQ(len, 8);
    len = 0;
    g->DefModel(p, &len);
    EXPECT_EQ(len, 8);
    g->ElemEntIds(p, ids);
    EXPECT_EQ(ids[0], (SYS_ELEM << 24) | 9); // CHEXA 9

    // a rotation keeps a tensor's invariants; an element not in the model
    // is refused and its values kept
    float s[6] = {10, -4, 3, 2, -1, 5};
    g->TransformStress(p, 1, 67, 6, 0, 0, s);
    EXPECT_EQ(g->Error(p), 0);
    EXPECT_NEAR(s[0] + s[1] + s[2], 9.0, 1e-4);
    float kept[6] = {10, -4, 3, 2, -1, 5};
    g->TransformStress(p, 2, 67, 6, 0, 0, kept);
    EXPECT_EQ(g->Error(p), SYS_ERROR_VALUE);
    EXPECT_EQ(kept[0], 10.0f);

    // a dataset added with the descriptor of a displacement reads its values
    int nd0 = 0;
    g->NumDataset(p, &nd0);
    // the first displacement state with motion in it
    int d1 = -1;
    for (int k = 1; k <= 24 && d1 < 0; k++)
    {
        const int i = datasetIndex(g, p, ("D.N:" + std::to_string(k) + ":1").c_str());
        std::vector<float> v(48, 0.0f);
        if (i >= 0)
            g->ReadDataset(p, i, v.data());
        if (i >= 0 && v != std::vector<float>(48, 0.0f))
            d1 = i;
    }
    ASSERT_GE(d1, 0);
    vdm_Library* lib = nullptr;
    g->GetLibrary(p, &lib);
    vdm_Dataset* src = nullptr;
    vdm_LibraryGetDataset(lib, d1, &src);
    void* desc = nullptr;
    vdm_DatasetGetObject(src, &desc);
    ASSERT_NE(desc, nullptr);
    vdm_Dataset* copy = vdm_DatasetBegin();
    vdm_DatasetDef(copy, "D.N:99:1", 48, 6, 8, 2);
    g->AddDataset(p, copy, (const vdm_NASOP2Desc*)desc);
    ASSERT_EQ(g->Error(p), 0);
    int nd = 0;
    g->NumDataset(p, &nd);
    ASSERT_EQ(nd, nd0 + 1);
    EXPECT_EQ(datasetIndex(g, p, "D.N:99:1"), nd0);
    std::vector<float> a(48, -1.0f), b(48, -2.0f);
    g->ReadDataset(p, d1, a.data());
    g->ReadDataset(p, nd0, b.data());
    EXPECT_EQ(g->Error(p), 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, std::vector<float>(48, 0.0f));
    g->AddDataset(p, nullptr, (const vdm_NASOP2Desc*)desc);
    EXPECT_EQ(g->Error(p), SYS_ERROR_NULLOBJECT);

    // section links and record length of a result dataset
    g->SetSection(p, nd0, "SEC.X", "LAYS.X", 96);
    ASSERT_EQ(g->Error(p), 0);
    EXPECT_EQ(textAttribute(g, p, nd0, "Link.Section"), "SEC.X");
    EXPECT_EQ(textAttribute(g, p, nd0, "Link.Layers"), "LAYS.X");
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    g->InqDataset(p, nd0, name, &lrec, &nrow, &ncol, &type);
    EXPECT_EQ(lrec, 96);
    g->SetSection(p, nd, "SEC.X", nullptr, -1);
    EXPECT_EQ(g->Error(p), SYS_ERROR_VALUE);

    // an appended copy: its datasets follow, and the queries answer for
    // the library that holds them
    g->Append(p, path.c_str(), 10);
    ASSERT_EQ(g->Error(p), 0);
    g->LastAppended(p);
    EXPECT_EQ(g->Error(p), 0);
    int all = 0;
    g->NumDataset(p, &all);
    EXPECT_GT(all, nd);

    g->Term(p);
    g->Free(p);
}

// Face loads: a uniform pressure on a shell goes out negated in P1 only;
// a traction on a shell gives its magnitude and direction; a pressure on a
// hexahedron face names two diagonal grids of the face.
TEST(NASop2Write, FaceLoadsAsPload4)
{
    vis_Model* model = hexAndShell();
    vis_Connect* c = nullptr;
    vis_ModelGetObject(model, VIS_CONNECT, (void**)&c);
    vsy_HashTable* load = vsy_HashTableBegin();
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(load, gridfun(model), 4, &lc);
    const double pres[4] = {5, 5, 5, 5};
    vis_LCaseSetDistdv(lc, 3, 2, 1, 2, pres);
    const double hexp[4] = {1, 2, 3, 4};
    vis_LCaseSetDistdv(lc, 3, 1, 2, 2, hexp);
    vis_ModelSetHashTable(model, VIS_LCASE, load);
    std::string path = op2Path("pload4");
    std::vector<Block> bs = savedBlocks(model, path);
    const Block* g3 = find(bs, "GEOM3S  ");
    ASSERT_NE(g3, nullptr);
    ASSERT_GE(g3->recs.size(), 3u);
    const std::vector<int32_t>& r = g3->recs[1];
    EXPECT_EQ(r[0], 7209);
    ASSERT_EQ(r.size(), 3u + 2 * 12);
    // the hexahedron first (element order)
    const int32_t* h = &r[3];
    EXPECT_EQ(h[0], 4);
    EXPECT_EQ(h[1], 31);
    float hp[4] = {fl(h[2]), fl(h[3]), fl(h[4]), fl(h[5])};
    std::sort(hp, hp + 4);
    EXPECT_EQ(std::vector<float>(hp, hp + 4), (std::vector<float>{1, 2, 3, 4}));
    // face 2 runs 5 6 7 8: G1 its first corner, G34 its third
    EXPECT_EQ(h[6], 105);
    EXPECT_EQ(h[7], 107);
    EXPECT_FLOAT_EQ(fl(h[9]), 0.0f);
    const int32_t* q = &r[15];
    EXPECT_EQ(q[1], 32);
    EXPECT_FLOAT_EQ(fl(q[2]), -5.0f);
    EXPECT_FLOAT_EQ(fl(q[3]), 0.0f);
    EXPECT_EQ(q[6], 0);
    EXPECT_EQ(q[7], 0);
    std::remove(path.c_str());
}

// Every face of a hexahedron and of a tetrahedron loaded: G1 is the
// face's first corner, G34 the hexahedron face's third corner or the
// tetrahedron corner off the face.
TEST(NASop2Write, SolidFaceLoadsNameTheirCorners)
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = mesh(model, 12, 2);
    const int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8}, tet[4] = {9, 10, 11, 12};
    vis_ConnectSetTopology(c, 1, 7, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    vis_ConnectSetTopology(c, 2, 4, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, tet);
    for (int e = 1; e <= 2; e++)
    {
        vis_ConnectSetElemAssoc(c, 0, e, 1);
        vis_ConnectSetElemAssoc(c, 10, e, 30 + e);
    }
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, VIS_GRIDFUN, gf);
    vsy_HashTable* load = vsy_HashTableBegin();
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(load, gf, 1, &lc);
    for (int e = 1; e <= 2; e++)
        for (int f = 1; f <= (e == 1 ? 6 : 4); f++)
        {
            const double p[4] = {1.0 * f, 1.0 * f, 1.0 * f, 1.0 * f};
            vis_LCaseSetDistdv(lc, 3, e, f, 2, p);
        }
    vis_ModelSetHashTable(model, VIS_LCASE, load);
    std::string path = op2Path("pload4solid");
    ASSERT_EQ(save(model, path), 0);
    freeModel(model);

    struct Face
    {
        int eid, face, g1, g34;
    };
    const Face want[] = {
        {31, 1, 101, 103}, {31, 2, 105, 107}, {31, 3, 101, 106}, {31, 4, 104, 107},
        {31, 5, 101, 108}, {31, 6, 102, 107}, {32, 1, 109, 112}, {32, 2, 109, 111},
        {32, 3, 109, 110}, {32, 4, 110, 109},
    };
    std::vector<Block> bs = blocks(path);
    const Block* g3 = find(bs, "GEOM3S  ");
    ASSERT_NE(g3, nullptr);
    ASSERT_GE(g3->recs.size(), 3u);
    const std::vector<int32_t>& r = g3->recs[1];
    EXPECT_EQ(r[0], 7209);
    ASSERT_EQ(r.size(), 3u + 12 * (sizeof want / sizeof want[0]));
    for (size_t k = 0; k < sizeof want / sizeof want[0]; k++)
    {
        const int32_t* w = &r[3 + 12 * k];
        SCOPED_TRACE(::testing::Message() << "element " << want[k].eid << " face " << want[k].face);
        EXPECT_EQ(w[1], want[k].eid);
        EXPECT_FLOAT_EQ(fl(w[2]), (float)want[k].face);
        EXPECT_EQ(w[6], want[k].g1);
        EXPECT_EQ(w[7], want[k].g34);
    }
    std::remove(path.c_str());
}

// Temperatures go to TOUGV1 with the thermal word set; heat flux without
// a temperature gradient gives HOEF1 entries of zero gradient.
TEST(NASop2Write, ThermalTables)
{
    std::string path = op2Path("thermal");
    vis_Model* model = hexAndShell();
    Saved temp = nodeState(model, "TEMP", 1, false);
    vis_StateDef(temp.s, 8, 1, 0, 0);
    for (int n = 1; n <= 8; n++)
    {
        const float t = 20.0f + n;
        vis_StateSetData(temp.s, n, &t);
    }
    vis_State* fs = vis_StateBegin();
    vis_StateSetObject(fs, VIS_GRIDFUN, gridfun(model));
    vis_StateDef(fs, 2, 4, 0, 1);
    for (int e = 1; e <= 2; e++)
    {
        const float q[3] = {1.0f * e, 2.0f, 3.0f};
        vis_StateSetData(fs, e, q);
    }
    vis_RProp* fr = vis_RPropBegin();
    vis_RPropDef(fr, 4, 0);
    vis_RPropSetType(fr, prefixCode("HEAT_FLUX"));
    vis_RPropSetIds(fr, 1, 0, 0);
    ASSERT_EQ(saveAll(model, {temp, {fs, fr}}, path), 0);
    freeModel(model);

    std::vector<Block> bs = blocks(path);
    EXPECT_EQ(blockNames(bs),
              (std::vector<std::string>{"GEOM1S  ", "GEOM2S  ", "TOUGV1  ", "HOEF1   "}));
    ASSERT_EQ(bs.size(), 4u);
    ASSERT_EQ(bs[2].recs.size(), 3u);
    EXPECT_EQ(bs[2].recs[1][22], 1);
    EXPECT_FLOAT_EQ(fl(bs[2].recs[2][2]), 21.0f);
    const Block& h = bs[3];
    // hexahedron group, then shell group
    ASSERT_EQ(h.recs.size(), 5u);
    EXPECT_EQ(h.recs[1][1], 4);
    EXPECT_EQ(h.recs[1][2], 67);
    EXPECT_EQ(h.recs[1][9], 10);
    ASSERT_EQ(h.recs[2].size(), 10u);
    EXPECT_EQ(h.recs[2][0], 312);
    EXPECT_EQ(std::string((const char*)&h.recs[2][1], 8), "HEXA    ");
    for (int k = 3; k < 6; k++)
        EXPECT_FLOAT_EQ(fl(h.recs[2][(size_t)k]), 0.0f);
    EXPECT_FLOAT_EQ(fl(h.recs[2][6]), 1.0f);
    EXPECT_FLOAT_EQ(fl(h.recs[2][7]), 2.0f);
    EXPECT_EQ(h.recs[3][2], 144);
    EXPECT_FLOAT_EQ(fl(h.recs[4][6]), 2.0f);
    std::remove(path.c_str());
}

// A file that takes no bytes: the failure comes out at Close, never as a
// success.
TEST(NASop2Write, FullDeviceFailsTheClose)
{
    FILE* probe = std::fopen("/dev/full", "wb");
    if (!probe)
        GTEST_SKIP() << "no /dev/full on this system";
    std::fclose(probe);
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_NASLibSetStatus(lib, 2);
    vdm_NASLibOpen(lib, 0, "/dev/full", 10);
    ASSERT_EQ(vdm_NASLibError(lib), 0);
    vis_Model* model = vis_ModelBegin();
    mesh(model, 3, 0);
    vdm_NASLibWriteModel(lib, model);
    vdm_NASLibClose(lib);
    EXPECT_EQ(vdm_NASLibError(lib), SYS_ERROR_FILE);
    EXPECT_STREQ(lib->errtext, "Unable to write record");
    vdm_NASLibEnd(lib);
    freeModel(model);
}

// An anisotropic material's matrix goes out by rows of its upper triangle
// and comes back whole; a beam property's area and inertias at both ends.
// The neutral axis of a beam comes back from a write and a read: N1 at
// ends A and B in value 23, N2 in 24, whether the model gives those or
// only their negated companions 21 and 22.
TEST(NASop2Write, BeamNeutralAxisRoundTrips)
{
    for (bool positive : {true, false})
    {
        SCOPED_TRACE(positive);
        vis_Model* model = vis_ModelBegin();
        vis_Connect* c = mesh(model, 2, 1);
        const int line[2] = {1, 2};
        vis_ConnectSetTopology(c, 1, 1, 2, 0, 0);
        vis_ConnectSetElemNode(c, 1, line);
        vis_ConnectSetElemAssoc(c, 0, 1, 4);
        vis_ConnectSetElemAssoc(c, 2, 1, 6);
        vis_EProp* ep = beamProperty(model);
        const double n1[2] = {1.0, 2.0}, n2[2] = {3.0, 4.0};
        const double m1[2] = {-1.0, -2.0}, m2[2] = {-3.0, -4.0};
        if (positive)
        {
            vis_EPropSetValuedv(ep, 23, n1);
            vis_EPropSetValuedv(ep, 24, n2);
        }
        vis_EPropSetValuedv(ep, 21, m1);
        vis_EPropSetValuedv(ep, 22, m2);
        std::string path = op2Path("pbeamaxis");
        std::vector<Block> bs = savedBlocks(model, path);
        const Block* ept = find(bs, "EPTS    ");
        ASSERT_NE(ept, nullptr);
        const std::vector<int32_t>& b = ept->recs[1];
        ASSERT_EQ(b.size(), 3u + 197);
        // N1(A), N2(A), N1(B), N2(B)
        EXPECT_FLOAT_EQ(fl(b[3 + 193]), 1.0f);
        EXPECT_FLOAT_EQ(fl(b[3 + 194]), 3.0f);
        EXPECT_FLOAT_EQ(fl(b[3 + 195]), 2.0f);
        EXPECT_FLOAT_EQ(fl(b[3 + 196]), 4.0f);

        vdm_NASLib* rd = vdm_NASLibBegin();
        vdm_NASLibOpen(rd, path.c_str());
        ASSERT_EQ(vdm_NASLibError(rd), 0);
        void* v = nullptr;
        vsy_HashTableLookup(vdm_NASLibGetEProp(rd), 6, &v);
        ASSERT_NE(v, nullptr);
        const struct
        {
            int type;
            double a, b;
        } want[] = {{23, 1, 2}, {24, 3, 4}, {21, -1, -2}, {22, -3, -4}};
        for (const auto& w : want)
        {
            double x[4] = {0};
            vis_EPropValueDouble((vis_EProp*)v, w.type, x);
            EXPECT_DOUBLE_EQ(x[0], w.a) << w.type;
            EXPECT_DOUBLE_EQ(x[1], w.b) << w.type;
        }
        vdm_NASLibEnd(rd);
        std::remove(path.c_str());
    }
}

TEST(NASop2Write, AnisotropicMaterialAndBeamProperty)
{
    vis_Model* model = vis_ModelBegin();
    mesh(model, 2, 0);
    vsy_HashTable* mats = vsy_HashTableBegin();
    vis_MProp* m = vis_MPropBegin();
    vis_MPropDef(m, 3);
    double d[21];
    for (int k = 0; k < 21; k++)
        d[k] = 100.0 + k;
    vis_MPropSetValuedv(m, 11, d);
    vsy_HashTableInsert(mats, 9, m);
    vis_ModelSetHashTable(model, VIS_MPROP, mats);
    beamProperty(model);
    std::string path = op2Path("mat9");
    std::vector<Block> bs = savedBlocks(model, path);
    const Block* mpt = find(bs, "MPT     ");
    ASSERT_NE(mpt, nullptr);
    const std::vector<int32_t>& r = mpt->recs[1];
    ASSERT_EQ(r.size(), 3u + 35);
    EXPECT_EQ(r[0], 2603);
    EXPECT_EQ(r[3], 9);
    // G11 G12 .. G16 G22 .. G66 from the lower-triangle rows
    const int order[21] = {0, 1, 3,  6,  10, 15, 2,  4,  7,  11, 16,
                           5, 8, 12, 17, 9,  13, 18, 14, 19, 20};
    for (int k = 0; k < 21; k++)
        EXPECT_FLOAT_EQ(fl(r[4 + (size_t)k]), (float)(100 + order[k])) << k;
    const Block* ept = find(bs, "EPTS    ");
    ASSERT_NE(ept, nullptr);
    const std::vector<int32_t>& b = ept->recs[1];
    ASSERT_EQ(b.size(), 3u + 197);
    EXPECT_EQ(b[0], 5402);
    EXPECT_EQ(b[3], 6);
    EXPECT_EQ(b[4], 9);
    EXPECT_FLOAT_EQ(fl(b[3 + 7]), 2.0f);
    EXPECT_FLOAT_EQ(fl(b[3 + 22]), 1.0f); // XXB of end B
    EXPECT_FLOAT_EQ(fl(b[3 + 23]), 3.0f);
    EXPECT_FLOAT_EQ(fl(b[3 + 13]), 1.0f); // C1 default

    vdm_NASLib* rd = vdm_NASLibBegin();
    vdm_NASLibOpen(rd, path.c_str());
    ASSERT_EQ(vdm_NASLibError(rd), 0);
    vis_MProp* back = nullptr;
    vsy_HashTableLookup(vdm_NASLibGetMProp(rd), 9, (void**)&back);
    ASSERT_NE(back, nullptr);
    double g[21] = {0};
    vis_MPropValueDouble(back, 11, g);
    for (int k = 0; k < 21; k++)
        EXPECT_DOUBLE_EQ(g[k], d[k]) << k;
    vdm_NASLibEnd(rd);
    std::remove(path.c_str());
}
