/*
 * Tests the table of function slots through which dataset readers are called, then the in-memory
 * library that plugs into it. A fake reader placed behind the table records what reaches it and
 * supplies error codes, so slot storage, dispatch, copying and error order can be checked without
 * real storage. The in-memory library is then driven through the same table for definitions,
 * writes, reads and refusals, and its shared definition helpers are called directly at the end.
 * ReportCapture collects the error reports, which are checked beside the pending code that
 * vdm_DataFunError returns and clears.
 */
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_libdef.h"
#include "vdm_library.h"
#include "vdm_memlib.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_datafun
{
using kittest::ReportCapture;

// Stands in as the object behind the table. The table passes its address back as the untyped obj,
// so each fake function casts it to this type before use.
struct FakeReader
{
    // Code that fakeError hands out once; 0 means nothing is pending.
    int ierr;
    std::vector<std::string> calls;
};

void fakeOpen(void* obj, int domain, const char* path, int type)
{
    FakeReader* r = (FakeReader*)obj;
    r->calls.push_back("open " + std::to_string(domain) + " " + path + " " + std::to_string(type));
}

// Reading clears the code, so a second call returns 0. ErrorChain depends on this to see the
// table's own code after the reader's.
int fakeError(void* obj)
{
    FakeReader* r = (FakeReader*)obj;
    int e = r->ierr;
    r->ierr = 0;
    return e;
}

void fakeGroup(void* obj, const char* name)
{
    ((FakeReader*)obj)->calls.push_back(std::string("group ") + name);
}

void fakeEndGroup(void* obj)
{
    ((FakeReader*)obj)->calls.push_back("end group");
}

TEST(VdmDataFun, SetAndGetRangeRefusals)
{
    ReportCapture cap;
    vdm_DataFun* df = vdm_DataFunBegin();
    // The general setter takes any slot function, hence the cast. The function is not called in
    // this test; its address is just compared with what the slot holds.
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)fakeOpen);
    vdm_DataFunSet(df, 0, (vdm_SlotFunc)fakeError);
    vdm_DataFunSet(df, 34, (vdm_SlotFunc)fakeError);
    // Stops the test here if a report is absent, because the lines below index the list.
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_DataFunSet");
    EXPECT_EQ(cap.reports()[0].text, "type= 0");
    EXPECT_EQ(cap.reports()[1].text, "type= 34");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_ENUM);
    // The type number is the slot index: type 3 lands in slot[3], and the two refused types leave
    // the other slots null.
    for (int i = 0; i < VDM_DATAFUN_NUMSLOT; i++)
        EXPECT_EQ(df->slot[i], i == 3 ? (vdm_SlotFunc)fakeOpen : nullptr) << i;
    // Two refusals leave a single pending code, so the second read gives 0.
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_ENUM);
    EXPECT_EQ(vdm_DataFunError(df), 0);

    // Preset to a non-null function so that an untouched output can be told from one set to null.
    // Type 34 is refused and leaves f alone, while the empty slot 5 is a valid request that stores
    // null without an error.
    vdm_SlotFunc f = (vdm_SlotFunc)fakeError;
    vdm_DataFunGet(df, 34, &f);
    EXPECT_EQ(f, (vdm_SlotFunc)fakeError);
    EXPECT_EQ(cap.reports().back().name, "vdm_DataFunGet");
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_ENUM);
    vdm_DataFunGet(df, 5, &f);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(vdm_DataFunError(df), 0);

    vdm_DataFunInit(nullptr);
    EXPECT_EQ(cap.reports().back().name, "DataFun");
    EXPECT_EQ(cap.reports().back().text, "Creation Failure");
    vdm_DataFunEnd(df);
}

TEST(VdmDataFun, ErrorChain)
{
    ReportCapture cap;
    FakeReader reader{0, {}};
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_DataFunSetObj(df, &reader);
    // slot 14 empty: the table's own code, reset when read
    df->ierr = SYS_ERROR_VALUE;
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_VALUE);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    // filled, reader at 0: still the table's own code
    vdm_DataFunSetErrorFun(df, fakeError);
    df->ierr = SYS_ERROR_ENUM;
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_ENUM);
    EXPECT_EQ(df->ierr, 0);
    // the reader's code first; the table's waits for the next call
    df->ierr = SYS_ERROR_ENUM;
    // Both codes are pending now. Three reads give SYS_ERROR_FILE from the reader, then
    // SYS_ERROR_ENUM from the table, then 0.
    reader.ierr = SYS_ERROR_FILE;
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_FILE);
    EXPECT_EQ(df->ierr, SYS_ERROR_ENUM);
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_ENUM);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    vdm_DataFunEnd(df);
}

