// The API property table: records, the constant class table and the
// lookups. The records come from BuildTable in XJOAPIPropertyCatalog.cpp.
#include "XJOAPIProperties.h"

#include "XJOProperties.h"
#include "XJOTemplateArray.h"
#include "XJOUtils.h"

#include <cstring>
#include <new>

// Defined only in this source, so other sources see at most an incomplete type behind m_pRecords.
// Code that adds, counts or deletes records has to stay here, the destructor included.
class XJAPIPropertyRecordIPArray : public XJAEX<XJAPIPropertyRecord*, XJANRC<XJAPIPropertyRecord*>,
                                                XJADP, XJANP<XJAPIPropertyRecord*, XJADP>>
{
};

namespace XJAPIPropertiesImpl
{
// In the order of the documentation.
const XJAPIPropertyClass kClasses[] = {
    {101, "XJ_CT_VIEW_SETTINGS", "VS", "0: View ID",
     "Properties for a view. View title, projection, move as type, info box, axis cross, etc."},
    {102, "XJ_CT_BACKGROUND", "BG", "0: View ID",
     "Properties defining the background mode and the background color(s)"},
    {127, "XJ_CT_NAVIGATION_CUBE", "NC", "0: View ID",
     "Properties for the navigation cube. Specify if it should be enabled or not as well as "
     "configure the appearance."},
    {103, "XJ_CT_ANIMATION_CONTROL", "AC", "0: View ID",
     "Properties for animation control of a view. Start animation when opening file, animation "
     "settings, animation speed, etc."},
    {104, "XJ_CT_ANIMATION_FRAME", "AF",
     "0: View ID<br>1: Frame Index\t(Index in Animation Control Object)",
     "Properties for a single animation frame in an animation sequence"},
    {105, "XJ_CT_NAVIGATION_SETUP", "NS", "0: View ID",
     "Properties for the navigation and view point within a view. Default view point, limitations "
     "of user navigation, etc."},
    {128, "XJ_CT_LIGHTING", "LT", "0: View ID",
     "Properties for controlling the lighting mode in the view. Three config types are available: "
     "Basic Headlight, Sun+Headlight and Advanced Headlight"},
    {107, "XJ_CT_FRAME_SET_ATTRIBUTES", "FS", "0: Frame Set ID",
     "Global properties for a frame set. Show undeformed model, show bounding box, etc."},
    {108, "XJ_CT_SCALAR_SETTINGS", "SA", "0: Frame Set ID<br>1: Result ID<br>2: Result Section",
     "Properties for a scalar result within one frame set. Scalar filtering, show min/max, number "
     "of contour levels, etc."},
    {109, "XJ_CT_VECTOR_SETTINGS", "VA", "0: Frame Set ID<br>1: Result ID<br>2: Result Section",
     "Properties for a vector result within one frame set. Show vectors, vector appearance, "
     "clamping, filtering, etc."},
    {110, "XJ_CT_COLOR_LEGEND_SETTINGS", "CL",
     "0: Frame Set ID<br>1: Legend type (0: SCALAR, 1: SETS, 2: PARTS)<br>2: Legend type ID (only "
     "SCALAR)<br>3: Legend type Section (only SCALAR)",
     "Properties for the color legend (scalar, part and set legend). Scalar range, number of "
     "levels, description, etc."},
    {111, "XJ_CT_COLOR_LEGEND_LEVEL", "LL",
     "0: Frame Set ID<br>1: Legend type (0: SCALAR, 1: SETS, 2: PARTS)<br>2: Legend type ID (only "
     "SCALAR)<br>3: Legend type Section (only SCALAR)<br>4: Level index",
     "Properties for one level in the color legend (only when the legend is in levels mode)."},
    {112, "XJ_CT_CLIPPING_SETTINGS", "CS", "0: Frame Set ID<br>1: Plane ID",
     "A clip plane used to do clipping in the 3D model. Clip planes can be used to clip away all "
     "drawing on one side of a user specified plane"},
    {113, "XJ_CT_SET_ATTRIBUTES", "SE", "0: Frame Set ID<br>1: Set ID",
     "Properties controlling the appearance of a set. Set color."},
    {114, "XJ_CT_FRAME_GENERATOR_SETTINGS", "FG", "0: Frame Set ID",
     "Properties describing which result and states to show. State IDs, fringe result, contour "
     "line result, displacement result, visible sets etc."},
    {115, "XJ_CT_CUTPLANE", "CP", "0: Frame Set ID<br>1: Cutplane ID",
     "Properties for a cutting plane. Position, normal, scalar results to show on plane, vectors "
     "to show, regular grid settings."},
    {121, "XJ_CT_CUT_SURFACE", "CU", "0: Frame Set ID<br>1: Cut surface ID",
     "Properties for a cut surface. IFS, Nodes, optional transformation matrix as well as scalar, "
     "vector and countour lines result mappings can be specified."},
    {116, "XJ_CT_ISO_SURFACE", "IS", "0: Frame Set ID<br>1: Iso Surface ID",
     "Properties for an iso surface. Iso value, scalar result to compute iso from, scalar result "
     "to map on iso surface, vector result to show, etc"},
    {129, "XJ_CT_ISO_VOLUME", "IV", "0: Frame Set ID<br>1: Iso Volume ID",
     "Properties for an iso volume. Min/Max iso value, scalar result to compute iso from, scalar "
     "result to map on iso surface, vector result to show, etc"},
    {117, "XJ_CT_PARTICLE_TRACE", "PT", "0: Frame Set ID<br>1: Particle Trace ID",
     "Properties for a a single particle trace (one particle). Method, direction, start position, "
     "etc."},
    {118, "XJ_CT_PARTICLE_TRACE_ATTRIBUTES", "TA", "0: Frame Set ID<br>1: Particle Trace ID",
     "Attributes for a single particle trace (one particle). Trace display attributes."},
    {124, "XJ_CT_PARTICLE_TRACE_METHOD", "TM",
     "0: Frame Set ID<br>1: Particle Trace ID<br>2: Method ID",
     "Attributes for the method of a single particle trace (one particle). The type of parameters "
     "depends on the method type."},
    {119, "XJ_CT_PART_ATTRIBUTES", "PA",
     "0: Frame Set ID<br>1: Part Type (0: NORMAL_PART, 1: ISO_SURFACE_PART,   2: CUTPLANE_PART, 3: "
     "CUT_SURFACE_PART) <br>2: Model ID<br>3: Part ID or ID of the cutting plane, iso surface, "
     "etc. XJF: The part ID is either the ID specified with the XJFAElementBlock::SetPartID() "
     "method or the one based index of the part.",
     "Part attributes for one part. Visible, draw style, mesh, color fringes, lighting, material "
     "settings, texture mapping options, etc."},
    {120, "XJ_CT_MIRROR_SETTINGS", "MI", "0: Frame Set ID",
     "Properties describing the mirror settings for one frame set. Mirror planes, mirror type, "
     "show mirror planes, etc."},
    {122, "XJ_CT_VIEW_TEXT", "VT", "0: View ID<br>1: View Text Item ID",
     "Properties for view text item. View text items are text labels positioned in 2D and attached "
     "to a view"},
    {123, "XJ_CT_ANNOTATION", "AN",
     "0: Frame Set ID<br>1: Annotation ID<br>2: Annotation Type (1: NOTE, 2: DISTANCE, 3: LINE)",
     "Properties for an annotation. The annotations are stored in an annotation manager owned by "
     "the frame set. Different types of annotations exists."},
    {125, "XJ_CT_EMBEDDED_2D_PLOT", "EP", "0: View ID<br>1: Plot ID<br>",
     "Properties for an embedded 2D plot (a 2D plot shown within a 3D view)."},
    {126, "XJ_CT_EMBEDDED_2D_PLOT_CURVE", "EC", "0: View ID<br>1: Plot ID<br>2: Curve ID",
     "Properties for plot curve in an embedded 2D plot (a 2D plot shown within a 3D view). The "
     "property group define the curve object, but the curve data must be stored in the "
     "corresponding database of the XJFx file."},
};

// Taken from the array itself, so a new row in kClasses is counted without a second edit. GetClass
// uses it as its upper bound.
const int kNumClasses = static_cast<int>(sizeof(kClasses) / sizeof(kClasses[0]));

struct TypeLetters
{
    const char* letters;
    int type;
};

// Maps the second token of a key to a value type. PP, PN and PG all give kPointer, and no row
// gives kRaw, so a key can never produce that type. Some pairs are class codes too: PT is
// kColorRGBA here, but as the third token of a key it selects class 117 in kClasses.
const TypeLetters kTypeLetters[] = {
    {"PI", XJPropertyValue::kInt},       {"PF", XJPropertyValue::kFloat},
    {"PB", XJPropertyValue::kBool},      {"PS", XJPropertyValue::kString},
    {"PV", XJPropertyValue::kVector},    {"PM", XJPropertyValue::kMatrix},
    {"PR", XJPropertyValue::kResultID},  {"PC", XJPropertyValue::kColor},
    {"PT", XJPropertyValue::kColorRGBA}, {"PA", XJPropertyValue::kPartItem},
    {"PP", XJPropertyValue::kPointer},   {"PN", XJPropertyValue::kPointer},
    {"PG", XJPropertyValue::kPointer},
};

// Reads the value type out of the key's spelling: the first token is skipped and the second is
// looked up in kTypeLetters. A key that starts with some prefix followed by _PF_ gives kFloat. The
// result is 0 when the second token matches no row.
int TypeOfKey(const XJString& key)
{
    // The token calls work on a copy, so the caller's key stays as it is. GetFirstToken has to
    // come first, because GetNextToken continues from where it stopped.
    XJString copy(key);
    copy.GetFirstToken('_');
    const XJString letters = copy.GetNextToken('_');
    for (const TypeLetters& entry : kTypeLetters)
    {
        if (letters == entry.letters)
            return entry.type;
    }
    return 0;
}

// Built before main runs and read only afterwards.
XJAPIProperties g_apiProperties;
} // namespace XJAPIPropertiesImpl

