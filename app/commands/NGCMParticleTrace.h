// The particle-trace commands: a new single trace or box of traces in the
// active view case, deleting one by name, and writing the traces of the
// active view's current frame to a text file.
#ifndef NGCMPARTICLETRACE_H
#define NGCMPARTICLETRACE_H

#include "NGCommandModule.h"

#include "XJOString.h"

class NGCMParticleTrace : public NGCommandModule
{
  public:
    NGCMParticleTrace();
    ~NGCMParticleTrace() override;

    // Types: 1 single, 2 rectangle (refused), 4 box. A blank name takes the
    // type's name; the name is made unique in the class.
    unsigned int New(const XJString& name, int type);
    unsigned int Delete(const XJString& name, bool partial);
    unsigned int Exportdata(const XJString& fileName);

    // The type of the command's word: "basic" and "single" 1, "rectangle"
    // 2, "box" 4 (their translations, lower-cased); any other word 1.
    static int TypeOfWord(const XJString& word);
};

#endif
