/*
 * Turns the text of a result command into a choice on the active view case and, with auto apply
 * on, straight into new frames. A name is matched against the database's metadata, the id found is
 * set on the case, and ApplySelection carries the case's choices to the frame generator,
 * regenerates the display model, adjusts the part switches and redraws. With auto apply off the
 * choices wait on the case until Apply. The section has to be chosen before a scalar or vector
 * result limited to it, because the result is checked against the section then in force. Sampling
 * stands apart: it reads the frame on show and writes a grid of values to a text file.
 */
#include "NGCMResult.h"
#include "NGReaderRecord.h"

#include "NGCommandIds.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGOutputFiles.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOBoundingBox.h"
#include "XJOClock.h"
#include "XJOCommandHandlerBase.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayNodes.h"
#include "XJOFile.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOView.h"

#include "XJQStatusBar.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace ng_cm_result
{
// The reader id of databases whose state names carry numbers to match by.
const int kNumberedStatesReader = kNGReaderTransvalor;
const int kStatusChanged = XJCommandHandlerBase::kStatusSuccess;
const int kStatusUnchanged = XJCommandHandlerBase::kStatusUnchanged;
// The answer when a command stops before it changes the case, for example without a project,
// without an active case or when no name matches.
const int kStatusNotStarted = XJCommandHandlerBase::kStatusNotStarted;

// Works byte by byte under the C locale and keeps the length, so MatchByPosition can compare sizes
// and offsets of lowered strings directly.
std::string Lower(const XJString& text)
{
    std::string s(~text);
    // std::tolower is defined for unsigned char values and EOF only; a negative char from a
    // non-ASCII name has to be cast first.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// SelectResult asks this before it looks up a name, so "None" or "NONE" clears the choice even if
// a result has that name.
bool IsNone(const XJString& text)
{
    return Lower(text) == "none";
}

// Words for the messages of FindResult, with the same kind numbers it passes to GetResultList: 0,
// 1, and 2 for displacement.
const char* KindName(int kind)
{
    return kind == 0 ? "scalar" : kind == 1 ? "vector" : "displacement";
}

// The first number in a name (optional sign, digits, point, exponent).
bool FirstNumber(const XJString& text, double& value)
{
    const char* s = ~text;
    for (const char* p = s; *p; ++p)
    {
        const bool digit = std::isdigit(static_cast<unsigned char>(*p)) != 0;
        // A sign or point counts only with a digit right behind it, so the dash in "Step - 4" is
        // passed over and the result is 4, while "t=-2" gives -2. Looking at p[1] stays inside the
        // string because *p is not the terminator.
        const bool lead =
            (*p == '-' || *p == '+' || *p == '.') && std::isdigit(static_cast<unsigned char>(p[1]));
        if (!digit && !lead)
            continue;
        char* end = nullptr;
        // strtod takes the longest number from here, so "Time 1.5e-3 s" gives 0.0015 and the text
        // behind it is ignored. If nothing was converted, end equals p and the search goes on with
        // the next character.
        value = std::strtod(p, &end);
        if (end != p)
            return true;
    }
    return false;
}

// A case whose database left the data manager has no states or results.
const XJDatabaseMetaData* CaseMeta(const NGViewCase* viewCase)
{
    // Accepts a null case and a case without a database, so callers test a single pointer for
    // both.
    XJDatabase* database = viewCase ? viewCase->GetCurrentDatabase() : nullptr;
    return database ? database->GetMetaData() : nullptr;
}

// The states one can show: a load-case group entry (listed first by the
// kit-read files) is a heading with no data of its own. positions gets each
// name's index in the metadata's list.
XJStringArray StateNames(const XJDatabaseMetaData& meta, XJIntArray& positions)
{
    // With the entries [group, A, B] the names are {A, B} and positions is {1, 2}. An index into
    // names must go through positions before it is used on m_apStateInfo. The array is appended
    // to, so it has to be empty on entry.
    XJStringArray names;
    for (int i = 0; i < meta.m_apStateInfo.GetNumItems(); ++i)
        if (!meta.m_apStateInfo[i] || !meta.m_apStateInfo[i]->m_bGroup)
        {
            // A null entry keeps its place under a blank name, so names and positions stay the
            // same length.
            names.Add(meta.m_apStateInfo[i] ? meta.m_apStateInfo[i]->m_sName : XJString());
            positions.Add(i);
        }
    return names;
}

// The value at the point from the element's node values, weighted by the
// inverse squared distance; a node at the point gives its own value.
float InterpolateFromNodes(const XJVector& point, const int* nodes, int count,
                           const float* coordinates, int numNodes, const float* values,
                           int numValues)
{
    // At most the first sixteen nodes of an element enter the mean.
    if (count > 16)
        count = 16;
    double sum = 0.0;
    double weights = 0.0;
    for (int k = 0; k < count; ++k)
    {
        const int n = nodes[k];
        // One node outside the coordinates or the values voids the whole sample; a mean of the
        // remaining nodes would look like a real value.
        if (n < 0 || n >= numNodes || n >= numValues)
            return 3.0e38f;
        const double dx = coordinates[3 * n] - point.x;
        const double dy = coordinates[3 * n + 1] - point.y;
        const double dz = coordinates[3 * n + 2] - point.z;
        // The squared distance is the weight's divisor, so no root is needed. Nodes at distances 1
        // and 2 with values 10 and 20 weigh 1 and 0.25, which gives (10 + 5) / 1.25 = 12.
        const double d2 = dx * dx + dy * dy + dz * dz;
        // Keeps the division below away from zero when the point falls on a node.
        if (d2 < 1e-30)
            return values[n];
        sum += values[n] / d2;
        weights += 1.0 / d2;
    }
    // The weights are still zero when the element has no nodes; that too is answered with the
    // no-value mark.
    return weights > 0.0 ? static_cast<float>(sum / weights) : 3.0e38f;
}

// The shown scalar value of the part at the point in its element; above
// 2.99e38 when there is none.
float SampleValue(const XJPart& part, int element, const XJVector& point)
{
    // Every link from the part to its elements, values and coordinates may be missing, so each
    // pointer is fetched behind a test of the one before and all are judged together below.
    const XJDataFEMPart* dataPart = part.GetDataFEMPart();
    const XJDataFEMElements* elements = dataPart ? dataPart->GetElements() : nullptr;
    const XJPartScalarResult* scalar = part.GetScalarResult();
    const XJDataPartScalarResult* data = scalar ? scalar->GetDataPartResult() : nullptr;
    const XJDisplayNodes* display = part.GetDisplayNodes();
    // Positions come from the display nodes, so distances are measured on the part as it is
    // displayed.
    const float* coordinates = display ? display->GetCoordinates() : nullptr;
    const XJFloatArray* values = data ? data->GetValues() : nullptr;
    if (!elements || !values || !coordinates || element < 0 ||
        element >= elements->GetNumElements())
        return 3.0e38f;
    // The mapping decides how the values are indexed: by element number, or by node number with
    // interpolation. Other mappings count as no value.
    switch (data->GetMapping())
    {
    case XJ_RM_PER_ELEMENT:
        return element < values->GetNumItems() ? (*values)[element] : 3.0e38f;
    case XJ_RM_PER_NODE:
        return InterpolateFromNodes(
            point, elements->GetElementNodes(element), elements->GetNumElementNodes(element),
            coordinates, display->GetNumNodes(), values->GetData(), values->GetNumItems());
    default:
        return 3.0e38f;
    }
}


// The trace time a view shows belongs to the animation it stepped: a model
// of other states is a still picture, which shows its traces whole, as the
// animation menu leaves a view it clears. The old time would cut them.
void ShowNoTraceTime(XJViewManager* views, int caseID)
{
    for (int i = 0; views && i < views->GetNumViews(); ++i)
    {
        XJView* view = views->GetView(i);
        const XJFrameSet* shown = view ? view->GetCurrentFrameSet() : nullptr;
        if (!shown || shown->GetID() != caseID)
            continue;
        // A copy of the reference is changed and set back, so that its other fields stay as the
        // view had them. FLT_MAX lies past every trace time and therefore cuts nothing off.
        XJFrameRef ref = *view->GetCurrentFrameRef();
        ref.time = FLT_MAX;
        view->SetCurrentFrameRef(ref);
    }
}

} // namespace ng_cm_result

NGCMResult::NGCMResult()
{
    SetClassName("NGCMResult");
}

NGCMResult::~NGCMResult() = default;

// Keeps the names in which the text occurs earliest, ignoring case, in list order. For "stress"
// the names "Stress", "Max Stress" and "Stress Tensor" have positions 0, 4 and 0: the first is a
// whole match, the second starts too late and the third is longer than the whole match, so only
// index 0 is left. A blank text is found at position 0 of every name.
void NGCMResult::MatchByPosition(const XJStringArray& names, const XJString& text,
                                 XJIntArray& winners)
{
    winners.Remove(0, winners.GetNumItems());
    const std::string search = ng_cm_result::Lower(text);
    size_t best = std::string::npos;
    bool exact = false;
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        const std::string name = ng_cm_result::Lower(names[i]);
        const size_t score = name.find(search);
        if (score == std::string::npos || (best != std::string::npos && score > best))
            continue;
        // An earlier position makes all winners so far worthless, so the list starts again with
        // this name.
        if (best == std::string::npos || score < best)
        {
            best = score;
            winners.Remove(0, winners.GetNumItems());
            winners.Add(i);
            exact = score == 0 && name.size() == search.size();
            continue;
        }
        // Once a whole name has set the best position, longer names that merely begin with the
        // text no longer compete with it.
        if (exact && name.size() != search.size())
            continue;
        winners.Add(i);
    }
}

