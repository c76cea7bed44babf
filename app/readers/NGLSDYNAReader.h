// State databases (d3plot families): recognised by the control word of the
// header; displacements are the stored positions, visibility comes from a
// float dataset and the element property is the material number.
#ifndef NGLSDYNAREADER_H
#define NGLSDYNAREADER_H

#include "NGVdmFrontEnds.h"

class NGLSDYNAReader : public NGVdmFrontEnd
{
  public:
    NGLSDYNAReader();
    // The own-parser reader while the legacy switch is on (the one
    // registered with SetLegacyFactory when there is one).
    XJFEMReader* CreateInstance() override;
    // A family the reader base cannot take up is a file that did not open.
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    bool IsInterfaceFile(const XJString& fileName) override;
    bool GetDisplacements(const XJFRResultRequest& request, XJFRDisplacements* displacements,
                          XJProgress* progress) override;
    bool GetVisibility(const XJFRResultRequest& request, XJFRVisibility* visibility,
                       XJProgress* progress) override;
    bool GetElementPropertyInfo(XJFRList<XJFRElementPropertyInfo>& properties) override;
    bool GetElementProperties(XJFRElements* elements) override;

    // 0: 4-byte integer word, 1: 4-byte float, 2: 8-byte integer,
    // 3: 8-byte float, 4: not a state database.
    static int CheckStateDatabase(const XJString& fileName, int* wordSize, bool* swapped);
    static void SetLegacyReader(int on);
    static bool GetLegacyReader();
    static void SetLegacyFactory(XJFEMReader* (*factory)());
};

#endif
