#include "vdm_abascan.h"
#include "vut_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_vdm_abascan
{
std::string tempDir()
{
    static std::string dir;
    if (dir.empty())
    {
        std::string t = testing::TempDir() + "abascanXXXXXX";
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back('\0');
        dir = mkdtemp(buf.data());
    }
    return dir + "/";
}

std::string writeFile(const std::string& name, const std::string& text)
{
    std::string path = tempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Scan
{
    vdm_ABAScan* p = vdm_ABAScanBegin();
    ~Scan() { vdm_ABAScanEnd(p); }
    int open(const std::string& path)
    {
        int st = -1;
        vdm_ABAScanOpen(p, path.c_str(), &st);
        return st;
    }
    int next()
    {
        int st = -1;
        vdm_ABAScanNextKeyword(p, &st);
        return st;
    }
    int read(int mode)
    {
        int st = -1;
        vdm_ABAScanReadLine(p, mode, &st);
        return st;
    }
    std::string keyword()
    {
        char t[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanKeyword(p, t);
        return t;
    }
    std::string param(int i)
    {
        char t[VDM_ABASCAN_TEXTLEN];
        int k = 0;
        vdm_ABAScanParam(p, i, t, &k);
        return t;
    }
    std::string value(int i)
    {
        char t[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanValue(p, i, t);
        return t;
    }
    int kind(int i)
    {
        int k = -1;
        vdm_ABAScanKind(p, i, &k);
        return k;
    }
    int ival(int i)
    {
        int v = -1;
        vdm_ABAScanInteger(p, i, &v);
        return v;
    }
    double dval(int i)
    {
        double v = -1;
        vdm_ABAScanDouble(p, i, &v);
        return v;
    }
    int count() { return vdm_ABAScanNumTokens(p, nullptr); }
    int line()
    {
        int n = -1;
        vdm_ABAScanLineNumber(p, 1, &n);
        return n;
    }
    std::string file()
    {
        char t[VDM_ABASCAN_PATHLEN];
        vdm_ABAScanFileName(p, t);
        return t;
    }
};

struct KeywordCase
{
    const char* deck;
    const char* keyword;
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<int> kinds;
};

TEST(VdmABAScan, KeywordLinesTable)
{
    const KeywordCase cases[] = {
        {"*Element, type=c3d8, elset=Plate 1\n",
         "ELEMENT",
         {"TYPE", "ELSET"},
         {"C3D8", "PLATE1"},
         {3, 3}},
        {"*NSET, NSET=A,\n GENERATE\n", "NSET", {"NSET", "GENERATE"}, {"A", ""}, {3, 0}},
        {"*NODE PRINT, frequency=5\n", "NODEPRINT", {"FREQUENCY"}, {"5"}, {1}},
        {"*Include, input=Sub/Mesh.inp\n*NODE\n", "NODE", {}, {}, {}},
        {"*SOLID SECTION, ELSET=\"My set, 2\", thick=0.5e1\n",
         "SOLIDSECTION",
         {"ELSET", "THICK"},
         {"My set, 2", "0.5E1"},
         {3, 4}},
        {"*HEADING\n", "HEADING", {}, {}, {}},
        {"** comment\n*STEP,\nNAME=\nload1\n", "STEP", {"NAME"}, {"LOAD1"}, {3}},
    };
    for (const KeywordCase& c : cases)
    {
        SCOPED_TRACE(c.deck);
        writeFile("Sub_Mesh_dummy.inp", "*NODE\n");
        std::string path = writeFile("kw.inp", c.deck);
        mkdir((tempDir() + "Sub").c_str(), 0700);
        writeFile("Sub/Mesh.inp", "** nothing but a comment\n");
        Scan s;
        ASSERT_EQ(s.open(path), 0);
        ASSERT_EQ(s.next(), 1);
        EXPECT_EQ(s.keyword(), c.keyword);
        ASSERT_EQ(s.count(), (int)c.names.size());
        for (size_t i = 0; i < c.names.size(); i++)
        {
            EXPECT_EQ(s.param((int)i), c.names[i]);
            EXPECT_EQ(s.value((int)i), c.values[i]);
            EXPECT_EQ(s.kind((int)i), c.kinds[i]);
        }
    }
}

TEST(VdmABAScan, KeywordSyntaxErrors)
{
    const char* bad[] = {"*NODE, NSET_1=A\n", "*NO1DE\n", "*NODE,,=3\n", "1, 2, 3\n"};
    for (const char* deck : bad)
    {
        SCOPED_TRACE(deck);
        Scan s;
        ASSERT_EQ(s.open(writeFile("bad.inp", deck)), 0);
        EXPECT_EQ(s.next(), 3);
        EXPECT_EQ(s.count(), 0);
    }
}

TEST(VdmABAScan, DataLineFields)
{
    Scan s;
    ASSERT_EQ(s.open(writeFile("data.inp", "*NODE\n1, 2.5, , abc\n , 5\n1 2, 3\n*END\n")), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(1), 2);
    ASSERT_EQ(s.count(), 4);
    EXPECT_EQ(s.kind(0), 1);
    EXPECT_EQ(s.ival(0), 1);
    EXPECT_EQ(s.kind(1), 4);
    EXPECT_DOUBLE_EQ(s.dval(1), 2.5);
    EXPECT_EQ(s.kind(2), 0);
    EXPECT_EQ(s.kind(3), 3);
    EXPECT_EQ(s.value(3), "ABC");
    EXPECT_EQ(s.line(), 2);
    ASSERT_EQ(s.read(1), 2);
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.kind(0), 0);
    EXPECT_EQ(s.ival(1), 5);
    EXPECT_EQ(s.read(1), 3); /* two numbers in one field */
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.read(1), 1); /* the next keyword stays for the keyword scan */
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "END");
    EXPECT_EQ(s.line(), 5);
    EXPECT_EQ(s.next(), 4);
}

TEST(VdmABAScan, ContinuationMode2)
{
    Scan s;
    ASSERT_EQ(s.open(writeFile("cont.inp", "*ELEMENT\n1, 2, 3,\n4, 5\n,\n")), 0);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.read(2), 5);
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(s.ival(2), 3);
    EXPECT_EQ(s.read(2), 2);
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.read(2), 2);
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.kind(0), 0);
    EXPECT_EQ(s.read(2), 4);
}

