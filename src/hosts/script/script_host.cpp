/*
 * Runs the editor on a virtual clock that moves just on clock reads, empty keyboard polls and
 * waits, so a run does not depend on real time. An empty poll is also where script steps are
 * applied, up to the next key or pending wait. Observe hands the display to up to two recordings
 * along the way, one of the whole run and one started by the script. Once a run has ended,
 * FinishCapture closes what still records and WriteDump saves the final state.
 */
#include "hosts/script/script_host.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "hosts/display/display_snapshot.h"
#include "hosts/display/png_file.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace mode13 {
namespace {

// A failed open already puts the stream in its fail state, so the one test at the end covers that
// too.
bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  return WriteFile(path, text.data(), text.size());
}

std::string FormatNumber(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

ScriptHost::ScriptHost(std::vector<ScriptStep> steps, ScriptHostOptions options)
    : steps_(std::move(steps)), options_(options), now_(options.start_micros) {}

// No script step is applied in here: steps that fall due during the wait are taken at the next
// empty poll.
void ScriptHost::Wait(Machine& machine, double milliseconds) {
  Observe(machine, true);
  const int64_t end = now_ + static_cast<int64_t>(milliseconds * 1000.0);
  // A blinking cursor changes the display while the editor waits.
  auto recording = [&] {
    for (CaptureSession* session : Sessions())
      if (session && session->Recording()) return true;
    return false;
  };
  while (recording() && machine.Mode() == kTextMode && machine.Console().CursorVisible()) {
    // The next multiple of the half period strictly after now. With a half period of 114285, a
    // clock at 300000 goes to 342855, and from exactly there to 457140, so every pass moves
    // forward.
    const int64_t blink = (now_ / kCursorHalfPeriodMicros + 1) * kCursorHalfPeriodMicros;
    // A blink at or past the end is left out, so the last advance lands exactly on the end of the
    // wait.
    if (blink >= end) break;
    Advance(blink - now_);
    Observe(machine, true);
  }
  if (end > now_) Advance(end - now_);
}

// Takes no virtual time. The tone is kept for the dump even when nothing records.
void ScriptHost::QueueTone(double frequency, double ticks) {
  tones_.push_back({frequency, ticks});
  for (CaptureSession* session : Sessions())
    if (session) session->OnTone(frequency, ticks, now_);
}

void ScriptHost::Observe(Machine& machine, bool now) {
  // The whole run's recording starts at the first observation, because the constructor has no
  // machine to record.
  if (!record_started_) {
    record_started_ = true;
    if (!options_.record.empty()) {
      whole_ = NewSession();
      Report(whole_->StartRecording(machine, CursorBlinkOn(now_), now_, options_.record));
      observed_ = now_;
    }
  }
  // Clock reads advance 1 us by default, so without this limit a recording would be handed a frame
  // at nearly each of them.
  if (!now && observed_ >= 0 && now_ - observed_ < 1000) return;
  for (CaptureSession* session : Sessions()) {
    if (!session || !session->Recording()) continue;
    observed_ = now_;
    session->OnFrame(machine, CursorBlinkOn(now_), now_);
    if (std::optional<CaptureResult> stopped = session->TakeStopped(now_)) Report(*stopped);
  }
}

std::unique_ptr<CaptureSession> ScriptHost::NewSession() {
  // Sessions get a pointer into font_, which is declared before them and so is destroyed after
  // them.
  if (!font_) font_ = PsfFont::LoadDefault();
  CaptureOptions options;
  options.square_pixels = options_.square_pixels;
  // The virtual clock has all the time there is: every state is kept.
  options.recorder.wait_when_full = true;
  return std::make_unique<CaptureSession>(options, font_ ? &*font_ : nullptr);
}

// A failure sticks: later captures that succeed do not clear it, and FinishCapture still returns
// false.
void ScriptHost::Report(const CaptureResult& result) {
  if (result.ok) return;
  std::fprintf(stderr, "mode13: %s\n", result.message.c_str());
  capture_failed_ = true;
}

void ScriptHost::RunCapture(Machine& machine, const ScriptStep& step) {
  if (!capture_) capture_ = NewSession();
  // A recording already running first gets the display as it is now, before this step shoots,
  // starts or stops anything.
  Observe(machine, true);
  const bool lit = CursorBlinkOn(now_);
  switch (step.kind) {
    case ScriptStep::Kind::kShot:
      Report(capture_->Screenshot(machine, lit, step.file));
      return;
    case ScriptStep::Kind::kRecord:
      Report(capture_->StartRecording(machine, lit, now_, step.file));
      observed_ = now_;
      return;
    default:
      // Only a stop step gets here, as Deliver passes on just the three capture kinds.
      Report(capture_->StopRecording(now_));
      return;
  }
}

bool ScriptHost::FinishCapture() {
  for (CaptureSession* session : Sessions())
    if (session && session->Recording()) Report(session->StopRecording(now_));
  return !capture_failed_;
}

bool ScriptHost::Deliver(Machine& machine) {
  buttons_.ForgetStale(machine.Mouse(), now_ / 1000);
  while (next_ < steps_.size() && now_ >= wait_until_) {
    // The step counts as used before it runs, so on_clock_advance sees the index of the one after
    // it.
    const ScriptStep& step = steps_[next_++];
    MouseState& mouse = machine.Mouse();
    switch (step.kind) {
      case ScriptStep::Kind::kKey:
        machine.PushKey(step.key);
        // One key per empty poll: the steps after it wait until the editor has emptied the buffer
        // again.
        return true;
      case ScriptStep::Kind::kWait:
        // A wait ends the loop through its condition, but "wait 0" lets the next step run at once.
        // With "wait 50", steps resume 50000 us later, after 50 empty polls if nothing else moves
        // the clock.
        wait_until_ = now_ + static_cast<int64_t>(step.a) * 1000;
        break;
      case ScriptStep::Kind::kMouse:
        // Mouse x counts in half pixels, so 319 becomes 638; y is in whole pixels.
        mouse.x = step.a * 2;
        mouse.y = step.b;
        break;
      case ScriptStep::Kind::kPress:
      case ScriptStep::Kind::kRelease: {
        // Indexed by MouseButton, so the order must match that enum's.
        constexpr int kNumbers[] = {MouseButtons::kLeft, MouseButtons::kRight,
                                    MouseButtons::kMiddle};
        buttons_.Set(mouse, kNumbers[static_cast<int>(step.button)],
                     step.kind == ScriptStep::Kind::kPress, now_ / 1000);
        break;
      }
      case ScriptStep::Kind::kShot:
      case ScriptStep::Kind::kRecord:
      case ScriptStep::Kind::kStop:
        RunCapture(machine, step);
        break;
    }
  }
  return false;
}

void ScriptHost::PollKeyboard(Machine& machine, bool buffer_empty) {
  Observe(machine);
  if (!buffer_empty) return;
  if (Deliver(machine)) {
    idle_since_ = -1;
    return;
  }
  // A delivered key costs no time; a poll that finds none costs 1 ms, which is what lets a pending
  // wait run out.
  Advance(1000);
  if (next_ < steps_.size() || now_ < wait_until_) return;
  if (idle_since_ < 0) idle_since_ = now_;
  // Idle time starts once the steps are used up and the last wait is over. Clock reads and waits
  // count towards the limit as well as polls.
  if (now_ - idle_since_ >= kIdleLimitMicros) throw ProgramEnd{0};
}

bool ScriptHost::WriteShot(const Machine& machine, const std::string& path) {
  const std::optional<PsfFont> font = PsfFont::LoadDefault();
  return WritePng(path, RenderDisplay(machine, font ? &*font : nullptr, true));
}

// Each result is joined with &=, so one failed write does not keep the others from being tried.
bool ScriptHost::WriteDump(const Machine& machine, const std::string& directory) const {
  namespace fs = std::filesystem;
  const fs::path dir(directory);
  std::error_code ec;
  // The error code keeps this from throwing; a directory that could not be made shows up as failed
  // writes.
  fs::create_directories(dir, ec);
  bool ok = WriteShot(machine, (dir / "screen.png").string());
  ok &= WriteFile(dir / "vram.bin", machine.Screen().data(), kFrameSize);
  std::vector<uint8_t> dac;
  for (const auto& entry : machine.GetDac().Table())
    dac.insert(dac.end(), entry.begin(), entry.end());
  ok &= WriteFile(dir / "dac.bin", dac.data(), dac.size());
  std::string text;
  for (int row = 0; row < kTextRows; ++row)
    text += Cp437GlyphsToUtf8(machine.Console().RowText(row)) + "\n";
  ok &= WriteText(dir / "text.txt", text);
  ok &= WriteText(dir / "mode.txt", machine.Mode() == kGraphicsMode ? "13h\n" : "3\n");
  std::string tones;
  for (const Tone& tone : tones_)
    tones += FormatNumber(tone.frequency) + " " + FormatNumber(tone.ticks) + "\n";
  ok &= WriteText(dir / "tones.txt", tones);
  ok &= WriteText(dir / "transcript.txt", Cp437GlyphsToUtf8(machine.Transcript()));
  return ok;
}

}  // namespace mode13
