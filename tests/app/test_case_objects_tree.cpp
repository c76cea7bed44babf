// The tree of a view case's objects: rows of the case's classes, hidden
// parts in italics, the database change that empties the tree, renames in
// place, double clicks and the part and set menus, checked by what they
// change in the case.
#include "app_command_test.h"
#include "workspace_recorder.h"

#include "NGListViewViewcaseObjects.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGSelectRangeDialog.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QMenu>
#include <QPushButton>

#include <string>

namespace test_case_objects_tree
{
// Finds a class's group by the type number its top-level row carries as ID, so neither the order
// nor the caption of the groups matters. The tests pass 8 for parts, 16 for sets, 128 for
// annotations and 4096 for particle traces, the same numbers FindByType takes. Null means the tree
// has no such group.
QTreeWidgetItem* GroupOf(QTreeWidget* tree, int type)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (NGListView::Item(tree->topLevelItem(i))->GetID() == type)
            return tree->topLevelItem(i);
    return nullptr;
}

// The text must match exactly, quotes and trailing dots included, so a reworded entry comes back
// as null. Entries inside submenus are not searched.
QAction* EntryOf(QMenu* menu, const QString& text)
{
    // A null menu is treated as an empty list and ends in the null return. The typed empty QList
    // gives both branches of the conditional one type, and the range-for keeps that temporary
    // alive for the whole loop.
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A tree whose two waiting points are answered by the test: ChooseSet returns chosenSet, and
// ExecRangeDialog types typedFrom and typedTo into the dialog without running it. What the dialog
// showed is kept in the public fields, to be read after RunMenuAction.
class CaseTree : public NGListViewViewcaseObjects
{
  public:
    explicit CaseTree(int id) : NGListViewViewcaseObjects(id, nullptr, "StackedView")
    {
        resize(300, 400);
    }
    // Brings the rows up to date with the case: the refresh is requested first, then the widget is
    // painted at once. Call it after a command that changes the case and before reading rows,
    // since the tests run no event loop of their own here.
    void Fill()
    {
        RequestRefresh();
        workspace_recorder::Paint(this);
        viewport()->repaint();
    }
    QString chosenSet;
    // The program's own set dialog, not the stand-in.
    QString RealChooseSet(const QString& label)
    {
        // The qualified call goes past the override below, which would hand back chosenSet and
        // open no dialog.
        return NGListViewViewcaseObjects::ChooseSet(label);
    }
    // What the range dialog showed, and the range typed into it.
    QString caption, title, minimum, maximum;
    QString typedFrom, typedTo;
    bool okWasEnabled = false;

  protected:
    QString ChooseSet(const QString&) override { return chosenSet; }
    // The result stands for the user's OK: true if the button is enabled once both ends are typed,
    // false as if the dialog had been cancelled. With "5" and "5" the button is off, so the caller
    // gets false and the set keeps its items.
    bool ExecRangeDialog(NGSelectRangeDialog& dialog) override
    {
        // The captions and limits are read before anything is typed, so they are what the caller
        // prepared, and they are recorded even when the range is then refused.
        caption = dialog.windowTitle();
        title = dialog.m_pToFromGroupBox->title();
        minimum = dialog.m_pMinEdit->text();
        maximum = dialog.m_pMaxEdit->text();
        dialog.m_pFromEdit->setText(typedFrom);
        dialog.m_pToEdit->setText(typedTo);
        // Must come after both setText calls: the button's state depends on the pair of values,
        // and reading it earlier would judge a half-filled dialog.
        okWasEnabled = dialog.m_pOkBtn->isEnabled();
        return okWasEnabled;
    }
};

// The row's object becomes the one selected object of its class.
void SelectOnly(CaseTree& tree, NGObjectClass* objectClass, QTreeWidgetItem* row)
{
    // The selection belongs to the object class and is held as object IDs, not as row positions.
    // Setting a new array replaces the old selection, and the context menus follow this selection,
    // whichever row they are opened on.
    XJIntArray one;
    one.Add(tree.GetPropertiesObject(row)->GetID());
    objectClass->SetSelectedObjectIDs(one);
}

class CaseObjectsTree : public app_test_env::CommandTest
{
  protected:
    // Makes a project from the two-solids file and returns its active view case, or null as soon
    // as one step fails, so callers must check the pointer. The steps are ordered: the database
    // has to be added before the case can be switched to it by name. Selecting a case is held to a
    // looser bound than the others, any result below 512 instead of exactly 256.
    NGViewCase* OpenSolids()
    {
        if (Run("project new") != 256 ||
            Run("database add \"" + corvex_test::ExamplePath("two_solids.stl") + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database two_solids") != 256)
            return nullptr;
        return NGGetActiveViewCase();
    }
};

TEST_F(CaseObjectsTree, HiddenPartsAreItalicAndADatabaseChangeEmptiesTheTree)
{
    NGViewCase* viewCase = OpenSolids();
    ASSERT_NE(viewCase, nullptr);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* parts = GroupOf(&tree, 8);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->childCount(), 2);
    QTreeWidgetItem* first = parts->child(0);
    EXPECT_FALSE(first->font(0).italic());
    ASSERT_EQ(Run("part hideall"), 256u);
    // The group pointer is used again after this refresh without a new lookup: while the database
    // stays the same, the group rows are expected to survive and just have their children updated.
    // After the database change further down, the group is looked up afresh.
    tree.Fill();
    EXPECT_TRUE(parts->child(0)->font(0).italic());
    EXPECT_TRUE(parts->child(1)->font(0).italic());
    ASSERT_EQ(Run("part showall"), 256u);
    tree.Fill();
    EXPECT_FALSE(parts->child(0)->font(0).italic());

    // Another database: no row of the old one survives, not even a group.
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_EQ(Run("case database plate"), 256u);
    tree.Fill();
    parts = GroupOf(&tree, 8);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->childCount(), 1);
    EXPECT_NE(parts->child(0), first);
}

TEST_F(CaseObjectsTree, PartMenuFollowsTheSelection)
{
    NGViewCase* viewCase = OpenSolids();
    ASSERT_NE(viewCase, nullptr);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* parts = GroupOf(&tree, 8);
    ASSERT_NE(parts, nullptr);
    NGObjectClass* partClass = viewCase->GetOCManager()->FindByType(8);
    // With nothing selected in the class, the menu opened on a part's row still has its selection
    // entries, but disabled. The wording follows the count too: "Parts" here, "Part" once exactly
    // one is selected below.
    partClass->SetSelectedObjectIDs(XJIntArray());
    QMenu* menu = tree.CreateContextMenu(parts->child(0));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(EntryOf(menu, "Show Selected Parts Only"), nullptr);
    EXPECT_FALSE(EntryOf(menu, "Show Selected Parts Only")->isEnabled());
    EXPECT_FALSE(EntryOf(menu, "Rename")->isEnabled());
    // The caller owns the menu and its actions die with it, so an entry has to be run before the
    // delete, and no action pointer may be used after it.
    delete menu;

    XJIntArray one;
    one.Add(tree.GetPropertiesObject(parts->child(1))->GetID());
    partClass->SetSelectedObjectIDs(one);
    menu = tree.CreateContextMenu(parts->child(1));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(EntryOf(menu, "Rename")->isEnabled());
    EXPECT_TRUE(EntryOf(menu, "Add Selected Part To New Set")->isEnabled());
    EXPECT_FALSE(EntryOf(menu, "Add Selected Part To Existing Set...")->isEnabled());
    EXPECT_FALSE(EntryOf(menu, "Remove Selected Part From Set...")->isEnabled());
    // The second part is the selected one, so the part at index 0 must go hidden while index 1
    // stays visible. The group menu below then has a hidden part to bring back.
    tree.RunMenuAction(EntryOf(menu, "Show Selected Part Only"));
    EXPECT_FALSE(viewCase->GetPartAttributes(0)->m_draw.m_bVisible);
    EXPECT_TRUE(viewCase->GetPartAttributes(1)->m_draw.m_bVisible);
    delete menu;

    // The group menu: one part cannot be sorted, two can.
    menu = tree.CreateContextMenu(parts);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(EntryOf(menu, "Sort Parts By Name")->isEnabled());
    tree.RunMenuAction(EntryOf(menu, "Show All Parts"));
    EXPECT_TRUE(viewCase->GetPartAttributes(0)->m_draw.m_bVisible);
    delete menu;
}

TEST_F(CaseObjectsTree, SetsFromPartsRenamesAndDoubleClicks)
{
    // The plate's part has elements to put into a set.
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* parts = GroupOf(&tree, 8);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->childCount(), 1);
    NGObjectClass* partClass = viewCase->GetOCManager()->FindByType(8);
    XJIntArray one;
    one.Add(tree.GetPropertiesObject(parts->child(0))->GetID());
    partClass->SetSelectedObjectIDs(one);
    QMenu* menu = tree.CreateContextMenu(parts->child(0));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(EntryOf(menu, "Sort Parts By Name"));
    tree.RunMenuAction(EntryOf(menu, "Add Selected Part To New Set"));
    delete menu;
    // The plate brings one set of its own; the new one comes after it.
    NGObjectClass* sets = viewCase->GetOCManager()->FindByType(16);
    ASSERT_EQ(sets->GetNumPropertiesObjects(), 2);
    EXPECT_STREQ(~sets->GetPropertiesObject(1)->GetName(), "Set");
    // The object's ID is also the set's ID in the database's set manager and in the frame
    // generator's visible list. It is kept because the index 1 is merely a position in the class.
    const int id = sets->GetPropertiesObject(1)->GetID();
    XJDataSet* set = viewCase->GetDatabase()->GetSetManager()->GetSetByID(id);
    ASSERT_NE(set, nullptr);
    EXPECT_GT(set->GetNumItems(), 0) << Messages();

    tree.Fill();
    QTreeWidgetItem* setGroup = GroupOf(&tree, 16);
    ASSERT_NE(setGroup, nullptr);
    ASSERT_EQ(setGroup->childCount(), 2);
    QTreeWidgetItem* row = setGroup->child(1);
    // A rename in place renames the object.
    row->setText(0, "Skin");
    // The name is read straight after setText, with no event loop run between, so the rename has
    // to reach the object synchronously.
    EXPECT_STREQ(~sets->GetPropertiesObject(1)->GetName(), "Skin");
    // A double click swaps the selected set's visibility.
    const bool shown = viewCase->GetFrameGenerator()->GetVisibleSetIDs().Find(id) >= 0;
    tree.slotDoubleClicked(row);
    EXPECT_NE(viewCase->GetFrameGenerator()->GetVisibleSetIDs().Find(id) >= 0, shown);
    tree.Fill();
    // shown is the state before the double click, so it equals the italics expected after it: a
    // set that was visible is now hidden, and hidden rows are italic.
    EXPECT_EQ(row->font(0).italic(), shown);

    // Without a fringe scalar the region entries say "Scalar" and are off.
    menu = tree.CreateContextMenu(row);
    ASSERT_NE(menu, nullptr);
    QAction* region = EntryOf(menu, "Add Elements From Scalar To Set...");
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->isEnabled());
    tree.RunMenuAction(EntryOf(menu, "Delete Set"));
    delete menu;
    EXPECT_EQ(sets->GetNumPropertiesObjects(), 1);
    EXPECT_STREQ(~sets->GetPropertiesObject(0)->GetName(), "Clamped edge");
}

