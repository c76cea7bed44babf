// A horizontal slider with an int field beside it, kept in step: the slider
// holds the value, the field shows it and takes typed values.
#ifndef XJQSLIDERINTEDIT_H
#define XJQSLIDERINTEDIT_H

#include "XJOValueTypes.h"

#include <QWidget>

class QIntValidator;
class QLineEdit;
class QSlider;

class XJQSliderIntEdit : public QWidget
{
    Q_OBJECT

  public:
    // trackTyping: every acceptable text moves the slider, not only Return.
    // editWidth below 0 leaves the field's width to the layout.
    XJQSliderIntEdit(QWidget* parent, bool trackTyping, int editWidth, const char* name = nullptr);

    int GetValue() const;
    // Neither part emits. A flag keeps that part as it is while it has the
    // keyboard focus, so a running animation does not overwrite typing.
    void SetValue(int value, bool skipSliderWhenFocused, bool skipEditWhenFocused);
    void UpdateValue(int value);
    void SetRange(int minimum, int maximum);
    XJIntRange GetRange() const;
    QSlider* GetSlider() const { return m_pSlider; }
    QLineEdit* GetLineEdit() const { return m_pEdit; }

  signals:
    void signalValueChanged(int value);

  protected slots:
    void slotSliderValueChanged(int iValue);
    void slotEditTextChanged(const QString& qsValue);
    void slotEditReturnPressed();

  private:
    QSlider* m_pSlider;
    QLineEdit* m_pEdit;
    QIntValidator* m_pValidator;
};

#endif
