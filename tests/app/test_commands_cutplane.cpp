// Cut planes, iso-surfaces and iso-volumes on the plate example: what their
// properties objects move between the values and the engine, and the
// commands that make, delete, describe and clip with them.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOCutplane.h"
#include "NGPOIsosurface.h"
#include "NGPOIsovolume.h"
#include "NGPropVal.h"
#include "NGSettings.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOBoundingBox.h"
#include "XJOClipPlanes.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSetPartAttributes.h"

#include <cmath>
#include <functional>
#include <string>

namespace test_commands_cutplane
{

class DerivedObjects : public app_test_env::CommandTest
{
  protected:
    NGObjectClass* Class(int kind) const
    {
        return m_case ? m_case->GetObjectClassManager()->FindByType(kind) : nullptr;
    }
    template <class PO> PO* Object(int kind, const char* name) const
    {
        NGObjectClass* objects = Class(kind);
        const int i = objects ? objects->FindObjectIndexByName(name) : -1;
        return i < 0 ? nullptr : dynamic_cast<PO*>(objects->GetPropertiesObject(i));
    }
    // Sets a value as the property pane would and applies it, with the
    // class's view update after it, or the engine's value read back after a
    // refusal; the status word comes back in status.
    static bool Apply(NGPropertiesObject* object, int propertyID,
                      const std::function<void(NGPropVal*)>& set, int* status = nullptr)
    {
        const int index = object->FindValueIndex(propertyID);
        NGPropVal* value = object->GetValue(index);
        if (!value)
            return false;
        set(value);
        int word = 0;
        int flags = 0;
        const bool ok = object->ApplyValue(index, &word, &flags);
        if (status)
            *status = word;
        int ignored = 0;
        if (!ok)
            object->ReadValue(index, &ignored);
        else if (flags)
            object->GetObjectClass()->UpdateView(flags);
        return ok;
    }
    static NGPropVal* Read(NGPropertiesObject* object, int propertyID)
    {
        const int index = object->FindValueIndex(propertyID);
        int status = 0;
        if (index < 0 || !object->ReadValue(index, &status))
            return nullptr;
        return object->GetValue(index);
    }
    const XJCutPlane* Engine(const NGPOCutplane* object) const
    {
        XJCutPlaneManager* manager = m_case->GetCutPlaneManager();
        const int index = manager->GetCutPlaneIndex(object->GetID());
        return index < 0 ? nullptr : manager->GetCutPlane(index);
    }
    static void SetVector(NGPropVal* v, float x, float y, float z)
    {
        v->SetVector(XJVector(x, y, z), nullptr);
    }
    int ScalarID() const
    {
        const XJDatabaseMetaData* meta = m_case->GetDatabase()->GetMetaData();
        return meta->m_apScalarInfo[0]->m_iID;
    }

    NGViewCase* m_case = nullptr;
};

TEST_F(DerivedObjects, CutplaneValuesReachTheEngine)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("cutplane new"), 256u);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    const XJCutPlane* cp = Engine(plane);
    ASSERT_NE(cp, nullptr);
    // Through the middle of the case's box, relative grid 0.025.
    XJBoundingBox box;
    ASSERT_TRUE(m_case->GetBoundingBox(box, 0, false, true, false));
    EXPECT_EQ(cp->GetPosition(), box.GetCenter());
    EXPECT_FLOAT_EQ(cp->GetPosition().x, 50.0f);
    EXPECT_TRUE(cp->GetGridSpacingIsRelative());
    EXPECT_FLOAT_EQ(cp->GetGridSpacing(), 0.025f);

    // The slider moves the point along the unit normal, whatever the
    // normal's length.
    ASSERT_TRUE(Apply(plane, 201, [](NGPropVal* v) { SetVector(v, 0, 0, 2); }));
    EXPECT_EQ(cp->GetNormal(), XJVector(0.0f, 0.0f, 2.0f));
    ASSERT_TRUE(Apply(plane, 202, [](NGPropVal* v) { v->SetFloat(5.0f, nullptr); }));
    EXPECT_EQ(cp->GetPosition(), XJVector(50.0f, 50.0f, 5.0f));
    EXPECT_EQ(plane->FindValue(200)->GetVector(), XJVector(50.0f, 50.0f, 5.0f));
    EXPECT_FLOAT_EQ(Read(plane, 202)->GetFloat(), 5.0f);

    // Spacing mode: 20 on the 100-unit plate is 0.2 of it and back.
    ASSERT_TRUE(Apply(plane, 208, [](NGPropVal* v) { v->SetInt(0, nullptr); }));
    EXPECT_FALSE(cp->GetGridSpacingIsRelative());
    ASSERT_TRUE(Apply(plane, 209, [](NGPropVal* v) { v->SetFloat(20.0f, nullptr); }));
    ASSERT_TRUE(Apply(plane, 208, [](NGPropVal* v) { v->SetInt(1, nullptr); }));
    EXPECT_TRUE(cp->GetGridSpacingIsRelative());
    EXPECT_NEAR(cp->GetGridSpacing(), 0.2f, 1e-6f);
    EXPECT_NEAR(plane->FindValue(209)->GetFloat(), 0.2f, 1e-6f);
    // A zero spacing converts to nothing: the mode stays.
    ASSERT_TRUE(Apply(plane, 209, [](NGPropVal* v) { v->SetFloat(0.0f, nullptr); }));
    Apply(plane, 208, [](NGPropVal* v) { v->SetInt(0, nullptr); });
    EXPECT_TRUE(cp->GetGridSpacingIsRelative());
    EXPECT_EQ(Read(plane, 208)->GetInt(), 1);

    // The offset is not kept by the engine: it always reads as the default.
    ASSERT_TRUE(Apply(plane, 226, [](NGPropVal* v) { v->SetFloat(0.5f, nullptr); }));
    EXPECT_FLOAT_EQ(Read(plane, 226)->GetFloat(), 0.0001f);

    // The rotation goes to the engine in radians.
    ASSERT_TRUE(Apply(plane, 212, [](NGPropVal* v) { v->SetFloat(90.0f, nullptr); }));
    EXPECT_NEAR(cp->GetGridRotation(), 3.1415927f / 2.0f, 1e-6f);
    EXPECT_NEAR(Read(plane, 212)->GetFloat(), 90.0f, 1e-4f);

    // The info page is no value to apply.
    int status = 0;
    EXPECT_FALSE(plane->ApplyValue(plane->FindValueIndex(230), &status, nullptr));
}

