/*
 * Runs XJFParser on small files written during the test and checks headers, single values, data
 * sections, block framing, appending, dumping, messages and cancelling. The usual path is to build
 * the content as a string or with Bytes, store it in a TempFile, run a parser on its path and
 * compare the result with the numeric error code the parser keeps. Tests below the block level use
 * ParserProbe, which must call OpenInput and then CheckFileHeader before the first read. Writer
 * tests go the other way, from CreateOutputFile to CloseOutputFile, and then look at the bytes or
 * read them back.
 */
#include "XJOCorvexAPIInstance.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"

#include "XJFTestFiles.h"
#include "corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_parser
{

namespace XjfParserTest
{
using XJFTestFiles::Description;
using XJFTestFiles::ReadFile;
using XJFTestFiles::TempPath;
using XJFTestFiles::WriteFile;

// Binary file bytes in either byte order.
using Bytes = XJFTestFiles::OrderedBytes;

// Exposes the input side for the value-level tests.
class ParserProbe : public XJFParser
{
  public:
    using XJFParser::OpenInput;
};

// Keeps a file on disk for as long as the object lives. Declare it before the parser that reads
// it: locals are destroyed in reverse order, so the parser goes first and the file after it. Don't
// copy it, because the copy's destructor would remove the same file.
struct TempFile
{
    explicit TempFile(const std::string& content, const std::string& tag = "f.xjf")
        : path(TempPath(tag))
    {
        WriteFile(path, content);
    }
    ~TempFile()
    {
        std::remove(path.c_str());
        // DumpContents writes its text next to the input, at the same path with .txt added, so
        // that file has to go too. After a test without a dump there is nothing to remove, and the
        // result of the call is ignored.
        std::remove((path + ".txt").c_str());
    }
    std::string path;
};

// One valid text block to put behind a header under test, since a good header with no block after
// it ends in 1204. It holds the same node as the binary Nodes(1, {1, 2, 3}).
const char* const kTextNodes = "*NODES 1\n1 2 3\n";
} // namespace XjfParserTest

using namespace XjfParserTest;

// ---------------------------------------------------------------------------

struct HeaderCase
{
    const char* name;
    std::string content;
    bool ok;
    int code;
    // Compared only when ok is true; the failing rows just fill in 0.
    int version;
};

// The rows differ in how far the header check gets. Text without a usable tag gives 1203, a binary
// file with a right first word and a wrong later one gives 1001, version 3 gives 1202 in both
// forms, and a good header with no block behind it gives 1204. Extra text after the version number
// is accepted, but the version then reads as 0.
TEST(XjfParserHeader, TableOfHeaders)
{
    const std::string nodesBinary = Bytes().Nodes(1, {1, 2, 3}).Str();
    const std::vector<HeaderCase> cases = {
        {"text 1.00", std::string("*XJF-1.00\n") + kTextNodes, true, 0, 1},
        {"text 2.00", std::string("*XJF-2.00\n") + kTextNodes, true, 0, 2},
        {"text 3.00", std::string("*XJF-3.00\n") + kTextNodes, false, 1202, 0},
        {"comments first", std::string("! c\n# c\n; c\n\n  \n*XJF-1.00\n") + kTextNodes, true, 0,
         1},
        {"text after version", std::string("*XJF-1.00 draft\n") + kTextNodes, true, 0, 0},
        {"no dash", std::string("*XJF 1.00\n") + kTextNodes, false, 1203, 0},
        {"wrong tag", std::string("XJF-1.00\n") + kTextNodes, false, 1203, 0},
        {"empty file", "", false, 1203, 0},
        {"text header only", "*XJF-1.00\n\n", false, 1204, 0},
        {"binary 1", Bytes().Header(1).Str() + nodesBinary, true, 0, 1},
        {"binary 2", Bytes().Header(2, false).Str() + nodesBinary, true, 0, 2},
        {"binary swapped", Bytes(true).Header(1).Str() + Bytes(true).Nodes(1, {1, 2, 3}).Str(),
         true, 0, 1},
        {"binary header only", Bytes().Header(1).Str(), false, 1204, 0},
        {"binary wrong second word",
         Bytes().Int(231272).Int(-160872).Int(251271).Int(1).Str() + nodesBinary, false, 1001, 0},
        {"binary wrong third word",
         Bytes().Int(231272).Int(-160871).Int(0).Int(1).Str() + nodesBinary, false, 1001, 0},
        {"binary version 3", Bytes().Header(3).Str() + nodesBinary, false, 1202, 0},
    };
    for (const HeaderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFile file(c.content);
        XJFParser parser(nullptr, file.path.c_str());
        EXPECT_EQ(parser.ParseFile(nullptr), c.ok);
        EXPECT_EQ(parser.GetErrorCode(), c.code);
        if (c.ok)
        {
            EXPECT_EQ(parser.GetFileVersion(), c.version);
            // The block count also tests the header length. A version 1 binary header has 16 bytes
            // and that of a compressed version 2 file 24, so a header read to the wrong length
            // would leave the parser off the start of the block.
            EXPECT_EQ(parser.GetNumBlocks(XJF_BLOCK_NODES), 1);
        }
        else
        {
            EXPECT_EQ(parser.GetTotalNumBlocks(), 0);
        }
    }
}

TEST(XjfParserHeader, BadHeaderNamesTheFile)
{
    // The right first word makes the file binary; the 5 in second place is what breaks the header.
    TempFile file(Bytes().Int(231272).Int(5).Int(251271).Int(1).Str());
    XJFParser parser(nullptr, file.path.c_str());
    ASSERT_FALSE(parser.ParseFile(nullptr));
    const std::string text = Description(parser);
    EXPECT_NE(text.find("XJF File : \"" + file.path + "\"has an error in the header."),
              std::string::npos)
        << text;
}

TEST(XjfParserHeader, MissingNameAndMissingFile)
{
    XJFParser noName;
    EXPECT_FALSE(noName.ParseFile(nullptr));
    // 1101 means that no file name was set, while a name that cannot be opened gives 1104, as
    // checked below.
    EXPECT_EQ(noName.GetErrorCode(), 1101);
    EXPECT_NE(Description(noName).find("XJF Parser: No file specified."), std::string::npos);

    const std::string missing = TempPath("missing.xjf");
    XJFParser parser(nullptr, missing.c_str());
    EXPECT_FALSE(parser.ParseFile(nullptr));
    EXPECT_EQ(parser.GetErrorCode(), 1104);
    EXPECT_NE(Description(parser).find("Error opening XJF file : " + missing), std::string::npos);
}

// IsKnownDatabaseType follows other rules than ParseFile. In text it accepts the tag anywhere in
// the first line but not in a later one, and a binary file needs six words. A version 1 header
// alone has four, so it is not recognised here, although ParseFile gets past such a header and
// only misses the blocks.
TEST(XjfParserHeader, KnownDatabaseType)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool known;
    };
    const std::vector<Case> cases = {
        {"text", "*XJF-1.00\n", true},
        {"text later on the line", "model *XJF-2.00 here\n", true},
        {"text on second line", "hello\n*XJF-1.00\n", false},
        {"binary", Bytes().Header(2, true).Str(), true},
        {"binary swapped", Bytes(true).Header(2, true).Str(), true},
        {"binary shorter than six words", Bytes().Header(1).Str(), false},
        {"binary wrong second word",
         Bytes().Int(231272).Int(1).Int(251271).Int(1).Int(0).Int(0).Str(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFile file(c.content);
        XJFParser parser;
        EXPECT_EQ(parser.IsKnownDatabaseType(file.path.c_str()), c.known);
        // A negative answer is a result and not an error, so no error may be set in either case.
        EXPECT_FALSE(parser.HasError());
    }
    XJFParser parser;
    EXPECT_FALSE(parser.IsKnownDatabaseType(TempPath("absent").c_str()));
}

TEST(XjfParserHeader, ByteOrderMarkMakesText)
{
    // The count must follow the literal when it is edited: 2 bytes for the mark, 9 for the tag and
    // version, 1 for the newline and 2 at the end make 14.
    TempFile file(std::string("\xFF\xFE*XJF-1.00\n\x01\x02", 14));
    XJFParser parser(nullptr, file.path.c_str());
    EXPECT_FALSE(parser.ParseFile(nullptr));
    EXPECT_TRUE(parser.IsASCII());
    EXPECT_TRUE(parser.IsUTF16());
    // The text path: the mark is part of the first line.
    EXPECT_EQ(parser.GetErrorCode(), 1203);
}

// ---------------------------------------------------------------------------

TEST(XjfParserValues, OtherByteOrderReadsTheSameValues)
{
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap ? "swapped" : "native");
        std::string name(80, '\0');
        name.replace(0, 3, "abc");
        // -999 and 231272 have a meaning elsewhere, as end marker and as first header word, but
        // must come back here as plain integers. The 80 name bytes are appended as they are, since
        // single characters have no byte order.
        TempFile file(Bytes(swap).Header(1).Int(1).Int(-999).Int(231272).Float(1.5f).Str() + name);
        ParserProbe parser;
        ASSERT_TRUE(parser.OpenInput(file.path.c_str()));
        ASSERT_TRUE(parser.CheckFileHeader());
        EXPECT_EQ(parser.IsByteSwapped(), swap);
        EXPECT_EQ(parser.ReadOneInt(), 1);
        EXPECT_EQ(parser.ReadOneInt(), -999);
        EXPECT_EQ(parser.ReadOneInt(), 231272);
        // 1.5 has an exact binary form, so comparing for equality is reliable.
        EXPECT_EQ(parser.ReadOneFloat(), 1.5f);
        EXPECT_EQ(std::string(~parser.ReadC80AsString()), "abc");
        EXPECT_FALSE(parser.HasError());
    }
}

