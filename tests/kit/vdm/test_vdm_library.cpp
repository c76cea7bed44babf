/*
 * Checks vdm_Library, the ordered collection of datasets, through its public calls and now and
 * then its name dictionary. The tests fill a library with small datasets and look at what name
 * patterns find, what an add refuses or replaces, how empty positions answer, and how the table of
 * contents prints. The printed tables also serve to check the names, sizes and attributes that the
 * result and matrix definitions give a dataset. A dataset belongs to the library once it is added;
 * a refused one stays with the caller.
 */
#include "kit/kit_test_util.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_resultdef.h"
#include "vsy_dictionary.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_library
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Makes a dataset of one row and lrec columns, so the record length agrees with rows times
// columns. The caller owns it until a library accepts it.
vdm_Dataset* make(const char* name, int64_t lrec = 1, int type = 2)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, name, lrec, 1, (int)lrec, type);
    return d;
}

// A defined library holding one dataset for each name, in the given order, so an index in the
// expected results is the position in the list. Ending the library ends its datasets too.
struct Lib
{
    vdm_Library* lib;
    explicit Lib(const std::vector<const char*>& names, int type = 55)
    {
        lib = vdm_LibraryBegin();
        vdm_LibraryDef(lib, "model.mem", type);
        for (const char* n : names)
            vdm_LibraryAppendDataset(lib, make(n));
    }
    ~Lib() { vdm_LibraryEnd(lib); }
    // Returns the indices stored for a pattern. The count from the library is the number of
    // matches and can exceed maximum, so the result is cut to the smaller of the two. The buffer
    // has 32 entries, which maximum must not exceed.
    std::vector<int> search(const char* pattern, int maximum, int* count = nullptr)
    {
        std::vector<int> idx(32, -7);
        int n = -1;
        vdm_LibrarySearchDataset(lib, pattern, maximum, idx.data(), &n);
        if (count)
            *count = n;
        int stored = n < maximum ? n : maximum;
        idx.resize(stored < 0 ? 0 : stored);
        return idx;
    }
};

