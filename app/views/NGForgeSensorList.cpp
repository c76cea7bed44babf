// Sensors: plot files of tracked points read through whichever data
// interface recognises them, drawn as spheres at the step nearest to the
// frame's time, coloured by the fringe legend when a column carries the
// fringe result.
#include "NGForgeSensorList.h"

#include "XJOBoundingBox.h"
#include "XJOColorLegend.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOGlobals.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace ng_forge_sensor_list
{
// One pointer shared by every sensor in the program. NGForgeSensor::Draw looks at it for each
// sphere, and nothing here deletes it, so whoever installs a sink must keep it alive until another
// one or null replaces it.
NGForgeSphereSink* s_pSphereSink = nullptr;

// The largest finite float, used in place of a time. NGForgeSensorGroup::Draw passes it down and
// NGForgeSensor::Draw tests for it before looking for a nearest step, so the two must agree on the
// value.
const float kAllSteps = 3.4028235e38f;

// The first word of a legend's title: blanks, tabs and commas end it, and
// so does the end of the title's line (the legend's text may have more).
XJString FirstWord(const XJString& text)
{
    // Leading blanks and tabs are skipped first, otherwise the word would end before it began. A
    // title such as "  Temp, max" gives "Temp"; an empty or blank text gives an empty word.
    const char* p = ~text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* end = p;
    while (*end && !std::strchr(" \t,\r\n", *end))
        ++end;
    return XJString(std::string(p, size_t(end - p)).c_str());
}

// The columns of the plot: the name list where the interface keeps the
// names of a table, else its variable names.
XJStringArray ColumnNames(XJDataInterface& source)
{
    XJStringArray names = source.GetPlotVariableNameList(0);
    if (names.GetNumItems() == 0)
        names = source.GetPlotVariableNames(0);
    return names;
}

// Deleter for the unique_ptr in NGForgeSensor::Read, so that every early return there closes and
// frees the interface. unique_ptr does not call it for a null pointer, which is why source is used
// unchecked; an interface whose Open failed may not be open, hence the IsOpen test.
struct InterfaceCloser
{
    void operator()(XJDataInterface* source) const
    {
        if (source->IsOpen())
            source->Close();
        delete source;
    }
};
} // namespace ng_forge_sensor_list

NGForgeSphereSink::~NGForgeSphereSink() = default;

void NGForgeSetSphereSink(NGForgeSphereSink* sink)
{
    ng_forge_sensor_list::s_pSphereSink = sink;
}

// -- one sensor ------------------------------------------------------------------------

NGForgeSensor::NGForgeSensor() = default;

NGForgeSensor::~NGForgeSensor()
{
    Clear();
}

// Frees the owned columns before the array shrinks, since the array holds bare pointers. The file
// name is left alone, so a sensor emptied by a failed load can still be reloaded.
void NGForgeSensor::Clear()
{
    for (int i = 0; i < m_columns.GetNumItems(); ++i)
        delete m_columns[i];
    m_columns.SetSize(0);
    m_steps.Free();
    m_times.Free();
    m_positions.Free();
}

// The new column stays in the unique_ptr until the array has a slot for it, so a failed SetSize
// frees it instead of leaking it.
bool NGForgeSensor::AddColumn(int index, const XJString& name)
{
    std::unique_ptr<NGForgeSensorColumn> column(new (std::nothrow) NGForgeSensorColumn);
    const int n = m_columns.GetNumItems();
    if (!column || !m_columns.SetSize(n + 1))
        return false;
    // This is the column's place in the plot, not in m_columns. With the names TIME, X, Y, Z,
    // TEMP, the TEMP column gets index 4 but sits in slot 0; Read needs the 4 to fetch its values.
    column->m_iIndex = index;
    column->m_sName = name;
    m_columns[n] = column.release();
    return true;
}

bool NGForgeSensor::Load(const XJString& fileName)
{
    // A sensor holds one file's data or none: nothing half read stays.
    Clear();
    // Stored before reading because Read takes its file name from the member, and kept when the
    // read fails.
    m_sFileName = fileName;
    if (Read())
        return true;
    Clear();
    return false;
}

