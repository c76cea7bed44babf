// The answer to a data interface's query: a flat list of value records, each
// a few floats with the keys that say where they belong (model, result,
// state, part, item, position in the element). Callers pick values out with
// at most one wildcard key, typically one result on one item over all
// states, in state order.
#ifndef XJODATAVALUES_H
#define XJODATAVALUES_H

#include "XJOError.h"
#include "XJOGeometryMath.h"
#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"

#include <cstdint>

class XJDataValue
{
  public:
    XJDataValue();
    XJDataValue(const XJDataValue& other);
    XJDataValue& operator=(const XJDataValue& other);
    virtual ~XJDataValue() {}

    void AddValue(float value) { m_afValues.SetGrow(m_afValues.GetNumItems(), value); }
    void SetValues(const XJFloatArray& values) { m_afValues = values; }
    void GetValues(XJFloatArray& values) const { values = m_afValues; }
    void SetVector(const XJVector& point);
    // The first float; FLT_MAX when there is none.
    float GetScalar() const;
    // False with fewer than three floats.
    bool GetVector(XJVector& point) const;

    int m_iModelID;
    int m_iResultID;
    int m_iUnused; // kept in the record, read by nobody
    int m_iStateID;
    int m_iPartID;
    int m_iItemID;       // node or element id, or the item index + 1 without ids
    uint8_t m_iSubIndex; // node position within the element; 255 none
    XJFloatArray m_afValues;
};

typedef XJAEX<XJDataValue*, XJANRC<XJDataValue*>, XJADP, XJANP<XJDataValue*, XJADP>>
    XJDataValuePArray;

class XJDataValueCollection : public XJObject, public XJErrorBase
{
  public:
    enum
    {
        kKeyResultID = 0,
        kKeyStateID = 1,
        kKeyPartID = 2,
        kKeyItemID = 3
    };

    XJDataValueCollection();
    ~XJDataValueCollection() override;

    XJDataValueCollection(const XJDataValueCollection&) = delete;
    XJDataValueCollection& operator=(const XJDataValueCollection&) = delete;

    // Appends a copy; its position, or -1 when the list cannot grow.
    int AddValue(const XJDataValue& value);
    void Clear();
    int GetNumValues() const { return m_apValues.GetNumItems(); }
    const XJDataValue* GetValue(int i) const { return m_apValues[i]; }

    bool SortValues(int keyKind, bool ascending);
    // A negative id is a wildcard; at most one is allowed. Sub-index 255
    // matches every record. Floats are appended to values, the varying key
    // of each match to keys (when given).
    bool GetValues(int resultID, int stateID, int partID, int itemID, uint8_t subIndex,
                   XJFloatArray* values, XJIntArray* keys, bool sort);

  private:
    XJDataValuePArray m_apValues;
};

#endif
