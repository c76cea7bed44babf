// The pictures that rich text shown by the program refers to by name
// ("<img source=name>"): the toolkit the program was designed on kept them
// in a default MIME source factory; the program's text browsers look them
// up here.
#ifndef NGMIMESOURCEFACTORY_H
#define NGMIMESOURCEFACTORY_H

#include <QImage>
#include <QMap>
#include <QString>

class NGMimeSourceFactory
{
  public:
    // The program's one factory.
    static NGMimeSourceFactory& Default();

    void SetImage(const QString& name, const QImage& image);
    void RemoveImage(const QString& name);
    bool HasImage(const QString& name) const { return m_images.contains(name); }
    // A null image for a name never registered.
    QImage GetImage(const QString& name) const { return m_images.value(name); }

  private:
    QMap<QString, QImage> m_images;
};

#endif
