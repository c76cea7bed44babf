/*
 * Shows, hides and turns the parts of the active view case and prints the text of a selected part.
 * The truth about visibility is the draw flag in the case's part attribute records; the commands
 * write those flags and then refresh the properties objects, the user interface and the views from
 * them. Selection goes the other way: ids come from the case's part class and are matched to
 * records by part id, not by position. The visibility and turning commands share helpers that
 * fetch the case and give null when there is nothing to work on.
 */
#include "NGCMPart.h"

#include "NGCommandIds.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJOArray.h"
#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOPart.h"
#include "XJOString.h"
#include "XJOView.h"

#include <QRegularExpression>
#include <QString>

NGCMPart::NGCMPart()
{
    SetClassName("NGCMPart");
    // Its commands act on the objects of kind 8 (parts).
    m_iObjectClassType = 8;
}

NGCMPart::~NGCMPart() = default;

namespace ng_cm_part
{
int PartID(const XJFrameSetPartAttributes* record)
{
    // Both outputs start at -1, so an id the record leaves unset reads as -1. The model id is
    // needed only for the call and is dropped.
    int partID = -1;
    int model = -1;
    record->GetPartIDs(&partID, &model);
    return partID;
}

// The part ids selected in the case's part class; empty without the class.
void SelectedPartIDs(NGCMPart* module, XJIntArray& ids)
{
    if (NGObjectClass* parts = module->GetCaseObjectClass(false))
        parts->GetSelectedObjectIDs(ids);
}

} // namespace ng_cm_part

NGViewCase* NGCMPart::BeginCase(int commandID)
{
    (void)commandID;
    if (!RequireProject())
        return nullptr;
    return GetActiveCase(true);
}

NGViewCase* NGCMPart::BeginPartsCase(int commandID, int* numParts)
{
    NGViewCase* viewCase = BeginCase(commandID);
    *numParts = viewCase ? viewCase->GetNumPartAttributes() : 0;
    // The count is written on every path, 0 when there is no case. A case without parts also gives
    // null, so callers need to test just the pointer before they loop.
    return *numParts > 0 ? viewCase : nullptr;
}

// Has to run after the flags are written, because the objects are reread here and the messages and
// the redraw then work from the reread values. Callers make one call after their loop instead of
// one per part.
void NGCMPart::VisibilityChanged()
{
    // The part objects show the engine's flags: the tree and the property
    // pane read them from there.
    if (NGObjectClass* parts = GetCaseObjectClass(false))
        for (int i = 0; i < parts->GetNumPropertiesObjects(); ++i)
            if (NGPropertiesObject* object = parts->GetPropertiesObject(i))
                object->ReadValues();
    if (NGUILink* link = GetUILink())
    {
        // The 8 is the part kind this module acts on, as set in the constructor.
        link->ObjectPropertyChanged(8, 50);
        link->UpdateProjectWorkspace();
    }
    RedrawViewsOfActiveCase(false);
}

unsigned int NGCMPart::Showall()
{
    NGCommandScope scope(this, kNGCmdPartShowall);
    return SetAllVisible(kNGCmdPartShowall, true);
}

unsigned int NGCMPart::Hideall()
{
    NGCommandScope scope(this, kNGCmdPartHideall);
    return SetAllVisible(kNGCmdPartHideall, false);
}

// Only records whose flag differs are written and counted. With 10 parts of which 3 are hidden,
// showing all reports "3 of 10 parts updated"; a second run finds nothing to change.
unsigned int NGCMPart::SetAllVisible(int commandID, bool visible)
{
    int n = 0;
    NGViewCase* viewCase = BeginPartsCase(commandID, &n);
    if (!viewCase)
        return kStatusNotStarted;
    int changed = 0;
    for (int i = 0; i < n; ++i)
    {
        XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
        if (record && record->m_draw.m_bVisible != visible)
        {
            record->m_draw.SetVisible(visible);
            ++changed;
        }
    }
    // Nothing changed, so there is no refresh, no redraw and no log line. The wording names the
    // state that was looked for: showing all finds no invisible parts.
    if (changed == 0)
    {
        PrintInfo("No %s parts available", visible ? "invisible" : "visible");
        return kStatusNotStarted;
    }
    VisibilityChanged();
    PrintInfo("All parts set to %s. (%d of %d parts updated)", visible ? "visible" : "invisible",
              changed, n);
    LogCommand();
    return kStatusSuccess;
}

