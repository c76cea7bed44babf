// Collects the labels of one draw and draws them after the scene: a label
// whose point is hidden behind geometry stays hidden, visible ones get
// their leader lines in 3D and their boxes and texts in window pixels.
#ifndef XJOLABELDRAWER_H
#define XJOLABELDRAWER_H

#include "XJOGeometryMath.h"
#include "XJOLabel.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJDrawContext;

class XJLabelPtrArray : public XJAEX<XJLabel*, XJANRC<XJLabel*>, XJADP, XJANP<XJLabel*, XJADP>>
{
};

class XJLabelDrawer : public XJObject
{
  public:
    explicit XJLabelDrawer(XJDrawContext* drawContext);
    ~XJLabelDrawer() override;

    XJLabelDrawer(const XJLabelDrawer&) = delete;
    XJLabelDrawer& operator=(const XJLabelDrawer&) = delete;

    XJDrawContext* GetDrawContext() const { return m_pDrawContext; }

    // Stores a copy, in world coordinates when a model matrix is active.
    bool AddLabel(const XJLabel& label);
    bool AddText(const XJString& text, const XJVector& position);
    bool AddText(const XJString& text, float x, float y, float z);
    int GetNumLabels() const { return m_labels.GetNumItems(); }
    XJLabel* GetLabel(int i) const
    {
        return i >= 0 && i < m_labels.GetNumItems() ? m_labels[i] : nullptr;
    }

    // A common style replaces the style of every label while it is set.
    void SetStyle(const XJLabelStyle& style);
    void ClearStyle();
    const XJLabelStyle* GetStyle() const { return m_pStyle; }

    // (text width + 6, lines x text height + 6) in pixels.
    void GetLabelBoxSize(XJDrawContext* drawContext, const XJLabel& label, float* width,
                         float* height);
    bool DrawAll();
    void Clear();

  private:
    const XJLabelStyle& StyleOf(const XJLabel& label) const
    {
        return m_pStyle ? *m_pStyle : label.GetStyle();
    }
    // wz: the point's window depth.
    bool TestPoint(const XJVector& point, float wx, float wy, float wz);
    void DrawOne(const XJLabel& label, const XJLabelStyle& style);

    XJLabelPtrArray m_labels;
    XJDrawContext* m_pDrawContext; // not owned
    XJLabelStyle* m_pStyle;
};

// Lines of a label text (a line feed at the very end adds none; an empty
// text has none), the widest line and the tallest line in the font.
int XJLabelTextSize(XJDrawContext* drawContext, int fontIndex, const XJString& text, int* width,
                    int* height);

#endif
