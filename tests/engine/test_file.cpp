/*
 * Runs XJFile, XJBinaryFile, XJASCIIFile and the free XJFile stream functions against real files.
 * The fixture gives a test its own temporary folder; input is mostly written and results read back
 * with standard streams, so expected bytes don't depend on the classes being tested. Failures are
 * judged by the return value together with the code and text held in the object, which two small
 * helpers copy out. Many tests loop over a local table of cases, and open flags are passed as
 * plain numbers whose effect the mode table pins down.
 */
#include "XJOFile.h"
#include "XJOStringArray.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_file
{

namespace FileTest
{

// gtest builds a new fixture object for each test, so a name such as "c.txt" can be used in
// several tests without one seeing the other's file.
class FileDir : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The folder must exist before its path is copied into m_dir, which Path relies on.
        m_folder.reset(new corvex_test::TempFolder("corvex_file_"));
        m_dir = m_folder->Dir();
    }

    // The name may hold a subfolder. "nodir/x.dat" gives a path in a folder that is not there,
    // which is how the tests provoke a failing open.
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    XJString Name(const std::string& name) const { return XJString(Path(name).c_str()); }
    // Replaces any earlier content. Binary mode keeps "\r\n" and NUL bytes as given, and the
    // stream closes on return, so the data is on file before the class under test opens it.
    void Write(const std::string& name, const std::string& content) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << content;
    }
    // A file that can't be opened gives an empty string, the same as an empty file.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Owns the folder; a pointer lets SetUp create it after the fixture is constructed.
    std::unique_ptr<corvex_test::TempFolder> m_folder;
    std::string m_dir;
};

// Exposes the open-mode table.
class ModeProbe : public XJFile
{
  public:
    ModeProbe() : XJFile(XJString(""), 0) {}
    // Static, so the table needs no XJFile object. The text is copied into a std::string within
    // the expression, before any temporary result goes away.
    static std::string Mode(uint32_t flags, bool* retried)
    {
        return std::string(~MakeOpenMode(flags, retried));
    }
};

// Reading the error leaves it in the object: OpenErrors fetches the code and then the text of the
// same failure.
int HeldCode(XJErrorBase& object)
{
    XJError error;
    object.GetError(error);
    return error.GetCode();
}

// Returns a copy, because the text belongs to the local error object.
std::string HeldText(XJErrorBase& object)
{
    XJError error;
    object.GetError(error);
    return std::string(~error.GetText());
}