TEST_F(DerivedObjects, CylindricalModeTurnsTheReferenceAboutTheAxis)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("cutplane new"), 256u);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    const XJCutPlane* cp = Engine(plane);
    // In normal mode axis and angle change nothing.
    ASSERT_TRUE(Apply(plane, 232, [](NGPropVal* v) { SetVector(v, 1, 0, 0); }));
    EXPECT_EQ(cp->GetNormal(), XJVector(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(Apply(plane, 231, [](NGPropVal* v) { v->SetInt(0, nullptr); }));
    EXPECT_FALSE(plane->FindValue(201)->IsEnabled());
    EXPECT_TRUE(plane->FindValue(232)->IsEnabled());

    const struct
    {
        XJVector axis;
        float angle;
        XJVector normal; // up to sign
    } rows[] = {
        // x takes y as reference: the plane holds x and y.
        {{1, 0, 0}, 0.0f, {0, 0, 1}},
        // z turns x by 90 degrees onto y: the plane holds z and y.
        {{0, 0, 1}, 90.0f, {1, 0, 0}},
        // -x is parallel to x as well; its plane is no NaN.
        {{-1, 0, 0}, 0.0f, {0, 0, 1}},
        {{-1, 0, 0}, 90.0f, {0, 1, 0}},
        {{0, 3, 0}, 0.0f, {0, 0, 1}},
    };
    for (const auto& row : rows)
    {
        XJVector normal;
        ASSERT_TRUE(NGPOCutplane::CylindricalNormal(row.axis, row.angle, &normal));
        EXPECT_NEAR(std::fabs(normal.Dot(row.normal)), 1.0f, 1e-5f)
            << row.axis.x << " " << row.axis.y << " " << row.axis.z << " " << row.angle;
        ASSERT_TRUE(Apply(plane, 233, [&](NGPropVal* v) { v->SetFloat(row.angle, nullptr); }));
        ASSERT_TRUE(Apply(plane, 232, [&](NGPropVal* v) { v->SetVector(row.axis, nullptr); }));
        EXPECT_NEAR(std::fabs(cp->GetNormal().Dot(row.normal)), 1.0f, 1e-5f);
        EXPECT_FALSE(std::isnan(cp->GetNormal().x));
    }
    XJVector unused;
    EXPECT_FALSE(NGPOCutplane::CylindricalNormal(XJVector(0, 0, 0), 0.0f, &unused));
}

TEST_F(DerivedObjects, ZeroNormalsAndAxesAreRefused)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("cutplane new"), 256u);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    const XJCutPlane* cp = Engine(plane);
    ASSERT_TRUE(Apply(plane, 201, [](NGPropVal* v) { SetVector(v, 0, 1, 0); }));
    int status = 0;
    EXPECT_FALSE(Apply(
        plane, 201, [](NGPropVal* v) { SetVector(v, 0, 0, 0); }, &status));
    EXPECT_EQ(status, NGPropVal::kIllegal);
    EXPECT_EQ(cp->GetNormal(), XJVector(0.0f, 1.0f, 0.0f));
    // The command says so and the value shows the kept normal again.
    EXPECT_EQ(Run("cutplane normal 0 0 0"), 16u);
    EXPECT_TRUE(Said("cutplane normal - Error applying the command"));
    EXPECT_EQ(cp->GetNormal(), XJVector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(plane->FindValue(201)->GetVector(), XJVector(0.0f, 1.0f, 0.0f));

    ASSERT_TRUE(Apply(plane, 231, [](NGPropVal* v) { v->SetInt(0, nullptr); }));
    EXPECT_FALSE(Apply(
        plane, 232, [](NGPropVal* v) { SetVector(v, 0, 0, 0); }, &status));
    EXPECT_EQ(status, NGPropVal::kIllegal);
    EXPECT_FALSE(std::isnan(cp->GetNormal().x) || std::isnan(cp->GetNormal().z));
}

