/*
 * Tests the naming rules of datasets in both directions: text parsed into codes, and codes built
 * into text. Parsed and parse wrap the parser's many output arguments so that tables of cases can
 * compare them field by field. Further tests take a dataset through definition, attributes,
 * integer parameters and its byte stream, and check the lookups of prefixes, qualifiers and data
 * types. Refused input is checked through captured reports, the dataset's error code, and the
 * state that must remain unchanged.
 */
#include "kit/kit_test_util.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_nametab.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_name
{
using kittest::ReportCapture;

// Holds what one parse returns. Codes that aren't in a table are -1, while absent numbers,
// sections and entity types are 0.
struct Parsed
{
    std::string prefixtext;
    int hist, prefix, nqual;
    std::vector<int> qual;
    std::string other;
    int imag, section;
    std::string middle;
    int enttype, subtype, id1, id2, id3;
};

// The three text buffers have the full name size because any one part may take up nearly the whole
// name. Only the first nqual entries of q are copied, as the rest carry no meaning.
Parsed parse(const char* name)
{
    char pt[VDM_NAME_MAX], oq[VDM_NAME_MAX], mid[VDM_NAME_MAX];
    int q[VDM_MAXQUAL];
    Parsed p;
    vdm_DatasetParseName(name, pt, &p.hist, &p.prefix, &p.nqual, q, oq, &p.imag, &p.section, mid,
                         &p.enttype, &p.subtype, &p.id1, &p.id2, &p.id3);
    p.prefixtext = pt;
    p.other = oq;
    p.middle = mid;
    p.qual.assign(q, q + p.nqual);
    return p;
}

TEST(VdmName, ParseTable)
{
    struct Case
    {
        const char* name;
        const char* prefixtext;
        int hist, prefix;
        std::vector<int> qual;
        const char* other;
        int imag, section;
        const char* middle;
        int enttype, subtype, id1, id2, id3;
    };
    // In S.[VONMISES,Phase=90].SEC.TOP.EL:1:2 the prefix S gives 35, VONMISES is a known qualifier
    // with code 10, and Phase=90 is kept as other text. SEC.TOP gives section -2 (BOT is -1, a
    // number stands for itself), EL gives entity 4 with subtype 1, and the ids are 1 and 2. Edge
    // rows: X:1 has no last component, so its number is not read; X.N:-1 yields ids 0 and 1; an
    // unclosed bracket still gives its qualifiers.
    const Case cases[] = {
        {"HIST.TIME.T:3", "HIST.TIME", 1, 34, {}, "", 0, 0, "", 0, 0, 3, 0, 0},
        {"S.[VONMISES,Phase=90].SEC.TOP.EL:1:2", "S", 0, 35, {10}, "Phase=90", 0, -2, "", 4, 1, 1, 2,
         0},
        {"ELEM.NODE.EL", "ELEM", 0, -1, {}, "", 0, 0, "NODE", 4, 1, 0, 0, 0},
        {"S.[MAXIMUM,PRINCIPAL,Phase=2].I.SEC.TOP.EIP:4:2", "S", 0, 35, {26, 103}, "Phase=2", 1, -2,
         "", 4, 12, 4, 2, 0},
        {"X", "X", 0, 0, {}, "", 0, 0, "", 0, 0, 0, 0, 0},
        {"X:1", "X", 0, 0, {}, "", 0, 0, "", 0, 0, 0, 0, 0},
        {"X.NOD:7", "X", 0, 0, {}, "", 0, 0, "", 0, 0, 7, 0, 0},
        {"D.N:0:5", "D", 0, 1, {}, "", 0, 0, "", 1, 0, 0, 5, 0},
        {"X.N:-1", "X", 0, 0, {}, "", 0, 0, "", 1, 0, 0, 1, 0},
        {"SET.NODE.T:2", "SET", 0, -1, {}, "", 0, 0, "NODE", 0, 0, 2, 0, 0},
        {"CONT.T:1", "CONT", 0, -1, {}, "", 0, 0, "", 0, 0, 1, 0, 0},
        {"S.SEC.3.E:2:4:6", "S", 0, 35, {}, "", 0, 3, "", 4, 0, 2, 4, 6},
        {"S.SEC.BOT", "S", 0, 35, {}, "", 0, -1, "", 0, 0, 0, 0, 0},
        {"REACTION_PROGRESS.N", "REACTION_PROGRESS", 0, -1, {}, "", 0, 0, "", 1, 0, 0, 0, 0},
        {"P.CPR", "P", 0, 33, {}, "", 0, 0, "", 2600, 0, 0, 0, 0},
        {"SUB.L:2", "SUB", 0, -1, {}, "", 0, 0, "", 6002, 0, 2, 0, 0},
        {"X.[A,,B].D", "X", 0, 0, {}, "A,,B", 0, 0, "", 10, 0, 0, 0, 0},
        {"X.[X,Y", "X", 0, 0, {0, 1}, "", 0, 0, "", 0, 0, 0, 0, 0},
        {"X.[Y]", "X", 0, 0, {1}, "", 0, 0, "", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Puts the dataset name into each failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        Parsed p = parse(c.name);
        EXPECT_EQ(p.prefixtext, c.prefixtext);
        EXPECT_EQ(p.hist, c.hist);
        EXPECT_EQ(p.prefix, c.prefix);
        EXPECT_EQ(p.qual, c.qual);
        EXPECT_EQ(p.other, c.other);
        EXPECT_EQ(p.imag, c.imag);
        EXPECT_EQ(p.section, c.section);
        EXPECT_EQ(p.middle, c.middle);
        EXPECT_EQ(p.enttype, c.enttype);
        EXPECT_EQ(p.subtype, c.subtype);
        EXPECT_EQ(p.id1, c.id1);
        EXPECT_EQ(p.id2, c.id2);
        EXPECT_EQ(p.id3, c.id3);
    }
}

TEST(VdmName, MoreThanFiveKnownQualifiersGoToTheOtherText)
{
    // X, Y, Z, XX and YY fill the five places with codes 0, 1, 2, 4 and 5. ZZ and XY are known
    // too, but they come sixth and seventh, so they stay as text ahead of Phase=1 and nothing is
    // lost.
    Parsed p = parse("S.[X,Y,Z,XX,YY,ZZ,XY,Phase=1].EL:1");
    EXPECT_EQ(p.qual, (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(p.other, "ZZ,XY,Phase=1");
    EXPECT_EQ(p.enttype, 4);
    EXPECT_EQ(p.id1, 1);

    // the dataset keeps five codes and the rest in its text
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "S.[X,Y,Z,XX,YY,ZZ,XY,Phase=1].EL:1", 8, 1, 8, 2);
    int nq = 0, q[VDM_MAXQUAL];
    char other[VDM_NAME_MAX];
    vdm_DatasetQual(d, &nq, q, other);
    EXPECT_EQ(nq, 5);
    EXPECT_STREQ(other, "ZZ,XY,Phase=1");
    vdm_DatasetEnd(d);
}

TEST(VdmName, OverlongNamesAreRefused)
{
    // The name has 3 + 300 + 6 = 309 characters. The parser reports it as an unknown prefix
    // without an entity type, and doesn't return a truncated name that could pass for another
    // dataset.
    std::string longname = "S.[" + std::string(300, 'A') + "].EL:1";
    Parsed p = parse(longname.c_str());
    EXPECT_EQ(p.prefix, -1);
    EXPECT_EQ(p.enttype, 0);

    ReportCapture cap;
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "D.N:1", 3, 3, 1, 2);
    // The dataset already has a valid name, so this shows that a refused definition leaves the old
    // name in place.
    vdm_DatasetDef(d, longname.c_str(), 3, 3, 1, 2);
    EXPECT_EQ(vdm_DatasetError(d), SYS_ERROR_VALUE);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_DatasetDef");
    char name[VDM_NAME_MAX];
    vdm_DatasetGetName(d, name);
    EXPECT_STREQ(name, "D.N:1");

    // 255 characters are still a name
    std::string edge = "X.[" + std::string(249, 'B') + "].N";
    ASSERT_EQ(edge.size(), 255u);
    vdm_DatasetSetName(d, edge.c_str());
    vdm_DatasetGetName(d, name);
    EXPECT_EQ(std::string(name), edge);
    int et, st;
    vdm_DatasetEntType(d, &et, &st);
    EXPECT_EQ(et, 1);
    vdm_DatasetEnd(d);
}

TEST(VdmName, MakeNameTable)
{
    struct Case
    {
        int hist, prefix;
        std::vector<int> qual;
        const char* other;
        int cplx, enttype, subtype, id1, id2, id3;
        const char* name;
    };
    const Case cases[] = {
        {0, 35, {10}, nullptr, 0, 4, 1, 3, 0, 0, "S.[VONMISES].EL:3"},
        {0, 1, {}, nullptr, 0, 1, 0, 3, 0, 0, "D.N:3"},
        {1, 34, {}, "", 0, 0, 0, 1, 0, 0, "HIST.TIME.T:1"},
        {0, 1, {}, nullptr, 3, 1, 0, 2, 0, 0, "D.I.N:2"},
        {0, 1, {}, nullptr, 5, 1, 0, 2, 0, 0, "D.N:2"},
        {0, 0, {}, nullptr, 0, 1, 0, 0, 5, 0, "X.N:0:5"},
        {0, 35, {-1, 26, 103}, "Phase=2", 0, 4, 12, 4, 2, 0, "S.[MAXIMUM,PRINCIPAL,Phase=2].EIP:4:2"},
        {0, 35, {}, "Section=TOP", 0, 3, 1, 0, 0, 0, "S.[Section=TOP].EFN"},
        {0, 0, {}, nullptr, 0, 2600, 0, 1, 0, 0, "X:1"},
        {0, 0, {}, nullptr, 0, 14, 0, 1, 1, 1, "X.MOD:1:1:1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        char name[VDM_NAME_MAX];
        // Rows without qualifiers pass a count of 0, so the list pointer isn't meant to be read
        // for them.
        vdm_DatasetMakeName(c.hist, c.prefix, (int)c.qual.size(), c.qual.data(), c.other, c.cplx,
                            c.enttype, c.subtype, c.id1, c.id2, c.id3, name);
        EXPECT_STREQ(name, c.name);
    }
    // a huge qualifier text is cut, never overrun
    std::string big(1000, 'Q');
    char name[VDM_NAME_MAX];
    // The text alone has 1000 characters, and the result must stop at 255 so that it fits the
    // caller's buffer with its terminator.
    vdm_DatasetMakeName(0, 35, 0, nullptr, big.c_str(), 0, 4, 0, 1, 0, 0, name);
    EXPECT_EQ(std::string(name).size(), 255u);
}

// The contents text puts the qualifiers before the prefix's own description, as in Von Mises
// Stress. Prefix 28 has nothing to describe: it gives Unknown when alone, but only the other text
// when there is one. Prefix -1 gives NONE.
TEST(VdmName, ContentsAndDataTypes)
{
    char text[VDM_NAME_MAX];
    int vm = 10;
    vdm_DatasetContentsText(35, 1, &vm, nullptr, text);
    EXPECT_STREQ(text, "Von Mises Stress");
    int mp[2] = {26, 103};
    vdm_DatasetContentsText(30, 2, mp, nullptr, text);
    EXPECT_STREQ(text, "Maximum, Principal Strain");
    vdm_DatasetContentsText(28, 0, nullptr, "", text);
    EXPECT_STREQ(text, "Unknown");
    vdm_DatasetContentsText(28, 0, nullptr, "Phase=2", text);
    EXPECT_STREQ(text, "Phase=2");
    vdm_DatasetContentsText(-1, 0, nullptr, nullptr, text);
    EXPECT_STREQ(text, "NONE");

    // a Vector prefix (D): 3 Vector, 6 SixDof, 4 Scalars, 1 Scalar
    const int nvals[4] = {3, 6, 4, 1};
    const int want[4] = {1, 9, 10, 0};
    for (int i = 0; i < 4; i++)
    {
        int t = -1;
        // The type depends on both the prefix and the number of values. Six values become SixDof
        // (9) for a Vector prefix, but Scalars (10) for a Scalar one, and a Tensor keeps its type.
        vdm_DataTypeForValues(1, nvals[i], &t);
        EXPECT_EQ(t, want[i]) << nvals[i];
    }
    int t = -1;
    vdm_DataTypeForValues(35, 6, &t); // Tensor stays Tensor
    EXPECT_EQ(t, 2);
    vdm_DataTypeForValues(15, 6, &t); // a Scalar quantity with 6 values
    EXPECT_EQ(t, 10);

    // Numbered scalar types are coded as 10 plus their count: Scalars2 is 12 and Scalars64 is 74.
    vdm_DataTypeName(12, text);
    EXPECT_STREQ(text, "Scalars2");
    int code = 0;
    vdm_DataTypeCode("Scalars64", &code);
    EXPECT_EQ(code, 74);
    vdm_DataTypeCode("", &code);
    EXPECT_EQ(code, -1);
    vdm_DataTypeCode("UnsymmeticMatrix", &code);
    EXPECT_EQ(code, 8);
    vdm_DataTypeCompLabel(5, 4, text);
    EXPECT_STREQ(text, "Mxx/Torque");
    // Components count from 1, so component 2 of Scalars2 is labelled s2.
    vdm_DataTypeCompLabel(12, 2, text);
    EXPECT_STREQ(text, "s2");
}

TEST(VdmName, DatasetAttributesAndStream)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "X.N", 3, 3, 1, 2);
    int size = 0;
    vdm_DatasetStreamSize(d, &size);
    EXPECT_EQ(size, 32);
    // Source and destination are the same memory here, so the setter must not clear or overwrite
    // its name before it has read the argument.
    vdm_DatasetSetName(d, d->name); // renaming to its own text
    char own[VDM_NAME_MAX];
    vdm_DatasetGetName(d, own);
    EXPECT_STREQ(own, "X.N");

    // The attribute is added as plain text, yet the complex setting must follow it: Polar reads
    // back as code 5.
    vdm_DatasetAddAttributec(d, "Complex", "Polar");
    int cplx = 0;
    vdm_DatasetGetComplex(d, &cplx);
    EXPECT_EQ(cplx, 5);

    // integer parameters never set read 0
    int v = -1;
    vdm_DatasetGetInt(d, 0, &v);
    EXPECT_EQ(v, 0);
    // Setting index 5 must leave the skipped indices at 0. Index 3 lies below the highest one set
    // and index 100 far above it, and both read 0 without an error.
    vdm_DatasetSetInt(d, 5, 7);
    vdm_DatasetGetInt(d, 3, &v);
    EXPECT_EQ(v, 0);
    vdm_DatasetGetInt(d, 5, &v);
    EXPECT_EQ(v, 7);
    vdm_DatasetGetInt(d, 100, &v);
    EXPECT_EQ(v, 0);

    // The buffer uses the size taken before the attribute and the integer parameter were set, so
    // the saved stream must still fit in those 32 bytes.
    std::vector<unsigned char> buf(size);
    vdm_DatasetStreamSave(d, buf.data());
    vdm_Dataset* e = vdm_DatasetBegin();
    vdm_DatasetStreamLoad(e, buf.data(), size);
    EXPECT_EQ(vdm_DatasetError(e), 0);
    char name[VDM_NAME_MAX];
    int64_t lrec;
    int nrow, ncol, type;
    vdm_DatasetInq(e, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "X.N");
    EXPECT_EQ(lrec, 3);
    EXPECT_EQ(nrow, 3);
    EXPECT_EQ(ncol, 1);
    EXPECT_EQ(type, 2);
    vdm_DatasetEnd(e);

    // name lengths outside 1..256, or beyond the bytes given, are refused
    ReportCapture cap;
    const int bad[3] = {0, 257, -5};
    for (int n : bad)
    {
        std::vector<unsigned char> b(buf);
        // Each case starts from a copy of the good stream and changes only the four bytes at
        // offset 4, where the name length is stored. A refusal can therefore come only from that
        // length.
        memcpy(b.data() + 4, &n, 4);
        vdm_Dataset* f = vdm_DatasetBegin();
        vdm_DatasetStreamLoad(f, b.data(), (int64_t)b.size());
        EXPECT_EQ(vdm_DatasetError(f), SYS_ERROR_VALUE) << n;
        vdm_DatasetGetName(f, name);
        EXPECT_STREQ(name, "");
        vdm_DatasetEnd(f);
    }
    vdm_Dataset* f = vdm_DatasetBegin();
    // The stream itself is valid, but one byte is withheld, so the loader must check its reads
    // against the given size.
    vdm_DatasetStreamLoad(f, buf.data(), size - 1);
    EXPECT_EQ(vdm_DatasetError(f), SYS_ERROR_VALUE);
    vdm_DatasetEnd(f);
    vdm_DatasetEnd(d);
}

// Five calls are refused in turn, each leaving one report in call order: an unknown type, a blank
// name, qualifier index 0 on a dataset without qualifiers, and two negative integer indices.
TEST(VdmName, DefRefusals)
{
    ReportCapture cap;
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "D.N", 3, 3, 1, 8);
    vdm_DatasetDef(d, "", 3, 3, 1, 2);
    vdm_DatasetQualStrings(d, 0, nullptr, nullptr);
    int v = 5;
    vdm_DatasetSetInt(d, -1, 3);
    vdm_DatasetGetInt(d, -2, &v);
    // A refused read leaves the caller's variable alone, so v still holds 5.
    EXPECT_EQ(v, 5);
    ASSERT_EQ(cap.reports().size(), 5u);
    EXPECT_EQ(cap.reports()[3].text, "nint= -1");
    EXPECT_EQ(cap.reports()[4].name, "vdm_DatasetGetInt");
    EXPECT_EQ(cap.reports()[4].text, "nint= -2");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[0].text, "type= 8");
    EXPECT_EQ(cap.reports()[1].text, "Blank dataset name");
    EXPECT_EQ(cap.reports()[2].text, "ith= 0");
    int64_t lrec = -1;
    vdm_DatasetLenRec(d, &lrec);
    // Neither definition succeeded, so the record length is still that of a new dataset.
    EXPECT_EQ(lrec, 0);
    vdm_DatasetEnd(d);
}

