/*
 * Keeps typed numbers inside a range by rewriting the text in fixup, and holds back zero in a
 * count field through validate. The two range validators correct only when their lower bound is
 * below their upper one.
 */
#include "XJQValidators.h"

namespace xjq_validators
{
void NameObject(QObject* object, const char* name)
{
    if (name)
        object->setObjectName(QString::fromLatin1(name));
}

// Six significant digits hide the noise of the float conversion: 0.1f gives "0.1", not
// "0.100000001".
QString FloatText(float value)
{
    return QString::number(static_cast<double>(value), 'g', 6);
}
} // namespace xjq_validators

XJQIntValidator::XJQIntValidator(QObject* parent, const char* name) : QIntValidator(parent)
{
    xjq_validators::NameObject(this, name);
}

XJQIntValidator::XJQIntValidator(int bottom, int top, QObject* parent, const char* name)
    : QIntValidator(bottom, top, parent)
{
    xjq_validators::NameObject(this, name);
}

// Text that toInt cannot read counts as 0. With a range of 5 to 10, "12" becomes "10", while "3"
// and an empty text become "5"; with -5 to 10 an empty text stays empty, as 0 is in range.
void XJQIntValidator::fixup(QString& text) const
{
    if (bottom() >= top())
        return;
    if (text.toInt() > top())
        text = QString::number(top());
    if (text.toInt() < bottom())
        text = QString::number(bottom());
}

XJQDoubleValidator::XJQDoubleValidator(QObject* parent, const char* name) : QDoubleValidator(parent)
{
    xjq_validators::NameObject(this, name);
}

XJQDoubleValidator::XJQDoubleValidator(float bottom, float top, int decimals, QObject* parent,
                                       const char* name)
    : QDoubleValidator(static_cast<double>(bottom), static_cast<double>(top), decimals, parent)
{
    xjq_validators::NameObject(this, name);
    setDecimals(42);
}

void XJQDoubleValidator::SetRange(float bottom, float top)
{
    setTop(static_cast<double>(top));
    setBottom(static_cast<double>(bottom));
}

// Compares as float, the type the bounds were given in, so a typed bound matches despite rounding.
// Unreadable text counts as 0 here too.
void XJQDoubleValidator::fixup(QString& text) const
{
    const float low = static_cast<float>(bottom());
    const float high = static_cast<float>(top());
    if (!(high > low))
        return;
    // A bound itself is rewritten too, so the field shows it as the bound.
    if (text.toFloat() >= high)
        text = xjq_validators::FloatText(high);
    if (low >= text.toFloat())
        text = xjq_validators::FloatText(low);
}

XJQNoZeroIntValidator::XJQNoZeroIntValidator(QObject* parent, const char* name)
    : QIntValidator(parent)
{
    xjq_validators::NameObject(this, name);
}

// Intermediate lets the text stay in the field while typing goes on, without being accepted: "0"
// is held back, whereas "05" reads as 5 and goes on to the range check of QIntValidator.
QValidator::State XJQNoZeroIntValidator::validate(QString& text, int& position) const
{
    const QString stripped = text.trimmed();
    // Zero may stand on the way to another number but is never a count.
    if (stripped.isEmpty() || stripped.toInt() == 0)
        return Intermediate;
    return QIntValidator::validate(text, position);
}
