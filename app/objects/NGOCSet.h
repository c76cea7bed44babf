// The object class of kind 16: the element and node sets of a view case's database.
#ifndef NGOCSET_H
#define NGOCSET_H

#include "NGObjectClass.h"

class NGOCSet : public NGObjectClass
{
  public:
    NGOCSet();
    ~NGOCSet() override;
    int BuildPropInfoTable() override;
};

#endif
