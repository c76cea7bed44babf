// The result chooser of the property pane: a box of the database's results
// of one kind, an optional box of the chosen result's sections, and a "..."
// button that opens the results tree.
#ifndef NGPWRESULTIDBROWSE_H
#define NGPWRESULTIDBROWSE_H

#include "NGPWBase.h"
#include "XJOArray.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

class NGPWComboBox;
class QPushButton;

class NGPWResultIDBrowse : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWResultIDBrowse(QWidget* parent, bool withSection, const char* name = nullptr);

    void SetDatabaseID(int id) { m_iDatabaseID = id; }
    void SetResultKind(int kind) { m_iResultKind = kind; }
    void SetMappingFilter(int filter) { m_iMappingFilter = filter; }
    void SetResultID(const XJResultID& id);
    // False for a database id no database has.
    bool UpdateComboBoxes();
    XJResultID GetResultID() const { return m_resultID; }
    int GetDatabaseID() const { return m_iDatabaseID; }
    int GetResultKind() const { return m_iResultKind; }
    int GetMappingFilter() const { return m_iMappingFilter; }
    void SetUndefined(bool undefined) override { m_bUndefined = undefined; }

    NGPWComboBox* GetResultsBox() const { return m_pResults; }
    NGPWComboBox* GetSectionBox() const { return m_pSections; }

  public slots:
    void slotBrowse();
    void slotActivatedResults();
    void slotActivatedSection();

  protected:
    // The chosen id, or false when the dialog was cancelled.
    virtual bool RunDialog(int* chosen);

  private:
    void UpdateSections();

    NGPWComboBox* m_pResults;
    NGPWComboBox* m_pSections;
    QPushButton* m_pBrowse;
    XJResultID m_resultID;
    int m_iDatabaseID;
    int m_iResultKind;
    int m_iMappingFilter;
};

// A result box with a browse button, for dialogs of the active view case.
class NGPWComboBrowse : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWComboBrowse(QWidget* parent, const XJString& label, int resultKind,
                    const char* name = nullptr);
    // Refills the box only when the ids differ from those held.
    void SetItems(const XJStringArray& texts, const XJIntArray& ids);
    void SetValue(int id);
    int GetValue() const;
    void SetText(const XJString&) {}
    void SetUndefined(bool undefined) override;
    NGPWComboBox* GetComboBox() const { return m_pCombo; }

  signals:
    void signalStateChanged(int id);

  public slots:
    void slotActivated();
    void slotBrowse();

  protected:
    virtual bool RunDialog(int* chosen);

  private:
    NGPWComboBox* m_pCombo;
    QPushButton* m_pButton;
    int m_iResultKind;
    XJIntArray m_ids;
};

#endif
