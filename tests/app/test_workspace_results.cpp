// The results trees and the Results page, on metadata built here: the
// trees follow the metadata's groups and order, mark how a case uses the
// results and run the matching commands; the page shows states flat or by
// load case and runs "result ..." commands only for the user's choices.
#include "app_test_env.h"
#include "workspace_recorder.h"

#include "NGListViewResults.h"
#include "NGWSPageResults.h"
#include "NGWidgetStack.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <map>
#include <memory>

namespace test_workspace_results
{
using workspace_recorder::Recorder;

// Makes an entry for a metadata list. A group is an entry of the same list; its members name it by
// ID in "parent", and -1 puts an entry at the top level.
XJDataResultInfo* Result(int id, const char* name, int parent = -1, bool group = false)
{
    auto* info = new XJDataResultInfo;
    info->m_iID = id;
    info->m_sName = name;
    info->m_iParentID = parent;
    info->m_bGroup = group;
    return info;
}

// Allocated because a state holds its result lists by pointer, and a null pointer there means
// something else than an empty list: the state has no list of its own and shows all results.
XJIntArray* Ids(std::initializer_list<int> ids)
{
    auto* array = new XJIntArray;
    for (int id : ids)
        array->Add(id);
    return array;
}

// Scalars: "X" listed before its group "Stress", then "Y" in the group, a
// plain "Temperature" and "Orphan" whose group is missing; no vectors; one
// displacement.
std::unique_ptr<XJDatabaseMetaData> ScalarMeta()
{
    // The lists are in an awkward order on purpose of the checks: X names group 10 before that
    // entry has been read, and Orphan names group 99, which is not in the list.
    std::unique_ptr<XJDatabaseMetaData> meta(new XJDatabaseMetaData(nullptr));
    meta->m_apScalarInfo.Add(Result(11, "X", 10));
    meta->m_apScalarInfo.Add(Result(10, "Stress", -1, true));
    meta->m_apScalarInfo.Add(Result(14, "Y", 10));
    meta->m_apScalarInfo.Add(Result(12, "Temperature"));
    meta->m_apScalarInfo.Add(Result(13, "Orphan", 99));
    meta->m_apDisplacementInfo.Add(Result(20, "Displacement"));
    return meta;
}

// Lists one level only, so the rows of a nested group need a call of their own. A null item gives
// an empty string.
std::string Children(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts.join(QLatin1Char('|')).toStdString();
}

// The top-level rows are the children of the tree's invisible root, so Children can list them as
// well.
std::string TopLevel(QTreeWidget* tree)
{
    return Children(tree->invisibleRootItem());
}

// A results tree whose case use is given by the test.
class Tree : public NGListViewResults
{
  public:
    explicit Tree(const XJDatabaseMetaData* meta)
        : NGListViewResults(1, nullptr, "pListViewAllResults")
    {
        // Without metadata ReadCaseUse reports no case, so the tree starts out with the same
        // metadata that the test fills it from.
        use.metaData = meta;
        resize(300, 400);
    }
    // Answers from "use" where the program would look at a case. A test can thus change how
    // results are used between two paints without any project.
    bool ReadCaseUse(NGCaseResultUse& out) const override
    {
        out = use;
        return use.metaData != nullptr;
    }
    // A change here shows in the next menu at once, but in the icons only after RequestIconUpdate
    // and a paint.
    NGCaseResultUse use;
    QString choose;
    QStringList entries; // "text" or "text*" when ticked, in menu order
  protected:
    // Looks at the top level only: a submenu's title is noted in "entries" but cannot be chosen.
    // Nothing is cleared here, so a test that opens a second menu empties the list first.
    QAction* ExecMenu(QMenu* menu, const QPoint&) override
    {
        QAction* found = nullptr;
        for (QAction* a : menu->actions())
        {
            if (a->isSeparator())
                continue;
            entries << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
            // A later action with the same text would replace an earlier one, as the loop runs
            // through the whole menu.
            if (a->text() == choose && !a->menu())
                found = a;
        }
        return found;
    }
};

TEST(WorkspaceResultsTree, FollowsTheGroupsAndOrderOfTheMetadata)
{
    APP_TEST_REQUIRE_APP();
    auto meta = ScalarMeta();
    NGListViewResultsSelection tree(-1, nullptr, "pSelection");
    tree.FillResults(meta.get());
    EXPECT_EQ(TopLevel(&tree), "Scalars|Displacements") << "no vectors, no Vectors group";
    // Takes the scalars from the first group; with no vectors listed, the displacements are the
    // second row and not the third.
    QTreeWidgetItem* scalars = tree.topLevelItem(0);
    EXPECT_EQ(Children(scalars), "Stress|Temperature") << "Orphan has no group";
    EXPECT_EQ(Children(scalars->child(0)), "X|Y") << "X is placed later but listed first";
    // Only leaves can be chosen.
    EXPECT_FALSE(scalars->child(0)->flags() & Qt::ItemIsSelectable);
    // The group rows lack the selectable flag, so a click on "Stress" cannot choose a result that
    // has no values.
    EXPECT_TRUE(scalars->child(0)->child(0)->flags() & Qt::ItemIsSelectable);
    // The first argument is the kind of result: 0 for scalars, 1 for vectors, 2 for displacements.
    // Orphan was given no row, so the search finds nothing.
    EXPECT_EQ(tree.FindResultItem(0, 13), nullptr);

    tree.SelectResult(14);
    EXPECT_TRUE(tree.FindResultItem(0, 14)->isSelected());
    tree.SelectResult(-1);
    EXPECT_TRUE(tree.FindResultItem(0, 14)->isSelected()) << "-1 changes nothing";
    // A new choice replaces the old one, so 14 is released when 12 is selected.
    tree.SelectResult(12);
    EXPECT_FALSE(tree.FindResultItem(0, 14)->isSelected());
    EXPECT_TRUE(tree.FindResultItem(0, 12)->isSelected());
}

TEST(WorkspaceResultsTree, AStateShowsOnlyItsResults)
{
    APP_TEST_REQUIRE_APP();
    auto meta = ScalarMeta();
    XJDataStateInfo state;
    // Only the scalars are restricted, to result 12. The vector and displacement lists stay unset.
    state.m_paiScalarResultIDs = Ids({12});
    NGListViewResultsSelection tree(-1, nullptr, "pSelection");
    tree.FillResults(meta.get(), &state);
    EXPECT_EQ(TopLevel(&tree), "Scalars|Displacements");
    // X and Y are not in the list, and a group left without members is not shown.
    EXPECT_EQ(Children(tree.topLevelItem(0)), "Temperature") << "Stress keeps none of its results";
    EXPECT_EQ(Children(tree.topLevelItem(1)), "Displacement") << "no list: all of the kind";
}

TEST(WorkspaceResultsTree, IconsAndMarksFollowTheCase)
{
    APP_TEST_REQUIRE_APP();
    auto meta = ScalarMeta();
    Tree tree(meta.get());
    tree.FillResults(meta.get());
    // Set after the tree was filled, so the icons checked below can only come from the update.
    // Result 12 serves two uses at once, which calls for the combined icon.
    tree.use.fringeID = 12;
    tree.use.contourID = 12;
    tree.use.displacementID = 20;
    tree.use.derivedScalars = {14};
    tree.RequestIconUpdate();
    // Like a refresh, the icon update is only noted here and done at the next paint.
    EXPECT_EQ(tree.FindResultItem(0, 12)->GetIconKind(), NGResultItem::kNoIcon)
        << "not before a paint";
    workspace_recorder::Paint(&tree);
    tree.viewport()->repaint();
    EXPECT_EQ(tree.FindResultItem(0, 12)->GetIconKind(), NGResultItem::kFringesAndContourLinesIcon);
    EXPECT_FALSE(tree.FindResultItem(0, 12)->icon(0).isNull());
    EXPECT_EQ(tree.FindResultItem(0, 14)->GetIconKind(), NGResultItem::kNoIcon);
    // The mark and the icon are separate. Result 14 is used by a derived object and gets the mark
    // without an icon; result 12 is shown directly and gets an icon without the mark.
    EXPECT_TRUE(tree.FindResultItem(0, 14)->IsInUse());
    EXPECT_FALSE(tree.FindResultItem(0, 12)->IsInUse());
    EXPECT_EQ(tree.FindResultItem(2, 20)->GetIconKind(), NGResultItem::kDisplacementIcon);

    // Moves the contour lines to result 11, so the combined icon of 12 has to fall back to fringes
    // alone.
    tree.use.contourID = 11;
    tree.RequestIconUpdate();
    tree.viewport()->repaint();
    EXPECT_EQ(tree.FindResultItem(0, 12)->GetIconKind(), NGResultItem::kFringesIcon);
    EXPECT_EQ(tree.FindResultItem(0, 11)->GetIconKind(), NGResultItem::kContourLinesIcon);
}

TEST(WorkspaceResultsTree, DerivedObjectSubmenusTickTheirUseOfTheResult)
{
    APP_TEST_REQUIRE_APP();
    auto meta = ScalarMeta();
    Tree tree(meta.get());
    tree.FillResults(meta.get());
    // Iso 1 is computed from result 12, while Iso 2 only shows it on its surface. The same result
    // is therefore ticked for a different object in each of the two submenus.
    NGCaseResultUse::Derived iso1, iso2;
    iso1.name = "Iso 1";
    iso1.computeScalar = 12;
    iso2.name = "Iso 2";
    iso2.mapScalar = 12;
    tree.use.isoSurfaces = {iso1, iso2};
    // Kept until the end of the test, because the submenus and actions used below belong to this
    // menu.
    std::unique_ptr<QMenu> menu(tree.CreateContextMenu(tree.FindResultItem(0, 12)));
    ASSERT_NE(menu, nullptr);
    std::map<QString, QMenu*> subs;
    for (QAction* a : menu->actions())
        if (a->menu())
            subs[a->text()] = a->menu();
    // Writes each entry as text, "*" when ticked, and its number, so one comparison covers order,
    // tick and action code.
    auto entries = [](QMenu* m)
    {
        QStringList texts;
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                texts << QStringLiteral("%1%2=%3")
                             .arg(a->text(), a->isChecked() ? QStringLiteral("*") : QString())
                             .arg(a->data().toInt());
        return texts.join(QLatin1Char('|')).toStdString();
    };
    // An entry's number holds the kind of action from bit 26 upwards and the object's index below
    // it: "Iso 2" under "Compute Iso Surfaces" is 6 * 67108864 + 1. The largest used here, 7 *
    // 67108864 = 469762048, fits an int.
    const int shift = 1 << 26;
    EXPECT_EQ(entries(subs["Compute Iso Surfaces"]), QStringLiteral("Iso 1*=%1|Iso 2=%2|New=%3")
                                                         .arg(6 * shift)
                                                         .arg(6 * shift + 1)
                                                         .arg(7 * shift)
                                                         .toStdString());
    // "New" is offered for computing but not for showing, since a result can only be shown on a
    // surface that exists.
    EXPECT_EQ(entries(subs["Show on Iso Surface"]),
              QStringLiteral("Iso 1=%1|Iso 2*=%2").arg(4 * shift).arg(4 * shift + 1).toStdString());
    EXPECT_TRUE(subs["Show on Iso Surface"]->isEnabled());
    // The submenu stays in the menu and is greyed out when there is nothing to show the result on.
    EXPECT_FALSE(subs["Show on Iso Volume"]->isEnabled()) << "no iso-volume";
    // There is no cut plane yet, so "New" is the only entry. It has a kind of its own, 3, and
    // index 0.
    EXPECT_EQ(entries(subs["Show on Cutting plane"]),
              QStringLiteral("New=%1").arg(3 * shift).toStdString());

    // A new cut plane starts with the command; the property follows in the case's class.
    Recorder recorder;
    // Hands the action straight to RunMenuAction, without a click and without ExecMenu.
    for (QAction* a : subs["Show on Cutting plane"]->actions())
        if (a->text() == QStringLiteral("New"))
            tree.RunMenuAction(a);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"cutplane new \"\""});
}

