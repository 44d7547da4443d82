#!/usr/bin/env python3
"""Generate the demo media of the reference content server.

Reads a manifest (a JSON list of entries, or an object whose "media" member is
that list), each entry {"file": "posters/film_001.jpg", "kind": "poster",
"title": "标题", "seconds": 3}, and writes every file under the output folder:

  poster     300 x 420 JPEG, coloured gradient with the title
  icon       256 x 256 PNG, gradient tile with the title
  shot       640 x 360 JPEG, gradient with the title
  clip       a few seconds of 320 x 180 H.264 video with the title and a tone
  watch      a watchable 1280 x 720 clip of "seconds" with its title, a running
             clock and a tone; an .m3u8 file becomes an HLS playlist with segments
  episode    a film episode playing the watchable clip named by "source": a hard
             link to it, or for playlists a playlist leading to its segments
  song_clip  the same, with a band sweeping over its colour and a tone of its own pitch
  avatar     the user's avatar package: a JSON layout subtree with its pictures
             embedded as Base64 PNG (see server/README.md, "Avatar package")

Everything is drawn by ffmpeg's own sources (gradients, test pattern, sine), so
nothing is downloaded. Many files are drawn by one ffmpeg run (one filter graph
with several outputs), so a first start takes seconds, not minutes. Files that already exist are skipped, so a second run is
cheap; each file is written under a temporary name and renamed when complete,
so an interrupted run never leaves a half-written file behind.

Exit status: 0 when every file exists afterwards, 1 when some could not be
made (each is named on stderr), 2 for a bad manifest or a missing ffmpeg.
"""

import argparse
import base64
import colorsys
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

FONT_NAME = "Noto Sans CJK SC"
FONT_FILE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"

# kind -> (width, height, default extension, characters per title line, font size)
KINDS = {
    "poster": (300, 420, ".jpg", 7, 34),
    "icon": (256, 256, ".png", 5, 40),
    "shot": (640, 360, ".jpg", 14, 40),
    "clip": (320, 180, ".mp4", 11, 24),
    "song_clip": (320, 180, ".mp4", 11, 24),
    "avatar": (256, 256, ".lk", 4, 56),
    "watch": (1280, 720, ".mp4", 16, 72),
    "episode": (0, 0, ".mp4", 16, 0),
}
IMAGE_KINDS = {"poster", "icon", "shot"}
MAX_SECONDS = 60


class ManifestError(Exception):
    pass


def Palette(title):
    """Two colours picked from the title, so every picture looks different but
    the same title always gives the same picture. Saturated and mid-dark, so
    the white title stays readable."""
    digest = hashlib.md5(title.encode("utf-8")).digest()
    hue = digest[0] / 255.0
    saturation = 0.55 + digest[1] / 255.0 * 0.3

    def Hex(h, s, v):
        r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
        return "0x%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))
    return Hex(hue, saturation, 0.30), Hex(hue + 0.12, saturation, 0.78)


def Tone(title):
    digest = hashlib.md5(("tone:" + title).encode("utf-8")).digest()
    return 220 + digest[0] * 660 // 255


def WrapTitle(title, per_line, max_lines=3):
    """Break a title into lines of at most per_line characters (Chinese text
    has no spaces to break at, so this counts characters)."""
    lines = []
    text = title.strip()
    while text and len(lines) < max_lines:
        lines.append(text[:per_line])
        text = text[per_line:]
    if text and lines:
        lines[-1] = lines[-1][:-1] + "…"
    return "\n".join(lines) if lines else " "


def PlainPath(path):
    return "\0" not in path and "\\" not in path and not path.startswith("/") and \
        not any(part in ("", ".", "..") for part in path.split("/"))


