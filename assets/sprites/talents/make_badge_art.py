#!/usr/bin/env python3
"""Draws the round badges of the later content: passive card icons (cards/), talent sockets with
their greyed locked twins (talents/) and gear icons (items/).

Run from anywhere: python3 assets/sprites/talents/make_badge_art.py. Output is deterministic.
Style: 128x128, a coloured disc with the dark outline (#231c2b, width 6) and a pale inner ring,
the subject drawn in flat fills over it.
"""
import os
import re

SPRITES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INK = "#231c2b"
GOLD = "#ffd34d"
OUTLINE = f'stroke="{INK}" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"'
THIN = f'stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'


def badge(fill, body):
    lines = [f'<circle cx="64" cy="64" r="58" fill="{fill}" {OUTLINE}/>',
             '<circle cx="64" cy="64" r="48" fill="none" stroke="#f4e6c4" stroke-width="4" stroke-opacity="0.6"/>'] + body
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
            + "\n".join("  " + line for line in lines) + "\n</svg>\n")


def write(folder, name, text):
    with open(os.path.join(SPRITES, folder, name + ".svg"), "w") as out:
        out.write(text)


def grey(text):
    """The locked twin of a socket picture: every colour turned to a flat grey of its brightness,
    lifted and squeezed so that the outline stays readable on the dark socket."""
    def tone(match):
        h = match.group(1)
        r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
        v = round(59 + 0.505 * (0.299 * r + 0.587 * g + 0.114 * b))
        return "#" + f"{v:02x}" * 3
    return re.sub(r"#([0-9a-fA-F]{6})", tone, text)


# ---- passive card icons ----

def passives():
    write("cards", "mending", badge("#4f8a5a", [
        f'<path d="M26 92 Q22 70 40 62 Q52 52 72 56 Q96 58 102 78 Q106 96 86 100 H40 Q28 100 26 92 Z" fill="#9aa3b4" {OUTLINE}/>',
        '<path d="M40 80 L52 74 M70 86 L84 80" stroke="#231c2b" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"/>',
        f'<path d="M56 20 H72 V36 H88 V52 H72 V68 H56 V52 H40 V36 H56 Z" fill="#7cf07a" {THIN}/>']))
    write("cards", "bulwark", badge("#4a5f8c", [
        f'<path d="M64 18 L100 30 Q102 78 64 110 Q26 78 28 30 Z" fill="#c9d1dc" {OUTLINE}/>',
        f'<path d="M64 30 L88 38 Q88 72 64 96 Q40 72 40 38 Z" fill="#6d7c93" {THIN}/>',
        f'<path d="M64 30 V96 M42 58 H86" stroke="{GOLD}" stroke-width="5"/>']))
    write("cards", "swift", badge("#3a8aa0", [
        '<path d="M22 48 H46 M16 64 H40 M22 80 H46" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>',
        f'<path d="M50 64 H100" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>',
        '<path d="M50 64 H100" stroke="#b07a3c" stroke-width="5" stroke-linecap="round"/>',
        f'<path d="M92 48 L114 64 L92 80 Z" fill="#c9d1dc" {THIN}/>',
        f'<path d="M46 52 L58 64 L46 76 L40 64 Z" fill="#e94f37" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>']))
    write("cards", "hexes", badge("#6a3c8c", [
        f'<path d="M38 20 H90 M38 108 H90" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>',
        '<path d="M38 20 H90 M38 108 H90" stroke="#c9a46a" stroke-width="6" stroke-linecap="round"/>',
        f'<path d="M44 24 Q44 52 64 64 Q44 76 44 104 H84 Q84 76 64 64 Q84 52 84 24 Z" fill="#e8f4ff" {THIN}/>',
        '<path d="M52 36 H76 Q72 52 64 58 Q56 52 52 36 Z" fill="#b05cff"/>',
        '<path d="M50 100 Q56 84 64 82 Q72 84 78 100 Z" fill="#b05cff"/>',
        '<path d="M64 62 V82" stroke="#b05cff" stroke-width="3"/>']))


# ---- talents (each with its locked twin) ----

