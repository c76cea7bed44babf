// Reading and writing of XJF files, text ("*XJF-1.00") and binary. The
// parser recognises the form, checks the header and byte order, walks the
// blocks once (parse pass) and keeps them in its block database; the blocks
// read their data later through the value readers and the data-section
// buffer below. On the output side it writes the header and offers the
// writers every block's WriteBlock uses.
//
// Everything read from a file is bounded: a data section is read into memory
// only after its size has been checked against the bytes the file still
// holds, and every read from a section stops at its end with a read error.
#ifndef XJOXJFPARSER_H
#define XJOXJFPARSER_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOOutputFile.h"
#include "XJOString.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class XJCorvexAPIInstance;
class XJProgress;
class XJFBlock;
class XJFBlockDB;
class XJVector;

// Input positions the blocks store for their read pass: byte offsets.
typedef int64_t XJFFilePosition;

enum
{
    XJF_BINARY_MAGIC_1 = 231272,
    XJF_BINARY_MAGIC_2 = -160871,
    XJF_BINARY_MAGIC_3 = 251271,
    // Also the binary end-of-block marker.
    XJF_UNDEFINED_INT = -999,
    // Sections up to this size are stored raw in a compressed file.
    XJF_RAW_SECTION_LIMIT = 4096,
    XJF_MAX_HEADER_SIZE = 1024,
    XJF_LINE_PIECE = 8191
};

// One destination of a record read or written in bulk: words consecutive
// 4-byte values per record, stored contiguously record after record.
struct XJFRecordField
{
    void* pData;
    int words;
};

struct XJFConstRecordField
{
    const void* pData;
    int words;
};

class XJFParser : public XJObject, public XJErrorBase
{
  public:
    enum
    {
        kBufferIdle = 0,
        kBufferRead = 1,
        kBufferWrite = 2
    };

    XJFParser(XJCorvexAPIInstance* pInstance = nullptr, const XJString& fileName = XJString());
    ~XJFParser() override;

    XJFParser(const XJFParser&) = delete;
    XJFParser& operator=(const XJFParser&) = delete;

    virtual void Reset();
    virtual bool IsKnownDatabaseType(const XJString& fileName);
    virtual bool IsUndefinedInt(int value) const { return value == XJF_UNDEFINED_INT; }
    // The output file is written whole through XJOutputFile: its name is
    // asked of the output guard, the bytes go to a temporary (an append's
    // starts as a copy of the file) and CloseOutputFile puts it in place
    // only when every byte went out. DiscardOutputFile, Reset and the
    // destructor leave what stood at the name.
    virtual bool CreateOutputFile(bool binary, bool compressed);
    virtual bool AppendFile(const XJString& fileName);
    virtual bool CloseOutputFile();
    void DiscardOutputFile();
    virtual bool WriteFileHeader();

