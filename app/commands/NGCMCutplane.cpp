/*
 * Creates, deletes and describes cutting planes in the active view case, clips a view with one,
 * and writes pictures of slices through the model. New and Delete leave the object handling to
 * ng_cm_derived, giving it the texts below and callbacks that make or remove the plane itself.
 * Clipview is built on those two commands and then adjusts the selected planes through ApplyTo.
 * Exportslices makes no properties object: it works directly on the cut plane and clip plane
 * managers, with a guard that removes its planes again when the method returns.
 */
#include "NGCMCutplane.h"

#include "NGCommandIds.h"
#include "NGCMDerivedObjects.h"
#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "NGOCCutplane.h"
#include "NGObjectClass.h"
#include "NGPOCutplane.h"
#include "NGPropVal.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJQRGBImage.h"

#include "XJOBoundingBox.h"
#include "XJOClipPlanes.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOOutputFile.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOView.h"

#include <QRegularExpression>
#include <QString>

namespace ng_cm_cutplane
{
// Filled by position, so the order must follow the fields of Texts. The formats must keep their
// placeholders: %s stands for a name and %d for the number of matches.
const ng_cm_derived::Texts kTexts = {32,
                                     "Cutting Plane",
                                     "Added new cutting plane \"%s\"",
                                     "Error adding new cutplane, out of memory",
                                     "Couldn't find any cutting planes matching name \"%s\"",
                                     "Multiple (%d) cutting planes matching name, selecting "
                                     "first match",
                                     "Deleted cutting plane \"%s\"",
                                     "Preferences/NewCutPlaneShowAsOutline"};

NGObjectClass* CutplaneClass(const NGViewCase* viewCase)
{
    // Null when there is no case, no class manager or no class of kind 32, so callers test one
    // pointer only.
    NGViewCaseOCManager* classes = viewCase ? viewCase->GetObjectClassManager() : nullptr;
    return classes ? classes->FindByType(32) : nullptr;
}

// Sets a value of the object and applies it; false when it is not taken.
template <class Set> bool ApplyTo(NGPropertiesObject& object, int propertyID, Set set)
{
    const int index = object.FindValueIndex(propertyID);
    NGPropVal* value = object.GetValue(index);
    int status = 0;
    // When the setter refuses the value, the object is left unapplied.
    if (!value || !set(*value, &status))
        return false;
    return object.ApplyValue(index, &status, nullptr);
}

// The temporary cut plane and clip plane of a slice export, gone on every
// way out.
class TemporaryPlanes
{
  public:
    // The frame set is borrowed, not owned, and must outlive this object.
    explicit TemporaryPlanes(XJFrameSet* frameSet) : m_pFrameSet(frameSet) {}
    // Removes only what was recorded: an id still at -1 is skipped, so a return between the making
    // of the two planes takes away just the cut plane. The managers are asked for by id, as an
    // index could have shifted.
    ~TemporaryPlanes()
    {
        if (m_iClipID >= 0 && m_pFrameSet->GetClipPlaneManager())
            m_pFrameSet->GetClipPlaneManager()->RemoveClipPlaneByID(m_iClipID);
        if (m_iCutID >= 0 && m_pFrameSet->GetCutPlaneManager())
            m_pFrameSet->GetCutPlaneManager()->Remove(m_iCutID);
    }
    // A copy would try to remove the same planes a second time.
    TemporaryPlanes(const TemporaryPlanes&) = delete;
    TemporaryPlanes& operator=(const TemporaryPlanes&) = delete;

    // Set by Exportslices as soon as the plane exists; -1 means nothing to remove.
    int m_iCutID = -1;
    int m_iClipID = -1;

  private:
    XJFrameSet* m_pFrameSet;
};
} // namespace ng_cm_cutplane

NGCMCutplane::NGCMCutplane()
{
    SetClassName("NGCMCutplane");
    // Its commands act on the objects of kind 32 (cut planes).
    m_iObjectClassType = 32;
}

NGCMCutplane::~NGCMCutplane() = default;

