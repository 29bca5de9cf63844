// The terminal backend: the only file of the system that uses curses.
//
// It draws the shown video page with ncursesw (code page 437 as Unicode in a
// UTF-8 locale; in another the box lines and blocks from the terminal's own
// line-drawing set, or plain ASCII where it has none; PC colours mapped onto
// what the terminal has), centred in a terminal larger than 80 x 25; a
// smaller one shows what size is needed, and the program waits there until
// the terminal is large enough (keys typed meanwhile are kept). It reads the
// terminal's bytes
// itself (raw mode, no curses key decoding) and hands them to the
// TerminalKeyDecoder, and puts the terminal back on every way out: shutdown()
// on a normal end or a run-time error, a flag turned into Interrupted for
// Ctrl-C and SIGINT/SIGTERM/SIGHUP, and signal handlers that restore the
// terminal before a crash signal takes its course.
#include "platform/terminal_backend.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cwchar>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program_end.h"
#include "platform/terminal_keys.h"
#include "platform/video.h"

// The system headers last: term.h defines a macro for every terminal
// capability (tone, lines, buttons...), which must not reach our headers.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#undef tone

namespace platform {
namespace {

// ---- What the signal handlers may touch (async-signal-safe state only) ----

volatile sig_atomic_t g_active = 0;     // a terminal backend has the terminal
volatile sig_atomic_t g_interrupt = 0;  // SIGINT/SIGTERM/SIGHUP arrived
volatile sig_atomic_t g_resized = 0;    // SIGWINCH arrived
int g_in_fd = 0, g_out_fd = 1;
struct termios g_saved_termios;
bool g_have_termios = false;
// The bytes that switch mouse reporting off, reset the cursor and the colours
// and leave the alternate screen; written by the crash path without curses.
char g_restore[256];
size_t g_restore_len = 0;

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_old_actions[NSIG];

// Puts the terminal back without curses (safe inside a signal handler).
void emergency_restore() {
  if (!g_active) return;
  g_active = 0;
  size_t done = 0;
  while (done < g_restore_len) {
    const ssize_t n = ::write(g_out_fd, g_restore + done, g_restore_len - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (g_have_termios) ::tcsetattr(g_in_fd, TCSANOW, &g_saved_termios);
}

// A crash: restore the terminal, then let the signal do what it did before
// (the default action, or a sanitizer's report) by handing it on.
void crash_handler(int sig) {
  emergency_restore();
  ::sigaction(sig, &g_old_actions[sig], nullptr);
  ::raise(sig);
}

// An end request: the program ends through its main at the next input pump
// (Interrupted, status 130). A second one while the first is pending means
// the program is not pumping: end at once as the signal would.
void end_handler(int sig) {
  if (g_interrupt) {
    crash_handler(sig);
    return;
  }
  g_interrupt = sig;
}

void winch_handler(int) { g_resized = 1; }

void install(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, &g_old_actions[sig]);
}

void uninstall(int sig) { ::sigaction(sig, &g_old_actions[sig], nullptr); }

// Our handlers go in before curses starts, so that curses keeps its own
// out of the way, and come out again at the end.
void install_handlers() {
  g_interrupt = 0;
  g_resized = 0;
  for (int sig : kCrashSignals) install(sig, crash_handler);
  for (int sig : kEndSignals) install(sig, end_handler);
  install(SIGWINCH, winch_handler);
}

void uninstall_handlers() {
  for (int sig : kCrashSignals) uninstall(sig);
  for (int sig : kEndSignals) uninstall(sig);
  uninstall(SIGWINCH);
}

void restore_at_exit() { emergency_restore(); }

void write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

// A string capability of the terminal, or "" when it has none.
std::string capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// xterm mouse reporting: clicks, motion with and without a button, SGR form.
const char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
const char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// xterm's "meta sends Esc": Alt+key as Esc and the key (what the decoder
// reads) in place of the key with its eighth bit set. The user's own setting
// is saved first and put back at the end; other terminals ignore both.
const char kAltAsEscOn[] = "\x1b[?1036s\x1b[?1036h";
const char kAltAsEscOff[] = "\x1b[?1036r";

// How long an Esc (with at most one byte after it) waits for the rest of a
// sequence, and how long a sequence that has begun may take to arrive whole
// (a mouse report over a slow connection).
constexpr auto kEscWait = std::chrono::milliseconds(30);
constexpr auto kSequenceWait = std::chrono::milliseconds(300);
// How often busy work (pump_now) gets the screen drawn.
constexpr auto kBusyRefresh = std::chrono::milliseconds(50);
// How long pump_wait blocks at most.
constexpr int kWaitMillis = 15;

// How long the wait for a larger terminal blocks at a time (a resize also
// ends it at once through SIGWINCH).
constexpr int kSizeWaitMillis = 100;

// Code page 437's shades, box lines and blocks (B0h-DFh) as the letters of
// the terminal's line-drawing set (terminfo acsc: q horizontal, x vertical,
// l k m j the corners, t u v w the tees, n the cross, a the checker board,
// 0 the solid block). The set has single lines only: a double or mixed line
// is drawn as the single line of the same shape; the half blocks are drawn
// as the whole block.
constexpr char kLineDrawing[] =
    "aaaxuuukkuxkjjjk"   // B0-BF
    "mvwtqnttmlvwtqnv"   // C0-CF
    "vwwmmllnnjl00000";  // D0-DF

// The lines of the notice shown on a terminal smaller than the screen.
std::vector<std::string> size_notice(int height, int width) {
  return {"The screen needs a terminal of " + std::to_string(kCols) + " x " + std::to_string(kRows) + ".",
          "This one is " + std::to_string(width) + " x " + std::to_string(height) + ".",
          "Make it larger to go on."};
}

// PC colour numbers (blue 1, green 2, cyan 3, red 4...) as the terminal's
// (red 1, green 2, yellow 3, blue 4...).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Brightness of PC colours 0-15 (for telling foreground from background on
// a terminal without colours).
int brightness(int pc) {
  static const int kLevel[8] = {0, 1, 4, 5, 2, 3, 6, 8};
  return kLevel[pc & 7] + ((pc & 8) ? 8 : 0);
}

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(SCREEN* screen) : screen_(screen) {}
  ~TerminalBackend() override { shutdown(); }

  void start();

  void refresh() override;
  // Busy work only looks for keys: what it prints is shown now and then.
  void pump_now() override {
    if (std::chrono::steady_clock::now() - last_refresh_ >= kBusyRefresh) refresh();
    pump(0);
  }
  void pump_wait() override { pump(kWaitMillis); }
  // Each pump with a sequence pending waits no longer than its settling wait
  // has left; once that has passed the decoder gives what it holds.
  void pump_settled() override {
    pump_now();
    while (open_ && decoder_.waiting()) pump(kWaitMillis);
  }
  void beep() override {
    if (open_) ::beep();
  }
  void tone(int, double) override {
    if (open_) ::beep();
  }
  bool headless() const override { return false; }
  void shutdown() override;

 private:
  struct Style {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    bool blank = false;  // nothing of the glyph shows (same colour on same colour)
  };
  const Style& style(uint8_t attr);
  Style colour_style(uint8_t attr);
  Style mono_style(uint8_t attr);
  short pair_for(short fg, short bg);
  void draw_cell(int row, int col, uint8_t ch, uint8_t attr);
  void show_cursor();
  void handle_resize();
  void place_screen();
  void show_size_notice();
  void wait_for_size();
  void read_input(int timeout, std::vector<TerminalInput>& events);
  void pump(int wait_millis);
  void deliver(const std::vector<TerminalInput>& events);

  SCREEN* screen_;
  bool open_ = false;
  bool utf8_ = true;
  int top_ = 0, left_ = 0;   // where the screen's first cell is on the terminal
  bool too_small_ = false;   // the terminal is smaller than the screen
  bool notice_shown_ = false;
  bool mouse_ = false;       // mouse reporting is on
  int colours_ = 0;          // 0: no colours
  bool mda_ = false;         // monochrome display: attributes as a monochrome adapter shows them
  std::string cursor_shape_cap_;  // DECSCUSR ("Ss"), when the terminal has it
  std::string cursor_reset_;      // its reset ("Se")
  std::map<int, short> pairs_;
  std::array<Style, 256> styles_{};
  std::array<bool, 256> style_known_{};
  std::vector<int> drawn_ = std::vector<int>(kRows * kCols, -1);  // ch | attr << 8, -1 unknown
  CursorState drawn_cursor_;
  bool cursor_known_ = false;
  int cursor_mode_ = -1;     // what is shown: 0 hidden, 1 underline, 2 block
  uint64_t drawn_generation_ = ~uint64_t{0};
  TerminalKeyDecoder decoder_;
  std::chrono::steady_clock::time_point last_byte_{};
  std::chrono::steady_clock::time_point last_refresh_{};
};

void TerminalBackend::start() {
  open_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  mda_ = monochrome_display();
  if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 16) colours_ = COLORS;
  cursor_shape_cap_ = capability("Ss");
  cursor_reset_ = capability("Se");
  if (!cursor_shape_cap_.empty() && cursor_reset_.empty()) cursor_reset_ = "\x1b[0 q";

