// Stand-in for the frame set until the real one is built: it only records
// the part-attribute ids reported to it and names the data manager whose
// images part attributes look up. Replace this file with the frame set.
#ifndef XJOFRAMESET_H
#define XJOFRAMESET_H

#include "XJOArray.h"
#include "XJOObject.h"

class XJDataManager;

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

    XJDataManager* GetDataManager() const { return m_pDataManager; }
    void SetDataManager(XJDataManager* manager) { m_pDataManager = manager; }

  private:
    XJIntArray m_changedIDs;
    XJDataManager* m_pDataManager;
};

#endif
