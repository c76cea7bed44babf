/*
 * Holds one curve of a 2D plot: what it reads, the X and Y values read, and the properties that
 * change both. ApplyValue stores a choice and marks the curve changed; UpdateCurveData then finds
 * the results and states again by name and hands over to the computation of the curve's kind,
 * which fills m_x and m_y and passes them to the plot window. Files, cases and cut planes are kept
 * as ids and looked up at each use, since any of them can go while the curve stays. Names are kept
 * beside the ids so that a file read anew with other ids can be followed. A curve whose source
 * went is emptied and the reason is told once, with m_bEmptyReported as the memory of that.
 */
#include "NGPOCurve.h"

#include "NGDatabase.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPropInfo.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataQuery.h"
#include "XJODataValues.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOSelection.h"
#include "XJOStringArray.h"
#include "XJOSurfacePath.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFInterface.h"
#include "XJOXJFxInterface.h"
#include "XJOXmlDocument.h"

#include <qwt_plot_curve.h>
#include <qwt_symbol.h>
#include <tinyxml.h>

#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

namespace ng_po_curve
{
// The bound lies below the marker itself, so a marker that lost some digits on its way through a
// file or a conversion is still recognised. Tests use "greater than", so the bound itself counts
// as defined.
constexpr float kUndefinedAbove = 2.99e38f;
// The largest finite float. ComputeQueryValues uses it for a state whose reference value is not
// known, so that one test covers both unknown and undefined references.
constexpr float kUndefined = 3.4028235e38f;

// One curve kind with the word that names it and the beginning of its default name. A derived
// curve has no row, so no keyword leads to it and its name stem is empty.
struct KindRow
{
    const char* keyword;
    int kind;
    const char* stem;
};
const KindRow kKinds[] = {
    {"history", NGPOCurve::kHistory, "History Curve "},
    {"historyall", NGPOCurve::kHistoryAll, "History Curve (All Load Cases) "},
    {"cross", NGPOCurve::kCross, "Cross Curve "},
    {"length", NGPOCurve::kLength, "Length Plot Curve "},
    {"xjf", NGPOCurve::kXJFSeries, "XJF Plot Curve "},
    {"cutplanearea", NGPOCurve::kCutplaneArea, "Cutplane Area Curve "},
};

// A linear search, fine for one state; ComputeQueryValues builds a table instead where it needs
// the info of many. Null metadata gives null.
const XJDataStateInfo* FindStateInfo(const XJDatabaseMetaData* meta, int stateID)
{
    for (int i = 0; meta && i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (info && info->m_iID == stateID)
            return info;
    }
    return nullptr;
}

// Prefers the text the error was raised with and falls back on the general text of its code. Empty
// when the holder has no error.
XJString ErrorText(const XJErrorBase& holder)
{
    const XJError* error = holder.GetErrorRecord();
    if (!error)
        return XJString("");
    return error->GetText().IsEmpty() ? XJString(XJGetErrorText(error->GetCode()))
                                      : error->GetText();
}

// Curve messages go to the user through the UI link, with the source's
// errors as details when there is a source; 0 for the caller to return.
int Report(XJErrorBase* source, const char* text)
{
    // Without a UI link, as in a run without windows, the message is dropped and the caller still
    // gets its 0.
    if (NGUILink* link = NGGetUILink())
    {
        if (source)
            link->ReportEngineError(source, XJString(text));
        else
            link->ReportErrorText(XJString(text));
    }
    return 0;
}

void Empty(XJFloatArray& a)
{
    a.Remove(0, a.GetNumItems());
}

// The attributes of one item of a length plot, in their saved order.
void WriteSelectItem(TiXmlElement* e, const XJSelectItem& item)
{
    // In each pair the second member is the id and the first the index, so "iID" goes with second
    // and "iIdx" with first. ReadSelectItem has to use the same names and the same pairing;
    // changing one side alone makes saved length plots unreadable.
    XJXmlElement::SetAttributeInt(e, "ubPartType", item.m_nPartType);
    XJXmlElement::SetAttributeInt(e, "partTypeItem.iID", item.m_partTypeItem.second);
    XJXmlElement::SetAttributeInt(e, "partTypeItem.iIdx", item.m_partTypeItem.first);
    XJXmlElement::SetAttributeInt(e, "iPartTypeVersion", item.m_iPartItemVersion);
    XJXmlElement::SetAttributeInt(e, "iGeometryID", item.m_iGeometryID);
    XJXmlElement::SetAttributeInt(e, "iFEMModelID", item.m_iFEMModelID);
    XJXmlElement::SetAttributeInt(e, "part.iID", item.m_part.second);
    XJXmlElement::SetAttributeInt(e, "part.iIdx", item.m_part.first);
    XJXmlElement::SetAttributeInt(e, "frame.iID", item.m_frame.second);
    XJXmlElement::SetAttributeInt(e, "frame.iIdx", item.m_frame.first);
    XJXmlElement::SetAttributeInt(e, "element.iID", item.m_element.second);
    XJXmlElement::SetAttributeInt(e, "element.iIdx", item.m_element.first);
    XJXmlElement::SetAttributeInt(e, "node.iID", item.m_node.second);
    XJXmlElement::SetAttributeInt(e, "node.iIdx", item.m_node.first);
    XJXmlElement::SetAttributeInt(e, "iPolygonIdx", item.m_iPolygonIndex);
    XJXmlElement::SetAttributeInt(e, "iEdgeIdx", item.m_iEdgeIndex);
    XJXmlElement::SetAttributeInt(e, "ubElementNode", item.m_nElementNode);
    XJXmlElement::SetAttributeInt(e, "ubElementFace", item.m_nElementFace);
    XJXmlElement::SetAttributeInt(e, "ubElementFaceNode", item.m_nElementFaceNode);
    XJXmlElement::SetAttributeFloat(e, "intersectPoint.x", item.m_coordinate.x);
    XJXmlElement::SetAttributeFloat(e, "intersectPoint.y", item.m_coordinate.y);
    XJXmlElement::SetAttributeFloat(e, "intersectPoint.z", item.m_coordinate.z);
}

// Mirrors WriteSelectItem. An attribute that is absent reads as 0, not as undefined, so an item
// from incomplete XML points at index and id 0.
void ReadSelectItem(const TiXmlElement* e, XJSelectItem& item)
{
    auto i = [e](const char* name) { return XJXmlElement::GetAttributeInt(e, name, 0); };
    auto f = [e](const char* name) { return XJXmlElement::GetAttributeFloat(e, name, 0.0f); };
    // The part type, and the element node and face numbers below, are stored as plain integers but
    // held in eight bits; a number above 255 would wrap.
    item.m_nPartType = uint8_t(i("ubPartType"));
    item.m_partTypeItem.second = i("partTypeItem.iID");
    item.m_partTypeItem.first = i("partTypeItem.iIdx");
    item.m_iPartItemVersion = i("iPartTypeVersion");
    item.m_iGeometryID = i("iGeometryID");
    item.m_iFEMModelID = i("iFEMModelID");
    item.m_part.second = i("part.iID");
    item.m_part.first = i("part.iIdx");
    item.m_frame.second = i("frame.iID");
    item.m_frame.first = i("frame.iIdx");
    item.m_element.second = i("element.iID");
    item.m_element.first = i("element.iIdx");
    item.m_node.second = i("node.iID");
    item.m_node.first = i("node.iIdx");
    item.m_iPolygonIndex = i("iPolygonIdx");
    item.m_iEdgeIndex = i("iEdgeIdx");
    item.m_nElementNode = uint8_t(i("ubElementNode"));
    item.m_nElementFace = uint8_t(i("ubElementFace"));
    item.m_nElementFaceNode = uint8_t(i("ubElementFaceNode"));
    item.m_coordinate =
        XJVector(f("intersectPoint.x"), f("intersectPoint.y"), f("intersectPoint.z"));
}
} // namespace ng_po_curve

// -- length-plot items ---------------------------------------------------------------

bool XJSelectItemArray::SaveLengthPlotSpec(TiXmlElement* parent) const
{
    // The element is built completely before it is linked to the parent, so a failure on the way
    // leaves the parent's XML as it was.
    if (!parent)
        return false;
    auto* spec = new (std::nothrow) TiXmlElement("LengthPlotSpec");
    if (!spec)
        return false;
    XJXmlElement::SetAttributeInt(spec, "ItemType", m_iItemType);
    for (int i = 0; i < GetNumItems(); ++i)
    {
        auto* child = new (std::nothrow) TiXmlElement("SelectItem");
        if (!child)
        {
            // A TinyXML element owns the children linked to it, so this also frees the items
            // written so far.
            delete spec;
            return false;
        }
        ng_po_curve::WriteSelectItem(child, (*this)[i]);
        spec->LinkEndChild(child);
    }
    // From here on the parent owns the element.
    parent->LinkEndChild(spec);
    return true;
}

// Replaces the items held. The old ones are dropped as soon as there is an element to read, so
// after a failure the array holds the items read up to that point, not the former list.
bool XJSelectItemArray::LoadLengthPlotSpec(const TiXmlElement* element)
{
    if (!element)
        return false;
    SetSize(0);
    m_iItemType = XJXmlElement::GetAttributeInt(element, "ItemType", 0);
    for (const TiXmlElement* e = element->FirstChildElement("SelectItem"); e;
         e = e->NextSiblingElement("SelectItem"))
    {
        XJSelectItem item;
        ng_po_curve::ReadSelectItem(e, item);
        if (!SetAt(GetNumItems(), item))
            return false;
    }
    return true;
}

// -- construction --------------------------------------------------------------------

NGPOCurve::NGPOCurve(int kind)
    : NGPropertiesObject(2048), m_iCurveKey(-1), m_pPlot(nullptr), m_iDatabaseID(-1),
      m_iViewCaseID(-1), m_iXJFBlock(-1), m_iLoadCaseID(-1), m_iItemType(0),
      m_pPath(new (std::nothrow) XJSurfacePath), m_bChanged(true), m_bUpdatesSuspended(false),
      m_iCutplaneID(-1), m_iCutplaneAxis(0), m_bShowMinMax(false), m_bShowAverage(false),
      m_bEmptyReported(false)
{
    // The curve starts as changed, so the first UpdateCurveData computes it, and with -1 for file,
    // case, block, load case and plane, which means "none chosen yet".
    SetClassName("NGPOCurve");
    // GetKind and the kind masks of the properties work on this number; it has to be set before
    // properties are read or applied.
    m_iClassSubType = kind;
    // The path is allocated without exceptions and may be null, which is why its users test it.
    // The finder captures this curve by address: a path handed on to another curve would still ask
    // this one for its parts.
    if (m_pPath)
        m_pPath->SetPartFinder([this](const XJFrame& frame, int wayPoint, const XJSelectItem& item)
                               { return FindWayPointPart(frame, wayPoint, item); });
}

NGPOCurve::~NGPOCurve() = default;

// Returns 0 for an unknown word, a number no curve kind of the table uses. The comparison is with
// the whole keyword.
int NGPOCurve::KindOfKeyword(const XJString& word)
{
    for (const auto& row : ng_po_curve::kKinds)
        if (word == row.keyword)
            return row.kind;
    return 0;
}

// Empty for a kind without a row, such as a derived curve.
XJString NGPOCurve::DefaultNameStem(int kind)
{
    for (const auto& row : ng_po_curve::kKinds)
        if (row.kind == kind)
            return XJString(row.stem);
    return XJString("");
}

// Sets the legend title and the object's name together. The title property in ApplyValue writes
// m_title only.
void NGPOCurve::SetCurveName(const XJString& name)
{
    m_title = name;
    SetName(name);
}

// Any object that is not a plot leaves the curve without one; GetPlotWindow is then null,
// ReadValue gives false and ApplyValue refuses.
void NGPOCurve::SetPlot(NGPropertiesObject* plot)
{
    m_pPlot = dynamic_cast<NGPOPlot*>(plot);
}

NGPlot* NGPOCurve::GetPlotWindow() const
{
    return m_pPlot ? m_pPlot->GetPlotWindow() : nullptr;
}

// Meant to stand as given for a derived curve, which UpdateCurveData draws without computing
// anything. The other kinds empty both arrays and fill them from their source on the next
// computation.
void NGPOCurve::SetValues(const XJFloatArray& x, const XJFloatArray& y)
{
    m_x = x;
    m_y = y;
}

