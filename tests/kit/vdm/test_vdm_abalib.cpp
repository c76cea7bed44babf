/*
 * Tests the reader of ABAQUS results files against small files that are built record by record,
 * written to the temporary directory and opened through vdm_ABALib. The helpers at the top open
 * such a file and then look up datasets and attributes by name, so a test states its records,
 * opens them and compares values. Later groups cover the element type table, scan and operation
 * errors, declaration, reading, section points, output databases through a function table, and
 * files written by ABAQUS itself. A library has to be ended by the test that opened it, also after
 * a failed open.
 */
#include "../kit_test_util.h"
#include "test_vdm_abawriter.h"
#include "vdm_abaelemtab.h"
#include "vdm_abalib.h"
#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vis_idtran.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>


namespace vdmabalib_test
{
using namespace abawriter;

std::string dataPath(const std::string& file)
{
    return corvex_test::DataPath("abaqus/") + file;
}

// Binary mode keeps the bytes as built, which matters for the binary forms and for the choice of
// line ends in the ascii ones. The stream is a temporary that closes at the end of its statement,
// so the file is complete before its path is returned.
std::string writeFile(const std::string& name, const std::string& bytes)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The mode is set before the open so that it already holds while the file is scanned. The library
// is returned whatever the error, because tests of failed opens go on using it; the caller must
// end it.
vdm_ABALib* openPath(const std::string& path, int* err, int mode1 = 0)
{
    vdm_ABALib* lib = vdm_ABALibBegin();
    vdm_ABALibSetMode(lib, 1, mode1);
    vdm_ABALibOpen(lib, 0, path.c_str(), VDM_ABALIB_FIL);
    *err = vdm_ABALibError(lib);
    return lib;
}

// The file name is the same on each call, so a new call overwrites the bytes of the last one. End
// the earlier library first, or use writeFile with a name of its own.
vdm_ABALib* openBytes(const std::string& bytes, int* err, int mode1 = 0)
{
    return openPath(writeFile("abalib_test.fil", bytes), err, mode1);
}

// The position in the returned list is the dataset number that the library's calls take, which
// find relies on.
std::vector<std::string> names(vdm_ABALib* lib)
{
    int n = 0;
    vdm_ABALibNumDataset(lib, &n);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_ABALibInqDataset(lib, i, name, &lrec, &nrow, &ncol, &type);
        out.push_back(name);
    }
    return out;
}

// Compares whole names and returns the first match, so S.[VONMISES].E:1:1 does not find the
// repeated increment whose name goes on with a colon and a number. The list is fetched again on
// each call because datasets can be declared between calls.
int find(vdm_ABALib* lib, const std::string& name)
{
    std::vector<std::string> all = names(lib);
    for (size_t i = 0; i < all.size(); i++)
        if (all[i] == name)
            return (int)i;
    return -1;
}

// An unknown name gives an empty vector, which the size checks of the tests turn into a failure.
// Otherwise the buffer takes the record length the library reports and is filled with -999 first,
// so a cell the reader leaves unwritten shows up as a wrong value.
std::vector<float> readFloats(vdm_ABALib* lib, const std::string& name)
{
    int idst = find(lib, name);
    if (idst < 0)
        return {};
    char n[256];
    int64_t lrec;
    int nrow, ncol, type;
    vdm_ABALibInqDataset(lib, idst, n, &lrec, &nrow, &ncol, &type);
    std::vector<float> v((size_t)lrec, -999.0f);
    vdm_ABALibReadDataset(lib, idst, v.data());
    return v;
}

// Goes from the dataset number to the dataset object of the underlying library and searches the
// attribute there. Null stands for an unknown dataset as well as for an attribute that is not set.
// The result is only borrowed and no caller frees it.
vdm_Attribute* attribute(vdm_ABALib* lib, const std::string& dataset, const char* att)
{
    int idst = find(lib, dataset);
    if (idst < 0)
        return nullptr;
    vdm_Library* l = nullptr;
    vdm_ABALibGetLibrary(lib, &l);
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(l, idst, &d);
    int idx = -1, count = 0;
    vdm_DatasetSearchAttribute(d, att, 1, &idx, &count);
    if (!count)
        return nullptr;
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, idx, &a);
    return a;
}

std::string text(vdm_ABALib* lib, const std::string& dataset, const char* att)
{
    vdm_Attribute* a = attribute(lib, dataset, att);
    if (!a)
        return "<none>";
    char t[1024];
    vdm_AttributeString(a, t);
    return t;
}

// A missing attribute gives NaN. NaN equals nothing and lies near nothing, so the comparisons in
// the tests fail without a check of their own.
float number(vdm_ABALib* lib, const std::string& dataset, const char* att)
{
    vdm_Attribute* a = attribute(lib, dataset, att);
    float f = NAN;
    if (a)
        vdm_AttributeFloat(a, &f);
    return f;
}

// ---------------------------------------------------------------------------
// the element-type table, both ways

