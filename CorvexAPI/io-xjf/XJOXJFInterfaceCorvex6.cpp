/*
 * Turns the application blocks that the parser kept as unknown into API property groups, so that
 * older settings appear in the same form as native ones. GetProperties tries the base class first
 * and falls back to ConvertOlderBlocks, which places typed blocks on the kept ones and hands them
 * to the Convert methods. Those read fields by byte offset from records and add groups under the
 * caller's root through AddGroup. They share a running group number, a per-thread mark for values
 * that could not be stored, and a cached model extent. Displacement results take their load mark
 * and scale from the same kept blocks.
 */
#include "XJOXJFInterfaceCorvex6.h"

#include "XJOBoundingBox.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJONavigation.h"
#include "XJOPlane.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOTolerance.h"
#include "XJOXJFAppBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFTextureBlock.h"

#include <cfloat>
#include <climits>
#include <memory>
#include <new>
#include <string>

// API property IDs of the groups made here.
namespace XJFCorvex6IDs
{
const int XJ_PB_AC_ANIMATION_RUNNING = 3002;
const int XJ_PB_AC_CYCLE = 3004;
const int XJ_PB_AC_PARTICLE_ANIMATION = 3005;
const int XJ_PB_CL_AUTO_DESCRIPTION = 9017;
const int XJ_PB_CL_DRAW_TICKMARKS = 9028;
const int XJ_PB_CL_TEXTURED_FRINGES = 9013;
const int XJ_PB_CP_COMPUTE_GRID = 13006;
const int XJ_PB_CP_RELATIVE_GRID_SPACING = 13008;
const int XJ_PB_CS_ENABLE_PLANE = 10005;
const int XJ_PB_FG_MODE_SHAPE_BOUNCE = 12020;
const int XJ_PB_FG_MODE_SHAPE_ONLY_POSITIVE = 12021;
const int XJ_PB_FS_SHOW_BBOX_ANNOTATIONS = 6006;
const int XJ_PB_FS_SHOW_BOUNDING_BOX = 6005;
const int XJ_PB_FS_SHOW_UNDEFORMED_MODEL = 6003;
const int XJ_PB_MI_ENABLE_MIRRORING = 17001;
const int XJ_PB_MI_REFLECTIVE_SYMMETRY = 17002;
const int XJ_PB_MI_SHOW_PLANE_1 = 17004;
const int XJ_PB_MI_SHOW_PLANE_2 = 17005;
const int XJ_PB_NS_ALLOW_WALK = 4005;
const int XJ_PB_NS_ALLOW_ZOOM = 4004;
const int XJ_PB_PA_CONTOUR_COLOR_BY_SCALAR = 16044;
const int XJ_PB_PA_CONTOUR_LINES = 16042;
const int XJ_PB_PA_DIFFERENT_FRONT_AND_BACK = 16037;
const int XJ_PB_PA_DISPLACEMENTS = 16003;
const int XJ_PB_PA_DRAW_FRINGE_COLORS = 16038;
const int XJ_PB_PA_DRAW_NORMALS = 16007;
const int XJ_PB_PA_DRAW_VECTORS = 16048;
const int XJ_PB_PA_DRAW_VECTOR_ARROW_HEADS = 16049;
const int XJ_PB_PA_LIGHTING = 16014;
const int XJ_PB_PA_MESH = 16006;
const int XJ_PB_PA_OUTLINE_MESH = 16011;
const int XJ_PB_PA_OUTLINE_MESH_PART_COLOR = 16012;
const int XJ_PB_PA_SHOW_REFERENCED_NODES_ONLY = 16008;
const int XJ_PB_PA_SMOOTH = 16005;
const int XJ_PB_PA_TRANSPARENT = 16013;
const int XJ_PB_PA_TX_AUTO_IMAGE_SCALE = 16116;
const int XJ_PB_PA_TX_ENABLE_TM = 16100;
const int XJ_PB_PA_TX_ENVIRONMENTMAPPING = 16101;
const int XJ_PB_PA_TX_TEXTURE_DECAL = 16102;
const int XJ_PB_PA_TX_TEXTURE_TILE = 16104;
const int XJ_PB_PA_VISIBLE = 16001;
const int XJ_PB_PT_BACKWARD = 15005;
const int XJ_PB_PT_FORWARD = 15004;
const int XJ_PB_SA_AUTO_FULL_RANGE = 7001;
const int XJ_PB_SA_FILTER = 7002;
const int XJ_PB_TA_INCREMENTAL = 15503;
const int XJ_PB_TA_SHOW_START_POSITION = 15520;
const int XJ_PB_TA_SHOW_TAIL = 15509;
const int XJ_PB_TA_SHOW_TRACE = 15501;
const int XJ_PB_VA_AUTO_SCALE = 8007;
const int XJ_PB_VA_CLAMP = 8010;
const int XJ_PB_VA_FILTER = 8013;
const int XJ_PB_VA_SHOW_ONLY_REF_NODES = 8006;
const int XJ_PB_VA_SHOW_VECTORS = 8001;
const int XJ_PB_VS_AUTO_CLIP = 1004;
const int XJ_PB_VS_AX_SHOW_FIXED = 1080;
const int XJ_PB_VS_AX_SHOW_ORIGIN = 1081;
const int XJ_PB_VS_DS_SMOOTH_LINES = 1060;
const int XJ_PB_VS_DS_SMOOTH_POINTS = 1061;
const int XJ_PB_VS_FG_ENABLE_FOG = 1301;
const int XJ_PB_VS_IB_SHOW = 1020;
const int XJ_PB_VS_IB_SHOW_MODEL_NAMES = 1023;
const int XJ_PB_VS_IB_SHOW_RESULT_INFO = 1027;
const int XJ_PB_VS_IB_SHOW_VIEW_TITLE = 1022;
const int XJ_PB_VS_PERSPECTIVE_PROJECTION = 1003;
const int XJ_PB_VS_RS_DITHERING = 1040;
const int XJ_PB_VS_RS_FAST_TRANSPARENT = 1048;
const int XJ_PB_VS_RS_USE_ZBUFFER = 1041;
const int XJ_PB_VS_SHOW_LEGEND = 1010;
const int XJ_PB_VS_SHOW_ROTATION_POINT = 1011;
const int XJ_PB_VS_SHOW_STATE_INFO = 1012;
const int XJ_PB_VS_SHOW_TITLE = 1002;
const int XJ_PC_BG_BOTTOM_LEFT_COLOR = 2006;
const int XJ_PC_BG_BOTTOM_RIGHT_COLOR = 2007;
const int XJ_PC_BG_CENTER_COLOR = 2003;
const int XJ_PC_BG_TOP_LEFT_COLOR = 2004;
const int XJ_PC_BG_TOP_RIGHT_COLOR = 2005;
const int XJ_PC_CL_ABOVE_COLOR = 9004;
const int XJ_PC_CL_BELOW_COLOR = 9003;
const int XJ_PC_CL_UNDEFINED_COLOR = 9002;
const int XJ_PC_FS_BOUNDING_BOX_COLOR = 6007;
const int XJ_PC_FS_UNDEFORMED_COLOR = 6004;
const int XJ_PC_LL_BOTTOM_COLOR = 9502;
const int XJ_PC_LL_TOP_COLOR = 9501;
const int XJ_PC_PA_AMBIENT_FRONT = 16025;
const int XJ_PC_PA_CONTOUR_SINGLE_COLOR = 16046;
const int XJ_PC_PA_DIFFUSE_FRONT = 16026;
const int XJ_PC_PA_EMISSIVE_FRONT = 16028;
const int XJ_PC_PA_SPECULAR_FRONT = 16027;
const int XJ_PC_VA_VECTOR_COLOR = 8005;
const int XJ_PC_VS_DS_MESH_COLOR = 1064;
const int XJ_PC_VS_DS_OUTLINE_MESH_COLOR = 1065;
const int XJ_PC_VS_DS_TEXT_COLOR = 1066;
const int XJ_PF_CL_RANGE_MAX = 9012;
const int XJ_PF_CL_RANGE_MIN = 9011;
const int XJ_PF_CP_GRID_SPACING = 13007;
const int XJ_PF_CS_PLANE_A = 10001;
const int XJ_PF_CS_PLANE_D = 10004;
const int XJ_PF_IS_ISO_SCALAR_VALUE = 14002;
const int XJ_PF_MI_PLANE_1_A = 17006;
const int XJ_PF_MI_PLANE_1_D = 17009;
const int XJ_PF_MI_PLANE_2_A = 17010;
const int XJ_PF_MI_PLANE_2_D = 17013;
const int XJ_PF_NS_ZOOM_FACTOR = 4003;
const int XJ_PF_SA_VISIBLE_RANGE_MAX = 7006;
const int XJ_PF_SA_VISIBLE_RANGE_MIN = 7005;
const int XJ_PF_VA_ARROW_SIZE = 8002;
const int XJ_PF_VA_CLAMP_RANGE_MAX = 8012;
const int XJ_PF_VA_CLAMP_RANGE_MIN = 8011;
const int XJ_PF_VA_MAX_VECTOR_MODEL_EXT_RAT = 8008;
const int XJ_PF_VA_VISIBLE_RANGE_MAX = 8015;
const int XJ_PF_VA_VISIBLE_RANGE_MIN = 8014;
const int XJ_PF_VS_CLIP_BACK = 1006;
const int XJ_PF_VS_CLIP_FRONT = 1005;
const int XJ_PF_VS_DS_MESH_FACTOR = 1062;
const int XJ_PF_VS_FG_LIN_FOG_RANGE = 1304;
const int XJ_PF_VS_FG_LIN_FOG_START = 1303;
const int XJ_PI_AC_FIRST_FRAME_DELAY = 3006;
const int XJ_PI_AC_FRAME_CHANGE_DELAY = 3008;
const int XJ_PI_AC_LAST_FRAME_DELAY = 3007;
const int XJ_PI_AC_NUM_ANIMATION_FRAMES = 3001;
const int XJ_PI_AF_FRAME_INDEX = 3502;
const int XJ_PI_AF_FRAME_SET_INDEX = 3501;
const int XJ_PI_AF_NUM_PARTICLE_STEPS = 3503;
const int XJ_PI_BG_TYPE = 2001;
const int XJ_PI_CL_DRAW_ABOVE_BELOW_COLORS = 9005;
const int XJ_PI_CL_LEGEND_MODE = 9010;
const int XJ_PI_CL_MAX_NUM_TICKMARKS = 9019;
const int XJ_PI_CL_NUM_INTERP_CONT_LEVELS = 9030;
const int XJ_PI_CL_NUM_LEVELS = 9001;
const int XJ_PI_FG_FEM_MODEL_IDS = 12003;
const int XJ_PI_FG_MODE_SHAPE_INTERPOLATE_SCL = 12023;
const int XJ_PI_FG_NUM_INTERSTATE_FRAMES = 12016;
const int XJ_PI_FG_NUM_MODE_SHAPE_FRAMES = 12014;
const int XJ_PI_FG_STATE_IDS = 12002;
const int XJ_PI_FG_TRANSFORMATION_RESULT_IDS = 12013;
const int XJ_PI_FG_VISIBILITY_RESULT_ID = 12012;
const int XJ_PI_MI_NUM_PASSES = 17003;
const int XJ_PI_PA_ALPHA_FRONT = 16030;
const int XJ_PI_PA_CONTOUR_LINE_WIDTH = 16045;
const int XJ_PI_PA_DRAW_STYLE = 16002;
const int XJ_PI_PA_FRINGES_TYPE = 16039;
const int XJ_PI_PA_LINE_WIDTH = 16016;
const int XJ_PI_PA_MESH_LINE_WIDTH = 16019;
const int XJ_PI_PA_POINT_SIZE = 16015;
const int XJ_PI_PA_SHININESS_FRONT = 16029;
const int XJ_PI_PA_TX_TEXTURE_PLANE = 16107;
const int XJ_PI_PT_MAX_NUM_POINTS = 15006;
const int XJ_PI_PT_METHOD = 15002;
const int XJ_PI_SA_NUM_CONTOUR_LEVELS = 7009;
const int XJ_PI_TA_DRAW_STYLE = 15502;
const int XJ_PI_TA_TAIL_DRAW_STYLE = 15510;
const int XJ_PI_TA_TAIL_LINE_WIDTH = 15513;
const int XJ_PI_TA_TAIL_POINT_SIZE = 15514;
const int XJ_PI_VA_COLOR_MODE = 8004;
const int XJ_PI_VA_LINE_WIDTH = 8003;
const int XJ_PI_VS_MOVE_AS_MODE = 1013;
const int XJ_PI_VS_STATE_INFO_TYPE = 1007;
const int XJ_PM_NS_NAVIGATION_MATRIX = 4001;
const int XJ_PR_CP_MAP_SCALAR_RES_ID = 13004;
const int XJ_PR_CP_MAP_VECTOR_RES_ID = 13005;
const int XJ_PR_FG_CONTOUR_RESULT_ID = 12008;
const int XJ_PR_FG_FRINGE_RESULT_ID = 12007;
const int XJ_PR_FG_VECTOR_RESULT_IDS = 12010;
const int XJ_PR_IS_ISO_SCALAR_RESULT_ID = 14003;
const int XJ_PR_IS_MAP_SCALAR_RESULT_ID = 14004;
const int XJ_PR_IS_MAP_VECTOR_RESULT_ID = 14005;
const int XJ_PR_PT_MAP_SCALAR_RES_ID = 15008;
const int XJ_PR_PT_TRACE_VECTOR_ID = 15007;
const int XJ_PS_CL_DESCRIPTION = 9016;
const int XJ_PS_PA_TX_TEXTURE_IMAGE_NAME = 16106;
const int XJ_PS_VS_VIEW_TITLE = 1001;
const int XJ_PV_CP_NORMAL = 13003;
const int XJ_PV_CP_POSITION = 13002;
const int XJ_PV_NS_ROTATION_POINT = 4008;
const int XJ_PV_PT_START_POSITION = 15003;
// The B and C coefficients sit between the A and D values above, so each plane takes four numbers
// in a row, such as 10001 to 10004 for A, B, C and D.
const int XJ_PF_CS_PLANE_B = 10002;
const int XJ_PF_CS_PLANE_C = 10003;
const int XJ_PF_MI_PLANE_1_B = 17007;
const int XJ_PF_MI_PLANE_1_C = 17008;
const int XJ_PF_MI_PLANE_2_B = 17011;
const int XJ_PF_MI_PLANE_2_C = 17012;
} // namespace XJFCorvex6IDs

