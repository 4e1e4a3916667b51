/*
 * Carries out a host's capture requests and words each outcome as a CaptureResult. A screenshot is
 * drawn, encoded and written in one call, while a recording lives in recorder_ from StartRecording
 * until Finished releases it; in between, OnFrame and OnTone pass frames and tones on and do
 * nothing when no recording runs. A recorder that stopped by itself stays in place until
 * TakeStopped, or an ordinary stop, collects its result. CaptureTitle turns the session's state
 * and the last result into the text of a title.
 */
#include "hosts/capture/capture_session.h"

#include <cstdio>

#include "hosts/capture/png_encoder.h"
#include "hosts/display/scaling.h"

namespace mode13 {
namespace {

// One number for each capture, whatever it writes: a screenshot never takes
// the number of a recording before it, nor a recording a screenshot's.
const std::vector<std::string> kCaptureExtensions = {".png", "-4x3.png", ".gif", ".wav"};

std::string Shown(const std::filesystem::path& path) {
  return path.filename().string();
}

CaptureResult Failed(const std::filesystem::path& path, const std::string& why) {
  return {false, "cannot write " + Shown(path) + ": " + why};
}

// The picture as a 4:3 monitor shows it, scaled the sharp way (as the
// window scales it) to 1280 x 960, as a PNG of square pixels.
std::vector<uint8_t> FourThreeCopy(const IndexedImage& image) {
  constexpr int kWidth = 1280, kHeight = 960;
  // The two directions scale separately: 320 x 200 grows by 4 across and by 4.8 down, which gives
  // each source pixel its taller 4:3 shape.
  const ScaleTaps taps = MakeScaleTaps(image.width, image.height, kWidth, kHeight, Scaling::kSharp);
  std::vector<uint32_t> pixels;
  ScaleRegion(ToRgb(image), taps, {0, 0, kWidth, kHeight}, pixels);
  return EncodeRgbPng(kWidth, kHeight, pixels, {});
}

}  // namespace

CaptureSession::~CaptureSession() {
  // The destructor is given no clock value, so the recording's own start time serves as the time
  // of the stop.
  if (recorder_) recorder_->Stop(recorder_->StartMicros());
}

CaptureResult CaptureSession::Screenshot(const Machine& machine, bool cursor_lit,
                                         const std::optional<std::filesystem::path>& path) {
  std::filesystem::path target;
  if (path) {
    target = *path;
  } else if (std::optional<std::filesystem::path> free =
                 FreeCaptureName(options_.folder, kCaptureExtensions)) {
    target = *free;
    target += ".png";
  } else {
    return {false, "cannot write a screenshot: mode13-0001 to mode13-9999 are taken"};
  }
  const ::mode13::Screenshot shot =
      TakeScreenshot(DisplayState::Of(machine, cursor_lit), font_, options_.nine_dot_cells);
  const PixelShape shape =
      options_.square_pixels ? PixelShape{} : FourThreeShape(shot.image.width, shot.image.height);
  const std::string error = WriteNewFile(target, EncodeIndexedPng(shot.image, shot.colours, shape));
  if (!error.empty()) return Failed(target, error);
  if (options_.sharp_copy) {
    // The ending is stripped before the new one is added: mode13-0003.png becomes mode13-0003,
    // then mode13-0003-4x3.png.
    std::filesystem::path copy = target;
    copy.replace_extension();
    copy += "-4x3.png";
    const std::string copy_error = WriteNewFile(copy, FourThreeCopy(shot.image));
    // The screenshot itself is already on disk and stays there when only the copy fails.
    if (!copy_error.empty()) return Failed(copy, copy_error);
  }
  return {true, Shown(target) + " written"};
}

CaptureResult CaptureSession::StartRecording(const Machine& machine, bool cursor_lit,
                                             int64_t micros,
                                             const std::optional<std::filesystem::path>& path) {
  // Only one recording runs at a time, so a running one is finished before a new name is looked
  // for.
  if (recorder_) StopRecording(micros);
  std::filesystem::path gif_path;
  if (path) {
    gif_path = *path;
  } else if (auto free = FreeCaptureName(options_.folder, kCaptureExtensions)) {
    gif_path = *free;
    gif_path += ".gif";
  } else {
    return {false, "cannot record: mode13-0001 to mode13-9999 are taken"};
  }
  std::filesystem::path wav_path = gif_path;
  wav_path.replace_extension(".wav");
  std::string error;
  std::optional<CaptureFile> gif = CaptureFile::Create(gif_path, error);
  if (!gif) return Failed(gif_path, error);
  std::optional<CaptureFile> wav = CaptureFile::Create(wav_path, error);
  // The GIF exists by now. Removing it keeps a failed start from leaving an empty file that would
  // use up the number.
  if (!wav) {
    gif->Close();
    std::error_code ignored;
    std::filesystem::remove(gif_path, ignored);
    return Failed(wav_path, error);
  }
  RecorderOptions recorder = options_.recorder;
  // The session's pixel shape replaces whatever the recorder options hold, so screenshots and
  // recordings agree.
  recorder.square_pixels = options_.square_pixels;
  recorder_ = std::make_unique<Recorder>(std::move(*gif), std::move(*wav), font_, micros, recorder);
  recording_ = gif_path;
  // The present display goes in at the start time, so the recording does not have to wait for the
  // next OnFrame to have a picture.
  recorder_->Frame(machine, cursor_lit, micros);
  return {true, "recording " + Shown(gif_path)};
}

// Needs a recorder: both callers check recorder_ first. Resetting it makes Recording() false,
// which is why TakeStopped gives a result only once.
CaptureResult CaptureSession::Finished(int64_t micros) {
  const std::string why = recorder_->Stop(micros);
  recorder_.reset();
  if (!why.empty()) return {false, Shown(recording_) + " stopped: " + why};
  std::filesystem::path wav = recording_;
  wav.replace_extension(".wav");
  return {true, Shown(recording_) + " and " + Shown(wav) + " written"};
}

CaptureResult CaptureSession::StopRecording(int64_t micros) {
  if (!recorder_) return {true, "no recording to stop"};
  return Finished(micros);
}

CaptureResult CaptureSession::ToggleRecording(const Machine& machine, bool cursor_lit,
                                              int64_t micros) {
  return recorder_ ? StopRecording(micros) : StartRecording(machine, cursor_lit, micros);
}

void CaptureSession::OnFrame(const Machine& machine, bool cursor_lit, int64_t micros) {
  if (recorder_) recorder_->Frame(machine, cursor_lit, micros);
}

void CaptureSession::OnTone(double frequency, double ticks, int64_t micros) {
  if (recorder_) recorder_->Tone(frequency, ticks, micros);
}

std::optional<CaptureResult> CaptureSession::TakeStopped(int64_t micros) {
  if (!recorder_ || !recorder_->Stopped()) return std::nullopt;
  return Finished(micros);
}

std::string CaptureTitle::Text(const CaptureSession& session, int64_t micros) const {
  if (session.Recording()) {
    // Whole seconds, rounded down: 125,900,000 microseconds are 125 seconds and show as 2:05.
    const int64_t seconds = session.RecordingFor(micros) / 1000000;
    char text[32];
    std::snprintf(text, sizeof text, "\u25CF REC %lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
  }
  // A message is gone exactly 4,000,000 microseconds after Result stored it.
  if (!message_.empty() && micros - since_ < kShownMicros) return message_;
  return "";
}

}  // namespace mode13