// Changes the ids alone. The names that belong to them are taken at the next KeepSourcesAnew,
// which notices that the list differs from the one it kept.
void NGPOCurve::SetStates(int loadCaseID, const XJIntArray& stateIDs)
{
    m_iLoadCaseID = loadCaseID;
    m_stateIDs = stateIDs;
}

namespace ng_po_curve
{
// The kind whose list holds the id, and its name there; -1 for none.
int KindOfResult(const XJDatabaseMetaData* meta, int id, XJString* name)
{
    // The kinds are tried in the order of their numbers and the first list that knows the id wins.
    // A negative id or null metadata skips the loop and gives -1 with an empty name.
    for (int kind = 0; meta && id >= 0 && kind <= static_cast<int>(NGResultKind::kElement); ++kind)
    {
        const XJString found = NGResultName(meta, static_cast<NGResultKind>(kind), id);
        if (!found.IsEmpty())
        {
            *name = found;
            return kind;
        }
    }
    *name = XJString("");
    return -1;
}
} // namespace ng_po_curve

// Notes the names of the results and states the curve reads, but only where an id differs from the
// one noted before. That condition is the point: if id 3 was "Stress" and the file read anew calls
// id 3 "Strain", the note must still say "Stress", or FollowSources could not see that the result
// moved.
void NGPOCurve::KeepSourcesAnew(const XJDatabaseMetaData* meta)
{
    KeptResult* kept[2] = {&m_keptX, &m_keptY};
    const XJResultID* results[2] = {&m_xResult, &m_yResult};
    for (int k = 0; k < 2; ++k)
        if (kept[k]->id != results[k]->resultID)
        {
            kept[k]->id = results[k]->resultID;
            kept[k]->kind = ng_po_curve::KindOfResult(meta, kept[k]->id, &kept[k]->name);
        }
    // The list is compared as a whole; one changed state makes all entries be taken again, so the
    // notes stay in step with m_stateIDs position by position.
    if (!(m_keptStateIDs == m_stateIDs))
    {
        m_keptStates.clear();
        for (int i = 0; i < m_stateIDs.GetNumItems(); ++i)
            m_keptStates.push_back(NGKeepState(meta, m_stateIDs[i]));
        m_keptStateIDs = m_stateIDs;
    }
}

// Brings the notes up to date first, so that the caller, for example when saving, gets the name of
// the result chosen now and not of the one before.
const NGPOCurve::KeptResult& NGPOCurve::GetKeptResult(bool y)
{
    XJDatabase* database = GetDatabase();
    KeepSourcesAnew(database ? database->GetMetaData() : nullptr);
    return y ? m_keptY : m_keptX;
}

const std::vector<NGStoredState>& NGPOCurve::GetKeptStates()
{
    XJDatabase* database = GetDatabase();
    KeepSourcesAnew(database ? database->GetMetaData() : nullptr);
    return m_keptStates;
}

// Takes the id from the current result, so the result has to be set before this is called.
// Otherwise the next KeepSourcesAnew finds a different id and overwrites the given name with
// whatever the file has there.
void NGPOCurve::SetKeptResult(bool y, int kind, const XJString& name)
{
    KeptResult& kept = y ? m_keptY : m_keptX;
    kept.id = (y ? m_yResult : m_xResult).resultID;
    kept.kind = kind;
    kept.name = name;
}

// The records pair with m_stateIDs by position, so a list of another length is ignored. Noting the
// ids as kept stops KeepSourcesAnew from replacing the given names by those of the file.
void NGPOCurve::SetKeptStates(const std::vector<NGStoredState>& states)
{
    if (states.size() != static_cast<size_t>(m_stateIDs.GetNumItems()))
        return;
    m_keptStates = states;
    m_keptStateIDs = m_stateIDs;
}

// Checks each noted name against the file as it is now, moves ids that changed and drops what is
// gone, with one warning for all of it. UpdateCurveData calls it before computing a history, cross
// or length curve.
void NGPOCurve::FollowSources()
{
    XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    // A closed file says nothing about its contents: ids and names stay, ready for the file to
    // come back.
    if (!meta)
        return;
    // Has to come before the comparison: an id chosen since the last call gets its name from the
    // file now and then compares as unchanged.
    KeepSourcesAnew(meta);
    NGWhatWent went;
    bool resultGone = false;
    KeptResult* kept[2] = {&m_keptX, &m_keptY};
    XJResultID* results[2] = {&m_xResult, &m_yResult};
    for (int k = 0; k < 2; ++k)
    {
        KeptResult& result = *kept[k];
        // A result that was not chosen, or whose name was never known, cannot be followed and
        // keeps its id.
        if (result.id < 0 || result.kind < 0 || result.name.IsEmpty())
            continue;
        const NGResultKind kind = static_cast<NGResultKind>(result.kind);
        if (NGResultName(meta, kind, result.id) == result.name)
            continue;
        int found = -1;
        // If "Stress" moved from id 3 to id 5, the curve reads id 5 from now on. If it is nowhere,
        // the id becomes -1, which ComputeQueryValues treats as an incomplete choice and draws as
        // an empty curve.
        if (NGIsFound(NGFindStoredResult(meta, kind, result.id, result.name, &found)))
            results[k]->resultID = found;
        else
        {
            went.AddText(XJString::Format("result \"%s\"", ~result.name));
            results[k]->resultID = -1;
            resultGone = true;
        }
        // The note follows the id, so KeepSourcesAnew sees no difference and leaves the name
        // alone, and a result that is gone is reported once: with id -1 it is skipped above next
        // time.
        result.id = results[k]->resultID;
        m_bChanged = true;
        // What the curve reads is what it saves and shows.
        RefreshValue(k == 1 ? kYValues : kXValues);
    }
    // The states are rebuilt into new lists. With states 1, 2 and 3 noted, 2 gone and the former 3
    // now numbered 2, the result is 1 and 2 in the old order.
    XJIntArray ids;
    std::vector<NGStoredState> states;
    bool moved = false;
    for (const NGStoredState& stored : m_keptStates)
    {
        int found = -1;
        if (!NGIsFound(NGFindStoredState(meta, stored, &found)))
        {
            went.AddText(stored.name.IsEmpty() ? XJString::Format("state %d", stored.id)
                                               : XJString::Format("state \"%s\"", ~stored.name));
            moved = true;
            continue;
        }
        // Set when any state changed its id or went; if all stand where they were, the lists below
        // are thrown away.
        moved = moved || found != stored.id;
        NGStoredState now = stored;
        now.id = found;
        ids.Add(found);
        states.push_back(now);
    }
    // The ids, the ids noted and the records change together. If one were left behind, the next
    // KeepSourcesAnew would take names for the wrong states.
    if (moved)
    {
        m_stateIDs = ids;
        m_keptStateIDs = ids;
        m_keptStates = states;
        m_bChanged = true;
    }
    // The ending of the warning depends on what is left: without its result the curve is empty
    // whatever the states, otherwise it is empty only when no state remains.
    const XJString name = GetName();
    const XJString text =
        NGWhatWentWarning("Curve", name, XJString(""), database->GetName(), went,
                          resultGone ? "the curve is empty"
                                     : (ids.GetNumItems() > 0 ? "the curve shows the states left"
                                                              : "the curve is empty"));
    if (!text.IsEmpty())
        if (NGUILink* link = NGGetUILink())
            link->ShowWarning(text, false);
}

// Looked up by id at each call, so a case that was deleted gives null instead of a dangling
// pointer. A negative id means no case.
XJFrameSet* NGPOCurve::GetViewCase() const
{
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    return frameSets && m_iViewCaseID >= 0 ? frameSets->FindFrameSet(m_iViewCaseID) : nullptr;
}

// Drops the handle of the former case along with its id; GetAreaCase then goes by the new id alone
// until BindAreaCase takes a handle again.
void NGPOCurve::SetViewCaseID(int id)
{
    m_iViewCaseID = id;
    m_areaCase.Reset();
    m_bAreaCaseHeld = false;
}

// The id alone is not enough, because another project can have a case with the same id. Once a
// handle is held, the case found by id must be the very one the curve was bound to, or the result
// is null.
XJFrameSet* NGPOCurve::GetAreaCase() const
{
    XJFrameSet* found = GetViewCase();
    if (!found || (m_bAreaCaseHeld && m_areaCase.Get() != found))
        return nullptr;
    return found;
}

// Remembers id and handle of the case together. Does nothing for other kinds of curve or for a
// null case, so callers may pass whatever case is active.
void NGPOCurve::BindAreaCase(XJFrameSet* viewCase)
{
    if (!viewCase || GetKind() != kCutplaneArea)
        return;
    m_iViewCaseID = viewCase->GetID();
    m_areaCase = viewCase->GetHandle();
    m_bAreaCaseHeld = true;
}

// A curve that was never bound (-1) has lost nothing. A bound one has when its case is gone or is
// another one under the same id, or when its chosen plane is no longer listed. A case that still
// exists with no plane chosen is not a loss.
bool NGPOCurve::IsAreaSourceGone() const
{
    if (GetKind() != kCutplaneArea || m_iViewCaseID == -1)
        return false;
    if (m_iViewCaseID == kLostCase)
        return true;
    const XJFrameSet* viewCase = GetAreaCase();
    const XJCutPlaneManager* planes = viewCase ? viewCase->GetCutPlaneManager() : nullptr;
    return !planes || (m_iCutplaneID >= 0 && planes->GetCutPlaneIndex(m_iCutplaneID) < 0);
}

// Uses kLostCase and not -1: ComputeCutplaneAreaValues binds a curve with -1 to the active case,
// so a curve that lost its plane would quietly show the area of another case's plane.
void NGPOCurve::LoseAreaSource()
{
    m_iViewCaseID = kLostCase;
    m_iCutplaneID = -1;
    m_areaCase.Reset();
    m_bAreaCaseHeld = false;
}

// Checks at the moment of saving, since the loss may not have been noticed by a computation yet.
// The old id must not be saved, as a case of the next project could carry it.
int NGPOCurve::GetSavedViewCaseID() const
{
    return IsAreaSourceGone() ? kLostCase : m_iViewCaseID;
}

// True when any way point was picked on something other than the model, such as a cut plane or an
// isosurface. NeedsRecheck then compares stamps instead of asking the path.
bool NGPOCurve::LiesOnDerivedObjects() const
{
    for (int i = 0; i < m_lengthItems.GetNumItems(); ++i)
        if (m_lengthItems[i].m_nPartType != XJ_PICK_PART_MODEL)
            return true;
    return false;
}

// Collects numbers that change when what the curve is computed from changes. The values have no
// meaning of their own: NeedsRecheck compares the whole vector with the one UpdateCurveData stored
// after the last computation. The order of the entries must therefore stay the same for unchanged
// sources.
std::vector<uint64_t> NGPOCurve::SourceStamp() const
{
    std::vector<uint64_t> stamp;
    const auto frameStamp = [](const XJFrameSet& frameSet, int index)
    {
        const XJFrame* frame = frameSet.GetFrame(index);
        return frame ? frame->GetPartsStamp() : 0;
    };
    // The settings of a derived object count every change made to them;
    // a new object of an old id is told apart by its record's place too.
    const auto settingsStamp = [&stamp](const XJDerivedObjectSettings* settings)
    {
        stamp.push_back(uint64_t(reinterpret_cast<uintptr_t>(settings)));
        stamp.push_back(settings ? uint64_t(uint32_t(settings->GetModificationCount())) : 0);
    };
    if (GetKind() == kCutplaneArea)
    {
        // A curve not bound yet watches the active case, because that is the one the next
        // computation would bind it to.
        const XJFrameSet* viewCase = m_iViewCaseID == -1 ? NGGetActiveViewCase() : GetAreaCase();
        stamp.push_back(uint64_t(uint32_t(m_iViewCaseID)));
        stamp.push_back(uint64_t(uint32_t(m_iCutplaneID)));
        stamp.push_back(uint64_t(reinterpret_cast<uintptr_t>(viewCase)));
        if (!viewCase)
            return stamp;
        const XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
        const int index = planes ? planes->GetCutPlaneIndex(m_iCutplaneID) : -1;
        settingsStamp(index >= 0 ? planes->GetCutPlane(index) : nullptr);
        // One entry per frame, so frames added or removed change the stamp by its length even if
        // the others are equal.
        for (int f = 0; f < viewCase->GetNumFrames(); ++f)
            stamp.push_back(frameStamp(*viewCase, f));
        return stamp;
    }
    const XJFrameSet* viewCase = GetViewCase();
    stamp.push_back(uint64_t(reinterpret_cast<uintptr_t>(viewCase)));
    if (!viewCase)
        return stamp;
    const XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    const XJIsoSurfaceManager* isos = viewCase->GetIsoSurfaceManager();
    for (int i = 0; i < m_lengthItems.GetNumItems(); ++i)
    {
        const XJSelectItem& item = m_lengthItems[i];
        // The frame is sought by its id first, since its place may have shifted; the saved index
        // serves only when the id is not found.
        const int byID = viewCase->FindFrameIndex(item.m_frame.second);
        stamp.push_back(frameStamp(*viewCase, byID >= 0 ? byID : item.m_frame.first));
        const int id = item.m_partTypeItem.second;
        // For an item on the model the frame's stamp is enough. One on a derived object adds the
        // state of that object's settings, with 0 entries when the object no longer exists.
        if (item.m_nPartType == XJ_PICK_PART_CUT_PLANE)
        {
            const int index = planes && id >= 0 ? planes->GetCutPlaneIndex(id) : -1;
            settingsStamp(index >= 0 ? planes->GetCutPlane(index) : nullptr);
        }
        else if (item.m_nPartType == XJ_PICK_PART_ISO_SURFACE)
        {
            const int index = isos && id >= 0 ? isos->GetIsoSurfaceIndex(id) : -1;
            settingsStamp(index >= 0 ? isos->GetIsoSurface(index) : nullptr);
        }
    }
    return stamp;
}

