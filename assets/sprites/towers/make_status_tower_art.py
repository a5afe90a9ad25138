#!/usr/bin/env python3
"""Draws the status towers of the later worlds (venom, thorn, ballista, ember): five levels each,
their card icons and their projectiles, on the shared tower body of make_tower_art.py.

Run from anywhere: python3 assets/sprites/towers/make_status_tower_art.py. Output is deterministic
and the printed muzzle pixels are where content/towers.json puts the projectile spawn points.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tower_art import GOLD, INK, OUTLINE, THIN, aura, body, f, svg, write  # noqa: E402


def venom(level):
    """A serpent rising from the roof; from level 2 a hood, from 4 two smaller heads beside it."""
    g = 0.8 + 0.07 * level
    cy = 104 - 48 * g
    out = aura(level, "#b8ff7a", 128, cy, 46)
    if level >= 4:
        for dx in (-1, 1):
            x = 128 + dx * 40
            out.append(f'<path d="M{f(128 + dx * 20)} 104 Q{f(x + dx * 6)} 92 {f(x)} 78" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>')
            out.append(f'<path d="M{f(128 + dx * 20)} 104 Q{f(x + dx * 6)} 92 {f(x)} 78" fill="none" stroke="#5aa83a" stroke-width="7" stroke-linecap="round"/>')
            out.append(f'<ellipse cx="{f(x)}" cy="72" rx="12" ry="10" fill="#6cc04a" {THIN}/>')
            out.append(f'<circle cx="{f(x - 4)}" cy="69" r="2.5" fill="{INK}"/>')
            out.append(f'<circle cx="{f(x + 4)}" cy="69" r="2.5" fill="{INK}"/>')
    out.append(f'<path d="M120 104 Q108 {f(cy + 34)} 128 {f(cy + 14)}" fill="none" stroke="{INK}" stroke-width="{f(22 * g)}" stroke-linecap="round"/>')
    out.append(f'<path d="M120 104 Q108 {f(cy + 34)} 128 {f(cy + 14)}" fill="none" stroke="#5aa83a" stroke-width="{f(14 * g)}" stroke-linecap="round"/>')
    for i in range(level):
        y = 100 - 9 * i
        out.append(f'<path d="M{f(114 + i)} {f(y)} H{f(124 + i)}" stroke="#d8f27a" stroke-width="3" stroke-linecap="round"/>')
    if level >= 2:
        out.append(f'<path d="M{f(128 - 34 * g)} {f(cy + 14)} Q128 {f(cy - 26 * g)} {f(128 + 34 * g)} {f(cy + 14)} '
                   f'Q128 {f(cy + 30 * g)} {f(128 - 34 * g)} {f(cy + 14)} Z" fill="#3f7f2a" {OUTLINE}/>')
        out.append(f'<path d="M{f(128 - 20 * g)} {f(cy + 12)} Q128 {f(cy - 8)} {f(128 + 20 * g)} {f(cy + 12)}" fill="none" stroke="#d8f27a" stroke-width="4"/>')
    rx, ry = 24 * g, 20 * g
    out.append(f'<ellipse cx="128" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="#6cc04a" {OUTLINE}/>')
    out.append(f'<path d="M{f(128 - rx * 0.7)} {f(cy - ry * 0.35)} L{f(128 - rx * 0.25)} {f(cy - ry * 0.2)}" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    out.append(f'<path d="M{f(128 + rx * 0.7)} {f(cy - ry * 0.35)} L{f(128 + rx * 0.25)} {f(cy - ry * 0.2)}" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    out.append(f'<circle cx="{f(128 - rx * 0.45)}" cy="{f(cy + 1)}" r="{f(4.5 * g)}" fill="#ffe14d" {THIN}/>')
    out.append(f'<circle cx="{f(128 + rx * 0.45)}" cy="{f(cy + 1)}" r="{f(4.5 * g)}" fill="#ffe14d" {THIN}/>')
    mouth = cy - ry * 0.55
    out.append(f'<ellipse cx="128" cy="{f(mouth)}" rx="{f(rx * 0.45)}" ry="{f(ry * 0.3)}" fill="#7a1f3a" {THIN}/>')
    for dx in (-1, 1):
        out.append(f'<path d="M{f(128 + dx * rx * 0.3)} {f(mouth)} L{f(128 + dx * rx * 0.22)} {f(mouth - 9 * g)} L{f(128 + dx * rx * 0.12)} {f(mouth)} Z" fill="#ffffff" stroke="{INK}" stroke-width="2"/>')
    out.append(f'<circle cx="128" cy="{f(mouth - 10 * g)}" r="{f(5 + level)}" fill="#9cff5a" {THIN}/>')
    return out, (128, mouth - 10 * g)


def thorn(level):
    """A seed bulb on a twisting stem; each level adds a thorny vine around it, from 3 leaves."""
    g = 0.8 + 0.07 * level
    cy = 104 - 44 * g
    r = 20 * g + level
    out = aura(level, "#c8f08a", 128, cy, r + 22)
    for i in range(min(level + 1, 4)):
        d = -1 if i % 2 == 0 else 1
        reach = 26 + 8 * (i // 2)
        path = f'M{f(128 + d * 8)} 104 Q{f(128 + d * reach)} {f(cy + 30)} {f(128 + d * (reach - 6))} {f(cy - 6 - 6 * (i // 2))}'
        out.append(f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>')
        out.append(f'<path d="{path}" fill="none" stroke="#4f7a2a" stroke-width="5" stroke-linecap="round"/>')
        tx, ty = 128 + d * (reach - 2), cy + 18
        out.append(f'<path d="M{f(tx)} {f(ty)} L{f(tx + d * 9)} {f(ty - 4)} L{f(tx + d * 1)} {f(ty - 8)} Z" fill="#e8d2a8" stroke="{INK}" stroke-width="2"/>')
    if level >= 3:
        for d in (-1, 1):
            lx, ly = 128 + d * 30 * g, 96
            out.append(f'<path d="M128 100 Q{f(lx)} {f(ly - 22)} {f(lx + d * 14)} {f(ly - 8)} Q{f(lx)} {f(ly + 2)} 128 100 Z" fill="#7cc04a" {THIN}/>')
    out.append(f'<path d="M122 104 Q136 {f(cy + 26)} 128 {f(cy + r - 2)}" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>')
    out.append(f'<path d="M122 104 Q136 {f(cy + 26)} 128 {f(cy + r - 2)}" fill="none" stroke="#5f8f32" stroke-width="7" stroke-linecap="round"/>')
    out.append(f'<path d="M128 {f(cy - r * 1.25)} Q{f(128 + r * 1.25)} {f(cy - r * 0.4)} {f(128 + r * 0.9)} {f(cy + r * 0.55)} '
               f'Q128 {f(cy + r * 1.2)} {f(128 - r * 0.9)} {f(cy + r * 0.55)} Q{f(128 - r * 1.25)} {f(cy - r * 0.4)} 128 {f(cy - r * 1.25)} Z" '
               f'fill="#8a5a2b" {OUTLINE}/>')
    out.append(f'<path d="M128 {f(cy - r * 1.1)} V{f(cy + r * 0.9)}" stroke="{INK}" stroke-opacity="0.45" stroke-width="3"/>')
    out.append(f'<path d="M{f(128 - r * 0.5)} {f(cy - r * 0.2)} Q128 {f(cy - r * 0.9)} {f(128 + r * 0.5)} {f(cy - r * 0.2)}" fill="none" stroke="#c8f08a" stroke-width="4" stroke-linecap="round"/>')
    for i in range(level + 1):
        a = math.pi * (1.1 + 0.8 * i / max(level, 1))
        x, y = 128 + r * 1.05 * math.cos(a), cy + r * 0.6 * math.sin(a) + r * 0.15
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="3.5" fill="{GOLD if level >= 3 else "#c8f08a"}" stroke="{INK}" stroke-width="2"/>')
    return out, (128, cy - r * 1.25)


def ballista(level):
    """A heavy bow across a wooden stock with one big bolt; brass bands from 1, gold arms at 4."""
    g = 0.85 + 0.06 * level
    half = 50 * g
    arms = "#ffd34d" if level >= 4 else ("#b08d3a" if level >= 2 else "#7a5230")
    tip = 104 - 76 * g
    out = aura(level, "#ffe27a", 128, 64, 46)
    out.append(f'<rect x="114" y="{f(104 - 46 * g)}" width="28" height="{f(46 * g + 2)}" rx="5" fill="#7a5230" {OUTLINE}/>')
    for i in range(min(level, 3)):
        y = 104 - 12 - 11 * i
        out.append(f'<rect x="111" y="{f(y)}" width="34" height="6" rx="2" fill="#b08d3a" {THIN}/>')
    bow_y = 104 - 40 * g
    out.append(f'<path d="M{f(128 - half)} {f(bow_y + 8)} Q128 {f(bow_y - 34 * g)} {f(128 + half)} {f(bow_y + 8)}" fill="none" stroke="{INK}" stroke-width="16"/>')
    out.append(f'<path d="M{f(128 - half)} {f(bow_y + 8)} Q128 {f(bow_y - 34 * g)} {f(128 + half)} {f(bow_y + 8)}" fill="none" stroke="{arms}" stroke-width="9"/>')
    out.append(f'<path d="M{f(128 - half)} {f(bow_y + 8)} L128 {f(bow_y + 18)} L{f(128 + half)} {f(bow_y + 8)}" fill="none" stroke="#f4e6c4" stroke-width="3"/>')
    for d in (-1, 1):
        out.append(f'<circle cx="{f(128 + d * half)}" cy="{f(bow_y + 8)}" r="6" fill="#5b6170" {THIN}/>')
    out.append(f'<path d="M128 {f(bow_y + 22)} V{f(tip + 10)}" stroke="{INK}" stroke-width="10"/>')
    out.append(f'<path d="M128 {f(bow_y + 22)} V{f(tip + 10)}" stroke="#b07a3c" stroke-width="4"/>')
    out.append(f'<path d="M{f(119 - level)} {f(tip + 14)} L128 {f(tip - 8)} L{f(137 + level)} {f(tip + 14)} Z" fill="#ffe14d" {THIN}/>')
    if level >= 3:
        for d in (-1, 1):
            out.append(f'<path d="M{f(128 + d * 12)} {f(tip - 2)} L{f(128 + d * 20)} {f(tip - 10)}" stroke="#fff6a0" stroke-width="3" stroke-linecap="round"/>')
    return out, (128, tip - 8)


def ember(level):
    """A catapult arm holding a fire pot; the flames grow with the level, from 2 an iron frame."""
    g = 0.8 + 0.07 * level
    frame = "#5b6170" if level >= 2 else "#7a5230"
    out = aura(level, "#ffb040", 150, 50, 46)
    out.append(f'<path d="M104 104 L118 70 L132 104" fill="none" stroke="{INK}" stroke-width="14" stroke-linejoin="round"/>')
    out.append(f'<path d="M104 104 L118 70 L132 104" fill="none" stroke="{frame}" stroke-width="7" stroke-linejoin="round"/>')
    px, py = 118 + 36 * g, 70 - 30 * g
    out.append(f'<path d="M{f(104 - 6 * g)} {f(84 + 6 * g)} L{f(px)} {f(py)}" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>')
    out.append(f'<path d="M{f(104 - 6 * g)} {f(84 + 6 * g)} L{f(px)} {f(py)}" stroke="#8c6a3c" stroke-width="6" stroke-linecap="round"/>')
    out.append(f'<circle cx="118" cy="70" r="6" fill="{GOLD if level >= 3 else "#8c95a3"}" {THIN}/>')
    pr = 14 * g + level
    h = 20 * g + 5 * level
    out.append(f'<path d="M{f(px - pr * 0.8)} {f(py - pr * 0.4)} Q{f(px - pr * 0.6)} {f(py - pr * 0.4 - h * 0.7)} {f(px - pr * 0.1)} {f(py - pr * 0.4 - h)} '
               f'Q{f(px + pr * 0.2)} {f(py - pr * 0.4 - h * 0.5)} {f(px + pr * 0.45)} {f(py - pr * 0.4 - h * 0.8)} '
               f'Q{f(px + pr * 0.9)} {f(py - pr * 0.4 - h * 0.4)} {f(px + pr * 0.8)} {f(py - pr * 0.4)} Z" fill="#ff8a2b" {THIN}/>')
    out.append(f'<path d="M{f(px - pr * 0.45)} {f(py - pr * 0.4)} Q{f(px)} {f(py - pr * 0.4 - h * 0.7)} {f(px + pr * 0.45)} {f(py - pr * 0.4)} Z" fill="#ffd34d"/>')
    out.append(f'<ellipse cx="{f(px)}" cy="{f(py)}" rx="{f(pr)}" ry="{f(pr * 0.8)}" fill="#b05a30" {OUTLINE}/>')
    out.append(f'<path d="M{f(px - pr * 0.8)} {f(py - pr * 0.1)} H{f(px + pr * 0.8)}" stroke="#e8a060" stroke-width="4"/>')
    for i in range(min(level, 3)):
        x = 100 + 13 * i
        out.append(f'<circle cx="{x}" cy="98" r="6" fill="#b05a30" {THIN}/>')
        out.append(f'<path d="M{x} 92 V86" stroke="#ff8a2b" stroke-width="3" stroke-linecap="round"/>')
    return out, (px, py - pr)


# The towers: file prefix, band colour, weapon.
TOWERS = [
    ("venom", "#4f9a3a", venom),
    ("thorn", "#6b5a2a", thorn),
    ("ballista", "#b8862a", ballista),
    ("ember", "#d0582a", ember),
]


def draw():
    muzzles = {}
    for prefix, accent, weapon in TOWERS:
        for level in range(5):
            parts, muzzle = weapon(level)
            name = f"{prefix}_{level + 1}"
            write("towers", name, svg(256, 256, body(level, accent) + parts))
            muzzles[name] = (round(muzzle[0], 1), round(muzzle[1], 1))
        parts, _ = weapon(2)
        write("cards", prefix, svg(128, 128, [
            f'<circle cx="64" cy="64" r="58" fill="{accent}" {OUTLINE}/>',
            '<circle cx="64" cy="64" r="48" fill="none" stroke="#f4e6c4" stroke-width="4" stroke-opacity="0.6"/>',
            '<g transform="translate(-12.8 9.6) scale(0.6)">'] + ["  " + p for p in parts] + ["</g>"]))
    return muzzles


def draw_projectiles():
    write("projectiles", "venom_glob", svg(48, 64, [
        f'<path d="M24 4 Q40 30 40 42 Q40 60 24 60 Q8 60 8 42 Q8 30 24 4 Z" fill="#8ce04a" {THIN}/>',
        '<path d="M24 22 Q32 36 31 44 Q28 52 20 50" fill="none" stroke="#d8ff9a" stroke-width="4" stroke-linecap="round"/>',
        '<circle cx="18" cy="42" r="4" fill="#3f7f2a"/>']))
    write("projectiles", "seed_pod", svg(64, 64, [
        f'<path d="M32 4 Q56 18 52 38 Q48 58 32 60 Q16 58 12 38 Q8 18 32 4 Z" fill="#8a5a2b" {OUTLINE}/>',
        '<path d="M32 8 V56" stroke="#231c2b" stroke-opacity="0.45" stroke-width="3"/>',
        '<path d="M20 28 Q32 16 44 28" fill="none" stroke="#c8f08a" stroke-width="4" stroke-linecap="round"/>']))
    # Drawn at radius 1: the vines that burst out of the ground where a seed pod lands.
    vines = []
    for i in range(8):
        a = math.pi * i / 4 + 0.2
        x1, y1 = 128 + 40 * math.cos(a), 128 + 40 * math.sin(a)
        x2, y2 = 128 + 118 * math.cos(a + 0.35), 128 + 118 * math.sin(a + 0.35)
        cx, cy = 128 + 92 * math.cos(a - 0.25), 128 + 92 * math.sin(a - 0.25)
        path = f"M{f(x1)} {f(y1)} Q{f(cx)} {f(cy)} {f(x2)} {f(y2)}"
        vines.append(f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>')
        vines.append(f'<path d="{path}" fill="none" stroke="#5f8f32" stroke-width="10" stroke-linecap="round"/>')
        tx, ty = 128 + 80 * math.cos(a), 128 + 80 * math.sin(a)
        vines.append(f'<circle cx="{f(tx)}" cy="{f(ty)}" r="7" fill="#e8d2a8" stroke="{INK}" stroke-width="3"/>')
    write("projectiles", "vine_burst", svg(256, 256, [
        '<circle cx="128" cy="128" r="120" fill="#4f7a2a" fill-opacity="0.35"/>'] + vines + [
        f'<circle cx="128" cy="128" r="34" fill="#6b4a2b" {OUTLINE}/>']))
    write("projectiles", "heavy_bolt", svg(32, 128, [
        f'<path d="M16 122 V34" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>',
        '<path d="M16 122 V34" stroke="#b07a3c" stroke-width="6" stroke-linecap="round"/>',
        f'<path d="M4 40 L16 4 L28 40 Z" fill="#ffe14d" {THIN}/>',
        f'<path d="M6 124 L16 102 L26 124 L16 116 Z" fill="#f4e6c4" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>']))
    write("projectiles", "fire_pot", svg(64, 64, [
        '<path d="M20 24 Q18 8 30 4 Q28 14 36 10 Q44 8 44 24 Z" fill="#ff8a2b" stroke="#231c2b" stroke-width="3" stroke-linejoin="round"/>',
        '<path d="M26 24 Q30 12 38 24 Z" fill="#ffd34d"/>',
        f'<ellipse cx="32" cy="40" rx="22" ry="19" fill="#b05a30" {OUTLINE}/>',
        '<path d="M12 36 H52" stroke="#e8a060" stroke-width="4"/>',
        f'<ellipse cx="32" cy="23" rx="11" ry="4" fill="{INK}"/>']))
    # Drawn at radius 1: the burning ground a fire pot leaves.
    tongues = []
    for i in range(10):
        a = math.pi * i / 5
        x, y = 128 + 84 * math.cos(a), 128 + 84 * math.sin(a)
        tongues.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="34" fill="#ff8a2b" fill-opacity="0.8"/>')
    write("projectiles", "fire_patch", svg(256, 256, tongues + [
        '<circle cx="128" cy="128" r="92" fill="#ffb040" fill-opacity="0.85"/>',
        '<circle cx="128" cy="128" r="54" fill="#ffe27a"/>']))


def main():
    muzzles = draw()
    draw_projectiles()
    for name, (x, y) in muzzles.items():
        print(f"{name} muzzle {x} {y}")


if __name__ == "__main__":
    main()