TEST(VdmLibrary, SearchTable)
{
    Lib l({"D.N:1", "D.N:3", "D.N:3", "S.EL:2", "S.EL:4", "S.EL:6", "S.EL:8", "S.EL:3", "X.N"});
    // D.N:3 is there twice, so the dictionary gives -1 instead of a position, and an exact search
    // has to find the first of the two, index 1, in another way.
    int v = 0;
    vsy_IntDictLookup(l.lib->dict, "D.N:3", &v);
    EXPECT_EQ(v, -1);
    struct Case
    {
        const char* pattern;
        int maximum;
        std::vector<int> want;
    };
    // After the colon, H and L pick the highest and lowest number, and F, T and B give first, last
    // and step. F2T6B2 takes 2, 4 and 6 but not the 3 at index 7; F3T8 takes 4, 6, 8 and 3, in
    // library order. F2 without an end matches nothing, and step 0 yields just the first number.
    // Parentheses hold alternatives for one character.
    const Case cases[] = {
        {"D.N:3", 1, {1}},
        {"D.N:H", 10, {1, 2}},
        {"D.N:L", 10, {0}},
        {"S.EL:F2T6B2", 10, {3, 4, 5}},
        {"S.EL:F2", 10, {}},
        {"S.EL:F3T8", 10, {4, 5, 6, 7}},
        {"S.EL:?", 10, {3, 4, 5, 6, 7}},
        {"(DS).*", 20, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"D.N:(13)", 10, {0, 1, 2}},
        {"X.N", 1, {8}},
        {"Y.N", 1, {}},
        {"S.EL:*", 2, {3, 4}},
        {"S.EL:F2T8B0", 10, {3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(l.search(c.pattern, c.maximum), c.want);
    }
    // A maximum of 0 stores nothing but still counts, which lets a caller size its buffer first.
    int count = -1;
    std::vector<int> none = l.search("D.N:*", 0, &count);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(none.empty());
}

TEST(VdmLibrary, AddRefusalsAndReplacement)
{
    ReportCapture cap;
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_Dataset* d = make("A.T");
    // Refused, so d remains the test's own and is appended again once the library is defined. The
    // report names vdm_LibraryAddDataset although the append was called.
    vdm_LibraryAppendDataset(lib, d);
    EXPECT_EQ(vdm_LibraryError(lib), SYS_ERROR_OPERATION);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_LibraryAddDataset");
    EXPECT_EQ(cap.reports()[0].text, "Library not defined");
    // Type 0 is refused, so a second definition with a valid type has to follow before datasets
    // are accepted.
    vdm_LibraryDef(lib, "x", 0);
    EXPECT_EQ(cap.reports().back().text, "type= 0");

    vdm_LibraryDef(lib, "x", 1);
    // A length of 0 is refused here because the dataset has a data type, 2.
    vdm_Dataset* empty = make("E.T", 0, 2);
    vdm_LibraryAppendDataset(lib, empty);
    EXPECT_EQ(cap.reports().back().text, "Zero length dataset");
    vdm_DatasetEnd(empty); // refused: still ours
    vdm_LibraryAppendDataset(lib, make("L.L", 0, 0)); // no data type: fine
    EXPECT_EQ(vdm_LibraryNumDataset(lib, nullptr), 1);

    // L.L already sits at index 0, so A.T becomes index 1 and B.T index 2.
    vdm_LibraryAppendDataset(lib, d);
    vdm_LibraryAppendDataset(lib, make("B.T"));
    // replacing index 1 ends A.T, and its name no longer leads there
    vdm_LibraryAddDataset(lib, 1, make("C.T"));
    int idx = -1, count = -1;
    vdm_LibrarySearchDataset(lib, "A.T", 1, &idx, &count);
    EXPECT_EQ(count, 0);
    vdm_LibrarySearchDataset(lib, "C.T", 1, &idx, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(idx, 1);
    // replacing with the same name keeps the exact look-up
    vdm_LibraryAddDataset(lib, 2, make("B.T"));
    // The dictionary stores the index plus one: B.T at index 2 gives 3.
    int v = 0;
    vsy_IntDictLookup(lib->dict, "B.T", &v);
    EXPECT_EQ(v, 3);
    // Replacing keeps the count: L.L, C.T and B.T.
    EXPECT_EQ(vdm_LibraryNumDataset(lib, nullptr), 3);
    vdm_LibraryEnd(lib);
}

TEST(VdmLibrary, HolesAnswerNothing)
{
    ReportCapture cap;
    Lib l({});
    // Adding at index 3 of an empty library makes the count 4 and leaves 0, 1 and 2 as holes.
    vdm_LibraryAddDataset(l.lib, 3, make("D.N:1"));
    EXPECT_EQ(vdm_LibraryNumDataset(l.lib, nullptr), 4);
    char name[VDM_NAME_MAX] = "keep";
    int64_t lrec = -5;
    // Start values no query would give, to show that a refused query leaves its outputs alone.
    int nrow = -5, ncol = -5, type = -5, num = -5, len = -5;
    cap.clear();
    // Four queries hit holes and the last asks for index 4, one past the end. Both cases are
    // refused alike, one report each, which makes the five counted below.
    vdm_LibraryInqDataset(l.lib, 1, name, &lrec, &nrow, &ncol, &type);
    vdm_LibraryNumAttribute(l.lib, 1, &num);
    vdm_LibraryInqAttribute(l.lib, 2, 0, name, &len, &type);
    int value = -5;
    vdm_LibraryAttValue(l.lib, 0, 0, &value);
    vdm_LibraryInqDataset(l.lib, 4, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(lrec, -5);
    EXPECT_EQ(num, -5);
    EXPECT_EQ(len, -5);
    EXPECT_EQ(type, -5);
    EXPECT_EQ(value, -5);
    ASSERT_EQ(cap.reports().size(), 5u);
    for (const kittest::Report& r : cap.reports())
    {
        EXPECT_EQ(r.name, "vdm_LibraryGetDataset");
        EXPECT_EQ(r.code, SYS_ERROR_VALUE);
    }
    // an attribute index past the end of a real dataset
    cap.clear();
    // Index 3 holds a dataset without attributes, so this time the refusal comes from the dataset
    // and not from the library.
    vdm_LibraryInqAttribute(l.lib, 3, 0, name, &len, &type);
    EXPECT_EQ(len, -5);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_DatasetGetAttribute");
    // the hole is skipped by searches and the table of contents
    std::vector<int> all = l.search("*", 10);
    EXPECT_EQ(all, std::vector<int>{3});
}

// What the name and default type 55 of the Lib fixture print at the head of each table; changing
// either one changes this text.
const char* kHeader = "Library Table of Contents\n Path: model.mem\n Type: DizEvuva Memory\n";

// Mode 0 prints one line per dataset, mode 1 adds the attributes, and mode 2 adds them but leaves
// out the index column.
TEST(VdmLibrary, TableOfContentsModes)
{
    Lib l({});
    vdm_Dataset* x = vdm_DatasetBegin();
    vdm_DatasetDef(x, "X.N", 6, 3, 2, 2);
    // One attribute each of text, integers and floats, as each prints differently: 0.5 comes out
    // as 5.000000e-01.
    vdm_DatasetAddAttributec(x, "Contents", "Position");
    const int counts[2] = {1, 2};
    vdm_DatasetAddAttributeiv(x, "Count", 2, counts);
    const float scale = 0.5f;
    vdm_DatasetAddAttributefv(x, "Scale", 1, &scale);
    vdm_LibraryAppendDataset(l.lib, x);
    vdm_Dataset* e = vdm_DatasetBegin();
    vdm_DatasetDef(e, "ELEM.NODE.EL", 8, 1, 8, 1);
    vdm_LibraryAppendDataset(l.lib, e);

    // Attribute names are set flush right, ending in column 21.
    const std::string attrs = "             Contents = Position\n"
                              "                Count = 1 2\n"
                              "                Scale = 5.000000e-01\n";
    const std::string idxhead = " IDst         LRec  NRow     NCol Type NAtt  Dataset\n";
    const std::string line0 = "    0            6     3        2    2    3  X.N\n";
    const std::string line1 = "    1            8     1        8    1    0  ELEM.NODE.EL\n";
    {
        // The block ends the capture before the next one starts, so each text holds a single
        // table.
        ErrorFileCapture out;
        vdm_LibraryTOC(l.lib, "*", 0);
        EXPECT_EQ(out.text(), kHeader + idxhead + line0 + line1);
    }
    {
        ErrorFileCapture out;
        vdm_LibraryTOC(l.lib, "*", 1);
        EXPECT_EQ(out.text(), kHeader + idxhead + line0 + attrs + line1);
    }
    {
        ErrorFileCapture out;
        vdm_LibraryTOC(l.lib, "X.*", 2);
        // kHeader is a plain character pointer; two of those cannot be added, so one side has to
        // become a std::string.
        EXPECT_EQ(out.text(), std::string(kHeader) +
                                  "        LRec  NRow     NCol Type NAtt  Dataset\n"
                                  "           6     3        2    2    3  X.N\n" +
                                  attrs);
    }
    Lib empty({});
    ErrorFileCapture out;
    vdm_LibraryTOC(empty.lib, "*", 0);
    EXPECT_EQ(out.text(), kHeader + idxhead + " No Datasets\n");
}

TEST(VdmLibrary, ComplexNodeResultAttributes)
{
    struct Case
    {
        int mode;
        const char* text;
    };
    const Case cases[] = {
        {1, "    0           30     3       10    2    4  D.N:2\n"
            "             Contents = Displacement\n"
            "             DataType = Vector\n"
            "              Complex = Real\n"
            "         Link.Complex = D.I.N:2\n"},
        {3, "    0           30     3       10    2    3  D.I.N:2\n"
            "             Contents = Displacement\n"
            "             DataType = Vector\n"
            "              Complex = Imaginary\n"},
        {5, "    0           30     3       10    6    3  D.N:2\n"
            "             Contents = Displacement\n"
            "             DataType = Vector\n"
            "              Complex = RealImaginary\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Lib l({});
        vdm_Dataset* d = nullptr;
        vdm_DatasetDefResult(0, 1, 0, nullptr, nullptr, 0, c.mode, 0, 0, 3, 10, 2, 0, 0, &d);
        int kind = 0;
        // The kind is the same for all three modes.
        vdm_DatasetKind(d, &kind);
        EXPECT_EQ(kind, 1);
        vdm_LibraryAppendDataset(l.lib, d);
        ErrorFileCapture out;
        vdm_LibraryTOC(l.lib, "*", 1);
        EXPECT_EQ(out.text(), std::string(kHeader) +
                                  " IDst         LRec  NRow     NCol Type NAtt  Dataset\n" + c.text);
    }
}

TEST(VdmLibrary, ResultDefinitions)
{
    Lib l({});
    // Each definition puts a new dataset in d, so the one before has to be appended first or its
    // pointer is lost.
    vdm_Dataset* d = nullptr;
    // sparse symmetric matrix of order 100 with 340 stored entries
    vdm_DatasetDefMatrix(52, 0, nullptr, 100, 4, 1, 340, 7, 1, &d);
    vdm_LibraryAppendDataset(l.lib, d);
    // Code 8 instead of 7 makes the matrix unsymmetric, and its length is then 100 * 100 = 10000
    // and not the 340 passed in.
    vdm_DatasetDefMatrix(53, 0, nullptr, 100, 4, 1, 340, 8, 1, &d);
    vdm_LibraryAppendDataset(l.lib, d);
    // element result with section 3 and a history one with 5 steps
    vdm_DatasetDefResultE(0, 35, 0, nullptr, "", 1, 0, 2, 1, 3, 6, 4, 1, 0, 0, &d);
    vdm_LibraryAppendDataset(l.lib, d);
    // The -4 in place of section 3 gives a name without a section part. One row makes it a scalar
    // of length 1 * 4, where the six rows above make a tensor of 6 * 4 = 24.
    vdm_DatasetDefResultE(0, 35, 0, nullptr, "", 1, 0, 0, 1, -4, 1, 4, 1, 0, 0, &d);
    vdm_LibraryAppendDataset(l.lib, d);
    // The leading 5 is the number of steps: it puts HIST in front of the name and makes the length
    // 1 * 20 * 5 = 100, with rows and columns unchanged.
    vdm_DatasetDefResult(5, 15, 0, nullptr, nullptr, 0, 0, 0, 0, 1, 20, 1, 0, 0, &d);
    vdm_LibraryAppendDataset(l.lib, d);
    ErrorFileCapture out;
    vdm_LibraryTOC(l.lib, "*", 1);
    EXPECT_EQ(out.text(),
              std::string(kHeader) + " IDst         LRec  NRow     NCol Type NAtt  Dataset\n" +
                  "    0          340   100      100    4    2  K_MAT.D:1\n"
                  "             DataType = SymmetricMatrix\n"
                  "            Structure = SparseLowerTriangle\n"
                  "    1        10000   100      100    4    2  M_MAT.D:1\n"
                  "             DataType = UnsymmeticMatrix\n"
                  "            Structure = Sparse\n"
                  "    2           24     6        4    4    4  S.[Section=3].E:1\n"
                  "             Contents = Stress - Vibration mode\n"
                  "             Category = Vibration\n"
                  "             DataType = Tensor\n"
                  "             Link.Cid = ERS.CID.E\n"
                  "    3            4     1        4    4    2  S.E:1\n"
                  "             Contents = Stress\n"
                  "             DataType = Scalar\n"
                  "    4          100     1       20    2    2  HIST.TEMP.N:1\n"
                  "             Contents = Temperature\n"
                  "             DataType = Scalar\n");
}

TEST(VdmLibrary, LinkIndexOrderAndMaxIds)
{
    Lib l({"A.T", "B.T"});
    // Added before the index dataset it links to, which is the order the call below has to turn
    // round.
    vdm_Dataset* s = make("S.N:4:2");
    vdm_DatasetAddAttributec(s, "Link.Index", "INDX.NODE.T:1");
    vdm_DatasetAddAttributec(s, "DataType", "Scalar");
    vdm_LibraryAppendDataset(l.lib, s);
    vdm_LibraryAppendDataset(l.lib, make("INDX.NODE.T:1"));
    vdm_Dataset* r = make("D.N:7");
    vdm_DatasetAddAttributec(r, "DataType", "Vector");
    vdm_LibraryAppendDataset(l.lib, r);
    vdm_LibraryLinkIndexOrder(l.lib);
    // INDX.NODE.T:1 moves from index 3 to 2, in front of S.N:4:2, which moves to 3. Exact names
    // and patterns must both find the new positions.
    EXPECT_EQ(l.search("INDX.NODE.T:1", 1), std::vector<int>{2});
    EXPECT_EQ(l.search("S.N:4:2", 1), std::vector<int>{3});
    EXPECT_EQ(l.search("INDX.*", 5), std::vector<int>{2});
    int a, b, c;
    // The highest value of each number in the names, taken separately: 7 comes from D.N:7, 2 from
    // S.N:4:2, and 0 stands for a third number that no name has.
    vdm_LibraryMaxIds(l.lib, &a, &b, &c);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0);
}
} // namespace test_vdm_library
