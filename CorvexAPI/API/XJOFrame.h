// Stand-in for the frame until the real one is built: a display part only
// asks its frame for the frame set and the data state it shows. Replace this
// file with the frame.
#ifndef XJOFRAME_H
#define XJOFRAME_H

#include "XJOObject.h"

class XJDataState;
class XJFrameSet;

class XJFrame : public XJObject
{
public:
    XJFrame();
    ~XJFrame() override;

    XJFrame(const XJFrame&) = delete;
    XJFrame& operator=(const XJFrame&) = delete;

    // Neither is owned.
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }
    void SetFrameSet(XJFrameSet* frameSet) { m_pFrameSet = frameSet; }
    XJDataState* GetDataState() const { return m_pDataState; }
    void SetDataState(XJDataState* state) { m_pDataState = state; }

private:
    XJFrameSet* m_pFrameSet;
    XJDataState* m_pDataState;
};

#endif
