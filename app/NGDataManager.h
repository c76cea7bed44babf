// The application's data manager: the engine's, with every database it
// opens an application database.
#ifndef NGDATAMANAGER_H
#define NGDATAMANAGER_H

#include "XJODataManager.h"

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
};

#endif
