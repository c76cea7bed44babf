// Results files larger than the reader's buffer: node records that straddle
// its refills and nodal solutions read in pieces must give every node its
// own values, in either byte order and either value width, and a nodal
// record cut short must leave the initial fill.
#include "test_vdm_ansscratch.h"
#include "vdm_anslib.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_ansbulk
{
// Flag words for the second word of a record. Integer records carry the top bit, the solution in
// 4-byte reals carries bit 30, and records of doubles carry 0.
const int kRecInt = (int)0x80000000u;
const int kRecReduced = 1 << 30;

// Seven thousand and one nodes: the node records (17 words each) cross the
// 16384-word buffer many times and the solution record is several buffers.
const int kNodes = 7001;

// Builds a results file as words in memory. Set the switches first, call build() once, then save()
// as often as needed; save() works on a copy, so one File can be written whole and then cut. Word
// positions kept here are indices into w, which equal word positions in the saved file.
struct File
{
    std::vector<int> w;
    std::vector<char> kind; // 0 word, 1 first half of a double, 2 text
    bool bytes = false;     // lengths count bytes
    bool single = false;    // the solution in 4-byte reals
    bool ordered = false;   // nodes numbered 1, 2, ... instead of 1, 3, ...
    // Index of the solution record's length word, set by build(). Tests add 2 to reach the first
    // value and cut the file from there.
    int solutionAt = 0;
    int locationAt = 0;
    bool turned = false;    // some nodes carry rotation angles
    bool pyramids = false;  // some solids have their top face in one node
    // True for elements 2, 7, 12 and so on, counted from 0. The test asks the same function, so
    // the file and the expectation cannot drift apart.
    bool collapsed(int e) const { return pyramids && e % 5 == 2; }
    // with `turned`: every fifth node from the fourth on is turned 30
    // degrees about z; the angles of the others are signed zeros or too
    // small to count
    const double* angles(int i) const
    {
        static const double none[3] = {0, 0, 0};
        static const double cases[5][3] = {
            {0, 0, 0}, {-0.0, 0, -0.0}, {1e-31, 0, -1e-31}, {0, 0, 30}, {0, -0.0, 0}};
        return turned ? cases[i % 5] : none;
    }

    // Appends length, flags, data and a closing 0, three words more than the data, and returns the
    // index of the length word. Data word n therefore lies at the returned index + 2 + n, which is
    // where each "+ 2" in build() comes from. Seven doubles give 14 + 3 = 17 words.
    int record(int flags, const std::vector<int>& data, int k = 0)
    {
        int at = (int)w.size();
        // With `bytes` the length also counts one more word: 100 data words are written as 404
        // instead of 100.
        w.push_back(bytes ? (int)data.size() * 4 + 4 : (int)data.size());
        w.push_back(flags);
        kind.resize(w.size(), 0);
        for (size_t i = 0; i < data.size(); i++)
        {
            w.push_back(data[i]);
            // Besides the kinds listed at the field, 3 marks the second half of a double. save()
            // steps over it together with the first half, so the data of a kind 1 record must have
            // an even number of words.
            kind.push_back(k == 1 ? (i % 2 == 0 ? 1 : 3) : (char)k);
        }
        w.push_back(0);
        kind.push_back(0);
        return at;
    }
    // Splits each double into two words in the machine's own byte order; save() turns them round
    // later if asked.
    static std::vector<int> dbl(const std::vector<double>& v)
    {
        std::vector<int> out(v.size() * 2);
        std::memcpy(out.data(), v.data(), v.size() * 8);
        return out;
    }
    // With gaps the numbers run 1, 3, 5 up to 14001 for index 7000, so a number cannot serve as a
    // row index.
    int number(int i) const { return ordered ? i + 1 : 2 * i + 1; }
    // node i (from 0) is number(i) at (i, -0.5i, 0.25); its solution
    // UX UY UZ is (i, 1000+i, -i) / 8
    static double value(int i, int c) { return (c == 0 ? i : c == 1 ? 1000 + i : -i) / 8.0; }
    // Writes the records in file order and fills in the pointers last, because a record's position
    // is known only once everything before it has been appended. The order matters to the tests:
    // locations come before the solution, so a cut in the solution leaves the nodes whole.
    void build()
    {
        std::vector<int> head(100, 0);
        std::memcpy(&head[9], "18.2", 4);
        record(kRecInt, head);
        // The version text must keep its byte order in a reversed file. The record starts at word
        // 0, so its data word 9 is word 2 + 9.
        kind[2 + 9] = 2;
        // 7001 / 8 gives 875 elements over 7000 nodes; the last node belongs to no element.
        const int ne = kNodes / 8;
        std::vector<int> res(80, 0);
        res[0] = 12;
        res[2] = kNodes;
        res[3] = 1;
        res[4] = 3;
        res[6] = ne;
        res[8] = 1;
        int resAt = record(kRecInt, res);
        record(kRecInt, {1, 2, 3});
        std::vector<int> nod(kNodes);
        for (int i = 0; i < kNodes; i++)
            nod[(size_t)i] = number(i);
        int nodAt = record(kRecInt, nod);
        std::vector<int> elm(ne);
        for (int e = 0; e < ne; e++)
            elm[(size_t)e] = e + 1;
        int elmAt = record(kRecInt, elm);
        int dsiAt = record(kRecInt, {0, 0});
        std::vector<int> geo(80, 0);
        geo[1] = 1;
        geo[3] = kNodes;
        int geoAt = record(kRecInt, geo);
        int etyTable = record(kRecInt, {0});
        std::vector<int> ety(200, 0);
        ety[0] = 1;
        ety[1] = 185;
        ety[60] = 8;
        ety[93] = 8;
        int etyAt = record(kRecInt, ety);
        // Two words for each element, of which only the first is filled in below; the second stays
        // 0.
        int eidTable = record(kRecInt, std::vector<int>(2 * (size_t)ne, 0));
        for (int e = 0; e < ne; e++)
        {
            std::vector<int> rec(18, 0);
            rec[1] = 1;
            rec[8] = e + 1;
            // A collapsed solid repeats its fifth corner in the last three places. Element 2 with
            // ordered numbers gets 17 18 19 20 21 21 21 21.
            for (int k = 0; k < 8; k++)
                rec[10 + (size_t)k] = number(8 * e + (collapsed(e) && k > 4 ? 4 : k));
            // The entry is a distance from the table's own start, not a file position. The first
            // element record follows the table's 1750 + 3 words, so its entry is 1753, and each
            // later one is 21 more.
            w[(size_t)eidTable + 2 + 2 * (size_t)e] = record(kRecInt, rec) - eidTable;
        }
        int loc = (int)w.size();
        locationAt = loc;
        for (int i = 0; i < kNodes; i++)
        {
            const double* a = angles(i);
            record(0, dbl({(double)number(i), (double)i, -0.5 * i, 0.25, a[0], a[1], a[2]}), 1);
        }
        int set = (int)w.size();
        std::vector<int> sol(200, 0);
        sol[4] = 1;
        sol[19] = 3;
        int solAt = record(kRecInt, sol);
        record(0, dbl({1.0}), 1);
        std::vector<double> d(3 * (size_t)kNodes);
        for (int i = 0; i < kNodes; i++)
            for (int c = 0; c < 3; c++)
                d[3 * (size_t)i + (size_t)c] = value(i, c);
        if (single)
        {
            // The reals are stored as bit patterns in whole words and keep kind 0, so the plain
            // 4-byte swap in save() is right for them.
            std::vector<int> f(d.size());
            for (size_t k = 0; k < d.size(); k++)
            {
                float v = (float)d[k];
                std::memcpy(&f[k], &v, 4);
            }
            solutionAt = record(kRecReduced, f);
        }
        else
            solutionAt = record(0, dbl(d), 1);
        // These pointers are positions from the start of the file, while the element type and
        // solution entries further down are distances from their table or set.
        w[(size_t)resAt + 2 + 14] = nodAt;
        w[(size_t)resAt + 2 + 13] = elmAt;
        w[(size_t)resAt + 2 + 10] = dsiAt;
        w[(size_t)resAt + 2 + 15] = geoAt;
        w[(size_t)dsiAt + 2] = set;
        w[(size_t)geoAt + 2 + 26] = loc;
        w[(size_t)geoAt + 2 + 28] = eidTable;
        w[(size_t)geoAt + 2 + 20] = etyTable;
        w[(size_t)etyTable + 2] = etyAt - etyTable;
        w[(size_t)solAt + 2 + 104] = solutionAt - set;
    }
    // the file, in the other byte order when reverse; keep words of it
    std::string save(bool reverse, size_t keep) const
    {
        std::vector<int> out = w;
        if (reverse)
            for (size_t i = 0; i < out.size(); i++)
            {
                if (kind[i] == 2)
                    continue;
                if (kind[i] == 1)
                {
                    // A double is swapped as one 8-byte value, which also exchanges its two words;
                    // swapping each word alone would leave the halves in the wrong order.
                    uint64_t v;
                    std::memcpy(&v, &out[i], 8);
                    v = __builtin_bswap64(v);
                    std::memcpy(&out[i], &v, 8);
                    i++;
                    continue;
                }
                out[i] = (int)__builtin_bswap32((unsigned)out[i]);
            }
        std::string path = test_vdm_ansscratch::scratchDir("kitansbulk") + "/bulk.rst";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f)
        {
            // `keep` counts words, not bytes, and a value past the end writes the whole file.
            std::fwrite(out.data(), 4, keep < out.size() ? keep : out.size(), f);
            std::fclose(f);
        }
        return path;
    }
};

