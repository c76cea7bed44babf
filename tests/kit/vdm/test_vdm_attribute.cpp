/*
 * Tests the attributes that datasets carry: how they are defined, filled, read, copied, printed
 * and packed into a stream record, and how misuse is reported. An attribute is made by Begin,
 * given a name, length and type by Def, and then holds a value that the generic or the typed calls
 * set and fetch. Tests of refusals put a ReportCapture in place first, then compare the collected
 * reports in the order of the calls that caused them. Output buffers are often filled beforehand,
 * so that a missing terminator or a stray write shows.
 */
#include "kit/kit_test_util.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_attribute
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Stands in for the kit's allocation function and gives null for whatever size is asked, so the
// first allocation already fails.
void* RefuseEveryBlock(size_t)
{
    return nullptr;
}

// Like every kit object, an attribute that cannot be made says so under its
// own name, after the allocator's own report.
TEST(VdmAttribute, AFailedBeginReportsACreationFailure)
{
    ReportCapture cap;
    vut_setMemFunctions(RefuseEveryBlock, nullptr, nullptr);
    vdm_Attribute* a = vdm_AttributeBegin();
    // Undone straight after the one call under test, since later kit allocations would otherwise
    // meet the refusing function too.
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(a, nullptr);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vut_mallocMem");
    EXPECT_EQ(cap.reports()[1].name, "Attribute");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[1].text, "Creation Failure");
}

TEST(VdmAttribute, DefinitionCapsAndRefusals)
{
    ReportCapture cap;
    vdm_Attribute* a = vdm_AttributeBegin();
    // The length of 300 is cut to 256 without a report: the two reports counted further down both
    // come from the refused definitions.
    vdm_AttributeDef(a, "Title", 300, 3);
    std::string text(300, 'x');
    vdm_AttributeSetValue(a, text.c_str());
    char name[64];
    int length = 0, type = 0;
    vdm_AttributeInq(a, name, &length, &type);
    EXPECT_EQ(length, 256);
    // The '#' fill means the text compares equal only if the read writes its own terminator after
    // the 256 characters.
    std::vector<char> out(400, '#');
    vdm_AttributeValue(a, out.data());
    EXPECT_EQ(std::string(out.data()), std::string(256, 'x'));

    // refused definitions leave the attribute as it was
    vdm_AttributeDef(a, "Other", 4, 5);
    vdm_AttributeDef(a, "Other", 0, 1);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "type= 5");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[1].text, "length= 0");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_VALUE);
    vdm_AttributeInq(a, name, &length, &type);
    EXPECT_STREQ(name, "Title");
    EXPECT_EQ(type, 3);
    vdm_AttributeValue(a, out.data());
    EXPECT_EQ(std::string(out.data()).size(), 256u);

    // a wide text comes out widened, terminator included
    vdm_AttributeDef(a, "Wide", 3, 13);
    // All three units are letters, yet the length of 3 has to cover the terminator too, so C gives
    // way to 0 and w[3] stays untouched. A type 13 length differs in this from a type 3 length,
    // which leaves the terminator out.
    const unsigned short ab[3] = {'A', 'B', 'C'};
    vdm_AttributeSetValue(a, ab);
    wchar_t w[4] = {L'#', L'#', L'#', L'#'};
    vdm_AttributeValue(a, w);
    EXPECT_EQ(w[0], L'A');
    EXPECT_EQ(w[1], L'B');
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[3], L'#');

    vdm_Attribute* b = vdm_AttributeBegin();
    vdm_AttributeCopy(b, a);
    // Copying an attribute onto itself must leave its value intact; the read below would show a
    // value lost on the way.
    vdm_AttributeCopy(b, b);
    // Overwrites the letters left from the first read, so the checks can pass only on what b
    // delivers.
    std::memset(w, 0x7f, sizeof(w));
    vdm_AttributeValue(b, w);
    EXPECT_EQ(w[1], L'B');
    EXPECT_EQ(w[2], 0);
    vdm_AttributeEnd(b);
    vdm_AttributeEnd(a);
}

