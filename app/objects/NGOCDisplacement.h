// The object class of kind 4: the displacement a view case's frames use.
#ifndef NGOCDISPLACEMENT_H
#define NGOCDISPLACEMENT_H

#include "NGObjectClass.h"

class NGOCDisplacement : public NGObjectClass
{
  public:
    NGOCDisplacement();
    ~NGOCDisplacement() override;
    int BuildPropInfoTable() override;
};

#endif
