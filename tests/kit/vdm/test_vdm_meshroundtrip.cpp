/*
 * Builds meshes in memory, saves them with vdm_DataFunWriteModelDatasets, loads them with
 * vdm_LibraryLoadConnect and compares the results. The fixtures supply the meshes; save,
 * everything and load move them through a MemLib, while expectDatasetsOf checks the stored bytes
 * and expectSameMesh two meshes against each other. The main test drives each fixture through both
 * ways of saving and both ways of reading. The other tests cover unaligned streams, node
 * reordering and a bad node number. Fixture builders return a mesh that the caller must end, and
 * copyingRead needs g_read set before a load uses it.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_datafun.h"
#include "vdm_meshdef.h"
#include "vdm_meshload.h"
#include "vdm_modelsave.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_model.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace test_vdm_meshroundtrip
{
using natlib::MemLib;

/* A mesh saved into a memory library and loaded back. A mesh of its own
   storage is saved from its arrays whole, and a mesh of one kind loaded
   as a run of appends from the values where the library holds them; the
   same mesh seen through a query table, a mesh of two kinds and a reader
   that copies every dataset take the element by element way. Both must
   give the same bytes and the same mesh. */

const int kCube[30] = {1, 4, 3, 2, 1, 5, 6, 7, 8, 5, 1, 2, 6, 5, 1,
                       2, 3, 7, 6, 2, 3, 4, 8, 7, 3, 4, 1, 5, 8, 4};

// One mesh to try. build makes a new mesh at each call and the caller ends it. A row that leaves
// out loadErr expects a load without error or report.
struct Fixture
{
    const char* what;
    std::function<vis_Connect*()> build;
    /* what the load answers: an element without its nodes names node 0 */
    int loadErr = 0;
};

/* nodes on a line of numbers, lists that cross the 65536-element block */
vis_Connect* begin(int nn, int ne)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, nn, ne);
    for (int n = 1; n <= nn; n++)
    {
        // The three coordinates follow different rules so that swapped components or shifted nodes
        // show. 1.0f / n is mostly not exact in binary, which makes the later equality tests
        // sensitive to a change of precision.
        const float x[3] = {0.25f * n, (float)(n % 11) - 3.5f, 1.0f / n};
        vis_ConnectSetCoords(c, n, x);
    }
    return c;
}

// Gives element e a topology and a node list computed from its number, so that neighbouring
// elements differ and a shifted list is noticed.
void give(vis_Connect* c, int e, int shape, int maxi, int nn)
{
    // The topology has to come first, because the number of nodes asked for next follows from it.
    vis_ConnectSetTopology(c, e, shape, maxi, 0, 0);
    int n = 0;
    vis_ConnectNumElemNode(c, e, &n);
    std::vector<int> ix((size_t)n);
    // The remainder keeps each node within 1..nn. With nn = 3000, element 1 starts with nodes 8,
    // 21, 34.
    for (int k = 0; k < n; k++)
        ix[(size_t)k] = 1 + (e * 7 + k * 13) % nn;
    vis_ConnectSetElemNode(c, e, ix.data());
}

// A mesh of hexahedra alone on 3000 nodes. maxi 2 gives linear elements of 8 nodes, maxi 3
// quadratic ones of 20.
vis_Connect* hexes(int ne, int maxi = 2)
{
    const int nn = 3000;
    vis_Connect* c = begin(nn, ne);
    for (int e = 1; e <= ne; e++)
        give(c, e, SYS_SHAPE_HEXAHEDRON, maxi, nn);
    return c;
}