TEST(VdmAttribute, Printouts)
{
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "p", 1);
    vdm_Dataset* d = vdm_DatasetBegin();
    // The record length is rows times columns, 3 * 2 = 6.
    vdm_DatasetDef(d, "D.N:1", 6, 3, 2, 2);
    const int ids[2] = {3, -4};
    vdm_DatasetAddAttributeiv(d, "Ids", 2, ids);
    vdm_Attribute* w = vdm_AttributeBegin();
    vdm_AttributeDef(w, "Wide", 3, 13);
    const unsigned short ab[3] = {'A', 'B', 0};
    vdm_AttributeSetValue(w, ab);
    vdm_DatasetAddAttribute(d, w);
    // Added at index 1 with nothing at 0, which is why the printout gives numdataset = 2 and lists
    // two sequence lines but just one dataset.
    vdm_LibraryAddDataset(lib, 1, d);

    testing::internal::CaptureStdout();
    vdm_LibraryPrint(lib);
    // The whole text is compared, spaces and line ends included, so a change to the print layout
    // has to be made here as well.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Library print\n  path   = p\n"
              "  type       = 1\n"
              "  numdataset = 2\n"
              "  sequence   = 0\n"
              "  sequence   = 1\n"
              "Dataset print\n name= D.N:1\n lrec = 6 nrow = 3 ncol = 2 type = 2 numatt = 2\n"
              "Attribute print\n name  = Ids\n length= 2\n type  = 1\n value = 3 -4\n"
              "Attribute print\n name  = Wide\n length= 3\n type  = 13\n value = AB\n");

    // The table of contents is read from the error file, not from the standard output captured
    // above.
    ErrorFileCapture out;
    vdm_LibraryTOC(lib, "D.*", 2);
    EXPECT_EQ(out.text(), "Library Table of Contents\n Path: p\n Type: DizEvuva Native\n"
                          "        LRec  NRow     NCol Type NAtt  Dataset\n"
                          "           6     3        2    2    2  D.N:1\n"
                          "                  Ids = 3 -4\n"
                          "                 Wide = AB\n");
    // The dataset and the wide attribute were handed over by the Add calls, so the test ends the
    // library alone.
    vdm_LibraryEnd(lib);
}
TEST(VdmAttribute, TypedAccessorsRefuseOtherTypes)
{
    ReportCapture cap;
    vdm_Attribute* i = vdm_AttributeBegin();
    vdm_Attribute* f = vdm_AttributeBegin();
    vdm_Attribute* d = vdm_AttributeBegin();
    vdm_Attribute* c = vdm_AttributeBegin();
    vdm_AttributeDef(i, "I", 2, 1);
    vdm_AttributeDef(f, "F", 1, 2);
    vdm_AttributeDef(d, "D", 1, 4);
    vdm_AttributeDef(c, "C", 3, 3);
    const int iv[2] = {5, -6};
    const float fv = 1.5f;
    const double dv = -2.25;
    vdm_AttributeSetValueiv(i, iv);
    vdm_AttributeSetValuefv(f, &fv);
    vdm_AttributeSetValuedv(d, &dv);
    // Six characters go into an attribute of length 3, so just "abc" is kept, and reading it back
    // writes a fourth byte for the terminator.
    vdm_AttributeSetValuec(c, "abcdef");
    int io[2] = {};
    float fo = 0;
    double dout = 0;
    char co[8] = "#######";
    vdm_AttributeInteger(i, io);
    vdm_AttributeFloat(f, &fo);
    vdm_AttributeDouble(d, &dout);
    vdm_AttributeString(c, co);
    EXPECT_EQ(io[1], -6);
    EXPECT_EQ(fo, 1.5f);
    EXPECT_EQ(dout, -2.25);
    EXPECT_STREQ(co, "abc");
    // Nothing has been reported up to here, so the eight reports counted below all belong to the
    // mismatched calls.
    EXPECT_TRUE(cap.reports().empty());

    // each accessor on a wrong type: refused, nothing copied either way
    vdm_AttributeSetValueiv(c, iv);
    vdm_AttributeSetValuefv(i, &fv);
    vdm_AttributeSetValuedv(f, &dv);
    vdm_AttributeSetValuec(d, "zz");
    vdm_AttributeInteger(f, io);
    vdm_AttributeFloat(d, &fo);
    vdm_AttributeDouble(c, &dout);
    vdm_AttributeString(i, co);
    // Rows follow the order of the eight calls above and are matched by index, so a call moved
    // there must be moved here. Setting and fetching text are worded differently: "not char"
    // against "not string".
    const char* want[][2] = {
        {"vdm_AttributeSetValueiv", "Attribute not integer"},
        {"vdm_AttributeSetValuefv", "Attribute not float"},
        {"vdm_AttributeSetValuedv", "Attribute not double"},
        {"vdm_AttributeSetValuec", "Attribute not char"},
        {"vdm_AttributeInteger", "Attribute not integer"},
        {"vdm_AttributeFloat", "Attribute not float"},
        {"vdm_AttributeDouble", "Attribute not double"},
        {"vdm_AttributeString", "Attribute not string"},
    };
    ASSERT_EQ(cap.reports().size(), 8u);
    for (size_t k = 0; k < 8; k++)
    {
        EXPECT_EQ(cap.reports()[k].name, want[k][0]) << k;
        EXPECT_EQ(cap.reports()[k].text, want[k][1]) << k;
        EXPECT_EQ(cap.reports()[k].code, SYS_ERROR_OPERATION) << k;
    }
    // The refusal also stays on the attribute as its error code, besides being reported.
    EXPECT_EQ(vdm_AttributeError(i), SYS_ERROR_OPERATION);
    EXPECT_EQ(io[1], -6);
    EXPECT_EQ(fo, 1.5f);
    EXPECT_EQ(dout, -2.25);
    EXPECT_STREQ(co, "abc");
    // A refused call does not spoil the attribute: c turned down an integer set and a double read,
    // and still gives its text.
    vdm_AttributeString(c, co);
    EXPECT_STREQ(co, "abc");
    vdm_AttributeDouble(d, &dout);
    EXPECT_EQ(dout, -2.25);
    for (vdm_Attribute* a : {i, f, d, c})
        vdm_AttributeEnd(a);
}

