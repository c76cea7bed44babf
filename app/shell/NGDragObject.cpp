/*
 * Packs an object's id and name into the bytes of a drag and unpacks them at the drop, with the
 * MIME type telling the kinds apart. Encode and the payload form of Decode share one layout and
 * must change together; the other Decode checks the type first, then hands the bytes on.
 */
#include "NGDragObject.h"

#include <cstring>

const char* const NGDragView::kMimeType = "application/pelta.view";
const char* const NGDragCase::kMimeType = "application/pelta.case";
const char* const NGDragDatabase::kMimeType = "application/pelta.database";

NGDragObject::NGDragObject(const char* mimeType, int id, const XJString& name,
                           const char* objectName)
{
    setObjectName(QString::fromLatin1(objectName));
    setData(QString::fromLatin1(mimeType), Encode(id, name));
}

QByteArray NGDragObject::Encode(int id, const XJString& name)
{
    // With a 4-byte int, id 5 and name "ab" give 4 + 2 + 1 = 7 bytes.
    QByteArray bytes(static_cast<int>(sizeof(int)), '\0');
    std::memcpy(bytes.data(), &id, sizeof(int));
    bytes.append(~name);
    bytes.append('\0');
    return bytes;
}

bool NGDragObject::Decode(const QByteArray& payload, int* id, XJString* name)
{
    // Both outputs are optional and are reset first, so an early return leaves no stale values
    // with the caller.
    if (id)
        *id = -1;
    if (name)
        *name = XJString("");
    if (payload.size() < static_cast<int>(sizeof(int)))
        return false;
    int value = -1;
    std::memcpy(&value, payload.constData(), sizeof(int));
    if (id)
        *id = value;
    if (payload.size() == static_cast<int>(sizeof(int)))
        return false;
    // The name ends at its zero byte, or with the payload when a foreign
    // writer left it out.
    const char* text = payload.constData() + sizeof(int);
    const int room = payload.size() - static_cast<int>(sizeof(int));
    // The search stays within the payload: for 7 bytes room is 3, and a zero at offset 2 gives
    // length 2.
    const void* end = std::memchr(text, '\0', static_cast<size_t>(room));
    const int length = end ? static_cast<int>(static_cast<const char*>(end) - text) : room;
    if (name)
        *name = XJString(QByteArray(text, length).constData());
    return true;
}

bool NGDragObject::CanDecode(const QMimeData* data, const char* mimeType)
{
    return data && data->hasFormat(QString::fromLatin1(mimeType));
}

bool NGDragObject::Decode(const QMimeData* data, const char* mimeType, int* id, XJString* name)
{
    if (!CanDecode(data, mimeType))
    {
        if (id)
            *id = -1;
        if (name)
            *name = XJString("");
        return false;
    }
    return Decode(data->data(QString::fromLatin1(mimeType)), id, name);
}