// The rows show how flags combine: 3 gives "r+b", adding 16 makes it "w+b", and adding 32 brings
// back "r+b" with retried set. Adding 8 swaps "b" for "t". Without 1, 2 or 4 the mode is empty, as
// for 0 and 16.
TEST(FileModes, OpenModeTable)
{
    struct Case
    {
        uint32_t flags;
        const char* mode;
        bool retried;
    } cases[] = {
        {1, "rb", false},          {2, "wb", false},         {3, "r+b", false},
        {9, "rt", false},          {10, "wt", false},        {12, "at", false},
        {4 + 1, "a+b", false},     {26, "wt", false},        {1 + 2 + 16, "w+b", false},
        {2 + 32, "r+b", true},     {1 + 2 + 16 + 32, "r+b", true},
        {0, "", false},            {16, "", false},          {1 + 64, "rb,ccs=UNICODE", false},
        {2 + 8 + 128, "wt,ccs=UTF-16LE", false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so the check fails if MakeOpenMode leaves
        // the out parameter unwritten.
        bool retried = !c.retried;
        EXPECT_EQ(ModeProbe::Mode(c.flags, &retried), c.mode) << c.flags;
        EXPECT_EQ(retried, c.retried) << c.flags;
    }
}

// 12 is 4 + 8 and passes, while 8 alone names no access and is refused. 0x101 holds the valid 1,
// but the extra 0x100 still makes it invalid.
TEST(FileModes, ValidFlags)
{
    EXPECT_TRUE(XJFile::IsValidFlags(1));
    EXPECT_TRUE(XJFile::IsValidFlags(12));
    EXPECT_FALSE(XJFile::IsValidFlags(8));
    EXPECT_FALSE(XJFile::IsValidFlags(0x101));
}

TEST_F(FileDir, OpenErrors)
{
    XJFile empty(XJString(""), 1);
    EXPECT_FALSE(empty.Open());
    EXPECT_EQ(HeldCode(empty), 1100);
    EXPECT_EQ(HeldText(empty), "Empty file name specified");

    // The suffix follows the access flags; 4 alone adds nothing to the message.
    struct Case
    {
        uint32_t flags;
        const char* suffix;
    } cases[] = {{1, " for reading"}, {3, " for reading and writing"}, {2, " for writing"},
                 {4, ""}};
    // Write and append modes create a missing file but not a missing folder, so this path fails
    // for every row.
    const std::string missing = Path("nodir/x.dat");
    for (const Case& c : cases)
    {
        XJFile file(XJString(missing.c_str()), c.flags);
        EXPECT_FALSE(file.Open());
        EXPECT_EQ(HeldCode(file), 1104);
        EXPECT_EQ(HeldText(file), "Error opening file " + missing + c.suffix);
        EXPECT_EQ(file.GetFilePointer(), nullptr);
    }
}

// Open with a new name and flags takes them over only on success. After the failure the object
// must still open "a.txt" with flags 1.
TEST_F(FileDir, FailedOpenKeepsNameAndFlags)
{
    Write("a.txt", "a");
    XJFile file(Name("a.txt"), 1);
    EXPECT_FALSE(file.Open(Name("nodir/b.txt"), 2));
    EXPECT_EQ(file.GetFileName(), Name("a.txt"));
    EXPECT_EQ(file.GetFlags(), 1u);
    EXPECT_TRUE(file.Open());
    EXPECT_EQ(file.GetFullPath(), Name("a.txt"));
    EXPECT_TRUE(file.Close());
    // The full path lasts only while the file is open; the name survives Close so the object can
    // be opened again.
    EXPECT_TRUE(file.GetFullPath().IsEmpty());
    EXPECT_EQ(file.GetFileName(), Name("a.txt"));
    // The failed Open left an error behind, so this shows that the later successful calls cleared
    // it.
    EXPECT_FALSE(file.HasError());
}

TEST_F(FileDir, KeepFlagCreatesOrUpdates)
{
    // Flags 34 map to "r+b" with retried set. "r+b" alone can't create a file, so this first Open
    // on a missing name depends on the retry.
    XJFile file(Name("k.bin"), 2 + 32);
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.Write("abcdef", 1, 6), 6u);
    file.Close();
    EXPECT_EQ(Read("k.bin"), "abcdef");

    // Now the file exists and is opened without truncation. Writing starts at offset 0, so two
    // bytes replace "ab" and "cdef" stays.
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.Write("XY", 1, 2), 2u);
    file.Close();
    EXPECT_EQ(Read("k.bin"), "XYcdef");

    XJFile append(Name("k.bin"), 4 + 1);
    ASSERT_TRUE(append.Open());
    EXPECT_EQ(append.Write("!", 1, 1), 1u);
    append.Close();
    EXPECT_EQ(Read("k.bin"), "XYcdef!");

    // 10 is 2 + 8, mode "wt": opening alone empties the file, with no write needed.
    XJFile truncate(Name("k.bin"), 10);
    ASSERT_TRUE(truncate.Open());
    truncate.Close();
    EXPECT_EQ(Read("k.bin"), "");
}

// Calls on an object that was never opened must fail through their return value and a held error,
// without touching a stream.
TEST_F(FileDir, OperationsOnAClosedFile)
{
    XJBinaryFile file(Name("c.bin"), 1);
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(HeldCode(file), 1808);
    EXPECT_EQ(file.Write(buffer, 1, 4), 0u);
    EXPECT_EQ(HeldCode(file), 1808);
    int value = 0;
    EXPECT_FALSE(file.ReadVal(value));
    EXPECT_FALSE(file.WriteVal(1));
    EXPECT_FALSE(file.Flush());
    EXPECT_EQ(HeldCode(file), 1808);

    // A closed file counts as being at its end, so a loop that runs until GetEof stops. The error
    // code 1108 tells this apart from a real end of file.
    EXPECT_TRUE(file.GetEof());
    EXPECT_EQ(HeldCode(file), 1108);
    EXPECT_FALSE(file.SeekToStart());
    EXPECT_FALSE(file.Skip(1));

    XJASCIIFile text(Name("c.txt"), 1);
    XJString line;
    EXPECT_FALSE(text.ReadLine(line));
    EXPECT_EQ(HeldCode(text), 1808);
    EXPECT_FALSE(text.WriteLine(XJString("x")));
    EXPECT_EQ(HeldCode(text), 1808);
}

