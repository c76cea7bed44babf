// A colour legend of the user's own: a name, the value range it was made
// for and ordered levels, each with a colour. Every edit keeps the levels
// ordered by value and touching their neighbours.
#ifndef NGCUSTOMLEGEND_H
#define NGCUSTOMLEGEND_H

#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

class XJColorLegend;

class NGCustomLegendLevel
{
  public:
    NGCustomLegendLevel();

    float GetFrom() const { return m_fFrom; }
    float GetTo() const { return m_fTo; }
    void SetFrom(float from) { m_fFrom = from; }
    void SetTo(float to) { m_fTo = to; }
    XJFloatRange GetRange() const { return XJFloatRange(m_fFrom, m_fTo); }
    void SetRange(const XJFloatRange& range)
    {
        m_fFrom = range.min;
        m_fTo = range.max;
    }
    // Three bytes R, G, B.
    void GetColor(unsigned char* rgb) const;
    void SetColor(unsigned char r, unsigned char g, unsigned char b);
    unsigned char GetRed() const { return m_aColor[0]; }
    unsigned char GetGreen() const { return m_aColor[1]; }
    unsigned char GetBlue() const { return m_aColor[2]; }

  private:
    float m_fFrom;
    float m_fTo;
    unsigned char m_aColor[3];
};

class NGCustomLegendLevelPtrArray : public XJAEX<NGCustomLegendLevel*, XJANRC<NGCustomLegendLevel*>,
                                                 XJADP, XJANP<NGCustomLegendLevel*, XJADP>>
{
};

class NGCustomLegend
{
  public:
    NGCustomLegend();
    ~NGCustomLegend();
    NGCustomLegend(const NGCustomLegend&) = delete;
    NGCustomLegend& operator=(const NGCustomLegend&) = delete;

    XJString GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    XJFloatRange GetRange() const { return m_range; }
    void SetRange(const XJFloatRange& range) { m_range = range; }

    int GetNumLevels() const { return m_levels.GetNumItems(); }
    NGCustomLegendLevel* GetLevel(int i) const { return m_levels[i]; }

    // False when the level is refused (a bound undefined, From above To)
    // or cannot be made.
    bool AddLevel(const XJFloatRange& range, unsigned char r, unsigned char g, unsigned char b);
    // Takes the level on true; on false the caller still owns it.
    bool InsertLevel(NGCustomLegendLevel* level);
    bool RemoveLevel(int i);
    bool SetLevel(int i, const NGCustomLegendLevel& values);
    // Lays the levels out over the legend's range, each keeping its share.
    bool ScaleToRange();
    void Clear();
    NGCustomLegend& CopyFrom(const NGCustomLegend& other);
    // The levels as a colour legend's own, with their colours and bounds
    // (the legend's range stays); the legend is marked changed.
    void ApplyTo(XJColorLegend* legend) const;

  private:
    XJString m_sName;
    NGCustomLegendLevelPtrArray m_levels;
    XJFloatRange m_range;
};

class NGCustomLegendPtrArray
    : public XJAEX<NGCustomLegend*, XJANRC<NGCustomLegend*>, XJADP, XJANP<NGCustomLegend*, XJADP>>
{
};

#endif
