#pragma once

namespace engine::app {

// Milestones of start-up, for a benchmark that times the process from outside. Only when the
// environment variable ENGINE_STARTUP_MARKS names an inherited socket descriptor: each mark
// then sends one line, "<name> <process CPU microseconds>\n", and the last one closes it.
// Without the variable every call is a no-op. The App sends "app" (its construction begins),
// "window-begin" and "window" (around SDL's window and renderer), "drawn" (the first frame
// drawn, not yet presented) and "frame" (the first frame done); headless, only the first and
// the last.
namespace StartupMarks {

// Reads the variable once and takes the descriptor away from child processes.
void Open();
void Mark(const char* name);
void Close();

} // namespace StartupMarks
} // namespace engine::app