// The order of the two calls matters: AssignTypesFromKeys walks the records BuildTable has added.
// Run on an empty array it would do nothing, and each record would keep its provisional type and a
// key hash of 0.
XJAPIProperties::XJAPIProperties()
    : XJObject("XJAPIProperties"), m_pRecords(new XJAPIPropertyRecordIPArray)
{
    BuildTable();
    AssignTypesFromKeys();
}

XJAPIProperties::~XJAPIProperties()
{
    delete m_pRecords;
}

// Creates one record and hands it to the array. The record is not complete yet: its type and key
// hash get their final values in AssignTypesFromKeys, so a record added after that pass needs
// another one before FindRecordForValue can rely on its hash.
bool XJAPIProperties::AddProperty(int id, int flags, const XJString& key,
                                  const XJString& defaultText, const XJString& description)
{
    // The nothrow form gives null instead of an exception, so a failed allocation and a failed Add
    // both end in the same error report below.
    XJAPIPropertyRecord* record = new (std::nothrow) XJAPIPropertyRecord;
    if (record)
    {
        record->m_iId = id;
        // Only provisional: AssignTypesFromKeys overwrites this with the type spelled in the key.
        record->m_iType = flags;
        record->m_key = key;
        record->m_defaultText = defaultText;
        record->m_description = description;
        record->m_iKeyHash = 0;
        if (m_pRecords->Add(record) >= 0)
            return true;
        // Add reported a negative index, so the array does not hold the record and it is still
        // ours to delete.
        delete record;
    }
    return XJAllocationError("XJAPIProperties::AddProperty()", "XJOAPIProperties", __LINE__);
}