  // Mouse reporting where the terminal speaks the xterm mouse protocol.
  const char* term = std::getenv("TERM");
  const std::string term_name = term ? term : "";
  mouse_ = !capability("kmous").empty() || term_name.find("xterm") != std::string::npos;
  const bool mouse = mouse_;
  set_mouse_installed(mouse);

  std::string restore;
  if (mouse) restore += kMouseOff;
  restore += kAltAsEscOff;
  restore += cursor_reset_;
  restore += capability("sgr0");
  restore += capability("cnorm");
  restore += capability("rmcup");
  g_restore_len = std::min(restore.size(), sizeof g_restore);
  std::memcpy(g_restore, restore.data(), g_restore_len);

  g_active = 1;
  static bool at_exit = false;
  if (!at_exit) {
    at_exit = true;
    std::atexit(restore_at_exit);
  }

  place_screen();
  erase();
  wrefresh(stdscr);
  write_all(g_out_fd, kAltAsEscOn);
  if (mouse) write_all(g_out_fd, kMouseOn);
}

void TerminalBackend::shutdown() {
  if (!open_) return;
  open_ = false;
  if (g_active) {
    if (mouse_) write_all(g_out_fd, kMouseOff);
    write_all(g_out_fd, kAltAsEscOff);
    if (!cursor_reset_.empty()) write_all(g_out_fd, cursor_reset_);
    curs_set(1);
    endwin();
  }
  g_active = 0;
  uninstall_handlers();
  if (g_have_termios) ::tcsetattr(g_in_fd, TCSANOW, &g_saved_termios);
  delscreen(screen_);
  screen_ = nullptr;
  set_mouse_installed(false);
}

short TerminalBackend::pair_for(short fg, short bg) {
  const int key = fg * 256 + bg;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  const int next = static_cast<int>(pairs_.size()) + 1;
  if (next >= COLOR_PAIRS || next > 32767) return 0;  // no pair left: the default colours
  init_pair(static_cast<short>(next), fg, bg);
  pairs_[key] = static_cast<short>(next);
  return static_cast<short>(next);
}

// Colour terminals: 16 foregrounds through the bright half of the palette
// when there is one, else through bold; blink as A_BLINK.
TerminalBackend::Style TerminalBackend::colour_style(uint8_t attr) {
  Style s;
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  short fgc = kPcToCurses[fg & 7];
  if (fg & 8) {
    if (colours_ >= 16)
      fgc = static_cast<short>(fgc + 8);
    else
      s.attrs |= A_BOLD;
  }
  s.pair = pair_for(fgc, kPcToCurses[bg]);
  if (attr & 0x80) s.attrs |= A_BLINK;
  return s;
}

// Terminals without colours, and the monochrome display: reverse video for
// a light background, bold for a bright foreground, and (monochrome adapter)
// underline for foreground 1 on black.
TerminalBackend::Style TerminalBackend::mono_style(uint8_t attr) {
  Style s;
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  if (mda_) {
    s.blank = (fg & 7) == 0 && bg == 0;
    // A monochrome adapter: 0 on 7 (and its bright form) reverse, 0 on 0 and
    // 8 on 0 invisible, foreground 1 on 0 underlined, everything else normal.
    if ((fg & 7) == 0 && bg == 7) s.attrs |= A_REVERSE;
    if ((fg & 7) == 1 && bg == 0) s.attrs |= A_UNDERLINE;
  } else {
    s.blank = fg == bg;
    if (brightness(bg) > brightness(fg)) s.attrs |= A_REVERSE;
  }
  if ((fg & 8) && !s.blank) s.attrs |= A_BOLD;
  if (attr & 0x80) s.attrs |= A_BLINK;
  return s;
}

const TerminalBackend::Style& TerminalBackend::style(uint8_t attr) {
  if (!style_known_[attr]) {
    styles_[attr] = (colours_ && !mda_) ? colour_style(attr) : mono_style(attr);
    style_known_[attr] = true;
  }
  return styles_[attr];
}

void TerminalBackend::draw_cell(int row, int col, uint8_t ch, uint8_t attr) {
  const Style& s = style(attr);
  char32_t glyph = s.blank ? U' ' : cp437_to_unicode(ch);
  attr_t attrs = s.attrs;
  if (!utf8_ && glyph >= 0x80) {
    if (!s.blank && ch >= 0xB0 && ch <= 0xDF) {
      // The terminal's line-drawing character (ACS_...), or the ASCII that
      // curses puts in its place where the terminal has none.
      const chtype acs = NCURSES_ACS(kLineDrawing[ch - 0xB0]);
      glyph = static_cast<char32_t>(acs & A_CHARTEXT);
      attrs |= acs & A_ATTRIBUTES;
    } else {
      // A character the locale has (a letter of Latin-1...), else "?".
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      if (std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) == static_cast<size_t>(-1)) glyph = U'?';
    }
  }
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attrs, s.pair, nullptr);
  row += top_;
  col += left_;
  // The bottom-right cell cannot be added without scrolling; inserting it
  // there leaves the cursor alone.
  if (row == LINES - 1 && col == COLS - 1)
    mvins_wch(row, col, &cell);
  else
    mvadd_wch(row, col, &cell);
}

