// The properties object of one scalar result of a view case: its values
// live in the result's scalar settings, its colour legend, and the legend
// mode and datum this object keeps.
#ifndef NGPOSCALAR_H
#define NGPOSCALAR_H

#include "NGPropertiesObject.h"

#include "XJOValueTypes.h"

#include <memory>

class NGCustomLegend;
class XJColorLegend;
class XJScalarSettings;

class NGPOScalar : public NGPropertiesObject
{
  public:
    enum
    {
        kAutoRange = 450,
        kRange = 451,
        kDatum = 453,
        kMode = 454,
        kStepSize = 455,
        kLevels = 456,
        kFiltering = 458,
        kFilterRange = 459,
        kFilterPartNoResult = 462,
        kLogScaling = 463,
        kLegendColoring = 464,
        kInformation = 465,
        kContinuous = 466,
        kVisibleItemsRange = 467,
        kCustomLegend = 468,
        kCustomLegendDialog = 469,
        kUserScaling = 470,
        kStepsMode = 0,
        kLevelsMode = 1,
        kMaxSteps = 100
    };

    NGPOScalar();
    ~NGPOScalar() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;
    // A custom legend in use keeps its levels with the project.
    bool SaveExtra(TiXmlElement* element) const override;
    void LoadExtra(const TiXmlElement* element) override;

  private:
    // The legend and settings of the object's result; false when the case
    // lacks either.
    bool Lookup(XJColorLegend** legend, XJScalarSettings** settings) const;
    // The object's result in the case's current section.
    XJResultID ResultID() const;
    // Recolours fringes and contour lines after a legend change.
    void UpdateFringes(XJColorLegend* legend) const;
    // The levels laid out again around the datum, by count or by step.
    void LayOutAroundDatum(XJColorLegend* legend) const;

    // Levels read with a project, given to the legend when "Use custom
    // legend" is applied on.
    std::unique_ptr<NGCustomLegend> m_pLoadedLegend;
    int m_iLegendMode;
    float m_fDatum;
    bool m_bDatumInUse;
    // "Use custom legend" applied on and not off since.
    bool m_bCustomLegendInUse;
};

#endif
