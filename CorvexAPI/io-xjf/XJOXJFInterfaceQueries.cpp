// Small queries of the XJF interface: bounding boxes read straight from the
// node blocks, the file's compression and geometry block, new result IDs.
#include "XJOBoundingBox.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFStepBlocks.h"

namespace XJFInterfaceQueriesImpl
{
// Above every ID the file gives its own results.
int NextResultID(XJIntArray& ids)
{
    // Starting at 0 makes an empty list, or one with only negative IDs, behave like a file without
    // results.
    int highest = 0;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (ids[i] > highest)
            highest = ids[i];
    // New IDs begin at 10000000. With 12 and 40 in the list the first call gives 10000000; that ID
    // is then recorded, so the next call finds it as the highest and gives 10000001.
    const int id = highest >= 9999999 ? highest + 1 : 10000000;
    ids.Add(id);
    return id;
}
} // namespace XJFInterfaceQueriesImpl

bool XJDataXJFInterface::IsCompressed() const
{
    return m_pParser && m_pParser->IsCompressed();
}

// Only ID 1 counts, the same ID that GetGeometryBoundingBox looks up.
bool XJDataXJFInterface::HasGeometryBlock() const
{
    return m_pParser && m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1) != nullptr;
}

// Scalar and vector results have separate lists, so one of each may get the same number.
int XJDataXJFInterface::AddNewScalarResultID()
{
    return XJFInterfaceQueriesImpl::NextResultID(m_aiScalarResultIDs);
}

int XJDataXJFInterface::AddNewVectorResultID()
{
    return XJFInterfaceQueriesImpl::NextResultID(m_aiVectorResultIDs);
}

// Reads the block if that has not happened yet. A missing, unreadable or empty block gives false
// and leaves the box as it was, because the reset comes after all the checks.
bool XJDataXJFInterface::GetNodeBlockBoundingBox(int nodeBlockID, XJBoundingBox* box)
{
    if (!m_pParser || !box)
        return false;
    XJFNodeBlock* pNodes =
        dynamic_cast<XJFNodeBlock*>(m_pParser->FindBlock(XJF_BLOCK_NODES, nodeBlockID));
    if (!pNodes || !pNodes->ReadBlock() || pNodes->GetNodes().GetNumItems() < 1)
        return false;
    box->Reset();
    box->IncludePoints(pNodes->GetNodes());
    return true;
}

// Joins the boxes of the node blocks used by the parts of the state's step. All nodes of such a
// block count, including those that no face or element refers to.
bool XJDataXJFInterface::GetGeometryBoundingBox(int stateID, XJBoundingBox* box)
{
    const char* const kLoc = "XJDataXJFInterface::GetGeometryBoundingBox";
    if (!m_pParser || !box)
        return false;
    // As for the geometry: any state with a step, however far its number.
    const XJFStateInfoItem* record = FindStateInfo(stateID);
    // Steps count from 1 in the record and from 0 here: step 3 gives 2, while step 0 gives -1 and
    // so the error below. Without a record only state -1 is accepted, as the first step.
    const int s = record ? (record->m_iStep >= 1 ? record->m_iStep - 1 : -1)
                         : (stateID == -1 ? 0 : -1);
    if (s < 0)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                        "Could not find Corvex Geometry Block (*CORVEXGEOMETRY) with id = %d",
                        stateID);
    XJFCorvexGeometryBlock* geo =
        dynamic_cast<XJFCorvexGeometryBlock*>(m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
    if (!geo)
        return SetError(
            XJ_ERROR_LOCATION(kLoc), kErrXJF,
            "Corvex Geometry Block (*CORVEXGEOMETRY) with id = %d not found in XJF file.", 1);
    if (!LoadBlock(geo, kLoc))
        return false;
    box->Reset();
    const int stepIndex = geo->GetStepIndexForState(s);
    const XJFGeometryStep* step =
        stepIndex >= 0 && stepIndex < geo->GetNumSteps() ? geo->GetStep(stepIndex) : nullptr;
    // A state without a geometry step is no error: the caller gets true and a box that was just
    // reset.
    if (!step)
        return true;
    // Parts whose block is missing are passed over, like node blocks
    // without positions.
    for (int i = 0; i < step->m_ifsBlockIDs.GetNumItems(); ++i)
    {
        XJFIndexedFaceSetBlock* pIFS = dynamic_cast<XJFIndexedFaceSetBlock*>(
            m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, step->m_ifsBlockIDs[i]));
        // Each part needs a box of its own, since GetNodeBlockBoundingBox resets the one it is
        // given and would wipe out the parts joined so far.
        XJBoundingBox part;
        if (pIFS && pIFS->GetNodeBlockID() >= 0 &&
            GetNodeBlockBoundingBox(pIFS->GetNodeBlockID(), &part))
            box->Include(part);
    }
    for (int i = 0; i < step->m_elementBlockIDs.GetNumItems(); ++i)
    {
        XJFElementBlock* pElements = dynamic_cast<XJFElementBlock*>(
            m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, step->m_elementBlockIDs[i]));
        XJBoundingBox part;
        if (pElements && pElements->GetNodeBlockID() >= 0 &&
            GetNodeBlockBoundingBox(pElements->GetNodeBlockID(), &part))
            box->Include(part);
    }
    return true;
}
