// The iso-volume commands: new and delete in the active view case.
#ifndef NGCMISOVOLUME_H
#define NGCMISOVOLUME_H

#include "NGCommandModule.h"

class XJString;

class NGCMIsovolume : public NGCommandModule
{
  public:
    NGCMIsovolume();
    ~NGCMIsovolume() override;

    unsigned int New(const XJString& name);
    unsigned int Delete(const XJString& name, bool partial);
};

#endif