namespace XJFCorvex6Impl
{
namespace id = XJFCorvex6IDs;

// A float above this is the format's "undefined".
const float kDefined = 2.99e38f;

// The float with its fraction cut off; 0 where no int can hold it.
int Trunc(float v)
{
    // Converting a float that does not fit in an int is undefined in C++, so the range is tested
    // first. 2147483520 is the largest float below 2 to the power 31. NaN fails both comparisons
    // and gives 0. Examples: 254.9 gives 254, -1.5 gives -1, 3e9 gives 0.
    return v > -2147483520.0f && v < 2147483520.0f ? static_cast<int>(v) : 0;
}

// Wraps instead of clamping: 255 stays 255, 256 becomes 0 and -1 becomes 255.
uint8_t LowByte(int v)
{
    return static_cast<uint8_t>(v & 0xff);
}

// Three floats from 0 to 1 at offset, as bytes.
XJColor Color(const XJFAppRecord& r, int offset)
{
    // Each part is cut, not rounded: 0.5 gives 127.5 and so 127, while 1.0 gives 255. An undefined
    // part is far outside the int range after scaling, so Trunc makes it 0.
    return XJColor(LowByte(Trunc(r.GetFloat(offset) * 255.0f)),
                   LowByte(Trunc(r.GetFloat(offset + 4) * 255.0f)),
                   LowByte(Trunc(r.GetFloat(offset + 8) * 255.0f)));
}

// Takes three floats in a row, unscaled; offset 392 reads 392, 396 and 400.
XJVector Vector(const XJFAppRecord& r, int offset)
{
    return XJVector(r.GetFloat(offset), r.GetFloat(offset + 4), r.GetFloat(offset + 8));
}

// Set when a converter could not store a value (out of memory): the
// conversion then fails instead of handing out a group with a setting lost.
thread_local bool t_valueLost = false;

// Latches the first failure: a later success does not clear it. A converter sets the mark to false
// at its start, wraps its setters in Keep, and lets ValuesStored read the mark at the end. The
// mark is per thread, so conversions running on different threads do not see each other's
// failures.
void Keep(bool stored)
{
    t_valueLost = t_valueLost || !stored;
}

// For a setting copied straight from a record field; Bool below is for one that is computed or
// fixed.
void Flag(XJPropertyGroupAPI* g, int id, const XJFAppRecord& r, int offset)
{
    Keep(g->SetBool(id, r.GetFlag(offset) ? 1 : 0, true));
}

void Bool(XJPropertyGroupAPI* g, int id, bool on)
{
    Keep(g->SetBool(id, on ? 1 : 0, true));
}

// Stands in where an item has to name a result but no result number is read from its record.
// Isosurfaces and trace vectors use it unconditionally; cut planes and the scalar mapping of
// traces use it once a matching result block has been counted.
const XJResultID kFirstResult(1, -1);

// The legend level colours a fresh legend has, on a 0 to 255 scale.
const int kDefaultLevels[16][3] = {{0, 0, 255},   {0, 125, 255}, {0, 170, 255}, {0, 215, 255},
                                   {0, 255, 255}, {0, 255, 195}, {0, 255, 130}, {0, 255, 65},
                                   {75, 255, 0},  {150, 255, 0}, {220, 255, 0}, {255, 255, 0},
                                   {255, 215, 0}, {255, 170, 0}, {255, 125, 0}, {255, 0, 0}};

// A kept block is matched by both its kind and its ID, so these must equal the IDs in the file.
// Part attributes are looked up with ID 0 instead, written out at their two uses.
const int kSettingsID = 1002;
const int kItemsID = 1001;
const int kBoxStringID = 20004;

// A block of class T placed on a kept unknown block; null when it cannot
// be made (*pMade false) or placed (the block's error, if any, in *pError).
template <class T>
std::unique_ptr<T> Place(XJFParser* pParser, XJFUnknownBlock* pKept, XJError* pError, bool* pMade)
{
    // The nothrow form turns a failed allocation into null, which lets the caller tell it from a
    // block that was made but could not be placed.
    std::unique_ptr<T> block(new (std::nothrow) T(pParser, 1));
    *pMade = block != nullptr;
    if (block && !block->Reparse(pKept))
    {
        // The error lives in the block, so it has to be copied out before reset destroys the
        // block.
        block->GetError(*pError, false);
        block.reset();
    }
    return block;
}
} // namespace XJFCorvex6Impl

