#!/usr/bin/env python3
"""Writes the demo catalogue of mirel-server (catalogue.json) and its media manifest (media.json).

Every title, name and text here is our own. Run it again after editing the lists below:
    python3 assets/demo/make_catalogue.py
Addresses are relative paths under the server's /files/; the server makes them absolute.
"""

import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20261223)

tables = {k: [] for k in [
    "categories", "films", "episodes", "fictions", "chapters", "apps", "singers", "songs",
    "recommends", "home_recommends", "prefectures", "prefecture_contents", "specials",
    "special_contents", "messages", "labels"]}
media = []


def add_media(path, kind, title, seconds=None, source=None):
    entry = {"file": path, "kind": kind, "title": title}
    if seconds is not None:
        entry["seconds"] = seconds
    if source is not None:
        entry["source"] = source
    media.append(entry)


# ---- watchable clips --------------------------------------------------------------------------
# A handful of real 1280 x 720 clips, each with its title, a running clock and a tone, shared by
# every demo episode (and free for any other demo record to reuse through demo_clip_for). The
# last two are HLS playlists with 4-second segments.
DEMO_CLIPS = [
    ("watch/demo_1.mp4", "演示影片一 · 星河", 30),
    ("watch/demo_2.mp4", "演示影片二 · 长风", 32),
    ("hls/demo_3/index.m3u8", "演示影片三 · 流媒体", 30),
    ("hls/demo_4/index.m3u8", "演示影片四 · 夜雨", 36),
]
for clip_file, clip_title, clip_seconds in DEMO_CLIPS:
    add_media(clip_file, "watch", clip_title, clip_seconds)


def demo_clip_for(media_id, hls=False):
    """The watchable clip that a demo record (film episode, song, ...) of `media_id` plays: the
    same id always gives the same clip; `hls` picks among the playlists, else among the files."""
    pool = [c[0] for c in DEMO_CLIPS if c[0].endswith(".m3u8") == hls]
    return pool[media_id % len(pool)]


next_category = [1]


def category(kind, name, pid=0, category_type=None):
    cid = next_category[0]
    next_category[0] += 1
    tables["categories"].append({
        "id": cid, "kind": kind, "category_type": category_type or str(kind), "name": name,
        "pid": pid, "levels": 1 if pid == 0 else 2, "sort": cid})
    return cid


# ---- films and series -------------------------------------------------------------------------
FILM_TREE = [("电影", ["动作", "喜剧", "爱情", "科幻"]), ("电视剧", ["古装", "都市", "悬疑"]),
             ("动漫", ["热血", "治愈"]), ("纪录片", ["自然", "人文"])]
film_cat = {}
for top, subs in FILM_TREE:
    tid = category(1, top)
    film_cat[top] = (tid, {s: category(1, s, tid) for s in subs})

FILMS = [
    ("星河远航", "XHYH", "电影", "科幻"), ("长风破浪", "CFPL", "电影", "动作"),
    ("月下归人", "YXGR", "电影", "爱情"), ("笑闹一家亲", "XNYJQ", "电影", "喜剧"),
    ("暗夜追踪", "AYZZ", "电影", "动作"), ("时间旅人", "SJLR", "电影", "科幻"),
    ("青春不散场", "QCBSC", "电影", "爱情"), ("快乐厨房", "KLCF", "电影", "喜剧"),
    ("沙漠之鹰", "SMZY", "电影", "动作"), ("云端之上", "YDZS", "电影", "科幻"),
    ("海边的信", "HBDX", "电影", "爱情"), ("功夫少年", "GFSN", "电影", "动作"),
    ("大唐风云", "DTFY", "电视剧", "古装"), ("锦绣长安", "JXCA", "电视剧", "古装"),
    ("城市之光", "CSZG", "电视剧", "都市"), ("职场新人", "ZCXR", "电视剧", "都市"),
    ("迷雾档案", "MWDA", "电视剧", "悬疑"), ("消失的证人", "XSDZR", "电视剧", "悬疑"),
    ("江湖夜雨", "JHYY", "电视剧", "古装"), ("咖啡与书", "KFYS", "电视剧", "都市"),
    ("第十三层", "DSSC", "电视剧", "悬疑"), ("山村教师", "SCJS", "电视剧", "都市"),
    ("星星守护者", "XXSHZ", "动漫", "热血"), ("小熊的森林", "XXDSL", "动漫", "治愈"),
    ("机甲少年", "JJSN", "动漫", "热血"), ("猫咪邮局", "MMYJ", "动漫", "治愈"),
    ("火焰之翼", "HYZY", "动漫", "热血"), ("云朵面包店", "YDMBD", "动漫", "治愈"),
    ("大河奔流", "DHBL", "纪录片", "人文"), ("雪山之王", "XSZW", "纪录片", "自然"),
    ("古城记忆", "GCJY", "纪录片", "人文"), ("深海秘境", "SHMJ", "纪录片", "自然"),
    ("丝路行", "SLX", "纪录片", "人文"), ("草原四季", "CYSJ", "纪录片", "自然"),
    ("极速狂飙", "JSKB", "电影", "动作"), ("爱在黄昏", "AZHH", "电影", "爱情"),
    ("外星来客", "WXLK", "电影", "科幻"), ("开心假期", "KXJQ", "电影", "喜剧"),
    ("侦探小队", "ZTXD", "电视剧", "悬疑"), ("宫墙柳", "GQL", "电视剧", "古装"),
]
def combined_titles(firsts, seconds, taken):
    """Titles made of a first and a second part, with their initials, skipping names in use."""
    for second, second_spell in seconds:
        for first, first_spell in firsts:
            name = first + second
            if name not in taken:
                taken.add(name)
                yield name, first_spell + second_spell


