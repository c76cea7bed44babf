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
    // The view's sweep of objects of the kind (32 cut planes, 64
    // iso-surfaces) ends, naming the deleted object: its frames were cut
    // with the case's objects as they were.
    virtual void EndSweep(int kind, const char* name) = 0;
    // EndSweep in every view showing the frame set as its case.
    static void EndSweepsOfCase(const XJFrameSet* frameSet, int kind, const char* name);
    // An animation whose cut plane or particle traces are gone ends; true
    // when one did.
    virtual bool EndAnimationWithoutSource() = 0;
};

#endif
