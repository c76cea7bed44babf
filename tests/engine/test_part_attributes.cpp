/*
 * Exercises the attribute record a frame set keeps for a part: its defaults, setters, property
 * access, group transfer and copying. Setters change the record's draw, material, texture, fringe
 * and vector sections, and when a frame set is attached and recording, it collects the ids of what
 * changed. Most checks therefore pair a value read from the record with the id list read from the
 * frame set. Properties also travel singly through ApplyProperty and GetProperty, or together
 * through a property group that a second record can apply. Each test builds its own objects, so no
 * state passes from one to another.
 */
#include "XJOArray.h"
#include "XJOConstants.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOProperties.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_part_attributes
{

namespace PartAttributesTest
{
// Copies the recorded ids into a vector so that one EXPECT_EQ checks their order and repeats as
// well as their presence. An id reported twice appears twice.
std::vector<int> Reported(const XJFrameSet& frameSet)
{
    const XJIntArray& ids = frameSet.GetChangedPartAttributeIDs();
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetNumItems());
}

// Every id the property group carries; GetProperty answers for all of them
// but the coordinate box and image scale, which the test reads directly.
std::vector<int> GroupIDs()
{
    // The ids are listed by hand, so a property added to the group is compared in the round trip
    // only once its id is added here. 16111 and 16112, the ids reported for the coordinate box,
    // are left out because GetProperty does not answer for them.
    std::vector<int> ids;
    for (int id = 16001; id <= 16024; ++id)
        ids.push_back(id);
    for (int id : {16050, 16051})
        ids.push_back(id);
    for (int id = 16025; id <= 16049; ++id)
        ids.push_back(id);
    for (int id : {16052, 16100, 16101, 16102, 16103, 16104, 16105, 16106, 16107, 16108, 16109,
                   16110, 16113, 16116})
        ids.push_back(id);
    return ids;
}

// A record wired to a frame set that records changes. The frame set is declared first, so it is
// built before the record and destroyed after it.
struct Attached
{
    XJFrameSet frameSet;
    XJFrameSetPartAttributes attributes;
    Attached()
    {
        // Recording is switched on before attaching, so the list covers everything from
        // SetFrameSet onwards. The tests that expect an empty or exact list thereby also show that
        // attaching reports nothing.
        frameSet.SetRecordChangedPartAttributeIDs(true);
        attributes.SetFrameSet(&frameSet);
    }
    // Detaches while both members are still alive, since members are destroyed only after this
    // body has run.
    ~Attached() { attributes.SetFrameSet(nullptr); }
};
} // namespace PartAttributesTest

using namespace PartAttributesTest;

