// The module of the import command: an image file into the engine's image
// registry, where logos and textures find it by its file name.
#ifndef NGCMIMPORT_H
#define NGCMIMPORT_H

#include "NGCommandModule.h"

class NGCMImport : public NGCommandModule
{
  public:
    NGCMImport();
    ~NGCMImport() override;

    unsigned int Image(const XJString& fileName);
};

#endif
