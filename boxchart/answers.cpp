#include "boxchart/answers.h"

#include <algorithm>

#include "boxchart/chart_stop.h"
#include "platform/console.h"
#include "shared/field_editor.h"

namespace box {

std::string ask_chart_field(int row, int col, const std::string& text) {
  const std::string answer = ask_field(row, col, text);
  stop_if_cancelled();
  return answer;
}

int32_t answer_number(const std::string& answer) {
  const double v = platform::round_half_even(platform::parse_number(answer));
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace box
