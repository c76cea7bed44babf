/*
 * Describes the display properties of parts in a static table and keeps their texture choices in
 * step with the images the program holds. The texture image is a dynamic list of ids and names,
 * which FillTextureImageItems rebuilds from an image manager. ReloadTextureImages first loads the
 * files the parts name, then refills the lists and selects by name; the order matters, as a list
 * can offer only images the manager already has. The file name is the lasting link between a part
 * and its image, while the id is looked up anew.
 */
#include "NGOCPart.h"

#include "NGObjectClassRows.h"
#include "NGPropertiesObject.h"

#include "XJODataImageManager.h"
#include "XJOGlobals.h"
#include "XJORGBImage.h"
#include "XJQRGBImage.h"

#include <iterator>
#include <memory>
#include <new>

namespace ng_oc_part
{
using I = NGPropInfo;
using R = NGPropRow;
// The number 99 has three unrelated uses here: the id of the material row, the value of its
// Standard White item, and the tab of the information row. The limits of a limit row come before
// its last number: alpha runs from 0 to 255 and shininess from 0 to 128. The tile factor starts at
// 0.0001 and so excludes zero, while the image scales S and T start at 0. The texture image row
// names no items, because they are filled in at run time.
const NGPropRow kRows[] = {
    NGPlainRow(I::kBool, 50, "visible", "Visible", 2, 0, 0,
               "Toggle visibility on or off for the selected part."),
    // The second item is 99, not 30.
    NGEnumRow(99, "material", "Specify material:", 5, 0, 0,
              "0:matcolor:Standard Color|99:matcolorwhite:Standard White|1:matbrass:Brass|2:"
              "matbronze:Bronze|3:matpolishedbronze:Polished Bronze|4:matchrome:Chrome|5:"
              "matcopper:Copper|6:matpolishedcopper:Polished Copper|7:matgold:Gold|8:"
              "matpolishedgold:Polished Gold|9:matpewter:Pewter|10:matsilver:Silver|11:"
              "matpolishedsilver:Polished Silver|12:matemerald:Emerald|13:matjade:Jade|14:"
              "matobsidian:Obsidian|15:matpearl:Pearl|16:matruby:Ruby|17:matturquoise:Turquoise|"
              "18:matblackplastic:Black Plastic|19:matcyanplastic:Cyan Plastic|20:"
              "matgreenplastic:Green Plastic|21:matredplastic:Red Plastic|22:matwhiteplastic:"
              "White Plastic|23:matyellowplastic:Yellow Plastic|24:matblackrubber:Black Rubber|"
              "25:matcyanrubber:Cyan Rubber|26:matgreenrubber:Green Rubber|27:matredrubber:Red "
              "Rubber|28:matwhiterubber:White Rubber|29:matyellowrubber:Yellow Rubber",
              "Select the material of the part."),
    NGPlainRow(I::kColor, 68, "color", "Color:", 15, 0, 0,
               "Type or select color for the selected part."),
    NGEnumRow(64, "drawstyle", "Draw style:", 5, 0, 0,
              "0:surface:Surface|1:lines:Lines|2:points:Points|3:outline:Outline|4:hiddenline:"
              "Hidden lines|6:hiddenoutline:Hidden outlines",
              "Select draw style for the selected part."),
    NGSeparatorRow(0),
    NGPlainRow(I::kBool, 62, "smooth", "Smooth shading", 2, 0, 0,
               "Toggle smooth shading of the surface of the selected part."),
    NGPlainRow(I::kBool, 51, "mesh", "Mesh", 2, 0, 0,
               "Toggle the visibility of the lines showing the mesh of the current part"),
    NGPlainRow(I::kBool, 58, "shrunken", "Shrunken mesh", 2, 0, 0,
               "Toggle shrunken mesh viewing of the selected part."),
    NGPlainRow(I::kBool, 59, "outlinemesh", "Outline mesh", 2, 0, 0,
               "Toggle outline mesh on the selected part."),
    NGSeparatorRow(0),
    NGPlainRow(I::kBool, 75, "transparent", "Transparent", 2, 0, R::kDrives,
               "Toggle transparency on the selected part. Set alpha value to adjust "
               "transparency."),
    NGLimitRow(I::kInt, 76, "alpha", "Alpha value", 6, 0, 0, 0, 255, 0,
               "Transparency: 0=Invisible, 255=Solid"),
    NGSeparatorRow(0),
    NGPlainRow(I::kBool, 52, "filledcontours", "Filled contours", 2, 0, 0,
               "Specify if the part should show filled contours of the selected result, or if if "
               "should be drawn in its own color"),
    NGPlainRow(I::kBool, 53, "contourlines", "Contour lines", 2, 0, 0,
               "Specify if contour lines (if available) should be shown on this part"),
    NGPlainRow(I::kBool, 55, "vectors", "Vectors", 2, 0, 0,
               "Toggle part vector results (if available) on or off."),
    NGPlainRow(I::kBool, 57, "displacements", "Displacements", 2, 0, 0,
               "Toggle part displacements (if available) on or off for selected part."),

    NGPlainRow(I::kBool, 54, "numericvalues", "Scalar numeric values", 2, 1, 0,
               "Toggle scalar values at nodes (if available) on or off for selected part."),
    NGPlainRow(I::kBool, 86, "visualpriority", "Visual priority", 2, 1, 0,
               "Toggle visual priority on or off for selected part."),
    NGPlainRow(I::kBool, 56, "arrowheads", "Show vector arrow heads", 2, 1, 0,
               "Toggle vector arrow heads on or off for vector results for selected part (if "
               "available)."),
    NGPlainRow(I::kBool, 60, "showallnodes", "Show all nodes in part", 2, 1, 0,
               "Toggle show all nodes on or off for selected part."),
    NGPlainRow(I::kBool, 63, "shading", "Shading (lighting)", 2, 1, 0,
               "Toggle shading (lighting) on or off for the selected part."),
    NGSeparatorRow(1),
    NGPlainRow(I::kBool, 61, "separatecolors", "Separate front and back colors", 2, 1, R::kDrives,
               "Display front and back of part with different colors. Not applicable if Filled "
               "contours is enabled for the part."),
    NGPlainRow(I::kColor, 69, "backcolor", "Back color:", 15, 1, 0,
               "Type or select color for back of part."),
    NGSeparatorRow(1),
    NGPlainRow(I::kColor, 70, "ambientcolor", "Ambient color:", 15, 1, 0,
               "Type or select ambient color for the selected part."),
    NGPlainRow(I::kColor, 71, "diffusecolor", "Diffuse color:", 15, 1, 0,
               "Type or select diffuse color for the selected part."),
    NGPlainRow(I::kColor, 72, "specularcolor", "Specular color:", 15, 1, 0,
               "Type or select specular color for the selected part."),
    NGPlainRow(I::kColor, 73, "emissivecolor", "Emissive color:", 15, 1, 0,
               "Type or select emissive color for the selected part."),
    NGLimitRow(I::kInt, 74, "shininess", "Shininess:", 6, 1, 0, 0, 128, 0,
               "Shininess: Min: 0, Max: 128"),
    NGSeparatorRow(1),
    NGEnumRow(65, "linewidth", "Line width:", 5, 1, R::kKeepItemLabels,
              "1:1:1|2:2:2|3:3:3|4:4:4|5:5:5",
              "Select line width for part, applicable for drawstyles Lines, Outline and Hidden "
              "lines."),
    NGEnumRow(66, "pointsize", "Point size:", 5, 1, R::kKeepItemLabels,
              "1:1:1|2:2:2|3:3:3|4:4:4|5:5:5|10:10:10|20:20:20",
              "Select point size for part, applicable for drawstyle Points"),

    NGPlainRow(I::kBool, 80, "textureenable", "Enable texturing", 2, 2, R::kDrives,
               "Enable use of textures for this part."),
    NGPlainRow(I::kDynamicEnum, 88, "textureimage", "Texture image:", 5, 2, R::kAtOnce,
               "Select the texture image to use on this part."),
    // XY, XZ and YZ share the wrap modes' keywords, as project files store
    // them; automatic needs a keyword of its own to be told apart.
    NGEnumRow(89, "textureplane", "Plane:", 5, 2, 0,
              "4:nearest:Nearest|0:repeat:XY|1:clamp:XZ|2:clamptoedge:YZ|3:auto:Auto",
              "Specify the texture plane to use."),
    NGSeparatorRow(2),
    NGEnumRow(84, "texturewrapmode", "Wrap mode:", 5, 2, R::kDrives,
              "10497:repeat:Repeat (Tile)|10496:clamp:Clamp|33071:clamptoedge:Clamp to edge",
              "Set the texture wrapping mode."),
    NGLimitRow(I::kFloat, 85, "texturetilefactor", "Tile factor:", 11, 2, R::kSliderRange, 0.0001,
               30, 1,
               "Factor for tiling (a rough measure of how many tiles in each principal "
               "direction.) Will only have effect if texture wrap mode is Repeat (Tile)."),
    NGSeparatorRow(2),
    NGPlainRow(I::kBool, 81, "textureenvironment", "Environment mapping", 2, 2, 0,
               "Enable use of environment mapping for this part."),
    NGPlainRow(I::kBool, 82, "texturedecal", "Decal", 2, 2, 0,
               "Enabled: Decal, Disabled: Modulate (part color shines through)."),
    NGPlainRow(I::kBool, 83, "texturenearest", "Filter nearest", 2, 2, 0,
               "Enabled: Mag/min filter nearest, Disabled: Mag/min filter linear."),
    NGSeparatorRow(2),
    NGPlainRow(I::kBool, 91, "textureautomodelscale", "Auto model scale", 2, 2, R::kDrives,
               "Compute model scale from part extend."),
    NGPlainRow(I::kBool, 90, "texturekeepaspect", "Keep aspect ratio", 2, 2, 0,
               "Specify if the texture aspect ratio should always be kept or not."),
    NGPlainRow(I::kVector, 92, "texturemodelscale", "Model scale:", 18, 2, R::kAtOnce,
               "The texture model scale vector"),
    NGPlainRow(I::kBool, 93, "textureautocoordbox", "Auto coordinate box", 2, 2, R::kDrives,
               "Use the part bounding box as a texture coordinate box."),
    NGPlainRow(I::kVector, 94, "texturecoordboxmin", "Coordinate box min:", 18, 2, R::kAtOnce,
               "The min corner of the texture coordinate box"),
    NGPlainRow(I::kVector, 95, "texturecoordboxmax", "Coordinate box max:", 18, 2, R::kAtOnce,
               "The max corner of the texture coordinate box"),
    NGPlainRow(I::kBool, 96, "textureautoimagescale", "Auto image scale", 2, 2, R::kDrives,
               "Compute the image scale from the aspect ratio of the texture."),
    NGLimitRow(I::kFloat, 97, "textureimgscales", "Image scale S:", 11, 2, R::kSliderRange, 0, 30,
               1, "The texture image scale factor in the S direction"),
    NGLimitRow(I::kFloat, 98, "textureimgscalet", "Image scale T:", 11, 2, R::kSliderRange, 0, 30,
               1, "The texture image scale factor in the T direction"),

    NGPlainRow(I::kHtml, 87, nullptr, "Information", 22, 99, R::kDisplayOnly, nullptr),
};

} // namespace ng_oc_part

