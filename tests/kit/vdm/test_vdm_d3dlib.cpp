/*
 * Exercises the reader of a solver's result databases by writing small word streams to a scratch
 * directory, opening them and comparing named datasets with values computed by hand or by the
 * model. Some tests drive the family layer alone: member naming, gaps, byte order, word width and
 * position. Others open a whole database through Lib, which owns one reader and looks datasets up
 * by name. ReportCapture collects the errors an open raises, so a test expects either no report or
 * an exact text and code. In most synthetic states a value encodes its own place, such as 200 plus
 * the word index in state 2, so a misplaced read shows where it came from. The last tests open
 * databases from the data directory and check them against fixed numbers.
 */
#include "../kit_test_util.h"
#include "test_vdm_ansscratch.h"
#include "test_vdm_d3dwriter.h"
#include "readers/D3plotWriter.h"
#include "vdm_d3dfamily.h"
#include "vdm_d3dlib.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_readframe.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace test_vdm_d3dlib
{
using kittest::ReportCapture;
using test_vdm_ansscratch::scratchDir;
using test_vdm_d3dwriter::Model;
using test_vdm_d3dwriter::Words;
using test_vdm_d3dwriter::writeFile;

std::string dataDir()
{
    return corvex_test::DataPath("lsdyna");
}

// Owns one reader for the length of a scope: the member initialiser begins it and the destructor
// ends it, also when an ASSERT returns early from the test. Pass it by reference, because a copy
// would hold the same pointer and end it a second time.
struct Lib
{
    vdm_D3DLib* p = vdm_D3DLibBegin();
    ~Lib() { vdm_D3DLibEnd(p); }
    // Gives a dataset's zero-based index in the library that is current, or -1 when the name is
    // absent. It starts from frame.current and not from p, so that after vdm_ReadFrame_LibDataset
    // has stepped into a sub-library the same call searches that one. The cast back to the reader
    // type relies on the frame lying at the start of vdm_D3DLib.
    int find(const std::string& name)
    {
        vdm_ReadFrame* f = p->frame.current;
        vdm_D3DLib* c = (vdm_D3DLib*)f;
        int n = 0;
        vdm_LibraryNumDataset(c->frame.library, &n);
        for (int k = 0; k < n; k++)
        {
            char nm[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_LibraryInqDataset(c->frame.library, k, nm, &lrec, &nrow, &ncol, &type);
            if (name == nm)
                return k;
        }
        return -1;
    }
    // Collects, in library order, the names that begin with start; an empty start matches every
    // name. It reads p's own library even while a sub-library is current, unlike find. The colon
    // matters in a prefix such as "X.N:", which then counts one name for each state and leaves out
    // other datasets whose names merely begin alike.
    std::vector<std::string> names(const std::string& start)
    {
        std::vector<std::string> out;
        int n = 0;
        vdm_LibraryNumDataset(p->frame.library, &n);
        for (int k = 0; k < n; k++)
        {
            char nm[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_LibraryInqDataset(p->frame.library, k, nm, &lrec, &nrow, &ncol, &type);
            if (std::string(nm).compare(0, start.size(), start) == 0)
                out.push_back(nm);
        }
        return out;
    }
    // Reads a dataset of floats into an array sized from the library's own record length, so the
    // caller checks the size before indexing. Integer datasets must not go through here; the tests
    // read those into int arrays with vdm_D3DLibReadDataset. A missing name records a failure and
    // returns an empty vector, and the prefill of -7 makes values that the read left untouched
    // stand out.
    std::vector<float> floats(const std::string& name)
    {
        int k = find(name);
        EXPECT_GE(k, 0) << name;
        if (k < 0)
            return {};
        vdm_D3DLib* c = (vdm_D3DLib*)p->frame.current;
        char nm[256];
        int64_t lrec = 0;
        int nrow, ncol, type;
        vdm_LibraryInqDataset(c->frame.library, k, nm, &lrec, &nrow, &ncol, &type);
        // complex values hold two floats
        std::vector<float> v((size_t)lrec * (type == SYS_COMPLEX ? 2 : 1), -7.0f);
        // The index came from the current library while the read is asked of the outer reader, so
        // both must refer to the same selection; nothing may change the current library between
        // find and this call.
        vdm_D3DLibReadDataset(p, k, v.data());
        return v;
    }
    // Reads one float attribute by walking the dataset's attributes until the name matches. The
    // index comes from find but is used on the outer library, so call it only while no sub-library
    // is selected. The attribute must be a single float, as only one is provided for the value.
    float attribute(const std::string& name, const std::string& att)
    {
        int k = find(name);
        vdm_Dataset* ds = NULL;
        vdm_LibraryGetDataset(p->frame.library, k, &ds);
        int n = 0;
        vdm_LibraryNumAttribute(p->frame.library, k, &n);
        for (int a = 0; a < n; a++)
        {
            char an[256];
            int len = 0, type = 0;
            vdm_LibraryInqAttribute(p->frame.library, k, a, an, &len, &type);
            if (att == an)
            {
                float v = 0;
                vdm_LibraryAttValue(p->frame.library, k, a, &v);
                return v;
            }
        }
        // NAN compares unequal to every number, so the comparison in the calling test fails as
        // well and cannot pass by chance on a default value.
        ADD_FAILURE() << "no attribute " << att << " on " << name;
        return NAN;
    }
    // coordinates of the node with the given user id
    std::vector<float> node(int id)
    {
        // Association 10 carries the user ids, so the search compares those and not the internal
        // numbers, which run from 1 to numnp. An id that is not in the mesh gives an empty vector,
        // which expectNear then rejects by its size check.
        vis_Connect* c = p->frame.connect;
        for (int i = 1; i <= p->frame.numnp; i++)
        {
            int aid = 0;
            vis_ConnectNodeAssoc(c, 10, 1, &i, &aid);
            if (aid == id)
            {
                float x[1][3];
                vis_ConnectCoords(c, 1, &i, x);
                return {x[0][0], x[0][1], x[0][2]};
            }
        }
        return {};
    }
};

// Compares element by element after the sizes agree; the ASSERT on the sizes leaves only this
// helper, so the calling test goes on after a mismatch. A tolerance of 0 asks for exact equality,
// which holds for the small whole numbers most tests write.
void expectNear(const std::vector<float>& got, const std::vector<float>& want, float tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); k++)
        EXPECT_NEAR(got[k], want[k], tol) << "at " << k;
}

// Writes one word list as a single file and returns its path. By default the words are 4 bytes and
// little-endian. A failed write is recorded as a test failure, but the path is returned all the
// same.
std::string writeWords(const std::string& dir, const std::string& name, const Words& w,
                       int size = 4, bool big = false, int half = 0)
{
    std::string path = dir + "/" + name;
    EXPECT_TRUE(writeFile(path, w.bytes(size, big, half)));
    return path;
}

// a word size, byte order and integer half of 8-byte words
struct Form
{
    int size;
    bool big;
    int half;
    std::string name() const
    {
        return std::to_string(size) + (big ? " big" : " little") + " half " + std::to_string(half);
    }
};

// The half matters only for 8-byte words, where an integer fills one of the two 4-byte halves.
// That makes two forms of 4-byte words and four of 8-byte words, which is every combination of
// size, order and half.
const Form kEveryForm[] = {{4, false, 0}, {4, true, 0}, {8, false, 0},
                           {8, false, 1}, {8, true, 0}, {8, true, 1}};

// the model written in the form at path and opened into lib without a report
::testing::AssertionResult openForm(Lib& lib, const Model& m, const std::string& path,
                                    const Form& form)
{
    if (!m.write(path, form.size, form.big, form.half))
        return ::testing::AssertionFailure() << "not written: " << path;
    // The capture covers only the open: it ends with this function, so a report raised by later
    // reads does not reach it. Returning an AssertionResult lets the caller stop with ASSERT_TRUE
    // and still see the first report's text.
    ReportCapture cap;
    vdm_D3DLibOpen(lib.p, 0, path.c_str(), 7);
    if (!cap.reports().empty())
        return ::testing::AssertionFailure() << cap.reports()[0].text;
    return ::testing::AssertionSuccess();
}

// Member 0 is the bare base name. Two digits serve up to 98, and from 99 on the number takes
// three, so 99 gives d3plot099 and not d3plot99. Each call also leaves the bare file name in
// paths[1], while paths[2] keeps the directory with its closing slash.
TEST(D3DFamily, MemberNamesTakeTwoDigitsThenThree)
{
    vdm_D3DFamily f;
    vdm_D3DFamilyInit(&f);
    vdm_D3DFamilySetBase(&f, "/data/run/d3plot");
    char name[VDM_D3DFAMILY_PATH];
    const struct
    {
        int n;
        const char* path;
        const char* file;
    } rows[] = {{0, "/data/run/d3plot", "d3plot"},
                {1, "/data/run/d3plot01", "d3plot01"},
                {98, "/data/run/d3plot98", "d3plot98"},
                {99, "/data/run/d3plot099", "d3plot099"},
                {100, "/data/run/d3plot100", "d3plot100"}};
    for (const auto& r : rows)
    {
        vdm_D3DFamilyMemberName(&f, r.n, name);
        EXPECT_STREQ(name, r.path);
        EXPECT_STREQ(f.paths[1], r.file);
    }
    EXPECT_STREQ(f.paths[2], "/data/run/");
}

// Members 2 to 4 are absent, so the step from member 1 must land on 5 with status 0. The next step
// finds nothing and gives status 1 with member -1, the sign that the family has ended. The second
// family has a member, but too far away for the search to reach it.
TEST(D3DFamily, NextMemberBridgesGapsAndEndsAfterTwoHundred)
{
    std::string dir = scratchDir("d3dfam");
    Words w;
    w.i(1);
    writeWords(dir, "d3plot", w);
    writeWords(dir, "d3plot01", w);
    writeWords(dir, "d3plot05", w);
    writeWords(dir, "far", w);
    writeWords(dir, "far231", w); // 230 missing after far
    vdm_D3DFamily f;
    vdm_D3DFamilyInit(&f);
    vdm_D3DFamilySetBase(&f, (dir + "/d3plot").c_str());
    ASSERT_EQ(vdm_D3DFamilyOpenMember(&f, 1), 1);
    int st = -1;
    vdm_D3DFamilyNextMember(&f, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(f.member, 5);
    EXPECT_STREQ(f.paths[1], "d3plot05");
    vdm_D3DFamilyNextMember(&f, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(f.member, -1);

    // The same family object is given another base here. Its only other member is 231, behind a
    // gap of 230, so the walk must end although that file exists.
    vdm_D3DFamilySetBase(&f, (dir + "/far").c_str());
    ASSERT_EQ(vdm_D3DFamilyOpenMember(&f, 0), 1);
    vdm_D3DFamilyNextMember(&f, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(f.member, -1);
    vdm_D3DFamilyClose(&f);
}

TEST(D3DFamily, LongReadsInEveryFormMatchWordByWord)
{
    // long enough to go straight into the caller's array, and for 8-byte
    // words to be narrowed in place over several reads
    std::string dir = scratchDir("d3dfam");
    const int n = 20001;
    Words w;
    w.i(7);
    // The values 0.5 * k - 3 are exact in single precision up to the last one, 9997, so they can
    // be compared with ==. Index 5 holds 1e-40 instead, which lies below the normal float range,
    // and is checked apart from the others.
    for (int k = 0; k < n; k++)
        w.r(k == 5 ? 1e-40 : 0.5 * k - 3.0);
    w.i(-3);
    w.i(123456);
    for (const Form& form : kEveryForm)
    {
        SCOPED_TRACE(form.name());
        std::string path = writeWords(dir, "long", w, form.size, form.big, form.half);
        vdm_D3DFamily f;
        vdm_D3DFamilyInit(&f);
        vdm_D3DFamilySetBase(&f, path.c_str());
        ASSERT_EQ(vdm_D3DFamilyOpenMember(&f, 0), 1);
        // Opening a member does not tell the family how its words look, so the test sets this by
        // hand before the first read. For 8-byte words units is 2, the number of 4-byte pieces in
        // a word. Setting swap for big-endian files assumes a little-endian machine.
        f.wide = form.size == 8;
        f.units = form.size / 4;
        f.swap = form.big;
        f.half = form.half;
        int first = 0, last[2] = {};
        std::vector<float> r((size_t)n, -1.0f);
        int st = 0;
        vdm_D3DFamilyRead(&f, 1, 1, &first, &st);
        ASSERT_EQ(st, 0);
        vdm_D3DFamilyRead(&f, n, 2, r.data(), &st);
        ASSERT_EQ(st, 0);
        // The position counts bytes, not words: after one integer and 20001 reals it is 80008 for
        // 4-byte words and 160016 for 8-byte words. The two integers read next would come out
        // wrong if the long read had stopped one word off.
        EXPECT_EQ(f.position, (int64_t)(1 + n) * form.size);
        vdm_D3DFamilyRead(&f, 2, 1, last, &st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(first, 7);
        EXPECT_EQ(last[0], -3);
        EXPECT_EQ(last[1], 123456);
        // Counting the mismatches gives one failure with a number instead of up to twenty thousand
        // lines of output.
        int wrong = 0;
        for (int k = 0; k < n; k++)
            if (k != 5 && r[(size_t)k] != (float)(0.5 * k - 3.0))
                wrong++;
        EXPECT_EQ(wrong, 0);
        if (form.size == 8)
        {
            EXPECT_EQ(r[5], 0.0f);
        }
        vdm_D3DFamilyClose(&f);
    }
}

// The first member holds ten words, or 40 bytes, and the second holds one. The test fixes two
// rules: a read that does not fit is refused whole and moves nothing, and a skip that lands
// exactly on the end stays in the member. Only the next skip crosses over.
TEST(D3DFamily, ReadPastMemberEndMovesNothingAndSkipStaysAtExactEnd)
{
    std::string dir = scratchDir("d3dfam");
    Words w;
    for (int k = 0; k < 10; k++)
        w.i(k);
    Words next;
    next.i(77);
    writeWords(dir, "f", w);
    writeWords(dir, "f01", next);
    vdm_D3DFamily f;
    vdm_D3DFamilyInit(&f);
    vdm_D3DFamilySetBase(&f, (dir + "/f").c_str());
    ASSERT_EQ(vdm_D3DFamilyOpenMember(&f, 0), 1);
    int v[10] = {};
    int st = -1;
    vdm_D3DFamilyRead(&f, 4, 1, v, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v[3], 3);
    EXPECT_EQ(f.position, 16);
    // Four words are read and six remain, so a request for seven gives status 1 with the position
    // still at byte 16. The read of two that follows starts with the value 4, which shows that no
    // word was lost.
    vdm_D3DFamilyRead(&f, 7, 1, v, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(f.position, 16);
    EXPECT_EQ(f.member, 0);
    EXPECT_EQ(v[0], 0); // nothing was read over the earlier values
    vdm_D3DFamilyRead(&f, 2, 1, v, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v[0], 4);
    vdm_D3DFamilySkip(&f, 4, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(f.member, 0);
    EXPECT_EQ(f.position, 40);
    vdm_D3DFamilySkip(&f, 0, &st);
    EXPECT_EQ(f.member, 0);
    // one word further crosses into the next member
    vdm_D3DFamilySeek(&f, 0, 36);
    vdm_D3DFamilySkip(&f, 1, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(f.member, 0);
    vdm_D3DFamilySkip(&f, 1, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(f.member, 1);
    EXPECT_EQ(f.position, 4);
    vdm_D3DFamilyClose(&f);
}

// Checks single 8-byte words, while the long-read test checks many at a time. The integer sits in
// either half of its word, and -7 checks that the sign survives. The double 1e-40 must narrow to
// exactly zero and not to a tiny float.
TEST(D3DFamily, WideWordsInEveryOrderAndHalf)
{
    std::string dir = scratchDir("d3dfam");
    Words w;
    w.i(123456);
    w.r(2.5);
    w.r(1e-40);
    w.i(-7);
    for (int big = 0; big < 2; big++)
        for (int half = 0; half < 2; half++)
        {
            std::string path = writeWords(dir, "w", w, 8, big != 0, half);
            vdm_D3DFamily f;
            vdm_D3DFamilyInit(&f);
            vdm_D3DFamilySetBase(&f, path.c_str());
            ASSERT_EQ(vdm_D3DFamilyOpenMember(&f, 0), 1);
            f.wide = 1;
            f.units = 2;
            f.swap = big;
            f.half = half;
            int i0 = 0, i3 = 0;
            float r[2] = {-1, -1};
            int st = 0;
            vdm_D3DFamilyRead(&f, 1, 1, &i0, &st);
            vdm_D3DFamilyRead(&f, 2, 2, r, &st);
            vdm_D3DFamilyRead(&f, 1, 1, &i3, &st);
            EXPECT_EQ(st, 0);
            EXPECT_EQ(i0, 123456);
            EXPECT_EQ(r[0], 2.5f);
            EXPECT_EQ(r[1], 0.0f);
            EXPECT_EQ(i3, -7);
            vdm_D3DFamilyClose(&f);
        }
}

// One control word holds both the deletion option and the number of points across the thickness. A
// positive word gives option 0, and the boundary is at -10000, which still means option 1 with
// 10000 points, while -10005 means option 2 with 5. The thousands above that carry no points, so
// 10003 gives 3 and -20004 gives 4.
TEST(D3DLib, DeletionOptionAndIntegrationPoints)
{
    const int rows[][3] = {{-3, 1, 3},     {-10000, 1, 10000}, {-10005, 2, 5},
                           {-20004, 2, 4}, {10003, 0, 3},      {4, 0, 4}};
    for (const auto& r : rows)
    {
        int opt = -1, maxint = -1;
        vdm_D3DLibDeletion(r[0], &opt, &maxint);
        EXPECT_EQ(opt, r[1]) << r[0];
        EXPECT_EQ(maxint, r[2]) << r[0];
    }
}

// The header is otherwise mostly zeros, but word 15 must hold a dimension the reader accepts,
// since this is what tells the byte order; with a wrong one the open would stop with another
// message. Word 51 then brings the refusal, in both orders, and the type stays 0.
TEST(D3DLib, FemzipWordRefusedInBothOrdersAndTypeFortyFive)
{
    std::string dir = scratchDir("d3dlib");
    Words w;
    for (int k = 0; k < 64; k++)
        w.i(k == 15 ? 4 : k == 51 ? 76893465 : 0);
    for (int big = 0; big < 2; big++)
    {
        std::string path = writeWords(dir, "d3plot", w, 4, big != 0);
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, path.c_str(), 7);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FILE);
        EXPECT_EQ(cap.reports()[0].text, "ZID_LIBAPI_FEMZIP support not compiled");
        EXPECT_EQ(lib.p->frame.type, 0);
    }
    // Type 45 is refused by its number: the path names a file that was never written, yet the text
    // is the refusal for the format and not the one for a missing file. vdm_D3DLibError keeps the
    // same code for callers that install no capture.
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/none").c_str(), 45);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "ZID_LIBAPI_FEMZIP support not compiled");
    EXPECT_EQ(vdm_D3DLibError(lib.p), SYS_ERROR_FILE);
}

// The refusals carry different codes and texts, and each one names the path so that a user can
// find the file. The first header is a complete, valid model except for its code word, so nothing
// else can be the cause. In these cases the type is checked to be 0 wherever a file was found and
// read.
TEST(D3DLib, BadHeadersAreRefused)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.word17 = 7;
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    {
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
        EXPECT_EQ(cap.reports()[0].text,
                  "Not a state database (code word 7, 6 expected), filename= " + dir + "/d3plot");
        EXPECT_EQ(lib.p->frame.type, 0);
    }
    {
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, (dir + "/missing").c_str(), 7);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text, "filename= " + dir + "/missing");
    }
    // a header cut short, and one whose dimension word reads 4, 5 or 7 in
    // neither byte order, are refused with the reason and the file's path
    Words shortfile;
    shortfile.i(1);
    writeWords(dir, "short", shortfile);
    Words nodim;
    for (int k = 0; k < 64; k++)
        nodim.i(k == 15 ? 9 : 0);
    writeWords(dir, "nodim", nodim);
    for (const char* name : {"short", "nodim"})
    {
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, (dir + "/" + name).c_str(), 7);
        ASSERT_EQ(cap.reports().size(), 1u) << name;
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT) << name;
        EXPECT_EQ(cap.reports()[0].text, "Not a state database, filename= " + dir + "/" + name);
        EXPECT_EQ(lib.p->frame.type, 0) << name;
    }
}

// Writes the same model to the same path in each form and expects the same datasets, so word size,
// byte order and integer half must not show in the result. The one permitted difference is the
// tiny first coordinate, which 8-byte words turn into zero and 4-byte words keep.
TEST(D3DLib, OneModelInEveryWordFormReadsTheSame)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.tinyFirst = true;
    for (const Form& form : kEveryForm)
    {
        SCOPED_TRACE(form.name());
        Lib lib;
        ASSERT_TRUE(openForm(lib, m, dir + "/d3plot", form));
        EXPECT_EQ(lib.p->frame.numnp, 12);
        EXPECT_EQ(lib.p->frame.numel, 2);
        EXPECT_STREQ(lib.p->title, "made by the test writer");
        EXPECT_NEAR(lib.p->version, 971.0f, 1e-3);
        // Dataset numbers count states from 1, while the model's disp counts them from 0, so X.N:2
        // is compared with disp(1, ...). The 36 values are twelve nodes with three components
        // each.
        std::vector<float> x1 = lib.floats("X.N:1"), x2 = lib.floats("X.N:2");
        ASSERT_EQ(x2.size(), 36u);
        for (int n = 0; n < 12; n++)
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(x2[3 * (size_t)n + (size_t)c], m.disp(1, n, c));
        // a double too small for single precision reads as zero
        if (form.size == 8)
            EXPECT_EQ(x1[0], 0.0f);
        else
            EXPECT_LT(std::fabs(x1[0]), 1e-39f);
        EXPECT_EQ(x1[1], m.disp(0, 0, 1));
        std::vector<float> v = lib.floats("V.N:2");
        ASSERT_EQ(v.size(), 36u);
        EXPECT_EQ(v[35], -12.0f - 1.0f);
        // Each solid has seven words in the state, six stresses and the plastic strain. The
        // stresses are therefore words 0 to 5 and 7 to 12, and words 6 and 13 go to the plastic
        // strain dataset checked next, which is why 206 is missing in this list.
        expectNear(lib.floats("S.E:2"),
                   {200, 201, 202, 203, 204, 205, 207, 208, 209, 210, 211, 212}, 0.0f);
        expectNear(lib.floats("E.[EQUIV,PLAST].E:2"), {206, 213}, 0.0f);
        EXPECT_EQ(lib.attribute("X.N:2", "Time"), 0.5f);
        EXPECT_EQ(lib.attribute("X.N:2", "KineticEnergy"), 11.0f);
        int k = lib.find("PARAMETER.INT.T");
        ASSERT_GE(k, 0);
        // This dataset holds integers, so it is read directly and not with floats. The buffer must
        // be at least as long as the dataset, because the read is given no length.
        std::vector<int> ints(200, -5);
        vdm_D3DLibReadDataset(lib.p, k, ints.data());
        EXPECT_EQ(ints[0], 12);
        EXPECT_EQ(ints[1], 2);
        EXPECT_EQ(ints[2], 3);
        EXPECT_EQ(ints[13], 7);
        k = lib.find("PARAMETER.HOL.T");
        ASSERT_GE(k, 0);
        // The fill with 'x' shows that the reader writes the closing zeros itself: each
        // EXPECT_STREQ stops at a zero byte, and without one the comparison would run on into the
        // fill.
        std::vector<char> hol(800, 'x');
        vdm_D3DLibReadDataset(lib.p, k, hol.data());
        EXPECT_STREQ(hol.data(), "made by the test writer");
        EXPECT_STREQ(hol.data() + 80, "LS/DYNA");
        EXPECT_STREQ(hol.data() + 96, "   971.00000");
    }
}

// An element whose node list repeats a node is reduced to the shape that its distinct nodes form.
// The solid 1 2 3 4 5 5 6 6 becomes a wedge with the triangles 4 3 6 and 1 2 5, so its nodes come
// out reordered, not just shortened. Elements are numbered through the types, so the two shells
// are elements 4 and 5 behind three solids.
TEST(D3DLib, RepeatedNodesGiveTheSmallerShapes)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.solids = {{1, 2, 3, 4, 4, 4, 4, 4}, {1, 2, 3, 4, 5, 5, 6, 6}, {1, 2, 3, 4, 5, 6, 7, 8}};
    m.shells = {{9, 10, 11, 11}, {9, 10, 11, 12}};
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    vis_Connect* c = lib.p->frame.connect;
    const struct
    {
        int elem, shape;
        std::vector<int> nodes;
        int feature;
    } rows[] = {{1, 4, {1, 2, 3, 4}, 1},
                {2, 6, {4, 3, 6, 1, 2, 5}, 1},
                {3, 7, {1, 2, 3, 4, 5, 6, 7, 8}, 1},
                {4, 2, {9, 10, 11}, 2},
                {5, 3, {9, 10, 11, 12}, 2}};
    for (const auto& r : rows)
    {
        int shape = -1, maxi, maxj, maxk, n = 0, ix[20] = {}, feat = -1;
        vis_ConnectTopology(c, r.elem, &shape, &maxi, &maxj, &maxk);
        vis_ConnectElemNode(c, r.elem, &n, ix);
        vis_ConnectElemAssoc(c, 0, 1, &r.elem, &feat);
        EXPECT_EQ(shape, r.shape) << r.elem;
        EXPECT_EQ(std::vector<int>(ix, ix + n), r.nodes) << r.elem;
        EXPECT_EQ(feat, r.feature) << r.elem;
    }
}