TEST(VdmABAScan, ParameterReferencesKeepCase)
{
    Scan s;
    vdm_ABAScanDefParam(s.p, "thick", 11, 0, nullptr, 2.0);
    vdm_ABAScanDefParam(s.p, "n", 10, 7, nullptr, 0.);
    vdm_ABAScanDefParam(s.p, "mat", 12, 0, "Steel", 0.);
    ASSERT_EQ(s.open(writeFile("ref.inp", "*SHELL SECTION\n<thick>, <THICK>, <n>, <mat>\n")), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(1), 2);
    ASSERT_EQ(s.count(), 4);
    EXPECT_EQ(s.kind(0), 4);
    EXPECT_DOUBLE_EQ(s.dval(0), 2.0);
    EXPECT_EQ(s.kind(1), 3);
    EXPECT_EQ(s.value(1), "<THICK>");
    EXPECT_EQ(s.kind(2), 1);
    EXPECT_EQ(s.ival(2), 7);
    EXPECT_EQ(s.value(3), "Steel");
}

TEST(VdmABAScan, ExpressionLine)
{
    Scan s;
    ASSERT_EQ(s.open(writeFile("expr.inp", "*PARAMETER\nb = 2*a**2 - 1.5e-3 # c\n*NODE\n")), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(4), 2);
    const int kinds[] = {12, 12, 10, 8, 12, 9, 10, 6, 11};
    ASSERT_EQ(s.count(), 9);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(s.kind(i), kinds[i]) << i;
    EXPECT_EQ(s.value(0), "b");
    EXPECT_EQ(s.value(1), "=");
    EXPECT_EQ(s.ival(2), 2);
    EXPECT_EQ(s.value(4), "a");
    EXPECT_DOUBLE_EQ(s.dval(8), 1.5e-3);
    EXPECT_EQ(s.read(4), 1);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "NODE");
}

TEST(VdmABAScan, ExpressionUsesDefinedValues)
{
    Scan s;
    vdm_ABAScanDefParam(s.p, "a", 11, 0, nullptr, 3.5);
    ASSERT_EQ(s.open(writeFile("expr2.inp", "*PARAMETER\nc = -a + \\\n 4\n")), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(4), 2);
    ASSERT_EQ(s.count(), 6);
    EXPECT_EQ(s.kind(2), 4); /* unary minus after the equals sign */
    EXPECT_EQ(s.kind(3), 11);
    EXPECT_DOUBLE_EQ(s.dval(3), 3.5);
    EXPECT_EQ(s.kind(4), 5);
    EXPECT_EQ(s.ival(5), 4);
}

/* the kinds of the tokens of expression lines: a sign is unary only where
   an operand is expected, and the name a line defines is not substituted */
TEST(VdmABAScan, ExpressionSignsAndTheDefinedName)
{
    struct Case
    {
        const char* line;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"q = 1 - 2", {12, 12, 10, 6, 10}},
        {"q = 1 + 2", {12, 12, 10, 5, 10}},
        {"q = (1 - 2)", {12, 12, 1, 10, 6, 10, 2}},
        {"q = 1.5-2", {12, 12, 11, 6, 10}},
        {"q = 2e3 + 1", {12, 12, 11, 5, 10}},
        {"q = b - 2", {12, 12, 12, 6, 10}},
        {"q = (b) + 2", {12, 12, 1, 12, 2, 5, 10}},
        /* only after "=" and "(" is an operand expected */
        {"q = -1 - -2", {12, 12, 4, 10, 6, 6, 10}},
        {"q = 3 \\\n+ 4", {12, 12, 10, 5, 10}},
        {"q = 2 * (+1)", {12, 12, 10, 8, 1, 3, 10, 2}},
        /* "a" is defined: it stays the name on the left, its value on the right */
        {"a = a + 1", {12, 12, 10, 5, 10}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Scan s;
        vdm_ABAScanDefParam(s.p, "a", 10, 7, nullptr, 0.);
        ASSERT_EQ(s.open(writeFile("signs" + std::to_string(++n) + ".inp",
                                   std::string("*PARAMETER\n") + c.line + "\n")),
                  0);
        ASSERT_EQ(s.next(), 1);
        ASSERT_EQ(s.read(4), 2);
        std::vector<int> kinds;
        for (int i = 0; i < s.count(); i++)
            kinds.push_back(s.kind(i));
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(s.value(1), "=");
    }
    Scan s;
    vdm_ABAScanDefParam(s.p, "a", 10, 7, nullptr, 0.);
    ASSERT_EQ(s.open(writeFile("defined.inp", "*PARAMETER\na = a + 1\n")), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(4), 2);
    EXPECT_EQ(s.value(0), "a");
    EXPECT_EQ(s.ival(2), 7);
}

