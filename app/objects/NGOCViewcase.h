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
};

#endif
