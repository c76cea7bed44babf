#include "XJOOutputFile.h"

#include "XJOAllocation.h"
#include "XJOStringArray.h"

#include <cerrno>
#include <climits>
#include <cstdio>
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

// The longest name one entry of the folder may have.
size_t NameMax(const std::string& dir)
{
    const long limit = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

// The temporary's pattern in the folder dir (blank or ending in '/') for a
// file named base: a dot, the name, "-XXXXXX" and the name's extension,
// which Qt and the kit's writers choose a format by. The name is shortened
// where the temporary's would pass the folder's limit on a name or the
// system's on a path: a name the file may have, its temporary may have
// too. The cut falls between characters.
std::string TempPattern(const std::string& dir, const std::string& base, size_t& suffixLength)
{
    const size_t dot = base.rfind('.');
    std::string ext = dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot);
    std::string stem = base.substr(0, base.size() - ext.size());
    const size_t fixed = 8; // the dot and "-XXXXXX"
    size_t limit = NameMax(dir);
    const size_t pathRoom = PATH_MAX - 1 > dir.size() ? PATH_MAX - 1 - dir.size() : 0;
    if (pathRoom < limit)
        limit = pathRoom;
    // An extension that leaves no room names no format.
    if (fixed + ext.size() >= limit)
        ext.clear();
    const size_t room = limit > fixed + ext.size() ? limit - fixed - ext.size() : 0;
    if (stem.size() > room)
    {
        size_t keep = room;
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
            --keep;
        stem.resize(keep);
    }
    suffixLength = ext.size();
    return dir + "." + stem + "-XXXXXX" + ext;
}

// The system's folder for temporaries, ending in '/'.
std::string SystemTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

// Whether this process may write the file, as an open for writing would
// find; errno set when not.
bool MayWrite(const std::string& path)
{
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A replaced file keeps its owner and group where the system lets the
// writer give them; else its group alone, else the writer's.
void KeepOwner(int fd, const struct stat& info)
{
    if (fchown(fd, info.st_uid, info.st_gid) == 0)
        return;
    if (fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0)
        return;
}

// The complete temporary copied into the file that stands at target, for
// a folder that takes no new file (or lets no file in it be replaced): the
// file stays the same file, with its owner, group and permissions. The
// room is reserved first, so that a full disk leaves the file as it was.
// errno of the failure, or 0; touched says whether the file may have
// changed.
int CopyInPlace(const std::string& source, const std::string& target, bool& touched)
{
    touched = false;
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info;
    if (fstat(in, &info) != 0)
    {
        const int failed = errno;
        close(in);
        return failed;
    }
    const int out = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0)
    {
        const int failed = errno;
        close(in);
        return failed;
    }
    int failed = 0;
#if defined(__linux__)
    if (info.st_size > 0 && fallocate(out, FALLOC_FL_KEEP_SIZE, 0, info.st_size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        failed = errno;
#endif
    char buffer[65536];
    off_t offset = 0;
    while (!failed)
    {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno != EINTR)
                failed = errno;
            continue;
        }
        touched = true;
        for (ssize_t done = 0; done < n && !failed;)
        {
            const ssize_t w = pwrite(out, buffer + done, static_cast<size_t>(n - done), offset);
            if (w < 0 && errno != EINTR)
                failed = errno;
            else if (w > 0)
            {
                done += w;
                offset += w;
            }
        }
    }
    if (!failed)
    {
        touched = true;
        if (ftruncate(out, info.st_size) != 0 || (fsync(out) != 0 && errno != EINVAL))
            failed = errno;
    }
    if (close(out) != 0 && !failed)
        failed = errno;
    close(in);
    return failed;
}

// An earlier write of the stream failed and its errno is gone: one more
// byte at the end of the temporary (which is dropped anyway) meets the
// same full disk or limit and names it.
int ProbeWrite(int fd)
{
    struct stat info;
    const char byte = 0;
    if (fd >= 0 && fstat(fd, &info) == 0 && pwrite(fd, &byte, 1, info.st_size) < 0 && errno)
        return errno;
    return EIO;
}

// The reason the last output of this thread failed with, and how many
// failed so far: a writer that only says it failed is often an output of
// its own inside the one it was given, and the outer one names the
// reason the inner one found. A fixed buffer: nothing on the way out of a
// failed write may fail for want of memory.
thread_local unsigned long t_failures = 0;
thread_local char t_reason[256] = "";

