// The web player page of web-hosted films: GET /index?video=<code> answers a small HTML page that
// plays the clip clips/<code>.mp4 full window. The portal's web view opens it for films whose
// media kind is "3" (its setting WebViewIp + the episode's code) or "4" (the episode's address).
//
// The page reports what happens to it, so that the portal's web view can be checked from here:
// POST /index/report takes {"kind": "open" | "down" | "click" | "leave", "x", "y", "w", "h",
// "ua", "video"} (sent by the page's own script as a beacon: on load, on each pointer press and
// click with the point in page pixels, and when the page is left), and GET /index/reports answers
// the last 200 reports, oldest first, as a JSON list. The reports stay in memory only. A click
// anywhere on the page pauses or resumes the clip (the page has no controls of its own: the
// glasses show it whole).

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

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

// The page's script: plain text of ours, with no part of the request in it.
constexpr const char* kReportScript =
    "<script>(function(){var v=new URLSearchParams(location.search).get('video')||'';"
    "function send(kind,x,y){var b=JSON.stringify({kind:kind,x:x||0,y:y||0,w:innerWidth,h:innerHeight,"
    "ua:navigator.userAgent,video:v});if(!navigator.sendBeacon('/index/report',b)){"
    "fetch('/index/report',{method:'POST',body:b,keepalive:true});}}"
    "send('open');"
    "addEventListener('pointerdown',function(e){send('down',e.clientX,e.clientY);},true);"
    "addEventListener('click',function(e){send('click',e.clientX,e.clientY);"
    "var m=document.querySelector('video');if(m){if(m.paused){m.play();}else{m.pause();}}},true);"
    "addEventListener('pagehide',function(){send('leave');});"
    "})();</script>";

constexpr size_t kKeptReports = 200;
constexpr size_t kLongestReport = 4096;

struct Reports {
  std::mutex mutex;
  std::deque<nlohmann::json> kept;
};

// A report keeps only the members it names, of the types it names; texts are cut short.
std::optional<nlohmann::json> ReadReport(const std::string& body) {
  if (body.size() > kLongestReport) return std::nullopt;
  auto in = nlohmann::json::parse(body, nullptr, false);
  if (!in.is_object() || !in.contains("kind") || !in["kind"].is_string()) return std::nullopt;
  const std::string kind = in["kind"];
  if (kind != "open" && kind != "down" && kind != "click" && kind != "leave") return std::nullopt;
  nlohmann::json out = {{"kind", kind}};
  for (const char* number : {"x", "y", "w", "h"}) {
    out[number] = in.contains(number) && in[number].is_number() ? in[number].get<double>() : 0.0;
  }
  for (const char* text : {"ua", "video"}) {
    std::string value = in.contains(text) && in[text].is_string() ? in[text].get<std::string>() : "";
    if (value.size() > 512) value.resize(512);
    out[text] = value;
  }
  return out;
}

}  // namespace

void RegisterWebPlayerRoutes(ServerContext& ctx, httplib::Server& http) {
  auto reports = std::make_shared<Reports>();
  http.Post("/index/report", [reports](const httplib::Request& req, httplib::Response& res) {
    auto report = ReadReport(req.body);
    if (!report) {
      res.status = 400;
      return res.set_content("{\"error\":\"not a page report\"}", "application/json");
    }
    Log::Info("web player: {} at ({}, {}) by {:?}", (*report)["kind"].get<std::string>(), (*report)["x"].get<double>(),
              (*report)["y"].get<double>(), (*report)["ua"].get<std::string>());
    std::lock_guard lock(reports->mutex);
    reports->kept.push_back(std::move(*report));
    while (reports->kept.size() > kKeptReports) reports->kept.pop_front();
    res.status = 204;
  });
  http.Get("/index/reports", [reports](const httplib::Request&, httplib::Response& res) {
    nlohmann::json list = nlohmann::json::array();
    {
      std::lock_guard lock(reports->mutex);
      for (const auto& r : reports->kept) list.push_back(r);
    }
    res.set_content(list.dump(), "application/json");
  });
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
             "<video src=\"" + ctx.FileUrl(relative) + "\" autoplay loop playsinline></video>" +
                 kReportScript);
  });
}

}  // namespace mirel
