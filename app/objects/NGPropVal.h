// Property values: the value of one property of one object, made by its
// property info. Each converts itself to and from its text form (what users
// type and messages show) and its save text (the project file), compares
// itself with another value of the same property, copies one in, and offers
// typed getters and setters for the exchange with the engine. Setters and
// parsers report refusals and "unchanged" in a status word.
#ifndef NGPROPVAL_H
#define NGPROPVAL_H

#include "XJOArray.h"
#include "XJOGeometryMath.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

#include <memory>
#include <vector>

class NGPropInfo;
class XJDatabase;
class XJFrame;
class XJFrameSet;

class NGPropVal
{
  public:
    // Status flags; assigned, not or-ed, unless a kind says otherwise.
    enum
    {
        kMissing = 1,
        kIncomplete = 2,
        kIllegal = 4,
        kOutOfRange = 8,
        kAmbiguous = 16,
        kNotInSection = 0x20,
        kGeneralError = 0x100,
        kUnchanged = 0x10000000
    };

    // Retains the info.
    NGPropVal(int kind, NGPropInfo* info, bool temporary);
    virtual ~NGPropVal();
    NGPropVal(const NGPropVal&) = delete;
    NGPropVal& operator=(const NGPropVal&) = delete;

    virtual bool IsEqual(const NGPropVal* other) const = 0;
    virtual XJString GetText() const = 0;
    virtual XJString GetSaveText() const { return GetText(); }
    virtual XJString GetString() const { return XJString(""); }
    virtual bool GetBool() const { return false; }
    virtual int GetInt() const { return 0; }
    virtual float GetFloat() const { return 0.0f; }
    virtual XJVector GetVector() const { return XJVector(0.0f, 0.0f, 0.0f); }
    virtual XJColor GetColor() const { return XJColor(0, 0, 0); }
    virtual XJFloatRange GetRange() const { return XJFloatRange(0.0f, 0.0f); }
    virtual XJResultID GetResultID() const { return XJResultID(); }
    virtual XJResultID GetResultIDForSection(int) const { return XJResultID(); }
    virtual bool SetFromText(const XJString& text, int* status) = 0;
    virtual bool SetFromSaveText(const XJString& text) { return SetFromText(text, nullptr); }
    virtual bool SetString(const XJString&) { return false; }
    virtual bool SetBool(bool, int*) { return false; }
    virtual bool SetInt(int, int*) { return false; }
    virtual bool SetFloat(float, int*) { return false; }
    virtual bool SetVector(const XJVector&, int*) { return false; }
    virtual bool SetColor(unsigned char, unsigned char, unsigned char) { return false; }
    virtual bool SetRange(const XJFloatRange&) { return false; }
    virtual bool SetResultID(const XJResultID&, int) { return false; }
    // other is a value of the same property (the same kind).
    virtual bool CopyFrom(const NGPropVal* other, int* status) = 0;

    // The text of the first flag set, in the order 1, 2, 4, 8, 16, 0x100,
    // 0x20; "Unknown error" and false when none is.
    static bool GetStatusText(int status, XJString* text);

