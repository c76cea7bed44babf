// A test that runs command lines in a fresh application state: the
// managers made for it, messages collected in a window of their own, no
// boxes that wait, and the project closed afterwards.
#pragma once

#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "corvex_test_env.h"

#include <memory>
#include <string>

namespace app_test_env
{
class CommandTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!App())
            GTEST_FAIL() << "no application object";
        m_managers = std::make_unique<ManagersScope>();
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_window = std::make_unique<MessageWindowScope>();
        m_cwd = std::make_unique<EnvScope>("CORVEX_UNUSED");
        handler = NGGetCommandHandler();
        ASSERT_NE(handler, nullptr);
        if (NGUILink* link = App()->GetUILink())
        {
            m_bWasInteractive = link->IsInteractive();
            link->SetInteractive(false);
        }
    }
    void TearDown() override
    {
        if (handler)
            Run("project close");
        if (NGUILink* link = App() ? App()->GetUILink() : nullptr)
            link->SetInteractive(m_bWasInteractive);
        m_cwd.reset();
        m_window.reset();
        m_managers.reset();
    }

    unsigned int Run(const std::string& line)
    {
        XJString text(line.c_str());
        return handler->ExecuteCommandLine(text);
    }
    std::string Messages() const { return m_window->Text().toStdString(); }
    bool Said(const std::string& text) const { return Messages().find(text) != std::string::npos; }
    void ClearMessages()
    {
        m_window.reset();
        m_window = std::make_unique<MessageWindowScope>();
    }

    // A new project whose active case shows the plate; the case or null.
    NGViewCase* OpenPlate() { return OpenFile(corvex_test::ExamplePath("plate.xjf"), "plate"); }
    // The same for any file; database is the parameter text of "case database".
    NGViewCase* OpenFile(const std::string& path, const std::string& database)
    {
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database " + database) != 256)
            return nullptr;
        return dynamic_cast<NGViewCase*>(
            NGGetActiveView() ? static_cast<NGView*>(NGGetActiveView())->GetViewCase() : nullptr);
    }

    NGCommandHandler* handler = nullptr;

  private:
    std::unique_ptr<ManagersScope> m_managers;
    std::unique_ptr<MessageWindowScope> m_window;
    std::unique_ptr<EnvScope> m_cwd;
    bool m_bWasInteractive = false;
};
} // namespace app_test_env
