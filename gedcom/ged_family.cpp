#include "gedcom/ged_family.h"

void GEDFAMILYPASS() {
  // Placeholder until the family pass lands.
}
