// One database of an XJFx archive: its folder with the description
// "Database.xml", the table of contents "Database-TOC.xml", the blocks
// listed there (kept by type, sorted by ID) and the data files in which
// the blocks keep their arrays, binary (".dat") or text (".txt").
#ifndef XJOXJFXDATABASE_H
#define XJOXJFXDATABASE_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOXJFxBlocks.h"

#include <cstdint>

class TiXmlElement;
class XJFloatArray;
class XJFxAccess;
class XJFxResultBlock;
class XJFxTransformationResultsBlock;
class XJResultID;
class XJFxXmlDocument;
class XJIntArray;
class XJProgress;
class XJUbyteArray;
class XJVectorArray;
class XJZipArchive;

// Holds one reference on each block it lists.
typedef XJAEX<XJFxBlock*, XJARC<XJFxBlock*>, XJADP, XJANP<XJFxBlock*, XJADP>> XJFxBlockPArray;

// The blocks of one database: one array per type, ascending IDs, one block
// per ID, one reference held on each.
class XJFxBlockDB : public XJObject
{
  public:
    XJFxBlockDB();
    ~XJFxBlockDB() override;
    XJFxBlockDB(const XJFxBlockDB&) = delete;
    XJFxBlockDB& operator=(const XJFxBlockDB&) = delete;

    // A block of a present type and ID replaces the old one (released).
    bool AddBlock(XJFxBlock* block, bool* replaced);
    int FindIndex(int type, int id) const;
    XJFxBlock* FindBlock(int type, int id) const;
    XJFxBlock* GetBlock(int type, int position) const;
    // Counting through the types in code order.
    XJFxBlock* GetBlockAt(int position) const;
    int GetNumBlocks(int type) const;
    int GetTotalNumBlocks() const;
    // 0 for a type without blocks, else the highest ID plus 1.
    int GetNextFreeID(int type) const;
    // -1 when the ID is present.
    int GetInsertPosition(int type, int id) const;
    void RemoveAll();

  private:
    XJFxBlockPArray m_blocks[XJFX_NUM_BLOCK_TYPES];
};

class XJFxDatabase : public XJObject, public XJErrorBase
{
  public:
    explicit XJFxDatabase(XJFxAccess* access);
    ~XJFxDatabase() override;
    XJFxDatabase(const XJFxDatabase&) = delete;
    XJFxDatabase& operator=(const XJFxDatabase&) = delete;

    void SetWriteASCII(int ascii) { m_iWriteASCII = ascii; }
    void SetTextDataFiles(bool text) { m_iWriteASCII = text ? 1 : 0; }
    int GetWriteASCII() const { return m_iWriteASCII; }

    int GetID() const { return m_iID; }
    int GetDatabaseID() const { return m_iID; }
    const XJString& GetName() const { return m_sName; }
    const XJString& GetFolder() const { return m_sFolder; }
    const XJString& GetSourceName() const { return m_sSourceName; }
    const XJString& GetSourceFileName() const { return m_sSourceName; }
    XJFxAccess* GetAccess() const { return m_pAccess; }
    XJFxBlockDB* GetBlockDB() const { return m_pBlockDB; }
    XJFxXmlDocument* GetTOC() const { return m_pTOC; }

    // A new database folder "Database%.3d" with its description, listed in
    // the main document.
    bool Create(const XJString& name, int id, const XJString& sourceName);
    bool CreateTOC();
    // Stores a block description and lists it in the table of contents
    // held (when one is).
    bool WriteBlock(const XJString& typeName, int id, const XJString& fileName,
                    XJFxXmlDocument* document, bool overwrite);
    bool WriteTOC();

    // Reads the description, then the table of contents or, without one,
    // every XML entry of the folder, making one block per entry.
    bool Parse(const XJString& databaseXml, XJProgress* progress);
    bool ParseTOC(const XJString& tocEntry);
    bool ParseArchive();

    // Entries inside the folder; failures stay in the archive.
    bool ReadXml(const XJString& fileName, XJFxXmlDocument* document);
    bool ReadBlockXml(const XJString& fileName, XJFxXmlDocument* document)
    {
        return ReadXml(fileName, document);
    }
    bool WriteXml(const XJString& fileName, XJFxXmlDocument* document, bool overwrite);

    int GetNumBlocks(int type) const;
    XJFxBlock* GetBlock(int type, int position) const;
    XJFxBlock* GetBlockByID(int type, int id) const;
    XJFxBlock* FindBlock(int type, int id) const { return GetBlockByID(type, id); }
    int FindBlockIndex(int type, int id) const;
    // Highest ID of the type plus one, at least 1.
    int GetNextBlockID(int type) const;
    XJFxBlock* GetGeometryBlock() const;
    XJFxBlock* GetStateInfoBlock() const;
    XJFxBlock* GetGeometryInfoBlock(int* count) const;
    // The first Results block of that type and result ID; null when none.
    XJFxResultBlock* FindResultBlock(int resultType, const XJResultID& id) const;
    // The first TransformationResults block of that result ID; null when none.
    XJFxTransformationResultsBlock* FindTransformationResultsBlock(int resultID) const;