NGOCPart::NGOCPart() : NGObjectClass(8) {}

NGOCPart::~NGOCPart() = default;

// Returns 1 when the rows were appended and 0 otherwise. The texture image's items are not set
// here, since they depend on the images loaded later.
int NGOCPart::BuildPropInfoTable()
{
    // The number ties a tab to its rows; the third text tells where the title is used.
    AddTab(0, "Settings", "Title of Settings tab in part attributes");
    AddTab(1, "Advanced", "Title of advanced tab in part attributes");
    AddTab(2, "Texture", "Title of Texture tab in part attributes");
    AddTab(99, "Info", "Title of info tab in part attributes");
    SetClassKeyword("part");
    return AppendRows(ng_oc_part::kRows, static_cast<int>(std::size(ng_oc_part::kRows))) ? 1 : 0;
}

// The result can be null, which ReloadTextureImages checks before it uses it.
XJDataImageManager* NGOCPart::GetImageManager()
{
    return XJAPIGetImageManager();
}

// Command ids are compared with property ids here: the command that edits the texture image has
// the id of that property.
void NGOCPart::BeginClassCommand(int commandID)
{
    // The base class goes first, so its own start of the command is done before the property is
    // read again.
    NGObjectClass::BeginClassCommand(commandID);
    // The parts' choices were read before an image imported since: the
    // image's file name selects it only once they are read again.
    if (commandID == kTextureImage)
        RefreshProperty(kTextureImage);
}

