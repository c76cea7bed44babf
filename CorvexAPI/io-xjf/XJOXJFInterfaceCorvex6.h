// The XJF interface the application registers: it reads every XJF file as
// its base does and, for files of the older generation, turns their
// settings, items and part attributes blocks into property groups.
#ifndef XJOXJFINTERFACECORVEX6_H
#define XJOXJFINTERFACECORVEX6_H

#include "XJOXJFInterface.h"

#include <initializer_list>

class XJFSettingsBlock;
class XJFItemsBlock;
class XJFPartAttributesBlock;
class XJPropertyGroupAPI;

class XJAUInterfaceXJFCorvex6 : public XJDataXJFInterface
{
  public:
    explicit XJAUInterfaceXJFCorvex6(XJCorvexAPIInstance* instance);
    ~XJAUInterfaceXJFCorvex6() override;

    XJAUInterfaceXJFCorvex6(const XJAUInterfaceXJFCorvex6&) = delete;
    XJAUInterfaceXJFCorvex6& operator=(const XJAUInterfaceXJFCorvex6&) = delete;

    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override;
    bool GetProperties(XJPropertyGroupAPI* properties) override;
    bool GetDisplacementInfo(XJDataResultInfoINPArray* list) override;

    bool GetCorvex6xProperties(XJPropertyGroupAPI* root);
    bool ConvertCorvex6Settings(XJFSettingsBlock* settings, XJPropertyGroupAPI* root);
    bool ConvertScalarSettings(XJFSettingsBlock* settings, XJPropertyGroupAPI* root);
    bool ConvertVectorSettings(XJFSettingsBlock* settings, XJPropertyGroupAPI* root);
    bool ConvertAttributes(XJFPartAttributesBlock* attributes, XJFSettingsBlock* settings,
                           XJPropertyGroupAPI* root);
    bool ConvertItems(XJFItemsBlock* items, XJPropertyGroupAPI* root, XJFSettingsBlock* settings);

    // The largest side of the model's box; FLT_MAX when there is none.
    float GetModelExtent();
    int GetNumModeShapeFrames() const { return m_iNumModeShapeFrames; }

  private:
    bool ConvertOlderBlocks(XJPropertyGroupAPI* root);
    bool StampDisplacementInfo(XJDataResultInfoINPArray* list);
    // True when every value of the last conversion was stored, else 1002.
    bool ValuesStored(const char* method);
    // Raises what placing an older block on its kept copy failed with.
    bool PlaceFailed(const char* method, bool made, const XJError& error);
    // A new sub-group of root with the next group ID; null (error 1002 set)
    // when it cannot be made or added.
    XJPropertyGroupAPI* AddGroup(XJPropertyGroupAPI* root, int type,
                                 std::initializer_list<int> targets, const char* method);

    int m_iGroupCounter;
    int m_iNumModeShapeFrames;
    XJBoundingBox* m_pModelExtent;
};

#endif
