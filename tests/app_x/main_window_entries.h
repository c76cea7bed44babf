// Entries of the main window's menus and trees as the user meets them,
// for the window tests: the Plot menu's entries and the Objects page's tree
// of the active case.
#pragma once

#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGListViewViewcaseObjects.h"
#include "NGMainWindow.h"
#include "NGPlotMenus.h"
#include "NGProjectWorkspace.h"
#include "NGViewCase.h"

#include <QAction>
#include <QMenu>

namespace main_window_entries
{
// Triggers the Plot menu's entry, refreshed by the menu before it shows;
// a failure when it is missing or disabled.
inline void TriggerPlotEntry(NGMainWindow* window, const char* text)
{
    NGPlotMenus* menus = NGPlotMenus::Find(window);
    ASSERT_NE(menus, nullptr);
    menus->slotPlotMenu_R();
    for (QAction* action : menus->GetPlotMenu()->actions())
        if (action->text() == QLatin1String(text))
        {
            ASSERT_TRUE(action->isEnabled()) << text;
            action->trigger();
            return;
        }
    FAIL() << "no entry " << text;
}

// The tree of the active case on the Objects page, filled; null when the
// page shows none.
inline NGListViewViewcaseObjects* CaseObjectsTree(NGMainWindow* window)
{
    NGViewCase* active = NGGetActiveViewCase();
    if (NGProjectWorkspace* workspace = window->GetProjectWorkspace())
        workspace->ShowPage(NGProjectWorkspace::kObjectsPage);
    NGListViewViewcaseObjects* found = nullptr;
    app_test_env::WaitUntil(
        [&]
        {
            for (auto* tree : window->findChildren<NGListViewViewcaseObjects*>())
                if (active && tree->GetViewCaseID() == active->GetID())
                    found = tree;
            return found != nullptr;
        });
    if (found)
        found->Refresh();
    return found;
}
} // namespace main_window_entries
