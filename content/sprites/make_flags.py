#!/usr/bin/env python3
"""Writes the country flags, flag_XX.svg by two-letter code, next to this script.

Each flag is drawn on a 120 x 80 frame from a few patterns (bands, crosses,
triangles, discs, stars, crescents); emblems and coats of arms are reduced to a
plain shape in their main colour, since the game shows flags 40 to 90 px wide.
flag_UN is the neutral flag of a code without a picture.
Run it from anywhere: python3 content/sprites/make_flags.py
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#1E2A38"
W, H = 120, 80
WHITE, BLACK = "#FFFFFF", "#000000"


def n(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


# ---- shapes ----------------------------------------------------------------

def rect(x, y, w, h, c):
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" fill="{c}"/>'


def fill(c):
    return f'<rect width="{W}" height="{H}" fill="{c}"/>'


def poly(points, c):
    return f'<path d="M{" L".join(f"{n(x)} {n(y)}" for x, y in points)} Z" fill="{c}"/>'


def circle(cx, cy, r, c):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="{c}"/>'


def ring(cx, cy, r, c, width):
    return (f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="none" stroke="{c}" '
            f'stroke-width="{n(width)}"/>')


def ellipse(cx, cy, rx, ry, c, turn=0):
    t = f' transform="rotate({n(turn)} {n(cx)} {n(cy)})"' if turn else ""
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{c}"{t}/>'


def line(d, c, width, cap="butt", join="round", dash=None):
    dashes = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<path d="{d}" fill="none" stroke="{c}" stroke-width="{n(width)}"{dashes} '
            f'stroke-linecap="{cap}" stroke-linejoin="{join}"/>')


def path(d, c):
    return f'<path d="{d}" fill="{c}"/>'


def star(cx, cy, r, c, points=5, inner=0.382, turn=0):
    """A star with a point up (turned by `turn` degrees)."""
    corners = []
    for k in range(points * 2):
        radius = r if k % 2 == 0 else r * inner
        a = math.radians(-90 + turn) + k * math.pi / points
        corners.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return poly(corners, c)


def crescent(cx, cy, r, dx, dy, r2, c):
    """The disc (cx, cy, r) less the disc of radius r2 moved by (dx, dy)."""
    d = math.hypot(dx, dy)
    ux, uy = dx / d, dy / d
    a = (r * r - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(r * r - a * a)
    px, py = cx + a * ux, cy + a * uy
    i1 = (px - h * uy, py + h * ux)
    i2 = (px + h * uy, py - h * ux)

    def arc(start, end, centre, radius, via, large):
        cross = (via[0] - start[0]) * (end[1] - via[1]) - (via[1] - start[1]) * (end[0] - via[0])
        return (f"A{n(radius)} {n(radius)} 0 {int(large)} {int(cross > 0)} "
                f"{n(end[0])} {n(end[1])}")

    far = (cx - r * ux, cy - r * uy)
    near = (cx + dx - r2 * ux, cy + dy - r2 * uy)
    return path(f"M{n(i1[0])} {n(i1[1])} {arc(i1, i2, (cx, cy), r, far, a > 0)} "
                f"{arc(i2, i1, (cx + dx, cy + dy), r2, near, d - a < 0)} Z", c)


# ---- patterns --------------------------------------------------------------

def bands(colours, weights=None, vertical=False):
    """Stripes across the flag (top to bottom) or along it (hoist to fly)."""
    weights = weights or [1] * len(colours)
    total, at, out = sum(weights), 0, []
    span = W if vertical else H
    for c, wt in zip(colours, weights):
        size = span * wt / total
        # A hair of overlap, so no background shows between two bands.
        grow = 0.4 if at + size < span - 0.01 else 0
        out.append(rect(at, 0, size + grow, H, c) if vertical else rect(0, at, W, size + grow, c))
        at += size
    return "".join(out)


def vbands(colours, weights=None):
    return bands(colours, weights, vertical=True)


def stripes(a, b, count):
    return bands([a if k % 2 == 0 else b for k in range(count)])


def hoist_triangle(depth, c, top=0, bottom=H):
    return poly([(0, top), (depth, (top + bottom) / 2), (0, bottom)], c)


def nordic(field, cross, inner=None):
    """The cross set towards the hoist."""
    out = fill(field) + rect(33, 0, 16, H, cross) + rect(0, 32, W, 16, cross)
    if inner:
        out += rect(37, 0, 8, H, inner) + rect(0, 36, W, 8, inner)
    return out


def diagonal(colour, width, rising=True):
    """A band from corner to corner: bottom-hoist to top-fly when rising."""
    d = "M0 80 L120 0" if rising else "M0 0 L120 80"
    return line(d, colour, width)


def halves(upper, lower, rising=True):
    """The flag cut along a diagonal, the upper half at the hoist."""
    if rising:
        return poly([(0, 0), (W, 0), (0, H)], upper) + poly([(W, 0), (W, H), (0, H)], lower)
    return poly([(0, 0), (W, H), (0, H)], lower) + poly([(0, 0), (W, 0), (W, H)], upper)


def rays(cx, cy, c, count, r, inner, disc=None):
    """A sun: a many-pointed star with a disc in its middle."""
    return star(cx, cy, r, c, count, inner) + circle(cx, cy, r * (disc or inner * 0.9), c)


def union_jack(x, y, w, h):
    body = (fill("#012169") +
            '<path d="M0 0 L120 80 M120 0 L0 80" stroke="#FFFFFF" stroke-width="16"/>'
            '<path d="M0 0 L120 80 M120 0 L0 80" stroke="#C8102E" stroke-width="6"/>'
            '<path d="M60 0 V80 M0 40 H120" stroke="#FFFFFF" stroke-width="24"/>'
            '<path d="M60 0 V80 M0 40 H120" stroke="#C8102E" stroke-width="14"/>')
    return (f'<svg x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" viewBox="0 0 120 80" '
            f'preserveAspectRatio="none">{body}</svg>')


def ensign(field, badge=""):
    """A British ensign: the union flag in the canton, the territory's badge on the fly."""
    return fill(field) + union_jack(0, 0, 60, 40) + badge