TEST(VdmAttribute, StreamRecordRoundTrips)
{
    struct Case
    {
        const char* name;
        int length, type;
        // The value as raw bytes, so that one comparison serves every type: length times 1, 2, 4
        // or 8 bytes for types 3, 13, 1 and 4.
        std::vector<unsigned char> value;
    };
    const double dv[2] = {1.0 / 3, -7e-300};
    std::vector<unsigned char> dbytes((const unsigned char*)dv, (const unsigned char*)dv + 16);
    const Case cases[] = {
        {"Contents", 4, 3, {'a', 'b', 'c', 'd'}},
        {"Two", 2, 4, dbytes},
        {"W", 3, 13, {'A', 0, 'B', 0, 0, 0}},
        {"", 1, 1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vdm_Attribute* a = vdm_AttributeBegin();
        vdm_AttributeDef(a, c.name, c.length, c.type);
        vdm_AttributeSetValue(a, c.value.data());
        int num = 0;
        vdm_AttributeStreamNum(a, &num);
        // A record takes 21 bytes besides the name and the value: "Contents" with 4 characters
        // gives 8 + 4 + 21 = 33, and the empty name with one integer 0 + 4 + 21 = 25.
        EXPECT_EQ(num, (int)strlen(c.name) + (int)c.value.size() + 21);
        // Eight bytes of 0xEE follow the record as a guard; the first of them is checked after the
        // save.
        std::vector<unsigned char> rec((size_t)num + 8, 0xEE);
        vdm_AttributeStreamSave(a, rec.data());
        EXPECT_EQ(rec[(size_t)num], 0xEE); // nothing past the record
        EXPECT_EQ(vdm_AttributeStreamCheck(rec.data(), num), 1);
        // One byte less than the full size is enough for the check to turn the record down.
        EXPECT_EQ(vdm_AttributeStreamCheck(rec.data(), num - 1), 0);
        int version = 12345; // any version word loads
        // The version word is the first four bytes of the record; it is overwritten after the
        // checks and before the load.
        std::memcpy(rec.data(), &version, 4);
        vdm_Attribute* b = vdm_AttributeBegin();
        vdm_AttributeStreamLoad(b, rec.data());
        char name[300];
        int length = 0, type = 0;
        vdm_AttributeInq(b, name, &length, &type);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(type, c.type);
        ASSERT_NE(b->value, nullptr);
        // Compared byte for byte, so doubles such as 1/3 must come back exactly and not merely
        // close.
        EXPECT_EQ(std::memcmp(b->value, c.value.data(), c.value.size()), 0);
        vdm_AttributeEnd(b);
        vdm_AttributeEnd(a);
    }
}
} // namespace test_vdm_attribute
