// The moment the program stops working and waits: for the user (a prompt
// loop's wait for input, a typed line, one key, the menu bar) or for time to
// pass (a pause, a tone). What the platform holds only while the program is
// busy is let go there, so that nothing stays held for as long as a user
// takes to answer: the record manager ends its read transaction and lets its
// file locks go, so that another program can write the files meanwhile.
//
// One action can be installed; the input waits and sleep_for (clock.h) run it
// before they wait. It must be cheap when there is nothing to let go: a
// prompt loop runs it every few milliseconds.
#pragma once

namespace platform {

// Installs the action run before every wait (nullptr: none).
void set_before_wait(void (*action)());

// The action installed, so that one installed after it can run it too.
void (*before_wait_action())();

// Runs the installed action: called by the input waits and sleep_for.
void before_wait();

}  // namespace platform
