/*
 * Turns animation commands into calls on the view manager, the cases and the views' animation
 * controls. Execute reads the parameters and passes them to one method per command, which opens a
 * command scope, requires a project, checks its input, makes the frames and writes its log line
 * only after the work is done. State, mode-shape and particle set-ups act on a list of views found
 * by title, while the two sweeps act on the active view and then hand their frames on to the
 * case's other views. Which object a view sweeps is recorded on the view, and the particle set-up
 * reads that record to decide whether a case's frames must be made again first.
 */
#include "NGCMAnimation.h"

#include "NGCommandIds.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectNames.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOParamParser.h"
#include "XJORenderTexture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ng_cm_animation
{
// Short names for the handler's status values, visible in the methods through their using
// directive.
const unsigned int kDone = XJCommandHandlerBase::kStatusSuccess;
const unsigned int kError = XJCommandHandlerBase::kStatusError;
const unsigned int kNotStarted = XJCommandHandlerBase::kStatusNotStarted;

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

// An optional switch: the default when it is missing.
bool ReadSwitch(XJParamParser& parser, bool defaultValue)
{
    // 255 marks a switch without a value, so it gives the default just as a missing parameter
    // does. Of the other values 0 is off and the rest are on.
    XJTristate value = 255;
    if (!parser.GetNextParam(value) || value == 255)
        return defaultValue;
    return value != 0;
}

// The manager index of the case's object of the kind that the name finds
// (the first of the best partial matches); -1 when none does.
int FindSweptObject(NGViewCase& viewCase, int kind, const XJString& name,
                    const std::function<int(int id)>& indexOf)
{
    // Three numberings meet here: the name gives a position in the object class, the object there
    // gives its ID, and indexOf turns the ID into the index that the cut plane or iso-surface
    // manager uses. A position in the class must not be used as a manager index.
    NGViewCaseOCManager* classes = viewCase.GetObjectClassManager();
    NGObjectClass* objects = classes ? classes->FindByType(kind) : nullptr;
    if (!objects)
        return -1;
    XJStringArray names;
    objects->GetObjectNames(names);
    XJIntArray matches;
    const int first = NGMatchObjectNames(names, name, true, matches);
    // A negative position means that no name matched, so it is tested before it is used to fetch
    // the object.
    const NGPropertiesObject* object = first >= 0 ? objects->GetPropertiesObject(first) : nullptr;
    return object ? indexOf(object->GetID()) : -1;
}

// The view's animation starts again over the frames of its cases.
void RunSweep(NGViewManager* manager, XJView& view)
{
    // The caller must have made the sweep's frames already, because the control is set up here
    // over the frames that exist now. The order matters: reset, take in the frames, restore the
    // speed, show the current frame, and only then run.
    XJAnimationControl* control = view.GetAnimationControl();
    control->Reset();
    control->SetupAllFrames();
    // The reset took the view's speed from the control: it gets it back.
    if (NGView* ngView = dynamic_cast<NGView*>(&view))
        ngView->SetAnimationFrameDelays(-1);
    control->ApplyCurrentFrameToView();
    control->SetAnimationRunning(true);
    view.RequestRedraw(false);
    // The manager may be null; the view's own animation runs all the same and just the manager's
    // update is left out.
    if (manager)
        manager->UpdateAnimationState();
}

// The rest of the line, trimmed; empty when nothing is left.
XJString ReadRest(XJParamParser& parser)
{
    XJString text;
    // Reads to the end of the line, so this must be the last read of a command.
    if (!parser.GetNextParam(text, false, XJParamParser::kReadRest))
        return XJString();
    text.Trim();
    return text;
}
} // namespace ng_cm_animation

// The set is built on the first call and lives until the program ends. Callers get a reference to
// the one object, so what they change stays changed for the next caller.
NGAnimExportDefaults& NGAnimExportDefaults::Current()
{
    static NGAnimExportDefaults current;
    return current;
}

