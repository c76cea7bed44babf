// Saving a frame set as a tree of property groups and restoring it: the own
// group 107, the two passes over the tree, what stops them and which errors
// they raise.
#include "XJOAnnotations.h"
#include "XJOClipPlanes.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODerivedObjects.h"
#include "XJOError.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOMirrorHandler.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <string>

namespace test_frame_set_groups
{

// Appends a sub-group of the type with the given target IDs (after target
// 0, the frame set); returns it for values.
XJPropertyGroupAPI* AddSub(XJPropertyGroupAPI& parent, int type, std::initializer_list<int> targets)
{
    XJPropertyGroupAPI* sub = new XJPropertyGroupAPI;
    sub->SetGroupType(type);
    sub->SetTargetID(0, 1);
    int i = 1;
    for (int t : targets)
        sub->SetTargetID(i++, t);
    parent.AddGroup(sub);
    return sub;
}

struct RaisedError
{
    int code;
    std::string text;
    std::string location;
};

RaisedError ErrorOf(XJFrameSet* fs)
{
    XJError e;
    fs->GetError(e, false);
    return {e.GetCode(), ~e.GetText(),
            std::string(~e.GetFile()) + "|" + ~e.GetFunction() + "|" + std::to_string(e.GetLine())};
}

// A frame set with something of every kind the tree carries.
void Populate(XJFrameSet* fs)
{
    fs->SetID(1);
    fs->GetAttributes().m_iMaxNumLabelsToDraw = 17;
    XJBoundingBox user;
    user.Set(-1, -2, -3, 1, 2, 3);
    fs->SetUserBoundingBox(user);
    fs->GetMirrorHandler()->SetNumPasses(2);

    XJScalarSettings* scalars = new XJScalarSettings;
    scalars->SetResultID(XJResultID(4, -1));
    scalars->SetNumContourLevels(12);
    fs->AddScalarSettings(scalars);
    XJVectorSettings* vectors = new XJVectorSettings;
    vectors->SetResultID(XJResultID(5, 2));
    vectors->SetArrowSize(0.75f);
    fs->AddVectorSettings(vectors);

    XJColorLegend* legend = new XJColorLegend;
    legend->SetResultID(XJResultID(4, -1));
    legend->SetLegendType(XJColorLegend::kResultLegend);
    // User-defined levels, so that their count travels with the legend.
    legend->SetLegendMode(0);
    legend->SetNumLevels(3, true);
    legend->GetLevel(2).name = "top";
    legend->GetLevel(2).levelID = 77;
    fs->GetColorLegendHandler()->AddLegend(legend);

    XJClipPlane* plane = new XJClipPlane(6);
    plane->SetPlane(0, 0, 1, -2);
    fs->GetClipPlaneManager()->AddClipPlane(plane);
    fs->SetNumSetAttributes(1);
    fs->GetSetAttributes(0)->SetSetID(8);
    fs->GetSetAttributes(0)->SetColor(XJColor(9, 8, 7));

    fs->GetCutPlaneManager()->Add(21);
    fs->GetCutPlaneManager()->GetPartAttributes(0)->m_draw.m_bVisible = false;
    fs->GetCutSurfaceManager()->Add(22);
    fs->GetIsoSurfaceManager()->Add(23);
    fs->GetIsoVolumeManager()->Add(24);
    fs->GetParticleTraceManager()->Add(25);

    fs->GetFrameGenerator()->SetStateIDs([] {
        XJIntArray a;
        a.Add(3);
        a.Add(1);
        return a;
    }());
    fs->GetFrameGenerator()->SetFringeResultID(XJResultID(4, -1));

    XJPropertyGroupAPI note;
    note.SetGroupType(123);
    note.SetTargetID(1, 31);
    note.SetTargetID(2, 1);
    fs->GetAnnotationManager()->ApplyPropertyGroup(note);

    XJFrameSetPartAttributes* part = new XJFrameSetPartAttributes;
    part->SetDefaults(0);
    part->SetPartIDs(40, 2);
    part->m_draw.m_fShrinkFactor = 0.5f;
    fs->AddPartAttributes(part);
}

TEST(FrameSetGroups, TreeRebuildsEveryObjectOnAClearedFrameSet)
{
    XJRef<XJFrameSet> source(new XJFrameSet);
    Populate(source.Get());
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    ASSERT_TRUE(source->GetAllPropertyGroups(*tree));

    XJRef<XJFrameSet> target(new XJFrameSet);
    target->SetID(1);
    target->Clear();
    ASSERT_TRUE(target->ApplyAllPropertyGroups(*tree));
    EXPECT_EQ(target->GetErrorCode(), 0);

    EXPECT_EQ(target->GetAttributes().m_iMaxNumLabelsToDraw, 17);
    EXPECT_EQ(target->GetUserBoundingBox().min.z, -3.0f);
    EXPECT_EQ(target->GetMirrorHandler()->GetNumPasses(), 2);
    XJResultID scalarID(4, -1);
    ASSERT_NE(target->GetScalarSettings(scalarID), nullptr);
    EXPECT_EQ(target->GetScalarSettings(scalarID)->GetNumContourLevels(), 12);
    ASSERT_NE(target->GetVectorSettings(XJResultID(5, 2)), nullptr);
    EXPECT_FLOAT_EQ(target->GetVectorSettings(XJResultID(5, 2))->GetArrowSize(), 0.75f);

    XJResultID legendID(4, -1);
    XJColorLegend* legend = target->GetColorLegend(0, legendID);
    ASSERT_NE(legend, nullptr);
    ASSERT_EQ(legend->GetNumLevels(), 3);
    EXPECT_STREQ(~legend->GetLevel(2).name, "top");
    EXPECT_EQ(legend->GetLevel(2).levelID, 77);

    ASSERT_NE(target->GetClipPlaneManager()->FindClipPlane(6), nullptr);
    EXPECT_EQ(target->GetClipPlaneManager()->FindClipPlane(6)->GetPlane()[3], -2.0f);
    ASSERT_NE(target->FindSetAttributes(8), nullptr);
    EXPECT_EQ(target->FindSetAttributes(8)->GetColor(), XJColor(9, 8, 7));
    ASSERT_EQ(target->GetCutPlaneManager()->GetCutPlaneIndex(21), 0);
    EXPECT_FALSE(target->GetCutPlaneManager()->GetPartAttributes(0)->m_draw.m_bVisible);
    EXPECT_EQ(target->GetCutSurfaceManager()->GetCutSurfaceIndex(22), 0);
    EXPECT_EQ(target->GetIsoSurfaceManager()->GetIsoSurfaceIndex(23), 0);
    EXPECT_EQ(target->GetIsoVolumeManager()->GetIsoVolumeIndex(24), 0);
    EXPECT_EQ(target->GetParticleTraceManager()->GetParticleTraceIndex(25), 0);
    EXPECT_EQ(target->GetFrameGenerator()->GetStateIDs().GetNumItems(), 2);
    EXPECT_EQ(target->GetFrameGenerator()->GetStateIDs()[0], 3);
    EXPECT_EQ(target->GetAnnotationManager()->FindAnnotation(31), 0);
    ASSERT_EQ(target->GetNumPartAttributes(), 1);
    int part = -1;
    int model = -1;
    target->GetPartAttributes(0)->GetPartIDs(&part, &model);
    EXPECT_EQ(part, 40);
    EXPECT_EQ(model, 2);
    EXPECT_FLOAT_EQ(target->GetPartAttributes(0)->m_draw.m_fShrinkFactor, 0.5f);
}

TEST(FrameSetGroups, UnknownTypeBetweenTwoKnownGroupsStopsNeither)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    AddSub(*tree, 107, {})->SetInt(XJ_PI_FS_MAX_NUM_LABELS_TO_SORT, 55, false);
    XJPropertyGroupAPI* unknown = new XJPropertyGroupAPI;
    unknown->SetType(126);
    tree->AddGroup(unknown);
    AddSub(*tree, 113, {4})->SetColor(XJ_PC_SE_SET_COLOR, XJColor(1, 2, 3), false);
    ASSERT_TRUE(fs->ApplyAllPropertyGroups(*tree));
    EXPECT_EQ(fs->GetAttributes().m_iMaxNumLabelsToSort, 55);
    ASSERT_NE(fs->FindSetAttributes(4), nullptr);
    EXPECT_EQ(fs->FindSetAttributes(4)->GetColor(), XJColor(1, 2, 3));
}

