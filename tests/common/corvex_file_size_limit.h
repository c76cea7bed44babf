// Files may grow only so far while it lives, as on a disk that fills up: a
// write past the limit fails (EFBIG) instead of raising SIGXFSZ, which is
// ignored meanwhile.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace corvex_test
{
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};
} // namespace corvex_test