TEST(WorkspaceResultsTree, AutoExpandOpensUntouchedGroupsThatFit)
{
    APP_TEST_REQUIRE_APP();
    auto meta = ScalarMeta();
    Tree tree(meta.get());
    tree.FillResults(meta.get());
    // AutoExpand has to judge whether the children fit, so the tree is shown and laid out first.
    workspace_recorder::Paint(&tree);
    QTreeWidgetItem* scalars = tree.topLevelItem(0);
    QTreeWidgetItem* displacements = tree.topLevelItem(1);
    tree.AutoExpand();
    EXPECT_TRUE(scalars->isExpanded());
    EXPECT_TRUE(displacements->isExpanded());
    EXPECT_TRUE(scalars->child(0)->isExpanded()) << "Stress fits too";
    // Opening by AutoExpand must not set this flag; otherwise the tree would take its own work for
    // the user's and leave the row alone from then on.
    EXPECT_FALSE(NGListView::Item(scalars)->IsUserTouched()) << "opened by the tree, not the user";
    // What the user closed stays closed.
    scalars->setExpanded(false);
    // A change made outside AutoExpand counts as the user's, so this second run passes over the
    // closed row although its children would fit.
    tree.AutoExpand();
    EXPECT_FALSE(scalars->isExpanded());
    EXPECT_TRUE(NGListView::Item(scalars)->IsUserTouched());
    // A view too low for the children opens nothing.
    NGListViewResultsSelection low(-1, nullptr, "pLow");
    low.FillResults(meta.get());
    // Only 40 pixels high, against 400 for the tree above, with the same results in it.
    low.resize(300, 40);
    workspace_recorder::Paint(&low);
    low.AutoExpand();
    EXPECT_FALSE(low.topLevelItem(0)->isExpanded());
}

