/*
 * Keeps a list of reported attribute ids and a list of part attribute records that it deletes with
 * itself.
 */
#include "XJOFrameSet.h"

#include "XJOFrameSetPartAttributes.h"

XJFrameSet::XJFrameSet() : XJRefCountClass("XJFrameSet"), m_pDataManager(nullptr) {}

XJFrameSet::~XJFrameSet()
{
    // The array holds plain pointers, so destroying it would not delete the records.
    for (int i = 0; i < m_partAttributes.GetNumItems(); ++i)
        delete m_partAttributes[i];
}

void XJFrameSet::PartAttributesChanged(int id)
{
    // Duplicates are not filtered: an id reported twice is listed twice.
    m_changedIDs.Add(id);
}

XJFrameSetPartAttributes* XJFrameSet::GetPartAttributes(int i) const
{
    return i >= 0 && i < m_partAttributes.GetNumItems() ? m_partAttributes[i] : nullptr;
}

int XJFrameSet::AddPartAttributes(XJFrameSetPartAttributes* attributes)
{
    const int n = m_partAttributes.GetNumItems();
    if (!m_partAttributes.SetSize(n + 1))
    {
        delete attributes;
        return -1;
    }
    m_partAttributes[n] = attributes;
    return n;
}
