#include "../kit_test_util.h"
#include "test_vdm_ansscratch.h"
#include "vdm_anselemtab.h"
#include "vdm_anslib.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_modelparam.h"
#include "vdm_propdef.h"
#include "vdm_readframe.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_mprop.h"
#include "vsy_hashtable.h"
#include "vis_shape.h"
#include "vis_units.h"
#include "vut_rotate.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace test_vdm_anslib
{
using kittest::ReportCapture;
using Words = std::vector<int>;

const int kRecInt = (int)0x80000000u;

using test_vdm_ansscratch::scratchDir;
const int kRecZlib = 1 << 29;
const int kRecRun = 1 << 28;
const int kRecMask = 1 << 27;

Words dbl(const std::vector<double>& v)
{
    Words w(v.size() * 2);
    std::memcpy(w.data(), v.data(), v.size() * 8);
    return w;
}

// How the nodal solution record is stored.
enum Form
{
    kPlain,
    kBitMask,
    kRunLength,
    kCompressed
};

// Test-side writer of a small results file: nodes 10, 20, 30 (locations in
// the order 30, 10, 20), elements 5 and 7, labels UX UY, one set of load
// step 1 holding the nodal solution in the given form. Words remember
// which of them are halves of doubles and which hold text, so the file can
// be written in the other byte order too.
struct Model
{
    Words w;
    std::vector<char> kind; // 0 word, 1 first half of a double, 2 text
    bool bytes = false;     // 404 file: lengths count bytes
    Form form = kPlain;
    bool reverse = false; // compressed data is written in the file's order
    // UX, UY of nodes 10, 20, 30
    std::vector<double> nsl = {1.5, 0.0, 0.0, 0.0, 7.25, 7.25};

    int record(int flags, const Words& data, int k = 0)
    {
        int at = (int)w.size();
        w.push_back(bytes ? (int)data.size() * 4 + 4 : (int)data.size());
        w.push_back(flags);
        kind.resize(w.size(), 0);
        for (size_t i = 0; i < data.size(); i++)
        {
            w.push_back(data[i]);
            kind.push_back(k == 1 ? (i % 2 == 0 ? 1 : 3) : (char)k);
        }
        w.push_back(0);
        kind.push_back(0);
        return at;
    }
    Words packedNsl() const
    {
        const int n = (int)nsl.size();
        if (form == kBitMask)
        {
            Words p = {n, 0};
            for (int i = 0; i < n; i++)
                if (nsl[i] != 0.0)
                {
                    p[1] |= 1 << i;
                    Words d = dbl({nsl[i]});
                    p.insert(p.end(), d.begin(), d.end());
                }
            return p;
        }
        // run-length: one value at 0, a run of two equal values from 4
        Words p = {n, 2, 0, 1};
        Words a = dbl({nsl[0]});
        p.insert(p.end(), a.begin(), a.end());
        p.push_back(-4);
        p.push_back(-2);
        Words b = dbl({nsl[4]});
        p.insert(p.end(), b.begin(), b.end());
        return p;
    }
    void build()
    {
        Words head(100, 0);
        std::memcpy(&head[9], "18.2", 4);
        head[2] = 1234;
        head[3] = 20260101;
        std::memcpy(&head[40], "A small model   ", 16);
        record(kRecInt, head);
        for (int i = 9; i < 10; i++)
            kind[2 + i] = 2;
        for (int i = 40; i < 44; i++)
            kind[2 + i] = 2;
        Words res(80, 0);
        res[0] = 12;
        res[2] = 3; // nodes in the node record
        res[3] = 1; // set table entries
        res[4] = 2; // labels
        res[6] = 2; // elements
        res[8] = 1; // sets
        int resAt = record(kRecInt, res);
        record(kRecInt, {1, 2});
        int nod = record(kRecInt, {10, 20, 30});
        int elm = record(kRecInt, {5, 7});
        int dsiAt = record(kRecInt, {0, 0}); // filled below
        Words geo(80, 0);
        geo[1] = 1; // one element type
        geo[3] = 3;
        int geoAt = record(kRecInt, geo);
        // element type 1: a two-node link; the table holds its position
        Words ety(200, 0);
        ety[0] = 1;
        ety[1] = 180;
        ety[60] = 2;
        ety[93] = 2;
        int etyTable = record(kRecInt, {0});
        int etyAt = record(kRecInt, ety);
        w[etyTable + 2] = etyAt;
        // element records, their positions relative to the table's
        int eidTable = record(kRecInt, {0, 0, 0, 0});
        Words e1(12, 0), e2(12, 0);
        e1[1] = e2[1] = 1;
        e1[8] = 5;
        e2[8] = 7;
        e1[10] = 10;
        e1[11] = 20;
        e2[10] = 20;
        e2[11] = 30;
        w[eidTable + 2] = record(kRecInt, e1) - eidTable;
        w[eidTable + 4] = record(kRecInt, e2) - eidTable;
        int loc = (int)w.size();
        record(0, dbl({30, 3.0, 3.5, 0, 0, 0, 0}), 1);
        record(0, dbl({10, 1.0, 1.5, 0, 0, 0, 0}), 1);
        record(0, dbl({20, 2.0, 2.5, -1, 0, 0, 0}), 1);
        // the set: solution header, time, labels, solution
        int set = (int)w.size();
        Words sol(200, 0);
        sol[4] = 1;
        sol[19] = 2;
        int solAt = record(kRecInt, sol);
        record(0, dbl({1.0}), 1);
        int nslAt = 0;
        if (form == kPlain)
            nslAt = record(0, dbl(nsl), 1);
        else if (form == kCompressed)
        {
            std::vector<double> raw = nsl;
            if (reverse)
                for (double& v : raw)
                {
                    uint64_t b;
                    std::memcpy(&b, &v, 8);
                    b = __builtin_bswap64(b);
                    std::memcpy(&v, &b, 8);
                }
            uLongf len = compressBound((uLong)(raw.size() * 8));
            std::vector<unsigned char> z(len);
            compress(z.data(), &len, (const Bytef*)raw.data(), (uLong)(raw.size() * 8));
            Words zw((len + 3) / 4, 0);
            std::memcpy(zw.data(), z.data(), len);
            nslAt = record(kRecZlib, zw, 2); // a byte stream: never swapped
        }
        else
        {
            Words p = packedNsl();
            // a packed record is a stream of words, the doubles in it too
            nslAt = record(form == kBitMask ? kRecMask : kRecRun, p);
        }
        // pointers: positions of records (relative to the set for its own)
        w[resAt + 2 + 14] = nod;
        w[resAt + 2 + 13] = elm;
        w[resAt + 2 + 10] = dsiAt;
        w[resAt + 2 + 15] = geoAt;
        w[dsiAt + 2] = set;
        w[geoAt + 2 + 26] = loc;
        w[geoAt + 2 + 28] = eidTable;
        w[geoAt + 2 + 20] = etyTable;
        w[etyTable + 2] = etyAt - etyTable;
        w[solAt + 2 + 104] = nslAt - set;
    }
    // replaces the set's solution by one holding the values of one node of
    // the node record (position from 1), followed by the list of its
    // position
    void partialSolution(const std::vector<double>& values, int position)
    {
        int solAt = 0;
        for (size_t i = 0; i + 1 < w.size(); i++)
            if (w[i] == 200 && w[i + 1] == kRecInt)
                solAt = (int)i;
        ASSERT_GT(solAt, 0);
        // the solution header and the time record stay
        w.resize((size_t)(solAt + 203 + 5));
        kind.resize(w.size());
        int at = record(0, dbl(values), 1);
        record(kRecInt, {position});
        w[solAt + 2 + 104] = at - solAt;
    }
    std::string save(const std::string& name, bool reverse) const
    {
        std::vector<int> out = w;
        if (reverse)
            for (size_t i = 0; i < out.size(); i++)
            {
                if (kind[i] == 2)
                    continue;
                if (kind[i] == 1)
                {
                    uint64_t d;
                    std::memcpy(&d, &out[i], 8);
                    d = __builtin_bswap64(d);
                    std::memcpy(&out[i], &d, 8);
                    i++;
                    continue;
                }
                out[i] = (int)__builtin_bswap32((unsigned)out[i]);
            }
        std::string path = scratchDir("kitanslib") + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f)
        {
            std::fwrite(out.data(), 4, out.size(), f);
            std::fclose(f);
        }
        return path;
    }
};

int find(vdm_ANSLib* lib, const char* name)
{
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(lib->frame.library, name, 1, &idx, &n);
    return n == 1 ? idx : -1;
}

std::vector<float> readFloats(vdm_ANSLib* lib, const char* name, int cols)
{
    int idst = find(lib, name);
    EXPECT_GE(idst, 0) << name;
    if (idst < 0)
        return {};
    std::vector<float> v((size_t)lib->frame.numnp * cols, -99.0f);
    vdm_ANSLibReadDataset(lib, idst, v.data());
    return v;
}

std::string dataPath(const char* file)
{
    return corvex_test::DataPath("ansys/") + file;
}
} // namespace test_vdm_anslib

using namespace test_vdm_anslib;

TEST(VdmANSLib, EveryRecordFormAndByteOrderGivesTheSameModel)
{
    const Form forms[] = {kPlain, kBitMask, kRunLength, kCompressed};
    for (Form form : forms)
        for (int bytes = 0; bytes < 2; bytes++)
            for (int reverse = 0; reverse < 2; reverse++)
            {
                SCOPED_TRACE(std::to_string(form) + " " + std::to_string(bytes) + " " +
                             std::to_string(reverse));
                Model m;
                m.form = form;
                m.bytes = bytes != 0;
                m.reverse = reverse != 0;
                // the first word (100 or 404) tells how lengths count
                m.build();
                ASSERT_EQ(m.w[0], m.bytes ? 404 : 100);
                std::string path = m.save("m.rst", reverse != 0);
                vdm_ANSLib* lib = vdm_ANSLibBegin();
                ReportCapture cap;
                vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
                ASSERT_EQ(vdm_ANSLibError(lib), 0)
                    << (cap.reports().empty()
                            ? ""
                            : cap.reports().back().name + " " + cap.reports().back().text);
                EXPECT_STREQ(lib->vertext, "18.2");
                EXPECT_EQ(lib->iversion, 182);
                EXPECT_STREQ(lib->title, "A small model");
                EXPECT_EQ(lib->frame.numnp, 3);
                EXPECT_EQ(lib->frame.numel, 2);

                std::vector<float> x = readFloats(lib, "X.N", 3);
                EXPECT_EQ(x, std::vector<float>({3.0f, 3.5f, 0, 1.0f, 1.5f, 0, 2.0f, 2.5f, -1.0f}));
                std::vector<int> ids(3);
                vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), ids.data());
                EXPECT_EQ(ids, std::vector<int>({30, 10, 20}));
                std::vector<int> eids(2);
                vdm_ANSLibReadDataset(lib, find(lib, "EID.E"), eids.data());
                EXPECT_EQ(eids, std::vector<int>({5, 7}));
                // rows in location order: node 30, 10, 20; UZ and rotations 0
                std::vector<float> d = readFloats(lib, "D.N:1:1", 6);
                EXPECT_EQ(d, std::vector<float>({7.25f, 7.25f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 0, 0, 0}));
                vdm_ANSLibClose(lib);
                EXPECT_EQ(vdm_ANSLibError(lib), 0);
                vdm_ANSLibEnd(lib);
            }
}