TEST(VdmABAScan, IncludesResolveAgainstTopDeck)
{
    mkdir((tempDir() + "inc").c_str(), 0700);
    mkdir((tempDir() + "inc/Sub").c_str(), 0700);
    mkdir((tempDir() + "inc/other").c_str(), 0700);
    writeFile("inc/Sub/Mesh.inp", "*NODE\n1, 0, 0, 0\n");
    writeFile("inc/other/mid.inp", "** mid\n*INCLUDE, INPUT=Sub/Mesh.inp\n*ELSET, ELSET=E\n");
    writeFile("inc/more.inp", "2, 1, 0, 0\n3, 2, 0, 0\n");
    std::string top =
        writeFile("inc/top.inp", "*HEADING\n*INCLUDE, INPUT=other/mid.inp\n*NSET, NSET=N\n1,\n"
                                 "*include, input=more.inp\n4\n*END STEP\n");
    Scan s;
    ASSERT_EQ(s.open(top), 0);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "HEADING");
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "NODE");
    EXPECT_EQ(s.file(), tempDir() + "inc/Sub/Mesh.inp");
    EXPECT_EQ(s.line(), 1);
    ASSERT_EQ(s.read(1), 2);
    EXPECT_EQ(s.count(), 4);
    EXPECT_EQ(s.read(1), 1); /* the included file ends; the includer's keyword follows */
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "ELSET");
    EXPECT_EQ(s.file(), tempDir() + "inc/other/mid.inp");
    EXPECT_EQ(s.line(), 3);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "NSET");
    EXPECT_EQ(s.file(), top);
    EXPECT_EQ(s.line(), 3);
    /* the data of *NSET go on through the included file */
    std::vector<int> ids;
    int st;
    while ((st = s.read(1)) == 2)
        ids.push_back(s.ival(0));
    EXPECT_EQ(st, 1);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "ENDSTEP");
    EXPECT_EQ(s.line(), 7);
    EXPECT_EQ(s.next(), 4);
}

TEST(VdmABAScan, MissingIncludeByFlag)
{
    std::string top = writeFile("miss.inp", "*INCLUDE, INPUT=nowhere.inp\n*NODE\n");
    for (int flag : {1, 0})
    {
        Scan s;
        vdm_ABAScanSetParami(s.p, 4, flag);
        ASSERT_EQ(s.open(top), 0);
        ASSERT_EQ(s.next(), 1);
        EXPECT_EQ(s.keyword(), "NODE");
        EXPECT_EQ(vdm_ABAScanTakeError(s.p), flag ? 6 : 0);
        EXPECT_EQ(vdm_ABAScanTakeError(s.p), 0);
    }
}

TEST(VdmABAScan, SelfIncludeStopsAtFixedDepth)
{
    std::string top = writeFile("self.inp", "*INCLUDE, INPUT=self.inp\n*NODE\n");
    Scan s;
    ASSERT_EQ(s.open(top), 0);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "NODE");
    EXPECT_EQ(vdm_ABAScanTakeError(s.p), 12);
    int keywords = 1;
    while (s.next() == 1)
        keywords++;
    EXPECT_EQ(keywords, VDM_ABASCAN_MAXDEPTH + 1);
}

TEST(VdmABAScan, LimitsGiveStatus3)
{
    /* 129 parameters on continued keyword lines */
    std::string kw = "*ELEMENT";
    for (int i = 0; i < 129; i++)
        kw += ",\nA";
    kw += "\n";
    {
        Scan s;
        ASSERT_EQ(s.open(writeFile("many.inp", kw)), 0);
        EXPECT_EQ(s.next(), 3);
        EXPECT_EQ(s.count(), 0);
    }
    {
        /* a deck deep enough that the joined include path passes 1023 */
        std::string dir = tempDir();
        for (int i = 0; i < 4; i++)
        {
            dir += std::string(200, (char)('a' + i)) + "/";
            mkdir(dir.c_str(), 0700);
        }
        std::string top = dir + "deep.inp";
        std::ofstream(top, std::ios::binary)
            << "*INCLUDE, INPUT=" << std::string(200, 'y') << "\n*NODE\n";
        Scan s;
        ASSERT_EQ(s.open(top), 0);
        EXPECT_EQ(s.next(), 3);
        ASSERT_EQ(s.next(), 1);
        EXPECT_EQ(s.keyword(), "NODE");
    }
    {
        Scan s;
        ASSERT_EQ(s.open(writeFile("longline.inp", "*NODE\n" + std::string(300, '1') + "\n")), 0);
        ASSERT_EQ(s.next(), 1);
        EXPECT_EQ(s.read(1), 2); /* 255 characters */
        EXPECT_EQ(s.read(1), 2); /* the other 45 */
        EXPECT_EQ(s.read(1), 4);
    }
}

TEST(VdmABAScan, OpenFailures)
{
    Scan s;
    EXPECT_EQ(s.open(tempDir() + "absent.inp"), 6);
    EXPECT_EQ(s.open(writeFile("empty.inp", "")), 12);
    EXPECT_EQ(s.open(writeFile("binary.inp", std::string("\x01\x02\xff\xfe", 4))), 12);
    EXPECT_EQ(s.next(), 3);
}

TEST(VdmABAScan, SecondaryFileAndRewind)
{
    std::string sec = writeFile("nodes.dat", "1, 0., 1.\n2, 3., 4.\n");
    Scan s;
    ASSERT_EQ(s.open(writeFile("sec.inp", "*NODE, INPUT=nodes.dat\n*ELEMENT\n")), 0);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.value(0), "nodes.dat");
    int st = -1;
    /* a relative name is found beside the deck, not in the working folder */
    vdm_ABAScanOpenInput(s.p, "nodes.dat", &st);
    ASSERT_EQ(st, 0);
    vdm_ABAScanOpenInput(s.p, sec.c_str(), &st);
    EXPECT_EQ(st, 1);
    ASSERT_EQ(s.read(1), 2);
    EXPECT_EQ(s.file(), sec);
    EXPECT_EQ(s.line(), 2);
    ASSERT_EQ(s.read(1), 2);
    EXPECT_DOUBLE_EQ(s.dval(2), 4.0);
    EXPECT_EQ(s.read(1), 1);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "ELEMENT");
    EXPECT_EQ(s.line(), 2);
    vdm_ABAScanRewind(s.p);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "NODE");
    EXPECT_EQ(s.line(), 1);
}