// The file stores the points of a shell in an order other than through the thickness: its second
// point is the first section, its first point the middle one. Words 21 to 26 therefore come before
// words 14 to 19 in the stresses, and the plastic strains follow the same order with 227, 220 and
// 234.
TEST(D3DLib, ShellPointsGoToSectionsInThicknessOrder)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.shells = {{9, 10, 11, 12}};
    m.ioshl = 1000;
    m.word36 = 3;
    // The record has 33 words: three points with six stresses and a plastic strain each make 21,
    // then come eight resultants, then the thickness, two element values and the energy. Nothing
    // is left over for strains, which is why istrn must be 0.
    m.nv2d = 3 * 7 + 8 + 4;
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    EXPECT_EQ(lib.p->istrn, 0);
    // state 2 writes 200 + word index; the shell's record starts at word 14
    std::vector<float> s = lib.floats("S.E:2");
    ASSERT_EQ(s.size(), 30u);
    expectNear(
        std::vector<float>(s.begin() + 12, s.end()),
        {221, 222, 223, 224, 225, 226, 214, 215, 216, 217, 218, 219, 228, 229, 230, 231, 232, 233},
        0.0f);
    expectNear(lib.floats("E.[EQUIV,PLAST].E:2"), {206, 213, 227, 220, 234}, 0.0f);
    // There is a value for each of the three elements, so the shell is at index 2. The thickness
    // is word 14 + 21 + 8 = 43 of the element block, hence 243, and the energy three words later
    // gives 246.
    std::vector<float> t = lib.floats("THICKNESS.E:2");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2], 243.0f);
    EXPECT_EQ(lib.floats("SE.E:2")[2], 246.0f);
    // the two element values after the thickness
    std::vector<float> sdv = lib.floats("SDV.[SHELL].E:2");
    ASSERT_EQ(sdv.size(), 6u);
    EXPECT_EQ(sdv[4], 244.0f);
    EXPECT_EQ(sdv[5], 245.0f);
    // The resultants are words 35 to 42 of the block, eight to an element. The dataset puts the
    // last three of them first, so it starts with 240 and only then goes back to 235.
    std::vector<float> f = lib.floats("SFM.E:2");
    ASSERT_EQ(f.size(), 24u);
    expectNear(std::vector<float>(f.begin() + 16, f.end()),
               {240, 241, 242, 235, 236, 237, 238, 239}, 0.0f);
    int k = lib.find("ELEM.SECT.E");
    ASSERT_GE(k, 0);
    int sections[3] = {}, one = 0, three = 0;
    vdm_D3DLibReadDataset(lib.p, k, sections);
    // The section dataset packs two numbers into one integer, so the expected values are built
    // with the same packing function. A solid has one section and the three-point shell has three.
    vut_packTypeId(0, 1, &one);
    vut_packTypeId(3, 3, &three);
    EXPECT_EQ(sections[0], one);
    EXPECT_EQ(sections[2], three);
}

