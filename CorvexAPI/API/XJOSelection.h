// The selection of a frame set as far as the frame set uses it today: the
// link to its frame set, which every change touches so that cached images
// of the views are renewed. Picked items come with picking.
#ifndef XJOSELECTION_H
#define XJOSELECTION_H

#include "XJOObject.h"

class XJFrameSet;

class XJSelectionManager : public XJObject
{
  public:
    XJSelectionManager();
    ~XJSelectionManager() override;

    XJSelectionManager(const XJSelectionManager&) = delete;
    XJSelectionManager& operator=(const XJSelectionManager&) = delete;

    void SetFrameSet(XJFrameSet* frameSet);
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }
    void Clear();

    // Settings the parts read.
    int GetItemType() const { return m_iItemType; }
    void SetItemType(int type) { m_iItemType = type; }
    bool GetDrawHighlights() const { return m_bDrawHighlights; }
    int GetHighlightLineWidth() const { return m_iHighlightLineWidth; }
    int GetLabelMode() const { return m_iLabelMode; }

  private:
    void Touch();

    XJFrameSet* m_pFrameSet; // not owned
    int m_iItemType;
    bool m_bDrawHighlights;
    int m_iHighlightLineWidth;
    int m_iLabelMode;
};

#endif
