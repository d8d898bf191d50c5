"""One compact description per city; generate.py turns them into paths and layout.

Coordinates are (x, z) in world units: x east, z north, the ground at y = 0, the town within ±20.
Shared by all cities (see track.py and generate.py): the main line z = -10 with the terminus at
x = 0, the line's start at x = 4, the exit paths and the food stands south of the terminus.

A city:
  "title", "character"   names and looks for the city templates (roofs, train colour, landmark)
  "water"                list of shapes: {"rect": [x0, z0, x1, z1]}, {"ellipse": [cx, cz, rx, rz]},
                         {"poly": [[x, z], ...]}
  "bus"                  "road": the bus's polyline from where it comes in to where it leaves,
                         "stop": index of the straight-through road point where it stops; its
                         passengers start walking from the kerb on the bus's right
  "bridge"               "station": id of the station across the water, "from"/"to": the
                         footbridge ends on either bank (the bridge station's walk crosses it)
  "levels"               road levels 1..5, each a loop {"w", "e", "n": sides at x = -w, x = e and
                         z = n; "r": corner radius, "cut": corner cut (number or per corner "se",
                         "ne", "nw", "sw"); "alts": alternative loops as overrides of r / cut;
                         "stations": [(side, at[, via])] for station ids 1, 2, … in order}
  A station's side is "e", "w" (at = its z), "n", "s" (at = its x) or a cut corner "ne", …
  (at = fraction 0..1 along the cut). "via" lists the corners of an explicit walking route.
"""

