// The XJF block table, the database of parsed blocks and the base of every
// block class.
//
// A block is read in two passes: ParseBlock walks it once while the parser
// scans the file and remembers where it lies; ReadBlock seeks back and loads
// the data when somebody asks for it. Blocks are reference counted: the
// block database holds one reference, a caller that keeps a block takes its
// own.
#ifndef XJOXJFBLOCKS_H
#define XJOXJFBLOCKS_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOXJFParser.h"

class XJFloatArray;
class XJVectorArray;

// Block-table indices; a binary file stores index + 1001.
enum
{
    XJF_BLOCK_NODES = 0,
    XJF_BLOCK_DUMMY1 = 1,
    XJF_BLOCK_COLORS = 2,
    XJF_BLOCK_MATERIALS = 3,
    XJF_BLOCK_DESCRIPTION = 4,
    XJF_BLOCK_INDEXEDFACESET = 5,
    XJF_BLOCK_ELEMENTS = 6,
    XJF_BLOCK_CORVEXGEOMETRY = 7,
    XJF_BLOCK_RESULTS = 8,
    XJF_BLOCK_CORVEXSCALAR = 9,
    XJF_BLOCK_CORVEXVECTOR = 10,
    XJF_BLOCK_CORVEXVISIBILITY = 11,
    XJF_BLOCK_TRANSFORMATIONS = 12,
    XJF_BLOCK_VIEWPOINTS = 13,
    XJF_BLOCK_CORVEXCOMMANDS = 14,
    XJF_BLOCK_2DPLOTSERIES = 15,
    XJF_BLOCK_PARTATTRIBUTES = 16,
    XJF_BLOCK_SETTINGS = 17,
    XJF_BLOCK_ITEMS = 18,
    XJF_BLOCK_TEXTURES = 19,
    XJF_BLOCK_USER = 20,
    XJF_BLOCK_INTERNALSTRING = 21,
    XJF_BLOCK_POSITIONRESULTS = 22,
    XJF_BLOCK_CORVEXPOSITIONRESULT = 23,
    XJF_BLOCK_DUMMY2 = 24,
    XJF_BLOCK_TRANSFORMATIONRESULT = 25,
    XJF_BLOCK_CORVEXTRANSFORMATION = 26,
    XJF_BLOCK_CROSSECTIONS = 27,
    XJF_BLOCK_DIRECTIONS = 28,
    XJF_BLOCK_PROPERTIES = 29,
    XJF_BLOCK_CORVEXSTATEINFO = 30,
    XJF_BLOCK_CORVEXDISPLACEMENT = 31,
    XJF_BLOCK_SET = 32,
    XJF_BLOCK_2DPLOTDATA = 33,
    XJF_BLOCK_ELEMENTPROPERTIES = 34,
    XJF_BLOCK_PROPERTIES_NEW = 35,
    XJF_BLOCK_UNKNOWN = 36,
    XJF_NUM_BLOCK_TYPES = 37,
    // Mark of a binary type number outside 1001..1500.
    XJF_BLOCK_ILLEGAL = 500,
    XJF_FIRST_FILE_BLOCK_TYPE = 1001,
    XJF_LAST_FILE_BLOCK_TYPE = 1500
};

struct XJFBlockTypeInfo
{
    int m_iIndex;
    const char* m_szKeyword;
};

int XJFGetFileBlockType(int index);
int XJFGetBlockTypeIndex(int fileType);
int XJFGetBlockTypeFromKeyword(const XJString& keyword);
XJString XJFGetBlockKeyword(int index);
const XJFBlockTypeInfo* XJFGetBlockTypeInfo(int index);

// Both null, or equal texts.
bool XJFTextEqual(const char* a, const char* b);

// The undefined float of the format (missing times, values).
const float XJF_UNDEFINED_FLOAT = 3.4028235e38f;

class XJFBlock : public XJObject, public XJErrorBase
{
  public:
    XJFBlock(XJFParser* pParser, int id);
    ~XJFBlock() override;

    XJFBlock(const XJFBlock&) = delete;
    XJFBlock& operator=(const XJFBlock&) = delete;

    virtual XJString GetInfoText();
    virtual bool ResolveReferences() { return true; }
    virtual bool ParseBlock() = 0;
    virtual bool ReadBlock() = 0;
    virtual bool WriteBlock() = 0;
    virtual int GetNumItems() = 0;
    virtual void ClearData() = 0;

    void Retain() { ++m_iRefCount; }
    // Deletes the block when the count was 1 or less; answers the new count.
    int Release();
    int GetRefCount() const { return m_iRefCount; }

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    int GetType() const { return m_iType; }
    XJString GetKeyword() const { return XJFGetBlockKeyword(m_iType); }
    XJFParser* GetParser() const { return m_pParser; }
    void SetParser(XJFParser* pParser) { m_pParser = pParser; }
    bool IsParsed() const { return m_bParsed; }
    bool IsRead() const { return m_bRead; }
    int GetDataSize() const { return m_iDataSize; }

