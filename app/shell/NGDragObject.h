// The payloads of views, cases and databases dragged between the
// workspace trees: a 4-byte id in the machine's byte order, then the name
// and a terminating zero byte, under one MIME type per kind.
#ifndef NGDRAGOBJECT_H
#define NGDRAGOBJECT_H

#include "XJOString.h"

#include <QByteArray>
#include <QMimeData>

class NGDragObject : public QMimeData
{
    Q_OBJECT
  public:
    NGDragObject(const char* mimeType, int id, const XJString& name, const char* objectName);

    static QByteArray Encode(int id, const XJString& name);
    // False (id -1, empty name) for 4 bytes or fewer: a payload must name
    // its object. Exactly 4 bytes still give the id.
    static bool Decode(const QByteArray& payload, int* id, XJString* name);
    // Whether the data carries the type, and its payload decoded.
    static bool CanDecode(const QMimeData* data, const char* mimeType);
    static bool Decode(const QMimeData* data, const char* mimeType, int* id, XJString* name);
};

class NGDragView : public NGDragObject
{
    Q_OBJECT
  public:
    static const char* const kMimeType;
    NGDragView(int id, const XJString& name) : NGDragObject(kMimeType, id, name, "pDragView") {}
    static bool CanDecode(const QMimeData* data)
    {
        return NGDragObject::CanDecode(data, kMimeType);
    }
    static bool Decode(const QMimeData* data, int* id, XJString* name)
    {
        return NGDragObject::Decode(data, kMimeType, id, name);
    }
};

class NGDragCase : public NGDragObject
{
    Q_OBJECT
  public:
    static const char* const kMimeType;
    NGDragCase(int id, const XJString& name) : NGDragObject(kMimeType, id, name, "pDragCase") {}
    static bool CanDecode(const QMimeData* data)
    {
        return NGDragObject::CanDecode(data, kMimeType);
    }
    static bool Decode(const QMimeData* data, int* id, XJString* name)
    {
        return NGDragObject::Decode(data, kMimeType, id, name);
    }
};

class NGDragDatabase : public NGDragObject
{
    Q_OBJECT
  public:
    static const char* const kMimeType;
    NGDragDatabase(int id, const XJString& name)
        : NGDragObject(kMimeType, id, name, "pDragDatabase")
    {
    }
    static bool CanDecode(const QMimeData* data)
    {
        return NGDragObject::CanDecode(data, kMimeType);
    }
    static bool Decode(const QMimeData* data, int* id, XJString* name)
    {
        return NGDragObject::Decode(data, kMimeType, id, name);
    }
};

#endif