def ValidateEntry(index, entry):
    if not isinstance(entry, dict):
        raise ManifestError("entry %d is not an object" % index)
    path = entry.get("file")
    kind = entry.get("kind")
    title = entry.get("title", "")
    seconds = entry.get("seconds", 3)
    if not isinstance(path, str) or not path:
        raise ManifestError("entry %d has no \"file\" text" % index)
    if not PlainPath(path):
        raise ManifestError("entry %d: file %r must be a plain relative path" % (index, path))
    if kind not in KINDS:
        raise ManifestError("entry %d (%s): unknown kind %r, expected one of %s"
                            % (index, path, kind, ", ".join(sorted(KINDS))))
    if not isinstance(title, str):
        raise ManifestError("entry %d (%s): \"title\" must be text" % (index, path))
    if isinstance(seconds, bool) or not isinstance(seconds, (int, float)) or \
            not 0 < seconds <= MAX_SECONDS:
        raise ManifestError("entry %d (%s): \"seconds\" must be a number in (0, %d]"
                            % (index, path, MAX_SECONDS))
    result = {"file": path, "kind": kind, "title": title, "seconds": seconds}
    if kind == "episode":
        source = entry.get("source")
        if not isinstance(source, str) or not PlainPath(source):
            raise ManifestError("entry %d (%s): an episode needs a \"source\", the plain relative "
                                "path of a watchable clip" % (index, path))
        result["source"] = source
    return result


def ReadManifest(path):
    try:
        with open(path, encoding="utf-8") as handle:
            data = json.load(handle)
    except OSError as error:
        raise ManifestError("cannot read manifest %s: %s" % (path, error.strerror))
    except ValueError as error:
        raise ManifestError("manifest %s is not JSON: %s" % (path, error))
    if isinstance(data, dict):
        data = data.get("media")
    if not isinstance(data, list):
        raise ManifestError("manifest %s must be a list of entries (or {\"media\": [...]})" % path)
    return [ValidateEntry(i, e) for i, e in enumerate(data)]


def CheckUnique(entries):
    seen = set()
    for entry in entries:
        if entry["file"] in seen:
            raise ManifestError("file %s appears twice in the manifests" % entry["file"])
        seen.add(entry["file"])


def FontOption(use_fontconfig):
    if use_fontconfig:
        return "font='%s'" % FONT_NAME
    return "fontfile='%s'" % FONT_FILE


def TextFilter(font, text_file, size, position):
    return ("drawtext=%s:textfile=%s:expansion=none:fontsize=%d:fontcolor=white:"
            "line_spacing=6:borderw=2:bordercolor=black@0.6:%s"
            % (font, text_file, size, position))


BASE = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"]
# Outputs drawn by one ffmpeg run: one process start (about 0.1 s) and one filter graph serve
# many files, which is what keeps the first start quick.
BATCH = {"poster": 24, "icon": 24, "shot": 24, "clip": 8, "song_clip": 8}


def ImageGraph(entry, text_file, font, label):
    """A filter chain drawing one picture into [label]."""
    kind = entry["kind"]
    width, height, _, _, size = KINDS[kind]
    c0, c1 = Palette(entry["title"])
    if kind == "poster":
        position = "x=(w-text_w)/2:y=h*0.62"
        corner = "x0=0:y0=0:x1=%d:y1=%d" % (width, height)
    elif kind == "icon":
        position = "x=(w-text_w)/2:y=(h-text_h)/2"
        corner = "x0=0:y0=%d:x1=%d:y1=0" % (height, width)
    else:
        position = "x=(w-text_w)/2:y=(h-text_h)/2"
        corner = "x0=0:y0=0:x1=%d:y1=0" % width
    source = "gradients=s=%dx%d:c0=%s:c1=%s:%s:nb_colors=2:d=1,format=rgb24" % (
        width, height, c0, c1, corner)
    return "%s,%s[%s]" % (source, TextFilter(font, text_file, size, position), label)


def ClipGraph(entry, text_file, font, video, audio):
    """Filter chains drawing one short clip into [video] and its tone into [audio]."""
    kind = entry["kind"]
    width, height, _, _, size = KINDS[kind]
    c0, c1 = Palette(entry["title"])
    seconds = "%g" % entry["seconds"]
    if kind == "clip":
        source = "testsrc2=s=%dx%d:r=25:d=%s" % (width, height, seconds)
    else:
        # A band of the second colour sweeping over the first: as lively as a moving gradient
        # at a small part of its cost.
        source = ("color=c=%s:s=%dx%d:r=25:d=%s,"
                  "drawbox=x='mod(t*80,%d)-60':y=0:w=60:h=%d:c=%s@0.8:t=fill" % (
                      c0, width, height, seconds, width + 60, height, c1))
    text = TextFilter(font, text_file, size, "x=(w-text_w)/2:y=h-text_h-16") + \
        ":box=1:boxcolor=black@0.5:boxborderw=6"
    tone = "sine=frequency=%d:sample_rate=44100:duration=%s" % (Tone(entry["title"]), seconds)
    return "%s,%s,format=yuv420p[%s];%s[%s]" % (source, text, video, tone, audio)


