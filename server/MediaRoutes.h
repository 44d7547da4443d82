#pragma once
// Files and media of the reference content server:
//
//   GET /files/<relative path>              a file under <data>/media/, with byte ranges
//   GET /media/play?fileName=<f>&serial=<n> 302 with "Location" to the stream of a play address
//
// A play address names either a served file ("clips/film_001_01.mp4", also as "/files/..." or as
// a full address of this server) or a film id with an episode number (serial, counting from 1),
// which the catalogue turns into the episode's file.

#include <optional>
#include <string>
#include <string_view>

namespace mirel {

class ServerContext;

inline constexpr const char* kPlayPath = "/media/play";

// Percent-encodes a relative path for an address: every byte except A-Z a-z 0-9 - . _ ~ and "/".
std::string EncodePathForUrl(std::string_view relative);

// The relative path (under the media folder) a play request leads to, or nothing; `why` names
// what was wrong.
std::optional<std::string> ResolvePlayTarget(ServerContext& ctx, std::string_view fileName,
                                             std::string_view serial, std::string& why);

}  // namespace mirel
