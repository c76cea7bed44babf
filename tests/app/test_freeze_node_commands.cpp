// "case freezenode": a node of a part named by the user, by id or by index,
// stays where it is while the model moves; the errors name what is wrong.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "XJOFrame.h"
#include "XJOPart.h"

#include <string>

namespace test_freeze_node_commands
{

// Runs "case freezenode" lines on the opened plate and compares the returned status, the messages
// and the frozen node that the view case reports. The fixture adds nothing to CommandTest and only
// gives the suite its name. The steps of the test build on each other: a second freeze replaces
// the first, the failing lines follow, and "off" is sent last, twice.
class FreezeNodeCommands : public app_test_env::CommandTest
{
};

TEST_F(FreezeNodeCommands, ANodeByIndexOrIdIsFrozenAndErrorsNameTheCause)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    const XJFrame* frame = static_cast<NGView*>(NGGetActiveView())->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->GetNumParts(), 0);
    const XJPart* part = frame->GetPart(0);
    // Index 3 is used below, so the part needs at least four nodes.
    ASSERT_GT(part->GetNumNodes(), 3);

    EXPECT_EQ(Run("case freezenode bynodeindex \"Plate\", 3"), 256u) << Messages();
    EXPECT_TRUE(Said("Node with index 3 in part \"Plate\" successfully freezed")) << Messages();
    XJIdQuad identity;
    int index = -1;
    ASSERT_TRUE(viewCase->GetFrozenNode(&identity, &index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(identity.partID, part->GetPartIdentity().partID);

    // Index 2 differs from the 3 frozen above, so the check below fails if this command leaves the
    // old node in place.
    const int id = part->GetNodeID(2, false);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Run("case freezenode bynodeid Plate, " + std::to_string(id)), 256u) << Messages();
    ASSERT_TRUE(viewCase->GetFrozenNode(&identity, &index));
    EXPECT_EQ(index, 2);

    struct Case
    {
        const char* line;
        unsigned status;
        const char* message;
    } const cases[] = {
        {"case freezenode bynodeindex Nothing, 1", 16u,
         "Couldn't find any parts matching name \"Nothing\""},
        {"case freezenode bynodeid Plate, 987654", 16u,
         "Couldn't find a valid node index for node ID 987654 in part \"Plate\""},
        {"case freezenode bynodeindex Plate, -1", 16u,
         "Node index -1 must be greater or equal to zero"},
    };
    for (const Case& c : cases)
    {
        // Without this, a message left by an earlier line could satisfy Said.
        ClearMessages();
        EXPECT_EQ(Run(c.line), c.status) << c.line;
        EXPECT_TRUE(Said(c.message)) << c.line << "\n" << Messages();
    }

    // The first "off" has a node to release and returns 256; the second finds none and returns
    // 257.
    EXPECT_EQ(Run("case freezenode off"), 256u);
    EXPECT_FALSE(viewCase->HasFrozenNode());
    EXPECT_EQ(Run("case freezenode off"), 257u);
}

} // namespace test_freeze_node_commands