TEST(VdmDataFun, DispatchCopyAndEmptySlots)
{
    ReportCapture cap;
    FakeReader reader{0, {}};
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_DataFunSetObj(df, &reader);
    vdm_DataFunSetOpenFun(df, fakeOpen);
    vdm_DataFunSetBeginGroupFun(df, fakeGroup);
    vdm_DataFunSetEndGroupFun(df, fakeEndGroup);
    vdm_DataFunOpen(df, -2, "a.mem", 55);
    // The case helpers take the addresses of the object and of the slot instead of the table.
    // Slots 31 and 32 were filled by the two group setters above, and case number 12 reaches the
    // reader as the group name "Case 12".
    vdm_DataFunBeginCase(&df->obj, (vdm_BeginGroupFunc*)&df->slot[31], 12);
    vdm_DataFunEndCase(&df->obj, (vdm_EndGroupFunc*)&df->slot[32]);
    EXPECT_EQ(reader.calls,
              (std::vector<std::string>{"open -2 a.mem 55", "group Case 12", "end group"}));

    // an empty slot is reported instead of called
    vdm_Library* lib = (vdm_Library*)&reader;
    // lib holds the reader's address merely as a marker; finding it unchanged shows that the
    // refused call did not write its output.
    vdm_DataFunGetLibrary(df, &lib);
    EXPECT_EQ(lib, (vdm_Library*)&reader);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_DataFunGetLibrary");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_OPERATION);

    // The target has its own pending code while the source's was just cleared, so a copy that
    // included ierr would turn SYS_ERROR_FILE into 0. Object and slots are copied, the error state
    // is not.
    vdm_DataFun* other = vdm_DataFunBegin();
    other->ierr = SYS_ERROR_FILE;
    vdm_DataFunCopy(other, df);
    EXPECT_EQ(other->ierr, SYS_ERROR_FILE);
    EXPECT_EQ(other->obj, (void*)&reader);
    for (int i = 0; i < VDM_DATAFUN_NUMSLOT; i++)
        EXPECT_EQ(other->slot[i], df->slot[i]) << i;
    // Copying a table onto itself must leave it intact.
    vdm_DataFunCopy(other, other);
    EXPECT_EQ(other->ierr, SYS_ERROR_FILE);
    vdm_DataFunEnd(other);
    vdm_DataFunEnd(df);
}

// Pairs an in-memory library with a table connected to it. Members are initialised in declaration
// order, so both exist when the constructor joins them, and the table is ended before the library
// it refers to.
struct Mem
{
    vdm_MemLib* mem = vdm_MemLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    Mem() { vdm_MemLibDataFun(mem, df); }
    ~Mem()
    {
        vdm_DataFunEnd(df);
        vdm_MemLibEnd(mem);
    }
};