void NGAnimExportDefaults::Restore()
{
    // Assigns fresh values into the same object instead of replacing it, so references taken
    // earlier stay valid and see the start values, for example 15 for aviFramesPerSecond.
    Current() = NGAnimExportDefaults();
}

NGCMAnimation::NGCMAnimation()
{
    SetClassName("NGCMAnimation");
}

NGCMAnimation::~NGCMAnimation() = default;

// Walks the text once with a single flag for being inside quotes. The text "Time 0.25" "Time 1",
// quotes included, gives the two items Time 0.25 and Time 1, without their quotes. Quotes only
// group and do not end an item, so a"b c" gives the one item ab c, and a quote left open takes the
// rest of the text into one item.
void NGCMAnimation::SplitList(const XJString& text, std::vector<XJString>& items)
{
    items.clear();
    // A null pointer is accepted and gives an empty list, through the test of p in the loop.
    const char* p = ~text;
    std::string item;
    bool quoted = false;
    for (; p && *p; ++p)
    {
        const char c = *p;
        // A quote escaped inside a quoted parameter groups like a plain one.
        if (c == '\\' && p[1] == '"')
            continue;
        if (c == '"')
        {
            // The quote itself is dropped. A pair with nothing between adds nothing to the item,
            // so an empty quoted name gives no item.
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t'))
        {
            // Runs of blanks and leading blanks leave the item empty, and empty items are not
            // stored.
            if (!item.empty())
                items.push_back(XJString(item.c_str()));
            item.clear();
            continue;
        }
        item += c;
    }
    // The last item has no blank after it to end it, so it is stored here.
    if (!item.empty())
        items.push_back(XJString(item.c_str()));
}

bool NGCMAnimation::ResolveViewList(const XJString& views, XJIntArray& ids)
{
    // Emptied before the check for an active view, so on failure the caller is left with an empty
    // list and not with its old content.
    ids.SetSize(0, -1, true);
    XJView* active = GetActiveView(true);
    if (!active)
        return false;
    ids.Add(active->GetID());
    std::vector<XJString> items;
    SplitList(views, items);
    XJViewManager* manager = GetViewManager();
    // The outer loop runs over the views, so the IDs after the first come in the manager's order
    // and not in the order of the titles. Views that share a title are all taken, and a title that
    // fits no view is passed over silently. Without a manager the active view alone is the result.
    for (int i = 0; manager && i < manager->GetNumViews(); ++i)
    {
        XJView* view = manager->GetView(i);
        // Keeps the active view, already first in the list, from being added again when its own
        // title is listed.
        if (!view || ids.Find(view->GetID()) >= 0)
            continue;
        const XJString title = view->GetTitle();
        for (const XJString& item : items)
            if (title == item)
            {
                // One matching title is enough; leaving the inner loop keeps a title listed twice
                // from adding the view twice.
                ids.Add(view->GetID());
                break;
            }
    }
    return true;
}

// The parser hands out parameters strictly in sequence, so the reads in each case must follow the
// order of the command's parameters.
unsigned int NGCMAnimation::Execute(int commandID, XJParamParser& parser)
{
    using namespace ng_cm_animation;
    switch (commandID)
    {
    case kNGCmdAnimationSetup:
    {
        // The quotes have to survive parsing because the list of view titles at the end is split
        // later by SplitList, which needs them to keep a title with blanks together.
        parser.SetRemoveQuotes(false);
        int from = 0;
        int to = 0;
        int step = 1;
        if (!parser.GetFirstParam(from, XJParamParser::kRequired, 1) ||
            !parser.GetNextParam(to, XJParamParser::kRequired))
            return kError;
        // The step may be left out and is then 1. The error check after it separates a missing
        // step from one that could not be read.
        if (!parser.GetNextParam(step, XJParamParser::kTentative))
            step = 1;
        if (parser.HasError())
            return kError;
        // Read in a statement of its own, because C++ does not fix the order in which call
        // arguments are evaluated and the view list would otherwise possibly be read first.
        const bool scaled = ReadSwitch(parser, false);
        // The command counts states from 1 and Setup from 0: 2 and 10 become 1 and 9. An end of 0
        // or below arrives as -1, which Setup takes as the last state, while a start of 0 arrives
        // as -1 and is refused there.
        return Setup(from - 1, to < 0 ? -1 : to - 1, step, scaled, ReadRest(parser));
    }
    case kNGCmdAnimationSetupman:
    {
        parser.SetRemoveQuotes(false);
        XJString occurrences;
        // The quotes stay: they group the names of the list, as the set-up
        // dialog writes it ("Time 0.25" "Time 1").
        if (!parser.GetFirstParam(occurrences, true))
            return kError;
        const bool scaled = ReadSwitch(parser, false);
        return Setupman(occurrences, scaled, ReadRest(parser));
    }
    case kNGCmdAnimationModeshape:
    {
        parser.SetRemoveQuotes(false);
        int steps = 0;
        XJTristate v[3] = {0, 0, 0};
        if (!parser.GetFirstParam(steps, XJParamParser::kRequired))
            return kError;
        // All three switches must be present. Later just the value 1 counts as on, so an unset 255
        // is off here.
        for (XJTristate& t : v)
            if (!parser.GetNextParam(t, true))
                return kError;
        XJString views;
        // The result is not tested: without this parameter the text stays empty and
        // ResolveViewList gives the active view alone.
        parser.GetNextParam(views);
        return Modeshape(steps, v[0] == 1, v[1] == 1, v[2] == 1, views);
    }
    case kNGCmdAnimationParticletrace:
    {
        parser.SetRemoveQuotes(false);
        int steps = 0;
        if (!parser.GetFirstParam(steps, XJParamParser::kRequired))
            return kError;
        XJString views;
        parser.GetNextParam(views);
        return Particletrace(steps, views);
    }
    case kNGCmdAnimationCutplane:
    {
        // A single object name is read here and not a list to be split, so the parser's quote
        // setting is left as it is.
        XJString name;
        int steps = 0;
        float delta = 0.0f;
        if (!parser.GetFirstParam(name, true) ||
            !parser.GetNextParam(steps, XJParamParser::kRequired) ||
            !parser.GetNextParam(delta, XJParamParser::kRequired))
            return kError;
        return Cutplane(name, steps, delta);
    }
    case kNGCmdAnimationIsosurface:
    {
        XJString name;
        int steps = 0;
        float from = 0.0f;
        float to = 0.0f;
        if (!parser.GetFirstParam(name, true) ||
            !parser.GetNextParam(steps, XJParamParser::kRequired) ||
            !parser.GetNextParam(from, XJParamParser::kRequired) ||
            !parser.GetNextParam(to, XJParamParser::kRequired))
            return kError;
        return Isosurface(name, steps, from, to);
    }
    case kNGCmdAnimationStart:
    {
        XJTristate forward = 1;
        // A missing or unset direction means forward; a parameter in error is still refused by the
        // check below.
        if (!parser.GetFirstParam(forward) || forward == 255)
            forward = 1;
        if (parser.HasError())
            return kError;
        return Start(forward != 0);
    }
    case kNGCmdAnimationStop:
        return Stop();
    case kNGCmdAnimationFlipbook:
    {
        XJTristate mode = 255;
        if (!parser.GetFirstParam(mode))
            mode = 255;
        if (parser.HasError())
            return kError;
        // Without a parameter the command toggles. A given 2 does the same, since that is the
        // value of kToggle.
        return Flipbook(mode == 255 ? int(kToggle) : int(mode));
    }
    default:
        return 0;
    }
}

unsigned int NGCMAnimation::StartStates(int commandID, const XJIntArray& states,
                                        bool scaledRealTime, const XJString& views,
                                        const XJString& logText)
{
    using namespace ng_cm_animation;
    (void)commandID;
    // The common end of Setup and Setupman. Both have opened their command scope and checked the
    // project before they come here, and both bring the finished log text, since their parameters
    // differ.
    XJIntArray ids;
    if (!ResolveViewList(views, ids))
        return kError;
    auto* manager = dynamic_cast<NGViewManager*>(GetViewManager());
    if (!manager)
        return ReportError("Error setting up animation. %s", "No views");
    // Refuses a range of one state as well as a list of names of which fewer than two were found.
    if (states.GetNumItems() < 2)
        return ReportError("Error setting up animation. %s",
                           "An animation needs at least two states");
    NGSweepsLeftToSetup setup;
    if (!manager->StartStateAnimation(states, scaledRealTime, ids))
        return ReportError("Error setting up animation. %s", "The frames could not be made");
    // The text goes through "%s" because it holds names typed by the user, in which a percent sign
    // would otherwise be read as a format.
    LogCommandFormatted("%s", ~logText);
    return PrintInfo("Animation setup completed");
}

unsigned int NGCMAnimation::Setup(int from, int to, int step, bool scaledRealTime,
                                  const XJString& views)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationSetup);
    if (!RequireProject())
        return kNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kError;
    if (!viewCase->GetDatabase())
        return ReportError("No database in view.");
    // From, to and step are positions in this list of state IDs, not IDs themselves.
    XJIntArray all;
    viewCase->GetStateIDs(all, true);
    const int n = all.GetNumItems();
    // With no states at all this leaves to at -1, below from, so the range check that follows also
    // covers the empty case.
    if (to < 0)
        to = n - 1;
    // The message adds 1 back, so that the user sees the numbers as the command counts them.
    if (from < 0 || to < from || to >= n || step < 1)
        return ReportError("Illegal animation range specified: %d to %d, skipby: %d", from + 1,
                           to + 1, step);
    XJIntArray states;
    for (int i = from; i <= to; i += step)
        states.Add(all[i]);
    // The end of the range is always played, even when the step passes over it: from 0 to 9 by 4
    // gives 0, 4 and 8, and then 9 is added. The list cannot be empty here, because the checked
    // range lets the loop run at least once.
    if (states[states.GetNumItems() - 1] != all[to])
        states.Add(all[to]);
    // Logs the range as resolved and counted from 1. A call with 0 and -1 on a case of ten states
    // is written as 1, 10, so the line names the real end.
    const XJString log = XJString::Format("%d, %d, %d, %d, %s", from + 1, to + 1, step,
                                          scaledRealTime ? 1 : 0, ~views);
    return StartStates(kNGCmdAnimationSetup, states, scaledRealTime, views, log);
}

