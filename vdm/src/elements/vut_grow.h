/* vut_grow.h - growable arrays of the reading kit.
 *
 * The caller keeps a block pointer (NULL before the first call), a capacity
 * in entries and an error code. A request above the capacity grows it
 * geometrically (20000 entries at least, then 2n up to n + 50000, and 1.1
 * times the old capacity once that is larger), capped at 2^31 - 1; a request
 * at or below it sets the capacity to exactly n, shrinking the block. The
 * block holds capacity + 1 entries (capacity/8 + 1 bytes for bits).
 * On success *err is 0; when the block cannot be had *err is 4 and the old
 * block and capacity stay as they were.
 */
#ifndef VUT_GROW_H
#define VUT_GROW_H

/* m values per entry */
void vut_growDoubleN(int n, int m, int* cap, void** block, int* err);
void vut_growIntN(int n, int m, int* cap, void** block, int* err);
void vut_growInt(int n, int* cap, void** block, int* err);
void vut_growDouble(int n, int* cap, void** block, int* err);
void vut_growShort(int n, int* cap, void** block, int* err);
void vut_growChar(int n, int* cap, void** block, int* err);
void vut_growBits(int n, int* cap, void** block, int* err);

#endif
