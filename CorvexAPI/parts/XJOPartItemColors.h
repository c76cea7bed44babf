// Item colours of one display part: a colour index of the item legend per
// polygon and per element, from the element sets an element belongs to or
// from one of its integer user properties.
#ifndef XJOPARTITEMCOLORS_H
#define XJOPARTITEMCOLORS_H

#include "XJOObject.h"

#include <cstdint>

class XJColorLegend;
class XJDatabase;
class XJIntArray;
class XJPart;

class XJPartItemColors : public XJRefCountClass
{
public:
    enum
    {
        kSourceSets = 0,
        kSourceUserProperty = 1,
        kSourceNone = 2
    };

    XJPartItemColors();
    ~XJPartItemColors() override;
    XJPartItemColors(const XJPartItemColors&) = delete;
    XJPartItemColors& operator=(const XJPartItemColors&) = delete;

    int GetSource() const { return m_iSource; }
    void SetSource(int source) { m_iSource = source; }
    int GetSourceID() const { return m_iSourceID; }
    void SetSourceID(int id) { m_iSourceID = id; }

    int GetNumPolygonColorIndices() const { return m_iNumPolygonColorIndices; }
    int GetNumElementColorIndices() const { return m_iNumElementColorIndices; }
    static const uint16_t* GetPolygonColorIndices(const XJPartItemColors* p)
    {
        return p ? p->m_pPolygonColorIndices : nullptr;
    }
    static const uint16_t* GetElementColorIndices(const XJPartItemColors* p)
    {
        return p ? p->m_pElementColorIndices : nullptr;
    }
    const uint16_t* GetPolygonColorIndices() const { return m_pPolygonColorIndices; }
    const uint16_t* GetElementColorIndices() const { return m_pElementColorIndices; }

    bool ComputeItemColorIndices(XJPart* part, const XJColorLegend* legend, XJDatabase* database);
    bool ComputeItemColorIndicesIFS(XJPart* part, const XJColorLegend* legend,
                                    XJDatabase* database);

    // The set-manager indices of the sets that colour parts, ascending:
    // set mode 2 the sets not visible (all when none is left), set mode 1
    // with visible sets those, else all.
    static bool GetSelectedSetIndices(const XJDatabase* database, int setMode,
                                      const XJIntArray& visibleSetIDs, XJIntArray& indices);

private:
    bool SizeArray(uint16_t*& array, int& count, int n);
    // Colours per element index of the part's sets; first selected set wins.
    bool ColorBySets(const XJPart* part, const XJColorLegend* legend, const XJDatabase* database,
                     uint16_t* colors, int numElements) const;

    int m_iSource;
    int m_iSourceID;
    int m_iNumPolygonColorIndices;
    uint16_t* m_pPolygonColorIndices;
    int m_iNumElementColorIndices;
    uint16_t* m_pElementColorIndices;
};

#endif
