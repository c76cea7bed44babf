// Opens the input as an XJFx archive in memory through the XJFx data
// interface, reads its metadata, builds the first state's geometry and
// loads every result the metadata lists on it, then queries the first
// result at one node, reads its element sets, the precomputed display items
// a frame would ask for and the stored case properties: the path a user's
// archive takes when it is opened.
#include "XJODataElementResults.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODataValues.h"
#include "XJONumericArrays.h"
#include "XJORef.h"
#include "XJOXJFxInterface.h"
#include "XJOZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace fuzz_xjfx_open
{
// Builds the request for one listed result. The first section ID is used, or -1 when the result
// lists no sections. The geometry goes in as a plain pointer, so the caller must keep it alive
// while the request is in use; here the entry point's XJRef does that.
XJFEMResultSpec Spec(int stateID, const XJDataResultInfo& info, XJDataFEMGeometry* geometry)
{
    XJFEMResultSpec spec;
    spec.m_iStateID = stateID;
    spec.m_iResultID = info.m_iID;
    spec.m_iResultSectionID =
        info.m_aiResultSectionIDs.GetNumItems() > 0 ? info.m_aiResultSectionIDs[0] : -1;
    spec.SetGeometry(geometry);
    return spec;
}

// Tries one reader on each entry of a metadata list. The member pointer picks the reader, and R
// has to be named by the caller because no argument lets it be deduced; it must be the result type
// that reader fills.
template <class R, class Read>
void LoadAll(const XJDataResultInfoINPArray& infos, int stateID, XJDataFEMGeometry* geometry,
             XJDataXJFxInterface& xjfx, Read read)
{
    for (int i = 0; i < infos.GetNumItems(); ++i)
    {
        if (infos[i]->m_bGroup)
            continue;
        // A new object for each read, so nothing a failed read left behind reaches the next one.
        XJRef<R> result(new R);
        (xjfx.*read)(Spec(stateID, *infos[i], geometry), result.Get(), nullptr);
        // The reader's return value is not looked at: a refused result is a normal outcome here,
        // and its error is cleared before the next one is tried.
        xjfx.ClearError();
    }
}

// Every precomputed item of the database (a few), asked for the way a frame
// of the item's case asks for it.
void ReadPrecomputedItems(XJDataXJFxInterface& xjfx, int stateID)
{
    XJFxDatabase* database = xjfx.GetActiveDatabase();
    if (!xjfx.HasPrecomputedItems() || !database)
        return;
    const int n = database->GetNumBlocks(XJFX_BLOCK_PRECOMPUTED_ITEM);
    // At most six blocks are tried, so a count of 10 in the input still ends after index 5.
    for (int i = 0; i < n && i < 6; ++i)
    {
        auto* block = dynamic_cast<XJFxPrecomputedItemBlock*>(
            database->GetBlock(XJFX_BLOCK_PRECOMPUTED_ITEM, i));
        // The cast gives null for a block of another class, so that is tested before ReadBlock is
        // called. The IDs and the type below are taken only after the block has been read.
        if (!block || !block->ReadBlock())
        {
            xjfx.ClearError();
            continue;
        }
        // Declared before the frame that points to it, and so destroyed after it.
        XJFrameSet frameSet;
        frameSet.SetID(1000 + i);
        // The frame carries only a frame set, not a case, so the block's case is tied to the set's
        // ID before the item is requested. The IDs differ from block to block: the third block
        // gets 1002.
        xjfx.MapCaseToFrameSet(block->GetCaseID(), frameSet.GetID());
        XJFrame frame;
        frame.SetFrameSet(&frameSet);
        const int itemID = block->GetItemID();
        switch (block->GetItemType())
        {
        // The cases follow one pattern: a settings object with nothing but its ID filled in, and a
        // display object that is thrown away after the call. Both types must fit the getter.
        case XJFX_PRECOMPUTED_CUTPLANE:
        {
            XJCutPlane settings;
            settings.SetID(itemID);
            XJDisplayCutPlane shown;
            xjfx.GetCutPlane(&frame, &settings, stateID, 0, &shown);
            break;
        }
        case XJFX_PRECOMPUTED_ISOSURFACE:
        {
            XJIsoSurface settings;
            settings.SetID(itemID);
            XJDisplayIsoSurface shown;
            xjfx.GetIsoSurface(&frame, &settings, stateID, 0, &shown);
            break;
        }
        case XJFX_PRECOMPUTED_ISOVOLUME:
        {
            XJIsoVolume settings;
            settings.SetID(itemID);
            XJDisplayIsoVolume shown;
            xjfx.GetIsoVolume(&frame, &settings, stateID, 0, &shown);
            break;
        }
        case XJFX_PRECOMPUTED_CUTSURFACE:
        {
            XJCutSurface settings;
            settings.SetID(itemID);
            XJDisplayCutSurface shown;
            xjfx.GetCutSurface(&frame, &settings, stateID, 0, &shown);
            break;
        }
        case XJFX_PRECOMPUTED_PARTICLETRACE:
        {
            XJParticleTrace settings;
            settings.SetID(itemID);
            XJDisplayParticleTrace shown;
            xjfx.GetParticleTrace(&frame, &settings, stateID, &shown);
            break;
        }
        // The type comes from the input and may be none of the above; such a block is passed over.
        default:
            break;
        }
        xjfx.ClearError();
    }
}
} // namespace fuzz_xjfx_open

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_xjfx_open;
    // Inputs above 1,048,576 bytes are skipped, which also keeps the size well within the unsigned
    // int that Attach takes.
    if (size > (1u << 20))
        return 0;
    // libFuzzer's buffer must not be changed, so the archive works on a copy. It is declared
    // before mem and xjfx and therefore outlives both.
    std::vector<uint8_t> bytes(data, data + size);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    if (!bytes.empty())
        mem->Attach(bytes.data(), static_cast<unsigned int>(bytes.size()));
    XJDataXJFxInterface xjfx(nullptr);
    if (!xjfx.Open(mem.Get(), -1, nullptr))
        return 0;
    XJDatabaseMetaData meta(nullptr);
    // The plots of the database, whatever its states.
    for (int plot = 0; plot < xjfx.GetNumPlots() && plot < 4; ++plot)
    {
        xjfx.GetPlotName(plot);
        xjfx.GetPlotVariableNames(plot);
        XJFloatArray x, y;
        // The index of the last X variable is passed: 3 variables give 2, and a plot with none
        // gives -1, which the reader has to cope with.
        xjfx.GetPlotValues(plot, 0, xjfx.GetPlotNumXVariables(plot) - 1, &x, &y);
        xjfx.ClearError();
    }
    // The stored properties of the first case, with their images.
    XJPropertyGroupAPI properties;
    if (xjfx.GetProperties(&properties))
        xjfx.LoadTexturesIntoImageManager(&properties);
    xjfx.ClearError();
    // The test for an empty state list has to come before the first state is taken below.
    if (!xjfx.GetMetaData(&meta, 0) || meta.m_apStateInfo.GetNumItems() == 0)
        return 0;
    const XJDataStateInfo* state = meta.m_apStateInfo[0];
    // These two calls are made only to run their code; their answers are dropped.
    xjfx.HasGeometryBlock();
    xjfx.GetGeometryIDOfState(state->m_iID);
    // Done before the geometry is loaded, so the items are still read for an input whose geometry
    // is refused and ends the run.
    ReadPrecomputedItems(xjfx, state->m_iID);
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    XJFEMGeometrySpec spec;
    spec.m_iStateID = state->m_iID;
    // Falls back to ID 1 when the state lists no geometry, as the model ID below does when no
    // model is listed.
    spec.m_iGeometryID = state->m_aiGeometryIDs.GetNumItems() > 0 ? state->m_aiGeometryIDs[0] : 1;
    spec.m_iFEMModelID =
        meta.m_apFEMModelInfo.GetNumItems() > 0 ? meta.m_apFEMModelInfo[0]->m_iID : 1;
    // The results, sets and query below all work with this geometry or its state, so the run ends
    // here without it.
    if (!xjfx.GetGeometry(spec, geometry.Get(), nullptr))
        return 0;
    const int id = state->m_iID;
    LoadAll<XJDataScalarResult>(meta.m_apScalarInfo, id, geometry.Get(), xjfx,
                                &XJDataXJFxInterface::GetScalar);
    LoadAll<XJDataVectorResult>(meta.m_apVectorInfo, id, geometry.Get(), xjfx,
                                &XJDataXJFxInterface::GetVector);
    LoadAll<XJDataDisplacements>(meta.m_apDisplacementInfo, id, geometry.Get(), xjfx,
                                 &XJDataXJFxInterface::GetDisplacement);
    LoadAll<XJDataVisibilityResult>(meta.m_apVisibilityResultInfo, id, geometry.Get(), xjfx,
                                    &XJDataXJFxInterface::GetVisibility);
    LoadAll<XJDataElementResult>(meta.m_apElementResultInfo, id, geometry.Get(), xjfx,
                                 &XJDataXJFxInterface::GetElementResult);
    // Transformations have a loop of their own: it does not look at a group flag and leaves the
    // section ID as the spec's constructor set it.
    for (int i = 0; i < meta.m_apTransformationInfo.GetNumItems(); ++i)
    {
        XJFEMResultSpec moves;
        moves.m_iStateID = id;
        moves.m_iResultID = meta.m_apTransformationInfo[i]->m_iID;
        moves.SetGeometry(geometry.Get());
        XJRef<XJDataTransformations> result(new XJDataTransformations);
        xjfx.GetTransformations(moves, result.Get(), nullptr);
        xjfx.ClearError();
    }
    // The element sets, as items of the loaded geometry's parts.
    for (int i = 0; i < meta.m_apSetInfo.GetNumItems() && i < 4; ++i)
    {
        XJFEMSetSpec sets;
        sets.m_iSetID = meta.m_apSetInfo[i]->GetID();
        XJDataFEMGeometryPArray geometries;
        geometries.Add(geometry.Get());
        sets.SetGeometries(geometries);
        XJDataSet set;
        xjfx.GetSets(sets, &set, nullptr);
        xjfx.ClearError();
    }
    if (meta.m_apScalarInfo.GetNumItems() > 0)
    {
        XJFEMQuerySpec query;
        query.m_iFEMModelID = 1;
        query.m_iMapping = 1;
        query.m_iDimension = 1;
        // The same value that Spec uses for a result without sections.
        query.m_iResultSectionID = -1;
        query.m_aiResultIDs.Add(meta.m_apScalarInfo[0]->m_iID);
        query.m_aiStateIDs.Add(id);
        XJFEMQueryItem item;
        item.m_part = XJIntPair(0, -1);
        item.m_item = XJIntPair(0, 1);
        query.SetItem(item);
        XJDataValueCollection values;
        xjfx.Query(query, &values, nullptr);
    }
    return 0;
}
