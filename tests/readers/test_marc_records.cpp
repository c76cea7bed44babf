// The record file primitives in all three forms, the scan records and the
// post-code names and result list of MARC post files.
#include "XJFortranFile.h"
#include "XJMARCRecords.h"
#include "XJMARCResultVariables.h"

#include "MarcPostWriter.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace test_marc_records
{
using namespace marc_post_writer;

// A failed write is recorded but does not stop the test, and the path comes back either way, so
// the ASSERT on Open in the callers is what ends a test that has no file.
std::string WriteBytes(corvex_test::TempFolder& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.Path(name);
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
}

TEST(MarcFortranFile, ReadsTheSameRecordsInEveryForm)
{
    corvex_test::TempFolder dir("marcff_");
    // Four binary forms pair record markers on or off with swapped bytes on or off; the fifth is
    // text, where neither setting applies.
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
        // The reader is told the form rather than left to find it out, so these three settings
        // have to match the emitter before the first record is read.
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
            // In text the line feed stays part of the string, while the binary branch below gets
            // the three characters alone.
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
        // All four records are used up, so even a one-value read has to fail here in each form.
        EXPECT_FALSE(file.ReadIntRecord(v, 1));
    }
}

TEST(MarcFortranFile, EdgeCasesOfRecordsPointsAndText)
{
    corvex_test::TempFolder dir("marcff_");
    Emitter e(Form{false, true, false, true});
    // An empty record still has its leading and trailing length words, so reading zero values has
    // to move 8 bytes on, or the floats after it would be read from the wrong place.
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
    // The nines show that the third coordinate is really written: the record holds two values, and
    // the reader sets z to 0 instead of leaving it as it was.
    float point[3] = {9, 9, 9};
    ASSERT_TRUE(file.ReadPointRecord(point, false));
    EXPECT_FLOAT_EQ(point[0], 3.0f);
    EXPECT_FLOAT_EQ(point[1], 4.0f);
    EXPECT_FLOAT_EQ(point[2], 0.0f);
    XJString text;
    file.SetRecordMarkers(false);
    // Five characters are asked for and ten bytes are left, yet two come back. That fits one
    // character to each four-byte word: two whole words, with two bytes over.
    EXPECT_EQ(file.ReadChars(text, 5), 2);
    EXPECT_STREQ(~text, "xx");

    // A failed read inside a record still steps over the trailing word.
    Emitter g(Form{false, true, false, true});
    g.Ints({1});
    // The cut at 8 bytes keeps the leading word and the one integer and drops the trailing word.
    XJFortranFile two(XJString(WriteBytes(dir, "g.bin", g.out.substr(0, 8)).c_str()));
    ASSERT_TRUE(two.Open());
    two.SetRecordMarkers(true);
    int pair[2];
    EXPECT_FALSE(two.ReadIntRecord(pair, 2));
    // The leading word ends at 4 and the short read stops at 8, the end of the file. Stepping over
    // a trailing word of 4 bytes then gives 12, which is past the end, as a seek permits.
    EXPECT_EQ(std::ftell(two.GetFilePointer()), 12);

    XJFortranFile text19(XJString(WriteBytes(dir, "t.txt", "=beg= 12\n").c_str()));
    ASSERT_TRUE(text19.Open());
    text19.SetBinary(false);
    int value = 5;
    // The scan stops at the equals sign. A mismatch in text leaves the variable as it was and does
    // not count as a file error, so callers must look at the return value.
    EXPECT_FALSE(text19.ScanInt(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(text19.GetErrorCode(), 0);
    text19.Reset();
    // Reset does not bring back the binary form, in which the two files above were read without
    // any call to SetBinary.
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
    // These come from 1.5e3, -2.25E-1, .5 and 1e. The last has an exponent letter with no digits
    // after it and still counts as 1.
    const float expected[] = {1500.0f, -0.225f, 0.5f, 1.0f};
    for (float e : expected)
    {
        float f = 0.0f;
        ASSERT_TRUE(file.ScanFloat(f));
        EXPECT_FLOAT_EQ(f, e);
    }
    float f = 9.0f;
    // The x stops the scan and f keeps its 9, so the 4. behind it is not reached.
    EXPECT_FALSE(file.ScanFloat(f));
    EXPECT_FLOAT_EQ(f, 9.0f);
}

TEST(MarcFortranFile, FloatsScanAsFscanfReadsThem)
{
    // What %f takes beyond decimals: nan and inf words in any case, with a
    // sign, and hexadecimal numbers; and where it stops on the way. Each
    // token is checked against fscanf itself, in the stream and the window.
    struct Case
    {
        const char* text;
        // Whether the conversion succeeds; when it does not, value is not looked at.
        bool ok;
        double value; // when ok; a NaN stands for "not a number"
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The 7 after each token, behind a blank or a comma, gives the readers something to stop at,
    // so the place where a scan ends can be compared as well as its value.
    const Case cases[] = {
        {"NaN 7", true, nan},        {"nan,7", true, nan},          {"-nan 7", true, nan},
        {"inf 7", true, inf},        {"-Infinity 7", true, -inf},   {"+INF7", true, inf},
        {"infinx 7", false, 0},      {"nax 7", false, 0},           {"in 7", false, 0},
        {"0x10 7", true, 16},        {"-0X1.8p1 7", true, -3},      {"0x1p 7", true, 1},
        {"0xg 7", false, 0},         {"0x 7", false, 0},            {"1.5e3 7", true, 1500},
        {"1e 7", true, 1},           {".5 7", true, 0.5},           {"- 7", false, 0},
        {"012 7", true, 12},         {"0 7", true, 0},              {"abc 7", false, 0},
    };
    corvex_test::TempFolder dir("marcscanf_");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string path = WriteBytes(dir, "t.txt", c.text);
        FILE* ref = std::fopen(path.c_str(), "r");
        ASSERT_NE(ref, nullptr);
        // No case yields -99, so finding it later means that the scan left the variable alone.
        float want = -99.0f;
        const int rc = std::fscanf(ref, "%f", &want);
        // A failed scan may still have taken characters, as with the matching start of "infinx",
        // so the next character is compared for failures too.
        const int wantNext = std::fgetc(ref);
        std::fclose(ref);
        // The table is checked against the C library first. A library that treats a token such as
        // 1e or 0x differently is then reported here and not as an error of the readers.
        ASSERT_EQ(rc == 1, c.ok);
        if (c.ok)
        {
            // A NaN is not equal to itself, so EXPECT_EQ would fail on a correct result.
            if (std::isnan(c.value))
                EXPECT_TRUE(std::isnan(want));
            else
                EXPECT_EQ(want, static_cast<float>(c.value));
        }

        // Two readers on the same file keep separate positions, so the stream scan and the window
        // scan both start at the token.
        XJFortranFile stream(XJString(path.c_str())), bulk(XJString(path.c_str()));
        ASSERT_TRUE(stream.Open());
        ASSERT_TRUE(bulk.Open());
        stream.SetBinary(false);
        bulk.SetBinary(false);
        float a = -99.0f, b = -99.0f;
        EXPECT_EQ(stream.ScanFloat(a), c.ok);
        int nextWindow;
        {
            XJFortranWindow window(bulk);
            EXPECT_EQ(window.ScanFloat(b), c.ok);
            // The next character has to come from the window while it exists, because the window
            // reads ahead and the file pointer underneath does not show where the scan stopped.
            nextWindow = window.Get();
        }
        EXPECT_EQ(std::fgetc(stream.GetFilePointer()), wantNext);
        EXPECT_EQ(nextWindow, wantNext);
        for (float got : {a, b})
        {
            if (!c.ok)
                EXPECT_EQ(got, -99.0f);
            else if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(got, want);
        }
    }
}

TEST(MarcFortranFile, IntThatAnExponentLetterEndsLeavesTheLetter)
{
    // As scanf's %d: "12e" is 12, and the letter is what comes next.
    corvex_test::TempFolder dir("marcint_");
    XJFortranFile file(XJString(WriteBytes(dir, "e.txt", "12e 7\n").c_str()));
    ASSERT_TRUE(file.Open());
    file.SetBinary(false);
    int i = 0;
    ASSERT_TRUE(file.ScanInt(i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(file.ScanInt(i));
    XJString rest;
    ASSERT_TRUE(file.ReadString(rest, 20));
    // The letter is still there after two scans: the first ended in front of it, and the second
    // failed on it without taking it.
    EXPECT_STREQ(~rest, "e 7\n");
}

// Text whose numbers, white space runs and lines fall on every side of the
// window's refills (its first fill is 32 KB, then 64, 128 and 256 KB).
std::string WindowText()
{
    std::string t;
    // The first four fills come to 480 KB, or 491,520 bytes, so 600,000 characters make the window
    // refill again after it has reached its largest size.
    for (int k = 0; t.size() < 600000; ++k)
    {
        char b[96];
        // Nine significant digits are enough to bring a float back exactly. For k = 5 the line
        // starts with 5, about 1.85 and -5.5e-3.
        std::snprintf(b, sizeof b, "%d %.9g -%d.5e-3", k, k * 0.37f, k % 1000);
        t += b;
        // Fixed 13-column fields, a negative one touching the field before.
        std::snprintf(b, sizeof b, "%13.6E%13.6E", k * 0.37, -1.5 * k);
        t += b;
        // Every 97th round adds 300 to 349 blanks, a run long enough to fall across a refill. The
        // other rounds add one to three blanks, or line feeds when k is a multiple of 5.
        t += k % 97 == 0 ? std::string(300 + k % 50, ' ') : std::string(1 + k % 3, k % 5 ? ' ' : '\n');
        if (k % 1013 == 0)
            t += "\nx line the numbers stop at\n";
        // A run of 400 digits is beyond the range of both int and float, so the two scanners have
        // to agree on overflow as well.
        if (k % 2311 == 0)
            t += std::string(400, '7') + " ";
    }
    // No line feed follows the 42, so the last number is ended by the end of the file.
    return t + "42";
}

TEST(MarcFortranFile, WindowScansTextAsTheStreamDoes)
{
    corvex_test::TempFolder dir("marcwin_");
    const std::string path = WriteBytes(dir, "w.txt", WindowText());
    XJFortranFile stream(XJString(path.c_str())), bulk(XJString(path.c_str()));
    ASSERT_TRUE(stream.Open());
    ASSERT_TRUE(bulk.Open());
    stream.SetBinary(false);
    bulk.SetBinary(false);
    // Start both a little way in, the window from the stream's position.
    XJString first;
    ASSERT_TRUE(stream.ReadString(first, 5));
    ASSERT_TRUE(bulk.ReadString(first, 5));
    int tokens = 0, lines = 0;
    {
        XJFortranWindow window(bulk);
        for (int step = 0;; ++step)
        {
            SCOPED_TRACE(step);
            int a = -1, b = -1;
            // Taking an int and a float in turn cuts decimals in two: from "5 1.85 -5.5e-3" come
            // 5, 1.85, -5 and .5e-3. Both readers must make the same cuts, so each scan is run on
            // both before anything is compared.
            const bool ia = stream.ScanInt(a), ib = window.ScanInt(b);
            // A differing outcome ends the test, since the readers would be out of step and later
            // comparisons would mean nothing. A differing value alone lets the walk go on.
            ASSERT_EQ(ia, ib);
            EXPECT_EQ(a, b);
            float x = -1, y = -1;
            const bool fa = stream.ScanFloat(x), fb = window.ScanFloat(y);
            ASSERT_EQ(fa, fb);
            EXPECT_EQ(x, y);
            tokens += ia + fa;
            if (!ia && !fa)
            {
                // Where the numbers stop, drop the line in both.
                XJString line;
                const bool la = stream.ReadString(line, 389), lb = window.DropLine(389);
                ASSERT_EQ(la, lb);
                // With no number and no line left, both are at the end of the text; this is the
                // way out of the loop when the readers agree.
                if (!la)
                    break;
                ++lines;
            }
        }
    }
    // The walk went through the whole text, to its end.
    EXPECT_GT(tokens, 50000);
    EXPECT_GT(lines, 10);
    // The window's scope has closed, so it has given its position back to the file and the two
    // pointers can be compared.
    EXPECT_EQ(std::ftell(stream.GetFilePointer()), std::ftell(bulk.GetFilePointer()));
}

TEST(MarcFortranFile, WindowTakesBytesAcrossItsRefills)
{
    corvex_test::TempFolder dir("marcwinb_");
    std::string bytes(1200000, '\0');
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<char>((k * 131 + k / 977) & 0xff);
    // The k * 131 part repeats every 256 bytes, so a slip by a whole buffer would go unseen
    // without k / 977. A slip of 32 KB changes that term by 33 or 34.
    const std::string path = WriteBytes(dir, "w.bin", bytes);
    XJFortranFile file(XJString(path.c_str()));
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Skip(3));
    // Mirrors the window's position in bytes and has to move with each Take and Skip. It starts at
    // 3 because the window takes over from the file after its skip.
    size_t at = 3;
    {
        XJFortranWindow window(file);
        // Runs of every length up to the largest taken in place, skips
        // inside and beyond the buffer, and copies longer than it.
        for (size_t step = 0; at < 650000; ++step)
        {
            // The length runs from 1 to kMaxTake, never 0 and never more than a single Take may
            // ask for.
            const size_t n = 1 + (step * 37) % XJFortranWindow::kMaxTake;
            const unsigned char* p = window.Take(n);
            ASSERT_NE(p, nullptr) << at;
            // The run lies in the window's own buffer, so it is compared before another call can
            // refill that buffer.
            ASSERT_EQ(std::memcmp(p, bytes.data() + at, n), 0) << at;
            at += n;
            if (step % 50 == 0)
            {
                // Step 0 already makes the long skip, from 4 to 300,004, which is beyond the first
                // fill; steps 50, 150 and so on make the short one.
                const int64_t gap = step % 100 == 0 ? 300000 : 17;
                // Stopping short of 650,000 leaves well over the largest buffer of 256 KB for the
                // single copy below.
                if (at + gap > 650000)
                    break;
                ASSERT_TRUE(window.Skip(gap));
                at += static_cast<size_t>(gap);
            }
        }
        // The rest, longer than the buffer, lands straight in an array at an
        // odd address.
        const size_t left = bytes.size() - at;
        std::vector<char> rest(left + 3);
        size_t copied = 0;
        EXPECT_TRUE(window.Copy(rest.data() + 3, left, &copied));
        EXPECT_EQ(copied, left);
        EXPECT_EQ(std::memcmp(rest.data() + 3, bytes.data() + at, left), 0);
        // At the end of the file Take gives null, while Copy returns false and sets the count to
        // 0, so a caller can tell how much it got.
        EXPECT_EQ(window.Take(1), nullptr);
        char more[8];
        EXPECT_FALSE(window.Copy(more, sizeof more, &copied));
        EXPECT_EQ(copied, 0u);
    }
    EXPECT_EQ(std::ftell(file.GetFilePointer()), static_cast<long>(bytes.size()));
}

TEST(MarcFortranFile, FixedWidthFieldsThatTouchReadApart)
{
    // 13-column fields as solvers write them: a minus sign ends the number
    // before it, in the stream and in the window alike.
    corvex_test::TempFolder dir("marcfixed_");
    const std::string path = WriteBytes(dir, "f.txt", "  1.500000E+00-2.250000E-01-3.000000E+02           12\n");
    XJFortranFile stream(XJString(path.c_str())), bulk(XJString(path.c_str()));
    ASSERT_TRUE(stream.Open());
    ASSERT_TRUE(bulk.Open());
    stream.SetBinary(false);
    XJFortranWindow window(bulk);
    // The minus in E-01 follows the exponent letter and belongs to the number. The minus after the
    // exponent's digits cannot, so it ends the number and starts the next.
    for (float expected : {1.5f, -0.225f, -300.0f})
    {
        float a = 0.0f, b = 0.0f;
        ASSERT_TRUE(stream.ScanFloat(a));
        ASSERT_TRUE(window.ScanFloat(b));
        EXPECT_FLOAT_EQ(a, expected);
        EXPECT_FLOAT_EQ(b, expected);
    }
    int i = 0, j = 0;
    ASSERT_TRUE(stream.ScanInt(i));
    ASSERT_TRUE(window.ScanInt(j));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 12);
}

TEST(MarcFortranFile, WindowHandsTheFileBackWhereItStopped)
{
    corvex_test::TempFolder dir("marcwinp_");
    XJFortranFile file(XJString(WriteBytes(dir, "p.txt", "1 2 3\nfour\n").c_str()));
    ASSERT_TRUE(file.Open());
    file.SetBinary(false);
    {
        // The file is 11 bytes long, so the first fill can take all of it. When the window goes
        // out of scope it has to set the file back to byte 3, just after the 2; until then the
        // file should not be read directly.
        XJFortranWindow window(file);
        int v = 0;
        ASSERT_TRUE(window.ScanInt(v));
        ASSERT_TRUE(window.ScanInt(v));
        EXPECT_EQ(v, 2);
    }
    // The stream goes on right after the second number.
    XJString rest;
    ASSERT_TRUE(file.ReadString(rest, 20));
    EXPECT_STREQ(~rest, " 3\n");
    ASSERT_TRUE(file.ReadString(rest, 20));
    EXPECT_STREQ(~rest, "four\n");
}

TEST(MarcRecords, SetListKeepsNamesAndIds)
{
    XJMARCSetList list;
    EXPECT_EQ(list.AddByName("a", 0, 3), 1);
    EXPECT_EQ(list.AddByName("b", 1, 2), 2);
    // A name that is already in the list gives back its id, and the new range is ignored: the item
    // count below is still 3, from the first call.
    EXPECT_EQ(list.AddByName("a", 5, 9), 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(0)->m_iNumItems, 3);
    list.Clear();
    // Clear starts the ids again at 1.
    EXPECT_EQ(list.AddByName("c", 0, 1), 1);

    XJMARCSetList twins;
    XJMARCSet s;
    s.m_iId = 4;
    EXPECT_EQ(twins.AddCopy(s), 4);
    // Adding the same set again is refused with -1 and leaves the list unchanged.
    EXPECT_EQ(twins.AddCopy(s), -1);
    // The next id follows the highest one in use, 4 + 1, and not the number of sets, which would
    // give 2.
    EXPECT_EQ(twins.AddByName("new", 0, 1), 5);
    XJMARCSetList copy;
    copy.AddByName("old", 0, 1);
    ASSERT_TRUE(copy.ReplaceAll(twins));
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.Get(0)->m_iId, 4);
    // ReplaceAll also carries the numbering over: the ids are now 4 and 5, so the next is 6,
    // whatever the list held before.
    EXPECT_EQ(copy.AddByName("next", 0, 1), 6);
}

TEST(MarcRecords, HeaderBlocksAndPositions)
{
    XJMARCHeader a, b;
    // Each word holds its index plus one, so a copied value also shows where it came from.
    for (int i = 0; i < XJMARCHeader::kNumWords; ++i)
        a[i] = i + 1;
    // There is no block 6 to copy, so the call must leave the target untouched.
    b.CopyBlock(a, 6);
    for (int i = 0; i < XJMARCHeader::kNumWords; ++i)
        EXPECT_EQ(b[i], 0);
    // Block 5 starts at index 31 and lands at the same index in the target; the word before it
    // stays 0.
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
    // Block 13 was first recorded at byte 8 and is now offered again at byte 16. The first
    // position wins, so the seek below goes to 8.
    inc.RecordBlockPosition(13, &file);
    file.Skip(4);
    // A block that was not recorded makes the seek fail without moving the file: 8 + 8 + 4 is
    // still 20.
    EXPECT_FALSE(inc.SeekToBlock(12, &file));
    EXPECT_EQ(std::ftell(file.GetFilePointer()), 20);
    EXPECT_TRUE(inc.SeekToBlock(13, &file));
    EXPECT_EQ(std::ftell(file.GetFilePointer()), 8);

    XJMARCMeshChunk chunk;
    ASSERT_TRUE(chunk.Allocate(0, 0, 5));
    // A count of zero is valid and leaves the array null, so code that walks the types must go by
    // the count. A negative count is refused.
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
    // Thousands give the layer and the rest the quantity: 5017 is code 17 in layer 5, and 2413 is
    // code 413 in layer 2. A negative code is not split and keeps its number in the name.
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
    // A code outside the table gets a placeholder name instead of failing. The flag picks the
    // table, so the same code can have two names: code 1 is "Displacement" with true and
    // "Displacements" with false.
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
    // The second call finds its keys taken and adds nothing. The five entries are the vector, its
    // X, Y and Z components and its magnitude, in that order.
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
    // Components count from 0, so 3 is one past Z, has no axis letter, and the name is left plain.
    fourth.m_iComponent = 3;
    fourth.m_iLocation = 1;
    EXPECT_STREQ(~fourth.GetName(true), "Displacement");
    // A label of nothing but blanks counts as none, so the name comes from the post code.
    list.AddElementVariable(17, 1, XJString("   "));
    EXPECT_STREQ(~list.Get(7).GetName(true), "Equivalent von Mises stress");
    list.AddElementVariable(18, 1, XJString("my label"));
    EXPECT_STREQ(~list.Get(8).GetName(true), "my label");
    EXPECT_EQ(list.FindById(9)->m_iPostCode, 18);
    EXPECT_EQ(list.Find(14, 1, 1, 1), 6);
    // Two components were added, numbered 0 and 1, so 2 is not found.
    EXPECT_EQ(list.Find(14, 2, 1, 1), -1);
    EXPECT_EQ(list.Find(18, 0, 1, 2), 8);
    // After a clear the keys are free again and stand where they are added.
    list.Clear();
    EXPECT_EQ(list.Find(1, -1, 2, 1), -1);
    list.AddComponents(14, 2);
    list.AddVector(1, 3);
    EXPECT_EQ(list.GetCount(), 7);
    EXPECT_EQ(list.Find(14, 1, 1, 1), 1);
    // The components now take places 0 and 1 and the vector 2 to 6, so the magnitude, with
    // component -1, is last at 6 and has id 7.
    EXPECT_EQ(list.Find(1, -1, 4, 1), 6);
    EXPECT_EQ(list.Get(6).m_iId, 7);

    int n = -1, codes[10];
    EXPECT_FALSE(XJMARCNodalLayout(75, n, codes));
    // A layout can be known and still hold no codes, so the return value and n have to be read
    // separately.
    ASSERT_TRUE(XJMARCNodalLayout(38, n, codes));
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(XJMARCNodalLayout(26, n, codes));
    EXPECT_EQ(n, 8);
    int offset = 0;
    // 1 4 5 2 vectors of 3, then 15 7 scalars, 3 vector, 6 scalar.
    EXPECT_EQ(XJMARCCountNodalValues(n, codes, 3, 7, &offset), 3 * 5 + 3);
    // Code 7 comes after four vectors and one scalar: 4 * 3 + 1 = 13.
    EXPECT_EQ(offset, 13);
    ASSERT_TRUE(XJMARCNodalLayout(33, n, codes));
    EXPECT_EQ(XJMARCCountNodalValues(n, codes, 3), 0);
}

} // namespace test_marc_records
