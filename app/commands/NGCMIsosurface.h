// The iso-surface commands: new and delete in the active view case.
#ifndef NGCMISOSURFACE_H
#define NGCMISOSURFACE_H

#include "NGCommandModule.h"

class XJString;

class NGCMIsosurface : public NGCommandModule
{
  public:
    NGCMIsosurface();
    ~NGCMIsosurface() override;

    unsigned int New(const XJString& name);
    unsigned int Delete(const XJString& name, bool partial);
};

#endif
