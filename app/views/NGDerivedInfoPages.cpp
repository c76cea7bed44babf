// The pages of the case's derived objects in the active view's current
// frame, the statistics of a view's current frame, the selected 3D
// coordinates, and points picked on cut planes, iso-surfaces and
// iso-volumes with the values interpolated there.
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOParticleTrace.h"
#include "NGPOSet.h"
#include "NGSetEntries.h"
#include "NGPickInfo.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJOElementTypes.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOBoundingBox.h"
#include "XJOFrame.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOPick.h"
#include "XJOPolygonInterpolation.h"
#include "XJOSelection.h"
#include "XJOView.h"

namespace ng_derived_info_pages
{

// The largest finite float, used here as the mark for "no value". Results start out as this mark
// and keep it when nothing can be read, so a missing value never looks like a real 0. Undefined()
// recognises it with a lower threshold rather than by equality.
const float kUndefined = 3.4028235e38f;

// The words come back untranslated, and the caller passes them through Translate. A type outside
// 1, 2 and 4 gives "Unknown"; a trace without a properties object never gets here, as its page
// writes "N/A" instead.
const char* TraceTypeName(int type)
{
    switch (type)
    {
    case 1:
        return "Single";
    case 2:
        return "Rectangle";
    case 4:
        return "Box";
    default:
        return "Unknown";
    }
}

// Merged over the object's parts by GetDerivedObjectRange, whose last argument chooses scalars
// (false) or vectors (true). The result is undefined when no part gives a range, so test IsValid()
// before reading min or max.
XJFloatRangeIds ScalarRange(const XJDisplayDerivedObject& object, const XJResultID& id)
{
    return NGViewCase::GetDerivedObjectRange(object, id, false);
}

XJFloatRangeIds VectorRange(const XJDisplayDerivedObject& object, const XJResultID& id)
{
    return NGViewCase::GetDerivedObjectRange(object, id, true);
}

// The current frame of the active view, which the derived-object pages
// describe.
const XJFrame* ActiveFrame()
{
    // Null without an active view, and whatever the view gives as its current frame otherwise.
    // Callers test for null and answer with their "not found" text.
    const XJView* view = NGGetActiveView();
    return view ? view->GetCurrentFrame() : nullptr;
}

// Rows of a page frame: "</tr><tr>\n" between them.
struct Rows
{
    // Holds cells and the separators between rows, but neither the first "<tr>" nor the last
    // "</tr>". Whoever writes the page adds those two, as PageFrame and GetPartInfo do; html used
    // without them is an unbalanced table.
    XJString html;
    // Only tells the first row from later ones. Text appended straight to html is not counted.
    int count = 0;
    void Add(const XJString& cells)
    {
        // The separator goes before each row but the first, so nothing has to be trimmed at the
        // end. Three calls with A, B and C give A, separator, B, separator, C: two separators for
        // three rows.
        if (count++ > 0)
            html += "</tr><tr>\n";
        html += cells;
    }
};

// Wraps the rows into a whole page: header, table opening, rows, then end. The kind word is
// translated here, so pass it in untranslated; the name is used as it is. A caller giving its own
// end must close both the last row and the table with it, as the set page does.
XJString PageFrame(const NGViewCase& c, const char* kind, const XJString& name, const Rows& rows,
                   const char* end = "</tr>\n</table>\n")
{
    XJString html =
        c.MakePageHeader(XJString::Format("%s: %s", ~c.Translate(kind), ~name), XJString());
    html += "\n<table>\n<tr>\n";
    html += rows.html;
    html += end;
    return html;
}

// The name comes from the case's properties object, not from the displayed one, so it is found
// through the class code and the id the two share. The callers pass 32 for cut planes, 64 for
// iso-surfaces and 8192 for iso-volumes. A missing manager, class or object gives the fallback.
XJString ObjectName(const NGViewCase& c, int kind, int id, const XJString& fallback)
{
    const NGViewCaseOCManager* manager = c.GetObjectClassManager();
    NGObjectClass* objects = manager ? manager->FindByType(kind) : nullptr;
    const NGPropertiesObject* object = objects ? objects->FindPropertiesObject(id) : nullptr;
    return object ? object->GetName() : fallback;
}

// The iso-surface and iso-volume pages share their rows.
XJString IsoPage(const NGViewCase& c, const XJDisplayDerivedObject& shown, int kind,
                 const char* word)
{
    // The mapped result ids are read from the displayed object's own settings, so the ranges
    // belong to what that object shows in this frame and not to the case's fringe or vector
    // result.
    const XJDerivedObjectSettings& settings = shown.GetSettings();
    const XJFloatRangeIds scalar = ScalarRange(shown, settings.GetMappedScalarResultID());
    const XJFloatRangeIds vector = VectorRange(shown, settings.GetMappedVectorResultID());
    int polygons = 0;
    int nodes = 0;
    // Polygons and nodes are summed part by part. A null part adds nothing to these sums, yet it
    // still counts in the "No parts" row, which uses GetNumParts().
    for (int i = 0; i < shown.GetNumParts(); ++i)
        if (const XJPart* part = shown.GetPart(i))
        {
            polygons += part->GetNumPolygons();
            nodes += part->GetNumNodes();
        }
    Rows rows;
    rows.Add(c.MakeLabelIntCells(c.Translate("ID:"), shown.GetID(), XJString()));
    rows.Add(c.MakeLabelIntCells(c.Translate("No parts:"), shown.GetNumParts(), XJString()));
    rows.Add(c.MakeLabelIntCells(c.Translate("No polygons:"), polygons, XJString()));
    rows.Add(c.MakeLabelIntCells(c.Translate("No nodes:"), nodes, XJString()));
    // Without a valid range the two rows are left out altogether, so an object with no mapped
    // result, or with one that has no values here, shows no limits instead of the undefined mark.
    if (scalar.IsValid())
    {
        rows.Add(c.MakeLabelNumberCells(c.Translate("Scalar minimum:"), scalar.min));
        rows.Add(c.MakeLabelNumberCells(c.Translate("Scalar maximum:"), scalar.max));
    }
    if (vector.IsValid())
    {
        rows.Add(c.MakeLabelNumberCells(c.Translate("Vector minimum:"), vector.min));
        rows.Add(c.MakeLabelNumberCells(c.Translate("Vector maximum:"), vector.max));
    }
    return PageFrame(c, word, ObjectName(c, kind, shown.GetID(), XJString("N/A")), rows);
}

// Written as a negated comparison so that NaN counts as undefined too: every comparison with NaN
// is false, and the negation makes it true. kUndefined, about 3.40e38, lies above 2.99e38 and is
// caught as well, while 12.5 is not. Turning it into x > 2.99e38f would let NaN through.
bool Undefined(float x)
{
    return !(x <= 2.99e38f);
}

// Codes start at 1 and the array at 0, so the order of the names must follow the codes: 3 reads
// names[2], "Element node result". Code 99 gives "Unknown"; anything else outside 1 to 7, such as
// 0 or 8, gives "Invalid". ResultPage translates only the label, not this word.
const char* MappingName(int code)
{
    static const char* const names[] = {"Node result",
                                        "Element result",
                                        "Element node result",
                                        "Element surface result",
                                        "Element surface node result",
                                        "Polygon result",
                                        "Polygon node result"};
    if (code >= 1 && code <= 7)
        return names[code - 1];
    return code == 99 ? "Unknown" : "Invalid";
}

// The scalar and vector result pages differ in the list they read, the
// range and their words.
XJString ResultPage(const NGViewCase& c, const XJResultID& id, bool vector)
{
    // Each step depends on the one before: database, then its metadata, then the result's entry in
    // the vector or scalar list. The first one missing ends the page with its own message, so the
    // text tells how far the lookup came.
    const XJDatabase* database = c.GetDatabase();
    if (!database)
        return c.Translate("<p>No primary database available</p>");
    const XJDatabaseMetaData* meta = database->GetMetaData();
    if (!meta)
        return c.Translate(vector ? "<p>No vector info array available</p>"
                                  : "<p>No scalar info array available</p>");
    const XJDataResultInfo* info = vector ? meta->m_apVectorInfo.FindByID(id.resultID)
                                          : meta->m_apScalarInfo.FindByID(id.resultID);
    if (!info)
        return c.Translate(vector ? "<p>No vector info available</p>"
                                  : "<p>No scalar info available</p>");
    // Set undefined first because neither range call's return value is looked at. If the call
    // finds nothing, the range stays invalid and the minimum and maximum rows are dropped, while
    // ID, mapping type and unit are still shown.
    XJFloatRange range;
    range.SetUndefined();
    if (vector)
        c.GetVectorRange(range, id);
    else
        c.GetDisplayedScalarRange(id, range);
    Rows rows;
    rows.Add(c.MakeLabelIntCells(c.Translate("ID:"), info->m_iID, XJString()));
    rows.Add(c.MakeLabelCells(c.Translate("Mapping type:"), XJString(MappingName(info->m_mappingType)),
                              XJString(), 0));
    rows.Add(c.MakeLabelCells(c.Translate("Unit:"), info->m_sUnit, XJString(), 0));
    if (range.IsValid())
    {
        rows.Add(c.MakeLabelNumberCells(c.Translate("Minimum:"), range.min));
        rows.Add(c.MakeLabelNumberCells(c.Translate("Maximum:"), range.max));
    }
    return PageFrame(c, vector ? "Vector" : "Scalar", info->m_sName, rows);
}

// The type every element shares; XJET_NULL when they differ. Readers that
// keep a type per element leave the common type unset, so the list decides.
int SharedElementType(const XJDataFEMElements& elements)
{
    // An empty list gives XJET_NULL, the same answer as differing types, so a caller that must
    // tell them apart checks the count first, as GetPartInfo does. Without a per-element list the
    // common type is returned unchecked. With one, the scan stops at the first difference: types
    // 5, 5, 7 end at the third element with XJET_NULL.
    const int n = elements.GetNumElements();
    if (n == 0 || !elements.GetElementTypes())
        return n == 0 ? XJET_NULL : elements.GetCommonElementType();
    const int first = elements.GetElementType(0);
    for (int i = 1; i < n; ++i)
        if (elements.GetElementType(i) != first)
            return XJET_NULL;
    return first;
}

} // namespace ng_derived_info_pages