    int GetKind() const { return m_iKind; }
    int GetPropertyID() const { return m_iPropertyID; }
    NGPropInfo* GetInfo() const { return m_pInfo; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsTemporary() const { return m_bTemporary; }

  protected:
    static void SetStatus(int* status, int flags)
    {
        if (status)
            *status = flags;
    }

    int m_iKind;
    int m_iPropertyID;
    NGPropInfo* m_pInfo;
    bool m_bEnabled;
    bool m_bTemporary;
};

class NGPropValInt : public NGPropVal
{
  public:
    NGPropValInt(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    int GetInt() const override { return m_iValue; }
    float GetFloat() const override { return static_cast<float>(m_iValue); }
    bool SetFromText(const XJString& text, int* status) override;
    bool SetInt(int value, int* status) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    int m_iValue;
    int m_iSpinMinimum;
    int m_iSpinMaximum;
    int m_iSpinStep;
};

class NGPropValFloat : public NGPropVal
{
  public:
    NGPropValFloat(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    XJString GetSaveText() const override;
    int GetInt() const override;
    float GetFloat() const override { return m_fValue; }
    bool SetFromText(const XJString& text, int* status) override;
    // Limits are checked as for typed text; a value outside them is kept
    // out, and false returned.
    bool SetFromSaveText(const XJString& text) override;
    bool SetFloat(float value, int* status) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;
    bool IsAuto() const { return m_bAuto; }
    void SetAuto(bool on) { m_bAuto = on; }

    float m_fValue;
    float m_fSliderLow;
    float m_fSliderHigh;
    bool m_bAuto;
};

class NGPropValString : public NGPropVal
{
  public:
    NGPropValString(NGPropInfo* info, bool temporary);
    NGPropValString(int kind, NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override { return m_text; }
    XJString GetString() const override { return m_text; }
    bool SetFromText(const XJString& text, int* status) override;
    bool SetString(const XJString& text) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    XJString m_text;
};

class NGPropValHtml : public NGPropValString
{
  public:
    NGPropValHtml(NGPropInfo* info, bool temporary);
};

class NGPropValVector : public NGPropVal
{
  public:
    NGPropValVector(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    XJVector GetVector() const override { return m_vector; }
    bool SetFromText(const XJString& text, int* status) override;
    bool SetVector(const XJVector& v, int* status) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    XJVector m_vector;
};

class NGPropValBool : public NGPropVal
{
  public:
    NGPropValBool(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    bool GetBool() const override { return m_bValue; }
    int GetInt() const override { return m_bValue ? 1 : 0; }
    bool SetFromText(const XJString& text, int* status) override;
    bool SetBool(bool value, int* status) override;
    bool SetInt(int value, int* status) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    bool m_bValue;
};

class NGPropValEnum : public NGPropVal
{
  public:
    NGPropValEnum(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    // The item value at the index; -1 without an item.
    int GetInt() const override;
    bool SetFromText(const XJString& text, int* status) override;
    bool SetInt(int value, int* status) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;
    int GetIndex() const { return m_iIndex; }

    int m_iIndex;
};

class NGPropValDynamicEnum : public NGPropVal
{
  public:
    NGPropValDynamicEnum(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override { return GetCurrentName(); }
    XJString GetSaveText() const override;
    int GetInt() const override { return m_iCurrentID; }
    bool SetFromText(const XJString& text, int* status) override;
    // Reads at most the items the text holds, whatever count it claims.
    bool SetFromSaveText(const XJString& text) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    // labels null: clears the labels.
    void SetItems(const XJIntArray& ids, const XJStringArray& names, const XJStringArray* labels);
    void ClearItems();
    bool AddItem(int id, const XJString& name, bool atFront);
    bool RemoveItem(int id);
    int GetNumItems() const { return m_itemIDs.GetNumItems(); }
    const XJIntArray& GetIDs() const { return m_itemIDs; }
    const XJStringArray& GetNames() const { return m_itemNames; }
    int FindItem(int id) const;
    void SetCurrentID(int id);
    void SetCurrentIDAndText(int id, const XJString& text);
    int GetCurrentID() const { return m_iCurrentID; }
    XJString GetCurrentName() const;
    XJString GetCurrentLabel() const;
    int FindItemIndexByText(const XJString& text, int* count) const;
    int FindIDByText(const XJString& text, int* count) const;

    XJIntArray m_itemIDs;
    XJStringArray m_itemNames;
    XJStringArray m_itemLabels;
    int m_iCurrentID;
    XJString m_freeText;
};

class NGPropValColor : public NGPropVal
{
  public:
    NGPropValColor(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    XJColor GetColor() const override { return XJColor(m_red, m_green, m_blue); }
    bool SetFromText(const XJString& text, int* status) override;
    bool SetColor(unsigned char red, unsigned char green, unsigned char blue) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    unsigned char m_red;
    unsigned char m_green;
    unsigned char m_blue;
};

class NGPropValFloatRange : public NGPropVal
{
  public:
    NGPropValFloatRange(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    XJFloatRange GetRange() const override { return m_range; }
    bool SetFromText(const XJString& text, int* status) override;
    bool SetRange(const XJFloatRange& range) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    XJFloatRange m_range;
};

class NGPropValPlane : public NGPropVal
{
  public:
    NGPropValPlane(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    bool SetFromText(const XJString& text, int* status) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;
    // a, b, c, d of a x + b y + c z + d = 0.
    void GetPlane(float plane[4]) const;
    bool SetPlane(const float plane[4], int* status);

    float m_plane[4];
};

enum class NGFound;
struct NGStoredItem;

class NGPropValItemSpec : public NGPropVal
{
  public:
    // XJItemType codes offered here.
    enum
    {
        kNone = 0,
        kNode = 1,
        kElement = 4,
        kElementNode = 5,
        kCoordinate = 11
    };

