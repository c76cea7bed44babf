// Editing a built FEM part: nodes added, inserted and deleted, elements
// added, replaced and deleted, and the polygons of a part given by its face
// set alone. Every edit counts in the part's change counters. With the
// update-results flag the per-part results that the database's loaded
// models hold for the part's geometry are kept in step, so that values stay
// aligned with the nodes and elements they belong to.
//
// The editor works on a part it does not own; make one on the stack for a
// run of edits.
#ifndef XJOFEMPARTEDITING_H
#define XJOFEMPARTEDITING_H

class XJDataFEMPart;
class XJDatabase;
class XJElement;
class XJIntArray;
class XJNode;
class XJPolygon;

class XJDataFEMPartEditor
{
  public:
    explicit XJDataFEMPartEditor(XJDataFEMPart* part) : m_pPart(part) {}

    // -- nodes ---------------------------------------------------------------
    bool AddNodes(const XJNode* records, int count, bool updateResults, XJDatabase* database);
    bool AddNode(const XJNode& record, bool updateResults, XJDatabase* database);
    // Node indices at or above the index, in the elements and in the face
    // set, move up by one.
    bool InsertNode(int index, const XJNode& record, bool updateResults, XJDatabase* database);
    // Deletes the elements and polygons that use the node first.
    bool DeleteNode(int index, bool updateResults, XJDatabase* database);
    bool DeleteNodeByID(int id, bool updateResults, XJDatabase* database);
    // Nodes used by no element and no polygon go; the others are renumbered
    // in order.
    bool RemoveUnusedNodes(bool updateResults, XJDatabase* database);

    // -- elements ------------------------------------------------------------------
    // A record carries a node list (node IDs with convertIDs) or node
    // records of its own, which are appended to the part's nodes.
    bool AddElements(const XJElement* records, int count, bool convertIDs, bool updateResults,
                     XJDatabase* database);
    bool AddElement(const XJElement& record, bool convertIDs, bool updateResults,
                    XJDatabase* database);
    bool SetElement(int index, const XJElement& record, bool convertIDs, bool updateResults,
                    XJDatabase* database);
    bool DeleteElement(int index, bool updateResults, XJDatabase* database);
    bool DeleteElementByID(int id, bool updateResults, XJDatabase* database);
    bool DeleteElements(const XJIntArray& indices, bool updateResults, XJDatabase* database);

    // -- polygons of the part's own face set -----------------------------------
    bool AddPolygons(const XJPolygon* records, int count, bool convertIDs);
    bool AddPolygon(const XJPolygon& record, bool convertIDs);
    bool SetPolygon(int index, const XJPolygon& record, bool convertIDs);
    bool DeletePolygon(int index);
    bool DeletePolygons(const XJIntArray& indices);

    // -- keeping results in step ----------------------------------------------------
    // Deleting: items lists the removed nodes or elements (any order).
    // Inserting: count items at position. False at the first result that
    // refuses; the edit itself stays.
    bool UpdateResultsForItems(bool nodes, bool insert, const XJIntArray* items, int position,
                               int count, XJDatabase* database);
    // Per-element-node, per-face and per-face-node scalar values of a
    // replaced element grow or shrink at its first value.
    bool UpdateResultsForTypeChange(int element, int oldType, int newType, XJDatabase* database);

  private:
    bool DeleteSortedElements(const XJIntArray& sorted, bool updateResults, XJDatabase* database,
                              bool* resultsOK);
    int AppendNodes(const XJNode* records, int count);
    void FaceSetChanged();

    XJDataFEMPart* m_pPart; // not owned
};

#endif