TEST_F(DerivedObjects, ResultsOutsideTheSectionAreRefused)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("cutplane new"), 256u);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    const XJCutPlane* cp = Engine(plane);
    const int scalar = ScalarID();
    ASSERT_TRUE(
        Apply(plane, 214, [&](NGPropVal* v) { v->SetResultID(XJResultID(scalar, -1), 0); }));
    EXPECT_EQ(cp->GetMappedScalarResultID().resultID, scalar);
    XJCutPlaneManager* manager = m_case->GetCutPlaneManager();
    EXPECT_TRUE(manager->GetPartAttributes(0)->m_fringes.m_bDrawFringeColors);

    // A result only in a section the case does not show.
    m_case->GetDatabase()->GetMetaData()->m_apScalarInfo[0]->m_aiResultSectionIDs.Add(7);
    ASSERT_TRUE(Apply(plane, 214, [&](NGPropVal* v) { v->SetResultID(XJResultID(-1, -1), 0); }));
    int status = 0;
    EXPECT_FALSE(Apply(
        plane, 229, [&](NGPropVal* v) { v->SetResultID(XJResultID(scalar, -1), 0); }, &status));
    EXPECT_EQ(status, 0x20);
    EXPECT_EQ(cp->GetContourLinesResultID().resultID, -1);
    EXPECT_FALSE(manager->GetPartAttributes(0)->m_fringes.m_bDrawFringeColors);
}

TEST_F(DerivedObjects, ClipFollowsTheCutplaneAndGoesWithIt)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("cutplane new"), 256u);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(Apply(plane, 201, [](NGPropVal* v) { SetVector(v, 2, 0, 0); }));
    ASSERT_TRUE(Apply(plane, 225, [](NGPropVal* v) { v->SetBool(true, nullptr); }));
    XJClipPlaneManager* clips = m_case->GetClipPlaneManager();
    ASSERT_EQ(clips->GetNumClipPlanes(), 1);
    const XJClipPlane* clip = clips->FindClipPlane(plane->GetClipPlaneID());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Engine(plane)->GetAssociatedClipPlaneID(), clip->GetID());
    EXPECT_TRUE(Read(plane, 225)->GetBool());
    // Unit normal, behind the point by the offset times the plate's 100.
    ASSERT_TRUE(Apply(plane, 226, [](NGPropVal* v) { v->SetFloat(0.1f, nullptr); }));
    EXPECT_FLOAT_EQ(clip->GetPlane()[0], 1.0f);
    EXPECT_NEAR(clip->GetPlane()[3], -40.0f, 1e-4f);
    ASSERT_TRUE(Apply(plane, 200, [](NGPropVal* v) { SetVector(v, 70, 0, 0); }));
    EXPECT_NEAR(clip->GetPlane()[3], -60.0f, 1e-4f);

    EXPECT_EQ(Run("cutplane delete Cutting"), 256u);
    EXPECT_TRUE(Said("Deleted cutting plane \"Cutting\""));
    EXPECT_EQ(clips->GetNumClipPlanes(), 0);
    EXPECT_EQ(m_case->GetCutPlaneManager()->GetNumCutPlanes(), 0);
}

