#!/usr/bin/env python3
"""Generate the demo media of the reference content server.

Reads a manifest (a JSON list of entries, or an object whose "media" member is
that list), each entry {"file": "posters/film_001.jpg", "kind": "poster",
"title": "标题", "seconds": 3}, and writes every file under the output folder:

  poster     300 x 420 JPEG, coloured gradient with the title
  icon       256 x 256 PNG, gradient tile with the title
  shot       640 x 360 JPEG, gradient with the title
  clip       a few seconds of 320 x 180 H.264 video with the title and a tone
  song_clip  the same, with a moving gradient and a tone of its own pitch
  avatar     the user's avatar package: a JSON layout subtree with its pictures
             embedded as Base64 PNG (see server/README.md, "Avatar package")

Everything is drawn by ffmpeg's own sources (gradients, test pattern, sine), so
nothing is downloaded. Files that already exist are skipped, so a second run is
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


def ValidateEntry(index, entry):
    if not isinstance(entry, dict):
        raise ManifestError("entry %d is not an object" % index)
    path = entry.get("file")
    kind = entry.get("kind")
    title = entry.get("title", "")
    seconds = entry.get("seconds", 3)
    if not isinstance(path, str) or not path:
        raise ManifestError("entry %d has no \"file\" text" % index)
    if "\0" in path or "\\" in path or path.startswith("/") or \
            any(part in ("", ".", "..") for part in path.split("/")):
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
    return {"file": path, "kind": kind, "title": title, "seconds": seconds}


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


def Command(entry, target, text_file, font):
    kind = entry["kind"]
    width, height, _, _, size = KINDS[kind]
    c0, c1 = Palette(entry["title"])
    base = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"]
    if kind in IMAGE_KINDS:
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
        quality = ["-q:v", "3"] if target.endswith((".jpg", ".jpeg")) else []
        return base + ["-f", "lavfi", "-i", source,
                       "-vf", TextFilter(font, text_file, size, position),
                       "-frames:v", "1"] + quality + [target]
    seconds = "%g" % entry["seconds"]
    if kind == "clip":
        video = "testsrc2=s=%dx%d:r=25:d=%s" % (width, height, seconds)
    else:
        video = "gradients=s=%dx%d:c0=%s:c1=%s:speed=0.05:r=25:d=%s" % (
            width, height, c0, c1, seconds)
    audio = "sine=frequency=%d:sample_rate=44100:duration=%s" % (Tone(entry["title"]), seconds)
    text = TextFilter(font, text_file, size, "x=(w-text_w)/2:y=h-text_h-16") + \
        ":box=1:boxcolor=black@0.5:boxborderw=6"
    return base + ["-f", "lavfi", "-i", video, "-f", "lavfi", "-i", audio,
                   "-vf", text + ",format=yuv420p",
                   "-c:v", "libx264", "-preset", "ultrafast", "-crf", "30",
                   "-c:a", "aac", "-b:a", "64k", "-shortest",
                   "-movflags", "+faststart", target]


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
    """Draw the two pictures of the avatar and write the package; answer its file name."""
    face = dict(entry, kind="icon")
    badge = dict(entry, kind="icon", title=entry["title"] + " · AR")
    pictures = []
    for name, source, size in (("face.png", face, 256), ("badge.png", badge, 48)):
        command = Command(source, name, "title.txt", font)
        if size != 256:
            command[command.index("-vf") + 1] += ",scale=192:48"
        result = subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, timeout=120)
        if result.returncode != 0:
            return None, result
        with open(os.path.join(work, name), "rb") as handle:
            pictures.append(handle.read())
    package = os.path.join(work, "package.lk")
    with open(package, "w", encoding="utf-8") as handle:
        json.dump(AvatarPackage(entry["title"], pictures[0], pictures[1]), handle,
                  ensure_ascii=False, separators=(",", ":"))
    return package, None


def MakeOne(entry, out_dir, font):
    """Make one file; answer None on success or the error text."""
    final = os.path.join(os.path.abspath(out_dir), entry["file"])
    folder = os.path.dirname(final)
    os.makedirs(folder, exist_ok=True)
    stem, ext = os.path.splitext(os.path.basename(final))
    if not ext:
        ext = KINDS[entry["kind"]][2]
    _, _, _, per_line, _ = KINDS[entry["kind"]]
    with tempfile.TemporaryDirectory(prefix=".make-media-", dir=folder) as work:
        # ffmpeg runs inside the work folder and reads the title by a plain
        # relative name, so no path ever needs filter-graph escaping.
        with open(os.path.join(work, "title.txt"), "w", encoding="utf-8") as handle:
            handle.write(WrapTitle(entry["title"], per_line))
        if entry["kind"] == "avatar":
            partial, result = MakeAvatar(entry, work, font)
        else:
            partial = os.path.join(work, stem + ext)
            result = subprocess.run(Command(entry, stem + ext, "title.txt", font), cwd=work,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                    timeout=120)
        if result is not None and (result.returncode != 0 or not os.path.isfile(partial)):
            detail = result.stderr.decode("utf-8", "replace").strip().splitlines()
            return "ffmpeg failed (%d): %s" % (result.returncode,
                                               detail[-1] if detail else "no output")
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
    except ManifestError as error:
        print("make-media: %s" % error, file=sys.stderr)
        return 2

    missing = [e for e in entries if not os.path.isfile(os.path.join(args.out, e["file"]))]
    font = FontOption(HasFontconfig())
    failures = []
    jobs = max(1, args.jobs)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(MakeOne, e, args.out, font): e for e in missing}
        for future in concurrent.futures.as_completed(futures):
            entry = futures[future]
            try:
                error = future.result()
            except (OSError, subprocess.SubprocessError) as exc:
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