def talents():
    pictures = {
        "great_walls": badge("#8c3a4a", [
            f'<path d="M22 104 V52 H36 V40 H50 V52 H58 V40 H70 V52 H78 V40 H92 V52 H106 V104 Z" fill="#b1bacd" {OUTLINE}/>',
            '<path d="M30 72 H50 M62 84 H84 M40 94 H56 M80 66 H98" stroke="#231c2b" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"/>',
            f'<path d="M52 104 V86 Q64 74 76 86 V104 Z" fill="#5a3e2f" {THIN}/>',
            f'<path d="M64 30 Q54 20 48 28 Q44 36 64 50 Q84 36 80 28 Q74 20 64 30 Z" fill="#ef3e4a" {THIN}/>']),
        "master_smith": badge("#5a6b8c", [
            f'<path d="M28 84 H100 L90 96 H78 L84 108 H44 L50 96 H38 Z" fill="#4a4f5e" {OUTLINE}/>',
            f'<path d="M48 74 L84 38" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>',
            '<path d="M48 74 L84 38" stroke="#b07a3c" stroke-width="5" stroke-linecap="round"/>',
            f'<path d="M70 22 L98 50 L88 60 L60 32 Z" fill="#c9d1dc" {THIN}/>',
            f'<path d="M36 70 L42 62 M30 60 L40 58 M44 80 L36 80" stroke="{GOLD}" stroke-width="4" stroke-linecap="round"/>']),
        "stone_skin": badge("#707a86", [
            f'<path d="M64 18 L100 30 Q102 78 64 110 Q26 78 28 30 Z" fill="#9aa3b4" {OUTLINE}/>',
            '<path d="M50 36 L58 54 L48 68 M76 44 L70 62 L82 78 M58 86 L66 96" fill="none" stroke="#231c2b" stroke-opacity="0.5" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>',
            '<path d="M40 40 Q52 32 62 34" fill="none" stroke="#e8eef6" stroke-width="5" stroke-linecap="round"/>']),
        "rally": badge("#b8862a", [
            f'<path d="M26 76 Q40 74 70 46 L86 30 Q102 44 102 66 Q92 64 80 76 Q56 96 30 94 Z" fill="#e8d2a8" {OUTLINE}/>',
            f'<path d="M86 30 Q104 42 102 66" fill="none" stroke="{GOLD}" stroke-width="6"/>',
            '<path d="M44 80 Q56 76 66 64 M56 88 Q68 82 76 72" fill="none" stroke="#c9a46a" stroke-width="4" stroke-linecap="round"/>',
            f'<path d="M28 76 L18 72 L20 98 L30 94 Z" fill="#8a5a2b" {THIN}/>',
            '<path d="M98 24 L106 16 M106 34 L116 30 M88 16 L90 6" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>']),
    }
    for name, text in pictures.items():
        write("talents", name, text)
        write("talents", name + "_locked", grey(text))


# ---- gear ----

def sword(blade, guard, grip, extra=()):
    return [f'<path d="M40 92 L86 30 L98 24 L94 38 L48 98 Z" fill="{blade}" {THIN}/>',
            f'<path d="M32 78 L60 106" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>',
            f'<path d="M32 78 L60 106" stroke="{guard}" stroke-width="7" stroke-linecap="round"/>',
            f'<path d="M28 110 L42 96" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>',
            f'<path d="M28 110 L42 96" stroke="{grip}" stroke-width="5" stroke-linecap="round"/>'] + list(extra)


def amulet(frame, gem, chain, star=False):
    out = [f'<path d="M36 24 L64 58 L92 24" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>',
           f'<path d="M36 24 L64 58 L92 24" fill="none" stroke="{chain}" stroke-width="4" stroke-linecap="round"/>',
           f'<circle cx="64" cy="78" r="26" fill="{frame}" {OUTLINE}/>']
    if star:
        out.append(f'<path d="M64 60 L69 73 L83 73 L72 81 L76 95 L64 87 L52 95 L56 81 L45 73 L59 73 Z" fill="{gem}" {THIN}/>')
    else:
        out.append(f'<circle cx="64" cy="78" r="14" fill="{gem}" {THIN}/>')
        out.append('<circle cx="59" cy="73" r="4" fill="#ffffff" fill-opacity="0.8"/>')
    return out


def glove(color, cuff, extra=()):
    return [f'<path d="M40 104 V58 Q40 50 46 50 V30 Q46 24 52 24 Q58 24 58 30 V46 V26 Q58 20 64 20 Q70 20 70 26 V46 V30 '
            f'Q70 24 76 24 Q82 24 82 30 V56 L90 48 Q96 44 100 50 Q102 56 96 62 L84 80 V104 Z" fill="{color}" {OUTLINE}/>',
            f'<rect x="36" y="94" width="52" height="16" rx="4" fill="{cuff}" {THIN}/>'] + list(extra)


def helmet(color, trim, extra=()):
    return list(extra) + [f'<path d="M28 90 Q28 30 64 28 Q100 30 100 90 Z" fill="{color}" {OUTLINE}/>',
                          f'<path d="M28 90 H100" stroke="{trim}" stroke-width="8" stroke-linecap="round"/>',
                          '<path d="M40 52 Q52 36 64 36" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" stroke-linecap="round"/>']


def armour(color, trim, extra=()):
    return [f'<path d="M40 22 L52 30 Q64 38 76 30 L88 22 L108 36 L98 58 L90 54 V104 H38 V54 L30 58 L20 36 Z" fill="{color}" {OUTLINE}/>',
            f'<path d="M52 30 Q64 44 76 30" fill="none" stroke="{trim}" stroke-width="5"/>'] + list(extra)