// Two reads meet the same end of file and both return 0. The caller that passes a flag gets it set
// and no error; the caller that passes none gets error 1105.
TEST(XjfParserValues, EndOfFileFlagVersusError)
{
    TempFile file(Bytes().Header(1).Int(7).Str());
    ParserProbe parser;
    ASSERT_TRUE(parser.OpenInput(file.path.c_str()));
    ASSERT_TRUE(parser.CheckFileHeader());
    EXPECT_EQ(parser.ReadOneInt(), 7);
    bool eof = false;
    EXPECT_EQ(parser.ReadOneInt(&eof), 0);
    EXPECT_TRUE(eof);
    EXPECT_FALSE(parser.HasError());
    EXPECT_EQ(parser.ReadOneInt(), 0);
    EXPECT_EQ(parser.GetErrorCode(), 1105);
}

TEST(XjfParserValues, LinesKeepTheirEndsAndComeInPieces)
{
    const std::string longLine(10000, 'x');
    TempFile file("*XJF-1.00\r\n\r\n! note\r\n*NODES 1\r\n" + longLine + "\n");
    ParserProbe parser;
    ASSERT_TRUE(parser.OpenInput(file.path.c_str()));
    ASSERT_TRUE(parser.CheckFileHeader());
    EXPECT_EQ(std::string(~parser.ReadLine()), "*NODES 1\r\n");
    // Counts lines of the file and not calls: the header, the blank line, the note and *NODES make
    // 4, although ReadLine was called once.
    EXPECT_EQ(parser.GetLineCounter(), 4);
    // A long line comes in pieces of at most 8191 characters, so a piece without a newline is not
    // the end of its line. Here 10000 characters give 8191 first, then 1809 and the newline, 1810
    // in all.
    EXPECT_EQ(parser.ReadLine().GetLength(), 8191);
    EXPECT_EQ(std::string(~parser.ReadLine()), std::string(10000 - 8191, 'x') + "\n");
    // Only the last piece is pushed back, not the whole long line, so the next read returns the
    // same 1810 characters again.
    parser.PushBackLine();
    EXPECT_EQ(parser.ReadLine().GetLength(), 10000 - 8191 + 1);
    // Lines keep their ends, so an empty result can stand for the end of the file.
    EXPECT_TRUE(parser.ReadLine().IsEmpty());
}

