// The ANSYS input and CDB reader: real archives against the values an
// independent reader gave, and small decks that show each command's effect
// on the mesh, the components, the materials and the cases.
#include "vdm_ansinp.h"
#include "vdm_ansinp_impl.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_mcase.h"
#include "vis_units.h"
#include "vis_tcurve.h"
#include "vis_lcase.h"
#include "vdm_datafun.h"
#include "vis_model.h"
#include "vis_modelwriters.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "base.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <iterator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace test_vdm_ansinp
{
// Shared by the whole file and cleared in the Reader constructor, so it holds the messages since
// the newest Reader was made. A test that makes a second Reader loses the first one's messages and
// must check them before that.
std::vector<std::string> g_errors;

// Builds one line per message, name|code|text, with a null name or text left empty. Tests search
// for parts of that line, such as "vdm_ANSFilOpen|8|keyword= E", so the separators and their order
// are part of what they check.
void captureError(const char* name, int code, const char* message)
{
    g_errors.push_back(std::string(name ? name : "") + "|" + std::to_string(code) + "|" +
                       (message ? message : ""));
}

// Owns one vdm_ANSFil handle for a scope and collects the kit's error messages while it lives. The
// destructor ends the handle, so helpers take a Reader by reference; a copy would end the same
// handle a second time. Several Readers in one test are destroyed in reverse order, which puts the
// handlers back one by one.
struct Reader
{
    // Made by the member initializer, thus before the constructor body installs captureError.
    vdm_ANSFil* p = vdm_ANSFilBegin();
    // The handler in force before this Reader. With nested Readers it is captureError itself, set
    // by the outer one.
    vut_ErrorHandler old = nullptr;
    Reader()
    {
        g_errors.clear();
        vut_getErrorHandler(&old);
        vut_setErrorHandler(captureError);
    }
    // The handle is ended while captureError is still installed, so a message raised by
    // vdm_ANSFilEnd goes to g_errors and not to the handler of the surrounding program.
    ~Reader()
    {
        vdm_ANSFilEnd(p);
        vut_setErrorHandler(old);
    }
    // Returns the error code of the open, 0 when it succeeded. Tests that expect a failure compare
    // this code first and then look for the text with reported().
    int open(const std::string& path)
    {
        vdm_ANSFilOpen(p, 0, path.c_str(), VDM_ANSFIL_TYPE);
        return vdm_ANSFilGetErr(p);
    }
    // Writes the text under the test temp folder and opens it through the normal path, so a deck
    // in a string takes the same way as a file on disk. The file is left behind, and a later
    // open() can read it again by its name "ansinp_" plus name; a second deck of the same name
    // replaces the first.
    int openText(const std::string& text, const char* name = "deck.cdb")
    {
        std::string path = ::testing::TempDir() + "ansinp_" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before open() reads the file. Binary mode keeps each line end a single newline on every
        // platform.
        std::ofstream(path, std::ios::binary) << text;
        return open(path);
    }
    // Gives the index of the first dataset that matches, or -1 when there is none or no library
    // exists. The index is what the dataset calls take; it counts from 0, as the loop over
    // numdataset in firstWithPrefix shows.
    int find(const char* name)
    {
        int idx = -1, n = 0;
        if (!p->frame.library)
            return -1;
        vdm_LibrarySearchDataset(p->frame.library, name, 1, &idx, &n);
        return n >= 1 ? idx : -1;
    }
    // Length in entries of the dataset's own type, not in bytes: the text dataset PARAMETER.HOL.T
    // is therefore given four bytes for each entry where it is read. The index must be a valid
    // one, since the dataset pointer is used without a test.
    int64_t length(int idst)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, idst, &d);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        return lrec;
    }
    // The read call takes an untyped buffer, so the caller must know that the dataset holds
    // integers; doubles() and floats() differ only in that type. A missing dataset gives a test
    // failure and an empty vector. EXPECT is used because ASSERT cannot return from a function
    // that has a result.
    std::vector<int> ints(const char* name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        // Filled with -99 so that an entry the reader leaves unwritten shows up in the comparison,
        // where a zero could pass for a real value.
        std::vector<int> v((size_t)length(idst), -99);
        vdm_ANSFilReadDataset(p, idst, v.data());
        return v;
    }
    std::vector<double> doubles(const char* name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        std::vector<double> v((size_t)length(idst), -99.0);
        vdm_ANSFilReadDataset(p, idst, v.data());
        return v;
    }
    // For datasets stored in single precision, such as the coordinates X.N; reading those into
    // doubles would pack two values into each entry.
    std::vector<float> floats(const char* name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        std::vector<float> v((size_t)length(idst), -99.0f);
        vdm_ANSFilReadDataset(p, idst, v.data());
        return v;
    }
    // Passes on even the -1 of a missing dataset; the pointer starts as null, and if it stays so
    // the result is 0, which matches neither 1021 nor 1019, the kinds the tests expect of node and
    // element sets.
    int kind(const char* name)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, find(name), &d);
        int k = 0;
        if (d)
            vdm_DatasetKind(d, &k);
        return k;
    }
    // The component name is not part of the dataset name, which is only numbered (SET.NODE.T:1),
    // but is held in the attribute "Name" of the dataset. An empty string stands for a missing
    // dataset or attribute.
    std::string setName(const char* dataset)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, find(dataset), &d);
        if (!d)
            return "";
        int idx = -1, n = 0;
        vdm_DatasetSearchAttribute(d, "Name", 1, &idx, &n);
        if (n < 1)
            return "";
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, idx, &a);
        char name[64];
        int len = 0, type = 0;
        vdm_AttributeInq(a, name, &len, &type);
        // One zero byte more than the attribute's length ends the text in any case. Returning
        // c_str() then builds a new string that stops at the first zero byte, so trailing zeros do
        // not spoil a comparison.
        std::string text((size_t)len + 1, '\0');
        vdm_AttributeValue(a, &text[0]);
        return text.c_str();
    }
    // One associated integer of one element, by the element's index from 1 and not by its number
    // in the deck. It stays -99 if the call writes nothing.
    int elemAssoc(int type, int index)
    {
        int v = -99;
        vis_ConnectElemAssoc(p->own, type, 1, &index, &v);
        return v;
    }
    // Gives node indices, counted from 1 in the order of NID.N, not the numbers of the deck. In
    // kDeck the nodes are 1, 2, 3, 5, 6, 7, 9, so node 5 comes back as 4 and node 9 as 7. The
    // buffer holds 64 nodes; the largest element here has 20.
    std::vector<int> elemNodes(int index)
    {
        int n = 0, ix[64];
        vis_ConnectElemNode(p->own, index, &n, ix);
        return std::vector<int>(ix, ix + n);
    }
    int shape(int index)
    {
        int s = -1, i = 0, j = 0, k = 0;
        vis_ConnectTopology(p->own, index, &s, &i, &j, &k);
        return s;
    }
    // Matches any part of a collected line, so a test can name just the stable piece of a message
    // and leave out paths that depend on the machine.
    bool reported(const std::string& part)
    {
        for (const std::string& e : g_errors)
            if (e.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// Steps count from 1 in deck order, while the list is keyed from 0, hence n - 1. The result is
// null when there is no such step.
vis_SProp* step(vdm_ANSFil* p, int n)
{
    void* v = nullptr;
    vsy_ListLookup(p->sprop, n - 1, &v);
    return (vis_SProp*)v;
}

// Separate results tell the failures apart: -98 for no such step, -97 for a value that was not set
// in the step, -99 for a set value that the query did not write. A test can thus demand that a
// value be absent by expecting -97.
int stepInt(vdm_ANSFil* p, int n, int type)
{
    vis_SProp* sp = step(p, n);
    int flag = 0, v = -99;
    if (!sp)
        return -98;
    vis_SPropValueFlag(sp, type, &flag);
    if (!flag)
        return -97;
    vis_SPropValueInteger(sp, type, &v);
    return v;
}

/* nodes 1..8 of a unit cube, by commands */
const char* kCube = "N,1,0,0,0\nN,2,1,0,0\nN,3,1,1,0\nN,4,0,1,0\n"
                    "N,5,0,0,1\nN,6,1,0,1\nN,7,1,1,1\nN,8,0,1,1\n";

std::string dataPath(const char* file)
{
    return corvex_test::DataPath("ansys/") + file;
}

/* a small archive: four nodes made by a block, a fifth in command form,
   one hexahedral solid collapsed to a wedge by a block and a shell element
   by E, components by block, a temperature-dependent and a constant
   material, a restraint, a force and one SOLVE */
const char* kDeck =
    "/PREP7\n"
    "/TITLE,small deck\n"
    "ET,1,185\n"
    "ET,2,63\n"
    "R,2,0.5\n"
    "NBLOCK,6,SOLID,8,8\n"
    "(3i9,6e21.13e3)\n"
    "        1        0        0 0.0000000000000E+000 0.0000000000000E+000 0.0000000000000E+000\n"
    "        2        0        0 1.0000000000000E+000 0.0000000000000E+000 0.0000000000000E+000\n"
    "        3        0        0 1.0000000000000E+000 1.0000000000000E+000 0.0000000000000E+000\n"
    "        5        0        0 0.0000000000000E+000 0.0000000000000E+000 1.0000000000000E+000\n"
    "        6        0        0 1.0000000000000E+000 0.0000000000000E+000 1.0000000000000E+000\n"
    "        7        0        0 1.0000000000000E+000 1.0000000000000E+000 1.0000000000000E+000\n"
    "N,R5.3,LOC,       -1,\n"
    "N,9,2.5,3.5,4.5\n"
    "EBLOCK,19,SOLID,1,1\n"
    "(19i9)\n"
    "        1        1        1        1        0        0        0        0        8        0    "
    "   "
    "11        1        2        3        3        5        6        7        7\n"
    "       -1\n"
    "TYPE,2\n"
    "REAL,2\n"
    "MAT,2\n"
    "E,1,2,3,9\n"
    "CMBLOCK,TOP,NODE,3\n"
    "(8i10)\n"
    "         5        -7         9\n"
    "CMBLOCK,SOLIDS,ELEM,1\n"
    "(8i10)\n"
    "        11\n"
    "MPTEMP,R5.0, 2, 1,  20.0, 100.0,\n"
    "MPDATA,R5.0, 2,EX  ,       1, 1, 2.0E+11, 1.8E+11,\n"
    "MP,EX,2,2.1E5\n"
    "D,5,UX,0.0\n"
    "F,9,FZ,-10.0\n"
    "SOLVE\n";
} // namespace test_vdm_ansinp

// Checks counts, the first and last element number, one node's position and the component names of
// each archive. Numbers and positions are tested together, since an archive may number its
// entities with gaps: sector.cdb holds 105 elements numbered 224 to 328.
TEST(VdmANSFil, RealArchivesMatchTheIndependentReader)
{
    using namespace test_vdm_ansinp;
    struct Case
    {
        const char* file;
        int nodes, elems, firstElem, lastElem;
        int sampleNode;
        double x[3];
        std::vector<std::string> ncomps, ecomps;
    };
    const Case cases[] = {
        {"ErnoRadiation.cdb",
         65,
         36,
         1,
         90,
         33,
         {0.099, 0.066, 0.0},
         {"INTERFACE", "_SPND56"},
         {"_ELMISC"}},
        {"hypermesh.cdb", 105, 80, 1, 80, 53, {4.50516, 4.48087, -2.37463}, {}, {}},
        {"sector.cdb",
         655,
         105,
         224,
         328,
         328,
         {-0.6294567, -0.6247344, -0.7277326},
         {"REFINE"},
         {}},
        {"mixed_missing_midside.cdb",
         584,
         287,
         213799,
         431984,
         414218,
         {-4.5327411, 0.4384288, 11.7557468},
         {},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Reader r;
        // The message is built only if the assertion fails, and the test for an empty list keeps
        // it from indexing g_errors when the reader failed without reporting anything.
        ASSERT_EQ(r.open(dataPath(c.file)), 0) << (g_errors.empty() ? "" : g_errors[0]);
        int nn = 0, ne = 0;
        vdm_ANSFilGetNumEntities(r.p, 1, &nn);
        vdm_ANSFilGetNumEntities(r.p, 4, &ne);
        EXPECT_EQ(nn, c.nodes);
        EXPECT_EQ(ne, c.elems);
        std::vector<int> nid = r.ints("NID.N");
        std::vector<int> eid = r.ints("EID.E");
        ASSERT_EQ((int)eid.size(), c.elems);
        EXPECT_EQ(eid.front(), c.firstElem);
        EXPECT_EQ(eid.back(), c.lastElem);
        std::vector<float> x = r.floats("X.N");
        // Without this flag a sample node missing from NID.N would skip the comparison in the
        // loop, and the test would pass without having checked a position.
        bool found = false;
        for (size_t i = 0; i < nid.size(); i++)
            if (nid[i] == c.sampleNode)
            {
                found = true;
                // X.N holds three values per node in the order of NID.N, so the node at place i
                // starts at 3 * i. The tolerance allows for single precision storage.
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(x[3 * i + (size_t)k], c.x[k], 1e-5);
            }
        EXPECT_TRUE(found);
        for (size_t i = 0; i < c.ncomps.size(); i++)
        {
            // Node and element sets are numbered apart, each from 1, in the order in which ncomps
            // and ecomps list them.
            std::string ds = "SET.NODE.T:" + std::to_string(i + 1);
            EXPECT_EQ(r.setName(ds.c_str()), c.ncomps[i]);
            EXPECT_EQ(r.kind(ds.c_str()), 1021);
        }
        for (size_t i = 0; i < c.ecomps.size(); i++)
        {
            std::string ds = "SET.ELEM.T:" + std::to_string(i + 1);
            EXPECT_EQ(r.setName(ds.c_str()), c.ecomps[i]);
            EXPECT_EQ(r.kind(ds.c_str()), 1019);
        }
    }
}

// Two views of the type must agree for every element: the type number local to the deck, and the
// routine that its ET command gave it. The four counts add up to 21 + 236 + 8 + 22 = 287, the
// element count of this archive, so no element is left out.
TEST(VdmANSFil, ElementRoutinesOfTheRealArchives)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.open(dataPath("mixed_missing_midside.cdb")), 0);
    /* the element type numbers, and the routines they stand for */
    std::vector<int> type = r.ints("ELEM.TYPE.EXT.E");
    const std::map<int, int> routineOf = {{1, 45}, {2, 95}, {3, 92}, {60, 154}};
    std::map<int, int> counts;
    for (size_t i = 0; i < type.size(); i++)
    {
        // An unknown type number stops the test here with its value; the calls of at() below would
        // otherwise throw.
        ASSERT_EQ(routineOf.count(type[i]), 1u) << type[i];
        EXPECT_EQ(r.elemAssoc(16, (int)i + 1), routineOf.at(type[i]));
        counts[routineOf.at(type[i])]++;
    }
    EXPECT_EQ(counts[45], 21);
    EXPECT_EQ(counts[92], 236);
    EXPECT_EQ(counts[95], 8);
    EXPECT_EQ(counts[154], 22);
}

