// The selection pane: lazy rebuilds, row requests, the commands it sends
// (and those it must not send while it fills itself), links, the context
// menu, loading node positions and its orientation.
#include "app_command_test.h"

#include "NGSelectionPane.h"
#include "NGSettings.h"
#include "NGTextBrowser.h"

#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace test_selection_pane
{

// Counts rebuilds, records the commands it sends (and sends them) and
// answers the file dialog.
class Pane : public NGSelectionPane
{
  public:
    Pane() : NGSelectionPane(nullptr, "m_pSelectionPane") {}
    // Tests compare differences in this count, not its absolute value, because showing the pane
    // may already have caused a rebuild.
    int rebuilds = 0;
    std::vector<std::string> commands;
    QString positionsFile;

  protected:
    void Rebuild() override
    {
        ++rebuilds;
        NGSelectionPane::Rebuild();
    }
    // The line is copied before it runs, so a command that fails is recorded too. The base class
    // still runs it, so the selection really changes and tests can check both the text and its
    // effect.
    unsigned int RunCommand(const XJString& line) override
    {
        commands.push_back(~line);
        return NGSelectionPane::RunCommand(line);
    }
    QString AskPositionsFile(const QString&) override { return positionsFile; }
};

class SelectionPane : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // A fatal assertion or a skip in the base SetUp() leaves only that function. Without this
        // check the lines below would go on with a half-built fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        viewCase = OpenPlate();
        ASSERT_NE(viewCase, nullptr);
        ASSERT_GT(viewCase->GetNumFrames(), 0);
        // The pane is created once a case with frames is open, and it is shown because Qt does not
        // paint hidden widgets: Paint() would then have no effect.
        pane = std::make_unique<Pane>();
        pane->resize(600, 300);
        pane->show();
    }
    void TearDown() override
    {
        // The pane goes first, while everything the base class set up still exists. A test may
        // already have reset it, and resetting an empty pointer does nothing.
        pane.reset();
        CommandTest::TearDown();
    }

    // The next paint, now.
    void Paint()
    {
        // repaint() paints at once instead of queueing a paint event as update() would;
        // processEvents() then delivers whatever is still waiting in the queue.
        pane->repaint();
        QApplication::processEvents();
    }
    // Takes zero-based indices, while the command counts from one: index 0 is sent as "selection
    // nodeindex 1". Multiselect is turned on first so that the nodes add up rather than replace
    // each other. A failed assertion here ends only this helper, and the calling test goes on.
    void SelectNodes(std::initializer_list<int> indices)
    {
        ASSERT_EQ(Run("selection multiselect on"), 256u);
        for (int index : indices)
            ASSERT_EQ(Run("selection nodeindex " + std::to_string(index + 1)), 256u);
    }
    XJSelectionManager* Selection() const { return viewCase->GetSelectionManager(); }
    std::vector<int> Rows() const
    {
        // Kept in a local so that both pointers below come from the same array and it outlives the
        // copy.
        const XJIntArray indices = pane->GetSelectedIndices();
        return std::vector<int>(indices.GetData(), indices.GetData() + indices.GetNumItems());
    }
    // Returns the entries in menu order with "-" for a separator, or an empty vector if there is
    // no menu. The menu is owned here and destroyed on return, so texts are copied out instead of
    // action pointers.
    std::vector<std::string> MenuTexts()
    {
        std::unique_ptr<QMenu> menu(pane->CreateContextMenu());
        std::vector<std::string> texts;
        if (!menu)
            return texts;
        for (QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    }

    NGViewCase* viewCase = nullptr;
    std::unique_ptr<Pane> pane;
    corvex_test::TempFolder folder{"selection_pane"};
};

