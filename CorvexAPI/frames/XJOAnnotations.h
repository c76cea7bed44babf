// Annotations placed into the scene of a frame set: notes, lines, primitive
// symbols, distance and angle measures. Each point is an anchor to a model
// item or a fixed coordinate and is worked out again from the frame drawn,
// so annotations follow deformed and animated geometry. The frame set's
// manager owns them, gives them ids, draws and picks them and turns them
// into property groups of type 123 and back.
#ifndef XJOANNOTATIONS_H
#define XJOANNOTATIONS_H

#include "XJOArray.h"
#include "XJOGeometryMath.h"
#include "XJOLabel.h"
#include "XJOMeasureStyle.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

class XJAnnotationManager;
class XJDrawContext;
class XJFrame;
class XJFrameSet;
class XJPartitionerPlanes;
class XJPrimitive;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJRaySpecification;
class XJView;

// Property ids of the annotation groups (type 123).
enum
{
    XJ_PS_AN_NAME = 20001,
    XJ_PI_AN_CATEGORY_ID = 20002,
    XJ_PB_AN_VISIBLE = 20003,
    XJ_PI_AN_LABEL_FONT = 20004,
    XJ_PB_AN_LABEL_DRAW_BACKGROUND = 20005,
    XJ_PC_AN_LABEL_TEXT_COLOR = 20006,
    XJ_PC_AN_LABEL_BACKGROUND_COLOR = 20007,
    XJ_PC_AN_LABEL_BORDER_COLOR = 20008,
    XJ_PC_AN_LABEL_MARKER_COLOR = 20009,
    XJ_PS_AN_COMMENT = 20010,
    XJ_PS_AN_HYPERLINK = 20011,
    XJ_PS_AN_TIMESTR_CREATE = 20012,
    XJ_PB_AN_LABEL_ALWAYS_SHOW = 20013,
    XJ_PI_AN_NOTE_ANC_TYPE = 20015,
    XJ_PA_AN_NOTE_ANC_PART_ITEM = 20016,
    XJ_PV_AN_NOTE_ANC_POSITION = 20017,
    XJ_PI_AN_NOTE_NOTE_TYPE = 20018,
    XJ_PS_AN_NOTE_TEXT = 20019,
    XJ_PI_AN_DIST_ANCSTART_TYPE = 20030,
    XJ_PA_AN_DIST_ANCSTART_PART_ITEM = 20031,
    XJ_PV_AN_DIST_ANCSTART_POSITION = 20032,
    XJ_PI_AN_DIST_ANCEND_TYPE = 20033,
    XJ_PA_AN_DIST_ANCEND_PART_ITEM = 20034,
    XJ_PV_AN_DIST_ANCEND_POSITION = 20035,
    XJ_PB_AN_DIST_SHOW_DISTANCE = 20036,
    XJ_PB_AN_DIST_SHOW_DISTANCE_COMP = 20037,
    XJ_PB_AN_DIST_DRAW_LINE = 20038,
    XJ_PB_AN_DIST_DRAW_START_AND_END = 20039,
    XJ_PB_AN_DIST_FORCE_DISPLAY = 20040,
    XJ_PC_AN_DIST_LINE_COLOR = 20041,
    XJ_PC_AN_DIST_START_POINT_COLOR = 20042,
    XJ_PC_AN_DIST_END_POINT_COLOR = 20043,
    XJ_PS_AN_DIST_PREFIX_STRING = 20044,
    XJ_PS_AN_DIST_POSTFIX_STRING = 20045,
    XJ_PS_AN_LINE_TEXT = 20060,
    XJ_PI_AN_LINE_LINE_WIDTH = 20062,
    XJ_PI_AN_LINE_ANCSTART_TYPE = 20063,
    XJ_PA_AN_LINE_ANCSTART_PART_ITEM = 20064,
    XJ_PV_AN_LINE_ANCSTART_POSITION = 20065,
    XJ_PI_AN_LINE_ANCEND_TYPE = 20066,
    XJ_PA_AN_LINE_ANCEND_PART_ITEM = 20067,
    XJ_PV_AN_LINE_ANCEND_POSITION = 20068,
    XJ_PI_AN_ANGLE_ANCSTART_TYPE = 20090,
    XJ_PA_AN_ANGLE_ANCSTART_PART_ITEM = 20091,
    XJ_PV_AN_ANGLE_ANCSTART_POSITION = 20092,
    XJ_PI_AN_ANGLE_ANCCENTER_TYPE = 20093,
    XJ_PA_AN_ANGLE_ANCCENTER_PART_ITEM = 20094,
    XJ_PV_AN_ANGLE_ANCCENTER_POSITION = 20095,
    XJ_PI_AN_ANGLE_ANCEND_TYPE = 20096,
    XJ_PA_AN_ANGLE_ANCEND_PART_ITEM = 20097,
    XJ_PV_AN_ANGLE_ANCEND_POSITION = 20098,
    XJ_PB_AN_ANGLE_SHOW_IN_DEGREES = 20099,
    XJ_PB_AN_ANGLE_DRAW_LINE = 20100,
    XJ_PB_AN_ANGLE_DRAW_ARC = 20101,
    XJ_PB_AN_ANGLE_DRAW_MARKERS = 20102,
    XJ_PB_AN_ANGLE_FORCE_DISPLAY = 20103,
    XJ_PI_AN_ANGLE_LINE_WIDTH = 20104,
    XJ_PF_AN_ANGLE_ARC_POS = 20105,
    XJ_PC_AN_ANGLE_LINE_COLOR = 20106,
    XJ_PC_AN_ANGLE_ARC_COLOR = 20107,
    XJ_PC_AN_ANGLE_START_POINT_COLOR = 20108,
    XJ_PC_AN_ANGLE_CENTER_POINT_COLOR = 20109,
    XJ_PC_AN_ANGLE_END_POINT_COLOR = 20110,
    XJ_PS_AN_ANGLE_PREFIX_STRING = 20111,
    XJ_PS_AN_ANGLE_POSTFIX_STRING = 20112
};

