/*
 * Carries out the part commands on the active view case: showing, hiding and swapping visibility,
 * turning parts about their centres, and printing part information. The visibility commands write
 * flags into the case's per-slot attribute records and then call VisibilityChanged, which brings
 * the part objects, the user interface and the views into line. Selections arrive as part ids and
 * are matched to slots through each record's id. A slot index also addresses the same part in the
 * current frame, which the rotation and the information table rely on. Commands that stop early
 * return a different status from the 256 of a completed one.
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
// The engine hands back a part id and a model id together; only the part id is kept, so selections
// match on that alone. Both start at -1 to have a defined value before the call.
int PartID(const XJFrameSetPartAttributes* record)
{
    int partID = -1;
    int model = -1;
    record->GetPartIDs(&partID, &model);
    return partID;
}

// The part ids selected in the case's part class; empty without the class.
void SelectedPartIDs(NGCMPart* module, XJIntArray& ids)
{
    // Appends nothing when the class is missing, so callers pass a fresh array and read an empty
    // one as no selection.
    if (NGObjectClass* parts = module->GetCaseObjectClass(false))
        parts->GetSelectedObjectIDs(ids);
}

// The element type every element of the part shares; XJET_NULL when they
// differ or there are none.
int CommonElementType(const XJDataFEMElements& elements)
{
    const int n = elements.GetNumElements();
    if (n == 0)
        return XJET_NULL;
    // Without a per-element type array the elements have one type in common, and there is nothing
    // to compare.
    if (!elements.GetElementTypes())
        return elements.GetCommonElementType();
    const int first = elements.GetElementType(0);
    // Stops at the first mismatch: types 5, 5, 7 give XJET_NULL at i = 2, while 5, 5, 5 give 5.
    for (int i = 1; i < n; ++i)
        if (elements.GetElementType(i) != first)
            return XJET_NULL;
    return first;
}

// The information table of part slot index as the info pages show it.
QString PartInfoHtml(NGViewCase* viewCase, int index, XJView* view)
{
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    // The index comes from the case's attribute records, so it is checked against the frame's own
    // part count before use. A missing view, frame or part all end in the "No Part" text.
    XJPart* part = frame && index < frame->GetNumParts() ? frame->GetPart(index) : nullptr;
    if (!part)
        return QString::fromUtf8(~viewCase->Translate("<p>No Part</p>"));
    const XJIdQuad& identity = part->GetPartIdentity();
    const XJDataFEMPart* femPart = part->GetDataFEMPart();
    const XJDataFEMModel* model = part->GetDataFEMModel();
    const XJDataFEMElements* elements = femPart ? femPart->GetElements() : nullptr;
    XJString type("N/A");
    // CommonElementType returns XJET_NULL both for mixed types and for no elements. Testing the
    // count first leaves "Multiple" as the only meaning here, and a part without elements keeps
    // "N/A".
    if (elements && elements->GetNumElements() > 0)
    {
        const int common = CommonElementType(*elements);
        type = common == XJET_NULL ? viewCase->Translate("Multiple") : XJElementTypeName(common);
    }
    // The database's part information is looked up by geometry id and part id together. When the
    // database, its metadata or the entry is missing, info is null: the name then comes from the
    // case and the description row is left out.
    const XJDatabase* database = viewCase->GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJDataFEMPartInfo* info =
        meta ? meta->FindPartInfo(XJPartKey(identity.geometryID, identity.partID)) : nullptr;
    const XJString name = info ? info->GetName() : viewCase->GetPartName(index);

    XJString html = viewCase->MakePageHeader(
        XJString::Format("%s %s", ~viewCase->Translate("Part:"), ~name), XJString(""));
    html += "\n";
    html += viewCase->MakeSectionHeader(viewCase->Translate("Part information and statistics"));
    html += "\n<table>\n";
    if (info && !info->m_sDescription.IsBlank())
        html += XJString("<tr>\n") +
                viewCase->MakeLabelCells(viewCase->Translate("Part description:"),
                                         info->m_sDescription, XJString(), 0) +
                "</tr>\n";
    XJBoundingBox box;
    // When no box can be had, box holds nothing worth showing; hasBox makes both corner rows print
    // "N/A" instead.
    const bool hasBox = part->GetTransformedBoundingBox(box, 0, false, false);
    const XJString undefined = viewCase->Translate("N/A");
    // Captures by reference, so it must be used while box, hasBox and undefined are in scope, as
    // the rows below do.
    const auto corner = [&](const char* label, const XJVector& v)
    {
        return hasBox
                   ? viewCase->MakeLabelVectorCells(viewCase->Translate(label), v.x, v.y, v.z)
                   : viewCase->MakeLabelCells(viewCase->Translate(label), undefined, XJString(), 0);
    };
    // Each entry holds only the cells of one row; the loop below supplies the row tags. A new row
    // therefore needs just another entry. The part index is shown counting from 1, so id 0 in a
    // frame of 12 parts is passed on as 1 and 12.
    const XJString rows[] = {
        viewCase->MakeLabelIntCells(viewCase->Translate("Num polygons:"), part->GetNumPolygons(),
                                    XJString()),
        viewCase->MakeLabelIntCells(viewCase->Translate("Num nodes:"), part->GetNumNodes(),
                                    XJString()),
        viewCase->MakeLabelIntCells(viewCase->Translate("Num connects:"),
                                    part->GetNumPolygonNodes(), XJString()),
        viewCase->MakeLabelCells(viewCase->Translate("Element type:"), type, XJString(), 0),
        viewCase->MakeLabelIntCells(viewCase->Translate("Num elements:"), part->GetNumElements(),
                                    XJString()),
        viewCase->MakeLabelIntCells(viewCase->Translate("Num element nodes:"),
                                    elements ? elements->GetNumElementNodes(-1) : 0, XJString()),
        viewCase->MakeLabelIntCells(viewCase->Translate("Part ID"), identity.partID, XJString()),
        viewCase->MakeLabelCountCells(viewCase->Translate("Part index:"), part->GetID() + 1,
                                      part->GetFrame() ? part->GetFrame()->GetNumParts() : 0),
        viewCase->MakeLabelIntCells(viewCase->Translate("Geometry ID:"),
                                    femPart ? identity.geometryID : -1, XJString()),
        viewCase->MakeLabelIntCells(viewCase->Translate("Model ID:"), model ? model->GetID() : -1,
                                    XJString()),
        corner("Bounding box min:", box.min),
        corner("Bounding box max:", box.max),
    };
    // Opens the first row here, puts a close and open pair between entries and closes the last row
    // after the loop, which keeps the tags balanced for any number of entries.
    html += "<tr>\n";
    bool first = true;
    for (const XJString& row : rows)
    {
        if (!first)
            html += "</tr><tr>\n";
        first = false;
        html += row;
    }
    html += "</tr>\n</table>\n";
    return QString::fromUtf8(~html);
}
} // namespace ng_cm_part

// The common entry check of the commands that change parts: a project must be there, then an
// active case. Null tells the caller to stop at once. The command id has no influence on the
// result.
NGViewCase* NGCMPart::BeginCase(int commandID)
{
    (void)commandID;
    if (!RequireProject())
        return nullptr;
    return GetActiveCase(true);
}

// To be called after the flags in the records are written, since it only passes on what they hold.
// The objects reread their values first, so that the property pane and the tree find current
// values when the link notifies them.
void NGCMPart::VisibilityChanged()
{
    // The part objects show the engine's flags: the tree and the property
    // pane read them from there.
    if (NGObjectClass* parts = GetCaseObjectClass(false))
        for (int i = 0; i < parts->GetNumPropertiesObjects(); ++i)
            if (NGPropertiesObject* object = parts->GetPropertiesObject(i))
                object->ReadValues();
    // The link can be null, in which case only the objects and the views are updated. The 8 is the
    // object kind set in the constructor.
    if (NGUILink* link = GetUILink())
    {
        link->ObjectPropertyChanged(8, 50);
        link->UpdateProjectWorkspace();
    }
    RedrawViewsOfActiveCase(false);
}

// Touches only records that are hidden, so the count tells real changes: 3 hidden parts out of 12
// print "3 of 12". With nothing to change it neither redraws nor logs the command.
unsigned int NGCMPart::Showall()
{
    NGCommandScope scope(this, kNGCmdPartShowall);
    NGViewCase* viewCase = BeginCase(kNGCmdPartShowall);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    int changed = 0;
    for (int i = 0; i < n; ++i)
    {
        XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
        if (record && !record->m_draw.m_bVisible)
        {
            record->m_draw.SetVisible(true);
            ++changed;
        }
    }
    if (changed == 0)
    {
        PrintInfo("No invisible parts available");
        return 17;
    }
    VisibilityChanged();
    PrintInfo("All parts set to visible. (%d of %d parts updated)", changed, n);
    LogCommand();
    return 256;
}

// The mirror image of Showall: only visible records are switched and counted, and a case with
// everything hidden already ends without a redraw or a log entry.
unsigned int NGCMPart::Hideall()
{
    NGCommandScope scope(this, kNGCmdPartHideall);
    NGViewCase* viewCase = BeginCase(kNGCmdPartHideall);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    int changed = 0;
    for (int i = 0; i < n; ++i)
    {
        XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
        if (record && record->m_draw.m_bVisible)
        {
            record->m_draw.SetVisible(false);
            ++changed;
        }
    }
    if (changed == 0)
    {
        PrintInfo("No visible parts available");
        return 17;
    }
    VisibilityChanged();
    PrintInfo("All parts set to invisible. (%d of %d parts updated)", changed, n);
    LogCommand();
    return 256;
}

unsigned int NGCMPart::SwapvisibilityAll()
{
    NGCommandScope scope(this, kNGCmdPartSwapvisibilityAll);
    NGViewCase* viewCase = BeginCase(kNGCmdPartSwapvisibilityAll);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    int changed = 0;
    // Every existing record flips, so the count stays 0 only when all slots are null. Running the
    // command twice restores the first state.
    for (int i = 0; i < n; ++i)
        if (XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i))
        {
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
    return 256;
}

unsigned int NGCMPart::SwapvisibilitySelected()
{
    NGCommandScope scope(this, kNGCmdPartSwapvisibilitySelected);
    NGViewCase* viewCase = BeginCase(kNGCmdPartSwapvisibilitySelected);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    int flipped = 0;
    // Looks up a record for each selected id and stops at the first match, so one id flips one
    // record. With record ids 3, 4, 9 and a selection of 9 and 4, slots 2 and 1 flip and the count
    // is 2. An id without a record is passed over.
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
    return 256;
}

unsigned int NGCMPart::Showselectedonly()
{
    NGCommandScope scope(this, kNGCmdPartShowselectedonly);
    NGViewCase* viewCase = BeginCase(kNGCmdPartShowselectedonly);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    // Sets every record outright instead of toggling, so repeating the command changes nothing
    // more. Find gives a negative result for an id outside the selection; an empty selection
    // therefore hides all parts.
    for (int i = 0; i < n; ++i)
        if (XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i))
            record->m_draw.SetVisible(selected.Find(ng_cm_part::PartID(record)) >= 0);
    VisibilityChanged();
    PrintInfo("Only the selected parts are now visible");
    LogCommand();
    return 256;
}

unsigned int NGCMPart::Showallexceptselected()
{
    NGCommandScope scope(this, kNGCmdPartShowallexceptselected);
    NGViewCase* viewCase = BeginCase(kNGCmdPartShowallexceptselected);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    // The same pass as in Showselectedonly with the test reversed: an empty selection makes all
    // parts visible.
    for (int i = 0; i < n; ++i)
        if (XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i))
            record->m_draw.SetVisible(selected.Find(ng_cm_part::PartID(record)) < 0);
    VisibilityChanged();
    PrintInfo("Only the non-selected parts are now visible");
    LogCommand();
    return 256;
}

unsigned int NGCMPart::Setpartvisible(const XJString& name, XJTristate on)
{
    NGCommandScope scope(this, kNGCmdPartSetpartvisible);
    NGViewCase* viewCase = BeginCase(kNGCmdPartSetpartvisible);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    XJString wanted = name;
    // Trimming comes first so that the quotes are outermost when they are stripped. Blanks inside
    // the quotes belong to the name and stay.
    wanted.Trim();
    wanted.StripEnclosing('"');
    // Any nonzero state counts as on.
    const bool visible = on != 0;
    for (int i = 0; i < n; ++i)
    {
        XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i);
        // Parts may share a name: each of them follows.
        if (record && viewCase->GetPartName(i) == wanted)
            record->m_draw.SetVisible(visible);
    }
    VisibilityChanged();
    // Puts the quotes back around the bare name, so a name with blanks or commas stays one
    // parameter in the log.
    LogCommandFormatted("\"%s\", %s", ~wanted, visible ? "on" : "off");
    PrintInfo("Part %s set to %s", ~wanted, visible ? "visible" : "invisible");
    return 256;
}

// Turns each selected part about the centre of its own bounding box, not about a common point. The
// angle is in degrees.
unsigned int NGCMPart::Rotatecenter(const XJVector& axis, float angle)
{
    NGCommandScope scope(this, kNGCmdPartRotatecenter);
    NGViewCase* viewCase = BeginCase(kNGCmdPartRotatecenter);
    if (!viewCase)
        return 17;
    const int n = viewCase->GetNumPartAttributes();
    if (n == 0)
        return 17;
    XJView* view = GetActiveView(true);
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    if (!frame)
        return 17;
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    XJMatrix4 rotation;
    rotation.SetIdentity();
    // Rotate takes radians: 180 degrees become about 3.14159.
    rotation.Rotate(axis, angle * 3.1415927f / 180.0f);
    // Bounded by both counts, because slot i is used in the case's records and in the frame's
    // parts alike.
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
        // Moves the centre to the origin, rotates, and moves it back; this order keeps the centre
        // fixed. With the centre at (10, 0, 0) and 180 degrees about z, the point (11, 0, 0) goes
        // to (1, 0, 0), then (-1, 0, 0), and ends at (9, 0, 0).
        const XJVector c = box.GetCenter();
        XJMatrix4 matrix;
        matrix.SetIdentity();
        matrix.Translate(-c.x, -c.y, -c.z);
        matrix = rotation * matrix;
        matrix.Translate(c.x, c.y, c.z);
        record->SetTransformationMatrix(&matrix);
    }
    // No visibility flag has changed, so a redraw is enough and VisibilityChanged is not needed.
    RedrawViewsOfActiveCase(false);
    LogCommandFormatted("%f %f %f %f", axis.x, axis.y, axis.z, angle);
    return 256;
}

// Makes its own checks in place of BeginCase, since it needs a view as well and reports a missing
// case or selection as an error. Only the first selected part is described.
unsigned int NGCMPart::Info()
{
    NGCommandScope scope(this, kNGCmdPartInfo);
    if (!RequireProject())
        return 17;
    XJView* view = GetActiveView(true);
    if (!view)
        return 16;
    NGViewCase* viewCase = GetActiveCase(false);
    if (!viewCase)
        return ReportError("No active view case");
    XJIntArray selected;
    ng_cm_part::SelectedPartIDs(this, selected);
    if (selected.GetNumItems() == 0)
        return ReportError("No part selected");
    int index = -1;
    // The loop condition ends the search at the first record with the id. An index still at -1
    // means that the selected id has no record in this case.
    for (int i = 0; i < viewCase->GetNumPartAttributes() && index < 0; ++i)
        if (XJFrameSetPartAttributes* record = viewCase->GetPartAttributes(i))
            if (ng_cm_part::PartID(record) == selected[0])
                index = i;
    if (index < 0)
        return ReportError("No part selected");
    QString text = ng_cm_part::PartInfoHtml(viewCase, index, GetActiveView(false));
    // Reuses the HTML table as plain text by deleting everything from each "<" to the next ">".
    // Line breaks between the tags remain, and trimming removes those at both ends.
    text.replace(QRegularExpression("<[^>]*>"), QString());
    text = text.trimmed();
    // The text goes in as an argument, not as the format, so a percent sign in a part name prints
    // as it is. The temporary byte array lives until the call has returned.
    return PrintInfo("%s", text.toUtf8().constData());
}
