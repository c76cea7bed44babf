// Output databases: recognised by their first bytes; a database of an older
// release is converted to "new<name>" beside it, automatically or after a
// question, and the converted file is read.
#ifndef NGABAODBREADER_H
#define NGABAODBREADER_H

#include "NGVdmFrontEnds.h"

class NGABAODBReader : public NGVdmFrontEnd
{
  public:
    // What the reader needs of the database library beyond its function
    // table: the upgrade into a new file (false when it failed).
    struct Kit
    {
        NGVdmKitLibrary library;
        bool (*upgrade)(void* library, const char* from, const char* to);
    };

    NGABAODBReader();
    explicit NGABAODBReader(const Kit& kit);
    XJFEMReader* CreateInstance() override;
    bool IsInterfaceFile(const XJString& fileName) override;
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;

    // "/d/run.odb" -> "/d/newrun.odb".
    static XJString GetConvertedName(const XJString& fileName);
    // Asks the user; null restores the message box of the application.
    static void SetQuestionHook(bool (*ask)(const XJString& text));

  private:
    bool OpenDatabase(const XJString& fileName);

    Kit m_kit;
};

#endif
