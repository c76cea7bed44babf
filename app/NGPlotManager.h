// The container of the project's plot windows. Plot windows join with the
// 2D plots; until then the container stays empty and every lookup answers
// none.
#ifndef NGPLOTMANAGER_H
#define NGPLOTMANAGER_H

#include <vector>

class NGPlot;

class NGPlotManager
{
  public:
    NGPlotManager();
    ~NGPlotManager();
    NGPlotManager(const NGPlotManager&) = delete;
    NGPlotManager& operator=(const NGPlotManager&) = delete;

    // -1 when no plot is active.
    int GetActivePlotID() const { return m_iActivePlotID; }
    // Null when the active id names no plot.
    NGPlot* GetActivePlot() const;
    int GetNumPlots() const { return static_cast<int>(m_plots.size()); }
    // Null outside 0 .. GetNumPlots() - 1.
    NGPlot* GetPlot(int index) const;
    NGPlot* GetPlotByID(int id) const;

  private:
    std::vector<NGPlot*> m_plots; // not owned until plot windows exist
    int m_iActivePlotID;
};

#endif
