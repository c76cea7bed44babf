// One reader of the registry, and the id of every reader, written here only.
// Everything the program knows of a reader outside the reader's own files
// is its record (NGReaderTable.cpp): the registration, the front-ends'
// texts and kit types and the access layer's appending read it there.
#ifndef NGREADERRECORD_H
#define NGREADERRECORD_H

class XJCorvexAPIInstance;
class XJDataInterface;
class XJFEMReader;

// The interface id of each reader. An id is never reused: saved projects
// and command logs name databases by reader id. The surface readers (101 to
// 110) are the engine's.
enum NGReaderID
{
    kNGReaderXJF = 1,
    kNGReaderXJFx = 2,
    kNGReaderNastran = 1001,
    kNGReaderAbaqusFil = 1002,
    kNGReaderAnsys = 1003,
    kNGReaderIdeas = 1004,
    kNGReaderNastranBulk = 1006,
    kNGReaderLsDyna = 1007,
    kNGReaderRadioss = 1008,
    kNGReaderTransvalor = 1009,
    kNGReaderFluentMesh = 1011,
    kNGReaderAbaqusOdb = 1012,
    kNGReaderCgns = 1013,
    kNGReaderAbaqusInput = 1014,
    kNGReaderAnsysCdb = 1015,
    kNGReaderMarc = 1016,
    kNGReaderPamCrash = 1017,
    kNGReaderFemap = 1019,
};

// How a further file is appended to a file open through the kit: the kit
// library type it is appended as (0: the reader appends no files), and the
// third of the id-offset parameters set first (-1: none are set).
struct NGReaderAppend
{
    int kitType;
    int idOffset;
};

struct NGReaderEntry
{
    int id;
    // The texts the reader describes itself with: its name, second name,
    // description and file masks (separated by ";").
    const char* name;
    const char* shortName;
    const char* description;
    const char* masks;
    // The interface of a format the engine reads itself (XJF, XJFx); null
    // for a solver reader, which is registered as an XJDataFEMInterface.
    XJDataInterface* (*makeInterface)(XJCorvexAPIInstance* instance);
    // A new, unopened reader of the format. Null while the reader is not
    // written: a stand-in with the record's texts is registered, which
    // accepts no file.
    XJFEMReader* (*create)();
    // The registered instance, when it is not one made by create (MARC:
    // the own reader, whose factory picks the reader each database gets).
    XJFEMReader* (*prototype)();
    // The kit library type the reader opens its file with (0: not a kit
    // reader).
    int kitType;
    NGReaderAppend append;
};

// The rows of the registry in their order (NGReaderTable.cpp).
const NGReaderEntry* NGGetReaderEntries(int* count);

// The record of a reader id; null for an id no record has.
const NGReaderEntry* NGFindReaderEntry(int id);

#endif
