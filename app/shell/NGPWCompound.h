// The property widgets made of several inner widgets or with a dialog of
// their own: float slider, slider with number field, range, plane, item
// specification, vector with pick, radio group.
#ifndef NGPWCOMPOUND_H
#define NGPWCOMPOUND_H

#include "NGPWWidgets.h"

#include <QIcon>

#include <vector>

// Forward declarations are enough here because the inline getters only hand the pointers on. Code
// that calls into the returned slider, tree or button group has to include the Qt header itself.
class QButtonGroup;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

// Keeps the value, the limits and the step as floats next to a QSlider, which knows only integer
// positions. PositionOf and ValueAt translate between the two scales.
class NGPWFloatSlider : public NGPWBase
{
    Q_OBJECT
  public:
    enum
    {
        kResolution = 100000
    };
    explicit NGPWFloatSlider(QWidget* parent, const char* name = nullptr);
    void SetRange(float a, float b);
    void SetValue(float x);
    // Returns the stored float and does not work it out from the slider position, so reading the
    // value adds no rounding.
    float GetValue() const { return m_fValue; }
    float GetLower() const { return m_fLower; }
    float GetUpper() const { return m_fUpper; }
    float GetStep() const { return m_fStep; }
    // Position of a value and value of a position on the slider.
    int PositionOf(float x) const;
    // Positions are whole numbers, so a float turned into a position and back need not come out
    // exactly the same.
    float ValueAt(int position) const;
    // Only the flag changes. The slider stays as it is and GetValue still returns the last stored
    // number, so callers must look at the undefined state separately.
    void SetUndefined(bool undefined) override { m_bUndefined = undefined; }
    QSlider* GetSlider() const { return m_pSlider; }
  public slots:
    void slotSliderValueChanged(int position);
    void slotAddSmallStepLeft();
    void slotAddSmallStepRight();
    void slotSetStepSize();

  private:
    void ApplyStep(float step);
    void MoveSlider(float x);
    void AddStep(float sign);
    QSlider* m_pSlider;
    float m_fValue;
    float m_fLower;
    float m_fUpper;
    float m_fStep;
};

// Shows one value in two editors, a number field and an NGPWFloatSlider. Edits arrive through
// separate slots for the field and for the slider, so a change to one path has to keep the other
// editor in step.
class NGPWFloatEditSlider : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWFloatEditSlider(QWidget* parent, bool bounded, const char* name = nullptr);
    void SetPropInfo(NGPropInfo* info) override;
    void SetRange(float lower, float upper);
    void SetValue(float x);
    float GetValue() const;
    void SetUndefined(bool undefined) override;
    NGPWFloatSlider* GetSliderWidget() const { return m_pSlider; }
    XJQFloatEdit* GetEdit() const { return m_pEdit; }
  private slots:
    void slotEditValueChanged();
    void slotEditReturnPressed();
    void slotSliderWidgetValueChanged(NGPWBase*);

  protected:
    // Leaving the field runs the same slot as Return. The object losing the focus is ignored here,
    // whereas NGPWMultiField and NGPWItemSpec take it into account by name.
    void OnEditorFocusOut(QObject*) override { slotEditReturnPressed(); }

  private:
    XJQFloatEdit* m_pEdit;
    // This is an NGPWBase too, with an undefined flag of its own apart from the one of the
    // enclosing widget.
    NGPWFloatSlider* m_pSlider;
    bool m_bBounded;
};

// Fields that commit together: Return commits, and leaving them commits
// only when the focus goes outside the widget.
class NGPWMultiField : public NGPWBase
{
    Q_OBJECT
  public:
    // Creates no fields. A derived class adds its own through AddField, which is protected, so
    // until then m_fields is empty.
    explicit NGPWMultiField(QWidget* parent, const char* name = nullptr) : NGPWBase(parent, name) {}
    void SetUndefined(bool undefined) override;
  protected slots:
    void slotEditTextChanged(const QString&);
    void slotEditReturnPressed();

  protected:
    QLineEdit* AddField(const char* name);
    void OnEditorFocusOut(QObject* losing) override;
    std::vector<QLineEdit*> m_fields;
};

// Has no data of its own; the two numbers live in the inherited fields and commit together.
// Because of the values GetValue gives for empty fields, a half-filled range is inverted as well:
// an empty minimum with a maximum of 5 reads 1e30 and 5. Test minimum against maximum before using
// the pair.
class NGPWFloatRange : public NGPWMultiField
{
    Q_OBJECT
  public:
    explicit NGPWFloatRange(QWidget* parent, const char* name = nullptr);
    void SetValue(float minimum, float maximum);
    // An empty or unreadable minimum reads 1e30 and maximum -1e30, so an
    // empty range comes out inverted.
    void GetValue(float* minimum, float* maximum) const;
};

class NGPWPlane : public NGPWMultiField
{
    Q_OBJECT
  public:
    explicit NGPWPlane(QWidget* parent, const char* name = nullptr);
    // The 4 is not checked by the compiler, since an array parameter is just a pointer. Callers
    // must pass room for four floats, here and in GetValue.
    void SetValue(const float plane[4]);
    void GetValue(float plane[4]) const;
};