    // Text lines.
    virtual XJString ReadLine();
    // The line ReadLine would answer, as a view into the parser's own line
    // buffer: zero-terminated, valid until the next read. Blocks reading
    // data lines use it to spare a string per line.
    const char* ReadLineView(int* pLength = nullptr);
    // Passes over up to maxLines data lines (significant lines that begin
    // with neither "*" nor "%") as that many ReadLine calls would, line
    // counter included, and stops before the first other line. Answers the
    // number passed. For parse passes that only count their data lines.
    int64_t SkipDataLines(int64_t maxLines);
    virtual bool WriteLine(const XJString& text);
    virtual bool WriteFormLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual bool WriteText(const XJString& text);
    virtual bool WriteForm(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void PushBackLine() { m_bPushBack = true; }
    virtual void ClearPushBack() { m_bPushBack = false; }

    // Positions of the input stream.
    virtual bool GetFilePosition(XJFFilePosition* pPosition);
    // 0 on success.
    virtual int SetFilePosition(const XJFFilePosition& position);

    // Binary values: from the data-section buffer in buffer mode, else from
    // the input file; swapped when the file has the other byte order.
    virtual float ReadOneFloat(bool* pEof = nullptr);
    virtual int ReadOneInt(bool* pEof = nullptr);
    virtual bool ReadOneVector(XJVector& v);
    virtual bool ReadC80(char* pBuffer80);
    virtual XJString ReadC80AsString(bool* pEof = nullptr);
    virtual bool ReadBytes(void* pBuffer, int count);
    virtual bool SkipBytes(int64_t count);
    virtual bool WriteFloat(float value);
    virtual bool WriteInt(int value);
    virtual bool WriteVector(const XJVector& v);
    virtual bool WriteC80(const XJString& text);
    virtual bool WriteBytes(const void* pData, int count);
    virtual bool WriteUndefinedInt() { return WriteInt(XJF_UNDEFINED_INT); }

    virtual bool CheckFileHeader();
    virtual bool SkipEmbeddedFileHeader(int firstWord);
    virtual bool SkipFileHeader();

    // Bulk values: count records of the given fields, each field a run of
    // 4-byte words into (or from) its own contiguous array. One bounds check
    // per call, byte swap in place after the copy.
    bool ReadRecords(int64_t count, const XJFRecordField* pFields, int numFields);
    bool WriteRecords(int64_t count, const XJFConstRecordField* pFields, int numFields);
    bool ReadWords(void* pData, int64_t count)
    {
        const XJFRecordField field = {pData, 1};
        return ReadRecords(count, &field, 1);
    }
    bool WriteWords(const void* pData, int64_t count)
    {
        const XJFConstRecordField field = {pData, 1};
        return WriteRecords(count, &field, 1);
    }

    // Data sections.
    // headerBytes >= 0 is the size of the header record the block writes
    // between FinishWriteDataBlock and WriteDataBlock: a raw section is then
    // written straight to the file behind a gap the header fills later,
    // instead of being gathered in memory first.
    bool StartWriteDataBlock(int expectedSize, int headerBytes = -1);
    bool FinishWriteDataBlock(int* pDataSize);
    bool WriteDataBlock();
    bool StartReadDataBlock(int dataSize, int* pValuesSize = nullptr);
    void EndReadDataBlock();

    // Construction state.
    void SetFileName(const XJString& name) { m_sInputFileName = name; }
    void SetOutputFileName(const XJString& name) { m_sOutputFileName = name; }
    const XJString& GetFileName() const { return m_sInputFileName; }
    const XJString& GetOutputFileName() const { return m_sOutputFileName; }
    void SetQuickScan(bool quickScan) { m_bQuickScan = quickScan; }
    bool IsQuickScan() const { return m_bQuickScan; }
    XJCorvexAPIInstance* GetAPIInstance() const { return m_pInstance; }

    // Reading a file.
    bool ParseFile(XJProgress* pProgress);
    bool ParseBlocks(XJProgress* pProgress);
    bool FindNextBlock(int* pTypeIndex, int* pID, bool* pEof);
    XJFBlock* CreateBlock(int typeIndex, int id);
    bool CheckBlockIDs();
    // After the parse pass of a text file whose last line has no line end:
    // warns that the file may be cut short, naming the line when it was
    // cut short of its values.
    void WarnIfCutShort();
    bool ResolveAllReferences(XJProgress* pProgress);
    bool ReadFile(XJProgress* pProgress);
    bool ReadBlocks();
    // Writes "<input>.txt" whole: kept whenever it was written, also when
    // it ends at a block that could not be read (the answer is then false).
    bool DumpContents(bool readData);
    bool ReadHeaderExtension();
    bool WriteHeaderExtension();

    int GetFileVersion() const { return m_iFileVersion; }
    bool IsASCII() const { return !m_bBinary; }
    bool IsBinary() const { return m_bBinary; }
    bool IsUTF16() const { return m_bUTF16; }
    bool IsByteSwapped() const { return m_bByteSwap; }
    bool IsCompressed() const { return m_bCompressed; }
    bool IsParsed() const { return m_bParsed; }
    bool IsInputOpen() const { return m_pInput != nullptr; }
    bool IsOutputOpen() const { return m_pOutput != nullptr; }
    int GetBufferSize() const { return m_iBufferUsed; }
    bool IsBufferMode() const { return m_bBufferMode; }
    int GetBufferDirection() const { return m_iBufferDirection; }
    // The size word of the section last finished for writing (-1: raw).
    int GetSectionSizeWord() const { return m_iSectionSizeWord; }
    const XJString& GetCurrentLine() const;
    int GetLineCounter() const { return m_iLineCounter; }
    // The current line is the last of the file and no line end follows
    // it: the file was most likely cut there, though other writers may
    // leave a whole last line so. Only a line short of its values is
    // sure to be cut.
    bool IsLineUnended() const { return m_bLineUnended; }
    // A block refusing such a line as cut tells the parser, and says so
    // in these words.
    void NoteLineCut() { m_bLineCut = true; }
    XJString CutShortText() const;
    int GetBytesRead() const { return m_iBytesRead; }
    void ResetBytesRead() { m_iBytesRead = 0; }

    XJString GetPositionText();
    void PostWarning(const XJString& text, const XJString& title = XJString());
    void PostInfo(const XJString& text, const XJString& title = XJString());

    // Block look-ups through the block database.
    XJFBlockDB* GetBlockDB() const { return m_pBlockDB; }
    XJFBlock* FindBlock(int typeIndex, int id) const;
    int FindBlockIndex(int typeIndex, int id) const;
    XJFBlock* GetBlock(int typeIndex, int position) const;
    XJFBlock* GetBlockByIndex(int position) const;
    int GetNumBlocks(int typeIndex) const;
    int GetTotalNumBlocks() const;
    int GetNextFreeBlockID(int typeIndex) const;
    bool AddBlock(XJFBlock* pBlock);

  protected:
    bool DumpInto(FILE* pDump, bool readData);
    bool OpenInput(const XJString& fileName);
    void CloseInput();
    // Decides text or binary from the first bytes of the open input.
    bool DetectForm();
    bool ReadFour(void* pOut, bool* pEof, const char* method);
    // count bytes of the open section, from the buffer or the file.
    bool ReadSection(void* pOut, int count, const char* method);
    bool WriteRaw(const void* pData, size_t count, const char* method);
    void SetCurrentLine(const char* pText, int length);
    bool EnsureWriteRoom(int64_t count);
    int64_t GetInputRemaining();
    bool ExpandSection(const uint8_t* pSource, int sourceSize, int announcedSize);
    bool FindNextBinaryBlock(int* pTypeIndex, int* pID, bool* pEof);
    bool FindNextTextBlock(int* pTypeIndex, int* pID, bool* pEof);

    XJCorvexAPIInstance* m_pInstance;
    XJString m_sInputFileName;
    XJString m_sOutputFileName;
    FILE* m_pInput;
    FILE* m_pOutput;
    std::unique_ptr<XJOutputFile> m_pOutputFile;
    bool m_bBinary;
    bool m_bUTF16;
    bool m_bByteSwap;
    XJFBlockDB* m_pBlockDB;
    // The current line lives in m_line; its string form is made only when
    // someone asks for it.
    mutable XJString m_sCurrentLine;
    mutable bool m_bLineStale;
    int m_iLineLength;
    char m_line[XJF_LINE_PIECE + 1];
    int m_iLineCounter;
    bool m_bLineUnended = false;
    // The number of the file's last line when no line end follows it, else
    // 0 (line numbers count from 1).
    int m_iUnendedLine = 0;
    bool m_bLineCut = false;
    // The block that holds the end of the file; owned by the block database.
    XJFBlock* m_pLastParsedBlock = nullptr;
    bool m_bPushBack;
    int m_iBytesRead;
    bool m_bParsed;
    int m_iFileVersion;
    bool m_bQuickScan;
    XJUbyteArray m_buffer;
    bool m_bBufferMode;
    int m_iBufferPos;
    int m_iSectionSizeWord;
    int m_iBufferDirection;
    bool m_bCompressed;
    // Bytes of the buffer that hold section data (read: the values;
    // write: what has been written).
    int m_iBufferUsed;
    int64_t m_inputSize;
    // A large raw section is left on the file and read from there; the
    // buffer position still counts the bytes read of it.
    bool m_bSectionOnFile;
    int64_t m_sectionStart;
    // A raw section written straight to the output (StartWriteDataBlock):
    // where its header record goes, its size, and where the section ended.
    bool m_bDirectSection;
    int64_t m_directHeaderAt;
    int m_iDirectHeaderBytes;
    int64_t m_directEnd;
    // The output was opened for appending (AppendFile).
    bool m_bOutputAppends;
    // Read buffer of SkipDataLines, made on first use.
    std::unique_ptr<char[]> m_pSkipChunk;
};

// Buffer-to-buffer bzip2. The destination length is the capacity on entry
// and the bytes written on return.
bool XJBzip2Compress(void* pDest, unsigned int* pDestLength, const void* pSource,
                     unsigned int sourceLength, bool* pOutputFull = nullptr);
bool XJBzip2Decompress(void* pDest, unsigned int* pDestLength, const void* pSource,
                       unsigned int sourceLength);

// Packet payload compression: the array's bytes into another array.
bool XJUbyteArrayCompress(const XJUbyteArray& source, XJUbyteArray& out);
bool XJUbyteArrayDecompress(const XJUbyteArray& source, XJUbyteArray& out, int uncompressedSize);
// Expands an array in place.
bool XJUbyteArrayDecompress(XJUbyteArray& array, int uncompressedSize);

// Records of the XJFx code and the command language kept beside the parser.
struct XJFxDatabaseEntry
{
    int m_iID = -1;
    XJString m_sName;
    XJString m_sDescriptionPath;
    XJString m_sFolder;
};

struct XJFxCaseEntry
{
    int m_iID = -1;
    XJString m_sName;
    XJString m_sDescriptionPath;
    XJString m_sFolder;
    int m_iDatabaseID = -1;
    int m_iFlag = 0;
};

struct XJFxExportCaseSpec
{
    int m_iKind = 0;
    int m_iIDs[4] = {-1, -1, -1, -1};
    XJIntArray m_idArrays[4];
};

#endif