TEST(FrameSetGroups, OwnGroupRefusesApplicationTypesAndKeepsAMissingBox)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    XJBoundingBox user;
    user.Set(0, 0, 0, 2, 2, 2);
    fs->SetUserBoundingBox(user);
    fs->RefreshCachedBoundingBoxes(true);

    XJRef<XJPropertyGroupAPI> big(new XJPropertyGroupAPI);
    big->SetType(500);
    big->SetInt(XJ_PI_FS_MAX_NUM_LABELS_TO_DRAW, 3, false);
    EXPECT_FALSE(fs->ApplyPropertyGroup(*big));
    EXPECT_EQ(fs->GetAttributes().m_iMaxNumLabelsToDraw, 233);

    // Any type up to 499 is read by property ID.
    XJRef<XJPropertyGroupAPI> scalar(new XJPropertyGroupAPI);
    scalar->SetGroupType(108);
    scalar->SetInt(XJ_PI_FS_MAX_NUM_LABELS_TO_DRAW, 3, false);
    EXPECT_TRUE(fs->ApplyPropertyGroup(*scalar));
    EXPECT_EQ(fs->GetAttributes().m_iMaxNumLabelsToDraw, 3);
    EXPECT_EQ(fs->GetUserBoundingBox().max.x, 2.0f);
    EXPECT_TRUE(fs->IsCachedBoxAStale());
    EXPECT_TRUE(fs->IsCachedBoxBStale());
}