// Describes a model part as it stands in the case's first frame, whichever frame the active view
// shows; the derived-object pages use the active view's frame instead. The lookups run from frame
// to part to FEM part, model and metadata, and the first that fails returns its message in place
// of the page.
XJString NGViewCase::GetPartInfo(int partID, int femModelID) const
{
    using namespace ng_derived_info_pages;
    const XJFrame* frame = GetNumFrames() > 0 ? GetFrame(0) : nullptr;
    if (!frame)
        return Translate("<p>No Frame</p>");
    if (partID < 0)
        return Translate("<p>No Part ID</p>");
    XJIdQuad wanted;
    wanted.geometryID = -1;
    wanted.partID = partID;
    wanted.stateID = 0;
    wanted.modelID = femModelID;
    const XJPart* part = frame->FindPart(wanted);
    if (!part)
        return Translate("<p>No Part</p>");
    // The search above was given -1 for the geometry, so the geometry ID is known only from the
    // part that was found. The metadata key below needs this real ID, not the one in wanted.
    const XJIdQuad& identity = part->GetPartIdentity();
    // A part without face set has no box; its corners read "N/A" rather
    // than a made-up origin.
    XJBoundingBox box;
    if (!part->ComputeBoundingBox(box, 0, false, true) || !box.IsValid())
    {
        box.min = XJVector(kUndefined, kUndefined, kUndefined);
        box.max = box.min;
    }
    const XJDataFEMPart* femPart = part->GetDataFEMPart();
    if (!femPart)
        return Translate("<p>No FEM Part</p>");
    const XJDataFEMModel* model = part->GetDataFEMModel();
    if (!model)
        return Translate("<p>No FEM Model</p>");
    const XJDatabaseMetaData* meta = ng_pick_info::MetaData(*this);
    const XJDataFEMPartInfo* info =
        meta ? meta->FindPartInfo(XJPartKey(identity.geometryID, identity.partID)) : nullptr;
    if (!info)
        return Translate("<p>No pPartInfo </p>");
    const XJDataFEMElements* elements = femPart->GetElements();
    // Guards both uses of the element list below, which may be null or empty. In that case the
    // type stays "N/A" and the element node count is 0.
    const bool hasElements = elements && elements->GetNumElements() > 0;
    XJString type("N/A");
    if (hasElements)
    {
        const int shared = SharedElementType(*elements);
        // Since hasElements is known here, XJET_NULL is read as differing types and shown as
        // "Multiple", not as an empty part.
        type = shared == XJET_NULL ? Translate("Multiple") : XJElementTypeName(shared);
    }

    // Put together here and not by PageFrame, as this page has a section header and may have a
    // description row ahead of the others. That row opens and closes its own "<tr>", so the rows
    // collected afterwards start with a fresh one whether or not there is a description.
    XJString html = MakePageHeader(
        XJString::Format("%s %s", ~Translate("Part:"), ~info->m_sName), XJString());
    html += "\n";
    html += MakeSectionHeader(Translate("Part information and statistics"));
    html += "\n<table>\n";
    if (!info->m_sDescription.IsBlank())
        html += XJString("<tr>\n") +
                MakeLabelCells(Translate("Part description:"), info->m_sDescription, XJString(),
                               0) +
                "</tr>\n";
    const XJFrame* owner = part->GetFrame();
    Rows rows;
    rows.Add(MakeLabelIntCells(Translate("Num polygons:"), part->GetNumPolygons(), XJString()));
    rows.Add(MakeLabelIntCells(Translate("Num nodes:"), part->GetNumNodes(), XJString()));
    rows.Add(MakeLabelIntCells(Translate("Num connects:"), part->GetNumPolygonNodes(), XJString()));
    rows.Add(MakeLabelCells(Translate("Element type:"), type, XJString(), 0));
    rows.Add(MakeLabelIntCells(Translate("Num elements:"), part->GetNumElements(), XJString()));
    rows.Add(MakeLabelIntCells(Translate("Num element nodes:"),
                               hasElements ? elements->GetNumElementNodes(-1) : 0, XJString()));
    rows.Add(MakeLabelIntCells(Translate("Part ID"), identity.partID, XJString()));
    // The part's position in its frame, counted from 1: GetID() 0 in a frame of 12 parts is passed
    // as 1 and 12. A part without an owning frame passes 0 as the total.
    rows.Add(MakeLabelCountCells(Translate("Part index:"), part->GetID() + 1,
                                 owner ? owner->GetNumParts() : 0));
    rows.Add(MakeLabelIntCells(Translate("Geometry ID:"), part->GetGeometryID(), XJString()));
    rows.Add(MakeLabelIntCells(Translate("Model ID:"), model->GetID(), XJString()));
    rows.Add(MakeLabelVectorCells(Translate("Bounding box min:"), box.min.x, box.min.y, box.min.z));
    rows.Add(MakeLabelVectorCells(Translate("Bounding box max:"), box.max.x, box.max.y, box.max.z));
    html += "<tr>\n";
    html += rows.html;
    html += "</tr>\n</table>\n";
    return html;
}

