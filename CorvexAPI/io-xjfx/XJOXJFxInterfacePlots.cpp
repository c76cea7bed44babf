// The 2D plots of an XJFx database: Plot2D blocks addressed by their
// position among the database's Plot2D blocks.
#include "XJOXJFxInterface.h"

#include "XJONumericArrays.h"
#include "XJOStringArray.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"

// Common entry of the plot readers below. A bad position, a missing database and a block of
// another class give null with the same error, while a failed read passes on the block's own
// error. The block returned is loaded and stays the database's.
XJFx2DPlotDataBlock* XJDataXJFxInterface::Get2DPlotDataBlock(int plotIndex)
{
    const char* method = "XJDataXJFxInterface::Get2DPlotDataBlock";
    XJFx2DPlotDataBlock* block =
        m_pDatabase ? dynamic_cast<XJFx2DPlotDataBlock*>(
                          plotIndex >= 0 && plotIndex < m_pDatabase->GetNumBlocks(XJFX_BLOCK_PLOT2D)
                              ? m_pDatabase->GetBlock(XJFX_BLOCK_PLOT2D, plotIndex)
                              : nullptr)
                    : nullptr;
    if (!block)
    {
        SetError(XJ_ERROR_LOCATION(method), kErrFileRead, "Plot index %d not valid. (DB ID %d)",
                 plotIndex, DatabaseID());
        return nullptr;
    }
    if (!block->ReadBlock())
    {
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", DatabaseID());
        return nullptr;
    }
    return block;
}

int XJDataXJFxInterface::GetNumPlots()
{
    return m_pDatabase ? m_pDatabase->GetNumBlocks(XJFX_BLOCK_PLOT2D) : 0;
}

XJString XJDataXJFxInterface::GetPlotName(int plotIndex)
{
    XJFx2DPlotDataBlock* block = Get2DPlotDataBlock(plotIndex);
    return block ? block->GetName() : XJString("");
}

// Turns a block ID into the position the other plot methods expect. A negative ID or a missing
// database gives -1 and sets no error here.
int XJDataXJFxInterface::GetPlotIndex(int plotBlockID)
{
    if (!m_pDatabase || plotBlockID < 0)
        return -1;
    return m_pDatabase->FindBlockIndex(XJFX_BLOCK_PLOT2D, plotBlockID);
}

int XJDataXJFxInterface::GetPlotNumXVariables(int plotIndex)
{
    // A database without plots gives -1, while a bad position among existing plots gives 0 with
    // the error from Get2DPlotDataBlock.
    if (GetNumPlots() < 1)
        return -1;
    XJFx2DPlotDataBlock* block = Get2DPlotDataBlock(plotIndex);
    return block ? block->GetNumVariables() : 0;
}

int XJDataXJFxInterface::GetPlotNumYVariables(int plotIndex)
{
    // A plot has one list of variables and GetPlotValues takes either axis from it, so both counts
    // are the same.
    return GetPlotNumXVariables(plotIndex);
}

XJStringArray XJDataXJFxInterface::GetPlotVariableNames(int plotIndex)
{
    XJStringArray names;
    if (GetNumPlots() < 1)
        return names;
    XJFx2DPlotDataBlock* block = Get2DPlotDataBlock(plotIndex);
    for (int i = 0; block && i < block->GetNumVariables(); ++i)
        names.Add(block->GetVariable(i)->Name);
    return names;
}

XJStringArray XJDataXJFxInterface::GetPlotVariableNameList(int plotIndex)
{
    return GetPlotVariableNames(plotIndex);
}

bool XJDataXJFxInterface::GetPlotValues(int plotIndex, int xVariable, int yVariable,
                                        XJFloatArray* xValues, XJFloatArray* yValues)
{
    XJFx2DPlotDataBlock* block = Get2DPlotDataBlock(plotIndex);
    if (!block || !xValues || !yValues)
        return false;
    const int n = block->GetNumVariables();
    // With 3 variables the indices 0 to 2 are valid. Others return false without an error and
    // leave both output arrays untouched.
    if (xVariable < 0 || xVariable >= n || yVariable < 0 || yVariable >= n)
        return false;
    *xValues = block->GetVariable(xVariable)->Values;
    *yValues = block->GetVariable(yVariable)->Values;
    return true;
}
