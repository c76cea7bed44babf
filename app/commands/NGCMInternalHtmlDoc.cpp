// "internal htmldoc": the generated pages of the online help, written by the
// help writer for the analysis on show (the dialogs are built for it).
#include "NGCMInternal.h"

#include "NGCommandIds.h"
#include "NGGlobals.h"
#include "NGOutputFiles.h"
#include "NGViewCase.h"

#include "XJOString.h"

unsigned int NGCMInternal::Htmldoc(const XJString& path)
{
    NGCommandScope scope(this, kNGCmdInternalHtmldoc);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!viewCase || !viewCase->GetDatabase())
        return ReportError("Error creating htmldoc at %s. Database missing. Loaded analysis file "
                           "required.",
                           ~path);
    // A page an open database reads is refused: the reason is said.
    XJString reason;
    if (!NGWriteHelpPages(path, &reason))
        return ReportError(
            "%s",
            ~NGOutputFailureText(XJString::Format("Error creating htmldoc at %s.", ~path), reason));
    return PrintInfo("htmldoc successfully created at %s", ~path);
}