// Follows one deck from the commands to each kind of result. Its seven nodes are numbered 1, 2, 3,
// 5, 6, 7, 9 and take the indices 1 to 7, which is why most expected values are not the numbers of
// the deck. In the block of TOP, "5 -7 9" means the run 5 to 7 and then 9.
TEST(VdmANSFil, SmallDeckGivesMeshComponentsMaterialAndOneStep)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.openText(kDeck), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int nn = 0, ne = 0;
    vdm_ANSFilGetNumEntities(r.p, 1, &nn);
    vdm_ANSFilGetNumEntities(r.p, 4, &ne);
    EXPECT_EQ(nn, 7);
    EXPECT_EQ(ne, 2);
    /* the solid with nodes 1,2,3,3,5,6,7,7 is a wedge; the shell a quad */
    EXPECT_EQ(r.shape(1), 6);
    EXPECT_EQ(r.elemNodes(1), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.elemAssoc(15, 1), 8);
    // The solid keeps number 11 from its EBLOCK record. The shell comes from a plain E and gets 2,
    // its place in the mesh, and not the number after 11.
    EXPECT_EQ(r.elemAssoc(10, 1), 11);
    EXPECT_EQ(r.elemAssoc(10, 2), 2);
    EXPECT_EQ(r.shape(2), 3);
    EXPECT_EQ(r.elemAssoc(0, 2), 2);
    EXPECT_EQ(r.elemAssoc(1, 2), 2);
    /* components: nodes 5 to 7 and 9 (indices 4..7), element 11 */
    EXPECT_EQ(r.ints("SET.NODE.T:1"), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(r.setName("SET.NODE.T:1"), "TOP");
    EXPECT_EQ(r.kind("SET.NODE.T:1"), 1021);
    EXPECT_EQ(r.ints("SET.ELEM.T:1"), (std::vector<int>{1}));
    EXPECT_EQ(r.kind("SET.ELEM.T:1"), 1019);
    EXPECT_GE(r.find("MATL.ID.T"), 0);
    EXPECT_GE(r.find("SOLN.ID.T"), 0);
    /* D on node 5 (index 4), a fixed UX; F on node 9 (index 7) */
    EXPECT_EQ(r.ints("REST.INDEX.T:1"), (std::vector<int>{4}));
    // The values begin with the loaded node, although that node is index 7 of the mesh; its third
    // component is the FZ of -10.
    std::vector<double> conc = r.doubles("LOAD.CONC.N:1");
    ASSERT_GE(conc.size(), 3u);
    EXPECT_EQ(conc[2], -10.0);
    // The buffer starts full of 'x', so a byte the read does not clear is seen. The title stands
    // in upper case in the first 80 bytes and the program name from byte 80.
    std::vector<char> hol((size_t)r.length(r.find("PARAMETER.HOL.T")) * 4, 'x');
    vdm_ANSFilReadDataset(r.p, r.find("PARAMETER.HOL.T"), hol.data());
    EXPECT_STREQ(hol.data(), "SMALL DECK");
    EXPECT_STREQ(hol.data() + 80, "ANSYS");
    // the whole dataset is cleared, not only the bytes the texts fill
    ASSERT_EQ(hol.size(), 800u);
    EXPECT_EQ(std::string(hol.begin() + 96, hol.end()), std::string(800 - 96, '\0'));
    std::vector<int> par = r.ints("PARAMETER.INT.T");
    // Node count, element count and dimension of the model; the dimension is 3 here and 2 in a
    // deck of plane elements. Entry 13 repeats the file type passed to open.
    EXPECT_EQ(par[0], 7);
    EXPECT_EQ(par[1], 2);
    EXPECT_EQ(par[2], 3);
    EXPECT_EQ(par[13], VDM_ANSFIL_TYPE);
}