CLIP_CODEC = ["-c:v", "libx264", "-preset", "ultrafast", "-crf", "30",
              "-c:a", "aac", "-aac_coder", "fast", "-b:a", "64k", "-shortest", "-movflags", "+faststart"]


def WatchCommand(entry, target, text_file, font):
    """A watchable 1280 x 720 clip at 25 frames/s: its title, a running clock (hours, minutes,
    seconds, milliseconds) and a frame counter drawn in, a block sweeping across so every frame
    differs, and a tone with a beep each second. An .m3u8 target is written as an HLS playlist
    of 4-second segments beside it."""
    width, height = 1280, 720
    c0, _ = Palette(entry["title"])
    seconds = "%g" % entry["seconds"]
    video = ("color=c=%s:s=%dx%d:r=25:d=%s,"
             "drawbox=x='mod(t*320,%d)-160':y=260:w=160:h=160:c=0xffa020:t=fill,"
             "drawbox=x='(t/%s-1)*%d':y=%d:w=%d:h=12:c=0x40c0ff:t=fill,"
             "%s,"
             "drawtext=%s:text='%%{pts\\:hms}':fontsize=120:fontcolor=0xffff60:"
             "x=(w-text_w)/2:y=h-250:borderw=3:bordercolor=black,"
             "drawtext=%s:text='frame %%{frame_num}':fontsize=40:fontcolor=white:x=40:y=40,"
             "format=yuv420p[v]"
             % (c0, width, height, seconds, width + 160, seconds, width, height - 12, width,
                TextFilter(font, text_file, 72, "x=(w-text_w)/2:y=90"), font, font))
    audio = "sine=frequency=%d:beep_factor=2:sample_rate=44100:duration=%s[a]" % (
        Tone(entry["title"]), seconds)
    command = BASE + ["-filter_complex", video + ";" + audio, "-map", "[v]", "-map", "[a]",
                      "-c:v", "libx264", "-preset", "ultrafast", "-crf", "28", "-g", "50",
                      "-c:a", "aac", "-aac_coder", "fast", "-b:a", "96k"]
    if target.endswith(".m3u8"):
        return command + ["-f", "hls", "-hls_time", "4", "-hls_playlist_type", "vod",
                          "-hls_segment_filename", "seg_%03d.ts", target]
    return command + ["-movflags", "+faststart", target]


def Command(entries, targets, text_files, font):
    """One ffmpeg run writing every entry of a batch (all of one kind) to its target."""
    chains = []
    outputs = []
    for n, (entry, target, text_file) in enumerate(zip(entries, targets, text_files)):
        if entry["kind"] in IMAGE_KINDS:
            chains.append(ImageGraph(entry, text_file, font, "v%d" % n))
            quality = ["-q:v", "3"] if target.endswith((".jpg", ".jpeg")) else []
            outputs += ["-map", "[v%d]" % n, "-frames:v", "1"] + quality + [target]
        else:
            chains.append(ClipGraph(entry, text_file, font, "v%d" % n, "a%d" % n))
            outputs += ["-map", "[v%d]" % n, "-map", "[a%d]" % n] + CLIP_CODEC + [target]
    return BASE + ["-filter_complex", ";".join(chains)] + outputs


def AvatarPackage(title, face_png, badge_png):
    """The avatar package: a layout subtree (the same node form as the portal's layouts: name,
    rect, components, children) and the pictures it names, embedded as Base64 PNG."""
    def Picture(data):
        return {"type": "png", "data": base64.b64encode(data).decode("ascii")}
    return {
        "format": "mirel-avatar",
        "version": 1,
        "name": title,
        "root": {
            "name": "Avatar",
            "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                     "anchoredPosition": [0, 0], "sizeDelta": [256, 256]},
            "components": [{"type": "image", "picture": "face", "color": [1, 1, 1, 1]}],
            "children": [{
                "name": "Badge",
                "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
                         "anchoredPosition": [0, 24], "sizeDelta": [192, 48]},
                "components": [{"type": "image", "picture": "badge", "color": [1, 1, 1, 1]}],
                "children": [],
            }],
        },
        "pictures": {"face": Picture(face_png), "badge": Picture(badge_png)},
    }


