// The module of the plot commands. Built so far: a new plot with its
// window, making a plot active, and saving the selected plot as an image;
// the other plot commands answer that they are not available.
#ifndef NGCMPLOT_H
#define NGCMPLOT_H

#include "NGCommandModule.h"

class NGCMPlot : public NGCommandModule
{
  public:
    NGCMPlot();
    ~NGCMPlot() override;

    // 256 on success, 16 on error, 17 without a project.
    unsigned int New(const XJString& name);
    // By part of the name.
    unsigned int Activate(const XJString& name);
    unsigned int Saveimage(const XJString& fileName, const XJString& format);
};

#endif