TEST(VdmABALibTypes, NameToRow)
{
    // C3D8R, C3D10M and S4R fall back to the row of the shorter name, while C3D15V has a row of
    // its own and must not end up at C3D15. An unknown name and an empty one both give the row
    // named UNKNOWN, so the result can index the table in each of these cases.
    struct Case
    {
        const char* name;
        int row;
        const char* rowname;
    } cases[] = {{"C3D8R", 56, "C3D8"},  {"C3D15V", 58, "C3D15V"}, {"C3D15", 59, "C3D15"},
                 {"C3D10M", 57, "C3D10"}, {"XYZ", 214, "UNKNOWN"},  {"S4R", 33, "S4"},
                 {"", 214, "UNKNOWN"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int row = vdm_ABALib_ElemTypeRow(c.name);
        EXPECT_EQ(row, c.row);
        EXPECT_STREQ(vdm_ABAElemTypeTable[row].name, c.rowname);
    }
}

TEST(VdmABALibTypes, TopologyToName)
{
    // Names come back padded with blanks to eight characters, hence the trailing blanks here and
    // the buffer of nine with the closing zero. The last two rows differ only in maxi: with 2 the
    // hexahedron is the linear C3D8 of order 0, with 3 it is C3D20 of order 1.
    struct Case
    {
        int shape, maxi, maxj, maxk, field, featype, plane;
        const char* name;
        int order;
    } cases[] = {{7, 0, 0, 0, 1, 1, 0, "C3D8    ", 0},   {3, 0, 0, 0, 1, 1, 0, "CPS4    ", 0},
                 {1, 0, 0, 0, 2, 4, 0, "DC1D2   ", 0},   {5, 0, 0, 0, 1, 1, 0, "UNKNOWN ", -1},
                 {7, 2, 0, 0, 1, 1, 0, "C3D8    ", 0},   {7, 3, 0, 0, 1, 1, 0, "C3D20   ", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        char name[9];
        // The start value -5 is none of the expected orders, so an order that is not written can't
        // be taken for the -1 of an unknown element.
        int order = -5;
        vdm_ABALib_ElemTypeName(c.shape, c.maxi, c.maxj, c.maxk, c.field, c.featype, c.plane,
                                name, &order);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(order, c.order);
    }
}

// Element records that the table alone does not settle.
TEST(VdmABALibTypes, SpecialElementRecords)
{
    struct Case
    {
        const char* name;
        const char* type;
        std::vector<int> nodes;
        int shape, maxi, maxj, maxk;
        std::vector<int> kept; // node numbers the element keeps, in order
    };
    // The lists of 21 and 20 nodes differ in the last node alone: the element is written with 21
    // and has to keep the first 20.
    std::vector<int> n21, n20;
    for (int k = 1; k <= 21; k++)
        n21.push_back(k);
    for (int k = 1; k <= 20; k++)
        n20.push_back(k);
    // The connector names node 0 for its open end, which is dropped, so one node remains and the
    // shape is a point. The SC6R written with 8 nodes loses its fourth and eighth, which leaves
    // the six of a wedge.
    const Case cases[] = {
        {"C3D27 with 21 nodes", "C3D27", n21, 7, 3, 0, 0, n20},
        {"CONN3D2 on one node", "CONN3D2", {0, 17}, 0, 1, 0, 0, {17}},
        {"SC6R with 8 nodes", "SC6R", {1, 2, 3, 4, 5, 6, 7, 8}, 6, 0, 0, 0, {1, 2, 3, 5, 6, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FilWriter f;
        f.rec(1921, {A("6.23-1"), A("x"), A("x"), A("x"), I(1), I(21)});
        // An element record holds the element number and the type before the nodes, so six words
        // carry four nodes. With 21 nodes there are 23 words, 6 in the first record and 17 in the
        // continuation; the connector has only 4 words and gets no continuation.
        std::vector<Word> e = {I(5), A(c.type)};
        for (int n : c.nodes)
            e.push_back(I(n));
        // the node numbers after the fourth go into a continuation record
        std::vector<Word> first(e.begin(), e.begin() + std::min<size_t>(e.size(), 6));
        f.rec(1900, first);
        if (e.size() > 6)
            f.rec(1990, std::vector<Word>(e.begin() + 6, e.end()));
        // All 21 nodes are written for each case, so a node number other than 0 is always defined
        // and the open can't fail on an undefined connection.
        for (int n = 1; n <= 21; n++)
            f.rec(1901, {I(n), D(n), D(0), D(0)});
        f.rec(1922, text80("special"));
        f.rec(2001, {});
        int err = -1;
        vdm_ABALib* lib = openBytes(f.binary(), &err);
        EXPECT_EQ(err, 0);
        vis_Connect* conn = nullptr;
        vdm_ABALibGetConnect(lib, &conn);
        // Values of -1 can't pass for a topology, as 0 is an expected result for several of these.
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(conn, 1, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, c.shape);
        EXPECT_EQ(maxi, c.maxi);
        EXPECT_EQ(maxj, c.maxj);
        EXPECT_EQ(maxk, c.maxk);
        int nix = 0, ix[64];
        vis_ConnectElemNode(conn, 1, &nix, ix);
        // The count is checked first because the next line copies nix entries out of the array.
        ASSERT_EQ(nix, (int)c.kept.size());
        std::vector<int> got(ix, ix + nix), want = c.kept;
        // the node order may be the kit's: the same nodes, in some order
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        vdm_ABALibEnd(lib);
    }
}

// ---------------------------------------------------------------------------
// one model in every form

TEST(VdmABALib, HexModelOpensTheSameInEveryForm)
{
    // One set of records is written in six encodings, and the same checks run on each. With blocks
    // of 5 or 6 words longer records run across block borders, so the reader has to join them; the
    // swapped forms need the byte order to be recognised from the file itself, since the test does
    // not tell it.
    FilWriter f = hexModel();
    struct Form
    {
        const char* name;
        std::string bytes;
    } forms[] = {{"native", f.binary(512, false)},
                 {"swapped", f.binary(512, true)},
                 {"blocks of 5 words", f.binary(5, false)},
                 {"swapped blocks of 6 words", f.binary(6, true)},
                 {"ascii lf", f.ascii(false)},
                 {"ascii crlf", f.ascii(true)}};
    for (const Form& form : forms)
    {
        SCOPED_TRACE(form.name);
        int err = -1;
        vdm_ABALib* lib = openBytes(form.bytes, &err);
        EXPECT_EQ(err, 0);
        int nn = 0, ne = 0;
        // Entity type 1 counts nodes and type 4 counts elements.
        vdm_ABALibGetNumEntities(lib, 1, &nn);
        vdm_ABALibGetNumEntities(lib, 4, &ne);
        EXPECT_EQ(nn, 8);
        EXPECT_EQ(ne, 1);
        // the element keeps its file order (identity for a linear hexahedron)
        vis_Connect* c = nullptr;
        vdm_ABALibGetConnect(lib, &c);
        int nix = 0, ix[8];
        vis_ConnectElemNode(c, 1, &nix, ix);
        ASSERT_EQ(nix, 8);
        // The last two nodes of each face stand in the order 4, 3 and 8, 7, so a reader that
        // sorted or renumbered the nodes would be caught.
        const int want[8] = {1, 2, 4, 3, 5, 6, 8, 7};
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(ix[k], want[k]);
        int assoc = -1, one = 1;
        // The association is an out value preset to -1, so that a call that stores nothing fails
        // the comparison with the row.
        vis_ConnectElemAssoc(c, 8, 1, &one, &assoc);
        EXPECT_EQ(assoc, 56); // C3D8R takes the C3D8 row
        EXPECT_GE(find(lib, "S.E:1:1"), 0);
        EXPECT_GE(find(lib, "D.N:1:1"), 0);
        // the mean of the 8 integration points: S11 = 4.5, S22 = 45; shear
        // 12, 13, 23 into xy, zx, yz
        std::vector<float> s = readFloats(lib, "S.E:1:1");
        ASSERT_EQ(s.size(), 6u);
        EXPECT_FLOAT_EQ(s[0], 4.5f);
        EXPECT_FLOAT_EQ(s[1], 45.0f);
        EXPECT_FLOAT_EQ(s[2], 100.0f);
        // The kit's shear rows are xy, yz, zx while the file gives 12, 13, 23. The file's 23 with
        // the value 3 therefore lands in row 4 and its 13 with the value 2 in row 5.
        EXPECT_FLOAT_EQ(s[3], 1.0f);
        EXPECT_FLOAT_EQ(s[4], 3.0f);
        EXPECT_FLOAT_EQ(s[5], 2.0f);
        std::vector<float> d = readFloats(lib, "D.N:1:1");
        ASSERT_EQ(d.size(), 24u);
        // The nodal dataset holds three components for each of the 8 nodes, 24 in all. Node 7 has
        // index 6 from zero, so its x stands at 18 and its z at 20.
        EXPECT_FLOAT_EQ(d[3 * 6 + 0], 0.07f);
        EXPECT_FLOAT_EQ(d[3 * 6 + 2], 0.21f);
        EXPECT_EQ(text(lib, "S.E:1:1", "DataSource"), "11");
        EXPECT_EQ(text(lib, "S.E:1:1", "Title"), "Cube under load");
        EXPECT_EQ(text(lib, "S.E:1:1", "Label"), "Loading");
        EXPECT_FLOAT_EQ(number(lib, "S.E:1:1", "Time"), 1.5f);
        EXPECT_FLOAT_EQ(number(lib, "S.E:1:1", "StepTime"), 0.5f);
        // An increment with plain real results must not carry the attribute at all.
        EXPECT_EQ(text(lib, "S.E:1:1", "Complex"), "<none>");
        // the sets by their label names, members as indices
        std::vector<std::string> all = names(lib);
        EXPECT_GE(find(lib, "SET.NODE.T:1"), 0);
        EXPECT_GE(find(lib, "SET.ELEM.T:1"), 0);
        EXPECT_EQ(text(lib, "SET.NODE.T:1", "Name"), "BOTTOM_NODES");
        // The close is checked on its own before the end, since the error can't be asked for once
        // the library is gone.
        vdm_ABALibClose(lib);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        vdm_ABALibEnd(lib);
    }
}

TEST(VdmABALib, ModelParameters)
{
    int err = -1;
    vdm_ABALib* lib = openBytes(hexModel().ascii(), &err);
    ASSERT_EQ(err, 0);
    int idst = find(lib, "PARAMETER.HOL.T");
    ASSERT_GE(idst, 0);
    // The fill with x means that the strings below end only where the reader itself wrote a zero;
    // with a buffer of zeros a missing terminator would go unnoticed.
    std::vector<char> hol(800, 'x'); // 200 text cells of 4 bytes
    vdm_ABALibReadDataset(lib, idst, hol.data());
    EXPECT_EQ(std::string(hol.data()), "Cube under load");
    // Offsets are bytes and a text cell has 4, so the title takes cells 0 to 19, the program name
    // starts at cell 20 and the release at cell 24.
    EXPECT_EQ(std::string(hol.data() + 80), "ABAQUS");
    EXPECT_EQ(std::string(hol.data() + 96), "6.23-1");
    idst = find(lib, "PARAMETER.INT.T");
    ASSERT_GE(idst, 0);
    // The fill of -7 marks cells the reader does not write. The first two values match the 8 nodes
    // and 1 element that the same model reports as its entity counts.
    std::vector<int> ints(200, -7);
    vdm_ABALibReadDataset(lib, idst, ints.data());
    EXPECT_EQ(ints[0], 8);
    EXPECT_EQ(ints[1], 1);
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(ints[3], 3);
    EXPECT_EQ(ints[13], 9);
    vdm_ABALibEnd(lib);
}

// ---------------------------------------------------------------------------
// the scan's error table

TEST(VdmABALib, ScanErrors)
{
    // The text is compared as a prefix, because some messages go on with a path or a number. The
    // open flag tells whether the library counts as open after the error, which decides what the
    // later close reports.
    struct Case
    {
        const char* name;
        std::string bytes;
        int code;
        const char* text;
        bool open;
    };
    // The same wrong order of records gives two results: the binary file is not recognised at all
    // and stays closed, while the ascii file is recognised, opens and fails in the scan with a
    // message about key 1921.
    FilWriter first1900;
    first1900.rec(1900, {I(1), A("C3D8"), I(1)});
    first1900.rec(1921, {A("x"), A("x"), A("x"), A("x"), I(1), I(1)});
    // Drops records from the end until a node record is last, so the file stops before the records
    // that close the model.
    FilWriter cut = hexModel(false);
    while (cut.records.back().key != 1901)
        cut.records.pop_back();
    FilWriter badkey = hexModel(false);
    // Built from the model without results, so the foreign key meets the scan while it still
    // expects model records.
    badkey.records.insert(badkey.records.begin() + 12, Record{1777, {I(0)}, -1});
    FilWriter badelem = hexModel(false);
    // Only the length of the element record is changed and its words stay. A length of 1 is below
    // the two words needed for the element number and the type.
    badelem.records[1].length = 1;
    FilWriter undefnode = hexModel(false);
    // Word 0 is the element number and word 1 the type, so word 2 is the first node. That is why
    // the message names index 1.
    undefnode.records[1].words[2] = I(99);
    FilWriter counts = hexModel(false);
    // Word 4 of the first record is the number of elements. With two billion announced in a tiny
    // file the scan has to end with an ordinary error about the end of the file, not with a
    // failure to get memory for the count.
    counts.records[0].words[4] = I(2000000000);
    FilWriter noinc = hexModel();
    // Placed before the last record, so the key turns up inside the increment, where a different
    // set of keys is allowed than in the model part.
    noinc.records.insert(noinc.records.end() - 1, Record{4242, {}, -1});
    std::vector<Case> cases = {
        {"first key 1900", first1900.binary(), SYS_ERROR_FORMAT, "filename= ", false},
        {"first key 1900 ascii", first1900.ascii(), SYS_ERROR_OPERATION,
         "Record key 1921 not first record", true},
        {"end of file after the nodes", cut.binary(), SYS_ERROR_OPERATION, "Premature EOF", true},
        {"unexpected model key", badkey.ascii(), SYS_ERROR_OPERATION, "Unexpected record key= 1777",
         true},
        {"element record below 2 words", badelem.binary(), SYS_ERROR_FORMAT,
         "Improper number of words in record ", true},
        {"element on an undefined node", undefnode.ascii(), SYS_ERROR_OPERATION,
         "Undefined element connection, element= 1, index= 1, node= 99", true},
        {"counts the file cannot hold", counts.binary(), SYS_ERROR_OPERATION, "Premature EOF",
         true},
        {"unknown key in an increment", noinc.ascii(), SYS_ERROR_OPERATION,
         "Record key not 1999,1991,1980,2001,1503,1911", true},
        {"under 16 bytes", std::string("*I 19I"), SYS_ERROR_FORMAT, "filename= ", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The capture exists before the library is opened and is renewed for each case, so the
        // last report checked below belongs to this open.
        kittest::ReportCapture cap;
        int err = -1;
        vdm_ABALib* lib = openBytes(c.bytes, &err);
        EXPECT_EQ(err, c.code);
        // back on an empty list is undefined, so the test stops here if nothing was reported.
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text.rfind(c.text, 0), 0u) << cap.reports().back().text;
        if (c.open)
        {
            EXPECT_EQ(cap.reports().back().name, "vdm_ABALib_OpenFIL");
        }
        // a failed scan declares no result dataset; the library is open when
        // the file could be read at all
        for (const std::string& n : names(lib))
            EXPECT_EQ(n.find(":1:1"), std::string::npos) << n;
        vdm_ABALibClose(lib);
        // The close doubles as a probe of the state: it succeeds on a library that counts as open
        // and gives the operation error on one that stayed closed.
        EXPECT_EQ(vdm_ABALibError(lib), c.open ? 0 : SYS_ERROR_OPERATION);
        vdm_ABALibEnd(lib);
    }
}

// One library passes through all the steps, and their order matters. The three refused opens must
// leave it closed, or the good open after them would fail; the calls that follow need it open, and
// the last two need it closed again.
TEST(VdmABALib, OperationErrors)
{
    kittest::ReportCapture cap;
    std::string path = writeFile("abalib_keep.fil", hexModel().ascii());
    vdm_ABALib* lib = vdm_ABALibBegin();
    vdm_ABALibSetStatus(lib, 2);
    vdm_ABALibOpen(lib, 0, path.c_str(), VDM_ABALIB_FIL);
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "Write not supported, type= 9");
    // Back to status 1, since with status 2 the next opens would be refused for writing before the
    // domain or the type is looked at.
    vdm_ABALibSetStatus(lib, 1);
    vdm_ABALibOpen(lib, 1, path.c_str(), VDM_ABALIB_FIL);
    EXPECT_EQ(cap.reports().back().text, "Multiple domains not supported");
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_OPERATION);
    vdm_ABALibOpen(lib, 0, path.c_str(), 77);
    EXPECT_EQ(cap.reports().back().text, "type= 77");
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_ENUM);
    vdm_ABALibOpen(lib, 0, path.c_str(), VDM_ABALIB_FIL);
    // The error reads 0 after three failed opens, so an earlier error does not stick to a later
    // success.
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    vdm_ABALibOpen(lib, 0, path.c_str(), VDM_ABALIB_FIL);
    EXPECT_EQ(cap.reports().back().text, "Library already open");
    // The -1 shows that the count is written: type 2 is accepted and has no entities in this file,
    // whereas type 5 is refused with a report.
    int n = -1;
    vdm_ABALibGetNumEntities(lib, 2, &n);
    EXPECT_EQ(n, 0);
    vdm_ABALibGetNumEntities(lib, 5, &n);
    EXPECT_EQ(cap.reports().back().text, "entitytype= 5");
    int count = 0;
    vdm_ABALibNumDataset(lib, &count);
    std::vector<float> buf(100);
    // Dataset numbers run from 0 to count - 1, so count itself is the smallest number that has to
    // be refused.
    vdm_ABALibReadDataset(lib, count, buf.data());
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "idst= " + std::to_string(count));
    vdm_ABALibSetMode(lib, 4, 1);
    EXPECT_EQ(cap.reports().back().text, "mode= 4");
    vdm_ABALibClose(lib);
    // The second close meets a library that is already closed, and the append after it is refused
    // with the same text.
    vdm_ABALibClose(lib);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
    vdm_ABALibAppend(lib, path.c_str(), VDM_ABALIB_FIL);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
    vdm_ABALibEnd(lib);
}

