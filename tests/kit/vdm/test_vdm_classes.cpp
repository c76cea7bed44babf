#include "kit/kit_test_util.h"
#include "vdm_classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

static_assert(sizeof(vdmx::vdm_Attribute) == sizeof(::vdm_Attribute), "no added members");
static_assert(sizeof(vdmx::vdm_Dataset) == sizeof(::vdm_Dataset), "no added members");
static_assert(sizeof(vdmx::vdm_Library) == sizeof(::vdm_Library), "no added members");
static_assert(sizeof(vdmx::vdm_DataFun) == sizeof(::vdm_DataFun), "no added members");
static_assert(!std::is_polymorphic<vdmx::vdm_DataFun>::value, "no virtual functions");

TEST(VdmClasses, ClassFormAttributeWorksWithKitFunctions)
{
    vdmx::vdm_Attribute* a = new vdmx::vdm_Attribute;
    a->Def("Offsets", 3, SYS_INTEGER);
    const int v[3] = {4, -5, 6};
    a->SetValue(v);
    ::vdm_Attribute* plain = a; // the same structure for the kit
    char name[64];
    int len = 0, type = 0;
    vdm_AttributeInq(plain, name, &len, &type);
    EXPECT_STREQ(name, "Offsets");
    EXPECT_EQ(len, 3);
    EXPECT_EQ(type, SYS_INTEGER);

    // a kit-made attribute copies from the class form and back
    ::vdm_Attribute* b = vdm_AttributeBegin();
    vdm_AttributeCopy(b, plain);
    int got[3] = {0, 0, 0};
    vdm_AttributeValue(b, got);
    EXPECT_EQ(got[1], -5);
    const int w[3] = {7, 8, 9};
    vdm_AttributeSetValue(b, w);
    a->Copy(b);
    a->Value(got);
    EXPECT_EQ(got[0], 7);
    EXPECT_EQ(got[2], 9);
    EXPECT_EQ(a->Error(), 0);
    vdm_AttributeEnd(b);
    delete a;
}

TEST(VdmClasses, DatasetLibraryAndFunctionTable)
{
    vdmx::vdm_Dataset ds;
    ds.Def("D.N:1", 4, 2, 1, SYS_DOUBLE);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(&ds, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "D.N:1");
    EXPECT_EQ(lrec, 4);
    EXPECT_EQ(nrow, 2);
    EXPECT_EQ(type, SYS_DOUBLE);

    vdmx::vdm_Library* lib = new vdmx::vdm_Library;
    lib->Def("/tmp/x.rst", 9);
    int libtype = 0;
    vdm_LibraryInq(lib, name, &libtype);
    EXPECT_STREQ(name, "/tmp/x.rst");
    EXPECT_EQ(libtype, 9);
    int num = -1;
    lib->NumDataset(&num);
    EXPECT_EQ(num, 0);
    delete lib;

    vdmx::vdm_DataFun* df = new vdmx::vdm_DataFun;
    int token = 0;
    df->SetObj(&token);
    void* obj = nullptr;
    vdm_DataFunGetObj(df, &obj);
    EXPECT_EQ(obj, &token);
    delete df;
}