const std::vector<Fixture>& fixtures()
{
    // The order of the rows matters: MeshFromAStreamAtAnyOffset picks row 5, the one with
    // associations, by its index. 65601 elements is 65 more than the 65536-element block.
    static const std::vector<Fixture> rows = {
        {"hexahedra of one kind", [] { return hexes(65601); }},
        {"quadratic hexahedra", [] { return hexes(1200, 3); }},
        {"hexahedra, the last still without nodes",
         []
         {
             // Element 901 has a shape but is never given nodes. It lies past the 900 elements
             // defined by hexes, and the load is expected to answer it with SYS_ERROR_OPERATION.
             vis_Connect* c = hexes(900);
             vis_ConnectSetTopology(c, 901, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
             return c;
         },
         SYS_ERROR_OPERATION},
        {"hexahedra and a line last",
         []
         {
             // The odd element comes at the very end, after more than one block of equal ones, so
             // a check for a single kind that stops early would miss it.
             vis_Connect* c = hexes(65601);
             give(c, 65602, SYS_SHAPE_LINE, 0, 3000);
             return c;
         }},
        {"mixed shapes and orders",
         []
         {
             const int nn = 500, ne = 4000;
             vis_Connect* c = begin(nn, ne);
             const int kinds[5][2] = {{SYS_SHAPE_HEXAHEDRON, 2},
                                      {SYS_SHAPE_TETRAHEDRON, 3},
                                      {SYS_SHAPE_QUADRILATERAL, 0},
                                      {SYS_SHAPE_PENTAHEDRON, 0},
                                      {SYS_SHAPE_TRIANGLE, 3}};
             // The kind changes with every element, so no two neighbours share a shape and no run
             // of equal elements is longer than one.
             for (int e = 1; e <= ne; e++)
                 give(c, e, kinds[e % 5][0], kinds[e % 5][1], nn);
             return c;
         }},
        {"values, further values, user ids and type names",
         []
         {
             vis_Connect* c = hexes(3000);
             // Covers dense and sparse values. Types 3 and 1 are set on each element, type 10 on
             // every fifth, and type 2 gets a further value on every seventh. Types 31 and 32 are
             // the two words that expectDatasetsOf looks for in ELEM.TYPE.HOL.E.
             for (int e = 1; e <= 3000; e++)
             {
                 vis_ConnectSetElemAssoc(c, 3, e, 1 + e % 17);
                 vis_ConnectSetElemAssoc(c, 1, e, 4);
                 vis_ConnectSetElemAssoc(c, 31, e, 0x41424344 + e % 3);
                 vis_ConnectSetElemAssoc(c, 32, e, 0x45464748);
                 if (e % 5 == 0)
                     vis_ConnectSetElemAssoc(c, 10, e, 100000 + e);
                 vis_ConnectSetElemAssoc(c, 2, e, 50 + e % 3);
                 if (e % 7 == 0)
                     vis_ConnectAddElemAssoc(c, 2, e, 900 + e % 4);
             }
             // Type 4 is 0 on every third node, which tests zeros between set values. Type 3 is
             // set on node 17 alone, with two values.
             for (int n = 1; n <= 3000; n++)
             {
                 vis_ConnectSetNodeAssoc(c, 4, n, n % 3);
                 vis_ConnectSetNodeAssoc(c, 10, n, 5000 + 2 * n);
             }
             vis_ConnectSetNodeAssoc(c, 3, 17, 8);
             vis_ConnectAddNodeAssoc(c, 3, 17, 9);
             return c;
         }},
        {"gaps in the element numbers",
         []
         {
             vis_Connect* c = begin(400, 600);
             // Elements 40 to 49, 90 to 99 and so on get no topology. Element 600 does (600 % 50
             // is 0), so the mesh ends on a defined element.
             for (int e = 1; e <= 600; e++)
                 if (e % 50 < 40)
                     give(c, e, SYS_SHAPE_HEXAHEDRON, 2, 400);
             return c;
         }},
        {"polyhedra and hexahedra",
         []
         {
             vis_Connect* c = begin(300, 400);
             for (int e = 1; e <= 400; e++)
             {
                 if (e % 3)
                 {
                     give(c, e, SYS_SHAPE_HEXAHEDRON, 2, 300);
                     continue;
                 }
                 // For a polyhedron the first order is the length of its list: here 30 entries,
                 // six faces of four nodes, each closed by repeating its first node.
                 vis_ConnectSetTopology(c, e, SYS_SHAPE_POLYHEDRON, 30, 0, 0);
                 int ix[30];
                 // Shifting by e % 200 gives at most node 8 + 199 = 207, within the 300 nodes of
                 // this mesh.
                 for (int k = 0; k < 30; k++)
                     ix[k] = kCube[k] + e % 200;
                 vis_ConnectSetElemNode(c, e, ix);
             }
             return c;
         }},
    };
    return rows;
}

// A copy of the datasets of a library. Each name is followed by record length, rows, columns and
// type, so find matches the whole description: a dataset of the right name but another size or
// type is not found. The pointer returned points into this object and lasts no longer than it.
struct Saved
{
    std::vector<std::string> names;
    std::vector<std::vector<unsigned char>> bytes;
    const std::vector<unsigned char>* find(const std::string& name) const
    {
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == name)
                return &bytes[i];
        return nullptr;
    }
};