unsigned int NGCMCutplane::New(const XJString& name)
{
    using namespace ng_cm_cutplane;
    NGCommandScope scope(this, kNGCmdCutplaneNew);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(false);
    // May be null; the id check below then finds no id in use.
    const XJCutPlaneManager* manager = viewCase ? viewCase->GetCutPlaneManager() : nullptr;
    NGPropertiesObject* made = nullptr;
    // The first callback tells whether an id already belongs to a cut plane of the case. The
    // second makes the plane for the new object, with the case's fringe result and its node
    // averaging setting. The object comes back in made, which the clip preference below needs.
    const unsigned int status = ng_cm_derived::NewObject(
        *this, kTexts, name,
        [manager](int id) { return manager && manager->GetCutPlaneIndex(id) >= 0; },
        [](NGPropertiesObject& object, NGViewCase& owner)
        {
            if (auto* cutplane = dynamic_cast<NGPOCutplane*>(&object))
                cutplane->CreateCutPlane(ng_cm_derived::CaseFringeResult(owner),
                                         owner.GetShowNodeAvgResults());
        },
        &made);
    if (status != 256 || !made)
        return status;
    NGOCCutplane::RefreshCurveLists();
    bool clip = false;
    // Property 225 is touched only when the preference could be read; otherwise the new object
    // keeps the value it was made with.
    if (NGGetSettings() && NGGetSettings()->ReadBool(XJString("Preferences/NewCutPlaneClip"), clip))
    {
        ApplyTo(*made, 225, [clip](NGPropVal& v, int* s) { return v.SetBool(clip, s); });
        if (NGUILink* link = GetUILink())
            link->RefreshPropWidgetByID(225, 0);
    }
    return kStatusSuccess;
}

unsigned int NGCMCutplane::Delete(const XJString& name, bool partial)
{
    using namespace ng_cm_cutplane;
    NGCommandScope scope(this, kNGCmdCutplaneDelete);
    if (!RequireProject())
        return kStatusNotStarted;
    // The callback removes the plane behind the object; finding the object by name, with the
    // partial and multiple match messages, is left to DeleteObject.
    const unsigned int status =
        ng_cm_derived::DeleteObject(*this, kTexts, name, partial,
                                    [](NGPropertiesObject& object)
                                    {
                                        if (auto* cutplane = dynamic_cast<NGPOCutplane*>(&object))
                                            cutplane->DeleteCutPlane();
                                    });
    // The curve lists are refreshed only after a real deletion, since a failed one changed
    // nothing.
    if (status == 256)
        NGOCCutplane::RefreshCurveLists();
    return status;
}

unsigned int NGCMCutplane::Info()
{
    using namespace ng_cm_cutplane;
    NGCommandScope scope(this, kNGCmdCutplaneInfo);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return kStatusError;
    auto* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    if (!viewCase)
        return ReportError("No active view case");
    NGObjectClass* cutplanes = CutplaneClass(viewCase);
    // The search starts at index 0, so with several planes selected the first one is described.
    const int selected = cutplanes ? cutplanes->FindNextSelectedObject(0) : -1;
    auto* object = dynamic_cast<NGPOCutplane*>(
        selected >= 0 ? cutplanes->GetPropertiesObject(selected) : nullptr);
    if (!object)
        return ReportError("No active cutplane");
    // The figures are those of the plane as it stands now, not at the last
    // drawing.
    const XJFrameRef* shown = view->GetCurrentFrameRef();
    // The update needs a valid frame of this very case; if the view's current frame set is another
    // one, the figures are printed without it.
    if (shown && shown->frameIndex >= 0 && view->GetCurrentFrameSet() == viewCase)
    {
        const XJFramePosition position = {shown->frameSetIndex, shown->frameIndex};
        viewCase->UpdateCutPlanes(&position, false, nullptr);
    }
    // The text carries markup for display; each tag is cut out for the message, so "<b>Area</b> 5"
    // becomes "Area 5".
    QString text = QString::fromUtf8(~object->GetInfoText());
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Passed through "%s" so that a percent sign in the text is not read as a format. The
    // temporary UTF-8 buffer lives until the call has returned.
    return PrintInfo("%s", text.trimmed().toUtf8().constData());
}

