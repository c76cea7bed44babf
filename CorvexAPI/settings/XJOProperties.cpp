// Property values and groups. A value's bytes always have exactly the size
// of what was stored last, so comparison and size never see the remains of
// an earlier, longer value. Values from files and packets may be short:
// every read checks the byte count first.
#include "XJOProperties.h"
#include "XJOGeometryMath.h"
#include "XJOIdArrays.h"
#include "XJOStringArray.h"
#include "XJOTrace.h"
#include "XJOValueTypes.h"

#include <cstring>
#include <new>
#include <utility>

namespace XJPropertiesImpl
{
// Five 4-byte numbers take bytes 0 to 19, the sub-index is byte 20, and three bytes of padding
// fill up to 24.
const int kPartItemSize = 24;

// The whole block is cleared first so that the three padding bytes are zero. Values are compared
// byte by byte, and leftovers there would make equal items differ.
void PackPartItem(const XJPartItem& item, uint8_t* bytes)
{
    std::memset(bytes, 0, kPartItemSize);
    const int32_t ids[5] = {item.geometryID, item.partID, item.modelID, item.stateID,
                            item.itemIndex};
    std::memcpy(bytes, ids, sizeof(ids));
    bytes[20] = item.itemSubIndex;
}

// Must read the fields in the order PackPartItem writes them, geometry before part. The caller has
// to make sure that the bytes are there.
XJPartItem UnpackPartItem(const uint8_t* bytes)
{
    int32_t ids[5];
    std::memcpy(ids, bytes, sizeof(ids));
    XJPartItem item;
    item.geometryID = ids[0];
    item.partID = ids[1];
    item.modelID = ids[2];
    item.stateID = ids[3];
    item.itemIndex = ids[4];
    item.itemSubIndex = bytes[20];
    return item;
}

// The start value of GetMatrix, so that a value too short for a matrix reads as all zeros.
XJMatrix4 ZeroMatrix()
{
    XJMatrix4 matrix;
    for (float& v : matrix.m)
        v = 0.0f;
    return matrix;
}

// A number in the text form's own style where that reads back as the same
// float; otherwise with the nine digits a float needs, or a saved camera
// or setting would come back a step off what was saved.
XJString ExactNumber(float value, const char* form, const char* exactForm)
{
    const XJString text = XJString::Format(form, static_cast<double>(value));
    // A value that is not a number never equals itself and would fail the comparison, so it keeps
    // the first form. For others the digits decide: 0.1f prints as 0.1 with %g and reads back the
    // same, while 16777215 prints as 1.67772e+07, reads back as 16777200 and so gets the longer
    // form.
    if (value != value || text.ToFloat(0.0f) == value)
        return text;
    return XJString::Format(exactForm, static_cast<double>(value));
}

// The numbers of a text form are split at single blanks; two blanks in a
// row give an empty number, which reads as the default.
class NumberReader
{
  public:
    explicit NumberReader(const XJString& text) : m_text(text), m_first(true) {}
    // The position in the text is kept by m_text between calls, so the numbers come in order and
    // each call uses one up.
    XJString Next()
    {
        static const XJString blank(" ");
        XJString token = m_first ? m_text.GetFirstToken(blank) : m_text.GetNextToken(blank);
        m_first = false;
        return token;
    }
    float NextFloat() { return Next().ToFloat(0.0f); }
    int NextInt() { return Next().ToInt(0); }
    // The text behind the numbers already taken. It lets a caller convert the last part with a
    // default other than 0.
    XJString Rest() const { return m_text.GetRemainder(); }

  private:
    XJString m_text;
    bool m_first;
};
} // namespace XJPropertiesImpl

// ---------------------------------------------------------------------------
// XJPropertyValue

XJPropertyValue::XJPropertyValue(int id) : m_iId(id), m_iType(kUndefined) {}

// The members need a defined state before the assignment, because storing first looks at the type
// to see whether an object must be released.
XJPropertyValue::XJPropertyValue(const XJPropertyValue& other)
    : m_iId(-1), m_iType(kUndefined)
{
    *this = other;
}

XJPropertyValue::~XJPropertyValue() { ReleaseIfPointer(); }

