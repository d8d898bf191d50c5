"""The fixed buildings of a city: the terminus, the food stands, the bus stop grades, the footbridge,
the park pieces and the landmark of each town."""

import math

from parts import (DARK, FOOTPATH, GLASS, GLASS_LIGHT, GRASS_DARK, STEEL, WATER, WHITE, WOOD, at, bench,
                   flower_bed, node, platform, potted_plant, shade, shape, tree)

CREAM = "#F4EEE3"
STONE = "#C9C2B6"


def terminus(lay, roof):
    """The terminus building behind its platform, a canopy over the platform and the tap collider."""
    b = lay["building"]
    bc = (b["center"][0], b["center"][2])
    w, h, d = b["size"]
    clock_face = shape("disc", (0.8, 0, 0.8), (0, 3.2, -0.86), WHITE, segments=16)
    clock_face["rotation"] = [-90.0, 0.0, 0.0]
    hands = shape("box", (0.05, 0.3, 0.02), (0, 3.28, -0.88), DARK)
    hall = node("Building", pos=at(bc), shapes=[
        shape("box", (w, h, d), (0, h / 2, 0), CREAM),
        shape("box", (w + 0.1, 0.25, d + 0.1), (0, 0.125, 0), STONE),
        shape("box", (w * 0.2, h * 0.55, 0.04), (-w * 0.3, h * 0.42, -d / 2 - 0.01), GLASS),
        shape("box", (w * 0.2, h * 0.55, 0.04), (w * 0.3, h * 0.42, -d / 2 - 0.01), GLASS),
        shape("box", (w * 0.16, h * 0.62, 0.05), (0, h * 0.31, -d / 2 - 0.015), WOOD),
        shape("box", (0.04, h * 0.4, d * 0.6), (w / 2 + 0.01, h * 0.45, 0), GLASS),
        shape("roof", (w + 0.3, 1.0, d + 0.3), (0, h + 0.5, 0), roof),
    ], children=[
        node("ClockTower", shapes=[
            shape("box", (1.5, 1.6, 1.5), (0, h + 0.9, 0), CREAM),
            shape("pyramid", (1.8, 1.0, 1.8), (0, h + 2.2, 0), shade(roof, 0.85)),
            clock_face, hands,
        ]),
    ])
    p = lay["platform"]
    pc = (p["center"][0], p["center"][2])
    plat = platform(pc, p["size"], p["yaw"])
    length = p["size"][2]
    posts = [shape("box", (0.08, 1.2, 0.08), (0.45, 0.8, z), STEEL) for z in (-length / 2 + 0.3, 0, length / 2 - 0.3)]
    canopy = node("Canopy", pos=at(pc), yaw=p["yaw"], shapes=posts + [
        shape("box", (1.5, 0.08, length + 0.2), (0.15, 1.42, 0), shade(roof, 1.15)),
    ])
    c = lay["collider"]
    col = node("Collider", pos=c["center"], yaw=c["yaw"], tag="Station", layer=8,
               components=[{"type": "BoxCollider", "size": c["size"]}])
    return node("Terminus", children=[plat, hall, canopy, col])


def fast_food(plot):
    c = (plot["center"][0], plot["center"][2])
    w, h, d = plot["size"]
    red = "#E84B3C"
    bun = "#E1A04E"
    return node("Stand", pos=at(c), shapes=[
        shape("box", (w, h * 0.75, d), (0, h * 0.375, 0), WHITE),
        shape("box", (w + 0.04, 0.3, d + 0.04), (0, h * 0.75 - 0.15, 0), red),
        shape("box", (0.05, 0.7, d * 0.6), (w / 2 + 0.01, h * 0.42, 0), GLASS_LIGHT),
        shape("box", (0.6, 0.06, d * 0.75), (w / 2 + 0.3, h * 0.62, 0), red),
        shape("box", (w * 0.7, 0.6, 0.05), (0, h * 0.4, -d / 2 - 0.01), GLASS_LIGHT),
        shape("box", (w + 0.2, 0.1, d + 0.2), (0, h * 0.75 + 0.05, 0), shade(red, 0.8)),
        shape("cylinder", (1.5, 0.3, 1.5), (0, h * 0.75 + 0.3, 0), bun, segments=12),
        shape("cylinder", (1.6, 0.1, 1.6), (0, h * 0.75 + 0.5, 0), "#4FAE5A", segments=12),
        shape("cylinder", (1.5, 0.22, 1.5), (0, h * 0.75 + 0.65, 0), "#6B3A22", segments=12),
        shape("sphere", (1.5, 0.7, 1.5), (0, h * 0.75 + 0.85, 0), bun, segments=12),
    ])