TEST(WorkspaceResultsTree, MenusAndDoubleClicksRunResultCommands)
{
    APP_TEST_REQUIRE_APP();
    auto meta = ScalarMeta();
    // Two vectors are needed, because the vector menu depends on whether another one than the
    // clicked is on show.
    meta->m_apVectorInfo.Add(Result(30, "Velocity"));
    meta->m_apVectorInfo.Add(Result(31, "Force"));
    Tree tree(meta.get());
    tree.FillResults(meta.get());
    // With 12 in both uses, the first two entries of its menu are ticked.
    tree.use.fringeID = 12;
    tree.use.contourID = 12;
    {
        Recorder recorder;
        tree.choose = QStringLiteral("Show as Filled Contours");
        tree.slotContextMenuRequested(tree.FindResultItem(0, 12), QPoint(), 0);
        // Choosing a ticked entry switches that use off, so the command names "none" and not the
        // result.
        EXPECT_EQ(recorder.lines, std::vector<std::string>{"result fringes \"none\""});
        EXPECT_EQ(tree.entries.join(QLatin1Char('|')).toStdString(),
                  "Show as Filled Contours*|Show as Contour Lines*|Show on Cutting plane|"
                  "Compute Iso Surfaces|Show on Iso Surface|Compute Iso Volume|Show on Iso Volume");
    }
    // "(add)" appears only while some other vector is shown: with {31} or {30, 31}, but not with
    // {30} or {}. When it is there it also carries the tick. A ticked entry deletes the vector, an
    // unticked "(add)" adds it, and the plain entry runs "result vector".
    const struct
    {
        std::vector<int> shown;
        const char* choose;
        const char* entries;
        std::vector<std::string> commands;
    } vectors[] = {
        {{30, 31},
         "Show as Vectors (add)",
         "Show as Vectors|Show as Vectors (add)*",
         {"result deletevector \"Velocity\""}},
        {{31},
         "Show as Vectors (add)",
         "Show as Vectors|Show as Vectors (add)",
         {"result addvector \"Velocity\""}},
        {{30}, "Show as Vectors", "Show as Vectors*", {"result deletevector \"Velocity\""}},
        {{}, "Show as Vectors", "Show as Vectors", {"result vector \"Velocity\""}},
    };
    for (const auto& v : vectors)
    {
        Recorder recorder;
        tree.use.shownVectors = v.shown;
        // ExecMenu appends, so the entries of the menu before must go.
        tree.entries.clear();
        tree.choose = QString::fromLatin1(v.choose);
        tree.slotContextMenuRequested(tree.FindResultItem(1, 30), QPoint(), 0);
        EXPECT_EQ(recorder.lines, v.commands) << v.choose << " " << v.shown.size();
        // Drops the last three entries, so that only those about showing the result as vectors are
        // compared.
        QStringList top = tree.entries.mid(0, tree.entries.size() - 3);
        EXPECT_EQ(top.join(QLatin1Char('|')).toStdString(), v.entries) << v.shown.size();
    }
    Recorder recorder;
    // Result 12 already has the fringes, and still a double click names it again. Unlike the
    // ticked menu entry, it does not switch them off.
    tree.slotDoubleClicked(tree.FindResultItem(0, 12));
    tree.slotReturnPressed(tree.FindResultItem(2, 20));
    tree.slotDoubleClicked(tree.topLevelItem(0));       // a group: nothing
    tree.slotDoubleClicked(tree.FindResultItem(0, 10)); // a result group: nothing
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"result fringes \"Temperature\"",
                                                        "result displacement \"Displacement\""}));
}