// The way by which the setters put bytes into the value. An object held before is let go first. On
// failure the value ends empty and undefined; the old content is not kept. The source must not be
// this value's own bytes, since the buffer is resized before the copy.
bool XJPropertyValue::Store(const void* bytes, int count, int kind)
{
    ReleaseIfPointer();
    // Zero bytes are allowed, even with a null source, and give an empty value that still has its
    // kind.
    if (count < 0 || (count > 0 && !bytes) || !m_bytes.Resize(count, -1, true))
    {
        m_bytes.Free();
        m_iType = kUndefined;
        return false;
    }
    if (count > 0)
        std::memcpy(m_bytes.GetData(), bytes, static_cast<size_t>(count));
    m_iType = kind;
    return true;
}

// The bytes are stored as they lie in memory, so their order is that of the machine.
bool XJPropertyValue::SetInt(int value) { return Store(&value, 4, kInt); }

bool XJPropertyValue::SetFloat(float value) { return Store(&value, 4, kFloat); }

bool XJPropertyValue::SetBool(uint8_t value) { return Store(&value, 1, kBool); }

bool XJPropertyValue::SetVector(const XJVector& value)
{
    const float v[3] = {value.x, value.y, value.z};
    return Store(v, sizeof(v), kVector);
}

bool XJPropertyValue::SetMatrix(const XJMatrix4& value)
{
    return Store(value.m, sizeof(value.m), kMatrix);
}

// The terminator counts in the size: "abc" takes 4 bytes. An empty string and a null one both
// become a single zero byte and therefore compare equal.
bool XJPropertyValue::SetString(const XJString& value)
{
    const int length = value.GetLength();
    // Characters and the terminator; a null string is the terminator alone.
    if (length > 0)
        return Store(~value, length + 1, kString);
    const uint8_t terminator = 0;
    return Store(&terminator, 1, kString);
}

bool XJPropertyValue::SetColor(const XJColor& value)
{
    const uint8_t v[3] = {value.r, value.g, value.b};
    return Store(v, sizeof(v), kColor);
}

bool XJPropertyValue::SetResultID(const XJResultID& value)
{
    const int32_t v[2] = {value.resultID, value.secondID};
    return Store(v, sizeof(v), kResultID);
}

bool XJPropertyValue::SetColorRGBA(const XJColorRGBA& value)
{
    const float v[4] = {value.r, value.g, value.b, value.a};
    return Store(v, sizeof(v), kColorRGBA);
}

bool XJPropertyValue::SetPartItem(const XJPartItem& value)
{
    uint8_t bytes[XJPropertiesImpl::kPartItemSize];
    XJPropertiesImpl::PackPartItem(value, bytes);
    return Store(bytes, sizeof(bytes), kPartItem);
}

// Keeps the object in two ways: the bytes hold its address, which lets the comparison tell objects
// apart, and m_held holds the reference that keeps it alive. A null object is allowed and gives a
// value of pointer kind without an object.
bool XJPropertyValue::SetPointer(XJRefCountClass* object)
{
    if (m_iType == kPointer && GetPointer() == object)
        return true;
    // Taken before the old object is given up: that one may hold the last
    // other reference to the new one. Not stored, it goes back on return.
    XJRef<XJRefCountClass> held(object);
    ReleaseIfPointer();
    m_bytes.Free();
    if (!Store(&object, static_cast<int>(sizeof(object)), kPointer))
        return false;
    // Done only after the bytes are stored. A failed Store leaves the value undefined, and m_held
    // may be set only while the kind is kPointer, because release depends on that kind.
    m_held = std::move(held);
    return true;
}

// Bytes from outside cannot stand for an object, as no reference would be behind the address; such
// a call empties the value and fails. Other kinds are taken without comparing the count with the
// kind, since the getters test the size when they read.
bool XJPropertyValue::SetRaw(const void* bytes, int count, int kind)
{
    if (kind == kPointer)
    {
        ReleaseIfPointer();
        m_bytes.Free();
        m_iType = kUndefined;
        return false;
    }
    return Store(bytes, count, kind);
}

// Looks only at the number of bytes, not at the kind. A longer value gives its first bytes. On
// failure the output is left untouched, and the getters rely on this by filling in their default
// first.
bool XJPropertyValue::ReadBytes(void* out, int size) const
{
    if (size < 0 || m_bytes.GetNumItems() < size)
        return false;
    if (size > 0)
        std::memcpy(out, m_bytes.GetData(), static_cast<size_t>(size));
    return true;
}

