// The primitive manager of a frame set, as far as the frame set calls it:
// it is updated before each frame is shown. Shapes come with the
// primitives.
#ifndef XJOPRIMITIVES_H
#define XJOPRIMITIVES_H

#include "XJOObject.h"

class XJPrimitiveManager : public XJObject
{
  public:
    XJPrimitiveManager() : XJObject("XJPrimitiveManager"), m_iNumUpdates(0) {}
    ~XJPrimitiveManager() override {}
    void Update() { ++m_iNumUpdates; }
    int GetNumUpdates() const { return m_iNumUpdates; }

  private:
    int m_iNumUpdates;
};

#endif
