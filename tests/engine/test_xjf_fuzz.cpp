#include "XJOXJFBlocks.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"

#include "XJFCorruption.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_fuzz
{

namespace XjfFuzzTest
{
using XJFTestFiles::ReadFile;
using XJFTestFiles::TempPath;

void WriteFile(const std::string& path, const std::string& bytes)
{
    // A fresh file each time: truncating one that holds data makes the file
    // system flush it on close, which costs milliseconds per run.
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file of the given form with two node blocks, one with IDs, and the
// extra blocks a reader has to walk over.
std::string MakeSeed(bool binary, bool compressed, int bigNodes)
{
    const std::string path = TempPath("seed.xjf");
    {
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        EXPECT_TRUE(writer.CreateOutputFile(binary, compressed));
        XJFNodeBlock small(&writer, 1);
        const float xyz[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        const int ids[3] = {30, 10, 20};
        EXPECT_TRUE(small.SetNodes(xyz, 3, ids));
        EXPECT_TRUE(small.WriteBlock());
        XJFNodeBlock big(&writer, 2);
        EXPECT_TRUE(big.Allocate(bigNodes, false));
        for (int i = 0; i < bigNodes; ++i)
            big.AddNode(XJVector(0.5f * i, 1.0f, -0.25f * (i % 9)), -1);
        EXPECT_TRUE(big.WriteBlock());
        if (!binary)
            writer.WriteText("*SETTINGS 4\nsome settings\n*FOO 2\nx\n*COLORS 3\n255 0 0\n"
                             "*DESCRIPTION 5\n%BEGIN\ntext\n%END\n");
        EXPECT_TRUE(writer.CloseOutputFile());
    }
    std::string bytes = ReadFile(path);
    std::remove(path.c_str());
    if (binary)
    {
        // An unknown block and a settings block after the nodes.
        const int words[] = {1040, 9, 12, 8, 0, 1, 2, -999, 1018, 4, 8, 4, 77, -999};
        bytes.append(reinterpret_cast<const char*>(words), sizeof(words));
    }
    return bytes;
}

struct Outcome
{
    int runs = 0;
    int parsed = 0;
    int silentFailures = 0;
    std::string firstSilent;
};

// Parses and reads everything; a failure must always leave an error.
void Exercise(const std::string& bytes, const std::string& path, const std::string& label,
              bool wholeFile, Outcome& outcome)
{
    WriteFile(path, bytes);
    ++outcome.runs;
    auto silent = [&](const char* what)
    {
        if (outcome.silentFailures++ == 0)
            outcome.firstSilent = label + ": " + what;
    };
    XJFParser parser(nullptr, path.c_str());
    if (!parser.ParseFile(nullptr))
    {
        if (parser.GetErrorCode() == 0)
            silent("parse");
        return;
    }
    ++outcome.parsed;
    if (parser.GetTotalNumBlocks() < 1)
        silent("no blocks");
    for (int i = 0; i < parser.GetTotalNumBlocks(); ++i)
    {
        XJFBlock* pBlock = parser.GetBlockByIndex(i);
        if (!pBlock->ReadBlock() && pBlock->GetErrorCode() == 0)
            silent("read block");
        pBlock->GetInfoText();
        if (pBlock->GetType() == XJF_BLOCK_NODES)
        {
            XJFNodeBlock* pNodes = static_cast<XJFNodeBlock*>(pBlock);
            pNodes->GetNodeIndex(10);
            if (pNodes->IsRead() && pNodes->HasIDs() &&
                pNodes->GetNodeIDs().GetNumItems() != pNodes->GetNumItems())
                silent("ids and nodes differ");
        }
    }
    // The whole-file passes read every section again; a bzip2 stream costs a
    // multi-megabyte work area each time, so compressed runs skip them.
    if (!wholeFile)
        return;
    XJFParser again(nullptr, path.c_str());
    if (!again.ReadFile(nullptr) && again.GetErrorCode() == 0)
        silent("read file");
    XJFParser dump(nullptr, path.c_str());
    dump.DumpContents(true);
    std::remove((path + ".txt").c_str());
}

void RunFuzz(const std::string& seed, int flips, unsigned int randomSeed, const char* name,
             bool wholeFile = true)
{
    const std::string path = TempPath(std::string(name) + ".xjf");
    Outcome outcome;
    Exercise(seed, path, "seed", wholeFile, outcome);
    ASSERT_EQ(outcome.parsed, 1) << name << ": the seed itself must parse";
    XJFCorruption::Plan plan;
    plan.flips = flips;
    plan.randomSeed = randomSeed;
    XJFCorruption::ForEachDamagedCopy(seed, plan,
                                      [&](const std::string& bytes, const std::string& label)
                                      { Exercise(bytes, path, label, wholeFile, outcome); });
    std::remove(path.c_str());
    EXPECT_EQ(outcome.silentFailures, 0) << name << ", first: " << outcome.firstSilent;
    EXPECT_GT(outcome.parsed, 1) << name;
}
} // namespace XjfFuzzTest

using namespace XjfFuzzTest;

TEST(XjfFuzz, BinaryFileTruncatedAndFlipped)
{
    RunFuzz(MakeSeed(true, false, 40), 2000, 11u, "binary");
}

TEST(XjfFuzz, CompressedFileTruncatedAndFlipped)
{
    // Above the raw limit, so the second section is a bzip2 stream.
    const std::string seed = MakeSeed(true, true, 400);
    ASSERT_LT(seed.size(), 4000u);
    RunFuzz(seed, 1000, 23u, "compressed", false);
}

TEST(XjfFuzz, TextFileTruncatedAndFlipped)
{
    RunFuzz(MakeSeed(false, false, 20), 1500, 37u, "text");
}

} // namespace test_xjf_fuzz