def MakeAvatar(entry, work, font):
    """Draw the two pictures of the avatar and write the package; answer its file name.
    The portal shows the avatar small, in a corner of the glasses, so its pictures carry no
    small print: the face is the name's first character drawn large, the badge a plain band
    of the name's colours."""
    c0, c1 = Palette(entry["title"])
    with open(os.path.join(work, "face.txt"), "w", encoding="utf-8") as handle:
        handle.write(entry["title"].strip()[:1] or " ")
    face = ("gradients=s=256x256:c0=%s:c1=%s:x0=0:y0=256:x1=256:y1=0:nb_colors=2:d=1,format=rgb24,%s[f]"
            % (c0, c1, TextFilter(font, "face.txt", 150, "x=(w-text_w)/2:y=(h-text_h)/2")))
    badge = ("gradients=s=192x48:c0=%s:c1=%s:x0=0:y0=0:x1=192:y1=0:nb_colors=2:d=1,format=rgb24[b]"
             % (c1, c0))
    command = BASE + ["-filter_complex", face + ";" + badge,
                      "-map", "[f]", "-frames:v", "1", "face.png",
                      "-map", "[b]", "-frames:v", "1", "badge.png"]
    result = subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, timeout=120)
    if result.returncode != 0:
        return None, result
    pictures = []
    for name in ("face.png", "badge.png"):
        with open(os.path.join(work, name), "rb") as handle:
            pictures.append(handle.read())
    package = os.path.join(work, "package.lk")
    with open(package, "w", encoding="utf-8") as handle:
        json.dump(AvatarPackage(entry["title"], pictures[0], pictures[1]), handle,
                  ensure_ascii=False, separators=(",", ":"))
    return package, None


def FinalPath(out_dir, entry):
    return os.path.join(os.path.abspath(out_dir), entry["file"])


def Failure(result):
    detail = result.stderr.decode("utf-8", "replace").strip().splitlines()
    return "ffmpeg failed (%d): %s" % (result.returncode, detail[-1] if detail else "no output")


def MakeBatch(entries, out_dir, font):
    """Make the files of one batch in one ffmpeg run (one run per watchable clip or avatar);
    answer a list of (file, error) for what failed. Everything is written in a work folder and
    moved into place when complete, so an interrupted run never leaves a half-written file."""
    root = os.path.abspath(out_dir)
    os.makedirs(root, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix=".make-media-", dir=root) as work:
        targets = []
        text_files = []
        for n, entry in enumerate(entries):
            ext = os.path.splitext(entry["file"])[1] or KINDS[entry["kind"]][2]
            targets.append("out%d%s" % (n, ext))
            text_files.append("title%d.txt" % n)
            # ffmpeg runs inside the work folder and reads each title by a plain relative name,
            # so no path ever needs filter-graph escaping.
            with open(os.path.join(work, text_files[-1]), "w", encoding="utf-8") as handle:
                handle.write(WrapTitle(entry["title"], KINDS[entry["kind"]][3]))
        kind = entries[0]["kind"]
        if kind == "avatar":
            package, result = MakeAvatar(entries[0], work, font)
            if result is not None:
                return [(entries[0]["file"], Failure(result))]
            os.replace(package, os.path.join(work, targets[0]))
        else:
            if kind == "watch":
                command = WatchCommand(entries[0], targets[0], text_files[0], font)
            else:
                command = Command(entries, targets, text_files, font)
            result = subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, timeout=300)
            if result.returncode != 0:
                return [(e["file"], Failure(result)) for e in entries]
        failures = []
        for entry, target in zip(entries, targets):
            partial = os.path.join(work, target)
            if not os.path.isfile(partial):
                failures.append((entry["file"], "ffmpeg wrote no file"))
                continue
            final = FinalPath(root, entry)
            os.makedirs(os.path.dirname(final), exist_ok=True)
            if target.endswith(".m3u8"):
                # The segments first, the playlist last: a playlist in place means it is whole.
                for name in sorted(os.listdir(work)):
                    if name.endswith(".ts"):
                        os.replace(os.path.join(work, name),
                                   os.path.join(os.path.dirname(final), name))
            os.replace(partial, final)
        return failures