XJString NGViewCase::GetSetInfo(int id) const
{
    using namespace ng_derived_info_pages;
    const XJDatabase* database = GetDatabase();
    if (!database)
        return Translate("<p>No primary database available</p>");
    const XJDatabaseMetaData* meta = database->GetMetaData();
    if (!meta)
        return Translate("<p>No set info array available</p>");
    const XJDataSetInfo* info = meta->m_apSetInfo.FindByID(id);
    if (!info)
        return Translate("<p>No set info available</p>");
    const NGViewCaseOCManager* manager = GetObjectClassManager();
    if (!manager)
        return Translate("<p>No object class manager available</p>");
    NGObjectClass* sets = manager->FindByType(16);
    // Two sources meet on this page: the metadata entry, which must exist, and the case's set
    // object of class 16, which need not. A class, index or cast that fails only leaves the object
    // null, and the page is still written.
    const int index = sets ? sets->FindPropertiesObjectIndex(id) : -1;
    const NGPOSet* object =
        index >= 0 ? dynamic_cast<const NGPOSet*>(sets->GetPropertiesObject(index)) : nullptr;
    // The set's live data when there is any. The item count prefers it to the count in the
    // metadata, so a set whose contents changed shows its present size; without it the metadata's
    // count is used and "Modified by user" reads "No".
    const XJDataSet* set = object ? object->GetDataSet() : nullptr;

    Rows rows;
    rows.Add(MakeLabelIntCells(Translate("ID:"), info->m_iID, XJString()));
    if (!info->m_sDescription.IsBlank())
        rows.Add(MakeLabelCells(Translate("Description:"), info->m_sDescription, XJString(), 0));
    rows.Add(MakeLabelCells(Translate("Item type:"), XJPickItemTypeName(info->m_type), XJString(), 0));
    rows.Add(MakeLabelIntCells(Translate("Number of items:"),
                               set ? set->GetNumItems() : info->m_iNumItems, XJString()));
    rows.Add(MakeLabelCells(Translate("Modified by user:"),
                            set && NGIsSetUserModified(*set) ? Translate("Yes") : Translate("No"),
                            XJString(), 0));
    // This page closes on an empty row.
    return PageFrame(*this, "Set", info->m_sName, rows, "</tr><tr>\n</table>\n");
}

