#!/usr/bin/env python3
"""Writes the city templates assets/Prefab/Scene/Scene_<id>.json, one per row of the cities table.

    python3 tools/cities/generate.py            # write the templates
    python3 tools/cities/generate.py --check    # exit 1 when the committed files are stale

Input: the path data of tools/tracks (assets/Prefab/Paths: track loops, walking paths, bus path,
exit paths and the layout of platforms, colliders and plots), the cities table (which cities), the
ornament and facility tables (how many grades each kind has). README.md describes the output.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/, for common/

import features as f  # noqa: E402
import geom as g  # noqa: E402
import parts as p  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PATHS = os.path.join(ROOT, "assets", "Prefab", "Paths")
OUT = os.path.join(ROOT, "assets", "Prefab", "Scene")
LEVELS = 5
ORN_TYPES = ["Tree", "Flower", "PottedPlant", "StreetLight"]
FAC_TYPES = ["BusStop", "Bridge", "FastFood", "Donut", "Park"]
ISLAND = 24.0          # half the side of the land
TOWN = 22.5            # buildings stay inside this
VIEW_CENTRE = (0.0, -2.0)   # what the city camera looks at
VIEW_FORWARD = g.unit((-0.34, 0.94))  # the camera's heading on the ground (north-north-west)
# The city camera (position, pitch, yaw, vertical field of view, aspect) for placing things where
# the player sees them between the HUD bars.
CAMERA = ((17.0, 59.9, -45.5), 52.0, 340.0, 40.0, 9.0 / 16.0)


def screen_point(pt, y=0.0):
    """Where a ground point shows on the phone screen: (x, y) from 0 to 1, y from the top."""
    (cx, cy, cz), pitch, yaw, fov, aspect = CAMERA
    p, w = math.radians(pitch), math.radians(yaw)
    fwd = (math.sin(w) * math.cos(p), -math.sin(p), math.cos(w) * math.cos(p))
    right = (math.cos(w), 0.0, -math.sin(w))
    up = (fwd[1] * right[2] - fwd[2] * right[1], fwd[2] * right[0] - fwd[0] * right[2], fwd[0] * right[1] - fwd[1] * right[0])
    d = (pt[0] - cx, y - cy, pt[1] - cz)
    z = sum(a * b for a, b in zip(d, fwd))
    if z <= 0.1:
        return (9.0, 9.0)
    half_h = z * math.tan(math.radians(fov) / 2)
    sx = sum(a * b for a, b in zip(d, right)) / (half_h * aspect)
    sy = sum(a * b for a, b in zip(d, up)) / half_h
    return ((sx + 1) / 2, (1 - sy) / 2)


# The part of the portrait screen (x, y from 0 to 1, y from the top) that no HUD control covers in
# either framing the game shows the city in: portrait 9:16 and landscape 16:9 share the camera's
# vertical field of view, so a point's height on screen is the same in both and the portrait view is
# the middle of the landscape one. The landscape top bar and purchase panel bound it above and
# below; the portrait buttons over the panel (left) and an optional button on the right, and the ad
# buttons under the top bar on the left, take corners out of it.
VIEW_TOP, VIEW_BOTTOM = 0.235, 0.695
VIEW_SIDES = (0.04, 0.96)
HUD_CORNERS = ((0.0, 0.575, 0.585, 1.0), (0.79, 0.575, 1.0, 1.0), (0.0, 0.0, 0.44, 0.28))  # x0, y0, x1, y1


def clear_of_hud(sx, sy):
    if not (VIEW_SIDES[0] < sx < VIEW_SIDES[1] and VIEW_TOP < sy < VIEW_BOTTOM):
        return False
    return not any(x0 <= sx <= x1 and y0 <= sy <= y1 for x0, y0, x1, y1 in HUD_CORNERS)


def piece_in_view(centre, half, height):
    """True when a piece standing on `centre` (half extents `half` = (x, z) on the ground, `height`
    tall) shows whole between the HUD controls."""
    hx, hz = half
    for dx in (-hx, hx):
        for dz in (-hz, hz):
            for y in (0.0, height):
                if not clear_of_hud(*screen_point((centre[0] + dx, centre[1] + dz), y)):
                    return False
    return True


def in_view_score(pt, want=(0.62, 0.5)):
    """Lower for spots the player sees well: near the middle of the view, clear of the HUD."""
    sx, sy = screen_point(pt)
    score = abs(sx - want[0]) * 1.5 + abs(sy - want[1])
    if not clear_of_hud(sx, sy):
        score += 5
    return score


def load_json(*parts_):
    with open(os.path.join(*parts_), encoding="utf-8") as fh:
        return json.load(fh)


def read_table(name):
    """Rows of a tab-separated table (header names on line 2) as dicts."""
    path = os.path.join(ROOT, "assets", "refdata", name)
    with open(path, encoding="utf-8") as fh:
        lines = [line.rstrip("\r") for line in fh.read().split("\n") if line.strip()]
    header = lines[1].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[2:]]


def max_grades(table, kind_col):
    out = {}
    for row in table:
        try:
            out[row[kind_col]] = int(row["MaxGrade"])
        except (KeyError, ValueError):
            continue
    return out


def find_child(node, name):
    for ch in node.get("children", []):
        if ch.get("name") == name:
            return ch
    return None


def path_entry(node):
    for c in node.get("components", []):
        if c.get("type") == "PathCreator":
            return c
    return None


def farness(pt):
    """How far a ground point lies from the camera's look-at point, along the view."""
    d = g.sub(pt, VIEW_CENTRE)
    return d[0] * VIEW_FORWARD[0] + d[1] * VIEW_FORWARD[1]


