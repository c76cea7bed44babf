/*
 * Checks error reporting from the message rows to the printed bytes. A report goes to the handler
 * in force, either the default printer, which writes to the current error file, or a capture that
 * stands in for a host program. Handler, host data pointer and error file outlive a single call,
 * so tests hold scoped helper objects or put the defaults back by hand; several tests begin by
 * expecting those defaults. Printed output is compared whole, blanks and line ends included.
 */
#include "kit_test_util.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_kit_err
{

namespace
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Returns the whole content of a file. A file that cannot be opened gives a marker text instead of
// an empty string, so the truncation test, which expects "", cannot pass on a missing file.
std::string readFile(const std::string& path)
{
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return "<missing>";
    char buf[512];
    size_t n;
    // fread may return a short count, so only n bytes are appended; 0 ends the loop at the end of
    // the file or on an error.
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

// The process id keeps test processes that run side by side apart. Within one process the stem
// must differ between tests.
std::string tempPath(const char* stem)
{
    return std::string(::testing::TempDir()) + stem + std::to_string(getpid());
}

TEST(KitErr, ErrorStringRowsAreExact)
{
    // Indexed by error code, so the order must follow the numbering from SYS_ERROR_NONE up to
    // SYS_ERROR_SEVERE.
    const char* const rows[] = {
        "SYS_ERROR_NONE        No error recorded.  This value is zero",
        "SYS_ERROR_VALUE       Argument with an improper value",
        "SYS_ERROR_ENUM        Argument is not a valid option",
        "SYS_ERROR_OBJECTTYPE  Argument is not a valid object type",
        "SYS_ERROR_MEMORY      Memory allocation failure",
        "SYS_ERROR_NULLOBJECT  A NULL object pointer has been encountered",
        "SYS_ERROR_FILE        File access failure",
        "SYS_ERROR_COMPUTE     A compute error has occurred",
        "SYS_ERROR_OPERATION   An operation failed in current state",
        "SYS_ERROR_OVERFLOW    A data structure overflow has occurred",
        "SYS_ERROR_UNDERFLOW   A data structure underflow has occurred",
        "SYS_ERROR_UNKNOWN     An error of unknown type has occurred",
        "SYS_ERROR_FORMAT      Improper or incomplete file format",
        "SYS_ERROR_SEVERE      Severe internal error has occurred",
    };
    const char* const names[] = {
        "SYS_ERROR_NONE",     "SYS_ERROR_VALUE",     "SYS_ERROR_ENUM",     "SYS_ERROR_OBJECTTYPE",
        "SYS_ERROR_MEMORY",   "SYS_ERROR_NULLOBJECT", "SYS_ERROR_FILE",    "SYS_ERROR_COMPUTE",
        "SYS_ERROR_OPERATION", "SYS_ERROR_OVERFLOW", "SYS_ERROR_UNDERFLOW", "SYS_ERROR_UNKNOWN",
        "SYS_ERROR_FORMAT",   "SYS_ERROR_SEVERE",
    };
    for (int code = SYS_ERROR_NONE; code <= SYS_ERROR_SEVERE; code++)
    {
        const char* row = vut_errorString(code);
        // Must stop the test here: a null row would be passed to std::string a few lines below.
        ASSERT_NE(row, nullptr) << code;
        EXPECT_STREQ(row, rows[code]) << code;
        // The name, padded with blanks to 22 columns, leads every row.
        std::string padded = names[code];
        // The longest names, such as SYS_ERROR_OBJECTTYPE, have 20 characters and still leave two
        // blanks before the text.
        padded.resize(22, ' ');
        EXPECT_EQ(std::string(row).substr(0, 22), padded) << code;
        // Together with the check above this fixes the start of the description at column 22
        // exactly.
        EXPECT_NE(row[22], ' ') << code;
    }
    // The loop works with symbols only and would not notice a renumbering. The numbers show in
    // printed reports as ierr= 4 or ierr= 13, so two of them are pinned here.
    EXPECT_EQ(SYS_ERROR_MEMORY, 4);
    EXPECT_EQ(SYS_ERROR_SEVERE, 13);
    EXPECT_EQ(vut_errorString(14), nullptr);
    EXPECT_EQ(vut_errorString(-1), nullptr);
    EXPECT_EQ(vut_errorString(INT_MIN), nullptr);
}

TEST(KitErr, PrintErrorOutputTable)
{
    // One call of the printer with its entire output. Name and text may be null.
    struct Case
    {
        const char* name;
        int code;
        const char* text;
        const char* expected;
    };
    // The rows show how the output is put together: a newline comes first, then the name line with
    // the number, the message row and the text, each left out when there is nothing to show. A
    // null name drops the number too, codes 0, 14 and -3 have no message row, and a null or empty
    // text adds no line. With nothing to show, only the first newline is left.
    const Case cases[] = {
        {"vsy_TimerStart", SYS_ERROR_OPERATION, "Timer running",
         "\nvsy_TimerStart: ierr= 8\nSYS_ERROR_OPERATION   An operation failed in current state\n"
         "Timer running\n"},
        {"vut_mallocMem", SYS_ERROR_MEMORY, "Attempt to malloc 0 bytes",
         "\nvut_mallocMem: ierr= 4\nSYS_ERROR_MEMORY      Memory allocation failure\n"
         "Attempt to malloc 0 bytes\n"},
        {nullptr, SYS_ERROR_FILE, "no name",
         "\nSYS_ERROR_FILE        File access failure\nno name\n"},
        {"f", SYS_ERROR_NONE, "code zero", "\nf: ierr= 0\ncode zero\n"},
        {"f", 14, "outside", "\nf: ierr= 14\noutside\n"},
        {"f", -3, "negative", "\nf: ierr= -3\nnegative\n"},
        {"f", SYS_ERROR_SEVERE, "", "\nf: ierr= 13\nSYS_ERROR_SEVERE      Severe internal error has occurred\n"},
        {"f", SYS_ERROR_VALUE, nullptr, "\nf: ierr= 1\nSYS_ERROR_VALUE       Argument with an improper value\n"},
        {nullptr, 0, "", "\n"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case, so that its text holds one call's output only.
        ErrorFileCapture out;
        vut_printError(c.name, c.code, c.text);
        EXPECT_EQ(out.text(), c.expected) << (c.name ? c.name : "<null>") << " " << c.code;
    }
}

TEST(KitErr, DefaultHandlerPrintsReports)
{
    kittest::DefaultErrorHandler printing;
    vut_ErrorHandler handler = nullptr;
    vut_getErrorHandler(&handler);
    EXPECT_EQ(handler, &vut_printError);

    ErrorFileCapture out;
    vut_reportError("vdm_NASLibOpen", SYS_ERROR_FILE, "Unable to open file x.op2");
    EXPECT_EQ(out.text(), "\nvdm_NASLibOpen: ierr= 6\nSYS_ERROR_FILE        File access failure\n"
                          "Unable to open file x.op2\n");
}

TEST(KitErr, ReportReachesHostHandlerUnchanged)
{
    // Declared outside the inner block so that it spans all the reports and can be read after the
    // host handler has gone.
    ErrorFileCapture out;
    {
        ReportCapture capture;
        vut_reportError("vsy_IntHashInsert", SYS_ERROR_VALUE, "key= 0, value= 0");
        vut_reportError(nullptr, SYS_ERROR_NONE, "information");
        vut_reportError("vsy_ListInsert", SYS_ERROR_MEMORY, nullptr);
        vut_reportUnknown("vis_Thing", "odd");
        // Guards the indexing below, which would run past the end if a report were lost.
        ASSERT_EQ(capture.reports().size(), 4u);
        EXPECT_EQ(capture.reports()[0].name, "vsy_IntHashInsert");
        EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_VALUE);
        EXPECT_EQ(capture.reports()[0].text, "key= 0, value= 0");
        // The capture shows a missing name as <null>, which tells it from an empty one.
        EXPECT_EQ(capture.reports()[1].name, "<null>");
        EXPECT_EQ(capture.reports()[1].code, SYS_ERROR_NONE);
        // A NULL text reaches the host as the empty text.
        EXPECT_EQ(capture.reports()[2].text, "");
        EXPECT_EQ(capture.reports()[3].code, SYS_ERROR_UNKNOWN);
        EXPECT_EQ(capture.reports()[3].text, "odd");
    }
    // Nothing went through the default printer while the host handler was in.
    EXPECT_EQ(out.text(), "");
}

TEST(KitErr, NullHandlerRestoresPrinting)
{
    // Locals are destroyed in reverse order, so this one goes last, after the capture has ended.
    // Moving it below the capture would change which of them has the final say over the handler.
    kittest::DefaultErrorHandler restoredAfterwards;
    ErrorFileCapture out;
    ReportCapture capture;
    // Replaces the handler while the capture is still alive, so the capture must stay empty and
    // the report must turn up in the printed text.
    vut_setErrorHandler(nullptr);
    vut_ErrorHandler handler = nullptr;
    vut_getErrorHandler(&handler);
    EXPECT_EQ(handler, &vut_printError);
    vut_reportError("f", SYS_ERROR_COMPUTE, "x");
    EXPECT_TRUE(capture.reports().empty());
    EXPECT_EQ(out.text(), "\nf: ierr= 7\nSYS_ERROR_COMPUTE     A compute error has occurred\nx\n");
}

TEST(KitErr, ErrorDataIsKeptForTheHost)
{
    // Starts from a non-null pointer so that the null read back proves the getter wrote it. The
    // pointer is never dereferenced.
    void* data = reinterpret_cast<void*>(0x1);
    vut_getErrorData(&data);
    EXPECT_EQ(data, nullptr);
    int token = 5;
    vut_setErrorData(&token);
    vut_getErrorData(&data);
    EXPECT_EQ(data, &token);
    // Needed beyond the check itself: token is a local, so its address must not stay registered
    // after the test, and the test expects null when it starts.
    vut_setErrorData(nullptr);
    vut_getErrorData(&data);
    EXPECT_EQ(data, nullptr);
}

TEST(KitErr, AssertFailFormatsAndReportsSevere)
{
    {
        ReportCapture capture;
        // File and line are put into a heading line, the caller's text follows with a newline of
        // its own, and the name travels separately.
        vut_assertFail("vis_ConnectKernel", "bad index", "connect.cpp", 42);
        ASSERT_EQ(capture.reports().size(), 1u);
        EXPECT_EQ(capture.reports()[0].name, "vis_ConnectKernel");
        EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_SEVERE);
        EXPECT_EQ(capture.reports()[0].text,
                  "Assertion Failure,  File: connect.cpp  Line: 42\nbad index\n");
    }
    {
        // Through the default handler the output ends with a blank line.
        kittest::DefaultErrorHandler printing;
        ErrorFileCapture out;
        vut_assertFail("f", "t", "a.c", 7);
        // The text already ends with a newline and the printer adds one more, which gives the
        // blank line.
        EXPECT_EQ(out.text(), "\nf: ierr= 13\nSYS_ERROR_SEVERE      Severe internal error has occurred\n"
                              "Assertion Failure,  File: a.c  Line: 7\nt\n\n");
    }
    {
        ReportCapture capture;
        std::string longText(3000, 'x');
        vut_assertFail("f", longText.c_str(), "a.c", 1);
        ASSERT_EQ(capture.reports().size(), 1u);
        // Heading and text together are cut to 1023 characters, what a 1024-byte buffer holds
        // besides its terminator.
        EXPECT_EQ(capture.reports()[0].text.size(), 1023u);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. It shows that the heading survives and the tail is cut.
        EXPECT_EQ(capture.reports()[0].text.rfind("Assertion Failure,  File: a.c  Line: 1\nxxx", 0), 0u);
    }
}

TEST(KitErr, OpenErrorFileRedirectsAndCloses)
{
    EXPECT_EQ(vut_getErrorFile(), stdout);
    // NULL with standard output as the stream changes nothing.
    vut_openErrorFile(nullptr);
    EXPECT_EQ(vut_getErrorFile(), stdout);

    std::string path = tempPath("kit_err_open_");
    vut_openErrorFile(path.c_str());
    ASSERT_NE(vut_getErrorFile(), stdout);
    vut_printError("f", SYS_ERROR_FILE, "into the file");
    // Closing comes before reading: it flushes the buffered text, without which the file could
    // still look empty.
    vut_openErrorFile(nullptr);
    EXPECT_EQ(vut_getErrorFile(), stdout);
    EXPECT_EQ(readFile(path), "\nf: ierr= 6\nSYS_ERROR_FILE        File access failure\ninto the file\n");

    // Opening truncates.
    vut_openErrorFile(path.c_str());
    // Nothing is written between opening and closing, so only the opening itself can have removed
    // the old text.
    vut_openErrorFile(nullptr);
    EXPECT_EQ(readFile(path), "");
    std::remove(path.c_str());

    // A path that cannot be opened leaves standard output.
    vut_openErrorFile("/nonexistent-dir/for/kit/errors.txt");
    EXPECT_EQ(vut_getErrorFile(), stdout);
}

TEST(KitErr, OpenErrorFileNullClosesHostStream)
{
    std::string path = tempPath("kit_err_host_");
    // Opened through a descriptor so that the closing can be checked later by number; using the
    // FILE pointer after it was closed would be undefined.
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::FILE* host = fdopen(fd, "w");
    ASSERT_NE(host, nullptr);
    vut_setErrorFile(host);
    EXPECT_EQ(vut_getErrorFile(), host);
    vut_printError(nullptr, 0, "host line");
    // Closes the current stream even though the host supplied it, so the test must not call fclose
    // on it afterwards.
    vut_openErrorFile(nullptr);
    EXPECT_EQ(vut_getErrorFile(), stdout);
    // The host stream was closed, its descriptor with it.
    errno = 0;
    // F_GETFD fails with EBADF on a closed descriptor, and errno was cleared so that an old value
    // cannot pass. This must come before readFile, which opens a file and could be given the same
    // number again.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(readFile(path), "\nhost line\n");
    std::remove(path.c_str());
}

TEST(KitErr, SetErrorFileNullMeansStandardOutput)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    vut_setErrorFile(f);
    EXPECT_EQ(vut_getErrorFile(), f);
    // Only switches the stream and leaves the old one open, unlike vut_openErrorFile(nullptr). The
    // test therefore still owns f and closes it.
    vut_setErrorFile(nullptr);
    EXPECT_EQ(vut_getErrorFile(), stdout);
    std::fclose(f);
}
} // namespace

} // namespace test_kit_err
