/*
 * Shows a colour as the frame's own background and reads it back from there: SetColor writes the
 * palette, GetColor and the chooser read it. A mouse press runs the chooser and emits
 * signalColorChanged only when ChooseColor reports a different colour.
 */
#include "XJQColorWell.h"

#include <QColorDialog>
#include <QPalette>

XJQColorWell::XJQColorWell(QWidget* parent, const char* name) : QFrame(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    Setup();
}

XJQColorWell::XJQColorWell(QWidget* parent, const unsigned char color[3], const char* name)
    : QFrame(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    Setup();
    SetColor(color);
}

void XJQColorWell::Setup()
{
    setEnabled(true);
    setMinimumSize(25, 15);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Without this the widget would not paint its background from the palette, and the colour
    // would not show.
    setAutoFillBackground(true);
    show();
}

void XJQColorWell::ShowColor(const QColor& color)
{
    setPalette(QPalette(color));
}

void XJQColorWell::SetColor(const unsigned char color[3])
{
    ShowColor(QColor(color[0], color[1], color[2]));
}

void XJQColorWell::GetColor(unsigned char color[3]) const
{
    const QRgb rgb = palette().color(backgroundRole()).rgb();
    color[0] = static_cast<unsigned char>((rgb >> 16) & 0xff);
    color[1] = static_cast<unsigned char>((rgb >> 8) & 0xff);
    color[2] = static_cast<unsigned char>(rgb & 0xff);
}

bool XJQColorWell::ChooseColor()
{
    const QColor current = palette().color(backgroundRole());
    const QColor chosen = QColorDialog::getColor(current, this);
    // Cancelling the dialog returns an invalid colour; the shown one stays.
    if (!chosen.isValid())
        return false;
    if (chosen.rgb() == current.rgb())
        return false;
    ShowColor(chosen);
    return true;
}

void XJQColorWell::mousePressEvent(QMouseEvent*)
{
    if (ChooseColor())
        emit signalColorChanged();
}
