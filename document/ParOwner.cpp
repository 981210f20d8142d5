/*
 * Holds the out-of-line virtual destructor of the paragraph owner interface.
 */
#include "document/ParOwner.h"

TParOwner::~TParOwner() = default;
