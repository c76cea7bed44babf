// The owning list of a frame set's colour legends. Every held legend knows
// its slot through its handler index, which the frame set's texture display
// lists are addressed by, so the index follows the legend on every change.
#ifndef XJOCOLORLEGENDHANDLER_H
#define XJOCOLORLEGENDHANDLER_H

#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJColorLegend;
class XJResultID;

class XJColorLegendIPArray
    : public XJAEX<XJColorLegend*, XJANRC<XJColorLegend*>, XJADP, XJANP<XJColorLegend*, XJADP>>
{
};

class XJColorLegendHandler : public XJObject
{
  public:
    XJColorLegendHandler();
    ~XJColorLegendHandler() override;

    XJColorLegendHandler(const XJColorLegendHandler&) = delete;
    XJColorLegendHandler& operator=(const XJColorLegendHandler&) = delete;

    int GetNumLegends() const { return m_legends.GetNumItems(); }
    // No bounds check; the slot may be empty.
    XJColorLegend* GetLegend(int i) const { return m_legends[i]; }
    // The new slot, or -1 (also in the legend) when the list cannot grow;
    // the legend then stays the caller's.
    int AddLegend(XJColorLegend* legend);
    void SetLegend(int i, XJColorLegend* legend);
    void DeleteLegend(int i);
    // The legend leaves the list undeleted, with handler index -1.
    XJColorLegend* DetachLegend(int i);
    void DeleteLegendsFrom(int i);
    void DeleteAllLegends();
    XJColorLegend* FindLegend(int legendType, const XJResultID& resultID) const;
    // Rebuilds the tables of every legend that needs it and still has them;
    // true when any was rebuilt.
    bool UpdateLegends();

  private:
    void Renumber(int from);

    XJColorLegendIPArray m_legends;
};

#endif
