// XDB models whose kit mesh is built at its first use: the datasets
// declared at Open have the counts of the mesh built later, the solver's
// numbers reach the mesh when it is built, and every dataset reads the same
// whether the mesh stands before the read or comes with it.
#include "../kit_test_util.h"
#include "nas_later_open.h"
#include "xdb_writer.h"
#include "vdm_datafun.h"
#include "vdm_naslib.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_nasxdblater
{
using namespace xdbwriter;

std::string scratch(const std::string& name)
{
    static std::string dir;
    if (dir.empty())
    {
        char tmpl[] = "/tmp/kitnasxdblaterXXXXXX";
        char* d = mkdtemp(tmpl);
        dir = d ? d : "/tmp";
    }
    return dir + "/" + name;
}

Record quad(int id, int pid, const int g[4])
{
    Record r = {I(id), I(pid), I(g[0]), I(g[1]), I(g[2]), I(g[3]), R(0.0), R(0.0)};
    for (int k = 0; k < 4; k++)
        r.push_back(R(0.25));
    r.push_back(I(0));
    r.push_back(I(-1));
    return r;
}

// grids 1 to 9 on a 3 x 3 square and four shells of a property no table
// gives; the solver's sequence numbers run against the ids (10 - id);
// displacements of every grid and the two fibres of every shell
void model(Writer& w, int badgrid = 0)
{
    Table& g = w.add("GRID");
    for (int k = 0; k < 9; k++)
        g.records.push_back({I(0), I(k + 1), R(k % 3), R(k / 3), R(0.1 * k), I(0), I(0), I(0)});
    const int corners[4][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}};
    Table& q = w.add("CQD4");
    for (int e = 0; e < 4; e++)
    {
        int c[4] = {corners[e][0], corners[e][1], corners[e][2], corners[e][3]};
        if (badgrid && e == 3)
            c[2] = badgrid;
        q.records.push_back(quad(11 + e, 7, c));
    }
    Table& eq = w.add("EQEXING");
    for (int k = 1; k <= 9; k++)
        eq.records.push_back({I(k), I((10 - k) * 10 + 1)});
    eq.records.push_back({I(0), I(10)});
    Table& ee = w.add("EQEXINE");
    for (int e = 0; e < 4; e++)
        ee.records.push_back({I(11 + e), I((e + 1) * 100 + 1)});
    Table& d = w.add("DISPR", 1, 0, 1);
    for (int k = 9; k >= 1; k--)
        d.records.push_back({I(k), R(k), R(2 * k), R(3 * k), R(0.1 * k), R(0.2 * k), R(0.3 * k)});
    Table& s = w.add("SQD4R", 1, 0, 1);
    for (int e = 4; e >= 1; e--)
        s.records.push_back({I(e), R(-0.1), R(10.0 * e + 1), R(10.0 * e + 2), R(10.0 * e + 3), R(0),
                             R(0), R(0), R(0), R(0.1), R(10.0 * e + 4), R(10.0 * e + 5),
                             R(10.0 * e + 6)});
}

using naslateropen::Dataset;
struct Open : naslateropen::Open
{
    explicit Open(const std::string& path) : naslateropen::Open(path, VDM_NASTRAN_XDB) {}
};

struct Form
{
    bool wide, reverse;
};
const Form kForms[] = {{false, false}, {false, true}, {true, false}, {true, true}};

std::string file(const Form& form, const char* name, int badgrid = 0)
{
    Writer w;
    w.wide = form.wide;
    w.reverse = form.reverse;
    model(w, badgrid);
    return w.save(scratch(std::string(name) + (form.wide ? "_w" : "_n") +
                          (form.reverse ? "_r" : "_s") + ".xdb"));
}

int nodeAssoc(vis_Connect* c, int type, int i)
{
    int v = 0;
    vis_ConnectNodeAssoc(c, type, 1, &i, &v);
    return v;
}
} // namespace test_vdm_nasxdblater

using namespace test_vdm_nasxdblater;