unsigned int NGCMPart::SwapvisibilityAll()
{
    NGCommandScope scope(this, kNGCmdPartSwapvisibilityAll);
    int n = 0;
    NGViewCase* viewCase = BeginPartsCase(kNGCmdPartSwapvisibilityAll, &n);
    if (!viewCase)
        return kStatusNotStarted;
    int changed = 0;
    for (int i = 0; i < n; ++i)
        if (XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i))
        {
            // Every record is flipped from its own state, so running the command twice brings back
            // the first picture.
            record->m_draw.SetVisible(!record->m_draw.m_bVisible);
            ++changed;
        }
    if (changed == 0)
        PrintWarning("No parts available for swapping");
    else
    {
        VisibilityChanged();
        PrintInfo("Swapped visibility status on all parts");
    }
    LogCommand();
    return kStatusSuccess;
}

unsigned int NGCMPart::SwapvisibilitySelected()
{
    NGCommandScope scope(this, kNGCmdPartSwapvisibilitySelected);
    int n = 0;
    NGViewCase* viewCase = BeginPartsCase(kNGCmdPartSwapvisibilitySelected, &n);
    if (!viewCase)
        return kStatusNotStarted;
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    int flipped = 0;
    // Each selected id flips at most one record, since the inner loop stops at its first match.
    // With ids 3 and 7 selected among parts 3, 5 and 7, two records flip and 5 keeps its state. An
    // id without a record is passed over and not counted.
    for (int s = 0; s < selected.GetNumItems(); ++s)
        for (int i = 0; i < n; ++i)
        {
            XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
            if (record && ng_cm_part::PartID(record) == selected[s])
            {
                record->m_draw.SetVisible(!record->m_draw.m_bVisible);
                ++flipped;
                break;
            }
        }
    if (flipped == 0)
        PrintWarning("No parts available for swapping");
    else
    {
        VisibilityChanged();
        PrintInfo("Swapped visibility status on %d parts", flipped);
    }
    LogCommand();
    return kStatusSuccess;
}

unsigned int NGCMPart::Showselectedonly()
{
    NGCommandScope scope(this, kNGCmdPartShowselectedonly);
    return ShowBySelection(kNGCmdPartShowselectedonly, true);
}

unsigned int NGCMPart::Showallexceptselected()
{
    NGCommandScope scope(this, kNGCmdPartShowallexceptselected);
    return ShowBySelection(kNGCmdPartShowallexceptselected, false);
}

// One comparison serves both commands: a part is shown when "is selected" equals selectedOnes.
// With part 4 selected and selectedOnes false, part 4 gives true == false and is hidden, while
// part 5 gives false == false and is shown. An empty selection therefore hides all parts in the
// first command and shows all in the second.
unsigned int NGCMPart::ShowBySelection(int commandID, bool selectedOnes)
{
    int n = 0;
    NGViewCase* viewCase = BeginPartsCase(commandID, &n);
    if (!viewCase)
        return kStatusNotStarted;
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    for (int i = 0; i < n; ++i)
        if (XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i))
            record->m_draw.SetVisible((selected.Find(ng_cm_part::PartID(record)) >= 0) ==
                                      selectedOnes);
    VisibilityChanged();
    PrintInfo("Only the %s parts are now visible", selectedOnes ? "selected" : "non-selected");
    LogCommand();
    return kStatusSuccess;
}

