/*
 * Packs a 32-bit value into the 8-byte notification report and unpacks it again. Decode accepts a
 * report only when its marker, its two zero bytes and its trailing checksum all agree, so a
 * foreign or corrupted input report yields nothing.
 */
#include "NotificationReport.h"

namespace NotificationReport {

namespace {
uint8_t Checksum(const uint8_t* data) {
    unsigned sum = 0;
    for (size_t i = 0; i < SIZE - 1; ++i) {
        sum += data[i];
    }
    // Only the low byte of the sum counts. For example, bytes summing to 0x15A keep 0x5A and give
    // a checksum of 0xFF - 0x5A = 0xA5.
    return static_cast<uint8_t>(0xFF - (sum & 0xFF));
}
} // namespace

std::optional<uint32_t> Decode(const uint8_t* data, size_t length) {
    if (data == nullptr || length < SIZE || data[0] != MARKER || data[5] != 0 || data[6] != 0 ||
        data[7] != Checksum(data)) {
        return std::nullopt;
    }
    return (uint32_t{data[1]} << 24) | (uint32_t{data[2]} << 16) | (uint32_t{data[3]} << 8) |
           uint32_t{data[4]};
}

std::array<uint8_t, SIZE> Encode(uint32_t value) {
    std::array<uint8_t, SIZE> report{};
    report[0] = MARKER;
    report[1] = static_cast<uint8_t>(value >> 24);
    report[2] = static_cast<uint8_t>(value >> 16);
    report[3] = static_cast<uint8_t>(value >> 8);
    report[4] = static_cast<uint8_t>(value);
    report[7] = Checksum(report.data());
    return report;
}

} // namespace NotificationReport