TEST(VdmMemLib, RoundTripThroughTheTable)
{
    ReportCapture cap;
    Mem m;
    vdm_DataFunOpen(m.df, 0, "", VDM_MEMLIB_TYPE);
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
    int ix = -1, ie = -1, il = -1;
    // Sizes are total length, rows and columns, here 6 = 3 * 2. Indices are given out from 0 in
    // order of definition.
    vdm_DataFunDefDataset(m.df, "X.N", 6, 3, 2, SYS_DOUBLE, &ix);
    vdm_DataFunDefDataset(m.df, "ELEM.NODE.EL", 8, 1, 8, SYS_INTEGER, &ie);
    // Zero length is accepted with SYS_NODATATYPE, which makes a library entry; the same length
    // with SYS_SINGLE is refused further down.
    vdm_DataFunDefDataset(m.df, "SUB.L", 0, 0, 0, SYS_NODATATYPE, &il);
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(ie, 1);
    EXPECT_EQ(il, 2);
    vdm_DataFunAddAttribute(m.df, ix, "Contents", 0, 3, "Position");
    const int flags[2] = {4, 5};
    vdm_DataFunAddAttribute(m.df, ix, "Flags", 2, 1, flags);
    vdm_DataFunSetContents(m.df, ie, 28, 0, nullptr, "", 2);
    EXPECT_EQ(vdm_DataFunError(m.df), 0);

    const double xyz[6] = {0, 1, 2, 3, 4, 5.5};
    vdm_DataFunWriteDataset(m.df, ix, xyz);
    double back[6] = {};
    vdm_DataFunReadDataset(m.df, ix, back);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(back[i], xyz[i]);
    vdm_DataFunWriteDataset(m.df, ix, xyz); // a rewrite frees the first block
    // Filled with -9 so that a read that stored nothing would not pass for zeros.
    int conn[8];
    for (int& c : conn)
        c = -9;
    vdm_DataFunReadDataset(m.df, ie, conn); // never written: zeros
    for (int c : conn)
        EXPECT_EQ(c, 0);
    vdm_DataFunSetMode(m.df, 1, 1); // or all bits set
    vdm_DataFunReadDataset(m.df, ie, conn);
    for (int c : conn)
        EXPECT_EQ(c, -1);
    vdm_DataFunSetMode(m.df, 1, 0);
    vdm_DataFunSetMode(m.df, 2, 1);
    EXPECT_EQ(vdm_DataFunError(m.df), 0);

    int n = -1;
    // The counts match the column counts defined above: 2 for X.N and 8 for ELEM.NODE.EL.
    vdm_DataFunGetNumEntities(m.df, 1, &n);
    EXPECT_EQ(n, 2);
    vdm_DataFunGetNumEntities(m.df, 4, &n);
    EXPECT_EQ(n, 8);
    vdm_DataFunNumDataset(m.df, &n);
    EXPECT_EQ(n, 3);
    // Both attributes come from the one vdm_DataFunSetContents call, as none was added to this
    // dataset directly.
    vdm_DataFunNumAttribute(m.df, ie, &n);
    EXPECT_EQ(n, 2);
    char text[VDM_NAME_MAX];
    vdm_DataFunAttValue(m.df, ie, 0, text);
    EXPECT_STREQ(text, "Unknown - Vibration mode");
    vdm_DataFunAttValue(m.df, ix, 0, text);
    EXPECT_STREQ(text, "Position");
    int fl[2] = {};
    vdm_DataFunAttValue(m.df, ix, 1, fl);
    EXPECT_EQ(fl[1], 5);
    int len = 0, type = 0;
    vdm_DataFunInqAttribute(m.df, ix, 1, text, &len, &type);
    EXPECT_STREQ(text, "Flags");
    EXPECT_EQ(len, 2);
    EXPECT_EQ(type, 1);
    // The length is returned through a 64-bit pointer, unlike the row and column counts.
    int64_t lrec = 0;
    int nrow = 0, ncol = 0;
    vdm_DataFunInqDataset(m.df, ie, text, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(text, "ELEM.NODE.EL");
    EXPECT_EQ(lrec, 8);
    EXPECT_EQ(type, 1);

    // the library dataset carries its own library of the same path and type
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(m.df, &lib);
    ASSERT_NE(lib, nullptr);
    void* sub = nullptr;
    vdm_LibraryGetObject(lib, il, &sub);
    ASSERT_NE(sub, nullptr);
    int subtype = 0;
    vdm_LibraryInq((vdm_Library*)sub, text, &subtype);
    EXPECT_EQ(subtype, VDM_MEMLIB_TYPE);
    EXPECT_EQ(vdm_LibraryNumDataset((vdm_Library*)sub, nullptr), 0);
    EXPECT_TRUE(cap.reports().empty());

    struct Bad
    {
        const char* name;
        int code;
        const char* text;
    };
    // Expected reports in the order of the calls below; a call added or moved there needs the same
    // change here.
    const Bad bad[] = {
        {"vdm_MemLibReadDataset", SYS_ERROR_OPERATION, "datatype= SYS_NODATATYPE"},
        {"vdm_MemLibReadDataset", SYS_ERROR_VALUE, "idst= 7"},
        {"vdm_MemLibGetNumEntities", SYS_ERROR_ENUM, "entitytype= 3"},
        {"vdm_MemLibDefAttribute", SYS_ERROR_OPERATION, "Dataset= 5 does not exist"},
        {"vdm_MemLibSetAttVal", SYS_ERROR_OPERATION, "Attribute= 2 does not exist"},
        {"vdm_MemLibDefDataset", SYS_ERROR_VALUE, "Zero Dataset length"},
        {"vdm_MemLibWriteDataset", SYS_ERROR_OPERATION, "Dataset= -1 does not exist"},
        {"vdm_MemLibOpen", SYS_ERROR_OPERATION, "Already open"},
        {"vdm_MemLibSetMode", SYS_ERROR_ENUM, "mode= 4"},
    };
    vdm_DataFunReadDataset(m.df, il, back);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_OPERATION);
    vdm_DataFunReadDataset(m.df, 7, back);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_VALUE);
    vdm_DataFunGetNumEntities(m.df, 3, &n);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_ENUM);
    int iatt = -1;
    // Five refused calls run before the pending code is read once, yet each makes its own report,
    // rows 3 to 7 of the table.
    vdm_DataFunDefAttribute(m.df, 5, "A", 1, 1, &iatt);
    EXPECT_EQ(iatt, -1);
    vdm_DataFunSetAttVal(m.df, ix, 2, flags);
    vdm_DataFunDefDataset(m.df, "Z.N", 0, 1, 0, SYS_SINGLE, &n);
    vdm_DataFunWriteDataset(m.df, -1, xyz);
    vdm_DataFunOpen(m.df, 0, "", VDM_MEMLIB_TYPE);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_OPERATION);
    vdm_DataFunSetMode(m.df, 4, 1);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_ENUM);
    ASSERT_EQ(cap.reports().size(), 9u);
    for (size_t i = 0; i < 9; i++)
    {
        EXPECT_EQ(cap.reports()[i].name, bad[i].name) << i;
        EXPECT_EQ(cap.reports()[i].code, bad[i].code) << i;
        EXPECT_EQ(cap.reports()[i].text, bad[i].text) << i;
    }
    // The refused definition of Z.N added nothing, so the count is still 3.
    vdm_DataFunNumDataset(m.df, &n);
    EXPECT_EQ(n, 3);

    vdm_DataFunClose(m.df);
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
    cap.clear();
    // With the library closed, a definition and a second close are both refused, with different
    // texts. The reports were cleared first, so these two are numbers 0 and 1.
    vdm_DataFunDefDataset(m.df, "Y.N", 1, 1, 1, 2, &n);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_OPERATION);
    vdm_DataFunClose(m.df);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "File not open");
    EXPECT_EQ(cap.reports()[1].text, "Library not open");
    vdm_DataFunOpen(m.df, 0, "", 1);
    EXPECT_EQ(cap.reports().back().text, "type= 1");
}

