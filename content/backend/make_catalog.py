#!/usr/bin/env python3
"""Writes catalog.json, the back-end's seed catalog: every item, bundle and
drop table of the game with its custom data and prices.

Run from anywhere: python3 content/backend/make_catalog.py
"""
import json
import os

VERSION = "v1"
GRADES = {1000: 1, 10000: 2, 20000: 3, 30000: 4, 40000: 5}
DAY = 24 * 60 * 60


def grade_of(num):
    return max(g for start, g in GRADES.items() if num >= start)


def iid(prefix, num):
    return "%s-T%d-%07d" % (prefix, grade_of(num), num)


def driver(n): return iid("Driver", n)
def ball(n): return iid("Ball", n)
def tee(n): return iid("GolfTee", n)
def avatar(n): return iid("Avatar", n)
def bundle(n): return "Bundle-%07d" % n
def drop(n): return "Drop-%07d" % n


items = []
drops = []


def add(item_id, cls, name, custom, prices=None, uses=None, period=None, bundled=None,
        currencies=None, tags=None):
    item = {"ItemId": item_id, "ItemClass": cls, "DisplayName": name,
            "CustomData": {k: str(v) for k, v in custom.items()}}
    if tags:
        item["Tags"] = tags
    if prices:
        item["VirtualCurrencyPrices"] = prices
    if uses is not None or period is not None:
        item["Consumable"] = {}
        if uses is not None:
            item["Consumable"]["UsageCount"] = uses
        if period is not None:
            item["Consumable"]["UsagePeriod"] = period
    if bundled is not None or currencies is not None:
        item["Bundle"] = {"BundledItems": bundled or []}
        if currencies:
            item["Bundle"]["BundledVirtualCurrencies"] = currencies
    items.append(item)


# ---- items ----
DRIVERS = [  # id, name, maxul, wind, distance, concentration
    (1000, "Rookie", 10, 0, 406, 0), (10000, "Noir", 8, 10, 460, 0),
    (10001, "Underdog", 8, 0, 455, 5), (10002, "Stealth", 8, 20, 455, 0),
    (20000, "Breezy", 7, 0, 495, 5), (20001, "Windbreak", 7, 20, 495, 0),
    (20002, "Bullet", 7, 10, 500, 0), (30000, "Hawk", 7, 20, 570, 0),
    (30001, "Marine", 7, 0, 565, 7), (30002, "Speedo", 7, 35, 560, 0),
    (40000, "Fireballer", 7, 25, 625, 20), (40001, "Ironman", 7, 50, 620, 10),
    (40002, "Nitro", 7, 20, 630, 5),
]
UPGRADE = {  # row range -> (counts, coins)
    1: ([10, 20, 40, 80, 160, 350, 700, 1500, 3000],
        [1000, 2000, 4000, 10000, 20000, 50000, 100000, 200000, 400000]),
    2: ([8, 16, 35, 70, 150, 300, 600], [3000, 6000, 15000, 30000, 60000, 120000, 250000]),
    3: ([7, 15, 30, 60, 120, 250], [7000, 15000, 30000, 60000, 120000, 250000]),
    4: ([3, 6, 10, 20, 30, 50], [10000, 20000, 40000, 80000, 150000, 300000]),
    5: ([3, 6, 10, 20, 30, 50], [15000, 30000, 60000, 120000, 250000, 500000]),
}
LEVEL_DISTANCE = {
    1000: [430, 434, 438, 442, 446, 450, 455, 460, 464, 468],
    10000: [450, 455, 460, 465, 470, 475, 480, 485],
    10001: [445, 450, 455, 460, 465, 470, 475, 480],
    10002: [445, 450, 455, 460, 465, 470, 475, 480],
    20000: [465, 472, 479, 486, 495, 500, 508],
    20001: [465, 472, 479, 486, 495, 500, 508],
    20002: [470, 477, 484, 491, 498, 505, 513],
    30000: [490, 505, 520, 536, 552, 569, 586],
    30001: [485, 500, 515, 531, 547, 564, 581],
    30002: [480, 495, 510, 526, 542, 559, 576],
    40000: [495, 510, 525, 541, 557, 574, 591],
    40001: [490, 505, 520, 536, 552, 569, 586],
    40002: [500, 515, 530, 546, 562, 579, 596],
}
for num, name, maxul, wind, dist, conc in DRIVERS:
    g = grade_of(num)
    counts, coins = UPGRADE[g]
    cd = {"grade": "t%d" % g, "imagename": name, "maxul": maxul,
          "WIND": wind, "DISTANCE": dist, "CONCENTRATION": conc}
    for level, (c, coin) in enumerate(zip(counts, coins), start=1):
        cd["ulcount-%d" % level] = c
        cd["ulcoin-%d" % level] = coin
    for level, d in enumerate(LEVEL_DISTANCE[num], start=1):
        cd["uldistance-%d" % level] = d
    if num == 1000:
        cd["DefaultDriver"] = "DefaultDriver"
    add(driver(num), "driver", name, cd, uses=1, tags=["Item", "Driver"])

