// What the plot windows ask of the plot commands: a new plot, making one
// active, saving the selected one as an image. The plot command module
// answers; the windows reach it through NGGetPlotCommands() without
// including the module, which includes them.
#ifndef NGPLOTCOMMANDS_H
#define NGPLOTCOMMANDS_H

class XJString;

class NGPlotCommands
{
  public:
    // 256 on success, as the plot commands return.
    virtual unsigned int New(const XJString& name) = 0;
    virtual unsigned int Activate(const XJString& name) = 0;
    virtual unsigned int Saveimage(const XJString& fileName, const XJString& format) = 0;

  protected:
    ~NGPlotCommands() = default;
};

// The program's plot commands; nullptr before the command handler exists.
NGPlotCommands* NGGetPlotCommands();

#endif
