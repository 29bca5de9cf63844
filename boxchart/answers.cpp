/*
 * Runs the shared field editor, then checks for cancellation.
 */
#include "boxchart/answers.h"

#include "boxchart/chart_stop.h"
#include "platform/console.h"
#include "shared/field_editor.h"

namespace box {

std::string ask_chart_field(int row, int col, const std::string& text) {
  const std::string answer = ask_field(row, col, text);
  // Checked before returning, so callers never act on a cancelled field's text.
  stop_if_cancelled();
  return answer;
}

}  // namespace box
