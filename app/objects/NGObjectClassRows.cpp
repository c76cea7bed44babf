/*
 * Builds a class's property table from constant rows and answers which tabs, sub-types and entries
 * there are to show. AppendRows() makes an entry for each row that is no separator, fills the
 * common fields and then those of its kind; help texts and most labels pass through Translate().
 * The row's mask goes into the entry, where IsEntryShown() compares it with the sub-type bits that
 * GetSelectedSubTypes() collects from the selected objects.
 */
#include "NGObjectClass.h"
#include "NGObjectClassRows.h"
#include "NGPropertiesObject.h"

#include <QCoreApplication>

#include <memory>
#include <new>
#include <string>

const NGObjectClass::Tab* NGObjectClass::GetTab(int index) const
{
    if (index < 0 || index >= GetNumTabs())
        return nullptr;
    return &m_tabs[static_cast<size_t>(index)];
}

void NGObjectClass::AddTab(int id, const char* title, const char* comment)
{
    m_tabs.push_back({id, Translate(title, comment)});
}

// The class name is the translation context, so the same text can read differently in two classes.
// Qt gives the source text back when it has no translation; null gives an empty string.
XJString NGObjectClass::Translate(const char* text, const char* comment) const
{
    if (!text)
        return XJString();
    return XJString(QCoreApplication::translate(m_className, text, comment).toUtf8().constData());
}

namespace ng_object_class_rows
{
// Null means an unknown kind or no memory, and the caller treats both alike. kSeparator has no
// case because AppendRows() handles it first.
NGPropInfo* MakeInfo(int kind)
{
    switch (kind)
    {
    case NGPropInfo::kInt:
        return new (std::nothrow) NGPropInfoInt;
    case NGPropInfo::kFloat:
        return new (std::nothrow) NGPropInfoFloat;
    case NGPropInfo::kString:
        return new (std::nothrow) NGPropInfoString;
    case NGPropInfo::kVector:
        return new (std::nothrow) NGPropInfoVector;
    case NGPropInfo::kBool:
        return new (std::nothrow) NGPropInfoBool;
    case NGPropInfo::kEnum:
        return new (std::nothrow) NGPropInfoEnum;
    case NGPropInfo::kDynamicEnum:
        return new (std::nothrow) NGPropInfoDynamicEnum;
    case NGPropInfo::kColor:
        return new (std::nothrow) NGPropInfoColor;
    case NGPropInfo::kFloatRange:
        return new (std::nothrow) NGPropInfoFloatRange;
    case NGPropInfo::kPlane:
        return new (std::nothrow) NGPropInfoPlane;
    case NGPropInfo::kItemSpec:
        return new (std::nothrow) NGPropInfoItemSpec;
    case NGPropInfo::kResultID:
        return new (std::nothrow) NGPropInfoResultID;
    case NGPropInfo::kVoid:
        return new (std::nothrow) NGPropInfoVoid;
    case NGPropInfo::kHtml:
        return new (std::nothrow) NGPropInfoHtml;
    default:
        return nullptr;
    }
}

bool IsLimit(double v)
{
    // FLT_MAX, about 3.4e38, marks an absent limit and lies above this threshold, so no exact
    // floating-point comparison is needed. Large negative values still count as limits.
    return !(v > 2.99e38);
}
} // namespace ng_object_class_rows

