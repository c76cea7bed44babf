/*
 * Offers ready-made actions on the viewer: opening a result file in the current view, building the
 * filter strings of file dialogs, mapping keys to view and animation changes, moving through
 * states and results, and placing the rotation point by picking. Helpers that need no view from
 * the caller start at the global instance and follow it to the current view, its frame set and
 * that set's generator. Changes to what is shown are first stored as IDs in the generator, then
 * Generate builds the display model, and a redraw is requested last. Failure is reported by
 * returning false.
 */
#include "XJOAPIHelpers.h"

#include "XJOColorLegend.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJOIFS.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFExport.h"

#include <cfloat>
#include <new>

namespace XJAPIHelpersImpl
{
// The caller's directory wins; a null one falls back to that of the global data manager. The
// result is still null when there is no manager, so callers test it again.
const XJDataInterfaceDirectory* DefaultDirectory(const XJDataInterfaceDirectory* directory)
{
    if (directory)
        return directory;
    const XJDataManager* manager = XJAPIGetDataManager();
    return manager ? manager->GetInterfaceDirectory() : nullptr;
}

// One frame set's display model, through the frame-set manager that holds
// it (which also has the views validate their frames). A frame set the
// manager does not hold under its id cannot be generated there.
bool Generate(XJFrameSet* frameSet)
{
    XJFrameSetManager* manager = frameSet ? frameSet->GetOwner() : nullptr;
    // Generation below goes by ID, not by pointer. Comparing the found pointer with this one keeps
    // a different frame set stored under the same ID from being generated in its place.
    if (!manager || manager->FindFrameSet(frameSet->GetID()) != frameSet)
        return false;
    XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    // Cleared first so that HasError below speaks of this run and not of an earlier one.
    generator->ClearError();
    XJIntArray ids;
    if (!ids.Add(frameSet->GetID()))
        return false;
    return manager->GenerateDisplayModels(ids) && !generator->HasError();
}

// The current view of the global instance with its current frame set, the
// database that frame set shows and that database's metadata; false when
// any of them is missing.
struct CurrentCase
{
    XJView* view = nullptr;
    XJFrameSet* frameSet = nullptr;
    XJFrameGenerator* generator = nullptr;
    XJDatabase* database = nullptr;
    XJDatabaseMetaData* metaData = nullptr;

    // Each pointer is looked up through an earlier one and becomes null when that one is null, so
    // a non-null metaData at the end also proves the view, frame set and database. The members are
    // plain pointers that own nothing; use them only after true was returned.
    bool Find()
    {
        XJViewManager* views = XJAPIGetViewManager();
        view = views ? views->GetCurrentView() : nullptr;
        frameSet = view ? view->GetCurrentFrameSet() : nullptr;
        generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
        database = frameSet ? frameSet->GetDatabase() : nullptr;
        metaData = database ? database->GetMetaData() : nullptr;
        return metaData != nullptr;
    }
};

// Returns the lowest ID from 0 up that the manager does not hold: with 0, 1 and 3 taken it gives
// 2. The ID is not reserved, so a second call before the frame set is added gives the same number.
int FreeFrameSetID(const XJFrameSetManager& manager)
{
    int id = 0;
    while (manager.FindFrameSet(id))
        ++id;
    return id;
}

} // namespace XJAPIHelpersImpl

// ------------------------------------------------------------------ opening

