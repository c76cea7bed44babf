// Holds every frame set of the engine instance by reference count: the
// place where a frame set finds its siblings. The application's view-case
// manager derives from it.
#ifndef XJOFRAMESETMANAGER_H
#define XJOFRAMESETMANAGER_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOTemplateArray.h"

#include <cstdint>

class XJDisplayManager;
class XJFrameGenerator;
class XJFrameSet;
class XJFrameSetManager;
class XJPart;
class XJView;

// The frame-set list: appending retains a frame set and makes this manager
// its owner; destroying the list releases them all. An ID already held is
// not refused.
class XJFrameSetIPArray
{
  public:
    // Out of line: holding a frame set needs its class complete.
    explicit XJFrameSetIPArray(XJFrameSetManager* parent);
    ~XJFrameSetIPArray();

    XJFrameSetIPArray(const XJFrameSetIPArray&) = delete;
    XJFrameSetIPArray& operator=(const XJFrameSetIPArray&) = delete;

    int GetNumItems() const { return m_items.GetNumItems(); }
    XJFrameSet* operator[](int i) const { return m_items[i].Get(); }
    // The new index, -1 when the list cannot grow.
    int Add(XJFrameSet* frameSet);
    // Releases every frame set and frees the list.
    void RemoveAll();
    // Releases the frame set at the index and closes the gap; false for an
    // index outside the list.
    bool RemoveAt(int i);

  private:
    XJFrameSetManager* m_pParent;
    XJOArray<XJRef<XJFrameSet>> m_items;
};

// What a view hands to the pick callback after picking.
struct XJFrameSetPickRecord
{
    bool answer;
    void* pickResult; // the view's XJPickResult
    XJView* view;
    XJFrameSet* frameSet;
    int frameIndex;
};

typedef void (*XJFrameSetPickCallback)(XJFrameSetPickRecord* record, int argument,
                                       intptr_t userWord, XJFrameSetPickRecord* same);

class XJFrameSetManager : public XJObject, public XJErrorBase
{
  public:
    explicit XJFrameSetManager(XJDisplayManager* displayManager);
    ~XJFrameSetManager() override;

    XJFrameSetManager(const XJFrameSetManager&) = delete;
    XJFrameSetManager& operator=(const XJFrameSetManager&) = delete;

    void Dump() override;

    XJDisplayManager* GetDisplayManager() const { return m_pDisplayManager; }
    XJFrameSet* FindFrameSet(int id) const;
    void UpdateDisplacements(int displacementResultID);
    XJPart* FindSharedPart(const XJFrameGenerator* generator, int frameID, int dataPartID) const;

    void SetPickCallback(XJFrameSetPickCallback f, int argument, intptr_t userWord);
    static void InitPickRecord(XJFrameSetPickRecord& record);
    void CallPickCallback(XJFrameSetPickRecord* record);

    // Generates the display models of the listed frame sets side by side;
    // false, generating nothing, when two of them share a database or one
    // has none.
    bool GenerateDisplayModels(const XJIntArray& frameSetIDs);

    XJFrameSetIPArray m_apFrameSets;

  protected:
    // One frame set's share of GenerateDisplayModels, run on a worker.
    virtual bool GenerateOne(XJFrameSet* frameSet);

  private:
    XJDisplayManager* m_pDisplayManager; // not owned
    XJFrameSetPickCallback m_pfPick;
    int m_iPickArgument;
    intptr_t m_pickUserWord;
};

#endif
