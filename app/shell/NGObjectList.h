// One entry of the object list at the top of the property pane.
#ifndef NGOBJECTLIST_H
#define NGOBJECTLIST_H

#include "XJOString.h"

#include <memory>
#include <vector>

class NGObjectTypeAndID
{
  public:
    enum
    {
        kSeparator = 0,
        kPlot = 1024,
        kCurve = 2048
    };
    NGObjectTypeAndID(int classType, int objectID, const XJString& name,
                      const XJString& parentName = XJString(""))
        : m_iClassType(classType), m_iObjectID(objectID), m_name(name), m_parentName(parentName)
    {
    }
    int m_iClassType; // 0 for the separator line
    int m_iObjectID;
    XJString m_name;
    XJString m_parentName; // a curve's plot
};

using NGObjectTypeAndIDPtrArray = std::vector<std::unique_ptr<NGObjectTypeAndID>>;

#endif
