// The web player page of web-hosted films: GET /index?video=<code> answers a small HTML page that
// plays the clip clips/<code>.mp4 full window. The portal's web view opens it for films whose
// media kind is "3" (its setting WebViewIp + the episode's code) or "4" (the episode's address).

#include <filesystem>

#include "platform/log/Log.h"
#include "server/RouteHelpers.h"
#include "server/Routes.h"

namespace mirel {
namespace {

bool PlainCode(const std::string& code) {
  if (code.empty() || code.size() > 64) return false;
  for (char c : code) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

void SendPage(httplib::Response& res, int status, const std::string& title, const std::string& body) {
  res.status = status;
  res.set_content("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + title +
                      "</title><style>html,body{margin:0;height:100%;background:#000;color:#ddd;"
                      "font-family:sans-serif}video{width:100%;height:100%;object-fit:contain}"
                      "p{text-align:center;margin-top:40vh;font-size:32px}</style></head><body>" +
                      body + "</body></html>\n",
                  "text/html; charset=utf-8");
}

}  // namespace

void RegisterWebPlayerRoutes(ServerContext& ctx, httplib::Server& http) {
  http.Get("/index", [&ctx](const httplib::Request& req, httplib::Response& res) {
    std::string code = req.get_param_value("video");
    if (!PlainCode(code)) return SendPage(res, 400, "无法播放", "<p>视频地址无效</p>");
    std::string relative = "clips/" + code + ".mp4";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ctx.MediaDir() / relative, ec)) {
      // The clip may still be generated; the page says so rather than showing a broken player.
      Log::Info("web player: no clip {} yet", relative);
      return SendPage(res, 404, "无法播放", "<p>视频暂不可用</p>");
    }
    SendPage(res, 200, code,
             "<video src=\"" + ctx.FileUrl(relative) + "\" autoplay controls playsinline></video>");
  });
}

}  // namespace mirel
