/*
 * Connects the capture keys, the presented frames and the window title to one CaptureSession.
 * Results of key presses, of recordings that stopped by themselves and of the final stop all pass
 * through Show, which hands them to the title. TitleChange then reports the text when it differs
 * from the last one given out.
 */
#include "hosts/capture/host_capture.h"

#include <cstdio>

namespace mode13 {

CaptureResult HostCapture::Press(CaptureKey key, const Machine& machine, bool cursor_lit,
                                 int64_t micros) {
  CaptureResult result;
  switch (key) {
    case CaptureKey::kNone:
      // Returns before Show, so that other keys leave the last result in the title.
      return result;
    case CaptureKey::kScreenshot:
      result = session_.Screenshot(machine, cursor_lit);
      break;
    case CaptureKey::kRecord:
      result = session_.ToggleRecording(machine, cursor_lit, micros);
      break;
  }
  Show(result, micros);
  return result;
}

void HostCapture::OnFrame(const Machine& machine, bool cursor_lit, int64_t micros) {
  session_.OnFrame(machine, cursor_lit, micros);
}

void HostCapture::Show(const CaptureResult& result, int64_t micros) {
  if (!result.ok) std::fprintf(stderr, "mode13: %s\n", result.message.c_str());
  title_.Result(result, micros);
}

std::optional<std::string> HostCapture::TitleChange(int64_t micros) {
  // Comes before the text is made, so that the result is already in it.
  if (std::optional<CaptureResult> stopped = session_.TakeStopped(micros)) Show(*stopped, micros);
  std::string text = title_.Text(session_, micros);
  if (text == shown_) return std::nullopt;
  shown_ = text;
  return text;
}

void HostCapture::Finish(int64_t micros) {
  if (session_.Recording()) Show(session_.StopRecording(micros), micros);
}

std::string TitleWithCapture(const std::string& title, const std::string& capture) {
  return capture.empty() ? title : title + " \u2014 " + capture;
}

}  // namespace mode13
