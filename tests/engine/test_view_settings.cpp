// View settings and background: values, default colours and who is told of
// a change.
#include "XJOBackground.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORenderSettings.h"
#include "XJOString.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_view_settings
{

// Checks the settings a view owns and how a change to them reaches the view. The usual pattern is
// to take the view's change stamp, call a setter and compare: a different stamp means the view was
// told, an equal one that it was not. Settings objects that are built alone or copied hold their
// values but reach no view. Values live in two layers, the objects with setters and the snapshot
// that frame drawing reads, and UpdateDrawSnapshot carries the first into the second. Colours are
// compared through Same, channel by channel.
bool Same(const XJColor& a, const XJColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(ViewSettings, InitialValues)
{
    XJView view(1);
    const XJViewSettings& s = view.GetViewSettings();
    EXPECT_EQ(s.GetView(), &view);
    EXPECT_FALSE(s.GetShowTitle());
    EXPECT_FALSE(s.GetShowDescription());
    EXPECT_TRUE(s.GetShowLegend());
    EXPECT_FALSE(s.GetShowRotationPoint());
    EXPECT_TRUE(s.GetShowStateInfo());
    EXPECT_EQ(s.GetStateInfoType(), 4);
    EXPECT_TRUE(s.GetShowFrameNumber());
    EXPECT_EQ(s.GetMoveAsMode(), 0);
    EXPECT_EQ(s.GetPartAttributes().GetValue(), 7);
    const XJBackground& bg = s.GetBackground();
    EXPECT_EQ(bg.GetType(), 0);
    EXPECT_TRUE(bg.IsSingleColor());
    EXPECT_TRUE(Same(bg.GetEmptyViewColor(), XJColor(128, 128, 128)));
    EXPECT_TRUE(Same(bg.GetCenterColor(), XJColor(0, 0, 0)));
}

TEST(ViewSettings, SettersRenewTheViewStamp)
{
    XJView view(1);
    XJViewSettings& s = view.GetViewSettings();
    // Stamps are compared for equality alone, so the test does not depend on how far a setter
    // moves the stamp or how often it renews it.
    int stamp = view.GetChangeStamp();
    s.SetShowTitle(true);
    EXPECT_TRUE(s.GetShowTitle());
    EXPECT_NE(view.GetChangeStamp(), stamp);

    // The draw switches the frame drawing reads follow the setters.
    stamp = view.GetChangeStamp();
    // These two values show up in the snapshot at once, with no UpdateDrawSnapshot call, unlike
    // the text colour tested further down. The one stamp check after them covers both calls
    // together.
    s.SetMoveAsMode(2);
    s.SetUsePartLod(true);
    EXPECT_EQ(s.GetDrawSettings().m_iMoveAsMode, 2);
    EXPECT_TRUE(s.GetDrawSettings().m_bUsePartLOD);
    EXPECT_NE(view.GetChangeStamp(), stamp);

    // An unchanged part attribute value is no change.
    stamp = view.GetChangeStamp();
    // 7 is the value the attributes start with, as InitialValues shows, so setting it again
    // returns false; 3 differs and returns true. A new initial value has to be carried over to
    // this line.
    EXPECT_FALSE(s.GetPartAttributes().SetValue(7));
    EXPECT_EQ(view.GetChangeStamp(), stamp);
    EXPECT_TRUE(s.GetPartAttributes().SetValue(3));
    EXPECT_NE(view.GetChangeStamp(), stamp);

    // The stamp is taken afresh before each step; with an older one, an earlier change would make
    // this check pass by itself.
    stamp = view.GetChangeStamp();
    s.GetBackground().SetCenterColor(XJColor(1, 2, 3));
    EXPECT_NE(view.GetChangeStamp(), stamp);
    stamp = view.GetChangeStamp();
    s.GetBackground().SetType(3, false);
    EXPECT_EQ(view.GetChangeStamp(), stamp); // the type alone is not reported
}

TEST(ViewSettings, WithoutAViewNobodyIsTold)
{
    XJViewSettings s;
    s.SetShowLegend(false);
    EXPECT_FALSE(s.GetShowLegend());
    // SetColor reaches the corners as well as the centre, so reading a single corner back shows
    // that the value was stored with no view behind the object.
    s.GetBackground().SetColor(XJColor(9, 9, 9));
    EXPECT_TRUE(Same(s.GetBackground().GetTopRightColor(), XJColor(9, 9, 9)));
}

TEST(ViewSettings, TextColourContrastsWithTheCentre)
{
    struct Row
    {
        XJColor centre;
        XJColor text;
    };
    // The switch lies between 127 / 255 = 0.498 and 128 / 255 = 0.502. Pure green and pure red
    // have the same plain mean, 85, yet get opposite text colours, so the channels must be
    // weighted and not averaged evenly.
    const Row rows[] = {
        {XJColor(128, 128, 128), XJColor(0, 0, 0)},       // luminance 0.502
        {XJColor(127, 127, 127), XJColor(255, 255, 255)}, // 0.498
        {XJColor(0, 255, 0), XJColor(0, 0, 0)},
        {XJColor(255, 0, 0), XJColor(255, 255, 255)},
    };
    for (const Row& r : rows)
    {
        // New settings for each row, so a text colour computed for one centre cannot carry over to
        // the next.
        XJViewSettings s;
        s.GetBackground().SetCenterColor(r.centre);
        s.SetTextColorFromBackground();
        // The result lands first in the object with the setters. The red channel in the message
        // tells the rows apart, since 128, 127, 0 and 255 are all different, and the cast prints
        // it as a number.
        EXPECT_TRUE(Same(s.GetDrawSettingsObject().GetTextColor(), r.text)) << int(r.centre.r);
        // What frame drawing reads follows once the snapshot is filled.
        s.UpdateDrawSnapshot();
        EXPECT_TRUE(Same(s.GetDrawSettings().m_textColor, r.text)) << int(r.centre.r);
    }
}

TEST(Background, DefaultColoursOfEachType)
{
    const XJColor k(0, 0, 0);
    const XJColor blue(50, 70, 150);
    struct Row
    {
        int type;
        XJColor centre, tl, tr, bl, br;
    };
    // The seed equals none of the default colours, so a slot that still shows it afterwards is one
    // the type left alone.
    const XJColor seed(7, 7, 7);
    // Type 0 blackens all five colours, 1 and 3 write the four corners and leave the centre, 2 and
    // 4 write a blue centre with black corners, and 5 writes nothing.
    const Row rows[] = {
        {0, k, k, k, k, k},
        {1, seed, blue, blue, k, k},
        {2, blue, k, k, k, k},
        {3, seed, XJColor(100, 50, 0), XJColor(0, 100, 50), XJColor(100, 0, 50),
         XJColor(50, 50, 100)},
        {4, blue, k, k, k, k},
        {5, seed, seed, seed, seed, seed},
    };
    for (const Row& r : rows)
    {
        XJBackground bg;
        // The seed has to go in before the type: the other way round it would cover the defaults
        // that SetType writes when its second argument is true.
        bg.SetColor(seed);
        bg.SetType(r.type, true);
        EXPECT_EQ(bg.GetType(), r.type);
        EXPECT_TRUE(Same(bg.GetCenterColor(), r.centre)) << r.type;
        EXPECT_TRUE(Same(bg.GetTopLeftColor(), r.tl)) << r.type;
        EXPECT_TRUE(Same(bg.GetTopRightColor(), r.tr)) << r.type;
        EXPECT_TRUE(Same(bg.GetBottomLeftColor(), r.bl)) << r.type;
        EXPECT_TRUE(Same(bg.GetBottomRightColor(), r.br)) << r.type;
        // Neither SetColor nor SetType touches the empty view colour, so it keeps its initial grey
        // for every type.
        EXPECT_TRUE(Same(bg.GetEmptyViewColor(), XJColor(128, 128, 128))) << r.type;
    }

    XJBackground kept;
    kept.SetColor(seed);
    // With false only the type number changes. With true, type 3 would have put (100, 50, 0) in
    // the top left corner.
    kept.SetType(3, false);
    EXPECT_EQ(kept.GetType(), 3);
    EXPECT_TRUE(Same(kept.GetTopLeftColor(), seed));
}

TEST(Background, CopiesHaveNoOwnerAssignmentKeepsIt)
{
    XJView view(1);
    XJBackground& owned = view.GetViewSettings().GetBackground();
    owned.SetType(4, true);

    // Copying takes the values but not the owner, so the red centre set on the copy below leaves
    // the view's stamp as it was.
    XJBackground copy(owned);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetType(), 4);
    const int stamp = view.GetChangeStamp();
    copy.SetCenterColor(XJColor(200, 0, 0));
    EXPECT_EQ(view.GetChangeStamp(), stamp);

    // Assignment takes the copy's values while the target keeps its own owner; if it took over the
    // null owner too, later changes to the view's background would go unreported.
    owned = copy;
    EXPECT_EQ(owned.GetOwner(), &view.GetViewSettings());
    EXPECT_TRUE(Same(owned.GetCenterColor(), XJColor(200, 0, 0)));
    // The stamp compared below dates from before the assignment, so the check covers the
    // assignment and this setter together. The right corners stay black, as type 4 left them.
    owned.SetLeftColor(XJColor(1, 1, 1));
    EXPECT_NE(view.GetChangeStamp(), stamp);
    EXPECT_TRUE(Same(owned.GetBottomLeftColor(), XJColor(1, 1, 1)));
    EXPECT_TRUE(Same(owned.GetTopRightColor(), XJColor(0, 0, 0)));
}

TEST(RenderSettings, RendererQuirksFromVendorTexts)
{
    struct Row
    {
        const char* vendor;
        const char* renderer;
        bool byteNormals;
        bool finishBeforeSwap;
    };
    // Case does not matter: a lower-case vendor with an upper-case renderer gives the same result
    // as the mixed-case row above it. Finishing before the swap needs two words in the renderer
    // text, and the rows that have just one of them keep it false.
    const Row rows[] = {
        {"Mesa", "llvmpipe", true, false},
        {"3Dlabs Inc.", "Wildcat", false, false},
        {"NVIDIA Corporation", "GeForce Go 7300", true, true},
        {"nvidia", "GEFORCE4 420 GO", true, true},
        {"NVIDIA Corporation", "GeForce GTX 1080", true, false}, // no "go"
        {"NVIDIA Corporation", "Quadro Go", true, false},
        {"ATI Technologies Inc.", "FIRE GL2", false, false},
        {"ATI Technologies Inc.", "Radeon", true, false},
        {"S3 Incorporated", "Savage", false, false},
        {"Intergraph Corporation", "wcgdrv 1.0", false, false},
        {"Intergraph Corporation", "other", true, false},
    };
    for (const Row& r : rows)
    {
        XJViewSettings s;
        XJRenderSettings& rs = s.GetRenderSettings();
        rs.AutoDetect(XJString(r.vendor), XJString(r.renderer));
        EXPECT_EQ(rs.GetByteNormals(), r.byteNormals) << r.vendor << " / " << r.renderer;
        EXPECT_EQ(rs.GetFinishBeforeSwap(), r.finishBeforeSwap) << r.vendor << " / " << r.renderer;
    }
}

TEST(RenderSettings, InitialValuesAndReporting)
{
    XJView view(1);
    XJRenderSettings& rs = view.GetViewSettings().GetRenderSettings();
    EXPECT_TRUE(rs.GetDithering());
    EXPECT_TRUE(rs.GetUseZbuffer());
    EXPECT_FALSE(rs.GetPolygonOffset());
    EXPECT_TRUE(rs.GetByteNormals());
    EXPECT_EQ(rs.GetCountLimit(), 60000);
    EXPECT_TRUE(rs.GetAutoDetectRenderer());
    const int stamp = view.GetChangeStamp();
    rs.SetUseVBO(true);
    EXPECT_TRUE(rs.GetUseVBO());
    EXPECT_NE(view.GetChangeStamp(), stamp);

    // Quirks are not changes the view is told of.
    const int after = view.GetChangeStamp();
    rs.AutoDetect(XJString("3dlabs"), XJString(""));
    EXPECT_EQ(view.GetChangeStamp(), after);

    // The copy keeps the VBO switch set above but has no view. Turning dithering off is a real
    // change from its initial true, and still the stamp stands.
    XJRenderSettings copy(rs);
    copy.SetDithering(false);
    EXPECT_EQ(view.GetChangeStamp(), after);
    EXPECT_TRUE(copy.GetUseVBO());
}

TEST(Fog, DensityFromDistanceAndStartEnd)
{
    XJFog fog;
    EXPECT_FALSE(fog.GetEnableFog());
    EXPECT_FLOAT_EQ(fog.GetExpFogDensity(), 0.35f);
    EXPECT_TRUE(fog.GetLinFogExtends());
    EXPECT_TRUE(fog.GetFogColorUseBkgrd());

    // The setter takes an end, while the object reports a start and a length: 5 - 2 gives the
    // range 3.
    fog.SetLinFogStartEnd(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(fog.GetLinFogStart(), 2.0f);
    EXPECT_FLOAT_EQ(fog.GetLinFogRange(), 3.0f);

    // The fog factor exp(-d z) or exp(-(d z)^2) is the fraction at the distance.
    fog.SetFogMode(XJFog::kExp);
    // The mode is set before the density because it decides which formula is solved. For kExp the
    // density is -ln(0.25) / 4, about 0.347.
    fog.SetExpFogDensityFromDistance(4.0f, 0.25f);
    EXPECT_NEAR(std::exp(-fog.GetExpFogDensity() * 4.0f), 0.25f, 1e-5f);
    fog.SetFogMode(XJFog::kExp2);
    // The same arguments are solved again for the squared formula: sqrt(-ln(0.25)) / 4 is about
    // 0.294. A density of 0.347 kept from kExp would give a fraction near 0.146 instead of 0.25.
    fog.SetExpFogDensityFromDistance(4.0f, 0.25f);
    const float dz = fog.GetExpFogDensity() * 4.0f;
    EXPECT_NEAR(std::exp(-dz * dz), 0.25f, 1e-5f);
}

TEST(DrawSettings, InitialValuesAndEqualFactorsAreNoChange)
{
    XJView view(1);
    XJDrawSettings& ds = view.GetDrawSettings();
    // Both paths lead to one object, not to equal copies, so a change made through either is seen
    // through the other.
    EXPECT_EQ(&ds, &view.GetViewSettings().GetDrawSettingsObject());
    EXPECT_FALSE(ds.GetSmoothLines());
    EXPECT_FALSE(ds.GetSmoothPoints());
    EXPECT_FLOAT_EQ(ds.GetMeshFactor(), 1.0f);
    EXPECT_FLOAT_EQ(ds.GetVecAndLabelLiftF(), 1.0f);
    EXPECT_FLOAT_EQ(ds.GetVisualPriorityF(), 1.0f);
    EXPECT_TRUE(Same(ds.GetMeshColor(), XJColor(255, 255, 255)));
    EXPECT_TRUE(Same(ds.GetOutlineMeshColor(), XJColor(255, 255, 255)));
    EXPECT_TRUE(Same(ds.GetTextColor(), XJColor(255, 255, 255)));
    EXPECT_FALSE(ds.GetHiddenLineObscure());

    int stamp = view.GetChangeStamp();
    // The three factors already stand at 1, so each setter returns false and the view is not told.
    EXPECT_FALSE(ds.SetMeshFactor(1.0f));
    EXPECT_FALSE(ds.SetVecAndLabelLiftF(1.0f));
    EXPECT_FALSE(ds.SetVisualPriorityF(1.0f));
    EXPECT_EQ(view.GetChangeStamp(), stamp);
    EXPECT_TRUE(ds.SetMeshFactor(2.0f));
    EXPECT_NE(view.GetChangeStamp(), stamp);
    stamp = view.GetChangeStamp();
    ds.SetMeshColor(XJColor(1, 2, 3));
    EXPECT_NE(view.GetChangeStamp(), stamp);

    // A copy tells nobody.
    XJDrawSettings copy(ds);
    stamp = view.GetChangeStamp();
    copy.SetTextColor(XJColor(0, 0, 0));
    // The return value speaks of the factor and not of the view: it is true here although no stamp
    // moves.
    EXPECT_TRUE(copy.SetVisualPriorityF(3.0f));
    EXPECT_EQ(view.GetChangeStamp(), stamp);
    EXPECT_TRUE(Same(copy.GetMeshColor(), XJColor(1, 2, 3)));
}

TEST(DrawSettings, TheSnapshotTakesTheViewsValues)
{
    XJView view(1);
    XJViewSettings& s = view.GetViewSettings();
    // Before a draw the snapshot keeps the defaults of drawing without a view.
    EXPECT_TRUE(s.GetDrawSettings().m_bHiddenLineObscure);
    EXPECT_TRUE(Same(s.GetDrawSettings().m_meshColor, XJColor(0, 0, 0)));

    view.GetDrawSettings().SetOutlineMeshColor(XJColor(9, 8, 7));
    view.GetDrawSettings().SetVisualPriorityF(4.0f);
    view.GetDrawSettings().SetVecAndLabelLiftF(2.5f);
    view.GetRenderSettings().SetUseVBO(true);
    view.GetRenderSettings().SetCountLimit(1234);
    // One call gathers from two sources: colours and factors from the draw settings, the vertex
    // buffer switch and the vertex budget from the render settings.
    s.UpdateDrawSnapshot();
    const XJViewDrawSettings& snapshot = s.GetDrawSettings();
    // Nothing above set the hidden line switch or the mesh colour. The view's initial false and
    // white replace the snapshot's own true and black, so unset values are carried over too.
    EXPECT_FALSE(snapshot.m_bHiddenLineObscure);
    EXPECT_FALSE(snapshot.m_bPolygonOffset);
    EXPECT_TRUE(Same(snapshot.m_meshColor, XJColor(255, 255, 255)));
    EXPECT_TRUE(Same(snapshot.m_outlineMeshColor, XJColor(9, 8, 7)));
    EXPECT_FLOAT_EQ(snapshot.m_fVisualPriorityFactor, 4.0f);
    EXPECT_FLOAT_EQ(snapshot.m_fVecAndLabelLiftFactor, 2.5f);
    EXPECT_TRUE(snapshot.m_bUseVertexBuffers);
    EXPECT_EQ(snapshot.m_iVertexBudget, 1234);
}

TEST(Background, PropertyGroupRoundTripKeepsColoursOnAType)
{
    XJView view(4);
    XJBackground& bg = view.GetBackground();
    // Loading the type's defaults makes the colours in the group known, such as (100, 50, 0) at
    // the top left. The empty view colour is set apart because SetType leaves it alone.
    bg.SetType(XJBackground::kCorners, true);
    bg.SetEmptyViewColor(XJColor(1, 2, 3));
    XJPropertyGroupAPI group;
    ASSERT_TRUE(bg.GetPropertyGroup(group, view.GetID()));
    EXPECT_EQ(group.GetGroupType(), 102);
    EXPECT_EQ(group.GetTargetID(0), 4);
    // This has to stop the test on a mismatch, since the lines below dereference values by
    // position. The order counts too: the type is at 0, the empty view colour at 1 and the top
    // left corner at 3.
    ASSERT_EQ(group.GetNumValues(), 7);
    EXPECT_EQ(group.GetValue(0)->GetId(), 2001);
    EXPECT_EQ(group.GetValue(0)->GetInt(), 3);
    EXPECT_TRUE(Same(group.GetValue(1)->GetColor(), XJColor(1, 2, 3)));
    EXPECT_TRUE(Same(group.GetValue(3)->GetColor(), XJColor(100, 50, 0)));

    // Another background takes all of it; a type alone keeps the colours.
    XJView other(5);
    const int stamp = other.GetChangeStamp();
    // The group names view 4 as its target, yet the background of view 5 takes it: the target is
    // not matched here.
    ASSERT_TRUE(other.GetBackground().ApplyPropertyGroup(group));
    EXPECT_NE(other.GetChangeStamp(), stamp);
    EXPECT_EQ(other.GetBackground().GetType(), 3);
    EXPECT_TRUE(Same(other.GetBackground().GetBottomRightColor(), XJColor(50, 50, 100)));
    XJPropertyGroupAPI typeOnly;
    typeOnly.SetInt(2001, 1, true);
    // An id the background does not use is passed over; the call still succeeds and the type
    // beside it is applied.
    typeOnly.SetInt(9999, 7, true);
    ASSERT_TRUE(other.GetBackground().ApplyPropertyGroup(typeOnly));
    EXPECT_EQ(other.GetBackground().GetType(), 1);
    // Type 1 with its defaults would put (50, 70, 150) here, so a type from a group acts like
    // SetType with false.
    EXPECT_TRUE(Same(other.GetBackground().GetTopLeftColor(), XJColor(100, 50, 0)));
}

} // namespace test_view_settings
