// The object class of kind 1024: the 2D plot windows of the project.
#ifndef NGOCPLOT_H
#define NGOCPLOT_H

#include "NGObjectClass.h"

class NGOCPlot : public NGObjectClass
{
  public:
    NGOCPlot();
    ~NGOCPlot() override;
    int BuildPropInfoTable() override;

  protected:
    // A plot object owning its curve class.
    NGPropertiesObject* CreatePropertiesObject() override;
};

#endif