TEST_F(DerivedObjects, IsoValuesFollowTheirComputeResult)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("isosurface new"), 256u);
    auto* surface = Object<NGPOIsosurface>(64, "Iso-Surface");
    ASSERT_NE(surface, nullptr);
    // No fringes shown: no result, value 0 in (0, 0).
    XJIsoSurfaceManager* manager = m_case->GetIsoSurfaceManager();
    ASSERT_EQ(manager->GetNumIsoSurfaces(), 1);
    EXPECT_EQ(manager->GetIsoScalarResultID(0).resultID, -1);
    auto* value = dynamic_cast<NGPropValFloat*>(Read(surface, 150));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetFloat(), 0.0f);
    EXPECT_EQ(value->m_fSliderLow, 0.0f);
    EXPECT_EQ(value->m_fSliderHigh, 0.0f);

    // A value the new result never reaches moves to the middle of its range.
    ASSERT_TRUE(Apply(surface, 150, [](NGPropVal* v) { v->SetFloat(1.0e6f, nullptr); }));
    const int scalar = ScalarID();
    ASSERT_TRUE(
        Apply(surface, 152, [&](NGPropVal* v) { v->SetResultID(XJResultID(scalar, -1), 0); }));
    XJFloatRange range;
    ASSERT_TRUE(m_case->GetDisplayedScalarRange(XJResultID(scalar, -1), range));
    ASSERT_TRUE(range.IsValid());
    ASSERT_LT(range.min, range.max);
    const float middle = range.min + 0.5f * range.GetLength();
    value = dynamic_cast<NGPropValFloat*>(Read(surface, 150));
    EXPECT_FLOAT_EQ(manager->GetIsoValue(0), middle);
    EXPECT_FLOAT_EQ(value->GetFloat(), middle);
    EXPECT_FLOAT_EQ(value->m_fSliderLow, range.min);
    EXPECT_FLOAT_EQ(value->m_fSliderHigh, range.max);
    // One inside the range stays.
    const float inside = range.min + 0.25f * range.GetLength();
    ASSERT_TRUE(Apply(surface, 150, [&](NGPropVal* v) { v->SetFloat(inside, nullptr); }));
    EXPECT_FLOAT_EQ(Read(surface, 150)->GetFloat(), inside);
    // The map result -1 switches the fringes off.
    ASSERT_TRUE(Apply(surface, 154, [](NGPropVal* v) { v->SetResultID(XJResultID(), 0); }));
    EXPECT_FALSE(manager->GetPartAttributes(0)->m_fringes.m_bDrawFringeColors);
    // An unchanged draw style is no change; the colour always is.
    int status = 0;
    ASSERT_TRUE(Apply(
        surface, 157, [](NGPropVal* v) { v->SetInt(0, nullptr); }, &status));
    EXPECT_TRUE(status & NGPropVal::kUnchanged);
    ASSERT_TRUE(Apply(
        surface, 163, [](NGPropVal*) {}, &status));
    EXPECT_FALSE(status & NGPropVal::kUnchanged);

    EXPECT_EQ(Run("isosurface delete Surf"), 256u);
    EXPECT_TRUE(Said("Isosurface \"Surf\" deleted"));
    EXPECT_EQ(manager->GetNumIsoSurfaces(), 0);
}

TEST_F(DerivedObjects, IsoVolumeBoundsPushEachOther)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    ASSERT_EQ(Run("isovolume new"), 256u);
    auto* volume = Object<NGPOIsovolume>(8192, "Iso-Volume");
    ASSERT_NE(volume, nullptr);
    XJIsoVolumeManager* manager = m_case->GetIsoVolumeManager();
    ASSERT_EQ(manager->GetNumIsoVolumes(), 1);
    const XJIsoVolume* record = manager->GetIsoVolume(0);
    const int scalar = ScalarID();
    EXPECT_EQ(record->GetIsoResultID().resultID, scalar);
    // A new iso-volume shows the upper half of the result's range.
    XJFloatRange range;
    ASSERT_TRUE(m_case->GetDisplayedScalarRange(record->GetIsoResultID(), range));
    ASSERT_LT(range.min, range.max);
    EXPECT_FLOAT_EQ(Read(volume, 175)->GetFloat(), range.min + 0.5f * range.GetLength());
    EXPECT_FLOAT_EQ(Read(volume, 176)->GetFloat(), range.max);

    // A minimum above the maximum takes the maximum along, and back.
    const float above = range.max + 10.0f;
    ASSERT_TRUE(Apply(volume, 175, [&](NGPropVal* v) { v->SetFloat(above, nullptr); }));
    EXPECT_FLOAT_EQ(record->GetLowerLimit(), above);
    EXPECT_FLOAT_EQ(record->GetUpperLimit(), above);
    EXPECT_FLOAT_EQ(volume->FindValue(176)->GetFloat(), above);
    const float below = range.min - 10.0f;
    ASSERT_TRUE(Apply(volume, 176, [&](NGPropVal* v) { v->SetFloat(below, nullptr); }));
    EXPECT_FLOAT_EQ(record->GetLowerLimit(), below);
    EXPECT_FLOAT_EQ(volume->FindValue(175)->GetFloat(), below);
    // A given bound is not moved by reading, even outside the range.
    EXPECT_FLOAT_EQ(Read(volume, 175)->GetFloat(), below);

    // Another compute result drops the bounds; applying the same one (as a
    // project being applied does) keeps them.
    ASSERT_TRUE(
        Apply(volume, 178, [&](NGPropVal* v) { v->SetResultID(XJResultID(scalar, -1), 0); }));
    EXPECT_FLOAT_EQ(record->GetLowerLimit(), below);
    ASSERT_TRUE(Apply(volume, 178, [](NGPropVal* v) { v->SetResultID(XJResultID(), 0); }));
    EXPECT_GT(record->GetLowerLimit(), 2.99e38f);
    EXPECT_EQ(Read(volume, 175)->GetFloat(), 0.0f);
}

