// The Info tabs of result and set objects: reading an object's values fills
// its information entry with the case's page of that result or set.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGViewCaseOCManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"

#include <string>

namespace test_info_tabs
{

class InfoTabs : public app_test_env::CommandTest
{
  protected:
    // The information entry of the kind's first object with an id, after a
    // read.
    std::string InfoOf(NGViewCase* viewCase, int kind, int propertyID, int* id)
    {
        NGObjectClass* objects = viewCase->GetObjectClassManager()->FindByType(kind);
        NGPropertiesObject* object = nullptr;
        for (int i = 0; objects && !object && i < objects->GetNumPropertiesObjects(); ++i)
            if (objects->GetPropertiesObject(i)->GetID() >= 0)
                object = objects->GetPropertiesObject(i);
        if (!object || !object->FindValue(propertyID))
            return "(no object)";
        *id = object->GetID();
        object->ReadValues();
        return ~object->FindValue(propertyID)->GetString();
    }
};

TEST_F(InfoTabs, ScalarVectorAndSetObjectsShowTheCasePage)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    const XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
    ASSERT_NE(meta, nullptr);
    struct Case
    {
        int kind;
        int propertyID;
        const char* kindWord;
        const XJDataResultInfoINPArray* results;
    } const cases[] = {{1, 465, "Scalar", &meta->m_apScalarInfo},
                       {2, 16, "Vector", &meta->m_apVectorInfo}};
    ASSERT_GT(meta->m_apScalarInfo.GetNumItems(), 0);
    for (const Case& c : cases)
    {
        if (c.results->GetNumItems() == 0)
            continue;
        // A result has its object while it is shown.
        const std::string shown = ~(*c.results)[0]->m_sName;
        ASSERT_EQ(Run(std::string(c.kind == 1 ? "result fringes \"" : "result vector \"") +
                      shown + "\""),
                  256u)
            << Messages();
        int id = -1;
        const std::string page = InfoOf(viewCase, c.kind, c.propertyID, &id);
        const XJDataResultInfo* info = c.results->FindByID(id);
        ASSERT_NE(info, nullptr) << c.kindWord << " " << id;
        // The page names the result and gives its id and mapping.
        EXPECT_NE(page.find(c.kindWord), std::string::npos) << page;
        EXPECT_NE(page.find(~info->m_sName), std::string::npos) << page;
        EXPECT_NE(page.find("Mapping type:"), std::string::npos) << page;
        EXPECT_NE(page.find(">" + std::to_string(id) + "<"), std::string::npos) << page;
    }

    // A part's page: its statistics.
    int partID = -1;
    const std::string partPage = InfoOf(viewCase, 8, 87, &partID);
    EXPECT_NE(partPage.find("Part information and statistics"), std::string::npos) << partPage;
    EXPECT_NE(partPage.find("Num elements:"), std::string::npos) << partPage;

    // A set the user makes has its page too.
    ASSERT_EQ(Run("set new Picked, node"), 256u) << Messages();
    int setID = -1;
    const std::string page = InfoOf(viewCase, 16, 102, &setID);
    EXPECT_NE(page.find("Set"), std::string::npos) << page;
    EXPECT_NE(page.find("Item type:"), std::string::npos) << page;
    EXPECT_NE(page.find("Number of items:"), std::string::npos) << page;
}

} // namespace test_info_tabs
