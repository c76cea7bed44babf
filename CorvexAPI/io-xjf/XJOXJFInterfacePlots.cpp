// The 2D plots of an XJF file, offered through the plot slots of the data
// interface.
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFInterface.h"
#include "XJOXJFParser.h"

// Serves the plot slots from two kinds of parser block under one numbering: data blocks take the
// first plot indices and series blocks follow, so with 3 data and 2 series blocks plot 4 is series
// block 1. The two block getters turn a plot index into a loaded block, and an index matches one
// kind at most. The slots for names, counts and units go through GetPlotBlocks, which drops a load
// error, while GetPlotValues calls the getters itself and leaves the error set. Without a parser
// there are no plots, and the slots answer 0, -1, false or something empty.
int XJDataXJFInterface::GetNumPlots()
{
    if (!m_pParser)
        return 0;
    return m_pParser->GetNumBlocks(XJF_BLOCK_2DPLOTDATA) +
           m_pParser->GetNumBlocks(XJF_BLOCK_2DPLOTSERIES);
}

// Null means either that the index belongs to no data plot or that the block failed to load;
// HasError tells the two apart.
XJF2DPlotDataBlock* XJDataXJFInterface::Get2DPlotDataBlock(int plotIndex)
{
    if (!m_pParser || plotIndex < 0 || plotIndex >= m_pParser->GetNumBlocks(XJF_BLOCK_2DPLOTDATA))
        return nullptr;
    XJF2DPlotDataBlock* pBlock =
        dynamic_cast<XJF2DPlotDataBlock*>(m_pParser->GetBlock(XJF_BLOCK_2DPLOTDATA, plotIndex));
    if (!pBlock || !LoadBlock(pBlock, "XJDataXJFInterface::Get2DPlotDataBlock"))
        return nullptr;
    return pBlock;
}

XJF2DPlotSeriesBlock* XJDataXJFInterface::Get2DPlotSeriesBlock(int plotIndex)
{
    if (!m_pParser)
        return nullptr;
    // Removes the data plots from the numbering. With 3 data blocks, plot 4 gives 1, and plot 2
    // gives -1, which the next test rejects, so a data plot never reaches a series block.
    const int index = plotIndex - m_pParser->GetNumBlocks(XJF_BLOCK_2DPLOTDATA);
    if (plotIndex < 0 || index < 0 || index >= m_pParser->GetNumBlocks(XJF_BLOCK_2DPLOTSERIES))
        return nullptr;
    XJF2DPlotSeriesBlock* pBlock =
        dynamic_cast<XJF2DPlotSeriesBlock*>(m_pParser->GetBlock(XJF_BLOCK_2DPLOTSERIES, index));
    if (!pBlock || !LoadBlock(pBlock, "XJDataXJFInterface::Get2DPlotSeriesBlock"))
        return nullptr;
    return pBlock;
}

bool XJDataXJFInterface::GetPlotBlocks(int plotIndex, XJF2DPlotDataBlock** data,
                                       XJF2DPlotSeriesBlock** series)
{
    *data = Get2DPlotDataBlock(plotIndex);
    *series = Get2DPlotSeriesBlock(plotIndex);
    // A plot slot answers "nothing" for a block that failed to load; the
    // error is not held over to the next call.
    if (HasError())
    {
        ClearError();
        return false;
    }
    // True does not promise a block: an index beyond both kinds leaves both pointers null without
    // an error, so callers still test them.
    return true;
}

XJString XJDataXJFInterface::GetPlotName(int plotIndex)
{
    XJF2DPlotDataBlock* pData = nullptr;
    XJF2DPlotSeriesBlock* pSeries = nullptr;
    if (!GetPlotBlocks(plotIndex, &pData, &pSeries))
        return XJString("");
    if (pData)
        return pData->GetName();
    if (pSeries)
        return pSeries->GetName();
    return XJString("");
}

// The data blocks are searched first, so an ID found in both kinds answers with the data plot.
int XJDataXJFInterface::GetPlotIndex(int plotBlockID)
{
    if (!m_pParser)
        return -1;
    const int data = m_pParser->FindBlockIndex(XJF_BLOCK_2DPLOTDATA, plotBlockID);
    if (data >= 0)
        return data;
    // Series plots are numbered after the data plots: the answer is a plot
    // index that the other plot slots take.
    const int series = m_pParser->FindBlockIndex(XJF_BLOCK_2DPLOTSERIES, plotBlockID);
    // With 3 data plots, series block 1 answers 4, which Get2DPlotSeriesBlock turns back into 1.
    return series >= 0 ? m_pParser->GetNumBlocks(XJF_BLOCK_2DPLOTDATA) + series : -1;
}

