/*
 * These stateless helpers move values between property objects and the engine. On apply, a chosen
 * result is fitted to the case's section, the caller stores it, and the display model is then
 * regenerated. On read, engine settings, part attributes and range-bound values are copied back
 * into the property value, with a setter status where the setter reports one. For the information
 * pages, a frame is picked, a display object's parts are folded into statistics, and those are
 * laid out as an HTML table. A negative result id means no result, and numbers above 2.99e38 count
 * as undefined.
 */
#include "NGPODerived.h"

#include "NGGlobals.h"
#include "NGPropertiesCase.h"
#include "NGPropertiesObject.h"
#include "NGPropVal.h"

#include "XJOCachingDatabase.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOVectorArrays.h"
#include "XJOString.h"
#include "XJOView.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"

namespace ng_po_derived
{
// Tolerates a null frame set and a case without a database, answering false for both, so callers
// can ask before they have checked either.
bool HasMetaData(const XJFrameSet* frameSet)
{
    const XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    return database && database->GetMetaData();
}

bool ResolveResult(const NGPropertiesObject& object, const NGPropVal* value, int kind,
                   XJResultID* result)
{
    const NGPropertiesCase* viewCase = NGPropertiesCase::Of(object.GetFrameSet());
    // Without a case the section is -1, and a null value starts from a default-constructed id.
    XJResultID id = value ? value->GetResultIDForSection(viewCase ? viewCase->GetSectionID() : -1)
                          : XJResultID();
    // Choosing no result is valid in whichever section is current, so it must succeed before the
    // section check below, which could otherwise refuse it.
    if (id.resultID < 0)
    {
        id.SetUndefined();
        *result = id;
        return true;
    }
    // The fit works on the local id, so *result is written only on success and keeps its old
    // content when false is returned. Outside a case there is no section to fit to and the id
    // passes as it is.
    if (viewCase && !viewCase->FitResultIDToSection(id, kind))
        return false;
    *result = id;
    return true;
}

XJResultID CaseResultID(const NGPropertiesObject& object, int kind)
{
    const NGPropertiesCase* viewCase = NGPropertiesCase::Of(object.GetFrameSet());
    XJResultID id(object.GetID(), viewCase ? viewCase->GetSectionID() : -1);
    // The fit's answer can be dropped here, because the id it leaves behind already tells the
    // outcome to whoever receives it.
    if (viewCase)
        viewCase->FitResultIDToSection(id, kind);
    return id;
}

// The section is dropped on the way into the value. ResolveResult pairs the id with the case's
// current section again when the value is applied, so a stored value does not stay bound to the
// section it was read in.
void ReadResult(const NGPropertiesObject& object, NGPropVal* value, const XJResultID& result)
{
    const NGPropertiesCase* viewCase = NGPropertiesCase::Of(object.GetFrameSet());
    value->SetResultID(XJResultID(result.resultID, -1), viewCase ? viewCase->GetDatabaseID() : -1);
}

// Only the visible-parts switch writes setterStatus. The three result branches leave it as the
// caller initialised it, so it must hold a defined value before the call.
bool ReadSettingsValue(const NGPropertiesObject& object, const XJDerivedObjectSettings& settings,
                       const XJResultID& compute, const SettingsIDs& ids, NGPropVal* value,
                       int* setterStatus)
{
    const int id = value->GetPropertyID();
    if (id == ids.compute)
        ReadResult(object, value, compute);
    else if (id == ids.map)
        ReadResult(object, value, settings.GetMappedScalarResultID());
    else if (id == ids.vectors)
        ReadResult(object, value, settings.GetMappedVectorResultID());
    else if (id == ids.visibleOnly)
        value->SetBool(settings.GetVisiblePartsOnly(), setterStatus);
    else
        return false;
    return true;
}

void ReadInResultRange(NGPropVal& value, const XJFrameSet* frameSet, const XJResultID& compute,
                       const std::function<float(const XJFloatRange& range, bool valid)>& pick,
                       int* setterStatus)
{
    auto* slider = dynamic_cast<NGPropValFloat*>(&value);
    // The old bounds are taken before anything is set, so that the comparison at the end is
    // against what the slider showed on entry. A value that is not an NGPropValFloat has no bounds
    // and gets only its number.
    const XJFloatRange old =
        slider ? XJFloatRange(slider->m_fSliderLow, slider->m_fSliderHigh) : XJFloatRange();
    XJFloatRange range(0.0f, 0.0f);
    if (compute.resultID < 0)
        value.SetFloat(0.0f, setterStatus);
    else
    {
        // When the engine has no displayed range, whatever the failed call left in range is
        // discarded. pick still runs then, with valid false, so it must not rely on the bounds in
        // that case.
        if (!frameSet || !frameSet->GetDisplayedScalarRange(compute, range))
            range = XJFloatRange();
        value.SetFloat(pick(range, range.IsValid()), setterStatus);
    }
    // An invalid range never reaches the slider, which then keeps its earlier bounds. For example,
    // a slider at 0 to 1 with a displayed range of 20 to 80 moves to 20 to 80, while a failed
    // lookup leaves it at 0 to 1.
    if (slider && range != old && range.IsValid())
    {
        slider->m_fSliderLow = range.min;
        slider->m_fSliderHigh = range.max;
    }
}

// Expects a real property id: -1 marks an absent role in the table and would match it. The array
// index is the role, so the table must follow the order of the Appearance enum. *role is written
// only on a match.
bool FindAppearance(const int (&idsByRole)[kColor + 1], int propertyID, Appearance* role)
{
    for (int r = 0; r <= kColor; ++r)
        if (idsByRole[r] == propertyID)
        {
            *role = static_cast<Appearance>(r);
            return true;
        }
    return false;
}

// Each setter answers whether the attribute really changed, and that answer is passed on so the
// caller can skip its update work. Visibility, shading and style live in the draw attributes,
// arrows in the vector attributes and colour in the material.
void ApplyAppearance(XJFrameSetPartAttributes& attributes, Appearance role, const NGPropVal& value,
                     bool* changed)
{
    XJPartDrawAttributes& draw = attributes.m_draw;
    bool set = false;
    switch (role)
    {
    case kVisible:
        set = draw.SetVisible(value.GetBool());
        break;
    case kSmooth:
        set = draw.SetSmooth(value.GetBool());
        break;
    case kMesh:
        set = draw.SetMesh(value.GetBool());
        break;
    case kVectors:
        set = attributes.m_vectors.SetDrawVectors(value.GetBool());
        break;
    case kArrowHeads:
        set = attributes.m_vectors.SetDrawArrowHeads(value.GetBool());
        break;
    case kShading:
        set = draw.SetLighting(value.GetBool());
        break;
    case kDrawStyle:
        set = draw.SetDrawStyle(value.GetInt());
        break;
    case kColor:
    {
        // The value holds colour as bytes while the material works with floats, hence the
        // conversion. SetColor's outcome is not consulted, so a colour is reported as changed even
        // when the same one is applied again.
        XJColorF color;
        color.SetFromBytes(value.GetColor());
        attributes.m_material.SetColor(color);
        set = true;
        break;
    }
    }
    if (changed)
        *changed = set;
}

void ReadAppearance(const XJFrameSetPartAttributes& attributes, Appearance role, NGPropVal& value,
                    int* setterStatus)
{
    const XJPartDrawAttributes& draw = attributes.m_draw;
    switch (role)
    {
    case kVisible:
        value.SetBool(draw.m_bVisible, setterStatus);
        break;
    case kSmooth:
        value.SetBool(draw.m_bSmooth, setterStatus);
        break;
    case kMesh:
        value.SetBool(draw.m_bMesh, setterStatus);
        break;
    case kVectors:
        value.SetBool(attributes.m_vectors.m_bDrawVectors, setterStatus);
        break;
    case kArrowHeads:
        value.SetBool(attributes.m_vectors.m_bDrawArrowHeads, setterStatus);
        break;
    case kShading:
        value.SetBool(draw.m_bLighting, setterStatus);
        break;
    case kDrawStyle:
        value.SetInt(draw.m_iDrawStyle, setterStatus);
        break;
    case kColor:
    {
        XJColor bytes;
        bytes.SetFromFloat(attributes.m_material.m_aDiffuse[0]);
        // Must run before SetColor: afterwards the value would equal bytes in every case and the
        // read would always look unchanged. The comparison is done in bytes, so float differences
        // lost in the conversion do not count.
        if (setterStatus)
            *setterStatus = value.GetColor() == bytes ? NGPropVal::kUnchanged : 0;
        value.SetColor(bytes.r, bytes.g, bytes.b);
        break;
    }
    }
}

bool RefreshDisplayModel(XJFrameSet* frameSet)
{
    if (!NGGetActiveView() || !frameSet)
        return false;
    auto* database = dynamic_cast<XJCachingDatabase*>(frameSet->GetDatabase());
    // The cache holds the model as it was exported: a new cut or iso value
    // needs the source's results.
    if (database && database->HasCacheInterface() && database->SwapToOriginalInterface())
        if (XJFrameGenerator* generator = frameSet->GetFrameGenerator())
            generator->GenerateDisplayModel(nullptr, -1, false, false);
    return true;
}

const XJFrame* ShownFrame(const XJFrameSet* frameSet)
{
    if (!frameSet)
        return nullptr;
    const XJView* view = NGGetActiveView();
    // The active view's frame counts only when that view shows this very frame set. A view on
    // another case would otherwise supply a frame of the wrong model.
    if (view && view->GetCurrentFrameSet() == frameSet && view->GetCurrentFrame())
        return view->GetCurrentFrame();
    return frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0) : nullptr;
}

