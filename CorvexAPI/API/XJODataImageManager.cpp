/*
 * Keeps an ordered list of image slots, some of which may be empty, and finds images in it by ID
 * or name with linear searches. A filled slot holds one reference, taken by hand when the image
 * goes in and given back through LetGo when it leaves. Operations that change the list bring the
 * images' stored positions up to date and raise the change counter that watchers compare. Removal
 * by ID goes through RemoveImageAt, while emptying and shrinking release the slots directly.
 */
#include "XJODataImageManager.h"

#include "XJOArray.h"
#include "XJOTrace.h"


// ---------------------------------------------------------------------------
// XJDataImageManager

XJDataImageManager::XJDataImageManager() : XJObject("XJDataImageManager"), m_iChangeCount(0) {}

XJDataImageManager::~XJDataImageManager()
{
    RemoveImages(nullptr);
    m_apImages.RemoveFrom(0);
}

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
void XJDataImageManager::LetGo(XJRGBImage* image)
{
    if (!image)
        return;
    image->SetManagerIndex(-1);
    // By hand: the slots' array holds no references, so that an image can
    // forget its index before its reference goes.
    XJRefCountClass::Release(image);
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
    return index >= 0 ? m_apImages[index] : nullptr;
}

const XJRGBImage* XJDataImageManager::GetImageByID(int id) const
{
    const int index = GetImageIndex(id);
    return index >= 0 ? m_apImages[index] : nullptr;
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
    return index >= 0 ? m_apImages[index] : nullptr;
}

const XJRGBImage* XJDataImageManager::FindImage(const XJString& name) const
{
    const int index = GetImageIndexByName(name);
    return index >= 0 ? m_apImages[index] : nullptr;
}

XJString XJDataImageManager::GetUniqueName(const XJString& name) const
{
    XJString candidate = name;
    // The number is added to the original name, not to the last candidate: a taken "logo" leads to
    // "logo_2", then "logo_3".
    for (int n = 2; GetImageIndexByName(candidate) >= 0; ++n)
        candidate.SetFormat("%s_%d", ~name, n);
    return candidate;
}

int XJDataImageManager::GetNextFreeID() const
{
    const int count = m_apImages.GetNumItems();
    if (count == 0)
        return 0;
    XJIntArray ids;
    if (!ids.SetSize(count, -1, true))
        return count;
    // Empty slots, and images without an ID, show up as negative values that the scan skips.
    for (int i = 0; i < count; ++i)
        ids[i] = m_apImages[i] ? m_apImages[i]->GetID() : -1;
    // The scan needs ascending order and stops at the first gap: for -1, 0, 1, 3 next climbs to 2,
    // meets 3 and stops, so 2 is the answer.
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
    // A negative ID means none has been given yet. It is settled before the name, because a blank
    // name is built from it, such as "ID:3". Both stay on the image even if it is refused below.
    if (image->GetID() < 0)
        image->SetID(GetNextFreeID());
    if (image->GetFileName().IsBlank())
        image->SetFileName(XJString::Format("ID:%d", image->GetID()));
    if (GetImageIndex(image->GetID()) >= 0)
        return -1;
    if (FindImage(image->GetFileName()))
        return -1;

    const int index = m_apImages.Add(image);
    // The slot's reference, given back in LetGo.
    if (index >= 0)
        XJRefCountClass::Retain(image);
    UpdateManagerIndices();
    ++m_iChangeCount;
    return index;
}

int XJDataImageManager::SetImage(int index, XJRGBImage* image)
{
    if (!image || index < 0 || index >= m_apImages.GetNumItems())
        return -1;
    // Setting the image a slot already holds takes no further reference, but still raises the
    // change counter.
    if (m_apImages[index] != image)
    {
        if (image->GetID() < 0)
            image->SetID(GetNextFreeID());
        const int holder = GetImageIndex(image->GetID());
        // An ID already in the list changes no slot and answers with its holder's position.
        // Success answers with the slot count, which is larger than any position, so a caller can
        // tell the two apart.
        if (holder >= 0)
            return holder;
        XJRGBImage* old = m_apImages[index];
        // The slot's reference, given back in LetGo. Retain first: releasing
        // the old image must not be what frees the new.
        XJRefCountClass::Retain(image);
        m_apImages[index] = image;
        LetGo(old);
    }
    UpdateManagerIndices();
    ++m_iChangeCount;
    return m_apImages.GetNumItems();
}

int XJDataImageManager::RemoveImageAt(int index)
{
    if (index < 0 || index >= m_apImages.GetNumItems())
        return 0;
    // The pointer is saved before its slot disappears, and released once the list no longer refers
    // to it.
    XJRGBImage* image = m_apImages[index];
    m_apImages.RemoveAt(index, 1, false);
    LetGo(image);
    UpdateManagerIndices();
    ++m_iChangeCount;
    return 1;
}

int XJDataImageManager::RemoveImage(int id)
{
    // An unknown ID gives position -1, which RemoveImageAt answers with 0.
    return RemoveImageAt(GetImageIndex(id));
}

int XJDataImageManager::RemoveImages(const XJIntArray* ids)
{
    if (ids)
    {
        const int n = ids->GetNumItems();
        // Each removal shifts later positions, which does no harm as every ID is looked up afresh.
        // Unknown IDs are passed over and the result is still 1.
        for (int i = 0; i < n; ++i)
            RemoveImage((*ids)[i]);
        return 1;
    }
    const int count = m_apImages.GetNumItems();
    if (count == 0)
        return 1;
    for (int i = 0; i < count; ++i)
    {
        XJRGBImage* image = m_apImages[i];
        // The slot is cleared before the release, which may destroy the image, so the list does
        // not point at a dead one.
        m_apImages[i] = nullptr;
        LetGo(image);
    }
    m_apImages.RemoveFrom(0);
    ++m_iChangeCount;
    return 1;
}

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
        // The images beyond the new count must be let go one by one, since cutting the array would
        // not give their references back. An equal count releases nothing but still raises the
        // counter.
        for (int i = count; i < current; ++i)
        {
            XJRGBImage* image = m_apImages[i];
            m_apImages[i] = nullptr;
            LetGo(image);
        }
        m_apImages.RemoveAt(count, current - count, false);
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
        const XJRGBImage* image = m_apImages[i];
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
