// Paths as plain engine strings: splitting, joining and comparing them,
// writing a path relative to a project file and back, access tests, sizes
// and times, the working directory, directory listings by name pattern and
// deletion by pattern. The file system is called directly; no command
// interpreter and no child process ever takes part.
#ifndef XJOPATH_H
#define XJOPATH_H

#include "XJOString.h"

#include <cstdint>

// Splitting and joining. '/' is the separator of these; double quotes are
// not part of a path and the splitters drop them.
XJString XJFileGetDirectory(const XJString& path, bool withSlash);
// The part before the last '/', always beginning with '/'; empty for a
// name without one.
XJString XJFileGetRootedDirectory(const XJString& path);
XJString XJFileGetFileName(const XJString& path, bool keepExtension);
XJString XJFileGetExtension(const XJString& path);
bool XJFileRemoveExtension(XJString& path);
bool XJFileReplaceExtension(XJString& path, const XJString& extension);
void XJFileSetExtension(XJString& path, const XJString& extension, bool replace);
XJString XJFileJoinPath(const XJString& directory, const XJString& name);
XJString XJFileToUnixPath(const XJString& path);
XJString XJFileQuotePath(const XJString& path);
bool XJFilePathsEqual(XJString a, XJString b);
bool XJFileIsRelative(const XJString& path);
XJString XJFileGetRootDirectory();

// Absolute and relative paths.
bool XJFileMakeAbsolute(const XJString& path, XJString& result);
bool XJFileGetCurrentDirectory(XJString& result);
XJString XJFileGetAbsoluteDirectory(const XJString& path);
XJString XJFileMakeRelativePath(const XJString& path, const XJString& basePath);
XJString XJFileResolveRelativePath(const XJString& relativePath, const XJString& basePath);

// Working directory of the process.
bool XJFileChangeDirectory(const XJString& path, XJString* copy = nullptr);
void XJFileChangeToFileDirectory(const XJString& path);

// File information by path; 0 when it cannot be read.
int64_t XJFileGetSize(const XJString& path);
int64_t XJFileGetModificationTime(const XJString& path);
// Modes: 0 read, 1 write, 2 read and write, 3 existence.
bool XJFileAccess(const XJString& path, int mode);
bool XJFileCheckAccess(const XJString& path, int mode);

// Directory listing, one name at a time; an empty name ends it. The handle
// belongs to the caller, who closes it on every path.
struct XJFileListing;
typedef XJFileListing* XJFileListHandle;

void XJFileListInit(XJFileListHandle& handle);
bool XJFileListDirectory(XJString& firstName, XJFileListHandle& handle, const XJString& pattern);
XJString XJFileListNext(XJFileListHandle handle);
void XJFileListClose(XJFileListHandle& handle);
bool XJFileListClose(XJFileListHandle* handle);

// Deletes the named file, or every file matching the pattern's last
// component; directories and missing files are left alone.
void XJFileDelete(const XJString& pathOrPattern);

#endif
