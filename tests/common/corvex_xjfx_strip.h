// A model of n nodes in a strip of triangles, with a scalar and a vector
// on the nodes, written as an XJFx archive in memory (deflated, signed when
// asked), and what a first picture of it loads: the large model the archive
// tests and the reading benchmark share.
#pragma once

#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJORef.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOZipArchive.h"

#include <string>

namespace corvex_test
{
// Null when anything could not be written.
inline XJRef<XJZipMemFile> MakeXJFxStrip(int n, const char* application, bool sign)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxAccess access;
    // Carries the outcome through the function: after the first failure each later "ok && ..."
    // skips its write, while the blocks are still filled in memory.
    bool ok = access.Open(mem.Get(), 2);
    access.SetCreateDigitalSignature(sign);
    XJFxXmlDocument main(true);
    main.CreateMainDocument("Corvex Pelta", application, 1, nullptr);
    ok = ok && access.WriteXmlFile("XJF.xml", &main, false);
    {
        // The database works through a pointer to access, so this scope ends its life, and that of
        // the blocks built on it, before access is closed.
        XJFxDatabase db(&access);
        ok = ok && db.Create("Strip", 1, "");
        XJVectorArray xyz;
        xyz.SetSize(n);
        // Nodes go up in pairs, two to each x: 0 to 3 stand at (0,0), (0,1), (1,0) and (1,1).
        for (int i = 0; i < n; ++i)
            xyz.SetGrow(i, XJVector(static_cast<float>(i / 2), static_cast<float>(i % 2), 0));
        XJFxNodeBlock nodes(&db, 1);
        nodes.SetNodes(xyz, nullptr);
        ok = ok && nodes.WriteBlock();
        XJFxElementGroup* group = new XJFxElementGroup;
        group->ElementType = XJElementTypeFromName("Triangle");
        // Each node after the second closes one more triangle, so n must be at least 3 for the
        // strip to hold any.
        group->NumElements = n - 2;
        group->Connectivity.SetSize(3 * (n - 2));
        // Triangle e joins nodes e, e+1 and e+2, sharing an edge with the next one: n = 5 gives
        // 0-1-2, 1-2-3 and 2-3-4, nine entries in all.
        for (int e = 0; e < n - 2; ++e)
            for (int k = 0; k < 3; ++k)
                group->Connectivity.Add(e + k);
        XJFxElementBlock elements(&db, 1);
        // The id given to the node block above; the connectivity counts from 0 into that block's
        // nodes.
        elements.SetNodeBlockID(1);
        elements.AddElementGroup(group);
        ok = ok && elements.WriteBlock();
        XJFxGeometryBlock geometry(&db, 1);
        XJFxGeometryState* state = new XJFxGeometryState;
        // LoadXJFxStripPicture asks for this state and geometry by number, so a change here must
        // be made there too.
        state->StateID = 1;
        state->GeometryID = 1;
        XJFxGeometryPart* part = new XJFxGeometryPart;
        part->BlockID = 1;
        part->PartID = 1;
        state->AddPart(part);
        geometry.AddState(state);
        ok = ok && geometry.WriteBlock();
        XJFxStateInfoBlock states(&db, 1);
        XJFxStateInfoEntry* entry = new XJFxStateInfoEntry;
        // The same number as the geometry's state above, so that "Step 1" names the state that has
        // the geometry.
        entry->ID = 1;
        entry->Name = "Step 1";
        states.AddState(entry);
        ok = ok && states.WriteBlock();
        // Type 0 is the scalar and type 1 the vector. Their blocks are numbered type + 1, and the
        // result block, its list of block ids and the values block must all use that number to
        // belong together.
        for (int type : {0, 1})
        {
            XJFxResultBlock result(&db, type + 1);
            result.SetName(type == 0 ? "Temperature" : "Velocity");
            result.SetResultType(type);
            result.SetResultMapping(1);
            // The loader requests the scalar and the vector both with this pair, 0 and -1; the
            // call used, GetScalar or GetVector, tells them apart.
            result.SetResultID(XJResultID(0, -1));
            XJFxStateBlockIDs* ids = new XJFxStateBlockIDs;
            ids->StateID = -1;
            ids->BlockIDs.Add(type + 1);
            result.AddState(ids);
            ok = ok && result.WriteBlock();
            XJFxResultValuesBlock values(&db, type + 1);
            // Ties the values to node block 1, which is why each array below holds n entries, one
            // per node in node order.
            values.SetMapToBlockID(1);
            values.SetMapToBlockType(XJFX_BLOCK_NODES);
            values.SetNumDimensions(type == 0 ? 1 : 3);
            if (type == 0)
            {
                XJFloatArray f;
                f.SetSize(n);
                // Climbs by 0.5 and starts again every 1000 nodes: node 3 gets 1.5, node 999 gets
                // 499.5 and node 1000 gets 0.
                for (int i = 0; i < n; ++i)
                    f.SetGrow(i, 0.5f * static_cast<float>(i % 1000));
                values.SetResults(f, nullptr);
            }
            else
            {
                XJVectorArray v;
                v.SetSize(n);
                // Only y varies, from 0 to 6 and round again: node 8 gets (1, 1, 0).
                for (int i = 0; i < n; ++i)
                    v.SetGrow(i, XJVector(1, static_cast<float>(i % 7), 0));
                values.SetResults(v, nullptr);
            }
            ok = ok && values.WriteBlock();
        }
        // Comes after every block has been written, since the table of contents has to cover them
        // all.
        ok = ok && db.WriteTOC();
    }
    // Close stands first so that it runs even after a failed write; its own failure also makes the
    // result null.
    ok = access.Close() && ok;
    return ok ? mem : XJRef<XJZipMemFile>();
}

