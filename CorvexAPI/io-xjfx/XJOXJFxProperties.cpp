/*
 * Converts a property group's direct subgroups to XML elements and back. Each element carries an
 * ID, a type name, a list of target IDs and the subgroup's own properties. Writing and reading
 * share one name table, so a type written by CreateXml is resolved to the same number by ParseXml.
 * The group passed in is only a container: its own ID, type and values are not written, and
 * reading replaces them.
 */
#include "XJOXJFxProperties.h"

#include "XJOPropertyGroupAPI.h"
#include "XJOXJFxXmlDocument.h"

#include <cstdio>
#include <new>

namespace XJXJFxPropertiesImpl
{
// Types 100 to 128; 106 has no name.
const char* const kContextNames[] = {
    "XJ_CT_VIEW_CASE",
    "XJ_CT_VIEW_SETTINGS",
    "XJ_CT_BACKGROUND",
    "XJ_CT_ANIMATION_CONTROL",
    "XJ_CT_ANIMATION_FRAME",
    "XJ_CT_NAVIGATION_SETUP",
    nullptr,
    "XJ_CT_FRAME_SET_ATTRIBUTES",
    "XJ_CT_SCALAR_SETTINGS",
    "XJ_CT_VECTOR_SETTINGS",
    "XJ_CT_COLOR_LEGEND_SETTINGS",
    "XJ_CT_COLOR_LEGEND_LEVEL",
    "XJ_CT_CLIPPING_SETTINGS",
    "XJ_CT_SET_ATTRIBUTES",
    "XJ_CT_FRAME_GENERATOR_SETTINGS",
    "XJ_CT_CUTPLANE",
    "XJ_CT_ISO_SURFACE",
    "XJ_CT_PARTICLE_TRACE",
    "XJ_CT_PARTICLE_TRACE_ATTRIBUTES",
    "XJ_CT_PART_ATTRIBUTES",
    "XJ_CT_MIRROR_SETTINGS",
    "XJ_CT_CUT_SURFACE",
    "XJ_CT_VIEW_TEXT",
    "XJ_CT_ANNOTATION",
    "XJ_CT_PARTICLE_TRACE_METHOD",
    "XJ_CT_EMBEDDED_2D_PLOT",
    "XJ_CT_EMBEDDED_2D_PLOT_CURVE",
    "XJ_CT_NAVIGATION_CUBE",
    "XJ_CT_LIGHTING",
};
const int kFirstType = 100;
// Taken from the table, so the range checks follow when a name is appended. An entry's position is
// its type minus 100, so removing the null slot would shift every later type by one.
const int kNumTypes = static_cast<int>(sizeof kContextNames / sizeof kContextNames[0]);
} // namespace XJXJFxPropertiesImpl

XJXJFxProperties::XJXJFxProperties() {}

XJXJFxProperties::~XJXJFxProperties() {}

XJString XJXJFxProperties::GetContextName(int type)
{
    using namespace XJXJFxPropertiesImpl;
    const int i = type - kFirstType;
    // The null test sends 106 to the numeric form: 107 gives index 7 and a name, while 106 and 129
    // give "106" and "129".
    if (i >= 0 && i < kNumTypes && kContextNames[i])
        return XJString(kContextNames[i]);
    return XJString::Format("%d", type);
}

int XJXJFxProperties::GetContextType(const XJString& name)
{
    using namespace XJXJFxPropertiesImpl;
    for (int i = 0; i < kNumTypes; ++i)
        if (kContextNames[i] && name == kContextNames[i])
            return kFirstType + i;
    // Reads back the numeric form that GetContextName falls back to.
    int type = 0;
    char rest = 0;
    // " %d " with nothing but blanks around the number.
    if (std::sscanf(~name, " %d %c", &type, &rest) != 1)
        return 0;
    return type;
}

bool XJXJFxProperties::CreateXml(XJXmlDocument* document, const XJPropertyGroupAPI* group)
{
    const char* method = "XJXJFxProperties::CreateXml";
    if (!document || !group)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    TiXmlElement* root = XJXmlElement::AddChildElement(document, "XJPropertyGroupAPICollection",
                                                       -1, XJ_XJFX_NAMESPACE);
    if (!root)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int i = 0; i < group->GetNumSubGroups(); ++i)
    {
        const XJPropertyGroup* sub = group->GetSubGroup(i);
        // Null entries leave no element behind.
        if (!sub)
            continue;
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "XJPropertyGroupAPI", "");
        if (!e)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJXmlElement::SetAttributeInt(e, "ID", sub->GetId());
        XJXmlElement::SetAttributeString(e, "XJClassType", GetContextName(sub->GetType()));
        TiXmlElement* contexts = XJXmlElement::AddTextElement(e, "Contextlist", "");
        if (!contexts)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // Only subgroups of the API class have target IDs; for others Contextlist stays empty.
        const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(sub);
        if (api)
        {
            const XJIntArray& ids = api->GetTargetIDs();
            for (int k = 0; k < ids.GetNumItems(); ++k)
                if (!XJXmlElement::AddTextElement(contexts, XJString::Format("Value%d", k),
                                                  XJString::Format("%d", ids[k])))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        XJXmlElement::AddPropertyGroup(e, *sub);
    }
    return !document->Error();
}

bool XJXJFxProperties::ParseXml(XJXmlDocument* document, XJPropertyGroupAPI* group)
{
    const char* method = "XJXJFxProperties::ParseXml";
    if (!group)
        return false;
    // Clearing comes before the root check, so a missing document or root succeeds with an empty
    // group.
    group->RemoveAllSubGroups();
    group->RemoveAllValues();
    // Fixed values, since the document holds none for the container; 100 is XJ_CT_VIEW_CASE.
    group->SetId(1);
    group->SetGroupType(100);
    TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root)
        return true;
    for (TiXmlElement* e = root->FirstChildElement("XJPropertyGroupAPI"); e;
         e = e->NextSiblingElement("XJPropertyGroupAPI"))
    {
        XJPropertyGroupAPI* sub = new (std::nothrow) XJPropertyGroupAPI;
        if (!sub || !group->AddGroup(sub))
        {
            // A subgroup that was not added still belongs to this function; deleting null is
            // harmless when the allocation itself failed.
            delete sub;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        // A missing type attribute becomes 0, a missing ID -1.
        sub->SetGroupType(GetContextType(XJXmlElement::GetAttributeString(e, "XJClassType", "")));
        sub->SetId(XJXmlElement::GetAttributeInt(e, "ID", -1));
        TiXmlElement* contexts = e->FirstChildElement("Contextlist");
        if (contexts)
        {
            XJIntArray ids;
            // IDs are taken in element order whatever the child names, so the number in "Value0"
            // is not consulted. Text that doesn't start with a number is skipped.
            for (TiXmlElement* c = contexts->FirstChildElement(); c; c = c->NextSiblingElement())
            {
                int id = 0;
                if (std::sscanf(~XJXmlElement::GetText(c), "%d", &id) == 1)
                    ids.Add(id);
            }
            if (ids.GetNumItems() > 0)
                sub->CopyTargetIDs(ids);
        }
        XJXmlElement::GetPropertyGroup(e, sub);
    }
    return true;
}
