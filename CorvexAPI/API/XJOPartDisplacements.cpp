/*
 * Builds the displaced nodes of a part between two states, together with a data result that
 * carries the scale factor. The pair entry point picks the nodes and the scale from two
 * displacement objects, the next one checks that the meshes match, and the last one replaces what
 * this object holds. Because the target may also be one of the sources, each level retains its
 * inputs before the old contents are released. Display nodes and data result are shared by
 * reference count.
 */
#include "XJOPartDisplacements.h"

#include "XJODataPartResults.h"
#include "XJODisplayNodes.h"

#include <new>

XJPartDisplacements::XJPartDisplacements()
    : XJRefCountClass("XJPartDisplacements"), m_iResultID(-1), m_pDisplayNodes(nullptr),
      m_pData(nullptr)
{
}

XJPartDisplacements::~XJPartDisplacements()
{
    XJRefCountClass::Release(m_pDisplayNodes);
    XJRefCountClass::Release(m_pData);
}

void XJPartDisplacements::SetDisplayNodes(XJDisplayNodes* nodes)
{
    // Needed for more than speed: releasing first could destroy the very object that is about to
    // be retained.
    if (nodes == m_pDisplayNodes)
        return;
    XJRefCountClass::Release(m_pDisplayNodes);
    m_pDisplayNodes = nodes;
    XJRefCountClass::Retain(m_pDisplayNodes);
}

void XJPartDisplacements::SetDataResult(XJDataPartDisplacements* data)
{
    if (data == m_pData)
        return;
    XJRefCountClass::Release(m_pData);
    m_pData = data;
    XJRefCountClass::Retain(m_pData);
}

bool XJPartDisplacements::CreateInterpolatedDisplacements(const XJDisplayNodes* a,
                                                          const XJDisplayNodes* b, float t,
                                                          float scale)
{
    // The const is cast away because holding the nodes changes their reference count.
    XJNodes* na = const_cast<XJNodes*>(XJDisplayNodes::GetNodes(a));
    XJNodes* nb = const_cast<XJNodes*>(XJDisplayNodes::GetNodes(b));
    // Nodes of another mesh cannot be paired with ours.
    if (na && nb && na->GetNumNodes() != nb->GetNumNodes())
        return false;
    // a or b may be our own nodes, which are let go below.
    XJRefCountClass::Retain(na);
    XJRefCountClass::Retain(nb);
    const bool ok = InterpolateNodes(na, nb, t, scale);
    XJRefCountClass::Release(na);
    XJRefCountClass::Release(nb);
    return ok;
}

bool XJPartDisplacements::InterpolateNodes(const XJNodes* na, const XJNodes* nb, float t,
                                           float scale)
{
    // From here on the former contents are gone, even if the interpolation fails later.
    SetDisplayNodes(nullptr);
    SetDataResult(nullptr);
    XJDisplayNodes* nodes = new (std::nothrow) XJDisplayNodes;
    XJDataPartDisplacements* data = new (std::nothrow) XJDataPartDisplacements;
    if (!nodes || !data)
    {
        // Nothing has retained these yet, so a plain delete is right; at least one of them is
        // null.
        delete nodes;
        delete data;
        return XJAllocationError("XJPartDisplacements::CreateInterpolatedDisplacements()",
                                 "XJOPartResults", __LINE__);
    }
    data->SetScaleFactor(scale);
    SetDisplayNodes(nodes);
    SetDataResult(data);
    // Without source nodes the object ends up with empty display nodes and a data result that has
    // only its scale, and this counts as success.
    if (!na)
        return true;

    // Nodes take their coordinate array from the throwing new; a refused
    // one fails the interpolation like any other allocation here, so that
    // the callers' references are let go.
    XJNodes* interpolated = nullptr;
    bool ok = false;
    try
    {
        // The nothrow form covers only the storage of the object itself; its constructor can still
        // throw, which the catch handles.
        interpolated = new (std::nothrow) XJNodes;
        if (!interpolated)
            return XJAllocationError("XJPartDisplacements::CreateInterpolatedDisplacements()",
                                     "XJOPartResults", __LINE__);
        XJRefCountClass::Retain(interpolated);
        // Takes the place of a missing second state.
        const XJNodes empty;
        ok = interpolated->CreateInterpolatedNodes(*na, nb ? *nb : empty, true, t);
    }
    catch (const std::bad_alloc&)
    {
        // Still null when the constructor was what threw.
        XJRefCountClass::Release(interpolated);
        return XJAllocationError("XJPartDisplacements::CreateInterpolatedDisplacements()",
                                 "XJOPartResults", __LINE__);
    }
    if (ok)
    {
        nodes->SetNodes(interpolated);
        data->SetNodes(interpolated);
    }
    XJRefCountClass::Release(interpolated);
    return ok;
}

// Takes the result id from a, and the scale too, with 1 when a has no data result. When b is
// missing or either side has no display nodes, t plays no part: this object is emptied, takes the
// id and reports success. A failed interpolation leaves the former id in place.
bool XJPartDisplacements::CreateInterpolatedFromPair(const XJPartDisplacements* a,
                                                     const XJPartDisplacements* b, float t)
{
    if (!a)
        return false;
    const int id = a->m_iResultID;
    if (b && a->m_pDisplayNodes && b->m_pDisplayNodes)
    {
        // Copied by value now, because a's data result may be released during the call when a is
        // this object.
        const float scale = a->m_pData ? a->m_pData->GetScaleFactor() : 1.0f;
        // Hold a's nodes: a may be this object, whose nodes are released first.
        XJDisplayNodes* na = a->m_pDisplayNodes;
        XJDisplayNodes* nb = b->m_pDisplayNodes;
        XJRefCountClass::Retain(na);
        XJRefCountClass::Retain(nb);
        const bool ok = CreateInterpolatedDisplacements(na, nb, t, scale);
        XJRefCountClass::Release(na);
        XJRefCountClass::Release(nb);
        if (ok)
            m_iResultID = id;
        return ok;
    }
    SetDisplayNodes(nullptr);
    SetDataResult(nullptr);
    m_iResultID = id;
    return true;
}