def donut_stand(plot):
    c = (plot["center"][0], plot["center"][2])
    w, h, d = plot["size"]
    pink = "#E86A92"
    # A big donut lying on the roof, read from above: dough, then the icing on its top.
    ring = shape("ring", (1.7, 0.4, 1.7), (0, h * 0.75 + 0.32, 0), "#D9A25F", width=0.6, segments=16)
    icing = shape("ring", (1.56, 0.06, 1.56), (0, h * 0.75 + 0.55, 0), pink, width=0.46, segments=16)
    return node("Stand", pos=at(c), shapes=[
        shape("box", (w, h * 0.75, d), (0, h * 0.375, 0), "#FCE4EC"),
        shape("box", (w + 0.04, 0.3, d + 0.04), (0, h * 0.75 - 0.15, 0), pink),
        shape("box", (0.05, 0.7, d * 0.6), (-w / 2 - 0.01, h * 0.42, 0), GLASS_LIGHT),
        shape("box", (w * 0.7, 0.6, 0.05), (0, h * 0.4, -d / 2 - 0.01), GLASS_LIGHT),
        shape("box", (w + 0.2, 0.1, d + 0.2), (0, h * 0.75 + 0.05, 0), shade(pink, 0.8)),
        ring, icing,
    ])


def bus_stop(grade, pos, yaw, roof):
    """Bus stop grade 1-4 at the kerb; local +z looks at the road."""
    parts = []
    if grade == 1:
        sign = shape("disc", (0.45, 0, 0.45), (0.9, 1.65, 0.2), "#3C7FE8", segments=12)
        sign["rotation"] = [-90.0, 0.0, 0.0]
        parts.append(node("Sign", shapes=[shape("cylinder", (0.06, 1.7, 0.06), (0.9, 0.85, 0.2), STEEL, segments=6), sign]))
        parts.append(bench("Bench", (-0.2, -0.1), 0))
    else:
        width = {2: 1.8, 3: 2.8, 4: 4.0}[grade]
        posts = [shape("box", (0.07, 1.25, 0.07), (x, 0.625, 0.35), STEEL) for x in (-width / 2 + 0.1, width / 2 - 0.1)]
        if grade == 4:
            posts += [shape("box", (0.07, 1.25, 0.07), (x, 0.625, 0.35), STEEL) for x in (-width / 6, width / 6)]
        parts.append(node("Shelter", shapes=[
            shape("box", (width, 1.2, 0.06), (0, 0.65, -0.35), GLASS_LIGHT),
            shape("box", (width, 0.08, 0.06), (0, 0.08, -0.35), STEEL),
        ] + posts + [shape("box", (width + 0.3, 0.1, 1.0), (0, 1.3, 0), roof if grade < 4 else shade(roof, 0.85))]))
        parts.append(bench("Bench", (-width / 4 if grade > 2 else 0, -0.12), 0))
        if grade >= 3:
            parts.append(bench("Bench2", (width / 4, -0.12), 0))
            parts.append(potted_plant("Plant", (width / 2 + 0.45, -0.2), _Fixed()))
        if grade == 4:
            face = shape("disc", (0.5, 0, 0.5), (0, 1.7, 0.3), WHITE, segments=14)
            face["rotation"] = [-90.0, 0.0, 0.0]
            parts.append(node("Clock", shapes=[shape("box", (0.6, 0.6, 0.12), (0, 1.7, 0.22), DARK), face]))
            parts.append(potted_plant("Plant2", (-width / 2 - 0.45, -0.2), _Fixed()))
    return node(str(grade), pos=at(pos), yaw=yaw, active=False, children=parts)


class _Fixed:
    """A stand-in random source for pieces that should look the same in every city."""

    def choice(self, seq):
        return seq[0]

    def uniform(self, a, b):
        return (a + b) / 2

    def random(self):
        return 0.5


