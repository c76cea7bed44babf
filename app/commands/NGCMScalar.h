// The module of the scalar commands: five display switches of the active
// view case that concern scalar results.
#ifndef NGCMSCALAR_H
#define NGCMSCALAR_H

#include "NGCommandModule.h"
#include "XJOParamParser.h"

class NGCMScalar : public NGCommandModule
{
  public:
    NGCMScalar();
    ~NGCMScalar() override;

    // The third state ("*") counts as on.
    unsigned int Nodeaverage(XJTristate on);
    unsigned int Showminmax(XJTristate on);
    unsigned int Showminmaxfromvisitems(XJTristate on);
    unsigned int Colorcontoursbyscalar(XJTristate on);
    unsigned int Annotatecontourlines(XJTristate on);

  private:
    // What one switch does after the case's setter; 0 to 4 in the order above.
    unsigned int Switch(int which, XJTristate on);
};

#endif