TEST_F(FileDir, BinarySwap)
{
    // The length is passed because a plain C string would end at the first NUL. The bytes are 1
    // with the highest byte first, so the expected values hold on a little-endian host.
    const std::string item("\x00\x00\x00\x01", 4);
    Write("s.bin", item + item + item + item);
    XJBinaryFile file(Name("s.bin"), 1, true);
    ASSERT_TRUE(file.Open());
    int values[4] = {0, 0, 0, 0};
    EXPECT_EQ(file.Read(values, 4, 4), 4u);
    for (int v : values)
        EXPECT_EQ(v, 1);
    // At the end of the file ReadVal returns false, sets no error and leaves the variable alone,
    // hence the 7.
    int value = 7;
    EXPECT_FALSE(file.ReadVal(value));
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(value, 7);
    file.Close();

    // Arrays go out as they are; single values swapped.
    XJBinaryFile out(Name("w.bin"), 2, true);
    ASSERT_TRUE(out.Open());
    const int one = 1;
    EXPECT_EQ(out.Write(&one, 4, 1), 1u);
    EXPECT_TRUE(out.WriteVal(1));
    EXPECT_TRUE(out.WriteVal(1.0f));
    out.Close();
    const std::string bytes = Read("w.bin");
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x00\x00\x00\x01", 4));
    // 1.0f has the bit pattern 0x3f800000, written here highest byte first.
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x3f\x80\x00\x00", 4));

    XJBinaryFile back(Name("w.bin"), 1, true);
    ASSERT_TRUE(back.Open());
    int first = 0;
    int second = 0;
    float third = 0.0f;
    EXPECT_TRUE(back.ReadVal(first));
    EXPECT_TRUE(back.ReadVal(second));
    EXPECT_TRUE(back.ReadVal(third));
    // The array write stored 01 00 00 00 unswapped, but ReadVal swaps, so 1 comes back as
    // 0x01000000. The two values from WriteVal survive the round trip.
    EXPECT_EQ(first, 0x01000000);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 1.0f);
}

TEST_F(FileDir, ResetOfABinaryFileForgetsTheStream)
{
    Write("d.bin", "data");
    FILE* stream = nullptr;
    {
        // The inner scope runs the destructor before the stream is used again.
        XJBinaryFile file(Name("d.bin"), 1, true);
        ASSERT_TRUE(file.Open());
        // Hands the stream to the caller, who must close it, and resets name, flags and swap
        // setting.
        stream = file.DetachStream();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(file.GetFilePointer(), nullptr);
        EXPECT_FALSE(file.GetSwapBytes());
        EXPECT_TRUE(file.GetFileName().IsEmpty());
        EXPECT_EQ(file.GetFlags(), 0u);
    }
    // Still ours after the object is gone: the object never closed it.
    char buffer[4];
    EXPECT_EQ(std::fread(buffer, 1, 4, stream), 4u);
    EXPECT_EQ(std::memcmp(buffer, "data", 4), 0);
    EXPECT_EQ(std::fclose(stream), 0);
}

