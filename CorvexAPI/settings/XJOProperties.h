// Settings as they travel through the engine: XJPropertyValue is one typed
// value under an API property id, kept as raw bytes with a kind code and a
// text form; XJPropertyGroup is a reference-counted bag of such values with
// a group type and id, holding further groups as sub-groups.
#ifndef XJOPROPERTIES_H
#define XJOPROPERTIES_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"

class XJVector;
class XJMatrix4;
class XJColor;
class XJColorF;
class XJColorRGBA;
class XJResultID;
class XJPartItem;
class XJStringArray;
class XJResultIDArray;

class XJPropertyValue
{
  public:
    // Kind codes; the API property table gives every property one.
    enum
    {
        kUndefined = 0,
        kInt = 1,
        kFloat = 2,
        kBool = 3,
        kVector = 4,
        kMatrix = 5,
        kString = 6,
        kColor = 7,
        kResultID = 8,
        kPointer = 9,
        kRaw = 10,
        kColorRGBA = 11,
        kPartItem = 12
    };

    explicit XJPropertyValue(int id = -1);
    XJPropertyValue(const XJPropertyValue& other);
    virtual ~XJPropertyValue();

    void SetId(int id) { m_iId = id; }
    int GetId() const { return m_iId; }
    bool HasId(int id) const { return m_iId == id; }
    int GetType() const { return m_iType; }

    bool SetInt(int value);
    bool SetFloat(float value);
    bool SetBool(uint8_t value);
    bool SetVector(const XJVector& value);
    bool SetMatrix(const XJMatrix4& value);
    bool SetString(const XJString& value);
    bool SetColor(const XJColor& value);
    bool SetResultID(const XJResultID& value);
    bool SetColorRGBA(const XJColorRGBA& value);
    bool SetPartItem(const XJPartItem& value);
    bool SetPointer(XJRefCountClass* object);
    // Never makes a pointer value: addresses from files and packets are not
    // objects this value may hold.
    bool SetRaw(const void* bytes, int count, int kind);

    // The first bytes read as the asked type, whatever the kind; a value
    // shorter than the type gives the type's zero (undefined for ids).
    int GetInt() const;
    float GetFloat() const;
    uint8_t GetBool() const;
    XJVector GetVector() const;
    XJMatrix4 GetMatrix() const;
    XJString GetString() const;
    XJColor GetColor() const;
    XJResultID GetResultID() const;
    XJColorRGBA GetColorRGBA() const;
    // Null unless the value holds an object.
    XJRefCountClass* GetPointer() const;
    XJPartItem GetPartItem() const;
    int GetSize() const { return m_bytes.GetNumItems(); }
    const uint8_t* GetRaw(int* count) const;

    // Gives up the held object; the value is undefined afterwards, so the
    // object is never released twice.
    void ReleasePointer();
    void ReleaseIfPointer();

    XJPropertyValue& operator=(const XJPropertyValue& other);
    bool operator==(const XJPropertyValue& other) const;
    bool operator!=(const XJPropertyValue& other) const { return !(*this == other); }

    XJString GetAsText() const;
    bool SetFromText(const XJString& text, int kind);

    // The first size bytes into out; false (out untouched) when the value
    // holds fewer.
    bool ReadBytes(void* out, int size) const;

  private:
    bool Store(const void* bytes, int count, int kind);

    int m_iId;
    int m_iType;
    XJUbyteArray m_bytes;
    // The object of a pointer value; the bytes keep only its address.
    XJRef<XJRefCountClass> m_held;
};

class XJPropertyGroup;

class XJPropertyValueIPArray
    : public XJAEX<XJPropertyValue*, XJANRC<XJPropertyValue*>, XJADP,
                   XJANP<XJPropertyValue*, XJADP>>
{
};

class XJPropertyGroupIPArray
    : public XJAEX<XJPropertyGroup*, XJARC<XJPropertyGroup*>, XJADP, XJANP<XJPropertyGroup*, XJADP>>
{
};

class XJPropertyGroup : public XJRefCountClass
{
  public:
    explicit XJPropertyGroup(int id = -1, int type = -1);
    ~XJPropertyGroup() override;