bool XJAPIOpenFile(const XJString& fileName, XJCorvexAPIInstance* instance, XJFrameSet* frameSet)
{
    using namespace XJAPIHelpersImpl;
    if (!instance)
        instance = XJAPIGetInstance();
    // From here a missing link passes null down the chain, so one test after the lookups covers
    // them all.
    XJDataManager* dataManager = instance ? instance->GetDataManager() : nullptr;
    XJDisplayManager* displayManager = instance ? instance->GetDisplayManager() : nullptr;
    XJFrameSetManager* frameSets = displayManager ? displayManager->GetFrameSetManager() : nullptr;
    XJViewManager* views = displayManager ? displayManager->GetViewManager() : nullptr;
    // Without a view to show it in, the file is not opened at all.
    XJView* view = views ? views->GetCurrentView() : nullptr;
    if (!dataManager || !frameSets || !view)
        return false;

    // Kind 0 means that no data interface was found for this file.
    const int kind = dataManager->FindInterfaceKindForFile(fileName);
    if (kind == 0)
        return false;
    XJDatabase* database = dataManager->OpenFile(kind, fileName, nullptr);
    if (!database)
    {
        // The manager's error is dropped here, so the caller learns of the failed open only
        // through the false result.
        dataManager->ClearError();
        return false;
    }
    XJDatabaseMetaData* metaData = database->GetMetaData();
    // The first state is shown at the end of the opening, so a database without one is turned down
    // before any frame set or view is touched.
    if (!metaData || metaData->m_apStateInfo.GetNumItems() < 1 || !metaData->m_apStateInfo[0])
        return false;

    // A frame set made here lives on in the manager and the view; the local
    // reference only covers the way there.
    XJRef<XJFrameSet> created;
    if (!frameSet)
    {
        XJFrameSet* made = new (std::nothrow) XJFrameSet;
        // The nothrow new yields null when memory runs out. An object that was allocated but could
        // not complete its own set-up is deleted and then handled the same way.
        if (made && !made->IsComplete())
        {
            delete made;
            made = nullptr;
        }
        if (!made)
            return XJAllocationError("XJAPIOpenFile", "XJOAPIHelpers", 122);
        created.Reset(made);
        frameSet = made;
    }

    // A negative ID marks a frame set without a number. It has to get one before the lookup below,
    // which goes by ID.
    if (frameSet->GetID() < 0)
        frameSet->SetID(FreeFrameSetID(*frameSets));
    if (!frameSets->FindFrameSet(frameSet->GetID()) && frameSets->m_apFrameSets.Add(frameSet) < 0)
        return false;

    // Added before the others go: a frame set that only this view held
    // must not be released to nothing on the way.
    if (view->AddFrameSet(frameSet) < 0)
        return false;
    // Removal is from the front, so the last entry is the one that stays: of three frame sets the
    // first two go.
    while (view->GetNumFrameSets() > 1)
        view->RemoveFrameSetAt(0);
    // Set before the default properties are applied and the frames validated. The test near the
    // end reads the flag again: if it is still set the navigation is reset, otherwise the view is
    // only fitted to the bounding box.
    view->GetNavigationHandler()->SetResetFlag(true);

    XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    generator->SetDatabaseID(database->GetID());
    XJDataInterface* dataInterface = database->GetInterface();
    XJPropertyGroupAPI defaults;
    // An interface may return false simply because it has no defaults; opening then continues with
    // the current settings. Only false together with an error ends it.
    if (dataInterface && dataInterface->GetProperties(&defaults))
    {
        view->ApplyAllPropertyGroups(defaults);
        frameSet->ApplyAllPropertyGroups(defaults);
    }
    else if (dataInterface && dataInterface->HasError())
    {
        return false;
    }

    XJIntArray modelIDs;
    metaData->GetFEMModelIDs(&modelIDs);
    // The starting display is every FEM model of the database in its first state.
    generator->SetFEMModelIDs(modelIDs);
    generator->SetStateID(metaData->m_apStateInfo[0]->GetID());
    Generate(frameSet);

    views->ValidateCurrentFrames();
    if (view->GetNavigationHandler()->GetResetFlag())
        view->ResetNavigation(false);
    else
        view->FitToBoundingBox();
    view->RequestRedraw(false);
    return true;
}

// Writes the grid to a file named without a directory, then opens it the way any other file is
// opened, in the global instance's current view with a new frame set.
bool XJAPIOpenTestGrid(int nx, int ny, int nz, int numScalarResults, int numVectorResults)
{
    XJFExport exporter;
    exporter.SetFileName(XJString("3dgrid.xjf"));
    if (!exporter.Export3DGrid(nx, ny, nz, numScalarResults, numVectorResults))
        return false;
    return XJAPIOpenFile(XJString("3dgrid.xjf"), nullptr, nullptr);
}

// ------------------------------------------------------------------ filters

void XJAPIGetFileMasks(XJString& out, const XJString& separator,
                       const XJDataInterfaceDirectory* directory)
{
    out = "";
    directory = XJAPIHelpersImpl::DefaultDirectory(directory);
    if (!directory)
        return;
    XJStringArray masks;
    directory->GetFileMasks(&masks);
    for (int i = 0; i < masks.GetNumItems(); ++i)
    {
        // The catch-all mask is left out, since it would make the joined list match every file.
        // Masks *.a, *.* and *.b joined with a semicolon give *.a;*.b.
        if (masks[i] == "*.*")
            continue;
        // Testing the output rather than the index keeps a skipped first mask from leaving a
        // leading separator.
        if (!out.IsEmpty())
            out += separator;
        out += masks[i];
    }
}