TEST_F(FileDir, CheckBinary)
{
    std::string text;
    text += "\t\r\n";
    // With tab, CR and LF these are all the bytes that count as text. 255, 0x0b and NUL mark a
    // file as binary.
    for (int c = 32; c <= 254; ++c)
        text += static_cast<char>(c);
    struct Case
    {
        std::string content;
        bool binary;
    } cases[] = {
        {"", false},
        {text, false},
        {std::string("ab\0cd", 5), true},
        {"ab\xff", true},
        {"ab\x0b", true},
        {std::string(1024, 'a') + std::string(1, '\0'), false},
    };
    // The last case has its NUL at offset 1024 and still counts as text: only the first 1024 bytes
    // are examined.
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "b" + std::to_string(n++);
        Write(name, c.content);
        XJFile file(Name(name), 1);
        // No Open comes before this; CheckBinary gets at the content by itself.
        EXPECT_EQ(file.CheckBinary(), c.binary) << name;
        FILE* stream = std::fopen(Path(name).c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(XJFileIsBinaryStream(stream), c.binary) << name;
        std::fclose(stream);
    }
    XJFile missing(Name("missing"), 1);
    // False is also the answer for an unreadable file, so a caller has to look at the error to
    // tell it from text.
    EXPECT_FALSE(missing.CheckBinary());
    EXPECT_EQ(HeldCode(missing), 1105);
    EXPECT_EQ(HeldText(missing), "Error reading from file " + Path("missing"));
}

// Only "\n" ends a line, and it stays in the result along with a "\r" before it. A lone "\r" is
// ordinary content, and a last line without "\n" is still returned.
TEST_F(FileDir, ReadLinesOverLineEnds)
{
    struct Case
    {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"abc\r\ndef", {"abc\r\n", "def"}},
        {"abc\ndef\n", {"abc\n", "def\n"}},
        {"a\rb\rc", {"a\rb\rc"}},
        {"\n\n", {"\n", "\n"}},
        {"", {}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "l" + std::to_string(n++);
        Write(name, c.content);
        XJASCIIFile file(Name(name), 1);
        ASSERT_TRUE(file.Open());
        std::vector<std::string> got;
        XJString line;
        // -1 means no length limit. The loop ends on false, which at the end of the file comes
        // without an error.
        while (file.ReadLine(line, -1))
            got.push_back(~line);
        EXPECT_EQ(got, c.lines) << name;
        EXPECT_FALSE(file.HasError());

        XJASCIIFile again(Name(name), 1);
        ASSERT_TRUE(again.Open());
        XJStringArray array;
        // ReadLines appends, so this entry must remain at index 0 and the lines read start at
        // index 1.
        array.Add(XJString("kept"));
        EXPECT_TRUE(again.ReadLines(array, -1));
        ASSERT_EQ(array.GetNumItems(), static_cast<int>(c.lines.size()) + 1);
        EXPECT_STREQ(~array[0], "kept");
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(std::string(~array[static_cast<int>(i) + 1]), c.lines[i]);
    }
}

TEST_F(FileDir, ReadCutLines)
{
    Write("c.txt", "abcd\nefgh\n");
    XJASCIIFile file(Name("c.txt"), 1);
    ASSERT_TRUE(file.Open());
    XJString s;
    // ReadString leaves the rest of a cut line for the next call: "ab", then "cd\n".
    EXPECT_TRUE(file.ReadString(s, 2));
    EXPECT_STREQ(~s, "ab");
    EXPECT_TRUE(file.ReadString(s, -1));
    EXPECT_STREQ(~s, "cd\n");
    // ReadLine drops the rest of a cut line: after "ef" the "gh\n" is skipped, so the next call is
    // already at the end.
    EXPECT_TRUE(file.ReadLine(s, 2));
    EXPECT_STREQ(~s, "ef");
    EXPECT_FALSE(file.ReadLine(s, 2));
    EXPECT_FALSE(file.HasError());

    XJASCIIFile lines(Name("c.txt"), 1);
    ASSERT_TRUE(lines.Open());
    XJStringArray array;
    // A limit of 0 succeeds and consumes nothing, since the next call still gets the first line.
    EXPECT_TRUE(lines.ReadLines(array, 0));
    EXPECT_EQ(array.GetNumItems(), 0);
    EXPECT_TRUE(lines.ReadLines(array, 1));
    ASSERT_EQ(array.GetNumItems(), 1);
    EXPECT_STREQ(~array[0], "abcd\n");
}

