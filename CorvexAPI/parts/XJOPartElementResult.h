// Element values of one display part (beam and shell element results),
// drawn by the element-vector code.
#ifndef XJOPARTELEMENTRESULT_H
#define XJOPARTELEMENTRESULT_H

#include "XJOObject.h"
#include "XJORef.h"
#include "XJOValueTypes.h"

class XJDataPartElementResult;

// Copying is deleted, so a result is passed by pointer or reference. The identifier and scale
// factor are plain values that neither range query reads; both depend on the data object alone.
class XJPartElementResult : public XJRefCountClass
{
public:
    XJPartElementResult();
    ~XJPartElementResult() override;

    XJPartElementResult(const XJPartElementResult&) = delete;
    XJPartElementResult& operator=(const XJPartElementResult&) = delete;

    void GetResultID(XJResultID& out) const { out = m_resultID; }
    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetScaleFactor(float f) { m_fScaleFactor = f; }

    void SetDataPartResult(XJDataPartElementResult* data);
    XJDataPartElementResult* GetDataPartResult() { return m_data.Get(); }
    const XJDataPartElementResult* GetDataPartResult() const { return m_data.Get(); }
    // Takes a null part result as well, so a caller can chain from a pointer it has not tested;
    // null then means no result or no data.
    static XJDataPartElementResult* GetDataPartResult(XJPartElementResult* p)
    {
        return p ? p->m_data.Get() : nullptr;
    }

    // Widen the range; false without data.
    bool GetValueRange(XJFloatRange& range) const;
    bool GetMagnitudeRange(XJFloatRange& range) const;

private:
    XJResultID m_resultID;
    float m_fScaleFactor;
    // Empty until SetDataPartResult is given an object; passing null empties it again.
    XJRef<XJDataPartElementResult> m_data;
};

#endif
