// What the properties objects of the cut planes, iso-surfaces and
// iso-volumes share (and, for the case and its section, those of the
// results): the case they belong to, the result choices fitted to the
// case's result section, the appearance values every derived object
// keeps in its part attributes, and bringing the display model in step
// after the object moved.
#ifndef NGPODERIVED_H
#define NGPODERIVED_H

#include "XJOValueTypes.h"

#include <functional>

class NGPropVal;
class NGPropertiesObject;
class NGPropertiesCase;
class XJDerivedObjectSettings;
class XJDisplayDerivedObject;
class XJFrame;
class XJFrameSet;
class XJFrameSetPartAttributes;
class XJString;

namespace ng_po_derived
{
// A case with a database that has its metadata.
bool HasMetaData(const XJFrameSet* frameSet);

// The value's result paired with the case's current section and fitted to
// it (kind 0 scalar, 1 vector). A negative id always fits; false for a
// result the section does not define.
bool ResolveResult(const NGPropertiesObject& object, const NGPropVal* value, int kind,
                   XJResultID* result);
// The object's own result (its id) with the case's current section, fitted
// as the case hands it to the frame generator (kind 0 scalar, 1 vector):
// section -1 when the result has none, undefined when it lacks the current
// one. Outside a case, section -1.
XJResultID CaseResultID(const NGPropertiesObject& object, int kind);
// The engine's result into the value: its id without section, with the
// database of the case.
void ReadResult(const NGPropertiesObject& object, NGPropVal* value, const XJResultID& result);

// The property ids of the values an iso object reads straight from its
// engine settings.
struct SettingsIDs
{
    int compute;
    int map;
    int vectors;
    int visibleOnly;
};
// Reads the value when its id is one of ids (compute is the kind's own
// compute result); false for another id, which the kind reads itself.
bool ReadSettingsValue(const NGPropertiesObject& object, const XJDerivedObjectSettings& settings,
                       const XJResultID& compute, const SettingsIDs& ids, NGPropVal* value,
                       int* setterStatus);

// A value that lives in the range of a compute result (an iso value or
// bound): without a result it reads 0 with the range (0, 0); otherwise the
// result's displayed range over the case is handed to pick, which answers
// the engine's value (storing a default first where it has none), and the
// value's slider range follows a valid range that differs from its own.
void ReadInResultRange(NGPropVal& value, const XJFrameSet* frameSet, const XJResultID& compute,
                       const std::function<float(const XJFloatRange& range, bool valid)>& pick,
                       int* setterStatus);

// The appearance values and the part attribute behind each.
enum Appearance
{
    kVisible,
    kSmooth,
    kMesh,
    kVectors,
    kArrowHeads,
    kShading,
    kDrawStyle,
    kColor
};
// The appearance value of the property id in a kind's table of ids by
// role (-1 where the kind has none); false for another id.
bool FindAppearance(const int (&idsByRole)[kColor + 1], int propertyID, Appearance* role);
// Applies the value; changed tells whether the attributes took a new
// setting. The colour always counts as changed.
void ApplyAppearance(XJFrameSetPartAttributes& attributes, Appearance role, const NGPropVal& value,
                     bool* changed);
// Reads the value; the setter's unchanged flag in setterStatus.
void ReadAppearance(const XJFrameSetPartAttributes& attributes, Appearance role, NGPropVal& value,
                    int* setterStatus);

// With an active view: a database reading from its cache reads its source
// again and the display model is generated anew. False without an active
// view.
bool RefreshDisplayModel(XJFrameSet* frameSet);

// The frame the information pages describe: the active view's current
// frame when it shows the case, else the case's first; null without one.
const XJFrame* ShownFrame(const XJFrameSet* frameSet);
// Counts over the parts of a display object and its defined scalar values
// (minimum, maximum and average stay undefined without any).
struct PartStatistics
{
    int parts = 0;
    int polygons = 0;
    int nodes = 0;
    int values = 0;
    float minimum = 3.4028235e38f;
    float maximum = 3.4028235e38f;
    float average = 3.4028235e38f;
    // The same for the lengths of the first vector result's defined vectors.
    int vectors = 0;
    float vectorMinimum = 3.4028235e38f;
    float vectorMaximum = 3.4028235e38f;
    float vectorAverage = 3.4028235e38f;
};
PartStatistics CollectStatistics(const XJDisplayDerivedObject* object);
// The page: a title, the name, the extra rows (table cells of the case's
// blocks, each a row), the statistics and the id.
XJString InfoPage(const NGPropertiesCase& viewCase, const char* title, const XJString& name, int id,
                  const XJString& extraRows, const PartStatistics& statistics);
} // namespace ng_po_derived

#endif