TEST(VdmName, NamedQualifiersAndImagName)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "S.[VONMISES,Phase=90,RotorSpeed=1.5e+00].SEC.TOP.EL:1:2", 1, 1, 1, 2);
    int num = 0, kinds[13], types[13], iv[13];
    float fv[13];
    // Only qualifiers of the form key=value are returned, so VONMISES isn't counted and num is 2.
    // The value goes to iv or fv according to its type, at the index of its qualifier: Phase in
    // iv[0], RotorSpeed in fv[1].
    vdm_DatasetQualValues(d, &num, kinds, types, iv, fv);
    ASSERT_EQ(num, 2);
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(iv[0], 90);
    EXPECT_EQ(kinds[1], 2);
    EXPECT_FLOAT_EQ(fv[1], 1.5f);
    char name[VDM_NAME_MAX], text[VDM_NAME_MAX];
    vdm_DatasetQualStrings(d, 0, name, text);
    EXPECT_STREQ(name, "VONMISES");
    EXPECT_STREQ(text, "Von Mises");
    // The imaginary mark goes after the qualifier list and before the section. Without qualifiers
    // it follows the prefix, also when the name starts with HIST.
    vdm_DatasetImagName(d, name);
    EXPECT_STREQ(name, "S.[VONMISES,Phase=90,RotorSpeed=1.5e+00].I.SEC.TOP.EL:1:2");
    vdm_DatasetSetName(d, "HIST.D.N:1");
    vdm_DatasetImagName(d, name);
    EXPECT_STREQ(name, "HIST.D.I.N:1");
    vdm_DatasetEnd(d);

    char q[64] = "untouched";
    vdm_QualString(7, -2, q, 0.0);
    EXPECT_STREQ(q, "Section=TOP");
    // Kind 13 is past the last key, 12, so the call must leave the buffer as it was; the text of
    // the previous call is still there.
    vdm_QualString(13, 1, q, 0.0);
    EXPECT_STREQ(q, "Section=TOP");
}