    static int BlockTypeFromName(const XJString& name);
    static const char* BlockTypeName(int type);

    // Data files: the base name plus ".txt" or ".dat" as the flag is now.
    XJString GetDataFileName(const XJString& baseName) const;
    bool WriteDataInt(const XJString& baseName, XJIntArray* array, int valuesPerLine);
    bool WriteDataFloat(const XJString& baseName, XJFloatArray* array);
    bool WriteDataVector(const XJString& baseName, XJVectorArray* array);
    // Six floats per tensor.
    bool WriteDataTensor(const XJString& baseName, XJFloatArray* array);
    bool WriteData(const XJString& baseName, XJUbyteArray* array);
    // The form follows the name's extension: ".txt" in any case is text.
    // The array is filled from 0; the count read must be the expected one.
    bool ReadDataInt(const XJString& fileName, XJIntArray* array, int expected);
    bool ReadDataFloat(const XJString& fileName, XJFloatArray* array, int expected);
    bool ReadDataVector(const XJString& fileName, XJVectorArray* array, int expected);
    bool ReadDataTensor(const XJString& fileName, XJFloatArray* array, int expected);
    bool ReadData(const XJString& fileName, XJUbyteArray* array, int expected);

    // File references in block descriptions.
    bool AddFile(TiXmlElement* parent, const XJString& baseName, int count,
                 const XJString& idBaseName);
    bool AddFileInfo(TiXmlElement* parent, const XJString& elementName, const XJString& baseName,
                     int count);
    bool GetFile(const TiXmlElement* parent, XJString* fileName, int* count = nullptr,
                 XJString* idFileName = nullptr);
    bool GetFileInfo(const TiXmlElement* parent, const XJString& elementName, XJString* fileName,
                     int* count = nullptr);
    bool GetNamedFileInfo(const TiXmlElement* parent, const XJString& elementName,
                          XJString* fileName, int* count = nullptr)
    {
        return GetFileInfo(parent, elementName, fileName, count);
    }

  private:
    XJString EntryName(const XJString& fileName) const;
    bool MakeBlockDB(const char* method);
    // The entry's root of that name; null with the error set.
    TiXmlElement* ReadRoot(const XJString& entry, XJFxXmlDocument* document, const char* rootName,
                           const char* method, const char* unreadableText, const char* illegalText);
    bool ParseTOCElement(TiXmlElement* child, const char* method);
    bool ListInTOC(const XJString& typeName, int id, const XJString& fileName, const char* method);
    bool AddBlockMade(XJFxBlock* block, const char* typeName, int id, const char* method);
    // Data-file helpers: the count checks made before anything is allocated, and the text writer.
    bool CheckExpected(const XJString& entry, const char* method, int expected);
    bool CheckCount(const XJString& entry, const char* method, int expected, int found);
    bool CheckBinaryCount(const XJString& entry, const char* method, int expected, int itemSize);
    bool ReadText(const XJString& entry, const char* method, const char* failText, int expected,
                  uint8_t** data, unsigned int* size);
    template <class Array, class ParseLine>
    bool ReadDataFile(const XJString& fileName, Array* array, int expected, const char* method,
                      int itemSize, int perItem,
                      bool (XJZipArchive::*binaryReader)(const XJString&, Array*),
                      const char* binaryFailText, const char* textFailText, ParseLine parseLine);
    template <class Array, class Store>
    bool ReadFloatLines(const XJString& fileName, Array* array, int expected, const char* method,
                        int itemSize, int perItem, int n,
                        bool (XJZipArchive::*binaryReader)(const XJString&, Array*),
                        const char* binaryFailText, const char* textFailText,
                        const char* lineFailText, Store store);
    // Formats the line of the items from index on; answers how many it took.
    typedef int (*TextFormat)(const void* values, int index, int count, int perLine, char* line,
                              int lineSize);
    bool WriteText(const XJString& entry, const char* method, const char* openText,
                   const char* writeText, int count, TextFormat format, const void* values,
                   int perLine);
    template <class Array>
    bool WriteDataFile(const XJString& baseName, Array* array, const char* method,
                       bool (XJZipArchive::*binaryWriter)(const XJString&, Array*),
                       const char* binaryFailText, const char* openText, const char* writeText,
                       int count, TextFormat format, int perLine);

    int m_iID;
    XJString m_sName;
    XJString m_sFolder;
    XJString m_sSourceName;
    XJFxAccess* m_pAccess;
    XJFxBlockDB* m_pBlockDB;
    XJFxXmlDocument* m_pTOC;
    int m_iWriteASCII;
};

#endif
