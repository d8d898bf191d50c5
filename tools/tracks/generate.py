#!/usr/bin/env python3
"""Writes the path data of every city: track loops, walking paths, exit paths, bus paths, and the
layout that the city templates place their platforms, colliders and plots by.

    python3 tools/tracks/generate.py            # write under assets/Prefab/Paths/
    python3 tools/tracks/generate.py --check    # exit 1 when the committed files are stale
    python3 tools/tracks/generate.py --preview /tmp/maps   # also draw SVG maps

The city descriptions are in cities.py; README.md gives the shapes of the files written.
Nothing is written when a description breaks a rule; every problem found is printed.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/, for common/

import geometry as g  # noqa: E402
import track as t  # noqa: E402
from cities import CITIES  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVELS = 5
CITY_BOX = 20.0       # the whole town lies within ±20 units
RAIL_BOX = 19.5       # track centre lines stay this far in
WALK_RADIUS = 1.0     # corner rounding of walking paths
BUS_RADIUS = 2.5
EXIT_RADIUS = 1.2
TRACK_CLEAR = 1.0     # walkers keep at least this far from a track centre line
STATION_REACH = 1.45  # platform centre to track centre line, at most (a car boards within 1.5)
WATER_MARGIN = 0.3
PAVEMENT = 1.0        # the bus stops this far from where its passengers start walking

# Shared by every city: the exit paths are one set for all cities, so the terminus building and
# the two food stands stand at the same place in every town.
TERMINUS = {
    "anchor": (t.TERMINUS_X, t.SOUTH_Z),
    "platform": (t.TERMINUS_X, t.SOUTH_Z - t.PLATFORM_OFFSET),
    "platform_size": (t.PLATFORM_WIDTH, 0.2, 5.0),
    "building": (t.TERMINUS_X, t.SOUTH_Z - 3.0),
    "building_size": (6.0, 2.6, 2.2),
    "collider": (t.TERMINUS_X, t.SOUTH_Z - 2.2),
    "collider_size": (4.0, 2.6, 6.0),
}
EXIT_START = (t.TERMINUS_X, t.SOUTH_Z - 1.5)
STANDS = {
    "FastFood": {"plot": (-7.4, -15.2), "size": (2.6, 2.2, 2.6), "door": (-5.8, -14.6)},
    "Donut": {"plot": (7.4, -15.2), "size": (2.6, 2.2, 2.6), "door": (5.8, -14.6)},
}
EXITS = {
    "Leave": [EXIT_START, (0.0, -16.5), (2.5, -20.0)],
    "FastFood": [EXIT_START, (0.0, -14.6), STANDS["FastFood"]["door"]],
    "Donut": [EXIT_START, (0.0, -14.6), STANDS["Donut"]["door"]],
}


class Problems:
    def __init__(self):
        self.items = []

    def add(self, where, what):
        self.items.append("%s: %s" % (where, what))


def r4(x):
    return float(round(x, 4)) + 0.0  # + 0.0 turns -0.0 into 0.0


def v3(p, y=0.0):
    return [r4(p[0]), r4(y), r4(p[1])]


def path_entry(segs, closed, pid, final_anchor=None):
    anchors = []
    n = len(segs)
    for k, seg in enumerate(segs):
        a = {"p": v3(seg[0])}
        if closed or k > 0:
            a["in"] = v3(segs[k - 1][2])
        a["out"] = v3(seg[1])
        if k == final_anchor:
            a["final"] = True
        anchors.append(a)
    if not closed:
        last = {"p": v3(segs[-1][3]), "in": v3(segs[-1][2])}
        if final_anchor == n:
            last["final"] = True
        anchors.append(last)
    return {"type": "PathCreator", "id": pid, "closed": closed, "anchors": anchors}


def path_node(name, entry, tag=None):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    node["components"] = [entry]
    return node


# ------------------------------------------------------------------------------------------------
# Walking routes


def approach_candidates(start, target, approach):
    """Polylines from start to target whose last leg runs along `approach`, the first leg along
    the x or z axis."""
    out = []
    off = g.sub(target, start)
    if abs(g.cross(off, approach)) < 1e-6 and g.dot(off, approach) > 0:
        out.append([start, target])
    for axis in (0, 1):
        if abs(approach[axis]) < 1e-9:
            continue
        s = (target[axis] - start[axis]) / approach[axis]
        if s < 0.3:
            continue
        corner = g.sub(target, g.mul(approach, s))
        if g.dist(corner, start) > 1e-6:
            out.append([start, corner, target])
    return out


def check_walk(poly, loops, water, bridge_span=None):
    """None when the walk keeps clear of the rails and out of the water (except on the bridge),
    else the reason."""
    segs, _ = g.rounded_polyline(poly, WALK_RADIUS)
    pts = g.sample(segs, 0.1)
    wet = False
    for p in pts:
        for loop in loops:
            if not loop.inside(p):
                return "leaves the loop %s at %s" % (loop.name, g.fmt(p))
            if loop.clearance(p) < TRACK_CLEAR - 1e-6:
                return "comes within %.2f of the rails of %s at %s" % (loop.clearance(p), loop.name, g.fmt(p))
        if g.in_any_water(water, p, WATER_MARGIN):
            on_bridge = bridge_span is not None and g.closest_on_polyline(list(bridge_span), p)[0] < 0.05
            if not on_bridge:
                return "runs through water at %s" % (g.fmt(p),)
            wet = True
    if bridge_span is not None and not wet:
        return "crosses no water on its bridge"
    return None


def route_station(start, station, loops, water, bridge, via):
    """The walking path to a station: (segments, None) or (None, reason)."""
    target = station["platform"]
    approach = g.mul(station["inward"], -1.0)
    if via:
        candidates = [[start] + [tuple(p) for p in via] + [target]]
    elif bridge:
        near, far = bridge
        axis = g.unit(g.sub(far, near))
        candidates = []
        for first in approach_candidates(start, near, axis):
            for second in approach_candidates(far, target, approach):
                candidates.append(first + second)
    else:
        candidates = approach_candidates(start, target, approach)
    if not candidates:
        return None, "no street route reaches the platform from the bus stop (give \"via\" points)"
    reasons = []
    for poly in candidates:
        why = check_walk(poly, loops, water, bridge)
        if why is None:
            segs, _ = g.rounded_polyline(poly, WALK_RADIUS)
            return segs, None
        reasons.append(why)
    return None, "every route fails: " + "; ".join(reasons)


# ------------------------------------------------------------------------------------------------
# One city


def box3(centre, size, yaw, y=None, **extra):
    out = {"center": v3(centre, size[1] / 2 if y is None else y), "size": [r4(s) for s in size], "yaw": r4(yaw)}
    out.update(extra)
    return out


def build_city(cid, desc, problems):
    scene = "Scene_%d" % cid
    water = desc.get("water", [])

    # The bus: drives along its road, stops at one straight-through point of it.
    bus = desc["bus"]
    road = [tuple(p) for p in bus["road"]]
    stop_index = bus["stop"]
    try:
        bus_segs, anchor_of = g.rounded_polyline(road, BUS_RADIUS, keep={stop_index})
    except g.FilletError as e:
        problems.add(scene + "/bus", str(e))
        return None
    stop = road[stop_index]
    heading = g.unit(g.sub(road[stop_index + 1], road[stop_index - 1]))
    walk_start = g.add(stop, g.mul(g.left(heading), -PAVEMENT))  # kerb side of a right-hand road
    bus_poly = g.sample(bus_segs, 0.1)
    for p in bus_poly:
        if abs(p[0]) > CITY_BOX + 2.5 or abs(p[1]) > CITY_BOX + 2.5:
            problems.add(scene + "/bus", "the road leaves the map at %s" % g.fmt(p))
            break

    bridge = desc.get("bridge")
    bridge_id = bridge["station"] if bridge else None
    bridge_span = (tuple(bridge["from"]), tuple(bridge["to"])) if bridge else None
    if bridge:
        for end in bridge_span:
            if g.in_any_water(water, end):
                problems.add(scene + "/bridge", "the bridge end %s stands in the water" % g.fmt(end))

    levels = []
    prev_shape = None
    prev_count = 0
    for level, shape in enumerate(desc["levels"], start=1):
        where = "%s/Track_%d" % (scene, level)
        try:
            loops = t.build_level_loops(shape, where)
        except (t.TrackError, g.FilletError) as e:
            problems.add(where, str(e))
            continue
        if prev_shape is not None:
            grows = [shape[k] >= prev_shape[k] for k in ("w", "e", "n")]
            if not all(grows) or sum(shape[k] for k in ("w", "e", "n")) <= sum(prev_shape[k] for k in ("w", "e", "n")):
                problems.add(where, "the loop must grow outward from the level below")
        prev_shape = shape
        count = len(shape["stations"])
        if count <= prev_count:
            problems.add(where, "each level adds stations (%d after %d)" % (count, prev_count))
        if level == 1 and count != 3:
            problems.add(where, "level 1 has three stations, not %d" % count)
        prev_count = count

        for loop in loops:
            for p in loop.poly:
                if abs(p[0]) > RAIL_BOX or abs(p[1]) > RAIL_BOX:
                    problems.add(loop.name, "the line leaves the town at %s" % g.fmt(p))
                    break
            if not loop.inside(walk_start) or loop.clearance(walk_start) < 2.0:
                problems.add(loop.name, "the bus stop %s is not well inside the loop" % g.fmt(walk_start))
            for name, spot in (("terminus", TERMINUS["platform"]), ("start", loop.start)):
                if g.in_any_water(water, spot, WATER_MARGIN):
                    problems.add(loop.name, "the %s stands in the water" % name)

        stations = []
        for sid, placement in enumerate(shape["stations"], start=1):
            side, at = placement[0], placement[1]
            via = placement[2] if len(placement) > 2 else None
            swhere = "%s/station %d" % (where, sid)
            try:
                q, d = loops[0].place_station(side, at)
            except t.TrackError as e:
                problems.add(swhere, str(e))
                continue
            geo = t.station_geometry(q, d)
            platform = geo["platform"]
            for loop in loops:
                reach, along = g.closest_on_polyline(loop.poly, platform)
                if reach > STATION_REACH or reach < t.PLATFORM_OFFSET - 0.1:
                    problems.add(swhere, "%s passes %.2f from the platform" % (loop.name, reach))
                if along < 3.0 or along > loop.terminus_distance - 2.0:
                    problems.add(swhere, "%s reaches it %.1f along, outside 3 … %.1f (start to terminus)"
                                 % (loop.name, along, loop.terminus_distance - 2.0))
            if g.in_any_water(water, platform, WATER_MARGIN + 1.0):
                problems.add(swhere, "the platform stands in the water")
            if g.dist(platform, TERMINUS["platform"]) < 4.0:
                problems.add(swhere, "the platform is too close to the terminus")
            for other in stations:
                if g.dist(platform, other["platform"]) < 3.5:
                    problems.add(swhere, "the platform is too close to station %d" % other["id"])
            if g.closest_on_polyline(bus_poly, platform)[0] < 1.8:
                problems.add(swhere, "the bus road runs over the platform")
            is_bridge = sid == bridge_id
            segs, why = route_station(walk_start, geo, loops, water, bridge_span if is_bridge else None, via)
            if why:
                problems.add(swhere, "walking path " + why)
                continue
            walk_poly = g.sample(segs, 0.1)
            stations.append(dict(geo, id=sid, side=side, at=at, bridge=is_bridge, walk=segs,
                                 walk_length=g.polyline_length(walk_poly)))
        levels.append({"level": level, "loops": loops, "stations": stations, "shape": shape})

    if len(desc["levels"]) != LEVELS:
        problems.add(scene, "needs %d road levels, has %d" % (LEVELS, len(desc["levels"])))
    if bridge_id is not None and not any(s["bridge"] for lv in levels for s in lv["stations"]):
        problems.add(scene, "the bridge station %d is on no level" % bridge_id)
    for lv in levels:
        for loop in lv["loops"]:
            if g.closest_on_polyline(loop.poly, walk_start)[0] < 2.0:
                problems.add(loop.name, "runs over the bus stop")

    return {
        "id": cid,
        "scene": scene,
        "desc": desc,
        "water": water,
        "bus_segs": bus_segs,
        "bus_poly": bus_poly,
        "bus_stop_anchor": anchor_of[stop_index],
        "stop": stop,
        "stop_heading": heading,
        "walk_start": walk_start,
        "bridge": bridge,
        "levels": levels,
    }


def check_exits(cities, exits, problems):
    for name, segs in exits.items():
        pts = g.sample(segs, 0.1)
        for city in cities:
            for lv in city["levels"]:
                for loop in lv["loops"]:
                    if any(loop.inside(p) or loop.clearance(p) < TRACK_CLEAR for p in pts):
                        problems.add("exit " + name, "crosses the line of %s" % loop.name)
                        break
            if any(g.in_any_water(city["water"], p, WATER_MARGIN) for p in pts):
                problems.add("exit " + name, "runs through the water of %s" % city["scene"])


# ------------------------------------------------------------------------------------------------
# Output documents


def track_store(city):
    children = []
    for lv in city["levels"]:
        loops = []
        for k, loop in enumerate(lv["loops"]):
            name = t.loop_name(k)
            pid = "%s/Track_%d/%s" % (city["scene"], lv["level"], name)
            loops.append(path_node(name, path_entry(loop.segments, True, pid, loop.final_anchor)))
        children.append({"name": "Track_%d" % lv["level"], "children": loops})
    return {"name": city["scene"], "children": children}


def people_store(city):
    children = []
    for lv in city["levels"]:
        walks = []
        for s in lv["stations"]:
            pid = "%s/Track_%d/%d" % (city["scene"], lv["level"], s["id"])
            walks.append(path_node(str(s["id"]), path_entry(s["walk"], False, pid), "Bridge" if s["bridge"] else None))
        children.append({"name": "Track_%d" % lv["level"], "children": walks})
    return {"name": city["scene"], "children": children}


def bus_template(city):
    pid = "%s/Bus" % city["scene"]
    return path_node("path", path_entry(city["bus_segs"], False, pid, city["bus_stop_anchor"]))


def leave_store(exits):
    return {"name": "LeaveCtrl",
            "children": [path_node(name, path_entry(segs, False, "Leave/" + name)) for name, segs in exits.items()]}


def station_layout(s):
    return {
        "id": s["id"],
        "name": str(s["id"]),
        "bridge": s["bridge"],
        "side": s["side"],
        "track": v3(s["track"]),
        "yaw": r4(s["yaw"]),
        "platform": box3(s["platform"], (t.PLATFORM_WIDTH, 0.2, t.PLATFORM_LENGTH), s["yaw"]),
        "shelter": {"position": v3(s["shelter"]), "yaw": r4(s["shelter_yaw"])},
        "collider": box3(s["collider"], t.COLLIDER_SIZE, s["yaw"], tag="Station", layer="Ray"),
        "walkLength": r4(s["walk_length"]),
    }


def loop_layout(loop, k, city):
    water = city["water"]
    return {
        "name": t.loop_name(k),
        "length": r4(loop.length),
        "finalStationDistance": r4(loop.terminus_distance),
        "railBridges": [[v3(a), v3(b)] for a, b in g.wet_spans(loop.poly, water)],
        "levelCrossings": [v3(p) for p in loop.grid.crossings(city["bus_poly"])],
    }


def city_layout(city):
    desc = city["desc"]
    out = {
        "scene": city["scene"],
        "id": city["id"],
        "title": desc.get("title", city["scene"]),
        "character": desc.get("character", {}),
        "water": city["water"],
        "busStop": {
            "stop": v3(city["stop"]),
            "yaw": r4(g.yaw_of(city["stop_heading"])),
            "walkStart": v3(city["walk_start"]),
            "plot": {"position": v3(city["walk_start"]), "yaw": r4(g.yaw_of(g.mul(g.left(city["stop_heading"]), 1.0)))},
            "roadBridges": [[v3(a), v3(b)] for a, b in g.wet_spans(city["bus_poly"], city["water"])],
        },
        "terminus": terminus_layout(),
        "levels": [],
    }
    if city["bridge"]:
        a, b = (tuple(p) for p in (city["bridge"]["from"], city["bridge"]["to"]))
        out["bridge"] = {
            "station": city["bridge"]["station"],
            "from": v3(a),
            "to": v3(b),
            "plot": {"position": v3(g.lerp(a, b, 0.5)), "yaw": r4(g.yaw_of(g.unit(g.sub(b, a)))),
                     "length": r4(g.dist(a, b)), "width": 1.2},
        }
    for lv in city["levels"]:
        out["levels"].append({
            "level": lv["level"],
            "loops": [loop_layout(loop, k, city) for k, loop in enumerate(lv["loops"])],
            "stations": [station_layout(s) for s in lv["stations"]],
        })
    return out


def terminus_layout():
    return {
        "finalStation": v3(TERMINUS["anchor"]),
        "platform": box3(TERMINUS["platform"], TERMINUS["platform_size"], 90.0),
        "building": box3(TERMINUS["building"], TERMINUS["building_size"], 0.0),
        "collider": box3(TERMINUS["collider"], TERMINUS["collider_size"], 90.0, tag="Station", layer="Ray"),
        "exitStart": v3(EXIT_START),
    }


def shared_layout(exits):
    return {
        "mainLine": {"z": t.SOUTH_Z, "start": v3((t.START_X, t.SOUTH_Z)), "direction": "east"},
        "terminus": terminus_layout(),
        "stands": {name: {"plot": box3(s["plot"], s["size"], 0.0), "door": v3(s["door"])}
                   for name, s in STANDS.items()},
        "exits": {name: {"start": v3(segs[0][0]), "end": v3(segs[-1][3]),
                         "length": r4(g.polyline_length(g.sample(segs, 0.1)))} for name, segs in exits.items()},
        "sceneNodes": scene_nodes(),
    }


def scene_nodes():
    """The start-up scene entries that hold the path stores (the store components come from the
    city simulation)."""
    ids = sorted(CITIES)
    return [
        {"name": "PathCtrl", "components": [{"type": "PathCtrl"}],
         "children": [{"template": "Prefab/Paths/Track/Scene_%d" % i} for i in ids]},
        {"name": "PeoplePathCtrl", "components": [{"type": "PeoplePathCtrl"}],
         "children": [{"template": "Prefab/Paths/People/Scene_%d" % i} for i in ids]},
        {"name": "LeaveCtrl", "template": "Prefab/Paths/Leave", "components": [{"type": "LeaveCtrl"}]},
    ]


# ------------------------------------------------------------------------------------------------
# Writing


def dumps(obj, indent=0):
    """JSON with one line per small object or number list, so that path files stay readable."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    flat = json.dumps(obj, separators=(", ", ": "))
    if len(flat) + len(pad) <= 110 or (isinstance(obj, list) and all(isinstance(x, (int, float)) for x in obj)):
        return flat
    if isinstance(obj, dict):
        body = [inner + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in obj.items()]
        return "{\n" + ",\n".join(body) + "\n" + pad + "}"
    if isinstance(obj, list):
        body = [inner + dumps(v, indent + 1) for v in obj]
        return "[\n" + ",\n".join(body) + "\n" + pad + "]"
    return flat