TEES = [(10000, "HAPPY", "Happy", 5, 0), (10001, "BRAVE", "Brave", 0, 5),
        (10002, "TRUST", "Trust", 3, 3), (20000, "ANGRY", "Angry", 8, 0),
        (20001, "CALM", "Calm", 0, 8), (20002, "SCARY", "Scary", 6, 6)]
for num, name, image, dist, conc in TEES:
    add(tee(num), "golftee", name, {"grade": "t%d" % grade_of(num), "imagename": image,
                                     "DISTANCE": dist, "CONCENTRATION": conc},
        uses=1, tags=["Item", "GolfTee"])

AVATARS = [(20000, "RONALD", "Ronald", 0, 10, 5, 0, 0), (20001, "ALEXA", "Alexa", 15, 10, 0, 0, 0),
           (20002, "AVA", "Ava", 0, 0, 20, 10, 5), (20003, "BRIAN", "Brian", 50, 0, 15, 0, 0),
           (20004, "ZOEY", "Zoey", 5, 12, 0, 0, 0), (30000, "MULLIN", "Mullin", 25, 15, 10, 0, 0),
           (30001, "MEGAN", "Megan", 60, 13, 0, 20, 0), (30002, "JUSTIN", "Justin", 10, 17, 15, 0, 0)]
for num, name, image, wind, dist, conc, coin, time in AVATARS:
    add(avatar(num), "avatar", name, {"grade": "t%d" % grade_of(num), "imagename": image,
                                       "WIND": wind, "DISTANCE": dist, "CONCENTRATION": conc,
                                       "COINBONUS": coin, "TIME": time},
        tags=["Item", "Avatar"])

BALLS = [(1000, "Ball", "GolfBall", 0, 0, 0, 0, 0), (10000, "SNIPER", "SNIPER", 30, 0, 7, 0, 0),
         (10001, "COMET", "COMET", 0, 7, 0, 0, 0), (10002, "PUMPKIN", "PUMPKIN", 0, 5, 5, 0, 0),
         (20000, "PIERROT", "PIERROT", 0, 10, 0, 60, 0),
         (20001, "HOTCHILI", "HOTCHILI", 0, 20, 0, 0, 0),
         (20002, "GHOST", "GHOST", 100, 0, 0, 0, 0),
         (20003, "DESERTFOX", "DESERTFOX", 0, 0, 0, 0, 60),
         (20004, "FOCUS", "FOCUS", 0, 0, 30, 0, 0),
         (20005, "MONSTER", "MONSTER", 0, 15, 10, 0, 0)]
for num, name, image, wind, dist, conc, spin, bunker in BALLS:
    cd = {"grade": "t%d" % grade_of(num), "imagename": image, "WIND": wind, "DISTANCE": dist,
          "CONCENTRATION": conc, "BACKSPIN": spin, "BUNKERIGNORE": bunker}
    if num == 1000:
        cd["DefaultBall"] = "DefaultBall"
    add(ball(num), "ball", name, cd, uses=1, tags=["Item", "Ball"])

