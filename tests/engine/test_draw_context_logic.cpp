// What the draw context and its GPU resource holders decide without a GL
// context: unset caches, font slots, context-object lookup, display lists
// switched off, stipple masks, texture coordinates and frustum planes.
#include "XJOContextObject.h"
#include "XJODisplayGeometry.h"
#include "XJODrawContext.h"
#include "XJOBitmapFont.h"
#include "XJOPartCtxObj.h"
#include "XJOPartitionerPlanes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

namespace test_draw_context_logic
{

// Takes its type id from the constructor, so the lookup test can store objects that share a key
// and differ only in type.
class TypedObject : public XJContextObject
{
  public:
    TypedObject(int key, int type) : XJContextObject(key, "typed"), m_type(type) {}
    int GetTypeId() override { return m_type; }

  private:
    int m_type;
};

TEST(DrawContextLogic, StartsWithEveryCacheUnset)
{
    XJDrawContext dc;
    // The size starts at INT_MAX rather than zero, so the unset value stands apart from an empty
    // viewport.
    EXPECT_EQ(INT_MAX, dc.GetViewportSize().first);
    EXPECT_EQ(INT_MAX, dc.GetViewportSize().second);
    EXPECT_FALSE(dc.IsPerspective());
    EXPECT_TRUE(dc.NeedsUpdate());
    EXPECT_EQ(FLT_MAX, dc.GetZoomFactor());
    EXPECT_EQ(255, dc.GetCachedState(XJDrawContext::kLighting));
    EXPECT_EQ(nullptr, dc.GetRenderContext());
    EXPECT_FALSE(dc.IsCurrent());
    // With no render context attached, both calls report failure through their return value, so
    // callers have to check it.
    EXPECT_FALSE(dc.MakeCurrent());
    EXPECT_FALSE(dc.SetViewport(0, 0, 10, 10, 1));
}

TEST(DrawContextLogic, TenFontsWithTheirSizesAndStyles)
{
    XJDrawContext dc;
    // Entry i of both arrays describes font slot i. Styles are bit flags that combine: slot 6 has
    // size 14 and carries bits 28 and 29 together.
    const int sizes[10] = {10, 10, 12, 12, 12, 14, 14, 10, 10, 10};
    const int styles[10] = {0, 1 << 29, 0, 1 << 28, 1 << 24, 1 << 28, (1 << 28) | (1 << 29), 0, 0, 0};
    for (int i = 0; i < 10; ++i)
    {
        // ASSERT rather than EXPECT, because the next lines dereference the font.
        ASSERT_NE(nullptr, dc.GetFont(i));
        EXPECT_EQ(sizes[i], dc.GetFont(i)->GetSize()) << i;
        EXPECT_EQ(styles[i], dc.GetFont(i)->GetStyle()) << i;
    }
    // Slot 4 is the one slot in the table with bit 24 set.
    EXPECT_TRUE(dc.GetFont(4)->IsVertical());
}

// Font indices come from property groups: an index outside the ten slots
// must not select or hand out anything.
TEST(DrawContextLogic, FontIndexOutsideTheSlotsIsRefused)
{
    XJDrawContext dc;
    EXPECT_TRUE(dc.SetFontIndex(9));
    EXPECT_EQ(9, dc.GetFontIndex());
    // -1 and 10 sit right next to the valid range 0 to 9, where an off-by-one check would slip;
    // 19011 lies far outside it.
    for (int bad : {-1, 10, 19011})
    {
        EXPECT_FALSE(dc.SetFontIndex(bad)) << bad;
        EXPECT_EQ(nullptr, dc.GetFont(bad)) << bad;
    }
    // The refused calls must leave the earlier choice of slot 9 standing, neither clamped to a
    // valid slot nor reset.
    EXPECT_EQ(9, dc.GetFontIndex());
    EXPECT_EQ(dc.GetFont(9), dc.GetCurrentFont());
}

TEST(DrawContextLogic, VectorNumberFormatRepeatsTheFormat)
{
    XJDrawContext dc;
    dc.SetNumberFormat("%g");
    EXPECT_STREQ("%g %g %g", ~dc.GetVectorNumberFormat());
}

TEST(DrawContextLogic, ContextObjectsFoundByKeyAndType)
{
    XJDrawContext dc;
    // The indices expected below follow the order of insertion: (7, 103) is 0, (7, 101) is 1 and
    // (1234, 102) is 2. Two objects may share a key as long as something else tells them apart,
    // here the type.
    ASSERT_TRUE(dc.AddContextObject(new TypedObject(7, 103)));
    ASSERT_TRUE(dc.AddContextObject(new TypedObject(7, 101)));
    ASSERT_TRUE(dc.AddContextObject(new TypedObject(1234, 102)));
    EXPECT_FALSE(dc.AddContextObject(nullptr));
    EXPECT_EQ(1, dc.FindContextObjectIndex(7, 101));
    // A negative type matches whatever the type.
    EXPECT_EQ(0, dc.FindContextObjectIndex(7, -1));
    // Key 7 and type 102 are both present, but in different objects; a match needs both in the
    // same one.
    EXPECT_EQ(-1, dc.FindContextObjectIndex(7, 102));
    EXPECT_EQ(102, dc.FindContextObject(1234, -5)->GetTypeId());
    EXPECT_EQ(nullptr, dc.FindContextObject(8, -1));
    // Removing one of the three objects returns 2, the number left.
    EXPECT_EQ(2, dc.RemoveContextObject(0, true));
    // The later objects move down, so (7, 101) goes from index 1 to 0. An index kept across a
    // removal no longer names the same object.
    EXPECT_EQ(0, dc.FindContextObjectIndex(7, -1));
}

TEST(DrawContextLogic, FrameSetDisplayListsOnePerID)
{
    XJDrawContext dc;
    EXPECT_EQ(nullptr, dc.GetCurrentFrameSetDisplayLists());
    EXPECT_TRUE(dc.AddFrameSetDisplayLists(3));
    // A repeated ID is refused and the count stays at 1.
    EXPECT_FALSE(dc.AddFrameSetDisplayLists(3));
    EXPECT_EQ(1, dc.GetNumFrameSetDisplayLists());
    EXPECT_TRUE(dc.AddFrameSetDisplayLists(5));
    EXPECT_TRUE(dc.SelectFrameSetDisplayLists(5));
    EXPECT_EQ(5, dc.GetCurrentFrameSetDisplayLists()->GetFrameSetID());
    // A failed search keeps the current lists but forgets the last call.
    dc.SetLastCalledList(9, true);
    EXPECT_FALSE(dc.SelectFrameSetDisplayLists(6));
    EXPECT_TRUE(dc.IsListCallNeeded(9, true));
    EXPECT_EQ(5, dc.GetCurrentFrameSetDisplayLists()->GetFrameSetID());
    // Deleting the lists must also clear the current selection, or it would still point at the
    // deleted entry for ID 5.
    dc.DeleteFrameSetDisplayLists(false);
    EXPECT_EQ(nullptr, dc.GetCurrentFrameSetDisplayLists());
}

TEST(DisplayListArray, CountKeepsOrResets)
{
    XJDisplayListArray lists;
    ASSERT_TRUE(lists.SetNumLists(3));
    lists.SetListID(1, 42);
    lists.SetListWord(1, 7);
    // Asking for the count already in place is no reset: the ID and word stored in entry 1
    // survive.
    EXPECT_TRUE(lists.SetNumLists(3));
    EXPECT_EQ(42u, lists.GetListID(1));
    EXPECT_EQ(7, lists.GetListWord(1));
    // A different count resets every entry, even when growing: entry 1 loses its 42 and 7 instead
    // of carrying them over.
    ASSERT_TRUE(lists.SetNumLists(4));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(0u, lists.GetListID(i));
        EXPECT_EQ(-1, lists.GetListWord(i));
    }
    // AddList returns the index of the new entry, which is the old count.
    EXPECT_EQ(4, lists.AddList());
    EXPECT_EQ(5, lists.GetNumLists());
    EXPECT_EQ(-1, lists.GetListWord(4));
}

