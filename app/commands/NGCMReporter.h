// What the report-builder commands share with the application: the
// package that comes back with a situation (an XJFx archive in memory with
// its source-info entries) and how it is read. The commands themselves are
// operations of the export module (NGCMExport::Rep*, NGCMExport::Reporter).
#ifndef NGCMREPORTER_H
#define NGCMREPORTER_H

#include "XJOPropertyGroupAPI.h"
#include "XJOString.h"

#include <memory>
#include <utility>
#include <vector>

class XJDataResultInfoINPArray;
class XJDataResultSectionInfoINPArray;
class XJDatabaseMetaData;
class XJFrameSet;
class XJResultID;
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

// A situation the builder sent opened as a case in a view of its own, bound
// to the analysis it was captured from; false when a step failed (the
// commands have reported why) or the package was no package.
bool NGOpenReporterSituation(const XJString& situation, const XJUbyteArray& bytes);
// The situation brought up to date with the current analysis and sent back
// ("rep update3d" without waiting); false when that failed.
bool NGUpdateReporterSituation(const XJString& situation, const XJUbyteArray& bytes);
// The current result of the captured one's name: (-1, -1) when the id is
// not captured or the name no longer occurs. With the current section list
// and a section id not negative, the section stays when the list has it,
// else it is the list's first; otherwise it is -1.
XJResultID NGMapSituationResult(const XJDataResultInfoINPArray& captured, const XJResultID& id,
                                const XJDataResultInfoINPArray& current,
                                const XJDataResultSectionInfoINPArray* currentSections = nullptr);
// The view case's references (its generator's results and states, its cut
// planes', iso-surfaces' and particle traces' results) moved from the
// captured analysis onto the current one; what has no counterpart becomes
// undefined or leaves its list.
void NGMapSituationCase(XJFrameSet& viewCase, const XJDatabaseMetaData& captured,
                        const XJDatabaseMetaData& current);
// The generator's states (ids of captured (id, time) states) as states of
// the current list: by equal time, else the nearest; the first and last
// captured state always map to the first and last current one.
std::vector<int> NGMapSituationStates(const std::vector<std::pair<int, float>>& captured,
                                      const std::vector<int>& generatorStates,
                                      const std::vector<std::pair<int, float>>& current);

#endif