// Copies the datasets in library order, so that they can be compared after the library has changed
// or gone.
Saved everything(MemLib& m)
{
    Saved s;
    vdm_Library* lib = m.lib();
    for (int i = 0; i < lib->numdataset; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib, i, &d);
        // A dataset of type 0 has no value size to ask for. It gets width 0 and is listed without
        // being read.
        const int width = d->type == 0 ? 0 : vdm_DataTypeSize(d->type);
        // The extra byte keeps the buffer non-empty for a dataset without values. It stays 0 and
        // is part of both sides when two copies are compared.
        std::vector<unsigned char> v((size_t)d->lrec * (size_t)width + 1, 0);
        if (d->lrec > 0 && width > 0)
            vdm_DataFunReadDataset(m.df, i, v.data());
        s.names.push_back(std::string(d->name) + " " + std::to_string(d->lrec) + " " +
                          std::to_string(d->nrow) + " " + std::to_string(d->ncol) + " " +
                          std::to_string(d->type));
        s.bytes.push_back(v);
    }
    return s;
}

// The model merely refers to the mesh: the callers go on using c after the model has ended, and
// end it themselves.
void save(vis_Connect* c, MemLib& m)
{
    vis_Model* model = vis_ModelBegin();
    vis_ModelSetObject(model, VIS_CONNECT, c);
    int ierr = -1;
    vdm_DataFunWriteModelDatasets(model, 0, 0, m.df, "save", &ierr);
    EXPECT_EQ(ierr, 0);
    vis_ModelEnd(model);
}

// Views stored bytes as n ints. A dataset that is missing or too short gives a vector of -1, so
// the caller's comparison fails with a readable difference instead of reading past the buffer.
std::vector<int> ints(const std::vector<unsigned char>* b, size_t n)
{
    std::vector<int> v(n, -1);
    if (b && b->size() >= 4 * n)
        memcpy(v.data(), b->data(), 4 * n);
    return v;
}

/* Element by element through the public queries, the way every dataset
   of the mesh is meant to read. */