// The result choices and the visible-only switch read back what was
// applied, each from its own engine setting.
TEST_F(DerivedObjects, IsoResultChoicesReadBackTheirOwnSetting)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    // The plate has no vector result: the vectors choice stays none while
    // the others take the scalar by turns.
    const int scalar = ScalarID();
    struct Kind
    {
        const char* command;
        int kind;
        const char* name;
        int compute, map, vectors, visibleOnly;
    };
    const Kind kinds[] = {{"isosurface new", 64, "Iso-Surface", 152, 154, 156, 151},
                          {"isovolume new", 8192, "Iso-Volume", 178, 179, 180, 177}};
    for (const Kind& k : kinds)
    {
        SCOPED_TRACE(k.command);
        ASSERT_EQ(Run(k.command), 256u);
        NGPropertiesObject* object = Object<NGPropertiesObject>(k.kind, k.name);
        ASSERT_NE(object, nullptr);
        auto result = [](int id)
        { return [id](NGPropVal* v) { v->SetResultID(XJResultID(id, -1), 0); }; };
        // The choices differ, so a value read from another setting shows.
        ASSERT_TRUE(Apply(object, k.compute, result(scalar)));
        ASSERT_TRUE(Apply(object, k.map, result(-1)));
        ASSERT_TRUE(Apply(object, k.vectors, result(-1)));
        ASSERT_NE(Read(object, k.compute), nullptr);
        EXPECT_EQ(Read(object, k.compute)->GetResultID().resultID, scalar);
        EXPECT_EQ(Read(object, k.map)->GetResultID().resultID, -1);
        EXPECT_EQ(Read(object, k.vectors)->GetResultID().resultID, -1);
        ASSERT_TRUE(Apply(object, k.map, result(scalar)));
        ASSERT_TRUE(Apply(object, k.compute, result(-1)));
        EXPECT_EQ(Read(object, k.map)->GetResultID().resultID, scalar);
        EXPECT_EQ(Read(object, k.compute)->GetResultID().resultID, -1);
        EXPECT_EQ(Read(object, k.vectors)->GetResultID().resultID, -1);
        for (const bool on : {true, false})
        {
            ASSERT_TRUE(
                Apply(object, k.visibleOnly, [on](NGPropVal* v) { v->SetBool(on, nullptr); }));
            EXPECT_EQ(Read(object, k.visibleOnly)->GetBool(), on);
        }
    }
}

// What an apply of each iso value answers: its success, the view update it
// asks for, and where a result lands; a value that only shows is refused.
TEST_F(DerivedObjects, IsoAppliesAnswerTheirUpdatesAndRefuseWhatOnlyShows)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    const XJResultID scalar(ScalarID(), -1);
    struct Step
    {
        int kind;
        int propertyID;
        std::function<void(NGPropVal*)> set;
        bool ok;
        int flags;
    };
    auto result = [](XJResultID id) { return [id](NGPropVal* v) { v->SetResultID(id, 0); }; };
    auto number = [](float f) { return [f](NGPropVal* v) { v->SetFloat(f, nullptr); }; };
    auto on = [](bool b) { return [b](NGPropVal* v) { v->SetBool(b, nullptr); }; };
    auto keep = [](NGPropVal*) {};
    const Step steps[] = {
        {64, 152, result(scalar), true, 0x15},       // compute
        {64, 154, result(scalar), true, 0x05},       // map
        {64, 164, result(scalar), true, 0x05},       // contour lines
        {64, 156, result(XJResultID()), true, 0x05}, // vectors
        {64, 150, number(1.0f), true, 0},            // iso value
        {64, 151, on(true), true, 0},                // visible parts only
        {64, 163, keep, true, 0},                    // colour
        {64, 166, keep, false, 0},                   // information
        {8192, 178, result(scalar), true, 0x15},
        {8192, 179, result(scalar), true, 0x05},
        {8192, 180, result(XJResultID()), true, 0x05},
        {8192, 175, number(1.0f), true, 0},
        {8192, 176, number(2.0f), true, 0},
        {8192, 177, on(true), true, 0},
        {8192, 187, keep, true, 0},
        {8192, 189, keep, false, 0},
    };
    ASSERT_EQ(Run("isosurface new"), 256u);
    ASSERT_EQ(Run("isovolume new"), 256u);
    NGPropertiesObject* surface = Object<NGPropertiesObject>(64, "Iso-Surface");
    NGPropertiesObject* volume = Object<NGPropertiesObject>(8192, "Iso-Volume");
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(volume, nullptr);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.propertyID);
        NGPropertiesObject* object = step.kind == 64 ? surface : volume;
        const int index = object->FindValueIndex(step.propertyID);
        ASSERT_GE(index, 0);
        step.set(object->GetValue(index));
        ClearMessages();
        int status = 0;
        int flags = -1;
        EXPECT_EQ(object->ApplyValue(index, &status, &flags), step.ok);
        EXPECT_EQ(flags & 0xff, step.flags);
        EXPECT_EQ(Said("Internal error applying properties."), !step.ok) << Messages();
    }
    const XJFrameSetPartAttributes* attributes =
        m_case->GetIsoSurfaceManager()->GetPartAttributes(0);
    EXPECT_EQ(m_case->GetIsoSurfaceManager()->GetContourLinesResultID(0), scalar);
    EXPECT_TRUE(attributes->m_fringes.m_bContourLines);
    EXPECT_TRUE(attributes->m_fringes.m_bDrawFringeColors);
    EXPECT_EQ(m_case->GetIsoVolumeManager()->GetMapScalarResultID(0), scalar);
    // A new name is for the tree and the pane.
    for (NGPropertiesObject* object : {surface, volume})
    {
        int flags = 0;
        object->ApplyName(&flags);
        EXPECT_EQ(flags, 0x60);
    }
}

