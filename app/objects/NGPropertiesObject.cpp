#include "NGPropertiesObject.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGUILink.h"
#include "NGPropInfo.h"

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOXmlDocument.h"

#include <cstdarg>
#include <new>

NGPropertiesObject::NGPropertiesObject(int classType)
    : XJObject("NGPropertiesObject"), m_iID(-1), m_name(""), m_pObjectClass(nullptr),
      m_bSelected(false), m_iClassType(classType), m_iClassSubType(1), m_bApplying(false)
{
}

NGPropertiesObject::~NGPropertiesObject()
{
    m_values.RemoveAll();
    m_pObjectClass = nullptr;
}

void NGPropertiesObject::ApplyDependencies(NGPropVal*) {}

void NGPropertiesObject::UpdateEnabledStates() {}

void NGPropertiesObject::ApplyName(int*) {}

NGObjectClass* NGPropertiesObject::GetChildObjectClass()
{
    return nullptr;
}

bool NGPropertiesObject::SetSelected(bool selected)
{
    if (m_bSelected == selected)
        return false;
    m_bSelected = selected;
    return true;
}

int NGPropertiesObject::ClearSelection(NGObjectClass* leaveAlone)
{
    int cleared = 0;
    if (m_bSelected)
    {
        m_bSelected = false;
        cleared = m_iClassType;
    }
    NGObjectClass* child = GetChildObjectClass();
    if (child && child != leaveAlone)
        cleared |= child->ClearObjectSelection(leaveAlone);
    return cleared;
}

NGPropInfo* NGPropertiesObject::GetPropInfo(int index) const
{
    return m_pObjectClass ? m_pObjectClass->GetPropInfo(index) : nullptr;
}

XJFrameSet* NGPropertiesObject::GetFrameSet() const
{
    return m_pObjectClass ? m_pObjectClass->GetFrameSet() : nullptr;
}

XJString NGPropertiesObject::InfoPage(const XJResultID& id) const
{
    const NGObjectClassManager* manager =
        m_pObjectClass ? m_pObjectClass->GetManagerOrParents() : nullptr;
    return manager ? manager->GetInfoPage(m_iClassType, id) : XJString();
}

NGPropVal* NGPropertiesObject::FindValue(int propertyID) const
{
    return GetValue(FindValueIndex(propertyID));
}

int NGPropertiesObject::FindValueIndex(int propertyID) const
{
    for (int i = 0; i < m_values.GetNumItems(); ++i)
    {
        const NGPropVal* value = m_values.GetAt(i);
        if (value && value->GetPropertyID() == propertyID)
            return i;
    }
    return -1;
}

void NGPropertiesObject::CreateValues()
{
    if (!m_pObjectClass)
        return;
    m_values.RemoveAll();
    for (int i = 0; i < m_pObjectClass->GetNumPropInfos(); ++i)
    {
        NGPropInfo* info = m_pObjectClass->GetPropInfo(i);
        if (!info)
            break;
        m_values.Add(info->CreateValue(false));
    }
}

void NGPropertiesObject::ReadValues()
{
    for (int i = 0; i < m_values.GetNumItems(); ++i)
    {
        int status = 0;
        ReadValue(i, &status);
        NGPropVal* value = m_values.GetAt(i);
        // A changed driving value has had its rules run by ReadValue.
        if ((status & NGPropVal::kUnchanged) && value && value->GetInfo() &&
            value->GetInfo()->m_bDrives)
            ApplyDependencies(value);
    }
}

bool NGPropertiesObject::IsStoredValue(int index) const
{
    const NGPropVal* value = m_values.GetAt(index);
    if (!value)
        return false;
    const NGPropInfo* info = value->GetInfo();
    if (info && info->m_bDisplayOnly)
        return false;
    return value->GetKind() != NGPropInfo::kVoid;
}

void NGPropertiesObject::ApplyValues()
{
    m_bApplying = true;
    for (int i = 0; i < m_values.GetNumItems(); ++i)
    {
        if (!IsStoredValue(i))
            continue;
        int status = 0;
        ApplyValue(i, &status, nullptr);
    }
    m_bApplying = false;
}

