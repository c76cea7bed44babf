// The values behind "$(NAME)" in report texts: the database, the case, the
// current frame, the results in use and the cut planes of the active view.
// A macro whose source is missing is left out, not given a blank value.
#include "NGInfoBoxMacros.h"

#include "NGGlobals.h"
#include "NGViewCase.h"
#include "readers/NGFEMReader.h"

#include "XJOBoundingBox.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOIdArrays.h"
#include "XJOInfoBox.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJReporterTables.h"

#include <cstring>
#include <string>

namespace ng_info_box_macros
{

// Collects facts about the active view and its case into a table of named macros.
// NGFillInfoBoxMacros returns before adding anything if the case, database or view is missing;
// after that it appends database, case, frame, result and cut plane values, the info box text and
// the reader's additions, in that order. The word helpers return null for an unknown code, and the
// macro is then dropped. AddResultInfo and AddRange build names from a prefix, so the scalar,
// contour, vector and displacement results share one naming scheme.
const char* MappingWord(int code)
{
    static const char* const words[] = {"Node",    "Element",      "Element Node",
                                        "Element Surface", "Element Surface Node", "Polygon",
                                        "Polygon Node"};
    // Codes start at 1: code 2 gives "Element", while 0 and 8 give null.
    return code >= 1 && code <= 7 ? words[code - 1] : nullptr;
}

const char* AnalysisTypeWord(int type)
{
    static const char* const words[] = {"Static", "Transient", "Modal", "Non-linear"};
    // Unlike the mapping codes, these start at 0.
    return type >= 0 && type <= 3 ? words[type] : nullptr;
}

XJString Name(const char* prefix, int n, const char* suffix)
{
    // ("CUTPLANE", 3, "") gives "CUTPLANE3".
    return XJString::Format("%s%d%s", prefix, n, suffix);
}

} // namespace ng_info_box_macros

XJString NGDatabasePathMacro(const XJStringArray& files)
{
    if (files.GetNumItems() == 0)
        return XJString();
    std::string path = ~files[0];
    std::string bare;
    // Quotes are dropped wherever they stand, so a quoted "/data/run/a.dat" gives /data/run/
    // without a stray opening quote.
    for (char ch : path)
        if (ch != '"')
            bare += ch;
    const size_t slash = bare.rfind('/');
    // The slash is kept, so a file name can follow directly. A name without a directory gives an
    // empty path.
    return slash == std::string::npos ? XJString() : XJString(bare.substr(0, slash + 1).c_str());
}

namespace ng_info_box_macros
{

// NAME, ID, UNIT and, where the mapping is known, MAPPING of a result.
const XJDataResultInfo* AddResultInfo(XJReporterMacroTable& table, const XJString& prefix,
                                      const XJDataResultInfoINPArray& list, int id, bool mapping)
{
    // A negative ID means no result is chosen. The null return also tells callers to leave out the
    // range.
    const XJDataResultInfo* info = id >= 0 ? list.FindByID(id) : nullptr;
    if (!info)
        return nullptr;
    table.Add(prefix + "_RESULT_NAME", info->m_sName);
    table.AddInt(prefix + "_RESULT_ID", info->m_iID);
    table.Add(prefix + "_RESULT_UNIT", info->m_sUnit);
    // The displacement call passes false, so that result gets no mapping macro even if a type is
    // stored.
    if (mapping)
        if (const char* word = MappingWord(info->m_mappingType))
            table.Add(prefix + "_RESULT_MAPPING", word);
    return info;
}

// range must stay a reference. Callers fill it through the very call that yields found, in the
// same argument list; the body reads it after that call is done, whereas a by-value copy could be
// taken before it.
void AddRange(XJReporterMacroTable& table, const XJString& prefix, bool found,
              const XJFloatRange& range)
{
    if (!found || !range.IsValid())
        return;
    table.AddFloat(prefix + "_MIN", range.min);
    table.AddFloat(prefix + "_MAX", range.max);
}

} // namespace ng_info_box_macros