def footbridge(plot):
    """The bridge to the station across the water (facility "Bridge", one grade)."""
    length = plot["length"] + 1.2
    width = plot["width"]
    rail = [shape("box", (0.06, 0.5, length), (x, 0.55, 0), STEEL) for x in (-width / 2, width / 2)]
    posts = []
    for k in range(int(length / 0.8) + 1):
        z = -length / 2 + k * length / max(1, int(length / 0.8))
        posts += [shape("box", (0.06, 0.5, 0.06), (x, 0.5, z), STEEL) for x in (-width / 2, width / 2)]
    return node("1", pos=plot["position"], yaw=plot["yaw"], active=False, children=[
        node("Deck", shapes=[shape("box", (width, 0.12, length), (0, 0.26, 0), WOOD),
                             shape("box", (width * 0.8, 0.25, 0.3), (0, 0.12, -length / 2 + 0.2), STONE),
                             shape("box", (width * 0.8, 0.25, 0.3), (0, 0.12, length / 2 - 0.2), STONE)]),
        node("Railing", shapes=rail + posts),
    ])


def park_pieces(centre, size, rng):
    """Five park pieces that build on each other: lawn, fountain, paths and benches, trees and beds,
    a bandstand."""
    w, d = size
    hedge = shade(GRASS_DARK, 0.85)
    lawn = node("1", pos=at(centre), active=False, children=[
        node("Lawn", shapes=[shape("quad", (w, 0, d), (0, 0.02, 0), "#8ED47A")]),
        node("HedgeS", shapes=[shape("box", (w, 0.35, 0.3), (0, 0.175, -d / 2), hedge)]),
        node("HedgeE", shapes=[shape("box", (0.3, 0.35, d), (w / 2, 0.175, 0), hedge)]),
        node("HedgeN", shapes=[shape("box", (w, 0.35, 0.3), (0, 0.175, d / 2), hedge)]),
        node("HedgeW", shapes=[shape("box", (0.3, 0.35, d), (-w / 2, 0.175, 0), hedge)]),
    ])
    fountain = node("2", pos=at(centre), active=False, children=[
        node("Fountain", shapes=[
            shape("disc", (2.0, 0, 2.0), (0, 0.2, 0), WATER, segments=20),
            shape("ring", (2.3, 0.3, 2.3), (0, 0.15, 0), STONE, width=0.25, segments=20),
            shape("cylinder", (0.3, 0.9, 0.3), (0, 0.45, 0), STONE, segments=8),
            shape("cylinder", (0.9, 0.1, 0.9), (0, 0.9, 0), STONE, segments=12),
            shape("sphere", (0.35, 0.5, 0.35), (0, 1.2, 0), "#BFE6FA", segments=8, bob=[0.06, 1.5]),
        ]),
    ])
    paths = node("3", pos=at(centre), active=False, children=[
        node("PathX", shapes=[shape("quad", (w - 0.4, 0, 0.7), (0, 0.03, 0), FOOTPATH)]),
        node("PathZ", shapes=[shape("quad", (0.7, 0, d - 0.4), (0, 0.031, 0), FOOTPATH)]),
        bench("BenchA", (-w / 4, -0.75), 0),
        bench("BenchB", (w / 4, 0.75), 180),
        bench("BenchC", (-w / 4, 0.75), 180),
    ])
    trees = [tree("Tree%d" % i, (sx * (w / 2 - 0.9), sz * (d / 2 - 0.9)), rng, 1.0)
             for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (1, 1), (-1, 1)))]
    beds = [flower_bed("BedE", (w / 2 - 0.8, 0), 90, rng, (1.2, 0.5)), flower_bed("BedW", (-w / 2 + 0.8, 0), 90, rng, (1.2, 0.5))]
    greens = node("4", pos=at(centre), active=False, children=trees + beds)
    band = node("5", pos=at(centre), active=False, children=[
        node("Bandstand", pos=[w / 2 - 1.4, 0, -(d / 2 - 1.3)], shapes=[
            shape("cylinder", (1.5, 0.2, 1.5), (0, 0.1, 0), STONE, segments=8),
        ] + [shape("cylinder", (0.08, 1.2, 0.08), (0.6 * math.cos(a), 0.8, 0.6 * math.sin(a)), WHITE, segments=5)
             for a in (math.radians(45 + 90 * k) for k in range(4))] + [
            shape("cone", (1.8, 0.8, 1.8), (0, 1.8, 0), "#E84B3C", segments=8),
        ]),
        node("Balloon", pos=[-(w / 2 - 1.2), 0, d / 2 - 1.2], shapes=[
            shape("cylinder", (0.03, 1.4, 0.03), (0, 0.7, 0), DARK, segments=4),
            shape("sphere", (0.5, 0.6, 0.5), (0, 1.7, 0), "#F2C14E", segments=8, bob=[0.1, 2.0]),
        ]),
    ])
    return [lawn, fountain, paths, greens, band]