// the values of state 2 (word k of the element block holds 200 + k) that
// the datasets of the many-shell model below take, element by element
struct ManyShellsWant
{
    std::vector<float> s, e, sfm, thick, se;
};

// Rebuilds the expected datasets from the record layout alone, without the reader. Elements
// without a record still get entries, filled with zeros, because the datasets have one place for
// each element. The largest value is near 60000, so all of them are exact as floats and the test
// can compare with ==.
ManyShellsWant manyShellsWant(const Model& m)
{
    ManyShellsWant w;
    const int order[3] = {1, 0, 2}; // sections in thickness order
    for (size_t e = 0; e < m.solids.size(); e++)
    {
        float b = 200.0f + 7.0f * (float)e;
        for (int c = 0; c < 6; c++)
            w.s.push_back(b + (float)c);
        w.e.push_back(b + 6.0f);
        w.sfm.insert(w.sfm.end(), 8, 0.0f);
        w.thick.push_back(0.0f);
        w.se.push_back(0.0f);
    }
    // Counts the words of the element block used so far, starting behind the solids. A rigid shell
    // leaves it unchanged: shell 0 starts at word 14, and shell 4, with the rigid shell 3 before
    // it, starts at 14 + 3 * 33 = 113 and not at 146.
    int64_t rec = 7 * (int64_t)m.solids.size();
    for (size_t k = 0; k < m.shells.size(); k++)
    {
        if (m.shellMat(k) == 2) // rigid: no record, nothing read
        {
            w.s.insert(w.s.end(), 18, 0.0f);
            w.e.insert(w.e.end(), 3, 0.0f);
            w.sfm.insert(w.sfm.end(), 8, 0.0f);
            w.thick.push_back(0.0f);
            w.se.push_back(0.0f);
            continue;
        }
        // From the base b the three points take 21 words and the resultants eight, so the
        // thickness is at b + 29 and the energy at b + 32. For the first shell b is 214, which
        // gives 243 and 246, the same numbers as in the single-shell test.
        float b = 200.0f + (float)rec;
        for (int j = 0; j < 3; j++)
        {
            for (int c = 0; c < 6; c++)
                w.s.push_back(b + (float)(7 * order[j] + c));
            w.e.push_back(b + (float)(7 * order[j] + 6));
        }
        const int sfm[8] = {5, 6, 7, 0, 1, 2, 3, 4};
        for (int c = 0; c < 8; c++)
            w.sfm.push_back(b + 21.0f + (float)sfm[c]);
        w.thick.push_back(b + 29.0f);
        w.se.push_back(b + 32.0f);
        rec += m.nv2d;
    }
    return w;
}

// The many records make a record straddle the boundary between two reads, where a reader that
// restarts wrongly would shift all values behind it. The rigid shells add the second danger, an
// element without words in the file. The outcome is compared as whole arrays, so one shifted value
// fails the test.
TEST(D3DLib, ElementValuesAcrossReadPiecesInEveryWordForm)
{
    // an element block longer than the reader's piece, records not dividing
    // it, rigid shells between; more nodes than one coordinate piece
    std::string dir = scratchDir("d3dlib");
    Model m;
    const int row = 200, nodes = 17000;
    for (int k = 0; k < nodes; k++)
    {
        m.xyz.push_back((float)(k % row));
        m.xyz.push_back((float)(k / row));
        m.xyz.push_back(0.0f);
    }
    m.solids = {{1, 2, 202, 201, 3, 4, 204, 203}, {5, 6, 206, 205, 7, 8, 208, 207}};
    for (int k = 0; k < 2100; k++)
    {
        // The nodes form a grid with 200 in a row, which leaves 199 cells in a row. The lower left
        // node of cell 199 is 1 * 200 + 0 + 1 = 201, the start of the second row, so no shell
        // spans the end of a row. Node numbers count from 1.
        int a = (k / (row - 1)) * row + k % (row - 1) + 1;
        m.shells.push_back({a, a + 1, a + row + 1, a + row});
        m.shellMats.push_back(k % 7 == 3 ? 2 : 1);
    }
    // The second material has type 20, the rigid one. The shells with k % 7 == 3 use it, which is
    // 300 of 2100, spread evenly so that they fall at different places within the read pieces.
    m.matTypes = {1, 20};
    m.ioshl = 1000;
    m.word36 = 3;
    m.nv2d = 3 * 7 + 8 + 4;
    const ManyShellsWant want = manyShellsWant(m);
    const Form forms[] = {{4, false, 0}, {4, true, 0}, {8, false, 0}, {8, true, 1}};
    for (const Form& form : forms)
    {
        SCOPED_TRACE(form.name());
        Lib lib;
        ASSERT_TRUE(openForm(lib, m, dir + "/d3plot", form));
        ASSERT_EQ(lib.p->frame.numel, 2102);
        EXPECT_EQ(lib.floats("S.E:2"), want.s);
        EXPECT_EQ(lib.floats("E.[EQUIV,PLAST].E:2"), want.e);
        EXPECT_EQ(lib.floats("SFM.E:2"), want.sfm);
        EXPECT_EQ(lib.floats("THICKNESS.E:2"), want.thick);
        EXPECT_EQ(lib.floats("SE.E:2"), want.se);
        std::vector<float> x = lib.floats("X.N:2");
        ASSERT_EQ(x.size(), 3u * nodes);
        int wrong = 0;
        for (int n = 0; n < nodes; n++)
            for (int c = 0; c < 3; c++)
                wrong += x[3 * (size_t)n + (size_t)c] == m.disp(1, n, c) ? 0 : 1;
        EXPECT_EQ(wrong, 0);
        // the mesh keeps the last node and every element's values
        EXPECT_EQ(lib.node(nodes), (std::vector<float>{(float)((nodes - 1) % row),
                                                       (float)((nodes - 1) / row), 0.0f}));
        vis_Connect* c = lib.p->frame.connect;
        // The whole-array calls must agree with the element order of the mesh, solids first and
        // shells after them. Association 10 gives user ids, 1 the material and 0 the feature,
        // which is 1 for solids and 2 for shells.
        std::vector<int> ids(2102), mats(2102), feats(2102);
        vis_ConnectElemAssocArray(c, 10, ids.data());
        vis_ConnectElemAssocArray(c, 1, mats.data());
        vis_ConnectElemAssocArray(c, 0, feats.data());
        for (int e = 0; e < 2102; e++)
        {
            EXPECT_EQ(ids[(size_t)e], e + 1);
            EXPECT_EQ(mats[(size_t)e], e < 2 ? 1 : m.shellMat((size_t)e - 2)) << e;
            EXPECT_EQ(feats[(size_t)e], e < 2 ? 1 : 2) << e;
        }
        // values no record gives take the undefined fill
        vdm_D3DLibSetMode(lib.p, 1, 1);
        std::vector<float> f = lib.floats("SFM.E:2");
        ASSERT_EQ(f.size(), want.sfm.size());
        // With all bits set the float is not a number and equals nothing, itself included, so the
        // bits are copied into an integer and compared there. Index 8 * (2 + 3) skips two solids
        // and three shells of eight values each. Index 16 is the first shell, which does have a
        // record.
        uint32_t bits = 0;
        std::memcpy(&bits, &f[0], 4);
        EXPECT_EQ(bits, 0xffffffffu);
        std::memcpy(&bits, &f[8 * (2 + 3)], 4); // the first rigid shell
        EXPECT_EQ(bits, 0xffffffffu);
        EXPECT_EQ(f[16], want.sfm[16]);
    }
}

// Extra nodes are given for solid 2 only. Solid 1 must stay a plain hexahedron with maxi 0, and
// solid 2 must come out with 20 nodes: its eight corners first, then the twelve nodes 13 to 24.
TEST(D3DLib, OnlyListedSolidsBecomeTwentyNodeHexahedra)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    for (int k = 0; k < 12; k++)
        m.xyz.insert(m.xyz.end(), {(float)k, 5.0f, 5.0f});
    m.times = {0.0f};
    Words w = m.base();
    // Set by index before anything is inserted. Control words lie in front of position 64, so the
    // insertions at 64 and later do not move them, but a change to a later word would have to
    // allow for the shift.
    w.w[57].i = 1;
    Words extra;
    extra.i(1);
    w.w.insert(w.w.begin() + 64, extra.w[0]);
    Words twenty;
    twenty.i(2);
    for (int n = 13; n <= 24; n++)
        twenty.i(n);
    // The record of the solid and its twelve nodes goes in front of the last word, because that
    // word is the end mark and must stay behind all geometry.
    w.w.insert(w.w.end() - 1, twenty.w.begin(), twenty.w.end());
    writeFile(dir + "/d3plot", w.bytes(4, false));
    writeFile(dir + "/d3plot01", m.states().bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
    vis_Connect* c = lib.p->frame.connect;
    int shape, maxi, maxj, maxk, n = 0, ix[27] = {};
    vis_ConnectTopology(c, 1, &shape, &maxi, &maxj, &maxk);
    vis_ConnectElemNode(c, 1, &n, ix);
    EXPECT_EQ(shape, 7);
    EXPECT_EQ(maxi, 0);
    EXPECT_EQ(std::vector<int>(ix, ix + n), (std::vector<int>{1, 2, 5, 4, 7, 8, 11, 10}));
    vis_ConnectTopology(c, 2, &shape, &maxi, &maxj, &maxk);
    vis_ConnectElemNode(c, 2, &n, ix);
    EXPECT_EQ(maxi, 3);
    ASSERT_EQ(n, 20);
    EXPECT_EQ(ix[0], 2);
    EXPECT_EQ(ix[8], 13);
    EXPECT_EQ(ix[19], 24);
    EXPECT_EQ(lib.names("X.N:").size(), 1u);
}