// ---------------------------------------------------------------------------
// declaration

FilWriter withIncrement(const std::vector<Record>& body, int proc = 1, int step = 1, int incr = 1)
{
    FilWriter f = hexModel(false);
    std::vector<Word> inc = {D(2.0), D(1.0), D(0.0), D(1.0), I(proc), I(step), I(incr), I(0), I(0),
                             D(0.0), I(0)};
    std::vector<Word> sub = text80("");
    inc.insert(inc.end(), sub.begin(), sub.end());
    f.rec(2000, inc);
    for (const Record& r : body)
        f.records.push_back(r);
    f.rec(2001, {});
    return f;
}

// The section point is the last parameter but the third word of the record. The location decides
// how the first number is read: with 0 it is an element and ip an integration point, and with 4,
// the averaged output at nodes, it is a node number. A header applies to the value records after
// it until the next header.
Record header(int elem, int ip, int loc = 0, int ndi = 3, int nshr = 3, int sp = 0)
{
    return Record{1, {I(elem), I(ip), I(sp), I(loc), A(""), I(ndi), I(nshr), I(0), I(0)}, -1};
}

// All values are written as floating-point words, so a record with integer words has to be built
// as a Record directly.
Record values(int key, const std::vector<double>& v)
{
    Record r{key, {}, -1};
    for (double d : v)
        r.words.push_back(D(d));
    return r;
}