CATEGORY_ITEM = {"driver": driver, "ball": ball, "golftee": tee, "avatar": avatar}
CLASS_IMAGE = {}
for it in items:
    CLASS_IMAGE[it["ItemId"]] = it["CustomData"]["imagename"]


def grant_bundle(num, cls, item_num=None, count=1, gems=0, coins=0, prices=None, custom=None,
                 name=None, period=None, contents=None):
    """A bundle of one item kind (or currencies, or a list of contents)."""
    cd = dict(custom or {})
    bundled = []
    currencies = {}
    if contents is not None:
        bundled = contents
    elif cls in CATEGORY_ITEM:
        bundled = [CATEGORY_ITEM[cls](item_num)] * count
        cd.setdefault("imagename", CLASS_IMAGE[CATEGORY_ITEM[cls](item_num)])
    if gems:
        currencies["GJ"] = gems
        cd.setdefault("imagename", "Jewelry")
    if coins:
        currencies["GC"] = coins
        cd.setdefault("imagename", "Coin")
    add(bundle(num), cls, name or bundle(num), cd, prices=prices, period=period, bundled=bundled,
        currencies=currencies)


REWARD_PRICE = {"GJ": 100000}

# Nothing won: one unit of the currency "None".
add(bundle(1), "currency", "None", {"imagename": "None"}, bundled=[])

# Avatar offers.
for i, num in enumerate(range(20000, 20005)):
    grant_bundle(100 + i, "avatar", num, prices={"GJ": 900})
for i, num in enumerate(range(30000, 30003)):
    grant_bundle(105 + i, "avatar", num, prices={"GJ": 1300})

# Ball offers: nine offers in sizes of 10, 20 and 40 balls.
BALL_OFFERS = [(10000, "GC", [3500, 5000, 7000]), (10001, "GC", [3500, 5000, 7000]),
               (10002, "GC", [3500, 5000, 7000]), (20002, "GJ", [80, 120, 200]),
               (20003, "GJ", [80, 120, 200]), (20004, "GJ", [80, 120, 200]),
               (20000, "GJ", [120, 180, 300]), (20001, "GJ", [120, 180, 300]),
               (20005, "GJ", [120, 180, 300])]
for b, (num, code, prices) in enumerate(BALL_OFFERS, start=1):
    base = 200 + (b - 1) * 3 if b <= 3 else 300 + (b - 4) * 3
    for k, (size, price) in enumerate(zip([10, 20, 40], prices), start=1):
        cd = {"BALLPOPUP": "%d-%d" % (b, k)}
        if k == 1:
            cd["BALLCARD"] = str(b)
        grant_bundle(base + k - 1, "ball", num, count=size, prices={code: price}, custom=cd)

# Driver offers: three sizes per driver.
DRIVER_OFFERS = [(400, [1000], [20, 40, 60], "GC", [15000, 30000, 45000]),
                 (500, [10000, 10001, 10002], [5, 10, 15], "GC", [15000, 30000, 45000]),
                 (600, [20000, 20001, 20002], [3, 6, 9], "GC", [22500, 45000, 67500]),
                 (700, [30000, 30001, 30002], [1, 2, 3], "GJ", [750, 1500, 2250]),
                 (800, [40000, 40001, 40002], [1, 2, 3], "GJ", [900, 1800, 2700])]
for base, nums, sizes, code, prices in DRIVER_OFFERS:
    n = base
    for num in nums:
        for size, price in zip(sizes, prices):
            grant_bundle(n, "driver", num, count=size, prices={code: price})
            n += 1

# Coin packs for jewels, named for the shop card (the item texts translate the names).
COIN_PACKS = [(2000, 50, "COIN POUCH"), (25000, 500, "COIN SACK"), (60000, 1000, "COIN CHEST")]
for i, (coins, gems, name) in enumerate(COIN_PACKS, start=1):
    grant_bundle(899 + i, "currency", coins=coins, prices={"GJ": gems}, name=name,
                 custom={"COINCARD": str(i), "imagename": "Coin%02d,Coin%02da" % (i, i)})