def read_city_table(path):
    """City ids of the cities table (tab-separated, header on line 2), or None when absent."""
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f.read().split("\n") if line != ""]
    if len(lines) < 2:
        return []
    header = [h.strip() for h in lines[1].split("\t")]
    if "Index" not in header:
        return []
    col = header.index("Index")
    name_col = header.index("SceneName") if "SceneName" in header else None
    ids = []
    for line in lines[2:]:
        if not line.strip():
            continue
        cells = [c.strip() for c in line.split("\t")]
        try:
            cid = int(cells[col])
        except (ValueError, IndexError):
            continue
        if name_col is not None and name_col < len(cells) and cells[name_col] != "Scene_%d" % cid:
            print("note: city %d is named %r in the table; its path stores are keyed Scene_%d"
                  % (cid, cells[name_col], cid), file=sys.stderr)
        ids.append(cid)
    return ids


def build_all(problems):
    table = read_city_table(os.path.join(ROOT, "assets", "refdata", "scene.txt"))
    if table is None:
        print("note: assets/refdata/scene.txt not found; writing every described city", file=sys.stderr)
        ids = sorted(CITIES)
    else:
        missing = [i for i in table if i not in CITIES]
        for i in missing:
            problems.add("Scene_%d" % i, "the cities table lists it but cities.py does not describe it")
        extra = sorted(set(CITIES) - set(table))
        if extra:
            print("note: described but not in the cities table: %s" % ", ".join("Scene_%d" % i for i in extra),
                  file=sys.stderr)
        ids = sorted(CITIES)
    cities = [c for c in (build_city(i, CITIES[i], problems) for i in ids) if c is not None]
    exits = {}
    for name, pts in EXITS.items():
        exits[name], _ = g.rounded_polyline(pts, EXIT_RADIUS)
    check_exits(cities, exits, problems)
    return cities, exits


