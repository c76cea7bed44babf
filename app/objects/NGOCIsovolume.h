// The object class of kind 8192: the iso-volumes of a view case.
#ifndef NGOCISOVOLUME_H
#define NGOCISOVOLUME_H

#include "NGObjectClass.h"

class NGOCIsovolume : public NGObjectClass
{
  public:
    NGOCIsovolume();
    ~NGOCIsovolume() override;
    int BuildPropInfoTable() override;
};

#endif