    NGPropValItemSpec(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    XJString GetSaveText() const override;
    bool SetFromText(const XJString& text, int* status) override;
    bool SetFromSaveText(const XJString& text) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    XJString GetItemText() const;
    bool SetItemFromText(const XJString& text);
    void Reset();
    int GetItemType() const { return m_iItemType; }
    void SetItemType(int type) { m_iItemType = type; }
    XJVector GetCoordinate() const { return m_coordinate; }
    void SetCoordinate(const XJVector& v) { m_coordinate = v; }
    void SetItem(int partIndex, int item, bool byID, const XJPartItem& partItem);
    bool SetFromPartItem(XJFrameSet* frameSet, int type, const XJPartItem& partItem);
    // Refuses part indices other than -1 (search by id) below 0, parts
    // the frame does not hold and items past the part's counts.
    bool ResolvePartItem(const XJFrame* frame, XJPartItem* partItem);
    // A stored item (HoldsStoredItem) looked up in the frame's model by its
    // id, its index only when set by index; how it was found, or why not.
    NGFound FindStoredItem(const XJFrame* frame, XJPartItem* found) const;
    // An item saved whole (geometry, part and index) stands without a
    // frame to look it up in.
    bool HoldsStoredItem() const;
    // The item looked up in the model of its own case: the active view's
    // current frame when that view shows the case, else the case's first
    // frame. A project being opened has no frames yet: a stored item
    // stands as it was saved.
    bool ResolveInCase(XJFrameSet* frameSet, XJPartItem* partItem);
    // What a workspace keeps to find the item again: the model's id of it
    // (also of an item given by its place) and its part's file name.
    NGStoredItem GetStoredItem() const;
    void KeepFound(const XJFrame* frame);

    int m_iItemType;
    XJPartItem m_partItem;
    int m_iPartIndex;
    int m_iItem;
    bool m_bByID;
    XJVector m_coordinate;
    // The id the model gave the item when it was last found (-1: none, the
    // part lists no ids) and the file's name of its part ("": not kept).
    int m_iKeptID;
    XJString m_sKeptPartName;
};

class XJDataResultInfoINPArray;
class XJDatabaseMetaData;
// The metadata's result list of a kind: 0 scalar, 1 vector, 2 displacement;
// null without metadata or for another kind.
const XJDataResultInfoINPArray* NGGetResultInfoList(const XJDatabaseMetaData* meta, int kind);

class NGPropValResultID : public NGPropVal
{
  public:
    NGPropValResultID(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal* other) const override;
    XJString GetText() const override;
    XJString GetSaveText() const override;
    XJResultID GetResultID() const override { return m_resultID; }
    XJResultID GetResultIDForSection(int section) const override
    {
        return XJResultID(m_resultID.resultID, section);
    }
    bool SetFromText(const XJString& text, int* status) override;
    bool SetFromSaveText(const XJString& text) override;
    bool SetResultID(const XJResultID& id, int databaseID) override;
    bool CopyFrom(const NGPropVal* other, int* status) override;

    int GetDatabaseID() const { return m_iDatabaseID; }
    int GetMappingFilter() const { return m_iMappingFilter; }
    void SetMappingFilter(int filter) { m_iMappingFilter = filter; }
    void Reset();

    XJResultID m_resultID;
    int m_iDatabaseID;
    int m_iMappingFilter;
    XJString m_text;
};

class NGPropValVoid : public NGPropVal
{
  public:
    NGPropValVoid(NGPropInfo* info, bool temporary);
    bool IsEqual(const NGPropVal*) const override { return false; }
    XJString GetText() const override { return XJString(""); }
    bool SetFromText(const XJString&, int*) override { return true; }
    bool CopyFrom(const NGPropVal*, int*) override { return true; }
};

// The values of a properties object, parallel to its class's table; owns
// them and may hold null (at a separator).
class NGPropValIDPtrArray
{
  public:
    NGPropValIDPtrArray() = default;
    NGPropValIDPtrArray(const NGPropValIDPtrArray&) = delete;
    NGPropValIDPtrArray& operator=(const NGPropValIDPtrArray&) = delete;

    void Add(NGPropVal* value) { m_values.emplace_back(value); }
    void RemoveAll() { m_values.clear(); }
    int GetNumItems() const { return static_cast<int>(m_values.size()); }
    NGPropVal* GetAt(int i) const
    {
        return i >= 0 && i < GetNumItems() ? m_values[static_cast<size_t>(i)].get() : nullptr;
    }
    NGPropVal* operator[](int i) const { return GetAt(i); }

  private:
    std::vector<std::unique_ptr<NGPropVal>> m_values;
};

#endif
