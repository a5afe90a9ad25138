#!/usr/bin/env python3
"""Draws the tower pictures (five levels each), their projectiles and the new tower card icons.

Run from anywhere: python3 assets/sprites/towers/make_tower_art.py. Output is deterministic.
Style: 256x256 towers standing on a soft ground ellipse, flat fills, a dark outline (#231c2b,
width 6). A level adds bands, stonework, gold trim and pennants, and grows the weapon on top.
MUZZLES lists, per picture, the pixel where the weapon's shots leave it (content/towers.json
places the projectile spawn points there).
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.dirname(HERE)
INK = "#231c2b"
GOLD = "#ffd34d"
STONE = ["#9aa3b4", "#9ea7b8", "#a4adbf", "#aab3c6", "#b1bacd"]
OUTLINE = f'stroke="{INK}" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"'
THIN = f'stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'

MUZZLES = {}


def f(v):
    """A coordinate with at most one decimal, so the files stay short and stable."""
    r = round(v, 1)
    return str(int(r)) if r == int(r) else str(r)


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n' + "\n".join("  " + line for line in body) + "\n</svg>\n")


def write(folder, name, text):
    path = os.path.join(SPRITES, folder, name + ".svg")
    with open(path, "w") as out:
        out.write(text)


# ---- the tower body, shared by every tower ----

def body(level, accent):
    """Stone tower of `level` (0..4): one band per level, stonework from 1, studded door from 2,
    buttresses and gold caps from 3, pennants from 4."""
    stone = STONE[level]
    out = ['<ellipse cx="128" cy="244" rx="60" ry="8" fill="#000000" fill-opacity="0.25"/>']
    if level >= 3:
        out.append(f'<path d="M66 244 L80 196 L92 244 Z" fill="{stone}" {OUTLINE}/>')
        out.append(f'<path d="M190 244 L176 196 L164 244 Z" fill="{stone}" {OUTLINE}/>')
    out.append(f'<path d="M76 244 L86 120 L170 120 L180 244 Z" fill="{stone}" {OUTLINE}/>')
    for x in (82, 114, 146):
        out.append(f'<rect x="{x}" y="100" width="24" height="24" fill="{stone}" {OUTLINE}/>')
        if level >= 3:
            out.append(f'<rect x="{x + 3}" y="103" width="18" height="5" fill="{GOLD}"/>')
    if level >= 1:
        for x1, y, x2 in ((92, 206, 104), (150, 214, 164), (96, 226, 108), (148, 196, 158)):
            out.append(f'<path d="M{x1} {y} H{x2}" stroke="{INK}" stroke-opacity="0.35" stroke-width="3" '
                       'stroke-linecap="round"/>')
    for i in range(level + 1):
        y = 136 + 12 * i
        out.append(f'<rect x="{84 - i}" y="{y}" width="{88 + 2 * i}" height="8" fill="{accent}"/>')
    out.append(f'<rect x="112" y="180" width="32" height="64" rx="14" fill="#5a3e2f" {OUTLINE}/>')
    if level >= 2:
        out.append(f'<path d="M128 186 V240" stroke="{INK}" stroke-opacity="0.5" stroke-width="3"/>')
        for x, y in ((119, 200), (137, 200), (119, 224), (137, 224)):
            out.append(f'<circle cx="{x}" cy="{y}" r="2.5" fill="{INK}"/>')
        out.append(f'<circle cx="128" cy="176" r="6" fill="{accent}" {THIN}/>')
    if level >= 4:
        for x, d in ((72, -1), (184, 1)):
            out.append(f'<path d="M{x} 132 V66" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
            out.append(f'<path d="M{x} 68 L{x + 30 * d} 77 L{x} 88 Z" fill="{accent}" {THIN}/>')
    return out


def aura(level, color, cx, cy, r):
    """The glow behind the weapon of the top levels."""
    if level < 4:
        return []
    return [f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{color}" fill-opacity="0.35"/>']


# ---- weapons on top (each returns its elements and the muzzle pixel) ----

def bow(level):
    g = 0.8 + 0.1 * level
    half, top = 28 * g, 104 - 66 * g
    tip = 104 - 55 * g
    out = aura(level, "#fff2c0", 128, 72, 40)
    out += [f'<path d="M{f(128 - half)} 104 Q128 {f(top)} {f(128 + half)} 104" fill="none" stroke="{INK}" stroke-width="12"/>',
            f'<path d="M{f(128 - half)} 104 Q128 {f(top)} {f(128 + half)} 104" fill="none" stroke="#c9a46a" stroke-width="6"/>',
            f'<path d="M128 104 V{f(tip + 8)}" stroke="{INK}" stroke-width="6"/>',
            f'<path d="M120 {f(tip + 8)} L128 {f(tip - 12)} L136 {f(tip + 8)} Z" fill="#c9d1dc" {THIN}/>']
    return out, (128, tip - 12)


def crossbow(level):
    bolts = [2, 2, 3, 3, 4][level]
    g = 0.85 + 0.08 * level
    half = 44 * g
    out = aura(level, "#bfe3ff", 128, 70, 44)
    out.append(f'<rect x="118" y="{f(104 - 54 * g)}" width="20" height="{f(54 * g + 2)}" rx="4" fill="#7a5230" {OUTLINE}/>')
    out.append(f'<path d="M{f(128 - half)} 86 Q128 {f(86 - 30 * g)} {f(128 + half)} 86" fill="none" stroke="{INK}" stroke-width="13"/>')
    out.append(f'<path d="M{f(128 - half)} 86 Q128 {f(86 - 30 * g)} {f(128 + half)} 86" fill="none" stroke="#6d7c93" stroke-width="7"/>')
    out.append(f'<path d="M{f(128 - half)} 86 L128 94 L{f(128 + half)} 86" fill="none" stroke="#f4e6c4" stroke-width="2"/>')
    spacing = 12
    tip = 104 - 76 * g
    for i in range(bolts):
        x = 128 + (i - (bolts - 1) / 2) * spacing
        out.append(f'<path d="M{f(x)} 96 V{f(tip + 6)}" stroke="{INK}" stroke-width="6"/>')
        out.append(f'<path d="M{f(x)} 96 V{f(tip + 6)}" stroke="#b07a3c" stroke-width="2"/>')
        out.append(f'<path d="M{f(x - 5)} {f(tip + 8)} L{f(x)} {f(tip - 6)} L{f(x + 5)} {f(tip + 8)} Z" fill="#8fd3ff" {THIN}/>')
    return out, (128, tip - 6)


def blunderbuss(level):
    g = 0.8 + 0.08 * level
    mouth = 20 * g + 6 * level
    top = 104 - 80 * g
    out = aura(level, "#ffcf8a", 128, 64, 46)
    out.append(f'<path d="M116 104 L118 {f(top + 26)} L{f(128 - mouth)} {f(top)} L{f(128 + mouth)} {f(top)} '
               f'L138 {f(top + 26)} L140 104 Z" fill="#8c6a3c" {OUTLINE}/>')
    out.append(f'<ellipse cx="128" cy="{f(top)}" rx="{f(mouth)}" ry="7" fill="{INK}"/>')
    for i in range(min(level, 3)):
        y = top + 34 + 14 * i
        out.append(f'<rect x="115" y="{f(y)}" width="26" height="6" rx="2" fill="#c9a46a" {THIN}/>')
    if level >= 2:
        for dx in (-1, 1):
            out.append(f'<circle cx="{f(128 + dx * mouth * 0.55)}" cy="{f(top - 10)}" r="4" fill="#3b3b45"/>')
    return out, (128, top)


def disc_launcher(level):
    g = 0.8 + 0.07 * level
    r = 24 * g
    cy = 104 - 22 - r
    out = aura(level, "#d0f0ff", 128, cy, r + 16)
    out.append(f'<path d="M112 104 L122 {f(cy)} L134 {f(cy)} L144 104 Z" fill="#7a5230" {OUTLINE}/>')
    teeth = 6 + level
    pts = []
    for i in range(teeth * 2):
        a = math.pi * i / teeth
        rr = r + (7 if i % 2 == 0 else 0)
        pts.append(f"{f(128 + rr * math.cos(a))} {f(cy + rr * math.sin(a))}")
    out.append(f'<path d="M{" L".join(pts)} Z" fill="#c9d1dc" {OUTLINE}/>')
    out.append(f'<circle cx="128" cy="{f(cy)}" r="{f(r * 0.45)}" fill="{["#4a90d9", "#4a90d9", "#38b0c8", "#2fc3a0", GOLD][level]}" {THIN}/>')
    out.append(f'<circle cx="128" cy="{f(cy)}" r="4" fill="{INK}"/>')
    return out, (128, cy)


def owl(cx, cy, s, eyes="#ffd34d"):
    """An owl sitting upright, `s` its scale (1 = 60 px tall)."""
    return [f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(22 * s)}" ry="{f(28 * s)}" fill="#8a6242" {OUTLINE}/>',
            f'<path d="M{f(cx - 18 * s)} {f(cy - 22 * s)} L{f(cx - 14 * s)} {f(cy - 38 * s)} L{f(cx - 4 * s)} {f(cy - 26 * s)} Z" fill="#8a6242" {THIN}/>',
            f'<path d="M{f(cx + 18 * s)} {f(cy - 22 * s)} L{f(cx + 14 * s)} {f(cy - 38 * s)} L{f(cx + 4 * s)} {f(cy - 26 * s)} Z" fill="#8a6242" {THIN}/>',
            f'<ellipse cx="{f(cx)}" cy="{f(cy + 8 * s)}" rx="{f(13 * s)}" ry="{f(15 * s)}" fill="#e8d2a8"/>',
            f'<circle cx="{f(cx - 9 * s)}" cy="{f(cy - 10 * s)}" r="{f(8 * s)}" fill="{eyes}" {THIN}/>',
            f'<circle cx="{f(cx + 9 * s)}" cy="{f(cy - 10 * s)}" r="{f(8 * s)}" fill="{eyes}" {THIN}/>',
            f'<circle cx="{f(cx - 9 * s)}" cy="{f(cy - 10 * s)}" r="{f(3 * s)}" fill="{INK}"/>',
            f'<circle cx="{f(cx + 9 * s)}" cy="{f(cy - 10 * s)}" r="{f(3 * s)}" fill="{INK}"/>',
            f'<path d="M{f(cx - 4 * s)} {f(cy - 3 * s)} L{f(cx)} {f(cy + 4 * s)} L{f(cx + 4 * s)} {f(cy - 3 * s)} Z" fill="#f0a030"/>']


def roost(level):
    g = 0.8 + 0.06 * level
    out = aura(level, "#ffe9a8", 128, 64, 46)
    out.append(f'<path d="M100 92 H156" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>')
    out.append(f'<path d="M100 92 H156" stroke="#7a5230" stroke-width="6" stroke-linecap="round"/>')
    out.append(f'<path d="M128 104 V92" stroke="{INK}" stroke-width="8"/>')
    if level >= 3:
        out += owl(96, 72, 0.55, "#ffe27a")
    if level >= 4:
        out += owl(160, 72, 0.55, "#ffe27a")
    cy = 92 - 30 * g
    out += owl(128, cy, g, [GOLD, GOLD, "#ffb347", "#ffb347", "#ff8c42"][level])
    return out, (128, cy - 20 * g)


def obelisk(level):
    g = 0.8 + 0.06 * level
    top = 104 - 50 * g
    orb_y = top - 22 * g
    orb_r = 13 * g + 2 * level
    out = aura(level, "#b05cff", 128, orb_y, orb_r + 22)
    out.append(f'<path d="M108 104 L118 {f(top)} L128 {f(top - 8)} L138 {f(top)} L148 104 Z" fill="#3d2a5c" {OUTLINE}/>')
    for i in range(min(level + 1, 4)):
        y = 98 - 10 * i
        out.append(f'<path d="M{f(116 + 2 * i)} {y} H{f(140 - 2 * i)}" stroke="#b05cff" stroke-width="3"/>')
    for i in range(level):
        a = 2 * math.pi * i / max(level, 1)
        x, y = 128 + (orb_r + 12) * math.cos(a), orb_y + (orb_r + 8) * math.sin(a)
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="4" fill="#d9a8ff" {THIN}/>')
    out.append(f'<circle cx="128" cy="{f(orb_y)}" r="{f(orb_r + 6)}" fill="#7a3cc8" fill-opacity="0.4"/>')
    out.append(f'<circle cx="128" cy="{f(orb_y)}" r="{f(orb_r)}" fill="#2a1640" {OUTLINE}/>')
    out.append(f'<circle cx="{f(128 - orb_r * 0.3)}" cy="{f(orb_y - orb_r * 0.3)}" r="{f(orb_r * 0.35)}" fill="#b05cff"/>')
    return out, (128, orb_y)


def barrel(level):
    g = 0.8 + 0.07 * level
    w, h = 34 * g, 76 * g
    top = 100 - h
    out = aura(level, "#ffb040", 128, 60, 44)
    out.append(f'<path d="M128 100 V40" stroke="{INK}" stroke-width="5"/>')
    out.append(f'<rect x="{f(128 - w / 2)}" y="{f(top)}" width="{f(w)}" height="{f(h)}" rx="8" fill="#4a4f5e" {OUTLINE}/>')
    for i in range(min(level, 3)):
        y = top + 14 + 16 * i
        out.append(f'<rect x="{f(128 - w / 2 - 3)}" y="{f(y)}" width="{f(w + 6)}" height="6" fill="{GOLD if level >= 3 else "#6b7080"}" {THIN}/>')
    out.append(f'<ellipse cx="128" cy="{f(top)}" rx="{f(w / 2 + 3)}" ry="7" fill="{INK}"/>')
    out.append(f'<circle cx="128" cy="100" r="{f(22 + 2 * level)}" fill="#8c95a3" {OUTLINE}/>')
    return out, (128, top)


def mortar(level):
    g = 0.8 + 0.07 * level
    w = 52 * g
    top = 100 - 40 * g
    out = aura(level, "#ffd080", 128, 70, 46)
    out.append(f'<path d="M{f(128 - w / 2 + 6)} 104 L{f(128 - w / 2)} {f(top)} L{f(128 + w / 2)} {f(top)} L{f(128 + w / 2 - 6)} 104 Z" fill="#5b6170" {OUTLINE}/>')
    out.append(f'<ellipse cx="128" cy="{f(top)}" rx="{f(w / 2 + 4)}" ry="9" fill="#6b7080" {OUTLINE}/>')
    out.append(f'<ellipse cx="128" cy="{f(top)}" rx="{f(w / 2 - 6)}" ry="5" fill="{INK}"/>')
    for i in range(level):
        out.append(f'<path d="M{f(128 - w / 2 + 2)} {f(top + 12 + 9 * i)} H{f(128 + w / 2 - 2)}" stroke="{GOLD if level >= 3 else "#8c95a3"}" stroke-width="4"/>')
    shells = [0, 1, 1, 2, 3][level]
    for i in range(shells):
        x = [96, 160, 86][i]
        out.append(f'<circle cx="{x}" cy="96" r="9" fill="#3b3f4a" {THIN}/>')
        out.append(f'<path d="M{x} 87 V80" stroke="#e94f37" stroke-width="3"/>')
    return out, (128, top)


def brazier(level):
    g = 0.8 + 0.08 * level
    out = aura(level, "#ff8a2b", 128, 64, 46)
    out.append(f'<path d="M104 104 L98 86 H158 L152 104 Z" fill="#5b6170" {OUTLINE}/>')
    h = 52 * g + 4 * level
    w = 26 * g
    base = 86
    out.append(f'<path d="M{f(128 - w)} {base} Q{f(128 - w - 8)} {f(base - h * 0.5)} {f(128 - w * 0.3)} {f(base - h * 0.75)} '
               f'Q{f(128 - w * 0.2)} {f(base - h * 0.55)} 128 {f(base - h)} Q{f(128 + w * 0.5)} {f(base - h * 0.7)} {f(128 + w * 0.45)} {f(base - h * 0.5)} '
               f'Q{f(128 + w + 6)} {f(base - h * 0.6)} {f(128 + w)} {base} Z" fill="#ff8a2b" {OUTLINE}/>')
    out.append(f'<path d="M{f(128 - w * 0.5)} {base} Q128 {f(base - h * 0.75)} {f(128 + w * 0.5)} {base} Z" fill="#ffd34d"/>')
    if level >= 2:
        out.append(f'<path d="M{f(128 - w * 0.2)} {base} Q128 {f(base - h * 0.4)} {f(128 + w * 0.2)} {base} Z" fill="#fff6c8"/>')
    return out, (128, base - 6)


def spire(level):
    g = 0.8 + 0.06 * level
    orb_y = 104 - 58 * g
    orb_r = 16 * g + 2 * level
    out = aura(level, "#c8b8ff", 128, orb_y, orb_r + 20)
    out.append(f'<path d="M122 104 L126 {f(orb_y)} H130 L134 104 Z" fill="#6b7080" {OUTLINE}/>')
    for i in range(level):
        a = math.pi * (0.2 + 0.6 * i / max(level - 1, 1))
        x2, y2 = 128 - (orb_r + 16) * math.cos(a), orb_y - (orb_r + 12) * math.sin(a)
        out.append(f'<path d="M128 {f(orb_y)} L{f((128 + x2) / 2 + 5)} {f((orb_y + y2) / 2)} L{f(x2)} {f(y2)}" '
                   f'fill="none" stroke="#fff6a0" stroke-width="3" stroke-linecap="round"/>')
    out.append(f'<circle cx="128" cy="{f(orb_y)}" r="{f(orb_r)}" fill="#6a3cc8" {OUTLINE}/>')
    s = orb_r / 16
    out.append(f'<path d="M{f(130 + 2 * s)} {f(orb_y - 11 * s)} L{f(121 * 1 + 0)} {f(orb_y + 2 * s)} H{f(129)} '
               f'L{f(125)} {f(orb_y + 12 * s)} L{f(136)} {f(orb_y - 2 * s)} H{f(128)} Z" fill="#ffe14d" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    return out, (128, orb_y)


def crystal(level):
    g = 0.8 + 0.07 * level
    h, w = 30 * g + 3 * level, 16 * g + level
    cy = 96 - h
    out = aura(level, "#bff0ff", 128, cy, 42)
    if level >= 2:
        for dx in (-1, 1):
            out.append(f'<path d="M{f(128 + dx * 26)} 100 L{f(128 + dx * 20)} 80 L{f(128 + dx * 30)} 66 L{f(128 + dx * 36)} 80 Z" fill="#a8e6ff" {THIN}/>')
    out.append(f'<path d="M128 {f(cy - h)} L{f(128 + w)} {f(cy)} L128 {f(cy + h * 0.8)} L{f(128 - w)} {f(cy)} Z" fill="#d6f4ff" {OUTLINE}/>')
    out.append(f'<path d="M128 {f(cy - h)} L128 {f(cy + h * 0.8)}" stroke="#7fc8e8" stroke-width="3"/>')
    out.append(f'<path d="M{f(128 - w * 0.45)} {f(cy - h * 0.2)} L128 {f(cy - h * 0.75)}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
    return out, (128, cy - h * 0.6)


# The towers: file prefix, band colour, weapon.
TOWERS = [
    ("archer", "#8a5a2b", bow),
    ("twinbolt", "#4a7fb5", crossbow),
    ("scatter", "#c07a2c", blunderbuss),
    ("ricochet", "#2f9fa0", disc_launcher),
    ("owl", "#6d8f3a", roost),
    ("void", "#7a3cc8", obelisk),
    ("cannon", "#b08d3a", barrel),
    ("mortar", "#a04a3a", mortar),
    ("flame", "#c8372d", brazier),
    ("lightning", "#6a4cc8", spire),
    ("frost", "#3f86d0", crystal),
]


def draw_towers():
    for prefix, accent, weapon in TOWERS:
        for level in range(5):
            parts, muzzle = weapon(level)
            elements = body(level, accent) + parts
            name = f"{prefix}_{level + 1}"
            write("towers", name, svg(256, 256, elements))
            MUZZLES[name] = (round(muzzle[0], 1), round(muzzle[1], 1))


# ---- card icons: the weapon on a badge of the tower's colour ----

def draw_icons():
    for prefix, accent, weapon in TOWERS:
        if prefix in ("archer", "cannon", "flame", "lightning", "frost"):
            continue  # drawn before these towers had their five-level art
        parts, _ = weapon(2)
        elements = [f'<circle cx="64" cy="64" r="58" fill="{accent}" {OUTLINE}/>',
                    '<circle cx="64" cy="64" r="48" fill="none" stroke="#f4e6c4" stroke-width="4" stroke-opacity="0.6"/>',
                    '<g transform="translate(-12.8 9.6) scale(0.6)">'] + ["  " + p for p in parts] + ["</g>"]
        write("cards", prefix, svg(128, 128, elements))


# ---- projectiles: drawn pointing up (the direction of flight) ----

def draw_projectiles():
    write("projectiles", "tower_arrow", svg(32, 128, [
        f'<path d="M16 120 V30" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>',
        '<path d="M16 120 V30" stroke="#b07a3c" stroke-width="4" stroke-linecap="round"/>',
        f'<path d="M6 34 L16 4 L26 34 Z" fill="#c9d1dc" {THIN}/>',
        f'<path d="M6 124 L16 104 L26 124 L16 116 Z" fill="#e94f37" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>']))
    write("projectiles", "bolt", svg(32, 96, [
        f'<path d="M16 90 V26" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>',
        '<path d="M16 90 V26" stroke="#6d7c93" stroke-width="5" stroke-linecap="round"/>',
        f'<path d="M5 30 L16 4 L27 30 Z" fill="#8fd3ff" {THIN}/>',
        f'<path d="M8 92 L16 78 L24 92 Z" fill="#f4e6c4" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>']))
    write("projectiles", "pellet", svg(64, 64, [
        f'<circle cx="32" cy="32" r="24" fill="#4a4f5e" {OUTLINE}/>',
        '<circle cx="24" cy="24" r="8" fill="#c9d1dc"/>']))
    pts = []
    for i in range(16):
        a = math.pi * i / 8
        rr = 28 if i % 2 == 0 else 20
        pts.append(f"{f(32 + rr * math.cos(a))} {f(32 + rr * math.sin(a))}")
    write("projectiles", "disc", svg(64, 64, [
        f'<path d="M{" L".join(pts)} Z" fill="#c9d1dc" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
        f'<circle cx="32" cy="32" r="10" fill="#2fc3a0" {THIN}/>',
        '<circle cx="32" cy="32" r="3" fill="#231c2b"/>']))
    write("projectiles", "owl", svg(96, 96, [
        f'<path d="M48 40 Q20 30 4 52 Q22 50 30 60 Q38 56 48 62 Q58 56 66 60 Q74 50 92 52 Q76 30 48 40 Z" fill="#8a6242" {THIN}/>',
        f'<ellipse cx="48" cy="52" rx="14" ry="26" fill="#a07652" {THIN}/>',
        f'<circle cx="48" cy="26" r="14" fill="#8a6242" {THIN}/>',
        f'<circle cx="42" cy="24" r="5" fill="#ffd34d" stroke="{INK}" stroke-width="2"/>',
        f'<circle cx="54" cy="24" r="5" fill="#ffd34d" stroke="{INK}" stroke-width="2"/>',
        '<path d="M45 30 L48 36 L51 30 Z" fill="#f0a030"/>',
        f'<path d="M40 76 L48 92 L56 76 Z" fill="#8a6242" {THIN}/>']))
    write("projectiles", "void_orb", svg(128, 128, [
        '<circle cx="64" cy="64" r="60" fill="#b05cff" fill-opacity="0.25"/>',
        '<circle cx="64" cy="64" r="48" fill="#7a3cc8" fill-opacity="0.45"/>',
        f'<circle cx="64" cy="64" r="34" fill="#2a1640" {OUTLINE}/>',
        '<path d="M64 38 Q84 52 70 64 Q58 74 72 90" fill="none" stroke="#d9a8ff" stroke-width="5" stroke-linecap="round"/>',
        '<path d="M40 60 Q52 48 60 58" fill="none" stroke="#d9a8ff" stroke-width="4" stroke-linecap="round"/>',
        '<circle cx="52" cy="50" r="7" fill="#e9d0ff"/>']))
    write("projectiles", "cannonball", svg(64, 64, [
        f'<circle cx="32" cy="32" r="24" fill="#3b3f4a" {OUTLINE}/>',
        '<circle cx="24" cy="24" r="7" fill="#8c95a3"/>']))
    write("projectiles", "frag_shell", svg(64, 64, [
        f'<circle cx="32" cy="36" r="22" fill="#5b6170" {OUTLINE}/>',
        '<path d="M14 36 H50 M32 14 V58" stroke="#231c2b" stroke-width="3"/>',
        f'<path d="M32 14 V4" stroke="{INK}" stroke-width="5"/>',
        '<circle cx="32" cy="4" r="3" fill="#ffb040"/>']))
    write("projectiles", "fragment", svg(32, 64, [
        f'<path d="M16 4 L26 40 L16 60 L6 40 Z" fill="#c9d1dc" {THIN}/>',
        '<path d="M16 10 L16 52" stroke="#ffb040" stroke-width="3"/>']))
    write("projectiles", "shadow", svg(64, 32, [
        '<ellipse cx="32" cy="16" rx="30" ry="14" fill="#000000"/>']))
    # A flame is a chain of overlapping segments, each a copy of this picture, each newer one over
    # the last: no outline, and the back (bottom) fades out, so that the copies melt into one plume
    # instead of reading as a stack of rings.
    def fade(name, color, solid):
        return (f'<linearGradient id="{name}" x1="0%" y1="0%" x2="0%" y2="100%">'
                f'<stop offset="0" stop-color="{color}"/><stop offset="{solid}" stop-color="{color}"/>'
                f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></linearGradient>')
    write("projectiles", "flame", svg(96, 128, [
        '<defs>' + fade("outer", "#f4572d", 0.55) + fade("mid", "#ff9a2e", 0.6) + fade("core", "#ffd34d", 0.7) + '</defs>',
        '<path d="M48 4 Q64 32 80 52 Q96 78 84 102 Q72 124 48 124 Q24 124 12 102 Q0 78 16 52 Q32 32 48 4 Z" fill="url(#outer)"/>',
        '<path d="M48 24 Q62 50 72 68 Q84 94 70 108 Q60 116 48 116 Q36 116 26 108 Q12 94 24 68 Q34 50 48 24 Z" fill="url(#mid)"/>',
        '<path d="M48 50 Q60 70 64 84 Q68 104 48 108 Q28 104 32 84 Q36 70 48 50 Z" fill="url(#core)"/>',
        '<path d="M48 62 Q55 76 54 86 Q48 94 42 86 Q41 76 48 62 Z" fill="#fff6c8"/>']))
    # A radial burst drawn at radius 1: the grenade scales it to its explosion.
    spikes = []
    for i in range(24):
        a = math.pi * i / 12
        rr = 124 if i % 2 == 0 else 92
        spikes.append(f"{f(128 + rr * math.cos(a))} {f(128 + rr * math.sin(a))}")
    write("projectiles", "explosion", svg(256, 256, [
        f'<path d="M{" L".join(spikes)} Z" fill="#ff8a2b" fill-opacity="0.85"/>',
        '<circle cx="128" cy="128" r="78" fill="#ffd34d" fill-opacity="0.9"/>',
        '<circle cx="128" cy="128" r="44" fill="#fff6c8"/>']))
    write("projectiles", "frost_shard", svg(48, 96, [
        f'<path d="M24 4 L40 44 L24 92 L8 44 Z" fill="#d6f4ff" {THIN}/>',
        '<path d="M24 4 L24 92" stroke="#7fc8e8" stroke-width="3"/>',
        '<path d="M16 40 L24 16" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>']))
    # The ray: drawn 1 unit wide and 12 long, so tall and thin; a white glow with a solid core (the
    # tower tints it) and a darker zigzag bolt down its length that still shows when the beam is
    # narrow.
    zig, x = [], 32
    for i in range(17):
        y = 768 - i * 48
        zig.append(f"{x} {y}")
        x = 32 + (9 if i % 2 == 0 else -9)
    write("projectiles", "ray_beam", svg(64, 768, [
        '<defs><linearGradient id="glow" x1="0%" y1="0%" x2="100%" y2="0%">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
        '<stop offset="0.2" stop-color="#ffffff" stop-opacity="0.5"/>'
        '<stop offset="0.35" stop-color="#ffffff" stop-opacity="0.95"/>'
        '<stop offset="0.65" stop-color="#ffffff" stop-opacity="0.95"/>'
        '<stop offset="0.8" stop-color="#ffffff" stop-opacity="0.5"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/>'
        '</linearGradient></defs>',
        '<rect x="0" y="0" width="64" height="768" fill="url(#glow)"/>',
        f'<path d="M{" L".join(zig)}" fill="none" stroke="#6a5ad0" stroke-width="10" stroke-linejoin="round"/>',
        f'<path d="M{" L".join(zig)}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>']))

def main():
    draw_towers()
    draw_icons()
    draw_projectiles()
    for name, (x, y) in MUZZLES.items():
        print(f"{name} muzzle {x} {y}")


if __name__ == "__main__":
    main()
