// The generated form of the update dialog: status, progress and Close.
#ifndef NGUPDATEDIALOG_BASE_H
#define NGUPDATEDIALOG_BASE_H

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

class NGUpdateDialog_base : public QDialog
{
    Q_OBJECT
  public:
    explicit NGUpdateDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                 bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGUpdateDialog_base() override;

    // The widgets are children of the dialog, which deletes them; these pointers own nothing.
    QLabel* textLabel2;
    QLabel* m_pLabelStatusMessage;
    QLabel* textLabel1;
    QProgressBar* m_pProgressBar;
    QPushButton* m_pBtnClose;

  protected:
    QGridLayout* NGUpdateDialog_baseLayout;
    QHBoxLayout* layout1;

  protected slots:
    // Replaces texts and the close shortcut and creates nothing, so it can run again after a
    // change of language.
    virtual void languageChange();
};

#endif
