// The Objects page of the program's main window deleting what an animation
// is made of: a cut plane under its sweep, a particle trace box under its
// particle animation. The animation ends there and then (stopped, its frames
// gone, no frame counter), and the Anim menu's Play does not start it again.
#include "case_object_rows.h"
#include "main_window_entries.h"
#include "main_window_test.h"

#include "particle_block.h"

#include "NGListViewViewcaseObjects.h"
#include "NGProjectWorkspace.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJOAnimation.h"

#include "corvex_test_env.h"

#include <QTreeWidget>

#include <cstdio>
#include <string>

namespace test_animation_source_window
{
using app_test_env::WaitUntil;

// Builds an animation by typed commands, deletes its source through the Objects tree and checks
// that the animation control is left with nothing running. SetUp writes a generated block model
// into a temporary folder and makes it the active case. The single test then goes through a table
// of sources, all in the same project, using the fixture's small wrappers to find a row, choose
// its menu entry and press Play.
class AnimationSourceWindow : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        main_window_test::MainWindowTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ShowWindow());
        const std::string path = m_folder.Path("block.xjf");
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string text = particle_block::BlockText(true);
        std::fwrite(text.data(), 1, text.size(), f);
        // Closing flushes the buffered text to disk, which must happen before "database add" reads
        // the file.
        ASSERT_EQ(std::fclose(f), 0);
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run("database add \"" + path + "\""), 256u);
        ASSERT_LT(Run("case activeselect"), 512u);
        ASSERT_EQ(Run("case database block"), 256u);
    }
    NGListViewViewcaseObjects* Tree() { return main_window_entries::CaseObjectsTree(m_window); }
    QTreeWidgetItem* Row(int kind, const QString& name)
    {
        return case_object_rows::Row(Tree(), kind, name);
    }
    bool Choose(QTreeWidgetItem* row, const QString& text)
    {
        return case_object_rows::ChooseAlone(Tree(), row, text);
    }
    static XJAnimationControl* Control()
    {
        XJView* view = NGGetActiveView();
        return view ? view->GetAnimationControl() : nullptr;
    }
    bool Play() { return case_object_rows::Play(m_window); }

    // Built before SetUp and destroyed after TearDown, so the folder object is there for the whole
    // test body.
    corvex_test::TempFolder m_folder{"anim_source_window_"};
};

// One row of the table. The made field holds the commands that build the animation, one per line;
// kind and name together identify the row in the Objects tree, and entry is the text of the menu
// item that deletes it.
struct Source
{
    const char* what;
    const char* made;
    int kind;
    const char* name;
    const char* entry;
};

TEST_F(AnimationSourceWindow, DeletingWhatAnAnimationIsMadeOfEndsIt)
{
    const Source sources[] = {
        {"cut plane", "cutplane new\nanimation cutplane \"Cutting Plane\", 4, 1.5", 32,
         "Cutting Plane", "Delete Cutting Plane"},
        {"trace box", "particletrace new B, box\nparticletrace vector \"Velocity\"\n"
                      "animation particletrace 4",
         4096, "B", "Delete Particle Trace Box"},
    };
    for (const Source& source : sources)
    {
        SCOPED_TRACE(source.what);
        XJString lines(source.made);
        XJStringArray commands;
        // Splits the text at line breaks: the cut plane row gives two commands, the trace box row
        // three. They run in order because the animation command needs the object that the earlier
        // ones create.
        commands.AddTokens(lines, "\n", true, false);
        for (int i = 0; i < commands.GetNumItems(); ++i)
            ASSERT_EQ(Run(~commands[i]), 256u) << ~commands[i];
        XJAnimationControl* control = Control();
        ASSERT_NE(control, nullptr);
        // Two images are the least that make an animation; the checks after the deletion would
        // prove nothing if it were not running here.
        ASSERT_GE(control->GetNumImages(), 2);
        ASSERT_TRUE(control->IsAnimationRunning());

        ASSERT_TRUE(Choose(Row(source.kind, QString::fromUtf8(source.name)),
                           QString::fromUtf8(source.entry)));
        // Looked up afresh by kind and name, as a pointer to the deleted row could not be relied
        // on.
        EXPECT_EQ(Row(source.kind, QString::fromUtf8(source.name)), nullptr);
        EXPECT_FALSE(control->IsAnimationRunning());
        EXPECT_LE(control->GetNumImages(), 1);
        auto* view = dynamic_cast<NGView*>(NGGetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->IsCutplaneAnimation());

        // One state: Play has nothing to play.
        ASSERT_TRUE(Play());
        EXPECT_FALSE(control->IsAnimationRunning());
        EXPECT_LE(control->GetNumImages(), 1);
    }
}
} // namespace test_animation_source_window