def boot(color, sole, extra=()):
    return [f'<path d="M44 22 H76 V76 L102 84 Q110 104 96 106 H36 Q30 106 32 96 L44 78 Z" fill="{color}" {OUTLINE}/>',
            f'<path d="M32 98 H104" stroke="{sole}" stroke-width="7" stroke-linecap="round"/>'] + list(extra)


def items():
    wing = ('<path d="M28 60 Q8 46 12 28 Q24 40 34 44 Q22 30 26 18 Q38 34 42 48" fill="#ffffff" stroke="#231c2b" '
            'stroke-width="4" stroke-linejoin="round"/>')
    right_wing = ('<path d="M100 60 Q120 46 116 28 Q104 40 94 44 Q106 30 102 18 Q90 34 86 48" fill="#ffffff" stroke="#231c2b" '
                  'stroke-width="4" stroke-linejoin="round"/>')
    art = {
        "sunforgedblade": ("#b8862a", sword("#ffe27a", "#e94f37", "#5a3e2f", [
            f'<circle cx="96" cy="30" r="12" fill="#fff6a0" {THIN}/>',
            '<path d="M96 10 V4 M116 30 H122 M110 16 L114 12" stroke="#fff6a0" stroke-width="4" stroke-linecap="round"/>'])),
        "silveramulet": ("#4a5f8c", amulet("#dfe6ee", "#4a90d9", "#c9d1dc")),
        "staramulet": ("#b8862a", amulet(GOLD, "#fff6c8", GOLD, star=True)),
        "irongauntlets": ("#4a4f5e", glove("#9aa3b4", "#6d7c93")),
        "embergauntlets": ("#8a2a2a", glove("#e9683a", "#5a3e2f", [
            '<path d="M54 64 Q58 52 64 58 Q68 48 74 60 Q76 70 64 74 Q54 72 54 64 Z" fill="#ffd34d" stroke="#231c2b" stroke-width="3"/>'])),
        "titangrips": ("#b8862a", glove(GOLD, "#8a5a2b", [
            f'<circle cx="62" cy="70" r="8" fill="#4a90d9" {THIN}/>'])),
        "leathercap": ("#7a4a2a", helmet("#a0703c", "#6b4a2b")),
        "wingedhelm": ("#5a6b8c", helmet("#c9d1dc", GOLD, [wing, right_wing])),
        "crownofages": ("#b8862a", [
            f'<path d="M24 96 L20 40 L44 62 L64 30 L84 62 L108 40 L104 96 Z" fill="{GOLD}" {OUTLINE}/>',
            f'<path d="M26 84 H102" stroke="{INK}" stroke-width="4"/>',
            f'<circle cx="64" cy="70" r="8" fill="#e94f37" {THIN}/>',
            f'<circle cx="40" cy="76" r="5" fill="#4a90d9" stroke="{INK}" stroke-width="3"/>',
            f'<circle cx="88" cy="76" r="5" fill="#4a90d9" stroke="{INK}" stroke-width="3"/>']),
        "paddedvest": ("#6e8a5a", armour("#c9a46a", "#8a5a2b", [
            '<path d="M50 60 H78 M50 76 H78 M50 92 H78" stroke="#8a5a2b" stroke-width="3" stroke-dasharray="5 4"/>'])),
        "knightplate": ("#5a6b8c", armour("#c9d1dc", GOLD, [
            f'<path d="M64 44 V100 M44 66 Q64 76 84 66" fill="none" stroke="{INK}" stroke-opacity="0.45" stroke-width="4"/>',
            f'<circle cx="64" cy="56" r="6" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>'])),
        "dragonscale": ("#8a2a2a", armour("#c8372d", GOLD, [
            '<path d="M46 60 Q52 68 58 60 Q64 68 70 60 Q76 68 82 60 M46 76 Q52 84 58 76 Q64 84 70 76 Q76 84 82 76 '
            'M46 92 Q52 100 58 92 Q64 100 70 92 Q76 100 82 92" fill="none" stroke="#ff9a6a" stroke-width="4"/>'])),
        "rangerboots": ("#4f7a2a", boot("#6b8f3a", "#4a3020", [
            '<path d="M44 34 H76" stroke="#c9a46a" stroke-width="5"/>'])),
        "windstriders": ("#2f6f8f", boot("#bfe3ff", "#4a90d9", [
            '<path d="M76 40 Q96 26 106 34 Q96 40 80 52 M78 56 Q98 48 108 56 Q96 60 80 66" fill="#ffffff" stroke="#231c2b" stroke-width="4" stroke-linejoin="round"/>'])),
        "stormwalkers": ("#4a2a6a", boot("#7a3cc8", "#2a1640", [
            '<path d="M62 30 L50 56 H62 L54 78 L72 48 H60 L68 30 Z" fill="#ffe14d" stroke="#231c2b" stroke-width="3" stroke-linejoin="round"/>'])),
    }
    for name, (fill, body) in art.items():
        write("items", name, badge(fill, body))


def main():
    passives()
    talents()
    items()


if __name__ == "__main__":
    main()
