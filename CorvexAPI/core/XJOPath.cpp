// Path texts and the file-system services behind them. Everything here
// reports through its result; nothing raises an error.
#include "XJOPath.h"
#include "XJOAllocation.h"
#include "XJOStringArray.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// One directory listing: names is a snapshot taken when the listing was opened, so later changes
// in the directory do not show up in it.
struct XJFileListing
{
    std::vector<std::string> names;
    // Index of the name XJFileListNext hands out next. It starts at 1 because the opening call has
    // already returned names[0].
    size_t next;
};

namespace XJPathImpl
{
// Index of the last '/' or backslash, whichever comes later; -1 when none.
int LastSeparator(const XJString& path)
{
    // Both searches run from the end, and a missing separator gives -1, so taking the larger index
    // also covers the cases where one or both are absent.
    const int slash = path.Find('/', -1, false);
    const int backslash = path.Find('\\', -1, false);
    return slash > backslash ? slash : backslash;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasWildcards(const char* text)
{
    // These are the characters fnmatch treats as special at the start of a wildcard, so a name
    // without them can be looked up directly.
    return std::strpbrk(text, "*?[") != nullptr;
}

// The working directory at any length; false when it cannot be read.
bool ReadWorkingDirectory(std::string& out)
{
    std::vector<char> buffer(256);
    for (;;)
    {
        // getcwd fails with ERANGE when the buffer is too short. Only that error is worth a retry
        // with twice the room, and the size test ends the doubling once an attempt with more than
        // 16 MiB has failed.
        if (getcwd(buffer.data(), buffer.size()))
        {
            out.assign(buffer.data());
            return true;
        }
        if (errno != ERANGE || buffer.size() > (1u << 24))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

// The directory part of a pattern ("." when it has none) and its last
// component.
void SplitPattern(const std::string& pattern, std::string& directory, std::string& name)
{
    const size_t slash = pattern.rfind('/');
    if (slash == std::string::npos)
    {
        directory = ".";
        name = pattern;
        return;
    }
    // A slash at index 0 is the root itself; cutting before it would leave an empty directory name
    // that cannot be opened.
    directory = slash == 0 ? std::string("/") : pattern.substr(0, slash);
    name = pattern.substr(slash + 1);
}

// Names in the order the listing promises: the locale's collation, which
// is byte order without a locale.
void SortNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::strcoll(a.c_str(), b.c_str()) < 0;
    });
}

// Entries of directory whose names match the pattern (every entry except
// the hidden ones when the pattern is null); never "." or "..".
bool ReadMatches(const std::string& directory, const char* pattern,
                 std::vector<std::string>& names)
{
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // FNM_PERIOD makes a leading dot match only a literal dot, so "*" skips hidden files but
        // ".*" finds them. Without a pattern the same hiding is done by hand.
        if (pattern ? fnmatch(pattern, name, FNM_PERIOD) != 0 : name[0] == '.')
            continue;
        try
        {
            names.emplace_back(name);
        }
        catch (const std::bad_alloc&)
        {
            // Some names but not all would pass for the whole listing.
            XJNoteAllocationFailure();
            names.clear();
            closedir(dir);
            return false;
        }
    }
    closedir(dir);
    return true;
}

// Fills names with what the pattern stands for: the matches of a wildcard, the contents of a named
// directory, or the one named file. Failure and an empty directory look the same to the caller,
// since both leave names empty.
void CollectListing(const std::string& pattern, std::vector<std::string>& names)
{
    if (pattern.empty())
        return;
    std::string directory;
    std::string name;
    SplitPattern(pattern, directory, name);
    // A pattern ending in '/' also comes this way, because its last component is empty; stat on
    // the whole text then finds the directory.
    if (!HasWildcards(name.c_str()))
    {
        struct stat info;
        if (stat(pattern.c_str(), &info) != 0)
            return;
        if (S_ISDIR(info.st_mode))
            ReadMatches(pattern, nullptr, names);
        else
            names.push_back(name);
    }
    else
    {
        ReadMatches(directory, name.c_str(), names);
    }
    // readdir promises no order, so the sort is what makes repeated listings agree.
    SortNames(names);
}

