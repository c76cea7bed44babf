#include "kit/kit_test_util.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_attribute
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

TEST(VdmAttribute, DefinitionCapsAndRefusals)
{
    ReportCapture cap;
    vdm_Attribute* a = vdm_AttributeBegin();
    vdm_AttributeDef(a, "Title", 300, 3);
    std::string text(300, 'x');
    vdm_AttributeSetValue(a, text.c_str());
    char name[64];
    int length = 0, type = 0;
    vdm_AttributeInq(a, name, &length, &type);
    EXPECT_EQ(length, 256);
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
    vdm_AttributeCopy(b, b);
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
    vdm_DatasetDef(d, "D.N:1", 6, 3, 2, 2);
    const int ids[2] = {3, -4};
    vdm_DatasetAddAttributeiv(d, "Ids", 2, ids);
    vdm_Attribute* w = vdm_AttributeBegin();
    vdm_AttributeDef(w, "Wide", 3, 13);
    const unsigned short ab[3] = {'A', 'B', 0};
    vdm_AttributeSetValue(w, ab);
    vdm_DatasetAddAttribute(d, w);
    vdm_LibraryAddDataset(lib, 1, d);

    testing::internal::CaptureStdout();
    vdm_LibraryPrint(lib);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Library print\n  path   = p\n"
              "  type       = 1\n"
              "  numdataset = 2\n"
              "  sequence   = 0\n"
              "  sequence   = 1\n"
              "Dataset print\n name= D.N:1\n lrec = 6 nrow = 3 ncol = 2 type = 2 numatt = 2\n"
              "Attribute print\n name  = Ids\n length= 2\n type  = 1\n value = 3 -4\n"
              "Attribute print\n name  = Wide\n length= 3\n type  = 13\n value = AB\n");

    ErrorFileCapture out;
    vdm_LibraryTOC(lib, "D.*", 2);
    EXPECT_EQ(out.text(), "Library Table of Contents\n Path: p\n Type: DizEvuva Native\n"
                          "        LRec  NRow     NCol Type NAtt  Dataset\n"
                          "           6     3        2    2    2  D.N:1\n"
                          "                  Ids = 3 -4\n"
                          "                 Wide = AB\n");
    vdm_LibraryEnd(lib);
}
} // namespace test_vdm_attribute