// Reads the one dataset of that name into kNodes rows of `cols` floats. When the name does not
// match exactly once, the check fails and the rows come back holding `init`, so the caller's
// comparisons fail too instead of reading an unknown index.
std::vector<float> readNamed(vdm_ANSLib* lib, const char* name, int cols, float init)
{
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(lib->frame.library, name, 1, &idx, &n);
    EXPECT_EQ(n, 1) << name;
    std::vector<float> v((size_t)kNodes * cols, init);
    if (n == 1)
        vdm_ANSLibReadDataset(lib, idx, v.data());
    return v;
}
} // namespace test_vdm_ansbulk

using namespace test_vdm_ansbulk;

TEST(VdmANSBulk, EveryNodeGetsItsOwnValuesAcrossBufferRefills)
{
    // ordered numbers are their own places; others go through a map
    for (int variant = 0; variant < 16; variant++)
    {
        // The four low bits of the variant are the switches: variant 5 is byte lengths, doubles,
        // reversed order and numbers with gaps.
        const int bytes = variant & 1, single = (variant >> 1) & 1;
        const int reverse = (variant >> 2) & 1, ordered = (variant >> 3) & 1;
        SCOPED_TRACE(std::to_string(bytes) + " " + std::to_string(single) + " " +
                     std::to_string(reverse) + " " + std::to_string(ordered));
        File f;
        f.bytes = bytes != 0;
        f.single = single != 0;
        f.ordered = ordered != 0;
        f.build();
        std::string path = f.save(reverse != 0, f.w.size());
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), VDM_ANSLIB_TYPE);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        ASSERT_EQ(lib->frame.numnp, kNodes);
        std::vector<float> x = readNamed(lib, "X.N", 3, -99.0f);
        std::vector<float> d = readNamed(lib, "D.N:1:1", 6, -99.0f);
        int wrongX = 0, wrongD = 0, firstWrong = -1;
        for (int i = 0; i < kNodes; i++)
        {
            const float* xi = &x[3 * (size_t)i];
            const float* di = &d[6 * (size_t)i];
            // Exact comparison works because all coordinates and solution values are multiples of
            // 1/8 small enough for a float to hold without rounding.
            bool okX = xi[0] == (float)i && xi[1] == (float)(-0.5 * i) && xi[2] == 0.25f;
            // The file has only three displacements per node; the other three columns must be set
            // to 0, not left at -99.
            bool okD = di[3] == 0.0f && di[4] == 0.0f && di[5] == 0.0f;
            for (int c = 0; c < 3; c++)
                okD = okD && di[c] == (float)File::value(i, c);
            wrongX += !okX;
            wrongD += !okD;
            if ((!okX || !okD) && firstWrong < 0)
                firstWrong = i;
        }
        EXPECT_EQ(wrongX, 0) << "first at node index " << firstWrong;
        EXPECT_EQ(wrongD, 0) << "first at node index " << firstWrong;
        vdm_ANSLibEnd(lib);
        std::remove(path.c_str());
        std::remove(path.substr(0, path.rfind('/')).c_str());
    }
}