TEST_F(SelectionPane, NotificationsBeforeAPaintRebuildOnce)
{
    // Uses up the rebuild still pending from the setup, so that the count taken next is a steady
    // baseline.
    Paint();
    const int before = pane->rebuilds;
    SelectNodes({0, 1});
    pane->Refresh(-1);
    pane->Refresh(-1);
    pane->Refresh(-1);
    EXPECT_EQ(pane->rebuilds, before);
    EXPECT_TRUE(pane->NeedsRebuild());
    Paint();
    EXPECT_EQ(pane->rebuilds, before + 1);
    EXPECT_FALSE(pane->NeedsRebuild());
    EXPECT_EQ(pane->GetPanel()->m_pItemList->topLevelItemCount(), 2);
    // Nothing has asked for a rebuild since the last one, so painting alone must not cause one.
    Paint();
    EXPECT_EQ(pane->rebuilds, before + 1);
}

TEST_F(SelectionPane, RefreshWithAnIndexSelectsOnlyThatRow)
{
    SelectNodes({0, 1, 2, 3});
    // The row is zero-based and the request waits for the next paint, so the selected rows can be
    // read only after Paint().
    pane->Refresh(2);
    Paint();
    EXPECT_EQ(Rows(), std::vector<int>{2});
    // The expected text is HTML. It goes through a second text browser below, so that both sides
    // have lost their markup and entities in the same way before they are compared.
    const XJString expected = viewCase->GetSelectItemInfo(1, *Selection()->GetItem(2), false);
    EXPECT_EQ(pane->GetTextBrowser()->toPlainText().toStdString(),
              [&]
              {
                  QTextBrowser reference;
                  reference.setHtml(QString::fromUtf8(~expected));
                  return reference.toPlainText().toStdString();
              }());
    // The request is used once: the next rebuild keeps what is selected.
    pane->GetPanel()->m_pItemList->topLevelItem(3)->setSelected(true);
    pane->Refresh(-1);
    Paint();
    EXPECT_EQ(Rows(), (std::vector<int>{2, 3}));
}

TEST_F(SelectionPane, FillingItselfSendsNoCommand)
{
    Paint();
    pane->commands.clear();
    // The user picks "Elements" just while the pane sets its own widgets.
    QObject::connect(pane->GetPanel()->m_pSelectMultiple, &QCheckBox::toggled, pane.get(),
                     [this] { emit pane->GetPanel()->m_pComboItemType->activated(1); });
    // QCheckBox emits toggled only when its state really changes. Flipping the selection's flag
    // forces that change during the rebuild; with an equal value the handler above would not run
    // and the test would prove nothing.
    Selection()->SetMultiSelect(!Selection()->GetMultiSelect());
    pane->Refresh(-1);
    Paint();
    // The streamed front() is evaluated only if the check fails, which means the list has an
    // element.
    EXPECT_TRUE(pane->commands.empty()) << pane->commands.front();
    EXPECT_EQ(Selection()->GetItemType(), 1);

    // Outside the rebuild the same choice is a command.
    emit pane->GetPanel()->m_pComboItemType->activated(3);
    // The combo index and the item type are different numbers: index 3 sends the polygon command,
    // after which the selection reports type 2.
    ASSERT_EQ(pane->commands.size(), 1u);
    EXPECT_EQ(pane->commands[0], "selection mode polygon");
    EXPECT_EQ(Selection()->GetItemType(), 2);
}

TEST_F(SelectionPane, LinksBecomeSelectionCommands)
{
    const struct
    {
        const char* link;
        const char* command;
    } cases[] = {{"#element,#12$3", "selection elementindex 12, 3"},
                 {"#ELEMENT,57$3", "selection element 57, 3"},
                 {"#node,#1$2", "selection nodeindex 1, 2"},
                 {"#node,9$x", "selection node 9, 0"},
                 {"#other,5$1", nullptr}};
    for (const auto& row : cases)
    {
        pane->commands.clear();
        pane->slotLinkSelected(row.link);
        if (row.command)
        {
            ASSERT_EQ(pane->commands.size(), 1u) << row.link;
            EXPECT_EQ(pane->commands[0], row.command);
        }
        else
            EXPECT_TRUE(pane->commands.empty()) << row.link;
    }
}