// A value with fewer than 4 bytes reads as 0. A value of another kind with enough bytes gives
// their bits, so a check of the kind is up to the caller.
int XJPropertyValue::GetInt() const
{
    int value = 0;
    ReadBytes(&value, 4);
    return value;
}

float XJPropertyValue::GetFloat() const
{
    float value = 0.0f;
    ReadBytes(&value, 4);
    return value;
}

uint8_t XJPropertyValue::GetBool() const
{
    uint8_t value = 0;
    ReadBytes(&value, 1);
    return value;
}

XJVector XJPropertyValue::GetVector() const
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    ReadBytes(v, sizeof(v));
    return XJVector(v[0], v[1], v[2]);
}

XJMatrix4 XJPropertyValue::GetMatrix() const
{
    XJMatrix4 matrix = XJPropertiesImpl::ZeroMatrix();
    ReadBytes(matrix.m, sizeof(matrix.m));
    return matrix;
}

XJString XJPropertyValue::GetString() const
{
    XJString text("");
    const int n = m_bytes.GetNumItems();
    // Bytes from a file need not end with a terminator; never read past them.
    if (n > 0)
        text.Set(reinterpret_cast<const char*>(m_bytes.GetData()), n);
    return text;
}

XJColor XJPropertyValue::GetColor() const
{
    uint8_t v[3] = {0, 0, 0};
    ReadBytes(v, sizeof(v));
    return XJColor(v[0], v[1], v[2]);
}

// Too few bytes give -1 for both numbers, not 0, which could be a real ID.
XJResultID XJPropertyValue::GetResultID() const
{
    int32_t v[2] = {-1, -1};
    ReadBytes(v, sizeof(v));
    return XJResultID(v[0], v[1]);
}

// A value that is too short reads as black with an alpha of 1.
XJColorRGBA XJPropertyValue::GetColorRGBA() const
{
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ReadBytes(v, sizeof(v));
    return XJColorRGBA(v[0], v[1], v[2], v[3]);
}

// The object comes from m_held and never from the stored address. A value of another kind gives
// null, even when its bytes have the size of an address.
XJRefCountClass* XJPropertyValue::GetPointer() const
{
    return m_iType == kPointer ? m_held.Get() : nullptr;
}

XJPartItem XJPropertyValue::GetPartItem() const
{
    if (m_bytes.GetNumItems() < XJPropertiesImpl::kPartItemSize)
        return XJPartItem();
    return XJPropertiesImpl::UnpackPartItem(m_bytes.GetData());
}

// The pointer leads into the value's own storage and should not be kept past the next change of
// the value. The count may be null when it is not wanted.
const uint8_t* XJPropertyValue::GetRaw(int* count) const
{
    if (count)
        *count = m_bytes.GetNumItems();
    return m_bytes.GetData();
}

void XJPropertyValue::ReleasePointer()
{
    if (m_iType != kPointer)
        return;
    // Let go only once the value is undefined: the object's destructor may
    // look at this value again.
    XJRef<XJRefCountClass> held(std::move(m_held));
    m_bytes.Free();
    m_iType = kUndefined;
}

void XJPropertyValue::ReleaseIfPointer()
{
    if (m_iType == kPointer)
        ReleasePointer();
}

XJPropertyValue& XJPropertyValue::operator=(const XJPropertyValue& other)
{
    // On self-assignment the source bytes would lie in the very buffer that Store resizes.
    if (this == &other)
        return *this;
    m_iId = other.m_iId;
    // An object goes through SetPointer so that this value takes a reference of its own. Copying
    // only the bytes would give an address with nothing held behind it.
    if (other.m_iType == kPointer)
    {
        SetPointer(other.GetPointer());
        return *this;
    }
    int count = 0;
    const uint8_t* bytes = other.GetRaw(&count);
    Store(bytes, count, other.m_iType);
    return *this;
}

// Compares ID, kind and bytes, not numbers: 0.0 and -0.0 differ, and two values that are not
// numbers are equal when their bits are. Objects are equal only when they are the same object.
bool XJPropertyValue::operator==(const XJPropertyValue& other) const
{
    if (m_iId != other.m_iId || m_iType != other.m_iType)
        return false;
    const int n = m_bytes.GetNumItems();
    if (n != other.m_bytes.GetNumItems())
        return false;
    // Empty values are equal without a comparison, since their data pointer may be null.
    return n == 0 || std::memcmp(m_bytes.GetData(), other.m_bytes.GetData(), n) == 0;
}