# ------------------------------------------------------------------------------------------------
# Landmarks: one per city, drawn from primitives


def landmark(kind, pos, roof, rng):
    k = kind.lower()
    if "clock" in k:
        face = shape("disc", (1.0, 0, 1.0), (0, 5.2, -0.76), WHITE, segments=16)
        face["rotation"] = [-90.0, 0.0, 0.0]
        face_e = shape("disc", (1.0, 0, 1.0), (0.76, 5.2, 0), WHITE, segments=16)
        face_e["rotation"] = [0.0, 0.0, -90.0]
        shapes = [shape("box", (1.8, 0.5, 1.8), (0, 0.25, 0), STONE),
                  shape("box", (1.5, 6.0, 1.5), (0, 3.2, 0), "#D8C3A5"),
                  shape("box", (1.7, 0.3, 1.7), (0, 6.3, 0), STONE),
                  shape("pyramid", (1.7, 1.8, 1.7), (0, 7.35, 0), roof),
                  face, face_e,
                  shape("box", (0.06, 0.38, 0.02), (0, 5.32, -0.78), DARK),
                  shape("box", (0.3, 0.06, 0.02), (0.12, 5.2, -0.78), DARK)]
        return node("Landmark", pos=at(pos), shapes=shapes)
    if "lighthouse" in k:
        shapes = [shape("cylinder", (2.2, 0.5, 2.2), (0, 0.25, 0), STONE, segments=12)]
        for i in range(4):
            shapes.append(shape("cylinder", (1.4 - 0.12 * i, 1.2, 1.4 - 0.12 * i), (0, 1.1 + 1.2 * i, 0),
                                "#E84B3C" if i % 2 == 0 else WHITE, taper=(1.28 - 0.12 * i) / (1.4 - 0.12 * i), segments=12))
        shapes += [shape("cylinder", (1.2, 0.1, 1.2), (0, 5.35, 0), DARK, segments=12),
                   shape("cylinder", (0.8, 0.7, 0.8), (0, 5.75, 0), "#FFE9A3", segments=10),
                   shape("cone", (1.0, 0.6, 1.0), (0, 6.4, 0), "#E84B3C", segments=10)]
        return node("Landmark", pos=at(pos), shapes=shapes)
    if "windmill" in k:
        blades = [shape("box", (0.35, 3.2, 0.05), (0, 0, 0), "#F4EEE3", rotation=[0, 0, 45 + 90 * i], spin=[0, 0, 40])
                  for i in range(2)]
        return node("Landmark", pos=at(pos), shapes=[
            shape("cylinder", (2.2, 4.2, 2.2), (0, 2.1, 0), "#E9E1D3", taper=0.6, segments=8),
            shape("cone", (1.6, 1.3, 1.6), (0, 4.85, 0), roof, segments=8),
            shape("box", (0.5, 0.9, 0.05), (0, 0.45, -1.08), WOOD),
        ], children=[node("Rotor", pos=[0, 4.0, -1.0], shapes=blades + [
            shape("cylinder", (0.3, 0.3, 0.3), (0, 0, 0), DARK, rotation=[90, 0, 0], segments=8)])])
    if "boathouse" in k:
        return node("Landmark", pos=at(pos), shapes=[
            shape("box", (3.0, 1.6, 2.4), (0, 0.8, 0), "#9A6B43"),
            shape("box", (1.4, 1.0, 0.05), (0, 0.5, -1.21), "#5E3F25"),
            shape("roof", (3.3, 1.2, 2.7), (0, 2.2, 0), roof),
            shape("box", (0.04, 0.4, 1.5), (1.51, 1.0, 0), GLASS),
            shape("box", (1.0, 0.12, 3.0), (1.0, 0.15, 2.6), WOOD),
        ], children=[node("Boat", pos=[2.2, 0, 2.8], shapes=[
            shape("box", (0.7, 0.3, 1.6), (0, 0.15, 0), WHITE, bob=[0.04, 2.5]),
            shape("box", (0.5, 0.3, 0.6), (0, 0.4, -0.2), "#3C7FE8", bob=[0.04, 2.5])])])
    if "lock" in k:
        return node("Landmark", pos=at(pos), shapes=[
            shape("box", (0.6, 0.9, 3.2), (-1.4, 0.45, 0), STONE),
            shape("box", (0.6, 0.9, 3.2), (1.4, 0.45, 0), STONE),
            shape("box", (2.2, 0.7, 0.2), (0, 0.35, -1.2), WOOD),
            shape("box", (2.2, 0.7, 0.2), (0, 0.35, 1.2), WOOD),
            shape("box", (0.12, 0.6, 2.6), (-1.4, 1.2, 0), DARK),
            shape("box", (0.12, 0.6, 2.6), (1.4, 1.2, 0), DARK),
            shape("box", (0.9, 0.9, 0.9), (2.4, 0.45, -1.4), "#E9E1D3"),
            shape("roof", (1.1, 0.5, 1.1), (2.4, 1.15, -1.4), roof),
        ])
    if "water tower" in k:
        legs = [shape("box", (0.15, 4.0, 0.15), (0.9 * sx, 2.0, 0.9 * sz), STEEL) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
        return node("Landmark", pos=at(pos), shapes=legs + [
            shape("box", (2.0, 0.1, 0.1), (0, 2.0, -0.9), STEEL),
            shape("box", (0.1, 0.1, 2.0), (0.9, 2.0, 0), STEEL),
            shape("cylinder", (2.6, 1.8, 2.6), (0, 4.9, 0), "#2E8B7A", segments=12),
            shape("cone", (2.8, 0.9, 2.8), (0, 6.25, 0), shade("#2E8B7A", 0.8), segments=12),
        ])
    if "observatory" in k:
        return node("Landmark", pos=at(pos), shapes=[
            shape("cylinder", (3.0, 0.4, 3.0), (0, 0.2, 0), STONE, segments=12),
            shape("cylinder", (2.4, 2.2, 2.4), (0, 1.5, 0), "#EDE7DC", segments=12),
            shape("sphere", (2.5, 2.4, 2.5), (0, 2.6, 0), "#C7CED6", segments=12),
            shape("box", (0.4, 1.3, 0.3), (0, 3.1, -0.95), DARK, rotation=[-30, 0, 0]),
        ])
    if "ferris" in k:
        spokes = [shape("box", (0.08, 4.6, 0.08), (0, 0, 0), WHITE, rotation=[0, 0, 30 * i], spin=[0, 0, 12]) for i in range(6)]
        cabins = []
        colours = ["#E84B3C", "#F2C14E", "#3C7FE8", "#4EC38B", "#E86A92", "#B57EDC"]
        for i in range(8):
            a = math.radians(45 * i)
            cabins.append(node("Cabin%d" % i, shapes=[
                shape("box", (0.45, 0.45, 0.45), (2.3 * math.cos(a), 2.3 * math.sin(a), 0), colours[i % len(colours)],
                      spin=[0, 0, 12])]))
        wheel = node("Wheel", pos=[0, 3.2, 0], shapes=[
            shape("ring", (4.8, 0.18, 4.8), (0, 0, 0), WHITE, width=0.18, rotation=[90, 0, 0], segments=24, spin=[0, 0, 12]),
        ] + spokes, children=cabins)
        return node("Landmark", pos=at(pos), shapes=[
            shape("box", (3.0, 0.3, 1.6), (0, 0.15, 0), STONE),
            shape("box", (0.15, 3.4, 0.15), (-0.9, 1.7, -0.5), STEEL, rotation=[0, 0, -15]),
            shape("box", (0.15, 3.4, 0.15), (0.9, 1.7, -0.5), STEEL, rotation=[0, 0, 15]),
            shape("box", (0.15, 3.4, 0.15), (-0.9, 1.7, 0.5), STEEL, rotation=[0, 0, -15]),
            shape("box", (0.15, 3.4, 0.15), (0.9, 1.7, 0.5), STEEL, rotation=[0, 0, 15]),
        ], children=[wheel])
    # Anything else: a town hall with a dome.
    return node("Landmark", pos=at(pos), shapes=[
        shape("box", (3.0, 2.4, 2.4), (0, 1.2, 0), CREAM),
        shape("cylinder", (1.6, 0.8, 1.6), (0, 2.8, 0), CREAM, segments=12),
        shape("sphere", (1.6, 1.4, 1.6), (0, 3.3, 0), roof, segments=12),
    ])


def landmark_footprint(kind):
    k = kind.lower()
    if "ferris" in k:
        return (5.6, 2.4)
    if "boathouse" in k:
        return (4.2, 4.0)
    if "lock" in k:
        return (4.2, 3.6)
    return (3.4, 3.4)