def outputs(cities, exits):
    base = os.path.join(ROOT, "assets", "Prefab", "Paths")
    files = {}
    for city in cities:
        files[os.path.join(base, "Track", city["scene"] + ".json")] = track_store(city)
        files[os.path.join(base, "People", city["scene"] + ".json")] = people_store(city)
        files[os.path.join(base, "Bus", city["scene"] + ".json")] = bus_template(city)
        files[os.path.join(base, "Layout", city["scene"] + ".json")] = city_layout(city)
    files[os.path.join(base, "Leave.json")] = leave_store(exits)
    files[os.path.join(base, "Layout", "Shared.json")] = shared_layout(exits)
    return {path: dumps(doc) + "\n" for path, doc in files.items()}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    ap.add_argument("--preview", metavar="DIR", help="also write SVG maps of every city and level to DIR")
    args = ap.parse_args(argv)

    problems = Problems()
    cities, exits = build_all(problems)
    if problems.items:
        for p in problems.items:
            print("error: " + p, file=sys.stderr)
        print("%d problem(s); nothing written" % len(problems.items), file=sys.stderr)
        return 1
    if args.preview:
        import preview
        preview.write_all(args.preview, cities, exits, STANDS, TERMINUS)
    files = outputs(cities, exits)
    if args.check:
        stale = []
        for path, text in files.items():
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, ROOT))
        for s in stale:
            print("stale: " + s, file=sys.stderr)
        return 1 if stale else 0
    for path, text in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %d files for %d cities" % (len(files), len(cities)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
