// The single-field property widgets: each shows one value in one inner
// widget (or one row of fields) and follows the protocol of NGPWBase.
#ifndef NGPWWIDGETS_H
#define NGPWWIDGETS_H

#include "NGPWBase.h"
#include "XJOArray.h"
#include "XJOString.h"
#include "XJOStringArray.h"

// Gives each kind of property value its own widget class on top of NGPWBase, with SetValue and
// GetValue in the value's type where it has one. The inner Qt widgets are made in the constructors
// and handed out by accessors, so a caller can reach them directly, though changes made that way
// pass through the widget's slots like the user's. The slots turn signals of the inner widget into
// marked or emitted changes. Classes with typed text also override OnEditorFocusOut, so that
// leaving a field commits it as Return does.
class NGTextBrowser;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class XJQColorWell;
class XJQFloatEdit;
class XJQIntEdit;

// Draws a line and holds no value, so there is nothing for SetUndefined to record or show.
class NGPWBlank : public NGPWBase
{
    Q_OBJECT
  public:
    explicit NGPWBlank(QWidget* parent, const char* name = nullptr);
    void SetUndefined(bool) override {}
};

class NGPWCheckBox : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWCheckBox(QWidget* parent, const XJString& label, const char* name = nullptr);
    void SetValue(bool on);
    // The no-change state of an undefined box reads as on.
    bool GetValue() const;
    void SetUndefined(bool undefined) override;
    QCheckBox* GetCheckBox() const { return m_pCheckBox; }
  private slots:
    void slotStateChanged(int);

  private:
    QCheckBox* m_pCheckBox;
};

// Works in ids, not in positions: callers set and read an id, and the box's index is translated
// through m_ids.
class NGPWComboBox : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWComboBox(QWidget* parent, const XJString& label, const char* name = nullptr);
    void SetItems(const XJStringArray& texts, const XJIntArray& ids);
    // An id that is not listed gives -1; the box keeps what it shows.
    void SetValue(int id);
    // -1 means that no listed id is chosen, even if the box shows an entry.
    int GetValue() const { return m_iCurrentID; }
    XJString GetValueText() const;
    const XJIntArray& GetIDs() const { return m_ids; }
    // Only the flag changes; the box keeps showing its entry, and GetValue still returns the id.
    void SetUndefined(bool undefined) override { m_bUndefined = undefined; }
    QComboBox* GetComboBox() const { return m_pComboBox; }
  public slots:
    void slotComboBoxItemActivated(int index);

  private:
    QComboBox* m_pComboBox;
    // Entry i of the box has the id m_ids[i]. SetItems replaces both together.
    XJIntArray m_ids;
    int m_iCurrentID;
};

class NGPWIntEdit : public NGPWBase
{
    Q_OBJECT
  public:
    explicit NGPWIntEdit(QWidget* parent, const char* name = nullptr);
    void SetValue(int value);
    int GetValue() const;
    void SetUndefined(bool undefined) override;
    // The edit is a Qt child of this widget and is deleted with it; callers must not delete it or
    // keep it longer.
    XJQIntEdit* GetEdit() const { return m_pEdit; }
  private slots:
    void slotEditValueChanged();
    void slotEditReturnPressed();

  protected:
    // Leaving the edit commits just as Return does, so a typed value is not left waiting when the
    // user moves on.
    void OnEditorFocusOut(QObject*) override { CommitIfModified(); }

  private:
    XJQIntEdit* m_pEdit;
};

// The limits and the step are fixed by the constructor. There is no focus handler because each
// change of the value is sent at once.
class NGPWIntSpin : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWIntSpin(QWidget* parent, int minimum, int maximum, int step, const char* name = nullptr);
    void SetValue(int value);
    int GetValue() const;
    void SetUndefined(bool undefined) override { m_bUndefined = undefined; }
    QSpinBox* GetSpinBox() const { return m_pSpin; }
  private slots:
    void slotSpinValueChanged(int);

  private:
    QSpinBox* m_pSpin;
};

class NGPWFloatEdit : public NGPWBase
{
    Q_OBJECT
  public:
    explicit NGPWFloatEdit(QWidget* parent, const char* name = nullptr);
    void SetValue(float value);
    float GetValue() const;
    void SetUndefined(bool undefined) override;
    XJQFloatEdit* GetEdit() const { return m_pEdit; }
  private slots:
    void slotEditValueChanged();
    void slotEditReturnPressed();

  protected:
    void OnEditorFocusOut(QObject*) override { CommitIfModified(); }

