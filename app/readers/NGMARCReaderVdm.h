// Post files of the Marc solver through the kit: recognised by name, read
// with the Mentat linear-expansion option when the settings ask for it, a
// lone sublibrary entered, a few post codes named.
#ifndef NGMARCREADERVDM_H
#define NGMARCREADERVDM_H

#include "NGVdmFrontEnds.h"

class NGMARCReaderVdm : public NGVdmFrontEnd
{
  public:
    NGMARCReaderVdm();
    XJFEMReader* CreateInstance() override;
    bool IsInterfaceFile(const XJString& fileName) override;
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    XJString GetResultName(const XJString& contents) override;
    bool IgnoreStepNumber() override { return true; }

    void ConfigureLibrary();
};

#endif
