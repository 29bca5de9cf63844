#include "gedcom/ged_export.h"

#include "data/open_files.h"
#include "gedcom/ged_import.h"
#include "platform/files.h"
#include "platform/program_end.h"

void WRITEGEDCOM() {
  // Placeholder until the export lands.
  platform::file_close(kGedFileChannel);
  CLOSEFILES();
  platform::return_to_main_menu();
}
