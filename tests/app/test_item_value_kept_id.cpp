// An item value keeps, beside the item as given, the model's id of it and
// its part's file name; its saved text gives them back whole, the name with
// blanks, commas and "@" in it, and a text of an older workspace (without
// them) reads as before.
#include "NGPropVal.h"
#include "NGStoredItems.h"

#include <gtest/gtest.h>

#include <string>

TEST(ItemSpecKeptID, SavedTextGivesBackTheKeptIdAndPartName)
{
    struct Row
    {
        const char* what;
        int id;
        const char* name;
    };
    for (const Row& row : {Row{"plain", 36, "Plate"}, Row{"odd name", 7, "PCOMP, PID 7 @ top"},
                           Row{"name only", -1, "Shell4"}})
    {
        SCOPED_TRACE(row.what);
        NGPropValItemSpec spec(nullptr, true);
        spec.SetItemType(NGPropValItemSpec::kNode);
        ASSERT_TRUE(spec.SetItemFromText("1:#35"));
        XJPartItem item;
        item.Set(XJIdQuad(1, 1, 1, 1), 34, XJPartItem::kNoSubIndex);
        spec.m_partItem = item;
        spec.m_iKeptID = row.id;
        spec.m_sKeptPartName = row.name;
        NGPropValItemSpec back(nullptr, true);
        ASSERT_TRUE(back.SetFromSaveText(spec.GetSaveText()));
        EXPECT_FALSE(back.m_bByID);
        EXPECT_EQ(back.m_iItem, 34);
        EXPECT_EQ(back.m_partItem.itemIndex, 34);
        EXPECT_EQ(back.GetStoredItem().id, row.id);
        EXPECT_EQ(std::string(~back.GetStoredItem().partName), row.name);
        EXPECT_EQ(std::string(~back.GetItemText()), "1:#35");
    }
}

TEST(ItemSpecKeptID, AnOlderTextKeepsNoIdAndFallsBackToThePlace)
{
    NGPropValItemSpec spec(nullptr, true);
    ASSERT_TRUE(spec.SetFromSaveText("1 0 34 0 1 1 1 1 34 255"));
    EXPECT_EQ(spec.GetStoredItem().id, -1);
    EXPECT_EQ(spec.GetStoredItem().index, 34);
    EXPECT_TRUE(spec.GetStoredItem().partName.IsEmpty());
    // A new item typed forgets what was kept of the one before.
    ASSERT_TRUE(spec.SetFromSaveText("1 0 34 0 1 1 1 1 34 255 @36 Plate"));
    EXPECT_EQ(spec.GetStoredItem().id, 36);
    ASSERT_TRUE(spec.SetItemFromText("1:#2"));
    EXPECT_EQ(spec.GetStoredItem().id, -1);
    EXPECT_TRUE(spec.GetStoredItem().partName.IsEmpty());
}
