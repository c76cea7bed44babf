// The file readers the application offers, registered from their records
// (NGReaderRecord.h) in the order the data manager tries them, and the
// stand-in for a reader whose record is written before the reader: it names
// itself, its id and its file masks, and accepts no file.
#ifndef NGREADERREGISTRY_H
#define NGREADERREGISTRY_H

#include "NGReaderRecord.h"

#include "XJOFEMReader.h"
#include "XJOString.h"

class XJDataInterfaceDirectory;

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

// A new, unopened reader of a reader id (the factory of its record), null
// for the XJF interfaces' ids and any id no record has.
XJFEMReader* NGCreateFrontEnd(int id);

// Adds an interface for each record, in the records' order, to the
// directory; a solver reader's interface owns its registered instance. The
// first creation or addition that fails ends it with false and an
// allocation report. The surface readers (ids 101 to 110) are the engine's
// and not among the records.
bool NGRegisterReaders(XJDataInterfaceDirectory* directory, const NGReaderEntry* entries,
                       int count, XJCorvexAPIInstance* instance);

// The engine's surface readers the application offers after its own, in
// their order; one that cannot be registered is left out.
void NGRegisterSurfaceReaders(XJCorvexAPIInstance* instance);

#endif