// -- the page ---------------------------------------------------------------------------

XJDataStateInfo* State(int id, const char* name, int parent = -1, bool group = false)
{
    // The three kinds of entry the page meets: a load case has "group" set, an occurrence names
    // its load case in "parent", and a plain state has neither.
    auto* info = new XJDataStateInfo;
    info->m_iID = id;
    info->m_sName = name;
    info->m_iParentID = parent;
    info->m_bGroup = group;
    return info;
}

// The page with its case replaced by plain fields. A test sets them and then calls Refresh, which
// reads them through ReadCase.
class Page : public NGWSPageResults
{
  public:
    Page() : NGWSPageResults(1, nullptr, "StackedView") { resize(300, 400); }
    bool ReadCase(CaseState& out) const override
    {
        out.metaData = meta.get();
        // The ID stays the same however the metadata is edited, so the page takes it for the same
        // database and keeps its trees until ForceRebuild is called.
        out.databaseID = meta ? 5 : -1;
        // Emptied first, as the caller's structure may still hold the IDs of an earlier read.
        out.selectedStateIDs.SetSize(0, -1, true);
        for (int id : selected)
            out.selectedStateIDs.Add(id);
        out.sectionID = section;
        out.autoApply = autoApply;
        return meta != nullptr;
    }
    // Starts with empty metadata and not with null, because null stands for a case without a
    // database.
    std::unique_ptr<XJDatabaseMetaData> meta{new XJDatabaseMetaData(nullptr)};
    std::vector<int> selected;
    int section = -1;
    bool autoApply = false;
};

