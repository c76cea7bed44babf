// A vector field of one display part, drawn as arrows.
#ifndef XJOPARTVECTORRESULT_H
#define XJOPARTVECTORRESULT_H

#include "XJODataPartResults.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOValueTypes.h"

class XJVectorArray;

class XJPartVectorResult : public XJRefCountClass
{
public:
    XJPartVectorResult();
    ~XJPartVectorResult() override;

    XJPartVectorResult(const XJPartVectorResult&) = delete;
    XJPartVectorResult& operator=(const XJPartVectorResult&) = delete;

    void GetResultID(XJResultID& out) const { out = m_resultID; }
    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }
    XJResultMapping GetMapping() const;
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetScaleFactor(float f) { m_fScaleFactor = f; }

    void SetDataPartResult(XJDataPartVectorResult* data);
    XJDataPartVectorResult* GetDataPartResult() { return m_data.Get(); }
    const XJDataPartVectorResult* GetDataPartResult() const { return m_data.Get(); }
    static XJDataPartVectorResult* GetDataPartResult(XJPartVectorResult* p)
    {
        return p ? p->m_data.Get() : nullptr;
    }

    const XJVectorArray* GetOwnVectors() const;
    const XJVectorArray* GetNodeAverageVectors() const;
    const XJVectorArray* GetVectors(XJResultMapping mapping) const;

    // b may be null. When a and b carry vector arrays of different lengths
    // nothing is changed and the answer is false.
    bool CreateInterpolatedResult(const XJPartVectorResult* a, const XJPartVectorResult* b,
                                  float t);

private:
    XJResultID m_resultID;
    float m_fScaleFactor;
    XJRef<XJDataPartVectorResult> m_data;
};

#endif