unsigned int NGCMAnimation::Setupman(const XJString& occurrences, bool scaledRealTime,
                                     const XJString& views)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationSetupman);
    if (!RequireProject())
        return kNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kError;
    const XJDatabase* database = viewCase->GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return ReportError("No database in view.");
    std::vector<XJString> items;
    SplitList(occurrences, items);
    XJIntArray states;
    // The states are collected in the order of the database, whatever the order of the names
    // given. A name that fits no state is skipped without a message, and StartStates then decides
    // whether enough are left.
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (!info)
            continue;
        for (const XJString& item : items)
            if (info->GetName() == item)
            {
                states.Add(info->GetID());
                // A state is added once even if its name is listed twice; two states with the same
                // name are both added.
                break;
            }
    }
    const XJString log =
        XJString::Format("%s, %s, %s", ~occurrences, OnOff(scaledRealTime), ~views);
    return StartStates(kNGCmdAnimationSetupman, states, scaledRealTime, views, log);
}

unsigned int NGCMAnimation::Modeshape(int steps, bool onlyPositive, bool bounce,
                                      bool interpolateScalars, const XJString& views)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationModeshape);
    if (!RequireProject())
        return kNotStarted;
    XJIntArray ids;
    if (!ResolveViewList(views, ids))
        return kError;
    auto* manager = dynamic_cast<NGViewManager*>(GetViewManager());
    NGSweepsLeftToSetup setup;
    // A missing manager and a failed set-up are reported alike, and in both cases nothing is
    // logged.
    if (!manager ||
        !manager->SetupModeShapeAnimation(steps, onlyPositive, bounce, interpolateScalars, ids))
        return ReportError("Error setting up animation. %s", "The frames could not be made");
    LogCommandFormatted("%d, %s, %s, %s, %s", steps, OnOff(onlyPositive), OnOff(bounce),
                        OnOff(interpolateScalars), ~views);
    return PrintInfo("Mode shape animation setup complete");
}

