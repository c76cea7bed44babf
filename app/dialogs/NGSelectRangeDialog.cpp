/*
 * Builds a form of four line edits and keeps OK enabled only while their texts pass one check. The
 * numbers are stored nowhere else: the setters write text, the getters parse it again through
 * ReadNumber, and slotValidateFromTo works on what the getters return. Typing in From or To
 * reaches that check through textChanged, while the number setters call it themselves. A caller
 * may set limits and entry in any order, since the last setter leaves the button right, and reads
 * GetFrom and GetTo once the dialog was accepted.
 */
#include "NGSelectRangeDialog.h"

#include "XJOString.h"
#include "XJOTolerance.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

NGSelectRangeDialog_base::NGSelectRangeDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "NGSelectRangeDialog_base"));
    setModal(modal);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("NGSelectRangeDialog_baseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    m_pToFromGroupBox = new QGroupBox(this);
    m_pToFromGroupBox->setObjectName("m_pToFromGroupBox");
    auto* row = new QHBoxLayout(m_pToFromGroupBox);
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(6);
    // Each column joins the row as soon as it is made, so the order of the calls below is the
    // order on screen from left to right.
    auto column = [row](const char* objectName) {
        auto* c = new QVBoxLayout;
        c->setObjectName(QString::fromLatin1(objectName));
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(6);
        row->addLayout(c);
        return c;
    };
    auto label = [this](const char* objectName) {
        auto* l = new QLabel(m_pToFromGroupBox);
        l->setObjectName(objectName);
        return l;
    };
    auto edit = [this](const QString& text, const char* objectName, bool enabled) {
        auto* e = new QLineEdit(text, m_pToFromGroupBox);
        e->setObjectName(objectName);
        e->setAlignment(Qt::AlignRight);
        e->setEnabled(enabled);
        return e;
    };
    QVBoxLayout* fromMinLabels = column("m_pFromMinLabelLayout");
    m_pFromLabel = label("m_pFromLabel");
    m_pMinLabel = label("m_pMinLabel");
    fromMinLabels->addWidget(m_pFromLabel);
    fromMinLabels->addWidget(m_pMinLabel);
    QVBoxLayout* fromMinInputs = column("m_pFromMinInputLayout");
    m_pFromEdit = edit(QString(), "m_pFromEdit", true);
    // The edits of the limits are disabled: the user reads them, and the caller changes them
    // through SetMinimum and SetMaximum.
    m_pMinEdit = edit("0", "m_pMinEdit", false);
    fromMinInputs->addWidget(m_pFromEdit);
    fromMinInputs->addWidget(m_pMinEdit);
    QVBoxLayout* toMaxLabels = column("m_pToMaxLabelLayout");
    m_pToLabel = label("m_pToLabel");
    m_pMaxLabel = label("m_pMaxLabel");
    toMaxLabels->addWidget(m_pToLabel);
    toMaxLabels->addWidget(m_pMaxLabel);
    QVBoxLayout* toMaxInputs = column("m_pToMaxInputLayout");
    m_pToEdit = edit(QString(), "m_pToEdit", true);
    m_pMaxEdit = edit("42", "m_pMaxEdit", false);
    toMaxInputs->addWidget(m_pToEdit);
    toMaxInputs->addWidget(m_pMaxEdit);
    layout->addWidget(m_pToFromGroupBox);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("m_pBtnLayout"));
    buttons->setSpacing(6);
    buttons->addStretch();
    m_pOkBtn = new QPushButton(this);
    m_pOkBtn->setObjectName("m_pOkBtn");
    m_pOkBtn->setDefault(true);
    m_pCancelBtn = new QPushButton(this);
    m_pCancelBtn->setObjectName("m_pCancelBtn");
    buttons->addWidget(m_pOkBtn);
    buttons->addWidget(m_pCancelBtn);
    layout->addLayout(buttons);
    // Needs the widgets above to exist, because it writes their captions without a null check; the
    // size hint in the next line needs the captions in turn. During construction this class's
    // version runs, even if a subclass overrides it.
    languageChange();
    resize(QSize(351, 132).expandedTo(minimumSizeHint()));
}

void NGSelectRangeDialog_base::languageChange()
{
    setWindowTitle(tr("Select Range"));
    m_pToFromGroupBox->setTitle(tr("<input name>"));
    m_pFromLabel->setText(tr("From:"));
    m_pMinLabel->setText(tr("Minimum:"));
    m_pToLabel->setText(tr("To:"));
    m_pMaxLabel->setText(tr("Maximum:"));
    m_pOkBtn->setText(tr("OK"));
    m_pCancelBtn->setText(tr("Cancel"));
}

NGSelectRangeDialog_base::~NGSelectRangeDialog_base() = default;

