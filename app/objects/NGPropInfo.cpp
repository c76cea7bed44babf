#include "NGPropInfo.h"

#include "NGPropVal.h"

#include "XJOCommandTableBase.h"

#include <cfloat>

NGPropInfo::NGPropInfo(int kind)
    : XJRefCountClass("NGPropInfo"), m_iKind(kind), m_iPropertyID(-1), m_iWidgetKind(0),
      m_helpText(""), m_iTabID(-1), m_iSubtypeMask(-1), m_bDisplayOnly(false), m_bAtOnce(false),
      m_bDrives(false)
{
}

NGPropInfo::~NGPropInfo() {}

XJCommandItem* NGPropInfo::CreateCommandItem(const XJString& classKeyword) const
{
    if (m_iKind == kSeparator || m_bDisplayOnly)
        return nullptr;
    XJCommandItem* item = new XJCommandItem;
    item->SetID(m_iPropertyID);
    item->SetToken(classKeyword + " " + m_keyword);
    item->SetDescription(m_helpText);
    item->SetSyntax("");
    return item;
}

NGPropInfoSeparator::NGPropInfoSeparator() : NGPropInfo(kSeparator)
{
    m_iPropertyID = 2147483647;
    m_iWidgetKind = 1;
}

NGPropVal* NGPropInfoSeparator::CreateValue(bool)
{
    return nullptr;
}

NGPropInfoInt::NGPropInfoInt()
    : NGPropInfo(kInt), m_iMinimum(kNoLimit), m_iMaximum(kNoLimit), m_bPositiveOnly(false),
      m_iSpinMinimum(0), m_iSpinMaximum(100), m_iSpinStep(5)
{
}

NGPropVal* NGPropInfoInt::CreateValue(bool temporary)
{
    NGPropValInt* value = new NGPropValInt(this, temporary);
    value->m_iSpinMinimum = m_iSpinMinimum;
    value->m_iSpinMaximum = m_iSpinMaximum;
    value->m_iSpinStep = m_iSpinStep;
    return value;
}

NGPropInfoFloat::NGPropInfoFloat()
    : NGPropInfo(kFloat), m_fMinimum(FLT_MAX), m_fMaximum(FLT_MAX), m_bPositiveOnly(false),
      m_bAutoAllowed(false), m_bEditBounded(true), m_fSliderMinimum(FLT_MAX),
      m_fSliderMaximum(FLT_MAX), m_fSliderStep(FLT_MAX)
{
}

NGPropVal* NGPropInfoFloat::CreateValue(bool temporary)
{
    NGPropValFloat* value = new NGPropValFloat(this, temporary);
    value->m_fSliderLow = 0.0f;
    value->m_fSliderHigh = 0.0f;
    if (IsSet(m_fMinimum))
        value->m_fSliderLow = m_fMinimum;
    if (IsSet(m_fSliderMinimum))
        value->m_fSliderLow = m_fSliderMinimum;
    if (IsSet(m_fMaximum))
        value->m_fSliderHigh = m_fMaximum;
    if (IsSet(m_fSliderMaximum))
        value->m_fSliderHigh = m_fSliderMaximum;
    value->m_bAuto = m_bAutoAllowed;
    return value;
}

NGPropInfoString::NGPropInfoString() : NGPropInfo(kString) {}

NGPropVal* NGPropInfoString::CreateValue(bool temporary)
{
    return new NGPropValString(this, temporary);
}

NGPropInfoVector::NGPropInfoVector() : NGPropInfo(kVector), m_bWithFlipButton(false) {}

NGPropVal* NGPropInfoVector::CreateValue(bool temporary)
{
    return new NGPropValVector(this, temporary);
}

NGPropInfoBool::NGPropInfoBool() : NGPropInfo(kBool) {}

XJCommandItem* NGPropInfoBool::CreateCommandItem(const XJString& classKeyword) const
{
    XJCommandItem* item = NGPropInfo::CreateCommandItem(classKeyword);
    if (item)
        item->SetSyntax("{on | off}");
    return item;
}

NGPropVal* NGPropInfoBool::CreateValue(bool temporary)
{
    return new NGPropValBool(this, temporary);
}

NGPropInfoEnum::NGPropInfoEnum() : NGPropInfo(kEnum) {}

