// Numbers of XJF text data lines: the sscanf-free readers must give what
// sscanf and strtoll give for every form a file may hold, and the line
// reader must hand the same lines and pieces to them as it always has.
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJONumberScan.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_numbers
{
using XJFTestFiles::TempFile;

// Opens the input without parsing it.
class LineProbe : public XJFParser
{
  public:
    using XJFParser::OpenInput;
};

// Bitwise, so that -0 and nan compare as the values they are.
bool SameFloats(const float* a, const float* b, int n)
{
    return std::memcmp(a, b, sizeof(float) * static_cast<size_t>(n)) == 0;
}

// What sscanf makes of a line with "%d %f %f %f" (withID) or "%f %f %f".
void ScanfFloats(const char* line, bool withID, int* id, float v[3])
{
    if (withID)
        std::sscanf(line, "%d %f %f %f", id, &v[0], &v[1], &v[2]);
    else
        std::sscanf(line, "%f %f %f", &v[0], &v[1], &v[2]);
}

// The fast reader either declines or matches sscanf exactly; answers
// whether it took the line itself.
bool CheckFloatLine(const std::string& line, bool withID)
{
    int idFast = -7;
    int idScanf = -7;
    float fast[3] = {-1.0f, -2.0f, -3.0f};
    float slow[3] = {-1.0f, -2.0f, -3.0f};
    const char* p = line.c_str();
    const bool taken =
        XJNumberScan::ScanFloats(p, p + std::strlen(p), withID ? &idFast : nullptr, fast, 3);
    ScanfFloats(p, withID, &idScanf, slow);
    if (taken)
    {
        EXPECT_TRUE(SameFloats(fast, slow, 3))
            << "line \"" << line << "\": " << fast[0] << " " << fast[1] << " " << fast[2]
            << " against " << slow[0] << " " << slow[1] << " " << slow[2];
        EXPECT_EQ(idFast, idScanf) << "line \"" << line << "\"";
    }
    return taken;
}

bool CheckIntLine(const std::string& line)
{
    int fast[4] = {-1, -2, -3, -4};
    int slow[4] = {-1, -2, -3, -4};
    const char* p = line.c_str();
    const bool taken = XJNumberScan::ScanInts(p, p + std::strlen(p), fast, 4);
    std::sscanf(p, "%d %d %d %d", &slow[0], &slow[1], &slow[2], &slow[3]);
    if (taken)
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(fast[k], slow[k]) << "line \"" << line << "\" value " << k;
    }
    return taken;
}

bool CheckDecimal(const std::string& text)
{
    long long fast = 0;
    const char* fastEnd = nullptr;
    const bool taken = XJNumberScan::ParseDecimal(text.c_str(), &fast, &fastEnd);
    char* slowEnd = nullptr;
    const long long slow = std::strtoll(text.c_str(), &slowEnd, 10);
    if (taken)
    {
        EXPECT_EQ(fast, slow) << "text \"" << text << "\"";
        EXPECT_EQ(fastEnd, slowEnd) << "text \"" << text << "\"";
    }
    return taken;
}

struct FormCase
{
    const char* line;
    bool plain; // a form the fast reader must take itself
};

// The forms data lines hold, and the odd ones that go to sscanf.
const FormCase kFloatForms[] = {
    {"1 2 3", true},
    {"  1.5 -2.25 3e2\n", true},
    {"\t0.5\t0.25\t0.125\r\n", true},
    {"1e3 1E-3 1e+3", true},
    {"1. -.5 +.5", true},
    {"-0 +0 0.0", true},
    {"007 0.10 -0.000", true},
    {"3.4028235e38 -3.4028235e38 1.17549435e-38", true},
    {"1e-40 1.4e-45 0.1000000000000000055511151231257827", true},
    {"123456789012345678901234567890 1 2", true},
    {"1", true},
    {"1 2", true},
    {"\v1\f2 3", true},
    {"1,2,3", false},
    {"1, 2, 3", false},
    {"1e39 2 3", false},
    {"1e-50 2 3", false},
    {"-1e999 2 3", false},
    {"0x1p3 2 3", false},
    {"inf nan -infinity", false},
    {"1e 2 3", false},
    {"1e+ 2 3", false},
    {". 2 3", false},
    {"- 2 3", false},
    {"+-1 2 3", false},
    {"--1 2 3", false},
    {"1.5.5 2 3", false},
    {"12abc 3 4", false},
    {"abc", false},
    {"1 2 3abc", false},
};

