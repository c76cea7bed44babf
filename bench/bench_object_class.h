// An object class in its barest form for the application benches: objects
// of type 8 that take and give any value, a table of one property, so what
// is timed is the class's own bookkeeping.
#pragma once

#include "NGObjectClass.h"
#include "NGPropertiesObject.h"

namespace BenchObjectClass
{
class Object : public NGPropertiesObject
{
  public:
    Object() : NGPropertiesObject(8) {}
    bool ApplyValue(int, int*, int*) override { return true; }
    bool ReadValue(int, int*) override { return true; }
};

class Parts : public NGObjectClass
{
  public:
    Parts() : NGObjectClass(8) {}
    int BuildPropInfoTable() override { return 1; }

  protected:
    NGPropertiesObject* CreatePropertiesObject() override { return new Object; }
};
} // namespace BenchObjectClass
