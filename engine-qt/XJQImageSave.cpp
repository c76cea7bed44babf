/*
 * Turns engine images and views into picture files, encoded memory blocks or images filled for the
 * caller, and builds the format lists and dialog filters that go with them. A file save first
 * settles name and format together, then asks the output guard about that finished name, and only
 * then writes. The format picks the writer: a non-zero engine code goes to the engine's own save
 * or export, 0 goes through a QImage and Qt. The view functions share one sequence: attach at a
 * size, render or export, and add the exporter's held error to a failed attach or render message.
 */
#include "XJQImageSave.h"

#include "XJQRGBImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "XJOError.h"
#include "XJOImageExport.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOView.h"

namespace xjq_image_save_impl
{
struct EngineFormat
{
    const char* name;
    int code;
};

// TIF and TIFF share code 3, so both spellings reach the same writer. The codes must agree with
// the name table in XJQSaveImageByType, which is indexed by code minus one.
const EngineFormat kEngineFormats[] = {{"PPM", 1}, {"RGB", 2}, {"TIF", 3}, {"TIFF", 3},
                                       {"BMP", 4}, {"GIF", 5}, {"EPS", 6}};

// Expects an upper-case name, as the table is written. A name outside the table, such as PNG or
// JPEG, gives 0, which the file savers take as the sign to go through Qt.
int EngineCodeOf(const XJString& upperFormat)
{
    for (const EngineFormat& f : kEngineFormats)
        if (upperFormat == XJString(f.name))
            return f.code;
    return 0;
}

// Only jpeg is shortened: JPEG gives jpg, while TIFF stays tiff.
XJString Extension(const XJString& name)
{
    XJString ext = name.ToLower();
    return ext == XJString("jpeg") ? XJString("jpg") : ext;
}

// Completes the file name and the format; the engine code, or 0 for Qt.
int CompleteFileName(XJString& fileName, XJString& format)
{
    // A given format wins over the extension: "a.png" with "GIF" keeps its name but is written as
    // GIF, code 5. With a blank format "a.png" gives PNG and 0. Without an extension the format
    // supplies it: "pic" with "TIFF" becomes "pic.tiff", code 3.
    const XJString ext = XJFileGetExtension(fileName).ToLower();
    XJString lower = format.ToLower();
    if (ext.IsBlank())
    {
        fileName += ".";
        fileName += lower;
    }
    else if (format.IsBlank())
        lower = ext.Mid(1);
    format = lower.ToUpper();
    return EngineCodeOf(format);
}

void SetText(XJString* out, const XJString& text)
{
    if (out)
        *out = text;
}

// Qt turns PNG quality into compression, where 100 would mean none and a large file; -1 keeps the
// default. For the other formats 100 asks for the least loss.
int QualityOf(const XJString& upperFormat)
{
    return upperFormat == XJString("PNG") ? -1 : 100;
}

// Passes no error text on, so the caller has to set its own message when this gives false.
bool WriteThroughQt(XJQRGBImage& image, const XJString& fileName, const XJString& format)
{
    QImage picture;
    if (!image.ToQImage(picture))
        return false;
    return XJQWriteImageFile(picture, fileName, format, QualityOf(format), nullptr);
}

// The refusal of the completed name, when the output guard refuses it; the
// caller's message otherwise.
bool Refused(const XJString& completedName, XJString* errorText)
{
    const XJString refusal = XJOutputRefusal(completedName);
    if (refusal.IsBlank())
        return false;
    SetText(errorText, refusal);
    return true;
}

// The exporter's error, when it holds one, behind a line break.
XJString HeldError(XJImageExporter& exporter, bool location)
{
    // Nothing held gives an empty string, so callers can append the result without a test of their
    // own.
    XJError error;
    if (!exporter.HasError() || !exporter.GetError(error, true))
        return XJString("");
    return XJString("\n") + error.GetDescription(location, 0);
}

// The size goes to the exporter before the view: a view without a window
// of its own (viewport 0 x 0) could not be attached at its own size first.
// A size the exporter refuses leaves the view's own.
bool AttachAtSize(XJImageExporter& exporter, XJView* view, const int* size)
{
    if (!view)
        return false;
    // The refusal is cleared because drawing goes on at the view's own size; left in place,
    // HeldError could report it as the cause of a later, unrelated failure.
    if (size && !exporter.SetImageSize(size[0], size[1]))
        exporter.ClearError();
    return exporter.AttachView(view);
}

XJStringArray UpperNames(const QList<QByteArray>& names)
{
    XJStringArray list;
    for (const QByteArray& name : names)
        list.Add(XJString(name.toUpper().constData()));
    return list;
}

// The words are upper case to match what UpperNames delivers; looking each one up first keeps a
// format that Qt already lists from appearing twice.
void AddMissing(XJStringArray& list, const char* words)
{
    XJStringArray extra;
    extra.AddTokens(XJString(words), XJString(" "));
    for (int i = 0; i < extra.GetNumItems(); ++i)
        if (list.Find(extra[i]) < 0)
            list.Add(extra[i]);
}
} // namespace xjq_image_save_impl