TEST(VdmABAScan, RawLineKeepsText)
{
    Scan s;
    ASSERT_EQ(s.open(writeFile("raw.inp", "*HEADING\n   My Model, v2\n\n*NODE\n")), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(3), 2);
    char t[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanText(s.p, 0, t);
    EXPECT_STREQ(t, "My Model, v2");
    ASSERT_EQ(s.read(3), 2);
    EXPECT_EQ(s.count(), 1);
    vdm_ABAScanText(s.p, 0, t);
    EXPECT_STREQ(t, "");
    EXPECT_EQ(s.read(3), 1);
}
/* numbers read directly must come out as the kit's number scan gives them */
TEST(VdmABAScan, NumbersAgreeWithTheKitScan)
{
    const char* fields[] = {"-12", "+7", "1.5E-3", "123456789", "1234567890", "1.", "0.5E+2",
                            "1D3", ".5", "-0.25",  "3E2",       "1.5E",       "007"};
    std::string line;
    for (const char* f : fields)
        line += std::string(line.empty() ? "" : ", ") + f;
    Scan s;
    ASSERT_EQ(s.open(writeFile("numbers.inp", "*NODE\n" + line + "\n")), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(1), 2);
    ASSERT_EQ(s.count(), 13);
    for (int i = 0; i < 13; i++)
    {
        int kind = -1, iv = 0;
        double dv = 0;
        vut_numScan(fields[i], 0, &kind, &iv, &dv);
        EXPECT_EQ(s.kind(i), kind) << fields[i];
        EXPECT_EQ(s.ival(i), iv) << fields[i];
        EXPECT_DOUBLE_EQ(s.dval(i), dv) << fields[i];
    }
}
struct NumberLineCase
{
    const char* line;
    int mode;
    int status;
    std::vector<int> kinds;
    std::vector<double> values;
    const char* echo; /* the line as read back */
};

/* lines of numbers only, as most of a deck is, in the forms they take */
TEST(VdmABAScan, NumberLinesTable)
{
    const std::vector<NumberLineCase> cases = {
        {"1, 2.5e3, -3.e-2,", 1, 2, {1, 4, 4}, {1, 2500, -0.03}, "1, 2.5E3, -3.E-2,"},
        {"1, 2.5e3, -3.e-2,", 2, 5, {1, 4, 4}, {1, 2500, -0.03}, "1, 2.5E3, -3.E-2,"},
        {"\t7 ,\t8 ", 1, 2, {1, 1}, {7, 8}, "7 ,\t8 "},
        {"1,,3", 1, 2, {1, 0, 1}, {1, 0, 3}, "1,,3"},
        {"+2., -0.0, 1.E-2", 1, 2, {4, 4, 4}, {2, -0.0, 0.01}, "+2., -0.0, 1.E-2"},
        {"1, 2 3", 1, 3, {}, {}, "1, 2 3"},
        {"1, 2, 3 ,", 2, 5, {1, 1, 1}, {1, 2, 3}, "1, 2, 3 ,"},
        {"-", 1, 2, {}, {}, "-"},
    };
    std::string deck = "*NODE\n";
    for (const NumberLineCase& c : cases)
        deck += std::string(c.line) + "\n";
    Scan s;
    ASSERT_EQ(s.open(writeFile("numberlines.inp", deck)), 0);
    ASSERT_EQ(s.next(), 1);
    for (const NumberLineCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(s.read(c.mode), c.status);
        char t[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanLine(s.p, t);
        EXPECT_STREQ(t, c.echo);
        if (c.kinds.empty())
            continue;
        ASSERT_EQ(s.count(), (int)c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); i++)
        {
            EXPECT_EQ(s.kind((int)i), c.kinds[i]) << i;
            EXPECT_DOUBLE_EQ(s.dval((int)i), c.values[i]) << i;
        }
    }
    EXPECT_EQ(s.read(1), 4);
}

/* reals past the range of a double read as the kit's number scan reads
   them; a NUL byte in a data line is a syntax error for that line only */
TEST(VdmABAScan, RealsOutOfRangeAndNulBytes)
{
    const char* fields[] = {"1.E400", "-1.E400", "1.E-400", "2.5E-320", "0.000000000000000000001"};
    std::string line;
    for (const char* f : fields)
        line += std::string(line.empty() ? "" : ", ") + f;
    std::string deck = "*NODE\n" + line + "\n1, 2";
    deck += '\0';
    deck += ", 3\n4, 5\n";
    Scan s;
    ASSERT_EQ(s.open(writeFile("ranges.inp", deck)), 0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(1), 2);
    ASSERT_EQ(s.count(), 5);
    for (int i = 0; i < 5; i++)
    {
        int kind = -1, iv = 0;
        double dv = 0;
        vut_numScan(fields[i], 0, &kind, &iv, &dv);
        EXPECT_EQ(s.kind(i), kind) << fields[i];
        EXPECT_EQ(s.dval(i), dv) << fields[i];
    }
    EXPECT_EQ(s.read(1), 3);
    EXPECT_EQ(s.line(), 3);
    ASSERT_EQ(s.read(1), 2);
    EXPECT_EQ(s.line(), 4);
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.ival(0), 4);
    EXPECT_EQ(s.ival(1), 5);
}
/* lines of every length around the reader's sixteen-byte steps, with a NUL
   byte at places inside and at the ends of a step, LF or CRLF ends, and a
   last line without a line end: each raw line is its bytes with the NUL
   read as 0x7f, and the lines count on */