TEST(VdmANSBulk, SolutionCutShortLeavesTheInitialFill)
{
    for (int reverse = 0; reverse < 2; reverse++)
    {
        SCOPED_TRACE(reverse);
        File f;
        f.build();
        // the file ends in the middle of the solution's values: its
        // trailer and last rows are missing
        std::string path = f.save(reverse != 0, (size_t)f.solutionAt + 2 + 3 * kNodes);
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), VDM_ANSLIB_TYPE);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        std::vector<float> x = readNamed(lib, "X.N", 3, -99.0f);
        // The node records lie before the cut, so the last node must still have its place.
        EXPECT_EQ(x[3 * (size_t)(kNodes - 1)], (float)(kNodes - 1));
        std::vector<float> d = readNamed(lib, "D.N:1:1", 6, -99.0f);
        int changed = 0;
        // The fill meant here is 0, not the caller's -99. The cut leaves 10501 and a half of 21003
        // doubles, so rows up to index 3499 are complete in the file, yet even they must come back
        // as 0.
        for (float v : d)
            changed += v != 0.0f;
        EXPECT_EQ(changed, 0);
        vdm_ANSLibEnd(lib);
        std::remove(path.c_str());
        std::remove(path.substr(0, path.rfind('/')).c_str());
    }
}

TEST(VdmANSBulk, NoThreadReadsOnBetweenCallsOrAfterAFailedOpen)
{
    // Threads are compared with this count, so others already running in the process do not
    // matter.
    const int before = test_vdm_ansscratch::readAheadThreads();
    File f;
    f.build();
    std::string whole = f.save(false, f.w.size());
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, whole.c_str(), VDM_ANSLIB_TYPE);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before);
    std::vector<float> d = readNamed(lib, "D.N:1:1", 6, -99.0f);
    // The last node's second value, 8000 / 8 = 1000, shows that the read went through to the end
    // of the solution.
    EXPECT_EQ(d[6 * (size_t)(kNodes - 1) + 1], (float)File::value(kNodes - 1, 1));
    EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before);
    vdm_ANSLibEnd(lib);
    std::remove(whole.c_str());

    // the file ends among the node locations, many buffers in
    std::string cut = f.save(false, (size_t)f.locationAt + 17 * 5000 + 5);
    lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, cut.c_str(), VDM_ANSLIB_TYPE);
    EXPECT_NE(vdm_ANSLibError(lib), 0);
    EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), before);
    vdm_ANSLibEnd(lib);
    std::remove(cut.c_str());
}