# Golf-tee offers, 40 tees each.
for i, num in enumerate([10000, 10001, 10002]):
    grant_bundle(1300 + i, "golftee", num, count=40, prices={"GC": 9000},
                 custom={"GOLFTEECARD": str(i + 1)})
for i, num in enumerate([20000, 20001, 20002]):
    grant_bundle(1310 + i, "golftee", num, count=40, prices={"GJ": 70},
                 custom={"GOLFTEECARD": str(i + 4)})

# Store packs, paid with real money.
PRODUCT = "com.hobnel.qev_product_%d"
JEWEL_PACKS = [(90, 1000), (500, 5000), (1200, 11000), (2500, 22000), (6500, 50000),
               (15000, 100000)]
for i, (gems, won) in enumerate(JEWEL_PACKS, start=1):
    for j, store in enumerate(["g", "a"]):
        sku = "golf_jewels%02d" % i + (".ios" if store == "a" else "")
        image = "null,Jewelry06" if i == 6 else "Jewelry%02d" % i
        grant_bundle(998 + 2 * i + j, "currency", gems=gems,
                     custom={"JEWELRYCARD": "%d_%s" % (i, store), "imagename": image,
                             "productid": PRODUCT % i, "producttype": "consumable",
                             "inapp_" + store: sku, "krprice": won})
PACKS = [  # id, contents (drop rows), key, value, product, type, store, won, sku, extra
    (1104, [900, 901, 902, 903], "MEGADEAL", "g", 7, "consumable", "g", 12000, "golf_mega01", {"BPC": 1}),
    (1105, [900, 901, 902, 903], "MEGADEAL", "a", 7, "consumable", "a", 12000, "golf_mega01.ios", {"BPC": 1}),
    (1230, [910, 911, 912], "SUBSCRIBE-1", "g", 8, "consumable", "g", 30000, "golf_unlimit01", {"BPT": "30d"}),
    (1231, [910, 911, 912], "SUBSCRIBE-1", "a", 8, "consumable", "a", 30000, "golf_unlimit02.ios", {"BPT": "30d"}),
    (1232, [910, 911, 912], "SUBSCRIBE-1", "aa", 8, "subscription", "a", 30000, "golf_unlimit01.ios", {"BPT": "30d"}),
    (1411, [930, 931, 932], "NEWBIEPACK-1", "g", 9, "consumable", "g", 3000, "golf_pack01", {"BPC": 1}),
    (1412, [930, 931, 932], "NEWBIEPACK-1", "a", 9, "consumable", "a", 3000, "golf_pack01.ios", {"BPC": 1}),
    (1511, [940, 941, 942], "NEWBIEPACK-2", "g", 10, "consumable", "g", 7000, "golf_pack02", {"BPC": 1}),
    (1512, [940, 941, 942], "NEWBIEPACK-2", "a", 10, "consumable", "a", 7000, "golf_pack02.ios", {"BPC": 1}),
]
for num, rows, key, value, product, ptype, store, won, sku, extra in PACKS:
    cd = {key: value, "productid": PRODUCT % product, "producttype": ptype,
          "inapp_" + store: sku, "krprice": won, "imagename": "null"}
    cd.update(extra)
    period = 30 * DAY if "BPT" in extra else None
    grant_bundle(num, "drop", custom=cd, contents=[drop(r) for r in rows], period=period)

# Pack contents.
grant_bundle(1100, "ball", 20001, count=40, prices=REWARD_PRICE, custom={"MEGADEAL": "1"})
grant_bundle(1101, "currency", gems=300, prices=REWARD_PRICE,
             custom={"MEGADEAL": "2", "imagename": "Jewelry02"})