# More titles, so that every list of the portal fills at least three pages: each top category
# gets 24 films and series.
TITLE_FIRSTS = [("春", "C"), ("夏", "X"), ("秋", "Q"), ("冬", "D"), ("晨", "C"), ("暮", "M"), ("星", "X"),
                ("月", "Y"), ("山", "S"), ("海", "H"), ("风", "F"), ("雪", "X"), ("云", "Y"), ("林", "L")]
TITLE_SECONDS = [("之歌", "ZG"), ("往事", "WS"), ("来信", "LX"), ("旅途", "LT"), ("小镇", "XZ"), ("密码", "MM"),
                 ("守望", "SW"), ("边境", "BJ"), ("奇缘", "QY"), ("传说", "CS"), ("日记", "RJ"), ("少年", "SN")]
film_titles = combined_titles(TITLE_FIRSTS, TITLE_SECONDS, {f[0] for f in FILMS})
FILMS_PER_TOP = 24
for top, subs in FILM_TREE:
    have = sum(1 for f in FILMS if f[2] == top)
    for n in range(FILMS_PER_TOP - have):
        name, spell = next(film_titles)
        FILMS.append((name, spell, top, subs[n % len(subs)]))
EXTRA_FILMS_FROM = 41  # films from this id on have fewer episodes, to keep the demo media small

REGIONS = ["大陆", "香港", "台湾", "美国", "日本", "韩国"]
LANGUAGES = {"大陆": "国语", "香港": "粤语", "台湾": "国语", "美国": "英语", "日本": "日语", "韩国": "韩语"}
PEOPLE = ["林一舟", "苏晚晴", "陈子墨", "何青禾", "周北辰", "许知意", "顾南风", "沈星野", "宋清欢",
          "韩子期", "叶思远", "唐若溪", "江映月", "孟书白", "程远山", "白露"]
LABELS = [(1, "热门"), (2, "独播"), (3, "高清"), (4, "新片")]
for lid, lname in LABELS:
    tables["labels"].append({"id": lid, "name": lname})
# Media source kinds: "2" a direct address, "3"/"4" a web player page ("4" full screen), "1" the
# host resolves the play address.
CHANNEL = {5: "3", 17: "3", 9: "4", 6: "1", 15: "1", 25: "1"}
# Long series, so that the detail page's episode list pages (20 to a page): two listed by number
# (a direct-address one and one whose addresses the host resolves), one documentary listed by name.
MANY_EPISODES = {16: 46, 20: 40, 15: 41, 31: 42}



def documentary_part(name, e, episodes):
    """A documentary's episodes are listed by name: two parts, or numbered parts of a long one."""
    if episodes == 2:
        return "%s·上篇" % name if e == 1 else "%s·下篇" % name
    return "%s·第%d篇" % (name, e)


