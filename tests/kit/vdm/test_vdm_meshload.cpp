/*
 * Checks how vdm_LibraryLoadConnect turns the mesh datasets of a library into a vis_Connect. Each
 * test puts hand-made datasets such as X.N, ELEM.NODE.EL and ELEM.TOPO.E into a MemLib, loads them
 * and queries the resulting mesh by its 1-based node and element numbers. The first three tests
 * cover sound meshes: topology, node order, coordinate precision and associations. The rest feed
 * short, contradictory or oversized datasets and compare the error code and the captured report
 * texts. A load that fails can still hand back a mesh, and the test must then end it.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_meshload.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_meshload
{
using natlib::MemLib;

// one hexahedron of 20 nodes stored with corners and mid-edge nodes
// alternating: c1 m1 c2 m2 ... (stored value = 100 + position)
void hex20(MemLib& m, bool mijk, bool topo, int xtype = 4)
{
    const int nn = 20;
    std::vector<double> x(3 * nn);
    // Node n starts at 3 * (n - 1), so its first coordinate is 1.5 * (n - 1). Node 2 therefore has
    // 1.5, the value PackedTopologyAndNodeOrder reads back.
    for (int i = 0; i < 3 * nn; i++)
        x[(size_t)i] = 0.5 * i;
    if (xtype == 2)
    {
        std::vector<float> f(x.begin(), x.end());
        m.put("X.N", 3, nn, 2, f);
    }
    else
        m.put("X.N", 3, nn, 4, x);
    std::vector<int> conn(nn);
    for (int i = 0; i < nn; i++)
        conn[(size_t)i] = i + 1;
    m.put("ELEM.NODE.EL", 1, 1, 1, conn);
    if (topo)
        m.put("ELEM.TOPO.E", 1, 1, 1, std::vector<int>({(int)((7u << 28) | (3u << 16))}));
    if (mijk)
    {
        // a linear hexahedron: 8 of the 20 stored nodes
        m.put("ELEM.SHAP.E", 1, 1, 1, std::vector<int>({SYS_SHAPE_HEXAHEDRON}));
        // The first order is 2 here but 3 in the packed word of ELEM.TOPO.E, so a test that stores
        // both can tell from maxi which one the loader used.
        m.put("ELEM.MIJK.E", 3, 1, 1, std::vector<int>({2, 0, 0}));
    }
}

std::vector<int> elemNodes(vis_Connect* c, int e)
{
    int n = 0, ix[64];
    vis_ConnectElemNode(c, e, &n, ix);
    return std::vector<int>(ix, ix + n);
}

TEST(VdmMeshLoad, PackedTopologyAndNodeOrder)
{
    MemLib m;
    hex20(m, false, true);
    vis_Connect* c = nullptr;
    // Starts at -1 so that the later comparison with 0 also proves that the loader wrote the code.
    int ierr = -1;
    vdm_LibraryLoadConnect(m.df, m.lib(), 0, &c, "load", &ierr, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ierr, 0);
    // The packed word holds the shape from bit 28 up and the first order from bit 16: (7 << 28) |
    // (3 << 16) must come back as a hexahedron with maxi 3.
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, 1, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, SYS_SHAPE_HEXAHEDRON);
    EXPECT_EQ(maxi, 3);
    // Stored positions 1 to 16 are corner and mid-edge pairs. The odd ones, 1 3 5 ... 15, move to
    // the front as the eight corners, the even ones follow, and 17 to 20 stay where they are.
    EXPECT_EQ(elemNodes(c, 1), std::vector<int>({1, 3, 5, 7, 9, 11, 13, 15, 2, 4, 6, 8, 10, 12,
                                                  14, 16, 17, 18, 19, 20}));
    int pre = 0;
    vis_ConnectGetPre(c, &pre);
    EXPECT_EQ(pre, 4);
    double x[3];
    int node = 2;
    vis_ConnectCoordsdv(c, 1, &node, (double(*)[3])x);
    EXPECT_EQ(x[0], 1.5);
    vis_ConnectEnd(c);

    // without the flag the nodes stay as stored
    vdm_LibraryLoadConnect(m.df, m.lib(), 2, &c, "load", &ierr, 0);
    // The third argument is now 2 instead of 0: coordinates stored as type 4 are kept with
    // precision 2, whereas 0 kept the stored precision.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(elemNodes(c, 1)[1], 2);
    vis_ConnectGetPre(c, &pre);
    EXPECT_EQ(pre, 2);
    vis_ConnectEnd(c);
}

TEST(VdmMeshLoad, TopologyTablesOutrankThePackedWord)
{
    MemLib m;
    hex20(m, true, true, 2);
    vis_Connect* c = nullptr;
    int ierr = -1;
    vdm_LibraryLoadConnect(m.df, m.lib(), 0, &c, "load", &ierr, 1);
    ASSERT_NE(c, nullptr);
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, 1, &shape, &maxi, &maxj, &maxk);
    // ELEM.MIJK.E says 2 and the packed word says 3. Taking 2 also cuts the node list to 8,
    // although the library holds 20 entries for the element.
    EXPECT_EQ(maxi, 2);
    EXPECT_EQ(elemNodes(c, 1).size(), 8u);
    int pre = 0;
    vis_ConnectGetPre(c, &pre);
    EXPECT_EQ(pre, 2); // as X.N is stored
    vis_ConnectEnd(c);
}

TEST(VdmMeshLoad, NodeAssociationsWithSecondValues)
{
    MemLib m;
    hex20(m, true, false);
    std::vector<int> first(20, 0), second(20, 0);
    // Index 0 is node 1 and index 3 is node 4. Node 4 gets a value in both datasets (6 and 9),
    // node 1 in the first alone.
    first[0] = 5;
    first[3] = 6;
    second[3] = 9;
    m.put("PARTID.N", 1, 20, 1, first);
    m.put("PARTID.N:1", 1, 20, 1, second);
    vis_Connect* c = nullptr;
    int ierr = -1;
    vdm_LibraryLoadConnect(m.df, m.lib(), 0, &c, "load", &ierr, 0);
    ASSERT_NE(c, nullptr);
    int num = 0, aids[8];
    vis_ConnectAllNodeAssoc(c, 3, 4, &num, aids);
    ASSERT_EQ(num, 2);
    EXPECT_EQ(aids[0], 6);
    EXPECT_EQ(aids[1], 9);
    // The 0 that PARTID.N:1 holds for node 1 does not count as a second value, so one value
    // remains.
    vis_ConnectAllNodeAssoc(c, 3, 1, &num, aids);
    EXPECT_EQ(num, 1);
    vis_ConnectEnd(c);
}

TEST(VdmMeshLoad, BadLibrariesAreReported)
{
    struct Row
    {
        const char* what;
        int build; // 0 empty, 1 no elements, 2 short connectivity, 3 node index beyond
        int code;
        std::string text;
        bool connect;
    };
    const Row rows[] = {
        {"empty library", 0, SYS_ERROR_OPERATION, "No nodes", false},
        {"nodes without elements", 1, SYS_ERROR_OPERATION, "No elements", false},
        {"short ELEM.NODE.EL", 2, SYS_ERROR_FORMAT, "Short dataset, dataset= ELEM.NODE.EL", true},
        {"node index beyond the nodes", 3, SYS_ERROR_OPERATION,
         "Undefined element connection, element= 1, index= 1, node= 21", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MemLib m;
        if (row.build >= 1)
            m.put("X.N", 3, 20, 4, std::vector<double>(60, 0.));
        if (row.build == 2)
        {
            // Ten entries for an element whose packed topology needs twenty, which makes the
            // dataset short.
            m.put("ELEM.NODE.EL", 1, 1, 1, std::vector<int>(10, 1));
            m.put("ELEM.TOPO.E", 1, 1, 1, std::vector<int>({(int)((7u << 28) | (3u << 16))}));
        }
        if (row.build == 3)
        {
            std::vector<int> conn(20, 1);
            // X.N holds 20 nodes, so 21 is the smallest index out of range. It sits in the last
            // place of the list, so the check has to reach the end of it.
            conn[19] = 21;
            m.put("ELEM.NODE.EL", 1, 1, 1, conn);
            m.put("ELEM.TOPO.E", 1, 1, 1, std::vector<int>({(int)((7u << 28) | (3u << 16))}));
        }
        kittest::ReportCapture cap;
        vis_Connect* c = nullptr;
        // Starts at 0, the success code, so an error that is reported but not returned fails the
        // row.
        int ierr = 0;
        vdm_LibraryLoadConnect(m.df, m.lib(), 0, &c, "vdm_LManLoadModel", &ierr, 0);
        EXPECT_EQ(ierr, row.code);
        EXPECT_EQ(c != nullptr, row.connect);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_LManLoadModel");
        EXPECT_EQ(cap.reports().back().text, row.text);
        if (c)
            vis_ConnectEnd(c);
    }
}
// Orders that make one element larger than the whole connectivity dataset
// are refused before the element's node list is sized by them (a 50-byte
// file once asked for gigabytes this way).
TEST(VdmMeshLoad, OrdersBeyondTheConnectivityAreRefusedFirst)
{
    // Each word carries an order in each of its three low bytes, 100 or 150, against just 20
    // connectivity entries.
    const unsigned words[] = {(7u << 28) | (100u << 16) | (100u << 8) | 100u,
                              (5u << 28) | (150u << 16) | (150u << 8) | 150u};
    for (unsigned w : words)
    {
        SCOPED_TRACE(w);
        MemLib m;
        m.put("X.N", 3, 20, 4, std::vector<double>(60, 0.));
        m.put("ELEM.NODE.EL", 1, 1, 1, std::vector<int>(20, 1));
        m.put("ELEM.TOPO.E", 1, 1, 1, std::vector<int>({(int)w}));
        kittest::ReportCapture cap;
        vis_Connect* c = nullptr;
        int ierr = 0;
        vdm_LibraryLoadConnect(m.df, m.lib(), 0, &c, "vdm_LManLoadModel", &ierr, 0);
        EXPECT_EQ(ierr, SYS_ERROR_FORMAT);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, "Short dataset, dataset= ELEM.NODE.EL");
        ASSERT_NE(c, nullptr);
        int n = -1;
        vis_ConnectNumElemNode(c, 1, &n);
        // The refused element keeps no nodes at all, rather than a list cut to the entries that
        // exist.
        EXPECT_EQ(n, 0);
        vis_ConnectEnd(c);
    }
}
// A library that declares many more elements than it gives a topology for
// (a 4.7 KB stream declared 2^28) is reported once, with the first element
// left undefined and their count, not once per element and query.
TEST(VdmMeshLoad, ElementsWithoutTopologyAreReportedOnce)
{
    const int declared = 200000;
    const std::string undefined = "Undefined element topology, element= 1, count= 200000";
    struct Row
    {
        const char* what;
        bool shortTopo;
        std::vector<std::string> texts;
    } rows[] = {{"no topology dataset", false, {undefined}},
                {"a topology dataset of one element", true,
                 {"Short dataset, dataset= ELEM.TOPO.E", undefined}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MemLib m;
        m.put("X.N", 3, 20, 4, std::vector<double>(60, 0.));
        std::vector<int> conn(20);
        for (int i = 0; i < 20; i++)
            conn[(size_t)i] = i + 1;
        // The column count declares 200000 elements while the dataset carries the 20 values of a
        // single one.
        m.put("ELEM.NODE.EL", 1, declared, 1, conn);
        if (row.shortTopo)
            m.put("ELEM.TOPO.E", 1, 1, 1, std::vector<int>({(int)((7u << 28) | (3u << 16))}));
        kittest::ReportCapture cap;
        vis_Connect* c = nullptr;
        int ierr = 0;
        vdm_LibraryLoadConnect(m.df, m.lib(), 0, &c, "vdm_LManLoadModel", &ierr, 0);
        ASSERT_NE(c, nullptr);
        std::vector<std::string> texts;
        for (const auto& r : cap.reports())
            texts.push_back(r.text);
        // Cut to four texts so that a return to one report per element prints a short mismatch.
        // The full number is still compared below, from the capture itself.
        if (texts.size() > 4)
            texts.resize(4);
        // With the short topology dataset the count is still 200000 and the first undefined
        // element is 1: the one word that is present is not used either.
        EXPECT_EQ(texts, row.texts);
        EXPECT_EQ(cap.reports().size(), row.texts.size());
        for (const auto& r : cap.reports())
            EXPECT_EQ(r.name, "vdm_LManLoadModel");
        vis_ConnectEnd(c);
    }
}
} // namespace test_vdm_meshload
