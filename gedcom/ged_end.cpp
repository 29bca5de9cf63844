#include "gedcom/ged_end.h"

#include "data/open_files.h"
#include "data/text.h"
#include "gedcom/ged_channels.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"

using text::word;

void ENDIMPORT() {
  // The files of the import: the log (still open after the alternate
  // importer), the GEDCOM file and the last note file.
  for (int channel : {kGedLogChannel, kGedFileChannel, kNoteFileChannel}) platform::file_close(channel);
  platform::print_line();
  CLOSEFILES();
  platform::print_line();
  platform::print_line(word(239));
  platform::pause_seconds(2);
  platform::print_line();
  platform::input_line(word(60));  // the answer is not used
  platform::print_line();
  platform::print_line(word(51));
  platform::return_to_main_menu();
}