TEST(DisplayListArray, NegativeCountEmptiesAndReports)
{
    XJDisplayListArray lists;
    ASSERT_TRUE(lists.SetNumLists(2));
    // This failure does change state: the two existing lists are dropped, so false does not mean
    // the array was left as it was.
    EXPECT_FALSE(lists.SetNumLists(-1));
    EXPECT_EQ(0, lists.GetNumLists());
    EXPECT_TRUE(lists.AllListsEmpty());
}

// With lists off nothing reaches GL, so this runs without a context.
TEST(DisplayListArray, ListsOffLeaveEveryIdZero)
{
    XJDisplayListArray lists;
    lists.SetUseDisplayLists(false);
    ASSERT_TRUE(lists.SetNumLists(3));
    // True only says that nothing failed; with lists off no ID has been created.
    EXPECT_TRUE(lists.GenerateLists());
    lists.GenerateList(1);
    lists.CallList(0);
    EXPECT_TRUE(lists.AllListsEmpty());
    EXPECT_FALSE(lists.IsList(0));
    lists.SetListWord(2, 5);
    // The words go back to -1 although there is no GL list to delete.
    lists.DeleteLists();
    EXPECT_EQ(-1, lists.GetListWord(2));
}

TEST(VBOSet, NothingWithoutARenderContext)
{
    XJVBOSet set;
    EXPECT_TRUE(set.SetLayout(nullptr, false, true, false));
    EXPECT_NE(nullptr, set.GetNormalBuffer());
    EXPECT_EQ(nullptr, set.GetTexCoordBuffer());
    EXPECT_FALSE(set.Allocate(nullptr, 3, 1, 0));
    EXPECT_FALSE(set.IsDrawable());
    // The failed Allocate left no room for even one primitive, while a count of zero is accepted
    // without any storage.
    EXPECT_FALSE(set.SetNumPrimitivesToDraw(1));
    EXPECT_TRUE(set.SetNumPrimitivesToDraw(0));
    float* v = nullptr;
    EXPECT_FALSE(set.MapInterleaved(nullptr, &v, nullptr, nullptr, nullptr, nullptr, nullptr));
    // With the first flag on there is no separate normal buffer, although the second flag is on as
    // it was in the first layout.
    EXPECT_TRUE(set.SetLayout(nullptr, true, true, true));
    EXPECT_EQ(nullptr, set.GetNormalBuffer());
}

