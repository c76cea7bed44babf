// One-line fields for one float or one int. The value is the text; the
// validator limits what can be typed, and every change the user makes is
// announced, complete or not.
#ifndef XJQFLOATEDIT_H
#define XJQFLOATEDIT_H

#include <QLineEdit>

class XJQFloatEdit : public QLineEdit
{
    Q_OBJECT

  public:
    XJQFloatEdit(QWidget* parent, bool useRange, float bottom, float top, float initialValue,
                 int decimals, const char* name = nullptr);

    // Shown without any signal.
    void SetValue(float value);
    // 0 for a text that is no number or lies outside the float range.
    float GetValue() const;
    void ClearValue();
    // Top not above bottom means no real range: -1e30..1e30.
    void SetRange(float bottom, float top);

  signals:
    void signalFloatValueChanged();

  private slots:
    void slotTextChanged(const QString& text);
};

class XJQIntEdit : public QLineEdit
{
    Q_OBJECT

  public:
    XJQIntEdit(QWidget* parent, bool useRange, int bottom, int top, int initialValue,
               const char* name = nullptr);

    void SetValue(int value);
    int GetValue() const;
    void ClearValue();

  signals:
    void signalIntValueChanged();

  private slots:
    void slotTextChanged(const QString& text);
};

#endif
