// The object class of kind 2: the vector results a view case uses.
#ifndef NGOCVECTOR_H
#define NGOCVECTOR_H

#include "NGObjectClass.h"

class NGOCVector : public NGObjectClass
{
  public:
    NGOCVector();
    ~NGOCVector() override;
    int BuildPropInfoTable() override;
};

#endif