TEST(VdmName, ShortNames)
{
    char text[VDM_NAME_MAX];
    vdm_DatasetShortNameN(1, 0, "", 5, 0, 7, text);
    // Ids follow the builder's rule: the zero between 5 and 7 is written, while zeros at the end,
    // as in the next call, are not.
    EXPECT_STREQ(text, "Disp.N:5:0:7");
    vdm_DatasetShortNameE(35, 0, -2, 1, ".[VONMISES]", 3, 0, 0, text);
    EXPECT_STREQ(text, "Stre.[VONMISES].SEC.TOP.EL:3");
    vdm_DatasetShortNamePCL(4, 0, nullptr, 0, 0, 0, text);
    EXPECT_STREQ(text, "Velo.PCL");
    int q[2] = {0, -1};
    // The -1 entry is skipped, the other text follows the known qualifiers inside the brackets,
    // and the flag of 1 adds .I. With nothing to list, the result is empty, without brackets.
    vdm_DatasetQualList(2, q, "Phase=1", 1, text);
    EXPECT_STREQ(text, ".[X,Phase=1].I");
    vdm_DatasetQualList(0, nullptr, nullptr, 0, text);
    EXPECT_STREQ(text, "");
}

TEST(VdmName, DescriptionAttributes)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "D.N:1", 30, 3, 10, 2);
    vdm_DatasetSetComplex(d, -3, 0);
    vdm_DatasetSetLabel(d, 0, "");
    // Label 0 is set twice, first to an empty text, and must end up as a single attribute. Index 0
    // gives the name Label without a number, and index 2 gives Label2.
    vdm_DatasetSetLabel(d, 0, "first");
    vdm_DatasetSetLabel(d, 2, "second");
    int n = 0;
    vdm_DatasetNumAttribute(d, &n);
    ASSERT_EQ(n, 3);
    const char* names[3] = {"Complex", "Label", "Label2"};
    const char* values[3] = {"Imaginary", "first", "second"};
    for (int i = 0; i < 3; i++)
    {
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, i, &a);
        ASSERT_NE(a, nullptr);
        char name[VDM_NAME_MAX], value[260];
        int len, type;
        vdm_AttributeInq(a, name, &len, &type);
        vdm_AttributeValue(a, value);
        EXPECT_STREQ(name, names[i]);
        EXPECT_STREQ(value, values[i]);
        EXPECT_EQ(type, 3);
    }
    vdm_DatasetSetDataType(d, 1);
    // Setting the type again replaces the first setting: the attribute count goes from 3 to 4, not
    // 5.
    vdm_DatasetSetDataType(d, 9);
    char text[VDM_NAME_MAX];
    int code;
    vdm_DatasetGetDataType(d, text, &code);
    EXPECT_STREQ(text, "SixDof");
    EXPECT_EQ(code, 9);
    vdm_DatasetNumAttribute(d, &n);
    EXPECT_EQ(n, 4);
    int rt;
    vdm_DatasetResultType(d, &rt);
    EXPECT_EQ(rt, 1);
    vdm_DatasetEnd(d);
}
TEST(VdmName, NamingExamplesAndLookups)
{
    // parsed alike, and the builder writes the short form for both
    for (const char* n : {"D.N", "D.N:0"})
    {
        Parsed p = parse(n);
        EXPECT_EQ(p.prefix, 1) << n;
        EXPECT_EQ(p.enttype, 1) << n;
        EXPECT_EQ(p.id1, 0) << n;
    }
    char name[VDM_NAME_MAX];
    vdm_DatasetMakeName(0, 1, 0, nullptr, nullptr, 0, 1, 0, 0, 0, 0, name);
    EXPECT_STREQ(name, "D.N");

    Parsed p = parse("X.NOD");
    EXPECT_EQ(p.enttype, 0);
    EXPECT_EQ(p.subtype, 0);
    // Known qualifiers are picked out wherever they stand. SECTION1 isn't in the table, so it
    // joins Phase=2 in the other text, in the original order.
    p = parse("S.[Phase=2,VONMISES,SECTION1].E");
    EXPECT_EQ(p.qual, (std::vector<int>{10}));
    EXPECT_EQ(p.other, "Phase=2,SECTION1");
    // "SEC." as the last component but one: no location, no numbers
    p = parse("S.SEC.TOP:3");
    EXPECT_EQ(p.section, -2);
    EXPECT_EQ(p.enttype, 0);
    EXPECT_EQ(p.id1, 0);
    // a ':' before the last '.' stays in its component
    p = parse("A:1.N:2");
    EXPECT_EQ(p.prefixtext, "A:1");
    EXPECT_EQ(p.id1, 2);

    // the table's name carries a trailing blank: written with it, parsed back
    vdm_DatasetMakeName(0, 155, 0, nullptr, nullptr, 0, 1, 0, 0, 0, 0, name);
    EXPECT_STREQ(name, "REACTION_PROGRESS .N");
    EXPECT_EQ(parse(name).prefix, 155);
    int code = 0;
    vdm_DatasetPrefixCode(" ", &code);
    EXPECT_EQ(code, 96);
    vdm_DatasetPrefixCode("NOSUCH", &code);
    EXPECT_EQ(code, -1);

    // over-long numbers and an unclosed list: bounded, no overrun
    p = parse("X.N:123456789012345678901234567890:7");
    // Only the sign is checked, because the number has more digits than an int can hold and its
    // exact result isn't laid down here.
    EXPECT_GE(p.id1, 0);
    std::string open = "X.[" + std::string(240, 'Q');
    p = parse(open.c_str());
    EXPECT_EQ(p.prefix, 0);
    EXPECT_LT(p.other.size(), (size_t)VDM_NAME_MAX);

    char text[VDM_NAME_MAX];
    int kind = -1;
    vdm_DatasetKeyName(2, text, &kind);
    EXPECT_STREQ(text, "RotorSpeed");
    EXPECT_EQ(kind, 2);
    vdm_DatasetKeyName(12, text, &kind);
    EXPECT_STREQ(text, "Step");
    EXPECT_EQ(kind, 1);
    int quals[2] = {26, 103};
    vdm_DatasetDescription(30, 2, quals, nullptr, text);
    EXPECT_STREQ(text, "Maximum, Principal Strain");
    int n = 0;
    vdm_DatasetPrefixNumComp(35, &n); // S: Tensor
    EXPECT_EQ(n, 6);
    vdm_DatasetPrefixNumComp(1, &n); // D: Vector
    EXPECT_EQ(n, 3);
    // SixDof has three translations first, so component 4 is the first rotation, rx. Type 30 is 10
    // plus 20 scalars, hence s3 for its third component.
    vdm_DataTypeCompName(9, 4, text);
    EXPECT_STREQ(text, "rx");
    vdm_DataTypeCompName(30, 3, text);
    EXPECT_STREQ(text, "s3");
}
// Every name of both tables is found at the first row that carries it (the
// prefix table holds many rows of a blank name); texts near a name, empty
// or of another case are found nowhere.
TEST(VdmName, TableNamesAreFoundAtTheirFirstRow)
{
    // A plain linear search that serves as the reference for the lookup. It returns the first
    // match, which matters because several rows share a blank name.
    auto firstPrefix = [](const char* name)
    {
        for (int i = 0; i < VDM_NUMPREFIX; i++)
            if (strcmp(vdm_PrefixTable[i].name, name) == 0)
                return i;
        return -1;
    };
    for (int i = 0; i < VDM_NUMPREFIX; i++)
    {
        int code = -2;
        vdm_DatasetPrefixCode(vdm_PrefixTable[i].name, &code);
        EXPECT_EQ(code, firstPrefix(vdm_PrefixTable[i].name)) << "prefix row " << i;
        EXPECT_LE(code, i);
        // One extra character makes a text that begins with a table name but isn't one, so a
        // lookup that compared only the beginning would fail here.
        const std::string longer = std::string(vdm_PrefixTable[i].name) + "#";
        vdm_DatasetPrefixCode(longer.c_str(), &code);
        EXPECT_EQ(code, -1) << longer;
    }
    for (int i = 0; i < VDM_NUMQUAL; i++)
    {
        int code = -2;
        vdm_DatasetQualCode(vdm_QualTable[i].name, &code);
        // Stricter than the prefix check: the code must be the row itself, which also requires
        // that no qualifier name occurs twice.
        EXPECT_EQ(code, i) << vdm_QualTable[i].name;
        const std::string longer = std::string(vdm_QualTable[i].name) + "#";
        vdm_DatasetQualCode(longer.c_str(), &code);
        EXPECT_EQ(code, -1) << longer;
    }
    const struct
    {
        const char* text;
        int prefix, qual;
    } rows[] = {{"E", 30, -1},     {"S", 35, -1},        {"SE", 98, -1},     {" ", 96, -1},
                {"VONMISES", -1, 10}, {"vonmises", -1, -1}, {"s", -1, -1},   {"", -1, -1},
                {nullptr, -1, -1}};
    for (const auto& r : rows)
    {
        // Starting at -2 tells an output that was never written from the -1 that means not found.
        // Null and empty texts must also give -1.
        int prefix = -2, qual = -2;
        vdm_DatasetPrefixCode(r.text, &prefix);
        vdm_DatasetQualCode(r.text, &qual);
        EXPECT_EQ(prefix, r.prefix) << (r.text ? r.text : "(null)");
        EXPECT_EQ(qual, r.qual) << (r.text ? r.text : "(null)");
    }
}
} // namespace test_vdm_name