// Checks that file positions are kept in 64 bits. The second state starts at byte 4 * (74 +
// 600000000) = 2400000296, which no longer fits a signed 32-bit number, so a narrow offset would
// read the wrong place or fail.
TEST(D3DLib, StatesBeyondTwoGigabytesOfAMemberReadRight)
{
    // a sparse member: the first state's element block is 2.4 GB of holes
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.nv3d = 300000000;
    m.times = {};
    ASSERT_TRUE(writeFile(dir + "/d3plot", m.base().bytes(4, false)));
    FILE* fp = std::fopen((dir + "/d3plot01").c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    // The cast comes before the count is used in products with 4 and 8 further down, which would
    // overflow in int. The 74 words in front of the element block are the time, one global value
    // and six values for each of the twelve nodes.
    const int64_t elemwords = 2 * (int64_t)m.nv3d;
    for (int s = 0; s < 2; s++)
    {
        Words w;
        w.r(0.5 * s);
        w.r(1.0);
        for (int n = 0; n < 12; n++)
            for (int c = 0; c < 3; c++)
                w.r(m.disp(s, n, c));
        for (int k = 0; k < 36; k++)
            w.r(0.0);
        std::string b = w.bytes(4, false);
        const int64_t at = (int64_t)s * (4 * (74 + elemwords));
        ASSERT_EQ(fseeko(fp, (off_t)at, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), fp), b.size());
    }
    // the second state's element block ends the member, and its end mark
    ASSERT_EQ(fseeko(fp, (off_t)(8 * (74 + elemwords) - 4), SEEK_SET), 0);
    const float tail[2] = {0.0f, -999999.0f};
    ASSERT_EQ(std::fwrite(tail, 4, 2, fp), 2u);
    ASSERT_EQ(std::fclose(fp), 0);
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    std::vector<float> x = lib.floats("X.N:2");
    ASSERT_EQ(x.size(), 36u);
    for (int n = 0; n < 12; n++)
        EXPECT_EQ(x[3 * (size_t)n + 2], m.disp(1, n, 2));
    // Removed here because the member has an apparent size of about 4.8 GB, which a tool that
    // copies or archives the scratch directory without regard to holes would write out in full.
    std::remove((dir + "/d3plot01").c_str());
}

// The thirteen words of a solid are fixed by position: density at word 7, the fractions at 8 and
// 9, the phase at 10 and the masses at 11 and 12. The second solid adds 13 to each, so its density
// is 220 and its second fraction 222.
TEST(D3DLib, FluidValuesOfAleSolids)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.nv3d = 13; // stresses, plastic strain, density, 2 fractions, phase, 2 masses
    Words base = m.base();
    base.w[52].i = -2;
    writeFile(dir + "/d3plot", base.bytes(4, false));
    writeFile(dir + "/d3plot01", m.states().bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    // state 2 writes 200 + word index; the second solid starts at word 13
    expectNear(lib.floats("DENS.[FLUID].E:2"), {207, 220}, 0.0f);
    expectNear(lib.floats("VOF.[Phase=2].E:2"), {209, 222}, 0.0f);
    expectNear(lib.floats("DOM_FLUID_PHASE.E:2"), {210, 223}, 0.0f);
    expectNear(lib.floats("MASS.[Phase=1].E:2"), {211, 224}, 0.0f);
    // more groups than the record holds is a bad file
    base.w[52].i = 6;
    writeFile(dir + "/d3plot", base.bytes(4, false));
    Lib bad;
    vdm_D3DLibOpen(bad.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
}

// The particles come behind the element block of each state, with a record of 13 words for each.
// The value 1000 * state + 100 * particle + word, with the particle counted from 0, tells where a
// number came from: 2106 is state 2, second particle, word 6.
TEST(D3DLib, AirbagParticlesOfEachState)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    Words base = m.base();
    base.w[54].i = 1; // one airbag
    // The particle header is inserted directly behind the 64 control words, and the four words for
    // the bag go in front of the end mark further down. Both must match the announced sizes
    // exactly, since everything behind them is found by counting words.
    Words head;
    for (int v : {4, 13, 3, 0})
        head.i(v);
    for (int k = 0; k < 17 + 34; k++)
        head.i(0);
    base.w.insert(base.w.begin() + 64, head.w.begin(), head.w.end());
    Words bag;
    for (int k = 0; k < 4; k++)
        bag.i(k);
    base.w.insert(base.w.end() - 1, bag.w.begin(), bag.w.end());
    Words st;
    for (int s = 0; s < 2; s++)
    {
        st.r(0.5 * s);
        st.r(1.0);
        for (int k = 0; k < 72; k++)
            st.r(s);
        for (int k = 0; k < 14; k++)
            st.r(-1.0);
        st.i(3);
        st.r(2.5);
        // The first word of a particle is an integer id and the others are reals, so the id
        // dataset is read into ints and the rest as floats. Word 1 is the mass, words 6 to 8 the
        // position and 9 to 11 the velocity.
        for (int q = 0; q < 3; q++)
        {
            st.i(q + 1);
            for (int k = 1; k < 13; k++)
                st.r(1000.0 * (s + 1) + 100.0 * q + k);
        }
    }
    st.r(-999999.0);
    writeFile(dir + "/d3plot", base.bytes(4, false));
    writeFile(dir + "/d3plot01", st.bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    int k = lib.find("ID.[Gas].PCL:2");
    ASSERT_GE(k, 0);
    int ids[3] = {};
    vdm_D3DLibReadDataset(lib.p, k, ids);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[2], 3);
    expectNear(lib.floats("MASS.PCL:2"), {2001, 2101, 2201}, 0.0f);
    expectNear(lib.floats("X.PCL:2"), {2006, 2007, 2008, 2106, 2107, 2108, 2206, 2207, 2208}, 0.0f);
    expectNear(lib.floats("V.PCL:1"), {1009, 1010, 1011, 1109, 1110, 1111, 1209, 1210, 1211}, 0.0f);
    // All nodal values in state 2 are 1, so this shows that the particle block of state 1 was
    // passed over by its full length; otherwise particle or element values would appear here.
    expectNear(lib.floats("X.N:2"), std::vector<float>(36, 1.0f), 0.0f);
}

// The particles become point elements behind the two solids, so they are elements 3 and 4 and have
// indices 2 and 3 in the element datasets. Datasets with a particle name still have four entries,
// one for each element. Stress and plastic strain are shared with the solids, whose values keep
// the first places.
TEST(D3DLib, SphParticlesFollowTheStructuralElements)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    Words base = m.base();
    base.w[37].i = 2; // two SPH nodes
    Words head;
    // The first number counts the flags together with itself, and the nine that follow give the
    // words of each quantity. They add up to 19, and with the unused word at the front a record
    // has the 20 words written below.
    for (int v : {10, 1, 1, 6, 1, 1, 1, 1, 6, 1})
        head.i(v);
    base.w.insert(base.w.begin() + 64, head.w.begin(), head.w.end());
    Words sph;
    for (int v : {11, 1, 12, 1})
        sph.i(v);
    base.w.insert(base.w.end() - 1, sph.w.begin(), sph.w.end());
    Words st;
    for (int s = 0; s < 2; s++)
    {
        st.r(0.5 * s);
        st.r(1.0);
        for (int k = 0; k < 72; k++)
            st.r(s);
        for (int k = 0; k < 14; k++)
            st.r(100.0 * (s + 1) + k);
        for (int q = 0; q < 2; q++)
            for (int k = 0; k < 20; k++)
                st.r(1000.0 * (s + 1) + 100.0 * q + k);
    }
    st.r(-999999.0);
    writeFile(dir + "/d3plot", base.bytes(4, false));
    writeFile(dir + "/d3plot01", st.bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    EXPECT_EQ(lib.p->frame.numel, 4);
    int shape = -1, maxi, maxj, maxk;
    vis_ConnectTopology(lib.p->frame.connect, 4, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, 0);
    // record words: 0 unused, radius 1, pressure 2, stress 3-8, plastic strain 9,
    // density 10, energy 11, neighbours 12, strain 13-18, mass 19
    std::vector<float> r = lib.floats("RADIUS.[PARTICLE].E:2");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2], 2001.0f);
    EXPECT_EQ(r[3], 2101.0f);
    EXPECT_EQ(lib.floats("MASS.[PARTICLE].E:2")[3], 2119.0f);
    EXPECT_EQ(lib.floats("NUMBER.[PARTICLE,NEIGHBORS].E:1")[2], 1012.0f);
    std::vector<float> sres = lib.floats("S.E:2");
    ASSERT_EQ(sres.size(), 24u);
    EXPECT_EQ(sres[0], 200.0f);
    // The last six of the 24 stresses belong to the second particle. They are words 3 to 8 of its
    // record in state 2, so 2000 + 100 + 3 is the first.
    expectNear(std::vector<float>(sres.begin() + 18, sres.end()),
               {2103, 2104, 2105, 2106, 2107, 2108}, 0.0f);
    EXPECT_EQ(lib.floats("E.[EQUIV,PLAST].E:2")[3], 2109.0f);
}

// The SPH header's flag count: none, more than eleven, or a count whose
// predecessor is no int, is refused as a damaged file.
TEST(D3DLib, SphFlagCountsOutOfRangeAreRefused)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    // A valid header has 10 here, for nine flags, so 13 stands for twelve, one above the limit.
    // The last value is the lowest int, from which 1 cannot be subtracted without overflow. None
    // of these may lead to a declared dataset.
    for (int count : {0, -5, 13, (int)0x80000000})
    {
        SCOPED_TRACE(count);
        Words base = m.base();
        base.w[37].i = 2; // two SPH nodes
        Words head;
        for (int v : {count, 1, 1, 6, 1, 1, 1, 1, 6, 1})
            head.i(v);
        base.w.insert(base.w.begin() + 64, head.w.begin(), head.w.end());
        writeFile(dir + "/d3plot", base.bytes(4, false));
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
        EXPECT_EQ(lib.p->frame.numdataset, 0);
    }
}

// The file holds all real parts of a state and then all imaginary parts, but a complex dataset
// holds them in pairs. The floats helper doubles the length for this type, so 36 values become 72,
// and the last pair is 35 and -35.5.
TEST(D3DLib, ComplexDisplacementsInterleaveRealAndImaginaryParts)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.nv3d = 0;
    Words base = m.base();
    base.w[11].i = 21;
    base.w[20].i = 2;
    base.w[21].i = 0;
    Words st;
    // In this kind of database the first word of a state is a frequency, and the reader must offer
    // it under that attribute name instead of as a time. The velocities are switched off, so the
    // 72 nodal words are displacements alone.
    st.r(12.5); // a frequency
    st.r(1.0);
    for (int k = 0; k < 36; k++)
        st.r(k);
    for (int k = 0; k < 36; k++)
        st.r(-k - 0.5);
    st.r(-999999.0);
    writeFile(dir + "/d3plot", base.bytes(4, false));
    writeFile(dir + "/d3plot01", st.bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    EXPECT_EQ(lib.p->complexmode, 6);
    std::vector<float> v = lib.floats("X.N:1");
    ASSERT_EQ(v.size(), 72u);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], -0.5f);
    EXPECT_EQ(v[70], 35.0f);
    EXPECT_EQ(v[71], -35.5f);
    EXPECT_EQ(lib.attribute("X.N:1", "Frequency"), 12.5f);
}

