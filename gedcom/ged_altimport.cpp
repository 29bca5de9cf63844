#include "gedcom/ged_altimport.h"

void READALTGEDCOM() {
  // Placeholder until the alternate importer lands.
}