// Found by id among the open files at each call; null once the file is closed or when none was
// chosen.
XJDatabase* NGPOCurve::GetDatabase() const
{
    XJDataManager* data = NGGetDataManager();
    if (!data || m_iDatabaseID < 0)
        return nullptr;
    const XJDatabaseINPArray& databases = data->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] && databases[i]->GetID() == m_iDatabaseID)
            return databases[i];
    return nullptr;
}

// Gives the reason why the curve's file or case can no longer be read, or an empty text. The file
// is checked first, for all kinds that read one; the case matters to a length curve alone, since
// the others read values from the file whatever the cases show. Derived curves read nothing, and
// cut plane areas have their own test in IsAreaSourceGone.
XJString NGPOCurve::GetLostSourceText() const
{
    const XJString curveName = GetName();
    // Points into curveName, so that copy has to live as long as the texts below are being
    // formatted.
    const char* const name = ~curveName;
    if (GetKind() == kDerived || GetKind() == kCutplaneArea)
        return XJString("");
    if (m_iDatabaseID >= 0 && !GetDatabase())
        return XJString::Format(
            "The analysis file of curve \"%s\" is no longer open; the curve is empty.", name);
    if (GetKind() != kLength || m_iViewCaseID < 0)
        return XJString("");
    const XJFrameSet* viewCase = GetViewCase();
    if (!viewCase)
        return XJString::Format("The case of curve \"%s\" no longer exists; the curve is empty.",
                                name);
    const XJDatabase* shown = viewCase->GetDatabase();
    // The case may have been given another file: a length curve of file 2 in a case that now shows
    // file 4 would walk the wrong model.
    if (m_iDatabaseID >= 0 && (!shown || shown->GetID() != m_iDatabaseID))
        return XJString::Format("The case of curve \"%s\" no longer shows the curve's analysis "
                                "file; the curve is empty.",
                                name);
    return XJString("");
}

bool NGPOCurve::NeedsRecheck() const
{
    // The areas are those of the cut plane in the frames there are now.
    if (GetKind() == kCutplaneArea)
        return SourceStamp() != m_sourceStamp;
    // True when the two disagree: the source is gone but was not reported yet, or the source is
    // there but the curve still stands as reported empty. The second also makes a curve emptied
    // for another reason, such as an item not found, be looked at again.
    if (GetLostSourceText().IsEmpty() == m_bEmptyReported)
        return true;
    // What remains concerns length curves with a path. A history or cross curve does not depend on
    // the frames, so they give no cause to compute it again.
    if (m_bEmptyReported || GetKind() != kLength || !m_pPath || m_pPath->GetSelectionType() == 0)
        return false;
    // The path was walked in a case that is gone, or in a former one with the same id;
    // ComputeLengthValues sets it up again through BindLengthPath.
    if (m_pPath->GetFrameSet() != GetViewCase())
        return true;
    // Parts of derived objects are made again whenever their settings
    // change, which the frames' parts do not show.
    if (LiesOnDerivedObjects())
        return SourceStamp() != m_sourceStamp;
    return !m_pPath->IsCurrent();
}

// Called by the path while it looks for a way point's part. Returns the part's slot in the frame
// when the item can be followed by part name and id, otherwise kPartByID, with which the path goes
// by the part's id alone.
int NGPOCurve::FindWayPointPart(const XJFrame& frame, int wayPoint, const XJSelectItem& item) const
{
    const XJFrameSet* viewCase = frame.GetFrameSet();
    const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    NGStoredItemFinder model(&frame, database ? database->GetMetaData() : nullptr);
    // The way point's node, or the element of its face, as the finder finds
    // a curve's item; the path looks for it by its id in the part found.
    const int type = m_lengthItems.GetItemType();
    const bool node = type == XJ_PICK_NODE || type == XJ_PICK_ELEMENT_NODE;
    NGStoredItem stored;
    stored.type = node ? NGStoredItem::kNode : NGStoredItem::kElement;
    stored.part.Set(item.m_iFEMModelID, -1, item.m_iGeometryID, item.m_part.second);
    stored.id = node ? item.m_node.second : item.m_element.second;
    // The names pair with the way points by position. A list that is too short, or empty as for an
    // older workspace, leaves the name blank.
    if (size_t(wayPoint) < m_wayPointPartNames.size())
        stored.partName = m_wayPointPartNames[size_t(wayPoint)];
    XJPartItem found;
    if (!model.HasModel() || item.m_part.second < 0 || stored.id < 0 ||
        !NGIsFound(model.FindItem(stored, &found)))
        return XJSurfacePath::kPartByID;
    // The finder answers with ids of the file, while the path wants a slot of this frame. Geometry
    // and part id must both agree, because part ids alone may repeat between geometries.
    for (int slot = 0; slot < frame.GetNumParts(); ++slot)
    {
        const XJPart* part = frame.GetPart(slot);
        if (part && part->GetPartIdentity().geometryID == found.geometryID &&
            part->GetPartIdentity().partID == found.partID)
            return slot;
    }
    return XJSurfacePath::kPartByID;
}

// Returns the path ready for the curve's case, or null without path or case. A path that was never
// set up is returned as it is; callers test its selection type where that matters.
XJSurfacePath* NGPOCurve::BindLengthPath()
{
    XJFrameSet* viewCase = GetViewCase();
    if (!m_pPath || !viewCase)
        return nullptr;
    // A path set up in a case that went (or in another project's case of
    // the same id) is set up again in this one, from the curve's items.
    if (m_pPath->GetFrameSet() != viewCase && m_pPath->GetSelectionType() != 0)
        m_pPath->SetupFromSelection(viewCase, m_lengthItems.GetItemType(), m_lengthItems, false);
    return m_pPath.get();
}

// Empties the curve, tells the reason once and redraws the plot without it. Always returns 0, so
// that the computations can end with this call.
int NGPOCurve::ShowLostSource(const XJString& reason, bool warning)
{
    ng_po_curve::Empty(m_x);
    ng_po_curve::Empty(m_y);
    if (!m_bEmptyReported)
        if (NGUILink* link = NGGetUILink())
        {
            if (warning)
                link->ShowWarning(reason, false);
            else
                link->ReportErrorText(
                    GetKind() == kLength ? XJString("Length Plot Error\n") + reason : reason);
        }
    // Set whether or not anyone could be told, and cleared by the computations once they find
    // their source again, so that a second loss is reported anew.
    m_bEmptyReported = true;
    if (NGPlot* window = GetPlotWindow())
        window->UpdateCurve(this);
    return 0;
}

XJDataInterface* NGPOCurve::GetDataInterface() const
{
    XJDatabase* database = GetDatabase();
    return database ? database->GetInterface() : nullptr;
}

// -- items ---------------------------------------------------------------------------

bool NGPOCurve::IsItemValid(int type, const XJPartItem& item)
{
    // Types 5 to 8 need a sub-index besides the item and its part, 1 to 4 the item and its part, 9
    // a part alone. Anything above 9 counts as valid without a check, and 0, no item, as invalid.
    const bool part = item.geometryID >= 0 && item.partID >= 0;
    if (type >= 5 && type <= 8)
        return item.itemSubIndex != XJPartItem::kNoSubIndex && item.itemIndex >= 0 && part;
    if (type >= 1 && type <= 4)
        return item.itemIndex >= 0 && part;
    if (type == 9)
        return part;
    return type > 9;
}

// Turns an item type into the number the query takes as its mapping: 1 gives 1, 4 gives 2, 5 gives
// 3, the rest 99. ReadValue filters the offered results by the same function, so the list shows
// what ComputeQueryValues can ask for.
int NGPOCurve::QueryItemKind(int type)
{
    switch (type)
    {
    case 1:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return 99;
    }
}

// The id the file gives the node or element, which the query takes beside the index and by which
// the values are then picked from the collection. Both uses must get the same number.
int NGPOCurve::ItemUserID(const XJDatabase* database) const
{
    const XJDataFEMGeometry* geometry =
        database ? database->FindLoadedGeometry(m_item.geometryID) : nullptr;
    // Geometry, part index and part are checked one after another; if any of them is absent, part
    // is null and the fallback at the end applies.
    const int partIndex = geometry ? geometry->GetPartIndex(m_item.partID) : -1;
    const XJDataFEMPart* part = partIndex >= 0 && partIndex < geometry->GetNumParts()
                                    ? geometry->GetPart(partIndex)
                                    : nullptr;
    int id = -1;
    if (part && m_iItemType == 1 && part->GetNodes() &&
        part->GetNodes()->IsValidIndex(m_item.itemIndex))
        id = part->GetNodes()->GetID(m_item.itemIndex);
    else if (part && m_iItemType >= 4 && m_iItemType <= 7 && part->GetElements() &&
             m_item.itemIndex < part->GetElements()->GetNumElements())
        id = part->GetElements()->GetElementID(m_item.itemIndex);
    // Without an id in the file the place counted from 1 stands in: index 0 becomes 1.
    return id >= 0 ? id : m_item.itemIndex + 1;
}

// Makes sure the geometry of the item is in memory, because the item and its part are looked up
// there. A loaded one is returned at once; otherwise one state is read for it, and null comes back
// when none of the curve's states fits.
XJDataFEMGeometry* NGPOCurve::LoadItemGeometry(XJDatabase& database) const
{
    if (XJDataFEMGeometry* loaded = database.FindLoadedGeometry(m_item.geometryID))
        return loaded;
    // A file no case shows has read nothing but its metadata (a workspace
    // opened with the curve's case on another file, a curve on a second
    // file): the item's model is read for one state, without results,
    // which the query asks the file for itself.
    const XJDatabaseMetaData* meta = database.GetMetaData();
    // The load request keeps a pointer to this array, so it has to outlive the AddState call.
    XJIntArray models;
    if (!meta || !models.Add(m_item.modelID))
        return nullptr;
    XJDataStateLoadSpec request;
    request.m_pModelIDs = &models;
    for (int i = 0; i < m_stateIDs.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = ng_po_curve::FindStateInfo(meta, m_stateIDs[i]);
        if (!info)
            continue;
        // A state whose model stands on another geometry (an adaptive mesh)
        // would read the wrong one.
        const int k = info->m_aiModelIDs.Find(m_item.modelID);
        // A state that lists no models is not ruled out. With models 1 and 2 on geometries 10 and
        // 11, an item of model 2 on geometry 10 finds k = 1 and geometry 11, and the state is
        // skipped.
        if (info->m_aiModelIDs.GetNumItems() > 0 &&
            (k < 0 || (k < info->m_aiGeometryIDs.GetNumItems() &&
                       info->m_aiGeometryIDs[k] != m_item.geometryID)))
            continue;
        // The first fitting state decides: if it cannot be read, no other is tried.
        if (!database.AddState(m_stateIDs[i], request, false, nullptr))
            return nullptr;
        return database.FindLoadedGeometry(m_item.geometryID);
    }
    return nullptr;
}

namespace ng_po_curve
{
// The stored item kind of a curve's item type; -1 for a type whose item is
// not a node or an element of a part.
int StoredType(int itemType)
{
    // Types 6 and 7 count as elements here, though QueryItemKind gives them no mapping of their
    // own: this is about finding the item again, not about reading values.
    switch (itemType)
    {
    case 1:
        return NGStoredItem::kNode;
    case 4:
    case 6:
    case 7:
        return NGStoredItem::kElement;
    case 5:
        return NGStoredItem::kElementNode;
    default:
        return -1;
    }
}
} // namespace ng_po_curve