TEST(VdmMemLib, LibraryDefinitionOperations)
{
    ReportCapture cap;
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "mem.path", 55);
    char last[VDM_NAME_MAX] = "";
    int idst = -1, ierr = -1;
    // The 0 before the function name marks the library as not open. The call is refused under the
    // caller's name, and idst and the dataset count stay as they were.
    vdm_Library_DefDataset(lib, "A.T", 1, 1, 1, 1, &idst, last, 0, "vdm_MemLibDefDataset", &ierr);
    EXPECT_EQ(ierr, SYS_ERROR_OPERATION);
    EXPECT_EQ(idst, -1);
    EXPECT_EQ(vdm_LibraryNumDataset(lib, nullptr), 0);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_MemLibDefDataset");
    EXPECT_EQ(cap.reports()[0].text, "File not open");

    const char* names[3] = {"A.T", "B.T", "C.L"};
    for (int i = 0; i < 3; i++)
    {
        // The third round passes length 0 and type 0, which creates a nested library that takes
        // over the path and type of its parent.
        vdm_Library_DefDataset(lib, names[i], i == 2 ? 0 : 1, 1, 1, i == 2 ? 0 : 1, &idst, last, 1,
                               "vdm_MemLibDefDataset", &ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(idst, i);
        EXPECT_STREQ(last, names[i]);
    }
    void* sub = nullptr;
    vdm_LibraryGetObject(lib, 2, &sub);
    ASSERT_NE(sub, nullptr);
    char path[VDM_LIBRARY_PATHMAX];
    int type = 0;
    vdm_LibraryInq((vdm_Library*)sub, path, &type);
    EXPECT_STREQ(path, "mem.path");
    EXPECT_EQ(type, 55);

    int iatt = -1;
    vdm_Library_DefAttribute(lib, 0, "N", 1, 1, &iatt, 1, "vdm_MemLibDefAttribute", &ierr);
    EXPECT_EQ(iatt, 0);
    const int v = 42;
    // Attribute 0 is the sole one defined, so index 1 is the first that must be refused.
    vdm_Library_SetAttVal(lib, 0, 1, &v, 1, "vdm_MemLibSetAttVal", &ierr);
    EXPECT_EQ(ierr, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Attribute= 1 does not exist");
    vdm_Library_SetAttVal(lib, 0, 0, &v, 1, "vdm_MemLibSetAttVal", &ierr);
    EXPECT_EQ(ierr, 0);
    int got = 0;
    vdm_LibraryAttValue(lib, 0, 0, &got);
    EXPECT_EQ(got, 42);
    vdm_Library_DefAttribute(lib, 3, "N", 1, 1, &iatt, 1, "vdm_MemLibDefAttribute", &ierr);
    EXPECT_EQ(cap.reports().back().text, "Dataset= 3 does not exist");

    // The nested library is fetched and ended separately, before the library that holds it.
    vdm_LibraryEnd((vdm_Library*)sub);
    vdm_LibraryEnd(lib);
}
} // namespace test_vdm_datafun