// Fills the members in place and returns at the first failure, possibly with columns or times
// already set. Call it only through Load, which clears the sensor before it and again after a
// failure.
bool NGForgeSensor::Read()
{
    using namespace ng_forge_sensor_list;
    const XJString& fileName = m_sFileName;
    XJDataManager* manager = XJAPIGetDataManager();
    const int kind = manager ? manager->FindInterfaceKindForFile(fileName) : 0;
    if (kind == 0)
        return false;
    // Reached only with a nonzero kind, which also proves that manager is not null.
    std::unique_ptr<XJDataInterface, InterfaceCloser> source(manager->CreateInterface(kind));
    XJStringArray files;
    files.Add(fileName);
    if (!source || !source->Open(files, nullptr) || source->GetNumPlots() != 1)
        return false;
    const XJStringArray names = ColumnNames(*source);
    if (names.GetNumItems() == 0)
        return false;

    // Places of the columns with a fixed role, -1 while not found. If a name occurs twice, the
    // later column wins.
    int step = -1, time = -1, x = -1, y = -1, z = -1;
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        // Case is ignored but the whole name must match: "Time" is the time column, while "X-pos"
        // becomes a result column under its name as written.
        const XJString upper = names[i].ToUpper();
        if (upper == "STEP")
            step = i;
        else if (upper == "TIME")
            time = i;
        else if (upper == "X")
            x = i;
        else if (upper == "Y")
            y = i;
        else if (upper == "Z")
            z = i;
        else if (!AddColumn(i, names[i]))
            return false;
    }
    // The step column is not tested here because it is optional; without it m_steps stays empty.
    if (time < 0 || x < 0 || y < 0 || z < 0)
        return false;

    // GetPlotValues takes two columns and fills two arrays, so two calls fetch time with x and y
    // with z.
    XJFloatArray xs, ys, zs;
    if (!source->GetPlotValues(0, time, x, &m_times, &xs) ||
        !source->GetPlotValues(0, y, z, &ys, &zs))
        return false;
    // The time column sets the number of steps. The coordinates must match it exactly, as the loop
    // below indexes all three arrays with the same j.
    const int n = m_times.GetNumItems();
    if (xs.GetNumItems() != n || ys.GetNumItems() != n || zs.GetNumItems() != n ||
        !m_positions.SetSize(n, -1, true))
        return false;
    for (int j = 0; j < n; ++j)
        m_positions[j].Set(xs[j], ys[j], zs[j]);

    // The step column is asked for as both members of the pair and only the first array is used.
    // Its values arrive as floats and the cast drops any fraction, so 12.0 becomes 12.
    if (step >= 0)
    {
        XJFloatArray a, b;
        if (!source->GetPlotValues(0, step, step, &a, &b) || a.GetNumItems() != n ||
            !m_steps.SetSize(n, -1, true))
            return false;
        for (int j = 0; j < n; ++j)
            m_steps[j] = int(a[j]);
    }

    // Result columns are read two per call. With five columns the pairs are 0 and 1, 2 and 3, then
    // 4 with itself; in that last call the second array is a scratch one, so that the column's own
    // array is not passed twice.
    for (int k = 0; k < m_columns.GetNumItems(); k += 2)
    {
        NGForgeSensorColumn* first = m_columns[k];
        NGForgeSensorColumn* second = k + 1 < m_columns.GetNumItems() ? m_columns[k + 1] : first;
        XJFloatArray scratch;
        if (!source->GetPlotValues(0, first->m_iIndex, second->m_iIndex, &first->m_values,
                                   second == first ? &scratch : &second->m_values))
            return false;
    }
    // Result columns stay as long as the file has them; drawing looks at
    // a step's value only where the column holds one.
    return true;
}

bool NGForgeSensor::Reload()
{
    // Load assigns its argument to m_sFileName, so the name goes in as a separate string and not
    // as a reference to that same member.
    const XJString fileName = m_sFileName;
    Clear();
    return Load(fileName);
}

// Scans all times, so they need not be sorted. The strict comparison keeps the earlier step on a
// tie: with times 0, 1, 2 and a time of 1.5, steps 1 and 2 are both 0.5 away and step 1 is
// returned.
int NGForgeSensor::FindNearestStep(float time) const
{
    int best = -1;
    float distance = 0.0f;
    for (int s = 0; s < m_times.GetNumItems(); ++s)
    {
        const float d = std::fabs(time - m_times[s]);
        if (best < 0 || d < distance)
        {
            best = s;
            distance = d;
        }
    }
    return best;
}