TEST_F(CaseObjectsTree, GroupMenusMakeNewObjectsAndDeleteMenusNameTheSelected)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* notes = GroupOf(&tree, 128);
    ASSERT_NE(notes, nullptr);
    NGObjectClass* annotations = viewCase->GetOCManager()->FindByType(128);
    // New objects are counted from here, so the test does not depend on how many annotations the
    // plate brings. With a count of n, the two made below sit at indexes n and n + 1.
    const int before = annotations->GetNumPropertiesObjects();
    QMenu* menu = tree.CreateContextMenu(notes);
    ASSERT_NE(menu, nullptr);
    tree.RunMenuAction(EntryOf(menu, "New Angle"));
    delete menu;
    ASSERT_EQ(annotations->GetNumPropertiesObjects(), before + 1) << Messages();
    menu = tree.CreateContextMenu(notes);
    tree.RunMenuAction(EntryOf(menu, "New Note"));
    delete menu;
    ASSERT_EQ(annotations->GetNumPropertiesObjects(), before + 2) << Messages();
    XJIntArray both;
    for (int i = before; i < before + 2; ++i)
        both.Add(annotations->GetPropertiesObject(i)->GetID());
    annotations->SetSelectedObjectIDs(both);
    tree.Fill();
    ASSERT_EQ(notes->childCount(), before + 2);
    // The menu is opened on the first of the two new rows, yet its delete entry takes in both,
    // because it works on the class's selection and not on the row clicked.
    menu = tree.CreateContextMenu(notes->child(before));
    ASSERT_NE(menu, nullptr);
    QAction* remove = EntryOf(menu, "Delete Annotations");
    ASSERT_NE(remove, nullptr);
    // Two selected: no rename.
    EXPECT_FALSE(EntryOf(menu, "Rename")->isEnabled());
    tree.RunMenuAction(remove);
    delete menu;
    // One delete per name.
    EXPECT_EQ(annotations->GetNumPropertiesObjects(), before) << Messages();
}