# ------------------------------------------------------------------------------------------------


class City:
    def __init__(self, cid, orn_max, fac_max):
        self.id = cid
        self.scene = "Scene_%d" % cid
        self.lay = load_json(PATHS, "Layout", self.scene + ".json")
        self.shared = load_json(PATHS, "Layout", "Shared.json")
        self.track_store = load_json(PATHS, "Track", self.scene + ".json")
        self.people = load_json(PATHS, "People", self.scene + ".json")
        self.bus = load_json(PATHS, "Bus", self.scene + ".json")
        self.leave = load_json(PATHS, "Leave.json")
        self.orn_max = orn_max
        self.fac_max = fac_max
        self.rng = random.Random(7919 * cid + 17)
        self.character = self.lay.get("character", {})
        self.roof = self.character.get("roofs", "#C8553D")
        self.water = self.lay.get("water", [])
        self.static = g.Grid(half=ISLAND + 2)   # what nothing may cover, at any road level
        self.level_grids = {}                     # road level -> its rails, footpaths and platforms
        self.grid = None                          # static + every level: for the pieces that never move
        self.loops = {}   # level -> [polyline]
        self.walks = {}   # level -> [(name, polyline, bridge)]
        self.problems = []

    # -- reading the path data ---------------------------------------------------------------------

    def read_paths(self):
        for lv in range(1, LEVELS + 1):
            tnode = find_child(self.track_store, "Track_%d" % lv)
            self.loops[lv] = [g.sample_path(path_entry(ch)) for ch in (tnode or {}).get("children", []) if path_entry(ch)]
            pnode = find_child(self.people, "Track_%d" % lv)
            self.walks[lv] = [(ch["name"], g.sample_path(path_entry(ch), 0.3), ch.get("tag") == "Bridge")
                              for ch in (pnode or {}).get("children", []) if path_entry(ch)]
            if not self.loops[lv]:
                self.problems.append("%s: no track loop for level %d" % (self.scene, lv))
        self.bus_poly = g.sample_path(path_entry(self.bus), 0.4)
        self.exits = {ch["name"]: g.sample_path(path_entry(ch), 0.3) for ch in self.leave.get("children", []) if path_entry(ch)}

    def extended_road(self):
        """The bus road, carried on straight to the edge of the land at both ends."""
        poly = list(self.bus_poly)

        def extend(a, b):
            d = g.unit(g.sub(a, b))
            pts = []
            q = a
            while abs(q[0]) < ISLAND - 0.5 and abs(q[1]) < ISLAND - 0.5:
                q = g.add(q, g.mul(d, 1.0))
                pts.append(q)
            return pts
        head = extend(poly[0], poly[1])
        tail = extend(poly[-1], poly[-2])
        return list(reversed(head)) + poly + tail

    # -- reserving space ---------------------------------------------------------------------------

    def reserve(self):
        st = self.static
        st.take_outside(TOWN)
        st.take_water(self.water, 0.6)
        self.road = self.extended_road()
        st.take_polyline(self.road, 1.3)
        for poly in self.exits.values():
            st.take_polyline(poly, 0.9)
        term = self.lay["terminus"]
        b = term["building"]
        st.take_box((b["center"][0], b["center"][2]), (b["size"][0], b["size"][2]), b["yaw"], 0.8)
        pl = term["platform"]
        st.take_box((pl["center"][0], pl["center"][2]), (pl["size"][0], pl["size"][2]), pl["yaw"], 0.6)
        for stand in self.shared["stands"].values():
            c = stand["plot"]["center"]
            st.take_box((c[0], c[2]), (stand["plot"]["size"][0], stand["plot"]["size"][2]), 0, 0.9)
        plot = self.lay["busStop"]["plot"]
        bp = plot["position"]
        st.take_box(g.add((bp[0], bp[2]), g.rotate_local((0, -0.1), plot["yaw"])), (5.2, 2.4), plot["yaw"], 0.3)
        if "bridge" in self.lay:
            bp = self.lay["bridge"]["plot"]
            st.take_box((bp["position"][0], bp["position"][2]), (bp["width"] + 1.0, bp["length"] + 2.0), bp["yaw"], 0.2)
        self.level_grids = {lv: self.level_grid(lv, 1.7, 0.75, 0.7) for lv in range(1, LEVELS + 1)}
        self.grid = g.Grid.union(st, *self.level_grids.values())
        # Small pieces that must show between the HUD bars may stand closer to the rails and paths:
        # the rail bands of the road levels leave little ground in view otherwise.
        self.near_grid = g.Grid.union(st, *(self.level_grid(lv, 1.3, 0.45, 0.4) for lv in range(1, LEVELS + 1)))

    def level_grid(self, lv, rails, walks, platforms):
        """The ground a road level's rails, walking paths and platforms need, with those clearances."""
        by_level = {level["level"]: level for level in self.lay["levels"]}
        grid = g.Grid(half=ISLAND + 2)
        for poly in self.loops.get(lv, []):
            grid.take_polyline(poly, rails, closed=True)
        for _, poly, _ in self.walks.get(lv, []):
            grid.take_polyline(poly, walks)
        for s in by_level.get(lv, {}).get("stations", []):
            c = s["platform"]["center"]
            grid.take_box((c[0], c[2]), (s["platform"]["size"][0], s["platform"]["size"][2]), s["platform"]["yaw"],
                          platforms)
        return grid

    def take_box(self, centre, size, yaw=0.0, margin=0.0):
        """Takes a footprint for good: no piece and no building of any level may use it."""
        for grid in (self.grid, self.static, self.near_grid):
            grid.take_box(centre, size, yaw, margin)

    def take_disc(self, centre, radius):
        for grid in (self.grid, self.static, self.near_grid):
            grid.take_disc(centre, radius)

    def find_plot(self, size, score, margin=0.4, step=0.5, limit=TOWN, grid=None):
        """The best-scoring free spot for a footprint, or None."""
        grid = grid or self.grid
        n = int(limit / step)
        cands = sorted(((ix * step, iz * step) for iz in range(-n, n + 1) for ix in range(-n, n + 1)), key=score)
        for c in cands:
            if grid.free_box(c, size, 0, margin):
                return c
        return None

    # -- pieces ------------------------------------------------------------------------------------

    def ground(self):
        kids = [p.island(ISLAND, 3.5)]
        patches = []
        for _ in range(16):
            c = (self.rng.uniform(-20, 20), self.rng.uniform(-20, 20))
            r = self.rng.uniform(1.5, 3.2)
            patches.append(p.shape("disc", (2 * r, 0, 2 * r * self.rng.uniform(0.6, 1.0)), (c[0], 0.002, c[1]),
                                   p.GRASS_DARK, segments=14))
        kids.append(p.node("Patches", shapes=patches))
        banks = [p.water_shape(w, 0.003, p.SAND, grow=0.45) for w in self.water]
        kids.append(p.node("Banks", shapes=banks))
        kids.append(p.node("Water", layer=4, shapes=[p.water_shape(w, 0.004) for w in self.water]))
        kids.append(p.flat_quad((0.0, -14.75), (7.4, 1.5), 0.005, p.FOOTPATH))
        return p.node("Ground", children=kids)

    def roads(self):
        road = self.road
        shapes = [p.ribbon(road, 2.5, 0.006, p.KERB), p.ribbon(road, 2.0, 0.008, p.ROAD),
                  p.shape("sleepers", center=(0, 0.009, 0), color="#F4F4F4", points=[[q[0], q[1]] for q in road],
                          width=0.1, depth=0.55, spacing=1.4)]
        kids = [p.node("BusRoad", shapes=shapes)]
        exits = []
        for name, poly in sorted(self.exits.items()):
            if name == "Leave":
                exits.append(p.ribbon(poly, 0.9, 0.007, p.FOOTPATH))
        kids.append(p.node("ExitPath", shapes=exits))
        return p.node("Roads", children=kids)

    def track_level(self, lv, layout):
        kids = []
        for k, poly in enumerate(self.loops.get(lv, [])):
            kids.append(p.node("Rails_%d" % (k + 1), shapes=p.rails(poly)))
        decks = []
        for poly in self.loops.get(lv, []):
            for run in g.wet_runs(poly, self.water, 0.1):
                decks.append(p.ribbon(run, 1.9, 0.009, "#8E8780"))
        if decks:
            kids.append(p.node("RailBridges", shapes=decks))
        crossings = []
        seen = []
        for loop in layout["loops"]:
            for c in loop["levelCrossings"]:
                q = (c[0], c[2])
                if any(g.dist(q, s) < 0.5 for s in seen):
                    continue
                seen.append(q)
                # The patch lies along the road, so find the road's heading there.
                i = min(range(len(self.road) - 1), key=lambda j: g.point_segment_distance(q, self.road[j], self.road[j + 1]))
                yaw = g.yaw_of(g.sub(self.road[i + 1], self.road[i]))
                crossings.append(p.node("Crossing", pos=p.at(q, 0.013), yaw=yaw,
                                        shapes=[p.shape("quad", (2.0, 0, 1.9), color=p.ROAD)]))
        kids += crossings
        paths = []
        for name, poly, bridge in self.walks.get(lv, []):
            for run in g.dry_runs(poly, self.water, 0.05):
                paths.append(p.ribbon(run, 0.6, 0.007, p.FOOTPATH))
        kids.append(p.node("Footpaths", shapes=paths))
        for s in layout["stations"]:
            pc = s["platform"]["center"]
            st = p.platform((pc[0], pc[2]), s["platform"]["size"], s["platform"]["yaw"])
            sh = p.shelter((s["shelter"]["position"][0], s["shelter"]["position"][2]), s["shelter"]["yaw"], self.roof)
            c = s["collider"]
            col = p.node("Collider", pos=c["center"], yaw=c["yaw"], tag="Station", layer=8,
                         components=[{"type": "BoxCollider", "size": c["size"]}])
            kids.append(p.node("Station_" + s["name"], children=[st, sh, col]))
        town = self.town.get(lv)
        if town:
            kids.append(p.node("Town", children=town))
        return p.node("Track_%d" % lv, active=(lv == 1), children=kids)

    def track(self):
        by_level = {lv["level"]: lv for lv in self.lay["levels"]}
        return p.node("Track", children=[self.track_level(lv, by_level.get(lv, {"loops": [], "stations": []}))
                                         for lv in range(1, LEVELS + 1)])

    # -- ornaments ---------------------------------------------------------------------------------

    def street_spots(self, offset, step):
        """Spots beside the bus road (both sides), each with the heading towards the road."""
        out = []
        for q, d in g.resample(self.road, step):
            for side in (1, -1):
                n = g.mul(g.left(d), side)
                out.append((g.add(q, g.mul(n, offset)), g.mul(n, -1)))
        return out

    def path_spots(self, offset, step, levels):
        """Spots beside the walking paths of the first `levels` road levels."""
        out = []
        for lv in range(1, levels + 1):
            for _, poly, _ in self.walks.get(lv, []):
                for q, d in g.resample(poly, step):
                    out += [(g.add(q, g.mul(g.left(d), s * offset)), g.mul(g.left(d), -s)) for s in (1, -1)]
        return out

    def take_spots(self, spots, count, radius, key, look=None):
        """Up to `count` free spots, best `key` first. With `look` ((half x, half z), height) each
        spot shows such a piece whole between the HUD controls, may stand nearer the rails and paths,
        and the ground of the view is the fallback when the given spots run out."""
        grid = self.grid
        ranked = sorted(spots, key=key)
        if look:
            grid = self.near_grid
            view = [((x * 0.5, z * 0.5), (0, 1)) for x in range(-44, 45) for z in range(-44, 45)]
            ranked += sorted(view, key=lambda s: in_view_score(s[0]))
        chosen = []
        for spot in ranked:
            if len(chosen) == count:
                break
            if grid.free_disc(spot[0], radius) and (not look or piece_in_view(spot[0], *look)):
                self.take_disc(spot[0], radius + 0.25)
                if look:
                    self.keep_sight(spot[0], look[1])
                chosen.append(spot)
        return chosen

    def keep_sight(self, pt, height):
        """Keeps buildings off the ground between a piece and the camera, where they would hide it."""
        cam = (CAMERA[0][0], CAMERA[0][2])
        d = g.unit(g.sub(cam, pt))
        self.static.take_polyline([g.add(pt, g.mul(d, 0.6)), g.add(pt, g.mul(d, 2.0 + height))], 0.7)

    def ornaments(self):
        """One child per ornament kind, holding one piece per grade. The first piece of every grade
        stands where the player sees it between the HUD bars, so each purchase shows; those are
        placed first, the biggest first, then the other pieces where each kind belongs."""
        rng = self.rng
        near = lambda s: g.dist(s[0], VIEW_CENTRE) + 0.2 * abs(farness(s[0]))  # noqa: E731
        in_view = lambda s: in_view_score(s[0])  # noqa: E731
        bs = self.lay["busStop"]["plot"]
        bpos = (bs["position"][0], bs["position"][2])
        term = self.lay["terminus"]["building"]["center"]
        n = {kind: self.orn_max.get(kind, d) for kind, d in (("Tree", 5), ("Flower", 4), ("PottedPlant", 10),
                                                               ("StreetLight", 5))}
        by_bus = [(g.add(bpos, g.rotate_local((x, z), bs["yaw"])), (0, 1))
                  for z in (-1.8, 1.6) for x in (-2.0, 2.0, -3.5, 3.5, -4.3, 4.3)]
        # One piece of every grade in view.
        lead = {
            "Flower": self.take_spots(by_bus + self.path_spots(1.3, 2.5, 5) + self.street_spots(2.4, 2.5),
                                      n["Flower"], 0.75, in_view, ((0.75, 0.35), 0.4)),
            "Tree": self.take_spots(self.street_spots(2.6, 2.2) + self.path_spots(1.4, 2.0, 5), n["Tree"], 0.6,
                                    in_view, ((0.65, 0.65), 2.5)),
            "StreetLight": self.take_spots(self.street_spots(1.75, 3.0) + self.path_spots(0.8, 3.0, 5),
                                           n["StreetLight"], 0.25, in_view, ((0.45, 0.45), 2.05)),
            "PottedPlant": self.take_spots(by_bus + self.path_spots(0.9, 1.5, 5), n["PottedPlant"], 0.3,
                                           lambda s: g.dist(s[0], bpos), ((0.35, 0.35), 0.95)),
        }
        # Flower beds by the platforms of the main line, on the forecourt and by the bus stop.
        fore = [((x, -12.5), (0, 1)) for x in (-5.5, 5.5, -7.5, 7.5, -9.5, 9.5, -11.5, 11.5, -13.5, 13.5, -15.5, 15.5,
                                                 -17.5, 17.5)]
        fore += [((x, z), (0, 1)) for z in (-16.4, -18.3) for x in (-4.5, -3.0, 3.0, 4.5)]
        fore += self.path_spots(1.3, 2.5, 5) + self.street_spots(2.4, 2.5)
        beds = self.take_spots(fore, n["Flower"], 0.75, lambda s: abs(s[0][0]) + (0 if s[0][1] > -13 else 1))
        # Potted plants around the terminus and the bus stop.
        ring = [((term[0] + x, term[2] - 1.55), (0, 1)) for x in (-3.6, -2.6, -1.6, 1.6, 2.6, 3.6)]
        for zz in (-0.6, 0.4):
            ring += [((term[0] - 3.55, term[2] + zz), (1, 0)), ((term[0] + 3.55, term[2] + zz), (-1, 0))]
        ring += [((x, -11.1), (0, 1)) for x in (-4.0, -3.2, 3.2, 4.0)]
        ring += [((x * 0.9, z), (0, 1)) for x in range(-16, 17) for z in (-13.2, -18.8)]
        pots = self.take_spots(ring, n["PottedPlant"], 0.25, lambda s: g.dist(s[0], (term[0], term[2])))
        # Street lights at the kerb and by the footpaths.
        spots = self.street_spots(1.75, 3.0) + self.path_spots(0.8, 3.0, 3)
        for poly in self.exits.values():
            for q, d in g.resample(poly, 2.5):
                spots += [(g.add(q, g.mul(g.left(d), s * 0.9)), g.mul(g.left(d), -s)) for s in (1, -1)]
        spots += [((x * 1.5, -12.1), (0, 1)) for x in range(-12, 13)]
        spots += self.path_spots(0.8, 3.0, 5)
        lights = self.take_spots(spots, n["StreetLight"], 0.25, near)
        # Trees along the streets, the exit paths and the footpaths.
        spots = self.street_spots(2.6, 2.2)
        for poly in self.exits.values():
            for q, d in g.resample(poly, 1.8):
                spots += [(g.add(q, g.mul(g.left(d), s * 1.5)), d) for s in (1, -1)]
        spots += self.path_spots(1.4, 2.0, 5) + self.street_spots(3.6, 2.2)
        spots += [((x * 1.2, z), (0, 1)) for x in range(-16, 17) for z in (-12.9, -19.5)]
        trees = self.take_spots(spots, 3 * n["Tree"], 0.6, near)
        make = {
            "Flower": lambda s: p.flower_bed("Bed", s[0], 0, rng),
            "PottedPlant": lambda s: p.potted_plant("Pot", s[0], rng),
            "StreetLight": lambda s: p.street_light("Light", s[0], g.yaw_of(s[1])),
            "Tree": lambda s: p.tree("Tree", s[0], rng),
        }
        more = {"Flower": (beds, 1), "PottedPlant": (pots, 1), "StreetLight": (lights, 1), "Tree": (trees, 3)}
        kids = []
        for kind in ORN_TYPES:
            grade_nodes = []
            rest, per = more[kind]
            for i in range(n[kind]):
                if i >= len(lead[kind]):
                    self.problems.append("%s: no room in view for %s grade %d" % (self.scene, kind, i + 1))
                    continue
                spots = [lead[kind][i]] + rest[per * i:per * i + per]
                grade_nodes.append(p.node(str(i + 1), active=False, children=[make[kind](s) for s in spots]))
            kids.append(p.node(kind, children=grade_nodes))
        return p.node("ornaments", children=kids)

    # -- facilities --------------------------------------------------------------------------------

    def facilities(self):
        kids = []
        bs = self.lay["busStop"]["plot"]
        bpos = (bs["position"][0], bs["position"][2])
        grades = self.fac_max.get("BusStop", 4)
        kids.append(p.node("BusStop", children=[f.bus_stop(min(k, 4), g.add(bpos, g.rotate_local((0, -0.9), bs["yaw"])),
                                                           bs["yaw"], self.roof) for k in range(1, grades + 1)]))
        if "bridge" in self.lay:
            kids.append(p.node("Bridge", children=[f.footbridge(self.lay["bridge"]["plot"])]))
        else:
            kids.append(p.node("Bridge"))
        stands = self.shared["stands"]
        ff = p.ribbon(self.exits.get("FastFood", []), 0.8, 0.007, p.FOOTPATH) if self.exits.get("FastFood") else None
        dn = p.ribbon(self.exits.get("Donut", []), 0.8, 0.007, p.FOOTPATH) if self.exits.get("Donut") else None
        kids.append(p.node("FastFood", active=False, children=[f.fast_food(stands["FastFood"]["plot"])] +
                           ([p.node("Path", shapes=[ff])] if ff else [])))
        kids.append(p.node("Donut", active=False, children=[f.donut_stand(stands["Donut"]["plot"])] +
                           ([p.node("Path", shapes=[dn])] if dn else [])))
        # The park goes where the player sees it; a smaller park in view beats a big one out of it.
        best = None
        for size, penalty in (((7.0, 5.5), 0.0), ((6.0, 5.0), 0.08), ((5.5, 4.5), 0.16), ((5.0, 4.0), 0.3),
                              ((4.6, 3.8), 0.4), ((4.2, 3.4), 0.5), ((3.6, 3.0), 0.6)):
            half = (size[0] / 2, size[1] / 2)
            centre = self.find_plot(size, lambda c: in_view_score(c) + (0 if piece_in_view(c, half, 2.0) else 9),
                                    margin=0.3, grid=self.near_grid)
            if centre is not None and piece_in_view(centre, half, 2.0):
                score = in_view_score(centre) + penalty
                if best is None or score < best[0]:
                    best = (score, centre, size)
        if best is None:
            self.problems.append("%s: no room for the park" % self.scene)
            kids.append(p.node("Park"))
        else:
            _, centre, park_size = best
            self.take_box(centre, park_size, 0, 0.3)
            pieces = f.park_pieces(centre, park_size, self.rng)
            kids.append(p.node("Park", children=pieces[:self.fac_max.get("Park", 5)]))
        return p.node("facilities", children=kids)

    # -- the town ----------------------------------------------------------------------------------

    def landmark(self):
        kind = self.character.get("landmark", "town hall")
        size = f.landmark_footprint(kind)
        if "lock" in kind:
            # On the canal itself, away from rails, paths and roads.
            w = self.water[0]["rect"]
            cz = (w[1] + w[3]) / 2
            best = None
            for ix in range(-36, 37):
                c = (ix * 0.5, cz)
                clear = self.clearance(c)
                if clear > 2.8 and (best is None or abs(c[0] - 6) < abs(best[0] - 6)):
                    best = c
            centre = best
        else:
            water_pts = []
            for w in self.water:
                if "ellipse" in w:
                    water_pts.append((w["ellipse"][0], w["ellipse"][1]))
                elif "rect" in w:
                    x0, z0, x1, z1 = w["rect"]
                    water_pts.append(((x0 + x1) / 2, (z0 + z1) / 2))
            wants_water = any(k in kind for k in ("lighthouse", "boathouse"))

            def score(c):
                s = abs(farness(c) - 9.0) + 0.3 * abs(g.sub(c, VIEW_CENTRE)[0])
                if wants_water:
                    s += 2.0 * min(self.water_distance(c), 10)
                return s
            centre = self.find_plot(size, score, margin=0.4)
        if centre is None:
            self.problems.append("%s: no room for the landmark" % self.scene)
            return None
        self.take_box(centre, size, 0, 0.5)
        return f.landmark(kind, centre, self.roof, self.rng)

    def water_distance(self, c):
        best = 99.0
        for w in self.water:
            for r in range(0, 40):
                rr = r * 0.5
                if any(g.in_water(w, g.add(c, g.mul(g.heading(a), rr))) for a in range(0, 360, 45)):
                    best = min(best, rr)
                    break
        return best

    def clearance(self, c):
        d = 99.0
        for lv in self.loops:
            for poly in self.loops[lv]:
                d = min(d, g.distance_to_polyline(c, poly, closed=True))
            for _, poly, _ in self.walks[lv]:
                d = min(d, g.distance_to_polyline(c, poly))
        d = min(d, g.distance_to_polyline(c, self.road))
        return d

    def buildings(self):
        """Houses, shops and blocks for every road level. A building stands from the level at which
        it was placed until the first level whose rails or footpaths need its ground; each level
        fills the ground it has free with new ones. Returns the buildings and trees grouped by the
        levels they stand through: {(first, last): [nodes]}."""
        rng = self.rng
        base = self.static.copy()
        base.take_polyline(self.road, 2.4)          # houses stand back from the street
        base.take_box((0.0, -16.2), (9.0, 3.0), 0, 0)  # the forecourt stays open
        open_at = {lv: g.Grid.union(base, self.level_grids[lv]) for lv in range(1, LEVELS + 1)}
        standing = {lv: g.Grid(half=base.half) for lv in range(1, LEVELS + 1)}
        spans = {}  # (first level, last level) -> the buildings and trees standing through them
        cands = [(x * 0.5, z * 0.5) for x in range(-44, 45) for z in range(-44, 45)]
        rng.shuffle(cands)
        cands.sort(key=lambda c: abs(c[0]) + abs(c[1]) * 0.8 + rng.uniform(0, 6))
        count = 0

        def lifetime(lv, c, size, margin):
            last = lv
            while last < LEVELS and open_at[last + 1].free_box(c, size, 0, margin):
                last += 1
            return last

        for lv in range(1, LEVELS + 1):
            here = g.Grid.union(open_at[lv], standing[lv])
            for c in cands:
                if not here.free_box(c, (1.3, 1.3), 0, 0.35):
                    continue
                far = farness(c)
                road_d = g.distance_to_polyline(c, self.road)
                if road_d < 4.5:
                    kind = "shop"
                elif far > 9 and rng.random() < 0.3:
                    kind = "block"
                else:
                    kind = "house"
                if kind == "block":
                    sizes = [(3.0, 2.6), (2.6, 2.6), (2.4, 2.0)]
                elif kind == "shop":
                    sizes = [(2.6, 2.0), (2.2, 1.8), (1.8, 1.6)]
                else:
                    sizes = [(2.4, 2.0), (2.0, 1.8), (1.7, 1.5), (1.4, 1.3)]
                for w, d in sizes:
                    if rng.random() < 0.5:
                        w, d = d, w
                    if not here.free_box(c, (w, d), 0, 0.35):
                        continue
                    last = lifetime(lv, c, (w, d), 0.35)
                    here.take_box(c, (w, d), 0, 0.45)
                    for k in range(lv, last + 1):
                        standing[k].take_box(c, (w, d), 0, 0.45)
                    wall = rng.choice(p.WALLS)
                    roof = p.shade(self.roof, rng.uniform(0.85, 1.15))
                    name = "%s%d" % (kind.capitalize(), count)
                    if kind == "block":
                        h = rng.uniform(2.0, 2.8) + min(1.6, max(0.0, far - 9) * 0.15)
                        b = p.block(name, c, w, d, h, wall, p.shade(self.roof, 0.7), rng)
                    elif kind == "shop":
                        b = p.shop(name, c, w, d, rng.uniform(1.2, 1.5), wall, roof, rng)
                    else:
                        h = rng.uniform(0.9, 1.2) if far < -6 else rng.uniform(1.0, 1.8)
                        b = p.house(name, c, w, d, h, wall, roof, rng)
                    spans.setdefault((lv, last), []).append(b)
                    count += 1
                    break
            # Some trees in the gaps that are left.
            for c in cands[lv::5]:
                if here.free_disc(c, 0.7) and rng.random() < 0.65:
                    last = lifetime(lv, c, (1.4, 1.4), 0)
                    here.take_disc(c, 0.9)
                    t = p.tree("Tree%d" % count, c, rng, rng.uniform(0.8, 1.1))
                    count += 1
                    for k in range(lv, last + 1):
                        standing[k].take_disc(c, 0.9)
                    spans.setdefault((lv, last), []).append(t)
        return spans

    def bus_ctrl(self):
        bs = self.lay["busStop"]["plot"]
        return p.node("BusCtrl", components=[{"type": "BusCtrl"}], children=[
            {"name": "path", "template": "Prefab/Paths/Bus/" + self.scene},
            p.arrow("UpButton", (bs["position"][0], bs["position"][2])),
        ])

    def build(self):
        self.read_paths()
        self.reserve()
        ground = self.ground()
        roads = self.roads()
        terminus = f.terminus(self.lay["terminus"], self.roof)
        facilities = self.facilities()
        landmark = self.landmark()
        ornaments = self.ornaments()
        # Each group of buildings is written once, as a part template that every road level it
        # stands through includes.
        self.parts = {}
        self.town = {lv: [] for lv in range(1, LEVELS + 1)}
        for (first, last), nodes in sorted(self.buildings().items()):
            name = "Town_%d_%d" % (first, last)
            path = "Prefab/Scene/Parts/%s_%s" % (self.scene, name)
            self.parts[path] = {"name": name, "children": nodes}
            for lv in range(first, last + 1):
                self.town[lv].append({"name": name, "template": path})
        track = self.track()
        town = [landmark] if landmark else []
        return {
            "name": self.scene,
            "children": [ground, roads, track, terminus, p.node("Town", children=town), ornaments, facilities,
                         self.bus_ctrl()],
        }