XJStringArray XJQImageFormatList()
{
    XJStringArray list = xjq_image_save_impl::UpperNames(QImageWriter::supportedImageFormats());
    // Except for JPEG these names have engine codes, so they are offered even where Qt lists no
    // writer for them.
    xjq_image_save_impl::AddMissing(list, "TIF JPEG GIF EPS PPM RGB");
    list.Sort(false);
    return list;
}

XJStringArray XJQImageReadFormatList()
{
    XJStringArray list = xjq_image_save_impl::UpperNames(QImageReader::supportedImageFormats());
    xjq_image_save_impl::AddMissing(list, "BMP RGB");
    return list;
}

XJString XJQImageSaveFilter(const XJString& preferredFormat)
{
    XJStringArray list = XJQImageFormatList();
    if (!preferredFormat.IsBlank())
    {
        const int at = list.Find(preferredFormat);
        // Position 0 needs no move and a negative result means the format is not in the list, so
        // an unknown preference leaves the order alone.
        if (at > 0)
        {
            list.Remove(at, 1);
            list.Insert(0, preferredFormat);
        }
    }
    XJString filter;
    // Each format becomes one entry, JPEG for example "JPEG Files (*.jpg);;". The last entry ends
    // in the separator too.
    for (int i = 0; i < list.GetNumItems(); ++i)
        filter += XJString::Format("%s Files (*.%s);;", ~list[i],
                                   ~xjq_image_save_impl::Extension(list[i]));
    return filter;
}

XJString XJQImageFileFilter()
{
    const XJStringArray list = XJQImageReadFormatList();
    // One entry with all patterns comes first, so that a dialog opens showing every readable
    // image; the single formats follow.
    XJString filter("All image files (");
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (i > 0)
            filter += " ";
        filter += XJString::Format("*.%s", ~xjq_image_save_impl::Extension(list[i]));
    }
    filter += ");;";
    for (int i = 0; i < list.GetNumItems(); ++i)
        filter += XJString::Format("%s Files (*.%s);;", ~list[i],
                                   ~xjq_image_save_impl::Extension(list[i]));
    return filter;
}

// A null image gives false without touching the error text; the later failures fill it.
bool XJQSaveImage(XJQRGBImage* image, const XJString& fileName, const XJString& format,
                  XJString* errorText)
{
    if (!image)
        return false;
    // The caller's image stays as it was: turning it over in place would
    // save the next picture of the same image upside down.
    XJQRGBImage copy(*image);
    // The writers take the rows bottom first, the order in which the exporter renders, so the
    // top-first copy is turned over. The name is not completed yet, hence the message with the
    // name as asked.
    if (!copy.FlipVertical())
    {
        xjq_image_save_impl::SetText(errorText,
                                     XJString::Format("Error saving image to file %s.", ~fileName));
        return false;
    }
    XJString name = fileName;
    XJString upper = format;
    const int code = xjq_image_save_impl::CompleteFileName(name, upper);
    // The name asked is the one written: the extension completed.
    if (xjq_image_save_impl::Refused(name, errorText))
        return false;
    const bool ok =
        code != 0 ? copy.Save(code, name) : xjq_image_save_impl::WriteThroughQt(copy, name, upper);
    if (!ok)
        xjq_image_save_impl::SetText(errorText,
                                     XJString::Format("Error saving image to file %s.", ~name));
    return ok;
}