// Fixes the layout of the printed text, as far as the start and some lines go. The point count is
// printed after decoding: the control word -10005 shows as 5.
TEST(D3DLib, PrintShowsTheControlValues)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.word36 = -10005;
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    // Standard output is captured only around the print call, so that neither the open nor the
    // test framework adds text to the string that is compared.
    testing::internal::CaptureStdout();
    vdm_D3DLibPrint(lib.p);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\n D3DLib Object:\n ierr     = 0\n type     = 7\n", 0), 0u) << out;
    EXPECT_NE(out.find(" numnp    = 12\n numel    = 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" nel8     = 2\n"), std::string::npos);
    EXPECT_NE(out.find(" maxint   = 5\n"), std::string::npos);
    EXPECT_NE(out.find(" numdataset = "), std::string::npos);
}

// The two spheres are listed in the geometry with their nodes, and each becomes a point element
// behind the solids. Element 4 is therefore the second sphere, at node 9, and its feature number
// 13 keeps it apart from the solids and the shells.
TEST(D3DLib, ParticleGroupSpheresBecomeElements)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.nv3d = 0;
    Words base = m.base();
    base.w[54].i = 1000000; // particle groups with 8 header words
    Words head;
    head.i(1); // one group
    for (int v : {1, 2, 0, 0, 1, 0, 0, 0})
        head.i(v);
    for (int k = 0; k < 9; k++) // S = 1: S and 8 S words
        head.i(0);
    base.w.insert(base.w.begin() + 64, head.w.begin(), head.w.end());
    Words groups;
    for (int v : {7, 2, 0, 0}) // one entry of two skipped words
        groups.i(v);
    for (int node : {5, 9})
    {
        groups.i(node);
        groups.i(3);
        for (int k = 0; k < 3; k++)
            groups.r(0.5);
    }
    // As with the other inserted blocks, the groups go in front of the last word, so that the end
    // mark still closes the geometry.
    base.w.insert(base.w.end() - 1, groups.w.begin(), groups.w.end());
    m.times = {};
    writeFile(dir + "/d3plot", base.bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
    EXPECT_EQ(lib.p->frame.numel, 4);
    vis_Connect* c = lib.p->frame.connect;
    int shape = -1, maxi, maxj, maxk, n = 0, ix[8] = {}, feat = 0, four = 4;
    vis_ConnectTopology(c, 4, &shape, &maxi, &maxj, &maxk);
    vis_ConnectElemNode(c, 4, &n, ix);
    vis_ConnectElemAssoc(c, 0, 1, &four, &feat);
    EXPECT_EQ(shape, 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ix[0], 9);
    EXPECT_EQ(feat, 13);
}

// A geometry that ends early must leave no dataset behind, not even for the parts already read,
// since a caller could otherwise ask for values of a mesh that does not exist. The library's count
// and the frame's count must both be 0.
TEST(D3DLib, TruncatedGeometryDeclaresNothing)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    Words w = m.base();
    // The 64 control words and the 36 coordinates are whole, and five words of the first solid
    // remain out of its nine, eight nodes and a material.
    w.w.resize(64 + 36 + 5); // cut inside the first solid
    writeWords(dir, "d3plot", w);
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
    int n = -1;
    vdm_LibraryNumDataset(lib.p->frame.library, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lib.p->frame.numdataset, 0);
}

// A count in the header is checked against what the files can hold before memory is taken for it.
// Each header here differs from a valid model only in the words that are set, and all must end in
// a report and not in a huge allocation.
TEST(D3DLib, CountsBeyondTheFamilyAreRefusedBeforeAllocating)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    Words w = m.base();
    w.w[16].i = 0x7fffffff; // nodes
    writeWords(dir, "d3plot", w);
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
    w = m.base();
    w.w[16].i = 0;
    writeWords(dir, "d3plot", w);
    // The capture goes on collecting across several opens, so it is emptied here; without this,
    // reports()[0] would still be the report of the open before.
    cap.clear();
    Lib zero;
    vdm_D3DLibOpen(zero.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports()[0].text, "Number of nodes is zero");
    // The caller tells a model without nodes from a damaged file by the code.
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    // a negative count of extra shell point values let millions of shell
    // points pass for a record of 33 words, and datasets of that size
    // be declared for a file of a few hundred bytes
    m.shells = {{9, 10, 11, 12}};
    m.ioshl = 1000;
    m.word36 = 16000000;
    m.nv2d = 33;
    w = m.base();
    // With -7 extra values a point would take 7 - 7 = 0 words, so any number of points seems to
    // fit the record of 33 words. The count must therefore be refused for its sign, as a
    // comparison of lengths would let it pass.
    w.w[35].i = -7;
    writeWords(dir, "d3plot", w);
    cap.clear();
    Lib negative;
    vdm_D3DLibOpen(negative.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
    EXPECT_EQ(negative.p->frame.numdataset, 0);
}

TEST(D3DLib, IntegerLikeTimeWordStopsOpen)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    Words s = m.states();
    // Replaces the real time by the integer 5, whose bits read as a float are about 7e-45. Such a
    // tiny number is a sign that the reader is not standing on a time word, so it stops with a
    // format error instead of declaring a state.
    s.w[0] = {false, 5, 0.0};
    writeFile(dir + "/d3plot", m.base().bytes(4, false));
    writeFile(dir + "/d3plot01", s.bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Time word");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
}

// A member that holds nothing but a time word is reported as an error, unlike a first state cut in
// its middle, which the next test expects to be dropped without a report. No displacement dataset
// may be declared for the state.
TEST(D3DLib, StateCutAfterItsTimeWordStopsOpen)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    Words s = m.states();
    s.w.resize(1); // the time word alone
    writeFile(dir + "/d3plot", m.base().bytes(4, false));
    writeFile(dir + "/d3plot01", s.bytes(4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Global variables");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FORMAT);
    EXPECT_TRUE(lib.names("X.N:").empty());
}

// Every member the solver writes ends with its end mark after its last
// state: a state file that ends before it, between states, within one or
// empty, was cut short (a run killed before its end). The whole states
// open, the one cut short is dropped, and what was cut is the progress
// text the walk ends with; nothing is reported as an error.
std::vector<std::string> g_progressTexts;
void collectProgress(void* reader, void*)
{
    // Keeps a copy of the text as it stands at this call, because the reader uses the same buffer
    // for the next one. The list is global and grows with each call, so a test must clear it
    // before it opens a file.
    g_progressTexts.push_back(((vdm_D3DLib*)reader)->frame.progtext);
}

TEST(D3DLib, StateFileCutShortOpensItsWholeStates)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.times = {0.0f, 0.1f, 0.2f};
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    const std::string states = m.states().bytes(4, false);
    // The last four bytes are the end mark and belong to no state, so they are taken off before
    // the division; what remains is three states of equal length.
    const size_t perState = (states.size() - 4) / 3;
    const std::string member = dir + "/d3plot01";
    struct Row
    {
        size_t keep, whole;
        std::string text;
    } rows[] = {
        {states.size(), 3, ""},
        {states.size() - 4, 3, "No end mark after state 3, filename= " + member},
        {2 * perState, 2, "No end mark after state 2, filename= " + member},
        {2 * perState + perState / 2, 2, "State 3 is incomplete, filename= " + member},
        {states.size() - 8, 2, "State 3 is incomplete, filename= " + member},
        {perState / 2, 0, "State 1 is incomplete, filename= " + member},
        {0, 0, "No end mark after state 0, filename= " + member},
    };
    // Each row keeps a number of bytes from the front. Four bytes less than all removes only the
    // end mark, so all three states still count; eight bytes less also removes the last value, and
    // the third state is dropped. With nothing kept the text speaks of state 0.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.keep);
        ASSERT_TRUE(writeFile(member, states.substr(0, row.keep)));
        ReportCapture cap;
        Lib lib;
        g_progressTexts.clear();
        vdm_D3DLibSetFunction(lib.p, 2, collectProgress, nullptr);
        vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
        EXPECT_EQ(vdm_D3DLibError(lib.p), 0);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(lib.names("X.N:").size(), row.whole);
        EXPECT_EQ(lib.names("S.E:").size(), row.whole);
        if (row.whole > 0)
        {
            // the last whole state reads its values
            std::vector<float> x = lib.floats("X.N:" + std::to_string(row.whole));
            ASSERT_FALSE(x.empty());
            EXPECT_EQ(x[0], m.disp((int)row.whole - 1, 0, 0));
        }
        const std::string told =
            row.text.empty() ? ""
                             : row.text + "; " + std::to_string(row.whole) + " whole states opened";
        // For the uncut file the text looked for is empty, so the comparison below demands that no
        // empty progress text was passed on. For the others it demands the exact sentence together
        // with the number of states opened.
        const bool found = std::find(g_progressTexts.begin(), g_progressTexts.end(), told) !=
                           g_progressTexts.end();
        EXPECT_EQ(found, !row.text.empty()) << told;
    }
}

std::string slurp(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no error. The caller therefore checks
    // the size of what it got before cutting it.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A member cut short before the last one ends the walk: the whole states
// before the cut open, and the text says that the family is cut there and
// how many members after it are left unread. The real family keeps all its
// states in its second member: its first cut within the part names opens
// with none.
TEST(D3DLib, AFamilyCutBeforeItsLastMemberSaysItsMembersAfterTheCutAreNotRead)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.times = {0.0f, 0.1f, 0.2f};
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    const std::string states = m.states().bytes(4, false);
    const size_t perState = (states.size() - 4) / 3;
    const std::string member = dir + "/d3plot01";
    // The cut leaves one and a half states in the second member. Two whole members follow, and
    // they must not be read: their states would otherwise be joined to a history with a gap in it.
    ASSERT_TRUE(writeFile(member, states.substr(0, perState + perState / 2)));
    ASSERT_TRUE(writeFile(dir + "/d3plot02", states));
    ASSERT_TRUE(writeFile(dir + "/d3plot03", states));

    const std::string real = dir + "/real";
    // Fails when the directory already exists, so the test depends on a fresh scratch directory
    // for each run.
    ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
    const std::string first = slurp(dataDir() + "/node_temperature/d3plot");
    ASSERT_EQ(first.size(), 86016u);
    // One percent less of 86016 bytes keeps 85155, which ends within the part names near the end
    // of the file. Only the member behind it has states, so none are opened, and the text uses the
    // singular for the one member left unread.
    ASSERT_TRUE(writeFile(real + "/d3plot", first.substr(0, first.size() * 99 / 100)));
    ASSERT_TRUE(writeFile(real + "/d3plot01", slurp(dataDir() + "/node_temperature/d3plot01")));
    struct Row
    {
        std::string path;
        const char* states; // the datasets one of each whole state
        size_t whole;
        std::string text;
    } rows[] = {
        {dir + "/d3plot", "X.N:", 1,
         "State 2 is incomplete, filename= " + member +
             "; the family is cut there, and the 2 members after it are not read; 1 whole "
             "states opened"},
        {real + "/d3plot", "TEMP.N:", 0,
         "Part names are incomplete, filename= " + real +
             "/d3plot; the family is cut there, and the member after it is not read; 0 whole "
             "states opened"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.path);
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, row.path.c_str(), 7);
        EXPECT_EQ(vdm_D3DLibError(lib.p), 0);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(lib.names(row.states).size(), row.whole);
        // the text the open ends with, which the program shows
        EXPECT_EQ(std::string(lib.p->frame.progtext), row.text);
    }
    // whole, the real family opens with its 23 states
    ASSERT_TRUE(writeFile(real + "/d3plot", first));
    // The first member is whole again, so the same directory must now give all its states. This
    // shows that the cut alone was the reason for the empty result above.
    Lib whole;
    vdm_D3DLibOpen(whole.p, 0, (real + "/d3plot").c_str(), 7);
    EXPECT_EQ(whole.names("TEMP.N:").size(), 23u);
}

// The control word -10005 selects option 2, which writes one flag for each element. The file's
// flag is 1.0 for an element that is still there, while the dataset holds 1 for a deleted one, so
// the values are turned round. The dataset is of integers.
TEST(D3DLib, ElementDeletionInTheMeshOrder)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.word36 = -10005;
    m.nv3d = 0;
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    int k = lib.find("DELETED.E:2");
    ASSERT_GE(k, 0);
    int v[2] = {-1, -1};
    vdm_D3DLibReadDataset(lib.p, k, v);
    // flags 0.0 then 1.0: the first is deleted
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 0);
}

// Files whose name has two more letters are families of their own, each with another mesh. They
// appear in the main library as datasets that are libraries, numbered 1, 2 and so on without
// regard to the missing letters between aa and ac. One of them is entered, read and left again.
TEST(D3DLib, RemeshedFamiliesBecomeSubLibraries)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    Model r = m;
    for (float& x : r.xyz)
        x += 10.0f;
    ASSERT_TRUE(r.write(dir + "/d3plotaa", 4, false));
    // The second remeshed family has the other byte order than the main one, so the sub-library
    // must find its word form for itself and not take it over from its parent.
    ASSERT_TRUE(r.write(dir + "/d3plotac", 4, true));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    std::vector<std::string> subs = lib.names("REMESH.L:");
    ASSERT_EQ(subs, (std::vector<std::string>{"REMESH.L:1", "REMESH.L:2"}));
    int k = lib.find("REMESH.L:2");
    // A dataset that is a library has no values to read, so a plain read must end in a report and
    // not touch the null array.
    vdm_D3DLibReadDataset(lib.p, k, NULL);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "idst= " + std::to_string(k) + " is a library dataset");
    vdm_ReadFrame_Error(lib.p);
    // Operation 1 makes the sub-library current, and from then on find and floats work on it,
    // which is why the same name now gives the coordinates moved by 10. Operation 3 goes back to
    // the main library.
    vdm_ReadFrame_LibDataset(lib.p, 1, k);
    std::vector<float> x = lib.floats("X.N:2");
    ASSERT_EQ(x.size(), 36u);
    EXPECT_EQ(x[0], r.disp(1, 0, 0));
    vdm_ReadFrame_LibDataset(lib.p, 3, 0);
    EXPECT_EQ(lib.floats("X.N:2")[0], m.disp(1, 0, 0));
    // settings reach the sub-libraries too
    vdm_D3DLibSetMode(lib.p, 1, 1);
    vdm_D3DLib* sub = NULL;
    vdm_Dataset* ds = NULL;
    vdm_LibraryGetDataset(lib.p->frame.library, k, &ds);
    // The object stays owned by its dataset in the main library; the test only looks at it and
    // must not end it. The close below also ends its lifetime for this test, so it is not used
    // after that.
    vdm_DatasetGetLibObject(ds, (void**)&sub);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->frame.undefmode, 1);
    EXPECT_EQ(sub->frame.parent, &lib.p->frame);
    EXPECT_EQ(sub->frame.numsublib, 0); // a sub-library does not search itself
    vdm_D3DLibClose(lib.p);
    EXPECT_EQ(lib.p->frame.type, 0);
}