XJString NGViewCase::GetScalarResultInfo(const XJResultID& id) const
{
    return ng_derived_info_pages::ResultPage(*this, id, false);
}

XJString NGViewCase::GetVectorResultInfo(const XJResultID& id) const
{
    return ng_derived_info_pages::ResultPage(*this, id, true);
}

// Joins the ranges of the object's parts into one, keeping with each limit the id it came with.
// Parts with ranges 2 to 5 and -1 to 3 give -1 to 5, with the minimum's id from the second part
// and the maximum's from the first. Null parts and parts without a valid range are passed over; if
// none is left the result stays undefined.
XJFloatRangeIds NGViewCase::GetDerivedObjectRange(const XJDisplayDerivedObject& object,
                                                  const XJResultID& id, bool vector)
{
    XJFloatRangeIds all;
    all.SetUndefined();
    for (int i = 0; i < object.GetNumParts(); ++i)
    {
        const XJPart* part = object.GetPart(i);
        XJFloatRangeIds range;
        range.SetUndefined();
        const bool ok = part && (vector ? part->GetVectorRange(range, id)
                                        : part->GetScalarRange(id, range, false, false));
        // Both tests are needed: an undefined range added here would bring the undefined mark in
        // as a limit and spoil the limits of the other parts.
        if (ok && range.IsValid())
        {
            all.Add(range.min, range.minID);
            all.Add(range.max, range.maxID);
        }
    }
    return all;
}

XJString NGViewCase::GetCutPlaneInfo(int id) const
{
    using namespace ng_derived_info_pages;
    // A negative id is turned away before the view is asked, and it shares its message with a
    // missing frame. The iso-surface, iso-volume and particle trace pages begin the same way.
    const XJFrame* frame = id >= 0 ? ActiveFrame() : nullptr;
    if (!frame)
        return Translate("<p>Cutplane not found</p>");
    // Turns the object's id into its place in this frame's list. The place holds for this frame
    // only, so it is looked up anew on each call and not kept.
    const int index = frame->FindDisplayCutPlane(id);
    if (index < 0)
        return Translate("<p>Cutplane index not found</p>");
    const XJDisplayCutPlane& shown = *frame->GetDisplayCutPlane(index);
    const XJCutPlane& record = shown.GetCutPlane();
    const XJFloatRangeIds scalar = ScalarRange(shown, record.GetMappedScalarResultID());
    const XJFloatRangeIds vector = VectorRange(shown, record.GetMappedVectorResultID());
    float resultant = 0.0f, area = 0.0f, average = 0.0f;
    int polygons = 0, nodes = 0;
    // One pass gives area, resultant, average and both counts, so this page does not sum the parts
    // as IsoPage does. All five start at zero.
    ComputeCutPlaneStatistics(shown, &resultant, &area, &average, &polygons, &nodes);

    Rows rows;
    rows.Add(MakeLabelNumberCells(Translate("Cutplane area:"), area));
    rows.Add(MakeLabelNumberCells(Translate("Cutplane resultant:"), resultant));
    // The average belongs with the scalar limits and appears only with them, while area and
    // resultant are shown in any case.
    if (scalar.IsValid())
    {
        rows.Add(MakeLabelNumberCells(Translate("Scalar minimum:"), scalar.min));
        rows.Add(MakeLabelNumberCells(Translate("Scalar maximum:"), scalar.max));
        rows.Add(MakeLabelNumberCells(Translate("Scalar average:"), average));
    }
    if (vector.IsValid())
    {
        rows.Add(MakeLabelNumberCells(Translate("Vector minimum:"), vector.min));
        rows.Add(MakeLabelNumberCells(Translate("Vector maximum:"), vector.max));
    }
    // An empty row sets the counts apart.
    rows.html += "</tr><tr>\n";
    // The separator just above went straight into html without being counted, and this Add puts
    // its own in front of its cells. The two in a row make the empty table row.
    rows.Add(MakeLabelIntCells(Translate("No parts:"), shown.GetNumParts(), XJString()));
    rows.Add(MakeLabelIntCells(Translate("No polygons:"), polygons, XJString()));
    rows.Add(MakeLabelIntCells(Translate("No nodes:"), nodes, XJString()));
    rows.Add(MakeLabelIntCells(Translate("ID:"), shown.GetID(), XJString()));
    return PageFrame(*this, "Cut plane", ObjectName(*this, 32, id, XJString("N/A")), rows);
}

