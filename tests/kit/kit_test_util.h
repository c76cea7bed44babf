// Helpers shared by the kit tests: capture of error reports and of the
// kit's error output stream.
#ifndef KIT_TEST_UTIL_H
#define KIT_TEST_UTIL_H

#include "vut_err.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kittest
{
struct Report
{
    std::string name; // "<null>" for a NULL function name
    int code;
    std::string text; // "<null>" for a NULL text
};

// Installs a recording error handler for its lifetime and restores the
// previous one afterwards.
class ReportCapture
{
public:
    ReportCapture()
    {
        vut_getErrorHandler(&m_previous);
        active() = this;
        vut_setErrorHandler(&ReportCapture::handler);
    }
    ~ReportCapture()
    {
        vut_setErrorHandler(m_previous);
        active() = nullptr;
    }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::vector<Report>& reports() const { return m_reports; }
    void clear() { m_reports.clear(); }

private:
    static ReportCapture*& active()
    {
        static ReportCapture* current = nullptr;
        return current;
    }
    static void handler(const char* name, int code, const char* text)
    {
        active()->m_reports.push_back(
            {name ? name : "<null>", code, text ? text : "<null>"});
    }

    vut_ErrorHandler m_previous = nullptr;
    std::vector<Report> m_reports;
};

// Puts the kit's own printing handler in for its lifetime (the test main
// installs a silent one) and restores the previous handler afterwards.
class DefaultErrorHandler
{
public:
    DefaultErrorHandler()
    {
        vut_getErrorHandler(&m_previous);
        vut_setErrorHandler(nullptr);
    }
    ~DefaultErrorHandler() { vut_setErrorHandler(m_previous); }
    DefaultErrorHandler(const DefaultErrorHandler&) = delete;
    DefaultErrorHandler& operator=(const DefaultErrorHandler&) = delete;

private:
    vut_ErrorHandler m_previous = nullptr;
};

// Redirects the kit's error output stream into a temporary file for its
// lifetime; text() returns everything written so far.
class ErrorFileCapture
{
public:
    ErrorFileCapture() : m_file(std::tmpfile()) { vut_setErrorFile(m_file); }
    ~ErrorFileCapture()
    {
        vut_setErrorFile(nullptr);
        if (m_file)
            std::fclose(m_file);
    }
    ErrorFileCapture(const ErrorFileCapture&) = delete;
    ErrorFileCapture& operator=(const ErrorFileCapture&) = delete;

    std::string text() const
    {
        std::fflush(m_file);
        std::string out;
        long end = std::ftell(m_file);
        std::rewind(m_file);
        std::vector<char> buf(end > 0 ? (size_t)end : 0);
        if (!buf.empty())
            out.assign(buf.data(), std::fread(buf.data(), 1, buf.size(), m_file));
        std::fseek(m_file, 0, SEEK_END);
        return out;
    }

private:
    std::FILE* m_file;
};
} // namespace kittest

#endif