// Joins the entries in the combo's order, so one comparison checks both names and order.
std::string Items(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts.join(QLatin1Char('|')).toStdString();
}

TEST(WorkspaceResultsPage, FlatStatesAndNoCommandWhileFilling)
{
    APP_TEST_REQUIRE_APP();
    // Made before the page, so a command sent while the page is built or filled would be caught as
    // well.
    Recorder recorder;
    Page page;
    for (int i = 1; i <= 5; ++i)
        page.meta->m_apStateInfo.Add(State(i, ~XJString::Format("t=%d", i)));
    // An ID and not a position: state 3 is the third entry, so the combo and the slider stand at 2
    // and the spin box at 3.
    page.selected = {3};
    page.Refresh();
    EXPECT_FALSE(page.IsLoadCaseMode());
    EXPECT_TRUE(page.m_pL1Text->isHidden());
    EXPECT_TRUE(page.m_pL1Combo->isHidden());
    EXPECT_EQ(Items(page.m_pL2Combo), "t=1|t=2|t=3|t=4|t=5");
    // The slider counts from 0 like the combo, the spin box from 1 like the user: for five states
    // 0 to 4 and 1 to 5.
    EXPECT_EQ(page.m_pSlider->minimum(), 0);
    EXPECT_EQ(page.m_pSlider->maximum(), 4);
    EXPECT_EQ(page.m_pSpinBox->minimum(), 1);
    EXPECT_EQ(page.m_pSpinBox->maximum(), 5);
    EXPECT_EQ(page.m_pL2CountText->text(), QStringLiteral("of 5"));
    EXPECT_EQ(page.m_pL2Combo->currentIndex(), 2);
    EXPECT_EQ(page.m_pSlider->value(), 2);
    EXPECT_EQ(page.m_pSpinBox->value(), 3);
    // The text after << is evaluated only when the check fails, and then there is a first line to
    // print.
    EXPECT_TRUE(recorder.lines.empty()) << recorder.lines.front();
    // States without result lists share the all-results tree.
    EXPECT_EQ(page.GetTreeCount(), 1);
    EXPECT_EQ(page.m_pResultsListStack->currentWidget()->objectName(),
              QStringLiteral("pListViewAllResults"));

    // The user's moves: one command per value.
    page.m_pSlider->setValue(3);
    // The controls follow one another, and the one that is merely brought into line must not send
    // its own command.
    page.m_pSpinBox->setValue(1);
    page.slotApplyChanges();
    page.m_pAutoApplyCheckBox->setChecked(true);
    // Slider position 3 is the fourth state, "t=4", and spin box value 1 is the first, "t=1". An
    // echo from a control that follows would add further lines.
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"result state \"t=4\"", "result state \"t=1\"",
                                        "result apply", "result autoapply on"}));
}

