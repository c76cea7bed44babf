/*
 * Puts a surface reader behind the general data interface. Open hands the first file name to the
 * reader's Init, and GetMetaData, GetGeometry and GetProperties then turn what the reader returns
 * into the database's own structures. Parts have no identity beyond their place in the reader's
 * lists: position i is part ID i + 1 in both GetMetaData and GetGeometry, so the two must keep the
 * same order. m_bCreateElements decides whether a part carries the face set itself or elements
 * built by CreateElementsFromIFS. The reader and the interface info may be null, so the methods
 * test them before use.
 */
#include "XJODataInterfaceIFS.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataQuery.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOIFSReader.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <new>

namespace XJIFSInterfaceImpl
{
// The element type of a uniform polygon size; -1 for anything else.
int ElementTypeOfPolygonSize(int size)
{
    // Sizes 1 to 4 map to a type. A mixed face set, whose size is 0, and polygons of 5 or more
    // nodes both end in -1, which CreateElementsFromIFS takes as a refusal.
    switch (size)
    {
    case 1:
        return XJET_Point;
    case 2:
        return XJET_Beam;
    case 3:
        return XJET_Triangle;
    case 4:
        return XJET_Quad;
    default:
        return -1;
    }
}
} // namespace XJIFSInterfaceImpl

// The reader's description of itself is fetched once here and kept, so later queries need not ask
// the reader again. If the allocation fails the pointer stays null and the users of it fall back
// to default or blank texts. Parts carry face sets until SetCreateElements(true) is called.
XJDataIFSInterface::XJDataIFSInterface(XJIFSReader* reader, int kindID,
                                       XJCorvexAPIInstance* instance)
    : XJDataInterface(kindID, instance), m_pReader(reader), m_pInterfaceInfo(nullptr),
      m_bCreateElements(false)
{
    m_pInterfaceInfo =
        new (std::nothrow) XJDataInterfaceInfo(XJString(""), XJString(""), XJString(""));
    if (m_pInterfaceInfo && m_pReader)
        m_pReader->GetInterfaceInfo(*m_pInterfaceInfo);
}

XJDataIFSInterface::~XJDataIFSInterface()
{
    m_sFileName = "";
    // Named explicitly because virtual dispatch inside a destructor does not reach a further
    // derived class anyway. It runs while the reader still exists.
    XJDataInterface::Close();
    delete m_pReader;
    m_pReader = nullptr;
    delete m_pInterfaceInfo;
    m_pInterfaceInfo = nullptr;
}

XJDataInterfaceInfo XJDataIFSInterface::GetInterfaceInfo() const
{
    // A default info already has the kind name "UNKNOWN", which is what callers see when the
    // stored info could not be allocated.
    XJDataInterfaceInfo info;
    if (m_pInterfaceInfo)
        info = *m_pInterfaceInfo;
    return info;
}

bool XJDataIFSInterface::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    // A list of two files is turned down before the reader is asked, even if the reader would know
    // each of them.
    if (fileNames.GetNumItems() != 1 || !m_pReader)
        return false;
    return m_pReader->IsKnownFileType(fileNames[0]);
}

// Works as a prototype: the new interface gets a fresh reader from the current one, never the same
// pointer, since both destructors delete their reader.
XJDataInterface* XJDataIFSInterface::CreateInstance(XJCorvexAPIInstance* instance)
{
    XJIFSReader* reader = m_pReader ? m_pReader->CreateInstance() : nullptr;
    if (!reader)
        return nullptr;
    XJDataIFSInterface* copy = new (std::nothrow) XJDataIFSInterface(reader, GetKindID(), instance);
    if (!copy)
    {
        // Ownership of the new reader passes only with a successful construction, so up to this
        // point it has to be deleted here.
        delete reader;
        return nullptr;
    }
    copy->CopySettings(*this);
    return copy;
}

bool XJDataIFSInterface::Open(const XJStringArray& fileNames, XJProgress*)
{
    const char* const kLoc = "XJDataIFSInterface::Open";
    // Close comes first because it blanks m_sFileName; after the assignment below it would wipe
    // the new name. Clearing the error keeps a message from an earlier attempt out of this one.
    Close();
    ClearError();
    if (fileNames.GetNumItems() > 0)
        m_sFileName = fileNames[0];
    if (m_pReader && fileNames.GetNumItems() > 0 && m_pReader->Init(m_sFileName))
        return SetOpened();
    XJString kindName = m_pInterfaceInfo ? m_pInterfaceInfo->m_sKindName : XJString("");
    if (kindName.IsBlank())
        kindName = "UNKNOWN";
    // Without a reader there is no object to take a cause from, so this case reports the plain
    // error. The other one passes the reader's own error along.
    if (!m_pReader)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                        "Error opening geometry file using %s", ~kindName);
    return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *m_pReader, kErrIFSInterface,
                             "Error opening geometry file using %s", ~kindName);
}

