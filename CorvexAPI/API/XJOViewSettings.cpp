/*
 * Defines construction and destruction only; the members start with their own defaults.
 */
#include "XJOViewSettings.h"

XJViewSettings::XJViewSettings() : XJObject("XJViewSettings") {}

XJViewSettings::~XJViewSettings() {}
