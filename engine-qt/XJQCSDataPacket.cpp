/*
 * Builds, reads and sends a packet made of four header ints and one byte buffer. The Add methods
 * append at the end, and the Get methods take values from m_iReadPos in the same order, since the
 * data has no index. In a tagged packet a 4-byte tag precedes each value except raw ints, and a
 * count inside a value has its own. A scalar read past the end gives a default and sets
 * m_bReadPastEnd, so several reads can be checked at once. WriteToSocket sends a fixed header and
 * then the data, compressed if asked; Decompress undoes the compression.
 */
#include "XJQCSDataPacket.h"

#include "XJOClock.h"
#include "XJOGeometryMath.h"
#include "XJONumericArrays.h"
#include "XJOUtils.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"
#include "XJOXJFParser.h"
#include "XJQCSMessageProxy.h"

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

// Values are copied byte for byte: the wire is little-endian and so is every
// platform this program is built for.
static_assert(XJIsLittleEndian(), "the packet wire format is little-endian");

namespace XJQCSDataPacketImpl
{
void PutInt(unsigned char* p, int value)
{
    std::memcpy(p, &value, 4);
}
} // namespace XJQCSDataPacketImpl

XJQCSDataPacket::XJQCSDataPacket()
    : m_iType(0), m_iID(-1), m_iFlags(0), m_iAux(0), m_iReadPos(0), m_bReadPastEnd(false)
{
}

// The delegated constructor puts the read position at 0, so a copy is read from its start, however
// far the other packet was read.
XJQCSDataPacket::XJQCSDataPacket(const XJQCSDataPacket& other) : XJQCSDataPacket()
{
    *this = other;
}

XJQCSDataPacket& XJQCSDataPacket::operator=(const XJQCSDataPacket& other)
{
    if (this == &other)
        return *this;
    m_iType = other.m_iType;
    m_iID = other.m_iID;
    m_iFlags = other.m_iFlags;
    m_iAux = other.m_iAux;
    const int n = other.m_data.GetNumItems();
    // A failed allocation leaves the packet without data but with the copied type, id and flags.
    // There is no error return, so a caller can see it only in the size.
    if (n == 0 || !m_data.SetSize(n, -1, true))
        m_data.Free();
    else
        std::memcpy(m_data.GetData(), other.m_data.GetData(), static_cast<size_t>(n));
    return *this;
}

XJQCSDataPacket::~XJQCSDataPacket() = default;

void XJQCSDataPacket::Reset()
{
    m_iType = 0;
    m_iID = -1;
    m_iFlags = 0;
    m_iAux = 0;
    m_data.Free();
    m_iReadPos = 0;
    m_bReadPastEnd = false;
}

void XJQCSDataPacket::SetTagged(bool on)
{
    // Changes only the flag, not the bytes already in m_data. Set it before the first Add, and
    // read with the same setting, or tags are taken for values.
    m_iFlags = on ? (m_iFlags | kFlagTagged) : (m_iFlags & ~kFlagTagged);
}

void XJQCSDataPacket::SetCompressed(bool on)
{
    // Nothing is compressed until WriteToSocket; m_data stays plain, so values can still be added
    // and read.
    m_iFlags = on ? (m_iFlags | kFlagCompressed) : (m_iFlags & ~kFlagCompressed);
}

bool XJQCSDataPacket::Reserve(int bytes, int growStep)
{
    if (bytes < 0)
        return false;
    // The bytes come on top of those already held: with 100 held and 50 asked for, room for 150 is
    // needed.
    const int64_t want = static_cast<int64_t>(m_data.GetNumItems()) + bytes;
    if (want > INT_MAX)
        return false;
    if (want > m_data.GetNumAllocated() &&
        !m_data.Resize(static_cast<int>(want), -1, false))
        return false;
    m_data.Resize(m_data.GetNumAllocated(), growStep, false);
    return true;
}

bool XJQCSDataPacket::Append(const void* bytes, int count)
{
    // An empty string or array ends here with success, before its pointer, which may be null, is
    // used.
    if (count <= 0)
        return count == 0;
    const int have = m_data.GetNumItems();
    const int64_t need = static_cast<int64_t>(have) + count;
    if (need > INT_MAX)
        return false;
    // With 100 bytes held and no room left, adding 4 grows the buffer to 200; an empty packet
    // starts with 64. Near the limit the doubling is cut to INT_MAX.
    if (need > m_data.GetNumAllocated())
    {
        // Doubling keeps a packet built value by value linear in its size.
        const int64_t grown =
            std::min<int64_t>(INT_MAX, std::max<int64_t>(need, std::max<int64_t>(
                                                                   64, 2 * int64_t(have))));
        if (!m_data.Resize(static_cast<int>(grown), m_data.GetGrowStep(), false))
            return false;
    }
    return m_data.SetData(bytes, count, have);
}