bool XJDataIFSInterface::Close()
{
    m_sFileName = "";
    return XJDataInterface::Close();
}

// Builds the fixed frame of one geometry, one state and one model, and fills in a part entry per
// name from the reader. Each info object is deleted here only while it is not yet in its array;
// after a successful Add this method no longer disposes of it.
bool XJDataIFSInterface::GetMetaData(XJDatabaseMetaData* metaData, XJProgress*)
{
    const char* const kLoc = "XJDataIFSInterface::GetMetaData";
    if (!metaData)
        return false;
    const XJString description = m_pInterfaceInfo ? m_pInterfaceInfo->m_sDescription : XJString("");

    XJDataFEMGeometryInfo* geometryInfo = new (std::nothrow) XJDataFEMGeometryInfo;
    if (!geometryInfo || !geometryInfo->m_aiIDs.Add(1))
    {
        delete geometryInfo;
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    geometryInfo->m_sName = description;
    geometryInfo->m_sDescription = description;
    if (metaData->m_apFEMGeometryInfo.Add(geometryInfo) < 0)
    {
        delete geometryInfo;
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }

    XJStringArray names;
    if (!m_pReader || !m_pReader->GetPartNames(names))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error getting part names");
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        XJDataFEMPartInfo* partInfo = new (std::nothrow) XJDataFEMPartInfo;
        if (!partInfo)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        // IDs start at 1, so the names "hull" and "deck" become parts 1 and 2. GetGeometry numbers
        // its parts by the same rule, and that is how a name finds its geometry.
        partInfo->m_iID = i + 1;
        partInfo->m_sName = names[i];
        if (geometryInfo->m_apPartInfo.Add(partInfo) < 0)
        {
            delete partInfo;
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }

    XJDataStateInfo* stateInfo = new (std::nothrow) XJDataStateInfo;
    if (!stateInfo)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    stateInfo->m_iID = 1;
    stateInfo->m_sName = "Single Geometry State";
    if (metaData->m_apStateInfo.Add(stateInfo) < 0)
    {
        delete stateInfo;
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }

    XJDataFEMModelInfo* modelInfo = new (std::nothrow) XJDataFEMModelInfo;
    if (!modelInfo)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    modelInfo->m_iID = 1;
    modelInfo->m_sName = "Single Geometry Model";
    modelInfo->m_bReadFromInterface = true;
    if (metaData->m_apFEMModelInfo.Add(modelInfo) < 0)
    {
        delete modelInfo;
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    return true;
}

// Fetches all node blocks and face sets first, checks that their counts fit together, and only
// then builds parts. After the null checks, the ok flag carries any failure to the single exit at
// the end, so FinishParts runs only when each part has been added.
bool XJDataIFSInterface::GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                                     XJProgress*)
{
    const char* const kLoc = "XJDataIFSInterface::GetGeometry";
    if (!m_pReader)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "No IFS reader available");
    if (!geometry)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error creating geometry.");

    // The copies are released with these arrays; every part takes its own
    // references on what it is handed.
    XJNodesPArray nodeBlocks;
    XJPartIFSPArray faceSets;
    XJStringArray names;
    bool ok = m_pReader->GetNodes(nodeBlocks) && m_pReader->GetIFS(faceSets, &names);
    const int numIFS = faceSets.GetNumItems();
    const int numNodeBlocks = nodeBlocks.GetNumItems();
    if (ok && names.GetNumItems() != numIFS)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                 "Inconsistent number of part names and ifs blocks (%d vs. %d)",
                 names.GetNumItems(), numIFS);
        ok = false;
    }
    // Either each face set has its own node block or a single block serves them all. With 3 face
    // sets, 3 blocks are paired by index and 1 block is used three times, while 2 blocks are
    // refused because no pairing is defined.
    if (ok && numNodeBlocks != numIFS && numNodeBlocks != 1)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                 "Inconsistent number of node and ifs blocks (%d vs. %d)", numNodeBlocks, numIFS);
        ok = false;
    }
    if (ok)
        geometry->SetID(spec.m_iGeometryID);
    for (int i = 0; ok && i < numIFS; ++i)
    {
        XJPartIFS* ifs = faceSets[i];
        XJNodes* nodes = numNodeBlocks == numIFS ? nodeBlocks[i] : nodeBlocks[0];
        const XJRef<XJDataFEMPart> part(new (std::nothrow) XJDataFEMPart());
        if (!part || !ifs || !nodes)
        {
            ok = false;
            break;
        }
        // Has to come before CreateElementsFromIFS, which reads this size to choose the element
        // type. If it is still 0 after the computation, no elements can be made.
        if (ifs->GetNumNodesPerPolygon() == 0)
            ifs->ComputeNumNodesPerPolygon();
        part->SetNodes(nodes);
        part->SetID(i + 1);
        if (m_bCreateElements)
        {
            XJDataFEMElements* elements = CreateElementsFromIFS(ifs);
            if (!elements)
            {
                SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error creating element block");
                ok = false;
            }
            else
                part->SetElements(elements);
        }
        else
            part->SetIFS(ifs);
        if (ok && geometry->AddPart(part.Get()) < 0)
            ok = false;
    }
    if (!ok)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error creating geometry.");
    geometry->FinishParts();
    return true;
}

