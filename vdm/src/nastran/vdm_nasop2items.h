/* vdm_nasop2items.h - the item codes of OUTPUT2 element random tables
 * decoded into a location, a layer and a component. Kept apart from the
 * entry extraction so that the history tables can name items without it.
 */
#ifndef VDM_NASOP2ITEMS_H
#define VDM_NASOP2ITEMS_H

/* The item code of a random function item of element forces: a location
   (0 every node) and a component from 1; false when the type or code has
   no rule. family 7 adds the types of that producer. */
bool vdm_NASLibDecodeForceItem(int family, int etype, int code, int* location, int* component);
/* The same for stresses and strains, with the layer (-1, -2 the shell
   fibres, 1 to 4 the stress points of beams and bars, 0 none). */
bool vdm_NASLibDecodeStressItem(int family, int etype, int code, int* layer, int* location,
                                int* component);

#endif
