// A framed swatch that shows one colour and opens the colour chooser on a
// mouse press. The colour lives in the palette only.
#ifndef XJQCOLORWELL_H
#define XJQCOLORWELL_H

#include <QFrame>

class XJQColorWell : public QFrame
{
    Q_OBJECT

  public:
    XJQColorWell(QWidget* parent, const char* name = nullptr);
    XJQColorWell(QWidget* parent, const unsigned char color[3], const char* name = nullptr);

    // No signal: only the user's choice is a change.
    void SetColor(const unsigned char color[3]);
    void GetColor(unsigned char color[3]) const;
    // True when the user chose a colour other than the one shown.
    bool ChooseColor();

  signals:
    void signalColorChanged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Setup();
    void ShowColor(const QColor& color);
};

#endif
