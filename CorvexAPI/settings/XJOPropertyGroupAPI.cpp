// Property groups of the API: the target ids per group type and the
// sub-group ids.
#include "XJOPropertyGroupAPI.h"

#include <new>

namespace XJPropertyGroupAPIImpl
{
// Target ids per group type 100..129; -1: the type has none.
const int kTargetCounts[30] = {1, 1, 1, 1, 2, 1, -1, 1, 3, 3, 4, 5, 2, 2, 1,
                               2, 2, 2, 2, 4, 1, 2,  2, 3, 3, 2, 3, 1, 1, 2};
const int kFirstType = 100;
const int kLastType = 129;
// Types above this one belong to the application.
const int kLastEngineType = 499;
} // namespace XJPropertyGroupAPIImpl

XJPropertyGroupAPI::XJPropertyGroupAPI() : XJPropertyGroup(-1, -1) {}

XJPropertyGroupAPI::~XJPropertyGroupAPI()
{
    m_targetIDs.Free();
}

int XJPropertyGroupAPI::GetTypeTargetCount(int type)
{
    using namespace XJPropertyGroupAPIImpl;
    if (type < kFirstType || type > kLastType)
        return -1;
    return kTargetCounts[type - kFirstType];
}

bool XJPropertyGroupAPI::SetGroupType(int type)
{
    SetType(type);
    const int count = GetTypeTargetCount(type);
    if (count < 0)
    {
        m_targetIDs.Free();
        return true;
    }
    if (!m_targetIDs.SetSize(count, -1, true))
        return false;
    m_targetIDs.Fill(kUnsetTargetID);
    return true;
}

void XJPropertyGroupAPI::SetTargetID(int index, int id)
{
    if (index >= 0 && index < m_targetIDs.GetNumItems())
        m_targetIDs[index] = id;
}

int XJPropertyGroupAPI::GetTargetID(int index) const
{
    if (index >= 0 && index < m_targetIDs.GetNumItems())
        return m_targetIDs[index];
    return kUnsetTargetID;
}

bool XJPropertyGroupAPI::SetNumTargetIDs(int count)
{
    // A new allocation holds whatever memory held before; an id read from
    // it would name some random object.
    const bool reallocated = count != m_targetIDs.GetNumAllocated();
    if (!m_targetIDs.SetSize(count, -1, true))
        return false;
    if (reallocated)
        m_targetIDs.Fill(kUnsetTargetID);
    return true;
}

void XJPropertyGroupAPI::CopyTargetIDs(const XJIntArray& ids)
{
    if (&ids != &m_targetIDs)
        m_targetIDs = ids;
}

bool XJPropertyGroupAPI::CopyWithTargetIDs(const XJPropertyGroupAPI& other)
{
    CopyTargetIDs(other.m_targetIDs);
    return CopyFrom(other);
}

bool XJPropertyGroupAPI::IsComplete() const
{
    const int type = GetType();
    const int count = m_targetIDs.GetNumItems();
    if (type <= XJPropertyGroupAPIImpl::kLastEngineType && count != GetTypeTargetCount(type))
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (m_targetIDs[i] == kUnsetTargetID)
            return false;
    }
    return true;
}

bool XJPropertyGroupAPI::AddGroup(XJPropertyGroup* subGroup)
{
    if (!subGroup)
        return false;
    if (subGroup->GetId() < 0)
        subGroup->SetId(GetNextFreeSubGroupId());
    return AddSubGroup(subGroup);
}

XJPropertyGroupAPI* XJPropertyGroupAPI::AddCreateGroup(int id, int type)
{
    XJPropertyGroupAPI* group = new (std::nothrow) XJPropertyGroupAPI;
    if (!group)
    {
        // The location the allocation traces have always named.
        XJAllocationError("XJPropertyGroupAPI::AddCreateGroup()", "XJOAPIProperties", 356);
        return nullptr;
    }
    group->SetId(id);
    group->SetType(type);
    if (!AddGroup(group))
    {
        delete group;
        return nullptr;
    }
    return group;
}
