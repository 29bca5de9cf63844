/*
 * Gives sb its single definition; the header only declares it extern.
 */
#include "data/block.h"

SharedBlock sb;