// Follows one reader through calls made at the wrong time. Each refusal adds one report to the
// same capture, so the growing number also shows that the permitted calls in between are silent.
// At the end the reader must still be fit for another family.
TEST(D3DLib, AppendAndSecondOpenAreRefused)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    vdm_D3DLibAppend(lib.p, "x.unv", 14);
    // The stage is set back so that the check after the two refused opens means something: it must
    // be 1 again, although nothing was opened.
    lib.p->frame.stage = 0;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    vdm_D3DLibOpen(lib.p, 1, (dir + "/d3plot").c_str(), 7);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].text, "filename= x.unv, type= 14");
    EXPECT_EQ(cap.reports()[1].text, "Library already open");
    EXPECT_EQ(cap.reports()[2].text, "Multiple domains not supported");
    EXPECT_EQ(lib.p->frame.stage, 1);
    // The first close is valid and silent; the second finds nothing open and is reported, without
    // harm to the reader.
    vdm_D3DLibClose(lib.p);
    vdm_D3DLibClose(lib.p);
    ASSERT_EQ(cap.reports().size(), 4u);
    EXPECT_EQ(cap.reports()[3].text, "Library not open");
    // the same reader opens another family after Close
    Model other = m;
    other.times = {0.0f, 0.5f, 1.0f};
    ASSERT_TRUE(other.write(dir + "/second", 4, true));
    vdm_D3DLibOpen(lib.p, 0, (dir + "/second").c_str(), 7);
    ASSERT_EQ(cap.reports().size(), 4u);
    EXPECT_EQ(lib.names("X.N:").size(), 3u);
    EXPECT_EQ(lib.floats("X.N:3")[0], other.disp(2, 0, 0));
}

// One beam from node 1 to node 2 in the control words, one material and six
// values each, its connectivity inserted at word `at`.
void addHistoryBeam(Words& w, size_t at)
{
    // These three words are the number of beams, of beam materials and of values for each beam.
    // The position is counted before any range lists are put in behind the control words, so call
    // this first; a later insertion at word 64 moves the beam along with the rest.
    w.w[28].i = 1;
    w.w[29].i = 1;
    w.w[30].i = 6;
    Words beam;
    for (int v : {1, 2, 3, 0, 0, 1})
        beam.i(v);
    w.w.insert(w.w.begin() + (std::ptrdiff_t)at, beam.w.begin(), beam.w.end());
}

// The history database's two files in the folder, the control and geometry
// words and the states; the path to open.
std::string writeHistoryFiles(const std::string& dir, const Words& w, const Words& st, int size,
                              bool big)
{
    writeFile(dir + "/d3thdt", w.bytes(size, big));
    writeFile(dir + "/d3thdt01", st.bytes(size, big));
    return dir + "/d3thdt";
}

// A history database of the two hexahedra (and a beam when asked): ranges
// of nodes and elements in the header, two states of the listed entities.
std::string writeHistory(const std::string& dir, bool beamsOnly, int size, bool big)
{
    // The header says how many ranges there are, and the ranges themselves, as first and last
    // number, follow the 64 control words. Words 25 and 26 count the node and element ranges, word
    // 60 those of the solids and 61 those of the beams. The list 2 3 1 2 is nodes 2 to 3 and then
    // solids 1 to 2.
    Model m = test_vdm_d3dwriter::twoHexes();
    Words w = m.base();
    Words lists;
    if (beamsOnly)
    {
        addHistoryBeam(w, w.w.size() - 1);
        w.w[26].i = 1;
        w.w[61].i = 1;
        lists.i(1);
        lists.i(1);
    }
    else
    {
        w.w[25].i = 1;
        w.w[26].i = 1;
        w.w[60].i = 1;
        for (int v : {2, 3, 1, 2})
            lists.i(v);
    }
    w.w.insert(w.w.begin() + 64, lists.w.begin(), lists.w.end());
    Words st;
    for (int s = 0; s < 2; s++)
    {
        st.r(0.25 * (s + 1));
        st.r(1.0);
        if (!beamsOnly)
        {
            st.r(0.0);
            // The first index adds 10 for the second node and the state number adds 1, so each
            // coordinate in the history can be traced to its node and state. The velocities do not
            // change with the state.
            for (int q = 0; q < 2; q++)
            {
                for (int c = 0; c < 3; c++)
                    st.r(10.0 * q + c + s);
                for (int c = 0; c < 3; c++)
                    st.r(-(q + 1.0));
            }
            st.r(0.0);
            // A listed solid has 56 words of its own: its eight node numbers as integers, then 24
            // coordinates and 24 velocities, three for each node. The 14 element values of both
            // solids follow only after this loop.
            for (int q = 0; q < 2; q++)
            {
                for (int n : m.solids[(size_t)q])
                    st.i(n);
                for (int j = 0; j < 24; j++)
                    st.r(100.0 * s + 30.0 * q + j);
                for (int j = 0; j < 24; j++)
                    st.r(-(100.0 * s + 30.0 * q + j));
            }
            for (int k = 0; k < 14; k++)
                st.r(100.0 * (s + 1) + k);
            for (int k = 0; k < 3; k++)
                st.r(0.0);
        }
        else
            for (int k = 0; k < 10; k++)
                st.r(100.0 * (s + 1) + k);
    }
    st.r(-999999.0);
    return writeHistoryFiles(dir, w, st, size, big);
}

// A history dataset holds the first state for all listed entities, then the second state, so the
// two nodes give six coordinates each time. The loop pairs 4-byte little-endian words with 8-byte
// big-endian ones, to cover both widths and both orders in two runs. Type 32 opens this kind of
// database.
TEST(D3DLibHistory, ListedNodesAndSolidsOverTheStates)
{
    std::string dir = scratchDir("d3dhist");
    for (int big = 0; big < 2; big++)
    {
        std::string path = writeHistory(dir, false, big ? 8 : 4, big != 0);
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, path.c_str(), 32);
        ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
        EXPECT_EQ(lib.p->frame.type, 32);
        int k = lib.find("HIST.STEP.T:1");
        ASSERT_GE(k, 0);
        int steps[2] = {};
        vdm_D3DLibReadDataset(lib.p, k, steps);
        EXPECT_EQ(steps[0], 1);
        EXPECT_EQ(steps[1], 2);
        expectNear(lib.floats("HIST.TIME.T:1"), {0.25f, 0.5f}, 0.0f);
        k = lib.find("INDX.NODE.T:1");
        ASSERT_GE(k, 0);
        int ids[2] = {};
        vdm_D3DLibReadDataset(lib.p, k, ids);
        EXPECT_EQ(ids[0], 2);
        EXPECT_EQ(ids[1], 3);
        expectNear(lib.floats("HIST.X.N:1"), {0, 1, 2, 10, 11, 12, 1, 2, 3, 11, 12, 13}, 0.0f);
        expectNear(lib.floats("HIST.V.N:1"), {-1, -1, -1, -2, -2, -2, -1, -1, -1, -2, -2, -2},
                   0.0f);
        expectNear(lib.floats("HIST.S.E:1"),
                   {100, 101, 102, 103, 104, 105, 107, 108, 109, 110, 111, 112,
                    200, 201, 202, 203, 204, 205, 207, 208, 209, 210, 211, 212},
                   0.0f);
        expectNear(lib.floats("HIST.E.[EQUIV,PLAST].E:1"), {106, 113, 206, 213}, 0.0f);
        std::vector<float> x = lib.floats("HIST.X.EL:1"), v = lib.floats("HIST.V.EL:1");
        ASSERT_EQ(x.size(), 2u * 2u * 24u);
        // Each solid has 24 values and the two make 48 in a state, so the index is 48 * state + 24
        // * solid + value. The velocities are the negated coordinates, which would show the two
        // blocks being exchanged.
        for (int st = 0; st < 2; st++)
            for (int q = 0; q < 2; q++)
                for (int j = 0; j < 24; j++)
                {
                    EXPECT_EQ(x[48 * (size_t)st + 24 * (size_t)q + (size_t)j],
                              100.0f * st + 30.0f * q + j);
                    EXPECT_EQ(v[48 * (size_t)st + 24 * (size_t)q + (size_t)j],
                              -(100.0f * st + 30.0f * q + j));
                }
    }
}

// With beams alone there are no coordinates, stresses or nodes to offer, so exactly three
// histories may appear. A beam has one set of resultants, put in a fixed order of eight values, of
// which the last two have no source and are zero.
TEST(D3DLibHistory, OnlyBeamsListedGiveOnlyResultants)
{
    std::string dir = scratchDir("d3dhist");
    std::string path = writeHistory(dir, true, 4, false);
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, path.c_str(), 32);
    ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
    std::vector<std::string> hist = lib.names("HIST.");
    EXPECT_EQ(hist, (std::vector<std::string>{"HIST.STEP.T:1", "HIST.TIME.T:1", "HIST.SFM.E:1"}));
    // The beam's values are words 4 to 9 of the state's block. The dataset takes word 4, then 7 to
    // 9, then 5 and 6, so state 1 gives 104, 107, 108, 109, 105, 106 and two zeros.
    expectNear(lib.floats("HIST.SFM.E:1"),
               {104, 107, 108, 109, 105, 106, 0, 0, 204, 207, 208, 209, 205, 206, 0, 0}, 0.0f);
    int k = lib.find("INDX.ELEM.T:1");
    ASSERT_GE(k, 0);
    int id = 0;
    vdm_D3DLibReadDataset(lib.p, k, &id);
    EXPECT_EQ(id, 3); // after the two solids
}

// the text (type 3) or first integer (type 1) of a dataset's attribute,
// "<none>" without it
std::string attributeText(Lib& lib, const std::string& name, const std::string& att)
{
    // The index is not checked, so the dataset must exist; the tests call this for names they
    // expect in the library.
    int k = lib.find(name);
    int n = 0;
    vdm_LibraryNumAttribute(lib.p->frame.library, k, &n);
    for (int a = 0; a < n; a++)
    {
        char an[256];
        int len = 0, type = 0;
        vdm_LibraryInqAttribute(lib.p->frame.library, k, a, an, &len, &type);
        if (att != an)
            continue;
        // The buffer has room for four bytes for each unit of the length and eight more. As it
        // starts as zeros, a text always ends within it, whether or not its own closing zero is
        // copied.
        std::vector<char> v((size_t)len * 4 + 8, '\0');
        vdm_LibraryAttValue(lib.p->frame.library, k, a, v.data());
        if (type == 1)
        {
            int i = 0;
            memcpy(&i, v.data(), sizeof i);
            return std::to_string(i);
        }
        return v.data();
    }
    return "<none>";
}

