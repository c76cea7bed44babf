// What the report-builder commands share with the application: the
// package that comes back with a situation (an XJFx archive in memory with
// its source-info entries) and how it is read. The commands themselves are
// operations of the export module (NGCMExport::Rep*, NGCMExport::Reporter).
#ifndef NGCMREPORTER_H
#define NGCMREPORTER_H

#include "XJOPropertyGroupAPI.h"
#include "XJOString.h"

#include <memory>

class XJDatabaseMetaData;
class XJUbyteArray;

struct NGSituationPackage
{
    NGSituationPackage();
    ~NGSituationPackage();
    // The file of the database the situation was captured from; blank
    // without "SourceInfo.xml" or its element.
    XJString analysisFileName;
    XJPropertyGroupAPI properties;
    // Only when asked for.
    std::unique_ptr<XJDatabaseMetaData> metaData;
    bool hasSourceInfo = false;
};

// Limits on what a package may make this side inflate, checked against the
// archive's directory before anything is extracted.
const unsigned int kSituationMaxEntryBytes = 256u * 1024u * 1024u;
const unsigned long long kSituationMaxTotalBytes = 1024ull * 1024ull * 1024ull;

// False, and nothing read, for bytes that are not an archive, an archive
// whose entries pass the limits, or entries that cannot be read.
bool NGReadSituationPackage(const XJUbyteArray& bytes, bool withMetaData,
                            NGSituationPackage& package);

#endif
