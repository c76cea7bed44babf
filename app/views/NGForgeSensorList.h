// The sensor overlay of a view case: groups of tracked points read from
// plot files (one column each for time, X, Y, Z, optionally the step and
// any number of result values), drawn as small spheres where each sensor
// was at the time of the frame shown, or at every recorded time.
#ifndef NGFORGESENSORLIST_H
#define NGFORGESENSORLIST_H

#include "XJONumericArrays.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"
#include "XJOVectorArrays.h"

class NGViewCase;
class XJDrawContext;
class XJFrameSet;
class XJView;

// A result column of a sensor file: its place in the plot and its values.
class NGForgeSensorColumn
{
  public:
    int m_iIndex = -1;
    XJString m_sName;
    XJFloatArray m_values;
};

// One sensor file.
class NGForgeSensor
{
  public:
    NGForgeSensor();
    ~NGForgeSensor();

    NGForgeSensor(const NGForgeSensor&) = delete;
    NGForgeSensor& operator=(const NGForgeSensor&) = delete;

    // False when no interface opens the file, it holds other than one
    // plot, TIME, X, Y or Z is missing or their lengths differ, or a read
    // fails (the sensor is then empty). Result columns are kept at the
    // length they have.
    bool Load(const XJString& fileName);
    // Empties the sensor, then loads its file again.
    bool Reload();
    // time 3.4028235e38: every step; otherwise the step nearest to it.
    void Draw(XJDrawContext* dc, const unsigned char* color, float radius, XJView* view,
              NGViewCase* viewCase, float time) const;
    // The first step nearest to the time (-1 without steps).
    int FindNearestStep(float time) const;
    // The first column whose name equals the text, without regard to case.
    const NGForgeSensorColumn* FindColumn(const XJString& name) const;
    void Clear();

    const XJString& GetFileName() const { return m_sFileName; }
    int GetNumColumns() const { return m_columns.GetNumItems(); }
    const NGForgeSensorColumn* GetColumn(int i) const
    {
        return i >= 0 && i < m_columns.GetNumItems() ? m_columns[i] : nullptr;
    }
    const XJIntArray& GetSteps() const { return m_steps; }
    const XJFloatArray& GetTimes() const { return m_times; }
    const XJVectorArray& GetPositions() const { return m_positions; }

  private:
    bool Read();
    bool AddColumn(int index, const XJString& name);

    XJString m_sFileName;
    XJOArray<NGForgeSensorColumn*> m_columns; // owned
    XJIntArray m_steps;
    XJFloatArray m_times;
    XJVectorArray m_positions;
};

// Sensors drawn alike: visibility, colour, radius and whether every step
// is shown.
class NGForgeSensorGroup
{
  public:
    NGForgeSensorGroup();
    ~NGForgeSensorGroup();

    NGForgeSensorGroup(const NGForgeSensorGroup&) = delete;
    NGForgeSensorGroup& operator=(const NGForgeSensorGroup&) = delete;

    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool on) { m_bVisible = on; }
    bool GetShowAllSteps() const { return m_bShowAllSteps; }
    void SetShowAllSteps(bool on) { m_bShowAllSteps = on; }
    const unsigned char* GetColor() const { return m_color; }
    void GetColor(unsigned char& r, unsigned char& g, unsigned char& b) const
    {
        r = m_color[0];
        g = m_color[1];
        b = m_color[2];
    }
    void SetColor(unsigned char r, unsigned char g, unsigned char b)
    {
        m_color[0] = r;
        m_color[1] = g;
        m_color[2] = b;
    }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }
    bool IsRelative() const { return m_bRelative; }
    void SetRelative(bool on) { m_bRelative = on; }
    const XJString& GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }

    // One sensor per file, in order; false at the first that fails (the
    // sensors loaded before it stay).
    bool LoadSensors(const XJStringArray& files);
    bool Reload();
    void Draw(XJDrawContext* dc, XJView* view, NGViewCase* viewCase, int frameIndex) const;
    // The radius drawn in model units: relative ones scale with half the
    // frame's largest extent.
    float GetDrawnRadius(NGViewCase* viewCase, int frameIndex) const;

    int GetNumSensors() const { return m_sensors.GetNumItems(); }
    const NGForgeSensor* GetSensor(int i) const
    {
        return i >= 0 && i < m_sensors.GetNumItems() ? m_sensors[i] : nullptr;
    }

  private:
    bool m_bVisible;
    bool m_bShowAllSteps;
    unsigned char m_color[3];
    float m_fRadius;
    bool m_bRelative;
    XJString m_sName;
    XJOArray<NGForgeSensor*> m_sensors; // owned
};

class NGForgeSensorList
{
  public:
    NGForgeSensorList();
    ~NGForgeSensorList();

    NGForgeSensorList(const NGForgeSensorList&) = delete;
    NGForgeSensorList& operator=(const NGForgeSensorList&) = delete;

    // A new group with the defaults, one sensor per file, named and
    // appended; false, and the list unchanged, when any file fails.
    bool AddSensor(const XJStringArray& files, const XJString& name);
    int GetNumGroups() const { return m_groups.GetNumItems(); }
    // Null for an index outside the list.
    NGForgeSensorGroup* GetGroup(int i) const
    {
        return i >= 0 && i < m_groups.GetNumItems() ? m_groups[i] : nullptr;
    }
    // Deletes the group and closes the gap; nothing for a bad index.
    void RemoveGroup(int i);
    void RemoveAllGroups();
    int GetNextGroupNumber() const { return m_iNextGroupNumber; }
    void IncrementGroupNumber() { ++m_iNextGroupNumber; }
    // The case shows sensors and at least one group is visible.
    bool HasVisibleGroup(const NGViewCase* viewCase) const;
    // Every sensor of every group from its file; false at the first that
    // fails.
    bool Reload();
    bool Draw(XJDrawContext* dc, XJView* view, NGViewCase* viewCase, int frameIndex) const;

  private:
    XJOArray<NGForgeSensorGroup*> m_groups; // owned
    int m_iNextGroupNumber;
};

// Where the sensor spheres go: GL quadrics by default; a test installs a
// recorder. Not owned; null puts the quadrics back.
class NGForgeSphereSink
{
  public:
    virtual ~NGForgeSphereSink();
    virtual void Sphere(const XJVector& centre, float radius, const unsigned char* rgb) = 0;
};
void NGForgeSetSphereSink(NGForgeSphereSink* sink);

// What the overlays need of a view case: its frame set and whether it
// shows sensors. Defined with the view case, so that the overlays need not
// include it (it includes them).
XJFrameSet* NGForgeOverlayFrameSet(NGViewCase* viewCase);
bool NGForgeOverlayShowsSensors(const NGViewCase* viewCase);

#endif
