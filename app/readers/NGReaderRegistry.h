// The file readers the application offers, in the order the data manager
// tries them, and the stand-in for every reader this program does not read
// with yet: it names itself, its id and its file masks, and accepts no file.
#ifndef NGREADERREGISTRY_H
#define NGREADERREGISTRY_H

#include "XJOFEMReader.h"
#include "XJOString.h"

class NGPlaceholderReader : public XJFEMReader
{
  public:
    NGPlaceholderReader(const char* name, const char* description, const char* masks);
    ~NGPlaceholderReader() override;

    XJFEMReader* CreateInstance() override;
    // No file is this reader's until it is written.
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    bool GetReaderInfo(XJFEMReaderInfo* info) override;

  private:
    XJString m_sName;
    XJString m_sDescription;
    XJString m_sMasks;
};

struct NGReaderEntry
{
    int id;
    const char* name;
    const char* description;
    const char* masks;
};

// The rows of the registry in their order; the surface readers (ids 101 to
// 110) come from the engine's factory.
const NGReaderEntry* NGGetReaderEntries(int* count);

// A new, unopened front-end of a reader id (1001 to 1019), null for any
// other id.
XJFEMReader* NGCreateFrontEnd(int id);

#endif