// Stops with false at the first row that can't be made; the rows before it stay in the table.
bool NGObjectClass::AppendRows(const NGPropRow* rows, int count)
{
    namespace rows_ns = ng_object_class_rows;
    for (int r = 0; r < count; ++r)
    {
        const NGPropRow& row = rows[r];
        if (row.kind == NGPropInfo::kSeparator)
        {
            if (!GetPropInfoTable().AddSeparator(row.tab, row.mask))
                return false;
            continue;
        }
        NGPropInfo* info = rows_ns::MakeInfo(row.kind);
        if (!info)
            return false;
        info->m_iPropertyID = row.id;
        info->m_iWidgetKind = row.widget;
        info->m_iTabID = row.tab;
        info->m_iSubtypeMask = row.mask;
        info->m_keyword = XJString(row.keyword ? row.keyword : "");
        info->m_label =
            (row.flags & NGPropRow::kKeepLabel) ? XJString(row.label) : Translate(row.label);
        info->m_helpText = Translate(row.help);
        info->m_bDisplayOnly = (row.flags & NGPropRow::kDisplayOnly) != 0;
        info->m_bAtOnce = (row.flags & NGPropRow::kAtOnce) != 0;
        info->m_bDrives = (row.flags & NGPropRow::kDrives) != 0;
        // dynamic_cast also matches derived classes, so the order of these branches matters: a
        // kind derived from an earlier one would take that branch.
        if (NGPropInfoFloat* f = dynamic_cast<NGPropInfoFloat*>(info))
        {
            // A row from 0 to 10 with kSliderRange sets only the slider's range and leaves the
            // allowed limits at their defaults; without the flag it is the other way round.
            const bool slider = (row.flags & NGPropRow::kSliderRange) != 0;
            if (rows_ns::IsLimit(row.minimum))
                (slider ? f->m_fSliderMinimum : f->m_fMinimum) = static_cast<float>(row.minimum);
            if (rows_ns::IsLimit(row.maximum))
                (slider ? f->m_fSliderMaximum : f->m_fMaximum) = static_cast<float>(row.maximum);
            if (row.flags & NGPropRow::kFreeEdit)
                f->m_bEditBounded = false;
            if (row.step > 0)
                f->m_fSliderStep = static_cast<float>(row.step);
            f->m_bAutoAllowed = (row.flags & NGPropRow::kAuto) != 0;
            f->m_bPositiveOnly = (row.flags & NGPropRow::kPositive) != 0;
        }
        else if (NGPropInfoInt* n = dynamic_cast<NGPropInfoInt*>(info))
        {
            if (rows_ns::IsLimit(row.minimum))
                n->m_iMinimum = n->m_iSpinMinimum = static_cast<int>(row.minimum);
            if (rows_ns::IsLimit(row.maximum))
                n->m_iMaximum = n->m_iSpinMaximum = static_cast<int>(row.maximum);
            if (row.step > 0)
                n->m_iSpinStep = static_cast<int>(row.step);
            n->m_bPositiveOnly = (row.flags & NGPropRow::kPositive) != 0;
        }
        else if (NGPropInfoVector* v = dynamic_cast<NGPropInfoVector*>(info))
            v->m_bWithFlipButton = (row.flags & NGPropRow::kFlip) != 0;
        else if (NGPropInfoItemSpec* spec = dynamic_cast<NGPropInfoItemSpec*>(info))
        {
            // Nodes have no flag here, since TakesItemType() accepts them for every entry. With
            // neither flag set, coordinates, elements and element nodes are all allowed.
            spec->m_bCoordinateAllowed = (row.flags & NGPropRow::kNoCoordinate) == 0;
            const bool nodesOnly = (row.flags & NGPropRow::kNodeOrCoordinate) != 0;
            spec->m_bElementAllowed = spec->m_bElementNodeAllowed = !nodesOnly;
        }
        else if (NGPropInfoResultID* result = dynamic_cast<NGPropInfoResultID*>(info))
        {
            result->m_iResultKind = (row.flags & NGPropRow::kVectorResult) ? 1 : 0;
            result->m_bWithSection = (row.flags & NGPropRow::kWithSection) != 0;
        }
        else if (NGPropInfoEnum* e = dynamic_cast<NGPropInfoEnum*>(info); e && row.items)
        {
            // "value:keyword:Label|..."
            std::string all(row.items);
            size_t start = 0;
            // For "0:off:Off|1:on:On" the first pass cuts at 9 and finds the colons at 1 and 5:
            // value 0, keyword off, label Off. start becomes 10; the last item ends at 17, so
            // start becomes 18 and the loop ends.
            while (start <= all.size())
            {
                size_t end = all.find('|', start);
                if (end == std::string::npos)
                    end = all.size();
                const std::string item = all.substr(start, end - start);
                const size_t a = item.find(':');
                const size_t b = item.find(':', a + 1);
                // An item with fewer than two colons is skipped. The label may hold further
                // colons, but the value must start with a number, or std::stoi throws.
                if (a != std::string::npos && b != std::string::npos)
                    e->AddItem((row.flags & NGPropRow::kKeepItemLabels)
                                   ? XJString(item.substr(b + 1).c_str())
                                   : Translate(item.substr(b + 1).c_str()),
                               XJString(item.substr(a + 1, b - a - 1).c_str()),
                               std::stoi(item.substr(0, a)));
                start = end + 1;
            }
        }
        AppendPropInfo(info);
    }
    return true;
}

void NGObjectClass::AddSubType(int bit, const char* name)
{
    m_subTypes.push_back({bit, Translate(name)});
}

const NGObjectClass::SubType* NGObjectClass::GetSubType(int index) const
{
    if (index < 0 || index >= GetNumSubTypes())
        return nullptr;
    return &m_subTypes[static_cast<size_t>(index)];
}

// With nothing selected it returns false and sets bits to 1. Names are added to what the array
// already holds.
bool NGObjectClass::GetSelectedSubTypes(int* bits, XJStringArray* names) const
{
    int all = 0;
    bool any = false;
    for (const auto& object : m_objects)
    {
        if (!object->IsSelected())
            continue;
        any = true;
        const int bit = object->GetClassSubType();
        // Names each sub-type once: for objects with the bits 1, 2 and 1, all grows from 0 to 1 to
        // 3, and the third object adds nothing.
        if (names && (bit & ~all) != 0)
            for (const SubType& subType : m_subTypes)
                if (subType.id == bit)
                    names->Add(subType.title);
        all |= bit;
    }
    if (bits)
        *bits = any ? all : 1;
    return any;
}

bool NGObjectClass::IsEntryShown(int entryIndex) const
{
    const NGPropInfo* info = GetPropInfo(entryIndex);
    if (!info)
        return false;
    int bits = 1;
    GetSelectedSubTypes(&bits, nullptr);
    // Every selected sub-type must be covered: with 1 and 2 selected, bits is 3, so a mask of 1
    // hides the entry while 3 or -1 shows it.
    return (info->m_iSubtypeMask & bits) == bits;
}
