// The object class of kind 1: the scalar results a view case uses.
#ifndef NGOCSCALAR_H
#define NGOCSCALAR_H

#include "NGObjectClass.h"

class NGOCScalar : public NGObjectClass
{
  public:
    NGOCScalar();
    ~NGOCScalar() override;
    int BuildPropInfoTable() override;
};

#endif
