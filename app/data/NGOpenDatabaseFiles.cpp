#include "NGOpenDatabaseFiles.h"

#include "NGDatabase.h"
#include "NGGlobals.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOString.h"

#include <filesystem>
#include <system_error>

namespace ng_open_database_files
{
bool ListHolds(const XJStringArray& files, const XJString& fileName,
               const std::filesystem::path& target)
{
    for (int k = 0; k < files.GetNumItems(); ++k)
    {
        if (files[k] == fileName)
            return true;
        std::error_code failed;
        if (!target.empty() &&
            std::filesystem::weakly_canonical(std::filesystem::path(~files[k]), failed) == target)
            return true;
    }
    return false;
}
} // namespace ng_open_database_files

bool NGDatabaseReadsFile(const XJDatabase* database, const XJString& fileName)
{
    if (!database || fileName.IsBlank())
        return false;
    std::error_code ignored;
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(std::filesystem::path(~fileName), ignored);
    if (ng_open_database_files::ListHolds(database->GetFileNames(), fileName, target))
        return true;
    // The files opened beside the main one are read as long as it is.
    const auto* own = dynamic_cast<const NGDatabase*>(database);
    return own && ng_open_database_files::ListHolds(own->GetSecondaryFiles(), fileName, target);
}

XJDatabase* NGFindDatabaseReadingFile(const XJString& fileName)
{
    XJDataManager* manager = NGGetDataManager();
    if (!manager)
        return nullptr;
    XJDatabaseINPArray& databases = manager->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (NGDatabaseReadsFile(databases[i], fileName))
            return databases[i];
    return nullptr;
}

XJString NGFileInUseText(const XJString& fileName, const XJDatabase& reading)
{
    return XJString::Format("The file \"%s\" is read by the open database \"%s\" and cannot be "
                            "written over; export to another file",
                            ~fileName, ~reading.GetName());
}

XJString NGFileInUseRefusal(const XJString& fileName)
{
    const XJDatabase* reading = NGFindDatabaseReadingFile(fileName);
    return reading ? NGFileInUseText(fileName, *reading) : XJString("");
}