// Every element list that the listed entities make is declared, whether a
// history reads it or not (shells with no output flags, beams without
// resultants), each once with the check sum of its ids: equal lists, the
// solids' and the sectioned elements' when only solids are listed, or a
// shell's lists, are one dataset; each history links to the list of its
// entities.
TEST(D3DLibHistory, ElementListsAreDeclaredOnceEachWithItsCheckSum)
{
    std::string dir = scratchDir("d3dhistlists");
    struct Case
    {
        const char* name;
        bool solids, beam, shell;
        // In the case with all three kinds the mesh has solids 1 and 2, beam 3 and shell 4. That
        // gives four different lists: the solids, the elements that have sections, those with
        // resultants and the shell alone. With only solids listed, equal lists fall together and
        // one is left.
        std::vector<std::vector<int>> lists;          // INDX.ELEM.T:1, :2, ...
        std::map<std::string, std::string> histories; // history -> its list
    };
    const Case cases[] = {
        {"solids",
         true,
         false,
         false,
         {{1, 2}},
         {{"HIST.X.EL:1", "INDX.ELEM.T:1"}, {"HIST.S.E:1", "INDX.ELEM.T:1"}}},
        {"a shell", false, false, true, {{1}}, {{"HIST.X.EL:1", "INDX.ELEM.T:1"}}},
        {"solids, a beam and a shell",
         true,
         true,
         true,
         {{1, 2}, {1, 2, 4}, {3, 4}, {4}},
         {{"HIST.X.EL:1", "INDX.ELEM.T:2"}, {"HIST.S.E:1", "INDX.ELEM.T:1"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Model m = test_vdm_d3dwriter::twoHexes();
        if (!c.solids)
            m.solids.clear();
        if (c.shell)
            m.shells = {{7, 8, 11, 10}};
        m.nv2d = 0;
        m.word36 = 3;
        Words w = m.base();
        const int nsolid = (int)m.solids.size();
        // beams lie between the solids and the shells
        if (c.beam)
            addHistoryBeam(w, (size_t)(64 + 36 + 9 * nsolid));
        Words lists;
        int ranges = 0;
        // Walks through solids, beams and shells in the order of their range counts, in the
        // control words 60 to 62. A kind that is not listed gets the count 0 and no range, so the
        // lists hold ranges only for the kinds that are counted. The solids' range is 1 to 2, the
        // others' is 1 to 1.
        for (bool listed : {c.solids, c.beam, c.shell})
        {
            ++ranges;
            w.w[59 + ranges].i = listed ? 1 : 0;
            if (!listed)
                continue;
            lists.i(1);
            lists.i(ranges == 1 ? 2 : 1);
        }
        w.w[26].i = (c.solids ? 1 : 0) + (c.beam ? 1 : 0) + (c.shell ? 1 : 0);
        w.w.insert(w.w.begin() + 64, lists.w.begin(), lists.w.end());
        // The words of a state behind the time and the global value. A solid takes 7 values and 56
        // words of nodes and motion, a shell 28 words (4 nodes, 12 coordinates, 12 velocities) and
        // no values because nv2d is 0, a beam 6, and four single words separate the blocks. All
        // three kinds together need 164.
        const int blockWords =
            (7 + 56) * nsolid + 1 + 1 + 28 * (c.shell ? 1 : 0) + 1 + 6 * (c.beam ? 1 : 0) + 1;
        Words st;
        for (int s = 0; s < 2; s++)
        {
            st.r(0.25 * (s + 1));
            st.r(1.0);
            for (int k = 0; k < blockWords; k++)
                st.r(0.0);
        }
        st.r(-999999.0);
        const std::string path = writeHistoryFiles(dir, w, st, 4, false);
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, path.c_str(), 32);
        ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
        EXPECT_EQ(lib.names("INDX.ELEM.T").size(), c.lists.size())
            << ::testing::PrintToString(lib.names("INDX."));
        for (size_t k = 0; k < c.lists.size(); k++)
        {
            std::string name = "INDX.ELEM.T:" + std::to_string(k + 1);
            int idst = lib.find(name);
            ASSERT_GE(idst, 0) << name;
            char nm[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(lib.p->frame.library, idst, nm, &lrec, &nrow, &ncol, &type);
            std::vector<int> ids((size_t)lrec, -1);
            vdm_D3DLibReadDataset(lib.p, idst, ids.data());
            EXPECT_EQ(ids, c.lists[k]) << name;
            // The expected check sum is computed from the ids the test lists itself and not from
            // those read back. The attribute is an integer, so both sides are compared as text.
            vis_IdTran* t = vis_IdTranBegin();
            vis_IdTranSetIdEnts(t, (int)c.lists[k].size(), c.lists[k].data(), nullptr);
            int sum = 0;
            vis_IdTranCheckSum(t, &sum);
            vis_IdTranEnd(t);
            EXPECT_EQ(attributeText(lib, name, "CheckSum"), std::to_string(sum)) << name;
        }
        for (const auto& h : c.histories)
        {
            EXPECT_EQ(attributeText(lib, h.first, "Link.Index"), h.second) << h.first;
            EXPECT_EQ(attributeText(lib, h.first, "Link.Step"), "HIST.STEP.T:1") << h.first;
        }
    }
}

// a side-file line with fields at given columns
std::string columns(const std::vector<std::pair<size_t, std::string>>& fields)
{
    // The line starts as 100 blanks, and each field overwrites as many of them as it is long, so
    // the columns of the others do not move. A field must end within the 100 columns.
    std::string l(100, ' ');
    for (const auto& f : fields)
        l.replace(f.first, f.second.size(), f.second);
    return l + "\n";
}

// With a single point through the thickness, the bottom and top surface cannot be taken from
// different points. A reader that assumed at least two would run on into the resultants.
TEST(D3DLibHistory, OnePointShellSurfacesStayInsideTheRecord)
{
    std::string dir = scratchDir("d3dhist");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.shells = {{9, 10, 11, 12}};
    m.ioshl = 1000;
    m.word36 = 1;
    m.nv2d = 7 + 8 + 4;
    Words w = m.base();
    w.w[26].i = 1;
    w.w[62].i = 1;
    Words lists;
    lists.i(1);
    lists.i(1);
    w.w.insert(w.w.begin() + 64, lists.w.begin(), lists.w.end());
    Words st;
    for (int s = 0; s < 2; s++)
    {
        st.r(0.25 * (s + 1));
        st.r(1.0);
        // A state's block has 51 words: 4 single ones, 28 for the nodes and motion of the shell,
        // then its record of 7 + 8 + 4 = 19. The record begins at word 32, and the thickness is 15
        // words into it, hence 147 and 247.
        for (int k = 0; k < 51; k++)
            st.r(100.0 * (s + 1) + k);
    }
    const std::string path = writeHistoryFiles(dir, w, st, 4, false);
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, path.c_str(), 32);
    ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
    // the shell's record starts at word 32 of the element block: its only
    // point is the bottom and the top surface alike
    const std::vector<float> want = {132, 133, 134, 135, 136, 137, 232, 233, 234, 235, 236, 237};
    expectNear(lib.floats("HIST.S.[Section=BOT].E:1"), want, 0.0f);
    expectNear(lib.floats("HIST.S.[Section=TOP].E:1"), want, 0.0f);
    expectNear(lib.floats("HIST.THICKNESS.E:1"), {147, 247}, 0.0f);
}

// The progress function can stop an open from within. After a stop at the first call the library
// must look closed, with type 0, stage 1 and the abort flag taken back, and no error may be
// reported, since stopping was asked for. The second part runs through and must reach stage 3.
TEST(D3DLib, ProgressAbortAtTheFirstUnitLeavesTheLibraryClosed)
{
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    struct Seen
    {
        std::vector<std::string> texts;
        int stopAt = 0;
    } seen;
    // The function captures nothing, so that it can be passed as a plain function pointer; what it
    // needs comes through the data pointer. The object behind it must therefore live as long as
    // the reader may call back.
    auto progress = [](void* reader, void* data)
    {
        Seen* s = (Seen*)data;
        vdm_ReadFrame* f = (vdm_ReadFrame*)reader;
        s->texts.push_back(f->progtext);
        if ((int)s->texts.size() == s->stopAt)
            vdm_ReadFrame_Abort(reader);
    };
    seen.stopAt = 1;
    {
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibSetFunction(lib.p, 2, progress, &seen);
        vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(lib.p->frame.type, 0);
        EXPECT_EQ(lib.p->frame.stage, 1);
        EXPECT_EQ(lib.p->frame.abortflag, 0);
        ASSERT_EQ(seen.texts.size(), 1u);
        EXPECT_EQ(seen.texts[0], "d3plot");
    }
    seen.texts.clear();
    // The counter is at least 1 when it is compared, so 0 never matches and the open runs to its
    // end.
    seen.stopAt = 0;
    Lib lib;
    vdm_D3DLibSetFunction(lib.p, 2, progress, &seen);
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    EXPECT_EQ(lib.p->frame.stage, 3);
    bool stateText = false;
    for (const std::string& t : seen.texts)
        stateText = stateText || t == "d3plot01 time= 5.000000e-01";
    EXPECT_TRUE(stateText);
}

TEST(D3DLibSide, SpotWeldBlocksWithAndWithoutTheFinalEmptyLine)
{
    struct Row
    {
        const char* what;
        std::vector<bool> hasData; // per block of the file
        bool finalEmpty;
    };
    // A block without data lines has no values and no number: the blocks
    // after it are numbered on from the ones before.
    const std::vector<Row> rows = {
        {"no final empty line", {true, true}, false},
        {"final empty line", {true, true}, true},
        {"an empty block between two", {true, false, true}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::string dir = scratchDir("d3dside");
        Model m = test_vdm_d3dwriter::twoHexes();
        ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
        std::string text = "header 1\nheader 2\nheader 3\n";
        std::vector<int> withData; // file block numbers of the blocks with data
        const int nb = (int)row.hasData.size();
        for (int b = 0; b < nb; b++)
        {
            text += " block " + std::to_string(b + 1) + "\n";
            // The welds are written in falling order, so the expected ids are 2 and 1: the reader
            // must keep the file's order and not sort. A block without data writes only its title,
            // because the condition is tested before the first weld.
            for (int weld = 2; weld >= 1 && row.hasData[(size_t)b]; weld--)
            {
                char ax[16], sh[16], t[16], third[16];
                snprintf(ax, sizeof ax, "%11.4e", 10.0 * (b + 1) + weld);
                snprintf(sh, sizeof sh, "%11.4e", -1.0 * weld);
                snprintf(t, sizeof t, "%11.4e", 0.125 * (b + 1));
                snprintf(third, sizeof third, "%6.2f", 0.5 * weld);
                text += columns({{0, "weld"},
                                 {12, ax},
                                 {25, sh},
                                 {38, t},
                                 {87, std::to_string(weld)},
                                 {93, third}});
            }
            if (row.hasData[(size_t)b])
                withData.push_back(b + 1);
            if (b + 1 < nb || row.finalEmpty)
                text += "\n";
        }
        ASSERT_TRUE(writeFile(dir + "/swforc", text));
        ReportCapture cap;
        Lib lib;
        vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
        ASSERT_TRUE(cap.reports().empty());
        // The values depend on the block's number in the file, the dataset names on its number
        // among the blocks with data. In the third row the last name ends in 2 but its values come
        // from block 3: 32 and 31, at the time 0.375.
        const int last = withData.back(), n = (int)withData.size();
        std::vector<std::string> names;
        std::vector<float> shears, times;
        for (int k = 1; k <= n; k++)
        {
            names.push_back("SF.[AXIAL,WELD].E:" + std::to_string(k));
            shears.insert(shears.end(), {-2, -1});
            // Multiples of 0.125 keep all their digits in the printed form, so the times can be
            // compared without a tolerance.
            times.push_back(0.125f * withData[(size_t)k - 1]);
        }
        EXPECT_EQ(lib.names("SF.[AXIAL,WELD].E:"), names);
        const std::string lastName = "SF.[AXIAL,WELD].E:" + std::to_string(n);
        expectNear(lib.floats(lastName),
                   {10.0f * last + 2, 10.0f * last + 1}, 1e-4f);
        expectNear(lib.floats("LENGTH.[WELD].E:1"), {1.0f, 0.5f}, 1e-4f);
        EXPECT_EQ(lib.attribute("SF.[SHEAR,WELD].E:" + std::to_string(n), "Time"),
                  0.125f * last);
        expectNear(lib.floats("HIST.SF.[SHEAR,WELD].E:1"), shears, 1e-4f);
        expectNear(lib.floats("HIST.TIME.T:1"), times, 0.0f);
        int k = lib.find("INDX.ELEM.T:1");
        ASSERT_GE(k, 0);
        int ids[2] = {};
        vdm_D3DLibReadDataset(lib.p, k, ids);
        EXPECT_EQ(ids[0], 2);
        EXPECT_EQ(ids[1], 1);
        // a search turned off leaves the file alone
        Lib off;
        vdm_D3DLibSetSearch(off.p, 2);
        vdm_D3DLibOpen(off.p, 0, (dir + "/d3plot").c_str(), 7);
        EXPECT_TRUE(off.names("SF.").empty());
    }
}

// The forces come at 0, 0.25 and 0.5, while the database has states at 0 and 0.5. A block whose
// time matches a state takes its number, and the one between becomes sub-step 1 of state 1,
// written as 1:1. Its time is its own and not that of the state.
TEST(D3DLibSide, ContactForceBlocksBetweenStatesAreSubSteps)
{
    std::string dir = scratchDir("d3dside");
    Model m = test_vdm_d3dwriter::twoHexes();
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    std::string text;
    const double times[3] = {0.0, 0.25, 0.5};
    for (int b = 0; b < 3; b++)
    {
        char head[64];
        snprintf(head, sizeof head, " forces (t=%12.5e)\n", times[b]);
        text += head;
        text += "h1\nh2\nh3\n";
        // Each node takes two lines, and only the first has the values wanted here. For node 4 in
        // the second block they are 5.5, 1 and -1, followed by 104 for the pressure dataset.
        for (int node : {4, 7})
        {
            char l[128];
            snprintf(l, sizeof l, "%8d %12.5e %12.5e %12.5e %12.5e\n", node, node + 0.5 + b,
                     1.0 * b, -1.0, 100.0 * b + node);
            text += l;
            text += "   second line of the node\n";
        }
    }
    ASSERT_TRUE(writeFile(dir + "/ncforc", text));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty());
    EXPECT_EQ(lib.names("FORCE."),
              (std::vector<std::string>{"FORCE.[CONTACT].N:1", "FORCE.[CONTACT].N:1:1",
                                        "FORCE.[CONTACT].N:2"}));
    expectNear(lib.floats("FORCE.[CONTACT].N:1:1"), {5.5f, 1, -1, 8.5f, 1, -1}, 1e-4f);
    expectNear(lib.floats("PRES.[CONTACT].N:2"), {204, 207}, 1e-3f);
    EXPECT_EQ(lib.attribute("FORCE.[CONTACT].N:1:1", "Time"), 0.25f);
}

// Opens a family written by the solver and compares the counts and some fixed values. The samples
// are taken at the first and the last node and state where possible, because a wrong record length
// grows with each step and shows most clearly at the end.
TEST(D3DLibReal, SolverFamilyWithNodeTemperatures)
{
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dataDir() + "/node_temperature/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
    EXPECT_EQ(lib.p->frame.numnp, 2185);
    EXPECT_EQ(lib.p->frame.numel, 2075);
    EXPECT_EQ(lib.p->nel4, 2075);
    expectNear(lib.node(100001), {-400.0010071f, -70.0001984f, 0.0f}, 1e-4f);
    expectNear(lib.node(101093), {-150.1680908f, 13.9613323f, 0.0f}, 1e-4f);
    expectNear(lib.node(102185), {-5.0000196f, 63.0002632f, 0.0f}, 1e-4f);
    std::vector<std::string> temps = lib.names("TEMP.N:");
    ASSERT_EQ(temps.size(), 23u);
    EXPECT_EQ(lib.attribute("TEMP.N:1", "Time"), 0.0f);
    EXPECT_NEAR(lib.attribute("TEMP.N:23", "Time"), 20.0f, 1e-4);
    EXPECT_NEAR(lib.attribute("TEMP.N:23", "KineticEnergy"), -3647569.75f, 1.0f);
    // The first and last states are held at the same time; node 0 must differ between them, so a
    // reader that gave the same state for both would be found out.
    std::vector<float> t1 = lib.floats("TEMP.N:1"), t23 = lib.floats("TEMP.N:23");
    ASSERT_EQ(t23.size(), 2185u);
    EXPECT_NEAR(t1[0], 1423.1499023f, 1e-3);
    EXPECT_NEAR(t23[0], 1297.0784912f, 1e-3);
    EXPECT_NEAR(t23[2184], 1348.8547363f, 1e-3);
    std::vector<float> v23 = lib.floats("V.N:23");
    ASSERT_EQ(v23.size(), 3u * 2185u);
    expectNear({v23[0], v23[1], v23[2]}, {-117.8697128f, -110.3544922f, 0.0f}, 1e-3f);
    expectNear({v23[3 * 2184], v23[3 * 2184 + 1], v23[3 * 2184 + 2]},
               {108.760788f, 92.4582825f, 0.0f}, 1e-3f);
}

// One object opens file after file: each open offers what a fresh object
// offers for that file, never the part names of the file before.
TEST(D3DLibReal, ASecondOpenOffersOnlyItsOwnFilesDatasets)
{
    const std::string family = dataDir() + "/node_temperature/d3plot";
    const std::string tube = dataDir() + "/lasso_written_tube/d3plot";
    const std::string pairs[][2] = {{family, tube}, {family, family}};
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(pair[0] + " then " + pair[1]);
        // The list from a fresh reader is the standard the reused one is measured by. Opening the
        // same family twice is included, since datasets left over there would show only as doubled
        // names.
        ReportCapture cap;
        Lib fresh;
        vdm_D3DLibOpen(fresh.p, 0, pair[1].c_str(), 7);
        const std::vector<std::string> want = fresh.names("");
        Lib reused;
        vdm_D3DLibOpen(reused.p, 0, pair[0].c_str(), 7);
        // Makes sure that the first file does have part names; if it had none, the comparison
        // further down could not show that they are gone.
        ASSERT_FALSE(reused.names("PARTNAME.").empty());
        vdm_D3DLibClose(reused.p);
        vdm_D3DLibOpen(reused.p, 0, pair[1].c_str(), 7);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(reused.names(""), want);
        EXPECT_EQ(reused.p->frame.numdataset, (int)want.size());
    }

    // a mesh the caller took keeps the first file's nodes
    Lib lib;
    // In this mode the mesh belongs to the caller: it outlives the close, and the next open must
    // build a new one and not reuse it. The old mesh therefore still has 2185 nodes when the
    // reader already shows the 105 of the second file.
    vdm_D3DLibSetMode(lib.p, 2, 1);
    vdm_D3DLibOpen(lib.p, 0, family.c_str(), 7);
    vis_Connect* taken = lib.p->frame.connect;
    vdm_D3DLibClose(lib.p);
    vdm_D3DLibOpen(lib.p, 0, tube.c_str(), 7);
    int nodes = 0;
    vis_ConnectNumber(taken, SYS_NODE, &nodes);
    EXPECT_EQ(nodes, 2185);
    vis_ConnectNumber(lib.p->frame.connect, SYS_NODE, &nodes);
    EXPECT_EQ(nodes, 105);
    // Both meshes were taken over from the reader, so the test ends both itself. This must happen
    // before the reader goes at the end of the scope, as the second pointer is fetched from it.
    vis_ConnectEnd(taken);
    vis_ConnectEnd(lib.p->frame.connect);
}

// Checks a small family whose user ids are not simply the numbers in the mesh. Element 1 has the
// id 1001 and element 72, the last of 24 shells behind 48 solids, the id 2024. The 315
// displacements are 105 nodes with three components.
TEST(D3DLibReal, IndependentlyWrittenTube)
{
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dataDir() + "/tube/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
    EXPECT_EQ(lib.p->frame.numnp, 105);
    EXPECT_EQ(lib.p->nel8, 48);
    EXPECT_EQ(lib.p->nel4, 24);
    EXPECT_EQ(lib.p->frame.numel, 72);
    expectNear(lib.node(10), {1.0f, 0.0f, 0.0f}, 1e-6f);
    expectNear(lib.node(530), {0.8838835f, 0.8838835f, 2.0f}, 1e-6f);
    expectNear(lib.node(1050), {0.0f, 1.5f, 4.0f}, 1e-6f);
    int shape = 0, maxi, maxj, maxk, id = 0, first = 1, last = 72;
    vis_ConnectTopology(lib.p->frame.connect, 1, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, 7);
    vis_ConnectElemAssoc(lib.p->frame.connect, 10, 1, &first, &id);
    EXPECT_EQ(id, 1001);
    vis_ConnectElemAssoc(lib.p->frame.connect, 10, 1, &last, &id);
    EXPECT_EQ(id, 2024);
    ASSERT_EQ(lib.names("X.N:").size(), 5u);
    EXPECT_NEAR(lib.attribute("X.N:5", "Time"), 0.001f, 1e-7);
    std::vector<float> x5 = lib.floats("X.N:5");
    ASSERT_EQ(x5.size(), 315u);
    expectNear({x5[0], x5[1], x5[2]}, {1.0f, 0.0f, 0.0f}, 1e-6f);
    expectNear({x5[312], x5[313], x5[314]}, {0.16f, 1.5f, 4.0f}, 1e-6f);
}
} // namespace test_vdm_d3dlib

