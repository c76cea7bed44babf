// One message of the client-server protocol: a header of type, id, flags and
// an auxiliary word, and a data block of values written and read in order.
// On the stream a packet is a 32-byte little-endian header (two magics, the
// four words, the uncompressed size and the number of data bytes that
// follow) and then the data bytes, optionally bzip2-compressed.
//
// In a tagged packet every value is preceded by a tag word naming its kind;
// this program writes untagged packets, a peer may send either. Reads never
// pass the end of the data block: a scalar read there gives 0 (and moves the
// read position to the end), an array or string read fails.
#ifndef XJQCSDATAPACKET_H
#define XJQCSDATAPACKET_H

#include "XJOArray.h"
#include "XJOString.h"

class QIODevice;
class XJQCSMessageProxy;
class XJFloatArray;
class XJVectorArray;
class XJVector;
class XJResultID;

enum XJQCSValueTag
{
    TagInt = 9999001,
    TagFloat = 9999002,
    TagByte = 999003,
    TagString = 9999004,
    TagIntArray = 9999005,
    TagFloatArray = 9999006,
    TagVectorArray = 9999007,
    TagByteArray = 9999008,
    TagVector = 9999009,
    TagResultID = 9999010
};

class XJQCSDataPacket
{
  public:
    enum
    {
        kMagic1 = 0x14a28dae,
        kMagic2 = 0x2b54012d,
        kHeaderSize = 32,
        kFlagTagged = 1,
        kFlagCompressed = 2,
        // Data bytes go out in pieces of at most this many.
        kWriteChunk = 8000
    };

    XJQCSDataPacket();
    XJQCSDataPacket(const XJQCSDataPacket& other);
    // Copies the header words and the data block; the read position of this
    // packet stays where it was.
    XJQCSDataPacket& operator=(const XJQCSDataPacket& other);
    ~XJQCSDataPacket();

    void Reset();

    int GetType() const { return m_iType; }
    void SetType(int type) { m_iType = type; }
    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    int GetFlags() const { return m_iFlags; }
    void SetFlags(int flags) { m_iFlags = flags; }
    bool IsTagged() const { return (m_iFlags & kFlagTagged) != 0; }
    void SetTagged(bool on);
    bool IsCompressed() const { return (m_iFlags & kFlagCompressed) != 0; }
    void SetCompressed(bool on);
    int GetAux() const { return m_iAux; }
    void SetAux(int aux) { m_iAux = aux; }

    XJUbyteArray& GetData() { return m_data; }
    const XJUbyteArray& GetData() const { return m_data; }
    int GetDataSize() const { return m_data.GetNumItems(); }
    // Room for bytes more data bytes without changing the data size; later
    // growth goes in steps of at least growStep bytes.
    bool Reserve(int bytes, int growStep = -1);

    // Writing: appended at the end, tagged in a tagged packet; false only
    // when the data block cannot grow.
    bool AddInt(int value);
    bool AddFloat(float value);
    bool AddByte(unsigned char value);
    bool AddString(const XJString& text);
    bool AddVector(const XJVector& v);
    bool AddResultID(const XJResultID& id);
    bool AddIntArray(const XJIntArray& values);
    bool AddIntArray(const int* values, int count);
    bool AddFloatArray(const XJFloatArray& values);
    bool AddFloatArray(const float* values, int count);
    bool AddVectorArray(const XJVectorArray& values);
    bool AddByteArray(const XJUbyteArray& values);
    bool AddByteArray(const unsigned char* values, int count);
    bool AddRawInt(int value);
    // The text's bytes as the whole data block.
    bool SetDataFromString(const XJString& text);

    // Reading at the read position.
    void ResetReadPosition()
    {
        m_iReadPos = 0;
        m_bReadPastEnd = false;
    }
    // A read since the last ResetReadPosition wanted more than was left.
    bool HasReadPastEnd() const { return m_bReadPastEnd; }
    int GetReadPosition() const { return m_iReadPos; }
    // Back to a position read before (kept inside the data block).
    void SetReadPosition(int position)
    {
        m_iReadPos = position < 0 ? 0 : (position > GetDataSize() ? GetDataSize() : position);
        m_bReadPastEnd = false;
    }
    // Data bytes after the read position.
    int GetBytesLeft() const { return m_data.GetNumItems() - m_iReadPos; }
    int GetInt();
    float GetFloat();
    unsigned char GetByte();
    void GetVector(XJVector& v);
    void GetResultID(XJResultID& id);
    XJString GetString();
    XJString GetUTF16String();
    bool GetIntArray(XJIntArray& values);
    bool GetFloatArray(XJFloatArray& values);
    bool GetVectorArray(XJVectorArray& values);
    bool GetByteArray(XJUbyteArray& values);
    // A new buffer (delete[] by the caller), or null with a count of 0 or less.
    bool GetIntArray(int** values, int* count);
    // False, copying nothing, when the count read is not expectedCount.
    bool GetIntArray(int* values, int expectedCount);
    int GetRawInt();
    XJString GetDataAsString() const;
    XJString GetDataAsUTF16String() const;

    // The header in its byte form, for the given uncompressed size and
    // number of data bytes to send.
    void MakeHeader(unsigned char header[kHeaderSize], int uncompressedSize, int sendSize) const;

    // Writes header and data block to the device: one header write, then
    // pieces of at most kWriteChunk bytes; every write must be taken whole.
    // Compresses first when the compressed flag is set; the proxy, which may
    // be null, receives the compression statistics.
    bool WriteToSocket(QIODevice* device, XJQCSMessageProxy* proxy) const;

    // bzip2 of the data block, and back. Decompress refuses an announced
    // size above maxSize and a block that inflates to another size.
    static bool Compress(const XJUbyteArray& source, XJUbyteArray& out, XJQCSMessageProxy* proxy);
    static bool Decompress(XJUbyteArray& block, int uncompressedSize, int maxSize,
                           XJQCSMessageProxy* proxy);

  private:
    bool Append(const void* bytes, int count);
    bool AddTag(int tag);
    // The bytes of a scalar body, after its tag; null at the end of the data.
    const unsigned char* TakeScalar(int size);
    // The count of a string or array, after its tags.
    int TakeCount();
    bool TakeBytes(void* out, int itemSize, int count);

    int m_iType;
    int m_iID;
    int m_iFlags;
    int m_iAux;
    XJUbyteArray m_data;
    int m_iReadPos;
    bool m_bReadPastEnd;
};

#endif