// The counts the mesh datasets and the model parameters were declared with
// at Open are those of the mesh built when it is first asked for; the list
// of datasets does not change with it, and the built mesh carries the
// solver's sequence numbers.
TEST(NASXDBLater, CountsDeclaredAtOpenAreThoseOfTheMeshBuiltLater)
{
    for (const Form& form : kForms)
    {
        SCOPED_TRACE(std::to_string(form.wide) + " " + std::to_string(form.reverse));
        Open o(file(form, "counts"));
        ASSERT_EQ(vdm_DataFunError(o.f()), 0);
        std::vector<Dataset> before = o.list();
        const Dataset* x = Open::find(before, "X.N");
        const Dataset* conn = Open::find(before, "ELEM.NODE.EL");
        const Dataset* size = Open::find(before, "ELEM.SIZE.E");
        ASSERT_TRUE(x && conn && size);
        EXPECT_EQ(x->ncol, 9);
        EXPECT_EQ(size->ncol, 4);
        EXPECT_EQ(conn->lrec, 16);
        ASSERT_TRUE(Open::find(before, "D.N:1:1"));
        ASSERT_TRUE(Open::find(before, "S.E:1:1"));
        // the model parameters count nodes and elements before the mesh
        int idst = -1;
        for (size_t i = 0; i < before.size(); i++)
            if (before[i].name == "PARAMETER.INT.T")
                idst = (int)i;
        ASSERT_GE(idst, 0);
        std::vector<int> par((size_t)before[(size_t)idst].lrec + 4, -1);
        vdm_DataFunReadDataset(o.f(), idst, (float*)par.data());
        EXPECT_EQ(par[0], 9);
        EXPECT_EQ(par[1], 4);
        vis_Connect* c = naslateropen::expectMeshOfDeclaredCounts(o, before);
        ASSERT_NE(c, nullptr);
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        for (int i = 1; i <= nn; i++)
            EXPECT_EQ(nodeAssoc(c, 37, i), 10 - nodeAssoc(c, 10, i)) << i;
        naslateropen::expectSameList(o.list(), before);
    }
}

// Every dataset, whole and by columns, reads the same bytes when the
// results come before the mesh is built (last to first), again once it
// stands, from a fresh open in order and when the mesh is asked for before
// any read; the values are the file's.
TEST(NASXDBLater, ValuesReadTheSameBeforeAndAfterTheMeshStands)
{
    for (const Form& form : kForms)
    {
        SCOPED_TRACE(std::to_string(form.wide) + " " + std::to_string(form.reverse));
        std::string path = file(form, "values");
        naslateropen::Reads r;
        naslateropen::expectSameReadsFourWays(path, VDM_NASTRAN_XDB, &r);
        if (HasFatalFailure())
            return;
        const std::vector<Dataset>& names = r.names;
        const std::vector<std::vector<unsigned char>>& built = r.built;
        // the node and element numbers of the values below
        Open meshed(path);
        vis_Connect* c = meshed.mesh();
        ASSERT_NE(c, nullptr);
        auto values = [&](const char* name, size_t n)
        {
            std::vector<float> v(n, -1.0f);
            for (size_t i = 0; i < names.size(); i++)
                if (names[i].name == name && built[i].size() >= n * 4)
                    std::memcpy(v.data(), built[i].data(), n * 4);
            return v;
        };
        // displacements by node, whatever order the table gave them in;
        // the table keys a grid by its sequence number (10 - id)
        std::vector<float> d = values("D.N:1:1", 9 * 6);
        for (int i = 1; i <= 9; i++)
        {
            int seq = 10 - nodeAssoc(c, 10, i);
            EXPECT_FLOAT_EQ(d[(size_t)(i - 1) * 6], (float)seq) << i;
            EXPECT_FLOAT_EQ(d[(size_t)(i - 1) * 6 + 5], 0.3f * seq) << i;
        }
        // two fibres of each shell: its bottom xx, yy and top xx
        std::vector<float> s = values("S.E:1:1", 4 * 12);
        for (int e = 1; e <= 4; e++)
        {
            int id = 0;
            vis_ConnectElemAssoc(c, 10, 1, &e, &id);
            int internal = id - 10;
            const float* v = &s[(size_t)(e - 1) * 12];
            EXPECT_FLOAT_EQ(v[0], 10.0f * internal + 1) << id;
            EXPECT_FLOAT_EQ(v[1], 10.0f * internal + 2) << id;
            EXPECT_FLOAT_EQ(v[6], 10.0f * internal + 4) << id;
        }
    }
}

// A shell that names a grid no table defines still fails the Open, with
// the element and grid named, though the mesh would wait.
TEST(NASXDBLater, AnUndefinedGridStillFailsTheOpen)
{
    for (const Form& form : kForms)
    {
        SCOPED_TRACE(std::to_string(form.wide) + " " + std::to_string(form.reverse));
        kittest::ReportCapture errors;
        Open o(file(form, "undefined", 44));
        EXPECT_NE(vdm_DataFunError(o.f()), 0);
        EXPECT_STREQ(o.lib->errtext,
                     "Undefined element connection, element= 14, index= 4, node= 44");
        EXPECT_FALSE(errors.reports().empty());
    }
}
