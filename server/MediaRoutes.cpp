#include "server/MediaRoutes.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/log/Log.h"
#include "server/Envelope.h"
#include "server/MediaFiles.h"
#include "server/MediaGenerator.h"
#include "server/Routes.h"
#include "server/ServerContext.h"

namespace mirel {
namespace {

constexpr size_t kChunkBytes = 64 * 1024;

void Refuse(httplib::Response& res, int status, RefusalCode code, std::string_view text) {
  SendJson(res, envelope::PortalRefusal(code, text), status);
}

// A range of the whole `size`, answered in the headers; false when the reply is complete already
// (416). `start` and `length` are the bytes to send.
bool AnswerRange(const httplib::Request& req, httplib::Response& res, uint64_t size, uint64_t& start,
                 uint64_t& length) {
  res.set_header("Accept-Ranges", "bytes");
  // This version of cpp-httplib neither clamps a range to the content nor answers 416, so the
  // ranges are answered here and the library is told there are none (the request object is the
  // server's own, not const; only the view handed to us is).
  const auto range = MediaFiles::ParseRange(req.get_header_value("Range"), size);
  const_cast<httplib::Request&>(req).ranges.clear();
  if (range.kind == MediaFiles::ByteRange::Kind::Unsatisfiable) {
    res.set_header("Content-Range", "bytes */" + std::to_string(size));
    Refuse(res, 416, RefusalCode::BadRequest, "range not satisfiable");
    return false;
  }
  start = 0;
  length = size;
  if (range.kind == MediaFiles::ByteRange::Kind::Partial) {
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(range.offset) + "-" +
                                        std::to_string(range.offset + range.length - 1) + "/" +
                                        std::to_string(size));
    start = range.offset;
    length = range.length;
  }
  return true;
}

// The text of a chapter or lyric file of the catalogue, kept in the store: every server process
// answers it alike, with no file written anywhere.
std::optional<std::string> StoredText(ServerContext& ctx, const std::string& relative) {
  if (!MediaFiles::IsPlainRelativePath(relative)) return std::nullopt;
  try {
    auto rows = ctx.Data().Query("SELECT text FROM chapters WHERE file = ? UNION ALL "
                                 "SELECT lyric_text FROM songs WHERE lyric = ? LIMIT 1",
                                 {relative, relative});
    if (!rows.empty()) return rows.front().Text(0);
  } catch (const StoreError& error) {
    Log::Error("files: text lookup failed: {}", error.what());
  }
  return std::nullopt;
}

void ServeFile(ServerContext& ctx, const MediaFiles& files, const httplib::Request& req, httplib::Response& res) {
  const std::string relative = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
  MediaFiles::Refusal refusal = MediaFiles::Refusal::None;
  std::string why;
  auto resolved = files.Resolve(relative, refusal, why);
  if (!resolved && refusal == MediaFiles::Refusal::NotFound) {
    if (auto text = StoredText(ctx, relative)) {
      res.set_header("Cache-Control", "public, max-age=3600");
      uint64_t start = 0, length = 0;
      if (!AnswerRange(req, res, text->size(), start, length)) return;
      return res.set_content(text->substr(static_cast<size_t>(start), static_cast<size_t>(length)),
                             "text/plain; charset=utf-8");
    }
  }
  if (!resolved) {
    // The path is the client's text: log it in escaped form so it cannot forge log lines.
    Log::Info("files: refused {:?}: {}", relative, why);
    switch (refusal) {
      case MediaFiles::Refusal::BadPath:
        return Refuse(res, 400, RefusalCode::BadRequest, "bad file path");
      case MediaFiles::Refusal::Outside:
        return Refuse(res, 403, RefusalCode::BadRequest, "file outside the served folder");
      default:
        return Refuse(res, 404, RefusalCode::NotFound, "no such file");
    }
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(resolved->file, ec);
  auto stream = std::make_shared<std::ifstream>(resolved->file, std::ios::binary);
  if (ec || !*stream) {
    Log::Error("files: cannot read {}", resolved->file.string());
    return Refuse(res, 500, RefusalCode::ServerError, "file cannot be read");
  }
  res.set_header("Cache-Control", "public, max-age=3600");
  uint64_t start = 0, length = 0;
  if (!AnswerRange(req, res, size, start, length)) return;
  if (size == 0) return res.set_content("", resolved->contentType);
  res.set_content_provider(
      static_cast<size_t>(length), resolved->contentType,
      [stream, start](size_t offset, size_t count, httplib::DataSink& sink) {
        std::vector<char> buffer(std::min(count, kChunkBytes));
        stream->clear();
        stream->seekg(static_cast<std::streamoff>(start + offset));
        stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = stream->gcount();
        if (got <= 0) return false;  // the file shrank under us: end the reply
        return sink.write(buffer.data(), static_cast<size_t>(got));
      });
}

// A film is named by its record id or its teleplay code; serial counts its episodes from 1 in
// their catalogue order.
std::optional<std::string> EpisodeFile(ServerContext& ctx, std::string_view film, int serial) {
  try {
    // The film text is bound twice, for the id and for the teleplay code. Serial 3 becomes OFFSET
    // 2, and a serial past the last episode gives no row.
    auto rows = ctx.Data().Query(
        "SELECT e.positive_url, e.content_code FROM films f JOIN episodes e ON e.teleplay_code = f.teleplay_code "
        "WHERE CAST(f.id AS TEXT) = ? OR f.teleplay_code = ? ORDER BY e.sort, e.id LIMIT 1 OFFSET ?",
        {std::string(film), std::string(film), static_cast<int64_t>(serial - 1)});
    if (rows.empty()) return std::nullopt;
    const MediaFiles files(ctx.MediaDir());
    MediaFiles::Refusal refusal = MediaFiles::Refusal::None;
    std::string why;
    for (size_t column = 0; column < 2; ++column) {
      const std::string path = rows.front().Text(column);
      // positive_url is preferred; content_code is tried when that does not lead to a served file.
      if (files.Resolve(path, refusal, why)) return path;
    }
  } catch (const StoreError& error) {
    // A store error is logged and then ends like an unknown episode, so the client gets 404.
    Log::Error("play: catalogue lookup failed: {}", error.what());
  }
  return std::nullopt;
}

void ServePlay(ServerContext& ctx, const httplib::Request& req, httplib::Response& res) {
  const std::string fileName = req.get_param_value("fileName");
  const std::string serial = req.get_param_value("serial");
  std::string why;
  auto target = ResolvePlayTarget(ctx, fileName, serial, why);
  if (!target) {
    Log::Info("play: no stream for {:?} serial {:?}: {}", fileName, serial, why);
    return Refuse(res, 404, RefusalCode::NotFound, "no stream for this play address");
  }
  // The target is a plain path, so it is encoded first: "a b.mp4" goes out as "a%20b.mp4".
  res.set_redirect(ctx.FileUrl(EncodePathForUrl(*target)), 302);
}

}  // namespace

std::string EncodePathForUrl(std::string_view relative) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : relative) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> ResolvePlayTarget(ServerContext& ctx, std::string_view fileName,
                                             std::string_view serial, std::string& why) {
  if (fileName.empty()) {
    why = "fileName missing";
    return std::nullopt;
  }
  // A full address of this server's files, or its path part, names the file itself.
  std::string_view relative = fileName;
  const std::string base = ctx.PublicBase() + "/files/";
  const std::string mediaBase = ctx.FileUrl("");  // the media base, when replies name another host
  if (relative.substr(0, base.size()) == base) {
    relative.remove_prefix(base.size());
  } else if (relative.substr(0, mediaBase.size()) == mediaBase) {
    relative.remove_prefix(mediaBase.size());
  } else if (relative.substr(0, 7) == "/files/") {
    relative.remove_prefix(7);
  }
  const MediaFiles files(ctx.MediaDir());
  MediaFiles::Refusal refusal = MediaFiles::Refusal::None;
  if (MediaFiles::IsPlainRelativePath(relative) && files.Resolve(relative, refusal, why)) {
    return std::string(relative);
  }
  // Otherwise a film id and an episode number.
  int number = 1;
  if (!serial.empty()) {
    auto [end, ec] = std::from_chars(serial.data(), serial.data() + serial.size(), number);
    if (ec != std::errc() || end != serial.data() + serial.size() || number < 1) {
      why = "serial is not a positive number";
      return std::nullopt;
    }
  }
  if (auto episode = EpisodeFile(ctx, fileName, number)) return episode;
  why = "neither a served file nor a known film episode";
  return std::nullopt;
}

void RegisterMediaRoutes(ServerContext& ctx, httplib::Server& http) {
  MediaGenerator::EnsureDemoMedia(ctx.Settings(), ctx.MediaDir());
  auto files = std::make_shared<MediaFiles>(ctx.MediaDir());
  http.Get("/files/(.*)", [&ctx, files](const httplib::Request& req, httplib::Response& res) {
    ServeFile(ctx, *files, req, res);
  });
  http.Get(kPlayPath, [&ctx](const httplib::Request& req, httplib::Response& res) { ServePlay(ctx, req, res); });
}

}  // namespace mirel