def shield(cx, top, w, h, c, base=None, edge=None):
    """A heater shield; `base` colours its lower third."""
    x0, x1, bottom = cx - w / 2, cx + w / 2, top + h
    d = (f"M{n(x0)} {n(top)} H{n(x1)} V{n(top + h * 0.55)} "
         f"Q{n(x1)} {n(top + h * 0.88)} {n(cx)} {n(bottom)} "
         f"Q{n(x0)} {n(top + h * 0.88)} {n(x0)} {n(top + h * 0.55)} Z")
    stroke = f' stroke="{edge}" stroke-width="1.5"' if edge else ""
    out = f'<path d="{d}" fill="{c}"{stroke}/>'
    if base:
        y = top + h * 0.62
        out += path(f"M{n(x0 + 0.6)} {n(y)} H{n(x1 - 0.6)} Q{n(x1 - 1)} {n(top + h * 0.88)} "
                    f"{n(cx)} {n(bottom - 1)} Q{n(x0 + 1)} {n(top + h * 0.88)} {n(x0 + 0.6)} {n(y)} Z",
                    base)
    return out


def star_ring(cx, cy, radius, count, r, c, start=-90, sweep=360):
    step = sweep / count if sweep == 360 else sweep / (count - 1)
    return "".join(star(cx + radius * math.cos(math.radians(start + k * step)),
                        cy + radius * math.sin(math.radians(start + k * step)), r, c)
                   for k in range(count))


def trigram(cx, cy, turn, pattern):
    """Three bars, each whole ("1") or broken ("0"), turned about their centre."""
    out = []
    for k, bar in enumerate(pattern):
        y = cy - 5 + k * 4
        if bar == "1":
            out.append(rect(cx - 8, y, 16, 2.6, BLACK))
        else:
            out.append(rect(cx - 8, y, 7, 2.6, BLACK) + rect(cx + 1, y, 7, 2.6, BLACK))
    return f'<g transform="rotate({n(turn)} {n(cx)} {n(cy)})">{"".join(out)}</g>'


def eagle(cx, cy, s, c):
    """A spread eagle: body, two wings and a tail, s wide."""
    k = s / 40
    pts = [(0, -14), (4, -10), (4, -4), (20, -12), (17, -4), (20, -2), (14, 4), (6, 4),
           (5, 10), (2, 16), (0, 14), (-2, 16), (-5, 10), (-6, 4), (-14, 4), (-20, -2),
           (-17, -4), (-20, -12), (-4, -4), (-4, -10)]
    return poly([(cx + x * k, cy + y * k) for x, y in pts], c)


# ---- the flags -------------------------------------------------------------

RED, GREEN, BLUE, GOLD = "#CE1126", "#009A44", "#0038A8", "#FCD116"
PAN_ARAB = bands(["#CE1126", WHITE, BLACK])

US_STARS = "".join(circle(48 / 12 * (2 * j + 1 + r % 2), 43 / 10 * (r + 1), 1.3, WHITE)
                   for r in range(9) for j in range(6 - r % 2))