TEST(XjfParserValues, C80FieldsAreExactlyEightyBytes)
{
    const std::string out = TempPath("c80.xjf");
    // The cut at 80 falls inside the second part: the first field must hold 60 times a and 20
    // times b.
    const std::string hundred = std::string(60, 'a') + std::string(40, 'b');
    {
        XJFParser writer;
        writer.SetOutputFileName(out.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(true, false));
        EXPECT_TRUE(writer.WriteC80(hundred.c_str()));
        EXPECT_TRUE(writer.WriteC80("xy"));
        ASSERT_TRUE(writer.CloseOutputFile());
    }
    const std::string bytes = ReadFile(out);
    // A binary file that is not compressed gets the 16 byte header of version 1; the two fields of
    // 80 bytes follow.
    ASSERT_EQ(bytes.size(), 16u + 160u);
    EXPECT_EQ(bytes.substr(16, 80), hundred.substr(0, 80));
    EXPECT_EQ(bytes.substr(96, 80), std::string("xy") + std::string(78, '\0'));

    ParserProbe reader;
    ASSERT_TRUE(reader.OpenInput(out.c_str()));
    ASSERT_TRUE(reader.CheckFileHeader());
    // The first field is full and has no terminating zero in the file, so the reader must end the
    // string after 80 characters by itself. The second field ends at its first zero.
    EXPECT_EQ(std::string(~reader.ReadC80AsString()), hundred.substr(0, 80));
    EXPECT_EQ(std::string(~reader.ReadC80AsString()), "xy");
    std::remove(out.c_str());
}

// ---------------------------------------------------------------------------

TEST(XjfParserSections, CompressedSectionSizes)
{
    // 4096 and 4097 lie on either side of the limit up to which a section is stored raw. 0 shows
    // that even an empty section gets its size word.
    for (int n : {0, 4, 4096, 4097, 100000})
    {
        SCOPED_TRACE(n);
        std::string pattern(static_cast<size_t>(n), '\0');
        for (int i = 0; i < n; ++i)
            pattern[static_cast<size_t>(i)] = static_cast<char>((i * 7) % 13);
        const std::string out = TempPath("section.xjf");
        int dataSize = -1;
        int sizeWord = 0;
        {
            XJFParser writer;
            writer.SetOutputFileName(out.c_str());
            ASSERT_TRUE(writer.CreateOutputFile(true, true));
            // The order of the calls matters. Between start and finish the bytes go to a buffer,
            // because the data size stands in front of them in the file and is known only when
            // they have been packed. FinishWriteDataBlock returns that size and ends buffer mode,
            // so WriteInt goes to the file itself, and WriteDataBlock then puts the section behind
            // it.
            ASSERT_TRUE(writer.StartWriteDataBlock(n));
            EXPECT_TRUE(writer.IsBufferMode());
            ASSERT_TRUE(writer.WriteBytes(pattern.data(), n));
            ASSERT_TRUE(writer.FinishWriteDataBlock(&dataSize));
            EXPECT_FALSE(writer.IsBufferMode());
            sizeWord = writer.GetSectionSizeWord();
            ASSERT_TRUE(writer.WriteInt(dataSize));
            ASSERT_TRUE(writer.WriteDataBlock());
            ASSERT_TRUE(writer.CloseOutputFile());
        }
        const std::string bytes = ReadFile(out);
        // Header of a compressed file: version 2, extension 4, flag 1.
        ASSERT_GE(bytes.size(), 28u);
        if (n <= 4096)
        {
            EXPECT_EQ(sizeWord, -1);
            // The data size includes the 4 bytes of the size word: 4096 bytes of values give 4100.
            // The values start at byte 32, after 24 header bytes, the data size and the size word.
            EXPECT_EQ(dataSize, n + 4);
            EXPECT_EQ(bytes.substr(32), pattern);
        }
        else
        {
            // In a packed section the size word holds the unpacked length, where a raw one has -1.
            // The stream after it starts with the bzip2 signature.
            EXPECT_EQ(sizeWord, n);
            EXPECT_EQ(bytes.substr(32, 3), "BZh");
        }
        // 28 is the 24 byte header plus the data size word, which does not count itself.
        EXPECT_EQ(static_cast<int>(bytes.size()), 28 + dataSize);

        ParserProbe reader;
        ASSERT_TRUE(reader.OpenInput(out.c_str()));
        ASSERT_TRUE(reader.CheckFileHeader());
        EXPECT_TRUE(reader.IsCompressed());
        EXPECT_EQ(reader.GetFileVersion(), 2);
        EXPECT_EQ(reader.ReadOneInt(), dataSize);
        int valuesSize = -1;
        ASSERT_TRUE(reader.StartReadDataBlock(dataSize, &valuesSize));
        // The size handed to the caller is that of the unpacked values, without the size word, so
        // it is n for raw and packed sections alike.
        EXPECT_EQ(valuesSize, n);
        std::string back(static_cast<size_t>(n), '\0');
        // For n = 0, back[0] is the terminating zero of the string, which may be addressed, so the
        // empty case needs no branch of its own.
        EXPECT_TRUE(reader.ReadBytes(&back[0], n));
        EXPECT_EQ(back, pattern);
        reader.EndReadDataBlock();
        EXPECT_FALSE(reader.IsBufferMode());
        EXPECT_FALSE(reader.HasError());
        std::remove(out.c_str());
    }
}

TEST(XjfParserSections, ZeroSizeLeavesBufferModeOff)
{
    TempFile file(Bytes().Header(1).Int(5).Str());
    ParserProbe reader;
    ASSERT_TRUE(reader.OpenInput(file.path.c_str()));
    ASSERT_TRUE(reader.CheckFileHeader());
    // A size of 0 succeeds without entering a section, so the next read comes from the file, and
    // there must be no section left to end.
    EXPECT_TRUE(reader.StartReadDataBlock(0));
    EXPECT_FALSE(reader.IsBufferMode());
    EXPECT_EQ(reader.ReadOneInt(), 5);
}