// Compares the names as they stand, without Lower, and gathers every equal one, so that callers
// can see from the count that a name is ambiguous.
void NGCMResult::MatchExactly(const XJStringArray& names, const XJString& text, XJIntArray& winners)
{
    winners.Remove(0, winners.GetNumItems());
    for (int i = 0; i < names.GetNumItems(); ++i)
        if (names[i] == text)
            winners.Add(i);
}

// Null stands both for no active case and for a case whose database is gone.
const XJDatabaseMetaData* NGCMResult::GetActiveCaseMetaData()
{
    NGViewCase* viewCase = GetActiveCase(false);
    return viewCase ? ng_cm_result::CaseMeta(viewCase) : nullptr;
}

// Looks the text up in the case's list for the kind and reports the error itself, so callers just
// leave on null. The entry returned belongs to that list; callers read it and do not free it.
const XJDataResultInfo* NGCMResult::FindResult(int kind, const XJString& text, bool partial)
{
    NGViewCase* viewCase = GetActiveCase(false);
    const XJDatabaseMetaData* meta = viewCase ? ng_cm_result::CaseMeta(viewCase) : nullptr;
    if (!meta)
    {
        ReportError("No database set for this case");
        return nullptr;
    }
    const XJDataResultInfoINPArray* list = viewCase->GetResultList(kind);
    if (!list)
    {
        ReportError("Couldn't find any %s results matching \"%s\"", ng_cm_result::KindName(kind),
                    ~text);
        return nullptr;
    }
    // Group entries are headings, not results one can show.
    XJStringArray names;
    XJIntArray positions;
    for (int i = 0; i < list->GetNumItems(); ++i)
        if ((*list)[i] && !(*list)[i]->m_bGroup)
        {
            // names leaves out entries that positions accounts for: a winner is an index into
            // names and reaches the list only through positions.
            names.Add((*list)[i]->m_sName);
            positions.Add(i);
        }
    XJIntArray winners;
    if (partial)
        MatchByPosition(names, text, winners);
    else
        MatchExactly(names, text, winners);
    // An exact search refuses duplicates, since nothing tells them apart. A partial search expects
    // several hits and takes the first in list order.
    if (!partial && winners.GetNumItems() > 1)
    {
        ReportError("\"%s\" has multiple (%d) matches.", ~text, winners.GetNumItems());
        return nullptr;
    }
    if (winners.GetNumItems() > 0)
        return (*list)[positions[winners[0]]];
    // The name the reader gave, before translation, also finds it.
    for (int i = 0; i < list->GetNumItems(); ++i)
        if ((*list)[i] && (*list)[i]->m_sOrigName == text)
            return (*list)[i];
    ReportError("Couldn't find any %s results matching \"%s\"", ng_cm_result::KindName(kind),
                ~text);
    return nullptr;
}