// Works in four passes: find the listed views and the cases that hold a sweep, remake the frames
// of those cases, set up the particle trace, and hand the new frames on to the cases' other views.
unsigned int NGCMAnimation::Particletrace(int steps, const XJString& views)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationParticletrace);
    if (!RequireProject())
        return kNotStarted;
    XJIntArray ids;
    if (!ResolveViewList(views, ids))
        return kError;
    if (steps < 1)
        return ReportError("Illegal number of steps specified");
    auto* manager = dynamic_cast<NGViewManager*>(GetViewManager());
    if (!manager)
        return ReportError("Error setting up particle trace animation. %s", "No views");
    // Particles run over the case's states: a sweep's frames, copies of one
    // state, give way to the states first, and the other views of the case
    // take the frames made, as after any set-up.
    std::vector<XJFrameSet*> remade;
    // Two lists are kept: the views that the command names, and the cases to remake, each case
    // once however many of its views are listed.
    std::vector<NGView*> listed;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        NGView* view = manager->GetViewByID(ids[i]);
        XJFrameSet* viewCase = view ? view->GetViewCase() : nullptr;
        if (!viewCase)
            continue;
        listed.push_back(view);
        // Either mark is enough, the recorded kind of the swept object or the cut plane flag.
        if ((view->GetSweptKind() != 0 || view->IsCutplaneAnimation()) &&
            std::find(remade.begin(), remade.end(), viewCase) == remade.end())
            remade.push_back(viewCase);
    }
    NGSweepsLeftToSetup setup;
    for (XJFrameSet* viewCase : remade)
    {
        // Goes over all views and not just the listed ones, because views share a case: each view
        // on it must stop before the frames under it are made again.
        for (int v = 0; v < manager->GetNumViews(); ++v)
            if (NGView* view = manager->GetView(v))
                if (view->GetViewCase() == viewCase)
                {
                    view->GetAnimationControl()->SetAnimationRunning(false);
                    view->SetCutplaneAnimation(false);
                    // Only the listed views have their animation frames cleared here; the set-up
                    // below gives them new ones.
                    if (std::find(listed.begin(), listed.end(), view) != listed.end())
                        view->GetAnimationControl()->ClearAnimationFrames();
                }
        // A failure ends the command at once, before the particle trace is set up; cases handled
        // earlier in the loop keep their remade frames.
        if (!viewCase->GetFrameGenerator()->GenerateDisplayModel(nullptr, -1, true, false))
            return ReportErrorObject(viewCase->GetFrameGenerator(),
                                     "Error setting up particle trace animation");
    }
    if (!manager->SetupParticleTraceAnimation(steps, ids))
        return ReportError("Error setting up particle trace animation. %s",
                           "The frames could not be made");
    // Has to come after the set-up, since the frames to pass on do not exist before it. Cases
    // without a sweep are not in this list and are left alone.
    for (XJFrameSet* viewCase : remade)
        manager->HandOnFrames(*viewCase, listed);
    LogCommandFormatted("%d, %s", steps, ~views);
    return PrintInfo("Particle trace animation setup complete");
}

