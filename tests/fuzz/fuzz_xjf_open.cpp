// Opens one input as an XJF database through the data manager and loads
// every state with every result the metadata lists, then every set, and
// the derived objects the file stores computed: the path a user's file
// takes when it is opened and browsed. What opens is
// then exported as text, binary and compressed binary, and each file must
// open again as the same database.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOPart.h"
#include "XJOError.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOStringArray.h"
#include "XJOTrace.h"
#include "XJOValueTypes.h"
#include "XJOXJFBlocks.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOXJFInterface.h"
#include "XJOXJFInterfaceCorvex6.h"
#include "XJOXJFParser.h"
#include "XJOXJFTextureBlock.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_scratch.h"
#include "../engine/XJFRoundTrip.h"

namespace FuzzXjfOpen
{
const std::string& ScratchPath()
{
    static const std::string path = corvex_fuzz::MakeScratchPath("corvex_fuzz_xjf_open", ".xjf");
    return path;
}

const std::string& ExportPath()
{
    static const std::string path = corvex_fuzz::MakeScratchPath("corvex_fuzz_xjf_export", ".xjf");
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    return corvex_fuzz::WriteScratch(ScratchPath(), data, size);
}

void AddResults(const XJDataResultInfoINPArray& infos, XJResultIDArray& out)
{
    for (int i = 0; i < infos.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = infos[i];
        if (!info)
            continue;
        if (info->m_aiResultSectionIDs.GetNumItems() == 0)
            out.Add(XJResultID(info->m_iID, -1));
        for (int s = 0; s < info->m_aiResultSectionIDs.GetNumItems(); ++s)
            out.Add(XJResultID(info->m_iID, info->m_aiResultSectionIDs[s]));
    }
}

template <class List> void AddIDs(const List& infos, XJIntArray& out)
{
    for (int i = 0; i < infos.GetNumItems(); ++i)
        if (infos[i])
            out.Add(infos[i]->m_iID);
}

// Every element list and face set the database holds keeps the structure
// its readers take for granted, after every step of the load.
void CheckStructure(const XJDatabase& db)
{
    XJDataFEMGeometryPArray geometries;
    db.GetLoadedGeometries(geometries, nullptr, nullptr);
    for (int g = 0; g < geometries.GetNumItems(); ++g)
    {
        const XJDataFEMGeometry* geometry = geometries[g];
        for (int p = 0; geometry && p < geometry->GetNumParts(); ++p)
        {
            const XJDataFEMPart* part = geometry->GetPart(p);
            if (!part)
                continue;
            if (part->GetElements() && !part->GetElements()->IsValid())
                __builtin_trap();
            const XJPartIFS* faces = part->GetIFS();
            if (faces && faces->GetIFS() && !faces->GetIFS()->IsValid())
                __builtin_trap();
        }
    }
}

void LoadEverything(XJDatabase& db)
{
    const XJDatabaseMetaData* meta = db.GetMetaData();
    if (!meta)
        return;
    XJResultIDArray scalars;
    XJResultIDArray vectors;
    XJResultIDArray elementResults;
    XJIntArray displacements;
    XJIntArray transformations;
    XJIntArray visibilities;
    XJIntArray sets;
    AddResults(meta->m_apScalarInfo, scalars);
    AddResults(meta->m_apVectorInfo, vectors);
    AddResults(meta->m_apElementResultInfo, elementResults);
    AddIDs(meta->m_apDisplacementInfo, displacements);
    AddIDs(meta->m_apTransformationInfo, transformations);
    AddIDs(meta->m_apVisibilityResultInfo, visibilities);
    AddIDs(meta->m_apSetInfo, sets);

    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    request.m_pVectorResultIDs = &vectors;
    request.m_pElementResultIDs = &elementResults;
    request.m_pDisplacementIDs = &displacements;
    request.m_pTransformationIDs = &transformations;
    request.m_pVisibilityIDs = &visibilities;
    request.m_pSetIDs = &sets;
    XJIntArray states;
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (info && !info->m_bGroup)
            states.Add(info->m_iID);
    }
    // A failing state says nothing about the next one: try them all.
    for (int i = 0; i < states.GetNumItems(); ++i)
    {
        db.AddState(states[i], request, false, nullptr);
        db.ClearError();
        CheckStructure(db);
    }
    db.AddSets(sets);
    CheckStructure(db);
}