// Deletes the file a name gives, or the files a pattern matches.
void DeleteMatches(const char* text)
{
    const std::string pattern(text);
    struct stat info;
    // A name that exists is taken literally, so brackets or stars that are
    // part of a real file name never widen the deletion.
    if (lstat(pattern.c_str(), &info) == 0)
    {
        // lstat does not follow links, so a symbolic link counts as a file even when it points to
        // a directory, and unlink removes the link and leaves its target.
        if (!S_ISDIR(info.st_mode))
            unlink(pattern.c_str());
        return;
    }
    std::string directory;
    std::string name;
    XJPathImpl::SplitPattern(pattern, directory, name);
    if (!XJPathImpl::HasWildcards(name.c_str()))
        return;
    // The matches are gathered completely before the first unlink, so the directory does not
    // change while it is being read.
    std::vector<std::string> names;
    if (!XJPathImpl::ReadMatches(directory, name.c_str(), names))
        return;
    for (const std::string& entry : names)
    {
        // The names carry no directory, so it is put back in front; the root already ends in a
        // slash and must not get a second one.
        const std::string full = directory == "/" ? "/" + entry : directory + "/" + entry;
        if (lstat(full.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            unlink(full.c_str());
    }
}

// Runs a task built on std containers: a refused allocation is noted and
// answers false, like any other failure here.
template <class Task> bool Guarded(Task task)
{
    // Only std::bad_alloc is caught here; another exception would pass through to the caller.
    try
    {
        return task();
    }
    catch (const std::bad_alloc&)
    {
        XJNoteAllocationFailure();
        return false;
    }
}
} // namespace XJPathImpl

// ---------------------------------------------------------------------------
// Splitting and joining

XJString XJFileGetDirectory(const XJString& path, bool withSlash)
{
    const int slash = path.Find('/', -1, false);
    if (slash < 0)
        return XJString("");
    // For "a/b.txt" this gives "a", or "a/" with withSlash. For "/b.txt" the slash stays in both
    // cases, because an empty result would read as having no directory.
    XJString directory = path.Left(slash == 0 || withSlash ? slash + 1 : slash);
    directory.RemoveChar('"');
    return directory;
}

XJString XJFileGetRootedDirectory(const XJString& path)
{
    const int slash = path.Find('/', -1, false);
    if (slash < 0)
        return XJString("");
    // "a/b.txt" gives "/a". "/b.txt" first gives an empty text, which the next test turns into
    // "/".
    XJString directory = path.Left(slash);
    if (directory.GetLength() == 0 || (~directory)[0] != '/')
        directory = XJString("/") + directory;
    return directory;
}

XJString XJFileGetFileName(const XJString& path, bool keepExtension)
{
    XJString name;
    const int slash = path.Find('/', -1, false);
    if (slash < 0)
    {
        // A null path becomes an empty string, so the result can be searched and cut like any
        // other name.
        name = path.IsNull() ? XJString("") : path;
    }
    else
    {
        name = path.Mid(slash + 1);
        name.RemoveChar('"');
    }
    if (!keepExtension)
    {
        // Only the last dot counts, so "a.tar.gz" becomes "a.tar". A dot at index 0 belongs to the
        // name, and ".profile" stays whole.
        const int dot = name.Find('.', -1, false);
        if (dot > 0)
            name = name.Left(dot);
    }
    return name;
}

XJString XJFileGetExtension(const XJString& path)
{
    if (path.IsEmpty())
        return XJString("");
    // The directory is dropped first so that a dot in it is not taken for an extension: "a.b/c"
    // has none. The dot is part of the result, as in ".txt" for "a/b.txt".
    const XJString name = XJFileGetFileName(path, true);
    const int dot = name.Find('.', -1, false);
    if (dot < 0)
        return XJString("");
    return name.Mid(dot);
}

// Cuts the path at its last dot. On false the path is unchanged.
bool XJFileRemoveExtension(XJString& path)
{
    const int dot = path.Find('.', -1, false);
    if (dot <= 0)
        return false;
    int separator = path.Find('\\', -1, false);
    if (separator < 0)
        separator = path.Find('/', -1, false);
    // A dot before the separator belongs to a directory: in "a.b/c" the dot is at 1 and the slash
    // at 3, so nothing is cut.
    if (separator >= dot)
        return false;
    path = path.Left(dot);
    return true;
}

namespace XJPathImpl
{
// Lets callers pass "txt" or ".txt" alike.
XJString Dotted(const XJString& extension)
{
    if (extension.GetLength() > 0 && (~extension)[0] == '.')
        return extension;
    return XJString(".") + extension;
}
} // namespace XJPathImpl

bool XJFileReplaceExtension(XJString& path, const XJString& extension)
{
    // A blank extension means there is nothing to do and counts as success; false is kept for a
    // path with no extension to replace.
    if (extension.IsBlank())
        return true;
    if (!XJFileRemoveExtension(path))
        return false;
    path += XJPathImpl::Dotted(extension);
    return true;
}

// Makes the path end in the extension. With replace off, a different extension is kept and the new
// one goes behind it: "a.txt" with "bak" becomes "a.txt.bak", but with "txt" it stays "a.txt".
void XJFileSetExtension(XJString& path, const XJString& extension, bool replace)
{
    if (extension.IsBlank())
        return;
    const XJString dotted = XJPathImpl::Dotted(extension);
    const XJString current = XJFileGetExtension(path);
    if (current.IsBlank())
        path += dotted;
    else if (replace || current == dotted)
        XJFileReplaceExtension(path, dotted);
    else
        path += dotted;
}

XJString XJFileJoinPath(const XJString& directory, const XJString& name)
{
    XJString result(directory.IsNull() ? "" : ~directory);
    const int length = result.GetLength();
    // An empty directory gets no slash, since that would turn a relative name into one under the
    // root.
    if (length > 0 && (~result)[length - 1] != '/')
        result += '/';
    result += name;
    return result;
}

XJString XJFileToUnixPath(const XJString& path)
{
    XJString result(path);
    result.ReplaceChar('\\', '/');
    return result;
}

XJString XJFileQuotePath(const XJString& path)
{
    XJString result(path.IsNull() ? "" : ~path);
    // Quotes already in the text go first, so quoting a quoted path does not double them. Blanks
    // just inside the old quotes are then trimmed as well.
    result.RemoveChar('"');
    result.Trim();
    return XJString("\"") + result + "\"";
}

// Compares text only, after trimming and unifying separators. Case matters, and "a/../b" differs
// from "b" because nothing is resolved. Both parameters are copies, so the caller's strings keep
// their form.
bool XJFilePathsEqual(XJString a, XJString b)
{
    a.Trim();
    b.Trim();
    a.ReplaceChar('\\', '/');
    b.ReplaceChar('\\', '/');
    return std::strcmp(~a, ~b) == 0;
}

// An empty path counts as relative, so callers that need a real path must test for emptiness
// themselves.
bool XJFileIsRelative(const XJString& path) { return path.IsEmpty() || (~path)[0] != '/'; }

XJString XJFileGetRootDirectory() { return XJString("/"); }

// ---------------------------------------------------------------------------
// Absolute and relative paths

bool XJFileMakeAbsolute(const XJString& path, XJString& result)
{
    if (path.IsEmpty())
        return false;
    if ((~path)[0] == '/')
    {
        result = path;
        return true;
    }
    return XJPathImpl::Guarded(
        [&]
        {
            std::string cwd;
            if (!XJPathImpl::ReadWorkingDirectory(cwd))
                return false;
            if (!cwd.empty() && cwd.back() != '/')
                cwd += '/';
            // The text is only appended; "." and ".." components stay in the result.
            cwd += ~path;
            result = cwd.c_str();
            return true;
        });
}

bool XJFileGetCurrentDirectory(XJString& result)
{
    // Cleared first, so a failure leaves an empty string instead of an old value.
    result = "";
    return XJPathImpl::Guarded(
        [&]
        {
            std::string cwd;
            if (!XJPathImpl::ReadWorkingDirectory(cwd))
                return false;
            result = cwd.c_str();
            return true;
        });
}

XJString XJFileGetAbsoluteDirectory(const XJString& path)
{
    if (path.IsNull())
        return XJString("");
    XJString directory = XJFileGetDirectory(path, false);
    directory.RemoveChar('"');
    directory.Trim();
    if (directory.GetLength() > 0 && (~directory)[0] == '/')
        return directory;
    XJString cwd;
    XJFileGetCurrentDirectory(cwd);
    // A bare file name lies in the working directory itself.
    if (directory.IsEmpty())
        return cwd;
    return XJFileJoinPath(cwd, directory);
}

// Rewrites an absolute path relative to the directory of basePath, with basePath naming a file.
// With path "/proj/tex/a.png" and base "/proj/maps/m.xjo" the shared part ends at index 6, the
// base has one separator after it, and the result is "../tex/a.png".
XJString XJFileMakeRelativePath(const XJString& path, const XJString& basePath)
{
    if (XJFileIsRelative(path) || XJFileIsRelative(basePath))
        return path;
    const char* p = ~path;
    const char* b = ~basePath;
    const int pathLength = path.GetLength();
    const int baseLength = basePath.GetLength();

    const int lp = XJPathImpl::LastSeparator(path);
    const int lb = XJPathImpl::LastSeparator(basePath);
    // The comparison stops at the earlier of the two last separators, so file names take no part
    // in it and both indexes stay inside their strings.
    const int m = lp < lb ? lp : lb;
    if (m <= 0 || p[0] != b[0])
        return path;

    int d = 1;
    while (d < m && p[d] == b[d])
        ++d;
    // Only the root is shared, so the absolute path is returned as it is.
    if (d <= 1)
        return path;
    if (XJPathImpl::IsSeparator(p[d]))
        ++d;
    if (d >= pathLength)
        return path;

    XJString result("");
    for (int i = d; i < baseLength; ++i)
    {
        if (XJPathImpl::IsSeparator(b[i]))
            result += "../";
    }
    // The shared part can end inside a component, as with "tex" and "temp". Stepping back to its
    // start keeps the whole name in the result.
    while (d > 1 && !XJPathImpl::IsSeparator(p[d - 1]))
        --d;
    result += p + d;
    return result;
}

// Turns a path made by XJFileMakeRelativePath back into an absolute one. "../tex/a.png" against
// "/proj/maps/m.xjo" takes one step from "/proj/maps" up to "/proj" and gives "/proj/tex/a.png".
XJString XJFileResolveRelativePath(const XJString& relativePath, const XJString& basePath)
{
    if (!XJFileIsRelative(relativePath) || XJFileIsRelative(basePath))
        return relativePath;

    int steps = 0;
    const char* markers[2] = {"..\\", "../"};
    for (const char* marker : markers)
    {
        int at = relativePath.Find(XJString(marker), 0);
        while (at >= 0)
        {
            ++steps;
            at = relativePath.Find(XJString(marker), at + 3);
        }
    }
    // Each marker is three characters long and has to stand at the front, because the cut removes
    // that many characters from the start.
    const XJString rest = relativePath.Mid(3 * steps);

    XJString directory = XJFileGetDirectory(basePath, false);
    for (int i = 0; i < steps; ++i)
    {
        const int cut = XJPathImpl::LastSeparator(directory);
        // More steps than directories end at the root instead of failing.
        if (cut < 0)
            break;
        directory = directory.Left(cut);
    }
    const int length = directory.GetLength();
    // Against a base in the root the directory is "/" already.
    if (length > 0 && (~directory)[length - 1] == '/')
        return directory + rest;
    return directory + "/" + rest;
}

// ---------------------------------------------------------------------------
// Working directory

bool XJFileChangeDirectory(const XJString& path, XJString* copy)
{
    // The copy is made before any test, so it holds the requested path even when the change fails.
    if (copy)
        *copy = path;
    if (path.IsEmpty())
        return false;
    return chdir(~path) == 0;
}

void XJFileChangeToFileDirectory(const XJString& path)
{
    if (XJPathImpl::LastSeparator(path) < 0)
        return;
    const XJString head = path.Left(1023);
    const int cut = XJPathImpl::LastSeparator(head);
    if (cut < 0)
        return;
    // The trailing separator is kept so that a file in the root gives "/" and not an empty path.
    const XJString directory = head.Left(cut + 1);
    if (chdir(~directory) != 0)
        return;
}

// ---------------------------------------------------------------------------
// File information and access

int64_t XJFileGetSize(const XJString& path)
{
    struct stat info;
    // An empty file also gives 0, so this result cannot tell it from a missing one. stat follows
    // links, so the target's size is reported.
    if (path.IsEmpty() || stat(~path, &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_size);
}

int64_t XJFileGetModificationTime(const XJString& path)
{
    struct stat info;
    if (path.IsEmpty() || stat(~path, &info) != 0)
        return 0;
    // Whole seconds since the Unix epoch.
    return static_cast<int64_t>(info.st_mtime);
}

bool XJFileAccess(const XJString& path, int mode)
{
    int how;
    switch (mode)
    {
    case 0:
        how = R_OK;
        break;
    case 1:
        how = W_OK;
        break;
    case 2:
        how = R_OK | W_OK;
        break;
    case 3:
        how = F_OK;
        break;
    default:
        return false;
    }
    // access tests with the real user id of the process, not the effective one.
    return !path.IsEmpty() && access(~path, how) == 0;
}

// Like XJFileAccess, except that write mode also accepts a file that does not exist yet, provided
// its directory can be written.
bool XJFileCheckAccess(const XJString& path, int mode)
{
    if (XJFileAccess(path, 3))
        return mode == 3 ? true : XJFileAccess(path, mode);
    if (mode != 1)
        return false;
    // The slash is kept so the root stays "/"; a bare file name has no directory and is tested
    // against the working directory.
    XJString directory = XJFileGetDirectory(path, true);
    if (directory.IsBlank())
        directory = ".";
    // A directory beginning with two backslashes is tested for existence only.
    if (directory.StartsWith(XJString("\\\\")))
        return XJFileAccess(directory, 3);
    return XJFileAccess(directory, 1);
}

// ---------------------------------------------------------------------------
// Directory listing

void XJFileListInit(XJFileListHandle& handle) { handle = nullptr; }

// Opens a listing and returns its first name. On false the handle stays null and firstName is
// empty, which covers no match, an unreadable directory and a refused allocation alike.
bool XJFileListDirectory(XJString& firstName, XJFileListHandle& handle, const XJString& pattern)
{
    handle = nullptr;
    firstName = "";
    return XJPathImpl::Guarded(
        [&]
        {
            std::vector<std::string> names;
            XJPathImpl::CollectListing(std::string(~pattern), names);
            if (names.empty())
                return false;
            XJFileListing* listing = new (std::nothrow) XJFileListing;
            if (!listing)
            {
                XJNoteAllocationFailure();
                return false;
            }
            listing->names.swap(names);
            listing->next = 1;
            // A name is never empty: an empty copy is a refused one.
            firstName = listing->names[0].c_str();
            if (firstName.IsEmpty())
            {
                delete listing;
                return false;
            }
            handle = listing;
            return true;
        });
}

XJString XJFileListNext(XJFileListHandle handle)
{
    // The index stops at the end, so further calls keep returning an empty name. A null handle
    // reads as a finished listing.
    if (!handle || handle->next >= handle->names.size())
        return XJString("");
    return XJString(handle->names[handle->next++].c_str());
}

void XJFileListClose(XJFileListHandle& handle)
{
    delete handle;
    // Resetting the caller's handle makes a second close harmless, since deleting null does
    // nothing. Copies of the handle are left dangling.
    handle = nullptr;
}

bool XJFileListClose(XJFileListHandle* handle)
{
    if (handle)
        XJFileListClose(*handle);
    return true;
}

// ---------------------------------------------------------------------------
// Deletion

void XJFileDelete(const XJString& pathOrPattern)
{
    // Without a result, a failed deletion goes unreported; a caller that must know has to test for
    // the file afterwards.
    if (pathOrPattern.IsEmpty())
        return;
    XJPathImpl::Guarded(
        [&]
        {
            XJPathImpl::DeleteMatches(~pathOrPattern);
            return true;
        });
}