TEST(VdmABAScan, RawLinesOfEveryLengthWithNulBytes)
{
    const int lengths[] = {1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 49, 100, 200, 253, 254};
    const int nulAt[] = {-1, 0, 1, 14, 15, 16, 17, 31, 32, 100};
    for (const char* eol : {"\n", "\r\n"})
    {
        std::string deck = "*HEADING\n";
        std::vector<std::string> want;
        for (int len : lengths)
            for (int at : nulAt)
            {
                /* a line past 255 bytes with its end is read in pieces */
                if (at >= len || len + strlen(eol) > VDM_ABASCAN_TEXTLEN - 1)
                    continue;
                std::string l;
                for (int i = 0; i < len; i++)
                    l += (char)('A' + (i * 7 + len) % 26);
                std::string shown = l;
                if (at >= 0)
                {
                    l[(size_t)at] = '\0';
                    shown[(size_t)at] = (char)0x7f;
                }
                deck += l + eol;
                want.push_back(shown);
            }
        deck += "LASTLINE";
        want.push_back("LASTLINE");
        Scan s;
        ASSERT_EQ(s.open(writeFile(std::string("nul") + (eol[0] == '\r' ? "crlf" : "lf") + ".inp", deck)), 0);
        ASSERT_EQ(s.next(), 1);
        for (size_t k = 0; k < want.size(); k++)
        {
            ASSERT_EQ(s.read(3), 2) << k;
            char t[VDM_ABASCAN_TEXTLEN];
            vdm_ABAScanText(s.p, 0, t);
            EXPECT_EQ(std::string(t), want[k]) << "line " << k << " of the " << (eol[0] == '\r' ? "CRLF" : "LF") << " deck";
            EXPECT_EQ(s.line(), (int)k + 2);
        }
        EXPECT_NE(s.read(3), 2);
    }
}

/* reals of every length read exactly as strtod reads them, bit for bit */
TEST(VdmABAScan, RealsReadAsStrtodReadsThem)
{
    std::mt19937 rng(120);
    std::vector<std::string> fields;
    std::string deck = "*NODE\n";
    for (int line = 0; line < 400; line++)
    {
        for (int k = 0; k < 8; k++)
        {
            std::string f = rng() % 3 == 0 ? "-" : (rng() % 5 == 0 ? "+" : "");
            int ndig = 1 + (int)(rng() % 9), nfrac = (int)(rng() % 12);
            for (int d = 0; d < ndig; d++)
                f += (char)('0' + rng() % 10);
            f += '.';
            for (int d = 0; d < nfrac; d++)
                f += (char)('0' + rng() % 10);
            fields.push_back(f);
            deck += f + (k < 7 ? ", " : "\n");
        }
    }
    Scan s;
    ASSERT_EQ(s.open(writeFile("reals.inp", deck)), 0);
    ASSERT_EQ(s.next(), 1);
    for (size_t i = 0; i < fields.size(); i += 8)
    {
        ASSERT_EQ(s.read(1), 2);
        ASSERT_EQ(s.count(), 8);
        for (int k = 0; k < 8; k++)
        {
            EXPECT_EQ(s.kind(k), 4) << fields[i + (size_t)k];
            EXPECT_EQ(s.dval(k), std::strtod(fields[i + (size_t)k].c_str(), nullptr))
                << fields[i + (size_t)k];
        }
    }
}

/* The fields of a line of numbers as the kit's own number scan reads each
   one of them: text, kind and values, every value in the arrays as index
   by index; integers and reals of every length up to and past the plain
   forms, signs, blanks, empty fields, and fields at the end of the longest
   line. */
TEST(VdmABAScan, NumberFieldsTextsAndValuesAsTheKitScanGivesThem)
{
    std::vector<std::string> lines = {
        "1, 12, 123, 1234, 12345, 123456, 1234567, 12345678, 123456789, 1234567890",
        "-1, +12, -0, 00000000, 000000001, 99999999, 100000000, 999999999, -999999999",
        "0., 1.5, 12345678.1234567, 1234567.12345678, 123456789012345.0, 1.123456789012345",
        "-0.0, +0.5, 7., 0.000000001, 12345678901234.56, 0.1234567890123456",
        " 5 ,\t6\t, 7 ,  ",
        "1,,3,,",
        "12345678901234567890, 1.2",
    };
    /* a line as long as lines are read (254 characters and its end): its
       last fields lie where fewer than eight
       bytes of the buffer are left */
    std::string longest = "1";
    while (longest.size() < 240)
        longest += ", 7";
    longest += ", 123456.7";
    while (longest.size() < 254)
        longest.insert(2, " ");
    ASSERT_EQ(longest.size(), 254u);
    lines.push_back(longest);
    std::string deck = "*NODE\n";
    for (const std::string& l : lines)
        deck += l + "\n";
    Scan s;
    ASSERT_EQ(s.open(writeFile("numberfields.inp", deck)), 0);
    ASSERT_EQ(s.next(), 1);
    for (const std::string& l : lines)
    {
        SCOPED_TRACE(l);
        ASSERT_EQ(s.read(1), 2);
        std::vector<std::string> fields;
        size_t from = 0;
        for (size_t comma; (comma = l.find(',', from)) != std::string::npos; from = comma + 1)
            fields.push_back(l.substr(from, comma - from));
        fields.push_back(l.substr(from));
        for (std::string& f : fields)
        {
            f.erase(0, f.find_first_not_of(" \t") == std::string::npos
                           ? f.size()
                           : f.find_first_not_of(" \t"));
            f.erase(f.find_last_not_of(" \t") + 1);
        }
        if (fields.size() > 1 && fields.back().empty())
            fields.pop_back(); /* a line ending with a comma */
        ASSERT_EQ(s.count(), (int)fields.size());
        const int* ints = vdm_ABAScanIntegers(s.p);
        const double* reals = vdm_ABAScanDoubles(s.p);
        /* values first: the texts are asked for after them */
        for (size_t i = 0; i < fields.size(); i++)
        {
            int kind = 0, iv = 0;
            double dv = 0;
            if (!fields[i].empty())
                vut_numScan(fields[i].c_str(), 0, &kind, &iv, &dv);
            EXPECT_EQ(s.kind((int)i), kind) << fields[i];
            EXPECT_EQ(s.ival((int)i), iv) << fields[i];
            EXPECT_EQ(s.dval((int)i), dv) << fields[i];
            EXPECT_EQ(ints[i], iv) << fields[i];
            EXPECT_EQ(reals[i], dv) << fields[i];
        }
        for (size_t i = 0; i < fields.size(); i++)
        {
            EXPECT_EQ(s.value((int)i), fields[i]);
            EXPECT_EQ(s.param((int)i), "");
        }
    }
    EXPECT_EQ(s.read(1), 4);
}