NGSelectRangeDialog::NGSelectRangeDialog(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGSelectRangeDialog_base(parent, name, modal, flags)
{
    SetInputName(tr("Select Region"));
    // Each of these four setters validates. OK is disabled while From or To is still empty, since
    // empty text is no number; SetTo completes 0 to 100 within 0 to 100 and enables it.
    SetMinimum(0.0f);
    SetMaximum(100.0f);
    SetFrom(0.0f);
    SetTo(100.0f);
    // slotValidateFromTo is overloaded, so the cast has to pick the QString version for connect.
    connect(m_pFromEdit, &QLineEdit::textChanged, this,
            static_cast<void (NGSelectRangeDialog::*)(const QString&)>(
                &NGSelectRangeDialog::slotValidateFromTo));
    connect(m_pToEdit, &QLineEdit::textChanged, this,
            static_cast<void (NGSelectRangeDialog::*)(const QString&)>(
                &NGSelectRangeDialog::slotValidateFromTo));
    connect(m_pCancelBtn, &QPushButton::clicked, this, &NGSelectRangeDialog::slotCancelBtn);
    connect(m_pOkBtn, &QPushButton::clicked, this, &NGSelectRangeDialog::slotOkBtn);
}

NGSelectRangeDialog::~NGSelectRangeDialog() = default;

void NGSelectRangeDialog::SetInputName(const QString& text)
{
    m_pToFromGroupBox->setTitle(text);
}

void NGSelectRangeDialog::SetTitle(const XJString& text)
{
    // The window title stays as it is: the text goes to the title of the input box, read as UTF-8.
    SetInputName(QString::fromUtf8(~text));
}

namespace ng_select_range_dialog
{
// Six decimals with a point, whatever the locale: 0.1f becomes "0.100000". Finer digits are lost
// here, so a getter returns the rounded value and not the one that was set.
QString Fixed(float value)
{
    return QString::number(double(value), 'f', 6);
}
} // namespace ng_select_range_dialog

void NGSelectRangeDialog::SetMinimum(float value)
{
    // This edit has no textChanged connection, so the check has to be called by hand.
    m_pMinEdit->setText(ng_select_range_dialog::Fixed(value));
    slotValidateFromTo();
}

void NGSelectRangeDialog::SetMaximum(float value)
{
    m_pMaxEdit->setText(ng_select_range_dialog::Fixed(value));
    slotValidateFromTo();
}

void NGSelectRangeDialog::SetFrom(float value)
{
    // The edit's own signal validates as well; blocking it keeps one pass.
    const bool was = m_pFromEdit->blockSignals(true);
    m_pFromEdit->setText(ng_select_range_dialog::Fixed(value));
    m_pFromEdit->blockSignals(was);
    slotValidateFromTo();
}

void NGSelectRangeDialog::SetTo(float value)
{
    const bool was = m_pToEdit->blockSignals(true);
    m_pToEdit->setText(ng_select_range_dialog::Fixed(value));
    // The former state is put back rather than plain false, so that a caller's own block on the
    // edit survives. A value outside the limits is shown unchanged and merely disables OK.
    m_pToEdit->blockSignals(was);
    slotValidateFromTo();
}

float NGSelectRangeDialog::ReadNumber(const QString& text, bool* ok)
{
    bool read = false;
    float value = 0.0f;
    // Blank ends are refused rather than trimmed: what is shown is read.
    if (!text.isEmpty() && !text.at(0).isSpace() && !text.at(text.size() - 1).isSpace())
    {
        // The user's notation goes first, then the point notation that Fixed writes. With a German
        // locale "1,5" is read here, while "1.5" fails here and is read by the second try.
        double number = QLocale().toDouble(text, &read);
        if (!read)
            number = QLocale::c().toDouble(text, &read);
        // Tested as a double, before narrowing: "1e39" is a valid double but lies beyond the float
        // range, where the conversion would be undefined. "nan" and "inf" fail too, so
        // slotValidateFromTo compares finite numbers only.
        read = read && std::isfinite(number) && std::fabs(number) <= double(3.402823466e+38F);
        if (read)
            value = float(number);
    }
    if (ok)
        *ok = read;
    return read ? value : 0.0f;
}

float NGSelectRangeDialog::GetMinimum(bool* ok) const
{
    return ReadNumber(m_pMinEdit->text(), ok);
}

float NGSelectRangeDialog::GetMaximum(bool* ok) const
{
    return ReadNumber(m_pMaxEdit->text(), ok);
}

float NGSelectRangeDialog::GetFrom(bool* ok) const
{
    return ReadNumber(m_pFromEdit->text(), ok);
}

float NGSelectRangeDialog::GetTo(bool* ok) const
{
    return ReadNumber(m_pToEdit->text(), ok);
}

void NGSelectRangeDialog::slotValidateFromTo()
{
    bool okMin = false, okMax = false, okFrom = false, okTo = false;
    // The limits come from their texts as well, so both sides carry the same rounding: a maximum
    // of 0.1234567 shows as 0.123457, and a To set to the same value reads back equal instead of
    // above it.
    const float minimum = GetMinimum(&okMin);
    const float maximum = GetMaximum(&okMax);
    const float from = GetFrom(&okFrom);
    const float to = GetTo(&okTo);
    // Touching the limits is allowed, so 0 to 100 within 0 to 100 passes. 20 to 10 fails on the
    // order, and ends that XJFloatEqual takes as equal fail as an empty interval.
    const bool valid = okMin && okMax && okFrom && okTo && !(from > to) && !(minimum > from) &&
                       !(to > maximum) && !XJFloatEqual(from, to);
    m_pOkBtn->setEnabled(valid);
}

void NGSelectRangeDialog::slotValidateFromTo(const QString&)
{
    slotValidateFromTo();
}

void NGSelectRangeDialog::slotCancelBtn()
{
    reject();
}

void NGSelectRangeDialog::slotOkBtn()
{
    // Nothing is checked again, because a disabled button emits no clicked signal.
    accept();
}
