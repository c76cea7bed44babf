// Text files whose last line has no line end: our writer never leaves one
// so, so each is parsed with a warning that it may be cut short, and a
// whole last line still reads; a last line short of the values its block
// asks for was cut where the file ends, and says so more exactly when the
// file is parsed and again when the block is read. The same files with
// their last line end parse in silence.
#include "XJOCorvexAPIInstance.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_last_line
{
using namespace XJFTestFiles;

const char kNodes[] = "*NODES 1\n%WITH_ID\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n";

TEST(XjfLastLine, OnlyALineShortOfItsValuesIsCut)
{
    const struct
    {
        const char* what;
        std::string body; // after the node block; the last line has no line end
        int type;         // the block holding the last line
        bool cut;
    } cases[] = {
        {"node with its ID", "*NODES 2\n%WITH_ID\n7 1 2 3", XJF_BLOCK_NODES, false},
        {"node short of z", "*NODES 2\n%WITH_ID\n7 1 2", XJF_BLOCK_NODES, true},
        {"node without ID", "*NODES 2\n1 2 3\n4 5 6", XJF_BLOCK_NODES, false},
        {"node without ID short of z", "*NODES 2\n1 2 3\n4 5", XJF_BLOCK_NODES, true},
        {"quad", "*ELEMENTS 2\n%NODES #1\n%QUADS\n1 2 3 4", XJF_BLOCK_ELEMENTS, false},
        {"quad short of a node", "*ELEMENTS 2\n%NODES #1\n%QUADS\n1 2 3", XJF_BLOCK_ELEMENTS, true},
        {"quad with its ID", "*ELEMENTS 2\n%NODES #1\n%WITH_ID\n%QUADS\n9 1 2 3 4",
         XJF_BLOCK_ELEMENTS, false},
        {"quad with an ID short of a node", "*ELEMENTS 2\n%NODES #1\n%WITH_ID\n%QUADS\n9 1 2 3",
         XJF_BLOCK_ELEMENTS, true},
        {"scalar with its ID", "*RESULTS 2\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n1 1.5\n4 2.5",
         XJF_BLOCK_RESULTS, false},
        {"ID without its scalar", "*RESULTS 2\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n1 1.5\n4",
         XJF_BLOCK_RESULTS, true},
        {"vector", "*RESULTS 2\n%DIMENSION 3\n%PER_NODE #1\n1 2 3\n4 5 6\n7 8 9\n1 1 1",
         XJF_BLOCK_RESULTS, false},
        {"vector short of z", "*RESULTS 2\n%DIMENSION 3\n%PER_NODE #1\n1 2 3\n4 5 6\n7 8 9\n1 1",
         XJF_BLOCK_RESULTS, true},
        {"polygon with its end", "*INDEXEDFACESET 2\n%NODES #1\n1 2 -3", XJF_BLOCK_INDEXEDFACESET,
         false},
        {"polygon without its end", "*INDEXEDFACESET 2\n%NODES #1\n1 2 3 4",
         XJF_BLOCK_INDEXEDFACESET, true},
        // Nothing in an ID list or a comment tells a cut from a whole line.
        {"ID list", "*CORVEXGEOMETRY 1\n%STEP 1\n%ELEMENTS\n1, 2", XJF_BLOCK_CORVEXGEOMETRY, false},
        {"comment", "*NODES 2\n1 2 3\n# the end", XJF_BLOCK_NODES, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string content = std::string("*XJF-1.00\n") + kNodes + c.body;
        const int lastLine = static_cast<int>(std::count(content.begin(), content.end(), '\n')) + 1;
        {
            std::vector<std::string> warnings;
            XJCorvexAPIInstance instance(1);
            instance.SetInfoHandler(new Warnings(&warnings));
            ParsedFile ended(content + "\n", &instance, true);
            ASSERT_TRUE(ended.ok) << Description(ended.parser);
            EXPECT_TRUE(warnings.empty()) << warnings[0];
        }
        std::vector<std::string> warnings;
        XJCorvexAPIInstance instance(1);
        instance.SetInfoHandler(new Warnings(&warnings));
        ParsedFile f(content, &instance, true);
        ASSERT_TRUE(f.ok) << Description(f.parser);
        EXPECT_FALSE(f.parser.HasError()) << Description(f.parser);
        const std::string cutText = "The XJF file \"" + f.file.path + "\" ends inside line " +
                                    std::to_string(lastLine) +
                                    ": the file is incomplete, and what it held after that line "
                                    "is missing.";
        const std::string unendedText = "File \"" + f.file.path +
                                        "\" has no line end after its last line: the file may be "
                                        "cut short";
        XJFBlock* pBlock = f.parser.GetBlock(c.type, f.parser.GetNumBlocks(c.type) - 1);
        ASSERT_NE(pBlock, nullptr);
        if (!c.cut)
        {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_TRUE(Contains(warnings[0], unendedText)) << warnings[0];
            EXPECT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(Contains(warnings[0], cutText)) << warnings[0];
        EXPECT_TRUE(Contains(warnings[0], "Block Type: " + std::string(~pBlock->GetKeyword())))
            << warnings[0];
        // The block is left unread, and its read refuses the line again.
        EXPECT_FALSE(pBlock->IsRead());
        EXPECT_FALSE(pBlock->HasError());
        EXPECT_FALSE(pBlock->ReadBlock());
        EXPECT_TRUE(Contains(Description(*pBlock), cutText)) << Description(*pBlock);
    }
}

// A whole last line reads its values, under the warning; the blocks before
// it were never in doubt.
TEST(XjfLastLine, AWholeLastLineReadsItsValues)
{
    std::vector<std::string> warnings;
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new Warnings(&warnings));
    ParsedFile f(std::string("*XJF-1.00\n") + kNodes + "*NODES 2\n%WITH_ID\n7 1 2 3.5", &instance,
                 true);
    ASSERT_TRUE(f.ok) << Description(f.parser);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "has no line end after its last line")) << warnings[0];
    XJFNodeBlock* pNodes = f.Block<XJFNodeBlock>(XJF_BLOCK_NODES, 2);
    ASSERT_NE(pNodes, nullptr);
    ASSERT_TRUE(pNodes->ReadBlock()) << Description(*pNodes);
    ASSERT_EQ(pNodes->GetNumItems(), 1);
    EXPECT_EQ(pNodes->GetNodeIDs()[0], 7);
    EXPECT_EQ(pNodes->GetNodes()[0], XJVector(1, 2, 3.5f));
    XJFNodeBlock* pFirst = f.Block<XJFNodeBlock>(XJF_BLOCK_NODES, 1);
    ASSERT_TRUE(pFirst->ReadBlock()) << Description(*pFirst);
    EXPECT_EQ(pFirst->GetNodes()[3], XJVector(0, 1, 0));
}
} // namespace test_xjf_last_line