unsigned int NGCMCutplane::Clipview(bool on)
{
    using namespace ng_cm_cutplane;
    NGCommandScope scope(this, kNGCmdCutplaneClipview);
    if (!RequireProject())
        return kStatusNotStarted;
    auto* view = dynamic_cast<NGView*>(GetActiveView(true));
    if (!view)
        return kStatusError;
    auto* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    if (!viewCase)
        return ReportError("No active view case");
    // An index into the cut plane class, negative when no plane clips this view. Switching on with
    // one present, or off with none, changes nothing but is still logged and confirmed.
    const int existing = view->FindClipViewCutplane();
    NGObjectClass* cutplanes = CutplaneClass(viewCase);
    if (on && existing < 0)
    {
        // Runs the full New command, so the clip preference and the curve lists are handled there.
        // A view with id 3 asks for the name "ViewClip_3". The code below finds the plane through
        // the selection, so it depends on New leaving it selected.
        if (New(XJString::Format("ViewClip_%d", view->GetID())) != 256 || !cutplanes)
            return kStatusError;
        XJCutPlaneManager* manager = viewCase->GetCutPlaneManager();
        const int first = cutplanes->FindNextSelectedObject(0);
        NGPropertiesObject* object = first >= 0 ? cutplanes->GetPropertiesObject(first) : nullptr;
        // The manager counts in its own indices; the object's id links the two, and -1 means no
        // plane was made for it.
        const int index = object && manager ? manager->GetCutPlaneIndex(object->GetID()) : -1;
        if (index < 0)
            return kStatusError;
        XJBoundingBox box;
        view->GetBoundingBox(box);
        const XJVector point = manager->GetPosition(index);
        const XJVector diagonal = box.GetMax() - box.GetMin();
        // Measured from the low corner of the view's box to the plane. For a box from (0,0,0) to
        // (2,4,4) and a plane at (1,2,2) the distance is 3 and the diagonal is (2,4,4).
        const float distance = (point - box.GetMin()).GetLength();
        const int viewID = view->GetID();
        // All selected planes get the same values, taken from the position of the first.
        for (int i = cutplanes->FindNextSelectedObject(0); i >= 0;
             i = cutplanes->FindNextSelectedObject(i + 1))
        {
            NGPropertiesObject& each = *cutplanes->GetPropertiesObject(i);
            ApplyTo(each, 236, [viewID](NGPropVal& v, int* s) { return v.SetInt(viewID, s); });
            ApplyTo(each, 237,
                    [distance](NGPropVal& v, int* s) { return v.SetFloat(distance, s); });
            ApplyTo(each, 201,
                    [&diagonal](NGPropVal& v, int* s) { return v.SetVector(diagonal, s); });
            // The same property New sets from the clip preference; here it is turned on whatever
            // the preference says.
            ApplyTo(each, 225, [](NGPropVal& v, int* s) { return v.SetBool(true, s); });
        }
        // The diagonal only starts the plane off: it clips along the view
        // from now on, not only once the camera next moves.
        view->UpdateClipViewCutplane();
    }
    else if (!on && existing >= 0 && cutplanes)
    {
        // The name is copied because Delete removes the object it comes from; the whole name is
        // then matched, not a part of it.
        const XJString name = cutplanes->GetPropertiesObject(existing)->GetName();
        Delete(name, false);
    }
    LogCommandOnOff(on);
    return PrintInfo("Clip plane %s for the active view", on ? "enabled" : "disabled");
}