TEST(WorkspaceResultsPage, OneStateHidesTheRange)
{
    APP_TEST_REQUIRE_APP();
    Page page;
    // With a single state there is nothing to move through, so the range controls are hidden. The
    // combo stays visible, since it names the state, but is disabled.
    page.meta->m_apStateInfo.Add(State(1, "only"));
    page.Refresh();
    EXPECT_TRUE(page.m_pSlider->isHidden());
    EXPECT_TRUE(page.m_pSpinBox->isHidden());
    EXPECT_TRUE(page.m_pL2CountText->isHidden());
    EXPECT_FALSE(page.m_pL2Combo->isEnabled());
    EXPECT_TRUE(page.m_pResultSectionCombo->isHidden()) << "no sections";
    EXPECT_TRUE(page.m_pVLine->isHidden());
}

TEST(WorkspaceResultsPage, LoadCasesRememberTheOccurrenceLeft)
{
    APP_TEST_REQUIRE_APP();
    Recorder recorder;
    Page page;
    auto& states = page.meta->m_apStateInfo;
    states.Add(State(1, "LC1", -1, true));
    // Its parent, 2, comes further down the list, so this entry cannot be placed when it is first
    // read.
    states.Add(State(21, "b1", 2)); // listed before its load case
    states.Add(State(11, "a1", 1));
    states.Add(State(12, "a2", 1));
    states.Add(State(13, "a3", 1));
    states.Add(State(2, "LC2", -1, true));
    states.Add(State(22, "b2", 2));
    states.Add(State(23, "b3", 2));
    states.Add(State(99, "lost", 77)); // names no entry
    // A heading of blanks counts as none and gives way to the default "Load case". The other
    // heading is taken as it is, and both get a colon.
    page.meta->m_sLoadCaseHeading = "   ";
    page.meta->m_sOccurrenceHeading = "Step";
    // The third occurrence of LC1. The page has to find the load case from it, since the selection
    // names only the occurrence.
    page.selected = {13};
    page.Refresh();
    EXPECT_TRUE(page.IsLoadCaseMode());
    EXPECT_EQ(page.m_pL1Text->text(), QStringLiteral("Load case:"));
    EXPECT_EQ(page.m_pL2Text->text(), QStringLiteral("Step:"));
    // "lost" turns up in neither combo, because no entry has the ID 77.
    EXPECT_EQ(Items(page.m_pL1Combo), "LC1|LC2");
    EXPECT_TRUE(page.m_pL1Combo->isEnabled());
    EXPECT_EQ(Items(page.m_pL2Combo), "a1|a2|a3");
    EXPECT_EQ(page.m_pL2Combo->currentIndex(), 2);

    // Moves from LC1 to LC2 as if a command had changed the case. This is the moment at which the
    // page notes that LC1 was left at a3.
    page.selected = {22};
    page.Refresh();
    EXPECT_EQ(page.m_pL1Combo->currentIndex(), 1);
    EXPECT_EQ(Items(page.m_pL2Combo), "b2|b3|b1") << "b1 waits for a later pass";
    EXPECT_EQ(page.m_pL2Combo->currentIndex(), 0);
    // Counts the occurrences of the chosen load case and not all states of the database.
    EXPECT_EQ(page.m_pL2CountText->text(), QStringLiteral("of 3"));
    EXPECT_TRUE(recorder.lines.empty());

    page.slotChangedLoadCase(0); // back to LC1: the occurrence it showed
    page.slotChangedLoadCase(1); // LC2 was never left: its first
    // Only the commands are checked. The recorded ones change nothing and "selected" is still 22,
    // so both calls start from the same state of the page.
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"result state \"a3\"", "result state \"b2\""}));
}