TEST(VdmABALib, ComplexStressDeclaresARealAndAnImaginaryPart)
{
    // The header announces 3 direct and 3 shear components, so a real tensor has six values.
    // Twelve is twice that, which is how this record is known to be complex.
    std::vector<double> twelve;
    for (int k = 1; k <= 12; k++)
        twelve.push_back(k);
    FilWriter f = withIncrement({Record{1911, {I(0)}, -1}, header(1, 1), values(11, twelve)});
    int err = -1;
    vdm_ABALib* lib = openBytes(f.binary(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(text(lib, "S.E:1:1", "Complex"), "Real");
    EXPECT_EQ(text(lib, "S.E:1:1", "Link.Complex"), "S.I.E:1:1");
    EXPECT_EQ(text(lib, "S.I.E:1:1", "Complex"), "Imaginary");
    std::vector<float> re = readFloats(lib, "S.E:1:1");
    std::vector<float> im = readFloats(lib, "S.I.E:1:1");
    ASSERT_EQ(im.size(), 6u);
    EXPECT_FLOAT_EQ(re[0], 1.0f);
    // the imaginary part begins at the seventh value
    EXPECT_FLOAT_EQ(im[0], 7.0f);
    // The imaginary shears are 10, 11, 12 for 12, 13, 23. Row 3 takes 10, and row 5 takes 11 since
    // 13 is the last row in the kit's order.
    EXPECT_FLOAT_EQ(im[3], 10.0f);
    EXPECT_FLOAT_EQ(im[5], 11.0f);
    vdm_ABALibEnd(lib);
}

TEST(VdmABALib, OneKeyTwoDatasetsAndRepeatedIncrements)
{
    // The record with key 12 has two values that go to two scalar datasets. The record with key 22
    // has the six components and a seventh value, which becomes a dataset of its own.
    std::vector<Record> body = {Record{1911, {I(0)}, -1}, header(1, 1), values(12, {5.0, 7.0}),
                                values(22, {1, 2, 3, 4, 5, 6, 0.25})};
    FilWriter f = withIncrement(body);
    FilWriter again = withIncrement(body);
    // Searches backwards for the start of the increment and appends everything from there on to
    // the second writer, so that the file holds the same increment twice behind one model. The
    // iterators belong to f and the insertion goes into again, so they stay valid.
    for (size_t k = f.records.size(); k-- > 0;)
        if (f.records[k].key == 2000)
        {
            again.records.insert(again.records.end(), f.records.begin() + (long)k, f.records.end());
            break;
        }
    int err = -1;
    vdm_ABALib* lib = openBytes(again.ascii(), &err);
    EXPECT_EQ(err, 0);
    // The plain name finds the dataset of the first increment, because the repeated one has a
    // suffix.
    std::vector<float> vm = readFloats(lib, "S.[VONMISES].E:1:1");
    std::vector<float> tr = readFloats(lib, "S.[TRESCA].E:1:1");
    ASSERT_EQ(vm.size(), 1u);
    ASSERT_EQ(tr.size(), 1u);
    EXPECT_FLOAT_EQ(vm[0], 5.0f);
    EXPECT_FLOAT_EQ(tr[0], 7.0f);
    // the equivalent plastic strain follows the tensor components
    std::vector<float> pe = readFloats(lib, "E.[EQUIV,PLAST].E:1:1");
    ASSERT_EQ(pe.size(), 1u);
    EXPECT_FLOAT_EQ(pe[0], 0.25f);
    EXPECT_EQ(text(lib, "E.[PLAST].E:1:1", "StrainType"), "Engineering");
    // the second increment of the same numbers: ":n" with the count at that moment
    std::vector<std::string> all = names(lib);
    int first = find(lib, "S.[VONMISES].E:1:1");
    // The search keeps the last name with the suffix and leaves -1 if there is none, which then
    // fails the comparison with first.
    int n = -1;
    for (size_t i = 0; i < all.size(); i++)
        if (all[i].rfind("S.[VONMISES].E:1:1:", 0) == 0)
            n = (int)i;
    ASSERT_GT(n, first);
    // The suffix is the number of datasets at the moment of declaration, and that is also the
    // index the new dataset gets. Its own position must therefore stand in its name.
    EXPECT_EQ(all[(size_t)n], "S.[VONMISES].E:1:1:" + std::to_string(n));
    vdm_ABALibEnd(lib);
}

TEST(VdmABALib, FrequencyStepDeclaresEachMode)
{
    std::vector<Record> body;
    for (int mode = 1; mode <= 3; mode++)
    {
        // The file holds the eigenvalue, the square of the angular frequency, and the reader has
        // to turn it back into cycles. Mode 2 gives 2 pi times 20, about 125.66, squared about
        // 15791.4, and must be reported as frequency 20.
        double eigen = std::pow(2 * M_PI * 10.0 * mode, 2);
        body.push_back(Record{1980, {I(mode), D(eigen), D(0.5 * mode)}, -1});
        body.push_back(Record{1911, {I(1)}, -1});
        body.push_back(Record{101, {I(3), D(mode), D(0), D(0)}, -1});
    }
    // The increment has step 2 and increment 1, yet the names below run from D.N:2:1 to D.N:2:3:
    // in a frequency step the mode number takes the place of the increment number.
    FilWriter f = withIncrement(body, 41, 2, 1);
    int err = -1;
    vdm_ABALib* lib = openBytes(f.binary(), &err);
    EXPECT_EQ(err, 0);
    for (int mode = 1; mode <= 3; mode++)
    {
        std::string name = "D.N:2:" + std::to_string(mode);
        SCOPED_TRACE(name);
        EXPECT_NEAR(number(lib, name, "Frequency"), 10.0 * mode, 1e-3);
        EXPECT_FLOAT_EQ(number(lib, name, "GeneralizedMass"), 0.5f * mode);
        std::vector<float> d = readFloats(lib, name);
        ASSERT_EQ(d.size(), 24u);
        // The displacement was given for node 3, whose x stands at index 6. The value is the mode
        // number, so shapes mixed up between modes would be noticed.
        EXPECT_FLOAT_EQ(d[6], (float)mode);
    }
    vdm_ABALibEnd(lib);
}

// ---------------------------------------------------------------------------
// reading

TEST(VdmABALib, PlaneStressFillsItsOwnRows)
{
    // Three direct components and one shear make four values; the two remaining shear rows have no
    // source and must be 0. The second node record has just one value, so its y and z must be
    // filled too and not taken from the record before.
    FilWriter f = withIncrement(
        {Record{1911, {I(0)}, -1}, header(1, 1, 0, 3, 1), values(11, {1, 2, 3, 4}),
         Record{1911, {I(1)}, -1}, Record{101, {I(1), D(1e-25), D(0.5), D(2.0)}, -1},
         Record{101, {I(2), D(0.25)}, -1}});
    int err = -1;
    vdm_ABALib* lib = openBytes(f.ascii(), &err);
    EXPECT_EQ(err, 0);
    std::vector<float> s = readFloats(lib, "S.E:1:1");
    ASSERT_EQ(s.size(), 6u);
    const float want[6] = {1, 2, 3, 4, 0, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_FLOAT_EQ(s[k], want[k]) << k;
    std::vector<float> d = readFloats(lib, "D.N:1:1");
    ASSERT_EQ(d.size(), 24u);
    EXPECT_EQ(d[0], 0.0f); // 1e-25 taken as 0
    EXPECT_FLOAT_EQ(d[1], 0.5f);
    EXPECT_FLOAT_EQ(d[2], 2.0f);
    EXPECT_FLOAT_EQ(d[3], 0.25f);
    EXPECT_EQ(d[4], 0.0f); // beyond the record's values
    vdm_ABALibEnd(lib);
}

TEST(VdmABALib, UndefinedModeMarksNodesWithoutOutput)
{
    FilWriter f = withIncrement({Record{1911, {I(1)}, -1}, Record{101, {I(2), D(1), D(2), D(3)}, -1}});
    int err = -1;
    // The last argument sets mode 1 to 1, which marks nodes without output instead of giving them
    // 0.
    vdm_ABALib* lib = openBytes(f.binary(), &err, 1);
    EXPECT_EQ(err, 0);
    std::vector<float> d = readFloats(lib, "D.N:1:1");
    ASSERT_EQ(d.size(), 24u);
    uint32_t bits;
    // The mark is a pattern with all bits set, which is a NaN as a float and does not equal even
    // itself. The bits are therefore copied into an integer and compared there.
    std::memcpy(&bits, &d[0], 4);
    EXPECT_EQ(bits, 0xffffffffu);
    // Node 2 is the only one with a record, and its x follows the three marked cells of node 1.
    EXPECT_FLOAT_EQ(d[3], 1.0f);
    vdm_ABALibEnd(lib);
}

// Element and node numbers the model lacks are passed over with their
// values; a section point above 255 does no harm.
TEST(VdmABALib, UnknownEntitiesArePassedOver)
{
    // The unknown element comes first with values of 9, which would change the mean if they were
    // counted. The unknown node comes before a known one, so the reader has to go on after
    // skipping it.
    FilWriter f = withIncrement(
        {Record{1911, {I(0)}, -1}, header(77, 1), values(11, {9, 9, 9, 9, 9, 9}),
         header(1, 1, 0, 3, 3, 300), values(11, {1, 2, 3, 4, 5, 6}), header(1, 2), values(11, {3, 4, 5, 6, 7, 8}),
         Record{1911, {I(1)}, -1}, Record{101, {I(99), D(5), D(5), D(5)}, -1},
         Record{101, {I(8), D(1), D(2), D(3)}, -1}});
    int err = -1;
    vdm_ABALib* lib = openBytes(f.binary(7, true), &err);
    EXPECT_EQ(err, 0);
    std::vector<float> s = readFloats(lib, "S.E:1:1");
    ASSERT_EQ(s.size(), 6u);
    // The mean of the two integration points of element 1: (1 + 3) / 2 = 2 here and (4 + 6) / 2 =
    // 5 for the first shear. The point given with section number 300 still counts in the mean.
    EXPECT_FLOAT_EQ(s[0], 2.0f);
    EXPECT_FLOAT_EQ(s[3], 5.0f);
    std::vector<float> d = readFloats(lib, "D.N:1:1");
    ASSERT_EQ(d.size(), 24u);
    // Node 8 begins at 21, so these are the cells of nodes 1 to 7, which have no output and must
    // stay 0.
    for (int k = 0; k < 21; k++)
        EXPECT_EQ(d[k], 0.0f) << k;
    EXPECT_FLOAT_EQ(d[21], 1.0f);
    vdm_ABALibEnd(lib);
}

TEST(VdmABALib, InterruptStopsTheScanWithoutError)
{
    std::string path = writeFile("abalib_interrupt.fil", hexModel().binary());
    vdm_ABALib* lib = vdm_ABALibBegin();
    int calls = 0;
    // The callback is a plain function pointer, and a lambda converts to one only if it captures
    // nothing. The counter is therefore handed over through the data pointer.
    struct Data
    {
        int* calls;
    } data{&calls};
    vdm_ABALibSetFunction(
        lib, 2,
        [](void* obj, void* d) {
            vdm_ABALib* l = (vdm_ABALib*)obj;
            int phase = 0;
            vdm_ABALibGetInteger(l, 1, &phase);
            ++*((Data*)d)->calls;
            // The stop is asked for from inside the callback, once the library reports phase 3. By
            // then the model is complete and the result datasets are not yet declared, which the
            // two lookups after the open confirm.
            if (phase == 3)
                vdm_ABALibAbort(l);
        },
        &data);
    vdm_ABALibOpen(lib, 0, path.c_str(), VDM_ABALIB_FIL);
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_GT(calls, 0);
    // open, with the model and without the increment's datasets
    EXPECT_GE(find(lib, "X.N"), 0);
    EXPECT_LT(find(lib, "S.E:1:1"), 0);
    vdm_ABALibClose(lib);
    // The library has to close normally after an interrupted scan, as it would after a full one.
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    vdm_ABALibEnd(lib);
}

// Output at the element nodes, contact output and node directions.
TEST(VdmABALib, ElementNodesContactAndRotations)
{
    FilWriter f = hexModel(false);
    // node records with directions: a rotation dataset
    // node directions: z for odd nodes (no rotation), x for even nodes
    for (Record& r : f.records)
        if (r.key == 1901)
        {
            // The direction is appended behind the coordinates, so the node record grows from four
            // words to seven and the reader can tell from its length that a direction is present.
            bool odd = r.words[0].i % 2 == 1;
            r.words.push_back(D(odd ? 0.0 : 1.0));
            r.words.push_back(D(0.0));
            r.words.push_back(D(odd ? 1.0 : 0.0));
        }
    f.records.pop_back(); // the increment end closing the model
    f.rec(2001, {});
    std::vector<Word> inc = {D(1), D(1), D(0), D(1), I(1), I(1), I(1), I(0), I(0), D(0), I(0)};
    std::vector<Word> sub = text80("");
    inc.insert(inc.end(), sub.begin(), sub.end());
    f.rec(2000, inc);
    f.rec(1911, {I(0)});
    // temperatures at the 8 nodes of element 1, one header per node
    for (int k = 1; k <= 8; k++)
    {
        // Location 2 marks output at the nodes of an element, and the second word is then the
        // position of the node in the element. A temperature is no tensor, so both component
        // counts are 0.
        f.rec(1, {I(1), I(k), I(0), I(2), A(""), I(0), I(0), I(0), I(0)});
        f.rec(2, {D(10.0 * k)});
    }
    // Key 1503 begins the contact output. Each 1504 record names a node and the 1511 record after
    // it gives the pressure there, so the order of these records ties the value to its node.
    f.rec(1503, {I(1)});
    f.rec(1504, {I(3)});
    f.rec(1511, {D(2.5)});
    f.rec(1504, {I(6)});
    f.rec(1511, {D(4.5)});
    f.rec(2001, {});
    int err = -1;
    vdm_ABALib* lib = openBytes(f.binary(9, true), &err);
    EXPECT_EQ(err, 0);
    std::vector<float> t = readFloats(lib, "TEMP.EL:1:1");
    ASSERT_EQ(t.size(), 8u);
    for (int k = 0; k < 8; k++)
        EXPECT_FLOAT_EQ(t[(size_t)k], 10.0f * (k + 1)) << k;
    EXPECT_EQ(text(lib, "TEMP.EL:1:1", "Structure"), "ElementNode");
    std::vector<float> c = readFloats(lib, "PRES.[CONTACT].N:1:1");
    ASSERT_EQ(c.size(), 8u);
    // Index 2 is node 3 and index 5 is node 6. Nodes without contact output read as 0, as the
    // undefined mode is not set.
    EXPECT_FLOAT_EQ(c[2], 2.5f);
    EXPECT_FLOAT_EQ(c[5], 4.5f);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(text(lib, "ROT_ANG.N", "DataSource"), "1901");
    std::vector<float> r = readFloats(lib, "ROT_ANG.N");
    ASSERT_EQ(r.size(), 24u);
    // the direction as the third axis of a triad: none for z; for x the
    // half turn about (x + z) / sqrt(2), in degrees
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(r[(size_t)k], 0.0f, 1e-4);
    // The rotation vector has a length of 180 degrees, shared equally by x and z: 180 / sqrt(2) is
    // about 127.28. A half turn gives the same result in either direction, so only the absolute
    // values are compared.
    const float half = (float)(180.0 / std::sqrt(2.0));
    EXPECT_NEAR(std::fabs(r[3]), half, 1e-3);
    EXPECT_NEAR(r[4], 0.0f, 1e-4);
    EXPECT_NEAR(std::fabs(r[5]), half, 1e-3);
    vdm_ABALibEnd(lib);
}

// ---------------------------------------------------------------------------
// section points

// two S4 shells on nodes 1..6; element 2 has its section points 1 and 5
FilWriter shellModel(const std::vector<Record>& body)
{
    FilWriter f;
    // The element numbers 10 and 20 differ from the indices 1 and 2, so a mix-up of number and
    // index shows. The two shells share the edge between nodes 2 and 5.
    f.rec(1921, {A("6.23-1"), A("x"), A("x"), A("x"), I(2), I(6)});
    f.rec(1900, {I(10), A("S4R"), I(1), I(2), I(5), I(4)});
    f.rec(1900, {I(20), A("S4R"), I(2), I(3), I(6), I(5)});
    // Remainder and integer division lay the nodes out in two rows of three: node 5 gets x = 4 % 3
    // = 1 and y = 4 / 3 = 1.
    for (int n = 1; n <= 6; n++)
        f.rec(1901, {I(n), D((n - 1) % 3), D((n - 1) / 3), D(0)});
    f.rec(1922, text80("shells"));
    f.rec(2001, {});
    std::vector<Word> inc = {D(1), D(1), D(0), D(1), I(1), I(1), I(1), I(0), I(0), D(0), I(0)};
    std::vector<Word> sub = text80("");
    inc.insert(inc.end(), sub.begin(), sub.end());
    f.rec(2000, inc);
    for (const Record& r : body)
        f.records.push_back(r);
    f.rec(2001, {});
    return f;
}

TEST(VdmABALibSections, ShellSectionPointsGetTheirOwnValues)
{
    // Element 10 has section points 1 and 2 and element 20 has 1 and 5. Both have two, but the
    // numbers differ, so the second set of an element must be placed by its order in that element
    // and not by the point number.
    FilWriter f = shellModel({Record{1911, {I(0)}, -1},
                              header(10, 1, 0, 2, 1, 1), values(11, {1, 2, 3}),
                              header(10, 1, 0, 2, 1, 2), values(11, {4, 5, 6}),
                              header(20, 1, 0, 2, 1, 1), values(11, {7, 8, 9}),
                              header(20, 1, 0, 2, 1, 5), values(11, {10, 11, 12}),
                              // above the 256 flags: passed over, no harm
                              header(20, 1, 0, 2, 1, 300), values(11, {99, 99, 99})});
    int err = -1;
    vdm_ABALib* lib = openBytes(f.binary(), &err);
    EXPECT_EQ(err, 0);
    // The part of the name after the colon is not fixed here, so only its start is compared and
    // the full name from the link is used for the lookup.
    std::string sect = text(lib, "S.E:1:1", "Link.Section");
    EXPECT_EQ(sect.rfind("ELEM.SECT.E:", 0), 0u) << sect;
    EXPECT_GE(find(lib, sect), 0);
    std::string lays = text(lib, "S.E:1:1", "Link.Layers");
    EXPECT_EQ(lays.rfind("ELEM.LAYS.T:", 0), 0u) << lays;
    std::vector<float> s = readFloats(lib, "S.E:1:1");
    // two sections of six rows for each element
    ASSERT_EQ(s.size(), 24u);
    // A record of three values holds 11, 22 and 12, which go to rows 0, 1 and 3 of six. The first
    // set 1, 2, 3 becomes 1, 2, 0, 3, 0, 0. Elements follow each other, and inside an element its
    // section points.
    const float want[24] = {1, 2, 0, 3, 0, 0, 4, 5, 0, 6, 0, 0,
                            7, 8, 0, 9, 0, 0, 10, 11, 0, 12, 0, 0};
    for (int k = 0; k < 24; k++)
        EXPECT_FLOAT_EQ(s[(size_t)k], want[k]) << k;
    // the layer table lists element 2's section points 1 and 5
    int il = find(lib, lays);
    ASSERT_GE(il, 0);
    char n[256];
    int64_t lrec;
    int nrow, ncol, type;
    vdm_ABALibInqDataset(lib, il, n, &lrec, &nrow, &ncol, &type);
    // The buffer below has four cells, so a longer table must stop the test before the read.
    ASSERT_EQ(lrec, 4);
    std::vector<int> l(4, -1);
    vdm_ABALibReadDataset(lib, il, l.data());
    // Cells 0 and 1 belong to element 1, so the points of element 2 start at cell 2.
    EXPECT_EQ(l[2], 1);
    EXPECT_EQ(l[3], 5);
    vdm_ABALibEnd(lib);
}

// An element dataset declared by a caller gets the links of the file's
// section points: the tables the reader declared for its own results, and
// the record length of the points; a node dataset is refused.
TEST(VdmABALibSections, DatasetLinksOfADeclaredElementDataset)
{
    FilWriter f =
        shellModel({Record{1911, {I(0)}, -1}, header(10, 1, 0, 2, 1, 1), values(11, {1, 2, 3}),
                    header(10, 1, 0, 2, 1, 2), values(11, {4, 5, 6}), header(20, 1, 0, 2, 1, 1),
                    values(11, {7, 8, 9}), header(20, 1, 0, 2, 1, 5), values(11, {10, 11, 12})});
    int err = -1;
    vdm_ABALib* lib = openBytes(f.binary(), &err);
    ASSERT_EQ(err, 0);
    const std::string sect = text(lib, "S.E:1:1", "Link.Section");
    const std::string lays = text(lib, "S.E:1:1", "Link.Layers");
    ASSERT_EQ(sect.rfind("ELEM.SECT.E:", 0), 0u) << sect;
    ASSERT_EQ(lays.rfind("ELEM.LAYS.T:", 0), 0u) << lays;
    // The number of datasets is taken before the links are made, to show later that no second pair
    // of tables was declared.
    int before = 0;
    vdm_ABALibNumDataset(lib, &before);
    // Does for a dataset object what attribute and text do for a name. The datasets here are
    // created by the test and are not part of the library, so they can't be found by name.
    auto linkOf = [](vdm_Dataset* d, const char* att)
    {
        int idx = -1, count = 0;
        vdm_DatasetSearchAttribute(d, att, 1, &idx, &count);
        if (!count)
            return std::string("<none>");
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, idx, &a);
        char t[1024];
        vdm_AttributeString(a, t);
        return std::string(t);
    };
    struct Case
    {
        const char* name;
        int64_t lrec; /* four section points, each of six rows */
    };
    // Both elements have two section points, four in all. With one value set per point the record
    // is 4 * 6 = 24 long; at the element nodes each point counts for the 4 nodes of its shell,
    // which gives 4 * 4 * 6 = 96.
    const Case cases[] = {{"E.E:1:1", 4 * 6}, {"E.EL:1:1", 4 * 4 * 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vdm_Dataset* d = vdm_DatasetBegin();
        // The dataset is defined with length 0, so the length checked below can only come from the
        // call that adds the links.
        vdm_DatasetDef(d, c.name, 0, 6, 2, 2);
        vdm_ABALib_DatasetLinks(lib, d);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_EQ(linkOf(d, "Link.Section"), sect);
        EXPECT_EQ(linkOf(d, "Link.Layers"), lays);
        int64_t lrec = -1;
        vdm_DatasetLenRec(d, &lrec);
        EXPECT_EQ(lrec, c.lrec);
        // The links are added to the caller's dataset without handing it over, so the test ends it
        // itself.
        vdm_DatasetEnd(d);
    }
    int after = 0;
    vdm_ABALibNumDataset(lib, &after);
    EXPECT_EQ(after, before) << "the tables are declared once";
    {
        // The capture sits in a block of its own, so exactly one report has to come from the
        // refused node dataset. The refusal must also leave that dataset without links.
        kittest::ReportCapture capture;
        vdm_Dataset* d = vdm_DatasetBegin();
        vdm_DatasetDef(d, "U.N:1:1", 3, 3, 6, 2);
        vdm_ABALib_DatasetLinks(lib, d);
        EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_VALUE);
        ASSERT_EQ(capture.reports().size(), 1u);
        EXPECT_EQ(capture.reports()[0].text, "Element dataset expected");
        EXPECT_EQ(linkOf(d, "Link.Section"), "<none>");
        vdm_DatasetEnd(d);
    }
    vdm_ABALibEnd(lib);
}

// The mesh is filled at once after the element and node records: every
// node keeps its own coordinates in the precision asked for, every element
// its id, type row and name, in either byte order.
TEST(VdmABALib, MeshValuesInBothPrecisions)
{
    FilWriter f = shellModel({});
    for (Record& r : f.records)
        if (r.key == 1901)
        {
            int n = r.words[0].i;
            // None of these values has an exact binary form, so their single and double versions
            // differ. That lets an exact comparison tell in which precision the coordinates were
            // stored.
            r.words[1] = D(0.1 * n);
            r.words[2] = D(-1.0 / 3.0 * n);
            r.words[3] = D(1e-7 * n);
        }
    const int rowS4R = vdm_ABALib_ElemTypeRow("S4R");
    ASSERT_GT(rowS4R, 0);
    for (int convention : {0, 0x10})
        for (bool swap : {false, true})
        {
            SCOPED_TRACE(std::to_string(convention) + (swap ? " swapped" : " native"));
            vdm_ABALib* lib = vdm_ABALibBegin();
            // The convention has to be set before the open, because the coordinates are stored
            // while the file is scanned.
            vdm_ABALibSetConvention(lib, convention);
            std::string path = writeFile("abalib_precision.fil", f.binary(7, swap));
            vdm_ABALibOpen(lib, 0, path.c_str(), VDM_ABALIB_FIL);
            ASSERT_EQ(vdm_ABALibError(lib), 0);
            vis_Connect* c = nullptr;
            vdm_ABALibGetConnect(lib, &c);
            for (int n = 1; n <= 6; n++)
            {
                double x[1][3];
                vis_ConnectCoordsdv(c, 1, &n, x);
                const double want[3] = {0.1 * n, -1.0 / 3.0 * n, 1e-7 * n};
                for (int k = 0; k < 3; k++)
                {
                    // Without the convention the expected value is rounded to single and widened
                    // again, which is exact, so the test can ask for equality instead of a
                    // tolerance.
                    double w = convention ? want[k] : (double)(float)want[k];
                    EXPECT_EQ(x[0][k], w) << "node " << n << " component " << k;
                }
            }
            const int ids[2] = {10, 20};
            for (int e = 1; e <= 2; e++)
            {
                int uid = 0, row = 0, a = 0, index = 0;
                // Association 10 holds the element number of the file, 8 the row in the type table
                // and 31 the first four characters of the type name packed into one integer.
                vis_ConnectElemAssoc(c, 10, 1, &e, &uid);
                vis_ConnectElemAssoc(c, 8, 1, &e, &row);
                vis_ConnectElemAssoc(c, 31, 1, &e, &a);
                EXPECT_EQ(uid, ids[e - 1]);
                EXPECT_EQ(row, rowS4R);
                // The four characters have no closing zero, so the length is given. They must read
                // the same for a swapped file, since text keeps its byte order while numbers are
                // turned.
                EXPECT_EQ(std::string((const char*)&a, 4), "S4R ");
                // The way back from the element number to the index has to agree with the numbers
                // read above.
                vis_ConnectElemIndex(c, ids[e - 1], &index);
                EXPECT_EQ(index, e);
            }
            vdm_ABALibEnd(lib);
        }
}

// Elements of changing types, with continuation records, in small blocks:
// each keeps its own nodes (the same type gives the same order again) and
// the node records after them are all read.
TEST(VdmABALib, ElementRunsWithContinuations)
{
    FilWriter f;
    f.rec(1921, {A("6.23-1"), A("x"), A("x"), A("x"), I(3), I(28)});
    // Writes a 20-node element in three records: the number, the type and nodes 1 to 4, then two
    // continuations of 8 nodes each. The reader has to collect 4 + 8 + 8 nodes before the element
    // is complete.
    auto quadHex = [&](int id) {
        std::vector<Word> first = {I(id), A("C3D20R")}, rest;
        for (int n = 1; n <= 20; n++)
            (n <= 4 ? first : rest).push_back(I(n));
        f.rec(1900, first);
        f.rec(1990, std::vector<Word>(rest.begin(), rest.begin() + 8));
        f.rec(1990, std::vector<Word>(rest.begin() + 8, rest.end()));
    };
    quadHex(7);
    // The linear element between the two quadratic ones has no continuation, so the type and the
    // node count change twice. It has nodes of its own, 21 to 28, so nodes left over from a
    // neighbour would be noticed.
    f.rec(1900, {I(8), A("C3D8"), I(21), I(22), I(24), I(23), I(25), I(26), I(28), I(27)});
    quadHex(9);
    for (int n = 1; n <= 28; n++)
        f.rec(1901, {I(n), D(n), D(0), D(0)});
    f.rec(1922, text80("runs"));
    f.rec(2001, {});
    for (int blockwords : {5, 512})
    {
        SCOPED_TRACE(blockwords);
        int err = -1;
        // Only the small blocks are also byte-swapped, so the two passes differ in both respects.
        vdm_ABALib* lib = openBytes(f.binary(blockwords, blockwords == 5), &err);
        ASSERT_EQ(err, 0);
        vis_Connect* c = nullptr;
        vdm_ABALibGetConnect(lib, &c);
        int ne = 0, nn = 0;
        vdm_ABALibGetNumEntities(lib, 4, &ne);
        vdm_ABALibGetNumEntities(lib, 1, &nn);
        EXPECT_EQ(ne, 3);
        EXPECT_EQ(nn, 28);
        int n1 = 0, n2 = 0, n3 = 0, ix1[64], ix2[64], ix3[64];
        vis_ConnectElemNode(c, 1, &n1, ix1);
        vis_ConnectElemNode(c, 2, &n2, ix2);
        vis_ConnectElemNode(c, 3, &n3, ix3);
        ASSERT_EQ(n1, 20);
        ASSERT_EQ(n2, 8);
        ASSERT_EQ(n3, 20);
        std::vector<int> a(ix1, ix1 + 20), b(ix3, ix3 + 20);
        // Both quadratic elements were written with the same nodes, so their stored order must
        // agree, whatever order the kit uses. This comes before the sort, which changes only the
        // first list; its check for 1 to 20 then covers the second list too.
        EXPECT_EQ(a, b);
        std::sort(a.begin(), a.end());
        for (int k = 0; k < 20; k++)
            EXPECT_EQ(a[(size_t)k], k + 1);
        const int hex[8] = {21, 22, 24, 23, 25, 26, 28, 27};
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(ix2[k], hex[k]);
        for (int n = 1; n <= 28; n++)
        {
            double x[1][3];
            vis_ConnectCoordsdv(c, 1, &n, x);
            // Each node has its own number as x, so a node record that was lost or shifted is
            // found at once.
            EXPECT_EQ(x[0][0], (double)n);
        }
        int uid = 0, e = 3;
        vis_ConnectElemAssoc(c, 10, 1, &e, &uid);
        // The third element keeps its number 9, so it is not merged with element 7, which has the
        // same nodes and type.
        EXPECT_EQ(uid, 9);
        vdm_ABALibEnd(lib);
    }
}

TEST(VdmABALibSections, NodalAveragedBottomAndTop)
{
    // Location 4 makes the first number a node: both records are for node 2, at section points 1
    // and 3. The lower point goes to the BOT dataset and the upper to TOP, while the dataset
    // without a section receives both in turn.
    FilWriter f = shellModel({Record{1911, {I(0)}, -1},
                              header(2, 0, 4, 1, 0, 1), values(12, {5.0}),
                              header(2, 0, 4, 1, 0, 3), values(12, {9.0})});
    int err = -1;
    vdm_ABALib* lib = openBytes(f.ascii(), &err);
    EXPECT_EQ(err, 0);
    std::vector<float> bot = readFloats(lib, "S.[Section=BOT].N:1:1");
    std::vector<float> top = readFloats(lib, "S.[Section=TOP].N:1:1");
    std::vector<float> all = readFloats(lib, "S.[VONMISES].N:1:1");
    ASSERT_EQ(bot.size(), 6u);
    ASSERT_EQ(top.size(), 6u);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_FLOAT_EQ(bot[1], 5.0f);
    EXPECT_FLOAT_EQ(top[1], 9.0f);
    EXPECT_FLOAT_EQ(all[1], 9.0f); // the later record replaces the earlier
    vdm_ABALibEnd(lib);
}

// ---------------------------------------------------------------------------
// output databases go through the table; empty, nothing opens

namespace
{
int fakeOpened = 0;
// Counts the calls so that the test can see that the open went through the table. It sets the
// error to 0 itself, as the result of the open is read from that field, and it ignores the name,
// so no such database has to exist.
void fakeOpen(vdm_ABALib* p, const char*, int)
{
    fakeOpened++;
    p->ierr = 0;
}
void fakeClose(vdm_ABALib*)
{
    vdm_ABALibOdbUserDone();
}
} // namespace

TEST(VdmABALib, OutputDatabaseThroughTheTable)
{
    kittest::ReportCapture cap;
    vdm_ABALibSetOdbFuns(nullptr);
    vdm_ABALib* lib = vdm_ABALibBegin();
    vdm_ABALibOpen(lib, 0, "model.odb", VDM_ABALIB_ODB);
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text, "filename= model.odb");
    vdm_ABALibClose(lib);
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_OPERATION); // it stayed closed
    // The empty braces set the other entries to null, so only open and close can be reached
    // through this table.
    vdm_ABAOdbFuns funs = {};
    funs.open = fakeOpen;
    funs.close = fakeClose;
    vdm_ABALibSetOdbFuns(&funs);
    vdm_ABALibOpen(lib, 0, "model.odb", VDM_ABALIB_ODB);
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(fakeOpened, 1);
    vdm_ABALibClose(lib);
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    vdm_ABALibSetOdbFuns(nullptr);
    vdm_ABALibEnd(lib);
}

