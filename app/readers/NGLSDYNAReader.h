// State databases (d3plot families): recognised by the control word of the
// header; displacements are the stored positions, visibility comes from a
// float dataset and the element property is the material number.
#ifndef NGLSDYNAREADER_H
#define NGLSDYNAREADER_H

#include "NGVdmFrontEnds.h"

#include <string>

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
    // A name the kit's family naming gives a member: d3plot01 to d3plot98,
    // d3plot099 to d3plot999, and the same after the two letters of a
    // remeshed family (d3plotaa, d3plotaa01). The kit opens them at the
    // next open.
    bool IsFamilyMemberName(const XJString& fileName) const override;
    // Whether the rest of a name after the family's base is one of those.
    static bool IsKitMemberSuffix(const std::string& suffix);

    // 0: 4-byte integer word, 1: 4-byte float, 2: 8-byte integer,
    // 3: 8-byte float, 4: not a state database.
    static int CheckStateDatabase(const XJString& fileName, int* wordSize, bool* swapped);
    static void SetLegacyReader(int on);
    static bool GetLegacyReader();
    static void SetLegacyFactory(XJFEMReader* (*factory)());

  private:
    XJString m_sFamilyBase; // the opened file, absolute
};

#endif