namespace XjfParserTest
{
// A compressed file holding one section of the given packed bytes.
std::string CompressedSectionFile(int sizeWord, const std::string& packed)
{
    // The data size is taken from the packed bytes, plus 4 for the size word, so it is right even
    // when the caller passes a false sizeWord.
    return Bytes().Header(2, true).Int(static_cast<int>(packed.size()) + 4).Int(sizeWord).Str() +
           packed;
}

std::string Packed(const std::string& plain)
{
    // bzip2 can make small input larger, and twice the length plus 600 bytes leaves ample room for
    // that. The variable length carries the room in and the packed length out.
    std::vector<char> out(plain.size() * 2 + 600);
    unsigned int length = static_cast<unsigned int>(out.size());
    // EXPECT and not ASSERT, because the ASSERT macros of gtest return without a value and do not
    // compile in a function that returns a string.
    EXPECT_TRUE(XJBzip2Compress(out.data(), &length, plain.data(),
                                static_cast<unsigned int>(plain.size())));
    return std::string(out.data(), length);
}
} // namespace XjfParserTest

TEST(XjfParserSections, HostileSectionsAreReadErrors)
{
    const std::string plain(20000, 'q');
    const std::string packed = Packed(plain);
    std::string corrupt = packed;
    // The xor with a nonzero value is sure to change the byte, while the length of the stream
    // stays the same.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5a);

    struct Case
    {
        const char* name;
        std::string file;
        // Goes to StartReadDataBlock in place of the word read from the file, so a wrong size can
        // be tried on an intact section: 2000000000 reaches past the end of the file, and 3 cannot
        // even hold the size word.
        int dataSize;
        bool ok;
        // Compared in the ok rows only. It is the number of bytes that came out of the stream, so
        // 20000 even where 2000000000 was announced. With 19999 announced one byte has no room,
        // and the section fails as a whole.
        int valuesSize;
    };
    const std::vector<Case> cases = {
        {"sound", CompressedSectionFile(20000, packed), static_cast<int>(packed.size()) + 4, true,
         20000},
        // The size word only bounds the output: a forged one costs nothing.
        {"announced far too large", CompressedSectionFile(2000000000, packed),
         static_cast<int>(packed.size()) + 4, true, 20000},
        {"announced too small", CompressedSectionFile(19999, packed),
         static_cast<int>(packed.size()) + 4, false, 0},
        {"corrupt stream", CompressedSectionFile(20000, corrupt),
         static_cast<int>(packed.size()) + 4, false, 0},
        {"truncated stream", CompressedSectionFile(20000, packed.substr(0, packed.size() / 2)),
         static_cast<int>(packed.size() / 2) + 4, false, 0},
        {"size beyond the file", CompressedSectionFile(20000, packed), 2000000000, false, 0},
        {"size below the size word", CompressedSectionFile(20000, packed), 3, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFile file(c.file);
        ParserProbe reader;
        ASSERT_TRUE(reader.OpenInput(file.path.c_str()));
        ASSERT_TRUE(reader.CheckFileHeader());
        // The 24 header bytes and this word itself make up the 28, so the word in the file is
        // right in every row.
        EXPECT_EQ(reader.ReadOneInt(), static_cast<int>(c.file.size()) - 28);
        int valuesSize = -1;
        EXPECT_EQ(reader.StartReadDataBlock(c.dataSize, &valuesSize), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(valuesSize, c.valuesSize);
            EXPECT_EQ(reader.GetBufferSize(), c.valuesSize);
        }
        else
        {
            EXPECT_EQ(reader.GetErrorCode(), 1105);
            // After a failure the reader must not be left inside the section, or later reads would
            // be served from it.
            EXPECT_FALSE(reader.IsBufferMode());
        }
    }
}

// A data size the file cannot hold fails on the size alone: nothing of that
// size is allocated first (the read error that would follow is the same).
TEST(XjfParserSections, SizeBeyondTheFileFailsBeforeAllocating)
{
    const std::string packed = Packed(std::string(20000, 'q'));
    TempFile file(CompressedSectionFile(20000, packed));
    ParserProbe reader;
    ASSERT_TRUE(reader.OpenInput(file.path.c_str()));
    ASSERT_TRUE(reader.CheckFileHeader());
    reader.ReadOneInt();
    int valuesSize = -1;
    bool ok = true;
    std::size_t largest = 0;
    {
        corvex_test::AllocationProbe probe;
        ok = reader.StartReadDataBlock(200000000, &valuesSize);
        largest = probe.Largest();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(reader.GetErrorCode(), 1105);
    // The limit leaves room for ordinary working buffers but would catch one of the announced
    // 200000000 bytes.
    EXPECT_LT(largest, std::size_t(1000000));
}

TEST(XjfParserSections, ReadsStopAtTheSectionEnd)
{
    TempFile file(Bytes().Header(1).Int(1).Int(2).Int(3).Int(4).Str());
    ParserProbe reader;
    ASSERT_TRUE(reader.OpenInput(file.path.c_str()));
    ASSERT_TRUE(reader.CheckFileHeader());
    // The file is not marked as compressed, so the section has no size word and the 8 bytes are
    // the values 1 and 2.
    ASSERT_TRUE(reader.StartReadDataBlock(8));
    EXPECT_EQ(reader.ReadOneInt(), 1);
    EXPECT_EQ(reader.ReadOneInt(), 2);
    // The 3 comes next in the file, but a read may not cross the end of the section: it returns 0
    // and sets 1105.
    EXPECT_EQ(reader.ReadOneInt(), 0);
    EXPECT_EQ(reader.GetErrorCode(), 1105);
    reader.ClearError();
    int values[4] = {0, 0, 0, 0};
    EXPECT_FALSE(reader.ReadWords(values, 1));
    EXPECT_FALSE(reader.SkipBytes(1));
    char bytes[4];
    EXPECT_FALSE(reader.ReadBytes(bytes, 1));
    // Leaving the section puts the reader right behind its 8 bytes. The failed reads have used up
    // nothing, so the next value is 3 and not 4.
    reader.EndReadDataBlock();
    reader.ClearError();
    // Back on the file, after the section.
    EXPECT_EQ(reader.ReadOneInt(), 3);
}

TEST(XjfParserSections, LargeRawSectionsReadLikeSmallOnes)
{
    // Large raw sections are read from the file, small ones from memory: the
    // readers must not tell the difference.
    for (int words : {64, 1 << 19})
    {
        for (bool swap : {false, true})
        {
            SCOPED_TRACE(std::to_string(words) + (swap ? " swapped" : ""));
            Bytes b(swap);
            // The size word -1 marks the section as raw, and the data size counts it with 4 bytes.
            // The two lengths are 256 bytes and 2 MiB. Each word holds its own index, so a wrong
            // value tells where it was read from.
            b.Header(2, true).Int(4 + 4 * words).Int(-1);
            for (int k = 0; k < words; ++k)
                b.Int(k);
            // These two words show whether EndReadDataBlock leaves the reader at the exact end of
            // the section.
            b.Int(-999).Int(4242);
            TempFile file(b.Str());
            ParserProbe reader;
            ASSERT_TRUE(reader.OpenInput(file.path.c_str()));
            ASSERT_TRUE(reader.CheckFileHeader());
            const int dataSize = reader.ReadOneInt();
            int valuesSize = 0;
            ASSERT_TRUE(reader.StartReadDataBlock(dataSize, &valuesSize));
            EXPECT_EQ(valuesSize, 4 * words);
            EXPECT_EQ(reader.GetBufferSize(), 4 * words);
            EXPECT_EQ(reader.ReadOneInt(), 0);
            // The word with index 1 is read as a float, and its bits must arrive unchanged. The
            // expected value is therefore made by copying the bytes of the integer 1; a conversion
            // would give 1.0, which has other bits.
            EXPECT_EQ(reader.ReadOneFloat(),
                      []
                      {
                          const int one = 1;
                          float f;
                          std::memcpy(&f, &one, 4);
                          return f;
                      }());
            // Passes over the words 2 and 3, so the pair starts at 4.
            EXPECT_TRUE(reader.SkipBytes(8));
            int pair[2] = {0, 0};
            ASSERT_TRUE(reader.ReadWords(pair, 2));
            EXPECT_EQ(pair[0], 4);
            EXPECT_EQ(pair[1], 5);
            int ids[3];
            float values[6];
            // Each record gives one word to ids and the next two to values. Three records use up
            // the words 6 to 14: ids receives 6, 9 and 12, and values receives 7, 8, 10, 11, 13
            // and 14 as raw bits.
            const XJFRecordField fields[2] = {{ids, 1}, {values, 2}};
            ASSERT_TRUE(reader.ReadRecords(3, fields, 2));
            EXPECT_EQ(ids[2], 12);
            // 15 words are used by now, 1 + 1 + 2 + 2 + 9, so this skips exactly to the end of the
            // section, 49 words in the small case. No fewer than 15 words may be used in the loop
            // above.
            EXPECT_EQ(reader.SkipBytes(static_cast<int64_t>(4) * (words - 15)), true);
            // The section is used up.
            EXPECT_FALSE(reader.ReadWords(pair, 1));
            EXPECT_EQ(reader.GetErrorCode(), 1105);
            reader.ClearError();
            reader.EndReadDataBlock();
            EXPECT_EQ(reader.ReadOneInt(), -999);
            EXPECT_EQ(reader.ReadOneInt(), 4242);
            EXPECT_FALSE(reader.HasError());
        }
    }
}

TEST(XjfBzip2, UbyteArrayRoundTrips)
{
    XJUbyteArray source;
    for (int i = 0; i < 10; ++i)
        source.Add(static_cast<uint8_t>(i * 3));
    XJUbyteArray packed;
    ASSERT_TRUE(XJUbyteArrayCompress(source, packed));
    EXPECT_GT(packed.GetNumItems(), 0);
    XJUbyteArray back;
    ASSERT_TRUE(XJUbyteArrayDecompress(packed, back, 10));
    EXPECT_TRUE(back == source);

    // Source and destination are the same array here, so its packed bytes must not be lost before
    // they have been read.
    ASSERT_TRUE(XJUbyteArrayDecompress(packed, 10));
    EXPECT_TRUE(packed == source);

    XJUbyteArray empty;
    XJUbyteArray out;
    // This item shows that unpacking nothing empties the destination instead of leaving its old
    // content.
    out.Add(1);
    EXPECT_TRUE(XJUbyteArrayDecompress(empty, out, 0));
    EXPECT_EQ(out.GetNumItems(), 0);

    XJUbyteArray garbage;
    garbage.Add(1);
    garbage.Add(2);
    EXPECT_FALSE(XJUbyteArrayDecompress(garbage, out, 10));
}

TEST(XjfBzip2, SmallDestinationReportsFull)
{
    const std::string plain(5000, 'z');
    const std::string packed = Packed(plain);
    // Even an empty bzip2 stream takes 14 bytes, so 8 are sure to be too few, however well the
    // text packs.
    char tiny[8];
    unsigned int length = sizeof(tiny);
    bool full = false;
    EXPECT_FALSE(XJBzip2Compress(tiny, &length, plain.data(), 5000, &full));
    EXPECT_TRUE(full);
    std::vector<char> out(5000);
    // Must be set again, since it still belongs to the call with the tiny buffer. A destination of
    // exactly the unpacked size is enough, so filling it to the last byte does not count as full.
    length = 5000;
    EXPECT_TRUE(XJBzip2Decompress(out.data(), &length, packed.data(),
                                  static_cast<unsigned int>(packed.size())));
    EXPECT_EQ(length, 5000u);
    EXPECT_EQ(std::string(out.data(), 5000), plain);
}

// ---------------------------------------------------------------------------

TEST(XjfParser, BlockFraming)
{
    const std::string nodes1 = Bytes().Nodes(1, {1, 2, 3}).Str();
    const std::string nodes2 = Bytes().Nodes(2, {4, 5, 6}).Str();
    // After type 1040 and ID 7, the 12 leaves room for one extra header word, 99, and the 8 is the
    // size of the data, the words 1 and 2. The parser must step over both to find -999 where it
    // expects the end marker.
    const std::string unknownWithMarker =
        Bytes().Int(1040).Int(7).Int(12).Int(8).Int(99).Int(1).Int(2).Int(-999).Str();
    const std::string unknownWithoutMarker =
        Bytes().Int(1040).Int(7).Int(12).Int(8).Int(99).Int(1).Int(2).Int(5).Str();
    struct Case
    {
        const char* name;
        std::string content;
        bool ok;
        int code;
        // Blocks found before the error stay in the parser, so a failing row can still have 1
        // here.
        int nodeBlocks;
        const char* message;
    };
    // Where a block type is expected, a stray -999 is passed over, but 0, 1000, 1501 and the dummy
    // type 1002 stop the parse with 1205. In text an unknown keyword is skipped together with its
    // lines up to the next keyword, while a line of data in place of a keyword gives 1200.
    const std::vector<Case> cases = {
        {"binary unknown block skipped",
         Bytes().Header().Str() + nodes1 + unknownWithMarker + nodes2, true, 0, 2, nullptr},
        {"binary unknown block without marker",
         Bytes().Header().Str() + nodes1 + unknownWithoutMarker + nodes2, false, 1206, 1,
         "Unknown block.\nType: 1040, ID: 7. End marker found: 5."},
        {"binary type 1501", Bytes().Header().Str() + nodes1 + Bytes().Int(1501).Int(1).Str(),
         false, 1205, 1, "Illegal block type found: 1501. Legal range: 1001 - 1500"},
        {"binary type 1000", Bytes().Header().Str() + Bytes().Int(1000).Int(1).Str(), false, 1205,
         0, "Illegal block type found: 1000. Legal range: 1001 - 1500"},
        {"binary type word 0", Bytes().Header().Str() + nodes1 + Bytes().Int(0).Str(), false, 1205,
         1, nullptr},
        {"binary extra end markers",
         Bytes().Header().Str() + nodes1 + Bytes().Int(-999).Str() + nodes2, true, 0, 2, nullptr},
        {"binary dummy block", Bytes().Header().Str() + Bytes().Int(1002).Int(1).Str(), false, 1205,
         0, nullptr},
        {"text unknown keyword skipped",
         std::string("*XJF-1.00\n*FOO 3\nbla\n% bla\n") + kTextNodes, true, 0, 1, nullptr},
        {"text unknown keyword at the end", std::string("*XJF-1.00\n") + kTextNodes + "*FOO\nx\n",
         true, 0, 1, nullptr},
        {"text dummy block", std::string("*XJF-1.00\n*DUMMY2 1\n"), false, 1205, 0, nullptr},
        {"text data where a block is expected", "*XJF-1.00\n1 2 3\n", false, 1200, 0,
         "Block Not Found."},
        {"text keyword without id", "*XJF-1.00\n*NODES\n1 2 3\n", true, 0, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFile file(c.content);
        XJFParser parser(nullptr, file.path.c_str());
        EXPECT_EQ(parser.ParseFile(nullptr), c.ok);
        EXPECT_EQ(parser.GetErrorCode(), c.code);
        EXPECT_EQ(parser.GetNumBlocks(XJF_BLOCK_NODES), c.nodeBlocks);
        if (c.message)
        {
            EXPECT_NE(Description(parser).find(c.message), std::string::npos)
                << Description(parser);
        }
    }
}

TEST(XjfParser, AppendedFilesParseAsOne)
{
    const std::string text1 = std::string("*XJF-1.00\n") + "*NODES 1\n1 2 3\n";
    // The second part brings its own header, which must neither end the parse nor spoil the block
    // that follows it. The binary pair below checks the same.
    const std::string text2 = std::string("*XJF-1.00\n\n") + "*NODES 2\n4 5 6\n";
    const std::string binary1 = Bytes().Header(2, false).Nodes(1, {1, 2, 3}).Str();
    const std::string binary2 = Bytes().Header(2, false).Nodes(2, {4, 5, 6}).Str();
    for (const std::string& content : {text1 + text2, binary1 + binary2})
    {
        TempFile file(content);
        XJFParser parser(nullptr, file.path.c_str());
        ASSERT_TRUE(parser.ParseFile(nullptr)) << Description(parser);
        ASSERT_EQ(parser.GetNumBlocks(XJF_BLOCK_NODES), 2);
        XJFNodeBlock* pSecond = static_cast<XJFNodeBlock*>(parser.FindBlock(XJF_BLOCK_NODES, 2));
        // ParseFile finds the blocks and ReadBlock fetches their contents, so it has to run before
        // GetNodes is used. The cast above relies on the type passed to FindBlock.
        ASSERT_TRUE(pSecond && pSecond->ReadBlock());
        EXPECT_EQ(pSecond->GetNodes()[0].z, 6.0f);
    }
}

TEST(XjfParser, AppendFileContinuesInTheFileForm)
{
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        const std::string path = TempPath("append.xjf");
        const float xyz1[3] = {1, 2, 3};
        const float xyz2[3] = {7, 8, 9};
        {
            XJFParser writer;
            writer.SetOutputFileName(path.c_str());
            ASSERT_TRUE(writer.CreateOutputFile(true, compressed));
            // Declared after the writer, and so destroyed before it, because the block was given a
            // pointer to it.
            XJFNodeBlock block(&writer, 1);
            ASSERT_TRUE(block.SetNodes(xyz1, 1, nullptr));
            ASSERT_TRUE(block.WriteBlock());
            ASSERT_TRUE(writer.CloseOutputFile());
        }
        {
            XJFParser appender;
            // Takes no flags for the form: whether the file is compressed comes from the file
            // itself, and the second block must be written to match.
            ASSERT_TRUE(appender.AppendFile(path.c_str()));
            EXPECT_EQ(appender.IsCompressed(), compressed);
            XJFNodeBlock block(&appender, 2);
            ASSERT_TRUE(block.SetNodes(xyz2, 1, nullptr));
            ASSERT_TRUE(block.WriteBlock());
            ASSERT_TRUE(appender.CloseOutputFile());
        }
        XJFParser reader(nullptr, path.c_str());
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        XJFNodeBlock* pBlock = static_cast<XJFNodeBlock*>(reader.FindBlock(XJF_BLOCK_NODES, 2));
        ASSERT_TRUE(pBlock && pBlock->ReadBlock()) << (pBlock ? Description(*pBlock) : "");
        EXPECT_EQ(pBlock->GetNodes()[0].y, 8.0f);
        std::remove(path.c_str());
    }
    XJFParser parser;
    EXPECT_FALSE(parser.AppendFile(""));
    EXPECT_EQ(parser.GetErrorCode(), 1101);
    XJFParser other;
    // Appending needs an existing file and does not create one.
    EXPECT_FALSE(other.AppendFile(TempPath("absent").c_str()));
    EXPECT_EQ(other.GetErrorCode(), 1104);
}

TEST(XjfParser, DuplicateBlockReplacesTheEarlierOne)
{
    TempFile file("*XJF-1.00\n*NODES 1\n1 2 3\n*NODES 1\n4 5 6\n7 8 9\n");
    XJFParser parser(nullptr, file.path.c_str());
    ASSERT_TRUE(parser.ParseFile(nullptr));
    ASSERT_EQ(parser.GetNumBlocks(XJF_BLOCK_NODES), 1);
    XJFNodeBlock* pBlock = static_cast<XJFNodeBlock*>(parser.FindBlock(XJF_BLOCK_NODES, 1));
    ASSERT_TRUE(pBlock->ReadBlock());
    // The two nodes come from the later block alone; nothing of the earlier one is merged in.
    ASSERT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_EQ(pBlock->GetNodes()[1].x, 7.0f);
}

TEST(XjfParser, SettingsItemsAndPartAttributesAreUnknownBlocks)
{
    const std::string text = "*XJF-1.00\n*SETTINGS 5\nabc\n*ITEMS 7\nx y\n*PARTATTRIBUTES 9\nq\n" +
                             std::string(kTextNodes);
    const std::string binary =
        Bytes().Header().Int(1018).Int(5).Int(8).Int(4).Int(11).Int(-999).Str() +
        Bytes().Int(1019).Int(7).Int(12).Int(0).Int(3).Int(-999).Str() +
        Bytes().Int(1017).Int(9).Int(8).Int(0).Int(-999).Str() + Bytes().Nodes(1, {1, 2, 3}).Str();
    for (const std::string& content : {text, binary})
    {
        TempFile file(content);
        XJFParser parser(nullptr, file.path.c_str());
        ASSERT_TRUE(parser.ParseFile(nullptr)) << Description(parser);
        ASSERT_EQ(parser.GetNumBlocks(XJF_BLOCK_UNKNOWN), 3);
        // The part attributes keep their ID 9, while the settings and items blocks lose 5 and 7
        // and get the new IDs 1001 and 1002. The index does not follow the file, where the block
        // with ID 9 is the last of the three.
        EXPECT_EQ(parser.GetBlock(XJF_BLOCK_UNKNOWN, 0)->GetID(), 9);
        EXPECT_EQ(parser.GetBlock(XJF_BLOCK_UNKNOWN, 1)->GetID(), 1001);
        EXPECT_EQ(parser.GetBlock(XJF_BLOCK_UNKNOWN, 2)->GetID(), 1002);
        EXPECT_EQ(parser.GetNumBlocks(XJF_BLOCK_SETTINGS), 0);
        EXPECT_TRUE(parser.ReadFile(nullptr)) << Description(parser);
        EXPECT_TRUE(parser.FindBlock(XJF_BLOCK_NODES, 1)->IsRead());
        EXPECT_TRUE(parser.FindBlock(XJF_BLOCK_UNKNOWN, 1001)->IsRead());
    }
}

TEST(XjfParser, ReadFileReadsEveryBlockWhateverWasReadBefore)
{
    const std::string text = "*XJF-1.00\n*NODES 1\n%WITH_ID\n5 1 2 3\n\n*NODES 2\n4 5 6\n";
    const std::string binary = Bytes().Header().Nodes(1, {1, 2, 3}).Nodes(2, {4, 5, 6}).Str();
    for (const std::string& content : {text, binary})
    {
        TempFile file(content);
        XJFParser parser(nullptr, file.path.c_str());
        ASSERT_TRUE(parser.ParseFile(nullptr));
        // Reading block 1 on its own moves the position in the file. ReadFile must still find the
        // start of block 2 and may not depend on where the last read ended.
        ASSERT_TRUE(parser.FindBlock(XJF_BLOCK_NODES, 1)->ReadBlock());
        ASSERT_TRUE(parser.ReadFile(nullptr)) << Description(parser);
        XJFNodeBlock* pSecond = static_cast<XJFNodeBlock*>(parser.FindBlock(XJF_BLOCK_NODES, 2));
        ASSERT_TRUE(pSecond->IsRead());
        EXPECT_EQ(pSecond->GetNodes()[0].x, 4.0f);
    }
}

TEST(XjfParser, DumpListsEveryBlock)
{
    TempFile file("*XJF-1.00\n*NODES 1\n%WITH_ID\n5 1 2 3\n6 4 5 6\n*NODES 2\n7 8 9\n");
    XJFParser parser(nullptr, file.path.c_str());
    // No ParseFile is needed before this call, as the dump goes through the file by itself.
    ASSERT_TRUE(parser.DumpContents(true)) << Description(parser);
    const std::string dump = ReadFile(file.path + ".txt");
    EXPECT_EQ(dump.find("XJF File Dump\n=============\n\nFile: \"" + file.path + "\"\n"), 0u);
    EXPECT_NE(dump.find("File version: 1\nBinary: 0\nByte swap: 0\nCompressed File: 0\n" +
                        std::string(66, '-') + "\n\n"),
              std::string::npos);
    EXPECT_NE(dump.find("*NODES - ID: 1\nNum nodes: 2\nWith ID: 1\n\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("*NODES - ID: 2\nNum nodes: 1\nWith ID: 0\n\n"), std::string::npos) << dump;
    // The dump keeps nothing.
    EXPECT_EQ(parser.GetTotalNumBlocks(), 0);

    XJFParser unnamed;
    EXPECT_FALSE(unnamed.DumpContents(false));
    EXPECT_EQ(unnamed.GetErrorCode(), 1101);

    TempFile empty("*XJF-1.00\n");
    XJFParser emptyParser(nullptr, empty.path.c_str());
    // A file without blocks makes the dump return false, yet the text file is written and says
    // why.
    EXPECT_FALSE(emptyParser.DumpContents(false));
    EXPECT_NE(ReadFile(empty.path + ".txt").find("### No blocks!"), std::string::npos);
}

TEST(XjfParser, AddBlockRefusesAPresentBlock)
{
    XJFParser parser;
    XJFNodeBlock* pFirst = new XJFNodeBlock(nullptr, 4);
    ASSERT_TRUE(parser.AddBlock(pFirst));
    // Adding a block ties it to the parser, although it was built with none, and the parser holds
    // one reference to it.
    EXPECT_EQ(pFirst->GetParser(), &parser);
    EXPECT_EQ(pFirst->GetRefCount(), 1);
    XJFNodeBlock* pSecond = new XJFNodeBlock(nullptr, 4);
    EXPECT_FALSE(parser.AddBlock(pSecond));
    // A refused block gets no reference from the parser and still belongs to the caller, who has
    // to release it, as the last line does.
    EXPECT_EQ(pSecond->GetRefCount(), 0);
    EXPECT_EQ(parser.FindBlock(XJF_BLOCK_NODES, 4), pFirst);
    // With only ID 4 present the answer is 5, so lower numbers that are unused are not handed out.
    EXPECT_EQ(parser.GetNextFreeBlockID(XJF_BLOCK_NODES), 5);
    EXPECT_FALSE(parser.AddBlock(nullptr));
    pSecond->Release();
}

TEST(XjfParser, OutputFileErrors)
{
    XJFParser parser;
    EXPECT_FALSE(parser.CreateOutputFile(false, false));
    EXPECT_EQ(parser.GetErrorCode(), 1103);
    XJFParser other;
    other.SetOutputFileName((TempPath("nodir") + "/x/y.xjf").c_str());
    EXPECT_FALSE(other.CreateOutputFile(true, false));
    EXPECT_EQ(other.GetErrorCode(), 1102);
    // The file could not be created, so there is nothing to close, and that is reported as a
    // failure.
    EXPECT_FALSE(other.CloseOutputFile());

    const std::string path = TempPath("text.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    ASSERT_TRUE(writer.CreateOutputFile(false, false));
    ASSERT_TRUE(writer.CloseOutputFile());
    // A text file without blocks is the header line and one blank line.
    EXPECT_EQ(ReadFile(path), "*XJF-1.00\n\n");
    std::remove(path.c_str());
}

namespace XjfParserTest
{
class RecordingHandler : public XJInfoHandler
{
  public:
    // Only the pointer is kept, so the vector must live longer than the handler.
    explicit RecordingHandler(std::vector<std::pair<int, std::string>>* pMessages)
        : m_pMessages(pMessages)
    {
    }
    void ShowMessage(int type, const XJString& text) override
    {
        m_pMessages->emplace_back(type, std::string(~text));
    }

  private:
    std::vector<std::pair<int, std::string>>* m_pMessages;
};

class RecordingProgress : public XJProgress
{
  public:
    explicit RecordingProgress(int cancelAfter) : m_cancelAfter(cancelAfter) {}
    void SetPercentImpl(int percent) override { percents.push_back(percent); }
    // Counts its own calls: with a limit of 3 the first three answers are false and every later
    // one is true.
    bool IsCancelledImpl() override { return ++m_asked > m_cancelAfter; }
    void SetMessageImpl(const XJString& text) override { messages.push_back(~text); }
    std::vector<int> percents;
    std::vector<std::string> messages;

  private:
    int m_cancelAfter;
    int m_asked = 0;
};
} // namespace XjfParserTest

TEST(XjfParser, MessagesGoToTheInfoHandler)
{
    std::vector<std::pair<int, std::string>> messages;
    XJCorvexAPIInstance instance(1);
    // The vector is declared before the instance and so outlives it, which keeps the handler's
    // pointer valid. The handler is passed on and not deleted here.
    instance.SetInfoHandler(new RecordingHandler(&messages));

    TempFile text("*XJF-1.00\n*FOO 3\nx\n*NODES 1\n1 2 3\n*NODES 1\n4 5 6\n");
    XJFParser parser(&instance, text.path.c_str());
    ASSERT_TRUE(parser.ParseFile(nullptr));
    // One message for *FOO and one for the second *NODES 1, in the order of the file.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].first, 10);
    EXPECT_EQ(messages[0].second,
              "Warning! : An unknown block was found in the file.\nLine: 2: *FOO 3\n");
    EXPECT_EQ(messages[1].first, 0);
    EXPECT_EQ(messages[1].second, "Info : Duplicate block replaced: Blocktype: *NODES, ID: 1");

    messages.clear();
    TempFile binary(
        Bytes().Header().Int(1040).Int(7).Int(8).Int(0).Int(-999).Nodes(1, {1, 2, 3}).Str());
    XJFParser binaryParser(&instance, binary.path.c_str());
    ASSERT_TRUE(binaryParser.ParseFile(nullptr));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second,
              "Warning! : An unknown block was found in the file.\nBlock Type: 1040, ID: 7.");

    // Without an instance nothing is shown, and nothing fails.
    messages.clear();
    // The same file gave two messages above, so an empty list here is due to the missing instance.
    XJFParser silent(nullptr, text.path.c_str());
    EXPECT_TRUE(silent.ParseFile(nullptr));
    EXPECT_TRUE(messages.empty());
}

TEST(XjfParser, ProgressAndCancel)
{
    Bytes b;
    b.Header();
    for (int id = 1; id <= 40; ++id)
        b.Nodes(id, std::vector<float>(300, 1.0f));
    TempFile file(b.Str());

    // The limit is far above the number of times a file of this size leads to a question, so this
    // run is not cancelled.
    RecordingProgress quiet(1000000);
    XJFParser parser(nullptr, file.path.c_str());
    ASSERT_TRUE(parser.ParseFile(&quiet));
    ASSERT_FALSE(quiet.messages.empty());
    EXPECT_EQ(quiet.messages[0], "Parsing XJF file...");
    ASSERT_GT(quiet.percents.size(), 2u);
    EXPECT_EQ(quiet.percents.back(), 100);
    for (size_t k = 1; k < quiet.percents.size(); ++k)
        EXPECT_GT(quiet.percents[k], quiet.percents[k - 1]);

    // The fourth question is answered with yes, in the middle of the parse.
    RecordingProgress cancelling(3);
    XJFParser cancelled(nullptr, file.path.c_str());
    EXPECT_FALSE(cancelled.ParseFile(&cancelling));
    EXPECT_EQ(cancelled.GetErrorCode(), 2001);
    // Cancelling drops the blocks found so far, unlike a format error, which keeps them.
    EXPECT_EQ(cancelled.GetTotalNumBlocks(), 0);
}

} // namespace test_xjf_parser