// Passes -1 as id, so KeepItem accepts whatever id the model has at that place.
void NGPOCurve::SetItem(int type, const XJPartItem& item)
{
    m_iItemType = type;
    m_item = item;
    KeepItem(GetDatabase(), -1);
}

// Records how the item can be recognised later: by its id and part name rather than by its place.
// The record is first filled from the plain indices, and replaced by the model's own when the
// model can supply it.
void NGPOCurve::KeepItem(const XJDatabase* database, int id)
{
    const int type = ng_po_curve::StoredType(m_iItemType);
    m_storedItem = NGStoredItem();
    // A type that cannot be stored still gets a valid number here; FindItemAgain returns before
    // using it.
    m_storedItem.type = type < 0 ? NGStoredItem::kNode : type;
    m_storedItem.part = m_item;
    m_storedItem.id = id;
    m_storedItem.index = m_item.itemIndex;
    m_storedItem.subIndex = m_item.itemSubIndex;
    if (type >= 0 && database)
    {
        NGStoredItemFinder model(database);
        NGStoredItem kept;
        // With an id given, the model's record counts only if it has that id. If 120 was saved and
        // the place now holds node 87, the record keeps 120, and FindItemAgain searches for that
        // instead of silently taking 87.
        if (model.Keep(m_item, type, &kept) && (id < 0 || kept.id == id))
            m_storedItem = kept;
    }
}

// Moves m_item to where the stored item is now. False leaves the explanation in the text; for a
// type that cannot be stored, the test is merely whether the geometry is loaded, and the text
// stays as it was.
bool NGPOCurve::FindItemAgain(const XJDatabase& database, XJString& missing)
{
    if (ng_po_curve::StoredType(m_iItemType) < 0)
        return database.FindLoadedGeometry(m_item.geometryID) != nullptr;
    NGStoredItemFinder model(&database);
    NGWhatWent went;
    XJPartItem found;
    if (model.FindItem(m_storedItem, &found, went))
    {
        // The place changes but m_storedItem does not: it remains the identity to search for when
        // the file is read again.
        m_item = found;
        return true;
    }
    // Nothing loaded to look in says nothing of the item itself.
    if (went.IsEmpty())
        went.AddItem(m_storedItem);
    missing = NGWhatWentWarning("Curve", GetName(), XJString(""), database.GetName(), went,
                                "the curve is empty");
    return false;
}

// -- new curves ----------------------------------------------------------------------

void NGPOCurve::InitFromViewCase(NGViewCase* viewCase)
{
    // The planes a cut-plane area curve offers and reads are its case's,
    // states or not.
    BindAreaCase(viewCase);
    XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    // Without a file or states the curve keeps its starting values; an area curve is nevertheless
    // bound to the case by now.
    if (!generator || !database || generator->GetStateIDs().GetNumItems() == 0)
        return;
    const XJDatabaseMetaData* meta = database->GetMetaData();
    // The first state of the case decides the load case: its parent id becomes the curve's.
    const XJDataStateInfo* first = ng_po_curve::FindStateInfo(meta, generator->GetStateIDs()[0]);
    if (!first || GetKind() == kXJFSeries)
        return;
    // No flag brings the load case back to the first one on a later read:
    // the curve keeps the load case its states were taken from.
    m_iLoadCaseID = first->m_iParentID;
    // Has to be set before the states are chosen below, since SelectStatesOfLoadCase finds the
    // file through it.
    m_iDatabaseID = database->GetID();
    m_iViewCaseID = viewCase->GetID();
    m_stateIDs.Remove(0, m_stateIDs.GetNumItems());
    // The states depend on the kind: a length curve takes the case's state if there is exactly one
    // and otherwise waits for a selection, an all-load-case history takes those of the whole case,
    // the others those of the load case.
    if (GetKind() == kLength)
    {
        if (generator->GetStateIDs().GetNumItems() == 1)
            m_stateIDs.Add(generator->GetStateIDs()[0]);
    }
    else if (GetKind() == kHistoryAll)
        viewCase->GetStateIDs(m_stateIDs, false);
    else
        SelectStatesOfLoadCase(m_iLoadCaseID);
    // 1 is a node, the item type a new curve starts with; the item itself is still to be chosen.
    m_iItemType = 1;
}

// Fills the states from the file's list, in its order, with those whose parent is the load case.
// Group entries are load cases themselves and are left out. If group 1 has states 2 and 3, a
// history curve gets both and a length curve, which shows one state, gets 2. Returns 0 only when
// the file's metadata is not there, with the old states kept; a load case without states gives 1
// and an empty list.
int NGPOCurve::SelectStatesOfLoadCase(int loadCaseID)
{
    XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return 0;
    m_stateIDs.Remove(0, m_stateIDs.GetNumItems());
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (!info || info->m_bGroup || info->m_iParentID != loadCaseID)
            continue;
        m_stateIDs.Add(info->m_iID);
        if (GetKind() == kLength)
            break;
    }
    return 1;
}

// -- legend --------------------------------------------------------------------------

XJString NGPOCurve::GetLegendText() const
{
    // The title alone unless minimum and maximum or the average are switched on; those follow on a
    // second line, computed from the values held now. The text therefore has to be made again
    // after each computation.
    XJString text = m_title;
    if (!m_bShowMinMax && !m_bShowAverage)
        return text;
    const int n = m_x.GetNumItems();
    float lo = 1e30f, hi = -1e30f;
    for (int i = 0; i < m_y.GetNumItems(); ++i)
    {
        if (m_y[i] > ng_po_curve::kUndefinedAbove)
            continue;
        lo = std::min(lo, m_y[i]);
        hi = std::max(hi, m_y[i]);
    }
    bool undefined = false;
    double average = 0.0;
    // The average is weighted by X, as the area under the straight lines between the points
    // divided by the span. X of 0, 1, 3 with Y of 2, 4, 4 gives 3 + 8 = 11 over 3, so 3.667,
    // whereas the plain mean would be 3.333. Fewer than two points leave it at 0, and a span of
    // zero is not divided by.
    if (n >= 2 && m_y.GetNumItems() >= n)
    {
        double integral = 0.0;
        // One undefined value ends the sum: an area over part of the span would not be the curve's
        // average, so the legend says N/A.
        for (int j = 0; j + 1 < n && !undefined; ++j)
        {
            if (m_y[j] > ng_po_curve::kUndefinedAbove || m_y[j + 1] > ng_po_curve::kUndefinedAbove)
                undefined = true;
            else
                integral += (double(m_y[j]) + m_y[j + 1]) * 0.5 * (double(m_x[j + 1]) - m_x[j]);
        }
        const double span = double(m_x[n - 1]) - m_x[0];
        average = span > 0.0 ? integral / span : integral;
    }
    text += "\n";
    if (m_bShowMinMax)
        text += XJString::Format("Min: %g, Max: %g", double(lo), double(hi));
    if (m_bShowMinMax && m_bShowAverage)
        text += " ";
    if (m_bShowAverage)
        text += undefined ? XJString("Avg: N/A") : XJString::Format("Avg: %g", average);
    return text;
}

// Qwt shows a curve's title as its legend entry. Nothing happens while the plot window has no
// curve for the key yet.
void NGPOCurve::UpdateLegendText()
{
    NGPlot* window = GetPlotWindow();
    QwtPlotCurve* curve = window ? window->GetCurve(m_iCurveKey) : nullptr;
    if (curve)
        curve->setTitle(QString::fromLocal8Bit(~GetLegendText()));
}

void NGPOCurve::Replot()
{
    if (NGPlot* window = GetPlotWindow())
        window->Replot();
}

// -- values --------------------------------------------------------------------------

int NGPOCurve::UpdateCurveData()
{
    // Returns 1 without work when nothing changed or updates are held back. The change flag
    // survives a held-back call, so the first call after that does the work.
    if (!m_bChanged || m_bUpdatesSuspended)
        return 1;
    NGWaitCursorScope wait(NGGetUILink());
    // The results and states a history, cross or length curve reads are
    // found again in its file as it is now, by their names.
    if (GetKind() != kXJFSeries && GetKind() != kDerived && GetKind() != kCutplaneArea)
        FollowSources();
    // Length, area and XJF curves test for their window themselves and return from here; only the
    // kinds that remain after the switch need the test that follows it.
    switch (GetKind())
    {
    case kLength:
    case kCutplaneArea:
    {
        const int result =
            GetKind() == kLength ? ComputeLengthValues() : ComputeCutplaneAreaValues();
        // Taken after the computation, not before: computing may bind the curve to a case and
        // renew its cut planes, and an earlier stamp would make NeedsRecheck ask for the same work
        // again.
        m_sourceStamp = SourceStamp();
        return result;
    }
    case kXJFSeries:
        return ComputeXJFSeriesValues();
    default:
        break;
    }
    NGPlot* window = GetPlotWindow();
    if (!window)
        return 0;
    // The values came through SetValues; there is nothing to read, only to draw.
    if (GetKind() == kDerived)
    {
        window->UpdateCurve(this);
        m_bChanged = false;
        return 1;
    }
    return ComputeQueryValues();
}

void NGPOCurve::ReportQueryError(XJDataInterface* dataInterface)
{
    // The code for "no data" gets a text of its own, because a geometry that changes between
    // states is a likely reason for it.
    const bool adaptive = dataInterface->GetErrorCode() == kErrNoData;
    ng_po_curve::Report(dataInterface, adaptive ? "Cannot create plot. Geometry may be adaptive."
                                                : "Error getting data from interface.");
}