TEST(VdmANSLib, OpenRefusals)
{
    ReportCapture cap;
    Model m;
    m.build();
    std::string path = m.save("m.RST", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();

    vdm_ANSLibOpen(lib, 1, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().name, "vdm_ANSLibOpen");
    EXPECT_EQ(cap.reports().back().text, "Multiple domains not supported");
    EXPECT_EQ(lib->frame.type, 0);

    std::string missing = path + ".none.rst";
    vdm_ANSLibOpen(lib, 0, missing.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text, "filename= " + missing);

    std::string other = m.save("m.dat", false);
    vdm_ANSLibOpen(lib, 0, other.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text, "File suffix");

    vdm_ANSLibOpen(lib, 0, path.c_str(), 15);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "type= 15");

    // not a results file: first word neither 100 nor 404 in either order
    Model bad;
    bad.build();
    bad.w[0] = 7;
    std::string badPath = bad.save("b.rst", false);
    vdm_ANSLibOpen(lib, 0, badPath.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FORMAT);
    EXPECT_EQ(cap.reports().back().text, "filename= " + badPath);

    // a results header that does not start with 12
    Model other12;
    other12.build();
    other12.w[103 + 2] = 13;
    std::string p12 = other12.save("h.rst", false);
    vdm_ANSLibOpen(lib, 0, p12.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FORMAT);
    EXPECT_EQ(cap.reports().back().text, "filename= " + p12);

    // capitals in the suffix are accepted
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), 0);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(cap.reports().back().text, "Library already open");
    vdm_ANSLibClose(lib);
    vdm_ANSLibClose(lib);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().name, "vdm_ANSLibClose");
    EXPECT_EQ(cap.reports().back().text, "Library not open");
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, CountsAndPointersBeyondTheFileFailTheOpen)
{
    struct Case
    {
        const char* what;
        int word; // of the results header
        int value;
        const char* text;
    };
    const Case cases[] = {
        {"node count", 2, 0x7ffffff0, "Read node numbers"},
        {"element count", 6, 0x40000000, "Read element numbers"},
        {"set count", 8, 9, "Read set table"},
        {"node pointer", 14, 0x7fffff00, "Read node numbers"},
        {"no geometry", 15, 0, "No nodes or elements defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ReportCapture cap;
        Model m;
        m.build();
        m.w[103 + 2 + c.word] = c.value;
        std::string path = m.save("m.rst", false);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        EXPECT_NE(vdm_ANSLibError(lib), 0);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_ANSLib_OpenRST");
        EXPECT_EQ(cap.reports().back().text, c.text);
        int n = -1;
        vdm_ReadFrame_NumDataset(lib, &n);
        EXPECT_EQ(n, 0);
        vdm_ANSLibEnd(lib);
    }
    // a node location count beyond the file
    ReportCapture cap;
    Model m;
    m.build();
    int geoAt = m.w[103 + 2 + 15];
    m.w[geoAt + 2 + 3] = 0x20000000;
    std::string path = m.save("m.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FORMAT);
    EXPECT_EQ(cap.reports().back().text, "Read node locations");
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, PartialSolutionChangesOnlyTheNodesItNames)
{
    // a solution record of one node (the third of the node record) followed
    // by the list of its position
    Model m;
    m.build();
    m.partialSolution({4.0, -4.0}, 3);
    std::string path = m.save("p.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> d = readFloats(lib, "D.N:1:1", 6);
    ASSERT_EQ(d.size(), 18u);
    EXPECT_EQ(std::vector<float>(d.begin(), d.begin() + 6),
              std::vector<float>({4.0f, -4.0f, 0, 0, 0, 0}));
    for (int i = 6; i < 18; i++)
        EXPECT_EQ(d[i], 0.0f) << i;
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, DatasetShapesCountValuesPerEntityAndEntities)
{
    // node datasets: rows the values of one node, columns the nodes
    Model m;
    m.build();
    std::string path = m.save("shape.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    struct Case
    {
        const char* name;
        int64_t lrec;
        int nrow, ncol;
    };
    const Case cases[] = {
        {"X.N", 9, 3, 3}, {"NID.N", 3, 1, 3}, {"EID.E", 2, 1, 2}, {"D.N:1:1", 18, 6, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int idst = find(lib, c.name);
        ASSERT_GE(idst, 0);
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        char name[256];
        vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        EXPECT_EQ(lrec, c.lrec);
        EXPECT_EQ(nrow, c.nrow);
        EXPECT_EQ(ncol, c.ncol);
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ColsGivesRowsOfTheListedNodes)
{
    Model m;
    m.build();
    std::string path = m.save("c.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_ANSLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int idst = find(lib, "D.N:1:1");
    ASSERT_GE(idst, 0);
    const int list[3] = {3, 9, 1};
    float v[18];
    int64_t pos[4];
    vdm_DataFunReadDatasetCols(df, idst, 3, list, v, pos);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], -1);
    EXPECT_EQ(pos[2], 6);
    EXPECT_EQ(pos[3], 12);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[6], 7.25f);
    ReportCapture cap;
    vdm_DataFunReadDataset(df, 99, v);
    EXPECT_NE(vdm_DataFunError(df), 0);
    EXPECT_EQ(cap.reports().back().text, "idst= 99");
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_ANSLibEnd(lib);
}

// The last node is as listable as the first: its row comes back where the
// position says, the same as in the whole dataset.
TEST(VdmANSLib, ColsGivesTheRowOfTheLastNode)
{
    Model m;
    m.build();
    std::string path = m.save("last.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_ANSLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int idst = find(lib, "D.N:1:1");
    ASSERT_GE(idst, 0);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
    ASSERT_GT(ncol, 1);
    std::vector<float> all((size_t)lrec);
    vdm_DataFunReadDataset(df, idst, all.data());
    ASSERT_EQ(vdm_DataFunError(df), 0);
    const int list[2] = {ncol, 1};
    std::vector<float> v((size_t)lrec);
    int64_t pos[3] = {-9, -9, -9};
    vdm_DataFunReadDatasetCols(df, idst, 2, list, v.data(), pos);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    ASSERT_GE(pos[0], 0);
    ASSERT_GE(pos[1], 0);
    for (int r = 0; r < nrow; r++)
    {
        EXPECT_EQ(v[(size_t)pos[0] + r], all[(size_t)(ncol - 1) * nrow + r]) << r;
        EXPECT_EQ(v[(size_t)pos[1] + r], all[(size_t)r]) << r;
    }
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, RealResultFilesMatchTheExpectedValues)
{
    struct Node
    {
        int number;
        double xyz[3];
    };
    struct Case
    {
        const char* file;
        int nodes, elements;
        Node node;
        const char* dataset;
        int ncol;
        int resultNode;
        std::vector<double> values;
        int firstElem, lastElem;
    };
    // from the .expected.json files next to each file
    const Case cases[] = {
        {"vm1.rst", 4, 3, {3, {0.0, 7.0, 0.0}}, "D.N:1:1", 6, 3, {0.0, -9e-05, 0.0}, 1, 3},
        {"beam_static_bc.rst",
         321,
         40,
         {161, {1.0, 0.5, 4.0}},
         "D.N:1:1",
         6,
         162,
         {-0.0069998, 0.0060374, 0.000525},
         1,
         40},
        {"temp_v13.rst",
         216,
         125,
         {109, {0.4, 0.0, 1.0}},
         "D.N:1:1",
         6,
         119,
         {-9.58e-05, -0.0013976, -0.000291},
         0,
         0},
        {"shell181_4sets.rst",
         4,
         7,
         {3, {932.7880849, 479.9025103, 859.4998061}},
         "D.N:1:1",
         6,
         3,
         {0.3045218, 4.6e-06, -0.0, 0.0, -0.0014832, -0.0097787},
         0,
         0},
        {"targe170_contact_4steps.rst",
         209,
         207,
         {1031, {-0.00762, 0.0, 0.0}},
         "D.N:1:1",
         6,
         1031,
         {-0.0, 0.0, -1e-07, 0.0, 0.0, 0.0},
         0,
         0},
        {"targe170_contact_4steps.rst",
         209,
         207,
         {1, {0.0, 0.0, 0.01524}},
         "TEMP.N:1:1",
         1,
         1031,
         {25.0},
         0,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.dataset);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ReadFrame_SetConvention(lib, 0x10);
        ReportCapture cap;
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0)
            << (cap.reports().empty() ? "" : cap.reports().back().text);
        // A sound file opens without a message: callers take one as a failed open.
        EXPECT_TRUE(cap.reports().empty()) << cap.reports().front().text;
        ASSERT_EQ(lib->frame.numnp, c.nodes);
        ASSERT_EQ(lib->frame.numel, c.elements);
        std::vector<double> x((size_t)c.nodes * 3);
        vdm_ANSLibReadDataset(lib, find(lib, "X.N"), x.data());
        std::vector<int> ids((size_t)c.nodes);
        vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), ids.data());
        int row = -1, rrow = -1;
        for (int i = 0; i < c.nodes; i++)
        {
            if (ids[i] == c.node.number)
                row = i;
            if (ids[i] == c.resultNode)
                rrow = i;
        }
        ASSERT_GE(row, 0);
        ASSERT_GE(rrow, 0);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(x[(size_t)row * 3 + k], c.node.xyz[k], 1e-6);
        if (c.firstElem)
        {
            std::vector<int> e((size_t)c.elements);
            vdm_ANSLibReadDataset(lib, find(lib, "EID.E"), e.data());
            EXPECT_EQ(e.front(), c.firstElem);
            EXPECT_EQ(e.back(), c.lastElem);
        }
        std::vector<float> v = readFloats(lib, c.dataset, c.ncol);
        ASSERT_EQ(v.size(), (size_t)c.nodes * c.ncol);
        for (size_t k = 0; k < c.values.size(); k++)
            EXPECT_NEAR(v[(size_t)rrow * c.ncol + k], c.values[k],
                        1e-6 + 1e-6 * std::fabs(c.values[k]))
                << k;
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, SetsOfAFileWithSeveralAreNamedByStepAndSubstep)
{
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("shell181_4sets.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    int idx[16], n = 0;
    vdm_LibrarySearchDataset(lib->frame.library, "D.N:*", 16, idx, &n);
    EXPECT_EQ(n, 4);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, PackedRecordsStayWithinTheirCountAndTheDestination)
{
    struct Case
    {
        const char* what;
        int bitmask;
        Words packed;
        int64_t room; // values the destination holds
        int fails;
        Words out;
    };
    const Case cases[] = {
        {"mask [a,0,b,0,c]", 1, {5, 0x15, 4, 5, 6}, 8, 0, {4, 0, 5, 0, 6}},
        {"runs from 0", 0, {6, 2, -1, -3, 7, 5, 9}, 8, 0, {0, 7, 7, 7, 0, 9}},
        {"run from position 0, m 0 writes once", 0, {3, 1, 0, 0, 8}, 8, 0, {8, 0, 0}},
        {"copied values", 0, {4, 1, -1, 2, 3, 4}, 8, 0, {0, 3, 4, 0}},
        {"single value at n", 0, {6, 1, 6, 1}, 8, 1, {}},
        {"run past n", 0, {6, 1, -4, -3, 1}, 8, 1, {}},
        {"copied values past n", 0, {6, 1, -5, 2, 1, 1}, 8, 1, {}},
        {"n beyond the destination", 0, {9, 1, 1, 1}, 8, 1, {}},
        {"mask n beyond the destination", 1, {40, 1, 1}, 8, 1, {}},
        {"values missing", 1, {5, 0x15, 4}, 8, 1, {}},
        {"entries missing", 0, {6, 3, 1, 1}, 8, 1, {}},
        {"negative count", 0, {-2, 0}, 8, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<int> out(16, -5);
        int64_t count = -1;
        int r = vdm_ANSLibioUnpack(1, 0, c.bitmask, c.packed.data(), (int64_t)c.packed.size(),
                                   c.room * 4, out.data(), &count);
        EXPECT_EQ(r, c.fails);
        // nothing is written past the destination
        for (size_t i = (size_t)c.room; i < out.size(); i++)
            EXPECT_EQ(out[i], -5) << i;
        if (!c.fails)
        {
            ASSERT_EQ(count, (int64_t)c.out.size());
            EXPECT_EQ(Words(out.begin(), out.begin() + (long)count), c.out);
        }
    }
}

TEST(VdmANSLib, ElementStressOfSolidsAndLinks)
{
    struct Case
    {
        const char* file;
        const char* dataset;
        int64_t rows; // element nodes of all elements
        int elements;
        std::vector<double> first; // the first element's first node
        int second;                // row of the first element's second node
        std::vector<double> secondValues;
    };
    // from the .expected.json files: element 1, its first node; a link
    // carries its axial stress at both nodes
    const Case cases[] = {
        {"beam_static_bc.rst",
         "S.EL:1:1",
         40 * 20,
         40,
         {946.2576904, -217.9323883, 2100.4421387, -26.9149132, 1060.9842529, -870.8441772},
         0,
         {}},
        {"vm1.rst", "S.EL:1:1", 3 * 2, 3, {-600.0, 0, 0, 0, 0, 0}, 1, {-600.0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int idst = find(lib, c.dataset);
        ASSERT_GE(idst, 0);
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        char name[256];
        vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        // the kit's rows are the values at one place, its columns the
        // elements
        EXPECT_EQ(lrec, c.rows * 6);
        EXPECT_EQ(nrow, 6);
        EXPECT_EQ(ncol, c.elements);
        std::vector<float> v((size_t)lrec, -99.0f);
        vdm_ANSLibReadDataset(lib, idst, v.data());
        for (size_t k = 0; k < 6; k++)
            EXPECT_NEAR(v[k], c.first[k], 1e-4 * (1 + std::fabs(c.first[k]))) << k;
        for (size_t k = 0; k < c.secondValues.size(); k++)
            EXPECT_NEAR(v[(size_t)c.second * 6 + k], c.secondValues[k], 1e-4) << k;
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, InterruptDuringTheNodesEndsTheOpenWithoutError)
{
    Model m;
    m.build();
    std::string path = m.save("i.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    std::vector<std::string> seen;
    auto stop = [](void* reader, void* data)
    {
        vdm_ANSLib* l = (vdm_ANSLib*)reader;
        ((std::vector<std::string>*)data)->push_back(l->frame.progtext);
        if (std::string(l->frame.progtext) == "recid NOD")
            vdm_ReadFrame_Abort(reader);
    };
    vdm_ReadFrame_SetFunction(lib, 2, stop, &seen);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_EQ(seen, std::vector<std::string>({"recid NOD"}));
    int n = -1;
    vdm_ReadFrame_NumDataset(lib, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lib->frame.abortflag, 0);
    vdm_ANSLibEnd(lib);
}

// The texts of the progress calls of one open, and the datasets it made;
// with a stop text given, the open is interrupted at that call.
struct Progress
{
    std::vector<std::string> seen;
    std::string stop;
    int datasets = -1;
    int error = -1;
};

Progress openWithProgress(const std::string& path, const std::string& stop)
{
    Progress out;
    out.stop = stop;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    auto call = [](void* reader, void* data)
    {
        Progress* p = (Progress*)data;
        p->seen.push_back(((vdm_ANSLib*)reader)->frame.progtext);
        if (!p->stop.empty() && p->seen.back() == p->stop)
            vdm_ReadFrame_Abort(reader);
    };
    vdm_ReadFrame_SetFunction(lib, 2, call, &out);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    out.error = vdm_ANSLibError(lib);
    vdm_ReadFrame_NumDataset(lib, &out.datasets);
    vdm_ANSLibEnd(lib);
    return out;
}

// The real constants are a record group of their own: the open says so
// before it reads them, and an interrupt there, as at the materials, ends
// the open with nothing declared.
TEST(VdmANSLib, RealConstantsAndMaterialsAnnounceTheirRecordsAndCanBeInterrupted)
{
    // beam44.rst has real constants; temp_v13.rst materials.
    const struct
    {
        const char* file;
        const char* group;
    } cases[] = {{"beam44.rst", "recid REL"}, {"temp_v13.rst", "recid MAT"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = dataPath(c.file);
        const Progress whole = openWithProgress(path, "");
        ASSERT_EQ(whole.error, 0);
        ASSERT_GT(whole.datasets, 0);
        EXPECT_EQ(std::count(whole.seen.begin(), whole.seen.end(), c.group), 1) << c.group;
        // Both groups follow the geometry header that gives their counts.
        const auto at = [&](const char* text)
        { return std::find(whole.seen.begin(), whole.seen.end(), text) - whole.seen.begin(); };
        EXPECT_LT(at("recid GEO"), at(c.group));
        const Progress stopped = openWithProgress(path, c.group);
        EXPECT_EQ(stopped.error, 0);
        EXPECT_EQ(stopped.datasets, 0);
        ASSERT_FALSE(stopped.seen.empty());
        EXPECT_EQ(stopped.seen.back(), c.group);
    }
}

std::string slurp(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// The library only reads: whatever status its caller gives it, the results
// file is opened for reading and stays as it was; another status than 1
// reads nothing.
TEST(VdmANSLib, TheResultsFileIsOpenedForReadingWhateverTheStatus)
{
    const std::string original = slurp(dataPath("beam44.rst"));
    ASSERT_FALSE(original.empty());
    const std::string path = scratchDir("kitanslib") + "/status.rst";
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(original.data(), 1, original.size(), f);
        std::fclose(f);
    }
    for (int status : {2, 3, 1})
    {
        SCOPED_TRACE(status);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ReadFrame_SetStatus(lib, status);
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        EXPECT_EQ(vdm_ANSLibError(lib), 0);
        int n = -1;
        vdm_ReadFrame_NumDataset(lib, &n);
        if (status == 1)
            EXPECT_GT(n, 0);
        else
            EXPECT_EQ(n, 0);
        vdm_ANSLibEnd(lib);
        EXPECT_TRUE(slurp(path) == original);
    }
}

// An element type whose record cannot be read fails the open with its
// text: without it the elements have no shape to be read with.
TEST(VdmANSLib, UnreadableElementTypeIsReported)
{
    Model m;
    m.build();
    // The type table (geometry word 20) names a record past the file's end.
    const int res = 103;
    const int geo = m.w[res + 2 + 15];
    const int table = m.w[geo + 2 + 20];
    m.w[table + 2] = 1 << 28;
    const std::string path = m.save("badtype.rst", false);
    kittest::ReportCapture cap;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FORMAT);
    bool told = false;
    for (const auto& r : cap.reports())
        told = told || r.text.find("Read element types") != std::string::npos;
    EXPECT_TRUE(told);
    int n = -1;
    vdm_ReadFrame_NumDataset(lib, &n);
    EXPECT_EQ(n, 0);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, UndefinedModeMarksNodesWithoutValues)
{
    Model m;
    m.build();
    // a partial solution: only the second node of the node record
    m.partialSolution({2.0, 3.0}, 2);
    std::string path = m.save("u.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ReadFrame_SetMode(lib, 1, 1);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> d = readFloats(lib, "D.N:1:1", 6);
    ASSERT_EQ(d.size(), 18u);
    // node 20 is the third location
    EXPECT_EQ(std::vector<float>(d.begin() + 12, d.end()),
              std::vector<float>({2.0f, 3.0f, 0, 0, 0, 0}));
    unsigned bits;
    std::memcpy(&bits, &d[0], 4);
    EXPECT_EQ(bits, 0xffffffffu);
    std::memcpy(&bits, &d[6], 4);
    EXPECT_EQ(bits, 0xffffffffu);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ElementTableRows)
{
    struct Case
    {
        int routine;
        const char* name;
        int shape, maxi, cls, nodes;
    };
    const Case cases[] = {
        {185, "SOLID185", 7, 2, 1, 8},   {186, "SOLID186", 7, 3, 1, 20},
        {187, "SOLID187", 4, 3, 1, 10},  {181, "SHELL181", 3, 2, 2, 4},
        {180, "LINK180", 1, 2, 5, 2},    {188, "BEAM188", 1, 2, 4, 2},
        {189, "BEAM189", 1, 3, 4, 3},    {170, "TARGE170", 0, 0, 14, 0},
        {50, "MATRIX50", -1, 0, 15, 0},  {290, "ELBOW290", 1, 3, 4, 3},
        {194, "INTER194", 7, 3, 14, 16}, {6, " ", 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.routine);
        const vdm_ANSElemEntry* e = vdm_ANSElemTable(c.routine);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->name, c.name);
        EXPECT_EQ(e->col[0], c.shape);
        EXPECT_EQ(e->col[1], c.maxi);
        EXPECT_EQ(e->col[4], c.cls);
        EXPECT_EQ(e->col[6], c.nodes);
    }
    EXPECT_EQ(vdm_ANSElemTable(0), nullptr);
    EXPECT_EQ(vdm_ANSElemTable(301), nullptr);
    // only the two old contact elements carry column 16
    int flagged = 0;
    for (int r = 1; r <= VDM_ANSELEM_NUM; r++)
        flagged += vdm_ANSElemTable(r)->col[16] ? r : 0;
    EXPECT_EQ(flagged, 48 + 49);
}

TEST(VdmANSLib, MeshOfTheElementRecords)
{
    // a real file: the first 20-node solid, its corners in record order
    {
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath("beam_static_bc.rst").c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        vis_Connect* c = nullptr;
        vdm_ReadFrame_GetConnect(lib, &c);
        ASSERT_NE(c, nullptr);
        int nn = 0, ne = 0;
        vis_ConnectNumber(c, 1, &nn);
        vis_ConnectNumber(c, 4, &ne);
        EXPECT_EQ(nn, 321);
        EXPECT_EQ(ne, 40);
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(c, 1, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, 7);
        EXPECT_EQ(maxi, 3);
        int nix = 0, ix[32];
        vis_ConnectElemNode(c, 1, &nix, ix);
        ASSERT_EQ(nix, 20);
        std::vector<int> ids(321);
        vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), ids.data());
        std::vector<int> corners;
        for (int k = 0; k < 8; k++)
            corners.push_back(ids[(size_t)ix[k] - 1]);
        EXPECT_EQ(corners, std::vector<int>({1, 4, 19, 15, 63, 91, 286, 240}));
        vdm_ANSLibEnd(lib);
    }
    // the small model: links over nodes 10-20 and 20-30, located third...
    {
        Model m;
        m.build();
        std::string path = m.save("mesh.rst", false);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        vis_Connect* c = nullptr;
        vdm_ReadFrame_GetConnect(lib, &c);
        ASSERT_NE(c, nullptr);
        int nix = 0, ix[8];
        vis_ConnectElemNode(c, 2, &nix, ix);
        ASSERT_EQ(nix, 2);
        // nodes 20 and 30 are the third and first locations
        EXPECT_EQ(ix[0], 3);
        EXPECT_EQ(ix[1], 1);
        vdm_ANSLibEnd(lib);
    }
    // ...and an element naming a node that has no location stops the open
    {
        ReportCapture cap;
        Model m;
        m.build();
        for (size_t i = 0; i + 12 < m.w.size(); i++)
            if (m.w[i] == 12 && m.w[i + 2 + 8] == 7 && m.w[i + 2 + 11] == 30)
                m.w[i + 2 + 11] = 99;
        std::string path = m.save("nolocation.rst", false);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_OPERATION);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_ANSLib_OpenRST");
        EXPECT_EQ(cap.reports().back().text,
                  "Undefined element connection, element= 7, index= 2, node= 99");
        // the elements placed before the failure are no model to hand out
        vis_Connect* c = (vis_Connect*)1;
        vdm_ReadFrame_GetConnect(lib, &c);
        EXPECT_EQ(c, nullptr);
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, EverySetCarriesItsTime)
{
    struct Case
    {
        const char* file;
        const char* name;
        std::vector<float> times; // of the displacement datasets, in set order
    };
    // time values from the .expected.json files
    const Case cases[] = {
        {"shell181_4sets.rst", "Time", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"targe170_contact_4steps.rst", "Time", {0.2f, 0.4f, 0.7f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int idx[16], n = 0;
        vdm_LibrarySearchDataset(lib->frame.library, "D.N:*", 16, idx, &n);
        ASSERT_EQ(n, (int)c.times.size());
        for (int k = 0; k < n; k++)
        {
            int natt = 0;
            vdm_LibraryNumAttribute(lib->frame.library, idx[k], &natt);
            // what the values are, the time, then the set's titles and the
            // record's name
            ASSERT_EQ(natt, 7) << k;
            const char* names[7] = {"Contents", "DataType", c.name, "Title",
                                    "Subtitle", "Label",    "DataSource"};
            for (int a = 0; a < 7; a++)
            {
                char name[256] = "";
                int len = 0, type = 0;
                vdm_LibraryInqAttribute(lib->frame.library, idx[k], a, name, &len, &type);
                EXPECT_STREQ(name, names[a]);
            }
            char text[64] = "";
            vdm_LibraryAttValue(lib->frame.library, idx[k], 0, text);
            EXPECT_STREQ(text, "Displacement");
            vdm_LibraryAttValue(lib->frame.library, idx[k], 1, text);
            EXPECT_STREQ(text, "SixDof");
            char source[64] = "";
            vdm_LibraryAttValue(lib->frame.library, idx[k], 6, source);
            EXPECT_STREQ(source, "NSL");
            float t = -1;
            vdm_LibraryAttValue(lib->frame.library, idx[k], 2, &t);
            EXPECT_FLOAT_EQ(t, c.times[(size_t)k]) << k;
        }
        vdm_ANSLibEnd(lib);
    }
}

// Readers built on the kit catalogue results by "Contents" and "DataType";
// the dotted qualifiers of the names are part of what the contents say.
TEST(VdmANSLib, ResultDatasetsSayWhatTheyHold)
{
    struct Case
    {
        const char* file;
        const char* name;
        const char* contents;
        const char* datatype;
        const char* structure; // NULL: none
    };
    const Case cases[] = {
        {"beam_static_bc.rst", "D.N:1:1", "Displacement", "SixDof", NULL},
        {"beam_static_bc.rst", "R.N:1:1", "Reaction Force", "SixDof", NULL},
        {"beam_static_bc.rst", "S.EL:1:1", "Stress", "Tensor", "ElementNode"},
        {"beam_static_bc.rst", "SE.E:1:1", "Strain Energy", "Scalar", NULL},
        {"beam44.rst", "E.THERMAL.EL:1:1", "Thermal Strain", "Tensor", "ElementNode"},
        {"beam44.rst", "E.EQUIV.THERMAL.EL:1:1", "Equivalent, Thermal Strain", "Scalar",
         "ElementNode"},
        {"targe170_contact_4steps.rst", "TEMP.N:1:1", "Temperature", "Scalar", NULL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int idst = -1, n = 0;
        vdm_LibrarySearchDataset(lib->frame.library, c.name, 1, &idst, &n);
        ASSERT_EQ(n, 1);
        vdm_Dataset* ds = NULL;
        vdm_LibraryGetDataset(lib->frame.library, idst, &ds);
        ASSERT_NE(ds, nullptr);
        const char* wanted[3] = {"Contents", "DataType", "Structure"};
        const char* values[3] = {c.contents, c.datatype, c.structure};
        for (int a = 0; a < 3; a++)
        {
            int index = -1, count = 0;
            vdm_DatasetSearchAttribute(ds, wanted[a], 1, &index, &count);
            if (!values[a])
            {
                EXPECT_EQ(count, 0) << wanted[a];
                continue;
            }
            ASSERT_EQ(count, 1) << wanted[a];
            char text[256] = "";
            vdm_LibraryAttValue(lib->frame.library, idst, index, text);
            EXPECT_STREQ(text, values[a]);
        }
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, ClosedLibraryOpensAgainWithTheSameDatasets)
{
    Model m;
    m.build();
    std::string path = m.save("again.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    int first = 0;
    vdm_ReadFrame_NumDataset(lib, &first);
    auto names = [&]()
    {
        std::vector<std::string> out;
        int n = 0;
        vdm_LibraryNumDataset(lib->frame.library, &n);
        for (int i = 0; i < n; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(lib->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            out.push_back(name);
        }
        return out;
    };
    std::vector<std::string> before = names();
    EXPECT_EQ((int)before.size(), first);
    for (const char* want : {"X.N", "NID.N", "EID.E", "CSYS.T", "D.N:1:1"})
        EXPECT_NE(std::find(before.begin(), before.end(), want), before.end()) << want;
    vdm_ANSLibClose(lib);
    int closed = -1;
    vdm_ReadFrame_NumDataset(lib, &closed);
    EXPECT_EQ(closed, 0);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    int second = 0;
    vdm_ReadFrame_NumDataset(lib, &second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(names(), before);
    std::vector<float> d = readFloats(lib, "D.N:1:1", 6);
    ASSERT_EQ(d.size(), 18u);
    EXPECT_EQ(d[6], 1.5f);
    vdm_ANSLibEnd(lib);
}

namespace test_vdm_anslib
{
// a whole dataset of values of type T; empty when the library has no such
// dataset
template <class T> std::vector<T> readAllOf(vdm_ANSLib* lib, const char* name, T fill)
{
    int idst = find(lib, name);
    if (idst < 0)
        return {};
    char got[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_LibraryInqDataset(lib->frame.library, idst, got, &lrec, &nrow, &ncol, &type);
    std::vector<T> v((size_t)lrec, fill);
    vdm_ANSLibReadDataset(lib, idst, v.data());
    return v;
}

std::vector<float> readAll(vdm_ANSLib* lib, const char* name)
{
    return readAllOf(lib, name, -99.0f);
}

// von Mises stress and the trace: the same in every coordinate system
void invariants(const float* s, double* trace, double* mises)
{
    *trace = (double)s[0] + s[1] + s[2];
    double a = s[0] - s[1], b = s[1] - s[2], c = s[2] - s[0];
    *mises = std::sqrt(0.5 * (a * a + b * b + c * c) +
                       3.0 * ((double)s[3] * s[3] + (double)s[4] * s[4] + (double)s[5] * s[5]));
}

// the element index (from 0) whose first nodes carry these numbers
int elementWithNodes(vdm_ANSLib* lib, const std::vector<int>& numbers)
{
    vis_Connect* c = nullptr;
    vdm_ReadFrame_GetConnect(lib, &c);
    std::vector<int> ids((size_t)lib->frame.numnp);
    vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), ids.data());
    for (int e = 1; c && e <= lib->frame.numel; e++)
    {
        int nix = 0, ix[64];
        vis_ConnectElemNode(c, e, &nix, ix);
        if (nix < (int)numbers.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < numbers.size() && same; k++)
            same = ids[(size_t)ix[k] - 1] == numbers[k];
        if (same)
            return e - 1;
    }
    return -1;
}
} // namespace test_vdm_anslib

TEST(VdmANSLib, ElasticStrainOfRealFilesFollowsTheirStress)
{
    // isotropic materials of the two models: strain from stress by Hooke's
    // law at every element node (engineering shear strain)
    struct Case
    {
        const char* file;
        double young, poisson;
    };
    const Case cases[] = {{"beam_static_bc.rst", 2e11, 0.3}, {"temp_v13.rst", 7e10, 0.3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<float> s = readAll(lib, "S.EL:1:1");
        std::vector<float> e = readAll(lib, "E.EL:1:1");
        ASSERT_FALSE(s.empty());
        ASSERT_EQ(e.size(), s.size());
        double g = c.young / (2 * (1 + c.poisson));
        for (size_t r = 0; r < s.size() / 6; r++)
        {
            const float* sr = &s[r * 6];
            const float* er = &e[r * 6];
            double scale = 1e-6 + std::fabs(sr[0]) + std::fabs(sr[1]) + std::fabs(sr[2]) +
                           std::fabs(sr[3]) + std::fabs(sr[4]) + std::fabs(sr[5]);
            for (int k = 0; k < 3; k++)
            {
                double want = (sr[k] - c.poisson * (sr[(k + 1) % 3] + sr[(k + 2) % 3])) / c.young;
                ASSERT_NEAR(er[k], want, 1e-3 * scale / c.young) << "row " << r << " " << k;
                ASSERT_NEAR(er[3 + k], sr[3 + k] / g, 1e-3 * scale / c.young) << "row " << r;
            }
        }
        // a temperature rise in an isotropic material: the same thermal
        // strain on the three normal components, none in shear
        if (std::string(c.file) == "temp_v13.rst")
        {
            std::vector<float> t = readAll(lib, "E.THERMAL.EL:1:1");
            ASSERT_EQ(t.size(), s.size());
            for (size_t r = 0; r < t.size() / 6; r++)
            {
                ASSERT_GT(t[r * 6], 1e-4f) << r;
                for (int k = 1; k < 3; k++)
                    ASSERT_FLOAT_EQ(t[r * 6 + k], t[r * 6]) << r;
                for (int k = 3; k < 6; k++)
                    ASSERT_EQ(t[r * 6 + k], 0.0f) << r;
            }
        }
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, ElementStressOfRealShellsAndSolidsMatchesThePeer)
{
    // the peer gives the first row of an element's stress in global axes;
    // the file keeps a shell's in the element's own: compare invariants
    struct Case
    {
        const char* file;
        const char* dataset;
        std::vector<int> nodes; // the element's first nodes
        std::vector<double> row;
        bool sameAxes;
    };
    const Case cases[] = {
        {"shell181_4sets.rst",
         "S.EL:4:1",
         {2, 1, 4, 3},
         {0.0, 39.7048378, -5.9895358, -0.0005921, 2.4211369, -3.61e-05},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int e = elementWithNodes(lib, c.nodes);
        ASSERT_GE(e, 0);
        int idst = find(lib, c.dataset);
        ASSERT_GE(idst, 0);
        int one = e + 1;
        std::vector<float> v(4096, -99.0f);
        int64_t pos[2] = {-5, -5};
        vdm_ANSLibReadDatasetCols(lib, idst, 1, &one, v.data(), pos);
        ASSERT_EQ(pos[0], 0);
        ASSERT_GE(pos[1], 6);
        if (c.sameAxes)
        {
            for (int k = 0; k < 6; k++)
                EXPECT_NEAR(v[(size_t)k], c.row[(size_t)k],
                            1e-5 * (1 + std::fabs(c.row[(size_t)k])))
                    << k;
        }
        float peer[6];
        for (int k = 0; k < 6; k++)
            peer[k] = (float)c.row[(size_t)k];
        double t0, m0, t1, m1;
        invariants(v.data(), &t0, &m0);
        invariants(peer, &t1, &m1);
        EXPECT_NEAR(t0, t1, 1e-5 * (1 + std::fabs(t1)));
        EXPECT_NEAR(m0, m1, 1e-5 * (1 + std::fabs(m1)));
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, LayeredShellGetsItsSectionPointsAndTheirTable)
{
    // SHELL181 with three points through the thickness: the section dataset
    // gives kind 3 and count 3 for it and one point for the other elements;
    // the stress dataset links to it and holds 4 nodes x 3 points for it
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("shell181_4sets.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    int e = elementWithNodes(lib, {2, 1, 4, 3});
    ASSERT_GE(e, 0);
    std::vector<int> words((size_t)lib->frame.numel);
    int idst = find(lib, "ELEM.SECT.E:1");
    ASSERT_GE(idst, 0);
    vdm_ANSLibReadDataset(lib, idst, words.data());
    for (int k = 0; k < lib->frame.numel; k++)
    {
        int kind = -1, count = -1;
        vut_unpackTypeId(words[(size_t)k], &kind, &count);
        EXPECT_EQ(kind, k == e ? 3 : 0) << k;
        EXPECT_EQ(count, k == e ? 3 : 1) << k;
    }
    int s = find(lib, "S.EL:1:1");
    ASSERT_GE(s, 0);
    char link[256] = "";
    int natt = 0;
    vdm_LibraryNumAttribute(lib->frame.library, s, &natt);
    for (int a = 0; a < natt; a++)
    {
        char name[256] = "";
        int len = 0, type = 0;
        vdm_LibraryInqAttribute(lib->frame.library, s, a, name, &len, &type);
        if (std::string(name) == "Link.Section")
            vdm_LibraryAttValue(lib->frame.library, s, a, link);
    }
    EXPECT_STREQ(link, "ELEM.SECT.E:1");
    int one = e + 1;
    std::vector<float> v(4096);
    int64_t pos[2];
    vdm_ANSLibReadDatasetCols(lib, s, 1, &one, v.data(), pos);
    EXPECT_EQ(pos[1], 4 * 3 * 6);
    // pure bending: the middle point carries next to no membrane stress,
    // the outer two opposite ones
    for (int k = 0; k < 4; k++)
    {
        EXPECT_NEAR(v[(size_t)(4 + k) * 6], 0.0f, 1e-3) << k;
        EXPECT_NEAR(v[(size_t)k * 6], -v[(size_t)(8 + k) * 6], 1e-3) << k;
        EXPECT_GT(std::fabs(v[(size_t)k * 6]), 30.0f) << k;
    }
    vdm_ANSLibEnd(lib);
}

namespace test_vdm_anslib
{
// One element of a results file as the test-side writer lays it out.
struct Elem
{
    explicit Elem(int r) : routine(r) {}
    int routine;
    int keyopt1 = 0, keyopt3 = 0, keyopt4 = 0, keyopt8 = 0, keyopt9 = 0;
    int material = 0, real = 0;               // record words 0 and 2
    int section = 0;                          // record word 3
    int csys = 0;                             // record word 4
    std::vector<int> nodes;                   // node numbers of the record
    int resultNodes = 0;                      // ETY word 93
    int dofMask = 0;                          // ETY word 33: label k + 1 at bit k
    int word62 = 0;                           // ETY word 62
    std::map<int, std::vector<double>> slots; // record slot -> values
    bool results = true;                      // has an index record in the set
};

// Test-side writer of a results file of release 18.2 with element results,
// reactions and velocities: nodes 1..n located in reverse order, labels
// UX UY UZ, one set of load step 1.
struct ElemFile
{
    Words w;
    int nodes = 8;
    int elemBase = 100; // element e (from 0) is numbered elemBase + e + 1
    std::vector<Elem> elems;
    std::vector<std::pair<int64_t, double>> reactions; // reaction number, value
    std::vector<double> velocity;                      // 3 per node of the node record
    std::vector<double> disp;                          // 3 per node of the node record
    std::map<int, std::vector<double>> angles;         // node -> its three angles
    std::string title, subtitle;                       // of the set
    std::map<int, std::vector<double>> reals;          // real constant sets
    std::map<int, double> shellSections;               // section -> thickness
    struct Component
    {
        int kind; // 1 nodes, else elements
        std::string name;
        Words members;
    };
    std::vector<Component> components;
    struct Load
    {
        int node, code;
        double value;
    };
    std::vector<Load> loads;
    std::vector<Load> constraints; // node, degree-of-freedom code, value
    bool splitLoads = false;       // node numbers and labels in two records
    // a second set holding the imaginary part of the first (3 per node)
    std::vector<double> imagDisp;
    int sectors = 0, cyclicSystem = 0, harmonic = 0; // cyclic symmetry
    // coordinate systems by number: triad (9 reals), origin (3), type
    std::map<int, std::vector<double>> systems;
    // materials by number: property entry -> value
    std::map<int, std::map<int, double>> materials;
    // shell section -> its layers, four reals each
    std::map<int, std::vector<double>> shellLayers;
    // node -> its coordinates, where (n, n / 2, 0) will not do
    std::map<int, std::vector<double>> coords;
    // the section and coordinate-system tables as newer releases lay them
    // out: the numbers that have a record, then their positions
    bool listedTables = false;
    int analysis = 0;     // the file's analysis type (results header word 7)
    int labelPointer = 0; // the set's degree-of-freedom label record (solution word 102)

    // a position table at the record about to be written: one entry per
    // number up to the highest (old) or the listed numbers and then their
    // positions (new); answers the table's position and the entries' words
    int positionTable(const std::vector<int>& numbers, int highest, std::vector<size_t>& slots)
    {
        int at = (int)w.size();
        slots.clear();
        if (!listedTables)
        {
            record(kRecInt, Words((size_t)highest, 0));
            for (int k : numbers)
                slots.push_back((size_t)at + 2 + (size_t)k - 1);
            return at;
        }
        record(kRecInt, Words(numbers.begin(), numbers.end()));
        int second = record(kRecInt, Words(numbers.size(), 0));
        for (size_t k = 0; k < numbers.size(); k++)
            slots.push_back((size_t)second + 2 + k);
        return at;
    }

    int record(int flags, const Words& data)
    {
        int at = (int)w.size();
        w.push_back((int)data.size());
        w.push_back(flags);
        w.insert(w.end(), data.begin(), data.end());
        w.push_back(0);
        return at;
    }
    std::string save(const std::string& name)
    {
        Words head(100, 0);
        std::memcpy(&head[9], "18.2", 4);
        record(kRecInt, head);
        const int ne = (int)elems.size();
        Words res(80, 0);
        res[0] = 12;
        res[2] = nodes;
        res[3] = 1;
        res[4] = 3;
        res[6] = ne;
        res[7] = analysis;
        res[8] = 1;
        res[20] = sectors;
        res[21] = cyclicSystem;
        if (!imagDisp.empty())
        {
            res[3] = 2;
            res[8] = 2;
            res[32] = 1; // complex results
        }
        int resAt = record(kRecInt, res);
        record(kRecInt, {1, 2, 3});
        Words nod, elm;
        for (int i = 1; i <= nodes; i++)
            nod.push_back(i);
        for (int e = 1; e <= ne; e++)
            elm.push_back(elemBase + e);
        int nodAt = record(kRecInt, nod);
        int elmAt = record(kRecInt, elm);
        int dsiAt = record(kRecInt, imagDisp.empty() ? Words{0, 0} : Words{0, 0, 0, 0});
        Words geo(80, 0);
        geo[1] = ne;
        geo[3] = nodes;
        int geoAt = record(kRecInt, geo);
        // one element type per element
        int etyTable = record(kRecInt, Words((size_t)ne, 0));
        for (int e = 0; e < ne; e++)
        {
            Words ety(200, 0);
            ety[0] = e + 1;
            ety[1] = elems[(size_t)e].routine;
            ety[2] = elems[(size_t)e].keyopt1;
            ety[4] = elems[(size_t)e].keyopt3;
            ety[5] = elems[(size_t)e].keyopt4;
            ety[9] = elems[(size_t)e].keyopt8;
            ety[10] = elems[(size_t)e].keyopt9;
            ety[60] = (int)elems[(size_t)e].nodes.size();
            ety[93] = elems[(size_t)e].resultNodes;
            ety[33] = elems[(size_t)e].dofMask;
            ety[62] = elems[(size_t)e].word62;
            w[(size_t)etyTable + 2 + (size_t)e] = record(kRecInt, ety) - etyTable;
        }
        if (!reals.empty())
        {
            int nrel = reals.rbegin()->first;
            std::vector<int> numbers;
            for (const auto& r : reals)
                numbers.push_back(r.first);
            std::vector<size_t> slots;
            int relTable = positionTable(numbers, nrel, slots);
            w[(size_t)geoAt + 2 + 2] = nrel;
            w[(size_t)geoAt + 2 + 22] = relTable;
            size_t k = 0;
            for (const auto& r : reals)
                w[slots[k++]] = record(0, dbl(r.second)) - relTable;
        }
        if (!shellSections.empty())
        {
            std::vector<int> numbers;
            for (const auto& sct : shellSections)
                numbers.push_back(sct.first);
            std::vector<size_t> slots;
            // old tables: one entry per section in order; new ones list them
            std::vector<int> order(numbers.size());
            for (size_t k = 0; k < order.size(); k++)
                order[k] = (int)k + 1;
            int secTable = positionTable(listedTables ? numbers : order, (int)numbers.size(), slots);
            w[(size_t)geoAt + 2 + 11] = listedTables ? numbers.back() : (int)shellSections.size();
            w[(size_t)geoAt + 2 + 32] = secTable;
            size_t k = 0;
            for (const auto& sct : shellSections)
            {
                std::vector<double> r(40, 0.0);
                r[0] = sct.first;
                r[1] = 2;
                r[4] = sct.second;
                if (shellLayers.count(sct.first))
                {
                    const std::vector<double>& l = shellLayers[sct.first];
                    r[5] = (double)(l.size() / 4);
                    r.resize(std::max(r.size(), 30 + l.size()), 0.0);
                    std::copy(l.begin(), l.end(), r.begin() + 30);
                }
                w[slots[k++]] = record(0, dbl(r)) - secTable;
            }
        }
        if (!systems.empty())
        {
            int nsys = systems.rbegin()->first;
            std::vector<int> numbers;
            for (const auto& c : systems)
                numbers.push_back(c.first);
            std::vector<size_t> slots;
            int csyTable = positionTable(numbers, nsys, slots);
            w[(size_t)geoAt + 2 + 5] = nsys;
            w[(size_t)geoAt + 2 + 24] = csyTable;
            size_t k = 0;
            for (const auto& c : systems)
            {
                std::vector<double> r = c.second;
                r.resize(22, 0.0);
                r[21] = c.first;
                w[slots[k++]] = record(0, dbl(r)) - csyTable;
            }
        }
        if (!materials.empty())
        {
            // release 18.2: 159 entries per material after 4 leading words
            int nmat = materials.rbegin()->first;
            int matTable = record(kRecInt, Words((size_t)nmat * 159 + 5, 0));
            w[(size_t)geoAt + 2 + 13] = nmat;
            w[(size_t)geoAt + 2 + 34] = matTable;
            for (const auto& mt : materials)
                for (const auto& prop : mt.second)
                {
                    std::vector<double> r(101, 0.0);
                    r[100] = prop.second;
                    w[(size_t)matTable + 2 + 4 + (size_t)(mt.first - 1) * 159 + (size_t)prop.first] =
                        record(0, dbl(r)) - matTable;
                }
        }
        if (!components.empty())
        {
            int longest = 0;
            for (size_t k = 0; k < components.size(); k++)
            {
                const Component& c = components[k];
                Words rec(9, 0);
                rec[0] = c.kind;
                std::string n32 = (c.name + std::string(32, ' ')).substr(0, 32);
                std::memcpy(&rec[1], n32.data(), 32);
                rec.insert(rec.end(), c.members.begin(), c.members.end());
                int at = record(kRecInt, rec);
                if (k == 0)
                    w[(size_t)geoAt + 2 + 50] = at;
                longest = std::max(longest, (int)rec.size());
            }
            w[(size_t)geoAt + 2 + 48] = (int)components.size();
            w[(size_t)geoAt + 2 + 49] = longest;
        }
        int eidTable = record(kRecInt, Words(2 * (size_t)ne, 0));
        for (int e = 0; e < ne; e++)
        {
            const Elem& el = elems[(size_t)e];
            Words rec(10, 0);
            rec[0] = el.material;
            rec[1] = e + 1;
            rec[2] = el.real;
            rec[3] = el.section;
            rec[4] = el.csys;
            rec[8] = elemBase + e + 1;
            rec.insert(rec.end(), el.nodes.begin(), el.nodes.end());
            w[(size_t)eidTable + 2 + 2 * (size_t)e] = record(kRecInt, rec) - eidTable;
        }
        int loc = (int)w.size();
        for (int i = nodes; i >= 1; i--)
        {
            std::vector<double> a = angles.count(i) ? angles[i] : std::vector<double>(3, 0.0);
            std::vector<double> x = coords.count(i) ? coords[i] : std::vector<double>{(double)i, 0.5 * i, 0.0};
            record(0, dbl({(double)i, x[0], x[1], x[2], a[0], a[1], a[2]}));
        }
        int set = (int)w.size();
        Words sol(200, 0);
        sol[4] = 1;
        sol[7] = (int)reactions.size();
        sol[15] = 1;
        sol[16] = harmonic;
        sol[19] = 3;
        std::string t80 = (title + std::string(80, ' ')).substr(0, 80);
        std::string s80 = (subtitle + std::string(80, ' ')).substr(0, 80);
        std::memcpy(&sol[50], t80.data(), 80);
        std::memcpy(&sol[70], s80.data(), 80);
        sol[102] = labelPointer;
        int solAt = record(kRecInt, sol);
        record(0, dbl({1.0}));
        std::vector<double> d = disp;
        d.resize(3 * (size_t)nodes, 0.0);
        w[(size_t)solAt + 2 + 104] = record(0, dbl(d)) - set;
        if (!reactions.empty())
        {
            Words nums;
            std::vector<double> vals;
            for (const auto& r : reactions)
            {
                nums.push_back((int)(uint32_t)(uint64_t)r.first);
                nums.push_back((int)(uint32_t)((uint64_t)r.first >> 32));
                vals.push_back(r.second);
            }
            w[(size_t)solAt + 2 + 106] = record(kRecInt, nums) - set;
            record(0, dbl(vals));
        }
        if (!velocity.empty())
            w[(size_t)solAt + 2 + 130] = record(0, dbl(velocity)) - set;
        if (!loads.empty() || !constraints.empty())
        {
            Words bcw(40, 0);
            bcw[0] = (int)constraints.size();
            bcw[3] = (int)loads.size();
            bcw[6] = splitLoads ? 1 : 0;
            int bcAt = record(kRecInt, bcw);
            w[(size_t)solAt + 2 + 110] = bcAt - set;
            // constraints (words 1 and 2), then loads (words 4 and 5)
            const std::vector<Load>* lists[2] = {&constraints, &loads};
            for (int li = 0; li < 2; li++)
            {
                if (lists[li]->empty())
                    continue;
                Words nodesOrBoth, codes;
                std::vector<double> vals;
                for (const Load& l : *lists[li])
                {
                    nodesOrBoth.push_back(splitLoads ? l.node : l.node * 32 + l.code);
                    codes.push_back(l.code);
                    vals.insert(vals.end(), {l.value, 0.0, 0.0, 0.0});
                }
                w[(size_t)bcAt + 2 + 1 + 3 * (size_t)li] = record(kRecInt, nodesOrBoth) - bcAt;
                if (splitLoads)
                    record(kRecInt, codes);
                w[(size_t)bcAt + 2 + 2 + 3 * (size_t)li] = record(0, dbl(vals)) - bcAt;
            }
        }
        int table = record(kRecInt, Words(2 * (size_t)ne, 0));
        w[(size_t)solAt + 2 + 118] = table - set;
        for (int e = 0; e < ne; e++)
        {
            const Elem& el = elems[(size_t)e];
            if (!el.results)
                continue;
            int index = record(kRecInt, Words(25, 0));
            w[(size_t)table + 2 + 2 * (size_t)e] = index - table;
            for (const auto& s : el.slots)
                w[(size_t)index + 2 + (size_t)s.first] = record(0, dbl(s.second)) - index;
        }
        w[(size_t)resAt + 2 + 14] = nodAt;
        w[(size_t)resAt + 2 + 13] = elmAt;
        w[(size_t)resAt + 2 + 10] = dsiAt;
        w[(size_t)resAt + 2 + 15] = geoAt;
        w[(size_t)dsiAt + 2] = set;
        if (!imagDisp.empty())
        {
            int set2 = (int)w.size();
            Words sol2(200, 0);
            sol2[4] = 1;
            sol2[18] = 1;
            sol2[19] = 3;
            int at2 = record(kRecInt, sol2);
            record(0, dbl({1.0}));
            std::vector<double> d2 = imagDisp;
            d2.resize(3 * (size_t)nodes, 0.0);
            w[(size_t)at2 + 2 + 104] = record(0, dbl(d2)) - set2;
            w[(size_t)dsiAt + 3] = set2;
        }
        w[(size_t)geoAt + 2 + 20] = etyTable;
        w[(size_t)geoAt + 2 + 26] = loc;
        w[(size_t)geoAt + 2 + 28] = eidTable;
        std::string path = scratchDir("kitanselem") + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f)
        {
            std::fwrite(w.data(), 4, w.size(), f);
            std::fclose(f);
        }
        return path;
    }
};

// values numbered by block, node and component: 1000 b + 10 k + c
std::vector<double> blocks(int nblocks, int nodes, int width)
{
    std::vector<double> v;
    for (int b = 0; b < nblocks; b++)
        for (int k = 0; k < nodes; k++)
            for (int c = 0; c < width; c++)
                v.push_back(1000.0 * b + 10.0 * k + c);
    return v;
}

// the values of one element (1-based index) of a dataset
std::vector<float> elementValues(vdm_ANSLib* lib, const char* name, int element)
{
    int idst = find(lib, name);
    EXPECT_GE(idst, 0) << name;
    if (idst < 0)
        return {};
    std::vector<float> v(4096, -99.0f);
    int64_t pos[2] = {-5, -5};
    vdm_ANSLibReadDatasetCols(lib, idst, 1, &element, v.data(), pos);
    if (pos[0] < 0)
        return {};
    v.resize((size_t)pos[1]);
    return v;
}
} // namespace test_vdm_anslib

TEST(VdmANSLib, ShellSectionPointsReadTheirBlocks)
{
    // SHELL181 with KEYOPT(8) = 2 and three points: without a section number
    // the points read blocks 1, 2, 0, with one blocks 0, 2, 1; SHELL63 has
    // two points that read blocks 1 and 0. Width 11 per result node.
    ElemFile f;
    Elem a(181);
    a.keyopt8 = 2;
    a.nodes = {1, 2, 3, 4};
    a.resultNodes = 4;
    a.slots[2] = blocks(3, 4, 11);
    Elem b = a;
    b.section = 7;
    Elem c(63);
    c.nodes = {5, 6, 7, 8};
    c.resultNodes = 4;
    c.slots[2] = blocks(2, 4, 11);
    f.elems = {a, b, c};
    std::string path = f.save("shells.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    struct Case
    {
        int element;
        std::vector<int> blockOfPoint;
    };
    const Case cases[] = {{1, {1, 2, 0}}, {2, {0, 2, 1}}, {3, {1, 0}}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.element);
        std::vector<float> v = elementValues(lib, "S.EL:1:1", k.element);
        ASSERT_EQ(v.size(), k.blockOfPoint.size() * 4 * 6);
        for (size_t s = 0; s < k.blockOfPoint.size(); s++)
            for (int node = 0; node < 4; node++)
                for (int comp = 0; comp < 6; comp++)
                    EXPECT_EQ(v[((s * 4) + (size_t)node) * 6 + (size_t)comp],
                              1000.0f * (float)k.blockOfPoint[s] + 10.0f * (float)node +
                                  (float)comp)
                        << s << " " << node << " " << comp;
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, BeamStressAndTotalStrainOfASolid)
{
    // BEAM188 with two points (12 values): node I takes values 3k, 3k+1,
    // 3k+2 into components 0, 5, 4, node J those from 3S + 3k; its third
    // record node is the orientation node, not an element node.
    // SOLID185: E is the elastic plus the plastic strain; the equivalent
    // strain is the seventh of seven values per node.
    ElemFile f;
    Elem beam(188);
    beam.nodes = {1, 2, 3};
    beam.resultNodes = 2;
    for (int i = 0; i < 12; i++)
        beam.slots[2].push_back(i + 1);
    Elem solid(185);
    solid.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    solid.resultNodes = 8;
    solid.slots[2] = blocks(1, 8, 11);
    solid.slots[5] = blocks(1, 8, 7);
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 7; c++)
            solid.slots[6].push_back(0.5);
    Elem none(185);
    none.nodes = solid.nodes;
    none.resultNodes = 8;
    none.results = false;
    f.elems = {beam, solid, none};
    std::string path = f.save("beam.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> s = elementValues(lib, "S.EL:1:1", 1);
    ASSERT_EQ(s.size(), 2u * 2 * 6);
    // point k, node m at ((k * 2) + m) * 6
    const std::vector<float> want = {1, 0, 0, 0, 3, 2, 7,  0, 0, 0, 9,  8,
                                     4, 0, 0, 0, 6, 5, 10, 0, 0, 0, 12, 11};
    EXPECT_EQ(s, want);
    std::vector<float> e = elementValues(lib, "E.EL:1:1", 2);
    std::vector<float> el = elementValues(lib, "E.ELAST.EL:1:1", 2);
    std::vector<float> pl = elementValues(lib, "E.PLAST.EL:1:1", 2);
    std::vector<float> eq = elementValues(lib, "E.EQUIV.ELAST.EL:1:1", 2);
    ASSERT_EQ(e.size(), 8u * 6);
    ASSERT_EQ(el.size(), 8u * 6);
    ASSERT_EQ(pl.size(), 8u * 6);
    ASSERT_EQ(eq.size(), 8u);
    for (int k = 0; k < 8; k++)
    {
        for (int c = 0; c < 6; c++)
        {
            EXPECT_EQ(el[(size_t)k * 6 + c], 10.0f * k + c);
            EXPECT_EQ(pl[(size_t)k * 6 + c], 0.5f);
            EXPECT_EQ(e[(size_t)k * 6 + c], 10.0f * k + c + 0.5f);
        }
        EXPECT_EQ(eq[(size_t)k], 10.0f * k + 6);
    }
    // the third element has no record in the set: no values to give, and
    // the next element's values start the buffer
    int idst = find(lib, "S.EL:1:1");
    const int list[2] = {3, 2};
    std::vector<float> v(4096);
    int64_t pos[3];
    vdm_ANSLibReadDatasetCols(lib, idst, 2, list, v.data(), pos);
    EXPECT_EQ(pos[0], -1);
    EXPECT_EQ(pos[1], 0);
    EXPECT_EQ(pos[2], 8 * 6);
    EXPECT_EQ(v[6], 10.0f);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ReactionsAndVelocitiesGoToTheirNodes)
{
    // reaction number r: node position (r - 1) div 3, label (r - 1) mod 3;
    // nodes are located in reverse order, so node n is row 8 - n
    ElemFile f;
    Elem link(180);
    link.nodes = {1, 2};
    link.resultNodes = 2;
    f.elems = {link};
    f.reactions = {{1, -5.0}, {3, 2.5}, {3 * 7 + 2, 9.0}};
    for (int i = 0; i < 8 * 3; i++)
        f.velocity.push_back(0.25 * i);
    std::string path = f.save("reactions.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> r = readAll(lib, "R.N:1:1");
    ASSERT_EQ(r.size(), 8u * 6);
    std::vector<float> want(8 * 6, 0.0f);
    want[7 * 6 + 0] = -5.0f; // node 1: UX, UZ
    want[7 * 6 + 2] = 2.5f;
    want[0 * 6 + 1] = 9.0f; // node 8: UY
    EXPECT_EQ(r, want);
    std::vector<float> v = readAll(lib, "V.N:1:1");
    ASSERT_EQ(v.size(), 8u * 6);
    for (int node = 1; node <= 8; node++)
        for (int c = 0; c < 6; c++)
            EXPECT_EQ(v[(size_t)(8 - node) * 6 + c], c < 3 ? 0.25f * ((node - 1) * 3 + c) : 0.0f)
                << node << " " << c;
    EXPECT_LT(find(lib, "A.N:1:1"), 0);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, RotatedNodesShareSystemsAndGiveGlobalValues)
{
    // nodes 2 and 5 turned 90 degrees about z, node 3 30 degrees: two new
    // systems numbered after the global ones (1, 2); displacements,
    // reactions and velocities of rotated nodes come back in global axes
    ElemFile f;
    Elem link(180);
    link.nodes = {1, 2};
    link.resultNodes = 2;
    f.elems = {link};
    f.angles[2] = {90, 0, 0};
    f.angles[5] = {90, 0, 0};
    f.angles[3] = {30, 0, 0};
    for (int i = 0; i < 8; i++)
    {
        f.disp.insert(f.disp.end(), {1.0, 0.0, 0.5});
        f.velocity.insert(f.velocity.end(), {0.0, 2.0, 0.0});
    }
    f.reactions = {{3 * 1 + 1, 4.0}}; // node 2, UX
    std::string path = f.save("rotated.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<int> cid(8, -1);
    int idst = find(lib, "DOF.CID.N");
    ASSERT_GE(idst, 0);
    vdm_ANSLibReadDataset(lib, idst, cid.data());
    // rows in location order: node 8 first
    EXPECT_EQ(cid, std::vector<int>({0, 0, 0, 3, 0, 4, 3, 0}));
    std::vector<int> ids(4, -1);
    vdm_ANSLibReadDataset(lib, find(lib, "CSYS.ID.T"), ids.data());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, std::vector<int>({1, 2, 3, 4}));
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct Row
    {
        int node;
        std::vector<float> d, v, r;
    };
    const Row rows[] = {
        {1, {1, 0, 0.5f}, {0, 2, 0}, {0, 0, 0}},
        {2, {0, 1, 0.5f}, {-2, 0, 0}, {0, 4, 0}},
        {3, {(float)c30, (float)s30, 0.5f}, {(float)(-2 * s30), (float)(2 * c30), 0}, {0, 0, 0}},
        {5, {0, 1, 0.5f}, {-2, 0, 0}, {0, 0, 0}},
    };
    std::vector<float> d = readAll(lib, "D.N:1:1");
    std::vector<float> v = readAll(lib, "V.N:1:1");
    std::vector<float> r = readAll(lib, "R.N:1:1");
    ASSERT_EQ(d.size(), 48u);
    ASSERT_EQ(v.size(), 48u);
    ASSERT_EQ(r.size(), 48u);
    for (const Row& row : rows)
        for (int k = 0; k < 3; k++)
        {
            size_t at = (size_t)(8 - row.node) * 6 + (size_t)k;
            EXPECT_NEAR(d[at], row.d[(size_t)k], 1e-6) << row.node << " " << k;
            EXPECT_NEAR(v[at], row.v[(size_t)k], 1e-6) << row.node << " " << k;
            EXPECT_NEAR(r[at], row.r[(size_t)k], 1e-6) << row.node << " " << k;
        }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, RepeatedNodesCollapseTheElement)
{
    struct Case
    {
        const char* what;
        int routine, keyopt1, shape;
        std::vector<int> nodes;
        int topology;
    };
    const std::vector<int> hex = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> h20(20);
    for (int k = 0; k < 20; k++)
        h20[(size_t)k] = k + 1;
    std::vector<int> tet20 = h20; // K = L, M..P one node, 13..16 one node, 19 = 20
    tet20[3] = tet20[2];
    tet20[5] = tet20[6] = tet20[7] = tet20[4];
    tet20[13] = tet20[14] = tet20[15] = tet20[12];
    tet20[19] = tet20[18];
    const Case cases[] = {
        {"brick", 185, 0, 7, hex, 0},
        {"tetrahedron", 185, 0, 7, {1, 2, 3, 3, 5, 5, 5, 5}, 4},
        {"prism", 185, 0, 7, {1, 2, 3, 3, 5, 6, 7, 7}, 8},
        {"pyramid", 185, 0, 7, {1, 2, 3, 4, 5, 5, 5, 5}, 6},
        {"quadratic tetrahedron", 186, 0, 7, tet20, 5},
        {"3-node line", 189, 0, 1, {1, 2, 3}, 1},
        {"triangle of a plane", 182, 0, 3, {1, 2, 3, 3}, 2},
        {"triangle of a shell", 181, 0, 3, {1, 2, 3, 3}, 2},
        {"quadratic triangle of a shell", 281, 0, 3, {1, 2, 3, 3, 5, 6, 3, 8}, 3},
        {"4 nodes of a link", 180, 0, 1, {1, 2, 3, 3}, 0},
        {"6-node quadrilateral", 193, 0, 3, {1, 2, 3, 4, 5, 6}, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        int keyopt[12] = {c.keyopt1};
        EXPECT_EQ(
            vdm_ANSFilDegenerate(c.routine, keyopt, c.shape, (int)c.nodes.size(), c.nodes.data()),
            c.topology);
    }
    EXPECT_EQ(vdm_ANSCollapseRow(0), nullptr);
    EXPECT_EQ(vdm_ANSCollapseRow(13), nullptr);
    EXPECT_EQ(vdm_ANSCollapseRow(4)->shape, 4);
    EXPECT_EQ(vdm_ANSCollapseRow(4)->nodes, 4);
}

TEST(VdmANSLib, CollapsedAndIncompleteElementsInTheMesh)
{
    // a SOLID185 with K = L and M..P one node is a tetrahedron I, J, K, M,
    // and its result node M goes to the tetrahedron's fourth node; a SOLID186
    // without mid-side nodes is an 8-node brick; one missing only its first
    // mid-side node stays quadratic with bit 16 of maxj set
    ElemFile f;
    f.nodes = 20;
    Elem tet(185);
    tet.nodes = {1, 2, 3, 3, 5, 5, 5, 5};
    tet.resultNodes = 8;
    tet.slots[2] = blocks(1, 8, 11);
    Elem lin(186);
    lin.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    lin.nodes.resize(20, 0);
    lin.resultNodes = 20;
    Elem gap(186);
    for (int k = 0; k < 20; k++)
        gap.nodes.push_back(k == 8 ? 0 : k + 1);
    gap.resultNodes = 20;
    gap.slots[2] = blocks(1, 20, 11);
    f.elems = {tet, lin, gap};
    std::string path = f.save("collapsed.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    vis_Connect* c = nullptr;
    vdm_ReadFrame_GetConnect(lib, &c);
    ASSERT_NE(c, nullptr);
    std::vector<int> ids(20);
    vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), ids.data());
    struct Want
    {
        int shape, maxi, maxj;
        std::vector<int> nodes;
    };
    std::vector<int> gapNodes;
    for (int k = 1; k <= 20; k++)
        if (k != 9)
            gapNodes.push_back(k);
    const Want want[3] = {
        {4, 2, 0, {1, 2, 3, 5}}, {7, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}}, {7, 3, 1 << 16, gapNodes}};
    for (int e = 0; e < 3; e++)
    {
        SCOPED_TRACE(e);
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(c, e + 1, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, want[e].shape);
        EXPECT_EQ(maxi, want[e].maxi);
        EXPECT_EQ(maxj, want[e].maxj);
        int nix = 0, ix[32];
        vis_ConnectElemNode(c, e + 1, &nix, ix);
        std::vector<int> got;
        for (int k = 0; k < nix; k++)
            got.push_back(ids[(size_t)ix[k] - 1]);
        EXPECT_EQ(got, want[e].nodes);
    }
    // stress rows follow the element nodes: the tetrahedron's fourth node
    // takes result node M (the last of the repeated ones, number 7); the
    // quadratic brick's ninth node is result node 10
    std::vector<float> s = elementValues(lib, "S.EL:1:1", 1);
    ASSERT_EQ(s.size(), 4u * 6);
    EXPECT_EQ(s[3 * 6], 70.0f);
    EXPECT_EQ(s[2 * 6], 30.0f);
    std::vector<float> g = elementValues(lib, "S.EL:1:1", 3);
    ASSERT_EQ(g.size(), 19u * 6);
    EXPECT_EQ(g[7 * 6], 70.0f);
    EXPECT_EQ(g[8 * 6], 90.0f);
    EXPECT_EQ(g[18 * 6 + 1], 191.0f);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ElementAssociationsOfTheRecords)
{
    // material, property, class (ELEM.TYPE.E) and type number of each
    // element; a SOLID186 with both a real
    // constant set and a section and KEYOPT(3) = 0 has property 0; a BEAM188
    // record with a third node names its orientation node
    ElemFile f;
    Elem a(185);
    a.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    a.material = 3;
    a.real = 5;
    Elem b(186);
    b.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    b.nodes.resize(20, 0);
    b.material = 2;
    b.real = 4;
    b.section = 9;
    Elem c(188);
    c.nodes = {1, 2, 7};
    c.section = 6;
    f.elems = {a, b, c};
    std::string path = f.save("assoc.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    struct Case
    {
        const char* name;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"EID.E", {101, 102, 103}}, {"MID.E", {3, 2, 0}},           {"PID.E", {5, 0, 6}},
        {"ELEM.TYPE.E", {1, 1, 4}}, {"ELEM.TYPE.EXT.E", {1, 2, 3}}, {"ORIENT.E", {0, 0, 7}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        int idst = find(lib, k.name);
        ASSERT_GE(idst, 0);
        std::vector<int> v(3, -1);
        vdm_ANSLibReadDataset(lib, idst, v.data());
        EXPECT_EQ(v, k.values);
    }
    char names[3 * 8 + 1] = {0};
    int idst = find(lib, "ELEM.TYPE.HOL.E");
    ASSERT_GE(idst, 0);
    vdm_ANSLibReadDataset(lib, idst, names);
    EXPECT_EQ(std::string(names, 8), std::string("SOLID185"));
    EXPECT_EQ(std::string(names + 8, 8), std::string("SOLID186"));
    EXPECT_EQ(std::string(names + 16, 7), std::string("BEAM188"));
    // the beam keeps two element nodes
    vis_Connect* conn = nullptr;
    vdm_ReadFrame_GetConnect(lib, &conn);
    int nix = 0, ix[32];
    vis_ConnectElemNode(conn, 3, &nix, ix);
    EXPECT_EQ(nix, 2);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, KeyOptionsChooseTheElementSystemAndSpecialType)
{
    // PLANE42 with KEYOPT(1) = 1 takes its type's other system (-9); a
    // COMBIN14 of KEYOPT(3) = 3 has no special type, one of KEYOPT(3) = 1
    // special type 8
    ElemFile f;
    Elem a(42);
    a.nodes = {1, 2, 3, 4};
    a.keyopt1 = 1;
    Elem b(42);
    b.nodes = {1, 2, 3, 4};
    Elem c(14);
    c.nodes = {5, 6};
    c.keyopt3 = 3;
    Elem d(14);
    d.nodes = {5, 6};
    d.keyopt3 = 1;
    f.elems = {a, b, c, d};
    std::string path = f.save("keyopts.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    struct Case
    {
        const char* name;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"ERS.CID.E", {-9, 0, -9, -9}},
        {"ELEM.SPEC.E", {0, 0, 0, 8}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        int idst = find(lib, k.name);
        ASSERT_GE(idst, 0);
        std::vector<int> v(4, -1);
        vdm_ANSLibReadDataset(lib, idst, v.data());
        EXPECT_EQ(v, k.values);
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, KeyOptionsChangeTheFormOfTheElement)
{
    // SURF154 with KEYOPT(4) = 1 is a 4-node quadrilateral, with KEYOPT(4)
    // = 0 an 8-node one; PLANE183 with KEYOPT(1) = 1 a 6-node triangle; a
    // SURF152 of KEYOPT(4) = 1 whose record carries its space node after the
    // corners is the 4-node quadrilateral of its corners
    ElemFile f;
    Elem a(154);
    a.nodes = {1, 2, 3, 4};
    a.keyopt4 = 1;
    Elem b(154);
    b.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    Elem c(183);
    c.nodes = {1, 2, 3, 4, 5, 6};
    c.keyopt1 = 1;
    Elem d(152);
    d.nodes = {1, 2, 3, 4, 8};
    d.keyopt4 = 1;
    f.elems = {a, b, c, d};
    std::string path = f.save("forms.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    vis_Connect* conn = nullptr;
    vdm_ReadFrame_GetConnect(lib, &conn);
    ASSERT_NE(conn, nullptr);
    struct Case
    {
        int shape, maxi, nodes;
    };
    const Case cases[] = {
        {SYS_SHAPE_QUADRILATERAL, 2, 4},
        {SYS_SHAPE_QUADRILATERAL, 3, 8},
        {SYS_SHAPE_TRIANGLE, 3, 6},
        {SYS_SHAPE_QUADRILATERAL, 2, 4},
    };
    for (int e = 1; e <= 4; e++)
    {
        SCOPED_TRACE(e);
        int shape = -1, maxi = -1, maxj = -1, maxk = -1, nix = 0, ix[32];
        vis_ConnectTopology(conn, e, &shape, &maxi, &maxj, &maxk);
        vis_ConnectElemNode(conn, e, &nix, ix);
        EXPECT_EQ(shape, cases[e - 1].shape);
        EXPECT_EQ(maxi, cases[e - 1].maxi);
        EXPECT_EQ(nix, cases[e - 1].nodes);
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, TargetElementsOfARealFileTakeTheFormOfTheirShapeKey)
{
    // the 62 TARGE170 of the contact file carry a shape key in their
    // records: 61 target faces of four nodes and one pilot (a point of the
    // record's nodes)
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("targe170_contact_4steps.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    const int numel = lib->frame.numel;
    ASSERT_EQ(numel, 207);
    std::vector<char> names(8 * (size_t)numel + 1, 0);
    int idst = find(lib, "ELEM.TYPE.HOL.E");
    ASSERT_GE(idst, 0);
    vdm_ANSLibReadDataset(lib, idst, names.data());
    vis_Connect* conn = nullptr;
    vdm_ReadFrame_GetConnect(lib, &conn);
    ASSERT_NE(conn, nullptr);
    int targets = 0, faces = 0, pilots = 0;
    for (int e = 1; e <= numel; e++)
    {
        if (std::string(&names[8 * (size_t)(e - 1)], 8) != "TARGE170")
            continue;
        targets++;
        int shape = -1, maxi = -1, maxj = -1, maxk = -1, nix = 0, ix[32];
        vis_ConnectTopology(conn, e, &shape, &maxi, &maxj, &maxk);
        vis_ConnectElemNode(conn, e, &nix, ix);
        if (shape == SYS_SHAPE_QUADRILATERAL && maxi == 2 && nix == 4)
            faces++;
        else if (shape == SYS_SHAPE_POINT && nix >= 1)
            pilots++;
    }
    EXPECT_EQ(targets, 62);
    EXPECT_EQ(faces, 61);
    EXPECT_EQ(pilots, 1);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ResultDatasetsCarryTheTitlesOfTheirSet)
{
    ElemFile f;
    Elem link(180);
    link.nodes = {1, 2};
    link.resultNodes = 2;
    link.slots[2] = {5.0};
    f.elems = {link};
    f.title = "  Bridge, load case one";
    f.subtitle = "second try  ";
    std::string path = f.save("titles.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    for (const char* ds : {"D.N:1:1", "S.EL:1:1"})
    {
        SCOPED_TRACE(ds);
        int idst = find(lib, ds);
        ASSERT_GE(idst, 0);
        std::map<std::string, std::string> att;
        int natt = 0;
        vdm_LibraryNumAttribute(lib->frame.library, idst, &natt);
        for (int a = 0; a < natt; a++)
        {
            char name[256] = "", value[256] = "";
            int len = 0, type = 0;
            vdm_LibraryInqAttribute(lib->frame.library, idst, a, name, &len, &type);
            if (type == SYS_TEXT)
                vdm_LibraryAttValue(lib->frame.library, idst, a, value);
            att[name] = value;
        }
        EXPECT_EQ(att["Title"], "Bridge, load case one");
        EXPECT_EQ(att["Subtitle"], "second try");
        EXPECT_EQ(att["Label"], "second try");
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ElementTemperaturesOfRealFiles)
{
    // temp_v13: body temperatures of the solids at their nodes; node 109 is
    // at 80 degrees wherever it appears and 110 is the highest (the peer's
    // nodal temperatures)
    {
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath("temp_v13.rst").c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<float> t = readAll(lib, "TEMP.EL:1:1");
        vis_Connect* c = nullptr;
        vdm_ReadFrame_GetConnect(lib, &c);
        std::vector<int> ids(216);
        vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), ids.data());
        size_t at = 0;
        int seen = 0;
        float hi = -1;
        for (int e = 1; e <= lib->frame.numel; e++)
        {
            int nix = 0, ix[32];
            vis_ConnectElemNode(c, e, &nix, ix);
            for (int k = 0; k < nix; k++, at++)
            {
                ASSERT_LT(at, t.size());
                hi = std::max(hi, t[at]);
                if (ids[(size_t)ix[k] - 1] == 109)
                {
                    EXPECT_EQ(t[at], 80.0f) << e;
                    seen++;
                }
            }
        }
        EXPECT_EQ(at, t.size());
        EXPECT_GT(seen, 0);
        EXPECT_EQ(hi, 110.0f);
        vdm_ANSLibEnd(lib);
    }
    // shell181_4sets: the shell's two section points at its four corners,
    // all at the uniform 22 degrees
    {
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath("shell181_4sets.rst").c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int e = elementWithNodes(lib, {2, 1, 4, 3});
        ASSERT_GE(e, 0);
        std::vector<float> t = elementValues(lib, "TEMP.EL:4:1", e + 1);
        EXPECT_EQ(t, std::vector<float>(8, 22.0f));
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, ShellAndBeamTemperaturesTakeTheirOrder)
{
    // SHELL181: corner k takes value k at its first point and value
    // (L - N) + k at its second; SHELL63 the two exchanged. BEAM188: its
    // three points at nodes I and J take values 0, 3, 1, 4, 2, 5
    ElemFile f;
    Elem a(181);
    a.nodes = {1, 2, 3, 4};
    a.resultNodes = 4;
    a.slots[16] = {10, 11, 12, 13, 20, 21, 22, 23};
    Elem b(63);
    b.nodes = {5, 6, 7, 8};
    b.resultNodes = 4;
    b.slots[16] = a.slots[16];
    Elem c(188);
    c.nodes = {1, 2};
    c.resultNodes = 2;
    c.slots[16] = {0, 1, 2, 3, 4, 5};
    f.elems = {a, b, c};
    std::string path = f.save("temps.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_EQ(elementValues(lib, "TEMP.EL:1:1", 1),
              std::vector<float>({10, 11, 12, 13, 20, 21, 22, 23}));
    EXPECT_EQ(elementValues(lib, "TEMP.EL:1:1", 2),
              std::vector<float>({20, 21, 22, 23, 10, 11, 12, 13}));
    EXPECT_EQ(elementValues(lib, "TEMP.EL:1:1", 3), std::vector<float>({0, 3, 1, 4, 2, 5}));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ShellThicknessFromRealConstantsOrSections)
{
    // SHELL63 with real constants (1, 2, 0, 0): 1, 2, 1, 1 at its corners;
    // SHELL181 with a section of thickness 0.25 (and no real constants):
    // 0.25 at every corner; SHELL281 with real constants (3, 3, 4, 4): the
    // corners take them, the mid-side nodes the means of their corners.
    // Newer releases list the real constant sets (1, 3) and give their
    // positions in a second table: the same values.
    for (bool listed : {false, true})
    {
        SCOPED_TRACE(listed ? "listed tables" : "one table");
        ElemFile f;
        f.listedTables = listed;
        Elem a(63);
        a.nodes = {1, 2, 3, 4};
        a.real = 1;
        Elem b(181);
        b.nodes = {5, 6, 7, 8};
        b.section = 2;
        Elem c(281);
        c.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
        c.real = 3;
        f.elems = {a, b, c};
        f.reals[1] = {1.0, 2.0, 0.0, 0.0};
        f.reals[3] = {3.0, 3.0, 4.0, 4.0};
        f.shellSections[2] = 0.25;
        std::string path = f.save("thickness.rst");
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int idst = find(lib, "THICKNESS.EL");
        ASSERT_GE(idst, 0);
        std::vector<double> t(16, -1.0);
        vdm_ANSLibReadDataset(lib, idst, t.data());
        EXPECT_EQ(t, std::vector<double>(
                         {1, 2, 1, 1, 0.25, 0.25, 0.25, 0.25, 3, 3, 4, 4, 3, 3.5, 4, 3.5}));
        std::vector<int> pid(3, -1);
        vdm_ANSLibReadDataset(lib, find(lib, "PID.E"), pid.data());
        EXPECT_EQ(pid, std::vector<int>({1, 2, 3}));
        vdm_ANSLibEnd(lib);
    }
}

// Newer releases list the sections and coordinate systems that have a
// record and give the positions in a second table: four SHELL181 elements of
// four sections and the cyclic system 11 read the same in both layouts.
TEST(VdmANSLib, ShellThicknessOfAQuadraticShellShortOfAMidsideNode)
{
    // SHELL281 with real constants (1, 2, 3, 4) and its first mid-side
    // node 0: seven nodes, the three mid-side nodes there take the means of
    // their edges' corners
    ElemFile f;
    Elem c(281);
    c.nodes = {1, 2, 3, 4, 0, 6, 7, 8};
    c.real = 1;
    f.elems = {c};
    f.reals[1] = {1.0, 2.0, 3.0, 4.0};
    std::string path = f.save("thickness7.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    int idst = find(lib, "THICKNESS.EL");
    ASSERT_GE(idst, 0);
    std::vector<double> t(7, -1.0);
    vdm_ANSLibReadDataset(lib, idst, t.data());
    EXPECT_EQ(t, std::vector<double>({1, 2, 3, 4, 2.5, 3.5, 2.5}));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ListedSectionAndSystemTablesReadAsTheOldOnes)
{
    for (bool listed : {false, true})
    {
        ElemFile f;
        f.nodes = 16;
        for (int e = 0; e < 4; e++)
        {
            Elem shell(181);
            shell.nodes = {4 * e + 1, 4 * e + 2, 4 * e + 3, 4 * e + 4};
            shell.section = e + 1;
            f.elems.push_back(shell);
            f.shellSections[e + 1] = 0.125 * (e + 1);
        }
        f.sectors = 2;
        f.cyclicSystem = 11;
        f.systems[11] = {1, 0, 0, 0, 0, -1, 0, 1, 0, 1, 2, 3};
        f.listedTables = listed;
        std::string path = f.save(listed ? "listed.rst" : "unlisted.rst");
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_ANSLibDataFun(lib, df);
        vdm_DataFunOpen(df, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_DataFunError(df), 0) << listed;
        std::vector<double> t(16, -1.0);
        vdm_ANSLibReadDataset(lib, find(lib, "THICKNESS.EL"), t.data());
        for (int e = 0; e < 4; e++)
            for (int k = 0; k < 4; k++)
                EXPECT_EQ(t[(size_t)(4 * e + k)], 0.125 * (e + 1)) << listed << " element " << e;
        int idst = -1, n = 0;
        vdm_LibrarySearchGProp(lib->frame.library, &idst, &n);
        ASSERT_EQ(n, 1);
        vis_GProp* g = vis_GPropBegin();
        vdm_LibraryLoadGProp(df, lib->frame.library, g, idst);
        double origin[3] = {0, 0, 0};
        vis_GPropValueDouble(g, 11, origin);
        vis_GPropEnd(g);
        EXPECT_EQ(std::vector<double>(origin, origin + 3), std::vector<double>({1, 2, 3})) << listed;
        vdm_DataFunClose(df);
        vdm_DataFunEnd(df);
        vdm_ANSLibEnd(lib);
    }
}

// A coordinate system whose record cannot be read fails the open with its
// text: passing it over would leave results in the wrong system.
TEST(VdmANSLib, UnreadableCoordinateSystemIsReported)
{
    ElemFile f;
    Elem link(180);
    link.nodes = {1, 2};
    f.elems = {link};
    f.systems[11] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::string path = f.save("badsystem.rst");
    // the system's entry names the table's own flag word
    std::FILE* io = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(io, nullptr);
    auto word = [&](long at) {
        int v = 0;
        std::fseek(io, 4 * at, SEEK_SET);
        EXPECT_EQ(std::fread(&v, 4, 1, io), 1u);
        return v;
    };
    const int geo = word(103 + 2 + 15);
    const int csy = word(geo + 2 + 24);
    int one = 1;
    std::fseek(io, 4L * (csy + 2 + 10), SEEK_SET);
    std::fwrite(&one, 4, 1, io);
    std::fclose(io);
    kittest::ReportCapture cap;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FORMAT);
    bool told = false;
    for (const auto& r : cap.reports())
        told = told || r.text.find("Read coordinate systems") != std::string::npos;
    EXPECT_TRUE(told);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ComponentsBecomeNodeAndElementSets)
{
    // [5, -8, 20, -3]: 5 to 8 and 20, the -3 after a range adding nothing;
    // members the model does not hold are left out, repeated ones kept once.
    // Nodes are located in reverse order (node n at index 21 - n), elements
    // in record order.
    ElemFile f;
    f.nodes = 20;
    for (int e = 0; e < 4; e++)
    {
        Elem l(180);
        l.nodes = {e + 1, e + 2};
        f.elems.push_back(l);
    }
    f.components = {
        {1, "SUPPORT", {5, -8, 20, -3, 7, 99}}, {2, "LEFT", {102, -104, 101}}, {2, "NONE", {7, 8}}};
    std::string path = f.save("components.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    struct Case
    {
        const char* dataset;
        const char* name;
        std::vector<int> members;
    };
    const Case cases[] = {{"SET.NODE.T:1", "SUPPORT", {16, 15, 14, 13, 1}},
                          {"SET.ELEM.T:1", "LEFT", {2, 3, 4, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dataset);
        int idst = find(lib, c.dataset);
        ASSERT_GE(idst, 0);
        std::vector<float> v = readAll(lib, c.dataset);
        std::vector<int> got(v.size());
        std::memcpy(got.data(), v.data(), v.size() * 4);
        EXPECT_EQ(got, c.members);
        int natt = 0;
        std::string name;
        vdm_LibraryNumAttribute(lib->frame.library, idst, &natt);
        for (int a = 0; a < natt; a++)
        {
            char an[256] = "", value[256] = "";
            int len = 0, type = 0;
            vdm_LibraryInqAttribute(lib->frame.library, idst, a, an, &len, &type);
            if (std::string(an) == "Name")
            {
                vdm_LibraryAttValue(lib->frame.library, idst, a, value);
                name = value;
            }
        }
        EXPECT_EQ(name, c.name);
    }
    // a component without members of the model offers no set
    EXPECT_LT(find(lib, "SET.ELEM.T:2"), 0);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ContactComponentsOfARealFileHoldTheirElementsNodes)
{
    // each of the two node components lies on one surface of the contact
    // pair: TN.CNT on the target elements (TARGE170), TN.TGT on the contact
    // elements (CONTA174)
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("targe170_contact_4steps.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    const int ne = lib->frame.numel;
    std::vector<char> names((size_t)ne * 8 + 8, 0);
    vdm_ANSLibReadDataset(lib, find(lib, "ELEM.TYPE.HOL.E"), names.data());
    vis_Connect* c = nullptr;
    vdm_ReadFrame_GetConnect(lib, &c);
    std::map<std::string, std::set<int>> nodesOf;
    for (int e = 1; e <= ne; e++)
    {
        std::string routine(&names[(size_t)(e - 1) * 8], strnlen(&names[(size_t)(e - 1) * 8], 8));
        int nix = 0, ix[64];
        vis_ConnectElemNode(c, e, &nix, ix);
        nodesOf[routine].insert(ix, ix + nix);
    }
    ASSERT_FALSE(nodesOf["CONTA174"].empty());
    ASSERT_FALSE(nodesOf["TARGE170"].empty());
    const struct
    {
        const char* dataset;
        const char* routine;
    } cases[] = {{"SET.NODE.T:1", "TARGE170"}, {"SET.NODE.T:2", "CONTA174"}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.dataset);
        std::vector<float> v = readAll(lib, k.dataset);
        ASSERT_EQ(v.size(), 12u);
        for (float x : v)
        {
            int node;
            std::memcpy(&node, &x, 4);
            EXPECT_TRUE(nodesOf[k.routine].count(node)) << node;
        }
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ShellStressTurnedByItsRotationAnglesIsThePeersGlobalStress)
{
    // the file keeps a shell's stress in its element system; ROT_ANG gives
    // that system as a rotation vector in degrees. Turned to global axes
    // (R-transposed S R) the first point of the first node is the peer's row.
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("shell181_4sets.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    int e = elementWithNodes(lib, {2, 1, 4, 3});
    ASSERT_GE(e, 0);
    std::vector<float> s = elementValues(lib, "S.EL:4:1", e + 1);
    std::vector<float> a = elementValues(lib, "ROT_ANG.EL:4:1", e + 1);
    ASSERT_GE(s.size(), 6u);
    ASSERT_EQ(a.size(), 4u * 3);
    const double deg = 3.141592653589793 / 180.0;
    double v[3] = {a[0] * deg, a[1] * deg, a[2] * deg}, R[9];
    vut_rotVecToMat(v, R);
    double S[9] = {s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2]};
    double G[9] = {0};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                for (int l = 0; l < 3; l++)
                    G[i * 3 + j] += R[k * 3 + i] * S[k * 3 + l] * R[l * 3 + j];
    const double peer[6] = {0.0, 39.7048378, -5.9895358, -0.0005921, 2.4211369, -3.61e-05};
    const double got[6] = {G[0], G[4], G[8], G[1], G[5], G[2]};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(got[k], peer[k], 2e-3) << k;
    // the stress names its rotation angles
    int idst = find(lib, "S.EL:4:1");
    int natt = 0;
    std::string link;
    vdm_LibraryNumAttribute(lib->frame.library, idst, &natt);
    for (int k = 0; k < natt; k++)
    {
        char an[256] = "", value[256] = "";
        int len = 0, type = 0;
        vdm_LibraryInqAttribute(lib->frame.library, idst, k, an, &len, &type);
        if (std::string(an) == "Link.RotAng")
        {
            vdm_LibraryAttValue(lib->frame.library, idst, k, value);
            link = value;
        }
    }
    EXPECT_EQ(link, "ROT_ANG.EL:4:1");
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, AppliedLoadsAndReactionsOfRealFilesBalance)
{
    // the forces the supports take up balance the applied ones; the loads
    // themselves: vm1 500 and 1000 down at nodes 2 and 3, beam44 1000 down
    // at node 4
    struct Case
    {
        const char* file;
        std::vector<std::pair<int, std::vector<float>>> loads; // node, force
    };
    const Case cases[] = {
        {"vm1.rst", {{2, {0, -500, 0}}, {3, {0, -1000, 0}}}},
        {"beam44.rst", {{4, {0, 0, -1000}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<float> xf = readAll(lib, "XF.N:1:1");
        std::vector<float> r = readAll(lib, "R.N:1:1");
        const size_t n = (size_t)lib->frame.numnp;
        ASSERT_EQ(xf.size(), n * 6);
        ASSERT_EQ(r.size(), n * 6);
        std::vector<int> ids(n);
        vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), ids.data());
        double sum[3] = {0, 0, 0}, applied[3] = {0, 0, 0};
        for (size_t i = 0; i < n; i++)
            for (int k = 0; k < 3; k++)
            {
                sum[k] += (double)xf[i * 6 + (size_t)k] + r[i * 6 + (size_t)k];
                applied[k] += xf[i * 6 + (size_t)k];
            }
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(sum[k], 0.0, 1e-3) << k;
        for (const auto& l : c.loads)
        {
            size_t row = (size_t)(std::find(ids.begin(), ids.end(), l.first) - ids.begin());
            ASSERT_LT(row, n);
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(xf[row * 6 + (size_t)k], l.second[(size_t)k]) << l.first << " " << k;
        }
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, AppliedLoadsInEitherListLayout)
{
    // node x 32 + label, or node numbers and labels in two records: forces
    // (labels 1 to 6) go to XF, a later load of the same node adds its own
    // component; node n is located at row 8 - n
    for (int split = 0; split < 2; split++)
    {
        SCOPED_TRACE(split);
        ElemFile f;
        Elem link(180);
        link.nodes = {1, 2};
        f.elems = {link};
        f.splitLoads = split != 0;
        f.loads = {{3, 2, -7.5}, {6, 1, 2.0}, {3, 6, 4.0}, {5, 20, 99.0}};
        std::string path = f.save("loads.rst");
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<float> xf = readAll(lib, "XF.N:1:1");
        std::vector<float> want(8 * 6, 0.0f);
        want[5 * 6 + 1] = -7.5f;
        want[5 * 6 + 5] = 4.0f;
        want[2 * 6 + 0] = 2.0f;
        EXPECT_EQ(xf, want);
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, SetsRenumberedByTheCallersParameters)
{
    // shell181_4sets holds load steps 1 to 4, one substep each
    struct Case
    {
        int mode, step, substep;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, 100, 5, {"D.N:101:6", "D.N:102:6", "D.N:103:6", "D.N:104:6"}},
        {1, 10, 0, {"D.N:10:0", "D.N:11:0", "D.N:12:0", "D.N:13:0"}},
        {2, 10, 0, {"D.N:10:0", "D.N:10:0", "D.N:10:0", "D.N:10:0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ReadFrame_SetParams(lib, c.mode, c.step, c.substep, 0);
        vdm_ANSLibOpen(lib, 0, dataPath("shell181_4sets.rst").c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<std::string> got;
        int n = 0;
        vdm_LibraryNumDataset(lib->frame.library, &n);
        for (int i = 0; i < n; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(lib->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            if (std::string(name).rfind("D.N:", 0) == 0)
                got.push_back(name);
        }
        EXPECT_EQ(got, c.names);
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, PlanarElementsMakeTheModelTwoDimensional)
{
    // PLANE182 with KEYOPT(3) = 1 has planar code 3; with it the model is
    // two-dimensional and its parameters say so; a model of solids is not
    struct Case
    {
        int routine, keyopt3;
        std::vector<int> nodes;
        int dimension, code;
    };
    const Case cases[] = {{182, 1, {1, 2, 3, 4}, 2, 3},
                          {182, 0, {1, 2, 3, 4}, 2, 2},
                          {185, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 3, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.routine) + " " + std::to_string(c.keyopt3));
        ElemFile f;
        Elem el(c.routine);
        el.keyopt3 = c.keyopt3;
        el.nodes = c.nodes;
        f.elems = {el};
        std::string path = f.save("planar.rst");
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<int> par(200, -1);
        vdm_ANSLibReadDataset(lib, find(lib, "PARAMETER.INT.T"), par.data());
        EXPECT_EQ(par[2], c.dimension);
        EXPECT_EQ(par[10], c.code);
        int idst = find(lib, "ELEM.TWOD.E");
        if (c.code)
        {
            ASSERT_GE(idst, 0);
            int code = -1;
            vdm_ANSLibReadDataset(lib, idst, &code);
            EXPECT_EQ(code, c.code);
        }
        else
            EXPECT_LT(idst, 0);
        vdm_ANSLibEnd(lib);
    }
}

// a set whose label record lies before the file's start is refused
TEST(VdmANSLib, LabelRecordThatCannotBePositionedFails)
{
    ElemFile f;
    f.elems = {Elem(185)};
    f.labelPointer = -100000;
    std::string path = f.save("labels.rst");
    ReportCapture cap;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_FILE);
    bool said = false;
    for (const auto& r : cap.reports())
        said = said || r.text == "Position improper";
    EXPECT_TRUE(said);
    vdm_ANSLibEnd(lib);
}

// the file's analysis type becomes the kit's in word 9 of the parameters
TEST(VdmANSLib, ParametersGiveTheKitAnalysisType)
{
    const int cases[][2] = {{0, 1}, {1, 3}, {2, 2}, {3, 6}, {4, 4},
                            {5, 4}, {6, 6}, {7, 5}, {8, 6}, {9, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        ElemFile f;
        f.elems = {Elem(185)};
        f.analysis = c[0];
        std::string path = f.save("analysis.rst");
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<int> par(200, -1);
        vdm_ANSLibReadDataset(lib, find(lib, "PARAMETER.INT.T"), par.data());
        EXPECT_EQ(par[9], c[1]);
        EXPECT_EQ(par[11], 0);
        vdm_ANSLibEnd(lib);
    }
}

// Element values are stored for the whole model at once: a value every
// element has (materials here) and one that starts with the first planar
// element (the 2-D code, 0 for the solids before and after it) read back
// element by element
TEST(VdmANSLib, ElementValuesOfAMixedModelReadBackPerElement)
{
    ElemFile f;
    Elem a(185), b(182), c(185);
    a.nodes = c.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    b.nodes = {1, 2, 3, 4};
    b.keyopt3 = 1;
    a.material = 4;
    b.material = 5;
    c.material = 6;
    f.elems = {a, b, c};
    std::string path = f.save("mixed.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<int> mid(3, -1), twod(3, -1);
    vdm_ANSLibReadDataset(lib, find(lib, "MID.E"), mid.data());
    EXPECT_EQ(mid, std::vector<int>({4, 5, 6}));
    int idst = find(lib, "ELEM.TWOD.E");
    ASSERT_GE(idst, 0);
    vdm_ANSLibReadDataset(lib, idst, twod.data());
    EXPECT_EQ(twod, std::vector<int>({0, 3, 0}));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ComplexPairsGiveRealAndImaginaryDatasets)
{
    // a set of part 0 followed by one of part 1 in a file of complex
    // results: the second is the imaginary part, named like the real one
    // with ".I" and numbered like it
    ElemFile f;
    Elem link(180);
    link.nodes = {1, 2};
    f.elems = {link};
    for (int i = 0; i < 8; i++)
    {
        f.disp.insert(f.disp.end(), {1.0 + i, 0.0, 0.0});
        f.imagDisp.insert(f.imagDisp.end(), {0.0, -2.0 - i, 0.0});
    }
    std::string path = f.save("complex.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> re = readAll(lib, "D.N:1:1");
    std::vector<float> im = readAll(lib, "D.I.N:1:1");
    ASSERT_EQ(re.size(), 48u);
    ASSERT_EQ(im.size(), 48u);
    // node n at row 8 - n
    EXPECT_EQ(re[7 * 6], 1.0f);
    EXPECT_EQ(im[7 * 6 + 1], -2.0f);
    EXPECT_EQ(re[0], 8.0f);
    EXPECT_EQ(im[1], -9.0f);
    EXPECT_LT(find(lib, "D.N:1:2"), 0);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ElementNodalForcesOfRealFilesBalanceAtEveryNode)
{
    // at every node the forces of the elements meeting there balance the
    // applied load and the support's reaction (they add up to zero); this
    // holds only when each element's values sit at its own nodes in the
    // right components
    struct Case
    {
        const char* file;
        int g;
    };
    const Case cases[] = {
        {"beam_static_bc.rst", 3}, {"vm1.rst", 3}, {"beam44.rst", 6}, {"temp_v13.rst", 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(c.file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int idst = find(lib, "EN_FORC.EL:1:1");
        ASSERT_GE(idst, 0);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        EXPECT_EQ(nrow, c.g);
        EXPECT_EQ(ncol, lib->frame.numel);
        std::vector<float> f = readAll(lib, "EN_FORC.EL:1:1");
        std::vector<float> xf = readAll(lib, "XF.N:1:1");
        std::vector<float> r = readAll(lib, "R.N:1:1");
        const size_t n = (size_t)lib->frame.numnp;
        ASSERT_EQ(r.size(), n * 6);
        vis_Connect* conn = NULL;
        vdm_ReadFrame_GetConnect(lib, &conn);
        ASSERT_NE(conn, nullptr);
        std::vector<double> sum(n * (size_t)c.g, 0.0);
        size_t row = 0;
        double scale = 0;
        for (int e = 1; e <= lib->frame.numel; e++)
        {
            int nix = 0, ix[64];
            vis_ConnectElemNode(conn, e, &nix, ix);
            for (int k = 0; k < nix; k++, row++)
                for (int j = 0; j < c.g; j++)
                {
                    ASSERT_LT(row * (size_t)c.g + (size_t)j, f.size());
                    double v = f[row * (size_t)c.g + (size_t)j];
                    sum[(size_t)(ix[k] - 1) * (size_t)c.g + (size_t)j] += v;
                    scale = std::max(scale, std::fabs(v));
                }
        }
        EXPECT_EQ(row * (size_t)c.g, f.size());
        ASSERT_GT(scale, 0.0);
        int off = 0;
        for (size_t i = 0; i < n; i++)
            for (int j = 0; j < c.g; j++)
            {
                double ext = r[i * 6 + (size_t)j] + (xf.empty() ? 0.0 : xf[i * 6 + (size_t)j]);
                double got = sum[i * (size_t)c.g + (size_t)j];
                if (std::fabs(got + ext) > 1e-4 * scale && off++ < 5)
                    ADD_FAILURE() << "node row " << i << " component " << j << ": " << got
                                  << " against " << ext;
            }
        EXPECT_EQ(off, 0);
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, ElementNodalForcesTakeTheLabelsOfTheirType)
{
    // labels UX UY UZ: a link of all three, one whose type has only UX and
    // UY (the third component 0), one whose record is not a whole number of
    // nodes times labels (left 0), one ending at node 8, which is turned 90
    // degrees about z (its local x is global y)
    ElemFile f;
    auto link = [](std::vector<int> nodes, int mask, std::vector<double> forces)
    {
        Elem e(180);
        e.nodes = nodes;
        e.resultNodes = 2;
        e.dofMask = mask;
        e.word62 = 2;
        e.slots[1] = forces;
        return e;
    };
    f.elems = {link({1, 2}, 7, {1, 2, 3, 4, 5, 6}), link({3, 4}, 3, {7, 8, 9, 10}),
               link({5, 6}, 7, {1, 2, 3, 4, 5}), link({7, 8}, 7, {1, 0, 0, 1, 0, 0})};
    f.angles[8] = {90, 0, 0};
    std::string path = f.save("nodalforces.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_LT(find(lib, "EN_FLUX.EL:1:1"), 0);
    std::vector<float> got = readAll(lib, "EN_FORC.EL:1:1");
    const std::vector<float> want = {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 0,
                                     0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1,  0};
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); k++)
        EXPECT_NEAR(got[k], want[k], 1e-6) << k;
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, NonlinearHeatAndCurrentRecordsOfAnElement)
{
    // SOLID185: the nonlinear record holds ten values per node, the mean
    // pressure third and the elastic strain-energy density eighth; heat
    // generation and current density are per element. BEAM188: node I
    // takes value f - 1, node J the same a whole point further (W = L / N)
    ElemFile f;
    Elem solid(185);
    solid.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    solid.resultNodes = 8;
    solid.slots[14] = blocks(1, 8, 10);
    solid.slots[15] = {42.5};
    solid.slots[13] = {1.5, -2.5, 3.5};
    Elem beam(188);
    beam.nodes = {1, 2};
    beam.resultNodes = 2;
    for (int i = 0; i < 16; i++)
        beam.slots[14].push_back(100 + i);
    f.elems = {solid, beam};
    std::string path = f.save("nonlinear.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    // no plastic or creep strain records: their densities are not offered
    EXPECT_LT(find(lib, "SE_DENSITY.PLAST.EL:1:1"), 0);
    EXPECT_LT(find(lib, "SE_DENSITY.CREEP.EL:1:1"), 0);
    std::vector<float> pm = elementValues(lib, "PRES.MEAN.EL:1:1", 1);
    std::vector<float> se = elementValues(lib, "SE_DENSITY.ELAST.EL:1:1", 1);
    ASSERT_EQ(pm.size(), 8u);
    ASSERT_EQ(se.size(), 8u);
    for (int k = 0; k < 8; k++)
    {
        EXPECT_EQ(pm[(size_t)k], 10.0f * (float)k + 2) << k;
        EXPECT_EQ(se[(size_t)k], 10.0f * (float)k + 7) << k;
    }
    EXPECT_EQ(elementValues(lib, "PRES.MEAN.EL:1:1", 2), std::vector<float>({102, 110}));
    EXPECT_EQ(elementValues(lib, "SE_DENSITY.ELAST.EL:1:1", 2), std::vector<float>({107, 115}));
    EXPECT_EQ(readAll(lib, "HEAT.E:1:1"), std::vector<float>({42.5f, 0}));
    EXPECT_EQ(readAll(lib, "J_DENSITY.E:1:1"), std::vector<float>({1.5f, -2.5f, 3.5f, 0, 0, 0}));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, FluxGradientAndMeanPressureOfARealContactFile)
{
    // the heat flux is the element's conductivity times the negated
    // temperature gradient at each of its nodes; per element, the mean
    // pressure of the nonlinear record averages to the mean normal stress of
    // the stress record (one at the integration points, the other
    // extrapolated)
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("targe170_contact_4steps.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> grad = readAll(lib, "TEMP_GRAD.EL:1:4");
    std::vector<float> flux = readAll(lib, "HEAT_FLUX.EL:1:4");
    std::vector<float> s = readAll(lib, "S.EL:1:4");
    std::vector<float> pm = readAll(lib, "PRES.MEAN.EL:1:4");
    ASSERT_EQ(grad.size(), flux.size());
    ASSERT_EQ(s.size(), pm.size() * 6);
    ASSERT_EQ(grad.size(), pm.size() * 3);
    vis_Connect* conn = NULL;
    vdm_ReadFrame_GetConnect(lib, &conn);
    ASSERT_NE(conn, nullptr);
    size_t row = 0;
    int solids = 0;
    std::set<int> conductivities;
    for (int e = 1; e <= lib->frame.numel; e++)
    {
        int nix = 0, ix[64];
        vis_ConnectElemNode(conn, e, &nix, ix);
        double p = 0, m = 0, fg = 0, gg = 0, top = 0;
        for (int k = 0; k < nix; k++, row++)
        {
            ASSERT_LT(row, pm.size());
            p += pm[row];
            m += (s[6 * row] + s[6 * row + 1] + s[6 * row + 2]) / 3.0;
            for (size_t c = 3 * row; c < 3 * row + 3; c++)
            {
                fg += (double)flux[c] * grad[c];
                gg += (double)grad[c] * grad[c];
                top = std::max(top, (double)std::fabs(flux[c]));
            }
        }
        if (nix == 8)
        {
            ASSERT_GT(gg, 0.0) << "element " << e;
            double k = -fg / gg;
            EXPECT_GT(k, 0.0) << "element " << e;
            conductivities.insert((int)std::lround(k * 10));
            for (size_t c = 3 * (row - 8); c < 3 * row; c++)
                EXPECT_NEAR(flux[c], -k * grad[c], 1e-5 * top) << "element " << e << " " << c;
            solids++;
            EXPECT_NEAR(p / 8, m / 8, 1e-4 * std::fabs(m / 8)) << "element " << e;
        }
    }
    EXPECT_EQ(row, pm.size());
    EXPECT_GT(solids, 50);
    // the two materials of the pair
    EXPECT_EQ(conductivities.size(), 2u);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ContactFileStressRowsBelongToTheirNodes)
{
    // the independent reader gives element 1's first stress row of the last
    // set as (-2550940.25, -2550939.25, -9044236, 1.03, 654143.375,
    // -1050815.875); that row is the one of node 1065 in elements 76 and 80
    // (neither has node 22), whereas element 1's row at its first node 22
    // agrees in its yz and xz shear with element 6's row at node 22
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("targe170_contact_4steps.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> s = readAll(lib, "S.EL:1:4");
    std::vector<int> nid((size_t)lib->frame.numnp), eid((size_t)lib->frame.numel);
    vdm_ANSLibReadDataset(lib, find(lib, "NID.N"), nid.data());
    vdm_ANSLibReadDataset(lib, find(lib, "EID.E"), eid.data());
    vis_Connect* conn = NULL;
    vdm_ReadFrame_GetConnect(lib, &conn);
    ASSERT_NE(conn, nullptr);
    // element number, node number -> the row
    std::map<std::pair<int, int>, std::vector<float>> rows;
    size_t row = 0;
    for (int e = 1; e <= lib->frame.numel; e++)
    {
        int nix = 0, ix[64];
        vis_ConnectElemNode(conn, e, &nix, ix);
        for (int k = 0; k < nix; k++, row++)
        {
            ASSERT_LE(6 * row + 6, s.size());
            rows[{eid[(size_t)e - 1], nid[(size_t)ix[k] - 1]}] =
                std::vector<float>(s.begin() + 6 * (long)row, s.begin() + 6 * (long)row + 6);
        }
    }
    ASSERT_TRUE(rows.count({1, 22}));
    ASSERT_TRUE(rows.count({6, 22}));
    EXPECT_FALSE(rows.count({76, 22}));
    const std::vector<float>& a = rows[{1, 22}];
    const std::vector<float>& b = rows[{6, 22}];
    for (int c : {4, 5})
        EXPECT_NEAR(a[(size_t)c], b[(size_t)c], 1e-4 * std::fabs(b[(size_t)c])) << c;
    const double peer[6] = {-2550940.25, -2550939.25, -9044236.0,
                            1.0329438,   654143.375,  -1050815.875};
    for (int element : {76, 80})
    {
        ASSERT_TRUE(rows.count({element, 1065})) << element;
        const std::vector<float>& r = rows[{element, 1065}];
        for (int c : {0, 1, 2, 4, 5})
            EXPECT_NEAR(r[(size_t)c], peer[c], 1e-6 * std::fabs(peer[c])) << element << " " << c;
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ContactResultsOfThreeRecordsAgree)
{
    // contact status, pressure, penetration and gap come from one record,
    // the tractions from a second and the contact displacements from a
    // third; at every contact point the normal traction is the pressure,
    // only closed points (status 2 or 3) carry pressure, and the normal
    // contact displacement of a closed point is its penetration
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("targe170_contact_4steps.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> stat = readAll(lib, "STAT.CONTACT.EL:1:4");
    std::vector<float> pres = readAll(lib, "PRES.CONTACT.EL:1:4");
    std::vector<float> pene = readAll(lib, "PENE_CONTACT.EL:1:4");
    std::vector<float> gap = readAll(lib, "GAP.CONTACT.EL:1:4");
    std::vector<float> trac = readAll(lib, "TRAC.CONTACT.EL:1:4");
    std::vector<float> disp = readAll(lib, "DISP_CONTACT.EL:1:4");
    std::vector<float> force = readAll(lib, "FORCE.CONTACT.E:1:4");
    const size_t n = stat.size();
    ASSERT_GT(n, 0u);
    ASSERT_EQ(pres.size(), n);
    ASSERT_EQ(pene.size(), n);
    ASSERT_EQ(gap.size(), n);
    ASSERT_EQ(trac.size(), 3 * n);
    ASSERT_EQ(disp.size(), 3 * n);
    ASSERT_EQ(force.size(), 3 * (size_t)lib->frame.numel);
    int closed = 0, open = 0;
    for (size_t i = 0; i < n; i++)
    {
        float st = stat[i];
        ASSERT_TRUE(st == 0 || st == 1 || st == 2 || st == 3) << i << " " << st;
        EXPECT_NEAR(trac[3 * i + 2], pres[i], 1e-6 * std::fabs(pres[i])) << i;
        if (st >= 2)
        {
            closed++;
            EXPECT_GT(pres[i], 0.0f) << i;
            EXPECT_NEAR(disp[3 * i + 2], pene[i], 1e-6 * std::fabs(pene[i])) << i;
        }
        else
        {
            open += st == 1;
            EXPECT_EQ(pres[i], 0.0f) << i;
            EXPECT_EQ(pene[i], 0.0f) << i;
            if (gap[i] != 0.0f)
            {
                EXPECT_NEAR(disp[3 * i + 2], gap[i], 1e-6 * std::fabs(gap[i])) << i;
            }
        }
    }
    EXPECT_GT(closed, 10);
    EXPECT_GT(open, 10);
    // the pair presses along z: the contact forces' sum points that way
    double fz = 0, fx = 0;
    for (size_t e = 0; e < force.size() / 3; e++)
    {
        fx += force[3 * e];
        fz += force[3 * e + 2];
    }
    EXPECT_GT(std::fabs(fz), 10 * std::fabs(fx));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ContactPairsAndLinesOfTheOlderLayout)
{
    // without the newer contact record: pressure and status per element,
    // tractions, displacements and penetration at the ends. CONTA171 (a
    // pair) takes its values from the start of its records, CONTA176 (a
    // 3-node line, kit order first, middle, last) from further on; only the
    // tractions get the middle node's values from its ends
    ElemFile f;
    Elem pair(171);
    pair.nodes = {1, 2};
    Elem line(176);
    line.nodes = {3, 4, 5};
    for (int i = 0; i < 50; i++)
    {
        pair.slots[0].push_back(i);
        pair.slots[12].push_back(100 + i);
        line.slots[0].push_back(200 + i);
        line.slots[12].push_back(300 + i);
    }
    f.elems = {pair, line};
    std::string path = f.save("contact.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_LT(find(lib, "GAP.CONTACT.EL:1:1"), 0);
    using V = std::vector<float>;
    EXPECT_EQ(readAll(lib, "PRES.CONTACT.E:1:1"), V({4, 212}));
    EXPECT_EQ(readAll(lib, "STAT.CONTACT.E:1:1"), V({118, 340}));
    EXPECT_EQ(readAll(lib, "FORCE.CONTACT.E:1:1"), V({120, 121, 0, 342, 343, 344}));
    EXPECT_EQ(elementValues(lib, "TRAC.CONTACT.EL:1:1", 1), V({0, 2, 0, 1, 3, 0}));
    EXPECT_EQ(elementValues(lib, "TRAC.CONTACT.EL:1:1", 2),
              V({204, 208, 200, 204.5f, 208.5f, 200.5f, 205, 209, 201}));
    EXPECT_EQ(elementValues(lib, "DISP_CONTACT.EL:1:1", 1), V({104, 108, 0, 105, 109, 0}));
    EXPECT_EQ(elementValues(lib, "DISP_CONTACT.EL:1:1", 2),
              V({316, 320, 308, 0, 0, 0, 317, 321, 309}));
    EXPECT_EQ(elementValues(lib, "PENE_CONTACT.EL:1:1", 1), V({104, 105}));
    EXPECT_EQ(elementValues(lib, "PENE_CONTACT.EL:1:1", 2), V({308, 0, 309}));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, FailureIndexOfALayeredShellPerLayer)
{
    // SHELL99 with KEYOPT(8) = 1 and a stress record of six points (three
    // layers of two): each layer's failure index over both of its points;
    // the solid after it has one point and no index
    ElemFile f;
    Elem shell(99);
    shell.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    shell.resultNodes = 4;
    shell.keyopt8 = 1;
    shell.slots[2] = blocks(6, 4, 11);
    shell.slots[12] = {0.25, 0.5, 1.25};
    Elem solid(185);
    solid.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    solid.resultNodes = 8;
    solid.slots[2] = blocks(1, 8, 11);
    f.elems = {shell, solid};
    std::string path = f.save("failindex.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    using V = std::vector<float>;
    EXPECT_EQ(readAll(lib, "FAIL_INDEX.E:1:1"), V({0.25f, 0.25f, 0.5f, 0.5f, 1.25f, 1.25f, 0}));
    EXPECT_EQ(elementValues(lib, "FAIL_INDEX.E:1:1", 1),
              V({0.25f, 0.25f, 0.5f, 0.5f, 1.25f, 1.25f}));
    // the solid has no failure record: no values of its own
    EXPECT_EQ(elementValues(lib, "FAIL_INDEX.E:1:1", 2), V());
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, QuadraticSolidTemperaturesOfItsCornersFillItsEdges)
{
    // SOLID186 with temperatures at its eight corners only: the mid-side
    // node of every edge takes the mean of the edge's ends; a record of all
    // twenty nodes is taken as it is
    for (int all = 0; all < 2; all++)
    {
        SCOPED_TRACE(all);
        ElemFile f;
        Elem solid(186);
        for (int i = 1; i <= 20; i++)
            solid.nodes.push_back(i);
        solid.resultNodes = 8;
        solid.word62 = 20;
        for (int k = 0; k < (all ? 20 : 8); k++)
            solid.slots[16].push_back(100.0 + 10.0 * k * k);
        f.nodes = 20;
        f.elems = {solid};
        std::string path = f.save("hot186.rst");
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<float> t = readAll(lib, "TEMP.EL:1:1");
        ASSERT_EQ(t.size(), 20u);
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(t[(size_t)k], 100.0f + 10.0f * (float)(k * k)) << k;
        vis_Connect* conn = NULL;
        vdm_ReadFrame_GetConnect(lib, &conn);
        ASSERT_NE(conn, nullptr);
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(conn, 1, &shape, &maxi, &maxj, &maxk);
        ASSERT_EQ(shape, SYS_SHAPE_HEXAHEDRON);
        ASSERT_EQ(maxi, 3);
        for (int edge = 0; edge < 12; edge++)
        {
            int num = 0, ix[8];
            vis_ElemEdgeNodes(shape, maxi, maxj, maxk, edge, &num, ix);
            ASSERT_EQ(num, 3);
            float want = all ? 100.0f + 10.0f * (float)(ix[1] * ix[1])
                             : 0.5f * (t[(size_t)ix[0]] + t[(size_t)ix[2]]);
            EXPECT_FLOAT_EQ(t[(size_t)ix[1]], want) << edge;
        }
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, ExplicitShellAndSolidTakeTheirGroupsOfSix)
{
    // SHELL163: three groups of six, the first at the bottom point of every
    // corner, the last at the top; SOLID164 with one group gives it to every
    // node, with eight groups one per node
    ElemFile f;
    Elem shell(163);
    shell.nodes = {1, 2, 3, 4};
    for (int i = 0; i < 18; i++)
        shell.slots[2].push_back(i + 1);
    Elem one(164);
    one.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    one.slots[2] = {11, 12, 13, 14, 15, 16};
    Elem each(164);
    each.nodes = one.nodes;
    each.slots[2] = blocks(1, 8, 6);
    f.elems = {shell, one, each};
    std::string path = f.save("explicit.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> s = elementValues(lib, "S.EL:1:1", 1);
    ASSERT_EQ(s.size(), 2u * 4 * 6);
    for (int point = 0; point < 2; point++)
        for (int k = 0; k < 4; k++)
            for (int c = 0; c < 6; c++)
                EXPECT_EQ(s[(size_t)((point * 4 + k) * 6 + c)], (float)(point * 12 + c + 1))
                    << point << " " << k << " " << c;
    s = elementValues(lib, "S.EL:1:1", 2);
    ASSERT_EQ(s.size(), 8u * 6);
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 6; c++)
            EXPECT_EQ(s[(size_t)(k * 6 + c)], (float)(11 + c)) << k << " " << c;
    s = elementValues(lib, "S.EL:1:1", 3);
    ASSERT_EQ(s.size(), 8u * 6);
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 6; c++)
            EXPECT_EQ(s[(size_t)(k * 6 + c)], (float)(10 * k + c)) << k << " " << c;
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, RestraintCaseOfRealFilesHoldsTheSupportedDegreesOfFreedom)
{
    // every degree of freedom that carries a reaction is restrained, and a
    // restrained degree of freedom is displaced by the value the case gives
    for (const char* file : {"vm1.rst", "beam44.rst", "beam_static_bc.rst"})
    {
        SCOPED_TRACE(file);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, dataPath(file).c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        const size_t n = (size_t)lib->frame.numnp;
        std::vector<int> index = readAllOf(lib, "REST.INDEX.T:1", -7);
        std::vector<int> tags = readAllOf(lib, "REST.TAG.T:1", -7);
        std::vector<int> comp = readAllOf(lib, "REST.COMP.N:1", -7);
        ASSERT_FALSE(index.empty());
        ASSERT_FALSE(tags.empty());
        ASSERT_EQ(comp.size(), index.size() * tags.size());
        std::vector<double> disp = readAllOf(lib, "REST.DISP.N:1", -7.0);
        ASSERT_EQ(disp.size(), comp.size());
        std::vector<float> r = readAll(lib, "R.N:1:1");
        std::vector<float> d = readAll(lib, "D.N:1:1");
        ASSERT_EQ(r.size(), n * 6);
        ASSERT_EQ(d.size(), n * 6);
        // restrained (node row, component) and the value
        std::map<std::pair<size_t, int>, double> held;
        for (size_t i = 0; i < index.size(); i++)
            for (size_t j = 0; j < tags.size(); j++)
                if (comp[i * tags.size() + j] != 0 && tags[j] >= 1 && tags[j] <= 6)
                {
                    ASSERT_GE(index[i], 1);
                    ASSERT_LE((size_t)index[i], n);
                    held[{(size_t)index[i] - 1, tags[j] - 1}] = disp[i * tags.size() + j];
                }
        ASSERT_FALSE(held.empty());
        float top = 0;
        for (float v : r)
            top = std::max(top, std::fabs(v));
        ASSERT_GT(top, 0.0f);
        int reacting = 0;
        for (size_t i = 0; i < n; i++)
            for (int c = 0; c < 6; c++)
                if (std::fabs(r[i * 6 + (size_t)c]) > 1e-6f * top)
                {
                    reacting++;
                    EXPECT_TRUE(held.count({i, c})) << "row " << i << " component " << c;
                }
        EXPECT_GT(reacting, 0);
        for (const auto& h : held)
            EXPECT_NEAR(d[h.first.first * 6 + (size_t)h.first.second], h.second, 1e-9)
                << "row " << h.first.first << " component " << h.first.second;
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, RestraintCaseTagsInEitherListLayout)
{
    // displacement labels keep their codes, 10-12 become 11-13, 19 is 10,
    // TEMP 7, VOLT 8, any other 16; node n is located at row 8 - n, so its
    // index is 9 - n; a prescribed value comes with its constraint
    for (int split = 0; split < 2; split++)
    {
        SCOPED_TRACE(split);
        ElemFile f;
        Elem link(180);
        link.nodes = {1, 2};
        f.elems = {link};
        f.splitLoads = split != 0;
        f.constraints = {{3, 2, 0.0},  {5, 11, 0.5}, {6, 19, 0.0},
                         {7, 20, 1.5}, {8, 21, 0.0}, {2, 30, 0.0}};
        std::string path = f.save("restraints.rst");
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<int> index = readAllOf(lib, "REST.INDEX.T:1", 0);
        std::vector<int> tags = readAllOf(lib, "REST.TAG.T:1", 0);
        std::vector<int> comp = readAllOf(lib, "REST.COMP.N:1", 0);
        std::vector<double> value = readAllOf(lib, "REST.DISP.N:1", 0.0);
        ASSERT_EQ(comp.size(), index.size() * tags.size());
        ASSERT_EQ(value.size(), comp.size());
        std::map<std::pair<int, int>, double> held;
        for (size_t i = 0; i < index.size(); i++)
            for (size_t j = 0; j < tags.size(); j++)
                if (comp[i * tags.size() + j] != 0)
                    held[{index[i], tags[j]}] = value[i * tags.size() + j];
        const std::map<std::pair<int, int>, double> want = {{{6, 2}, 0.0},  {{4, 12}, 0.5},
                                                            {{3, 10}, 0.0}, {{2, 7}, 1.5},
                                                            {{1, 8}, 0.0},  {{7, 16}, 0.0}};
        EXPECT_EQ(held, want);
        // the case lists six of the eight nodes: rows asked of the last
        // node lie beyond the dataset and give nothing
        std::vector<int> cols(comp.size(), -7);
        int list[2] = {1, 8};
        int64_t pos[3] = {-5, -5, -5};
        vdm_ANSLibReadDatasetCols(lib, find(lib, "REST.COMP.N:1"), 2, list, cols.data(), pos);
        EXPECT_EQ(pos[0], 0);
        EXPECT_EQ(pos[1], -1);
        EXPECT_EQ(pos[2], (int64_t)tags.size());
        vdm_ANSLibEnd(lib);
    }
}

TEST(VdmANSLib, OnlyValuesInElementAxesNameTheRotationAngles)
{
    // a shell turned 30 degrees gives the set element systems: its stress
    // names the angles; nodal forces (global axes), the angles themselves
    // and contact tractions do not
    ElemFile f;
    Elem shell(181);
    shell.nodes = {1, 2, 3, 4};
    shell.resultNodes = 4;
    shell.dofMask = 7;
    shell.word62 = 4;
    shell.slots[2] = blocks(2, 4, 11);
    shell.slots[9] = {30, 0, 0};
    shell.slots[1] = std::vector<double>(12, 1.0);
    Elem contact(173);
    contact.nodes = {5, 6, 7, 8};
    contact.slots[0] = std::vector<double>(20, 2.0);
    f.elems = {shell, contact};
    std::string path = f.save("rotang.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    auto link = [&](const char* name)
    {
        int idst = find(lib, name);
        EXPECT_GE(idst, 0) << name;
        int natt = 0;
        std::string value;
        vdm_LibraryNumAttribute(lib->frame.library, idst, &natt);
        for (int k = 0; k < natt; k++)
        {
            char an[256] = "", text[256] = "";
            int len = 0, type = 0;
            vdm_LibraryInqAttribute(lib->frame.library, idst, k, an, &len, &type);
            if (std::string(an) == "Link.RotAng")
            {
                vdm_LibraryAttValue(lib->frame.library, idst, k, text);
                value = text;
            }
        }
        return value;
    };
    EXPECT_EQ(link("S.EL:1:1"), "ROT_ANG.EL:1:1");
    EXPECT_EQ(link("ROT_ANG.EL:1:1"), "");
    EXPECT_EQ(link("EN_FORC.EL:1:1"), "");
    EXPECT_EQ(link("TRAC.CONTACT.EL:1:1"), "");
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, SectionForcesEnergiesThicknessAndStateVariables)
{
    // the miscellaneous record holds 100 + i at value i; a minus sign in a
    // beam's pattern negates the value
    auto misc = [](int n)
    {
        std::vector<double> v;
        for (int i = 0; i < n; i++)
            v.push_back(100 + i);
        return v;
    };
    ElemFile f;
    Elem shell(181);
    shell.nodes = {1, 2, 3, 4};
    shell.resultNodes = 4;
    shell.slots[0] = misc(20);
    Elem beam(188);
    beam.nodes = {5, 6};
    beam.resultNodes = 2;
    beam.slots[0] = misc(30);
    Elem old(44);
    old.nodes = {6, 7};
    old.resultNodes = 2;
    old.keyopt9 = 1;
    old.slots[0] = misc(20);
    Elem solid(185);
    solid.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    solid.resultNodes = 8;
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 3; c++)
            solid.slots[23].push_back(10 * k + c);
    f.elems = {shell, beam, old, solid};
    std::string path = f.save("forces.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    using V = std::vector<float>;
    V shellSfm, shellSek;
    for (int k = 0; k < 4; k++)
    {
        shellSfm.insert(shellSfm.end(), {100, 101, 102, 103, 104, 105, 106, 107});
        shellSek.insert(shellSek.end(), {108, 109, 110, 111, 112, 113, 114, 115});
    }
    EXPECT_EQ(elementValues(lib, "SFM.EL:1:1", 1), shellSfm);
    EXPECT_EQ(elementValues(lib, "SEK.EL:1:1", 1), shellSek);
    EXPECT_EQ(elementValues(lib, "SFM.EL:1:1", 2),
              V({100, 101, -102, 103, 105, 104, 0, 0, 113, 114, -115, 116, 118, 117, 0, 0}));
    EXPECT_EQ(elementValues(lib, "SEK.EL:1:1", 2),
              V({106, 107, -108, 109, 111, 110, 0, 0, 119, 120, -121, 122, 124, 123, 0, 0}));
    // KEYOPT(9) = 1: node J's six values start at 12
    EXPECT_EQ(elementValues(lib, "SFM.EL:1:1", 3),
              V({100, 104, -105, 103, 101, 102, 0, 0, 112, 116, -117, 115, 113, 114, 0, 0}));
    // the old beam's record holds no energies and the beam no thickness:
    // zeros; the solid has no such record at all
    EXPECT_EQ(elementValues(lib, "SEK.EL:1:1", 3), V(16, 0.0f));
    EXPECT_EQ(elementValues(lib, "SFM.EL:1:1", 4), V());
    EXPECT_EQ(elementValues(lib, "THICKNESS.E:1:1", 1), V({116}));
    EXPECT_EQ(elementValues(lib, "THICKNESS.E:1:1", 2), V({0}));
    // three state variables per node of the solid
    for (int k = 1; k <= 3; k++)
    {
        std::string name = "SDV.[" + std::to_string(k) + "].EL:1:1";
        V want;
        for (int node = 0; node < 8; node++)
            want.push_back(10.0f * node + (float)(k - 1));
        EXPECT_EQ(elementValues(lib, name.c_str(), 4), want) << name;
    }
    EXPECT_LT(find(lib, "SDV.[4].EL:1:1"), 0);
    vdm_ANSLibEnd(lib);
}

namespace test_vdm_anslib
{
// the properties of a table loaded back from the library, ended with it
template <class T> struct Loaded
{
    vsy_HashTable* table = vsy_HashTableBegin();
    void (*end)(T*);
    explicit Loaded(void (*e)(T*)) : end(e) {}
    ~Loaded()
    {
        vsy_HashTableInitIter(table);
        for (;;)
        {
            int key = 0;
            void* v = NULL;
            vsy_HashTableNextIter(table, &key, &v);
            if (v == NULL)
                break;
            end((T*)v);
        }
        vsy_HashTableEnd(table);
    }
    T* at(int id) const
    {
        void* v = NULL;
        vsy_HashTableLookup(table, id, &v);
        return (T*)v;
    }
};

// the members of a set dataset
std::vector<int> setMembers(vdm_ANSLib* lib, const char* dataset)
{
    std::vector<float> v = readAll(lib, dataset);
    std::vector<int> got(v.size());
    std::memcpy(got.data(), v.data(), v.size() * 4);
    return got;
}
} // namespace test_vdm_anslib

TEST(VdmANSLib, MaterialsAndLayeredSectionsBecomeProperties)
{
    // material 1: EX and EY make it orthotropic; 2: EX, NUXY, ALPX and the
    // density; 3: a density alone makes no material
    ElemFile f;
    Elem shell(181);
    shell.nodes = {1, 2, 3, 4};
    shell.section = 4;
    f.elems = {shell};
    f.materials[1] = {{0, 2.0e5}, {1, 1.0e5}, {3, 0.3}, {6, 7.0e4}};
    f.materials[2] = {{0, 7.0e4}, {3, 0.33}, {9, 2.3e-5}, {12, 2700.0}};
    f.materials[3] = {{12, 1000.0}};
    f.shellSections[4] = 2.5;
    f.shellLayers[4] = {1.0, 2, 45.0, 3, 1.5, 1, -45.0, 5};
    f.shellSections[6] = 0.75; // no layers
    std::string path = f.save("materials.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_ANSLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_DataFunError(df), 0);

    int idst = -1, n = 0;
    vdm_LibrarySearchMProp(lib->frame.library, &idst, &n);
    ASSERT_EQ(n, 1);
    Loaded<vis_MProp> mats(vis_MPropEnd);
    vdm_LibraryLoadMProp(df, lib->frame.library, mats.table, idst);
    int count = 0;
    vsy_HashTableCount(mats.table, &count);
    EXPECT_EQ(count, 2);
    ASSERT_NE(mats.at(1), nullptr);
    ASSERT_NE(mats.at(2), nullptr);
    EXPECT_EQ(mats.at(3), nullptr);
    int type = -1;
    vis_MPropInq(mats.at(1), &type);
    EXPECT_EQ(type, 2);
    double e3[3] = {0, 0, 0}, nu3[3] = {0, 0, 0}, g3[3] = {0, 0, 0};
    vis_MPropValueDouble(mats.at(1), 7, e3);
    vis_MPropValueDouble(mats.at(1), 8, nu3);
    vis_MPropValueDouble(mats.at(1), 9, g3);
    EXPECT_EQ(std::vector<double>(e3, e3 + 3), std::vector<double>({2.0e5, 1.0e5, 0.0}));
    EXPECT_EQ(std::vector<double>(nu3, nu3 + 3), std::vector<double>({0.3, 0.0, 0.0}));
    EXPECT_EQ(g3[0], 7.0e4);
    int flag = 1;
    vis_MPropValueFlag(mats.at(1), 10, &flag);
    EXPECT_EQ(flag, 0);
    vis_MPropInq(mats.at(2), &type);
    EXPECT_EQ(type, 0);
    double e = 0, nu = 0, alpha = 0, rho = 0;
    vis_MPropValueDouble(mats.at(2), 1, &e);
    vis_MPropValueDouble(mats.at(2), 2, &nu);
    vis_MPropValueDouble(mats.at(2), 4, &alpha);
    vis_MPropValueDouble(mats.at(2), 0, &rho);
    EXPECT_EQ(e, 7.0e4);
    EXPECT_EQ(nu, 0.33);
    EXPECT_EQ(alpha, 2.3e-5);
    EXPECT_EQ(rho, 2700.0);

    vdm_LibrarySearchEProp(lib->frame.library, &idst, &n);
    ASSERT_EQ(n, 1);
    Loaded<vis_EProp> props(vis_EPropEnd);
    vdm_LibraryLoadEProp(df, lib->frame.library, props.table, idst);
    ASSERT_NE(props.at(4), nullptr);
    ASSERT_NE(props.at(6), nullptr);
    // the thickness at each of the four corners
    double t[4] = {0, 0, 0, 0};
    vis_EPropValueDouble(props.at(4), 7, t);
    EXPECT_EQ(std::vector<double>(t, t + 4), std::vector<double>(4, 2.5));
    int wall = 0, layers = 0;
    vis_EPropValueInteger(props.at(4), 89, &wall);
    vis_EPropValueInteger(props.at(4), 96, &layers);
    EXPECT_EQ(wall, 2);
    ASSERT_EQ(layers, 2);
    double lt[2] = {0, 0}, la[2] = {0, 0};
    int lm[2] = {0, 0}, lp[2] = {0, 0};
    vis_EPropValueDouble(props.at(4), 97, lt);
    vis_EPropValueDouble(props.at(4), 98, la);
    vis_EPropValueInteger(props.at(4), 99, lm);
    vis_EPropValueInteger(props.at(4), 100, lp);
    EXPECT_EQ(std::vector<double>(lt, lt + 2), std::vector<double>({1.0, 1.5}));
    EXPECT_EQ(std::vector<double>(la, la + 2), std::vector<double>({45.0, -45.0}));
    EXPECT_EQ(std::vector<int>(lm, lm + 2), std::vector<int>({2, 1}));
    EXPECT_EQ(std::vector<int>(lp, lp + 2), std::vector<int>({3, 5}));
    vis_EPropValueDouble(props.at(6), 7, t);
    EXPECT_EQ(t[0], 0.75);
    vis_EPropValueFlag(props.at(6), 96, &flag);
    EXPECT_EQ(flag, 0);
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, CyclicModelsGetSectorsHarmonicNamesAndSectorSets)
{
    // 2 sectors about system 11 (origin (1, 2, 3), third axis (0, 1, 0)),
    // harmonic index 3; 8 nodes and 5 elements
    ElemFile f;
    for (int e = 0; e < 5; e++)
    {
        Elem l(180);
        l.nodes = {e + 1, e + 2};
        f.elems.push_back(l);
    }
    f.sectors = 2;
    f.cyclicSystem = 11;
    f.harmonic = 3;
    f.systems[11] = {1, 0, 0, 0, 0, -1, 0, 1, 0, 1, 2, 3};
    f.disp.assign(24, 0.5);
    std::string path = f.save("cyclic.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_ANSLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    EXPECT_GE(find(lib, "D.[Harmonic=3].N:1:1"), 0);
    EXPECT_LT(find(lib, "D.N:1:1"), 0);
    EXPECT_EQ(readAll(lib, "D.[Harmonic=3].N:1:1")[0], 0.5f);

    int idst = -1, n = 0;
    vdm_LibrarySearchGProp(lib->frame.library, &idst, &n);
    ASSERT_EQ(n, 1);
    vis_GProp* g = vis_GPropBegin();
    vdm_LibraryLoadGProp(df, lib->frame.library, g, idst);
    int sectors = 0;
    double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
    vis_GPropValueInteger(g, 10, &sectors);
    vis_GPropValueDouble(g, 11, origin);
    vis_GPropValueDouble(g, 12, axis);
    vis_GPropEnd(g);
    EXPECT_EQ(sectors, 2);
    EXPECT_EQ(std::vector<double>(origin, origin + 3), std::vector<double>({1, 2, 3}));
    EXPECT_EQ(std::vector<double>(axis, axis + 3), std::vector<double>({0, 1, 0}));

    // the sector sets hold indices, not numbers
    EXPECT_EQ(setMembers(lib, "SET.ELEM.T:1"), std::vector<int>({1, 3, 5}));
    EXPECT_EQ(setMembers(lib, "SET.ELEM.T:2"), std::vector<int>({2, 4}));
    EXPECT_EQ(setMembers(lib, "SET.NODE.T:1"), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(setMembers(lib, "SET.NODE.T:2"), std::vector<int>({5, 6, 7, 8}));
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ComplexPairsAskedForAsOneRealImaginaryDataset)
{
    // with the pair convention the real set and its imaginary set become
    // one complex dataset, each value followed by its imaginary part; the
    // imaginary set declares nothing of its own
    ElemFile f;
    Elem link(180);
    link.nodes = {1, 2};
    f.elems = {link};
    for (int i = 0; i < 8; i++)
    {
        f.disp.insert(f.disp.end(), {1.0 + i, 0.0, 0.0});
        f.imagDisp.insert(f.imagDisp.end(), {0.0, -2.0 - i, 0.0});
    }
    std::string path = f.save("complexpair.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ReadFrame_SetConvention(lib, 0x100000);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_LT(find(lib, "D.I.N:1:1"), 0);
    int idst = find(lib, "D.N:1:1");
    ASSERT_GE(idst, 0);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_LibraryInqDataset(lib->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
    EXPECT_EQ(type, SYS_COMPLEX);
    ASSERT_EQ(lrec, 48);
    std::vector<float> v((size_t)lrec * 2, -99.0f);
    vdm_ANSLibReadDataset(lib, idst, v.data());
    // node n at row 8 - n: UX real 1 + (n - 1), UY imaginary -2 - (n - 1)
    for (int node = 1; node <= 8; node++)
    {
        const float* row = &v[(size_t)(8 - node) * 12];
        EXPECT_EQ(row[0], (float)node) << node;
        EXPECT_EQ(row[1], 0.0f);
        EXPECT_EQ(row[2], 0.0f);
        EXPECT_EQ(row[3], -1.0f - node);
        EXPECT_EQ(row[11], 0.0f);
    }
    // the rows of listed nodes count complex values
    const int list[2] = {8, 1};
    std::vector<float> c(64, -99.0f);
    int64_t pos[3];
    vdm_ANSLibReadDatasetCols(lib, idst, 2, list, c.data(), pos);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 6);
    EXPECT_EQ(pos[2], 12);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[3], -2.0f);
    EXPECT_EQ(c[12], 8.0f);
    EXPECT_EQ(c[15], -9.0f);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ShellFramesInTheirElementSystems)
{
    // three unit squares in the x-y plane: one in a system whose first axis
    // is global y (a quarter turn about z), one centred at (2, 2) in a
    // cylindrical system about global z (radial: an eighth of a turn), and
    // one without a system (its own frame, x along its first edge)
    ElemFile f;
    f.nodes = 12;
    const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double origin[3][2] = {{0, 0}, {1.5, 1.5}, {5, 0}};
    for (int e = 0; e < 3; e++)
    {
        Elem q(181);
        for (int k = 0; k < 4; k++)
        {
            int node = 4 * e + k + 1;
            q.nodes.push_back(node);
            f.coords[node] = {origin[e][0] + corner[k][0], origin[e][1] + corner[k][1], 0.0};
        }
        q.csys = e == 0 ? 11 : (e == 1 ? 12 : 0);
        f.elems.push_back(q);
    }
    std::vector<double> turned = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
    std::vector<double> cylinder = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    cylinder.resize(21, 0.0);
    cylinder[20] = 1; // cylindrical
    f.systems[11] = turned;
    f.systems[12] = cylinder;
    std::string path = f.save("ersvec.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_LT(find(lib, "ERS.VEC.E"), 0);
    // the frame the kit makes of each node's rotation vector (degrees):
    // its x axis, z along global z
    const double r = std::sqrt(0.5);
    const double wantX[3][3] = {{0, 1, 0}, {r, r, 0}, {1, 0, 0}};
    for (int e = 0; e < 3; e++)
    {
        SCOPED_TRACE(e);
        std::vector<float> v = elementValues(lib, "ERS.VEC.EL", e + 1);
        ASSERT_EQ(v.size(), 12u);
        for (int k = 0; k < 4; k++)
        {
            double rad[3], triad[9];
            for (int q = 0; q < 3; q++)
                rad[q] = v[(size_t)k * 3 + q] * M_PI / 180.0;
            vut_rotVecToMat(rad, triad);
            for (int q = 0; q < 3; q++)
            {
                EXPECT_NEAR(triad[q], wantX[e][q], 1e-5) << k;
                EXPECT_NEAR(triad[6 + q], q == 2 ? 1.0 : 0.0, 1e-5) << k;
            }
        }
    }
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ShellsWithoutElementSystemsOfferNoFrames)
{
    ElemFile f;
    Elem q(181);
    q.nodes = {1, 2, 3, 4};
    f.elems = {q};
    f.coords = {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {1, 1, 0}}, {4, {0, 1, 0}}};
    std::string path = f.save("noersvec.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_LT(find(lib, "ERS.VEC.EL"), 0);
    EXPECT_LT(find(lib, "ERS.VEC.E"), 0);
    EXPECT_GE(find(lib, "THICKNESS.EL"), 0);
    vdm_ANSLibEnd(lib);
}

namespace test_vdm_anslib
{
// a results model of links: nodes 1..n located in reverse order (node k
// at index n + 1 - k), elements numbered 1..e with the given materials
std::string linkModel(const char* name, int nodes, const std::vector<int>& materials)
{
    ElemFile f;
    f.nodes = nodes;
    f.elemBase = 0;
    for (size_t e = 0; e < materials.size(); e++)
    {
        Elem l(180);
        l.nodes = {1, 2};
        l.material = materials[e];
        f.elems.push_back(l);
    }
    return f.save(name);
}

std::string writeText(const char* name, const std::string& text)
{
    std::string path = scratchDir("kitanscdb") + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f)
    {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// the name of a set dataset's component
std::string setName(vdm_ANSLib* lib, const char* dataset)
{
    int idst = find(lib, dataset);
    int natt = 0;
    vdm_LibraryNumAttribute(lib->frame.library, idst, &natt);
    for (int a = 0; a < natt; a++)
    {
        char an[256] = "", value[256] = "";
        int len = 0, type = 0;
        vdm_LibraryInqAttribute(lib->frame.library, idst, a, an, &len, &type);
        if (std::string(an) == "Name")
        {
            vdm_LibraryAttValue(lib->frame.library, idst, a, value);
            return value;
        }
    }
    return "";
}
} // namespace test_vdm_anslib

TEST(VdmANSLib, ComponentsOfARealInputFileComeWithTheResults)
{
    // the input file's node components INTERFACE (25 to 40) and _SPND56
    // (65), element component _ELMISC (82 to 90), over a results model of
    // its 65 nodes and 90 elements
    std::string path = linkModel("withcdb.rst", 65, std::vector<int>(90, 1));
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibSetSearch(lib, 1);
    vdm_ANSLibSetSearchPath(lib, 1, dataPath("ErnoRadiation.cdb").c_str());
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_EQ(setName(lib, "SET.NODE.T:1"), "INTERFACE");
    EXPECT_EQ(setName(lib, "SET.NODE.T:2"), "_SPND56");
    EXPECT_EQ(setName(lib, "SET.ELEM.T:1"), "_ELMISC");
    std::vector<int> iface;
    for (int n = 25; n <= 40; n++)
        iface.push_back(66 - n);
    EXPECT_EQ(setMembers(lib, "SET.NODE.T:1"), iface);
    EXPECT_EQ(setMembers(lib, "SET.NODE.T:2"), std::vector<int>({1}));
    EXPECT_EQ(setMembers(lib, "SET.ELEM.T:1"), std::vector<int>({82, 83, 84, 85, 86, 87, 88, 89, 90}));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, SelectionsOfAnInputFileMakeComponents)
{
    // 9 nodes, elements 1..4 of materials 1, 2, 1, 2
    std::string path = linkModel("select.rst", 9, {1, 2, 1, 2});
    std::string cdb = writeText("select.cdb",
                                "CMBLOCK,PAIR,NODE,       2\n"
                                "(8i10)\n"
                                "         3        -5\n"
                                "NSEL,S,NODE,,2,8,3\n"
                                "NSEL,A,NODE,,PAIR\n"
                                "CM,Picked,NODE\n"
                                "NSEL,R,NODE,,9\n"
                                "CM,Last,NODE\n"
                                "ESEL,S,MAT,,2\n"
                                "CM,Mat2,ELEM\n"
                                "ESEL,INVE\n"
                                "ESEL,U,ELEM,,3\n"
                                "CM,Others,ELEM\n"
                                "CMBLOCK,EMPTY,ELEM,       0\n"
                                "CMBLOCK,WIDE,NODE,       2\n"
                                "(2i12)\n"
                                "           2 -2000000000\n"
                                "FINISH\n");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibSetSearch(lib, 1);
    vdm_ANSLibSetSearchPath(lib, 1, cdb.c_str());
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    struct Case
    {
        const char* dataset;
        const char* name;
        std::vector<int> members;
    };
    // PAIR holds numbers 3, 4, 5 (indices 7, 6, 5); "CM" components hold
    // the selection's indices in order: nodes 8, 5, 4, 3, 2
    const Case cases[] = {{"SET.NODE.T:1", "PAIR", {7, 6, 5}},
                          {"SET.NODE.T:2", "Picked", {2, 5, 6, 7, 8}},
                          // "R" selects anew, as "S" does
                          {"SET.NODE.T:3", "Last", {1}},
                          {"SET.ELEM.T:1", "Mat2", {2, 4}},
                          {"SET.ELEM.T:2", "Others", {1}},
                          // a range far wider than the model: its nodes 2 to 9
                          {"SET.NODE.T:4", "WIDE", {8, 7, 6, 5, 4, 3, 2, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dataset);
        EXPECT_EQ(setName(lib, c.dataset), c.name);
        EXPECT_EQ(setMembers(lib, c.dataset), c.members);
    }
    // the empty block makes a component without members: no set
    EXPECT_LT(find(lib, "SET.ELEM.T:3"), 0);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, ComponentNamesOfAnInputFileMatchInAnyCase)
{
    // "CM" keeps the name as written; the solver's names are blind to case,
    // so a select by name (upper-cased) and a later "CM" of the same name in
    // another case find it. Nodes are located in reverse order (node n at
    // index 5 - n).
    std::string path = linkModel("cmcase.rst", 4, {1, 1});
    std::string cdb = writeText("cm_lower.cdb",
                                "/PREP7\n"
                                "NSEL,ALL\n"
                                "CM,lowcase,NODE\n"
                                "NSEL,S,NODE,,1,2\n"
                                "CM,UPR,NODE\n"
                                "NSEL,R,NODE,,3,4\n"
                                "CM,RSEL,NODE\n"
                                "NSEL,S,NODE,,lowcase\n"
                                "CM,FROMLOW,NODE\n"
                                "NSEL,U,NODE,,Rsel\n"
                                "CM,upr,NODE\n"
                                "FINISH\n");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibSetSearch(lib, 1);
    vdm_ANSLibSetSearchPath(lib, 1, cdb.c_str());
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    struct Case
    {
        const char* dataset;
        const char* name;
        std::vector<int> members;
    };
    const Case cases[] = {{"SET.NODE.T:1", "lowcase", {1, 2, 3, 4}},
                          // refilled by "CM,upr": every node but 3 and 4
                          {"SET.NODE.T:2", "upr", {3, 4}},
                          {"SET.NODE.T:3", "RSEL", {1, 2}},
                          {"SET.NODE.T:4", "FROMLOW", {1, 2, 3, 4}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dataset);
        EXPECT_EQ(setName(lib, c.dataset), c.name);
        EXPECT_EQ(setMembers(lib, c.dataset), c.members);
    }
    EXPECT_LT(find(lib, "SET.NODE.T:5"), 0);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, InputFileFaultsEndTheOpen)
{
    std::string path = linkModel("cdbfaults.rst", 4, {1, 1});
    struct Case
    {
        const char* text; // NULL: no such file
        int code;
    };
    const Case cases[] = {{NULL, SYS_ERROR_FILE},
                          {"CMBLOCK,A,NODE,       2\n         1         2\n", SYS_ERROR_FORMAT},
                          {"NSEL,X,NODE,,1\n", SYS_ERROR_OPERATION},
                          {"ESEL,S,ELEM,,NOSUCH\n", SYS_ERROR_OPERATION}};
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(k);
        std::string name = "fault" + std::to_string(k++) + ".cdb";
        std::string cdb = c.text ? writeText(name.c_str(), c.text)
                                 : scratchDir("kitanscdb") + "/missing.cdb";
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibSetSearch(lib, 1);
        vdm_ANSLibSetSearchPath(lib, 1, cdb.c_str());
        ReportCapture cap;
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        EXPECT_EQ(vdm_ANSLibError(lib), c.code);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, "CDB filename= " + cdb);
        EXPECT_LT(find(lib, "X.N"), 0);
        vdm_ANSLibEnd(lib);
    }
    // without the search flag the path is not looked at
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibSetSearchPath(lib, 1, "/no/such/file.cdb");
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), 0);
    ReportCapture cap;
    vdm_ANSLibSetSearch(lib, 2);
    EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_ENUM);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "search= 2");
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, CommonOperationsUnderTheReadersNames)
{
    ReportCapture cap;
    Model m;
    m.build();
    std::string path = m.save("named.rst", false);
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    struct Refusal
    {
        void (*call)(vdm_ANSLib*);
        const char* name;
        const char* text;
    };
    const Refusal refusals[] = {
        {[](vdm_ANSLib* l) { vdm_ANSLibSetMode(l, 3, 1); }, "vdm_ANSLibSetMode", "mode= 3"},
        {[](vdm_ANSLib* l)
         {
             int n = -7;
             vdm_ANSLibGetNumEntities(l, 2, &n);
             EXPECT_EQ(n, -7);
         },
         "vdm_ANSLibGetNumEntities", "entitytype= 2"},
        {[](vdm_ANSLib* l) { vdm_ANSLibSetFunction(l, 5, NULL, NULL); }, "vdm_ANSLibSetFunction",
         "functype= 5"},
        {[](vdm_ANSLib* l)
         {
             int v = 0;
             vdm_ANSLibGetInteger(l, 4, &v);
         },
         "vdm_ANSLibGetInteger", "type= 4"},
        {[](vdm_ANSLib* l) { vdm_ANSLibSetSearchPath(l, 0, "x.cdb"); }, "vdm_ANSLibSetSearchPath",
         "search= 0"},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.text);
        r.call(lib);
        EXPECT_EQ(vdm_ANSLibError(lib), SYS_ERROR_ENUM);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, r.name);
        EXPECT_EQ(cap.reports().back().text, r.text);
    }
    // a progress function sees the reader and its value; the numbers of
    // the sets follow the parameters given before Open
    struct Seen
    {
        int calls = 0;
        vdm_ANSLib* reader = NULL;
    } seen;
    vdm_ANSLibSetProgress(
        lib,
        [](void* reader, void* data)
        {
            Seen* s = (Seen*)data;
            s->calls++;
            s->reader = (vdm_ANSLib*)reader;
        },
        &seen);
    vdm_ANSLibSetParams(lib, 2, 10, 0, 0);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_GT(seen.calls, 0);
    EXPECT_EQ(seen.reader, lib);
    int nodes = 0, elems = 0, stage = 0, count = 0;
    vdm_ANSLibGetNumEntities(lib, 1, &nodes);
    vdm_ANSLibGetNumEntities(lib, 4, &elems);
    vdm_ANSLibGetInteger(lib, 1, &stage);
    vdm_ANSLibNumDataset(lib, &count);
    EXPECT_EQ(nodes, 3);
    EXPECT_EQ(elems, 2);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(count, lib->frame.numdataset);
    vdm_Library* library = NULL;
    vis_Connect* connect = NULL;
    vdm_ANSLibGetLibrary(lib, &library);
    vdm_ANSLibGetConnect(lib, &connect);
    EXPECT_EQ(library, lib->frame.library);
    EXPECT_EQ(connect, lib->frame.connect);
    int idst = find(lib, "D.N:10:0");
    ASSERT_GE(idst, 0);
    char name[256] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_ANSLibInqDataset(lib, idst, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "D.N:10:0");
    EXPECT_EQ(lrec, 18);
    int natt = 0;
    vdm_ANSLibNumAttribute(lib, idst, &natt);
    bool source = false;
    for (int a = 0; a < natt; a++)
    {
        char an[256] = "", value[256] = "";
        int len = 0, atype = 0;
        vdm_ANSLibInqAttribute(lib, idst, a, an, &len, &atype);
        if (std::string(an) == "DataSource")
        {
            vdm_ANSLibAttValue(lib, idst, a, value);
            EXPECT_STREQ(value, "NSL");
            source = true;
        }
    }
    EXPECT_TRUE(source);
    char text[257] = "";
    vdm_ANSLibGetString(lib, 2, text);
    EXPECT_NE(std::string(text), "");
    vdm_ANSLibClose(lib);
    // an abort asked for before Open ends it at its first step
    vdm_ANSLibAbort(lib);
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    EXPECT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_LT(find(lib, "D.N:10:0"), 0);
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, StateVariablesOfADamagedLengthStopAtAThousand)
{
    // 1200 values per node of a solid: a length no element has; the
    // datasets stop at the thousandth
    ElemFile f;
    Elem solid(185);
    solid.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    solid.resultNodes = 8;
    solid.slots[23].assign(8 * 1200, 0.5);
    f.elems = {solid};
    std::string path = f.save("manysdv.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_GE(find(lib, "SDV.[1000].EL:1:1"), 0);
    EXPECT_LT(find(lib, "SDV.[1001].EL:1:1"), 0);
    EXPECT_EQ(elementValues(lib, "SDV.[1000].EL:1:1", 1), std::vector<float>(8, 0.5f));
    vdm_ANSLibEnd(lib);
}

TEST(VdmANSLib, RotationAnglesInDoublePrecisionWhenAsked)
{
    // a shell turned 30 degrees about z: the rotation vector (0, 0, -30)
    // (the kit's turn from the element's axes back to global ones) at each
    // corner, in doubles with convention 0x2 and floats without
    ElemFile f;
    Elem shell(181);
    shell.nodes = {1, 2, 3, 4};
    shell.resultNodes = 4;
    shell.slots[2] = blocks(2, 4, 11);
    shell.slots[9] = {30, 0, 0};
    Elem plain(181);
    plain.nodes = {5, 6, 7, 8};
    plain.resultNodes = 4;
    plain.slots[2] = blocks(2, 4, 11);
    f.elems = {shell, plain};
    std::string path = f.save("rotangdbl.rst");
    for (int conv : {0, 0x2})
    {
        SCOPED_TRACE(conv);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibSetConvention(lib, conv);
        vdm_ANSLibSetMode(lib, 1, 1); // values the file does not give: all bits set
        vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int idst = find(lib, "ROT_ANG.EL:1:1");
        ASSERT_GE(idst, 0);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ANSLibInqDataset(lib, idst, name, &lrec, &nrow, &ncol, &type);
        EXPECT_EQ(type, conv ? SYS_DOUBLE : SYS_SINGLE);
        ASSERT_EQ(lrec, 24);
        std::vector<double> d(24, -1.0);
        std::vector<float> s(24, -1.0f);
        vdm_ANSLibReadDataset(lib, idst, conv ? (void*)d.data() : (void*)s.data());
        for (int k = 0; k < 4; k++)
            for (int c = 0; c < 3; c++)
            {
                double v = conv ? d[(size_t)k * 3 + c] : s[(size_t)k * 3 + c];
                EXPECT_NEAR(v, c == 2 ? -30.0 : 0.0, conv ? 1e-12 : 1e-5) << k << " " << c;
            }
        // the second shell has no angle record: the undefined marker
        uint64_t bits8 = 0;
        uint32_t bits4 = 0;
        std::memcpy(&bits8, &d[12], 8);
        std::memcpy(&bits4, &s[12], 4);
        EXPECT_TRUE(conv ? bits8 == ~0ull : bits4 == ~0u);
        // rows of one element count doubles too
        const int list[1] = {1};
        std::vector<double> row(16, -7.0);
        int64_t pos[2];
        vdm_ANSLibReadDatasetCols(lib, idst, 1, list, row.data(), pos);
        EXPECT_EQ(pos[0], 0);
        EXPECT_EQ(pos[1], 12);
        if (conv)
        {
            EXPECT_NEAR(row[2], -30.0, 1e-12);
        }
        vdm_ANSLibEnd(lib);
    }
}

// The model's global values say where it comes from (title, code, version,
// date and time of the run) and the results header's unit system gives
// the base units: vm1.rst as written by the solver, and every system code
// through the test-side writer.
TEST(VdmANSLib, GlobalValuesAndUnitsComeFromTheHeaders)
{
    struct Open
    {
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_DataFun* df = vdm_DataFunBegin();
        explicit Open(const std::string& path)
        {
            vdm_ANSLibDataFun(lib, df);
            vdm_DataFunOpen(df, 0, path.c_str(), 16);
        }
        ~Open()
        {
            vdm_DataFunClose(df);
            vdm_DataFunEnd(df);
            vdm_ANSLibEnd(lib);
        }
        std::string text(vis_GProp* g, int type)
        {
            char t[256] = "";
            vis_GPropValueString(g, type, t);
            return t;
        }
    };
    {
        Open o(dataPath("vm1.rst"));
        ASSERT_EQ(vdm_DataFunError(o.df), 0);
        int idst = -1, n = 0;
        vdm_LibrarySearchGProp(o.lib->frame.library, &idst, &n);
        ASSERT_EQ(n, 1);
        vis_GProp* g = vis_GPropBegin();
        vdm_LibraryLoadGProp(o.df, o.lib->frame.library, g, idst);
        EXPECT_NE(o.text(g, 3).find("VM1, STATICALLY INDETERMINATE REACTION FORCE ANALYSIS"),
                  std::string::npos)
            << o.text(g, 3);
        EXPECT_EQ(o.text(g, 5), "ANSYS");
        EXPECT_EQ(o.text(g, 6), "18.2"); // "verstring" of vm1.rst.expected.json
        EXPECT_EQ(o.text(g, 8), o.lib->date);
        EXPECT_EQ(o.text(g, 7), o.lib->time);
        EXPECT_NE(o.text(g, 8), "");
        int source = 0;
        vis_GPropValueInteger(g, 2, &source);
        EXPECT_EQ(source, 16);
        vis_GPropEnd(g);
        // word 19 of vm1.rst is -1: no unit system
        vdm_LibrarySearchUnits(o.lib->frame.library, &idst, &n);
        EXPECT_EQ(n, 0);
    }
    {
        // word 19 of shell181_4sets.rst is 6: millimetre, tonne, Celsius
        Open o(dataPath("shell181_4sets.rst"));
        ASSERT_EQ(vdm_DataFunError(o.df), 0);
        vis_Units* u = vis_UnitsBegin();
        vdm_LibraryLoadUnits(o.df, o.lib->frame.library, u);
        int length = 0, mass = 0, temp = 0;
        vis_UnitsGetBase(u, 1, &length);
        vis_UnitsGetBase(u, 2, &mass);
        vis_UnitsGetBase(u, 4, &temp);
        vis_UnitsEnd(u);
        EXPECT_EQ(length, 3);
        EXPECT_EQ(mass, 105);
        EXPECT_EQ(temp, 302);
    }
    const struct
    {
        int code, length, mass, temp;
    } rows[] = {{0, 11, 109, 305}, {1, 1, 101, 301}, {2, 2, 102, 302}, {3, 9, 104, 304},
                {4, 8, 104, 304},  {5, 1, 101, 302}, {6, 3, 105, 302}, {7, 4, 101, 302},
                {8, 0, 0, 0},      {-1, 0, 0, 0}};
    for (const auto& r : rows)
    {
        Model m;
        m.build();
        // results header word 19: the second record, after the 100 words
        // of the file header and their framing
        ASSERT_EQ(m.w[103 + 2], 12);
        m.w[103 + 2 + 19] = r.code;
        Open o(m.save("units.rst", false));
        ASSERT_EQ(vdm_DataFunError(o.df), 0) << r.code;
        int idst = -1, n = 0;
        vdm_LibrarySearchUnits(o.lib->frame.library, &idst, &n);
        EXPECT_EQ(n, r.length ? 1 : 0) << r.code;
        if (!n)
            continue;
        vis_Units* u = vis_UnitsBegin();
        vdm_LibraryLoadUnits(o.df, o.lib->frame.library, u);
        const int types[4] = {1, 2, 4, 7}; // length, mass, temperature, charge
        int got[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; k++)
            vis_UnitsGetBase(u, types[k], &got[k]);
        vis_UnitsEnd(u);
        EXPECT_EQ(std::vector<int>(got, got + 4), (std::vector<int>{r.length, r.mass, r.temp, 501}))
            << r.code;
    }
}

// The 20-node solids of a real file carry their stresses and strains at
// the corners only: every mid-side node takes the mean of its edge's two
// corners (it read 0), section point by section point.
TEST(VdmANSLib, MidsideNodesOfQuadraticSolidsTakeTheirEdgesMean)
{
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, dataPath("beam_static_bc.rst").c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    vis_Connect* c = lib->frame.connect;
    ASSERT_NE(c, nullptr);
    for (const char* name : {"S.EL:1:1", "E.EL:1:1"})
    {
        SCOPED_TRACE(name);
        std::vector<float> v = readAll(lib, name);
        ASSERT_EQ(v.size(), 40u * 20 * 6);
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        for (int e = 1; e <= 40; e++)
        {
            vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
            ASSERT_EQ(shape, SYS_SHAPE_HEXAHEDRON);
            ASSERT_EQ(maxi, 3);
            const float* el = &v[(size_t)(e - 1) * 20 * 6];
            double corners = 0.0;
            for (int k = 0; k < 8 * 6; k++)
                corners += std::fabs(el[k]);
            ASSERT_GT(corners, 0.0) << e;
            for (int edge = 0; edge < 12; edge++)
            {
                int n = 0, ix[3];
                vis_ElemEdgeNodes(shape, maxi, maxj, maxk, edge, &n, ix);
                ASSERT_EQ(n, 3);
                for (int k = 0; k < 6; k++)
                {
                    const double a = el[ix[0] * 6 + k], b = el[ix[2] * 6 + k];
                    EXPECT_NEAR(el[ix[1] * 6 + k], 0.5 * (a + b),
                                1e-5 * (std::fabs(a) + std::fabs(b)) + 1e-12)
                        << "element " << e << " edge " << edge << " component " << k;
                }
            }
        }
    }
    vdm_ANSLibEnd(lib);
}

// A 20-node solid with Euler angles at its eight corners: every mid-side
// node takes the mean of its edge's two rotation vectors (it had none).
TEST(VdmANSLib, RotationAnglesOfAQuadraticSolidFillItsEdges)
{
    ElemFile f;
    Elem solid(186);
    for (int i = 1; i <= 20; i++)
        solid.nodes.push_back(i);
    solid.resultNodes = 8;
    solid.slots[2] = blocks(1, 8, 11);
    // corner k turned (10 + 5 k) degrees in the xy plane
    for (int k = 0; k < 8; k++)
        solid.slots[9].insert(solid.slots[9].end(), {10.0 + 5.0 * k, 0.0, 0.0});
    f.nodes = 20;
    f.elems = {solid};
    std::string path = f.save("angles186.rst");
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), 16);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    std::vector<float> a = readAll(lib, "ROT_ANG.EL:1:1");
    ASSERT_EQ(a.size(), 60u);
    vis_Connect* conn = NULL;
    vdm_ReadFrame_GetConnect(lib, &conn);
    ASSERT_NE(conn, nullptr);
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(conn, 1, &shape, &maxi, &maxj, &maxk);
    ASSERT_EQ(maxi, 3);
    // the corners turn about one axis, each by its own angle
    for (int k = 0; k < 8; k++)
    {
        const double len = std::sqrt((double)a[3 * k] * a[3 * k] + a[3 * k + 1] * a[3 * k + 1] +
                                     a[3 * k + 2] * a[3 * k + 2]);
        EXPECT_NEAR(len, 10.0 + 5.0 * k, 1e-4) << k;
    }
    for (int edge = 0; edge < 12; edge++)
    {
        int num = 0, ix[8];
        vis_ElemEdgeNodes(shape, maxi, maxj, maxk, edge, &num, ix);
        ASSERT_EQ(num, 3);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(a[(size_t)ix[1] * 3 + c],
                        0.5 * (a[(size_t)ix[0] * 3 + c] + a[(size_t)ix[2] * 3 + c]), 1e-4)
                << edge << " " << c;
    }
    vdm_ANSLibEnd(lib);
}