unsigned int NGCMCutplane::Exportslices(const XJString& baseName, int numX, int numY, int numZ,
                                        int partIndex, int width, int height)
{
    using namespace ng_cm_cutplane;
    NGCommandScope scope(this, kNGCmdCutplaneExportslices);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return kStatusError;
    auto* shown = dynamic_cast<NGView*>(view);
    auto* viewCase = dynamic_cast<NGViewCase*>(shown ? shown->GetViewCase() : nullptr);
    if (!viewCase)
        return ReportError("No active view case");
    // Shared by the failures below, which first report the specific cause where there is one and
    // then this summary with the base name.
    const char* const failed = "Error exporting cutplane slices to %s_*.png";
    XJCutPlaneManager* cutPlanes = viewCase->GetCutPlaneManager();
    XJClipPlaneManager* clipPlanes = viewCase->GetClipPlaneManager();
    if (!cutPlanes || !clipPlanes)
        return ReportError("Error adding cutplane");

    // The box first: a part index that names no part of the current frame
    // gives no box to slice, and nothing is made for it.
    XJBoundingBox box;
    bool haveBox = false;
    if (partIndex == -1)
        haveBox = viewCase->GetBoundingBox(box, 0, false, true, false);
    else
    {
        const XJFrame* frame = view->GetCurrentFrame();
        // An index out of range gives a null part and so no box, which ends in the error below.
        const XJPart* part = frame && partIndex >= 0 && partIndex < frame->GetNumParts()
                                 ? frame->GetPart(partIndex)
                                 : nullptr;
        haveBox = part && part->GetBoundingBox(box, 0, true);
    }
    if (!haveBox || !box.IsValid())
        return ReportError(failed, ~baseName);
    const int counts[3] = {numX, numY, numZ};
    const char* const axes[3] = {"X", "Y", "Z"};
    // Numbers start at 1: base name "cut", axis 0 and i 0 give "cut_X_1".
    auto sliceName = [&](int axis, int i)
    { return XJString::Format("%s_%s_%d", ~baseName, axes[axis], i + 1); };
    // Every slice's file is asked before the first is drawn: a refusal
    // leaves no slices half exported.
    XJStringArray names;
    // Counts of 2, 0 and 1 ask for X_1, X_2 and Z_1; an axis with a count of zero or less adds no
    // name.
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < counts[axis]; ++i)
            names.Add(NGImageExporter::ImageFileName(sliceName(axis, i), XJString("PNG")));
    const XJString refusal = XJOutputRefusal(names);
    if (!refusal.IsBlank())
        return ReportError("%s", ~refusal);

    // Declared before either plane is made, so that each return from here on removes whatever
    // exists by then.
    TemporaryPlanes temporary(viewCase);
    const int index = cutPlanes->Add(-1, false);
    XJCutPlane* cutPlane = index >= 0 ? cutPlanes->GetCutPlane(index) : nullptr;
    if (!cutPlane)
    {
        ReportError("Error adding cutplane");
        return ReportError(failed, ~baseName);
    }
    // Recorded at once, before anything further can fail.
    temporary.m_iCutID = cutPlane->GetID();
    // The slices show the result the case shows as fringes; without a frame generator the id is a
    // default one. Fringe colours are drawn only for a result id of zero or more.
    const XJResultID fringe = viewCase->GetFrameGenerator()
                                  ? viewCase->GetFrameGenerator()->GetFringeResultID()
                                  : XJResultID();
    cutPlanes->SetMapScalarResultID(index, fringe);
    if (XJCutPlanePartAttributes* attributes = cutPlanes->GetCutPlanePartAttributes(index))
        attributes->m_fringes.SetDrawFringeColors(fringe.resultID >= 0);
    const int clipIndex = clipPlanes->CreateClipPlane(-1);
    XJClipPlane* clip = clipIndex >= 0 ? clipPlanes->GetClipPlane(clipIndex) : nullptr;
    if (!clip)
    {
        ReportError("Error adding cutplane");
        return ReportError(failed, ~baseName);
    }
    temporary.m_iClipID = clip->GetID();

    const XJVector extent = box.GetExtent();
    // Scaled to the model so that the gap stays small at any size: a largest extent of 10 gives
    // 0.005.
    const float shift = 0.0005f * box.GetMaxExtent();
    const XJIntPair size(width, height);
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    for (int axis = 0; axis < 3; ++axis)
    {
        const int n = counts[axis];
        // Skips axes not asked for, which also keeps n positive for the division below.
        if (n <= 0)
            continue;
        XJVector direction(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f,
                           axis == 2 ? 1.0f : 0.0f);
        cutPlanes->SetNormal(index, direction);
        const float low = axis == 0 ? box.min.x : axis == 1 ? box.min.y : box.min.z;
        const float length = axis == 0 ? extent.x : axis == 1 ? extent.y : extent.z;
        for (int i = 0; i < n; ++i)
        {
            // Only the coordinate along the axis is replaced; the other two stay at the low
            // corner, which is enough to place a plane normal to the axis.
            XJVector point = box.GetMin();
            // Slices start on the low face and never reach the high one: from 0 over a length of
            // 10, four slices lie at 0, 2.5, 5 and 7.5.
            const float at = low + float(i) * length / float(n);
            (axis == 0 ? point.x : axis == 1 ? point.y : point.z) = at;
            cutPlanes->SetPosition(index, point);
            // The model beyond the slice is clipped away, a hair past it so
            // that the slice itself stays.
            const XJVector through = point + direction * shift;
            // The normal points back along the axis and the constant is the shifted position. For
            // X at 2.5 with a shift of 0.005 the plane is (-1, 0, 0, 2.505), which is positive for
            // x below 2.505, the side that is kept.
            clip->SetPlane(-direction.x, -direction.y, -direction.z, direction.Dot(through));
            clip->SetEnabled(true);
            if (navigation)
            {
                // From the side clipped away: the eye looks along -axis onto
                // the slice and the model kept behind it.
                navigation->ViewFrom(direction, nullptr);
                // Fitted again for each slice, after the direction is set, as the view direction
                // changes with the axis.
                navigation->FitView(false, 1.0f);
            }
            XJQRGBImage image;
            XJString error;
            // A failure ends the whole export; the pictures saved before it stay on disk, while
            // the temporary planes go.
            if (!NGImageExporter::RenderView(&image, view, &size, nullptr, nullptr, &error))
            {
                ReportError("Error rendering view");
                return ReportError(failed, ~baseName);
            }
            const XJString name = sliceName(axis, i);
            if (!NGImageExporter::SaveImage(&image, name, XJString("PNG"), &error))
            {
                ReportError("%s", ~error);
                return ReportError(failed, ~baseName);
            }
            PrintInfo("Cutplane slice \"%s\" exported", ~name);
        }
    }
    view->RequestRedraw(false);
    // The part is logged counting from 1, so the whole model, -1, is logged as 0 and the part at
    // index 0 as 1.
    LogCommandFormatted("\"%s\", %d, %d, %d, %d, %d, %d", ~baseName, numX, numY, numZ,
                        partIndex + 1, width, height);
    return PrintInfo("Cutplane slices exported to %s_*.png", ~baseName);
}