  private:
    XJQFloatEdit* m_pEdit;
};

// A float that may be "auto": the box is on for a number, off for auto.
class NGPWFloatCheck : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWFloatCheck(QWidget* parent, const XJString& text, const char* name = nullptr);
    void SetValue(float value);
    void SetChecked(bool on);
    float GetValue() const;
    bool IsChecked() const;
    // Neither the box nor the number changes, so both still read as before and callers have to
    // look at the flag.
    void SetUndefined(bool undefined) override { m_bUndefined = undefined; }
    QCheckBox* GetCheckBox() const { return m_pCheckBox; }
    XJQFloatEdit* GetEdit() const { return m_pEdit; }
  private slots:
    void slotEditTextChanged(const QString&);
    void slotEditReturnPressed();
    void slotCheckStateChanged(int);

  protected:
    void OnEditorFocusOut(QObject*) override { CommitIfModified(); }

  private:
    QCheckBox* m_pCheckBox;
    XJQFloatEdit* m_pEdit;
};

class NGPWStringEdit : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWStringEdit(QWidget* parent, const XJString& label, bool labelAbove,
                   const char* name = nullptr);
    void SetValue(const XJString& text);
    XJString GetValue() const;
    void SetUndefined(bool undefined) override;
    QLineEdit* GetEdit() const { return m_pEdit; }
  private slots:
    void slotEditTextChanged(const QString&);
    void slotEditReturnPressed();

  protected:
    void OnEditorFocusOut(QObject*) override { CommitIfModified(); }

  private:
    QLineEdit* m_pEdit;
};

// Shows a colour twice, as a well and as three numbers. The well has the value that GetValue
// returns; the edits are input that is copied into it on commit.
class NGPWColor : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWColor(QWidget* parent, const XJString& label, const char* name = nullptr);
    void SetValue(const unsigned char color[3]);
    void GetValue(unsigned char color[3]) const;
    void SetUndefined(bool undefined) override;
    // The component must be 0, 1 or 2; it is used as an index without a check.
    XJQIntEdit* GetEdit(int component) const { return m_pEdits[component]; }
    XJQColorWell* GetColorWell() const { return m_pWell; }
  private slots:
    void slotEditValueChanged();
    void slotEditReturnPressed();
    void slotColorWellChanged();
    void slotSelectColorBtnClicked();

  protected:
    // The argument is the edit that the focus leaves. It is compared with the new focus widget to
    // tell a move between the edits from leaving the colour.
    void OnEditorFocusOut(QObject* losing) override;

  private:
    void ShowColor(const unsigned char color[3]);
    // Each edit's number clamped to 0..255.
    void ReadEdits(unsigned char color[3]) const;
    XJQColorWell* m_pWell;
    XJQIntEdit* m_pEdits[3];
    QPushButton* m_pButton;
};

// Keeps a vector as one line of text, so GetValue parses that text on each call. The edit and its
// slots are protected, open to derived classes.
class NGPWVectorEdit : public NGPWBase
{
    Q_OBJECT
  public:
    explicit NGPWVectorEdit(QWidget* parent, const char* name = nullptr);
    void SetValue(const float v[3]);
    // First word, second word, and the rest as one number; a part that is
    // not one clean number reads 0.
    void GetValue(float v[3]) const;
    void SetUndefined(bool undefined) override;
    QLineEdit* GetEdit() const { return m_pEdit; }
  protected slots:
    void slotEditValueChanged();
    void slotEditReturnPressed();

  protected:
    void OnEditorFocusOut(QObject*) override { CommitIfModified(); }
    QLineEdit* m_pEdit;
};

class NGPWPushButton : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWPushButton(QWidget* parent, const XJString& text, const char* name = nullptr);
    // A button has no value that could be undefined, so the flag stays false whatever is asked
    // for.
    void SetUndefined(bool) override { m_bUndefined = false; }
    QPushButton* GetButton() const { return m_pButton; }
  private slots:
    void slotButtonClicked();

  private:
    QPushButton* m_pButton;
};

// Shows HTML text. No signal of the browser is connected, so the widget does not mark or emit
// changes by itself.
class NGPWHtml : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWHtml(QWidget* parent, const XJString& label, bool labelAbove, const char* name = nullptr);
    void SetValue(const XJString& html);
    XJString GetValue() const;
    void SetUndefined(bool undefined) override;

  private:
    NGTextBrowser* m_pTextBrowser;
};

#endif
