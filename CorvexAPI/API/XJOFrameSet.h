// Stand-in for the frame set until the real one is built: it only records
// the part-attribute ids reported to it and names the data manager whose
// images part attributes look up. Replace this file with the frame set.
#ifndef XJOFRAMESET_H
#define XJOFRAMESET_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJDataManager;
class XJFrameSetPartAttributes;

class XJFrameSet : public XJRefCountClass
{
  public:
    XJFrameSet();
    ~XJFrameSet() override;

    XJFrameSet(const XJFrameSet&) = delete;
    XJFrameSet& operator=(const XJFrameSet&) = delete;

    void PartAttributesChanged(int id);
    // The ids reported so far, in order.
    const XJIntArray& GetChangedPartAttributeIDs() const { return m_changedIDs; }
    void ClearChangedPartAttributeIDs() { m_changedIDs.Remove(0, -1); }

    // The display attributes of part index i, owned here; null outside the
    // list.
    XJFrameSetPartAttributes* GetPartAttributes(int i) const;
    int GetNumPartAttributes() const { return m_partAttributes.GetNumItems(); }
    // Takes ownership; the new index, or -1 when the list cannot grow (the
    // record is then deleted).
    int AddPartAttributes(XJFrameSetPartAttributes* attributes);

    XJDataManager* GetDataManager() const { return m_pDataManager; }
    void SetDataManager(XJDataManager* manager) { m_pDataManager = manager; }

  private:
    XJIntArray m_changedIDs;
    XJOArray<XJFrameSetPartAttributes*> m_partAttributes;
    XJDataManager* m_pDataManager;
};

#endif