bool XJQCSDataPacket::AddTag(int tag)
{
    // An untagged packet gives true without writing, so the Add methods can chain this with &&. A
    // chain that fails later leaves its tag in the data, so drop the packet after a failed Add.
    return !IsTagged() || Append(&tag, 4);
}

bool XJQCSDataPacket::AddInt(int value)
{
    return AddTag(TagInt) && Append(&value, 4);
}

bool XJQCSDataPacket::AddFloat(float value)
{
    return AddTag(TagFloat) && Append(&value, 4);
}

bool XJQCSDataPacket::AddByte(unsigned char value)
{
    return AddTag(TagByte) && Append(&value, 1);
}

bool XJQCSDataPacket::AddString(const XJString& text)
{
    const int n = text.GetLength();
    // AddInt writes its own tag: a text of 3 bytes takes 4 + 4 + 4 + 3 = 15 bytes tagged and 7
    // untagged. TakeCount relies on this layout, and the array methods share it.
    return AddTag(TagString) && AddInt(n) && Append(~text, n);
}

bool XJQCSDataPacket::AddVector(const XJVector& v)
{
    const float xyz[3] = {v.x, v.y, v.z};
    return AddTag(TagVector) && Append(xyz, 12);
}

bool XJQCSDataPacket::AddResultID(const XJResultID& id)
{
    const int32_t pair[2] = {id.resultID, id.secondID};
    return AddTag(TagResultID) && Append(pair, 8);
}

bool XJQCSDataPacket::AddIntArray(const XJIntArray& values)
{
    return AddIntArray(values.GetData(), values.GetNumItems());
}

bool XJQCSDataPacket::AddIntArray(const int* values, int count)
{
    // The limit keeps 4 * count within an int: at most 536870911 items, or 2147483644 bytes.
    // Append then checks the sum with the data already held.
    if (count < 0 || (count > 0 && !values) || count > INT_MAX / 4)
        return false;
    return AddTag(TagIntArray) && AddInt(count) && Append(values, 4 * count);
}

bool XJQCSDataPacket::AddFloatArray(const XJFloatArray& values)
{
    return AddFloatArray(values.GetData(), values.GetNumItems());
}

bool XJQCSDataPacket::AddFloatArray(const float* values, int count)
{
    if (count < 0 || (count > 0 && !values) || count > INT_MAX / 4)
        return false;
    return AddTag(TagFloatArray) && AddInt(count) && Append(values, 4 * count);
}

bool XJQCSDataPacket::AddVectorArray(const XJVectorArray& values)
{
    static_assert(sizeof(XJVector) == 12, "a vector travels as three floats");
    const int count = values.GetNumItems();
    if (count > INT_MAX / 12)
        return false;
    return AddTag(TagVectorArray) && AddInt(count) && Append(values.GetData(), 12 * count);
}

bool XJQCSDataPacket::AddByteArray(const XJUbyteArray& values)
{
    return AddByteArray(values.GetData(), values.GetNumItems());
}

bool XJQCSDataPacket::AddByteArray(const unsigned char* values, int count)
{
    if (count < 0 || (count > 0 && !values))
        return false;
    return AddTag(TagByteArray) && AddInt(count) && Append(values, count);
}

bool XJQCSDataPacket::AddRawInt(int value)
{
    // Has no tag even in a tagged packet, so it must be read with GetRawInt; GetInt would skip 4
    // bytes too many there.
    return Append(&value, 4);
}

bool XJQCSDataPacket::SetDataFromString(const XJString& text)
{
    // The text becomes the whole data, with no tag or count, which is the form GetDataAsString
    // reads.
    m_data.Free();
    return Append(~text, text.GetLength());
}

// ---------------------------------------------------------------------------
// Reading