// A results file writes nothing: WriteState counts the frames it is given
// and refuses a state without a grid function.
TEST(VdmABALib, WriteStateOnAResultsFileCountsFrames)
{
    kittest::ReportCapture cap;
    int err = -1;
    vdm_ABALib* lib = openBytes(hexModel().binary(), &err);
    ASSERT_EQ(err, 0);
    vis_State* state = vis_StateBegin();
    // The state is still empty at the first write, which has to fail without counting a frame. The
    // count of 3 below includes none for it.
    vis_RProp* rprop = vis_RPropBegin();
    vdm_ABALibWriteState(lib, rprop, state);
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().text, "GridFun object");
    vis_GridFun* gf = vis_GridFunBegin();
    vis_StateSetObject(state, VIS_GRIDFUN, gf);
    // The pairs are step and increment. The second repeats the first and belongs to the same
    // frame, so four writes make three frames.
    const int ids[4][2] = {{1, 1}, {1, 1}, {1, 2}, {2, 1}};
    for (const auto& id : ids)
    {
        vis_RPropSetIds(rprop, id[0], id[1], 0);
        vdm_ABALibWriteState(lib, rprop, state);
    }
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(lib->laststate[2], 3);
    // The grid function is ended separately, after the state that refers to it.
    vis_RPropEnd(rprop);
    vis_StateEnd(state);
    vis_GridFunEnd(gf);
    vdm_ABALibEnd(lib);
}