void NoteReason(const char* reason)
{
    if (!reason || !*reason)
        return;
    std::snprintf(t_reason, sizeof t_reason, "%s", reason);
    ++t_failures;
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

unsigned long XJOutputFailureCount()
{
    return xjo_output_file::t_failures;
}

XJString XJLastOutputReason()
{
    return XJString(xjo_output_file::t_reason);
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
      m_pStream(nullptr), m_failureMark(0), m_committed(false), m_refused(false), m_inPlace(false)
{
}

XJOutputFile::~XJOutputFile()
{
    Discard();
}

bool XJOutputFile::Fail(const XJString& text, const char* reason)
{
    m_error = text;
    xjo_output_file::NoteReason(reason);
    return false;
}

bool XJOutputFile::FailWith(const char* what, int failed)
{
    const char* reason = std::strerror(failed);
    return Fail(XJString::Format("%s \"%s\": %s", what, ~m_fileName, reason), reason);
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
    m_inPlace = false;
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
        return FailWith("Cannot write", ENOMEM);
    }
    m_failureMark = xjo_output_file::t_failures;
    return begun;
}

bool XJOutputFile::StartFile(bool askGuard, bool copy)
{
    if (m_fileName.IsBlank())
        return Fail(XJString("No file name was given"), "no file name was given");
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
        return Fail(XJString::Format("Cannot write \"%s\": it is a folder", ~m_fileName),
                    "it is a folder");
    if (exists && !S_ISREG(info.st_mode))
        return Fail(XJString::Format("Cannot write \"%s\": it is not a plain file", ~m_fileName),
                    "it is not a plain file");
    // A file this process may not write is not replaced either, as an
    // open for writing would have refused it.
    if (exists && !xjo_output_file::MayWrite(target))
        return FailWith("Cannot write", errno);

    const size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    size_t suffix = 0;
    std::string pattern = xjo_output_file::TempPattern(dir, base, suffix);
    int fd = mkstemps(&pattern[0], static_cast<int>(suffix));
    bool inPlace = false;
    if (fd < 0)
    {
        const int failed = errno;
        if (!exists || (failed != EACCES && failed != EPERM))
            return FailWith("Cannot write", failed);
        // The folder takes no new file, but the file itself may be
        // written: the bytes go to a temporary in the system's folder and
        // into the file once they are complete.
        pattern = xjo_output_file::TempPattern(xjo_output_file::SystemTempFolder(), base, suffix);
        fd = mkstemps(&pattern[0], static_cast<int>(suffix));
        if (fd < 0)
        {
            const int elsewhere = errno;
            const char* reason = std::strerror(failed);
            return Fail(XJString::Format("Cannot write \"%s\": its folder takes no new file (%s), "
                                         "and no temporary could be made in %s (%s)",
                                         ~m_fileName, reason,
                                         xjo_output_file::SystemTempFolder().c_str(),
                                         std::strerror(elsewhere)),
                        reason);
        }
        inPlace = true;
    }
    if (!inPlace)
    {
        // The file that is replaced keeps its owner, group and permissions;
        // a new one gets what a plain open would have given it. The owner
        // first: a change of it clears the set-id bits.
        if (exists)
            xjo_output_file::KeepOwner(fd, info);
        fchmod(fd, exists ? (info.st_mode & 07777) : xjo_output_file::CreationMode());
    }
    const int copyFailed = copy && exists ? xjo_output_file::CopyInto(target, fd) : 0;
    close(fd);
    if (copyFailed)
    {
        unlink(pattern.c_str());
        return FailWith("Cannot write", copyFailed);
    }
    m_target = target.c_str();
    m_tempName = pattern.c_str();
    // A name that could not be kept (memory refused) would leave the
    // temporary behind with nobody to remove it.
    if (pattern != ~m_tempName || target != ~m_target)
    {
        unlink(pattern.c_str());
        xjo_output_file::Clear(m_tempName);
        return FailWith("Cannot write", ENOMEM);
    }
    m_inPlace = inPlace;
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
        FailWith("Cannot write", errno);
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
        failed = xjo_output_file::ProbeWrite(fileno(m_pStream));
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
        if (streamFailed && m_inPlace)
        {
            const char* reason = std::strerror(streamFailed);
            return Fail(XJString::Format("Error writing \"%s\" (through a temporary in %s): %s",
                                         ~m_fileName, xjo_output_file::SystemTempFolder().c_str(),
                                         reason),
                        reason);
        }
        if (streamFailed)
            return FailWith("Error writing", streamFailed);
        // The writer only says it failed: an output of its own inside this
        // one may have said why.
        if (xjo_output_file::t_failures != m_failureMark && xjo_output_file::t_reason[0])
            return Fail(XJString::Format("Error writing \"%s\": %s", ~m_fileName,
                                         xjo_output_file::t_reason));
        return Fail(XJString::Format("Error writing \"%s\"", ~m_fileName));
    }
    bool inPlace = m_inPlace;
    if (!inPlace && std::rename(~m_tempName, ~m_target) != 0)
    {
        const int failed = errno;
        // A folder that lets no file in it be replaced (one whose sticky
        // bit keeps other users' files) may still let the file be written.
        struct stat info;
        inPlace = (failed == EACCES || failed == EPERM) && stat(~m_target, &info) == 0 &&
                  S_ISREG(info.st_mode) && xjo_output_file::MayWrite(std::string(~m_target));
        if (!inPlace)
        {
            Discard();
            return FailWith("Cannot write", failed);
        }
    }
    if (inPlace)
    {
        bool touched = false;
        const int failed =
            xjo_output_file::CopyInPlace(std::string(~m_tempName), std::string(~m_target), touched);
        Discard();
        if (failed)
        {
            const char* reason = std::strerror(failed);
            return Fail(touched ? XJString::Format("Error writing \"%s\" in place: %s; the file "
                                                   "may be incomplete",
                                                   ~m_fileName, reason)
                                : XJString::Format("Cannot write \"%s\": %s", ~m_fileName, reason),
                        reason);
        }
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