/* The texts given are always those of the line read last: a line whose
   texts were never asked for leaves nothing behind, for data lines and
   for the keyword line that ends them. */
TEST(VdmABAScan, TextsAreThoseOfTheLineReadLast)
{
    Scan s;
    ASSERT_EQ(s.open(writeFile("lasttexts.inp",
                               "*NODE\n11, 1.5, 2.5\n22, 3.5\n33, ABC, 4\n44, 5.5\n*ELEMENT, "
                               "TYPE=S4R, ELSET=ONE\n1, 2, 3, 4, 5\n")),
              0);
    ASSERT_EQ(s.next(), 1);
    ASSERT_EQ(s.read(1), 2);
    ASSERT_EQ(s.read(1), 2);
    EXPECT_EQ(s.value(0), "22");
    EXPECT_EQ(s.value(1), "3.5");
    EXPECT_EQ(s.value(2), "");
    ASSERT_EQ(s.read(1), 2);
    EXPECT_EQ(s.value(0), "33");
    EXPECT_EQ(s.value(1), "ABC");
    ASSERT_EQ(s.read(1), 2);
    char t[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanText(s.p, 0, t);
    EXPECT_STREQ(t, "44");
    EXPECT_EQ(s.read(1), 1);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(s.keyword(), "ELEMENT");
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.param(0), "TYPE");
    EXPECT_EQ(s.value(0), "S4R");
    EXPECT_EQ(s.param(1), "ELSET");
    EXPECT_EQ(s.value(1), "ONE");
    ASSERT_EQ(s.read(1), 2);
    ASSERT_EQ(s.count(), 5);
    EXPECT_EQ(s.value(4), "5");
    EXPECT_EQ(s.param(1), "");
}

/* The lines that are not empty between a keyword and the next one, told
   from the bytes of the file with the reader left where it was: comments
   count, blank lines do not, an asterisk inside a line or a comment does
   not end the count; blocks longer than the pieces the file is looked at
   in, with the next keyword or a comment right where a piece ends. */
TEST(VdmABAScan, LinesAheadOfAKeywordCounted)
{
    struct Case
    {
        const char* what;
        std::string data;
        int lines;
    };
    std::string longblock;
    while (longblock.size() < 65536 - 7)
        longblock += "1, 2.\n";
    const int longlines = (int)(longblock.size() / 6);
    /* the keyword's asterisk is the first byte of the second piece */
    std::string atedge = (longblock + longblock).substr(0, 65536 - 1) + "\n";
    /* runs of one to five line ends, CR LF ends among them, across pieces */
    std::string blanks;
    int blanklines = 0;
    for (int k = 0; blanks.size() < 3 * 65536; k++, blanklines++)
        blanks += std::string(k % 3 ? "12, 3." : "4, 5.\r") + std::string((size_t)(1 + k % 5), '\n');
    const std::vector<Case> cases = {
        {"plain", "1, 2\n3, 4\n5, 6\n", 3},
        {"comments and blank lines", "1, 2\n** note * here\n\n\n3, 4\r\n\r\n", 4},
        {"none", "", 0},
        {"longer than a piece", longblock + longblock, 2 * longlines},
        /* whole lines of six bytes, a cut one, then the keyword */
        {"keyword where a piece begins", atedge, (65536 - 1) / 6 + 1},
        {"comment where a piece ends", longblock + "*" + "*c\n7, 8\n", longlines + 2},
        {"blank lines between many", blanks, blanklines},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string deck = "*NODE\n" + c.data + "*ELEMENT, TYPE=T3D2\n1, 1, 2\n";
        Scan s;
        ASSERT_EQ(s.open(writeFile("ahead.inp", deck)), 0);
        ASSERT_EQ(s.next(), 1);
        EXPECT_EQ(vdm_ABAScanCountLines(s.p, 1 << 30), c.lines);
        EXPECT_EQ(vdm_ABAScanCountLines(s.p, 2), std::min(2, c.lines));
        /* the reader reads on from where it was */
        int st = 0;
        while ((st = s.read(1)) == 2)
            ;
        EXPECT_EQ(st, 1);
        ASSERT_EQ(s.next(), 1);
        EXPECT_EQ(s.keyword(), "ELEMENT");
        EXPECT_EQ(vdm_ABAScanCountLines(s.p, 100), 1);
    }
    /* the last keyword's lines run to the end of the file */
    Scan s;
    ASSERT_EQ(s.open(writeFile("ahead.inp", "*NODE\n1, 2\n3, 4\n")), 0);
    ASSERT_EQ(s.next(), 1);
    EXPECT_EQ(vdm_ABAScanCountLines(s.p, 1 << 30), 2);
}