// A null m_pModelExtent means the extent has not been found yet; GetModelExtent fills it on first
// success. The group counter starts at 0 and is shared by the converters.
XJAUInterfaceXJFCorvex6::XJAUInterfaceXJFCorvex6(XJCorvexAPIInstance* instance)
    : XJDataXJFInterface(instance), m_iGroupCounter(0), m_iNumModeShapeFrames(0),
      m_pModelExtent(nullptr)
{
    SetClassName("XJAUInterfaceXJFCorvex6");
}

XJAUInterfaceXJFCorvex6::~XJAUInterfaceXJFCorvex6()
{
    // The box was released from a unique_ptr in GetModelExtent, so this object owns it. Deleting
    // null is harmless when no box was found.
    delete m_pModelExtent;
}

// The new object takes nothing over from this one: counter, frame count and extent start afresh.
// Null comes back when memory runs out or when the new object has no parser or no block database,
// so callers must test the result.
XJDataInterface* XJAUInterfaceXJFCorvex6::CreateInstance(XJCorvexAPIInstance* instance)
{
    XJAUInterfaceXJFCorvex6* copy = new (std::nothrow) XJAUInterfaceXJFCorvex6(instance);
    if (copy && (!copy->GetParser() || !copy->GetParser()->GetBlockDB()))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// A base class that returns true ends the matter, and older blocks are not looked at. Otherwise
// the conversion empties the property root before filling it, so nothing the base class left there
// gets mixed in.
bool XJAUInterfaceXJFCorvex6::GetProperties(XJPropertyGroupAPI* properties)
{
    if (XJDataXJFInterface::GetProperties(properties))
        return true;
    return GetCorvex6xProperties(properties);
}

// The targets become the group's target IDs in the order given, so {1, 0, 1, 3} sets four of them.
// Null means an error has already been set, and the converters then just return false. The result
// is borrowed: the local XJRef lets go on return, and callers go on filling the group through
// root's hold on it.
XJPropertyGroupAPI* XJAUInterfaceXJFCorvex6::AddGroup(XJPropertyGroupAPI* root, int type,
                                                      std::initializer_list<int> targets,
                                                      const char* method)
{
    XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI());
    // The number of target IDs has to be set before the loop below writes them by index.
    if (!group || !group->SetGroupType(type) ||
        !group->SetNumTargetIDs(static_cast<int>(targets.size())))
    {
        SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        return nullptr;
    }
    int index = 0;
    for (int target : targets)
        group->SetTargetID(index++, target);
    // The counter runs on across converters and repeated conversions, so two groups made by one
    // object do not share an ID. The number is used up even if root then refuses the group.
    group->SetId(m_iGroupCounter++);
    if (!root->AddGroup(group.Get()))
    {
        SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        return nullptr;
    }
    return group.Get();
}

// Called as the last step of a converter, since it reports on the values stored since that
// converter cleared the mark. The groups already under root stay there when it fails.
bool XJAUInterfaceXJFCorvex6::ValuesStored(const char* method)
{
    if (!XJFCorvex6Impl::t_valueLost)
        return true;
    return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
}

// Tells apart the ways Place can return null. No block made is an allocation failure, a block that
// left an error has that error passed on, and a block that failed silently gets the general format
// error. Each path returns false so that callers can return the result directly.
bool XJAUInterfaceXJFCorvex6::PlaceFailed(const char* method, bool made, const XJError& error)
{
    if (!made)
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    // The "&& false" fixes the result at false whatever SetErrorFrom returns.
    if (XJError::IsError(&error))
        return SetErrorFrom(XJ_ERROR_LOCATION(method), error) && false;
    return SetError(XJ_ERROR_LOCATION(method), kErrXJF);
}

// The lists the conversions keep are standard containers: running out of
// memory there is told like any other allocation failure, never thrown at
// the caller.
bool XJAUInterfaceXJFCorvex6::GetCorvex6xProperties(XJPropertyGroupAPI* root)
{
    try
    {
        return ConvertOlderBlocks(root);
    }
    catch (const std::bad_alloc&)
    {
        return SetError(XJ_ERROR_LOCATION("XJAUInterfaceXJFCorvex6::GetCorvex6xProperties"),
                        kErrAllocationFailed);
    }
}

// Settings are placed first because the items and part attributes draw on them, but their own
// groups are added last. A null root, a missing parser or a file without unknown blocks gives
// false with no error set here. When a later step fails, groups added up to then remain in root.
bool XJAUInterfaceXJFCorvex6::ConvertOlderBlocks(XJPropertyGroupAPI* root)
{
    using namespace XJFCorvex6Impl;
    const char* const kLoc = "XJAUInterfaceXJFCorvex6::GetCorvex6xProperties";
    if (!root)
        return false;
    // Clearing comes before the parser checks, so root ends up empty even when there turns out to
    // be nothing to convert.
    root->RemoveAllSubGroups();
    root->RemoveAllValues();
    XJFParser* pParser = GetParser();
    if (!pParser || !pParser->GetBlockDB() ||
        pParser->GetBlockDB()->GetNumBlocks(XJF_BLOCK_UNKNOWN) == 0)
        return false;
    root->SetGroupType(100);
    root->SetId(1);

    XJError error;
    bool made = true;
    std::unique_ptr<XJFSettingsBlock> settings;
    const std::vector<XJFUnknownBlock*> kept =
        XJFFindAppBlocks(pParser, XJF_BLOCK_SETTINGS, kSettingsID);
    // Just the first matching settings block is used. Having none is allowed: settings stays null
    // and the steps below cope with that or fail by their own rules.
    if (!kept.empty())
    {
        settings = Place<XJFSettingsBlock>(pParser, kept.front(), &error, &made);
        if (!settings)
            return PlaceFailed(kLoc, made, error);
    }
    const std::vector<XJFUnknownBlock*> items =
        XJFFindAppBlocks(pParser, XJF_BLOCK_ITEMS, kItemsID);
    if (!items.empty())
    {
        std::unique_ptr<XJFItemsBlock> block =
            Place<XJFItemsBlock>(pParser, items.front(), &error, &made);
        if (!block)
            return PlaceFailed(kLoc, made, error);
        // ConvertItems needs the settings, so an items block in a file without a settings block
        // makes the whole conversion fail here.
        if (!ConvertItems(block.get(), root, settings.get()))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF);
    }
    // Unlike settings and items, every matching part attributes block is converted, not just the
    // first.
    for (XJFUnknownBlock* pKept : XJFFindAppBlocks(pParser, XJF_BLOCK_PARTATTRIBUTES, 0))
    {
        std::unique_ptr<XJFPartAttributesBlock> block =
            Place<XJFPartAttributesBlock>(pParser, pKept, &error, &made);
        if (!block)
            return PlaceFailed(kLoc, made, error);
        if (!ConvertAttributes(block.get(), settings.get(), root))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF);
    }
    // The three steps run in order and stop at the first that fails. Each requires its own record,
    // so a settings block that lacks, say, the first vector record fails the conversion. With no
    // settings block they are skipped and the result is still true.
    if (settings)
    {
        if (!ConvertScalarSettings(settings.get(), root) ||
            !ConvertVectorSettings(settings.get(), root) ||
            !ConvertCorvex6Settings(settings.get(), root))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF);
    }
    return true;
}