unsigned int NGCMAnimation::Cutplane(const XJString& name, int steps, float delta)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationCutplane);
    if (!RequireProject())
        return kNotStarted;
    // A sweep needs at least a first and a last position.
    if (steps < 2)
        return ReportError("Illegal number of steps specified");
    NGViewCase* viewCase = GetActiveCase(false);
    auto* view = dynamic_cast<NGView*>(GetActiveView(false));
    if (!viewCase || !view)
        return ReportError("No active view or case");
    XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    // The number 32 is the object kind of cut planes here; the same number is stored further down
    // as the view's swept kind. Planes is tested before the lambda captures it, and the index
    // stays -1 without a manager.
    const int index =
        planes ? FindSweptObject(*viewCase, 32, name,
                                 [planes](int id) { return planes->GetCutPlaneIndex(id); })
               : -1;
    const XJCutPlane* plane = index >= 0 ? planes->GetCutPlane(index) : nullptr;
    if (!plane)
        return ReportError("Cutplane \"%s\" not found.", ~name);
    // A copy is normalized, just to learn whether the normal has a length; the plane itself is not
    // changed.
    XJVector normal = plane->GetNormal();
    if (!normal.Normalize())
        return ReportError("Error setting up animation. %s", "The cut plane has no normal");
    // Makes the frames on the case, before RunSweep sets the view's control up over them.
    if (!viewCase->SweepCutPlane(index, steps, delta))
        return ReportError("Error setting up animation. %s", "The frames could not be made");
    RunSweep(dynamic_cast<NGViewManager*>(GetViewManager()), *view);
    // The sweep is recorded only once its frames exist and RunSweep has reset the control.
    // Particletrace looks at this flag and at the swept kind to recognize a case whose frames
    // belong to a sweep.
    view->SetCutplaneAnimation(true);
    // The plane is remembered by its ID, while the control below gets the index.
    view->SetSweptObject(32, planes->GetCutPlaneID(index));
    XJAnimationControl* control = view->GetAnimationControl();
    control->SetCutPlaneIndex(index);
    control->SetCutPlaneDistance(delta);
    control->SetCutPlaneNumFrames(steps);
    // The active view already has the frames and is passed as their source; the other views on the
    // case receive them.
    if (auto* manager = dynamic_cast<NGViewManager*>(GetViewManager()))
        manager->HandOnFrames(*viewCase, {view});
    LogCommandFormatted("%s, %d, %f", ~name, steps, double(delta));
    return PrintInfo("Cutplane animation setup complete");
}