unsigned int NGCMPart::Setpartvisible(const XJString& name, XJTristate on)
{
    NGCommandScope scope(this, kNGCmdPartSetpartvisible);
    NGViewCase* viewCase = BeginCase(kNGCmdPartSetpartvisible);
    if (!viewCase)
        return kStatusNotStarted;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return kStatusNotStarted;
    XJString wanted = name;
    // Trimmed before the quotes are taken off, since outer blanks would keep the quotes from being
    // the enclosing characters. The name is then compared as a whole, not in part.
    wanted.Trim();
    wanted.StripEnclosing('"');
    // Every value other than 0 counts as on.
    const bool visible = on != 0;
    for (int i = 0; i < n; ++i)
    {
        XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
        // Parts may share a name: each of them follows.
        if (record && viewCase->GetPartName(i) == wanted)
            record->m_draw.SetVisible(visible);
    }
    VisibilityChanged();
    // The quotes stripped above are put back, so a name with blanks or a comma stays one parameter
    // in the log.
    LogCommandFormatted("\"%s\", %s", ~wanted, visible ? "on" : "off");
    PrintInfo("Part %s set to %s", ~wanted, visible ? "visible" : "invisible");
    return kStatusSuccess;
}

unsigned int NGCMPart::Rotatecenter(const XJVector& axis, float angle)
{
    NGCommandScope scope(this, kNGCmdPartRotatecenter);
    NGViewCase* viewCase = BeginCase(kNGCmdPartRotatecenter);
    if (!viewCase)
        return kStatusNotStarted;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    if (!frame)
        return kStatusNotStarted;
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    XJMatrix4 rotation;
    rotation.SetIdentity();
    // The angle comes in degrees and is turned into radians: 90 becomes about 1.5708. The rotation
    // is built once because all selected parts share the axis and angle; only the centre differs.
    rotation.Rotate(axis, angle * 3.1415927f / 180.0f);
    // Records and frame parts are paired by index, so the loop ends with the shorter of the two
    // lists.
    for (int i = 0; i < n && i < frame->GetNumParts(); ++i)
    {
        XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
        XJPart* part = frame->GetPart(i);
        if (!record || !part || selected.Find(ng_cm_part::PartID(record)) < 0)
            continue;
        XJBoundingBox box;
        // The box as drawn now, so a second turn centres on where the part is.
        if (!part->GetTransformedBoundingBox(box, 0, false, false))
            continue;
        const XJVector c = box.GetCenter();
        XJMatrix4 matrix;
        matrix.SetIdentity();
        // The centre is moved to the origin, the turn is applied there, and the centre is moved
        // back. The order matters: turning without the first move would swing the part around the
        // model's origin.
        matrix.Translate(-c.x, -c.y, -c.z);
        matrix = rotation * matrix;
        matrix.Translate(c.x, c.y, c.z);
        record->SetTransformationMatrix(&matrix);
    }
    RedrawViewsOfActiveCase(false);
    // The axis is one parameter of three words, the angle the next one: so
    // the logged line turns the parts again when the log is run.
    LogCommandFormatted("%f %f %f, %f", axis.x, axis.y, axis.z, angle);
    return kStatusSuccess;
}

unsigned int NGCMPart::Info()
{
    NGCommandScope scope(this, kNGCmdPartInfo);
    if (!RequireProject())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return kStatusError;
    NGViewCase* viewCase = GetActiveCase(false);
    // Info prints its own messages, so it does not use the helpers that the other commands start
    // with.
    if (!viewCase)
        return ReportError("No active view case");
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    if (selected.GetNumItems() == 0)
        return ReportError("No part selected");
    int partID = -1;
    int model = -1;
    // Only the first selected id counts, however many are selected. The loop ends once partID is
    // filled, and the model id is taken from the same record so that the pair fits together.
    for (int i = 0; i < viewCase->GetNumPartAttributes() && partID < 0; ++i)
        if (XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i))
            if (ng_cm_part::PartID(record) == selected[0])
                record->GetPartIDs(&partID, &model);
    if (partID < 0)
        return ReportError("No part selected");
    QString text = QString::fromUtf8(~viewCase->GetPartInfo(partID, model));
    // Removes markup tags and keeps the text between them: "<b>Door</b>" becomes "Door".
    text.replace(QRegularExpression("<[^>]*>"), QString());
    text = text.trimmed();
    // The text goes in as an argument, not as the format, so a percent sign in a part's
    // information is printed as it stands.
    return PrintInfo("%s", text.toUtf8().constData());
}