// Reads the values of one item over the curve's states, for history and cross curves. The steps
// build on each other: file, geometry in memory, item found again, query, values. Only full
// success clears m_bChanged, so after any earlier return the next UpdateCurveData tries again.
int NGPOCurve::ComputeQueryValues()
{
    NGPlot* window = GetPlotWindow();
    ng_po_curve::Empty(m_x);
    ng_po_curve::Empty(m_y);
    // A half-made choice is not a failure: the plot is redrawn without the curve and the result is
    // 1. A cross curve needs an X result too, a history curve takes its X from the states.
    if (!IsItemValid(m_iItemType, m_item) || m_yResult.resultID < 0 ||
        (GetKind() == kCross && m_xResult.resultID < 0))
    {
        if (window)
            window->UpdateCurve(this);
        return 1;
    }
    if (m_iDatabaseID == -1)
        return 1;
    XJDatabase* database = GetDatabase();
    // The file was chosen but is closed, which GetLostSourceText puts into words.
    if (!database)
        return ShowLostSource(GetLostSourceText());
    XJDataInterface* dataInterface = database->GetInterface();
    if (!dataInterface)
        return 0;
    // The values are the curve's own file's, whatever the cases show now.
    LoadItemGeometry(*database);
    // Looked for after the geometry was loaded, since the finder can only search a model that is
    // in memory.
    XJString missing;
    if (!FindItemAgain(*database, missing))
        return ShowLostSource(missing, true);
    // The part may stand in another geometry of the file now.
    XJDataFEMGeometry* geometry = database->FindLoadedGeometry(m_item.geometryID);
    if (!geometry)
        return 0;
    // The source is whole again, so a later loss is to be reported.
    m_bEmptyReported = false;

    // The query asks for a single item in all states of the curve. Part and item are each given as
    // a pair of index and id.
    XJFEMQuerySpec spec;
    spec.m_aiStateIDs = m_stateIDs;
    spec.m_iMapping = QueryItemKind(m_iItemType);
    spec.m_iFEMModelID = m_item.modelID;
    spec.SetGeometry(geometry);
    XJFEMQueryItem queryItem;
    queryItem.m_part = XJIntPair(geometry->GetPartIndex(m_item.partID), m_item.partID);
    const int userID = ItemUserID(database);
    queryItem.m_item = XJIntPair(m_item.itemIndex, userID);
    queryItem.m_iSubIndex = m_item.itemSubIndex;
    spec.SetItem(queryItem);

    XJDataValueCollection collection;
    const int partID = m_item.partID;
    const uint8_t sub = m_item.itemSubIndex;
    // One query reads one section. It is enough when an axis has no result or both results use the
    // same section; otherwise each axis needs a query with its own.
    const bool single = m_xResult.resultID == -1 || m_yResult.resultID == -1 ||
                        m_xResult.secondID == m_yResult.secondID;
    if (single)
    {
        if (m_xResult.resultID != -1)
            spec.m_aiResultIDs.Add(m_xResult.resultID);
        // The same result on both axes is asked for once and read out twice.
        if (m_yResult.resultID != -1 && m_yResult.resultID != m_xResult.resultID)
            spec.m_aiResultIDs.Add(m_yResult.resultID);
        // The Y section applies to both: X either shares it or has no result.
        spec.m_iResultSectionID = m_yResult.secondID;
        if (!dataInterface->Query(spec, &collection, nullptr))
        {
            ReportQueryError(dataInterface);
            return 0;
        }
        collection.GetValues(m_yResult.resultID, -1, partID, userID, sub, &m_y, nullptr, true);
        // Without Y values X stays empty as well, so the two arrays do not end up with different
        // lengths here.
        if (m_y.GetNumItems() > 0)
        {
            if (m_xResult.resultID >= 0)
                collection.GetValues(m_xResult.resultID, -1, partID, userID, sub, &m_x, nullptr,
                                     true);
            else
            {
                // One look-up table of the references: a search per state
                // would cost the square of a long history.
                const XJDatabaseMetaData* meta = database->GetMetaData();
                std::unordered_map<int, float> references;
                for (int i = 0; meta && i < meta->m_apStateInfo.GetNumItems(); ++i)
                    if (const XJDataStateInfo* info = meta->m_apStateInfo[i])
                        references.emplace(info->m_iID, info->m_fReferenceValue);
                // Value i belongs to state i of m_stateIDs, and its X is that state's reference
                // value, such as its time. A state without a defined reference takes its position:
                // references 0, 0.5 and undefined give X of 0, 0.5 and 2.
                for (int i = 0; i < m_y.GetNumItems(); ++i)
                {
                    // Guards against more values than states; the surplus ones also take their
                    // position.
                    const auto found = i < m_stateIDs.GetNumItems() ? references.find(m_stateIDs[i])
                                                                    : references.end();
                    const float reference =
                        found != references.end() ? found->second : ng_po_curve::kUndefined;
                    m_x.SetGrow(i, reference > ng_po_curve::kUndefinedAbove ? float(i) : reference);
                }
            }
        }
    }
    else
    {
        // Results of different sections: one query each. A failing one is
        // reported like the single query, not left as a silent half curve.
        const XJResultID* results[2] = {&m_xResult, &m_yResult};
        XJFloatArray* targets[2] = {&m_x, &m_y};
        for (int k = 0; k < 2; ++k)
        {
            // The specification is used again for the second axis, so the first axis's result has
            // to go.
            spec.m_aiResultIDs.Remove(0, spec.m_aiResultIDs.GetNumItems());
            spec.m_aiResultIDs.Add(results[k]->resultID);
            spec.m_iResultSectionID = results[k]->secondID;
            // Cleared so that the values of the X query do not stand among those of the Y query.
            collection.Clear();
            if (!dataInterface->Query(spec, &collection, nullptr))
            {
                // When the Y query fails, X is already filled; both are emptied so that no half of
                // a curve remains.
                ng_po_curve::Empty(m_x);
                ng_po_curve::Empty(m_y);
                ReportQueryError(dataInterface);
                return 0;
            }
            collection.GetValues(results[k]->resultID, -1, partID, userID, sub, targets[k], nullptr,
                                 true);
        }
    }
    if (window)
        window->UpdateCurve(this);
    m_bChanged = false;
    return 1;
}

// Reads a whole series from the file by block, X variable and Y variable, where the two result ids
// serve as variable places. m_bChanged is not cleared here, so every UpdateCurveData reads the
// series again, which Reload relies on.
int NGPOCurve::ComputeXJFSeriesValues()
{
    NGPlot* window = GetPlotWindow();
    const XJString lost = GetLostSourceText();
    if (!lost.IsEmpty())
        return ShowLostSource(lost);
    // FindXJFChoice noted a block or variable that the file no longer has. The curve stays empty
    // with that reason rather than showing another series.
    if (!m_xjfWent.IsEmpty())
    {
        const XJDatabase* database = GetDatabase();
        return ShowLostSource(NGWhatWentWarning("Curve", GetName(), XJString(""),
                                                database ? database->GetName() : XJString(""),
                                                m_xjfWent, "the curve is empty"),
                              true);
    }
    m_bEmptyReported = false;
    XJDataInterface* dataInterface = GetDataInterface();
    // These are quiet failures, before the old values are emptied: without a window or any plot in
    // the file the curve keeps what it had.
    if (!window || !dataInterface || dataInterface->GetNumPlots() < 1)
        return 0;
    ng_po_curve::Empty(m_x);
    ng_po_curve::Empty(m_y);
    if (!dataInterface->GetPlotValues(m_iXJFBlock, m_xResult.resultID, m_yResult.resultID, &m_x,
                                      &m_y))
        return ng_po_curve::Report(dataInterface, "Error getting plot values from XJF file");
    window->UpdateCurve(this);
    return 1;
}

// Reads the Y result along the path through the way points, with the length walked as X. One state
// is used, the first.
int NGPOCurve::ComputeLengthValues()
{
    // The path has to be set up and a state known before anything is emptied; a curve just made
    // returns here with its values as they were.
    if (!m_pPath || m_pPath->GetSelectionType() == 0 || m_stateIDs.GetNumItems() == 0)
        return 0;
    ng_po_curve::Empty(m_x);
    ng_po_curve::Empty(m_y);
    NGPlot* window = GetPlotWindow();
    if (!window)
        return 0;
    // Asked before the path is bound, so that the user hears which source is gone instead of
    // getting a failed walk.
    const XJString lost = GetLostSourceText();
    if (!lost.IsEmpty())
        return ShowLostSource(lost);
    XJSurfacePath* path = BindLengthPath();
    // Reached when the curve has no case at all, which GetLostSourceText does not count as a loss.
    if (!path)
    {
        window->UpdateCurve(this);
        return 0;
    }
    // The frames may have been made again since the path was walked: it is
    // walked again on them, and way points that are no longer there empty
    // the curve with the path's reason, said once.
    if (!path->Refresh())
    {
        // A way point the file written anew no longer has is lost data, not
        // a failed walk: a warning names the curve.
        if (path->HasError() && path->GetErrorCode(false) == kErrPathWayPointGone)
        {
            const XJString curveName = GetName();
            return ShowLostSource(
                XJString::Format("The length curve \"%s\" is empty: ", ~curveName) +
                    ng_po_curve::ErrorText(*path),
                true);
        }
        // Other failures of the walk are shown as errors under the length plot heading. A walk
        // that stopped without an error just leaves the curve empty, below.
        if (path->HasError())
            return ShowLostSource(ng_po_curve::ErrorText(*path));
        ng_po_curve::Empty(m_x);
        ng_po_curve::Empty(m_y);
        window->UpdateCurve(this);
        return 0;
    }
    m_bEmptyReported = false;
    // Fills both arrays together. What a failed call may have put in them is removed again below.
    const bool ok = path->GetScalarsOnPath(m_yResult, m_stateIDs[0], m_x, m_y);
    if (!ok)
    {
        // A path that could not be set up was reported then; its error is
        // still the path's and is not shown twice.
        if (path->GetErrorCode() != 0 && path->GetPathPoints().GetNumItems() > 0)
            if (NGUILink* link = NGGetUILink())
                link->ReportErrorText(ng_po_curve::ErrorText(*path));
        ng_po_curve::Empty(m_x);
        ng_po_curve::Empty(m_y);
    }
    window->UpdateCurve(this);
    return ok ? 1 : 0;
}

// Half the length of the sum of the corners' cross products, which gives the area of a flat
// polygon lying in any direction in space. For the unit square the four edges add 0, 1, 1 and 0 to
// sz, so the result is 1. The sums are in double, as the products of large coordinates nearly
// cancel.
double NGPOCurve::PolygonArea(const XJVector* p, int n)
{
    // Fewer than three corners enclose no area; this also covers the null pointer of an empty
    // corner list.
    if (!p || n < 3)
        return 0.0;
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int k = 0; k < n; ++k)
    {
        const XJVector& a = p[k];
        // The remainder joins the last corner to the first and so closes the polygon.
        const XJVector& b = p[(k + 1) % n];
        sx += double(a.y) * b.z - double(a.z) * b.y;
        sy += double(a.z) * b.x - double(a.x) * b.z;
        sz += double(a.x) * b.y - double(a.y) * b.x;
    }
    return 0.5 * std::sqrt(sx * sx + sy * sy + sz * sz);
}

// Gives one point per frame that shows the plane: the area of all its polygons over the frame's
// reference value or its number.
int NGPOCurve::ComputeCutplaneAreaValues()
{
    NGPlot* window = GetPlotWindow();
    if (!window)
        return 0;
    ng_po_curve::Empty(m_x);
    ng_po_curve::Empty(m_y);
    // A curve made before any case showed a model takes the active one.
    if (m_iViewCaseID == -1)
        BindAreaCase(NGGetActiveViewCase());
    if (IsAreaSourceGone())
    {
        // Recorded before the message, so that later calls come back to this branch through
        // kLostCase even if a case with the old id turns up.
        LoseAreaSource();
        RefreshValue(kCutplane);
        const XJString curveName = GetName();
        return ShowLostSource(
            XJString::Format("The cut plane of curve \"%s\" no longer exists; the curve is empty.",
                             ~curveName),
            true);
    }
    XJFrameSet* viewCase = GetAreaCase();
    // No case was active, or no plane is chosen yet; there is nothing to report.
    if (!viewCase || m_iCutplaneID < 0)
        return 0;
    m_bEmptyReported = false;
    // The frames compute their planes as they are drawn: the areas are
    // those of the planes as they are now, drawn since or not.
    UpdateCutPlanes();
    for (int f = 0; f < viewCase->GetNumFrames(); ++f)
    {
        XJFrame* frame = viewCase->GetFrame(f);
        const int index = frame ? frame->FindDisplayCutPlane(m_iCutplaneID) : -1;
        // A frame without this plane gives no point, rather than a point with area 0.
        if (index < 0)
            continue;
        const XJDisplayCutPlane* plane = frame->GetDisplayCutPlane(index);
        double area = 0.0;
        for (int p = 0; plane && p < plane->GetNumParts(); ++p)
        {
            const XJPart* part = plane->GetPart(p);
            const XJDisplayNodes* nodes = part ? part->GetDisplayNodes() : nullptr;
            const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
            const XJNodes* points = XJDisplayNodes::GetNodes(nodes);
            const XJVector* coordinates = points ? points->GetCoordinates() : nullptr;
            if (!coordinates || !ifs)
                continue;
            const int numNodes = points->GetNumNodes();
            std::vector<XJVector> corners;
            for (int q = 0; q < ifs->GetNumPolygons(); ++q)
            {
                const int count = ifs->GetPolygonNodeCount(q);
                const int* indices = ifs->GetPolygonNodes(q);
                if (count < 3 || !indices)
                    continue;
                corners.clear();
                // An index outside the node list is left out. If that leaves fewer than three
                // corners, PolygonArea counts the polygon as 0.
                for (int c = 0; c < count; ++c)
                    if (indices[c] >= 0 && indices[c] < numNodes)
                        corners.push_back(coordinates[indices[c]]);
                area += PolygonArea(corners.data(), int(corners.size()));
            }
        }
        // The step number is the frame's place counted from 1 and does not close up over frames
        // left out: if frame 2 of 3 lacks the plane, X holds 1 and 3. With time on the axis the
        // reference replaces it, and an undefined one becomes 0.
        float x = float(f + 1);
        if (m_iCutplaneAxis != 1)
        {
            // A modal or load-case frame stands at its frequency or load
            // factor, not only a time step at its time.
            const float reference = frame->GetReferenceValue();
            x = reference <= ng_po_curve::kUndefinedAbove ? reference : 0.0f;
        }
        // Setting the item just past the end appends it. Both arrays grow in the same pass, so
        // they stay equally long.
        m_x.SetGrow(m_x.GetNumItems(), x);
        m_y.SetGrow(m_y.GetNumItems(), float(area));
    }
    window->UpdateCurve(this);
    return 1;
}