TEST(FrameSetCtxObj, PartCountNeedsACurrentContext)
{
    XJFrameSetCtxObj fs(4);
    EXPECT_TRUE(fs.IsFrameSetID(4));
    // -1 marks that no frame has been built yet; 0 could be taken for a real frame index.
    EXPECT_EQ(-1, fs.GetBuiltFrameIndex());
    EXPECT_EQ(-1, fs.GetBuiltStamp());
    EXPECT_FALSE(fs.GetUseVBOs());
    EXPECT_FALSE(fs.SetNumParts(nullptr, -1));
    // Zero parts need nothing from GL, so a null context is accepted here, whereas two parts are
    // refused and the count stays 0.
    EXPECT_TRUE(fs.SetNumParts(nullptr, 0));
    EXPECT_FALSE(fs.SetNumParts(nullptr, 2));
    EXPECT_EQ(0, fs.GetNumParts());
}

TEST(PolygonStipple, MaskKCoversKOfSixteen)
{
    for (int k = 0; k <= 16; ++k)
    {
        const unsigned char* mask = XJDrawContext::GetPolygonStippleMask(k);
        ASSERT_NE(nullptr, mask);
        int bits = 0;
        for (int i = 0; i < 128; ++i)
            bits += __builtin_popcount(mask[i]);
        // A mask is 32 by 32 bits in 128 bytes, 1024 in all, so k sixteenths of it are k * 64
        // bits; mask 8 has 512.
        EXPECT_EQ(k * 64, bits) << k;
    }
    EXPECT_EQ(nullptr, XJDrawContext::GetPolygonStippleMask(17));
    EXPECT_EQ(nullptr, XJDrawContext::GetPolygonStippleMask(99));
    // Mask 8 is a checkerboard: (0, 0) and (1, 1) set, (1, 0) clear.
    const unsigned char* eight = XJDrawContext::GetPolygonStippleMask(8);
    // Rows are four bytes long with the leftmost pixel in the highest bit: byte 0 starts row 0,
    // byte 4 starts row 1, and 0x40 is x = 1.
    EXPECT_TRUE(eight[0] & 0x80);
    EXPECT_FALSE(eight[0] & 0x40);
    EXPECT_TRUE(eight[4] & 0x40);
}

