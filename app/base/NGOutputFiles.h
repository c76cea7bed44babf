// What the application's writers share for a file under a name the user
// gave: the text they report when its output could not be begun, and the
// writing of a text file through an output file.
#pragma once

#include "XJOFile.h"
#include "XJOOutputFile.h"
#include "XJOString.h"

// The writer's own message, as it stands, with the reason a write failed
// after it: "Error exporting model to STL file. Cannot write "x": File name
// too long", "Error exporting to XJF file: Cannot write ...". Either alone
// when the other is blank.
inline XJString NGOutputFailureText(const XJString& ownMessage, const XJString& reason)
{
    if (reason.IsBlank())
        return ownMessage;
    if (ownMessage.IsBlank())
        return reason;
    XJString text = ownMessage;
    text.Trim(true);
    return text + (text.Right(1) == "." ? " " : ": ") + reason;
}

// The output guard's refusal as it stands, as it names the database that
// reads the file; for any other reason (no such folder, not a plain file,
// a name too long) the writer's own message with that reason. Blank for a
// blank own message and no refusal: the caller says it its own way.
inline XJString NGOutputNotBegunText(const XJOutputFile& out, const XJString& ownMessage)
{
    if (out.IsRefused())
        return out.GetError();
    const XJString refusal = XJOutputRefusal(out.GetFileName());
    if (!refusal.IsBlank())
        return refusal;
    return ownMessage.IsBlank() ? ownMessage : NGOutputFailureText(ownMessage, out.GetError());
}

// The reason the last output of this thread that failed since mark (an
// XJOutputFailureCount taken before the write) gave, blank when none failed:
// for a writer that only says it failed.
inline XJString NGOutputReasonSince(unsigned long mark)
{
    return XJOutputFailureCount() != mark ? XJLastOutputReason() : XJString("");
}

// A write that was begun and not put in place: the writer's own message
// with the reason the output found (a full disk, a rename refused, the
// reason an output inside the writer gave).
inline XJString NGOutputFailedText(const XJOutputFile& out, const XJString& ownMessage)
{
    return NGOutputFailureText(ownMessage, out.GetError());
}

// A text file written whole or not at all: write(file) fills the file
// opened on the output's temporary and says whether all went in; the file
// takes the name only when that and the close succeeded, else what stood
// there stays. False when it did not; the guard's refusal, when that was
// the reason, in refusal (given); any other reason NGOutputReasonSince
// tells.
template <class Write>
bool NGWriteTextOutput(const XJString& fileName, Write write, XJString* refusal = nullptr)
{
    XJOutputFile out(fileName);
    if (!out.Begin())
    {
        if (refusal)
            *refusal = NGOutputNotBegunText(out, XJString(""));
        return false;
    }
    XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT);
    const bool opened = file.Open();
    const bool written = opened && write(file);
    const bool closed = opened && file.Close();
    return out.Commit(written && closed);
}
