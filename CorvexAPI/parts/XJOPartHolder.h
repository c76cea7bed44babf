// What a display part asks of the frame that holds it beyond its host
// (XJOPartHost.h): the frame's frame set and data state, the attributes the
// part draws with (the frame set's own, or its derived object's), the frame
// set's ID and whether its generator gives a face one normal. The engine
// installs the frames' answers as it loads (startup/XJOEngineStartup.cpp), so
// the parts stay below the frames and derived objects that hold them. Until
// then each answer is the one for a part in no frame.
#ifndef XJOPARTHOLDER_H
#define XJOPARTHOLDER_H

class XJDataState;
class XJFrame;
class XJFrameSet;
class XJFrameSetPartAttributes;

class XJPartHolder
{
  public:
    // The answers installed, or those for a part in no frame.
    static const XJPartHolder& Get();
    static void Install(const XJPartHolder* holder);

    // Each takes a frame or frame set that may be null; then the answer is
    // null, -1 or false.
    virtual XJFrameSet* GetFrameSet(const XJFrame* frame) const;
    virtual XJDataState* GetDataState(const XJFrame* frame) const;
    // The attributes of a part of the kind (XJPart::kFEMPart, ...) whose ID
    // is its index among the frame set's parts or in its derived object's
    // manager.
    virtual XJFrameSetPartAttributes* GetPartAttributes(const XJFrameSet* frameSet, int partKind,
                                                        int id) const;
    virtual int GetFrameSetID(const XJFrameSet* frameSet) const;
    // False also where the frame set has no frame generator.
    virtual bool GetSameNormalPerFace(const XJFrameSet* frameSet) const;

  protected:
    XJPartHolder() = default;
    ~XJPartHolder() = default;
    XJPartHolder(const XJPartHolder&) = default;
    XJPartHolder& operator=(const XJPartHolder&) = default;
};

#endif