// For an XJF curve the file is opened again and the choices are looked up by name; for the other
// kinds this is an ordinary update, which does nothing unless the curve is marked changed.
int NGPOCurve::Reload()
{
    if (GetKind() != kXJFSeries)
        return UpdateCurveData();
    XJDataInterface* dataInterface = GetDataInterface();
    if (!dataInterface)
        return 0;
    // The choices are found again in the file read anew by the names it
    // gave them, as a workspace finds them.
    const bool chosen = m_xjfWent.IsEmpty() && m_iXJFBlock >= 0;
    // The names have to be taken before the file is reopened, since they are read from it by
    // place. A curve that had already lost a choice is not looked up again: its places no longer
    // say what was meant.
    const XJString block = chosen ? XJFChoiceName(kXJFBlock, m_iXJFBlock) : XJString("");
    const XJString x = chosen ? XJFChoiceName(kXJFXVariable, m_xResult.resultID) : XJString("");
    const XJString y = chosen ? XJFChoiceName(kXJFYVariable, m_yResult.resultID) : XJString("");
    if (auto* xjf = dynamic_cast<XJDataXJFInterface*>(dataInterface))
        xjf->Reopen();
    else if (auto* xjfx = dynamic_cast<XJDataXJFxInterface*>(dataInterface))
        xjfx->Reopen();
    if (chosen)
    {
        // The block comes first, because the variable lists are those of m_iXJFBlock. If the block
        // is gone, its variables are not searched for.
        m_iXJFBlock = FindXJFChoice(kXJFBlock, block, m_iXJFBlock);
        if (m_iXJFBlock >= 0)
        {
            m_xResult.resultID = FindXJFChoice(kXJFXVariable, x, m_xResult.resultID);
            m_yResult.resultID = FindXJFChoice(kXJFYVariable, y, m_yResult.resultID);
        }
        // Whatever was found or lost now is news, so ShowLostSource may speak again.
        m_bEmptyReported = false;
    }
    RefreshValue(kXJFBlock);
    RefreshValue(kXJFXVariable);
    RefreshValue(kXJFYVariable);
    return UpdateCurveData();
}

// -- titles --------------------------------------------------------------------------

void NGPOCurve::GetAxisTitles(XJString& xTitle, XJString& yTitle)
{
    // Without an open file both titles keep what the caller put in them.
    XJDatabase* database = GetDatabase();
    if (!database)
        return;
    const XJDatabaseMetaData* meta = database->GetMetaData();
    if (GetKind() != kXJFSeries && GetKind() != kCutplaneArea && meta)
    {
        // The Y title is the name of the Y result, sought among scalars, then vectors, then
        // displacements; the first list with the id wins. If none has it, the title is left as
        // given.
        const XJDataResultInfoINPArray* lists[3] = {&meta->m_apScalarInfo, &meta->m_apVectorInfo,
                                                    &meta->m_apDisplacementInfo};
        bool found = false;
        for (const XJDataResultInfoINPArray* list : lists)
            for (int i = 0; !found && i < list->GetNumItems(); ++i)
                if ((*list)[i] && (*list)[i]->m_iID == m_yResult.resultID)
                {
                    yTitle = (*list)[i]->m_sName;
                    found = true;
                }
    }
    switch (GetKind())
    {
    case kXJFSeries:
    {
        // The names come from the property values, which ReadValue fills, so they are as current
        // as the last refresh of those two. Before that, or for an empty choice, the axis says
        // UNKNOWN.
        NGPropVal* xv = FindValue(kXJFXVariable);
        NGPropVal* yv = FindValue(kXJFYVariable);
        xTitle = xv && !xv->GetText().IsEmpty() ? xv->GetText() : XJString("UNKNOWN");
        yTitle = yv && !yv->GetText().IsEmpty() ? yv->GetText() : XJString("UNKNOWN");
        XJDataInterface* dataInterface = database->GetInterface();
        if (m_iXJFBlock >= 0 && dataInterface)
        {
            auto unit = [](const XJStringArray& units, int index)
            {
                // A variable without a unit, or an index outside the list, adds nothing to the
                // title; "Force" with the unit "N" becomes "Force [N]".
                XJString u =
                    index >= 0 && index < units.GetNumItems() ? units[index] : XJString("");
                return u.IsBlank() ? XJString("") : XJString::Format(" [%s]", ~u);
            };
            const XJStringArray xu = dataInterface->GetPlotVariableUnits(m_iXJFBlock);
            const XJStringArray yu = dataInterface->GetPlotVariableUnitList(m_iXJFBlock);
            if (xu.GetNumItems() > 0)
                xTitle += unit(xu, m_xResult.resultID);
            if (yu.GetNumItems() > 0)
                yTitle += unit(yu, m_yResult.resultID);
        }
        break;
    }
    case kCutplaneArea:
        xTitle = m_iCutplaneAxis == 1 ? "Step" : "Time";
        yTitle = "Area";
        break;
    // Only X is set: Y already has the name of the result from the search above.
    case kLength:
        xTitle = "Length";
        break;
    default:
        // The states' reference: a load-case group entry has none of its own.
        if (const XJDataStateInfo* first = NGViewCase::FirstState(meta))
            xTitle = first->GetReferenceTypeName();
        break;
    }
}

// The X title as plain text. Unlike GetAxisTitles, an XJF curve gives the variable's label without
// its unit here, and an empty text where nothing is chosen.
XJString NGPOCurve::GetXTitle()
{
    XJDatabase* database = GetDatabase();
    if (!database)
        return XJString("");
    switch (GetKind())
    {
    case kXJFSeries:
    {
        auto* value = dynamic_cast<NGPropValDynamicEnum*>(FindValue(kXJFXVariable));
        return value ? value->GetCurrentLabel() : XJString("");
    }
    case kCutplaneArea:
        return XJString(m_iCutplaneAxis == 1 ? "Step" : "Time");
    case kLength:
        return XJString("Length");
    default:
    {
        const XJDataStateInfo* first = NGViewCase::FirstState(database->GetMetaData());
        return first ? first->GetReferenceTypeName() : XJString("");
    }
    }
}

// -- length plots --------------------------------------------------------------------

bool NGPOCurve::WriteLengthPlotSpec(TiXmlElement* parent) const
{
    // The items come first. The names then go beside the LengthPlotSpec element under the same
    // parent, where ReadLengthPlotSpec looks for them through the element's parent.
    if (!m_lengthItems.SaveLengthPlotSpec(parent))
        return false;
    // No list is written when there are no names, and reading treats its absence the same way.
    if (m_wayPointPartNames.empty() || !parent)
        return true;
    XJStringArray names;
    for (const XJString& name : m_wayPointPartNames)
        if (!names.Add(name))
            return false;
    return XJXmlElement::AddStringArray(parent, "WayPointPartNames", names);
}

bool NGPOCurve::ReadLengthPlotSpec(const TiXmlElement* element)
{
    // Cleared before anything can fail, so that names of the former way points are not paired with
    // new ones.
    m_wayPointPartNames.clear();
    if (!m_lengthItems.LoadLengthPlotSpec(element))
        return false;
    // Older workspaces keep no names: the parts are then found by id alone.
    const TiXmlNode* parent = element ? element->Parent() : nullptr;
    XJStringArray names;
    // The names are taken only when there is one for each item: they are matched by position, and
    // a list of another length would give parts the wrong names.
    if (parent && XJXmlElement::FirstChildElement(parent, "WayPointPartNames") &&
        XJXmlElement::GetStringArray(parent, "WayPointPartNames", &names) &&
        names.GetNumItems() == m_lengthItems.GetNumItems())
        for (int i = 0; i < names.GetNumItems(); ++i)
            m_wayPointPartNames.push_back(names[i]);
    return true;
}

// Copies the selection into the curve, so the path can later be set up again without it, then
// fills in what the curve still lacks: the Y result and the state. It computes no values but marks
// the curve changed for the caller to update.
void NGPOCurve::SetupLengthPlotFromSelection(XJFrameSet* viewCase, XJSelectionManager* selection)
{
    if (!viewCase || !selection)
        return;
    m_lengthItems.SetSize(0);
    // Appends in the order of the selection, which is the order in which the path runs through the
    // points.
    for (int i = 0; i < selection->GetNumItems(); ++i)
        if (const XJSelectItem* item = selection->GetItem(i))
            m_lengthItems.SetAt(m_lengthItems.GetNumItems(), *item);
    m_lengthItems.SetItemType(selection->GetItemType());
    // The names of the way points' parts, by which a file read again that
    // gives its parts other ids is followed.
    m_wayPointPartNames.clear();
    for (int i = 0; i < m_lengthItems.GetNumItems(); ++i)
    {
        const XJSelectItem& item = m_lengthItems[i];
        // A part of a cut plane or isosurface has no name in the file and gets an empty entry, so
        // that names and way points keep the same positions.
        m_wayPointPartNames.push_back(
            item.m_nPartType == XJ_PICK_PART_MODEL
                ? NGPartFileName(viewCase->GetDatabase(),
                                 XJPartKey(item.m_iGeometryID, item.m_part.second))
                : XJString(""));
    }
    if (m_pPath &&
        !m_pPath->SetupFromSelection(viewCase, selection->GetItemType(), m_lengthItems, true))
    {
        // Every failure is shown, the walk's as the selection's: otherwise
        // the curve just stays empty.
        if (m_pPath->HasError())
            if (NGUILink* link = NGGetUILink())
            {
                link->ReportErrorTextDetails("Length Plot Error\n",
                                             ng_po_curve::ErrorText(*m_pPath));
                // Marked as reported, so the same failure is not told a second time when the
                // values are computed.
                m_bEmptyReported = true;
            }
    }
    if (m_pPlot)
        m_pPlot->UpdateTitles();
    // A result the user chose is left alone.
    if (m_yResult.resultID < 0 && viewCase->GetFrameGenerator())
    {
        // The curve shows the case's fringe result: its "Y values" say so,
        // so that the pane shows it and a saved project keeps it.
        m_yResult = viewCase->GetFrameGenerator()->GetFringeResultID();
        RefreshValue(kYValues);
    }
    // The curve shows the state of the frame in which the first point was picked. If that frame's
    // index is out of range the states stay empty, and ComputeLengthValues then returns without
    // values.
    m_stateIDs.Remove(0, m_stateIDs.GetNumItems());
    if (m_lengthItems.GetNumItems() > 0)
    {
        const int frameIndex = m_lengthItems[0].m_frame.first;
        XJFrame* frame = frameIndex >= 0 && frameIndex < viewCase->GetNumFrames()
                             ? viewCase->GetFrame(frameIndex)
                             : nullptr;
        if (frame)
            m_stateIDs.Add(frame->GetFrameID());
        m_iItemType = selection->GetItemType();
    }
    m_bChanged = true;
}

// Sets the path up from the items the curve already holds, without a selection. The outcome is not
// reported here; a failure remains with the path as its error.
void NGPOCurve::SetupLengthPath()
{
    XJFrameSet* viewCase = GetViewCase();
    if (m_pPath && viewCase)
        m_pPath->SetupFromSelection(viewCase, m_lengthItems.GetItemType(), m_lengthItems, true);
}

void NGPOCurve::UpdateCutPlanes()
{
    // Goes through GetAreaCase, so planes are brought up to date in the curve's own case and
    // nothing happens for a curve without one.
    if (XJFrameSet* viewCase = GetAreaCase())
        viewCase->UpdateCutPlanes(nullptr, false, nullptr);
}

// Redraws the active view alone. Does nothing when there is no active view, as in a run without
// windows.
void NGPOCurve::RedrawActiveView()
{
    XJView* view = NGGetActiveView();
    XJViewManager* views = NGGetViewManager();
    if (view && views)
    {
        XJIntArray ids;
        ids.Add(view->GetID());
        views->RedrawViews(&ids, true, false);
    }
}

// -- properties ----------------------------------------------------------------------

void NGPOCurve::RefreshForKind(int id, int kinds)
{
    // kinds is a mask, so one call can name several kinds of curve.
    if (GetKind() & kinds)
        RefreshValue(id);
}