TEST(TextureCoordinates, PlanesAndNearestPlane)
{
    XJDrawContext dc;
    XJBoundingBox box;
    box.Set(1.0f, 2.0f, 3.0f, 11.0f, 12.0f, 13.0f);
    dc.SetTextureBox(box);
    dc.SetTextureScale(2.0f, 3.0f, 4.0f);
    dc.SetTextureScaleST(0.5f, 0.25f);
    // The tested point is node 1; the zeros before it expose code that ignores the index.
    const float point[6] = {0, 0, 0, 5.0f, 6.0f, 7.0f};
    float st[2];

    struct Case
    {
        int mode;
        float s, t;
    };
    // Modes 0 to 2 measure from the box minimum along two axes, mode 3 mixes z into both without
    // the box. The scales all differ, so a swapped axis shows: mode 0 gives (4, 3), mode 3 gives
    // (19, 11.5).
    const Case cases[] = {
        {0, (5 - 1) * 2 * 0.5f, (6 - 2) * 3 * 0.25f},
        {1, (5 - 1) * 2 * 0.5f, (7 - 3) * 4 * 0.25f},
        {2, (6 - 2) * 3 * 0.5f, (7 - 3) * 4 * 0.25f},
        {3, (5 * 2 + 7 * 4) * 0.5f, (6 * 3 + 7 * 4) * 0.25f},
    };
    for (const Case& c : cases)
    {
        dc.SetTextureMapping(c.mode);
        ASSERT_TRUE(dc.ComputeTextureCoordinate(point, 1, nullptr, 0, nullptr, 0, st));
        EXPECT_FLOAT_EQ(c.s, st[0]) << c.mode;
        EXPECT_FLOAT_EQ(c.t, st[1]) << c.mode;
    }

    // Nearest plane: a normal along -y maps onto XZ from the minimum x, a
    // normal along +y from the maximum x with s growing toward smaller x.
    dc.SetTextureMapping(4);
    XJNormals normals;
    ASSERT_TRUE(normals.SetNumNormals(3));
    signed char* n = normals.GetNormals();
    // Components are signed bytes with 127 as full length: -y, +y and a diagonal between +x and
    // +y.
    const signed char values[9] = {0, -127, 0, 0, 127, 0, 127, 127, 0};
    for (int i = 0; i < 9; ++i)
        n[i] = values[i];
    ASSERT_TRUE(dc.ComputeTextureCoordinate(point, 1, nullptr, 0, &normals, 0, st));
    EXPECT_FLOAT_EQ((5 - 1) * 2 * 0.5f, st[0]);
    EXPECT_FLOAT_EQ((7 - 3) * 4 * 0.25f, st[1]);
    ASSERT_TRUE(dc.ComputeTextureCoordinate(point, 1, nullptr, 0, &normals, 1, st));
    // Measured from the maximum x of 11 and mirrored, s is 6, against 4 when measured from the
    // minimum.
    EXPECT_FLOAT_EQ((5 - 11) * -1 * 2 * 0.5f, st[0]);
    // An unset node normal falls back to the polygon normal.
    ASSERT_TRUE(dc.ComputeTextureCoordinate(point, 1, &normals, 1, &normals, 2, st));
    EXPECT_FLOAT_EQ((5 - 11) * -1 * 2 * 0.5f, st[0]);
    dc.SetTextureMapping(7);
    EXPECT_FALSE(dc.ComputeTextureCoordinate(point, 1, nullptr, 0, nullptr, 0, st));
}

TEST(PartitionerPlanes, FrustumHoldsItsInsideOnThePositiveSide)
{
    XJPartitionerPlanes planes;
    XJMatrix4 identity;
    identity.SetIdentity();
    const XJRectF extents(-1.0f, -1.0f, 1.0f, 1.0f);
    // A near distance of zero is refused before any plane is stored.
    EXPECT_FALSE(planes.SetFromFrustum(extents, identity, 0.0f, 10.0f));
    EXPECT_EQ(0, planes.GetNumPlanes());
    ASSERT_TRUE(planes.SetFromFrustum(extents, identity, 1.0f, 10.0f));
    ASSERT_EQ(6, planes.GetNumPlanes());

    // Captures the planes by reference, so the same check also serves after they are set again
    // below. A point exactly on a plane counts as inside.
    auto inside = [&planes](const XJVector& p) {
        for (int i = 0; i < planes.GetNumPlanes(); ++i)
        {
            if (planes.GetPlane(i).GetPlane().Evaluate(p) < 0.0f)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(inside(XJVector(0.0f, 0.0f, -5.0f)));
    // The extents apply at the near distance 1, so at depth 5 the half width is 5: x = 4 is inside
    // and x = 6 outside.
    EXPECT_TRUE(inside(XJVector(4.0f, 0.0f, -5.0f))); // widens with depth
    EXPECT_FALSE(inside(XJVector(6.0f, 0.0f, -5.0f)));
    // Depth 0.5 falls short of the near plane at 1, and depth 11 below lies past the far plane at
    // 10.
    EXPECT_FALSE(inside(XJVector(0.0f, 0.0f, -0.5f)));
    EXPECT_FALSE(inside(XJVector(0.0f, 0.0f, -11.0f)));

    // A modelview that moves the model 5 back: the planes come back in
    // model space.
    XJMatrix4 modelview;
    modelview.SetIdentity();
    // Element 14 is the z translation of a column-major matrix.
    modelview.m[14] = -5.0f;
    ASSERT_TRUE(planes.SetFromFrustum(extents, modelview, 1.0f, 10.0f));
    // Setting the frustum again replaces the earlier six planes instead of adding to them.
    EXPECT_EQ(6, planes.GetNumPlanes());
    EXPECT_TRUE(inside(XJVector(0.0f, 0.0f, 0.0f)));
    // Model z = 4.5 ends up at -0.5 in eye space, in front of the near plane, while the model
    // origin lands at -5, well inside.
    EXPECT_FALSE(inside(XJVector(0.0f, 0.0f, 4.5f)));
}

} // namespace test_draw_context_logic
