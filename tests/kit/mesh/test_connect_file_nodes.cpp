#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_connect_file_nodes
{
void words(std::string& s, std::initializer_list<int> w)
{
    for (int v : w)
        s.append((const char*)&v, sizeof v);
}

// a binary single precision mesh file of nodes only, the node at place i
// (0 based) numbered ids[i] with coordinates (i, 2i, -i)
std::string nodeFile(const std::vector<int>& ids)
{
    std::string s;
    words(s, {1, (int)ids.size(), 0, 2, 447, 0, 0});
    words(s, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (size_t i = 0; i < ids.size(); i++)
    {
        const float x[3] = {(float)i, 2.f * (float)i, -(float)i};
        words(s, {ids[i]});
        s.append((const char*)x, sizeof x);
    }
    words(s, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return s;
}

struct Case
{
    const char* what;
    std::vector<int> ids;
    int error;
};

// Node records read from a binary file land at their ids whether they come
// in order, out of order inside a stretch or with a bad id anywhere in it;
// a record of a bad id is left out alone, every other node is read.
TEST(KitConnectFileNodes, NodeRecordsInAndOutOfOrderReadAtTheirIds)
{
    constexpr int nn = 10000;
    auto inOrder = [] {
        std::vector<int> v(nn);
        for (int i = 0; i < nn; i++)
            v[(size_t)i] = i + 1;
        return v;
    };
    std::vector<Case> table;
    table.push_back({"in order", inOrder(), 0});
    {
        std::vector<int> v = inOrder();
        std::swap(v[5000], v[5001]);
        table.push_back({"two swapped inside a stretch", v, 0});
    }
    {
        std::vector<int> v = inOrder();
        std::swap(v[0], v[nn - 1]);
        table.push_back({"first and last swapped", v, 0});
    }
    {
        std::vector<int> v(nn);
        for (int i = 0; i < nn; i++)
            v[(size_t)i] = nn - i;
        table.push_back({"reversed", v, 0});
    }
    {
        std::vector<int> v = inOrder();
        v[7000] = nn + 1;
        table.push_back({"an id past the last", v, SYS_ERROR_FORMAT});
    }
    {
        std::vector<int> v = inOrder();
        v[100] = 0;
        table.push_back({"id 0 in the first stretch", v, SYS_ERROR_FORMAT});
    }
    {
        std::vector<int> v = inOrder();
        v[4096] = 2147483647;
        table.push_back({"the largest id at a stretch's start", v, SYS_ERROR_FORMAT});
    }
    corvex_test::TempFolder dir("nodes");
    for (const Case& t : table)
    {
        SCOPED_TRACE(t.what);
        const std::string path = dir.Path("n.bin");
        const std::string bytes = nodeFile(t.ids);
        corvex_test::WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        kittest::ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, -2, path.c_str());
        EXPECT_EQ(vis_ConnectError(c), t.error);
        std::vector<int> where(nn + 1, -1);
        for (int i = 0; i < nn; i++)
            if (t.ids[(size_t)i] >= 1 && t.ids[(size_t)i] <= nn)
                where[(size_t)t.ids[(size_t)i]] = i;
        int wrong = 0;
        for (int id = 1; id <= nn; id++)
        {
            float x[3] = {-7, -7, -7};
            vis_ConnectCoords(c, 1, &id, &x);
            const int i = where[(size_t)id];
            /* a node the file never gives stays at the origin */
            const float want[3] = {i < 0 ? 0.f : (float)i, i < 0 ? 0.f : 2.f * (float)i,
                                   i < 0 ? 0.f : -(float)i};
            if ((x[0] != want[0] || x[1] != want[1] || x[2] != want[2]) && wrong++ < 3)
                ADD_FAILURE() << "node " << id << ": " << x[0] << " " << x[1] << " " << x[2];
        }
        EXPECT_EQ(wrong, 0);
        vis_ConnectEnd(c);
    }
}
} // namespace test_connect_file_nodes
