/* vdm_memlib_impl.h - the memory library's values for the kit's own
 * writers and readers, handed over and taken where they lie instead of
 * copied.
 */
#ifndef VDM_MEMLIB_IMPL_H
#define VDM_MEMLIB_IMPL_H

struct vdm_DataFun;

namespace vdm_memlibimpl
{
/* Takes block (from vut_mallocMem, at least the dataset's values long) as
   the values of dataset idst, as writing them through df would store a
   copy; false, the block left to the caller, when df is served by another
   writer or the write would be refused or store nothing. */
bool adoptValues(vdm_DataFun* df, int idst, void* block);

/* The values of dataset idst exactly as reading it through df would give
   them, where a memory library serving df keeps them; NULL when df is
   served by another reader, or the values are not held plain (never
   written, in a stream of the other byte order or not aligned for their
   type, in an appended library).
   Valid until the dataset is written again or the library closes. */
const void* heldValues(vdm_DataFun* df, int idst);
} // namespace vdm_memlibimpl

#endif
