// Chooses one result of a database from the tree of its results.
#ifndef NGRESULTSELECTIONDIALOG_H
#define NGRESULTSELECTIONDIALOG_H

#include "XJOArray.h"

#include <QDialog>

class NGListViewResultsSelection;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class XJDatabase;

// The database of the id among the data manager's; null when none has it.
XJDatabase* NGFindDatabaseByID(int id);

class NGResultSelectionDialog : public QDialog
{
    Q_OBJECT
  public:
    // kind: 0 scalar, 1 vector, 2 displacement results.
    NGResultSelectionDialog(int kind, int databaseID, int currentResultID,
                            const XJIntArray& allowedIDs, QWidget* parent, const char* name);
    // -1 when no result is selected.
    int GetSelectedResultID() const;
    NGListViewResultsSelection* GetListView() const { return m_pListView; }

  private:
    NGListViewResultsSelection* m_pListView;
    QVBoxLayout* m_pVBoxLayout;
    QHBoxLayout* m_pHBoxLayout;
    QPushButton* m_pOKButton;
    QPushButton* m_pCancelButton;
};

#endif