TEST_F(CaseObjectsTree, ScalarRegionEntriesAskForARangeOfTheFringeScalar)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    // The fringe has to be set before the menu is built, since the region entries carry the
    // scalar's name and are enabled only with one displayed.
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    ASSERT_EQ(Run("set new Band"), 256u);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* setGroup = GroupOf(&tree, 16);
    ASSERT_NE(setGroup, nullptr);
    NGObjectClass* sets = viewCase->GetOCManager()->FindByType(16);
    const int index = sets->FindObjectIndexByName(XJString("Band"));
    ASSERT_GE(index, 0);
    const int id = sets->GetPropertiesObject(index)->GetID();
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < setGroup->childCount(); ++i)
        if (setGroup->child(i)->text(0) == "Band")
            row = setGroup->child(i);
    ASSERT_NE(row, nullptr);
    QMenu* menu = tree.CreateContextMenu(row);
    ASSERT_NE(menu, nullptr);
    QAction* add = EntryOf(menu, "Add Elements From \"Von Mises stress\" To Set...");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());
    XJFloatRange range;
    ASSERT_TRUE(viewCase->GetDisplayedScalarRange(
        XJResultID(viewCase->GetFringeResultID(), viewCase->GetSectionID()), range));
    // The whole range takes every element that has a value.
    tree.typedFrom = QString::number(double(range.min), 'g', 9);
    // Nine significant digits are enough to bring any float back unchanged, so rounding cannot
    // push the ends inside the range and drop the elements holding the extreme values. The
    // dialog's labels are checked separately, with six decimals.
    tree.typedTo = QString::number(double(range.max), 'g', 9);
    tree.RunMenuAction(add);
    delete menu;
    EXPECT_EQ(tree.caption, "Add Scalar Region To Set");
    EXPECT_EQ(tree.title, "Select \"Von Mises stress\" Region");
    EXPECT_EQ(tree.minimum, QString::number(double(range.min), 'f', 6));
    EXPECT_EQ(tree.maximum, QString::number(double(range.max), 'f', 6));
    EXPECT_TRUE(tree.okWasEnabled);
    XJDataSet* set = viewCase->GetDatabase()->GetSetManager()->GetSetByID(id);
    ASSERT_NE(set, nullptr);
    EXPECT_GT(set->GetNumItems(), 0) << Messages();
    EXPECT_TRUE(Said("Added elements to set \"Band\" in scalar-range")) << Messages();

    // A range the dialog refuses runs nothing.
    const int before = set->GetNumItems();
    menu = tree.CreateContextMenu(row);
    tree.typedFrom = "5";
    tree.typedTo = "5";
    tree.RunMenuAction(EntryOf(menu, "Remove Elements From \"Von Mises stress\" From Set..."));
    delete menu;
    EXPECT_EQ(tree.caption, "Remove Scalar Region From Set");
    EXPECT_EQ(tree.title, "Select \"Von Mises stress\" Region To Be Rem");
    EXPECT_FALSE(tree.okWasEnabled);
    EXPECT_EQ(set->GetNumItems(), before);
}