TEST(FrameSetGroups, SilentStopsAnswerFalseWithoutAnError)
{
    struct Case
    {
        const char* name;
        int type;
        std::initializer_list<int> targets;
    };
    const Case cases[] = {
        {"negative clip plane", 112, {-1}},
        {"negative set", 113, {-3}},
        {"negative cut plane", 115, {-1}},
        {"negative trace", 117, {-2}},
        {"legend without context", 110, {0, 2147483647, -1}},
        {"part of no context", 119, {0, 2147483647, 5}},
        {"level of a missing legend", 111, {0, 9, -1, 0}},
        {"negative level", 111, {0, 4, -1, -1}},
        {"level past the count", 111, {0, 4, -1, 3}},
    };
    for (const Case& c : cases)
    {
        XJRef<XJFrameSet> fs(new XJFrameSet);
        XJColorLegend* legend = new XJColorLegend;
        legend->SetResultID(XJResultID(4, -1));
        legend->SetNumLevels(3, true);
        fs->GetColorLegendHandler()->AddLegend(legend);
        XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
        AddSub(*tree, c.type, c.targets);
        // Groups after a stop are not applied.
        AddSub(*tree, 113, {99});
        EXPECT_FALSE(fs->ApplyAllPropertyGroups(*tree)) << c.name;
        EXPECT_EQ(fs->GetErrorCode(), 0) << c.name;
        if (c.type != 111)
        {
            EXPECT_EQ(fs->FindSetAttributes(99), nullptr) << c.name;
        }
    }
}