grant_bundle(1102, "driver", 30001, count=3, prices=REWARD_PRICE, custom={"MEGADEAL": "3"})
grant_bundle(1103, "avatar", 20001, prices=REWARD_PRICE, custom={"MEGADEAL": "4"})
for i, num in enumerate([20001, 20000, 20005]):
    grant_bundle(1200 + i, "ball", num, prices=REWARD_PRICE, period=30 * DAY,
                 custom={"BPT": "30d", "BPT-ITEMID": ball(num), "SUBSCRIBE-1": str(i + 1)})
grant_bundle(1400, "ball", 20001, count=20, prices=REWARD_PRICE, custom={"NEWBIEPACK-1": "1"})
grant_bundle(1401, "driver", 20002, count=10, prices=REWARD_PRICE, custom={"NEWBIEPACK-1": "2"})
grant_bundle(1402, "currency", coins=1000, prices=REWARD_PRICE,
             custom={"NEWBIEPACK-1": "3", "imagename": "Coin02"})
grant_bundle(1500, "avatar", 20004, prices=REWARD_PRICE, custom={"NEWBIEPACK-2": "1"})
grant_bundle(1501, "driver", 30000, prices=REWARD_PRICE, custom={"NEWBIEPACK-2": "2"})
grant_bundle(1502, "currency", coins=5000, prices=REWARD_PRICE,
             custom={"NEWBIEPACK-2": "3", "imagename": "Coin02"})

# Reward contents: (bundle id, kind, item, count) — kind "GJ"/"GC" for currencies.
CONTENTS = []
def contents(ids, kind, nums, count):
    for i, n in zip(ids, nums):
        CONTENTS.append((i, kind, n, count))
T2 = [10000, 10001, 10002]
T3 = [20000, 20001, 20002]
T4 = [30000, 30001, 30002]
B3 = [20001, 20000, 20005]
BS = [20002, 20003, 20004]
CONTENTS += [(2001, "GJ", None, 10), (2002, "GC", None, 500), (2100, "driver", 1000, 3),
             (2101, "driver", 1000, 5)]
contents(range(2150, 2153), "driver", T2, 2); contents(range(2170, 2173), "driver", T3, 1)
contents(range(2250, 2253), "driver", T4, 1); contents(range(2300, 2303), "ball", T2, 3)
CONTENTS += [(2401, "GJ", None, 1), (2402, "GC", None, 100), (2500, "driver", 1000, 1),
             (2501, "driver", 1000, 3)]
contents(range(2550, 2553), "driver", T2, 1); contents(range(2600, 2603), "ball", T2, 1)
CONTENTS += [(2701, "GJ", None, 10), (2702, "GC", None, 500), (2800, "driver", 1000, 3),
             (2801, "driver", 1000, 5)]
contents(range(2850, 2853), "driver", T2, 2); contents(range(2900, 2903), "driver", T3, 1)
contents(range(2950, 2953), "driver", T4, 1); contents(range(3000, 3003), "ball", B3, 3)
for base, coins, t1 in [(4000, [50, 75, 100, 200], 1), (4400, [75, 100, 200, 300], 2),
                        (4800, [100, 200, 300, 400], 3)]:
    CONTENTS += [(base + 4, "GJ", None, 1), (base + 5, "GJ", None, 2)]
    CONTENTS += [(base + 6 + i, "GC", None, c) for i, c in enumerate(coins)]
    CONTENTS += [(base + 100, "driver", 1000, t1)]
    contents(range(base + 150, base + 153), "driver", T2, 1)
    contents(range(base + 200, base + 203), "driver", T3, 1)
    contents(range(base + 300, base + 303), "ball", BS, 3)
for i, (kind, n) in enumerate([("GJ", 10), ("GC", 400), ("GJ", 11), ("GC", 500), ("GJ", 12),
                               ("GC", 600), ("GJ", 15), ("GC", 800), ("GJ", 25)]):
    CONTENTS.append((5250 + i, kind, None, n))
