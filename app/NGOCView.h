// The object class of kind 256: the 3D views of the project.
#ifndef NGOCVIEW_H
#define NGOCVIEW_H

#include "NGObjectClass.h"

class NGOCView : public NGObjectClass
{
  public:
    NGOCView();
    ~NGOCView() override;
    int BuildPropInfoTable() override;
};

#endif