// Maps the main settings record to one group per subject: view, background, animation, navigation,
// extras, mirroring, frame contents and a last group of free values. The variable g is reused for
// the group being filled, so a setter must stay below the AddGroup call it belongs to.
bool XJAUInterfaceXJFCorvex6::ConvertCorvex6Settings(XJFSettingsBlock* settings,
                                                     XJPropertyGroupAPI* root)
{
    using namespace XJFCorvex6Impl;
    const char* const kLoc = "XJAUInterfaceXJFCorvex6::ConvertCorvex6Settings";
    // Cleared here so that ValuesStored at the end answers for this converter alone and not for a
    // failure left by an earlier one on the same thread.
    t_valueLost = false;
    if (!settings || !root || !settings->ReadBlock() || !settings->GetCorvexSettings())
        return false;
    const XJFAppRecord& c = *settings->GetCorvexSettings();
    XJDatabaseMetaData meta(nullptr);
    if (!GetMetaData(&meta, nullptr))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);

    XJPropertyGroupAPI* g = AddGroup(root, 101, {1}, kLoc);
    if (!g)
        return false;
    // The title is switched on only together with a real name; with a blank or missing geometry
    // name neither property is set.
    if (meta.m_apFEMGeometryInfo.GetNumItems() > 0 && meta.m_apFEMGeometryInfo[0] &&
        !meta.m_apFEMGeometryInfo[0]->m_sName.IsBlank())
    {
        Keep(g->SetString(id::XJ_PS_VS_VIEW_TITLE, meta.m_apFEMGeometryInfo[0]->m_sName, true));
        Bool(g, id::XJ_PB_VS_SHOW_TITLE, true);
    }
    Flag(g, id::XJ_PB_VS_PERSPECTIVE_PROJECTION, c, 304);
    Flag(g, id::XJ_PB_VS_AUTO_CLIP, c, 308);
    Flag(g, id::XJ_PB_VS_SHOW_LEGEND, c, 136);
    Flag(g, id::XJ_PB_VS_SHOW_ROTATION_POINT, c, 32);
    Flag(g, id::XJ_PB_VS_SHOW_STATE_INFO, c, 8);
    // Values 1 to 4 pass unchanged and others, such as 7 or -1, become 0.
    const int move = c.GetInt(44);
    Keep(g->SetInt(id::XJ_PI_VS_MOVE_AS_MODE, move >= 1 && move <= 4 ? move : 0, true));
    Flag(g, id::XJ_PB_VS_IB_SHOW, c, 4);
    Flag(g, id::XJ_PB_VS_RS_DITHERING, c, 276);
    Flag(g, id::XJ_PB_VS_RS_USE_ZBUFFER, c, 272);
    Flag(g, id::XJ_PB_VS_RS_FAST_TRANSPARENT, c, 40);
    Flag(g, id::XJ_PB_VS_DS_SMOOTH_LINES, c, 292);
    Flag(g, id::XJ_PB_VS_DS_SMOOTH_POINTS, c, 300);
    // The record has one mesh colour, which serves both the mesh and the outline mesh. The axis
    // flag at 12 is shared by two properties in the same way.
    Keep(g->SetColor(id::XJ_PC_VS_DS_MESH_COLOR, Color(c, 112), true));
    Keep(g->SetColor(id::XJ_PC_VS_DS_OUTLINE_MESH_COLOR, Color(c, 112), true));
    Keep(g->SetColor(id::XJ_PC_VS_DS_TEXT_COLOR, Color(c, 100), true));
    Flag(g, id::XJ_PB_VS_AX_SHOW_FIXED, c, 12);
    Flag(g, id::XJ_PB_VS_AX_SHOW_ORIGIN, c, 12);
    Flag(g, id::XJ_PB_VS_FG_ENABLE_FOG, c, 320);
    Keep(g->SetFloat(id::XJ_PF_VS_FG_LIN_FOG_START, c.GetFloat(324), true));
    // The record keeps the two ends of the fog, the property a start and a length. Ends of 0.25
    // and 0.75 give a start of 0.25 and a range of 0.5.
    Keep(g->SetFloat(id::XJ_PF_VS_FG_LIN_FOG_RANGE, c.GetFloat(328) - c.GetFloat(324), true));
    // The clip distances are stored as fractions of the model size: 0.5 with an extent of 200
    // gives 100. When no extent can be found GetModelExtent returns FLT_MAX, so the products
    // become huge rather than zero.
    const float extent = GetModelExtent();
    Keep(g->SetFloat(id::XJ_PF_VS_CLIP_FRONT, c.GetFloat(332) * extent, true));
    Keep(g->SetFloat(id::XJ_PF_VS_CLIP_BACK, c.GetFloat(336) * extent, true));
    // An undefined factor leaves the property unset instead of storing the marker value as a real
    // width.
    if (!(c.GetFloat(948) > kDefined))
        Keep(g->SetFloat(id::XJ_PF_VS_DS_MESH_FACTOR, c.GetFloat(948), true));
    Keep(g->SetInt(id::XJ_PI_VS_STATE_INFO_TYPE, 3, true));
    Bool(g, id::XJ_PB_VS_IB_SHOW_VIEW_TITLE, false);
    Bool(g, id::XJ_PB_VS_IB_SHOW_MODEL_NAMES, false);
    Bool(g, id::XJ_PB_VS_IB_SHOW_RESULT_INFO, true);

    g = AddGroup(root, 102, {1}, kLoc);
    if (!g)
        return false;
    const int bg = c.GetInt(48);
    // The stored type is limited to 0 to 4, but the switch below tests the raw number. A value of
    // 9 is therefore stored as type 0 with no colour set at all, whereas a real 0 also sets the
    // centre colour.
    Keep(g->SetInt(id::XJ_PI_BG_TYPE, bg >= 1 && bg <= 4 ? bg : 0, true));
    // Each colour takes three floats, hence the steps of 12. What a colour applies to depends on
    // the type: the second one is the top left for type 1, the centre for types 2 and 4, and the
    // bottom right for type 3.
    const XJColor c1 = Color(c, 52), c2 = Color(c, 64), c3 = Color(c, 76), c4 = Color(c, 88);
    switch (bg)
    {
    case 0:
        Keep(g->SetColor(id::XJ_PC_BG_CENTER_COLOR, c1, true));
        break;
    case 1:
        Keep(g->SetColor(id::XJ_PC_BG_BOTTOM_LEFT_COLOR, c1, true));
        Keep(g->SetColor(id::XJ_PC_BG_TOP_LEFT_COLOR, c2, true));
        break;
    case 2:
        Keep(g->SetColor(id::XJ_PC_BG_BOTTOM_LEFT_COLOR, c1, true));
        Keep(g->SetColor(id::XJ_PC_BG_CENTER_COLOR, c2, true));
        Keep(g->SetColor(id::XJ_PC_BG_TOP_LEFT_COLOR, c3, true));
        break;
    case 3:
        Keep(g->SetColor(id::XJ_PC_BG_BOTTOM_LEFT_COLOR, c1, true));
        Keep(g->SetColor(id::XJ_PC_BG_BOTTOM_RIGHT_COLOR, c2, true));
        Keep(g->SetColor(id::XJ_PC_BG_TOP_LEFT_COLOR, c3, true));
        Keep(g->SetColor(id::XJ_PC_BG_TOP_RIGHT_COLOR, c4, true));
        break;
    case 4:
        // The first colour fills all four corners and the second the centre, so this type needs
        // just two of the four.
        Keep(g->SetColor(id::XJ_PC_BG_BOTTOM_LEFT_COLOR, c1, true));
        Keep(g->SetColor(id::XJ_PC_BG_BOTTOM_RIGHT_COLOR, c1, true));
        Keep(g->SetColor(id::XJ_PC_BG_TOP_LEFT_COLOR, c1, true));
        Keep(g->SetColor(id::XJ_PC_BG_TOP_RIGHT_COLOR, c1, true));
        Keep(g->SetColor(id::XJ_PC_BG_CENTER_COLOR, c2, true));
        break;
    default:
        break;
    }

    g = AddGroup(root, 103, {1}, kLoc);
    if (!g)
        return false;
    const bool particles = c.GetInt(864) != 0;
    Flag(g, id::XJ_PB_AC_PARTICLE_ANIMATION, c, 864);
    // A particle animation counts as running even when the ordinary animation field at 608 is off.
    Bool(g, id::XJ_PB_AC_ANIMATION_RUNNING, c.GetFlag(608) || particles);
    Flag(g, id::XJ_PB_AC_CYCLE, c, 784);
    // The factor 1000 is applied before the fraction is cut, so 1.5 becomes 1500 and 0.25 becomes
    // 250.
    Keep(g->SetInt(id::XJ_PI_AC_FIRST_FRAME_DELAY, Trunc(1000.0f * c.GetFloat(792)), true));
    Keep(g->SetInt(id::XJ_PI_AC_LAST_FRAME_DELAY, Trunc(1000.0f * c.GetFloat(796)), true));
    // Turns a rate into a delay by integer division: 25 gives 40 and 30 gives 33. The test keeps
    // out a division by zero and negative delays; the property is then left unset.
    if (c.GetInt(788) > 0)
        Keep(g->SetInt(id::XJ_PI_AC_FRAME_CHANGE_DELAY, 1000 / c.GetInt(788), true));
    if (particles)
    {
        // A particle animation runs within a single frame, so the frame count is 1 and that frame
        // gets its own group, with 100 steps. The IDs {1, 0} extend the parent's {1} by the frame
        // index.
        Keep(g->SetInt(id::XJ_PI_AC_NUM_ANIMATION_FRAMES, 1, true));
        XJPropertyGroupAPI* f = AddGroup(root, 104, {1, 0}, kLoc);
        if (!f)
            return false;
        Keep(f->SetInt(id::XJ_PI_AF_FRAME_SET_INDEX, 0, true));
        Keep(f->SetInt(id::XJ_PI_AF_FRAME_INDEX, 0, true));
        Keep(f->SetInt(id::XJ_PI_AF_NUM_PARTICLE_STEPS, 100, true));
    }

    g = AddGroup(root, 105, {1}, kLoc);
    if (!g)
        return false;
    Keep(g->SetFloat(id::XJ_PF_NS_ZOOM_FACTOR, 1.0f, true));
    Keep(g->SetVector(id::XJ_PV_NS_ROTATION_POINT, Vector(c, 428), true));
    // Walking and zooming are opposites that hang on the field at 304, the same one that turns on
    // the perspective projection. With 0 there, zooming is allowed and walking is not.
    Bool(g, id::XJ_PB_NS_ALLOW_ZOOM, c.GetInt(304) == 0);
    Flag(g, id::XJ_PB_NS_ALLOW_WALK, c, 304);
    bool allDefined = true;
    // Checks the nine floats of the three vectors at 392, 404 and 416. One undefined value is
    // enough to leave the matrix unset, and XJLookAt is then not called; it can also turn the
    // vectors down itself.
    for (int offset = 392; offset < 428; offset += 4)
        allDefined = allDefined && !(c.GetFloat(offset) > kDefined);
    XJMatrix4 lookAt;
    if (allDefined && XJLookAt(Vector(c, 392), Vector(c, 404), Vector(c, 416), lookAt))
        Keep(g->SetMatrix(id::XJ_PM_NS_NAVIGATION_MATRIX, lookAt, true));

    g = AddGroup(root, 107, {1}, kLoc);
    if (!g)
        return false;
    Flag(g, id::XJ_PB_FS_SHOW_UNDEFORMED_MODEL, c, 24);
    Keep(g->SetColor(id::XJ_PC_FS_UNDEFORMED_COLOR, Color(c, 124), true));
    Flag(g, id::XJ_PB_FS_SHOW_BOUNDING_BOX, c, 20);
    // The annotations and the magenta box colour are fixed here; no field is read for them.
    Bool(g, id::XJ_PB_FS_SHOW_BBOX_ANNOTATIONS, true);
    Keep(g->SetColor(id::XJ_PC_FS_BOUNDING_BOX_COLOR, XJColor(255, 0, 255), true));

    g = AddGroup(root, 120, {1}, kLoc);
    if (!g)
        return false;
    Flag(g, id::XJ_PB_MI_ENABLE_MIRRORING, c, 804);
    Flag(g, id::XJ_PB_MI_REFLECTIVE_SYMMETRY, c, 812);
    Keep(g->SetInt(id::XJ_PI_MI_NUM_PASSES, c.GetInt(808), true));
    Flag(g, id::XJ_PB_MI_SHOW_PLANE_1, c, 816);
    Flag(g, id::XJ_PB_MI_SHOW_PLANE_2, c, 820);
    // The order must follow the record, where the eight floats stand in a row from 824. Index 5,
    // for example, reads 844 and sets the B coefficient of the second plane.
    const int planeIDs[8] = {id::XJ_PF_MI_PLANE_1_A, id::XJ_PF_MI_PLANE_1_B, id::XJ_PF_MI_PLANE_1_C,
                             id::XJ_PF_MI_PLANE_1_D, id::XJ_PF_MI_PLANE_2_A, id::XJ_PF_MI_PLANE_2_B,
                             id::XJ_PF_MI_PLANE_2_C, id::XJ_PF_MI_PLANE_2_D};
    for (int i = 0; i < 8; ++i)
        Keep(g->SetFloat(planeIDs[i], c.GetFloat(824 + 4 * i), true));

    // Without any state there is nothing to show in a frame, so the group is left out and
    // m_iNumModeShapeFrames keeps its earlier value.
    if (meta.m_apStateInfo.GetNumItems() > 0)
    {
        g = AddGroup(root, 114, {1}, kLoc);
        if (!g)
            return false;
        // With the animation field at 608 below 1 just the first state is listed, otherwise all of
        // them. The list is known not to be empty here, so index 0 exists.
        const int states = c.GetInt(608) < 1 ? 1 : meta.m_apStateInfo.GetNumItems();
        // Several IDs go under one property ID, which is why this setter passes false as its last
        // argument where the others pass true.
        for (int i = 0; i < states; ++i)
            if (meta.m_apStateInfo[i])
                Keep(g->SetInt(id::XJ_PI_FG_STATE_IDS, meta.m_apStateInfo[i]->m_iID, false));
        if (meta.m_apFEMModelInfo.GetNumItems() > 0 && meta.m_apFEMModelInfo[0])
            Keep(g->SetInt(id::XJ_PI_FG_FEM_MODEL_IDS, meta.m_apFEMModelInfo[0]->m_iID, true));
        if (meta.m_apScalarInfo.GetNumItems() > 0 && meta.m_apScalarInfo[0])
        {
            // The first scalar result colours the fringes. The contours use the same result, but
            // only when the contour level count at 976 is above 0.
            const XJResultID fringe(meta.m_apScalarInfo[0]->m_iID, -1);
            Keep(g->SetResultID(id::XJ_PR_FG_FRINGE_RESULT_ID, fringe, true));
            if (c.GetInt(976) > 0)
                Keep(g->SetResultID(id::XJ_PR_FG_CONTOUR_RESULT_ID, fringe, true));
        }
        if (meta.m_apVectorInfo.GetNumItems() > 0 && meta.m_apVectorInfo[0])
            Keep(g->SetResultID(id::XJ_PR_FG_VECTOR_RESULT_IDS,
                                XJResultID(meta.m_apVectorInfo[0]->m_iID, -1), true));
        if (meta.m_apVisibilityResultInfo.GetNumItems() > 0 && meta.m_apVisibilityResultInfo[0])
            Keep(g->SetInt(id::XJ_PI_FG_VISIBILITY_RESULT_ID,
                           meta.m_apVisibilityResultInfo[0]->m_iID, true));
        if (meta.m_apTransformationInfo.GetNumItems() > 0 && meta.m_apTransformationInfo[0])
            Keep(g->SetInt(id::XJ_PI_FG_TRANSFORMATION_RESULT_IDS,
                           meta.m_apTransformationInfo[0]->m_iID, true));
        // Adds the two frame counts and one more in between: 5 and 5 give 11. The sum is made in
        // 64 bits because two large ints could overflow, and is then held between 0 and INT_MAX.
        const int64_t frames = int64_t(c.GetInt(956)) + c.GetInt(960) + 1;
        m_iNumModeShapeFrames = frames < 0 ? 0 : (frames > INT_MAX ? INT_MAX : int(frames));
        Bool(g, id::XJ_PB_FG_MODE_SHAPE_BOUNCE, false);
        if (c.GetInt(956) == 0)
            Bool(g, id::XJ_PB_FG_MODE_SHAPE_ONLY_POSITIVE, true);
        // A single frame is no animation, and a count is of no use while the animation field at
        // 608 is off, so both must hold.
        if (m_iNumModeShapeFrames > 1 && c.GetInt(608) > 0)
            Keep(g->SetInt(id::XJ_PI_FG_NUM_MODE_SHAPE_FRAMES, m_iNumModeShapeFrames, true));
        if (c.GetInt(968) > 0)
            Keep(g->SetInt(id::XJ_PI_FG_MODE_SHAPE_INTERPOLATE_SCL, 2, true));
        if (c.GetInt(952) > 0)
            Keep(g->SetInt(id::XJ_PI_FG_NUM_INTERSTATE_FRAMES, c.GetInt(952), true));
    }

    g = AddGroup(root, 501, {1}, kLoc);
    if (!g)
        return false;
    // The properties of this group are given as bare numbers, 50001 to 50007, and have no names in
    // the ID list above. Search for the numbers when changing them.
    Keep(g->SetString(50001, c.GetText(612), true));
    Keep(g->SetInt(50002, c.GetInt(692), true));
    Keep(g->SetFloat(50003, c.GetFloat(696), true));
    Keep(g->SetFloat(50004, c.GetFloat(700), true));
    Keep(g->SetString(50005, c.GetText(440), true));
    Keep(g->SetFloat(50006, c.GetFloat(520), true));
    Keep(g->SetFloat(50007, c.GetFloat(524), true));
    return ValuesStored(kLoc);
}