XJDataFEMElements* XJDataIFSInterface::CreateElementsFromIFS(XJPartIFS* ifs)
{
    const char* const kLoc = "XJDataIFSInterface::CreateElementsFromIFS";
    const int size = ifs ? ifs->GetNumNodesPerPolygon() : 0;
    const int type = XJIFSInterfaceImpl::ElementTypeOfPolygonSize(size);
    // A null face set has size 0 and so leaves here too, which is why ifs can be used below
    // without another test.
    if (type < 0)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                 "Polygons whith more than 4 vertices cannot be returned as elements");
        return nullptr;
    }
    const int numPolygons = ifs->GetNumPolygons();
    const int length = ifs->GetNumPolygonNodes();
    XJDataFEMElements* elements = new (std::nothrow) XJDataFEMElements;
    // A uniform face set holds exactly size nodes per polygon; anything else
    // would make elements read past the connectivity.
    if (!elements || static_cast<long long>(numPolygons) * size != length ||
        !elements->Allocate(numPolygons, length, false, false, false, 0, false))
    {
        delete elements;
        SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        return nullptr;
    }
    elements->SetCommonElementType(type);
    if (!elements->SetNumElements(numPolygons))
    {
        delete elements;
        SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        return nullptr;
    }
    // Elements lie back to back in the connectivity. For 5 triangles length is 15 and the start
    // indices are 0, 3, 6, 9 and 12.
    for (int i = 0; i < numPolygons; ++i)
    {
        if (!elements->SetStartIndex(i, i * size) ||
            !elements->SetElementNodes(i, ifs->GetPolygonNodes(i)))
        {
            delete elements;
            SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            return nullptr;
        }
    }
    return elements;
}

// Replaces the contents of properties with the reader's and then sets the group's own ID and type.
// False with the target untouched means there was no source or no target; a failure while copying
// comes after the target was emptied and can leave it partly filled.
bool XJDataIFSInterface::GetProperties(XJPropertyGroupAPI* properties)
{
    XJPropertyGroupAPI* source = m_pReader ? m_pReader->GetProperties() : nullptr;
    if (!source || !properties)
        return false;
    properties->RemoveAllSubGroups();
    properties->RemoveAllValues();
    // A source that has such a subgroup is copied as a whole. Otherwise its subgroups are copied
    // one at a time, and those that are not XJPropertyGroupAPI are passed over.
    if (source->FindSubGroup(-1, 100))
    {
        if (!properties->CopyWithTargetIDs(*source))
            return false;
    }
    else
    {
        for (int i = 0; i < source->GetNumSubGroups(); ++i)
        {
            const XJPropertyGroupAPI* sub =
                dynamic_cast<const XJPropertyGroupAPI*>(source->GetSubGroup(i));
            if (!sub)
                continue;
            const XJRef<XJPropertyGroupAPI> copy(new (std::nothrow) XJPropertyGroupAPI);
            if (!copy)
                return false;
            const bool added = copy->CopyWithTargetIDs(*sub) && properties->AddGroup(copy.Get());
            if (!added)
                return false;
        }
    }
    properties->SetId(1);
    properties->SetGroupType(100);
    // Runs over the subgroups of the target, after both ways of copying, so the target ID is set
    // the same whichever branch filled it.
    for (int i = 0; i < properties->GetNumSubGroups(); ++i)
    {
        XJPropertyGroupAPI* sub = dynamic_cast<XJPropertyGroupAPI*>(properties->GetSubGroup(i));
        if (sub && sub->GetGroupType() == 119)
            sub->SetTargetID(2, 1);
    }
    return true;
}
