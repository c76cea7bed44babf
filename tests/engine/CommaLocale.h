// A decimal-comma numeric locale for the duration of a test: the system's
// de_DE when it is installed, else one built with localedef into a folder of
// the test's own (LOCPATH points there while the test runs).
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace comma_locale
{
class CommaNumericLocale
{
  public:
    CommaNumericLocale()
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = current ? current : "C";
        if (const char* path = std::getenv("LOCPATH"))
        {
            m_hadPath = true;
            m_savedPath = path;
        }
        if (Select())
            return;
        std::string dir = ::testing::TempDir() + "comma-locale-XXXXXX";
        if (!mkdtemp(&dir[0]))
            return;
        m_dir = dir;
        const std::string command = "localedef -i de_DE -f UTF-8 '" + m_dir +
                                    "/de_DE.UTF-8' >/dev/null 2>&1 </dev/null";
        (void)std::system(command.c_str());
        setenv("LOCPATH", m_dir.c_str(), 1);
        Select();
    }
    ~CommaNumericLocale()
    {
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        if (m_hadPath)
            setenv("LOCPATH", m_savedPath.c_str(), 1);
        else
            unsetenv("LOCPATH");
        if (!m_dir.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_dir, ignored);
        }
    }
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    // True once printf writes a comma for the decimal point.
    bool Ok() const { return m_ok; }

  private:
    bool Select()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        {
            if (!std::setlocale(LC_NUMERIC, name))
                continue;
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", 0.5);
            if (std::string(text) == "0,5")
                return m_ok = true;
        }
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        return false;
    }

    std::string m_saved;
    std::string m_savedPath;
    bool m_hadPath = false;
    std::string m_dir;
    bool m_ok = false;
};
} // namespace comma_locale