const NGForgeSensorColumn* NGForgeSensor::FindColumn(const XJString& name) const
{
    for (int i = 0; i < m_columns.GetNumItems(); ++i)
        if (m_columns[i]->m_sName.CompareNoCase(name, -1) == 0)
            return m_columns[i];
    return nullptr;
}

void NGForgeSensor::Draw(XJDrawContext* dc, const unsigned char* color, float radius,
                         XJView* /*view*/, NGViewCase* viewCase, float time) const
{
    using namespace ng_forge_sensor_list;
    // A working copy that the legend may overwrite at each step; color itself keeps the group's
    // colour as the fallback.
    unsigned char rgb[3] = {color[0], color[1], color[2]};
    if (dc)
        dc->SetColor3ub(rgb);

    const XJColorLegend* legend = nullptr;
    bool fringes = false;
    if (const XJFrameSet* frameSet = NGForgeOverlayFrameSet(viewCase))
    {
        XJResultID fringe;
        legend = frameSet->GetColorLegend(0, fringe);
        if (!frameSet->GetPartAttributeBool(XJ_PB_PA_DRAW_FRINGE_COLORS, fringes, 0, -1))
            fringes = false;
    }
    // A column is looked up only when there is a legend and fringe colours are on, so a non-null
    // column implies a usable legend in the loop below.
    const NGForgeSensorColumn* column =
        legend && fringes ? FindColumn(FirstWord(legend->GetDescription())) : nullptr;

    const int n = m_times.GetNumItems();
    // Leaving here when there are no steps also guarantees that FindNearestStep cannot return -1
    // below.
    if (n == 0 || m_positions.GetNumItems() < n)
        return;
    int first = 0, last = n - 1;
    if (!XJFloatEqual(time, kAllSteps))
        first = last = FindNearestStep(time);
    for (int s = first; s <= last; ++s)
    {
        if (column)
        {
            // A step beyond a short column has no value: the group's colour,
            // not the colour of another step's value.
            XJColor c(color[0], color[1], color[2]);
            if (s < column->m_values.GetNumItems())
                legend->GetLevelColorOfValue(&c, column->m_values[s]);
            rgb[0] = c.r;
            rgb[1] = c.g;
            rgb[2] = c.b;
            if (dc)
                dc->SetColor3ub(rgb);
        }
        // An installed sink replaces the drawing and is given the colour directly, so it gets the
        // right one even when dc is null.
        if (NGForgeSphereSink* sink = s_pSphereSink)
            sink->Sphere(m_positions[s], radius, rgb);
        else
            XJDrawSphereAt(m_positions[s], 10, 10, true, radius);
    }
}

// -- groups --------------------------------------------------------------------------

NGForgeSensorGroup::NGForgeSensorGroup()
    : m_bVisible(true), m_bShowAllSteps(false), m_color{0, 255, 255}, m_fRadius(0.005f),
      m_bRelative(true)
{
}

NGForgeSensorGroup::~NGForgeSensorGroup()
{
    for (int i = 0; i < m_sensors.GetNumItems(); ++i)
        delete m_sensors[i];
    m_sensors.SetSize(0);
}

// Each sensor joins the group only after its file has loaded, so the group never takes in one that
// failed.
bool NGForgeSensorGroup::LoadSensors(const XJStringArray& files)
{
    for (int i = 0; i < files.GetNumItems(); ++i)
    {
        std::unique_ptr<NGForgeSensor> sensor(new (std::nothrow) NGForgeSensor);
        if (!sensor || !sensor->Load(files[i]))
            return false;
        const int n = m_sensors.GetNumItems();
        if (!m_sensors.SetSize(n + 1))
            return false;
        m_sensors[n] = sensor.release();
    }
    return true;
}

// Stops at the first failure: the sensors before it hold fresh data, the failed one is empty and
// draws nothing, and those after it keep their old data.
bool NGForgeSensorGroup::Reload()
{
    for (int i = 0; i < m_sensors.GetNumItems(); ++i)
        if (!m_sensors[i]->Reload())
            return false;
    return true;
}

