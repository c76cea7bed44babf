// The overlay switches of a view's properties (info box, axis crosses,
// logo, navigation cube, drop shadow): a command reaches the view's own
// objects, the property reads back what the view really shows, and the
// context menu's show/hide entries turn an overlay off as well as on.
#include "app_command_test.h"

#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGViewContextMenu.h"

#include "XJOAxisCross.h"
#include "XJODropShadow.h"
#include "XJOInfoBox.h"
#include "XJONavigationCube.h"
#include "XJOViewLogo.h"

#include <functional>
#include <string>

namespace test_po_view_overlays
{

struct OverlayRow
{
    int id;
    const char* keyword;
    std::function<bool(NGView&)> get;
    std::function<void(NGView&, bool)> set;
};

const OverlayRow kRows[] = {
    {618, "infobox", [](NGView& v) { return v.GetInfoBox().GetShow(); },
     [](NGView& v, bool on) { v.GetInfoBox().SetShow(on); }},
    {620, "axis", [](NGView& v) { return v.GetAxisCross().GetShowFixed(); },
     [](NGView& v, bool on) { v.GetAxisCross().SetShowFixed(on); }},
    {623, "userlogo", [](NGView& v) { return v.GetViewLogo().GetLogoShow(); },
     [](NGView& v, bool on) { v.GetViewLogo().SetLogoShow(on); }},
    {650, "dropshadow", [](NGView& v) { return v.GetDropShadow().IsEnabled(); },
     [](NGView& v, bool on) { v.GetDropShadow().SetEnabled(on); }},
    {660, "navcube", [](NGView& v) { return v.GetNavigationCube().IsEnabled(); },
     [](NGView& v, bool on) { v.GetNavigationCube().SetEnabled(on); }},
    {661, "originaxis", [](NGView& v) { return v.GetAxisCross().GetShowOrigin(); },
     [](NGView& v, bool on) { v.GetAxisCross().SetShowOrigin(on); }},
};

class ViewOverlayProperties : public app_test_env::CommandTest
{
  protected:
    NGView* ActiveView() const { return static_cast<NGView*>(NGGetActiveView()); }

    // The value of the active view's object as the property pane reads it;
    // -1 when there is none.
    int Read(int id)
    {
        NGObjectClass* views = NGGetGlobalObjectClass(256);
        NGView* view = ActiveView();
        NGPropertiesObject* object =
            views && view ? views->FindPropertiesObject(view->GetID()) : nullptr;
        const int index = object ? object->FindValueIndex(id) : -1;
        if (index < 0 || !object->ReadValue(index, nullptr))
            return -1;
        const NGPropVal* value = object->GetValue(index);
        return value ? (value->GetBool() ? 1 : 0) : -1;
    }
};

// The context menu's commands run as the program runs them.
class Menus : public NGViewContextMenu
{
  public:
    explicit Menus(NGView* view) : NGViewContextMenu(nullptr, nullptr, view) {}
};

TEST_F(ViewOverlayProperties, ANewViewShowsTheInfoBoxButNoFixedAxisCross)
{
    ASSERT_EQ(Run("project new"), 256u);
    NGView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetInfoBox().GetShow());
    EXPECT_FALSE(view->GetAxisCross().GetShowFixed());
    // The title and description already name the view and its database.
    EXPECT_FALSE(view->GetInfoBox().GetShowModelNames());
    EXPECT_FALSE(view->GetInfoBox().GetShowViewTitle());
    EXPECT_FALSE(view->GetInfoBox().GetShowDatabaseName());
    EXPECT_EQ(Read(618), 1);
    EXPECT_EQ(Read(620), 0);
}

TEST_F(ViewOverlayProperties, TheCommandReachesTheViewAndTheValueReadsTheView)
{
    ASSERT_EQ(Run("project new"), 256u);
    NGView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_LT(Run("view activeselect"), 512u);
    for (const OverlayRow& row : kRows)
    {
        const std::string command = std::string("view ") + row.keyword;
        ASSERT_LT(Run(command + " on"), 512u) << row.keyword;
        EXPECT_TRUE(row.get(*view)) << row.keyword;
        EXPECT_EQ(Read(row.id), 1) << row.keyword;
        ASSERT_LT(Run(command + " off"), 512u) << row.keyword;
        EXPECT_FALSE(row.get(*view)) << row.keyword;
        EXPECT_EQ(Read(row.id), 0) << row.keyword;
        // Changed behind the properties' back, the value follows the view.
        row.set(*view, true);
        EXPECT_EQ(Read(row.id), 1) << row.keyword;
        row.set(*view, false);
        EXPECT_EQ(Read(row.id), 0) << row.keyword;
    }
}

TEST_F(ViewOverlayProperties, TheContextMenuTurnsAnOverlayOffAndOnAgain)
{
    ASSERT_NE(OpenPlate(), nullptr);
    NGView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    Menus menus(view);
    ASSERT_TRUE(view->GetInfoBox().GetShow());
    menus.slotShowHideInfoBox();
    EXPECT_FALSE(view->GetInfoBox().GetShow());
    EXPECT_EQ(Read(618), 0);
    menus.slotShowHideInfoBox();
    EXPECT_TRUE(view->GetInfoBox().GetShow());

    ASSERT_FALSE(view->GetAxisCross().GetShowFixed());
    menus.slotShowHideAxis();
    EXPECT_TRUE(view->GetAxisCross().GetShowFixed());
    EXPECT_EQ(Read(620), 1);
    menus.slotShowHideAxis();
    EXPECT_FALSE(view->GetAxisCross().GetShowFixed());
}

} // namespace test_po_view_overlays
