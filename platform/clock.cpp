/*
 * Provides a real clock, read from the standard steady and system clocks, and a virtual clock for
 * tests that moves only when told, plus a UTC conversion from Unix seconds. The virtual clock
 * turns its start second plus elapsed milliseconds into a date with the same day-counting
 * arithmetic that utcTime uses, so its local time is UTC. The real clock's local time comes from
 * the C library's reentrant localtime variant of each platform.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {

// Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
LocalTime civilTime(std::int64_t unixSeconds, int millisecond) {
  // Division truncates toward zero, so a negative moment gives a negative remainder, which is
  // moved into 0 to 86399 by borrowing a day. Example: -1 gives days 0 and remainder -1, then days
  // -1 and 86399, that is 1969-12-31 23:59:59.
  std::int64_t days = unixSeconds / 86400;
  std::int64_t secondsOfDay = unixSeconds % 86400;
  if (secondsOfDay < 0) {
    secondsOfDay += 86400;
    --days;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // The year here runs from March, so month index 0 is March and indices 10 and 11 are January and
  // February, which belong to the next civil year; hence the +1 on the year below.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  LocalTime time;
  time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
  time.hour = static_cast<int>(secondsOfDay / 3600);
  time.minute = static_cast<int>(secondsOfDay / 60 % 60);
  time.second = static_cast<int>(secondsOfDay % 60);
  time.millisecond = millisecond;
  return time;
}

LocalTime systemLocalTime(std::time_t seconds, int millisecond) {
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &seconds);
#else
  localtime_r(&seconds, &parts);
#endif
  LocalTime time;
  time.year = parts.tm_year + 1900;
  time.month = parts.tm_mon + 1;
  time.day = parts.tm_mday;
  time.hour = parts.tm_hour;
  time.minute = parts.tm_min;
  time.second = parts.tm_sec;
  time.millisecond = millisecond;
  return time;
}

}  // namespace

LocalTime utcTime(std::int64_t unixSeconds) {
  return civilTime(unixSeconds, 0);
}

// Truncating the 64-bit millisecond count to 32 bits gives the wraparound the interface promises.
std::uint32_t RealClock::tickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void RealClock::sleep(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime RealClock::localTime() {
  const auto now = std::chrono::system_clock::now();
  // The sub-second part comes from the same reading as the seconds, so both halves describe one
  // moment.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return systemLocalTime(std::chrono::system_clock::to_time_t(now), static_cast<int>(ms));
}

std::int64_t RealClock::unixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LocalTime RealClock::toLocalTime(std::int64_t unixSeconds) {
  return systemLocalTime(static_cast<std::time_t>(unixSeconds), 0);
}

VirtualClock::VirtualClock(std::int64_t startUnixSeconds) : startUnixSeconds_(startUnixSeconds) {}

std::uint32_t VirtualClock::tickCount() {
  return static_cast<std::uint32_t>(elapsedMs_.load());
}

void VirtualClock::sleep(std::uint32_t milliseconds) {
  advance(milliseconds);
}

void VirtualClock::advance(std::uint32_t milliseconds) {
  elapsedMs_ += milliseconds;
}

LocalTime VirtualClock::localTime() {
  const std::uint64_t elapsed = elapsedMs_.load();
  return civilTime(startUnixSeconds_ + static_cast<std::int64_t>(elapsed / 1000),
                   static_cast<int>(elapsed % 1000));
}

std::int64_t VirtualClock::unixMilliseconds() {
  return startUnixSeconds_ * 1000 + static_cast<std::int64_t>(elapsedMs_.load());
}

LocalTime VirtualClock::toLocalTime(std::int64_t unixSeconds) {
  return civilTime(unixSeconds, 0);
}

}  // namespace platform