// Uses the first scalar record for the ranges and the main record for colours and legend. It adds
// a scalar settings group and a legend group, plus one group per colour level if the file has its
// own colours.
bool XJAUInterfaceXJFCorvex6::ConvertScalarSettings(XJFSettingsBlock* settings,
                                                    XJPropertyGroupAPI* root)
{
    using namespace XJFCorvex6Impl;
    const char* const kLoc = "XJAUInterfaceXJFCorvex6::ConvertScalarSettings";
    t_valueLost = false;
    if (!settings || !root || !settings->ReadBlock() || !settings->GetScalarSettings(0) ||
        !settings->GetCorvexSettings())
        return false;
    const XJFAppRecord& s = *settings->GetScalarSettings(0);
    const XJFAppRecord& c = *settings->GetCorvexSettings();

    XJPropertyGroupAPI* g = AddGroup(root, 108, {1, 1, -1}, kLoc);
    if (!g)
        return false;
    Flag(g, id::XJ_PB_SA_FILTER, s, 12);
    Keep(g->SetFloat(id::XJ_PF_SA_VISIBLE_RANGE_MIN, s.GetFloat(20), true));
    Keep(g->SetFloat(id::XJ_PF_SA_VISIBLE_RANGE_MAX, s.GetFloat(24), true));
    Bool(g, id::XJ_PB_SA_AUTO_FULL_RANGE, false);
    // A negative count leaves the property unset, while 0 is stored as it is.
    if (c.GetInt(976) >= 0)
        Keep(g->SetInt(id::XJ_PI_SA_NUM_CONTOUR_LEVELS, c.GetInt(976), true));

    g = AddGroup(root, 110, {1, 0, 1, -1}, kLoc);
    if (!g)
        return false;
    Keep(g->SetFloat(id::XJ_PF_CL_RANGE_MIN, s.GetFloat(4), true));
    Keep(g->SetFloat(id::XJ_PF_CL_RANGE_MAX, s.GetFloat(8), true));
    Keep(g->SetColor(id::XJ_PC_CL_BELOW_COLOR, Color(c, 160), true));
    Keep(g->SetColor(id::XJ_PC_CL_ABOVE_COLOR, Color(c, 148), true));
    Keep(g->SetColor(id::XJ_PC_CL_UNDEFINED_COLOR, Color(c, 172), true));
    Flag(g, id::XJ_PB_CL_TEXTURED_FRINGES, c, 284);
    Flag(g, id::XJ_PB_CL_DRAW_TICKMARKS, c, 184);
    Keep(g->SetString(id::XJ_PS_CL_DESCRIPTION, c.GetText(192), true));
    // The field at 184 does double duty: it is read as a flag for drawing the tickmarks above and
    // as their largest number here.
    Keep(g->SetInt(id::XJ_PI_CL_MAX_NUM_TICKMARKS, c.GetInt(184), true));

    // The 16 colours are 48 floats from 1008 on, 12 bytes per level. Level 2, part 1 is read at
    // 1036 and compared with 170. A single undefined float makes useDefault true, while allDefault
    // needs every float to match the table.
    bool useDefault = false;
    bool allDefault = true;
    for (int level = 0; level < 16; ++level)
        for (int k = 0; k < 3; ++k)
        {
            const float v = c.GetFloat(1008 + 12 * level + 4 * k);
            useDefault = useDefault || v > kDefined;
            allDefault =
                allDefault && XJFloatEqual(v, static_cast<float>(kDefaultLevels[level][k]));
        }
    // A legend with standard colours is described by its settings alone, so no level groups are
    // made and the method ends early. Anything added after this block is reached for custom
    // colours only.
    if (useDefault || allDefault)
    {
        Keep(g->SetInt(id::XJ_PI_CL_NUM_LEVELS, 16, true));
        Keep(g->SetInt(id::XJ_PI_CL_NUM_INTERP_CONT_LEVELS, 16, true));
        Keep(g->SetInt(id::XJ_PI_CL_LEGEND_MODE, 1, true));
        Bool(g, id::XJ_PB_CL_AUTO_DESCRIPTION, false);
        Keep(g->SetInt(id::XJ_PI_CL_DRAW_ABOVE_BELOW_COLORS, 2, true));
        return ValuesStored(kLoc);
    }
    std::vector<XJColor> levels;
    // Neighbouring levels of the same colour are merged, so the level count can drop below 16.
    // Only the previous kept colour is compared: red, red, blue, red gives three levels, red, blue
    // and red.
    for (int level = 0; level < 16; ++level)
    {
        const int offset = 1008 + 12 * level;
        // These floats are already on a 0 to 255 scale, so Color, which multiplies by 255, would
        // give wrong bytes here.
        const XJColor color(LowByte(Trunc(c.GetFloat(offset))),
                            LowByte(Trunc(c.GetFloat(offset + 4))),
                            LowByte(Trunc(c.GetFloat(offset + 8))));
        // The empty test has to come first, as back() on an empty vector is undefined.
        if (levels.empty() || levels.back().r != color.r || levels.back().g != color.g ||
            levels.back().b != color.b)
            levels.push_back(color);
    }
    Keep(g->SetInt(id::XJ_PI_CL_NUM_LEVELS, static_cast<int>(levels.size()), true));
    Keep(g->SetInt(id::XJ_PI_CL_LEGEND_MODE, 0, true));
    Bool(g, id::XJ_PB_CL_AUTO_DESCRIPTION, false);
    Keep(g->SetInt(id::XJ_PI_CL_DRAW_ABOVE_BELOW_COLORS, 0, true));
    for (size_t i = 0; i < levels.size(); ++i)
    {
        // The first four IDs are those of the legend group above and the fifth is the level's
        // index from 0. Equal top and bottom colours keep each level in one flat colour.
        XJPropertyGroupAPI* l = AddGroup(root, 111, {1, 0, 1, -1, static_cast<int>(i)}, kLoc);
        if (!l)
            return false;
        Keep(l->SetColor(id::XJ_PC_LL_TOP_COLOR, levels[i], true));
        Keep(l->SetColor(id::XJ_PC_LL_BOTTOM_COLOR, levels[i], true));
    }
    return ValuesStored(kLoc);
}