// Every item a text block names, for every state its lines name, read
// as the frames would ask for it; what is made must hold together.
void ReadPrecomputedItems(XJDatabase& db)
{
    auto* xjf = dynamic_cast<XJDataXJFInterface*>(db.GetInterface());
    XJFParser* parser = xjf ? xjf->GetParser() : nullptr;
    if (!parser)
        return;
    for (int b = 0; b < parser->GetNumBlocks(XJF_BLOCK_INTERNALSTRING) && b < 16; ++b)
    {
        auto* block =
            dynamic_cast<XJFInternalStringBlock*>(parser->GetBlock(XJF_BLOCK_INTERNALSTRING, b));
        if (!block || !block->ReadBlock())
            continue;
        std::istringstream lines(~block->GetText());
        std::string keyword;
        int id = 0;
        lines >> keyword >> id;
        std::string line;
        std::getline(lines, line);
        for (int k = 0; k < 16 && std::getline(lines, line); ++k)
        {
            const int state = std::atoi(line.c_str());
            XJDisplayCutPlane plane;
            XJDisplayIsoSurface iso;
            XJDisplayCutSurface cut;
            XJDisplayParticleTrace trace;
            XJCutPlane planeSettings;
            XJIsoSurface isoSettings;
            XJCutSurface cutSettings;
            XJParticleTrace traceSettings;
            planeSettings.SetID(id);
            isoSettings.SetID(id);
            cutSettings.SetID(id);
            traceSettings.SetID(id);
            xjf->GetCutPlane(nullptr, &planeSettings, state, 0, &plane);
            xjf->GetIsoSurface(nullptr, &isoSettings, state, 0, &iso);
            xjf->GetCutSurface(nullptr, &cutSettings, state, 0, &cut);
            xjf->GetParticleTrace(nullptr, &traceSettings, state, &trace);
            xjf->ClearError();
            for (const XJDisplayDerivedObject* object :
                 {static_cast<XJDisplayDerivedObject*>(&plane),
                  static_cast<XJDisplayDerivedObject*>(&iso),
                  static_cast<XJDisplayDerivedObject*>(&cut)})
                for (int p = 0; p < object->GetNumParts(); ++p)
                {
                    const XJPart* part = object->GetPart(p);
                    const XJPartIFS* faces = part ? part->GetPartIFS() : nullptr;
                    if (faces && faces->GetIFS() &&
                        !faces->GetIFS()->IsValid(part->GetDisplayNodes()->GetNumNodes()))
                        __builtin_trap();
                }
        }
    }
}

// What is opened must come back from each written form as it was; a
// difference is a fault as much as a crash is.
void CheckExport(XJDatabase& db)
{
    for (int f = 0; f < XJFRoundTrip::kNumForms; ++f)
    {
        const XJFRoundTrip::Form& form = XJFRoundTrip::Forms()[f];
        const std::string difference = XJFRoundTrip::ExportAndCompare(db, ExportPath(), form);
        if (!difference.empty())
        {
            std::fprintf(stderr, "XJF export round trip (%s): %s\n", form.name, difference.c_str());
            std::abort();
        }
    }
}
} // namespace FuzzXjfOpen

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged files raise errors by the thousand; printing them would cost
    // more than reading the files.
    XJSetErrorLogEnabled(false);
    XJTraceEnabled = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzXjfOpen;
    if (!WriteScratch(data, size))
        return 0;
    {
        XJDataManager manager(nullptr);
        XJStringArray names;
        names.Add(ScratchPath().c_str());
        // Kind 1 is the XJF interface, whatever the file looks like.
        if (XJDatabase* db = manager.OpenDatabase(1, names, nullptr))
        {
            LoadEverything(*db);
            ReadPrecomputedItems(*db);
            CheckExport(*db);
        }
    }
    {
        // The application's interface turns the settings blocks of older
        // files into property groups and stamps the displacement infos.
        XJAUInterfaceXJFCorvex6 xjf(nullptr);
        XJStringArray names;
        names.Add(ScratchPath().c_str());
        if (xjf.Open(names, nullptr))
        {
            XJPropertyGroupAPI root;
            xjf.GetProperties(&root);
            XJDatabaseMetaData meta(nullptr);
            xjf.GetMetaData(&meta, 0);
        }
    }
    std::remove(ScratchPath().c_str());
    return 0;
}