CONTENTS += [(5301, "GJ", None, 100), (5302, "GC", None, 5000), (5400, "driver", 1000, 10)]
contents(range(5500, 5503), "ball", T2, 4)
contents(range(5550, 5556), "ball", [20000, 20001, 20002, 20003, 20004, 20005], 4)
CONTENTS += [(5601, "GJ", None, 3), (5602, "GC", None, 200)]
contents(range(5620, 5623), "driver", T2, 2); contents(range(5640, 5643), "driver", T3, 1)
contents(range(5660, 5663), "ball", T2, 3)
CONTENTS += [(5701, "GJ", None, 6), (5702, "GC", None, 500)]
contents(range(5720, 5723), "driver", T2, 3); contents(range(5740, 5743), "driver", T3, 3)
contents(range(5760, 5763), "ball", B3, 3)
CONTENTS += [(5801, "GJ", None, 10), (5802, "GC", None, 1000)]
contents(range(5820, 5823), "driver", T2, 5); contents(range(5840, 5843), "driver", T3, 6)
contents(range(5860, 5863), "driver", T4, 1); contents(range(5880, 5883), "ball", B3, 6)
for num, kind, n, count in CONTENTS:
    custom = {}
    if 5250 <= num <= 5258:
        custom["ADMOVIEREWARD-%d-1" % (num - 5249)] = "ADMOVIEREWARD-%d-1" % (num - 5249)
    if kind == "GJ":
        grant_bundle(num, "currency", gems=count, prices=REWARD_PRICE, custom=custom)
    elif kind == "GC":
        grant_bundle(num, "currency", coins=count, prices=REWARD_PRICE, custom=custom)
    else:
        grant_bundle(num, kind, n, count=count, prices=REWARD_PRICE, custom=custom)

# Reward roots: one draw from each listed drop table.
ROOTS = [(2000, range(300, 307), "FreeBox"), (2400, range(400, 405), "OneGame"),
         (2700, range(500, 507), "TenGame"), (5300, range(1100, 1112), "TutorialBox"),
         (5600, range(1200, 1205), "TwoGame"), (5700, range(1300, 1305), "ThreeGame"),
         (5800, range(1400, 1406), "FiveGame")]
for base, label in [(600, "MovingBalloonBox"), (700, "DesertHighwayBox"), (800, "CrossingRiverBox")]:
    root = {600: 4000, 700: 4400, 800: 4800}[base]
    for i in range(4):
        coin_row = base + 1 + i
        ROOTS.append((root + i, [base, coin_row, base + 5, base + 6, base + 7, base + 8],
                      "%s-%d" % (label, i + 1)))
for i in range(9):
    ROOTS.append((5200 + i, [1000 + i], "AdMovieBox-%d" % (i + 1)))
for num, rows, label in ROOTS:
    grant_bundle(num, "drop", prices=REWARD_PRICE, custom={label: label},
                 contents=[drop(r) for r in rows], name=label)


# ---- drop tables ----
def table(num, entries):
    drops.append({"TableId": drop(num),
                  "Nodes": [{"ResultItem": e, "Weight": w} for e, w in entries]})


def even(num, bundle_ids):
    table(num, [(bundle(b), 1) for b in bundle_ids])


def chance(num, prize_row, weight, of):
    table(num, [(drop(prize_row), weight), (bundle(1), of - weight)])


even(100, range(100, 105)); even(101, range(100, 105)); even(102, range(105, 108))
table(201, [(bundle(b), w) for b, w in [(400, 20), (401, 20), (402, 20), (500, 10), (501, 15),
                                        (502, 15)]])
table(202, [(bundle(b), w) for b, w in [(503, 12), (504, 12), (505, 11), (506, 12), (507, 12),
                                        (508, 11), (700, 3), (701, 3), (702, 4), (703, 3),
                                        (704, 3), (705, 4), (706, 3), (707, 3), (708, 4)]])
table(203, [(bundle(b), w) for b, w in [(600, 8), (601, 8), (602, 7), (603, 8), (604, 8),
                                        (605, 7), (606, 8), (607, 8), (608, 8), (800, 3),
                                        (801, 3), (802, 4), (803, 3), (804, 3), (805, 4),
                                        (806, 3), (807, 3), (808, 4)]])
