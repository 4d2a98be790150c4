#pragma once
// How a requested music track ended: the one text its completion callback receives.

namespace kestrel::TrackCompletionStatus {

// Replaced by a newer track, or stopped.
inline constexpr const char* FADED = "track_complete_faded";
// Played to its end.
inline constexpr const char* FINISHED = "track_complete_finished";
// Still waiting to start when it was replaced or stopped.
inline constexpr const char* NOT_STARTED = "track_complete_not_started";
// No address, a failed stream, or a restart after a pause that got no channel.
inline constexpr const char* ERROR = "track_complete_error";

}  // namespace kestrel::TrackCompletionStatus