// The cursor: hidden, an underline for a short shape, a block for a tall one
// (or one whose start lies below its stop). Start line bit 5 hides it, as
// on the PC.
void TerminalBackend::show_cursor() {
  const CursorState& c = cursor();
  int mode = 0;
  if (c.visible && !(c.start & 0x20)) mode = (c.start > c.stop || c.stop - c.start >= 2) ? 2 : 1;
  if (mode) move(top_ + c.row - 1, left_ + c.col - 1);
  if (mode == cursor_mode_) return;
  cursor_mode_ = mode;
  if (mode == 0) {
    curs_set(0);
  } else if (!cursor_shape_cap_.empty()) {
    curs_set(1);
  } else {
    curs_set(mode == 2 ? 2 : 1);
  }
}

void TerminalBackend::refresh() {
  if (!open_) return;
  last_refresh_ = std::chrono::steady_clock::now();
  if (g_resized) handle_resize();
  if (too_small_) {
    show_size_notice();
    return;
  }
  const CursorState& c = cursor();
  const bool cursor_same = cursor_known_ && c.row == drawn_cursor_.row && c.col == drawn_cursor_.col &&
                           c.visible == drawn_cursor_.visible && c.start == drawn_cursor_.start &&
                           c.stop == drawn_cursor_.stop;
  if (video_generation() == drawn_generation_ && cursor_same) return;
  const uint8_t* page = video_page(shown_page());
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      const int i = row * kCols + col;
      const int value = page[i * 2] | (page[i * 2 + 1] << 8);
      if (drawn_[i] == value) continue;
      drawn_[i] = value;
      draw_cell(row, col, page[i * 2], page[i * 2 + 1]);
    }
  const int old_mode = cursor_mode_;
  show_cursor();
  wrefresh(stdscr);
  if (cursor_mode_ != old_mode && cursor_mode_ != 0 && !cursor_shape_cap_.empty()) {
    // DECSCUSR: 1 blinking block, 3 blinking underline, as the PC's cursor blinks.
    if (const char* seq = tiparm(cursor_shape_cap_.c_str(), cursor_mode_ == 2 ? 1 : 3)) write_all(g_out_fd, seq);
  }
  drawn_generation_ = video_generation();
  drawn_cursor_ = c;
  cursor_known_ = true;
}

