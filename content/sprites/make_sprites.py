#!/usr/bin/env python3
"""Writes the game's pictures as SVG files next to this script.

The SVG files are the source the build packs into the sprite atlas; this script
is how they were drawn, kept so that a change of palette redraws them all.
Run it from anywhere: python3 content/sprites/make_sprites.py
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#1E2A38"  # outline: the dark text colour


def svg(name, w, h, body):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(text)


def lighter(hex_colour, amount=0.15):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    r, g, b = (round(c + (255 - c) * amount) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


def darker(hex_colour, amount=0.2):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    r, g, b = (round(c * (1 - amount)) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


def outline(width=6):
    return f'stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


# ---- the swing screen and HUD: white shapes the widgets tint ---------------

def ui_pictures():
    svg("img_ball", 128, 128, f'''
<circle cx="64" cy="64" r="58" fill="#FFFFFF" {outline(4)}/>
<circle cx="50" cy="48" r="22" fill="#FFFFFF" opacity="0.9"/>
''' + "".join(f'<circle cx="{64 + 30 * math.cos(a):.1f}" cy="{64 + 30 * math.sin(a):.1f}" '
              f'r="5" fill="#D5DCE4"/>' for a in [k * math.pi / 3 for k in range(6)]) +
        '<circle cx="64" cy="64" r="5" fill="#D5DCE4"/>')
    svg("img_ring", 256, 256, '<circle cx="128" cy="128" r="118" fill="none" stroke="#FFFFFF" '
        'stroke-width="12"/>')
    svg("img_center_circle", 256, 256, '''
<defs><radialGradient id="g"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.9"/>
<stop offset="0.8" stop-color="#FFFFFF" stop-opacity="0.5"/>
<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>
<circle cx="128" cy="128" r="126" fill="url(#g)"/>
<circle cx="128" cy="128" r="10" fill="#FFFFFF"/>''')
    svg("img_arrow", 64, 256, '''
<path d="M32 4 L60 60 L42 60 L42 252 L22 252 L22 60 L4 60 Z" fill="#FFFFFF"
 stroke="#1E2A38" stroke-opacity="0.35" stroke-width="4" stroke-linejoin="round"/>''')
    svg("img_wind_arrow", 128, 128, f'''
<circle cx="64" cy="64" r="58" fill="#FFFFFF" fill-opacity="0.9" {outline(4)}/>
<path d="M64 16 L92 56 L74 56 L74 108 L54 108 L54 56 L36 56 Z" fill="#2E7DF6" {outline(4)}/>''')
    svg("img_driver", 256, 256, '''
<path d="M196 20 L120 170" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>
<path d="M120 160 C150 170 170 200 150 226 C130 250 70 246 46 222 C30 206 40 180 70 172
 C90 166 106 160 120 160 Z" fill="#FFFFFF"/>''')
    svg("img_timer_gauge", 128, 128, f'''
<circle cx="64" cy="64" r="56" fill="none" stroke="#FFFFFF" stroke-width="14"/>
<circle cx="64" cy="64" r="56" fill="none" stroke="{INK}" stroke-opacity="0.25" stroke-width="2"/>''')
    svg("img_timer_fill", 128, 128, '<circle cx="64" cy="64" r="62" fill="#FFFFFF"/>')
    svg("img_top_bar", 256, 64, '''
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#DDE6EF"/></linearGradient></defs>
<rect x="0" y="0" width="256" height="64" fill="url(#g)"/>
<rect x="0" y="60" width="256" height="4" fill="#B8C6D6"/>''')
    svg("img_distance_board", 256, 96, '''
<rect x="3" y="3" width="250" height="90" rx="30" fill="#FFFFFF" stroke="#FFFFFF"
 stroke-opacity="0.6" stroke-width="6"/>
<rect x="12" y="10" width="232" height="30" rx="15" fill="#FFFFFF" opacity="0.5"/>''')
    for name, colour in (("gray", "#C8C8C8"), ("red", "#E5484D"), ("yellow", "#FFB020"),
                         ("green", "#2DB84C")):
        svg(f"hud_dot_{name}", 64, 64, f'''
<circle cx="32" cy="32" r="26" fill="{colour}" stroke="{INK}" stroke-width="6"/>
<circle cx="26" cy="25" r="9" fill="#FFFFFF" fill-opacity="0.3"/>''')
    svg("img_landing_ring", 128, 128, '''
<circle cx="64" cy="64" r="54" fill="none" stroke="#FFFFFF" stroke-width="10"/>
<circle cx="64" cy="64" r="12" fill="#FFFFFF"/>''')


def panel(name, w, h, fill, radius=32, opacity=0.92):
    svg(name, w, h, f'''
<rect x="6" y="10" width="{w - 12}" height="{h - 16}" rx="{radius}" fill="#000000" opacity="0.2"/>
<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="{radius}" fill="{fill}"
 fill-opacity="{opacity}" stroke="#1E3A5F" stroke-opacity="0.2" stroke-width="4"/>''')


def button(name, w, h, colour):
    r = h // 2
    svg(name, w, h, f'''
<rect x="2" y="8" width="{w - 4}" height="{h - 10}" rx="{r - 4}" fill="{darker(colour, 0.25)}"/>
<rect x="2" y="2" width="{w - 4}" height="{h - 10}" rx="{r - 4}" fill="{colour}"/>
<rect x="16" y="8" width="{w - 32}" height="{(h - 10) // 2 - 4}" rx="{(h - 10) // 4}"
 fill="#FFFFFF" opacity="0.18"/>''')


def frames():
    panel("popup_panel", 256, 256, "#FFFFFF")
    panel("panel_card", 256, 320, "#FFFFFF", radius=24)
    panel("panel_dark", 256, 256, "#1E2A38", opacity=0.8)
    button("popup_button", 256, 96, "#2E7DF6")
    button("btn_primary", 256, 96, "#2E7DF6")
    button("btn_primary_pressed", 256, 96, "#1F5FC4")
    button("btn_confirm", 256, 96, "#2DB84C")
    button("btn_confirm_pressed", 256, 96, "#23923C")
    button("btn_danger", 256, 96, "#E5484D")
    button("btn_warning", 256, 96, "#FFB020")
    svg("btn_close", 128, 128, f'''
<circle cx="64" cy="64" r="56" fill="#E5484D" {outline()}/>
<path d="M44 44 L84 84 M84 44 L44 84" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>''')
    svg("btn_back", 128, 128, f'''
<circle cx="64" cy="64" r="56" fill="#FFFFFF" {outline()}/>
<path d="M74 36 L46 64 L74 92" fill="none" stroke="{INK}" stroke-width="12"
 stroke-linecap="round" stroke-linejoin="round"/>''')
    # A gear: eight teeth round a ring.
    teeth = " ".join(
        f'<rect x="56" y="10" width="16" height="26" rx="4" fill="#FFFFFF" '
        f'transform="rotate({a} 64 64)"/>' for a in range(0, 360, 45))
    svg("btn_settings", 128, 128, f'''
<circle cx="64" cy="64" r="56" fill="#2E7DF6" {outline()}/>
{teeth}
<circle cx="64" cy="64" r="26" fill="#FFFFFF"/>
<circle cx="64" cy="64" r="11" fill="#2E7DF6"/>''')
    grades = ["#FFFFFF", "#00FCFF", "#FF6C00", "#FF00FF", "#F9D300"]
    for i, c in enumerate(grades, 1):
        svg(f"frame_grade_t{i}", 160, 160, f'''
<rect x="6" y="6" width="148" height="148" rx="24" fill="{lighter(c, 0.7)}" stroke="{c}"
 stroke-width="10"/>
<rect x="6" y="6" width="148" height="148" rx="24" fill="none" stroke="{INK}" stroke-opacity="0.5"
 stroke-width="3"/>''')
    svg("frame_picture", 160, 160, f'''
<circle cx="80" cy="80" r="72" fill="none" stroke="#FFFFFF" stroke-width="12"/>
<circle cx="80" cy="80" r="76" fill="none" stroke="{INK}" stroke-width="4"/>''')
    medals = [("#F9D300", "1"), ("#C9D3DD", "2"), ("#D9905A", "3"), ("#2E7DF6", "4"),
              ("#2DB84C", "5")]
    for i, (c, label) in enumerate(medals, 1):
        svg(f"badge_rank_{i}", 128, 128, f'''
<path d="M40 8 L64 48 L88 8 Z" fill="#E5484D" {outline(4)}/>
<circle cx="64" cy="76" r="44" fill="{c}" {outline()}/>
<circle cx="64" cy="76" r="30" fill="{lighter(c)}"/>
<text x="64" y="92" font-family="sans-serif" font-weight="bold" font-size="44" fill="{INK}"
 text-anchor="middle">{label}</text>''')
    svg("card_back", 192, 256, f'''
<rect x="6" y="6" width="180" height="244" rx="24" fill="#2E7DF6" {outline()}/>
<rect x="24" y="24" width="144" height="208" rx="14" fill="none" stroke="#FFFFFF"
 stroke-opacity="0.6" stroke-width="6"/>
<circle cx="96" cy="128" r="36" fill="#FFFFFF"/>''')
    svg("card_front", 192, 256, f'''
<rect x="6" y="6" width="180" height="244" rx="24" fill="#FFFFFF" {outline()}/>''')
    boxes = [("box_common", "#8FA3B8"), ("box_rare", "#2E7DF6"), ("box_epic", "#B45CFF"),
             ("box_legend", "#FFC933")]
    for name, c in boxes:
        svg(name, 128, 128, f'''
<rect x="14" y="50" width="100" height="66" rx="10" fill="{c}" {outline()}/>
<rect x="8" y="32" width="112" height="28" rx="8" fill="{lighter(c)}" {outline()}/>
<rect x="56" y="32" width="16" height="84" fill="#FFC933" {outline(4)}/>''')


# ---- items: currencies, balls, drivers, golf tees, caddies ----------------

def currencies():
    svg("Coin", 128, 128, f'''
<circle cx="64" cy="64" r="56" fill="#FFC933" {outline()}/>
<circle cx="64" cy="64" r="40" fill="{lighter("#FFC933")}" stroke="#E0A400" stroke-width="4"/>
<path d="M64 38 L71 56 L90 56 L75 68 L81 86 L64 75 L47 86 L53 68 L38 56 L57 56 Z" fill="#E0A400"/>''')
    svg("Jewelry", 128, 128, f'''
<path d="M34 18 L94 18 L120 50 L64 116 L8 50 Z" fill="#B45CFF" {outline()}/>
<path d="M34 18 L50 50 L8 50 Z M94 18 L78 50 L120 50 Z" fill="{lighter("#B45CFF", 0.3)}"/>
<path d="M50 50 L64 18 L78 50 Z" fill="{lighter("#B45CFF", 0.5)}"/>''')


def coin_at(x, y, r):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFC933" {outline(4)}/>'
            f'<circle cx="{x}" cy="{y}" r="{r * 0.65:.1f}" fill="{lighter("#FFC933")}" '
            f'stroke="#E0A400" stroke-width="3"/>')


def gem_at(x, y, s):
    return (f'<path d="M{x - s * 0.5:.1f} {y - s * 0.45:.1f} L{x + s * 0.5:.1f} {y - s * 0.45:.1f} '
            f'L{x + s * 0.9:.1f} {y - s * 0.05:.1f} L{x} {y + s * 0.8:.1f} '
            f'L{x - s * 0.9:.1f} {y - s * 0.05:.1f} Z" fill="#B45CFF" {outline(4)}/>'
            f'<path d="M{x - s * 0.5:.1f} {y - s * 0.45:.1f} L{x} {y - s * 0.05:.1f} '
            f'L{x - s * 0.9:.1f} {y - s * 0.05:.1f} Z" fill="{lighter("#B45CFF", 0.4)}"/>')


def reward_piles():
    # Shop bundles: more coins or gems the bigger the bundle; the "a" pictures
    # are the same pile in a sack.
    piles = {1: [(64, 70, 34)], 2: [(44, 80, 28), (84, 80, 28), (64, 48, 28)],
             3: [(30, 88, 24), (64, 88, 24), (98, 88, 24), (47, 58, 24), (81, 58, 24),
                 (64, 30, 24)]}
    for n, coins in piles.items():
        body = "".join(coin_at(*c) for c in coins)
        svg(f"Coin0{n}", 128, 128, body)
        sack = (f'<path d="M28 56 C10 120 118 120 100 56 C96 44 32 44 28 56 Z" fill="#C0843F" '
                f'{outline()}/><path d="M44 44 L52 24 L76 24 L84 44 Z" fill="#D9A066" {outline(4)}/>')
        svg(f"Coin0{n}a", 128, 128, sack + "".join(coin_at(x, y - 16, r * 0.8) for x, y, r in coins))
    for n in range(1, 7):
        count = n
        body = []
        for k in range(count):
            row, col = divmod(k, 3)
            body.append(gem_at(28 + col * 36 + (row % 2) * 18, 92 - row * 34, 22 - n))
        svg(f"Jewelry0{n}", 128, 128, "".join(body))


BALLS = {
    "GolfBall": ("#FFFFFF", "#D5DCE4"), "COMET": ("#FFB020", "#E5484D"),
    "DESERTFOX": ("#E8D29A", "#C0843F"), "FOCUS": ("#2E7DF6", "#FFFFFF"),
    "GHOST": ("#EEF3FF", "#B7C4E0"), "HOTCHILI": ("#E5484D", "#2DB84C"),
    "MONSTER": ("#6CC24A", "#1E2A38"), "PIERROT": ("#FFFFFF", "#E5484D"),
    "PUMPKIN": ("#FF8A1F", "#2F7A2E"), "SNIPER": ("#3E4A5A", "#E5484D"),
}


def balls():
    for name, (base, mark) in BALLS.items():
        dimples = "".join(
            f'<circle cx="{64 + 28 * math.cos(a):.1f}" cy="{64 + 28 * math.sin(a):.1f}" r="5" '
            f'fill="{darker(base, 0.12)}"/>' for a in [k * math.pi / 3 + 0.3 for k in range(6)])
        svg(name, 128, 128, f'''
<circle cx="64" cy="64" r="56" fill="{base}" {outline()}/>
<path d="M20 64 A44 44 0 0 1 108 64" fill="none" stroke="{mark}" stroke-width="10"
 stroke-linecap="round"/>
{dimples}
<circle cx="46" cy="42" r="12" fill="#FFFFFF" opacity="0.6"/>''')


DRIVERS = {
    "Rookie": "#8FA3B8", "Breezy": "#6FC3F0", "Bullet": "#C9D3DD", "Fireballer": "#E5484D",
    "Hawk": "#8B5A2B", "Ironman": "#B22222", "Marine": "#2F8FD8", "Nitro": "#FFB020",
    "Noir": "#2B2B2B", "Speedo": "#2DB84C", "Stealth": "#3E4A5A", "Underdog": "#B45CFF",
    "Windbreak": "#BFE3FA",
}


def drivers():
    for name, c in DRIVERS.items():
        svg(name, 128, 128, f'''
<path d="M100 10 L58 84" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>
<path d="M100 10 L58 84" stroke="#C9D3DD" stroke-width="4" stroke-linecap="round"/>
<path d="M58 76 C80 82 92 100 80 114 C68 126 30 124 16 110 C8 100 14 86 32 82
 C42 80 50 78 58 76 Z" fill="{c}" {outline()}/>
<path d="M28 92 C40 86 56 86 66 92" fill="none" stroke="{lighter(c, 0.4)}" stroke-width="6"
 stroke-linecap="round"/>''')


# Each golf tee's mood as its mouth on the tee's head.
TEES = {
    "Happy": ("#FFC933", "M52 40 Q64 50 76 40"), "Calm": ("#6CC24A", "M54 43 L74 43"),
    "Brave": ("#2E7DF6", "M52 44 Q64 38 76 44"), "Angry": ("#E5484D", "M52 47 Q64 39 76 47"),
    "Scary": ("#B45CFF", "M52 44 L57 40 L62 45 L67 40 L72 45 L76 42"),
    "Trust": ("#FF8A1F", "M54 41 Q64 48 74 41"),
}


def tees():
    for name, (c, mouth) in TEES.items():
        svg(name, 128, 128, f'''
<path d="M20 22 L108 22 L108 34 C108 44 76 50 72 60 L68 118 L60 118 L56 60
 C52 50 20 44 20 34 Z" fill="{c}" {outline()}/>
<circle cx="54" cy="31" r="4" fill="{INK}"/><circle cx="74" cy="31" r="4" fill="{INK}"/>
<path d="{mouth}" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>''')


CADDIES = {
    "Alexa": ("#F2C7A5", "#8B4513"), "Ava": ("#E8B48F", "#F9D300"),
    "Brian": ("#F2C7A5", "#2B2B2B"), "Justin": ("#C68642", "#1E2A38"),
    "Megan": ("#F2C7A5", "#E5484D"), "Mullin": ("#E8B48F", "#C9D3DD"),
    "Ronald": ("#8D5524", "#2B2B2B"), "Zoey": ("#F2C7A5", "#B45CFF"),
}


def face(skin, hair, shirt, long_hair):
    back = f'<ellipse cx="64" cy="62" rx="40" ry="46" fill="{hair}"/>' if long_hair else ""
    return f'''
<circle cx="64" cy="64" r="60" fill="#BFE3FA"/>
{back}
<path d="M18 128 C22 98 44 92 64 92 C84 92 106 98 110 128 Z" fill="{shirt}" {outline(4)}/>
<circle cx="64" cy="58" r="30" fill="{skin}" {outline(4)}/>
<path d="M34 52 C34 30 94 30 94 52 C84 42 44 42 34 52 Z" fill="{hair}" {outline(3)}/>
<circle cx="53" cy="60" r="4" fill="{INK}"/><circle cx="75" cy="60" r="4" fill="{INK}"/>
<path d="M54 72 Q64 80 74 72" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'''


def caddies():
    for i, (name, (skin, hair)) in enumerate(CADDIES.items()):
        shirt = ["#2E7DF6", "#2DB84C", "#E5484D", "#FFB020"][i % 4]
        svg(name, 128, 128, face(skin, hair, shirt, i % 2 == 0))


def profiles():
    looks = [("#F2C7A5", "#8B4513", "#2E7DF6", False), ("#E8B48F", "#2B2B2B", "#2DB84C", True),
             ("#C68642", "#1E2A38", "#FFB020", False), ("#8D5524", "#2B2B2B", "#E5484D", True)]
    for i, look in enumerate(looks):
        svg(f"profile_default_{i}", 128, 128, face(*look))


# ---- country flags: drawn by make_flags.py ------------------------------

from make_flags import flags  # noqa: E402


# The in-match emoticons: round faces, and the bubble and button they sit in.
EMOTICONS = {
    "emo_smile": ('<path d="M40 74 Q64 96 88 74" fill="none" stroke="{ink}" stroke-width="7" '
                  'stroke-linecap="round"/>'),
    "emo_laugh": '<path d="M38 70 Q64 108 90 70 Z" fill="{ink}"/>',
    "emo_wow": '<ellipse cx="64" cy="84" rx="12" ry="16" fill="{ink}"/>',
    "emo_sad": ('<path d="M42 90 Q64 70 86 90" fill="none" stroke="{ink}" stroke-width="7" '
                'stroke-linecap="round"/>'),
}


def emoticons():
    for name, mouth in EMOTICONS.items():
        svg(name, 128, 128, f'''
<circle cx="64" cy="64" r="56" fill="#FFC933" {outline()}/>
<circle cx="48" cy="40" r="14" fill="#FFFFFF" fill-opacity="0.3"/>
<circle cx="46" cy="52" r="7" fill="{INK}"/><circle cx="82" cy="52" r="7" fill="{INK}"/>
{mouth.format(ink=INK)}''')
    svg("emo_bubble", 256, 192, f'''
<path d="M32 12 L224 12 Q248 12 248 36 L248 132 Q248 156 224 156 L92 156 L52 186 L60 156
 L32 156 Q8 156 8 132 L8 36 Q8 12 32 12 Z" fill="#FFFFFF" {outline(4)}/>''')


# ---- the studio's mark and the home tab's offers ---------------------------

def star_path(cx, cy, outer, inner, points=5):
    corners = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / points
        corners.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(corners) + " Z"


def studio():
    # The studio's own mark: a white V whose right arm flies on as a drive's arc to a ball,
    # over a fairway on a sky disc.
    svg("company_logo", 256, 256, f'''
<defs><clipPath id="disc"><circle cx="128" cy="128" r="112"/></clipPath></defs>
<circle cx="128" cy="128" r="116" fill="#4FA3E8" {outline()}/>
<g clip-path="url(#disc)">
<circle cx="96" cy="88" r="80" fill="{lighter("#4FA3E8")}"/>
<path d="M0 188 Q128 150 256 188 L256 256 L0 256 Z" fill="#6CC24A"/>
<path d="M0 214 Q128 182 256 214 L256 256 L0 256 Z" fill="#3E9B3A"/>
</g>
<path d="M58 64 L114 184 L142 184 L174 110" fill="none" stroke="{INK}" stroke-width="40"
 stroke-linejoin="round" stroke-linecap="round"/>
<path d="M58 64 L114 184 L142 184 L174 110" fill="none" stroke="#FFFFFF" stroke-width="28"
 stroke-linejoin="round" stroke-linecap="round"/>
<path d="M174 110 Q186 66 206 50" fill="none" stroke="#FFFFFF" stroke-width="6"
 stroke-linecap="round" stroke-dasharray="2 12"/>
<circle cx="206" cy="48" r="16" fill="#FFFFFF" {outline(5)}/>
<circle cx="201" cy="43" r="5" fill="#D5DCE4"/>''')


def offers():
    # The mega deal's tab: a sale-red pill with a gold star, slid in from the screen's edge.
    colour = "#E5484D"
    svg("btn_megadeal", 256, 128, f'''
<rect x="2" y="12" width="252" height="112" rx="52" fill="{darker(colour, 0.25)}"/>
<rect x="2" y="6" width="252" height="108" rx="52" fill="{colour}" {outline(4)}/>
<rect x="24" y="14" width="180" height="40" rx="20" fill="#FFFFFF" opacity="0.18"/>
<path d="{star_path(226, 26, 24, 11)}" fill="#FFC933" {outline(4)}/>''')


if __name__ == "__main__":
    ui_pictures()
    frames()
    currencies()
    reward_piles()
    balls()
    drivers()
    tees()
    caddies()
    profiles()
    flags()
    emoticons()
    studio()
    offers()