TEST_F(SelectionPane, DetailsLinksAndTheStoredFlag)
{
    SelectNodes({0, 1});
    Paint();
    // No Paint() follows the link, so the text has to change within the slot itself.
    pane->slotLinkSelected("#details");
    EXPECT_TRUE(pane->GetShowDetails());
    EXPECT_TRUE(pane->GetTextBrowser()->toHtml().contains("Hide details"));
    pane->slotLinkSelected("#nodetails");
    EXPECT_FALSE(pane->GetShowDetails());
    EXPECT_TRUE(pane->GetTextBrowser()->toHtml().contains("Show details"));
    // The flag is read back after the pane is destroyed. The variable starts as true, so the false
    // expected below can only come from the settings.
    pane.reset();
    bool stored = true;
    ASSERT_TRUE(NGGetSettings()->ReadBool("SelectionPane/ShowDetails", stored));
    EXPECT_FALSE(stored);
}

TEST_F(SelectionPane, DeleteTakesTheHighestRowFirst)
{
    SelectNodes({0, 1, 2, 3});
    Paint();
    QTreeWidget* list = pane->GetPanel()->m_pItemList;
    // The rebuild may have left rows selected; they would be deleted along with the two chosen
    // here.
    list->clearSelection();
    list->topLevelItem(3)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    pane->commands.clear();
    // Rows 3 and 1 become items 4 and 2, as the command counts from one. Deleting item 2 first
    // would move the old item 4 to place 3, and "deleteitem 4" would then miss it.
    pane->RunContextMenuEntry(3);
    EXPECT_EQ(pane->commands,
              (std::vector<std::string>{"selection deleteitem 4", "selection deleteitem 2"}));
    EXPECT_EQ(Selection()->GetNumItems(), 2);
}

TEST_F(SelectionPane, ContextMenuFollowsRowsAndStates)
{
    Paint();
    EXPECT_EQ(MenuTexts(), std::vector<std::string>{"Load items from file..."});
    SelectNodes({0, 1});
    pane->Refresh(-1);
    Paint();
    ASSERT_EQ(pane->GetPanel()->m_pItemList->topLevelItemCount(), 2);
    pane->GetPanel()->m_pItemList->topLevelItem(0)->setSelected(true);
    // The plate has four states: a curve over them is offered; without an
    // active plot nothing is added to one.
    XJIntArray states;
    viewCase->GetStateIDs(states, false);
    ASSERT_EQ(states.GetNumItems(), 4);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{
                               "Plot in New Plot", "Plot All Items in New Length Plot", "-",
                               "Delete Item From List", "-", "Load items from file..."}));
    // One item in the selection: no length curve.
    ASSERT_EQ(Run("selection deleteitem 2"), 256u);
    EXPECT_EQ(MenuTexts(),
              (std::vector<std::string>{"Plot in New Plot", "-", "Delete Item From List", "-",
                                        "Load items from file..."}));
}

TEST_F(SelectionPane, CurveWithoutScalarIsRefused)
{
    viewCase->GetFrameGenerator()->SetFringeResultID(XJResultID());
    SelectNodes({0});
    pane->commands.clear();
    pane->CreateHistoryCurve(*Selection()->GetItem(0), -1, false);
    EXPECT_TRUE(Said("No scalar result loaded. Cannot create curve")) << Messages();
    EXPECT_TRUE(pane->commands.empty());

    // A result the metadata does not describe makes no curve either.
    viewCase->GetFrameGenerator()->SetFringeResultID(XJResultID(9999, -1));
    pane->CreateHistoryCurve(*Selection()->GetItem(0), -1, false);
    EXPECT_TRUE(Said("No result info found for this result ID.")) << Messages();
    for (const std::string& line : pane->commands)
        EXPECT_EQ(line.find("curve new"), std::string::npos) << line;
}