NGViewCase* NGCMResult::RequireActiveCase()
{
    return RequireProject() ? GetActiveCase(true) : nullptr;
}

// The common end of the selection commands, called with the case already changed. With auto apply
// on, the status of ApplySelection replaces the one derived from changed, so a failed generation
// reaches the caller.
unsigned int NGCMResult::Finish(bool changed, NotifyKind notify)
{
    unsigned int status = changed ? ng_cm_result::kStatusChanged : ng_cm_result::kStatusUnchanged;
    NGViewCase* viewCase = GetActiveCase(false);
    if (viewCase && viewCase->GetAutoApplyResults())
        status = ApplySelection(false, false);
    // The pages are told when the choice changed, even if applying it failed, and also when the
    // status is even although the choice was the same as before.
    if (changed || status % 2 == 0)
        if (NGUILink* link = GetUILink())
        {
            if (notify == kNotifyState)
                link->ResultStateChanged();
            else if (notify == kNotifyVariable)
                link->ResultVariableChanged();
            else
                link->ResultSectionChanged();
        }
    return status;
}

// Tries the names first and falls back to the nearest number only when no name matched and the
// reader is the one with numbered states. Several matches are no error here: a warning is given
// and the first is used.
unsigned int NGCMResult::State(const XJString& text, bool partial)
{
    NGCommandScope scope(this, kNGCmdResultState);
    NGViewCase* viewCase = RequireActiveCase();
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    const XJDatabaseMetaData* meta = ng_cm_result::CaseMeta(viewCase);
    XJIntArray winners;
    XJIntArray positions;
    if (meta)
    {
        const XJStringArray names = ng_cm_result::StateNames(*meta, positions);
        if (partial)
            MatchByPosition(names, text, winners);
        else
            MatchExactly(names, text, winners);
        // States named by numbers (times, steps) take the nearest number.
        const XJDatabase* database = viewCase->GetCurrentDatabase();
        const XJDataInterface* reader = database ? database->GetInterface() : nullptr;
        double wanted = 0.0;
        // The number in the text is parsed last, so wanted is read only when this whole condition
        // holds.
        if (winners.GetNumItems() == 0 && reader &&
            reader->GetKindID() == ng_cm_result::kNumberedStatesReader &&
            ng_cm_result::FirstNumber(text, wanted))
        {
            int closest = -1;
            double distance = 0.0;
            for (int i = 0; i < names.GetNumItems(); ++i)
            {
                double number = 0.0;
                if (!ng_cm_result::FirstNumber(names[i], number))
                    continue;
                // For a wanted 0.33 and states "0.1", "0.3" and "0.5" the distances are 0.23, 0.03
                // and 0.17, so "0.3" is taken. The strict comparison keeps the earlier state on a
                // tie.
                if (closest < 0 || std::fabs(number - wanted) < distance)
                {
                    closest = i;
                    distance = std::fabs(number - wanted);
                }
            }
            if (closest >= 0)
            {
                PrintWarning("State: \"%s\" not found. Selecting closest match: \"%s\"", ~text,
                             ~names[closest]);
                winners.Add(closest);
            }
        }
    }
    if (winners.GetNumItems() == 0)
    {
        ReportError("Couldn't find any states matching \"%s\"", ~text);
        return ng_cm_result::kStatusNotStarted;
    }
    if (winners.GetNumItems() > 1)
        PrintWarning("\"%s\" has multiple (%d) matches\nChoosing first match", ~text,
                     winners.GetNumItems());
    // meta cannot be null here: without metadata there are no names, so there are no winners and
    // the method has already returned.
    const XJDataStateInfo* state = meta->m_apStateInfo[positions[winners[0]]];
    PrintInfo("Selected state \"%s\"", ~state->m_sName);
    // The caller's text is logged, not the name of the state it led to.
    LogCommandQuoted(text);
    return Finish(viewCase->SetPendingState(state->m_iID), kNotifyState);
}

