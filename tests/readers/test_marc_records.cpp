// The record file primitives in all three forms, the scan records and the
// post-code names and result list of MARC post files.
#include "XJFortranFile.h"
#include "XJMARCRecords.h"
#include "XJMARCResultVariables.h"

#include "MarcPostWriter.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace test_marc_records
{
using namespace marc_post_writer;

std::string WriteBytes(corvex_test::TempFolder& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.Path(name);
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
}

TEST(MarcFortranFile, ReadsTheSameRecordsInEveryForm)
{
    corvex_test::TempFolder dir("marcff_");
    const Form forms[] = {{false, true, false, true}, {false, false, false, true},
                          {false, true, true, true},  {false, false, true, true},
                          {true, false, false, true}};
    for (const Form& form : forms)
    {
        Emitter e(form);
        e.Ints({7, -3, 11});
        e.Floats({1.5f, -2.25f});
        e.Chars("AbC", 3);
        e.Ints({4, 5});
        XJFortranFile file(XJString(WriteBytes(dir, "r.bin", e.out).c_str()));
        ASSERT_TRUE(file.Open());
        file.SetBinary(!form.formatted);
        file.SetRecordMarkers(!form.formatted && form.markers);
        file.SetSwapBytes(!form.formatted && form.swap);
        int v[3] = {0, 0, 0};
        ASSERT_TRUE(file.ReadIntRecord(v, 3)) << form.formatted << form.markers << form.swap;
        EXPECT_EQ(v[0], 7);
        EXPECT_EQ(v[1], -3);
        EXPECT_EQ(v[2], 11);
        float f[2] = {0, 0};
        ASSERT_TRUE(file.ReadFloatRecord2(f[0], f[1]));
        EXPECT_FLOAT_EQ(f[0], 1.5f);
        EXPECT_FLOAT_EQ(f[1], -2.25f);
        XJString text;
        if (form.formatted)
        {
            // The line feed after the numbers, then the text line.
            ASSERT_TRUE(file.ReadString(text, 389));
            ASSERT_TRUE(file.ReadString(text, 389));
            EXPECT_STREQ(~text, "AbC\n");
        }
        else
        {
            EXPECT_EQ(file.ReadCharRecord(text, 3), 3);
            EXPECT_STREQ(~text, "AbC");
        }
        int a = 0, b = 0;
        ASSERT_TRUE(file.ReadIntRecord2(a, b));
        EXPECT_EQ(a, 4);
        EXPECT_EQ(b, 5);
        EXPECT_FALSE(file.ReadIntRecord(v, 1));
    }
}

TEST(MarcFortranFile, EdgeCasesOfRecordsPointsAndText)
{
    corvex_test::TempFolder dir("marcff_");
    Emitter e(Form{false, true, false, true});
    e.Ints({});
    e.Floats({3.0f, 4.0f});
    e.out += std::string(10, 'x');
    XJFortranFile file(XJString(WriteBytes(dir, "e.bin", e.out).c_str()));
    ASSERT_TRUE(file.Open());
    file.SetRecordMarkers(true);
    int none = 0;
    ASSERT_TRUE(file.ReadIntRecord(&none, 0));
    fpos_t pos;
    ASSERT_TRUE(file.GetPosition(&pos));
    float point[3] = {9, 9, 9};
    ASSERT_TRUE(file.ReadPointRecord(point, false));
    EXPECT_FLOAT_EQ(point[0], 3.0f);
    EXPECT_FLOAT_EQ(point[1], 4.0f);
    EXPECT_FLOAT_EQ(point[2], 0.0f);
    XJString text;
    file.SetRecordMarkers(false);
    EXPECT_EQ(file.ReadChars(text, 5), 2);
    EXPECT_STREQ(~text, "xx");

    // A failed read inside a record still steps over the trailing word.
    Emitter g(Form{false, true, false, true});
    g.Ints({1});
    XJFortranFile two(XJString(WriteBytes(dir, "g.bin", g.out.substr(0, 8)).c_str()));
    ASSERT_TRUE(two.Open());
    two.SetRecordMarkers(true);
    int pair[2];
    EXPECT_FALSE(two.ReadIntRecord(pair, 2));
    EXPECT_EQ(std::ftell(two.GetFilePointer()), 12);

    XJFortranFile text19(XJString(WriteBytes(dir, "t.txt", "=beg= 12\n").c_str()));
    ASSERT_TRUE(text19.Open());
    text19.SetBinary(false);
    int value = 5;
    EXPECT_FALSE(text19.ScanInt(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(text19.GetErrorCode(), 0);
    text19.Reset();
    EXPECT_FALSE(text19.IsBinaryForm());
    EXPECT_FALSE(text19.HasRecordMarkers());
    EXPECT_FALSE(text19.GetSwapBytes());
}

TEST(MarcFortranFile, TextNumbersScanLikeScanf)
{
    corvex_test::TempFolder dir("marcscan_");
    XJFortranFile file(XJString(WriteBytes(dir, "n.txt", "  12abc -7\n+3 1.5e3 -2.25E-1 .5 1e x 4.\n").c_str()));
    ASSERT_TRUE(file.Open());
    file.SetBinary(false);
    int i = 0;
    ASSERT_TRUE(file.ScanInt(i));
    EXPECT_EQ(i, 12);
    // The letters stay for whatever reads next.
    EXPECT_FALSE(file.ScanInt(i));
    XJString rest;
    ASSERT_TRUE(file.ReadString(rest, 20));
    EXPECT_STREQ(~rest, "abc -7\n");
    ASSERT_TRUE(file.ScanInt(i));
    EXPECT_EQ(i, 3);
    const float expected[] = {1500.0f, -0.225f, 0.5f, 1.0f};
    for (float e : expected)
    {
        float f = 0.0f;
        ASSERT_TRUE(file.ScanFloat(f));
        EXPECT_FLOAT_EQ(f, e);
    }
    float f = 9.0f;
    EXPECT_FALSE(file.ScanFloat(f));
    EXPECT_FLOAT_EQ(f, 9.0f);
}

TEST(MarcRecords, SetListKeepsNamesAndIds)
{
    XJMARCSetList list;
    EXPECT_EQ(list.AddByName("a", 0, 3), 1);
    EXPECT_EQ(list.AddByName("b", 1, 2), 2);
    EXPECT_EQ(list.AddByName("a", 5, 9), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(0)->m_iNumItems, 3);
    list.Clear();
    EXPECT_EQ(list.AddByName("c", 0, 1), 1);

    XJMARCSetList twins;
    XJMARCSet s;
    s.m_iId = 4;
    EXPECT_EQ(twins.AddCopy(s), 4);
    EXPECT_EQ(twins.AddCopy(s), -1);
    EXPECT_EQ(twins.AddByName("new", 0, 1), 5);
    XJMARCSetList copy;
    copy.AddByName("old", 0, 1);
    ASSERT_TRUE(copy.ReplaceAll(twins));
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.Get(0)->m_iId, 4);
    EXPECT_EQ(copy.AddByName("next", 0, 1), 6);
}

TEST(MarcRecords, HeaderBlocksAndPositions)
{
    XJMARCHeader a, b;
    for (int i = 0; i < XJMARCHeader::kNumWords; ++i)
        a[i] = i + 1;
    b.CopyBlock(a, 6);
    for (int i = 0; i < XJMARCHeader::kNumWords; ++i)
        EXPECT_EQ(b[i], 0);
    b.CopyBlock(a, 5);
    EXPECT_EQ(b[31], 32);
    EXPECT_EQ(b[32], 33);
    EXPECT_EQ(b[30], 0);
    b = a;
    EXPECT_EQ(b[41], 42);
    EXPECT_EQ(b[0], 1);

    corvex_test::TempFolder dir("marcrec_");
    XJFortranFile file(XJString(WriteBytes(dir, "p.bin", std::string(64, 'a')).c_str()));
    ASSERT_TRUE(file.Open());
    XJMARCIncrement inc;
    file.Skip(8);
    inc.RecordBlockPosition(13, &file);
    file.Skip(8);
    inc.RecordBlockPosition(13, &file);
    file.Skip(4);
    EXPECT_FALSE(inc.SeekToBlock(12, &file));
    EXPECT_EQ(std::ftell(file.GetFilePointer()), 20);
    EXPECT_TRUE(inc.SeekToBlock(13, &file));
    EXPECT_EQ(std::ftell(file.GetFilePointer()), 8);

    XJMARCMeshChunk chunk;
    ASSERT_TRUE(chunk.Allocate(0, 0, 5));
    EXPECT_EQ(chunk.m_pTypes, nullptr);
    EXPECT_EQ(chunk.m_nodeIds.size(), 5u);
    EXPECT_FALSE(chunk.Allocate(-1, 0, 0));
}

TEST(MarcNames, ElementNodalAndStepNames)
{
    struct Case
    {
        int code;
        const char* name;
    };
    const Case element[] = {{5017, "Equivalent von Mises stress Layer 5"},
                            {300, "User defined (300)"},
                            {-7, "User defined (-7)"},
                            {13, "Stress component 3"},
                            {2413, "Stress in global coord sys tensor comp 33 Layer 2"},
                            {168, "Current density component 2"},
                            {310, "User defined (310)"},
                            {180, "Total temperature"}};
    for (const Case& c : element)
        EXPECT_STREQ(~XJMARCElementVariableName(c.code), c.name) << c.code;
    EXPECT_STREQ(~XJMARCNodalVariableName(0, true), "UNKNOWN");
    EXPECT_STREQ(~XJMARCNodalVariableName(41, true), "UNKNOWN");
    EXPECT_STREQ(~XJMARCNodalVariableName(30, false), "UNKNOWN");
    EXPECT_STREQ(~XJMARCNodalVariableName(13, true), "Readction Sound Source");
    EXPECT_STREQ(~XJMARCNodalVariableName(1, false), "Displacements");
    EXPECT_STREQ(~XJMARCStepTypeName(2), "Buckle factor");
    EXPECT_STREQ(~XJMARCStepTypeName(5), "(Unknown step type)");
    EXPECT_TRUE(XJMARCIsVectorNodalCode(34, true));
    EXPECT_FALSE(XJMARCIsVectorNodalCode(34, false));
    EXPECT_FALSE(XJMARCIsVectorNodalCode(0, true));
}

TEST(MarcNames, ResultListNamesAndLayouts)
{
    XJMARCResultList list;
    list.AddVector(1, 3);
    list.AddVector(1, 3);
    ASSERT_EQ(list.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.Get(i).m_iId, i + 1);
    EXPECT_STREQ(~list.Get(0).GetName(true), "Displacement");
    EXPECT_STREQ(~list.Get(2).GetName(true), "Displacement Y");
    EXPECT_STREQ(~list.Get(4).GetName(false), "Displacements Magnitude");
    list.AddComponents(14, 2);
    EXPECT_STREQ(~list.Get(6).GetName(true), "Temperature");
    XJMARCResultVariable fourth;
    fourth.m_iPostCode = 1;
    fourth.m_iKind = 3;
    fourth.m_iComponent = 3;
    fourth.m_iLocation = 1;
    EXPECT_STREQ(~fourth.GetName(true), "Displacement");
    list.AddElementVariable(17, 1, XJString("   "));
    EXPECT_STREQ(~list.Get(7).GetName(true), "Equivalent von Mises stress");
    list.AddElementVariable(18, 1, XJString("my label"));
    EXPECT_STREQ(~list.Get(8).GetName(true), "my label");
    EXPECT_EQ(list.FindById(9)->m_iPostCode, 18);

    int n = -1, codes[10];
    EXPECT_FALSE(XJMARCNodalLayout(75, n, codes));
    ASSERT_TRUE(XJMARCNodalLayout(38, n, codes));
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(XJMARCNodalLayout(26, n, codes));
    EXPECT_EQ(n, 8);
    int offset = 0;
    // 1 4 5 2 vectors of 3, then 15 7 scalars, 3 vector, 6 scalar.
    EXPECT_EQ(XJMARCCountNodalValues(n, codes, 3, 7, &offset), 3 * 5 + 3);
    EXPECT_EQ(offset, 13);
    ASSERT_TRUE(XJMARCNodalLayout(33, n, codes));
    EXPECT_EQ(XJMARCCountNodalValues(n, codes, 3), 0);
}

} // namespace test_marc_records