// Maps the first vector record to a single group. The line width is the exception and comes from
// the main record, from the same field at 288 that sets the part line widths.
bool XJAUInterfaceXJFCorvex6::ConvertVectorSettings(XJFSettingsBlock* settings,
                                                    XJPropertyGroupAPI* root)
{
    using namespace XJFCorvex6Impl;
    const char* const kLoc = "XJAUInterfaceXJFCorvex6::ConvertVectorSettings";
    t_valueLost = false;
    if (!settings || !root || !settings->ReadBlock() || !settings->GetVectorSettings(0) ||
        !settings->GetCorvexSettings())
        return false;
    const XJFAppRecord& v = *settings->GetVectorSettings(0);
    const XJFAppRecord& c = *settings->GetCorvexSettings();
    XJPropertyGroupAPI* g = AddGroup(root, 109, {1, 1, -1}, kLoc);
    if (!g)
        return false;
    // Switched on without looking at the record; whether a given part draws its vectors is set per
    // part in ConvertAttributes, from the field at 24.
    Bool(g, id::XJ_PB_VA_SHOW_VECTORS, true);
    Keep(g->SetFloat(id::XJ_PF_VA_ARROW_SIZE, v.GetFloat(12), true));
    Keep(g->SetInt(id::XJ_PI_VA_LINE_WIDTH, c.GetInt(288), true));
    // Only mode 1 is carried over; any other number becomes 0.
    Keep(g->SetInt(id::XJ_PI_VA_COLOR_MODE, v.GetInt(28) == 1 ? 1 : 0, true));
    Keep(g->SetColor(id::XJ_PC_VA_VECTOR_COLOR, Color(v, 16), true));
    Flag(g, id::XJ_PB_VA_SHOW_ONLY_REF_NODES, v, 32);
    Flag(g, id::XJ_PB_VA_AUTO_SCALE, v, 36);
    Keep(g->SetFloat(id::XJ_PF_VA_MAX_VECTOR_MODEL_EXT_RAT, v.GetFloat(40), true));
    Flag(g, id::XJ_PB_VA_FILTER, v, 64);
    Keep(g->SetFloat(id::XJ_PF_VA_VISIBLE_RANGE_MIN, v.GetFloat(56), true));
    Keep(g->SetFloat(id::XJ_PF_VA_VISIBLE_RANGE_MAX, v.GetFloat(60), true));
    Flag(g, id::XJ_PB_VA_CLAMP, v, 52);
    Keep(g->SetFloat(id::XJ_PF_VA_CLAMP_RANGE_MIN, v.GetFloat(44), true));
    Keep(g->SetFloat(id::XJ_PF_VA_CLAMP_RANGE_MAX, v.GetFloat(48), true));
    return ValuesStored(kLoc);
}

// Makes one group per part record. Settings may be null, and then the properties taken from the
// main and vector records are simply left unset. Settings that are given but cannot be read, or a
// block without parts, make it fail.
bool XJAUInterfaceXJFCorvex6::ConvertAttributes(XJFPartAttributesBlock* attributes,
                                                XJFSettingsBlock* settings,
                                                XJPropertyGroupAPI* root)
{
    using namespace XJFCorvex6Impl;
    const char* const kLoc = "XJAUInterfaceXJFCorvex6::ConvertAttributes";
    t_valueLost = false;
    if (!attributes || !root || !attributes->ReadBlock() || (settings && !settings->ReadBlock()) ||
        attributes->GetNumItems() < 1)
        return false;
    const XJFAppRecord* c = settings ? settings->GetCorvexSettings() : nullptr;
    const XJFAppRecord* v = settings ? settings->GetVectorSettings(0) : nullptr;
    // Styles 0 to 4 keep their number and 5 becomes 7. The test below keeps the index within the
    // table: anything outside 1 to 5 gives 0.
    static const int kStyles[6] = {0, 1, 2, 3, 4, 7};
    // Parts are numbered from 1 in the target IDs but from 0 in the block, hence i - 1 for the
    // record.
    for (int i = 1; i <= attributes->GetNumItems(); ++i)
    {
        const XJFAppRecord* p = attributes->GetRecord(i - 1);
        if (!p)
            return false;
        XJPropertyGroupAPI* g = AddGroup(root, 119, {1, 0, 1, i}, kLoc);
        if (!g)
            return false;
        Flag(g, id::XJ_PB_PA_VISIBLE, *p, 8);
        const int style = p->GetInt(4);
        Keep(g->SetInt(id::XJ_PI_PA_DRAW_STYLE, style >= 1 && style <= 5 ? kStyles[style] : 0,
                       true));
        Flag(g, id::XJ_PB_PA_DISPLACEMENTS, *p, 16);
        Flag(g, id::XJ_PB_PA_SMOOTH, *p, 12);
        Flag(g, id::XJ_PB_PA_MESH, *p, 28);
        Flag(g, id::XJ_PB_PA_DRAW_NORMALS, *p, 40);
        Flag(g, id::XJ_PB_PA_OUTLINE_MESH, *p, 32);
        Flag(g, id::XJ_PB_PA_OUTLINE_MESH_PART_COLOR, *p, 36);
        Flag(g, id::XJ_PB_PA_TRANSPARENT, *p, 100);
        Flag(g, id::XJ_PB_PA_DRAW_FRINGE_COLORS, *p, 20);
        Flag(g, id::XJ_PB_PA_DRAW_VECTORS, *p, 24);
        Bool(g, id::XJ_PB_PA_DIFFERENT_FRONT_AND_BACK, false);
        Keep(g->SetColor(id::XJ_PC_PA_AMBIENT_FRONT, Color(*p, 48), true));
        Keep(g->SetColor(id::XJ_PC_PA_DIFFUSE_FRONT, Color(*p, 60), true));
        Keep(g->SetColor(id::XJ_PC_PA_SPECULAR_FRONT, Color(*p, 72), true));
        Keep(g->SetColor(id::XJ_PC_PA_EMISSIVE_FRONT, Color(*p, 84), true));
        // Shininess is already a plain number and is just cut to a byte. The alpha below runs from
        // 0 to 1 and is scaled first, so 0.5 gives 127.
        Keep(g->SetInt(id::XJ_PI_PA_SHININESS_FRONT, LowByte(Trunc(p->GetFloat(96))), true));
        Keep(g->SetInt(id::XJ_PI_PA_ALPHA_FRONT, LowByte(Trunc(255.0f * p->GetFloat(104))), true));
        if (c)
        {
            Keep(g->SetInt(id::XJ_PI_PA_FRINGES_TYPE, c->GetInt(144) > 0 ? 1 : 0, true));
            Bool(g, id::XJ_PB_PA_CONTOUR_LINES, c->GetInt(976) > 0);
            // The sense is reversed: a 0 in the field at 28 means that only referenced nodes are
            // shown.
            Bool(g, id::XJ_PB_PA_SHOW_REFERENCED_NODES_ONLY, c->GetInt(28) == 0);
            Flag(g, id::XJ_PB_PA_LIGHTING, *c, 280);
            Keep(g->SetInt(id::XJ_PI_PA_LINE_WIDTH, c->GetInt(288), true));
            Keep(g->SetInt(id::XJ_PI_PA_MESH_LINE_WIDTH, c->GetInt(288), true));
            Keep(g->SetInt(id::XJ_PI_PA_POINT_SIZE, c->GetInt(296), true));
            // In this and the next two settings a negative value means "not given" and leaves the
            // property unset. For the colour just the first of its three floats is tested.
            if (c->GetFloat(992) >= 0.0f)
                Keep(g->SetColor(id::XJ_PC_PA_CONTOUR_SINGLE_COLOR, Color(*c, 992), true));
            if (c->GetInt(988) >= 0)
                Flag(g, id::XJ_PB_PA_CONTOUR_COLOR_BY_SCALAR, *c, 988);
            if (c->GetInt(1004) >= 0)
                Keep(g->SetInt(id::XJ_PI_PA_CONTOUR_LINE_WIDTH, c->GetInt(1004), true));
        }
        if (v)
            Flag(g, id::XJ_PB_PA_DRAW_VECTOR_ARROW_HEADS, *v, 8);
        Flag(g, id::XJ_PB_PA_TX_ENABLE_TM, *p, 216);
        Flag(g, id::XJ_PB_PA_TX_ENVIRONMENTMAPPING, *p, 212);
        Flag(g, id::XJ_PB_PA_TX_TEXTURE_TILE, *p, 208);
        Flag(g, id::XJ_PB_PA_TX_TEXTURE_DECAL, *p, 204);
        const int plane = p->GetInt(200);
        // Planes 0 to 4 are kept; any other number falls back to 3.
        Keep(g->SetInt(id::XJ_PI_PA_TX_TEXTURE_PLANE, plane >= 0 && plane <= 4 ? plane : 3, true));
        Keep(g->SetString(id::XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, p->GetText(120), true));
        Bool(g, id::XJ_PB_PA_TX_AUTO_IMAGE_SCALE, false);
    }
    return ValuesStored(kLoc);
}

