// What the data model may ask of the side that shows its data. The display
// side registers one with the engine instance; the database asks it before
// it frees results, so that nothing on show is dropped. The data model and
// its readers know only this interface, never the display classes, and
// build and test without them.
#ifndef XJODATACLIENT_H
#define XJODATACLIENT_H

class XJResultIDArray;

class XJDataClient
{
  public:
    // Adds to the arrays the scalar and vector results that something on
    // show takes from the database with this ID.
    virtual void GetShownResults(int databaseID, XJResultIDArray& scalars,
                                 XJResultIDArray& vectors) const = 0;

  protected:
    ~XJDataClient() = default;
};

#endif