namespace test_vdm_d3dlib
{
// Thick shells come right before beams in the element order: the last
// thick shell has the integration points of a shell, the first beam the
// one section of its resultants. One of each, stresses at three points.
TEST(D3DLib, TheLastThickShellAndTheFirstBeamKeepTheirSections)
{
    // Both elements are the last or first of their kind, where the section count changes from
    // three to one. A boundary that is off by one would give the thick shell one section or the
    // beam three, and the number of stresses would no longer be 24.
    std::string dir = scratchDir("d3dlib");
    d3plot_writer::Model m;
    m.ndimCode = 4;
    m.numnp = 8;
    // Places the eight nodes on the corners of a unit cube, each bit of i giving one coordinate: i
    // = 5 is (1, 0, 1). This order zigzags over a face, so the thick shell lists its nodes as 1 2
    // 4 3 and 5 6 8 7 to go round it.
    for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 3; ++c)
            m.xyz.push_back(float((i >> c) & 1));
    m.thickShells = {{1, 2, 4, 3, 5, 6, 8, 7, 1}};
    m.beams = {{1, 2, 3, 0, 0, 1}};
    m.ioshl1 = 1000;
    m.maxint = 3;
    m.nv3dt = 3 * 7;
    m.nv1d = 6;
    std::vector<d3plot_writer::Word> w = d3plot_writer::HeadWords(m);
    d3plot_writer::AppendState(m, w, 0, 0.0f);
    w.push_back(d3plot_writer::Real(-999999.0));
    ASSERT_TRUE(d3plot_writer::WriteFamily(dir + "/d3plot",
                                           d3plot_writer::Split(w, m.title, {{"", 0}}), 0, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    std::string said;
    for (const auto& r : cap.reports())
        said += r.name + " " + std::to_string(r.code) + " " + r.text + "\n";
    ASSERT_TRUE(cap.reports().empty()) << said;
    std::string names;
    for (const std::string& n : lib.names(""))
        names += n + " ";
    // Six components at three points of the thick shell and one of the beam.
    EXPECT_EQ(lib.floats("S.E:1").size(), size_t(6 * (3 + 1))) << names;
}

// An extension block of nodes and solids: the new nodes follow the file's
// nodes with their ids, the new hexahedron follows the elements, and the
// block's node values in every state are passed over, so the states read
// as before; the new nodes have no values in the node blocks.
TEST(D3DLib, ExtensionBlockAddsNodesAndSolids)
{
    // The extension adds four nodes and one solid to a model of twelve nodes and two solids.
    // Inside the mesh they get the next free numbers, 13 to 16 and 3, while the nodes' user ids
    // are 201 to 204. Node 14 is thus the second new one, with the id 202.
    std::string dir = scratchDir("d3dlib");
    Model m = test_vdm_d3dwriter::twoHexes();
    m.extPer = 4;
    m.extIds = {201, 202, 203, 204};
    m.extXyz = {3, 0, 0, 3, 1, 0, 3, 0, 1, 3, 1, 1};
    m.extSolids = {{3, 13, 14, 6, 9, 15, 16, 12, 1}};
    m.extCodes = {1, 1000}; // a scalar and a vector: 4 + 12 words a state
    ASSERT_TRUE(m.write(dir + "/d3plot", 4, false));
    ReportCapture cap;
    Lib lib;
    vdm_D3DLibOpen(lib.p, 0, (dir + "/d3plot").c_str(), 7);
    ASSERT_TRUE(cap.reports().empty()) << cap.reports()[0].text;
    EXPECT_EQ(lib.p->frame.numnp, 16);
    EXPECT_EQ(lib.p->frame.numel, 3);
    vis_Connect* c = lib.p->frame.connect;
    int node = 14, uid = 0;
    vis_ConnectNodeAssoc(c, 10, 1, &node, &uid);
    EXPECT_EQ(uid, 202);
    double x[1][3];
    vis_ConnectCoordsdv(c, 1, &node, x);
    EXPECT_EQ(std::vector<double>(x[0], x[0] + 3), (std::vector<double>{3, 1, 0}));
    int elem = 3, shape = -1, maxi, maxj, maxk, n = 0, ix[20] = {}, feat = -1;
    vis_ConnectTopology(c, elem, &shape, &maxi, &maxj, &maxk);
    vis_ConnectElemNode(c, elem, &n, ix);
    vis_ConnectElemAssoc(c, 0, 1, &elem, &feat);
    EXPECT_EQ(shape, 7);
    EXPECT_EQ(std::vector<int>(ix, ix + n), (std::vector<int>{3, 13, 14, 6, 9, 15, 16, 12}));
    EXPECT_EQ(feat, 1);
    EXPECT_EQ(lib.names("X.N:").size(), 2u);
    // The displacements have room for all 16 nodes, 48 values, although the file's nodal block
    // covers only the first twelve. These must be unchanged, and the last twelve values stay zero.
    std::vector<float> x2 = lib.floats("X.N:2");
    ASSERT_EQ(x2.size(), 48u);
    for (int k = 0; k < 12; k++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(x2[3 * (size_t)k + (size_t)j], m.disp(1, k, j));
    EXPECT_EQ(std::vector<float>(x2.begin() + 36, x2.end()), std::vector<float>(12, 0.0f));
    EXPECT_EQ(lib.floats("V.N:2")[35], -12.0f - 1.0f);
    // the element block after the block's node values
    std::vector<float> s = lib.floats("S.E:2");
    ASSERT_EQ(s.size(), 18u);
    expectNear(std::vector<float>(s.begin(), s.begin() + 12),
               {200, 201, 202, 203, 204, 205, 207, 208, 209, 210, 211, 212}, 0.0f);
    EXPECT_EQ(std::vector<float>(s.begin() + 12, s.end()), std::vector<float>(6, 0.0f));
}
} // namespace test_vdm_d3dlib