void NGPropertiesObject::RefreshPaneWidget(int propertyID, bool pushValue) const
{
    // Only the pane that shows this object's class has a widget of it, and
    // it shows the selected objects only. While the class reads all its
    // objects again its callers refresh the pane once afterwards; a widget
    // per object and value would cost the square of the objects.
    if (!m_bSelected || !m_pObjectClass || m_pObjectClass->IsReadingAll())
        return;
    NGUILink* link = NGGetUILink();
    if (link && m_pObjectClass && link->IsShownInPropertyPane(m_pObjectClass))
        link->RefreshPropWidgetByID(propertyID, pushValue ? 1 : 0);
}

void NGPropertiesObject::SetValueEnabled(int propertyID, bool enabled, bool pushValue)
{
    NGPropVal* value = FindValue(propertyID);
    if (!value)
        return;
    value->SetEnabled(enabled);
    RefreshPaneWidget(propertyID, pushValue);
}

void NGPropertiesObject::RefreshValue(int propertyID)
{
    if (m_bApplying)
        return;
    const int index = FindValueIndex(propertyID);
    if (index < 0)
        return;
    int status = 0;
    if (ReadValue(index, &status) && !(status & NGPropVal::kUnchanged))
        RefreshPaneWidget(propertyID, true);
}

bool NGPropertiesObject::Save(TiXmlElement* element) const
{
    if (!element)
        return false;
    XJXmlElement::SetAttributeInt(element, "ID", m_iID);
    XJXmlElement::SetAttributeString(element, "Name", m_name);
    XJXmlElement::SetAttributeInt(element, "ClassType", m_iClassType);
    XJXmlElement::SetAttributeInt(element, "ClassSubType", m_iClassSubType);
    for (int i = 0; i < m_values.GetNumItems(); ++i)
    {
        if (!IsStoredValue(i))
            continue;
        const NGPropVal* value = m_values.GetAt(i);
        TiXmlElement* property = XJXmlElement::AddTextElement(element, "Property", "");
        if (!property)
        {
            XJAllocationError("NGPropertiesObject::Save", __FILE__, __LINE__);
            return false;
        }
        XJXmlElement::SetAttributeInt(property, "ID", value->GetPropertyID());
        XJXmlElement::SetAttributeString(property, "Value", value->GetSaveText());
    }
    return SaveExtra(element);
}

bool NGPropertiesObject::SaveExtra(TiXmlElement*) const
{
    return true;
}

void NGPropertiesObject::LoadExtra(const TiXmlElement*) {}

bool NGPropertiesObject::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    bool hasID = false;
    bool hasName = false;
    bool hasType = false;
    bool hasSubType = false;
    const int id = XJXmlElement::GetAttributeInt(element, "ID", -1, &hasID);
    // A blank name is a name still: the attribute only has to be there.
    const char* nameText = element->Attribute("Name");
    hasName = nameText != nullptr;
    const int classType = XJXmlElement::GetAttributeInt(element, "ClassType", 0, &hasType);
    const int subType = XJXmlElement::GetAttributeInt(element, "ClassSubType", 1, &hasSubType);
    if (!hasID || !hasName || !hasType || !hasSubType || classType != m_iClassType)
        return false;
    m_iID = id;
    m_name = nameText;
    m_iClassSubType = subType;
    for (const TiXmlElement* property = element->FirstChildElement("Property"); property;
         property = property->NextSiblingElement("Property"))
    {
        bool found = false;
        const int propertyID = XJXmlElement::GetAttributeInt(property, "ID", -1, &found);
        if (!found)
            return false;
        const char* text = property->Attribute("Value");
        NGPropVal* value = FindValue(propertyID);
        if (text && value)
            value->SetFromSaveText(XJString(text));
    }
    LoadExtra(element);
    return true;
}

int NGPropertiesObject::ReportError(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    m_sRefusal = text;
    // Messages reach the user through the UI link, as the commands' do;
    // without one there is nobody to tell.
    if (NGUILink* link = NGGetUILink())
        link->ReportErrorText(text);
    return 0;
}

bool NGPropertiesObject::Refuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_sRefusal = XJString::FormatV(format, args);
    va_end(args);
    return false;
}

int NGPropertiesObject::ReportEngineError(const XJObject* source, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    m_sRefusal = text;
    // The engine object's held error goes with the text (and is cleared
    // there, as the UI link takes it).
    if (NGUILink* link = NGGetUILink())
        link->ReportEngineError(dynamic_cast<XJErrorBase*>(const_cast<XJObject*>(source)), text);
    return 0;
}