    bool SavePosition();
    bool RestorePosition();
    XJFFilePosition GetStoredPosition() const { return m_storedPosition; }
    void SetStoredPosition(XJFFilePosition position) { m_storedPosition = position; }
    bool Reparse(XJFBlock* pOther);

    bool SkipHeader();
    bool CheckHeaderSize(int headerSize, int minimum);
    bool SkipDataSection(int dataSize);
    bool WriteBlockStart();
    bool WriteBlockEnd();

    // Block errors: code 1200 naming the block; FileError appends what the
    // parser held.
    bool Error(const XJString& text, const char* method = "XJFBlock::Error");
    bool FileError(const XJString& text, const char* method = "XJFBlock::FileError");
    // The same naming with another code.
    bool ErrorCode(int code, const XJString& text, const char* method);

    static XJString GetQuotedText(const XJString& line);
    static int GetHashID(const XJString& line);

    // Data lines and data-section values; see the source for the text rules.
    bool ReadData(XJIntArray& values, int valuesPerItem, int itemCount, XJIntArray* pIDs);
    bool ReadData(int* pValues, int valuesPerItem, int itemCount, int* pIDs);
    bool ReadData(XJFloatArray& values, int valuesPerItem, int itemCount, XJIntArray* pIDs);
    bool ReadData(float* pValues, int valuesPerItem, int itemCount, int* pIDs);
    bool ReadData(XJVectorArray& values, int itemCount, XJIntArray* pIDs);
    bool Read3DData(int* pIDs, float* pFirst, float* pSecond, int itemCount);
    bool Read1DData(int* pIDs, float* pTriples, float* pScalars, int itemCount);
    bool ReadCommaSeparatedData(int* pBuffer, int count);

    bool ReadIDList(XJIntArray& ids);
    static int CountIDListItems(const XJString& line);
    bool WriteIDList(const XJIntArray& ids);

  protected:
    // Common start of every reader: parsed, and a count it can use.
    bool CheckReadable(int itemCount, int valuesPerItem, bool checkValues, const char* emptyText);
    // The end of every reader: a failed read takes over the parser's error.
    bool FinishRead(bool ok, const char* method);
    // A data line of wanted values (ID included) that is the file's last,
    // with no line end after it and fewer values than that, was cut where
    // the file ends: the block refuses it instead of reading values that
    // are not there.
    bool CheckLineWhole(const char* pLine, int length, int wanted, const char* method);
    // The refusal of a line the end of the file cut.
    bool CutShortError(const char* method);

    int m_iID;
    bool m_bParsed;
    bool m_bRead;
    int m_iType;
    XJFParser* m_pParser;
    XJFFilePosition m_storedPosition;
    int m_iDataSize;
    int m_iRefCount;
};

// A block whose contents the reader does not keep: only its sizes.
class XJFUnknownBlock : public XJFBlock
{
  public:
    XJFUnknownBlock(XJFParser* pParser, int id, int madeForIndex = XJF_BLOCK_UNKNOWN);

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override;
    void ClearData() override {}

    int GetHeaderSize() const { return m_iHeaderSize; }
    int GetMadeForIndex() const { return m_iMadeForIndex; }

  protected:
    int m_iHeaderSize;
    int m_iMadeForIndex;
};

// Factories of the block classes that live in their own units. Each answers
// true when the block type is one of its own; *ppBlock is then the new block,
// or null when it could not be allocated.
bool XJFCreateStateBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock);
// Texture, user and internal-string blocks.
bool XJFCreatePayloadBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock);
bool XJFCreatePropertiesBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock);
bool XJFCreate2DPlotBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock);
bool XJFCreateTransformationBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock);
bool XJFCreateSetBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock);

class XJFBlockDB : public XJObject
{
  public:
    XJFBlockDB();
    ~XJFBlockDB() override;

    XJFBlockDB(const XJFBlockDB&) = delete;
    XJFBlockDB& operator=(const XJFBlockDB&) = delete;

    bool AddBlock(XJFBlock* pBlock, bool* pReplaced);
    XJFBlock* FindBlock(int typeIndex, int id) const;
    int FindBlockIndex(int typeIndex, int id) const;
    XJFBlock* GetBlock(int typeIndex, int position) const;
    XJFBlock* GetBlockByIndex(int position) const;
    int GetNumBlocks(int typeIndex) const;
    int GetTotalNumBlocks() const;
    int GetNextFreeID(int typeIndex) const;
    int FindInsertPosition(int typeIndex, int id) const;
    void Clear();

  private:
    typedef XJOArray<XJFBlock*, XJFBlock*> Bucket;
    const Bucket* GetBucket(int typeIndex) const
    {
        return typeIndex >= 0 && typeIndex < XJF_NUM_BLOCK_TYPES ? &m_buckets[typeIndex] : nullptr;
    }

    Bucket m_buckets[XJF_NUM_BLOCK_TYPES];
};

#endif