void expectDatasetsOf(vis_Connect* c, const Saved& s)
{
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    std::vector<int> conn, size, shap, mijk, hol;
    // Room for 64 nodes is enough for the fixtures, whose longest list is the polyhedron's 30
    // entries.
    int ix[64];
    for (int e = 1; e <= ne; e++)
    {
        int n = 0, t[4];
        vis_ConnectElemNode(c, e, &n, ix);
        conn.insert(conn.end(), ix, ix + n);
        size.push_back(n);
        vis_ConnectTopology(c, e, &t[0], &t[1], &t[2], &t[3]);
        shap.push_back(t[0]);
        // t[0] is the shape; the three orders after it go to ELEM.MIJK.E, three values per
        // element.
        mijk.insert(mijk.end(), t + 1, t + 4);
        int w[2];
        vis_ConnectElemAssoc(c, 31, 1, &e, &w[0]);
        vis_ConnectElemAssoc(c, 32, 1, &e, &w[1]);
        hol.insert(hol.end(), w, w + 2);
    }
    const std::string tail = " " + std::to_string(ne);
    // The record length is the sum of the list lengths, not rows times columns: the lists are
    // packed one after the other, and ELEM.SIZE.E tells where each ends.
    EXPECT_EQ(ints(s.find("ELEM.NODE.EL " + std::to_string(conn.size()) + " 1" + tail + " 1"),
                   conn.size()),
              conn);
    EXPECT_EQ(ints(s.find("ELEM.SIZE.E" + tail + " 1" + tail + " 1"), size.size()), size);
    EXPECT_EQ(ints(s.find("ELEM.SHAP.E" + tail + " 1" + tail + " 1"), shap.size()), shap);
    EXPECT_EQ(ints(s.find("ELEM.MIJK.E " + std::to_string(3 * ne) + " 3" + tail + " 1"),
                   mijk.size()),
              mijk);
    EXPECT_EQ(ints(s.find("ELEM.TYPE.HOL.E " + std::to_string(2 * ne) + " 2" + tail + " 3"),
                   hol.size()),
              hol);
    std::vector<float> x(3 * (size_t)nn), got(3 * (size_t)nn, -1.f);
    // Node n fills x from 3 * n - 3, so node 1 starts at 0. X.N is looked up with type 2, and the
    // floats must match exactly.
    for (int n = 1; n <= nn; n++)
        vis_ConnectCoords(c, 1, &n, (float(*)[3])&x[3 * (size_t)n - 3]);
    const auto* xb = s.find("X.N " + std::to_string(3 * nn) + " 3 " + std::to_string(nn) + " 2");
    // A fatal assertion leaves this helper but not the test that called it. Here it keeps the copy
    // below from using a null pointer.
    ASSERT_NE(xb, nullptr);
    memcpy(got.data(), xb->data(), 4 * got.size());
    EXPECT_EQ(got, x);
    /* first values: a dataset for each type of which any is not 0 */
    for (int ent : {SYS_NODE, SYS_ELEM})
        for (int type = 0; type <= 44; type++)
        {
            char name[VDM_NAME_MAX], desc[VDM_NAME_MAX];
            vdm_AssocDatasetName(ent, type, name, desc);
            // Types without a dataset name have nothing to look for.
            if (!name[0] || !desc[0])
                continue;
            const int count = ent == SYS_NODE ? nn : ne;
            int any = 0;
            if (ent == SYS_NODE)
                vis_ConnectAnyNodeAssoc(c, type, &any);
            else
                vis_ConnectAnyElemAssoc(c, type, &any);
            std::vector<int> first((size_t)count);
            bool nonzero = false;
            // The loop is skipped when the mesh has no value of this type. Otherwise nonzero
            // becomes true as soon as one entity has a value other than 0.
            for (int i = 1; i <= count && any; i++)
            {
                if (ent == SYS_NODE)
                    vis_ConnectNodeAssoc(c, type, 1, &i, &first[(size_t)i - 1]);
                else
                    vis_ConnectElemAssoc(c, type, 1, &i, &first[(size_t)i - 1]);
                nonzero |= first[(size_t)i - 1] != 0;
            }
            const std::string key = std::string(name) + " " + std::to_string(count) + " 1 " +
                                    std::to_string(count) + " 1";
            SCOPED_TRACE(key);
            // A type may be present with zeros alone. No dataset is expected then, just as for a
            // type that was never set.
            if (any && nonzero)
                EXPECT_EQ(ints(s.find(key), first.size()), first);
            else
                EXPECT_EQ(s.find(key), nullptr);
        }
}

