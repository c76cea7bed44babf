// What the properties objects ask of the view they act in beyond the
// engine's view: a particle trace's seed box and its points, the cut-plane
// animation and the clipped view of a cut plane. The view (NGView, views)
// answers; it stands above the properties objects, which reach it through
// this from the engine's view (Of).
#ifndef NGPROPERTIESVIEW_H
#define NGPROPERTIESVIEW_H

class XJFrameSet;
class XJVectorArray;
class XJView;
struct NGParticleTraceBoxParams;

class NGPropertiesView
{
  public:
    virtual ~NGPropertiesView() = default;

    // The view's side of an engine view; null for a view that has none.
    static NGPropertiesView* Of(XJView* view);

    // The box of a particle trace: taken when it differs, and its seed
    // points computed again.
    virtual void SetParticleTraceBox(const NGParticleTraceBoxParams& params) = 0;
    // The seed points of the box; null when it gives none.
    virtual const XJVectorArray* GetParticleTraceSeedPoints() = 0;
    virtual bool IsCutplaneAnimation() const = 0;
    virtual void SetCutplaneAnimation(bool on) = 0;
    virtual bool UpdateClipViewCutplane() = 0;
    // An object of the kind (32 cut planes, 64 iso-surfaces) with the id
    // was deleted from the view's case: a sweep that moved it ends, naming
    // it; a sweep of another object goes on without it.
    virtual void SweepObjectDeleted(int kind, int id, const char* name) = 0;
    // SweepObjectDeleted in every view showing the frame set as its case.
    static void ObjectDeletedInSweeps(const XJFrameSet* frameSet, int kind, int id,
                                      const char* name);
    // The object moved: a sweep that moved it stops and its frames go, as
    // they were made for it where it was; a sweep of another object goes
    // on, its frames showing this one where it is now.
    virtual void SweepObjectChanged(int kind, int id) = 0;
    // SweepObjectChanged in every view showing the frame set as its case.
    static void ObjectChangedInSweeps(const XJFrameSet* frameSet, int kind, int id);
    // An animation whose cut plane or particle traces are gone ends; true
    // when one did.
    virtual bool EndAnimationWithoutSource() = 0;
};

#endif