TEST_F(DerivedObjects, NamesClipViewsAndRefusals)
{
    EXPECT_EQ(Run("cutplane new"), 17u);
    EXPECT_EQ(Run("isosurface new"), 17u);
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    EXPECT_EQ(Run("cutplane info"), 16u);
    EXPECT_TRUE(Said("No active cutplane"));
    EXPECT_EQ(Run("cutplane new"), 256u);
    EXPECT_EQ(Run("cutplane new"), 256u);
    EXPECT_TRUE(Said("Added new cutting plane \"Cutting Plane\""));
    EXPECT_TRUE(Said("Added new cutting plane \"Cutting Plane (2)\""));
    EXPECT_EQ(m_case->GetCutPlaneManager()->GetNumCutPlanes(), 2);
    // The new one is the selected one, and the info reports it as text.
    ClearMessages();
    EXPECT_EQ(Run("cutplane info"), 256u);
    EXPECT_TRUE(Said("Cutting Plane (2)")) << Messages();
    EXPECT_FALSE(Said("<td")) << Messages();
    EXPECT_EQ(Run("cutplane delete Nowhere"), 16u);
    EXPECT_TRUE(Said("Couldn't find any cutting planes matching name \"Nowhere\""));
    EXPECT_EQ(Run("cutplane delete cutting"), 256u);
    EXPECT_TRUE(Said("Multiple (2) cutting planes matching name, selecting first match"));
    EXPECT_EQ(m_case->GetCutPlaneManager()->GetNumCutPlanes(), 1);

    // The clip plane of the view: once however often it is switched on.
    NGObjectClass* planes = Class(32);
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Run("cutplane clipview on"), 256u);
    EXPECT_EQ(Run("cutplane clipview on"), 256u);
    EXPECT_TRUE(Said("Clip plane enabled for the active view"));
    EXPECT_EQ(planes->GetNumPropertiesObjects(), 2);
    ASSERT_TRUE(view->HasClipViewCutplane());
    auto* clip =
        dynamic_cast<NGPOCutplane*>(planes->GetPropertiesObject(view->FindClipViewCutplane()));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(std::string(~clip->GetName()), "ViewClip_" + std::to_string(view->GetID()));
    EXPECT_NE(m_case->GetClipPlaneManager()->FindClipPlane(clip->GetClipPlaneID()), nullptr);
    EXPECT_EQ(Run("cutplane clipview OFF"), 256u);
    EXPECT_TRUE(Said("Clip plane disabled for the active view"));
    EXPECT_FALSE(view->HasClipViewCutplane());
    EXPECT_EQ(planes->GetNumPropertiesObjects(), 1);
    EXPECT_EQ(m_case->GetClipPlaneManager()->GetNumClipPlanes(), 0);
    // Any word but off means on; off without a clip plane changes nothing.
    EXPECT_EQ(Run("cutplane clipview no"), 256u);
    EXPECT_TRUE(view->HasClipViewCutplane());
    EXPECT_EQ(Run("cutplane clipview off"), 256u);
    EXPECT_EQ(Run("cutplane clipview off"), 256u);
    EXPECT_EQ(planes->GetNumPropertiesObjects(), 1);

    EXPECT_EQ(Run("isovolume delete Nothing"), 16u);
    EXPECT_TRUE(Said("Couldn't find any isovolumes matching name \"Nothing\""));
}

TEST_F(DerivedObjects, TheIsoSurfaceOutlineSettingServesIsoVolumesToo)
{
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    const XJString key("Preferences/NewIsoSurfaceShowAsOutline");
    bool before = false;
    const bool had = settings->ReadBool(key, before);
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_TRUE(settings->WriteBool(key, true));
    const unsigned int status = Run("isovolume new");
    if (had)
        settings->WriteBool(key, before);
    else
        settings->RemoveEntry(key);
    EXPECT_EQ(status, 256u);
    EXPECT_TRUE(Said("Added new isovolume \"Iso-Volume\""));
    ASSERT_GT(m_case->GetNumPartAttributes(), 0);
    for (int i = 0; i < m_case->GetNumPartAttributes(); ++i)
        EXPECT_EQ(m_case->GetPartAttributes(i)->m_draw.m_iDrawStyle, 3) << i;
    // Without the setting the parts keep their style.
    ASSERT_EQ(Run("isosurface new"), 256u);
    ASSERT_TRUE(Run("part drawstyle surface | all") >= 256u);
    ASSERT_EQ(Run("isosurface new"), 256u);
    EXPECT_EQ(m_case->GetPartAttributes(0)->m_draw.m_iDrawStyle, 0);
    EXPECT_TRUE(Said("Added new isosurface \"Iso-Surface (2)\""));
}

} // namespace test_commands_cutplane