TEST(WorkspaceResultsPage, APlainStateBeforeTheLoadCasesDoesNotShiftThem)
{
    APP_TEST_REQUIRE_APP();
    Page page;
    auto& states = page.meta->m_apStateInfo;
    // Takes the first place in the list without being a load case. LC1 and LC2 are then at 1 and 2
    // in the list but at 0 and 1 in the combo, and using one position for the other would show
    // "a1" under LC2.
    states.Add(State(5, "free"));
    states.Add(State(1, "LC1", -1, true));
    states.Add(State(2, "LC2", -1, true));
    states.Add(State(11, "a1", 1));
    states.Add(State(21, "b1", 2));
    states.Add(State(22, "b2", 2));
    // Occurrence b1 belongs to LC2, the second entry of the combo.
    page.selected = {21};
    page.Refresh();
    EXPECT_EQ(Items(page.m_pL1Combo), "LC1|LC2");
    EXPECT_EQ(page.m_pL1Combo->currentIndex(), 1);
    EXPECT_EQ(Items(page.m_pL2Combo), "b1|b2") << "the occurrences of the load case named";
    page.selected = {11};
    page.Refresh();
    EXPECT_EQ(Items(page.m_pL2Combo), "a1");
}

TEST(WorkspaceResultsPage, TreesAreSharedBetweenStatesWithEqualResultLists)
{
    APP_TEST_REQUIRE_APP();
    Page page;
    page.meta->m_apScalarInfo.Add(Result(1, "P"));
    page.meta->m_apScalarInfo.Add(Result(2, "Q"));
    XJDataStateInfo* a = State(1, "a");
    a->m_paiScalarResultIDs = Ids({1});
    XJDataStateInfo* b = State(2, "b");
    // Another array with the same content as that of "a". The states share a tree because their
    // lists are equal, not because they are the same object.
    b->m_paiScalarResultIDs = Ids({1});
    XJDataStateInfo* c = State(3, "c");
    c->m_paiScalarResultIDs = Ids({2});
    page.meta->m_apStateInfo.Add(a);
    page.meta->m_apStateInfo.Add(b);
    page.meta->m_apStateInfo.Add(c);
    // Has no result list and so falls back to the tree of all results.
    page.meta->m_apStateInfo.Add(State(4, "d"));
    page.selected = {2};
    page.Refresh();
    // Four states need three trees, as "a" and "b" use the same one.
    EXPECT_EQ(page.GetTreeCount(), 3) << "all results, {1} and {2}";
    auto* shown = dynamic_cast<QTreeWidget*>(page.m_pResultsListStack->currentWidget());
    ASSERT_NE(shown, nullptr);
    // State 2 lists only result 1, so Q must not appear in the tree on show.
    EXPECT_EQ(Children(shown->topLevelItem(0)), "P");
    page.selected = {4};
    page.Refresh();
    EXPECT_EQ(page.m_pResultsListStack->currentWidget()->objectName(),
              QStringLiteral("pListViewAllResults"));

    // The same database again keeps the trees; a forced rebuild makes them anew.
    QWidget* before = page.m_pResultsListStack->Widget(1);
    page.Refresh();
    // The same widget as before: a refresh without a change of database does not build the trees
    // again.
    EXPECT_EQ(page.m_pResultsListStack->Widget(1), before);
    page.ForceRebuild();
    page.Refresh();
    // Only the number is checked, for a new tree may be given the address of a deleted one and
    // comparing pointers would prove nothing.
    EXPECT_EQ(page.GetTreeCount(), 3);
}

