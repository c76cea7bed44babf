// The result chooser of the property pane: a box of the database's results
// of one kind, an optional box of the chosen result's sections, and a "..."
// button that opens the results tree.
#ifndef NGPWRESULTIDBROWSE_H
#define NGPWRESULTIDBROWSE_H

#include "NGPWBase.h"
#include "XJOValueTypes.h"

class NGPWComboBox;
class QPushButton;
class XJDatabase;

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

// The database of the id among the data manager's; null when none has it.
XJDatabase* NGFindDatabaseByID(int id);

#endif
