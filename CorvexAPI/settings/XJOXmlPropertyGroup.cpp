// Property groups in XML documents. The element's other readers and
// writers sit with the XML layer; these two know the property table, which
// lives with the settings above it.
#include "XJOXmlDocument.h"

#include "XJOAPIProperties.h"
#include "XJOProperties.h"

#include <cstdio>

// Only the group's own values are written, one Property element each; its sub-groups and type are
// not. The result is 0 when an element cannot be made and 1 otherwise, a null node included.
int XJXmlElement::AddPropertyGroup(TiXmlNode* node, const XJPropertyGroup& group)
{
    if (!node)
        return 1;
    XJAPIProperties* table = XJGetAPIProperties();
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        TiXmlElement* e = AddTextElement(node, "Property", "");
        if (!e)
            return 0;
        if (!value)
            continue;
        // A value the table has a key for is written as bare text, since the reader gets its type
        // from the table record. Without a key the numeric id is written and the type goes before
        // the text: type 6 holding abc becomes 6:abc.
        const XJString key = table ? table->GetKey(value->GetId()) : XJString();
        if (!key.IsEmpty())
        {
            SetAttributeString(e, "ID", key);
            SetAttributeString(e, "Value", value->GetAsText());
        }
        else
        {
            SetAttributeString(e, "ID", XJString::Format("%d", value->GetId()));
            SetAttributeString(e, "Value", XJString::Format("%d:%s", value->GetType(),
                                                            ~value->GetAsText()));
        }
    }
    return 1;
}

// False means a null group or a value that could not be added; values added before that stay in
// the group.
bool XJXmlElement::GetPropertyGroup(const TiXmlNode* node, XJPropertyGroup* group)
{
    if (!group)
        return false;
    XJAPIProperties* table = XJGetAPIProperties();
    for (TiXmlElement* e = FirstChildElement(node, "Property"); e;
         e = e->NextSiblingElement("Property"))
    {
        const XJString idText = GetAttributeString(e, "ID", "");
        const XJString valueText = GetAttributeString(e, "Value", "");
        const XJAPIPropertyRecord* record = table ? table->FindRecordForValue(idText) : nullptr;
        if (record)
        {
            XJPropertyValue* value = group->AddValue(record->m_iId, false);
            if (!value)
                return false;
            value->SetFromText(valueText, record->m_iType);
            continue;
        }
        int id = 0;
        if (!XJReadInt(idText, &id))
            id = 0;
        // An id that is neither in the table nor an application id is passed over, so the
        // remaining properties still load.
        if (!XJIsApplicationPropertyID(id))
            continue;
        XJPropertyValue* value = group->AddValue(id, false);
        if (!value)
            return false;
        XJString typeText(valueText);
        XJString content;
        const int colon = valueText.Find(':');
        // Undoes the writer's type prefix: 6:abc gives type 6 and content abc. Without a colon the
        // whole text is tried as the type and the content stays empty.
        if (colon >= 0)
        {
            typeText = valueText.Left(colon);
            content = valueText.Mid(colon + 1);
        }
        int type = 6;
        if (!XJReadInt(typeText, &type))
            type = 6;
        value->SetFromText(content, type);
    }
    return true;
}