TEST(VdmABAScan, DataLinesPassedOverAtOnceByTheReadingsAfterTheFirst)
{
    mkdir((tempDir() + "skip").c_str(), 0700);
    writeFile("skip/more.inp", "2,\n3\n");
    writeFile("skip/sub.inp", "*NSET, NSET=S\n7\n8\n");
    const std::string longline(600, '9');
    const std::string top = writeFile(
        "skip/top.inp", "*HEADING\ntitle line\n** comment\n*NODE\n1, 0, 0, 0\n\n2, 1, 0, 0\n"
                        "** inside\n" +
                            longline +
                            "\r\n*ELEMENT, TYPE=S4R,\nELSET=E\n1, 1, 2, 3, 4\n*NSET, NSET=N\n1,\n"
                            "*include, input=more.inp\n4\n*ELSET, ELSET=F\n1\n"
                            "*INCLUDE, INPUT=sub.inp\n9\n*ELSET, ELSET=G\n5\n6");
    struct Met
    {
        std::string keyword, file;
        int line;
        std::vector<int> data; /* first fields of the data lines, read in the first reading only */
        bool operator==(const Met& o) const
        {
            return keyword == o.keyword && file == o.file && line == o.line;
        }
    };
    Scan s;
    ASSERT_EQ(s.open(top), 0);
    std::vector<Met> first;
    int st;
    while ((st = s.next()) != 4)
    {
        ASSERT_EQ(st, 1);
        first.push_back({s.keyword(), s.file(), s.line(), {}});
        /* one keyword's data read as a handler reads them, the next passed over */
        const int mode = first.size() % 2 || first.size() == 4 || first.size() == 6 ? 1 : 3;
        while ((st = s.read(mode)) == 2)
            first.back().data.push_back(s.ival(0));
    }
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[3].data, (std::vector<int>{1, 2, 3, 4}));
    /* the data of *NSET, NSET=S run to the end of its file and on in the
       includer */
    EXPECT_EQ(first[5].data, (std::vector<int>{7, 8, 9}));
    const std::vector<int> passedOver = {1, 1, 1, 0, 0, 1, 1};
    for (int reading = 2; reading <= 3; reading++)
    {
        vdm_ABAScanRewind(s.p);
        std::vector<Met> again;
        std::vector<int> skipped;
        while ((st = s.next()) != 4)
        {
            ASSERT_EQ(st, 1);
            again.push_back({s.keyword(), s.file(), s.line(), {}});
            skipped.push_back(vdm_ABAScanSkipData(s.p));
            if (!skipped.back())
                while ((st = s.read(again.size() == 4 ? 1 : 3)) == 2)
                    again.back().data.push_back(s.ival(0));
            if (reading == 3 && again.size() == 6)
            {
                EXPECT_EQ(s.file(), top); /* back in the includer */
            }
        }
        EXPECT_EQ(again, first) << "reading " << reading;
        EXPECT_EQ(skipped, passedOver) << "reading " << reading;
        ASSERT_EQ(again.size(), 7u);
        /* the data after a block passed over are where they were */
        EXPECT_EQ(again[3].data, first[3].data);
        EXPECT_EQ(again[0].line, 1);
        EXPECT_EQ(again[1].line, 4);
        /* the long line counts once a 255-character piece; the keyword's
           line is its continuation's */
        EXPECT_EQ(again[2].line, 13);
        EXPECT_EQ(again[6].keyword, "ELSET");
        EXPECT_EQ(again[6].file, top);
        EXPECT_EQ(again[6].line, 23);
    }
}
/* Where two readers differ in what can be seen of the line read last:
   status, fields, values (the slots past the fields too), line number;
   texts, the line itself and the file when asked, which is not every
   line. Empty when they agree. */
std::string differ(Scan& a, int sa, Scan& b, int sb, bool texts, bool line)
{
    if (sa != sb || a.count() != b.count() || a.line() != b.line())
        return "status " + std::to_string(sa) + "/" + std::to_string(sb) + " fields " +
               std::to_string(a.count()) + "/" + std::to_string(b.count()) + " line " +
               std::to_string(a.line()) + "/" + std::to_string(b.line());
    const int* ia = vdm_ABAScanIntegers(a.p);
    const int* ib = vdm_ABAScanIntegers(b.p);
    const double* da = vdm_ABAScanDoubles(a.p);
    const double* db = vdm_ABAScanDoubles(b.p);
    for (int k = 0; k < a.count() + 3 && k < VDM_ABASCAN_MAXTOKENS; k++)
        if (a.kind(k) != b.kind(k) || ia[k] != ib[k] || std::memcmp(&da[k], &db[k], sizeof da[k]))
            return "field " + std::to_string(k) + ": " + std::to_string(a.kind(k)) + "/" +
                   std::to_string(ia[k]) + "/" + std::to_string(da[k]) + " against " +
                   std::to_string(b.kind(k)) + "/" + std::to_string(ib[k]) + "/" +
                   std::to_string(db[k]);
    if (texts)
        for (int k = 0; k < a.count(); k++)
            if (a.value(k) != b.value(k))
                return "text " + std::to_string(k) + ": " + a.value(k) + " against " + b.value(k);
    if (line)
    {
        char ta[VDM_ABASCAN_TEXTLEN], tb[VDM_ABASCAN_TEXTLEN];
        vdm_ABAScanLine(a.p, ta);
        vdm_ABAScanLine(b.p, tb);
        if (strcmp(ta, tb) || a.file() != b.file())
            return std::string("line ") + ta + " against " + tb + " in " + a.file() + " against " +
                   b.file();
    }
    return "";
}

