// A properties object over no engine object: it lets an object class build
// and hand out its property tables (for the help set) without a model.
// Nothing is ever applied to or read from an engine object through it.
#ifndef NGDUMMYPROPERTIESOBJECT_H
#define NGDUMMYPROPERTIESOBJECT_H

#include "NGPropertiesObject.h"

class NGDummyPropertiesObject : public NGPropertiesObject
{
  public:
    explicit NGDummyPropertiesObject(int classType = 0) : NGPropertiesObject(classType) {}

    bool ApplyValue(int, int*, int*) override
    {
        return Refuse("The object stands for no engine object");
    }
    bool ReadValue(int, int*) override { return false; }
};

#endif
