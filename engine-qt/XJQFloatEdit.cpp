/*
 * Keeps the number nowhere but in the line's text: setters format it, getters parse it back and
 * answer 0 when that fails. A text change goes out as a value signal through slotTextChanged,
 * except the changes made by SetValue and ClearValue, which block the object's signals meanwhile.
 */
#include "XJQFloatEdit.h"

#include "XJQValidators.h"

#include <QSignalBlocker>

namespace xjq_float_edit
{
// Six significant digits, so a value can come back rounded: 3.1415927 is shown as 3.14159, and
// GetValue then returns that.
QString FloatText(float value)
{
    return QString::number(static_cast<double>(value), 'g', 6);
}
} // namespace xjq_float_edit

XJQFloatEdit::XJQFloatEdit(QWidget* parent, bool useRange, float bottom, float top,
                           float initialValue, int decimals, const char* name)
    : QLineEdit(xjq_float_edit::FloatText(initialValue), parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setValidator(useRange ? new XJQDoubleValidator(bottom, top, decimals, this)
                          : new XJQDoubleValidator(-1e30f, 1e30f, decimals, this));
    setMaximumHeight(20);
    // Connected after the base constructor has set the initial text, so that text is not
    // announced.
    connect(this, &QLineEdit::textChanged, this, &XJQFloatEdit::slotTextChanged);
}

void XJQFloatEdit::SetValue(float value)
{
    const QSignalBlocker hold(this);
    setText(xjq_float_edit::FloatText(value));
}

float XJQFloatEdit::GetValue() const
{
    bool ok = false;
    const float value = text().toFloat(&ok);
    return ok ? value : 0.0f;
}

void XJQFloatEdit::ClearValue()
{
    const QSignalBlocker hold(this);
    clear();
}

void XJQFloatEdit::SetRange(float bottom, float top)
{
    // validator() hands out a const pointer, hence the cast back. If the validator has been
    // replaced by one of another class, the call changes nothing.
    auto* checker = qobject_cast<const QDoubleValidator*>(validator());
    if (!checker)
        return;
    auto* own = dynamic_cast<XJQDoubleValidator*>(const_cast<QDoubleValidator*>(checker));
    if (!own)
        return;
    if (top > bottom)
        own->SetRange(bottom, top);
    else
        own->SetRange(-1e30f, 1e30f);
}

void XJQFloatEdit::slotTextChanged(const QString&)
{
    emit signalFloatValueChanged();
}

XJQIntEdit::XJQIntEdit(QWidget* parent, bool useRange, int bottom, int top, int initialValue,
                       const char* name)
    : QLineEdit(QString::number(initialValue), parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setValidator(useRange ? new XJQIntValidator(bottom, top, this)
                          : new XJQIntValidator(-2147483646, 2147483647, this));
    setMaximumHeight(20);
    connect(this, &QLineEdit::textChanged, this, &XJQIntEdit::slotTextChanged);
}

void XJQIntEdit::SetValue(int value)
{
    const QSignalBlocker hold(this);
    setText(QString::number(value));
}

int XJQIntEdit::GetValue() const
{
    bool ok = false;
    // Text such as 99999999999 is outside the int range and counts as no number.
    const int value = text().toInt(&ok);
    return ok ? value : 0;
}

void XJQIntEdit::ClearValue()
{
    const QSignalBlocker hold(this);
    clear();
}

void XJQIntEdit::slotTextChanged(const QString&)
{
    emit signalIntValueChanged();
}
