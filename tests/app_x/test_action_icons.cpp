// The pictures of the Animation, Case and export entries of the main
// window: every such entry shows one, the set-ups that belong together share
// theirs, all others differ, and the view's freeze items carry the freeze
// and unfreeze pictures.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "main_window_test.h"

#include "NGAnimCaseMenus.h"
#include "NGViewCase.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <map>
#include <string>
#include <vector>

namespace test_action_icons
{

// Compares the main window's action icons as drawn pixels instead of as icon objects. Actions are
// fetched by object name, Picture brings each icon to one size and pixel format, and Drawn rules
// out blank images. One test works through groups of entries and compares images within and across
// groups. The other takes the freeze entry's image as its reference, then fills menus through
// NGAnimCaseMenus before and after a node is frozen and compares the items' images with it.
class ActionIcons : public main_window_test::MainWindowTest
{
  protected:
    QAction* Action(const char* name)
    {
        // The search goes by object name through the window's whole child tree, so the visible
        // text plays no part. A missing name is reported here but null is still returned, so
        // callers have to check before they dereference.
        QAction* action = m_window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
};

QImage Picture(const QIcon& icon)
{
    // QImage's comparison also looks at size and format, so all images are brought to the same
    // format first; otherwise equal pictures from different sources could compare as different. A
    // null icon ends up as a null image.
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// True when the picture has drawn (not transparent) pixels.
bool Drawn(const QImage& image)
{
    // A null image has no rows, so the loops do not run and it counts as not drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST_F(ActionIcons, EntriesWithPicturesShowTheirOwnOrASharedOne)
{
    // Entries in one inner list share a picture; no two lists share one.
    const std::vector<std::vector<const char*>> groups = {
        {"m_pActionAnimSetup", "m_pActionAnimCutplaneSetup"},
        {"m_pActionAnimModeShapeSetup", "m_pActionAnimParticleTraceSetup"},
        {"m_pActionAnimStepBwd"},
        {"m_pActionAnimPlayBwd"},
        {"m_pActionAnimStop"},
        {"m_pActionAnimPlay"},
        {"m_pActionAnimStepFwd"},
        {"m_pActionAnimCycle"},
        {"m_pActionAnimFlipbook"},
        {"m_pActionShowAsSurface"},
        {"m_pActionShowAsLines"},
        {"m_pActionShowAsPoints"},
        {"m_pActionShowAsOutline"},
        {"m_pActionShowAsHiddenLines"},
        {"m_pActionMesh"},
        {"m_pActionOutlineMesh"},
        {"m_pActionFreezeNode"},
        {"Export XJFx"},
        {"Export XJF"},
        {"Export HTML"},
        {"Export STL"},
        {"Export UNV"},
        {"Export VRML"},
        {"Export Image"},
        {"Send To Brannic Cloud"},
        {"m_pActionFileAnimExport"},
        {"Copy To Clipboard"},
        {"m_pActionFileCaptureToReporter"},
        {"m_pActionFileQuickCaptureToReporter"},
        {"New Repository"},
        {"Open Repository"},
        {"Print Active View"},
    };
    // Holds one image per finished group, with the name of its first entry for the failure
    // message.
    std::vector<std::pair<std::string, QImage>> firsts;
    for (const auto& group : groups)
    {
        QImage first;
        for (const char* name : group)
        {
            QAction* action = Action(name);
            ASSERT_NE(action, nullptr);
            ASSERT_FALSE(action->icon().isNull()) << name;
            const QImage picture = Picture(action->icon());
            // QIcon may hand out a smaller pixmap than asked for, so the size is checked too.
            EXPECT_EQ(picture.size(), QSize(16, 16)) << name;
            EXPECT_TRUE(Drawn(picture)) << name;
            if (first.isNull())
                first = picture;
            else
                EXPECT_EQ(picture, first) << name << " and " << group.front();
        }
        // Each group meets the earlier ones only, which covers each pair once: the third group is
        // compared with the first and second. Its own image is appended after this loop, so it is
        // never compared with itself.
        for (const auto& earlier : firsts)
            EXPECT_NE(first, earlier.second) << group.front() << " and " << earlier.first;
        firsts.emplace_back(group.front(), first);
    }
    // Entries without a picture in the same menus keep none.
    for (const char* name : {"m_pActionAnimClearAnimation", "m_pActionAnimSettings"})
    {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->icon().isNull()) << name;
    }
}

TEST_F(ActionIcons, FreezeItemsOfTheViewShowTheFreezeAndUnfreezePictures)
{
    NGAnimCaseMenus* menus = NGAnimCaseMenus::Find(m_window);
    ASSERT_NE(menus, nullptr);
    QAction* freezeNode = Action("m_pActionFreezeNode");
    ASSERT_NE(freezeNode, nullptr);
    const QImage freeze = Picture(freezeNode->icon());

    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    // The selection has to stand before the menu is filled, because the freeze items depend on it.
    ASSERT_EQ(Run("selection nodeindex 36"), 256u);

    QMenu first;
    ASSERT_TRUE(menus->AddFreezeNodeItems(&first));
    ASSERT_EQ(first.actions().size(), 2);
    QAction* freezeSelected = first.actions()[1];
    EXPECT_EQ(freezeSelected->text(), QStringLiteral("Freeze selected node"));
    EXPECT_EQ(Picture(freezeSelected->icon()), freeze);

    freezeSelected->trigger();
    ASSERT_TRUE(viewCase->HasReferenceItem());
    // With one node frozen and a different one selected, the menu has to offer both actions:
    // freezing the new node and unfreezing the old one.
    ASSERT_EQ(Run("selection nodeindex 30"), 256u);
    QMenu second;
    ASSERT_TRUE(menus->AddFreezeNodeItems(&second));
    // Keyed by text, so the order of the items in the menu does not matter.
    std::map<QString, QImage> pictures;
    for (QAction* item : second.actions())
        if (!item->isSeparator())
            pictures[item->text()] = Picture(item->icon());
    ASSERT_EQ(pictures.size(), 2u);
    // Both keys are confirmed before the lookups below, since operator[] would insert a null image
    // for a missing text.
    ASSERT_EQ(pictures.count(QStringLiteral("Freeze new node")), 1u);
    ASSERT_EQ(pictures.count(QStringLiteral("Unfreeze node")), 1u);
    EXPECT_EQ(pictures[QStringLiteral("Freeze new node")], freeze);
    const QImage unfreeze = pictures[QStringLiteral("Unfreeze node")];
    EXPECT_TRUE(Drawn(unfreeze));
    EXPECT_NE(unfreeze, freeze);
    // Nor is it the picture of any other case entry.
    for (const char* name : {"m_pActionShowAsSurface", "m_pActionShowAsLines",
                             "m_pActionShowAsPoints", "m_pActionShowAsOutline",
                             "m_pActionShowAsHiddenLines", "m_pActionMesh", "m_pActionOutlineMesh"})
        EXPECT_NE(unfreeze, Picture(Action(name)->icon())) << name;
}

} // namespace test_action_icons