TEST(XjfNumbers, EveryFloatFormReadsAsSscanfReadsIt)
{
    for (const FormCase& c : kFloatForms)
    {
        SCOPED_TRACE(c.line);
        const bool taken = CheckFloatLine(c.line, false);
        // The same values behind a node ID.
        const bool takenWithID = CheckFloatLine(std::string("17 ") + c.line, true);
        if (c.plain)
        {
            EXPECT_TRUE(taken);
            EXPECT_TRUE(takenWithID);
        }
    }
    for (const char* idForm : {"+5 1 2 3", "-5 1 2 3", "0005 1 2 3", "123456789 1 2 3",
                               "1234567890 1 2 3", "99999999999 1 2 3", "1.5 1 2 3", "x 1 2 3"})
        CheckFloatLine(idForm, true);
}

TEST(XjfNumbers, EveryIntFormReadsAsSscanfAndStrtollReadIt)
{
    for (const char* line : {"1 2 3 4", "  -1\t+2 007 0", "123456789 -123456789 1 2", "1 2",
                             "\t\r\n", "2147483647 -2147483648 1 2", "99999999999 1 2 3",
                             "1.5 2 3 4", "1,2,3,4", "1e3 2 3 4", "- 1 2 3", "+-1 2 3 4"})
        CheckIntLine(line);
    EXPECT_TRUE(CheckIntLine("1 -2 +3 0004"));
    for (const char* text :
         {"0", "-0", "+17", "123456789012345678", "1234567890123456789", "99999999999999999999",
          "-99999999999999999999", "12abc", "abc", "-", "+", "\v12", "  12", "1e3", "0x10"})
        CheckDecimal(text);
    EXPECT_TRUE(CheckDecimal("-123456789012345678"));
}

// Random lines over the characters numbers are made of: whatever the fast
// readers take must be what sscanf and strtoll make of it.
TEST(XjfNumbers, RandomLinesReadAsSscanfReadsThem)
{
    std::mt19937 random(20261217u);
    const char alphabet[] = "0123456789012345678901234567890123456789..--++eE  \t,xinfa\r";
    const int alphabetSize = static_cast<int>(sizeof(alphabet) - 1);
    int takenFloat = 0;
    int takenInt = 0;
    int takenDecimal = 0;
    for (int i = 0; i < 200000; ++i)
    {
        std::string line;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k)
            line.push_back(alphabet[random() % alphabetSize]);
        takenFloat += CheckFloatLine(line, false) ? 1 : 0;
        takenFloat += CheckFloatLine(line, true) ? 1 : 0;
        takenInt += CheckIntLine(line) ? 1 : 0;
        takenDecimal += CheckDecimal(line) ? 1 : 0;
        if (HasFailure())
            break;
    }
    // Otherwise the comparisons above compared nothing.
    EXPECT_GT(takenFloat, 0);
    EXPECT_GT(takenInt, 0);
    EXPECT_GT(takenDecimal, 0);
}

// A file's node block reads every form as sscanf reads it.
TEST(XjfNumbers, NodeBlockTakesEveryFormAsBefore)
{
    // Vertical tab and form feed would make the file binary.
    std::vector<std::string> lines;
    for (const FormCase& c : kFloatForms)
        if (!std::strpbrk(c.line, "\v\f"))
            lines.push_back(c.line);
    std::string content = "*XJF-1.00\n*NODES 1\n";
    for (const std::string& line : lines)
        content += line + "\n";
    TempFile file(content);
    XJFParser parser(nullptr, file.path.c_str());
    ASSERT_TRUE(parser.ParseFile(nullptr));
    XJFNodeBlock* pBlock = static_cast<XJFNodeBlock*>(parser.FindBlock(XJF_BLOCK_NODES, 1));
    ASSERT_NE(pBlock, nullptr);
    ASSERT_TRUE(pBlock->ReadBlock());
    const int n = static_cast<int>(lines.size());
    ASSERT_EQ(pBlock->GetNumItems(), n);
    for (int i = 0; i < n; ++i)
    {
        SCOPED_TRACE(lines[i]);
        float expected[3] = {0.0f, 0.0f, 0.0f};
        int unused = 0;
        ScanfFloats(lines[i].c_str(), false, &unused, expected);
        EXPECT_TRUE(SameFloats(&pBlock->GetNodes()[i].x, expected, 3));
    }
    // Anchors: what sscanf itself gives for some of them.
    auto node = [&](const char* line)
    {
        for (int i = 0; i < n; ++i)
            if (lines[i] == line)
                return pBlock->GetNodes()[i];
        ADD_FAILURE() << line;
        return XJVector(0, 0, 0);
    };
    EXPECT_EQ(node("  1.5 -2.25 3e2\n"), XJVector(1.5f, -2.25f, 300.0f));
    EXPECT_EQ(node("1. -.5 +.5"), XJVector(1.0f, -0.5f, 0.5f));
    EXPECT_EQ(node("1,2,3"), XJVector(1, 0, 0)); // sscanf stops at the comma
    EXPECT_TRUE(std::isinf(node("1e39 2 3").x));
    EXPECT_EQ(node("1e-50 2 3"), XJVector(0, 2, 3));
    EXPECT_EQ(node("0x1p3 2 3"), XJVector(8, 2, 3));
    EXPECT_EQ(node("1 2"), XJVector(1, 2, 0));
}

