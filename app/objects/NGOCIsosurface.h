// The object class of kind 64: the iso-surfaces of a view case.
#ifndef NGOCISOSURFACE_H
#define NGOCISOSURFACE_H

#include "NGObjectClass.h"

class NGOCIsosurface : public NGObjectClass
{
  public:
    NGOCIsosurface();
    ~NGOCIsosurface() override;
    int BuildPropInfoTable() override;
};

#endif