unsigned int NGCMResult::Firststate()
{
    NGCommandScope scope(this, kNGCmdResultFirststate);
    return EndState(false);
}

unsigned int NGCMResult::Laststate()
{
    NGCommandScope scope(this, kNGCmdResultLaststate);
    return EndState(true);
}

// Uses StateNames for the positions alone, so a load-case heading is never taken as an end. With a
// heading at entry 0 and states at 1 to 3, the first state is entry 1 and the last is entry 3.
unsigned int NGCMResult::EndState(bool last)
{
    NGViewCase* viewCase = RequireActiveCase();
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    const XJDatabaseMetaData* meta = ng_cm_result::CaseMeta(viewCase);
    XJIntArray positions;
    if (meta)
        ng_cm_result::StateNames(*meta, positions);
    const int n = positions.GetNumItems();
    const XJDataStateInfo* state =
        n > 0 ? meta->m_apStateInfo[positions[last ? n - 1 : 0]] : nullptr;
    if (!state)
        return ReportError("No states found");
    PrintInfo(last ? "Selected last state: \"%s\"" : "Selected first state: \"%s\"",
              ~state->m_sName);
    LogCommand();
    return Finish(viewCase->SetPendingState(state->m_iID), kNotifyState);
}

// which: 0 fringes, 1 contour lines, 2 displacement, 3 vector.
unsigned int NGCMResult::SelectResult(int which, const XJString& text, bool partial)
{
    // The tables here are all indexed by which and must keep the same order. Fringes and contour
    // lines share kind 0, as both show a scalar.
    static const int ids[] = {kNGCmdResultFringes, kNGCmdResultContourlines,
                              kNGCmdResultDisplacement, kNGCmdResultVector};
    static const int kinds[] = {0, 0, 2, 1};
    static const char* const selected[] = {"Selected scalar \"%s\" for display as fringes",
                                           "Selected scalar \"%s\" for display as contour lines",
                                           "Selected result \"%s\" for display as displacements",
                                           "Selected vector \"%s\" for display as vectors"};
    static const char* const none[] = {"Selected no scalar for display as fringes",
                                       "Selected no scalar for display as contour lines",
                                       "Selected no result for display as displacements",
                                       "Selected no vector for display as vectors"};
    NGCommandScope scope(this, ids[which]);
    NGViewCase* viewCase = RequireActiveCase();
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    // -1 is the id for no result; it stays when the text is "none" and is set on the case like any
    // other id.
    int id = -1;
    if (ng_cm_result::IsNone(text))
        PrintInfo("%s", none[which]);
    else
    {
        const XJDataResultInfo* info = FindResult(kinds[which], text, partial);
        if (!info)
            return ng_cm_result::kStatusNotStarted;
        // An empty section list means the result is not tied to sections. Displacements skip the
        // check altogether. A refusal lists the sections the result does have and leaves the case
        // untouched.
        const XJIntArray& sections = info->m_aiResultSectionIDs;
        if (which != 2 && sections.GetNumItems() > 0 &&
            NGViewCase::IndexOfID(sections, viewCase->GetSectionID()) < 0)
            return ReportError("\nResult section \"%s\" is not defined for result \"%s\"%s%s",
                               ~viewCase->GetSectionName(), ~info->m_sName,
                               "\nAvailable sections:\n",
                               ~viewCase->GetResultSectionNames(info->m_iID, kinds[which]));
        id = info->m_iID;
        PrintInfo(selected[which], ~info->m_sName);
    }
    LogCommandQuoted(text);
    bool changed = false;
    switch (which)
    {
    case 0:
        changed = viewCase->SetFringeResultID(id);
        break;
    case 1:
        changed = viewCase->SetContourResultID(id);
        break;
    case 2:
        changed = viewCase->SetDisplacementResultID(id);
        break;
    default:
        changed = viewCase->SetVectorResultID(id);
        break;
    }
    // What shows at once is also what the case's object pages select.
    static const int selectedKinds[] = {1, 0, 4, 2};
    // Contour lines leave here, so they do not change the selection on the object pages.
    if (which == 1)
        return Finish(changed, kNotifyVariable);
    unsigned int status;
    if (which != 0)
        status = Finish(changed, kNotifyVariable);
    else
    {
        // Fringes tell the pages only once they show.
        status = changed ? ng_cm_result::kStatusChanged : ng_cm_result::kStatusUnchanged;
        // Without auto apply nothing is drawn yet, so no notice goes out here, unlike in Finish,
        // which reports the changed choice at once.
        if (viewCase->GetAutoApplyResults())
        {
            status = ApplySelection(false, false);
            if ((changed || status % 2 == 0))
                if (NGUILink* link = GetUILink())
                    link->ResultVariableChanged();
        }
    }
    // Fringes move the page selection only after a change or an even status; displacements and
    // vectors do so whenever auto apply is on.
    if (viewCase->GetAutoApplyResults() && (which == 0 ? changed || status % 2 == 0 : true))
        SelectInCaseClass(selectedKinds[which], id);
    return status;
}

