// What the properties objects ask of the view they act in beyond the
// engine's view: a particle trace's seed box and its points, the cut-plane
// animation and the clipped view of a cut plane. The view (NGView, views)
// answers; it stands above the properties objects, which reach it through
// this from the engine's view (Of).
#ifndef NGPROPERTIESVIEW_H
#define NGPROPERTIESVIEW_H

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
    // A cut-plane animation of the view ends, naming the deleted plane.
    virtual void EndCutplaneAnimation(const char* plane) = 0;
    // An animation whose cut plane or particle traces are gone ends; true
    // when one did.
    virtual bool EndAnimationWithoutSource() = 0;
};

#endif