void TerminalBackend::handle_resize() {
  g_resized = 0;
  struct winsize ws;
  if (::ioctl(g_out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resize_term(ws.ws_row, ws.ws_col);
  place_screen();
  erase();
  clearok(curscr, TRUE);
  std::fill(drawn_.begin(), drawn_.end(), -1);
  cursor_known_ = false;
  cursor_mode_ = -1;
  drawn_generation_ = ~uint64_t{0};
  notice_shown_ = false;
}

// The screen centred on the terminal; too small a terminal holds none.
void TerminalBackend::place_screen() {
  too_small_ = LINES < kRows || COLS < kCols;
  top_ = too_small_ ? 0 : (LINES - kRows) / 2;
  left_ = too_small_ ? 0 : (COLS - kCols) / 2;
}

// The notice of the size needed, centred, in the terminal's own colours.
void TerminalBackend::show_size_notice() {
  if (notice_shown_) return;
  notice_shown_ = true;
  erase();
  const std::vector<std::string> notice = size_notice(LINES, COLS);
  const int first = std::max(0, (LINES - static_cast<int>(notice.size())) / 2);
  for (int i = 0; i < static_cast<int>(notice.size()) && first + i < LINES; ++i) {
    const int row = first + i;
    // Cut to the terminal's width (on the last row one less: its last cell
    // cannot be written without scrolling).
    const int room = row == LINES - 1 ? COLS - 1 : COLS;
    const int width = std::min(static_cast<int>(notice[i].size()), room);
    mvaddnstr(row, std::max(0, (COLS - width) / 2), notice[i].c_str(), width);
  }
  curs_set(0);
  cursor_mode_ = -1;
  wrefresh(stdscr);
}

// The program waits here while the terminal is too small: the notice is
// shown, typed keys go to the keyboard buffer for later, Ctrl-C still ends
// the program.
void TerminalBackend::wait_for_size() {
  while (too_small_ && open_) {
    show_size_notice();
    std::vector<TerminalInput> events;
    read_input(kSizeWaitMillis, events);
    deliver(events);
    if (g_interrupt) throw Interrupted();
    // A resize that sent no SIGWINCH (or one that came just before the wait)
    // is found by asking for the size.
    struct winsize ws;
    if (!g_resized && ::ioctl(g_out_fd, TIOCGWINSZ, &ws) == 0 && (ws.ws_row != LINES || ws.ws_col != COLS))
      g_resized = 1;
    if (g_resized) handle_resize();
  }
  refresh();  // the screen at once, not only at the next wait for a key
}

void TerminalBackend::deliver(const std::vector<TerminalInput>& events) {
  for (const TerminalInput& e : events) {
    switch (e.kind) {
      case TerminalInput::kKey:
        // Raw mode turns Ctrl-C into a byte: it ends the program as the
        // interrupt would.
        if (e.key == "\x03") throw Interrupted();
        keyboard_push(e.key);
        break;
      case TerminalInput::kMouseMove:
        mouse_event_move_by(e.dx, e.dy);
        break;
      case TerminalInput::kMouseButton:
        mouse_event_button(e.button, e.down);
        break;
    }
  }
}

void TerminalBackend::pump(int wait_millis) {
  if (g_interrupt) throw Interrupted();
  if (!open_) {
    if (wait_millis) throw ScriptExhausted();  // no terminal any more: nothing can come
    return;
  }
  if (g_resized) handle_resize();
  if (too_small_) wait_for_size();
  std::vector<TerminalInput> events;
  read_input(wait_millis, events);
  deliver(events);
  if (g_interrupt) throw Interrupted();
}

// Reads what the terminal has sent, waiting up to `timeout` ms for the first
// byte (less while an Esc waits for the rest of its sequence), and decodes it.
void TerminalBackend::read_input(int timeout, std::vector<TerminalInput>& events) {
  auto settle_wait = [&] { return decoder_.pending_bytes() <= 2 ? kEscWait : kSequenceWait; };
  if (decoder_.waiting()) {
    // Wait no longer than the Esc's wait has left.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        settle_wait() - (std::chrono::steady_clock::now() - last_byte_));
    timeout = std::max(0, std::min<int>(timeout, static_cast<int>(left.count()) + 1));
  }
  struct pollfd pfd{g_in_fd, POLLIN, 0};
  int ready = ::poll(&pfd, 1, timeout);
  while (ready > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[256];
    const ssize_t n = ::read(g_in_fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) break;
    if (n <= 0) {
      // The terminal is gone (hang-up): end as an interrupted run.
      g_interrupt = SIGHUP;
      break;
    }
    decoder_.feed(std::string_view(buf, static_cast<size_t>(n)), events);
    last_byte_ = std::chrono::steady_clock::now();
    ready = ::poll(&pfd, 1, 0);
  }
  if (decoder_.waiting() && std::chrono::steady_clock::now() - last_byte_ >= settle_wait()) decoder_.idle(events);
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(std::string* why) {
  auto fail = [&](const char* reason) -> std::unique_ptr<Backend> {
    if (why) *why = reason;
    return nullptr;
  };
  if (!::isatty(g_in_fd) || !::isatty(g_out_fd)) return fail("standard input and output are not a terminal");
  if (g_active) return fail("the terminal is already in use");
  // Only the character type: the other categories (numbers above all) keep
  // the C locale the rest of the system formats with.
  // In a locale that is not UTF-8 the terminal gets no UTF-8: the box lines
  // come from its line-drawing set.
  std::setlocale(LC_CTYPE, "");
  const char* term = std::getenv("TERM");
  if (!term || !*term) return fail("TERM is not set");
  g_have_termios = ::tcgetattr(g_in_fd, &g_saved_termios) == 0;
  install_handlers();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    uninstall_handlers();
    return fail("the terminal type named by TERM is unknown");
  }
  set_term(screen);
  auto backend = std::make_unique<TerminalBackend>(screen);
  backend->start();
  return backend;
}

}  // namespace platform
