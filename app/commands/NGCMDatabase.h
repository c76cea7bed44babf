// The module of the database commands: adding a result file to the
// project, opening secondary files into a database, deleting and
// reloading databases. Database names are matched exactly or partially by
// NGMatchDatabaseNames, which the case commands share.
#ifndef NGCMDATABASE_H
#define NGCMDATABASE_H

#include "NGCommandModule.h"

#include "XJOParamParser.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <vector>

class XJDatabase;
class XJErrorBase;

// Indices of the data manager's databases whose names match the text.
// Exact: equal names, with case. Partial: names holding the text without
// regard to case, only those at the earliest position; a whole-name match
// that starts the list at position 0 keeps out later names of another
// length there.
std::vector<int> NGMatchDatabaseNames(XJDataManager* manager, const XJString& text, bool partial);
// A list of file names separated by blanks; double quotes keep a name
// with blanks together and are removed; empty items are skipped.
XJStringArray NGSplitFileList(const XJString& text);
// The engine error an object holds, as one text for a report.
XJString NGErrorText(XJErrorBase& holder);
// The same for one record and its causes (none for a null record).
XJString NGErrorRecordText(const XJError* error);

class NGCMDatabase : public NGCommandModule
{
  public:
    NGCMDatabase();
    ~NGCMDatabase() override;

    // Interface id 0 lets the data manager choose; number -1 gives the next.
    unsigned int Add(const XJString& fileName, const XJString& password, int interfaceID,
                     int databaseNumber);
    // The reading half of Add for a file that replaces the project: the
    // database is opened beside the open project and handed out unlisted
    // (owned by the caller), so a file that fails leaves the project as it
    // was. Null after the error was reported.
    XJDatabase* OpenDetached(const XJString& fileName, const XJString& password, int interfaceID);
    // Lists a database OpenDetached gave, as Add would have listed it.
    unsigned int AddOpened(XJDatabase* database, const XJString& fileName);
    unsigned int Opensecondary(const XJString& databaseName, const XJStringArray& files);
    unsigned int Delete(const XJString& name, bool partial);
    unsigned int Reload(const XJString& name, bool partial);
    // The phase response of the active view's current frequency state,
    // written as an XJF file and, with auto-load, added as a database.
    unsigned int Createphaseresponse(int steps, XJTristate allResults, XJTristate overwrite,
                                     XJTristate autoLoad, const XJString& outputName);

  private:
    XJDatabase* OpenListed(const XJString& path, const XJString& password, int interfaceID,
                           int databaseNumber);
    unsigned int Announce(XJDatabase* database, const XJString& fileName);
    // The matched database; null after the refusal for no match.
    XJDatabase* FindOne(const XJString& name, bool partial, bool refuseAmbiguous,
                        unsigned int& status);
};

#endif