// Converts isosurfaces, cut planes and particle traces, in that order. Settings are required here
// because the clip list and the trace options come from the main record.
bool XJAUInterfaceXJFCorvex6::ConvertItems(XJFItemsBlock* items, XJPropertyGroupAPI* root,
                                           XJFSettingsBlock* settings)
{
    using namespace XJFCorvex6Impl;
    const char* const kLoc = "XJAUInterfaceXJFCorvex6::ConvertItems";
    t_valueLost = false;
    if (!items || !root || !settings || !items->ReadBlock() || !settings->ReadBlock() ||
        !settings->GetCorvexSettings())
        return false;
    const XJFAppRecord& c = *settings->GetCorvexSettings();
    XJFParser* pParser = GetParser();
    // Mapping a result onto a cut plane or trace makes sense only if the file has such results, so
    // the block counts decide whether those properties are set.
    const bool hasScalars = pParser && pParser->GetNumBlocks(XJF_BLOCK_CORVEXSCALAR) > 0;
    const bool hasVectors = pParser && pParser->GetNumBlocks(XJF_BLOCK_CORVEXVECTOR) > 0;

    for (int n = 1; n <= items->GetCount(XJFItemsBlock::kIsoSurfaces); ++n)
    {
        XJPropertyGroupAPI* g = AddGroup(root, 116, {1, n}, kLoc);
        if (!g)
            return false;
        Keep(g->SetFloat(id::XJ_PF_IS_ISO_SCALAR_VALUE, items->GetIsoSurface(n - 1)->GetFloat(4),
                         true));
        Keep(g->SetResultID(id::XJ_PR_IS_ISO_SCALAR_RESULT_ID, kFirstResult, true));
        Keep(g->SetResultID(id::XJ_PR_IS_MAP_SCALAR_RESULT_ID, kFirstResult, true));
        Keep(g->SetResultID(id::XJ_PR_IS_MAP_VECTOR_RESULT_ID, kFirstResult, true));
    }

    // Collects which cut planes also clip the model. Six slots from 1200 on hold plane numbers
    // counted from 0, with -1 for an empty slot. Slots of 2, -1, 2, 0, -1, -1 give the list 2, 0.
    std::vector<int> clip;
    for (int k = 0; k < 6; ++k)
    {
        const int position = c.GetInt(1200 + 4 * k);
        bool seen = position == -1;
        for (int kept : clip)
            seen = seen || kept == position;
        if (!seen)
            clip.push_back(position);
    }

    const float extent = GetModelExtent();
    for (int n = 1; n <= items->GetCount(XJFItemsBlock::kCutPlanes); ++n)
    {
        const XJFAppRecord& r = *items->GetCutPlane(n - 1);
        XJPropertyGroupAPI* g = AddGroup(root, 115, {1, n}, kLoc);
        if (!g)
            return false;
        Keep(g->SetVector(id::XJ_PV_CP_POSITION, Vector(r, 4), true));
        Keep(g->SetVector(id::XJ_PV_CP_NORMAL, Vector(r, 16), true));
        if (hasScalars)
            Keep(g->SetResultID(id::XJ_PR_CP_MAP_SCALAR_RES_ID, kFirstResult, true));
        if (hasVectors)
            Keep(g->SetResultID(id::XJ_PR_CP_MAP_VECTOR_RES_ID, kFirstResult, true));
        Flag(g, id::XJ_PB_CP_COMPUTE_GRID, r, 32);
        // Both counts are added in 64 bits so that large ones cannot overflow. The spacing is the
        // extent divided by their mean: 10 and 30 with an extent of 100 give 100 / 20, so 5. Sums
        // below 2 are left out, which also avoids dividing by zero.
        const int64_t points = int64_t(r.GetInt(36)) + r.GetInt(40);
        if (points > 1)
        {
            Keep(g->SetFloat(id::XJ_PF_CP_GRID_SPACING,
                             extent / (static_cast<float>(points) * 0.5f), true));
            // The spacing is a length in model units, not a share of the model, so it has to be
            // marked as not relative.
            Bool(g, id::XJ_PB_CP_RELATIVE_GRID_SPACING, false);
        }
        // The display attributes of a cut plane use 2 as their second target ID, where those of a
        // part use 0. Number n thus cannot clash with part n.
        XJPropertyGroupAPI* part = AddGroup(root, 119, {1, 2, 1, n}, kLoc);
        if (!part)
            return false;
        Flag(part, id::XJ_PB_PA_VISIBLE, r, 28);
        Bool(part, id::XJ_PB_PA_DRAW_VECTORS, false);
        bool clips = false;
        // The clip list counts from 0 and n from 1, so the third cut plane matches a 2 in the
        // list.
        for (int kept : clip)
            clips = clips || kept == n - 1;
        if (clips)
        {
            XJPlane plane;
            // Built from the same point and normal as the cut plane itself, so the clipping
            // surface lies exactly in it. The group is numbered n - 1, as in the clip list.
            plane.SetFromPointAndNormal(Vector(r, 4), Vector(r, 16));
            XJPropertyGroupAPI* cg = AddGroup(root, 112, {1, n - 1}, kLoc);
            if (!cg)
                return false;
            Keep(cg->SetFloat(id::XJ_PF_CS_PLANE_A, plane.a, true));
            Keep(cg->SetFloat(id::XJ_PF_CS_PLANE_B, plane.b, true));
            Keep(cg->SetFloat(id::XJ_PF_CS_PLANE_C, plane.c, true));
            Keep(cg->SetFloat(id::XJ_PF_CS_PLANE_D, plane.d, true));
            Bool(cg, id::XJ_PB_CS_ENABLE_PLANE, true);
        }
    }

    // 0 traces both ways, 1 forward only and -1 backward only; any other value turns both off.
    const int direction = c.GetInt(932);
    for (int t = 0; t < items->GetCount(XJFItemsBlock::kParticleTraces); ++t)
    {
        const XJFAppRecord& r = *items->GetParticleTrace(t);
        const XJVector lo = Vector(r, 20);
        const XJVector hi = Vector(r, 32);
        const int nx = r.GetInt(8), ny = r.GetInt(12), nz = r.GetInt(16);
        // Each start point makes two groups; forged counts could ask for
        // billions of them, so a grid past 100000 points is refused.
        // Counted one factor at a time: three counts of a forged record
        // would overflow even 64 bits.
        int64_t total = 1;
        // The limit holds for each trace on its own. After every passed test total is at most
        // 100000, so multiplying by one more int stays far inside 64 bits. A zero or negative
        // count makes total 0, and a trace whose counts pass the test that way adds no groups.
        for (const int count : {nx, ny, nz})
            if ((total *= count > 0 ? count : 0) > 100000)
                return false;
        // n points span n - 1 gaps, so both ends are hit: from 0 to 10 with 5 points the step is
        // 2.5. A single point gets step 0 and sits at the low corner, which also avoids dividing
        // by zero.
        const float dx = nx > 1 ? (hi.x - lo.x) / static_cast<float>(nx - 1) : 0.0f;
        const float dy = ny > 1 ? (hi.y - lo.y) / static_cast<float>(ny - 1) : 0.0f;
        const float dz = nz > 1 ? (hi.z - lo.z) / static_cast<float>(nz - 1) : 0.0f;
        int k = 0;
        for (int ix = 0; ix < nx; ++ix)
            for (int iy = 0; iy < ny; ++iy)
                for (int iz = 0; iz < nz; ++iz, ++k)
                {
                    XJPropertyGroupAPI* g = AddGroup(root, 117, {1, k}, kLoc);
                    if (!g)
                        return false;
                    Keep(g->SetInt(id::XJ_PI_PT_METHOD, 0, true));
                    Keep(g->SetVector(id::XJ_PV_PT_START_POSITION,
                                      XJVector(lo.x + static_cast<float>(ix) * dx,
                                               lo.y + static_cast<float>(iy) * dy,
                                               lo.z + static_cast<float>(iz) * dz),
                                      true));
                    Bool(g, id::XJ_PB_PT_FORWARD, direction == 0 || direction == 1);
                    Bool(g, id::XJ_PB_PT_BACKWARD, direction == 0 || direction == -1);
                    Keep(g->SetInt(id::XJ_PI_PT_MAX_NUM_POINTS, c.GetInt(940), true));
                    Keep(g->SetResultID(id::XJ_PR_PT_TRACE_VECTOR_ID, kFirstResult, true));
                    if (hasScalars)
                        Keep(g->SetResultID(id::XJ_PR_PT_MAP_SCALAR_RES_ID, kFirstResult, true));
                    XJPropertyGroupAPI* a = AddGroup(root, 118, {1, k}, kLoc);
                    if (!a)
                        return false;
                    // The incremental option at 872 implies a visible trace, so either field turns
                    // it on. The tail works the same way with 884 and 880.
                    Bool(a, id::XJ_PB_TA_SHOW_TRACE, c.GetInt(868) != 0 || c.GetInt(872) != 0);
                    Flag(a, id::XJ_PB_TA_INCREMENTAL, c, 872);
                    Keep(a->SetInt(id::XJ_PI_TA_TAIL_LINE_WIDTH, c.GetInt(908), true));
                    Keep(a->SetInt(id::XJ_PI_TA_TAIL_POINT_SIZE, c.GetInt(912), true));
                    Flag(a, id::XJ_PB_TA_SHOW_START_POSITION, c, 896);
                    Bool(a, id::XJ_PB_TA_SHOW_TAIL, c.GetInt(884) != 0 || c.GetInt(880) != 0);
                    // The field at 880 picks style 2 for both the trace and its tail; otherwise
                    // both get 1.
                    const int style = c.GetInt(880) != 0 ? 2 : 1;
                    Keep(a->SetInt(id::XJ_PI_TA_DRAW_STYLE, style, true));
                    Keep(a->SetInt(id::XJ_PI_TA_TAIL_DRAW_STYLE, style, true));
                }
    }
    return ValuesStored(kLoc);
}