# ------------------------------------------------------------------------------------------------


def dumps(obj, indent=0):
    """JSON with one line per small object or number list."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    flat = json.dumps(obj, separators=(", ", ": "))
    if len(flat) + len(pad) <= 140 or (isinstance(obj, list) and all(isinstance(x, (int, float)) for x in obj)):
        return flat
    if isinstance(obj, list) and all(isinstance(x, list) and all(isinstance(y, (int, float)) for y in x) for x in obj):
        rows, line = [], []
        for x in obj:
            line.append(json.dumps(x, separators=(", ", ": ")))
            if len(line) == 8:
                rows.append(inner + ", ".join(line))
                line = []
        if line:
            rows.append(inner + ", ".join(line))
        return "[\n" + ",\n".join(rows) + "\n" + pad + "]"
    if isinstance(obj, dict):
        body = [inner + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in obj.items()]
        return "{\n" + ",\n".join(body) + "\n" + pad + "}"
    if isinstance(obj, list):
        body = [inner + dumps(v, indent + 1) for v in obj]
        return "[\n" + ",\n".join(body) + "\n" + pad + "]"
    return flat


def city_ids():
    ids = []
    for row in read_table("scene.txt"):
        try:
            cid = int(row["Index"])
        except (KeyError, ValueError):
            continue
        if row.get("SceneName", "Scene_%d" % cid) != "Scene_%d" % cid:
            print("note: city %d is named %r; its template is written as Scene_%d" % (cid, row.get("SceneName"), cid),
                  file=sys.stderr)
        ids.append(cid)
    return ids


def build_all():
    orn_max = max_grades(read_table("ornament.txt"), "OrnType")
    fac_max = max_grades(read_table("facility.txt"), "FacType")
    files, problems = {}, []
    for cid in city_ids():
        if not os.path.exists(os.path.join(PATHS, "Layout", "Scene_%d.json" % cid)):
            problems.append("Scene_%d: no path data (run tools/tracks/generate.py)" % cid)
            continue
        city = City(cid, orn_max, fac_max)
        doc = city.build()
        problems += city.problems
        files[os.path.join(OUT, city.scene + ".json")] = dumps(doc) + "\n"
        for path, part in city.parts.items():
            files[os.path.join(ROOT, "assets", path + ".json")] = dumps(part) + "\n"
    return files, problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    args = ap.parse_args(argv)
    files, problems = build_all()
    for prob in problems:
        print("error: " + prob, file=sys.stderr)
    if problems:
        print("%d problem(s); nothing written" % len(problems), file=sys.stderr)
        return 1
    parts_dir = os.path.join(OUT, "Parts")
    extra = []
    if os.path.isdir(parts_dir):
        extra = [os.path.join(parts_dir, n) for n in os.listdir(parts_dir)
                 if n.endswith(".json") and os.path.join(parts_dir, n) not in files]
    if args.check:
        stale = [os.path.relpath(x, ROOT) + " (no longer written)" for x in extra]
        for path, text in files.items():
            try:
                with open(path, encoding="utf-8") as fh:
                    same = fh.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, ROOT))
        for s in stale:
            print("stale: " + s, file=sys.stderr)
        return 1 if stale else 0
    os.makedirs(parts_dir, exist_ok=True)
    for x in extra:
        os.remove(x)
    for path, text in files.items():
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
    print("wrote %d files for %d cities" % (len(files), len(city_ids())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
