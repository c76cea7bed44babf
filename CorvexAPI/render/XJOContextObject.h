// GPU resources that belong to one render context and live in its draw
// context: objects other modules keep there, found again by key and type,
// and numbered sets of display lists that are rebuilt only when their
// source changed.
#ifndef XJOCONTEXTOBJECT_H
#define XJOCONTEXTOBJECT_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"

class XJRenderContext;

class XJContextObject
{
  public:
    XJContextObject(int key, const XJString& name);
    virtual ~XJContextObject();

    XJContextObject(const XJContextObject&) = delete;
    XJContextObject& operator=(const XJContextObject&) = delete;

    // Frees the object's GL resources on that context.
    virtual void Release(XJRenderContext* renderContext);
    // The draw context was bound to another render context.
    virtual void SetRenderContext(XJRenderContext* renderContext);
    virtual int GetTypeId();

    int GetKey() const { return m_key; }
    const XJString& GetName() const { return m_name; }

  private:
    int m_key;
    XJString m_name;
};

class XJContextObjectINPArray
    : public XJAEX<XJContextObject*, XJANRC<XJContextObject*>, XJADP,
                   XJANP<XJContextObject*, XJADP>>
{
};

// With display lists off every id stays 0 and nothing reaches GL, so that
// callers keep one code path for immediate drawing.
class XJDisplayListArray : public XJObject
{
  public:
    XJDisplayListArray();
    ~XJDisplayListArray() override;

    XJDisplayListArray(const XJDisplayListArray&) = delete;
    XJDisplayListArray& operator=(const XJDisplayListArray&) = delete;

    // Does not delete GL lists: callers call DeleteLists first.
    bool SetNumLists(int n);
    int AddList();
    bool GenerateLists();
    void GenerateList(int i);
    void DeleteLists();
    void DeleteList(int i);
    void CallList(int i);
    bool IsList(int i) const;

    int GetNumLists() const { return m_words.GetNumItems(); }
    bool IsValidIndex(int i) const { return i >= 0 && i < GetNumLists(); }
    bool AllListsEmpty() const;
    unsigned int GetListID(int i) const { return m_pIds[i]; }
    void SetListID(int i, unsigned int id) { m_pIds[i] = id; }
    unsigned int* GetListIDPointer(int i) { return m_pIds + i; }
    int GetListWord(int i) const { return m_words[i]; }
    void SetListWord(int i, int w) { m_words[i] = w; }
    void SetUseDisplayLists(bool use) { m_iUseDisplayLists = use ? 1 : 0; }
    bool GetUseDisplayLists() const { return m_iUseDisplayLists != 0; }

    // Free for the owner: a stamp of the whole source.
    int m_iSourceStamp;

  private:
    void FreeAll();

    int m_iUseDisplayLists;
    unsigned int* m_pIds;
    XJIntArray m_words;
};

// The lists one frame set keeps in a draw context.
class XJFrameSetDisplayLists : public XJObject
{
  public:
    explicit XJFrameSetDisplayLists(int frameSetID);
    ~XJFrameSetDisplayLists() override;

    int GetFrameSetID() const { return m_frameSetID; }
    void DeleteAllLists();

    XJDisplayListArray m_materialLists;
    XJDisplayListArray m_legendTextureLists;
    XJDisplayListArray m_imageTextureLists;

  private:
    int m_frameSetID;
};

class XJFrameSetDisplayListsArray
    : public XJAEX<XJFrameSetDisplayLists*, XJANRC<XJFrameSetDisplayLists*>, XJADP,
                   XJANP<XJFrameSetDisplayLists*, XJADP>>
{
};

#endif