// What a first picture of the strip loads through the XJFx data interface:
// the metadata, the first state's geometry, the scalar and the vector.
struct XJFxStripPicture
{
    // Set to new objects at the start of each load, so after a failed one they are not null but
    // may be empty or partly filled.
    XJRef<XJDataFEMGeometry> geometry;
    XJRef<XJDataScalarResult> scalar;
    XJRef<XJDataVectorResult> vector;
};

// False, with the interface's error code and text in *failure, when a step
// failed.
inline bool LoadXJFxStripPicture(XJZipMemFile* mem, XJFxStripPicture* picture,
                                 std::string* failure)
{
    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    picture->geometry = XJRef<XJDataFEMGeometry>(new XJDataFEMGeometry);
    picture->scalar = XJRef<XJDataScalarResult>(new XJDataScalarResult);
    picture->vector = XJRef<XJDataVectorResult>(new XJDataVectorResult);
    XJFEMGeometrySpec spec;
    // These are the numbers MakeXJFxStrip gives its geometry and state.
    spec.m_iGeometryID = 1;
    spec.m_iStateID = 1;
    spec.m_iFEMModelID = 1;
    // The steps run in this order and stop at the first that fails, so the error read at the end
    // comes from that step.
    if (xjfx.Open(mem, -1, nullptr) && xjfx.GetMetaData(&meta, 0) &&
        xjfx.GetGeometry(spec, picture->geometry.Get(), nullptr))
    {
        XJFEMResultSpec request;
        request.m_iStateID = 1;
        request.m_iResultID = 0;
        request.m_iResultSectionID = -1;
        // The results lie on nodes, so the request carries the geometry just loaded; it must be
        // filled before either result is asked for.
        request.SetGeometry(picture->geometry.Get());
        if (xjfx.GetScalar(request, picture->scalar.Get(), nullptr) &&
            xjfx.GetVector(request, picture->vector.Get(), nullptr))
            return true;
    }
    // Reached only after a failed step. A step may fail without leaving an error record, and the
    // text is then "no error"; on success *failure is left untouched.
    const XJError* e = xjfx.GetErrorRecord();
    *failure = e ? std::to_string(e->GetCode()) + " " + ~e->GetText() : std::string("no error");
    return false;
}
} // namespace corvex_test