unsigned int NGCMAnimation::Isosurface(const XJString& name, int steps, float from, float to)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationIsosurface);
    if (!RequireProject())
        return kNotStarted;
    if (steps < 2)
        return ReportError("Illegal number of steps specified");
    NGViewCase* viewCase = GetActiveCase(false);
    auto* view = dynamic_cast<NGView*>(GetActiveView(false));
    if (!viewCase || !view)
        return ReportError("No active view or case");
    XJIsoSurfaceManager* surfaces = viewCase->GetIsoSurfaceManager();
    // The same lookup as for a cut plane, with 64 as the object kind of iso-surfaces. A negative
    // index is tested first below, which also covers a missing manager.
    const int index =
        surfaces ? FindSweptObject(*viewCase, 64, name,
                                   [surfaces](int id) { return surfaces->GetIsoSurfaceIndex(id); })
                 : -1;
    if (index < 0 || !surfaces->GetIsoSurface(index))
        return ReportError("Isosurface \"%s\" not found.", ~name);
    // Unlike the cut plane sweep, which the case makes, this one is asked of the view.
    if (!view->MakeIsoSurfaceSweep(index, steps, from, to))
        return ReportError("Error setting up animation. %s", "The frames could not be made");
    RunSweep(dynamic_cast<NGViewManager*>(GetViewManager()), *view);
    // Keeps the sweep's description on the view: the surface by its ID, not by the index used so
    // far, with the two end values and the number of frames. It is set after RunSweep, as for the
    // cut plane.
    NGIsoSurfaceSweep sweep;
    sweep.isoSurfaceID = surfaces->GetIsoSurfaceID(index);
    sweep.from = from;
    sweep.to = to;
    sweep.numFrames = steps;
    view->SetIsoSurfaceSweep(sweep);
    if (auto* manager = dynamic_cast<NGViewManager*>(GetViewManager()))
        manager->HandOnFrames(*viewCase, {view});
    LogCommandFormatted("%s, %d, %f, %f", ~name, steps, double(from), double(to));
    return PrintInfo("Isosurface animation setup complete");
}

