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

    bool GetMetaData(XJFRMetaData* metaData, XJProgress* progress) override;

    void ConfigureLibrary();
    // Offers the element-node stress tensor averaged at the nodes, read from
    // the element-node result, as a result of its own.
    bool AddNodeStressMetaData(XJFRMetaData* metaData);

  private:
    // "Marc/MentatLinearExpansion": 0 false, 1 true, -1 absent.
    static int LinearExpansionSetting();
};

#endif