// Second pass over the finished table, which derives type and hash from the key alone. It can be
// repeated without harm, since nothing it writes feeds back into what it reads.
void XJAPIProperties::AssignTypesFromKeys()
{
    const int n = m_pRecords->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        XJAPIPropertyRecord* record = (*m_pRecords)[i];
        record->m_iType = XJAPIPropertiesImpl::TypeOfKey(record->m_key);
        // FindRecordForValue compares against this number, so both places must use the same hash
        // function and the same cast to a signed 32 bit value. Changing only one of them would
        // make key lookups miss.
        record->m_iKeyHash = static_cast<int32_t>(XJHashString(record->m_key));
    }
}

int XJAPIProperties::GetNumProperties() const
{
    return m_pRecords->GetNumItems();
}

// Gives direct access to the array's pointers, without a copy. The block carries no end mark, so
// callers take its length from GetNumProperties, as XJAPIPropertyKeyName does.
XJAPIPropertyRecord* const* XJAPIProperties::GetRecords() const
{
    return m_pRecords->GetData();
}

// Looks up a key by property id with a linear scan. The loop does not stop at a match, so if two
// records shared an id the last one would win, whereas XJAPIPropertyKeyName returns the first.
XJString XJAPIProperties::GetKey(int id) const
{
    XJString key("");
    const int n = m_pRecords->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if ((*m_pRecords)[i]->m_iId == id)
            key = (*m_pRecords)[i]->m_key;
    }
    return key;
}

// Finds the record whose key equals the given text, or null when there is none. With equal keys
// the earliest record is returned. The pointer refers to the table's own record, so the caller
// must not delete it.
const XJAPIPropertyRecord* XJAPIProperties::FindRecordForValue(const XJString& key) const
{
    // The hash only narrows the search: a text from a file may collide with
    // a key of the table without being that key.
    const int32_t hash = static_cast<int32_t>(XJHashString(key));
    const int n = m_pRecords->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const XJAPIPropertyRecord* record = (*m_pRecords)[i];
        // Comparing two integers first spares a string comparison for nearly all records; the key
        // comparison then decides.
        if (record->m_iKeyHash == hash && record->m_key == key)
            return record;
    }
    return nullptr;
}