// An absolute radius is returned as set, without needing a frame. A relative one of 0.005 in a
// frame whose largest extent is 200 gives 0.005 * 200 * 0.5 = 0.5; without a frame or a valid box
// the result is 0.
float NGForgeSensorGroup::GetDrawnRadius(NGViewCase* viewCase, int frameIndex) const
{
    if (!m_bRelative)
        return m_fRadius;
    const XJFrameSet* frameSet = NGForgeOverlayFrameSet(viewCase);
    const XJFrame* frame = frameSet ? frameSet->GetFrame(frameIndex) : nullptr;
    XJBoundingBox box;
    if (!frame || !frame->GetBoundingBox(box, 0, false, false, false) || !box.IsValid())
        return 0.0f;
    return m_fRadius * box.GetMaxExtent() * 0.5f;
}

void NGForgeSensorGroup::Draw(XJDrawContext* dc, XJView* view, NGViewCase* viewCase,
                              int frameIndex) const
{
    using ng_forge_sensor_list::kAllSteps;
    const XJFrameSet* frameSet = NGForgeOverlayFrameSet(viewCase);
    const XJFrame* frame = frameSet ? frameSet->GetFrame(frameIndex) : nullptr;
    if (!m_bVisible || !frame)
        return;
    float time = kAllSteps;
    if (!m_bShowAllSteps)
    {
        // The state's time from the metadata; a state the metadata does
        // not list takes the frame's own time. A state without a time keeps
        // the undefined value, which shows every step.
        const XJDataState* state = frame->GetDataState();
        const XJDatabase* database = frameSet->GetDatabase();
        const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
        const XJDataStateInfo* info =
            state && meta ? meta->m_apStateInfo.FindByID(state->GetID()) : nullptr;
        time = info ? info->m_fReferenceValue : frame->GetTime();
    }
    // Worked out once, as all sensors of a group share the radius and the time.
    const float radius = GetDrawnRadius(viewCase, frameIndex);
    for (int i = 0; i < m_sensors.GetNumItems(); ++i)
        m_sensors[i]->Draw(dc, m_color, radius, view, viewCase, time);
}

// -- the list ------------------------------------------------------------------------

NGForgeSensorList::NGForgeSensorList() : m_iNextGroupNumber(1) {}

NGForgeSensorList::~NGForgeSensorList()
{
    RemoveAllGroups();
}

// The group is filled before it enters the list. On any failure the unique_ptr deletes it, along
// with the sensors it had already loaded.
bool NGForgeSensorList::AddSensor(const XJStringArray& files, const XJString& name)
{
    std::unique_ptr<NGForgeSensorGroup> group(new (std::nothrow) NGForgeSensorGroup);
    if (!group || !group->LoadSensors(files))
        return false;
    group->SetName(name);
    const int n = m_groups.GetNumItems();
    if (!m_groups.SetSize(n + 1))
        return false;
    m_groups[n] = group.release();
    return true;
}

// Later groups move down one place: removing 1 from A, B, C leaves C at index 1. Indices above i
// and pointers to the removed group must not be used afterwards. The next group number does not
// change.
void NGForgeSensorList::RemoveGroup(int i)
{
    const int n = m_groups.GetNumItems();
    if (i < 0 || i >= n)
        return;
    delete m_groups[i];
    for (int k = i; k + 1 < n; ++k)
        m_groups[k] = m_groups[k + 1];
    m_groups.SetSize(n - 1);
}

void NGForgeSensorList::RemoveAllGroups()
{
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        delete m_groups[i];
    m_groups.SetSize(0);
}

bool NGForgeSensorList::HasVisibleGroup(const NGViewCase* viewCase) const
{
    if (!NGForgeOverlayShowsSensors(viewCase))
        return false;
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        if (m_groups[i]->IsVisible())
            return true;
    return false;
}

bool NGForgeSensorList::Reload()
{
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        if (!m_groups[i]->Reload())
            return false;
    return true;
}

// Returns true even when nothing is drawn. A null dc skips only the state settings; the groups are
// still walked, so a sink receives its spheres.
bool NGForgeSensorList::Draw(XJDrawContext* dc, XJView* view, NGViewCase* viewCase,
                             int frameIndex) const
{
    if (!NGForgeOverlayShowsSensors(viewCase) || frameIndex < 0)
        return true;
    if (dc)
    {
        dc->SetSmoothShading(true);
        dc->SetColorMaterial(true);
        dc->SetLighting(true);
    }
    for (int i = 0; i < m_groups.GetNumItems(); ++i)
        m_groups[i]->Draw(dc, view, viewCase, frameIndex);
    return true;
}
