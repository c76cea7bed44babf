#include "NGObjectKinds.h"

#include "NGCommandItem.h"

#include <QCoreApplication>

#include <new>

namespace ng_object_kinds
{
using Info = NGObjectKindInfo;

const Info kKinds[] = {
    {1, "NGOCScalar", "scalar", "scalar", "Current Scalar Fields", "Scl:", 100100, 100101, 100102,
     -1, false, Info::kViewCase},
    {2, "NGOCVector", "vector", "vector", "Current Vector Fields", "Vec:", 100108, 100109, 100110,
     -1, false, Info::kViewCase},
    {4, "NGOCDisplacement", "displacement", "displacement", "Current Displacement", "Disp:", 100112,
     100113, 100114, -1, false, Info::kViewCase},
    {8, "NGOCPart", "part", "part", "Parts", "Part:", 100087, 100088, 100089, 100090, false,
     Info::kViewCase},
    {16, "NGOCSet", "set", "set", "Sets", "Set:", 100143, 100144, 100145, 100146, false,
     Info::kViewCase},
    {32, "NGOCCutplane", "cutplane", "cutplane", "Cutting Planes", "Cut:", 100115, 100116, 100117,
     100118, false, Info::kViewCase},
    {64, "NGOCIsosurface", "isosurface", "iso", "Iso-Surfaces", "Iso:", 100124, 100125, 100126,
     100127, false, Info::kViewCase},
    {128, "NGOCAnnotation", "annotation", "annotation", "Annotations", "Ann:", 100169, 100170,
     100171, 100172, false, Info::kViewCase},
    {256, "NGOCView", "view", "view", "Views", "View:", 100028, -1, 100029, -1, true,
     Info::kProject},
    {512, "NGOCViewcase", "case", "case", "Cases", "VC:", 100061, -1, 100062, -1, true,
     Info::kProject},
    {1024, "NGOCPlot", "plot", "plot", "Plots", "Plot:", 100012, -1, 100013, -1, true,
     Info::kProject},
    {2048, "NGOCCurve", "curve", "curve", "Curves", "Crv:", 100024, -1, 100025, -1, false,
     Info::kPlot},
    {4096, "NGOCParticleTrace", "particletrace", "particletrace", "Particle Traces", "PT:", 100136,
     100137, 100138, 100139, false, Info::kViewCase},
    {8192, "NGOCIsovolume", "isovolume", "isovol", "Iso-Volumes", "IsoVol:", 100130, 100131, 100132,
     100133, false, Info::kViewCase},
};
const int kNumKinds = int(sizeof kKinds / sizeof kKinds[0]);

XJString Translated(const char* text)
{
    return XJString(QCoreApplication::translate("NGObjectClass", text).toLocal8Bit().constData());
}

struct CommandWord
{
    int Info::*id;
    const char* word;
    const char* description;
};

const CommandWord kCommandWords[] = {
    {&Info::selectID, " select",
     "Select object. Give either object name or ##index to select by index (e.g. ##2)"},
    {&Info::unselectID, " unselect",
     "Unselect object. Give either object name or ##index to unselect by index (e.g. ##2)"},
    {&Info::addselectID, " addselect",
     "Add object to current selection. Give either object name or ##index to select by index "
     "(e.g. ##2)"},
    {&Info::renameID, " rename", "Rename object"},
};
} // namespace ng_object_kinds

int NGGetNumObjectKinds()
{
    return ng_object_kinds::kNumKinds;
}

const NGObjectKindInfo* NGGetObjectKind(int index)
{
    if (index < 0 || index >= ng_object_kinds::kNumKinds)
        return nullptr;
    return &ng_object_kinds::kKinds[index];
}

const NGObjectKindInfo* NGFindObjectKind(int kind)
{
    for (const NGObjectKindInfo& info : ng_object_kinds::kKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

XJString NGObjectKindDisplayName(int kind)
{
    const NGObjectKindInfo* info = NGFindObjectKind(kind);
    return info ? ng_object_kinds::Translated(info->displayName) : XJString("");
}

XJString NGObjectKindPrefix(int kind)
{
    const NGObjectKindInfo* info = NGFindObjectKind(kind);
    return info ? ng_object_kinds::Translated(info->prefix) : XJString("");
}

int NGCreateObjectKindCommandItems(int kind, XJCommandItemArray& items)
{
    const NGObjectKindInfo* info = NGFindObjectKind(kind);
    if (!info)
        return 0;
    int added = 0;
    for (const ng_object_kinds::CommandWord& command : ng_object_kinds::kCommandWords)
    {
        const int id = info->*command.id;
        if (id < 0)
            continue;
        NGCommandItem* item = new (std::nothrow) NGCommandItem;
        if (!item)
            return added;
        item->SetID(id);
        item->SetToken(XJString(info->keyword) + command.word);
        item->SetSyntax(XJString("<name>"));
        item->SetDescription(XJString(command.description));
        item->SetMinParams(1);
        item->SetObjectClassType(kind);
        if (!NGAppendCommandItem(items, item))
            return added;
        ++added;
    }
    return added;
}

bool NGAppendCommandItem(XJCommandItemArray& items, XJCommandItem* item)
{
    const int n = items.GetNumItems();
    if (!items.SetSize(n + 1))
    {
        delete item;
        return false;
    }
    items[n] = item;
    return true;
}