TEST_F(FileDir, LongLines)
{
    const std::string longLine(5000, 'x');
    Write("long.txt", longLine + "\nnext\n");
    XJASCIIFile file(Name("long.txt"), 1);
    ASSERT_TRUE(file.Open());
    XJString s;
    EXPECT_TRUE(file.ReadLine(s, -1));
    EXPECT_EQ(std::string(~s), longLine + "\n");
    EXPECT_TRUE(file.ReadLine(s, -1));
    EXPECT_STREQ(~s, "next\n");

    XJASCIIFile cut(Name("long.txt"), 1);
    ASSERT_TRUE(cut.Open());
    // Ten characters plus the terminating NUL: the length given to ReadLine doesn't count the NUL.
    char buffer[11];
    EXPECT_TRUE(cut.ReadLine(buffer, 10));
    EXPECT_STREQ(buffer, "xxxxxxxxxx");
    // The other 4990 characters of the first line were skipped, so this reads the second.
    EXPECT_TRUE(cut.ReadLine(buffer, 10));
    EXPECT_STREQ(buffer, "next\n");
    EXPECT_FALSE(cut.ReadLine(buffer, 10));
    EXPECT_FALSE(cut.HasError());

    // The same line as a string of at most 3000 characters, rest skipped.
    XJASCIIFile limited(Name("long.txt"), 1);
    ASSERT_TRUE(limited.Open());
    EXPECT_TRUE(limited.ReadLine(s, 3000));
    EXPECT_EQ(s.GetLength(), 3000);
    EXPECT_TRUE(limited.ReadLine(s, -1));
    EXPECT_STREQ(~s, "next\n");
}

TEST_F(FileDir, ScanAndWriteText)
{
    XJASCIIFile out(Name("t.txt"), 2);
    ASSERT_TRUE(out.Open());
    EXPECT_TRUE(out.WriteString(XJString("word ")));
    EXPECT_TRUE(out.WriteForm("%d %g", 42, 2.5));
    // An empty line adds just the "\n" that ends the text written so far.
    EXPECT_TRUE(out.WriteLine(XJString("")));
    // The percent sign arrives as an argument and must not be taken as a format.
    EXPECT_TRUE(out.WriteFormLine("%s", "100%"));
    out.Close();
    EXPECT_EQ(Read("t.txt"), "word 42 2.5\n100%\n");

    XJASCIIFile in(Name("t.txt"), 1);
    ASSERT_TRUE(in.Open());
    // ScanString takes the full buffer size, NUL included, so "word" comes in two pieces of two
    // characters.
    char word[3];
    EXPECT_TRUE(in.ScanString(word, sizeof(word)));
    EXPECT_STREQ(word, "wo");
    EXPECT_TRUE(in.ScanString(word, sizeof(word)));
    EXPECT_STREQ(word, "rd");
    int i = 0;
    float f = 0.0f;
    EXPECT_TRUE(in.ScanInt(i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(in.ScanFloat(f));
    EXPECT_EQ(f, 2.5f);
    char rest[16];
    EXPECT_TRUE(in.ReadString(rest, sizeof(rest)));
    // ScanFloat stops right after the number, which leaves the line end to be read on its own.
    EXPECT_STREQ(rest, "\n");
    EXPECT_TRUE(in.ReadString(rest, sizeof(rest)));
    EXPECT_STREQ(rest, "100%\n");
    EXPECT_FALSE(in.ReadString(rest, sizeof(rest)));
    EXPECT_FALSE(in.ScanInt(i));
    EXPECT_FALSE(in.HasError());
}

TEST_F(FileDir, Positions)
{
    Write("p.bin", "0123456789");
    XJFile file(Name("p.bin"), 1);
    ASSERT_TRUE(file.Open());
    // Neither size query may move the position: the Skip(3) that follows has to land on '3'.
    EXPECT_EQ(file.GetFileSize(), 10);
    EXPECT_EQ(XJFileGetStreamSize(file.GetFilePointer()), 10);
    EXPECT_TRUE(file.Skip(3));
    fpos_t mark;
    ASSERT_TRUE(file.GetPosition(&mark));
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1, 1), 1u);
    EXPECT_EQ(c, '3');
    EXPECT_TRUE(file.SeekToEnd());
    // Seeking to the end doesn't set the end-of-file state; it takes a read that finds nothing.
    // That read is not an error.
    EXPECT_EQ(file.Read(&c, 1, 1), 0u);
    EXPECT_TRUE(file.GetEof());
    EXPECT_FALSE(file.HasError());
    EXPECT_TRUE(file.SetPosition(mark));
    EXPECT_EQ(file.Read(&c, 1, 1), 1u);
    EXPECT_EQ(c, '3');
    EXPECT_TRUE(file.SeekToStart());
    EXPECT_EQ(file.Read(&c, 1, 1), 1u);
    EXPECT_EQ(c, '0');

    FILE* stream = file.GetFilePointer();
    // One byte was read since the rewind, so skipping two puts the stream at offset 3.
    EXPECT_TRUE(XJFileSkipStream(stream, 2));
    EXPECT_TRUE(XJFileGetStreamPosition(stream, &mark));
    EXPECT_TRUE(XJFileSeekStreamEnd(stream));
    EXPECT_TRUE(XJFileSetStreamPosition(stream, mark));
    EXPECT_EQ(std::fgetc(stream), '3');
    EXPECT_TRUE(XJFileRewindStream(stream));
    EXPECT_EQ(std::fgetc(stream), '0');
    EXPECT_FALSE(XJFileRewindStream(nullptr));
    EXPECT_EQ(XJFileGetStreamSize(nullptr), 0);
}

