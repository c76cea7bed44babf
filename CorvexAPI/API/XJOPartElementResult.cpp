/*
 * Shares a part's element result by reference count and passes range queries on to it.
 */
#include "XJOPartElementResult.h"

#include "XJODataElementResults.h"

XJPartElementResult::XJPartElementResult()
    : XJRefCountClass("XJPartElementResult"), m_fScaleFactor(1.0f), m_pData(nullptr)
{
}

XJPartElementResult::~XJPartElementResult()
{
    XJRefCountClass::Release(m_pData);
}

void XJPartElementResult::SetDataPartResult(XJDataPartElementResult* data)
{
    // Without this test, setting the same result again could destroy it in the release before the
    // retain.
    if (data == m_pData)
        return;
    XJRefCountClass::Release(m_pData);
    m_pData = data;
    XJRefCountClass::Retain(m_pData);
}

bool XJPartElementResult::GetValueRange(XJFloatRange& range) const
{
    // With no result attached the caller's range is left untouched.
    if (!m_pData)
        return false;
    m_pData->GetValueRange(range);
    return true;
}

bool XJPartElementResult::GetMagnitudeRange(XJFloatRange& range) const
{
    if (!m_pData)
        return false;
    m_pData->GetVectorLengthRange(range);
    return true;
}