// An object the class does not list leaves the page selection as it was.
void NGCMResult::SelectInCaseClass(int kind, int objectID)
{
    NGObjectClass* objectClass = NGGetViewCaseObjectClass(kind);
    const int index = objectClass ? objectClass->FindPropertiesObjectIndex(objectID) : -1;
    if (index < 0)
        return;
    // The mask that SetSelection returns is handed on, so the pages learn what the selection
    // changed.
    const int mask = objectClass->SetSelection(index, true, false, false);
    if (NGUILink* link = GetUILink())
        link->ObjectSelectionChanged(mask);
}

unsigned int NGCMResult::Fringes(const XJString& text, bool partial)
{
    return SelectResult(0, text, partial);
}

unsigned int NGCMResult::Contourlines(const XJString& text, bool partial)
{
    return SelectResult(1, text, partial);
}

unsigned int NGCMResult::Displacement(const XJString& text, bool partial)
{
    return SelectResult(2, text, partial);
}

unsigned int NGCMResult::Vector(const XJString& text, bool partial)
{
    return SelectResult(3, text, partial);
}

// Extends the vectors already chosen, where Vector replaces them with one.
unsigned int NGCMResult::Addvector(const XJString& text, bool partial)
{
    NGCommandScope scope(this, kNGCmdResultAddvector);
    NGViewCase* viewCase = RequireActiveCase();
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    const XJDataResultInfo* info = FindResult(1, text, partial);
    if (!info)
        return ng_cm_result::kStatusNotStarted;
    PrintInfo("Added vector \"%s\" for display as vectors", ~info->m_sName);
    XJIntArray ids;
    // The case's list is copied, extended and set back as a whole. A vector already in it is not
    // added twice: {4, 7} with 7 stays {4, 7}.
    viewCase->GetVectorResultIDs(&ids);
    if (NGViewCase::IndexOfID(ids, info->m_iID) < 0)
        ids.Add(info->m_iID);
    LogCommandQuoted(text);
    return Finish(viewCase->SetVectorResultIDs(&ids), kNotifyVariable);
}

