/*
 * Holds one part's vector data by reference and answers every query through it, so an object
 * without data gives an unset mapping and null arrays instead of failing. The result id and scale
 * factor live here beside the data. Interpolation builds a fresh data object and then hands it to
 * the same setter that callers use.
 */
#include "XJOPartVectorResult.h"

#include "XJOVectorArrays.h"

#include <new>

XJPartVectorResult::XJPartVectorResult()
    : XJRefCountClass("XJPartVectorResult"), m_fScaleFactor(1.0f)
{
}

XJPartVectorResult::~XJPartVectorResult()
{
    m_data.Reset();
}

XJResultMapping XJPartVectorResult::GetMapping() const
{
    return m_data ? m_data->GetMapping() : XJ_RM_UNSET;
}

void XJPartVectorResult::SetDataPartResult(XJDataPartVectorResult* data)
{
    if (data == m_data.Get())
        return;
    m_data.Reset(data);
}

const XJVectorArray* XJPartVectorResult::GetOwnVectors() const
{
    return m_data ? m_data->GetVectors() : nullptr;
}

const XJVectorArray* XJPartVectorResult::GetNodeAverageVectors() const
{
    return m_data ? m_data->GetNodeAverageVectors() : nullptr;
}

const XJVectorArray* XJPartVectorResult::GetVectors(XJResultMapping mapping) const
{
    if (!m_data)
        return nullptr;
    // The result's own arrays are preferred. A per-node request on, say, per-element data falls
    // through to the node averages, and any other mismatch gives null.
    if (mapping == m_data->GetMapping())
        return m_data->GetVectors();
    return mapping == XJ_RM_PER_NODE ? m_data->GetNodeAverageVectors() : nullptr;
}

bool XJPartVectorResult::CreateInterpolatedResult(const XJPartVectorResult* a,
                                                  const XJPartVectorResult* b, float t)
{
    if (!a)
        return false;
    const XJDataPartVectorResult* da = a->m_data.Get();
    const XJDataPartVectorResult* db = b ? b->m_data.Get() : nullptr;
    // Arrays of another length belong to another mesh: refuse them.
    if (da && db && da->GetNumVectors() != db->GetNumVectors())
        return false;

    const XJResultID id = a->m_resultID;
    const float scale = a->m_fScaleFactor;
    XJRef<XJDataPartVectorResult> interpolated;
    if (da && db)
    {
        interpolated.Reset(new (std::nothrow) XJDataPartVectorResult);
        if (!interpolated)
            return XJAllocationError("XJPartVectorResult::CreateInterpolatedResult()",
                                     "XJOPartResults", __LINE__);
        interpolated->SetMapping(da->GetMapping());
        if (!interpolated->CreateInterpolatedResult(*da, *db, t))
            return false;
    }
    // The held data is replaced only after the interpolation has succeeded, so a or b may be this
    // object and a failure leaves it unchanged. If either side has no data, this clears the held
    // data and the call still answers true.
    SetDataPartResult(interpolated.Get());
    m_resultID = id;
    m_fScaleFactor = scale;
    return true;
}
