// The object class of kind 512: the view cases of the project, one per frame set.
#ifndef NGOCVIEWCASE_H
#define NGOCVIEWCASE_H

#include "NGObjectClass.h"

class NGOCViewcase : public NGObjectClass
{
  public:
    NGOCViewcase();
    ~NGOCViewcase() override;
    int BuildPropInfoTable() override;
    // One plain properties object per case: its id and name are what the
    // case commands use.
    NGPropertiesObject* CreatePropertiesObject() override;
};

#endif
