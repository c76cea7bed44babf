#include "NGOpenDatabaseFiles.h"

#include "NGDatabase.h"
#include "NGGlobals.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOOutputFile.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <filesystem>
#include <system_error>

namespace ng_open_database_files
{
// The same file: the same name, a name that resolves to the same path
// through links, or (for a file that exists) the same file on disk, which
// a hard link is too.
bool SameFile(const XJString& listed, const XJString& fileName, const std::filesystem::path& target,
              bool targetExists)
{
    if (listed == fileName)
        return true;
    if (target.empty() || listed.IsBlank())
        return false;
    const std::filesystem::path path(~listed);
    std::error_code failed;
    if (targetExists && std::filesystem::equivalent(path, target, failed) && !failed)
        return true;
    failed.clear();
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, failed);
    return !failed && resolved == target;
}

bool ListHolds(const XJStringArray& files, const XJString& fileName,
               const std::filesystem::path& target, bool targetExists)
{
    for (int k = 0; k < files.GetNumItems(); ++k)
        if (SameFile(files[k], fileName, target, targetExists))
            return true;
    return false;
}

NGDatabaseCaseFilesLister g_caseFilesLister = nullptr;
} // namespace ng_open_database_files

void NGSetDatabaseCaseFilesLister(NGDatabaseCaseFilesLister lister)
{
    ng_open_database_files::g_caseFilesLister = lister;
}

bool NGDatabaseReadsFile(const XJDatabase* database, const XJString& fileName)
{
    if (!database || fileName.IsBlank())
        return false;
    std::error_code failed;
    std::filesystem::path target =
        std::filesystem::weakly_canonical(std::filesystem::path(~fileName), failed);
    if (failed)
        target.clear();
    failed.clear();
    const bool exists = !target.empty() && std::filesystem::exists(target, failed) && !failed;
    // What its reader reads (the family, the included files, the files a run
    // lists), not only the names it was opened with.
    if (ng_open_database_files::ListHolds(database->GetReadFileNames(), fileName, target, exists))
        return true;
    // The files opened beside the main one are read as long as it is.
    const auto* own = dynamic_cast<const NGDatabase*>(database);
    if (own &&
        ng_open_database_files::ListHolds(own->GetSecondaryFiles(), fileName, target, exists))
        return true;
    if (!ng_open_database_files::g_caseFilesLister)
        return false;
    XJStringArray caseFiles;
    ng_open_database_files::g_caseFilesLister(*database, caseFiles);
    return ng_open_database_files::ListHolds(caseFiles, fileName, target, exists);
}

namespace ng_open_database_files
{
// The first database of the data manager for which test(database, name)
// holds, or null.
XJDatabase* FirstDatabase(bool (*test)(const XJDatabase*, const XJString&),
                          const XJString& fileName)
{
    XJDataManager* manager = NGGetDataManager();
    if (!manager)
        return nullptr;
    XJDatabaseINPArray& databases = manager->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (test(databases[i], fileName))
            return databases[i];
    return nullptr;
}
} // namespace ng_open_database_files

XJDatabase* NGFindDatabaseReadingFile(const XJString& fileName)
{
    return ng_open_database_files::FirstDatabase(&NGDatabaseReadsFile, fileName);
}

bool NGDatabaseTakesFileName(const XJDatabase* database, const XJString& fileName)
{
    const XJDataInterface* source = database ? database->GetInterface() : nullptr;
    if (!source || !source->IsOpen() || fileName.IsBlank())
        return false;
    // The name a later open looks for, and the file a write through a link
    // would make.
    for (const XJString& name : {fileName, XJOutputTarget(fileName)})
    {
        std::error_code failed;
        const std::filesystem::path absolute = std::filesystem::absolute(~name, failed);
        if (!failed && source->IsFamilyMemberName(XJString(absolute.string().c_str())))
            return true;
    }
    return false;
}

XJDatabase* NGFindDatabaseTakingFileName(const XJString& fileName)
{
    return ng_open_database_files::FirstDatabase(&NGDatabaseTakesFileName, fileName);
}

XJString NGFamilyMemberText(const XJString& fileName, const XJDatabase& taking)
{
    return XJString::Format("The file \"%s\" would be read as a member of the open database "
                            "\"%s\" when it is opened again, and cannot be written; export to "
                            "another file",
                            ~fileName, ~taking.GetName());
}

XJString NGFileInUseText(const XJString& fileName, const XJDatabase& reading)
{
    return XJString::Format("The file \"%s\" is read by the open database \"%s\" and cannot be "
                            "written over; export to another file",
                            ~fileName, ~reading.GetName());
}

XJString NGFileInUseRefusal(const XJString& fileName)
{
    if (const XJDatabase* reading = NGFindDatabaseReadingFile(fileName))
        return NGFileInUseText(fileName, *reading);
    if (const XJDatabase* taking = NGFindDatabaseTakingFileName(fileName))
        return NGFamilyMemberText(fileName, *taking);
    return XJString("");
}
