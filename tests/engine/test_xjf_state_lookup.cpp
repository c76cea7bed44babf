// Finding a state's record in an opened XJF file: by ID whatever the order
// the file lists them in, the last record of an ID standing, and the step
// count a geometry query checks against, for files of many states.
#include "XJOXJFInterface.h"
#include "XJOXJFStepBlocks.h"
#include "XJOBoundingBox.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace test_xjf_state_lookup
{
using namespace XJFTestFiles;

// A minimal model with one triangle over three nodes. The largest x among the nodes is 1, which
// the bounding box check of the second test relies on.
const char* const kModel = "*XJF-1.00\n\n*NODES 1\n%NO_ID\n0 0 0\n1 0 0\n0 1 0\n\n"
                           "*INDEXEDFACESET 1\n%NODES #1\n%PART_ID 1\n%MAP_NODE_INDICES\n1 2 -3\n\n";

TEST(XjfStateLookup, RecordsAreFoundByIDInAnyOrderAndTheLastOfAnIDStands)
{
    // The records list steps 3, 1, 5, 2 and then 4, so the five steps have no gap and a state's
    // step index is its %STEP less one: ID 30 with step 3 gives index 2. ID 10 comes twice, with
    // step 1 and then step 4, and the second block's record must win.
    const std::string text = std::string(kModel) +
                             "*CORVEXGEOMETRY 1\n%STEP 1\n%INDEXEDFACESET\n1\n\n"
                             "*CORVEXSTATEINFO 1\n"
                             "%STATE_ID 30\n%STEP 3\n%STATE_NAME \"thirty\"\n"
                             "%STATE_ID 10\n%STEP 1\n%STATE_NAME \"ten\"\n"
                             "%STATE_ID 5\n%STEP 5\n%STATE_NAME \"five\"\n"
                             "%STATE_ID 20\n%STEP 2\n%STATE_NAME \"twenty\"\n\n"
                             "*CORVEXSTATEINFO 2\n"
                             "%STATE_ID 10\n%STEP 4\n%STATE_NAME \"ten again\"\n\n";
    TempFile file(text);
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
    struct Case
    {
        int id;
        int stepIndex;
        const char* name;
    };
    // A null name marks an ID that must not be found, with step index -1. 15 lies in a gap between
    // the known IDs, 0 and -5 lie below them and 31 above.
    for (const Case& c : {Case{30, 2, "thirty"}, Case{10, 3, "ten again"}, Case{5, 4, "five"},
                          Case{20, 1, "twenty"}, Case{15, -1, nullptr}, Case{0, -1, nullptr},
                          Case{31, -1, nullptr}, Case{-5, -1, nullptr}})
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(xjf.GetStepIndexOfState(c.id), c.stepIndex);
        const XJFStateInfoItem* record = xjf.FindStateInfo(c.id);
        if (!c.name)
        {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_iStateID, c.id);
        EXPECT_STREQ(~record->m_sName, c.name);
    }
}

TEST(XjfStateLookup, ManyStatesAreEachFoundAndTheLastHasItsGeometry)
{
    // No state info block is written here, so the 3000 records can come only from the steps of the
    // geometry block.
    const int n = 3000;
    std::string text = std::string(kModel) + "*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= n; ++s)
        text += "%STEP " + std::to_string(s) + "\n%INDEXEDFACESET\n1\n";
    text += "\n";
    TempFile file(text);
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
    ASSERT_EQ(xjf.GetNumStateInfos(), n);
    int wrong = 0;
    // Mismatches are summed and checked once, so a broken look-up gives one failure and not
    // thousands.
    for (int s = 1; s <= n; ++s)
        wrong += xjf.GetStepIndexOfState(s) != s - 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(xjf.GetStepIndexOfState(n + 1), -1);
    XJBoundingBox box;
    // Step n refers to face set 1 like the others, so its box must reach x = 1, while n + 1 has no
    // state and must be refused.
    EXPECT_TRUE(xjf.GetGeometryBoundingBox(n, &box)) << Description(xjf);
    EXPECT_FLOAT_EQ(box.max.x, 1.0f);
    EXPECT_FALSE(xjf.GetGeometryBoundingBox(n + 1, &box));
    // Closed, nothing is found any more.
    xjf.Close();
    EXPECT_EQ(xjf.FindStateInfo(1), nullptr);
}
} // namespace test_xjf_state_lookup
