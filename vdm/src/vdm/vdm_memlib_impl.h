/* vdm_memlib_impl.h - the memory library's values for readers of the kit's
 * own that take them where they lie instead of a copy.
 */
#ifndef VDM_MEMLIB_IMPL_H
#define VDM_MEMLIB_IMPL_H

struct vdm_DataFun;

namespace vdm_memlibimpl
{
/* The values of dataset idst exactly as reading it through df would give
   them, where a memory library serving df keeps them; NULL when df is
   served by another reader, or the values are not held plain (never
   written, in a stream of the other byte order or not aligned for their
   type, in an appended library).
   Valid until the dataset is written again or the library closes. */
const void* heldValues(vdm_DataFun* df, int idst);
} // namespace vdm_memlibimpl

#endif
