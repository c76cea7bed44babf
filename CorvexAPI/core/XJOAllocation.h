// Refused allocations, counted across the engine. Growth that cannot report
// through a return value (texts, arrays grown by Add, records a reader drops
// when it finds no room) notes the refusal here, so that a long task such as
// a file open can tell that it ran short of memory and fail as a whole
// instead of handing out a model with pieces missing.
#ifndef XJOALLOCATION_H
#define XJOALLOCATION_H

#include <cstddef>

void XJNoteAllocationFailure();
// Only differences mean something: compare a reading taken before the task.
// The count is process-wide, so another thread running short during the
// task fails it too, which errs on the safe side.
unsigned long XJGetAllocationFailures();

// A block about to be written whole: the 2 MB pages that lie wholly inside
// it are advised onto huge pages, where the system offers them, so that the
// first touch faults once per 2 MB instead of once per 4 KB. Advice only:
// nothing else changes, and a system without it keeps small pages.
void XJAdviseHugePages(void* block, size_t bytes);

// Zeroes a block of the heap. In a large block the whole pages are handed
// back to the system rather than written: they read as zero, and a page
// the caller never writes then costs neither the clearing nor memory. For
// the mostly empty per-element tables a model carries (beam offsets of a
// solid mesh), that was a third of the time taken to read it.
void XJZeroBlock(void* block, size_t bytes);

#endif
