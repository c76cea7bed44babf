/*
 * Keeps images in an array of counted references and writes each image's position back into it
 * after the list changes. Lookups by id or name scan that array, and the adding and removing
 * methods build on them. An image leaving the list is first moved out of its slot, then told it
 * has no position, then released. Slots may be empty, so the scans test for that first. Successful
 * changes raise the counter that watchers compare.
 */
#include "XJODataImageManager.h"

#include "XJOArray.h"
#include "XJOTrace.h"

#include <utility>


// ---------------------------------------------------------------------------
// XJDataImageManager

XJDataImageManager::XJDataImageManager() : XJObject("XJDataImageManager"), m_iChangeCount(0) {}

XJDataImageManager::~XJDataImageManager()
{
    // Images held elsewhere outlive the manager, so they are told they have left before the array
    // goes.
    RemoveImages(nullptr);
    m_apImages.SetSize(0);
}

// Must follow any step that shifts or fills slots, since an image would otherwise keep its old
// position.
void XJDataImageManager::UpdateManagerIndices()
{
    const int count = m_apImages.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        if (m_apImages[i])
            m_apImages[i]->SetManagerIndex(i);
    }
}

// The image may live on with another holder; it must not think it is here.
// It forgets its index before the slot's reference, moved in here, goes.
void XJDataImageManager::LetGo(XJRef<XJRGBImage> image)
{
    if (image)
        image->SetManagerIndex(-1);
}

// Moves the tail down in ascending order, so each slot is read before it is overwritten. With five
// slots, start 1 and n 2, slots 3 and 4 go to 1 and 2, and the size becomes 3.
void XJDataImageManager::DropSlots(int start, int n)
{
    const int count = m_apImages.GetNumItems();
    for (int k = start + n; k < count; ++k)
        m_apImages[k - n] = std::move(m_apImages[k]);
    // Shrinking keeps the buffer: it cannot fail.
    m_apImages.SetSize(count - n);
}

int XJDataImageManager::GetImageIndex(int id) const
{
    const int count = m_apImages.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        if (m_apImages[i] && m_apImages[i]->GetID() == id)
            return i;
    }
    return -1;
}

XJRGBImage* XJDataImageManager::GetImageByID(int id)
{
    const int index = GetImageIndex(id);
    return index >= 0 ? m_apImages[index].Get() : nullptr;
}

const XJRGBImage* XJDataImageManager::GetImageByID(int id) const
{
    const int index = GetImageIndex(id);
    return index >= 0 ? m_apImages[index].Get() : nullptr;
}

int XJDataImageManager::GetImageIndexByName(const XJString& name) const
{
    const int count = m_apImages.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        if (m_apImages[i] && m_apImages[i]->GetFileName() == name)
            return i;
    }
    return -1;
}

XJRGBImage* XJDataImageManager::FindImage(const XJString& name)
{
    const int index = GetImageIndexByName(name);
    return index >= 0 ? m_apImages[index].Get() : nullptr;
}

const XJRGBImage* XJDataImageManager::FindImage(const XJString& name) const
{
    const int index = GetImageIndexByName(name);
    return index >= 0 ? m_apImages[index].Get() : nullptr;
}

XJString XJDataImageManager::GetUniqueName(const XJString& name) const
{
    XJString candidate = name;
    // The suffix is always put on the original name, not on the last candidate: with "logo" and
    // "logo_2" taken the result is "logo_3", not "logo_2_3".
    for (int n = 2; GetImageIndexByName(candidate) >= 0; ++n)
        candidate.SetFormat("%s_%d", ~name, n);
    return candidate;
}

// Finds the lowest unused id from 0 by sorting a copy of the ids and walking it until a gap shows.
// Ids 3, 0 and 1 with one empty slot sort to -1, 0, 1, 3; the walk skips -1, counts past 0 and 1,
// and stops at 3 with the answer 2.
int XJDataImageManager::GetNextFreeID() const
{
    const int count = m_apImages.GetNumItems();
    if (count == 0)
        return 0;
    XJIntArray ids;
    if (!ids.SetSize(count, -1, true))
        return count;
    for (int i = 0; i < count; ++i)
        ids[i] = m_apImages[i] ? m_apImages[i]->GetID() : -1;
    ids.Sort(false);
    int next = 0;
    for (int i = 0; i < count; ++i)
    {
        if (ids[i] < 0)
            continue;
        if (ids[i] != next)
            break;
        ++next;
    }
    return next;
}

