/*
 * Keeps the program's named pictures in one lazily made map.
 */
#include "NGMimeSourceFactory.h"

NGMimeSourceFactory& NGMimeSourceFactory::Default()
{
    static NGMimeSourceFactory factory;
    return factory;
}

void NGMimeSourceFactory::SetImage(const QString& name, const QImage& image)
{
    // A null image leaves an earlier picture standing.
    if (!name.isEmpty() && !image.isNull())
        m_images.insert(name, image);
}

void NGMimeSourceFactory::RemoveImage(const QString& name)
{
    m_images.remove(name);
}
