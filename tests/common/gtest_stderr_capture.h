// What the program writes to the error stream while it lives: its messages
// and warnings go there too.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace corvex_test
{
class StderrCapture
{
  public:
    StderrCapture() { testing::internal::CaptureStderr(); }
    ~StderrCapture()
    {
        if (!m_bTaken)
            testing::internal::GetCapturedStderr();
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string Take()
    {
        m_bTaken = true;
        return testing::internal::GetCapturedStderr();
    }

  private:
    bool m_bTaken = false;
};
} // namespace corvex_test
