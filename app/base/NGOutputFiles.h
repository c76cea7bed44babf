// What the application's writers share for a file under a name the user
// gave: the text they report when its output could not be begun, and the
// writing of a text file through an output file.
#pragma once

#include "XJOFile.h"
#include "XJOOutputFile.h"
#include "XJOString.h"

// The writer's own message with the reason a write failed: "Error
// exporting model to STL file: Cannot write "x": File name too long". Either
// alone when the other is blank.
inline XJString NGOutputFailureText(const XJString& ownMessage, const XJString& reason)
{
    if (reason.IsBlank())
        return ownMessage;
    if (ownMessage.IsBlank())
        return reason;
    XJString text = ownMessage;
    text.Trim(true);
    while (!text.IsEmpty() && text.Right(1) == ".")
        text.Truncate(text.GetLength() - 1);
    return text + ": " + reason;
}

// The output guard's refusal as it stands, as it names the database that
// reads the file; for any other reason (no such folder, not a plain file,
// a name too long) the writer's own message with that reason.
inline XJString NGOutputNotBegunText(const XJOutputFile& out, const XJString& ownMessage)
{
    if (out.IsRefused())
        return out.GetError();
    const XJString refusal = XJOutputRefusal(out.GetFileName());
    return refusal.IsBlank() ? NGOutputFailureText(ownMessage, out.GetError()) : refusal;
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
// the reason, or why the file could not be written, in reason (given).
template <class Write>
bool NGWriteTextOutput(const XJString& fileName, Write write, XJString* reason = nullptr)
{
    XJOutputFile out(fileName);
    if (!out.Begin())
    {
        if (reason)
            *reason = NGOutputNotBegunText(out, XJString(""));
        return false;
    }
    XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT);
    const bool opened = file.Open();
    const bool written = opened && write(file);
    const bool closed = opened && file.Close();
    if (out.Commit(written && closed))
        return true;
    if (reason)
        *reason = out.GetError();
    return false;
}