// A line that is not understood does not fail the open: it is kept with its line number, a code,
// its text and its keyword. The count is asked for first (-1), since the caller sizes the arrays
// for the other queries from it.
TEST(VdmANSFil, InvalidLinesAreRecordedQueriedAndPrinted)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = std::string("/PREP7\n") + kCube +
                       "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                       "F,1,FQ,1.0\n"
                       "NBLOCK,6,SOLID\nnot a format\n";
    ASSERT_EQ(r.openText(deck, "invalid.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int n = 0;
    vdm_ANSFilGetInteger(r.p, -1, &n);
    ASSERT_EQ(n, 3);
    std::vector<int> lines((size_t)n), codes((size_t)n);
    vdm_ANSFilGetInteger(r.p, -2, lines.data());
    vdm_ANSFilGetInteger(r.p, -3, codes.data());
    /* in recording order: the block of pass 1 (once, though pass 2 meets
       it again), then what pass 2 did not take */
    EXPECT_EQ(lines, (std::vector<int>{14, 1, 12}));
    EXPECT_EQ(codes, (std::vector<int>{-6, -5, -8}));
    // The string queries fill an array of pointers to text held elsewhere. The test only reads
    // them while the reader is open and frees none.
    std::vector<const char*> images((size_t)n), words((size_t)n);
    vdm_ANSFilGetStringPtr(r.p, -4, images.data());
    vdm_ANSFilGetStringPtr(r.p, -5, words.data());
    EXPECT_STREQ(images[1], "/PREP7");
    EXPECT_STREQ(words[1], "/PREP7");
    EXPECT_STREQ(words[2], "F");
    EXPECT_STREQ(images[2], "F,1,FQ,1.0");
    testing::internal::CaptureStdout();
    vdm_ANSFilPrintInvalid(r.p);
    std::string out = testing::internal::GetCapturedStdout();
    // rfind with start 0 can only match at the very beginning, so this demands that the count is
    // the first line printed, while the find calls below accept their part anywhere.
    EXPECT_EQ(out.rfind("Number of invalid/unrecognized lines: 3\n", 0), 0u);
    EXPECT_NE(out.find("\nLine number:     1\nType:            Unrecognized keyword\n"
                       "Card image:      /PREP7\nKeyword:         /PREP7\n"),
              std::string::npos);
    /* an improper value has no type line */
    EXPECT_NE(out.find("\nLine number:     12\nCard image:      F,1,FQ,1.0\n"), std::string::npos);
    EXPECT_NE(out.find("Type:            Unrecognized format\n"), std::string::npos);
    int bad = 0;
    // A query number that does not exist sets an error on the handle instead of returning a value.
    vdm_ANSFilGetInteger(r.p, 7, &bad);
    EXPECT_EQ(vdm_ANSFilGetErr(r.p), SYS_ERROR_ENUM);
}

// Repeated corner nodes decide the true shape of an element. The brick 1,2,3,3,5,5,5,5 has four
// distinct corners and becomes a tetrahedron of 1, 2, 3, 5; the brick 1,2,3,3,5,6,7,7 has six and
// becomes a wedge. Only the distinct nodes are stored, with a code for the way it was collapsed.
TEST(VdmANSFil, CollapsedAndGuessedElements)
{
    using namespace test_vdm_ansinp;
    Reader r;
    // The block record has 19 fields: type 3 in the second, 20 nodes in the ninth, number 40 in
    // the eleventh, then the first eight nodes. The other twelve follow on the next line. They
    // repeat nodes 1 to 8, yet the element keeps all 20 entries.
    std::string deck = std::string(kCube) +
                       "ET,1,185\nET,2,181\n"
                       "E,1,2,3,3,5,5,5,5\n"
                       "E,1,2,3,3,5,6,7,7\n"
                       "TYPE,2\nE,1,2,3,3\n"
                       "TYPE,3\nEBLOCK,19,SOLID\n(19i9)\n"
                       "        1        3        1        1        0        0        0        0"
                       "       20        0       40        1        2        3        4        5"
                       "        6        7        8\n"
                       "        1        2        3        4        5        6        7        8"
                       "        1        2        3        4\n"
                       "       -1\n";
    ASSERT_EQ(r.openText(deck, "collapse.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(r.shape(1), 4); /* tetrahedron, collapse code 4 */
    EXPECT_EQ(r.elemAssoc(15, 1), 4);
    EXPECT_EQ(r.elemNodes(1), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(r.shape(2), 6); /* wedge, code 8 */
    EXPECT_EQ(r.elemAssoc(15, 2), 8);
    EXPECT_EQ(r.shape(3), 2); /* triangle, code 2 */
    EXPECT_EQ(r.elemAssoc(15, 3), 2);
    EXPECT_EQ(r.elemNodes(3), (std::vector<int>{1, 2, 3}));
    /* 20 nodes and no ET for type 3: SOLID95 */
    EXPECT_EQ(r.elemAssoc(16, 4), 95);
    EXPECT_EQ(r.elemAssoc(10, 4), 40);
    EXPECT_EQ(r.elemNodes(4).size(), 20u);

    /* a plain E of a type no ET defined stops reading */
    Reader plain;
    EXPECT_EQ(plain.openText(std::string(kCube) + "TYPE,3\nE,1,2,3,4,5,6,7,8\n", "plain.cdb"),
              SYS_ERROR_OPERATION);
    EXPECT_TRUE(plain.reported("vdm_ANSFilOpen|8|keyword= E, parameter= 3"));
    EXPECT_TRUE(plain.reported("|0|card image:E,1,2,3,4,5,6,7,8"));
    EXPECT_TRUE(plain.reported("|0|filename:"));
    EXPECT_TRUE(plain.reported(", line:10"));
}

// Parameter names are told apart by case: ALPHA is 2, while the unknown name alpha counts as 0.
// The angles in the last fields of N give a node its own system, and equal angles share one
// system, so nodes 3 and 4 have the same id and node 5 another.
TEST(VdmANSFil, ParametersSystemsAndProperties)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = "*SET,ALPHA,2\n"
                       "N,1,ALPHA,0,0\nN,2,alpha,1,0\nN,3,1,1,1,0,0,90\nN,4,0,1,1,0,0,90\n"
                       "N,5,0,0,2,0,0,45\n"
                       "ET,1,63\nR,1,2.0,0,0,0\nTYPE,1\nREAL,1\nE,1,2,3,4\n";
    ASSERT_EQ(r.openText(deck, "params.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<float> x = r.floats("X.N");
    EXPECT_EQ(x[0], 2.0f); /* ALPHA */
    EXPECT_EQ(x[3], 0.0f); /* alpha is not found */
    /* nodes 3 and 4 share one rotated system, node 5 has another */
    std::vector<int> cid = r.ints("DOF.CID.N");
    ASSERT_EQ(cid.size(), 5u);
    EXPECT_EQ(cid[0], 0);
    EXPECT_GT(cid[2], 0);
    EXPECT_EQ(cid[2], cid[3]);
    EXPECT_GT(cid[4], 0);
    EXPECT_NE(cid[4], cid[2]);
    void* cs = nullptr;
    // The ids in DOF.CID.N are keys into the table of systems, where 0 stands for no rotation.
    vsy_HashTableLookup(r.p->coordsys, cid[2], &cs);
    ASSERT_NE(cs, nullptr);
    double o[3], t[9];
    vis_CoordSysGetOriginTriad((vis_CoordSys*)cs, o, t);
    // The rows are the local axes in global components. The third angle turns about Y: at 90
    // degrees the local x axis points along -Z, y stays, and the local z axis points along X.
    const double rows[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(t[k], rows[k], 1e-12) << k;
    /* SHELL63 with real constants 2, 0, 0, 0: four thicknesses of 2 */
    void* ep = nullptr;
    vsy_HashTableLookup(r.p->eprop, r.elemAssoc(2, 1), &ep);
    ASSERT_NE(ep, nullptr);
    double th[64] = {0};
    vis_EPropValueDouble((vis_EProp*)ep, 7, th);
    EXPECT_EQ(std::vector<double>(th, th + 4), (std::vector<double>{2, 2, 2, 2}));
    /* and the element-node thickness dataset gives them at its corners */
    EXPECT_EQ(r.doubles("THICKNESS.EL"), (std::vector<double>{2, 2, 2, 2}));

    // The number 5 is refused for a local system, while 11 is taken in
    // LocalSystemsPlaceAndRotateNodes.
    Reader local;
    EXPECT_EQ(local.openText(std::string(kCube) + "LOCAL,5,0\n", "local.cdb"), SYS_ERROR_VALUE);
    EXPECT_TRUE(local.reported("Improper value, keyword= LOCAL, value= 5"));
}

// Restraints stay in force from one SOLVE to the next, so each step gets a case that holds all
// restraints given so far, not just those since the last SOLVE. Step 2 is looked at for the UX of
// step 1, for its own UY and for the combined label UXYZ.
TEST(VdmANSFil, RestraintCasesStepsAndOutputRequests)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                            "OUTRES,NSOL\n"
                                            "D,5,UX,0.0\nSOLVE\n"
                                            "D,6,UY,0.1\nD,1,UXYZ\nSOLVE\n";
    ASSERT_EQ(r.openText(deck, "steps.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(stepInt(r.p, 1, 8), 1);
    EXPECT_EQ(stepInt(r.p, 2, 8), 2);
    EXPECT_EQ(stepInt(r.p, 2, 22), 2);
    EXPECT_EQ(stepInt(r.p, 1, 30), 2);
    int codes[2] = {0, 0};
    vis_SPropValueInteger(step(r.p, 2), 31, codes);
    EXPECT_EQ(codes[0], 1);
    EXPECT_EQ(codes[1], 15);
    void* rc2 = nullptr;
    vsy_HashTableLookup(r.p->rcase, 2, &rc2);
    ASSERT_NE(rc2, nullptr);
    int type = 0, master = 0;
    double v[2] = {0, 0};
    /* case 2 holds case 1's fixed UX on node 5 besides its own */
    vis_RCaseSPCdv((vis_RCase*)rc2, 5, 1, &type, v, &master);
    EXPECT_EQ(type, 1);
    // A restraint to zero came back as type 1 above; one to a value other than zero comes back as
    // type 2 with that value in v[0].
    vis_RCaseSPCdv((vis_RCase*)rc2, 6, 2, &type, v, &master);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(v[0], 0.1);
    /* UXYZ restrains the three translations */
    for (int d = 1; d <= 3; d++)
    {
        // Reset before each query, since a call that writes nothing would otherwise leave the 1 of
        // the freedom before and hide a missing restraint.
        type = 0;
        vis_RCaseSPCdv((vis_RCase*)rc2, 1, d, &type, v, &master);
        EXPECT_EQ(type, 1) << d;
    }
}

// Each SOLVE records what the deck has defined up to that line, so where CE stands matters: the
// first SOLVE comes before it, the second after.
TEST(VdmANSFil, StepsAfterAnEquationNameTheConstraintCase)
{
    // a step solved once an equation exists names constraint case 1; a
    // step before any equation names none
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                            "SOLVE\n"
                                            "CE,1,0.0,1,UX,1.0,2,UX,-1.0\nSOLVE\n";
    ASSERT_EQ(r.openText(deck, "ce.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(stepInt(r.p, 1, 18), -97); // not set
    EXPECT_EQ(stepInt(r.p, 2, 18), 1);
    void* mc = nullptr;
    vsy_HashTableLookup(r.p->mcase, 1, &mc);
    ASSERT_NE(mc, nullptr);
    int id = 0;
    vis_MCaseGetId((vis_MCase*)mc, &id);
    EXPECT_EQ(id, 1);
}

// The deck gives only the elastic modulus; the Poisson ratio of 0.3 is filled in by the reader.
TEST(VdmANSFil, MaterialsFromTemperaturesAndCoefficients)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(
        r.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\nMP,EX,1,2.1E5\n", "mp.cdb"),
        0);
    void* mp = nullptr;
    vsy_HashTableLookup(r.p->mprop, 1, &mp);
    ASSERT_NE(mp, nullptr);
    double e[64] = {0}, nu[64] = {0};
    vis_MPropValueDouble((vis_MProp*)mp, 1, e);
    vis_MPropValueDouble((vis_MProp*)mp, 2, nu);
    EXPECT_EQ(e[0], 2.1e5);
    EXPECT_EQ(nu[0], 0.3);

    // MPTEMP sets two temperatures but MPDATA gives one value, so the values cannot be paired. The
    // reader refuses the deck instead of stretching the single value over both.
    Reader bad;
    EXPECT_EQ(bad.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                                "MPTEMP,1,20,100\nMPDATA,EX,1,1,2.0E5\n",
                           "mpbad.cdb"),
              SYS_ERROR_FORMAT);
    EXPECT_TRUE(bad.reported("vdm_ANSFilOpen|12|Incompatible temperature dependency for EX,1"));
}

// Each deck must fail with its own code and message, and a failed open must leave no model behind
// and still allow a close.
TEST(VdmANSFil, BadFilesFailWithTheirMessages)
{
    using namespace test_vdm_ansinp;
    struct Case
    {
        const char* name;
        std::string text;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"comments.cdb", "! nothing here\nC*** nor here\n", SYS_ERROR_OPERATION,
         "vdm_ANSFil_ReadInput|8|No nodes or elements defined"},
        {"undef.cdb", "N,1\nN,2,1\nET,1,180\nE,1,7\n", SYS_ERROR_OPERATION,
         "Undefined element connection, element= 1, index= 1, node= 7"},
        {"nblock.cdb",
         "NBLOCK,6,SOLID\n(3i9,6e21.13e3)\n        1        0        0 1.0\nET,1,180\n",
         SYS_ERROR_VALUE, "keyword= ET, parameter= ET"},
        {"eblockform.cdb", std::string(kCube) + "EBLOCK,12,SOLID\n", SYS_ERROR_VALUE,
         "Improper value, keyword= EBLOCK, value= 12"},
        {"archive.cdb", std::string(kCube) + "EN,R5.1,XATTR\n", SYS_ERROR_OPERATION,
         "Command out of place, keyword= EN"},
        // archives cut short: within a block, or within the last line
        {"nblockcut.cdb", "NBLOCK,6,SOLID\n(3i9,6e21.13e3)\n        1        0        0 1.0\n",
         SYS_ERROR_FORMAT, "NBLOCK not ended, the file is incomplete, line= 3"},
        {"eblockcut.cdb",
         std::string(kCube) + "ET,1,185\nEBLOCK,19,SOLID\n(19i9)\n        1        1        1"
                              "        1        0        0        0        0        8        0"
                              "        1        1        2        3        4        5        6"
                              "        7        8\n",
         SYS_ERROR_FORMAT, "EBLOCK not ended, the file is incomplete, line= 12"},
        {"cmblockcut.cdb",
         std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\nCMBLOCK,ALLN,NODE,      10\n(8i10)\n"
                              "         1         2         3         4         5         6"
                              "         7         8\n",
         SYS_ERROR_FORMAT, "CMBLOCK not ended, the file is incomplete, line= 13"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reader r;
        EXPECT_EQ(r.openText(c.text, c.name), c.code);
        EXPECT_TRUE(r.reported(c.message)) << (g_errors.empty() ? "" : g_errors[0]);
        // Starts at -1 so that the 0 expected below must come from the call. Several of these
        // decks define nodes before the error, and none of them may be visible afterwards.
        int nn = -1;
        vdm_ANSFilGetNumEntities(r.p, 1, &nn);
        EXPECT_EQ(nn, 0);
        /* a failed read leaves the library open, Close frees it */
        vdm_ANSFilClose(r.p);
        EXPECT_EQ(vdm_ANSFilGetErr(r.p), 0);
    }
}

// Only node 3 has an angle, in the sixth value of its record. The second block then checks that
// node 4 does not take over a rotation from the first block, and that the rotation is found again
// at the right record when the blocks are met a second time.
TEST(VdmANSFil, RotatedNodesOfABlockGetTheirSystemsInTheSecondPass)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck =
        "ET,1,181\n"
        "NBLOCK,6,SOLID\n(3i9,6e21.13e3)\n"
        "        1        0        0  0.0000000000000E+00  0.0000000000000E+00  "
        "0.0000000000000E+00\n"
        "        2        0        0  1.0000000000000E+00  0.0000000000000E+00  "
        "0.0000000000000E+00\n"
        "        3        0        0  1.0000000000000E+00  1.0000000000000E+00  "
        "0.0000000000000E+00  0.0000000000000E+00  0.0000000000000E+00  9.0000000000000E+01\n"
        "N,R5.3,LOC,       -1,\n"
        "NBLOCK,6,SOLID\n(3i9,6e21.13e3)\n"
        "        4        0        0  0.0000000000000E+00  1.0000000000000E+00  "
        "0.0000000000000E+00\n"
        "N,R5.3,LOC,       -1,\n"
        "E,1,2,3,4\n";
    ASSERT_EQ(r.openText(deck, "rotblock.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<int> cid = r.ints("DOF.CID.N");
    ASSERT_EQ(cid.size(), 4u);
    EXPECT_EQ(cid[0], 0);
    EXPECT_GT(cid[2], 0);
    EXPECT_EQ(cid[3], 0);
    int n = -1;
    // The closing line "N,R5.3,LOC, -1," belongs to its block and must not be counted as an
    // invalid N command.
    vdm_ANSFilGetInteger(r.p, -1, &n);
    EXPECT_EQ(n, 0);
}

// A block without its format is recorded and skipped, and the open still succeeds. The element
// count of 1 shows that the good block was taken once: going back to its end would send the reader
// round the same lines again.
TEST(VdmANSFil, ABlockPassOneCouldNotReadDoesNotSendPassTwoBack)
{
    using namespace test_vdm_ansinp;
    Reader r;
    /* the second block has no format line: pass 2 must not go back to
       the end of the first when it meets it */
    std::string deck = std::string(kCube) +
                       "ET,1,185\n"
                       "EBLOCK,19,SOLID\n(19i9)\n"
                       "        1        1        1        1        0        0        0        0"
                       "        8        0        1        1        2        3        4        5"
                       "        6        7        8\n       -1\n"
                       "EBLOCK,19,SOLID\nno format\n";
    ASSERT_EQ(r.openText(deck, "twoblocks.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int ne = 0;
    vdm_ANSFilGetNumEntities(r.p, 4, &ne);
    EXPECT_EQ(ne, 1);
    /* the line that is no format: a block without its format in pass 1,
       an unknown keyword in pass 2 */
    int n = 0;
    vdm_ANSFilGetInteger(r.p, -1, &n);
    ASSERT_EQ(n, 2);
    // Two places are enough because the assertion above has already stopped the test for any other
    // count.
    int codes[2];
    vdm_ANSFilGetInteger(r.p, -3, codes);
    EXPECT_EQ(codes[0], -6);
    EXPECT_EQ(codes[1], -5);
}

// The counts on the command lines are only claims: two billion elements are stated and one is
// given. The set lists the run 1 to 1000000000 and ends up with the eight nodes that exist. Unlike
// cmblockcut.cdb, the short CMBLOCK is followed by another command, FINISH, so it is not taken for
// a file cut off in the middle.
TEST(VdmANSFil, HugeCountsAllocateNothingFromThem)
{
    using namespace test_vdm_ansinp;
    Reader r;
    // The set uses a format of eight fields of 12 characters, since -1000000000 alone takes 11.
    std::string deck = std::string(kCube) +
                       "ET,1,185\n"
                       "EBLOCK,19,SOLID,2000000000,2000000000\n(19i9)\n"
                       "        1        1        1        1        0        0        0        0"
                       "        8        0        1        1        2        3        4        5"
                       "        6        7        8\n       -1\n"
                       "CMBLOCK,ALLN,NODE,2000000000\n(8i12)\n"
                       "           1 -1000000000\nFINISH\n";
    ASSERT_EQ(r.openText(deck, "huge.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int ne = 0;
    vdm_ANSFilGetNumEntities(r.p, 4, &ne);
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(r.ints("SET.NODE.T:1"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Nothing of the first open may remain in the handle: the second must give the same numbers,
// connections, set and number of datasets. In between it is used while closed, where each call
// must report an error and leave the handle fit to be opened again.
TEST(VdmANSFil, CloseAndOpenAgainGiveTheSameModel)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.openText(kDeck, "again.cdb"), 0);
    std::vector<int> nid = r.ints("NID.N"), conn = r.ints("ELEM.NODE.EL");
    std::vector<int> set = r.ints("SET.NODE.T:1");
    int count = r.p->frame.numdataset;
    vdm_ANSFilClose(r.p);
    EXPECT_EQ(vdm_ANSFilGetErr(r.p), 0);
    /* nothing to read once closed */
    int none = 0;
    // A valid index before the close, so it is the closed state that makes this read fail.
    vdm_ANSFilReadDataset(r.p, 0, &none);
    EXPECT_EQ(vdm_ANSFilGetErr(r.p), SYS_ERROR_VALUE);
    vdm_ANSFilClose(r.p);
    EXPECT_EQ(vdm_ANSFilGetErr(r.p), SYS_ERROR_OPERATION);
    EXPECT_TRUE(r.reported("vdm_ANSFilClose|8|Library not open"));
    vdm_ANSFilAppend(r.p, "x.cdb", VDM_ANSFIL_TYPE);
    EXPECT_TRUE(r.reported("Library not open"));
    vdm_ANSFilGetErr(r.p);
    // Reads the file that openText left in the temp folder under the prefix "ansinp_".
    ASSERT_EQ(r.open(::testing::TempDir() + "ansinp_again.cdb"), 0);
    EXPECT_EQ(r.ints("NID.N"), nid);
    EXPECT_EQ(r.ints("ELEM.NODE.EL"), conn);
    EXPECT_EQ(r.ints("SET.NODE.T:1"), set);
    EXPECT_EQ(r.p->frame.numdataset, count);
    int dummy = 0;
    // Indices run from 0 to count - 1, so count is the first one past the end.
    vdm_ANSFilReadDataset(r.p, count, &dummy);
    EXPECT_EQ(vdm_ANSFilGetErr(r.p), SYS_ERROR_VALUE);
    EXPECT_TRUE(r.reported("vdm_ANSFilReadDataset|1|idst= " + std::to_string(count)));
}

namespace test_vdm_ansinp
{
// Lives as long as the program, so the test that uses it sets it to 0 before opening.
int g_calls = 0;
// Asks for the abort on its fifth call, not its third: the calls run through ET, N, N, E and reach
// 5 at the third N. The test for equality makes the request once only, however many calls still
// follow. The first argument is the reader's own handle.
void abortAtThird(void* obj, void*)
{
    if (++g_calls == 5)
        vdm_ANSFilAbort((vdm_ANSFil*)obj);
}
} // namespace test_vdm_ansinp

// An abort is no error, and the open returns 0. The node whose keyword triggered it is no longer
// taken, which leaves nodes 10 and 20 and the one element between them. That element must already
// hold indices 1 and 2, although the reading was stopped early.
TEST(VdmANSFil, AbortInTheFirstPassPublishesAResolvedMesh)
{
    using namespace test_vdm_ansinp;
    Reader r;
    g_calls = 0;
    vdm_ANSFilSetFunction(r.p, 2, abortAtThird, nullptr);
    /* the fifth keyword is the third N: what came before is kept, its
       element holding node indices, not numbers */
    ASSERT_EQ(r.openText("ET,1,180\nN,10\nN,20,1\nE,10,20\nN,30,2\nE,20,30\n", "abort.cdb"), 0);
    int stage = 0;
    vdm_ANSFilGetInteger(r.p, 1, &stage);
    EXPECT_EQ(stage, 3);
    int nn = 0;
    vdm_ANSFilGetNumEntities(r.p, 1, &nn);
    EXPECT_EQ(nn, 2);
    EXPECT_EQ(r.ints("ELEM.NODE.EL"), (std::vector<int>{1, 2}));
}

// The elements name sections 3 and 4 before SECTYPE defines them, so sections can only be joined
// to elements once the whole deck is known. The checks then go from the element to its property by
// the id in association 2.
TEST(VdmANSFil, SectionsGiveTheirDimensionsAndLayers)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = std::string(kCube) +
                       "ET,1,188\nET,2,181\n"
                       "SECNUM,3\nE,1,2\n"
                       "TYPE,2\nSECNUM,4\nMAT,7\nE,1,2,3,4\n"
                       "SECTYPE,3,BEAM,CTUB,pipe\nSECDATA,4.0,5.0\n"
                       "SECTYPE,4,SHELL\nSECBLOCK,2\n0.5,0,0.0,3\n0.25,2,45.0,3\n";
    ASSERT_EQ(r.openText(deck, "sections.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    void* beam = nullptr;
    vsy_HashTableLookup(r.p->eprop, r.elemAssoc(2, 1), &beam);
    ASSERT_NE(beam, nullptr);
    double dims[256];
    vis_EPropValueDouble((vis_EProp*)beam, 82, dims);
    // The tube is given by its inner radius 4 and outer radius 5; the property holds the outer
    // radius and the wall, 5 - 4 = 1.
    EXPECT_EQ(dims[0], 5.0);
    EXPECT_EQ(dims[1], 1.0);
    EXPECT_EQ(dims[20], 5.0);
    char name[256];
    vis_EPropGetName((vis_EProp*)beam, name);
    EXPECT_STREQ(name, "pipe");
    void* shell = nullptr;
    vsy_HashTableLookup(r.p->eprop, r.elemAssoc(2, 2), &shell);
    ASSERT_NE(shell, nullptr);
    /* buffers as wide as the widest value of a type */
    int layers[64] = {0}, mats[64] = {0};
    double total[64] = {0};
    vis_EPropValueInteger((vis_EProp*)shell, 96, layers);
    vis_EPropValueInteger((vis_EProp*)shell, 99, mats);
    vis_EPropValueDouble((vis_EProp*)shell, 7, total);
    EXPECT_EQ(layers[0], 2);
    EXPECT_EQ(mats[0], 7); /* a layer of material 0 takes the element's */
    EXPECT_EQ(mats[1], 2);
    // The sum of the two layers, 0.5 + 0.25.
    EXPECT_EQ(total[0], 0.75);
}

// Equations keep their numbers from the deck, NEXT takes the one after the highest so far, here 4,
// and CECMOD replaces only the constant of equation 3, from 0.5 to 1.5. Freedoms are numbered, so
// UY comes back as 2 and UZ as 3.
TEST(VdmANSFil, ConstraintEquationsAndCoupledSets)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                            "CE,3,0.5,1,UX,1.0,2,UY,-1.0\n"
                                            "CE,NEXT,0.0,3,UZ,2.0\n"
                                            "CECMOD,3,1.5\n"
                                            "CP,R5.0,1,7,UX,5,6,7\n";
    ASSERT_EQ(r.openText(deck, "ce.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    void* mc = nullptr;
    vsy_HashTableLookup(r.p->mcase, 1, &mc);
    ASSERT_NE(mc, nullptr);
    // Room for four terms; the longest equation of this deck has two.
    int n = 0, ix[4], ig[4];
    double c[4], rhs = 0;
    vis_MCaseMPCdv((vis_MCase*)mc, 3, &n, ix, ig, c, &rhs);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(rhs, 1.5);
    EXPECT_EQ(ix[1], 2);
    EXPECT_EQ(ig[1], 2);
    EXPECT_EQ(c[1], -1.0);
    vis_MCaseMPCdv((vis_MCase*)mc, 4, &n, ix, ig, c, &rhs);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ig[0], 3);
    /* nodes 6 and 7 coupled in UX to node 5 */
    void* rc = nullptr;
    vsy_HashTableLookup(r.p->rcase, 1, &rc);
    ASSERT_NE(rc, nullptr);
    int type = 0, master = 0;
    double v[2];
    vis_RCaseSPCdv((vis_RCase*)rc, 7, 1, &type, v, &master);
    // In a coupled set the first node listed leads and the others follow it: node 7 has restraint
    // type 3 with node 5 as its master.
    EXPECT_EQ(type, 3);
    EXPECT_EQ(master, 5);

    Reader bad;
    EXPECT_EQ(bad.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\nCE,1,0,1,UX,1\n"
                                                "CECMOD,9,1.0\n",
                           "cecmod.cdb"),
              SYS_ERROR_OPERATION);
    EXPECT_TRUE(bad.reported("keyword= CECMOD, parameter= 9"));
}

// The kit writes ANSYS decks itself: a model goes to the name Open kept,
// and reads back through the reader.
TEST(VdmANSFil, WriteModelGoesToTheNameOpenKept)
{
    using namespace test_vdm_ansinp;
    // Provides the mesh that is written below. It stays in scope for the whole test, because the
    // mesh pointer is taken from its reader and the destructor ends that reader.
    Reader source;
    ASSERT_EQ(source.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n", "source.cdb"),
              0);
    vis_Connect* mesh = nullptr;
    vdm_ANSFilGetConnect(source.p, &mesh);
    ASSERT_NE(mesh, nullptr);
    vis_Model* model = vis_ModelBegin();
    vis_ModelSetObject(model, VIS_CONNECT, mesh);

    Reader r;
    // The status is set before the open. With it the open succeeds on a path that does not exist
    // and only keeps the name for the writer.
    vdm_ANSFilSetStatus(r.p, 2);
    std::string path = ::testing::TempDir() + "ansinp_never_made.inp";
    // Removes what an earlier run may have left, so that the open really meets a missing file.
    std::remove(path.c_str());
    ASSERT_EQ(r.open(path), 0);
    vdm_ANSFilWriteModel(r.p, model, 0);
    EXPECT_EQ(vdm_ANSFilGetErr(r.p), 0);
    // A fresh reader with the default status, so the written deck is checked as any other file
    // would be.
    Reader back;
    ASSERT_EQ(back.open(path), 0);
    int nn = 0, ne = 0;
    vdm_ANSFilGetNumEntities(back.p, 1, &nn);
    vdm_ANSFilGetNumEntities(back.p, 4, &ne);
    EXPECT_EQ(nn, 8);
    EXPECT_EQ(ne, 1);
    /* the writer parameter reaches the writer: 0 leaves the PREP7
       control out */
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(text.find("/PREP7"), std::string::npos);
    vdm_ANSFilSetParami(r.p, 1, 0, 0, 0);
    // Written to the same name again. The text no longer holds /PREP7 afterwards, so the second
    // write replaces the file and does not add to it.
    vdm_ANSFilWriteModel(r.p, model, 0);
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(text.find("/PREP7"), std::string::npos);
    EXPECT_FALSE(text.empty());
    // Parameter 1 is known, 2 is not, and an unknown parameter sets an error.
    vdm_ANSFilSetParami(r.p, 2, 1, 0, 0);
    EXPECT_EQ(vdm_ANSFilGetErr(r.p), SYS_ERROR_ENUM);
    /* without a model the writer's error comes back */
    vdm_ANSFilWriteModel(r.p, nullptr, 0);
    EXPECT_NE(vdm_ANSFilGetErr(r.p), 0);
    vis_ModelEnd(model);
    std::remove(path.c_str());
}

// Several independent commands in one deck. The selections build up: S picks nodes 1 to 3, A adds
// 6, and CM stores what is selected at that moment. The quoted name in the /COM line becomes the
// name of part 7, to which the element after it belongs. The title is turned to upper case, but
// the component name "second" is kept as written.
TEST(VdmANSFil, TitlesUnitsBodiesSelectionsAndPlanarModels)
{
    using namespace test_vdm_ansinp;
    Reader r;
    vdm_ANSFilSetConvention(r.p, 0x8);
    std::string longTitle(100, 'a');
    std::string deck = "/TITLE," + longTitle + "\n/UNITS,MPA\n" +
                       "ET,1,42\nN,1\nN,2,1\nN,3,1,1\nN,4,0,1\nN,5,2,0\nN,6,2,1\n"
                       "/COM,Elements for Body 7 \"Plate\"\n"
                       "E,1,2,3,4\nE,2,5,6,3\n"
                       "NSEL,S,NODE,,1,3\nNSEL,A,NODE,,6\nCM,SOME,NODE\n"
                       "ESEL,S,ELEM,,2\nCM,second,ELEM\n";
    ASSERT_EQ(r.openText(deck, "misc.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<char> hol((size_t)r.length(r.find("PARAMETER.HOL.T")) * 4, 'x');
    vdm_ANSFilReadDataset(r.p, r.find("PARAMETER.HOL.T"), hol.data());
    // The title of 100 letters is cut to 80 and fills its field with no zero byte behind it. It is
    // therefore compared by length; read as a C string it would run on into the "ANSYS" that
    // follows.
    EXPECT_EQ(std::string(hol.data(), 80), std::string(80, 'A'));
    EXPECT_STREQ(hol.data() + 80, "ANSYS");
    /* PLANE42 makes the model planar */
    std::vector<int> par = r.ints("PARAMETER.INT.T");
    EXPECT_EQ(par[2], 2);
    EXPECT_GE(r.find("ELEM.TWOD.E"), 0);
    int length = 0;
    ASSERT_NE(r.p->units, nullptr);
    vis_UnitsGetBase(r.p->units, 1, &length);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(r.elemAssoc(3, 1), 7);
    char part[256] = "";
    vis_ConnectPartName(r.p->own, 7, part);
    EXPECT_STREQ(part, "Plate");
    EXPECT_EQ(r.ints("SET.NODE.T:1"), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(r.ints("SET.ELEM.T:1"), (std::vector<int>{2}));
    EXPECT_EQ(r.setName("SET.ELEM.T:1"), "second");

    /* a user's unit system: fields 2 to 6 are the factors of length, mass,
       time and temperature and the temperature offset; the charge factor
       is field 6 too; angles keep 1 */
    Reader u;
    ASSERT_EQ(u.openText("/UNITS,USER,2.0,3.0,4.0,5.0,6.0\nET,1,180\nN,1\nN,2,1\nE,1,2\n",
                         "user.cdb"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(u.doubles("UNITS.T"), (std::vector<double>{2, 3, 4, 5, 6, 1, 6}));
}

// Coordinates of N are taken in the active system. System 11 has its origin at (1, 2, 3), so
// N,1,1,0,0 lands at (2, 2, 3). Node 2 is placed after CSYS,0 and keeps its position when NROTAT
// turns only its freedoms into system 11.
TEST(VdmANSFil, LocalSystemsPlaceAndRotateNodes)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = "LOCAL,11,0,1,2,3\nCSYS,11\nN,1,1,0,0\nCSYS,0\nN,2,5,5,5\n"
                       "ET,1,180\nE,1,2\n"
                       "CSYS,11\nNROTAT,2\n";
    ASSERT_EQ(r.openText(deck, "local.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<float> x = r.floats("X.N");
    EXPECT_EQ(std::vector<float>(x.begin(), x.begin() + 3), (std::vector<float>{2, 2, 3}));
    /* node 1 made in system 11, node 2 rotated into it by NROTAT */
    EXPECT_EQ(r.ints("DOF.CID.N"), (std::vector<int>{11, 11}));
    EXPECT_GE(r.find("CSYS.T"), 0);

    // Only nodes 1 and 2 exist, and a rotation of node 7 stops the reading instead of being
    // skipped.
    Reader bad;
    EXPECT_EQ(
        bad.openText("LOCAL,11,0\nCSYS,11\nN,1\nN,2,1\nET,1,180\nE,1,2\nNROTAT,7\n", "nrotat.cdb"),
        SYS_ERROR_OPERATION);
    EXPECT_TRUE(bad.reported("keyword= NROTAT, parameter= 7"));
}

// CERIG adds an element of its own to the mesh, from the master node 1 to node 7, and gives it a
// property apart from that of the brick, in which the tied freedoms are kept.
TEST(VdmANSFil, RigidRegionsAreElementsWithTheirFreedoms)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\nCERIG,1,7,UXYZ,ROTZ\n",
                         "cerig.cdb"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    int ne = 0;
    vdm_ANSFilGetNumEntities(r.p, 4, &ne);
    ASSERT_EQ(ne, 2);
    EXPECT_EQ(r.elemAssoc(0, 2), 10);
    EXPECT_EQ(r.elemNodes(2), (std::vector<int>{1, 7}));
    void* ep = nullptr;
    vsy_HashTableLookup(r.p->eprop, r.elemAssoc(2, 2), &ep);
    ASSERT_NE(ep, nullptr);
    EXPECT_NE(r.elemAssoc(2, 2), r.elemAssoc(2, 1));
    int bits[64] = {0};
    vis_EPropValueInteger((vis_EProp*)ep, 86, bits);
    // One bit for each freedom in the order of the numbers 1 to 6: UXYZ gives 1, 2 and 4, ROTZ as
    // the sixth gives 32, together 39.
    EXPECT_EQ(bits[1], 1 | 2 | 4 | 32);
}

// A single value given from position 1 goes to all nodes of the element, so the first BFE makes
// eight times 4. The second starts at position 3 and overwrites two entries with 7 and 8; the
// others keep their 4.
TEST(VdmANSFil, HeatGenerationOnSolidElements)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                              "BFE,1,HGEN,1,4.0\nBFE,1,HGEN,3,7.0,8.0\n"
                                              "BFE,1,HEAT,1,1.0\n",
                         "bfe.cdb"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<double> heat = r.doubles("LOAD.HEAT.ELEM.EL:1");
    EXPECT_EQ(heat, (std::vector<double>{4, 4, 7, 8, 4, 4, 4, 4}));
    int n = 0;
    vdm_ANSFilGetInteger(r.p, -1, &n);
    EXPECT_EQ(n, 1); /* the label it does not know */
}

/* The start position of a heat generation counts the nodes as the solver
   writes the element: a brick collapsed to a tetrahedron or a wedge
   repeats its nodes, a quadratic brick keeps the place of a mid-side node
   it lacks; a node written at several positions takes the first. */
TEST(VdmANSFil, HeatGenerationCountsNodesAsTheSolverWritesThem)
{
    using namespace test_vdm_ansinp;
    // Nodes 9 to 20, each with its own x so that none coincide. Only the quadratic case uses them.
    std::string mids;
    for (int k = 9; k <= 20; k++)
        mids += "N," + std::to_string(k) + "," + std::to_string(k) + ",0.5,0.5\n";
    struct Case
    {
        const char* name;
        std::string deck;
        std::vector<double> want;
    };
    // For the wedge, position 4 repeats node 3, whose first position is 3 and gets no value, so 40
    // is dropped and node 3 stays 0; 50, 60 and 70 go to nodes 5, 6 and 7. In the last case
    // position 9 is the missing mid-side node, so 90 is dropped and 100 goes to node 10, the ninth
    // node of the 19 stored.
    const Case cases[] = {
        {"tetrahedron, every position",
         "E,1,2,3,3,5,5,5,5\nBFE,1,HGEN,1,10,20,30,40,50,60,70,80\n",
         {10, 20, 30, 50}},
        {"tetrahedron, from its apex", "E,1,2,3,3,5,5,5,5\nBFE,1,HGEN,5,7\n", {0, 0, 0, 7}},
        {"wedge, from the repeated corner",
         "E,1,2,3,3,5,6,7,7\nBFE,1,HGEN,4,40,50,60,70,80\n",
         {0, 0, 0, 50, 60, 70}},
        {"brick without its first mid-side node",
         mids + "ET,1,186\nE,1,2,3,4,5,6,7,8\nEMORE,0,10,11,12,13,14,15,16\nEMORE,17,18,19,20\n"
                "BFE,1,HGEN,9,90,100\n",
         {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reader r;
        // Each deck starts with ET,1,185. The quadratic case gives its own ET for type 1, which
        // replaces it before the element is read.
        ASSERT_EQ(r.openText(std::string(kCube) + "ET,1,185\n" + c.deck, "bfeform.cdb"), 0)
            << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_EQ(r.elemNodes(1).size(), c.want.size());
        EXPECT_EQ(r.doubles("LOAD.HEAT.ELEM.EL:1"), c.want);
    }
}

namespace test_vdm_ansinp
{
/* the values of the first dataset whose name begins with a prefix */
std::vector<double> firstWithPrefix(Reader& r, const std::string& prefix, std::string* name)
{
    for (int i = 0; i < r.p->frame.numdataset; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(r.p->frame.library, i, &d);
        char n[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, n, &lrec, &nrow, &ncol, &type);
        // The type is tested as well as the name because the values are read into doubles; a
        // dataset of another type under the same prefix must be passed over.
        if (std::string(n).compare(0, prefix.size(), prefix) != 0 || type != SYS_DOUBLE)
            continue;
        *name = n;
        std::vector<double> v((size_t)lrec, -99.0);
        vdm_ANSFilReadDataset(r.p, i, v.data());
        return v;
    }
    // Nothing found: the result is empty and the name is left as the caller had it.
    return {};
}
} // namespace test_vdm_ansinp

// One pressure value is spread over all corners of the face. The label SHEAR is not known and is
// recorded as an invalid line without stopping the reading.
TEST(VdmANSFil, PressureOnAFaceOfABrickAndOfAShell)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                              "SFE,1,6,PRES,1,5.0\nSFE,1,2,SHEAR,1,1.0\n",
                         "sfe.cdb"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    std::string name;
    std::vector<double> v = firstWithPrefix(r, "LOAD.PRES", &name);
    EXPECT_EQ(v, (std::vector<double>{5, 5, 5, 5})) << name;
    int n = 0;
    vdm_ANSFilGetInteger(r.p, -1, &n);
    EXPECT_EQ(n, 1); /* the label it does not know */

    /* the element written upside down: face 6 is then nodes 1 to 4 */
    Reader flip;
    ASSERT_EQ(
        flip.openText(std::string(kCube) + "ET,1,185\nE,5,6,7,8,1,2,3,4\nSFE,1,6,PRES,1,5.0\n",
                      "sfeflip.cdb"),
        0);
    void* flc = nullptr;
    vsy_HashTableLookup(flip.p->lcase, 1, &flc);
    ASSERT_NE(flc, nullptr);
    int nf = 0, bottom = 0;
    vis_ConnectElemNum(flip.p->own, 3, 1, &nf);
    for (int no = 1; no <= nf; no++)
    {
        int fn = 0, fix[16];
        vis_ConnectElemCon(flip.p->own, 3, 1, no, &fn, fix);
        std::vector<int> f(fix, fix + fn);
        std::sort(f.begin(), f.end());
        if (f == std::vector<int>{1, 2, 3, 4})
            bottom = no;
    }
    ASSERT_GT(bottom, 0);
    double fv[16] = {0};
    vis_LCaseDistdv((vis_LCase*)flc, 3, 1, bottom, 2, 0, fv);
    EXPECT_EQ(std::vector<double>(fv, fv + 4), (std::vector<double>{5, 5, 5, 5}));

    Reader conv;
    ASSERT_EQ(conv.openText(std::string(kCube) + "ET,1,70\nE,1,2,3,4,5,6,7,8\n"
                                                 "SFE,1,6,CONV,1,10.0\nSFE,1,6,CONV,2,300.0\n",
                            "sfeconv.cdb"),
              0);
    v = firstWithPrefix(conv, "LOAD.HCNV", &name);
    // A convection load has two parts given by separate commands, key 1 for the film coefficient
    // and key 2 for the temperature. They are stored in pairs for each node, 10 then 300.
    EXPECT_EQ(v, (std::vector<double>{10, 300, 10, 300, 10, 300, 10, 300})) << name;

    Reader shell;
    ASSERT_EQ(shell.openText(std::string(kCube) + "ET,1,181\nE,1,2,6,5\nSFE,1,1,PRES,1,2.0\n",
                             "sfeshell.cdb"),
              0);
    v = firstWithPrefix(shell, "LOAD.PRES", &name);
    // A pressure on face 1 of a shell in a solid model is stored with its sign reversed.
    EXPECT_EQ(v, (std::vector<double>{-2, -2, -2, -2})) << name;
}

namespace test_vdm_ansinp
{
/* one face (kind 3) or edge (kind 2) load of an element: its node numbers
   with their values, ncomp each, and its table id */
struct FaceLoad
{
    std::map<int, std::vector<double>> at;
    int tid = 0;
};

/* every loaded face or edge of element 1 for a load type, by the sorted
   node numbers of the face */
std::map<std::vector<int>, FaceLoad> faceLoads(Reader& r, int kind, int type, int ncomp)
{
    std::map<std::vector<int>, FaceLoad> out;
    void* v = nullptr;
    vsy_HashTableLookup(r.p->lcase, 1, &v);
    if (!v)
        return out;
    vis_LCase* lc = (vis_LCase*)v;
    int e = 1, mask = 0, nf = 0;
    // One bit for each face or edge that carries the load: number n is bit n - 1, as the test in
    // the loop reads it.
    vis_LCaseDistFlag(lc, kind, e, type, &mask);
    vis_ConnectElemNum(r.p->own, kind, e, &nf);
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(r.p->own, e, &shape, &maxi, &maxj, &maxk);
    for (int no = 1; no <= 6; no++)
    {
        if (!(mask & (1 << (no - 1))))
            continue;
        int fn = 0, fix[32];
        // The face load of a shell, shape 2 or 3, lies on the element itself, so its nodes are the
        // element's nodes. For other shapes, and for edges, the nodes of the numbered face or edge
        // are asked for.
        if (kind == 3 && (shape == 2 || shape == 3))
            vis_ConnectElemNode(r.p->own, e, &fn, fix);
        else
            vis_ConnectElemCon(r.p->own, kind, e, no, &fn, fix);
        // Sized for ncomp values at each node; the values of node k start at k * ncomp. fn must be
        // known before this, so the nodes are fetched first.
        std::vector<double> vals((size_t)fn * (size_t)ncomp, 0.0);
        vis_LCaseDistdv(lc, kind, e, no, type, 0, vals.data());
        FaceLoad f;
        for (int k = 0; k < fn; k++)
            f.at[fix[k]] = std::vector<double>(
                vals.begin() + k * ncomp, vals.begin() + (k + 1) * ncomp);
        int tids[2] = {0, 0};
        vis_LCaseDistTId(lc, kind, e, no, type, tids);
        f.tid = tids[0];
        // The sorted node numbers serve as the key, so a test can name a face without knowing its
        // number or where its node list starts.
        std::vector<int> key(fix, fix + fn);
        std::sort(key.begin(), key.end());
        out[key] = f;
    }
    return out;
}
} // namespace test_vdm_ansinp

/* A face key names a face of the element as the solver numbers it: on a
   brick collapsed into a wedge, a tetrahedron or a pyramid the face that
   survives carries the corner values by node, a face that collapsed to an
   edge nothing; on planar elements the key is an edge. */
TEST(VdmANSFil, PressureOnFacesOfCollapsedAndPlanarElements)
{
    using namespace test_vdm_ansinp;
    const std::string square = "N,1,0,0\nN,2,1,0\nN,3,1,1\nN,4,0,1\n";
    struct Case
    {
        const char* name;
        std::string deck;
        int kind;
        std::map<std::vector<int>, std::map<int, double>> want;
    };
    // Values follow the corners of the solver's face, and a repeated corner keeps the first. Face
    // 3 of the tetrahedron is 2, 3, 5, 5 with the values 1, 2, 3, 4, so node 5 takes 3 and the 4
    // is dropped. Edge 4 of the triangle runs from the last corner, node 3, back to node 1, which
    // gives 5 and 6 in that order.
    const Case cases[] = {
        {"wedge bottom", std::string(kCube) + "ET,1,185\nE,1,2,3,3,5,6,7,7\nSFE,1,1,PRES,1,1,2,3,4\n",
         3, {{{1, 2, 3}, {{1, 1}, {2, 2}, {3, 3}}}}},
        {"wedge side", std::string(kCube) + "ET,1,185\nE,1,2,3,3,5,6,7,7\nSFE,1,2,PRES,1,1,2,3,4\n",
         3, {{{1, 2, 5, 6}, {{1, 1}, {2, 2}, {6, 3}, {5, 4}}}}},
        {"wedge collapsed face", std::string(kCube) + "ET,1,185\nE,1,2,3,3,5,6,7,7\n"
                                                     "SFE,1,4,PRES,1,5.0\n",
         3, {}},
        {"tetrahedron slant face", std::string(kCube) + "ET,1,185\nE,1,2,3,3,5,5,5,5\n"
                                                       "SFE,1,3,PRES,1,1,2,3,4\n",
         3, {{{2, 3, 5}, {{2, 1}, {3, 2}, {5, 3}}}}},
        {"pyramid base", std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,5,5,5\nSFE,1,1,PRES,1,7.0\n",
         3, {{{1, 2, 3, 4}, {{1, 7}, {2, 7}, {3, 7}, {4, 7}}}}},
        {"quadrilateral edge", "ET,1,182\n" + square + "E,1,2,3,4\nSFE,1,3,PRES,1,5,6\n", 2,
         {{{3, 4}, {{3, 5}, {4, 6}}}}},
        {"triangle edge", "ET,1,182\n" + square + "E,1,2,3,3\nSFE,1,4,PRES,1,5,6\n", 2,
         {{{1, 3}, {{3, 5}, {1, 6}}}}},
        {"triangle collapsed edge", "ET,1,182\n" + square + "E,1,2,3,3\nSFE,1,3,PRES,1,5\n", 2,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reader r;
        ASSERT_EQ(r.openText(c.deck, "sfeform.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
        // Reduced to one number per node, since a pressure has one component; an empty map then
        // means that no face or edge is loaded.
        std::map<std::vector<int>, std::map<int, double>> got;
        for (const auto& f : faceLoads(r, c.kind, 2, 1))
            for (const auto& n : f.second.at)
                got[f.first][n.first] = n.second[0];
        EXPECT_EQ(got, c.want);
    }
}

/* Shells push against their normal on face 1 in a solid model and on face 2
   in a planar one; surface effect elements take a pressure on face 1 and a
   directed one on face 5 (face 4 when planar), nothing on other faces; a
   table keeps its id with the face load. */
TEST(VdmANSFil, PressureSignsSurfaceEffectsAndTables)
{
    using namespace test_vdm_ansinp;
    const std::string square = "N,1,0,0\nN,2,1,0\nN,3,1,1\nN,4,0,1\n";
    // The plane element comes first and makes the model planar, so the shell added by each case is
    // element 2.
    const std::string planar = "ET,1,182\nET,2,181\n" + square + "E,1,2,3,4\nTYPE,2\n";
    struct Case
    {
        const char* name;
        std::string deck;
        int type, ncomp;
        std::vector<double> want; /* at the first node of the face */
        int tid;
    };
    // On surface face 5 the value 2 acts along (0, 3, 4). That direction has length 5, which gives
    // 2 * 3 / 5 = 1.2 and 2 * 4 / 5 = 1.6. A load given as a table holds the factor 1 and the
    // table's id.
    const Case cases[] = {
        {"planar shell face 2", planar + "E,1,2,3,4\nSFE,2,2,PRES,1,5.0\n", 2, 1, {-5}, 0},
        {"planar shell face 1", planar + "E,1,2,3,4\nSFE,2,1,PRES,1,3.0\n", 2, 1, {3}, 0},
        {"solid shell face 2", std::string(kCube) + "ET,1,181\nE,1,2,6,5\nSFE,1,2,PRES,1,3.0\n",
         2, 1, {3}, 0},
        {"surface face 1", std::string(kCube) + "ET,1,154\nE,1,2,3,4\nSFE,1,1,PRES,1,4.0\n", 2, 1,
         {4}, 0},
        {"surface face 5",
         std::string(kCube) + "ET,1,154\nE,1,2,3,4\nSFE,1,5,PRES,1,2.0,0,3.0,4.0\n", 1, 3,
         {0, 1.2, 1.6}, 0},
        {"surface face 2", std::string(kCube) + "ET,1,154\nE,1,2,3,4\nSFE,1,2,PRES,1,4.0\n", 2, 1,
         {}, 0},
        {"table", "*DIM,TP,TABLE,2,1,1,TIME\n" + std::string(kCube) +
                      "ET,1,185\nE,1,2,3,4,5,6,7,8\nSFE,1,1,PRES,1,%TP%\n",
         2, 1, {1}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reader r;
        ASSERT_EQ(r.openText(c.deck, "sfesign.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
        /* element 1 of the planar decks is the plane element: the shell is 2 */
        std::map<std::vector<int>, FaceLoad> got;
        // The case name chooses this path, so a new planar case must also begin with "planar".
        // faceLoads looks at element 1 only and would not see the shell.
        if (std::string(c.name).compare(0, 6, "planar") == 0)
        {
            void* v = nullptr;
            vsy_HashTableLookup(r.p->lcase, 1, &v);
            ASSERT_NE(v, nullptr);
            double vals[4] = {0, 0, 0, 0};
            int mask = 0;
            vis_LCaseDistFlag((vis_LCase*)v, 3, 2, 2, &mask);
            // Only the bit of face 1 is set for both planar cases: a pressure on either side of
            // the shell is stored on its one face, and the sign tells the side.
            EXPECT_EQ(mask, 1);
            vis_LCaseDistdv((vis_LCase*)v, 3, 2, 1, 2, 0, vals);
            EXPECT_EQ(std::vector<double>(vals, vals + 4), std::vector<double>(4, c.want[0]));
            continue;
        }
        got = faceLoads(r, 3, c.type, c.ncomp);
        if (c.want.empty())
        {
            EXPECT_TRUE(got.empty());
            continue;
        }
        // EXPECT with a continue instead of ASSERT, so that the remaining cases still run; the
        // entry read below must exist, hence the second test.
        EXPECT_EQ(got.size(), 1u);
        if (got.size() != 1u)
            continue;
        const FaceLoad& f = got.begin()->second;
        for (const auto& n : f.at)
            EXPECT_EQ(n.second, c.want) << "node " << n.first;
        EXPECT_EQ(f.tid, c.tid);
    }
}

// CM stores the name as written. M compares it as written, D turns it to upper case first, so the
// same word finds the component in one command and not in the other.
TEST(VdmANSFil, ComponentNamesKeepTheirCaseForM)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                            "NSEL,S,NODE,,2,3\nCM,low,NODE\n"
                                            "D,low,UY,0.0\nM,low,UX\n";
    ASSERT_EQ(r.openText(deck, "mcase.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    void* rc = nullptr;
    vsy_HashTableLookup(r.p->rcase, 1, &rc);
    ASSERT_NE(rc, nullptr);
    int type = 0, master = 0;
    double v[2];
    /* M finds "low" as written: a master freedom (kind 2, value 0) */
    vis_RCaseSPCdv((vis_RCase*)rc, 2, 1, &type, v, &master);
    EXPECT_EQ(type, 2);
    vis_RCaseSPCdv((vis_RCase*)rc, 3, 1, &type, v, &master);
    EXPECT_EQ(type, 2);
    /* D looks for "LOW" and finds nothing */
    type = 0;
    vis_RCaseSPCdv((vis_RCase*)rc, 2, 2, &type, v, &master);
    EXPECT_EQ(type, 0);
}

// The table is read column by column with its row 0 and column 0: 0, 1, 2, 3 is the index column
// and 0, 10, 20, 30 the values. Dropping the leading zero of each leaves the three points (1, 10),
// (2, 20) and (3, 30).
TEST(VdmANSFil, TablesReadByPreadAndNamedByLoads)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = "*DIM,TAB,TABLE,3,1,1\n*PREAD,TAB\n"
                       "0.0\n1.0\n2.0\n3.0\n0.0\n10.0\n20.0\n30.0\nEND PREAD\n" +
                       std::string(kCube) +
                       "ET,1,185\nE,1,2,3,4,5,6,7,8\nF,2,FY,%TAB%\n"
                       "F,3,FY,%NONE%\n";
    ASSERT_EQ(r.openText(deck, "table.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    void* tc = nullptr;
    vsy_HashTableLookup(r.p->tcurve, 1, &tc);
    ASSERT_NE(tc, nullptr);
    int n = 0;
    vis_TCurveNum((vis_TCurve*)tc, &n);
    ASSERT_EQ(n, 3);
    // Points are asked for by number, counted from 1.
    int pts[3] = {1, 2, 3};
    double t[3], f[3];
    vis_TCurveIndepdv((vis_TCurve*)tc, 3, pts, t);
    vis_TCurveDepdv((vis_TCurve*)tc, 3, pts, f);
    EXPECT_EQ(std::vector<double>(t, t + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(f, f + 3), (std::vector<double>{10, 20, 30}));
    /* the force of node 2 refers to the table with the value 1; an
       unknown table stores nothing */
    void* lc = nullptr;
    vsy_HashTableLookup(r.p->lcase, 1, &lc);
    ASSERT_NE(lc, nullptr);
    double v[6] = {0};
    int tid[6] = {0};
    vis_LCaseConcdv((vis_LCase*)lc, 2, 1, v);
    vis_LCaseConcTId((vis_LCase*)lc, 2, 1, tid);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(tid[1], 1);
    double w[6] = {0};
    vis_LCaseConcdv((vis_LCase*)lc, 3, 1, w);
    EXPECT_EQ(w[1], 0.0);
}

// The second value of D and F is the imaginary part. The force on node 3 has a real part of 0 and
// must still be stored for its imaginary 4, while the force on node 4 is zero in both parts and
// must not be.
TEST(VdmANSFil, ImaginaryPartsOfRestraintsAndForces)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                                            "D,2,UX,0.5,0.25\nF,3,FZ,0,4.0\nF,4,FZ,0.0\n";
    ASSERT_EQ(r.openText(deck, "complex.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    void* rc = nullptr;
    vsy_HashTableLookup(r.p->rcase, 1, &rc);
    ASSERT_NE(rc, nullptr);
    int type = 0, master = 0;
    double v[2] = {0, 0};
    // The mode belongs to the case and rules the queries after it. In this one the restraint gives
    // the real and the imaginary part in v[0] and v[1], so v needs two places.
    vis_RCaseSetComplexMode((vis_RCase*)rc, 5);
    vis_RCaseSPCdv((vis_RCase*)rc, 2, 1, &type, v, &master);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(v[0], 0.5);
    EXPECT_EQ(v[1], 0.25);
    void* lc = nullptr;
    vsy_HashTableLookup(r.p->lcase, 1, &lc);
    ASSERT_NE(lc, nullptr);
    // Here the mode makes the query return the imaginary part alone, in the place where the real
    // part would stand.
    vis_LCaseSetComplexMode((vis_LCase*)lc, 3);
    double f[6] = {0};
    vis_LCaseConcdv((vis_LCase*)lc, 3, 1, f);
    EXPECT_EQ(f[2], 4.0);
    /* a pressure of value key 2 is the imaginary part */
    Reader im;
    ASSERT_EQ(im.openText(std::string(kCube) + "ET,1,185\nE,1,2,3,4,5,6,7,8\nSFE,1,6,PRES,2,3.0\n",
                          "sfeimag.cdb"),
              0);
    void* ilc = nullptr;
    vsy_HashTableLookup(im.p->lcase, 1, &ilc);
    ASSERT_NE(ilc, nullptr);
    vis_LCaseSetComplexMode((vis_LCase*)ilc, 3);
    double pr[16] = {0};
    int face = 1;
    int nf = 0;
    vis_ConnectElemNum(im.p->own, 3, 1, &nf);
    double found = 0;
    // The face number in the mesh is not assumed; the loop stops at the first face with a value
    // other than 0.
    for (face = 1; face <= nf && found == 0; face++)
    {
        vis_LCaseDistdv((vis_LCase*)ilc, 3, 1, face, 2, 0, pr);
        found = pr[0];
    }
    EXPECT_EQ(found, 3.0);
    /* a force of 0 stores nothing */
    int count = 0;
    // Only node 3 is counted.
    vis_LCaseConcNum((vis_LCase*)lc, 1, &count);
    EXPECT_EQ(count, 1);
}

// The loads a step carries into the next keep their tables and their
// imaginary parts.
TEST(VdmANSFil, LoadsCarriedIntoTheNextStepKeepTablesAndImaginaryParts)
{
    using namespace test_vdm_ansinp;
    Reader r;
    std::string deck = "*DIM,TAB,TABLE,3,1,1\n*PREAD,TAB\n"
                       "0.0\n1.0\n2.0\n3.0\n0.0\n10.0\n20.0\n30.0\nEND PREAD\n" +
                       std::string(kCube) +
                       "ET,1,185\nE,1,2,3,4,5,6,7,8\nF,2,FY,%TAB%\nF,3,FZ,0.5,4.0\nSOLVE\n"
                       "F,4,FX,1.0\nSOLVE\n";
    ASSERT_EQ(r.openText(deck, "carried.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    for (int step : {1, 2})
    {
        SCOPED_TRACE(step);
        void* lc = nullptr;
        vsy_HashTableLookup(r.p->lcase, step, &lc);
        ASSERT_NE(lc, nullptr);
        vis_LCase* loads = (vis_LCase*)lc;
        double v[6] = {0};
        int tid[6] = {0};
        vis_LCaseConcdv(loads, 2, 1, v);
        vis_LCaseConcTId(loads, 2, 1, tid);
        EXPECT_EQ(v[1], 1.0);
        EXPECT_EQ(tid[1], 1);
        double real[6] = {0}, imag[6] = {0};
        vis_LCaseConcdv(loads, 3, 1, real);
        vis_LCaseSetComplexMode(loads, 3);
        vis_LCaseConcdv(loads, 3, 1, imag);
        // Puts back the mode in which the real values were read, as the setting stays with the
        // case.
        vis_LCaseSetComplexMode(loads, 1);
        EXPECT_EQ(real[2], 0.5);
        EXPECT_EQ(imag[2], 4.0);
    }
    void* lc2 = nullptr;
    vsy_HashTableLookup(r.p->lcase, 2, &lc2);
    double w[6] = {0};
    // The force on node 4 is given after the first SOLVE and must appear in step 2 beside the
    // loads carried over.
    vis_LCaseConcdv((vis_LCase*)lc2, 4, 1, w);
    EXPECT_EQ(w[0], 1.0);
}

// R gives constants 1 to 6 and each RMORE the next six, so the second RMORE starts at 13. Two
// layers are listed, material 4 with thickness 0.1 and material 5 with 0.2; symmetry adds the
// first again, which gives 4, 5, 4 and a total of 0.4.
TEST(VdmANSFil, RealConstantsOfLayeredShellsSpringsAndMasses)
{
    using namespace test_vdm_ansinp;
    Reader r;
    /* SHELL99, three symmetric layers from two: material, angle and
       thickness at R13, R14, R15 and on with a stride of 3 */
    std::string deck = std::string(kCube) +
                       "ET,1,99\nET,2,21\nET,3,14\nKEYOPT,3,3,2\n"
                       "R,1,3,1,0,0,0,0\nRMORE,0,0,0,0,0,0\nRMORE,4,0.0,0.1,5,45.0,0.2\n"
                       "R,2,7.0,8.0,9.0\nR,3,100.0,0.5\n"
                       "TYPE,1\nREAL,1\nE,1,2,3,4,5,6,7,8\n"
                       "TYPE,2\nREAL,2\nE,1\nTYPE,3\nREAL,3\nE,1,2\n";
    ASSERT_EQ(r.openText(deck, "layers.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    // Finds the property of an element by its index. It may return null, so each caller asserts
    // the result before using it.
    auto prop = [&](int elem)
    {
        void* ep = nullptr;
        vsy_HashTableLookup(r.p->eprop, r.elemAssoc(2, elem), &ep);
        return (vis_EProp*)ep;
    };
    ASSERT_NE(prop(1), nullptr);
    int layers[64] = {0}, mats[64] = {0};
    double th[64] = {0}, total[64] = {0};
    vis_EPropValueInteger(prop(1), 96, layers);
    vis_EPropValueInteger(prop(1), 99, mats);
    vis_EPropValueDouble(prop(1), 97, th);
    vis_EPropValueDouble(prop(1), 7, total);
    EXPECT_EQ(layers[0], 3);
    EXPECT_EQ(std::vector<int>(mats, mats + 3), (std::vector<int>{4, 5, 4}));
    EXPECT_EQ(std::vector<double>(th, th + 3), (std::vector<double>{0.1, 0.2, 0.1}));
    EXPECT_NEAR(total[0], 0.4, 1e-12);
    ASSERT_NE(prop(2), nullptr);
    double masses[64] = {0};
    vis_EPropValueDouble(prop(2), 51, masses);
    EXPECT_EQ(std::vector<double>(masses, masses + 3), (std::vector<double>{7, 8, 9}));
    ASSERT_NE(prop(3), nullptr);
    double k[64] = {0};
    int dof[64] = {0};
    vis_EPropValueDouble(prop(3), 47, k);
    vis_EPropValueInteger(prop(3), 49, dof);
    EXPECT_EQ(k[0], 100.0);
    EXPECT_EQ(dof[0], 2);
}

// The target record has four nodes, 5 to 8, which form the top face of the brick numbered 11. Its
// shape comes out as a quadrilateral (3) taken from that face, while the key -11 is kept unchanged
// in association 17.
TEST(VdmANSFil, TargetElementsTakeTheFormOfTheFaceTheyLieOn)
{
    using namespace test_vdm_ansinp;
    Reader r;
    /* a target of shape key -11 on the top face of element 11 */
    std::string deck = std::string(kCube) +
                       "ET,1,185\nET,2,170\n"
                       "EBLOCK,19,SOLID\n(19i9)\n"
                       "        1        1        1        1        0        0        0        0"
                       "        8        0       11        1        2        3        4        5"
                       "        6        7        8\n"
                       "        1        2        1        1        0        0        0      -11"
                       "        4        0       12        5        6        7        8\n"
                       "       -1\n";
    ASSERT_EQ(r.openText(deck, "target.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(r.shape(2), 3);
    std::vector<int> nodes = r.elemNodes(2);
    // Sorted because only the set of nodes is checked, not the corner where the list starts or its
    // direction.
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(r.elemAssoc(17, 2), -11);
}

// Runs the reader's own index side by side with a std::map and demands the same answers for
// insertion, lookup, count and iteration. Each step uses a new index, so each pattern passes
// through the growth from an empty table.
TEST(VdmANSFil, NumberIndexHoldsEveryNumberPattern)
{
    /* numbers one after another, stepping by powers of two up to the
       word's top, negative and 0, each through the growth from empty */
    const int steps[] = {1, 7, 1 << 4, 1 << 16, 1 << 20};
    for (int step : steps)
    {
        vdm_ANSFilIdMap m;
        std::vector<int> keys;
        for (int k = 0; k < 2000; k++)
            keys.push_back((int)(((int64_t)k * step) % 2147483647) - (k % 3 == 0 ? 1000000 : 0));
        keys.push_back(0);
        keys.push_back(2147483647);
        // The lowest int is written as a subtraction because 2147483648 is not an int literal.
        keys.push_back(-2147483647 - 1);
        std::map<int, int> want;
        for (int key : keys)
        {
            // The index is filled before the map: the value is the map's size plus one, and
            // inserting into the map first would give the two different values. The first member
            // of the result points to the stored value itself, not to a pair as in std::map.
            auto made = m.emplace(key, (int)want.size() + 1);
            bool fresh = want.emplace(key, (int)want.size() + 1).second;
            ASSERT_EQ(made.second, fresh) << "step " << step << " key " << key;
            ASSERT_EQ(*made.first, want[key]);
        }
        ASSERT_EQ(m.size(), want.size());
        for (const auto& kv : want)
        {
            auto it = m.find(kv.first);
            ASSERT_NE(it, m.end()) << "step " << step << " key " << kv.first;
            EXPECT_EQ(it->second, kv.second);
            EXPECT_EQ(m.count(kv.first), 1u);
        }
        EXPECT_EQ(m.find(123456789), m.end());
        EXPECT_EQ(m.count(-5), want.count(-5));
        std::map<int, int> seen;
        // A number visited twice fails at the insertion into seen, and a number left out fails in
        // the comparison after the loop.
        for (const auto& kv : m)
            EXPECT_TRUE(seen.emplace(kv.first, kv.second).second);
        EXPECT_EQ(seen, want);
    }
    // Lookup and iteration must also work on an index that has never held anything.
    vdm_ANSFilIdMap empty;
    EXPECT_EQ(empty.find(1), empty.end());
    EXPECT_EQ(empty.begin(), empty.end());
}

// The numbers 5000, 2600 and 1500 get the values 1, 2 and 4 and come again in the run from 1 to
// 6000. The second insertion must report that it is not new and keep the old value. In the end
// there are 6001 numbers, the run and 2147483000.
TEST(VdmANSFil, NumberIndexKeepsNumbersMadeBeforeTheyCameDensely)
{
    /* numbers far ahead first, then the run from 1 that reaches them (the
       far ones must be found, once each, after the run takes them in),
       with a number met again in the middle */
    std::vector<int> keys = {5000, 2600, 2147483000, 1500};
    for (int k = 1; k <= 6000; k++)
        keys.push_back(k);
    vdm_ANSFilIdMap m;
    // Far below the 6001 numbers that follow, so the reserved size must not act as a limit.
    m.reserve(100);
    std::map<int, int> want;
    for (int key : keys)
    {
        auto made = m.emplace(key, (int)want.size() + 1);
        bool fresh = want.emplace(key, (int)want.size() + 1).second;
        ASSERT_EQ(made.second, fresh) << key;
        ASSERT_EQ(*made.first, want[key]) << key;
    }
    ASSERT_EQ(m.size(), want.size());
    for (const auto& kv : want)
    {
        auto it = m.find(kv.first);
        ASSERT_NE(it, m.end()) << kv.first;
        EXPECT_EQ(it->second, kv.second) << kv.first;
    }
    std::map<int, int> seen;
    for (const auto& kv : m)
        EXPECT_TRUE(seen.emplace(kv.first, kv.second).second) << kv.first;
    EXPECT_EQ(seen, want);
    // After a clear the size is 0 and a number found before is gone.
    m.clear();
    EXPECT_EQ(m.size(), 0u);
    EXPECT_EQ(m.find(5000), m.end());
}

// A plain E of a type whose key option widens its form takes the nodes of
// that form: an INFIN111 of KEYOPT(2) = 1 has twenty, given by E and two
// EMORE lines (it kept the table's eight and dropped the rest).
TEST(VdmANSFil, PlainElementTakesTheNodesItsKeyOptionsGiveIt)
{
    using namespace test_vdm_ansinp;
    std::string nodes;
    // The three digits of k to the base 3 serve as coordinates, so all 20 nodes lie at different
    // points.
    for (int k = 1; k <= 20; k++)
        nodes += "N," + std::to_string(k) + "," + std::to_string(k % 3) + "," +
                 std::to_string(k / 3 % 3) + "," + std::to_string(k / 9) + "\n";
    Reader r;
    const std::string deck = nodes + "ET,1,111\nKEYOPT,1,2,1\n"
                                     "E,1,2,3,4,5,6,7,8\n"
                                     "EMORE,9,10,11,12,13,14,15,16\n"
                                     "EMORE,17,18,19,20\n";
    ASSERT_EQ(r.openText(deck, "infin111.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(r.shape(1), 7);
    std::vector<int> got = r.elemNodes(1);
    // Sorted because the mesh may hold the nodes in another order than the deck; the test asks
    // that all twenty are there, each once.
    std::sort(got.begin(), got.end());
    std::vector<int> want(20);
    for (int k = 0; k < 20; k++)
        want[(size_t)k] = k + 1;
    EXPECT_EQ(got, want);
}

// A surface element whose record carries an extra node behind its corners
// (the space node of a radiation surface, off the face) is the linear form
// of its key options, its corners alone: the extra node is no mid-side.
// The nine SURF152 of the real archive (KEYOPT(4) = 1, KEYOPT(5) = 1) are
// four-node quadrilaterals, and so are plain decks of SURF151 and SURF152
// (one with a repeated corner a triangle).
TEST(VdmANSFil, SurfaceElementsLeaveTheirExtraNodeOutOfTheirEdges)
{
    using namespace test_vdm_ansinp;
    // Turns node indices back into the numbers of the deck through NID.N. An index outside the
    // list comes back negated, so it shows in a failed comparison and is not used to read past the
    // end.
    auto numbers = [](Reader& r, int index)
    {
        std::vector<int> nid = r.ints("NID.N");
        std::vector<int> got;
        for (int ix : r.elemNodes(index))
            got.push_back(ix >= 1 && ix <= (int)nid.size() ? nid[(size_t)ix - 1] : -ix);
        return got;
    };
    {
        Reader r;
        ASSERT_EQ(r.open(dataPath("ErnoRadiation.cdb")), 0)
            << (g_errors.empty() ? "" : g_errors[0]);
        std::vector<int> eid = r.ints("EID.E");
        ASSERT_EQ(eid.size(), 36u);
        const std::vector<std::vector<int>> corners = {
            {36, 29, 33, 35}, {37, 31, 29, 36}, {25, 26, 31, 37},
            {29, 30, 34, 33}, {31, 32, 30, 29}, {26, 27, 32, 31},
            {30, 39, 40, 34}, {32, 38, 39, 30}, {27, 28, 38, 32}};
        for (int k = 0; k < 9; k++)
        {
            // The surface elements are the last nine of the 36, indices 28 to 36, with the numbers
            // 82 to 90.
            const int index = 28 + k;
            SCOPED_TRACE(eid[(size_t)index - 1]);
            EXPECT_EQ(eid[(size_t)index - 1], 82 + k);
            int s = -1, i = -1, j = -1, kk = -1;
            vis_ConnectTopology(r.p->own, index, &s, &i, &j, &kk);
            EXPECT_EQ(s, SYS_SHAPE_QUADRILATERAL);
            // Two nodes along an edge mean the linear form; the quadratic case below has 3.
            EXPECT_EQ(i, 2);
            EXPECT_EQ(j, 0);
            EXPECT_EQ(numbers(r, index), corners[(size_t)k]);
        }
        /* the space node stays a node of the model */
        std::vector<int> nid = r.ints("NID.N");
        EXPECT_NE(std::find(nid.begin(), nid.end(), 65), nid.end());
    }
    struct Case
    {
        const char* name;
        const char* type;
        const char* elem;
        int shape, maxi;
        std::vector<int> nodes;
    };
    // The key options decide the form. surf152_quadratic sets only KEYOPT(5) and keeps all eight
    // nodes, whereas with KEYOPT(4) = 1 the fifth node given to E is left out. In the triangle the
    // repeated corner 3 is dropped as well as the extra node 9.
    const Case cases[] = {
        {"surf152_space",
         "ET,1,152\nKEYOPT,1,4,1\nKEYOPT,1,5,1\n",
         "E,1,2,3,4,9\n",
         SYS_SHAPE_QUADRILATERAL,
         2,
         {1, 2, 3, 4}},
        {"surf152_plain",
         "ET,1,152\nKEYOPT,1,4,1\n",
         "E,1,2,3,4\n",
         SYS_SHAPE_QUADRILATERAL,
         2,
         {1, 2, 3, 4}},
        {"surf152_quadratic",
         "ET,1,152\nKEYOPT,1,5,1\n",
         "E,1,2,3,4,5,6,7,8\n",
         SYS_SHAPE_QUADRILATERAL,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"surf152_triangle",
         "ET,1,152\nKEYOPT,1,4,1\nKEYOPT,1,5,1\n",
         "E,1,2,3,3,9\n",
         SYS_SHAPE_TRIANGLE,
         2,
         {1, 2, 3}},
        {"surf151_space",
         "ET,1,151\nKEYOPT,1,4,1\nKEYOPT,1,5,1\n",
         "E,1,2,9\n",
         SYS_SHAPE_LINE,
         2,
         {1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reader r;
        // Node 9 lies at z = 3, off the face z = 0 of the corners. It is defined in every deck,
        // though only some elements name it.
        const std::string deck = std::string(kCube) + "N,9,0.5,0.5,3\n" + c.type + c.elem;
        ASSERT_EQ(r.openText(deck, (std::string(c.name) + ".cdb").c_str()), 0)
            << (g_errors.empty() ? "" : g_errors[0]);
        int s = -1, i = -1, j = -1, k = -1;
        vis_ConnectTopology(r.p->own, 1, &s, &i, &j, &k);
        EXPECT_EQ(s, c.shape);
        EXPECT_EQ(i, c.maxi);
        EXPECT_EQ(j, 0);
        EXPECT_EQ(numbers(r, 1), c.nodes);
    }
}

// An orthotropic material whose moduli and minor Poisson ratio depend on
// the temperature: one table of three curves for the moduli (a constant
// component repeated), the major ratios NUXY EX / EY at each temperature;
// a shell property with a section and its own real constants is named
// after the section.
TEST(VdmANSFil, TemperatureDependentOrthotropicMaterialKeepsItsCurves)
{
    using namespace test_vdm_ansinp;
    Reader r;
    const std::string deck = std::string(kCube) +
                             "ET,1,185\nE,1,2,3,4,5,6,7,8\n"
                             "MPTEMP,1,20,100\n"
                             "MPDATA,EX,1,1,2.0E5,1.8E5\n"
                             "MPDATA,EY,1,1,1.0E5,0.9E5\n"
                             "MP,EZ,1,5.0E4\n"
                             "MPDATA,NUXY,1,1,0.3,0.2\n";
    ASSERT_EQ(r.openText(deck, "ortho.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    void* mp = nullptr;
    vsy_HashTableLookup(r.p->mprop, 1, &mp);
    ASSERT_NE(mp, nullptr);
    // Follows a material value to its curve by the table id and copies two points of three
    // components. The lambda returns nothing, as ASSERT needs; a failed ASSERT leaves only the
    // lambda, and the test goes on with t and f as they are.
    auto table = [&](int type, std::vector<double>* t, std::vector<double>* f)
    {
        int id = 0;
        vis_MPropValueId((vis_MProp*)mp, type, &id);
        ASSERT_GT(id, 0) << type;
        void* tc = nullptr;
        vsy_HashTableLookup(r.p->tcurve, id, &tc);
        ASSERT_NE(tc, nullptr) << type;
        int n = 0, nval = 0, kind = 0;
        vis_TCurveNum((vis_TCurve*)tc, &n);
        vis_TCurveInq((vis_TCurve*)tc, &kind, &nval);
        ASSERT_EQ(n, 2) << type;
        ASSERT_EQ(nval, 3) << type;
        int pts[2] = {1, 2};
        t->assign(2, 0.0);
        f->assign(6, 0.0);
        vis_TCurveIndepdv((vis_TCurve*)tc, 2, pts, t->data());
        vis_TCurveDepdv((vis_TCurve*)tc, 2, pts, f->data());
    };
    std::vector<double> t, f;
    table(7, &t, &f);
    EXPECT_EQ(t, (std::vector<double>{20, 100}));
    // Ordered by temperature, then by component: EX, EY, EZ at 20 and again at 100. EZ has no
    // curve of its own, so its 5.0E4 stands at both.
    EXPECT_EQ(f, (std::vector<double>{2.0e5, 1.0e5, 5.0e4, 1.8e5, 0.9e5, 5.0e4}));
    table(8, &t, &f);
    EXPECT_EQ(t, (std::vector<double>{20, 100}));
    ASSERT_EQ(f.size(), 6u);
    // The major ratio is NUXY * EX / EY at each temperature: 0.3 * 2.0E5 / 1.0E5 = 0.6 at 20 and
    // 0.2 * 1.8E5 / 0.9E5 = 0.4 at 100. The deck gives no other ratio, and the other components
    // are 0.
    EXPECT_NEAR(f[0], 0.6, 1e-12);
    EXPECT_NEAR(f[3], 0.4, 1e-12);
    EXPECT_EQ(f[1], 0.0);
    EXPECT_EQ(f[5], 0.0);

    // The deck has no REAL line, yet the constants of set 1 apply to the element. The section
    // gives a different thickness, 0.25 against 0.5, so the result shows which of the two was
    // used.
    Reader named;
    const std::string shell = std::string(kCube) +
                              "ET,1,181\nR,1,0.5\nSECNUM,3\nE,1,2,3,4\n"
                              "SECTYPE,3,SHELL,,SKIN\nSECDATA,0.25,1\n";
    ASSERT_EQ(named.openText(shell, "named.cdb"), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int pid = named.elemAssoc(2, 1);
    void* ep = nullptr;
    vsy_HashTableLookup(named.p->eprop, pid, &ep);
    ASSERT_NE(ep, nullptr);
    char name[256] = "";
    vis_EPropGetName((vis_EProp*)ep, name);
    EXPECT_STREQ(name, "SKIN");
    double th[4] = {0};
    vis_EPropValueDouble((vis_EProp*)ep, 7, th);
    EXPECT_EQ(th[0], 0.5); // the real constants, not the section
}