TEST_F(SelectionPane, NodePositionsSelectTheNearestNodes)
{
    const std::string path = folder.Path("positions.txt");
    {
        std::ofstream out(path);
        // Two numbers only; a word that is no number; then two good lines.
        out << "20 20\n  1 2 x3\n\t81,1,0 extra\n19.9 20.1 0.0\n";
    }
    // An earlier selection that the load has to replace: the count below is 2, not 3.
    SelectNodes({5});
    const XJFrame* frame = viewCase->GetFrame(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(pane->LoadNodePositionsFromFile(viewCase, 0, QString::fromStdString(path)));
    ASSERT_EQ(Selection()->GetNumItems(), 2);
    EXPECT_EQ(Selection()->GetItemType(), 1);
    EXPECT_TRUE(Selection()->GetMultiSelect());
    // The plate's nodes sit every 20 units: node 5 at (80, 0), node 8 at (20, 20).
    EXPECT_EQ(Selection()->GetItem(0)->m_node.second, 5);
    EXPECT_EQ(Selection()->GetItem(1)->m_node.second, 8);
    // The item keeps the position from the file, 81, not the 80 of the node that was found.
    EXPECT_FLOAT_EQ(Selection()->GetItem(0)->m_coordinate.x, 81.0f);

    // A file that cannot be opened still empties the selection: the two items from the first load
    // are gone afterwards.
    EXPECT_FALSE(pane->LoadNodePositionsFromFile(viewCase, 0,
                                                 QString::fromStdString(folder.Path("none.txt"))));
    EXPECT_TRUE(Said("Cannot open file with node positions")) << Messages();
    EXPECT_EQ(Selection()->GetNumItems(), 0);
}

TEST_F(SelectionPane, FloatingPaneTurnsWithItsShape)
{
    pane->setFloating(true);
    // Starts from the opposite orientation, so the first event has to change it. The events are
    // sent directly and carry both new and old size, so the test does not depend on a window
    // manager.
    pane->SetOrientation(Qt::Vertical);
    QResizeEvent wide(QSize(600, 300), QSize(300, 600));
    QApplication::sendEvent(pane.get(), &wide);
    EXPECT_EQ(pane->GetOrientation(), Qt::Horizontal);
    QResizeEvent tall(QSize(300, 600), QSize(600, 300));
    QApplication::sendEvent(pane.get(), &tall);
    EXPECT_EQ(pane->GetOrientation(), Qt::Vertical);
    // A change that keeps the shape keeps the orientation.
    QResizeEvent taller(QSize(300, 700), QSize(300, 600));
    QApplication::sendEvent(pane.get(), &taller);
    EXPECT_EQ(pane->GetOrientation(), Qt::Vertical);
}

TEST_F(SelectionPane, WithoutACaseTheWidgetsAreDisabled)
{
    ASSERT_EQ(Run("project close"), 256u);
    // Closing the project is followed by a request and a paint, since the widgets are updated in
    // the rebuild.
    pane->Refresh(-1);
    Paint();
    EXPECT_FALSE(pane->GetPanel()->m_pItemList->isEnabled());
    EXPECT_FALSE(pane->GetPanel()->m_pClearButton->isEnabled());
    EXPECT_EQ(pane->GetPanel()->m_pItemList->topLevelItemCount(), 0);
}

} // namespace test_selection_pane

namespace test_selection_pane
{

TEST(SelectionPanePositions, LinesAndTheirWords)
{
    const struct
    {
        const char* line;
        // Control characters count as blanks, commas separate like blanks, and words after the
        // third are ignored. A word must be a number as a whole, so "3x" fails the line. For
        // refused lines the coordinates are placeholders and are not compared.
        bool read;
        float x, y, z;
    } cases[] = {{"1 2 3", true, 1, 2, 3},          {"\x01\t 1,2,3 \x02", true, 1, 2, 3},
                 {"1, 2 ,3 4 five", true, 1, 2, 3}, {"-1e2\t0.5\t+7", true, -100, 0.5f, 7},
                 {"1 2", false, 0, 0, 0},           {"1 2 3x", false, 0, 0, 0},
                 {"x 1 2 3", false, 0, 0, 0},       {"", false, 0, 0, 0}};
    for (const auto& row : cases)
    {
        float xyz[3] = {0, 0, 0};
        EXPECT_EQ(NGSelectionPane::ReadPositionLine(QString::fromLatin1(row.line), xyz), row.read)
            << row.line;
        if (row.read)
        {
            EXPECT_FLOAT_EQ(xyz[0], row.x) << row.line;
            EXPECT_FLOAT_EQ(xyz[1], row.y) << row.line;
            EXPECT_FLOAT_EQ(xyz[2], row.z) << row.line;
        }
    }
}

} // namespace test_selection_pane
