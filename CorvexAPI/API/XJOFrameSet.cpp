#include "XJOFrameSet.h"

XJFrameSet::XJFrameSet() : XJRefCountClass("XJFrameSet"), m_pDataManager(nullptr) {}

XJFrameSet::~XJFrameSet() {}

void XJFrameSet::PartAttributesChanged(int id)
{
    m_changedIDs.Add(id);
}