// Writes the content in the form SetFromText reads. The kind is not part of the text and must be
// kept beside it. Pointers and raw values give text for display only, from which the content
// cannot be restored.
XJString XJPropertyValue::GetAsText() const
{
    switch (m_iType)
    {
    case kUndefined:
        return XJString("Undefined");
    case kInt:
        return XJString::Format("%d", GetInt());
    case kFloat:
        return XJPropertiesImpl::ExactNumber(GetFloat(), "%g", "%.9g");
    case kBool:
        return XJString(GetBool() ? "TRUE" : "FALSE");
    case kVector:
    {
        using XJPropertiesImpl::ExactNumber;
        const XJVector v = GetVector();
        return ExactNumber(v.x, "%e", "%.8e") + " " + ExactNumber(v.y, "%e", "%.8e") + " " +
               ExactNumber(v.z, "%e", "%.8e");
    }
    // A blank follows each number, the last one too. SetFromText takes just as many numbers as the
    // matrix has, so that last blank does no harm.
    case kMatrix:
    {
        const XJMatrix4 matrix = GetMatrix();
        XJString text("");
        for (float v : matrix.m)
            text += XJPropertiesImpl::ExactNumber(v, "%e", "%.8e") + " ";
        return text;
    }
    case kString:
        return GetString();
    case kColor:
    {
        const XJColor c = GetColor();
        return XJString::Format("%d %d %d", c.r, c.g, c.b);
    }
    case kResultID:
    {
        const XJResultID id = GetResultID();
        return XJString::Format("%d %d", id.resultID, id.secondID);
    }
    // Only the low 32 bits of the address are shown, even where addresses are longer.
    case kPointer:
        return XJString::Format(
            "%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(GetPointer()) & 0xffffffffu));
    case kRaw:
        return XJString::Format("Raw: %d bytes", GetSize());
    case kColorRGBA:
    {
        using XJPropertiesImpl::ExactNumber;
        const XJColorRGBA c = GetColorRGBA();
        return ExactNumber(c.r, "%f", "%.9g") + " " + ExactNumber(c.g, "%f", "%.9g") + " " +
               ExactNumber(c.b, "%f", "%.9g") + " " + ExactNumber(c.a, "%f", "%.9g");
    }
    // Here the part comes before the geometry, the reverse of the stored bytes. SetFromText reads
    // this same order, so the two must change together.
    case kPartItem:
    {
        const XJPartItem item = GetPartItem();
        return XJString::Format("%d %d %d %d %d %d", item.partID, item.geometryID, item.modelID,
                                item.stateID, item.itemIndex, item.itemSubIndex);
    }
    default:
        return XJString("Unknown datatype");
    }
}

// The counterpart of GetAsText for a kind the caller knows. Numbers missing at the end of the text
// read as 0, apart from the second number of a result ID. For undefined and raw kinds the value
// keeps its earlier content although the answer is true.
bool XJPropertyValue::SetFromText(const XJString& text, int kind)
{
    XJPropertiesImpl::NumberReader numbers(text);
    switch (kind)
    {
    case kUndefined:
        return true;
    case kInt:
        return SetInt(text.ToInt(0));
    case kFloat:
        return SetFloat(text.ToFloat(0.0f));
    case kBool:
        return SetBool(static_cast<uint8_t>(text.ToBool(0)));
    case kVector:
    {
        XJVector v;
        v.x = numbers.NextFloat();
        v.y = numbers.NextFloat();
        v.z = numbers.NextFloat();
        return SetVector(v);
    }
    case kMatrix:
    {
        XJMatrix4 matrix;
        for (float& v : matrix.m)
            v = numbers.NextFloat();
        return SetMatrix(matrix);
    }
    case kString:
        return SetString(text);
    case kColor:
    {
        XJColor c;
        c.r = static_cast<uint8_t>(numbers.NextInt());
        c.g = static_cast<uint8_t>(numbers.NextInt());
        c.b = static_cast<uint8_t>(numbers.NextInt());
        return SetColor(c);
    }
    case kResultID:
    {
        const int first = numbers.NextInt();
        // The rest of the text is converted with -1 as default, where NextInt would give 0: "7"
        // becomes 7 and -1.
        const int second = numbers.Rest().ToInt(-1);
        return SetResultID(XJResultID(first, second));
    }
    // The value ends as an integer or a string here, so its kind differs from the one asked for.
    case kPointer:
        // An address in a text is never an object; numbers stay numbers.
        if (text.IsNumeric(false))
            return SetInt(text.ToInt(0));
        return SetString(text);
    // Counts as success, so that a caller that stops on false can go on past such an entry; only a
    // trace message tells of it.
    case kRaw:
        XJTracePrintString(XJString("Property XJ_PT_RAW not supported in Xml."));
        return true;
    case kColorRGBA:
    {
        XJColorRGBA c;
        c.r = numbers.NextFloat();
        c.g = numbers.NextFloat();
        c.b = numbers.NextFloat();
        c.a = numbers.NextFloat();
        return SetColorRGBA(c);
    }
    case kPartItem:
    {
        XJPartItem item;
        item.partID = numbers.NextInt();
        item.geometryID = numbers.NextInt();
        item.modelID = numbers.NextInt();
        item.stateID = numbers.NextInt();
        item.itemIndex = numbers.NextInt();
        item.itemSubIndex = static_cast<uint8_t>(numbers.NextInt());
        return SetPartItem(item);
    }
    // The value is left as it was.
    default:
        XJTracePrintString(XJString("Unknown property type"));
        return false;
    }
}

// ---------------------------------------------------------------------------
// XJPropertyGroup

XJPropertyGroup::XJPropertyGroup(int id, int type)
    : XJRefCountClass("XJPropertyGroup"), m_iType(type), m_iId(id)
{
}

XJPropertyGroup::~XJPropertyGroup() = default;

// Where several values share the ID, this is the first. The value still belongs to the group, and
// the pointer ends with its removal.
XJPropertyValue* XJPropertyGroup::FindValue(int id) const
{
    const int i = FindValueIndex(id, 0);
    return i >= 0 ? m_values[i] : nullptr;
}

// Passing the last result plus one as the start walks through all values with the same ID. A
// negative start counts as 0, and empty slots are passed over.
int XJPropertyGroup::FindValueIndex(int id, int start) const
{
    const int n = m_values.GetNumItems();
    for (int i = start < 0 ? 0 : start; i < n; ++i)
    {
        if (m_values[i] && m_values[i]->HasId(id))
            return i;
    }
    return -1;
}

int XJPropertyGroup::CountValues(int id) const
{
    int count = 0;
    const int n = m_values.GetNumItems();
    for (int i = 0; i < n; ++i)
        count += m_values[i] && m_values[i]->HasId(id);
    return count;
}

// With reuse the first value with the ID is returned, its old content included. Without it a new
// value is appended even if the ID exists, which is how arrays are kept: several values under one
// ID. A new value is undefined until something is stored in it.
XJPropertyValue* XJPropertyGroup::AddValue(int id, bool reuse)
{
    if (reuse)
    {
        if (XJPropertyValue* existing = FindValue(id))
            return existing;
    }
    XJPropertyValue* value = new (std::nothrow) XJPropertyValue(id);
    if (!value)
    {
        XJAllocationError("XJPropertyGroup::AddValue()", "XJOProperties", __LINE__);
        return nullptr;
    }
    if (m_values.Add(value) < 0)
    {
        // The list did not take the value, so it must be deleted here.
        delete value;
        return nullptr;
    }
    return value;
}

// The last argument makes the list delete the value; CopyFrom passes false where values change
// their owner. Later values move down one place.
void XJPropertyGroup::RemoveValueAt(int index) { m_values.RemoveAt(index, 1, true); }

bool XJPropertyGroup::RemoveValues(int id)
{
    bool removed = false;
    // Runs backwards because a removal moves the later values down. Going forwards over the IDs 5,
    // 5, 7, the second 5 would slip into place 0 while the loop went on to place 1.
    for (int i = m_values.GetNumItems() - 1; i >= 0; --i)
    {
        if (m_values[i] && m_values[i]->HasId(id))
        {
            m_values.RemoveAt(i, 1, true);
            removed = true;
        }
    }
    return removed;
}

void XJPropertyGroup::RemoveAllValues() { m_values.RemoveFrom(0); }

// The typed setters share this pattern: find or append the value, then store into it. A reused
// value takes on the new kind, so a string under the ID becomes an integer. If storing fails, the
// value stays in the group as undefined.
bool XJPropertyGroup::SetInt(int id, int value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetInt(value);
}

bool XJPropertyGroup::SetFloat(int id, float value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetFloat(value);
}

bool XJPropertyGroup::SetBool(int id, uint8_t value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetBool(value);
}

bool XJPropertyGroup::SetVector(int id, const XJVector& value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetVector(value);
}

bool XJPropertyGroup::SetMatrix(int id, const XJMatrix4& value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetMatrix(value);
}

bool XJPropertyGroup::SetString(int id, const XJString& value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetString(value);
}

bool XJPropertyGroup::SetColor(int id, const XJColor& value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetColor(value);
}

// The colour is kept as three bytes and not as floats, so reading it back gives the rounded-down
// steps: 0.5 x 255 = 127.5 is stored as 127.
bool XJPropertyGroup::SetColorF(int id, const XJColorF& value, bool reuse)
{
    // Truncated toward zero; components outside 0..1 are clamped first.
    const XJColor bytes(XJColor::ClampToByte(value.r * 255.0f),
                        XJColor::ClampToByte(value.g * 255.0f),
                        XJColor::ClampToByte(value.b * 255.0f));
    return SetColor(id, bytes, reuse);
}

bool XJPropertyGroup::SetResultID(int id, const XJResultID& value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetResultID(value);
}

bool XJPropertyGroup::SetColorRGBA(int id, const XJColorRGBA& value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetColorRGBA(value);
}

bool XJPropertyGroup::SetPartItem(int id, const XJPartItem& value, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetPartItem(value);
}

// The value holds a reference to the object until it is removed, deleted or given other content.
bool XJPropertyGroup::SetPointer(int id, XJRefCountClass* object, bool reuse)
{
    XJPropertyValue* v = AddValue(id, reuse);
    return v && v->SetPointer(object);
}

// Appends one value for each element, in order, all with the same ID. Values already there under
// the ID remain, so replacing an array takes RemoveValues first. An empty array adds nothing and
// succeeds. After a failure the elements added so far stay.
bool XJPropertyGroup::SetIntArray(int id, const XJIntArray* values)
{
    if (!values)
        return false;
    const int n = values->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (!SetInt(id, (*values)[i], false))
            return false;
    }
    return true;
}

