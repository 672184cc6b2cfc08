/*
 * Gives the three shared flags their storage; each starts out false.
 */
#include "state/StaticVariables.h"

bool StaticVariables::forMobile = false;
bool StaticVariables::soundOff = false;
bool StaticVariables::tilting = false;