unsigned int NGCMResult::Deletevector(const XJString& text, bool partial)
{
    NGCommandScope scope(this, kNGCmdResultDeletevector);
    NGViewCase* viewCase = RequireActiveCase();
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    XJIntArray ids;
    viewCase->GetVectorResultIDs(&ids);
    // Handled before any lookup, so "all" works in any letter case and without a matching result
    // name, also when no vector is chosen.
    if (ng_cm_result::Lower(text) == "all")
    {
        PrintInfo("Selected no vectors for display as vectors");
        ids.Remove(0, ids.GetNumItems());
    }
    else
    {
        // Tested before FindResult so that an empty choice ends in a warning, whatever the name,
        // and the command is not logged.
        if (ids.GetNumItems() == 0)
        {
            PrintWarning("Unable to delete vector, no vectors currently selected");
            return ng_cm_result::kStatusUnchanged;
        }
        const XJDataResultInfo* info = FindResult(1, text, partial);
        if (!info)
            return ng_cm_result::kStatusNotStarted;
        const int at = NGViewCase::IndexOfID(ids, info->m_iID);
        if (at >= 0)
        {
            // The ids on the case change only with the SetVectorResultIDs call at the end; a
            // vector that was not displayed gets a warning and the list goes back as it came.
            ids.Remove(at, 1);
            PrintInfo("Removed vector \"%s\" from display as vectors", ~info->m_sName);
        }
        else
            PrintWarning("Vector \"%s\" is not displayed", ~info->m_sName);
    }
    LogCommandQuoted(text);
    return Finish(viewCase->SetVectorResultIDs(&ids), kNotifyVariable);
}

// Does the work of Finish itself, because the message about choices that were reset belongs
// between applying and telling the pages. Several matches are refused even in a partial search,
// unlike in State.
unsigned int NGCMResult::Section(const XJString& text, bool partial)
{
    NGCommandScope scope(this, kNGCmdResultSection);
    NGViewCase* viewCase = RequireActiveCase();
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    const XJDatabaseMetaData* meta = ng_cm_result::CaseMeta(viewCase);
    XJStringArray names;
    // A null entry is given a blank name instead of being dropped, so a winner is directly an
    // index into m_apResultSectionInfo.
    for (int i = 0; meta && i < meta->m_apResultSectionInfo.GetNumItems(); ++i)
        names.Add(meta->m_apResultSectionInfo[i] ? meta->m_apResultSectionInfo[i]->m_sName
                                                 : XJString());
    XJIntArray winners;
    if (partial)
        MatchByPosition(names, text, winners);
    else
        MatchExactly(names, text, winners);
    if (winners.GetNumItems() == 0)
    {
        ReportError("Couldn't find any result sections matching \"%s\"", ~text);
        return ng_cm_result::kStatusNotStarted;
    }
    if (winners.GetNumItems() > 1)
        return ReportError("\"%s\" has multiple (%d) matches.", ~text, winners.GetNumItems());
    const XJDataResultSectionInfo* section = meta->m_apResultSectionInfo[winners[0]];
    PrintInfo("Selected result section \"%s\"", ~section->m_sName);
    LogCommandQuoted(text);
    XJString reset;
    // reset comes back with the items whose result the new section does not allow; it is blank
    // when none were affected.
    const bool changed = viewCase->SetResultSection(section->m_iID, reset);
    unsigned int status = changed ? ng_cm_result::kStatusChanged : ng_cm_result::kStatusUnchanged;
    if (viewCase->GetAutoApplyResults())
        status = ApplySelection(false, false);
    NGUILink* link = GetUILink();
    if (!reset.IsEmpty() && link)
        link->ShowMessage(10,
                          XJString::Format("The following items specified a result that is not "
                                           "allowed for the selected section,\nand they are all "
                                           "set to \"None\":\n%s",
                                           ~reset),
                          true);
    if ((changed || status % 2 == 0) && link)
        link->ResultSectionChanged();
    return status;
}