const unsigned char* XJQCSDataPacket::TakeScalar(int size)
{
    const int total = m_data.GetNumItems();
    // A tag moves the value 4 bytes on. With 10 bytes of data and the position at 4, a tagged int
    // would end at 12 and fails, while an untagged one ends at 8 and is taken.
    const int64_t start = static_cast<int64_t>(m_iReadPos) + (IsTagged() ? 4 : 0);
    if (m_iReadPos < 0 || start + size > total)
    {
        m_bReadPastEnd = true;
        // With the position at the end, later scalar reads fail too, instead of taking the middle
        // of one value for another.
        m_iReadPos = total;
        return nullptr;
    }
    m_iReadPos = static_cast<int>(start + size);
    return m_data.GetData() + start;
}

int XJQCSDataPacket::TakeCount()
{
    // The value's own tag; the count then carries the int tag.
    if (IsTagged())
    {
        if (GetBytesLeft() < 4)
        {
            m_bReadPastEnd = true;
            m_iReadPos = m_data.GetNumItems();
            return -1;
        }
        m_iReadPos += 4;
    }
    const unsigned char* p = TakeScalar(4);
    // A missing count gives -1, but a negative count in the data is returned as it stands, so
    // callers must allow for both.
    if (!p)
        return -1;
    int count;
    std::memcpy(&count, p, 4);
    return count;
}

bool XJQCSDataPacket::TakeBytes(void* out, int itemSize, int count)
{
    // The product needs 64 bits: 4 * 600000000 does not fit an int. The caller must already have
    // made room for that many bytes in out.
    const int64_t bytes = static_cast<int64_t>(itemSize) * count;
    if (bytes > GetBytesLeft())
    {
        m_bReadPastEnd = true;
        return false;
    }
    if (bytes > 0)
        std::memcpy(out, m_data.GetData() + m_iReadPos, static_cast<size_t>(bytes));
    m_iReadPos += static_cast<int>(bytes);
    return true;
}

int XJQCSDataPacket::GetInt()
{
    // The value may lie at an odd offset, such as 5 after a tagged byte, so it is copied and not
    // read through an int pointer. A failed read gives 0 like a stored 0; m_bReadPastEnd tells
    // them apart.
    const unsigned char* p = TakeScalar(4);
    int v = 0;
    if (p)
        std::memcpy(&v, p, 4);
    return v;
}

float XJQCSDataPacket::GetFloat()
{
    const unsigned char* p = TakeScalar(4);
    float v = 0.0f;
    if (p)
        std::memcpy(&v, p, 4);
    return v;
}

unsigned char XJQCSDataPacket::GetByte()
{
    const unsigned char* p = TakeScalar(1);
    return p ? *p : 0;
}

void XJQCSDataPacket::GetVector(XJVector& v)
{
    const unsigned char* p = TakeScalar(12);
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    if (p)
        std::memcpy(xyz, p, 12);
    v.Set(xyz[0], xyz[1], xyz[2]);
}

void XJQCSDataPacket::GetResultID(XJResultID& id)
{
    const unsigned char* p = TakeScalar(8);
    // A failed read gives -1 for both ids, not 0 as for the plain numbers.
    int32_t pair[2] = {-1, -1};
    if (p)
        std::memcpy(pair, p, 8);
    id.Set(pair[0], pair[1]);
}

XJString XJQCSDataPacket::GetString()
{
    const int n = TakeCount();
    if (n <= 0)
        return XJString("");
    // The count comes from the data, so it is checked before the copy. The text has no terminator
    // there, which is why Set is given the length.
    if (n > GetBytesLeft())
    {
        m_bReadPastEnd = true;
        m_iReadPos = m_data.GetNumItems();
        return XJString("");
    }
    XJString text;
    text.Set(reinterpret_cast<const char*>(m_data.GetData() + m_iReadPos), n);
    m_iReadPos += n;
    return text;
}

XJString XJQCSDataPacket::GetUTF16String()
{
    const int n = TakeCount();
    if (n <= 0)
        return XJString("");
    // The count is in units of 2 bytes. Halving the bytes left avoids an overflow of 2 * n: with 7
    // bytes left, 3 units fit and 4 fail.
    if (n > GetBytesLeft() / 2)
    {
        m_bReadPastEnd = true;
        m_iReadPos = m_data.GetNumItems();
        return XJString("");
    }
    XJString text = XJStringFromUTF16(m_data.GetData() + m_iReadPos, n);
    m_iReadPos += 2 * n;
    return text;
}