TEST(PartAttributes, DefaultsOfANewRecord)
{
    XJFrameSetPartAttributes a;
    EXPECT_TRUE(a.m_draw.m_bVisible);
    EXPECT_EQ(a.m_draw.m_iPolygonStipple, 99);
    EXPECT_FLOAT_EQ(a.m_draw.m_fShrinkFactor, 0.3f);
    EXPECT_EQ(a.m_material.m_aAmbient[0], XJColorF(1.0f, 0.0f, 0.0f));
    // Index 0 is the front side and index 1 the back, here and in the other material arrays. The
    // two sides start out different: front alpha is 127 and back alpha is 0.
    EXPECT_EQ(a.m_material.m_aAlpha[0], 127);
    EXPECT_EQ(a.m_material.m_aAlpha[1], 0);
    EXPECT_EQ(a.m_material.m_aAmbient[1], XJColorF(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(a.m_texture.GetWrapMode(), 10497);
    EXPECT_FLOAT_EQ(a.m_texture.GetTileFactor(), 4.0f);
    EXPECT_EQ(a.m_texture.GetCoordBox()->max, XJVector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(a.m_fringes.m_iFringesType, 3);
    EXPECT_EQ(a.m_fringes.m_allUndefinedColor, XJColor(150, 150, 150));
    EXPECT_FLOAT_EQ(a.m_itemFilter.m_aRange[1], 1e30f);
    int part = 0;
    int model = 0;
    a.GetPartIDs(&part, &model);
    EXPECT_EQ(part, -1);
    EXPECT_EQ(model, -1);
    XJMatrix4 m;
    // With no matrix set the call returns false but still fills the argument with the identity, so
    // a caller may use the result either way.
    EXPECT_FALSE(a.GetTransformationMatrix(m));
    EXPECT_TRUE(m.IsIdentity());
}

TEST(PartAttributes, DefaultColoursByIndex)
{
    struct Case
    {
        int index;
        XJColor color;
    } cases[] = {{-1, XJColor(255, 0, 0)},    {9, XJColor(0, 255, 0)},
                 {17, XJColor(0, 255, 0)},    {7, XJColor(64, 128, 255)},
                 {15, XJColor(64, 128, 255)}, {6, XJColor(255, 128, 0)}};
    // The colours repeat every eight indices: 17 - 8 = 9 gives the same green as 9, and 15 - 8 = 7
    // the same blue as 7. The negative index -1 gives red.
    for (const Case& c : cases)
        EXPECT_EQ(XJFrameSetPartAttributes::GetDefaultColor(c.index), c.color) << c.index;
    XJGLMaterial material;
    // An arbitrary marker: it must survive the call, which shows that GetDefaultMaterial leaves
    // the back shininess as the caller had it.
    material.m_backShininess = 77;
    XJFrameSetPartAttributes::GetDefaultMaterial(3, material);
    EXPECT_EQ(material.m_frontDiffuse, XJColorRGBA(0.0f, 0.0f, 1.0f, 127.0f / 255.0f));
    EXPECT_EQ(material.m_frontShininess, 10);
    EXPECT_EQ(material.m_backShininess, 77);
}

TEST(PartAttributes, SettersReportOnlyRealChanges)
{
    Attached r;
    EXPECT_FALSE(r.attributes.m_draw.SetVisible(true));
    // Alpha 127 is already the front default, yet this setter returns true where SetVisible
    // returned false for an unchanged value. The return value is therefore no test for a change;
    // the empty list on the next line is.
    EXPECT_TRUE(r.attributes.m_material.SetAlpha(127, true));
    EXPECT_TRUE(Reported(r.frameSet).empty());

    EXPECT_TRUE(r.attributes.m_draw.SetDrawStyle(2));
    EXPECT_TRUE(r.attributes.m_material.SetAlpha(10, false));
    EXPECT_TRUE(r.attributes.m_draw.SetShrinkFactor(0.3f));
    EXPECT_FALSE(r.attributes.m_draw.SetMinVisibleDistance(3.4028235e38f));
    EXPECT_TRUE(r.attributes.m_draw.SetExpandScale(2.0f));
    const int count = r.attributes.m_material.m_iChangeCount;
    // Without a second argument the colour goes to ambient and diffuse on both sides. That makes
    // four changes, which raise the change count by 4 and give the last four ids below: 16025,
    // 16026, 16031 and 16032.
    EXPECT_TRUE(r.attributes.m_material.SetColor(XJColorF(0.5f, 0.5f, 0.5f)));
    EXPECT_EQ(r.attributes.m_material.m_iChangeCount, count + 4);
    EXPECT_EQ(Reported(r.frameSet),
              (std::vector<int>{16002, 16036, 16021, 16025, 16026, 16031, 16032}));

    // A record without a frame set still accepts changes; there is just nobody to report them to.
    XJFrameSetPartAttributes loose;
    EXPECT_TRUE(loose.m_draw.SetVisible(false));
    EXPECT_FALSE(loose.m_draw.m_bVisible);
}

TEST(PartAttributes, SetDefaultsReportsOnlyTheColour)
{
    Attached r;
    r.attributes.m_material.SetAmbient(XJColorF(0.1f, 0.2f, 0.3f), false);
    // Drops the id of the back ambient change made above, so that the list below holds just what
    // SetDefaults reports.
    r.frameSet.ClearChangedPartAttributeIDs();
    r.attributes.SetDefaults(9);
    // Index 9 gives green on the front ambient and diffuse. The back ambient set earlier survives,
    // so SetDefaults does not return the whole record to its initial state.
    EXPECT_EQ(Reported(r.frameSet), (std::vector<int>{16025, 16026}));
    EXPECT_EQ(r.attributes.m_material.m_aDiffuse[0], XJColorF(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(r.attributes.m_material.m_aAmbient[1], XJColorF(0.1f, 0.2f, 0.3f));
}

TEST(PartAttributes, TileFactorAndTile)
{
    Attached r;
    // Negative and zero factors both read back as 4.0, yet each call returns true and reports
    // 16105, hence the repeated id below. Passing 4.0 itself counts as no change.
    EXPECT_TRUE(r.attributes.m_texture.SetTileFactor(-2.0f));
    EXPECT_FLOAT_EQ(r.attributes.m_texture.GetTileFactor(), 4.0f);
    EXPECT_TRUE(r.attributes.m_texture.SetTileFactor(0.0f));
    EXPECT_FLOAT_EQ(r.attributes.m_texture.GetTileFactor(), 4.0f);
    EXPECT_FALSE(r.attributes.m_texture.SetTileFactor(4.0f));
    EXPECT_EQ(Reported(r.frameSet), (std::vector<int>{16105, 16105}));

    XJPropertyValue tile(XJ_PB_PA_TX_TEXTURE_TILE);
    tile.SetBool(0);
    EXPECT_TRUE(r.attributes.ApplyProperty(tile, nullptr));
    EXPECT_EQ(r.attributes.m_texture.GetWrapMode(), 10496);
    XJPropertyValue out;
    // GetProperty fills in the id as well as the value, so an empty XJPropertyValue is enough to
    // receive the answer.
    ASSERT_TRUE(r.attributes.GetProperty(XJ_PB_PA_TX_TEXTURE_TILE, out));
    EXPECT_EQ(out.GetBool(), 0);
    EXPECT_EQ(out.GetId(), XJ_PB_PA_TX_TEXTURE_TILE);
}

TEST(PartAttributes, PartColourAndUnhandledIDs)
{
    XJFrameSetPartAttributes a;
    XJPropertyValue color(XJ_PC_PA_PART_COLOR);
    // Channels are divided by 255, so 51 becomes 0.2. The part colour sets front ambient and
    // diffuse together and cannot be read back as one property, which is why GetProperty refuses
    // it below.
    color.SetColor(XJColor(0, 51, 255));
    bool notHandled = true;
    EXPECT_TRUE(a.ApplyProperty(color, &notHandled));
    EXPECT_FALSE(notHandled);
    EXPECT_EQ(a.m_material.m_aAmbient[0], XJColorF(0.0f, 0.2f, 1.0f));
    EXPECT_EQ(a.m_material.m_aDiffuse[0], XJColorF(0.0f, 0.2f, 1.0f));
    XJPropertyValue out;
    EXPECT_FALSE(a.GetProperty(XJ_PC_PA_PART_COLOR, out));

    // The box ids 16111 and 16112 are refused one at a time, although a property group may carry
    // them. The flag starts at false on each pass so that a call which never wrote it would fail
    // the check.
    for (int id : {16111, 16112, 16114, 16115, 16059, 4242, 16106})
    {
        XJPropertyValue value(id);
        value.SetString("anything");
        notHandled = false;
        EXPECT_FALSE(a.ApplyProperty(value, &notHandled)) << id;
        EXPECT_TRUE(notHandled) << id;
    }
    EXPECT_EQ(a.m_texture.GetImage(), nullptr);
}

TEST(PartAttributes, ImageNameThroughTheFrameSetsImages)
{
    XJDataManager dataManager(nullptr);
    XJDataManager* manager = &dataManager;
    ASSERT_NE(manager->GetImageManager(), nullptr);
    XJRGBImage* image = new XJRGBImage;
    image->SetID(4);
    image->SetFileName("steel.png");
    ASSERT_GE(manager->GetImageManager()->AddImage(image), 0);

    Attached r;
    // The name is looked up among the images of the frame set's data manager, so this link must
    // exist before the property is applied.
    r.frameSet.SetDataManager(manager);
    XJPropertyValue name(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME);
    name.SetString("steel.png");
    EXPECT_TRUE(r.attributes.ApplyProperty(name, nullptr));
    EXPECT_EQ(r.attributes.m_texture.GetImage(), image);
    XJPropertyValue out;
    ASSERT_TRUE(r.attributes.GetProperty(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, out));
    EXPECT_EQ(out.GetString(), XJString("steel.png"));
    // A name that matches no image is reported as not handled and leaves the current image in
    // place.
    name.SetString("unknown.png");
    bool notHandled = false;
    EXPECT_FALSE(r.attributes.ApplyProperty(name, &notHandled));
    EXPECT_TRUE(notHandled);
    EXPECT_EQ(r.attributes.m_texture.GetImage(), image);
    r.attributes.m_texture.SetImage(nullptr);
}

TEST(PartAttributes, GroupRoundTripReproducesEveryWrittenProperty)
{
    XJFrameSetPartAttributes source;
    source.SetPartIDs(12, 3);
    source.m_draw.SetDrawStyle(4);
    source.m_draw.SetMesh(true);
    source.m_draw.SetShrinkFactor(0.55f);
    source.m_draw.SetHighlight(true);
    source.m_draw.SetBackfaceCulling(true);
    source.m_material.SetAmbient(XJColorF(0.2f, 0.4f, 0.6f), true);
    source.m_material.SetSpecular(XJColorF(1.0f, 0.0f, 0.5f), false);
    source.m_material.SetShininess(90, false);
    source.m_material.SetDifferentFrontAndBack(true);
    source.m_fringes.SetContourSingleColor(XJColor(1, 2, 3));
    source.m_fringes.SetFringesType(1);
    source.m_vectors.SetVectorsNodeAverage(true);
    source.m_texture.SetTile(false);
    source.m_texture.SetTileFactor(7.5f);
    source.m_texture.SetModelScale(XJVector(2.0f, 3.0f, 4.0f));
    XJBoundingBox box;
    box.Set(-1.0f, -2.0f, -3.0f, 5.0f, 6.0f, 7.0f);
    source.m_texture.SetCoordBox(box);
    const float scale[2] = {0.25f, 8.0f};
    source.m_texture.SetImageScale(scale);
    // Not written: these stay with the receiver.
    source.m_draw.SetPolygonStipple(3);
    source.m_draw.SetMinVisibleDistance(5.0f);

    XJPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 6, 2));
    EXPECT_EQ(group.GetGroupType(), 119);
    // The two arguments of GetPropertyGroup fill target slots 0 and 1. Slots 2 and 3 hold the
    // record's own ids with the model first, so SetPartIDs(12, 3) shows up as 3, then 12.
    EXPECT_EQ(group.GetTargetID(0), 6);
    EXPECT_EQ(group.GetTargetID(1), 2);
    EXPECT_EQ(group.GetTargetID(2), 3);
    EXPECT_EQ(group.GetTargetID(3), 12);
    EXPECT_EQ(group.FindValue(XJ_PI_PA_POLYGON_STIPPLE), nullptr);
    EXPECT_EQ(group.FindValue(XJ_PF_PA_MIN_VISIBLE_DISTANCE), nullptr);
    EXPECT_EQ(group.FindValue(XJ_PC_PA_PART_COLOR), nullptr);

    // Starts from defaults, so every non-default value found in it below must have come through
    // the group.
    XJFrameSetPartAttributes target;
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    for (int id : GroupIDs())
    {
        XJPropertyValue a;
        XJPropertyValue b;
        ASSERT_TRUE(source.GetProperty(id, a)) << id;
        ASSERT_TRUE(target.GetProperty(id, b)) << id;
        EXPECT_EQ(a, b) << id << " " << ~a.GetAsText() << " vs " << ~b.GetAsText();
    }
    EXPECT_EQ(*target.m_texture.GetCoordBox(), box);
    EXPECT_EQ(target.m_texture.GetImageScale()[0], 0.25f);
    EXPECT_EQ(target.m_texture.GetImageScale()[1], 8.0f);
    EXPECT_EQ(target.m_draw.m_iPolygonStipple, 99);
    EXPECT_EQ(target.m_draw.m_fMinVisibleDistance, 3.4028235e38f);
}

TEST(PartAttributes, GroupWithOnlyBoxMaximumKeepsMinimum)
{
    Attached r;
    XJPropertyGroupAPI group;
    group.SetGroupType(119);
    group.SetVector(XJ_PV_PA_TX_TEXTURE_COORD_BOX_MAX, XJVector(2.0f, 2.0f, 2.0f), true);
    ASSERT_TRUE(r.attributes.ApplyPropertyGroup(group));
    EXPECT_EQ(r.attributes.m_texture.GetCoordBox()->min, XJVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(r.attributes.m_texture.GetCoordBox()->max, XJVector(2.0f, 2.0f, 2.0f));
    // Both box ids are reported even though only the maximum was in the group: the box is set as a
    // whole, with the missing corner taken from the current one.
    EXPECT_EQ(Reported(r.frameSet), (std::vector<int>{16111, 16112}));
}

TEST(PartAttributes, CopyKeepsStipplesAndItemFilter)
{
    XJFrameSetPartAttributes source;
    source.SetPartIDs(5, 1);
    source.m_draw.SetLineWidth(4);
    source.m_draw.SetLineStipple(6);
    source.m_fringes.m_bContourLabels = true;
    source.m_material.SetColor(XJColorF(0.0f, 0.0f, 1.0f), false);
    XJMatrix4 m;
    m.SetIdentity();
    m.m[12] = 3.0f;
    ASSERT_TRUE(source.SetTransformationMatrix(&m));
    XJIntArray items;
    items.Add(9);
    items.Add(2);
    source.m_itemFilter.SetItems(&items);

    Attached r;
    r.attributes.m_draw.SetPolygonStipple(7);
    XJIntArray own;
    own.Add(4);
    r.attributes.m_itemFilter.SetItems(&own);
    // The stipple and filter set up above may have been recorded; clearing here makes the empty
    // list below speak for CopyFrom alone.
    r.frameSet.ClearChangedPartAttributeIDs();
    const int count = r.attributes.m_material.m_iChangeCount;
    r.attributes.CopyFrom(source);
    EXPECT_TRUE(Reported(r.frameSet).empty());
    EXPECT_EQ(r.attributes.m_draw.m_iLineWidth, 4);
    EXPECT_EQ(r.attributes.m_draw.m_iLineStipple, 0);
    EXPECT_EQ(r.attributes.m_draw.m_iPolygonStipple, 7);
    EXPECT_FALSE(r.attributes.m_fringes.m_bContourLabels);
    EXPECT_EQ(r.attributes.m_material.m_aDiffuse[1], XJColorF(0.0f, 0.0f, 1.0f));
    // The whole copy counts as one material change, however many material values differ.
    EXPECT_EQ(r.attributes.m_material.m_iChangeCount, count + 1);
    // Item 4 passes and item 9 does not, so the destination's own filter {4} is still in force.
    // The source's filter {2, 9} would give the opposite answers.
    EXPECT_FALSE(r.attributes.m_itemFilter.IsItemExcluded(4));
    EXPECT_TRUE(r.attributes.m_itemFilter.IsItemExcluded(9));
    XJMatrix4 copy;
    ASSERT_TRUE(r.attributes.GetTransformationMatrix(copy));
    EXPECT_EQ(copy.m[12], 3.0f);
    int part = 0;
    r.attributes.GetPartIDs(&part, nullptr);
    EXPECT_EQ(part, 5);
    // The copy is the destination's own: the source going away leaves it.
    EXPECT_NE(r.attributes.GetTransformationMatrixPtr(), source.GetTransformationMatrixPtr());
}

TEST(PartAttributes, ItemFilterKeepsASortedCopy)
{
    XJFrameSetPartAttributes a;
    EXPECT_FALSE(a.m_itemFilter.IsItemExcluded(3));
    XJIntArray items;
    for (int v : {8, 3, 5})
        items.Add(v);
    a.m_itemFilter.SetItems(&items);
    // Changes the caller's array after the call. The filter still holds 3, 5, 8, so 8 passes and
    // 100 is excluded.
    items[0] = 100;
    ASSERT_NE(a.m_itemFilter.GetItems(), nullptr);
    EXPECT_EQ((*a.m_itemFilter.GetItems())[0], 3);
    EXPECT_FALSE(a.m_itemFilter.IsItemExcluded(8));
    EXPECT_TRUE(a.m_itemFilter.IsItemExcluded(100));
    a.m_itemFilter.SetItems(nullptr);
    EXPECT_EQ(a.m_itemFilter.GetItems(), nullptr);
}

TEST(PartAttributes, TransformationMatrixAlwaysReports)
{
    Attached r;
    // There was no matrix before and there is none after, but 16004 is reported all the same.
    EXPECT_TRUE(r.attributes.SetTransformationMatrix(nullptr));
    EXPECT_EQ(Reported(r.frameSet), (std::vector<int>{16004}));
}

TEST(PartAttributes, FromGLMaterial)
{
    Attached r;
    XJGLMaterial material;
    material.m_backAmbient = XJColorRGBA(0.1f, 0.2f, 0.3f, 0.5f);
    material.m_frontShininess = 33;
    material.m_bTwoSided = true;
    const int count = r.attributes.m_material.m_iChangeCount;
    r.attributes.m_material.SetFromGLMaterial(material);
    // The alpha comes from the ambient colour: 0.5 * 255 = 127.5, cut to 127 rather than rounded
    // up.
    EXPECT_EQ(r.attributes.m_material.m_aAlpha[1], 127);
    EXPECT_EQ(r.attributes.m_material.m_aAlpha[0], 255);
    EXPECT_EQ(r.attributes.m_material.m_aShininess[0], 33);
    EXPECT_TRUE(r.attributes.m_material.m_bDifferentFrontAndBack);
    EXPECT_EQ(r.attributes.m_material.m_iChangeCount, count + 1);
    // Taking over a whole material gives the single id 16056 and one step of the change count, not
    // one for each value as the separate setters do.
    EXPECT_EQ(Reported(r.frameSet), (std::vector<int>{16056}));
}

} // namespace test_part_attributes