bool NGFillInfoBoxMacros(XJReporterMacroTable& table)
{
    using namespace ng_info_box_macros;
    NGViewCase* c = NGGetActiveViewCase();
    XJDatabase* db = c ? c->GetDatabase() : nullptr;
    const XJView* view = NGGetActiveView();
    if (!c || !db || !view)
        return false;
    const XJDatabaseMetaData* md = db->GetMetaData();
    // May be null; the frame macros are then left out and the cut planes get no statistics.
    const XJFrame* frame = view->GetCurrentFrame();
    const XJFrameGenerator* gen = c->GetFrameGenerator();

    table.Add("DATABASE_NAME", db->GetName());
    const XJStringArray& files = db->GetFileNames();
    table.Add("DATABASE_PATH", NGDatabasePathMacro(files));
    XJString joined;
    // The separator goes before every name but the first, giving "a, b" with no trailing comma.
    for (int i = 0; i < files.GetNumItems(); ++i)
        joined += XJString(i ? ", " : "") + files[i];
    table.Add("DATABASE_FILENAME", joined);
    // Without meta data the title and description are added as empty strings and the counts as 0,
    // so these names are present either way. The type below is dropped instead.
    table.Add("DATABASE_TITLE", md ? md->m_sAnalysisTitle : XJString());
    table.Add("DATABASE_DESCRIPTION", md ? md->m_sAnalysisDescription : XJString());
    table.AddInt("DATABASE_NUM_STATES", md ? md->m_apStateInfo.GetNumItems() : 0);
    table.AddInt("DATABASE_NUM_SCALARS", md ? md->m_apScalarInfo.GetNumItems() : 0);
    table.AddInt("DATABASE_NUM_VECTORS", md ? md->m_apVectorInfo.GetNumItems() : 0);
    table.AddInt("DATABASE_NUM_DISPLACEMENTS", md ? md->m_apDisplacementInfo.GetNumItems() : 0);
    if (const char* type = md ? AnalysisTypeWord(md->m_analysisType) : nullptr)
        table.Add("DATABASE_TYPE", type);

    table.AddInt("CASE_NUM_PARTS", c->GetNumPartAttributes());
    XJBoundingBox box;
    // Without a box the corners are set to the largest float, the mark for undefined, so the box
    // macros are still added.
    if (!c->GetBoundingBox(box, 0, false, false, false))
        box.SetMinMax(XJVector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f),
                      XJVector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    table.AddVector("CASE_BOUNDING_BOX_MIN", box.GetMin().x, box.GetMin().y, box.GetMin().z);
    table.AddVector("CASE_BOUNDING_BOX_MAX", box.GetMax().x, box.GetMax().y, box.GetMax().z);
    if (frame)
    {
        // The frame's box is the case's union, as the info box shows it.
        table.AddVector("FRAME_BOUNDING_BOX_MIN", box.GetMin().x, box.GetMin().y, box.GetMin().z);
        table.AddVector("FRAME_BOUNDING_BOX_MAX", box.GetMax().x, box.GetMax().y, box.GetMax().z);
        table.AddInt("FRAME_NUM_ELEMENTS", frame->GetNumElements());
        table.AddInt("FRAME_NUM_NODES", frame->GetNumNodes());
        table.AddInt("FRAME_NUM_POLYGONS", frame->GetNumPolygons());
        table.AddInt("FRAME_NUM_CONNECTS", frame->GetNumPolygonNodes());
        const XJDataState* state = frame->GetDataState();
        // The state's name and reference value come from the database's meta data, matched by
        // state ID; a state not listed there gets neither macro.
        const XJDataStateInfo* info =
            state && md ? md->m_apStateInfo.FindByID(state->GetID()) : nullptr;
        if (info)
        {
            table.Add("FRAME_TIMESTEP", info->m_sName);
            table.AddFloat("FRAME_TIMESTEP_REF_VALUE", info->m_fReferenceValue);
        }
    }

    if (md && gen)
    {
        // The row order is the macro order. The fringe result becomes SCALAR_RESULT_NAME,
        // SCALAR_RESULT_MIN and so on, the contour result the same under CONTOUR.
        const struct
        {
            const char* prefix;
            XJResultID id;
        } scalars[] = {{"SCALAR", gen->GetFringeResultID()},
                       {"CONTOUR", gen->GetContourResultID()}};
        for (const auto& row : scalars)
            if (AddResultInfo(table, row.prefix, md->m_apScalarInfo, row.id.resultID, true))
            {
                XJFloatRange range;
                AddRange(table, XJString(row.prefix) + "_RESULT",
                         c->GetDisplayedScalarRange(row.id, range), range);
            }
        XJResultIDArray inUse;
        gen->GetAllVectorResultIDs(inUse, true, true);
        // Counts kept results, not array slots: IDs 4, -1, 7 become VECTOR1 and VECTOR2.
        int n = 0;
        for (int i = 0; i < inUse.GetNumItems(); ++i)
        {
            const XJResultID id = inUse.Get(i);
            if (id.resultID < 0)
                continue;
            const XJString prefix = Name("VECTOR", ++n, "");
            // The return value is not used: a vector without meta info still takes its number, and
            // its range is added if there is one.
            AddResultInfo(table, prefix, md->m_apVectorInfo, id.resultID, true);
            XJFloatRange range;
            AddRange(table, prefix + "_RESULT", c->GetVectorRange(range, id), range);
        }
        if (AddResultInfo(table, "DISPLACEMENT", md->m_apDisplacementInfo,
                          gen->GetDisplacementResultID(), false))
        {
            XJFloatRange range;
            AddRange(table, "DISPLACEMENT_RESULT", c->GetDisplacementRange(range), range);
        }
    }

    if (const XJCutPlaneManager* planes = c->GetCutPlaneManager())
        for (int i = 0; i < planes->GetNumCutPlanes(); ++i)
        {
            const XJCutPlane* plane = planes->GetCutPlane(i);
            if (!plane)
                continue;
            // Numbered by slot, unlike the vectors: if the second of three planes is null, the
            // names are CUTPLANE1 and CUTPLANE3.
            const XJString prefix = Name("CUTPLANE", i + 1, "");
            const XJVector& p = plane->GetPosition();
            const XJVector& v = plane->GetNormal();
            table.AddVector(prefix + "_POSITION", p.x, p.y, p.z);
            table.AddVector(prefix + "_NORMAL", v.x, v.y, v.z);
            const XJDataResultInfo* info = nullptr;
            // info is reassigned in each of the three conditions, after the md test, so a failed
            // lookup cannot leave the name of the one before.
            if (md && (info = md->m_apScalarInfo.FindByID(plane->GetMappedScalarResultID().resultID)))
                table.Add(prefix + "_SCALAR_NAME", info->m_sName);
            if (md && (info = md->m_apVectorInfo.FindByID(plane->GetMappedVectorResultID().resultID)))
                table.Add(prefix + "_VECTOR_NAME", info->m_sName);
            if (md && (info = md->m_apScalarInfo.FindByID(plane->GetContourLinesResultID().resultID)))
                table.Add(prefix + "_CONTOUR_NAME", info->m_sName);
            // A plane that the frame does not display keeps its position, normal and result names,
            // but has no cut to measure. The -1 for a missing frame also protects the dereference
            // of frame below.
            const int slot = frame ? frame->FindDisplayCutPlane(plane->GetID()) : -1;
            if (slot < 0)
                continue;
            const XJDisplayCutPlane& shown = *frame->GetDisplayCutPlane(slot);
            float resultant = 0.0f, area = 0.0f, average = 0.0f;
            int polygons = 0, nodes = 0;
            c->ComputeCutPlaneStatistics(shown, &resultant, &area, &average, &polygons, &nodes);
            table.AddFloat(prefix + "_RESULTANT", resultant);
            table.AddFloat(prefix + "_AREA", area);
            table.AddFloat(prefix + "_SCALAR_AVG", average);
            table.AddInt(prefix + "_NUM_POLYGONS", polygons);
            table.AddInt(prefix + "_NUM_NODES", nodes);
            // The range comes back by value without a success flag, so found is true and
            // AddRange's validity test alone decides. The last argument goes with the kind of
            // result ID: false for the scalar, true for the vector.
            AddRange(table, prefix + "_SCALAR", true,
                     NGViewCase::GetDerivedObjectRange(shown, plane->GetMappedScalarResultID(), false));
            AddRange(table, prefix + "_VECTOR", true,
                     NGViewCase::GetDerivedObjectRange(shown, plane->GetMappedVectorResultID(), true));
        }

    XJStringArray lines;
    view->GetInfoBox().GetLines(lines);
    XJString content;
    // Joined by line breaks between the lines, none at the end.
    for (int i = 0; i < lines.GetNumItems(); ++i)
        content += XJString(i ? "\n" : "") + lines[i];
    table.Add("INFO_BOX_CONTENT", content);

    // The reader's own macros come last.
    if (NGFEMReader* reader = NGGetFEMReader(db))
        reader->AddReportMacros(table);
    // True means the sources were there, not that every macro was added.
    return true;
}
