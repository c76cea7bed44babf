#include "NGPlotManager.h"

#include <cstddef>

NGPlotManager::NGPlotManager() : m_iActivePlotID(-1) {}

NGPlotManager::~NGPlotManager() = default;

NGPlot* NGPlotManager::GetActivePlot() const
{
    return GetPlotByID(m_iActivePlotID);
}

NGPlot* NGPlotManager::GetPlot(int index) const
{
    if (index < 0 || index >= GetNumPlots())
        return nullptr;
    return m_plots[static_cast<size_t>(index)];
}

// Plots carry their ids once plot windows exist; none is held before.
NGPlot* NGPlotManager::GetPlotByID(int id) const
{
    (void)id;
    return nullptr;
}
