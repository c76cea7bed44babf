// The Info tabs of cut planes, iso-surfaces and iso-volumes: reading the
// object's values fills its information entry with the case's page of the
// object as the active view draws it, while "cutplane info" keeps printing
// the cut plane's own summary.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"
#include "particle_block.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOFrame.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_derived_info_tabs
{

// Fixture that writes a block model to a temporary folder, opens it through commands and keeps the
// active view and its case in view and c. OpenBlock has to succeed first, because Refresh and
// Object use those pointers without checking them.
class DerivedInfoTabs : public app_test_env::CommandTest
{
  protected:
    // Returns null at the first command that fails, leaving view and c null. Selecting the case
    // may give any result below 512, while the other three must give exactly 256.
    NGViewCase* OpenBlock()
    {
        // The stream on the next line is a temporary, so the file is flushed and closed before the
        // database command reads it.
        const std::string path = folder.Path("block.xjf");
        std::ofstream(path) << particle_block::BlockText(true);
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database block") != 256)
            return nullptr;
        view = static_cast<NGView*>(NGGetActiveView());
        c = view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
        return c;
    }
    // The current frame's derived objects brought up to date, as a drawing
    // would.
    void Refresh()
    {
        const XJFrameRef* shown = view->GetCurrentFrameRef();
        // One position, taken from the frame on show, serves all three updates, so the objects
        // belong to the same frame.
        const XJFramePosition position = {shown->frameSetIndex, shown->frameIndex};
        c->UpdateCutPlanes(&position, true, nullptr);
        c->UpdateIsoSurfaces(&position, true, nullptr);
        c->UpdateIsoVolumes(&position, true, nullptr);
    }
    // Gives null both when the case has no class of that kind and when no object has the name.
    NGPropertiesObject* Object(int kind, const char* name) const
    {
        NGObjectClass* objects = c->GetObjectClassManager()->FindByType(kind);
        const int i = objects ? objects->FindObjectIndexByName(name) : -1;
        return i < 0 ? nullptr : objects->GetPropertiesObject(i);
    }
    // ReadValues has to run before the lookup, since it fills the entry. A missing entry comes
    // back as text, so the caller's comparison fails with a readable message instead of a crash.
    static std::string InfoOf(NGPropertiesObject* object, int propertyID)
    {
        object->ReadValues();
        NGPropVal* value = object->FindValue(propertyID);
        return value ? std::string(~value->GetString()) : std::string("(no entry)");
    }
    corvex_test::TempFolder folder{"derived_info_tabs"};
    NGView* view = nullptr;
    NGViewCase* c = nullptr;
};

TEST_F(DerivedInfoTabs, TheTabsShowTheCasesPagesOfTheirObjects)
{
    ASSERT_NE(OpenBlock(), nullptr) << Messages();
    ASSERT_EQ(Run("result fringes Pressure"), 256u) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    Refresh();
    // The command prints the cut plane's own summary, one figure a line.
    ClearMessages();
    ASSERT_EQ(Run("cutplane info"), 256u) << Messages();
    const std::string printed = Messages();
    EXPECT_NE(printed.find("Cutting plane information"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Vector average:"), std::string::npos) << printed;
    // This label belongs to the tab's page, as the table below expects, so its absence shows that
    // the command prints a different text.
    EXPECT_EQ(printed.find("Cutplane area:"), std::string::npos) << printed;

    ASSERT_EQ(Run("isosurface new"), 256u) << Messages();
    ASSERT_EQ(Run("isovolume new"), 256u) << Messages();
    Refresh();
    struct Case
    {
        int kind;
        const char* name;
        int propertyID;
        const char* title;
        const char* label;
    } const cases[] = {
        {32, "Cutting Plane", 230, "<b>Cut plane: Cutting Plane</b>", "Cutplane area:"},
        {64, "Iso-Surface", 166, "<b>Iso-Surface: Iso-Surface</b>", "No polygons:"},
        {8192, "Iso-Volume", 189, "<b>Iso-Volume: Iso-Volume</b>", "No polygons:"},
    };
    for (const Case& k : cases)
    {
        NGPropertiesObject* object = Object(k.kind, k.name);
        ASSERT_NE(object, nullptr) << k.name;
        const std::string page = InfoOf(object, k.propertyID);
        EXPECT_NE(page.find(k.title), std::string::npos) << k.name << ": " << page;
        EXPECT_NE(page.find(k.label), std::string::npos) << k.name << ": " << page;
        const int id = object->GetID();
        // Any kind other than 32 and 64 falls through to the iso-volume page, so a new kind in the
        // table needs its own branch here.
        const std::string expected = k.kind == 32   ? ~c->GetCutPlaneInfo(id)
                                     : k.kind == 64 ? ~c->GetIsoSurfaceInfo(id)
                                                    : ~c->GetIsoVolumeInfo(id);
        EXPECT_EQ(page, expected) << k.name;
    }

}

} // namespace test_derived_info_tabs