/* Long blocks of number lines split ahead read as one by one: the same
   status, fields, values, texts and line numbers line by line, whatever
   cuts the runs of plain lines (a comment, a blank line, forms of numbers
   read one by one, a keyword, an include, a line with no end), a
   continued element line, a line the text pieces cut, and a read in
   another mode in the middle of a run. */
TEST(VdmABAScan, LinesSplitAheadReadAsOneByOne)
{
    auto node = [](int i)
    {
        char t[96];
        std::snprintf(t, sizeof t, "%d, %.3f, %.2f, %d.\n", i, (i % 997) * 0.125, (i / 997) * 0.5,
                      i % 7);
        return std::string(t);
    };
    auto elem = [](int e)
    {
        char t[96];
        std::snprintf(t, sizeof t, "%d, %d, %d, %d, %d\n", e, e, e + 1, e + 2, e + 3);
        return std::string(t);
    };
    std::string deck = "*HEADING\nsplit ahead\n*NODE, NSET=ALL\n";
    /* a run is split ahead again after a line read one by one when it was
       long: each cut meets lines split ahead up to the NUL byte */
    const std::map<int, std::string> nodeCuts = {
        {34000, "** a note\n"},
        {34001, "\n"},
        {40001, "7, 9.5, 9.5, 9.5\n"},
        {45000, "45000 , 1.5 ,2.5,3.75 \n"},
        {67500, "\t67500, 1., 2.\r\n"},
        {68000, "68000, " + std::string(300, ' ') + "1., 2.\n"},
        {69000, std::string("69000, 2.\0, 3.\n", 15)},
        {70000, "70000, 1.e-3, 2., 3.\n"},
        {71000, "1 2, 3., 4.\n"},
        {72000, "72000, <q>, 2., 3.\n"},
        {73000, "73000, 1234567890, 2.\n"},
        {80000, "*NODE, NSET=B\n"},
        {85000, "*INCLUDE, INPUT=aheadpart.inp\n"},
    };
    /* lines 1 .. n of a block, those of cuts in place of theirs */
    auto block = [&deck](int n, const std::map<int, std::string>& cuts, std::string (*line)(int))
    {
        for (int i = 1; i <= n; i++)
        {
            auto cut = cuts.find(i);
            deck += cut != cuts.end() ? cut->second : line(i);
        }
    };
    block(90000, nodeCuts, node);
    deck += "*ELEMENT, TYPE=S4R, ELSET=E\n";
    const std::map<int, std::string> elemCuts = {
        {35000, "35000, 1, 2,\n3, 4\n"},
        {36000, "36000, 1, 2, 3,\n  4\n"},
        {40000, "**\n"},
        {60000, "60000, 1, 2, 3, 4, 5\n"},
        {70000, "*include, input=aheadpart.inp\n"},
    };
    block(90000, elemCuts, elem);
    deck += "*NODE\n";
    for (int i = 100001; i <= 170000; i++)
        deck += node(i);
    deck.pop_back(); /* the last line has no line end */
    std::string part;
    for (int i = 200001; i <= 203000; i++)
        part += node(i);
    writeFile("aheadpart.inp", part + "** end of the part\n");
    const std::string top = writeFile("aheadtop.inp", deck);
    /* pieces of the default size, and pieces so short that many lines are
       cut by their ends */
    for (const char* bytes : {"", "700"})
    {
        SCOPED_TRACE(std::string("piece bytes ") + bytes);
        if (*bytes)
            setenv("CORVEX_ABAQUS_AHEAD_BYTES", bytes, 1);
        Scan ahead, one;
        unsetenv("CORVEX_ABAQUS_AHEAD_BYTES");
        for (Scan* s : {&ahead, &one})
        {
            ASSERT_EQ(s->open(top), 0);
            vdm_ABAScanDefParam(s->p, "q", 11, 0, nullptr, 2.5);
        }
        int lines = 0, blocks = 0;
        for (;;)
        {
            const int a = ahead.next();
            ASSERT_EQ(a, one.next());
            if (a == 4)
                break;
            ASSERT_EQ(a, 1);
            ASSERT_EQ(ahead.keyword(), one.keyword());
            ASSERT_EQ(ahead.line(), one.line());
            const int mode = ahead.keyword() == "ELEMENT" ? 2 : 1;
            vdm_ABAScanReadAhead(ahead.p, mode, vdm_ABAScanCountLines(ahead.p, 1 << 30));
            blocks++;
            for (int n = 0;; n++, lines++)
            {
                /* another mode in the middle of a run of the last block */
                const int m = blocks == 5 && n == 30000 ? 3 : mode;
                const int sa = ahead.read(m), so = one.read(m);
                const bool texts = n % 5 == 0, line = n % 7 == 0;
                ASSERT_EQ(differ(ahead, sa, one, so, texts, line), "") << "line " << n;
                if (sa == 1 || sa == 4)
                    break;
            }
        }
        EXPECT_EQ(blocks, 5);
        EXPECT_GT(lines, 250000);
    }
}
} // namespace test_vdm_abascan
