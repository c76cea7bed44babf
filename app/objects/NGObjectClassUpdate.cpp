// Passing a class's changes on to the view and the panes, and the questions
// the property editor and the workspace ask of its objects.
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectKinds.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOSort.h"
#include "XJOTrace.h"

#include <vector>

void NGObjectClass::RefreshAllObjects()
{
    // Must stay a named local: it has to live through the whole loop, and an unnamed temporary
    // would end at once.
    NGObjectClassReadingAll reading(this);
    for (auto& object : m_objects)
    {
        // Values come first, so that UpdateEnabledStates() sees each object after its reading.
        object->ReadValues();
        object->UpdateEnabledStates();
    }
}

void NGObjectClass::RefreshEnabledStates()
{
    for (auto& object : m_objects)
        object->UpdateEnabledStates();
}

// Reads one property again on every object that has it. An unknown ID does nothing, and
// UpdateEnabledStates() is not called here.
void NGObjectClass::RefreshProperty(int propertyID)
{
    if (!FindPropInfo(propertyID))
        return;
    NGObjectClassReadingAll reading(this);
    for (auto& object : m_objects)
    {
        const int index = object->FindValueIndex(propertyID);
        if (index >= 0)
            object->ReadValue(index, nullptr);
    }
}

// Each bit of the mask asks for one step, and the steps run in the order written, not in bit
// order: 0x03 updates the legend, then the display model. A failure in either returns false and
// skips all later steps. SetPropertyValueAt() joins the masks of the objects it changed, so one
// call serves them all.
bool NGObjectClass::UpdateView(int updateMask)
{
    NGUILink* link = NGGetUILink();
    XJFrameSet* frameSet = m_pFrameSet;
    if ((updateMask & 0x02) && frameSet && !frameSet->UpdatePartLegend())
    {
        ReportEngineError(frameSet, "Error updating part legend");
        return false;
    }
    // A case without a database (a new view's) has no display model to
    // make again: nothing to fail at.
    if ((updateMask & 0x01) && frameSet && frameSet->GetFrameGenerator() &&
        frameSet->GetFrameGenerator()->GetDatabase())
    {
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        if (!generator->GenerateDisplayModel(nullptr, -1, false, false))
        {
            ReportEngineError(generator, "Error generating display model");
            return false;
        }
    }
    if (updateMask & 0x10)
    {
        // Comes after the display model is made, so that the objects read the state the generation
        // left.
        RefreshAllObjects();
        // The pane shows the class whose objects are selected.
        if (link && HasSelectedObjects())
            link->ShowUpdatePropWidgetPane();
    }
    if ((updateMask & 0x08) && frameSet)
    {
        if (XJCutPlaneManager* cuts = frameSet->GetCutPlaneManager())
            cuts->GetList().Bump(false);
        if (XJIsoSurfaceManager* isos = frameSet->GetIsoSurfaceManager())
            isos->GetList().Bump(false);
        if (XJCutSurfaceManager* surfaces = frameSet->GetCutSurfaceManager())
            surfaces->GetList().Bump(false);
    }
    if ((updateMask & 0x04) && link)
        link->ResultVariableChanged();
    if ((updateMask & 0x20) && link)
        link->UpdateProjectWorkspace();
    // Unlike the 0x10 step, this shows the pane even when no object of the class is selected.
    if ((updateMask & 0x40) && link)
        link->ShowUpdatePropWidgetPane();
    return true;
}

void NGObjectClass::Dump() const
{
    XJTracePrintf(">>>>NGObjectClass");
    XJTracePrintf("  m_classTypeID: %d (%s)", m_iTypeID, ~NGObjectKindDisplayName(m_iTypeID));
    XJTracePrintf("  #objects:      %d", GetNumPropertiesObjects());
}

// Returns the pointer held by the first selected object that has a value, not a copy. Values 2, 2
// and 5 give the first 2 with allEqual false; with no object selected the result is null and
// allEqual is false too.
const NGPropVal* NGObjectClass::GetCommonValue(int entryIndex, bool* allEqual,
                                               bool* someDisabled) const
{
    if (allEqual)
        *allEqual = false;
    if (someDisabled)
        *someDisabled = false;
    if (entryIndex < 0 || entryIndex >= GetNumPropInfos())
        return nullptr;
    const NGPropVal* first = nullptr;
    for (const auto& object : m_objects)
    {
        if (!object->IsSelected())
            continue;
        const NGPropVal* value = object->GetValue(entryIndex);
        if (!value)
            continue;
        if (!value->IsEnabled() && someDisabled)
            *someDisabled = true;
        if (!first)
            first = value;
        else if (!first->IsEqual(value))
            return first;
    }
    if (first && allEqual)
        *allEqual = true;
    return first;
}

bool NGObjectClass::GetDisplayOrder(XJIntArray& order) const
{
    const int n = GetNumPropertiesObjects();
    if (n == 0)
        return true;
    order.SetSize(0);
    if (!m_bSortedDisplay)
    {
        for (int i = 0; i < n; ++i)
            order.Add(i);
        return true;
    }
    std::vector<XJString> names(static_cast<size_t>(n));
    std::vector<int> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        names[static_cast<size_t>(i)] = m_objects[static_cast<size_t>(i)]->GetName();
    // Only the index list is sorted: m_objects keeps its own order, and the result holds positions
    // in it.
    XJSortIndexByString(names.data(), index.data(), n);
    for (int i = 0; i < n; ++i)
        order.Add(index[static_cast<size_t>(i)]);
    return true;
}