unsigned int NGCMAnimation::Start(bool forward)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationStart);
    if (!RequireProject())
        return kNotStarted;
    auto* manager = dynamic_cast<NGViewManager*>(GetViewManager());
    // An animation whose cut plane or traces went is not played again.
    NGView::EndAnimationsWithoutSource();
    // A case of several states that nobody set up an animation for plays
    // all of its states, as "animation setup" over the whole range would.
    XJView* view = GetActiveView(false);
    NGViewCase* viewCase = GetActiveCase(false);
    // One image or none means that there is nothing to play yet. An existing animation is left as
    // it was set up and only started.
    if (manager && view && viewCase && viewCase->GetDatabase() &&
        view->GetAnimationControl()->GetNumImages() <= 1)
    {
        XJIntArray all;
        viewCase->GetStateIDs(all, true);
        // The end -1 stands for the last state. A case with a single state skips the set-up
        // without an error, while a set-up that fails ends the command before anything runs.
        if (all.GetNumItems() > 1 && Setup(0, -1, 1, false, XJString("")) != kDone)
            return kError;
    }
    if (manager)
    {
        // The direction is set before the views start to run.
        manager->SetAnimationDirection(forward ? XJAnimationControl::kForward
                                               : XJAnimationControl::kBackward);
        manager->RunAnimationInVisibleViews();
    }
    LogCommandInt(forward ? 1 : 0);
    return PrintInfo("Animation started");
}

unsigned int NGCMAnimation::Stop()
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationStop);
    if (!RequireProject())
        return kNotStarted;
    auto* manager = dynamic_cast<NGViewManager*>(GetViewManager());
    if (manager)
    {
        // A stop when nothing runs rewinds, so that a second stop goes back.
        const bool wasRunning = manager->IsAnimating();
        // Whether something ran is asked before the stop, which changes the answer. A running
        // animation gets false and stays at its frame; an idle one gets true and rewinds.
        manager->StopAnimation(!wasRunning);
    }
    LogCommand();
    return PrintInfo("Animation stopped");
}

unsigned int NGCMAnimation::Flipbook(int mode)
{
    using namespace ng_cm_animation;
    NGCommandScope scope(this, kNGCmdAnimationFlipbook);
    if (!RequireProject())
        return kNotStarted;
    XJView* view = GetActiveView(false);
    if (!view)
        return ReportError("No active view");
    XJDrawContext* dc = view->GetDrawContext();
    XJFlipbookAnimation* flipbook = dc ? dc->GetFlipbookAnimation() : nullptr;
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    // The support check refuses stereo contexts too.
    if (!flipbook || !rc || !XJFlipbookAnimation::IsSupported(rc))
        return ReportError("Active view doesn't support flipbook animation");
    // Toggling reverses the present state; otherwise 0 is off and other values are on.
    const bool on = mode == kToggle ? !flipbook->IsActive() : mode != 0;
    // Clearing needs the render context and is done before the flipbook is switched off.
    if (!on)
        flipbook->Clear(rc);
    if (!flipbook->SetActive(rc, on))
        return ReportError("Error enabling flipbook animation");
    // Done after the switch and before the redraw, so that the redraw does not start from the
    // control's earlier flipbook state.
    view->GetAnimationControl()->InvalidateFlipbook();
    view->RequestRedraw(false);
    // Logs the state reached and not the request: a toggle that switched the flipbook on is
    // written as on, so running the line again gives on and does not toggle.
    LogCommandFormatted("%s", OnOff(on));
    return PrintInfo("Flipbook animation turned %s", OnOff(on));
}