// Takes over the item and decides how it will be recognised later. False leaves the curve's item
// as it was.
bool NGPOCurve::ApplyItem(NGPropVal* value, int* status)
{
    auto* spec = dynamic_cast<NGPropValItemSpec*>(value);
    if (!spec)
        return false;
    // Choosing no item is allowed and clears the curve's item; the results chosen stay.
    if (spec->GetItemType() == 0)
    {
        m_iItemType = 0;
        m_item.SetUndefined();
        return true;
    }
    // A stored project hands back the item as it was saved, of the curve's
    // own file: the case may show another file now, and the file may have
    // lost the item, which the values then say once.
    XJPartItem item;
    if (IsApplying() && spec->GetItemType() != NGPropValItemSpec::kCoordinate &&
        spec->HoldsStoredItem())
        item = spec->m_partItem;
    // Else looked up in the curve's own case, not whatever the active view
    // shows.
    else if (!spec->ResolveInCase(GetViewCase(), &item))
    {
        ReportError("Item not found.");
        // The property is read back from the curve, so that the pane shows the item still in use
        // instead of the one refused.
        RefreshValue(kItemSpec);
        SetStatusWord(status, NGPropVal::kUnchanged);
        return false;
    }
    // Results are offered according to the type of item, so those chosen for a node may not exist
    // for an element. Another item of the same type keeps them.
    if (spec->GetItemType() != m_iItemType)
    {
        m_xResult.SetUndefined();
        m_yResult.SetUndefined();
    }
    m_iItemType = spec->GetItemType();
    m_item = item;
    // Chosen now, the item is kept by the ids the model gives it; handed
    // back by a project, by the id and part file name it was saved with
    // (an item given by its place too; none by an older project).
    const NGStoredItem stored = spec->GetStoredItem();
    // While a project is applied no file is passed, so KeepItem cannot replace the saved id by the
    // one that now happens to stand at the saved place. The search by id and part name is left to
    // FindItemAgain.
    KeepItem(IsApplying() ? nullptr : GetDatabase(), stored.id);
    if (IsApplying())
        m_storedItem.partName = stored.partName;
    return true;
}