for row in (210, 211, 212):
    even(row, [300, 303, 306, 309, 312, 315])
even(220, range(1300, 1303)); even(221, range(1300, 1303)); even(222, range(1310, 1313))
# Free box.
even(300, [2001]); even(301, [2002]); even(302, [2100, 2101])
chance(303, 350, 70, 100); chance(304, 351, 50, 100); chance(305, 352, 7, 1000)
even(306, range(2300, 2303)); even(350, range(2150, 2153)); even(351, range(2170, 2173))
even(352, range(2250, 2253))
# One game.
even(400, [2401]); even(401, [2402]); even(402, [2500, 2501]); chance(403, 450, 50, 100)
even(404, range(2600, 2603)); even(450, range(2550, 2553))
# Ten games.
even(500, [2701]); even(501, [2702]); even(502, [2800, 2801]); chance(503, 550, 70, 100)
chance(504, 551, 50, 100); chance(505, 552, 7, 1000); even(506, range(3000, 3003))
even(550, range(2850, 2853)); even(551, range(2900, 2903)); even(552, range(2950, 2953))
# The three single-play maps.
for base, b in [(600, 4000), (700, 4400), (800, 4800)]:
    table(base, [(drop(base + 50), 1)])
    for i in range(4):
        even(base + 1 + i, [b + 6 + i])
    even(base + 5, [b + 100])
    chance(base + 6, base + 51, 50, 100)
    chance(base + 7, base + 52, 30, 100)
    chance(base + 8, base + 53, 50, 100)
    even(base + 50, [b + 4, b + 5])
    even(base + 51, range(b + 150, b + 153))
    even(base + 52, range(b + 200, b + 203))
    even(base + 53, range(b + 300, b + 303))
# Packs.
for i in range(4):
    even(900 + i, [1100 + i])
for i in range(3):
    even(910 + i, [1200 + i]); even(930 + i, [1400 + i]); even(940 + i, [1500 + i])
# Ad movie, tutorial.
for i in range(9):
    even(1000 + i, [5250 + i])
even(1100, [5301]); even(1101, [5302]); even(1102, [5400])
for i in range(3):
    even(1103 + i, [5500 + i])
for i in range(6):
    even(1106 + i, [5550 + i])
# Two, three and five games.
even(1200, [5601]); even(1201, [5602]); chance(1202, 1250, 70, 100); chance(1203, 1251, 50, 100)
even(1204, range(5660, 5663)); even(1250, range(5620, 5623)); even(1251, range(5640, 5643))
even(1300, [5701]); even(1301, [5702]); chance(1302, 1350, 70, 100); chance(1303, 1351, 70, 100)
even(1304, range(5760, 5763)); even(1350, range(5720, 5723)); even(1351, range(5740, 5743))
even(1400, [5801]); even(1401, [5802]); even(1402, range(5820, 5823))
even(1403, range(5840, 5843)); chance(1404, 1450, 7, 1000); even(1405, range(5880, 5883))
even(1450, range(5860, 5863))

catalog = {
    "CatalogVersion": VERSION,
    "VirtualCurrencies": [{"Code": "GC", "InitialDeposit": 1000},
                          {"Code": "GJ", "InitialDeposit": 50}],
    "Items": items,
    "DropTables": drops,
}
ids = [it["ItemId"] for it in items]
assert len(ids) == len(set(ids)), "duplicate item ids"
known = set(ids) | {d["TableId"] for d in drops}
for it in items:
    for ref in it.get("Bundle", {}).get("BundledItems", []):
        assert ref in known, "%s lists unknown %s" % (it["ItemId"], ref)
for d in drops:
    for node in d["Nodes"]:
        assert node["ResultItem"] in known, "%s lists unknown %s" % (d["TableId"], node["ResultItem"])

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalog.json")
with open(out, "w") as f:
    json.dump(catalog, f, indent=1, ensure_ascii=False)
    f.write("\n")
print("wrote %s: %d items, %d drop tables" % (out, len(items), len(drops)))
