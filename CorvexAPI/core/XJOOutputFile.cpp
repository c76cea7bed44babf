#include "XJOOutputFile.h"

#include "XJOAllocation.h"
#include "XJOStringArray.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xjo_output_file
{
XJOutputGuard g_guard = nullptr;

// Emptied without a new buffer: nothing on the way out of a write may fail
// for want of memory.
void Clear(XJString& text)
{
    text = static_cast<const char*>(nullptr);
}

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

// Copies the file that stands at source into the open temporary fd; a
// missing source leaves it empty. errno of the failure, or 0.
int CopyInto(const std::string& source, int fd)
{
    const int in = open(source.c_str(), O_RDONLY);
    if (in < 0)
        return errno == ENOENT ? 0 : errno;
    char buffer[65536];
    int failed = 0;
    for (;;)
    {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            failed = errno;
            break;
        }
        for (ssize_t done = 0; done < n && !failed;)
        {
            const ssize_t w = write(fd, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                failed = errno;
            else if (w > 0)
                done += w;
        }
        if (failed)
            break;
    }
    close(in);
    return failed;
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

XJString XJOutputTarget(const XJString& fileName)
{
    if (fileName.IsBlank())
        return fileName;
    return XJString(xjo_output_file::ResolveTarget(std::string(~fileName)).c_str());
}

XJOutputFile::XJOutputFile(const XJString& fileName)
    : m_fileName(fileName), m_target(static_cast<const char*>(nullptr)),
      m_tempName(static_cast<const char*>(nullptr)), m_error(static_cast<const char*>(nullptr)),
      m_pStream(nullptr), m_committed(false), m_refused(false)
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

bool XJOutputFile::Begin(bool askGuard)
{
    return Start(askGuard, false);
}

bool XJOutputFile::BeginCopy(bool askGuard)
{
    return Start(askGuard, true);
}

bool XJOutputFile::Start(bool askGuard, bool copy)
{
    Discard();
    m_committed = false;
    m_refused = false;
    xjo_output_file::Clear(m_error);
    // Memory refused on the way (a name half kept, a path not made) fails
    // the begin, with no temporary left behind.
    const unsigned long refusedBefore = XJGetAllocationFailures();
    bool begun = false;
    try
    {
        begun = StartFile(askGuard, copy);
    }
    catch (const std::bad_alloc&)
    {
        XJNoteAllocationFailure();
    }
    if (XJGetAllocationFailures() != refusedBefore && !m_refused)
    {
        Discard();
        return Fail(
            XJString::Format("Cannot write \"%s\": %s", ~m_fileName, std::strerror(ENOMEM)));
    }
    return begun;
}

bool XJOutputFile::StartFile(bool askGuard, bool copy)
{
    if (m_fileName.IsBlank())
        return Fail(XJString("No file name was given"));
    const XJString refusal = askGuard ? XJOutputRefusal(m_fileName) : XJString("");
    if (!refusal.IsBlank())
    {
        m_refused = true;
        return Fail(refusal);
    }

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
    const int copyFailed = copy && exists ? xjo_output_file::CopyInto(target, fd) : 0;
    close(fd);
    if (copyFailed)
    {
        unlink(pattern.c_str());
        return Fail(
            XJString::Format("Cannot write \"%s\": %s", ~m_fileName, std::strerror(copyFailed)));
    }
    m_target = target.c_str();
    m_tempName = pattern.c_str();
    // A name that could not be kept (memory refused) would leave the
    // temporary behind with nobody to remove it.
    if (pattern != ~m_tempName || target != ~m_target)
    {
        unlink(pattern.c_str());
        xjo_output_file::Clear(m_tempName);
        return Fail(
            XJString::Format("Cannot write \"%s\": %s", ~m_fileName, std::strerror(ENOMEM)));
    }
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
    xjo_output_file::Clear(m_tempName);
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
        xjo_output_file::Clear(m_tempName);
    }
}

// ---------------------------------------------------------------------------
// Several files of one export

int XJOutputFileSet::Add(const XJString& fileName)
{
    m_files.emplace_back(new XJOutputFile(fileName));
    return GetCount() - 1;
}

void XJOutputFileSet::AddRemoval(const XJString& fileName)
{
    m_removals.push_back(fileName);
}

bool XJOutputFileSet::Begin()
{
    Discard();
    m_error = "";
    XJStringArray names;
    for (const std::unique_ptr<XJOutputFile>& file : m_files)
        names.Add(file->GetFileName());
    for (const XJString& name : m_removals)
        names.Add(name);
    const XJString refusal = XJOutputRefusal(names);
    if (!refusal.IsBlank())
    {
        m_error = refusal;
        return false;
    }
    m_begun = true;
    return true;
}

XJString XJOutputFileSet::Open(int index)
{
    if (!m_begun || index < 0 || index >= GetCount())
    {
        m_error = "The output was not begun";
        return XJString("");
    }
    // Begin asked the guard for every name of the set.
    XJOutputFile& file = *m_files[static_cast<size_t>(index)];
    if (file.GetTempName().IsEmpty() && !file.Begin(false))
    {
        m_error = file.GetError();
        return XJString("");
    }
    return file.GetTempName();
}

bool XJOutputFileSet::Commit(bool writerSucceeded)
{
    if (!m_begun)
    {
        if (m_error.IsBlank())
            m_error = "The output was not begun";
        return false;
    }
    if (!writerSucceeded)
    {
        Discard();
        if (m_error.IsBlank())
            m_error = "Error writing the files";
        return false;
    }
    // After a file that could not be put in place the rest are dropped.
    bool ok = true;
    for (const std::unique_ptr<XJOutputFile>& file : m_files)
    {
        if (!ok)
            file->Discard();
        else if (!file->GetTempName().IsEmpty() && !file->Commit(true))
        {
            m_error = file->GetError();
            ok = false;
        }
    }
    for (size_t i = 0; ok && i < m_removals.size(); ++i)
    {
        const XJString& name = m_removals[i];
        const std::string target(~XJOutputTarget(name));
        if (unlink(target.c_str()) != 0 && errno != ENOENT)
        {
            m_error = XJString::Format("Cannot remove \"%s\": %s", ~name, std::strerror(errno));
            ok = false;
        }
    }
    m_begun = false;
    return ok;
}

void XJOutputFileSet::Discard()
{
    for (const std::unique_ptr<XJOutputFile>& file : m_files)
        file->Discard();
    m_begun = false;
}