XJString NGViewCase::GetIsoSurfaceInfo(int id) const
{
    using namespace ng_derived_info_pages;
    const XJFrame* frame = id >= 0 ? ActiveFrame() : nullptr;
    if (!frame)
        return Translate("<p>Iso-Surface not found</p>");
    const int index = frame->FindDisplayIsoSurface(id);
    if (index < 0)
        return Translate("<p>Iso-Surface index not found</p>");
    return IsoPage(*this, *frame->GetDisplayIsoSurface(index), 64, "Iso-Surface");
}

XJString NGViewCase::GetIsoVolumeInfo(int id) const
{
    using namespace ng_derived_info_pages;
    const XJFrame* frame = id >= 0 ? ActiveFrame() : nullptr;
    if (!frame)
        return Translate("<p>Iso-Volume not found</p>");
    const int index = frame->FindDisplayIsoVolume(id);
    if (index < 0)
        return Translate("<p>Iso-Volume index not found</p>");
    return IsoPage(*this, *frame->GetDisplayIsoVolume(index), 8192, "Iso-Volume");
}

XJString NGViewCase::GetParticleTraceInfo(int id) const
{
    using namespace ng_derived_info_pages;
    const XJFrame* frame = id >= 0 ? ActiveFrame() : nullptr;
    if (!frame)
        return Translate("<p>Particle trace not found</p>");
    const int index = frame->FindDisplayParticleTrace(id);
    if (index < 0)
        return Translate("<p>Particle trace index not found</p>");
    const XJDisplayParticleTrace& shown = *frame->GetDisplayParticleTrace(index);

    // A trace's values sit on its points, not on parts.
    XJFloatRangeIds scalar, vector;
    // Both ranges must start undefined, so that a trace without points, or without usable vectors,
    // fails the IsValid() tests below and gets no rows for them.
    scalar.SetUndefined();
    vector.SetUndefined();
    for (int i = 0; i < shown.GetNumPoints(); ++i)
    {
        scalar.Add(shown.GetPointScalar(i), i);
        const XJVector v = shown.GetPointVector(i);
        // A point counts only when all three components are defined: squaring a component near
        // 3.4e38 overflows a float, and one such length would become the maximum. The range is of
        // lengths with the point's index as id, so a vector (3, 4, 0) at point 7 adds 5 with id 7.
        if (!Undefined(v.x) && !Undefined(v.y) && !Undefined(v.z))
            vector.Add(v.GetLength(), i);
    }
    const XJFloatRangeIds& time = shown.GetTimeRange();

    const NGViewCaseOCManager* manager = GetObjectClassManager();
    NGObjectClass* objects = manager ? manager->FindByType(4096) : nullptr;
    const NGPOParticleTrace* object =
        objects ? dynamic_cast<const NGPOParticleTrace*>(objects->FindPropertiesObject(id))
                : nullptr;
    const XJString name = object ? object->GetName() : Translate("N/A");
    // -1 stands for a missing properties object and matches none of the types below, so such a
    // page has only the ID and type rows. It also means that object is not null wherever type is 2
    // or 4, which the trace count further down relies on.
    const int type = object ? object->GetClassSubType() : -1;

    Rows rows;
    rows.Add(MakeLabelIntCells(Translate("Property object ID:"), shown.GetID(), XJString()));
    rows.Add(MakeLabelCells(Translate("Particle trace type:"),
                            object ? Translate(TraceTypeName(type)) : Translate("N/A"), XJString(),
                            0));
    // Only a single trace gets point counts and ranges; rectangle and box types show their number
    // of traces instead.
    if (type == 1)
    {
        rows.Add(MakeLabelIntCells(Translate("No points:"), shown.GetNumPoints(), XJString()));
        if (time.IsValid())
        {
            rows.Add(MakeLabelNumberCells(Translate("Time minimum:"), time.min));
            rows.Add(MakeLabelNumberCells(Translate("Time maximum:"), time.max));
        }
        if (scalar.IsValid())
        {
            rows.Add(MakeLabelNumberCells(Translate("Scalar minimum:"), scalar.min));
            rows.Add(MakeLabelNumberCells(Translate("Scalar maximum:"), scalar.max));
        }
        if (vector.IsValid())
        {
            rows.Add(MakeLabelNumberCells(Translate("Vector minimum:"), vector.min));
            rows.Add(MakeLabelNumberCells(Translate("Vector maximum:"), vector.max));
        }
    }
    else if (type == 2 || type == 4)
        rows.Add(MakeLabelIntCells(Translate("No traces:"), object->GetNumTraces(), XJString()));
    return PageFrame(*this, "Particle trace", name, rows);
}