int XJDataXJFInterface::GetPlotNumXVariables(int plotIndex)
{
    if (GetNumPlots() == 0)
        return -1;
    XJF2DPlotDataBlock* pData = nullptr;
    XJF2DPlotSeriesBlock* pSeries = nullptr;
    if (!GetPlotBlocks(plotIndex, &pData, &pSeries))
        return -1;
    // A column of a data table can serve as x or as y, so this count and the y count are the same.
    if (pData)
        return pData->GetNumVariables();
    return pSeries ? 1 : -1;
}

int XJDataXJFInterface::GetPlotNumYVariables(int plotIndex)
{
    if (GetNumPlots() == 0)
        return -1;
    XJF2DPlotDataBlock* pData = nullptr;
    XJF2DPlotSeriesBlock* pSeries = nullptr;
    if (!GetPlotBlocks(plotIndex, &pData, &pSeries))
        return -1;
    if (pData)
        return pData->GetNumVariables();
    // The number of series is also the bound that GetPlotValues puts on yVariable.
    return pSeries ? pSeries->GetNumSeries() : -1;
}

XJStringArray XJDataXJFInterface::GetPlotVariableNames(int plotIndex)
{
    if (GetNumPlots() == 0)
        return XJStringArray();
    XJF2DPlotDataBlock* pData = nullptr;
    XJF2DPlotSeriesBlock* pSeries = nullptr;
    if (!GetPlotBlocks(plotIndex, &pData, &pSeries))
        return XJStringArray();
    if (pData)
        return pData->GetVariableNames();
    XJStringArray names;
    // A series plot has the one x variable its x axis names.
    if (pSeries)
        names.Add(pSeries->GetXAxisName());
    return names;
}

XJStringArray XJDataXJFInterface::GetPlotVariableUnits(int plotIndex)
{
    if (GetNumPlots() == 0)
        return XJStringArray();
    XJF2DPlotDataBlock* pData = nullptr;
    XJF2DPlotSeriesBlock* pSeries = nullptr;
    if (!GetPlotBlocks(plotIndex, &pData, &pSeries))
        return XJStringArray();
    if (pData)
        return pData->GetVariableUnits();
    XJStringArray units;
    // The x axis of a series plot carries no unit.
    if (pSeries)
        units.Add(XJString(""));
    return units;
}

// Names the y side. For a data plot this equals GetPlotVariableNames; for a series plot it lists
// the series instead of the x axis.
XJStringArray XJDataXJFInterface::GetPlotVariableNameList(int plotIndex)
{
    if (GetNumPlots() == 0)
        return XJStringArray();
    XJF2DPlotDataBlock* pData = nullptr;
    XJF2DPlotSeriesBlock* pSeries = nullptr;
    if (!GetPlotBlocks(plotIndex, &pData, &pSeries))
        return XJStringArray();
    if (pData)
        return pData->GetVariableNames();
    if (pSeries)
        return pSeries->GetSeriesNames();
    return XJStringArray();
}

XJStringArray XJDataXJFInterface::GetPlotVariableUnitList(int plotIndex)
{
    if (GetNumPlots() == 0)
        return XJStringArray();
    XJF2DPlotDataBlock* pData = nullptr;
    XJF2DPlotSeriesBlock* pSeries = nullptr;
    if (!GetPlotBlocks(plotIndex, &pData, &pSeries))
        return XJStringArray();
    if (pData)
        return pData->GetVariableUnits();
    if (pSeries)
        return pSeries->GetSeriesUnits();
    return XJStringArray();
}

bool XJDataXJFInterface::GetPlotValues(int plotIndex, int xVariable, int yVariable,
                                       XJFloatArray* xValues, XJFloatArray* yValues)
{
    XJF2DPlotDataBlock* pData = Get2DPlotDataBlock(plotIndex);
    XJF2DPlotSeriesBlock* pSeries = Get2DPlotSeriesBlock(plotIndex);
    // Tested after both getters have run, so that a block that failed to load ends here with its
    // error still set.
    if (xVariable < 0 || yVariable < 0 || HasError() || !xValues || !yValues)
        return false;
    if (pData)
    {
        // Variable indices beyond the table answer nothing rather than read
        // past its columns.
        if (xVariable >= pData->GetNumVariables() || yVariable >= pData->GetNumVariables())
            return false;
        pData->GetVariableValues(xVariable, *xValues);
        pData->GetVariableValues(yVariable, *yValues);
        return true;
    }
    if (pSeries)
    {
        if (yVariable >= pSeries->GetNumSeries())
            return false;
        // The x values come with the chosen series, so xVariable plays no part here beyond the
        // sign test above.
        return pSeries->GetSeriesValues(yVariable, *xValues, *yValues);
    }
    return false;
}