for i, (name, spell, top, sub) in enumerate(FILMS, start=1):
    code = "film_%03d" % i
    tid, subs = film_cat[top]
    region = REGIONS[(i * 7) % len(REGIONS)] if top != "纪录片" else "大陆"
    free = i % 3 == 0 or top == "纪录片"
    episodes = {"电影": 1, "电视剧": 4, "动漫": 3, "纪录片": 2}[top]
    if i >= EXTRA_FILMS_FROM:
        episodes = min(episodes, 2)
    episodes = MANY_EPISODES.get(i, episodes)
    channel = CHANNEL.get(i, "2")
    labels = [LABELS[i % 4], LABELS[(i + 1) % 4]]
    poster = "posters/%s.jpg" % code
    add_media(poster, "poster", name)
    year = 2014 + (i * 3) % 12
    tables["films"].append({
        "id": i, "teleplay_code": "TP%04d" % i, "name": name,
        "synopsis": "《%s》讲述了%s与%s在一段意想不到的旅程中相识、相助，最终找到彼此答案的故事。"
                    % (name, PEOPLE[i % 16], PEOPLE[(i + 5) % 16]),
        "poster": poster, "grade": round(6.0 + ((i * 37) % 36) / 10.0, 1),
        "lable_ids": ",".join(str(l[0]) for l in labels) + ",",
        "lable_names": ",".join(l[1] for l in labels) + ",",
        "category_ids": "%d," % tid, "two_category_ids": "%d," % subs[sub],
        "category_names": "%s,%s" % (top, sub),
        "cost_types": "1," if free else "2,", "cost_type_names": "免费" if free else "会员",
        "director": PEOPLE[(i * 3) % 16], "protagonist": "%s,%s" % (PEOPLE[(i * 5) % 16], PEOPLE[(i * 11 + 1) % 16]),
        "region": region, "show_epoch": str(year), "language": LANGUAGES[region], "spell": spell,
        "tow_category": None if top == "电视剧" and i % 2 == 0 else sub,
        "show_content_name": "1" if top == "纪录片" else "0", "channel_type": channel,
        "play_amount": (i * 7919) % 10000, "created_at": 1700000000 + i * 86400})
    for e in range(1, episodes + 1):
        # Every episode has its file under clips/ (the web player plays it for web-hosted films);
        # every third film streams its episodes as HLS playlists instead.
        title = "%s 第%d集" % (name, e) if episodes > 1 else name
        clip = "clips/%s_%02d.mp4" % (code, e)
        add_media(clip, "episode", title, source=demo_clip_for(i + e))
        if i % 3 == 0 and channel not in ("3", "4"):
            clip = "clips/%s_%02d.m3u8" % (code, e)
            add_media(clip, "episode", title, source=demo_clip_for(i + e, hls=True))
        # Web-hosted media: "3" carries the code the portal appends to its web player address,
        # "4" the web player address itself (made absolute by the server).
        if channel == "3":
            address = "%s_%02d" % (code, e)
        elif channel == "4":
            address = "/index?video=%s_%02d" % (code, e)
        else:
            address = clip
        tables["episodes"].append({
            "teleplay_code": "TP%04d" % i, "content_code": address,
            "name": ("第%d集" % e) if top != "纪录片" else documentary_part(name, e, episodes),
            "positive_url": address, "short_url": None if e % 2 == 0 else address, "sort": e})

# ---- fiction ----------------------------------------------------------------------------------
READ_TREE = [("玄幻", ["东方玄幻", "异世大陆"]), ("都市", ["都市生活", "职场商战"]), ("历史", ["架空历史", "古代传记"])]
read_cat = {}
for top, subs in READ_TREE:
    tid = category(2, top)
    read_cat[top] = (tid, {s: category(2, s, tid) for s in subs})
BOOKS = [
    ("青云志异", "QYZY", "玄幻", "东方玄幻"), ("九州行歌", "JZXG", "玄幻", "东方玄幻"),
    ("星海彼岸", "XHBA", "玄幻", "异世大陆"), ("龙城旧梦", "LCJM", "玄幻", "异世大陆"),
    ("城南小馆", "CNXG", "都市", "都市生活"), ("晚风与你", "WFYN", "都市", "都市生活"),
    ("逆风翻盘", "NFFP", "都市", "职场商战"), ("创业那些年", "CYNXN", "都市", "职场商战"),
    ("长安十二时", "CASES", "历史", "架空历史"), ("大宋书生", "DSSS", "历史", "架空历史"),
    ("边关月", "BGY", "历史", "古代传记"), ("墨客传", "MKZ", "历史", "古代传记"),
]
BOOK_FIRSTS = [("青", "Q"), ("玄", "X"), ("天", "T"), ("龙", "L"), ("剑", "J"), ("墨", "M"), ("长", "C"),
               ("烟", "Y"), ("白", "B"), ("金", "J")]