PartStatistics CollectStatistics(const XJDisplayDerivedObject* object)
{
    PartStatistics s;
    if (!object)
        return s;
    // Summed in double, because adding many floats into a float would lose the small ones once the
    // total is large.
    double sum = 0.0;
    for (int i = 0; i < object->GetNumParts(); ++i)
    {
        const XJPart* part = object->GetPart(i);
        if (!part)
            continue;
        ++s.parts;
        s.polygons += part->GetNumPolygons();
        s.nodes += part->GetNumNodes();
        const XJPartScalarResult* result = part->GetScalarResult();
        const XJDataPartScalarResult* data = result ? result->GetDataPartResult() : nullptr;
        const XJFloatArray* values = data ? data->GetValues() : nullptr;
        for (int v = 0; values && v < values->GetNumItems(); ++v)
        {
            const float x = (*values)[v];
            // Undefined values are marked by the largest float.
            if (!(x <= 2.99e38f))
                continue;
            // The first defined value replaces the initial 3.4e38 outright. Without the count test
            // the maximum could never rise above that start. Values 2, 5 and an undefined one give
            // minimum 2, maximum 5, two values and average 3.5.
            if (s.values == 0 || x < s.minimum)
                s.minimum = x;
            if (s.values == 0 || x > s.maximum)
                s.maximum = x;
            sum += x;
            ++s.values;
        }
    }
    // With no defined value the division is skipped and the average stays undefined.
    if (s.values > 0)
        s.average = float(sum / s.values);
    double lengths = 0.0;
    for (int i = 0; i < object->GetNumParts(); ++i)
    {
        const XJPart* part = object->GetPart(i);
        const XJPartVectorResult* result =
            part && part->GetNumVectorResults() > 0 ? part->GetVectorResult(0) : nullptr;
        const XJDataPartVectorResult* data = result ? result->GetDataPartResult() : nullptr;
        const XJVectorArray* vectors = data ? data->GetVectors() : nullptr;
        for (int v = 0; vectors && v < vectors->GetNumItems(); ++v)
        {
            const XJVector& x = (*vectors)[v];
            // One undefined component discards the whole vector, as its length would be
            // meaningless. A vector (3, 4, 0) counts with length 5.
            if (!(x.x <= 2.99e38f && x.y <= 2.99e38f && x.z <= 2.99e38f))
                continue;
            const float length = x.GetLength();
            if (s.vectors == 0 || length < s.vectorMinimum)
                s.vectorMinimum = length;
            if (s.vectors == 0 || length > s.vectorMaximum)
                s.vectorMaximum = length;
            lengths += length;
            ++s.vectors;
        }
    }
    if (s.vectors > 0)
        s.vectorAverage = float(lengths / s.vectors);
    return s;
}

