/* vis_statefile.h - a vis_State to and from the kit's own state file (text
 * or binary), to a universal file through the kit's writer, as a summary or
 * full listing, and printed for diagnosis.
 *
 * Write types: -1 text state file, -2 binary state file, -5 summary, -6
 * full listing, 14 universal file. Read types: -1 and -2, either form (and
 * either byte order) found from the file. List types: -5 and -6.
 */
#ifndef VIS_STATEFILE_H
#define VIS_STATEFILE_H

struct vis_State;
struct vis_RProp;
struct vis_Group;

void vis_StateWrite(struct vis_State* s, struct vis_RProp* rprop, int type, const char* pathname);
void vis_StateRead(struct vis_State* s, int type, const char* pathname);
void vis_StateList(struct vis_State* s, int type, struct vis_Group* group, const char* pathname);
void vis_StatePrint(struct vis_State* s);

#endif