XJString NGViewCase::GetFrameStatistics(const XJView* view) const
{
    const XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    if (!frame)
        return XJString("<p>No data in this view</p>");
    XJString html = MakeSectionHeader(Translate("Statistics for the current frame"));
    html += "<table>";
    // Frame indices start at 0 and are shown from 1: index 4 in a case of 20 frames reads "5 of
    // 20", or "NAME (5 of 20)" when the metadata knows the frame's state.
    const int number = view->GetCurrentFrameRef()->frameIndex + 1;
    const XJDatabaseMetaData* meta = ng_pick_info::MetaData(*this);
    const XJDataState* state = frame->GetDataState();
    const XJDataStateInfo* info =
        state && meta ? meta->m_apStateInfo.FindByID(state->GetID()) : nullptr;
    const XJString frameText =
        info ? XJString::Format("%s (%d of %d)", ~info->GetName(), number, GetNumFrames())
             : XJString::Format("%d of %d", number, GetNumFrames());
    // The order of this table matters to the loop below, which has the length 8 and the place 5 of
    // the first derived-object count written in. Adding or moving an entry means changing both
    // numbers to match.
    const struct
    {
        const char* label;
        int value;
    } counts[] = {{"Num. polygons:", frame->GetNumPolygons()},
                  {"Num. nodes:", frame->GetNumNodes()},
                  {"Num. parts:", frame->GetNumParts()},
                  {"Num. elements:", frame->GetNumElements()},
                  {"Num. connects:", frame->GetNumPolygonNodes()},
                  {"Num. cutplanes:", frame->GetNumDisplayCutPlanes()},
                  {"Num. iso surfaces:", frame->GetNumDisplayIsoSurfaces()},
                  {"Num. particle traces:", frame->GetNumDisplayParticleTraces()}};
    html += "<tr>";
    html += MakeLabelCells(Translate("Frame:"), frameText, XJString(), 0);
    for (int i = 0; i < 8; ++i)
    {
        // Closes the row before and opens the next. The "Frame:" row is left open above for this,
        // and the "</tr>" after the loop closes the last one.
        html += "</tr><tr>";
        // The derived-object counts stand apart after an empty cell.
        if (i == 5)
            html += "<td> </td></tr><tr>";
        html += MakeLabelIntCells(Translate(counts[i].label), counts[i].value, XJString());
    }
    html += "</tr>";
    html += "</table>";
    return html;
}

XJString NGViewCase::MakeCoordinateTable(const XJIntArray* indices, bool details) const
{
    using namespace ng_pick_info;
    // Without a database or a selection manager the answer is an empty string, not a table. An
    // empty selection still gives the table with its heading row.
    const XJSelectionManager* selection = GetSelectionManager();
    if (!GetDatabase() || !selection)
        return XJString();
    XJString html = "<table border=0 cellpadding=0 cellspacing=0>";
    html += "<tr> <td><b>X</b></td> <td><b>Y</b></td> <td><b>Z</b></td>";
    if (details)
        html += XJString(" <td><b>") + Translate("Part") + "</b></td>";
    html += "</tr>";
    // Without an index list the whole selection is written in order; with one, only the listed
    // items, in the list's order.
    const int n = indices ? indices->GetNumItems() : selection->GetNumItems();
    for (int k = 0; k < n; ++k)
    {
        const int i = indices ? (*indices)[k] : k;
        // A listed index may lie outside the selection. It becomes a null item and is skipped
        // below, and the other rows are still written.
        const XJSelectItem* item =
            i >= 0 && i < selection->GetNumItems() ? selection->GetItem(i) : nullptr;
        ResolvedItem r;
        // Items that no longer resolve are left out without a message, so the table can have fewer
        // rows than items asked for. The part column below reads r.part, which is why nothing may
        // be written before this test.
        if (!item || Resolve(*this, *item, true, r) != kResolved)
            continue;
        const XJVector& p = item->m_coordinate;
        if (details)
        {
            const XJDatabaseMetaData* meta = MetaData(*this);
            const XJDataFEMPartInfo* info =
                meta ? meta->FindPartInfo(XJPartKey(r.part->GetDataPartGeometryID(),
                                                    r.part->GetDataPartID()))
                     : nullptr;
            html += XJString::Format("<tr> <td>%s</td><td>%s</td><td>%s</td> <td>%s</td> </tr>",
                                     ~FormatNumber(p.x), ~FormatNumber(p.y), ~FormatNumber(p.z),
                                     info ? ~info->m_sName : "N/A");
        }
        else
            html += XJString::Format("<tr> <td>%s</td><td>%s</td><td>%s</td> </tr>",
                                     ~FormatNumber(p.x), ~FormatNumber(p.y), ~FormatNumber(p.z));
    }
    html += "</table>";
    return html;
}