TEST_F(CaseObjectsTree, TheReturnThatEndsARenameLeavesTheVisibilityAlone)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    // Hidden is the telling start: a Return that leaked from the editor to the tree would swap the
    // part to visible and be caught below.
    ASSERT_EQ(Run("part hideall"), 256u);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* parts = GroupOf(&tree, 8);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->childCount(), 1);
    NGObjectClass* partClass = viewCase->GetOCManager()->FindByType(8);
    SelectOnly(tree, partClass, parts->child(0));
    tree.setCurrentItem(parts->child(0));
    QMenu* menu = tree.CreateContextMenu(parts->child(0));
    ASSERT_NE(menu, nullptr);
    tree.RunMenuAction(EntryOf(menu, "Rename"));
    delete menu;
    // Qt places an item's editor as a child of the viewport, so finding a line edit there shows
    // that the rename really opened in place.
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no rename in place";
    editor->setText("A part");
    // The key goes where the user's would: to the editor, and up from there.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    // Qt's item delegate queues the commit when Return is pressed, so the new name reaches the
    // object only once pending events have run.
    QCoreApplication::processEvents();
    EXPECT_STREQ(~partClass->GetPropertiesObject(0)->GetName(), "A part") << Messages();
    EXPECT_FALSE(viewCase->GetPartAttributes(0)->m_draw.m_bVisible)
        << "the Return swapped the part's visibility";
    EXPECT_FALSE(Said("Swapped visibility")) << Messages();

    // Outside a rename Return still swaps it.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&tree, &again);
    EXPECT_TRUE(viewCase->GetPartAttributes(0)->m_draw.m_bVisible) << Messages();
}