FLAGS = {
    "AE": bands(["#00732F", WHITE, BLACK]) + rect(0, 0, 30, H, "#FF0000"),
    "AF": vbands([BLACK, "#D32011", "#007A36"]) + ring(60, 40, 15, WHITE, 3) +
          rect(56, 34, 8, 10, WHITE),
    "AG": fill(RED) + '<clipPath id="v"><path d="M0 0 L120 0 L60 80 Z"/></clipPath>'
          '<g clip-path="url(#v)">' + rect(0, 0, W, 36, BLACK) +
          star(60, 36, 15, GOLD, 9, 0.55) + rect(0, 36, W, 16, "#0072C6") +
          rect(0, 52, W, 28, WHITE) + "</g>",
    "AI": ensign("#012169", shield(92, 20, 22, 32, WHITE, "#57B6E8") +
                 circle(86, 29, 3, "#F18A00") + circle(98, 29, 3, "#F18A00") +
                 circle(92, 37, 3, "#F18A00")),
    "AL": fill("#E41E20") + eagle(60, 40, 52, BLACK) + circle(54, 23, 3, BLACK) +
          circle(66, 23, 3, BLACK),
    "AM": bands(["#D90012", "#0033A0", "#F2A800"]),
    "AN": fill(WHITE) + rect(52, 0, 16, H, "#DC171D") + rect(0, 28, W, 24, "#012A87") +
          "".join(star(x, y, 4, WHITE) for x, y in
                  [(60, 33), (46, 37), (74, 37), (51, 46), (69, 46)]),
    "AO": bands(["#CC092F", BLACK]) +
          line("M47 49 A17 17 0 1 1 74 28", "#FFCB00", 5) + line("M50 28 L74 52", "#FFCB00", 4) +
          star(56, 36, 6, "#FFCB00"),
    "AR": bands(["#74ACDF", WHITE, "#74ACDF"]) + rays(60, 40, "#F6B40E", 16, 10, 0.6),
    "AT": bands(["#C8102E", WHITE, "#C8102E"]),
    "AU": ensign("#012169", star(30, 60, 9, WHITE, 7, 0.45) +
                 "".join(star(x, y, 5, WHITE, 7, 0.45) for x, y in
                         [(90, 66), (76, 38), (90, 14), (103, 33)]) + star(96, 46, 3, WHITE)),
    "AW": fill("#418FDE") + rect(0, 52, W, 5, "#FBE122") + rect(0, 61, W, 5, "#FBE122") +
          star(22, 20, 13, WHITE, 4, 0.3) + star(22, 20, 11, "#EF3340", 4, 0.3),
    "AZ": bands(["#0092BC", "#E4002B", "#00AF66"]) + crescent(56, 40, 10, 3, 0, 8, WHITE) +
          star(68, 40, 5, WHITE, 8, 0.5),
    "BA": fill("#002395") + poly([(34, 0), (88, 0), (88, 80)], "#FECB00") +
          "".join(star(34 + 54 * t - 7, 80 * t + 5, 4.2, WHITE)
                  for t in [k / 8 for k in range(-0, 9)]),
    "BB": vbands(["#00267F", "#FFC726", "#00267F"]) +
          path("M58 30 H62 V62 H58 Z M46 24 Q47 40 57 42 H63 Q73 40 74 24 L70 26 Q69 36 63 37 "
               "V28 L60 20 L57 28 V37 Q51 36 50 26 Z", BLACK),
    "BD": fill("#006A4E") + circle(54, 40, 21, "#F42A41"),
    "BE": vbands([BLACK, "#FDDA24", "#EF3340"]),
    "BF": bands(["#EF2B2D", "#009E49"]) + star(60, 40, 11, GOLD),
    "BG": bands([WHITE, "#00966E", "#D62612"]),
    "BH": fill("#CE1126") + poly([(0, 0), (30, 0)] +
                                 [p for k in range(5) for p in
                                  ((48, 8 + 16 * k), (30, 16 + 16 * k))] + [(0, 80)], WHITE),
    "BJ": rect(0, 0, 48, H, "#008751") + rect(48, 0, 72, 40, GOLD) + rect(48, 40, 72, 40, "#E8112D"),
    "BM": ensign("#C8102E", shield(92, 20, 22, 32, WHITE, "#00843D") + circle(92, 32, 5, "#C8102E")),
    "BN": fill("#F7E017") + poly([(0, 8), (W, 50), (W, 64), (0, 22)], WHITE) +
          poly([(0, 22), (W, 64), (W, 74), (0, 32)], BLACK) +
          line("M44 42 Q60 60 76 42", "#CF1126", 4) + rect(58, 22, 4, 28, "#CF1126") +
          line("M48 30 V40 M72 30 V40", "#CF1126", 3),
    "BO": bands(["#D52B1E", "#F9E300", "#007934"]),
    "BR": fill("#009C3B") + poly([(60, 8), (112, 40), (60, 72), (8, 40)], "#FFDF00") +
          circle(60, 40, 17, "#002776") + line("M44 36 Q62 34 76 44", WHITE, 2.5),
    "BS": bands(["#00778B", "#FFC72C", "#00778B"]) + hoist_triangle(52, BLACK),
    "BT": halves("#FFD520", "#FF4E12") +
          line("M22 62 Q38 40 54 46 Q72 52 86 30 Q92 22 100 20", WHITE, 9, "round") +
          line("M30 58 L26 50 M50 50 L48 40 M76 42 L74 32", WHITE, 3, "round"),
    "BW": fill("#6DA9D2") + rect(0, 31, W, 18, WHITE) + rect(0, 34, W, 12, BLACK),
    "BY": bands(["#C8313E", "#C8313E", "#4AA657"]) + rect(0, 0, 14, H, WHITE) +
          "".join(poly([(7, y - 5), (12, y), (7, y + 5), (2, y)], "#C8313E")
                  for y in range(6, 80, 12)),
    "BZ": fill("#003F87") + rect(0, 0, W, 8, "#CE1126") + rect(0, 72, W, 8, "#CE1126") +
          circle(60, 40, 24, WHITE) + ring(60, 40, 20, "#3A7728", 4) +
          circle(60, 34, 6, "#3A7728") + shield(60, 38, 12, 12, "#003F87"),
    "CA": vbands(["#D80621", WHITE, "#D80621"], [1, 2, 1]) +
          poly([(60, 16), (64, 24), (69, 22), (67, 34), (74, 28), (76, 32), (82, 31), (79, 38),
                (83, 40), (71, 50), (73, 55), (61, 53), (61, 64), (59, 64), (59, 53), (47, 55),
                (49, 50), (37, 40), (41, 38), (38, 31), (44, 32), (46, 28), (53, 34), (51, 22),
                (56, 24)], "#D80621"),
    "CG": poly([(0, 0), (84, 0), (0, 80)], "#009543") +
          poly([(84, 0), (W, 0), (36, 80), (0, 80)], "#FBDE4A") +
          poly([(W, 0), (W, 80), (36, 80)], "#DC241F"),
    "CH": fill("#DA291C") + rect(52, 18, 16, 44, WHITE) + rect(38, 32, 44, 16, WHITE),
    "CI": vbands(["#F77F00", WHITE, "#009E60"]),
    "CL": bands([WHITE, "#D52B1E"]) + rect(0, 0, 40, 40, "#0039A6") + star(20, 20, 9, WHITE),
    "CM": vbands(["#007A5E", "#CE1126", GOLD]) + star(60, 40, 10, GOLD),
    "CN": fill("#DE2910") + star(22, 20, 12, "#FFDE00") +
          "".join(star(x, y, 4, "#FFDE00", turn=t) for x, y, t in
                  [(40, 8, 20), (48, 16, 45), (48, 28, 0), (40, 36, 20)]),
    "CO": bands(["#FCD116", "#FCD116", "#003893", "#CE1126"]),
    "CR": bands(["#002B7F", WHITE, "#CE1126", "#CE1126", WHITE, "#002B7F"]),
    "CU": stripes("#002A8F", WHITE, 5) + hoist_triangle(69, "#CF142B") + star(23, 40, 9, WHITE),
    "CV": fill("#003893") + rect(0, 45, W, 5, WHITE) + rect(0, 50, W, 5, "#CF2027") +
          rect(0, 55, W, 5, WHITE) + star_ring(45, 52, 17, 10, 3.2, "#F7D116"),
    "CY": fill(WHITE) +
          path("M28 36 Q40 24 58 28 Q76 26 94 16 Q88 28 80 33 Q70 44 54 43 Q40 46 28 36 Z",
               "#D57800") +
          line("M42 56 Q50 64 58 60 M78 56 Q70 64 62 60", "#4E5B31", 3, "round"),
    "CZ": bands([WHITE, "#D7141A"]) + hoist_triangle(60, "#11457E"),
    "DE": bands([BLACK, "#DD0000", "#FFCE00"]),
    "DK": nordic("#C8102E", WHITE),
    "DM": fill("#006B3F") + rect(50, 0, 7, H, "#FCD116") + rect(57, 0, 6, H, BLACK) +
          rect(63, 0, 7, H, WHITE) + rect(0, 30, W, 7, "#FCD116") + rect(0, 37, W, 6, BLACK) +
          rect(0, 43, W, 7, WHITE) + circle(60, 40, 17, "#D41C30") +
          star_ring(60, 40, 13, 10, 2.4, "#006B3F") + ellipse(60, 40, 3.5, 6, "#9C4A9C"),
    "DO": fill(WHITE) + rect(0, 0, 52, 32, "#002D62") + rect(68, 0, 52, 32, "#CE1126") +
          rect(0, 48, 52, 32, "#CE1126") + rect(68, 48, 52, 32, "#002D62") +
          shield(60, 34, 9, 12, "#002D62", "#CE1126"),
    "DZ": vbands(["#006233", WHITE]) + crescent(60, 40, 19, 5, 0, 15.5, "#D21034") +
          star(70, 40, 8, "#D21034", turn=-18),
    "EC": bands(["#FFD100", "#FFD100", "#0072CE", "#EF3340"]) +
          ellipse(60, 40, 9, 11, "#6CACE4") + ellipse(60, 45, 9, 6, "#3D8E33") +
          eagle(60, 26, 22, "#5B3A1E"),
    "EE": bands(["#0072CE", BLACK, WHITE]),
    "EG": PAN_ARAB + eagle(60, 40, 26, "#C09300"),
    "ES": bands(["#AA151B", "#F1BF00", "#AA151B"], [1, 2, 1]) +
          shield(36, 30, 12, 16, "#AA151B", edge="#F1BF00"),
    "FI": nordic(WHITE, "#002F6C"),
    "FM": fill("#75B2DD") + "".join(star(x, y, 7, WHITE) for x, y in
                                    [(60, 16), (60, 64), (38, 40), (82, 40)]),
    "FR": vbands(["#0055A4", WHITE, "#EF4135"]),
    "GA": bands(["#009E60", "#FCD116", "#3A75C4"]),
    "GB": union_jack(0, 0, W, H),
    "GD": fill("#CE1126") + poly([(10, 10), (110, 10), (60, 40)], "#FCD116") +
          poly([(10, 70), (110, 70), (60, 40)], "#FCD116") +
          poly([(10, 10), (10, 70), (60, 40)], "#007A5E") +
          poly([(110, 10), (110, 70), (60, 40)], "#007A5E") + circle(60, 40, 11, "#CE1126") +
          star(60, 40, 7, "#FCD116") +
          "".join(star(x, y, 3.6, "#FCD116") for x in (35, 60, 85) for y in (5, 75)) +
          ellipse(24, 40, 4, 6, "#FCD116", -30),
    "GH": bands(["#CE1126", "#FCD116", "#006B3F"]) + star(60, 40, 12, BLACK),
    "GM": bands(["#CE1126", WHITE, "#0C1C8C", WHITE, "#3A7728"], [6, 1, 4, 1, 6]),
    "GR": stripes("#0D5EAF", WHITE, 9) + rect(0, 0, 44.4, 44.4, "#0D5EAF") +
          rect(17.8, 0, 8.9, 44.4, WHITE) + rect(0, 17.8, 44.4, 8.9, WHITE),
    "GT": vbands(["#4997D0", WHITE, "#4997D0"]) + line("M48 44 A13 13 0 0 0 72 44", "#4A7A2C", 3) +
          line("M50 30 L70 50 M70 30 L50 50", "#8C8C8C", 2) + ellipse(60, 38, 4, 7, "#3D8E33"),
    "GW": rect(0, 0, 40, H, "#CE1126") + rect(40, 0, 80, 40, "#FCD116") +
          rect(40, 40, 80, 40, "#009E49") + star(20, 40, 10, BLACK),
    "GY": fill("#009E49") + hoist_triangle(120, WHITE) + hoist_triangle(113, "#FCD116", 4, 76) +
          hoist_triangle(60, BLACK) + hoist_triangle(54, "#CE1126", 5, 75),
    "HK": fill("#DE2910") + "".join(
        f'<g transform="rotate({72 * k} 60 40)">{ellipse(60, 29, 6.5, 12, WHITE)}'
        f'{star(60, 28, 2.2, "#DE2910")}</g>' for k in range(5)),
    "HN": bands(["#00BCE4", WHITE, "#00BCE4"]) + "".join(
        star(x, y, 4, "#00BCE4") for x, y in [(60, 40), (46, 34), (46, 46), (74, 34), (74, 46)]),
    "HR": bands(["#FF0000", WHITE, "#171796"]) +
          '<clipPath id="s"><path d="M48 24 H72 V44 Q72 56 60 60 Q48 56 48 44 Z"/></clipPath>'
          + rect(48, 24, 24, 36, WHITE) + '<g clip-path="url(#s)">' +
          "".join(rect(48 + 4.8 * i, 24 + 4.8 * j, 4.8, 4.8, "#FF0000")
                  for i in range(5) for j in range(8) if (i + j) % 2 == 0) + "</g>" +
          "".join(rect(48 + 5 * i, 17, 4, 6, "#3C8DCC") for i in range(5)),
    "HT": bands(["#00209F", "#D21034"]) + rect(44, 28, 32, 24, WHITE) +
          rect(59, 32, 2, 14, "#016A16") + circle(60, 33, 5, "#016A16") +
          rect(48, 46, 24, 3, "#016A16"),
    "HU": bands(["#CD2A3E", WHITE, "#436F4D"]),
    "ID": bands(["#CE1126", WHITE]),
    "IE": vbands(["#169B62", WHITE, "#FF883E"]),
    "IL": fill(WHITE) + rect(0, 8, W, 12, "#0038B8") + rect(0, 60, W, 12, "#0038B8") +
          line("M60 26 L72 47 L48 47 Z M60 54 L72 33 L48 33 Z", "#0038B8", 3),
    "IN": bands(["#FF9933", WHITE, "#138808"]) + ring(60, 40, 10, "#000080", 2) +
          line(" ".join(f"M{n(60 + 10 * math.cos(k * math.pi / 12))} "
                        f"{n(40 + 10 * math.sin(k * math.pi / 12))} "
                        f"L{n(60 - 10 * math.cos(k * math.pi / 12))} "
                        f"{n(40 - 10 * math.sin(k * math.pi / 12))}" for k in range(12)),
               "#000080", 0.8),
    "IQ": PAN_ARAB + line("M36 46 H84 M42 46 V34 M54 46 V36 M66 46 V34 M78 46 V38 "
                          "M46 40 Q50 36 52 42 M70 40 Q74 36 76 42", "#007A3D", 3, "round"),
    "IR": bands(["#239F40", WHITE, "#DA0000"]) +
          line("M0 25.5 H120 M0 54.5 H120", WHITE, 2, dash="3 2") +
          line("M53 31 Q47 40 54 49 M67 31 Q73 40 66 49", "#DA0000", 3, "round") +
          line("M60 29 V51", "#DA0000", 3, "round"),
    "IS": nordic("#02529C", WHITE, "#DC1E35"),
    "IT": vbands(["#009246", WHITE, "#CE2B37"]),
    "JM": fill("#009B3A") + hoist_triangle(60, BLACK) +
          poly([(W, 0), (60, 40), (W, H)], BLACK) +
          '<path d="M0 0 L120 80 M120 0 L0 80" stroke="#FED100" stroke-width="12"/>',
    "JO": bands([BLACK, WHITE, "#007A3D"]) + hoist_triangle(60, "#CE1126") +
          star(20, 40, 6, WHITE, 7, 0.45),
    "JP": fill(WHITE) + circle(60, 40, 24, "#BC002D"),
    "KE": bands([BLACK, WHITE, "#BB0000", WHITE, "#006600"], [6, 1, 6, 1, 6]) +
          line("M48 14 L72 66 M72 14 L48 66", WHITE, 2.5) + ellipse(60, 40, 10, 21, BLACK) +
          ellipse(60, 40, 5, 21, "#BB0000") + ellipse(60, 40, 2, 6, WHITE),
    "KG": fill("#E8112D") + star(60, 40, 22, "#FFEF00", 20, 0.68) + circle(60, 40, 13, "#FFEF00") +
          circle(60, 40, 9.5, "#E8112D") + line("M51 37 Q60 31 69 37 M51 43 Q60 37 69 43", "#FFEF00", 2),
    "KH": bands(["#032EA1", "#E00025", "#E00025", "#032EA1"]) +
          path("M36 54 H84 V50 H80 V42 H78 L76 34 L74 42 H70 V38 H68 L64 28 L60 18 L56 28 L52 38 "
               "H50 V42 H46 L44 34 L42 42 H40 V50 H36 Z", WHITE),
    "KN": fill("#009E49") + poly([(W, 0), (W, H), (0, H)], "#CE1126") +
          diagonal("#FCD116", 28) + diagonal(BLACK, 20) +
          star(38, 54.7, 5, WHITE) + star(82, 25.3, 5, WHITE),
    "KR": fill(WHITE) + circle(60, 40, 20, "#CD2E3A") +
          '<g transform="rotate(33.7 60 40)">' +
          path("M40 40 A10 10 0 0 0 60 40 A10 10 0 0 1 80 40 A20 20 0 0 1 40 40 Z", "#0047A0") +
          "</g>" +
          trigram(29, 19, -56.3, "111") + trigram(91, 61, -56.3, "000") +
          trigram(91, 19, 56.3, "010") + trigram(29, 61, 56.3, "101"),
    "KW": bands(["#007A3D", WHITE, "#CE1126"]) + poly([(0, 0), (30, 26.7), (30, 53.3), (0, 80)], BLACK),
    "KY": ensign("#012169", circle(90, 40, 13, WHITE) + shield(90, 31, 14, 18, "#C8102E", "#1F7FC1")),
    "KZ": fill("#00AFCA") + rays(64, 32, "#FEC50C", 24, 16, 0.72, 0.62) +
          path("M42 54 Q54 44 64 50 Q74 44 86 54 Q74 51 64 57 Q54 51 42 54 Z", "#FEC50C") +
          rect(8, 0, 5, H, "#FEC50C") +
          "".join(poly([(10.5, y - 4), (15, y), (10.5, y + 4), (6, y)], "#FEC50C")
                  for y in range(6, 80, 10)),
    "LA": bands(["#CE1126", "#002868", "#002868", "#CE1126"]) + circle(60, 40, 16, WHITE),
    "LB": bands(["#ED1C24", WHITE, WHITE, "#ED1C24"]) + rect(58, 54, 4, 6, "#00A651") +
          poly([(60, 21), (47, 35), (53, 35), (43, 45), (50, 45), (40, 56), (80, 56), (70, 45),
                (77, 45), (67, 35), (73, 35)], "#00A651"),
    "LC": fill("#65CFFF") + poly([(60, 10), (34, 72), (86, 72)], WHITE) +
          poly([(60, 16), (39, 70), (81, 70)], BLACK) + poly([(60, 42), (34, 72), (86, 72)], "#FCD116"),
    "LI": bands(["#002B7F", "#CE1126"]) +
          poly([(16, 28), (14, 14), (20, 20), (25, 10), (30, 20), (36, 14), (34, 28)], "#FFD83D") +
          circle(25, 8, 2, "#FFD83D"),
    "LK": fill("#FFBE29") + rect(4, 4, 13, 72, "#00534E") + rect(17, 4, 13, 72, "#EB7400") +
          rect(34, 4, 82, 72, "#8D153A") +
          path("M50 60 V40 Q53 29 63 31 Q69 26 72 32 H95 Q102 36 100 44 L104 60 H98 L95 49 "
               "H63 L58 60 Z", "#FFBE29") + line("M70 36 L86 22", "#FFBE29", 3),
    "LR": stripes("#BF0A30", WHITE, 11) + rect(0, 0, 36.4, 36.4, "#002868") + star(18.2, 18.2, 10, WHITE),
    "LT": bands(["#FDB913", "#006A44", "#C1272D"]),
    "LU": bands(["#EF3340", WHITE, "#00A3E0"]),
    "LV": bands(["#9E3039", WHITE, "#9E3039"], [2, 1, 2]),
    "MA": fill("#C1272D") + line("M" + " L".join(
        f"{n(60 + 17 * math.cos(math.radians(-90 + 144 * k)))} "
        f"{n(41 + 17 * math.sin(math.radians(-90 + 144 * k)))}" for k in range(5)) + " Z",
        "#006233", 3),
    "MD": vbands(["#0046AE", "#FFD200", "#CC092F"]) + eagle(60, 38, 26, "#B07E2F") +
          shield(60, 36, 9, 11, "#CC092F", "#0046AE"),
    "MG": rect(0, 0, 40, H, WHITE) + rect(40, 0, 80, 40, "#FC3D32") + rect(40, 40, 80, 40, "#007E3A"),
    "MK": fill("#D20000") + "".join(
        poly([(60, 40), a, b], "#FFE600") for a, b in
        [((0, 0), (0, 12)), ((0, 0), (16, 0)), ((52, 0), (68, 0)), ((104, 0), (120, 0)),
         ((120, 0), (120, 12)), ((120, 34), (120, 46)), ((120, 68), (120, 80)),
         ((104, 80), (120, 80)), ((52, 80), (68, 80)), ((0, 80), (16, 80)), ((0, 68), (0, 80)),
         ((0, 34), (0, 46))]) + circle(60, 40, 13, "#FFE600") + ring(60, 40, 11, "#D20000", 2),
    "ML": vbands(["#14B53A", "#FCD116", "#CE1126"]),
    "MM": bands(["#FECB00", "#34B233", "#EA2839"]) + star(60, 43, 25, WHITE),
    "MN": vbands(["#C4272F", "#015197", "#C4272F"]) + "".join([
        poly([(20, 8), (16, 16), (24, 16)], "#F9CF02"), circle(20, 21, 3.5, "#F9CF02"),
        crescent(20, 24, 6, 0, -2.5, 5, "#F9CF02"), poly([(13, 31), (27, 31), (20, 35)], "#F9CF02"),
        rect(13, 36, 14, 2.5, "#F9CF02"), circle(20, 45, 5, "#F9CF02"),
        rect(13, 52, 14, 2.5, "#F9CF02"), poly([(13, 56), (27, 56), (20, 60)], "#F9CF02"),
        rect(9, 31, 2.5, 30, "#F9CF02"), rect(28.5, 31, 2.5, 30, "#F9CF02")]),
    "MO": fill("#00785E") + ellipse(60, 40, 5, 11, WHITE) + ellipse(52, 43, 4, 9, WHITE, -40) +
          ellipse(68, 43, 4, 9, WHITE, 40) + line("M44 54 Q60 48 76 54 M46 59 H74 M50 64 H70", WHITE, 2) +
          star(60, 18, 5, "#FBD116") + "".join(star(x, y, 3, "#FBD116") for x, y in
                                               [(49, 21), (71, 21), (42, 28), (78, 28)]),
    "MR": fill("#00A95C") + rect(0, 0, W, 12, "#D01C1F") + rect(0, 68, W, 12, "#D01C1F") +
          crescent(60, 40, 18, 0, -6, 16, "#FFD700") + star(60, 32, 7, "#FFD700"),
    "MS": ensign("#012169", shield(92, 20, 22, 32, "#1F7FC1", "#00843D") + rect(91, 24, 2, 22, "#8B5A2B") +
                 rect(87, 29, 10, 2, "#8B5A2B")),
    "MT": vbands([WHITE, "#CF142B"]) + rect(14, 7, 8, 22, "#A0A0A0") + rect(7, 14, 22, 8, "#A0A0A0") +
          ring(18, 18, 5, "#CF142B", 1),
    "MU": bands(["#EA2839", "#1A206D", "#FFD500", "#00A551"]),
    "MW": rect(0, 0, W, 27, BLACK) +
          '<clipPath id="r"><rect width="120" height="26.7"/></clipPath>'
          f'<g clip-path="url(#r)">{star(60, 27, 19, "#CE1126", 31, 0.6)}{circle(60, 27, 10, "#CE1126")}</g>'
          + rect(0, 26.7, W, 26.9, "#CE1126") + rect(0, 53.3, W, 26.7, "#339E35"),
    "MX": vbands(["#006847", WHITE, "#CE1126"]) + eagle(60, 37, 24, "#8C5A2B") +
          line("M49 46 Q60 56 71 46", "#4A7A2C", 2.5) + rect(58, 45, 4, 6, "#4A7A2C"),
    "MY": stripes("#CC0001", WHITE, 14) + rect(0, 0, 60, 45.7, "#010066") +
          crescent(20, 22.8, 13, 4, 0, 11, "#FFCC00") + star(39, 22.8, 10, "#FFCC00", 14, 0.45),
    "MZ": bands(["#009739", WHITE, BLACK, WHITE, "#FCE100"], [6, 1, 6, 1, 6]) +
          hoist_triangle(50, "#D21034") + star(16, 40, 10, "#FCE100") +
          line("M10 46 L24 34 M10 34 L24 46", BLACK, 2),
    "NA": halves("#003580", "#009543") + diagonal(WHITE, 28) + diagonal("#D21034", 20) +
          rays(24, 20, "#FFCE00", 12, 12, 0.6, 0.55) + circle(24, 20, 5.5, "#003580") +
          circle(24, 20, 4.5, "#FFCE00"),
    "NE": bands(["#E05206", WHITE, "#0DB02B"]) + circle(60, 40, 8, "#E05206"),
    "NG": vbands(["#008751", WHITE, "#008751"]),
    "NI": bands(["#0067C6", WHITE, "#0067C6"]) + ring(60, 40, 9, "#C8A400", 1.6) +
          poly([(60, 33), (53, 45), (67, 45)], "#29A0E0"),
    "NL": bands(["#AE1C28", WHITE, "#21468B"]),
    "NO": nordic("#BA0C2F", WHITE, "#00205B"),
    "NZ": ensign("#012169", "".join(star(x, y, r + 1.8, WHITE) + star(x, y, r, "#C8102E") for x, y, r in
                                    [(90, 64, 6), (78, 37, 5), (90, 16, 5), (103, 32, 5)])),
    "OM": bands([WHITE, "#DB161B", "#008000"]) + rect(0, 0, 36, H, "#DB161B") +
          line("M10 10 L26 24 M26 10 L10 24", WHITE, 2) + rect(16, 7, 4, 16, WHITE),
    "PA": fill(WHITE) + rect(60, 0, 60, 40, "#DA121A") + rect(0, 40, 60, 40, "#072357") +
          star(30, 20, 9, "#072357") + star(90, 60, 9, "#DA121A"),
    "PE": vbands(["#D91023", WHITE, "#D91023"]),
    "PG": halves("#CE1126", BLACK, rising=False) +
          path("M70 36 Q82 16 102 18 Q92 24 96 28 Q86 28 80 34 L98 50 Q82 46 72 42 Z", "#FCD116") +
          "".join(star(x, y, r, WHITE) for x, y, r in
                  [(22, 42, 5), (36, 56, 5), (22, 70, 5), (10, 55, 4), (26, 58, 2.5)]),
    "PH": bands(["#0038A8", "#CE1126"]) + hoist_triangle(69, WHITE) +
          rays(23, 40, GOLD, 8, 11, 0.45, 0.5) +
          "".join(star(x, y, 3.5, GOLD) for x, y in [(6, 9), (6, 71), (57, 40)]),
    "PK": rect(0, 0, 30, H, WHITE) + rect(30, 0, 90, H, "#01411C") +
          crescent(75, 42, 20, 6, -5, 17, WHITE) + star(87, 31, 7, WHITE, turn=30),
    "PL": bands([WHITE, "#DC143C"]),
    "PT": rect(0, 0, 48, H, "#006600") + rect(48, 0, 72, H, "#FF0000") + ring(48, 40, 14, "#FFE900", 3) +
          shield(48, 30, 15, 19, WHITE, edge="#FF0000") + circle(48, 38, 2.5, "#003399"),
    "PW": fill("#0099FF") + circle(52, 40, 19, "#FFDE00"),
    "PY": bands(["#D52B1E", WHITE, "#0038A8"]) + ring(60, 40, 8, "#3D8E33", 2) +
          star(60, 40, 4, "#F9D616"),
    "QA": fill("#8A1538") + poly([(0, 0), (30, 0)] + [p for k in range(9) for p in
                                                      ((44, (k + 0.5) * 80 / 9), (30, (k + 1) * 80 / 9))] +
                                 [(0, 80)], WHITE),
    "RO": vbands(["#002B7F", "#FCD116", "#CE1126"]),
    "RS": bands(["#C6363C", "#0C4076", WHITE]) + shield(40, 22, 20, 32, "#C6363C", edge="#EDB92E") +
          eagle(40, 38, 18, WHITE) + poly([(33, 21), (34, 15), (40, 18), (46, 15), (47, 21)], "#EDB92E"),
    "RU": bands([WHITE, "#0039A6", "#D52B1E"]),
    "RW": rect(0, 0, W, 40, "#00A1DE") + rect(0, 40, W, 20, "#FAD201") + rect(0, 60, W, 20, "#20603D") +
          rays(100, 16, "#E5BE01", 24, 11, 0.7, 0.6) + circle(100, 16, 5.5, "#00A1DE") +
          circle(100, 16, 4.5, "#E5BE01"),
    "SA": fill("#006C35") +
          line("M28 32 Q34 24 40 32 T52 32 T64 32 T76 32 T88 32 M34 22 V30 M58 20 V30 M82 22 V30",
               WHITE, 3.5, "round") + line("M30 52 H88", WHITE, 3.5, "round") + rect(86, 47, 3, 10, WHITE),
    "SB": halves("#0051BA", "#215B33") + diagonal("#FCD116", 8) +
          "".join(star(x, y, 4.5, WHITE) for x, y in [(14, 10), (34, 10), (24, 20), (14, 30), (34, 30)]),
    "SC": poly([(0, 80), (0, 0), (40, 0)], "#003F87") + poly([(0, 80), (40, 0), (80, 0)], "#FCD856") +
          poly([(0, 80), (80, 0), (W, 0), (W, 26.7)], "#D62828") +
          poly([(0, 80), (W, 26.7), (W, 53.3)], WHITE) + poly([(0, 80), (W, 53.3), (W, H)], "#007A3D"),
    "SD": bands(["#D21034", WHITE, BLACK]) + hoist_triangle(40, "#007229"),
    "SE": nordic("#006AA7", "#FECC00"),
    "SG": bands(["#EF3340", WHITE]) + crescent(24, 20, 12, 4, 0, 11, WHITE) +
          "".join(star(37 + 7 * math.cos(math.radians(-90 + 72 * k)),
                       20 + 7 * math.sin(math.radians(-90 + 72 * k)), 2.8, WHITE) for k in range(5)),
    "SI": bands([WHITE, "#005DA4", "#ED1C24"]) + shield(34, 13, 16, 24, "#005DA4", edge="#ED1C24") +
          poly([(28, 31), (34, 19), (40, 31)], WHITE) +
          "".join(star(x, y, 1.7, "#FFDD00") for x, y in [(30.5, 16.5), (37.5, 16.5), (34, 19.5)]),
    "SK": bands([WHITE, "#0B4EA2", "#EE1C25"]) + shield(39, 16, 26, 46, "#EE1C25", edge=WHITE) +
          rect(37, 21, 4, 26, WHITE) + rect(31, 27, 16, 3, WHITE) + rect(29, 34, 20, 3, WHITE) +
          path("M28 48 Q33.5 42 39 48 Q44.5 42 50 48 V51 Q46 57 39 59 Q32 57 28 51 Z", "#0B4EA2"),
    "SL": bands(["#1EB53A", WHITE, "#0072C6"]),
    "SN": vbands(["#00853F", "#FDEF42", "#E31B23"]) + star(60, 40, 10, "#00853F"),
    "SR": bands(["#377E3F", WHITE, "#B40A2D", WHITE, "#377E3F"], [2, 1, 4, 1, 2]) +
          star(60, 40, 12, "#ECC81D"),
    "ST": bands(["#12AD2B", "#FFCE00", "#12AD2B"], [2, 3, 2]) + hoist_triangle(36, "#D21034") +
          star(62, 40, 7, BLACK) + star(92, 40, 7, BLACK),
    "SV": bands(["#0047AB", WHITE, "#0047AB"]) + ring(60, 40, 9, "#C8A400", 1.6) +
          poly([(60, 33), (53, 45), (67, 45)], "#3D8E33") +
          line("M49 45 Q60 54 71 45", "#3D8E33", 2),
    "SZ": bands(["#3E5EB9", "#FFD900", "#B10C0C", "#FFD900", "#3E5EB9"], [3, 1, 12, 1, 3]) +
          line("M20 37 H100 M24 43 H96", "#FFD900", 2) + ellipse(60, 40, 20, 11, WHITE) +
          path("M60 29 A20 11 0 0 0 60 51 Z", BLACK),
    "TC": ensign("#012169", shield(92, 20, 22, 32, "#FFD100") + circle(86, 30, 3, "#F18A00") +
                 circle(98, 30, 3, "#C8102E") + rect(90, 36, 4, 10, "#00843D")),
    "TD": vbands(["#002664", "#FECB00", "#C60C30"]),
    "TG": stripes("#006A4E", "#FFCE00", 5) + rect(0, 0, 48, 48, "#D21034") + star(24, 24, 13, WHITE),
    "TH": bands(["#A51931", "#F4F5F8", "#2D2A4A", "#2D2A4A", "#F4F5F8", "#A51931"]),
    "TJ": bands(["#CC0000", WHITE, "#006600"], [2, 3, 2]) +
          poly([(53, 47), (67, 47), (68, 40), (64, 43), (60, 37), (56, 43), (52, 40)], "#F8C300") +
          "".join(star(60 + 12 * math.cos(math.pi + k * math.pi / 6),
                       44 + 12 * math.sin(math.pi + k * math.pi / 6), 2.2, "#F8C300")
                  for k in range(7)),
    "TM": fill("#00843D") + rect(12, 0, 22, H, "#D22630") +
          "".join(poly([(23, y - 6), (30, y), (23, y + 6), (16, y)], "#F4C300") +
                  circle(23, y, 2.2, WHITE) for y in range(9, 80, 16)) +
          crescent(48, 18, 9, 3, 0, 8, WHITE) +
          "".join(star(x, y, 2.5, WHITE) for x, y in
                  [(58, 10), (65, 13), (59, 18), (66, 21), (58, 26)]),
    "TN": fill("#E70013") + circle(60, 40, 20, WHITE) + crescent(59, 40, 15, 4, 0, 12, "#E70013") +
          star(64, 40, 8, "#E70013", turn=-18),
    "TR": fill("#E30A17") + crescent(46, 40, 20, 5, 0, 16, WHITE) + star(74, 40, 10, WHITE, turn=-90),
    "TT": fill("#CE1126") + diagonal(WHITE, 30, rising=False) + diagonal(BLACK, 22, rising=False),
    "TW": fill("#FE0000") + rect(0, 0, 60, 40, "#000095") + rays(30, 20, WHITE, 12, 13, 0.6, 0.5) +
          circle(30, 20, 6.5, "#000095") + circle(30, 20, 5.5, WHITE),
    "TZ": halves("#1EB53A", "#00A3DD") + diagonal("#FCD116", 28) + diagonal(BLACK, 20),
    "UA": bands(["#0057B7", "#FFD700"]),
    "UG": bands([BLACK, "#FCDC04", "#D90000"] * 2) +
          circle(60, 40, 14, WHITE) + path("M55 49 Q53 40 60 38 Q67 38 65 47 Z", "#9CA69C") +
          line("M60 38 V30 M58 49 V55 M62 49 V55", BLACK, 2) + circle(61, 29, 2.5, BLACK) +
          circle(62, 26.5, 1.8, "#D90000"),
    "US": stripes("#B22234", WHITE, 13) + rect(0, 0, 48, 43, "#3C3B6E") + US_STARS,
    "UY": stripes(WHITE, "#0038A8", 9) + rect(0, 0, 44.4, 44.4, WHITE) +
          rays(22.2, 22.2, "#FCD116", 16, 14, 0.6, 0.5),
    "UZ": rect(0, 0, W, 26, "#0099B5") + rect(0, 26, W, 2, "#CE1126") + rect(0, 28, W, 24, WHITE) +
          rect(0, 52, W, 2, "#CE1126") + rect(0, 54, W, 26, "#1EB53A") +
          crescent(18, 13, 9, 3, 0, 8, WHITE) +
          "".join(star(x, y, 1.9, WHITE) for y, xs in
                  [(6, (40, 46, 52)), (12.5, (34, 40, 46, 52)), (19, (28, 34, 40, 46, 52))] for x in xs),
    "VC": vbands(["#0072C6", "#FCD116", "#009E60"], [1, 2, 1]) +
          "".join(poly([(x, y - 9), (x + 6, y), (x, y + 9), (x - 6, y)], "#009E60")
                  for x, y in [(49, 30), (71, 30), (60, 48)]),
    "VE": bands(["#FFCC00", "#00247D", "#CF142B"]) +
          "".join(star(60 + 19 * math.cos(math.radians(a)), 56 + 19 * math.sin(math.radians(a)),
                       2.8, WHITE) for a in [198 + k * 144 / 7 for k in range(8)]),
    "VG": ensign("#012169", shield(92, 20, 22, 32, "#00843D", edge=WHITE) + rect(90, 26, 4, 16, WHITE) +
                 circle(92, 25, 2.5, WHITE)),
    "VN": fill("#DA251D") + star(60, 41, 20, "#FFFF00"),
    "YE": PAN_ARAB,
    "ZA": bands(["#E03C31", "#001489"]) +
          line("M0 0 L60 40 L0 80 M60 40 H120", WHITE, 20, join="miter") +
          line("M0 0 L60 40 L0 80 M60 40 H120", "#007749", 13, join="miter") +
          poly([(0, 7.8), (48.3, 40), (0, 72.2)], "#FFB81C") + poly([(0, 12.6), (41.1, 40), (0, 67.4)], BLACK),
    "ZM": fill("#198A00") + rect(78, 32, 14, 48, "#DE2010") + rect(92, 32, 14, 48, BLACK) +
          rect(106, 32, 14, 48, "#EF7D00") +
          path("M84 22 Q91 10 99 19 Q107 10 114 22 Q106 19 99 27 Q92 19 84 22 Z", "#EF7D00"),
    "ZW": bands(["#319B42", "#FFD200", "#DE2010", BLACK, "#DE2010", "#FFD200", "#319B42"]) +
          hoist_triangle(48, BLACK) + hoist_triangle(44.5, WHITE, 2.5, 77.5) +
          star(16, 40, 9, "#DE2010") + path("M12 38 L18 35 L19 44 L14 47 Z", "#FFD200"),
    # The neutral flag: a code without its own.
    "UN": fill("#4B92DB") + ring(60, 40, 22, WHITE, 4),
}


