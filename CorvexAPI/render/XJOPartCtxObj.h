// What a frame set keeps per draw context for drawing its parts from vertex
// buffers: per part a mode and its buffer sets, per frame set the frame and
// change stamp the buffers were built for.
#ifndef XJOPARTCTXOBJ_H
#define XJOPARTCTXOBJ_H

#include "XJOVBOSet.h"

class XJRenderContext;

class XJPartCtxObj
{
  public:
    enum Mode
    {
        kRebuild = 0,
        kBuilt = 1,
        kNoVBOs = 3,
        kNotSuitable = 4,
        kFailed = 5
    };

    XJPartCtxObj();
    // Deletes the set objects without GL calls.
    ~XJPartCtxObj();

    XJPartCtxObj(const XJPartCtxObj&) = delete;
    XJPartCtxObj& operator=(const XJPartCtxObj&) = delete;

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetNumVBOSets() const { return m_sets.GetNumItems(); }
    XJVBOSet* GetVBOSet(int i) { return m_sets[i]; }
    bool AddVBOSet(XJVBOSet* set);
    // From last (the last set when negative) down to first.
    void DeleteVBOSets(XJRenderContext* rc, int first, int last);
    void DeleteAllVBOSets(XJRenderContext* rc) { DeleteVBOSets(rc, 0, -1); }
    void DrawVBOSets(XJRenderContext* rc);

  private:
    int m_mode;
    XJVBOSetPtrArray m_sets;
};

class XJPartCtxObjPtrArray
    : public XJAEX<XJPartCtxObj*, XJANRC<XJPartCtxObj*>, XJADP, XJANP<XJPartCtxObj*, XJADP>>
{
};

class XJFrameSetCtxObj
{
  public:
    explicit XJFrameSetCtxObj(int frameSetID);
    ~XJFrameSetCtxObj();

    XJFrameSetCtxObj(const XJFrameSetCtxObj&) = delete;
    XJFrameSetCtxObj& operator=(const XJFrameSetCtxObj&) = delete;

    int GetFrameSetID() const { return m_frameSetID; }
    bool IsFrameSetID(int id) const { return m_frameSetID == id; }
    int GetNumParts() const { return m_parts.GetNumItems(); }
    XJPartCtxObj* GetPart(int i) { return m_parts[i]; }
    // Needs the render context current.
    bool SetNumParts(XJRenderContext* rc, int n);
    void SetAllPartsMode(int mode);
    void DeleteAllVBOs(XJRenderContext* rc);
    void ReleaseAll(XJRenderContext* rc);
    bool GetUseVBOs() const { return m_iUseVBOs != 0; }
    void SetUseVBOs(bool use) { m_iUseVBOs = use ? 1 : 0; }
    int GetBuiltFrameIndex() const { return m_builtFrameIndex; }
    void SetBuiltFrameIndex(int index) { m_builtFrameIndex = index; }
    int GetBuiltStamp() const { return m_builtStamp; }
    void SetBuiltStamp(int stamp) { m_builtStamp = stamp; }
    // The frame set's draw revision the buffers were built at.
    int GetBuiltDrawRevision() const { return m_builtDrawRevision; }
    void SetBuiltDrawRevision(int revision) { m_builtDrawRevision = revision; }

  private:
    int m_frameSetID;
    XJPartCtxObjPtrArray m_parts;
    int m_iUseVBOs;
    int m_builtFrameIndex;
    int m_builtStamp;
    int m_builtDrawRevision = -1;
};

class XJFrameSetCtxObjIPArray
    : public XJAEX<XJFrameSetCtxObj*, XJANRC<XJFrameSetCtxObj*>, XJADP,
                   XJANP<XJFrameSetCtxObj*, XJADP>>
{
};

#endif
