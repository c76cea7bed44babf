// Contour (iso) lines of one scalar result on one display part: segments on
// the part's surface at the contour levels, each with the value that
// colours it. Two sets: from node values and from element-node values.
#ifndef XJOPARTCONTOURLINES_H
#define XJOPARTCONTOURLINES_H

#include "XJODataPartResults.h"
#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

class XJColorLegend;
class XJDataFEMElements;
class XJPartIFS;
class XJScalarSettings;
class XJUbyteArray;

class XJPartContourLines : public XJRefCountClass
{
public:
    XJPartContourLines();
    ~XJPartContourLines() override;

    XJPartContourLines(const XJPartContourLines&) = delete;
    XJPartContourLines& operator=(const XJPartContourLines&) = delete;

    void GetResultID(XJResultID& out) const { out = m_resultID; }
    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }
    int GetFaceSetSerial() const { return m_iFaceSetSerial; }
    void SetFaceSetSerial(int serial) { m_iFaceSetSerial = serial; }
    XJResultMapping GetMapping() const;

    void SetDataPartResult(XJDataPartScalarResult* data);
    XJDataPartScalarResult* GetDataPartResult() { return m_data.Get(); }
    const XJDataPartScalarResult* GetDataPartResult() const { return m_data.Get(); }
    static XJDataPartScalarResult* GetDataPartResult(XJPartContourLines* p)
    {
        return p ? p->m_data.Get() : nullptr;
    }

    int GetNumNodeLineSegments() const { return m_nodeLineVertices.GetNumItems() / 2; }
    int GetNumElementNodeLineSegments() const
    {
        return m_elementNodeLineVertices.GetNumItems() / 2;
    }
    const XJVectorArray& GetNodeLineVertices() const { return m_nodeLineVertices; }
    const XJFloatArray& GetNodeLineValues() const { return m_nodeLineValues; }
    const XJVectorArray& GetElementNodeLineVertices() const { return m_elementNodeLineVertices; }
    const XJFloatArray& GetElementNodeLineValues() const { return m_elementNodeLineValues; }

    XJPartContourLines* Clone() const;

    // coordinates: the drawn node positions; polygonFlags may be null.
    // Polygons whose flag byte meets partFlags get no lines.
    bool ComputeContourLines(const XJScalarSettings& settings, const XJColorLegend& legend,
                             const XJPartIFS* ifs, const XJVectorArray* coordinates,
                             const XJDataFEMElements* elements, const XJUbyteArray* polygonFlags,
                             unsigned char partFlags);
    // values: one per polygon-node position of the face set.
    static bool ComputeLines(const XJScalarSettings& settings, const XJColorLegend& legend,
                             const XJPartIFS& ifs, const XJVectorArray& coordinates,
                             const XJFloatArray& values, XJVectorArray& vertices,
                             XJFloatArray& lineValues, const XJUbyteArray* polygonFlags,
                             unsigned char partFlags);

private:
    XJResultID m_resultID;
    XJVectorArray m_nodeLineVertices;
    XJFloatArray m_nodeLineValues;
    XJVectorArray m_elementNodeLineVertices;
    XJFloatArray m_elementNodeLineValues;
    XJRef<XJDataPartScalarResult> m_data;
    int m_iFaceSetSerial;
};

#endif