bool XJPropertyGroup::SetResultIDArray(int id, const XJResultIDArray* values)
{
    if (!values)
        return false;
    const int n = values->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (!SetResultID(id, values->Get(i), false))
            return false;
    }
    return true;
}

// Stores each string as a value of its own under the one ID, like the other arrays, so an empty
// element still takes its place in the order.
bool XJPropertyGroup::SetStringArray(int id, const XJStringArray* values)
{
    if (!values)
        return false;
    const int n = values->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (!SetString(id, (*values)[i], false))
            return false;
    }
    return true;
}

// Returns the caller's default both when the ID is absent and when the value has fewer than 4
// bytes. The kind is not checked: a float 1.0 read this way gives its bits, 1065353216.
int XJPropertyGroup::GetInt(int id, int defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    int value = defaultValue;
    if (v && !v->ReadBytes(&value, 4))
        value = defaultValue;
    return value;
}

float XJPropertyGroup::GetFloat(int id, float defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    float value = defaultValue;
    if (v && !v->ReadBytes(&value, 4))
        value = defaultValue;
    return value;
}

uint8_t XJPropertyGroup::GetBool(int id, uint8_t defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    uint8_t value = defaultValue;
    if (v && !v->ReadBytes(&value, 1))
        value = defaultValue;
    return value;
}