/* every answer of two meshes, elements 1..ne */
void expectSameMesh(vis_Connect* a, vis_Connect* b, int ne)
{
    // ne is given by the caller instead of being read from the meshes, so two meshes can be
    // compared over their common elements, as QuadraticListsReorderAsInAMixedMesh does with 500 of
    // 501.
    int na = 0, nb = 0;
    vis_ConnectNumber(a, SYS_NODE, &na);
    vis_ConnectNumber(b, SYS_NODE, &nb);
    // The loops below ask both meshes for the same node numbers, so a different count ends the
    // comparison here.
    ASSERT_EQ(na, nb);
    int ma = 0, mb = 0;
    vis_ConnectMaxElemNode(a, &ma);
    vis_ConnectMaxElemNode(b, &mb);
    EXPECT_EQ(ma, mb);
    for (int n = 1; n <= na; n++)
    {
        double xa[3], xb[3];
        vis_ConnectCoordsdv(a, 1, &n, (double(*)[3])xa);
        vis_ConnectCoordsdv(b, 1, &n, (double(*)[3])xb);
        ASSERT_EQ(std::vector<double>(xa, xa + 3), std::vector<double>(xb, xb + 3)) << n;
    }
    int ia[64], ib[64];
    for (int e = 1; e <= ne; e++)
    {
        int ta[4], tb[4], ka = 0, kb = 0;
        vis_ConnectTopology(a, e, &ta[0], &ta[1], &ta[2], &ta[3]);
        vis_ConnectTopology(b, e, &tb[0], &tb[1], &tb[2], &tb[3]);
        ASSERT_EQ(std::vector<int>(ta, ta + 4), std::vector<int>(tb, tb + 4)) << e;
        vis_ConnectElemNode(a, e, &ka, ia);
        vis_ConnectElemNode(b, e, &kb, ib);
        ASSERT_EQ(std::vector<int>(ia, ia + ka), std::vector<int>(ib, ib + kb)) << e;
        int64_t pa = 0, pb = 0;
        // Also compares where each list starts in the whole connectivity, which shows a misplaced
        // list even when its nodes read correctly.
        vis_ConnectIndElemNodeLong(a, e, &pa);
        vis_ConnectIndElemNodeLong(b, e, &pb);
        ASSERT_EQ(pa, pb) << e;
    }
    for (int ent : {SYS_NODE, SYS_ELEM})
        for (int type = 0; type <= 44; type++)
        {
            const int count = ent == SYS_NODE ? na : ne;
            int any[2] = {0, 0};
            if (ent == SYS_NODE)
            {
                vis_ConnectAnyNodeAssoc(a, type, &any[0]);
                vis_ConnectAnyNodeAssoc(b, type, &any[1]);
            }
            else
            {
                vis_ConnectAnyElemAssoc(a, type, &any[0]);
                vis_ConnectAnyElemAssoc(b, type, &any[1]);
            }
            // The type is walked if either mesh has it, so a value lost or invented by one side is
            // found.
            for (int i = 1; i <= count && (any[0] || any[1]); i++)
            {
                int sa = 0, sb = 0, va[64], vb[64];
                if (ent == SYS_NODE)
                {
                    vis_ConnectAllNodeAssoc(a, type, i, &sa, va);
                    vis_ConnectAllNodeAssoc(b, type, i, &sb, vb);
                }
                else
                {
                    vis_ConnectAllElemAssoc(a, type, i, &sa, va);
                    vis_ConnectAllElemAssoc(b, type, i, &sb, vb);
                }
                /* further values come back in an order of their own */
                std::sort(va + 1, va + sa);
                std::sort(vb + 1, vb + sb);
                // The first value keeps its place and is compared as such; just the further ones
                // were sorted. The counts are tested first, so std::equal never runs past the
                // values filled in. The first difference ends the comparison, to avoid thousands
                // of failures.
                if (sa != sb || !std::equal(va, va + sa, vb))
                {
                    ADD_FAILURE() << "entity " << ent << " type " << type << " id " << i;
                    return;
                }
            }
        }
}

// Loads and checks the outcome on the way: the code must be err, with exactly one report if that
// is not 0 and none if it is. The mesh returned belongs to the caller.
vis_Connect* load(vdm_DataFun* df, vdm_Library* lib, int nodeorder, int err = 0)
{
    vis_Connect* back = nullptr;
    int ierr = -1;
    kittest::ReportCapture cap;
    vdm_LibraryLoadConnect(df, lib, 0, &back, "load", &ierr, nodeorder);
    EXPECT_EQ(ierr, err);
    EXPECT_EQ(cap.reports().size(), err ? 1u : 0u);
    return back;
}

/* the memory library's own read, behind a slot of another name: the
   loader must copy what it cannot take in place */
vdm_ReadDatasetFunc g_read = nullptr;
// g_read must hold the library's own read function before this is called. The test fetches it from
// slot 9 and then puts this function in the same slot of a second vdm_DataFun.
void copyingRead(void* obj, int idst, void* values)
{
    g_read(obj, idst, values);
}

