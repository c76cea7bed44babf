/*
 * Supplies the defaults a reader of this kind starts from: no menu, drawing hooks that do nothing
 * and a Qt translation of its texts. NGGetFEMReader finds such a reader behind a database.
 */
#include "NGFEMReader.h"

#include "XJODatabase.h"
#include "XJOFEMInterface.h"

#include <QCoreApplication>
#include <QString>

NGFEMReader::NGFEMReader() = default;

NGFEMReader::~NGFEMReader() = default;

bool NGFEMReader::HasReaderMenu()
{
    return false;
}

bool NGFEMReader::GetReaderMenu(XJString&, XJIdNameArray&)
{
    return false;
}

bool NGFEMReader::GetMenuItemState(int, unsigned char&, const NGFEMReaderContext&)
{
    return false;
}

bool NGFEMReader::MenuItemActivated(int, const NGFEMReaderContext&, NGFEMReaderActionResult&)
{
    // HasReaderMenu says no by default, so an activated item is reported as an error here and not
    // as a plain false.
    return SetError(XJ_ERROR_LOCATION("NGFEMReader::MenuItemActivated"), kErrNotImplemented);
}

bool NGFEMReader::PreDrawFrame(XJDrawContext* drawContext, const NGFEMReaderContext& context, XJView* view,
                               int frameIndex, bool draw)
{
    // The result is dropped, so a false from the hook does not stop the frame.
    OnPreDrawFrame(drawContext, context, view, frameIndex, draw);
    return true;
}

bool NGFEMReader::OnPreDrawFrame(XJDrawContext*, const NGFEMReaderContext&, XJView*, int, bool)
{
    return true;
}

bool NGFEMReader::PostDrawFrame(XJDrawContext*, const NGFEMReaderContext&, XJView*, int, bool)
{
    return true;
}

bool NGFEMReader::DisplayModelGenerated(NGViewCase*)
{
    return true;
}

XJString NGFEMReader::Translate(const XJString& text, const XJString& comment) const
{
    const QString translated = QCoreApplication::translate(~m_sTranslationContext, ~text,
                                                           comment.IsEmpty() ? nullptr : ~comment);
    // Characters outside the local 8-bit encoding are lost here.
    return XJString(translated.toLocal8Bit().constData());
}

NGFEMReader* NGGetFEMReader(XJDatabase* database)
{
    XJDataFEMInterface* fem =
        database ? dynamic_cast<XJDataFEMInterface*>(database->GetInterface()) : nullptr;
    // Also covers a null database, which leaves fem null. Kind 999 is turned down, 1000 goes on.
    if (!fem || fem->GetKindID() <= 999)
        return nullptr;
    XJFEMReader* reader = fem->GetReader();
    if (!reader || reader->GetReaderLevel() != NGFEMReader::kReaderKind)
        return nullptr;
    return dynamic_cast<NGFEMReader*>(reader);
}
