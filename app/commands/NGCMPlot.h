// The module of the plot commands: a new plot with its window, a plot made
// from a file of 2D series, making a plot active or selecting the active
// one, deleting a plot, reloading every curve, and, for the selected plot,
// saving it as an image, exporting its data and sizing its window.
#ifndef NGCMPLOT_H
#define NGCMPLOT_H

#include "NGCommandModule.h"
#include "NGPlotCommands.h"

class NGPOPlot;
class NGPropertiesObject;

class NGCMPlot : public NGCommandModule, public NGPlotCommands
{
  public:
    NGCMPlot();
    ~NGCMPlot() override;

    // 256 on success, 16 on error, 17 without a project.
    unsigned int New(const XJString& name) override;
    // By part of the name.
    unsigned int Activate(const XJString& name) override;
    // 256 when the selection changed, 257 when not.
    unsigned int Activeselect();
    // By the exact name.
    unsigned int Delete(const XJString& name);
    // By the plot's object id (the workspace's rows); not logged by name
    // lookups, so a renamed plot is still found.
    unsigned int DeleteByID(int id);
    unsigned int ActivateByID(int id);
    unsigned int Newxjf(const XJString& fileName);
    unsigned int Reload();
    unsigned int Saveimage(const XJString& fileName, const XJString& format) override;
    unsigned int Exportdata(const XJString& fileName, const XJString& curves,
                            const XJString& format, const XJString& separator,
                            const XJString& header);
    unsigned int Setsize(int width, int height);

  private:
    // The one selected plot; null after "No plot selected".
    NGPOPlot* SelectedPlot();
    // The plot object of a new plot with its window, selected and active;
    // null after the error is reported.
    NGPOPlot* AddPlot(const XJString& name, XJString* finalName);
    unsigned int ActivatePlot(NGPropertiesObject* plot, const XJString& typedName);
    unsigned int DeletePlot(NGPropertiesObject* plot);
};

#endif
