// The project file's plots: each plot window with its curves, the view
// case and states each curve was made from, and the points of a derived
// curve.
#include "NGObjectClass.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGProjectFileShared.h"
#include "NGPropertiesObject.h"

#include "XJOStringArray.h"

#include <tinyxml.h>

#include <memory>
#include <vector>
#include <new>

namespace ng_project_file
{

// A derived curve has no source to compute its points from again: its
// abscissae and values are written out, each with the digits that read
// back to the same float (FLT_MAX, the mark of a point without a value,
// included).
bool AddExactFloats(TiXmlElement* parent, const char* name, const XJFloatArray& values)
{
    XJStringArray texts;
    for (int i = 0; i < values.GetNumItems(); ++i)
        if (!texts.Add(XJString::Format("%.9g", static_cast<double>(values[i]))))
            return false;
    return XJXmlElement::AddStringArray(parent, name, texts);
}

bool SaveCurveValues(TiXmlElement* element, const NGPOCurve& curve)
{
    return AddExactFloats(element, "XValues", curve.GetXValues()) &&
           AddExactFloats(element, "YValues", curve.GetYValues());
}

// The points a derived curve was saved with; a damaged element gives the
// points both arrays hold.
void RestoreCurveValues(const TiXmlElement* element, NGPOCurve& curve)
{
    XJFloatArray x;
    XJFloatArray y;
    XJXmlElement::GetFloatArray(element, "XValues", &x);
    XJXmlElement::GetFloatArray(element, "YValues", &y);
    if (x.GetNumItems() == y.GetNumItems())
    {
        curve.SetValues(x, y);
        return;
    }
    const int n = x.GetNumItems() < y.GetNumItems() ? x.GetNumItems() : y.GetNumItems();
    XJFloatArray commonX;
    XJFloatArray commonY;
    for (int i = 0; i < n; ++i)
        if (!commonX.SetGrow(i, x[i]) || !commonY.SetGrow(i, y[i]))
            return;
    curve.SetValues(commonX, commonY);
}

// Beside the ids of a curve's results and states, the names the file gave
// them (and the states' reference values), by which an open over a file that
// numbers them otherwise finds them again.
bool SaveSourceNames(TiXmlElement* element, NGPOCurve& curve)
{
    TiXmlElement* results = AddElement(element, "ResultNames");
    if (!results)
        return false;
    for (int y = 0; y < 2; ++y)
    {
        const NGPOCurve::KeptResult& kept = curve.GetKeptResult(y == 1);
        if (kept.id < 0 || kept.kind < 0)
            continue;
        TiXmlElement* result = AddElement(results, y == 1 ? "Y" : "X");
        if (!result)
            return false;
        XJXmlElement::SetAttributeInt(result, "ID", kept.id);
        XJXmlElement::SetAttributeInt(result, "Kind", kept.kind);
        XJXmlElement::SetAttributeString(result, "Name", kept.name);
    }
    TiXmlElement* states = AddElement(element, "StateNames");
    if (!states)
        return false;
    for (const NGStoredState& kept : curve.GetKeptStates())
    {
        TiXmlElement* state = AddElement(states, "State");
        if (!state)
            return false;
        XJXmlElement::SetAttributeInt(state, "ID", kept.id);
        XJXmlElement::SetAttributeString(state, "Name", kept.name);
        if (kept.hasValue)
            XJXmlElement::SetAttributeString(
                state, "ReferenceValue", XJString::Format("%.9g", static_cast<double>(kept.value)));
    }
    return true;
}

// The names a workspace kept for the ids the curve was given; an older one
// keeps none, and the ids alone then stand.
void RestoreSourceNames(const TiXmlElement* element, NGPOCurve& curve)
{
    if (const TiXmlElement* results = XJXmlElement::FirstChildElement(element, "ResultNames"))
        for (int y = 0; y < 2; ++y)
        {
            const TiXmlElement* result =
                XJXmlElement::FirstChildElement(results, y == 1 ? "Y" : "X");
            const XJResultID& held = y == 1 ? curve.GetYResult() : curve.GetXResult();
            if (result && XJXmlElement::GetAttributeInt(result, "ID", -1) == held.resultID)
                curve.SetKeptResult(y == 1, XJXmlElement::GetAttributeInt(result, "Kind", -1),
                                    XJXmlElement::GetAttributeString(result, "Name", ""));
        }
    const TiXmlElement* states = XJXmlElement::FirstChildElement(element, "StateNames");
    if (!states)
        return;
    std::vector<NGStoredState> kept;
    for (const TiXmlElement* state = XJXmlElement::FirstChildElement(states, "State"); state;
         state = XJXmlElement::NextSiblingElement(state, "State"))
    {
        NGStoredState stored;
        stored.id = XJXmlElement::GetAttributeInt(state, "ID", -1);
        stored.name = XJXmlElement::GetAttributeString(state, "Name", "");
        stored.value =
            XJXmlElement::GetAttributeFloat(state, "ReferenceValue", 0.0f, &stored.hasValue);
        kept.push_back(stored);
    }
    // Kept only for the very states the curve holds.
    const XJIntArray& ids = curve.GetStateIDs();
    if (kept.size() != static_cast<size_t>(ids.GetNumItems()))
        return;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (kept[static_cast<size_t>(i)].id != ids[i])
            return;
    curve.SetKeptStates(kept);
}

// One "Plot2D" element: the plot, then a "Curve" per curve with the view
// case, the states and the length-plot path it was made from.
bool SavePlot(TiXmlElement* root, NGPropertiesObject* object)
{
    TiXmlElement* element = AddElement(root, "Plot2D");
    if (!element || !object->Save(element))
        return false;
    auto* plot = dynamic_cast<NGPOPlot*>(object);
    for (int c = 0; plot && c < plot->GetNumCurves(); ++c)
    {
        NGPOCurve* curve = plot->GetCurve(c);
        if (!curve)
            continue;
        TiXmlElement* child = AddElement(element, "Curve");
        if (!child)
            return false;
        XJXmlElement::SetAttributeInt(child, "ViewCaseID", curve->GetSavedViewCaseID());
        if (!XJXmlElement::AddIntArray(child, "StateSpec", curve->GetStateIDs()))
            return false;
        if (TiXmlElement* states = XJXmlElement::FirstChildElement(child, "StateSpec"))
            XJXmlElement::SetAttributeInt(states, "ResultCaseID", curve->GetLoadCaseID());
        if (!curve->Save(child) || !curve->WriteLengthPlotSpec(child))
            return false;
        if (curve->GetKind() != NGPOCurve::kDerived && curve->GetKind() != NGPOCurve::kXJFSeries &&
            curve->GetKind() != NGPOCurve::kCutplaneArea && !SaveSourceNames(child, *curve))
            return false;
        if (curve->GetKind() == NGPOCurve::kDerived && !SaveCurveValues(child, *curve))
            return false;
    }
    return true;
}

// The plot of a "Plot2D" element with its window and curves; false only
// when memory runs out. A plot whose element is not one is skipped.
bool RestorePlot(NGObjectClass* plots, const TiXmlElement* element)
{
    std::unique_ptr<NGPOPlot> plot(new (std::nothrow) NGPOPlot);
    if (!plot || !plot->GetCurveClass())
        return false;
    plot->SetObjectClass(plots);
    plot->CreateValues();
    // The window is the plot manager's under the plot's id: the id comes
    // first.
    if (!plot->Load(element) || plots->FindPropertiesObject(plot->GetID()))
        return true;
    NGPOPlot* placed = plot.release();
    plots->AddPropertiesObject(placed);
    placed->CreatePlotWindow();
    placed->ShowStoredAxisRanges();
    placed->ApplyValues();
    NGOCCurve* curves = placed->GetCurveClass();
    for (const TiXmlElement* child = XJXmlElement::FirstChildElement(element, "Curve"); child;
         child = XJXmlElement::NextSiblingElement(child, "Curve"))
    {
        const int kind = XJXmlElement::GetAttributeInt(child, "ClassSubType", NGPOCurve::kHistory);
        std::unique_ptr<NGPOCurve> curve(new (std::nothrow) NGPOCurve(kind));
        if (!curve)
            return false;
        curve->SetObjectClass(curves);
        curve->SetPlot(placed);
        curve->SetViewCaseID(XJXmlElement::GetAttributeInt(child, "ViewCaseID", -1));
        curve->CreateValues();
        if (!curve->Load(child) || curves->FindPropertiesObject(curve->GetID()))
            continue;
        curve->SetTitle(curve->GetName());
        if (const TiXmlElement* states = XJXmlElement::FirstChildElement(child, "StateSpec"))
        {
            XJIntArray ids;
            XJXmlElement::GetIntArray(child, "StateSpec", &ids);
            curve->SetStates(XJXmlElement::GetAttributeInt(states, "ResultCaseID", -1), ids);
        }
        if (curve->GetKind() == NGPOCurve::kLength)
        {
            curve->ReadLengthPlotSpec(XJXmlElement::FirstChildElement(child, "LengthPlotSpec"));
            curve->SetupLengthPath();
        }
        if (curve->GetKind() == NGPOCurve::kDerived)
            RestoreCurveValues(child, *curve);
        NGPOCurve* added = curve.release();
        curves->AddPropertiesObject(added);
        placed->AddCurveToWindow(added);
        added->SetUpdateSuspended(true);
        added->ApplyValues();
        RestoreSourceNames(child, *added);
        added->SetUpdateSuspended(false);
        added->SetChanged();
        added->UpdateCurveData();
    }
    placed->ApplyAxisRanges();
    placed->Update3DViewPlot();
    placed->UpdateTitles();
    return true;
}

} // namespace ng_project_file
