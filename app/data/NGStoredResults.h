// The results and states a workspace or a reload kept by id and name, found
// again in the metadata as the file now gives it: an id counts only while the
// file still gives it the stored name, as a part's id does (NGStoredItems.h),
// since a file written anew may number its results and states otherwise.
#ifndef NGSTOREDRESULTS_H
#define NGSTOREDRESULTS_H

#include "NGStoredItems.h"

#include "XJOString.h"

class XJDataResultInfoINPArray;
class XJDatabaseMetaData;

// The result lists of the metadata, numbered as XJDataResultInfo::m_resultType
// numbers them.
enum class NGResultKind
{
    kScalar = 0,
    kVector = 1,
    kDisplacement = 2,
    kVisibility = 3,
    kTensor = 4,
    kElement = 5
};

// The metadata's list of that kind (null for a null metadata).
const XJDataResultInfoINPArray* NGResultList(const XJDatabaseMetaData* meta, NGResultKind kind);

// A stored result found again: by its id while the file gives that id the
// stored name (or when no name was stored); else the one result of that name
// at another id (kByName); else kItemGone (none, or two, of that name).
// Group headings are never taken. kNoModel for a null metadata. foundID gets
// the id found, -1 when not found.
NGFound NGFindStoredResult(const XJDatabaseMetaData* meta, NGResultKind kind, int storedID,
                           const XJString& storedName, int* foundID);
// The stored result's name as the metadata knows it now, "" when not there.
XJString NGResultName(const XJDatabaseMetaData* meta, NGResultKind kind, int id);

// A state as a workspace or a reload keeps it.
struct NGStoredState
{
    int id = -1;
    // "" when no name was kept.
    XJString name;
    bool hasValue = false;
    float value = 0.0f;
};

// A stored state found again: by its id while the file gives that id the
// stored name (when no name was kept: the stored reference value; when
// neither: the id alone); else the one state of that name (kByName); else the
// one state of the stored reference value (kByName, *byValue set); else
// kItemGone. Group headings are never taken. foundID gets the id found, -1
// when not found.
NGFound NGFindStoredState(const XJDatabaseMetaData* meta, const NGStoredState& stored, int* foundID,
                          bool* byValue = nullptr);
// What to keep of a state of the metadata now (id, name, reference value).
NGStoredState NGKeepState(const XJDatabaseMetaData* meta, int id);

#endif
