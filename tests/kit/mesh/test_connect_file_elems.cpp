#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_connect_file_elems
{
void words(std::string& s, const std::vector<int>& w)
{
    s.append((const char*)w.data(), sizeof(int) * w.size());
}

struct Elem
{
    int id, shape, maxi, n;
    std::vector<int> nodes;
};

const int kNodes = 20;

// a binary single precision mesh file of kNodes nodes and the given
// element records, in the order given
std::string meshFile(const std::vector<Elem>& elems)
{
    std::string s;
    words(s, {1, kNodes, (int)elems.size(), 2, 447, 0, 0});
    words(s, std::vector<int>(16, 0));
    for (int i = 1; i <= kNodes; i++)
    {
        const float x[3] = {(float)i, 0.f, 0.f};
        words(s, {i});
        s.append((const char*)x, sizeof x);
    }
    for (const Elem& e : elems)
    {
        words(s, {e.id, e.shape, e.maxi, 0, 0, (int)e.nodes.size()});
        words(s, e.nodes);
    }
    words(s, std::vector<int>(22, 0));
    return s;
}

Elem hexa(int id)
{
    std::vector<int> v(8);
    for (int k = 0; k < 8; k++)
        v[(size_t)k] = 1 + (id + 3 * k) % kNodes;
    return {id, SYS_SHAPE_HEXAHEDRON, 2, 8, v};
}

Elem tetra(int id)
{
    std::vector<int> v(4);
    for (int k = 0; k < 4; k++)
        v[(size_t)k] = 1 + (id + 5 * k) % kNodes;
    return {id, SYS_SHAPE_TETRAHEDRON, 2, 4, v};
}

struct Case
{
    const char* what;
    std::vector<Elem> elems;
    int error;
    int leftOut; // the element a refused record leaves out, 0 for none
};

// Element records read from a binary file: long runs of one topology (more
// than the reader takes at once and more than one read of the file holds),
// runs broken by another shape and another order, and bad records inside a
// run, which are left out alone with every other element read.
TEST(KitConnectFileElems, RunsOfRecordsReadAsWrittenAndBadOnesRefusedInTurn)
{
    constexpr int ne = 10000;
    auto all = [](Elem (*make)(int)) {
        std::vector<Elem> v;
        for (int i = 1; i <= ne; i++)
            v.push_back(make(i));
        return v;
    };
    std::vector<Case> table;
    table.push_back({"hexahedra", all(hexa), 0, 0});
    table.push_back({"tetrahedra", all(tetra), 0, 0});
    {
        std::vector<Elem> v = all(hexa);
        for (int i = 4000; i < 4100; i++)
            v[(size_t)i] = tetra(i + 1);
        v[6000].maxi = 3;
        v[6000].nodes.resize(20, 1); // a quadratic hexahedron
        table.push_back({"a stretch of tetrahedra and a quadratic hexahedron", v, 0, 0});
    }
    {
        std::vector<Elem> v = all(hexa);
        v[5000].nodes[7] = -3;
        table.push_back({"a negative node in a run", v, SYS_ERROR_FORMAT, 5001});
    }
    {
        std::vector<Elem> v = all(tetra);
        v[4096].nodes[0] = -1;
        table.push_back({"a negative node where a taken run ends", v, SYS_ERROR_FORMAT, 4097});
    }
    {
        std::vector<Elem> v = all(hexa);
        v[7000].id = ne + 1;
        table.push_back({"an id past the last", v, SYS_ERROR_FORMAT, 7001});
    }
    {
        std::vector<Elem> v = all(hexa);
        v[3000].nodes.resize(7);
        table.push_back({"a hexahedron of seven nodes", v, SYS_ERROR_FORMAT, 3001});
    }
    corvex_test::TempFolder dir("elems");
    for (const Case& t : table)
    {
        SCOPED_TRACE(t.what);
        const std::string path = dir.Path("e.bin");
        const std::string bytes = meshFile(t.elems);
        corvex_test::WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        kittest::ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, -2, path.c_str());
        EXPECT_EQ(vis_ConnectError(c), t.error);
        int have = 0;
        vis_ConnectNumber(c, SYS_ELEM, &have);
        EXPECT_EQ(have, ne);
        if (t.leftOut)
        {
            int shape = 9, maxi, maxj, maxk;
            vis_ConnectTopology(c, t.leftOut, &shape, &maxi, &maxj, &maxk);
            EXPECT_EQ(shape, -1);
        }
        int wrong = 0;
        for (const Elem& e : t.elems)
        {
            if (e.id < 1 || e.id > ne || e.id == t.leftOut)
                continue;
            int shape = -1, maxi = -1, maxj = -1, maxk = -1, n = -1;
            int ix[32] = {0};
            vis_ConnectTopology(c, e.id, &shape, &maxi, &maxj, &maxk);
            vis_ConnectElemNode(c, e.id, &n, ix);
            if ((shape != e.shape || maxi != e.maxi || n != (int)e.nodes.size() ||
                 !std::equal(e.nodes.begin(), e.nodes.end(), ix)) &&
                wrong++ < 3)
                ADD_FAILURE() << "element " << e.id << ": shape " << shape << " order " << maxi
                              << " nodes " << n << " first " << ix[0];
        }
        EXPECT_EQ(wrong, 0);
        vis_ConnectEnd(c);
    }
}
// Runs go from the file straight into the mesh's blocks: a run longer than
// a block (65,536 elements) reads back whole, and when the host's memory
// gives out at the second block the read says so and keeps the first
// block's elements as written.
// after the first block of 2 MB, no new block of 128 KB or more
bool g_failLarge = false;
void* failingMalloc(size_t n)
{
    if (g_failLarge && n >= ((size_t)128 << 10))
        return nullptr;
    g_failLarge = g_failLarge || n >= ((size_t)2 << 20);
    return std::malloc(n);
}

