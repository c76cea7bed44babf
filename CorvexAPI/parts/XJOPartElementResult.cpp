/*
 * Keeps one part's element data object behind a reference that may be empty, and forwards both
 * range queries to it, reporting false while none is set.
 */
#include "XJOPartElementResult.h"

#include "XJODataElementResults.h"

XJPartElementResult::XJPartElementResult()
    : XJRefCountClass("XJPartElementResult"), m_fScaleFactor(1.0f)
{
}

XJPartElementResult::~XJPartElementResult()
{
    m_data.Reset();
}

void XJPartElementResult::SetDataPartResult(XJDataPartElementResult* data)
{
    // Reset is not called with the object already held.
    if (data == m_data.Get())
        return;
    m_data.Reset(data);
}

bool XJPartElementResult::GetValueRange(XJFloatRange& range) const
{
    if (!m_data)
        return false;
    m_data->GetValueRange(range);
    return true;
}

bool XJPartElementResult::GetMagnitudeRange(XJFloatRange& range) const
{
    if (!m_data)
        return false;
    m_data->GetVectorLengthRange(range);
    return true;
}