namespace test_commands_cutplane
{
TEST_F(DerivedObjects, AFailedSliceExportLeavesNoPlanesBehind)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    // A part the frame does not have gives no box: nothing is made.
    EXPECT_EQ(Run("cutplane exportslices \"p\", 1, 0, 0, 5"), 16u);
    EXPECT_TRUE(Said("Error exporting cutplane slices to p_*.png"));
    // The view is on no screen here: the first picture cannot be drawn and
    // the temporary planes go with it.
    EXPECT_EQ(Run("cutplane exportslices \"nowhere/s\", 1, 0, 0"), 16u);
    EXPECT_TRUE(Said("Error rendering view")) << Messages();
    EXPECT_TRUE(Said("Error exporting cutplane slices to nowhere/s_*.png"));
    EXPECT_EQ(m_case->GetCutPlaneManager()->GetNumCutPlanes(), 0);
    EXPECT_EQ(m_case->GetClipPlaneManager()->GetNumClipPlanes(), 0);
    EXPECT_EQ(Class(32)->GetNumPropertiesObjects(), 0);
}
} // namespace test_commands_cutplane

namespace test_commands_cutplane
{
// The project keeps the objects' values; reopened, each object makes its
// engine entry again and applies them, so the engine shows what it showed.
TEST_F(DerivedObjects, AReopenedProjectRemakesTheEngineEntries)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    ASSERT_EQ(Run("cutplane new"), 256u);
    ASSERT_EQ(Run("cutplane coordtype cylindrical"), 256u) << Messages();
    ASSERT_EQ(Run("cutplane angle 90"), 256u) << Messages();
    ASSERT_EQ(Run("cutplane clip on"), 256u) << Messages();
    ASSERT_EQ(Run("isovolume new"), 256u);
    auto* volume = Object<NGPOIsovolume>(8192, "Iso-Volume");
    ASSERT_NE(volume, nullptr);
    const XJIsoVolume* record = m_case->GetIsoVolumeManager()->GetIsoVolume(0);
    XJFloatRange range;
    ASSERT_TRUE(m_case->GetDisplayedScalarRange(record->GetIsoResultID(), range));
    const float lower = range.min + 0.1f * range.GetLength();
    const float upper = range.min + 0.3f * range.GetLength();
    ASSERT_TRUE(Apply(volume, 176, [&](NGPropVal* v) { v->SetFloat(upper, nullptr); }));
    ASSERT_TRUE(Apply(volume, 175, [&](NGPropVal* v) { v->SetFloat(lower, nullptr); }));

    corvex_test::TempFolder folder("derived");
    const std::string path = folder.Path("derived.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    ASSERT_EQ(Run("project open \"" + path + "\""), 256u) << Messages();
    m_case = NGGetActiveViewCase();
    ASSERT_NE(m_case, nullptr);

    XJCutPlaneManager* cutPlanes = m_case->GetCutPlaneManager();
    ASSERT_EQ(cutPlanes->GetNumCutPlanes(), 1);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    // Axis z turned by 90 degrees: the plane's normal lies along x.
    EXPECT_NEAR(std::fabs(cutPlanes->GetNormal(0).x), 1.0f, 1e-5f);
    const XJClipPlane* clip = m_case->GetClipPlaneManager()->FindClipPlane(plane->GetClipPlaneID());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsEnabled());
    EXPECT_EQ(cutPlanes->GetCutPlane(0)->GetAssociatedClipPlaneID(), clip->GetID());
    EXPECT_EQ(m_case->GetClipPlaneManager()->GetNumClipPlanes(), 1);

    ASSERT_EQ(m_case->GetIsoVolumeManager()->GetNumIsoVolumes(), 1);
    record = m_case->GetIsoVolumeManager()->GetIsoVolume(0);
    EXPECT_FLOAT_EQ(record->GetLowerLimit(), lower);
    EXPECT_FLOAT_EQ(record->GetUpperLimit(), upper);
}
} // namespace test_commands_cutplane

namespace test_commands_cutplane
{
TEST_F(DerivedObjects, ANewCutplaneClipsWhenThePreferenceSaysSo)
{
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    const XJString key("Preferences/NewCutPlaneClip");
    bool before = false;
    const bool had = settings->ReadBool(key, before);
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_TRUE(settings->WriteBool(key, true));
    const unsigned int first = Run("cutplane new");
    ASSERT_TRUE(settings->WriteBool(key, false));
    const unsigned int second = Run("cutplane new");
    if (had)
        settings->WriteBool(key, before);
    else
        settings->RemoveEntry(key);
    ASSERT_EQ(first, 256u);
    ASSERT_EQ(second, 256u);
    auto* clipping = Object<NGPOCutplane>(32, "Cutting Plane");
    auto* plain = Object<NGPOCutplane>(32, "Cutting Plane (2)");
    ASSERT_TRUE(clipping && plain);
    EXPECT_TRUE(clipping->FindValue(225)->GetBool());
    EXPECT_NE(m_case->GetClipPlaneManager()->FindClipPlane(clipping->GetClipPlaneID()), nullptr);
    EXPECT_FALSE(plain->FindValue(225)->GetBool());
    EXPECT_EQ(plain->GetClipPlaneID(), -1);
    EXPECT_EQ(m_case->GetClipPlaneManager()->GetNumClipPlanes(), 1);
}
} // namespace test_commands_cutplane

