// A property pick on a piece of a derived object: its part and node
// numbers count the object's pieces, not the model's, so the property
// takes the picked point instead, for every kind of derived object.
#include <gtest/gtest.h>

#include "NGOCAnnotation.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"

#include "XJOPart.h"
#include "XJOPick.h"

namespace test_object_class_pick_derived
{

// Annotations whose objects keep their values, silent.
class KeepObject : public NGPropertiesObject
{
  public:
    explicit KeepObject(int kind) : NGPropertiesObject(kind) {}
    bool ApplyValue(int, int*, int*) override { return true; }
    bool ReadValue(int, int*) override { return true; }
};

class QuietAnnotations : public NGOCAnnotation
{
  public:
    QuietAnnotations() { Init(nullptr, nullptr); }

  protected:
    NGPropertiesObject* CreatePropertiesObject() override { return new KeepObject(GetTypeID()); }
    void ShowClassMessage(int, const XJString&) override {}
    void BeginClassCommand(int) override {}
    void LogClassCommand(const XJString&) override {}
    void EndClassCommand() override {}
};

TEST(ObjectClassPickDerived, APieceOfADerivedObjectGivesThePoint)
{
    const int kStart = 307; // "distpos1": takes nodes and points
    struct Case
    {
        const char* what;
        int partType;
        bool point;
    };
    const Case cases[] = {
        {"model part", XJ_PICK_PART_MODEL, false},
        {"iso-surface", XJ_PICK_PART_ISO_SURFACE, true},
        {"cut plane", XJ_PICK_PART_CUT_PLANE, true},
        {"cut surface", XJ_PICK_PART_CUT_SURFACE, true},
        {"iso-volume", XJ_PICK_PART_ISO_VOLUME, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuietAnnotations notes;
        XJIntArray ids;
        ids.Add(0);
        ASSERT_TRUE(notes.SyncWithObjectIDArray(ids));
        notes.GetPropertiesObject(0)->SetSelected(true);
        auto* start =
            dynamic_cast<NGPropValItemSpec*>(notes.GetPropertiesObject(0)->FindValue(kStart));
        ASSERT_NE(start, nullptr);

        // Node 7 of piece 1, which was cut from model part 4.
        XJPickItem hit;
        hit.m_nPartType = static_cast<uint8_t>(c.partType);
        hit.m_frame = XJIntPair(0, 0);
        hit.m_part = XJIntPair(1, 4);
        hit.m_node = XJIntPair(7, -1);
        hit.m_coordinate = XJVector(2.5f, -1.0f, 4.0f);
        XJPickResult pick;
        ASSERT_TRUE(pick.Add(hit));
        NGObjectClass& asBase = notes;
        ASSERT_EQ(asBase.OnPick(kStart, NGPropValItemSpec::kNode, &pick, nullptr), 1);
        if (c.point)
        {
            EXPECT_EQ(start->m_iItemType, NGPropValItemSpec::kCoordinate);
            EXPECT_FLOAT_EQ(start->m_coordinate.x, 2.5f);
            EXPECT_FLOAT_EQ(start->m_coordinate.y, -1.0f);
            EXPECT_FLOAT_EQ(start->m_coordinate.z, 4.0f);
        }
        else
        {
            EXPECT_EQ(start->m_iItemType, NGPropValItemSpec::kNode);
            EXPECT_EQ(start->m_iItem, 7);
            EXPECT_FALSE(start->m_bByID);
            EXPECT_EQ(start->m_iPartIndex, 1);
        }
    }
}

} // namespace test_object_class_pick_derived
