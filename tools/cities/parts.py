"""Template pieces of a city: scene-object nodes with Shape components (see src/engine/Shape.h).

Every builder returns a template node (a dict). Positions are [x, y, z]; a builder's own local
space has x to the right, y up and z forward (the way the piece faces after its yaw).
The city is seen from the south-east, so window strips are put on the south and east walls only.
"""

import math

import geom as g

GRASS = "#7CC36B"
GRASS_DARK = "#5FA653"
WATER = "#4FB3E8"
SAND = "#E6D3A3"
ROAD = "#B8BEC7"
KERB = "#8A919C"
RAIL = "#5A4636"
SLEEPER = "#8B6B4E"
BALLAST = "#A89F93"
FOOTPATH = "#E3D9C6"
PLATFORM = "#B8BEC7"
SAFETY = "#F2C14E"
WALLS = ["#F4EEE3", "#EADFCB", "#DCD6CE", "#F2E2C6", "#E4E9EE", "#EFD9CF"]
GLASS = "#6F8FA8"
GLASS_LIGHT = "#9DC3DB"
WOOD = "#9A6B43"
TRUNK = "#7A5434"
LEAF = ["#3E9B4F", "#4FAE5A", "#2F8A48"]
WHITE = "#FFFFFF"
DARK = "#3B3F46"
STEEL = "#7D8793"


def r3(x):
    v = round(float(x), 3)
    return 0.0 if v == 0 else v


def vec(v):
    return [r3(c) for c in v]


def shape(kind, size=None, center=None, color=None, **extra):
    s = {"type": "Shape", "kind": kind}
    if size is not None:
        s["size"] = vec(size)
    if center is not None and any(abs(c) > 1e-9 for c in center):
        s["center"] = vec(center)
    if color is not None:
        s["color"] = color
    for k, v in extra.items():
        if isinstance(v, (list, tuple)) and v and isinstance(v[0], (list, tuple)):
            s[k] = [vec(p) for p in v]
        elif isinstance(v, (list, tuple)):
            s[k] = vec(v)
        elif isinstance(v, float):
            s[k] = r3(v)
        else:
            s[k] = v
    return s