// Where one point of an annotation is. Types: 0 none, 1 node, 2 polygon,
// 4 element, 5 element node, 9 part, 11 and 12 a fixed point, 13 a fixed
// point shown only in the frame whose ID is the item's state id.
class XJAnnotationAnchor
{
  public:
    XJAnnotationAnchor() { m_coordinate.SetUndefined(); }

    void ClearType() { m_iType = 0; }
    int GetType() const { return m_iType; }
    void SetType(int type) { m_iType = type; }
    const XJPartItem& GetItem() const { return m_item; }
    // A new item is known by its index until its id is given.
    void SetItem(const XJPartItem& item)
    {
        m_item = item;
        m_iItemID = -1;
        m_bReportedGone = false;
    }
    // The user id of the node (type 1) or element (types 4 and 5) the item
    // names; -1 when it is known by its index alone. With an id the index
    // is only where the item was: a model read again may list it elsewhere.
    int GetItemID() const { return m_iItemID; }
    void SetItemID(int id)
    {
        m_iItemID = id;
        m_bReportedGone = false;
    }
    // Takes the id of the item the index names in the frame's model.
    void BindItemID(const XJFrame* frame);
    // The caller has named the item gone in a warning of its own: the
    // anchor is not drawn and says nothing more.
    void MarkGoneNamed() const { m_bReportedGone = true; }
    // The item as the frame's model lists it now, found by its id; false
    // (and a warning, once) when the part holds no item of that id.
    bool ResolveItem(const XJFrame* frame, XJPartItem& out) const;
    const XJVector& GetCoordinate() const { return m_coordinate; }
    void SetCoordinate(const XJVector& c) { m_coordinate = c; }

    // The undefined vector when the anchor cannot be placed in the frame.
    XJVector GetPosition(const XJFrame* frame, const XJVector& eye) const;
    XJVector GetPlainPosition(const XJFrame* frame) const;

  private:
    int m_iType = 0;
    XJPartItem m_item;
    XJVector m_coordinate;
    int m_iItemID = -1;
    mutable bool m_bReportedGone = false;
};

class XJAnnotation : public XJObject
{
  public:
    // Class type ids, also the annotation type of a type-123 group.
    enum
    {
        kBase = 0,
        kNote = 1,
        kDistance = 2,
        kLine = 3,
        kPrim = 4,
        kAngle = 5
    };

    XJAnnotation();
    ~XJAnnotation() override;

