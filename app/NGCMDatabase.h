// The module of the database commands. Its operations join as the objects they
// work on are built; until then the dispatch answers that the commands are
// not available.
#ifndef NGCMDATABASE_H
#define NGCMDATABASE_H

#include "NGCommandModule.h"

class NGCMDatabase : public NGCommandModule
{
  public:
    NGCMDatabase();
    ~NGCMDatabase() override;
};

#endif