def LinkEpisode(entry, out_dir):
    """An episode plays one of the watchable clips: a hard link to a clip file (a copy where
    links are not possible), or for a playlist a playlist of its own whose segment addresses
    lead to the clip's segments. Answer None or the error text."""
    root = os.path.abspath(out_dir)
    source = os.path.join(root, entry["source"])
    final = FinalPath(root, entry)
    if not os.path.isfile(source):
        return "its source %s was not made" % entry["source"]
    os.makedirs(os.path.dirname(final), exist_ok=True)
    partial = os.path.join(os.path.dirname(final), ".make-media-%d-%s" % (os.getpid(), os.path.basename(final)))
    if source.endswith(".m3u8") != final.endswith(".m3u8"):
        return "an episode and its source must both be playlists or both be files"
    if final.endswith(".m3u8"):
        prefix = os.path.relpath(os.path.dirname(source), os.path.dirname(final)).replace(os.sep, "/")
        with open(source, encoding="utf-8") as handle:
            lines = handle.read().splitlines()
        with open(partial, "w", encoding="utf-8") as handle:
            for line in lines:
                if line and not line.startswith("#"):
                    line = prefix + "/" + line
                handle.write(line + "\n")
    else:
        try:
            os.link(source, partial)
        except OSError:
            shutil.copyfile(source, partial)
    os.replace(partial, final)
    return None


def HasFontconfig():
    """ffmpeg's drawtext picks a face of a font collection only through
    fontconfig; without it we fall back to the file (its first face)."""
    probe = subprocess.run(["ffmpeg", "-hide_banner", "-h", "filter=drawtext"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return b" font " in probe.stdout and shutil.which("fc-match") is not None


def Main(argv):
    parser = argparse.ArgumentParser(description="Generate the demo media files.")
    parser.add_argument("--manifest", required=True, action="append",
                        help="media manifest (JSON); may be given more than once")
    parser.add_argument("--out", required=True, help="output folder, e.g. <data>/media")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2),
                        help="ffmpeg processes at once")
    parser.add_argument("--quiet", action="store_true", help="print only errors")
    args = parser.parse_args(argv)

    if shutil.which("ffmpeg") is None:
        print("make-media: ffmpeg is not installed (apt-get install ffmpeg)", file=sys.stderr)
        return 2
    try:
        entries = []
        for manifest in args.manifest:
            entries.extend(ReadManifest(manifest))
        CheckUnique(entries)
        known = {e["file"] for e in entries if e["kind"] == "watch"}
        for e in entries:
            if e["kind"] == "episode" and e["source"] not in known and \
                    not os.path.isfile(os.path.join(args.out, e["source"])):
                raise ManifestError("episode %s: its source %s is no watchable clip of the manifests"
                                    % (e["file"], e["source"]))
    except ManifestError as error:
        print("make-media: %s" % error, file=sys.stderr)
        return 2

    missing = [e for e in entries if not os.path.isfile(os.path.join(args.out, e["file"]))]
    font = FontOption(HasFontconfig())
    failures = []
    # The watchable clips take longest: they start first, one run each, and the batches of
    # pictures and short clips fill the other cores meanwhile. Episodes link to the clips last.
    batches = [[e] for e in missing if e["kind"] in ("watch", "avatar")]
    for kind, size in BATCH.items():
        of_kind = [e for e in missing if e["kind"] == kind]
        batches += [of_kind[i:i + size] for i in range(0, len(of_kind), size)]
    jobs = max(1, args.jobs)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(MakeBatch, b, args.out, font): b for b in batches}
        for future in concurrent.futures.as_completed(futures):
            try:
                failures += future.result()
            except (OSError, subprocess.SubprocessError) as exc:
                failures += [(e["file"], str(exc)) for e in futures[future]]
    for entry in missing:
        if entry["kind"] == "episode":
            try:
                error = LinkEpisode(entry, args.out)
            except OSError as exc:
                error = str(exc)
            if error:
                failures.append((entry["file"], error))
    for path, error in sorted(failures):
        print("make-media: %s: %s" % (path, error), file=sys.stderr)
    if not args.quiet:
        print("make-media: %d made, %d already present, %d failed"
              % (len(missing) - len(failures), len(entries) - len(missing), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(Main(sys.argv[1:]))