// Builds label and pattern pairs divided by bars and closed by a double bar, the form MFC file
// dialogs take. One type named A with mask *.a gives: All Supported Files (*.a)|*.a|A
// (*.a)|*.a|All Files (*.*)|*.*||
void XJAPIGetFileFilterString(XJString& out, const XJDataInterfaceDirectory* directory)
{
    directory = XJAPIHelpersImpl::DefaultDirectory(directory);
    XJString all;
    XJAPIGetFileMasks(all, XJString(";"), directory);
    out = XJString::Format("All Supported Files (%s)|%s|", ~all, ~all);
    if (directory)
    {
        XJStringArray names;
        XJStringArray masks;
        directory->GetFileTypeNames(&names);
        directory->GetFileMasks(&masks);
        // Names and masks are paired by index; the shorter array sets the number of entries.
        for (int i = 0; i < names.GetNumItems() && i < masks.GetNumItems(); ++i)
            out += XJString::Format("%s (%s)|%s|", ~names[i], ~masks[i], ~masks[i]);
    }
    out += "All Files (*.*)|*.*||";
}

// Builds the form Qt file dialogs take, with entries divided by double semicolons and masks by
// blanks, such as: All Supported Files (*.a *.b);;A (*.a);;All Files (*.*). Both labels are in and
// out parameters: a blank one is replaced in the caller's string too.
void XJAPIGetFileFilterList(XJString& out, const XJDataInterfaceDirectory* directory,
                            XJString& allSupportedLabel, XJString& allFilesLabel)
{
    directory = XJAPIHelpersImpl::DefaultDirectory(directory);
    if (allSupportedLabel.IsBlank())
        allSupportedLabel = "All Supported Files";
    if (allFilesLabel.IsBlank())
        allFilesLabel = "All Files";
    XJString all;
    XJAPIGetFileMasks(all, XJString(";"), directory);
    out = allSupportedLabel + " (" + all + ")";
    // Must run before the first double semicolon is appended, because it would turn those dividers
    // into blanks as well. For the same reason each later entry is converted on its own before it
    // is joined.
    out.ReplaceChar(';', ' ');
    if (directory)
    {
        XJStringArray names;
        XJStringArray masks;
        directory->GetFileTypeNames(&names);
        directory->GetFileMasks(&masks);
        for (int i = 0; i < names.GetNumItems() && i < masks.GetNumItems(); ++i)
        {
            XJString entry = names[i] + " (" + masks[i] + ")";
            entry.ReplaceChar(';', ' ');
            out += ";;";
            out += entry;
        }
    }
    out += ";;";
    out += allFilesLabel;
    out += " (*.*)";
}

// ------------------------------------------------------------ view shortcuts

namespace XJAPIHelpersImpl
{
// One key and the part attribute value it sets. isInt chooses the integer setter; otherwise value
// is taken as a bool, non-zero for true.
struct KeyProperty
{
    char key;
    int id;
    bool isInt;
    int value;
};

// For the bool attributes the lower-case key switches on and the upper-case key off; the last five
// keys choose among the draw styles. This table is searched before the switch in XJAPIHandleKey,
// so a key listed here never reaches a case there.
const KeyProperty kKeyProperties[] = {
    {'m', XJ_PB_PA_MESH, false, 1},
    {'M', XJ_PB_PA_MESH, false, 0},
    {'c', XJ_PB_PA_CONTOUR_LINES, false, 1},
    {'C', XJ_PB_PA_CONTOUR_LINES, false, 0},
    {'f', XJ_PB_PA_DRAW_FRINGE_COLORS, false, 1},
    {'F', XJ_PB_PA_DRAW_FRINGE_COLORS, false, 0},
    {'v', XJ_PB_PA_DRAW_VECTORS, false, 1},
    {'V', XJ_PB_PA_DRAW_VECTORS, false, 0},
    {'d', XJ_PB_PA_DISPLACEMENTS, false, 1},
    {'D', XJ_PB_PA_DISPLACEMENTS, false, 0},
    {'g', XJ_PB_PA_SMOOTH, false, 1},
    {'G', XJ_PB_PA_SMOOTH, false, 0},
    {'s', XJ_PI_PA_DRAW_STYLE, true, 0},
    {'l', XJ_PI_PA_DRAW_STYLE, true, 1},
    {'p', XJ_PI_PA_DRAW_STYLE, true, 2},
    {'o', XJ_PI_PA_DRAW_STYLE, true, 3},
    {'h', XJ_PI_PA_DRAW_STYLE, true, 4},
};
} // namespace XJAPIHelpersImpl

