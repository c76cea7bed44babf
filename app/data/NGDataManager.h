// The application's data manager: the engine's, with every database it
// opens an application database.
#ifndef NGDATAMANAGER_H
#define NGDATAMANAGER_H

#include "XJODataManager.h"

class CZipArchive;
class TiXmlElement;
class XJProgress;

class NGDataManager : public XJDataManager
{
  public:
    explicit NGDataManager(XJCorvexAPIInstance* instance);
    ~NGDataManager() override;

    XJDatabase* CreateNewDatabase() override;

    // Whether any database's interface offers 2D plots; whether any
    // database lists more than one state. The workspace pages follow them.
    bool HasPlots();
    bool HasMultipleStates() const;

    // The project file's database list: one "Database" element per
    // database under the parent, with its files relative to the project
    // file, and one "%d-%d.set" archive entry per set the user changed.
    bool SaveDatabases(const XJString& projectPath, TiXmlElement* parent, CZipArchive& archive);
    // Adds the databases the parent lists, opens them and restores their
    // names, secondary files and saved sets; false at the first failure,
    // the databases made before it staying.
    bool LoadDatabases(const XJString& projectPath, const TiXmlElement* parent,
                       CZipArchive& archive, XJProgress* progress);
};

// A path as the project file stores it: relative to the project file's
// directory ("../" climbing) when both are absolute and share a leading
// directory, else unchanged; and back.
XJString NGPathRelativeToProject(const XJString& projectPath, const XJString& path);
XJString NGPathFromProject(const XJString& projectPath, const XJString& stored);

#endif