BOOK_SECONDS = [("城记", "CJ"), ("行者", "XZ"), ("秘录", "ML"), ("风云", "FY"), ("归途", "GT"), ("物语", "WY"),
                ("长歌", "CG")]
book_titles = combined_titles(BOOK_FIRSTS, BOOK_SECONDS, {b[0] for b in BOOKS})
BOOKS_PER_TOP = 24
for top, subs in READ_TREE:
    have = sum(1 for b in BOOKS if b[2] == top)
    for n in range(BOOKS_PER_TOP - have):
        name, spell = next(book_titles)
        BOOKS.append((name, spell, top, subs[n % len(subs)]))
AUTHORS = ["青衫客", "南山君", "月下听风", "墨染", "白鹿", "北岛星"]
SCENES = ["清晨的薄雾还没有散去，", "街角的灯一盏接一盏亮起，", "远处传来悠长的钟声，", "雨点轻轻敲着窗棂，",
          "山风穿过竹林，", "城门口的人渐渐多了起来，"]
ACTS = ["他把那封旧信又读了一遍，", "她停下脚步，回头望了一眼，", "众人面面相觑，谁也没有开口，",
        "少年握紧了手中的剑，", "掌柜笑着端上一壶热茶，", "老人慢慢讲起了多年前的往事，"]
ENDS = ["心里忽然明白了许多。", "仿佛一切才刚刚开始。", "决定明天一早就出发。", "夜色也变得温柔起来。",
        "答案就藏在最平常的日子里。", "这一次，他不想再错过。"]