XJVector XJPropertyGroup::GetVector(int id, const XJVector& defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    // Twelve bytes are three floats. The size is tested here because the value's own getter would
    // answer a short one with zeros instead of the caller's default.
    return v && v->GetSize() >= 12 ? v->GetVector() : defaultValue;
}

XJMatrix4 XJPropertyGroup::GetMatrix(int id, const XJMatrix4& defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    // Sixteen floats of 4 bytes each.
    return v && v->GetSize() >= 64 ? v->GetMatrix() : defaultValue;
}

// Needs no size check, because a value of any size gives some string. An empty value gives an
// empty string and not the default, which is for a missing ID only.
XJString XJPropertyGroup::GetString(int id, const XJString& defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    return v ? v->GetString() : defaultValue;
}

XJColor XJPropertyGroup::GetColor(int id, const XJColor& defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    return v && v->GetSize() >= 3 ? v->GetColor() : defaultValue;
}

XJResultID XJPropertyGroup::GetResultID(int id, const XJResultID& defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    // Two 4-byte numbers; with fewer bytes the value itself would answer with -1 for both.
    return v && v->GetSize() >= 8 ? v->GetResultID() : defaultValue;
}

XJPartItem XJPropertyGroup::GetPartItem(int id, const XJPartItem& defaultValue) const
{
    const XJPropertyValue* v = FindValue(id);
    return v && v->GetSize() >= XJPropertiesImpl::kPartItemSize ? v->GetPartItem()
                                                                  : defaultValue;
}