TEST(WorkspaceResultsPage, SectionsAndAutoApply)
{
    APP_TEST_REQUIRE_APP();
    Recorder recorder;
    Page page;
    page.meta->m_apStateInfo.Add(State(1, "s"));
    auto* top = new XJDataResultSectionInfo;
    // Section IDs are not positions. Here 4 is the first section, and further down 8 is the
    // second, at combo index 1.
    top->m_iID = 4;
    top->m_sName = "Top";
    page.meta->m_apResultSectionInfo.Add(top);
    page.autoApply = true;
    page.Refresh();
    EXPECT_FALSE(page.m_pResultSectionCombo->isHidden());
    EXPECT_FALSE(page.m_pResultSectionCombo->isEnabled()) << "one section";
    EXPECT_TRUE(page.m_pAutoApplyCheckBox->isChecked());
    EXPECT_EQ(page.m_pAutoApplyCheckBox->text(), QStringLiteral("Auto Apply"));
    // While changes apply by themselves the button has no work. It is disabled and drawn pressed,
    // and its frame is sunken to match.
    EXPECT_FALSE(page.m_pApplyButton->isEnabled());
    EXPECT_TRUE(page.m_pApplyButton->isDown());
    EXPECT_EQ(page.m_pApplyFrame->frameShadow(), QFrame::Sunken);
    auto* bottom = new XJDataResultSectionInfo;
    bottom->m_iID = 8;
    bottom->m_sName = "Bottom";
    page.meta->m_apResultSectionInfo.Add(bottom);
    // Names the section added above by its ID, which the page has to turn into the index of the
    // combo.
    page.section = 8;
    page.autoApply = false;
    // The metadata was changed in place under the same database ID, so a plain Refresh would have
    // no reason to read the sections again.
    page.ForceRebuild();
    page.Refresh();
    EXPECT_TRUE(page.m_pResultSectionCombo->isEnabled());
    EXPECT_EQ(page.m_pResultSectionCombo->currentIndex(), 1);
    EXPECT_TRUE(page.m_pApplyButton->isEnabled());
    EXPECT_EQ(page.m_pApplyFrame->frameShadow(), QFrame::Raised);
    EXPECT_TRUE(recorder.lines.empty());
    // The slot takes the combo's index, while the command carries the section's name.
    page.slotChangedResultSection(0);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"result section \"Top\""});
}

// Shown before the first refresh fills it, the section combo still takes
// the width of its longest name.
TEST(WorkspaceResultsPage, TheSectionComboIsAsWideAsItsNames)
{
    APP_TEST_REQUIRE_APP();
    Page page;
    // Removed before the first paint, so the page is laid out while the combo has no names to take
    // a width from.
    page.meta.reset();
    workspace_recorder::Paint(&page);
    // The names arrive only now, when the layout already exists.
    page.meta.reset(new XJDatabaseMetaData(nullptr));
    page.meta->m_apStateInfo.Add(State(1, "s"));
    const char* names[] = {"Top", "Layer 2 Shell Top"};
    for (int i = 0; i < 2; ++i)
    {
        auto* section = new XJDataResultSectionInfo;
        section->m_iID = i;
        section->m_sName = names[i];
        page.meta->m_apResultSectionInfo.Add(section);
    }
    page.section = 1;
    page.ForceRebuild();
    page.Refresh();
    // Qt posts layout requests as events, so the new width is not there yet when Refresh returns.
    // The events are run first, and activate() then settles the layout before anything is
    // measured.
    QApplication::processEvents();
    page.layout()->activate();
    QComboBox* combo = page.m_pResultSectionCombo;
    // Measured in the combo's own font, so the limits hold on each platform whatever font it uses.
    const int text = combo->fontMetrics().boundingRect(QStringLiteral("Layer 2 Shell Top")).width();
    EXPECT_GE(combo->width(), text) << "the name is cut";
    // The allowance leaves room for the frame and the arrow. Without an upper limit, a combo that
    // is merely stretched across the page would pass too.
    EXPECT_LE(combo->width(), text + 32);
}

TEST(WorkspaceResultsPage, WithoutDatabaseTheRowsGo)
{
    APP_TEST_REQUIRE_APP();
    Page page;
    page.meta->m_apStateInfo.Add(State(1, "s1"));
    page.meta->m_apStateInfo.Add(State(2, "s2"));
    page.Refresh();
    ASSERT_EQ(page.GetTreeCount(), 1);
    // From here on ReadCase returns false and gives -1 as the database ID, as for a case without a
    // database.
    page.meta.reset();
    page.Refresh();
    EXPECT_EQ(page.GetTreeCount(), 0);
    // With the trees gone the stack needs something to show, and the default widget takes over.
    EXPECT_EQ(page.m_pResultsListStack->currentWidget(), page.GetDefaultWidget());
    EXPECT_TRUE(page.m_pL2Combo->isHidden());
    EXPECT_TRUE(page.m_pL1Text->text().isEmpty());
    // The default widget alone is left, so the old tree has been taken out of the stack and is not
    // just out of sight.
    EXPECT_EQ(page.m_pResultsListStack->count(), 1);
}
} // namespace test_workspace_results