int XJDataImageManager::AddImage(XJRGBImage* image)
{
    if (!image)
        return -1;
    // The id is settled before the name because a blank name is built from it: id 3 gives "ID:3".
    // Both stay on the image even if it is then refused.
    if (image->GetID() < 0)
        image->SetID(GetNextFreeID());
    if (image->GetFileName().IsBlank())
        image->SetFileName(XJString::Format("ID:%d", image->GetID()));
    // This also refuses an image that is already in the list, as its own id is found.
    if (GetImageIndex(image->GetID()) >= 0)
        return -1;
    if (FindImage(image->GetFileName()))
        return -1;

    int index = m_apImages.GetNumItems();
    if (m_apImages.SetSize(index + 1))
        m_apImages[index].Reset(image);
    else
        index = -1;
    UpdateManagerIndices();
    ++m_iChangeCount;
    return index;
}

// Returns -1 for bad arguments and the holder's position when the id is taken, with the list
// unchanged. Success returns the number of images, which no position can equal.
int XJDataImageManager::SetImage(int index, XJRGBImage* image)
{
    if (!image || index < 0 || index >= m_apImages.GetNumItems())
        return -1;
    // Putting an image back into its own slot skips the id test, which would find the image
    // itself, but still counts as a change.
    if (m_apImages[index].Get() != image)
    {
        if (image->GetID() < 0)
            image->SetID(GetNextFreeID());
        const int holder = GetImageIndex(image->GetID());
        if (holder >= 0)
            return holder;
        // The new one is held before the old goes: releasing the old image
        // must not be what frees the new.
        XJRef<XJRGBImage> old(std::move(m_apImages[index]));
        m_apImages[index].Reset(image);
        LetGo(std::move(old));
    }
    UpdateManagerIndices();
    ++m_iChangeCount;
    return m_apImages.GetNumItems();
}

int XJDataImageManager::RemoveImageAt(int index)
{
    if (index < 0 || index >= m_apImages.GetNumItems())
        return 0;
    // Moving the reference out empties the slot, as DropSlots requires, and keeps the image alive
    // until LetGo has cleared its index.
    XJRef<XJRGBImage> image(std::move(m_apImages[index]));
    DropSlots(index, 1);
    LetGo(std::move(image));
    UpdateManagerIndices();
    ++m_iChangeCount;
    return 1;
}

int XJDataImageManager::RemoveImage(int id)
{
    // An unknown id gives -1, which RemoveImageAt answers with 0.
    return RemoveImageAt(GetImageIndex(id));
}

int XJDataImageManager::RemoveImages(const XJIntArray* ids)
{
    if (ids)
    {
        // Removal goes by id, so the shift of positions after each one does no harm. Ids not found
        // are passed over, and the counter rises once per image removed.
        const int n = ids->GetNumItems();
        for (int i = 0; i < n; ++i)
            RemoveImage((*ids)[i]);
        return 1;
    }
    const int count = m_apImages.GetNumItems();
    if (count == 0)
        return 1;
    for (int i = 0; i < count; ++i)
        LetGo(std::move(m_apImages[i]));
    m_apImages.SetSize(0);
    ++m_iChangeCount;
    return 1;
}

// Growing adds empty slots at the end; shrinking releases the images past the new end. From five
// to three, slots 3 and 4 are let go and DropSlots(3, 2) has no tail to move.
int XJDataImageManager::SetNumImages(int count)
{
    if (count < 0)
        return 0;
    const int current = m_apImages.GetNumItems();
    if (count > current)
    {
        // Grow before anything changes, so a failure leaves the list as it was.
        if (!m_apImages.SetSize(count))
            return 0;
    }
    else
    {
        for (int i = count; i < current; ++i)
            LetGo(std::move(m_apImages[i]));
        DropSlots(count, current - count);
    }
    UpdateManagerIndices();
    ++m_iChangeCount;
    return 1;
}

void XJDataImageManager::Dump()
{
    const int count = m_apImages.GetNumItems();
    XJTracePrint(">>>>XJDataImageManager (%d images)", count);
    XJTracePrint(">>>>------------------------------------");
    for (int i = 0; i < count; ++i)
    {
        const XJRGBImage* image = m_apImages[i].Get();
        // An empty slot has no image to ask for an id or size, so only its position is printed.
        if (!image)
        {
            XJTracePrint("#%d: <NULL>", i);
            continue;
        }
        const XJIntPair size = image->GetSize();
        XJTracePrint("#%d: id=%d,  name='%s',  size=%dx%d,  refcount=%d", i, image->GetID(),
                     ~image->GetFileName(), size.first, size.second,
                     XJRefCountClass::GetRefCount(image));
    }
}
