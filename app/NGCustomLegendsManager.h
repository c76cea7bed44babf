// The user's own colour legends. Only the holder exists so far: the legends
// file and its editor are not part of this program yet, so there is never a
// file to read.
#ifndef NGCUSTOMLEGENDSMANAGER_H
#define NGCUSTOMLEGENDSMANAGER_H

class NGCustomLegendsManager
{
  public:
    NGCustomLegendsManager();
    ~NGCustomLegendsManager();

    // False: no legends were read.
    bool ReadFromFile();
    int GetNumLegends() const { return 0; }
};

#endif
