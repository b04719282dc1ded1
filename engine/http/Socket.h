// Waiting socket calls with deadlines, for the game's client connections.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace engine::http {

using Deadline = std::chrono::steady_clock::time_point;

/// Waits until the non-blocking socket `fd` is ready for `events` (poll's POLLIN, POLLOUT) or
/// `deadline` passes; false on timeout or error. A hang-up counts as ready.
bool waitFor(int fd, short events, Deadline deadline);

/// Sends all of `bytes` by `deadline`; false when the peer is gone or time runs out. Never
/// raises SIGPIPE.
bool sendAll(int fd, std::string_view bytes, Deadline deadline);

/// What receiveSome() found besides bytes.
enum class Received { Bytes, Closed, Failed };

/// Receives what has come on `fd`, waiting until `deadline` for at least one byte. `count` is
/// set to the bytes read. Closed when the peer closed or reset the connection.
Received receiveSome(int fd, char* into, std::size_t most, Deadline deadline, std::size_t& count);

} // namespace engine::http