TEST(FrameSetGroups, ScalarSettingsWithoutContextRaiseAndStop)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    AddSub(*tree, 108, {2147483647, -1});
    AddSub(*tree, 113, {99});
    EXPECT_FALSE(fs->ApplyAllPropertyGroups(*tree));
    const RaisedError e = ErrorOf(fs.Get());
    EXPECT_EQ(e.code, 1001);
    EXPECT_EQ(e.text, "Illegal context for Scalar Settings");
    EXPECT_EQ(e.location, "XJOFrameSet|XJFrameSet::ApplyAllPropertyGroups()|2343");
    EXPECT_EQ(fs->FindSetAttributes(99), nullptr);
    EXPECT_EQ(fs->GetNumScalarSettings(), 0);
}

// A group from a file may carry fewer target IDs than its type has: the
// result ID must not be read past them.
TEST(FrameSetGroups, ShortGroupReadsMissingTargetsAsNoContext)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    XJPropertyGroupAPI* shortGroup = new XJPropertyGroupAPI;
    shortGroup->SetType(108);
    shortGroup->SetNumTargetIDs(1);
    shortGroup->SetTargetID(0, 1);
    tree->AddGroup(shortGroup);
    // A plain group (as a copied tree holds) has no target IDs at all.
    XJPropertyGroup* plain = new XJPropertyGroup(-1, 109);
    XJRef<XJPropertyGroupAPI> second(new XJPropertyGroupAPI);
    second->AddGroup(plain);

    EXPECT_FALSE(fs->ApplyAllPropertyGroups(*tree));
    EXPECT_EQ(ErrorOf(fs.Get()).code, 1001);
    EXPECT_EQ(ErrorOf(fs.Get()).location, "XJOFrameSet|XJFrameSet::ApplyAllPropertyGroups()|2343");
    EXPECT_EQ(fs->GetNumScalarSettings(), 0);

    fs->ClearError();
    EXPECT_FALSE(fs->ApplyAllPropertyGroups(*second));
    EXPECT_EQ(ErrorOf(fs.Get()).code, 1001);
    EXPECT_EQ(ErrorOf(fs.Get()).location, "XJOFrameSet|XJFrameSet::ApplyAllPropertyGroups()|2374");
    EXPECT_EQ(fs->GetNumVectorSettings(), 0);
}

TEST(FrameSetGroups, UndefinedResultSelectsTheFringeSettings)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    fs->GetFrameGenerator()->SetFringeResultID(XJResultID(4, -1));
    XJScalarSettings* fringe = new XJScalarSettings;
    fringe->SetResultID(XJResultID(4, -1));
    fs->AddScalarSettings(fringe);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    AddSub(*tree, 108, {-1, -1})->SetInt(XJ_PI_SA_NUM_CONTOUR_LEVELS, 21, false);
    ASSERT_TRUE(fs->ApplyAllPropertyGroups(*tree));
    EXPECT_EQ(fs->GetNumScalarSettings(), 1);
    EXPECT_EQ(fringe->GetNumContourLevels(), 21);
}

TEST(FrameSetGroups, PartAttributesOfAnUnknownPartAreAppended)
{
    XJRef<XJFrameSet> fs(new XJFrameSet);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    AddSub(*tree, 119, {0, 3, 12})->SetBool(XJ_PB_PA_VISIBLE, 0, false);
    ASSERT_TRUE(fs->ApplyAllPropertyGroups(*tree));
    ASSERT_EQ(fs->GetNumPartAttributes(), 1);
    int part = -1;
    int model = -1;
    fs->GetPartAttributes(0)->GetPartIDs(&part, &model);
    EXPECT_EQ(part, 12);
    EXPECT_EQ(model, 3);
    EXPECT_FALSE(fs->GetPartAttributes(0)->m_draw.m_bVisible);

    // An owner kind outside 0..4 has no record: the apply step fails.
    XJRef<XJPropertyGroupAPI> other(new XJPropertyGroupAPI);
    AddSub(*other, 119, {7, 3, 12});
    EXPECT_FALSE(fs->ApplyAllPropertyGroups(*other));
    EXPECT_EQ(ErrorOf(fs.Get()).code, 1300);
    EXPECT_EQ(ErrorOf(fs.Get()).text, "Error applying Part Attribute settings");
}

} // namespace test_frame_set_groups