    virtual void Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame) = 0;
    // Out values are preset (item -1, point undefined, distance 1e30) when
    // given; a ray without a view picks nothing.
    virtual bool Pick(const XJVector& eye, const XJFrame* frame, const XJRaySpecification& ray,
                      int* item, XJVector* point, float* distance) = 0;
    virtual bool IsInView(const XJVector& eye, const XJVector& direction,
                          const XJPartitionerPlanes& frustum, XJView* view);
    virtual int GetClassTypeID() const { return kBase; }
    int GetType() const { return GetClassTypeID(); }
    int GetKind() const { return GetClassTypeID(); }

    int GetID() const { return m_iID; }
    void SetID(int id);
    bool HasID(int id) const { return m_iID == id; }
    XJString GetName() const { return m_name; }
    void SetName(const XJString& name);
    int GetCategoryID() const { return m_iCategoryID; }
    void SetCategoryID(int id);
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);
    const XJString& GetComment() const { return m_comment; }
    void SetComment(const XJString& comment);
    const XJStringArray& GetHyperlinks() const { return m_hyperlinks; }
    void SetHyperlinks(const XJStringArray& links);
    // Does not touch; false when the list cannot grow.
    bool AddHyperlink(const XJString& link);
    const XJString& GetCreationTime() const { return m_creationTime; }
    void SetCreationTime(const XJString& time);
    const XJLabelStyle& GetLabelStyle() const { return m_labelStyle; }
    void SetLabelStyle(const XJLabelStyle& style);
    void SetManager(XJAnnotationManager* manager) { m_pManager = manager; }
    XJAnnotationManager* GetManager() const { return m_pManager; }

    // The view manager's number format, "%g" when the frame reaches none
    // or the format is not one printf may take with one double.
    static XJString GetNumberFormat(const XJFrame* frame);
    static XJString FormatNumber(const XJFrame* frame, float value);
    static float GetPickTolerance(XJView* view, const XJVector& point, float fraction);
    // The frame set of the manager draws again.
    void Touch();

  protected:
    // Presets the out values; false when the ray has no view.
    static bool BeginPick(const XJRaySpecification& ray, int* item, XJVector* point,
                          float* distance);
    // Hit within the tolerance of the segment a-b (a point when a == b).
    static bool PickSegment(const XJRaySpecification& ray, const XJVector& a, const XJVector& b,
                            float tolerance, XJVector* point, float* distance);
    void AddLabelAt(XJDrawContext* dc, const XJString& text, const XJVector& position) const;

  private:
    int m_iID;
    XJString m_name;
    int m_iCategoryID;
    bool m_bVisible;
    XJString m_comment;
    XJStringArray m_hyperlinks;
    XJString m_creationTime;
    XJLabelStyle m_labelStyle;
    XJAnnotationManager* m_pManager; // not owned
};

class XJAnnotationNote : public XJAnnotation
{
  public:
    XJAnnotationNote();
    ~XJAnnotationNote() override;
    int GetClassTypeID() const override { return kNote; }
    void Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame) override;
    bool Pick(const XJVector& eye, const XJFrame* frame, const XJRaySpecification& ray, int* item,
              XJVector* point, float* distance) override;

    const XJAnnotationAnchor& GetAnchor() const { return m_anchor; }
    void SetAnchor(const XJAnnotationAnchor& anchor);
    // 0 text, 1 coordinate, 3 the shown scalar at the item; others "N/A".
    int GetNoteType() const { return m_iNoteType; }
    void SetNoteType(int type);
    const XJString& GetText() const { return m_text; }
    void SetText(const XJString& text);
    XJString GetLabelText(const XJFrame* frame) const;

  private:
    XJAnnotationAnchor m_anchor;
    int m_iNoteType;
    XJString m_text;
};

class XJAnnotationLine : public XJAnnotation
{
  public:
    XJAnnotationLine();
    ~XJAnnotationLine() override;
    int GetClassTypeID() const override { return kLine; }
    void Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame) override;
    bool Pick(const XJVector& eye, const XJFrame* frame, const XJRaySpecification& ray, int* item,
              XJVector* point, float* distance) override;

    const XJAnnotationAnchor& GetStartAnchor() const { return m_start; }
    void SetStartAnchor(const XJAnnotationAnchor& anchor);
    const XJAnnotationAnchor& GetEndAnchor() const { return m_end; }
    void SetEndAnchor(const XJAnnotationAnchor& anchor);
    const XJString& GetText() const { return m_text; }
    void SetText(const XJString& text);

  private:
    friend class XJAnnotationManager; // the width is reached through groups only
    XJString m_text;
    XJAnnotationAnchor m_start;
    XJAnnotationAnchor m_end;
    int m_iLineWidth;
};