// Finds the class a property belongs to from the third token of its key, matched against the short
// codes in kClasses. A third token of VT, for example, leads to class 122, the number
// XJViewTextItem uses as kGroupType. A null record or an unknown code gives null.
const XJAPIPropertyClass* XJAPIProperties::FindClassOfProperty(const XJAPIPropertyRecord* record)
{
    if (!record)
        return nullptr;
    // The first token and the type letters are read and dropped; only the third token is kept. As
    // in TypeOfKey, the record's own key is left alone by working on a copy.
    XJString key(record->m_key);
    key.GetFirstToken('_');
    key.GetNextToken('_');
    const XJString code = key.GetNextToken('_');
    // A key with too few tokens has no code, and strcmp below must not be given a null pointer.
    if (code.IsNull())
        return nullptr;
    for (const XJAPIPropertyClass& propertyClass : XJAPIPropertiesImpl::kClasses)
    {
        if (std::strcmp(~code, propertyClass.m_szCode) == 0)
            return &propertyClass;
    }
    return nullptr;
}

int XJAPIProperties::GetNumClasses()
{
    return XJAPIPropertiesImpl::kNumClasses;
}

// Takes a position in kClasses, not a class id, and the rows are not sorted by id: index 0 gives
// class 101, but index 2 gives 127. Loop from 0 to GetNumClasses() - 1 to visit each class; other
// values give null.
const XJAPIPropertyClass* XJAPIProperties::GetClass(int index)
{
    if (index < 0 || index >= XJAPIPropertiesImpl::kNumClasses)
        return nullptr;
    return &XJAPIPropertiesImpl::kClasses[index];
}

// The table is a global object that the caller must not delete. Initialisers of globals in other
// sources should not use it, since C++ sets no order between sources and the table may not have
// been built yet.
XJAPIProperties* XJGetAPIProperties()
{
    return &XJAPIPropertiesImpl::g_apiProperties;
}

// Turns a type, such as the one TypeOfKey derives, into a name for display.
XJString XJAPIPropertyTypeName(int type)
{
    switch (type)
    {
    case XJPropertyValue::kInt:
        return XJString("Int");
    case XJPropertyValue::kFloat:
        return XJString("Float");
    case XJPropertyValue::kBool:
        return XJString("Bool");
    case XJPropertyValue::kVector:
        return XJString("Vector");
    case XJPropertyValue::kMatrix:
        return XJString("Matrix");
    case XJPropertyValue::kString:
        return XJString("String");
    case XJPropertyValue::kColor:
    // Both colour types share one name, so the text alone does not tell whether a value has an
    // alpha part.
    case XJPropertyValue::kColorRGBA:
        return XJString("Color");
    case XJPropertyValue::kResultID:
        return XJString("ResultID");
    case XJPropertyValue::kPointer:
        return XJString("Pointer");
    case XJPropertyValue::kRaw:
        return XJString("Raw data");
    case XJPropertyValue::kPartItem:
        return XJString("PartItem");
    default:
        return XJString("N/A");
    }
}

// Linear search by id that stops at the first match and returns a copy of its key. An unknown id
// gives a readable placeholder, so callers that need to tell a miss from a hit have to compare
// with that text.
XJString XJAPIPropertyKeyName(int id)
{
    const XJAPIProperties* table = XJGetAPIProperties();
    XJAPIPropertyRecord* const* records = table->GetRecords();
    const int n = table->GetNumProperties();
    for (int i = 0; i < n; ++i)
    {
        if (records[i]->m_iId == id)
            return records[i]->m_key;
    }
    return XJString("N/A");
}

// Searches by class id, unlike GetClass, which takes a position. 122 gives XJ_CT_VIEW_TEXT, while
// 106, which has no row, gives N/A.
XJString XJAPIPropertyClassName(int classId)
{
    for (const XJAPIPropertyClass& propertyClass : XJAPIPropertiesImpl::kClasses)
    {
        if (propertyClass.m_iClassId == classId)
            return XJString(propertyClass.m_szName);
    }
    return XJString("N/A");
}

// Accepts two separate ranges: 50000 and above, and 15900 to 16000 with both ends included. So
// 15899, 16001 and 49999 are all refused. The test looks at the number only and does not ask
// whether the table has such a property.
bool XJIsApplicationPropertyID(int id)
{
    return id > 49999 || (id >= 15900 && id <= 16000);
}