// Builds the whole list anew: "None" first, then the images by file name, then the entry that
// loads another. Selecting an item is left to the caller. With three images, one of them the
// program's own, the list has four items.
void NGOCPart::FillTextureImageItems(NGPropValDynamicEnum* value, const XJDataImageManager* images)
{
    // A caller may pass the result of a failed cast, so null is accepted and ignored.
    if (!value)
        return;
    // The two arrays run in parallel, ids[i] belonging to names[i], so every step below adds to
    // both or to neither.
    XJIntArray ids;
    XJStringArray names;
    ids.Add(kNoTextureImage);
    names.Add(XJString("None"));
    // Without a manager the loop does not run, and the list still offers "None" and the loading
    // entry.
    for (int i = 0; images && i < images->GetNumImages(); ++i)
    {
        const XJRGBImage* image = images->GetImage(i);
        // The program's own images are no choice of the user's.
        if (!image || image->GetFileName().Find("#INTERNAL_CRXPELTA#") >= 0)
            continue;
        ids.Add(image->GetID());
        names.Add(image->GetFileName());
    }
    // This id stands for an action and not for an image, so it must differ from the ids the
    // manager gives its images.
    ids.Add(kLoadTextureImage);
    names.Add(XJString("Load image..."));
    value->SetItems(ids, names, &names);
}