TEST_F(CaseObjectsTree, TheParticleTraceGroupMakesBothKinds)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* traces = GroupOf(&tree, 4096);
    ASSERT_NE(traces, nullptr);
    NGObjectClass* traceClass = viewCase->GetOCManager()->FindByType(4096);
    ASSERT_NE(traceClass, nullptr);
    const int before = traceClass->GetNumPropertiesObjects();
    const struct
    {
        const char* entry;
        int subType;
    } cases[] = {{"New Single Particle Trace", 1}, {"New Particle Trace Box", 4}};
    for (const auto& c : cases)
    {
        QMenu* menu = tree.CreateContextMenu(traces);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(EntryOf(menu, c.entry), nullptr) << c.entry;
        tree.RunMenuAction(EntryOf(menu, c.entry));
        delete menu;
    }
    ASSERT_EQ(traceClass->GetNumPropertiesObjects(), before + 2) << Messages();
    // The objects are expected in the order the entries were run: index before has subtype 1, the
    // single trace, and before + 1 has subtype 4, the box.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(traceClass->GetPropertiesObject(before + i)->GetClassSubType(), cases[i].subType)
            << cases[i].entry;
    EXPECT_FALSE(Said("Not enough parameters")) << Messages();
}

TEST_F(CaseObjectsTree, TheSetDialogIsCaptionedWithTheProgramsName)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("set new Second"), 256u);
    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QString caption, chosen;
    // Has to be queued before ChooseSet, which blocks until its dialog closes: the timer fires
    // inside the dialog's own event loop. The captured locals are still alive then, because this
    // function is waiting in that call.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget())
        {
            caption = dialog->windowTitle();
            // Accepting without touching the list makes the returned name the preselected one. The
            // plate's own set comes first, so "Second" is the second name.
            if (auto* box = qobject_cast<QDialog*>(dialog))
                box->accept();
        }
    });
    chosen = tree.RealChooseSet("Select Set to add into:");
    EXPECT_EQ(caption, QStringLiteral("Corvex Pelta"));
    EXPECT_EQ(chosen, QStringLiteral("Second")) << "the second name is preselected";
}

// A sectioned model whose displacement scalars have no sections: the dialog
// offers the range the fringes are drawn with.
TEST_F(CaseObjectsTree, TheScalarRegionDialogTakesTheRangeOfAResultWithoutSections)
{
    const std::string model = corvex_test::DataPath(
        "nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2");
    NGViewCase* viewCase = OpenFile(model, "\"transient_solid_shell_bar.op2\"");
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("result fringes \"Z Displacement\""), 256u) << Messages();
    ASSERT_EQ(Run("result laststate"), 256u) << Messages();
    ASSERT_GE(viewCase->GetSectionID(), 0) << "the case should show a section";
    ASSERT_EQ(Run("set new Band"), 256u);
    XJFloatRange range;
    // Section -1 asks for the result without a section, although the case itself shows one, as
    // checked above. That is the range the dialog's labels are compared with.
    ASSERT_TRUE(viewCase->GetDisplayedScalarRange(XJResultID(viewCase->GetFringeResultID(), -1),
                                                  range));
    ASSERT_LT(range.max, 1.0f) << "the model moves far less than the dialog's own 100";

    CaseTree tree(viewCase->GetID());
    tree.Fill();
    QTreeWidgetItem* setGroup = GroupOf(&tree, 16);
    ASSERT_NE(setGroup, nullptr);
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < setGroup->childCount(); ++i)
        if (setGroup->child(i)->text(0) == "Band")
            row = setGroup->child(i);
    ASSERT_NE(row, nullptr);
    SelectOnly(tree, viewCase->GetOCManager()->FindByType(16), row);
    QMenu* menu = tree.CreateContextMenu(row);
    ASSERT_NE(menu, nullptr);
    QAction* add = EntryOf(menu, "Add Elements From \"Z Displacement\" To Set...");
    ASSERT_NE(add, nullptr);
    // The values typed are of no interest here, and the set is not looked at afterwards: the
    // labels are recorded before the typing, whether or not the dialog accepts a range from 1 down
    // to 0.
    tree.typedFrom = "1";
    tree.typedTo = "0";
    tree.RunMenuAction(add);
    delete menu;
    EXPECT_EQ(tree.minimum, QString::number(double(range.min), 'f', 6));
    EXPECT_EQ(tree.maximum, QString::number(double(range.max), 'f', 6));
}

} // namespace test_case_objects_tree