// True means the key was recognised and could be applied, not that something changed. False tells
// the caller that the key is unknown or that the view, frame set or legend it needs is missing.
bool XJAPIHandleKey(char key, XJView* view)
{
    using namespace XJAPIHelpersImpl;
    if (!view)
        return false;
    XJFrameSet* frameSet = view->GetCurrentFrameSet();
    for (const KeyProperty& entry : kKeyProperties)
    {
        if (entry.key != key)
            continue;
        if (!frameSet)
            return false;
        // First and last -1: every part.
        const bool changed =
            entry.isInt ? frameSet->SetPartAttributeInt(entry.id, entry.value, 0, -1)
                        : frameSet->SetPartAttributeBool(entry.id, entry.value != 0, 0, -1);
        // Setting a value the parts already have costs no redraw, yet the key still counts as
        // handled.
        if (changed)
            view->RequestRedraw(false);
        return true;
    }

    XJAnimationControl* animation = view->GetAnimationControl();
    switch (key)
    {
    case 'q':
        view->ResetNavigation(true);
        return true;
    case 't':
    case 'T':
    {
        if (!frameSet)
            return false;
        XJResultID undefined;
        XJColorLegend* legend = frameSet->GetColorLegend(0, undefined);
        if (!legend)
            return false;
        legend->SetShow(key == 't');
        view->RequestRedraw(false);
        return true;
    }
    case '+':
        // Along the current direction, wrapping at the ends.
        animation->Step(animation->GetCurrentDirection(), false, true, false);
        view->RequestRedraw(false);
        return true;
    case '-':
        // One minus the direction swaps 0 and 1, so this steps against the current direction
        // without changing it.
        animation->Step(1 - animation->GetCurrentDirection(), false, true, false);
        view->RequestRedraw(false);
        return true;
    case '<':
    case '>':
        animation->SetDirection(key == '<');
        return true;
    case 'a':
    case 'A':
        animation->SetAnimationRunning(key == 'a');
        return true;
    case 'z':
    case 'Z':
        animation->SetCycle(key == 'z');
        return true;
    default:
        return false;
    }
}

bool XJAPIAnimateAllStates()
{
    XJAPIHelpersImpl::CurrentCase current;
    if (!current.Find())
        return false;
    XJIntArray stateIDs;
    current.metaData->GetStateIDs(&stateIDs);
    current.generator->SetStateIDs(stateIDs);
    if (!XJAPIHelpersImpl::Generate(current.frameSet))
        return false;
    XJAnimationControl* animation = current.view->GetAnimationControl();
    // The animation frames are built only after the models for all states were generated, and
    // before the animation is started.
    animation->BuildAnimationFrames();
    animation->SetAnimationRunning(true);
    current.view->RequestRedraw(false);
    return true;
}

bool XJAPIStepState(bool forward)
{
    XJAPIHelpersImpl::CurrentCase current;
    // Stepping needs one definite starting point, so it is refused while the generator holds
    // several states, as after XJAPIAnimateAllStates, or none.
    if (!current.Find() || current.generator->GetStateIDs().GetNumItems() != 1)
        return false;
    XJIntArray stateIDs;
    current.metaData->GetStateIDs(&stateIDs);
    const int n = stateIDs.GetNumItems();
    const int position = stateIDs.Find(current.generator->GetStateIDs()[0]);
    if (position < 0 || n < 1)
        return false;
    // Wraps at both ends: with n = 5, forward from 4 gives 0 and back from 0 gives (0 + 4) % 5 =
    // 4. Adding n - 1 instead of subtracting 1 keeps the operand from going negative, where the
    // C++ remainder would be negative too.
    const int next = forward ? (position + 1) % n : (position + n - 1) % n;
    current.generator->SetStateID(stateIDs[next]);
    // A state that could not be generated is not reported as shown.
    if (!XJAPIHelpersImpl::Generate(current.frameSet))
        return false;
    current.view->RequestRedraw(false);
    return true;
}

