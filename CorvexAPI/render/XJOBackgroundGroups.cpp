// A background's settings as the API property group they travel in.
#include "XJOBackground.h"

#include "XJOPropertyGroupAPI.h"

bool XJBackground::GetPropertyGroup(XJPropertyGroupAPI& group, int viewID) const
{
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, viewID);
    group.SetInt(kTypeID, m_iType, true);
    for (int i = 0; i < 6; ++i)
        group.SetColor(kEmptyViewColorID + i, m_aColors[i], true);
    return true;
}

// Values are applied in group order, so a later duplicate wins. Each colour goes through
// StoreColor and notifies the owner.
bool XJBackground::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        const int id = value->GetId();
        if (id == kTypeID)
            SetType(value->GetInt(), false);
        else if (id >= kEmptyViewColorID && id < kEmptyViewColorID + 6)
            StoreColor(id - kEmptyViewColorID, value->GetColor());
    }
    return true;
}
