#pragma once
// The wall clock as the BIOS counted it: time since local midnight.
#include <chrono>
#include <cstdint>
#include <ctime>

namespace mode13 {

inline int64_t LocalMicrosSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int64_t micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const int64_t second_of_day = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  return second_of_day * 1000000 + micros % 1000000;
}

}  // namespace mode13
