#include "XJOPartHolder.h"

namespace XJPartHolderImpl
{
// The answers for a part in no frame.
class Unheld : public XJPartHolder
{
};

const Unheld g_unheld;
// Constant-initialised, so answers installed by another file's start-up
// code hold whatever order the start-up runs in.
const XJPartHolder* g_pHolder = nullptr;
} // namespace XJPartHolderImpl

const XJPartHolder& XJPartHolder::Get()
{
    return XJPartHolderImpl::g_pHolder ? *XJPartHolderImpl::g_pHolder
                                       : XJPartHolderImpl::g_unheld;
}

void XJPartHolder::Install(const XJPartHolder* holder)
{
    XJPartHolderImpl::g_pHolder = holder;
}

XJFrameSet* XJPartHolder::GetFrameSet(const XJFrame*) const
{
    return nullptr;
}

XJDataState* XJPartHolder::GetDataState(const XJFrame*) const
{
    return nullptr;
}

XJFrameSetPartAttributes* XJPartHolder::GetPartAttributes(const XJFrameSet*, int, int) const
{
    return nullptr;
}

int XJPartHolder::GetFrameSetID(const XJFrameSet*) const
{
    return -1;
}

bool XJPartHolder::GetSameNormalPerFace(const XJFrameSet*) const
{
    return false;
}