// Carries the case's choices to the generator and builds the frames. force generates even when
// nothing changed; verbose adds the messages that an explicit Apply shows and auto apply leaves
// out.
unsigned int NGCMResult::ApplySelection(bool force, bool verbose)
{
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    // Must come before the sync, so that results the chosen state does not have are not passed on
    // to the generator.
    if (viewCase->ValidateResultSelection())
        PrintWarning("Some of the selected results are not available in the selected "
                     "state\nResult selection for these results has been reset");
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    // Copied before the sync, which may give the generator other states; the comparison after
    // generation needs the old ones.
    const XJIntArray statesBefore = generator ? generator->GetStateIDs() : XJIntArray();
    if (!viewCase->SyncResultSelection(true) && !force)
    {
        if (verbose)
            PrintWarning("Nothing to apply, no change in result selection");
        return ng_cm_result::kStatusUnchanged;
    }
    if (!generator)
        return ReportError("Error applying selected results");
    NGWaitCursorScope wait(GetUILink());
    bool generated = false;
    {
        // Frames of several states take a while: the status bar shows how
        // far the generation is.
        std::unique_ptr<XJQBusyOperation> busy;
        // Created for two or more states only. It ends with this block, so the busy display is
        // gone before an error is reported or the views are redrawn.
        if (generator->GetStateIDs().GetNumItems() >= 2)
            busy = std::make_unique<XJQBusyOperation>();
        generated =
            generator->GenerateDisplayModel(busy ? busy->GetProgress() : nullptr, -1, true, false);
    }
    if (!generated)
    {
        if (auto* views = dynamic_cast<NGViewManager*>(GetViewManager()))
            views->ValidateCurrentFramesOfViews();
        const int code = generator->GetErrorCode(false);
        // A missing result file gets a message that tells the user what to do, so the generator's
        // own error is cleared instead of reported.
        if (code == kErrFileNotFound || code == kErrFileOpen)
        {
            ReportError("Result file not found, please reload the analysis files");
            generator->ClearError();
            // What is shown is what the case holds again.
            viewCase->SyncResultSelection(false);
        }
        else
            ReportErrorObject(generator, "Error applying selected results");
        return XJCommandHandlerBase::kStatusError;
    }
    // Only a change of states ends the animation the trace time belonged to; a new fringe result
    // on the same states keeps it.
    if (!(generator->GetStateIDs() == statesBefore))
        ng_cm_result::ShowNoTraceTime(GetViewManager(), viewCase->GetID());
    if (verbose)
        PrintInfo("Selected results applied");
    // The switches are set before the redraw, so the new frames appear with the matching display
    // at once.
    SyncPartDisplaySwitches(viewCase, verbose);
    RedrawViewsOfActiveCase(false);
    return ng_cm_result::kStatusChanged;
}

// Where every part draws alike, the parts follow the new choice: fringes
// when a fringe result is chosen, contour lines with a contour result,
// arrows with a vector. Parts set apart by the user keep their settings.
void NGCMResult::SyncPartDisplaySwitches(NGViewCase* viewCase, bool verbose)
{
    NGObjectClass* parts = NGGetViewCaseObjectClass(8);
    const int n = viewCase->GetNumPartAttributes();
    if (!parts || n == 0)
        return;
    // Each row ties a part property to whether the case now has a result for it; 0 is a valid
    // result id, hence the test for not negative.
    const struct
    {
        int property;
        bool chosen;
        const char* message;
    } switches[] = {
        {52, viewCase->GetFringeResultID() >= 0, "Display of scalars as fringes %s for all parts"},
        {53, viewCase->GetContourResultID() >= 0, "Display of contour lines %s for all parts"},
        {55, viewCase->GetVectorResultIDs().GetNumItems() > 0,
         "Display of vectors %s for all parts"}};
    for (const auto& item : switches)
    {
        bool same = true;
        bool first = false;
        for (int i = 0; i < n && same; ++i)
        {
            const XJFrameSetPartAttributes* attributes = viewCase->GetPartAttributes(i);
            if (!attributes)
                continue;
            // A new row in the table needs its own branch here, otherwise it is compared by the
            // vector flag.
            const bool value = item.property == 52   ? attributes->m_fringes.m_bDrawFringeColors
                               : item.property == 53 ? attributes->m_fringes.m_bContourLines
                                                     : attributes->m_vectors.m_bDrawVectors;
            if (i == 0)
                first = value;
            else
                same = value == first;
        }
        // Flags of on, on, off differ and are left alone; on, on, on agree and follow the choice,
        // so they go off when no result is chosen.
        if (!same)
            continue;
        parts->SetPropertyFromText(item.property, XJString(item.chosen ? "on" : "off"), 1);
        if (verbose)
            PrintInfo(item.message, item.chosen ? "enabled" : "disabled");
    }
}

unsigned int NGCMResult::Apply()
{
    NGCommandScope scope(this, kNGCmdResultApply);
    if (!RequireProject())
        return ng_cm_result::kStatusNotStarted;
    LogCommand();
    // Forced, so the frames are generated again even when the selection is the same as before.
    const unsigned int status = ApplySelection(true, true);
    PrintInfo("Result selections applied");
    return status;
}

