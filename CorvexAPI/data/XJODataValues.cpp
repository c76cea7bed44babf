/*
 * Stores query answers as a list of heap-allocated records and picks floats out of it by key.
 * Records go in through AddValue, which keeps its own copy; SortValues orders the list by one key,
 * and GetValues walks it and appends the floats of matching records to the caller's arrays. Both
 * read keys through KeyOf. A sorted GetValues reorders the stored list itself, so positions
 * returned by AddValue hold only until then.
 */
#include "XJODataValues.h"

#include "XJOAllocation.h"

#include <cfloat>
#include <new>

namespace XJDataValuesImpl
{
// The key numbers must stay in the order of the ids array in GetValues, which passes its loop
// index 0 to 3 as keyKind. Other numbers fall to the result ID.
int KeyOf(const XJDataValue& value, int keyKind)
{
    switch (keyKind)
    {
    case XJDataValueCollection::kKeyStateID:
        return value.m_iStateID;
    case XJDataValueCollection::kKeyPartID:
        return value.m_iPartID;
    case XJDataValueCollection::kKeyItemID:
        return value.m_iItemID;
    default:
        return value.m_iResultID;
    }
}
} // namespace XJDataValuesImpl

// An ID left at -1 can be matched only by a wildcard, since GetValues does not compare negative
// IDs.
XJDataValue::XJDataValue()
    : m_iModelID(-1), m_iResultID(-1), m_iUnused(-1), m_iStateID(-1), m_iPartID(-1), m_iItemID(-1),
      m_iSubIndex(255)
{
}

XJDataValue::XJDataValue(const XJDataValue& other)
    : m_iModelID(other.m_iModelID), m_iResultID(other.m_iResultID), m_iUnused(other.m_iUnused),
      m_iStateID(other.m_iStateID), m_iPartID(other.m_iPartID), m_iItemID(other.m_iItemID),
      m_iSubIndex(other.m_iSubIndex), m_afValues(other.m_afValues)
{
}

XJDataValue& XJDataValue::operator=(const XJDataValue& other)
{
    if (this == &other)
        return *this;
    m_iModelID = other.m_iModelID;
    m_iResultID = other.m_iResultID;
    m_iUnused = other.m_iUnused;
    m_iStateID = other.m_iStateID;
    m_iPartID = other.m_iPartID;
    m_iItemID = other.m_iItemID;
    m_iSubIndex = other.m_iSubIndex;
    m_afValues = other.m_afValues;
    return *this;
}

void XJDataValue::SetVector(const XJVector& point)
{
    m_afValues.SetSize(3, -1, true);
    // If the resize failed, the point is dropped rather than written past the end.
    if (m_afValues.GetNumItems() < 3)
        return;
    m_afValues[0] = point.x;
    m_afValues[1] = point.y;
    m_afValues[2] = point.z;
}

float XJDataValue::GetScalar() const
{
    return m_afValues.GetNumItems() > 0 ? m_afValues[0] : FLT_MAX;
}

bool XJDataValue::GetVector(XJVector& point) const
{
    if (m_afValues.GetNumItems() < 3)
        return false;
    point.Set(m_afValues[0], m_afValues[1], m_afValues[2]);
    return true;
}

// ---------------------------------------------------------------------------

XJDataValueCollection::XJDataValueCollection() : XJObject("XJDataValueCollection") {}

XJDataValueCollection::~XJDataValueCollection()
{
    m_apValues.RemoveFrom(0);
}

int XJDataValueCollection::AddValue(const XJDataValue& value)
{
    // Callers that cannot stop for one value still learn, through the
    // count of refusals, that their task ran short.
    XJDataValue* copy = new (std::nothrow) XJDataValue(value);
    if (!copy)
    {
        XJNoteAllocationFailure();
        return -1;
    }
    const int index = m_apValues.Add(copy);
    // The list takes the copy over only when Add succeeds.
    if (index < 0)
        delete copy;
    return index;
}

void XJDataValueCollection::Clear()
{
    m_apValues.RemoveFrom(0);
}

bool XJDataValueCollection::SortValues(int keyKind, bool ascending)
{
    const int count = m_apValues.GetNumItems();
    // This test comes first, so an empty list counts as sorted even for an unknown key kind.
    if (count == 0)
        return true;
    if (keyKind < kKeyResultID || keyKind > kKeyItemID)
        return false;

    XJIntArray keys;
    if (!keys.SetSize(count, -1, true) || keys.GetNumItems() != count)
        return SetError(XJ_ERROR_LOCATION("XJDataValueCollection::SortValues"),
                        kErrAllocationFailed);
    for (int i = 0; i < count; ++i)
        keys[i] = XJDataValuesImpl::KeyOf(*m_apValues[i], keyKind);

    // order[i] is the position of the record that belongs at i. Keys 30, 10, 20 give order 1, 2,
    // 0; descending reads it from the back as 0, 2, 1.
    int* order = keys.GetSortedIndices(true);
    XJDataValue** sorted = order ? new (std::nothrow) XJDataValue*[count] : nullptr;
    if (!sorted)
    {
        delete[] order;
        return SetError(XJ_ERROR_LOCATION("XJDataValueCollection::SortValues"),
                        kErrAllocationFailed);
    }
    // The pointers are gathered in a second array, because writing straight into m_apValues would
    // overwrite some still to be read.
    for (int i = 0; i < count; ++i)
        sorted[i] = m_apValues[ascending ? order[i] : order[count - 1 - i]];
    for (int i = 0; i < count; ++i)
        m_apValues[i] = sorted[i];
    delete[] sorted;
    delete[] order;
    return true;
}

bool XJDataValueCollection::GetValues(int resultID, int stateID, int partID, int itemID,
                                      uint8_t subIndex, XJFloatArray* values, XJIntArray* keys,
                                      bool sort)
{
    const int ids[4] = {resultID, stateID, partID, itemID};
    int wildcards = 0;
    // With no wildcard this stays at the result ID, which keys then receives for each match.
    int varying = kKeyResultID;
    for (int k = 0; k < 4; ++k)
    {
        if (ids[k] < 0)
        {
            ++wildcards;
            varying = k;
        }
    }
    if (wildcards > 1)
        return SetError(XJ_ERROR_LOCATION("XJDataValueCollection::GetValues"), kErrInconsistentData,
                        "More than one wildcard specified");

    // Without a wildcard the four keys of all matches are equal, so there is nothing to sort by.
    if (wildcards == 1 && sort && !SortValues(varying, true))
        return false;

    const int count = m_apValues.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        const XJDataValue* value = m_apValues[i];
        if (!value)
            continue;
        bool match = true;
        for (int k = 0; k < 4 && match; ++k)
        {
            // IDs (5, -1, 2, 17) match result 5 on part 2, item 17 in every state, and keys
            // receives the state IDs.
            if (ids[k] >= 0 && ids[k] != XJDataValuesImpl::KeyOf(*value, k))
                match = false;
        }
        if (!match || (subIndex != 255 && subIndex != value->m_iSubIndex))
            continue;
        if (values)
            values->AddGrow(value->m_afValues);
        if (keys)
            keys->Add(XJDataValuesImpl::KeyOf(*value, varying));
    }
    return true;
}
