// A user set saved with the project: one archive entry "%d-%d.set" of
// little-endian 32-bit integers, the set id, its type, the item count n
// and six integers per item (model, state, geometry, part, index,
// sub-index). Reading checks every count against the bytes there are.
#ifndef NGSETENTRIES_H
#define NGSETENTRIES_H

#include "XJOString.h"
#include "XJOValueTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class XJDataSet;
class XJDatabase;

// The set tag bits: set editing raises the first (such sets are saved);
// a set that no file lists, made by the set commands or brought back by a
// project, carries the second too.
enum
{
    kNGSetUserModified = 1,
    kNGSetUserMade = 2
};

struct NGSetEntry
{
    int setID = -1;
    int type = 0;
    std::vector<XJPartItem> items;
};

XJString NGSetEntryName(int databaseID, int setID);
bool NGIsSetUserModified(const XJDataSet& set);
void NGMarkSetUserModified(XJDataSet& set);
bool NGIsSetUserMade(const XJDataSet& set);
// Also marks it modified.
void NGMarkSetUserMade(XJDataSet& set);
// 12 + 24 n bytes.
std::vector<uint8_t> NGWriteSetEntry(const XJDataSet& set);
// 0 when read; else 1007 with the reason in error: "Wrong number of bytes
// in the set data file", "Set ID in data does not match", or a negative
// item count.
int NGReadSetEntry(const uint8_t* data, size_t length, int expectedID, NGSetEntry& entry,
                   XJString& error);
// The database's set of the entry's id (made when missing) takes the
// entry's type and items (ordered, repeats dropped) and the name, through
// its set-info entry (made when missing, and then the set counts as made by
// the user), and is marked modified by the user. 0, or 1002 when something
// could not be allocated.
int NGApplySetEntry(XJDatabase& database, const NGSetEntry& entry, const XJString& name);

// Where a stored set the user changed or made goes in the database as its
// file lists the sets now, at a workspace open and a reload alike. A set of
// the file (fileName: the name the file gave it) goes to the file's set of
// that id while the file still gives the id that name, else to the one set
// of that name; a set of the user's own (fileName ""), or a file set the
// file no longer lists, keeps its id unless the file now gives the id a set
// of its own, and then takes the lowest free id: the file's set stays.
// heldElsewhere tells the ids other stored sets keep.
struct NGSetPlace
{
    int id = -1;
    // It is the file's set (the set-info entry stands).
    bool fileSet = false;
};
NGSetPlace NGPlaceStoredSet(const XJDatabase& database, int storedID, const XJString& fileName,
                            const std::function<bool(int)>& heldElsewhere);

#endif