XJCommandItem* NGPropInfoEnum::CreateCommandItem(const XJString& classKeyword) const
{
    XJCommandItem* item = NGPropInfo::CreateCommandItem(classKeyword);
    if (!item)
        return nullptr;
    XJString syntax("{");
    for (int i = 0; i < m_itemKeywords.GetNumItems(); ++i)
    {
        if (i > 0)
            syntax += " | ";
        syntax += m_itemKeywords[i];
    }
    syntax += "}";
    item->SetSyntax(syntax);
    return item;
}

NGPropVal* NGPropInfoEnum::CreateValue(bool temporary)
{
    return new NGPropValEnum(this, temporary);
}

void NGPropInfoEnum::AddItem(const XJString& label, const XJString& keyword, int value)
{
    m_itemLabels.Add(label);
    m_itemKeywords.Add(keyword);
    m_itemValues.Add(value);
}

int NGPropInfoEnum::FindKeywordByPrefix(const XJString& text, int* count) const
{
    int found = 0;
    int index = -1;
    for (int i = 0; i < m_itemKeywords.GetNumItems(); ++i)
        if (m_itemKeywords[i].StartsWithNoCase(text))
        {
            ++found;
            index = i;
        }
    if (count)
        *count = found;
    return found == 1 ? index : -1;
}

NGPropInfoDynamicEnum::NGPropInfoDynamicEnum() : NGPropInfo(kDynamicEnum) {}

NGPropVal* NGPropInfoDynamicEnum::CreateValue(bool temporary)
{
    return new NGPropValDynamicEnum(this, temporary);
}

NGPropInfoColor::NGPropInfoColor() : NGPropInfo(kColor) {}

NGPropVal* NGPropInfoColor::CreateValue(bool temporary)
{
    return new NGPropValColor(this, temporary);
}

NGPropInfoFloatRange::NGPropInfoFloatRange() : NGPropInfo(kFloatRange) {}

NGPropVal* NGPropInfoFloatRange::CreateValue(bool temporary)
{
    return new NGPropValFloatRange(this, temporary);
}

NGPropInfoPlane::NGPropInfoPlane() : NGPropInfo(kPlane) {}

NGPropVal* NGPropInfoPlane::CreateValue(bool temporary)
{
    return new NGPropValPlane(this, temporary);
}

NGPropInfoItemSpec::NGPropInfoItemSpec()
    : NGPropInfo(kItemSpec), m_bCoordinateAllowed(true), m_bElementAllowed(true),
      m_bElementNodeAllowed(true)
{
}

NGPropVal* NGPropInfoItemSpec::CreateValue(bool temporary)
{
    return new NGPropValItemSpec(this, temporary);
}

NGPropInfoResultID::NGPropInfoResultID()
    : NGPropInfo(kResultID), m_iResultKind(0), m_bWithSection(false)
{
}

NGPropVal* NGPropInfoResultID::CreateValue(bool temporary)
{
    return new NGPropValResultID(this, temporary);
}

NGPropInfoVoid::NGPropInfoVoid() : NGPropInfo(kVoid) {}

NGPropVal* NGPropInfoVoid::CreateValue(bool temporary)
{
    return new NGPropValVoid(this, temporary);
}

NGPropInfoHtml::NGPropInfoHtml() : NGPropInfo(kHtml) {}

NGPropVal* NGPropInfoHtml::CreateValue(bool temporary)
{
    return new NGPropValHtml(this, temporary);
}

// ---------------------------------------------------------------------------

NGPropInfoIDPtrArray::~NGPropInfoIDPtrArray()
{
    RemoveAll();
}

void NGPropInfoIDPtrArray::Add(NGPropInfo* info)
{
    if (info)
        XJRefCountClass::Retain(info);
    m_infos.push_back(info);
}

NGPropInfoSeparator* NGPropInfoIDPtrArray::AddSeparator(int tabID, int subtypeMask)
{
    NGPropInfoSeparator* separator = new NGPropInfoSeparator;
    separator->m_iTabID = tabID;
    separator->m_iSubtypeMask = subtypeMask;
    Add(separator);
    return separator;
}

void NGPropInfoIDPtrArray::RemoveAll()
{
    for (NGPropInfo* info : m_infos)
        if (info)
            XJRefCountClass::Release(info);
    m_infos.clear();
}

NGPropInfo* NGPropInfoIDPtrArray::FindByID(int propertyID) const
{
    for (NGPropInfo* info : m_infos)
        if (info && info->m_iPropertyID == propertyID)
            return info;
    return nullptr;
}