CITIES = {
    1: {
        "title": "Riverside",
        "character": {"roofs": "#C8553D", "train": "#E84B3C", "landmark": "clock tower"},
        "water": [{"rect": [-25, 4.5, 25, 7.0]}],
        "bus": {"road": [(21, -6.5), (-1, -6.5), (-21, -6.5)], "stop": 1},
        "bridge": {"station": 4, "from": (-2, 3.9), "to": (-2, 7.6)},
        "levels": [
            {"w": 8, "e": 8, "n": 2, "r": 3,
             "stations": [("e", -3.5), ("n", 1), ("w", -3.5)]},
            {"w": 10, "e": 10, "n": 10, "r": 3.5,
             "stations": [("e", -3.5), ("e", 1.5), ("w", -3.5), ("n", -2)]},
            {"w": 12, "e": 12, "n": 12, "r": 4, "alts": [{"r": {"ne": 7}}],
             "stations": [("e", -3.5), ("e", 1.5), ("w", -3.5), ("n", -2), ("w", 1.5)]},
            {"w": 14, "e": 14, "n": 13.5, "r": 4.5,
             "stations": [("e", -3.5), ("e", 1.5), ("w", -3.5), ("n", -2), ("w", 1.5), ("s", 8)]},
            {"w": 16, "e": 16, "n": 15, "r": 5, "alts": [{"cut": {"nw": 6}}, {"r": {"ne": 8}}],
             "stations": [("e", -3.5), ("e", 1.5), ("w", -3.5), ("n", -2), ("w", 1.5), ("s", 8), ("s", -7)]},
        ],
    },
    2: {
        "title": "Eastbank",
        "character": {"roofs": "#3C6E9E", "train": "#3C7FE8", "landmark": "lighthouse"},
        "water": [{"rect": [10.5, -25, 13.0, 25]}],
        "bus": {"road": [(2, 21), (2, -1), (2, -7), (-21, -7)], "stop": 1},
        "bridge": {"station": 4, "from": (10.1, 2), "to": (13.4, 2)},
        "levels": [
            {"w": 8, "e": 8, "n": 2, "r": 3,
             "stations": [("e", -3.5), ("n", -2.5), ("w", -3.5)]},
            {"w": 9, "e": 16, "n": 8, "r": 3.5,
             "stations": [("s", 7.5), ("n", -2.5), ("w", -3.5), ("e", 2)]},
            {"w": 11, "e": 17, "n": 10, "r": 4,
             "stations": [("s", 7.5), ("n", -2.5), ("w", -3.5), ("e", 2), ("w", 3)]},
            {"w": 13, "e": 18, "n": 12, "r": 4.5, "alts": [{"cut": {"nw": 5}}],
             "stations": [("s", 7.5), ("n", -2.5), ("w", -3.5), ("e", 2), ("w", 3), ("n", 6)]},
            {"w": 15, "e": 19, "n": 14, "r": 5, "alts": [{"r": {"ne": 9}}],
             "stations": [("s", 7.5), ("n", -2.5), ("w", -3.5), ("e", 2), ("w", 3), ("n", 6), ("w", 7.5)]},
        ],
    },
    3: {
        "title": "Westport",
        "character": {"roofs": "#5E8C31", "train": "#3CB371", "landmark": "windmill"},
        "water": [{"rect": [-13.5, -25, -11.0, 25]}],
        "bus": {"road": [(21, -6.5), (1, -6.5), (-21, -6.5)], "stop": 1},
        "bridge": {"station": 4, "from": (-10.6, -2), "to": (-13.9, -2)},
        "levels": [
            {"w": 8, "e": 8, "n": 2, "r": 2, "cut": 2,
             "stations": [("e", -3), ("n", 1.5), ("w", -3)]},
            {"w": 16.5, "e": 9, "n": 7, "r": 2.5, "cut": 3,
             "stations": [("e", -3), ("n", 1.5), ("s", -7), ("w", -2)]},
            {"w": 17, "e": 11, "n": 9, "r": 2.5, "cut": 3.5, "alts": [{"cut": {"ne": 6}}],
             "stations": [("e", -3), ("n", 1.5), ("s", -7), ("w", -2), ("n", -6)]},
            {"w": 18, "e": 13, "n": 11.5, "r": 3, "cut": 4,
             "stations": [("e", -3), ("n", 1.5), ("s", -7), ("w", -2), ("n", -6), ("e", 3)]},
            {"w": 19, "e": 15, "n": 14, "r": 3, "cut": {"all": 4.5, "se": 4}, "alts": [{"cut": {"ne": 7}}],
             "stations": [("e", -3), ("n", 1.5), ("s", -7), ("w", -2), ("n", -6), ("e", 3), ("n", 7)]},
        ],
    },
    4: {
        "title": "Lakeside",
        "character": {"roofs": "#D9A441", "train": "#F39C12", "landmark": "boathouse"},
        "water": [{"ellipse": [8, 8, 4, 3]}],
        "bus": {"road": [(21, -1.5), (3, -1.5), (-21, -1.5)], "stop": 1},
        "bridge": {"station": 4, "from": (8, 4.6), "to": (8, 11.4)},
        "levels": [
            {"w": 8, "e": 8, "n": 2, "r": {"se": 3, "sw": 3, "ne": 5, "nw": 5},
             "stations": [("e", -4.5), ("n", 0), ("w", -4.5)]},
            {"w": 10, "e": 15, "n": 14, "r": {"se": 3.5, "sw": 3.5, "ne": 4, "nw": 6},
             "stations": [("e", -4.5), ("n", -1), ("w", -4.5), ("n", 8)]},
            {"w": 12, "e": 15, "n": 15, "r": {"se": 4, "sw": 4, "ne": 4.5, "nw": 6},
             "stations": [("e", -4.5), ("n", -1), ("w", -4.5), ("n", 8), ("w", 3)]},
            {"w": 14, "e": 16, "n": 16, "r": {"se": 4, "sw": 4, "ne": 5, "nw": 7},
             "alts": [{"r": {"sw": 6}}],
             "stations": [("e", -4.5), ("n", -1), ("w", -4.5), ("n", 8), ("w", 3), ("e", 2)]},
            {"w": 16, "e": 17, "n": 17, "r": {"se": 3.5, "sw": 3.5, "ne": 5.5, "nw": 8},
             "stations": [("e", -4.5), ("n", -1), ("w", -4.5), ("n", 8), ("w", 3), ("e", 2), ("s", 9)]},
        ],
    },
    5: {
        "title": "Canal Town",
        "character": {"roofs": "#8E5A9E", "train": "#8E44AD", "landmark": "lock gates"},
        "water": [{"rect": [-25, 3.0, 25, 4.5]}],
        "bus": {"road": [(21, -6), (1.5, -6), (-21, -6)], "stop": 1},
        "bridge": {"station": 4, "from": (2, 2.6), "to": (2, 4.9)},
        "levels": [
            {"w": 8, "e": 8, "n": 1, "r": 2.5,
             "stations": [("e", -4), ("n", -1), ("w", -4)]},
            {"w": 10, "e": 11, "n": 9, "r": 2.5,
             "stations": [("e", -4), ("e", 0), ("w", -4), ("n", 2)]},
            {"w": 12, "e": 13, "n": 11, "r": 3, "alts": [{"r": {"nw": 6}}],
             "stations": [("e", -4), ("e", 0), ("w", -4), ("n", 2), ("w", 0)]},
            {"w": 14, "e": 15, "n": 13, "r": 3,
             "stations": [("e", -4), ("e", 0), ("w", -4), ("n", 2), ("w", 0), ("s", 8)]},
            {"w": 16, "e": 17, "n": 15, "r": 3.5, "alts": [{"r": {"ne": 7}}],
             "stations": [("e", -4), ("e", 0), ("w", -4), ("n", 2), ("w", 0), ("s", 8), ("s", -7)]},
        ],
    },
    6: {
        "title": "Delta",
        "character": {"roofs": "#2E8B7A", "train": "#16A085", "landmark": "water tower"},
        "water": [{"poly": [[-5, 22], [22, -5], [23.25, -3.75], [-3.75, 23.25]]}],
        "bus": {"road": [(21, -6.5), (-1, -6.5), (-21, -6.5)], "stop": 1},
        "bridge": {"station": 5, "from": (8.5, 7.5), "to": (10.8, 9.8)},
        "levels": [
            {"w": 8, "e": 8, "n": 2, "r": 3,
             "stations": [("e", -4.5), ("n", -1), ("w", -3.5)]},
            {"w": 10, "e": 10, "n": 7, "r": 3,
             "stations": [("e", -4.5), ("n", -2), ("w", -3.5), ("e", -1)]},
            {"w": 12, "e": 15, "n": 14, "r": {"all": 3, "ne": 2}, "cut": {"ne": 5},
             "stations": [("e", -4.5), ("n", -2), ("w", -3.5), ("e", -1), ("ne", 0.5)]},
            {"w": 14, "e": 16, "n": 15.5, "r": {"all": 3.5, "ne": 2}, "cut": {"ne": 5.5},
             "alts": [{"cut": {"nw": 5}}],
             "stations": [("e", -4.5), ("n", -2), ("w", -3.5), ("e", -1), ("ne", 0.4545), ("w", 2)]},
            {"w": 16, "e": 17, "n": 17, "r": {"all": 4, "ne": 2}, "cut": {"ne": 6},
             "stations": [("e", -4.5), ("n", -2), ("w", -3.5), ("e", -1), ("ne", 0.4167), ("w", 2), ("s", 8)]},
        ],
    },
    7: {
        "title": "Northlake",
        "character": {"roofs": "#B8860B", "train": "#F1C40F", "landmark": "observatory"},
        "water": [{"ellipse": [-8, 8, 4.5, 3]}],
        "bus": {"road": [(3, 21), (3, -2), (3, -7), (21, -7)], "stop": 1},
        "bridge": {"station": 4, "from": (-8, 4.6), "to": (-8, 11.5)},
        "levels": [
            {"w": 8, "e": 8, "n": 2, "r": 3,
             "stations": [("e", -3.5), ("n", 0), ("w", -3.5)]},
            {"w": 13, "e": 10, "n": 14, "r": 3.5,
             "stations": [("e", -3.5), ("n", 0), ("w", -3.5), ("n", -8)]},
            {"w": 14, "e": 12, "n": 15, "r": 4,
             "stations": [("e", -3.5), ("n", 0), ("w", -3.5), ("n", -8), ("e", 2)]},
            {"w": 15, "e": 14, "n": 16, "r": 4.5, "alts": [{"cut": {"ne": 5}}],
             "stations": [("e", -3.5), ("n", 0), ("w", -3.5), ("n", -8), ("e", 2), ("w", 1)]},
            {"w": 17, "e": 15, "n": 17, "r": 5,
             "stations": [("e", -3.5), ("n", 0), ("w", -3.5), ("n", -8), ("e", 2), ("w", 1), ("n", 8)]},
        ],
    },
    8: {
        "title": "Bayside",
        "character": {"roofs": "#C0392B", "train": "#E84393", "landmark": "ferris wheel"},
        "water": [{"rect": [-25, 6.0, 25, 9.0]}],
        "bus": {"road": [(21, -6), (-1, -6), (-21, -6)], "stop": 1},
        "bridge": {"station": 4, "from": (1, 5.6), "to": (1, 9.4)},
        "levels": [
            {"w": 9, "e": 9, "n": 3, "r": 2.5, "cut": {"ne": 2, "nw": 2},
             "stations": [("e", -3.5), ("n", 0), ("w", -3.5)]},
            {"w": 10, "e": 11, "n": 12, "r": 2.5, "cut": {"ne": 3, "nw": 3}, "alts": [{"cut": {"ne": 5}}],
             "stations": [("e", -3.5), ("e", 1), ("w", -3.5), ("n", 1)]},
            {"w": 12, "e": 13, "n": 13.5, "r": 3, "cut": {"ne": 3.5, "nw": 3.5}, "alts": [{"cut": {"nw": 6}}],
             "stations": [("e", -3.5), ("e", 1), ("w", -3.5), ("n", 1), ("w", 1)]},
            {"w": 14, "e": 15, "n": 15, "r": 3, "cut": {"ne": 4, "nw": 4}, "alts": [{"cut": {"ne": 6.5}}],
             "stations": [("e", -3.5), ("e", 1), ("w", -3.5), ("n", 1), ("w", 1), ("s", 8)]},
            {"w": 16, "e": 17, "n": 16.5, "r": 3.5, "cut": {"ne": 4.5, "nw": 4.5},
             "alts": [{"cut": {"ne": 7}}, {"cut": {"nw": 7}}],
             "stations": [("e", -3.5), ("e", 1), ("w", -3.5), ("n", 1), ("w", 1), ("s", 8), ("s", -7)]},
        ],
    },
}
