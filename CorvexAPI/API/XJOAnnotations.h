// The annotations of a frame set as far as restoring a case needs them:
// one record per annotation with its ID and kind (1 note, 2 distance,
// 3 line, 5 angle), created from its property group (type 123) and
// written back to one. Their values and drawing come with the annotations.
#ifndef XJOANNOTATIONS_H
#define XJOANNOTATIONS_H

#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJFrameSet;
class XJPropertyGroup;
class XJPropertyGroupAPI;

class XJAnnotation : public XJObject
{
  public:
    XJAnnotation(int id, int kind) : XJObject("XJAnnotation"), m_iID(id), m_iKind(kind) {}
    int GetID() const { return m_iID; }
    int GetKind() const { return m_iKind; }

  private:
    int m_iID;
    int m_iKind;
};

class XJAnnotationManager : public XJObject
{
  public:
    XJAnnotationManager();
    ~XJAnnotationManager() override;

    XJAnnotationManager(const XJAnnotationManager&) = delete;
    XJAnnotationManager& operator=(const XJAnnotationManager&) = delete;

    void SetFrameSet(XJFrameSet* frameSet) { m_pFrameSet = frameSet; }
    int GetNumAnnotations() const { return m_annotations.GetNumItems(); }
    XJAnnotation* GetAnnotation(int i) const { return m_annotations[i]; }
    int FindAnnotation(int id) const;

    // Target 1 names the annotation, target 2 its kind for one that does
    // not exist yet; an unknown kind answers false.
    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetAllPropertyGroups(XJPropertyGroupAPI& parent, int frameSetID) const;
    // -1 for either filter matches any ID or kind.
    void Remove(int id, int kind);

  private:
    XJFrameSet* m_pFrameSet; // not owned
    XJOArray<XJAnnotation*> m_annotations;
};

#endif