for i, (name, spell, top, sub) in enumerate(BOOKS, start=1):
    code = "book_%03d" % i
    tid, subs = read_cat[top]
    cover = "posters/%s.jpg" % code
    add_media(cover, "poster", name)
    tables["fictions"].append({
        "id": i, "fiction_code": "FC%04d" % i, "name": name, "author": AUTHORS[i % len(AUTHORS)],
        "cover": cover, "synopsis": "%s所著《%s》，一部关于成长、选择与守望的%s故事。" % (AUTHORS[i % len(AUTHORS)], name, sub),
        "lable_ids": "%d," % LABELS[i % 4][0], "cost_types": "1," if i % 2 else "2,",
        "category_ids": "%d," % tid, "two_category_ids": "%d," % subs[sub],
        "one_category_name": top, "two_category_name": sub, "category_names": "%s,%s" % (top, sub),
        "spell": spell, "channel_type": "2", "created_at": 1700000000 + i * 43200})
    for c in range(1, 4 + i % 3):
        # Chapters of several screens, so that reading them means scrolling.
        paragraphs = []
        for p in range(30):
            paragraphs.append("　　" + SCENES[(i + c + p) % 6] + ACTS[(i * c + p // 6) % 6] + ENDS[(i + 2 * c + p) % 6])
        text = "第%d章\n\n%s\n" % (c, "\n".join(paragraphs))
        tables["chapters"].append({
            "fiction_code": "FC%04d" % i, "item_code": "IC%04d%02d" % (i, c), "name": "第%d章" % c,
            "file": "chapters/%s_%03d.txt" % (code, c), "text": text, "sort": c})

# ---- apps -------------------------------------------------------------------------------------
app_cat = {n: category(4, n) for n in ["影音", "游戏", "工具", "教育"]}
APPS = [("星光影院", "影音", "starcinema"), ("随心听", "影音", "easylisten"), ("口袋电台", "影音", "pocketradio"),
        ("方块大冒险", "游戏", "blockquest"), ("极速赛车", "游戏", "speedracer"), ("围棋小馆", "游戏", "goclub"),
        ("天气晴", "工具", "sunnyweather"), ("随手记账", "工具", "quickledger"), ("扫码助手", "工具", "scanhelper"),
        ("识字乐园", "教育", "wordpark"), ("口语练习", "教育", "speakup"), ("星空课堂", "教育", "starclass")]
APP_FIRSTS = [("悦", "yue"), ("趣", "qu"), ("轻", "qing"), ("快", "kuai"), ("好", "hao"), ("乐", "le"),
              ("智", "zhi"), ("微", "wei"), ("易", "yi"), ("星", "xing")]
APP_SECONDS = [("看", "kan"), ("听", "ting"), ("玩", "wan"), ("学", "xue"), ("记", "ji"), ("拍", "pai")]
app_titles = combined_titles(APP_FIRSTS, APP_SECONDS, {a[0] for a in APPS})
APP_CATEGORY_NAMES = list(app_cat)
for n in range(72 - len(APPS)):
    name, pkg = next(app_titles)
    APPS.append((name, APP_CATEGORY_NAMES[n % len(APP_CATEGORY_NAMES)], pkg.lower()))
for i, (name, cat, pkg) in enumerate(APPS, start=1):
    code = "app_%03d" % i
    icon = "icons/%s.png" % code
    add_media(icon, "icon", name)
    shots = []
    for s in ((1, 2) if i <= 12 else (1,)):
        shot = "shots/%s_%d.jpg" % (code, s)
        add_media(shot, "shot", "%s 截图%d" % (name, s))
        shots.append(shot)
    tables["apps"].append({
        "id": i, "name": name, "introduce": "%s：简单好用的%s应用，专为眼镜大屏设计。" % (name, cat),
        "icon": icon, "download_url": "apps/%s.apk" % code, "package_name": "com.mirel.demo." + pkg,
        "lable_ids": "%d," % LABELS[i % 4][0], "lable_names": LABELS[i % 4][1] + ",",
        "category_ids": "%d," % app_cat[cat], "category_names": cat, "shots": json.dumps(shots),
        "created_at": 1700000000 + i * 3600})

# ---- karaoke ----------------------------------------------------------------------------------
KTV_TREE = [("流行", ["华语流行", "情歌对唱"]), ("经典", ["怀旧金曲", "民谣"]), ("儿歌", ["童谣", "动画歌曲"])]
ktv_cat = {}
for top, subs in KTV_TREE:
    tid = category(3, top)
    ktv_cat[top] = (tid, {s: category(3, s, tid) for s in subs})
SINGERS = [("林晓月", "LXY", "流行"), ("陈星辰", "CXC", "流行"), ("王乐天", "WLT", "流行"), ("张雨桐", "ZYT", "流行"),
           ("李海川", "LHC", "经典"), ("赵一鸣", "ZYM", "经典"), ("刘思远", "LSY", "经典"), ("周小雅", "ZXY", "儿歌"),
           ("吴清风", "WQF", "流行"), ("孙明朗", "SML", "经典"), ("唐果果", "TGG", "儿歌"), ("许南山", "XNS", "经典")]
for i, (name, spell, top) in enumerate(SINGERS, start=1):
    poster = "posters/singer_%03d.jpg" % i
    add_media(poster, "poster", name)
    tables["singers"].append({
        "id": i, "code": "SG%03d" % i, "name": name, "spell": spell, "poster": poster,
        "introduction": "%s，原创歌手，作品以温暖的旋律和真诚的歌词见长。" % name,
        "category_id": ktv_cat[top][0], "hot": (i * 53) % 100})
SONGS = [
    ("夏日微风", "XRWF"), ("星空下的约定", "XKXDYD"), ("晚安城市", "WACS"), ("回到那天", "HDNT"),
    ("风的方向", "FDFX"), ("我们的歌", "WMDG"), ("远方的你", "YFDN"), ("雨后彩虹", "YHCH"),
    ("月光海岸", "YGHA"), ("勇敢的心", "YGDX"), ("小小的梦", "XXDM"), ("山海之间", "SHZJ"),
    ("轻轻告诉你", "QQGSN"), ("旧时光", "JSG"), ("蓝色信封", "LSXF"), ("一路向北方", "YLXBF"),
    ("花开的声音", "HKDSY"), ("追光的人", "ZGDR"), ("清晨的歌", "QCDG"), ("慢慢走", "MMZ"),
    ("故乡的云朵", "GXDYD"), ("春风十里路", "CFSLL"), ("等你回来", "DNHL"), ("快乐出发", "KLCF"),
    ("最美的相遇", "ZMDXY"), ("夜空中的灯", "YKZDD"), ("海浪", "HL"), ("时光机", "SGJ"),
    ("微笑的你", "WXDN"), ("老街", "LJ"), ("青石板路", "QSBL"), ("秋天的信", "QTDX"),
    ("白日梦想家", "BRMXJ"), ("彩色的风", "CSDF"), ("心跳节拍", "XTJP"), ("飞翔", "FX"),
    ("天边的歌", "TBDG"), ("小星灯", "XXD"), ("摘苹果", "ZPG"), ("数星星", "SXX"),
    ("小燕子飞", "XYZF"), ("种花园", "ZHY"), ("童年的纸飞机", "TNDZFJ"), ("归途", "GT"),
    ("城南旧梦", "CNJM"), ("遥远的村庄", "YYDCZ"), ("北方的雪", "BFDX"), ("温柔的夜", "WRDY"),
    ("向前奔跑", "XQBP"), ("大海的梦", "DHDM"),
]
LYRIC_LINES = ["轻轻唱起这首歌", "风吹过熟悉的街角", "我们把心事交给夜空", "一步一步走向远方",
               "记得那天的阳光", "你的笑容像一束光", "不管路有多长", "让歌声陪你回家"]
SONG_SECONDS = 8
# The first song's lyric is word-timed, as karaoke editors export it: every word carries the time
# it is sung in angle brackets (and the line its end), so the player colours each word in turn.
WORD_TIMED_LINES = [("轻轻", "唱起", "这首歌"), ("风吹过", "熟悉的", "街角"), ("我们", "把心事", "交给", "夜空"),
                    ("一步", "一步", "走向", "远方"), ("记得", "那天的", "阳光"), ("你的", "笑容", "像一束光"),
                    ("不管", "路有", "多长"), ("让歌声", "陪你", "回家")]


def lrc_time(seconds):
    return "%02d:%05.2f" % (int(seconds) // 60, seconds - 60 * (int(seconds) // 60))


def word_timed_line(start, words, sung_seconds):
    """One line from `start`: its words share `sung_seconds` by their number of characters."""
    per_char = sung_seconds / sum(len(w) for w in words)
    text, t = "[%s]" % lrc_time(start), start
    for w in words:
        text += "<%s>%s" % (lrc_time(t), w)
        t += per_char * len(w)
    return text + "<%s>" % lrc_time(t)


def word_timed_lyric(name, singer):
    lines = ["[ti:%s]" % name, "[ar:%s]" % singer, "[00:00.00]%s - %s" % (name, singer)]
    for n, words in enumerate(WORD_TIMED_LINES):
        lines.append(word_timed_line(1.0 + 3.5 * n, words, 3.0))
    return lines


for i, (name, spell) in enumerate(SONGS, start=1):
    code = "song_%03d" % i
    singer = tables["singers"][(i - 1) % len(SINGERS)]
    top = SINGERS[(i - 1) % len(SINGERS)][2]
    tid, subs = ktv_cat[top]
    sub = list(subs.values())[i % 2]
    poster = "posters/%s.jpg" % code
    clip = "clips/%s.mp4" % code
    add_media(poster, "poster", name)
    # A song plays a watchable clip with its running clock drawn in, so the lyric line that names
    # its second can be checked against the picture.
    add_media(clip, "episode", name, source=demo_clip_for(i))
    lines = ["[ti:%s]" % name, "[ar:%s]" % singer["name"], "[00:00.00]%s - %s" % (name, singer["name"])]
    for n in range(1, SONG_SECONDS):
        lines.append("[00:%02d.00]%s" % (n, LYRIC_LINES[(i + n) % len(LYRIC_LINES)]))
    if i == 1:
        lines = word_timed_lyric(name, singer["name"])
    tables["songs"].append({
        "id": i, "name": name, "spell": spell, "singer_code": singer["code"], "singer": singer["name"],
        "poster": poster, "lyric": "lrc/%s.lrc" % code, "lyric_text": "\n".join(lines) + "\n",
        "content_url": clip, "content_code": "MC%04d" % i, "channel_type": "1" if i % 10 == 0 else "2",
        "cost_types": "1," if i % 4 else "2,", "category_ids": "%d," % tid, "two_category_ids": "%d," % sub,
        "category_names": "%s,%s" % (top, [k for k, v in subs.items() if v == sub][0]),
        "play_amount": (i * 6151) % 5000, "created_at": 1700000000 + i * 7200})

# ---- recommendations, zones, topics, home --------------------------------------------------------
next_id = {"recommends": 1, "prefectures": 1, "prefecture_contents": 1}


def items_of(kind):
    return {1: tables["films"], 2: tables["fictions"], 3: tables["songs"], 4: tables["apps"]}[kind]


def picture_of(kind, item):
    return item.get("poster") or item.get("cover") or item.get("icon")


def in_category(item, cid):
    return ("%d," % cid) in item["category_ids"]


for kind, tops in [(1, [v[0] for v in film_cat.values()]), (2, [v[0] for v in read_cat.values()]),
                   (3, [v[0] for v in ktv_cat.values()]), (4, list(app_cat.values()))]:
    for cid in tops:
        members = [x for x in items_of(kind) if in_category(x, cid)]
        # Karaoke keeps six of each; the other kinds fill a banner, a grid and two-row zone lines.
        per_list = 6 if kind == 3 else 10
        for n, item in enumerate(members[:per_list]):
            tables["recommends"].append({
                "id": next_id["recommends"], "kind": kind, "category_id": cid, "content_id": str(item["id"]),
                "name": item["name"], "img": picture_of(kind, item), "location": 1 if n < 2 else 2,
                "content_type": "1", "sort": n})
            next_id["recommends"] += 1
        for z, zone_name in enumerate(["本周热门", "口碑之选"]):
            zid = next_id["prefectures"]
            next_id["prefectures"] += 1
            tables["prefectures"].append({"id": zid, "kind": kind, "category_id": cid,
                                          "name": zone_name, "sort": z})
            chosen = members[z::2][:per_list] if kind != 4 else members
            for n, item in enumerate(chosen):
                tables["prefecture_contents"].append({
                    "id": next_id["prefecture_contents"], "prefecture_id": zid, "content_id": str(item["id"]),
                    "content_name": item["name"], "img": picture_of(kind, item), "sort": n})
                next_id["prefecture_contents"] += 1

TOPICS = [("暑期电影节", 1, "1", [1, 2, 3, 6, 10, 37]), ("经典剧集回顾", 1, "1", [13, 14, 17, 19, 21]),
          ("书香假日", 2, "2", [1, 3, 5, 9, 11]), ("一起来唱歌", 3, "2", [1, 2, 5, 8, 13, 25]),
          # Enough topics for three rows of three in each list of the topics entry page.
          ("周末影院", 1, "1", [4, 8, 12, 36, 38]), ("科幻之夜", 1, "1", [1, 6, 10, 37, 41]),
          ("动画乐园", 1, "1", [23, 24, 25, 26, 27, 28]), ("纪录时光", 1, "1", [29, 30, 31, 32, 33]),
          ("爱情故事", 1, "1", [3, 7, 11, 36]), ("动作英雄", 1, "1", [2, 5, 9, 12, 35]),
          ("悬疑推理", 1, "1", [17, 18, 21, 39]),
          ("玄幻世界", 2, "2", [1, 2, 3, 4, 13]), ("都市人生", 2, "2", [5, 6, 7, 8]),
          ("历史长河", 2, "2", [9, 10, 11, 12]), ("夜读时光", 2, "2", [2, 6, 10, 14, 18]),
          ("新书速递", 2, "2", [20, 21, 22, 23, 24]), ("经典重读", 2, "2", [1, 5, 9, 12]),
          ("轻松一读", 2, "2", [15, 16, 17, 19])]
for t, (name, kind, order, ids) in enumerate(TOPICS, start=1):
    cover = "posters/special_%03d.jpg" % t
    background = "shots/special_%03d_bg.jpg" % t
    add_media(cover, "poster", name)
    add_media(background, "shot", name)
    tables["specials"].append({"id": t, "name": name, "cover": cover, "background": background,
                               "category": kind, "order_by_type": order, "sort": t})
    for n, cid in enumerate(ids):
        item = items_of(kind)[cid - 1]
        tables["special_contents"].append({"special_id": t, "content_id": str(cid), "content_name": item["name"],
                                           "img": picture_of(kind, item), "sort": n})

# Category pages also link to activities: a topic in the banner and the hot list in the grid.
TOPIC_OF_KIND = {1: 1, 2: 3, 3: 4}
for rec_kind, tops in [(1, [v[0] for v in film_cat.values()]), (2, [v[0] for v in read_cat.values()]),
                       (3, [v[0] for v in ktv_cat.values()])]:
    topic = tables["specials"][TOPIC_OF_KIND[rec_kind] - 1]
    for cid in tops:
        links = [("2", str(topic["id"]), topic["name"], topic["cover"], 1)]
        if rec_kind == 1:
            links.append(("4", "", "热门大片", "posters/activity_4.jpg", 2))
        for n, (ctype, content_id, name, img, location) in enumerate(links):
            tables["recommends"].append({
                "id": next_id["recommends"], "kind": rec_kind, "category_id": cid, "content_id": content_id,
                "name": name, "img": img, "location": location, "content_type": ctype, "sort": 10 + n})
            next_id["recommends"] += 1

# Home: carousel (plate 1, location 1), row 1 (plate 1, other locations), rows 2 to 4.
HOME = [
    (1, 1, 1, "1", 1), (1, 1, 1, "1", 13), (1, 1, 2, "1", 1), (1, 1, 3, "1", 2), (1, 1, 1, "2", 1),
    (1, 1, 1, "9", 0), (1, 1, 1, "1", 23),
    (1, 2, 1, "1", 6), (1, 2, 1, "1", 15), (1, 2, 1, "4", 0), (1, 2, 1, "5", 0),
    (2, 1, 1, "1", 17), (2, 2, 2, "1", 5), (2, 3, 3, "1", 7), (2, 4, 4, "1", 1),
    # Row 3 shows its last three records (the fourth tile is the page's own): the topics entry,
    # the newest zone and an app.
    (3, 1, 2, "1", 9), (3, 2, 3, "1", 10), (3, 3, 4, "1", 7), (3, 4, 1, "3", 0), (3, 5, 1, "6", 0),
    (4, 1, 1, "1", 29), (4, 2, 1, "1", 30), (4, 3, 2, "1", 3), (4, 4, 3, "1", 18),
]
ACTIVITY_NAMES = {"2": "专题", "3": "最新上线", "4": "热门大片", "5": "高分好评", "6": "专题入口", "9": "免费专区"}
for n, (plate, location, kind, ctype, cid) in enumerate(HOME, start=1):
    if ctype == "1":
        item = items_of(kind)[cid - 1]
        name, img, content_id = item["name"], picture_of(kind, item), str(cid)
        cat = next(c for c in tables["categories"] if ("%d," % c["id"]) == item["category_ids"])
        category_id, category_name = str(cat["id"]), cat["name"]
    elif ctype == "2":
        topic = tables["specials"][cid - 1]
        name, img, content_id, category_id, category_name = topic["name"], topic["cover"], str(cid), "", ""
        kind = topic["category"]
    else:
        name = ACTIVITY_NAMES[ctype]
        img = "posters/activity_%s.jpg" % ctype
        if not any(m["file"] == img for m in media):
            add_media(img, "poster", name)
        content_id, category_id, category_name = "", "", ""
    tables["home_recommends"].append({
        "id": n, "type": kind, "plate_location": plate, "location": location, "content_id": content_id,
        "name": name, "img": img, "content_type": ctype, "category_id": category_id,
        "category_name": category_name, "sort": n})

for n, (text, interval) in enumerate([("欢迎来到 Mirel 眼镜影院，滑动触控板即可浏览。", 8),
                                      ("暑期电影节开幕，精选影片免费看！", 6),
                                      ("新歌上线：一起来唱《夏日微风》。", 5)], start=1):
    tables["messages"].append({"id": n, "content": text, "interval_time": interval, "sort": n})

# The pictures of the karaoke catalogue's extra singers and songs (ktv_catalogue.json, written by
# make_ktv_catalogue.py): each its own poster, drawn with its name.
KTV_EXTRA = os.path.join(HERE, "ktv_catalogue.json")
if os.path.exists(KTV_EXTRA):
    with open(KTV_EXTRA, encoding="utf-8") as f:
        extra = json.load(f)
    for row in extra.get("singers", []) + extra.get("songs", []):
        if not any(m["file"] == row["poster"] for m in media):
            add_media(row["poster"], "poster", row["name"])

with open(os.path.join(HERE, "catalogue.json"), "w", encoding="utf-8") as f:
    json.dump(tables, f, ensure_ascii=False, indent=1)
    f.write("\n")
with open(os.path.join(HERE, "media.json"), "w", encoding="utf-8") as f:
    json.dump(media, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("catalogue: %s; media files: %d" % (", ".join("%s %d" % (k, len(v)) for k, v in tables.items()), len(media)))
