// Stored view and part settings of an XJF file: the groups of its
// properties blocks.
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFPropertiesBlock.h"

#include <new>

namespace XJFInterfacePropertiesImpl
{
// Only groups of these three types are changed before they are added to the result; a group of
// another type goes in as it was read.
const int kTypeFrameGenerator = 114;
const int kTypePartAttributes = 119;
const int kTypeCutSurface = 121;
const int kFemModelIDs = 12003;    // XJ_PI_FG_FEM_MODEL_IDS
const int kCutSurfaceIFS = 18007;  // XJ_PP_CU_PART_IFS_PTR
const int kCutSurfaceNodes = 18008; // XJ_PN_CU_NODES_PTR
} // namespace XJFInterfacePropertiesImpl

// Reads the properties blocks in index order and adds each usable group to the caller's root
// group. It returns false without setting an error here when there is no parser, no target or no
// properties block. Groups added before a later failure are not taken out again.
bool XJDataXJFInterface::GetProperties(XJPropertyGroupAPI* properties)
{
    using namespace XJFInterfacePropertiesImpl;
    const char* const kLoc = "XJDataInterface::GetProperties";
    // Success here does not prove that there is a parser: the texture step also returns true
    // without one, so the check below is still needed.
    if (!LoadTexturesIntoImageManager())
        return false;
    if (!m_pParser || !properties)
        return false;
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_PROPERTIES);
    if (n == 0)
        return false;
    // The root is touched only once at least one block is known to exist, so a file without
    // properties leaves it as the caller passed it.
    properties->SetId(1);
    properties->SetGroupType(100);
    for (int i = 0; i < n; ++i)
    {
        XJFPropertiesBlock* pBlock =
            dynamic_cast<XJFPropertiesBlock*>(m_pParser->GetBlock(XJF_BLOCK_PROPERTIES, i));
        if (!pBlock)
            continue;
        // A damaged block is passed over, and its half-read group with it;
        // one that ran out of memory fails the call, or a setting the file
        // holds would be lost without a word.
        if (!pBlock->ReadBlock())
        {
            if (pBlock->GetErrorCode() == kErrAllocationFailed)
                return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *pBlock, kErrAllocationFailed);
            continue;
        }
        XJPropertyGroupAPI* q = pBlock->GetPropertyGroup();
        if (!q)
            continue;
        const int type = q->GetGroupType();
        if (type == kTypePartAttributes)
            q->SetTargetID(2, 1);
        else if (type == kTypeFrameGenerator)
        {
            if (!q->SetInt(kFemModelIDs, 1, true))
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
        else if (type == kTypeCutSurface)
        {
            // In the file these two values are block IDs, and further down they are replaced by
            // pointers to objects under the same keys. The IDs must therefore be read before that
            // happens. For example, a value of 5 at 18007 means face set block 5. A missing value
            // reads as -1.
            const int ifsID = q->GetInt(kCutSurfaceIFS, -1);
            const int nodesID = q->GetInt(kCutSurfaceNodes, -1);
            const int cutID = q->GetTargetID(1);
            XJFIndexedFaceSetBlock* pIFS = dynamic_cast<XJFIndexedFaceSetBlock*>(
                m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, ifsID));
            // Unlike a damaged properties block, a cut surface whose face set or node block cannot
            // be found fails the whole call.
            if (!pIFS)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                                "Not able to read IFS block %d for cut surface %d", ifsID, cutID);
            XJFNodeBlock* pNodes =
                dynamic_cast<XJFNodeBlock*>(m_pParser->FindBlock(XJF_BLOCK_NODES, nodesID));
            if (!pNodes)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                                "Not able to read Nodes block %d for cut surface %d", nodesID,
                                cutID);
            if (!pIFS->ReadBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *pIFS, kErrFileRead);
            // The positions are there only after this call. Several cut surfaces may name the same
            // node block, since reading it again returns at once.
            if (!pNodes->ReadBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *pNodes, kErrFileRead);
            XJVectorArray* pCoordinates = new (std::nothrow) XJVectorArray(pNodes->GetNodes());
            const XJRef<XJNodes> nodeObject(
                pCoordinates ? XJNodes::Create(pCoordinates, nullptr, nullptr) : nullptr);
            // Reached when either the array or the node object could not be made; delete accepts
            // null, so one branch covers both cases.
            if (!nodeObject)
            {
                delete pCoordinates;
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
            const XJRef<XJPartIFS> partIFS(pIFS->GetIFS());
            if (!partIFS)
                return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *pIFS, pIFS->GetErrorCode(),
                                         "Error creating IFS for cut surface");
            // A key that the group does not hold is left out rather than added.
            XJPropertyValue* pValue = q->FindValue(kCutSurfaceIFS);
            if (pValue)
                pValue->SetPointer(partIFS.Get());
            pValue = q->FindValue(kCutSurfaceNodes);
            if (pValue)
                pValue->SetPointer(nodeObject.Get());
        }
        // A group that cannot be added would be a setting silently lost.
        if (!properties->AddGroup(q))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    // Also reached when every block was passed over, so true does not promise that a group was
    // added.
    return true;
}
