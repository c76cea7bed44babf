// What the user made names parts, nodes, elements and sets of a database:
// a set's items, an annotation's anchors, a curve's item, a way point, a
// part's or set's name and settings. A workspace and a reload keep such a
// reference and find it again here, in the database as it is now: the part
// by its id (and its file name, so that an id that now names another part
// is told apart), the node or element by its id, and the stored index only
// when no id was kept (older workspaces). What is not found is collected,
// so that the caller gives one warning per object naming what went.
#ifndef NGSTOREDITEMS_H
#define NGSTOREDITEMS_H

#include "XJOString.h"
#include "XJOValueTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class XJDataFEMGeometry;
class XJDataFEMGeometryPArray;
class XJDataFEMPart;
class XJDatabase;
class XJDatabaseMetaData;
class XJFrame;

// One stored reference to a part, or to a node or element of it.
struct NGStoredItem
{
    // The item type codes that sets and item values use.
    enum
    {
        kPart = 0,
        kNode = 1,
        kElement = 4,
        // An element's node: the element, with the node's place in it as
        // the sub-index.
        kElementNode = 5
    };

    int type = kNode;
    // Geometry and part as stored; model and state are carried through.
    XJIdQuad part;
    // The part's name in its file when stored; empty when none was kept.
    XJString partName;
    // The node's or element's id; -1 when none was kept (the part lists no
    // ids, or an older workspace): then the index is all there is.
    int id = -1;
    int index = -1;
    uint8_t subIndex = XJPartItem::kNoSubIndex;
};

// How a stored reference was found.
enum class NGFound
{
    // By the ids kept with it.
    kByID,
    // The part by its file name, at another id (an id is only a place in
    // some formats); the item then by its id.
    kByName,
    // By the stored index, as no id was kept: right only when the file did
    // not change.
    kByIndex,
    // Not found: its part is gone (or its id names a part of another
    // file name) and no other part holds the item's id alone.
    kPartGone,
    // Not found: its part stands but no longer holds the item.
    kItemGone,
    // Nothing is loaded to look in.
    kNoModel
};

inline bool NGIsFound(NGFound found)
{
    return found == NGFound::kByID || found == NGFound::kByName || found == NGFound::kByIndex;
}

// What one object lost: the items, parts, sets and other things (a result,
// a state) that are not in the database any more, in the order met.
class NGWhatWent
{
  public:
    void AddItem(const NGStoredItem& item);
    void AddPart(int partID, const XJString& name);
    void AddSet(int setID, const XJString& name);
    // Anything else, as it should read: "result "Von Mises stress"".
    void AddText(const XJString& text);
    // A reference found only by its stored index (see NGFound::kByIndex).
    void AddFoundByIndex() { ++m_iByIndex; }
    // Notes the miss of a lookup; nothing for a reference found.
    void Add(NGFound found, const NGStoredItem& item);

    bool IsEmpty() const;
    // The things named (a text counts one).
    int GetCount() const;
    int GetNumFoundByIndex() const { return m_iByIndex; }
    // "node 31", "nodes 31, 33 and element 21", "part "Shell4" (id 3)";
    // long id lists end in "and 12 more". Empty when nothing went.
    XJString Describe() const;
    void Clear();

  private:
    struct Kind
    {
        std::string singular;
        std::string plural;
        std::vector<std::string> names;
    };
    void Append(const char* singular, const char* plural, const std::string& name);
    std::vector<Kind> m_kinds;
    int m_iByIndex = 0;
};

// The one warning for one object:
//   <kind> "<object>" of case "<case>": <what went> not in "<database>"; <consequence>
// ("of case ..." left out for a blank case name, "; ..." for a blank
// consequence). Empty when nothing went.
XJString NGWhatWentWarning(const char* kind, const XJString& object, const XJString& caseName,
                           const XJString& databaseName, const NGWhatWent& went,
                           const char* consequence);

// Finds stored references in the model as it is now: in the geometries a
// database has loaded, or those a frame's parts stand on, with the part
// names the metadata gives. Id lookups are indexed on first use, so one
// finder serves many references of one model; it is to be dropped once the
// model changes.
class NGStoredItemFinder
{
  public:
    NGStoredItemFinder(const XJDatabase* database);
    NGStoredItemFinder(const XJFrame* frame, const XJDatabaseMetaData* meta);
    NGStoredItemFinder(const XJDataFEMGeometryPArray& geometries, const XJDatabaseMetaData* meta);
    ~NGStoredItemFinder();
    NGStoredItemFinder(const NGStoredItemFinder&) = delete;
    NGStoredItemFinder& operator=(const NGStoredItemFinder&) = delete;

    // Whether a model is loaded to look in.
    bool HasModel() const { return !m_geometries.empty(); }

    // The part the stored one is now: the part of its id in its geometry
    // (else in another loaded one) when its file name is the stored one or
    // none was stored; else the one part of the stored file name. kByID,
    // kByName or kPartGone (also without a model: kNoModel).
    NGFound FindPart(const XJIdQuad& stored, const XJString& storedName, XJIdQuad* found) const;
    // The item: in its part (found as above) by its id, else, when the
    // part is gone or no longer holds the id, in the one part that holds
    // it; by its index only when no id was stored. found keeps the stored
    // model, state and sub-index.
    NGFound FindItem(const NGStoredItem& stored, XJPartItem* found) const;
    // FindItem, a miss noted in went.
    bool FindItem(const NGStoredItem& stored, XJPartItem* found, NGWhatWent& went) const;

    // What to store of an item of the model as it is now: its ids and its
    // part's file name. The id stays -1 when the part lists no ids; false
    // when the model has no such part or item.
    bool Keep(const XJPartItem& item, int type, NGStoredItem* stored) const;

    // The data part of the geometry and part ids; null when not loaded.
    const XJDataFEMPart* GetPart(const XJPartKey& key) const;

  private:
    struct Index;
    const Index& IndexOf(const XJDataFEMPart& part, int type) const;
    int IndexOfID(const XJDataFEMPart& part, int type, int id) const;
    XJString FileName(const XJDataFEMPart& part) const;

    std::vector<const XJDataFEMGeometry*> m_geometries;
    const XJDatabaseMetaData* m_pMeta;
    mutable std::unordered_map<const void*, std::unique_ptr<Index>> m_indices;
};

// The stored part by the metadata alone (nothing need be loaded), by the
// rule of NGStoredItemFinder::FindPart: kByID, kByName, kPartGone or, without
// metadata, kNoModel.
NGFound NGFindStoredPart(const XJDatabaseMetaData* meta, const XJPartKey& stored,
                         const XJString& storedName, XJPartKey* found);

// The stored set of a set id and its file name, as the metadata lists it
// now: kByID when the id lists a set of that name (or none was stored),
// kByName when the name is listed at another id alone, else kPartGone.
NGFound NGFindStoredSet(const XJDatabaseMetaData* meta, int setID, const XJString& storedName,
                        int* foundID);

// The names the file gives its parts and sets, apart from the names the
// user gave, which are handed to the metadata: noted by NGNoteFileNames,
// which the database calls each time it has read its metadata from the
// file, before any name is handed on. Without a note, the metadata's name.
void NGNoteFileNames(const XJDatabase& database);
XJString NGPartFileName(const XJDatabase* database, const XJPartKey& key);
XJString NGSetFileName(const XJDatabase* database, int setID);

#endif
