// Writing the timing of what the main window shows to standard error.
#include "gui/frame_trace.h"

#include "platform/clock.h"

#include <QByteArray>

#include <cstdio>

namespace quilo::frame_trace {
namespace {

long long now_ns() { return platform::monotonic_ns(); }

// shown records whether any paint has been seen, pending holds the background file still awaited,
// and pending_since holds when it was requested.
bool shown = false;
QString pending;
long long pending_since = 0;

}  // namespace

bool enabled() {
  // The environment is read once. Any non-empty value whose first character is not '0' turns
  // tracing on, so "1" enables it and "0" or an unset variable does not.
  static const bool on = [] {
    const QByteArray v = qgetenv("QUILO_TRACE_FRAMES");
    return !v.isEmpty() && v[0] != '0';
  }();
  return on;
}

void report_shown() {
  const long long t = now_ns();
  (void)std::fprintf(stderr, "shown %lld %lld\n", t, platform::process_cpu_ns());
}

void background_changed(const QString& file) {
  if (!enabled()) return;
  pending = file;
  pending_since = now_ns();
}

void painted(const QString& file) {
  if (!enabled()) return;
  if (!shown) {
    shown = true;
    report_shown();
  }
  const long long t = now_ns();
  // Only the first paint of the awaited file is reported, in milliseconds. Clearing pending means
  // later paints of that file stay silent until background_changed() is called again.
  if (!pending.isEmpty() && file == pending) {
    (void)std::fprintf(stderr, "frame %s %.3f\n", qPrintable(file), double(t - pending_since) / 1e6);
    pending.clear();
  }
}

void decoded(const QString& file, long long bytes) {
  if (enabled()) (void)std::fprintf(stderr, "decoded %s %lld\n", qPrintable(file), bytes);
}

void released(const QString& file, long long bytes) {
  if (enabled()) (void)std::fprintf(stderr, "released %s %lld\n", qPrintable(file), bytes);
}

}  // namespace quilo::frame_trace
