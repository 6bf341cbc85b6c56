// The device identifier of the emulated handheld. Its structure begins with its own total
// size (32-bit little-endian), then the offset and length of two identifier parts, then
// the parts themselves: 20 bytes derived from /etc/machine-id by a per-application
// keyed hash, so that they are stable on one machine, differ between machines and do not
// reveal the machine id. A file in the device root ("device-id.override") can replace it:
//     bytes 28 00 00 00 ...   raw identifier bytes (hex, may span several "bytes" lines)
//     error 31                the query fails with this error code
// Lines starting with '#' are comments.
//
// The identifier belongs to the device, not to the machine it runs on: a new device root gets
// the derived identifier fixed in "device-id" (hex of its bytes), read from there afterwards,
// so a reinstalled system or a root restored on another machine keeps its identity. A root
// made before that keeps the derivation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr uint32_t kDeviceIdentifierSize = 40;

// This machine's id text, from /etc/machine-id or, where a system keeps it only there,
// /var/lib/dbus/machine-id; empty when neither holds one (a bare container or chroot: the
// query then fails and the applet takes its fallback identity).
std::string MachineIdText();

// Tests replace the machine id; an empty function restores the real one.
void SetMachineIdSource(std::function<std::string()> source);

// Writes this machine's identifier into `root`'s "device-id" unless the root has one already
// (or no identifier can be derived). False when it could not be written.
bool FixDeviceIdentifier(const std::string& root);

// The identifier structure for a given machine id text.
std::vector<uint8_t> DeriveDeviceIdentifier(std::string_view machineId);

// The get-device-identifier query: copies the identifier into `out`. When `outSize` is
// too small, stores the size needed in the first word (if there is room for it) and fails
// with kErrorInsufficientBuffer.
bool QueryDeviceIdentifier(void* out, uint32_t outSize, uint32_t* returned);

}  // namespace platform
