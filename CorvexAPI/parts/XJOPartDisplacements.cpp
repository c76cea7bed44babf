/*
 * Holds the displaced display nodes of a part together with their data result, and fills both by
 * interpolating between two node sets. CreateInterpolatedFromPair takes result ID and scale from
 * its first state and passes the nodes to CreateInterpolatedDisplacements, which compares node
 * counts and takes references before InterpolateNodes lets the old pair go. InterpolateNodes then
 * hands one interpolated node set to both the display nodes and the data result.
 */
#include "XJOPartDisplacements.h"

#include "XJODataPartResults.h"
#include "XJODisplayNodes.h"

#include <new>

XJPartDisplacements::XJPartDisplacements()
    : XJRefCountClass("XJPartDisplacements"), m_iResultID(-1)
{
}

XJPartDisplacements::~XJPartDisplacements() = default;

void XJPartDisplacements::SetDisplayNodes(XJDisplayNodes* nodes)
{
    m_displayNodes.Reset(nodes);
}

void XJPartDisplacements::SetDataResult(XJDataPartDisplacements* data)
{
    m_data.Reset(data);
}

bool XJPartDisplacements::CreateInterpolatedDisplacements(const XJDisplayNodes* a,
                                                          const XJDisplayNodes* b, float t,
                                                          float scale)
{
    // The const is cast away so that XJRef can hold the nodes; their coordinates are not changed
    // here.
    XJNodes* na = const_cast<XJNodes*>(XJDisplayNodes::GetNodes(a));
    XJNodes* nb = const_cast<XJNodes*>(XJDisplayNodes::GetNodes(b));
    // Nodes of another mesh cannot be paired with ours.
    if (na && nb && na->GetNumNodes() != nb->GetNumNodes())
        return false;
    // a or b may be our own nodes, which are let go below.
    const XJRef<XJNodes> holdA(na);
    const XJRef<XJNodes> holdB(nb);
    return InterpolateNodes(na, nb, t, scale);
}

bool XJPartDisplacements::InterpolateNodes(const XJNodes* na, const XJNodes* nb, float t,
                                           float scale)
{
    SetDisplayNodes(nullptr);
    SetDataResult(nullptr);
    XJDisplayNodes* nodes = new (std::nothrow) XJDisplayNodes;
    XJDataPartDisplacements* data = new (std::nothrow) XJDataPartDisplacements;
    if (!nodes || !data)
    {
        delete nodes;
        delete data;
        return XJAllocationError("XJPartDisplacements::CreateInterpolatedDisplacements()",
                                 "XJOPartResults", __LINE__);
    }
    data->SetScaleFactor(scale);
    SetDisplayNodes(nodes);
    SetDataResult(data);
    // Without first nodes the call succeeds and leaves a fresh pair that has the scale but no
    // interpolated nodes.
    if (!na)
        return true;

    const XJRef<XJNodes> interpolated(XJNodes::Create(false, false));
    const XJNodes empty;
    if (!interpolated || !empty.IsComplete())
        return XJAllocationError("XJPartDisplacements::CreateInterpolatedDisplacements()",
                                 "XJOPartResults", __LINE__);
    const bool ok = interpolated->CreateInterpolatedNodes(*na, nb ? *nb : empty, true, t);
    if (ok)
    {
        nodes->SetNodes(interpolated.Get());
        data->SetNodes(interpolated.Get());
    }
    return ok;
}

bool XJPartDisplacements::CreateInterpolatedFromPair(const XJPartDisplacements* a,
                                                     const XJPartDisplacements* b, float t)
{
    if (!a)
        return false;
    // The ID is read up front and stored after success, so a failed interpolation leaves the old
    // ID in place.
    const int id = a->m_iResultID;
    if (b && a->m_displayNodes && b->m_displayNodes)
    {
        const float scale = a->m_data ? a->m_data->GetScaleFactor() : 1.0f;
        // Hold a's nodes: a may be this object, whose nodes are released first.
        const XJRef<XJDisplayNodes> na(a->m_displayNodes);
        const XJRef<XJDisplayNodes> nb(b->m_displayNodes);
        const bool ok = CreateInterpolatedDisplacements(na.Get(), nb.Get(), t, scale);
        if (ok)
            m_iResultID = id;
        return ok;
    }
    // If b or either side's display nodes are absent, the old pair is dropped, yet a's ID is taken
    // and the answer is true.
    SetDisplayNodes(nullptr);
    SetDataResult(nullptr);
    m_iResultID = id;
    return true;
}
