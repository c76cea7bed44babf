/*
 * Gives parts a host to ask even when none is installed: Get falls back to a static object whose
 * class overrides nothing, so the base methods answer null, zero or false. Callers can therefore
 * use the result of Get without a null test, but must test the answers themselves. Install swaps
 * one shared pointer, which takes effect at the next Get.
 */
#include "XJOPartHost.h"

namespace XJPartHostImpl
{
// The answers of a part in no frame set.
class Unhosted : public XJPartHost
{
};

const Unhosted g_unhosted;
// Constant-initialised, so a frame made during another file's start-up
// code installs its host for good.
const XJPartHost* g_pHost = nullptr;
} // namespace XJPartHostImpl

const XJPartHost& XJPartHost::Get()
{
    return XJPartHostImpl::g_pHost ? *XJPartHostImpl::g_pHost : XJPartHostImpl::g_unhosted;
}

void XJPartHost::Install(const XJPartHost* host)
{
    // Only the pointer is kept, so the host must outlive its use here; null brings back the
    // default answers.
    XJPartHostImpl::g_pHost = host;
}

const XJFrameSetAttributes* XJPartHost::GetAttributes(const XJFrameSet*) const
{
    return nullptr;
}

XJScalarSettings* XJPartHost::GetScalarSettings(const XJFrameSet*, XJResultID&) const
{
    return nullptr;
}

XJVectorSettings* XJPartHost::GetVectorSettings(const XJFrameSet*, const XJResultID&) const
{
    return nullptr;
}

XJColorLegend* XJPartHost::GetColorLegend(const XJFrameSet*, int, XJResultID&) const
{
    return nullptr;
}

XJClipPlaneManager* XJPartHost::GetClipPlaneManager(const XJFrameSet*) const
{
    return nullptr;
}

bool XJPartHost::GetSelectionLook(const XJFrameSet*, XJPartSelectionLook&) const
{
    // The look is left untouched, so the caller still holds the values it passed in.
    return false;
}

bool XJPartHost::GetSetFilter(const XJFrameSet*, XJPartSetFilter&) const
{
    return false;
}

int XJPartHost::GetNumParts(const XJFrame*) const
{
    return 0;
}

const XJPart* XJPartHost::GetPart(const XJFrame*, int) const
{
    return nullptr;
}

XJDataPartScalarResult* XJPartHost::GetDataPartScalarResult(const XJFrame*, const XJIdQuad&,
                                                            const XJResultID&) const
{
    return nullptr;
}

XJDataPartVectorResult* XJPartHost::GetDataPartVectorResult(const XJFrame*, const XJIdQuad&,
                                                            const XJResultID&) const
{
    return nullptr;
}
