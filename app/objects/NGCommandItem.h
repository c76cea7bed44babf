// One command of the table: the engine's item plus the minimum parameter
// count, a second description text and, for commands that object classes
// add, the object kind of the class.
#ifndef NGCOMMANDITEM_H
#define NGCOMMANDITEM_H

#include "NGCommandRecord.h"

#include "XJOCommandTableBase.h"

class NGCommandItem : public XJCommandItem
{
  public:
    NGCommandItem();
    ~NGCommandItem() override;

    void SetFromRecord(const NGCommandRecord& record);
    // The out value receives the object-class type either way.
    bool IsObjectClassCommand(int* type = nullptr) const;

    XJString GetSyntax() const override { return m_syntax; }
    XJString GetDescription() const override { return m_description; }

    int GetMinParams() const { return m_uMinParams; }
    void SetMinParams(int count) { m_uMinParams = static_cast<unsigned char>(count); }
    const XJString& GetFurtherText() const { return m_furtherText; }
    int GetObjectClassType() const { return m_iObjectClassType; }
    void SetObjectClassType(int type) { m_iObjectClassType = type; }
    // The record's operation; null for the object classes' commands and
    // for those not carried out.
    NGCommandRun GetRun() const { return m_run; }

  private:
    unsigned char m_uMinParams;
    XJString m_furtherText;
    int m_iObjectClassType;
    NGCommandRun m_run;
};

#endif