def nepal():
    """The one flag that is no rectangle: two pennants, drawn without the frame."""
    x = 28
    outline = [(0, 0), (58, 44), (22, 44), (64, 80), (0, 80)]
    d = "M" + " L".join(f"{n(x + a)} {n(b)}" for a, b in outline) + " Z"
    return (f'<path d="{d}" fill="#DC143C" stroke="#003893" stroke-width="4" '
            'stroke-linejoin="miter"/>' +
            crescent(x + 15, 26, 8, 0, -4, 7.5, WHITE) + circle(x + 15, 29, 4, WHITE) +
            rays(x + 15, 62, WHITE, 12, 8, 0.6, 0.55))


FRAME = (f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" fill="none" stroke="{INK}" '
         'stroke-opacity="0.4" stroke-width="2"/>')


def write(code, body):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n{body}\n</svg>\n')
    with open(os.path.join(HERE, f"flag_{code}.svg"), "w") as f:
        f.write(text)


def flags():
    for code, body in FLAGS.items():
        write(code, body + FRAME)
    write("NP", nepal())


def contact_sheet(file, width):
    """All flags in rows at `width` px, labelled, to look over by eye."""
    bodies = dict(FLAGS, NP=nepal())
    h, cols = width * H / W, 12
    out = []
    for k, code in enumerate(sorted(bodies)):
        x, y = 8 + (k % cols) * (width + 8), 8 + (k // cols) * (h + 22)
        out.append(f'<svg x="{n(x)}" y="{n(y)}" width="{n(width)}" height="{n(h)}" '
                   f'viewBox="0 0 {W} {H}">{bodies[code]}{FRAME if code != "NP" else ""}</svg>'
                   f'<text x="{n(x)}" y="{n(y + h + 15)}" font-family="sans-serif" '
                   f'font-size="13" fill="{INK}">{code}</text>')
    rows = (len(bodies) + cols - 1) // cols
    sw, sh = 8 + cols * (width + 8), 8 + rows * (h + 22)
    with open(file, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(sw)}" height="{n(sh)}">'
                f'<rect width="{n(sw)}" height="{n(sh)}" fill="#E8ECF0"/>{"".join(out)}</svg>\n')


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 4 and sys.argv[1] == "--sheet":
        contact_sheet(sys.argv[2], float(sys.argv[3]))
    else:
        flags()
