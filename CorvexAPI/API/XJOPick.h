// A pick ray and the hits it collects, as far as the engine's convenience
// calls pick today. Pick item kinds and selection come with the view's own
// subsystem; keep the names.
#ifndef XJOPICK_H
#define XJOPICK_H

#include "XJOGeometryMath.h"
#include "XJOTemplateArray.h"

class XJView;

class XJRaySpecification
{
  public:
    XJRaySpecification()
        : point(0.0f, 0.0f, 0.0f), vector(0.0f, 0.0f, 0.0f), radius(0.005f), mode(2), view(nullptr)
    {
    }

    XJVector point;  // the eye
    XJVector vector; // direction, not necessarily unit
    float radius;
    int mode;
    XJView* view; // not owned
};

struct XJPickItem
{
    int partIndex;
    int polygonIndex;
    int nodeIndex;
    float position[3];
    float distance;
};

class XJPickResult
{
  public:
    XJPickResult() : m_iFrameIndex(-1) {}
    ~XJPickResult() {}

    void Clear()
    {
        m_items.SetSize(0);
        m_iFrameIndex = -1;
    }
    int GetNumItems() const { return m_items.GetNumItems(); }
    const XJPickItem& GetItem(int i) const { return m_items[i]; }
    // Null when nothing was hit.
    const XJPickItem* GetFirstItem() const
    {
        return m_items.GetNumItems() > 0 ? &m_items[0] : nullptr;
    }
    bool AddItem(const XJPickItem& item)
    {
        const int n = m_items.GetNumItems();
        if (!m_items.SetSize(n + 1))
            return false;
        m_items[n] = item;
        return true;
    }
    int GetFrameIndex() const { return m_iFrameIndex; }
    void SetFrameIndex(int i) { m_iFrameIndex = i; }

  private:
    XJOArray<XJPickItem> m_items;
    int m_iFrameIndex;
};

#endif
