// What the properties objects of iso-surfaces and iso-volumes share: their
// engine object found by id in the kind's list, and the appearance, mapped
// result and visible-parts values they apply and read the same way. Each
// kind keeps its own values (the iso value, the bounds, contour lines) and
// its compute result, whose consequences differ.
#ifndef NGPOISOOBJECT_H
#define NGPOISOOBJECT_H

#include "NGPODerived.h"
#include "NGPropertiesObject.h"

#include <functional>

class XJDerivedObjectList;
class XJDerivedObjectSettings;
class XJFrameSetPartAttributes;

class NGPOIsoObject : public NGPropertiesObject
{
  public:
    // The property ids of a kind's shared values: the appearance by role
    // (-1 where the kind has none), the settings results, and one more
    // result of the kind's own (-1 for none) resolved as the others are.
    struct SharedIDs
    {
        int appearance[ng_po_derived::kColor + 1];
        ng_po_derived::SettingsIDs settings;
        int ownResult;
    };

    // The engine keeps no name of its own: only the tree and the pane show it.
    void ApplyName(int* updateFlags) override;

  protected:
    using NGPropertiesObject::NGPropertiesObject;

    // The record and attributes of this object's id in the list; false
    // outside a case with metadata, or when the list has no such object.
    bool FindInList(XJDerivedObjectList* list, int* index, XJDerivedObjectSettings** record,
                    XJFrameSetPartAttributes** attributes) const;
    // Applies a shared value to the object at index of the list: an
    // appearance value to its attributes, a mapped result to the list, the
    // visible-parts switch to its record. The compute result and the
    // kind's own result, resolved against the case's section, go to
    // applyResult, which answers the update flags. Any other id is an
    // internal error.
    bool ApplySharedValue(const SharedIDs& ids, NGPropVal& value, XJDerivedObjectList& list,
                          int index, XJDerivedObjectSettings& record,
                          XJFrameSetPartAttributes& attributes,
                          const std::function<int(int id, const XJResultID& result)>& applyResult,
                          int* status, int* updateFlags);
    // Reads a shared value from the record (compute being the kind's
    // compute result) or its attributes; any other id goes to readOwn with
    // the setter status to fill.
    bool ReadSharedValue(const SharedIDs& ids, NGPropVal& value,
                         const XJDerivedObjectSettings& record, const XJResultID& compute,
                         const XJFrameSetPartAttributes& attributes,
                         const std::function<void(int id, int* setterStatus)>& readOwn,
                         int* status);
};

#endif