// A primitive symbol at an anchor: drawn and picked where the anchor
// stands in the frame shown, with its name as a label.
class XJAnnotationPrim : public XJAnnotation
{
  public:
    XJAnnotationPrim();
    ~XJAnnotationPrim() override;
    int GetClassTypeID() const override { return kPrim; }
    void Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame) override;
    bool Pick(const XJVector& eye, const XJFrame* frame, const XJRaySpecification& ray, int* item,
              XJVector* point, float* distance) override;

    const XJAnnotationAnchor& GetAnchor() const { return m_anchor; }
    void SetAnchor(const XJAnnotationAnchor& anchor);
    XJPrimitive* GetPrimitive() const { return m_pPrimitive; }
    // Stores the pointer; a replaced one stays the caller's.
    void SetPrimitive(XJPrimitive* primitive);
    void GetColor(float* r, float* g, float* b) const;
    void SetColor(float r, float g, float b);
    float GetMaxDistance() const { return m_fMaxDistance; }
    void SetMaxDistance(float d);
    bool GetDistanceCulling() const { return m_bDistanceCulling; }
    void SetDistanceCulling(bool on);
    bool GetShowLabel() const { return m_bShowLabel; }
    void SetShowLabel(bool on);
    float GetEyeDistance(XJView* view, const XJFrame* frame) const;

  private:
    XJAnnotationAnchor m_anchor;
    XJPrimitive* m_pPrimitive; // owned
    float m_color[3];
    float m_fMaxDistance;
    bool m_bDistanceCulling;
    bool m_bShowLabel;
};

class XJAnnotationDistance : public XJAnnotation
{
  public:
    XJAnnotationDistance();
    ~XJAnnotationDistance() override;
    int GetClassTypeID() const override { return kDistance; }
    void Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame) override;
    bool Pick(const XJVector& eye, const XJFrame* frame, const XJRaySpecification& ray, int* item,
              XJVector* point, float* distance) override;

    const XJAnnotationAnchor& GetStartAnchor() const { return m_start; }
    void SetStartAnchor(const XJAnnotationAnchor& anchor);
    const XJAnnotationAnchor& GetEndAnchor() const { return m_end; }
    void SetEndAnchor(const XJAnnotationAnchor& anchor);
    bool GetShowDistance() const { return m_bShowDistance; }
    void SetShowDistance(bool on);
    bool GetShowComponents() const { return m_bShowComponents; }
    void SetShowComponents(bool on);
    bool GetDrawLine() const { return m_settings.showLine; }
    void SetDrawLine(bool on);
    bool GetDrawStartAndEnd() const { return m_settings.showPoints; }
    void SetDrawStartAndEnd(bool on);
    bool GetForceDisplay() const { return m_settings.onTop; }
    // Also shows the label through geometry.
    void SetForceDisplay(bool on);
    const unsigned char* GetLineColor() const { return m_settings.lineColor; }
    void SetLineColor(const unsigned char* rgb);
    const unsigned char* GetStartPointColor() const { return m_settings.firstPointColor; }
    void SetStartPointColor(const unsigned char* rgb);
    const unsigned char* GetEndPointColor() const { return m_settings.secondPointColor; }
    void SetEndPointColor(const unsigned char* rgb);
    const XJString& GetPrefix() const { return m_settings.prefix; }
    void SetPrefix(const XJString& text);
    const XJString& GetPostfix() const { return m_settings.suffix; }
    void SetPostfix(const XJString& text);
    const XJDistanceMeasureStyle& GetDrawSettings() const { return m_settings; }

    void GetPoints(const XJVector& eye, const XJFrame* frame, XJVector& start, XJVector& end,
                   XJVector* middle) const;
    XJString GetDistanceText(const XJFrame* frame, XJVector start, XJVector end) const;

  private:
    XJAnnotationAnchor m_start;
    XJAnnotationAnchor m_end;
    bool m_bShowDistance;
    bool m_bShowComponents;
    XJDistanceMeasureStyle m_settings;
};

