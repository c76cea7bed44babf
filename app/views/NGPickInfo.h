// What the pages of picked and selected items share: finding an item's
// frame, part and data again, and reading its values. Private to the
// case's page builders.
#ifndef NGPICKINFO_H
#define NGPICKINFO_H

#include "XJOString.h"
#include "XJOValueTypes.h"

class NGViewCase;
class XJDataFEMElements;
class XJDataFEMModel;
class XJDataFEMPart;
class XJDataPartScalarResult;
class XJDataResultInfo;
class XJDataResultInfoINPArray;
class XJDatabaseMetaData;
class XJFrame;
class XJPart;
class XJSelectItem;

namespace ng_pick_info
{

// The engine stores an undefined value as the largest float.
inline bool IsUndefined(float x)
{
    return x > 2.99e38f;
}

// Why an item did not resolve; the pages show the matching message.
enum ResolveStatus
{
    kResolved = 0,
    kNoFrame,
    kNoPart,
    kNoFEMPart,
    kNoFEMModel,
    kNoFEMElements
};

// An item found again in the case. Selected items outlive regenerations,
// so every stored index is checked against what the case holds now.
struct ResolvedItem
{
    const XJFrame* frame = nullptr;
    const XJPart* part = nullptr;
    const XJDataFEMPart* fem = nullptr;
    const XJDataFEMElements* elements = nullptr;
    const XJDataFEMModel* model = nullptr;
    int partKey = -1;
    XJString partName;
};

// Fills what it finds in that order and stops at the first piece missing.
ResolveStatus Resolve(const NGViewCase& viewCase, const XJSelectItem& item, bool needElements,
                      ResolvedItem& out);
// The translated paragraph for a status other than kResolved.
XJString StatusMessage(const NGViewCase& viewCase, ResolveStatus status);

// The item's element in the resolved part; false with the message to show
// when the item does not resolve or its element index is past the part.
bool ResolveElement(const NGViewCase& viewCase, const XJSelectItem& item, ResolvedItem& r,
                    int& element, XJString& message);
// The element index of the item when it names an element of the resolved
// part, else -1; the same for the node index and the part's display nodes.
int CheckedElement(const ResolvedItem& r, int element);
int CheckedNode(const ResolvedItem& r, int node);
// The element's type code, or -1 outside the type table.
int ElementType(const XJDataFEMElements* elements, int element);
int TypeNumNodes(int type);
int TypeNumFaces(int type);
XJString TypeName(int type);

// The part name the metadata holds for the identity; the translated "N/A"
// when none.
XJString PartName(const NGViewCase& viewCase, const XJPartKey& key);
const XJDatabaseMetaData* MetaData(const NGViewCase& viewCase);
// The result info with that id in the list, or null.
const XJDataResultInfo* FindInfo(const XJDataResultInfoINPArray* list, int id);
// The info's name; the result id as text when no info answers to it.
XJString ResultName(const XJDataResultInfo* info, int id);

// The fringe result's values for the resolved part; null when the model has
// no such result or the part has no values of it.
const XJDataPartScalarResult* FringeValues(const NGViewCase& viewCase, const ResolvedItem& r,
                                           bool* modelHasResult);
// The scalar info of the fringe result when a fringe result is set and the
// metadata knows it; this is what decides whether tables get the column.
const XJDataResultInfo* FringeInfo(const NGViewCase& viewCase);

// Value readings; interpolated tells whether the value came from another
// mapping than the result's own.
float NodeValue(const XJDataPartScalarResult* values, int node, bool* interpolated);
float ElementValue(const XJDataPartScalarResult* values, const XJDataFEMElements* elements,
                   int element, bool* interpolated);
float ElementNodeValue(const XJDataPartScalarResult* values, const XJDataFEMElements* elements,
                       int element, int localNode, bool* interpolated);

// "<td>value</td>", "<td>Undefined</td>" or "<td>N/A</td>" (no values).
XJString ValueCell(const NGViewCase& viewCase, bool hasValues, float value, bool interpolated);
// The result value text or the translated "Undefined".
XJString ValueText(const NGViewCase& viewCase, float value, bool interpolated);

// A selected node as every table of it lists it: on a cut plane or
// iso-surface the picked point itself (no id, no node index), on a model
// part the node the item names. hasValues is false when the part has no
// values of the fringe result; value is then undefined.
struct NodeRow
{
    bool derived = false;
    ResolvedItem r;
    int node = -1;
    XJString idText;
    XJString partName;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool hasValues = false;
    float value = 3.4028235e38f;
    bool interpolated = false;
    // On a derived part: the vector where the point lies (x undefined when
    // the part has none).
    float vx = 3.4028235e38f, vy = 3.4028235e38f, vz = 3.4028235e38f;
};
// False when the item names no node of the case any more.
bool ResolveNodeRow(const NGViewCase& viewCase, const XJSelectItem& item, NodeRow& row);

// A selected element, or with a local node an element node, as the tables
// list it; coordinates are those of the item's node (undefined when it
// names none).
struct ElementRow
{
    ResolvedItem r;
    int element = -1;
    int type = -1;
    int local = -1;
    XJString idText;
    XJString nodeText;
    float x = 3.4028235e38f, y = 3.4028235e38f, z = 3.4028235e38f;
    bool hasValues = false;
    float value = 3.4028235e38f;
    bool interpolated = false;
};
// withNode reads the element node the item names; false when the item
// names no element of the case any more.
bool ResolveElementRow(const NGViewCase& viewCase, const XJSelectItem& item, bool withNode,
                       ElementRow& row);

} // namespace ng_pick_info

#endif
