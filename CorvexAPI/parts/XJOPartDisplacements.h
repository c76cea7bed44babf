// The displaced nodes a display part is drawn with, and the data
// displacement they come from.
#ifndef XJOPARTDISPLACEMENTS_H
#define XJOPARTDISPLACEMENTS_H

#include "XJOObject.h"
#include "XJORef.h"

class XJDataPartDisplacements;
class XJDisplayNodes;
class XJNodes;

class XJPartDisplacements : public XJRefCountClass
{
public:
    XJPartDisplacements();
    ~XJPartDisplacements() override;

    XJPartDisplacements(const XJPartDisplacements&) = delete;
    XJPartDisplacements& operator=(const XJPartDisplacements&) = delete;

    int GetResultID() const { return m_iResultID; }
    void SetResultID(int id) { m_iResultID = id; }
    XJDisplayNodes* GetDisplayNodes() const { return m_displayNodes.Get(); }
    void SetDisplayNodes(XJDisplayNodes* nodes);
    XJDataPartDisplacements* GetDataResult() const { return m_data.Get(); }
    void SetDataResult(XJDataPartDisplacements* data);

    // Node positions a + t (b - a). When both hold nodes in different
    // numbers nothing is changed and the answer is false.
    bool CreateInterpolatedDisplacements(const XJDisplayNodes* a, const XJDisplayNodes* b,
                                         float t, float scale);
    bool CreateInterpolatedFromPair(const XJPartDisplacements* a, const XJPartDisplacements* b,
                                    float t);

private:
    bool InterpolateNodes(const XJNodes* na, const XJNodes* nb, float t, float scale);

    int m_iResultID;
    XJRef<XJDisplayNodes> m_displayNodes;
    XJRef<XJDataPartDisplacements> m_data;
};

#endif