TEST_F(FileDir, ByteOrderOfTheFirstWord)
{
    // 231272 is 0x00038768; reversed it is 0x68870300, or 1753678592, far outside the range asked
    // for.
    const int32_t magic = 231272;
    int32_t reversed = magic;
    XJSwapBytes(&reversed, 4, 1);
    Write("native.bin", std::string(reinterpret_cast<const char*>(&magic), 4));
    Write("swapped.bin", std::string(reinterpret_cast<const char*>(&reversed), 4));
    Write("zero.bin", std::string(4, '\0'));
    Write("short.bin", "ab");

    // A swap is reported only if the reversed word fits the range and the word as read doesn't.
    // Zero fits as it is, two bytes are too short for a word, and for 1 to 65535 neither order of
    // the magic number fits.
    struct Case
    {
        const char* name;
        int low, high;
        bool swap;
    } cases[] = {
        {"native.bin", magic, magic, false}, {"swapped.bin", magic, magic, true},
        {"zero.bin", 0, 2000, false},        {"short.bin", 0, 2000, false},
        {"native.bin", 1, 65535, false},
    };
    for (const Case& c : cases)
    {
        FILE* stream = std::fopen(Path(c.name).c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(XJFileNeedsByteSwap(stream, c.low, c.high), c.swap) << c.name;
        // The check must put the stream back at the start, even after a short read.
        EXPECT_EQ(std::ftell(stream), 0L);
        std::fclose(stream);
    }
}

TEST(FileSwap, SwapBytesBySize)
{
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    unsigned char copy[16];
    std::memcpy(copy, bytes, 16);

    // Item sizes 1, 33 and 0 must change nothing; 33 is also larger than the array.
    XJSwapBytes(bytes, 1, 16);
    XJSwapBytes(bytes, 33, 1);
    XJSwapBytes(bytes, 0, 16);
    EXPECT_EQ(std::memcmp(bytes, copy, 16), 0);

    XJSwapBytes(bytes, 8, 2);
    const unsigned char eight[16] = {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8};
    EXPECT_EQ(std::memcmp(bytes, eight, 16), 0);

    std::memcpy(bytes, copy, 16);
    // Three items of two bytes cover bytes 0 to 5, so byte 6 must keep its value.
    XJSwapBytes(bytes, 2, 3);
    const unsigned char two[6] = {1, 0, 3, 2, 5, 4};
    EXPECT_EQ(std::memcmp(bytes, two, 6), 0);
    EXPECT_EQ(bytes[6], 6);
}

// Conversion to CRLF puts a "\r" before every "\n", even where one already stands, so running it
// twice doubles them. Conversion to LF removes every "\r", including one with no "\n" after it.
TEST_F(FileDir, ConvertLineEnds)
{
    struct Case
    {
        std::string before;
        bool toCRLF;
        std::string after;
    } cases[] = {
        {"a\nb\n", true, "a\r\nb\r\n"},
        {"a\r\nb\r", false, "a\nb"},
        {"a\r\n", true, "a\r\r\n"},
        {std::string(20000, 'x') + "\n", true, std::string(20000, 'x') + "\r\n"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "c" + std::to_string(n++) + ".txt";
        Write(name, c.before);
        XJString error("untouched");
        EXPECT_TRUE(XJFileConvertLineEnds(Name(name), c.toCRLF, &error)) << name;
        EXPECT_EQ(Read(name), c.after) << name;
    }

    Write("mode.txt", "a\n");
    ASSERT_EQ(chmod(Path("mode.txt").c_str(), 0640), 0);
    EXPECT_TRUE(XJFileToCRLFLineEnds(Name("mode.txt"), nullptr));
    struct stat info;
    ASSERT_EQ(stat(Path("mode.txt").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which must survive the
    // conversion.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(XJFileToLFLineEnds(Name("mode.txt"), nullptr));
    EXPECT_EQ(Read("mode.txt"), "a\n");

    // Through a link: the file is converted, the link stays a link.
    Write("target.txt", "l\n");
    ASSERT_EQ(symlink(Path("target.txt").c_str(), Path("link.txt").c_str()), 0);
    EXPECT_TRUE(XJFileToCRLFLineEnds(Name("link.txt"), nullptr));
    struct stat linkInfo;
    // lstat describes the link itself, where stat would follow it to the target.
    ASSERT_EQ(lstat(Path("link.txt").c_str(), &linkInfo), 0);
    EXPECT_TRUE(S_ISLNK(linkInfo.st_mode));
    EXPECT_EQ(Read("target.txt"), "l\r\n");

    Write("empty.txt", "");
    struct stat before;
    ASSERT_EQ(stat(Path("empty.txt").c_str(), &before), 0);
    EXPECT_TRUE(XJFileToCRLFLineEnds(Name("empty.txt"), nullptr));
    struct stat afterwards;
    ASSERT_EQ(stat(Path("empty.txt").c_str(), &afterwards), 0);
    // The same inode before and after shows that an empty file is not replaced by a new one.
    EXPECT_EQ(before.st_ino, afterwards.st_ino);
}

TEST_F(FileDir, ConvertLineEndsRefusals)
{
    // The explicit length keeps the NUL, which makes the file count as binary; it must be refused
    // and left unchanged.
    Write("x.txt", std::string("a\0b\n", 4));
    XJString error;
    EXPECT_FALSE(XJFileToCRLFLineEnds(Name("x.txt"), &error));
    EXPECT_EQ(std::string(~error), "The file '" + Path("x.txt") + "' is not an ASCII file.");
    EXPECT_EQ(Read("x.txt"), std::string("a\0b\n", 4));

    EXPECT_FALSE(XJFileToLFLineEnds(Name("missing.txt"), &error));
    EXPECT_EQ(std::string(~error),
              "File open error\nError opening file " + Path("missing.txt") + " for reading");
    // The error pointer may be null on failure too.
    EXPECT_FALSE(XJFileToLFLineEnds(Name("missing.txt"), nullptr));
}

TEST_F(FileDir, ConvertLineEndsFailingHalfWayKeepsTheOriginal)
{
    std::string original;
    // 4000 lines of 5 bytes make 20000 bytes, or 24000 once converted, well over the limit set
    // below. The file has to be written before that limit applies.
    for (int i = 0; i < 4000; ++i)
        original += "line\n";
    Write("big.txt", original);

    // Files may grow to 4096 bytes only, so the converted copy fails part of
    // the way through; the signal of that limit is ignored for the test.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without privileges.
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    XJString error;
    // The result is kept and checked later, so the limit and signal handler are restored before
    // any expectation runs.
    const bool converted = XJFileToCRLFLineEnds(Name("big.txt"), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(converted);
    EXPECT_EQ(std::string(~error), "Error writing '" + Path("big.txt") + "'.");
    EXPECT_EQ(Read("big.txt"), original);

    // No half-written copy is left behind.
    int entries = 0;
    if (DIR* dir = opendir(m_dir.c_str()))
    {
        // Names starting with a dot, "." and ".." among them, are not counted, so the original
        // alone gives 1.
        while (const dirent* entry = readdir(dir))
            entries += entry->d_name[0] != '.';
        closedir(dir);
    }
    EXPECT_EQ(entries, 1);
}
} // namespace FileTest

} // namespace test_file