TEST(VdmANSBulk, TurnedNodesAmongManyInEitherByteOrder)
{
    for (int reverse = 0; reverse < 2; reverse++)
    {
        SCOPED_TRACE(reverse);
        File f;
        f.ordered = true;
        f.turned = true;
        f.build();
        std::string path = f.save(reverse != 0, f.w.size());
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, path.c_str(), VDM_ANSLIB_TYPE);
        ASSERT_EQ(vdm_ANSLibError(lib), 0);
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(lib->frame.library, "DOF.CID.N", 1, &idx, &n);
        ASSERT_EQ(n, 1);
        std::vector<int> cid(kNodes, -1);
        vdm_ANSLibReadDataset(lib, idx, cid.data());
        // The system's number is not fixed by the test: it is taken from index 3, the first turned
        // node, and all other turned nodes must share it. Signed zeros and angles of 1e-31 must
        // give 0.
        int system = cid[3];
        EXPECT_GT(system, 0);
        int wrong = 0, firstWrong = -1;
        for (int i = 0; i < kNodes; i++)
            if (cid[(size_t)i] != (i % 5 == 3 ? system : 0) && wrong++ == 0)
                firstWrong = i;
        EXPECT_EQ(wrong, 0) << "first at node index " << firstWrong;
        std::vector<float> x = readNamed(lib, "X.N", 3, -99.0f);
        EXPECT_EQ(x[3 * (size_t)(kNodes - 2) + 1], (float)(-0.5 * (kNodes - 2)));
        vdm_ANSLibEnd(lib);
        std::remove(path.c_str());
    }
}

TEST(VdmANSBulk, SolidsAndPyramidsAmongThemKeepTheirOwnNodes)
{
    // every fifth solid from the third on collapses to a pyramid: runs of
    // one shape end and begin all through the mesh
    File f;
    f.ordered = true;
    f.pyramids = true;
    f.build();
    std::string path = f.save(false, f.w.size());
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), VDM_ANSLIB_TYPE);
    ASSERT_EQ(vdm_ANSLibError(lib), 0);
    vis_Connect* c = NULL;
    vdm_ANSLibGetConnect(lib, &c);
    ASSERT_NE(c, nullptr);
    const int ne = kNodes / 8;
    int numel = 0;
    vis_ConnectNumber(c, SYS_ELEM, &numel);
    ASSERT_EQ(numel, ne);
    int wrong = 0, firstWrong = -1;
    for (int e = 0; e < ne; e++)
    {
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, nix = 0;
        int ix[27] = {0};
        vis_ConnectTopology(c, e + 1, &shape, &maxi, &maxj, &maxk);
        vis_ConnectElemNode(c, e + 1, &nix, ix);
        const bool pyr = f.collapsed(e);
        // A node count outside 1 to 27 gives an empty list, which fails the comparison without
        // reading past ix.
        std::vector<int> got(ix, ix + (nix > 0 && nix <= 27 ? nix : 0)), want;
        // Numbers are ordered here, so element e owns 8e + 1 onwards: eight nodes for a solid, and
        // for a pyramid the first five, with the repeated corner listed once.
        for (int k = 0; k < (pyr ? 5 : 8); k++)
            want.push_back(8 * e + k + 1);
        // the pyramid's corners in the kit's order: compared as a set
        if (pyr)
            std::sort(got.begin(), got.end());
        bool ok = shape == (pyr ? SYS_SHAPE_PYRAMID : SYS_SHAPE_HEXAHEDRON) && maxi == 2 &&
                  got == want;
        if (!ok && wrong++ == 0)
            firstWrong = e;
    }
    EXPECT_EQ(wrong, 0) << "first at element index " << firstWrong;
    vdm_ANSLibEnd(lib);
    std::remove(path.c_str());
}
