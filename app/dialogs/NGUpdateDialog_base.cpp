/*
 * Builds the update form's widget tree in code: a two-column grid with the status caption and
 * message across the first two rows, the progress caption beside its bar in the third, and the
 * close button at the right of the last. The constructor creates the widgets without texts and
 * then calls languageChange, which fills in the translated ones. No signal is connected here.
 */
#include "NGUpdateDialog_base.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>

NGUpdateDialog_base::NGUpdateDialog_base(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "NGUpdateDialog_base"));
    setModal(modal);
    NGUpdateDialog_baseLayout = new QGridLayout(this);
    NGUpdateDialog_baseLayout->setObjectName(QStringLiteral("NGUpdateDialog_baseLayout"));
    NGUpdateDialog_baseLayout->setContentsMargins(11, 11, 11, 11);
    NGUpdateDialog_baseLayout->setSpacing(6);

    textLabel2 = new QLabel(this);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    NGUpdateDialog_baseLayout->addWidget(textLabel2, 0, 0, 1, 2);
    m_pLabelStatusMessage = new QLabel(this);
    m_pLabelStatusMessage->setObjectName(QStringLiteral("m_pLabelStatusMessage"));
    m_pLabelStatusMessage->setFrameShape(QFrame::Panel);
    m_pLabelStatusMessage->setFrameShadow(QFrame::Sunken);
    m_pLabelStatusMessage->setAlignment(Qt::AlignCenter);
    NGUpdateDialog_baseLayout->addWidget(m_pLabelStatusMessage, 1, 0, 1, 2);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    NGUpdateDialog_baseLayout->addWidget(textLabel1, 2, 0);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setObjectName(QStringLiteral("m_pProgressBar"));
    NGUpdateDialog_baseLayout->addWidget(m_pProgressBar, 2, 1);
    layout1 = new QHBoxLayout();
    layout1->setObjectName(QStringLiteral("layout1"));
    layout1->setContentsMargins(0, 0, 0, 0);
    layout1->setSpacing(6);
    // The expanding spacer takes up the spare width and so keeps the button at the right edge.
    layout1->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnClose = new QPushButton(this);
    m_pBtnClose->setObjectName(QStringLiteral("m_pBtnClose"));
    layout1->addWidget(m_pBtnClose);
    NGUpdateDialog_baseLayout->addLayout(layout1, 3, 0, 1, 2);

    // Has to follow the creation of the widgets, because it writes through their pointers.
    languageChange();
    // Comes after the texts, since the minimum size depends on them: a translation that needs a
    // width of 500 opens the dialog at 500 instead of 416.
    resize(QSize(416, 168).expandedTo(minimumSizeHint()));
}

NGUpdateDialog_base::~NGUpdateDialog_base() = default;

void NGUpdateDialog_base::languageChange()
{
    setWindowTitle(tr("Corvex Pelta Update"));
    textLabel2->setText(tr("Status:"));
    textLabel1->setText(tr("Progress:"));
    m_pBtnClose->setText(tr("&Close"));
    // setText derives a shortcut from the '&' in the caption and replaces the one in place, so
    // this has to come second.
    m_pBtnClose->setShortcut(QKeySequence(tr("Alt+C")));
}
