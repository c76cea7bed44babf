// Readers of plain surface-geometry files. A reader reads the whole file at
// once and keeps what it found as parts: a node block and a face set per
// part (or one node block that every face set indexes), a name per face
// set, and optionally property groups that set part attributes. The
// surface interface wraps one reader as a data interface and hands out
// copies, so a database may keep or drop what it gets.
//
// The surface readers are known by fixed ids (101 and up); the factory makes
// a reader from its id and the registration functions wrap new readers as
// interface prototypes in an engine instance's interface directory.
#ifndef XJOIFSREADER_H
#define XJOIFSREADER_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"

class XJCorvexAPIInstance;
class XJDataInterfaceInfo;
class XJNodes;
class XJPartIFS;
class XJPropertyGroupAPI;

// Every entry holds one reference.
typedef XJAEX<XJNodes*, XJARC<XJNodes*>, XJADP, XJANP<XJNodes*, XJADP>> XJNodesPArray;
typedef XJAEX<XJPartIFS*, XJARC<XJPartIFS*>, XJADP, XJANP<XJPartIFS*, XJADP>> XJPartIFSPArray;

// Surface-reader ids: the interface kind ids of the surface interfaces.
enum
{
    XJ_IFS_READER_3DS_ASCII = 101,
    XJ_IFS_READER_BYU = 102,
    XJ_IFS_READER_STL = 103,
    XJ_IFS_READER_MULTISURF_PAT = 106,
    XJ_IFS_READER_GDF = 107,
    XJ_IFS_READER_SWIFT = 109,
    XJ_IFS_READER_RIFLEX_BOTTOM = 110
};

class XJIFSReader : public XJObject, public XJErrorBase
{
  public:
    XJIFSReader();
    ~XJIFSReader() override;

    XJIFSReader(const XJIFSReader&) = delete;
    XJIFSReader& operator=(const XJIFSReader&) = delete;

    // A new, empty reader of the same class, owned by the caller.
    virtual XJIFSReader* CreateInstance() = 0;
    virtual bool IsKnownFileType(const XJString& fileName) = 0;
    // Kind name, description and file filter of the format.
    virtual void GetInterfaceInfo(XJDataInterfaceInfo& info) = 0;
    // Reads the stored file name; raises its error on the reader.
    virtual bool ReadGeometry() = 0;

    bool Init(const XJString& fileName);
    void Clear();
    // Each takes a reference of its own; a block or face set that nobody
    // holds yet is deleted when it cannot be appended.
    bool AddNodes(XJNodes* nodes);
    bool AddIFS(XJPartIFS* ifs, const XJString& name);
    bool AddPropertyGroup(XJPropertyGroupAPI* group);

    // Fresh copies, owned (one reference each) by the arrays.
    bool GetNodes(XJNodesPArray& nodes);
    bool GetIFS(XJPartIFSPArray& faceSets, XJStringArray* names);
    bool GetPartNames(XJStringArray& names);
    XJPropertyGroupAPI* GetProperties();
    bool RemoveDuplicatedNodes();

    const XJString& GetFileName() const { return m_sFileName; }
    bool IsGeometryRead() const { return m_bGeometryRead; }
    int GetNumNodeBlocks() const { return m_apNodes.GetNumItems(); }
    int GetNumIFS() const { return m_apIFS.GetNumItems(); }

  protected:
    XJString m_sFileName;
    XJNodesPArray m_apNodes;
    XJPartIFSPArray m_apIFS;
    XJStringArray m_asPartNames;
    XJRef<XJPropertyGroupAPI> m_properties;
    bool m_bGeometryRead;
};

// A new reader of the id, owned by the caller; null for an unknown id.
XJIFSReader* XJCreateIFSReader(int id);
// Wraps a new reader of the id in a surface interface and registers it with
// the interface directory of the instance (null: the engine's instance).
bool XJRegisterIFSInterface(int id, XJCorvexAPIInstance* instance);
// 101, 102, 103, 106, 107 and 109, in that order; true when all succeeded.
bool XJRegisterAllIFSInterfaces(XJCorvexAPIInstance* instance);

#endif