// A data line longer than a line piece comes back in two pieces, a number
// across the cut included, in both passes alike.
TEST(XjfNumbers, NumberAcrossTheLinePieceCut)
{
    std::string longLine = "1 2 ";
    longLine += std::string(XJF_LINE_PIECE - 2 - longLine.size(), ' ');
    longLine += "12345 6 7";
    ASSERT_EQ(longLine.substr(XJF_LINE_PIECE - 2, 4), "1234");
    TempFile file("*XJF-1.00\n*NODES 1\n" + longLine + "\n8 9 10\n*RESULTS 5\n%PER_NODE #1\n" +
                  longLine + "\n");
    XJFParser parser(nullptr, file.path.c_str());
    ASSERT_TRUE(parser.ParseFile(nullptr));
    XJFNodeBlock* pNodes = static_cast<XJFNodeBlock*>(parser.FindBlock(XJF_BLOCK_NODES, 1));
    ASSERT_NE(pNodes, nullptr);
    ASSERT_TRUE(pNodes->ReadBlock());
    ASSERT_EQ(pNodes->GetNumItems(), 3);
    // The first piece ends in "12", the second starts with "345".
    EXPECT_EQ(pNodes->GetNodes()[0], XJVector(1, 2, 12));
    EXPECT_EQ(pNodes->GetNodes()[1], XJVector(345, 6, 7));
    EXPECT_EQ(pNodes->GetNodes()[2], XJVector(8, 9, 10));

    XJFResultBlock* pResults = static_cast<XJFResultBlock*>(parser.FindBlock(XJF_BLOCK_RESULTS, 5));
    ASSERT_NE(pResults, nullptr);
    ASSERT_TRUE(pResults->ReadBlock());
    ASSERT_EQ(pResults->GetNumItems(), 2);
    EXPECT_EQ(pResults->GetValues()[0], 1.0f);
    EXPECT_EQ(pResults->GetValues()[1], 345.0f);
}

// The line view and the string reader give the same lines, pieces, line
// counts and pushed-back lines.
TEST(XjfNumbers, LineViewMatchesReadLine)
{
    const std::string content =
        "*XJF-1.00\n! comment\n\n  \t\r\n1 2 3\r\n#x\n;y\n" + std::string(9000, '7') + "\nlast";
    TempFile file(content);
    LineProbe byString;
    LineProbe byView;
    ASSERT_TRUE(byString.OpenInput(file.path.c_str()));
    ASSERT_TRUE(byView.OpenInput(file.path.c_str()));
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const XJString line = byString.ReadLine();
        int length = -1;
        const char* pView = byView.ReadLineView(&length);
        EXPECT_EQ(std::string(pView, static_cast<size_t>(length)), std::string(~line));
        EXPECT_EQ(byView.GetLineCounter(), byString.GetLineCounter());
        EXPECT_EQ(std::string(~byView.GetCurrentLine()), std::string(~line));
        if (i == 2)
        {
            byString.PushBackLine();
            byView.PushBackLine();
            EXPECT_EQ(std::string(byView.ReadLineView()), std::string(~byString.ReadLine()));
        }
    }
}
} // namespace test_xjf_numbers
