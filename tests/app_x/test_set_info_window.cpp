// A set's Info tab in the "Object Properties" pane follows the set while it
// is shown: three elements picked in the L-bracket deck, a new set made from
// the Sets row's menu, its Info tab open, then the set's own menu adds and
// removes the elements, clears the set and adds a part, and every step shows
// the set's count at once, and again after another set was chosen.
#include <gtest/gtest.h>

#include "case_object_rows.h"
#include "main_window_entries.h"
#include "main_window_test.h"

#include "NGListViewViewcaseObjects.h"
#include "NGObjectClass.h"
#include "NGPWWidgets.h"
#include "NGPOSet.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesWidget.h"
#include "NGViewCase.h"

#include "XJODataSets.h"

#include "corvex_test_env.h"

#include <QRegularExpression>
#include <QTabWidget>

#include <string>

namespace test_set_info_window
{
using app_test_env::WaitUntil;

const int kSetInformation = 102;

class SetInfoWindow : public main_window_test::MainWindowTest
{
  protected:
    // The tree of the active case on the Objects page, filled.
    NGListViewViewcaseObjects* Tree() { return main_window_entries::CaseObjectsTree(m_window); }
    static QTreeWidgetItem* Group(QTreeWidget* tree, int type)
    {
        return case_object_rows::Group(tree, type);
    }
    static QTreeWidgetItem* Row(QTreeWidget* tree, int type, const QString& text)
    {
        return case_object_rows::Row(tree, type, text);
    }
    // Chooses the entry of the row's menu, as the tree runs a click on it;
    // false when the menu has no such enabled entry.
    bool Choose(QTreeWidgetItem* row, const QString& text)
    {
        return case_object_rows::ChooseAlone(Tree(), row, text);
    }
    // The text the Info tab shows now, without its markup.
    std::string InfoText()
    {
        NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
        NGObjectClass* sets = NGGetViewCaseObjectClass(16);
        if (!pane || !sets || pane->GetObjectClass() != sets)
            return "(the pane shows no set)";
        auto* html =
            dynamic_cast<NGPWHtml*>(pane->GetPropWidget(sets->FindPropInfoIndex(kSetInformation)));
        if (!html)
            return "(no Info widget)";
        QString text = QString::fromUtf8(~html->GetValue());
        text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
        return text.simplified().toStdString();
    }
    // The items the set holds in the database.
    static int ItemsOf(const char* name)
    {
        NGObjectClass* sets = NGGetViewCaseObjectClass(16);
        const int index = sets ? sets->FindObjectIndexByName(XJString(name)) : -1;
        auto* object = index >= 0 ? dynamic_cast<NGPOSet*>(sets->GetPropertiesObject(index)) : nullptr;
        const XJDataSet* set = object ? object->GetDataSet() : nullptr;
        return set ? set->GetNumItems() : -1;
    }
    static std::string Count(int n) { return "Number of items: " + std::to_string(n) + " "; }
    bool ShowsCount(int n)
    {
        return WaitUntil([&] { return InfoText().find(Count(n)) != std::string::npos; });
    }
    bool OpenInfoTab()
    {
        NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
        QTabWidget* tabs = pane ? pane->GetTabWidget() : nullptr;
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Info"))
            {
                tabs->setCurrentIndex(i);
                return tabs->currentIndex() == i;
            }
        return false;
    }
    // Chooses the set in the tree's class, as a click on its row does.
    bool SelectSet(const char* name)
    {
        return Run(std::string("set select \"") + name + "\"") < 512 &&
               WaitUntil([&] {
                   return m_window->GetPropertiesWidget()->GetObjectClass() ==
                          NGGetViewCaseObjectClass(16);
               });
    }
};

TEST_F(SetInfoWindow, TheInfoTabFollowsTheSetAsItsItemsChange)
{
    ASSERT_TRUE(ShowWindow());
    const std::string deck = corvex_test::DataPath("abaqus/gmsh-lbracket.inp");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + deck + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database gmsh-lbracket"), 256u);
    for (const char* line : {"selection mode element", "selection multiselect on",
                             "selection element 1", "selection element 2", "selection element 3"})
        ASSERT_EQ(Run(line), 256u) << line;

    NGObjectClass* sets = NGGetViewCaseObjectClass(16);
    ASSERT_NE(sets, nullptr);
    const int before = sets->GetNumPropertiesObjects();
    ASSERT_TRUE(Choose(Group(Tree(), 16), QStringLiteral("New Set")));
    ASSERT_EQ(sets->GetNumPropertiesObjects(), before + 1);
    ASSERT_TRUE(WaitUntil([&] { return m_window->GetPropertiesWidget()->GetObjectClass() == sets; }));
    ASSERT_TRUE(OpenInfoTab());
    ASSERT_TRUE(ShowsCount(0)) << InfoText();
    EXPECT_NE(InfoText().find("Modified by user: Yes"), std::string::npos) << InfoText();

    QTreeWidgetItem* made = Row(Tree(), 16, QStringLiteral("Set"));
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(Choose(made, QStringLiteral("Add Selected Elements To Set")));
    EXPECT_TRUE(ShowsCount(3)) << InfoText();

    // Another set and back: the page is the set's as it is now.
    ASSERT_TRUE(SelectSet("FIXED"));
    EXPECT_TRUE(ShowsCount(18)) << InfoText();
    ASSERT_TRUE(SelectSet("Set"));
    EXPECT_TRUE(ShowsCount(3)) << InfoText();

    // The other ways a set changes.
    for (const char* line : {"selection clear", "selection element 2"})
        ASSERT_EQ(Run(line), 256u) << line;
    ASSERT_TRUE(Choose(Row(Tree(), 16, QStringLiteral("Set")),
                       QStringLiteral("Remove Selected Element From Set")));
    EXPECT_TRUE(ShowsCount(2)) << InfoText();
    ASSERT_TRUE(Choose(Row(Tree(), 16, QStringLiteral("Set")), QStringLiteral("Clear Set")));
    EXPECT_TRUE(ShowsCount(0)) << InfoText();
    ASSERT_EQ(Run("set addpart \"Set\", \"Part 2\""), 256u);
    const int part = ItemsOf("Set");
    ASSERT_GT(part, 0);
    EXPECT_TRUE(ShowsCount(part)) << InfoText();
    ASSERT_EQ(Run("set mode wholemodel"), 256u);
    ASSERT_EQ(Run("set addallinview"), 256u);
    ASSERT_GT(ItemsOf("Set"), part);
    EXPECT_TRUE(ShowsCount(ItemsOf("Set"))) << InfoText();

    // Renamed, its page carries the new name.
    ASSERT_LT(Run("set rename \"Corner\""), 512u);
    EXPECT_TRUE(WaitUntil([&] { return InfoText().find("Set: Corner ") != std::string::npos; }))
        << InfoText();
}

// A set of the deck is read only when something changes it: its first
// change makes its page say so, with the count it has then.
TEST_F(SetInfoWindow, AFileSetsPageShowsItsFirstChange)
{
    ASSERT_TRUE(ShowWindow());
    const std::string deck = corvex_test::DataPath("abaqus/gmsh-lbracket.inp");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + deck + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database gmsh-lbracket"), 256u);
    ASSERT_TRUE(SelectSet("SURFACE1"));
    ASSERT_TRUE(OpenInfoTab());
    ASSERT_TRUE(ShowsCount(4)) << InfoText();
    EXPECT_NE(InfoText().find("Modified by user: No"), std::string::npos) << InfoText();
    for (const char* line : {"selection mode element", "selection element 10"})
        ASSERT_EQ(Run(line), 256u) << line;
    ASSERT_TRUE(Choose(Row(Tree(), 16, QStringLiteral("SURFACE1")),
                       QStringLiteral("Add Selected Element To Set")));
    EXPECT_TRUE(ShowsCount(5)) << InfoText();
    EXPECT_TRUE(WaitUntil([&] {
        return InfoText().find("Modified by user: Yes") != std::string::npos;
    })) << InfoText();
}

} // namespace test_set_info_window
