// Property infos: how an object class describes one property of its objects
// (id, value kind, editor widget, texts, tab, command keyword, subtypes,
// behaviour flags and the limits or items of its kind). Infos are shared by
// reference count between the class's table, the values made from them and
// the editor widgets, and are not changed once the table is built; the
// table builders set the fields directly.
#ifndef NGPROPINFO_H
#define NGPROPINFO_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <vector>

class NGPropVal;
class XJCommandItem;

class NGPropInfo : public XJRefCountClass
{
  public:
    // Value kinds; values made from an info carry the same code.
    enum
    {
        kSeparator = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kVector = 4,
        kBool = 5,
        kEnum = 6,
        kDynamicEnum = 7,
        kColor = 8,
        kFloatRange = 9,
        kPlane = 10,
        kItemSpec = 11,
        kResultID = 12,
        kVoid = 13,
        kHtml = 14
    };

    explicit NGPropInfo(int kind);
    ~NGPropInfo() override;

    // Null for a separator and a display-only entry. The caller owns the
    // item; GetCommandMinParams gives the parameters its command needs.
    virtual XJCommandItem* CreateCommandItem(const XJString& classKeyword) const;
    virtual int GetCommandMinParams() const { return 0; }
    // A new value of the info's kind (null for a separator), owned by the
    // caller. temporary: made for one command or one edit.
    virtual NGPropVal* CreateValue(bool temporary) = 0;

    int GetKind() const { return m_iKind; }
    int GetPropertyID() const { return m_iPropertyID; }

    int m_iKind;
    int m_iPropertyID;
    int m_iWidgetKind;
    XJString m_label;
    XJString m_helpText;
    int m_iTabID;
    XJString m_keyword;
    int m_iSubtypeMask;
    bool m_bDisplayOnly;
    bool m_bAtOnce;
    bool m_bDrives;
};

class NGPropInfoSeparator : public NGPropInfo
{
  public:
    NGPropInfoSeparator();
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoInt : public NGPropInfo
{
  public:
    enum
    {
        kNoLimit = 2147483647
    };
    NGPropInfoInt();
    NGPropVal* CreateValue(bool temporary) override;
    bool HasMinimum() const { return m_iMinimum != kNoLimit; }
    bool HasMaximum() const { return m_iMaximum != kNoLimit; }

    int m_iMinimum;
    int m_iMaximum;
    bool m_bPositiveOnly;
    int m_iSpinMinimum;
    int m_iSpinMaximum;
    int m_iSpinStep;
};

class NGPropInfoFloat : public NGPropInfo
{
  public:
    NGPropInfoFloat();
    NGPropVal* CreateValue(bool temporary) override;
    // A float field counts as set when it is not above 2.99e38.
    static bool IsSet(float field) { return !(field > 2.99e38f); }

    float m_fMinimum;
    float m_fMaximum;
    bool m_bPositiveOnly;
    bool m_bAutoAllowed;
    bool m_bEditBounded;
    float m_fSliderMinimum;
    float m_fSliderMaximum;
    float m_fSliderStep;
};

class NGPropInfoString : public NGPropInfo
{
  public:
    NGPropInfoString();
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoVector : public NGPropInfo
{
  public:
    NGPropInfoVector();
    NGPropVal* CreateValue(bool temporary) override;
    bool m_bWithFlipButton;
};

class NGPropInfoBool : public NGPropInfo
{
  public:
    NGPropInfoBool();
    XJCommandItem* CreateCommandItem(const XJString& classKeyword) const override;
    int GetCommandMinParams() const override { return 1; }
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoEnum : public NGPropInfo
{
  public:
    NGPropInfoEnum();
    XJCommandItem* CreateCommandItem(const XJString& classKeyword) const override;
    int GetCommandMinParams() const override { return 1; }
    NGPropVal* CreateValue(bool temporary) override;

    void AddItem(const XJString& label, const XJString& keyword, int value);
    int GetNumItems() const { return m_itemKeywords.GetNumItems(); }
    // Index of the only keyword that begins with the text, ignoring case;
    // -1 when none or several do. count (may be null): how many did.
    int FindKeywordByPrefix(const XJString& text, int* count) const;

    XJIntArray m_itemValues;
    XJStringArray m_itemKeywords;
    XJStringArray m_itemLabels;
};

class NGPropInfoDynamicEnum : public NGPropInfo
{
  public:
    NGPropInfoDynamicEnum();
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoColor : public NGPropInfo
{
  public:
    NGPropInfoColor();
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoFloatRange : public NGPropInfo
{
  public:
    NGPropInfoFloatRange();
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoPlane : public NGPropInfo
{
  public:
    NGPropInfoPlane();
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoItemSpec : public NGPropInfo
{
  public:
    NGPropInfoItemSpec();
    NGPropVal* CreateValue(bool temporary) override;
    // Nodes are always allowed.
    bool m_bCoordinateAllowed;
    bool m_bElementAllowed;
    bool m_bElementNodeAllowed;
};

class NGPropInfoResultID : public NGPropInfo
{
  public:
    NGPropInfoResultID();
    NGPropVal* CreateValue(bool temporary) override;
    // 0 scalar, 1 vector, 2 displacement.
    int m_iResultKind;
    bool m_bWithSection;
};

class NGPropInfoVoid : public NGPropInfo
{
  public:
    NGPropInfoVoid();
    NGPropVal* CreateValue(bool temporary) override;
};

class NGPropInfoHtml : public NGPropInfo
{
  public:
    NGPropInfoHtml();
    NGPropVal* CreateValue(bool temporary) override;
};

// A class's property-info table: one retained reference per entry, in
// display order; released when the table goes.
class NGPropInfoIDPtrArray
{
  public:
    NGPropInfoIDPtrArray() = default;
    ~NGPropInfoIDPtrArray();
    NGPropInfoIDPtrArray(const NGPropInfoIDPtrArray&) = delete;
    NGPropInfoIDPtrArray& operator=(const NGPropInfoIDPtrArray&) = delete;

    // Retains the info and appends it.
    void Add(NGPropInfo* info);
    NGPropInfoSeparator* AddSeparator(int tabID, int subtypeMask);
    void RemoveAll();
    int GetNumItems() const { return static_cast<int>(m_infos.size()); }
    // Null outside the table.
    NGPropInfo* GetAt(int i) const
    {
        return i >= 0 && i < GetNumItems() ? m_infos[static_cast<size_t>(i)] : nullptr;
    }
    NGPropInfo* operator[](int i) const { return GetAt(i); }
    NGPropInfo* FindByID(int propertyID) const;

  private:
    std::vector<NGPropInfo*> m_infos;
};

#endif