TEST(KitConnectFileElems, RunsPastABlockReadWholeOrStopWhereMemoryGivesOut)
{
    constexpr int ne = 70000, block = 65536;
    std::vector<Elem> v;
    for (int i = 1; i <= ne; i++)
        v.push_back(hexa(i));
    corvex_test::TempFolder dir("elemblocks");
    const std::string path = dir.Path("e.bin");
    const std::string bytes = meshFile(v);
    corvex_test::WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    for (bool fails : {false, true})
    {
        SCOPED_TRACE(fails ? "memory gives out" : "memory enough");
        kittest::ReportCapture cap;
        g_failLarge = false;
        if (fails)
            vut_setMemFunctions(failingMalloc, nullptr, nullptr);
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, -2, path.c_str());
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        EXPECT_EQ(vis_ConnectError(c), fails ? SYS_ERROR_MEMORY : 0);
        bool told = false;
        for (const auto& r : cap.reports())
            told = told || r.code == SYS_ERROR_MEMORY;
        EXPECT_EQ(told, fails);
        int have = 0;
        vis_ConnectNumber(c, SYS_ELEM, &have);
        EXPECT_GE(have, fails ? block : ne);
        int wrong = 0;
        for (int e = 1; e <= (fails ? block : ne); e++)
        {
            int shape = -1, maxi = -1, maxj = -1, maxk = -1, n = -1;
            int ix[8] = {0};
            vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
            vis_ConnectElemNode(c, e, &n, ix);
            const Elem& want = v[(size_t)e - 1];
            if ((shape != want.shape || maxi != 2 || n != 8 ||
                 !std::equal(want.nodes.begin(), want.nodes.end(), ix)) &&
                wrong++ < 3)
                ADD_FAILURE() << "element " << e << ": shape " << shape << " nodes " << n
                              << " first " << ix[0];
        }
        EXPECT_EQ(wrong, 0);
        vis_ConnectEnd(c);
    }
}
} // namespace test_connect_file_elems
