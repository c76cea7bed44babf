// The fringe result of one display part: the result it shows, the part's
// share of the data and one 16-bit colour index per drawn item (0 undefined,
// 1 below, 2 above the legend range, 3 + k legend colour k).
#ifndef XJOPARTSCALARRESULT_H
#define XJOPARTSCALARRESULT_H

#include "XJODataPartResults.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJColorLegend;
class XJDataFEMElements;
class XJIntArray;
class XJPart;
class XJPartIFS;

class XJPartScalarResult : public XJRefCountClass
{
public:
    XJPartScalarResult();
    ~XJPartScalarResult() override;

    XJPartScalarResult(const XJPartScalarResult&) = delete;
    XJPartScalarResult& operator=(const XJPartScalarResult&) = delete;

    void GetResultID(XJResultID& out) const { out = m_resultID; }
    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }
    int GetFaceSetSerial() const { return m_iFaceSetSerial; }
    void SetFaceSetSerial(int serial) { m_iFaceSetSerial = serial; }

    XJResultMapping GetMapping() const;
    void SetDataPartResult(XJDataPartScalarResult* data);
    XJDataPartScalarResult* GetDataPartResult() { return m_data.Get(); }
    const XJDataPartScalarResult* GetDataPartResult() const { return m_data.Get(); }
    static XJDataPartScalarResult* GetDataPartResult(XJPartScalarResult* p)
    {
        return p ? p->m_data.Get() : nullptr;
    }

    int GetNumResultColorIndices() const { return m_iNumResultColorIndices; }
    int GetNumNodeAverageColorIndices() const { return m_iNumNodeAverageColorIndices; }
    static const uint16_t* GetResultColorIndices(const XJPartScalarResult* p)
    {
        return p ? p->m_pResultColorIndices : nullptr;
    }
    const uint16_t* GetResultColorIndices() const { return m_pResultColorIndices; }
    static const uint16_t* GetNodeColorIndices(const XJPartScalarResult* p);
    const uint16_t* GetNodeColorIndices() const { return GetNodeColorIndices(this); }
    static const uint16_t* GetColorIndicesForMapping(const XJPartScalarResult* p,
                                                     XJResultMapping mapping);
    const uint16_t* GetColorIndicesForMapping(XJResultMapping mapping) const
    {
        return GetColorIndicesForMapping(this, mapping);
    }

    bool SetNumResultColorIndices(int n, bool clear);
    bool SetNumNodeAverageResultColorIndices(int n, bool clear);
    // No bounds check: callers stay below the count.
    void SetResultColorIndex(int i, uint16_t v) { m_pResultColorIndices[i] = v; }
    void SetNodeAverageColorIndex(int i, uint16_t v) { m_pNodeAverageColorIndices[i] = v; }
    void FreeResultColorIndices();
    void FreeNodeAverageColorIndices();

    bool UpdateFringeColors(const XJColorLegend& legend, const XJPart& part);
    bool UpdateNodeAverageResultColors(const XJColorLegend& legend, int n);

    bool UpdateNodeFringeColors(const XJColorLegend& legend, int numNodes);
    bool UpdateElementFringeColors(const XJColorLegend& legend, const XJIntArray* polygonIDs);
    bool UpdateElementNodeFringeColors(const XJColorLegend& legend,
                                       const XJDataFEMElements* elements, const XJPartIFS& ifs);
    bool UpdateElementSurfaceFringeColors(const XJColorLegend& legend,
                                          const XJDataFEMElements* elements,
                                          const XJPartIFS& ifs);
    bool UpdateElementSurfaceNodeFringeColors(const XJColorLegend& legend,
                                              const XJDataFEMElements* elements,
                                              const XJPartIFS& ifs);
    bool UpdatePolygonFringeColors(const XJColorLegend& legend, int numPolygons);
    bool UpdatePolygonNodeFringeColors(const XJColorLegend& legend, int numPolygonNodes);

    // b may be null. When a and b carry value arrays of different lengths
    // nothing is changed and the answer is false.
    bool CreateInterpolatedResult(const XJPartScalarResult* a, const XJPartScalarResult* b,
                                  float t);
    bool CreateScaledResult(const XJPartScalarResult* source, float f);

private:
    // Sizes the result colour indices to n without clearing; false on a
    // failed allocation, reported under the caller's name.
    bool SizeResultColorIndices(int n, const char* function);

    XJResultID m_resultID;
    int m_iNumResultColorIndices;
    uint16_t* m_pResultColorIndices;
    int m_iNumNodeAverageColorIndices;
    uint16_t* m_pNodeAverageColorIndices;
    XJRef<XJDataPartScalarResult> m_data;
    int m_iFaceSetSerial;
};

#endif