def node(name, pos=None, yaw=None, rot=None, shapes=(), children=(), active=None, tag=None, layer=None,
         components=(), scale=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        n["position"] = vec(pos)
    if rot is not None:
        n["rotation"] = vec(rot)
    elif yaw is not None and abs(yaw) > 1e-9:
        n["rotation"] = [0.0, r3(yaw), 0.0]
    if scale is not None:
        n["scale"] = vec(scale)
    comps = list(shapes) + list(components)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = list(children)
    return n


def at(p, y=0.0):
    return [p[0], y, p[1]]


def shade(hex_colour, k):
    """The colour made lighter (k > 1) or darker (k < 1)."""
    h = hex_colour.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    out = []
    for c in rgb:
        v = c * k if k <= 1 else c + (255 - c) * (k - 1)
        out.append(max(0, min(255, int(round(v)))))
    return "#%02X%02X%02X" % tuple(out)


# ------------------------------------------------------------------------------------------------
# Ground


def ribbon(points, width, y, color, closed=False, offset=0.0):
    extra = {"points": [[p[0], p[1]] for p in points], "width": width}
    if closed:
        extra["closed"] = True
    if offset:
        extra["offset"] = offset
    return shape("ribbon", center=(0, y, 0), color=color, **extra)


def flat_quad(centre, size, y, color, yaw=0.0):
    return node("quad", pos=at(centre, y), yaw=yaw, shapes=[shape("quad", (size[0], 0, size[1]), color=color)])


def water_shape(w, y, color=WATER, grow=0.0):
    if "rect" in w:
        x0, z0, x1, z1 = w["rect"]
        c = ((x0 + x1) / 2, (z0 + z1) / 2)
        return shape("quad", (abs(x1 - x0) + 2 * grow, 0, abs(z1 - z0) + 2 * grow), center=(c[0], y, c[1]), color=color)
    if "ellipse" in w:
        cx, cz, rx, rz = w["ellipse"]
        return shape("disc", (2 * (rx + grow), 0, 2 * (rz + grow)), center=(cx, y, cz), color=color, segments=40)
    poly = [tuple(p) for p in w["poly"]]
    if grow:
        cx = sum(p[0] for p in poly) / len(poly)
        cz = sum(p[1] for p in poly) / len(poly)
        poly = [g.add(p, g.mul(g.unit(g.sub(p, (cx, cz))), grow * 1.4)) for p in poly]
    return shape("polygon", center=(0, y, 0), color=color, points=[[p[0], p[1]] for p in poly])


def island(half, corner):
    """The land: a rounded square of grass edged with sand and a band of shallow water; the deep
    sea is the camera's background. The edges are bands, not filled shapes, so that nothing is
    drawn twice under the grass."""
    def rounded(h, r):
        pts = []
        for cx, cz, a0 in ((h - r, h - r, 0), (-(h - r), h - r, 90), (-(h - r), -(h - r), 180), (h - r, -(h - r), 270)):
            for k in range(7):
                a = math.radians(a0 + 15 * k)
                pts.append([cx + r * math.cos(a), cz + r * math.sin(a)])
        return pts
    return node("Island", shapes=[
        ribbon(rounded(half + 2.4, corner + 2.4), 2.0, -0.04, "#74C6EE", closed=True),
        ribbon(rounded(half + 0.6, corner + 0.6), 1.4, -0.02, SAND, closed=True),
        shape("polygon", center=(0, 0.0, 0), color=GRASS, points=rounded(half, corner)),
    ])


# ------------------------------------------------------------------------------------------------
# Track


def rails(poly, closed=True):
    return [
        ribbon(poly, 1.25, 0.010, BALLAST, closed),
        shape("sleepers", center=(0, 0.012, 0), color=SLEEPER, points=[[p[0], p[1]] for p in poly],
              width=1.0, depth=0.16, spacing=0.45, closed=closed),
        ribbon(poly, 0.07, 0.014, RAIL, closed, offset=0.3),
        ribbon(poly, 0.07, 0.014, RAIL, closed, offset=-0.3),
    ]


def platform(centre, size, yaw, name="Platform"):
    w, h, l = size
    return node(name, pos=at(centre, 0), yaw=yaw, shapes=[
        shape("box", (w, h, l), (0, h / 2, 0), PLATFORM),
        shape("box", (w + 0.06, 0.05, l + 0.06), (0, 0.025, 0), KERB),
        shape("box", (0.12, 0.012, l), (-w / 2 + 0.12, h + 0.006, 0), SAFETY),
        shape("box", (0.12, 0.012, l), (w / 2 - 0.12, h + 0.006, 0), SAFETY),
    ])


def shelter(pos, yaw, roof):
    """A platform shelter facing +z (the track): back wall, two posts, a roof and a bench."""
    return node("Shelter", pos=at(pos, 0.2), yaw=yaw, shapes=[
        shape("box", (1.5, 0.9, 0.06), (0, 0.55, -0.18), GLASS_LIGHT, ),
        shape("box", (0.06, 1.0, 0.06), (-0.72, 0.5, 0.18), STEEL),
        shape("box", (0.06, 1.0, 0.06), (0.72, 0.5, 0.18), STEEL),
        shape("box", (0.8, 0.08, 0.25), (0, 0.3, -0.05), WOOD),
        shape("box", (1.7, 0.08, 0.6), (0, 1.04, 0), roof),
    ])


def collider(name, centre, size, yaw):
    return node(name, pos=[centre[0], centre[1], centre[2]], yaw=yaw, tag="Station", layer=8,
                components=[{"type": "BoxCollider", "size": vec(size)}])


# ------------------------------------------------------------------------------------------------
# Buildings


def windows_south_east(w, h, d, floors, base, color=GLASS):
    """Window strips on the walls the camera sees (south: -z, east: +x)."""
    out = []
    fh = (h - 0.2) / floors
    for f in range(floors):
        y = base + 0.2 + fh * (f + 0.55)
        out.append(shape("box", (w * 0.8, fh * 0.38, 0.04), (0, y, -d / 2 - 0.01), color))
        out.append(shape("box", (0.04, fh * 0.38, d * 0.8), (w / 2 + 0.01, y, 0), color))
    return out


def house(name, pos, w, d, h, wall, roof, rng):
    roof_h = 0.5 + 0.25 * min(w, d)
    shapes = [shape("box", (w, h, d), (0, h / 2, 0), wall)]
    shapes += windows_south_east(w, h, d, max(1, int(h / 1.0)), 0)
    shapes.append(shape("box", (0.35, 0.6, 0.04), (rng.uniform(-w / 4, w / 4), 0.3, -d / 2 - 0.015), WOOD))
    shapes.append(shape("roof", (w + 0.2, roof_h, d + 0.2), (0, h + roof_h / 2, 0), roof))
    if rng.random() < 0.5:
        shapes.append(shape("box", (0.22, 0.5, 0.22), (w * 0.25, h + roof_h * 0.75, d * 0.15), shade(wall, 0.8)))
    return node(name, pos=at(pos), shapes=shapes)


def block(name, pos, w, d, h, wall, roof, rng):
    """Flats or offices: a box with window bands, a flat roof with a parapet and a roof box."""
    floors = max(2, int(round(h / 0.9)))
    shapes = [shape("box", (w, h, d), (0, h / 2, 0), wall)]
    shapes += windows_south_east(w, h, d, floors, 0, GLASS if rng.random() < 0.6 else GLASS_LIGHT)
    shapes.append(shape("box", (w + 0.1, 0.12, d + 0.1), (0, h + 0.06, 0), roof))
    shapes.append(shape("box", (w * 0.3, 0.35, d * 0.3), (-w * 0.15, h + 0.3, d * 0.1), shade(wall, 0.85)))
    return node(name, pos=at(pos), shapes=shapes)


def shop(name, pos, w, d, h, wall, roof, rng):
    awning = rng.choice(["#E84B3C", "#3C7FE8", "#4EC38B", "#F2C14E", "#E86A92"])
    shapes = [shape("box", (w, h, d), (0, h / 2, 0), wall),
              shape("box", (w * 0.85, h * 0.4, 0.04), (0, h * 0.3, -d / 2 - 0.01), GLASS_LIGHT),
              shape("box", (w * 0.9, 0.08, 0.5), (0, h * 0.62, -d / 2 - 0.25), awning),
              shape("box", (0.04, h * 0.3, d * 0.7), (w / 2 + 0.01, h * 0.65, 0), GLASS)]
    shapes.append(shape("roof", (w + 0.15, 0.6, d + 0.15), (0, h + 0.3, 0), roof))
    return node(name, pos=at(pos), shapes=shapes)


# ------------------------------------------------------------------------------------------------
# Greenery and street furniture


def tree(name, pos, rng, scale=1.0, kind=None):
    kind = kind or rng.choice(["round", "round", "cone"])
    leaf = rng.choice(LEAF)
    s = scale * rng.uniform(0.85, 1.15)
    if kind == "cone":
        shapes = [shape("cylinder", (0.16 * s, 0.5 * s, 0.16 * s), (0, 0.25 * s, 0), TRUNK, segments=6),
                  shape("cone", (1.0 * s, 1.5 * s, 1.0 * s), (0, 1.1 * s, 0), shade(leaf, 0.9), segments=8),
                  shape("cone", (0.75 * s, 1.1 * s, 0.75 * s), (0, 1.6 * s, 0), leaf, segments=8)]
    else:
        shapes = [shape("cylinder", (0.18 * s, 0.7 * s, 0.18 * s), (0, 0.35 * s, 0), TRUNK, segments=6),
                  shape("sphere", (1.1 * s, 1.0 * s, 1.1 * s), (0, 1.15 * s, 0), leaf, segments=8)]
    shapes[-1]["shadow"] = True
    return node(name, pos=at(pos), shapes=shapes)


def street_light(name, pos, yaw):
    return node(name, pos=at(pos), yaw=yaw, shapes=[
        shape("cylinder", (0.3, 0.16, 0.3), (0, 0.08, 0), DARK, segments=6),
        shape("cylinder", (0.13, 2.0, 0.13), (0, 1.0, 0), DARK, segments=6),
        shape("box", (0.1, 0.1, 0.5), (0, 1.98, 0.2), DARK),
        shape("sphere", (0.4, 0.3, 0.4), (0, 1.86, 0.45), "#FFE9A3", segments=8),
    ])


def flower_bed(name, pos, yaw, rng, size=(1.4, 0.6)):
    colours = ["#E86A92", "#F2C14E", "#E84B3C", "#FFFFFF", "#B57EDC"]
    shapes = [shape("box", (size[0], 0.18, size[1]), (0, 0.09, 0), "#A0754F"),
              shape("box", (size[0] - 0.1, 0.04, size[1] - 0.1), (0, 0.2, 0), "#5A8F3E")]
    n = max(3, int(size[0] / 0.3))
    for i in range(n):
        x = -size[0] / 2 + (i + 0.5) * size[0] / n
        for zz in (-size[1] * 0.2, size[1] * 0.2):
            shapes.append(shape("sphere", (0.2, 0.16, 0.2), (x + rng.uniform(-0.05, 0.05), 0.3, zz),
                                rng.choice(colours), segments=6))
    return node(name, pos=at(pos), yaw=yaw, shapes=shapes)


def potted_plant(name, pos, rng):
    leaf = rng.choice(LEAF)
    return node(name, pos=at(pos), shapes=[
        shape("cylinder", (0.48, 0.46, 0.48), (0, 0.23, 0), "#C8693E", taper=0.8, segments=8),
        shape("sphere", (0.62, 0.64, 0.62), (0, 0.72, 0), leaf, segments=8),
    ])


def bench(name, pos, yaw):
    return node(name, pos=at(pos), yaw=yaw, shapes=[
        shape("box", (0.9, 0.06, 0.3), (0, 0.3, 0), WOOD),
        shape("box", (0.9, 0.25, 0.05), (0, 0.5, -0.14), WOOD),
        shape("box", (0.06, 0.3, 0.28), (-0.38, 0.15, 0), DARK),
        shape("box", (0.06, 0.3, 0.28), (0.38, 0.15, 0), DARK),
    ])


def arrow(name, pos, colour="#4EEB99"):
    """The green up-arrow that floats over the bus stop while a station upgrade is affordable."""
    return node(name, pos=at(pos, 2.6), shapes=[
        shape("box", (0.28, 0.5, 0.28), (0, 0, 0), colour, bob=[0.15, 1.2]),
        shape("pyramid", (0.7, 0.5, 0.7), (0, 0.5, 0), colour, bob=[0.15, 1.2]),
    ])
