/*
 * Keeps a list of legends that it owns, with each legend's handler index equal to its slot. Adding
 * and replacing set the index of the one legend concerned; removing from the middle goes through
 * Renumber, because the later legends move down. Slots can be null, so every walk over the list
 * checks the pointer first.
 */
#include "XJOColorLegendHandler.h"

#include "XJOColorLegend.h"

XJColorLegendHandler::XJColorLegendHandler() : XJObject("XJColorLegendHandler") {}

XJColorLegendHandler::~XJColorLegendHandler()
{
    DeleteAllLegends();
}

void XJColorLegendHandler::Renumber(int from)
{
    // Deleting slot 1 of four moves slots 2 and 3 to 1 and 2, so the walk starts at 1.
    for (int i = from < 0 ? 0 : from; i < m_legends.GetNumItems(); ++i)
    {
        if (m_legends[i])
            m_legends[i]->SetHandlerIndex(i);
    }
}

int XJColorLegendHandler::AddLegend(XJColorLegend* legend)
{
    const int index = m_legends.Add(legend);
    if (legend)
        legend->SetHandlerIndex(index);
    return index;
}

void XJColorLegendHandler::SetLegend(int i, XJColorLegend* legend)
{
    if (i < 0)
        return;
    if (i >= m_legends.GetNumItems() && !m_legends.SetSize(i + 1))
        return;
    XJColorLegend* old = m_legends[i];
    // Without this return, storing the legend already in the slot would delete it and keep a
    // dangling pointer.
    if (old == legend)
        return;
    delete old;
    m_legends[i] = legend;
    if (legend)
        legend->SetHandlerIndex(i);
}

void XJColorLegendHandler::DeleteLegend(int i)
{
    m_legends.RemoveAt(i, 1, true);
    Renumber(i);
}

XJColorLegend* XJColorLegendHandler::DetachLegend(int i)
{
    if (i < 0 || i >= m_legends.GetNumItems())
        return nullptr;
    XJColorLegend* legend = m_legends[i];
    m_legends.RemoveAt(i, 1, false);
    if (legend)
        legend->SetHandlerIndex(-1);
    Renumber(i);
    return legend;
}

void XJColorLegendHandler::DeleteLegendsFrom(int i)
{
    // Only the tail goes, so the remaining legends keep valid indices and no Renumber is needed.
    m_legends.RemoveFrom(i);
}

void XJColorLegendHandler::DeleteAllLegends()
{
    m_legends.RemoveFrom(0);
}

XJColorLegend* XJColorLegendHandler::FindLegend(int legendType, const XJResultID& resultID) const
{
    for (int i = 0; i < m_legends.GetNumItems(); ++i)
    {
        XJColorLegend* legend = m_legends[i];
        if (legend && legend->GetLegendType() == legendType && legend->GetResultID() == resultID)
            return legend;
    }
    return nullptr;
}

bool XJColorLegendHandler::UpdateLegends()
{
    bool rebuilt = false;
    for (int i = 0; i < m_legends.GetNumItems(); ++i)
    {
        XJColorLegend* legend = m_legends[i];
        if (legend && legend->GetNeedsUpdate() && !legend->NeedsColorTables())
        {
            legend->UpdateColorTables();
            rebuilt = true;
        }
    }
    return rebuilt;
}
