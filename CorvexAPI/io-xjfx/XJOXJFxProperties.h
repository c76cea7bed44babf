// Property groups as XJFx properties documents: each sub-group of a group
// becomes one element tagged with the context name of its type, holding its
// target ids and its property values; reading builds the sub-groups again.
#ifndef XJOXJFXPROPERTIES_H
#define XJOXJFXPROPERTIES_H

#include "XJOError.h"
#include "XJOString.h"

class XJPropertyGroupAPI;
class XJXmlDocument;

class XJXJFxProperties : public XJErrorBase
{
  public:
    XJXJFxProperties();
    ~XJXJFxProperties() override;

    // Writes the group's sub-groups (not the group's own values).
    bool CreateXml(XJXmlDocument* document, const XJPropertyGroupAPI* group);
    // Empties the group, then fills it with the document's sub-groups.
    bool ParseXml(XJXmlDocument* document, XJPropertyGroupAPI* group);

    // "XJ_CT_..." for a named type, else the number.
    static XJString GetContextName(int type);
    // The type of a context name; other texts read as a number, 0 when none.
    static int GetContextType(const XJString& name);
};

#endif