class XJAnnotationAngle : public XJAnnotation
{
  public:
    XJAnnotationAngle();
    ~XJAnnotationAngle() override;
    int GetClassTypeID() const override { return kAngle; }
    void Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame) override;
    bool Pick(const XJVector& eye, const XJFrame* frame, const XJRaySpecification& ray, int* item,
              XJVector* point, float* distance) override;

    const XJAnnotationAnchor& GetStartAnchor() const { return m_start; }
    void SetStartAnchor(const XJAnnotationAnchor& anchor);
    const XJAnnotationAnchor& GetCenterAnchor() const { return m_center; }
    void SetCenterAnchor(const XJAnnotationAnchor& anchor);
    const XJAnnotationAnchor& GetEndAnchor() const { return m_end; }
    void SetEndAnchor(const XJAnnotationAnchor& anchor);
    bool GetShowInDegrees() const { return m_settings.degrees; }
    void SetShowInDegrees(bool on);
    bool GetDrawLine() const { return m_settings.showLines; }
    void SetDrawLine(bool on);
    bool GetDrawArc() const { return m_settings.showArc; }
    void SetDrawArc(bool on);
    bool GetDrawMarkers() const { return m_settings.showPoints; }
    void SetDrawMarkers(bool on);
    bool GetForceDisplay() const { return m_settings.onTop; }
    void SetForceDisplay(bool on);
    float GetArcPosition() const { return m_settings.arcRadius; }
    // Clamped to 0..100.
    void SetArcPosition(float percent);
    int GetLineWidth() const { return m_settings.lineWidth; }
    int GetArcWidth() const { return m_settings.arcLineWidth; }
    // Clamped to 1..5, into both the line and the arc width.
    void SetLineWidth(int width);
    const unsigned char* GetLineColor() const { return m_settings.lineColor; }
    void SetLineColor(const unsigned char* rgb);
    const unsigned char* GetArcColor() const { return m_settings.arcColor; }
    void SetArcColor(const unsigned char* rgb);
    const unsigned char* GetStartPointColor() const { return m_settings.firstPointColor; }
    void SetStartPointColor(const unsigned char* rgb);
    const unsigned char* GetCenterPointColor() const { return m_settings.vertexColor; }
    void SetCenterPointColor(const unsigned char* rgb);
    const unsigned char* GetEndPointColor() const { return m_settings.thirdPointColor; }
    void SetEndPointColor(const unsigned char* rgb);
    const XJString& GetPrefix() const { return m_settings.prefix; }
    void SetPrefix(const XJString& text);
    const XJString& GetPostfix() const { return m_settings.suffix; }
    void SetPostfix(const XJString& text);
    const XJAngleMeasureStyle& GetDrawSettings() const { return m_settings; }

  private:
    XJAnnotationAnchor m_start;
    XJAnnotationAnchor m_center;
    XJAnnotationAnchor m_end;
    XJAngleMeasureStyle m_settings;
};

class XJAnnotationManager : public XJObject
{
  public:
    XJAnnotationManager();
    ~XJAnnotationManager() override;

    XJAnnotationManager(const XJAnnotationManager&) = delete;
    XJAnnotationManager& operator=(const XJAnnotationManager&) = delete;

    void SetFrameSet(XJFrameSet* frameSet) { m_pFrameSet = frameSet; }
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }
    // Type 0 or below and a negative category count every entry; else
    // those of the class type (type above 0) and category (0 or above).
    int GetNumAnnotations(int type = -1, int category = -1) const;
    XJAnnotation* GetAnnotation(int i) const { return m_annotations[i]; }
    // The index of the first annotation with the id, -1 when none.
    int FindAnnotation(int id) const;
    XJAnnotation* FindAnnotationByID(int id) const;
    // Takes ownership; a negative id becomes the smallest free one. The
    // new index, or -1 (the annotation stays the caller's).
    int AddAnnotation(XJAnnotation* annotation);
    int Add(XJAnnotation* annotation) { return AddAnnotation(annotation); }
    void SetAnnotation(int index, XJAnnotation* annotation);
    void RemoveAnnotation(int index);
    bool RemoveAnnotationByID(int id);
    bool Remove(int id) { return RemoveAnnotationByID(id); }
    void RemoveAnnotationsByIDs(const XJIntArray& ids);
    bool RemoveAnnotationsFrom(int index);
    void RemoveAnnotations(int type, int category);
    // Kept for the frame set's clearing: -1, -1 removes all.
    void Remove(int type, int category) { RemoveAnnotations(type, category); }
    XJString GetUniqueName(const XJString& base, bool alwaysNumber, bool parentheses) const;
    void Touch();

    virtual void Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame);
    // The index of the nearest visible annotation hit within maxDistance;
    // -1 when none. Type above 0 and category other than -1 filter.
    int Pick(const XJVector& eye, const XJFrame* frame, const XJRaySpecification& ray, int type,
             int category, float maxDistance, int* item, XJVector* point, float* distance) const;

    // Target 1 names the annotation, target 2 its kind for one that does
    // not exist yet; an unknown kind answers false.
    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetAllPropertyGroups(XJPropertyGroupAPI& parent, int frameSetID) const;
    int CreateTestAnnotations();

  private:
    // Deletes the entry and closes the gap; no touch.
    void Erase(int index);

    XJFrameSet* m_pFrameSet; // not owned
    XJOArray<XJAnnotation*> m_annotations;
};

#endif
