// The generated form of the dialog that finds a node or an element.
#ifndef NGFINDITEMDIALOG_BASE_H
#define NGFINDITEMDIALOG_BASE_H

#include <QDialog>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class NGFindItemDialog_base : public QDialog
{
    Q_OBJECT
  public:
    explicit NGFindItemDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                   bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGFindItemDialog_base() override;

    QLabel* textLabel1;
    QLineEdit* m_pEditItemIDIndex;
    QLabel* m_pLabelPartID;
    QLineEdit* m_pEditPartIDIndex;
    // The titled box of the two choices, and the group that makes them
    // exclusive.
    QGroupBox* m_pBGIDIndex;
    QButtonGroup* m_pBGIDIndexGroup;
    QRadioButton* m_pRadioID;
    QRadioButton* m_pRadioIndex;
    QPushButton* m_pBtnFindNode;
    QPushButton* m_pBtnFindElement;
    QPushButton* m_pBtnClose;

  protected:
    QGridLayout* NGFindItemDialog_baseLayout;
    QGridLayout* layout1;
    QHBoxLayout* layout2;

  protected slots:
    virtual void languageChange();
};

#endif