// Collects the values with the ID in their order in the group, the reverse of SetIntArray. Unlike
// GetInt it insists on the kind: at the first value of another kind it stops with false, and the
// output keeps what was gathered before. An ID that does not occur gives true and an empty array.
bool XJPropertyGroup::GetIntArray(int id, XJIntArray& values) const
{
    values.Free();
    const int n = m_values.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const XJPropertyValue* v = m_values[i];
        if (!v || !v->HasId(id))
            continue;
        // This Add answers with true or false, whereas the lists of values and sub-groups answer
        // with an index that is negative on failure.
        if (v->GetType() != XJPropertyValue::kInt || !values.Add(v->GetInt()))
            return false;
    }
    return true;
}

// Follows the rules of GetIntArray: the output is emptied first, other kinds end the search with
// false, and a missing ID is no failure.
bool XJPropertyGroup::GetResultIDArray(int id, XJResultIDArray& values) const
{
    values.Free();
    const int n = m_values.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const XJPropertyValue* v = m_values[i];
        if (!v || !v->HasId(id))
            continue;
        if (v->GetType() != XJPropertyValue::kResultID || !values.Add(v->GetResultID()))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sub-groups

int XJPropertyGroup::FindSubGroupIndex(int id, int type, int start) const
{
    // For both ID and type -1 matches anything: (-1, 3) finds the first group of type 3 whatever
    // its ID. A group whose own ID is -1 can therefore not be asked for by that ID alone.
    const int n = m_subGroups.GetNumItems();
    for (int i = start < 0 ? 0 : start; i < n; ++i)
    {
        const XJPropertyGroup* group = m_subGroups[i];
        if (group && (id == -1 || group->m_iId == id) && (type == -1 || group->m_iType == type))
            return i;
    }
    return -1;
}

XJPropertyGroup* XJPropertyGroup::FindSubGroup(int id, int type) const
{
    const int i = FindSubGroupIndex(id, type, 0);
    return i >= 0 ? m_subGroups[i] : nullptr;
}

// One above the highest ID in use, and 0 for an empty list. Gaps are not filled: 0, 1 and 5 give
// 6.
int XJPropertyGroup::GetNextFreeSubGroupId() const
{
    int highest = -1;
    const int n = m_subGroups.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const XJPropertyGroup* group = m_subGroups[i];
        if (group && group->m_iId > highest)
            highest = group->m_iId;
    }
    return highest + 1;
}

// A null group is refused, but an ID already in use is not. The group must not be this one or one
// that contains it, since CopyFrom goes down through the sub-groups and would not come to an end.
bool XJPropertyGroup::AddSubGroup(XJPropertyGroup* group)
{
    return group && m_subGroups.Add(group) >= 0;
}

// Appends without looking for an existing group of the same ID and type. The list keeps the new
// group; the returned pointer is for filling it.
XJPropertyGroup* XJPropertyGroup::AddCreateGroup(int id, int type)
{
    XJPropertyGroup* group = new (std::nothrow) XJPropertyGroup(id, type);
    if (!group)
    {
        XJAllocationError("XJPropertyGroup::AddCreateGroup()", "XJOProperties", __LINE__);
        return nullptr;
    }
    if (m_subGroups.Add(group) < 0)
    {
        delete group;
        return nullptr;
    }
    return group;
}

