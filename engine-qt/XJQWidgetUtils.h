// Small helpers that move values between engine types and Qt widgets.
#ifndef XJQWIDGETUTILS_H
#define XJQWIDGETUTILS_H

class QAbstractButton;
class QColor;
class QLineEdit;
class QSpinBox;
class QSplitter;
class QTreeWidget;
class QWidget;
class XJIntArray;
class XJString;
class XJVector;
class XJVectorD;

void XJQEditSetInt(QLineEdit* edit, int value);
void XJQEditSetColor(QLineEdit* edit, const unsigned char colour[3]);
void XJQEditSetVector(QLineEdit* edit, const XJVector& v, const char* format, bool commas);
void XJQEditSetVectorD(QLineEdit* edit, const XJVectorD& v, const char* format, bool commas);
XJVector& XJQEditGetVector(XJVector& result, QLineEdit* edit, const XJVector& fallback,
                           bool commas);
XJVectorD& XJQEditGetVectorD(XJVectorD& result, QLineEdit* edit, const XJVectorD& fallback,
                             bool commas);
unsigned char* XJQEditGetColor(unsigned char result[3], QLineEdit* edit,
                               const unsigned char fallback[3]);
// The rows (top level, counted from 0) that are selected.
bool XJQListViewGetSelected(XJIntArray& result, QTreeWidget* list);
unsigned char* XJQColorToRGB(unsigned char result[3], const QColor& colour);
QColor XJQRGBToColor(const unsigned char colour[3]);
// Anchor bits: 0x10 left, 0x20 right, 0x40 top, 0x80 bottom, 0x1 centre.
void XJQPlaceWidget(QWidget* widget, int referenceAnchor, QWidget* reference, int widgetAnchor);
bool XJQGetPassword(const XJString& caption, const XJString& label, XJString* password,
                    QWidget* parent);
void XJQSetSplitterRatio(QSplitter* splitter, float first, float second);
// A width or height of an image size just changed: with the proportions
// kept the other side follows (without signalling), else heightPerWidth
// takes the new proportions.
void XJQFollowImageSize(bool widthChanged, int value, const QAbstractButton* keepRatio,
                        QSpinBox* width, QSpinBox* height, double& heightPerWidth);

#endif