XJString InfoPage(const NGPropertiesCase& viewCase, const char* title, const XJString& name, int id,
                  const XJString& extraRows, const PartStatistics& s)
{
    XJString html = viewCase.MakeSectionHeader(viewCase.Translate(title));
    html += "\n<table><tr>";
    html += viewCase.MakeLabelCells(viewCase.Translate("Name:"), name, XJString(), 0);
    html += "</tr>\n";
    // The table row is closed before this point and a new one opened after it, so extraRows must
    // bring complete rows of its own or be empty.
    html += extraRows;
    html += "<tr>";
    html += viewCase.MakeLabelNumberCells(viewCase.Translate("Scalar min:"), s.minimum);
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelNumberCells(viewCase.Translate("Scalar max:"), s.maximum);
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelNumberCells(viewCase.Translate("Scalar average:"), s.average);
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelNumberCells(viewCase.Translate("Vector min:"), s.vectorMinimum);
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelNumberCells(viewCase.Translate("Vector max:"), s.vectorMaximum);
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelNumberCells(viewCase.Translate("Vector average:"), s.vectorAverage);
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelIntCells(viewCase.Translate("Num. parts:"), s.parts, XJString());
    html += "</tr>\n<tr>";
    html +=
        viewCase.MakeLabelIntCells(viewCase.Translate("Num. polygons:"), s.polygons, XJString());
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelIntCells(viewCase.Translate("Num. nodes:"), s.nodes, XJString());
    html += "</tr>\n<tr>";
    html += viewCase.MakeLabelIntCells(viewCase.Translate("ID:"), id, XJString());
    html += "</tr></table>";
    return html;
}
} // namespace ng_po_derived
