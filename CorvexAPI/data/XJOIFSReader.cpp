/*
 * Holds the parts of one surface file for the derived readers and hands them out as copies. Init
 * empties the reader and calls the derived ReadGeometry, which fills the arrays through AddNodes,
 * AddIFS and AddPropertyGroup; its result becomes m_bGeometryRead. Until that flag is set the
 * getters for nodes, face sets, names and properties give nothing, so leftovers of a failed read
 * stay hidden. After a successful read, entry i of m_asPartNames names entry i of m_apIFS.
 */
#include "XJOIFSReader.h"

#include "XJOAllocation.h"
#include "XJODisplayGeometry.h"
#include "XJODuplicateNodes.h"
#include "XJOIFS.h"
#include "XJOPropertyGroupAPI.h"

#include <new>

namespace XJIFSReaderImpl
{
// Blank means empty or only white space.
bool IsBlankName(const XJString& name)
{
    const char* p = ~name;
    for (; *p; ++p)
    {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '\f' && *p != '\v')
            return false;
    }
    return true;
}
} // namespace XJIFSReaderImpl

XJIFSReader::XJIFSReader()
    : XJObject("XJIFSReader"), XJErrorBase(false), m_bGeometryRead(false)
{
}

XJIFSReader::~XJIFSReader()
{
    Clear();
}

bool XJIFSReader::Init(const XJString& fileName)
{
    // Memory running out anywhere in a read ends it here as the allocation
    // error: the readers' containers throw, and growth that could only note
    // its refusal (the file name too) would leave parts short.
    const unsigned long refusedBefore = XJGetAllocationFailures();
    Clear();
    // Each read reports its own failure, not one left by detection.
    ClearError();
    m_sFileName = fileName;
    bool read = false;
    bool threw = false;
    try
    {
        read = ReadGeometry();
    }
    catch (const std::bad_alloc&)
    {
        threw = true;
    }
    if (threw || XJGetAllocationFailures() != refusedBefore)
    {
        // Parts read before memory ran out are dropped here. A plain read failure keeps them, but
        // m_bGeometryRead stays false.
        Clear();
        return SetAllocError(XJ_ERROR_LOCATION("XJIFSReader::Init"));
    }
    m_bGeometryRead = read;
    if (!m_bGeometryRead)
        return PushError(XJ_ERROR_LOCATION("XJIFSReader::Init"), kErrIFSInterface,
                         "Error reading geometry from file: %s", ~fileName);
    return true;
}

void XJIFSReader::Clear()
{
    m_apNodes.RemoveFrom(0);
    m_apIFS.RemoveFrom(0);
    m_asPartNames.Remove(0, -1);
    m_properties.Reset();
    m_bGeometryRead = false;
}

bool XJIFSReader::AddNodes(XJNodes* nodes)
{
    if (!nodes)
        return false;
    if (m_apNodes.Add(nodes) >= 0)
        return true;
    // Nobody else holds a block handed over unowned: the one reference
    // taken and given back frees it.
    (void)XJRef<XJNodes>(nodes);
    return false;
}

bool XJIFSReader::AddIFS(XJPartIFS* ifs, const XJString& name)
{
    if (!ifs)
        return false;
    if (m_apIFS.Add(ifs) < 0)
    {
        (void)XJRef<XJPartIFS>(ifs);
        return false;
    }
    // The face set is already appended, so the count numbers parts from 1: a blank name on the
    // first face set becomes "Part 1".
    if (XJIFSReaderImpl::IsBlankName(name))
        return m_asPartNames.Add(XJString::Format("Part %d", m_apIFS.GetNumItems()));
    return m_asPartNames.Add(name);
}

bool XJIFSReader::AddPropertyGroup(XJPropertyGroupAPI* group)
{
    // The outer group is made on the first call, so a file without property groups leaves
    // m_properties null and GetProperties returns null.
    if (!m_properties)
    {
        m_properties.Reset(new (std::nothrow) XJPropertyGroupAPI);
        if (!m_properties)
            return false;
    }
    return m_properties->AddGroup(group);
}

bool XJIFSReader::GetNodes(XJNodesPArray& nodes)
{
    nodes.RemoveFrom(0);
    if (!m_bGeometryRead)
        return false;
    for (int i = 0; i < m_apNodes.GetNumItems(); ++i)
    {
        const XJNodes* block = m_apNodes[i];
        if (!block)
            return false;
        XJNodes* copy = XJNodes::Create(false, false);
        if (!copy)
            return false;
        // Until Add succeeds the copy belongs to this loop, which must delete it. Afterwards the
        // array holds it, so a failed Copy leaves it there with the earlier copies, and the caller
        // must not use the array on false.
        if (nodes.Add(copy) < 0)
        {
            delete copy;
            return false;
        }
        if (!copy->Copy(*block))
            return false;
    }
    return true;
}

bool XJIFSReader::GetIFS(XJPartIFSPArray& faceSets, XJStringArray* names)
{
    faceSets.RemoveFrom(0);
    if (names)
        names->Remove(0, -1);
    if (!m_bGeometryRead)
        return false;
    for (int i = 0; i < m_apIFS.GetNumItems(); ++i)
    {
        const XJPartIFS* ifs = m_apIFS[i];
        if (!ifs)
            return false;
        XJPartIFS* copy = XJPartIFS::Create();
        if (!copy)
            return false;
        if (faceSets.Add(copy) < 0)
        {
            delete copy;
            return false;
        }
        if (!copy->Copy(*ifs, false))
            return false;
    }
    return names ? names->AddGrow(m_asPartNames) : true;
}

bool XJIFSReader::GetPartNames(XJStringArray& names)
{
    names.Remove(0, -1);
    if (!m_bGeometryRead)
        return false;
    return names.AddGrow(m_asPartNames);
}

XJPropertyGroupAPI* XJIFSReader::GetProperties()
{
    // Unlike the other getters this gives out the reader's own object, and Clear drops the
    // reader's reference to it.
    return m_bGeometryRead ? m_properties.Get() : nullptr;
}

bool XJIFSReader::RemoveDuplicatedNodes()
{
    const int n = m_apIFS.GetNumItems();
    // Blocks and face sets are paired by index. Three parts sharing one node block (3 against 1)
    // return false with nothing changed.
    if (n <= 0 || n != m_apNodes.GetNumItems())
        return false;
    bool ok = true;
    for (int i = 0; i < n; ++i)
    {
        XJPartIFS* ifs = m_apIFS[i];
        XJNodes* nodes = m_apNodes[i];
        if (!ifs || !nodes)
            return false;
        XJIntArray& indices = ifs->GetPolygonNodeIndices();
        // Unused nodes are removed only after the duplicates of the same part were handled. A part
        // that fails does not stop the loop: later parts are still processed and the result is
        // false.
        if (!XJRemoveDuplicatedNodes(indices.GetData(), indices.GetNumItems(),
                                     nodes->GetCoordinates(), nodes->GetNumNodes()))
            ok = false;
        else if (!ifs->RemoveUnusedNodes(*nodes, *nodes))
            ok = false;
    }
    return ok;
}
