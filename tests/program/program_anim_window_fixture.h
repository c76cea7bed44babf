// The main window for the tests of the animation dialogs: the export
// dialog's settings, which it remembers across its openings for the whole
// process, are forgotten before and after each test, so that no test starts
// from what an earlier one chose.
#pragma once

#include "program_window_fixture.h"

#include "NGAnimExportDialog.h"

namespace program_anim_window_fixture
{
class AnimWindowTest : public program_window_fixture::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        NGAnimExportDialog::ForgetRememberedSettings();
    }
    void TearDown() override
    {
        NGAnimExportDialog::ForgetRememberedSettings();
        MainWindowTest::TearDown();
    }
};
} // namespace program_anim_window_fixture
