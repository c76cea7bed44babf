// Property values that follow the engine when it changes under them: one
// property of a class re-read on the hub's notice, whole classes re-read by
// kind, the project's classes after "case database", and the Info tabs of
// views and cases.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGGlobalOCManager.h"
#include "NGObjectClass.h"
#include "NGProject.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGViewCaseOCManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOValueTypes.h"

#include <string>

namespace test_object_refresh
{

class ObjectRefresh : public app_test_env::CommandTest
{
  protected:
    static NGPropertiesObject* First(NGObjectClassManager* manager, int kind)
    {
        NGObjectClass* objects = manager ? manager->FindByType(kind) : nullptr;
        return objects && objects->GetNumPropertiesObjects() > 0 ? objects->GetPropertiesObject(0)
                                                                 : nullptr;
    }
    static XJFrameSetPartAttributes* Attributes(NGViewCase* viewCase, const NGPropertiesObject* part)
    {
        XJIdQuad identity;
        identity.partID = part->GetID();
        return viewCase->FindPartAttributes(identity);
    }
    static NGGlobalOCManager* Global() { return NGGetProject()->GetGlobalOCManager(); }
};

TEST_F(ObjectRefresh, TheHubReadsOnlyTheChangedPropertyAgain)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    NGPropertiesObject* part = First(viewCase->GetObjectClassManager(), 8);
    ASSERT_NE(part, nullptr);
    part->ReadValues();
    ASSERT_TRUE(part->FindValue(50)->GetBool());
    const int style = part->FindValue(64)->GetInt();
    XJFrameSetPartAttributes* attributes = Attributes(viewCase, part);
    ASSERT_NE(attributes, nullptr);
    // The engine changes behind the object's back.
    attributes->m_draw.SetVisible(false);
    attributes->m_draw.m_iDrawStyle = style == 6 ? 2 : 6;
    NGGetUILink()->ObjectPropertyChanged(8, 50);
    EXPECT_FALSE(part->FindValue(50)->GetBool());
    EXPECT_EQ(part->FindValue(64)->GetInt(), style);

    // By kind: the parts are not among the cut planes and iso-surfaces.
    viewCase->GetObjectClassManager()->RefreshClasses(0x60);
    EXPECT_EQ(part->FindValue(64)->GetInt(), style);
    viewCase->GetObjectClassManager()->RefreshClasses(8);
    EXPECT_EQ(part->FindValue(64)->GetInt(), attributes->m_draw.m_iDrawStyle);
    EXPECT_FALSE(viewCase->GetObjectClassManager()->RefreshProperty(3, 50));
}

// A new state or a newly shown case reads what follows it again.
TEST_F(ObjectRefresh, StateAndCaseChangesReadTheirValuesAgain)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    const XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
    ASSERT_GT(meta->m_apScalarInfo.GetNumItems(), 0);
    ASSERT_EQ(Run("result fringes \"" + std::string(~meta->m_apScalarInfo[0]->m_sName) + "\""),
              256u)
        << Messages();
    NGObjectClass* scalars = viewCase->GetObjectClassManager()->FindByType(1);
    NGPropertiesObject* scalar = nullptr;
    for (int i = 0; scalars && !scalar && i < scalars->GetNumPropertiesObjects(); ++i)
        if (scalars->GetPropertiesObject(i)->GetID() >= 0)
            scalar = scalars->GetPropertiesObject(i);
    ASSERT_NE(scalar, nullptr);
    scalar->ReadValues();
    const XJFloatRange range = scalar->FindValue(451)->GetRange();
    // A value gone stale: the state's notice reads the range again.
    scalar->FindValue(451)->SetRange(XJFloatRange(range.min - 5.0f, range.max + 5.0f));
    NGGetUILink()->ResultStateChanged();
    EXPECT_FLOAT_EQ(scalar->FindValue(451)->GetRange().min, range.min);
    EXPECT_FLOAT_EQ(scalar->FindValue(451)->GetRange().max, range.max);

    NGPropertiesObject* part = First(viewCase->GetObjectClassManager(), 8);
    ASSERT_NE(part, nullptr);
    part->ReadValues();
    XJFrameSetPartAttributes* attributes = Attributes(viewCase, part);
    ASSERT_NE(attributes, nullptr);
    attributes->m_draw.m_iDrawStyle = part->FindValue(64)->GetInt() == 6 ? 2 : 6;
    NGGetUILink()->ActiveViewcaseChanged(NGGetActiveView());
    EXPECT_EQ(part->FindValue(64)->GetInt(), attributes->m_draw.m_iDrawStyle);
}

// Showing or hiding a set changes what the cut planes cut through.
TEST_F(ObjectRefresh, ASetShownOrHiddenMakesTheCutPlanesComputeAgain)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    XJCutPlaneManager* cutPlanes = viewCase->GetCutPlaneManager();
    ASSERT_GT(cutPlanes->GetNumCutPlanes(), 0);
    const int before = cutPlanes->GetCutPlane(0)->GetModificationCount();
    NGGetUILink()->ObjectPropertyChanged(16, 100);
    EXPECT_GT(cutPlanes->GetCutPlane(0)->GetModificationCount(), before);
    // Any other property of a set leaves them alone.
    const int after = cutPlanes->GetCutPlane(0)->GetModificationCount();
    NGGetUILink()->ObjectPropertyChanged(16, 101);
    EXPECT_EQ(cutPlanes->GetCutPlane(0)->GetModificationCount(), after);
}

// The case's Info tab describes the database it shows as soon as it has
// one, and the view's tab the frame it shows.
TEST_F(ObjectRefresh, CaseDatabaseRefreshesTheProjectsClasses)
{
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u)
        << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    NGPropertiesObject* viewCase = First(Global(), 512);
    ASSERT_NE(viewCase, nullptr);
    viewCase->ReadValues();
    EXPECT_EQ(std::string(~viewCase->FindValue(555)->GetString()),
              "<p>No data base assigned to this case</p>");
    ASSERT_EQ(Run("case database plate"), 256u) << Messages();
    const std::string page = ~viewCase->FindValue(555)->GetString();
    EXPECT_NE(page.find("Case information"), std::string::npos) << page;
    EXPECT_NE(page.find("Num. frames:"), std::string::npos) << page;

    NGPropertiesObject* view = First(Global(), 256);
    ASSERT_NE(view, nullptr);
    view->ReadValues();
    const std::string statistics = ~view->FindValue(613)->GetString();
    EXPECT_NE(statistics.find("Statistics for the current frame"), std::string::npos)
        << statistics;
}

} // namespace test_object_refresh
