// What the main window does with a reader command that failed: the reader's
// own message, or the generic text when the reader said nothing, also when
// what it said is only blanks and line ends.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGFEMReader.h"
#include "NGMainWindow.h"

#include <string>

namespace test_reader_result_window
{
class ReaderResultWindow : public main_window_test::MainWindowTest
{
};

TEST_F(ReaderResultWindow, AFailureWithoutWordsShowsTheGenericText)
{
    const struct
    {
        const char* said;
        const char* shown;
    } cases[] = {
        {"", "Error executing reader method."},
        {"  \t\n ", "Error executing reader method."},
        {"No sensors in this run", "No sensors in this run"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("said: \"") + c.said + "\"");
        NGFEMReaderActionResult result;
        result.m_sErrorText = c.said;
        // Without a user at the window the error goes to the error stream.
        testing::internal::CaptureStderr();
        m_window->ApplyReaderResult(nullptr, false, result);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("ERROR: ") + c.shown), std::string::npos) << said;
    }
}
} // namespace test_reader_result_window
