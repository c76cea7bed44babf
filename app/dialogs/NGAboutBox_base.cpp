/*
 * Sets up the form that the about box derives from, with a logo painted at run time. The
 * constructor creates the widgets first, then sets the logo and texts, and sizes the form last,
 * when its contents are known.
 */
#include "NGAboutBox_base.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace ng_about_box_base
{
// The maker's word mark, drawn here so that the form needs no image file.
QPixmap LogoPixmap()
{
    // A new pixmap has undefined contents; the gradient below covers all of it.
    QPixmap pixmap(200, 41);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 200, 0);
    gradient.setColorAt(0.0, QColor(0, 79, 175));
    gradient.setColorAt(1.0, QColor(120, 180, 240));
    painter.fillRect(pixmap.rect(), gradient);
    QFont font(QStringLiteral("Helvetica"));
    // A size in pixels keeps the lettering within the 41 pixel height whatever the screen's
    // resolution.
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect().adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Brannic"));
    // The painter must let go of the pixmap before it is returned.
    painter.end();
    return pixmap;
}
} // namespace ng_about_box_base

NGAboutBox_base::NGAboutBox_base(QWidget* parent, const char* name, bool modal,
                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setObjectName(QString::fromUtf8(name ? name : "NGAboutBox_base"));
    setModal(modal);
    m_pBrannicLogo->setPixmap(ng_about_box_base::LogoPixmap());
    m_pBrannicLogo->setFixedSize(204, 45);
    // Called from a constructor, this runs the version of this class, not an override.
    languageChange();
    // 388 by 418 is the least; longer translated texts can make it larger.
    resize(QSize(388, 418).expandedTo(minimumSizeHint()));
    connect(m_pOkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

NGAboutBox_base::~NGAboutBox_base() = default;

void NGAboutBox_base::languageChange()
{
    retranslateUi(this);
}

void NGAboutBox_base::init() {}

void NGAboutBox_base::destroy() {}
