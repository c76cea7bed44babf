/*
 * Keeps a spin box that counts from 1 in step with callers that count from 0. SetFrames loads a
 * new count and position under a guard flag, and the slot passes on, less one, only changes that
 * arrive while the flag is down.
 */
#include "NGAnimCurrFrameTBWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

NGAnimCurrFrameTBWidget::NGAnimCurrFrameTBWidget(QWidget* parent, const char* name)
    : QWidget(parent), m_pSpin(new QSpinBox(this)), m_pTotal(new QLabel(this)), m_iNumImages(0),
      m_bSetting(false)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_pSpin);
    layout->addWidget(m_pTotal);
    // Typing 120 then reports once, when finished, not for 1 and 12 as well.
    m_pSpin->setKeyboardTracking(false);
    connect(m_pSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGAnimCurrFrameTBWidget::slotValueChanged);
    SetFrames(0, 0);
}

void NGAnimCurrFrameTBWidget::SetFrames(int numImages, int current)
{
    // Raised before setRange, which can clamp the old value and so fire valueChanged by itself.
    m_bSetting = true;
    m_iNumImages = numImages > 0 ? numImages : 0;
    m_pSpin->setRange(m_iNumImages > 0 ? 1 : 0, m_iNumImages);
    m_pSpin->setValue(m_iNumImages > 0 ? current + 1 : 0);
    m_pTotal->setText(QStringLiteral("/ %1").arg(m_iNumImages));
    m_bSetting = false;
}

int NGAnimCurrFrameTBWidget::GetCurrentImage() const
{
    return m_iNumImages > 0 ? m_pSpin->value() - 1 : -1;
}

void NGAnimCurrFrameTBWidget::slotValueChanged(int value)
{
    if (!m_bSetting && m_iNumImages > 0)
        emit signalCurrFrameChangedByUser(value - 1);
}
