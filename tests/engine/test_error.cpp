/*
 * Exercises the error machinery from its holder to its listeners: an object derived from
 * XJErrorBase takes a raise, keeps, replaces or chains it as an XJError, and hands it out as code,
 * text and description. The tests mostly raise on a Failing with a location built by Loc, then
 * copy the record into a local XJError and check its parts. Later tests watch the same raises
 * through an ErrorCapture and make allocations fail with an AllocationProbe. The user text handler
 * and the log switch are set through free functions rather than on an object, so a test that
 * changes them affects what later code in the process sees.
 */
#include "XJOError.h"
#include "XJOTrace.h"
#include "corvex_alloc_probe.h"
#include "corvex_error_capture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <thread>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_error
{

namespace
{
// Adds nothing to XJErrorBase but a way to choose the overwrite mode. The default, false, keeps
// the first error until it is cleared, which many tests below rely on when they raise twice.
class Failing : public XJErrorBase
{
public:
    explicit Failing(bool overwrite = false) : XJErrorBase(overwrite) {}
};

// Builds a location in the three-line form that SetContext splits up. The doubled percent sign
// yields one literal percent, so Loc("A::B", 1) gives "%XJOTestFile", "A::B" and "1" on separate
// lines. Without that leading mark the string would count as a bare file name, as the
// "SomeFile.cpp" case in LocationStrings shows.
XJString Loc(const char* method, int line)
{
    return XJString::Format("%%%s\n%s\n%d", "XJOTestFile", method, line);
}

TEST(Error, FirstErrorWinsUntilCleared)
{
    Failing f;
    EXPECT_FALSE(f.HasError());
    // The result is false even though the error is recorded, so a failing function can raise and
    // return in one statement.
    EXPECT_FALSE(f.SetError(Loc("A::B", 1), 1101, "first"));
    f.SetError(Loc("A::C", 2), 1104, "second");
    XJError e;
    // Passing false leaves the error held, so the code can still be read below. GetErrorCode(true)
    // then returns 1101 and clears, which is why the next read gives 0 and the 1104 raised after
    // it is accepted.
    EXPECT_TRUE(f.GetError(e, false));
    EXPECT_EQ(e.GetText(), "first");
    EXPECT_EQ(e.GetFunction(), "A::B");
    EXPECT_EQ(f.GetErrorCode(true), 1101);
    EXPECT_EQ(f.GetErrorCode(false), 0);
    f.SetError(Loc("A::C", 2), 1104, "after clear");
    EXPECT_EQ(f.GetErrorCode(false), 1104);
}

TEST(Error, OverwriteReplacesCodeTextAndLocation)
{
    Failing f(true);
    f.SetError(Loc("A::B", 1), 1101, "first");
    f.SetError(Loc("A::C", 7), 1104, "second");
    XJError e;
    f.GetError(e);
    EXPECT_EQ(e.GetCode(), 1104);
    EXPECT_EQ(e.GetText(), "second");
    EXPECT_EQ(e.GetFunction(), "A::C");
    EXPECT_EQ(e.GetLine(), 7);
}

TEST(Error, PushErrorChainsTheHeldError)
{
    Failing f;
    f.SetError(Loc("Reader::Read", 10), 1105, "block 3");
    // A push is not dropped by the keep-first rule: the new error goes on top and the held 1105
    // becomes its earlier error. The text is a format with arguments, like that of SetError.
    f.PushError(Loc("Db::Open", 20), 1104, "opening %s", "a.xjf");
    XJError e;
    f.GetError(e);
    EXPECT_EQ(e.GetCode(), 1104);
    ASSERT_NE(e.GetEarlier(), nullptr);
    EXPECT_EQ(e.GetEarlier()->GetCode(), 1105);
    // The depth -1 walks the whole chain, newest first, with a dashed line between entries, while
    // 0 stops at the top one. The root description goes the other way and gives just the oldest
    // entry. False as the first argument leaves out the location lines.
    EXPECT_EQ(e.GetDescription(false, -1),
              "File open error\nopening a.xjf\n------------\nFile read error\nblock 3");
    EXPECT_EQ(e.GetDescription(false, 0), "File open error\nopening a.xjf");
    EXPECT_EQ(e.GetRootDescription(false), "File read error\nblock 3");
}

TEST(Error, PushGeneralErrorTakesTheHeldCode)
{
    Failing none;
    none.PushGeneralError(Loc("X", 1), "context");
    // With nothing held there is no code to take over, so the general code 1001 is used.
    EXPECT_EQ(none.GetErrorCode(), 1001);

    Failing held;
    held.SetError(Loc("X", 1), 1212);
    held.PushGeneralError(Loc("Y", 2), "while reading");
    XJError e;
    held.GetError(e);
    EXPECT_EQ(e.GetCode(), 1212);
    ASSERT_NE(e.GetEarlier(), nullptr);
    EXPECT_EQ(e.GetEarlier()->GetCode(), 1212);
}

TEST(Error, LocationStrings)
{
    // Covers the full form and its fallbacks. A string without the percent mark is taken whole as
    // the file name, and an empty or all-whitespace one leaves each part unknown. A missing line
    // number reads as -1, but one that is present and not numeric reads as 0.
    struct
    {
        const char* location;
        const char* file;
        const char* function;
        int line;
    } cases[] = {
        {"%XJODatabase\nXJDatabase::AddSets\n812", "XJODatabase", "XJDatabase::AddSets", 812},
        {"SomeFile.cpp", "SomeFile.cpp", "UNKNOWN", -1},
        {"", "UNKNOWN", "UNKNOWN", -1},
        {" \t\r\n", "UNKNOWN", "UNKNOWN", -1},
        {"%F\nM\nnotanumber", "F", "M", 0},
    };
    for (const auto& c : cases)
    {
        XJError e;
        e.SetContext(XJString(c.location));
        EXPECT_EQ(e.GetFile(), c.file) << c.location;
        EXPECT_EQ(e.GetFunction(), c.function) << c.location;
        EXPECT_EQ(e.GetLine(), c.line) << c.location;
    }
}

TEST(Error, LocationMacroUsesBareSourceName)
{
    XJError e;
    e.SetContext(XJ_ERROR_LOCATION("Test::Method"));
    // The macro drops directory and extension, so this expectation depends on the name of this
    // source file and must change if it is renamed. The line is only checked to be positive
    // because it moves with each edit above it.
    EXPECT_EQ(e.GetFile(), "test_error");
    EXPECT_EQ(e.GetFunction(), "Test::Method");
    EXPECT_GT(e.GetLine(), 0);
}

TEST(Error, TableTexts)
{
    EXPECT_STREQ(XJGetErrorText(0), "No error.");
    EXPECT_STREQ(XJGetErrorText(1002), "Allocation failed");
    EXPECT_STREQ(XJGetErrorText(1203), "Error in header. *XJF not found on first line");
    EXPECT_STREQ(XJGetErrorText(2002), "Method not implemented");
    // Numbers without a table entry, here 1803, 95 and -1, share one fallback text. 90000 gets a
    // different one because it lies in the user range, and it does so only while no user handler
    // is set.
    EXPECT_STREQ(XJGetErrorText(1803), "Unknown error");
    EXPECT_STREQ(XJGetErrorText(95), "Unknown error");
    EXPECT_STREQ(XJGetErrorText(-1), "Unknown error");
    EXPECT_STREQ(XJGetErrorText(90000), "User defined error");
}

// Every named code gives the table text it is named after; a name bound to
// the wrong number shows here.
TEST(Error, NamedCodesGiveTheirTableTexts)
{
    // Texts are compared to the letter, punctuation and spelling included, so a reworded table
    // entry must be changed here as well.
    const struct
    {
        int code;
        const char* text;
    } kCases[] = {
        {kErrNone, "No error."},
        {kErrGeneral, "General error"},
        {kErrAllocationFailed, "Allocation failed"},
        {kErrMissingParameters, "Missing parameters"},
        {kErrIllegalParameters, "Illegal parameters"},
        {kErrParameterRange, "Error in parameter range"},
        {kErrNoData, "No data"},
        {kErrInconsistentData, "Inconsistent data"},
        {kErrFile, "File error"},
        {kErrFileNotFound, "File not found"},
        {kErrFileCreation, "File creation error"},
        {kErrNoFilename, "No filename specified"},
        {kErrFileOpen, "File open error"},
        {kErrFileRead, "File read error"},
        {kErrFileWrite, "File write error"},
        {kErrFileIO, "File I/O error"},
        {kErrFilePosition, "File position error"},
        {kErrUnsupportedFileFormat, "Unsupported file format"},
        {kErrBinaryFile, "Binary file specified"},
        {kErrNoHeader, "No header found"},
        {kErrUnknownKeyword, "Unknown keyword found"},
        {kErrKeywordMissing, "Keyword is missing"},
        {kErrMandatoryKeywordMissing, "Mandatory keyword is missing"},
        {kErrXJF, "XJF error"},
        {kErrXJFBadMagic, "Bad magic number in XJF file"},
        {kErrXJFNewerVersion,
         "The XJF file uses a newer version of the XJF format than this program supports"},
        {kErrXJFBadHeader, "Error in header. *XJF not found on first line"},
        {kErrXJFNoBlocks, "No blocks found in XJF file"},
        {kErrXJFIllegalBlockType, "Illegal XJF block type found"},
        {kErrXJFMissingEndOfBlock, "Missing End Of Block marker"},
        {kErrXJFIllegalBlockHeader, "Illegal block header found"},
        {kErrXJFNoGeometryBlock, "No geometry block found in XJF file"},
        {kErrXJFExport, "Error exporting to XJF file"},
        {kErrXJFBlockNotFound, "Could not find the block in the XJF file"},
        {kErrXJFIllegalVendorCode,
         "Illegal or no vender code specified. Could not export with the XJFEx library"},
        {kErrIllegalElementType, "Illegal element type specified"},
        {kErrIDCountMismatch, "ID mismatch. Number of IDs does not match number of items"},
        {kErrIllegalID, "Illegal ID Specified."},
        {kErrXJFxInvalidTOC, "Invalid Table of Contents (TOC)"},
        {kErrXJFxInvalidBlockXML, "Invalid XML in block description"},
        {kErrXJFxInvalidFileStructure, "Invalid file structure"},
        {kErrXJFxArchiveExtract, "Error extracting (reading) data files in archive"},
        {kErrXJFxReadOnly, "The file is read only"},
        {kErrXJFxNoValidArchive, "No valid archive"},
        {kErrXJFxInvalidXML, "Invalid XML"},
        {kErrXJFxMissingData, "Missing data"},
        {kErrInterface, "Interface error"},
        {kErrInterfaceCreation, "Creation of interface failed"},
        {kErrInterfaceAutoDetect, "Unable to auto-detect interface type"},
        {kErrImageFormatDetect, "Failed to detect image file format"},
        {kErrFEMInterface, "Error in FEM interface"},
        {kErrIFSInterface, "Error in IFS interface"},
        {kErrDisplayGenerator, "Error in display generator"},
        {kErrNoGeometry, "No geometry found or specified"},
        {kErrNoScalarResult, "No scalar result found or specified"},
        {kErrNoVectorResult, "No vector result found or specified"},
        {kErrNoDisplacementResult, "No displacement result found or specified"},
        {kErrNoState, "No state found or specified"},
        {kErrNoElementResult, "No element result found or specified"},
        {kErrImageModule, "Error in image module"},
        {kErrImageExport, "Error in image export"},
        {kErrUnknownImageFormat, "Unknown image file format specified"},
        {kErrUnsupportedImageFormat, "Unsupported image file format specified"},
        {kErrAnimationExport, "Error in animation export"},
        {kErrAnimationSave, "Error saving animation to file"},
        {kErrFileNotOpen, "File not open"},
        {kErrDeviceContext, "Failed to get handle to device context"},
        {kErrChoosePixelFormat, "Failed to choose a pixelformat"},
        {kErrSetPixelFormat, "Setting pixelformat failed"},
        {kErrRenderContextCreation, "Creation of render context failed"},
        {kErrOffscreenRenderContext, "Error creating offscreen render context"},
        {kErrMakeRenderContextCurrent, "Error making render context current"},
        {kErrNoGLXExtension, "X server does not support the GLX extension"},
        {kErrAbortedByUser, "Operation aborted by user"},
        {kErrNotImplemented, "Method not implemented"},
    };
    for (const auto& c : kCases)
        EXPECT_STREQ(XJGetErrorText(c.code), c.text) << "code " << c.code;
}

TEST(Error, UserHandlerAnswersHighCodes)
{
    // Answers "Other" for anything but 90001, so if a table code such as 1001 were passed to it,
    // the "General error" check below would fail.
    struct Handler : XJUserErrorTextHandler
    {
        const char* GetErrorText(int code) override { return code == 90001 ? "Mine" : "Other"; }
    } handler;
    XJSetUserErrorTextHandler(&handler);
    EXPECT_STREQ(XJGetErrorText(90001), "Mine");
    EXPECT_STREQ(XJGetErrorText(1001), "General error");
    // The handler is a local object, so it has to be unregistered before the test returns;
    // otherwise later lookups would go through a dangling pointer. Passing null also brings back
    // the default text for the user range.
    XJSetUserErrorTextHandler(nullptr);
    EXPECT_STREQ(XJGetErrorText(90001), "User defined error");
}

TEST(Error, DescriptionWithoutTextOrLocationIsTheTableText)
{
    Failing f;
    f.SetError(XJString(""), 1101);
    XJError e;
    f.GetError(e);
    // With no text set, the description is the table text alone, with no empty line after it.
    // Asking for the location still prints the three lines, filled with the unknown values.
    EXPECT_EQ(e.GetDescription(false, 0), "File not found");
    EXPECT_EQ(e.GetDescription(true, 0), "File not found\n  -Function name: UNKNOWN\n"
                                         "  -File name: UNKNOWN\n  -Line number: -1");
}

TEST(Error, PercentInStoredTextIsNotAFormat)
{
    Failing f;
    // SetErrorText takes finished text and must store it as it is. In a printf-style format %s and
    // %n would each fetch an argument that was not passed, and %n would write through it, so
    // neither storing nor describing may format this text again.
    f.SetErrorText(Loc("A", 1), 1001, XJString("%s%n"));
    XJError e;
    f.GetError(e);
    EXPECT_EQ(e.GetText(), "%s%n");
    EXPECT_EQ(e.GetDescription(false, 0), "General error\n%s%n");

    Failing g;
    // SetError does take a format, so text that may contain percent signs has to go in as an
    // argument to "%s".
    g.SetError(Loc("A", 1), 1001, "%s", "%s%n");
    g.GetError(e);
    EXPECT_EQ(e.GetText(), "%s%n");
}

TEST(Error, WithCauseTakesAndClearsTheOtherError)
{
    Failing reader, db;
    reader.SetError(Loc("R", 1), 1105, "short read");
    // The reader's error moves under the new 1104 as its earlier error and the reader is left
    // empty, so the same failure is not held by two objects.
    db.SetErrorWithCause(Loc("D", 2), reader, 1104, "open");
    EXPECT_FALSE(reader.HasError());
    XJError e;
    db.GetError(e);
    EXPECT_EQ(e.GetCode(), 1104);
    ASSERT_NE(e.GetEarlier(), nullptr);
    EXPECT_EQ(e.GetEarlier()->GetText(), "short read");

    // The other's code becomes ours.
    Failing r2, d2;
    r2.SetError(Loc("R", 1), 1212);
    d2.SetErrorFromObject(Loc("D", 2), r2, "context");
    EXPECT_EQ(d2.GetErrorCode(), 1212);
}

TEST(Error, WithCauseLeavesChainWhenOtherHoldsNothing)
{
    Failing held, cause, noRecord;
    cause.SetError(Loc("C", 1), 1105);
    held.SetErrorWithCause(Loc("H", 1), cause, 1104);
    // noRecord has no error to pass on, so this call changes nothing: the top code stays 1104, not
    // 1001, and the 1105 chained by the call before stays below it.
    held.SetErrorWithCause(Loc("H", 2), noRecord, 1001);
    XJError e;
    held.GetError(e);
    EXPECT_EQ(e.GetCode(), 1104);
    ASSERT_NE(e.GetEarlier(), nullptr);
    EXPECT_EQ(e.GetEarlier()->GetCode(), 1105);
}

TEST(Error, CopiesAreDeep)
{
    XJError outer;
    outer.Set(Loc("O", 1), 1001, "outer");
    XJError* inner = new XJError;
    inner->Set(Loc("I", 2), 1002, "inner");
    // From here on inner belongs to outer, which is why the test does not delete it and does not
    // touch it after outer is cleared.
    outer.SetEarlier(inner);
    XJError copy(outer);
    ASSERT_NE(copy.GetEarlier(), nullptr);
    EXPECT_NE(copy.GetEarlier(), outer.GetEarlier());
    // Clearing the source before reading the copy is the point of the order: a chain shared
    // between the two would be gone by then. Clear also drops the earlier error and sets the line
    // back to -1.
    outer.Clear();
    EXPECT_EQ(copy.GetEarlier()->GetText(), "inner");
    EXPECT_EQ(outer.GetEarlier(), nullptr);
    EXPECT_EQ(outer.GetLine(), -1);
}

TEST(Error, SetErrorFromKeepsHeldUnlessOverwrite)
{
    XJError src;
    src.Set(Loc("S", 1), 1201, "magic");
    Failing keep;
    keep.SetError(Loc("K", 1), 1101);
    keep.SetErrorFrom(Loc("K", 2), src);
    EXPECT_EQ(keep.GetErrorCode(), 1101);

    Failing over(true);
    over.SetError(Loc("K", 1), 1101);
    // Code and text come from src but the location comes from the call, so the line is 9 and not
    // the 1 stored in src.
    over.SetErrorFrom(Loc("K", 9), src);
    XJError e;
    over.GetError(e);
    EXPECT_EQ(e.GetCode(), 1201);
    EXPECT_EQ(e.GetLine(), 9);
}

// The observer sees every raise, also with the error log off, and only the
// raises that are recorded (a second one under overwrite-off is dropped).
TEST(ErrorObserver, SeesRecordedRaisesWhateverTheLogSwitch)
{
    corvex_test::ErrorCapture capture;
    capture.Expect(1101).Expect(1002).Expect(1105);
    Failing f;
    f.SetError(Loc("A::B", 1), 1101, "first %d", 1);
    f.SetError(Loc("A::B", 2), 1104, "dropped");
    // Without this clear the allocation error would be dropped like the 1104 before it. The later
    // push needs no clear, since it chains onto the held 1002.
    f.ClearError();
    f.SetAllocError(Loc("A::C", 3));
    f.PushError(Loc("A::D", 4), 1105, "pushed");
    EXPECT_EQ(capture.Codes(), (std::vector<int>{1101, 1002, 1105}));
    EXPECT_NE(capture.LastText(1101).find("first 1"), std::string::npos);
}

TEST(ErrorObserver, TakesRaisesFromOtherThreads)
{
    corvex_test::ErrorCapture capture;
    capture.Expect(1007);
    std::thread worker([] {
        Failing f;
        f.SetError(Loc("W::W", 1), 1007, "from a worker");
    });
    // Joining first ensures that the raise is over before it is counted. The capture was made on
    // the main thread, so this also shows that observation is not bound to the creating thread.
    worker.join();
    EXPECT_EQ(capture.Count(1007), 1);
}

TEST(ErrorObserver, CaptureFailsOnUnexpectedAndOnMissingCodes)
{
    // The macro wants exactly one non-fatal failure containing the given text. The captures are
    // declared inside the statement so that what they report on destruction is intercepted too;
    // the missing 1101 below can only be reported there.
    EXPECT_NONFATAL_FAILURE(
        {
            corvex_test::ErrorCapture capture;
            Failing f;
            f.SetError(Loc("A::B", 1), 1104, "surprise");
        },
        "unexpected error 1104");
    EXPECT_NONFATAL_FAILURE(
        {
            corvex_test::ErrorCapture capture;
            capture.Expect(1101);
        },
        "expected error 1101 was not raised");
    // A range allows its two ends and what lies between, nothing beside it.
    {
        // This one runs outside the macro, so a complaint about either end of the range would fail
        // the test itself. The clear between the raises lets 1104 be recorded at all.
        corvex_test::ErrorCapture capture;
        capture.AllowRange(1100, 1104);
        Failing f;
        f.SetError(Loc("A::B", 1), 1100, "first");
        f.ClearError();
        f.SetError(Loc("A::B", 2), 1104, "last");
    }
    EXPECT_NONFATAL_FAILURE(
        {
            corvex_test::ErrorCapture capture;
            capture.AllowRange(1100, 1104);
            Failing f;
            f.SetError(Loc("A::B", 1), 1105, "beyond");
        },
        "unexpected error 1105");
}

TEST(ErrorObserver, InnerCaptureTakesTheRaisesAndHandsBack)
{
    corvex_test::ErrorCapture outer;
    outer.Expect(1003);
    {
        // While inner lives it receives the raises in place of outer, so 1004 does not turn up in
        // outer's codes. The block ends its life before the 1003 is raised, which hands
        // observation back.
        corvex_test::ErrorCapture inner;
        inner.Expect(1004);
        Failing f;
        f.SetError(Loc("A::B", 1), 1004, "inner");
    }
    Failing g;
    g.SetError(Loc("A::B", 2), 1003, "outer");
    EXPECT_EQ(outer.Codes(), (std::vector<int>{1003}));
}

// With the log on the raise is also framed on stderr; with it off, nothing.
TEST(ErrorObserver, LogSwitchDecidesTheEcho)
{
    corvex_test::ErrorCapture capture;
    capture.Expect(1101);
    Failing quiet;
    // Set explicitly, so the quiet half does not depend on the state the switch was in before.
    XJSetErrorLogEnabled(false);
    ::testing::internal::CaptureStderr();
    quiet.SetError(Loc("A::B", 1), 1101, "quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    corvex_test::ErrorLogOn log;
    // A second object is needed because quiet still holds its 1101 and would drop another raise.
    // The single Expect(1101) covers both raises.
    Failing loud;
    ::testing::internal::CaptureStderr();
    loud.SetError(Loc("A::B", 2), 1101, "loud");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("!!!ERROR  message : "),
              std::string::npos);
}

// A raise with no room for its record records nothing and throws nothing;
// the record is the first thing each raise allocates.
TEST(ErrorAllocation, RaiseWithoutRoomForTheRecordRecordsNothing)
{
    // Location, text and source record are built before a probe exists, so that the first
    // allocation under the probe is the one the raise makes for its record.
    const XJString location = Loc("A::B", 1);
    const XJString text("text");
    XJError held;
    held.SetCode(1105);
    const struct
    {
        const char* name;
        std::function<bool(Failing&)> raise;
    } cases[] = {
        {"SetErrorText", [&](Failing& f) { return f.SetErrorText(location, 1101, text); }},
        {"SetErrorFrom", [&](Failing& f) { return f.SetErrorFrom(location, held); }},
        {"PushError", [&](Failing& f) { return f.PushError(location, 1104); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Expects no code, so a raise that told the observer about an error it could not record
        // would fail the test here.
        corvex_test::ErrorCapture capture;
        Failing f;
        bool threw = false;
        // Starts as true so that the false checked below has to come from the raise.
        bool result = true;
        {
            // Its scope is kept tight around the raise, so that the capture, the object and the
            // later checks can allocate normally.
            corvex_test::AllocationProbe probe(1);
            try
            {
                result = c.raise(f);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            // Shows that an allocation was really refused; without it the case could pass with the
            // failure path not taken.
            EXPECT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        EXPECT_FALSE(result);
        EXPECT_FALSE(f.HasError());
        EXPECT_EQ(f.GetErrorRecord(), nullptr);
    }
}

// A copy of an object whose record cannot be copied holds no error.
TEST(ErrorAllocation, CopyWithoutRoomHoldsNoError)
{
    Failing original;
    // Raised before the capture below exists, because that capture expects no codes and would
    // report this one.
    original.SetError(Loc("A::B", 1), 1101, "held");
    // Copying raises nothing.
    corvex_test::ErrorCapture capture;
    bool threw = false;
    const XJError* copied = nullptr;
    {
        corvex_test::AllocationProbe probe(1);
        try
        {
            Failing copy(original);
            // The pointer is kept past the life of the copy, so it may only be compared with null
            // and not followed.
            copied = copy.GetErrorRecord();
        }
        catch (const std::bad_alloc&)
        {
            threw = true;
        }
    }
    // Checked apart from the pointer, since a throwing copy would also leave copied at its initial
    // null.
    EXPECT_FALSE(threw);
    EXPECT_EQ(copied, nullptr);
    EXPECT_TRUE(original.HasError());
}
} // namespace

} // namespace test_error