// Takes one changed property over into the curve and brings plot, legend and views up to date.
// Data properties set m_bChanged and lead to a computation after the switch; properties of
// appearance change the Qwt curve and need a redraw only.
bool NGPOCurve::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    NGPlot* window = GetPlotWindow();
    if (!window)
        return Refuse("The plot window of the curve was not found");
    // A property of other kinds (a stored project applies them all) does
    // nothing here: a history curve has no cut plane to recompute.
    const NGPropInfo* info = value->GetInfo();
    if (info && info->m_iSubtypeMask != -1 && !(info->m_iSubtypeMask & GetKind()))
        return true;
    QwtPlotCurve* curve = window->GetCurve(m_iCurveKey);
    const int id = value->GetPropertyID();
    switch (id)
    {
    case kItemSpec:
        // A length curve gets its points from a selection, not from a single item.
        if (GetKind() == kLength)
            break;
        // ApplyItem may have given its own reason; the general one is used only when there is
        // none.
        if (!ApplyItem(value, status))
            return GetRefusal().IsBlank() ? Refuse("The value is not an item") : false;
        m_bChanged = true;
        // The lists of files and results are filled by the curve's state, so they are read again
        // after the item has changed.
        RefreshValue(kSource);
        RefreshValue(kYValues);
        RefreshForKind(kXValues, kCross);
        break;
    case kSource:
        // Results and load cases belong to a file, so the properties that list them are read again
        // from the new one.
        m_iDatabaseID = value->GetInt();
        RefreshValue(kYValues);
        RefreshForKind(kXValues, kCross);
        if (GetKind() == kXJFSeries)
        {
            RefreshValue(kXJFBlock);
            RefreshValue(kXJFXVariable);
            RefreshValue(kXJFYVariable);
        }
        RefreshValue(kLoadCase);
        m_bChanged = true;
        break;
    case kXValues:
        m_xResult = value->GetResultID();
        m_bChanged = true;
        break;
    case kYValues:
        m_yResult = value->GetResultID();
        m_bChanged = true;
        break;
    case kTitle:
        m_title = value->GetString();
        UpdateLegendText();
        break;
    case kLoadCase:
        // A stored project hands back the load case its states came from:
        // the states it saved stay (a length curve's shown state is not
        // the load case's first).
        if (IsApplying() && value->GetInt() == m_iLoadCaseID && m_stateIDs.GetNumItems() > 0)
            break;
        m_iLoadCaseID = value->GetInt();
        // Replaces the states by those of the chosen load case. It fails only without the file's
        // metadata.
        if (!SelectStatesOfLoadCase(m_iLoadCaseID))
            return Refuse("The curve's database and its states were not found");
        RefreshValue(kItemSpec);
        RefreshValue(kYValues);
        RefreshForKind(kXValues, kCross);
        m_bChanged = true;
        break;
    case kMarker:
        if (curve)
        {
            QwtSymbol symbol;
            // The choices count from None at 0, Qwt's symbol styles from NoSymbol at -1: choice 2,
            // Rect, becomes style 1. ReadValue adds the 1 back.
            symbol.setStyle(QwtSymbol::Style(value->GetInt() - 1));
            symbol.setBrush(Qt::NoBrush);
            window->SetCurveSymbolStyle(curve, symbol);
        }
        break;
    case kMarkerSize:
        window->SetCurveSymbolSize(curve, value->GetInt());
        break;
    case kLine:
        // The choices count from NoCurve at 0; Qwt's styles from -1, and
        // a spline is a fitted line.
        if (curve)
        {
            const int style = value->GetInt();
            curve->setStyle(QwtPlotCurve::CurveStyle(style == 5 ? QwtPlotCurve::Lines : style - 1));
            // Set for the spline and cleared for every other style, as a curve that was a spline
            // would otherwise stay fitted.
            curve->setCurveAttribute(QwtPlotCurve::Fitted, style == 5);
        }
        break;
    case kMarkerColor:
    {
        const XJColor c = value->GetColor();
        window->SetCurveSymbolColor(curve, QColor(c.r, c.g, c.b));
        break;
    }
    case kLineColor:
        if (curve)
        {
            const XJColor c = value->GetColor();
            // In Qt a width of 0 means a line one pixel wide at any scale.
            curve->setPen(QPen(QColor(c.r, c.g, c.b), 0, Qt::SolidLine));
        }
        break;
    case kGetFromSelection:
        if (XJFrameSet* viewCase = GetViewCase())
        {
            // The selection is that of the curve's own case, which need not be the one in the
            // active view.
            SetupLengthPlotFromSelection(viewCase, viewCase->GetSelectionManager());
            if (XJViewManager* views = NGGetViewManager())
                views->RedrawViewsShowingFrameSet(viewCase->GetID(), false);
        }
        break;
    case kXJFBlock:
    case kXJFXVariable:
    case kXJFYVariable:
    {
        // The variables share m_xResult and m_yResult with the result ids of the other kinds, so
        // they must not be written for a curve that is not an XJF series.
        if (GetKind() != kXJFSeries && id != kXJFBlock)
            break;
        // A workspace hands back the choices as saved, beside their names:
        // found again by the names in the file as it is now. Chosen now,
        // they stand.
        int place = value->GetInt();
        // Choosing a block starts the record of lost choices anew; the variables then add to it.
        // The block therefore has to be applied before its variables.
        if (id == kXJFBlock)
            m_xjfWent.Clear();
        if (IsApplying())
        {
            const auto* stored = dynamic_cast<NGPropValDynamicEnum*>(value);
            // The stored name is the one listed for the saved choice. If it cannot be had, the
            // empty name makes FindXJFChoice go by the place.
            const int at = stored ? stored->FindItem(stored->GetCurrentID()) : -1;
            const XJString name =
                at >= 0 && at < stored->GetNames().GetNumItems() ? stored->GetNames()[at] : "";
            place = FindXJFChoice(id, name, place);
        }
        if (id == kXJFBlock)
        {
            // Set before the variables are refreshed, because their lists are read for this block.
            m_iXJFBlock = place;
            RefreshValue(kXJFXVariable);
            RefreshValue(kXJFYVariable);
        }
        else
            (id == kXJFXVariable ? m_xResult : m_yResult).resultID = place;
        m_bChanged = true;
        break;
    }
    case kShowMinMax:
        m_bShowMinMax = value->GetBool();
        UpdateLegendText();
        break;
    case kShowAverage:
        m_bShowAverage = value->GetBool();
        UpdateLegendText();
        break;
    case kEnableSampling:
        if (GetKind() == kLength && m_pPath && m_pPath->SetSamplingEnabled(value->GetBool()))
            RedrawActiveView();
        break;
    case kNumSamples:
        if (GetKind() == kLength && m_pPath && m_pPath->SetNumSamples(value->GetInt()))
            RedrawActiveView();
        break;
    case kUseIntersectionPoints:
        // The path is first bound to the curve's present case, so that the new setting is not
        // applied to a walk in an old one.
        if (GetKind() == kLength && m_pPath && BindLengthPath() &&
            m_pPath->SetUseIntersectionPoints(value->GetBool()))
            RedrawActiveView();
        break;
    case kCutplane:
    {
        const int chosen = value->GetInt();
        // Once a plane is chosen, the entry for none that ReadValue had added goes from the list.
        if (m_iCutplaneID == -1 && chosen > 0)
            if (auto* choices = dynamic_cast<NGPropValDynamicEnum*>(value))
                choices->RemoveItem(-1);
        // A plane chosen by hand by a curve without a case (or whose plane
        // went) is one of the active case's, which offered it. A stored
        // project hands back the case the curve had.
        if (chosen >= 0 && m_iViewCaseID < 0 && !IsApplying())
        {
            // Turned from a possible kLostCase into "not bound" first; BindAreaCase does nothing
            // without an active case, and the curve is then free to be bound later.
            m_iViewCaseID = -1;
            BindAreaCase(NGGetActiveViewCase());
        }
        // A curve whose case is lost takes no plane: the number belongs to a case that is no
        // longer there.
        m_iCutplaneID = m_iViewCaseID == kLostCase ? -1 : chosen;
        UpdateCutPlanes();
        m_bChanged = true;
        break;
    }
    case kCutplaneAxis:
        m_iCutplaneAxis = value->GetInt();
        m_bChanged = true;
        break;
    case kCutplaneUpdate:
        UpdateCutPlanes();
        m_bChanged = true;
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    // Must follow the switch, since what gets enabled depends on the value just applied.
    if (value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    // The flag may also stem from an earlier change that was held back, so even a change of colour
    // can lead to a computation. The legend comes after the values because minimum, maximum and
    // average are taken from them.
    if (m_bChanged)
    {
        UpdateCurveData();
        if (m_pPlot)
            m_pPlot->UpdateTitles();
        UpdateLegendText();
    }
    else
        Replot();
    if (m_pPlot)
        m_pPlot->Update3DViewPlot();
    RedrawActiveView();
    return true;
}

// Only the item drives other properties. A length curve offers Y results and no X; the other kinds
// offer both once an item is named.
void NGPOCurve::ApplyDependencies(NGPropVal* value)
{
    if (!value || value->GetPropertyID() != kItemSpec)
        return;
    if (GetKind() == kLength)
    {
        SetValueEnabled(kXValues, false, false);
        SetValueEnabled(kYValues, true, false);
        return;
    }
    auto* spec = dynamic_cast<NGPropValItemSpec*>(value);
    const bool on = spec && !spec->GetItemText().IsBlank();
    SetValueEnabled(kXValues, on, false);
    SetValueEnabled(kYValues, on, false);
}

// Fills one property from the curve, the reverse of ApplyValue. It is not free of side effects:
// where the curve has no file, block, variable or plane yet, the first one on offer is taken over
// into the curve. The status says "unchanged" unless the text or the enabled state came out
// different.
bool NGPOCurve::ReadValue(int index, int* status)
{
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    // A curve that is not yet in a plot window has nothing to read its appearance from.
    if (!m_pPlot || m_iCurveKey == -1)
        return false;
    NGPlot* window = GetPlotWindow();
    XJDataManager* data = NGGetDataManager();
    if (!window || !data)
        return false;
    // A property of another kind of curve is skipped and reported as unchanged.
    const NGPropInfo* info = value->GetInfo();
    if (info && info->m_iSubtypeMask != -1 && !(info->m_iSubtypeMask & GetKind()))
        return true;
    QwtPlotCurve* curve = window->GetCurve(m_iCurveKey);
    XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    auto* choices = dynamic_cast<NGPropValDynamicEnum*>(value);
    // Noted before the switch, since the cases below rewrite the value; the comparison at the end
    // decides the status.
    const XJString before = value->GetSaveText();
    const bool wasEnabled = value->IsEnabled();
    const int id = value->GetPropertyID();
    switch (id)
    {
    case kItemSpec:
        if (auto* spec = dynamic_cast<NGPropValItemSpec*>(value))
        {
            // An incomplete item shows as none, so the pane does not name something the curve
            // cannot read.
            if (m_iItemType == 0 || !IsItemValid(m_iItemType, m_item))
                spec->Reset();
            else
                spec->SetFromPartItem(GetViewCase(), m_iItemType, m_item);
        }
        break;
    case kSource:
        if (choices)
        {
            choices->ClearItems();
            const XJDatabaseINPArray& databases = data->GetDatabases();
            int first = -1;
            for (int i = 0; i < databases.GetNumItems(); ++i)
            {
                const XJDatabase* d = databases[i];
                if (!d)
                    continue;
                const XJDataInterface* di = d->GetInterface();
                // An XJF series can come only from files of the two XJF interface kinds; the other
                // curves are offered all open files.
                if (GetKind() == kXJFSeries &&
                    !(di && (di->GetKindID() == 1 || di->GetKindID() == 2)))
                    continue;
                choices->AddItem(d->GetID(), d->GetName(), false);
                if (first < 0)
                    first = d->GetID();
            }
            // A curve without a file takes the first on offer. One whose file was closed keeps its
            // id, so the loss remains visible to GetLostSourceText.
            if (m_iDatabaseID < 0)
                m_iDatabaseID = first;
            choices->SetCurrentID(m_iDatabaseID);
        }
        break;
    case kXValues:
    case kYValues:
        if (auto* result = dynamic_cast<NGPropValResultID*>(value))
        {
            result->SetResultID(id == kXValues ? m_xResult : m_yResult, m_iDatabaseID);
            // A length curve has no single item whose type could limit the results, so its Y list
            // gets the filter number 99 whatever the item type says.
            result->SetMappingFilter(
                id == kYValues && GetKind() == kLength ? 99 : QueryItemKind(m_iItemType));
        }
        break;
    case kTitle:
        value->SetString(m_title);
        break;
    case kLoadCase:
        if (!choices)
            break;
        choices->ClearItems();
        if (!meta)
        {
            value->SetEnabled(false);
            break;
        }
        {
            // The load cases are the group entries, whose ids are the parent ids that
            // SelectStatesOfLoadCase compares. A file without groups shows the single entry
            // "None", and the choice is disabled.
            bool groups = false;
            for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
            {
                const XJDataStateInfo* s = meta->m_apStateInfo[i];
                if (s && s->m_bGroup)
                {
                    choices->AddItem(s->m_iID, s->m_sName, false);
                    groups = true;
                }
            }
            if (!groups)
                choices->AddItem(-1, "None", false);
            value->SetEnabled(groups);
            choices->SetCurrentID(m_iLoadCaseID);
        }
        break;
    case kMarker:
        value->SetInt(curve && curve->symbol() ? int(curve->symbol()->style()) + 1 : 0, nullptr);
        break;
    case kMarkerSize:
        value->SetInt(curve && curve->symbol() ? curve->symbol()->size().width() : 1, nullptr);
        break;
    case kLine:
        // The fitted flag is asked first: a spline has the style Lines and would otherwise read as
        // choice 1 instead of 5.
        if (curve)
            value->SetInt(curve->testCurveAttribute(QwtPlotCurve::Fitted) ? 5
                                                                          : int(curve->style()) + 1,
                          nullptr);
        break;
    case kMarkerColor:
        if (curve && curve->symbol())
        {
            const QColor c = curve->symbol()->pen().color();
            value->SetColor(uchar(c.red()), uchar(c.green()), uchar(c.blue()));
        }
        break;
    case kLineColor:
        if (curve)
        {
            const QColor c = curve->pen().color();
            value->SetColor(uchar(c.red()), uchar(c.green()), uchar(c.blue()));
        }
        break;
    case kXJFBlock:
        // A choice the file no longer lists stays unchosen: the curve says
        // it is empty instead of reading another block.
        if (choices && BuildXJFBlockList(choices))
        {
            // Block 0 is the default for a curve that has chosen none, and also for a place beyond
            // the list. A choice noted as lost keeps its -1.
            if ((m_iXJFBlock < 0 && m_xjfWent.IsEmpty()) || m_iXJFBlock >= choices->GetNumItems())
                m_iXJFBlock = 0;
            choices->SetCurrentID(m_iXJFBlock);
        }
        break;
    case kXJFXVariable:
    case kXJFYVariable:
        if (choices && BuildXJFVariableList(id, choices))
        {
            int& current = id == kXJFXVariable ? m_xResult.resultID : m_yResult.resultID;
            // Where the block has several X variables, X starts at 0 and Y at 1, so that a table
            // is not plotted as a column against itself.
            if ((current < 0 && m_xjfWent.IsEmpty()) || current >= choices->GetNumItems())
                current = id == kXJFYVariable && HasMultipleXJFVariables() ? 1 : 0;
            choices->SetCurrentID(current);
        }
        break;
    case kEnableSampling:
        if (m_pPath)
            value->SetBool(m_pPath->GetSamplingEnabled(), nullptr);
        break;
    case kNumSamples:
        if (m_pPath)
            value->SetInt(m_pPath->GetNumSamples(), nullptr);
        break;
    case kUseIntersectionPoints:
        if (m_pPath)
            value->SetBool(m_pPath->GetUseIntersectionPoints(), nullptr);
        break;
    case kCutplane:
        if (choices)
        {
            choices->ClearItems();
            // The planes of the curve's own case; a curve not bound to one
            // offers the active case's, which it is bound to as it takes
            // one. One whose plane went takes none by itself.
            if (IsAreaSourceGone())
                LoseAreaSource();
            // Read after a loss just noticed was recorded, so that the loop below does not pick
            // another plane for this curve.
            const bool lost = m_iViewCaseID == kLostCase;
            auto* owner = dynamic_cast<NGViewCase*>(m_iViewCaseID >= 0 ? GetAreaCase() : nullptr);
            if (m_iViewCaseID < 0)
                owner = NGGetActiveViewCase();
            // 32 is the kind of the cut plane class in NGCreateObjectClass. A case that has no
            // such class, or no case, gives an empty list.
            NGViewCaseOCManager* classes = owner ? owner->GetOCManager() : nullptr;
            NGObjectClass* planes = classes ? classes->FindByType(32) : nullptr;
            const int n = planes ? planes->GetNumPropertiesObjects() : 0;
            bool listed = false;
            for (int i = 0; i < n; ++i)
                if (const NGPropertiesObject* plane = planes->GetPropertiesObject(i))
                {
                    // A curve without a plane takes the first in the list, unless it lost the one
                    // it had.
                    if (m_iCutplaneID == -1 && !lost)
                        m_iCutplaneID = plane->GetID();
                    choices->AddItem(plane->GetID(), plane->GetName(), false);
                    listed = true;
                }
            // The plane in use is not listed, so "None" is added and chosen. The property is
            // enabled only when there is a real plane to choose.
            if (choices->FindItem(m_iCutplaneID) < 0)
            {
                choices->AddItem(-1, "None", true);
                m_iCutplaneID = -1;
            }
            value->SetEnabled(listed);
            choices->SetCurrentID(m_iCutplaneID);
            // The plane may have been chosen here, so the areas are to be computed at the next
            // update.
            m_bChanged = true;
        }
        break;
    case kCutplaneAxis:
        value->SetInt(m_iCutplaneAxis, nullptr);
        break;
    default:
        // Buttons and the legend flags keep what was last applied.
        if (info && info->m_bDrives)
            ApplyDependencies(value);
        return true;
    }
    // Being enabled counts as well as the text: a list can go grey without its text changing.
    const bool changed = before != value->GetSaveText() || wasEnabled != value->IsEnabled();
    if (changed)
    {
        SetStatusWord(status, 0);
        if (info && info->m_bDrives)
            ApplyDependencies(value);
    }
    return true;
}

// -- XJF series choices --------------------------------------------------------------

int NGPOCurve::BuildXJFBlockList(NGPropValDynamicEnum* value)
{
    // 0 means there is nothing to ask or no memory, 1 that the list is valid; with no plots in the
    // file the value is left untouched and the result is still 1.
    XJDataInterface* dataInterface = GetDataInterface();
    if (!dataInterface || !value)
        return 0;
    const int n = dataInterface->GetNumPlots();
    if (n < 1)
        return 1;
    XJIntArray ids;
    XJStringArray names;
    for (int i = 0; i < n; ++i)
    {
        if (!ids.Add(i) || !names.Add(dataInterface->GetPlotName(i)))
        {
            XJAllocationError("NGPOCurve::BuildXJFBlockList", __FILE__, __LINE__);
            return 0;
        }
    }
    // Copied before the translation, so the list carries the names as the file spells them beside
    // the translated ones.
    XJStringArray labels = names;
    NGTranslateResultNames(names);
    value->SetItems(ids, names, &labels);
    return 1;
}

int NGPOCurve::BuildXJFVariableList(int propertyID, NGPropValDynamicEnum* value)
{
    XJDataInterface* dataInterface = GetDataInterface();
    if (!dataInterface || !value || dataInterface->GetNumPlots() < 1)
        return 0;
    // The X and Y variables come from different lists of the interface, and the ids are places in
    // them. m_iXJFBlock has to be right before this is called.
    XJStringArray names = propertyID == kXJFXVariable
                              ? dataInterface->GetPlotVariableNames(m_iXJFBlock)
                              : dataInterface->GetPlotVariableNameList(m_iXJFBlock);
    // An interface without x names of its own offers the variables of a
    // table, where every column may be the abscissa.
    if (propertyID == kXJFXVariable && names.GetNumItems() == 0)
    {
        const XJStringArray all = dataInterface->GetPlotVariableNameList(m_iXJFBlock);
        // Taken over only when the block has more than one variable and says that it has as many X
        // variables as variables in all, which is what marks it as a table.
        if (all.GetNumItems() > 1 &&
            all.GetNumItems() == dataInterface->GetPlotNumXVariables(m_iXJFBlock))
            names = all;
    }
    // The value keeps its former entries and the result is 1; a caller that needs names has to
    // look at the list itself.
    if (names.GetNumItems() == 0)
        return 1;
    XJIntArray ids;
    for (int i = 0; i < names.GetNumItems(); ++i)
        ids.Add(i);
    XJStringArray labels = names;
    NGTranslateResultNames(names);
    value->SetItems(ids, names, &labels);
    return 1;
}

// Builds the list into a temporary value, so it works whether or not the property exists or has
// been read. The name is the translated one, the same FindXJFChoice compares with. Empty when the
// place is not in the list.
XJString NGPOCurve::XJFChoiceName(int propertyID, int place)
{
    NGPropValDynamicEnum list(nullptr, true);
    const int built = propertyID == kXJFBlock ? BuildXJFBlockList(&list)
                                              : BuildXJFVariableList(propertyID, &list);
    if (!built || place < 0 || place >= list.GetNames().GetNumItems())
        return XJString("");
    return list.GetNames()[place];
}

// Finds a choice again by its name: at its old place, then anywhere, and failing that it notes the
// loss in m_xjfWent and returns -1. With "B" saved at place 1 and the list now "B", "C", place 1
// holds "C", so the search goes on and gives 0.
int NGPOCurve::FindXJFChoice(int propertyID, const XJString& name, int place)
{
    NGPropValDynamicEnum list(nullptr, true);
    const int built = propertyID == kXJFBlock ? BuildXJFBlockList(&list)
                                              : BuildXJFVariableList(propertyID, &list);
    // Nothing to look in (the file is not open, its block gone): the choice
    // stands as kept.
    if (!built || (propertyID != kXJFBlock && m_iXJFBlock < 0))
        return place;
    const XJStringArray& names = list.GetNames();
    const int n = names.GetNumItems();
    // A file without series names offers one unnamed entry.
    if (n == 0)
        return place;
    if (!name.IsEmpty())
    {
        // The old place is tried first because names may repeat; with two variables of the same
        // name the search from the start would turn the second into the first.
        if (place >= 0 && place < n && names[place] == name)
            return place;
        for (int i = 0; i < n; ++i)
            if (names[i] == name)
                return i;
    }
    else if (place >= 0 && place < n)
        return place;
    const char* what = propertyID == kXJFBlock       ? "plot block"
                       : propertyID == kXJFXVariable ? "x variable"
                                                     : "y variable";
    // A choice saved without a name is described by its number, counted from 1 for the reader.
    m_xjfWent.AddText(name.IsEmpty() ? XJString::Format("%s %d", what, place + 1)
                                     : XJString::Format("%s \"%s\"", what, ~name));
    return -1;
}

// Says whether Y may start at the second variable; without a block or an open file the answer is
// no.
bool NGPOCurve::HasMultipleXJFVariables()
{
    XJDataInterface* dataInterface = GetDataInterface();
    return m_iXJFBlock >= 0 && dataInterface &&
           dataInterface->GetPlotNumXVariables(m_iXJFBlock) > 1;
}
