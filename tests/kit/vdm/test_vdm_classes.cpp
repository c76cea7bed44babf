/*
 * Checks that the class forms in vdmx and the kit's C functions work on one and the same
 * structure. Objects are filled through their methods and then handed as plain pointers to the
 * vdm_ functions, or filled by those functions and read back through the methods. The size checks
 * at compile time come first because this pointer passing rests on them. Attributes get the
 * closest look, with copies, refused types and stream records; the dataset, library and function
 * table get a short pass.
 */
#include "kit/kit_test_util.h"
#include "vdm_classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

// A kit function sees only the plain structure, so a data member added to a class form would be
// unknown to it. Equal sizes catch such a member at compile time.
static_assert(sizeof(vdmx::vdm_Attribute) == sizeof(::vdm_Attribute), "no added members");
static_assert(sizeof(vdmx::vdm_Dataset) == sizeof(::vdm_Dataset), "no added members");
static_assert(sizeof(vdmx::vdm_Library) == sizeof(::vdm_Library), "no added members");
static_assert(sizeof(vdmx::vdm_DataFun) == sizeof(::vdm_DataFun), "no added members");
// A virtual function would put a hidden table pointer into the object, and the kit's structure has
// no place for one.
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
    // b has had no Def, so the copy has to bring the length and type along with the values.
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
    // Each form goes back the way it came: b from vdm_AttributeBegin to vdm_AttributeEnd, a from
    // new to delete.
    vdm_AttributeEnd(b);
    delete a;
}

// The typed and stream methods reach the kit's typed and stream functions:
// each type sets and reads back through its own pair, another type is
// refused with nothing copied, and a record saved by one form loads into the
// other.
TEST(VdmClasses, ClassFormAttributeTypedAndStreamMethods)
{
    kittest::ReportCapture quiet;
    vdmx::vdm_Attribute* i = new vdmx::vdm_Attribute;
    vdmx::vdm_Attribute* f = new vdmx::vdm_Attribute;
    vdmx::vdm_Attribute* d = new vdmx::vdm_Attribute;
    vdmx::vdm_Attribute* c = new vdmx::vdm_Attribute;
    i->Def("Ints", 2, SYS_INTEGER);
    f->Def("Floats", 2, SYS_SINGLE);
    d->Def("Doubles", 2, SYS_DOUBLE);
    c->Def("Text", 5, SYS_TEXT);
    const int iv[2] = {3, -4};
    const float fv[2] = {1.5f, -2.25f};
    // 1e300 is far beyond the range of a float, so a detour through single precision would show.
    // The fractions used here are exact in binary, which is why plain equality will do.
    const double dv[2] = {1e300, -0.125};
    i->SetValueiv(iv);
    f->SetValuefv(fv);
    d->SetValuedv(dv);
    c->SetValuec("plate");
    int gi[2] = {0, 0};
    float gf[2] = {0, 0};
    double gd[2] = {0, 0};
    char gc[8] = {0};
    i->Integer(gi);
    f->Float(gf);
    d->Double(gd);
    c->String(gc);
    EXPECT_EQ(gi[1], -4);
    EXPECT_EQ(gf[1], -2.25f);
    EXPECT_EQ(gd[0], 1e300);
    EXPECT_STREQ(gc, "plate");
    for (vdmx::vdm_Attribute* a : {i, f, d, c})
        EXPECT_EQ(a->Error(), 0);

    // the wrong type for the attribute: refused, and the value stays
    f->SetValueiv(iv);
    EXPECT_EQ(f->Error(), SYS_ERROR_OPERATION);
    // 77 is none of the values set, so finding it afterwards shows that the refused read wrote
    // nothing.
    int untouched[2] = {77, 77};
    f->Integer(untouched);
    EXPECT_EQ(f->Error(), SYS_ERROR_OPERATION);
    EXPECT_EQ(untouched[0], 77);
    i->SetValuedv(dv);
    i->SetValuefv(fv);
    i->SetValuec("x");
    i->Float(gf);
    i->Double(gd);
    i->String(gc);
    // One look at the error covers the six mismatched calls as a group; the values read next,
    // still 3 and -4, show that the three setters changed nothing.
    EXPECT_EQ(i->Error(), SYS_ERROR_OPERATION);
    i->Integer(gi);
    EXPECT_EQ(gi[0], 3);
    EXPECT_EQ(gi[1], -4);

    // a record of the class form loads into a kit attribute and back
    int num = 0;
    d->StreamNum(&num);
    int kitnum = 0;
    vdm_AttributeStreamNum(d, &kitnum);
    ASSERT_EQ(num, kitnum);
    // For this attribute the sum is 7 characters of name + 16 + 21 = 44.
    ASSERT_EQ(num, (int)std::strlen("Doubles") + 16 + 21);
    std::vector<char> record((size_t)num, 0);
    d->StreamSave(record.data());
    ASSERT_EQ(vdm_AttributeStreamCheck(record.data(), num), 1);
    ::vdm_Attribute* plain = vdm_AttributeBegin();
    vdm_AttributeStreamLoad(plain, record.data());
    double back[2] = {0, 0};
    vdm_AttributeDouble(plain, back);
    EXPECT_EQ(back[0], 1e300);
    EXPECT_EQ(back[1], -0.125);
    const int other[2] = {10, 20};
    ::vdm_Attribute* kit = vdm_AttributeBegin();
    vdm_AttributeDef(kit, "Kit", 2, SYS_INTEGER);
    vdm_AttributeSetValueiv(kit, other);
    vdm_AttributeStreamNum(kit, &num);
    record.assign((size_t)num, 0);
    vdm_AttributeStreamSave(kit, record.data());
    // c still holds the text "plate". Loading replaces its name and type as well as its values, so
    // c->Integer can read it afterwards.
    c->StreamLoad(record.data());
    char name[64];
    int len = 0, type = 0;
    c->Inq(name, &len, &type);
    EXPECT_STREQ(name, "Kit");
    EXPECT_EQ(type, SYS_INTEGER);
    c->Integer(gi);
    EXPECT_EQ(gi[1], 20);
    vdm_AttributeEnd(kit);
    vdm_AttributeEnd(plain);
    for (vdmx::vdm_Attribute* a : {i, f, d, c})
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
    // Starts at -1 so that the 0 of an empty library must really have been written.
    int num = -1;
    lib->NumDataset(&num);
    EXPECT_EQ(num, 0);
    delete lib;

    vdmx::vdm_DataFun* df = new vdmx::vdm_DataFun;
    int token = 0;
    df->SetObj(&token);
    void* obj = nullptr;
    vdm_DataFunGetObj(df, &obj);
    // Addresses are compared: the table hands back the caller's own pointer.
    EXPECT_EQ(obj, &token);
    delete df;
}