TEST(VdmMeshRoundTrip, WholeArraysAndRunsGiveWhatElementByElementGives)
{
    for (const Fixture& f : fixtures())
    {
        SCOPED_TRACE(f.what);
        vis_Connect* c = f.build();
        int ne = 0;
        vis_ConnectNumber(c, SYS_ELEM, &ne);

        /* the same mesh through a query table: the element by element save */
        vis_GridFun* gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
        vis_Connect* view = vis_ConnectBegin();
        vis_ConnectSetObject(view, VIS_GRIDFUN, gf);

        // viewed stays empty for the meshes of 65601 elements and more. Its copy b then has no
        // datasets, and the byte comparison below is skipped by the same limit of 10000.
        MemLib own, viewed;
        save(c, own);
        const Saved a = everything(own);
        expectDatasetsOf(c, a);
        /* the table's way asks every value of every face: small meshes */
        if (ne < 10000)
            save(view, viewed);
        const Saved b = everything(viewed);
        for (const char* name : {"X.N", "ELEM.NODE.EL", "ELEM.SIZE.E", "ELEM.SHAP.E",
                                 "ELEM.MIJK.E", "ELEM.TYPE.HOL.E"})
        {
            SCOPED_TRACE(name);
            const std::vector<unsigned char>* pa = nullptr;
            const std::vector<unsigned char>* pb = nullptr;
            // A prefix match with the trailing space finds the dataset by its name alone: "X.N "
            // does not match a name that goes on after X.N. Both ways of saving must then agree
            // byte for byte.
            for (size_t i = 0; i < a.names.size(); i++)
                if (a.names[i].rfind(std::string(name) + " ", 0) == 0)
                    pa = &a.bytes[i];
            for (size_t i = 0; i < b.names.size(); i++)
                if (b.names[i].rfind(std::string(name) + " ", 0) == 0)
                    pb = &b.bytes[i];
            ASSERT_NE(pa, nullptr);
            if (ne < 10000)
            {
                ASSERT_NE(pb, nullptr);
                EXPECT_TRUE(*pa == *pb);
            }
        }

        /* loaded in place and through a reader that copies: the source mesh */
        for (int nodeorder : {0, 1})
        {
            SCOPED_TRACE(nodeorder);
            vis_Connect* held = load(own.df, own.lib(), nodeorder, f.loadErr);
            // A second function table on the same memory library, so that replacing its read slot
            // leaves own.df, and with it the in-place load, as it was.
            vdm_DataFun* df = vdm_DataFunBegin();
            vdm_MemLibDataFun(own.mem, df);
            vdm_DataFunGet(own.df, 9, (vdm_SlotFunc*)&g_read);
            vdm_DataFunSet(df, 9, (vdm_SlotFunc)copyingRead);
            vis_Connect* copied = load(df, own.lib(), nodeorder, f.loadErr);
            ASSERT_NE(held, nullptr);
            ASSERT_NE(copied, nullptr);
            expectSameMesh(held, copied, ne);
            // With node order 1 the quadratic lists differ from the source by design, and a load
            // that reports an error does not give the source back. In those cases the two loads
            // are compared with each other alone.
            if (nodeorder == 0 && !f.loadErr)
                expectSameMesh(held, c, ne);
            vis_ConnectEnd(held);
            vis_ConnectEnd(copied);
            vdm_DataFunEnd(df);
        }
        // The view asks the query table, which in turn asks c, so they are ended in that order.
        vis_ConnectEnd(view);
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
}

/* A library streamed out and opened again from the stream, at every byte
   offset: its values lie inside the stream, aligned or not, and the mesh
   loaded from it is the mesh saved. */
TEST(VdmMeshRoundTrip, MeshFromAStreamAtAnyOffset)
{
    // Row 5 is the mesh with associations, so first values, further values and user ids are read
    // from the stream as well.
    vis_Connect* c = fixtures()[5].build();
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    MemLib m;
    save(c, m);
    int64_t len = 0;
    vdm_MemLibStreamNum(m.mem, &len);
    std::vector<unsigned char> stream((size_t)len);
    ASSERT_EQ(vdm_MemLibStream(m.mem, stream.data()), 0);
    // Four offsets cover every position relative to a 4-byte boundary.
    for (size_t offset = 0; offset < 4; offset++)
    {
        SCOPED_TRACE(offset);
        std::vector<unsigned char> at(stream.size() + offset);
        memcpy(at.data() + offset, stream.data(), stream.size());
        vdm_MemLib* mem = vdm_MemLibBegin();
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_MemLibDataFun(mem, df);
        // The stream is handed to the open call as a bare pointer in place of a file name, which
        // carries no length. The length therefore has to be set before.
        vdm_MemLibSetStreamLength(mem, (int64_t)stream.size());
        vdm_DataFunOpen(df, 0, (const char*)at.data() + offset, VDM_MEMLIB_TYPE);
        vdm_Library* lib = nullptr;
        vdm_DataFunGetLibrary(df, &lib);
        vis_Connect* back = load(df, lib, 0);
        ASSERT_NE(back, nullptr);
        expectSameMesh(back, c, ne);
        // The mesh, the function table and the library end before the buffer at, which holds the
        // values they read.
        vis_ConnectEnd(back);
        vdm_DataFunEnd(df);
        vdm_MemLibEnd(mem);
    }
    vis_ConnectEnd(c);
}

/* Quadratic hexahedra read with the stored corner and mid-edge order: the
   lists of a mesh of one kind are reordered as those of a mixed one. */
TEST(VdmMeshRoundTrip, QuadraticListsReorderAsInAMixedMesh)
{
    vis_Connect* one = hexes(500, 3);
    vis_Connect* two = hexes(500, 3);
    // The line makes the second mesh one of two kinds. Its first 500 elements remain equal to
    // those of the other, and these are what is compared.
    give(two, 501, SYS_SHAPE_LINE, 0, 3000);
    MemLib a, b;
    save(one, a);
    save(two, b);
    vis_Connect* ra = load(a.df, a.lib(), 1);
    vis_Connect* rb = load(b.df, b.lib(), 1);
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    expectSameMesh(ra, rb, 500);
    /* and not as saved: corners first */
    int n = 0, ix[20], src[20];
    // Corners sit at the even places of the saved list. For element 7 that list starts 50, 63, 76:
    // after the load 76 is the second corner at index 1, and 63, the first mid-edge node, is at
    // index 8.
    vis_ConnectElemNode(ra, 7, &n, ix);
    vis_ConnectElemNode(one, 7, &n, src);
    EXPECT_EQ(ix[1], src[2]);
    EXPECT_EQ(ix[8], src[1]);
    for (vis_Connect* c : {one, two, ra, rb})
        vis_ConnectEnd(c);
}

/* A bad node in a mesh of one kind: reported as in any mesh, the elements
   before it keep their nodes, those after it read zeros. */
TEST(VdmMeshRoundTrip, ABadNodeIsReportedWhereItIs)
{
    // Below the range by one, far above it and negative: the valid nodes are 1 to 300.
    for (int bad : {0, 3001, -4})
    {
        SCOPED_TRACE(bad);
        MemLib m;
        const int ne = 200, nn = 300;
        std::vector<float> x(3 * nn, 1.5f);
        m.put("X.N", 3, nn, 2, x);
        std::vector<int> conn(8 * ne);
        for (size_t i = 0; i < conn.size(); i++)
            conn[i] = 1 + (int)(i * 7 % nn);
        // Index 965 is the sixth node of element 121, so 120 whole elements come before the bad
        // one.
        conn[8 * 120 + 5] = bad;
        m.put("ELEM.NODE.EL", 1, ne, 1, conn);
        m.put("ELEM.SHAP.E", 1, ne, 1, std::vector<int>(ne, SYS_SHAPE_HEXAHEDRON));
        std::vector<int> mijk(3 * ne, 0);
        // Three orders per element: the first is 2, the other two stay 0, which makes linear
        // hexahedra of 8 nodes.
        for (int e = 0; e < ne; e++)
            mijk[3 * (size_t)e] = 2;
        m.put("ELEM.MIJK.E", 3, ne, 1, mijk);
        kittest::ReportCapture cap;
        vis_Connect* c = nullptr;
        int ierr = 0;
        vdm_LibraryLoadConnect(m.df, m.lib(), 0, &c, "load", &ierr, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ierr, SYS_ERROR_OPERATION);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text, "Undefined element connection, element= 121, index= 121, "
                                         "node= " +
                                             std::to_string(bad));
        int num = 0;
        vis_ConnectNumber(c, SYS_ELEM, &num);
        // The bad node does not shorten the mesh: all 200 elements are still counted.
        EXPECT_EQ(num, ne);
        int n = 0, ix[8];
        // Element 120 is the last one before the bad node. Its list is entries 952 to 959 of the
        // connectivity.
        vis_ConnectElemNode(c, 120, &n, ix);
        EXPECT_EQ(std::vector<int>(ix, ix + 8),
                  std::vector<int>(conn.begin() + 8 * 119, conn.begin() + 8 * 120));
        // The whole list of element 121 reads zero, including the five valid nodes stored before
        // the bad one.
        vis_ConnectElemNode(c, 121, &n, ix);
        EXPECT_EQ(std::vector<int>(ix, ix + 8), std::vector<int>(8, 0));
        vis_ConnectEnd(c);
    }
}
} // namespace test_vdm_meshroundtrip
