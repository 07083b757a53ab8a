#pragma once
// The mouse's notification input report (see README.md in this folder):
//
//   byte 0     0x5A, marks a notification
//   bytes 1-2  H, high byte first
//   bytes 3-4  Lo, high byte first
//   bytes 5-6  0
//   byte 7     0xFF minus the sum of bytes 0..6 (mod 256)
//
// Any other input report (shorter, another marker, a bad checksum) is not a
// notification and is ignored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace NotificationReport {

constexpr uint8_t MARKER = 0x5A;
constexpr size_t SIZE = 8;

std::optional<uint32_t> Decode(const uint8_t* data, size_t length);
std::array<uint8_t, SIZE> Encode(uint32_t value);

} // namespace NotificationReport
