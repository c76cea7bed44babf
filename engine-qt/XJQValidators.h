// Validators behind the engine's one-line number fields: a text that is not
// acceptable is pulled back to the nearer bound instead of being thrown
// away, and a count field never accepts zero.
#ifndef XJQVALIDATORS_H
#define XJQVALIDATORS_H

#include <QDoubleValidator>
#include <QIntValidator>

class XJQIntValidator : public QIntValidator
{
  public:
    XJQIntValidator(QObject* parent, const char* name = nullptr);
    XJQIntValidator(int bottom, int top, QObject* parent, const char* name = nullptr);

    void fixup(QString& text) const override;
};

class XJQDoubleValidator : public QDoubleValidator
{
  public:
    XJQDoubleValidator(QObject* parent, const char* name = nullptr);
    // Whatever decimals are asked for, 42 digits after the point are taken,
    // so a validator never refuses a precise value typed by hand.
    XJQDoubleValidator(float bottom, float top, int decimals, QObject* parent,
                       const char* name = nullptr);

    void SetRange(float bottom, float top);
    void fixup(QString& text) const override;
};

class XJQNoZeroIntValidator : public QIntValidator
{
  public:
    XJQNoZeroIntValidator(QObject* parent, const char* name = nullptr);

    State validate(QString& text, int& position) const override;
};

#endif