XJString NGViewCase::GetCoordinateItemInfo(const XJSelectItem& item, bool details) const
{
    using namespace ng_pick_info;
    const XJFrame* frame = GetFrame(item.m_frame.first);
    if (!frame)
        return Translate("<p>No Frame</p>");
    // In the item's pairs, first is an index and second an id. The part is found by index here, so
    // the index is checked against the frame's present part count before use.
    const int partIndex = item.m_part.first;
    const XJPart* part =
        partIndex >= 0 && partIndex < frame->GetNumParts() ? frame->GetPart(partIndex) : nullptr;
    if (!part)
        return Translate("<p>No Part</p>");
    if (!part->GetPartIFS())
        return Translate("<p>No Part IFS</p>");
    XJString html = "<table><tr>";
    html += MakeLabelVectorCells(Translate("Coordinate:"), item.m_coordinate.x,
                                 item.m_coordinate.y, item.m_coordinate.z);
    const XJDatabaseMetaData* meta = MetaData(*this);
    const XJDataFEMPartInfo* info =
        meta ? meta->FindPartInfo(XJPartKey(part->GetDataPartGeometryID(), part->GetDataPartID()))
             : nullptr;
    // The part row needs both details and a metadata entry. If the entry is missing the coordinate
    // is still shown, alone.
    if (details && info)
    {
        html += "</tr><tr>";
        html += MakeLabelCells(Translate("Part:"), info->m_sName,
                               XJString::Format("PART,%s", ~info->m_sName), 0);
    }
    html += "</tr></table>";
    return html;
}

// -- points picked on derived objects ------------------------------------------------------

const XJPart* NGViewCase::FindDerivedItemPart(const XJSelectItem& item) const
{
    // Items outlive regenerations: an index from before may name no frame,
    // derived object or part now, and then the item names nothing.
    const XJFrame* frame = GetFrame(item.m_frame.first);
    if (!frame)
        return nullptr;
    // Two indices are followed in turn: this one picks the derived object in the list of its own
    // kind, and m_part.first then picks a piece of that object. Each is checked against the
    // present count, so with 3 pieces only 0 to 2 are accepted. A part type other than the three
    // below gives null.
    const int derived = item.m_partTypeItem.first;
    const XJDisplayDerivedObject* object = nullptr;
    switch (item.m_nPartType)
    {
    case XJ_PICK_PART_CUT_PLANE:
        if (derived >= 0 && derived < frame->GetNumDisplayCutPlanes())
            object = frame->GetDisplayCutPlane(derived);
        break;
    case XJ_PICK_PART_ISO_SURFACE:
        if (derived >= 0 && derived < frame->GetNumDisplayIsoSurfaces())
            object = frame->GetDisplayIsoSurface(derived);
        break;
    case XJ_PICK_PART_ISO_VOLUME:
        if (derived >= 0 && derived < frame->GetNumDisplayIsoVolumes())
            object = frame->GetDisplayIsoVolume(derived);
        break;
    default:
        return nullptr;
    }
    const int part = item.m_part.first;
    return object && part >= 0 && part < object->GetNumParts() ? object->GetPart(part) : nullptr;
}