// Going through the format name gives a bare file name its extension: code 3 picks names[2], so
// "pic" is written as "pic.tif". A code outside 1 to 6 gives false and leaves the error text
// alone.
bool XJQSaveImageByType(XJQRGBImage* image, const XJString& fileName, int engineCode,
                        XJString* errorText)
{
    static const char* const names[6] = {"PPM", "RGB", "TIF", "BMP", "GIF", "EPS"};
    if (engineCode < 1 || engineCode > 6)
        return false;
    return XJQSaveImage(image, fileName, XJString(names[engineCode - 1]), errorText);
}

bool XJQSaveViewImage(const XJString& fileName, const XJString& format, XJView* view,
                      const int* size, XJString* errorText)
{
    using namespace xjq_image_save_impl;
    // Built from the name as asked, before the extension is completed.
    const XJString message = XJString::Format("Error saving image to file %s.", ~fileName);
    XJString name = fileName;
    XJString upper = format;
    const int code = CompleteFileName(name, upper);
    // Asked before the view is drawn, of the name the file will have.
    if (Refused(name, errorText))
        return false;
    XJImageExporter exporter;
    if (!AttachAtSize(exporter, view, size))
    {
        SetText(errorText,
                XJString("Error creating off-screen render context.") + HeldError(exporter, false));
        return false;
    }
    // Engine formats are drawn and written by the exporter in one step; the others need the
    // picture in memory first, for Qt to encode.
    if (code != 0)
    {
        if (!exporter.ExportToFile(code, name, true, nullptr))
        {
            SetText(errorText, message);
            return false;
        }
        return true;
    }
    // Rendered rows go on without a flip, as they already have the order that XJQSaveImage gets by
    // turning its copy over.
    XJQRGBImage image;
    if (!exporter.Render(&image))
    {
        SetText(errorText, XJString("Couldn't render the image.") + HeldError(exporter, true));
        return false;
    }
    if (!WriteThroughQt(image, name, upper))
    {
        SetText(errorText, message);
        return false;
    }
    return true;
}

bool XJQRenderViewImage(XJRGBImage* image, XJView* view, const int* size, XJString* errorText,
                        bool offscreenFlag)
{
    using namespace xjq_image_save_impl;
    XJImageExporter exporter;
    // Set before the view is attached, so that attaching already runs with the caller's choice.
    exporter.SetOffscreenFlag(offscreenFlag);
    if (!AttachAtSize(exporter, view, size))
    {
        SetText(errorText,
                XJString("Error creating off-screen render context.") + HeldError(exporter, false));
        return false;
    }
    // A null image ends here with the render message, after the view has been attached.
    if (!image || !exporter.Render(image))
    {
        SetText(errorText, XJString("Couldn't render the image.") + HeldError(exporter, false));
        return false;
    }
    // Rendering delivers the bottom row first; callers are promised the top row first, which is
    // also what XJQSaveImage expects.
    image->FlipVertical();
    return true;
}

// Engine codes are not consulted here, so the format must be one that Qt can write. The byte count
// is set only on success, and a null view or byte count gives null without a message.
char* XJQSaveViewImageToMemory(const XJString& format, XJView* view, int* byteCount,
                               const int* size, XJString* errorText)
{
    using namespace xjq_image_save_impl;
    if (!view || !byteCount)
        return nullptr;
    const XJString upper = format.ToUpper();
    XJImageExporter exporter;
    if (!AttachAtSize(exporter, view, size))
    {
        SetText(errorText,
                XJString("Error creating off-screen render context.") + HeldError(exporter, false));
        return nullptr;
    }
    XJQRGBImage image;
    if (!exporter.Render(&image))
    {
        SetText(errorText, XJString("Couldn't render the image.") + HeldError(exporter, true));
        return nullptr;
    }
    QImage picture;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    bool ok = image.ToQImage(picture) && buffer.open(QIODevice::ReadWrite);
    if (ok)
    {
        QImageWriter writer(&buffer, QByteArray(~upper));
        writer.setQuality(QualityOf(upper));
        ok = writer.write(picture);
    }
    // An encoder that reports success but leaves no bytes counts as a failure too, so a returned
    // block is never empty.
    if (!ok || bytes.isEmpty())
    {
        SetText(errorText, XJString("Error saving image to memory."));
        return nullptr;
    }
    // The block holds exactly the encoded bytes with no terminating zero, so the caller must go by
    // the byte count.
    char* block = new char[size_t(bytes.size())];
    std::copy(bytes.constData(), bytes.constData() + bytes.size(), block);
    *byteCount = bytes.size();
    return block;
}