void XJPropertyGroup::RemoveSubGroupAt(int index) { m_subGroups.RemoveAt(index, 1, true); }

bool XJPropertyGroup::RemoveSubGroups(int id, int type)
{
    bool removed = false;
    // The search goes on at the same index, because the next group has moved into the place of the
    // removed one. With -1 for both arguments all groups are removed.
    for (int i = FindSubGroupIndex(id, type, 0); i >= 0; i = FindSubGroupIndex(id, type, i))
    {
        m_subGroups.RemoveAt(i, 1, true);
        removed = true;
    }
    return removed;
}

void XJPropertyGroup::RemoveAllSubGroups() { m_subGroups.RemoveFrom(0); }

// The result holds the group's own sub-groups and not copies, so changes made through it show
// here. Type -1 collects all of them. Only direct sub-groups are looked at, not those further
// down.
bool XJPropertyGroup::CollectSubGroups(int type, XJPropertyGroupIPArray& groups) const
{
    groups.RemoveFrom(0);
    for (int i = FindSubGroupIndex(-1, type, 0); i >= 0; i = FindSubGroupIndex(-1, type, i + 1))
    {
        if (groups.Add(m_subGroups[i]) < 0)
            return false;
    }
    return true;
}

// Replaces the content, the ID and the type with those of the source. Sub-groups and values are
// copied, while an object held by a value is shared and only gets another reference. On failure
// the answer is false and the group holds the part that could be copied; its former content is
// gone in that case too.
bool XJPropertyGroup::CopyFrom(const XJPropertyGroup& source)
{
    if (&source == this)
        return true;
    // Built aside and put in place at the end: the source may be one of
    // this group's own sub-groups, which the emptying would release.
    const int sourceId = source.m_iId;
    // ID and type are read before anything changes and set only at the end.
    const int sourceType = source.m_iType;
    XJPropertyGroupIPArray subGroups;
    XJPropertyValueIPArray values;
    bool ok = true;

    const int numGroups = source.m_subGroups.GetNumItems();
    for (int i = 0; i < numGroups && ok; ++i)
    {
        const XJPropertyGroup* from = source.m_subGroups[i];
        // Empty slots are not carried over, so indices in the copy can be lower than in the
        // source.
        if (!from)
            continue;
        // The -1 values are placeholders: the recursive CopyFrom below gives the copy its real ID
        // and type.
        XJPropertyGroup* copy = new (std::nothrow) XJPropertyGroup(-1, -1);
        if (!copy)
        {
            ok = XJAllocationError("XJPropertyGroup::CopyFrom()", "XJOProperties", __LINE__);
            break;
        }
        // The copy joins the list before it is filled, so a failure deeper down leaves no group
        // without an owner.
        if (subGroups.Add(copy) < 0)
        {
            delete copy;
            ok = false;
            break;
        }
        ok = copy->CopyFrom(*from);
    }

    const int numValues = source.m_values.GetNumItems();
    for (int i = 0; i < numValues && ok; ++i)
    {
        const XJPropertyValue* from = source.m_values[i];
        if (!from)
            continue;
        XJPropertyValue* copy = new (std::nothrow) XJPropertyValue(*from);
        if (!copy)
        {
            ok = XJAllocationError("XJPropertyGroup::CopyFrom()", "XJOProperties", __LINE__);
            break;
        }
        if (values.Add(copy) < 0)
        {
            delete copy;
            ok = false;
        }
    }

    // The old sub-groups go with the local array at the end.
    m_subGroups.SwapItems(subGroups);
    // The old values go only now, after the source was read to its end.
    m_values.RemoveFrom(0);
    // Pointers move over; whatever cannot stays with the local array, which
    // deletes it.
    const int n = values.GetNumItems();
    int moved = 0;
    for (; moved < n; ++moved)
    {
        if (m_values.Add(values[moved]) < 0)
        {
            ok = false;
            break;
        }
    }
    // Takes the moved pointers out of the local list without deleting them, or both lists would
    // own the same values. If 5 values were copied and the fourth could not be added, 3 are taken
    // out here and the other 2 are deleted with the local list.
    values.RemoveAt(0, moved, false);
    m_iId = sourceId;
    m_iType = sourceType;
    return ok;
}