// False means the item names no part now, and then the outputs are left untouched. True means the
// part was found, not that it has values: either output may still be kUndefined, so callers must
// look at the values themselves. Either pointer may be null when that value is not wanted.
bool NGViewCase::GetDerivedItemValues(const XJSelectItem& item, float* scalar,
                                      XJVector* vector) const
{
    using ng_derived_info_pages::kUndefined;
    const XJPart* part = FindDerivedItemPart(item);
    if (!part)
        return false;
    // Written before the checks below, because a missing node list or face set, or a polygon index
    // out of range, returns true early and must leave the outputs undefined.
    if (scalar)
        *scalar = kUndefined;
    if (vector)
        *vector = XJVector(kUndefined, kUndefined, kUndefined);
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes(nullptr));
    const XJPartIFS* ifs = part->GetPartIFS();
    const int polygon = item.m_iPolygonIndex;
    if (!nodes || !ifs || !ifs->GetIFS() || polygon < 0 || polygon >= ifs->GetNumPolygons())
        return true;

    const XJPartScalarResult* scalarResult = part->GetScalarResult();
    const XJDataPartScalarResult* scalarData =
        scalarResult ? scalarResult->GetDataPartResult() : nullptr;
    const XJResultMapping mapping = scalarResult ? scalarResult->GetMapping() : XJ_RM_UNSET;
    // Only values given per node can be interpolated between a polygon's corners. For other
    // mappings this stays null, no scalar is asked of the interpolation, and s keeps kUndefined
    // unless the per-polygon case below sets it.
    const XJFloatArray* scalarValues =
        scalarData && mapping == XJ_RM_PER_NODE ? scalarData->GetValues() : nullptr;
    // Only the first vector result is read, even if the part has several.
    const XJPartVectorResult* vectorResult =
        part->GetNumVectorResults() > 0 ? part->GetVectorResult(0) : nullptr;
    const XJDataPartVectorResult* vectorData =
        vectorResult ? vectorResult->GetDataPartResult() : nullptr;
    const XJVectorArray* vectorValues = vectorData ? vectorData->GetVectors() : nullptr;

    // The face set's start list bounds what a polygon may read.
    const int start = ifs->GetPolygonStart(polygon);
    int count = ifs->GetPolygonNodeCount(polygon);
    const int total = ifs->GetNumPolygonNodes();
    // A start outside the list leaves no corners, and a count running past its end is cut. With
    // 100 entries in total, a polygon starting at 96 that claims 8 corners gets 4.
    if (start < 0 || start > total)
        count = 0;
    else if (count > total - start)
        count = total - start;
    // Preset so that whatever the interpolation is not asked for, or does not write, is handed on
    // as undefined.
    float s = kUndefined;
    XJVector v(kUndefined, kUndefined, kUndefined);
    XJInterpolateInPolygon(nodes->GetCoordinates(), nodes->GetNumNodes(), ifs->GetPolygonNodes(polygon),
                           count, scalarValues ? scalarValues->GetData() : nullptr,
                           scalarValues ? scalarValues->GetNumItems() : 0,
                           vectorValues ? vectorValues->GetData() : nullptr,
                           vectorValues ? vectorValues->GetNumItems() : 0, 1.0f,
                           item.m_coordinate, scalarValues ? &s : nullptr,
                           vectorValues ? &v : nullptr);
    // A value per polygon is the same all over it, so it is read directly by the polygon's index,
    // which was checked against the polygon count above.
    if (scalarData && mapping == XJ_RM_PER_POLYGON)
        s = scalarData->GetValue(polygon);
    if (scalar)
        *scalar = s;
    if (vector)
        *vector = v;
    return true;
}

XJString NGViewCase::GetDerivedItemInfo(const XJSelectItem& item, bool details) const
{
    using namespace ng_derived_info_pages;
    const XJFrame* frame = GetFrame(item.m_frame.first);
    if (!frame)
        return Translate("<p>No Frame</p>");
    // The model part is looked up by the ids the item keeps, while GetDerivedItemValues finds the
    // cut piece by index. This page needs both: the model part for the element, the piece for the
    // values.
    XJIdQuad identity;
    identity.geometryID = item.m_iGeometryID;
    identity.partID = item.m_part.second;
    identity.stateID = -1;
    identity.modelID = item.m_iFEMModelID;
    const XJPart* part = frame->FindPart(identity);
    if (!part)
        return Translate("<p>No Part</p>");
    if (!part->GetDataFEMPart())
        return Translate("<p>No FEM Part</p>");
    if (!part->GetDataFEMModel())
        return Translate("<p>No FEM Model</p>");
    const XJDatabaseMetaData* meta = ng_pick_info::MetaData(*this);
    const XJDataFEMPartInfo* info =
        meta ? meta->FindPartInfo(XJPartKey(item.m_iGeometryID, item.m_part.second)) : nullptr;
    const int kind = DerivedItemKind(item);
    const XJString objectName = GetObjectName(kind, item.m_partTypeItem.second);
    // The item's part index counts the pieces of its derived object; the
    // element belongs to the model part found above.
    const XJString elementText =
        item.m_element.second >= 0
            ? XJString::Format("%d", item.m_element.second)
            : XJString::Format("%d:#%d", part->GetID() + 1, item.m_element.first + 1);
    // Set beforehand because the return value below is not used: when the derived part is gone the
    // call leaves both alone, and the page must then show undefined values, not stray ones.
    float scalar = kUndefined;
    XJVector vector(kUndefined, kUndefined, kUndefined);
    GetDerivedItemValues(item, &scalar, &vector);

    XJString html;
    // For this page details adds the header with the object's name and nothing else; the rows are
    // the same either way.
    if (details)
        html += MakePageHeader(XJString::Format("%s", ~objectName), XJString());
    html += MakeSectionHeader(Translate("Info"));
    html += "<table>";
    html += "<tr>";
    html += MakeLabelVectorCells(Translate("Coordinate:"), item.m_coordinate.x,
                                 item.m_coordinate.y, item.m_coordinate.z);
    html += MakeLabelCells(Translate("Element:"),
                           MakeItemLink("ELEMENT", elementText, item.m_part.second), XJString(), 0);
    html += "</tr><tr>";
    if (info)
    {
        html += MakeLabelCells(Translate("Part:"), info->m_sName,
                               XJString::Format("PART,%s", ~info->m_sName), 0);
        html += "</tr><tr>";
    }
    html += MakeLabelNumberCells(Translate("Scalar value:"), scalar);
    html += MakeLabelVectorCells(Translate("Vector value:"), vector.x, vector.y, vector.z);
    html += "</tr>";
    html += "</table>";
    return html;
}