namespace test_commands_cutplane
{
TEST_F(DerivedObjects, TheInfoDescribesTheCutAsItStandsOneFigureALine)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    ASSERT_EQ(Run("cutplane new"), 256u);
    ASSERT_EQ(Run("cutplane normal 1 0 0"), 256u);
    ClearMessages();
    // Nothing has been drawn yet: the command brings the cut up to date.
    ASSERT_EQ(Run("cutplane info"), 256u);
    const std::string text = Messages();
    for (const char* line :
         {"Name:Cutting Plane\n", "Scalar min:15\n", "Scalar max:25\n", "Scalar average:20\n",
          "Vector min:N/A\n", "Num. parts:1\n", "Num. polygons:5\n", "Num. nodes:6\n", "ID:0"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}
} // namespace test_commands_cutplane

namespace test_commands_cutplane
{

// A second read with nothing changed in the engine: the values that report
// their change come back unchanged, the others count as changed. The
// slider counts as changed when only its range moved.
TEST_F(DerivedObjects, ASecondReadReportsTheUnchangedValues)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_EQ(Run("cutplane new"), 256u);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    const auto secondRead = [plane](int id)
    {
        const int index = plane->FindValueIndex(id);
        int status = 0;
        EXPECT_TRUE(plane->ReadValue(index, &status)) << id;
        status = -1;
        EXPECT_TRUE(plane->ReadValue(index, &status)) << id;
        return status;
    };
    for (int id : {202, 206, 207, 208, 217, 218, 219, 220, 222, 224, 234})
        EXPECT_EQ(secondRead(id), NGPropVal::kUnchanged) << id;
    for (int id : {200, 201, 209, 238})
        EXPECT_EQ(secondRead(id), 0) << id;

    // The same offset over a turned normal's range is still news to the
    // widget.
    ASSERT_TRUE(Apply(plane, 201, [](NGPropVal* v) { SetVector(v, 1, 0, 0); }));
    ASSERT_TRUE(Apply(plane, 200, [](NGPropVal* v) { SetVector(v, 0, 0, 0); }));
    const auto* slider = dynamic_cast<const NGPropValFloat*>(Read(plane, 202));
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->GetFloat(), 0.0f);
    const float high = slider->m_fSliderHigh;
    XJCutPlaneManager* manager = m_case->GetCutPlaneManager();
    manager->SetNormal(manager->GetCutPlaneIndex(plane->GetID()), XJVector(0.0f, 0.0f, 1.0f));
    int status = -1;
    ASSERT_TRUE(plane->ReadValue(plane->FindValueIndex(202), &status));
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(slider->GetFloat(), 0.0f);
    EXPECT_NE(slider->m_fSliderHigh, high);
}

// Switching a part's displacements moves the model the cut planes cut: their
// slider ranges follow at once, without a read of their own.
TEST_F(DerivedObjects, APartsDisplacementsRefreshTheSliderRange)
{
    m_case = OpenPlate();
    ASSERT_NE(m_case, nullptr);
    ASSERT_LT(Run("result displacement Displacement"), 512u) << Messages();
    ASSERT_EQ(Run("displacement scale absolute 1000"), 256u) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u);
    auto* plane = Object<NGPOCutplane>(32, "Cutting Plane");
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(Engine(plane)->GetNormal(), XJVector(0.0f, 0.0f, 1.0f));
    const auto* slider = dynamic_cast<const NGPropValFloat*>(Read(plane, 202));
    ASSERT_NE(slider, nullptr);
    const float displacedLow = slider->m_fSliderLow;
    const float displacedHigh = slider->m_fSliderHigh;
    ASSERT_LT(displacedLow, displacedHigh);

    NGObjectClass* parts = Class(8);
    ASSERT_NE(parts, nullptr);
    ASSERT_GT(parts->GetNumPropertiesObjects(), 0);
    for (int i = 0; i < parts->GetNumPropertiesObjects(); ++i)
    {
        NGPropertiesObject* part = parts->GetPropertiesObject(i);
        ASSERT_TRUE(part->FindValue(57)->GetBool());
        ASSERT_TRUE(Apply(part, 57, [](NGPropVal* v) { v->SetBool(false, nullptr); }));
    }
    const float low = slider->m_fSliderLow;
    const float high = slider->m_fSliderHigh;
    EXPECT_FALSE(low == displacedLow && high == displacedHigh) << low << ".." << high;
    // What a read of its own gives now.
    Read(plane, 202);
    EXPECT_EQ(slider->m_fSliderLow, low);
    EXPECT_EQ(slider->m_fSliderHigh, high);
}

} // namespace test_commands_cutplane