TEST(VdmABALib, DataFunReachesTheOperations)
{
    vdm_ABALib* lib = vdm_ABALibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    // Connects the library's operations to the general data interface. From here on the test
    // opens, asks and closes only through df, so the 8 nodes prove that the calls arrive at the
    // library.
    vdm_ABALibDataFun(lib, df);
    std::string path = writeFile("abalib_df.fil", hexModel().binary());
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_ABALIB_FIL);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    int n = 0;
    vdm_DataFunGetNumEntities(df, 1, &n);
    EXPECT_EQ(n, 8);
    vdm_DataFunClose(df);
    // The interface goes first, since it refers to the library.
    vdm_DataFunEnd(df);
    vdm_ABALibEnd(lib);
}

// ---------------------------------------------------------------------------
// files written by ABAQUS; expected values from an independent reader

struct RealFile
{
    const char* name;
    int nodes, elems;
    int node;          // a sample node
    double xyz[3];
    double u[3];       // its displacement (third 0 in 2D)
    double s[6];       // mean stress of the first element, kit rows
    double e[6];       // mean strain
};

TEST(VdmABALibRealFiles, OpenAndAgree)
{
    const RealFile files[] = {
        {"hex_C3D8", 8, 1, 8, {10, 20, 30}, {-0.0039536, 0.0551842, -0.0207363},
         {1.6666667, 6.6666667, 0.0, 3.3333333, 20.0, 0.0},
         {0.0, 6.25e-05, -2.08e-05, 8.33e-05, 0.0005, 0.0}},
        {"quad_CPE4", 4, 1, 4, {12.9, 10.5, 0}, {-0.0625, 0.1508789, 0},
         {0.0, 1562.5, 390.625, 0.0, 0, 0}, {-0.0048828, 0.0146484, 0.0, 0.0, 0, 0}},
        {"tri_CPS3", 3, 1, 3, {0.1, 10.5, 0}, {0.0, 0.1609375, 0}, {0.0, 1562.5, 0, 0.0, 0, 0},
         {-0.0039062, 0.015625, 0, 0.0, 0, 0}},
        {"discontinuous_numbering_2D", 6, 2, 6, {20, 10, 0}, {-0.075, 0.2205329, 0},
         {0.0, 1500.0, 0, -155.1724138, 0, 0}, {-0.00375, 0.015, 0, -0.0038793, 0, 0}},
    };
    for (const RealFile& rf : files)
    {
        SCOPED_TRACE(rf.name);
        std::string path = dataPath(std::string(rf.name) + ".fil");
        int err = -1;
        vdm_ABALib* lib = openPath(path, &err);
        ASSERT_EQ(err, 0);
        int nn = 0, ne = 0;
        vdm_ABALibGetNumEntities(lib, 1, &nn);
        vdm_ABALibGetNumEntities(lib, 4, &ne);
        EXPECT_EQ(nn, rf.nodes);
        EXPECT_EQ(ne, rf.elems);
        vis_Connect* c = nullptr;
        vdm_ABALibGetConnect(lib, &c);
        int index = 0;
        // The sample is given by its number in the file, which need not match its position, as
        // numbers can have gaps. The index found here counts from 1, hence index - 1 in the
        // offsets into the nodal values.
        vis_ConnectNodeIndex(c, rf.node, &index);
        ASSERT_GT(index, 0);
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &index, x);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(x[0][k], rf.xyz[k], 1e-6 * (1 + std::fabs(rf.xyz[k]))); // single precision
        std::vector<float> d = readFloats(lib, "D.N:1:1");
        ASSERT_EQ(d.size(), (size_t)(3 * nn));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(d[(size_t)(3 * (index - 1) + k)], rf.u[k], 1e-6);
        // The expected stress and strain belong to the element with number 1, so its index is
        // looked up as well and not assumed to be the first.
        int e1 = 0;
        vis_ConnectElemIndex(c, 1, &e1);
        ASSERT_GT(e1, 0);
        std::vector<float> s = readFloats(lib, "S.E:1:1");
        std::vector<float> e = readFloats(lib, "E.E:1:1");
        ASSERT_EQ(s.size(), (size_t)(6 * ne));
        ASSERT_EQ(e.size(), (size_t)(6 * ne));
        for (int k = 0; k < 6; k++)
        {
            // The tolerance grows with the value and has a small floor for zeros: 1562.5 may be
            // off by about 0.156, an expected 0 by 0.00001. The strains are much smaller and get a
            // fixed bound instead.
            double ts = 1e-4 * std::fabs(rf.s[k]) + 1e-5;
            EXPECT_NEAR(s[(size_t)(6 * (e1 - 1) + k)], rf.s[k], ts) << "S row " << k;
            EXPECT_NEAR(e[(size_t)(6 * (e1 - 1) + k)], rf.e[k], 2e-7) << "E row " << k;
        }
        EXPECT_EQ(text(lib, "E.E:1:1", "StrainType"), "Engineering");
        vdm_ABALibEnd(lib);
    }
}
} // namespace vdmabalib_test