unsigned int NGCMResult::Autoapply(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdResultAutoapply);
    NGViewCase* viewCase = RequireActiveCase();
    if (!viewCase)
        return ng_cm_result::kStatusNotStarted;
    // Any value other than zero counts as on.
    const bool value = on != 0;
    const bool changed = viewCase->SetAutoApplyResults(value);
    PrintInfo("Auto apply of result selection %s", value ? "enabled" : "disabled");
    LogCommandOnOff(value);
    if (!changed)
        return ng_cm_result::kStatusUnchanged;
    // No frames are generated by this method; the flag decides whether later selection commands
    // call ApplySelection.
    if (NGUILink* link = GetUILink())
        link->ResultVariableChanged();
    return ng_cm_result::kStatusChanged;
}

// Samples the shown scalar on a regular grid over a bounding box, one line per point. The part
// index counts from zero and only sets the box: each point is then looked up in the whole frame,
// so a neighbouring part inside the box can supply the value.
unsigned int NGCMResult::Sample(const XJString& fileName, int nx, int ny, int nz, int partIndex)
{
    NGCommandScope scope(this, kNGCmdResultSample);
    if (!RequireProject())
        return ng_cm_result::kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return XJCommandHandlerBase::kStatusError;
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    XJFrame* frame = view->GetCurrentFrame();
    if (!frame || !frameSet)
        return ReportError("No frame");
    // A part past the frame's parts has no box: sampling it would only
    // write the origin over and over.
    if (partIndex >= frame->GetNumParts())
        return ReportError("Part %d does not exist, the frame has %d parts", partIndex + 1,
                           frame->GetNumParts());
    XJBoundingBox box;
    // A negative index stands for the whole frame set.
    if (partIndex < 0)
        frameSet->GetBoundingBox(box, 0, false, true, true);
    else if (XJPart* part = frame->GetPart(partIndex))
        part->GetBoundingBox(box, 0, true);
    frameSet->CreateSearchTrees();

    const XJVector& lo = box.GetMin();
    const XJVector& hi = box.GetMax();
    // The grid includes both ends of the box: from 0 to 2 with nx = 5 the step is 0.5 and the last
    // point is 2. A count of one gives step 0 and samples at the minimum, which also avoids
    // dividing by zero.
    const float dx = nx > 1 ? (hi.x - lo.x) / float(nx - 1) : 0.0f;
    const float dy = ny > 1 ? (hi.y - lo.y) / float(ny - 1) : 0.0f;
    const float dz = nz > 1 ? (hi.z - lo.z) / float(nz - 1) : 0.0f;
    XJClockTimer timer;
    auto write = [&](XJASCIIFile& file)
    {
        bool ok = true;
        // x runs fastest, then y, then z, and readers of the file depend on that order. Testing ok
        // in all three loops stops at the first failed write.
        for (int k = 0; ok && k < nz; ++k)
            for (int j = 0; ok && j < ny; ++j)
                for (int i = 0; ok && i < nx; ++i)
                {
                    // Each point is computed from its index rather than by adding steps, so
                    // rounding errors do not build up along the grid.
                    const XJVector point(lo.x + float(i) * dx, lo.y + float(j) * dy,
                                         lo.z + float(k) * dz);
                    int slot = -1, element = -1, face = -1;
                    float value = 3.0e38f;
                    if (frame->FindPartContainingPoint(point, &slot, &element, &face, nullptr,
                                                       0.0f, true))
                        if (const XJPart* part = frame->GetPart(slot))
                            value = ng_cm_result::SampleValue(*part, element, point);
                    // Catches both a point outside every part, where value keeps its start of
                    // 3.0e38, and a part without a usable value there. The limit lies a little
                    // below the mark, and the line is still written so the grid stays complete.
                    if (value > 2.99e38f)
                        ok = file.WriteForm("%g\t%g\t%g\tN/A\n", double(point.x), double(point.y),
                                            double(point.z));
                    else
                        ok = file.WriteForm("%g\t%g\t%g\t%g\n", double(point.x), double(point.y),
                                            double(point.z), double(value));
                }
        return ok;
    };
    // Beside the file until every sample went in: a failure leaves what
    // stood there.
    XJString refusal;
    // Taken before writing, so the reason given on failure comes from this output and not from an
    // earlier one.
    const unsigned long failedBefore = XJOutputFailureCount();
    if (!NGWriteTextOutput(fileName, write, &refusal))
        return refusal.IsBlank()
                   ? ReportError("%s", ~NGOutputFailureText(
                                           XJString::Format("Error writing to file: %s", ~fileName),
                                           NGOutputReasonSince(failedBefore)))
                   : ReportError("%s", ~refusal);
    // The test keeps two negative counts from multiplying into a positive total: -2, -3 and 4
    // write nothing and are reported as 0, not 24.
    const int count = nx > 0 && ny > 0 && nz > 0 ? nx * ny * nz : 0;
    PrintInfo("%d results sampled in %d ms", count, timer.GetElapsedMs());
    return PrintInfo("Result values sampled and written to file: \"%s\"", ~fileName);
}