// Returns the largest side of the model's box, first from the stored box text and, if there is no
// such block, from the geometry. FLT_MAX stands for "not known". Only a found box is cached, so
// after a failure the next call searches again.
float XJAUInterfaceXJFCorvex6::GetModelExtent()
{
    using namespace XJFCorvex6Impl;
    if (m_pModelExtent)
        return m_pModelExtent->GetMaxExtent();
    XJFParser* pParser = GetParser();
    if (!pParser)
        return FLT_MAX;
    std::unique_ptr<XJBoundingBox> box(new (std::nothrow) XJBoundingBox());
    if (!box)
        return FLT_MAX;
    XJFInternalStringBlock* pText = dynamic_cast<XJFInternalStringBlock*>(
        pParser->FindBlock(XJF_BLOCK_INTERNALSTRING, kBoxStringID));
    if (pText)
    {
        // Once a box text block exists, the geometry is not consulted: an unreadable block or a
        // wrong keyword ends the search.
        if (!pText->ReadBlock())
            return FLT_MAX;
        // Out of memory for the pieces of the text: no box found.
        try
        {
            const std::string text = ~pText->GetText();
            std::vector<std::string> parts;
            size_t start = 0;
            // Six numbers after the keyword; the last takes the rest of the text.
            while (parts.size() < 6)
            {
                // For "boundingbox;0;0;0;1;2;3" the loop takes the keyword and five numbers, and
                // the push after it adds the last "3". A shorter text leaves the loop early when
                // no further ';' is found.
                const size_t end = text.find(';', start);
                if (end == std::string::npos)
                    break;
                parts.push_back(text.substr(start, end - start));
                start = end + 1;
            }
            // This push always happens, so parts is never empty and front() below is valid, even
            // for an empty text. Text ending in ';' just adds an empty last piece.
            parts.push_back(text.substr(start < text.size() ? start : text.size()));
            if (parts.front() != "boundingbox")
                return FLT_MAX;
            float v[6] = {0, 0, 0, 0, 0, 0};
            // Index 0 is the keyword, so piece i fills v[i - 1]. Numbers missing from a short text
            // stay 0.
            for (size_t i = 1; i < parts.size() && i <= 6; ++i)
                v[i - 1] = XJString(parts[i].c_str()).ToFloat(0.0f);
            box->Set(v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        catch (const std::bad_alloc&)
        {
            return FLT_MAX;
        }
    }
    else
    {
        // No box is an answer of its own, not an error: a file without
        // geometry still opens with its settings, and a later failure is
        // told instead of this lookup's.
        const bool held = HasError();
        if (!GetGeometryBoundingBox(-1, box.get()))
        {
            // An error that was already set before the lookup must survive, so clearing is done
            // only when there was none.
            if (!held)
                ClearError();
            return FLT_MAX;
        }
    }
    // Ownership passes to the member here, after every failure path, so a half-filled box is freed
    // by the unique_ptr and does not reach the cache.
    m_pModelExtent = box.release();
    return m_pModelExtent->GetMaxExtent();
}

// The base class builds the list and this method then only adjusts its entries. If the base fails,
// nothing is adjusted.
bool XJAUInterfaceXJFCorvex6::GetDisplacementInfo(XJDataResultInfoINPArray* list)
{
    if (!XJDataXJFInterface::GetDisplacementInfo(list))
        return false;
    try
    {
        return StampDisplacementInfo(list);
    }
    catch (const std::bad_alloc&)
    {
        return SetError(XJ_ERROR_LOCATION("XJAUInterfaceXJFCorvex6::GetDisplacementInfo"),
                        kErrAllocationFailed);
    }
}

// Looks through the kept blocks for the load mark and the scale, then writes them to the entries.
// Errors are located under GetDisplacementInfo, the method the caller used.
bool XJAUInterfaceXJFCorvex6::StampDisplacementInfo(XJDataResultInfoINPArray* list)
{
    using namespace XJFCorvex6Impl;
    const char* const kLoc = "XJAUInterfaceXJFCorvex6::GetDisplacementInfo";
    bool loadDefault = false;
    // Only an older file's part attributes say whether displacements load by
    // default; a newer file's own displacement blocks keep their mark.
    bool stamped = false;
    float scale = 1.0f;
    XJFParser* pParser = GetParser();
    XJFBlockDB* pDB = pParser ? pParser->GetBlockDB() : nullptr;
    const int n = pDB ? pDB->GetNumBlocks(XJF_BLOCK_UNKNOWN) : 0;
    XJError error;
    bool made = true;
    for (int i = 0; i < n; ++i)
    {
        XJFUnknownBlock* pKept =
            dynamic_cast<XJFUnknownBlock*>(pDB->GetBlock(XJF_BLOCK_UNKNOWN, i));
        if (!pKept)
            continue;
        const int kind = pKept->GetMadeForIndex();
        // The same kind and ID pairs as in ConvertOlderBlocks, but here the whole list is walked,
        // so when several blocks match, the last one with the needed record decides.
        if (kind == XJF_BLOCK_PARTATTRIBUTES && pKept->GetID() == 0)
        {
            std::unique_ptr<XJFPartAttributesBlock> block =
                Place<XJFPartAttributesBlock>(pParser, pKept, &error, &made);
            if (!block)
                return PlaceFailed(kLoc, made, error);
            if (!block->ReadBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *block, kErrXJF);
            if (block->GetRecord(0))
            {
                // Field 16 of the first part decides for all results; ConvertAttributes stores the
                // same field as each part's displacement setting.
                loadDefault = block->GetRecord(0)->GetFlag(16);
                stamped = true;
            }
        }
        else if (kind == XJF_BLOCK_SETTINGS && pKept->GetID() == kSettingsID)
        {
            std::unique_ptr<XJFSettingsBlock> block =
                Place<XJFSettingsBlock>(pParser, pKept, &error, &made);
            if (!block)
                return PlaceFailed(kLoc, made, error);
            if (!block->ReadBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *block, kErrXJF);
            // Without a vector record the scale keeps its starting value of 1.
            if (block->GetVectorSettings(0))
                scale = block->GetVectorSettings(0)->GetFloat(4);
        }
    }
    // Runs after the whole search because the settings block with the scale may come after the
    // part attributes. If no part record was found, or list is null, nothing is changed.
    for (int i = 0; stamped && list && i < list->GetNumItems(); ++i)
    {
        XJDataResultInfo* pInfo = (*list)[i];
        if (!pInfo)
            continue;
        pInfo->m_bLoadDefault = loadDefault;
        // The scale is written only to entries that load by default; the others keep the factor
        // the base class gave them.
        if (loadDefault)
            pInfo->m_fDefaultScaleFactor = scale;
    }
    return true;
}
