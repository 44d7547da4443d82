#!/usr/bin/env python3
"""More karaoke singers and songs for the demo, so that every singer and song list pages (the hot
row shows six singers a page). Writes ktv_catalogue.json next to this script; the server loads it
after catalogue.json. The songs play clips of the main catalogue (clips/song_NNN.mp4, watchable
clips with a running clock drawn in), and their lyric lines name the second they are due at, so a screenshot shows at a
glance whether the line matches the song's clock. Every singer and song has a poster of its own
(posters/singer_NNN.jpg, posters/song_NNN.jpg by its id), drawn with its name; make_catalogue.py
puts them in the media manifest (media.json), so run it after this script."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
# name, pinyin initials, top category id of the karaoke tree (29 流行, 32 经典, 35 儿歌)
SINGERS = [("何书言", "HSY", 29), ("郑晴川", "ZQC", 29), ("高远山", "GYS", 32), ("罗一帆", "LYF", 29),
           ("梁小雨", "LXY", 35), ("宋知秋", "SZQ", 32), ("韩星野", "HXY", 29), ("冯暖暖", "FNN", 35)]
SUBS = {29: (30, 31, "流行", ("华语流行", "情歌对唱")), 32: (33, 34, "经典", ("怀旧金曲", "民谣")),
        35: (36, 37, "儿歌", ("童谣", "动画歌曲"))}
TITLES = [("晨光里", "CGL"), ("风筝线", "FZX"), ("长街灯火", "CJDH"), ("夏至", "XZ"), ("纸船", "ZC"),
          ("远山的回声", "YSDHS"), ("星河", "XH"), ("故人来", "GRL"), ("小雨点", "XYD"), ("萤火虫", "YHC"),
          ("秋叶", "QY"), ("山歌", "SG"), ("旅人", "LR"), ("海边的风", "HBDF"), ("初雪", "CX"),
          ("心愿", "XY"), ("彩虹桥", "CHQ"), ("拍拍手", "PPS"), ("月亮船", "YLC"), ("归雁", "GY"),
          ("城市夜色", "CSYS"), ("少年游", "SNY"), ("麦田", "MT"), ("童话镇外", "THZW")]
SONG_SECONDS = 8
FIRST_SINGER, FIRST_SONG = 13, 51

singers, songs = [], []
for k, (name, spell, top) in enumerate(SINGERS):
    sid = FIRST_SINGER + k
    singers.append({"id": sid, "code": "SG%03d" % sid, "name": name, "spell": spell,
                    "poster": "posters/singer_%03d.jpg" % sid,
                    "introduction": "%s，新晋歌手，擅长用简单的旋律讲述日常的故事。" % name,
                    "category_id": top, "hot": (sid * 37) % 100})
for n, (title, spell) in enumerate(TITLES):
    song_id = FIRST_SONG + n
    singer = singers[n % len(singers)]
    sub_a, sub_b, top_name, sub_names = SUBS[singer["category_id"]]
    sub = (sub_a, sub_b)[n % 2]
    clip = "clips/song_%03d.mp4" % (n % 50 + 1)
    lines = ["[ti:%s]" % title, "[ar:%s]" % singer["name"], "[00:00.00]%s - %s" % (title, singer["name"])]
    for sec in range(1, SONG_SECONDS):
        lines.append("[00:%02d.00]第%d秒 %s" % (sec, sec, title))
    songs.append({"id": song_id, "name": title, "spell": spell, "singer_code": singer["code"],
                  "singer": singer["name"], "poster": "posters/song_%03d.jpg" % song_id,
                  "lyric": "lrc/song_%03d.lrc" % song_id, "lyric_text": "\n".join(lines) + "\n",
                  "content_url": clip, "content_code": "MC%04d" % song_id, "channel_type": "2",
                  "cost_types": "1," if n % 3 else "2,", "category_ids": "%d," % singer["category_id"],
                  "two_category_ids": "%d," % sub, "category_names": "%s,%s" % (top_name, sub_names[n % 2]),
                  "play_amount": (song_id * 4241) % 5000, "created_at": 1700000000 + song_id * 7200})

with open(os.path.join(HERE, "ktv_catalogue.json"), "w", encoding="utf-8") as out:
    json.dump({"singers": singers, "songs": songs}, out, ensure_ascii=False, indent=1)
    out.write("\n")
