// The dialog that asks for an interval, From to To, inside the limits
// Minimum and Maximum that the caller gives. OK is enabled only while the
// entry is a non-empty interval within the limits; nothing else is said.
#ifndef NGSELECTRANGEDIALOG_H
#define NGSELECTRANGEDIALOG_H

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class XJString;

// The form: the input box with its four edits, OK and Cancel.
class NGSelectRangeDialog_base : public QDialog
{
    Q_OBJECT
  public:
    NGSelectRangeDialog_base(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);
    ~NGSelectRangeDialog_base() override;

    QGroupBox* m_pToFromGroupBox;
    QLabel* m_pFromLabel;
    QLabel* m_pMinLabel;
    QLineEdit* m_pFromEdit;
    QLineEdit* m_pMinEdit;
    QLabel* m_pToLabel;
    QLabel* m_pMaxLabel;
    QLineEdit* m_pToEdit;
    QLineEdit* m_pMaxEdit;
    QPushButton* m_pOkBtn;
    QPushButton* m_pCancelBtn;

  protected slots:
    virtual void languageChange();
};

class NGSelectRangeDialog : public NGSelectRangeDialog_base
{
    Q_OBJECT
  public:
    NGSelectRangeDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGSelectRangeDialog() override;

    void SetInputName(const QString& text);
    void SetTitle(const XJString& text);
    void SetMinimum(float value);
    void SetMaximum(float value);
    void SetFrom(float value);
    void SetTo(float value);
    float GetMinimum(bool* ok = nullptr) const;
    float GetMaximum(bool* ok = nullptr) const;
    float GetFrom(bool* ok = nullptr) const;
    float GetTo(bool* ok = nullptr) const;

    // The rule for an edit's text: a whole number in the user's notation or
    // with a point, within the float range; blank-ended text is none.
    static float ReadNumber(const QString& text, bool* ok);

  public slots:
    void slotValidateFromTo();
    void slotValidateFromTo(const QString& text);
    void slotCancelBtn();
    void slotOkBtn();
};

#endif
