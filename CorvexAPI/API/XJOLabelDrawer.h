// Collects the labels of one draw and draws them after the scene. So far
// only the holder the draw context creates; the labels come with it later.
#ifndef XJOLABELDRAWER_H
#define XJOLABELDRAWER_H

#include "XJOObject.h"

class XJDrawContext;

class XJLabelDrawer : public XJObject
{
  public:
    explicit XJLabelDrawer(XJDrawContext* drawContext);
    ~XJLabelDrawer() override;

    XJLabelDrawer(const XJLabelDrawer&) = delete;
    XJLabelDrawer& operator=(const XJLabelDrawer&) = delete;

    XJDrawContext* GetDrawContext() const { return m_pDrawContext; }

  private:
    XJDrawContext* m_pDrawContext; // not owned
};

#endif