    void SetId(int id) { m_iId = id; }
    int GetId() const { return m_iId; }
    bool HasId(int id) const { return m_iId == id; }
    void SetType(int type) { m_iType = type; }
    int GetType() const { return m_iType; }

    // Values.
    int GetNumValues() const { return m_values.GetNumItems(); }
    XJPropertyValue* GetValue(int index) const
    {
        return index >= 0 && index < m_values.GetNumItems() ? m_values[index] : nullptr;
    }
    XJPropertyValue* FindValue(int id) const;
    int FindValueIndex(int id, int start = 0) const;
    int CountValues(int id) const;
    XJPropertyValue* AddValue(int id, bool reuse);
    void RemoveValueAt(int index);
    bool RemoveValues(int id);
    void RemoveAllValues();

    bool SetInt(int id, int value, bool reuse);
    bool SetFloat(int id, float value, bool reuse);
    bool SetBool(int id, uint8_t value, bool reuse);
    bool SetVector(int id, const XJVector& value, bool reuse);
    bool SetMatrix(int id, const XJMatrix4& value, bool reuse);
    bool SetString(int id, const XJString& value, bool reuse);
    bool SetColor(int id, const XJColor& value, bool reuse);
    bool SetColorF(int id, const XJColorF& value, bool reuse);
    bool SetResultID(int id, const XJResultID& value, bool reuse);
    bool SetColorRGBA(int id, const XJColorRGBA& value, bool reuse);
    bool SetPartItem(int id, const XJPartItem& value, bool reuse);
    bool SetPointer(int id, XJRefCountClass* object, bool reuse);

    // One new value per element, in order.
    bool SetIntArray(int id, const XJIntArray* values);
    bool SetResultIDArray(int id, const XJResultIDArray* values);
    bool SetStringArray(int id, const XJStringArray* values);

    // The first value with the id, or the default when there is none (or
    // it is too short to hold the type).
    int GetInt(int id, int defaultValue) const;
    float GetFloat(int id, float defaultValue) const;
    uint8_t GetBool(int id, uint8_t defaultValue) const;
    XJVector GetVector(int id, const XJVector& defaultValue) const;
    XJMatrix4 GetMatrix(int id, const XJMatrix4& defaultValue) const;
    XJString GetString(int id, const XJString& defaultValue) const;
    XJColor GetColor(int id, const XJColor& defaultValue) const;
    XJResultID GetResultID(int id, const XJResultID& defaultValue) const;
    XJPartItem GetPartItem(int id, const XJPartItem& defaultValue) const;

    bool GetIntArray(int id, XJIntArray& values) const;
    bool GetResultIDArray(int id, XJResultIDArray& values) const;

    // Sub-groups; -1 as id or type matches any.
    int GetNumSubGroups() const { return m_subGroups.GetNumItems(); }
    XJPropertyGroup* GetSubGroup(int index) const
    {
        return index >= 0 && index < m_subGroups.GetNumItems() ? m_subGroups[index]
                                                                   : nullptr;
    }
    int FindSubGroupIndex(int id, int type, int start = 0) const;
    XJPropertyGroup* FindSubGroup(int id, int type) const;
    int GetNextFreeSubGroupId() const;
    bool AddSubGroup(XJPropertyGroup* group);
    XJPropertyGroup* AddCreateGroup(int id, int type);
    void RemoveSubGroupAt(int index);
    bool RemoveSubGroups(int id, int type);
    void RemoveAllSubGroups();
    bool CollectSubGroups(int type, XJPropertyGroupIPArray& groups) const;

    // A deep copy of the source; sub-groups become plain groups.
    virtual bool CopyFrom(const XJPropertyGroup& source);

  private:
    XJPropertyGroup(const XJPropertyGroup&) = delete;
    XJPropertyGroup& operator=(const XJPropertyGroup&) = delete;

    int m_iType;
    int m_iId;
    XJPropertyValueIPArray m_values;
    XJPropertyGroupIPArray m_subGroups;
};

#endif