namespace XJQCSDataPacketImpl
{
// A count of items of itemSize bytes that the data left can hold, or -1.
template <class A> bool ReadArray(XJQCSDataPacket& packet, A& values, int count, int itemSize)
{
    // This function sizes the array and leaves the copying to TakeBytes. A missing count comes in
    // as -1 and gives an empty array and true, so m_bReadPastEnd is what tells it from an array
    // sent empty.
    if (count < 1)
    {
        values.Free();
        return true;
    }
    // Compared before the allocation, so that a count of 500 million with 20 bytes left asks for
    // no memory.
    if (static_cast<int64_t>(count) * itemSize > packet.GetBytesLeft())
    {
        values.Free();
        return false;
    }
    if (!values.SetSize(count, -1, true))
    {
        values.Free();
        return false;
    }
    return true;
}
} // namespace XJQCSDataPacketImpl

bool XJQCSDataPacket::GetIntArray(XJIntArray& values)
{
    const int n = TakeCount();
    if (!XJQCSDataPacketImpl::ReadArray(*this, values, n, 4))
        return false;
    return n < 1 || TakeBytes(values.GetData(), 4, n);
}

bool XJQCSDataPacket::GetFloatArray(XJFloatArray& values)
{
    const int n = TakeCount();
    if (!XJQCSDataPacketImpl::ReadArray(*this, values, n, 4))
        return false;
    return n < 1 || TakeBytes(values.GetData(), 4, n);
}

bool XJQCSDataPacket::GetVectorArray(XJVectorArray& values)
{
    const int n = TakeCount();
    if (!XJQCSDataPacketImpl::ReadArray(*this, values, n, 12))
        return false;
    return n < 1 || TakeBytes(values.GetData(), 12, n);
}

bool XJQCSDataPacket::GetByteArray(XJUbyteArray& values)
{
    const int n = TakeCount();
    if (!XJQCSDataPacketImpl::ReadArray(*this, values, n, 1))
        return false;
    return n < 1 || TakeBytes(values.GetData(), 1, n);
}

bool XJQCSDataPacket::GetIntArray(int** values, int* count)
{
    if (!values || !count)
        return false;
    *values = nullptr;
    *count = 0;
    // On true with a count above 0 the caller owns the buffer and frees it with delete[]. An empty
    // array, or a failure from here on, leaves null and 0.
    const int n = TakeCount();
    if (n < 1)
        return true;
    if (static_cast<int64_t>(n) * 4 > GetBytesLeft())
        return false;
    std::unique_ptr<int[]> buffer(new (std::nothrow) int[n]);
    if (!buffer || !TakeBytes(buffer.get(), 4, n))
        return false;
    *values = buffer.release();
    *count = n;
    return true;
}

bool XJQCSDataPacket::GetIntArray(int* values, int expectedCount)
{
    const int n = TakeCount();
    // Nothing is copied unless the count matches exactly, so a fixed buffer is not overrun. After
    // a wrong count the position stands at the items, which are not skipped.
    if (n != expectedCount)
        return false;
    if (n < 1)
        return true;
    return values && TakeBytes(values, 4, n);
}

int XJQCSDataPacket::GetRawInt()
{
    int v = 0;
    if (GetBytesLeft() < 4 || m_iReadPos < 0)
    {
        m_bReadPastEnd = true;
        m_iReadPos = m_data.GetNumItems();
        return 0;
    }
    std::memcpy(&v, m_data.GetData() + m_iReadPos, 4);
    m_iReadPos += 4;
    return v;
}

XJString XJQCSDataPacket::GetDataAsString() const
{
    XJString text("");
    if (m_data.GetNumItems() > 0)
        text.Set(reinterpret_cast<const char*>(m_data.GetData()), m_data.GetNumItems());
    return text;
}

XJString XJQCSDataPacket::GetDataAsUTF16String() const
{
    // An odd last byte is left out: 7 bytes give 3 units. The read position plays no part.
    return XJStringFromUTF16(m_data.GetData(), m_data.GetNumItems() / 2);
}

// ---------------------------------------------------------------------------
// The stream form

void XJQCSDataPacket::MakeHeader(unsigned char header[kHeaderSize], int uncompressedSize,
                                 int sendSize) const
{
    using XJQCSDataPacketImpl::PutInt;
    // Eight ints in steps of 4 take 32 bytes. Both sizes are arguments because the packet itself
    // holds only the plain data, not what WriteToSocket sends.
    PutInt(header + 0, kMagic1);
    PutInt(header + 4, kMagic2);
    PutInt(header + 8, m_iType);
    PutInt(header + 12, m_iID);
    PutInt(header + 16, m_iFlags);
    PutInt(header + 20, m_iAux);
    PutInt(header + 24, uncompressedSize);
    PutInt(header + 28, sendSize);
}