// Only a state is required. Scalar, vector and displacement results are each optional, and a kind
// the database lacks leaves the generator's setting for it as it was.
bool XJAPIShowFirstResults()
{
    XJAPIHelpersImpl::CurrentCase current;
    if (!current.Find())
        return false;
    XJIntArray stateIDs;
    current.metaData->GetStateIDs(&stateIDs);
    if (stateIDs.GetNumItems() < 1)
        return false;
    XJFrameGenerator* generator = current.generator;
    generator->SetStateID(stateIDs[0]);
    XJResultIDArray keys;
    current.metaData->GetScalarResultKeys(keys);
    if (keys.GetNumItems() > 0)
        generator->SetFringeResultID(keys.Get(0));
    current.metaData->GetVectorResultKeys(keys);
    if (keys.GetNumItems() > 0)
        generator->SetVectorResultID(keys.Get(0));
    XJIntArray displacementIDs;
    current.metaData->GetDisplacementResultIDs(&displacementIDs);
    if (displacementIDs.GetNumItems() > 0)
        generator->SetDisplacementResultID(displacementIDs[0]);
    if (!XJAPIHelpersImpl::Generate(current.frameSet))
        return false;
    current.view->RequestRedraw(false);
    return true;
}

// Sends one ray, or five when rayMode is above 1, from the eye through points on the near plane
// and makes the mean of the hits the rotation point. spread sizes the square of the four outer
// points and has no effect on a single ray.
bool XJAPISetRotationPointFromView(XJView* view, int rayMode, float spread)
{
    if (!view || !view->GetCurrentFrameSet())
        return false;
    const XJFrame* frame = view->GetCurrentFrame();
    if (!frame)
        return false;
    XJRectF extents;
    view->GetFrustumExtents(extents);
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    view->GetClipDistances(nearDistance, farDistance);

    XJNavigationHandler* navigation = view->GetNavigationHandler();
    const XJNavigationState& state = navigation->GetNavigationState();
    const XJVector eye = state.GetEyePoint();
    // The frustum extents are measured at the near distance along a unit
    // view direction, so the direction is normalised before it is scaled.
    XJVector d = state.GetViewDirection();
    if (!d.Normalize())
        return false;
    // The state's up vector need not be at right angles to the view direction, so up is rebuilt
    // from right. If the two are parallel the cross product is zero, and the function gives up at
    // the normalisation below.
    XJVector right = d.Cross(state.GetUpVector());
    XJVector up = right.Cross(d);
    if (!right.Normalize() || !up.Normalize())
        return false;

    const XJVector centre = eye + d * nearDistance;
    XJVector points[5] = {centre, centre, centre, centre, centre};
    int numPoints = 1;
    if (rayMode > 1)
    {
        float side = extents.x2 - extents.x1;
        // The shorter side sets the size, so the sample pattern is square in a wide or a tall
        // view. Extents of 4 by 2 with spread 0.5 give side = 2 and h = 0.5, which puts the
        // corners 0.5 from the centre along right and up.
        if (extents.y2 - extents.y1 < side)
            side = extents.y2 - extents.y1;
        const float h = spread * side * 0.5f;
        points[1] = centre - (right + up) * h;
        points[2] = centre + (right - up) * h;
        points[3] = centre + (right + up) * h;
        points[4] = centre + (up - right) * h;
        numPoints = 5;
    }

    // The view picks the way a click does: unit rays, the radius following
    // the zoom, and the model scale taken off before the frame set sees
    // them; the hits are then put back where the model is drawn.
    XJMatrix4 scale;
    view->GetModelScaleMatrix(scale);
    XJVector sum(0.0f, 0.0f, 0.0f);
    int numHits = 0;
    for (int i = 0; i < numPoints; ++i)
    {
        XJPickResult result;
        if (!view->PickAlongRay(eye, points[i] - eye, &result, false, false, rayMode))
            continue;
        const XJPickItem* item = result.GetFirstItem();
        if (!item)
            continue;
        XJVector hit = item->m_coordinate;
        hit.TransformPoint(scale);
        sum += hit;
        ++numHits;
    }
    if (numHits == 0)
        return false;
    // Divides by the hits and not by the rays, so rays that miss the model do not pull the point
    // towards the origin: with three hits out of five the sum is divided by 3. The zero test above
    // keeps this division valid.
    return navigation->SetRotationPoint(sum * (1.0f / static_cast<float>(numHits)), 0);
}