class NGPWItemSpec : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWItemSpec(QWidget* parent, bool coordinates, bool elements, bool elementNodes,
                 const char* name = nullptr);
    void SetItemType(XJItemType type);
    XJItemType GetItemType() const;
    void SetText(const XJString& text);
    XJString GetText() const;
    // Overrides a virtual of the base, so code that holds just an NGPWBase pointer can switch the
    // pick state.
    void SetPickActive(bool on) override;
    void SetUndefined(bool undefined) override;
    QButtonGroup* GetButtonGroup() const { return m_pButtonGroup; }
    QLineEdit* GetEdit() const { return m_pEdit; }
    QPushButton* GetPickButton() const { return m_pPickButton; }
  private slots:
    void slotEditTextChanged(const QString&);
    void slotEditReturnPressed();
    void slotItemTypeChanged();
    void slotButtonClicked();

  protected:
    void OnEditorFocusOut(QObject* losing) override;

  private:
    // A QButtonGroup is no widget: it tracks which button is checked but neither draws nor lays
    // out the buttons.
    QButtonGroup* m_pButtonGroup;
    QLineEdit* m_pEdit;
    QPushButton* m_pPickButton;
};

// Inherits the vector fields and their handling from NGPWVectorEdit and adds the pick and flip
// buttons. Its button slots are public, unlike those of NGPWItemSpec, so other objects can trigger
// them directly.
class NGPWVectorEditPick : public NGPWVectorEdit
{
    Q_OBJECT
  public:
    NGPWVectorEditPick(QWidget* parent, bool withFlip, const char* name = nullptr);
    void SetPickActive(bool on) override;
    QPushButton* GetPickButton() const { return m_pPickButton; }
    QPushButton* GetFlipButton() const { return m_pFlipButton; }
  public slots:
    void slotButtonClicked();
    void slotFlipVectorButtonClicked();

  private:
    QPushButton* m_pPickButton;
    QPushButton* m_pFlipButton;
};

// Labels and values are parallel arrays, one pair for each button. Since GetValue uses -1 for no
// selection, an item whose value is -1 could not be told from an unset group.
class NGPWRadioGroup : public NGPWBase
{
    Q_OBJECT
  public:
    NGPWRadioGroup(QWidget* parent, const XJString& label, const XJStringArray& itemLabels,
                   const XJIntArray& itemValues, bool horizontal, bool titled,
                   const char* name = nullptr);
    void SetValue(int value);
    // -1 when no button is checked.
    int GetValue() const;
    void SetUndefined(bool undefined) override;
    QButtonGroup* GetButtonGroup() const { return m_pButtonGroup; }
  private slots:
    void slotRadioButtonGroupClicked(int);

  private:
    QButtonGroup* m_pButtonGroup;
};

// A check list of items that carry int values; no widget kind makes it,
// dialogs do.
class NGPWCheckList : public NGPWBase
{
    Q_OBJECT
  public:
    // Starts without items; SetItems supplies them later. The other constructor takes texts and
    // values at once.
    NGPWCheckList(QWidget* parent, const XJString& label, bool singleCheck,
                  const char* name = nullptr);
    NGPWCheckList(QWidget* parent, const XJString& label, const XJStringArray& texts,
                  const XJIntArray& values, bool singleCheck, const char* name = nullptr);
    ~NGPWCheckList() override;
    // Nothing happens when the values are those held.
    void SetItems(const XJStringArray& texts, const XJIntArray& values);
    // Addresses the item by the value it carries and not by its row.
    void SetChecked(int value, bool on);
    // 1 or 0 per item, in list order.
    void GetCheckedStates(XJIntArray& states) const;
    void SetUndefined(bool undefined) override { m_bUndefined = undefined; }
    QTreeWidget* GetListView() const { return m_pListView; }
    QCheckBox* GetAllCheckBox() const { return m_pCheckAll; }
    QPushButton* GetClearButton() const { return m_pButtonClear; }
    QPushButton* GetAllButton() const { return m_pButtonAll; }

  signals:
    void signalUpdateValue(int value, bool checked);

  public slots:
    void slotToggle(QTreeWidgetItem* item);
    void slotSelectAll(int state);
    void slotCheckAll();
    void slotUnCheckAll();

  private:
    void Build(const XJString& label);
    void CheckEvery(bool on);
    QTreeWidget* m_pListView;
    QCheckBox* m_pCheckAll;
    QPushButton* m_pButtonClear;
    QPushButton* m_pButtonAll;
    bool m_bSingleCheck;
    // The values in list order, against which SetItems compares. New texts with unchanged values
    // therefore do not reach the list. With values 4, 7 and 9 and just 7 checked, GetCheckedStates
    // gives 0, 1, 0.
    XJIntArray m_values;
};

// The program's small button images, drawn once.
QIcon NGPWPickIcon();
// Returned by value, which costs little because QIcon shares its data implicitly.
QIcon NGPWFlipIcon();

#endif