bool XJQCSDataPacket::Compress(const XJUbyteArray& source, XJUbyteArray& out,
                               XJQCSMessageProxy* proxy)
{
    const XJClockTimer timer;
    const int n = source.GetNumItems();
    if (!XJUbyteArrayCompress(source, out))
    {
        if (proxy)
            proxy->ProgressMessageFormatted(
                "Compression of packet data failed (input size was %d byte%s)", n,
                n == 1 ? "" : "s");
        return false;
    }
    if (proxy)
    {
        const float seconds = timer.GetElapsedSeconds();
        const double speed = seconds > 0.0f ? (n / 1024) / seconds : 0.0;
        // This is the share saved, not the share left: 1000 bytes packed into 250 give 75%. It is
        // negative if the output grew.
        const float ratio =
            n > 0 ? 100.0f - 100.0f * static_cast<float>(out.GetNumItems()) / n : 0.0f;
        proxy->ProgressMessageFormatted("Compression time: %dms (Speed: %.1f KB/s). Compr. ratio: %.2f%%",
                                        timer.GetElapsedMs(), speed, static_cast<double>(ratio));
    }
    return true;
}

bool XJQCSDataPacket::Decompress(XJUbyteArray& block, int uncompressedSize, int maxSize,
                                 XJQCSMessageProxy* proxy)
{
    const int received = block.GetNumItems();
    // WriteToSocket sends an empty compressed packet with both sizes 0 and without calling
    // Compress, so this pair has to count as success.
    if (uncompressedSize == 0 && received == 0)
    {
        block.Free();
        return true;
    }
    // The announced size is the peer's word: it bounds the inflate and is
    // itself bounded, so a small block cannot claim gigabytes.
    if (uncompressedSize < 1 || uncompressedSize > maxSize || received < 1)
        return false;
    const XJClockTimer timer;
    XJUbyteArray out;
    if (!out.SetSize(uncompressedSize, -1, true))
        return false;
    unsigned int length = static_cast<unsigned int>(uncompressedSize);
    // The length goes in as the room in out and is compared afterwards: a result shorter than
    // announced fails too. The block is replaced only later, so a failure leaves it as received.
    if (!XJBzip2Decompress(out.GetData(), &length, block.GetData(),
                           static_cast<unsigned int>(received)) ||
        length != static_cast<unsigned int>(uncompressedSize))
        return false;
    if (proxy)
    {
        const float seconds = timer.GetElapsedSeconds();
        const double speed = seconds > 0.0f ? (uncompressedSize / 1024) / seconds : 0.0;
        const float ratio = 100.0f - 100.0f * static_cast<float>(received) / uncompressedSize;
        proxy->ProgressMessageFormatted(
            "Decompression time: %dms (Speed: %.1f KB/s). Compr. ratio: %.2f%%",
            timer.GetElapsedMs(), speed, static_cast<double>(ratio));
    }
    block = out;
    return true;
}

bool XJQCSDataPacket::WriteToSocket(QIODevice* device, XJQCSMessageProxy* proxy) const
{
    if (!device)
        return false;
    const XJUbyteArray* send = &m_data;
    XJUbyteArray packed;
    // In the header -1 means not compressed; otherwise this is the size before compression. 1000
    // bytes packed into 300 go out with 1000 and 300.
    int uncompressed = -1;
    if (IsCompressed())
    {
        uncompressed = m_data.GetNumItems();
        if (uncompressed > 0)
        {
            if (!Compress(m_data, packed, proxy))
                return false;
            // Only the pointer changes, so the packet keeps its plain data and can be sent again.
            send = &packed;
        }
    }
    const int size = send->GetNumItems();
    unsigned char header[kHeaderSize];
    MakeHeader(header, uncompressed, size);
    if (device->write(reinterpret_cast<const char*>(header), kHeaderSize) != kHeaderSize)
        return false;
    // A piece the device does not take whole would leave the peer reading
    // the next header out of this block: stop and report.
    const char* bytes = reinterpret_cast<const char*>(send->GetData());
    for (int done = 0; done < size;)
    {
        const int piece = std::min<int>(kWriteChunk, size - done);
        if (device->write(bytes + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}
