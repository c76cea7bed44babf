/*
 * Joins a slider and a number field so that a change in either updates the other and is announced
 * once through signalValueChanged. User input arrives in the three slots, which go through
 * UpdateValue() and then emit; values set by the program go through SetValue() and emit nothing.
 * Signal blockers keep one part's update from coming back as input from the other.
 */
#include "XJQSliderIntEdit.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

XJQSliderIntEdit::XJQSliderIntEdit(QWidget* parent, bool trackTyping, int editWidth,
                                   const char* name)
    : QWidget(parent), m_pSlider(nullptr), m_pEdit(nullptr), m_pValidator(nullptr)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pEdit = new QLineEdit(this);
    m_pValidator = new QIntValidator(this);
    m_pSlider->setFocusPolicy(Qt::StrongFocus);
    // The range stays 0 to 0 until SetRange() is called, and until then the slider clamps each
    // value to 0.
    m_pSlider->setRange(0, 0);
    m_pSlider->setValue(0);
    m_pEdit->setText(QStringLiteral("0"));
    m_pValidator->setRange(0, 0);
    m_pEdit->setValidator(m_pValidator);
    layout->addWidget(m_pSlider, 0, 0);
    layout->addWidget(m_pEdit, 0, 1);
    if (editWidth >= 0)
        m_pEdit->setFixedWidth(editWidth);
    connect(m_pSlider, &QSlider::valueChanged, this, &XJQSliderIntEdit::slotSliderValueChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &XJQSliderIntEdit::slotEditReturnPressed);
    if (trackTyping)
        connect(m_pEdit, &QLineEdit::textChanged, this, &XJQSliderIntEdit::slotEditTextChanged);
}

int XJQSliderIntEdit::GetValue() const
{
    return m_pSlider->value();
}

// The slider clamps to its range while the field shows the number as given, so pass a value within
// the range.
void XJQSliderIntEdit::SetValue(int value, bool skipSliderWhenFocused, bool skipEditWhenFocused)
{
    if (!(skipSliderWhenFocused && m_pSlider->hasFocus()))
    {
        const QSignalBlocker hold(m_pSlider);
        m_pSlider->setValue(value);
    }
    if (!(skipEditWhenFocused && m_pEdit->hasFocus()))
    {
        const QSignalBlocker hold(m_pEdit);
        m_pEdit->setText(QString::asprintf("%d", value));
    }
}

void XJQSliderIntEdit::UpdateValue(int value)
{
    // Nests with the blocker inside SetValue(): each one restores the state it found, so the inner
    // one does not unblock the slider early.
    const QSignalBlocker hold(m_pSlider);
    SetValue(value, false, false);
}

void XJQSliderIntEdit::SetRange(int minimum, int maximum)
{
    {
        // A narrower range can clamp the slider's value, 80 becoming 50 under 0 to 50, and that
        // change is not announced.
        const QSignalBlocker hold(m_pSlider);
        m_pSlider->setRange(minimum, maximum);
    }
    m_pValidator->setRange(minimum, maximum);
}

XJIntRange XJQSliderIntEdit::GetRange() const
{
    return XJIntRange(m_pSlider->minimum(), m_pSlider->maximum());
}

void XJQSliderIntEdit::slotSliderValueChanged(int iValue)
{
    UpdateValue(iValue);
    emit signalValueChanged(iValue);
}

void XJQSliderIntEdit::slotEditTextChanged(const QString& qsValue)
{
    QString copy = qsValue;
    int position = 0;
    // Unfinished texts, such as an empty field or a lone minus sign, are left alone so the user
    // can go on typing.
    if (m_pValidator->validate(copy, position) != QValidator::Acceptable)
        return;
    const int value = qsValue.toInt();
    UpdateValue(value);
    emit signalValueChanged(value);
}

void XJQSliderIntEdit::slotEditReturnPressed()
{
    // QLineEdit sends returnPressed only for a text its validator accepts, so the number needs no
    // check here.
    const int value = m_pEdit->text().toInt();
    UpdateValue(value);
    emit signalValueChanged(value);
}
