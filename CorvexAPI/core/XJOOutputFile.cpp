#include "XJOOutputFile.h"

#include "XJOStringArray.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xjo_output_file
{
XJOutputGuard g_guard = nullptr;

// The file a write replaces: through links to what they name, so that the
// link stays a link and an open database behind it is asked about the file
// it really reads. A name that does not exist yet stays as given.
std::string ResolveTarget(const std::string& name)
{
    std::string current = name;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
        const ssize_t n = readlink(current.c_str(), &link[0], link.size());
        if (n < 0)
            return current;
        link.resize(static_cast<size_t>(n));
        if (!link.empty() && link[0] != '/')
        {
            const size_t slash = current.rfind('/');
            if (slash != std::string::npos)
                link = current.substr(0, slash + 1) + link;
        }
        current = link;
    }
    return current;
}

// The temporary keeps the final name's extension: Qt and the kit's writers
// choose a format by it.
std::string TempPattern(const std::string& target, size_t& suffixLength)
{
    const size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const size_t dot = base.rfind('.');
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
    suffixLength = ext.size();
    return dir + "." + base.substr(0, base.size() - ext.size()) + "-XXXXXX" + ext;
}

mode_t CreationMode()
{
    // umask can only be read by setting it; put it straight back.
    const mode_t mask = umask(022);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}
} // namespace xjo_output_file

XJOutputGuard XJSetOutputGuard(XJOutputGuard guard)
{
    const XJOutputGuard previous = xjo_output_file::g_guard;
    xjo_output_file::g_guard = guard;
    return previous;
}

XJString XJOutputRefusal(const XJString& fileName)
{
    if (!xjo_output_file::g_guard || fileName.IsBlank())
        return XJString("");
    return xjo_output_file::g_guard(fileName);
}

XJString XJOutputRefusal(const XJStringArray& fileNames)
{
    for (int i = 0; i < fileNames.GetNumItems(); ++i)
    {
        const XJString refusal = XJOutputRefusal(fileNames[i]);
        if (!refusal.IsBlank())
            return refusal;
    }
    return XJString("");
}

XJOutputFile::XJOutputFile(const XJString& fileName)
    : m_fileName(fileName), m_target(""), m_tempName(""), m_error(""), m_pStream(nullptr),
      m_committed(false)
{
}

XJOutputFile::~XJOutputFile()
{
    Discard();
}

bool XJOutputFile::Fail(const XJString& text)
{
    m_error = text;
    return false;
}

bool XJOutputFile::Begin()
{
    Discard();
    m_committed = false;
    m_error = "";
    if (m_fileName.IsBlank())
        return Fail(XJString("No file name was given"));
    const XJString refusal = XJOutputRefusal(m_fileName);
    if (!refusal.IsBlank())
        return Fail(refusal);

    const std::string target = xjo_output_file::ResolveTarget(std::string(~m_fileName));
    struct stat info;
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return Fail(XJString::Format("Cannot write \"%s\": it is a folder", ~m_fileName));
    if (exists && !S_ISREG(info.st_mode))
        return Fail(XJString::Format("Cannot write \"%s\": it is not a plain file", ~m_fileName));

    size_t suffix = 0;
    std::string pattern = xjo_output_file::TempPattern(target, suffix);
    const int fd = mkstemps(&pattern[0], static_cast<int>(suffix));
    if (fd < 0)
        return Fail(XJString::Format("Cannot write \"%s\": %s", ~m_fileName, std::strerror(errno)));
    // The file that is replaced keeps its permissions; a new one gets what
    // a plain open would have given it.
    fchmod(fd, exists ? (info.st_mode & 07777) : xjo_output_file::CreationMode());
    close(fd);
    m_target = target.c_str();
    m_tempName = pattern.c_str();
    return true;
}

FILE* XJOutputFile::GetStream()
{
    if (m_pStream)
        return m_pStream;
    if (m_tempName.IsEmpty())
    {
        Fail(XJString::Format("Cannot write \"%s\": the output was not begun", ~m_fileName));
        return nullptr;
    }
    m_pStream = std::fopen(~m_tempName, "wb");
    if (!m_pStream)
        Fail(XJString::Format("Cannot write \"%s\": %s", ~m_fileName, std::strerror(errno)));
    return m_pStream;
}

int XJOutputFile::CloseStream()
{
    if (!m_pStream)
        return 0;
    int failed = 0;
    if (std::fflush(m_pStream) != 0)
        failed = errno ? errno : EIO;
    else if (std::ferror(m_pStream))
        failed = EIO; // an earlier write failed; its errno is gone
    else if (fsync(fileno(m_pStream)) != 0 && errno != EINVAL)
        failed = errno;
    if (std::fclose(m_pStream) != 0 && !failed)
        failed = errno ? errno : EIO;
    m_pStream = nullptr;
    return failed;
}

bool XJOutputFile::Commit(bool writerSucceeded)
{
    if (m_committed)
        return true;
    if (m_tempName.IsEmpty())
        return Fail(
            m_error.IsBlank()
                ? XJString::Format("Cannot write \"%s\": the output was not begun", ~m_fileName)
                : m_error);
    const int streamFailed = CloseStream();
    if (!writerSucceeded || streamFailed)
    {
        Discard();
        if (streamFailed)
            return Fail(XJString::Format("Error writing \"%s\": %s", ~m_fileName,
                                         std::strerror(streamFailed)));
        return Fail(XJString::Format("Error writing \"%s\"", ~m_fileName));
    }
    if (std::rename(~m_tempName, ~m_target) != 0)
    {
        const int failed = errno;
        Discard();
        return Fail(
            XJString::Format("Cannot write \"%s\": %s", ~m_fileName, std::strerror(failed)));
    }
    m_tempName = "";
    m_committed = true;
    return true;
}

void XJOutputFile::Discard()
{
    if (m_pStream)
    {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_tempName.IsEmpty())
    {
        unlink(~m_tempName);
        m_tempName = "";
    }
}
