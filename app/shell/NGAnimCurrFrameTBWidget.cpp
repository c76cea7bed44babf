/*
 * Translates between image numbers counted from 0, as callers use them, and the slider's and
 * field's numbers counted from 1. SetNumFrames and SetCurrentFrame carry the animation's state in.
 * A change made by the user goes out through slotSliderIntEditValueChanged as a signal, with the 1
 * taken off again.
 */
#include "NGAnimCurrFrameTBWidget.h"

#include "XJQSliderIntEdit.h"

#include "XJOClock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>

NGAnimCurrFrameTBWidget::NGAnimCurrFrameTBWidget(QWidget* parent, const char* name)
    : QWidget(parent), m_pSliderIntEdit(nullptr), m_pLabel(nullptr), m_iNumFrames(0)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("pLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pSliderIntEdit = new XJQSliderIntEdit(this, false, 35);
    m_pSliderIntEdit->GetSlider()->setSingleStep(1);
    m_pSliderIntEdit->GetSlider()->setMaximumWidth(80);
    m_pSliderIntEdit->GetLineEdit()->setAlignment(Qt::AlignRight);
    // The placeholder text is gone before the widget can be shown: SetNumFrames(1) below replaces
    // it.
    m_pLabel = new QLabel(tr("of XXXX"), this);
    m_pLabel->setObjectName(QStringLiteral("m_pLabel"));
    layout->addWidget(m_pSliderIntEdit);
    layout->addWidget(m_pLabel);
    connect(m_pSliderIntEdit, &XJQSliderIntEdit::signalValueChanged, this,
            &NGAnimCurrFrameTBWidget::slotSliderIntEditValueChanged);
    SetNumFrames(1);
    SetCurrentFrame(0);
}

void NGAnimCurrFrameTBWidget::SetNumFrames(int n)
{
    // The count is kept as given, down to 0, but the slider needs one position: n = 0 stores 0 and
    // shows "of 1".
    m_iNumFrames = std::max(n, 0);
    const int shown = std::max(n, 1);
    m_pSliderIntEdit->SetRange(1, shown);
    // About twenty pages over the whole range, in round numbers.
    const int page = n <= 20 ? 1 : int(std::lround(XJNiceNumberUp(float(n) / 20.0f)));
    // Up to n = 20 a page is one image; n = 100 rounds up from 5.0.
    m_pSliderIntEdit->GetSlider()->setPageStep(std::max(page, 1));
    m_pLabel->setText(tr("of %1").arg(shown));
}

void NGAnimCurrFrameTBWidget::SetCurrentFrame(int index)
{
    m_pSliderIntEdit->SetValue(index + 1, false, true);
}

int NGAnimCurrFrameTBWidget::GetCurrentFrame() const
{
    return m_pSliderIntEdit->GetValue() - 1;
}

void NGAnimCurrFrameTBWidget::slotSliderIntEditValueChanged(int value)
{
    emit signalCurrFrameChangedByUser(value - 1);
}