// Works in two passes over the parts. The first brings missing images into the manager; the second
// rebuilds the lists. In a single pass, the list of an early part would lack the images loaded for
// later ones.
void NGOCPart::ReloadTextureImages()
{
    // Without a manager nothing can be loaded or listed, so the parts keep their values unchanged.
    XJDataImageManager* images = GetImageManager();
    if (!images)
        return;
    for (int i = 0; i < GetNumPropertiesObjects(); ++i)
    {
        const NGPropVal* value = GetPropertiesObject(i)->FindValue(kTextureImage);
        if (!value)
            continue;
        // The name of its image, else the text it keeps, else "UNKNOWN".
        const XJString fileName = value->GetText();
        // An image already in the manager is not loaded twice: when two parts name wood.png, the
        // first loads it and the second finds it here.
        if (fileName == "None" || images->FindImage(fileName))
            continue;
        // The non-throwing form gives null when memory runs out; that image is then skipped and
        // the loop goes on with the next part.
        auto* image = new (std::nothrow) XJQRGBImage();
        if (!image)
            continue;
        // This reference keeps the image alive while it is loaded and handed over. It is given
        // back below on both paths, so an image that failed to load is not held by anyone.
        XJRefCountClass::Retain(image);
        if (image->Load(fileName))
        {
            // The image gets exactly the text the part keeps, because FindImage above and the
            // comparison in the second pass go by that name. It is set before AddImage, so the
            // manager never holds the image without it.
            image->SetFileName(fileName);
            images->AddImage(image);
        }
        // The manager holds its own reference to an image it took.
        XJRefCountClass::Release(image);
    }
    // This pass also covers the parts whose image was already there or could not be loaded, since
    // their lists have to show the new images as well.
    for (int i = 0; i < GetNumPropertiesObjects(); ++i)
    {
        // Only a dynamic list can be refilled. A missing value and a value of another type both
        // give null and are skipped.
        auto* value =
            dynamic_cast<NGPropValDynamicEnum*>(GetPropertiesObject(i)->FindValue(kTextureImage));
        if (!value)
            continue;
        // The text has to be copied before the refill, since it can come from the name of the
        // current item, and the refill replaces the items.
        const XJString fileName = value->GetText();
        FillTextureImageItems(value, images);
        // Only the image of exactly that name. A name no image has selects
        // nothing and keeps its text; the old id is dropped, since an image
        // loaded later may take it.
        int selected = -1;
        // The search stops at the first match. With None, a.png, b.png and the loading entry, the
        // text b.png matches at item 2 and takes that image's id, while "None" matches at item 0.
        for (int item = 0; item < value->GetNumItems() && selected < 0; ++item)
            if (value->GetNames()[item] == fileName)
                selected = value->GetIDs()[item];
        // The text is passed along with the id, so c.png, which is not in the list, is stored as
        // -1 with its name and can be matched by a later reload.
        value->SetCurrentIDAndText(selected, fileName);
    }
}
