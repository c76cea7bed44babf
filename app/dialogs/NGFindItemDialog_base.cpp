/*
 * Lays out the find dialog: number fields on the left, the ID or index choice on the right and the
 * buttons below. It contains no search logic; the widgets are members so that a derived class can
 * connect and read them. The constructor creates the widgets first, then sets texts through
 * languageChange, and finally fixes size, tab order and label buddies.
 */
#include "NGFindItemDialog_base.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

NGFindItemDialog_base::NGFindItemDialog_base(QWidget* parent, const char* name, bool modal,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "NGFindItemDialog_base"));
    setModal(modal);
    NGFindItemDialog_baseLayout = new QGridLayout(this);
    NGFindItemDialog_baseLayout->setObjectName(QStringLiteral("NGFindItemDialog_baseLayout"));
    NGFindItemDialog_baseLayout->setContentsMargins(11, 11, 11, 11);
    NGFindItemDialog_baseLayout->setSpacing(6);

    // Made without a parent; the addLayout call further down hands it to the main layout, which
    // then owns it.
    layout1 = new QGridLayout();
    layout1->setObjectName(QStringLiteral("layout1"));
    layout1->setContentsMargins(0, 0, 0, 0);
    layout1->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    layout1->addWidget(textLabel1, 0, 0);
    m_pEditItemIDIndex = new QLineEdit(this);
    m_pEditItemIDIndex->setObjectName(QStringLiteral("m_pEditItemIDIndex"));
    layout1->addWidget(m_pEditItemIDIndex, 0, 1);
    m_pLabelPartID = new QLabel(this);
    m_pLabelPartID->setObjectName(QStringLiteral("m_pLabelPartID"));
    layout1->addWidget(m_pLabelPartID, 1, 0);
    m_pEditPartIDIndex = new QLineEdit(this);
    m_pEditPartIDIndex->setObjectName(QStringLiteral("m_pEditPartIDIndex"));
    layout1->addWidget(m_pEditPartIDIndex, 1, 1);
    NGFindItemDialog_baseLayout->addLayout(layout1, 0, 0);

    m_pBGIDIndex = new QGroupBox(this);
    m_pBGIDIndex->setObjectName(QStringLiteral("m_pBGIDIndex"));
    QGridLayout* inner = new QGridLayout(m_pBGIDIndex);
    inner->setContentsMargins(11, 11, 11, 11);
    inner->setSpacing(6);
    // The group only manages the exclusive choice and gives the buttons the ids 0 and 1. The group
    // box is their parent and the inner layout places them.
    m_pBGIDIndexGroup = new QButtonGroup(m_pBGIDIndex);
    m_pRadioID = new QRadioButton(m_pBGIDIndex);
    m_pRadioID->setObjectName(QStringLiteral("m_pRadioID"));
    // One radio button is on from the start, and the exclusive group keeps it that way, so testing
    // m_pRadioID alone is enough to tell ID from index.
    m_pRadioID->setChecked(true);
    inner->addWidget(m_pRadioID, 0, 0);
    m_pBGIDIndexGroup->addButton(m_pRadioID, 0);
    m_pRadioIndex = new QRadioButton(m_pBGIDIndex);
    m_pRadioIndex->setObjectName(QStringLiteral("m_pRadioIndex"));
    inner->addWidget(m_pRadioIndex, 1, 0);
    m_pBGIDIndexGroup->addButton(m_pRadioIndex, 1);
    NGFindItemDialog_baseLayout->addWidget(m_pBGIDIndex, 0, 1);

    layout2 = new QHBoxLayout();
    layout2->setObjectName(QStringLiteral("layout2"));
    layout2->setContentsMargins(0, 0, 0, 0);
    layout2->setSpacing(6);
    m_pBtnFindNode = new QPushButton(this);
    m_pBtnFindNode->setObjectName(QStringLiteral("m_pBtnFindNode"));
    // The find buttons start disabled to match the empty number field, because textChanged is not
    // emitted until the text actually changes.
    m_pBtnFindNode->setEnabled(false);
    layout2->addWidget(m_pBtnFindNode);
    m_pBtnFindElement = new QPushButton(this);
    m_pBtnFindElement->setObjectName(QStringLiteral("m_pBtnFindElement"));
    m_pBtnFindElement->setEnabled(false);
    // Enter in a field triggers this button once it is enabled.
    m_pBtnFindElement->setDefault(true);
    layout2->addWidget(m_pBtnFindElement);
    layout2->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnClose = new QPushButton(this);
    m_pBtnClose->setObjectName(QStringLiteral("m_pBtnClose"));
    layout2->addWidget(m_pBtnClose);
    NGFindItemDialog_baseLayout->addLayout(layout2, 1, 0, 1, 2);

    // Has to come before the resize, since the minimum size depends on the texts.
    languageChange();
    resize(QSize(319, 131).expandedTo(minimumSizeHint()));

    setTabOrder(m_pEditItemIDIndex, m_pEditPartIDIndex);
    setTabOrder(m_pEditPartIDIndex, m_pRadioID);
    setTabOrder(m_pRadioID, m_pRadioIndex);
    setTabOrder(m_pRadioIndex, m_pBtnFindNode);
    setTabOrder(m_pBtnFindNode, m_pBtnFindElement);
    setTabOrder(m_pBtnFindElement, m_pBtnClose);
    textLabel1->setBuddy(m_pEditItemIDIndex);
    m_pLabelPartID->setBuddy(m_pEditPartIDIndex);
}

NGFindItemDialog_base::~NGFindItemDialog_base() = default;

// Setting a button's text replaces its shortcut with the one from the ampersand, or clears it if
// there is none. Each setShortcut therefore has to follow the setText of the same button.
void NGFindItemDialog_base::languageChange()
{
    setWindowTitle(tr("Find Node or Element"));
    textLabel1->setText(tr("Item &ID/Index:"));
    m_pLabelPartID->setText(tr("&Part ID:"));
    m_pBGIDIndex->setTitle(tr("ID or Index"));
    m_pRadioID->setText(tr("I&D"));
    m_pRadioID->setShortcut(QKeySequence(tr("Alt+D")));
    m_pRadioIndex->setText(tr("Inde&x"));
    m_pRadioIndex->setShortcut(QKeySequence(tr("Alt+X")));
    m_pBtnFindNode->setText(tr("Find &Node"));
    m_pBtnFindNode->setShortcut(QKeySequence(tr("Alt+N")));
    m_pBtnFindElement->setText(tr("Find &Element"));
    m_pBtnFindElement->setShortcut(QKeySequence(tr("Alt+E")));
    m_pBtnClose->setText(tr("Cancel"));
}
