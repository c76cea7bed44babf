/*
 * Holds a counted reference to a part's vector data and answers look-ups by mapping; without data
 * the getters give null or XJ_RM_UNSET. The data object can be shared, so SetDataPartResult swaps
 * the reference held here and the destructor gives it up.
 */
#include "XJOPartVectorResult.h"

#include "XJOVectorArrays.h"

#include <new>

XJPartVectorResult::XJPartVectorResult()
    : XJRefCountClass("XJPartVectorResult"), m_fScaleFactor(1.0f), m_pData(nullptr)
{
}

XJPartVectorResult::~XJPartVectorResult()
{
    XJRefCountClass::Release(m_pData);
}

XJResultMapping XJPartVectorResult::GetMapping() const
{
    return m_pData ? m_pData->GetMapping() : XJ_RM_UNSET;
}

void XJPartVectorResult::SetDataPartResult(XJDataPartVectorResult* data)
{
    // Setting the same object again must stop here: releasing it first could drop its last
    // reference and leave Retain with a dead pointer.
    if (data == m_pData)
        return;
    XJRefCountClass::Release(m_pData);
    m_pData = data;
    XJRefCountClass::Retain(m_pData);
}

const XJVectorArray* XJPartVectorResult::GetOwnVectors() const
{
    return m_pData ? m_pData->GetVectors() : nullptr;
}

const XJVectorArray* XJPartVectorResult::GetNodeAverageVectors() const
{
    return m_pData ? m_pData->GetNodeAverageVectors() : nullptr;
}

const XJVectorArray* XJPartVectorResult::GetVectors(XJResultMapping mapping) const
{
    if (!m_pData)
        return nullptr;
    if (mapping == m_pData->GetMapping())
        return m_pData->GetVectors();
    // Averages stand in only for a per-node request on data mapped otherwise; other mismatches
    // give null.
    return mapping == XJ_RM_PER_NODE ? m_pData->GetNodeAverageVectors() : nullptr;
}

bool XJPartVectorResult::CreateInterpolatedResult(const XJPartVectorResult* a,
                                                  const XJPartVectorResult* b, float t)
{
    if (!a)
        return false;
    const XJDataPartVectorResult* da = a->m_pData;
    const XJDataPartVectorResult* db = b ? b->m_pData : nullptr;
    // Arrays of another length belong to another mesh: refuse them.
    if (da && db && da->GetNumVectors() != db->GetNumVectors())
        return false;

    const XJResultID id = a->m_resultID;
    const float scale = a->m_fScaleFactor;
    XJDataPartVectorResult* interpolated = nullptr;
    if (da && db)
    {
        interpolated = new (std::nothrow) XJDataPartVectorResult;
        if (!interpolated)
            return XJAllocationError("XJPartVectorResult::CreateInterpolatedResult()",
                                     "XJOPartResults", __LINE__);
        // This local reference keeps the new object alive until SetDataPartResult has taken its
        // own; each way out below releases it.
        XJRefCountClass::Retain(interpolated);
        interpolated->SetMapping(da->GetMapping());
        if (!interpolated->CreateInterpolatedResult(*da, *db, t))
        {
            XJRefCountClass::Release(interpolated);
            return false;
        }
    }
    // Unless both sides have data, interpolated is still null here: the old data is dropped, ID
    // and scale come from a, and the call succeeds.
    SetDataPartResult(interpolated);
    XJRefCountClass::Release(interpolated);
    m_resultID = id;
    m_fScaleFactor = scale;
    return true;
}
