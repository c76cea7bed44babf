// What the object classes and properties objects ask of the view case that
// holds them beyond the engine's frame set: its name and results, the
// display flags it keeps, the reference item, the pages of its objects and
// the HTML blocks they are made of. The case (NGViewCase, views) answers;
// it stands above the object classes, which reach it through this from the
// frame set they apply their settings to (Of).
#ifndef NGPROPERTIESCASE_H
#define NGPROPERTIESCASE_H

#include "XJOString.h"
#include "XJOValueTypes.h"

class XJDisplayCutPlane;
class XJFrameSet;
class XJIntArray;
class XJView;

class NGPropertiesCase
{
  public:
    virtual ~NGPropertiesCase() = default;

    // The case of a frame set; null for a frame set that is not a case.
    static NGPropertiesCase* Of(XJFrameSet* frameSet);
    static const NGPropertiesCase* Of(const XJFrameSet* frameSet);

    // -- identity and results ------------------------------------------------------
    virtual const XJString& GetName() const = 0;
    virtual int GetDatabaseID() const = 0;
    virtual int GetSectionID() const = 0;
    virtual void GetStateIDs(XJIntArray& ids, bool sameGroup) const = 0;
    virtual XJResultID GetFirstVectorResultID() const = 0;
    // kind: 0 scalar, 1 vector, 2 displacement.
    virtual bool FitResultIDToSection(XJResultID& id, int kind) const = 0;
    virtual bool FitResultIDToSectionIfSet(XJResultID& id, int kind) const = 0;

    // -- display flags ---------------------------------------------------------------
    virtual bool GetShowNodeAvgResults() const = 0;
    virtual bool GetShowSetColors() const = 0;
    virtual bool GetShowOutOfRangeResultsAsGray() const = 0;

    // -- reference item: whoever changes the displaced positions clears it
    // first and sets it again afterwards.
    virtual bool HasReferenceItem() const = 0;
    virtual bool GetReferenceItem(XJIdQuad* identity, int* index) const = 0;
    virtual void ClearReferenceItem() = 0;
    virtual bool SetReferenceItem(const XJIdQuad& identity, int index) = 0;

    // -- pages ---------------------------------------------------------------------------
    virtual XJString GetCaseInfo() const = 0;
    virtual XJString GetFrameStatistics(const XJView* view) const = 0;
    virtual XJString GetCutPlaneInfo(int id) const = 0;
    virtual XJString GetIsoSurfaceInfo(int id) const = 0;
    virtual XJString GetIsoVolumeInfo(int id) const = 0;
    virtual XJString GetParticleTraceInfo(int id) const = 0;
    virtual XJString GetPartInfo(int partID, int femModelID) const = 0;
    virtual void ComputeCutPlaneStatistics(const XJDisplayCutPlane& cutPlane, float* resultant,
                                           float* area, float* average, int* numPolygons,
                                           int* numNodes) const = 0;

    // -- the blocks pages are made of ---------------------------------------------------
    virtual XJString Translate(const char* text, const char* comment = nullptr) const = 0;
    virtual XJString MakeSectionHeader(const XJString& title) const = 0;
    virtual XJString MakeLabelCells(const XJString& label, const XJString& value,
                                    const XJString& link, int colspan) const = 0;
    virtual XJString MakeLabelIntCells(const XJString& label, int value,
                                       const XJString& link) const = 0;
    virtual XJString MakeLabelNumberCells(const XJString& label, float value) const = 0;
};

#endif
