/*
 * Decides whether a path belongs to a family of files by comparing folders in resolved form and
 * names as plain text. Both questions go through absolute, link-free folders, so different
 * spellings of one folder compare equal. The filesystem calls that can fail report through an
 * error code, and such a failure makes the answer false.
 */
#include "NGFamilyNames.h"

#include "XJOString.h"

#include <filesystem>
#include <system_error>

namespace ng_family_names
{
// The folder a path names a file in, its links resolved; empty when it
// cannot be told.
std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    std::error_code failed;
    // Made absolute before the parent is taken: a bare name such as d3plot has an empty parent
    // path, which would name no folder.
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (failed)
        return std::filesystem::path();
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(absolute.parent_path(), failed);
    return failed ? std::filesystem::path() : folder;
}
} // namespace ng_family_names

bool NGInFolder(const XJString& folder, const XJString& fileName, std::string& name)
{
    if (folder.IsBlank() || fileName.IsBlank())
        return false;
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(~folder, failed);
    // When the first step failed, the empty path keeps the error code set, and the test below
    // rejects it.
    const std::filesystem::path resolved =
        failed ? std::filesystem::path() : std::filesystem::weakly_canonical(absolute, failed);
    const std::filesystem::path filePath(~fileName);
    if (failed || resolved.empty() || resolved != ng_family_names::FolderOf(filePath))
        return false;
    name = filePath.filename().string();
    return !name.empty();
}

bool NGFamilySuffix(const XJString& base, const XJString& fileName, std::string& suffix)
{
    if (base.IsBlank() || fileName.IsBlank())
        return false;
    const std::filesystem::path basePath(~base);
    const std::string baseName = basePath.filename().string();
    const std::string name = std::filesystem::path(~fileName).filename().string();
    // The text comparison respects case and comes first, so names that cannot match cost no access
    // to the disk.
    if (baseName.empty() || name.size() < baseName.size() ||
        name.compare(0, baseName.size(), baseName) != 0)
        return false;
    const std::filesystem::path folder = ng_family_names::FolderOf(basePath);
    if (folder.empty() || folder != ng_family_names::FolderOf(std::filesystem::path(~fileName)))
        return false;
    // For base d3plot, d3plot01 gives "01"; the base file itself gives an empty suffix and still
    // answers true.
    suffix = name.substr(baseName.size());
    return true;
}

XJString NGFamilyBase(const XJString& base)
{
    std::error_code failed;
    // If the path cannot be made absolute, it is returned as given.
    const std::filesystem::path absolute = std::filesystem::absolute(~base, failed);
    return failed ? base : XJString(absolute.string().c_str());
}
